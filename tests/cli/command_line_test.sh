#!/usr/bin/env bash
# The command line against real databases: punches in and out, the refusals and their exit codes, a login from
# the environment, a report rendered to PDF without a display and a table export. SQLite always; PostgreSQL
# when scripts/test started its server (CHV_TEST_PG_*).
# Usage: command_line_test.sh PATH_TO_CHRONVALE SOURCE_DIR
set -uo pipefail
program="$1"
source_dir="$2"
failures=0
scratch="$(mktemp -d /tmp/chv-cli-test.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL [$engine]: $*"
    failures=$((failures + 1))
}

# Runs the program with no terminal (so nothing can be asked) and keeps its output, error text and exit code.
run() {
    setsid -w "$program" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
    code=$?
    out="$(cat "$scratch/out")"
    err="$(cat "$scratch/err")"
}

# expect CODE PATTERN_IN_OUTPUT_OR_ERROR -- ARGS...
expect() {
    local want="$1" pattern="$2"
    shift 3
    run "$@"
    if [ "$code" != "$want" ]; then
        fail "chronvale $* exited with $code, not $want; out: $out; err: $err"
    elif ! grep -qF -- "$pattern" <<<"$out$err"; then
        fail "chronvale $* did not say \"$pattern\"; out: $out; err: $err"
    fi
}

# One engine: $1 the name; sql() runs a statement on its database.
check_engine() {
    engine="$1"
    echo "== $engine"
    # A first command connects; SQLite makes its database file then.
    expect 0 "Not punched in." -- status

    sql "INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Ltd')"
    sql "INSERT INTO Projects (ProjectID, Description, ClientID) VALUES ('WEB', 'Website', 'ACME')"
    sql "INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('DESIGN', 'Design', 'WEB')"

    # A project is required by default (forcing rule). A task alone would bring its project along, as in the window.
    expect 1 "You are missing a Project." -- punch in ACME "" ""
    expect 1 "There is no project NOPE among yours." -- punch in ACME NOPE DESIGN
    expect 1 "You have not punched in." -- punch out
    expect 2 "punch takes in or out" -- punch sideways
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist")" = 0 ] || fail "a refusal wrote a record"

    expect 0 "Punched in at" -- punch in ACME WEB DESIGN --comment "first draft"
    expect 0 "project WEB" -- status
    # A second punch-in restarts the open charge (AllowMultPunchIn is on by default), after a Yes when the restart
    # drops recorded time; it never opens another record.
    sleep 1
    expect 1 "Restart the charge? [No]" -- punch in ACME WEB DESIGN
    expect 0 "Punched in at" -- punch in ACME WEB DESIGN --yes
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist")" = 1 ] || fail "the second punch-in opened another record"
    expect 0 "Punched out at" -- punch out
    # Without an account: the one punched last, as the window would show it.
    expect 0 "project WEB, task DESIGN" -- punch in
    expect 0 "Punched out at" -- punch out
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist WHERE EndTime IS NOT NULL AND ProjectID = 'WEB'")" = 2 ] ||
        fail "two finished records expected"
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist WHERE Comments = 'first draft'")" = 1 ] ||
        fail "the comment was not written"

    # A word the command line does not know gets the usage and exit code 2, without a window or a display.
    (
        failures=0
        unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
        expect 2 "Unknown command bogus." -- bogus
        grep -qF "Usage: chronvale" <<<"$err" || fail "chronvale bogus did not print the usage"
        expect 2 "Usage: chronvale" -- invoice --client ACME
        exit "$failures"
    ) || failures=$((failures + 1))

    # An SQL file runs and the program ends with its result; a missing or failing file says so.
    printf '%s\n' "INSERT INTO Items (ItemID, Description) VALUES ('SQL1', 'From a file');" >"$scratch/items.sql"
    expect 0 "was run" -- /EXECSQL "$scratch/items.sql"
    [ "$(sql_value "SELECT COUNT(*) FROM Items WHERE ItemID = 'SQL1'")" = 1 ] || fail "/EXECSQL did not run the file"
    expect 1 "does not exist" -- /execsqlscript "$scratch/none.sql"
    expect 1 "" -- /EXECSQL "$scratch/items.sql"
    [ "$(sql_value "SELECT COUNT(*) FROM Items WHERE ItemID = 'SQL1'")" = 1 ] || fail "a failing file added a row"
    expect 2 "/EXECSQL takes the name of one SQL file" -- /EXECSQL

    # Security on: logins from the environment; a user may neither view reports nor the administrators' tables.
    sql "DELETE FROM Config"
    sql "INSERT INTO Config (ini) VALUES ('[Options]
