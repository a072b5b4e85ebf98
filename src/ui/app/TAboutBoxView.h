#pragma once

#include <QDialog>

class TAboutBox;

// The about box, shown modally from the main window.
class TAboutBoxView : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBoxView(const TAboutBox& model, QWidget* parent = nullptr);
};
