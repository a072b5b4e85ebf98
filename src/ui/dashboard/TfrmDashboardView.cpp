/*
 * Draws the dashboard dialog's four charts from a TfrmDashboard model and forwards the date field
 * and Refresh to it. The model's changed signal calls applyModel, which writes the date without
 * reporting it back and redraws every chart. Each draw gives its view a brand-new chart, so no
 * series or axis is carried over from an earlier apply. Both per-client bar charts go through
 * drawClientBars, and every value axis comes from hoursAxis.
 */
#include "TfrmDashboardView.h"

#include "app/Messages.h"
#include "dashboard/TfrmDashboard.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

// Antialiased, and at least 420 by 260 pixels.
QChartView* chartView(const QString& name) {
    auto* view = new QChartView;
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 260);
    return view;
}

// A fresh chart for the view, with the title; the view owns it and frees the one it showed before.
QChart* freshChart(QChartView* view, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
    return chart;
}

// A value axis for hours that starts at 0 (or below, for an overdrawn deposit) and ends on a round number.
QValueAxis* hoursAxis(double low, double high) {
    auto* axis = new QValueAxis;
    // With bars from -3 to 17.5 the range starts at -3 and applyNiceNumbers widens it to round
    // ticks; with no hours at all the high end becomes 1, so an empty chart still has the range 0
    // to 1.
    axis->setRange(std::min(0.0, low), std::max(high, 1.0));
    axis->applyNiceNumbers();
    // %.6g gives up to six significant digits without trailing zeros: 8 shows as "8", 7.25 as
    // "7.25".
    axis->setLabelFormat(QStringLiteral("%.6g"));
    axis->setTitleText(Translate(QStringLiteral("Hours")));
    return axis;
}

// One bar per client with its hours, in the order given from the top down, on an hours axis that reaches below 0
// for an overdrawn deposit.
void drawClientBars(QChart* chart, const QString& caption, const QList<std::pair<QString, double>>& bars) {
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(caption);
    QStringList clients;
    double lowest = 0, highest = 0;
    // A horizontal bar chart draws its first category at the bottom.
    for (auto it = bars.crbegin(); it != bars.crend(); ++it) {
        clients << TfrmDashboard::AccountCaption(it->first);
        *set << it->second;
        // Both limits start at 0, so the axis always includes 0 even when every bar is positive.
        lowest = std::min(lowest, it->second);
        highest = std::max(highest, it->second);
    }
    series->append(set);
    series->setLabelsVisible(true);
    // Bar labels use the same six significant digits as the axis.
    series->setLabelsPrecision(6);
    chart->addSeries(series);
    auto* axis = new QBarCategoryAxis;
    axis->append(clients);
    chart->addAxis(axis, Qt::AlignLeft);
    series->attachAxis(axis);
    QValueAxis* hours = hoursAxis(lowest, highest);
    chart->addAxis(hours, Qt::AlignBottom);
    series->attachAxis(hours);
    // The chart has a single set, so it shows no legend.
    chart->legend()->setVisible(false);
}

} // namespace

