#pragma once

#include "app/ViewTypes.h"

#include <QString>
#include <QStringList>

// One field of an options page as the dialog lays it out: its kind, component name, caption, the group box it
// sits in and where its state lives in the page model. The view builds and binds its widgets from these.
struct OptionsField {
    enum class Kind {
        Check,    // command.checked
        Line,     // text
        Time,     // text, a time of day typed in the format placeholder shows
        Folder,   // text, a folder; command is the button that chooses one
        Password, // text, shown hidden
        ReadOnly, // text, never typed into
        List,     // text, one of items (typed ahead when typeAhead)
        Radio,    // text, one of items, one button each
        Button,   // command
        Note,     // text, a wrapped explanation under the fields
    };
    Kind kind = Kind::Line;
    QString name;
    QString caption;
    QString group;  // caption of the group box; empty for none
    QString suffix; // a unit after the field ("hours", "%")
    TextField* text = nullptr;
    Command* command = nullptr;
    const QStringList* items = nullptr;
    bool typeAhead = true;
    QString inputMask;   // for masked numbers
    QString placeholder; // the format the field takes, shown while it is empty and beside it
};
