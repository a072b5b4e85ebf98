#pragma once

#include "MailMessage.h"

#include <QStringList>

// The desktop's own mail program, reached through xdg-email: it opens a composed message for the user to send.
// Stands where the system mail interface of other platforms stands; tests replace compose().
class DesktopMailClient {
public:
    // Result codes, numbered as the system mail interface numbers them, so the user sees the familiar
    // "Error sending mail (n)." texts.
    static constexpr int Success = 0;
    static constexpr int NoMailProgram = -1;
    static constexpr int AttachmentNotFound = 11;
    static constexpr int UnknownRecipient = 14;

    virtual ~DesktopMailClient() = default;

    // Opens the message in the mail program; the sender is the mail program's own account, so message.from is
    // not used. Returns Success once the mail program was started, or one of the error codes above.
    virtual int compose(const MailMessage& message);

    // The xdg-email arguments for the message: every value follows its option, so no field can be taken for an
    // option or a file to attach. Throws ChvError for an unusable address.
    static QStringList arguments(const MailMessage& message);
};
