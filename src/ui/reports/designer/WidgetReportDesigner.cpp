/*
 * Opens the designer modally on the engine's template, building a fresh model on each call and
 * seeding a blank template as a new report before the window is shown.
 */
#include "WidgetReportDesigner.h"

#include "TfrmReportDesignerView.h"
#include "reports/ReportTemplate.h"
#include "reports/designer/TfrmReportDesigner.h"
#include "reports/engine/ReportEngine.h"

WidgetReportDesigner::WidgetReportDesigner(UserPrompt& prompt, std::function<QSqlDatabase()> database, QWidget* parent)
    : m_prompt(prompt)
    , m_database(std::move(database))
    , m_parent(parent) {}

void WidgetReportDesigner::design(ReportEngine& engine) {
    const ReportTemplate& current = engine.reportTemplate();
    // A new report (the report window cleared the template): no bands and no statement of its own yet.
    const bool empty = current.bands().empty() && !current.hasVariable(QStringLiteral("SQL"));
    // The connection is fetched here, so the designer works on it as it is now; with no provider
    // set it gets a default-constructed QSqlDatabase.
    TfrmReportDesigner model(engine, m_prompt, m_reportFolder,
                             DesignerQueries(m_database ? m_database() : QSqlDatabase(), m_composer), m_prepareData);
    if (empty)
        model.document().startNewReport();
    TfrmReportDesignerView view(model, m_parent);
    // exec blocks until the window closes, so the model and view on the stack outlive it.
    view.exec();
}
