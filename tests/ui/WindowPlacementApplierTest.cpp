/*
 * Drives WindowPlacementApplier against real QWidgets and a temporary ini file. Save writes a
 * window's geometry under a section named after its object name, and restore reads it back. A
 * Maximized key under that section maximises the widget, a null window is reported through the
 * prompt, and keepOnScreen pulls a far-off window back inside the screen. Each test builds its own
 * QTemporaryDir and ScriptedPrompt, so nothing carries from one test to the next.
 */
#include "app/WindowPlacementApplier.h"
#include "app/IniFile.h"

#include "ScriptedPrompt.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// The placement rules carried to a real widget: saved at close, restored on activation.
class WindowPlacementApplierTest : public QObject {
    Q_OBJECT
private slots:
    void savesAndRestoresTheGeometry();
    void restoresTheMaximisedState();
    void reportsAMissingWindow();
    void describesTheScreens();
};

void WindowPlacementApplierTest::savesAndRestoresTheGeometry() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chv.ini"));
    ScriptedPrompt prompt;
    QWidget window;
    // The object name is the ini section the placement goes under; the checks below read section
    // "frmMain".
    window.setObjectName(QStringLiteral("frmMain"));
    window.move(60, 70);
    window.resize(320, 240);
    QVERIFY(WindowPlacementApplier::save(prompt, &window, file));

    IniFile ini(file);
    ini.load();
    QCOMPARE(ini.readInt(QStringLiteral("frmMain"), QStringLiteral("Width"), -1), 320);
    QCOMPARE(ini.readInt(QStringLiteral("frmMain"), QStringLiteral("Left"), -1), 60);

    // Moving and shrinking the window first proves that the 60,70 320x240 seen after restore came
    // from the file, not from the widget's old state.
    window.move(5, 5);
    window.resize(100, 100);
    QVERIFY(WindowPlacementApplier::restore(prompt, &window, file));
    const WindowGeometry restored = WindowPlacementApplier::geometryOf(window);
    QCOMPARE(restored.left, 60);
    QCOMPARE(restored.top, 70);
    QCOMPARE(restored.width, 320);
    QCOMPARE(restored.height, 240);
    // A successful round trip raises no message through the prompt.
    QVERIFY(prompt.messages.isEmpty());
}

void WindowPlacementApplierTest::restoresTheMaximisedState() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chv.ini"));
    IniFile ini(file);
    // Only the Maximized key is written, so the maximised state needs no stored size or position.
    ini.writeBool(QStringLiteral("dmMain"), QStringLiteral("Maximized"), true);
    ini.save();
    ScriptedPrompt prompt;
    QWidget window;
    window.setObjectName(QStringLiteral("dmMain"));
    QVERIFY(WindowPlacementApplier::restore(prompt, &window, file));
    QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
}

void WindowPlacementApplierTest::reportsAMissingWindow() {
    ScriptedPrompt prompt;
    // The path cannot exist, so only the null window decides the outcome, which is read from the
    // prompt's last message.
    QVERIFY(!WindowPlacementApplier::save(prompt, nullptr, QStringLiteral("/nonexistent/Chv.ini")));
    QCOMPARE(prompt.lastText(), QStringLiteral("Form unassigned."));
    QCOMPARE(prompt.messages.last().caption, QStringLiteral("Error"));
}

void WindowPlacementApplierTest::describesTheScreens() {
    const ScreenLayout screens = WindowPlacementApplier::currentScreens();
    QVERIFY(!screens.monitors.isEmpty());
    QVERIFY(screens.screen.width() > 0);
    QWidget window;
    // Three screen widths and heights away lies well off the screen; the 200x100 window is
    // expected to be clamped so its right and bottom edges meet the screen's, e.g. x = width −
    // 200.
    window.move(screens.screen.width() * 3, screens.screen.height() * 3);
    window.resize(200, 100);
    QVERIFY(WindowPlacementApplier::keepOnScreen(window));
    QCOMPARE(window.x(), screens.screen.width() - 200);
    QCOMPARE(window.y(), screens.screen.height() - 100);
    // A second call on the already clamped window returns false, so the result tells whether the
    // window had to be moved.
    QVERIFY(!WindowPlacementApplier::keepOnScreen(window));
}

QTEST_MAIN(WindowPlacementApplierTest)
#include "WindowPlacementApplierTest.moc"
