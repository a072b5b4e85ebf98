#pragma once

#include "records/TfrmExpenses.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDM;
class UserPrompt;

// The expense editor "Expenses Form": the grid of the day's expenses above the form of one expense. Shows a
// TfrmExpenses and forwards the user's actions; closing asks the model first.
class TfrmExpensesView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExpensesView(TfrmExpenses& model, QWidget* parent = nullptr);

    // Runs the editor modally for the main window's account and date.
    static void showModal(TDM& dm, UserPrompt& prompt, const TfrmExpenses::Account& account, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void bindModel();
    void applyModel();
    QLineEdit* addEdit(const char* name, int maxLength, bool readOnly);

    TfrmExpenses& m_model;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_edtExpenseID = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QLineEdit* m_edtProject = nullptr;
    QLineEdit* m_edtTask = nullptr;
    QLineEdit* m_edtClient = nullptr;
    QLineEdit* m_edtLoginID = nullptr;
    QLineEdit* m_edtInvoice = nullptr;
    QLineEdit* m_edtAmount = nullptr;
    QLineEdit* m_edtCurrency = nullptr;
    QLineEdit* m_edtDate = nullptr;
    QCheckBox* m_chkNewRecordAfterSave = nullptr;
    QCheckBox* m_chkClearFieldsOnNew = nullptr;
    QPushButton* m_btnNew = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnDelete = nullptr;
    bool m_applying = false;
};
