#pragma once

#include <QString>

// The plausibility check of an e-mail address typed into a record: one "@" neither first nor last, a domain
// of at least two characters with a "." that is neither its first nor its last character, and none of the
// characters that mail programs misread (blanks, brackets, colons, "..", umlauts). Empty is not valid.
bool IsValidEmailAddress(const QString& address);
