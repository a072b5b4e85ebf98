/*
 * Drives the hours window against a real database to check how typed hours become time records.
 * Each test opens a window through open(), which replaces any earlier one, sets its fields and
 * calls Save, HoursExit, ClientChosen or Execute, then reads TimeHist back through rows() in save
 * order. SetUp fixes the separators and seeds one client, two projects and two tasks. TearDown
 * drops the window before restoring the locale and the base fixture. Quick-add dialogs and prompts
 * are played by the fixture's scripted windows and prompt objects.
 */
#include "app/WorkstationLocale.h"
#include "clock/TfrmHours.h"
#include "records/TfrmAddField.h"
#include "security/TSecure.h"

#include "ClockChangeDays.h"
#include "DataStoreFixture.h"

#include <QSqlQuery>

namespace {

// One TimeHist row as rows() reads it; every field is filled from the query, so the -1 default
// never reaches a test.
struct BookedRow {
    QString login, client, project, task;
    QDateTime start, end;
    QString comments;
    int billingType = -1;
};

// The hours window on a real database: two projects (one of client ACME), a task of each and a fixed locale.
class HoursEntryTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // When the base fixture skipped the test or failed fatally there is no usable database, so
        // the seeding below must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copy the saved locale and change only the separators, so "7:30" parses as hours and
        // minutes and the window shows decimals with a point, as in 7.50.
        WorkstationLocale locale = m_savedLocale;
        locale.timeSeparator = QLatin1Char(':');
        locale.decimalSeparator = QLatin1Char('.');
        WorkstationLocale::setCurrent(locale);
        // Seed ACME with APP as its project and WEB with no client; the client tests rely on that
        // split and on DESIGN belonging to WEB and BUILD to APP.
        m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Ltd')"));
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"));
        addProject(QStringLiteral("APP"), QStringLiteral("Mobile app"), QStringLiteral("ACME"));
        m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', "
                                  "'WEB')"));
        m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('BUILD', 'Build', "
                                  "'APP')"));
    }
    void TearDown() override {
        // The window is built on the base fixture's config and data module, so it is destroyed
        // before they are, and before the locale it formatted with is restored.
        m_hours.reset();
        WorkstationLocale::setCurrent(m_savedLocale);
        DataStoreTest::TearDown();
    }

    // Start is given positionally as client, project, task and the initial comment list. Each call
    // replaces m_hours, so a reference returned by an earlier call is invalid once open is called
    // again.
    TfrmHours& open(const TfrmHours::Start& start = {QString(), QStringLiteral("WEB"), QString(), {}}) {
        m_hours = std::make_unique<TfrmHours>(*m_config, *m_dm, m_prompt, m_windows, m_clock, start);
        return *m_hours;
    }
    // A negative result means the ID is not in the list; the tests use that to check an account
    // was filtered out.
    int indexOf(const PickList& list, const char* id) const {
        return IndexOfID(QLatin1String(id), list, m_config->IDsInFirstColumn);
    }
    // Ordered by ID, so the last element is the most recent save even when two rows share a start
    // time.
    QList<BookedRow> rows() {
        QList<BookedRow> result;
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                                    "Comments, BillingType FROM TimeHist ORDER BY ID"));
        while (query.next())
            result << BookedRow{query.value(0).toString(),       query.value(1).toString(),
                                query.value(2).toString(),       query.value(3).toString(),
                                TDM::toDateTime(query.value(4)), TDM::toDateTime(query.value(5)),
                                query.value(6).toString(),       query.value(7).toInt()};
        return result;
    }
    // The quick-add dialog as a user fills it: the ID, a description and, for a task, its project.
    void answerQuickAdd(const QString& id, const QString& project = QString()) {
        // The lambda captures its arguments by value and replaces any earlier handler; it runs
        // when the window opens its quick-add dialog, and Ok confirms it.
        m_windows.onAddField = [id, project](TfrmAddField& dialog) {
            dialog.edtID.text = id;
            dialog.edtDescription.text = id.toLower();
            // With a project given, its entry is picked in the lookup list so the new task is
            // filed under it.
            if (!project.isEmpty())
                dialog.cboLookup.setItemIndex(IndexOfID(project, dialog.cboLookup, dialog.IDsInFirstColumn));
            dialog.Ok();
        };
    }

    // Captured when the fixture object is built, before SetUp changes the current locale, so
    // TearDown can put it back.
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TfrmHours> m_hours;
};

} // namespace

