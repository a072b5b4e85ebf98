#pragma once

#include "app/ViewTypes.h"

#include <QObject>

class UserPrompt;

// A log file shown read-only inside the program (the mail log): the text as the file holds it (UTF-8, or UTF-16
// with its byte-order mark, line ends made plain), Reload to read it again and Close. The program never leaves
// the look at its own log to whatever viewer the desktop may or may not have.
class TfrmLogViewer : public QObject {
    Q_OBJECT
public:
    TfrmLogViewer(const QString& fileName, const QString& caption, UserPrompt& prompt, QObject* parent = nullptr);

    const QString Caption;
    const QString FileName;
    // The file's text; empty for a missing file.
    QString Text;
    Command btnReload{QStringLiteral("btnReload"), QStringLiteral("&Reload"), {}, QStringLiteral("Read the log again")};
    Command btnClose{QStringLiteral("btnClose"), QStringLiteral("&Close"), {}, {}};

    // Reads the file. A file that cannot be read shows a warning with the reason and leaves the text as it was.
    void Reload();

signals:
    void changed();

private:
    UserPrompt& m_prompt;
};
