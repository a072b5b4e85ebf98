#pragma once

#include "reports/ReportTemplate.h"
#include "reports/UserFunctionRegistry.h"
#include "reports/ValueFormatting.h"
#include "reports/prepared/PreparedReport.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class ReportDataSource;
class ReportDesigner;
class ReportPreviewer;
class ReportPrinter;

// The report engine as the report window uses it: holds one template, the data sources bound by name
// (frxDBDataset1, the main report query; frxDBDataset2, the sub-report query), the user functions, and the report
// last prepared from them. Preparing lays the template out over the rows (ReportLayout); the prepared report is
// what is printed, previewed and exported. Printing, the preview and the designer are windows: the widget side
// gives them as seams, which stay unset in a program without windows.
//
// After every successful generation the engine signals endOfDocument once, whatever the generation was for
// (printing, preview, PDF export, the designer's preview); a generation that fails signals nothing.
class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject* parent = nullptr);
    ~ReportEngine() override;

    // Template
    // Reads the template file; the previous template and prepared report are dropped. Throws ChvError naming the
    // file when it cannot be read or is no valid template (the engine then holds an empty template).
    void loadFromFile(const QString& fileName);
    // An empty template, and no prepared report.
    void clear();
    // The file last loaded; empty after clear.
    const QString& fileName() const { return m_fileName; }
    ReportTemplate& reportTemplate() { return m_template; }
    const ReportTemplate& reportTemplate() const { return m_template; }

    // Variables, by name without regard to case
    // The value text. Throws MissingVariableError (a ChvError) when the template has no such variable.
    QString variable(const QString& name) const { return m_template.variable(name); }
    bool hasVariable(const QString& name) const { return m_template.hasVariable(name); }
    // Sets the value (a report expression: texts in single quotes), adding the variable when it is new.
    void setVariable(const QString& name, const QString& value) { m_template.setVariable(name, value); }

    // Data sources
    // Binds the data source name to a source the caller keeps alive while bound (nullptr unbinds).
    void bindDataSource(const QString& name, ReportDataSource* source);

    // User functions: registered with their declaration, answered by the registry's one callback.
    UserFunctionRegistry& userFunctions() { return m_userFunctions; }

    // Objects
    // The object of that name in the template; nullptr when none.
    ReportObject* findObject(const QString& name) const { return m_template.findObject(name); }
    // Moves the object horizontally (screen units). Throws ChvError when the template has no object of that name.
    void setObjectLeft(const QString& name, double left) { m_template.setObjectLeft(name, left); }

    // How values print (separators, date formats, currency symbol); the workstation's by default.
    void setFormatting(const ValueFormatting& formatting) { m_formatting = formatting; }

    // Generating and output
    // Generates the report and signals endOfDocument. Throws ChvError when the template is wrong (naming the
    // object and the expression) or a query fails; the previous prepared report is gone either way.
    const PreparedReport& prepareReport();
    // The report last prepared; nullptr when none.
    const PreparedReport* preparedReport() const { return m_prepared.get(); }
    // Writes the prepared report as a PDF file, without asking anything. Throws ChvError when no report is
    // prepared or the file cannot be written.
    void exportToPdf(const QString& fileName) const;
    // A page of the prepared report as an image (from 0). Throws ChvError when there is no such page.
    QImage renderPage(int pageIndex, int dpi) const;

    // The windows, given by the widget side; each throws ChvError when its seam is not set.
    void setPrinter(ReportPrinter* printer) { m_printer = printer; }
    void setPreviewer(ReportPreviewer* previewer) { m_previewer = previewer; }
    void setDesigner(ReportDesigner* designer) { m_designer = designer; }
    // Prints the prepared report (the print dialog first). Returns false when the user cancelled.
    bool printPreparedReport();
    // Shows the preview, which generates the report.
    void showPreview();
    // Opens the designer on the template, modally.
    void design();

signals:
    // A report was generated. Slots must not throw: a slot that can fail catches its own errors.
    void endOfDocument();

private:
    const PreparedReport& requirePrepared() const;

    ReportTemplate m_template;
    QString m_fileName;
    QHash<QString, ReportDataSource*> m_dataSources;
    UserFunctionRegistry m_userFunctions;
    ValueFormatting m_formatting;
    std::unique_ptr<PreparedReport> m_prepared;
    ReportPrinter* m_printer = nullptr;
    ReportPreviewer* m_previewer = nullptr;
    ReportDesigner* m_designer = nullptr;
};
