#pragma once

#include "app/UserPrompt.h"

#include <QList>
#include <QQueue>

// A prompt for tests: records every message with its caption and icon and answers questions and input boxes from
// queues. The windows the logic opens are recorded by ScriptedWindows.
class ScriptedPrompt : public UserPrompt {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
        ButtonSet buttons;
    };

    QList<Message> messages;
    QQueue<PromptButton> answers;                   // answers to questions, in order
    PromptButton defaultAnswer = PromptButton::Yes; // when the queue is empty
    QQueue<std::optional<QString>> inputs;          // answers to input boxes; nothing means cancelled
    QQueue<QString> files;                          // answers to file and folder choosers
    QStringList notices;                            // notices shown, which need no answer

    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon, ButtonSet buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;
    void showNotice(const QString& text) override { notices << text; }

    // The texts of all messages shown so far.
    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
};
