/*
 * Tests that restoring a window's placement from INI text applies the saved bounds only when all
 * four numbers are usable. They also check that saving writes those numbers beside any other
 * sections, and that KeepOnScreen pulls back a window that lies on no monitor. The restore cases
 * run against a fixed 1920x1080 screen and share one ScriptedPrompt, whose message list must stay
 * empty unless the window pointer is null. Save and restore are also run as a round trip through
 * the same IniFile.
 */
#include "app/WindowPlacement.h"
#include "app/IniFile.h"

#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

// Section name that RestorePlacement and SavePlacement read and write; the case-insensitive case
// relies on "[FRMMAIN]" still matching it.
const QString kWindow = QStringLiteral("frmMain");
// Screen used for clamping: a saved window ending past 1920 or 1080 is shifted back by its own
// width or height.
const QSize kScreen(1920, 1080);

// Builds an IniFile from raw section text so each case states its settings inline; an empty string
// gives no sections and so no saved placement.
IniFile settingsWith(const QString& section) {
    IniFile ini;
    ini.setText(section);
    return ini;
}

} // namespace

TEST(WindowPlacement, RestoreAppliesTheSavedPlacement) {
    ScriptedPrompt prompt;
    const struct {
        const char* name;
        const char* ini;
        WindowGeometry current;
        WindowGeometry expected;
    } cases[] = {
        {"saved",
         "[frmMain]\nLeft=100\nTop=50\nWidth=400\nHeight=300\nMaximized=0\n",
         {10, 10, 640, 480, false},
         {100, 50, 400, 300, false}},
        {"section compares without case",
         "[FRMMAIN]\nLeft=100\nTop=50\nWidth=400\nHeight=300\n",
         {10, 10, 640, 480, false},
         {100, 50, 400, 300, false}},
        {"below the screen",
         "[frmMain]\nLeft=100\nTop=900\nWidth=400\nHeight=300\n",
         {0, 0, 640, 480, false},
         {100, 780, 400, 300, false}},
        {"beyond the right edge",
         "[frmMain]\nLeft=1800\nTop=10\nWidth=400\nHeight=300\n",
         {0, 0, 640, 480, false},
         {1520, 10, 400, 300, false}},
        {"nothing saved", "", {10, 20, 640, 480, false}, {10, 20, 640, 480, false}},
        {"size only: position unknown",
         "[frmMain]\nWidth=400\nHeight=300\n",
         {10, 20, 640, 480, false},
         {10, 20, 640, 480, false}},
        {"negative position",
         "[frmMain]\nLeft=-5\nTop=50\nWidth=400\nHeight=300\n",
         {10, 20, 640, 480, false},
         {10, 20, 640, 480, false}},
        {"maximised keeps the bounds",
         "[frmMain]\nLeft=100\nTop=50\nWidth=400\nHeight=300\nMaximized=1\n",
         {10, 20, 640, 480, false},
         {10, 20, 640, 480, true}},
        {"maximised by default when it is", "", {10, 20, 640, 480, true}, {10, 20, 640, 480, true}},
        {"taller than the screen",
         "[frmMain]\nLeft=0\nTop=0\nWidth=400\nHeight=1200\n",
         {10, 20, 640, 480, false},
         {10, 20, 640, 480, false}},
        {"other window's section",
         "[dmMain]\nLeft=100\nTop=50\nWidth=400\nHeight=300\n",
         {10, 20, 640, 480, false},
         {10, 20, 640, 480, false}},
    };
    // Each case copies its starting geometry because RestorePlacement edits it in place. Worked:
    // Top=900 with Height=300 overruns 1080, so top becomes 1080-300=780; Left=1800 with Width=400
    // becomes 1920-400=1520. A missing Left and Top, a negative Left, a height over 1080 or
    // another window's section all leave the current bounds. Maximized=1 sets only the flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowGeometry window = c.current;
        // Restore reports success even when nothing usable was saved, so true is expected in every
        // case.
        EXPECT_TRUE(RestorePlacement(prompt, &window, kWindow, settingsWith(QString::fromLatin1(c.ini)), kScreen));
        EXPECT_EQ(window, c.expected);
    }
    // No case that passes a real window may raise a prompt message.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(WindowPlacement, SaveWritesTheFourNumbersAndTheState) {
    ScriptedPrompt prompt;
    IniFile ini = settingsWith(QStringLiteral("[Options]\nShowTips=1\n"));
    const WindowGeometry window{120, 80, 800, 600, true};
    EXPECT_TRUE(SavePlacement(prompt, &window, kWindow, ini));
    EXPECT_EQ(ini.readInt(kWindow, QStringLiteral("Left"), -1), 120);
    EXPECT_EQ(ini.readInt(kWindow, QStringLiteral("Top"), -1), 80);
    EXPECT_EQ(ini.readInt(kWindow, QStringLiteral("Width"), -1), 800);
    EXPECT_EQ(ini.readInt(kWindow, QStringLiteral("Height"), -1), 600);
    EXPECT_TRUE(ini.readBool(kWindow, QStringLiteral("Maximized"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Options"), QStringLiteral("ShowTips"), false));

    // Saving a non-maximised window over the first save and restoring it must reproduce the
    // geometry exactly, since 120+800 and 80+600 both fit the 1920x1080 screen.
    WindowGeometry restored{0, 0, 10, 10, false};
    const WindowGeometry normal{120, 80, 800, 600, false};
    SavePlacement(prompt, &normal, kWindow, ini);
    RestorePlacement(prompt, &restored, kWindow, ini, kScreen);
    EXPECT_EQ(restored, normal);
}

TEST(WindowPlacement, MissingWindowIsReported) {
    ScriptedPrompt prompt;
    IniFile ini;
    // A null window makes both calls return false and report through the prompt instead of
    // touching the INI; exactly two messages are expected, one per call.
    EXPECT_FALSE(RestorePlacement(prompt, nullptr, kWindow, ini, kScreen));
    EXPECT_FALSE(SavePlacement(prompt, nullptr, kWindow, ini));
    ASSERT_EQ(prompt.messages.size(), 2);
    for (const auto& message : prompt.messages) {
        EXPECT_EQ(message.text, QStringLiteral("Form unassigned."));
        EXPECT_EQ(message.caption, QStringLiteral("Error"));
    }
    // The refused save must not have created the window's section.
    EXPECT_FALSE(ini.hasSection(kWindow));
}

// KeepOnScreen returns whether it moved the window. The first monitor spans 0..1920 x 0..1080 and
// the second sits to its right at 1920..3200 x 0..1024, while the clamping screen stays 1920x1080.
TEST(WindowPlacement, KeepOnScreen) {
    ScreenLayout screens;
    screens.screen = QSize(1920, 1080);
    screens.monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        const char* name;
        WindowGeometry window;
        WindowGeometry expected;
        bool moved;
    } cases[] = {
        {"on the first monitor", {100, 100, 400, 300, false}, {100, 100, 400, 300, false}, false},
        {"on the second monitor, past the screen width",
         {2500, 900, 400, 300, false},
         {2500, 900, 400, 300, false},
         false},
        {"corner on the right edge counts", {1920 + 1280, 1024, 400, 300, false}, {3200, 1024, 400, 300, false}, false},
        {"off every monitor", {3300, 1100, 400, 300, false}, {1520, 780, 400, 300, false}, true},
        {"off below only", {100, 1200, 400, 300, false}, {100, 780, 400, 300, false}, true},
        {"off to the left is left alone", {-500, -500, 400, 300, false}, {-500, -500, 400, 300, false}, false},
    };
    // A window whose top-left lies on a monitor stays put, even past the screen width, and a
    // corner exactly at 3200,1024 still counts for the second monitor. Off every monitor, it is
    // clamped into the screen, so 3300,1100 with 400x300 becomes 1520,780. Only overruns to the
    // right or bottom are pulled back, so -500,-500 is left alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowGeometry window = c.window;
        EXPECT_EQ(KeepOnScreen(window, screens), c.moved);
        EXPECT_EQ(window, c.expected);
    }
}
