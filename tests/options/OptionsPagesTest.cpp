/*
 * Drives the options dialog TfrmOptions the way a user would: it types into page fields, ticks
 * boxes, calls fieldChanged, fieldLeft and execute, and then OK. It then checks TConfig, the
 * shared settings in the database, the machine settings and the files written. The fixture builds
 * the config, session, data module and mail component over a scripted prompt, scripted windows and
 * a fake clock. Each open() creates a new dialog that reads the settings as they stand, so a test
 * can save, reopen and read back. ScriptedPrompt records each message and returns queued inputs
 * and file choices; RecordingTransport stands in for SMTP.
 */
#include "app/ChvError.h"
#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "comm/MailMessage.h"
#include "comm/MailTransport.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "options/BillingOptionsPage.h"
#include "options/EmailOptionsPage.h"
#include "options/GeneralOptionsPage.h"
#include "options/NetworkOptionsPage.h"
#include "options/ReportingOptionsPage.h"
#include "options/TermsOptionsPage.h"
#include "options/TfrmOptions.h"
#include "options/TimeSheetOptionsPage.h"
#include "options/WorkingDayOptionsPage.h"
#include "security/TSecure.h"

#include "FakeClock.h"
#include "ScopedWorkstationLocale.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records each send instead of connecting. With refuse set it throws a ChvError with a connection
// message, so a test can follow the failure path.
class RecordingTransport : public MailTransport {
public:
    void send(const MailServer& server, const MailMessage& message, const StatusCallback&,
              const std::atomic_bool*) override {
        if (refuse)
            throw ChvError(QStringLiteral("Could not connect to the SMTP server."));
        servers << server;
        sent << message;
    }
    bool refuse = false;
    // Parallel to sent: entry i of each list comes from the same send call.
    QList<MailServer> servers;
    QList<MailMessage> sent;
};

