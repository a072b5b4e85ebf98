#pragma once

#include "records/TfrmManageEstimates.h"

#include <QDialog>
#include <QMap>

class PickListCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDM;
class UserPrompt;

// The estimate editor "Manage Estimates": the grid of estimates above the form of one. Shows a
// TfrmManageEstimates and forwards the user's actions; closing asks the model first.
class TfrmManageEstimatesView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManageEstimatesView(TfrmManageEstimates& model, QWidget* parent = nullptr);

    static void showModal(TDM& dm, UserPrompt& prompt, const TfrmManageEstimates::Account& account,
                          QWidget* parent = nullptr);

    void done(int result) override;

private:
    void applyModel();

    TfrmManageEstimates& m_model;
    QTableWidget* m_grid = nullptr;
    QMap<QString, QLineEdit*> m_edits;
    QMap<QString, TextField*> m_fields;
    QMap<QString, QDateEdit*> m_dates;
    QMap<QString, QDate*> m_dateValues;
    QMap<QString, PickListCombo*> m_lists;
    QMap<QString, PickList*> m_listValues;
    QComboBox* m_cboLoginID = nullptr;
    QCheckBox* m_chkNotified = nullptr;
    QMap<QString, QPushButton*> m_buttons;
    bool m_applying = false;
};
