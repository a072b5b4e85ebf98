/*
 * Runs the options dialog over eight pages. The constructor loads the shared settings when the
 * database is connected, then loads each shown page. OK validates every shown page in tab order,
 * stores them all, and saves the machine and shared settings. Which pages are shown rests on the
 * database state captured at construction. ApplyConnection reconnects only after a successful OK.
 */
#include "TfrmOptions.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "data/TDM.h"
#include "options/BillingOptionsPage.h"
#include "options/EmailOptionsPage.h"
#include "options/GeneralOptionsPage.h"
#include "options/NetworkOptionsPage.h"
#include "options/ReportingOptionsPage.h"
#include "options/TermsOptionsPage.h"
#include "options/TimeSheetOptionsPage.h"
#include "options/WorkingDayOptionsPage.h"

namespace {

Command button(const QString& name, const QString& caption) {
    Command command;
    command.name = name;
    command.caption = caption;
    return command;
}

} // namespace

TfrmOptions::TfrmOptions(TConfig& config, TDM& dm, TMail& mail, UserPrompt& prompt, WindowFactory& windows,
                         OptionsTab startPage)
    : m_generalPage(std::make_unique<GeneralOptionsPage>(config, dm.session(), dm, prompt))
    , m_workingDayPage(std::make_unique<WorkingDayOptionsPage>(config, prompt))
    , m_reportingPage(std::make_unique<ReportingOptionsPage>(config, dm.session(), prompt))
    , m_termsPage(std::make_unique<TermsOptionsPage>(config, dm.session()))
    , m_timeSheetPage(std::make_unique<TimeSheetOptionsPage>(config, dm, prompt))
    , m_billingPage(std::make_unique<BillingOptionsPage>(config, dm.session(), prompt))
    , m_emailPage(std::make_unique<EmailOptionsPage>(config, dm.session(), mail, prompt, windows))
    , m_networkPage(std::make_unique<NetworkOptionsPage>(config, dm.session(), prompt))
    , General(*m_generalPage)
    , WorkingDay(*m_workingDayPage)
    , Reporting(*m_reportingPage)
    , Terms(*m_termsPage)
    , TimeSheet(*m_timeSheetPage)
    , Billing(*m_billingPage)
    , Email(*m_emailPage)
    , Network(*m_networkPage)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows) {
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("&OK"));
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    btnHelp = button(QStringLiteral("btnHelp"), QStringLiteral("&Help"));
    // The order of the tabs, which is also the order of the checks and of the stores: the pages that edit the
    // shared settings come first; the Network page is checked and stored last.
    m_pageOrder = {&General, &WorkingDay, &Reporting, &Terms, &TimeSheet, &Billing, &Email, &Network};

    // The connection state is captured once here; pageShown keeps using this value even if the
    // connection changes while the dialog is open.
    m_databaseReachable = m_dm.isConnected();
    if (m_databaseReachable)
        m_config.LoadSettings(m_dm);
    // Shared settings were copied into TConfig above, so each page's load sees them.
    for (OptionsPage* page : m_pageOrder) {
        // Pages of the shared settings are neither loaded nor shown without the database.
        if (pageShown(*page))
            page->load();
    }
    for (FormOptionsPage* page : std::initializer_list<FormOptionsPage*>{&General, &WorkingDay, &Reporting, &Terms,
                                                                         &TimeSheet, &Billing, &Email})
        connect(page, &FormOptionsPage::changed, this, &TfrmOptions::changed);
    connect(&Network, &NetworkOptionsPage::changed, this, &TfrmOptions::changed);

    // Seeding General makes it the fallback. When startPage is hidden, setCurrentPage keeps
    // General if it is shown, otherwise takes the first shown page.
    m_currentPage = QStringLiteral("General");
    setCurrentPage(page(startPage).name());
}

TfrmOptions::~TfrmOptions() = default;

OptionsPage& TfrmOptions::page(OptionsTab tab) const {
    switch (tab) {
    case OptionsTab::General:
        return General;
    case OptionsTab::WorkingDay:
        return WorkingDay;
    case OptionsTab::Reporting:
        return Reporting;
    case OptionsTab::Terms:
        return Terms;
    case OptionsTab::TimeSheet:
        return TimeSheet;
    case OptionsTab::Billing:
        return Billing;
    case OptionsTab::Email:
        return Email;
    case OptionsTab::Network:
        return Network;
    }
    // Reached only for a value outside the enumeration.
    return General;
}

bool TfrmOptions::pageShown(const OptionsPage& page) const {
    return m_databaseReachable || !page.needsDatabase();
}

QStringList TfrmOptions::visiblePages() const {
    QStringList names;
    for (const OptionsPage* page : m_pageOrder) {
        if (pageShown(*page))
            names << page->name();
    }
    return names;
}

// A hidden or unknown name is ignored and the current page kept while it is still shown. With no
// page shown, value(0) yields an empty name.
void TfrmOptions::setCurrentPage(const QString& page) {
    const QStringList shown = visiblePages();
    if (shown.contains(page))
        m_currentPage = page;
    else if (!shown.contains(m_currentPage))
        m_currentPage = shown.value(0);
    emit changed();
}

bool TfrmOptions::OK() {
    // Every check finishes before the first store, so a failure on any page leaves all settings
    // untouched.
    for (OptionsPage* page : m_pageOrder) {
        if (!pageShown(*page))
            continue;
        if (const std::optional<OptionsFailure> failure = page->validate()) {
            ShowMessageBox(m_prompt, failure->message, MessageIcon::Warning);
            // The failing page becomes current before selectField, so the view selects the field
            // on a visible page.
            setCurrentPage(failure->page);
            emit selectField(failure->page, failure->field);
            return false;
        }
    }
    try {
        for (OptionsPage* page : m_pageOrder) {
            if (pageShown(*page))
                page->store();
        }
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    // When the machine settings are not accepted, OK returns false with no message from here, and
    // nothing is saved.
    if (!m_config.acceptMachineSettings())
        return false;
    // Machine settings are saved for every login. Shared ones are saved only when the database was
    // reachable at opening, is still connected, and the login may change them.
    m_config.SaveMachineSettings();
    // The shared settings are the firm's: only a login that may change them writes them back.
    if (m_databaseReachable && m_dm.isConnected() && OptionsPage::mayChangeSharedSettings(m_config, m_dm.session()))
        m_config.SaveSettings(m_dm);
    // The flag ApplyConnection requires before it reconnects.
    m_stored = true;
    return true;
}

void TfrmOptions::ApplyConnection() {
    // Reconnects only after a successful OK, when the network page reports a change, and while
    // m_dm is not already connecting.
    if (m_stored && Network.connectionChanged() && !m_dm.connecting())
        m_dm.ConnectToDB();
}

void TfrmOptions::Help() {
    m_windows.openHelp(HelpContext);
}
