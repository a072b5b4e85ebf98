#pragma once

#include <QString>
#include <QStringList>

// Splits an SQL script into its statements the way the engines' own command-line tools read it, so that one
// creation script serves both the tool and the program:
// - statements end with ";" outside quotes and comments; "--" and "/* */" comments are dropped;
// - "DELIMITER x" (mysql), "SET TERM x ;" (isql) change the terminator, a line "GO" (sqlcmd) ends a statement;
// - dollar-quoted bodies ($$ ... $$, psql) and CREATE TRIGGER ... END; bodies (sqlite3) stay whole.
class SqlScript {
public:
    static QStringList split(const QString& script);
};
