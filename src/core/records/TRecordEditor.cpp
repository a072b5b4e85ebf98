/*
 * Drives an editor for one record at a time, whose fields map one to one onto columns of one table
 * keyed by one ID column. Derived editors register fields with addField() in the order the row is
 * read and written, cboRecord picks the record, and LoadRecord() fills the fields from that row.
 * New() and Edit() switch to editing, IDFieldExit() unlocks a new record's fields once an ID is
 * typed, and Save() checks widths, numbers and validate() before writing the record, and the
 * linked rows of a renamed key, in one transaction. The enabled states of Edit, Save and Delete
 * carry the mode: an enabled Save means editing.
 */
#include "TRecordEditor.h"

#include "EditorCommands.h"
#include "app/DateTimeText.h"
#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/ColumnWidths.h"
#include "data/DbTransaction.h"
#include "data/KeyRenames.h"
#include "data/TDM.h"
#include "data/TableRows.h"
#include "security/SecurityHelp.h"

TRecordEditor::TRecordEditor(TDM& dm, UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_launcher(&DesktopShellLauncher::instance()) {
    AutoComplete = dm.config().AutoFill;
}

void TRecordEditor::setUpCommands(const QString& word) {
    // All six buttons are assigned from the tuple in one statement, and Edit, Save and Delete come
    // out disabled.
    std::tie(btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK) = MakeEditorCommands(word);
}

RecordField& TRecordEditor::addField(const QString& name, const QString& label, const QString& column, FieldKind kind) {
    RecordField added;
    added.name = name;
    added.label = label;
    added.column = column;
    added.kind = kind;
    // Only text fields get a width limit, read from the column's width in the editor's table;
    // every other kind keeps 0, meaning no limit.
    added.maxLength = kind == FieldKind::Text ? ColumnWidths::of(table(), column) : 0;
    added.idsInFirstColumn = config().IDsInFirstColumn;
    // The reference returned points at the element stored in Fields, not at the local copy, so
    // setup done through it reaches the editor.
    Fields.push_back(added);
    return Fields.back();
}

int TRecordEditor::idMaxLength() const {
    return ColumnWidths::of(table(), keyColumn());
}

RecordField& TRecordEditor::field(const QString& name) {
    for (RecordField& candidate : Fields) {
        if (candidate.name == name)
            return candidate;
    }
    // An unknown name throws ChvError. FieldExit passes the view's name straight to this lookup.
    throw ChvError(QStringLiteral("No field ") + name);
}

const RecordField& TRecordEditor::field(const QString& name) const {
    // Reuses the search of the non-const overload; the field returned is still const.
    return const_cast<TRecordEditor*>(this)->field(name);
}

TConfig& TRecordEditor::config() const {
    return m_dm.config();
}

Session& TRecordEditor::session() const {
    return m_dm.session();
}

bool TRecordEditor::idsInFirstColumn() const {
    return config().IDsInFirstColumn;
}

QString TRecordEditor::ChosenID() const {
    return SelectedID(cboRecord, idsInFirstColumn(), false);
}

void TRecordEditor::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

void TRecordEditor::focusField(const QString& name, bool select) {
    FocusedField = name;
    SelectFocusedText = select;
}

void TRecordEditor::FormShow() {
    fillLists();
    // Chooses the first entry when there is one and none otherwise; LoadRecord then shows that
    // entry or empties the fields.
    cboRecord.setItemIndex(cboRecord.isEmpty() ? -1 : 0);
    LoadRecord(ChosenID());
    // These are set after LoadRecord, which enables Edit and Delete for a found record, so the
    // window opens with all three disabled.
    btnSave.enabled = false;
    btnEdit.enabled = false;
    btnDelete.enabled = false;
    emit changed();
}

void TRecordEditor::SelectRecord(int index) {
    cboRecord.setItemIndex(index);
    // The record is loaded straight away, and unsaved changes are not offered for saving here.
    LoadRecord(ChosenID());
}

void TRecordEditor::emptyFields() {
    for (RecordField& each : Fields) {
        each.text.clear();
        // Check fields come back ticked, so a new record starts with them set to 1.
        each.checked = each.kind == FieldKind::Check;
        if (each.kind == FieldKind::Lookup)
            each.list.setItemIndex(-1);
    }
}

void TRecordEditor::LoadRecord(const QString& id) {
    bool found = false;
    try {
        QStringList columns;
        // The columns follow the order of Fields, which readRow relies on to pair each value with
        // its field by position.
        for (const RecordField& each : Fields)
            columns << each.column;
        if (const std::optional<QVariantList> row = ReadTableRow(m_dm, table(), columns, {keyColumn(), id})) {
            readRow(*row);
            found = true;
        }
    } catch (const ChvError& error) {
        // A database error is shown and then handled like a missing record.
        warn(error.message());
    }
    if (!found) {
        emptyFields();
        // Save and Editing are left as they were; only Edit and Delete follow whether the row was
        // found.
        cboRecord.setItemIndex(-1);
    }
    btnEdit.enabled = found;
    btnDelete.enabled = found;
    emit changed();
}

void TRecordEditor::readRow(const QVariantList& row) {
    qsizetype column = 0;
    for (RecordField& each : Fields) {
        // value() past the end of a shorter row yields an invalid QVariant, which reads as empty
        // text, 0 or unchecked.
        const QVariant value = row.value(column++);
        switch (each.kind) {
        case FieldKind::Text:
            each.text = value.toString();
            break;
        case FieldKind::Number:
        case FieldKind::Money:
            each.text = DisplayFormats::money(value.toDouble());
            break;
        case FieldKind::WholeNumber:
            each.text = QString::number(value.toInt());
            break;
        case FieldKind::Date: {
            const QDate date = TDM::toDate(value);
            // An invalid or NULL date shows as an empty field, which valueOf writes back as NULL.
            each.text = date.isValid() ? FormatSQLDate(date) : QString();
            break;
        }
        case FieldKind::Check:
            each.checked = value.toInt() != 0;
            break;
        case FieldKind::Lookup:
            selectInLookup(each, value.toString());
            break;
        }
    }
}

void TRecordEditor::selectInLookup(RecordField& lookup, const QString& id) {
    int index = IndexOfID(id, lookup.list, lookup.idsInFirstColumn);
    // A stored ID that the list does not offer (inactive, or outside the login's assignments) gets a row of
    // its own, so that saving the record keeps it instead of blanking it.
    if (index < 0 && !id.isEmpty()) {
        if (lookup.idsInFirstColumn)
            lookup.list.addRow(id, QString(), QString());
        else
            lookup.list.addRow(QString(), QString(), id);
        index = lookup.list.count() - 1;
    }
    // An empty ID that the list lacks leaves index -1, which clears the selection.
    lookup.list.setItemIndex(index);
}

void TRecordEditor::New() {
    Editing = true;
    btnEdit.enabled = false;
    btnSave.enabled = false;
    emptyFields();
    // The fields stay locked until IDFieldExit sees a typed ID. Clearing sOldKey makes Save treat
    // the record as new.
    FieldsReadOnly = true;
    sOldKey.clear();
    edtID.text.clear();
    cboRecord.setItemIndex(-1);
    focusField(QStringLiteral("edtID"), false);
    emit changed();
}

void TRecordEditor::IDFieldExit() {
    // Acts only in the state that New leaves behind: editing, a typed ID and fields still locked.
    // After Edit the fields are already unlocked, so leaving the ID field changes nothing.
    if (!Editing || edtID.text.trimmed().isEmpty() || !FieldsReadOnly)
        return;
    btnSave.enabled = true;
    FieldsReadOnly = false;
    focusField(firstFieldName(), false);
    emit changed();
}

void TRecordEditor::Edit() {
    const QString id = ChosenID();
    if (id.isEmpty())
        return;
    // sOldKey keeps the stored key, so Save still finds the row after the ID is changed and can
    // treat the change as a rename.
    sOldKey = id;
    Editing = true;
    edtID.text = id;
    btnEdit.enabled = false;
    btnSave.enabled = true;
    FieldsReadOnly = false;
    emit changed();
}

namespace {

bool holdsNumber(FieldKind kind) {
    return kind == FieldKind::Money || kind == FieldKind::Number || kind == FieldKind::WholeNumber;
}

NumberKind numberKindOf(FieldKind kind) {
    // Every kind except WholeNumber reads as Money; the callers pass only numeric kinds.
    return kind == FieldKind::WholeNumber ? NumberKind::Count : NumberKind::Money;
}

} // namespace

void TRecordEditor::normalise(RecordField& each) {
    // The written form reads back with the workstation's separators; a text that is no number is left as typed, so
    // that saving names it instead of storing something else.
    if (!holdsNumber(each.kind) || !IsTypedNumber(each.text, numberKindOf(each.kind)))
        return;
    // For a WholeNumber the int cast drops any fraction, so a value of 3.0 is written back as "3".
    const double value = ReadTypedNumber(each.text, each.label, numberKindOf(each.kind));
    each.text =
        each.kind == FieldKind::WholeNumber ? QString::number(static_cast<int>(value)) : DisplayFormats::money(value);
}

void TRecordEditor::FieldExit(const QString& name) {
    RecordField& left = field(name);
    // Only numeric fields are rewritten on leaving, and only they emit changed.
    if (!holdsNumber(left.kind))
        return;
    normalise(left);
    emit changed();
}

QVariant TRecordEditor::valueOf(const RecordField& each) const {
    switch (each.kind) {
    case FieldKind::Text:
        return each.text;
    case FieldKind::Money:
    case FieldKind::Number:
        // This read can throw for a text that is no number. Save runs numbersRead first, so such a
        // text is refused with its field focused rather than during the write.
        return ReadTypedNumber(each.text, each.label, NumberKind::Money);
    case FieldKind::WholeNumber:
        return ReadTypedCount(each.text, each.label);
    case FieldKind::Date:
        // An empty date becomes a typed null QDate, so the column is written as NULL and not as an
        // empty string.
        return each.text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QDate))
                                             : QVariant(ParseSQLDate(each.text));
    case FieldKind::Check:
        return each.checked ? 1 : 0;
    case FieldKind::Lookup:
        return SelectedID(each.list, each.idsInFirstColumn, false);
    }
    // Reached only for a value outside the enum, and it writes an empty QVariant.
    return {};
}

