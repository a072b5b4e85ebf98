#pragma once

#include <QString>
#include <QStringList>

// What the designer has selected: objects by name (the first one is the anchor that aligning follows), or else one
// band by name. Names, not pointers, so that a selection survives undoing and redoing, which rebuild the template.
struct DesignerSelection {
    QStringList objects;
    QString band; // only when no object is selected

    bool isEmpty() const { return objects.isEmpty() && band.isEmpty(); }
    bool operator==(const DesignerSelection& other) const = default;
};
