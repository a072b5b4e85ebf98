/*
 * Builds a dialog for a TRecordEditor: a record list and an ID edit sharing the top row, one
 * editor per model field below in one or two columns, and a button column on the right. Widget
 * signals write into the model's fields or call its actions. The model's changed signal drives
 * applyModel, which shows every value, toggles the list and ID edit with Editing, enables the
 * buttons and applies one pending focus request. While applyModel runs, m_applying is set, so the
 * text and toggle signals it causes are not written back. Construction order matters: the fields
 * are built, translated and given mnemonics before binding, and binding comes before the model is
 * opened.
 */
#include "RecordEditorView.h"

#include "CharacterWidthValidator.h"

#include "app/FreeMnemonics.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Forms with many fields are laid out in two columns so that the window stays compact.
constexpr int kFieldsPerColumn = 8;

} // namespace

RecordEditorView::RecordEditorView(TRecordEditor& model, const QString& objectName, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(objectName);
    setWindowTitle(m_model.Caption);
    buildFields();
    // Translation comes before the mnemonics so the letters are taken from the translated texts.
    TranslateForm(this);
    FreeMnemonics::markUnmarkedLabels(this);
    // Bound before FormShow, so a change FormShow announces reaches applyModel; the call after it
    // shows the model either way.
    bindModel();
    m_model.FormShow();
    applyModel();
}