bool TRecordEditor::Save() {
    const QString id = edtID.text.trimmed();
    if (id.isEmpty()) {
        warn(QStringLiteral("You must enter an ID."));
        focusField(QStringLiteral("edtID"));
        emit changed();
        return false;
    }
    // The checks run in this order and stop at the first refusal: widths, then numbers, then the
    // derived editor's validate().
    if (!textsFit() || !numbersRead() || !validate()) {
        emit changed();
        return false;
    }
    // Numbers are rewritten only after every one of them has read, so a save refused above leaves
    // the typed texts untouched.
    for (RecordField& each : Fields)
        normalise(each);
    for (const RecordField& each : Fields) {
        if (each.kind != FieldKind::Date || each.text.trimmed().isEmpty())
            continue;
        try {
            // Dates are parsed here as well, so that a bad date is refused with its field focused
            // instead of failing inside the transaction.
            ParseSQLDate(each.text);
        } catch (const ChvError& error) {
            warn(error.message());
            focusField(each.name);
            emit changed();
            return false;
        }
    }
    // Editing "C1" into "C2" gives key "C1" and renamed true, so the row stored under C1 is
    // updated to C2. A new record uses the typed ID as its key.
    const QString key = sOldKey.isEmpty() ? id : sOldKey;
    const bool renamed = !sOldKey.isEmpty() && id != sOldKey;
    bool moveLinked = false;
    // The question about linked rows is asked before the database is read; answering No renames
    // only this record.
    if (renamed)
        moveLinked = ShowConfirmation(m_prompt, RenameQuestionOf(table()), ButtonSet::YesNo) == PromptButton::Yes;
    try {
        const bool exists = TableRowExists(m_dm, table(), {{keyColumn(), key}});
        // Replacing is asked about only for a new record whose ID is already taken; an edited
        // record always updates its own row.
        if (exists && sOldKey.isEmpty() &&
            ShowConfirmation(m_prompt, QStringLiteral("This record already exists. Do you want to replace it?"),
                             ButtonSet::YesNo) != PromptButton::Yes) {
            emit changed();
            return false;
        }
        // The linked rows and the record change together: a refused statement leaves every table as it was.
        DbTransaction transaction(m_dm);
        // The linked rows move before the record is rewritten, inside the same transaction.
        if (moveLinked)
            MoveLinkedRows(m_dm, table(), sOldKey, id);
        writeRecord(exists, key);
        transaction.commit();
    } catch (const ChvError& error) {
        warn(error.message());
        emit changed();
        return false;
    }
    Editing = false;
    sOldKey.clear();
    btnEdit.enabled = true;
    btnDelete.enabled = true;
    btnSave.enabled = false;
    FieldsReadOnly = true;
    // The list is refilled so that a new or renamed ID appears. That ID is then selected and
    // reloaded from the database, so the form shows the stored values.
    reloadRecordList();
    cboRecord.setItemIndex(IndexOfID(id, cboRecord, idsInFirstColumn()));
    LoadRecord(id);
    return true;
}

