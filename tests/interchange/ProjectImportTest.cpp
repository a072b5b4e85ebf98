/*
 * Tests ImportProject together with the plan reader that feeds it. ReadMspdiProjectFile or
 * ReadMspdiProject parses a plan into an MspdiProject, and ImportProject writes its project,
 * logins, items, tasks, estimates and expenses, returning a ProjectImportSummary of what it
 * created, skipped and updated. The fixture's rows() reduces query results to text, so
 * expectations do not depend on how the database returns each type. The tests cover a first
 * import, repeat imports, how task IDs are cut and numbered, refusal of bad tasks and bad files,
 * and that a failed import leaves every table as it was.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "interchange/MspdiProject.h"
#include "interchange/ProjectImport.h"

#include <QBuffer>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The plan file used by most tests, found relative to the CHV_TEST_DATA folder.
const QString Fixture = QStringLiteral(CHV_TEST_DATA "/../interchange/data/office_move.xml");

// Parses XML held in memory; fileName stands in place of a path, both in error messages and as the
// title when the plan has none.
MspdiProject planFromText(const QByteArray& xml, const QString& fileName = QStringLiteral("plan.xml")) {
    QByteArray bytes = xml;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadMspdiProject(buffer, fileName);
}

class ProjectImportTest : public DataStoreTest {
protected:
    // The rows of a query, each value as trimmed text (numbers rounded to four decimals, date-times in SQL form).
    QList<QStringList> rows(const QString& sql, const QList<int>& dateColumns = {}) const {
        QSqlQuery query = m_dm->exec(sql);
        QList<QStringList> result;
        while (query.next()) {
            QStringList row;
            // Each column becomes text by the first rule that fits: NULL, then a listed date
            // column, then a floating value, then trimmed text.
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                if (value.isNull())
                    row.append(QStringLiteral("NULL"));
                else if (dateColumns.contains(i))
                    row.append(FormatSQLDateTime(TDM::toDateTime(value)));
                else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ||
                         query.record().field(i).metaType().id() == QMetaType::Double)
                    row.append(QString::number(value.toDouble(), 'f', 4));
                else
                    row.append(value.toString().trimmed());
            }
            result.append(row);
        }
        return result;
    }
    int count(const QString& table) const {
        return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};
// Instantiates the TEST_P cases below; without it they would not run.
CHV_INSTANTIATE_ENGINES(ProjectImportTest);

} // namespace

// The plan's project, logins, items, tasks, estimates and expenses as rows: the summary task, the empty task
// row and the placeholder resource are left out; money comes in hundredths, work as ISO durations, the login's
// rate from the cost-rate table in force at the current date.
TEST_P(ProjectImportTest, PlanBecomesProjectLoginsItemsTasksEstimatesAndExpenses) {
    const ProjectImportSummary summary = ImportProject(*m_dm, ReadMspdiProjectFile(Fixture));
    EXPECT_TRUE(summary.projectCreated);
    EXPECT_EQ(summary.tasksCreated, 2);

    EXPECT_EQ(rows(QStringLiteral("SELECT ProjectID, Description, Active FROM Projects")),
              (QList<QStringList>{{"Office Move", "Move to the new building & set up", "1"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT LoginID FROM Users ORDER BY LoginID")),
              (QList<QStringList>{{"Bob"}, {"Margaret Whitfi"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT LoginID, ProjectID, Rate FROM UserProjects ORDER BY LoginID")),
              (QList<QStringList>{{"Bob", "Office Move", "30.0000"}, {"Margaret Whitfi", "Office Move", "45.5000"}}));
    // The item IDs are the checksums that ImportedItemId gives for each resource name started at
    // its resource ID, as the last test checks.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Description, Cost FROM Items ORDER BY Description")),
              (QList<QStringList>{{"1084791678", "Boxes & tape", "12.5000"}, {"846684801", "Movers", "0.0000"}}));
    // Task IDs are the names cut to 15 characters; the tasks themselves hold no project, and the
    // link to the project is kept in Estimate.
    EXPECT_EQ(rows(QStringLiteral("SELECT TaskID, Description, Active, ProjectID FROM Tasks ORDER BY TaskID")),
              (QList<QStringList>{{"Pack the archiv", "Pack the archive", "1", "NULL"},
                                  {"Survey the new", "Survey the new floor", "0", "NULL"}}));
    // Columns 6 to 9 are the four date columns that rows() normalises. The inactive task has an
    // actual finish and the active one has NULL.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ProjectID, TaskID, EstHrs, ActHrs, EstCost, ActCost, EstStart, ActStart, "
                            "EstFinish, ActFinish FROM Estimate ORDER BY TaskID"),
             {6, 7, 8, 9}),
        (QList<QStringList>{{"Office Move", "Pack the archiv", "103.0000", "2.0014", "0.0000", "0.0000",
                             "2026-12-08 08:00:00.000", "2026-12-08 08:00:00.000", "2026-12-18 17:00:00.000", "NULL"},
                            {"Office Move", "Survey the new", "24.0000", "22.5000", "1500.0000", "1400.5000",
                             "2026-12-01 08:00:00.000", "2026-12-01 08:00:00.000", "2026-12-03 17:00:00.000",
                             "2026-12-03 12:00:00.000"}}));
    // The task's expense carries its actual cost, 1400.5, the same as in its estimate; the
    // resource's expense has no task.
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, ProjectID, TaskID, Amount FROM Expenses ORDER BY Description")),
              (QList<QStringList>{{"Resource 'Boxes & tape'", "Office Move", "NULL", "30.0000"},
                                  {"Task 'Survey the new floor'", "Office Move", "Survey the new", "1400.5000"}}));
}

// Importing the same plan again changes nothing: every table reads the same, the resource's expense included.
TEST_P(ProjectImportTest, ImportingTheSamePlanAgainChangesNothing) {
    // Clients, TimeHist and Invoices are not import targets, but they are compared as well so that
    // any write to them would show.
    const QStringList tables{"Projects", "Users",    "UserProjects", "Items",    "Tasks",
                             "Estimate", "Expenses", "Clients",      "TimeHist", "Invoices"};
    const auto contents = [&] {
        QList<QList<QStringList>> all;
        for (const QString& table : tables)
            all << rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1, 2"));
        return all;
    };
    ImportProject(*m_dm, ReadMspdiProjectFile(Fixture));
    const QList<QList<QStringList>> before = contents();
    const ProjectImportSummary second = ImportProject(*m_dm, ReadMspdiProjectFile(Fixture));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(second.tasksCreated, 0);
    EXPECT_EQ(second.expensesCreated, 0);
}

// A later import updates the project, logins and items and the resource's expense to date, and adds no second
// task, estimate or expense.
TEST_P(ProjectImportTest, ImportingAgainUpdatesAndDoesNotDuplicate) {
    ImportProject(*m_dm, ReadMspdiProjectFile(Fixture));
    // Each value changed here is one the second import is expected to put back.
    m_dm->exec(QStringLiteral("UPDATE Expenses SET Amount = 1 WHERE TaskID IS NULL"));
    m_dm->exec(QStringLiteral("UPDATE Projects SET Active = 0, Description = 'old'"));
    m_dm->exec(QStringLiteral("UPDATE Items SET Cost = 1"));
    m_dm->exec(QStringLiteral("UPDATE UserProjects SET Rate = 1"));
    const ProjectImportSummary second = ImportProject(*m_dm, ReadMspdiProjectFile(Fixture));
    EXPECT_FALSE(second.projectCreated);
    EXPECT_EQ(second.tasksCreated, 0);
    // Both existing tasks are counted as skipped rather than created again.
    EXPECT_EQ(second.tasksSkipped, 2);
    EXPECT_EQ(second.loginsUpdated, 2);
    EXPECT_EQ(second.itemsUpdated, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, Active FROM Projects")),
              (QList<QStringList>{{"Move to the new building & set up", "1"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cost FROM Items ORDER BY Description")),
              (QList<QStringList>{{"12.5000"}, {"0.0000"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Rate FROM UserProjects ORDER BY LoginID")),
              (QList<QStringList>{{"30.0000"}, {"45.5000"}}));
    EXPECT_EQ(count(QStringLiteral("Tasks")), 2);
    EXPECT_EQ(count(QStringLiteral("Estimate")), 2);
    EXPECT_EQ(count(QStringLiteral("Users")), 2);
    EXPECT_EQ(count(QStringLiteral("Items")), 2);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Description, Amount FROM Expenses ORDER BY Description")),
        (QList<QStringList>{{"Resource 'Boxes & tape'", "30.0000"}, {"Task 'Survey the new floor'", "1400.5000"}}));
}

// What the plan says of each task decides: a task is finished at 100 percent, whatever its planned finish; a
// finished task without actual cost gets no expense. Money is rounded to the cent once, from the file's digits.
TEST_P(ProjectImportTest, FinishedIsCompleteAndMoneyIsRoundedOnce) {
    // Three tasks: one half done and past its finish, one complete before its finish with no
    // actual cost, and one complete with costs whose rounding to the cent is close.
    const QByteArray xml =
        "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>P</Title>"
        "<CurrentDate>2026-12-10T08:00:00</CurrentDate><Resources><Resource><UID>1</UID><ID>1</ID><Name>Ann</Name>"
        "<Type>1</Type><StandardRate>45.555</StandardRate></Resource></Resources><Tasks>"
        "<Task><UID>1</UID><Name>Overdue, half done</Name><Finish>2026-12-01T17:00:00</Finish>"
        "<PercentComplete>50</PercentComplete><Cost>1000</Cost><ActualCost>500</ActualCost></Task>"
        "<Task><UID>2</UID><Name>Done early, no actual cost</Name><Finish>2026-12-30T17:00:00</Finish>"
        "<PercentComplete>100</PercentComplete><Cost>1000</Cost><ActualCost>0</ActualCost></Task>"
        "<Task><UID>3</UID><Name>Done, odd cost</Name><PercentComplete>100</PercentComplete>"
        "<Cost>29908.45</Cost><ActualCost>29908.5</ActualCost></Task>"
        "</Tasks></Project>";
    ImportProject(*m_dm, planFromText(xml));
    // Activity follows PercentComplete alone: 100 makes a task inactive, while 50 keeps it active
    // even though its finish has passed.
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, Active FROM Tasks ORDER BY Description")),
              (QList<QStringList>{
                  {"Done early, no actual cost", "0"}, {"Done, odd cost", "0"}, {"Overdue, half done", "1"}}));
    // Only the third task gets an expense, because the second has no actual cost and the first is
    // not complete despite its 500. 29908.5 hundredths is 299.085, which rounded once gives
    // 299.09.
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, Amount FROM Expenses")),
              (QList<QStringList>{{"Task 'Done, odd cost'", "299.0900"}}));
    // 29908.45 hundredths is 299.0845, which rounds to 299.08; rounding first to three places
    // would give 299.085 and then 299.09.
    EXPECT_EQ(rows(QStringLiteral("SELECT EstCost FROM Estimate WHERE TaskID = 'Done, odd cost'")),
              (QList<QStringList>{{"299.0800"}}));
    // The standard rate is rounded to the cent as well, so 45.555 becomes 45.56.
    EXPECT_EQ(rows(QStringLiteral("SELECT Rate FROM UserProjects")), (QList<QStringList>{{"45.5600"}}));
}

// A task the import cannot bring in is named, and then nothing is written.
TEST_P(ProjectImportTest, ATaskThatCannotComeInIsNamedAndNothingIsApplied) {
    const QByteArray xml = "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>P</Title><Tasks>\n"
                           "<Task><UID>1</UID><Name>Fine</Name></Task>\n"
                           "<Task><UID>2</UID><Name> </Name></Task>\n"
                           "<Task><UID>3</UID><Name>Install the network in the new building, floor 1</Name></Task>\n"
                           "<Task><UID>4</UID><Name>Install the network in the new building, floor 2</Name></Task>\n"
                           "</Tasks></Project>";
    try {
        ImportProject(*m_dm, planFromText(xml));
        ADD_FAILURE() << "imported";
    } catch (const ChvError& error) {
        // Both refused tasks appear in one message, so every task is checked before the import is
        // refused.
        EXPECT_TRUE(error.message().contains(QStringLiteral("line 3 has no name"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("floor 2' on line 5"))) << error.message().toStdString();
    }
    // Nothing is written, not even the project or the valid task.
    for (const char* table : {"Projects", "Tasks", "Estimate", "Expenses"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

// An import the database refuses half-way leaves nothing behind.
TEST_P(ProjectImportTest, AFailedImportChangesNothing) {
    // The estimates are written last for each task: without their table the import fails after everything else.
    m_dm->exec(QStringLiteral("DROP TABLE Estimate"));
    EXPECT_THROW(ImportProject(*m_dm, ReadMspdiProjectFile(Fixture)), ChvError);
    // Every table written before the failing one is still empty, so the earlier writes are undone
    // together.
    for (const char* table : {"Projects", "Users", "UserProjects", "Items", "Tasks", "Expenses"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

// Names alike in their first 15 characters, or like a task of another project, still get tasks of their own.
TEST_P(ProjectImportTest, TaskNamesThatCutToTheSameIdGetIdsOfTheirOwn) {
    // An existing task already holds the 15-character cut of the plan's "Survey the new floor".
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description) VALUES ('Survey the new', 'Older task')"));
    MspdiProject plan = ReadMspdiProjectFile(Fixture);
    // Renames the plan's third task so that a second plan task shares the same cut.
    plan.tasks[2].name = QStringLiteral("Survey the new building");
    const ProjectImportSummary summary = ImportProject(*m_dm, plan);
    EXPECT_EQ(summary.tasksCreated, 2);
    // The existing row keeps its ID; the two clashing plan tasks keep 13 characters and add "~"
    // and a number, here ~2 and ~3.
    EXPECT_EQ(rows(QStringLiteral("SELECT TaskID, Description FROM Tasks ORDER BY Description")),
              (QList<QStringList>{{"Survey the new", "Older task"},
                                  {"Survey the ne~3", "Survey the new building"},
                                  {"Survey the ne~2", "Survey the new floor"}}));
}

// Many names alike in their first 13 characters are numbered on where the numbering stopped.
TEST_P(ProjectImportTest, ManyNamesAlikeGetNumberedIds) {
    MspdiProject plan;
    plan.title = QStringLiteral("Alike");
    // Every name begins with the same 15 characters, "Same beginning ", so all 120 cut to one ID.
    for (int i = 0; i < 120; ++i) {
        MspdiTask task;
        task.name = QStringLiteral("Same beginning %1").arg(i);
        plan.tasks << task;
    }
    ImportProject(*m_dm, plan);
    EXPECT_EQ(count(QStringLiteral("Tasks")), 120);
    // The 120th task gets ~120; with a three-digit number the kept part shrinks to 11 characters,
    // so the ID stays at 15.
    EXPECT_EQ(rows(QStringLiteral("SELECT TaskID FROM Tasks WHERE Description = 'Same beginning 119'")),
              (QList<QStringList>{{"Same beginn~120"}}));
}

// Its time is measured by bench/ProjectImportBench.cpp.
TEST_P(ProjectImportTest, AThousandTaskPlanImportsEveryTask) {
    QByteArray xml = "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>Big</Title>"
                     "<CurrentDate>2026-12-10T08:00:00</CurrentDate><Tasks>";
    // Each task is complete with an actual cost of 900, so each must bring exactly one expense.
    for (int i = 1; i <= 1000; ++i)
        xml += QStringLiteral("<Task><UID>%1</UID><Name>T%1</Name><Summary>0</Summary><Start>2026-12-01T08:00:00"
                              "</Start><Finish>2026-12-09T17:00:00</Finish><Work>PT8H0M0S</Work><Cost>1000</Cost>"
                              "<ActualCost>900</ActualCost><PercentComplete>100</PercentComplete></Task>")
                   .arg(i)
                   .toUtf8();
    xml += "</Tasks></Project>";
    const ProjectImportSummary summary = ImportProject(*m_dm, planFromText(xml));
    EXPECT_EQ(summary.tasksCreated, 1000);
    EXPECT_EQ(count(QStringLiteral("Expenses")), 1000);
}

TEST(MspdiProjectTest, MalformedOrForeignFilesAreRefusedNamingTheLine) {
    // Each case is a file that must be refused with a message containing the given text; line
    // numbers count from the first line of the XML.
    const struct {
        QByteArray xml;
        QString message;
    } cases[] = {
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Title>X</Title>\n<Tasks><Task>\n</Project>",
         QStringLiteral("(line 4)")},
        {"<?xml version=\"1.0\"?>\n<html><body/></html>", QStringLiteral("<html>")},
        {"<Project>\n</Project>", QStringLiteral("instead of")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n<Task><Work>soon</Work></Task>"
         "</Tasks></Project>",
         QStringLiteral("'soon' is not a duration (line 3)")},
        {"", QStringLiteral("plan.xml is not a Microsoft Project XML file")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n<Task><Cost>nan</Cost></Task>"
         "</Tasks></Project>",
         QStringLiteral("'nan' in <Cost> is not an amount (line 3)")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n<Task><UID>inf</UID></Task>"
         "</Tasks></Project>",
         QStringLiteral("'inf' in <UID> is not a number (line 3)")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n\n<Task><ActualCost>-500</ActualCost>"
         "</Task></Tasks></Project>",
         QStringLiteral("<ActualCost> is negative (-500) (line 4)")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n<Task><Work>-PT8H0M0S</Work></Task>"
         "</Tasks></Project>",
         QStringLiteral("'-PT8H0M0S' is a negative duration (line 3)")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Resources>\n<Resource><StandardRate>1e400"
         "</StandardRate></Resource></Resources></Project>",
         QStringLiteral("'1e400' in <StandardRate> is not an amount (line 3)")},
        {"<Project xmlns=\"http://schemas.microsoft.com/project\">\n<Tasks>\n<Task><PercentComplete>150"
         "</PercentComplete></Task></Tasks></Project>",
         QStringLiteral("<PercentComplete> is above 100 (150) (line 3)")},
    };
    // The cases cover an unclosed element, a foreign root, a root without the plan namespace and
    // an empty file. They also cover an unreadable duration, nan, inf, and 1e400, which overflows
    // a double, as well as negative values and a percentage above 100.
    for (const auto& each : cases) {
        try {
            // Each case must throw, so reaching the next line means the file was accepted.
            planFromText(each.xml);
            ADD_FAILURE() << "accepted: " << each.xml.toStdString();
        } catch (const ChvError& error) {
            EXPECT_TRUE(error.message().contains(each.message)) << error.message().toStdString();
        }
    }
}

TEST(MspdiProjectTest, TitleFallsBackToTheFileNameWithoutExtension) {
    const QByteArray head = "<Project xmlns=\"http://schemas.microsoft.com/project\">";
    // Without a title the Name element is used, and a trailing .xml in any case is removed, so
    // "Plan.XML" gives "Plan".
    EXPECT_EQ(planFromText(head + "<Name>Plan.XML</Name></Project>").title, QStringLiteral("Plan"));
    EXPECT_EQ(planFromText(head + "<Title>plan.xml</Title></Project>", QStringLiteral("/tmp/Plan.xml")).title,
              QStringLiteral("plan"));
    // With neither a title nor a name, the file name is used with only its last extension removed,
    // so "Site.v2.xml" gives "Site.v2".
    EXPECT_EQ(planFromText(head + "</Project>", QStringLiteral("/tmp/Site.v2.xml")).title, QStringLiteral("Site.v2"));
    // A title with some other dot is kept whole.
    EXPECT_EQ(planFromText(head + "<Title>Site 2.0</Title></Project>").title, QStringLiteral("Site 2.0"));
}

TEST(MspdiProjectTest, DurationsReadAsHours) {
    // The result is an optional hour count; dereferencing it is sound here because every input on
    // these lines is valid.
    EXPECT_DOUBLE_EQ(*MspdiDurationHours(QStringLiteral("PT103H0M0S")), 103);
    // Fractional seconds count: 5.07 s adds 5.07/3600 hours, which rows() would show as 2.0014
    // alongside two hours.
    EXPECT_DOUBLE_EQ(*MspdiDurationHours(QStringLiteral("PT2H0M5.07S")), 2 + 5.07 / 3600);
    EXPECT_DOUBLE_EQ(*MspdiDurationHours(QStringLiteral("PT0H30M0S")), 0.5);
    // A day counts as 24 hours, so one day and two hours give 26.
    EXPECT_DOUBLE_EQ(*MspdiDurationHours(QStringLiteral("P1DT2H")), 26);
    EXPECT_FALSE(MspdiDurationHours(QStringLiteral("2 hours")));
    // A "PT" with no parts after it is refused.
    EXPECT_FALSE(MspdiDurationHours(QStringLiteral("PT")));
}

TEST(ProjectImportItemIdTest, ItemIdIsTheCrcOverTheNameStartedAtTheResourceId) {
    EXPECT_EQ(ImportedItemId(QStringLiteral("Boxes & tape"), 3), QStringLiteral("1084791678"));
    EXPECT_EQ(ImportedItemId(QStringLiteral("Movers"), 4), QStringLiteral("846684801"));
    // With an empty name the checksum stays at its start value, so the resource ID itself, 7,
    // comes back.
    EXPECT_EQ(ImportedItemId(QString(), 7), QStringLiteral("7"));
}
