#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

// The permission bits of a file (0600, 0644, ...); -1 when it is not there.
inline int fileMode(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// A umask for the length of a test, so that an owner-only file cannot come from the test's own mask.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// Root reads and writes files whatever their mode says: tests of unreadable or read-only modes skip then.
inline bool runsAsRoot() {
    return ::geteuid() == 0;
}
