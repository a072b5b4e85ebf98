#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>
#include <array>

class Clock;
class TConfig;
class TDM;
class UserPrompt;
class WindowFactory;

// The timesheet window "Timesheet": a week of the current login's time as hours per account, comment and weekday,
// edited in a grid. Saving changes only the cells the user changed: such a cell's records (after a question when
// they were punched) become one record of the cell's hours; a cell with invoiced records cannot be changed.
// An empty week starts from the user's default rows in "DefaultTSheet.csv".
//
// Rows and columns of the grid are counted from 0 below the header: columns 0 to 2 hold the client, project and
// task (IDs or names by IDsInFirstColumn), 3 to 9 the hours of the week's days, 10 the comment.
class TfrmTimeSheet : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 60;
    static constexpr int ColumnCount = 11;
    static constexpr int FirstDayColumn = 3;
    static constexpr int CommentColumn = 10;
    static constexpr int MinimumRows = 10;
    // The section of the user settings that keeps the column widths.
    static const QString GridName;

    TfrmTimeSheet(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                  QObject* parent = nullptr);

    QString Caption = QStringLiteral("Timesheet");
    // The date field: any day of the week shown; enabled by AllowDateChange.
    QDate DateEdit1;
    bool DateEdit1Enabled = true;
    // The first day of the week shown.
    QDate dte;
    // The cell last selected.
    int ARow = 0;
    int ACol = FirstDayColumn;
    // The date was just picked from the calendar: leaving the date field must not load it again.
    bool bChanged = false;
    // Set by typing into a cell, choosing another account, adding or deleting a row; cleared by loading and by a
    // successful save.
    bool Modified = false;

    // The account pull-downs shown over the cell being edited.
    PickList cboClient, cboProject, cboTask;
    Command btnSave, btnCancel, Exit1, ManageClients1, ManageProjects1, ManageTasks1, HelpwithTimesheet1, Addrow1,
        Deleterow1;

    // Opening: column widths, the date field, the account lists, the header and the week of the date field.
    void FormShow();
    // Loads the week of the date field (asking to save unsaved changes first). Returns false, with the date
    // field back on the week shown, when the user wanted the changes saved and the save did not go through.
    bool LoadWeek();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString header(int column) const;
    QString cell(int row, int column) const;
    // The user typed into a cell: line breaks become blanks; a changed text marks the grid modified.
    void setCell(int row, int column, const QString& text);
    // An empty row at the end, as the grid grows when the user moves beyond its last row (not a change).
    void AppendRow();
    // "&Add row": an empty row below the selected one.
    void AddRow();
    // "&Delete row": removes the selected row; the only remaining row is emptied instead.
    void DeleteRow();

    // The hours of a day cell (day 0 to 6) as a save would store them; 0 for an empty cell or one that does not
    // read as hours.
    double hoursOf(int row, int day) const;
    // The hours of a row over the week, of a day over the rows, and of the whole week.
    double rowTotal(int row) const;
    double dayTotal(int day) const;
    double weekTotal() const;
    // A total as the grid shows it: two decimals; a row without hours shows nothing.
    static QString TotalText(double hours, bool blankWhenZero);

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Column 0 is hidden when ClientVis is off, column 2 when TaskVis is off.
    bool columnVisible(int column) const;

    // The user selected a cell. In an account column the pull-down is refilled for the row (projects of the
    // row's client, tasks of the row's project), shows the cell's account and becomes active.
    void enterCell(int row, int column);
    // The pull-down of an account column; nullptr for the other columns.
    PickList* listFor(int column);
    // The user chose an entry of the active pull-down: the cell takes the entry's first-column text.
    void choose(int index);
    // The pull-down loses the focus and is hidden.
    void leavePickList();
    // The cell the pull-down is shown over; -1 while none is.
    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }

    // The date field: a date picked from the calendar loads its week; typing only changes the field; leaving
    // the field loads the typed date's week.
    void DateChosen(const QDate& date);
    void DateEdited(const QDate& date);
    void DateExit();

    // Checks the grid and replaces the login's records of the week in one transaction. Every refusal, question
    // and database error is shown to the user; returns true when the week was written.
    bool Save();
    // "&Save": saves, then asks the window to close (also when the save stopped).
    void SaveClick();
    // Before closing: unsaved changes are offered for saving; false (stay open) when the save was wanted and
    // did not go through.
    bool CloseQuery();
    // After closing: stores the column widths in the user settings.
    void FormClose();

    void ManageClients();
    void ManageProjects();
    void ManageTasks();
    void Help();

    // Hours as the grid shows them: at most one decimal, no trailing zero ("8", "7.5").
    static QString FormatHours(double hours);
    // The fields of the default rows file: client, project, task and comment of each non-blank line.
    static QList<QStringList> ReadDefaultRows(const QString& fileName);
    QString defaultRowsFile() const;

    TConfig& config() const { return m_config; }

signals:
    void changed();
    void closeRequested();

private:
    struct Row {
        std::array<QString, ColumnCount> cells;
        // The account IDs behind the account cells as loaded or chosen, valid while the cell keeps its text.
        std::array<QString, 3> ids;
        std::array<QString, 3> idTexts;
        // The exact hours behind the day cells as loaded, valid while the cell keeps its rounded text.
        std::array<double, 7> hours{};
        std::array<QString, 7> hoursTexts;
        // What the row was loaded with: the account, the comment, and per day the records behind the cell and the
        // invoice one of them is on. A save changes the records of a cell only when the user changed the cell.
        bool loaded = false;
        std::array<QString, 3> loadedIds;
        QString loadedComment;
        std::array<QList<int>, 7> recordIds;
        std::array<QString, 7> invoices;
        void remember(int column, const QString& id, const QString& text);
    };

    void fillWeek();
    QString accountText(int column, const QString& id);
    QString defaultAccountText(int column, const QString& field, Row& row);
    QString resolveId(int row, int column) const;
    double cellHours(int row, int day) const;
    bool checkAndWrite();
    bool refuse(const QString& text);
    void refill(int column);
    void selectCellAccount();
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    QStringList m_header;
    QList<Row> m_rows;
    // Loaded rows the user deleted: their records go at the next save.
    QList<Row> m_deletedRows;
    std::array<int, ColumnCount> m_widths{};
    int m_activeRow = -1;
    int m_activeColumn = -1;
};
