/*
 * Sets up a tree that starts drags but takes no drops, and declares the page's two mime types. It
 * packs the first dragged entry into mime data: a field becomes "source\nfield" under
 * FieldMimeType, an expression its UTF-8 text under ExpressionMimeType. Each also gets a bracketed
 * plain-text form. An entry with neither role gives mime data with no formats.
 */
#include "DesignerDragTree.h"

#include "DesignerCanvas.h"

#include <QMimeData>

DesignerDragTree::DesignerDragTree(QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList DesignerDragTree::mimeTypes() const {
    return {DesignerCanvas::FieldMimeType, DesignerCanvas::ExpressionMimeType};
}

// Only the first item is used; single selection means a drag carries one entry.
QMimeData* DesignerDragTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    if (items.isEmpty())
        return nullptr;
    const QTreeWidgetItem* item = items.first();
    auto* mime = new QMimeData;
    const QStringList field = item->data(0, FieldRole).toStringList();
    if (field.size() == 2) {
        mime->setData(DesignerCanvas::FieldMimeType, field.join(QLatin1Char('\n')).toUtf8());
        mime->setText(QStringLiteral("[%1.\"%2\"]").arg(field[0], field[1]));
    } else if (const QString expression = item->data(0, ExpressionRole).toString(); !expression.isEmpty()) {
        mime->setData(DesignerCanvas::ExpressionMimeType, expression.toUtf8());
        mime->setText(QStringLiteral("[%1]").arg(expression));
    }
    return mime;
}
