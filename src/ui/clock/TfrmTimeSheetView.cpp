/*
 * The time-sheet dialog's view: a menu bar, a date field, a week grid with one extra column for
 * row totals, a one-row totals strip kept aligned under it, and Save and Cancel buttons, all
 * showing a TfrmTimeSheet. The model's changed signal drives applyModel, which rewrites headers,
 * cells, totals, date and current cell while m_applying is set, so the widget signals this raises
 * do not echo back into the model. User edits flow the other way, through the connections of
 * bindModel and the key handling of eventFilter. A PickListCombo sits in the active cell only
 * while the model gives a pick list for it. done asks the model before any close and saves the
 * window placement.
 */
#include "TfrmTimeSheetView.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/WindowPlacementApplier.h"
#include "clock/TfrmTimeSheet.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Names the action after the command and uses the command's hint as tool tip; the caller connects
// the returned action.
QAction* addCommand(QMenu* menu, const Command& command) {
    QAction* action = menu->addAction(command.caption);
    action->setObjectName(command.name);
    action->setToolTip(command.hint);
    return action;
}

// Both the menu and its menu action carry the name, so either can be found by it.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// The grid's column after the model's columns: the row totals, shown right after the last day.
constexpr int kTotalColumn = TfrmTimeSheet::ColumnCount;

// True only for a key press whose key is in the list; a release or any other event gives false, so
// callers can pass any event. For example, a KeyRelease of Return gives false.
bool isKey(QEvent* event, std::initializer_list<int> keys) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (int k : keys)
        if (key == k)
            return true;
    return false;
}

} // namespace

