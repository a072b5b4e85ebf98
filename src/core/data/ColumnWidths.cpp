/*
 * Keeps a static list of text column widths, built on the first call of all, and measures and
 * trims texts against those widths in code points. of and limitOf look a column up, and limitOf
 * adds the memo limit for the comments of time records. fits answers from the UTF-16 length before
 * it counts anything, and cut trims at grapheme boundaries. refusal combines limitOf, fits and
 * characterCount into a warning whose words pass through Translate.
 */
#include "ColumnWidths.h"

#include "app/Messages.h"

#include <QTextBoundaryFinder>

const QList<ColumnWidths::Column>& ColumnWidths::all() {
    // The time records and the archive share their columns.
    static const QList<Column> columns = [] {
        QList<Column> list;
        for (const QString& table : {QStringLiteral("TimeHist"), QStringLiteral("Archive")}) {
            list << Column{table, QStringLiteral("LoginID"), 30} << Column{table, QStringLiteral("ClientID"), 15}
                 << Column{table, QStringLiteral("ProjectID"), 15} << Column{table, QStringLiteral("TaskID"), 15}
                 << Column{table, QStringLiteral("Invoice"), 15} << Column{table, QStringLiteral("Item"), 15};
        }
        // Appends one Column per pair for the given table, turning each Latin-1 name into a
        // QString.
        const auto add = [&](const QString& table, std::initializer_list<std::pair<const char*, int>> widths) {
            for (const auto& [column, width] : widths)
                list << Column{table, QString::fromLatin1(column), width};
        };
        add(QStringLiteral("Clients"), {{"ClientID", 15},
                                        {"Name", 50},
                                        {"Contact", 50},
                                        {"Address1", 40},
                                        {"Address2", 40},
                                        {"City", 15},
                                        {"State", 15},
                                        {"Country", 15},
                                        {"Postal", 15},
                                        {"EMail", 50},
                                        {"Web", 50},
                                        {"Phone", 20},
                                        {"Fax", 20}});
        add(QStringLiteral("Projects"), {{"ProjectID", 15}, {"Description", 40}, {"ClientID", 15}});
        add(QStringLiteral("Tasks"), {{"TaskID", 15}, {"Description", 40}, {"ProjectID", 15}});
        add(QStringLiteral("Items"), {{"ItemID", 15}, {"Description", 40}});
        add(QStringLiteral("UserClients"), {{"LoginID", 30}, {"ClientID", 15}});
        add(QStringLiteral("UserProjects"), {{"LoginID", 30}, {"ProjectID", 15}});
        add(QStringLiteral("UserTasks"), {{"LoginID", 30}, {"TaskID", 15}});
        add(QStringLiteral("Estimate"), {{"Description", 40},
                                         {"LoginID", 30},
                                         {"ClientID", 15},
                                         {"ProjectID", 15},
                                         {"TaskID", 15},
                                         {"EMail", 50},
                                         {"Status", 50}});
        add(QStringLiteral("Expenses"), {{"Description", 50},
                                         {"ClientID", 15},
                                         {"ProjectID", 15},
                                         {"TaskID", 15},
                                         {"LoginID", 30},
                                         {"Invoice", 15}});
        add(QStringLiteral("Invoices"), {{"Invoice", 15}, {"Client", 15}});
        add(QStringLiteral("Currencies"), {{"Description", 5}, {"Symbol", 1}});
        add(QStringLiteral("Security"), {{"LoginID", 30}, {"Password", 128}, {"Level", 1}});
        add(QStringLiteral("WorkGrp"), {{"WorkGroup", 50}, {"LoginID", 30}});
        add(QStringLiteral("Users"), {{"LoginID", 30}});
        add(QStringLiteral("Programs"), {{"Program", 50}});
        add(QStringLiteral("ProgramTime"), {{"LoginID", 30}, {"Program", 50}, {"Invoice", 15}, {"Workstation", 64}});
        return list;
    }();
    return columns;
}

int ColumnWidths::of(const QString& table, const QString& column) {
    // Linear search with case-sensitive comparison, unlike FindBrowsedTable; "clientid" in Clients
    // would give 0.
    for (const Column& each : all()) {
        if (each.table == table && each.column == column)
            return each.width;
    }
    return 0;
}

int ColumnWidths::limitOf(const QString& table, const QString& column) {
    // For example, limitOf("Archive", "Comments") is 16383 and limitOf("Clients", "Name") is 50,
    // while any unlisted column gets 0 from of.
    const bool memo = (table == QLatin1String("TimeHist") || table == QLatin1String("Archive")) &&
                      column == QLatin1String("Comments");
    return memo ? MemoWidth : of(table, column);
}

qsizetype ColumnWidths::characterCount(const QString& text) {
    qsizetype count = 0;
    // A high surrogate followed directly by a low one is a single code point, so the second unit
    // is skipped; a letter followed by one emoji is three units and counts as 2.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

bool ColumnWidths::fits(const QString& text, int width) {
    // Every character takes at least one UTF-16 unit: a text of at most width units fits without counting.
    return width <= 0 || text.size() <= width || characterCount(text) <= width;
}

QString ColumnWidths::cut(const QString& text, int width) {
    if (fits(text, width))
        return text;
    // Grapheme boundaries lie between characters as the user sees them; the cut is the last one within width.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype counted = 0;
    // toNextBoundary returns -1 when no boundary is left, which ends the loop. counted adds the
    // code points of each grapheme, and kept advances only past graphemes that still fit. With
    // width 3 and "ab" followed by an e with one combining mark, the counts run 1, 2, 4, so kept
    // stops after "ab".
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        counted += characterCount(text.mid(kept, next - kept));
        if (counted > width)
            break;
        kept = next;
    }
    // If even the first grapheme exceeds width, kept stays 0 and the result is empty.
    return text.left(kept);
}

QString ColumnWidths::refusal(const QString& label, const QString& table, const QString& column, const QString& text) {
    const int width = limitOf(table, column);
    if (fits(text, width))
        return QString();
    // Turns a label such as "&Name:" into "Name" by trimming it, removing ampersands and dropping
    // one trailing colon.
    QString name = label.trimmed();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Both numbers are in code points, the same measure fits used, so the two numbers in the
    // warning agree with the check.
    return name + QLatin1Char(' ') + Translate(QStringLiteral("may hold at most")) + QLatin1Char(' ') +
           QString::number(width) + QLatin1Char(' ') + Translate(QStringLiteral("characters; the text has")) +
           QLatin1Char(' ') + QString::number(characterCount(text)) + QLatin1Char('.');
}
