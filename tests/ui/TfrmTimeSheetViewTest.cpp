/*
 * The clock is set to 09:00 on Monday 2 March 2026, and init stores one punched WEB record from
 * 09:00 to 11:30 on Tuesday 3 March, 2.5 hours. Each test builds the timesheet model and its view
 * on the stack over the fixture. It types hours through the grid's cell editors and pull-downs,
 * checks the model's cells and totals, and after Save reads the stored TimeHist rows back through
 * records(). Columns 3 onward are the days from Monday, so Tuesday is column 4 and Wednesday
 * column 5. Column 10 holds the comment.
 */
#include "SecurityViewFixture.h"

#include "clock/TfrmTimeSheet.h"
#include "clock/TfrmTimeSheetView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "WindowConventions.h"

// The timesheet window driven through its grid, its pull-downs and its buttons, on a fresh SQLite database; the
// clock stands on Monday 2 March 2026.
class TfrmTimeSheetViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedHoursAndAPickedAccountAreSaved();
    void keyboardEditsGrowsAndSavesAnOverlongDay();
    void rowAndDayTotalsFollowTheHours();

private:
    struct Record {
        QString project;
        QDateTime start, end;
    };
    // Rows are ordered by start and then project, so the tests can index them by position.
    QList<Record> records() {
        QList<Record> result;
        QSqlQuery query = m_fixture->dm->exec(
            QStringLiteral("SELECT ProjectID, StartTime, EndTime FROM TimeHist ORDER BY StartTime, ProjectID"));
        while (query.next())
            result << Record{query.value(0).toString(), TDM::toDateTime(query.value(1)),
                             TDM::toDateTime(query.value(2))};
        return result;
    }
    // No time spec is given, so these are local times, matching what the timesheet stores for a
    // day's hours.
    static QDateTime at(int day, int hour, int minute = 0) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
    }
    // The editor or pull-down that has the keyboard.
    static QWidget* focused() {
        // qFatal ends the run with a clear message instead of handing a null pointer to QTest.
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            qFatal("nothing has the focus");
        return widget;
    }

    // With CHV_SCREENSHOT_DIR set, the window is saved there as a picture for a look at the layout.
    static void snapshot(QWidget* window, const QString& name) {
        const QString folder = qEnvironmentVariable("CHV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<SecurityViewFixture> m_fixture;
};

void TfrmTimeSheetViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    m_fixture->clock.set(at(2, 9));
    TDM& dm = *m_fixture->dm;
    dm.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Ltd')"));
    dm.exec(
        QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES ('WEB', 'Website', 'ACME')"));
    // GEN has no client, unlike WEB.
    dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('GEN', 'General')"));
    dm.exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', 'WEB')"));
    dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime, Comments) "
                           "VALUES ('desk', 'ACME', 'WEB', ?, ?, 'Layout')"),
            {at(3, 9), at(3, 11, 30)});
}

void TfrmTimeSheetViewTest::cleanup() {
    m_fixture.reset();
}

