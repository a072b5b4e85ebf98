#pragma once

#include <QString>

// A text field of a window model: what the view shows and whether the user may change it.
struct TextField {
    QString text;
    bool enabled = true;
    bool visible = true;
    QString hint;
};

// A button or menu command of a window model. The name is the component name, which the view gives its widget
// or action as object name (language files key on it).
struct Command {
    QString name;
    QString caption;
    QString shortcut; // in QKeySequence's portable text form, e.g. "Ctrl+M"
    QString hint;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};
