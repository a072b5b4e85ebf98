#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IniFile;
class QObject;

// Applies a language file to windows and messages. A language file is an INI text with the section
// "Translations" (keys "window.control.Caption", ".Hint", ".Items") and the section "Messages" (English text =
// translation). Controls are found by their object names; a control whose "tag" property is -1 keeps its
// English texts, and so do the controls inside it. A translated control remembers its English caption and hint,
// so that a window that stays open can be switched to another language, or back to English.
class TLocalizer {
public:
    // Replaces the items of a list control; the widget layer registers it, since core knows no list widgets.
    // Returns false when the object has no items.
    using ItemsSetter = std::function<bool(QObject* control, const QStringList& items, bool isListBox)>;

    QString LanguageFile;

    // Puts back the English captions and hints of a window translated before, then translates the window, its
    // controls and its menu items when LanguageFile names an existing file (English has none).
    void TranslateForm(QObject* window) const;
    // The "Messages" translation of the text, or the text itself.
    QString TranslateText(const QString& text) const;

    // True while a language other than English is active, so that Translate consults this object.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    static void setItemsSetter(ItemsSetter setter);

    // The text to show in a control's property ("text", "toolTip", "windowTitle") when the program sets the
    // English text on it after the window was translated: the language file's translation when the text is the
    // one the control was translated from (the "&In" of a button), otherwise the "Messages" translation of the
    // text (a caption the program changes, such as "Resume").
    static QString ShownText(const QObject* control, const char* property, const QString& english);

    // Right-to-left text is used for Arabic and Hebrew only.
    static bool IsRightToLeftLanguage(const QString& language);

private:
    // The language file as last read for messages, kept while neither its name nor its time changes: the main
    // window translates the captions it sets as often as it sets them.
    std::shared_ptr<const IniFile> messagesFile() const;

    bool m_active = false;
    mutable std::shared_ptr<const IniFile> m_messagesFile;
    mutable QString m_messagesFileName;
    mutable QDateTime m_messagesFileTime;
};
