#pragma once

#include "records/TfrmManageTimeHistory.h"

#include <QDialog>
#include <QMap>

class PickListCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDM;
class UserPrompt;

// The time-history editor "Manage Time History": the grid of time records above the form of one. Shows a
// TfrmManageTimeHistory and forwards the user's actions; closing asks the model first.
class TfrmManageTimeHistoryView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManageTimeHistoryView(TfrmManageTimeHistory& model, QWidget* parent = nullptr);

    static void showModal(TDM& dm, UserPrompt& prompt, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void applyModel();

    TfrmManageTimeHistory& m_model;
    QTableWidget* m_grid = nullptr;
    QMap<QString, QLineEdit*> m_edits;
    QMap<QString, TextField*> m_fields;
    QComboBox* m_cboBillingType = nullptr;
    QMap<QString, PickListCombo*> m_lists;
    QMap<QString, PickList*> m_listValues;
    QComboBox* m_cboLoginID = nullptr;
    QMap<QString, QCheckBox*> m_checks;
    QMap<QString, bool*> m_checkValues;
    QMap<QString, QPushButton*> m_buttons;
    bool m_applying = false;
};
