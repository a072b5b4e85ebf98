/*
 * Reads, appends to, writes and moves text files, and finds the desktop's special folders. load
 * reads the bytes and decode chooses the encoding; AppendLine splits the text into lines, adds one
 * and passes the joined text through encode to save, so the file keeps its encoding, byte-order
 * mark and line break. save writes through QSaveFile, which replaces the target only on commit.
 * SpecialFolder takes each kind below CHRONVALE_HOME when that variable is set and from
 * QStandardPaths otherwise, and throws ChvError on an empty result.
 */
#include "FileHelpers.h"

#include "AppFolders.h"
#include "ChvError.h"
#include "Messages.h"
#include "UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <filesystem>
#include <system_error>

namespace {

// How a text file is stored: its encoding and whether it starts with a byte-order mark.
struct TextFormat {
    // These defaults are the format for a file that does not exist yet: UTF-8 without a byte-order
    // mark.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;
};

struct LoadedText {
    bool ok = true; // false on a read error
    // exists false with ok true is a missing file: AppendLine then starts a new one, and
    // ContainsLine answers false.
    bool exists = false;
    QString text;
    TextFormat format;
};

// Decodes file bytes: a byte-order mark decides; otherwise UTF-8, or Latin-1 when the bytes are not UTF-8 (so a
// file from an older program keeps its bytes when written back).
QString decode(const QByteArray& bytes, TextFormat& format) {
    // The mark is cut off before decoding and kept in format, so encode writes it back in front.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format = {QStringConverter::Utf8, true};
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        format = {QStringConverter::Utf16LE, true};
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        format = {QStringConverter::Utf16BE, true};
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    // A decoder object is used so that hasError() tells whether any byte sequence was not UTF-8;
    // QString::fromUtf8 would put replacement characters in without telling.
    if (!utf8.hasError()) {
        format = {QStringConverter::Utf8, false};
        return text;
    }
    format = {QStringConverter::Latin1, false};
    // Latin-1 maps each byte to one character, so this reading never fails.
    return QString::fromLatin1(bytes);
}

QByteArray encode(const QString& text, const TextFormat& format) {
    QStringEncoder encoder(format.encoding,
                           format.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

LoadedText load(const QString& fileName) {
    LoadedText loaded;
    QFile file(fileName);
    if (!file.exists())
        return loaded;
    loaded.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.ok = false;
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the device's error is checked after it.
    if (file.error() != QFileDevice::NoError) {
        loaded.ok = false;
        return loaded;
    }
    loaded.text = decode(bytes, loaded.format);
    return loaded;
}

bool save(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true); // a writable file in a folder the user may not create files in
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, so the target keeps its old content rather than a partial one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The lines of a text split at CR LF, LF or CR; the break after the last line does not start another line.
QStringList splitLines(const QString& text) {
    QString normalized = text;
    // CR LF is replaced first; replacing CR first would turn each CR LF into two breaks with an
    // empty line between them.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // Only the one empty entry after the final break is dropped: "a\nb\n" gives a and b, "a\n\n"
    // gives a and an empty line, and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString lineBreakOf(const QString& text) {
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // Only the first line feed decides: if it follows a CR the file keeps CR LF. A text with CRs
    // but no LF keeps CR; a text with no break at all gets LF.
    if (lf > 0 && text.at(lf - 1) == QLatin1Char('\r'))
        return QStringLiteral("\r\n");
    if (lf < 0 && text.contains(QLatin1Char('\r')))
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

QString withSeparator(const QString& folder) {
    return AppFolders::withSeparator(folder);
}

// The parent of a folder given with a trailing separator, again with a separator.
QString parentFolder(const QString& folder) {
    // The separator is removed first so that QFileInfo sees the folder as the last part: "/a/b/"
    // gives "/a" before the separator is added again.
    return withSeparator(QFileInfo(WithoutTrailingSeparator(folder)).absolutePath());
}

QString kindName(SpecialFolderKind kind) {
    switch (kind) {
    case SpecialFolderKind::Documents:
        return QStringLiteral("Documents");
    case SpecialFolderKind::CommonDocuments:
        return QStringLiteral("Common Documents");
    case SpecialFolderKind::AppData:
        return QStringLiteral("Application Data");
    case SpecialFolderKind::LocalAppData:
        return QStringLiteral("Local Application Data");
    case SpecialFolderKind::Desktop:
        return QStringLiteral("Desktop");
    case SpecialFolderKind::Startup:
        return QStringLiteral("Startup");
    }
    return QString();
}

QString standardFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

} // namespace

bool AppendLine(UserPrompt& prompt, const QString& fileName, const QString& line, bool quiet) {
    const LoadedText loaded = load(fileName);
    bool ok = loaded.ok;
    if (ok) {
        // A new file uses "\n"; an existing one keeps the break its first line used, even when it
        // had no lines.
        const QString lineBreak = loaded.exists ? lineBreakOf(loaded.text) : QStringLiteral("\n");
        QStringList lines = splitLines(loaded.text);
        lines << line;
        ok = save(fileName, encode(lines.join(lineBreak) + lineBreak, loaded.format));
    }
    if (!ok && !quiet) {
        prompt.showMessage(Translate(QStringLiteral("Could not access ")) + fileName, QStringLiteral("Access Error"),
                           MessageIcon::Warning, ButtonSet::Ok);
    }
    return ok;
}

bool ContainsLine(const QString& line, const QString& fileName) {
    const LoadedText loaded = load(fileName);
    return loaded.exists && loaded.ok && splitLines(loaded.text).contains(line);
}

QString ReadTextFile(const QString& fileName) {
    const LoadedText loaded = load(fileName);
    return loaded.ok ? loaded.text : QString();
}

bool WriteTextFile(const QString& text, const QString& fileName) {
    // Always UTF-8 without a byte-order mark, whatever the file held before.
    return save(fileName, text.toUtf8());
}

bool MoveFileReplacing(const QString& source, const QString& destination) {
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(source).toStdString());
    const fs::path to(QFile::encodeName(destination).toStdString());
    std::error_code error;
    // Every std::filesystem call takes error, so none throws; a source that is missing or not a
    // regular file returns false.
    if (!fs::is_regular_file(from, error))
        return false;
    fs::rename(from, to, error); // replaces the destination in one step
    if (!error)
        return true;
    // Another file system: copy beside the destination, put the copy in its place, then remove the source.
    const fs::path partial = to.string() + ".partial";
    if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
        fs::remove(partial, error);
        return false;
    }
    fs::rename(partial, to, error);
    if (error) {
        fs::remove(partial, error);
        return false;
    }
    // The result of removing the source is not checked: the file already sits at the destination,
    // so the move counts as done.
    fs::remove(from, error);
    return true;
}

QString TempFolder() {
    return withSeparator(QDir::tempPath());
}

QString FileNameWithoutExt(const QString& path) {
    // Only '/' separates folders. A name without a dot is returned whole, and ".profile" gives an
    // empty name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString WithoutTrailingSeparator(const QString& path) {
    // Only one separator goes: "a//" gives "a/".
    return path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

QString SpecialFolder(SpecialFolderKind kind) {
    const QString home = qEnvironmentVariable("CHRONVALE_HOME");
    if (!home.isEmpty()) {
        // absolutePath makes a relative CHRONVALE_HOME relative to the current folder; the
        // subfolders below are not checked or created.
        const QString base = withSeparator(QDir(home).absolutePath());
        switch (kind) {
        case SpecialFolderKind::Documents:
            return base + QStringLiteral("Documents/");
        case SpecialFolderKind::CommonDocuments:
            return base + QStringLiteral("Common/");
        case SpecialFolderKind::AppData:
            return base + QStringLiteral("AppData/");
        case SpecialFolderKind::LocalAppData:
            return base + QStringLiteral("LocalAppData/");
        case SpecialFolderKind::Desktop:
            return base + QStringLiteral("Desktop/");
        case SpecialFolderKind::Startup:
            return base + QStringLiteral("config/autostart/");
        }
    }
    QString folder;
    switch (kind) {
    case SpecialFolderKind::Documents:
        folder = standardFolder(QStandardPaths::DocumentsLocation);
        break;
    case SpecialFolderKind::CommonDocuments:
        folder = parentFolder(AppFolders::resolve().commonData);
        break;
    case SpecialFolderKind::AppData:
        folder = standardFolder(QStandardPaths::GenericConfigLocation);
        break;
    case SpecialFolderKind::LocalAppData:
        folder = standardFolder(QStandardPaths::GenericDataLocation);
        break;
    case SpecialFolderKind::Desktop:
        folder = standardFolder(QStandardPaths::DesktopLocation);
        break;
    case SpecialFolderKind::Startup: {
        const QString config = standardFolder(QStandardPaths::GenericConfigLocation);
        // An empty settings location leaves folder empty, so the ChvError below is thrown instead
        // of a bare "autostart" path.
        folder = config.isEmpty() ? QString() : withSeparator(config) + QStringLiteral("autostart");
        break;
    }
    }
    if (folder.isEmpty())
        throw ChvError(QStringLiteral("The folder \"%1\" could not be found.").arg(kindName(kind)));
    return withSeparator(folder);
}
