#pragma once

#include <QString>

// One-way protection of login passwords: Argon2id hashes in libsodium's self-describing text form (algorithm,
// cost, salt and hash in one string of at most 127 characters), so a stored value never reveals the password.
class PasswordHash {
public:
    // The hash of the password's UTF-8 bytes with a fresh random salt. Throws ChvError when the memory the
    // hash needs cannot be had.
    static QString hash(const QString& password);

    // True when the stored value is a hash in the form above (and not a password kept in clear by an older
    // installation).
    static bool isHash(const QString& stored);

    // True when the password matches the stored hash. A value that is no hash never matches.
    static bool verify(const QString& stored, const QString& password);

    // True when the stored hash was made with other cost settings than hash() uses now, so a successful login
    // should store a fresh one.
    static bool needsRehash(const QString& stored);

private:
    static void ensureLibrary();
};
