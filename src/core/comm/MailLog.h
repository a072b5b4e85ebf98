#pragma once

#include <QString>

class UserPrompt;

// The mail log "TVMail.log": one entry per call, stored as UTF-16 text with a byte-order mark and CR LF line
// ends, the form other tools on the workstation read it in. A log that already exists keeps its own form.
class MailLog {
public:
    static QString fileIn(const QString& folder) { return folder + QStringLiteral("TVMail.log"); }

    // Appends the entry (its line breaks are written as the file's). Without a prompt a failure is silent;
    // with one it shows "Could not access " + file name, captioned "Access Error". Returns whether it was written.
    static bool append(const QString& fileName, const QString& entry, UserPrompt* prompt = nullptr);
};
