#pragma once

#include <QString>
#include <QStringList>

// The named parameters of a report query (":ClientID"), which a detail query takes from the fields of its master
// row, turned into the positional "?" that every database driver binds. A parameter is a colon followed by a
// letter or "_" and more letters, digits or "_", outside quoted texts ('...'), quoted names ("...", `...`,
// [...]) and comments (-- to the end of the line, /* ... */); "::" (a PostgreSQL cast) and ":=" are no parameters,
// nor is a colon right after a letter or digit (a time such as 10:30 outside quotes).
struct NamedSqlParameters {
    QString sql;       // the statement with "?" for every parameter
    QStringList names; // the parameters in order of appearance, a name once per appearance

    static NamedSqlParameters parse(const QString& sql);
};
