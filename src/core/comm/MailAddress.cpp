/*
 * Parses recipient fields as typed into MailAddress values and formats them back for message
 * headers and command lines. parseList splits the text on separators found outside quotes and
 * angle brackets and hands each entry to parseEntry, which finds the first unquoted "<", splits
 * name from address and vets both; every rejection goes through rejectEntry as a ChvError.
 * formatted() serves both headerText and displayText, which differ only in whether a non-ASCII
 * name becomes encoded words.
 */
#include "MailAddress.h"

#include "MailMessage.h"
#include "app/ChvError.h"

namespace {

const QString kInvalidAddress = QStringLiteral("Invalid e-mail address:");

[[noreturn]] void rejectEntry(const QString& entry) {
    throw ChvError(kInvalidAddress, entry.trimmed());
}

bool isSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// An address travels in the SMTP dialogue and on the mail client's command line: no white space, no control
// characters, none of the characters that delimit addresses, and no leading "-" that could pass for an option.
bool isUsableAddress(const QString& address) {
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
        if (QStringLiteral("<>()[]\\\",;:").contains(c))
            return false;
    }
    // Only the last "@" is checked, and only for its position: "ann@" and "@firm.com" fail, while
    // "ann" with no "@" at all passes.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at == 0 || at == address.size() - 1)
        return false;
    return true;
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString unquoteName(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        QString plain;
        for (qsizetype i = 1; i < name.size() - 1; ++i) {
            // A backslash takes the next character literally, except just before the closing
            // quote, where it is kept: "\"A\\\"B\"" gives A"B, and "\"A\\\"" gives A\.
            if (name.at(i) == QLatin1Char('\\') && i + 1 < name.size() - 1)
                ++i;
            plain += name.at(i);
        }
        return plain;
    }
    return name;
}

MailAddress parseEntry(const QString& entry) {
    const QString trimmed = entry.trimmed();
    qsizetype open = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == QLatin1Char('\\') && quoted) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('<') && !quoted) {
            open = i;
            break;
        }
    }
    if (open < 0) {
        if (!isUsableAddress(trimmed))
            rejectEntry(entry);
        return MailAddress(trimmed);
    }
    // A missing ">" gives -1 here, which fails the same test as trailing text.
    const qsizetype close = trimmed.indexOf(QLatin1Char('>'), open);
    // Nothing may follow the closing bracket: a second address would otherwise be silently dropped.
    if (close != trimmed.size() - 1)
        rejectEntry(entry);
    // Spaces inside the brackets are dropped; the name is everything before "<", unquoted.
    const QString address = trimmed.mid(open + 1, close - open - 1).trimmed();
    const QString name = unquoteName(trimmed.left(open));
    if (!isUsableAddress(address) || hasControlCharacter(name))
        rejectEntry(entry);
    return MailAddress(address, name);
}

} // namespace

MailAddress::MailAddress(const QString& address, const QString& name)
    : m_address(address)
    , m_name(name) {}

QString MailAddress::domain() const {
    const qsizetype at = m_address.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QString() : m_address.mid(at + 1);
}

QString MailAddress::headerText() const {
    return formatted(true);
}

QString MailAddress::displayText() const {
    return formatted(false);
}

QString MailAddress::formatted(bool encodeName) const {
    if (m_name.isEmpty())
        return m_address;
    bool ascii = true;
    bool special = false;
    for (const QChar c : m_name) {
        // Characters above 126 make the name non-ASCII; any other character that is not an ASCII
        // letter, digit or one of the listed atom characters makes it special, so "Lee, Ann" is
        // quoted as "\"Lee, Ann\"".
        if (c.unicode() > 126)
            ascii = false;
        else if (!c.isLetterOrNumber() && !QStringLiteral(" !#$%&'*+-/=?^_`{|}~").contains(c))
            special = true;
    }
    QString name = m_name;
    // Only headerText encodes: "Jürgen" becomes encoded words there, while displayText keeps it as
    // written and quotes it only if it is also special.
    if (!ascii && encodeName) {
        name = MailMessage::encodeHeaderWord(m_name);
    } else if (special) {
        name.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        name = QLatin1Char('"') + name + QLatin1Char('"');
    }
    return name + QStringLiteral(" <") + m_address + QLatin1Char('>');
}

QList<MailAddress> MailAddress::parseList(const QString& text) {
    QList<MailAddress> list;
    QString entry;
    bool quoted = false;
    bool bracketed = false;
    auto finishEntry = [&]() {
        if (!entry.trimmed().isEmpty())
            list << parseEntry(entry);
        entry.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a backslash and the next character are copied together, so an escaped
        // quote does not close the quoted part; a backslash before a line break is not taken as an
        // escape, so the break still ends the entry.
        if (c == QLatin1Char('\\') && quoted && i + 1 < text.size() && text.at(i + 1) != QLatin1Char('\r') &&
            text.at(i + 1) != QLatin1Char('\n')) {
            entry += c;
            entry += text.at(++i);
            continue;
        }
        // Quotes are counted only outside brackets and brackets only outside quotes, so a "<"
        // inside a quoted name does not open an address.
        if (c == QLatin1Char('"') && !bracketed)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            bracketed = true;
        else if (c == QLatin1Char('>') && !quoted)
            bracketed = false;
        // A line break always ends an entry: a display name must never carry one into a header.
        if ((isSeparator(c) && !quoted && !bracketed) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (quoted || bracketed)
                rejectEntry(entry);
            finishEntry();
            continue;
        }
        entry += c;
    }
    if (quoted || bracketed)
        rejectEntry(entry);
    finishEntry();
    return list;
}

MailAddress MailAddress::parse(const QString& text) {
    const QList<MailAddress> list = parseList(text);
    // An empty or blank text yields no entry and is rejected just as a list of two is, with the
    // whole text as the detail.
    if (list.size() != 1)
        rejectEntry(text);
    return list.first();
}
