#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TfrmLogViewer;

// The log window: the log's text read-only in a fixed-width font, scrolled to its end (the newest entries),
// with Reload and Close.
class TfrmLogViewerView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogViewerView(TfrmLogViewer& model, QWidget* parent = nullptr);

private:
    void applyModel();

    TfrmLogViewer& m_model;
    QLabel* m_file = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_reload = nullptr;
    QPushButton* m_close = nullptr;
};
