#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfrmTables;

// The data manager's find and replace dialog, kept open beside the window: "Find Next" searches the compared
// column from the current row; in replace mode "Replace" changes the next matching row and "Replace All" the
// whole column on the server. Finding offers the match-case option and the direction; replacing ignores case and
// searches down.
class TablesFindDialog : public QDialog {
    Q_OBJECT
public:
    TablesFindDialog(TfrmTables& model, bool replace, QWidget* parent = nullptr);

private:
    TfrmTables& m_model;
    bool m_replace;
    QLineEdit* m_edtFind = nullptr;
    QLineEdit* m_edtReplace = nullptr;
    QCheckBox* m_chkMatchCase = nullptr;
    QRadioButton* m_rbUp = nullptr;
};
