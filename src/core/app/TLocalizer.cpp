#include "TLocalizer.h"

#include "IniFile.h"

#include <QFileInfo>
#include <QObject>
#include <QVariant>

namespace {

TLocalizer::ItemsSetter& itemsSetter() {
    static TLocalizer::ItemsSetter setter;
    return setter;
}

const QString kTranslations = QStringLiteral("Translations");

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
    if (meta->indexOfProperty("text") >= 0 && meta->indexOfProperty("readOnly") < 0)
        return "text"; // not for editable text fields: their text is data
    if (meta->indexOfProperty("title") >= 0)
        return "title";
    return nullptr;
}

bool isListBox(const QObject* object) {
    return object->inherits("QListWidget") || object->inherits("QListView");
}

void translateObject(const IniFile& ini, const QString& windowName, QObject* object, bool isWindow) {
    const QString name = object->objectName();
    if (name.isEmpty())
        return;
    const QString prefix = isWindow ? windowName : windowName + QLatin1Char('.') + name;
    const QString caption = ini.readString(kTranslations, prefix + QStringLiteral(".Caption"));
    if (!caption.isEmpty()) {
        if (const char* property = captionProperty(object, isWindow))
            object->setProperty(property, caption);
    }
    const QString hintKey = isWindow ? windowName + QLatin1Char('.') + windowName : prefix;
    const QString hint = ini.readString(kTranslations, hintKey + QStringLiteral(".Hint"));
    if (!hint.isEmpty() && object->metaObject()->indexOfProperty("toolTip") >= 0)
        object->setProperty("toolTip", hint);
    const QString items = ini.readString(kTranslations, prefix + QStringLiteral(".Items"));
    if (!items.isEmpty() && itemsSetter()) {
        QStringList list = items.split(QLatin1Char(';'));
        if (isListBox(object) && !items.contains(QStringLiteral("\";\""))) {
            // Items of list boxes may hold blanks: each is taken whole.
            for (QString& item : list)
                item = item.trimmed();
        }
        for (QString& item : list) {
            if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
                item = item.mid(1, item.size() - 2);
        }
        itemsSetter()(object, list, isListBox(object));
    }
}

void translateTree(const IniFile& ini, const QString& windowName, QObject* parent) {
    for (QObject* child : parent->children()) {
        if (isExempt(child))
            continue;
        translateObject(ini, windowName, child, false);
        translateTree(ini, windowName, child);
    }
}

} // namespace

void TLocalizer::TranslateForm(QObject* window) const {
    if (!window || LanguageFile.isEmpty() || !QFileInfo::exists(LanguageFile))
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

QString TLocalizer::TranslateText(const QString& text) const {
    if (LanguageFile.isEmpty() || text.contains(QLatin1Char('=')) || !QFileInfo::exists(LanguageFile))
        return text;
    IniFile ini(LanguageFile);
    try {
        ini.load();
    } catch (...) {
        return text;
    }
    const QString translated = ini.readString(QStringLiteral("Messages"), text);
    return translated.isEmpty() ? text : translated;
}

void TLocalizer::setItemsSetter(ItemsSetter setter) {
    itemsSetter() = std::move(setter);
}

bool TLocalizer::IsRightToLeftLanguage(const QString& language) {
    return language == QLatin1String("Arabic") || language == QLatin1String("Hebrew");
}
