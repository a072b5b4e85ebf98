#pragma once

#include <QStringList>

// The running processes of this workstation, each as the full path of its executable. Tracking and the
// "Manage Programs" window read it; tests hand in a list of their own.
class ProcessList {
public:
    virtual ~ProcessList() = default;
    // One path per process that could be read, in no particular order; duplicates stay.
    virtual QStringList executablePaths() const = 0;
};

// The processes under /proc: each one's executable through the link /proc/<pid>/exe. Processes that end while
// they are listed, and those whose link this user may not read (other users' processes, kernel threads), are
// skipped.
class ProcProcessList : public ProcessList {
public:
    explicit ProcProcessList(QString procRoot = QStringLiteral("/proc"))
        : m_procRoot(std::move(procRoot)) {}
    QStringList executablePaths() const override;

private:
    QString m_procRoot;
};
