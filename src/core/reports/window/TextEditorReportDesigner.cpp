/*
 * Serves as the report designer by handing the template file to the desktop's text editor. design
 * first saves a template that has no file yet to a place the user chooses. It uses startingLayout
 * when the engine's template has no bands. It then tries the default program for plain text, and
 * falls back to opening the file by its type.
 */
#include "reports/window/TextEditorReportDesigner.h"

#include "app/Messages.h"
#include "app/ShellHelpers.h"
#include "app/UserPrompt.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportTemplate.h"
#include "reports/engine/ReportEngine.h"

#include <QFileInfo>

namespace {

// A title and one line per row of the main report query: something to start from.
ReportTemplate startingLayout(const QString& sql, const QString& folder) {
    // The layout text is read with the chosen file's folder. Its SQL variable is then set to the
    // engine's query, or left empty when the engine has none.
    ReportTemplate layout = ReportTemplate::fromText(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<chronvale-report version="1">
  <data-sources>
    <data-source name="frxDBDataset1"/>
  </data-sources>
  <bands>
    <report-title name="ReportTitle1" height="30.2362">
      <text name="Title" width="680.315" height="26.4567" font-size="14" bold="true">New report   [varDateFrom] - [varDateTo]</text>
    </report-title>
    <master-data name="MasterData1" height="18.8976">
      <text name="LineStart" width="151.1811" height="18.8976" font-size="9">[frxDBDataset1."StartTime"]</text>
      <text name="LineLogin" left="151.1811" width="113.3858" height="18.8976" font-size="9">[frxDBDataset1."LoginID"]</text>
      <text name="LineProject" left="264.5669" width="113.3858" height="18.8976" font-size="9">[frxDBDataset1."ProjectID"]</text>
      <text name="LineComment" left="377.9528" width="302.3622" height="18.8976" font-size="9">[frxDBDataset1."Comments"]</text>
    </master-data>
  </bands>
</chronvale-report>
)"),
                                                     folder);
    layout.setVariable(QStringLiteral("SQL"), sql);
    return layout;
}

} // namespace

TextEditorReportDesigner::TextEditorReportDesigner(UserPrompt& prompt, ShellLauncher* launcher)
    : m_prompt(prompt)
    , m_launcher(launcher ? launcher : &DesktopShellLauncher::instance()) {}

void TextEditorReportDesigner::design(ReportEngine& engine) {
    QString file = engine.fileName();
    // A template that already has a file is opened as it stands, without being saved first.
    if (file.isEmpty()) {
        const QString folder = engine.reportTemplate().folder();
        file = m_prompt.chooseSaveFile(Translate(QStringLiteral("Save Report As")), folder,
                                       QStringLiteral("Custom Report (*.fr3)"));
        // Cancelling the save dialog ends the design with nothing written or opened.
        if (file.isEmpty())
            return;
        // Only a missing suffix is filled in: "Weekly" becomes "Weekly.fr3", while "Weekly.txt"
        // keeps its own.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".fr3");
        QString sql;
        if (engine.hasVariable(QStringLiteral("SQL")))
            sql = engine.variable(QStringLiteral("SQL"));
        const ReportTemplate& current = engine.reportTemplate();
        // A template without bands is replaced by the starting layout, whose folder is that of the
        // chosen file. A template with bands is saved as it is.
        if (current.bands().empty())
            startingLayout(sql, QFileInfo(file).absolutePath()).save(file);
        else
            current.save(file);
    }
    const QString editor = DefaultProgramFor(QStringLiteral("text/plain"), *m_launcher);
    // If no plain-text program is found, or it fails to start, LaunchFile opens the file by its
    // type and is given the prompt.
    if (!editor.isEmpty() && m_launcher->startProgram(editor, {file}))
        return;
    LaunchFile(m_prompt, file, {}, *m_launcher);
}
