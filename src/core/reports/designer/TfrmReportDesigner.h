#pragma once

#include "reports/designer/DesignerDocument.h"
#include "reports/designer/DesignerQueries.h"

#include <QObject>
#include <QString>

#include <functional>

class ReportEngine;
struct PreparedReport;
class UserPrompt;

// The report designer as the user sees it, without widgets: the engine's template under design (DesignerDocument),
// the file commands (Open, Save, Save As, starting in the report folder, with "Save changes?" before the template is
// closed or replaced), the fields of the two data sources for the data tree, the SQL editor's "Test" and the
// preview, which generates the edited template through the engine so that the end-of-document work runs as for any
// report. Errors are shown as warnings; the template stays as it was.
class TfrmReportDesigner : public QObject {
    Q_OBJECT
public:
    // The template format's file filter for the file choosers.
    static const QString FileFilter; // "Custom Report (*.fr3);;Any File (*)"
    static const int TestRows = 50;

    // reportFolder: where Open and Save As start (without one, the folder of the template's file). prepareData, when
    // set, runs before each preview so that the report window can compose its queries from the edited template (its
    // SQL, filters and variables).
    TfrmReportDesigner(ReportEngine& engine, UserPrompt& prompt, const QString& reportFolder, DesignerQueries queries,
                       std::function<void(ReportEngine&)> prepareData = {});

    DesignerDocument& document() { return m_document; }
    ReportEngine& engine() { return m_engine; }
    UserPrompt& prompt() { return m_prompt; }
    const QString& reportFolder() const { return m_reportFolder; }
    // "Report Designer - " and the file name, with "*" while there are unsaved changes.
    QString caption() const;

    // File commands; each returns true when it was done (false when cancelled or refused, with the reason shown).
    bool fileOpen();
    bool fileSave();
    bool fileSaveAs();
    // Whether the designer may close: asks "Save changes?" when the template changed.
    bool mayClose();

    // The SQL of a data source's query in the template: SQL for frxDBDataset1, SubSQL for frxDBDataset2.
    QString statementOf(const QString& dataSource) const;
    // Sets the SQL (or SubSQL) variable as one undo step.
    void setStatement(const QString& dataSource, const QString& sql);
    // The fields of a data source, from running its statement; the error is in the result.
    DesignerQueries::Result fields(const QString& dataSource) const;
    // Runs a statement as the editor holds it, with the current filters, for its first TestRows rows.
    DesignerQueries::Result testStatement(const QString& dataSource, const QString& sql) const;

    // Generates the report from the template as edited (not saved). Returns nullptr, after a warning naming the
    // fault, when it cannot be generated.
    const PreparedReport* generatePreview();

    // Report variables the program sets before every report, and the fields a report can always print.
    static QStringList programVariables();
    static QStringList systemValues();

private:
    QString startFolder() const;

    ReportEngine& m_engine;
    UserPrompt& m_prompt;
    QString m_reportFolder;
    DesignerQueries m_queries;
    std::function<void(ReportEngine&)> m_prepareData;
    DesignerDocument m_document;
};
