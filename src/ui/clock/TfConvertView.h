#pragma once

#include "clock/TfConvert.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The "Convert Time to Hours" window: shows a TfConvert. With a settings file its place and size are kept there
// between openings.
class TfConvertView : public QDialog {
    Q_OBJECT
public:
    TfConvertView(TfConvert& model, const QString& placementFile = QString(), QWidget* parent = nullptr);

    // Shows the window until the user closes it, the focus in the calculator field for focus "calculator",
    // otherwise in the elapsed-time field. Returns true.
    static bool showModal(const QString& focus, QWidget* parent = nullptr, const QString& placementFile = QString());

    void done(int result) override;

private:
    void applyModel();

    TfConvert& m_model;
    QString m_placementFile;
    QLineEdit* m_edtElapsed = nullptr;
    QLineEdit* m_edtHours = nullptr;
    QLineEdit* m_edtCalculator = nullptr;
    QLabel* m_lblCalculatorError = nullptr;
    bool m_applying = false;
};
