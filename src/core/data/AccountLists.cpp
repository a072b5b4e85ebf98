/*
 * Fills the pick lists of projects, tasks, clients and items, and the list of login IDs, from the
 * database. Each pick-list loader clears its list, adds a blank top row and builds a statement
 * with bound values for the active flag and, where assignments are in use, the session login.
 * addRows then places each row's ID and text according to IDsInFirstColumn. The project loader,
 * and the task loader when ShowAllTasksIfUnassigned is set, reread every active record if the
 * narrowed statement returns none. A ChvError is shown as a warning instead of being passed on,
 * keeping the rows added so far.
 */
#include "AccountLists.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/Lookups.h"
#include "data/TDM.h"

#include <QSqlQuery>

namespace {

// How the rows of one loader become list rows: which columns of the statement hold the ID and the text, and
// the warning for a row without text (none when the suffix is empty).
struct Filling {
    int idColumn;
    int textColumn;
    // The option's name for the record kind; it prefixes the missing-text warning.
    QString term;
    QString emptyTextSuffix;
};

// Runs the statement and adds its rows to the list; returns the number of rows added.
int addRows(TDM& dm, PickList& list, const QString& sql, const QVariantList& values, const Filling& filling) {
    const TConfig& config = dm.config();
    QSqlQuery query = dm.exec(sql, values);
    int added = 0;
    // Starts from the longest first-column text already in the list, so a new row widens column 0
    // only when it is longer than every row already there.
    qsizetype longest = 0;
    for (int row = 0; row < list.count(); ++row)
        longest = std::max(longest, list.text(row, 0).size());
    while (query.next()) {
        const QString id = query.value(filling.idColumn).toString();
        const QString text = query.value(filling.textColumn).toString();
        // Warns only when texts fill the first column, where a row without text would be blank;
        // the message reads "<term>:<ID> <translated suffix>".
        if (!config.IDsInFirstColumn && text.isEmpty() && !filling.emptyTextSuffix.isEmpty())
            ShowMessageBox(dm.prompt(),
                           filling.term + QLatin1Char(':') + id + QLatin1Char(' ') + Translate(filling.emptyTextSuffix),
                           MessageIcon::Warning);
        // The shown value is the ID or the text depending on IDsInFirstColumn; the other becomes
        // the row's third entry, and the second stays empty.
        const QString& first = config.IDsInFirstColumn ? id : text;
        list.addRow(first, QString(), config.IDsInFirstColumn ? text : id);
        ++added;
        if (first.size() > longest) {
            longest = first.size();
            // The width is (font size + 2) per character of the longest entry; for example, font
            // size 8 and a 15-character entry give 150.
            list.setColumnWidth(0, static_cast<int>((config.Font.size + 2) * longest));
        }
    }
    return added;
}

void startList(PickList& list) {
    list.clear();
    list.addBlankRow();
}

void showError(TDM& dm, const ChvError& error) {
    ShowMessageBox(dm.prompt(), error.message(), MessageIcon::Warning);
}

int activeValue(const TDM& dm) {
    // SQLTrue from the options, read as an integer, is bound for every "Active = ?" test; a
    // non-numeric setting binds 0.
    return dm.config().SQLTrue.toInt();
}

} // namespace

void LoadProjectList(TDM& dm, PickList& list, const QString& clientId, bool clientFilter) {
    const TConfig& config = dm.config();
    const Filling filling{1, 2, config.ProjectTerm, QStringLiteral("has no associated description.")};
    const QString plain = QStringLiteral("SELECT ClientID, ProjectID, Description, Active FROM Projects");
    const QString order =
        config.IDsInFirstColumn ? QStringLiteral(" ORDER BY ProjectID") : QStringLiteral(" ORDER BY Description");
    startList(list);
    try {
        // With project assignments in use, only projects joined to the session login through
        // UserProjects are listed, and DISTINCT lists each project once however many assignment
        // rows match.
        const bool assigned = ProjectAssignmentsUsed(dm);
        QString sql = assigned ? QStringLiteral("SELECT DISTINCT ClientID, P.ProjectID, Description, Active "
                                                "FROM Projects P JOIN UserProjects U ON (P.ProjectID = U.ProjectID)")
                               : plain;
        QVariantList values{activeValue(dm)};
        sql += QStringLiteral(" WHERE Active = ?");
        if (assigned) {
            sql += QStringLiteral(" AND LoginID = ?");
            values << dm.session().LoginID;
        }
        if (clientFilter && !clientId.isEmpty()) {
            // The client filter also keeps projects that have no client.
            sql += QStringLiteral(" AND (ClientID = ? OR ClientID IS NULL)");
            values << clientId;
        }
        const QString assignedOrder =
            config.IDsInFirstColumn ? QStringLiteral(" ORDER BY P.ProjectID") : QStringLiteral(" ORDER BY Description");
        // If the narrowed statement adds no rows, every active project is listed instead, without
        // the login and client conditions.
        if (addRows(dm, list, sql + (assigned ? assignedOrder : order), values, filling) == 0)
            addRows(dm, list, plain + QStringLiteral(" WHERE Active = ?") + order, {activeValue(dm)}, filling);
    } catch (const ChvError& error) {
        showError(dm, error);
    }
}

