#include "OwnerOnlyFiles.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OwnerOnlyFiles::OwnerOnlyFiles()
    : m_previous(::umask(S_IRWXG | S_IRWXO)) {
    // Keep what the previous mask withheld from the owner as well.
    ::umask(m_previous | S_IRWXG | S_IRWXO);
}

OwnerOnlyFiles::~OwnerOnlyFiles() {
    ::umask(m_previous);
}

bool OwnerOnlyFiles::createEmpty(const QString& path, QString* reason) {
    const OwnerOnlyFiles ownerOnly;
    // The usual creation mode: the mask above (or the folder's default ACL) takes away what others may not have.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}
