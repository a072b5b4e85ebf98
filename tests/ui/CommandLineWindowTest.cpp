#include "app/PromptRedirect.h"
#include "app/SingleInstance.h"
#include "cli/CommandLineRunner.h"

#include "PunchClockViewFixture.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

// The program's command line run as its own process while the punch clock window runs: the punch goes through
// the window's single-instance socket, the window shows it at once and the result comes back to the command line.
class CommandLineWindowTest : public QObject, private PunchClockViewFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void punchesFromTheCommandLineShowInTheWindowAtOnce();

private:
    // Runs "chronvale ARGUMENTS" while this process keeps serving the window; returns its exit code.
    int runProgram(const QStringList& arguments, QString& out, QString& err);

    std::unique_ptr<PromptRedirect> m_redirect;
    std::unique_ptr<SingleInstance> m_instance;
};

void CommandLineWindowTest::init() {
    openDatabase();
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Corporation')"));
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('WEB', 'Website relaunch', 'ACME')"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', 'WEB')"));
    // As the program wires its main window: the window's prompt can be handed to a forwarded command.
    m_redirect = std::make_unique<PromptRedirect>(m_prompt);
    m_model = std::make_unique<TfrmMain>(*m_config, m_session, *m_redirect, m_windows, m_clock);
    m_model->setDataModule(m_dm.get());
    m_view = std::make_unique<TfrmMainView>(*m_model, *m_config);
    m_model->Initialize({QStringLiteral("chronvale")}, {});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // The key follows CHRONVALE_HOME, which the fixture's home set and the program started below inherits.
    m_instance = std::make_unique<SingleInstance>();
    QVERIFY(m_instance->claim());
    m_instance->setCommandHandler([this](const QStringList& arguments) {
        const CommandLineRunner::RunningWindow window{m_model->punchClock(), m_model->SelectedAccount(),
                                                      m_model->mode() != TfrmMain::Mode::Normal};
        const CommandResult result = CommandLineRunner::runInWindow(arguments, window, *m_redirect, m_clock);
        return SingleInstance::Reply{result.exitCode, result.out, result.err};
    });
}

void CommandLineWindowTest::cleanup() {
    m_instance.reset();
    closeAll();
    m_redirect.reset();
}

int CommandLineWindowTest::runProgram(const QStringList& arguments, QString& out, QString& err) {
    QProcess program;
    program.start(QStringLiteral(CHV_PROGRAM), arguments);
    if (!program.waitForStarted(10000))
        return -1;
    // Not waitForFinished: the window must go on answering its socket meanwhile.
    QElapsedTimer timer;
    timer.start();
    while (program.state() != QProcess::NotRunning && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    out = QString::fromLocal8Bit(program.readAllStandardOutput());
    err = QString::fromLocal8Bit(program.readAllStandardError());
    return program.state() == QProcess::NotRunning ? program.exitCode() : -1;
}

void CommandLineWindowTest::punchesFromTheCommandLineShowInTheWindowAtOnce() {
    auto* in = m_view->findChild<QLineEdit*>(QStringLiteral("edtIn"));
    auto* out = m_view->findChild<QLineEdit*>(QStringLiteral("edtOut"));
    QString stdOut, stdErr;
    QCOMPARE(runProgram({QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("ACME"), QStringLiteral("WEB"),
                         QStringLiteral("DESIGN")},
                        stdOut, stdErr),
             0);
    QCOMPARE(stdOut, QStringLiteral("Punched in at 09:00:00: client ACME, project WEB, task DESIGN\n"));
    // The window's own clock stands at 09:00: the time shows it was the window that punched.
    QTRY_COMPARE_WITH_TIMEOUT(in->text(), QStringLiteral("09:00:00"), 1000);

    m_clock.advanceSecs(30 * 60);
    QCOMPARE(runProgram({QStringLiteral("punch"), QStringLiteral("out")}, stdOut, stdErr), 0);
    QTRY_COMPARE_WITH_TIMEOUT(out->text(), QStringLiteral("09:30:00"), 1000);
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtTimeSpent"))->text(), QStringLiteral("00:30:00"));

    // A refusal goes back to the command line; the window shows no dialog. (The window's own "Out" would do
    // nothing here: it still shows the last charge.)
    QCOMPARE(runProgram({QStringLiteral("punch"), QStringLiteral("out")}, stdOut, stdErr), 1);
    QVERIFY2(stdErr.endsWith(QStringLiteral("\nWarning: You have not punched in.\n")) ||
                 stdErr == QStringLiteral("Warning: You have not punched in.\n"),
             qPrintable(stdErr));
    QVERIFY(m_prompt.messages.isEmpty());
}

QTEST_MAIN(CommandLineWindowTest)
#include "CommandLineWindowTest.moc"