void TfrmTimeSheetViewTest::typedHoursAndAPickedAccountAreSaved() {
    TfrmTimeSheet model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock);
    TfrmTimeSheetView view(model, m_fixture->prompt);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Timesheet"));
    auto* grid = child<QTableWidget>(&view, "sgTimesheet");
    // The sheet opens with ten rows; the punched record fills row 0, with its project description
    // in column 1 and 2.5 hours under Tuesday.
    QCOMPARE(grid->rowCount(), 10);
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Mo"));
    QCOMPARE(grid->horizontalHeaderItem(10)->text(), QStringLiteral("Comment"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Website"));
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("2.5"));
    QCOMPARE(child<QDateEdit>(&view, "DateEdit1")->date(), QDate(2026, 3, 2));

    // Hours typed into Wednesday of the second row.
    grid->setCurrentCell(1, 5);
    grid->editItem(grid->item(1, 5));
    QTest::keyClicks(focused(), QStringLiteral("3.5"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Tab commits the editor; QTRY_COMPARE polls because the value may reach the model after an
    // event turn.
    QTRY_COMPARE(model.cell(1, 5), QStringLiteral("3.5"));

    // The project from the pull-down over the cell.
    grid->setCurrentCell(1, 1);
    // The project pull-down is a child of the grid shown over the current project cell.
    auto* projects = child<QComboBox>(grid, "cboProject");
    QVERIFY(projects->isVisible());
    const int general = projects->findText(QStringLiteral("General"));
    QVERIFY(general > 0);
    projects->setCurrentIndex(general);
    // setCurrentIndex does not emit activated, so the signal is emitted as a user's pick would
    // emit it.
    emit projects->activated(general);
    snapshot(&view, QStringLiteral("timesheet-pulldown"));
    QCOMPARE(model.cell(1, 1), QStringLiteral("General"));
    grid->setCurrentCell(1, 10);
    // Leaving for the comment column must hide or remove the pull-down, while the cell keeps the
    // chosen text.
    QTRY_VERIFY(!grid->findChild<QComboBox*>(QStringLiteral("cboProject")) ||
                !grid->findChild<QComboBox*>(QStringLiteral("cboProject"))->isVisible());
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("General"));
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 10);
    snapshot(&view, QStringLiteral("timesheet"));

    auto* save = child<QPushButton>(&view, "btnSave");
    QVERIFY(save->isDefault());
    QCOMPARE(save->toolTip(), QStringLiteral("Save time"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QVERIFY(!view.isVisible());
    const QList<Record> written = records();
    // Hours typed into a cell become a record starting at midnight of that day: 3.5 on Wednesday 4
    // March gives 00:00 to 03:30.
    QCOMPARE(written.size(), 2);
    // The punched record of the untouched cell stays as it was.
    QCOMPARE(written[0].project, QStringLiteral("WEB"));
    QCOMPARE(written[0].start, at(3, 9));
    QCOMPARE(written[0].end, at(3, 11, 30));
    QCOMPARE(written[1].project, QStringLiteral("GEN"));
    QCOMPARE(written[1].start, at(4, 0));
    QCOMPARE(written[1].end, at(4, 3, 30));
}

void TfrmTimeSheetViewTest::rowAndDayTotalsFollowTheHours() {
    TfrmTimeSheet model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock);
    TfrmTimeSheetView view(model, m_fixture->prompt);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QCOMPARE(WindowConventions::mnemonicClashes(&view), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&view), QStringList());
    auto* grid = child<QTableWidget>(&view, "sgTimesheet");
    auto* totals = child<QTableWidget>(&view, "grdTotals");
    // The total column has the logical index ColumnCount but is moved visually to CommentColumn,
    // so it sits between Sunday and the comment.
    const int total = TfrmTimeSheet::ColumnCount;
    QCOMPARE(grid->horizontalHeaderItem(total)->text(), QStringLiteral("Total"));
    // Shown after the last day, before the comment.
    QCOMPARE(grid->horizontalHeader()->visualIndex(total), TfrmTimeSheet::CommentColumn);
    // Row totals show two decimals, and a row without hours shows nothing.
    QCOMPARE(grid->item(0, total)->text(), QStringLiteral("2.50"));
    QCOMPARE(grid->item(1, total)->text(), QString());
    QCOMPARE(totals->item(0, 0)->text(), QStringLiteral("Total"));
    QCOMPARE(totals->item(0, 3)->text(), QStringLiteral("0.00"));
    QCOMPARE(totals->item(0, 4)->text(), QStringLiteral("2.50"));

    grid->setCurrentCell(1, 4);
    grid->editItem(grid->item(1, 4));
    QTest::keyClicks(focused(), QStringLiteral("3.75"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // 3.75 on Tuesday in row 1 gives that row 3.75, Tuesday 2.50 + 3.75 = 6.25, and the week 6.25.
    QTRY_COMPARE(grid->item(1, total)->text(), QStringLiteral("3.75"));
    QCOMPARE(totals->item(0, 4)->text(), QStringLiteral("6.25"));
    QCOMPARE(totals->item(0, total)->text(), QStringLiteral("6.25"));
    // The totals line up under the grid's columns.
    QCOMPARE(totals->columnWidth(4), grid->columnWidth(4));
    QCOMPARE(totals->horizontalHeader()->visualIndex(total), TfrmTimeSheet::CommentColumn);
    // The date field shows its whole date.
    auto* date = child<QDateEdit>(&view, "DateEdit1");
    QVERIFY2(date->width() >= date->sizeHint().width(), qPrintable(QString::number(date->width())));
}

void TfrmTimeSheetViewTest::keyboardEditsGrowsAndSavesAnOverlongDay() {
    TfrmTimeSheet model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock);
    TfrmTimeSheetView view(model, m_fixture->prompt);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto* grid = child<QTableWidget>(&view, "sgTimesheet");

    // Enter opens the cell's editor instead of pressing "&Save"; Enter again only ends the editing.
    grid->setCurrentCell(0, 3);
    grid->setFocus();
    // Return on the grid opens the current cell's editor rather than pressing the default Save
    // button.
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget* editor = focused();
    QVERIFY(grid->viewport()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("30"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(model.cell(0, 3), QStringLiteral("30"));
    QVERIFY(view.isVisible());
    QVERIFY(m_fixture->prompt.messages.isEmpty());

    // Down from the last row grows the grid without marking it changed a second time.
    grid->setFocus();
    // Row 9 is the last of the ten rows, so Down appends row 10 and moves onto it.
    grid->setCurrentCell(9, 5);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->currentRow(), 10);

    // "&Save" refuses the 30 hours, shows 24 and closes after asking: Yes, and Yes to the long day.
    QTest::mouseClick(child<QPushButton>(&view, "btnSave"), Qt::LeftButton);
    // The scripted prompt records the texts in order: the refusal that caps the day at 24, the
    // save question, and the over-18-hours question. The comment above says both questions are
    // answered Yes.
    QCOMPARE(m_fixture->prompt.texts(),
             (QStringList{QStringLiteral("You cannot have more than 24 hours charged to one day."),
                          QStringLiteral("Time sheet has been modified, save now?"),
                          QStringLiteral("Are you sure you want to bill over 18 hours a day?")}));
    QVERIFY(!view.isVisible());
    const QList<Record> written = records();
    QCOMPARE(written.size(), 2);
    // The refused 30 is stored as 24 hours: 2 March 00:00 to 3 March 00:00.
    QCOMPARE(written[0].start, at(2, 0));
    QCOMPARE(written[0].end, at(3, 0));
}

QTEST_MAIN(TfrmTimeSheetViewTest)
#include "TfrmTimeSheetViewTest.moc"
