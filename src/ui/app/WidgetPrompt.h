#pragma once

#include "app/UserPrompt.h"

#include <QFileDialog>
#include <QPointer>
#include <functional>

class QWidget;

// The prompt of the widget build: real message boxes, input boxes and file dialogs, each a dialog window over the
// window the user works in; notices go to the main window's status bar.
class WidgetPrompt : public UserPrompt {
public:
    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon, ButtonSet buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;
    // Hands the notice to the notice sink; without one it becomes an information box.
    void showNotice(const QString& text) override;

    // Where notices go (the main window's status bar once it exists).
    void setNoticeSink(std::function<void(const QString&)> sink) { m_noticeSink = std::move(sink); }
    // The window the boxes belong to while no window of the program is active (the main window), so that the
    // desktop treats them as its dialogs.
    void setMainWindow(QWidget* window);
    // Called with each file dialog just before it runs (tests answer it from there).
    void setFileDialogHook(std::function<void(QFileDialog*)> hook) { m_fileDialogShown = std::move(hook); }

private:
    struct FileDialogRequest {
        QString caption;
        QString folder;
        QString filter;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
    };
    QWidget* parentWidget() const;
    // Runs a file dialog; the chosen path, or empty when cancelled.
    QString runFileDialog(const FileDialogRequest& request);

    std::function<void(const QString&)> m_noticeSink;
    QPointer<QWidget> m_mainWindow;
    std::function<void(QFileDialog*)> m_fileDialogShown;
};
