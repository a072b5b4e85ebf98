/*
 * Adapts the TfrmTables grid to a QAbstractTableModel by forwarding every cell read and write to
 * the window model. View column 0 holds the per-row check boxes, so view column n shows model
 * column n-1. The row count is cached in m_rows. reset() refreshes it inside a model reset, and
 * fetchMore() grows it with an insert notification, so rowCount() never asks the window model.
 * Flag columns draw as check states except when the grid shows console results. Header titles come
 * from m_titles, and the sorted column gets a direction mark.
 */
#include "BrowsedGridModel.h"

#include "tables/TfrmTables.h"

#include <QBrush>
#include <QPalette>

BrowsedGridModel::BrowsedGridModel(TfrmTables& model, QObject* parent)
    : QAbstractTableModel(parent)
    , m_model(model) {}

void BrowsedGridModel::reset() {
    beginResetModel();
    // Qt's views count rows in int: a larger table shows its first two thousand million rows.
    m_rows = static_cast<int>(std::min<qint64>(m_model.gridRowCount(), std::numeric_limits<int>::max()));
    endResetModel();
}

int BrowsedGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : m_rows;
}

int BrowsedGridModel::columnCount(const QModelIndex& parent) const {
    // One extra column for the check boxes, so a table with 5 fields gives 6 view columns.
    return parent.isValid() ? 0 : m_model.gridColumnCount() + 1;
}

QVariant BrowsedGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return m_model.isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // Shifts past the check-box column, so view column 3 reads field 2 of the window model.
    const int column = index.column() - 1;
    const ColumnKind kind = m_model.gridColumnKind(column);
    // Outside the console, a flag cell answers only CheckStateRole, so the view draws a box and no
    // text. In console results a flag falls through and shows as text.
    if (kind == ColumnKind::Flag && !m_model.GridShowsConsole()) {
        if (role == Qt::CheckStateRole)
            return m_model.gridValue(index.row(), column).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        QString text = m_model.gridText(index.row(), column);
        // A long comment shows as its first line in the grid.
        if (role == Qt::DisplayRole && text.size() > 200)
            text = text.left(200) + QChar(0x2026);
        return text;
    }
    case Qt::TextAlignmentRole:
        if (kind == ColumnKind::Integer || kind == ColumnKind::Float)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool BrowsedGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        // Row checks live in the window model. The dataChanged signal repaints only this one box.
        m_model.setChecked(index.row(), value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    const int column = index.column() - 1;
    // A toggled flag is written as the text "1" or "0" through the same setter as typed edits. The
    // setter's result tells the view whether the write took.
    if (role == Qt::CheckStateRole)
        return m_model.setGridText(index.row(), column,
                                   value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (role == Qt::EditRole)
        return m_model.setGridText(index.row(), column, value.toString());
    return false;
}

Qt::ItemFlags BrowsedGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        return flags | Qt::ItemIsUserCheckable;
    const int column = index.column() - 1;
    // A read-only column stays selectable but is neither checkable nor editable.
    if (!m_model.gridEditable(column))
        return flags;
    if (m_model.gridColumnKind(column) == ColumnKind::Flag)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

QVariant BrowsedGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QString();
    const QString name = m_model.gridColumnName(section - 1);
    // A saved title replaces the field name; a field without one keeps its name.
    QString title = m_titles.value(name, name);
    // The direction mark appears only while browsing a table, not console results. It goes only on
    // the column whose name equals the window model's sort column, and never on a column with an
    // empty name.
    if (!m_model.GridShowsConsole() && !name.isEmpty() && m_model.SortColumn() == name)
        title += m_model.SortDescending() ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2");
    return title;
}

bool BrowsedGridModel::canFetchMore(const QModelIndex& parent) const {
    // Only console results load in batches; the window model decides whether more remain.
    return !parent.isValid() && m_model.canFetchMoreConsoleRows();
}

void BrowsedGridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The count is sampled before and after the fetch so that only the new rows are announced. For
    // example, going from 100 to 150 rows announces rows 100 through 149.
    const qint64 before = m_model.gridRowCount();
    m_model.fetchMoreConsoleRows();
    const qint64 after = m_model.gridRowCount();
    // A fetch that adds nothing sends no signal and leaves m_rows as it was.
    if (after > before) {
        beginInsertRows(QModelIndex(), static_cast<int>(before), static_cast<int>(after - 1));
        m_rows = static_cast<int>(after);
        endInsertRows();
    }
}
