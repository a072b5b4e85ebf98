#include "app/IniFile.h"
#include "app/ChvError.h"
#include "app/WorkstationLocale.h"

#include "FileMode.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(IniFile, NamesCompareWithoutCaseAndOtherSectionsSurviveASave) {
    IniFile ini;
    ini.setText(QStringLiteral("; kept\n[Options]\nPort=3306\nCustom=x=y\n\n[Other]\nKeep=me\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("port")), QStringLiteral("3306"));
    EXPECT_EQ(ini.readString(QStringLiteral("options"), QStringLiteral("custom")), QStringLiteral("x=y"));

    ini.writeString(QStringLiteral("options"), QStringLiteral("PORT"), QStringLiteral("5432"));
    ini.writeString(QStringLiteral("Options"), QStringLiteral("New"), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Third"), QStringLiteral("A"), QStringLiteral("b"));
    EXPECT_EQ(ini.text(), QStringLiteral("; kept\n[Options]\nPort=5432\nCustom=x=y\nNew=1\n\n[Other]\nKeep=me\n\n"
                                         "[Third]\nA=b\n"));
}

TEST(IniFile, TypedValuesFallBackOnMissingOrInvalidText) {
    IniFile ini;
    ini.setText(QStringLiteral("[S]\nB=7\nBad=abc\nNeg=-3\nReal=2.5\n"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("B"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("Bad"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("Missing"), false));
    EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("Neg"), 0), -3);
    EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("Bad"), 42), 42);
    EXPECT_DOUBLE_EQ(ini.readReal(QStringLiteral("S"), QStringLiteral("Real"), 0), 2.5);
}

TEST(IniFile, RealsFollowTheWorkstationDecimalSeparator) {
    const WorkstationLocale saved = WorkstationLocale::current();
    WorkstationLocale comma = saved;
    comma.decimalSeparator = QLatin1Char(',');
    WorkstationLocale::setCurrent(comma);
    IniFile ini;
    ini.writeReal(QStringLiteral("S"), QStringLiteral("R"), 0.25);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("R")), QStringLiteral("0,25"));
    EXPECT_DOUBLE_EQ(ini.readReal(QStringLiteral("S"), QStringLiteral("R"), 0), 0.25);
    WorkstationLocale::setCurrent(saved);
}

TEST(IniFile, DateTimesAreDayNumbers) {
    const QDateTime noon(QDate(1900, 1, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(IniFile::toDayNumber(noon), 2.5);
    EXPECT_EQ(IniFile::fromDayNumber(2.5), noon);
    const QDateTime moment(QDate(2026, 12, 12), QTime(17, 45, 30));
    EXPECT_EQ(IniFile::fromDayNumber(IniFile::toDayNumber(moment)), moment);
}

TEST(IniFile, UnreadableFileIsAnErrorAndSavedFilesAreOwnerOnly) {
    TempHome home;
    const QString folderAsFile = home.path() + QStringLiteral("/dir.ini");
    QDir().mkpath(folderAsFile);
    IniFile unreadable(folderAsFile);
    EXPECT_THROW(unreadable.load(), ChvError);

    IniFile ini(home.path() + QStringLiteral("/new.ini"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("line\nbreak"));
    ini.save();
    EXPECT_EQ(QFile::permissions(ini.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    IniFile back(ini.fileName());
    back.load();
    EXPECT_EQ(back.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("line break"));
}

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
    const ScopedUmask usualMask(022);
    IniFile fresh(home.path() + QStringLiteral("/fresh.ini"));
    fresh.writeString(QStringLiteral("Options"), QStringLiteral("DBPassword"), QStringLiteral("scrambled"));
    fresh.save();
    EXPECT_EQ(fileMode(fresh.fileName()), 0600);

    IniFile shared(home.path() + QStringLiteral("/shared.ini"));
    shared.save();
    ASSERT_EQ(::chmod(QFile::encodeName(shared.fileName()).constData(), 0640), 0);
    shared.writeString(QStringLiteral("Options"), QStringLiteral("Language"), QStringLiteral("English"));
    shared.save();
    EXPECT_EQ(fileMode(shared.fileName()), 0640);
}
