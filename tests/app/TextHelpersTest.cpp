/*
 * Table-driven and direct checks of the string helpers. GetField and SetField treat a line as
 * separator-delimited fields in which double quotes protect separators and a doubled quote stands
 * for one. The remaining tests fix joining, line-break flattening, 1-based positions,
 * case-insensitive replacement, clipped left and right slices, and line wrapping.
 */
#include "app/TextHelpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, GetFieldReadsQuotedFields) {
    // Each row gives a line, its separator, a 0-based field index and the expected field; unquoted
    // fields lose surrounding blanks, and an index past the end or below zero gives an empty
    // string.
    const struct {
        const char* text;
        char separator;
        int n;
        const char* field;
    } cases[] = {
        {"a;\"b;c\";d", ';', 1, "b;c"}, // a quoted field keeps its separator
        {"a;\"b;c\";d", ';', 2, "d"},
        {"a;\"b;c\";d", ';', 0, "a"},
        {"a;\"b;c\";d", ';', 3, ""}, // beyond the last field
        {"\"say \"\"hi\"\"\",x", ',', 0, "say \"hi\""},
        {"\"say \"\"hi\"\"\",x", ',', 1, "x"},
        {"a,\"\",b", ',', 1, ""},
        {"a,\"\",b", ',', 2, "b"},
        {"  spaced  , next ", ',', 0, "spaced"},
        {" next ", ',', 0, "next"},
        {"", ',', 0, ""},
        {"a,,c", ',', 1, ""},
        {"a,,c", ',', 2, "c"},
        {"x\"y,z\"w,v", ',', 0, "x\"y,z\"w"}, // quotes inside a field toggle and are kept
        {"x\"y,z\"w,v", ',', 1, "v"},
        {"1\t2\t3", '\t', 2, "3"},
        {"a;b", ';', -1, ""},
    };
    for (const auto& c : cases) {
        // Labels a failure with the input and the index, since all rows share one EXPECT_EQ.
        SCOPED_TRACE(testing::Message() << c.text << " #" << c.n);
        EXPECT_EQ(GetField(QString::fromLatin1(c.text), QLatin1Char(c.separator), c.n), QString::fromLatin1(c.field));
    }
}

TEST(TextHelpers, SetFieldQuotesWhereNeeded) {
    const QChar comma = QLatin1Char(',');
    // A value is quoted only when it contains the separator or a quote, and inner quotes are
    // doubled; an index past the end leaves the line as it was.
    EXPECT_EQ(SetField(QStringLiteral("a,b,c"), QStringLiteral("X"), comma, 1), QStringLiteral("a,X,c"));
    EXPECT_EQ(SetField(QStringLiteral("a,b,c"), QStringLiteral("x,y"), comma, 2), QStringLiteral("a,b,\"x,y\""));
    EXPECT_EQ(SetField(QStringLiteral("a,b"), QStringLiteral("say \"hi\""), comma, 0),
              QStringLiteral("\"say \"\"hi\"\"\",b"));
    // Fields other than the one set keep their existing quoting.
    EXPECT_EQ(SetField(QStringLiteral("\"p,q\",b"), QStringLiteral("B"), comma, 1), QStringLiteral("\"p,q\",B"));
    EXPECT_EQ(SetField(QStringLiteral("a,b"), QStringLiteral("Z"), comma, 5), QStringLiteral("a,b"));
    EXPECT_EQ(SetField(QString(), QStringLiteral("Z"), comma, 0), QStringLiteral("Z"));
    // The round trip shows that quoting written by SetField is read back intact by GetField and
    // keeps later fields in place.
    const QString line = SetField(QStringLiteral("a;b;c"), QStringLiteral("1;2"), QLatin1Char(';'), 1);
    EXPECT_EQ(GetField(line, QLatin1Char(';'), 1), QStringLiteral("1;2"));
    EXPECT_EQ(GetField(line, QLatin1Char(';'), 2), QStringLiteral("c"));
}

