#pragma once

#include <QWidget>

class PickListCombo;
class QTableWidget;
class TimeSheetOptionsPage;

// The "Time Sheet" page: the default timesheet rows in a grid whose header shows the terms; the account cells
// are chosen from the page's pick lists, shown over the selected cell.
class TimeSheetOptionsPageView : public QWidget {
    Q_OBJECT
public:
    explicit TimeSheetOptionsPageView(TimeSheetOptionsPage& model, QWidget* parent = nullptr);

    void refresh();

private:
    void bindModel();

    TimeSheetOptionsPage& m_model;
    QTableWidget* m_grid = nullptr;
    PickListCombo* m_picker = nullptr;
    bool m_refreshing = false;
};
