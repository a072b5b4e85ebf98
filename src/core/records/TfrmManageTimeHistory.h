#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

class TConfig;
class TDM;
class UserPrompt;

// The time-history editor "Manage Time History": a grid of the time records (the login's own when restricted)
// and a form in which every column of one record can be corrected, including the billing flags and the
// invoice number. Start and end are typed in the workstation's date and time format.
class TfrmManageTimeHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 220;
    static const QStringList Columns;

    TfrmManageTimeHistory(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Manage Time History");
    QList<QVariantList> Rows;
    int CurrentRow = -1;

    TextField edtID;
    QStringList cboLoginIDItems;
    TextField cboLoginID;
    PickList cboClient, cboProject, cboTask, cboItem;
    TextField lblClient, lblProject, lblTask;
    TextField edtStartTime, edtEndTime, edtInvoice, edtNumItems, edtComments;
    bool chkSynch = false, chkPrinted = false, chkBillable = false;
    QStringList cboBillingTypeItems{QStringLiteral("normal hours"), QStringLiteral("holiday hours"),
                                    QStringLiteral("sick day hours"), QStringLiteral("overtime hours")};
    int cboBillingType = 0;
    bool FormReadOnly = true;
    Command btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK;
    QString FocusedField;

    // A date-time as the form shows it, and back; reading throws ChvError for a text that is no date-time.
    static QString formatDateTime(const QDateTime& value);
    static QDateTime parseDateTime(const QString& text);

    QString gridQuery(QVariantList* values) const;
    void FormShow();
    void SelectRow(int row);
    // Shows the grid's current row; unsaved changes are offered for saving first.
    void LoadCurrentRow();
    void New();
    void Edit();
    bool Save();
    void Delete();
    // "&Delete time record": deletes the grid's current row after asking with its ID.
    void DeleteGridRow();
    bool CloseQuery();
    void Help();

    TConfig& config() const;

signals:
    void changed();

private:
    void refresh();
    void showRow(int row);
    bool refuse(const QString& text, const QString& focus);
    bool restricted() const;
    QString chosen(const PickList& list, bool idsInFirstColumn) const;

    TDM& m_dm;
    UserPrompt& m_prompt;
};
