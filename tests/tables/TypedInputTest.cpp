/*
 * Checks how typed text in number fields, date-time cells and ID cells is accepted or refused,
 * both through the record editors and through the data manager grid. Each test seeds rows with the
 * fixture's helpers and direct SQL, and opens a TfrmTables on one table through dataManagerOn. It
 * writes text with setGridText or an editor's Save, then reads the stored value back with a scalar
 * query. Refusals are seen through the fixture's prompt stub, whose last text must start with the
 * field's name. Queued prompt answers decide questions such as whether linked rows follow a
 * changed ID. The parameterized tests are instantiated through CHV_INSTANTIATE_ENGINES.
 */
#include "DataStoreFixture.h"
#include "ScopedWorkstationLocale.h"
#include "TypedNumberCases.h"

#include "app/DateTimeText.h"
#include "app/PickList.h"
#include "data/BrowsedTables.h"
#include "data/ColumnWidths.h"
#include "data/TableBrowse.h"
#include "data/TableRows.h"
#include "records/TfrmManageProjects.h"
#include "records/TfrmManageTasks.h"
#include "tables/TableEntries.h"
#include "tables/TfrmTables.h"

namespace {

// What users type into number fields, date cells and key cells, through the record editors and the data manager.
class TypedInputTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // gtest skips the test body after a skip or a fatal failure in SetUp, so there is nothing
        // more to prepare in those cases.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config->IDsInFirstColumn = true;
        // The data path and the default ini file point into the fixture's home directory, beside
        // the test's data.
        m_config->DataPath = m_home.dataPath();
        m_config->DefaultIniFile = m_home.path() + QStringLiteral("/Chv.ini");
    }
    std::unique_ptr<TfrmTables> dataManagerOn(const QString& table) {
        // The window is shown first and then pointed at the table. The loop does not stop at the
        // first match, so if several entries name the same table, the last one is the one picked.
        // The window is returned even when the table check fails, so the caller can go on.
        auto window = std::make_unique<TfrmTables>(*m_dm, m_prompt, m_windows, m_clock);
        window->FormShow();
        for (int i = 0; i < TableEntries().size(); ++i) {
            if (TableEntries().at(i).table == table)
                window->PickEntry(i);
        }
        EXPECT_EQ(window->GridTable()->table, table);
        return window;
    }
    static int columnOf(const TfrmTables& window, const char* column) {
        return window.GridTable()->indexOf(QLatin1String(column));
    }
    template <typename Editor> std::unique_ptr<Editor> editorOn(const QString& id) {
        // Shows the editor and selects the record whose ID matches, found through the editor's
        // record combo box.
        auto editor = std::make_unique<Editor>(*m_dm, m_prompt);
        editor->FormShow();
        editor->SelectRecord(IndexOfID(id, editor->cboRecord, true));
        return editor;
    }
    QVariant cell(const QString& sql, const QVariantList& values = {}) { return m_dm->scalar(sql, values); }
    void answer(PromptButton button) {
        // Earlier answers are dropped, so exactly this button answers the next question.
        m_prompt.answers.clear();
        m_prompt.answers.enqueue(button);
    }
    // The message of a refusal names the field and keeps the stored value.
    void expectRefused(const char* field) {
        // Only the prefix is checked: the field name, a colon, a space and an opening quote, e.g.
        // Rate: ".
        EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String(field) + QStringLiteral(": \"")))
            << m_prompt.lastText().toStdString();
    }
};
CHV_INSTANTIATE_ENGINES(TypedInputTest);

} // namespace

