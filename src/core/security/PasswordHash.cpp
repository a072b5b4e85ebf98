#include "PasswordHash.h"

#include "app/ChvError.h"
#include "app/Messages.h"

#include <QByteArray>
#include <sodium.h>

namespace {

// The interactive limits: about a tenth of a second and 64 MiB per hash, meant for logins a person waits for.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Wipes the password bytes once the hash no longer needs them.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

void PasswordHash::ensureLibrary() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw ChvError(Translate(QStringLiteral("The password protection library could not be started.")));
}

QString PasswordHash::hash(const QString& password) {
    ensureLibrary();
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), kOpsLimit, kMemLimit, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        throw ChvError(Translate(QStringLiteral("Not enough memory to protect the password.")));
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String("$argon2")))
        return false;
    ensureLibrary();
    const QByteArray text = stored.toLatin1();
    // A malformed string is what an older installation's clear password could look like; only a parsable one
    // counts as a hash.
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) != -1;
}

bool PasswordHash::verify(const QString& stored, const QString& password) {
    if (!isHash(stored))
        return false;
    const QByteArray text = stored.toLatin1();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(text.constData(), secret.data(), secret.size()) == 0;
}

bool PasswordHash::needsRehash(const QString& stored) {
    if (!isHash(stored))
        return true;
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) != 0;
}
