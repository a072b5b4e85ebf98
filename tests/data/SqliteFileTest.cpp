#include "DataStoreFixture.h"
#include "FileMode.h"

#include "app/ChvError.h"
#include "app/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The SQLite database of a workstation without settings (chvd.db in the data folder), and what becomes of a
// file there that cannot serve as the firm's database.
class SqliteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.Initialize();
        ASSERT_EQ(config.Protocol, QStringLiteral("sqlite"));
        file = config.DataPath + QStringLiteral("chvd.db");
    }

    // The database with its tables and one item, as after the first start; closed again.
    void makeDatabase() {
        TDM dm(config, session, prompt, windows, clock);
        ASSERT_TRUE(dm.Connect()) << dm.ErrorMsg.toStdString();
        dm.exec(QStringLiteral("INSERT INTO Items (ItemID, Description) VALUES ('A', 'kept')"));
    }

    // A data module that waits only briefly for a lock (the program waits five seconds).
    std::unique_ptr<TDM> dataModule(const QString& moreOptions = QString()) {
        auto dm = std::make_unique<TDM>(config, session, prompt, windows, clock);
        QSqlDatabase connection = dm->database();
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200") + moreOptions);
        return dm;
    }

    // A second program holding the database for writing.
    struct OtherProgram {
        explicit OtherProgram(const QString& file) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
        }
        ~OtherProgram() { QSqlDatabase::removeDatabase(QStringLiteral("other-program")); }
        void exec(const QString& sql) {
            QSqlQuery query(QSqlDatabase::database(QStringLiteral("other-program")));
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        }
    };

    QStringList dataFolderEntries() const {
        return QDir(config.DataPath).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }
    int items(TDM& dm) { return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(); }

    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    TConfig config{prompt, clock};
    Session session = Session::OfDesktopUser();
    QString file;
};

} // namespace

TEST_F(SqliteFileTest, NewDatabaseAndItsLogFilesAreForTheirOwnerOnly) {
    const ScopedUmask usualMask(022);
    TDM dm(config, session, prompt, windows, clock);
    ASSERT_TRUE(dm.Initialize()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    dm.exec(QStringLiteral("INSERT INTO Items (ItemID) VALUES ('A')"));
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(fileMode(file + QLatin1String(suffix)), 0600) << suffix;
}

// Only a missing file becomes a new database. One that is there is reported with its path on the start, the
// Network page opens as after a failed connection, and neither the file nor the folder gets anything written.
TEST_F(SqliteFileTest, FileThatIsNoDatabaseIsReportedAndLeftAsItWas) {
    const struct {
        const char* what;
        std::function<void()> make;
        QString reason;
    } cases[] = {
        {"empty (0 bytes)", [&] { writeBytes(file, QByteArray()); },
         QStringLiteral("The database file is empty (0 bytes):")},
        {"a folder in its place (cannot be opened)", [&] { QDir().mkpath(file); },
         QStringLiteral("The database file cannot be read:")},
        {"a link that leads nowhere", [&] { QFile::link(config.DataPath + QStringLiteral("gone.db"), file); },
         QStringLiteral("The database file cannot be read:")},
        {"damaged", [&] { writeBytes(file, QByteArray("no database here. ").repeated(500)); },
         QStringLiteral("The file cannot be read as a database:")},
    };
    for (const auto& [what, make, reason] : cases) {
        SCOPED_TRACE(what);
        QDir(config.DataPath).removeRecursively();
        QDir().mkpath(config.DataPath);
        make();
        const QByteArray before = readBytes(file);
        prompt.messages.clear();
        windows.opened.clear();
        windows.arguments.clear();
        windows.result = false;

        TDM dm(config, session, prompt, windows, clock);
        EXPECT_FALSE(dm.Initialize());
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages[0].text.contains(reason + QStringLiteral(" \"") + file + QLatin1Char('"')))
            << prompt.messages[0].text.toStdString();
        ASSERT_EQ(windows.opened, QStringList{QStringLiteral("openOptions")});
        EXPECT_EQ(windows.arguments[0].value(QStringLiteral("page")).toString(), QStringLiteral("Network"));
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(dataFolderEntries(), QStringList{QStringLiteral("chvd.db")}) << "no -wal, -shm or other file";
    }
}

TEST_F(SqliteFileTest, UnreadableModeIsReported) {
    if (runsAsRoot())
        GTEST_SKIP() << "root reads a file of mode 000; the folder-in-its-place case covers the open failure";
    makeDatabase();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    windows.result = false;
    TDM dm(config, session, prompt, windows, clock);
    EXPECT_FALSE(dm.Initialize());
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("The database file cannot be read: \"") + file));
    ::chmod(QFile::encodeName(file).constData(), 0600);
}