TEST(TextHelpers, Joins) {
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), none;
    // The separator appears only between two non-empty parts, and two empty parts give an empty
    // string.
    EXPECT_EQ(JoinNonEmpty(a, QStringLiteral(", "), b), QStringLiteral("a, b"));
    EXPECT_EQ(JoinNonEmpty(a, QStringLiteral(", "), none), QStringLiteral("a"));
    EXPECT_EQ(JoinNonEmpty(none, QStringLiteral(", "), b), QStringLiteral("b"));
    EXPECT_EQ(JoinWithChar(a, b, QLatin1Char(';')), QStringLiteral("a;b"));
    EXPECT_EQ(JoinWithChar(none, b, QLatin1Char(';')), QStringLiteral("b"));
    EXPECT_EQ(JoinWithChar(a, none, QLatin1Char(';')), QStringLiteral("a"));
    EXPECT_EQ(JoinWithChar(none, none, QLatin1Char(';')), QString());
}

TEST(TextHelpers, LineBreaksToBlanks) {
    // Both CRLF and LF become one blank each, so CRLF followed by LF gives two blanks; a lone CR
    // is left as it is.
    EXPECT_EQ(LineBreaksToBlanks(QStringLiteral("a\r\nb\nc\r\n\nd")), QStringLiteral("a b c  d"));
    EXPECT_EQ(LineBreaksToBlanks(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
}

TEST(TextHelpers, PositionsAndReplacement) {
    const QString text = QStringLiteral("abcabc");
    // Positions are 1-based and 0 means not found: from 3 the next bc starts at 5, while from 6
    // only the final c is searched.
    EXPECT_EQ(PosFrom(QStringLiteral("bc"), text, 1), 2);
    EXPECT_EQ(PosFrom(QStringLiteral("bc"), text, 3), 5);
    EXPECT_EQ(PosFrom(QStringLiteral("bc"), text, 6), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("x"), text, 1), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("a"), text, 0), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("BC"), text, 1), 0); // with case

    // With 2, the match at the very start is passed over and only the later WHERE is replaced,
    // whatever its case.
    EXPECT_EQ(ReplaceFirstNoCase(QStringLiteral("Where a WHERE b"), QStringLiteral("where"), QStringLiteral("W"), 2),
              QStringLiteral("Where a W b"));
    EXPECT_EQ(ReplaceFirstNoCase(QStringLiteral("Where a"), QStringLiteral("where"), QStringLiteral("W"), 1),
              QStringLiteral("W a"));
    EXPECT_EQ(ReplaceFirstNoCase(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("y"), 1),
              QStringLiteral("abc"));

    EXPECT_EQ(LeftChars(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
    EXPECT_EQ(RightChars(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    // Counts beyond the length clip to the whole string, and zero or negative counts give an empty
    // string.
    EXPECT_EQ(LeftChars(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(RightChars(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(RightChars(QStringLiteral("ab"), -1), QString());
}

TEST(TextHelpers, WrapLinesBreaksAfterTheLastBlank) {
    // Each word is ten characters including its trailing blank, so blanks fall at positions 10,
    // 20, up to 80.
    const QString word10 = QStringLiteral("abcdefghi ");
    const QString line = word10.repeated(8); // 80 characters
    const QStringList wrapped = WrapLines({line, QStringLiteral("short")});
    ASSERT_EQ(wrapped.size(), 3);
    // The last blank within the first 75 characters is at 70, so the first line holds seven words
    // and the eighth moves to its own line.
    EXPECT_EQ(wrapped.at(0), word10.repeated(7));
    EXPECT_EQ(wrapped.at(1), word10);
    EXPECT_EQ(wrapped.at(2), QStringLiteral("short"));
    // With no blank to break after, the line is cut hard at 75 characters and the remaining 5
    // follow.
    const QStringList hard = WrapLines({QString(80, QLatin1Char('x'))});
    ASSERT_EQ(hard.size(), 2);
    EXPECT_EQ(hard.at(0).size(), 75);
}