// The dialog on a reachable SQLite database; the test plays the user.
class OptionsPagesTest : public ::testing::Test {
protected:
    // Initialize must run first because it fills AllUsersCommonDataPath, which the mail component
    // then uses. The login "alice" with level "A" has full rights, as the rights test shows.
    OptionsPagesTest() {
        m_config.Initialize();
        m_mail.MachineDataPath = m_config.AllUsersCommonDataPath;
        m_session.LoginID = QStringLiteral("alice");
        m_session.SecurityLevel = QStringLiteral("A");
        EXPECT_TRUE(m_dm.Initialize());
        // Clears whatever start-up produced, so that tests count only their own messages.
        m_prompt.messages.clear();
    }
    // Each call builds a fresh dialog from the current config and data module; the caller's
    // unique_ptr ends it at scope exit.
    std::unique_ptr<TfrmOptions> open() {
        return std::make_unique<TfrmOptions>(m_config, m_dm, m_mail, m_prompt, m_windows);
    }
    // Each non-empty line of the log records one switch of security from on to off.
    QStringList securityLog() const {
        return ReadTextFile(m_config.DataPath + QStringLiteral("security_disabled.log"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Members are built in declaration order: locale and temporary home come first, the config
    // needs the prompt and clock, and the data module needs the config and session. They are
    // destroyed in reverse order.
    ScopedWorkstationLocale m_locale{ScopedWorkstationLocale::english()};
    TempHome m_home;
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    FakeClock m_clock;
    TConfig m_config{m_prompt, m_clock};
    Session m_session;
    TDM m_dm{m_config, m_session, m_prompt, m_windows, m_clock};
    TMail m_mail{m_config.MailServer};
};

} // namespace

// The pages are listed in tab order.
TEST_F(OptionsPagesTest, EveryPageShowsWithTheDatabaseAndStartsOnGeneral) {
    const auto options = open();
    EXPECT_EQ(options->visiblePages(),
              (QStringList{QStringLiteral("General"), QStringLiteral("Working Day"), QStringLiteral("Reporting"),
                           QStringLiteral("Terms"), QStringLiteral("Time Sheet"), QStringLiteral("Billing"),
                           QStringLiteral("Email"), QStringLiteral("Network")}));
    EXPECT_EQ(options->currentPage(), QStringLiteral("General"));
    // Numbers in their fixed forms.
    m_config.MinBill = 0.25;
    // The sales tax is a fraction here, shown below as a percentage with four decimals: 0.075 →
    // "7.5000".
    m_config.SalesTax = 0.075;
    m_config.Round = 0.25;
    m_config.Rounding = false;
    // The machine settings are saved as well, because the new dialog reads both stores.
    m_config.SaveSettings(m_dm); // the dialog reads the shared settings again
    m_config.SaveMachineSettings();
    const auto again = open();
    EXPECT_EQ(again->Billing.edtMinBill.text, QStringLiteral("0.25"));
    // Untouched values show their defaults in the same fixed forms: punch-out "0.00" and late
    // interest "10.0000".
    EXPECT_EQ(again->Billing.edtPunchOutAfter.text, QStringLiteral("0.00"));
    EXPECT_EQ(again->Reporting.edtSalesTax.text, QStringLiteral("7.5000"));
    EXPECT_EQ(again->Reporting.edtLateInterest.text, QStringLiteral("10.0000"));
    EXPECT_EQ(again->Reporting.edtRound.text, QStringLiteral("0.25"));
    // With Rounding off the choice reads "None" and the factor field is disabled, though it still
    // shows 0.25.
    EXPECT_EQ(again->Reporting.rgRound.text, QStringLiteral("None"));
    EXPECT_FALSE(again->Reporting.edtRound.enabled);
    EXPECT_EQ(again->WorkingDay.cboWeekStart.text, QStringLiteral("Monday"));
}

TEST_F(OptionsPagesTest, IdleTimeAndRemindersAreStoredInTheMachineSettings) {
    auto options = open();
    // Defaults: 15 idle minutes and both reminders on.
    EXPECT_EQ(options->WorkingDay.edtIdleMinutes.text, QStringLiteral("15"));
    EXPECT_TRUE(options->WorkingDay.chkRemindPunchIn.checked);
    EXPECT_TRUE(options->WorkingDay.chkRemindPunchOut.checked);
    // A desktop that does not tell its idle time: the field is off and the page says why.
    EXPECT_FALSE(options->WorkingDay.edtIdleMinutes.enabled);
    EXPECT_TRUE(options->WorkingDay.lblIdleTime.text.contains(QStringLiteral("idle detection is off")));
    // Once the idle time can be read, the field becomes editable.
    options->WorkingDay.setIdleTimeReadable(true);
    EXPECT_TRUE(options->WorkingDay.edtIdleMinutes.enabled);

    // 0 is the low end of the allowed range of 0 to 1440.
    options->WorkingDay.edtIdleMinutes.text = QStringLiteral("0");
    options->WorkingDay.chkRemindPunchOut.checked = false;
    ASSERT_TRUE(options->OK());
    EXPECT_EQ(m_config.IdleMinutes, 0);
    EXPECT_TRUE(m_config.RemindPunchIn);
    EXPECT_FALSE(m_config.RemindPunchOut);
    // A fresh config that loads only its machine settings, with no LoadSettings on the database,
    // still sees the values, which shows where they are stored.
    TConfig reread(m_prompt, m_clock);
    reread.Initialize();
    EXPECT_EQ(reread.IdleMinutes, 0);
    EXPECT_FALSE(reread.RemindPunchOut);
}

TEST_F(OptionsPagesTest, TheDialogOpensOnThePageItIsAskedFor) {
    const QList<std::pair<OptionsTab, QString>> pages{
        {OptionsTab::General, QStringLiteral("General")},      {OptionsTab::WorkingDay, QStringLiteral("Working Day")},
        {OptionsTab::Reporting, QStringLiteral("Reporting")},  {OptionsTab::Terms, QStringLiteral("Terms")},
        {OptionsTab::TimeSheet, QStringLiteral("Time Sheet")}, {OptionsTab::Billing, QStringLiteral("Billing")},
        {OptionsTab::Email, QStringLiteral("Email")},          {OptionsTab::Network, QStringLiteral("Network")}};
    // The sixth constructor argument picks the page the dialog opens on.
    for (const auto& [tab, name] : pages)
        EXPECT_EQ(TfrmOptions(m_config, m_dm, m_mail, m_prompt, m_windows, tab).currentPage(), name);
}

// Each case edits one field on a fresh dialog. OK must then fail with exactly one warning, switch
// to that field's page and emit selectField with the page and the control's name. The config must
// stay unchanged, even for changes made on other pages, so all checks run before any page stores.
TEST_F(OptionsPagesTest, EachCheckWarnsOnItsPageAndNothingIsStored) {
    struct Case {
        const char* name;
        std::function<void(TfrmOptions&)> edit;
        QString message;
        QString page;
        QString field;
    };
    // Sets day start, lunch start, lunch end and day end, in that order.
    const auto times = [](TfrmOptions& o, const char* a, const char* b, const char* c, const char* d) {
        o.WorkingDay.edtDayStart.text = QString::fromLatin1(a);
        o.WorkingDay.edtLunchStart.text = QString::fromLatin1(b);
        o.WorkingDay.edtLunchEnd.text = QString::fromLatin1(c);
        o.WorkingDay.edtDayEnd.text = QString::fromLatin1(d);
    };
    const QString day = QStringLiteral("Working Day");
    const QString reporting = QStringLiteral("Reporting");
    const QString terms = QStringLiteral("Terms");
    const QString billing = QStringLiteral("Billing");
    const QString email = QStringLiteral("Email");
    const QList<Case> cases{
        {"lunch before day start", [&](TfrmOptions& o) { times(o, "9:00 AM", "8:00 AM", "1:00 PM", "5:00 PM"); },
         QStringLiteral("Your lunch start time is earlier than your day start time."), day,
         QStringLiteral("edtLunchStart")},
        {"lunch end before start", [&](TfrmOptions& o) { times(o, "9:00 AM", "1:00 PM", "12:30 PM", "5:00 PM"); },
         QStringLiteral("Your lunch end time is earlier than your lunch start time."), day,
         QStringLiteral("edtLunchEnd")},
        {"day end before lunch end", [&](TfrmOptions& o) { times(o, "9:00 AM", "12:00 PM", "1:00 PM", "12:30 PM"); },
         QStringLiteral("Your day end time is earlier than your lunch end time."), day, QStringLiteral("edtDayEnd")},
        {"unfilled lunch counts as midnight", [&](TfrmOptions& o) { times(o, "9:00 AM", "", "", ""); },
         QStringLiteral("Your lunch start time is earlier than your day start time."), day,
         QStringLiteral("edtLunchStart")},
        {"day hours with a fraction", [](TfrmOptions& o) { o.WorkingDay.edtDayHours.text = QStringLiteral("7.5"); },
         QStringLiteral("The day hours you entered is not valid."), day, QStringLiteral("edtDayHours")},
        {"day hours over 24", [](TfrmOptions& o) { o.WorkingDay.edtDayHours.text = QStringLiteral("25"); },
         QStringLiteral("The day hours you entered is not valid."), day, QStringLiteral("edtDayHours")},
        {"idle minutes not a number", [](TfrmOptions& o) { o.WorkingDay.edtIdleMinutes.text = QStringLiteral("1O"); },
         QStringLiteral("The idle minutes must be a whole number from 0 to 1440."), day,
         QStringLiteral("edtIdleMinutes")},
        {"idle minutes over a day", [](TfrmOptions& o) { o.WorkingDay.edtIdleMinutes.text = QStringLiteral("1441"); },
         QStringLiteral("The idle minutes must be a whole number from 0 to 1440."), day,
         QStringLiteral("edtIdleMinutes")},
        {"negative report interval", [](TfrmOptions& o) { o.Reporting.edtReportInterval.text = QStringLiteral("-3"); },
         QStringLiteral("The report interval you entered is not valid."), reporting,
         QStringLiteral("edtReportInterval")},
        {"interest under one percent", [](TfrmOptions& o) { o.Reporting.edtLateInterest.text = QStringLiteral("0.5"); },
         QStringLiteral("You cannot have an interest percentage of less than one percent."), reporting,
         QStringLiteral("edtLateInterest")},
        {"interest days not digits", [](TfrmOptions& o) { o.Reporting.edtInterestDays.text = QStringLiteral("3O"); },
         QStringLiteral("Interest days: \"3O\" is not a whole number. Type %1.")
             .arg(TypedNumberForm(NumberKind::Count)),
         reporting, QStringLiteral("edtInterestDays")},
        {"missing report folder",
         [](TfrmOptions& o) { o.Reporting.edtReportsPath.text = QStringLiteral("/no/such/dir"); },
         QStringLiteral("/no/such/dir is not a valid report path."), reporting, QStringLiteral("edtReportsPath")},
        {"rounding factor that does not convert",
         [](TfrmOptions& o) { o.Reporting.edtRound.text = QStringLiteral("."); },
         QStringLiteral("Round time by: \".\" is not a number. Type %1.").arg(TypedNumberForm(NumberKind::Real)),
         reporting, QStringLiteral("edtRound")},
        {"equal ranks before the range",
         [](TfrmOptions& o) {
             // Ranks 1, 1 and 3 are all in range, so the duplicate alone fails. Every rank case
             // selects edtProjRank, whichever rank is wrong.
             o.Terms.edtClientRank.text = QStringLiteral("1");
             o.Terms.edtProjRank.text = QStringLiteral("1");
             o.Terms.edtTaskRank.text = QStringLiteral("3");
         },
         QStringLiteral("Each term rank must have a different value."), terms, QStringLiteral("edtProjRank")},
        {"rank above three", [](TfrmOptions& o) { o.Terms.edtTaskRank.text = QStringLiteral("4"); },
         QStringLiteral("No term rank can be higher than three."), terms, QStringLiteral("edtProjRank")},
        {"rank below one", [](TfrmOptions& o) { o.Terms.edtClientRank.text = QStringLiteral("0"); },
         QStringLiteral("No term rank can be lower than one."), terms, QStringLiteral("edtProjRank")},
        {"minimum bill over a day", [](TfrmOptions& o) { o.Billing.edtMinBill.text = QStringLiteral("24.5"); },
         QStringLiteral("You cannot have a minimum bill time of less than 0 hours or more than 24 hours"), billing,
         QStringLiteral("edtMinBill")},
        {"minimum bill that does not convert", [](TfrmOptions& o) { o.Billing.edtMinBill.text = QStringLiteral("1h"); },
         QStringLiteral("Minimum billing increment: \"1h\" is not a number. Type %1.")
             .arg(TypedNumberForm(NumberKind::Hours)),
         billing, QStringLiteral("edtMinBill")},
        {"negative update interval",
         [](TfrmOptions& o) { o.Billing.edtProjUpdateInterval.text = QStringLiteral("-5"); },
         QStringLiteral("The project total update interval you entered is not valid."), billing,
         QStringLiteral("edtProjUpdateInterval")},
        {"update interval beyond the timer",
         [](TfrmOptions& o) { o.Billing.edtProjUpdateInterval.text = QStringLiteral("70000"); },
         QStringLiteral("The project total update interval you entered is not valid."), billing,
         QStringLiteral("edtProjUpdateInterval")},
        {"punch out after more than a day",
         [](TfrmOptions& o) { o.Billing.edtPunchOutAfter.text = QStringLiteral("30"); },
         QStringLiteral("You cannot have a punch out time of less than 0 hours or more than 24 hours"), billing,
         QStringLiteral("edtPunchOutAfter")},
        {"logo that is no picture",
         [](TfrmOptions& o) { o.Billing.edtFirmLogo.text = QStringLiteral(CHV_SOURCE_DIR "/README.md"); },
         QStringLiteral("The logo file cannot be read as a picture."), billing, QStringLiteral("edtFirmLogo")},
        {"notice without host",
         [](TfrmOptions& o) {
             // The host is required once notices are on; with notices off the mail fields are
             // disabled, as the mail-fields test shows.
             o.Email.chkNotifyOnNearProjectCompletion.checked = true;
             o.Email.edtSMTPHost.text.clear();
         },
         QStringLiteral("You must enter an SMTP mail host."), email, QStringLiteral("edtSMTPHost")},
        {"port with letters", [](TfrmOptions& o) { o.Email.edtSMTPPort.text = QStringLiteral("2x5"); },
         QStringLiteral("2x5 is not a valid SMTP port."), email, QStringLiteral("edtSMTPPort")},
        {"port beyond 16 bits", [](TfrmOptions& o) { o.Email.edtSMTPPort.text = QStringLiteral("70000"); },
         QStringLiteral("70000 is not a valid SMTP port."), email, QStringLiteral("edtSMTPPort")},
        {"sender without dotted domain",
         [](TfrmOptions& o) { o.Email.edtDefaultFromEMailAddress.text = QStringLiteral("office@firm"); },
         QStringLiteral("The entered default email address is not a valid email address."), email,
         QStringLiteral("edtDefaultFromEMailAddress")},
        {"typed domain", [](TfrmOptions& o) { o.Email.edtDomain.text = QStringLiteral("firm.example.org"); },
         QStringLiteral("The entered email domain name is not valid."), email, QStringLiteral("edtDomain")},
        {"network last", [](TfrmOptions& o) { o.Network.edtTimeServer.text = QStringLiteral("time server"); },
         QStringLiteral("time server is not a valid IP address."), QStringLiteral("Network"),
         QStringLiteral("edtTimeServer")},
    };
    // A snapshot of the shared settings, to show that no failed OK wrote to the database.
    const QString sharedBefore = m_dm.ReadSharedSettings();
    for (const Case& c : cases) {
        const auto options = open();
        QStringList selected;
        // selectField is a signal; the lambda keeps the last page and field it names.
        QObject::connect(options.get(), &TfrmOptions::selectField, [&](const QString& page, const QString& field) {
            selected = {page, field};
        });
        options->General.chkAlwaysOnTop.checked = true; // must not reach the settings
        // Typed but never stored: ProjectTerm must still read "Project" after each failed OK.
        options->Terms.edtProjectTerm.text = QStringLiteral("Job");
        c.edit(*options);
        // Cleared just before OK, so only the check's own warning is counted.
        m_prompt.messages.clear();
        EXPECT_FALSE(options->OK()) << c.name;
        ASSERT_EQ(m_prompt.messages.size(), 1) << c.name;
        EXPECT_EQ(m_prompt.messages[0].text, c.message) << c.name;
        EXPECT_EQ(m_prompt.messages[0].icon, MessageIcon::Warning) << c.name;
        EXPECT_EQ(options->currentPage(), c.page) << c.name;
        EXPECT_EQ(selected, (QStringList{c.page, c.field})) << c.name;
        EXPECT_FALSE(m_config.AlwaysOnTop) << c.name;
        EXPECT_EQ(m_config.ProjectTerm, QStringLiteral("Project")) << c.name;
    }
    EXPECT_EQ(m_dm.ReadSharedSettings(), sharedBefore);
    EXPECT_FALSE(QFile::exists(m_config.UserDataPath + QStringLiteral("DefaultTSheet.csv")));
}

// The times run past midnight (10 PM, 2 AM, 2:30 AM, 6 AM) and are accepted in that order. Compare
// 9:00 AM followed by an 8:00 AM lunch, which is refused.
TEST_F(OptionsPagesTest, AcceptedTimesIncludeANightShiftAcrossNoon) {
    const auto options = open();
    options->WorkingDay.edtDayStart.text = QStringLiteral("10:00 PM");
    options->WorkingDay.edtLunchStart.text = QStringLiteral("2:00 AM");
    options->WorkingDay.edtLunchEnd.text = QStringLiteral("2:30 AM");
    options->WorkingDay.edtDayEnd.text = QStringLiteral("6:00 AM");
    // The last prompt text is streamed only to explain a failure.
    EXPECT_TRUE(options->OK()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_config.DayStart, QStringLiteral("10:00 PM"));
}

// An unknown day gives a message but does not stop OK. wrdDOW becomes 0, the same value "Sunday"
// gives in the next test.
TEST_F(OptionsPagesTest, AnUnknownWeekStartIsReplacedByTheFirstDayAndOkGoesOn) {
    const auto options = open();
    options->WorkingDay.cboWeekStart.text = QStringLiteral("Someday");
    EXPECT_TRUE(options->OK());
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("Someday is not a valid day.")});
    EXPECT_EQ(m_config.wrdDOW, 0);
}