Security=1
UsersViewReports=0
')"
    sql "INSERT INTO Security (LoginID, Password, Level) VALUES ('Administrator', 'admin-pw', 'A')"
    sql "INSERT INTO Security (LoginID, Password, Level) VALUES ('bob', 'bob-pw', 'U')"
    expect 3 "set CHRONVALE_LOGIN and CHRONVALE_PASSWORD" -- status
    CHRONVALE_LOGIN=bob CHRONVALE_PASSWORD=wrong expect 3 "Invalid Password." -- status
    export CHRONVALE_LOGIN=bob CHRONVALE_PASSWORD=bob-pw
    expect 1 "Reports are not open to your login." -- report "Time Detail" --from 2000-01-01 --to 2100-01-01 \
        --pdf "$scratch/bob.pdf"
    expect 1 "Only administrators may view this table." -- export Security --csv "$scratch/security.csv"
    [ ! -e "$scratch/security.csv" ] || fail "the refused export wrote a file"
    expect 0 "Punched in at" -- punch in ACME WEB DESIGN
    expect 0 "Punched out at" -- punch out
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist WHERE LoginID = 'bob'")" = 1 ] || fail "bob's record is missing"
    [ "$(sql_value "SELECT Password FROM Security WHERE LoginID = 'bob'")" != "bob-pw" ] ||
        fail "the password is still stored in clear"
    printf '%s\n' "DELETE FROM Security WHERE LoginID <> 'bob';" >"$scratch/takeover.sql"
    expect 1 "Only administrators may run SQL files." -- /EXECSQL "$scratch/takeover.sql"
    [ "$(sql_value "SELECT COUNT(*) FROM Security")" = 2 ] || fail "a user ran an SQL file"

    # The report without a display, as the administrator.
    export CHRONVALE_LOGIN=Administrator CHRONVALE_PASSWORD=admin-pw
    printf '%s\n' "UPDATE Items SET Description = 'Run by the administrator' WHERE ItemID = 'SQL1';" \
        >"$scratch/admin.sql"
    expect 0 "was run" -- /EXECSQL "$scratch/admin.sql"
    [ "$(sql_value "SELECT Description FROM Items WHERE ItemID = 'SQL1'")" = "Run by the administrator" ] ||
        fail "the administrator's SQL file did not run"
    rm -f "$scratch/report.pdf"
    (
        failures=0
        unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
        expect 0 "written to $scratch/report.pdf" -- report "Time Detail" --from 2000-01-01 --to 2100-01-01 \
            --client ACME --pdf "$scratch/report.pdf"
        exit "$failures"
    ) || failures=$((failures + 1))
    if [ "$(head -c 4 "$scratch/report.pdf" 2>/dev/null)" != "%PDF" ]; then
        fail "no PDF was written"
    elif ! pdftotext "$scratch/report.pdf" - | grep -q "Acme Ltd"; then
        fail "the PDF does not show the client"
    fi
    expect 1 "There is no report \"No Such\"" -- report "No Such" --from 2000-01-01 --to 2100-01-01 \
        --pdf "$scratch/none.pdf"

    # An invoice needs a client; it bills every login's closed records of the client once.
    expect 1 "Choose the client of the invoice before saving it." -- report "Invoice Report" --from 2000-01-01 \
        --to 2100-01-01 --pdf "$scratch/invoice.pdf"
    [ "$(sql_value "SELECT COUNT(*) FROM Invoices")" = 0 ] || fail "the refused invoice took a number"
    expect 0 "issued" -- report "Invoice Report" --from 2000-01-01 --to 2100-01-01 --client ACME \
        --pdf "$scratch/invoice.pdf"
    [ "$(sql_value "SELECT COUNT(*) FROM TimeHist WHERE Invoice IS NULL AND EndTime IS NOT NULL")" = 0 ] ||
        fail "the invoice left closed records of the client unbilled"
    expect 1 "There is nothing to invoice" -- report "Invoice Report" --from 2000-01-01 --to 2100-01-01 \
        --client ACME --pdf "$scratch/invoice2.pdf"
    [ "$(sql_value "SELECT COUNT(*) FROM Invoices")" = 1 ] || fail "the second invoice took a number"

    expect 0 "Exported 3 rows of TimeHist" -- export TimeHist --csv "$scratch/timehist.csv"
    [ "$(grep -c WEB "$scratch/timehist.csv")" = 3 ] || fail "the CSV file does not hold the three records"
    unset CHRONVALE_LOGIN CHRONVALE_PASSWORD
}

machine_settings() {
    mkdir -p "$CHRONVALE_HOME/Common/Tolvane"
    printf '%s\n' "$@" >"$CHRONVALE_HOME/Common/Tolvane/Chv.ini"
}

# SQLite
export CHRONVALE_HOME="$scratch/sqlite"
database="$scratch/sqlite/chvd.db"
machine_settings "[Options]" "Protocol=sqlite" "DataBaseName=$database"
sql() { python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute(sys.argv[2]); c.commit()' \
    "$database" "$1"; }
sql_value() { python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])' \
    "$database" "$1"; }
check_engine sqlite

# PostgreSQL: a database of its own, its tables from the schema script; the password reaches libpq through
# PGPASSWORD, so the settings file holds none.
if [ -n "${CHV_TEST_PG_HOST:-}" ]; then
    export CHRONVALE_HOME="$scratch/postgres"
    export PGPASSWORD="$CHV_TEST_PG_PASSWORD"
    pg_database="chv_cli_$$"
    psql_to() { psql -X -q -v ON_ERROR_STOP=1 -h "$CHV_TEST_PG_HOST" -p "$CHV_TEST_PG_PORT" -U "$CHV_TEST_PG_USER" \
        -d "$1" "${@:2}"; }
    psql_to "$CHV_TEST_PG_DB" -c "CREATE DATABASE $pg_database" >/dev/null
    psql_to "$pg_database" -f "$source_dir/sql/postgresql.sql" >/dev/null
    machine_settings "[Options]" "Protocol=postgresql" "IPAddr=$CHV_TEST_PG_HOST" "Port=$CHV_TEST_PG_PORT" \
        "DataBaseName=$pg_database" "DBUserName=$CHV_TEST_PG_USER"
    sql() { psql_to "$pg_database" -c "$1" >/dev/null; }
    sql_value() { psql_to "$pg_database" -t -A -c "$1"; }
    check_engine postgresql
    psql_to "$CHV_TEST_PG_DB" -c "DROP DATABASE $pg_database" >/dev/null
else
    echo "== postgresql: skipped (no server; scripts/test starts one)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
