#pragma once

#include "app/TfrmSplash.h"

#include <QWidget>

class TLocalizer;

// The splash window: the product title on white while the main window and the data module are built.
class TfrmSplashView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplashView(const TfrmSplash& model, QWidget* parent = nullptr);
};
