/*
 * One test drives the billing window through its widgets on a database owned by a local fixture.
 * Two active clients and three closed time records are seeded: two for ACME and one for NORTH,
 * each from 9:00 to 10:30. The test checks the window's keyboard rules and the time grid's
 * captions and formatted values. It then triggers a new invoice, picks ACME in the client box and
 * saves. The record stamps, the save action's state and both grids are checked afterwards.
 */
#include "SecurityViewFixture.h"

#include "app/DateTimeText.h"
#include "app/DisplayFormats.h"
#include "billing/TfrmBillingView.h"
#include "comm/TMail.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>
#include <QtTest>

#include "WindowConventions.h"

// The billing window driven through its widgets on SQLite: a new invoice for a chosen client stamps the client's
// records, and the grids show the invoice and its records afterwards.
class TfrmBillingViewTest : public QObject {
    Q_OBJECT
private slots:
    void newInvoiceForAChosenClientStampsItsRecords();
};

void TfrmBillingViewTest::newInvoiceForAChosenClientStampsItsRecords() {
    // Declared first, the fixture is destroyed last, after the view, model and mail that hold
    // references into it.
    SecurityViewFixture fixture;
    // The client lookup further down passes true for IDs in the first column, matching this
    // setting.
    fixture.config->IDsInFirstColumn = true;
    QDir().mkpath(fixture.config->ReportsPath);
    TDM& dm = *fixture.dm;
    dm.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES ('ACME', 'Acme Ltd', 1), "
                           "('NORTH', 'Northwind', 1)"));
    // 5400 seconds is 1.5 hours, which is the hours value the grid is expected to show for its
    // first row.
    for (const QString& client : {QStringLiteral("ACME"), QStringLiteral("ACME"), QStringLiteral("NORTH")}) {
        const QDateTime start = WallDateTime(QDate(2024, 1, 3), QTime(9, 0));
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, StartTime, EndTime) VALUES ('desk', ?, ?, ?)"),
                {client, dm.bindable(start), dm.bindable(start.addSecs(5400))});
    }
    TMail mail(fixture.config->MailServer);
    TfrmBilling model(*fixture.config, dm, fixture.prompt, fixture.windows, fixture.clock, mail, QString());
    TfrmBillingView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Billing"));
    QCOMPARE(WindowConventions::mnemonicClashes(&view), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&view), QStringList());
    auto* grdTime = view.findChild<QTableWidget*>(QStringLiteral("grdTime"));
    QCOMPARE(grdTime->rowCount(), 3);
    // Captions, the short date and time, and the hours between start and end.
    QCOMPARE(grdTime->horizontalHeaderItem(5)->text(), QStringLiteral("Start"));
    // Column 5 holds the start as DisplayFormats::dateTime renders it, and column 7 holds the
    // hours between start and end.
    QCOMPARE(grdTime->item(0, 5)->text(), DisplayFormats::dateTime(WallDateTime(QDate(2024, 1, 3), QTime(9, 0))));
    QCOMPARE(grdTime->item(0, 7)->text(), DisplayFormats::hours(1.5));

    // Triggering the action runs the same handler as the menu entry would.
    view.findChild<QAction*>(QStringLiteral("NewInvoice1"))->trigger();
    // Nothing is written until the new invoice is saved.
    QCOMPARE(model.edtInvoice, TfrmBilling::NewInvoiceText());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 0);
    auto* client = view.findChild<QComboBox*>(QStringLiteral("cboClient"));
    const int acme = IndexOfID(QStringLiteral("ACME"), model.cboClient, true);
    // QComboBox emits activated only on user interaction and not on setCurrentIndex, so the test
    // emits it itself to run the client-choice handler.
    client->setCurrentIndex(acme);
    emit client->activated(acme);
    auto* save = view.findChild<QAction*>(QStringLiteral("SaveInvoice1"));
    // Save is enabled once a client is chosen for the new invoice, and is expected to be disabled
    // again after saving.
    QVERIFY(save->isEnabled());
    save->trigger();
    // The scripted prompt must have collected no message, and on failure the last one is printed.
    QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.lastText()));
    const QString number = model.edtInvoice;
    // The number comes from the model's invoice field after the save. Exactly the two ACME records
    // carry it; NORTH's record does not.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = ?"), {number}).toInt(), 2);
    QVERIFY(!save->isEnabled());
    // The grid now lists two rows, the same count as ACME's records.
    QCOMPARE(grdTime->rowCount(), 2);
    auto* grdInvoices = view.findChild<QTableWidget*>(QStringLiteral("grdInvoices"));
    QCOMPARE(grdInvoices->rowCount(), 1);
    QCOMPARE(grdInvoices->item(0, 0)->text(), number);
    QCOMPARE(grdInvoices->item(0, 1)->text(), QStringLiteral("ACME"));
    view.close();
}

QTEST_MAIN(TfrmBillingViewTest)
#include "TfrmBillingViewTest.moc"
