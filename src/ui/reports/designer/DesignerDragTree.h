#pragma once

#include <QTreeWidget>

// A tree whose entries can be dragged onto the designer's page: an entry holding a field (FieldRole: data source and
// field name) or an expression (ExpressionRole) carries it in the mime types the page accepts.
class DesignerDragTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int FieldRole = Qt::UserRole + 1;      // QStringList: data source, field
    static constexpr int ExpressionRole = Qt::UserRole + 2; // QString

    explicit DesignerDragTree(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};