TEST_F(OptionsPagesTest, OkStoresEveryPageAndSavesTheSharedSettings) {
    // The reports folder must exist, because a path to a missing folder fails the check.
    const QString reports = m_home.path() + QStringLiteral("/reports");
    QDir().mkpath(reports);
    const QString logo = m_home.path() + QStringLiteral("/logo.png");
    {
        const auto options = open();
        options->General.chkAlwaysOnTop.checked = true;
        options->General.chkLoadOnStart.checked = true;
        options->General.chkItemVis.checked = false;
        // Font and dialog size are set through the page's methods, not through field texts.
        options->General.fontChosen(QStringLiteral("DejaVu Sans"));
        options->General.setDialogFontSize(11);
        // The times are stored exactly as typed, seconds included.
        options->WorkingDay.edtDayStart.text = QStringLiteral("08:00:00 AM");
        options->WorkingDay.edtLunchStart.text = QStringLiteral("12:00:00 PM");
        options->WorkingDay.edtLunchEnd.text = QStringLiteral("12:30:00 PM");
        options->WorkingDay.edtDayEnd.text = QStringLiteral("04:30:00 PM");
        options->WorkingDay.edtDayHours.text = QStringLiteral("7");
        options->WorkingDay.cboWeekStart.text = QStringLiteral("Sunday");
        options->Reporting.rgRound.text = QStringLiteral("Up");
        // Round 0.250 and sales tax 8.2500 percent are stored as 0.25 and 0.0825.
        options->Reporting.edtRound.text = QStringLiteral("0.250");
        options->Reporting.edtSalesTax.text = QStringLiteral("8.2500");
        // Blanks around the path are trimmed and a trailing '/' is added on save.
        options->Reporting.edtReportsPath.text = QStringLiteral("  ") + reports + QStringLiteral(" ");
        options->Reporting.edtInterestDays.text = QStringLiteral("45");
        options->Terms.edtProjectTerm.text = QStringLiteral("Job");
        options->Terms.edtTaskTerm.text = QStringLiteral("Step");
        // An empty client term is stored as the default word. Client rank 3 and task rank 1 stay
        // distinct from the project rank, so the rank check passes.
        options->Terms.edtClientTerm.text.clear();
        options->Terms.edtClientRank.text = QStringLiteral("3");
        options->Terms.edtTaskRank.text = QStringLiteral("1");
        options->Billing.edtMinBill.text = QStringLiteral("0.25");
        options->Billing.edtPunchOutAfter.text = QStringLiteral("10.5");
        options->Billing.chkForceTask.checked = true;
        // Stored trimmed as "Hill & Partners".
        options->Billing.edtFirmName.text = QStringLiteral(" Hill & Partners ");
        options->Billing.edtFirmTaxNumber.text = QStringLiteral("GB123456789");
        // A real 8×8 image is written first, because a logo that cannot be read as a picture is
        // refused.
        ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(logo));
        // The queued path answers the file dialog that the logo button opens.
        m_prompt.files.enqueue(logo);
        options->Billing.execute(QStringLiteral("btnChooseLogo"));
        options->Email.chkNotifyOnNearProjectCompletion.checked = true;
        options->Email.edtSMTPHost.text = QStringLiteral("smtp.firm.org");
        // An empty port is stored as 25.
        options->Email.edtSMTPPort.text.clear();
        options->Email.edtDefaultFromEMailAddress.text = QStringLiteral("office@firm.org");
        ASSERT_TRUE(options->OK()) << m_prompt.lastText().toStdString();
    }
    EXPECT_TRUE(m_config.AlwaysOnTop);
    EXPECT_FALSE(m_config.ItemVis);
    EXPECT_EQ(m_config.Font.name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(m_config.Font.size, 11);
    // Ticking load-on-start creates the autostart entry file.
    EXPECT_TRUE(QFile::exists(TConfig::AutoStartEntryFile()));
    EXPECT_EQ(m_config.DayStart, QStringLiteral("08:00:00 AM"));
    EXPECT_EQ(m_config.DayHours, QStringLiteral("7"));
    EXPECT_EQ(m_config.wrdDOW, 0);
    EXPECT_TRUE(m_config.Rounding && m_config.RoundUp);
    EXPECT_DOUBLE_EQ(m_config.Round, 0.25);
    EXPECT_DOUBLE_EQ(m_config.SalesTax, 0.0825);
    EXPECT_EQ(m_config.ReportsPath, reports + QLatin1Char('/'));
    EXPECT_EQ(m_config.InterestDays, 45);
    EXPECT_EQ(m_config.ClientTerm, QStringLiteral("Client")); // an empty term falls back to the default word
    EXPECT_EQ(m_config.ProjectTerm, QStringLiteral("Job"));
    EXPECT_EQ(m_config.ClientRank, 3);
    EXPECT_EQ(m_config.TaskRank, 1);
    EXPECT_DOUBLE_EQ(m_config.MinBill, 0.25);
    EXPECT_DOUBLE_EQ(m_config.PunchOutAfterXHours, 10.5);
    EXPECT_TRUE(m_config.ForceTask);
    EXPECT_EQ(m_config.FirmName, QStringLiteral("Hill & Partners"));
    EXPECT_EQ(m_config.FirmLogo, logo);
    EXPECT_EQ(m_config.FirmTaxNumber, QStringLiteral("GB123456789"));
    EXPECT_EQ(m_config.FirmPhone, QString());
    EXPECT_EQ(m_config.MailServer.HostAddress,
              QStringLiteral("smtp.firm.org")); // the untouched domain field lost nothing
    EXPECT_EQ(m_config.MailServer.SMTPPort, 25);
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    // Another workstation reads what this one saved.
    TConfig other(m_prompt, m_clock);
    // LoadSettings reads the firm-wide values from the database and LoadMachineSettings reads this
    // machine's, such as AlwaysOnTop and the week start.
    other.Initialize();
    other.LoadSettings(m_dm);
    EXPECT_EQ(other.ProjectTerm, QStringLiteral("Job"));
    EXPECT_EQ(other.TaskTerm, QStringLiteral("Step"));
    EXPECT_DOUBLE_EQ(other.MinBill, 0.25);
    EXPECT_EQ(other.MailServer.HostAddress, QStringLiteral("smtp.firm.org"));
    EXPECT_EQ(other.DefaultFromEMailAddress, QStringLiteral("office@firm.org"));
    other.LoadMachineSettings();
    EXPECT_TRUE(other.AlwaysOnTop);
    EXPECT_EQ(other.wrdDOW, 0);

    // The reports folder field may be emptied: the default folder is taken.
    const auto options = open();
    // An emptied folder field takes DefaultReportsPath instead of an empty path.
    options->Reporting.edtReportsPath.text.clear();
    options->Email.edtDomain.text = QStringLiteral("@mail.firm.org"); // a typed domain wins over the host
    ASSERT_TRUE(options->OK());
    EXPECT_EQ(m_config.ReportsPath, m_config.DefaultReportsPath());
    EXPECT_EQ(m_config.MailServer.HostAddress, QStringLiteral("@mail.firm.org"));
}

