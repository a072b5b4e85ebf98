/*
 * Tests ColumnWidths, the program's table of text column widths. It checks that the table matches
 * every SQL creation script in the source tree, that text is counted and cut by whole characters
 * rather than UTF-16 units, and that a refusal message names the field, its width and the text's
 * length. declaredWidths is a small line parser that reads the scripts to give the reference
 * widths.
 */
#include "data/ColumnWidths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
const QString kAccented = QString::fromUtf8("e\xCC\x81");      // "e" and a combining acute: two characters
const QString kArabic = QString::fromUtf8("\xD9\x85\xD8\xB1"); // two Arabic letters

// The text columns with a width that a creation script declares: "Table.Column" to width.
QMap<QString, int> declaredWidths(const QString& script) {
    // Maps "Table.Column" to its declared width, for example Clients.Name to 50.
    QMap<QString, int> widths;
    // Both patterns are anchored at the line start, so a script must begin each CREATE TABLE at
    // column 0 and indent its columns.
    const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+)"));
    const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s+N?VARCHAR\\((\\d+)\\)"));
    // current holds the table of the latest CREATE TABLE line. It is cleared at a line beginning
    // with ")", so a later indented line is not credited to a closed table.
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch start = table.match(line); start.hasMatch())
            current = start.captured(1);
        else if (const QRegularExpressionMatch text = column.match(line); text.hasMatch() && !current.isEmpty())
            widths.insert(current + QLatin1Char('.') + text.captured(1), text.captured(2).toInt());
        else if (line.startsWith(QLatin1Char(')')))
            current.clear();
    }
    // Columns of other types have no VARCHAR width and are left out, just as ColumnWidths leaves
    // them out.
    return widths;
}

} // namespace

// Each script is compared with the whole table for equality, so a width that is missing, extra or
// different in any one script fails for that script's name.
TEST(ColumnWidthsTest, TableMatchesEveryCreationScript) {
    QMap<QString, int> listed;
    for (const ColumnWidths::Column& each : ColumnWidths::all())
        listed.insert(each.table + QLatin1Char('.') + each.column, each.width);
    // CHV_SOURCE_DIR gives the source tree at build time. The assertion that scripts exist keeps
    // the loop from passing when no scripts are found.
    const QDir folder(QStringLiteral(CHV_SOURCE_DIR "/sql"));
    const QStringList scripts = folder.entryList({QStringLiteral("*.sql")});
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(declaredWidths(QString::fromUtf8(file.readAll())), listed) << name.toStdString();
    }
    // Memo columns have no width.
    EXPECT_EQ(ColumnWidths::of(QStringLiteral("TimeHist"), QStringLiteral("Comments")), 0);
    // ColumnWidths::of returns 0 for a column without a declared width, as for Comments above, and
    // the declared width otherwise.
    EXPECT_EQ(ColumnWidths::of(QStringLiteral("Clients"), QStringLiteral("Name")), 50);
}

TEST(ColumnWidthsTest, CountsAndCutsWholeCharacters) {
    // Each case gives the text, a width, the expected character count and the expected result of
    // cut.
    const struct {
        const char* name;
        QString text;
        int width;
        qsizetype characters;
        QString cut;
    } cases[] = {
        {"plain, within", QStringLiteral("abc"), 5, 3, QStringLiteral("abc")},
        {"plain, cut", QStringLiteral("abcdef"), 4, 6, QStringLiteral("abcd")},
        {"emoji at the width", QString(49, QLatin1Char('a')) + kEmoji, 50, 50, QString(49, QLatin1Char('a')) + kEmoji},
        {"emoji across the width", QString(50, QLatin1Char('a')) + kEmoji, 50, 51, QString(50, QLatin1Char('a'))},
        {"two emoji at the width", QString(49, QLatin1Char('a')) + kEmoji + kEmoji, 51, 51,
         QString(49, QLatin1Char('a')) + kEmoji + kEmoji},
        {"combining mark kept with its letter", QStringLiteral("ab") + kAccented, 3, 4, QStringLiteral("ab")},
        {"combining marks within", kAccented + kAccented, 4, 4, kAccented + kAccented},
        {"arabic", kArabic + kArabic + kArabic, 5, 6, kArabic + kArabic + kArabic.left(1)},
        {"no width keeps everything", QString(10000, QLatin1Char('x')), 0, 10000, QString(10000, QLatin1Char('x'))},
    };
    // In "emoji across the width", 50 letters and one emoji make 51 characters against a width of
    // 50. The cut drops the whole emoji rather than one half of its two UTF-16 units.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnWidths::characterCount(c.text), c.characters);
        // A width of 0 or less means no limit. Otherwise the text fits when its character count is
        // at most the width: "plain, cut" has 6 > 4, so it does not fit.
        EXPECT_EQ(ColumnWidths::fits(c.text, c.width), c.width <= 0 || c.characters <= c.width);
        const QString kept = ColumnWidths::cut(c.text, c.width);
        EXPECT_EQ(kept, c.cut);
        // Whatever cut returns must fit the width it was cut to.
        EXPECT_TRUE(ColumnWidths::fits(kept, c.width));
        EXPECT_EQ(kept.toUtf8(), c.cut.toUtf8()) << "no half character survives the cut";
    }
}

// 49 letters and an emoji are 50 characters, which fits the width of 50 even though the text holds
// 51 UTF-16 units, so there is no refusal.
TEST(ColumnWidthsTest, RefusalNamesFieldWidthAndLength) {
    EXPECT_TRUE(ColumnWidths::refusal(QStringLiteral("Name:"), QStringLiteral("Clients"), QStringLiteral("Name"),
                                      QString(49, QLatin1Char('a')) + kEmoji)
                    .isEmpty());
    // The label's "&" and trailing colon do not appear in the message, which names the
    // 50-character width and the 55-character length.
    EXPECT_EQ(ColumnWidths::refusal(QStringLiteral("&Name:"), QStringLiteral("Clients"), QStringLiteral("Name"),
                                    QString(55, QLatin1Char('a'))),
              QStringLiteral("Name may hold at most 50 characters; the text has 55."));
    // Comments has no width, so even 10000 characters are not refused.
    EXPECT_TRUE(ColumnWidths::refusal(QStringLiteral("Comments:"), QStringLiteral("TimeHist"),
                                      QStringLiteral("Comments"), QString(10000, QLatin1Char('a')))
                    .isEmpty());
}
