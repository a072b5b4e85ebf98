#pragma once

#include <QDialog>

class QDateEdit;
class TConfig;
class TfrmArchive;
class UserPrompt;

// The archive dialog: From and To dates, the text of what it does, "&OK", "&Cancel" and "&Help". OK moves the
// records (with the wait cursor); both OK and Cancel close the dialog.
class TfrmArchiveView : public QDialog {
    Q_OBJECT
public:
    TfrmArchiveView(TfrmArchive& model, TConfig& config, UserPrompt& prompt, QWidget* parent = nullptr);

    static constexpr int HelpContext = 270;

private:
    TfrmArchive& m_model;
    QDateEdit* m_dtpFrom = nullptr;
    QDateEdit* m_dtpTo = nullptr;
};
