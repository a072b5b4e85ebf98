/*
 * A quick-add dialog for a TfrmAddField model. It copies each keystroke straight into the model's
 * text fields. When the model emits changed, it refreshes the rate, the lookup's visibility and
 * list, and any requested focus. OK closes the dialog only when the model's Ok() succeeds.
 */
#include "TfrmAddFieldView.h"

#include "CharacterWidthValidator.h"

#include "app/FreeMnemonics.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddFieldView::TfrmAddFieldView(TfrmAddField& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmAddField"));
    setWindowTitle(m_model.Caption);
    m_lblPrompt = new QLabel(m_model.lblPrompt.text);
    m_lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    m_edtID = new QLineEdit(m_model.edtID.text);
    m_edtID->setObjectName(QStringLiteral("edtID"));
    CharacterWidthValidator::limit(m_edtID, TfrmAddField::IDMaxLength);
    m_edtDescription = new QLineEdit(m_model.edtDescription.text);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    CharacterWidthValidator::limit(m_edtDescription, TfrmAddField::DescriptionMaxLength);
    m_edtRate = new QLineEdit(m_model.edtRate.text);
    m_edtRate->setObjectName(QStringLiteral("edtRate"));
    m_edtRate->setAlignment(Qt::AlignRight);
    m_lblLookup = new QLabel(m_model.lblLookup.text);
    m_lblLookup->setObjectName(QStringLiteral("lblLookup"));
    m_cboLookup = new PickListCombo;
    m_cboLookup->setObjectName(QStringLiteral("cboLookup"));
    m_cboLookup->setTypeAhead(m_model.AutoComplete);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID:"), m_edtID);
    form->addRow(QStringLiteral("Description:"), m_edtDescription);
    form->addRow(m_model.lblRate.text, m_edtRate);
    form->addRow(m_lblLookup, m_cboLookup);
    m_lblLookup->setBuddy(m_cboLookup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblPrompt);
    layout->addLayout(form);
    layout->addWidget(buttons);
    TranslateForm(this);
    FreeMnemonics::markUnmarkedLabels(this);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The ID, description and rate edits write into the model on every keystroke. applyModel never
    // writes the ID or description back, so these edits do not loop.
    connect(m_edtID, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.edtID.text = text; });
    connect(m_edtDescription, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.edtDescription.text = text; });
    connect(m_edtRate, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.edtRate.text = text; });
    // RateExit may rewrite the rate text. The rewritten value returns through changed and
    // applyModel.
    connect(m_edtRate, &QLineEdit::editingFinished, &m_model, &TfrmAddField::RateExit);
    // activated fires only for the user's choice, not when showList refills the combo, so
    // refreshes do not overwrite the model's index.
    connect(m_cboLookup, &QComboBox::activated, this, [this](int index) { m_model.cboLookup.setItemIndex(index); });
    connect(&m_model, &TfrmAddField::changed, this, &TfrmAddFieldView::applyModel);
    // The widgets match the model before the dialog is shown.
    applyModel();
    // The ID's starting text is selected, so typing replaces it.
    m_edtID->selectAll();
}

void TfrmAddFieldView::applyModel() {
    // The text is written only when it differs, so the rate the user typed keeps its cursor. A
    // setText here echoes the same text back into the model, which changes nothing.
    if (m_edtRate->text() != m_model.edtRate.text)
        m_edtRate->setText(m_model.edtRate.text);
    m_lblLookup->setVisible(m_model.lblLookup.visible);
    m_cboLookup->setVisible(m_model.cboLookup.visible);
    m_cboLookup->showList(m_model.cboLookup);
    // FocusedField is a one-shot request naming a child widget's object name. It is cleared even
    // when no child has that name, so later refreshes do not move the focus again.
    if (!m_model.FocusedField.isEmpty()) {
        if (auto* target = findChild<QWidget*>(m_model.FocusedField))
            target->setFocus();
        m_model.FocusedField.clear();
    }
}

// The OK button's connection to QDialog::accept calls this override, since the member pointer is
// virtual. When Ok() fails, the dialog stays open.
void TfrmAddFieldView::accept() {
    if (m_model.Ok())
        QDialog::accept();
}