TEST_F(OptionsPagesTest, SwitchingSecurityOffIsLoggedAndOnIsNot) {
    {
        const auto options = open();
        // Switching security on is stored as "Security=1" in the shared settings and is not
        // logged.
        options->General.chkSecurity.checked = true;
        ASSERT_TRUE(options->OK());
    }
    EXPECT_TRUE(m_config.Security);
    EXPECT_TRUE(m_dm.ReadSharedSettings().contains(QStringLiteral("Security=1")));
    EXPECT_TRUE(securityLog().isEmpty());

    // The fixed clock makes the log line's time stamp predictable.
    m_clock.set(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 6)));
    {
        const auto options = open();
        EXPECT_TRUE(options->General.chkForceLogin.enabled); // security on and an administrator
        options->General.chkSecurity.checked = false;
        // Setting checked alone changes nothing else; fieldChanged updates the dependent controls,
        // here disabling the forced login.
        options->General.fieldChanged(QStringLiteral("chkSecurity"));
        EXPECT_FALSE(options->General.chkForceLogin.enabled);
        ASSERT_TRUE(options->OK());
    }
    EXPECT_FALSE(m_config.Security);
    // Format: month/day/year, 12-hour time with seconds, then the quoted login.
    EXPECT_EQ(securityLog(), QStringList{QStringLiteral("3/4/2026 2:05:06 PM,\"alice\"")});
    {
        // Only a change from on to off is logged; saving an unchanged off writes nothing.
        const auto options = open(); // unchanged: nothing more is logged
        ASSERT_TRUE(options->OK());
    }
    EXPECT_EQ(securityLog().size(), 1);
}

