#pragma once

class TDM;

// The schema version a database records (table SchemaVersion, one row per version reached) and the steps that
// bring an older database up to this program's version. Each step checks what is there before it changes it and
// records its version last, so that an upgrade interrupted on an engine whose definitions are not transactional
// resumes where it stopped; on SQLite and PostgreSQL each step is one transaction.
class SchemaUpgrade {
public:
    // The version the creation scripts in sql/ make and this program works with.
    static constexpr int CurrentVersion = 4;
    // A database made before versions were recorded.
    static constexpr int FirstVersion = 1;

    // The version the database records; FirstVersion when it records none. Throws ChvError on a database error.
    static int storedVersion(const TDM& dm);
    // Runs the steps after version from up to CurrentVersion in order. Throws ChvError naming the step that failed;
    // the steps before it stay done.
    static void upgrade(const TDM& dm, int from);
};
