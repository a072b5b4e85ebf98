#include "WidgetPrompt.h"
#include "DialogFrame.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

void WidgetPrompt::setMainWindow(QWidget* window) {
    m_mainWindow = window;
}

QWidget* WidgetPrompt::parentWidget() const {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr;
}

PromptButton WidgetPrompt::showMessage(const QString& text, const QString& caption, MessageIcon icon,
                                       ButtonSet buttons) {
    QMessageBox box(parentWidget());
    DialogFrame::apply(&box);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MessageIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::None:
        break;
    }
    switch (buttons) {
    case ButtonSet::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case ButtonSet::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case ButtonSet::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case ButtonSet::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case ButtonSet::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptButton::Ok;
    case QMessageBox::Cancel:
        return PromptButton::Cancel;
    case QMessageBox::Yes:
        return PromptButton::Yes;
    case QMessageBox::No:
        return PromptButton::No;
    case QMessageBox::Retry:
        return PromptButton::Retry;
    default:
        return PromptButton::None;
    }
}

std::optional<QString> WidgetPrompt::inputText(const QString& caption, const QString& prompt, const QString& initial,
                                               bool hidden) {
    QInputDialog dialog(parentWidget());
    DialogFrame::apply(&dialog);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetPrompt::chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWidget(), caption, folder, filter);
}

QString WidgetPrompt::chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parentWidget(), caption, folder, filter);
}

QString WidgetPrompt::chooseFolder(const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parentWidget(), caption, folder);
}

void WidgetPrompt::showNotice(const QString& text) {
    if (m_noticeSink)
        m_noticeSink(text);
    else
        showMessage(text, QStringLiteral("Information"), MessageIcon::Information, ButtonSet::Ok);
}
