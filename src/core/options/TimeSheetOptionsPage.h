#pragma once

#include "options/FormOptionsPage.h"
#include "app/PickList.h"

#include <array>

class TConfig;
class TDM;
class UserPrompt;

// The "Time Sheet" page: the default rows a new week of the timesheet starts with, edited in a grid of client,
// project, task and comment whose account cells are chosen from pick lists. Kept in "DefaultTSheet.csv" in the
// user's data folder.
class TimeSheetOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    static constexpr int RowCount = 10; // the header included
    static constexpr int ColumnCount = 4;

    TimeSheetOptionsPage(TConfig& config, TDM& dm, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("Time Sheet"); }
    bool needsDatabase() const override { return true; }
    // Fills the header with the terms, the rows from the file, the column widths from the user settings and
    // the three pick lists with every account.
    void load() override;
    std::optional<OptionsFailure> validate() override { return std::nullopt; }
    // Writes the rows to the file and the column widths to the user settings; a file that cannot be written is
    // reported and the other settings are still stored.
    void store() override;
    std::vector<OptionsField> fields() override { return {}; }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    int columnWidth(int column) const { return m_widths.at(static_cast<size_t>(column)); }
    void setColumnWidth(int column, int width);

    // The pick list of an account column (0 client, 1 project, 2 task); nullptr for the comment column.
    PickList* listFor(int column);
    // The user selected a cell: an account cell below the header gets its pick list, refilled for the row
    // (projects of the row's client, tasks of the row's project) and showing the cell's account.
    void enterCell(int row, int column);
    // The user chose an entry of the shown pick list.
    void choose(int index);
    // The pick list loses the focus: the cell takes the chosen account's ID and the list is hidden.
    void leavePickList();
    // The cell the pick list is shown over; -1 while none is.
    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }

    PickList cboTSClient, cboTSProject, cboTSTask;

    // The file of the default rows: one line per non-empty row, four ";"-separated fields, each non-empty field
    // in double quotes; UTF-16 little endian with a byte-order mark.
    QString fileName() const;
    static QString rowLine(const QStringList& fields);

private:
    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    std::array<std::array<QString, ColumnCount>, RowCount> m_cells;
    std::array<int, ColumnCount> m_widths{};
    int m_activeRow = -1;
    int m_activeColumn = -1;
};
