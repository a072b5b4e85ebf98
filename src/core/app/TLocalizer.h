#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// Applies a language file to windows and messages. A language file is an INI text with the section
// "Translations" (keys "window.control.Caption", ".Hint", ".Items") and the section "Messages" (English text =
// translation). Controls are found by their object names; a control whose "tag" property is -1 keeps its
// English texts, and so do the controls inside it.
class TLocalizer {
public:
    // Replaces the items of a list control; the widget layer registers it, since core knows no list widgets.
    // Returns false when the object has no items.
    using ItemsSetter = std::function<bool(QObject* control, const QStringList& items, bool isListBox)>;

    QString LanguageFile;

    // Translates the window, its controls and its menu items when LanguageFile names an existing file.
    void TranslateForm(QObject* window) const;
    // The "Messages" translation of the text, or the text itself.
    QString TranslateText(const QString& text) const;

    // True while a language other than English is active, so that Translate consults this object.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    static void setItemsSetter(ItemsSetter setter);

    // Right-to-left text is used for Arabic and Hebrew only.
    static bool IsRightToLeftLanguage(const QString& language);

private:
    bool m_active = false;
};
