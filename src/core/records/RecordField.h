#pragma once

#include "app/PickList.h"

#include <QString>

// How a field of a record editor is shown, normalised and written.
enum class FieldKind {
    Text,        // written as typed
    Money,       // an amount or a rate (ReadTypedNumber, NumberKind::Money), shown with two decimals
    WholeNumber, // a whole number (NumberKind::Count)
    Number,      // an amount with the editor's own further checks, read and shown as Money
    Date,        // "yyyy-MM-dd" or empty (NULL)
    Check,       // 1 or 0
    Lookup       // the ID chosen in a pick list (an empty text when none)
};

// One field of a record editor: its component name, its label, the column it edits and what it holds.
struct RecordField {
    QString name;
    QString label;
    QString column;
    FieldKind kind = FieldKind::Text;
    int maxLength = 0; // 0: no limit
    QString text;
    bool checked = false;
    PickList list;
    // Where the lookup's list keeps the ID (the account loaders follow IDsInFirstColumn).
    bool idsInFirstColumn = true;
};
