#pragma once

#include <QList>
#include <QString>

// One mailbox: the address the server delivers to and an optional display name.
class MailAddress {
public:
    MailAddress() = default;
    explicit MailAddress(const QString& address, const QString& name = QString());

    const QString& address() const { return m_address; }
    const QString& name() const { return m_name; }
    // The part after the last "@"; empty when there is none.
    QString domain() const;

    // "Name <address>" (or the bare address) as a message header holds it: names outside plain ASCII are
    // encoded, names with special characters quoted.
    QString headerText() const;
    // The same with the name left in its own letters (quoted when it holds special characters), as mail
    // programs take it on their command line.
    QString displayText() const;

    // Splits a recipient field as users type it: addresses separated by commas, semicolons or line breaks, each
    // either bare, in angle brackets, or after a display name ("Ann Lee <ann@firm.com>", "\"Lee, Ann\"
    // <ann@firm.com>"). Empty entries are skipped. Throws ChvError (message "Invalid e-mail address:", detail
    // the entry) for an entry that is not a usable address, so nothing typed can reach the mail dialogue as a
    // command or an option.
    static QList<MailAddress> parseList(const QString& text);
    // One address; the same rules, but exactly one entry.
    static MailAddress parse(const QString& text);

private:
    QString formatted(bool encodeName) const;

    QString m_address;
    QString m_name;
};
