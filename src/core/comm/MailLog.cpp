#include "MailLog.h"

#include "app/FileHelpers.h"
#include "app/Messages.h"
#include "app/OwnerOnlyFiles.h"
#include "app/UserPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

// Answers nothing and shows nothing: the component's log is written quietly.
class SilentPrompt : public UserPrompt {
public:
    PromptButton showMessage(const QString&, const QString&, MessageIcon, ButtonSet) override {
        return PromptButton::None;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

QString withCrLf(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The first entry makes the file, in the log's own form; later entries keep whatever form the file has.
bool createWith(const QString& fileName, const QString& entry) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder(withCrLf(entry) + QStringLiteral("\r\n"));
    QSaveFile file(fileName);
    bool opened = false;
    {
        // The log records addresses and server answers: a new one is owner-only, as the other data files.
        const OwnerOnlyFiles ownerOnly;
        opened = file.open(QIODevice::WriteOnly);
    }
    if (!opened || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool MailLog::append(const QString& fileName, const QString& entry, UserPrompt* prompt) {
    if (QFileInfo::exists(fileName)) {
        SilentPrompt silent;
        return AppendLine(prompt ? *prompt : silent, fileName, withCrLf(entry), prompt == nullptr);
    }
    if (createWith(fileName, entry))
        return true;
    if (prompt) {
        prompt->showMessage(Translate(QStringLiteral("Could not access ")) + fileName, QStringLiteral("Access Error"),
                            MessageIcon::Warning, ButtonSet::Ok);
    }
    return false;
}