TEST_P(HoursEntryTest, BooksTheTypedHoursFromMidnightOfTheChosenDate) {
    const struct {
        const char* typed;
        bool leaveField; // false: saved by keyboard without leaving the field
        const char* shown;
        QDateTime end;
    } cases[] = {
        {"7:30", true, "7.50", at(5, 7, 30)},
        {"7:20", true, "7.33", at(5, 7, 20)}, // the minutes as typed, not the rounded 7.33 hours
        {"7:20", false, "7:20", at(5, 7, 20)},
        {"1.25", false, "1.25", at(5, 1, 15)},
        {"24", true, "24.00", at(6, 0, 0)}, // the whole day ends at midnight of the next one
    };
    // The date stays 5 March for every case, so each record starts at midnight of day 5; 1.25
    // hours is 75 minutes and ends at 01:15, and 24 ends at midnight of day 6.
    TfrmHours& hours = open({QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("DESIGN"), {}});
    hours.DateEdit1 = QDate(2026, 3, 5);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        hours.edtHours.text = QLatin1String(entry.typed);
        // HoursExit turns hours-and-minutes into decimal hours, as 7:30 into 7.50; saving without
        // it keeps the typed 7:20 and still books 20 minutes.
        if (entry.leaveField)
            hours.HoursExit();
        EXPECT_EQ(hours.edtHours.text, QLatin1String(entry.shown));
        ASSERT_TRUE(hours.Save()) << m_prompt.lastText().toStdString();
        // Each Save adds a row and then clears the hours field, which the next iteration fills
        // again.
        const BookedRow row = rows().last();
        EXPECT_EQ(row.start, at(5, 0, 0));
        EXPECT_EQ(row.end, entry.end);
        EXPECT_EQ(hours.lblStatus.text, QLatin1String(entry.shown) + QStringLiteral(" hours saved."));
        EXPECT_TRUE(hours.edtHours.text.isEmpty());
    }
    // The first row shows what every save writes besides the times: the session's login, the
    // chosen accounts and billing type 0.
    const BookedRow row = rows().first();
    EXPECT_EQ(row.login, QStringLiteral("alice"));
    EXPECT_EQ(row.client, QStringLiteral("ACME"));
    EXPECT_EQ(row.project, QStringLiteral("WEB"));
    EXPECT_EQ(row.task, QStringLiteral("DESIGN"));
    EXPECT_EQ(row.billingType, 0);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_P(HoursEntryTest, ClockChangeDaysGetTheHoursTyped) {
    TfrmHours& hours = open();
    // Each date on which the clocks change gets its own record, starting at the wall-clock start
    // of that day.
    for (const QDate& day : ClockChangeDays()) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        hours.DateEdit1 = day;
        hours.edtHours.text = QStringLiteral("2.5");
        ASSERT_TRUE(hours.Save()) << m_prompt.lastText().toStdString();
        // The expected end is the wall-clock reading 02:30, the typed 2.5 hours laid on the clock
        // face from the day's start.
        const BookedRow row = rows().last();
        EXPECT_EQ(row.start, WallDayStart(day));
        EXPECT_EQ(row.end, WallDateTime(day, QTime(2, 30))) << "an end inside the changed hour is kept";
    }
    // No save leaves a record open: every row written here has an end time.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE EndTime IS NULL")).toInt(), 0);
}

