#include "WorkGroups.h"

#include "TSecure.h"
#include "app/TConfig.h"
#include "data/TDM.h"

#include <QSqlQuery>

void FillLoginPicker(const TDM& dm, QStringList& list) {
    list.clear();
    list << QString();
    TConfig& config = dm.config();
    QSqlQuery query;
    if (config.Security && config.IsManager()) {
        // Both tables have a LoginID column: the select names the one it means.
        query = dm.exec(QStringLiteral("SELECT S.LoginID FROM Security S JOIN WorkGrp W ON (W.LoginID = S.LoginID) "
                                       "WHERE W.WorkGroup = ? GROUP BY S.LoginID ORDER BY S.LoginID"),
                        {GetWorkGroup(dm, config.LoginID)});
    } else {
        query = dm.exec(QStringLiteral("SELECT LoginID FROM TimeHist GROUP BY LoginID ORDER BY LoginID"));
    }
    while (query.next())
        list << query.value(0).toString();
}
