#pragma once

#include "options/OptionsField.h"
#include "options/OptionsPage.h"

#include <QObject>
#include <vector>

// An options page made of plain fields (check boxes, texts, lists, buttons) that one generic view can show. The
// view reports the user's edits back through fieldChanged, fieldLeft and execute; the page then re-applies its
// rules and emits changed.
class FormOptionsPage : public QObject, public OptionsPage {
    Q_OBJECT
public:
    // The fields in the order the page shows them.
    virtual std::vector<OptionsField> fields() = 0;
    // A check box, list or radio group was changed by the user (the model already holds the new state).
    virtual void fieldChanged(const QString& name) { Q_UNUSED(name); }
    // The user left a text field after typing into it.
    virtual void fieldLeft(const QString& name) { Q_UNUSED(name); }
    // A button of the page was pressed.
    virtual void execute(const QString& name) { Q_UNUSED(name); }

    // False while the current login may not change anything on the page.
    bool enabled = true;

signals:
    void changed();
};