TEST_F(OptionsPagesTest, WhatALoginMayChangeFollowsTheLevel) {
    m_config.Security = true;
    // Written to the shared settings as well, because the dialog reads them when it opens.
    m_dm.WriteSharedSettings(QStringLiteral("[Options]\nSecurity=1\n"));
    // Level "M" loses the firm-wide fields and whole pages. Per-machine or per-user choices such
    // as always-on-top, punch-in-on-start and default-previous-week stay enabled.
    m_session.SecurityLevel = QStringLiteral("M");
    const auto options = open();
    EXPECT_FALSE(options->Terms.enabled);
    EXPECT_FALSE(options->Email.enabled);
    EXPECT_FALSE(options->General.chkSecurity.enabled);
    EXPECT_FALSE(options->General.chkForceLogin.enabled);
    EXPECT_FALSE(options->General.chkAllowManualTimeEdits.enabled);
    EXPECT_FALSE(options->General.chkItemVis.enabled);
    EXPECT_TRUE(options->General.chkAlwaysOnTop.enabled);
    EXPECT_FALSE(options->Billing.edtMinBill.enabled);
    EXPECT_FALSE(options->Billing.chkForceComments.enabled);
    EXPECT_FALSE(options->Billing.chkTrackPrograms.enabled);
    EXPECT_TRUE(options->Billing.chkPunchInOnStart.enabled);
    EXPECT_FALSE(options->Reporting.edtSalesTax.enabled);
    EXPECT_FALSE(options->Reporting.edtReportsPath.enabled);
    // The invoice figures are kept in the firm's shared settings as well.
    EXPECT_FALSE(options->Reporting.edtInvoicePrefix.enabled);
    EXPECT_FALSE(options->Reporting.edtLateInterest.enabled);
    EXPECT_TRUE(options->Reporting.chkDefaultPrevWeek.enabled);
    EXPECT_FALSE(options->Network.edtTimeServer.enabled);

    // The same settings under level "A" enable everything again.
    m_session.SecurityLevel = QStringLiteral("A");
    const auto admin = open();
    EXPECT_TRUE(admin->Terms.enabled && admin->Email.enabled && admin->Billing.edtMinBill.enabled);
    EXPECT_TRUE(admin->General.chkForceLogin.enabled);
}

