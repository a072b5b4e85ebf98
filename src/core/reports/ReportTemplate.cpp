/*
 * Holds a report template's page, variables, data sources and bands, and moves it between text and
 * memory. load reads a file and passes its text to fromText, which parses with
 * ReportTemplateReader and then validates. save validates first and then writes the output of
 * ReportTemplateWriter through QSaveFile. Bands are owned through unique_ptr in layout order, and
 * each can head a chain of child bands that the lookups walk. Variable names match without regard
 * to case; data source names match exactly.
 */
#include "reports/ReportTemplate.h"

#include "app/ChvError.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportTemplateWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

const QString ReportTemplate::MainDataSource = QStringLiteral("frxDBDataset1");
const QString ReportTemplate::DetailDataSource = QStringLiteral("frxDBDataset2");

ReportTemplate ReportTemplate::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("Could not read the report template %1: %2").arg(fileName, file.errorString()));
    // Kept as the template's folder so that relative picture files resolve against it.
    const QString folder = QFileInfo(fileName).absolutePath();
    try {
        return fromText(QString::fromUtf8(file.readAll()), folder);
    } catch (const ChvError& error) {
        // Parser errors already start with "Line N:", so the message becomes "Report template F:
        // Line N: ...". Validation errors carry no line.
        throw ChvError(QStringLiteral("Report template %1: %2").arg(fileName, error.message()));
    }
}

