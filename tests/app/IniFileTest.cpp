/*
 * Checks IniFile's in-memory parsing and editing, typed reads with fallbacks, reals that follow
 * the workstation locale, date times stored as day numbers, loading and saving with encoding
 * checks and file modes, and the test that tells settings text apart from other content. Most
 * tests fill an IniFile through setText and read it with readString or the typed readers. The file
 * tests work in a TempHome folder through load, loadSettingsFile and save. Section and key names
 * match regardless of case throughout.
 */
#include "app/IniFile.h"
#include "app/ChvError.h"
#include "app/WorkstationLocale.h"

#include "FileMode.h"
#include "TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

// The value is everything after the first '=', so "Custom=x=y" reads "x=y".
TEST(IniFile, NamesCompareWithoutCaseAndOtherSectionsSurviveASave) {
    IniFile ini;
    ini.setText(QStringLiteral("; kept\n[Options]\nPort=3306\nCustom=x=y\n\n[Other]\nKeep=me\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("port")), QStringLiteral("3306"));
    EXPECT_EQ(ini.readString(QStringLiteral("options"), QStringLiteral("custom")), QStringLiteral("x=y"));

    // The expected text traces the edits. Rewriting PORT keeps the stored name "Port" and its
    // place. New goes at the end of Options, before its blank line. The unknown section Third is
    // added last, after a blank line. The comment line and the Other section survive unchanged.
    ini.writeString(QStringLiteral("options"), QStringLiteral("PORT"), QStringLiteral("5432"));
    ini.writeString(QStringLiteral("Options"), QStringLiteral("New"), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Third"), QStringLiteral("A"), QStringLiteral("b"));
    EXPECT_EQ(ini.text(), QStringLiteral("; kept\n[Options]\nPort=5432\nCustom=x=y\nNew=1\n\n[Other]\nKeep=me\n\n"
                                         "[Third]\nA=b\n"));
}

TEST(IniFile, TypedValuesFallBackOnMissingOrInvalidText) {
    IniFile ini;
    // readBool reads "7" as true and returns the default for a missing key. readInt parses the
    // negative value and falls back to 42 on "abc".
    ini.setText(QStringLiteral("[S]\nB=7\nBad=abc\nNeg=-3\nReal=2.5\n"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("B"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("Bad"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("Missing"), false));
    EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("Neg"), 0), -3);
    EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("Bad"), 42), 42);
    EXPECT_DOUBLE_EQ(ini.readReal(QStringLiteral("S"), QStringLiteral("Real"), 0), 2.5);
}

TEST(IniFile, RealsFollowTheWorkstationDecimalSeparator) {
    // The current locale is saved and put back at the end; a failed EXPECT does not stop the test
    // before that.
    const WorkstationLocale saved = WorkstationLocale::current();
    WorkstationLocale comma = saved;
    comma.decimalSeparator = QLatin1Char(',');
    WorkstationLocale::setCurrent(comma);
    IniFile ini;
    // With ',' as the decimal separator, 0.25 is stored as "0,25" and reads back as 0.25.
    ini.writeReal(QStringLiteral("S"), QStringLiteral("R"), 0.25);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("R")), QStringLiteral("0,25"));
    EXPECT_DOUBLE_EQ(ini.readReal(QStringLiteral("S"), QStringLiteral("R"), 0), 0.25);
    WorkstationLocale::setCurrent(saved);
}

