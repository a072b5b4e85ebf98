/*
 * Translates a window's controls and the program's message texts from an INI language file.
 * TranslateForm first puts back any English texts that an earlier translation replaced. It then
 * loads the file and applies the "Translations" keys to the window and, depth first, to each named
 * descendant. setTranslated records on each control, in dynamic properties, the English value it
 * replaced and the translation it set; restoreEnglish and ShownText read those records back.
 * TranslateText looks texts up in the "Messages" section through messagesFile, which keeps the
 * loaded file until its name or modification time changes.
 */
#include "TLocalizer.h"

#include "IniFile.h"
#include "Messages.h"

#include <QFileInfo>
#include <QObject>
#include <QVariant>

namespace {

// A function-local static, so the setter exists on first use from any caller; it stays empty until
// setItemsSetter runs, and translateObject then leaves items alone.
TLocalizer::ItemsSetter& itemsSetter() {
    static TLocalizer::ItemsSetter setter;
    return setter;
}

const QString kTranslations = QStringLiteral("Translations");

// Only a "tag" property that exists and converts to -1 exempts an object; objects without one are
// translated.
bool isExempt(const QObject* object) {
    const QVariant tag = object->property("tag");
    return tag.isValid() && tag.toInt() == -1;
}

// The property that holds an object's caption: the window title for the window itself, otherwise the text of
// buttons, labels and actions, or the title of menus and group boxes.
const char* captionProperty(const QObject* object, bool isWindow) {
    if (isWindow)
        return "windowTitle";
    const QMetaObject* meta = object->metaObject();
    // The order of checks decides: an object with both "text" and "readOnly" never gets "text",
    // gets "title" only if it has one, and otherwise gets no caption.
    if (meta->indexOfProperty("text") >= 0 && meta->indexOfProperty("readOnly") < 0)
        return "text"; // not for editable text fields: their text is data
    if (meta->indexOfProperty("title") >= 0)
        return "title";
    return nullptr;
}

// Where a translated control keeps the English text of a property and the translation it was given.
QByteArray englishKey(const char* property) {
    return QByteArray("chv.english.") + property;
}

QByteArray translatedKey(const char* property) {
    return QByteArray("chv.translated.") + property;
}

void setTranslated(QObject* object, const char* property, const QString& translation) {
    const QByteArray english = englishKey(property);
    // The English is saved only the first time, since restoreEnglish keeps the english record; a
    // later translation therefore still remembers the original rather than the previous
    // translation.
    if (!object->property(english.constData()).isValid())
        object->setProperty(english.constData(), object->property(property));
    object->setProperty(translatedKey(property).constData(), translation);
    object->setProperty(property, translation);
}

// Puts back what a translation replaced, in the object and everything below it.
void restoreEnglish(QObject* object) {
    static const QByteArray prefix("chv.english.");
    for (const QByteArray& name : object->dynamicPropertyNames()) {
        if (!name.startsWith(prefix))
            continue;
        const QByteArray property = name.mid(prefix.size());
        object->setProperty(property.constData(), object->property(name.constData()));
        // Setting an invalid QVariant deletes the dynamic property, so ShownText no longer finds a
        // translation for the restored text.
        object->setProperty(translatedKey(property.constData()).constData(), QVariant());
    }
    for (QObject* child : object->children())
        restoreEnglish(child);
}

bool isListBox(const QObject* object) {
    return object->inherits("QListWidget") || object->inherits("QListView");
}

void translateObject(const IniFile& ini, const QString& windowName, QObject* object, bool isWindow) {
    const QString name = object->objectName();
    if (name.isEmpty())
        return;
    // Keys are "window.control.X" for controls and "window.X" for the window; for window "frmMain"
    // and control "btnOk" the caption key is "frmMain.btnOk.Caption", and the window's own is
    // "frmMain.Caption".
    const QString prefix = isWindow ? windowName : windowName + QLatin1Char('.') + name;
    const QString caption = ini.readString(kTranslations, prefix + QStringLiteral(".Caption"));
    if (!caption.isEmpty()) {
        if (const char* property = captionProperty(object, isWindow))
            setTranslated(object, property, caption);
    }
    // The window's hint, unlike its caption, is read under the window name twice, as
    // "frmMain.frmMain.Hint".
    const QString hintKey = isWindow ? windowName + QLatin1Char('.') + windowName : prefix;
    const QString hint = ini.readString(kTranslations, hintKey + QStringLiteral(".Hint"));
    if (!hint.isEmpty() && object->metaObject()->indexOfProperty("toolTip") >= 0)
        setTranslated(object, "toolTip", hint);
    const QString items = ini.readString(kTranslations, prefix + QStringLiteral(".Items"));
    if (!items.isEmpty() && itemsSetter()) {
        QStringList list = items.split(QLatin1Char(';'));
        // Items are split at every ';'. When the text holds the quoted form ";" between quotes,
        // list-box items are not trimmed, so blanks inside quotes survive: "a ";" b" gives "a "
        // and " b" once the quotes are removed below. Items of other controls are never trimmed.
        if (isListBox(object) && !items.contains(QStringLiteral("\";\""))) {
            // Items of list boxes may hold blanks: each is taken whole.
            for (QString& item : list)
                item = item.trimmed();
        }
        for (QString& item : list) {
            if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
                item = item.mid(1, item.size() - 2);
        }
        // The setter's result is not used here.
        itemsSetter()(object, list, isListBox(object));
    }
}

void translateTree(const IniFile& ini, const QString& windowName, QObject* parent) {
    for (QObject* child : parent->children()) {
        // An exempt object is skipped together with its whole subtree, since the recursion below
        // is not reached.
        if (isExempt(child))
            continue;
        translateObject(ini, windowName, child, false);
        translateTree(ini, windowName, child);
    }
}

} // namespace

