/*
 * Checks the text of the host setting and splits a comma list into hosts with optional ports,
 * refusing the whole list when any entry is bad.
 */
#include "ServerHosts.h"

#include <QStringList>
#include <algorithm>

bool ServerHosts::isHostName(const QString& text) {
    // The text is lowered first, so capitals pass; an empty text passes too, as the loop never
    // runs.
    for (const QChar c : text.toLower()) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                             c == QLatin1Char('.');
        if (!allowed)
            return false;
    }
    return true;
}

bool ServerHosts::isList(const QString& text) {
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(':'));
}

std::optional<QList<ServerHost>> ServerHosts::parse(const QString& text) {
    QList<ServerHost> hosts;
    for (const QString& entry : text.split(QLatin1Char(','))) {
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        // split always gives at least one part, so parts[0] exists. "db1::5" gives three parts and
        // is refused, as is the empty entry that "db1," leaves.
        ServerHost server{parts[0], 0};
        if (server.host.isEmpty() || !isHostName(server.host) || parts.size() > 2)
            return std::nullopt;
        if (parts.size() == 2) {
            bool ok = false;
            server.port = parts[1].toInt(&ok);
            // The digit test refuses anything toInt takes besides the digits 0 to 9, so "5433"
            // passes and "+5433" does not.
            const bool digits = std::all_of(parts[1].cbegin(), parts[1].cend(),
                                            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
            if (!ok || !digits || server.port < 1 || server.port > 65535)
                return std::nullopt;
        }
        hosts << server;
    }
    return hosts;
}
