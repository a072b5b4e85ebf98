/*
 * Tests the hours-entry window and the time converter by typing into their widgets and clicking
 * them. Each test gets a new fixture holding the projects WEB and APP. Each also gets a locale
 * with ':' as the time separator and '.' as the decimal separator, so "7:30" and "1.5" parse the
 * same on any machine. cleanup restores the saved locale. The checks read the status label,
 * TimeHist rows through cell, and the model's comment list. TfConvertView is checked for
 * conversions, calculator errors, the focus it opens with, and the keyboard conventions.
 */
#include "SecurityViewFixture.h"

#include "app/WorkstationLocale.h"
#include "clock/TfConvertView.h"
#include "clock/TfrmHoursView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "WindowConventions.h"

// The hours window and the converter driven through their widgets, on a fresh SQLite database.
class TfrmHoursViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickTypeSaveAndSaveAgain();
    void refusalKeepsTheEntry();
    void converterFieldsAndCalculator();
    void converterOpensWithTheAskedFocus();
    void keyboardLettersAndTabOrder();

private:
    // With CHV_SCREENSHOT_DIR set, the window is saved there as a picture for a look at the layout.
    static void snapshot(QWidget* window, const QString& name) {
        const QString folder = qEnvironmentVariable("CHV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Returns the single value the query yields, read through the fixture's data module.
    QVariant cell(const QString& sql) { return m_fixture->dm->scalar(sql); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    // This is captured when the test object is built, before any init changes the locale, so
    // cleanup puts back the machine's own settings.
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
};

void TfrmHoursViewTest::init() {
    // The other locale fields are copied over and only the two separators are overridden.
    WorkstationLocale locale = m_savedLocale;
    locale.timeSeparator = QLatin1Char(':');
    locale.decimalSeparator = QLatin1Char('.');
    WorkstationLocale::setCurrent(locale);
    m_fixture = std::make_unique<SecurityViewFixture>();
    m_fixture->config->IDsInFirstColumn = true;
    m_fixture->dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('WEB', 'Website'), "
                                       "('APP', 'Mobile app')"));
}

void TfrmHoursViewTest::cleanup() {
    m_fixture.reset();
    WorkstationLocale::setCurrent(m_savedLocale);
}

void TfrmHoursViewTest::pickTypeSaveAndSaveAgain() {
    // The last argument holds the earlier comment "Earlier"; after the save, the new comment
    // "Layout" is put ahead of it.
    TfrmHours model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock,
                    {QString(), QString(), QString(), {QStringLiteral("Earlier")}});
    TfrmHoursView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Hours Entry"));
    QCOMPARE(child<QLabel>(&view, "lblProject")->text(), QStringLiteral("&Project"));

    auto* project = child<QComboBox>(&view, "cboProject");
    const int web = IndexOfID(QStringLiteral("WEB"), model.cboProject, true);
    project->setCurrentIndex(web);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the
    // signal is emitted by hand for the model to see the choice.
    emit project->activated(web);
    auto* hours = child<QLineEdit>(&view, "edtHours");
    QTest::keyClicks(hours, QStringLiteral("7:30"));
    QTest::keyClicks(child<QComboBox>(&view, "cboComments")->lineEdit(), QStringLiteral("Layout"));
    snapshot(&view, QStringLiteral("hours-entry"));
    QTest::keyClick(hours, Qt::Key_Return); // leaves the field and presses the default "&Save"
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    // 7 hours and 30 minutes show as 7.50 hours.
    QCOMPARE(child<QLabel>(&view, "lblStatus")->text(), QStringLiteral("7.50 hours saved."));
    QVERIFY(hours->text().isEmpty());
    QCOMPARE(cell(QStringLiteral("SELECT ProjectID FROM TimeHist")).toString(), QStringLiteral("WEB"));
    // Saving 7.5 hours puts EndTime at 07:30 on the fake clock's day.
    QCOMPARE(TDM::toDateTime(cell(QStringLiteral("SELECT EndTime FROM TimeHist"))),
             QDateTime(m_fixture->clock.today(), QTime(7, 30)));
    auto* comments = child<QComboBox>(&view, "cboComments");
    // There are two entries: the new "Layout" first, then "Earlier".
    QCOMPARE(comments->count(), 2);
    QCOMPARE(comments->itemText(0), QStringLiteral("Layout"));
    snapshot(&view, QStringLiteral("hours-entry-saved"));

    // The field was cleared by the first save, so this time it holds only "1.5", and Save is
    // pressed with the mouse.
    QTest::keyClicks(hours, QStringLiteral("1.5"));
    QTest::mouseClick(child<QPushButton>(&view, "btnSave"), Qt::LeftButton);
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 2);
    QVERIFY(model.CommentsSaved);
    QCOMPARE(model.cboCommentsList.first(), QStringLiteral("Layout"));

    QTest::mouseClick(child<QPushButton>(&view, "btnCancel"), Qt::LeftButton);
    QVERIFY(!view.isVisible());
}

