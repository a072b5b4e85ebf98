/*
 * Keeps the default timesheet rows in a fixed grid of ten rows by four columns and moves them
 * between a semicolon-separated file, the grid and the user INI file. Row 0 is a header built from
 * the configured terms, and rows 1 to 9 hold data. load fills the header, the rows, the column
 * widths and then the three pick lists. enterCell and leavePickList move a single pick list over
 * one account cell at a time, and m_activeRow and m_activeColumn record which cell that is. store
 * calls leavePickList first so a pending choice reaches the grid before rows and widths are
 * written.
 */
#include "TimeSheetOptionsPage.h"

#include "app/ChvError.h"
#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "data/AccountLists.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace {

// INI section that holds each column width under the keys ColWidth0 to ColWidth3.
const QString kGridSection = QStringLiteral("sgDefaultTimeSheet");

QString widthKey(int column) {
    return QStringLiteral("ColWidth") + QString::number(column);
}

} // namespace

TimeSheetOptionsPage::TimeSheetOptionsPage(TConfig& config, TDM& dm, UserPrompt& prompt)
    : m_config(config)
    , m_dm(dm)
    , m_prompt(prompt) {
    // Every column starts at 100 until load reads stored widths; load passes the current width as
    // the default for a missing key.
    m_widths.fill(100);
}

QString TimeSheetOptionsPage::fileName() const {
    return m_config.UserDataPath + QStringLiteral("DefaultTSheet.csv");
}

// Coordinates out of range read as an empty string, so store and enterCell can ask for any cell
// without checking bounds.
QString TimeSheetOptionsPage::cell(int row, int column) const {
    if (row < 0 || row >= RowCount || column < 0 || column >= ColumnCount)
        return QString();
    return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void TimeSheetOptionsPage::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= RowCount || column < 0 || column >= ColumnCount)
        return;
    m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

void TimeSheetOptionsPage::setColumnWidth(int column, int width) {
    if (column >= 0 && column < ColumnCount)
        m_widths[static_cast<size_t>(column)] = width;
}

void TimeSheetOptionsPage::load() {
    for (auto& row : m_cells)
        row.fill(QString());
    // The header is rebuilt from the configured terms on every load and is never written to the
    // file, because store starts at row 1.
    m_cells[0] = {m_config.ClientTerm, m_config.ProjectTerm, m_config.TaskTerm, Translate(QStringLiteral("Comment"))};
    // Lines may end in CRLF or LF, and the carriage return is stripped below. Blank lines use up
    // no row, and lines past row 9 are dropped, so a file of twelve non-blank lines fills rows 1
    // to 9 with its first nine.
    const QStringList lines = ReadTextFile(fileName()).split(QLatin1Char('\n'));
    int row = 1;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        if (row >= RowCount)
            break;
        for (int column = 0; column < ColumnCount; ++column)
            setCell(row, column, GetField(line, QLatin1Char(';'), column));
        ++row;
    }

    IniFile ini(m_config.DefaultIniFile);
    try {
        ini.load();
    } catch (const ChvError&) {
        // Without the user settings the grid keeps its standard widths.
    }
    // A missing key keeps the current width. A stored value that is not a number converts to 0
    // through QString::toInt.
    for (int column = 0; column < ColumnCount; ++column)
        setColumnWidth(column,
                       ini.readString(kGridSection, widthKey(column), QString::number(columnWidth(column))).toInt());

    // These fills are not filtered by row; enterCell refills the project and task lists for the
    // row whose cell is entered.
    LoadClientList(m_dm, cboTSClient);
    LoadProjectList(m_dm, cboTSProject, QString(), false);
    LoadTaskList(m_dm, cboTSTask, QString());
}

PickList* TimeSheetOptionsPage::listFor(int column) {
    switch (column) {
    case 0:
        return &cboTSClient;
    case 1:
        return &cboTSProject;
    case 2:
        return &cboTSTask;
    default:
        return nullptr;
    }
}

// The previously active cell takes its choice before the active position moves. On the header row
// or the comment column the early return leaves no pick list active.
void TimeSheetOptionsPage::enterCell(int row, int column) {
    leavePickList();
    PickList* list = listFor(column);
    if (row < 1 || row >= RowCount || !list)
        return;
    // Projects depend on the row's client cell and tasks on its project cell, so the list is
    // refilled before its index is set from the cell's stored ID.
    if (column == 1)
        LoadProjectList(m_dm, *list, cell(row, 0), true);
    else if (column == 2)
        LoadTaskList(m_dm, *list, cell(row, 1));
    list->setItemIndex(IndexOfID(cell(row, column), *list, m_config.IDsInFirstColumn));
    m_activeRow = row;
    m_activeColumn = column;
    emit changed();
}

// Only the shown list's index changes; the cell is written when leavePickList runs. With no active
// column listFor gives nullptr and the choice is ignored.
void TimeSheetOptionsPage::choose(int index) {
    if (PickList* list = listFor(m_activeColumn))
        list->setItemIndex(index);
}

// With no active cell this returns without emitting changed. A list with no selection (index -1)
// leaves the cell as it was but still clears the active position.
void TimeSheetOptionsPage::leavePickList() {
    PickList* list = listFor(m_activeColumn);
    if (!list)
        return;
    // The cell keeps the account's ID, whichever column of the list shows it.
    if (list->itemIndex() >= 0)
        setCell(m_activeRow, m_activeColumn, SelectedID(*list, m_config.IDsInFirstColumn));
    m_activeRow = -1;
    m_activeColumn = -1;
    emit changed();
}

// Empty fields stay bare; other fields are quoted with inner quotes doubled. For example, the
// fields A, empty, say "hi" and empty give "A";;"say ""hi""";.
QString TimeSheetOptionsPage::rowLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) {
        if (field.isEmpty())
            quoted << QString();
        else
            quoted << QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(';'));
}

void TimeSheetOptionsPage::store() {
    leavePickList();
    QString text;
    // Rows whose four fields are all blank are left out, so gaps in the grid close up on the next
    // load.
    for (int row = 1; row < RowCount; ++row) {
        QStringList fields;
        for (int column = 0; column < ColumnCount; ++column)
            fields << cell(row, column);
        if (fields.join(QString()).trimmed().isEmpty())
            continue;
        text += rowLine(fields) + QStringLiteral("\r\n");
    }
    // QSaveFile replaces the old file only when commit succeeds. A failure of open, write or
    // commit gives a single warning, and the INI step still runs.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QSaveFile file(fileName());
    const bool written = file.open(QIODevice::WriteOnly) && file.write(encoder.encode(text)) >= 0 && file.commit();
    if (!written)
        ShowWarning(m_prompt, QStringLiteral("Could not access ") + fileName(), QStringLiteral("Write error"));

    // The INI file is loaded before writing so its other keys survive. A ChvError at any step
    // skips the rest and is shown as a warning.
    IniFile ini(m_config.DefaultIniFile);
    try {
        ini.load();
        for (int column = 0; column < ColumnCount; ++column)
            ini.writeInt(kGridSection, widthKey(column), columnWidth(column));
        ini.save();
    } catch (const ChvError& error) {
        ShowWarning(m_prompt, error.message(), QStringLiteral("Write error"));
    }
}
