#pragma once

#include "RecordField.h"
#include "app/ChvError.h"
#include "app/ShellHelpers.h"
#include "app/ViewTypes.h"

#include <QObject>
#include <QVariant>
#include <vector>

class TConfig;
struct Session;
class TDM;
class UserPrompt;

// The record editor shared by the account and item editors: browse the records in a pick list, create one
// (New), change one (Edit), store it (Save), remove it (Delete) and close with "Save changes?" while changes
// are unsaved. Subclasses name the table, the fields, the linked tables that follow an ID change and their
// own checks. A changed ID moves the linked rows (KeyRenames) and the record in one transaction, so a rename never
// half-happens.
class TRecordEditor : public QObject {
    Q_OBJECT
public:
    TRecordEditor(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    QString Caption;
    int HelpContext = 0;
    // The list of existing records and, while a record is created or edited, the ID field in its place.
    QString cboRecordName;
    PickList cboRecord;
    TextField lblID;
    TextField edtID{QString(), true, false, QString()};
    bool Editing = false;
    // The fields below the ID, in the order shown.
    std::vector<RecordField> Fields;
    // Fields can be changed only while creating (after an ID was entered) or editing.
    bool FieldsReadOnly = true;
    bool AutoComplete = true;
    Command btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK;
    // The key of the record being edited; empty while a new record is entered.
    QString sOldKey;
    // The component that gets the focus next, and whether its text is to be selected.
    QString FocusedField;
    bool SelectFocusedText = false;

    // The longest ID the key column holds, in characters.
    int idMaxLength() const;
    RecordField& field(const QString& name);
    const RecordField& field(const QString& name) const;
    // The ID of the chosen pick-list entry; empty when none.
    QString ChosenID() const;

    // Fills the lists and loads the empty first entry.
    void FormShow();
    // The user picked (or typed to) an entry of the pick list.
    void SelectRecord(int index);
    // Shows the record of that ID; an unknown ID empties the fields.
    void LoadRecord(const QString& id);
    void New();
    // The ID field lost the focus: with an ID typed, a new record's fields open for input.
    void IDFieldExit();
    void Edit();
    // A field lost the focus: money and whole numbers are rewritten in their normal form.
    void FieldExit(const QString& name);
    // Stores the record; false when the save stopped (a check, the user's No, or a database error), in which
    // case the database is as it was.
    bool Save();
    void Delete();
    // Whether the window may close; unsaved changes are offered for saving first.
    bool CloseQuery();
    void Help();
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    TConfig& config() const;
    Session& session() const;

signals:
    void changed();

protected:
    // Builds the buttons with hints worded for the record ("client", "project", "item").
    void setUpCommands(const QString& word);
    // A text field's longest text is its column's width.
    RecordField& addField(const QString& name, const QString& label, const QString& column, FieldKind kind);

    virtual QString table() const = 0;
    virtual QString keyColumn() const = 0;
    // The word in the delete questions: "client", "Item".
    virtual QString deleteWord() const = 0;
    // Fills the record list and the look-up lists.
    virtual void fillLists() = 0;
    // Refills the record list after a save.
    virtual void reloadRecordList() = 0;
    // Whether the record list keeps the ID in its first column.
    virtual bool idsInFirstColumn() const;
    // The field that gets the focus once a new record's ID was entered.
    virtual QString firstFieldName() const { return Fields.empty() ? QString() : Fields.front().name; }
    // The editor's own checks after the ID test; false after showing a message.
    virtual bool validate() { return true; }
    // Removes the record; throws ChvError when it may not or the database refuses.
    virtual void deleteRecord(const QString& id);
    // Shows why a delete failed.
    virtual void showDeleteError(const ChvError& error);
    // Empties the fields (a new record, or no record loaded).
    virtual void emptyFields();

    void warn(const QString& text);
    // Focus on a field with its text selected.
    void focusField(const QString& name, bool select = true);

    TDM& m_dm;
    UserPrompt& m_prompt;

private:
    // Refuses an ID or a text that its column cannot hold; false after showing why.
    bool textsFit();
    // Refuses a number field whose text does not read (ReadTypedNumber); false after showing why.
    bool numbersRead();
    void normalise(RecordField& field);
    QVariant valueOf(const RecordField& field) const;
    // Shows the values of the fields' columns, in the order of Fields.
    void readRow(const QVariantList& row);
    void writeRecord(bool exists, const QString& key);
    void selectInLookup(RecordField& field, const QString& id);

    ShellLauncher* m_launcher;
};