TfrmTimeSheetView::TfrmTimeSheetView(TfrmTimeSheet& model, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("frmTimeSheet"));
    setWindowTitle(m_model.Caption);
    setSizeGripEnabled(true);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = addMenu(bar, QStringLiteral("File1"), QStringLiteral("&File"));
    connect(addCommand(file, m_model.Exit1), &QAction::triggered, this, &QDialog::reject);
    QMenu* tools = addMenu(bar, QStringLiteral("Tools1"), QStringLiteral("&Tools"));
    connect(addCommand(tools, m_model.ManageClients1), &QAction::triggered, &m_model, &TfrmTimeSheet::ManageClients);
    connect(addCommand(tools, m_model.ManageProjects1), &QAction::triggered, &m_model, &TfrmTimeSheet::ManageProjects);
    connect(addCommand(tools, m_model.ManageTasks1), &QAction::triggered, &m_model, &TfrmTimeSheet::ManageTasks);
    QMenu* help = addMenu(bar, QStringLiteral("Help1"), QStringLiteral("&Help"));
    connect(addCommand(help, m_model.HelpwithTimesheet1), &QAction::triggered, &m_model, &TfrmTimeSheet::Help);

    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("DateEdit1"));
    m_date->setCalendarPopup(true);
    // Qt numbers the days Monday 1 to Sunday 7 and has no 0, so a configured 0 is turned into 7,
    // Qt::Sunday.
    m_date->calendarWidget()->setFirstDayOfWeek(
        static_cast<Qt::DayOfWeek>(m_model.config().wrdDOW == 0 ? 7 : m_model.config().wrdDOW));
    // Room for the widest day and month of the format besides the button, so that no digit is cut off.
    m_date->setMinimumWidth(m_date->sizeHint().width() + m_date->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    auto* dateLabel = new QLabel(QStringLiteral("&Date:"));
    dateLabel->setObjectName(QStringLiteral("lblDate"));
    dateLabel->setBuddy(m_date);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_date);
    dateRow->addStretch();

    // One column more than the model has: the extra one, kTotalColumn, holds each row's total.
    m_grid = new QTableWidget(0, TfrmTimeSheet::ColumnCount + 1);
    m_grid->setObjectName(TfrmTimeSheet::GridName);
    // Only the visual position moves: the total column is drawn at the comment column's place and
    // the comment column shifts one right, while the logical index stays kTotalColumn, which is
    // what the code below uses.
    m_grid->horizontalHeader()->moveSection(kTotalColumn, TfrmTimeSheet::CommentColumn);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->minimumSectionSize() + 8);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // A right click shows the grid's own actions, Add row and Delete row.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* addRow = new QAction(m_model.Addrow1.caption, m_grid);
    addRow->setObjectName(m_model.Addrow1.name);
    auto* deleteRow = new QAction(m_model.Deleterow1.caption, m_grid);
    deleteRow->setObjectName(m_model.Deleterow1.name);
    m_grid->addActions({addRow, deleteRow});
    connect(addRow, &QAction::triggered, &m_model, &TfrmTimeSheet::AddRow);
    connect(deleteRow, &QAction::triggered, &m_model, &TfrmTimeSheet::DeleteRow);

    // The day totals and the week's total line up under the grid's columns.
    m_totals = new QTableWidget(1, TfrmTimeSheet::ColumnCount + 1);
    m_totals->setObjectName(QStringLiteral("grdTotals"));
    // The same move as in the grid, so each logical column sits at the same position in both
    // tables.
    m_totals->horizontalHeader()->moveSection(kTotalColumn, TfrmTimeSheet::CommentColumn);
    m_totals->horizontalHeader()->hide();
    m_totals->horizontalHeader()->setStretchLastSection(true);
    m_totals->verticalHeader()->hide();
    // Same row height as the grid, so the strip looks like one more row of it.
    m_totals->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    m_totals->setFocusPolicy(Qt::NoFocus);
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly one row plus the frame, so the strip never needs to scroll vertically.
    m_totals->setFixedHeight(m_totals->verticalHeader()->defaultSectionSize() + 2 * m_totals->frameWidth());
    QFont bold = m_totals->font();
    bold.setBold(true);
    // Every item, the total column's included, is made once here; applyTotals only sets their
    // texts and relies on them existing.
    for (int column = 0; column <= kTotalColumn; ++column) {
        auto* item = new QTableWidgetItem;
        item->setFont(bold);
        // Day columns and the total are right-aligned; the comment column and the columns before
        // the days stay left-aligned.
        if (column >= TfrmTimeSheet::FirstDayColumn && column != TfrmTimeSheet::CommentColumn)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totals->setItem(0, column, item);
    }
    // Widths flow only from grid to strip, including the widths the constructor sets below, so the
    // strip never needs its own.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, m_totals,
            [this](int column, int, int width) { m_totals->setColumnWidth(column, width); });
    // The strip's scroll bars are off; it scrolls only by following the grid's horizontal scroll
    // bar.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_totals->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto* save = new QPushButton(m_model.btnSave.caption);
    save->setObjectName(m_model.btnSave.name);
    save->setToolTip(m_model.btnSave.hint);
    save->setDefault(true);
    auto* cancel = new QPushButton(m_model.btnCancel.caption);
    cancel->setObjectName(m_model.btnCancel.name);
    // Only Save is default: with Cancel not auto-default, a focused Cancel does not take over
    // Enter.
    cancel->setAutoDefault(false);
    // Save goes to the model, which closes through closeRequested; both that and Cancel end in
    // done, where the model can still refuse.
    connect(save, &QPushButton::clicked, &m_model, &TfrmTimeSheet::SaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(dateRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_totals);
    layout->addLayout(buttons);
    setTabOrder(m_date, m_grid);
    setTabOrder(m_grid, save);
    setTabOrder(save, cancel);
    resize(940, 440);

    TConfig& config = m_model.config();
    // A language other than English is applied from its shipped file only when the file exists;
    // otherwise the English texts set above stay.
    if (config.Language != QLatin1String("English") && QFileInfo::exists(config.ShippedLanguageFile())) {
        TLocalizer shipped;
        shipped.LanguageFile = config.ShippedLanguageFile();
        shipped.TranslateForm(this);
    }

    // Bound before FormShow, so any change FormShow announces through changed already reaches
    // applyModel.
    bindModel();
    m_model.FormShow();
    {
        // While m_applying is set, the sectionResized handler does not write these widths back to
        // the model.
        const QScopedValueRollback<bool> applying(m_applying, true);
        for (int column = 0; column < TfrmTimeSheet::ColumnCount; ++column) {
            m_grid->setColumnHidden(column, !m_model.columnVisible(column));
            m_totals->setColumnHidden(column, !m_model.columnVisible(column));
            if (m_model.columnVisible(column) && column < TfrmTimeSheet::CommentColumn)
                m_grid->setColumnWidth(column, m_model.columnWidth(column));
        }
        // The total column holds a week's hours in bold ("168.00"): never narrower than that.
        QFont weekFont = m_totals->font();
        weekFont.setBold(true);
        // Measured width of the bold sample plus four focus-frame margins and 8 pixels; the column
        // takes the larger of this and the first day column's width from the model.
        const int totalWidth = QFontMetrics(weekFont).horizontalAdvance(TfrmTimeSheet::TotalText(888.88, false)) +
                               4 * m_totals->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        m_grid->setColumnWidth(kTotalColumn, std::max(m_model.columnWidth(TfrmTimeSheet::FirstDayColumn), totalWidth));
    }
    applyModel();
    // Starts on the model's current cell, with the keyboard in the grid.
    m_grid->setCurrentCell(m_model.ARow, m_model.ACol);
    m_grid->setFocus();
}

