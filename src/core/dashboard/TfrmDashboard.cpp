/*
 * Reads and shapes the dashboard's figures. Refresh clears every chart and derives the week start,
 * day captions and titles from DateEdit1 and the options' first weekday. It then runs the reads
 * for the week's hours per project and day, the month's hours per client, the billable split and
 * the deposit balances. buildCharts turns those raw lists into what is drawn, sorting and capping
 * them. A ChvError empties the charts again and is shown as a warning, and changed() is emitted
 * either way.
 */
#include "TfrmDashboard.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"

#include <QLocale>
#include <QMap>
#include <algorithm>
#include <numeric>

TfrmDashboard::TfrmDashboard(TConfig& config, TDM& dm, UserPrompt& prompt, Clock& clock)
    : m_config(config)
    , m_dm(dm)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("frmDashboard"));
    // The starting day comes from the Clock passed in rather than the system date.
    DateEdit1 = clock.today();
    btnRefresh = Command{QStringLiteral("btnRefresh"), QStringLiteral("&Refresh"), QStringLiteral("F5"),
                         QStringLiteral("Read the figures again")};
    btnClose = Command{QStringLiteral("btnClose"), QStringLiteral("&Close"), QString(), QString()};
}

QString TfrmDashboard::AccountCaption(const QString& id) {
    return id.isEmpty() ? Translate(QStringLiteral("(none)")) : id;
}

// Also restores the deposit title without counts, since buildCharts only rewrites it when it cuts
// the list.
void TfrmDashboard::clearCharts() {
    weekByProject.clear();
    monthByClient.clear();
    monthBillable = BillableHours{};
    deposits.clear();
    weekChart.clear();
    monthChart.clear();
    depositChart.clear();
    depositTitle = Translate(QStringLiteral("Deposit hours left"));
}

void TfrmDashboard::buildCharts() {
    const auto weekTotal = [](const ProjectWeek& project) {
        return std::accumulate(project.hours.cbegin(), project.hours.cend(), 0.0);
    };
    // A stable sort by week total, largest first, so equal totals keep the project-ID order that
    // Refresh's QMap produced.
    weekChart = weekByProject;
    std::stable_sort(weekChart.begin(), weekChart.end(),
                     [&weekTotal](const ProjectWeek& a, const ProjectWeek& b) { return weekTotal(a) > weekTotal(b); });
    // With more than 8 projects, the first 7 stay and the rest are summed day by day into "Other
    // projects", so 8 series remain; for example, 11 projects give 7 plus one series summing the
    // other 4.
    if (weekChart.size() > ChartedProjects) {
        ProjectWeek others{Translate(QStringLiteral("Other projects")), QVector<double>(7, 0.0)};
        for (qsizetype i = ChartedProjects - 1; i < weekChart.size(); ++i) {
            for (int day = 0; day < 7; ++day)
                others.hours[day] += weekChart[i].hours[day];
        }
        weekChart.erase(weekChart.begin() + (ChartedProjects - 1), weekChart.end());
        weekChart << others;
    }

    monthChart = monthByClient;
    std::stable_sort(monthChart.begin(), monthChart.end(),
                     [](const ClientHours& a, const ClientHours& b) { return a.hours > b.hours; });
    // Clients are folded the same way: beyond 10, the first 9 stay and the rest are summed into
    // "Other clients".
    if (monthChart.size() > ChartedClients) {
        ClientHours others{Translate(QStringLiteral("Other clients")), 0.0};
        for (qsizetype i = ChartedClients - 1; i < monthChart.size(); ++i)
            others.hours += monthChart[i].hours;
        monthChart.erase(monthChart.begin() + (ChartedClients - 1), monthChart.end());
        monthChart << others;
    }

    depositChart = deposits;
    // Deposits are sorted lowest hours left first and are only cut, never summed; with 20 clients,
    // the 12 lowest are drawn and the title reads "the 12 lowest of 20 clients".
    std::stable_sort(depositChart.begin(), depositChart.end(),
                     [](const DepositBalance& a, const DepositBalance& b) { return a.hoursLeft() < b.hoursLeft(); });
    if (depositChart.size() > ChartedDeposits) {
        depositChart.erase(depositChart.begin() + ChartedDeposits, depositChart.end());
        depositTitle = Translate(QStringLiteral("Deposit hours left, the %1 lowest of %2 clients"))
                           .arg(ChartedDeposits)
                           .arg(deposits.size());
    }
}

void TfrmDashboard::Refresh() {
    clearCharts();
    // wrdDOW counts from 0 for Sunday; WeekStart and DayName from 1.
    weekStart = WeekStart(DateEdit1, m_config.wrdDOW + 1);
    monthStart = QDate(DateEdit1.year(), DateEdit1.month(), 1);
    dayCaptions.clear();
    for (int day = 0; day < 7; ++day) {
        const QDate date = weekStart.addDays(day);
        // For example, with wrdDOW 1 (Monday), day 0 gives DayName(2) and day 6 gives (1+6)%7+1 =
        // 1, which is Sunday.
        dayCaptions << DayName((m_config.wrdDOW + day) % 7 + 1, 3) + QLatin1Char(' ') + QString::number(date.day());
    }
    // An English locale keeps the month names in the titles fixed whatever the system language.
    const QLocale english(QLocale::English);
    weekTitle = Translate(QStringLiteral("Hours per day, week of")) + QLatin1Char(' ') +
                english.toString(weekStart, QStringLiteral("d MMMM yyyy"));
    monthTitle = english.toString(monthStart, QStringLiteral("MMMM yyyy"));
    try {
        // A QMap groups the rows by project ID and keeps projects in ID order. Each vector gets
        // seven zeros on its project's first row, and row.day, which must be 0 to 6, picks the
        // slot, so several rows for one day add up.
        QMap<QString, QVector<double>> byProject;
        for (const ProjectDayHours& row : WeekHoursByProject(m_dm, weekStart)) {
            QVector<double>& hours = byProject[row.projectId];
            if (hours.isEmpty())
                hours.fill(0.0, 7);
            hours[row.day] += row.hours;
        }
        for (auto it = byProject.cbegin(); it != byProject.cend(); ++it)
            weekByProject << ProjectWeek{it.key(), it.value()};
        // The first day of the next month closes the period for both month reads.
        const QDate monthEnd = monthStart.addMonths(1);
        monthByClient = HoursByClient(m_dm, monthStart, monthEnd);
        monthBillable = BillableSplit(m_dm, monthStart, monthEnd);
        deposits = DepositBalances(m_dm);
        buildCharts();
    } catch (const ChvError& error) {
        // Clearing again drops the lists that were already read before the failing statement, so
        // the charts show nothing rather than part of the figures.
        clearCharts();
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit changed();
}

void TfrmDashboard::DateChosen(const QDate& date) {
    // Ignores invalid dates and the day already shown, so picking the same day again does not
    // reread anything.
    if (!date.isValid() || date == DateEdit1)
        return;
    DateEdit1 = date;
    Refresh();
}
