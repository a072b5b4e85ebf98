/*
 * Runs TfrmTimeSheet against a real database, once per engine, for one user's week. The fixture
 * seeds clients, projects and tasks, fixes the clock on Wednesday 4 March 2026, makes Monday the
 * first day and forces a '.' decimal separator. Each test inserts TimeHist rows with record, opens
 * the sheet, reads cells with row, edits them with setCell, then saves and compares TimeHist as
 * read back by records. A question is answered from buttons queued with answer, so they must be
 * queued before the call that asks. Columns are 0 client, 1 project, 2 task, 3 to 9 the seven days
 * and 10 the comment.
 */
#include "app/IniFile.h"
#include "app/WorkstationLocale.h"
#include "clock/TfrmTimeSheet.h"
#include "options/TimeSheetOptionsPage.h"

#include "ClockChangeDays.h"
#include "DataStoreFixture.h"

#include <QDir>
#include <QSqlQuery>

namespace {

// One of alice's time records as the timesheet tests read it back.
struct SheetRecord {
    QString client, project, task;
    QDateTime start, end;
    QString comments;
    // The defaulted comparison lets EXPECT_EQ compare whole lists of records field by field.
    bool operator==(const SheetRecord&) const = default;
};

// Lets gtest print a failing record as one readable line: the accounts, both times in ISO form
// with milliseconds, and the comment, separated by bars.
void PrintTo(const SheetRecord& r, std::ostream* os) {
    const QString text =
        QStringList{
            r.client,  r.project, r.task, r.start.toString(Qt::ISODateWithMs), r.end.toString(Qt::ISODateWithMs),
            r.comments}
            .join(QStringLiteral(" | "));
    *os << text.toStdString();
}

// The week of Monday 2 March 2026 on a real database, opened on Wednesday the 4th: two clients, a project of each
// and one of no client, a task of each client project.
class TimesheetTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to seed, so setup stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A copy of the saved locale with only the separator changed, so "2.5" and "1.33" parse
        // and print as the expectations spell them; TearDown puts the saved locale back.
        WorkstationLocale locale = m_savedLocale;
        locale.decimalSeparator = QLatin1Char('.');
        WorkstationLocale::setCurrent(locale);
        // The default-rows test writes DefaultTSheet.csv into this folder, so it must exist.
        QDir().mkpath(m_config->UserDataPath);
        m_clock.set(at(4, 10, 0));
        // Monday as the first day, so the sheet opened on the 4th shows 2 to 8 March.
        m_config->wrdDOW = 1;
        for (const auto& [id, name] : {std::pair{"ACME", "Acme Ltd"}, std::pair{"GLOBEX", "Globex"}})
            m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES (?, ?)"),
                       {QString::fromLatin1(id), QString::fromLatin1(name)});
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"), QStringLiteral("ACME"));
        addProject(QStringLiteral("APP"), QStringLiteral("Mobile app"), QStringLiteral("GLOBEX"));
        addProject(QStringLiteral("GEN"), QStringLiteral("General"));
        for (const auto& [id, name, project] :
             {std::tuple{"DESIGN", "Design", "WEB"}, std::tuple{"CODE", "Coding", "APP"}})
            m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(project)});
    }
    void TearDown() override {
        // The sheet goes first so it no longer holds the config and database when the base fixture
        // tears them down.
        m_sheet.reset();
        WorkstationLocale::setCurrent(m_savedLocale);
        DataStoreTest::TearDown();
    }

    TfrmTimeSheet& open() {
        // Replaces any earlier sheet, so a reference from a previous open must not be used after
        // this.
        m_sheet = std::make_unique<TfrmTimeSheet>(*m_config, *m_dm, m_prompt, m_windows, m_clock);
        // FormShow loads the week, so the returned sheet already shows the rows.
        m_sheet->FormShow();
        return *m_sheet;
    }
    // No account is stored as an empty text, which every engine sorts first.
    void record(const QString& login, const QString& client, const QString& project, const QString& task,
                const QDateTime& start, const QDateTime& end, const QString& comment = QString()) {
        // Only client and task are mapped from null to an empty text; the project is passed as
        // given.
        const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
        // An invalid end is stored as TDM's null date-time, which makes the record a running
        // charge.
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                  "Comments) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {login, text(client), project, text(task), start,
                    end.isValid() ? QVariant(end) : TDM::NullDateTime(), comment});
    }
    // Alice's records in time order.
    QList<SheetRecord> records() {
        QList<SheetRecord> result;
        // COALESCE turns null accounts into empty texts, which compare equal to QString() in the
        // expectations; ordering by start and then project keeps the list stable between reads.
        QSqlQuery query = m_dm->exec(
            QStringLiteral("SELECT COALESCE(ClientID, ''), COALESCE(ProjectID, ''), COALESCE(TaskID, ''), StartTime, "
                           "EndTime, Comments FROM TimeHist WHERE LoginID = 'alice' ORDER BY StartTime, ProjectID"));
        while (query.next())
            result << SheetRecord{query.value(0).toString(),       query.value(1).toString(),
                                  query.value(2).toString(),       TDM::toDateTime(query.value(3)),
                                  TDM::toDateTime(query.value(4)), query.value(5).toString()};
        return result;
    }
    QStringList row(int index) const {
        QStringList cells;
        // Reads every column of one grid row, so whole rows can be compared with cells.
        for (int column = 0; column < TfrmTimeSheet::ColumnCount; ++column)
            cells << m_sheet->cell(index, column);
        return cells;
    }
    static QStringList cells(std::initializer_list<const char*> texts) {
        QStringList result;
        for (const char* text : texts)
            result << QString::fromUtf8(text);
        return result;
    }
    void answer(std::initializer_list<PromptButton> buttons) {
        // The buttons answer the coming questions in queue order.
        for (PromptButton button : buttons)
            m_prompt.answers.enqueue(button);
    }

    // Captured when the fixture is built, before SetUp changes the current locale.
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TfrmTimeSheet> m_sheet;
};

} // namespace

