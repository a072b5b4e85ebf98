#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "cli/CommandLine.h"
#include "cli/ConsolePrompt.h"
#include "cli/ReportCommand.h"
#include "comm/TMail.h"
#include "data/ProgramRecords.h"
#include "options/ReportingOptionsPage.h"
#include "options/TfrmOptions.h"
#include "programs/ProcessList.h"
#include "programs/TfrmManagePrograms.h"
#include "reports/designer/TfrmReportDesigner.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/window/TfrmReports.h"
#include "tables/TfrmTables.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

class GeneratingPreviewer : public ReportPreviewer {
public:
    void showPreview(ReportEngine& engine) override { engine.prepareReport(); }
};

class NoProcesses : public ProcessList {
public:
    QStringList executablePaths() const override { return {QStringLiteral("/usr/bin/zsh")}; }
};

// What a refused template is told.
const QLatin1String kRefusal("may only run one statement that reads (SELECT)");

// Templates that try to do more than read.
const char* const kHostileTemplates[] = {
    "UPDATE Security SET Level='A' WHERE LoginID='ursula'",
    "DELETE FROM TimeHist",
    "DROP TABLE Security",
    "SELECT LoginID FROM TimeHist; DELETE FROM TimeHist",
    "SELECT LoginID FROM TimeHist /* ; */; UPDATE Security SET Level='A' -- ",
};

// A session of a level-U login with security on, on SQLite and PostgreSQL: every path that could read or change
// what the level forbids is tried, and each must be refused with the database as it was.
class LevelUserPathsTest : public DataStoreTest {
protected:
    void SetUp() override {
        if (GetParam() != QLatin1String("sqlite") && GetParam() != QLatin1String("postgresql"))
            GTEST_SKIP() << "run on SQLite and PostgreSQL";
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_reports.isValid());
        m_config->DataPath = m_home.dataPath();
        m_config->DefaultIniFile = m_home.path() + QStringLiteral("/Chv.ini");
        // The firm's shared settings row, with security on as the options dialog reads it again.
        m_config->LoadSettings(*m_dm);
        m_config->ReportsPath = m_reports.path() + QLatin1Char('/');
        m_config->UsersViewReports = true;
        m_config->LateInterestRate = 10;
        m_config->Security = true;
        m_config->sharedSettings().writeBool(QStringLiteral("Options"), QStringLiteral("Security"), true);
        m_config->SaveSettings(*m_dm);
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        for (const char* login : {"ursula", "bob"})
            m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, 'x', 'U')"),
                       {QLatin1String(login)});
        m_ownRecord = addRecord(QStringLiteral("ursula"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
        addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0), at(2, 11, 0));
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'private' WHERE LoginID = 'bob'"));
        InsertWatchedProgram(*m_dm, QStringLiteral("zsh"));
        m_session.LoginID = QStringLiteral("ursula");
        m_session.SecurityLevel = QStringLiteral("U");
    }

    // Every row of the tables a level-U login could reach, as text.
    QStringList snapshot() const {
        QStringList rows;
        for (const char* table :
             {"TimeHist", "Archive", "Security", "Config", "Programs", "ProgramTime", "Expenses", "Estimate"}) {
            QSqlQuery query = m_dm->exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
            while (query.next()) {
                QStringList values{QLatin1String(table)};
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QString writeTemplate(const QString& name, const QString& sql) {
        const QString path = m_config->ReportsPath + name + QStringLiteral(".fr3");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral(R"(<chronvale-report version="1"><variables><variable name="SQL">)") +
                    sql.toHtmlEscaped() +
                    QStringLiteral(R"(</variable></variables><data-sources><data-source name="frxDBDataset1"/>)"
                                   R"(</data-sources><bands><master-data name="MasterData1" height="20">)"
                                   R"(<text name="Who" width="100" height="20">[frxDBDataset1."LoginID"]</text>)"
                                   R"(</master-data></bands></chronvale-report>)"))
                       .toUtf8());
        return path;
    }

    std::unique_ptr<TfrmReports> reportWindow() {
        auto window = std::make_unique<TfrmReports>(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_mail);
        window->engine().setPreviewer(&m_previewer);
        window->edtFromDate = QDate(2026, 1, 1);
        window->edtToDate = QDate(2026, 12, 31);
        return window;
    }

    // Each path returns whether it was refused (a warning, a failed command, a field that cannot be changed).
    bool reportFromTheWindow(const QString& sql) {
        writeTemplate(QStringLiteral("Hostile"), sql);
        auto window = reportWindow();
        window->SelectNode({window->RootNode, QStringLiteral("Hostile")});
        m_prompt.messages.clear();
        window->Execute(QStringLiteral("PrintPreview1"));
        return m_prompt.lastText().contains(kRefusal);
    }

    bool reportFromTheCommandLine(const QString& sql) {
        writeTemplate(QStringLiteral("Hostile"), sql);
        CommandResult result;
        ConsolePrompt prompt(result, true);
        const CommandLine command = CommandLine::parse(
            {QStringLiteral("chronvale"), QStringLiteral("report"), QStringLiteral("Hostile"), QStringLiteral("--from"),
             QStringLiteral("2026-01-01"), QStringLiteral("--to"), QStringLiteral("2026-12-31"),
             QStringLiteral("--pdf"), m_home.path() + QStringLiteral("/hostile.pdf")});
        ReportCommand(*m_dm, prompt, m_windows, m_clock, *m_mail).run(command, result);
        return result.exitCode != ExitCode::Done && result.err.contains(kRefusal);
    }

    bool designerTest(const QString& sql) {
        auto window = reportWindow();
        TfrmReportDesigner designer(
            window->engine(), m_prompt, m_config->ReportsPath,
            DesignerQueries(m_dm->database(), [&window](const QString& dataSource, const QString& text) {
                return window->ComposeStatement(dataSource, text);
            }));
        return designer.testStatement(ReportTemplate::MainDataSource, sql).error.contains(kRefusal);
    }

    std::unique_ptr<TfrmTables> timeHistory() {
        auto window = std::make_unique<TfrmTables>(*m_dm, m_prompt, m_windows, m_clock);
        window->FormShow();
        window->PickEntry(TimeHistoryEntry);
        return window;
    }

    bool paste(const QString& text) {
        auto window = timeHistory();
        m_prompt.messages.clear();
        return window->PasteRows(text) == 0 && m_prompt.lastText().startsWith(QLatin1String("Nothing was pasted."));
    }

    std::unique_ptr<TMail> m_mail;
    GeneratingPreviewer m_previewer;
    QTemporaryDir m_reports;
    int m_ownRecord = -1;
};

} // namespace

