#pragma once

#include "billing/TfrmBilling.h"

#include "app/DisplayFormats.h"

#include <QDialog>

class PickListCombo;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

// The "Billing" window: the invoice details and filters above the three grids (invoices, time records,
// expenses), the commands in the File and Edit menus and the tool buttons. Shows a TfrmBilling and forwards the
// user's actions to it; closing asks the model first.
class TfrmBillingView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBillingView(TfrmBilling& model, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void buildCommands();
    void buildFields();
    void applyModel();
    static void fillGrid(QTableWidget* grid, const QList<DisplayFormats::GridColumn>& columns,
                         const QList<QVariantList>& rows);

    TfrmBilling& m_model;
    QAction* m_new = nullptr;
    QAction* m_save = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_delete = nullptr;
    PickListCombo* m_cboClient = nullptr;
    QLabel* m_lblClient = nullptr;
    QLineEdit* m_edtInvoice = nullptr;
    QDateEdit* m_edtInvoiceDate = nullptr;
    QDateEdit* m_edtPaidDate = nullptr;
    QCheckBox* m_chkPaid = nullptr;
    QCheckBox* m_chkAllOutstanding = nullptr;
    QLabel* m_lblFrom = nullptr;
    QLabel* m_lblTo = nullptr;
    QDateEdit* m_edtFrom = nullptr;
    QDateEdit* m_edtTo = nullptr;
    QTableWidget* m_grdInvoices = nullptr;
    QTableWidget* m_grdTime = nullptr;
    QTableWidget* m_grdExpenses = nullptr;
    bool m_applying = false;
};
