/*
 * Decides whether an editor may open, given the security switch, the read-only data setting and
 * the session, and shows the refusal itself, so callers only act on the returned flag.
 */
#include "ReadOnlyGate.h"

#include "LoginFilter.h"
#include "TSecure.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"

bool ReadOnlyGateRefuses(const TConfig& config, const Session& session, UserPrompt& prompt) {
    const bool readOnly = config.Security && config.DataReadOnly && !session.IsAdmin();
    // Refusals from read-only data and from having nobody logged in both end in the same message.
    if (!readOnly && !NobodyLoggedIn(config, session))
        return false;
    ShowMessageBox(prompt, QStringLiteral("Only administrators may view this table."), MessageIcon::Warning);
    return true;
}
