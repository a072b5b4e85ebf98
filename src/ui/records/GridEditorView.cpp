/*
 * Builds a dialog with a read-only table of the GridEditor's rows above a form whose fields
 * subclasses add through place, addEdit, addList and addTextPicker. Input flows one way: widget
 * signals write into the model's TextField or PickList and call edited(), while grid clicks call
 * SelectRow or LoadCurrentRow. The model's changed signal drives applyModel, which refills the
 * grid, moves the highlight, calls the subclass's applyForm and applies one pending focus request.
 * It does all this with m_applying set, so the widgets' echoed signals are ignored. finish() must
 * come after all fields and buttons are added, since it lays them out and opens the model.
 */
#include "GridEditorView.h"

#include "CharacterWidthValidator.h"

#include "app/FreeMnemonics.h"
#include "app/Messages.h"
#include "app/PickList.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/ViewTypes.h"
#include "records/GridEditor.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

GridEditorView::GridEditorView(GridEditor& model, const QString& gridName, const GridMenu& menu, int rowsPerColumn,
                               QWidget* parent)
    : QDialog(parent)
    , m_editor(model)
    , m_columns(model.gridColumns())
    , m_rowsPerColumn(rowsPerColumn) {
    // One table column per grid column of the model, in the model's order; fillGrid relies on the
    // same order.
    m_grid = new QTableWidget(0, static_cast<int>(m_columns.size()));
    m_grid->setObjectName(gridName);
    QStringList captions;
    for (const DisplayFormats::GridColumn& column : std::as_const(m_columns))
        captions << column.caption;
    m_grid->setHorizontalHeaderLabels(captions);
    // Cells are never edited in place; the form below edits the record.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The two actions become the grid's right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* load = new QAction(menu.loadCaption, m_grid);
    load->setObjectName(menu.loadName);
    auto* remove = new QAction(menu.deleteCaption, m_grid);
    remove->setObjectName(menu.deleteName);
    m_grid->addActions({load, remove});
    connect(load, &QAction::triggered, &m_editor, &GridEditor::LoadCurrentRow);
    connect(remove, &QAction::triggered, &m_editor, &GridEditor::DeleteGridRow);
    // The form follows the highlight, so that Edit and Save act on the record the grid highlights; a click on
    // the highlighted row brings its record back after New.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Moving the highlight from applyModel would otherwise send the model's own row back to
        // it.
        if (!m_applying)
            m_editor.SelectRow(row);
    });
    // A click on another row than the model's current one follows a Cancel, which keeps the highlight.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) {
        if (!m_applying && row == m_editor.CurrentRow)
            m_editor.SelectRow(row);
    });
    // Double-clicking the current row loads its record; any other row is only selected, so a
    // double-click on a new row takes two steps.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (m_applying)
            return;
        if (row == m_editor.CurrentRow)
            m_editor.LoadCurrentRow();
        else
            m_editor.SelectRow(row);
    });
    // The form layout is only made here; finish() puts it into the window once the subclass has
    // filled it.
    m_form = new QGridLayout;
}

void GridEditorView::place(const QString& caption, QWidget* field) {
    // Places fill a column top to bottom, then move two grid columns right (label, field). With 4
    // rows per column, the sixth place (m_placed 5) lands in row 1, label column 2, field column
    // 3.
    const int row = m_placed % m_rowsPerColumn;
    const int column = 2 * (m_placed / m_rowsPerColumn);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    m_form->addWidget(label, row, column);
    m_form->addWidget(field, row, column + 1);
    ++m_placed;
}

void GridEditorView::placeField(QWidget* field) {
    // Same place arithmetic as place(), but only the field column is used and the label column
    // stays empty.
    m_form->addWidget(field, m_placed % m_rowsPerColumn, 2 * (m_placed / m_rowsPerColumn) + 1);
    ++m_placed;
}

void GridEditorView::placeField(QLayout* field) {
    m_form->addLayout(field, m_placed % m_rowsPerColumn, 2 * (m_placed / m_rowsPerColumn) + 1);
    ++m_placed;
}

QLineEdit* GridEditorView::addEdit(const QString& name, const QString& caption, TextField* field, int width) {
    auto* line = new QLineEdit;
    line->setObjectName(name);
    CharacterWidthValidator::limit(line, width);
    // A null field leaves the edit unbound: no map entry, so applyFields never touches it and
    // typing reaches no model.
    if (field) {
        m_edits.insert(name, line);
        m_fields.insert(name, field);
        connect(line, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (m_applying)
                return;
            field->text = text;
            edited();
        });
    }
    place(caption, line);
    return line;
}

PickListCombo* GridEditorView::addList(const QString& name, const QString& caption, PickList* values) {
    auto* combo = new PickListCombo;
    combo->setObjectName(name);
    combo->setTypeAhead(m_editor.config().AutoFill);
    m_lists.insert(name, combo);
    m_listValues.insert(name, values);
    // activated is only emitted for a user's choice, not for showList, so no m_applying check is
    // needed here.
    connect(combo, &QComboBox::activated, this, [this, values](int row) {
        values->setItemIndex(row);
        edited();
    });
    place(caption, combo);
    return combo;
}

