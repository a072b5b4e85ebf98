/*
 * Each small window is shown in turn inside one test and fails on any keyboard fault that
 * WindowConventions::keyboardFaults reports for it. A fresh SecurityViewFixture per test supplies
 * the data module, prompt, windows and clock that every window model is built from. Each view
 * takes its model by reference. The archive question and the find dialog are each checked in both
 * of their modes.
 */
#include "SecurityViewFixture.h"

#include "handheld/THandheldSync.h"
#include "handheld/THandheldSyncView.h"
#include "tables/TablesFindDialog.h"
#include "tables/TfrmArchive.h"
#include "tables/TfrmArchiveView.h"
#include "tables/TfrmTables.h"
#include "update/TfrmDownloadDialog.h"
#include "update/TfrmDownloadDialogView.h"

#include "WindowConventions.h"

#include <QtTest>

// The small windows keep the keyboard rules of every window: the archive question, the find and replace boxes of
// the data manager, the handheld exchange and the download progress.
class SmallWindowsKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // The test framework runs init before each test slot, so every test starts on a new database
    // and fresh scripted prompt and windows.
    void init() { m_fixture = std::make_unique<SecurityViewFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void keyboardLettersAndTabOrderFollowEachWindow();

private:
    // The window is shown and waited for until exposed before its faults are read, and every fault
    // goes into the failure message, one per line.
    void check(QWidget* window) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList faults = WindowConventions::keyboardFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        window->close();
    }

    std::unique_ptr<SecurityViewFixture> m_fixture;
};

void SmallWindowsKeyboardTest::keyboardLettersAndTabOrderFollowEachWindow() {
    SecurityViewFixture& f = *m_fixture;
    // Both window objects live only for one iteration and are destroyed in reverse order, the view
    // before the archive model it refers to.
    for (const bool unArchive : {false, true}) {
        TfrmArchive archive(*f.dm, f.prompt, f.clock, unArchive);
        TfrmArchiveView archiveView(archive, *f.config, f.prompt);
        check(&archiveView);
    }
    // The tables model outlives both find dialogs, which are built on it in their find and replace
    // modes.
    TfrmTables tables(*f.dm, f.prompt, f.windows, f.clock);
    for (const bool replace : {false, true}) {
        TablesFindDialog find(tables, replace);
        check(&find);
    }
    THandheldSync handheld(*f.dm, f.prompt);
    THandheldSyncView handheldView(handheld);
    check(&handheldView);
    TfrmDownloadDialog download(f.prompt);
    TfrmDownloadDialogView downloadView(download);
    check(&downloadView);
}

QTEST_MAIN(SmallWindowsKeyboardTest)
#include "SmallWindowsKeyboardTest.moc"
