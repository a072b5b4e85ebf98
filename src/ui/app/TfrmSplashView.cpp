/*
 * Builds a fixed-size, frameless splash window from a TfrmSplash model. The window has a white
 * background and dark text, and stacks three centred rows between two stretches: a logo scaled to
 * 96 pixels, a large bold title, and the model's caption followed by an ellipsis. It then places
 * itself in the middle of the primary screen's available area.
 */
#include "TfrmSplashView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplashView::TfrmSplashView(const TfrmSplash& model, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(model.Caption);
    // The size is fixed here, before the centring step below, because that step measures rect() to
    // centre the window.
    setFixedSize(TfrmSplash::Width, TfrmSplash::Height);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x1f, 0x3a, 0x5f));
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setPixmap(
        QPixmap(QStringLiteral(":/icons/chronvale.png")).scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(model.lblTitle, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setPointSize(24);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* loading = new QLabel(model.Caption + QStringLiteral("\u2026"), this);
    loading->setObjectName(QStringLiteral("lblLoading"));
    loading->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(logo);
    layout->addWidget(title);
    layout->addWidget(loading);
    layout->addStretch();

    // Moves the window's centre onto the centre of the screen's available area. Without a primary
    // screen the window stays where it was created.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
