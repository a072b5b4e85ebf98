/*
 * Implements UserPrompt with modal Qt dialogs. Each message box, input box and file dialog is
 * parented to whichever window is in front: the active modal widget, else the active window, else
 * the registered main window. Message boxes map MessageIcon and ButtonSet onto QMessageBox
 * settings and map the pressed button back to a PromptButton. The three file choosers build a
 * FileDialogRequest and share runFileDialog. Notices go to an installed sink, or fall back to an
 * information box.
 */
#include "WidgetPrompt.h"
#include "DialogFrame.h"
#include "NameOnlyIconProvider.h"
#include "app/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

void WidgetPrompt::setMainWindow(QWidget* window) {
    m_mainWindow = window;
}

// Only visible windows qualify, so a hidden modal or a hidden main window is skipped. When nothing
// qualifies the dialog has no parent.
QWidget* WidgetPrompt::parentWidget() const {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    // m_mainWindow is a QPointer, so it reads as null once the main window is destroyed.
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
    // The same buttons as YesNo, but Enter picks No.
    case ButtonSet::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    // Continue is the Ok button relabelled, so choosing it returns PromptButton::Ok. Cancel is the
    // default.
    case ButtonSet::ContinueCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Ok)->setText(Translate(QStringLiteral("&Continue")));
        box.setDefaultButton(QMessageBox::Cancel);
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
    // Any result that is not one of these five standard buttons maps to None.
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
    // A cancelled box gives nullopt, so the caller can tell it apart from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// Qt's own file dialog, never the desktop's: a dialog drawn by a toolkit inside this process reads the files it
// lists to guess their types, and so would the widget dialog with its usual icons (see NameOnlyIconProvider). It
// is made on the root folder and sent to the caller's folder only once its icons come from names alone, as its
// model starts listing a folder at once.
QString WidgetPrompt::runFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(parentWidget(), request.caption, QDir::rootPath(), request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider icons;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(request.acceptMode);
    dialog.setFileMode(request.fileMode);
    // In folder mode only folders are listed.
    if (request.fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // An empty folder leaves the dialog on the root folder. A path that is not an existing folder
    // opens its parent and preselects the last part as the file name. For example,
    // "/data/report.txt" opens "/data" with "report.txt" selected, which also serves a save of a
    // new file.
    if (!request.folder.isEmpty()) {
        const QFileInfo start(request.folder);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    // The hook sees the dialog fully set up, just before exec blocks.
    if (m_fileDialogShown)
        m_fileDialogShown(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString WidgetPrompt::chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) {
    return runFileDialog({caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile});
}

QString WidgetPrompt::chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) {
    return runFileDialog({caption, folder, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile});
}

QString WidgetPrompt::chooseFolder(const QString& caption, const QString& folder) {
    return runFileDialog({caption, folder, QString(), QFileDialog::AcceptOpen, QFileDialog::Directory});
}

// Once a sink is installed, notices never open a box.
void WidgetPrompt::showNotice(const QString& text) {
    if (m_noticeSink)
        m_noticeSink(text);
    else
        showMessage(text, QStringLiteral("Information"), MessageIcon::Information, ButtonSet::Ok);
}
