/*
 * Rewrites SQL with named parameters into positional ones. Each :name outside quotes, bracketed
 * names and comments becomes ? and its name is appended to names in order, so a name used twice is
 * listed twice. Everything else is copied as it is, and an unclosed quote or comment runs to the
 * end of the text.
 */
#include "reports/engine/NamedSqlParameters.h"

namespace {

bool startsName(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

NamedSqlParameters NamedSqlParameters::parse(const QString& sql) {
    NamedSqlParameters result;
    result.sql.reserve(sql.size());
    const qsizetype size = sql.size();
    qsizetype i = 0;
    // Copies up to and including the first closing character after position start + 1.
    const auto copyQuoted = [&](QChar closing) {
        qsizetype end = sql.indexOf(closing, i + 1);
        end = end < 0 ? size : end + 1;
        result.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < size) {
        const QChar c = sql[i];
        const QChar following = i + 1 < size ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote inside is two quoted parts in a row: the same text either way.
            copyQuoted(c);
        } else if (c == QLatin1Char('[')) {
            copyQuoted(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && following == QLatin1Char('-')) {
            copyQuoted(QLatin1Char('\n'));
        } else if (c == QLatin1Char('/') && following == QLatin1Char('*')) {
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? size : end + 2;
            result.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(':') && following == QLatin1Char(':')) {
            // A :: cast, as in x::int, is copied whole so its second colon never starts a name.
            result.sql += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':') && startsName(following) && (i == 0 || !continuesName(sql[i - 1]))) {
            qsizetype end = i + 1;
            while (end < size && continuesName(sql[end]))
                ++end;
            result.names.append(sql.mid(i + 1, end - i - 1));
            result.sql += QLatin1Char('?');
            i = end;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}
