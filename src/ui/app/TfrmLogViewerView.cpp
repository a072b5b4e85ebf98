/*
 * Shows a TfrmLogViewer model in a dialog: the file name, the log text, and Reload and Close
 * buttons. Reload calls the model, which emits changed; applyModel then copies the text and
 * scrolls to the end.
 */
#include "TfrmLogViewerView.h"

#include "app/Messages.h"
#include "app/TfrmLogViewer.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TfrmLogViewerView::TfrmLogViewerView(TfrmLogViewer& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmLogViewer"));
    setWindowTitle(Translate(m_model.Caption));
    m_file = new QLabel(QDir::toNativeSeparators(m_model.FileName), this);
    m_file->setObjectName(QStringLiteral("lblFileName"));
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memLog"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlaceholderText(Translate(QStringLiteral("The log is empty.")));
    m_reload = new QPushButton(Translate(m_model.btnReload.caption), this);
    m_reload->setObjectName(m_model.btnReload.name);
    m_reload->setToolTip(Translate(m_model.btnReload.hint));
    // Reload is not auto-default, so Enter reaches Close, the default button.
    m_reload->setAutoDefault(false);
    m_close = new QPushButton(Translate(m_model.btnClose.caption), this);
    m_close->setObjectName(m_model.btnClose.name);
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_reload);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_file);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    // The window opens at 760 by 480 and shrinks no smaller than 420 by 240.
    resize(760, 480);
    setMinimumSize(420, 240);

    connect(m_reload, &QPushButton::clicked, &m_model, &TfrmLogViewer::Reload);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_model, &TfrmLogViewer::changed, this, &TfrmLogViewerView::applyModel);
    TranslateForm(this);
    applyModel();
}

void TfrmLogViewerView::applyModel() {
    // Setting the same text again would rebuild the document, so it is replaced only when it
    // differs.
    if (m_text->toPlainText() != m_model.Text)
        m_text->setPlainText(m_model.Text);
    // The newest entries are at the end.
    m_text->moveCursor(QTextCursor::End);
    // Moving the cursor to the end can also scroll sideways to the end of the last line. The
    // vertical bar goes to the bottom and the horizontal one back to the left edge.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
    m_text->horizontalScrollBar()->setValue(0);
}