struct OpeningCase {
    int wrdDOW;
    bool previousWeek;
    QDate firstDay;
    const char* firstHeader;
    const char* lastHeader;
};

TEST_P(TimesheetTest, OpensOnTheWeekOfTheFirstDayWithDayHeaders) {
    // wrdDOW 0 makes Sunday the first day and 1 Monday; with the clock on Wednesday 4 March, 3
    // starts the week that same day and 4 goes back to Thursday 26 February.
    const OpeningCase cases[] = {
        {1, false, QDate(2026, 3, 2), "Mo", "Su"},  // Wednesday: back to Monday
        {1, true, QDate(2026, 2, 23), "Mo", "Su"},  // the week before
        {0, false, QDate(2026, 3, 1), "Su", "Sa"},  // weeks starting on Sunday
        {3, false, QDate(2026, 3, 4), "We", "Tu"},  // the day itself is the first day
        {4, false, QDate(2026, 2, 26), "Th", "We"}, // the first day lies in the previous month
    };
    for (const OpeningCase& c : cases) {
        // Each case opens a new sheet, so the settings take effect on FormShow.
        m_config->wrdDOW = static_cast<quint16>(c.wrdDOW);
        m_config->DefaultPrevWeek = c.previousWeek;
        TfrmTimeSheet& sheet = open();
        SCOPED_TRACE(c.wrdDOW);
        EXPECT_EQ(sheet.dte, c.firstDay);
        EXPECT_EQ(sheet.DateEdit1, c.firstDay);
        EXPECT_EQ(sheet.header(3), QString::fromLatin1(c.firstHeader));
        EXPECT_EQ(sheet.header(9), QString::fromLatin1(c.lastHeader));
    }
    // These checks read the sheet of the last case; the day headers sit between the account
    // columns and the comment column.
    EXPECT_EQ(m_sheet->header(0), QStringLiteral("Client"));
    EXPECT_EQ(m_sheet->header(10), QStringLiteral("Comment"));
    EXPECT_EQ(m_sheet->rowCount(), TfrmTimeSheet::MinimumRows);
    EXPECT_FALSE(m_sheet->Modified);
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
}