TEST(IniFile, DateTimesAreDayNumbers) {
    // Day numbers count days and fractions of a day. Noon on 1900-01-01 is 2.5, so day 0 begins at
    // midnight two days earlier, on 1899-12-30.
    const QDateTime noon(QDate(1900, 1, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(IniFile::toDayNumber(noon), 2.5);
    EXPECT_EQ(IniFile::fromDayNumber(2.5), noon);
    const QDateTime moment(QDate(2026, 12, 12), QTime(17, 45, 30));
    // A round trip must keep the time exact to the second.
    EXPECT_EQ(IniFile::fromDayNumber(IniFile::toDayNumber(moment)), moment);
}

TEST(IniFile, UnreadableFileIsAnErrorAndSavedFilesAreOwnerOnly) {
    TempHome home;
    // A folder sits at the .ini path, so loading it must throw ChvError.
    const QString folderAsFile = home.path() + QStringLiteral("/dir.ini");
    QDir().mkpath(folderAsFile);
    IniFile unreadable(folderAsFile);
    EXPECT_THROW(unreadable.load(), ChvError);

    IniFile ini(home.path() + QStringLiteral("/new.ini"));
    // The value with a line break comes back with a blank in its place. The saved file must have
    // neither the group nor the other read bit.
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("line\nbreak"));
    ini.save();
    EXPECT_EQ(QFile::permissions(ini.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    IniFile back(ini.fileName());
    back.load();
    EXPECT_EQ(back.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("line break"));
}

// A file in a legacy code page is refused like an unreadable one; other Unicode forms carry a byte-order mark.
TEST(IniFile, TextThatIsNotUtf8IsRefusedNamingTheFile) {
    TempHome home;
    // Writes raw bytes to a file in the home folder and returns its path; the result of open is
    // not checked.
    const auto fileWith = [&](const char* name, const QByteArray& bytes) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    };
    // The lone FC byte is not valid UTF-8. load must throw, with the file name in the message, and
    // loadSettingsFile must throw as well.
    IniFile latin1(fileWith("latin1.ini", "[Options]\nDataBaseName=Zeiten-M\xfcller\n"));
    try {
        latin1.load();
        ADD_FAILURE() << "a Latin-1 file was read";
    } catch (const ChvError& error) {
        EXPECT_TRUE(error.message().contains(latin1.fileName())) << error.message().toStdString();
    }
    EXPECT_THROW(latin1.loadSettingsFile(), ChvError);

    // The same text encoded as UTF-8 loads, and the ü comes back intact.
    IniFile utf8(fileWith("utf8.ini", "[Options]\nDataBaseName=Zeiten-M\xc3\xbcller\n"));
    utf8.loadSettingsFile();
    EXPECT_EQ(utf8.readString(QStringLiteral("Options"), QStringLiteral("DataBaseName")),
              QStringLiteral("Zeiten-M\u00fcller"));
    // Builds UTF-16LE bytes, low byte first after the FF FE mark; the marked file must load and
    // decode the ü.
    QByteArray utf16("\xff\xfe");
    for (const QChar c : QStringLiteral("[S]\nK=\u00fc\n")) {
        utf16.append(static_cast<char>(c.unicode() & 0xff));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    IniFile marked(fileWith("utf16.ini", utf16));
    marked.load();
    EXPECT_EQ(marked.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("\u00fc"));
}

// Reading stays linear in the sections and in the keys of one section (bench/SettingsBench.cpp times 200,000
// sections); the first of a repeated section or key is the one read.
TEST(IniFile, LargeFilesReadLinearlyAndRepeatsKeepTheFirst) {
    // Builds 100,000 keys in one section, then 100,000 one-key sections. It then adds a repeated
    // section5 and MESSAGES, differing only in case, with repeated keys.
    QString text = QStringLiteral("[Messages]\n");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("Text %1=Tekst %1\n").arg(i);
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("[Section%1]\nKey=%1\n").arg(i);
    text += QStringLiteral("[section5]\nkey=again\nOther=x\n[MESSAGES]\ntext 7=late\n");
    QElapsedTimer timer;
    timer.start();
    IniFile ini;
    ini.setText(text);
    // Samples every 997th index, 0 through 99,700. Each lookup uses a different case from the
    // stored names.
    for (int i = 0; i < 100000; i += 997) {
        EXPECT_EQ(ini.readString(QStringLiteral("section%1").arg(i), QStringLiteral("KEY")), QString::number(i));
        EXPECT_EQ(ini.readString(QStringLiteral("messages"), QStringLiteral("text %1").arg(i)),
                  QStringLiteral("Tekst %1").arg(i));
    }
    // A quadratic reading took minutes here; a linear one well under a second, so the bound leaves room for a
    // loaded machine.
    EXPECT_LT(timer.elapsed(), 10000);
    // The first occurrence wins: Section5 reads "5", not "again", and Text 7 reads "Tekst 7", not
    // "late".
    EXPECT_EQ(ini.readString(QStringLiteral("Section5"), QStringLiteral("Key")), QStringLiteral("5"));
    EXPECT_EQ(ini.readString(QStringLiteral("Messages"), QStringLiteral("Text 7")), QStringLiteral("Tekst 7"));

    ini.writeString(QStringLiteral("Section5"), QStringLiteral("New"), QStringLiteral("n"));
    ini.deleteKey(QStringLiteral("Section5"), QStringLiteral("key"));
    EXPECT_EQ(ini.readString(QStringLiteral("Section5"), QStringLiteral("New")), QStringLiteral("n"));
    // hasKey must report false even though the text also had key=again under the repeated
    // section5.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Section5"), QStringLiteral("Key")));
    // Erasing Section4 through another case must leave its neighbour Section6 intact.
    ini.eraseSection(QStringLiteral("SECTION4"));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Section4")));
    EXPECT_EQ(ini.readString(QStringLiteral("Section6"), QStringLiteral("Key")), QStringLiteral("6"));
}

// Settings text needs at least one named section. Comments, stray lines, CRLF, form feeds and tabs
// are tolerated. Empty or blank text, only comments, keys without a section, an empty name "[]"
// and any NUL character are refused.
TEST(IniFile, SettingsTextNeedsASectionAndNoBinaryContent) {
    const struct {
        QString text;
        bool settings;
    } cases[] = {
        {QStringLiteral("[Options]\nProtocol=postgresql\n"), true},
        {QStringLiteral("; old notes\n[Options]\nSomethingNew=1\nstray line\n\n[Defaults]\r\nRound=0\r\n"), true},
        {QStringLiteral("[Options]\nClientTerm=Kunde\u00fc\fnext\tpage\n"), true},
        {QString(), false},
        {QStringLiteral("  \n\n"), false},
        {QStringLiteral("; only a comment\n"), false},
        {QStringLiteral("Protocol=postgresql\nIPAddr=db.firm\n"), false},
        {QStringLiteral("[]\nProtocol=postgresql\n"), false},
        {QStringLiteral("[Options]\nProtocol=postgre") + QChar(0) + QStringLiteral("sql\n"), false},
        {QStringLiteral("SQLite format 3") + QChar(0) + QChar(0x10) + QStringLiteral("[Options]\n"), false},
    };
    for (const auto& [text, settings] : cases)
        EXPECT_EQ(IniFile::isSettingsText(text), settings) << text.toStdString();
}

TEST(IniFile, NewFilesAreOwnerOnlyAndExistingOnesKeepTheirMode) {
    TempHome home;
    // Under a 022 mask a new file would get 0644 (0666 without 022); the saved new file must still
    // be 0600.
    const ScopedUmask usualMask(022);
    IniFile fresh(home.path() + QStringLiteral("/fresh.ini"));
    fresh.writeString(QStringLiteral("Options"), QStringLiteral("DBPassword"), QStringLiteral("scrambled"));
    fresh.save();
    EXPECT_EQ(fileMode(fresh.fileName()), 0600);

    // The first save creates the file owner-only, and chmod then widens it to 0640. The later save
    // must keep 0640.
    IniFile shared(home.path() + QStringLiteral("/shared.ini"));
    shared.save();
    ASSERT_EQ(::chmod(QFile::encodeName(shared.fileName()).constData(), 0640), 0);
    shared.writeString(QStringLiteral("Options"), QStringLiteral("Language"), QStringLiteral("English"));
    shared.save();
    EXPECT_EQ(fileMode(shared.fileName()), 0640);
}
