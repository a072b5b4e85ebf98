#include "ReadOnlyGate.h"

#include "LoginFilter.h"
#include "TSecure.h"
#include "app/Messages.h"
#include "app/TConfig.h"

bool ReadOnlyGateRefuses(TConfig& config, UserPrompt& prompt) {
    const bool readOnly = config.Security && config.DataReadOnly && !config.IsAdmin();
    if (!readOnly && !NobodyLoggedIn(config))
        return false;
    ShowMessageBox(prompt, QStringLiteral("Only administrators may view this table."), MessageIcon::Warning);
    return true;
}
