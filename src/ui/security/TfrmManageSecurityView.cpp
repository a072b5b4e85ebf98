/*
 * Builds the Manage Security dialog over TfrmManageSecurity: a login list, or a text field in the
 * same cell while a login is created or edited, a password field, a level list and a column of
 * commands that call the model directly. Widget edits are copied into the model unless applyModel
 * is writing (m_applying). Every model change re-runs applyModel, which brings the lists, texts,
 * read-only state, enabled buttons and focus in line with the model. The constructor calls
 * FormShow before the first applyModel, and done asks CloseQuery before any close.
 */
#include "TfrmManageSecurityView.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Each button shows its command's hint as a tooltip; none is auto-default.
QPushButton* button(const Command& command) {
    auto* push = named(new QPushButton(command.caption), command.name);
    push->setToolTip(command.hint);
    push->setAutoDefault(false);
    return push;
}

// A label with the model's text whose shortcut letter moves focus to buddy.
QLabel* label(const QString& name, const TextField& field, QWidget* buddy) {
    auto* lbl = named(new QLabel(field.text), name);
    lbl->setBuddy(buddy);
    return lbl;
}

} // namespace

TfrmManageSecurityView::TfrmManageSecurityView(TfrmManageSecurity& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmManageSecurity"));
    setWindowTitle(m_model.Caption);
    buildFields();
    TranslateForm(this);
    bindModel();
    m_model.FormShow();
    applyModel();
}

void TfrmManageSecurityView::buildFields() {
    m_cboLoginID = named(new QComboBox, QStringLiteral("cboLoginID"));
    m_edtLoginID = named(new QLineEdit, QStringLiteral("edtLoginID"));
    m_edtLoginID->setMaxLength(TfrmManageSecurity::LoginIDMaxLength);
    m_edtPassword = named(new QLineEdit, QStringLiteral("edtPassword"));
    // A new password is not shown while it is typed; the stored one is never shown at all.
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_edtPassword->setMaxLength(TfrmManageSecurity::PasswordMaxLength);
    m_edtPassword->setToolTip(m_model.edtPassword.hint);
    // The levels by name; typing A, M or U still picks one. The blank entry is a login without a level.
    m_cboLevel = named(new QComboBox, QStringLiteral("cboLevel"));
    // Item data holds the stored level code and the text its display name; index 0 has empty text
    // and data, so an empty model level selects it.
    m_cboLevel->addItem(QString(), QString());
    for (const QString& level : m_model.cboLevelItems)
        m_cboLevel->addItem(TfrmManageSecurity::LevelName(level), level);
    m_btnNew = button(m_model.btnNew);
    m_btnEdit = button(m_model.btnEdit);
    m_btnSave = button(m_model.btnSave);
    m_btnDelete = button(m_model.btnDelete);
    m_btnHelp = button(m_model.btnHelp);
    m_btnOK = button(m_model.btnOK);

    auto* grid = new QGridLayout;
    // The buddy starts on the login list; applyModel moves it to the text field while editing.
    m_lblLoginID = label(QStringLiteral("lblLoginID"), m_model.lblLoginID, m_cboLoginID);
    grid->addWidget(m_lblLoginID, 0, 0);
    // The text field takes the list's place while a login is created or edited.
    grid->addWidget(m_cboLoginID, 0, 1);
    // Both login widgets share cell (0, 1); applyModel keeps exactly one of them visible.
    grid->addWidget(m_edtLoginID, 0, 1);
    grid->addWidget(label(QStringLiteral("lblPassword"), m_model.lblPassword, m_edtPassword), 1, 0);
    grid->addWidget(m_edtPassword, 1, 1);
    grid->addWidget(label(QStringLiteral("lblLevel"), m_model.lblLevel, m_cboLevel), 2, 0);
    grid->addWidget(m_cboLevel, 2, 1);
    grid->setRowStretch(3, 1); // the fields stay at the top, level with the first button
    auto* buttons = new QVBoxLayout;
    for (QPushButton* push : {m_btnNew, m_btnEdit, m_btnSave, m_btnDelete, m_btnHelp, m_btnOK})
        buttons->addWidget(push);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the extra width to the fields, not to the button column.
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

void TfrmManageSecurityView::bindModel() {
    // activated fires only on a user's choice, not on applyModel's setCurrentIndex, so this
    // binding needs no m_applying guard.
    connect(m_cboLoginID, &QComboBox::activated, this, [this](int index) { m_model.SelectLogin(index); });
    connect(m_edtLoginID, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.edtLoginID.text = text;
    });
    // Guarded like the text bindings, so nothing applyModel does reaches LoginFieldExit.
    connect(m_edtLoginID, &QLineEdit::editingFinished, this, [this] {
        if (!m_applying)
            m_model.LoginFieldExit();
    });
    connect(m_edtPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.edtPassword.text = text;
    });
    // The model receives the item data, the stored level code, not the displayed name.
    connect(m_cboLevel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_applying)
            m_model.cboLevel.text = m_cboLevel->itemData(index).toString();
    });
    connect(m_btnNew, &QPushButton::clicked, &m_model, &TfrmManageSecurity::New);
    connect(m_btnEdit, &QPushButton::clicked, &m_model, &TfrmManageSecurity::Edit);
    connect(m_btnSave, &QPushButton::clicked, &m_model, &TfrmManageSecurity::Save);
    connect(m_btnDelete, &QPushButton::clicked, &m_model, &TfrmManageSecurity::Delete);
    connect(m_btnHelp, &QPushButton::clicked, &m_model, &TfrmManageSecurity::Help);
    // OK goes through accept and thus through done, so it too waits for CloseQuery.
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_model, &TfrmManageSecurity::changed, this, &TfrmManageSecurityView::applyModel);
}

