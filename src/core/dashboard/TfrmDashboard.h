#pragma once

#include "app/ViewTypes.h"
#include "data/DashboardRecords.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

class Clock;
class TConfig;
class TDM;
class UserPrompt;

// The dashboard window without widgets: for the week and the month of the picked day, the hours per day stacked
// by project, the hours per client, billable against non-billable hours, and what is left of each client's
// deposit. Each chart is one grouped statement; the view draws what Refresh read.
class TfrmDashboard : public QObject {
    Q_OBJECT
public:
    TfrmDashboard(TConfig& config, TDM& dm, UserPrompt& prompt, Clock& clock);

    QString Caption() const { return QStringLiteral("Dashboard"); }

    // The day whose week and month are shown; today at the start.
    QDate DateEdit1;
    Command btnRefresh;
    Command btnClose;

    // One project's hours on each day of the week (seven values).
    struct ProjectWeek {
        QString projectId;
        QVector<double> hours;
    };

    // What the charts show, as the last Refresh read it.
    QDate weekStart;
    // The seven days' captions ("Mon 2"), from the first day of the week in the options.
    QStringList dayCaptions;
    QList<ProjectWeek> weekByProject;
    QString weekTitle;
    QDate monthStart;
    QString monthTitle;
    QList<ClientHours> monthByClient;
    BillableHours monthBillable;
    QList<DepositBalance> deposits;

    // What the charts draw: the largest accounts one by one and the rest together, so that a firm's week stays
    // readable ("Other projects", "Other clients"); the deposits that are lowest first.
    static constexpr int ChartedProjects = 8;
    static constexpr int ChartedClients = 10;
    static constexpr int ChartedDeposits = 12;
    QList<ProjectWeek> weekChart;
    QList<ClientHours> monthChart;
    QList<DepositBalance> depositChart;
    QString depositTitle;

    // The caption of an account ID in a chart: the ID, or "(none)" for records without one.
    static QString AccountCaption(const QString& id);

    // Reads the four charts for DateEdit1. A statement that fails is shown as a warning; the charts are then
    // empty.
    void Refresh();
    // The user picked a day: the charts follow it.
    void DateChosen(const QDate& date);

signals:
    void changed();

private:
    void clearCharts();
    void buildCharts();

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
};
