#include "app/WidgetPrompt.h"

#include "PunchClockViewFixture.h"

#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// The SQLite database of a running window shared with other processes of the workstation (the command line, a
// second window). SQLite's locks are the only thing telling another process that this one still uses the database:
// if this process ever opened and closed a descriptor of the database or its -wal and -shm files outside SQLite
// (a file dialog guessing the files' types, a look at the header), the system would drop them all, and the next
// process to close the database would delete the write-ahead log under the window's connection.
class SqliteLocksTest : public QObject, private PunchClockViewFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileDialogsInTheDataFolderLeaveTheLocksInPlace();
    void windowAndCommandLinePunchingAlternatelySeeEveryPunch();

private:
    QString databaseFile() const { return m_dm->database().databaseName(); }
    // This process's locks on the file as /proc/locks lists them ("READ 128 128", ...).
    QStringList locksOn(const QString& file) const;
    QStringList databaseLocks() const { return locksOn(databaseFile()) + locksOn(databaseFile() + "-shm"); }
    // Opens each file dialog of the program on the data folder, lets it list the folder, and cancels it.
    void openAndCancelEachFileDialog();
    // Another process opens the database, reads and closes it.
    void readInAnotherProcess();
    int runProgram(const QStringList& arguments, QString* out = nullptr);

    WidgetPrompt m_widgetPrompt;
};

void SqliteLocksTest::init() {
    openDatabase();
    m_config->SaveMachineSettings(); // the command line started below opens the same database
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Corporation')"));
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('WEB', 'Website relaunch', 'ACME')"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', 'WEB')"));
    m_model = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
    m_model->setDataModule(m_dm.get());
    m_model->UpdateAccounts();
    m_model->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_model->cboProject, m_config->IDsInFirstColumn));
    m_widgetPrompt.setFileDialogHook([](QFileDialog* dialog) {
        // Long enough for the dialog's model to list the folder and to fetch every file's icon and type.
        QTimer::singleShot(1500, dialog, &QDialog::reject);
    });
}

void SqliteLocksTest::cleanup() {
    closeAll();
}

QStringList SqliteLocksTest::locksOn(const QString& file) const {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    const QString pid = QString::number(::getpid());
    const QString inode = QStringLiteral(":%1").arg(info.st_ino);
    QStringList held;
    // "1: POSIX  ADVISORY  READ 4711 08:01:1234 128 128"
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() >= 8 && fields[4] == pid && fields[5].endsWith(inode))
            held << fields[3] + QLatin1Char(' ') + fields[6] + QLatin1Char(' ') + fields[7];
    }
    held.sort();
    return held;
}

void SqliteLocksTest::openAndCancelEachFileDialog() {
    const QString folder = m_config->DataPath;
    QVERIFY(m_widgetPrompt.chooseOpenFile(QStringLiteral("Open"), folder, QStringLiteral("All files (*)")).isEmpty());
    QVERIFY(m_widgetPrompt
                .chooseSaveFile(QStringLiteral("Save"), folder + QStringLiteral("Clients.csv"),
                                QStringLiteral("CSV files (*.csv)"))
                .isEmpty());
    QVERIFY(m_widgetPrompt.chooseFolder(QStringLiteral("Folder"), folder).isEmpty());
}

void SqliteLocksTest::readInAnotherProcess() {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                             QStringLiteral("import sqlite3, sys\n"
                                                            "c = sqlite3.connect(sys.argv[1])\n"
                                                            "c.execute('SELECT COUNT(*) FROM TimeHist').fetchone()\n"
                                                            "c.close()\n"),
                                             databaseFile()});
    QVERIFY2(python.waitForFinished(30000) && python.exitCode() == 0, python.readAllStandardError().constData());
}

int SqliteLocksTest::runProgram(const QStringList& arguments, QString* out) {
    QProcess program;
    program.start(QStringLiteral(CHV_PROGRAM), arguments);
    if (!program.waitForFinished(30000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(program.readAllStandardOutput());
    return program.exitCode();
}

void SqliteLocksTest::fileDialogsInTheDataFolderLeaveTheLocksInPlace() {
    m_model->Execute(QStringLiteral("btnIn"));
    QVERIFY(m_model->IsPunchedIn());
    const QStringList held = databaseLocks();
    QVERIFY2(!held.isEmpty(), "the open connection holds locks on the database and its -shm file");
    QVERIFY(QFile::exists(databaseFile() + "-wal"));

    openAndCancelEachFileDialog();
    QCOMPARE(databaseLocks(), held);
    readInAnotherProcess();
    QVERIFY2(QFile::exists(databaseFile() + "-wal"), "another process's close took this one for gone");

    m_clock.advanceSecs(60);
    m_model->Execute(QStringLiteral("btnOut"));
    QVERIFY(!m_model->IsPunchedIn());
    QString csv;
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("TimeHist"), QStringLiteral("--csv"),
                         m_config->DataPath + QStringLiteral("history.csv")}),
             0);
    QFile exported(m_config->DataPath + QStringLiteral("history.csv"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY2(exported.readAll().contains("09:01:00"), "the punch-out is visible to another process");
}

void SqliteLocksTest::windowAndCommandLinePunchingAlternatelySeeEveryPunch() {
    constexpr int rounds = 60; // four punches each
    for (int round = 0; round < rounds; ++round) {
        m_model->Execute(QStringLiteral("btnIn"));
        m_clock.advanceSecs(60);
        m_model->Execute(QStringLiteral("btnOut"));
        QVERIFY2(!m_model->IsPunchedIn(), qPrintable(m_prompt.lastText()));
        m_clock.advanceSecs(60);
        QCOMPARE(runProgram({QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("ACME"),
                             QStringLiteral("WEB"), QStringLiteral("DESIGN")}),
                 0);
        QCOMPARE(runProgram({QStringLiteral("punch"), QStringLiteral("out")}), 0);
        if (round % 20 == 10)
            openAndCancelEachFileDialog();
    }
    // The window's view: every record of both, all closed, half of them its own.
    QCOMPARE(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE EndTime IS NOT NULL")).toInt(),
             2 * rounds);
    QCOMPARE(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE StartTime < '2026-03-03'")).toInt(),
             rounds);
    QSet<QByteArray> ids;
    for (QSqlQuery query = m_dm->exec(QStringLiteral("SELECT ID FROM TimeHist")); query.next();)
        ids << '"' + query.value(0).toByteArray() + '"';
    // The command line's view: the same records.
    const QString csvFile = m_config->DataPath + QStringLiteral("history.csv");
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("TimeHist"), QStringLiteral("--csv"), csvFile}), 0);
    QFile exported(csvFile);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QSet<QByteArray> exportedIds;
    for (const QByteArray& line : exported.readAll().trimmed().split('\n')) {
        if (line.startsWith('"')) // record fields stand in quotes, the heading's first name does not
            exportedIds << line.left(line.indexOf(','));
    }
    QCOMPARE(exportedIds, ids);
}

QTEST_MAIN(SqliteLocksTest)
#include "SqliteLocksTest.moc"