void TfrmManageSecurityView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    QStringList shown;
    for (int i = 0; i < m_cboLoginID->count(); ++i)
        shown << m_cboLoginID->itemText(i);
    // The list is rebuilt only when its texts differ from the model's in content or order.
    if (shown != m_model.cboLoginIDItems) {
        m_cboLoginID->clear();
        m_cboLoginID->addItems(m_model.cboLoginIDItems);
    }
    // The selected row follows the model's index; -1 leaves no row selected.
    m_cboLoginID->setCurrentIndex(m_model.cboLoginIDIndex);
    m_cboLoginID->setVisible(!m_model.Editing);
    m_edtLoginID->setVisible(m_model.Editing);
    // The label's letter reaches whichever of the two login fields is shown.
    m_lblLoginID->setBuddy(m_model.Editing ? static_cast<QWidget*>(m_edtLoginID) : m_cboLoginID);
    if (m_edtLoginID->text() != m_model.edtLoginID.text)
        m_edtLoginID->setText(m_model.edtLoginID.text);
    if (m_edtPassword->text() != m_model.edtPassword.text)
        m_edtPassword->setText(m_model.edtPassword.text);
    m_edtPassword->setReadOnly(m_model.FieldsReadOnly);
    // findData matches the stored code against item data, not against the shown names.
    int level = m_cboLevel->findData(m_model.cboLevel.text);
    if (level < 0) {
        // A level the list does not know (stored by hand) is shown as it is, so that saving keeps it visible.
        m_cboLevel->addItem(m_model.cboLevel.text, m_model.cboLevel.text);
        level = m_cboLevel->count() - 1;
    }
    m_cboLevel->setCurrentIndex(level);
    m_cboLevel->setEnabled(!m_model.FieldsReadOnly);
    // Each button's enabled state follows its model command.
    const QList<std::pair<QPushButton*, const Command*>> commands{
        {m_btnNew, &m_model.btnNew},       {m_btnEdit, &m_model.btnEdit}, {m_btnSave, &m_model.btnSave},
        {m_btnDelete, &m_model.btnDelete}, {m_btnHelp, &m_model.btnHelp}, {m_btnOK, &m_model.btnOK}};
    for (const auto& [push, command] : commands)
        push->setEnabled(command->enabled);
    if (m_model.FocusedField == QLatin1String("edtLoginID")) {
        m_edtLoginID->setFocus();
        // Selecting the whole ID lets typing replace it at once, but only when the model asks for
        // it.
        if (m_model.SelectLoginText)
            m_edtLoginID->selectAll();
    } else if (m_model.FocusedField == QLatin1String("edtPassword")) {
        m_edtPassword->setFocus();
    }
    // Clearing the request after use stops a later, unrelated change from pulling focus back to
    // the same field.
    m_model.FocusedField.clear();
}

void TfrmManageSecurityView::done(int result) {
    // When the model refuses (for example, unsaved changes are kept), the dialog stays open.
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}

void TfrmManageSecurityView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageSecurity model(dm, prompt);
    TfrmManageSecurityView view(model, parent);
    // The model and view live on the stack only for the span of exec.
    view.exec();
}
