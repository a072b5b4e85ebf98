#include "app/ShippedFiles.h"
#include "app/TConfig.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

struct Layout {
    const char* name;
    QStringList files;     // below the temporary root
    const char* program;   // the program's folder, below the root
    const char* languages; // the expected folders, below the root
    const char* help;
};

class ShippedFilesLayoutTest : public testing::TestWithParam<Layout> {};

TEST_P(ShippedFilesLayoutTest, FindsTheFoldersOfTheLayout) {
    const Layout& layout = GetParam();
    QTemporaryDir root;
    for (const QString& file : layout.files)
        touch(root.filePath(file));
    const QString base = root.path() + QLatin1Char('/');

    const ShippedFiles files = ShippedFiles::locate(base + QString::fromLatin1(layout.program));

    EXPECT_EQ(files.languages.toStdString(), (base + QString::fromLatin1(layout.languages)).toStdString());
    EXPECT_EQ(files.help.toStdString(), (base + QString::fromLatin1(layout.help)).toStdString());
    EXPECT_EQ(files.helpPage().toStdString(), (base + QString::fromLatin1(layout.help) + "index.html").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShippedFilesLayoutTest,
    testing::Values(
        // cmake --install: <prefix>/bin and <prefix>/share/chronvale.
        Layout{
            "installed",
            {"usr/bin/chronvale", "usr/share/chronvale/languages/Deutsch.lng", "usr/share/chronvale/help/index.html"},
            "usr/bin",
            "usr/share/chronvale/languages/",
            "usr/share/chronvale/help/"},
        // The folder is given without its separator, and through a detour: the result is the same.
        Layout{"installed, path with a detour",
               {"opt/cv/bin/chronvale", "opt/cv/share/chronvale/languages/Deutsch.lng"},
               "opt/cv/lib/../bin/",
               "opt/cv/share/chronvale/languages/",
               "opt/cv/share/chronvale/help/"},
        // The build folder: the language files beside the program, the guide below it.
        Layout{"build folder",
               {"build/chronvale", "build/Deutsch.lng", "build/help/index.html"},
               "build",
               "build/",
               "build/help/"},
        // A share/ folder of another program beside the build does not count.
        Layout{"build folder beside another share folder",
               {"work/build/chronvale", "work/build/Deutsch.lng", "work/share/other/x.lng"},
               "work/build",
               "work/build/",
               "work/build/help/"},
        // Nothing shipped anywhere: the program's folder, where nothing is found and nothing is offered.
        Layout{"nothing shipped", {"bin/chronvale"}, "bin", "bin/", "bin/help/"}),
    [](const testing::TestParamInfo<Layout>& testCase) {
        std::string name = testCase.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The settings object looks beside the running program (the test program lies in the build tree).
TEST(ShippedFilesTest, SettingsTakeTheFoldersOfTheRunningProgram) {
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    TConfig config(prompt, clock);
    const ShippedFiles expected = ShippedFiles::locate(QCoreApplication::applicationDirPath());

    EXPECT_EQ(config.ShippedLanguagesPath.toStdString(), expected.languages.toStdString());
    EXPECT_EQ(config.HelpPath.toStdString(), expected.help.toStdString());
    config.Language = QStringLiteral("Deutsch");
    EXPECT_EQ(config.ShippedLanguageFile().toStdString(), (expected.languages + "Deutsch.lng").toStdString());
}

} // namespace
