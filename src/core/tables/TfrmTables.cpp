/*
 * Drives the data manager window without widgets: a table list, a detail grid over the chosen
 * table or an SQL result, and form pages showing one row at a time, plus menu commands for export,
 * archiving, SQL files and find and replace. Commands are named records paired with a handler map,
 * and runCommand fires a handler only while its command is enabled and visible. Grid and PageRows
 * are two row caches, and the nav methods route to the one the active page uses. Writes pass
 * through BrowsedRowRules and the table's login filter, and the view follows the changed and
 * gridReset signals.
 */
#include "TfrmTables.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "app/WindowFactory.h"
#include "app/WorkstationLocale.h"
#include "data/ArchiveRecords.h"
#include "data/CsvExport.h"
#include "data/CsvWriter.h"
#include "data/DbTransaction.h"
#include "data/KeyRenames.h"
#include "data/SqlScript.h"
#include "data/TDM.h"
#include "interchange/IifFile.h"
#include "interchange/MspdiProject.h"
#include "interchange/ProjectImport.h"
#include "interchange/QbxmlDelivery.h"
#include "interchange/QbxmlRequest.h"
#include "security/LoginFilter.h"
#include "tables/BrowsedRowRules.h"
#include "tables/TfrmArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace {

// Stands in a menu's item list in place of a command name to divide groups of items; no command
// has this name.
const QString separator = QStringLiteral("-");

QString sqlFileFilter() {
    return QStringLiteral("SQL Files (*.SQL *.sql);;Text Files (*.TXT *.txt);;All Files (*)");
}

