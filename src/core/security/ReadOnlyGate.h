#pragma once

class TConfig;
struct Session;
class UserPrompt;

// The gate in front of the account, estimate, assignment and billing editors: with security on and the data
// set read-only, only administrators pass, and with security on nobody passes while nobody is logged in; anyone
// refused is told "Only administrators may view this table.". Returns true when the caller must not open the
// editor.
bool ReadOnlyGateRefuses(const TConfig& config, const Session& session, UserPrompt& prompt);
