/*
 * Turns the program's arguments into one CommandLine value and writes the usage text. isCommand
 * looks only at the first word after the program name to choose between the window and the command
 * line. parse then branches on that word (the verb) and hands the verb's remaining words to
 * readOptions, which splits them into "--name value" options, the --yes switch and positional
 * words; each verb then checks its own counts and required options. Every refusal goes through one
 * lambda that puts kind back to None and stores the message, so a caller needs to test kind alone.
 */
#include "CommandLine.h"

#include "ExitCode.h"

namespace {

// The switches the window starts with: the schema command and the toolkit's own options.
const QStringList kWindowSwitches{
    QStringLiteral("--create-schema"), QStringLiteral("-platform"),     QStringLiteral("-platformpluginpath"),
    QStringLiteral("-platformtheme"),  QStringLiteral("-plugin"),       QStringLiteral("-qwindowgeometry"),
    QStringLiteral("-qwindowicon"),    QStringLiteral("-qwindowtitle"), QStringLiteral("-reverse"),
    QStringLiteral("-session"),        QStringLiteral("-display"),      QStringLiteral("-geometry"),
    QStringLiteral("-style"),          QStringLiteral("-stylesheet"),   QStringLiteral("-widgetcount"),
    QStringLiteral("-nograb"),         QStringLiteral("-dograb"),       QStringLiteral("-sync")};

// The word is upper-cased before the compare, so "/execsql" and "/ExecSqlScript" are accepted too;
// the SQL switches are the only verbs matched without regard to case.
bool isSqlFileSwitch(const QString& word) {
    const QString upper = word.toUpper();
    return upper == QLatin1String("/EXECSQL") || upper == QLatin1String("/EXECSQLSCRIPT");
}

// The dates of the report command: ISO form only, so that a script means the same day on every workstation.
QDate readDate(const QString& text) {
    // Any other form, or a day that does not exist, gives an invalid QDate, which parse turns into
    // its "takes a date as YYYY-MM-DD" refusal.
    return QDate::fromString(text, Qt::ISODate);
}

// The options after the positional words: "--name value" pairs and the "--yes" switch. Returns false with the
// error set when an option is unknown, repeated or lacks its value.
bool readOptions(const QStringList& words, const QStringList& valued, QMap<QString, QString>& values, bool& yes,
                 QStringList& positional, QString& error) {
    // The index also moves inside the body when an option takes its value, so the value word is
    // never read as an option or a positional word: "--comment --yes" makes "--yes" the comment,
    // not the switch.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // Checked before the "--" branch, so "--yes" is never an unknown option; it is accepted
        // after every verb and may be repeated.
        if (word == QLatin1String("--yes")) {
            yes = true;
        } else if (word.startsWith(QLatin1String("--")) && word.size() > 2) {
            const QString name = word.mid(2);
            if (!valued.contains(name)) {
                error = QStringLiteral("Unknown option %1.").arg(word);
                return false;
            }
            // A repeated option is refused rather than letting its later value win.
            if (values.contains(name)) {
                error = QStringLiteral("The option %1 is given twice.").arg(word);
                return false;
            }
            if (i + 1 >= words.size()) {
                error = QStringLiteral("The option %1 needs a value.").arg(word);
                return false;
            }
            // The pre-increment takes the next word as the value and skips it in the loop.
            values.insert(name, words.at(++i));
        } else {
            positional << word;
        }
    }
    return true;
}

} // namespace

