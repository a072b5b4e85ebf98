#pragma once

#include <QAbstractTableModel>

class TfrmTables;

// The data manager's grid as a Qt table model over TfrmTables: column 0 holds the row-selection check boxes, the
// others the table's (or the SQL console's) columns. Rows are read from the window model only when the view paints
// them; flags show as check boxes; edits and checks go back to the window model.
class BrowsedGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BrowsedGridModel(TfrmTables& model, QObject* parent = nullptr);

    // The window model shows other rows or columns: everything is read again.
    void reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Titles of the columns by field (from the saved layout); the field name where none is set.
    void setTitles(const QHash<QString, QString>& titles) { m_titles = titles; }

private:
    TfrmTables& m_model;
    int m_rows = 0;
    QHash<QString, QString> m_titles;
};
