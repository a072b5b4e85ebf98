#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// The model of a three-column drop-down list (the account lists of many windows): rows of three texts, the
// selected row and the column widths. Row 0 of the account lists is blank. The ID is in column 0 when
// IDsInFirstColumn is on, otherwise in column 2; the helpers below convert between rows and IDs.
class PickList {
public:
    static constexpr int ColumnCount = 3;
    using Row = std::array<QString, ColumnCount>;

    // Whether the user may change the list and whether it is shown.
    bool enabled = true;
    bool visible = true;

    // The column holding the ID: 0 when IDs are in the first column, otherwise 2.
    static int idColumn(bool idsInFirstColumn) { return idsInFirstColumn ? 0 : 2; }

    // Removes every row and the selection; the column widths stay.
    void clear();
    void addRow(const QString& column0, const QString& column1 = QString(), const QString& column2 = QString());
    void addRow(const Row& row);
    // The blank row 0 of the account lists.
    void addBlankRow() { addRow(Row{}); }
    // Removes one row; a selection of that row is cleared, a later one moves up with its row.
    void removeRow(int index);

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const std::vector<Row>& rows() const { return m_rows; }
    // The row at the index; the index must lie in 0 .. count() - 1.
    const Row& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    // The text of one cell; empty for an index or column out of range.
    QString text(int rowIndex, int column) const;
    void setText(int rowIndex, int column, const QString& text);

    // The selected row, -1 for none. Selecting an index out of range (-1 included) clears the selection.
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    // The text of the selected row in a column; empty when nothing is selected.
    QString selectedText(int column) const { return text(m_itemIndex, column); }

    // Column widths in pixels (0 means "as the view likes").
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // Exchanges two columns: their widths and every row's texts. Columns out of range change nothing.
    void swapColumns(int a, int b);

    // A number that changes whenever the rows may have changed (a copy keeps it with its equal rows), so that a
    // view rebuilds its rows only when they changed.
    quint64 revision() const { return m_revision; }

private:
    void rowsChanged();

    std::vector<Row> m_rows;
    quint64 m_revision = 0;
    int m_itemIndex = -1;
    std::array<int, ColumnCount> m_widths{};
};

// The ID column text of the selected row; with nothing selected the first row's ID when firstIfNone is set,
// otherwise empty (an empty list gives empty).
QString SelectedID(const PickList& list, bool idsInFirstColumn, bool firstIfNone = false);

// The index of the last row whose ID column equals the ID exactly; -1 when there is none or the ID is empty.
int IndexOfID(const QString& id, const PickList& list, bool idsInFirstColumn);

// True when some row carries the ID (IndexOfID >= 0).
bool HasID(const QString& id, const PickList& list, bool idsInFirstColumn);

// Exchanges columns a and b of the list: their definitions (widths) and every row's texts.
void SwapColumns(PickList& list, int a, int b);
