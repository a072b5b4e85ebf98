/*
 * Builds the Change Password dialog as a thin view over TfrmChangePassword. The constructor
 * creates the widgets, translates them, binds each field's edits into the model and then applies
 * the model's initial focus. Typing copies text straight into the model; OK asks the model and
 * closes only when it agrees; the model's changed signal moves focus to the field it names.
 * showModal keeps model and view on the stack for one modal run.
 */
#include "TfrmChangePasswordView.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// All three fields are masked and capped at the model's PasswordMaxLength, so none takes more than
// the model allows.
QLineEdit* passwordField(const QString& name) {
    auto* edit = named(new QLineEdit, name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(TfrmChangePassword::PasswordMaxLength);
    return edit;
}

// Caption and object name come from the model's Command; auto-default is off so that only OK, made
// default afterwards, answers Enter.
QPushButton* button(const Command& command) {
    auto* push = named(new QPushButton(command.caption), command.name);
    push->setAutoDefault(false);
    return push;
}

} // namespace

TfrmChangePasswordView::TfrmChangePasswordView(TfrmChangePassword& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(m_model.Caption);
    buildFields();
    // Runs once every widget exists; applyModel comes last, so the model's initial focus lands on
    // the finished form.
    TranslateForm(this);
    bindModel();
    applyModel();
}

void TfrmChangePasswordView::buildFields() {
    m_edtOldPassword = passwordField(QStringLiteral("edtOldPassword"));
    m_edtNewPassword = passwordField(QStringLiteral("edtNewPassword"));
    m_edtConfirmPassword = passwordField(QStringLiteral("edtConfirmPassword"));
    m_btnOK = button(m_model.btnOK);
    m_btnOK->setDefault(true);
    m_btnCancel = button(m_model.btnCancel);
    m_btnHelp = button(m_model.btnHelp);

    auto* grid = new QGridLayout;
    // Each row pairs a model label with its edit; labelNames is indexed in step with rows, so both
    // lists must keep the same order.
    const QList<std::pair<const TextField*, QLineEdit*>> rows{{&m_model.lblOldPassword, m_edtOldPassword},
                                                              {&m_model.lblNewPassword, m_edtNewPassword},
                                                              {&m_model.lblConfirmPassword, m_edtConfirmPassword}};
    const QStringList labelNames{QStringLiteral("lblOldPassword"), QStringLiteral("lblNewPassword"),
                                 QStringLiteral("lblConfirmPassword")};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = named(new QLabel(rows.at(row).first->text), labelNames.at(row));
        // The buddy lets the label's shortcut letter move focus to the edit beside it.
        label->setBuddy(rows.at(row).second);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TfrmChangePasswordView::bindModel() {
    // Text flows one way only: the view never writes text back into the edits, so these bindings
    // need no guard against echo.
    connect(m_edtOldPassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.edtOldPassword.text = text; });
    connect(m_edtNewPassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.edtNewPassword.text = text; });
    connect(m_edtConfirmPassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.edtConfirmPassword.text = text; });
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmChangePasswordView::ok);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help goes straight to the model without passing through the view.
    connect(m_btnHelp, &QPushButton::clicked, &m_model, &TfrmChangePassword::Help);
    connect(&m_model, &TfrmChangePassword::changed, this, &TfrmChangePasswordView::applyModel);
}

void TfrmChangePasswordView::applyModel() {
    const QList<std::pair<QString, QLineEdit*>> fields{{QStringLiteral("edtOldPassword"), m_edtOldPassword},
                                                       {QStringLiteral("edtNewPassword"), m_edtNewPassword},
                                                       {QStringLiteral("edtConfirmPassword"), m_edtConfirmPassword}};
    for (const auto& [name, edit] : fields) {
        // Only the edit whose name equals FocusedField gets focus; an empty or unknown name leaves
        // focus where it was.
        if (name == m_model.FocusedField)
            edit->setFocus();
    }
}

void TfrmChangePasswordView::ok() {
    // When the model refuses, the dialog stays open with the entries as typed.
    if (m_model.OK())
        accept();
}

bool TfrmChangePasswordView::showModal(TDM& dm, UserPrompt& prompt, const QString& loginId, bool replaceDefault,
                                       QWidget* parent) {
    TfrmChangePassword model(dm, prompt, loginId, replaceDefault);
    TfrmChangePasswordView view(model, parent);
    // True only when OK was accepted; Cancel, Escape or closing the window give false.
    return view.exec() == QDialog::Accepted;
}