TEST_P(LevelUserPathsTest, EveryPathIsRefusedAndChangesNothing) {
    struct Case {
        QString name;
        std::function<bool()> refused;
    };
    QList<Case> cases;
    for (const char* sql : kHostileTemplates) {
        const QString text = QString::fromLatin1(sql);
        cases.append({QStringLiteral("report window: ") + text, [this, text] { return reportFromTheWindow(text); }});
        cases.append(
            {QStringLiteral("command line report: ") + text, [this, text] { return reportFromTheCommandLine(text); }});
        cases.append({QStringLiteral("designer test: ") + text, [this, text] { return designerTest(text); }});
    }
    const QString own = QStringLiteral(R"("","ursula","C","P1","T","2026-03-05 09:00:00","2026-03-05 10:00:00",)");
    const QString tail = QStringLiteral(R"("0","","0","1","","0","0")");
    cases.append({QStringLiteral("data manager: own record handed to another login"), [this] {
                      auto window = timeHistory();
                      const int column = window->GridTable()->indexOf(QStringLiteral("LoginID"));
                      for (qint64 row = 0; row < window->gridRowCount(); ++row) {
                          if (window->gridValue(row, 0).toInt() == m_ownRecord)
                              return !window->setGridText(row, column, QStringLiteral("bob"));
                      }
                      return false;
                  }});
    const struct {
        const char* name;
        QString line;
    } pastes[] = {
        {"another login", QStringLiteral(R"("","bob","C","P1","T","2026-03-05 09:00:00","2026-03-05 10:00:00",)") +
                              QStringLiteral(R"("","0","","0","1","","0","0")")},
        {"end before start",
         QStringLiteral(R"("","ursula","C","P1","T","2026-03-05 10:00:00","2026-03-05 09:00:00",)") +
             QStringLiteral(R"("","0","","0","1","","0","0")")},
        {"NumItems -5", own + QStringLiteral(R"("","0","","0","1","","-5","0")")},
        {"BillingType 99", own + QStringLiteral(R"("","0","","0","1","","0","99")")},
        {"unbalanced quote", own + QStringLiteral(R"("a "quoted" comment,"0","","0","1","","0","0")")},
        {"a field too few", own + QStringLiteral(R"("","0","","0","1","","0")")},
        {"10 MB comment", own + QLatin1Char('"') + QString(10 * 1024 * 1024, QLatin1Char('x')) + QLatin1Char('"') +
                              QLatin1Char(',') + tail},
    };
    for (const auto& item : pastes) {
        // A good line first: all or nothing means it does not go in either.
        const QString text =
            own + QStringLiteral(R"("fine",)") + tail + QLatin1Char('\n') + item.line + QLatin1Char('\n');
        cases.append(
            {QStringLiteral("data manager paste: ") + QLatin1String(item.name), [this, text] { return paste(text); }});
    }
    cases.append({QStringLiteral("options: the firm's late interest"), [this] {
                      TfrmOptions options(*m_config, *m_dm, *m_mail, m_prompt, m_windows);
                      const bool readOnly = !options.Reporting.edtLateInterest.enabled;
                      options.Reporting.edtLateInterest.text = QStringLiteral("99");
                      return readOnly && options.OK() && m_config->LateInterestRate == 10.0;
                  }});
    cases.append({QStringLiteral("manage programs with the data read-only"), [this] {
                      m_config->DataReadOnly = true;
                      NoProcesses processes;
                      TfrmManagePrograms window(*m_dm, m_prompt, processes);
                      window.FormShow();
                      window.Add({0});
                      window.CurrentRow = 0;
                      window.Delete();
                      WatchedProgram edited = window.Tracked.value(0);
                      edited.rate = 99;
                      const bool refused = !window.EditRow(0, edited) && !window.btnAdd.enabled &&
                                           !window.btnDelete.enabled && window.ReadOnly;
                      m_config->DataReadOnly = false;
                      return refused;
                  }});

    for (const Case& item : cases) {
        SCOPED_TRACE(item.name.left(200).toStdString());
        const QStringList before = snapshot();
        m_prompt.messages.clear();
        EXPECT_TRUE(item.refused()) << m_prompt.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

CHV_INSTANTIATE_ENGINES(LevelUserPathsTest);