ReportTemplate ReportTemplate::fromText(const QString& text, const QString& folder) {
    // Editors on some systems start UTF-8 files with a byte order mark.
    ReportTemplate loaded = ReportTemplateReader::read(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    // Validation runs before the folder is set, so a template that fails validation is never
    // returned.
    loaded.validate();
    loaded.m_folder = folder;
    return loaded;
}

QString ReportTemplate::toText() const {
    return ReportTemplateWriter::write(*this);
}

void ReportTemplate::save(const QString& fileName) const {
    // Validating before the file is opened means an invalid template leaves any existing file
    // untouched.
    validate();
    QSaveFile file(fileName);
    // The conditions short-circuit: if open fails, nothing is written. The target is replaced only
    // by a successful commit, and errorString reports the step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(toText().toUtf8()) < 0 || !file.commit())
        throw ChvError(QStringLiteral("Could not write the report template %1: %2").arg(fileName, file.errorString()));
}

// m_folder is left unchanged, so pictures added later still resolve from the same folder.
void ReportTemplate::clear() {
    m_page = ReportPage();
    m_variables.clear();
    m_dataSources.clear();
    m_bands.clear();
}

bool ReportTemplate::hasVariable(const QString& name) const {
    for (const ReportVariable& variable : m_variables) {
        if (variable.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ReportTemplate::variable(const QString& name) const {
    for (const ReportVariable& variable : m_variables) {
        if (variable.name.compare(name, Qt::CaseInsensitive) == 0)
            return variable.value;
    }
    throw MissingVariableError(name);
}

void ReportTemplate::setVariable(const QString& name, const QString& value) {
    for (ReportVariable& variable : m_variables) {
        // The stored name keeps its first spelling: setVariable("TITLE", v) on a variable "Title"
        // changes only its value.
        if (variable.name.compare(name, Qt::CaseInsensitive) == 0) {
            variable.value = value;
            return;
        }
    }
    m_variables.append({name, value});
}

bool ReportTemplate::removeVariable(const QString& name) {
    for (qsizetype i = 0; i < m_variables.size(); ++i) {
        if (m_variables[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            m_variables.removeAt(i);
            return true;
        }
    }
    return false;
}

void ReportTemplate::addDataSource(const QString& name) {
    // The comparison is exact and case-sensitive, unlike the one for variables.
    if (!m_dataSources.contains(name))
        m_dataSources.append(name);
}

ReportBand& ReportTemplate::addBand(ReportBand::Kind kind, const QString& name) {
    auto band = std::make_unique<ReportBand>(kind);
    band->name = name;
    // Bands of other kinds leave dataSource empty.
    if (kind == ReportBand::Kind::MasterData)
        band->dataSource = MainDataSource;
    else if (kind == ReportBand::Kind::DetailData)
        band->dataSource = DetailDataSource;
    return addBand(std::move(band));
}

ReportBand& ReportTemplate::addBand(std::unique_ptr<ReportBand> band) {
    m_bands.push_back(std::move(band));
    return *m_bands.back();
}

ReportBand& ReportTemplate::insertBand(size_t index, std::unique_ptr<ReportBand> band) {
    // Out-of-range places are clamped: with 3 bands, index 10 appends at position 3.
    index = std::min(index, m_bands.size());
    return **m_bands.insert(m_bands.begin() + qsizetype(index), std::move(band));
}

std::unique_ptr<ReportBand> ReportTemplate::takeBand(size_t index) {
    // at() throws std::out_of_range for an index past the end before anything is erased; the slot
    // that was moved from is then removed.
    std::unique_ptr<ReportBand> band = std::move(m_bands.at(index));
    m_bands.erase(m_bands.begin() + qsizetype(index));
    return band;
}

ReportBand* ReportTemplate::findBand(const QString& name) const {
    for (const auto& band : m_bands) {
        // Each top-level band is checked, followed by its chain of child bands; the first match in
        // layout order wins.
        for (ReportBand* current = band.get(); current; current = current->child.get()) {
            if (current->name == name)
                return current;
        }
    }
    return nullptr;
}

ReportObject* ReportTemplate::findObject(const QString& name) const {
    for (const auto& band : m_bands) {
        for (ReportBand* current = band.get(); current; current = current->child.get()) {
            if (ReportObject* object = current->findObject(name))
                return object;
        }
    }
    return nullptr;
}

void ReportTemplate::setObjectLeft(const QString& name, double left) {
    ReportObject* object = findObject(name);
    if (!object)
        throw ChvError(QStringLiteral("The report has no object \"%1\"").arg(name));
    // Only the left position changes; the value is not checked.
    object->left = left;
}

const ReportBand* ReportTemplate::groupFooterOf(const ReportBand& header) const {
    // Footers close the innermost open group; count the groups opened after the header.
    bool inside = false;
    int nested = 0;
    // Example: H1, H2, F2, F1. For H1, H2 raises nested to 1, F2 lowers it back to 0, and F1 is
    // returned.
    for (const auto& band : m_bands) {
        if (band.get() == &header) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (band->kind() == ReportBand::Kind::GroupHeader) {
            ++nested;
        } else if (band->kind() == ReportBand::Kind::GroupFooter) {
            if (nested == 0)
                return band.get();
            --nested;
        }
    }
    return nullptr;
}

void ReportTemplate::validate() const {
    // Bands and objects share one set of names, so a band and an object cannot have the same name.
    QSet<QString> names;
    // where: "a band" or "an object on band "X"", for the message about a missing name.
    const auto claim = [&](const QString& name, const QString& where) {
        if (name.isEmpty())
            throw ChvError(QStringLiteral("There is %1 without a name").arg(where));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!identifier.match(name).hasMatch())
            throw ChvError(QStringLiteral("The name \"%1\" may hold only letters, digits and \"_\"").arg(name));
        if (names.contains(name))
            throw ChvError(QStringLiteral("The name \"%1\" is used twice").arg(name));
        names.insert(name);
    };
    int openGroups = 0;
    bool masterSeen = false;
    // This is a single pass in layout order, and both the footer check and the detail-after-master
    // check depend on that order. A group header left without a footer is accepted, which matches
    // groupFooterOf returning nullptr.
    for (const auto& band : m_bands) {
        if (band->kind() == ReportBand::Kind::Child)
            throw ChvError(
                QStringLiteral("The child band \"%1\" must stand inside the band it follows").arg(band->name));
        if (band->kind() == ReportBand::Kind::GroupHeader) {
            if (band->condition.trimmed().isEmpty())
                throw ChvError(QStringLiteral("The group header \"%1\" has no condition").arg(band->name));
            ++openGroups;
        }
        if (band->kind() == ReportBand::Kind::GroupFooter) {
            if (openGroups == 0)
                throw ChvError(QStringLiteral("The group footer \"%1\" has no group header before it").arg(band->name));
            --openGroups;
        }
        if (band->kind() == ReportBand::Kind::MasterData)
            masterSeen = true;
        if (band->kind() == ReportBand::Kind::DetailData && !masterSeen)
            throw ChvError(QStringLiteral("The detail band \"%1\" has no master data band before it").arg(band->name));
        // The data source is compared case-sensitively against the declared names.
        if (band->isDataBand() && !m_dataSources.contains(band->dataSource))
            throw ChvError(QStringLiteral("The band \"%1\" prints from the undeclared data source \"%2\"")
                               .arg(band->name, band->dataSource));
        // Only the first band in each chain may have a kind other than Child; every band and
        // object in the chain has its name claimed.
        for (const ReportBand* current = band.get(); current; current = current->child.get()) {
            if (current != band.get() && current->kind() != ReportBand::Kind::Child)
                throw ChvError(QStringLiteral("The band \"%1\" cannot be a child band").arg(current->name));
            claim(current->name, QStringLiteral("a band"));
            for (const auto& object : current->objects)
                claim(object->name, QStringLiteral("an object on band \"%1\"").arg(current->name));
        }
    }
}
