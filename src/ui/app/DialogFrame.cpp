#include "DialogFrame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace {

Qt::WindowFlags dialogFlags(Qt::WindowFlags current) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (current & Qt::WindowMaximizeButtonHint)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags | (current & Qt::WindowStaysOnTopHint);
}

// Frames each dialog as it is shown: the native window exists then but is not yet on the screen, so the desktop
// reads the new frame when the window appears.
class DialogFrameFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        const Qt::WindowFlags wanted = dialogFlags(dialog->windowFlags());
        if (dialog->windowFlags() == wanted)
            return false;
        dialog->overrideWindowFlags(wanted);
        if (QWindow* window = dialog->windowHandle())
            window->setFlags(wanted);
        return false;
    }
};

} // namespace

void DialogFrame::apply(QWidget* dialog) {
    dialog->setWindowFlags(dialogFlags(dialog->windowFlags()));
}

void DialogFrame::applyToAllDialogs(QApplication* application) {
    application->installEventFilter(new DialogFrameFilter(application));
}
