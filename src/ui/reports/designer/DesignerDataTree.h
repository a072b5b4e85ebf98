#pragma once

#include <QWidget>

class DesignerDragTree;
class QTreeWidgetItem;
class TfrmReportDesigner;

// The data tree of the report designer: the fields of the two data sources (frxDBDataset1 from the template's SQL,
// frxDBDataset2 from its SubSQL), read by running the statements against the database; a statement that fails
// shows the database's message in place of its fields. Fields are dragged onto a band, or double-clicked to go on
// the current band.
class DesignerDataTree : public QWidget {
    Q_OBJECT
public:
    explicit DesignerDataTree(TfrmReportDesigner& model, QWidget* parent = nullptr);

    DesignerDragTree* tree() const { return m_tree; }
    // The fields of the main data source as last read.
    QStringList mainFields() const { return m_mainFields; }

public slots:
    // Runs the statements again.
    void refresh();

signals:
    void fieldActivated(const QString& dataSource, const QString& field);

private:
    TfrmReportDesigner& m_model;
    DesignerDragTree* m_tree;
    QStringList m_mainFields;
};