TEST_P(TimesheetTest, MergesTheRecordsOfOneAccountAndCommentIntoOneRow) {
    const QString acme = QStringLiteral("ACME"), web = QStringLiteral("WEB"), design = QStringLiteral("DESIGN");
    record(QStringLiteral("alice"), acme, web, design, at(2, 8, 0), at(2, 12, 0), QStringLiteral("Layout"));
    record(QStringLiteral("alice"), acme, web, design, at(2, 13, 0), at(2, 17, 0), QStringLiteral("Layout"));
    record(QStringLiteral("alice"), acme, web, design, at(3, 9, 0), at(3, 10, 20), QStringLiteral("Layout"));
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(8, 9, 0), at(8, 11, 30));
    record(QStringLiteral("bob"), acme, web, design, at(2, 8, 0), at(2, 9, 0), QStringLiteral("Layout"));
    record(QStringLiteral("alice"), acme, web, design, at(9, 8, 0), at(9, 9, 0)); // next week
    record(QStringLiteral("alice"), acme, web, design, at(1, 8, 0), at(1, 9, 0)); // the Sunday before

    TfrmTimeSheet& sheet = open();
    // The General row comes first because its empty client sorts first; its Sunday the 8th holds
    // 9:00 to 11:30 as 2.5, while bob's, next week's and the previous Sunday's records are left
    // out.
    EXPECT_EQ(row(0), cells({"", "General", "", "", "", "", "", "", "", "2.5", ""}));
    // Monday sums 8:00 to 12:00 and 13:00 to 17:00 into 8; Tuesday's 80 minutes show as 1.33.
    EXPECT_EQ(row(1), cells({"Acme Ltd", "Website", "Design", "8", "1.33", "", "", "", "", "", "Layout"}));
    EXPECT_EQ(row(2), cells({"", "", "", "", "", "", "", "", "", "", ""}));
    // The grid still has 10 rows though only two are filled.
    EXPECT_EQ(sheet.rowCount(), 10);

    // Saved unchanged: every record stays as punched.
    const QList<SheetRecord> before = records();
    // Saving a sheet nobody edited must leave every punched record exactly as it was.
    ASSERT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(records(), before);
}

TEST_P(TimesheetTest, OneAccountWithTwoCommentsGivesTwoRowsThatSaveUnchanged) {
    const QString acme = QStringLiteral("ACME"), web = QStringLiteral("WEB");
    record(QStringLiteral("alice"), acme, web, QString(), at(2, 8, 0), at(2, 10, 0), QStringLiteral("Layout"));
    record(QStringLiteral("alice"), acme, web, QString(), at(3, 8, 0), at(3, 11, 0), QStringLiteral("Review"));
    record(QStringLiteral("alice"), acme, web, QString(), at(4, 8, 0), at(4, 9, 0), QStringLiteral("Layout"));
    const QList<SheetRecord> before = records();

    TfrmTimeSheet& sheet = open();
    // The same account with two comments gives two rows: Layout holds Monday's 2 and Wednesday's 1
    // hours, Review Tuesday's 3.
    EXPECT_EQ(row(0), cells({"Acme Ltd", "Website", "", "2", "", "1", "", "", "", "", "Layout"}));
    EXPECT_EQ(row(1), cells({"Acme Ltd", "Website", "", "", "3", "", "", "", "", "", "Review"}));
    EXPECT_TRUE(sheet.Save()) << "a week the window built always saves";
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(records(), before);

    // Two rows alike could not be told apart again.
    sheet.setCell(1, 10, QStringLiteral("Layout"));
    // Save refuses with a message and writes nothing.
    EXPECT_FALSE(sheet.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You cannot have more than one timesheet entry with the same Client "
                                                  "Project and Task and the same comment."));
    EXPECT_EQ(records(), before);
}

