/*
 * Opens the program watch-list window on a fixture database that holds one program, zsh, at rate
 * 12.5. The rate cell must show the amount formatted by DisplayFormats::money. Typing a formatted
 * amount into the cell stores the new rate, while text that does not parse leaves the stored rate
 * alone and puts the formatted amount back.
 */
#include "SecurityViewFixture.h"

#include "app/DisplayFormats.h"
#include "data/ProgramRecords.h"
#include "programs/ProcessList.h"
#include "programs/TfrmManagePrograms.h"
#include "programs/TfrmManageProgramsView.h"

#include <QTableWidget>
#include <QtTest>

#include "WindowConventions.h"

namespace {

// Reports a single fixed executable path, so the model's view of running processes is the same on
// every machine.
class FixedProcessList : public ProcessList {
public:
    QStringList executablePaths() const override { return {QStringLiteral("/usr/bin/zsh")}; }
};

} // namespace

// The watch list of programs: rates shown and typed as amounts, and the keyboard rules.
class TfrmManageProgramsViewTest : public QObject {
    Q_OBJECT
private slots:
    void ratesAreAmountsAndTheKeyboardReachesEverything();
};

void TfrmManageProgramsViewTest::ratesAreAmountsAndTheKeyboardReachesEverything() {
    SecurityViewFixture fixture;
    fixture.dm->exec(QStringLiteral("INSERT INTO Programs (Program, Rate) VALUES ('zsh', 12.5)"));
    FixedProcessList processes;
    TfrmManagePrograms model(*fixture.dm, fixture.prompt, processes);
    TfrmManageProgramsView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(WindowConventions::mnemonicClashes(&view), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&view), QStringList());
    auto* grid = view.findChild<QTableWidget*>(QStringLiteral("grdTracked"));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 1)->text(), DisplayFormats::money(12.5));
    // Editing the cell text is what writes through to the Programs table; the query right after
    // reads the stored value back.
    grid->item(0, 1)->setText(DisplayFormats::money(20.25));
    QCOMPARE(fixture.dm->scalar(QStringLiteral("SELECT Rate FROM Programs")).toDouble(), 20.25);
    QCOMPARE(grid->item(0, 1)->text(), DisplayFormats::money(20.25));
    // Text that is not an amount must neither reach the table nor stay in the cell.
    grid->item(0, 1)->setText(QStringLiteral("lots"));
    QCOMPARE(fixture.dm->scalar(QStringLiteral("SELECT Rate FROM Programs")).toDouble(), 20.25);
    QCOMPARE(grid->item(0, 1)->text(), DisplayFormats::money(20.25));
}

QTEST_MAIN(TfrmManageProgramsViewTest)
#include "TfrmManageProgramsViewTest.moc"
