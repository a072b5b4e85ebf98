/*
 * Checks how typed recipient text becomes addresses, and how addresses and other header text are
 * written into a message. joined flattens a parsed list into one string, so each table case
 * compares with a single expectation. The table-driven tests run every case under SCOPED_TRACE, so
 * a failure names the typed input. Refused entries must throw ChvError with a fixed message.
 * Encoded header text is checked by decoding it back rather than against a fixed string.
 */
#include "comm/MailAddress.h"
#include "app/ChvError.h"
#include "comm/MailMessage.h"

#include "MailSink.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QString joined(const QList<MailAddress>& list) {
    QStringList parts;
    for (const MailAddress& address : list)
        parts << address.name() + QLatin1Char('|') + address.address();
    return parts.join(QLatin1Char('/'));
}

} // namespace

TEST(MailAddress, RecipientFieldsSplitAsUsersTypeThem) {
    // Each typed field is paired with its joined parse. Commas, semicolons and line breaks all
    // separate entries, and quoted names may hold commas and escaped quotes. A field of only
    // separators and blanks yields no addresses at all, and a bare local name is kept as an
    // address.
    const struct {
        const char* typed;
        const char* parsed;
    } cases[] = {
        {"ann@firm.test", "|ann@firm.test"},
        {"ann@firm.test, bob@firm.test;carol@firm.test\r\ndave@firm.test\n", "|ann@firm.test/|bob@firm.test/"
                                                                             "|carol@firm.test/|dave@firm.test"},
        {"Ann Lee <ann@firm.test>, <bob@firm.test>", "Ann Lee|ann@firm.test/|bob@firm.test"},
        {"\"Lee, Ann\" <ann@firm.test>; \"Say \\\"hi\\\"\" <bob@firm.test>",
         "Lee, Ann|ann@firm.test/Say \"hi\"|bob@firm.test"},
        {" , ;\n", ""},
        {"postmaster", "|postmaster"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(joined(MailAddress::parseList(QString::fromUtf8(c.typed))), QString::fromUtf8(c.parsed));
    }
}

TEST(MailAddress, UnusableEntriesAreRefused) {
    const char* cases[] = {
        "ann@firm.test bob@firm.test", // a missing separator must not merge two addresses
        "Ann <ann@firm.test> bob@firm.test",
        "--attach=/etc/passwd",
        "\"Ann\nBcc: eve@evil.test\" <ann@firm.test>",
        "Ann <ann@firm.test",
        "ann@",
        "@firm.test",
        "<>",
    };
    // parseList must throw for every entry, so returning normally counts as a failure. The
    // exception's message() carries only the fixed text, not the rejected entry.
    for (const char* typed : cases) {
        SCOPED_TRACE(typed);
        try {
            MailAddress::parseList(QString::fromUtf8(typed));
            ADD_FAILURE() << "accepted";
        } catch (const ChvError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid e-mail address:"));
        }
    }
}

// A plain ASCII name is written bare before the angle address, and a name with a comma or quote is
// quoted with its quotes escaped. A non-ASCII name becomes an encoded word in headerText but stays
// readable, quoted when needed, in displayText.
TEST(MailAddress, HeaderFormQuotesOrEncodesNamesAsNeeded) {
    EXPECT_EQ(MailAddress(QStringLiteral("a@x.test")).headerText(), QStringLiteral("a@x.test"));
    EXPECT_EQ(MailAddress(QStringLiteral("a@x.test"), QStringLiteral("Ann Lee")).headerText(),
              QStringLiteral("Ann Lee <a@x.test>"));
    EXPECT_EQ(MailAddress(QStringLiteral("a@x.test"), QStringLiteral("Lee, \"Ann\"")).headerText(),
              QStringLiteral("\"Lee, \\\"Ann\\\"\" <a@x.test>"));
    EXPECT_EQ(MailAddress(QStringLiteral("j@x.test"), QStringLiteral("Jörg")).headerText(),
              QStringLiteral("=?UTF-8?B?SsO2cmc=?= <j@x.test>"));
    EXPECT_EQ(MailAddress(QStringLiteral("j@x.test"), QStringLiteral("Jörg, M.")).displayText(),
              QStringLiteral("\"Jörg, M.\" <j@x.test>"));
}

TEST(MailMessage, HeaderTextStaysOnItsOwnLine) {
    EXPECT_EQ(MailMessage::encodeHeaderText(QStringLiteral("Hi\r\nBcc: eve@evil.test")),
              QStringLiteral("Hi  Bcc: eve@evil.test"));
    // Long text outside ASCII: encoded words of at most 75 characters, never splitting a character.
    const QString text = QString(60, QChar(0x20AC)) + QStringLiteral(" \U0001F600 end");
    // Encoded words are joined by a CRLF-plus-space fold, so splitting on it gives the words one
    // by one. Sixty euro signs plus a surrogate-pair character make the text long enough to need
    // several words.
    const QStringList words = MailMessage::encodeHeaderText(text).split(QStringLiteral("\r\n "));
    ASSERT_GT(words.size(), 1);
    QByteArray decoded;
    for (const QString& word : words) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith(QStringLiteral("=?UTF-8?B?")) && word.endsWith(QStringLiteral("?=")));
        // Strips the 10-character "=?UTF-8?B?" prefix and the 2-character "?=" suffix, leaving the
        // base64 payload.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1());
        // A replacement character here would mean that a word ended inside a multi-byte UTF-8
        // sequence.
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        decoded += bytes;
    }
    EXPECT_EQ(QString::fromUtf8(decoded), text);
}

TEST(MailMessage, DateHeaderUsesEnglishNamesAndTheOffset) {
    // The fixed offset of -(3*3600+30*60) = -12600 seconds must appear as -0330, and the day and
    // month names must be in English.
    const QDateTime date(QDate(2026, 3, 2), QTime(9, 5, 7), QTimeZone(-(3 * 3600 + 30 * 60)));
    EXPECT_EQ(MailMessage::dateHeaderText(date), QStringLiteral("Mon, 02 Mar 2026 09:05:07 -0330"));
}
