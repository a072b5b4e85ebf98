#pragma once

#include <QString>
#include <QStringList>

// Every line is re-broken into pieces of at most 75 characters, breaking after the last white-space or control
// character within the 75, or after 75 characters when there is none.
QStringList WrapLines(const QStringList& lines);
