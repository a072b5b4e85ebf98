/*
 * Reads a log file into Text and emits changed so a view can show it. The object name set in the
 * constructor is the key prefix that TLocalizer::TranslateForm reads for a window.
 */
#include "TfrmLogViewer.h"

#include "Messages.h"

#include <QFile>
#include <QStringDecoder>

TfrmLogViewer::TfrmLogViewer(const QString& fileName, const QString& caption, UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , Caption(caption)
    , FileName(fileName)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("frmLogViewer"));
}

void TfrmLogViewer::Reload() {
    QFile file(FileName);
    // A missing file is not an error: the text is cleared and the view refreshed.
    if (!file.exists()) {
        Text.clear();
        emit changed();
        return;
    }
    // On failure neither Text nor changed is touched.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessageBox(m_prompt, Translate(QStringLiteral("Could not read %1: %2")).arg(FileName, file.errorString()),
                       MessageIcon::Warning);
        return;
    }
    const QByteArray bytes = file.readAll();
    // The mail log is written as UTF-16 with a byte-order mark; other logs are UTF-8.
    QStringDecoder decoder(QStringDecoder::encodingForData(bytes).value_or(QStringDecoder::Utf8),
                           QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!text.isEmpty() && text.front() == QChar::ByteOrderMark)
        text.remove(0, 1);
    // Only CR LF pairs change; a lone CR stays.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text = text;
    emit changed();
}
