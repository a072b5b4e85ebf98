#pragma once

#include "app/ViewTypes.h"
#include "app/WindowFactory.h"
#include "options/OptionsPage.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class BillingOptionsPage;
class EmailOptionsPage;
class GeneralOptionsPage;
class NetworkOptionsPage;
class ReportingOptionsPage;
class TConfig;
class TermsOptionsPage;
class TimeSheetOptionsPage;
class WorkingDayOptionsPage;
class TDM;
class TMail;
class UserPrompt;

// The options dialog, "Options", as a set of pages. OK checks the pages in order, stores them,
// saves the machine settings and (with the database reachable) the shared settings; a changed connection is
// then tried at once. While the database cannot be reached only the pages that need no database are shown.
class TfrmOptions : public QObject {
    Q_OBJECT
    // The pages are owned here, ahead of the public references that name them.
    std::unique_ptr<GeneralOptionsPage> m_generalPage;
    std::unique_ptr<WorkingDayOptionsPage> m_workingDayPage;
    std::unique_ptr<ReportingOptionsPage> m_reportingPage;
    std::unique_ptr<TermsOptionsPage> m_termsPage;
    std::unique_ptr<TimeSheetOptionsPage> m_timeSheetPage;
    std::unique_ptr<BillingOptionsPage> m_billingPage;
    std::unique_ptr<EmailOptionsPage> m_emailPage;
    std::unique_ptr<NetworkOptionsPage> m_networkPage;

public:
    // Starts on startPage, or on the first page shown when that one is not.
    TfrmOptions(TConfig& config, TDM& dm, TMail& mail, UserPrompt& prompt, WindowFactory& windows,
                OptionsTab startPage = OptionsTab::General);
    ~TfrmOptions() override;

    QString Caption() const { return QStringLiteral("Options"); }

    // The pages in the order the dialog shows them; visiblePages() those shown now.
    const std::vector<OptionsPage*>& pages() const { return m_pageOrder; }
    QStringList visiblePages() const;
    const QString& currentPage() const { return m_currentPage; }
    void setCurrentPage(const QString& page);

    GeneralOptionsPage& General;
    WorkingDayOptionsPage& WorkingDay;
    ReportingOptionsPage& Reporting;
    TermsOptionsPage& Terms;
    TimeSheetOptionsPage& TimeSheet;
    BillingOptionsPage& Billing;
    EmailOptionsPage& Email;
    NetworkOptionsPage& Network;

    Command btnOK;
    Command btnCancel;
    Command btnHelp;
    static constexpr int HelpContext = 1030;

    // Whether the database is open with its tables: the pages of the shared settings are shown only then.
    bool databaseReachable() const { return m_databaseReachable; }

    // Checks and stores. False (after a warning, with the failing page current and selectField emitted) when
    // a check fails: the dialog stays open and nothing is stored. A store the database refuses is shown as a
    // warning and also keeps the dialog open.
    bool OK();
    // After the dialog closed with OK: reconnects when a connection parameter changed, unless the connect
    // loop that opened the dialog is going to try the new settings itself.
    void ApplyConnection();
    void Help();

signals:
    void changed();
    // The view selects this field's text on this page.
    void selectField(const QString& page, const QString& field);

private:
    bool pageShown(const OptionsPage& page) const;
    OptionsPage& page(OptionsTab tab) const;

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    std::vector<OptionsPage*> m_pageOrder;
    QString m_currentPage;
    bool m_databaseReachable = false;
    bool m_stored = false;
};
