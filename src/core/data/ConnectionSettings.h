#pragma once

#include <QString>

// The connection parameters as the machine settings give them; the dialect of the engine turns them into a
// connection.
struct ConnectionSettings {
    QString protocol;
    QString host;
    int port = 0;     // 0: the driver's default port
    QString database; // for "ado" a whole connection string
    QString user;
    QString password;
    QString dataPath; // the data folder, for engines that keep their database in a file
};
