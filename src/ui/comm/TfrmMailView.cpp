/*
 * Builds the e-mail dialog, keeps its fields and a TfrmMail model in step both ways, and runs it
 * modally. Each field's textChanged writes its text straight into the matching model field. The
 * model's changed signal calls applyModel, which pushes text, status lines and button states back,
 * writing a widget only when its value differs. The constructor translates the window, lets the
 * model fill itself through FormShow and applies the model once before bindModel connects
 * anything, so that first fill is not echoed back into the model. Browse and Send go to the model;
 * Cancel rejects the dialog.
 */
#include "TfrmMailView.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "comm/CurlMailTransport.h"
#include "comm/DesktopMailClient.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the Qt object name and returns the same widget, so creating and naming fit in one
// expression.
template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The caption's mnemonic, the letter after &, moves focus to the buddy field.
QLabel* label(const QString& name, const QString& caption, QWidget* buddy) {
    auto* lbl = named(new QLabel(caption), name);
    lbl->setBuddy(buddy);
    return lbl;
}

// Takes the caption and object name from the model's command; callers set anything further.
QPushButton* button(const Command& command) {
    return named(new QPushButton(command.caption), command.name);
}

} // namespace

TfrmMailView::TfrmMailView(TfrmMail& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmMail"));
    setWindowTitle(QStringLiteral("E-mail"));
    buildFields();
    // Translation runs before FormShow, so the model receives the title as TranslateForm left it.
    TranslateForm(this);
    m_model.FormShow(windowTitle());
    applyModel();
    bindModel();
}

void TfrmMailView::buildFields() {
    m_edtTo = named(new QPlainTextEdit, QStringLiteral("edtTo"));
    // Tab leaves the address field instead of typing a tab character into it.
    m_edtTo->setTabChangesFocus(true);
    // Three text lines plus 12 pixels; with a line spacing of 16 the field is 60 pixels high.
    m_edtTo->setFixedHeight(m_edtTo->fontMetrics().lineSpacing() * 3 + 12);
    m_edtCC = named(new QLineEdit, QStringLiteral("edtCC"));
    m_edtBCC = named(new QLineEdit, QStringLiteral("edtBCC"));
    m_edtSubject = named(new QLineEdit, QStringLiteral("edtSubject"));
    m_edtFile = named(new QLineEdit, QStringLiteral("edtFile"));
    m_btnBrowse = button(m_model.btnBrowse);
    // Browse never becomes the default button when it has focus, so Enter does not trigger it.
    m_btnBrowse->setAutoDefault(false);
    m_memBody = named(new QPlainTextEdit, QStringLiteral("memBody"));
    // The body is sent as typed, in lines of at most 75 characters; a fixed font shows that width truthfully.
    m_memBody->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memBody->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lbStatus = named(new QListWidget, QStringLiteral("lbStatus"));
    m_lbStatus->setToolTip(m_model.lbStatusHint);
    // The status list only displays progress: it takes no selection or focus and is at most five
    // lines (plus 8 pixels) tall.
    m_lbStatus->setSelectionMode(QAbstractItemView::NoSelection);
    m_lbStatus->setFocusPolicy(Qt::NoFocus);
    m_lbStatus->setMaximumHeight(m_lbStatus->fontMetrics().lineSpacing() * 5 + 8);
    m_btnSend = button(m_model.btnSend);
    m_btnCancel = button(m_model.btnCancel);
    m_btnCancel->setAutoDefault(false);

    // Labels sit in column 0 and fields span columns 1 and 2, except the file row, whose field
    // leaves column 2 to Browse.
    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("lblTo"), QStringLiteral("&E-Mail:"), m_edtTo), 0, 0, Qt::AlignTop);
    grid->addWidget(m_edtTo, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("lblCC"), QStringLiteral("&CC:"), m_edtCC), 1, 0);
    grid->addWidget(m_edtCC, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("lblBCC"), QStringLiteral("&BCC:"), m_edtBCC), 2, 0);
    grid->addWidget(m_edtBCC, 2, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("lblSubject"), QStringLiteral("S&ubject:"), m_edtSubject), 3, 0);
    grid->addWidget(m_edtSubject, 3, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("lblFile"), QStringLiteral("&File:"), m_edtFile), 4, 0);
    grid->addWidget(m_edtFile, 4, 1);
    grid->addWidget(m_btnBrowse, 4, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnSend);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Stretch 1 gives the body all the height left over when the window is resized.
    layout->addWidget(m_memBody, 1);
    layout->addWidget(m_lbStatus);
    layout->addLayout(buttons);
    resize(620, 520);
}

void TfrmMailView::bindModel() {
    // QPlainTextEdit::textChanged carries no text, so the lambda reads it back from the widget.
    connect(m_edtTo, &QPlainTextEdit::textChanged, this, [this]() { m_model.edtTo.text = m_edtTo->toPlainText(); });
    connect(m_edtCC, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.edtCC.text = text; });
    connect(m_edtBCC, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.edtBCC.text = text; });
    connect(m_edtSubject, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.edtSubject.text = text; });
    connect(m_edtFile, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.edtFile.text = text; });
    connect(m_memBody, &QPlainTextEdit::textChanged, this,
            [this]() { m_model.memBody.text = m_memBody->toPlainText(); });
    connect(m_btnBrowse, &QPushButton::clicked, &m_model, &TfrmMail::Browse);
    connect(m_btnSend, &QPushButton::clicked, &m_model, &TfrmMail::Send);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_model, &TfrmMail::changed, this, &TfrmMailView::applyModel);
}

void TfrmMailView::applyModel() {
    setWindowTitle(m_model.Caption);
    // Writing only on a difference leaves alone a field the user is typing in: its textChanged has
    // already stored the same text in the model, and setPlainText would reset its cursor and undo
    // history.
    auto setPlain = [](QPlainTextEdit* edit, const QString& text) {
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
    };
    auto setLine = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    setPlain(m_edtTo, m_model.edtTo.text);
    setLine(m_edtCC, m_model.edtCC.text);
    setLine(m_edtBCC, m_model.edtBCC.text);
    setLine(m_edtSubject, m_model.edtSubject.text);
    setLine(m_edtFile, m_model.edtFile.text);
    setPlain(m_memBody, m_model.memBody.text);
    // The status list only grows while the window is open.
    for (qsizetype i = m_lbStatus->count(); i < m_model.lbStatus.size(); ++i)
        m_lbStatus->addItem(m_model.lbStatus.at(i));
    // Runs on every apply; with 3 lines shown and 5 in the model, items 3 and 4 were just appended
    // above.
    m_lbStatus->scrollToBottom();
    m_btnSend->setEnabled(m_model.btnSend.enabled);
    m_btnBrowse->setEnabled(m_model.btnBrowse.enabled);
    m_btnCancel->setEnabled(m_model.btnCancel.enabled);
}

void TfrmMailView::showModal(TConfig& config, TMail& mail, UserPrompt& prompt, QWidget* parent) {
    // Declared before the model, so both outlive a send the model still has to stop.
    CurlMailTransport transport;
    DesktopMailClient desktop;
    // The view below is destroyed before the model, since locals are destroyed in reverse order of
    // declaration.
    TfrmMail model(config, mail, prompt, transport, desktop);
    TfrmMailView view(model, parent);
    // Blocks until the dialog closes; its result is not used.
    view.exec();
}
