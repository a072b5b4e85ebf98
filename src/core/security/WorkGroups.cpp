#include "WorkGroups.h"

#include "TSecure.h"
#include "app/TConfig.h"
#include "data/LoginRecords.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"

void FillLoginPicker(const TDM& dm, QStringList& list) {
    list.clear();
    list << QString();
    TConfig& config = dm.config();
    if (config.Security && config.IsManager())
        list << ReadWorkGroupLogins(dm, GetWorkGroup(dm, config.LoginID));
    else
        list << ReadLoginsWithTimeRecords(dm);
}