void RecordEditorView::buildFields() {
    m_cboRecord = new PickListCombo;
    m_cboRecord->setObjectName(m_model.cboRecordName);
    m_cboRecord->setTypeAhead(m_model.AutoComplete);
    m_edtID = new QLineEdit;
    m_edtID->setObjectName(QStringLiteral("edtID"));
    // A maximum of 0 or less leaves the ID unlimited.
    CharacterWidthValidator::limit(m_edtID, m_model.idMaxLength());
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    auto* idLabel = new QLabel(m_model.lblID.text);
    idLabel->setObjectName(QStringLiteral("lblID"));
    // The label's letter focuses the list; the ID edit that shares its cell has no label of its
    // own.
    idLabel->setBuddy(m_cboRecord);
    grid->addWidget(idLabel, 0, 0);
    // The ID field takes the list's place while a record is created or edited.
    grid->addWidget(m_cboRecord, 0, 1);
    // Both widgets sit in cell (0,1); applyModel shows exactly one of them.
    grid->addWidget(m_edtID, 0, 1);
    const int count = static_cast<int>(m_model.Fields.size());
    // Example: 11 fields give two columns of 6 (indexes 0–5 in grid column 0, 6–10 in grid column
    // 2); 8 fields stay in one column of 8.
    const bool twoColumns = count > kFieldsPerColumn;
    const int perColumn = twoColumns ? (count + 1) / 2 : count;
    int index = 0;
    for (const RecordField& field : m_model.Fields) {
        // Row 0 holds the ID, so fields start at row 1.
        const int row = 1 + index % perColumn;
        const int column = twoColumns ? 2 * (index / perColumn) : 0;
        QWidget* editor = editorOf(field);
        // A check box carries its own caption, so it takes only the field column and its label
        // cell stays empty.
        if (field.kind == FieldKind::Check) {
            grid->addWidget(editor, row, column + 1);
        } else {
            auto* label = new QLabel(field.label);
            // The label's name swaps the field name's first three characters for "lbl", so a field
            // named "edtCity" gets "lblCity".
            label->setObjectName(QStringLiteral("lbl") + field.name.mid(3));
            label->setBuddy(editor);
            grid->addWidget(label, row, column);
            grid->addWidget(editor, row, column + 1);
        }
        ++index;
    }
    // Only the field columns stretch; the label columns keep their text width.
    grid->setColumnStretch(1, 1);
    if (twoColumns)
        grid->setColumnStretch(3, 1);
    // The empty row below the last field takes the spare height, keeping the fields at the top.
    grid->setRowStretch(perColumn + 1, 1);

    auto* buttons = new QVBoxLayout;
    // The buttons appear top to bottom in this order, and applyModel walks the same list.
    for (const Command* command :
         {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete, &m_model.btnHelp, &m_model.btnOK}) {
        auto* push = new QPushButton(command->caption);
        push->setObjectName(command->name);
        push->setToolTip(command->hint);
        // Without this, Enter in a field would press a button.
        push->setAutoDefault(false);
        m_buttons.insert(command->name, push);
        buttons->addWidget(push);
    }
    // The stretch keeps the buttons together at the top of their column.
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

QWidget* RecordEditorView::editorOf(const RecordField& field) {
    switch (field.kind) {
    case FieldKind::Check: {
        auto* check = new QCheckBox(field.label);
        check->setObjectName(field.name);
        m_checks.insert(field.name, check);
        return check;
    }
    case FieldKind::Lookup: {
        auto* combo = new PickListCombo;
        combo->setObjectName(field.name);
        combo->setTypeAhead(m_model.AutoComplete);
        m_lookups.insert(field.name, combo);
        return combo;
    }
    default: {
        auto* edit = new QLineEdit;
        edit->setObjectName(field.name);
        CharacterWidthValidator::limit(edit, field.maxLength);
        if (field.kind == FieldKind::Date)
            edit->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
        // Dates align left with a format hint; every other non-text kind that reaches here, such
        // as numbers, aligns right.
        if (field.kind != FieldKind::Text)
            edit->setAlignment(field.kind == FieldKind::Date ? Qt::AlignLeft : Qt::AlignRight);
        m_edits.insert(field.name, edit);
        return edit;
    }
    }
}

void RecordEditorView::bindModel() {
    // activated fires only for the user's choice, so showList in applyModel cannot trigger
    // SelectRecord.
    connect(m_cboRecord, &QComboBox::activated, this, [this](int index) { m_model.SelectRecord(index); });
    connect(m_edtID, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText from applyModel also emits textChanged; the flag keeps the model's own value
        // from coming back to it.
        if (!m_applying)
            m_model.edtID.text = text;
    });
    // editingFinished comes on Enter or when the focus leaves, which is when the model checks the
    // ID.
    connect(m_edtID, &QLineEdit::editingFinished, this, [this] {
        if (!m_applying)
            m_model.IDFieldExit();
    });
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QLineEdit::textChanged, this, [this, name](const QString& text) {
            if (!m_applying)
                m_model.field(name).text = text;
        });
        connect(it.value(), &QLineEdit::editingFinished, this, [this, name] {
            if (!m_applying)
                m_model.FieldExit(name);
        });
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QCheckBox::toggled, this, [this, name](bool on) {
            if (!m_applying)
                m_model.field(name).checked = on;
        });
    }
    for (auto it = m_lookups.cbegin(); it != m_lookups.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QComboBox::activated, this,
                [this, name](int index) { m_model.field(name).list.setItemIndex(index); });
    }
    // Buttons are found by the names buildFields stored under each command's name.
    connect(m_buttons.value(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TRecordEditor::New);
    connect(m_buttons.value(QStringLiteral("btnEdit")), &QPushButton::clicked, &m_model, &TRecordEditor::Edit);
    connect(m_buttons.value(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TRecordEditor::Save);
    connect(m_buttons.value(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model, &TRecordEditor::Delete);
    connect(m_buttons.value(QStringLiteral("btnHelp")), &QPushButton::clicked, &m_model, &TRecordEditor::Help);
    connect(m_buttons.value(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_model, &TRecordEditor::changed, this, &RecordEditorView::applyModel);
}

void RecordEditorView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_cboRecord->showList(m_model.cboRecord);
    // The list shows while browsing, the ID edit while a record is created or edited.
    m_cboRecord->setVisible(!m_model.Editing);
    m_edtID->setVisible(m_model.Editing);
    // show bypasses the width limit, so a stored ID longer than the limit is shown whole.
    CharacterWidthValidator::show(m_edtID, m_model.edtID.text);
    for (const RecordField& field : m_model.Fields) {
        if (QLineEdit* edit = m_edits.value(field.name)) {
            CharacterWidthValidator::show(edit, field.text);
            edit->setReadOnly(m_model.FieldsReadOnly);
        } else if (QCheckBox* check = m_checks.value(field.name)) {
            check->setChecked(field.checked);
            check->setEnabled(!m_model.FieldsReadOnly);
        } else if (PickListCombo* combo = m_lookups.value(field.name)) {
            combo->showList(field.list);
            combo->setEnabled(!m_model.FieldsReadOnly);
        }
    }
    for (const Command* command :
         {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete, &m_model.btnHelp, &m_model.btnOK})
        m_buttons.value(command->name)->setEnabled(command->enabled);
    // A focus request is carried out once and then cleared, so later refreshes do not move the
    // focus.
    if (!m_model.FocusedField.isEmpty()) {
        QWidget* target =
            m_model.FocusedField == QLatin1String("edtID") ? m_edtID : findChild<QWidget*>(m_model.FocusedField);
        if (target) {
            target->setFocus();
            // Only when the model asks is the text selected, so typing replaces it.
            if (auto* edit = qobject_cast<QLineEdit*>(target); edit && m_model.SelectFocusedText)
                edit->selectAll();
        }
        m_model.FocusedField.clear();
    }
}

void RecordEditorView::done(int result) {
    // accept, reject and closing the window all pass through done; a false CloseQuery keeps the
    // dialog open.
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}
