#pragma once

#include <QList>
#include <QString>
#include <optional>

// One database server of the "IP address:" setting; port 0 means the "Server port:" setting.
struct ServerHost {
    QString host;
    int port = 0;

    bool operator==(const ServerHost&) const = default;
};

// The servers the host setting names: one host name or address, or, for PostgreSQL, several separated by commas,
// each with a port of its own where it has one ("db1, db2:5433"). A workstation connects to the first of them
// that accepts it as a writable server, so that it follows a standby that was promoted.
class ServerHosts {
public:
    // Host names and addresses as the settings accept them: letters, digits, "-" and "." (empty allowed).
    static bool isHostName(const QString& text);
    // True when the text is more than a single host name (a list, or a host with its own port).
    static bool isList(const QString& text);
    // The servers of a list; nothing when an entry is empty, breaks the host rule or has a port outside 1 to 65535.
    static std::optional<QList<ServerHost>> parse(const QString& text);
};