// The entry of the table list that shows the table.
const TableEntry* entryOfTable(const QString& table) {
    // Compares without regard to case and skips the SQL File entry, whose table is empty, so an
    // empty name never matches.
    for (const TableEntry& entry : TableEntries())
        if (!entry.table.isEmpty() && entry.table.compare(table, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// Columns the data manager never writes: the IDs the engine numbers, and the password hashes (a password typed
// into the grid would be stored in clear; passwords are changed in the security window).
bool protectedColumn(const BrowsedTable& table, const QString& column) {
    // The engine numbers a generated key, so every column of that key is protected; in Security
    // only the Password column is.
    if (table.generatedKey && table.key.contains(column))
        return true;
    return table.table == QLatin1String("Security") && column == QLatin1String("Password");
}

} // namespace

TfrmTables::TfrmTables(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, ShellLauncher& launcher)
    : m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_launcher(launcher) {
    // Commands must exist before anything calls command(), which throws on an unknown name.
    buildCommands();
    // Entries 0 to 9 belong to the window; the rest are appended (translated) when it is shown.
    for (int i = 0; i <= ArchiveEntry; ++i)
        lstTables << TableEntries()[i].text;
    // PageCaptions has one more element than FormPages because index 0 is the detail grid.
    PageCaptions << QStringLiteral("Detail");
    for (const FormPage& page : FormPages())
        PageCaptions << page.caption;
    // FormShow sets the labels again, so each showing picks up the configured client, project and
    // task terms.
    setIdLabels();
}

TfrmTables::~TfrmTables() = default;

TConfig& TfrmTables::config() const {
    return m_dm.config();
}

bool TfrmTables::nonAdmin() const {
    // The one place the data manager asks who is logged in.
    return config().Security && !m_dm.session().IsAdmin();
}

// --- Commands ---

Command& TfrmTables::addCommand(const QString& name, const QString& caption, const QString& shortcut) {
    // The command is appended by value and the reference returned points into m_commands, so
    // callers must use it before the next append, which may move the list's elements.
    Command command;
    command.name = name;
    command.caption = caption;
    command.shortcut = shortcut;
    m_commands << command;
    return m_commands.last();
}

Command& TfrmTables::command(const QString& name) {
    for (Command& each : m_commands)
        if (each.name == name)
            return each;
    // A name that no command has throws, so every lookup in updateCommands and ChangePage must
    // name a command built above.
    throw ChvError(QStringLiteral("No command ") + name);
}

const Command& TfrmTables::command(const QString& name) const {
    // Reuses the search of the non-const overload; the cast only allows that call, and nothing is
    // changed.
    return const_cast<TfrmTables*>(this)->command(name);
}

void TfrmTables::runCommand(const QString& name) {
    // Names with no handler, such as the import, backup and clipboard items, do nothing here.
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.cend())
        return;
    // A disabled or hidden command is ignored even when a shortcut reaches it, for example
    // ArchiveSelectedRecords1 on a table other than Time History.
    for (const Command& each : m_commands)
        if (each.name == name && (!each.enabled || !each.visible))
            return;
    (*handler)();
}

// Each menu lists its items by command name after those commands are added; the handler map is
// filled last and covers only the commands whose work is in this class.
void TfrmTables::buildCommands() {
    // File menu.
    addCommand(QStringLiteral("ExporttoCSV1"), QStringLiteral("&Export to CSV"));
    addCommand(QStringLiteral("ImportCSVFile1"), QStringLiteral("I&mport CSV File")).enabled = false;
    addCommand(QStringLiteral("ExporttoQuickbooksviaQBXML1"), QStringLiteral("Export to Quickbooks via &QBXML"));
    addCommand(QStringLiteral("ExporttoQuickbooksIIFFormat1"), QStringLiteral("Export to Quickbooks &IIF Format"));
    addCommand(QStringLiteral("ImportProjectFromMSProject1"), QStringLiteral("Impor&t Project From MS Project"));
    addCommand(QStringLiteral("ExportProjecttoMSProject1"), QStringLiteral("Export Project to MS &Project")).enabled =
        false;
    addCommand(QStringLiteral("NewSQLFile1"), QStringLiteral("&New SQL File"));
    addCommand(QStringLiteral("EditSQLFile1"), QStringLiteral("E&dit SQL File"));
    addCommand(QStringLiteral("OpenSQLFile1"), QStringLiteral("&Open SQL File"));
    addCommand(QStringLiteral("ReindexTable1"), QStringLiteral("&Reindex Table")).enabled = false;
    addCommand(QStringLiteral("ExecuteSQLQuery1"), QStringLiteral("E&xecute SQL Query"));
    addCommand(QStringLiteral("ExecuteSQLScript1"), QStringLiteral("Execute SQL &Script"));
    addCommand(QStringLiteral("ExploreBackupFolder1"), QStringLiteral("Explore &Backup Folder")).enabled = false;
    addCommand(QStringLiteral("Close1"), QStringLiteral("&Close"));
    m_menus << Menu{QStringLiteral("File1"),
                    QStringLiteral("&File"),
                    {QStringLiteral("ExporttoCSV1"), QStringLiteral("ImportCSVFile1"), separator,
                     QStringLiteral("ExporttoQuickbooksviaQBXML1"), QStringLiteral("ExporttoQuickbooksIIFFormat1"),
                     QStringLiteral("ImportProjectFromMSProject1"), QStringLiteral("ExportProjecttoMSProject1"),
                     separator, QStringLiteral("NewSQLFile1"), QStringLiteral("EditSQLFile1"),
                     QStringLiteral("OpenSQLFile1"), QStringLiteral("ReindexTable1"),
                     QStringLiteral("ExecuteSQLQuery1"), QStringLiteral("ExecuteSQLScript1"), separator,
                     QStringLiteral("ExploreBackupFolder1"), separator, QStringLiteral("Close1")}};

    addCommand(QStringLiteral("Find1"), QStringLiteral("&Find"), QStringLiteral("Ctrl+F"));
    addCommand(QStringLiteral("Replace1"), QStringLiteral("&Replace"), QStringLiteral("Ctrl+H"));
    m_menus << Menu{
        QStringLiteral("Search1"), QStringLiteral("&Search"), {QStringLiteral("Find1"), QStringLiteral("Replace1")}};

    addCommand(QStringLiteral("Copy1"), QStringLiteral("&Copy"));
    addCommand(QStringLiteral("Paste1"), QStringLiteral("&Paste"));
    addCommand(QStringLiteral("Cut1"), QStringLiteral("C&ut"));
    addCommand(QStringLiteral("InsertRecord1"), QStringLiteral("&Insert Record"));
    addCommand(QStringLiteral("DeleteSelectedRecords1"), QStringLiteral("&Delete Selected Records"),
               QStringLiteral("Ctrl+D"));
    addCommand(QStringLiteral("DeleteAllRecords1"), QStringLiteral("Delete &All Records"));
    addCommand(QStringLiteral("ArchiveHistoryData1"), QStringLiteral("A&rchive History Data"));
    addCommand(QStringLiteral("ArchiveSelectedRecords1"), QStringLiteral("Archive Se&lected Records"));
    addCommand(QStringLiteral("UnarchiveArchivedData1"), QStringLiteral("U&narchive Archived Data"));
    addCommand(QStringLiteral("UnarchiveSelectedArchivedRecords1"),
               QStringLiteral("Unarchive Selec&ted Archived Records"));
    addCommand(QStringLiteral("SychronizeNetworkData1"), QStringLiteral("&Sychronize Network Data")).visible = false;
    addCommand(QStringLiteral("BackupData1"), QStringLiteral("&Backup Data")).enabled = false;
    addCommand(QStringLiteral("Restoredata1"), QStringLiteral("Rest&ore data")).enabled = false;
    addCommand(QStringLiteral("EMailDataBackup1"), QStringLiteral("&E-Mail Data Backup")).enabled = false;
    m_menus << Menu{QStringLiteral("Records1"),
                    QStringLiteral("&Records"),
                    {QStringLiteral("Copy1"), QStringLiteral("Paste1"), QStringLiteral("Cut1"), separator,
                     QStringLiteral("InsertRecord1"), QStringLiteral("DeleteSelectedRecords1"),
                     QStringLiteral("DeleteAllRecords1"), separator, QStringLiteral("ArchiveHistoryData1"),
                     QStringLiteral("ArchiveSelectedRecords1"), QStringLiteral("UnarchiveArchivedData1"),
                     QStringLiteral("UnarchiveSelectedArchivedRecords1"), separator,
                     QStringLiteral("SychronizeNetworkData1"), QStringLiteral("BackupData1"),
                     QStringLiteral("Restoredata1"), QStringLiteral("EMailDataBackup1")}};

    addCommand(QStringLiteral("DataManager1"), QStringLiteral("&Data Manager"), QStringLiteral("F1"));
    addCommand(QStringLiteral("DBEngineManual1"), QStringLiteral("DB &Engine Manual")).enabled = false;
    m_menus << Menu{QStringLiteral("Help1"),
                    QStringLiteral("&Help"),
                    {QStringLiteral("DataManager1"), QStringLiteral("DBEngineManual1")}};

    m_handlers = {
        {QStringLiteral("ExporttoCSV1"), [this] { ExportToCsv(); }},
        {QStringLiteral("ExporttoQuickbooksviaQBXML1"), [this] { ExportToQbxml(); }},
        {QStringLiteral("ExporttoQuickbooksIIFFormat1"), [this] { ExportToIif(); }},
        {QStringLiteral("ImportProjectFromMSProject1"), [this] { ImportProjectFromMSProject(); }},
        {QStringLiteral("NewSQLFile1"), [this] { NewSQLFile(); }},
        {QStringLiteral("EditSQLFile1"), [this] { EditSQLFile(); }},
        {QStringLiteral("OpenSQLFile1"),
         [this] {
             // Returns to the detail page first. If the SQL File entry is already chosen, it opens
             // a file at once; otherwise it selects that entry, and PickEntry then opens the file
             // itself.
             if (ActivePage != 0)
                 ChangePage(0);
             if (TableIndex == SqlFileEntry)
                 OpenSQLFile();
             else
                 PickEntry(SqlFileEntry);
         }},
        {QStringLiteral("ExecuteSQLQuery1"), [this] { ExecuteSQLQuery(); }},
        {QStringLiteral("ExecuteSQLScript1"), [this] { ExecuteSQLScript(); }},
        {QStringLiteral("Close1"), [this] { emit closeWindow(); }},
        {QStringLiteral("Find1"), [this] { StartFind(); }},
        {QStringLiteral("Replace1"), [this] { StartFind(); }},
        {QStringLiteral("DeleteSelectedRecords1"), [this] { DeleteSelected(); }},
        {QStringLiteral("DeleteAllRecords1"), [this] { DeleteAll(); }},
        {QStringLiteral("InsertRecord1"), [this] { navInsert(); }},
        {QStringLiteral("ArchiveHistoryData1"), [this] { ArchiveHistoryData(false); }},
        {QStringLiteral("UnarchiveArchivedData1"), [this] { ArchiveHistoryData(true); }},
        {QStringLiteral("ArchiveSelectedRecords1"), [this] { ArchiveSelectedRecords(false); }},
        {QStringLiteral("UnarchiveSelectedArchivedRecords1"), [this] { ArchiveSelectedRecords(true); }},
        {QStringLiteral("DataManager1"), [this] { m_windows.openHelp(HelpContext); }},
    };
}

// Sets the enabled and visible flags from the chosen entry and the page. ChangePage overrides some
// of them afterwards, so calling this alone after a page change undoes those overrides.
void TfrmTables::updateCommands() {
    const bool sqlFile = TableIndex == SqlFileEntry;
    const bool detail = onDetailPage();
    // For example, with the SQL File entry on the detail page, Replace, Insert and Delete All go
    // off, Paste, Cut and Delete Selected go off, and Copy stays on.
    for (const char* name : {"Replace1", "InsertRecord1", "DeleteAllRecords1"})
        command(QLatin1String(name)).enabled = !sqlFile;
    for (const char* name : {"Paste1", "Cut1", "DeleteSelectedRecords1"})
        command(QLatin1String(name)).enabled = !sqlFile && detail;
    command(QStringLiteral("Copy1")).enabled = detail;
    command(QStringLiteral("ArchiveSelectedRecords1")).enabled = detail && TableIndex == TimeHistoryEntry;
    command(QStringLiteral("UnarchiveSelectedArchivedRecords1")).enabled = detail && TableIndex == ArchiveEntry;
    // The unarchive-selected item is shown only for the archive table, while archive-selected
    // stays visible and is only disabled elsewhere.
    command(QStringLiteral("UnarchiveSelectedArchivedRecords1")).visible = TableIndex == ArchiveEntry;
}

void TfrmTables::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

// --- Showing and closing ---

void TfrmTables::setLoginListSource() {
    // WorkGrp wins when both LimitToWkgrp and ForceLogin are on; with security off the Users table
    // lists the logins whatever the other settings say.
    const TConfig& settings = config();
    if (settings.Security && settings.LimitToWkgrp)
        LoginListSource = QStringLiteral("WorkGrp");
    else if (settings.Security && settings.ForceLogin)
        LoginListSource = QStringLiteral("Security");
    else
        LoginListSource = QStringLiteral("Users");
}

void TfrmTables::setIdLabels() {
    // For example, a client term of Customer gives the label "Customer ID:" when ID translates as
    // itself.
    const QString id = QLatin1Char(' ') + Translate(QStringLiteral("ID")) + QLatin1Char(':');
    FieldLabels.insert(QStringLiteral("ClientID"), config().ClientTerm + id);
    FieldLabels.insert(QStringLiteral("ProjectID"), config().ProjectTerm + id);
    FieldLabels.insert(QStringLiteral("TaskID"), config().TaskTerm + id);
}

void TfrmTables::FormShow() {
    // The login source is chosen on each showing, so settings changed in the meantime apply before
    // any form page reads its login list.
    setLoginListSource();
    // Cuts the list back to its ten fixed entries first, so repeated showings do not append the
    // translated entries again.
    lstTables = lstTables.mid(0, ArchiveEntry + 1);
    for (int i = ArchiveEntry + 1; i < TableEntries().size(); ++i)
        lstTables << Translate(TableEntries()[i].text);
    // Security (17) and SQL File (18) are never reopened from the saved setting; the window falls
    // back to Clients.
    int entry = config().LastTable;
    if (entry >= SecurityEntry)
        entry = ClientsEntry;
    // While the window is open, tables that others may never edit become read-only for restricted
    // logins; FormClose switches them back.
    SetTablesReadOnly(true);
    setIdLabels();
    PickEntry(entry);
    // A saved tab beyond the pages now present falls back to the grid page.
    const int page = config().LastTableTab < PageCaptions.size() ? config().LastTableTab : 0;
    if (page != 0)
        ChangePage(page);
    emit changed();
}

void TfrmTables::FormClose() {
    // An error in any step skips the steps after it, including the settings save, and is shown as
    // a warning.
    try {
        if (TableIndex != SqlFileEntry)
            saveGridLayout();
        navCancel();
        // A window closed before any entry was picked stores 0 rather than -1.
        config().LastTable = static_cast<quint16>(std::max(TableIndex, 0));
        config().LastTableTab = static_cast<quint16>(ActivePage);
        config().SaveUserSettings();
        SetTablesReadOnly(false);
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

void TfrmTables::SetTablesReadOnly(bool on) {
    // Rebuilds the map from scratch; a table missing from it reads as read-only through
    // tableReadOnly.
    const bool restricted = nonAdmin();
    m_readOnly.clear();
    for (const TableEntry& entry : TableEntries()) {
        if (entry.table.isEmpty())
            continue;
        // For a restricted login, UnlessDataReadOnly follows the DataReadOnly setting, Never
        // follows the on argument, and NotSwitched is read-only whatever on says. An
        // administrator, or any login with security off, gets every table writable.
        switch (entry.othersMayEdit) {
        case OthersMayEdit::UnlessDataReadOnly:
            m_readOnly.insert(entry.table, restricted && config().DataReadOnly);
            break;
        case OthersMayEdit::Never:
            m_readOnly.insert(entry.table, restricted && on);
            break;
        case OthersMayEdit::NotSwitched:
            m_readOnly.insert(entry.table, restricted);
            break;
        }
    }
}

bool TfrmTables::tableReadOnly(const QString& table) const {
    // Nobody logged in (after a logout without a forced login) changes nothing.
    if (NobodyLoggedIn(config(), m_dm.session()))
        return true;
    // Defaults to true, so a table name missing from the map cannot be written.
    return m_readOnly.value(table, true);
}

RowCondition TfrmTables::loginFilter(const QString& table) const {
    return ApplyLoginFilter(m_dm, table);
}

// --- The table list and the pages ---

void TfrmTables::PickEntry(int index) {
    // An index outside the list is ignored and the current entry stays shown.
    if (index < 0 || index >= TableEntries().size())
        return;
    // The layout of the entry being left is saved first; a failure there only warns, and the
    // switch still goes on.
    try {
        if (TableIndex >= 0 && TableIndex != SqlFileEntry)
            saveGridLayout();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    navCancel();
    clearGrid();
    TableIndex = index;
    // Leaving a form page drops its cached rows, so the page starts fresh the next time it opens.
    if (ActivePage != 0) {
        ActivePage = 0;
        PageRows.clear();
    }
    updateCommands();
    const TableEntry& entry = TableEntries()[index];
    if (index == SqlFileEntry) {
        if (nonAdmin())
            warn(QStringLiteral("Only administrators may view SQL queries."));
        else
            OpenSQLFile();
    } else if (nonAdmin() && !entry.othersMayView) {
        // A restricted login gets an empty grid with a warning instead of a table it may not view,
        // and m_gridEmpty records that state.
        warn(QStringLiteral("Only administrators may view this table."));
        m_gridEmpty = true;
    } else {
        bindGrid();
    }
    emit gridReset();
    emit changed();
}

void TfrmTables::clearGrid() {
    // Resets every piece of per-table state, including the console of an earlier SQL query and the
    // checked rows, so nothing of the last entry carries into the next.
    Grid.clear();
    m_console.reset();
    m_checked.clear();
    m_insertRow.clear();
    m_gridEmpty = false;
    m_readWarned = false;
    CurrentRow = -1;
    SelectedColumn = 0;
    GridLayout.clear();
    bGridChanged = false;
}

void TfrmTables::bindGrid() {
    const TableEntry& entry = TableEntries()[TableIndex];
    BrowseQuery query;
    query.table = FindBrowsedTable(entry.table);
    // The login filter is part of the query, so a restricted login's grid counts and reads only
    // the rows it may see.
    query.condition = loginFilter(entry.table);
    try {
        Grid.setQuery(&m_dm, query);
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // A refused count leaves zero rows and a current row of -1, and the layout is still restored
    // so the columns show.
    CurrentRow = Grid.count() > 0 ? 0 : -1;
    restoreGridLayout();
}

void TfrmTables::restoreGridLayout() {
    const BrowsedTable* table = GridTable();
    GridLayout.clear();
    if (!table)
        return;
    IniFile settings(config().DefaultIniFile);
    try {
        settings.load();
    } catch (const ChvError&) {
        // An unreadable settings file leaves the default columns.
    }
    // The column-count check in load and the column-name check here together keep a layout made
    // for another set of columns from being applied. Either failure leaves GridLayout empty, which
    // means the default columns.
    if (const auto saved = GridLayoutStore::load(settings, table->table, static_cast<int>(table->columns.size()))) {
        // A layout naming a column the table does not have is no layout of this table.
        const bool fits = std::all_of(saved->begin(), saved->end(), [table](const GridColumnLayout& column) {
            return table->indexOf(column.field) >= 0;
        });
        if (fits)
            GridLayout = *saved;
    }
}

void TfrmTables::saveGridLayout() {
    const BrowsedTable* table = GridTable();
    // Nothing is written unless the view reported a change through GridLayoutChanged, so browsing
    // a table alone leaves the settings file as it is.
    if (!bGridChanged || !table)
        return;
    IniFile settings(config().DefaultIniFile);
    // Unlike restoring, an unreadable settings file throws here; PickEntry and FormClose catch the
    // error and warn.
    settings.load();
    GridLayoutStore::save(settings, table->table, GridLayout);
    settings.save();
    bGridChanged = false;
}

void TfrmTables::GridLayoutChanged(const QList<GridColumnLayout>& layout) {
    GridLayout = layout;
    bGridChanged = true;
}

void TfrmTables::ChangePage(int page) {
    if (page < 0 || page >= PageCaptions.size())
        return;
    navCancel();
    ActivePage = page;
    updateCommands();
    // These overrides keep Insert and Delete All available on a form page even when the SQL File
    // entry is chosen, because the form page has its own table.
    command(QStringLiteral("InsertRecord1")).enabled = TableIndex != SqlFileEntry || page != 0;
    command(QStringLiteral("DeleteAllRecords1")).enabled = TableIndex != SqlFileEntry || page != 0;
    // Acting on checked rows works only on the grid, so both items go off on every page change;
    // the updateCommands in PickEntry turns them back on for the grid page.
    command(QStringLiteral("ArchiveSelectedRecords1")).enabled = false;
    command(QStringLiteral("UnarchiveSelectedArchivedRecords1")).enabled = false;
    if (page == 0) {
        PageRows.clear();
        // With a console open, the SQL result is kept rather than opening a file again through
        // PickEntry; the updateCommands here also replaces the two overrides above.
        if (TableIndex == SqlFileEntry && m_console) {
            updateCommands();
            emit changed();
            return;
        }
        // Returning to the grid picks the entry again, which rebuilds the grid and its layout; a
        // TableIndex of -1 falls back to entry 0.
        PickEntry(std::max(TableIndex, 0));
        return;
    }
    openPageTables();
    emit changed();
}

void TfrmTables::openPageTables() {
    // Called only with a form page active, because ChangePage returns before this for page 0.
    const FormPage& page = FormPages()[ActivePage - 1];
    Lookups.clear();
    LoginList.clear();
    BrowseQuery query;
    query.table = FindBrowsedTable(page.table);
    query.condition = loginFilter(page.table);
    PageReadOnly = tableReadOnly(page.table);
    try {
        for (const FormField& field : page.fields) {
            // Each Lookup field gets its own list, keyed by its column. All LoginList fields share
            // one list, read from LoginListSource for the first such field only.
            if (field.editor == FieldEditor::Lookup)
                Lookups.insert(field.column, ReadLookupList(m_dm, field.lookupTable, field.lookupId, field.lookupText));
            else if (field.editor == FieldEditor::LoginList && LoginList.isEmpty())
                for (const LookupEntry& login : ReadLookupList(m_dm, LoginListSource, QStringLiteral("LoginID")))
                    LoginList << login.id;
        }
        PageRows.setQuery(&m_dm, query);
    } catch (const ChvError& error) {
        // A refused lookup or count warns once, and the page keeps what was read before the
        // failure.
        warn(error.message());
    }
    // The page opens on its first row, or on -1 for an empty table.
    PageRow = PageRows.count() > 0 ? 0 : -1;
    loadPageRow();
}

void TfrmTables::loadPageRow() {
    // Loading a row drops any pending edit or insert.
    State = EditState::Browse;
    try {
        // A PageRow of -1 or past the end makes row() return an empty list, which leaves
        // PageValues empty.
        PageValues = PageRows.row(PageRow);
    } catch (const ChvError& error) {
        PageValues.clear();
        warn(error.message());
    }
}

// --- The grid ---

int TfrmTables::gridColumnCount() const {
    // While an SQL query is open, the grid shows the result's columns in place of the table's.
    if (m_console)
        return static_cast<int>(m_console->columns().size());
    return GridTable() ? static_cast<int>(GridTable()->columns.size()) : 0;
}

QString TfrmTables::gridColumnName(int column) const {
    if (m_console)
        return m_console->columns().value(column);
    return GridTable() ? GridTable()->columns.value(column).name : QString();
}

ColumnKind TfrmTables::gridColumnKind(int column) const {
    if (m_console)
        return m_console->kinds().value(column, ColumnKind::Text);
    return GridTable() ? GridTable()->columns.value(column).kind : ColumnKind::Text;
}

qint64 TfrmTables::gridRowCount() const {
    if (m_console)
        return m_console->rows().size();
    // An insert in progress adds one row past the stored rows, at index Grid.count().
    return Grid.count() + (m_insertRow.isEmpty() ? 0 : 1);
}

QVariant TfrmTables::gridValue(qint64 row, int column) {
    if (m_console)
        return m_console->rows().value(row).value(column);
    // For example, with 10 stored rows and an insert pending, row 10 is the insert row.
    if (!m_insertRow.isEmpty() && row == Grid.count())
        return m_insertRow.value(column);
    try {
        return Grid.row(row).value(column);
    } catch (const ChvError& error) {
        // A grid paints many cells: the error is shown once, not for every cell.
        if (!m_readWarned) {
            m_readWarned = true;
            warn(error.message());
        }
        return {};
    }
}

QString TfrmTables::gridText(qint64 row, int column) {
    return m_texts.text(gridValue(row, column), gridColumnKind(column));
}

bool TfrmTables::canFetchMoreConsoleRows() const {
    return m_console && !m_console->atEnd();
}

void TfrmTables::fetchMoreConsoleRows() {
    if (!m_console)
        return;
    try {
        // Each call fetches up to 256 more rows of the result.
        m_console->fetchMore(256);
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

bool TfrmTables::gridEditable(int column) const {
    const BrowsedTable* table = GridTable();
    // Console results and read-only tables are never edited in the grid.
    if (m_console || !table || tableReadOnly(table->table))
        return false;
    return !protectedColumn(*table, table->columns.value(column).name);
}

bool TfrmTables::setGridText(qint64 row, int column, const QString& text) {
    const BrowsedTable* table = GridTable();
    if (!gridEditable(column) || !table)
        return false;
    try {
        const QVariant value = ColumnValueFromText(table->columns[column], text);
        // A cell of the pending insert row changes only the local values; nothing is written until
        // navPost.
        if (!m_insertRow.isEmpty() && row == Grid.count()) {
            m_insertRow[column] = value;
            emit changed();
            return true;
        }
        const RowKey key = Grid.keyOf(row);
        // An empty key means the row could not be read, as on a short page, and the edit is
        // dropped.
        if (key.isEmpty())
            return false;
        QVariantList values = Grid.row(row);
        const QVariant before = values[column];
        values[column] = value;
        // The whole row goes through the rules, so a cell that breaks a rule involving another
        // column, such as an EndTime before the stored StartTime, is refused too. The rules may
        // also fill an empty LoginID for a restricted login.
        values = rowRules().apply(*table, values);
        const QString name = table->columns[column].name;
        // The rename question is asked only when the value really changes and the column is the
        // table's renamed key. The answer is taken before the transaction starts, so no prompt
        // waits inside it.
        const bool moveLinked = before.toString() != values[column].toString() && moveLinkedRows(*table, name);
        // The linked rows and the cell change in one transaction; if either write throws, the
        // transaction object leaves scope without commit.
        DbTransaction transaction(m_dm);
        writeValue(*table, key, name, before, values[column], moveLinked);
        transaction.commit();
        // Reloading counts again and drops the cached pages, so the grid shows the row as stored,
        // including any change the rules made.
        Grid.reload();
        emit gridReset();
        return true;
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
}

bool TfrmTables::renamesKey(const BrowsedTable& table, const QString& column) {
    // Compares with the table's renamed key without regard to case; an empty column never matches.
    return !column.isEmpty() && RenamedKeyOf(table.table).compare(column, Qt::CaseInsensitive) == 0;
}

bool TfrmTables::moveLinkedRows(const BrowsedTable& table, const QString& column) {
    // The prompt appears only for the renamed key, and only Yes moves the linked rows.
    return renamesKey(table, column) &&
           ShowConfirmation(m_prompt, RenameQuestionOf(table.table), ButtonSet::YesNo) == PromptButton::Yes;
}

void TfrmTables::writeValue(const BrowsedTable& table, const RowKey& key, const QString& column, const QVariant& before,
                            const QVariant& after, bool moveLinked) {
    // renamesKey is tested again, so a true moveLinked for another column moves nothing. Linked
    // rows are moved from the old text to the new one before the key itself changes.
    if (moveLinked && renamesKey(table, column))
        MoveLinkedRows(m_dm, table.table, before.toString(), after.toString());
    UpdateBrowsedValue(m_dm, table, key, column, after, loginFilter(table.table));
}

QString TfrmTables::keyText(const RowKey& key) {
    QStringList parts;
    for (const QVariant& value : key)
        parts << value.toString();
    // Joins the key parts with the ASCII unit separator, so keys (1, 23) and (12, 3) give
    // different texts.
    return parts.join(QChar(0x1f));
}

bool TfrmTables::isChecked(qint64 row) {
    // Console rows are checked by row number because a query result has no key. Table rows are
    // checked by key text, so a check stays with its row while pages are dropped and read again.
    if (m_console)
        return m_checked.contains(QString::number(row));
    if (row >= Grid.count())
        return false;
    try {
        return m_checked.contains(keyText(Grid.keyOf(row)));
    } catch (const ChvError&) {
        return false; // the grid shows the error of reading its rows once
    }
}

void TfrmTables::setChecked(qint64 row, bool checked) {
    QString key;
    QVariantList values;
    if (m_console) {
        key = QString::number(row);
        values = m_console->rows().value(row);
    } else {
        if (row >= Grid.count())
            return;
        try {
            values = Grid.row(row);
        } catch (const ChvError& error) {
            warn(error.message());
            return;
        }
        if (values.isEmpty())
            return;
        // The key comes from the row's own values and matches what isChecked computes through
        // keyOf for the same row.
        key = keyText(KeyOfRow(*GridTable(), values));
    }
    if (checked) {
        // The row number keeps the grid's order for copying; the values are what is copied.
        values.prepend(row);
        m_checked.insert(key, values);
    } else {
        m_checked.remove(key);
    }
    emit changed();
}

void TfrmTables::SortByColumn(int column) {
    const BrowsedTable* table = GridTable();
    if (!table || column < 0 || column >= table->columns.size())
        return;
    BrowseQuery query = Grid.query();
    const QString name = table->columns[column].name;
    // Clicking the sorted column again flips the direction; a new column starts ascending.
    query.descending = query.sortColumn == name && !query.descending;
    query.sortColumn = name;
    try {
        Grid.setQuery(&m_dm, query);
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // Checked rows are forgotten because the row numbers stored with them no longer give the
    // grid's order.
    m_checked.clear();
    emit gridReset();
    emit changed();
}

QString TfrmTables::filterText(int column) const {
    const QString name = gridColumnName(column);
    for (const ColumnFilter& filter : Grid.query().filters)
        if (filter.column == name)
            return filter.text;
    // A column with no filter gives empty text; setFilterText keeps at most one filter per column.
    return {};
}

void TfrmTables::setFilterText(int column, const QString& text) {
    const BrowsedTable* table = GridTable();
    if (!table || column < 0 || column >= table->columns.size())
        return;
    const BrowseQuery before = Grid.query();
    BrowseQuery query = before;
    const QString name = table->columns[column].name;
    query.filters.erase(std::remove_if(query.filters.begin(), query.filters.end(),
                                       [&name](const ColumnFilter& filter) { return filter.column == name; }),
                        query.filters.end());
    // Text of blanks only removes the filter instead of adding one.
    if (!text.trimmed().isEmpty())
        query.filters << ColumnFilter{name, text};
    try {
        // A filter that does not read is refused before the grid lets go of its rows.
        BrowseCondition(m_dm, query);
        Grid.setQuery(&m_dm, query);
    } catch (const ChvError& error) {
        warn(error.message());
        // After a refusal the previous query is restored; if that fails as well, the grid is left
        // empty.
        try {
            Grid.setQuery(&m_dm, before);
        } catch (const ChvError&) {
            Grid.clear();
        }
    }
    m_checked.clear();
    CurrentRow = Grid.count() > 0 ? 0 : -1;
    emit gridReset();
    emit changed();
}

void TfrmTables::reloadGrid() {
    try {
        if (Grid.table())
            Grid.reload();
        if (PageRows.table())
            PageRows.reload();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    m_checked.clear();
    // When rows vanish, the current row moves to the new last row, or to -1 when none remain.
    if (CurrentRow >= Grid.count())
        CurrentRow = Grid.count() - 1;
    if (ActivePage != 0) {
        if (PageRow >= PageRows.count())
            PageRow = PageRows.count() - 1;
        loadPageRow();
    }
    emit gridReset();
    emit changed();
}

// --- The navigator ---

const BrowsedTable* TfrmTables::navTable() const {
    // The navigator works on the grid on page 0 and on PageRows on a form page. navRow returns a
    // reference, so callers move whichever current row belongs to the active page.
    return onDetailPage() ? Grid.table() : PageRows.table();
}

BrowsedRows& TfrmTables::navRows() {
    return onDetailPage() ? Grid : PageRows;
}

qint64& TfrmTables::navRow() {
    return onDetailPage() ? CurrentRow : PageRow;
}

qint64 TfrmTables::navCount() const {
    // With a console open on the detail page, the result's fetched rows are counted.
    if (onDetailPage() && m_console)
        return m_console->rows().size();
    return onDetailPage() ? Grid.count() : PageRows.count();
}

void TfrmTables::navFirst() {
    navCancel();
    // With no rows the current row stays at -1.
    navRow() = navCount() > 0 ? 0 : -1;
    // On a form page every move reloads PageValues, which also discards any edit not posted.
    if (!onDetailPage())
        loadPageRow();
    emit changed();
}

void TfrmTables::navPrior() {
    navCancel();
    if (navRow() > 0)
        --navRow();
    if (!onDetailPage())
        loadPageRow();
    emit changed();
}

void TfrmTables::navNext() {
    navCancel();
    // Stops on the last row instead of going past it.
    if (navRow() + 1 < navCount())
        ++navRow();
    if (!onDetailPage())
        loadPageRow();
    emit changed();
}

void TfrmTables::navLast() {
    navCancel();
    navRow() = navCount() - 1;
    if (!onDetailPage())
        loadPageRow();
    emit changed();
}

void TfrmTables::navInsert() {
    const BrowsedTable* table = navTable();
    if (!table)
        return;
    // Checked before cancelling, so a refused insert leaves a pending edit as it was.
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    navCancel();
    State = EditState::Insert;
    QVariantList empty;
    // A blank row has one null value per column; when it is posted, the rules may fill LoginID for
    // a restricted login.
    for (int i = 0; i < table->columns.size(); ++i)
        empty << QVariant();
    if (onDetailPage()) {
        m_insertRow = empty;
        // The current row moves onto the insert row, one past the stored rows.
        CurrentRow = Grid.count();
        emit gridReset();
    } else {
        PageValues = empty;
    }
    emit changed();
}

bool TfrmTables::navPost() {
    const BrowsedTable* table = navTable();
    // With nothing pending, the post counts as a success.
    if (!table || State == EditState::Browse)
        return true;
    try {
        if (State == EditState::Insert) {
            // On the detail page only inserts are posted here, from m_insertRow; grid cell edits
            // are written at once by setGridText.
            InsertBrowsedRow(m_dm, *table, rowRules().apply(*table, onDetailPage() ? m_insertRow : PageValues));
        } else {
            // Edits posted here come only from form pages, so the key is taken from PageRows.
            const RowKey key = PageRows.keyOf(PageRow);
            UpdateBrowsedRow(m_dm, *table, key, rowRules().apply(*table, PageValues), loginFilter(table->table));
        }
    } catch (const ChvError& error) {
        // A refused post keeps the state and the values, so the user can correct them and post
        // again.
        warn(error.message());
        return false;
    }
    const bool inserted = State == EditState::Insert;
    State = EditState::Browse;
    m_insertRow.clear();
    reloadGrid();
    // After an insert the current row goes to the last row of the current order.
    if (inserted)
        navRow() = navCount() - 1;
    if (!onDetailPage())
        loadPageRow();
    emit changed();
    return true;
}

void TfrmTables::navCancel() {
    if (State == EditState::Browse)
        return;
    State = EditState::Browse;
    // The blank insert row is dropped and the current row is pulled back inside the stored rows;
    // the view is reset only when a row disappeared.
    const bool hadInsertRow = !m_insertRow.isEmpty();
    m_insertRow.clear();
    if (CurrentRow >= Grid.count())
        CurrentRow = Grid.count() - 1;
    if (!onDetailPage())
        loadPageRow();
    if (hadInsertRow)
        emit gridReset();
    emit changed();
}

void TfrmTables::navDelete() {
    const BrowsedTable* table = navTable();
    // Nothing happens without a current row inside the counted rows.
    if (!table || navRow() < 0 || navRow() >= navRows().count())
        return;
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    if (ShowConfirmation(m_prompt, QStringLiteral("Delete record?")) != PromptButton::Yes)
        return;
    try {
        DeleteBrowsedRows(m_dm, *table, {navRows().keyOf(navRow())}, loginFilter(table->table));
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // The grid is reloaded even after a refusal, so it shows what the database holds.
    reloadGrid();
}

void TfrmTables::navRefresh() {
    navCancel();
    reloadGrid();
}

void TfrmTables::setPageValue(const QString& column, const QVariant& value) {
    const BrowsedTable* table = PageRows.table();
    // Ignored on the grid page, on a read-only page and with no table; protected columns are
    // refused without a message.
    if (!table || PageReadOnly || onDetailPage())
        return;
    const int index = table->indexOf(column);
    if (index < 0 || protectedColumn(*table, table->columns[index].name))
        return;
    // An empty PageValues is padded to one null per column only while inserting or on an existing
    // row; with no row and no insert, the change is dropped.
    if (PageValues.size() < table->columns.size()) {
        if (PageRow < 0 && State != EditState::Insert)
            return;
        while (PageValues.size() < table->columns.size())
            PageValues << QVariant();
    }
    QVariant stored = value;
    // Text is converted by the column's kind; other values, such as a check box's bool, are stored
    // as they come.
    if (value.typeId() == QMetaType::QString) {
        try {
            stored = ColumnValueFromText(table->columns[index], value.toString());
        } catch (const ChvError& error) {
            warn(error.message());
            return;
        }
    }
    PageValues[index] = stored;
    // The first change to a browsed row starts an edit, which navPost writes as an update.
    if (State == EditState::Browse)
        State = EditState::Edit;
    emit changed();
}

QString TfrmTables::pageText(const QString& column) {
    const BrowsedTable* table = PageRows.table();
    if (!table)
        return {};
    const int index = table->indexOf(column);
    if (index < 0)
        return {};
    return m_texts.text(PageValues.value(index), table->columns[index].kind);
}

// --- Find and replace ---

void TfrmTables::StartFind() {
    // Clearing bFindNext makes the next FindNext test the starting row itself instead of stepping
    // past it.
    bFindNext = false;
    navCancel();
    navRow() = navCount() > 0 ? 0 : -1;
    if (!onDetailPage())
        loadPageRow();
    emit changed();
}

int TfrmTables::comparedColumn() const {
    // On the grid the compared column is the selected one. On a form page it is the focused
    // field's column, or -1 when the focus is on no column, which makes find and replace do
    // nothing.
    if (onDetailPage())
        return SelectedColumn;
    const BrowsedTable* table = PageRows.table();
    return table ? table->indexOf(FocusedField) : -1;
}

ColumnKind TfrmTables::navKind(int column) const {
    if (onDetailPage())
        return gridColumnKind(column);
    return PageRows.table() ? PageRows.table()->columns.value(column).kind : ColumnKind::Text;
}

QVariant TfrmTables::navValue(qint64 row, int column) {
    if (onDetailPage())
        return gridValue(row, column);
    return PageRows.row(row).value(column);
}

bool TfrmTables::FindNext(const QString& text, bool matchCase, bool down, MessageIcon noMatchIcon) {
    // The current row is kept so that a search with no match returns to it.
    const qint64 bookmark = navRow();
    const int column = comparedColumn();
    if (onDetailPage() && m_console) {
        try {
            // A console result is fetched whole first, so the search also sees rows not yet
            // fetched.
            m_console->fetchAll();
        } catch (const ChvError& error) {
            warn(error.message());
        }
    }
    qint64 row = std::max<qint64>(navRow(), 0);
    // A repeated search starts one row past the last match, in the search direction.
    if (bFindNext)
        row += down ? 1 : -1;
    // Without match case both sides are upper-cased, so "ab" finds "CAB".
    const QString wanted = matchCase ? text : text.toUpper();
    bool found = false;
    try {
        // Values are compared as formatted for display, the same text gridText gives, not as
        // stored.
        for (; column >= 0 && row >= 0 && row < navCount(); row += down ? 1 : -1) {
            QString value = m_texts.text(navValue(row, column), navKind(column));
            if (!matchCase)
                value = value.toUpper();
            if (value.contains(wanted)) {
                found = true;
                break;
            }
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // bFindNext is set even after a miss, so the next search steps away from the restored row.
    bFindNext = true;
    if (found) {
        navRow() = row;
    } else {
        ShowMessageBox(m_prompt, QStringLiteral("No matches found."), noMatchIcon);
        navRow() = bookmark;
    }
    if (!onDetailPage())
        loadPageRow();
    emit changed();
    return found;
}

bool TfrmTables::ReplaceOne(const QString& search, const QString& replacement) {
    const BrowsedTable* table = navTable();
    const int column = comparedColumn();
    if (!table || column < 0 || search.isEmpty())
        return false;
    const qint64 start = navRow();
    // Matching here always ignores case, and ReplaceFirstNoCase changes only the first hit in the
    // value.
    const QString wanted = search.toUpper();
    try {
        // Searches forward from the current row, replaces in the first matching row only, and
        // stops with that row current.
        for (qint64 row = std::max<qint64>(start, 0); row < navCount(); ++row) {
            const QVariant value = navValue(row, column);
            const QString text = value.toString();
            // The raw value text is compared here, not the display text that FindNext uses.
            if (!text.toUpper().contains(wanted))
                continue;
            // Read-only is tested only on a match, so a search with no hit still reports no
            // matches.
            if (tableReadOnly(table->table) || protectedColumn(*table, table->columns[column].name)) {
                warn(QStringLiteral("This table is read-only."));
                return false;
            }
            QVariantList values = navRows().row(row);
            values[column] = ReplaceFirstNoCase(text, search, replacement);
            values = rowRules().apply(*table, values);
            const QString name = table->columns[column].name;
            const bool moveLinked = moveLinkedRows(*table, name);
            DbTransaction transaction(m_dm);
            writeValue(*table, navRows().keyOf(row), name, value, values[column], moveLinked);
            transaction.commit();
            bFindNext = true;
            reloadGrid();
            navRow() = row;
            if (!onDetailPage())
                loadPageRow();
            emit changed();
            return true;
        }
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
    ShowMessageBox(m_prompt, QStringLiteral("No matches found."), MessageIcon::Information);
    navRow() = start;
    return false;
}

int TfrmTables::ReplaceAll(const QString& search, const QString& replacement) {
    const BrowsedTable* table = navTable();
    const int column = comparedColumn();
    if (!table || column < 0)
        return 0;
    if (tableReadOnly(table->table) || protectedColumn(*table, table->columns.value(column).name)) {
        warn(QStringLiteral("This table is read-only."));
        return 0;
    }
    // Replacing in the login column would hand a restricted login's rows to another login.
    if (nonAdmin() && IsLoginFilteredTable(table->table) && table->columns[column].name == QLatin1String("LoginID")) {
        warn(QStringLiteral("You may only write rows of your own login."));
        return 0;
    }
    int changedRows = 0;
    const QString name = table->columns[column].name;
    try {
        if (renamesKey(*table, name)) {
            // Each renamed ID takes its linked rows along, as one rename in the record editors does; all of them
            // change together or none does.
            const QList<ReplacedValue> planned =
                PlanReplaceInColumn(m_dm, *table, name, search, replacement, loginFilter(table->table));
            // The rename question is asked once for all planned rows, and not at all when nothing
            // matches.
            const bool moveLinked = !planned.isEmpty() && moveLinkedRows(*table, name);
            DbTransaction transaction(m_dm);
            for (const ReplacedValue& each : planned)
                writeValue(*table, each.key, name, each.before, each.after, moveLinked);
            transaction.commit();
            changedRows = static_cast<int>(planned.size());
        } else {
            // Any other column is changed in one call under the login filter, and that call
            // returns the number of rows changed.
            changedRows = ReplaceInColumn(m_dm, *table, name, search, replacement, loginFilter(table->table));
        }
    } catch (const ChvError& error) {
        warn(error.message());
        return 0;
    }
    if (changedRows == 0)
        ShowMessageBox(m_prompt, QStringLiteral("No matches found."), MessageIcon::Information);
    else
        ShowMessageBox(m_prompt,
                       Translate(QStringLiteral("Records changed:")) + QLatin1Char(' ') + QString::number(changedRows),
                       MessageIcon::Information);
    // The grid is reloaded after the message, whether or not anything changed.
    reloadGrid();
    return changedRows;
}

// --- Clipboard and deleting ---

QString TfrmTables::rowLine(const QVariantList& values, const QList<ColumnKind>& kinds) {
    // Each field is quoted by CsvWriter and the fields are joined by commas, the form that
    // PasteRows splits with SplitFields.
    QStringList fields;
    for (int i = 0; i < values.size(); ++i)
        fields << CsvWriter::quoted(m_texts.text(values[i], kinds.value(i, ColumnKind::Text)));
    return fields.join(QLatin1Char(','));
}

QString TfrmTables::CopyRows() {
    if (!onDetailPage())
        return {};
    QList<ColumnKind> kinds;
    for (int i = 0; i < gridColumnCount(); ++i)
        kinds << gridColumnKind(i);
    // Copying works only from checked rows, never from the current row alone.
    if (m_checked.isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("No rows are checked. Check the rows to copy in the first column."),
                       MessageIcon::Information);
        return {};
    }
    // The checked rows sit in a hash without order, so they are sorted by the row number kept in
    // element 0, which is then cut off each row.
    QList<QVariantList> rows = m_checked.values();
    std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        return a.value(0).toLongLong() < b.value(0).toLongLong();
    });
    QString text;
    for (const QVariantList& row : rows)
        text += rowLine(row.mid(1), kinds) + QLatin1Char('\n');
    return text;
}

QString TfrmTables::CutRows() {
    const BrowsedTable* table = GridTable();
    if (!onDetailPage() || !table)
        return {};
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return {};
    }
    // The copy is made before the delete, so the text is returned even when the delete fails.
    const QString text = CopyRows();
    QList<RowKey> keys;
    for (const QVariantList& row : std::as_const(m_checked))
        keys << KeyOfRow(*table, row.mid(1));
    try {
        DeleteBrowsedRows(m_dm, *table, keys, loginFilter(table->table));
    } catch (const ChvError& error) {
        warn(error.message());
    }
    reloadGrid();
    return text;
}

int TfrmTables::PasteRows(const QString& text) {
    const BrowsedTable* table = GridTable();
    if (!onDetailPage() || !table)
        return 0;
    if (text.trimmed().isEmpty()) {
        warn(QStringLiteral("Nothing was pasted: the clipboard holds no rows. Copy checked rows first."));
        return 0;
    }
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return 0;
    }
    // Windows line ends (CR LF) become single line breaks before the text is split.
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // The text ends with a line break: nothing follows the last one.
    const qsizetype count = lines.size() - (lines.last().isEmpty() ? 1 : 0);
    // Every line is read and checked before the first row goes in, and the rows go in together: a paste is all or
    // nothing, so a line refused half way leaves no part of the clipboard behind.
    QList<QVariantList> rows;
    QList<qsizetype> lineOfRow;
    const auto refuse = [this](qsizetype line, const QString& why) {
        warn(Translate(QStringLiteral("Nothing was pasted. Line")) + QLatin1Char(' ') + QString::number(line + 1) +
             QStringLiteral(": ") + why);
        return 0;
    };
    const BrowsedRowRules rules = rowRules();
    for (qsizetype n = 0; n < count; ++n) {
        const QString& line = lines[n];
        // Blank lines are skipped but still count in line numbers.
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<QStringList> fields = SplitFields(line, QLatin1Char(','));
        if (!fields)
            return refuse(n, Translate(QStringLiteral("a double quote is not closed.")));
        // A line must have one field per table column, in the table's order, the shape CopyRows
        // writes.
        if (fields->size() != table->columns.size())
            return refuse(n, Translate(QStringLiteral("the line has %1 fields where the table has %2 columns."))
                                 .arg(fields->size())
                                 .arg(table->columns.size()));
        try {
            QVariantList values;
            for (int i = 0; i < table->columns.size(); ++i)
                values << ColumnValueFromText(table->columns[i], fields->at(i));
            rows << rules.apply(*table, values);
            lineOfRow << n;
        } catch (const ChvError& error) {
            return refuse(n, error.message());
        }
    }
    qsizetype inserted = 0;
    try {
        DbTransaction transaction(m_dm);
        for (; inserted < rows.size(); ++inserted)
            InsertBrowsedRow(m_dm, *table, rows[inserted]);
        transaction.commit();
    } catch (const ChvError& error) {
        reloadGrid();
        // inserted is the index of the row that failed, so its line is reported; a failure at
        // commit, after every row went in, falls back to the last line.
        return refuse(lineOfRow.value(inserted, count - 1), error.message());
    }
    reloadGrid();
    return static_cast<int>(rows.size());
}

BrowsedRowRules TfrmTables::rowRules() const {
    // Built fresh on each use, so the rules see the current settings and session.
    return BrowsedRowRules(config(), m_dm.session());
}

void TfrmTables::DeleteSelected() {
    const BrowsedTable* table = GridTable();
    // The tests run in this order, so a user away from the grid page hears about the page before
    // the checked rows.
    if (!onDetailPage()) {
        warn(QStringLiteral("This operation can only be performed in detail view."));
        return;
    }
    if (m_checked.isEmpty()) {
        warn(QStringLiteral("No records are selected. Select records by checking to box to the left of the desired "
                            "records."));
        return;
    }
    if (!table)
        return;
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    if (ShowConfirmation(m_prompt, QStringLiteral("Delete selected records?")) != PromptButton::Yes)
        return;
    QList<RowKey> keys;
    for (const QVariantList& row : std::as_const(m_checked))
        keys << KeyOfRow(*table, row.mid(1));
    try {
        DeleteBrowsedRows(m_dm, *table, keys, loginFilter(table->table));
    } catch (const ChvError& error) {
        warn(error.message());
    }
    reloadGrid();
    // After the delete the grid goes back to its first row.
    CurrentRow = Grid.count() > 0 ? 0 : -1;
    emit changed();
}

void TfrmTables::DeleteAll() {
    const BrowsedTable* table = navTable();
    if (!table)
        return;
    // The confirmation names the table as listed on the grid page, and by its page caption on a
    // form page.
    const QString name = onDetailPage() ? lstTables.value(TableIndex) : PageCaptions.value(ActivePage);
    if (ShowConfirmation(m_prompt,
                         Translate(QStringLiteral("Delete all records in the")) + QLatin1Char(' ') + name +
                             QLatin1Char(' ') + Translate(QStringLiteral("table?")),
                         ButtonSet::OkCancel) != PromptButton::Ok)
        return;
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    try {
        // A login below administrator empties only its own rows of the login tables.
        DeleteAllBrowsedRows(m_dm, *table, loginFilter(table->table));
    } catch (const ChvError& error) {
        warn(error.message());
    }
    reloadGrid();
}

// --- Export ---

void TfrmTables::ExportToCsv() {
    const BrowsedTable* table = navTable();
    // A console export needs no table; the file name proposed comes from the SQL File entry's data
    // set name.
    const bool console = onDetailPage() && m_console;
    if (!table && !console)
        return;
    const TableEntry* entry = table ? entryOfTable(table->table) : &TableEntries()[SqlFileEntry];
    const QString proposed = config().DataPath + entry->dataSetName;
    QString fileName =
        m_prompt.chooseSaveFile(Translate(QStringLiteral("Export to CSV")), proposed,
                                QStringLiteral("CSV Files (*.CSV *.csv);;Text Files (*.TXT *.txt);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    // A name without a suffix gets .CSV, so "hours" becomes "hours.CSV".
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".CSV");
    try {
        if (console) {
            // The whole result is fetched first, so the file holds every row, not only the ones
            // fetched so far.
            m_console->fetchAll();
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed export leaves an existing file as it was.
            QSaveFile file(fileName);
            if (!file.open(QIODevice::WriteOnly))
                throw ChvError(
                    QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
            {
                // The writer lives in its own scope and is flushed, so everything it wrote reaches
                // the file before commit.
                CsvWriter writer(file);
                if (config().UseFieldNamesInCSVExport) {
                    QList<CsvWriter::HeaderField> header;
                    for (int i = 0; i < m_console->columns().size(); ++i)
                        header << CsvWriter::HeaderField{m_console->columns()[i],
                                                         CsvWriter::quotesName(m_console->kinds()[i])};
                    writer.writeHeader(header);
                }
                for (const QVariantList& row : m_console->rows())
                    writer.writeValues(row, m_console->kinds());
                writer.flush();
            }
            if (!file.commit())
                throw ChvError(
                    QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
        } else {
            // Table exports use the query of the active page, so its filters, sort and login
            // filter apply to the file as they do to the rows shown.
            SaveCsvFile(fileName, m_dm, onDetailPage() ? Grid.query() : PageRows.query(),
                        config().UseFieldNamesInCSVExport, ExportProgress);
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    emit gridReset();
}

// --- Archive ---

void TfrmTables::ArchiveHistoryData(bool unArchive) {
    // Archiving a date range is offered only on the table the records leave: Time History for
    // archiving, the archive table for unarchiving.
    if (TableIndex != (unArchive ? ArchiveEntry : TimeHistoryEntry)) {
        warn(unArchive ? QStringLiteral("This operation can only be performed on the Time History Archive table.")
                       : QStringLiteral("This operation can only be performed on the Time History table."));
        return;
    }
    if (tableReadOnly(unArchive ? QStringLiteral("Archive") : QStringLiteral("TimeHist"))) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    navCancel();
    TfrmArchive dialog(m_dm, m_prompt, m_clock, unArchive);
    // The window factory shows the dialog, whose OK does the move; the grid is reloaded afterwards
    // whether or not anything moved.
    m_windows.openArchive(dialog);
    reloadGrid();
}

void TfrmTables::ArchiveSelectedRecords(bool unArchive) {
    if (TableIndex != (unArchive ? ArchiveEntry : TimeHistoryEntry)) {
        warn(unArchive ? QStringLiteral("This operation can only be performed on the Time History Archive table.")
                       : QStringLiteral("This operation can only be performed on the Time History table."));
        return;
    }
    const BrowsedTable* table = GridTable();
    if (!table || Grid.count() == 0)
        return;
    if (!onDetailPage()) {
        warn(QStringLiteral("This operation can only be performed in detail view."));
        return;
    }
    if (tableReadOnly(table->table)) {
        warn(QStringLiteral("This table is read-only."));
        return;
    }
    const QString verb = unArchive ? QStringLiteral("Unarchive") : QStringLiteral("Archive");
    if (ShowConfirmation(m_prompt, Translate(verb) + QLatin1Char(' ') +
                                       Translate(QStringLiteral("selected records?"))) != PromptButton::Yes)
        return;
    // The first key column is taken as the record ID, so these tables must be keyed by a single
    // numeric ID.
    QList<qlonglong> ids;
    for (const QVariantList& row : std::as_const(m_checked))
        ids << KeyOfRow(*table, row.mid(1)).value(0).toLongLong();
    try {
        MoveTimeRecordsById(m_dm, unArchive ? ArchiveDirection::FromArchive : ArchiveDirection::ToArchive, ids,
                            loginFilter(table->table));
    } catch (const ChvError& error) {
        // On failure the grid is reloaded before the warning, so the message shows over the
        // current rows.
        reloadGrid();
        warn(error.message());
        return;
    }
    reloadGrid();
}

// --- SQL files and the console ---

QString TfrmTables::chooseSqlFile(const QString& caption) {
    return m_prompt.chooseOpenFile(Translate(caption), config().DataPath, sqlFileFilter());
}

void TfrmTables::openConsole(const QString& select, bool warnOnError) {
    // Any earlier result is dropped first, so a failed query leaves no old rows behind; the error
    // text stays in ConsoleError for the view.
    m_console.reset();
    m_checked.clear();
    ConsoleError.clear();
    ConsoleResult.clear();
    try {
        m_console = std::make_unique<ConsoleQuery>(m_dm, select);
        CurrentRow = m_console->rows().isEmpty() ? -1 : 0;
        SelectedColumn = 0;
    } catch (const ChvError& error) {
        ConsoleError = error.message();
    }
    emit gridReset();
    emit changed();
    // The editor shows the error under it; a query opened from a file says it in a message.
    if (warnOnError && !ConsoleError.isEmpty())
        warn(ConsoleError);
}

// Returns true after warning a restricted login; callers return at once on true.
bool TfrmTables::refusedToNonAdmin(const QString& message) {
    if (!nonAdmin())
        return false;
    warn(message);
    return true;
}

std::optional<QString> TfrmTables::chooseSelectText() {
    if (refusedToNonAdmin(QStringLiteral("Only administrators may view SQL queries.")))
        return std::nullopt;
    const QString fileName = chooseSqlFile(QStringLiteral("Select SQL file to open"));
    if (fileName.isEmpty())
        return std::nullopt;
    const QString text = ReadTextFile(fileName);
    // Any text containing INSERT, UPDATE or DELETE, in any case and anywhere in it, is refused as
    // a statement to be executed.
    const QString upper = text.toUpper();
    if (upper.contains(QLatin1String("INSERT")) || upper.contains(QLatin1String("UPDATE")) ||
        upper.contains(QLatin1String("DELETE"))) {
        warn(QStringLiteral("Execute queries can only be executed not opened."));
        return std::nullopt;
    }
    return text;
}

void TfrmTables::OpenSQLFile() {
    const std::optional<QString> text = chooseSelectText();
    if (!text)
        return;
    ConsoleText = *text;
    openConsole(*text, true);
}

void TfrmTables::executeSqlFile(const std::function<void(const QString& text)>& run) {
    // Statements reach every row of every table: only administrators run them.
    if (refusedToNonAdmin(QStringLiteral("Only administrators may execute SQL queries.")))
        return;
    const QString fileName = chooseSqlFile(QStringLiteral("Select SQL file to execute"));
    if (fileName.isEmpty())
        return;
    try {
        run(ReadTextFile(fileName));
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // The grid is reloaded whatever the outcome, because a file can change any table.
    reloadGrid();
}

void TfrmTables::ExecuteSQLQuery() {
    executeSqlFile([this](const QString& text) {
        // The reverse test: any text containing SELECT, in any case, is refused here and must be
        // opened instead.
        if (text.toUpper().contains(QLatin1String("SELECT")))
            throw ChvError(QStringLiteral("SELECT Queries cannot be executed only opened."));
        ExecuteConsoleStatement(m_dm, text);
    });
}

void TfrmTables::ExecuteSQLScript() {
    executeSqlFile([this](const QString& text) { ExecuteConsoleScript(m_dm, text); });
}

// --- Accounting and project interchange ---

namespace {

// Tells the view that long work starts and, when it goes out of scope, that it ended.
class BusyScope {
public:
    // The destructor also runs when an exception leaves the scope, so a failed export still
    // reports that the work ended.
    explicit BusyScope(const std::function<void(bool)>& busy)
        : m_busy(busy) {
        if (m_busy)
            m_busy(true);
    }
    ~BusyScope() {
        if (m_busy)
            m_busy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // Holds a reference, so the callback must outlive the scope; the BusyChanged member it is
    // given does.
    const std::function<void(bool)>& m_busy;
};

void writeRequestFile(const QString& fileName, const QString& request) {
    QSaveFile file(fileName);
    // A failed open, write or commit reports the file's error text, and QSaveFile leaves any
    // earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(request.toUtf8()) < 0 || !file.commit())
        throw ChvError(QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
}

} // namespace

void TfrmTables::ExportToQbxml() {
    // The request is built from a query read from a file, so the same administrator and statement
    // checks apply as when opening one.
    const std::optional<QString> select = chooseSelectText();
    if (!select)
        return;
    QString request;
    try {
        BusyScope busy(BusyChanged);
        ConsoleQuery query(m_dm, *select);
        query.fetchAll();
        // Every row is read before the request is built; today's date and the interest days
        // setting go into the request.
        request = BuildQbxmlRequest(QbxmlRowsFromResult(query.columns(), query.rows()), m_clock.today(),
                                    config().InterestDays);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    QString fileName = m_prompt.chooseSaveFile(Translate(QStringLiteral("Save invoice request")),
                                               config().DataPath + QStringLiteral("invoices.xml"),
                                               QStringLiteral("XML Files (*.xml);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xml");
    try {
        writeRequestFile(fileName, request);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    // With no delivery command set, the saved file ends the export.
    if (config().QbxmlDeliveryCommand.isEmpty())
        return;
    deliverQbxmlRequest(fileName);
}

void TfrmTables::deliverQbxmlRequest(const QString& requestFile) {
    // The company file the delivery command opens: proposed when it still exists, else its folder.
    const QFileInfo last(config().QRCompanyFile);
    QString start;
    if (!config().QRCompanyFile.isEmpty() && last.isFile())
        start = last.absoluteFilePath();
    else if (!config().QRCompanyFile.isEmpty() && last.absoluteDir().exists())
        start = last.absolutePath();
    const QString companyFile =
        m_prompt.chooseOpenFile(Translate(QStringLiteral("Select QuickBooks company file to open")), start,
                                QStringLiteral("QBW Files (*.QBW *.qbw);;All Files (*)"));
    if (companyFile.isEmpty())
        return;
    // The chosen company file is saved before delivery, so it is proposed next time even if
    // delivery fails.
    config().QRCompanyFile = companyFile;
    config().SaveUserSettings();
    QbxmlDeliveryResult result;
    try {
        BusyScope busy(BusyChanged);
        result = DeliverQbxmlRequest(config().QbxmlDeliveryCommand, requestFile, companyFile);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    if (result.succeeded()) {
        ShowMessageBox(m_prompt, Translate(QStringLiteral("The invoice request was delivered.")),
                       MessageIcon::Information);
        return;
    }
    // A failed delivery reports the exit status, followed by the command's error output when there
    // is any.
    QString text = Translate(QStringLiteral("The delivery command ended with exit status %1.")).arg(result.exitCode);
    if (!result.errorOutput.trimmed().isEmpty())
        text += QLatin1Char('\n') + result.errorOutput.trimmed();
    warn(text);
}

void TfrmTables::ExportToIif() {
    const std::optional<QString> select = chooseSelectText();
    if (!select)
        return;
    try {
        BusyScope busy(BusyChanged);
        ConsoleQuery query(m_dm, *select);
        query.fetchAll();
        // The file goes to a fixed name under the data path, with dates in the workstation's short
        // date format; no save dialog is shown.
        WriteIifFile(IifFileName(config().DataPath),
                     BuildIifFile(query.rows(), WorkstationLocale::current().shortDateFormat));
    } catch (const ChvError& error) {
        warn(error.message());
    }
}

void TfrmTables::ImportProjectFromMSProject() {
    // The import creates logins and sets their rates: an administrator's work.
    if (refusedToNonAdmin(QStringLiteral("Only administrators may import projects.")))
        return;
    const QString fileName =
        m_prompt.chooseOpenFile(Translate(QStringLiteral("Select MS Project XML file to import")), config().DataPath,
                                QStringLiteral("MS Project XML files (*.xml);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    ProjectImportSummary summary;
    try {
        BusyScope busy(BusyChanged);
        // The project file is read and imported in one step, and the summary of what was created
        // is shown only on success.
        summary = ImportProject(m_dm, ReadMspdiProjectFile(fileName));
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    reloadGrid();
    ShowMessageBox(m_prompt, summary.text(), MessageIcon::Information);
}

void TfrmTables::RunConsole() {
    if (refusedToNonAdmin(QStringLiteral("Only administrators may execute SQL queries.")))
        return;
    // The console text is split into statements first; an empty text does nothing.
    const QStringList statements = SqlScript::split(ConsoleText);
    if (statements.isEmpty())
        return;
    // A text that starts with one of these words, after blanks and opening parentheses, counts as
    // a query, so "(SELECT 1)" does.
    static const QRegularExpression query(
        QStringLiteral("^\\s*\\(*\\s*(SELECT|WITH|VALUES|PRAGMA|SHOW|EXPLAIN|DESCRIBE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Only a lone query opens as a result grid; a query among several statements runs as part of
    // the script.
    if (statements.size() == 1 && query.match(statements.first()).hasMatch()) {
        openConsole(statements.first(), false);
        return;
    }
    ConsoleError.clear();
    ConsoleResult.clear();
    try {
        if (statements.size() == 1) {
            // One statement reports the rows changed; a script reports how many statements it had,
            // so three statements give "Statements run: 3".
            const int rows = ExecuteConsoleStatement(m_dm, statements.first());
            ConsoleResult = Translate(QStringLiteral("Rows changed:")) + QLatin1Char(' ') + QString::number(rows);
        } else {
            ExecuteConsoleScript(m_dm, ConsoleText);
            ConsoleResult =
                Translate(QStringLiteral("Statements run:")) + QLatin1Char(' ') + QString::number(statements.size());
        }
    } catch (const ChvError& error) {
        ConsoleError = error.message();
    }
    emit changed();
}

void TfrmTables::NewSQLFile() {
    // Opens the default text program without a file; when no program is found or it fails to
    // start, the data folder is opened with xdg-open instead.
    const QString program = DefaultProgramFor(QStringLiteral(".txt"), m_launcher);
    if (program.isEmpty() || !LaunchFile(m_prompt, program, {}, m_launcher))
        LaunchFile(m_prompt, QStringLiteral("xdg-open"), {config().DataPath}, m_launcher);
}

void TfrmTables::EditSQLFile() {
    const QString fileName = chooseSqlFile(QStringLiteral("Select SQL file to open"));
    if (fileName.isEmpty())
        return;
    QString program = DefaultProgramFor(QStringLiteral(".txt"), m_launcher);
    // With no default text program, xdg-open gets the file.
    if (program.isEmpty())
        program = QStringLiteral("xdg-open");
    LaunchFile(m_prompt, program, {fileName}, m_launcher);
}