TEST_F(OptionsPagesTest, MailFieldsFollowTheNoticeMapiAndAuthentication) {
    const auto options = open();
    EmailOptionsPage& page = options->Email;
    // Enabled states in a fixed order: MAPI, sender, host, port, login, password.
    const auto state = [&] {
        return QList<bool>{page.chkUseMAPI.enabled,      page.edtDefaultFromEMailAddress.enabled,
                           page.edtSMTPHost.enabled,     page.edtSMTPPort.enabled,
                           page.edtEMailLoginID.enabled, page.edtEMailPassword.enabled};
    };
    // All start disabled while notices are off.
    EXPECT_EQ(state(), (QList<bool>{false, false, false, false, false, false}));
    page.chkNotifyOnNearProjectCompletion.checked = true;
    page.fieldChanged(page.chkNotifyOnNearProjectCompletion.name);
    // Notices on enable MAPI, sender, host and port; login and password wait for authentication.
    EXPECT_EQ(state(), (QList<bool>{true, true, true, true, false, false}));
    page.chkAuthentication.checked = true;
    page.fieldChanged(page.chkAuthentication.name);
    EXPECT_EQ(state(), (QList<bool>{true, true, true, true, true, true}));
    page.chkUseMAPI.checked = true;
    page.fieldChanged(page.chkUseMAPI.name);
    // MAPI disables host, port, login and password, and keeps the sender.
    EXPECT_EQ(state(), (QList<bool>{true, true, false, false, false, false}));
}