// Saving touches only the cells the user changed: punched records of other cells keep their times, comments and
// invoice marks; a changed cell asks before its punched records become one; an invoiced cell cannot change.
TEST_P(TimesheetTest, OnlyChangedCellsAreWrittenAndInvoicedOnesAreRefused) {
    const QString alice = QStringLiteral("alice"), acme = QStringLiteral("ACME"), web = QStringLiteral("WEB");
    for (const auto& [from, to] : {std::pair{at(2, 8, 0), at(2, 9, 0)}, std::pair{at(2, 10, 0), at(2, 10, 45)},
                                   std::pair{at(2, 13, 0), at(2, 13, 15)}})
        record(alice, acme, web, QString(), from, to, QStringLiteral("Layout"));
    record(alice, acme, web, QString(), at(3, 9, 0), at(3, 11, 0), QStringLiteral("Layout"));
    // Tuesday's record is marked as invoiced.
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Invoice = '000042' WHERE StartTime = ?"), {at(3, 9, 0)});
    const QList<SheetRecord> before = records();

    TfrmTimeSheet& sheet = open();
    ASSERT_EQ(row(0), cells({"Acme Ltd", "Website", "", "2", "2", "", "", "", "", "", "Layout"}));
    sheet.setCell(0, 5, QStringLiteral("1.5")); // Wednesday, a new cell
    ASSERT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << "no punched record is replaced";
    QList<SheetRecord> expected = before;
    // The new Wednesday cell becomes one record from midnight, 00:00 to 01:30, and takes the row's
    // comment.
    expected << SheetRecord{acme, web, QString(), at(4, 0, 0), at(4, 1, 30), QStringLiteral("Layout")};
    EXPECT_EQ(records(), expected);

    // Monday's three punches become one record only after a Yes that names how many go.
    sheet.setCell(0, 3, QStringLiteral("3"));
    // No refuses the save and leaves the records as they were.
    answer({PromptButton::No});
    EXPECT_FALSE(sheet.Save());
    EXPECT_TRUE(m_prompt.lastText().contains(QLatin1String("replace 3 recorded charges")))
        << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_prompt.messages.last().buttons, ButtonSet::YesNoDefaultNo);
    EXPECT_EQ(records(), expected);
    answer({PromptButton::Yes});
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(records().first(),
              (SheetRecord{acme, web, QString(), at(2, 0, 0), at(2, 3, 0), QStringLiteral("Layout")}));
    EXPECT_EQ(records().size(), 3);

    // Tuesday's hours are on an invoice.
    sheet.setCell(0, 4, QStringLiteral("1"));
    EXPECT_FALSE(sheet.Save());
    EXPECT_TRUE(m_prompt.lastText().contains(QLatin1String("invoice 000042"))) << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = '000042'")).toInt(), 1);
}

