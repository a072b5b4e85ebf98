#pragma once

#include "GridEditorView.h"

#include "records/TfrmExpenses.h"

class QCheckBox;
class QLineEdit;
class TDM;
class UserPrompt;

// The expense editor "Expenses": the grid of the day's expenses above the form of one expense. Shows a
// TfrmExpenses and forwards the user's actions; closing asks the model first.
class TfrmExpensesView : public GridEditorView {
    Q_OBJECT
public:
    explicit TfrmExpensesView(TfrmExpenses& model, QWidget* parent = nullptr);

    // Runs the editor modally for the main window's account and date.
    static void showModal(TDM& dm, UserPrompt& prompt, const TfrmExpenses::Account& account, QWidget* parent = nullptr);

private:
    void applyForm() override;

    TfrmExpenses& m_model;
    QLineEdit* m_edtDate = nullptr;
    QCheckBox* m_chkNewRecordAfterSave = nullptr;
    QCheckBox* m_chkClearFieldsOnNew = nullptr;
};
