/*
 * Checks how CommandLine sorts a process's arguments into a start of the window or a command, and
 * how parse turns a command's words into a kind with its fields or into an error. Both isCommand
 * and parse are given the full argument list with the program name first, which the local parse
 * helper adds. Well-formed punch, report, export and SQL-file commands are checked field by field.
 * Malformed ones are listed as Mistake rows, and each must give kind None with an error that
 * starts with the listed text.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Prepends the program name so each test lists only the words after it, since CommandLine::parse
// expects the full argument list.
CommandLine parse(const QStringList& words) {
    return CommandLine::parse(QStringList{QStringLiteral("chronvale")} + words);
}

// One malformed command and the opening of the error it must produce; only the start of the
// message is matched, so the rest of each message can change without breaking the test.
struct Mistake {
    QStringList words;
    const char* error; // the start of the message
};

} // namespace

// The window starts without arguments and with its own switches; every other word is the command line's, which
// runs SQL files and answers words it does not know with its usage.
TEST(CommandLine, CommandsAreToldFromTheWindowsOwnSwitches) {
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("punch")}));
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("--help")}));
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("bogus")}));
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("invoice")}));
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("--bogus")}));
    EXPECT_TRUE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("/EXECSQL"), QStringLiteral("a")}));
    EXPECT_FALSE(CommandLine::isCommand({QStringLiteral("chronvale")}));
    EXPECT_FALSE(CommandLine::isCommand({QStringLiteral("chronvale"), QStringLiteral("--create-schema")}));
    // The word after -session or -platform belongs to that switch; taken alone it would be an
    // unknown word and, by the rule above, a command.
    EXPECT_FALSE(CommandLine::isCommand(
        {QStringLiteral("chronvale"), QStringLiteral("-session"), QStringLiteral("10d4f2a1b3000171234567890")}));
    EXPECT_FALSE(CommandLine::isCommand(
        {QStringLiteral("chronvale"), QStringLiteral("-platform"), QStringLiteral("offscreen")}));
}

TEST(CommandLine, SqlFileSwitchesTakeOneFileInAnyCase) {
    // The switch is matched without regard to case, and /ExecSqlScript is a second spelling; each
    // takes the next word as the file to run.
    for (const char* word : {"/EXECSQL", "/execsql", "/ExecSqlScript"}) {
        const CommandLine command = parse({QString::fromLatin1(word), QStringLiteral("fix.sql")});
        EXPECT_EQ(command.kind, CommandLine::Kind::ExecuteSqlFile) << word;
        EXPECT_EQ(command.sqlFile, QStringLiteral("fix.sql"));
    }
}

TEST(CommandLine, PunchInTakesAnAccountOfThreeIdsOrNone) {
    // The account is given by position as client, project, task; an empty word leaves that id
    // empty instead of dropping out, so DESIGN still lands in the task's place.
    const CommandLine named =
        parse({QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("ACME"), QString(),
               QStringLiteral("DESIGN"), QStringLiteral("--comment"), QStringLiteral("--yes is text here")});
    EXPECT_EQ(named.kind, CommandLine::Kind::PunchIn);
    EXPECT_TRUE(named.accountGiven);
    EXPECT_EQ(named.client, QStringLiteral("ACME"));
    EXPECT_TRUE(named.project.isEmpty());
    EXPECT_EQ(named.task, QStringLiteral("DESIGN"));
    // --comment takes the next word whole even when it starts with --, which is why --yes inside
    // it sets nothing.
    EXPECT_EQ(named.comment, QStringLiteral("--yes is text here"));
    EXPECT_FALSE(named.yes) << "an option's value is never read as an option";

    // With no ids the account flag stays false, and without --comment so does the comment flag;
    // the runner then falls back to the window's selection or reports that there is no last
    // account, as PunchClockCommandsTest shows.
    const CommandLine last = parse({QStringLiteral("punch"), QStringLiteral("in")});
    EXPECT_EQ(last.kind, CommandLine::Kind::PunchIn);
    EXPECT_FALSE(last.accountGiven);
    EXPECT_FALSE(last.commentGiven);
}

TEST(CommandLine, ReportAndExportReadTheirOptions) {
    // The template name is the first word after report; --from and --to are read as year-month-day
    // dates, while a day.month.year date is refused in the mistakes below.
    const CommandLine report = parse({QStringLiteral("report"), QStringLiteral("Time Detail"), QStringLiteral("--from"),
                                      QStringLiteral("2026-03-01"), QStringLiteral("--to"),
                                      QStringLiteral("2026-03-31"), QStringLiteral("--client"), QStringLiteral("ACME"),
                                      QStringLiteral("--pdf"), QStringLiteral("a.pdf"), QStringLiteral("--yes")});
    EXPECT_EQ(report.kind, CommandLine::Kind::Report);
    EXPECT_EQ(report.templateName, QStringLiteral("Time Detail"));
    EXPECT_EQ(report.from, QDate(2026, 3, 1));
    EXPECT_EQ(report.to, QDate(2026, 3, 31));
    EXPECT_EQ(report.reportClient, QStringLiteral("ACME"));
    EXPECT_EQ(report.pdfFile, QStringLiteral("a.pdf"));
    EXPECT_TRUE(report.yes);
    EXPECT_FALSE(report.goesToWindow());

    // The table name is positional and --csv names the output file, which export requires.
    const CommandLine exported =
        parse({QStringLiteral("export"), QStringLiteral("TimeHist"), QStringLiteral("--csv"), QStringLiteral("t.csv")});
    EXPECT_EQ(exported.kind, CommandLine::Kind::Export);
    EXPECT_EQ(exported.table, QStringLiteral("TimeHist"));
    EXPECT_EQ(exported.csvFile, QStringLiteral("t.csv"));
}

TEST(CommandLine, MistakesAreNamed) {
    // Cases cover missing or incomplete positional words, an option without its value, a value out
    // of range or in the wrong form, a repeated option, an unknown option or command, a missing
    // output option and a wrong count of SQL files.
    const QList<Mistake> mistakes{
        {{}, "No command given"},
        {{QStringLiteral("punch")}, "punch takes in or out"},
        {{QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("ACME")}, "punch in takes CLIENT PROJECT TASK"},
        {{QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("--comment")}, "The option --comment needs"},
        {{QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--at"), QStringLiteral("25:00")},
         "--at takes a time"},
        {{QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--at"), QStringLiteral("9"),
          QStringLiteral("--at"), QStringLiteral("10:00")},
         "The option --at is given twice"},
        {{QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--password"), QStringLiteral("x")},
         "Unknown option --password"},
        {{QStringLiteral("report"), QStringLiteral("T"), QStringLiteral("--from"), QStringLiteral("1.3.2026"),
          QStringLiteral("--to"), QStringLiteral("2026-03-31"), QStringLiteral("--pdf"), QStringLiteral("a.pdf")},
         "--from takes a date"},
        {{QStringLiteral("report"), QStringLiteral("T"), QStringLiteral("--from"), QStringLiteral("2026-03-01"),
          QStringLiteral("--to"), QStringLiteral("2026-03-31")},
         "report needs --pdf"},
        {{QStringLiteral("export"), QStringLiteral("TimeHist")}, "export needs --csv"},
        {{QStringLiteral("stop")}, "Unknown command stop"},
        {{QStringLiteral("/EXECSQL")}, "/EXECSQL takes the name of one SQL file"},
        {{QStringLiteral("/EXECSQL"), QStringLiteral("a.sql"), QStringLiteral("b.sql")}, "/EXECSQL takes"},
    };
    // Every mistake must leave kind None, and the words are streamed with a failure so the broken
    // case can be told apart.
    for (const Mistake& mistake : mistakes) {
        const CommandLine command = parse(mistake.words);
        EXPECT_EQ(command.kind, CommandLine::Kind::None) << mistake.words.join(u' ').toStdString();
        EXPECT_TRUE(command.error.startsWith(QLatin1String(mistake.error)))
            << mistake.words.join(u' ').toStdString() << ": " << command.error.toStdString();
    }
}
