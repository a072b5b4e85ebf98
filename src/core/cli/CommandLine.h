#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One command of the command line ("chronvale punch in ...") as read from the program's arguments.
struct CommandLine {
    enum class Kind { None, Help, PunchIn, PunchOut, Status, Report, Export, ExecuteSqlFile };

    Kind kind = Kind::None;
    // punch in: the account; without it the punch clock's last account is used.
    bool accountGiven = false;
    QString client;
    QString project;
    QString task;
    QString comment;
    bool commentGiven = false;
    // punch out --at: the out time as typed (hours and minutes).
    QString outTime;
    // report: the template's name, the period, the client and the PDF file.
    QString templateName;
    QDate from;
    QDate to;
    QString reportClient;
    QString pdfFile;
    // export: the table and the CSV file.
    QString table;
    QString csvFile;
    // /EXECSQL (or /EXECSQLSCRIPT): the SQL file.
    QString sqlFile;
    // Questions are answered Yes instead of No.
    bool yes = false;
    // Why the arguments were not understood; empty when they were.
    QString error;

    // True when the arguments (the program name first) are for the command line rather than for the window: the
    // window starts without arguments, with --create-schema and with the toolkit's own switches ("-session ID"
    // from the desktop's session restore, "-platform NAME", ...); every other word is a command, and a word the
    // command line does not know gets its usage.
    static bool isCommand(const QStringList& arguments);
    // Reads the arguments (the program name first). A mistake leaves kind None and says what in error.
    static CommandLine parse(const QStringList& arguments);
    // Whether the running window carries the command out when there is one (the punch clock's commands).
    bool goesToWindow() const { return kind == Kind::PunchIn || kind == Kind::PunchOut || kind == Kind::Status; }

    // The text of "chronvale --help": commands, options, exit codes and environment.
    static QString helpText();
};