TEST_P(TimesheetTest, AnEmptyWeekStartsFromTheDefaultRows) {
    // The rows as the options dialog writes them: account IDs and comments.
    TimeSheetOptionsPage page(*m_config, *m_dm, m_prompt);
    page.load();
    const QStringList defaults[] = {
        {QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("DESIGN"),
         QStringLiteral("Meetings; \"weekly\"")},
        {QString(), QStringLiteral("GEN"), QString(), QString()},
        {QStringLiteral("GLOBEX"), QStringLiteral("APP"), QStringLiteral("CODE"), QStringLiteral("Ünïcode")},
    };
    // Page rows start at 1 here; the comment with a semicolon and quotes and the non-ASCII one
    // must come back unchanged through the CSV file.
    for (int r = 0; r < 3; ++r)
        for (int column = 0; column < 4; ++column)
            page.setCell(r + 1, column, defaults[r][column]);
    page.store();
    ASSERT_TRUE(QFile::exists(m_config->UserDataPath + QStringLiteral("DefaultTSheet.csv")));
    // This record lies in the following week, so the opened week is empty and the default rows
    // fill it.
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(9, 8, 0), at(9, 9, 0));

    TfrmTimeSheet& sheet = open();
    EXPECT_EQ(row(0), cells({"Acme Ltd", "Website", "Design", "", "", "", "", "", "", "", "Meetings; \"weekly\""}));
    EXPECT_EQ(row(1), cells({"", "General", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(2), cells({"Globex", "Mobile app", "Coding", "", "", "", "", "", "", "", "Ünïcode"}));
    for (int r = 3; r < 10; ++r)
        EXPECT_EQ(row(r).join(QString()), QString()) << r;
    EXPECT_EQ(sheet.rowCount(), 10);
    // Rows filled from the defaults do not count as a change.
    EXPECT_FALSE(sheet.Modified);

    // With IDs in the first column the same row shows account IDs instead of names.
    m_config->IDsInFirstColumn = true;
    open();
    EXPECT_EQ(row(2), cells({"GLOBEX", "APP", "CODE", "", "", "", "", "", "", "", "Ünïcode"}));
}

TEST_P(TimesheetTest, TypedHoursBecomeRecordsFromMidnight) {
    record(QStringLiteral("alice"), QStringLiteral("ACME"), QStringLiteral("WEB"), QString(), at(5, 9, 0),
           at(5, 17, 0));
    // Bob's record on the same week must survive alice's save.
    record(QStringLiteral("bob"), QString(), QStringLiteral("GEN"), QString(), at(4, 9, 0), at(4, 10, 0));
    TfrmTimeSheet& sheet = open();
    sheet.setCell(0, 5, QStringLiteral("7.5")); // Wednesday
    // Emptying a cell that holds a punched record removes that record when the sheet is saved.
    sheet.setCell(0, 6, QString());             // Thursday's 8 hours go
    sheet.setCell(0, 10, QStringLiteral("Design\nreview"));
    // A line break in a comment becomes a space.
    EXPECT_EQ(sheet.cell(0, 10), QStringLiteral("Design review"));
    // A project name that matches nothing is saved with an empty account.
    sheet.setCell(1, 1, QStringLiteral("Nobody's project")); // matches no project
    sheet.setCell(1, 9, QStringLiteral("0.25"));
    EXPECT_TRUE(sheet.Modified);

    ASSERT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
    EXPECT_FALSE(sheet.Modified);
    // Only Thursday's emptied cell replaced a punched record, so there is a single question that
    // counts 1.
    EXPECT_EQ(m_prompt.texts(),
              QStringList{QStringLiteral("The changed cells replace 1 recorded charges, with their in "
                                         "and out times and comments, by one charge per cell. Save?")});
    EXPECT_EQ(records(), (QList<SheetRecord>{
                             {QStringLiteral("ACME"), QStringLiteral("WEB"), QString(), at(4, 0, 0), at(4, 7, 30),
                              QStringLiteral("Design review")},
                             {QString(), QString(), QString(), at(8, 0, 0), at(8, 0, 15), QString()},
                         }));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE LoginID = 'bob'")).toInt(), 1);
}

TEST_P(TimesheetTest, ThirtyHoursAreCutToTwentyFourAndSavedAfterTheQuestions) {
    TfrmTimeSheet& sheet = open();
    sheet.setCell(0, 1, QStringLiteral("General"));
    sheet.setCell(0, 3, QStringLiteral("30"));
    // SaveClick cuts the cell to 24 with a message and saves nothing.
    sheet.SaveClick();
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("You cannot have more than 24 hours charged to one day.")});
    EXPECT_EQ(sheet.cell(0, 3), QStringLiteral("24"));
    EXPECT_TRUE(records().isEmpty());

    // Closing: the user wants the changes saved but not the 24 hours: the window stays open with them.
    answer({PromptButton::Yes, PromptButton::No});
    EXPECT_FALSE(sheet.CloseQuery());
    EXPECT_TRUE(records().isEmpty());
    answer({PromptButton::Yes, PromptButton::Yes});
    EXPECT_TRUE(sheet.CloseQuery());
    const QList<ScriptedPrompt::Message>& asked = m_prompt.messages;
    // Five messages: the 24-hour notice, the first pair of questions and the second pair at
    // indexes 3 and 4.
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[3].text, QStringLiteral("Time sheet has been modified, save now?"));
    EXPECT_EQ(asked[3].caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(asked[4].text, QStringLiteral("Are you sure you want to bill over 18 hours a day?"));
    EXPECT_EQ(asked[4].caption, QStringLiteral("Confirmation"));
    // The 24 hours are saved from Monday 00:00 to Tuesday 00:00.
    EXPECT_EQ(records(),
              (QList<SheetRecord>{{QString(), QStringLiteral("GEN"), QString(), at(2, 0, 0), at(3, 0, 0), QString()}}));
}