void TfrmTimeSheetView::bindModel() {
    connect(&m_model, &TfrmTimeSheet::changed, this, &TfrmTimeSheetView::applyModel);
    // accept ends in done, so the model's CloseQuery is asked even for a close it requested.
    connect(&m_model, &TfrmTimeSheet::closeRequested, this, &QDialog::accept);

    // applyModel's own setText calls raise itemChanged too; m_applying keeps them from coming back
    // as edits.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_applying)
            m_model.setCell(item->row(), item->column(), item->text());
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_applying)
            m_model.enterCell(row, column);
    });
    // Unguarded, because clicking the cell that is already current raises no currentCellChanged;
    // the click still enters the cell.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) { m_model.enterCell(row, column); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Hidden columns resize to 0 and are skipped, and the total column's width is never stored
        // in the model.
        if (!m_applying && width > 0 && column < TfrmTimeSheet::ColumnCount)
            m_model.setColumnWidth(column, width);
    });
    m_grid->installEventFilter(this);

    // Typing changes only the field; a date taken from the calendar (or stepped with the mouse) loads its week.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_applying)
            return;
        if (m_typingDate)
            m_model.DateEdited(date);
        else
            m_model.DateChosen(date);
    });
    connect(m_date, &QDateEdit::editingFinished, this, [this] {
        if (!m_applying)
            m_model.DateExit();
    });
    m_date->installEventFilter(this);
    // Keys reach the date edit's inner line edit, so it is filtered too; eventFilter recognises it
    // as a child of m_date.
    if (auto* edit = m_date->findChild<QLineEdit*>())
        edit->installEventFilter(this);

    // When focus moves anywhere outside the pick list and its popup, the typed text is committed
    // through pickerLostFocus. A null new focus, as when the application loses focus, is ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!m_picker || !now)
            return;
        QWidget* popup = m_picker->view() ? m_picker->view()->window() : nullptr;
        if (now == m_picker || m_picker->isAncestorOf(now) || (popup && (now == popup || popup->isAncestorOf(now))))
            return;
        pickerLostFocus();
    });
}

void TfrmTimeSheetView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    QStringList header;
    for (int column = 0; column < TfrmTimeSheet::ColumnCount; ++column)
        header << m_model.header(column);
    // The header is rebuilt on every call, with the extra column's label translated.
    header << Translate(QStringLiteral("Total"));
    m_grid->setHorizontalHeaderLabels(header);
    // Rows are added or dropped only when the count differs, keeping existing items.
    if (m_grid->rowCount() != m_model.rowCount())
        m_grid->setRowCount(m_model.rowCount());
    for (int row = 0; row < m_model.rowCount(); ++row) {
        for (int column = 0; column < TfrmTimeSheet::ColumnCount; ++column) {
            QTableWidgetItem* item = m_grid->item(row, column);
            // Items are made the first time a cell is shown; only day columns are right-aligned.
            if (!item) {
                item = new QTableWidgetItem;
                if (column >= TfrmTimeSheet::FirstDayColumn && column < TfrmTimeSheet::CommentColumn)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_grid->setItem(row, column, item);
            }
            const QString text = m_model.cell(row, column);
            if (item->text() != text)
                item->setText(text);
        }
        QTableWidgetItem* total = m_grid->item(row, kTotalColumn);
        if (!total) {
            // Computed, never typed: the cursor passes it by.
            total = new QTableWidgetItem;
            total->setFlags(Qt::NoItemFlags);
            // Read like the other cells, not greyed as a disabled one.
            total->setForeground(m_grid->palette().brush(QPalette::Active, QPalette::Text));
            total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, kTotalColumn, total);
        }
        // Row totals are rewritten on every call, as any cell of the row may have changed.
        total->setText(TfrmTimeSheet::TotalText(m_model.rowTotal(row), true));
    }
    applyTotals();
    // Set only on a difference, and under m_applying, so showing the date does not load a week.
    if (m_date->date() != m_model.DateEdit1)
        m_date->setDate(m_model.DateEdit1);
    m_date->setEnabled(m_model.DateEdit1Enabled);
    // The grid's row follows the model's ARow; the grid's own column is kept when it has one, else
    // the model's ACol is used.
    if (m_grid->currentRow() >= m_model.rowCount() || m_grid->currentRow() != m_model.ARow)
        m_grid->setCurrentCell(m_model.ARow, m_grid->currentColumn() >= 0 ? m_grid->currentColumn() : m_model.ACol);
    // Last, because the pull-down is placed in a cell that must already exist.
    syncPicker();
}

