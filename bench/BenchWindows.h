/*
 * Stands in for every window the program can open while a benchmark runs: each override does
 * nothing but add one to opened and return at once. Overrides that return a result give the
 * refusing answer: no session from the login window, and false from the password, version-check
 * and options windows. The data-store benchmark flags with an error any run after which opened is
 * above zero.
 */
#pragma once

#include "app/WindowFactory.h"

// Windows that never open: the benchmarks run without a user, and a window would be a failure.
class BenchWindows : public WindowFactory {
public:
    // Counts over the object's whole life; nothing here sets it back to zero.
    int opened = 0;
    void openAbout() override { ++opened; }
    void openMail() override { ++opened; }
    std::optional<Session> openLogin(bool) override {
        ++opened;
        return std::nullopt;
    }
    bool openChangePassword(const QString&, bool) override {
        ++opened;
        return false;
    }
    void openManageSecurity() override { ++opened; }
    void openManageClients() override { ++opened; }
    void openManageProjects() override { ++opened; }
    void openManageTasks() override { ++opened; }
    void openManageItems() override { ++opened; }
    void openManageTimeHistory() override { ++opened; }
    void openManagePrograms(const ProcessList&) override { ++opened; }
    void openHandheldSync() override { ++opened; }
    bool openVersionCheck() override {
        ++opened;
        return false;
    }
    void openManageEstimates(const SelectedAccount&) override { ++opened; }
    void openExpenses(const SelectedAccount&, const QDate&) override { ++opened; }
    void openEmployeeAccounts(TAccountType) override { ++opened; }
    void openTimeSheet() override { ++opened; }
    void openConverter(ConverterFocus) override { ++opened; }
    void openHours(TfrmHours&) override { ++opened; }
    void openAddField(TfrmAddField&) override { ++opened; }
    bool openOptions(OptionsTab) override {
        ++opened;
        return false;
    }
    void openHelp(int) override { ++opened; }
    void openReports() override { ++opened; }
    void openDataManager() override { ++opened; }
    void openBilling(const QString&) override { ++opened; }
    void openArchive(TfrmArchive&) override { ++opened; }
};