void LoadTaskList(TDM& dm, PickList& list, const QString& projectId) {
    const TConfig& config = dm.config();
    const Filling filling{1, 2, config.TaskTerm, QStringLiteral("has no associated description.")};
    const QString plain = QStringLiteral("SELECT ProjectID, TaskID, Description, Active FROM Tasks");
    const QString order =
        config.IDsInFirstColumn ? QStringLiteral(" ORDER BY TaskID") : QStringLiteral(" ORDER BY Description");
    startList(list);
    try {
        const bool assigned = TaskAssignmentsUsed(dm);
        QString sql = assigned ? QStringLiteral("SELECT DISTINCT ProjectID, T.TaskID, Description, Active "
                                                "FROM Tasks T JOIN UserTasks U ON (T.TaskID = U.TaskID)")
                               : plain;
        QVariantList values{activeValue(dm)};
        sql += QStringLiteral(" WHERE Active = ?");
        if (assigned) {
            sql += QStringLiteral(" AND LoginID = ?");
            values << dm.session().LoginID;
        }
        // The project condition is skipped when ShowAllTasksIfUnassigned is set and
        // ProjectHasTasks is false, so such a project offers every task; an empty projectId also
        // lists the tasks of all projects.
        if (!projectId.isEmpty() && !(config.ShowAllTasksIfUnassigned && !ProjectHasTasks(dm, projectId))) {
            sql += QStringLiteral(" AND ProjectID = ?");
            values << projectId;
        }
        const QString assignedOrder =
            config.IDsInFirstColumn ? QStringLiteral(" ORDER BY T.TaskID") : QStringLiteral(" ORDER BY Description");
        // Unlike projects, falling back to every active task happens only with
        // ShowAllTasksIfUnassigned.
        if (addRows(dm, list, sql + (assigned ? assignedOrder : order), values, filling) == 0 &&
            config.ShowAllTasksIfUnassigned)
            addRows(dm, list, plain + QStringLiteral(" WHERE Active = ?") + order, {activeValue(dm)}, filling);
    } catch (const ChvError& error) {
        showError(dm, error);
    }
}

void LoadClientList(TDM& dm, PickList& list) {
    const TConfig& config = dm.config();
    const Filling filling{0, 1, config.ClientTerm, QStringLiteral("has no associated name.")};
    startList(list);
    try {
        const bool assigned = ClientAssignmentsUsed(dm);
        QString sql;
        QVariantList values{activeValue(dm)};
        if (assigned) {
            sql = QStringLiteral("SELECT DISTINCT C.ClientID, Name, Active FROM Clients C "
                                 "JOIN UserClients U ON (C.ClientID = U.ClientID) WHERE Active = ? AND LoginID = ?");
            values << dm.session().LoginID;
            sql += config.IDsInFirstColumn ? QStringLiteral(" ORDER BY C.ClientID") : QStringLiteral(" ORDER BY Name");
        } else {
            sql = QStringLiteral("SELECT ClientID, Name, Active FROM Clients WHERE Active = ?");
            sql += config.IDsInFirstColumn ? QStringLiteral(" ORDER BY ClientID") : QStringLiteral(" ORDER BY Name");
        }
        // Clients have no fallback: if nothing matches, the list keeps only its blank row.
        addRows(dm, list, sql, values, filling);
    } catch (const ChvError& error) {
        showError(dm, error);
    }
}

void LoadItemList(TDM& dm, PickList& list) {
    startList(list);
    try {
        // Items are listed without an active test and always in ID order; the empty suffix turns
        // the missing-text warning off.
        addRows(dm, list, QStringLiteral("SELECT ItemID, Description FROM Items ORDER BY ItemID"), {},
                Filling{0, 1, QString(), QString()});
    } catch (const ChvError& error) {
        showError(dm, error);
    }
}

// Login IDs go into a plain string list with no blank row; on an error, the list keeps the IDs
// read so far.
void LoadLoginList(TDM& dm, QStringList& list) {
    list.clear();
    try {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID FROM Security ORDER BY LoginID"));
        while (query.next())
            list << query.value(0).toString();
    } catch (const ChvError& error) {
        showError(dm, error);
    }
}