// The table of typed numbers through the project editor's rate, the task editor's priority and the data manager's
// cells of the same columns: the stored value, or the message with the field's text kept and nothing stored.
TEST_P(TypedInputTest, TypedNumbersThroughTwoEditorsAndADataManagerCell) {
    // P1 starts with Rate 5 and T1 with Priority 3. These are the values every case is measured
    // against and restored to.
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"));
    m_dm->exec(QStringLiteral("UPDATE Projects SET Rate = 5"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID, Priority) VALUES ('T1', 'Nails', "
                              "'P1', 3)"));
    for (const TypedNumberCase& c : TypedNumberCases()) {
        SCOPED_TRACE(c.name);
        // Each case runs under its own decimal convention, comma or point, and goes to
        // Projects.Rate for money or to Tasks.Priority otherwise.
        ScopedWorkstationLocale locale(c.commaLocale ? commaNumberLocale() : pointNumberLocale());
        const bool money = c.kind == NumberKind::Money;
        const char* label = money ? "Rate" : "Priority";
        const QString stored =
            money ? QStringLiteral("SELECT Rate FROM Projects") : QStringLiteral("SELECT Priority FROM Tasks");
        // Read before typing, so that a refused case can prove the stored value did not move.
        const double before = cell(stored).toDouble();

        std::unique_ptr<TRecordEditor> editor;
        if (money)
            editor = editorOn<TfrmManageProjects>(QStringLiteral("P1"));
        else
            editor = editorOn<TfrmManageTasks>(QStringLiteral("T1"));
        // The editor is put into edit mode before the text is set, and FieldExit is called as if
        // the user left the field, before Save.
        editor->Edit();
        RecordField& field = editor->field(money ? QStringLiteral("edtRate") : QStringLiteral("edtPriority"));
        field.text = c.typed;
        editor->FieldExit(field.name);
        if (c.stored) {
            ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
            EXPECT_EQ(cell(stored).toDouble(), *c.stored);
        } else {
            EXPECT_FALSE(editor->Save());
            expectRefused(label);
            EXPECT_EQ(field.text, c.typed);
            EXPECT_EQ(editor->FocusedField, field.name);
            EXPECT_EQ(cell(stored).toDouble(), before);
        }

        // The editor half may have stored the case's value, so the start values are restored
        // before the grid half; the refused branch compares with 5.0 and 3.0 because of this.
        m_dm->exec(money ? QStringLiteral("UPDATE Projects SET Rate = 5")
                         : QStringLiteral("UPDATE Tasks SET Priority = 3"));
        auto window = dataManagerOn(money ? QStringLiteral("Projects") : QStringLiteral("Tasks"));
        // Row 0 is the only row in Projects and in Tasks here.
        const bool written = window->setGridText(0, columnOf(*window, label), c.typed);
        if (c.stored) {
            ASSERT_TRUE(written) << m_prompt.lastText().toStdString();
            // An empty cell stores nothing (NULL), which reads as 0.
            EXPECT_EQ(cell(stored).toDouble(), *c.stored);
        } else {
            EXPECT_FALSE(written);
            expectRefused(label);
            EXPECT_EQ(cell(stored).toDouble(), money ? 5.0 : 3.0);
        }
        // Restored again, so the next case starts from Rate 5 and Priority 3.
        m_dm->exec(money ? QStringLiteral("UPDATE Projects SET Rate = 5")
                         : QStringLiteral("UPDATE Tasks SET Priority = 3"));
    }
}

// Every date column of the data manager shows a four-digit year and reads back exactly what it shows, in three
// locales: a changed time of day keeps the record in its year.
TEST_P(TypedInputTest, EveryDateColumnReadsBackWhatTheDataManagerShows) {
    // The stored and changed values differ only in their time of day. Midnight falls on the last
    // day of 2025, so a date read back as a later day would land in 2026.
    const QDateTime stored = WallDateTime(QDate(2025, 1, 5), QTime(9, 5, 7));
    const QDateTime changed = WallDateTime(QDate(2025, 1, 5), QTime(8, 40, 7));
    const QDateTime midnight = WallDayStart(QDate(2025, 12, 31));
    // Every date-time column of every browsed table is tried under each of these locales.
    for (const char* name : {"en_US", "de_DE", "C"}) {
        ScopedWorkstationLocale locale(WorkstationLocale::fromLocale(QLocale(QString::fromLatin1(name))));
        for (const BrowsedTable& table : BrowsedTables()) {
            for (int column = 0; column < table.columns.size(); ++column) {
                if (table.columns[column].kind != ColumnKind::DateTime)
                    continue;
                const QString columnName = table.columns[column].name;
                SCOPED_TRACE(
                    QStringLiteral("%1 %2.%3").arg(QLatin1String(name), table.table, columnName).toStdString());
                // The table is emptied so the grid holds exactly the one row inserted below, as
                // the row-count assertion requires.
                m_dm->exec(QStringLiteral("DELETE FROM ") + table.table);
                QVariantList values;
                for (const BrowsedColumn& each : table.columns) {
                    // Key columns that are not generated get 1 when they are not text; all other
                    // non-text columns except StartTime stay NULL.
                    const bool key = !table.generatedKey && table.key.contains(each.name);
                    // Texts are filled in, as some columns hold no NULL; other values keep their defaults.
                    if (each.kind == ColumnKind::Text)
                        values << QVariant(QStringLiteral("K1"));
                    else if (each.name == QLatin1String("StartTime")) // holds no NULL; before every end tried
                        values << QVariant(WallDayStart(QDate(2024, 6, 1)));
                    else
                        values << (key ? QVariant(1) : QVariant());
                }
                // The column under test then takes the stored value, overriding whatever the loop
                // above put there.
                values[column] = stored;
                InsertBrowsedRow(*m_dm, table, values);
                const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columnName, table.table);
                auto window = dataManagerOn(table.table);
                ASSERT_EQ(window->gridRowCount(), 1);

                const QString shown = window->gridText(0, column);
                EXPECT_EQ(shown, FormatShownDateTime(stored));
                EXPECT_TRUE(shown.contains(QLatin1String("2025"))) << shown.toStdString();
                // Writing the shown text back must give exactly the stored value, seconds
                // included. The changed time must then replace it.
                ASSERT_TRUE(window->setGridText(0, column, shown)) << m_prompt.lastText().toStdString();
                EXPECT_EQ(TDM::toDateTime(cell(select)), stored);
                ASSERT_TRUE(window->setGridText(0, column, FormatShownDateTime(changed)));
                EXPECT_EQ(TDM::toDateTime(cell(select)), changed);

                // A date alone stands for its midnight and shows without a time.
                m_dm->exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table.table, columnName), {midnight});
                // The value was set by SQL behind the grid's back, so the grid is reread before
                // its text is taken.
                window->navRefresh();
                const QString day = window->gridText(0, column);
                EXPECT_TRUE(day.contains(QLatin1String("2025"))) << day.toStdString();
                ASSERT_TRUE(window->setGridText(0, column, day));
                EXPECT_EQ(TDM::toDateTime(cell(select)), midnight);
            }
        }
    }
    // A two-digit year is refused, not read as another century.
    ScopedWorkstationLocale english(WorkstationLocale::fromLocale(QLocale(QStringLiteral("en_US"))));
    auto window = dataManagerOn(QStringLiteral("Tasks"));
    // The row is whatever the loops left in Tasks. The year 25 in this text has two digits, so it
    // must be refused.
    EXPECT_FALSE(window->setGridText(0, columnOf(*window, "IssueDate"), QStringLiteral("1/5/25 9:05:07 AM")));
    // The refusal must quote a sample in the full form, with a four-digit year.
    EXPECT_TRUE(m_prompt.lastText().contains(QLatin1String("1/31/2026 9:05:00 AM")))
        << m_prompt.lastText().toStdString();
}

