/*
 * Keeps one process-wide localizer pointer that SetMessageTranslator sets and Translate and
 * TranslateForm read. Every message helper passes its text through Translate and then hands the
 * text, caption, icon and buttons to the UserPrompt. Captions come from CaptionForIcon or are
 * fixed strings, and they are never translated. MayCloseUnsaved builds on ShowConfirmation, so its
 * question is translated too.
 */
#include "Messages.h"

#include "TLocalizer.h"

namespace {

// A function-local static returned by reference, so SetMessageTranslator can assign it. The
// localizer is not owned here and must stay valid for as long as it is set.
const TLocalizer*& messageTranslator() {
    static const TLocalizer* translator = nullptr;
    return translator;
}

} // namespace

QString Translate(const QString& text) {
    const TLocalizer* localizer = messageTranslator();
    // The text comes back unchanged when no localizer is set, when it is inactive, or when the
    // text is empty, so an empty string never reaches the lookup.
    if (!localizer || !localizer->active() || text.isEmpty())
        return text;
    const QString translated = localizer->TranslateText(text);
    // An empty translation falls back to the source text, so a missing entry shows English rather
    // than a blank message.
    return translated.isEmpty() ? text : translated;
}

void SetMessageTranslator(const TLocalizer* localizer) {
    messageTranslator() = localizer;
}

void TranslateForm(QObject* window) {
    if (const TLocalizer* localizer = messageTranslator())
        localizer->TranslateForm(window);
}

QString CaptionForIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QStringLiteral("Stop");
    case MessageIcon::Question:
        return QStringLiteral("Question");
    case MessageIcon::Warning:
        return QStringLiteral("Warning");
    case MessageIcon::Information:
        return QStringLiteral("Information");
    case MessageIcon::None:
        // None has no caption and falls through to the empty string.
        break;
    }
    return QString();
}

PromptButton ShowMessageBox(UserPrompt& prompt, const QString& text, MessageIcon icon, ButtonSet buttons) {
    return prompt.showMessage(Translate(text), CaptionForIcon(icon), icon, buttons);
}

void ShowNotice(UserPrompt& prompt, const QString& text) {
    prompt.showNotice(Translate(text));
}

PromptButton ShowConfirmation(UserPrompt& prompt, const QString& text, ButtonSet buttons) {
    return prompt.showMessage(Translate(text), QStringLiteral("Confirmation"), MessageIcon::Question, buttons);
}

PromptButton ShowWarning(UserPrompt& prompt, const QString& text, const QString& caption) {
    return prompt.showMessage(Translate(text), caption, MessageIcon::Warning, ButtonSet::Ok);
}

bool MayCloseUnsaved(UserPrompt& prompt, bool unsavedChanges, const std::function<bool()>& save) {
    if (!unsavedChanges)
        return true;
    switch (ShowConfirmation(prompt, QStringLiteral("Save changes?"), ButtonSet::YesNoCancel)) {
    case PromptButton::Yes:
        // Yes closes only when save returns true, so a failed save keeps the editor open. The
        // default branch covers Cancel and any other button.
        return save();
    case PromptButton::No:
        return true;
    default:
        return false;
    }
}
