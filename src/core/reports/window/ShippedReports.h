#pragma once

#include <QString>
#include <QStringList>

// The report templates shipped with the program (inside it, from the project's reports folder), which a new
// installation starts with.
class ShippedReports {
public:
    // The file names of the shipped templates ("Time Detail.fr3", ...), sorted.
    static QStringList names();
    // The text of a shipped template; empty for an unknown name.
    static QByteArray content(const QString& name);

    // Copies the shipped templates into the report folder when it holds no entry at all (made when missing), so a
    // user's own files are never overwritten or mixed with the shipped ones. The copies are the user's to change.
    // Returns the number of templates installed; 0 when the folder was not empty or could not be made.
    static int installInto(const QString& folder);
};