void TfrmTimeSheetView::applyTotals() {
    // The "Total" label goes in column 0, or in column 1 when column 0 is hidden; the other
    // leading cells are blanked.
    const int firstShown = m_model.columnVisible(0) ? 0 : 1;
    for (int column = 0; column < TfrmTimeSheet::FirstDayColumn; ++column)
        m_totals->item(0, column)->setText(column == firstShown ? Translate(QStringLiteral("Total")) : QString());
    for (int day = 0; day < 7; ++day)
        m_totals->item(0, TfrmTimeSheet::FirstDayColumn + day)
            ->setText(TfrmTimeSheet::TotalText(m_model.dayTotal(day), false));
    m_totals->item(0, kTotalColumn)->setText(TfrmTimeSheet::TotalText(m_model.weekTotal(), false));
}

void TfrmTimeSheetView::syncPicker() {
    const int row = m_model.activeRow();
    const int column = m_model.activeColumn();
    PickList* list = m_model.listFor(column);
    if (!list || row < 0) {
        removePicker();
        return;
    }
    // A different active cell gets a new pull-down; the old one is removed first.
    if (m_picker && (row != m_pickerRow || column != m_pickerColumn))
        removePicker();
    if (m_picker) {
        // For the same cell the list is shown again only when its count or chosen entry differs.
        if (m_picker->count() != list->count() || m_picker->currentIndex() != list->itemIndex())
            m_picker->showList(*list);
        return;
    }
    // Indexed by column, so this relies on listFor giving a list only for columns 0, 1 and 2.
    static const char* const names[] = {"cboClient", "cboProject", "cboTask"};
    m_picker = new PickListCombo;
    m_picker->setObjectName(QString::fromLatin1(names[column]));
    m_picker->setTypeAhead(m_model.config().AutoFill);
    m_picker->showList(*list);
    m_pickerRow = row;
    m_pickerColumn = column;
    m_grid->setCellWidget(row, column, m_picker);
    m_picker->installEventFilter(this);
    if (QLineEdit* edit = m_picker->lineEdit())
        edit->installEventFilter(this);
    // activated is raised only by the user's choice, not when showList sets the index, so the
    // model hears only real choices.
    connect(m_picker, &QComboBox::activated, this, [this](int index) { m_model.choose(index); });
    m_picker->setFocus();
}

void TfrmTimeSheetView::removePicker() {
    if (!m_picker)
        return;
    QPointer<PickListCombo> picker = m_picker;
    // Cleared before focus moves, so the focusChanged handler sees no pull-down and does not
    // commit its text again.
    m_picker = nullptr;
    // Hiding the focused pull-down would pass the focus on through the grid, which moves its current cell.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == picker || picker->isAncestorOf(focus)))
        m_grid->setFocus();
    picker->hide();
    m_grid->removeCellWidget(m_pickerRow, m_pickerColumn); // deleted once its events are done
    // -1 marks that no cell holds a pull-down.
    m_pickerRow = -1;
    m_pickerColumn = -1;
}

void TfrmTimeSheetView::pickerLostFocus() {
    if (!m_picker)
        return;
    // A name typed ahead counts as chosen when it names an entry.
    if (m_picker->isEditable()) {
        // MatchFixedString compares whole texts regardless of case: typed "acme" finds an entry
        // "Acme".
        const int index = m_picker->findText(m_picker->currentText(), Qt::MatchFixedString);
        const PickList* list = m_model.listFor(m_pickerColumn);
        // Chosen only when it names an entry other than the current one; leavePickList runs in
        // every case.
        if (index >= 0 && list && index != list->itemIndex())
            m_model.choose(index);
    }
    m_model.leavePickList();
}

int TfrmTimeSheetView::lastVisibleColumn() const {
    // Scans the model's columns from the right, never the total column; column 0 is returned
    // without checking whether it is hidden.
    for (int column = TfrmTimeSheet::ColumnCount - 1; column > 0; --column)
        if (!m_grid->isColumnHidden(column))
            return column;
    return 0;
}