// Checked rows copied and pasted come back with the same values, in a point and a comma locale; an empty clipboard
// is named instead of pasting nothing in silence.
TEST_P(TypedInputTest, CopyThenPasteRoundTripsTheTimeHistory) {
    for (const char* name : {"en_US", "de_DE"}) {
        SCOPED_TRACE(name);
        ScopedWorkstationLocale locale(WorkstationLocale::fromLocale(QLocale(QString::fromLatin1(name))));
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0, 15), at(2, 17, 30));
        addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 0, 0), at(3, 1, 2, 3));
        // Both rows get a four-digit count and a comment holding a comma and double quotes; the
        // copied text must carry these without splitting or changing them.
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET NumItems = 1234, Comments = 'a, \"b\"'"));
        // Ordered by StartTime, so the rows read after the paste pair with these by index.
        const QList<QVariantList> before =
            ReadTableRows(*m_dm, {QStringLiteral("TimeHist"),
                                  {QStringLiteral("StartTime"), QStringLiteral("EndTime"), QStringLiteral("NumItems"),
                                   QStringLiteral("Comments")},
                                  {},
                                  {},
                                  QStringLiteral("StartTime")});
        auto window = dataManagerOn(QStringLiteral("TimeHist"));
        // Only checked rows are copied, so both are checked. The table is then emptied and the
        // grid refreshed, so the paste must recreate the rows from the text alone.
        window->setChecked(0, true);
        window->setChecked(1, true);
        const QString text = window->CopyRows();
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        window->navRefresh();
        // Messages are cleared so that the successful paste can be shown to raise none.
        m_prompt.messages.clear();
        ASSERT_EQ(window->PasteRows(text), 2) << m_prompt.lastText().toStdString();
        EXPECT_TRUE(m_prompt.messages.isEmpty());
        const QList<QVariantList> after =
            ReadTableRows(*m_dm, {QStringLiteral("TimeHist"),
                                  {QStringLiteral("StartTime"), QStringLiteral("EndTime"), QStringLiteral("NumItems"),
                                   QStringLiteral("Comments")},
                                  {},
                                  {},
                                  QStringLiteral("StartTime")});
        ASSERT_EQ(after.size(), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(TDM::toDateTime(after[row][0]), TDM::toDateTime(before[row][0]));
            EXPECT_EQ(TDM::toDateTime(after[row][1]), TDM::toDateTime(before[row][1]));
            EXPECT_EQ(after[row][2].toInt(), 1234);
            EXPECT_EQ(after[row][3].toString(), QStringLiteral("a, \"b\""));
        }
    }
    auto window = dataManagerOn(QStringLiteral("TimeHist"));
    // An empty text pastes 0 rows, and the message must say so.
    EXPECT_EQ(window->PasteRows(QString()), 0);
    EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String("Nothing was pasted")));
}

