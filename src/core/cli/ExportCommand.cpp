/*
 * Exports one data-manager table to a CSV file by driving TfrmTables as the window would: the
 * table is found by name, its entry picked, the file handed to the prompt as the chosen file, and
 * ExportToCsv run. The prompt's refusals are cleared first and checked after each step, so a
 * rights check or a failed write becomes a Refused exit.
 */
#include "ExportCommand.h"

#include "CommandLine.h"
#include "ConsolePrompt.h"
#include "data/TDM.h"
#include "tables/TableEntries.h"
#include "tables/TfrmTables.h"

#include <QFileInfo>

ExportCommand::ExportCommand(TDM& dm, ConsolePrompt& prompt, WindowFactory& windows, Clock& clock)
    : m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock) {}

void ExportCommand::run(const CommandLine& command, CommandResult& result) {
    // The table by its name in the database, its entry in the list or the name the export proposes.
    int entry = -1;
    QStringList names;
    // Entries with no table are skipped and left out of the names in the error message. The first
    // entry whose table, list text or data set name matches wins, so the list text works as well
    // as the table name.
    for (int i = 0; i < TableEntries().size(); ++i) {
        const TableEntry& candidate = TableEntries().at(i);
        if (candidate.table.isEmpty())
            continue;
        names << candidate.table;
        for (const QString& name : {candidate.table, candidate.text, candidate.dataSetName}) {
            if (entry < 0 && name.compare(command.table, Qt::CaseInsensitive) == 0)
                entry = i;
        }
    }
    if (entry < 0) {
        result.fail(ExitCode::Refused,
                    QStringLiteral("There is no table %1. The tables are: %2.").arg(command.table, names.join(u", ")));
        return;
    }
    TfrmTables window(m_dm, m_prompt, m_windows, m_clock);
    m_prompt.clearRefusals();
    window.PickEntry(entry);
    // PickEntry is where the login's view rights apply; a refusal is reported through the prompt.
    if (m_prompt.refused()) {
        result.fail(ExitCode::Refused);
        return;
    }
    QString file = QFileInfo(command.csvFile).absoluteFilePath();
    // The chosen file is set only around the export and reset afterwards, so a later file question
    // is not answered with it.
    m_prompt.setChosenFile(file);
    window.ExportToCsv();
    m_prompt.setChosenFile(QString());
    if (m_prompt.refused()) {
        result.fail(ExitCode::Refused);
        return;
    }
    // The export gives a name without an extension the one its file chooser proposes.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".CSV");
    result.line(QStringLiteral("Exported %1 rows of %2 to %3")
                    .arg(window.Grid.count())
                    .arg(TableEntries().at(entry).table, file));
}
