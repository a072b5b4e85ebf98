#pragma once

#include "options/FormOptionsPage.h"

class TConfig;
struct Session;

// The "Billing" page: the minimum billing increment, the timers, the rules of punching in and out, and the firm
// printed at the top of the invoices.
class BillingOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    explicit BillingOptionsPage(TConfig& config, const Session& session);

    QString name() const override { return QStringLiteral("Billing"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    std::optional<OptionsFailure> validate() override;
    void store() override;
    std::vector<OptionsField> fields() override;
    // Leaving a number field rewrites it in its fixed form.
    void fieldLeft(const QString& name) override;

    TextField edtMinBill, edtProjUpdateInterval, edtPunchOutAfter;
    TextField edtFirmName, edtFirmAddress, edtFirmPhone, edtFirmEMail, edtFirmTaxNumber;
    Command chkPunchOutOnNewProject, chkPunchOutOnNewTask, chkPunchOutOnWindowsClose, chkPunchOutOnProgramClose,
        chkPunchInOnStart;
    Command chkForceProject, chkForceTask, chkForceClient, chkForceComments;
    Command chkAllowMultPunchIn, chkAllowProjectChangeAfterPunchIn, chkSimultaneousBilling, chkClearFieldsOnNewProject,
        chkClearFieldsOnPunchOut, chkTrackPrograms;

private:
    TConfig& m_config;
    const Session& m_session;
};
