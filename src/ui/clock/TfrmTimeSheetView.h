#pragma once

#include <QDialog>

class Clock;
class PickListCombo;
class QDateEdit;
class QTableWidget;
class TConfig;
class TDM;
class TfrmTimeSheet;
class UserPrompt;
class WindowFactory;

// The timesheet window "Timesheet": the week's date field above the grid of hours per account and day, whose
// account cells are chosen from a pull-down shown over the cell. Shows a TfrmTimeSheet and forwards the user's
// actions; closing asks the model first and keeps the window's size.
class TfrmTimeSheetView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTimeSheetView(TfrmTimeSheet& model, UserPrompt& prompt, QWidget* parent = nullptr);

    // Opens the window modally on the current week; returns true once it has closed.
    static bool showModal(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                          QWidget* parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindModel();
    void applyModel();
    // The day totals under the grid and the week's total.
    void applyTotals();
    void syncPicker();
    void removePicker();
    void pickerLostFocus();
    // Moves to the next visible cell to the right, wrapping to the next row (appending one after the last).
    void moveToNextCell();
    int lastVisibleColumn() const;

    TfrmTimeSheet& m_model;
    UserPrompt& m_prompt;
    QDateEdit* m_date = nullptr;
    QTableWidget* m_grid = nullptr;
    QTableWidget* m_totals = nullptr;
    PickListCombo* m_picker = nullptr;
    int m_pickerRow = -1;
    int m_pickerColumn = -1;
    bool m_applying = false;
    bool m_typingDate = false;
};