// Skips hidden columns; past the last model column it wraps to the first visible column of the
// next row, appending a row first when on the last one. The total column is never a target, and at
// least one column must be visible.
void TfrmTimeSheetView::moveToNextCell() {
    int row = m_grid->currentRow();
    int column = m_grid->currentColumn() + 1;
    while (column < TfrmTimeSheet::ColumnCount && m_grid->isColumnHidden(column))
        ++column;
    if (column >= TfrmTimeSheet::ColumnCount) {
        if (row == m_model.rowCount() - 1)
            m_model.AppendRow();
        ++row;
        column = 0;
        while (m_grid->isColumnHidden(column))
            ++column;
    }
    m_grid->setCurrentCell(row, column);
}

bool TfrmTimeSheetView::eventFilter(QObject* watched, QEvent* event) {
    // Covers the date edit and its children, such as its inner line edit.
    if (watched == m_date || (m_date && watched->parent() == m_date)) {
        if (event->type() == QEvent::KeyPress) {
            // While a key is down, date changes count as typing and go to DateEdited; a key
            // release, mouse press or focus loss ends that.
            m_typingDate = true;
            if (isKey(event, {Qt::Key_Return, Qt::Key_Enter})) {
                // Enter confirms the date instead of pressing the default button.
                m_typingDate = false;
                m_model.DateExit();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::FocusOut) {
            m_typingDate = false;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (m_picker && (watched == m_picker || watched == m_picker->lineEdit())) {
        if (isKey(event, {Qt::Key_Tab})) {
            // Back to the grid and on to the next cell.
            m_grid->setFocus();
            moveToNextCell();
            return true;
        }
        // With the list open the combo box handles these keys itself; with it closed they commit
        // the text and return to the grid.
        if (isKey(event, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) && !m_picker->view()->isVisible()) {
            pickerLostFocus();
            m_grid->setFocus();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int row = m_grid->currentRow();
        const int column = m_grid->currentColumn();
        // Down and Tab get special handling only on the last row; elsewhere the grid moves as
        // usual.
        const bool lastRow = row == m_model.rowCount() - 1;
        // Keys of an open cell editor or pull-down that the grid did not take reach it too.
        QWidget* focus = QApplication::focusWidget();
        const bool editing = focus && m_grid->viewport()->isAncestorOf(focus);
        if (isKey(event, {Qt::Key_Return, Qt::Key_Enter})) {
            // Enter edits the cell; it never reaches the default button from the grid.
            if (!editing && row >= 0) {
                // A pick-list column gets its pull-down through enterCell and the model's change,
                // then opens it; other columns open the text editor.
                if (m_model.listFor(column)) {
                    m_model.enterCell(row, column);
                    if (m_picker) {
                        m_picker->setFocus();
                        m_picker->showPopup();
                    }
                } else {
                    m_grid->editItem(m_grid->item(row, column));
                }
            }
            // Consumed whether or not it acted, so Enter in the grid never presses Save.
            return true;
        }
        if (!editing && lastRow && isKey(event, {Qt::Key_Down})) {
            // Down below the last row appends a row and moves into it, staying in the same column.
            m_model.AppendRow();
            m_grid->setCurrentCell(row + 1, column);
            return true;
        }
        // Tab from the last visible column of the last row appends a row through moveToNextCell;
        // other Tabs are left to the grid.
        if (!editing && lastRow && column == lastVisibleColumn() && isKey(event, {Qt::Key_Tab})) {
            moveToNextCell();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmTimeSheetView::done(int result) {
    // Every close, by Save, Cancel, Exit or the window's close button, passes here; when the model
    // refuses, the dialog stays open.
    if (!m_model.CloseQuery())
        return;
    m_model.FormClose();
    try {
        // A failure to save the placement does not stop the close.
        WindowPlacementApplier::save(m_prompt, this, m_model.config().DefaultIniFile);
    } catch (const ChvError&) {
        // The window opens at its standard size next time.
    }
    QDialog::done(result);
}

bool TfrmTimeSheetView::showModal(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                                  QWidget* parent) {
    // Model and view live on the stack for the dialog's whole run and go when it returns.
    TfrmTimeSheet model(config, dm, prompt, windows, clock);
    TfrmTimeSheetView view(model, prompt, parent);
    try {
        // Placement is restored before exec, so the dialog opens where it last was.
        WindowPlacementApplier::restore(prompt, &view, config.DefaultIniFile);
    } catch (const ChvError&) {
        // Without the user settings the window keeps its standard size.
    }
    view.exec();
    // True on every path.
    return true;
}
