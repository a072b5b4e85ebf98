#pragma once

#include <QStringList>

class ProcessList;

// The running-programs list: the executable file names without folder, in the order of their full paths.
// Paths that differ only in letter case count once; two different paths with the same file name stay as two
// entries.
QStringList RefreshPrograms(const ProcessList& processes);

// Whether a watched program name is in the running-programs list. The list is compared as its text with every
// entry ended by a line break, so a watched name also matches a running name that ends with it ("pad" matches
// "notepad"); letters are compared in their exact case. A blank name matches nothing.
bool IsProgramRunning(const QStringList& running, const QString& name);
