/*
 * Checks the log viewer on files written into a temporary folder with a byte-order mark in a
 * chosen encoding. TfrmLogViewer takes the file path, the window title and a prompt. Reload reads
 * the file into Text, which the view shows. The first test uses a UTF-16LE log with CR LF endings
 * and checks that it shows as LF lines in a fixed-pitch, read-only editor, scrolled to the end
 * both on opening and after the Reload button. The second test drives only the model: a missing
 * file gives empty text and no message, and an unreadable file keeps the earlier text and reports
 * once.
 */
#include "app/TfrmLogViewerView.h"
#include "app/TfrmLogViewer.h"

#include "ScriptedPrompt.h"
#include "WindowConventions.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

// The program's own log window: the mail log as it is written (UTF-16 with a byte-order mark and CR LF) shows as
// plain lines, read-only, scrolled to the newest entry; Reload reads what was added since.
class TfrmLogViewerViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheLogReadOnlyAtItsEndAndReloads();
    void aMissingLogIsEmptyAndAnUnreadableOneKeepsTheText();

private:
    static void write(const QString& file, const QString& text, QStringConverter::Encoding encoding);
};

// The file is truncated and rewritten whole. A failed open records the failure and returns only
// from write, not from the calling test.
void TfrmLogViewerViewTest::write(const QString& file, const QString& text, QStringConverter::Encoding encoding) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    out.write(encoder.encode(text));
}

void TfrmLogViewerViewTest::showsTheLogReadOnlyAtItsEndAndReloads() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("TVMail.log"));
    QString entries;
    // 200 lines overflow the 500x300 window, so the scrollbar has a nonzero maximum and the
    // "scrolled to the end" check means something. The minutes run i % 60 with two digits.
    for (int i = 1; i <= 200; ++i)
        entries +=
            QStringLiteral("12/13/2026 09:%1 E-Mail sent to ann@client.test\r\n").arg(i % 60, 2, 10, QLatin1Char('0'));
    write(file, entries, QStringConverter::Utf16LE);
    ScriptedPrompt prompt;
    TfrmLogViewer model(file, QStringLiteral("Mail Log"), prompt);
    // Reload runs before the view is built, so the view starts from text the model already holds.
    model.Reload();
    TfrmLogViewerView view(model);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QCOMPARE(view.windowTitle(), QStringLiteral("Mail Log"));
    auto* text = view.findChild<QPlainTextEdit*>(QStringLiteral("memLog"));
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The CR LF endings come out as LF, and the byte-order mark is not part of the text.
    QCOMPARE(text->toPlainText(), QString(entries).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(!text->toPlainText().contains(QChar::ByteOrderMark));
    QCOMPARE(text->verticalScrollBar()->value(), text->verticalScrollBar()->maximum());
    QVERIFY(text->verticalScrollBar()->maximum() > 0);

    // Adds one line at the end and rewrites the file for the Reload button to pick up.
    write(file, entries + QStringLiteral("12/13/2026 10:00 E-Mail failed\r\n"), QStringConverter::Utf16LE);
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("btnReload")), Qt::LeftButton);
    QVERIFY(text->toPlainText().endsWith(QStringLiteral("E-Mail failed\n")));
    QCOMPARE(text->verticalScrollBar()->value(), text->verticalScrollBar()->maximum());

    QCOMPARE(WindowConventions::mnemonicClashes(&view), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(&view), QStringList());
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!view.isVisible());
}

void TfrmLogViewerViewTest::aMissingLogIsEmptyAndAnUnreadableOneKeepsTheText() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("chv.log"));
    ScriptedPrompt prompt;
    TfrmLogViewer model(file, QStringLiteral("Log"), prompt);
    model.Reload();
    QVERIFY(model.Text.isEmpty());
    QVERIFY(prompt.messages.isEmpty());

    write(file, QStringLiteral("first line\nzweite Zeile äöü\n"), QStringConverter::Utf8);
    model.Reload();
    QCOMPARE(model.Text, QStringLiteral("first line\nzweite Zeile äöü\n"));
    // Removing read permission does not always block reading, for example for a privileged user,
    // so this branch runs only when the open really fails.
    if (QFile::setPermissions(file, QFileDevice::WriteOwner) && !QFile(file).open(QIODevice::ReadOnly)) {
        model.Reload();
        QCOMPARE(model.Text, QStringLiteral("first line\nzweite Zeile äöü\n"));
        // The failed read yields exactly one message and leaves Text as it was.
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.lastText().startsWith(QStringLiteral("Could not read ") + file));
    }
}

QTEST_MAIN(TfrmLogViewerViewTest)
#include "TfrmLogViewerViewTest.moc"