void TLocalizer::TranslateForm(QObject* window) const {
    if (!window)
        return;
    // Restoring comes before the file check, so switching to English (no file) still brings back
    // the English texts.
    restoreEnglish(window);
    if (LanguageFile.isEmpty() || !QFileInfo::exists(LanguageFile))
        return;
    IniFile ini(LanguageFile);
    try {
        ini.load();
    } catch (...) {
        return; // an unreadable language file leaves the window in English
    }
    const QString windowName = window->objectName();
    translateObject(ini, windowName, window, true);
    translateTree(ini, windowName, window);
}

std::shared_ptr<const IniFile> TLocalizer::messagesFile() const {
    const QFileInfo info(LanguageFile);
    if (LanguageFile.isEmpty() || !info.exists())
        return nullptr;
    if (m_messagesFile && m_messagesFileName == LanguageFile && m_messagesFileTime == info.lastModified())
        return m_messagesFile;
    auto ini = std::make_shared<IniFile>(LanguageFile);
    try {
        ini->load();
    } catch (...) {
        // A failed load keeps the earlier cache fields unchanged, so each later call tries the
        // load again while the name or time differs from the cached ones.
        return nullptr;
    }
    m_messagesFile = ini;
    m_messagesFileName = LanguageFile;
    m_messagesFileTime = info.lastModified();
    return m_messagesFile;
}

QString TLocalizer::TranslateText(const QString& text) const {
    // Texts holding '=' are returned untouched without the file being loaded or searched.
    if (text.contains(QLatin1Char('=')))
        return text;
    const std::shared_ptr<const IniFile> ini = messagesFile();
    if (!ini)
        return text;
    const QString translated = ini->readString(QStringLiteral("Messages"), text);
    // An entry with an empty value counts as untranslated.
    return translated.isEmpty() ? text : translated;
}

void TLocalizer::setItemsSetter(ItemsSetter setter) {
    itemsSetter() = std::move(setter);
}

QString TLocalizer::ShownText(const QObject* control, const char* property, const QString& english) {
    const QVariant translated = control->property(translatedKey(property).constData());
    // The stored translation is returned only when the stored English matches. For a button
    // translated from "&In", setting "&In" again returns the language file's caption, while any
    // other text, such as "Resume", goes through Translate.
    if (translated.isValid() && control->property(englishKey(property).constData()).toString() == english)
        return translated.toString();
    return Translate(english);
}

bool TLocalizer::IsRightToLeftLanguage(const QString& language) {
    // The language name is compared exactly and with regard to case.
    return language == QLatin1String("Arabic") || language == QLatin1String("Hebrew");
}
