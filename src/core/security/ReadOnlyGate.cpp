#include "ReadOnlyGate.h"

#include "TSecure.h"
#include "app/Messages.h"
#include "app/TConfig.h"

bool ReadOnlyGateRefuses(TConfig& config, UserPrompt& prompt) {
    if (!config.Security().Security || !config.DataReadOnly || config.IsAdmin())
        return false;
    ShowMessageBox(prompt, QStringLiteral("Only administrators may view this table."), MessageIcon::Warning);
    return true;
}