TEST_F(OptionsPagesTest, LeavingFieldsNormalizesWhatWasTyped) {
    // 12-hour display, so normalised times read "hh:mm:ss AM/PM".
    m_config.b24Hour = false;
    const auto options = open();
    WorkingDayOptionsPage& day = options->WorkingDay;
    day.edtDayStart.text = QStringLiteral("9");
    day.fieldLeft(QStringLiteral("edtDayStart"));
    EXPECT_EQ(day.edtDayStart.text, QStringLiteral("09:00:00 AM"));
    day.edtLunchStart.text = QStringLiteral("12");
    day.fieldLeft(QStringLiteral("edtLunchStart"));
    EXPECT_EQ(day.edtLunchStart.text, QStringLiteral("12:00:00 PM"));
    day.edtLunchEnd.text = QStringLiteral("1");
    day.fieldLeft(QStringLiteral("edtLunchEnd"));
    // The bare hours become full times: 9 gives 09:00:00 AM, 12 gives 12:00:00 PM and 1 gives
    // 01:00:00 PM.
    EXPECT_EQ(day.edtLunchEnd.text, QStringLiteral("01:00:00 PM"));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    day.edtDayEnd.text = QStringLiteral("930");
    day.fieldLeft(QStringLiteral("edtDayEnd"));
    // "930" is read as hour 93, so it is refused with a message and the field is emptied.
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("93:00:00 PM is not a valid time."));
    EXPECT_TRUE(day.edtDayEnd.text.isEmpty());

    // A number is rewritten in its normal form; a text that is no number stays as typed for the check on OK.
    options->Billing.edtMinBill.text = QStringLiteral(" 1.5");
    options->Billing.fieldLeft(QStringLiteral("edtMinBill"));
    // The blank is dropped and two decimals are added.
    EXPECT_EQ(options->Billing.edtMinBill.text, QStringLiteral("1.50"));
    options->Billing.edtProjUpdateInterval.text = QStringLiteral("-90s");
    options->Billing.fieldLeft(QStringLiteral("edtProjUpdateInterval"));
    EXPECT_EQ(options->Billing.edtProjUpdateInterval.text, QStringLiteral("-90s"));
    options->Reporting.edtReportInterval.text = QStringLiteral("1,014");
    options->Reporting.fieldLeft(QStringLiteral("edtReportInterval"));
    // With the English locale the group separator is dropped: "1,014" becomes "1014".
    EXPECT_EQ(options->Reporting.edtReportInterval.text, QStringLiteral("1014"));

    m_prompt.messages.clear();
    options->Email.edtDefaultFromEMailAddress.text = QStringLiteral("office@@firm.org");
    options->Email.fieldLeft(QStringLiteral("edtDefaultFromEMailAddress"));
    // The address is checked as soon as the field is left, not only on OK.
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("This is not a valid email address.")});
}

TEST(OptionsAddressRules, PlausibleAndValidAddresses) {
    struct Case {
        const char* text;
        bool plausible;
        bool valid;
    };
    const Case cases[] = {
        {"office@firm.org", true, true},
        {"Office.Desk@firm.org", true, true},
        {"office@firm", true, false},
        {"office firm@firm.org", false, false},
        {"office@@firm.org", false, false},
        {"@firm.org", false, false},
        {"office@", false, false},
        {"office@.firm", false, true},
        {"office@firm.", false, false},
        {"of..fice@firm.org", false, false},
        {"büro@firm.org", false, false},
        {"müller@firm.org", false, false},
        {"office@f.o", true, false},
        {"office(x)@firm.org", false, false},
        {"office@firm.org:25", false, false},
        {"o+x@firm.org", true, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EmailOptionsPage::isPlausibleAddress(text), c.plausible) << c.text;
        EXPECT_EQ(EmailOptionsPage::isValidAddress(text), c.valid) << c.text;
    }
}

TEST_F(OptionsPagesTest, TestEmailSendsWithThePageSettingsAndLeavesTheComponentAlone) {
    auto transport = std::make_unique<RecordingTransport>();
    // The reference is taken before the move hands ownership to the mail component.
    RecordingTransport& sent = *transport;
    m_mail.setTransport(std::move(transport));
    const auto options = open();
    EmailOptionsPage& page = options->Email;
    page.edtSMTPHost.text = QStringLiteral("smtp.firm.org");
    page.edtSMTPPort.text = QStringLiteral("2525");
    page.edtDefaultFromEMailAddress.text = QStringLiteral("office@firm.org");
    // Answers the input box that asks for the recipient.
    m_prompt.inputs.enqueue(QStringLiteral("boss@firm.org"));
    page.execute(QStringLiteral("btnTestEmail"));
    ASSERT_EQ(sent.sent.size(), 1);
    EXPECT_EQ(sent.servers[0].host, QStringLiteral("smtp.firm.org"));
    EXPECT_EQ(sent.servers[0].port, 2525);
    EXPECT_EQ(sent.sent[0].to, QStringLiteral("boss@firm.org"));
    EXPECT_EQ(sent.sent[0].from, QStringLiteral("office@firm.org"));
    EXPECT_EQ(sent.sent[0].subject, QStringLiteral("Test please ignore"));
    EXPECT_EQ(sent.sent[0].body, QStringLiteral("Testing Chronvale email setup, please ignore"));
    // The first recorded message carries the "Email test" caption.
    EXPECT_EQ(m_prompt.messages[0].caption, QStringLiteral("Email test"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Test email sent."));
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Information);
    // The test mail used the page's host, port and sender, while the config keeps its own host.
    EXPECT_EQ(m_config.MailServer.HostAddress, QStringLiteral("mail")); // reaches the settings only with OK

    sent.refuse = true;
    m_prompt.inputs.enqueue(QStringLiteral("boss@firm.org"));
    page.TestEmail();
    // A refusal shows a warning that starts with the transport's error text.
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(m_prompt.lastText().startsWith(QStringLiteral("Could not connect to the SMTP server.")));

    m_prompt.inputs.enqueue(std::nullopt); // cancelled: nothing is sent
    const qsizetype shown = m_prompt.messages.size();
    page.TestEmail();
    EXPECT_EQ(m_prompt.messages.size(), shown + 1); // the input box only
}

TEST_F(OptionsPagesTest, ViewLogOpensTheMailLogInTheLogWindowWhenThereIsOne) {
    const auto options = open();
    // With no log file no window opens; a message explains why.
    options->Email.ViewLog();
    EXPECT_TRUE(m_windows.opened.isEmpty());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("No e-mail has been sent yet: the mail log is empty."));
    const QString log = m_mail.LogFile();
    QDir().mkpath(QFileInfo(log).absolutePath());
    ASSERT_TRUE(WriteTextFile(QStringLiteral("E-Mail sent: x\n"), log));
    options->Email.ViewLog();
    // Once the log exists, the log viewer is opened with its path under the "file" argument.
    ASSERT_EQ(m_windows.opened, QStringList{QStringLiteral("openLogViewer")});
    EXPECT_EQ(m_windows.arguments[0].value(QStringLiteral("file")).toString(), log);
}

