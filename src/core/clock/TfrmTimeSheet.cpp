/*
 * Holds one week of time records as an editable grid without widgets. Each row is one client,
 * project, task and comment, with seven day columns of hours and a comment column. LoadWeek reads
 * the week that starts at dte, or the default rows file when that week has no records, and fills
 * each Row with its cells and with what they were loaded from: account IDs, recorded hours, record
 * IDs and invoice marks. Edits come through setCell, the account pick lists (enterCell, choose,
 * leavePickList) and the row commands, and they raise Modified. Save checks the grid, turns the
 * cells that differ from their loaded state into record IDs to delete plus one new entry per cell,
 * writes them with ApplyTimesheetChanges and reloads the week.
 */
#include "TfrmTimeSheet.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/DisplayFormats.h"
#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "app/WindowFactory.h"
#include "app/WorkstationLocale.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
#include "security/ReadOnlyGate.h"

#include <QHash>
#include <cmath>

namespace {

// Asked both when another week is about to replace a modified grid and when a modified window
// closes.
const QString kModifiedQuestion = QStringLiteral("Time sheet has been modified, save now?");

// The settings key of a column's width under the GridName section, as "ColWidth3" for column 3.
QString widthKey(int column) {
    return QStringLiteral("ColWidth") + QString::number(column);
}

// Relies on the column order: the account columns come before FirstDayColumn, the seven day
// columns run up to CommentColumn, and the comment column is last.
int standardWidth(int column) {
    if (column < TfrmTimeSheet::FirstDayColumn)
        return 128;
    if (column < TfrmTimeSheet::CommentColumn)
        return 44;
    return 220;
}

// The end of a record that starts at midnight and lasts the hours: wall-clock arithmetic, so that a day on which
// the clocks change still gets the hours typed.
QDateTime wallClockEnd(const QDate& day, double hours) {
    // Rounding to the nearest millisecond keeps a product such as 29,999,999.9996 from losing a
    // millisecond; 8.25 hours gives 29,700,000 ms after the day's start.
    return WallDayStart(day).addMSecs(std::llround(hours * 3600000.0));
}

} // namespace

// The section of the user settings file that holds this grid's column widths.
const QString TfrmTimeSheet::GridName = QStringLiteral("sgTimesheet");

// Records which account ID the text of an account column stands for; resolveId and
// selectCellAccount trust that ID only while the cell still shows exactly this text.
void TfrmTimeSheet::Row::remember(int column, const QString& id, const QString& text) {
    ids[static_cast<size_t>(column)] = id;
    idTexts[static_cast<size_t>(column)] = text;
}

// The captions and the pick lists are filled here and in FormShow; nothing reads the database
// until FormShow runs.
TfrmTimeSheet::TfrmTimeSheet(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                             QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock) {
    // A '&' in a caption marks the command's keyboard letter; only the save button gets a hint.
    const auto command = [](const char* name, const char* caption, const QString& hint = QString()) {
        Command result;
        result.name = QString::fromLatin1(name);
        result.caption = QString::fromLatin1(caption);
        result.hint = hint;
        return result;
    };
    btnSave = command("btnSave", "&Save", QStringLiteral("Save time"));
    btnCancel = command("btnCancel", "&Cancel");
    Exit1 = command("Exit1", "E&xit");
    ManageClients1 = command("ManageClients1", "Manage &Clients");
    ManageProjects1 = command("ManageProjects1", "Manage &Projects");
    ManageTasks1 = command("ManageTasks1", "Manage &Tasks");
    HelpwithTimesheet1 = command("HelpwithTimesheet1", "Help with &Timesheet");
    Addrow1 = command("Addrow1", "&Add row");
    Deleterow1 = command("Deleterow1", "&Delete row");
    for (int column = 0; column < ColumnCount; ++column)
        m_widths[static_cast<size_t>(column)] = standardWidth(column);
    // The header must hold ColumnCount entries before FormShow assigns them by index; header()
    // reads with value(), so an unknown column gives an empty text.
    for (int column = 0; column < ColumnCount; ++column)
        m_header << QString();
}

