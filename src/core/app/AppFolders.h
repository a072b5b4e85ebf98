#pragma once

#include <QString>

// Where the program keeps its files. Every folder ends with a separator. The environment variable
// CHRONVALE_HOME moves all of them below one folder (tests and demonstrations use it):
//   $CHRONVALE_HOME/Documents/Tolvane/   the user's data
//   $CHRONVALE_HOME/Common/Tolvane/      the workstation's data, shared by its users
//   $CHRONVALE_HOME/AppData/Tolvane/     where older versions kept the user's files
// Without it: ~/Documents/Tolvane/, /var/lib/Tolvane/ when writable (else ~/.local/share/Tolvane/), and
// ~/.config/Tolvane/.
struct AppFolders {
    QString userData;
    QString commonData;
    QString oldUserData;

    static AppFolders resolve();
    // The folder with a trailing separator.
    static QString withSeparator(const QString& folder);
};
