/*
 * Shows the tracked-programs model as a dialog: running programs in a list above the Add, Delete
 * and Refresh buttons, tracked programs with their rates in a grid below. The buttons call the
 * model's actions; the grid's current row goes to CurrentRow and its edits to EditRate or EditRow.
 * The model's changed signal runs applyModel, which repaints both views with m_filling set so the
 * repaint is not taken as user input.
 */
#include "TfrmManageProgramsView.h"

#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "programs/TfrmManagePrograms.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmManageProgramsView::TfrmManageProgramsView(TfrmManagePrograms& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmManagePrograms"));
    setWindowTitle(m_model.Caption);
    auto* lblRunning = new QLabel(QStringLiteral("R&unning Programs"));
    lblRunning->setObjectName(QStringLiteral("lblRunning"));
    m_lstRunning = new QListWidget;
    m_lstRunning->setObjectName(QStringLiteral("lstRunning"));
    m_lstRunning->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* lblTracked = new QLabel(QStringLiteral("&Tracked Programs"));
    lblTracked->setObjectName(QStringLiteral("lblTracked"));
    m_grdTracked = new QTableWidget(0, 2);
    m_grdTracked->setObjectName(QStringLiteral("grdTracked"));
    m_grdTracked->setHorizontalHeaderLabels({Translate(QStringLiteral("Program")), Translate(QStringLiteral("Rate"))});
    m_grdTracked->horizontalHeader()->setStretchLastSection(true);
    m_grdTracked->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdTracked->setSelectionMode(QAbstractItemView::SingleSelection);
    // For a ReadOnly model the grid cannot be edited at all.
    if (m_model.ReadOnly)
        m_grdTracked->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_btnAdd = new QPushButton(m_model.btnAdd.caption);
    m_btnAdd->setObjectName(m_model.btnAdd.name);
    m_btnDelete = new QPushButton(m_model.btnDelete.caption);
    m_btnDelete->setObjectName(m_model.btnDelete.name);
    m_btnRefresh = new QPushButton(m_model.btnRefresh.caption);
    m_btnRefresh->setObjectName(m_model.btnRefresh.name);

    lblRunning->setBuddy(m_lstRunning);
    lblTracked->setBuddy(m_grdTracked);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnDelete);
    buttons->addWidget(m_btnRefresh);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRunning);
    layout->addWidget(m_lstRunning, 1);
    layout->addLayout(buttons);
    layout->addWidget(lblTracked);
    layout->addWidget(m_grdTracked, 1);
    resize(420, 480);
    TranslateForm(this);

    connect(&m_model, &TfrmManagePrograms::changed, this, &TfrmManageProgramsView::applyModel);
    // selectedRows lists rows in selection order, so they are sorted first: selecting row 4 and
    // then row 1 passes [1, 4] to Add.
    connect(m_btnAdd, &QPushButton::clicked, this, [this] {
        QList<int> rows;
        for (const QModelIndex& index : m_lstRunning->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        m_model.Add(rows);
    });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { m_model.Delete(); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { m_model.Refresh(); });
    // The first argument is the new current row, -1 when there is none.
    connect(m_grdTracked, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling)
            m_model.CurrentRow = row;
    });
    connect(m_grdTracked, &QTableWidget::cellChanged, this, &TfrmManageProgramsView::cellEdited);
    // FormShow comes after the connections, so any change it signals is shown through applyModel.
    m_model.FormShow();
}

void TfrmManageProgramsView::showModal(TDM& dm, UserPrompt& prompt, const ProcessList& processes, QWidget* parent) {
    // Model and dialog live on the stack while exec runs; exec returns when the dialog closes.
    TfrmManagePrograms model(dm, prompt, processes);
    TfrmManageProgramsView view(model, parent);
    view.exec();
}

void TfrmManageProgramsView::applyModel() {
    m_filling = true;
    // The grid's signals are blocked while it is rebuilt, so new items and the current cell are
    // not reported as edits or row changes.
    const QSignalBlocker blockGrid(m_grdTracked);
    // The running list is replaced only when its count or any text differs: the same 3 names leave
    // it and its selection untouched, a fourth name clears and refills it.
    if (m_lstRunning->count() != m_model.lstRunning.size() || [this] {
            for (int row = 0; row < m_lstRunning->count(); ++row)
                if (m_lstRunning->item(row)->text() != m_model.lstRunning.at(row))
                    return true;
            return false;
        }()) {
        m_lstRunning->clear();
        m_lstRunning->addItems(m_model.lstRunning);
    }
    // The grid is refilled with new items each time, one row per tracked program, the rate shown
    // as money and right-aligned.
    m_grdTracked->setRowCount(static_cast<int>(m_model.Tracked.size()));
    for (int row = 0; row < m_model.Tracked.size(); ++row) {
        const WatchedProgram& program = m_model.Tracked.at(row);
        m_grdTracked->setItem(row, 0, new QTableWidgetItem(program.program));
        auto* rate = new QTableWidgetItem(DisplayFormats::money(program.rate));
        rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grdTracked->setItem(row, 1, rate);
    }
    // A CurrentRow of -1 leaves the grid's current cell as it is.
    if (m_model.CurrentRow >= 0)
        m_grdTracked->setCurrentCell(m_model.CurrentRow, 0);
    m_btnAdd->setEnabled(m_model.btnAdd.enabled);
    m_btnDelete->setEnabled(m_model.btnDelete.enabled);
    m_filling = false;
}

void TfrmManageProgramsView::cellEdited(int row, int column) {
    // Edits during a repaint, or for a row outside Tracked, are ignored.
    if (m_filling || row < 0 || row >= m_model.Tracked.size())
        return;
    const QString text = m_grdTracked->item(row, column)->text();
    // Any column but 0 is the rate; when EditRate refuses the text, applyModel writes the model's
    // rows back over the grid, putting back the rate shown before.
    if (column != 0) {
        // The rate is typed as it is shown, with the workstation's separators; one that does not read is named.
        if (!m_model.EditRate(row, text))
            applyModel();
        return;
    }
    // The name is changed on a copy of the tracked entry, which EditRow takes whole, so the rate
    // is kept.
    WatchedProgram edited = m_model.Tracked.at(row);
    edited.program = text;
    m_model.EditRow(row, edited);
}
