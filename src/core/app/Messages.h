#pragma once

#include "UserPrompt.h"

#include <QString>
#include <functional>

class QObject;
class TLocalizer;

// The text in the current language: the localizer's translation when a language other than English is active,
// otherwise the text itself. Every message the program shows passes through it.
QString Translate(const QString& text);

// Makes the localizer (owned by the composition root) the one Translate and TranslateForm use; nullptr switches
// translation off.
void SetMessageTranslator(const TLocalizer* localizer);

// Translates the window's texts with that localizer's language file; nothing without one.
void TranslateForm(QObject* window);

// A modal message box whose caption follows the icon: "Stop", "Question", "Warning", "Information". The text is
// translated; the caption is not.
PromptButton ShowMessageBox(UserPrompt& prompt, const QString& text, MessageIcon icon,
                            ButtonSet buttons = ButtonSet::Ok);

// A notice that needs no answer (translated), shown where the prompt shows notices.
void ShowNotice(UserPrompt& prompt, const QString& text);

// A question with the caption "Confirmation" and the question icon.
PromptButton ShowConfirmation(UserPrompt& prompt, const QString& text, ButtonSet buttons = ButtonSet::YesNo);

// Whether an editor with unsaved changes may close: asks "Save changes?" with Yes, No and Cancel; Yes closes when
// save succeeds, No closes without saving, Cancel stays. Without unsaved changes it closes at once.
bool MayCloseUnsaved(UserPrompt& prompt, bool unsavedChanges, const std::function<bool()>& save);

// A warning box with its own caption, for the few messages the system captions otherwise ("Write error", ...).
PromptButton ShowWarning(UserPrompt& prompt, const QString& text, const QString& caption);

// The caption of a message box with this icon.
QString CaptionForIcon(MessageIcon icon);
