#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Icons of a message box; the values are the ones the rest of the system passes around.
enum class MessageIcon { None = 0, Stop = 16, Question = 32, Warning = 48, Information = 64 };

// The buttons a message box offers.
// YesNoDefaultNo asks before something is dropped: Enter answers No. ContinueCancel answers Ok for Continue.
enum class ButtonSet { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesNoDefaultNo, ContinueCancel };

// The button the user pressed.
enum class PromptButton { None, Ok, Cancel, Yes, No, Retry };

// Everything the logic asks of the user goes through this interface: message boxes, questions, input boxes and
// file choosers (other windows open through WindowFactory). The widget build answers with real dialogs; tests
// answer from a script.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;

    // Shows a modal message box with the given caption and icon and returns the button pressed.
    virtual PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon,
                                     ButtonSet buttons) = 0;

    // Asks for one line of text; returns nothing when the user cancels.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial = QString(), bool hidden = false) = 0;

    // Asks for a file to open or to save; an empty result means cancelled.
    virtual QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    // Asks for a folder; an empty result means cancelled. A prompt without folder choosers cancels.
    virtual QString chooseFolder(const QString& caption, const QString& folder) {
        Q_UNUSED(caption);
        Q_UNUSED(folder);
        return QString();
    }

    // Tells the user something that needs no answer ("Password changed."): the widget build shows it in the main
    // window's status bar and goes on at once. A prompt without such a place shows it as an information message.
    virtual void showNotice(const QString& text) {
        showMessage(text, QStringLiteral("Information"), MessageIcon::Information, ButtonSet::Ok);
    }
};