TEST_P(HoursEntryTest, RefusalsWarnAndWriteNothing) {
    // With the project term set to Job, the missing-project message uses that word.
    m_config->ProjectTerm = QStringLiteral("Job");
    const struct {
        const char* typed;
        const char* project;
        const char* comment;
        const char* message;
        bool TConfig::*force;
    } cases[] = {
        {"-1", "WEB", "", "You cannot enter negative hours.", nullptr},
        {"0", "WEB", "", "You cannot enter zero hours.", nullptr},
        {"24.01", "WEB", "", "You cannot enter more than 24 hours.", nullptr},
        {"abc", "WEB", "",
         "Hours: \"abc\" is not a number. Type digits with \".\" before the decimals and optionally \",\" between "
         "thousands, as in 1,234.50.",
         nullptr},
        {"2", "", "", "You are missing a Job.", &TConfig::ForceProject},
        {"2", "WEB", "", "You are missing a Task.", &TConfig::ForceTask},
        {"2", "WEB", "", "You are missing a Client.", &TConfig::ForceClient},
        {"2", "WEB", " ", "You are missing a comment.", &TConfig::ForceComments},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        // All four requirements are cleared first so each case fails only on the one it forces;
        // force points at the TConfig flag to switch on, or is null for the hours checks.
        m_config->ForceProject = m_config->ForceTask = m_config->ForceClient = m_config->ForceComments = false;
        if (entry.force)
            (*m_config).*entry.force = true;
        TfrmHours& hours = open({QString(), QLatin1String(entry.project), QString(), {}});
        hours.edtHours.text = QLatin1String(entry.typed);
        // A comment of a single space counts as missing when ForceComments is on.
        hours.cboComments.text = QLatin1String(entry.comment);
        EXPECT_FALSE(hours.Save());
        EXPECT_EQ(m_prompt.lastText(), QLatin1String(entry.message));
        EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Warning);
        // A refused save leaves the typed text in place and writes no status line.
        EXPECT_EQ(hours.edtHours.text, QLatin1String(entry.typed));
        EXPECT_TRUE(hours.lblStatus.text.isEmpty());
    }
    EXPECT_TRUE(rows().isEmpty());

    // A malformed hours-and-minutes text is reported when leaving the field and stays as typed.
    TfrmHours& hours = open();
    hours.edtHours.text = QStringLiteral("7:30:00");
    // Earlier warnings are cleared so the count below holds only what HoursExit reports.
    m_prompt.messages.clear();
    hours.HoursExit();
    EXPECT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(hours.edtHours.text, QStringLiteral("7:30:00"));
    // The malformed text left in the field makes Save refuse as well.
    EXPECT_FALSE(hours.Save());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(HoursEntryTest, EverySaveIsANewRecordAndPutsItsCommentOnTop) {
    // The window starts with Review in its comment list; the first save has no comment, so the
    // list and CommentsSaved are left unchanged.
    TfrmHours& hours = open({QString(), QStringLiteral("WEB"), QString(), {QStringLiteral("Review")}});
    hours.edtHours.text = QStringLiteral("1");
    ASSERT_TRUE(hours.Save());
    EXPECT_FALSE(hours.CommentsSaved);
    EXPECT_EQ(hours.cboCommentsList, QStringList{QStringLiteral("Review")});
    // Saving Layout twice puts it on top twice: the list keeps duplicates rather than moving the
    // entry.
    for (int i = 0; i < 2; ++i) {
        hours.edtHours.text = QStringLiteral("2");
        hours.cboComments.text = QStringLiteral("Layout");
        ASSERT_TRUE(hours.Save());
    }
    EXPECT_TRUE(hours.CommentsSaved);
    EXPECT_EQ(hours.cboCommentsList,
              (QStringList{QStringLiteral("Layout"), QStringLiteral("Layout"), QStringLiteral("Review")}));
    const QList<BookedRow> booked = rows();
    ASSERT_EQ(booked.size(), 3);
    EXPECT_EQ(booked[1].comments, QStringLiteral("Layout"));
    EXPECT_EQ(booked[2].comments, QStringLiteral("Layout"));
    // The same date means the same midnight start, yet each save inserted its own row instead of
    // updating the last one.
    EXPECT_EQ(booked[2].start, booked[1].start);
}