TEST_F(OptionsPagesTest, TheDefaultTimesheetGridRoundTripsThroughItsFile) {
    // A client and a project give the pick lists something to choose.
    QSqlQuery query(m_dm.database());
    ASSERT_TRUE(
        query.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES ('ACME', 'Acme Ltd', 1)")));
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO Projects (ProjectID, Description, ClientID, Active) VALUES ('P1', 'Roof', 'ACME', 1)")));
    // Saved to the shared settings, so the grid's header in row 0 shows "Customer".
    m_config.ClientTerm = QStringLiteral("Customer");
    m_config.SaveSettings(m_dm);
    {
        const auto options = open();
        TimeSheetOptionsPage& grid = options->TimeSheet;
        EXPECT_EQ(grid.cell(0, 0), QStringLiteral("Customer"));
        EXPECT_EQ(grid.cell(0, 3), QStringLiteral("Comment"));
        // Entering a cell in column 0 brings up the client list; the index is looked up by ID, in
        // the column order the config sets.
        grid.enterCell(1, 0);
        const int acme = IndexOfID(QStringLiteral("ACME"), grid.cboTSClient, m_config.IDsInFirstColumn);
        ASSERT_GT(acme, 0);
        grid.choose(acme);
        grid.enterCell(1, 1); // leaving the client list fills the cell; the project list follows the client
        EXPECT_EQ(grid.cell(1, 0), QStringLiteral("ACME"));
        grid.choose(IndexOfID(QStringLiteral("P1"), grid.cboTSProject, m_config.IDsInFirstColumn));
        // Leaving the pick list writes the chosen project into the cell.
        grid.leavePickList();
        EXPECT_EQ(grid.cell(1, 1), QStringLiteral("P1"));
        // Quotes and a semicolon test the CSV quoting.
        grid.setCell(1, 3, QStringLiteral("say \"hi\"; then go"));
        grid.setCell(3, 2, QStringLiteral("T9"));
        // A cell holding only blanks is not saved.
        grid.setCell(5, 3, QStringLiteral("   "));
        grid.setColumnWidth(2, 140);
        ASSERT_TRUE(options->OK());
    }
    QFile file(m_config.UserDataPath + QStringLiteral("DefaultTSheet.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is UTF-16 little endian with a byte-order mark. Values are quoted, inner quotes
    // doubled, fields separated by ';', empty cells unquoted and lines ended with CRLF. Row 1 and
    // row 3 become consecutive lines because the empty rows are not written.
    EXPECT_TRUE(bytes.startsWith("\xff\xfe")); // UTF-16 little endian with its mark
    EXPECT_EQ(ReadTextFile(file.fileName()),
              QStringLiteral("\"ACME\";\"P1\";;\"say \"\"hi\"\"; then go\"\r\n;;\"T9\";\r\n"));
    IniFile ini(m_config.DefaultIniFile);
    ini.load();
    // Column widths go to DefaultIniFile under the section sgDefaultTimeSheet, with keys ColWidth
    // plus the column index.
    EXPECT_EQ(ini.readString(QStringLiteral("sgDefaultTimeSheet"), QStringLiteral("ColWidth2")), QStringLiteral("140"));

    const auto options = open();
    EXPECT_EQ(options->TimeSheet.cell(1, 3), QStringLiteral("say \"hi\"; then go"));
    // After reloading, "T9" sits in row 2, since the empty row before it was never saved.
    EXPECT_EQ(options->TimeSheet.cell(2, 2), QStringLiteral("T9"));
    EXPECT_EQ(options->TimeSheet.columnWidth(2), 140);
}

TEST_F(OptionsPagesTest, TermsDefaultsButton) {
    const auto options = open();
    options->Terms.edtClientTerm.text = QStringLiteral("Customer");
    options->Terms.edtProjRank.text = QStringLiteral("3");
    // The button resets the terms to their default words and the ranks to 1, 2, 3.
    options->Terms.execute(QStringLiteral("btnDefaults"));
    EXPECT_EQ(options->Terms.edtClientTerm.text, QStringLiteral("Client"));
    EXPECT_EQ((QStringList{options->Terms.edtClientRank.text, options->Terms.edtProjRank.text,
                           options->Terms.edtTaskRank.text}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}
