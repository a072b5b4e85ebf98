#pragma once

#include <QString>

// Where the files shipped with the program lie. An installed program (<prefix>/bin/chronvale) finds them in
// <prefix>/share/chronvale/: the language files in languages/, the user guide in help/. Run from its build folder,
// it finds them beside itself: the "*.lng" files in the program's folder, the user guide in help/. The program
// only reads these folders; what it changes (the data folder's Languages/ and Reports/) is copied out of them.
// The report templates and the database creation scripts travel inside the program and need no lookup; their
// copies in share/chronvale/reports/ and share/chronvale/sql/ are there for administrators.
struct ShippedFiles {
    QString languages; // the folder of the "*.lng" files, with separator
    QString help;      // the folder of the user guide "index.html", with separator

    // The folders for a program that lies in programFolder: the installed layout when the folder
    // ../share/chronvale/ exists beside the program's folder, otherwise the program's folder itself.
    static ShippedFiles locate(const QString& programFolder);

    // The user guide's start page.
    QString helpPage() const { return help + QStringLiteral("index.html"); }
};