TEST_P(TimesheetTest, EmptyingEveryRowDeletesTheWeek) {
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(2, 9, 0), at(2, 10, 0));
    // The Website record sits on the 8th, inside the shown week, so it forms the second row; the
    // GEN record on the 9th lies outside the week.
    record(QStringLiteral("alice"), QString(), QStringLiteral("WEB"), QString(), at(8, 9, 0), at(8, 11, 0));
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(9, 9, 0), at(9, 10, 0));
    TfrmTimeSheet& sheet = open();
    ASSERT_EQ(sheet.cell(1, 1), QStringLiteral("Website"));
    // Deleting removes rows down to one, and deleting the last one empties it instead.
    while (sheet.rowCount() > 1)
        sheet.DeleteRow();
    sheet.DeleteRow(); // the last row is emptied instead
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(row(0).join(QString()), QString());
    ASSERT_TRUE(sheet.Save());
    // Saving an empty sheet deletes the week's records; the record of the following week stays.
    EXPECT_EQ(records(), (QList<SheetRecord>{
                             {QString(), QStringLiteral("GEN"), QString(), at(9, 9, 0), at(9, 10, 0), QString()}}));
}

TEST_P(TimesheetTest, CellsReadMinutesAndOpenRecordsStayUntouched) {
    // A running charge on another project (simultaneous billing) is no cell of the sheet and outlives its save.
    record(QStringLiteral("alice"), QStringLiteral("GLOBEX"), QStringLiteral("APP"), QString(), at(3, 9, 0),
           QDateTime());
    TfrmTimeSheet& sheet = open();
    EXPECT_EQ(row(0).join(QString()), QString());
    sheet.setCell(0, 1, QStringLiteral("General"));
    // A cell accepts hours:minutes, so 6:45 is 6 hours 45 minutes, and decimal hours, so 8.25 is 8
    // hours 15 minutes.
    sheet.setCell(0, 3, QStringLiteral("6:45"));
    sheet.setCell(0, 4, QStringLiteral("8.25"));
    ASSERT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(records(),
              (QList<SheetRecord>{
                  {QString(), QStringLiteral("GEN"), QString(), at(2, 0, 0), at(2, 6, 45), QString()},
                  {QString(), QStringLiteral("GEN"), QString(), at(3, 0, 0), at(3, 8, 15), QString()},
                  {QStringLiteral("GLOBEX"), QStringLiteral("APP"), QString(), at(3, 9, 0), QDateTime(), QString()},
              }));
    TfrmTimeSheet& reopened = open();
    // The reopened sheet shows minutes as decimal hours: 6:45 becomes 6.75, and the running charge
    // forms no row.
    EXPECT_EQ(row(0), cells({"", "General", "", "6.75", "8.25", "", "", "", "", "", ""}));
    EXPECT_EQ(row(1).join(QString()), QString());

    reopened.setCell(0, 5, QStringLiteral("6:4x"));
    EXPECT_FALSE(reopened.Save());
    // The minutes part must be an integer; the save is refused with the conversion message.
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("'4x' is not a valid integer value"));
}

TEST_P(TimesheetTest, ClockChangeSundaysGetTheHoursTyped) {
    for (const QDate& sunday : ClockChangeDays()) {
        SCOPED_TRACE(sunday.toString(Qt::ISODate).toStdString());
        // Four days before each listed Sunday, so with Monday first that Sunday is the last day of
        // the opened week.
        m_clock.set(WallDateTime(sunday.addDays(-4), QTime(10, 0)));
        TfrmTimeSheet& sheet = open();
        ASSERT_EQ(sheet.dte.addDays(6), sunday);
        sheet.setCell(0, 1, QStringLiteral("General"));
        sheet.setCell(0, 9, QStringLiteral("2.5"));
        ASSERT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
        // The record starts at the day's first wall-clock moment and ends at the wall-clock time
        // 02:30 of that Sunday.
        EXPECT_EQ(records().last(), (SheetRecord{QString(), QStringLiteral("GEN"), QString(), WallDayStart(sunday),
                                                 WallDateTime(sunday, QTime(2, 30)), QString()}));
    }
}