TfrmDashboardView::TfrmDashboardView(TfrmDashboard& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmDashboard"));
    setWindowTitle(Translate(m_model.Caption()));
    auto* lblDate = new QLabel(Translate(QStringLiteral("Week and month of:")));
    lblDate->setObjectName(QStringLiteral("lblDate"));
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("DateEdit1"));
    m_date->setCalendarPopup(true);
    lblDate->setBuddy(m_date);
    m_btnRefresh = new QPushButton(Translate(m_model.btnRefresh.caption));
    m_btnRefresh->setObjectName(m_model.btnRefresh.name);
    m_btnRefresh->setShortcut(QKeySequence(m_model.btnRefresh.shortcut));
    m_btnRefresh->setToolTip(Translate(m_model.btnRefresh.hint));
    m_btnClose = new QPushButton(Translate(m_model.btnClose.caption));
    m_btnClose->setObjectName(m_model.btnClose.name);
    m_chtWeek = chartView(QStringLiteral("chtWeek"));
    m_chtClients = chartView(QStringLiteral("chtClients"));
    m_chtBillable = chartView(QStringLiteral("chtBillable"));
    m_chtDeposits = chartView(QStringLiteral("chtDeposits"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblDate);
    top->addWidget(m_date);
    top->addStretch(1);
    top->addWidget(m_btnRefresh);
    top->addWidget(m_btnClose);
    auto* charts = new QGridLayout;
    charts->addWidget(m_chtWeek, 0, 0);
    charts->addWidget(m_chtClients, 0, 1);
    charts->addWidget(m_chtBillable, 1, 0);
    charts->addWidget(m_chtDeposits, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(charts, 1);
    resize(1200, 820);

    connect(&m_model, &TfrmDashboard::changed, this, &TfrmDashboardView::applyModel);
    connect(m_date, &QDateEdit::dateChanged, &m_model, &TfrmDashboard::DateChosen);
    connect(m_btnRefresh, &QPushButton::clicked, &m_model, &TfrmDashboard::Refresh);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Draws the charts once from what the model holds at construction, before any changed signal
    // arrives.
    applyModel();
}

void TfrmDashboardView::applyModel() {
    {
        // Blocks dateChanged while the model's date is written, so applying does not report it
        // back to the model through DateChosen.
        const QSignalBlocker blocker(m_date);
        m_date->setDate(m_model.DateEdit1);
    }
    drawWeek();
    drawClients();
    drawBillable();
    drawDeposits();
}

void TfrmDashboardView::drawWeek() {
    QChart* chart = freshChart(m_chtWeek, m_model.weekTitle);
    auto* series = new QStackedBarSeries;
    double highest = 0;
    // The axis must reach the tallest stack, not the tallest piece: a day with 3 and 4.5 hours
    // from two projects stacks to 7.5.
    QVector<double> dayTotals(7, 0.0);
    for (const TfrmDashboard::ProjectWeek& project : m_model.weekChart) {
        auto* set = new QBarSet(TfrmDashboard::AccountCaption(project.projectId));
        for (int day = 0; day < 7; ++day) {
            *set << project.hours.value(day);
            dayTotals[day] += project.hours.value(day);
        }
        series->append(set);
    }
    for (double total : dayTotals)
        highest = std::max(highest, total);
    chart->addSeries(series);
    auto* days = new QBarCategoryAxis;
    days->append(m_model.dayCaptions);
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    QValueAxis* hours = hoursAxis(0, highest);
    chart->addAxis(hours, Qt::AlignLeft);
    series->attachAxis(hours);
    // With no projects the chart shows only its axes and no legend.
    chart->legend()->setVisible(!m_model.weekChart.isEmpty());
}

void TfrmDashboardView::drawClients() {
    QChart* chart = freshChart(m_chtClients,
                               Translate(QStringLiteral("Hours per client,")) + QLatin1Char(' ') + m_model.monthTitle);
    QList<std::pair<QString, double>> bars;
    for (const auto& client : m_model.monthChart)
        bars.append({client.clientId, client.hours});
    drawClientBars(chart, Translate(QStringLiteral("Hours")), bars);
}

void TfrmDashboardView::drawBillable() {
    QChart* chart = freshChart(m_chtBillable, Translate(QStringLiteral("Billable and non-billable hours,")) +
                                                  QLatin1Char(' ') + m_model.monthTitle);
    auto* series = new QPieSeries;
    const BillableHours& split = m_model.monthBillable;
    const auto slice = [series](const QString& caption, double hours) {
        // The slice caption carries the hours with two decimals, for example 12.5 hours as
        // "12.50".
        QPieSlice* piece = series->append(caption + QStringLiteral(": ") + QString::number(hours, 'f', 2), hours);
        // A zero slice has no area, so its label is hidden.
        piece->setLabelVisible(hours > 0);
    };
    slice(Translate(QStringLiteral("Billable")), split.billable);
    slice(Translate(QStringLiteral("Non-billable")), split.nonBillable);
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignRight);
}

void TfrmDashboardView::drawDeposits() {
    QChart* chart = freshChart(m_chtDeposits, m_model.depositTitle);
    QList<std::pair<QString, double>> bars;
    for (const auto& client : m_model.depositChart)
        bars.append({client.clientId, client.hoursLeft()});
    drawClientBars(chart, Translate(QStringLiteral("Hours left")), bars);
}
