#pragma once

#include "GridEditorView.h"

#include "records/TfrmManageEstimates.h"

#include <QMap>

class QCheckBox;
class QDateEdit;
class TDM;
class UserPrompt;

// The estimate editor "Manage Estimates": the grid of estimates above the form of one. Shows a
// TfrmManageEstimates and forwards the user's actions; closing asks the model first.
class TfrmManageEstimatesView : public GridEditorView {
    Q_OBJECT
public:
    explicit TfrmManageEstimatesView(TfrmManageEstimates& model, QWidget* parent = nullptr);

    static void showModal(TDM& dm, UserPrompt& prompt, const TfrmManageEstimates::Account& account,
                          QWidget* parent = nullptr);

private:
    void applyForm() override;

    TfrmManageEstimates& m_model;
    QMap<QString, QDateEdit*> m_dates;
    QMap<QString, QDate*> m_dateValues;
    QCheckBox* m_chkNotified = nullptr;
};