QComboBox* GridEditorView::addTextPicker(const QString& name, const QString& caption, TextField* field, int width) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text is kept as the field's text and never added to the items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    CharacterWidthValidator::limit(combo->lineEdit(), width);
    connect(combo, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
        if (m_applying)
            return;
        field->text = text;
        edited();
    });
    m_pickers.insert(name, combo);
    place(caption, combo);
    return combo;
}

void GridEditorView::addLoginPicker(TextField* field, int width) {
    addTextPicker(QStringLiteral("cboLoginID"), QStringLiteral("Login ID:"), field, width);
}

void GridEditorView::addButtons(QBoxLayout* row, const QList<const Command*>& commands) {
    for (const Command* command : commands) {
        auto* push = new QPushButton(command->caption);
        push->setObjectName(command->name);
        push->setToolTip(command->hint);
        // Without this, Enter in a field would press the focused or first button.
        push->setAutoDefault(false);
        m_buttons.insert(command->name, push);
        row->addWidget(push);
    }
}

QPushButton* GridEditorView::button(const QString& name) const {
    // Null for a name addButtons never added.
    return m_buttons.value(name);
}

void GridEditorView::edited() {
    if (!m_applying)
        m_editor.FormEdited();
}

void GridEditorView::finish(QLayout* buttons, int width, int height) {
    // The grid takes all extra height (stretch 1); the form and buttons keep their natural size.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_form);
    layout->addLayout(buttons);
    resize(width, height);
    TranslateForm(this);
    // Runs after translation so the free letters are picked from the translated label texts.
    FreeMnemonics::markUnmarkedLabels(this);
    // Connected before FormShow, so any change FormShow announces is already shown; the explicit
    // applyModel after it covers a FormShow that announces nothing.
    connect(&m_editor, &GridEditor::changed, this, &GridEditorView::applyModel);
    m_editor.FormShow();
    applyModel();
}

void GridEditorView::fillGrid() {
    // The rows are rebuilt only when they changed: the model tells every change of the form, too.
    QList<QStringList> texts;
    texts.reserve(m_editor.Rows.size());
    for (const QVariantList& values : std::as_const(m_editor.Rows)) {
        QStringList row;
        for (const DisplayFormats::GridColumn& column : std::as_const(m_columns))
            row << DisplayFormats::cellText(values, column);
        texts << row;
    }
    // Rebuilding on every change would reset the table items each time a field is edited.
    if (texts == m_shownTexts)
        return;
    m_shownTexts = texts;
    // Shrinking the row count drops surplus rows; every remaining cell then gets a fresh item.
    m_grid->setRowCount(static_cast<int>(texts.size()));
    for (int row = 0; row < texts.size(); ++row) {
        for (int column = 0; column < m_columns.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(row).at(column));
            if (DisplayFormats::alignsRight(m_columns.at(column).kind))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, column, item);
        }
    }
}

void GridEditorView::applyModel() {
    // The rollback restores the previous value on return, so a nested applyModel does not clear
    // the flag early.
    const QScopedValueRollback<bool> applying(m_applying, true);
    fillGrid();
    // A CurrentRow below 0 leaves the highlight where it is.
    if (m_editor.CurrentRow >= 0 && m_editor.CurrentRow != m_grid->currentRow())
        m_grid->setCurrentCell(m_editor.CurrentRow, std::max(0, m_grid->currentColumn()));
    applyForm();
    if (!m_editor.FocusedField.isEmpty()) {
        if (auto* target = findChild<QWidget*>(m_editor.FocusedField)) {
            target->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(target))
                line->selectAll();
        }
        // The focus request is carried out only once; later refreshes leave the focus alone.
        m_editor.FocusedField.clear();
    }
}

void GridEditorView::applyFields(bool readOnly) {
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        // m_fields holds the same keys as m_edits, as addEdit inserts into both together.
        const TextField* field = m_fields.value(it.key());
        // show sets the text past the width limit, so an over-long stored value appears whole.
        CharacterWidthValidator::show(it.value(), field->text);
        // The edit is read-only when the whole form is read-only or this field is disabled.
        it.value()->setReadOnly(readOnly || !field->enabled);
    }
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        it.value()->showList(*m_listValues.value(it.key()));
        it.value()->setEnabled(!readOnly);
    }
}

void GridEditorView::applyTextPicker(const QString& name, const QStringList& items, const TextField& field,
                                     bool readOnly) {
    QComboBox* combo = m_pickers.value(name);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    // The items are replaced only when they differ, since clear() also empties the edit text; show
    // then puts the field's text back.
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    CharacterWidthValidator::show(combo->lineEdit(), field.text);
    combo->setEnabled(field.enabled && !readOnly);
}

void GridEditorView::applyLoginPicker(const QStringList& items, const TextField& field, bool readOnly) {
    applyTextPicker(QStringLiteral("cboLoginID"), items, field, readOnly);
}

void GridEditorView::applyButtons(const QList<const Command*>& commands) {
    for (const Command* command : commands)
        m_buttons.value(command->name)->setEnabled(command->enabled);
}

void GridEditorView::done(int result) {
    // accept, reject and closing the window all pass through done, so the model can veto each; a
    // false CloseQuery keeps the window open.
    if (!m_editor.CloseQuery())
        return;
    QDialog::done(result);
}
