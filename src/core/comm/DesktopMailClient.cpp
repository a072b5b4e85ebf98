/*
 * Builds the xdg-email command line for a message and starts the desktop mail program with it,
 * detached. compose() checks the attachment, asks arguments() for the list, looks the program up
 * on the search path, then launches it, turning each failure into one of the class's result codes
 * instead of an exception.
 */
#include "DesktopMailClient.h"

#include "app/ChvError.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kProgram = QStringLiteral("xdg-email");

void addOption(QStringList& arguments, const QString& option, const QString& value) {
    // xdg-email refuses an option with an empty value.
    if (!value.isEmpty())
        arguments << option << value;
}

void addAddresses(QStringList& arguments, const QString& option, const QString& field) {
    // Each parsed entry becomes its own option pair, so an empty field adds nothing, and a
    // rejected entry throws ChvError out of arguments().
    for (const MailAddress& address : MailAddress::parseList(field))
        arguments << option << address.displayText();
}

} // namespace

QStringList DesktopMailClient::arguments(const MailMessage& message) {
    QStringList arguments{QStringLiteral("--utf8")};
    addAddresses(arguments, QStringLiteral("--to"), message.to);
    addAddresses(arguments, QStringLiteral("--cc"), message.cc);
    addAddresses(arguments, QStringLiteral("--bcc"), message.bcc);
    addOption(arguments, QStringLiteral("--subject"), message.subject);
    addOption(arguments, QStringLiteral("--body"), message.body);
    if (!message.attachment.isEmpty())
        arguments << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    return arguments;
}

int DesktopMailClient::compose(const MailMessage& message) {
    // The attachment is checked before any address, so a message with both a missing file and a
    // bad recipient reports AttachmentNotFound.
    if (!message.attachment.isEmpty() && !QFileInfo(message.attachment).isFile())
        return AttachmentNotFound;
    QStringList args;
    try {
        args = arguments(message);
    } catch (const ChvError&) {
        // The only ChvError arguments() can raise comes from address parsing, so every such
        // failure is reported as an unknown recipient.
        return UnknownRecipient;
    }
    const QString program = QStandardPaths::findExecutable(kProgram);
    if (program.isEmpty())
        return NoMailProgram;
    // Detached: some mail programs keep xdg-email waiting until the user closes them.
    return QProcess::startDetached(program, args) ? Success : NoMailProgram;
}
