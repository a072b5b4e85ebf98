#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a login below administrator may do with a table of the data manager.
enum class OthersMayEdit {
    Never,              // read only for them
    UnlessDataReadOnly, // writable unless the firm keeps data read-only (DataReadOnly)
    NotSwitched,        // left as it is: the table is for administrators only anyway
};

// One entry of the data manager's table list.
struct TableEntry {
    QString text;        // the entry as listed ("Time History")
    QString table;       // the table of the shared database; empty for the SQL file entry
    QString dataSetName; // the name the CSV export proposes ("tblHist")
    bool othersMayView;
    OthersMayEdit othersMayEdit;
};

// The 19 entries in their order: the tables, "Security" and "SQL File".
const QList<TableEntry>& TableEntries();
inline constexpr int ClientsEntry = 0;
inline constexpr int TimeHistoryEntry = 8;
inline constexpr int ArchiveEntry = 9;
inline constexpr int SecurityEntry = 17;
inline constexpr int SqlFileEntry = 18;

// How a form page shows a field.
enum class FieldEditor {
    Edit,       // a text box
    ReadOnly,   // shown, never changed (the engine's own IDs)
    Memo,       // several lines
    Lookup,     // a list of the IDs of another table, optionally with a describing column
    LoginList,  // the list of logins (from WorkGrp, Security or Users)
    DatePicker, // a date
    CheckBox,   // a flag
    Choice,     // one of fixed texts, stored as its position (0, 1, ...)
};

struct FormField {
    QString column;
    FieldEditor editor = FieldEditor::Edit;
    QString lookupTable; // Lookup: the table and its ID column ...
    QString lookupId;
    QString lookupText;  // ... and the describing column shown beside the ID (may be empty)
    QStringList choices; // Choice
};

// One form page: its caption, its table and the fields in order.
struct FormPage {
    QString caption;
    QString table;
    QList<FormField> fields;
};

// The form pages after the "Detail" page, in their order (page n is FormPages()[n - 1]).
const QList<FormPage>& FormPages();
