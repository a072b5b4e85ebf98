/*
 * Builds the Log In dialog as a view over TfrmLogin. Edits in the login combo and the password
 * field are copied into the model, except while applyModel writes the model's values back
 * (m_applying). Every time the window is shown it translates, lets the model prepare (FormShow),
 * pulls the model's state in, moves itself onto a screen and focuses the field the model names.
 * The model resolves OK into accept, reject or another try in the same window; showModal returns
 * the model's session only on acceptance.
 */
#include "TfrmLoginView.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

TfrmLoginView::TfrmLoginView(TfrmLogin& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(m_model.Caption);
    buildFields();
    bindModel();
}

void TfrmLoginView::buildFields() {
    m_lblLoginID = named(new QLabel(m_model.lblLoginID.text), QStringLiteral("lblLoginID"));
    m_cboLoginID = named(new QComboBox, QStringLiteral("cboLoginID"));
    m_cboLoginID->setEditable(true);
    // NoInsert keeps typed IDs out of the list, so its items stay exactly the model's
    // cboLoginIDItems, which applyModel compares against.
    m_cboLoginID->setInsertPolicy(QComboBox::NoInsert);
    m_lblLoginID->setBuddy(m_cboLoginID);
    m_lblPassword = named(new QLabel(m_model.lblPassword.text), QStringLiteral("lblPassword"));
    m_edtPassword = named(new QLineEdit, QStringLiteral("edtPassword"));
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_edtPassword->setMaxLength(TfrmLogin::PasswordMaxLength);
    m_lblPassword->setBuddy(m_edtPassword);
    m_btnOK = named(new QPushButton(m_model.btnOK.caption), m_model.btnOK.name);
    m_btnOK->setDefault(true);
    m_btnCancel = named(new QPushButton(m_model.btnCancel.caption), m_model.btnCancel.name);
    // Cancel must not answer Enter; OK is the default button.
    m_btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_lblLoginID, 0, 0);
    grid->addWidget(m_cboLoginID, 0, 1);
    grid->addWidget(m_lblPassword, 1, 0);
    grid->addWidget(m_edtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TfrmLoginView::bindModel() {
    // Both bindings skip updates while m_applying is set, so text that applyModel puts into the
    // widgets is not copied back into the model.
    connect(m_cboLoginID, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.cboLoginID.text = text;
    });
    connect(m_edtPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.edtPassword.text = text;
    });
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmLoginView::ok);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_model, &TfrmLogin::changed, this, &TfrmLoginView::applyModel);
}

void TfrmLoginView::applyModel() {
    // m_applying stays true for the whole function and is restored on return, even on an early
    // exit.
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_lblLoginID->setVisible(m_model.lblLoginID.visible);
    QStringList shown;
    for (int i = 0; i < m_cboLoginID->count(); ++i)
        shown << m_cboLoginID->itemText(i);
    // The list is rebuilt only when its texts differ from the model's in content or order.
    if (shown != m_model.cboLoginIDItems) {
        m_cboLoginID->clear();
        m_cboLoginID->addItems(m_model.cboLoginIDItems);
    }
    // The edit text comes from the model rather than from a list item, so an ID that is not in the
    // list still shows.
    m_cboLoginID->setEditText(m_model.cboLoginID.text);
    // Writing only on a difference leaves the field's cursor and undo history alone when nothing
    // changed.
    if (m_edtPassword->text() != m_model.edtPassword.text)
        m_edtPassword->setText(m_model.edtPassword.text);
}

void TfrmLoginView::applyFocus() {
    // Any FocusedField other than "cboLoginID", an empty one included, sends focus to the password
    // field.
    QWidget* target =
        m_model.FocusedField() == QLatin1String("cboLoginID") ? static_cast<QWidget*>(m_cboLoginID) : m_edtPassword;
    target->setFocus();
}

void TfrmLoginView::keepOnScreen() {
    // A window whose corner lies on no monitor (a monitor was removed) is pulled back within the screen.
    if (QGuiApplication::screenAt(pos()))
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Only pulls left or up: with area.right() 1919, width 400 and x 2500, x becomes 1519; a
    // position already left of or above the limit is kept.
    move(qMin(x(), area.right() - width()), qMin(y(), area.bottom() - height()));
}

void TfrmLoginView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs on every show, not once: applyModel follows FormShow so the widgets reflect what
    // FormShow set, and focus comes after placement.
    TranslateForm(this);
    m_model.FormShow();
    applyModel();
    keepOnScreen();
    // Raising and activating bring the login window to the front so the focus set next takes
    // effect.
    raise();
    activateWindow();
    applyFocus();
}

void TfrmLoginView::ok() {
    switch (m_model.OK()) {
    case TfrmLogin::Outcome::Accepted:
        accept();
        break;
    case TfrmLogin::Outcome::Refused:
        reject();
        break;
    case TfrmLogin::Outcome::ShowAgain:
        // The window stays open and is refreshed from whatever the model changed during OK.
        applyModel();
        applyFocus();
        break;
    }
}

std::optional<Session> TfrmLoginView::showModal(TDM& dm, UserPrompt& prompt, WindowFactory& windows, bool singleAttempt,
                                                QWidget* parent) {
    TfrmLogin model(dm, prompt, windows, singleAttempt);
    TfrmLoginView view(model, parent);
    if (view.exec() != QDialog::Accepted)
        return std::nullopt;
    // Opened is read after exec while the model still lives; a cancelled or refused run returns
    // nullopt before it.
    return model.Opened;
}
