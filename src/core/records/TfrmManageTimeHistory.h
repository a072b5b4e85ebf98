#pragma once

#include "GridEditor.h"

#include "app/PickList.h"

#include <QStringList>
#include <QVariantList>

// The time-history editor "Manage Time History": a grid of the time records (the login's own when restricted)
// and a form in which every column of one record can be corrected, including the billing flags and the
// invoice number. Start and end are typed in the workstation's date and time format.
class TfrmManageTimeHistory : public GridEditor {
    Q_OBJECT
public:
    static constexpr int HelpContext = 220;

    TfrmManageTimeHistory(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Manage Time History");

    TextField edtID;
    QStringList cboLoginIDItems;
    TextField cboLoginID;
    PickList cboClient, cboProject, cboTask, cboItem;
    TextField lblClient, lblProject, lblTask;
    TextField edtStartTime, edtEndTime, edtInvoice, edtNumItems, edtComments;
    bool chkSynch = false, chkPrinted = false, chkBillable = false;
    QStringList cboBillingTypeItems;
    int cboBillingType = 0;
    bool FormReadOnly = true;
    Command btnEdit, btnHelp, btnOK;

    // A date-time as the form shows it, and back; reading throws ChvError for a text that is no date-time.
    static QString formatDateTime(const QDateTime& value);
    static QDateTime parseDateTime(const QString& text);

    // The time records in the order of their IDs (the login's own when restricted).
    TableQuery gridQuery() const override;
    QList<DisplayFormats::GridColumn> gridColumns() const override;
    void FormShow() override;
    void New();
    void Edit();
    bool Save() override;
    void Delete();
    // "&Delete time record": deletes the grid's current row after asking with its ID.
    void DeleteGridRow() override;
    void Help();

protected:
    QVariantList formValues() const override;
    // Nothing happens while the grid is empty.
    void showCurrentRow() override;

private:
    void showRow(int row);
    QString chosen(const PickList& list, bool idsInFirstColumn) const;
};
