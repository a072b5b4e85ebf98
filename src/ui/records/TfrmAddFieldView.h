#pragma once

#include "records/TfrmAddField.h"

#include <QDialog>

class PickListCombo;
class QLabel;
class QLineEdit;

// The quick-add dialog ("New Client" and the like): shows a TfrmAddField; OK closes only once the model added the
// record.
class TfrmAddFieldView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddFieldView(TfrmAddField& model, QWidget* parent = nullptr);

    void accept() override;

private:
    void applyModel();

    TfrmAddField& m_model;
    QLabel* m_lblPrompt = nullptr;
    QLineEdit* m_edtID = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QLineEdit* m_edtRate = nullptr;
    QLabel* m_lblLookup = nullptr;
    PickListCombo* m_cboLookup = nullptr;
};