// Only the second argument decides: with a window switch there the window starts whatever follows,
// and the program name alone (size 1) also starts it. For example, {"chronvale", "-platform",
// "xcb"} gives false, and {"chronvale", "status"} gives true.
bool CommandLine::isCommand(const QStringList& arguments) {
    return arguments.size() > 1 && !kWindowSwitches.contains(arguments.at(1));
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine command;
    // The program name is dropped here, so words.first() is the verb.
    const QStringList words = arguments.mid(1);
    if (words.isEmpty()) {
        command.error = QStringLiteral("No command given.");
        return command;
    }
    const QString verb = words.first();
    // Help is recognised only as the verb; "punch in --help" fails in readOptions as an unknown
    // option of that verb instead.
    if (verb == QLatin1String("--help") || verb == QLatin1String("-h") || verb == QLatin1String("help")) {
        command.kind = Kind::Help;
        return command;
    }
    QMap<QString, QString> options;
    QStringList positional;
    QString error;
    bool yes = false;
    // Some verbs set kind before their last checks (punch out, report, export), so the lambda puts
    // kind back to None; it returns a copy of command with the message.
    const auto fail = [&command](const QString& text) {
        command.kind = Kind::None;
        command.error = text;
        return command;
    };

    if (verb == QLatin1String("punch")) {
        // value(1) gives an empty string when no direction follows, which ends in "punch takes in
        // or out."
        const QString direction = words.value(1);
        if (direction == QLatin1String("in")) {
            // mid(2) skips both the verb and the direction; --comment is the only option that
            // takes a value here.
            if (!readOptions(words.mid(2), {QStringLiteral("comment")}, options, yes, positional, error))
                return fail(error);
            // The account is either absent or complete; empty IDs typed as "" keep their place, so
            // three positional words are still counted.
            if (!positional.isEmpty() && positional.size() != 3)
                return fail(QStringLiteral("punch in takes CLIENT PROJECT TASK (use \"\" for none) or no account."));
            command.kind = Kind::PunchIn;
            // A separate flag, because three empty IDs are a given account and are not the same as
            // giving none.
            command.accountGiven = positional.size() == 3;
            if (command.accountGiven) {
                command.client = positional.at(0);
                command.project = positional.at(1);
                command.task = positional.at(2);
            }
            // Kept apart from comment, so that "--comment" with an empty value can be told apart
            // from no comment at all.
            command.commentGiven = options.contains(QStringLiteral("comment"));
            command.comment = options.value(QStringLiteral("comment"));
        } else if (direction == QLatin1String("out")) {
            if (!readOptions(words.mid(2), {QStringLiteral("at")}, options, yes, positional, error))
                return fail(error);
            if (!positional.isEmpty())
                return fail(QStringLiteral("punch out takes no account: it closes the open charge."));
            command.kind = Kind::PunchOut;
            // outTime stays empty when --at is absent; the check below runs only when the option
            // was given.
            command.outTime = options.value(QStringLiteral("at"));
            // "H:mm" takes one or two hour digits and exactly two minute digits: "7:05" and
            // "17:05" pass, while "17:5" and "24:00" are refused.
            if (options.contains(QStringLiteral("at")) &&
                !QTime::fromString(command.outTime, QStringLiteral("H:mm")).isValid())
                return fail(QStringLiteral("--at takes a time as HH:MM (24 hours), not %1.").arg(command.outTime));
        } else {
            return fail(QStringLiteral("punch takes in or out."));
        }
    } else if (verb == QLatin1String("status")) {
        // No option takes a value here, so only --yes passes; any other "--name" is unknown.
        if (!readOptions(words.mid(1), {}, options, yes, positional, error))
            return fail(error);
        if (!positional.isEmpty())
            return fail(QStringLiteral("status takes no arguments."));
        command.kind = Kind::Status;
    } else if (verb == QLatin1String("report")) {
        const QStringList valued{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("client"),
                                 QStringLiteral("pdf")};
        if (!readOptions(words.mid(1), valued, options, yes, positional, error))
            return fail(error);
        // The template name is one word, so a name with blanks must be quoted in the shell.
        if (positional.size() != 1)
            return fail(QStringLiteral("report takes the name of one template."));
        command.kind = Kind::Report;
        command.templateName = positional.first();
        command.reportClient = options.value(QStringLiteral("client"));
        command.pdfFile = options.value(QStringLiteral("pdf"));
        // --pdf is checked before the dates, so a command that lacks both reports the missing file
        // first.
        if (command.pdfFile.isEmpty())
            return fail(QStringLiteral("report needs --pdf FILE."));
        // Each pair points at the field it fills, so one body checks "from" first and then "to";
        // each must be present and valid.
        for (const auto& [name, date] :
             {std::pair{QStringLiteral("from"), &command.from}, std::pair{QStringLiteral("to"), &command.to}}) {
            if (!options.contains(name))
                return fail(QStringLiteral("report needs --%1 DATE (YYYY-MM-DD).").arg(name));
            *date = readDate(options.value(name));
            if (!date->isValid())
                return fail(QStringLiteral("--%1 takes a date as YYYY-MM-DD, not %2.").arg(name, options.value(name)));
        }
    } else if (verb == QLatin1String("export")) {
        if (!readOptions(words.mid(1), {QStringLiteral("csv")}, options, yes, positional, error))
            return fail(error);
        if (positional.size() != 1)
            return fail(QStringLiteral("export takes the name of one table."));
        command.kind = Kind::Export;
        command.table = positional.first();
        command.csvFile = options.value(QStringLiteral("csv"));
        if (command.csvFile.isEmpty())
            return fail(QStringLiteral("export needs --csv FILE."));
    } else if (isSqlFileSwitch(verb)) {
        // No options are read after an SQL switch, so "/EXECSQL file.sql --yes" has three words
        // and is refused.
        if (words.size() != 2 || words.at(1).isEmpty())
            return fail(QStringLiteral("%1 takes the name of one SQL file.").arg(verb));
        command.kind = Kind::ExecuteSqlFile;
        command.sqlFile = words.at(1);
    } else {
        return fail(QStringLiteral("Unknown command %1.").arg(verb));
    }
    // Only reached on success: every refusal returns before this, so a failed command keeps yes
    // false.
    command.yes = yes;
    return command;
}

