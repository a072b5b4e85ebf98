/*
 * Drives the widget-free designer. File commands go through the UserPrompt and the
 * DesignerDocument, and each ChvError is shown as a warning and makes the command return false.
 * The SQL and SubSQL variables hold each data source's statement, which DesignerQueries runs for
 * fields and tests. The preview lets prepareData rebuild the engine's queries before the engine
 * prepares the report. The constructor marks as transient those program variables that the saved
 * file lacks.
 */
#include "reports/designer/TfrmReportDesigner.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportTemplate.h"
#include "reports/engine/ReportEngine.h"

#include <QFileInfo>

#include <optional>

const QString TfrmReportDesigner::FileFilter = QStringLiteral("Custom Report (*.fr3);;Any File (*)");

TfrmReportDesigner::TfrmReportDesigner(ReportEngine& engine, UserPrompt& prompt, const QString& reportFolder,
                                       DesignerQueries queries, std::function<void(ReportEngine&)> prepareData)
    : m_engine(engine)
    , m_prompt(prompt)
    , m_reportFolder(reportFolder)
    , m_queries(std::move(queries))
    , m_prepareData(std::move(prepareData))
    , m_document(engine.reportTemplate()) {
    m_document.setFileName(engine.fileName());
    // The report window sets its variables before opening the designer; those the file does not hold stay out of it.
    QStringList transient;
    std::optional<ReportTemplate> stored;
    if (!engine.fileName().isEmpty()) {
        try {
            stored = ReportTemplate::load(engine.fileName());
        } catch (const ChvError&) {
            // No file to compare with: the variables count as the template's own.
        }
    }
    for (const QString& name : programVariables()) {
        // When the file loaded, a variable is transient only if the stored file lacks it; for
        // example, varLogin set by the window but absent from the .fr3 on disk. With no stored
        // template, variables are transient only for an unnamed template, so a file that failed to
        // load keeps them all.
        if (m_document.reportTemplate().hasVariable(name) &&
            (!stored ? engine.fileName().isEmpty() : !stored->hasVariable(name)))
            transient.append(name);
    }
    m_document.setTransientVariables(transient);
}

QString TfrmReportDesigner::caption() const {
    const QString file = m_document.fileName().isEmpty() ? Translate(QStringLiteral("New report"))
                                                         : QFileInfo(m_document.fileName()).fileName();
    return Translate(QStringLiteral("Report Designer")) + QStringLiteral(" - ") + file +
           (m_document.isModified() ? QStringLiteral(" *") : QString());
}

QString TfrmReportDesigner::startFolder() const {
    // A set report folder wins. Only without one does the current file's folder serve, and an
    // unnamed template gets the empty folder.
    if (!m_reportFolder.isEmpty() || m_document.fileName().isEmpty())
        return m_reportFolder;
    return QFileInfo(m_document.fileName()).absolutePath();
}

bool TfrmReportDesigner::fileOpen() {
    // Asks about unsaved changes before choosing a file, so cancelling keeps the current template.
    if (!mayClose())
        return false;
    const QString file =
        m_prompt.chooseOpenFile(Translate(QStringLiteral("Open Report")), startFolder(), Translate(FileFilter));
    if (file.isEmpty())
        return false;
    // The program's variables of the template closed serve the preview of the one opened.
    QList<ReportVariable> carried;
    // Collected before open replaces the template, since after that these values are gone.
    for (const QString& name : programVariables()) {
        if (m_document.reportTemplate().hasVariable(name))
            carried.append({name, m_document.reportTemplate().variable(name)});
    }
    try {
        m_document.open(file);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    m_document.carryVariables(carried);
    return true;
}

bool TfrmReportDesigner::fileSave() {
    if (m_document.fileName().isEmpty())
        return fileSaveAs();
    try {
        m_document.saveAs(m_document.fileName());
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    return true;
}

bool TfrmReportDesigner::fileSaveAs() {
    QString file =
        m_prompt.chooseSaveFile(Translate(QStringLiteral("Save Report As")), startFolder(), Translate(FileFilter));
    if (file.isEmpty())
        return false;
    // A name without a suffix gets .fr3: "Monthly" becomes "Monthly.fr3", while "Monthly.txt" is
    // kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".fr3");
    try {
        m_document.saveAs(file);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    return true;
}

bool TfrmReportDesigner::mayClose() {
    // The save offered is fileSave, which sends an unnamed template through Save As.
    return MayCloseUnsaved(m_prompt, m_document.isModified(), [this] { return fileSave(); });
}

QString TfrmReportDesigner::statementOf(const QString& dataSource) const {
    const QString variable =
        dataSource == ReportTemplate::DetailDataSource ? QStringLiteral("SubSQL") : QStringLiteral("SQL");
    const ReportTemplate& reportTemplate = m_document.reportTemplate();
    return reportTemplate.hasVariable(variable) ? reportTemplate.variable(variable) : QString();
}

void TfrmReportDesigner::setStatement(const QString& dataSource, const QString& sql) {
    const QString variable =
        dataSource == ReportTemplate::DetailDataSource ? QStringLiteral("SubSQL") : QStringLiteral("SQL");
    // Writes only on a real change. Nothing is written when the variable exists with the same
    // text, or when it is absent and the new text is empty; otherwise an absent variable would be
    // added as empty, with its own undo step.
    if (statementOf(dataSource) == sql && (m_document.reportTemplate().hasVariable(variable) || sql.isEmpty()))
        return;
    m_document.setVariable(variable, sql);
}

DesignerQueries::Result TfrmReportDesigner::fields(const QString& dataSource) const {
    // maxRows 0: only the field names are read.
    return m_queries.run(dataSource, statementOf(dataSource), 0);
}

DesignerQueries::Result TfrmReportDesigner::testStatement(const QString& dataSource, const QString& sql) const {
    return m_queries.run(dataSource, sql, TestRows);
}

const PreparedReport* TfrmReportDesigner::generatePreview() {
    try {
        // prepareData runs first so the engine's queries follow the edited template; a ChvError
        // from it or from prepareReport gives the warning and nullptr.
        if (m_prepareData)
            m_prepareData(m_engine);
        return &m_engine.prepareReport();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return nullptr;
    }
}

QStringList TfrmReportDesigner::programVariables() {
    return {QStringLiteral("varSystemDate"), QStringLiteral("varDateFrom"),    QStringLiteral("varDateTo"),
            QStringLiteral("varLogin"),      QStringLiteral("varTermCharge"),  QStringLiteral("varTermProject"),
            QStringLiteral("varTermClient"), QStringLiteral("varCurrencyStr"), QStringLiteral("varSalesTax"),
            QStringLiteral("varInterest")};
}

QStringList TfrmReportDesigner::systemValues() {
    return {QStringLiteral("Page#"), QStringLiteral("TotalPages#"), QStringLiteral("Line#")};
}