TEST_P(HoursEntryTest, OpensOnTheMainWindowsAccountsAndRefillsOnAClient) {
    TfrmHours& hours = open({QString(), QStringLiteral("WEB"), QStringLiteral("DESIGN"), {}});
    // With no date in the start, the window opens on the fake clock's today.
    EXPECT_EQ(hours.DateEdit1, m_clock.today());
    EXPECT_EQ(hours.SelectedProjectID(), QStringLiteral("WEB"));
    EXPECT_EQ(hours.SelectedTaskID(), QStringLiteral("DESIGN"));
    // A project ID not in the list leaves no project selected rather than failing.
    EXPECT_TRUE(open({QString(), QStringLiteral("GONE"), QString(), {}}).SelectedProjectID().isEmpty());

    // ACME's own project and the projects of no client stay; the task list follows the selected project.
    TfrmHours& chosen = open({QString(), QStringLiteral("APP"), QStringLiteral("BUILD"), {}});
    // ACME owns APP, so APP and its task BUILD stay selected, and DESIGN, WEB's task, is absent
    // from the task list that follows APP.
    chosen.ClientChosen(indexOf(chosen.cboClient, "ACME"));
    EXPECT_EQ(chosen.SelectedProjectID(), QStringLiteral("APP"));
    EXPECT_EQ(chosen.SelectedTaskID(), QStringLiteral("BUILD"));
    EXPECT_LT(indexOf(chosen.cboTask, "DESIGN"), 0);
    // BETA is inserted before the next window opens, so it is in the database when that window
    // fills its lists; it owns no project, so APP is filtered out and the selection cleared.
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('BETA', 'Beta')"));
    TfrmHours& other = open({QString(), QStringLiteral("APP"), QStringLiteral("BUILD"), {}});
    other.ClientChosen(indexOf(other.cboClient, "BETA"));
    EXPECT_LT(indexOf(other.cboProject, "APP"), 0);
    EXPECT_TRUE(other.SelectedProjectID().isEmpty());
}

TEST_P(HoursEntryTest, QuickAddSelectsTheNewAccountAndTellsTheMainWindow) {
    TfrmHours& hours = open({QString(), QStringLiteral("WEB"), QString(), {}});
    // A handler that never calls Ok plays a cancelled dialog, so nothing is added and
    // UpdatedAccounts stays false.
    m_windows.onAddField = [](TfrmAddField&) {}; // cancelled
    hours.Execute(QStringLiteral("btnNewProject"));
    EXPECT_FALSE(hours.UpdatedAccounts);

    // A confirmed add sets UpdatedAccounts and selects the new project.
    answerQuickAdd(QStringLiteral("SHOP"));
    hours.Execute(QStringLiteral("btnNewProject"));
    EXPECT_TRUE(hours.UpdatedAccounts);
    EXPECT_EQ(hours.SelectedProjectID(), QStringLiteral("SHOP"));

    // A task added to another project brings that project along.
    answerQuickAdd(QStringLiteral("TEST"), QStringLiteral("APP"));
    // The selection is SHOP here; adding a task under APP switches the project to APP so the new
    // task can be selected.
    hours.Execute(QStringLiteral("btnNewTask"));
    EXPECT_EQ(hours.SelectedProjectID(), QStringLiteral("APP"));
    EXPECT_EQ(hours.SelectedTaskID(), QStringLiteral("TEST"));
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
}

TEST_P(HoursEntryTest, PlainUsersMayNotAddAccountsNorSeeReportsWhenBarred) {
    // With security on, level U is a plain user, and UsersViewReports off bars reports as well as
    // the quick-adds.
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("U");
    m_config->UsersViewReports = false;
    TfrmHours& hours = open();
    const QList<std::pair<QString, QString>> buttons{
        {QStringLiteral("btnNewClient"), QStringLiteral("You lack permission to add clients.")},
        {QStringLiteral("btnNewProject"), QStringLiteral("You lack permission to add projects.")},
        {QStringLiteral("btnNewTask"), QStringLiteral("You lack permission to add task.")}};
    // Each quick-add button answers with its own permission message and adds nothing.
    for (const auto& [button, message] : buttons) {
        hours.Execute(button);
        EXPECT_EQ(m_prompt.lastText(), message);
    }
    EXPECT_FALSE(hours.UpdatedAccounts);
    EXPECT_FALSE(hours.command(QStringLiteral("Reports1")).enabled);
    // Executing the disabled command does nothing, so no window is recorded.
    hours.Execute(QStringLiteral("Reports1"));
    EXPECT_TRUE(m_windows.opened.isEmpty());

    // At level A the same barred setting leaves reports enabled and the command opens them.
    m_session.SecurityLevel = QStringLiteral("A");
    TfrmHours& admin = open();
    EXPECT_TRUE(admin.command(QStringLiteral("Reports1")).enabled);
    admin.Execute(QStringLiteral("Reports1"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openReports")});
}

// Instantiates the parameterized tests above; a TEST_P without an instantiation never runs.
CHV_INSTANTIATE_ENGINES(HoursEntryTest);
