/*
 * Turns MailMessage fields into header lines and body bytes for the mail format. headerLines
 * parses the sender and visible recipients through MailAddress, so an unusable address throws
 * before any line is returned; free text goes through encodeHeaderText, which flattens it onto one
 * line and, unless it is printable ASCII, splits it into UTF-8 base64 encoded words of at most 45
 * source bytes. encodeHeaderWord is the same split without folding, used for display names.
 */
#include "MailMessage.h"

#include "app/ChvError.h"

#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>
#include <QUuid>

namespace {

// Keeps every encoded word within the 75 characters the mail format allows: 45 bytes are 60 base64 characters.
constexpr qsizetype kEncodedWordBytes = 45;

QString singleLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        // CR, LF, tab and every other control character become a space, so no caller text can end
        // a header line early.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return line;
}

bool isPlainAscii(const QString& text) {
    for (const QChar c : text) {
        // Any character outside 32 to 126, including every non-ASCII letter, sends the whole text
        // to encoding.
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

// Splits the text into encoded words, never cutting a character (or a surrogate pair) in two.
QStringList encodedWords(const QString& text) {
    QStringList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // A high surrogate takes its following unit with it; one at the very end is taken alone.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            length = 2;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // A word is closed before a character that would push it past 45 bytes: 23 two-byte
        // letters (46 bytes) give one word of 22 letters (44 bytes, 60 base64 characters) and one
        // word with the last letter.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
            chunk.clear();
        }
        chunk += bytes;
        // Steps over the low surrogate already taken into bytes.
        i += length - 1;
    }
    if (!chunk.isEmpty())
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
    return words;
}

QString addressHeader(const QList<MailAddress>& addresses) {
    QStringList parts;
    for (const MailAddress& address : addresses)
        parts << address.headerText();
    // One address per line keeps long recipient lists within the line length servers accept.
    return parts.join(QStringLiteral(",\r\n "));
}

} // namespace

MailAddress MailMessage::sender() const {
    return MailAddress::parse(from);
}

QList<MailAddress> MailMessage::recipients() const {
    return MailAddress::parseList(to) + MailAddress::parseList(cc) + MailAddress::parseList(bcc);
}

QStringList MailMessage::headerLines(const QDateTime& date, const QString& messageId) const {
    const MailAddress fromAddress = sender();
    const QList<MailAddress> toList = MailAddress::parseList(to);
    const QList<MailAddress> ccList = MailAddress::parseList(cc);
    QStringList lines;
    lines << QStringLiteral("Date: ") + dateHeaderText(date);
    lines << QStringLiteral("Message-ID: ") + messageId;
    lines << QStringLiteral("From: ") + fromAddress.headerText();
    // A message with blind copies only still names its recipients as a group, as mail programs expect.
    lines << QStringLiteral("To: ") +
                 (toList.isEmpty() ? QStringLiteral("undisclosed-recipients:;") : addressHeader(toList));
    if (!ccList.isEmpty())
        lines << QStringLiteral("Cc: ") + addressHeader(ccList);
    lines << QStringLiteral("Subject: ") + encodeHeaderText(subject);
    if (readReceipt)
        lines << QStringLiteral("Disposition-Notification-To: ") + fromAddress.headerText();
    if (!mailAgent.isEmpty())
        lines << QStringLiteral("X-Mailer: ") + encodeHeaderText(mailAgent);
    return lines;
}

QByteArray MailMessage::bodyBytes() const {
    QString text = body;
    // CR LF and lone CR first become LF so each line end turns into exactly one CR LF: "a\r\nb\rc"
    // becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

QString MailMessage::dateHeaderText(const QDateTime& date) {
    // The offset is in seconds; an offset of -16200 gives 270 minutes and the zone "-0430".
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    // The C locale gives English day and month names; the zone is appended separately as the
    // format has no numeric offset form.
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone;
}

QString MailMessage::newMessageId(const QString& domain) {
    QString host = domain;
    // An empty domain falls back to the machine's host name, then to "localhost"; the UUID alone
    // makes the identifier unique.
    if (host.isEmpty())
        host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return QLatin1Char('<') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') + host +
           QLatin1Char('>');
}

QString MailMessage::encodeHeaderText(const QString& text) {
    const QString line = singleLine(text);
    if (isPlainAscii(line))
        return line;
    // Encoded words are folded with CR LF and a space, each on its own continuation line, whereas
    // encodeHeaderWord joins them with a plain space because a name stays within its address line.
    return encodedWords(line).join(QStringLiteral("\r\n "));
}

QString MailMessage::encodeHeaderWord(const QString& text) {
    return encodedWords(singleLine(text)).join(QLatin1Char(' '));
}
