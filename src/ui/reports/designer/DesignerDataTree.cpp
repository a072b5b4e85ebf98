/*
 * Builds the data panel, a bold caption and a refresh button above a drag tree, and fills it from
 * the model. refresh() reads the main source and then the detail source. Each source gets one top
 * entry holding either an error line, a "(no statement)" line, or one draggable entry per field
 * that stores the source and field name under FieldRole. The double-click handler reads that same
 * role back to emit fieldActivated. The main source's names are kept for mainFields().
 */
#include "DesignerDataTree.h"

#include "DesignerDragTree.h"
#include "app/Messages.h"
#include "reports/ReportTemplate.h"
#include "reports/designer/TfrmReportDesigner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

DesignerDataTree::DesignerDataTree(TfrmReportDesigner& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("DesignerDataTree"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(Translate(QStringLiteral("Data")), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    auto* refreshButton = new QToolButton(this);
    refreshButton->setObjectName(QStringLiteral("btnRefreshFields"));
    refreshButton->setText(Translate(QStringLiteral("Refresh")));
    refreshButton->setToolTip(Translate(QStringLiteral("Run the statements again and list their fields")));
    head->addWidget(refreshButton);
    layout->addLayout(head);
    m_tree = new DesignerDragTree(this);
    m_tree->setObjectName(QStringLiteral("tvData"));
    layout->addWidget(m_tree, 1);
    connect(refreshButton, &QToolButton::clicked, this, &DesignerDataTree::refresh);
    // Only field entries made by refresh() carry a two-item list; top entries and the error or
    // "(no statement)" lines carry none, so double-clicking them emits nothing.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QStringList field = item->data(0, DesignerDragTree::FieldRole).toStringList();
        if (field.size() == 2)
            emit fieldActivated(field[0], field[1]);
    });
}

void DesignerDataTree::refresh() {
    // The wait cursor stays up until both sources have been read; the restore at the end of
    // refresh() must pair with this call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both are cleared first so nothing from an earlier read survives into this one.
    m_tree->clear();
    m_mainFields.clear();
    // Each pair is a data source name and the template variable shown beside it in its top entry,
    // e.g. "<source> (SQL)".
    const std::pair<QString, QString> sources[] = {{ReportTemplate::MainDataSource, QStringLiteral("SQL")},
                                                   {ReportTemplate::DetailDataSource, QStringLiteral("SubSQL")}};
    for (const auto& [source, variable] : sources) {
        auto* top = new QTreeWidgetItem(m_tree, {source + QStringLiteral(" (") + variable + QLatin1Char(')')});
        // Top entries are enabled only, not selectable or drag-enabled, so they can never start a
        // drag.
        top->setFlags(Qt::ItemIsEnabled);
        const DesignerQueries::Result result = m_model.fields(source);
        // The message is also the tooltip, so a long one cut off in the tree can still be read in
        // full.
        if (!result.ok()) {
            auto* error = new QTreeWidgetItem(top, {result.error});
            error->setForeground(0, QColor(0xb0, 0x20, 0x20));
            error->setToolTip(0, result.error);
            error->setFlags(Qt::ItemIsEnabled);
        } else if (result.statement.trimmed().isEmpty()) {
            auto* none = new QTreeWidgetItem(top, {Translate(QStringLiteral("(no statement)"))});
            none->setForeground(0, QColor(0x80, 0x80, 0x80));
            none->setFlags(Qt::ItemIsEnabled);
        }
        // This loop runs after either branch, listing whatever names the result holds.
        for (const QString& field : result.fieldNames) {
            auto* item = new QTreeWidgetItem(top, {field});
            item->setData(0, DesignerDragTree::FieldRole, QStringList{source, field});
            // The tooltip is the same bracketed expression that DesignerDragTree puts as a drag's
            // plain text.
            item->setToolTip(0, QStringLiteral("[%1.\"%2\"]").arg(source, field));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        // Assigned from the result whether it succeeded or not.
        if (source == ReportTemplate::MainDataSource)
            m_mainFields = result.fieldNames;
        top->setExpanded(true);
    }
    QApplication::restoreOverrideCursor();
}
