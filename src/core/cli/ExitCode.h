#pragma once

// The exit codes of the command line, as the help text and the README list them.
namespace ExitCode {
inline constexpr int Done = 0;        // the command did what it says
inline constexpr int Refused = 1;     // a rule of the program refused it; the message says which
inline constexpr int Usage = 2;       // the command or its options were not understood
inline constexpr int LoginFailed = 3; // security is on and no login was accepted
inline constexpr int NoDatabase = 4;  // the database cannot be reached or has no tables
inline constexpr int NoAnswer = 5;    // the running window took the command but did not answer
} // namespace ExitCode
