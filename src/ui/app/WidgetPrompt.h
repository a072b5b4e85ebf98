#pragma once

#include "app/UserPrompt.h"

#include <QHash>
#include <functional>

class QWidget;

// The prompt of the widget build: real message boxes, input boxes and file dialogs; other windows are opened
// through factories that the windows register by class name.
class WidgetPrompt : public UserPrompt {
public:
    using WindowFactory = std::function<bool(const QVariantMap& arguments)>;

    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon, ButtonSet buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    bool openWindow(const QString& windowName, const QVariantMap& arguments) override;

    void registerWindow(const QString& windowName, WindowFactory factory);

private:
    QWidget* parentWidget() const;
    QHash<QString, WindowFactory> m_factories;
};
