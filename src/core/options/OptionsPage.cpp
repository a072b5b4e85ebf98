#include "OptionsPage.h"

#include "app/Session.h"
#include "app/TConfig.h"

bool OptionsPage::mayChangeSharedSettings(const TConfig& config, const Session& session) {
    return !config.Security || session.IsAdmin();
}
