#pragma once

#include "GridEditorView.h"

#include "records/TfrmManageTimeHistory.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class TDM;
class UserPrompt;

// The time-history editor "Manage Time History": the grid of time records above the form of one. Shows a
// TfrmManageTimeHistory and forwards the user's actions; closing asks the model first.
class TfrmManageTimeHistoryView : public GridEditorView {
    Q_OBJECT
public:
    explicit TfrmManageTimeHistoryView(TfrmManageTimeHistory& model, QWidget* parent = nullptr);

    static void showModal(TDM& dm, UserPrompt& prompt, QWidget* parent = nullptr);

private:
    void applyForm() override;

    TfrmManageTimeHistory& m_model;
    QComboBox* m_cboBillingType = nullptr;
    QMap<QString, QCheckBox*> m_checks;
    QMap<QString, bool*> m_checkValues;
};