TEST_P(TimesheetTest, AccountsThatDoNotExistAreRefusedByIdAndEmptiedByName) {
    struct Case {
        bool ids;
        int column;
        const char* text;
        const char* message; // nullptr: saved, with the account empty
    };
    const Case cases[] = {
        {true, 0, "NOPE", "NOPE is not a valid Client."},
        {true, 1, "NOPE", "NOPE is not a valid Project."},
        {true, 2, "NOPE", "NOPE is not a valid Task."},
        {false, 0, "Nobody Ltd", nullptr},
    };
    // Fixed terms so the refusal messages read the same whatever the config held before.
    m_config->ClientTerm = QStringLiteral("Client");
    m_config->ProjectTerm = QStringLiteral("Project");
    m_config->TaskTerm = QStringLiteral("Task");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in column ") + std::to_string(c.column));
        // IDs mode checks typed IDs and refuses unknown ones; name mode saves an unknown name with
        // the account empty.
        m_config->IDsInFirstColumn = c.ids;
        m_prompt.messages.clear();
        TfrmTimeSheet& sheet = open();
        sheet.setCell(0, 1, c.ids ? QStringLiteral("GEN") : QStringLiteral("General"));
        sheet.setCell(0, c.column, QString::fromUtf8(c.text));
        // Column 4 is Tuesday, so a saved case gives a record from 00:00 to 02:00 on the 3rd.
        sheet.setCell(0, 4, QStringLiteral("2"));
        if (c.message) {
            EXPECT_FALSE(sheet.Save());
            EXPECT_EQ(m_prompt.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(records().isEmpty());
        } else {
            EXPECT_TRUE(sheet.Save()) << m_prompt.lastText().toStdString();
            EXPECT_EQ(records(), (QList<SheetRecord>{{QString(), QStringLiteral("GEN"), QString(), at(3, 0, 0),
                                                      at(3, 2, 0), QString()}}));
        }
    }
}

TEST_P(TimesheetTest, ASaveThatFailsHalfWayLeavesTheWeekAsItWas) {
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(2, 9, 0), at(2, 12, 0),
           QStringLiteral("kept"));
    record(QStringLiteral("alice"), QString(), QStringLiteral("WEB"), QString(), at(4, 13, 0), at(4, 15, 0));
    const QList<SheetRecord> before = records();
    // Two records of one login starting at the same moment: the second insert of the save fails.
    m_dm->exec(QStringLiteral("CREATE UNIQUE INDEX TimeHistOneStart ON TimeHist (LoginID, StartTime)"));

    TfrmTimeSheet& sheet = open();
    sheet.setCell(2, 1, QStringLiteral("Mobile app"));
    sheet.setCell(2, 3, QStringLiteral("1"));
    sheet.setCell(0, 3, QStringLiteral("4"));
    EXPECT_FALSE(sheet.Save());
    // The change to Monday's General cell replaces its punched record and asks first; the failed
    // insert then gives a warning.
    ASSERT_EQ(m_prompt.messages.size(), 2) << "the question on the replaced record, then the failure";
    EXPECT_EQ(m_prompt.messages[1].icon, MessageIcon::Warning);
    // The failed save is undone as a whole: records, Modified and the edited cells all stay as
    // they were.
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(sheet.Modified);
    EXPECT_EQ(sheet.cell(2, 1), QStringLiteral("Mobile app"));
}

