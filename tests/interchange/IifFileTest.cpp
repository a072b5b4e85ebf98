/*
 * Tests BuildIifFile, which turns result rows into UTF-16 text with a byte order mark and CRLF
 * line ends, placing the rows between BEGTRNS and ENDTRNS. It also tests the helpers that name the
 * file in a data folder and replace its contents.
 */
#include "interchange/IifFile.h"
#include "app/ChvError.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Builds the expected UTF-16 little-endian bytes by following each byte with a zero byte, which is
// correct only for ASCII input.
QByteArray utf16le(const char* ascii) {
    QByteArray bytes;
    for (const char* c = ascii; *c; ++c) {
        bytes.append(*c);
        bytes.append('\0');
    }
    return bytes;
}

// The UTF-16 little-endian byte order mark that starts every built file, even one with no rows.
const QByteArray Bom("\xFF\xFE", 2);

} // namespace

TEST(IifFileTest, EmptyResultIsBegtrnsAndEndtrnsInUtf16WithBomAndCrLf) {
    EXPECT_EQ(BuildIifFile({}, QStringLiteral("M/d/yyyy")), Bom + utf16le("BEGTRNS\r\nENDTRNS\r\n"));
}

TEST(IifFileTest, RowsAreDateAndThreeTextsBySeparatedPosition) {
    // Only the first four columns are written: a fifth is dropped, a null becomes an empty field
    // and 12.5 is written as "12.5". The date column may be a date, a date-time or SQL-form text,
    // and all give the same formatted date.
    const QList<QVariantList> rows{
        {QDate(2026, 3, 5), QStringLiteral("Acme"), 12.5, QVariant(), QStringLiteral("ignored")},
        {QDateTime(QDate(2026, 11, 30), QTime(9, 15), Qt::UTC), QStringLiteral("B"), QStringLiteral("C"),
         QStringLiteral("D")},
        {QStringLiteral("2026-01-02 00:00:00"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")},
    };
    EXPECT_EQ(BuildIifFile(rows, QStringLiteral("M/d/yyyy")),
              Bom + utf16le("BEGTRNS\r\n3/5/2026|Acme|12.5|\r\n11/30/2026|B|C|D\r\n1/2/2026|x|y|z\r\nENDTRNS\r\n"));
    EXPECT_EQ(BuildIifFile({rows[0]}, QStringLiteral("dd.MM.yyyy")),
              Bom + utf16le("BEGTRNS\r\n05.03.2026|Acme|12.5|\r\nENDTRNS\r\n"));
}

// A memo cannot start a field or a row of its own, and a two-digit year in the workstation's format is written
// with four digits (a 1926 would otherwise read back for 2026).
TEST(IifFileTest, MemosStayOnTheirRowAndYearsHaveFourDigits) {
    // The field separator and the tab each become a space, CRLF becomes two spaces and a lone LF
    // becomes one. The row therefore stays one line, and a memo reading ENDTRNS cannot close the
    // block.
    const QList<QVariantList> rows{{QDate(2026, 3, 5), QStringLiteral("Acme|Ltd"), QStringLiteral("a\tb"),
                                    QStringLiteral("line one\r\nline two\nENDTRNS")}};
    EXPECT_EQ(BuildIifFile(rows, QStringLiteral("M/d/yy")),
              Bom + utf16le("BEGTRNS\r\n3/5/2026|Acme Ltd|a b|line one  line two ENDTRNS\r\nENDTRNS\r\n"));
    // A "yy" in the format still gives four digits, so the year reads 1999 and not 99.
    EXPECT_EQ(BuildIifFile({{QDate(1999, 12, 31), 1, 2, 3}}, QStringLiteral("yy-MM-dd")),
              Bom + utf16le("BEGTRNS\r\n1999-12-31|1|2|3\r\nENDTRNS\r\n"));
}

TEST(IifFileTest, AFirstColumnThatIsNoDateOrTooFewColumnsAreRefused) {
    // A text that is not a date, a null date and a row of only three columns each throw ChvError.
    EXPECT_THROW(BuildIifFile({{QStringLiteral("soon"), 1, 2, 3}}, QStringLiteral("M/d/yyyy")), ChvError);
    EXPECT_THROW(BuildIifFile({{QVariant(), 1, 2, 3}}, QStringLiteral("M/d/yyyy")), ChvError);
    EXPECT_THROW(BuildIifFile({{QDate(2026, 1, 1), 1, 2}}, QStringLiteral("M/d/yyyy")), ChvError);
}

TEST(IifFileTest, TheFileInTheDataFolderIsReplaced) {
    QTemporaryDir folder;
    const QString name = IifFileName(folder.path());
    EXPECT_TRUE(name.endsWith(QStringLiteral("/quickbooks.iff")));
    // The longer old content must not show past "new", so writing truncates the file rather than
    // overwriting it in place.
    WriteIifFile(name, QByteArray("old content that is longer"));
    WriteIifFile(name, QByteArray("new"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
}