// A client's or project's ID changed in a cell or by Replace All takes its rows along after the record editors'
// question, or is refused as a whole: a clash with another ID, or a text wider than the column.
TEST_P(TypedInputTest, ChangingAnIdInTheDataManagerMovesItsRowsAsTheEditorsDo) {
    // P1 belongs to ACME and P2 to BETA. One time row and one expense point at ACME and P1. The
    // uses lambda sums an ID's rows across TimeHist and Expenses, so 2 means both rows moved.
    for (const char* client : {"ACME", "BETA"})
        m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES (?, ?)"),
                   {QLatin1String(client), QLatin1String(client)});
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"), QStringLiteral("ACME"));
    addProject(QStringLiteral("P2"), QStringLiteral("Wall"), QStringLiteral("BETA"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('T1', 'Nails', 'P1')"));
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime) "
                              "VALUES ('alice', 'ACME', 'P1', 'T1', ?)"),
               {at(2, 8, 0)});
    m_dm->exec(QStringLiteral("INSERT INTO Expenses (ClientID, ProjectID, Amount) VALUES ('ACME', 'P1', 12.5)"));
    const auto uses = [this](const QString& column, const QString& id) {
        return cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE %1 = ?").arg(column), {id}).toInt() +
               cell(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE %1 = ?").arg(column), {id}).toInt();
    };

    auto clients = dataManagerOn(QStringLiteral("Clients"));
    const int clientId = columnOf(*clients, "ClientID");
    // Yes answers the question about linked tables. Row 0 holds ACME, the first client in ID
    // order.
    answer(PromptButton::Yes);
    ASSERT_TRUE(clients->setGridText(0, clientId, QStringLiteral("NEWCO"))) << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_prompt.messages.last().text, QStringLiteral("Update all linked tables with this changed Client?"));
    EXPECT_EQ(uses(QStringLiteral("ClientID"), QStringLiteral("NEWCO")), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT ClientID FROM Projects WHERE ProjectID = 'P1'")).toString(),
              QStringLiteral("NEWCO"));

    // A clash with another client's ID is refused and no row moves.
    ASSERT_EQ(clients->gridText(1, clientId), QStringLiteral("NEWCO")); // the grid is in ID order
    // Yes is queued again, so the refusal below comes from the clash itself and not from a No
    // answer.
    answer(PromptButton::Yes);
    EXPECT_FALSE(clients->setGridText(1, clientId, QStringLiteral("BETA")));
    EXPECT_EQ(uses(QStringLiteral("ClientID"), QStringLiteral("NEWCO")), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE ClientID = 'NEWCO'")).toInt(), 1);

    // Replace All on the project IDs: each renamed project takes its time, expenses and tasks along.
    auto projects = dataManagerOn(QStringLiteral("Projects"));
    // Replace All acts on the selected column. Replacing "P" with "PRJ-" turns P1 into PRJ-1 and
    // P2 into PRJ-2, so 2 rows change.
    projects->SelectedColumn = columnOf(*projects, "ProjectID");
    answer(PromptButton::Yes);
    EXPECT_EQ(projects->ReplaceAll(QStringLiteral("P"), QStringLiteral("PRJ-")), 2);
    EXPECT_EQ(uses(QStringLiteral("ProjectID"), QStringLiteral("PRJ-1")), 2);
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM Tasks")).toString(), QStringLiteral("PRJ-1"));

    // A replacement wider than the column is refused before anything changes.
    const int width = ColumnWidths::of(QStringLiteral("Projects"), QStringLiteral("ProjectID"));
    // For example, PRJ-1 would become width X's followed by "1", which is width + 1 characters.
    // This one overlong result refuses the whole replacement, and the message names the width.
    EXPECT_EQ(projects->ReplaceAll(QStringLiteral("PRJ-"), QString(width, QLatin1Char('X'))), 0);
    EXPECT_TRUE(m_prompt.lastText().contains(QString::number(width))) << m_prompt.lastText().toStdString();
    EXPECT_EQ(uses(QStringLiteral("ProjectID"), QStringLiteral("PRJ-1")), 2);
    // The same limit holds for a plain text column: width + 1 R's replacing "Roof" is refused, and
    // the description stays.
    projects->SelectedColumn = columnOf(*projects, "Description");
    const int descriptionWidth = ColumnWidths::of(QStringLiteral("Projects"), QStringLiteral("Description"));
    EXPECT_EQ(projects->ReplaceAll(QStringLiteral("Roof"), QString(descriptionWidth + 1, QLatin1Char('R'))), 0);
    EXPECT_EQ(cell(QStringLiteral("SELECT Description FROM Projects WHERE ProjectID = 'PRJ-1'")).toString(),
              QStringLiteral("Roof"));
}
