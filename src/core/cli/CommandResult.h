#pragma once

#include "ExitCode.h"

#include <QString>

// What a command of the command line leaves: its exit code, its result lines (standard output) and the messages
// of the program (standard error), each line ending in a line break.
struct CommandResult {
    int exitCode = ExitCode::Done;
    QString out;
    QString err;

    void line(const QString& text) { out += text + QLatin1Char('\n'); }
    void message(const QString& text) { err += text + QLatin1Char('\n'); }
    // Ends with the exit code and, when given, a message.
    CommandResult& fail(int code, const QString& text = QString()) {
        exitCode = code;
        if (!text.isEmpty())
            message(text);
        return *this;
    }
};
