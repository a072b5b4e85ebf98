/*
 * Checks the shape of a typed e-mail address with plain string tests on the trimmed text: refused
 * characters first, then the position of the single "@", then the first "." of the domain.
 */
#include "EmailCheck.h"

#include <QStringList>

bool IsValidEmailAddress(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    // The refused list is matched against the lowercase copy, so "Ä", "Ö" and "Ü" are caught too,
    // because they lower to the listed umlauts.
    const QString lower = text.toLower();
    static const QStringList refused{QStringLiteral(" "),      QStringLiteral("\u00e4"), QStringLiteral("\u00f6"),
                                     QStringLiteral("\u00fc"), QStringLiteral("\u00df"), QStringLiteral("["),
                                     QStringLiteral("]"),      QStringLiteral("("),      QStringLiteral(")"),
                                     QStringLiteral(":"),      QStringLiteral("..")};
    for (const QString& part : refused) {
        if (lower.contains(part))
            return false;
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == text.size() - 1)
        return false;
    if (text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QString domain = text.mid(at + 1);
    if (domain.size() < 2)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot > 0 && dot < domain.size() - 1;
}
