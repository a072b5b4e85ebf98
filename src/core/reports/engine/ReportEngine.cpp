/*
 * Holds one template, the data sources bound by name and the last prepared report, and sends every
 * output through that stored report. prepareReport is the one place that builds it, from the
 * template, user functions, formatting and bound sources through ReportLayout, and it then signals
 * endOfDocument. PDF export, page images and printing read it through requirePrepared, so
 * prepareReport must run first; the preview and the designer get the engine itself. The window
 * seams are plain pointers the engine does not own and checks for null before each use.
 */
#include "reports/engine/ReportEngine.h"

#include "app/ChvError.h"
#include "reports/engine/ReportDesigner.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/engine/ReportPrinter.h"
#include "reports/layout/ReportLayout.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/prepared/ReportPdfWriter.h"

#include <QFileInfo>

ReportEngine::ReportEngine(QObject* parent)
    : QObject(parent)
    , m_formatting(ValueFormatting::fromWorkstation()) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::loadFromFile(const QString& fileName) {
    // Clearing first means a load that throws leaves an empty template and no file name, since
    // m_fileName is set only after load returns.
    clear();
    m_template = ReportTemplate::load(fileName);
    m_fileName = fileName;
}

void ReportEngine::clear() {
    m_template.clear();
    m_template.setFolder(QString());
    m_fileName.clear();
    m_prepared.reset();
}

void ReportEngine::bindDataSource(const QString& name, ReportDataSource* source) {
    if (source)
        m_dataSources.insert(name, source);
    else
        m_dataSources.remove(name);
}

const PreparedReport& ReportEngine::prepareReport() {
    // Dropped before layout runs, so a failed generation leaves no prepared report and emits
    // nothing.
    m_prepared.reset();
    ReportLayout layout(m_template, &m_userFunctions, m_formatting, m_dataSources);
    auto prepared = std::make_unique<PreparedReport>(layout.run());
    // For "C:/rep/Invoice.month.tpl" the title is "Invoice.month"; a template that was never
    // loaded from a file gives an empty title.
    prepared->title = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).completeBaseName();
    m_prepared = std::move(prepared);
    // Emitted after m_prepared is set, so a slot can already read preparedReport().
    emit endOfDocument();
    return *m_prepared;
}

const PreparedReport& ReportEngine::requirePrepared() const {
    if (!m_prepared)
        throw ChvError(QStringLiteral("No report has been prepared"));
    return *m_prepared;
}

void ReportEngine::exportToPdf(const QString& fileName) const {
    ReportPdfWriter::write(requirePrepared(), fileName);
}

QImage ReportEngine::renderPage(int pageIndex, int dpi) const {
    const PreparedReport& report = requirePrepared();
    // The message counts pages from 1: index 3 of a three-page report reports "no page 4".
    if (pageIndex < 0 || pageIndex >= int(report.pages.size()))
        throw ChvError(QStringLiteral("The report has no page %1").arg(pageIndex + 1));
    return PreparedPagePainter::renderPage(report, pageIndex, dpi);
}

bool ReportEngine::printPreparedReport() {
    if (!m_printer)
        throw ChvError(QStringLiteral("Printing is not available here"));
    return m_printer->print(requirePrepared());
}

void ReportEngine::showPreview() {
    if (!m_previewer)
        throw ChvError(QStringLiteral("The report preview is not available here"));
    m_previewer->showPreview(*this);
}

void ReportEngine::design() {
    if (!m_designer)
        throw ChvError(QStringLiteral("The report designer is not available here"));
    m_designer->design(*this);
}