// A database that opens but takes no writes would let a punch look as if it had worked: it is refused at the
// connection, with its path.
TEST_F(SqliteFileTest, ReadOnlyDatabaseIsReportedAtTheConnection) {
    makeDatabase();
    std::unique_ptr<TDM> dm;
    if (runsAsRoot()) {
        dm = dataModule(QStringLiteral(";QSQLITE_OPEN_READONLY")); // root writes whatever the file's mode says
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        dm = dataModule();
    }
    EXPECT_FALSE(dm->Connect());
    EXPECT_TRUE(dm->ErrorMsg.contains(QStringLiteral("The database file is read-only: \"") + file +
                                      QStringLiteral("\". Nothing can be saved in it.")))
        << dm->ErrorMsg.toStdString();
    EXPECT_FALSE(dm->isOpen());

    ::chmod(QFile::encodeName(file).constData(), 0600);
    TDM again(config, session, prompt, windows, clock);
    ASSERT_TRUE(again.Connect()) << again.ErrorMsg.toStdString();
    EXPECT_EQ(items(again), 1);
}

// SQLite made the -wal and -shm files while the database file was read-only (with its mode); once the file's
// mode is restored, they must not keep the database read-only.
TEST_F(SqliteFileTest, LogFilesLeftReadOnlyFollowTheRestoredDatabaseMode) {
    makeDatabase();
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = file + QLatin1String(suffix);
        writeBytes(side, QByteArray());
        ASSERT_EQ(::chmod(QFile::encodeName(side).constData(), 0444), 0);
    }
    TDM dm(config, session, prompt, windows, clock);
    ASSERT_TRUE(dm.Connect()) << dm.ErrorMsg.toStdString();
    EXPECT_EQ(fileMode(file + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(fileMode(file + QStringLiteral("-shm")), 0600);
    dm.exec(QStringLiteral("INSERT INTO Items (ItemID) VALUES ('B')"));
    EXPECT_EQ(items(dm), 2);
}

TEST_F(SqliteFileTest, LockedDatabaseIsReportedAndNothingIsSaved) {
    makeDatabase();
    OtherProgram other(file);
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    std::unique_ptr<TDM> dm = dataModule();
    EXPECT_FALSE(dm->Connect());
    EXPECT_TRUE(dm->ErrorMsg.contains(QStringLiteral("The database file is locked by another program: \"") + file))
        << dm->ErrorMsg.toStdString();
    other.exec(QStringLiteral("ROLLBACK"));

    // Locked while the program runs: the statement fails with the same clear message.
    dm = dataModule();
    ASSERT_TRUE(dm->Connect()) << dm->ErrorMsg.toStdString();
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        dm->exec(QStringLiteral("INSERT INTO Items (ItemID) VALUES ('B')"));
        ADD_FAILURE() << "a write into a locked database must fail";
    } catch (const ChvError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("The database file is locked by another program: \"") +
                                               file + QStringLiteral("\". Nothing was saved.")))
            << error.message().toStdString();
    }
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(items(*dm), 1);
}

// Machine settings that do not read open no database at all: not the server they named, and no new local one.
TEST_F(SqliteFileTest, MachineSettingsThatDoNotReadOpenNoDatabase) {
    QDir().mkpath(home.commonData());
    writeBytes(config.CommonDefaultIniFile, "Protocol=postgresql\nIPAddr=db.firm\n"); // no [Options] line
    config.Initialize();
    windows.result = false;
    TDM dm(config, session, prompt, windows, clock);
    EXPECT_FALSE(dm.Initialize());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains(QLatin1Char('"') + config.CommonDefaultIniFile + QLatin1Char('"')))
        << prompt.messages[0].text.toStdString();
    ASSERT_EQ(windows.opened, QStringList{QStringLiteral("openOptions")});
    EXPECT_EQ(windows.arguments[0].value(QStringLiteral("page")).toString(), QStringLiteral("Network"));
    EXPECT_EQ(TDM::CreateSchemaCommand(config, prompt, windows, clock), 1);
    EXPECT_TRUE(dataFolderEntries().isEmpty()) << dataFolderEntries().join(QLatin1Char(' ')).toStdString();

    // The user confirms the settings on the Network page (here the local default): now the program connects.
    windows.onOpen = [&](const QString&, const QVariantMap&) {
        EXPECT_TRUE(config.acceptMachineSettings());
        config.SaveMachineSettings();
        return true;
    };
    EXPECT_TRUE(dm.Initialize());
    EXPECT_TRUE(QFileInfo::exists(file));
}
