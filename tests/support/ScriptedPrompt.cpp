/*
 * Records every prompt the logic shows in messages and answers it from the test's queues, falling
 * back to fixed defaults once a queue is empty.
 */
#include "ScriptedPrompt.h"

PromptButton ScriptedPrompt::showMessage(const QString& text, const QString& caption, MessageIcon icon,
                                         ButtonSet buttons) {
    messages.append(Message{text, caption, icon, buttons});
    // Messages that offer only Ok consume no queued answer, so the answers queue lines up only
    // with real questions.
    if (buttons == ButtonSet::Ok)
        return PromptButton::Ok;
    return answers.isEmpty() ? defaultAnswer : answers.dequeue();
}

std::optional<QString> ScriptedPrompt::inputText(const QString& caption, const QString& prompt, const QString& initial,
                                                 bool) {
    // Input boxes are recorded as messages too, with the prompt as text, so texts() lists them in
    // order with the rest.
    messages.append(Message{prompt, caption, MessageIcon::None, ButtonSet::OkCancel});
    // When no input is queued, the box returns the initial text as if it had been accepted
    // unchanged. A queued nullopt means cancelled.
    if (inputs.isEmpty())
        return initial;
    return inputs.dequeue();
}

QString ScriptedPrompt::chooseOpenFile(const QString&, const QString&, const QString&) {
    // All three choosers share one queue and return an empty path once it runs out.
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompt::chooseSaveFile(const QString&, const QString&, const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompt::chooseFolder(const QString&, const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

QStringList ScriptedPrompt::texts() const {
    QStringList result;
    for (const Message& message : messages)
        result << message.text;
    return result;
}
