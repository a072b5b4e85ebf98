#pragma once

#include "app/ShellHelpers.h"
#include "app/UserPrompt.h"
#include "app/ViewTypes.h"
#include "data/ConsoleQuery.h"
#include "data/TableBrowse.h"
#include "data/ValueText.h"
#include "tables/BrowsedRowRules.h"
#include "tables/BrowsedRows.h"
#include "tables/GridLayoutStore.h"
#include "tables/TableEntries.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class TConfig;
class TDM;
class UserPrompt;
class WindowFactory;

// The data manager ("Data Manager"): a list of the shared database's tables, a grid that shows and edits the
// picked table (rows read a page at a time, filtered and sorted by the server), one form page per table with a
// navigator, finding and replacing, copying rows through the clipboard, deleting rows, the CSV export, moving time
// records to the archive and back, and a small SQL console. Logins below administrator see and change only what
// the table list allows them, and only their own rows of the login tables.
class TfrmTables : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 260;

    TfrmTables(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
               ShellLauncher& launcher = DesktopShellLauncher::instance());
    ~TfrmTables() override;

    // A menu of the window: its name, caption and the command names in order ("-" for a separator).
    struct Menu {
        QString name;
        QString caption;
        QStringList items;
    };
    const QList<Menu>& menus() const { return m_menus; }
    Command& command(const QString& name);
    const Command& command(const QString& name) const;
    // Runs a menu command by its name (nothing for an unknown or disabled one).
    void runCommand(const QString& name);

    QString Caption = QStringLiteral("Data Manager");
    // The table list ("Select Data to View"): entry texts, and the picked entry (-1 before the first pick).
    QStringList lstTables;
    int TableIndex = -1;
    // The pages: "Detail", then one per form page; the active one.
    QStringList PageCaptions;
    int ActivePage = 0;
    // The ID labels of the form pages by column ("ClientID" -> "Client ID:"), from the firm's terms.
    QHash<QString, QString> FieldLabels;

    // The window opens: login lists, the last entry and page, the tables' write permission.
    void FormShow();
    // The window closes: grid layout, last entry and page, user settings. Errors are shown as warnings.
    void FormClose();
    // Picks an entry of the table list (the Detail page shows it).
    void PickEntry(int index);
    // Activates a page (0 is Detail).
    void ChangePage(int page);

    // --- The Detail grid ---
    // The grid shows either a table (GridTable) or the rows of the SQL console (console()).
    const BrowsedTable* GridTable() const { return Grid.table(); }
    bool GridShowsConsole() const { return m_console != nullptr; }
    const ConsoleQuery* console() const { return m_console.get(); }
    int gridColumnCount() const;
    QString gridColumnName(int column) const;
    ColumnKind gridColumnKind(int column) const;
    // Rows, the one being inserted included.
    qint64 gridRowCount() const;
    // The value of a cell; reads rows as needed. An error reading shows once as a warning and gives nothing.
    QVariant gridValue(qint64 row, int column);
    QString gridText(qint64 row, int column);
    // The SQL console has more rows to read; fetchMoreConsoleRows reads the next ones.
    bool canFetchMoreConsoleRows() const;
    void fetchMoreConsoleRows();
    // Whether the grid's cells may be changed.
    bool gridEditable(int column) const;
    // Changes a cell from its typed text; false (with a warning) when the text does not read or the database
    // refuses.
    bool setGridText(qint64 row, int column, const QString& text);
    // The check-box row selection.
    bool isChecked(qint64 row);
    void setChecked(qint64 row, bool checked);
    int checkedCount() const { return static_cast<int>(m_checked.size()); }
    // Sorts by a column's title click: descending when it was ascending, else ascending.
    void SortByColumn(int column);
    QString SortColumn() const { return Grid.query().sortColumn; }
    bool SortDescending() const { return Grid.query().descending; }
    // The filter typed above a column; applied by the server. A filter that does not read is shown as a warning
    // and leaves the rows as they were.
    QString filterText(int column) const;
    void setFilterText(int column, const QString& text);
    qint64 CurrentRow = -1;
    int SelectedColumn = 0;
    BrowsedRows Grid;
    // The layout the grid shows (saved layout, or the default one); the view reports changes with
    // GridLayoutChanged.
    QList<GridColumnLayout> GridLayout;
    bool bGridChanged = false;
    void GridLayoutChanged(const QList<GridColumnLayout>& layout);

    // --- The navigator (the grid's table on the Detail page, the page's table on a form page) ---
    enum class EditState { Browse, Edit, Insert };
    EditState State = EditState::Browse;
    // The row a form page shows and its values as edited.
    BrowsedRows PageRows;
    qint64 PageRow = -1;
    QVariantList PageValues;
    bool PageReadOnly = true;
    // The field of the focused control on a form page (what Find and Replace compare).
    QString FocusedField;
    // Look-up lists of the form pages by field column, and the login list.
    QHash<QString, QList<LookupEntry>> Lookups;
    QStringList LoginList;
    // Where the login lists come from: WorkGrp, Security or Users.
    QString LoginListSource;
    void navFirst();
    void navPrior();
    void navNext();
    void navLast();
    void navInsert();
    void navDelete();
    bool navPost();
    void navCancel();
    void navRefresh();
    // A form page's field was changed by the user (text, check state, list choice); the row goes into edit mode.
    void setPageValue(const QString& column, const QVariant& value);
    // The text a form field shows for its value.
    QString pageText(const QString& column);

    // --- Find and replace ---
    bool bFindNext = false;
    // "&Find" and "&Replace": clear bFindNext and go to the first row.
    void StartFind();
    // One "Find Next": searches the compared column (the grid's selected one, or the focused field) for the text
    // from the current row; true when a row was found (it becomes current). Without: "No matches found."
    bool FindNext(const QString& text, bool matchCase, bool down, MessageIcon noMatchIcon = MessageIcon::Warning);
    // Replaces the first occurrence (ignoring case) in the first matching row from the current one.
    bool ReplaceOne(const QString& search, const QString& replacement);
    // Replaces every occurrence in the compared column on the server; returns the rows changed.
    int ReplaceAll(const QString& search, const QString& replacement);

    // --- Clipboard and deleting ---
    // The lines of the checked rows (fields quoted, inner quotes doubled); empty without checked rows.
    QString CopyRows();
    // CopyRows, then deletes the checked rows.
    QString CutRows();
    // Appends one row per line of the text (fields as CopyRows writes them, one per column), all or nothing: a
    // line that does not read (a double quote left open, another number of fields, a value that is none), breaks
    // a rule of the editors (BrowsedRowRules) or is refused by the database is named with its number in a warning
    // and nothing is pasted. Returns the rows added.
    int PasteRows(const QString& text);
    void DeleteSelected();
    void DeleteAll();

    // --- Export, archive, SQL files ---
    // Told of the export's progress; returns false to stop it. Set by the view.
    std::function<bool(qint64 done, qint64 total)> ExportProgress;
    void ExportToCsv();
    void ArchiveHistoryData(bool unArchive);
    void ArchiveSelectedRecords(bool unArchive);
    // The accounting export: the rows of a chosen query as an invoice request, saved where the user says and,
    // when a delivery command is set on this workstation, handed to it with the chosen company file.
    void ExportToQbxml();
    // The rows of a chosen query as the transaction file "quickbooks.iff" in the data folder.
    void ExportToIif();
    // A project plan saved as Microsoft Project XML, created or updated in one transaction.
    void ImportProjectFromMSProject();
    // Told when long work starts (true) and ends (false). Set by the view.
    std::function<void(bool busy)> BusyChanged;
    void OpenSQLFile();
    void ExecuteSQLQuery();
    void ExecuteSQLScript();
    void NewSQLFile();
    void EditSQLFile();
    // The SQL console's editor: its text and the database's message of the last run (empty after success).
    QString ConsoleText;
    QString ConsoleError;
    QString ConsoleResult; // what the last run did ("3 rows changed.")
    // Runs the editor's text: a query opens in the grid, anything else is executed.
    void RunConsole();

    // Security on and the level is not administrator.
    bool nonAdmin() const;
    TConfig& config() const;
    TDM& dataModule() const { return m_dm; }
    UserPrompt& prompt() const { return m_prompt; }