TEST_P(TimesheetTest, PullDownsOfferTheRowsAccountsAndWriteTheChosenOne) {
    TfrmTimeSheet& sheet = open();
    sheet.setCell(0, 0, QStringLiteral("Globex"));
    sheet.Modified = false;
    // Entering a project cell opens the project pick list for that row.
    sheet.enterCell(0, 1);
    EXPECT_EQ(sheet.activeColumn(), 1);
    QStringList offered;
    for (const PickList::Row& entry : sheet.cboProject.rows())
        offered << entry[0];
    offered.sort();
    // With Globex in the row, the list offers a blank entry, General, which has no client, and
    // Globex's Mobile app, but not Acme's Website.
    EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("General"), QStringLiteral("Mobile app")}));
    const int app = IndexOfID(QStringLiteral("APP"), sheet.cboProject, false);
    sheet.choose(app);
    EXPECT_EQ(sheet.cell(0, 1), QStringLiteral("Mobile app"));
    EXPECT_TRUE(sheet.Modified);
    // Leaving the pick list closes it, so no column is active.
    sheet.leavePickList();
    EXPECT_EQ(sheet.activeColumn(), -1);

    // The task list follows the row's project and shows the cell's task.
    sheet.setCell(0, 2, QStringLiteral("Coding"));
    sheet.enterCell(0, 2);
    // Two entries for APP, whose only task is CODE, and the cell's Coding is selected.
    EXPECT_EQ(sheet.cboTask.count(), 2);
    EXPECT_EQ(SelectedID(sheet.cboTask, false), QStringLiteral("CODE"));
    // Day columns have no pick list.
    sheet.enterCell(0, 5);
    EXPECT_EQ(sheet.activeColumn(), -1);

    // Growing the grid at its end is no change; adding a row is.
    sheet.Modified = false;
    // AppendRow adds a row at the end without setting Modified.
    sheet.AppendRow();
    EXPECT_EQ(sheet.rowCount(), 11);
    EXPECT_FALSE(sheet.Modified);
    // AddRow inserts an empty row after the current row, keeps row 0 as it was and marks the sheet
    // changed.
    sheet.AddRow();
    EXPECT_EQ(sheet.rowCount(), 12);
    EXPECT_EQ(row(1).join(QString()), QString());
    EXPECT_EQ(sheet.cell(0, 1), QStringLiteral("Mobile app"));
    EXPECT_TRUE(sheet.Modified);
}

TEST_P(TimesheetTest, ChangingTheWeekOffersToSaveAndLoadsTheNewWeek) {
    record(QStringLiteral("alice"), QString(), QStringLiteral("GEN"), QString(), at(10, 9, 0), at(10, 12, 0));
    TfrmTimeSheet& sheet = open();
    // Choosing 11 March loads its week from Monday the 9th, where Tuesday shows the 3 hours
    // recorded.
    sheet.DateChosen(QDate(2026, 3, 11));
    EXPECT_EQ(sheet.dte, QDate(2026, 3, 9));
    EXPECT_EQ(sheet.cell(0, 4), QStringLiteral("3"));
    sheet.DateExit(); // right after the calendar: not loaded again
    // The date field keeps the chosen day, and bChanged stays false, so leaving the field reloads
    // nothing.
    EXPECT_TRUE(sheet.DateEdit1 == QDate(2026, 3, 11) && !sheet.bChanged);

    sheet.setCell(0, 5, QStringLiteral("2"));
    // Typing a date loads nothing until the field is left.
    sheet.DateEdited(QDate(2026, 3, 3)); // typing alone loads nothing
    EXPECT_EQ(sheet.dte, QDate(2026, 3, 9));
    answer({PromptButton::No});
    // Leaving the edited field asks to save the changed sheet; No drops the edit and loads the
    // week of 2 March.
    sheet.DateExit();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Time sheet has been modified, save now?"));
    EXPECT_EQ(sheet.dte, QDate(2026, 3, 2));
    EXPECT_FALSE(sheet.Modified);
    EXPECT_EQ(records().size(), 1);
}

TEST_P(TimesheetTest, ColumnWidthsAreKeptInTheUserSettings) {
    m_config->TaskVis = false;
    TfrmTimeSheet& sheet = open();
    // With TaskVis off the task column is hidden.
    EXPECT_FALSE(sheet.columnVisible(2));
    EXPECT_TRUE(sheet.columnVisible(0));
    sheet.setColumnWidth(4, 77);
    sheet.setColumnWidth(2, 0);
    // FormClose writes the column widths to the user's ini file under the grid's section.
    sheet.FormClose();
    IniFile ini(m_config->DefaultIniFile);
    ini.load();
    EXPECT_EQ(ini.readInt(QStringLiteral("sgTimesheet"), QStringLiteral("ColWidth4"), -1), 77);

    m_config->TaskVis = true;
    TfrmTimeSheet& again = open();
    EXPECT_EQ(again.columnWidth(4), 77);
    // Column 2 was saved with width 0 while hidden; shown again, it opens at 128 rather than 0.
    EXPECT_EQ(again.columnWidth(2), 128); // a hidden column comes back usable
}

// The parameterized tests above run only once instantiated here, once for each engine.
CHV_INSTANTIATE_ENGINES(TimesheetTest);
