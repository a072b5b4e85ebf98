#include "app/TAboutBoxView.h"
#include "app/DialogFrame.h"
#include "app/TAboutBox.h"

#include "WindowConventions.h"

#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <QtTest>

// The about box keeps the keyboard rules; it and every other dialog of the program, message boxes included, is
// framed as a dialog: a title and a close button, no minimise or maximise button.
class TAboutBoxViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheProductAndKeepsTheKeyboardRules();
    void dialogsAndMessageBoxesGetTheDialogFrame();
};

void TAboutBoxViewTest::showsTheProductAndKeepsTheKeyboardRules() {
    TAboutBox model;
    TAboutBoxView box(model);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("ProductName"))->text(), TAboutBox::ProductTitle());
    QCOMPARE(WindowConventions::mnemonicClashes(&box), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&box), QStringList());
}

void TAboutBoxViewTest::dialogsAndMessageBoxesGetTheDialogFrame() {
    DialogFrame::applyToAllDialogs(qApp);
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    TAboutBox model;
    TAboutBoxView box(model);
    box.setWindowFlag(Qt::WindowMinimizeButtonHint); // what the desktop would otherwise offer
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!(box.windowFlags() & buttons));
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.windowHandle()->flags() & buttons));

    QMessageBox message(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Saved."));
    DialogFrame::apply(&message);
    QVERIFY(!(message.windowFlags() & buttons));
    QVERIFY((message.windowFlags() & Qt::WindowType_Mask) == Qt::Dialog);
}

QTEST_MAIN(TAboutBoxViewTest)
#include "TAboutBoxViewTest.moc"
