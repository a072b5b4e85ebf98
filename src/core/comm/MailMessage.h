#pragma once

#include "MailAddress.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One message as it is handed to a transport. The address fields are the texts as typed (see
// MailAddress::parseList); the body is plain text.
struct MailMessage {
    QString from;
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
    QString attachment;      // path of one file to attach; empty for none
    QString mailAgent;       // the X-Mailer header; empty for none
    bool readReceipt = true; // asks the recipient's mail program to confirm reading to the sender

    // The envelope sender. Throws ChvError when the sender is not one usable address.
    MailAddress sender() const;
    // Every envelope recipient: the "to", copy and blind-copy addresses. Throws ChvError for an unusable one.
    QList<MailAddress> recipients() const;

    // The message header lines that do not describe the MIME structure (the MIME builder writes those): Date,
    // Message-ID, From, To, Cc, Subject, the read-receipt request and the mail agent. Blind copies never appear.
    // Throws ChvError for an unusable address.
    QStringList headerLines(const QDateTime& date, const QString& messageId) const;
    // The body as UTF-8 with CR LF line ends, as the mail format wants them.
    QByteArray bodyBytes() const;

    // "Mon, 02 Mar 2026 09:00:00 +0100": English names whatever the workstation's language.
    static QString dateHeaderText(const QDateTime& date);
    // A fresh "<unique@domain>" identifier.
    static QString newMessageId(const QString& domain);
    // The text of an unstructured header: plain when it is printable ASCII, otherwise encoded words (UTF-8,
    // base64) folded onto continuation lines. Line breaks in the text become spaces, so no caller can add a
    // header line of its own.
    static QString encodeHeaderText(const QString& text);
    // One display name as a single encoded word sequence without folding.
    static QString encodeHeaderWord(const QString& text);
};
