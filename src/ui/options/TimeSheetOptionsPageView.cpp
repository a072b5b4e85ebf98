/*
 * Shows the model's table of default timesheet rows in a grid shifted by one row: the model's row
 * 0 is the header, so model row r is grid row r - 1. Cell edits and moves of the current cell go
 * to setCell and enterCell with that shift undone. The model's changed signal runs refresh, which
 * rewrites header and cells under m_refreshing and puts a pick list over the model's active cell
 * when the model has a list for that column.
 */
#include "TimeSheetOptionsPageView.h"

#include "app/PickListCombo.h"
#include "options/TimeSheetOptionsPage.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TimeSheetOptionsPageView::TimeSheetOptionsPageView(TimeSheetOptionsPage& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("tsTimeSheet"));
    auto* layout = new QVBoxLayout(this);
    // The model's row 0 is the header; the grid shows it as the column captions.
    m_grid = new QTableWidget(TimeSheetOptionsPage::RowCount - 1, TimeSheetOptionsPage::ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("sgDefaultTimeSheet"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid);
    bindModel();
    refresh();
    // Widths come from the model after the first refresh; the last column is skipped since it
    // stretches. Each setColumnWidth also fires sectionResized, which stores the same width back
    // in the model.
    for (int column = 0; column < TimeSheetOptionsPage::ColumnCount - 1; ++column)
        m_grid->setColumnWidth(column, m_model.columnWidth(column));
}

void TimeSheetOptionsPageView::bindModel() {
    // cellChanged also fires for refresh's setText, hence the test; the row is shifted back to the
    // model's numbering.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_refreshing)
            m_model.setCell(row + 1, column, m_grid->item(row, column)->text());
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_refreshing)
            m_model.enterCell(row + 1, column);
    });
    // Not guarded: every width, set by the user or by code, is stored in the model.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { m_model.setColumnWidth(column, width); });
    connect(&m_model, &TimeSheetOptionsPage::changed, this, &TimeSheetOptionsPageView::refresh);
}

void TimeSheetOptionsPageView::refresh() {
    m_refreshing = true;
    QStringList header;
    for (int column = 0; column < TimeSheetOptionsPage::ColumnCount; ++column)
        header << m_model.cell(0, column);
    m_grid->setHorizontalHeaderLabels(header);
    for (int row = 1; row < TimeSheetOptionsPage::RowCount; ++row) {
        for (int column = 0; column < TimeSheetOptionsPage::ColumnCount; ++column) {
            QTableWidgetItem* item = m_grid->item(row - 1, column);
            // Items are made on the first refresh and reused afterwards.
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(row - 1, column, item);
            }
            if (item->text() != m_model.cell(row, column))
                item->setText(m_model.cell(row, column));
        }
    }

    // The pick list lies over the active cell only while one is active.
    if (m_picker) {
        // A picker from the last refresh is removed by clearing the cell widgets of the first
        // three columns in every row; the grid deletes a cell widget it removes.
        m_picker = nullptr;
        for (int row = 0; row < m_grid->rowCount(); ++row)
            for (int column = 0; column < 3; ++column)
                m_grid->removeCellWidget(row, column);
    }
    if (PickList* list = m_model.listFor(m_model.activeColumn())) {
        static const char* const names[] = {"cboTSClient", "cboTSProject", "cboTSTask"};
        m_picker = new PickListCombo(m_grid);
        // The object name follows the active column: 0 gives cboTSClient, 1 cboTSProject, 2
        // cboTSTask.
        m_picker->setObjectName(QString::fromLatin1(names[m_model.activeColumn()]));
        m_picker->showList(*list);
        // activeRow is in the model's numbering, so one less gives the grid row.
        m_grid->setCellWidget(m_model.activeRow() - 1, m_model.activeColumn(), m_picker);
        // activated fires on the user's choice: the index is chosen, then the pick list is left.
        connect(m_picker, &QComboBox::activated, this, [this](int index) {
            m_model.choose(index);
            m_model.leavePickList();
        });
    }
    m_refreshing = false;
}