bool TRecordEditor::textsFit() {
    // The ID and every text are checked before anything is written: a text cut to fit would lose what the user
    // typed, and the engines that enforce widths would refuse the statement with their own words.
    if (const QString why = ColumnWidths::refusal(lblID.text, table(), keyColumn(), edtID.text.trimmed());
        !why.isEmpty()) {
        warn(why);
        focusField(QStringLiteral("edtID"));
        return false;
    }
    for (const RecordField& each : Fields) {
        // Only Text fields have a width to check; numbers, dates, checks and lookups are skipped.
        if (each.kind != FieldKind::Text)
            continue;
        if (const QString why = ColumnWidths::refusal(each.label, table(), each.column, each.text); !why.isEmpty()) {
            warn(why);
            focusField(each.name);
            return false;
        }
    }
    return true;
}

bool TRecordEditor::numbersRead() {
    for (const RecordField& each : Fields) {
        if (!holdsNumber(each.kind))
            continue;
        try {
            // The value read is discarded: this only tests that each numeric text parses, stopping
            // at the first that does not.
            ReadTypedNumber(each.text, each.label, numberKindOf(each.kind));
        } catch (const ChvError& error) {
            warn(error.message());
            focusField(each.name);
            return false;
        }
    }
    return true;
}

void TRecordEditor::writeRecord(bool exists, const QString& key) {
    // The key column comes first with the typed ID, so an update made under the old key also
    // writes the new one.
    QList<ColumnValue> values{{keyColumn(), edtID.text.trimmed()}};
    for (const RecordField& each : Fields)
        values << ColumnValue{each.column, valueOf(each)};
    // An existing row is matched by key, which is the old key after a rename; on insert the key
    // appears only as a value.
    if (exists)
        UpdateTableRows(m_dm, table(), values, {keyColumn(), key});
    else
        InsertTableRow(m_dm, table(), values);
}