QString TfrmTimeSheet::defaultRowsFile() const {
    return m_config.UserDataPath + QStringLiteral("DefaultTSheet.csv");
}

// Order matters here: the widths are read first, then the date, the lists and the headers, and
// only then the week, which uses the date and the lists.
void TfrmTimeSheet::FormShow() {
    IniFile ini(m_config.DefaultIniFile);
    try {
        ini.load();
    } catch (const ChvError&) {
        // Without the user settings the grid keeps its standard widths.
    }
    for (int column = 0; column < ColumnCount; ++column)
        setColumnWidth(column, ini.readInt(GridName, widthKey(column), columnWidth(column)));

    const QDate today = m_clock.today();
    // The date shown starts on the first day of this week, or of last week with DefaultPrevWeek.
    // Every WeekStart call takes wrdDOW + 1, so that dte and the date comparisons agree.
    DateEdit1 = WeekStart(m_config.DefaultPrevWeek ? today.addDays(-7) : today, m_config.wrdDOW + 1);
    DateEdit1Enabled = m_config.AllowDateChange;

    LoadClientList(m_dm, cboClient);
    LoadProjectList(m_dm, cboProject, QString(), false);
    LoadTaskList(m_dm, cboTask, QString());

    m_header[0] = m_config.ClientTerm;
    m_header[1] = m_config.ProjectTerm;
    m_header[2] = m_config.TaskTerm;
    for (int day = 0; day < 7; ++day)
        m_header[FirstDayColumn + day] = DayName((m_config.wrdDOW + day) % 7 + 1, 2);
    m_header[CommentColumn] = Translate(QStringLiteral("Comment"));
    // The cursor starts on the first day cell of the first row.
    ARow = 0;
    ACol = FirstDayColumn;

    // Cleared before LoadWeek so that it does not ask to save a grid that was never edited;
    // bChanged is cleared so that the next DateExit compares the date.
    Modified = false;
    LoadWeek();
    Modified = false;
    bChanged = false;

    // A column hidden in an earlier session comes back with a usable width.
    for (int column : {0, 2})
        if (columnVisible(column) && columnWidth(column) <= 0)
            setColumnWidth(column, 128);
    emit changed();
}

