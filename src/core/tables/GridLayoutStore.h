#pragma once

#include <QList>
#include <QString>
#include <optional>

class IniFile;

// One column of a grid's layout: the field it shows, its width in pixels (negative: hidden), its title and
// whether it is read-only.
struct GridColumnLayout {
    QString field;
    int width = 0;
    QString title;
    bool readOnly = false;
    bool operator==(const GridColumnLayout&) const = default;
};

// The column layouts of the data manager's grids in the user settings: section "Grid-" + table, key "Count" and
// per column n (from 0) the key n = field, width, title and "R" when read-only, joined by commas; "n_Title",
// "n_Data" and "n_Sort" hold the look of title and cells and the sort settings.
namespace GridLayoutStore {
QString sectionOf(const QString& table);
// The saved layout when its column count equals fieldCount; nothing otherwise (the grid then shows its default
// columns), also when a column's line does not read.
std::optional<QList<GridColumnLayout>> load(const IniFile& settings, const QString& table, int fieldCount);
// Replaces the table's section with the layout.
void save(IniFile& settings, const QString& table, const QList<GridColumnLayout>& columns);
} // namespace GridLayoutStore
