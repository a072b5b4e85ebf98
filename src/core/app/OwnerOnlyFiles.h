#pragma once

#include <QString>
#include <sys/types.h>

// While an object of this class lives, the files the program creates are readable and writable by their owner
// only, whatever the process umask would allow: the database, the security file, the settings and the logs
// hold password hashes, scrambled passwords and who worked when. Files that exist keep their mode. A default
// ACL on the folder still decides for the files created in it (the system then ignores the umask), which is
// how an administrator shares a data folder with a group on purpose.
class OwnerOnlyFiles {
public:
    OwnerOnlyFiles();
    ~OwnerOnlyFiles();
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

    // Creates the file empty, owner-only; fails (with the system's reason) when it exists already.
    static bool createEmpty(const QString& path, QString* reason = nullptr);

private:
    mode_t m_previous;
};