// leavePickList comes first so that no pick list stays bound to a row index that is about to be
// dropped. Answering No discards the changes.
bool TfrmTimeSheet::LoadWeek() {
    leavePickList();
    // A successful Save has already reloaded the grid; the steps below then read the week of the
    // chosen date afresh.
    if (Modified && ShowConfirmation(m_prompt, kModifiedQuestion) == PromptButton::Yes && !Save()) {
        // The changes the user wanted kept are still in the grid: stay on their week.
        if (dte.isValid())
            DateEdit1 = dte;
        emit changed();
        return false;
    }
    // dte is the first day of the week that contains DateEdit1; the day offsets of the records and
    // the dates written by the save count from it.
    dte = WeekStart(DateEdit1, m_config.wrdDOW + 1);
    m_rows.clear();
    m_deletedRows.clear();
    try {
        // When reading fails, the message is shown and the grid keeps whatever rows were read
        // before the error, padded as below.
        fillWeek();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    // There are always at least MinimumRows rows to type into.
    while (rowCount() < MinimumRows)
        m_rows.append(Row{});
    if (ARow >= rowCount())
        ARow = rowCount() - 1;
    // The grid now matches what is stored, or the default rows, which count as unedited.
    Modified = false;
    emit changed();
    return true;
}

void TfrmTimeSheet::fillWeek() {
    const QList<TimesheetRecord> records = LoadTimesheetWeek(m_dm, dte);
    // Default rows are not marked loaded. At save they delete nothing, and they add a record only
    // for a day cell that has been typed into.
    if (records.isEmpty()) {
        const QList<QStringList> defaults = ReadDefaultRows(defaultRowsFile());
        for (const QStringList& fields : defaults) {
            Row row;
            for (int column = 0; column < 3; ++column)
                row.cells[static_cast<size_t>(column)] = defaultAccountText(column, fields.value(column), row);
            // The file's fourth field is the comment; the first three fill the client, project and
            // task columns.
            row.cells[CommentColumn] = fields.value(3);
            m_rows.append(row);
        }
        return;
    }

    // One row per account and comment; the records of a row add up per day.
    QHash<QString, int> rowOf;
    for (const TimesheetRecord& record : records) {
        const QString key =
            QStringList{record.ClientID, record.ProjectID, record.TaskID, record.Comments}.join(QChar(0x1F));
        int index = rowOf.value(key, -1);
        if (index < 0) {
            Row row;
            const std::array<QString, 3> ids{record.ClientID, record.ProjectID, record.TaskID};
            for (int column = 0; column < 3; ++column) {
                const QString text = accountText(column, ids[static_cast<size_t>(column)]);
                row.cells[static_cast<size_t>(column)] = text;
                row.remember(column, ids[static_cast<size_t>(column)], text);
            }
            row.cells[CommentColumn] = record.Comments;
            row.loaded = true;
            // loadedIds and loadedComment let checkAndWrite tell a row that is still on its loaded
            // account and comment.
            row.loadedIds = ids;
            row.loadedComment = record.Comments;
            index = rowCount();
            m_rows.append(row);
            rowOf.insert(key, index);
        }
        // The timesheet date wins over the start time's date; only offsets 0 to 6 fall in the week
        // shown, so a record dated dte + 3 goes to the fourth day column.
        const QDate date = record.TSDate.isValid() ? record.TSDate : record.StartTime.date();
        const qint64 offset = dte.daysTo(date);
        if (offset < 0 || offset > 6)
            continue;
        Row& row = m_rows[index];
        const auto day = static_cast<size_t>(offset);
        // Records of one row and day add up: 2.5 and 1.75 hours show as 4.25, and both IDs are
        // kept so that changing the cell replaces both.
        row.hours[day] += record.ElapsedTime;
        row.hoursTexts[day] = FormatHours(row.hours[day]);
        row.recordIds[day] << record.ID;
        // A day keeps the last non-blank invoice mark among its records; the save refuses to
        // replace a day that has one.
        if (!record.Invoice.trimmed().isEmpty())
            row.invoices[day] = record.Invoice;
        row.cells[FirstDayColumn + day] = row.hoursTexts[day];
    }
}

QString TfrmTimeSheet::accountText(int column, const QString& id) {
    // With IDsInFirstColumn the lists show IDs, so the cell shows the ID too.
    if (m_config.IDsInFirstColumn || id.isEmpty())
        return id;
    QString text;
    if (column == 0)
        text = ClientName(m_dm, id);
    else if (column == 1)
        text = ProjectDescription(m_dm, id);
    else
        text = TaskDescription(m_dm, id);
    // An account that has gone keeps showing its ID rather than an empty cell.
    return text.isEmpty() ? id : text;
}

// Returns the text for a default row's account field, remembering the ID when the field names an
// existing account.
QString TfrmTimeSheet::defaultAccountText(int column, const QString& field, Row& row) {
    if (m_config.IDsInFirstColumn || field.isEmpty())
        return field;
    // The options dialog keeps the default rows' accounts by ID: shown as the names this grid works with.
    const bool isId = column == 0   ? ClientExists(m_dm, field)
                      : column == 1 ? ProjectExists(m_dm, field)
                                    : TaskExists(m_dm, field);
    // A field that is no existing ID is taken as a name already and is resolved by name at save.
    if (!isId)
        return field;
    const QString text = accountText(column, field);
    row.remember(column, field, text);
    return text;
}

QString TfrmTimeSheet::resolveId(int row, int column) const {
    const Row& r = m_rows.at(row);
    const QString& text = r.cells[static_cast<size_t>(column)];
    // Names need not be unique: the account the cell was loaded or chosen with is the one meant.
    if (!r.ids[static_cast<size_t>(column)].isEmpty() && r.idTexts[static_cast<size_t>(column)] == text)
        return r.ids[static_cast<size_t>(column)];
    // An empty account cell means no account, and checkAndWrite does not check it.
    if (text.isEmpty())
        return QString();
    if (column == 0)
        return ClientIDByName(m_dm, text);
    if (column == 1)
        return ProjectIDByDescription(m_dm, text);
    return TaskIDByDescription(m_dm, text);
}

// Text that is no readable number of hours throws ChvError from ParseTypedHours. hoursOf turns
// that into zero, while checkAndWrite lets it reach Save's message.
double TfrmTimeSheet::cellHours(int row, int day) const {
    const Row& r = m_rows.at(row);
    const auto index = static_cast<size_t>(day);
    const QString& text = r.cells[FirstDayColumn + index];
    // A cell left as loaded keeps the recorded hours, not the rounded figure it shows. Typed hours read as in the
    // hours window: "6:45" is six and three quarter hours.
    if (!r.hoursTexts[index].isEmpty() && r.hoursTexts[index] == text)
        return r.hours[index];
    return ParseTypedHours(text);
}

double TfrmTimeSheet::hoursOf(int row, int day) const {
    // Rows and days out of range, and blank cells, count as zero hours.
    if (!validRow(row) || day < 0 || day >= 7 || cell(row, FirstDayColumn + day).trimmed().isEmpty())
        return 0.0;
    try {
        return cellHours(row, day);
    } catch (const ChvError&) {
        return 0.0; // a half-typed "7:" counts once it reads
    }
}

// The totals are all built on hoursOf, so unreadable cells count as zero and never throw.
double TfrmTimeSheet::rowTotal(int row) const {
    double total = 0.0;
    for (int day = 0; day < 7; ++day)
        total += hoursOf(row, day);
    return total;
}

double TfrmTimeSheet::dayTotal(int day) const {
    double total = 0.0;
    for (int row = 0; row < rowCount(); ++row)
        total += hoursOf(row, day);
    return total;
}

double TfrmTimeSheet::weekTotal() const {
    double total = 0.0;
    for (int row = 0; row < rowCount(); ++row)
        total += rowTotal(row);
    return total;
}

// blankWhenZero lets a zero total show as an empty cell rather than a zero figure.
QString TfrmTimeSheet::TotalText(double hours, bool blankWhenZero) {
    return blankWhenZero && hours == 0.0 ? QString() : DisplayFormats::hours(hours);
}

QString TfrmTimeSheet::header(int column) const {
    return m_header.value(column);
}

QString TfrmTimeSheet::cell(int row, int column) const {
    if (!validRow(row) || column < 0 || column >= ColumnCount)
        return QString();
    return m_rows.at(row).cells[static_cast<size_t>(column)];
}

void TfrmTimeSheet::setCell(int row, int column, const QString& text) {
    if (!validRow(row) || column < 0 || column >= ColumnCount)
        return;
    // Pasted text with several lines becomes one line: line breaks turn into blanks, then any
    // carriage return left over does too.
    QString value = LineBreaksToBlanks(text);
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    QString& target = m_rows[row].cells[static_cast<size_t>(column)];
    if (target != value) {
        target = value;
        // Only a real change marks the grid modified; changed() is emitted either way so that the
        // view redraws the edited cell.
        Modified = true;
    }
    emit changed();
}

// Adds an empty row at the end without marking the grid modified, since an empty row has nothing
// to save.
void TfrmTimeSheet::AppendRow() {
    m_rows.append(Row{});
    emit changed();
}

void TfrmTimeSheet::AddRow() {
    leavePickList();
    // The new row goes below the current row, or at the end when there is no valid current row.
    const int at = validRow(ARow) ? ARow + 1 : rowCount();
    m_rows.insert(at, Row{});
    Modified = true;
    emit changed();
}

void TfrmTimeSheet::DeleteRow() {
    leavePickList();
    if (!validRow(ARow))
        return;
    // A loaded row is kept in m_deletedRows so that the save deletes all its records; a row never
    // saved just goes.
    if (m_rows.at(ARow).loaded)
        m_deletedRows << m_rows.at(ARow);
    // The only row is emptied rather than removed, so the grid never has zero rows.
    if (rowCount() == 1)
        m_rows[0] = Row{};
    else
        m_rows.removeAt(ARow);
    if (ARow >= rowCount())
        ARow = rowCount() - 1;
    Modified = true;
    emit changed();
}

int TfrmTimeSheet::columnWidth(int column) const {
    if (column < 0 || column >= ColumnCount)
        return 0;
    return m_widths[static_cast<size_t>(column)];
}

void TfrmTimeSheet::setColumnWidth(int column, int width) {
    if (column >= 0 && column < ColumnCount)
        m_widths[static_cast<size_t>(column)] = width;
}

bool TfrmTimeSheet::columnVisible(int column) const {
    // Only the client and task columns follow the settings; the project, day and comment columns
    // always show, and any column out of range does not.
    if (column == 0)
        return m_config.ClientVis;
    if (column == 2)
        return m_config.TaskVis;
    return column > 0 && column < ColumnCount;
}

// Only the three account columns have pick lists; every other column returns null.
PickList* TfrmTimeSheet::listFor(int column) {
    switch (column) {
    case 0:
        return &cboClient;
    case 1:
        return &cboProject;
    case 2:
        return &cboTask;
    default:
        return nullptr;
    }
}

// Refills a column's pick list and keeps its selection by ID. The project list is limited to the
// current row's client and the task list to its project. The load calls' ChvError reaches the
// caller.
void TfrmTimeSheet::refill(int column) {
    PickList* list = listFor(column);
    const QString previous = SelectedID(*list, m_config.IDsInFirstColumn);
    if (column == 0)
        LoadClientList(m_dm, *list);
    else if (column == 1)
        LoadProjectList(m_dm, *list, validRow(ARow) ? resolveId(ARow, 0) : QString(), true);
    else
        LoadTaskList(m_dm, *list, validRow(ARow) ? resolveId(ARow, 1) : QString());
    list->setItemIndex(IndexOfID(previous, *list, m_config.IDsInFirstColumn));
}

// Selects the list row for the active cell: first by the remembered ID while the text is
// unchanged, then the first row whose text matches, otherwise no selection (-1).
void TfrmTimeSheet::selectCellAccount() {
    PickList* list = listFor(m_activeColumn);
    if (!list)
        return;
    const Row& row = m_rows.at(m_activeRow);
    const auto column = static_cast<size_t>(m_activeColumn);
    const QString& text = row.cells[column];
    int index = -1;
    if (!row.ids[column].isEmpty() && row.idTexts[column] == text)
        index = IndexOfID(row.ids[column], *list, m_config.IDsInFirstColumn);
    for (int i = 0; index < 0 && !text.isEmpty() && i < list->count(); ++i)
        if (list->text(i, 0) == text)
            index = i;
    list->setItemIndex(index);
}

// Binds the pick list of an account cell to that cell. Entering the same cell again does nothing.
void TfrmTimeSheet::enterCell(int row, int column) {
    if (row == m_activeRow && column == m_activeColumn)
        return;
    // The active cell is cleared first, so a failed refill leaves no list bound to a row.
    m_activeRow = -1;
    m_activeColumn = -1;
    if (!validRow(row)) {
        emit changed();
        return;
    }
    ARow = row;
    ACol = column;
    if (listFor(column)) {
        try {
            // The client list depends on no other cell, so it is never refilled; the project and
            // task lists follow the row's client and project.
            if (column > 0)
                refill(column);
            m_activeRow = row;
            m_activeColumn = column;
            selectCellAccount();
        } catch (const ChvError& error) {
            m_activeRow = -1;
            m_activeColumn = -1;
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    emit changed();
}

// Puts the list row chosen for the active cell into it. A negative index clears the list's
// selection but leaves the cell as it is.
void TfrmTimeSheet::choose(int index) {
    PickList* list = listFor(m_activeColumn);
    if (!list || !validRow(m_activeRow))
        return;
    list->setItemIndex(index);
    if (index < 0)
        return;
    Row& row = m_rows[m_activeRow];
    const QString text = list->text(index, 0);
    QString& target = row.cells[static_cast<size_t>(m_activeColumn)];
    // Another account in a row is as much a change as typed hours: closing must offer to save it.
    if (target != text)
        Modified = true;
    target = text;
    // Remembering the chosen ID lets resolveId find the right account even when two accounts share
    // a name.
    row.remember(m_activeColumn, SelectedID(*list, m_config.IDsInFirstColumn), text);
    emit changed();
}

// Unbinds the pick list from its cell. Every command that changes rows or saves calls it first, so
// that no list keeps pointing at a row index.
void TfrmTimeSheet::leavePickList() {
    if (m_activeColumn < 0)
        return;
    m_activeRow = -1;
    m_activeColumn = -1;
    emit changed();
}

void TfrmTimeSheet::DateChosen(const QDate& date) {
    DateEdit1 = date;
    // Marks the date as picked, so that the DateExit that follows does not load the week a second
    // time.
    bChanged = true;
    // Another day of the week shown leaves the grid as it is, unsaved changes included.
    if (WeekStart(date, m_config.wrdDOW + 1) != dte)
        LoadWeek();
    else
        emit changed();
}

// A typed date only takes effect when the field is left, through DateExit.
void TfrmTimeSheet::DateEdited(const QDate& date) {
    DateEdit1 = date;
    bChanged = false;
}

// After DateChosen this just clears the mark; after typing it loads the week of the new date when
// that is another week.
void TfrmTimeSheet::DateExit() {
    if (bChanged) {
        bChanged = false;
        return;
    }
    if (DateEdit1.isValid() && WeekStart(DateEdit1, m_config.wrdDOW + 1) != dte)
        LoadWeek();
}

// Returns false so that checkAndWrite can end with return refuse(...).
bool TfrmTimeSheet::refuse(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
    emit changed();
    return false;
}

bool TfrmTimeSheet::Save() {
    leavePickList();
    try {
        return checkAndWrite();
    } catch (const ChvError& error) {
        // The transaction was rolled back: the week's records are as they were and the grid keeps its changes.
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        emit changed();
        return false;
    }
}

// Works in phases: check each row, ask about long days, collect the records to replace and the new
// entries, confirm, write, and reload.
bool TfrmTimeSheet::checkAndWrite() {
    QList<ChargeAccount> accounts;
    bool over18 = false;
    bool over24 = false;
    for (int row = 0; row < rowCount(); ++row) {
        const ChargeAccount account{resolveId(row, 0), resolveId(row, 1), resolveId(row, 2)};
        for (int day = 0; day < 7; ++day) {
            QString& text = m_rows[row].cells[static_cast<size_t>(FirstDayColumn + day)];
            if (text.trimmed().isEmpty())
                continue;
            const double hours = cellHours(row, day);
            // A day over 24 hours is rewritten to "24" before the refusal, so a cell typed as 26
            // shows 24 afterwards. Hours over 18 and up to 24 only prompt the question below.
            if (hours > 24) {
                text = QStringLiteral("24");
                over24 = true;
            } else if (hours > 18) {
                over18 = true;
            }
        }
        const QString notValid = QLatin1Char(' ') + Translate(QStringLiteral("is not a valid")) + QLatin1Char(' ');
        if (!account.client.isEmpty() && !ClientExists(m_dm, account.client))
            return refuse(account.client + notValid + header(0) + QLatin1Char('.'));
        if (!account.project.isEmpty() && !ProjectExists(m_dm, account.project))
            return refuse(account.project + notValid + header(1) + QLatin1Char('.'));
        if (!account.task.isEmpty() && !TaskExists(m_dm, account.task))
            return refuse(account.task + notValid + header(2) + QLatin1Char('.'));
        // Rows of one account differ by their comments; two rows alike could not be told apart again.
        const auto sameRow = [this, row](int other) {
            for (const int column : {0, 1, 2, int(CommentColumn)})
                if (cell(other, column) != cell(row, column))
                    return false;
            return true;
        };
        // Rows without any account skip the duplicate check, so the empty padding rows never clash
        // with each other.
        const bool blank = cell(row, 0).isEmpty() && cell(row, 1).isEmpty() && cell(row, 2).isEmpty();
        for (int other = row + 1; !blank && other < rowCount(); ++other)
            if (sameRow(other))
                return refuse(QStringLiteral("You cannot have more than one timesheet entry with the same Client "
                                             "Project and Task and the same comment."));
        accounts << account;
    }
    if (over18 && ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to bill over 18 hours a day?")) !=
                      PromptButton::Yes) {
        emit changed();
        return false;
    }
    if (over24)
        return refuse(QStringLiteral("You cannot have more than 24 hours charged to one day."));

    // Only the cells the user changed are written; the records of a cell left as loaded stay as they are, with
    // their times, comments, items and invoice marks. All changes go in one transaction.
    QList<int> replaced;
    QList<TimesheetEntry> entries;
    // Collects the records of one row's day for deletion; a day with an invoice mark stops the
    // whole save.
    const auto replace = [&](const Row& row, int day) {
        const auto index = static_cast<size_t>(day);
        if (!row.invoices[index].isEmpty())
            return refuse(Translate(QStringLiteral("The hours of %1 on %2 are on invoice %3 and cannot be changed."))
                              .arg(row.cells[1].isEmpty() ? row.cells[0] : row.cells[1], header(FirstDayColumn + day),
                                   row.invoices[index]));
        replaced << row.recordIds[index];
        return true;
    };
    // A deleted row replaces all seven of its days, so one invoiced day in it refuses the save.
    for (const Row& row : std::as_const(m_deletedRows))
        for (int day = 0; day < 7; ++day)
            if (!replace(row, day))
                return false;
    for (int row = 0; row < rowCount(); ++row) {
        const Row& r = m_rows.at(row);
        // When the account or the comment changed, every day of the row is rewritten, even hours
        // left unchanged, because its records must move to the new account or comment.
        const bool sameRow = r.loaded && r.cells[CommentColumn] == r.loadedComment &&
                             std::array<QString, 3>{accounts.at(row).client, accounts.at(row).project,
                                                    accounts.at(row).task} == r.loadedIds;
        for (int day = 0; day < 7; ++day) {
            const auto index = static_cast<size_t>(day);
            const QString& text = r.cells[FirstDayColumn + index];
            if (sameRow && text == r.hoursTexts[index])
                continue;
            if (!replace(r, day))
                return false;
            // A cleared cell deletes its records and adds nothing.
            if (text.trimmed().isEmpty())
                continue;
            const QDate date = dte.addDays(day);
            // Each cell becomes one charge from the day's midnight that lasts the hours typed.
            entries << TimesheetEntry{accounts.at(row), WallDayStart(date), wallClockEnd(date, cellHours(row, day)),
                                      cell(row, CommentColumn)};
        }
    }
    // Counts record IDs, not cells, so a changed cell that held two records counts as 2; the
    // default answer is No.
    if (!replaced.isEmpty() &&
        ShowConfirmation(
            m_prompt,
            Translate(QStringLiteral("The changed cells replace %1 recorded charges, with their in and out "
                                     "times and comments, by one charge per cell. Save?"))
                .arg(replaced.size()),
            ButtonSet::YesNoDefaultNo) != PromptButton::Yes) {
        emit changed();
        return false;
    }
    // Writes under the stored login ID of the data module's session.
    ApplyTimesheetChanges(m_dm, StoredLoginID(m_dm.session().LoginID), replaced, entries);
    // The grid shows the week as stored now, so that the next save knows its records.
    Modified = false;
    const int selectedRow = ARow;
    LoadWeek();
    ARow = std::min(selectedRow, rowCount() - 1);
    emit changed();
    return true;
}

void TfrmTimeSheet::SaveClick() {
    // closeRequested is emitted whatever Save returned.
    Save();
    emit closeRequested();
}

// Answering No closes the window and discards the changes; answering Yes closes it only when the
// save succeeds.
bool TfrmTimeSheet::CloseQuery() {
    leavePickList();
    if (!Modified)
        return true;
    if (ShowConfirmation(m_prompt, kModifiedQuestion) != PromptButton::Yes)
        return true;
    // A save that did not go through keeps the window, and the user's entries, open.
    return Save();
}

void TfrmTimeSheet::FormClose() {
    // Reads the settings file before writing the widths into it and saving it; a failure is shown
    // as a write error.
    IniFile ini(m_config.DefaultIniFile);
    try {
        ini.load();
        for (int column = 0; column < ColumnCount; ++column)
            ini.writeInt(GridName, widthKey(column), columnWidth(column));
        ini.save();
    } catch (const ChvError& error) {
        ShowWarning(m_prompt, error.message(), QStringLiteral("Write error"));
    }
}

// Unlike projects and tasks, client management opens without the read-only gate; the client list
// is refilled afterwards.
void TfrmTimeSheet::ManageClients() {
    leavePickList();
    m_windows.openManageClients();
    try {
        refill(0);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit changed();
}

// Behind the read-only gate; afterwards the project list is refilled for the current row's client.
void TfrmTimeSheet::ManageProjects() {
    leavePickList();
    if (ReadOnlyGateRefuses(m_config, m_dm.session(), m_prompt))
        return;
    m_windows.openManageProjects();
    try {
        refill(1);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit changed();
}

// Behind the read-only gate; afterwards the task list is refilled for the current row's project.
void TfrmTimeSheet::ManageTasks() {
    leavePickList();
    if (ReadOnlyGateRefuses(m_config, m_dm.session(), m_prompt))
        return;
    m_windows.openManageTasks();
    try {
        refill(2);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit changed();
}

void TfrmTimeSheet::Help() {
    m_windows.openHelp(HelpContext);
}

QString TfrmTimeSheet::FormatHours(double hours) {
    // At most two decimals, so that a quarter hour shows as 8.25; no trailing zeros.
    QString text = QString::number(hours, 'f', 2);
    // Trailing zeros go, and the point goes only when no decimals are left: 8.0 gives "8.00", then
    // "8.", then "8"; 7.5 gives "7.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative amount such as -0.001 gives "-0.00" and ends as "-0"; it shows as "0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    // Shown with the workstation's decimal separator, so 8.25 may read "8,25".
    return text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
}

// Reads the default rows file: one row per line, fields split by semicolons. A line such as
// "C1;P1;;Meeting" gives client C1, project P1, no task and the comment Meeting.
QList<QStringList> TfrmTimeSheet::ReadDefaultRows(const QString& fileName) {
    QList<QStringList> rows;
    const QStringList lines = ReadTextFile(fileName).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        // Lines holding nothing but semicolons and blanks are skipped.
        if (QString(line).remove(QLatin1Char(';')).trimmed().isEmpty())
            continue;
        QStringList fields;
        for (int field = 0; field < 4; ++field)
            fields << GetField(line, QLatin1Char(';'), field);
        rows << fields;
    }
    return rows;
}
