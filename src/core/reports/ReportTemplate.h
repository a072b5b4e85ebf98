#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportPage.h"
#include "reports/ReportVariable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A report template: the page, the report variables, the names of the data sources it prints from and the bands
// with their objects. It is data only: nothing in it runs a program, and it reads no file except pictures inside
// its own folder. Stored as the XML text of ReportTemplateReader/ReportTemplateWriter (extension ".fr3"); every
// name of a band or object is unique in its template.
class ReportTemplate {
public:
    // The data sources the program binds: the main report query and the sub-report query.
    static const QString MainDataSource;   // "frxDBDataset1"
    static const QString DetailDataSource; // "frxDBDataset2"

    ReportTemplate() = default;
    ReportTemplate(ReportTemplate&&) = default;
    ReportTemplate& operator=(ReportTemplate&&) = default;

    // Reads a template file. Throws ChvError naming the file (and the line) when it cannot be read or is no valid
    // template.
    static ReportTemplate load(const QString& fileName);
    // Reads a template from its text; folder is where its pictures are. Throws ChvError naming the line.
    static ReportTemplate fromText(const QString& text, const QString& folder = QString());
    // The canonical text: fixed order of elements and attributes, attributes only where they differ from their
    // defaults, numbers with "." and at most four decimals. Reading it back gives the same template.
    QString toText() const;
    // Writes the canonical text to the file (replaced whole or not at all). Throws ChvError when the template is
    // not valid (validate) or the file cannot be written.
    void save(const QString& fileName) const;

    // An empty template: the default page, no variables, no data sources, no bands.
    void clear();

    ReportPage& page() { return m_page; }
    const ReportPage& page() const { return m_page; }
    // The folder of the file the template was loaded from (pictures are read from there); empty otherwise.
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    // Variables, found by name without regard to case, kept in their order.
    const QList<ReportVariable>& variables() const { return m_variables; }
    bool hasVariable(const QString& name) const;
    // The value text; throws MissingVariableError when the template has no variable of that name.
    QString variable(const QString& name) const;
    // Sets the value, adding the variable at the end when it is new.
    void setVariable(const QString& name, const QString& value);
    // Removes the variable of that name (any case); false when there is none.
    bool removeVariable(const QString& name);

    const QStringList& dataSources() const { return m_dataSources; }
    // Adds a data source name unless it is there already.
    void addDataSource(const QString& name);

    const std::vector<std::unique_ptr<ReportBand>>& bands() const { return m_bands; }
    // Appends a new band; a data band starts on the data source of its kind (master data on the main, detail data
    // on the detail data source).
    ReportBand& addBand(ReportBand::Kind kind, const QString& name);
    // Appends a band built elsewhere.
    ReportBand& addBand(std::unique_ptr<ReportBand> band);
    // Puts a band at a place in the layout order (0 first; the end when past it).
    ReportBand& insertBand(size_t index, std::unique_ptr<ReportBand> band);
    // Takes the band at that place out of the template (child bands go with it); the caller owns it.
    std::unique_ptr<ReportBand> takeBand(size_t index);
    // The band (child bands included) or object of that name; nullptr when none.
    ReportBand* findBand(const QString& name) const;
    ReportObject* findObject(const QString& name) const;
    // Moves the named object horizontally; throws ChvError when there is none of that name.
    void setObjectLeft(const QString& name, double left);
    // The group footer that closes the group of a group header; nullptr when the group has none.
    const ReportBand* groupFooterOf(const ReportBand& header) const;

    // Checks what the layout relies on: names present, unique and written like identifiers (letters, digits, "_",
    // not starting with a digit) so that expressions can name them, data bands on declared data sources, group
    // headers with a condition, every group footer closing an open group, detail data below master data, child
    // bands only as children. Throws ChvError describing the first fault.
    void validate() const;

private:
    ReportPage m_page;
    QString m_folder;
    QList<ReportVariable> m_variables;
    QStringList m_dataSources;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
};
