#pragma once

#include <QDialog>

class QChart;
class QChartView;
class QDateEdit;
class QPushButton;
class TfrmDashboard;

// The dashboard window: a day picker and four charts (the week's hours per day stacked by project, the month's
// hours per client, billable against non-billable hours, the deposit hours left per client), redrawn whenever the
// model read new figures.
class TfrmDashboardView : public QDialog {
    Q_OBJECT
public:
    TfrmDashboardView(TfrmDashboard& model, QWidget* parent = nullptr);

private:
    void applyModel();
    void drawWeek();
    void drawClients();
    void drawBillable();
    void drawDeposits();

    TfrmDashboard& m_model;
    QDateEdit* m_date;
    QPushButton* m_btnRefresh;
    QPushButton* m_btnClose;
    QChartView* m_chtWeek;
    QChartView* m_chtClients;
    QChartView* m_chtBillable;
    QChartView* m_chtDeposits;
};
