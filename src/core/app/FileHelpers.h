#pragma once

#include <QString>

class UserPrompt;

// Small file operations. Text files are UTF-8; a file that starts with a byte-order mark (UTF-8, UTF-16 little
// or big endian) is read in that encoding, and AppendLine writes it back in the same one. These helpers report
// only through their result and the boxes named below.

// Loads the file when it exists, adds the line and saves the file in the encoding and with the line breaks it
// had (a new file: UTF-8, "\n"); every line, the last included, ends with a line break. On an input/output error
// returns false and, unless quiet, shows "Could not access " + file name in a box captioned "Access Error".
bool AppendLine(UserPrompt& prompt, const QString& fileName, const QString& line, bool quiet);

// True when some line of the file equals the line exactly; false when the file does not exist.
bool ContainsLine(const QString& line, const QString& fileName);

// The whole text of the file (decoded as above); empty when the file does not exist or cannot be read.
QString ReadTextFile(const QString& fileName);

// Replaces the file with the text (UTF-8); returns false when it cannot be written.
bool WriteTextFile(const QString& text, const QString& fileName);

// Moves the file, replacing the destination, and copies across file systems when a rename cannot; returns
// whether the file is now at the destination.
bool MoveFileReplacing(const QString& source, const QString& destination);

// The user's temporary folder, with a trailing separator.
QString TempFolder();

// The file name without folder and without its (last) extension: "/a/b/Report.v2.xml" gives "Report.v2".
QString FileNameWithoutExt(const QString& path);

// The path without one trailing separator.
QString WithoutTrailingSeparator(const QString& path);

// The folders of the desktop the program asks for by kind.
enum class SpecialFolderKind {
    Documents,       // the user's documents
    CommonDocuments, // documents shared by the workstation's users
    AppData,         // the user's application settings
    LocalAppData,    // the user's application data
    Desktop,         // the user's desktop
    Startup,         // the desktop session's auto-start entries
};

// The folder of that kind with a trailing separator. With CHRONVALE_HOME set (see AppFolders.h) every kind lies
// below it: Documents/, Common/, AppData/, LocalAppData/, Desktop/, config/autostart/. Without it the desktop's
// folders (QStandardPaths, XDG); CommonDocuments is the folder that holds AppFolders' workstation data folder.
// Throws ChvError when the desktop has no such folder.
QString SpecialFolder(SpecialFolderKind kind);
