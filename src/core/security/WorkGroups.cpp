/*
 * Clears the list and puts the blank entry in first, then lets the security setting and the
 * session's manager flag choose which read fills the rest, so a read that throws leaves at least
 * the blank.
 */
#include "WorkGroups.h"

#include "TSecure.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/LoginRecords.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"

void FillLoginPicker(const TDM& dm, QStringList& list) {
    list.clear();
    list << QString();
    if (dm.config().Security && dm.session().IsManager())
        list << ReadWorkGroupLogins(dm, GetWorkGroup(dm, dm.session().LoginID));
    else
        list << ReadLoginsWithTimeRecords(dm);
}