signals:
    // Fields, commands or rows changed: the view reads them again.
    void changed();
    // The grid shows other columns or other rows from the start (new table, filter, sort, reload).
    void gridReset();
    // The window asks to be closed ("&Close").
    void closeWindow();

private:
    void buildCommands();
    Command& addCommand(const QString& name, const QString& caption, const QString& shortcut = QString());
    void SetTablesReadOnly(bool on);
    bool tableReadOnly(const QString& table) const;
    void setLoginListSource();
    void setIdLabels();
    void bindGrid();
    void clearGrid();
    void saveGridLayout();
    void restoreGridLayout();
    void reloadGrid();
    void openPageTables();
    void loadPageRow();
    void updateCommands();
    void warn(const QString& text);
    // Whether writing the column changes the ID of a client, project, task or item, whose linked rows follow it.
    static bool renamesKey(const BrowsedTable& table, const QString& column);
    // For a key the column renames: the record editors' question, Yes when the linked rows are to move along.
    bool moveLinkedRows(const BrowsedTable& table, const QString& column);
    // Writes one value of a row (UpdateBrowsedValue) inside the caller's transaction. A changed client, project, task
    // or item ID moves the rows that hold it when moveLinked is set. Throws ChvError when the database refuses.
    void writeValue(const BrowsedTable& table, const RowKey& key, const QString& column, const QVariant& before,
                    const QVariant& after, bool moveLinked);
    bool onDetailPage() const { return ActivePage == 0; }
    const BrowsedTable* navTable() const;
    BrowsedRows& navRows();
    qint64& navRow();
    // The column Find and Replace compare: the grid's selected one, or the focused field's.
    int comparedColumn() const;
    QVariant navValue(qint64 row, int column);
    ColumnKind navKind(int column) const;
    qint64 navCount() const;
    RowCondition loginFilter(const QString& table) const;
    BrowsedRowRules rowRules() const;
    QString chooseSqlFile(const QString& caption);
    // Warns with the message and returns true when the login may not do this.
    bool refusedToNonAdmin(const QString& message);
    // The text of a query file the user picks; nothing after a refusal, a cancel or a file that changes rows.
    std::optional<QString> chooseSelectText();
    // The administrator check, the file dialog and, after the run, the grid read again; errors are warnings.
    void executeSqlFile(const std::function<void(const QString& text)>& run);
    void deliverQbxmlRequest(const QString& requestFile);
    void openConsole(const QString& select, bool warnOnError);
    QString rowLine(const QVariantList& values, const QList<ColumnKind>& kinds);
    static QString keyText(const RowKey& key);

    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    ShellLauncher& m_launcher;
    QList<Command> m_commands;
    QList<Menu> m_menus;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, bool> m_readOnly; // per table, by SetTablesReadOnly
    std::unique_ptr<ConsoleQuery> m_console;
    QHash<QString, RowKey> m_checked; // the checked rows by their key text
    QVariantList m_insertRow;         // the row being inserted on the Detail page
    bool m_gridEmpty = false;         // the entry may not be viewed
    bool m_readWarned = false;
    ValueTextFormatter m_texts;
    QString m_lastFilterError;
};
