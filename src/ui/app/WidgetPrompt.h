#pragma once

#include "app/UserPrompt.h"

class QWidget;

// The prompt of the widget build: real message boxes, input boxes and file dialogs.
class WidgetPrompt : public UserPrompt {
public:
    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon, ButtonSet buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;

private:
    QWidget* parentWidget() const;
};
