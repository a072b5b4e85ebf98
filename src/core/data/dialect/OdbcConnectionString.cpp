/*
 * Builds, reads and converts ODBC connection strings. build writes key=value pairs and braces the
 * driver name and any value that escape finds special. parse reads pairs back and honours quoted
 * values. fromAdo passes parse's pairs for an ADO-style SQL Server string through build to get a
 * FreeTDS string. forDataSource joins a data source name or a ready ODBC string with credentials
 * written by build.
 */
#include "OdbcConnectionString.h"

#include "SqlDialect.h"

#include <QRegularExpression>

QString OdbcConnectionString::escape(const QString& value) {
    // Semicolons, braces, equals signs and whitespace are special because they could end or change
    // the key list.
    static const QRegularExpression special(QStringLiteral("[;{}=\\s]"));
    if (!value.contains(special))
        return value;
    QString braced = value;
    // A closing brace is doubled inside the braces, so "a}b;" becomes "{a}}b;}".
    braced.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

QString OdbcConnectionString::build(const Pairs& pairs) {
    QString text;
    for (const auto& [key, value] : pairs) {
        // Empty values are skipped, so missing fields such as a port or a user add no key.
        if (value.isEmpty())
            continue;
        // The driver name is braced by convention even without special characters.
        const bool driver = key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0;
        // "FreeTDS" becomes "DRIVER={FreeTDS};"; a driver value that already starts with a brace
        // is written as it is, without escaping.
        text += key + QLatin1Char('=') +
                (driver && !value.startsWith(QLatin1Char('{')) ? QLatin1Char('{') + value + QLatin1Char('}')
                                                               : escape(value)) +
                QLatin1Char(';');
    }
    return text;
}

OdbcConnectionString::Pairs OdbcConnectionString::parse(const QString& text) {
    Pairs pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        // Text after the last '=' is ignored.
        if (equals < 0)
            break;
        const QString key = text.mid(i, equals - i).trimmed();
        i = equals + 1;
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        // A quoted value runs to its closing quote, with a doubled quote read as one: 'it''s'
        // gives it's; anything after the closing quote up to the next ';' is dropped.
        if (i < n && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
            const QChar quote = text.at(i++);
            while (i < n) {
                if (text.at(i) == quote) {
                    if (i + 1 < n && text.at(i + 1) == quote) { // a doubled quote stands for itself
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
            i = semicolon < 0 ? n : semicolon + 1;
        } else {
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
            const qsizetype end = semicolon < 0 ? n : semicolon;
            value = text.mid(i, end - i).trimmed();
            // This may step one past the end, which simply ends the loop.
            i = end + 1;
        }
        // Empty keys are dropped, for example from ";;".
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

bool OdbcConnectionString::namesDriverOrDsn(const QString& text) {
    for (const auto& [key, value] : parse(text)) {
        if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString OdbcConnectionString::fromAdo(const QString& text) {
    if (namesDriverOrDsn(text))
        return text;
    QString server, port, database, user, password;
    for (const auto& [key, value] : parse(text)) {
        // Keys are compared in lower case, so matching ignores case; when a key is repeated, the
        // last value wins.
        const QString k = key.toLower();
        if (k == QLatin1String("data source") || k == QLatin1String("server") || k == QLatin1String("address")) {
            server = value;
            // "host,port" names the port after a comma.
            if (const qsizetype comma = server.indexOf(QLatin1Char(',')); comma >= 0) {
                port = server.mid(comma + 1).trimmed();
                server = server.left(comma).trimmed();
            }
        } else if (k == QLatin1String("initial catalog") || k == QLatin1String("database")) {
            database = value;
        } else if (k == QLatin1String("user id") || k == QLatin1String("uid") || k == QLatin1String("user")) {
            user = value;
        } else if (k == QLatin1String("password") || k == QLatin1String("pwd")) {
            password = value;
        }
    }
    // The driver, TDS version and character set are fixed; server, port and credentials that were
    // not found are left out by build.
    return build({{QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")},
                  {QStringLiteral("SERVER"), server},
                  {QStringLiteral("PORT"), port},
                  {QStringLiteral("DATABASE"), database},
                  {QStringLiteral("UID"), user},
                  {QStringLiteral("PWD"), password},
                  {QStringLiteral("TDS_Version"), QStringLiteral("7.4")},
                  {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")}});
}

QString OdbcConnectionString::forDataSource(const QString& database, const QString& user, const QString& password) {
    // A text holding '=' is used as a full ODBC string; anything else becomes a data source name,
    // so "Sales DB" gives "DSN={Sales DB};".
    QString text = database.contains(QLatin1Char('=')) ? database : build({{QStringLiteral("DSN"), database}});
    // The separator keeps the credentials from running into the last value; an empty database
    // leaves only the credentials.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text + build({{QStringLiteral("UID"), user}, {QStringLiteral("PWD"), password}});
}

QString OdbcConnectionString::timeoutOptions() {
    // Login and answer limits come from the shared SqlDialect constants, so every ODBC engine uses
    // the same values.
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
        .arg(SqlDialect::ConnectTimeoutSeconds)
        .arg(SqlDialect::AnswerTimeoutSeconds);
}