void TRecordEditor::deleteRecord(const QString& id) {
    DeleteTableRows(m_dm, table(), {{keyColumn(), id}});
}

void TRecordEditor::showDeleteError(const ChvError& error) {
    warn(error.message());
}

void TRecordEditor::Delete() {
    if (btnSave.enabled &&
        ShowConfirmation(m_prompt,
                         QStringLiteral("You have not saved changes made to this %1. Do you still want to delete?")
                             .arg(deleteWord()),
                         ButtonSet::YesNo) != PromptButton::Yes)
        return;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to delete this %1?").arg(deleteWord()),
                         ButtonSet::YesNo) != PromptButton::Yes)
        return;
    // While editing, the stored key is deleted, not the one typed into edtID. During New sOldKey
    // is empty, so nothing is deleted.
    const QString id = Editing ? sOldKey : ChosenID();
    if (id.isEmpty())
        return;
    try {
        deleteRecord(id);
    } catch (const ChvError& error) {
        showDeleteError(error);
        emit changed();
        return;
    }
    Editing = false;
    sOldKey.clear();
    // Edit is enabled here, but LoadRecord below sets it again from whether the next record
    // exists.
    btnEdit.enabled = true;
    btnSave.enabled = false;
    FieldsReadOnly = true;
    const int removed = IndexOfID(id, cboRecord, idsInFirstColumn());
    if (removed >= 0)
        cboRecord.removeRow(removed);
    // The removed entry took the selection with it: the last entry is shown next.
    const int selected = cboRecord.itemIndex();
    // With 5 entries, one removed and the selection left at -1, index 3 (the new last entry) is
    // chosen. An emptied list gives -1, and LoadRecord then empties the fields.
    cboRecord.setItemIndex(selected <= 0 ? cboRecord.count() - 1 : selected - 1);
    LoadRecord(ChosenID());
}

bool TRecordEditor::CloseQuery() {
    // Any enabled Save counts as unsaved, even when no field was changed.
    return MayCloseUnsaved(m_prompt, btnSave.enabled, [this] { return Save(); });
}

void TRecordEditor::Help() {
    // HelpContext chooses the topic, and the launcher set in the constructor opens it.
    ShowHelpTopic(config(), m_prompt, HelpContext, *m_launcher);
}
