/*
 * Keeps the rows, selection and column widths of a three-column list, with free functions that
 * find rows by the text of the ID column. Each change to the rows or their texts first draws a new
 * revision from one process-wide counter, so a view can compare revisions instead of rows;
 * selecting a row or setting a width leaves the revision as it is. Indexes and columns out of
 * range are ignored or read as empty.
 */
#include "PickList.h"

#include <atomic>
#include <utility>

namespace {

bool validColumn(int column) {
    return column >= 0 && column < PickList::ColumnCount;
}

} // namespace

void PickList::rowsChanged() {
    // One counter for every list: two lists with the same revision are copies of each other.
    static std::atomic<quint64> lastRevision{0};
    // The counter is atomic, so lists changed on different threads never share a revision; it
    // starts above 0, so 0 marks a list never changed.
    m_revision = ++lastRevision;
}

void PickList::clear() {
    rowsChanged();
    m_rows.clear();
    m_itemIndex = -1;
}

void PickList::addRow(const QString& column0, const QString& column1, const QString& column2) {
    rowsChanged();
    m_rows.push_back(Row{column0, column1, column2});
}

void PickList::addRow(const Row& row) {
    rowsChanged();
    m_rows.push_back(row);
}

void PickList::removeRow(int index) {
    if (index < 0 || index >= count())
        return;
    rowsChanged();
    m_rows.erase(m_rows.begin() + index);
    // Example: with row 3 selected, removing row 1 moves the selection to 2, removing row 3 clears
    // it, and removing row 5 leaves it at 3.
    if (m_itemIndex == index)
        m_itemIndex = -1;
    else if (m_itemIndex > index)
        --m_itemIndex;
}

QString PickList::text(int rowIndex, int column) const {
    if (rowIndex < 0 || rowIndex >= count() || !validColumn(column))
        return QString();
    return m_rows[static_cast<size_t>(rowIndex)][static_cast<size_t>(column)];
}

void PickList::setText(int rowIndex, int column, const QString& text) {
    if (rowIndex < 0 || rowIndex >= count() || !validColumn(column))
        return;
    rowsChanged();
    m_rows[static_cast<size_t>(rowIndex)][static_cast<size_t>(column)] = text;
}

void PickList::setItemIndex(int index) {
    m_itemIndex = (index >= 0 && index < count()) ? index : -1;
}

int PickList::columnWidth(int column) const {
    return validColumn(column) ? m_widths[static_cast<size_t>(column)] : 0;
}

void PickList::setColumnWidth(int column, int width) {
    if (validColumn(column))
        m_widths[static_cast<size_t>(column)] = width;
}

void PickList::swapColumns(int a, int b) {
    if (!validColumn(a) || !validColumn(b) || a == b)
        return;
    std::swap(m_widths[static_cast<size_t>(a)], m_widths[static_cast<size_t>(b)]);
    rowsChanged();
    for (Row& row : m_rows)
        std::swap(row[static_cast<size_t>(a)], row[static_cast<size_t>(b)]);
}

QString SelectedID(const PickList& list, bool idsInFirstColumn, bool firstIfNone) {
    const int column = PickList::idColumn(idsInFirstColumn);
    if (list.itemIndex() >= 0)
        return list.text(list.itemIndex(), column);
    // For an empty list, text(0, column) is out of range and gives an empty ID.
    return firstIfNone ? list.text(0, column) : QString();
}

int IndexOfID(const QString& id, const PickList& list, bool idsInFirstColumn) {
    if (id.isEmpty())
        return -1;
    const int column = PickList::idColumn(idsInFirstColumn);
    // Searching from the end makes the last matching row win when an ID repeats.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (list.text(i, column) == id)
            return i;
    }
    return -1;
}

bool HasID(const QString& id, const PickList& list, bool idsInFirstColumn) {
    return IndexOfID(id, list, idsInFirstColumn) >= 0;
}

void SwapColumns(PickList& list, int a, int b) {
    list.swapColumns(a, b);
}