void TfrmHoursViewTest::refusalKeepsTheEntry() {
    TfrmHours model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock,
                    {QString(), QStringLiteral("WEB"), QString(), {}});
    TfrmHoursView view(model);
    view.show();
    auto* hours = child<QLineEdit>(&view, "edtHours");
    // 25 is over the 24-hour limit.
    QTest::keyClicks(hours, QStringLiteral("25"));
    QTest::mouseClick(child<QPushButton>(&view, "btnSave"), Qt::LeftButton);
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("You cannot enter more than 24 hours."));
    // The typed value stays in the field; only its start is compared.
    QVERIFY(hours->text().startsWith(QStringLiteral("25")));
    QVERIFY(child<QLabel>(&view, "lblStatus")->text().isEmpty());
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 0);
    QVERIFY(view.isVisible());
}

void TfrmHoursViewTest::keyboardLettersAndTabOrder() {
    TfrmHours model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock,
                    {QString(), QString(), QString(), {}});
    TfrmHoursView hours(model);
    hours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hours));
    // The same mnemonic and tab-order checks run on both windows.
    QCOMPARE(WindowConventions::mnemonicClashes(&hours), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&hours), QStringList());
    TfConvert converter;
    TfConvertView convert(converter);
    convert.show();
    QVERIFY(QTest::qWaitForWindowExposed(&convert));
    QCOMPARE(WindowConventions::mnemonicClashes(&convert), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&convert), QStringList());
}

void TfrmHoursViewTest::converterFieldsAndCalculator() {
    TfConvert model;
    TfConvertView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Convert Time to Hours"));
    auto* elapsed = child<QLineEdit>(&view, "edtElapsed");
    auto* hours = child<QLineEdit>(&view, "edtHours");
    auto* calculator = child<QLineEdit>(&view, "edtCalculator");
    QCOMPARE(elapsed->toolTip(), QStringLiteral("Enter Elapsed Time in H:M:S Format"));
    QTest::keyClicks(elapsed, QStringLiteral("1:45:30"));
    QTest::keyClick(elapsed, Qt::Key_Return);
    // 1:45:30 is 1 + 45/60 + 30/3600 = 1.7583 hours, shown as 1.76.
    QCOMPARE(hours->text(), QStringLiteral("1.76"));
    hours->setFocus();
    hours->selectAll();
    QTest::keyClicks(hours, QStringLiteral("1.0083"));
    QTest::keyClick(hours, Qt::Key_Return);
    // 0.0083 hours is 29.88 seconds, which shows as 30. The zero minutes appear unpadded, giving
    // 1:0:30.
    QCOMPARE(elapsed->text(), QStringLiteral("1:0:30"));
    QTest::keyClicks(calculator, QStringLiteral("2*(3+4.5)"));
    QTest::keyClick(calculator, Qt::Key_Return);
    // 2 * 7.5 = 15, and the result replaces the expression.
    QCOMPARE(calculator->text(), QStringLiteral("15"));
    calculator->selectAll();
    QTest::keyClicks(calculator, QStringLiteral("1/0"));
    QTest::keyClick(calculator, Qt::Key_Return);
    // The error goes to its own label.
    QCOMPARE(child<QLabel>(&view, "lblCalculatorError")->text(), QStringLiteral("Division by zero"));
    QVERIFY(view.isVisible()); // Enter calculates; it does not close the window
    snapshot(&view, QStringLiteral("convert"));
    // Escape closes the window.
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isVisible());
}

void TfrmHoursViewTest::converterOpensWithTheAskedFocus() {
    for (const QString& focus : {QStringLiteral("calculator"), QStringLiteral("elapsed")}) {
        QString focused;
        // showModal blocks in its own event loop. This zero timer is queued first, so it fires
        // inside that loop. It finds the visible converter among the top-level windows, records
        // the name of its focus widget and closes it, which lets showModal return. If no converter
        // is found, focused stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&focused] {
            QWidget* window = nullptr;
            for (QWidget* candidate : QApplication::topLevelWidgets()) {
                if (candidate->isVisible() && qobject_cast<TfConvertView*>(candidate))
                    window = candidate;
            }
            if (!window)
                return;
            focused = window->focusWidget() ? window->focusWidget()->objectName() : QString();
            window->close();
        });
        QVERIFY(TfConvertView::showModal(focus));
        QCOMPARE(focused,
                 focus == QLatin1String("calculator") ? QStringLiteral("edtCalculator") : QStringLiteral("edtElapsed"));
    }
}

QTEST_MAIN(TfrmHoursViewTest)
#include "TfrmHoursViewTest.moc"
