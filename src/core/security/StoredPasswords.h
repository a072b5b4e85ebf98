#pragma once

#include "data/LoginRecords.h" // PasswordColumnWidth, WidenPasswordColumn

class TDM;

// Upkeep of table Security's passwords when a workstation connects. Databases of older installations may keep
// passwords in clear and in a column too narrow for a hash; both are put right as soon as a workstation that may
// write to the table connects. The application hands SecureStoredPasswords to the data module as the step that
// follows every connect (TDM::setAfterConnect).

// Replaces every password kept in clear by the hash of the stored text, so the same password is accepted as
// before. A row whose password changed meanwhile on another workstation is left to that change. Rows without a
// password stay empty. Throws ChvError when the database refuses.
void HashClearPasswords(const TDM& dm);

// WidenPasswordColumn and HashClearPasswords, as a connect does them: a workstation without the right to change
// the table (or any other refusal) is only logged, and the connection goes on.
void SecureStoredPasswords(const TDM& dm);
