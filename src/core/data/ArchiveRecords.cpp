#include "ArchiveRecords.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "data/DbTransaction.h"
#include "data/TDM.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Every column of a time record but its ID, as both tables have them.
const QString& movedColumns() {
    static const QString columns = QStringLiteral("LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, Comments, "
                                                  "Synch, Invoice, Printed, Billable, Item, NumItems, BillingType");
    return columns;
}

struct Tables {
    QString source;
    QString target;
};

Tables tablesOf(ArchiveDirection direction) {
    if (direction == ArchiveDirection::ToArchive)
        return {QStringLiteral("TimeHist"), QStringLiteral("Archive")};
    return {QStringLiteral("Archive"), QStringLiteral("TimeHist")};
}

// Copies the rows of the source that meet where (with its values) into the target, then removes them from the
// source; inside the caller's transaction. Returns the number moved.
int moveRows(const TDM& dm, const Tables& tables, const QString& where, const QVariantList& values) {
    const QSqlQuery copied = dm.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 ORDER BY ID")
                                         .arg(tables.target, movedColumns(), tables.source, where),
                                     values);
    const QSqlQuery removed = dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tables.source, where), values);
    if (copied.numRowsAffected() != removed.numRowsAffected())
        throw ChvError(QStringLiteral("Other workstations changed the records while they were being moved. Nothing "
                                      "was moved; please try again."));
    return qMax(0, removed.numRowsAffected());
}

QString withCondition(QString where, QVariantList& values, const RowCondition& condition) {
    if (!condition.isEmpty()) {
        where += QStringLiteral(" AND (") + condition.condition + QLatin1Char(')');
        values << condition.values;
    }
    return where;
}

} // namespace

int MoveTimeRecordsInRange(const TDM& dm, ArchiveDirection direction, const QDate& from, const QDate& to,
                           const RowCondition& condition) {
    const Tables tables = tablesOf(direction);
    QVariantList values{WallDayStart(from), WallDayStart(to.addDays(1))};
    QString where = withCondition(QStringLiteral("StartTime >= ? AND StartTime < ?"), values, condition);
    DbTransaction transaction(dm);
    // Records another workstation adds to the range while the move runs get higher IDs: they stay for the next
    // move rather than being removed uncopied.
    const QVariant lastId =
        dm.scalar(QStringLiteral("SELECT MAX(ID) FROM %1 WHERE %2").arg(tables.source, where), values);
    int moved = 0;
    if (!lastId.isNull()) {
        values << lastId.toLongLong();
        moved = moveRows(dm, tables, where + QStringLiteral(" AND ID <= ?"), values);
    }
    transaction.commit();
    return moved;
}

int MoveTimeRecordsById(const TDM& dm, ArchiveDirection direction, const QList<qlonglong>& ids,
                        const RowCondition& condition) {
    const Tables tables = tablesOf(direction);
    // Engines limit the number of bound values of one statement: the IDs go in groups.
    constexpr qsizetype groupSize = 500;
    int moved = 0;
    DbTransaction transaction(dm);
    for (qsizetype start = 0; start < ids.size(); start += groupSize) {
        const QList<qlonglong> group = ids.mid(start, groupSize);
        QVariantList values;
        for (const qlonglong id : group)
            values << id;
        const QStringList marks(group.size(), QStringLiteral("?"));
        const QString where = withCondition(QStringLiteral("ID IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                            values, condition);
        moved += moveRows(dm, tables, where, values);
    }
    transaction.commit();
    return moved;
}
