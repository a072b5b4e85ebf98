/*
 * Settles one punch through at most two runs of the punch callback, asking the user in between
 * when the first run returns a question.
 */
#include "PunchOutcome.h"

#include "app/Messages.h"

PunchOutcome SettlePunch(UserPrompt& prompt, const std::function<PunchOutcome(bool confirmed)>& punch,
                         ButtonSet questionButtons) {
    PunchOutcome outcome = punch(false);
    if (outcome.kind == PunchOutcome::Kind::NeedsConfirmation) {
        const PromptButton answer = ShowConfirmation(prompt, outcome.message, questionButtons);
        if (answer != PromptButton::Yes && answer != PromptButton::Ok)
            return PunchOutcome::refused(QString());
        outcome = punch(true);
    }
    if (!outcome.done() && !outcome.message.isEmpty())
        ShowMessageBox(prompt, outcome.message, MessageIcon::Warning);
    return outcome;
}
