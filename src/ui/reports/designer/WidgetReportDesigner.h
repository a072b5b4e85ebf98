#pragma once

#include "reports/designer/DesignerQueries.h"
#include "reports/engine/ReportDesigner.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;
class UserPrompt;

// Opens the report designer window (TfrmReportDesignerView) on the engine's template, modally. A template without
// bands and SQL (New Report) starts with the main report query over TimeHist and a master data band. The designer's
// statements run on the database the program hands in, with the filters and dialect of the report window when it hands
// in a composer; its preview generates through the engine after the window's prepareData, when set.
class WidgetReportDesigner : public ReportDesigner {
public:
    // database: the program's connection as it is when the designer opens.
    WidgetReportDesigner(UserPrompt& prompt, std::function<QSqlDatabase()> database, QWidget* parent = nullptr);

    // Where Open and Save As start.
    void setReportFolder(const QString& folder) { m_reportFolder = folder; }
    // The report window's composition of a statement (its filters, the dialect); none: as written.
    void setComposer(DesignerQueries::Composer composer) { m_composer = std::move(composer); }
    // Run before each preview so that the report window can set its queries from the edited template.
    void setPrepareData(std::function<void(ReportEngine&)> prepareData) { m_prepareData = std::move(prepareData); }

    void design(ReportEngine& engine) override;

private:
    UserPrompt& m_prompt;
    std::function<QSqlDatabase()> m_database;
    QWidget* m_parent;
    QString m_reportFolder;
    DesignerQueries::Composer m_composer;
    std::function<void(ReportEngine&)> m_prepareData;
};
