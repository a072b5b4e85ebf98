/*
 * Stands in for the message boxes and dialogs while the command line runs: each message is
 * appended to the CommandResult's error text, and nothing waits for a person. Questions get the
 * single answer fixed at construction, input boxes are cancelled, and file choosers return the
 * preset file. Warnings and stop messages in an OK box, and every retry box, are also kept as
 * refusals for the caller to test.
 */
#include "ConsolePrompt.h"

namespace {

// A message box's text on one line: its line breaks become blanks.
QString oneLine(const QString& text) {
    // simplified() also trims the ends and merges runs of white space: "Not saved.\n\n Try again."
    // becomes "Not saved. Try again."
    return text.simplified();
}

} // namespace

ConsolePrompt::ConsolePrompt(CommandResult& result, bool answerYes)
    : m_result(result)
    , m_answerYes(answerYes) {}

PromptButton ConsolePrompt::showMessage(const QString& text, const QString& caption, MessageIcon icon,
                                        ButtonSet buttons) {
    switch (buttons) {
    case ButtonSet::Ok:
        // Information OK boxes are passed on as messages but are not counted as refusals.
        if (icon == MessageIcon::Warning || icon == MessageIcon::Stop)
            m_refusals << oneLine(text);
        // An empty caption leaves out the prefix and its colon.
        m_result.message((caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) + oneLine(text));
        return PromptButton::Ok;
    case ButtonSet::OkCancel:
    case ButtonSet::ContinueCancel: {
        const PromptButton answer = m_answerYes ? PromptButton::Ok : PromptButton::Cancel;
        m_result.message(
            QStringLiteral("%1: %2 [%3]")
                .arg(caption, oneLine(text), m_answerYes ? QStringLiteral("OK") : QStringLiteral("Cancel")));
        return answer;
    }
    case ButtonSet::YesNo:
    case ButtonSet::YesNoCancel:
    case ButtonSet::YesNoDefaultNo:
        m_result.message(QStringLiteral("%1: %2 [%3]")
                             .arg(caption, oneLine(text), m_answerYes ? QStringLiteral("Yes") : QStringLiteral("No")));
        return m_answerYes ? PromptButton::Yes : PromptButton::No;
    // A retry box counts as a refusal whatever the icon, and it is answered Cancel even with
    // --yes.
    case ButtonSet::RetryCancel:
        // Retrying would ask again at once: the command gives up.
        m_refusals << oneLine(text);
        m_result.message(QStringLiteral("%1: %2 [Cancel]").arg(caption, oneLine(text)));
        return PromptButton::Cancel;
    }
    // Reached only for a button set outside the cases above.
    return PromptButton::None;
}

// The initial text and the hidden flag are ignored: the box is cancelled at once.
std::optional<QString> ConsolePrompt::inputText(const QString& caption, const QString& prompt, const QString&, bool) {
    m_result.message(QStringLiteral("%1: %2 [cancelled: the command line does not answer input boxes]")
                         .arg(caption, oneLine(prompt)));
    return std::nullopt;
}

// Open and save choosers return the same preset file, which is empty when none was set.
QString ConsolePrompt::chooseOpenFile(const QString&, const QString&, const QString&) {
    return m_chosenFile;
}

QString ConsolePrompt::chooseSaveFile(const QString&, const QString&, const QString&) {
    return m_chosenFile;
}
