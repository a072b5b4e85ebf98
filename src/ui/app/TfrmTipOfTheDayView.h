#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TfrmTipOfTheDay;

// The tip-of-the-day window: the tip in a large text, its number, "Show tips at startup", Previous, Next and
// Close. Closing it in any way (Close, Escape, the title bar) stores the model's choice.
class TfrmTipOfTheDayView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTipOfTheDayView(TfrmTipOfTheDay& model, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void applyModel();

    TfrmTipOfTheDay& m_model;
    QLabel* m_tip = nullptr;
    QLabel* m_number = nullptr;
    QCheckBox* m_showTips = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_close = nullptr;
};