// Each chained arg with an int fills the lowest remaining marker, so %1 to %6 take the exit codes
// in the order listed.
QString CommandLine::helpText() {
    return QStringLiteral(
               "Usage: chronvale [COMMAND]\n"
               "Without a command the punch clock window starts.\n"
               "\n"
               "Commands:\n"
               "  punch in [CLIENT PROJECT TASK] [--comment TEXT]\n"
               "                       Punch in on the account (IDs; \"\" for none). Without an account: the\n"
               "                       account the punch clock shows (the one used last).\n"
               "  punch out [--at HH:MM]\n"
               "                       Punch out of the open charge, now or at the time given (24 hours).\n"
               "  status               Say whether you are punched in, on which account and since when.\n"
               "  report \"TEMPLATE\" --from YYYY-MM-DD --to YYYY-MM-DD [--client ID] --pdf FILE\n"
               "                       Produce a report of the report folder as a PDF file.\n"
               "  export TABLE --csv FILE\n"
               "                       Write a table of the database (as the Data Manager lists it) as CSV.\n"
               "  /EXECSQL FILE        Run the SQL statements of the file on the database (administrators only\n"
               "                       when security is on). /EXECSQLSCRIPT is the same.\n"
               "  --help               This text.\n"
               "\n"
               "Options of every command:\n"
               "  --yes                Answer Yes to the program's questions (otherwise they are answered No).\n"
               "\n"
               "While the punch clock window runs on this desktop, punch and status commands are carried out by it.\n"
               "Results go to standard output, one line each; messages and refusals to standard error.\n"
               "\n"
               "Exit codes:\n"
               "  %1  done\n"
               "  %2  refused by a rule of the program (the message says which)\n"
               "  %3  the command or its options were not understood\n"
               "  %4  no login accepted (security is on)\n"
               "  %5  the database cannot be reached or has no tables\n"
               "  %6  the running window did not answer\n"
               "\n"
               "Environment:\n"
               "  CHRONVALE_LOGIN, CHRONVALE_PASSWORD\n"
               "                       The login with security on; asked for on the terminal when not set (the\n"
               "                       password without echo).\n"
               "  CHRONVALE_HOME       Keep every folder of the program below this directory.\n")
        .arg(ExitCode::Done)
        .arg(ExitCode::Refused)
        .arg(ExitCode::Usage)
        .arg(ExitCode::LoginFailed)
        .arg(ExitCode::NoDatabase)
        .arg(ExitCode::NoAnswer);
}
