/*
 * Reads and writes one grid's column layout as a settings section holding one comma-joined line
 * per column. load and save use the same field positions, so the lines save writes are the ones
 * load parses.
 */
#include "GridLayoutStore.h"

#include "app/IniFile.h"
#include "app/TextHelpers.h"

namespace GridLayoutStore {

QString sectionOf(const QString& table) {
    return QStringLiteral("Grid-") + table;
}

std::optional<QList<GridColumnLayout>> load(const IniFile& settings, const QString& table, int fieldCount) {
    const QString section = sectionOf(table);
    // A missing Count reads as -1, which no column count equals, so a table whose layout was never
    // saved gets nothing.
    if (settings.readInt(section, QStringLiteral("Count"), -1) != fieldCount)
        return std::nullopt;
    QList<GridColumnLayout> columns;
    for (int n = 0; n < fieldCount; ++n) {
        const QString line = settings.readString(section, QString::number(n));
        GridColumnLayout column;
        column.field = GetField(line, QLatin1Char(','), 0);
        bool ok = false;
        column.width = GetField(line, QLatin1Char(','), 1).toInt(&ok);
        // A line with no field name, or with a width that is not a number, makes the whole layout
        // unusable, not just that column.
        if (column.field.isEmpty() || !ok)
            return std::nullopt;
        column.title = GetField(line, QLatin1Char(','), 2);
        column.readOnly = GetField(line, QLatin1Char(','), 3) == QLatin1String("R");
        columns << column;
    }
    return columns;
}

void save(IniFile& settings, const QString& table, const QList<GridColumnLayout>& columns) {
    const QString section = sectionOf(table);
    // Erasing first removes the keys of columns beyond the new count that were left by an earlier,
    // wider layout.
    settings.eraseSection(section);
    settings.writeInt(section, QStringLiteral("Count"), static_cast<int>(columns.size()));
    for (int n = 0; n < columns.size(); ++n) {
        const GridColumnLayout& column = columns[n];
        QString line = column.field + QLatin1Char(',') + QString::number(column.width) + QLatin1Char(',');
        // A title holding a comma or a quote is quoted as the reading side expects.
        line = SetField(line, column.title, QLatin1Char(','), 2);
        if (column.readOnly)
            line += QStringLiteral(",R");
        settings.writeString(section, QString::number(n), line);
        // The look and sort keys are always written with fixed values, and load reads none of
        // them.
        settings.writeString(section, QString::number(n) + QStringLiteral("_Title"), QStringLiteral("Default"));
        settings.writeString(section, QString::number(n) + QStringLiteral("_Data"), QStringLiteral("Default"));
        settings.writeString(section, QString::number(n) + QStringLiteral("_Sort"), QString());
    }
}

} // namespace GridLayoutStore
