#include "interchange/ProjectImport.h"

#include "app/ChvError.h"
#include "data/DbTransaction.h"
#include "data/ProjectImportRecords.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The width of the ID columns and of the description columns the import fills.
constexpr int IdLength = 15;
constexpr int DescriptionLength = 40;
constexpr int ExpenseDescriptionLength = 50;

// How a key column compares IDs on every engine: some ignore case and trailing blanks.
QString idKey(const QString& id) {
    QString key = id.toLower();
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// The task IDs in use and, for each cut name, the suffix number to try next.
struct TaskIdPool {
    QSet<QString> used;
    QHash<QString, int> nextSuffix;
};

// A new task's ID: its name cut to the ID width, or, when another task holds that ID (two names alike in their
// first 15 characters), the cut name ending in "~2", "~3", ... so that the import does not fail on the key. The
// numbering of a cut name goes on where it stopped, so that many names alike cost no more than different ones.
QString freeTaskId(const QString& name, TaskIdPool& pool) {
    QString id = name.left(IdLength);
    const QString base = idKey(id);
    if (pool.used.contains(base)) {
        int& n = pool.nextSuffix[base];
        n = std::max(n, 2);
        for (;; ++n) {
            const QString suffix = QStringLiteral("~%1").arg(n);
            id = name.left(IdLength - suffix.size()) + suffix;
            if (!pool.used.contains(idKey(id)))
                break;
        }
    }
    pool.used.insert(idKey(id));
    return id;
}

// The tasks of the plan the import brings in (summary tasks are outlines, not work). A task that cannot come in
// (no name, or a name the table would not tell from an earlier task's) is named, and the plan is refused before
// anything is written: a partial import would leave the plan and the database telling different stories.
QList<const MspdiTask*> importableTasks(const MspdiProject& plan) {
    QList<const MspdiTask*> tasks;
    QHash<QString, qint64> lineOfDescription;
    QStringList dropped;
    for (const MspdiTask& task : plan.tasks) {
        if (task.summary)
            continue;
        if (task.name.trimmed().isEmpty()) {
            dropped << QStringLiteral("the task on line %1 has no name").arg(task.line);
            continue;
        }
        const QString description = task.name.left(DescriptionLength);
        if (const auto earlier = lineOfDescription.constFind(description); earlier != lineOfDescription.cend()) {
            dropped << QStringLiteral("'%1' on line %2 has the same first %3 characters as the task on line %4")
                           .arg(task.name)
                           .arg(task.line)
                           .arg(DescriptionLength)
                           .arg(*earlier);
            continue;
        }
        lineOfDescription.insert(description, task.line);
        tasks << &task;
    }
    if (!dropped.isEmpty())
        throw ChvError(QStringLiteral("The project was not imported, because these tasks could not be: %1. "
                                      "Nothing was changed.")
                           .arg(dropped.join(QStringLiteral("; "))));
    return tasks;
}

const std::array<quint32, 256>& crcTable() {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> result{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            result[i] = value;
        }
        return result;
    }();
    return table;
}

} // namespace

QString ImportedItemId(const QString& name, int resourceId) {
    QByteArray bytes;
    for (const QChar c : name) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    bytes.truncate(name.size());
    quint32 crc = static_cast<quint32>(resourceId);
    for (const char byte : bytes)
        crc = crcTable()[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    return QString::number(std::llabs(static_cast<qint64>(static_cast<qint32>(crc))));
}

QString ProjectImportSummary::text() const {
    return QStringLiteral("Project '%1' %2: %3 tasks added, %4 already there; %5 logins added, %6 updated; %7 items "
                          "added, %8 updated; %9 expenses added.")
        .arg(projectId, projectCreated ? QStringLiteral("created") : QStringLiteral("updated"))
        .arg(tasksCreated)
        .arg(tasksSkipped)
        .arg(loginsCreated)
        .arg(loginsUpdated)
        .arg(itemsCreated)
        .arg(itemsUpdated)
        .arg(expensesCreated);
}

ProjectImportSummary ImportProject(const TDM& dm, const MspdiProject& plan) {
    ProjectImportSummary summary;
    summary.projectId = plan.title.left(IdLength);
    if (summary.projectId.trimmed().isEmpty())
        throw ChvError(QStringLiteral("The project has no title."));
    const QList<const MspdiTask*> tasks = importableTasks(plan);
    DbTransaction transaction(dm);
    const QString description =
        (plan.comments.trimmed().isEmpty() ? plan.title : plan.comments).left(DescriptionLength);
    summary.projectCreated = SaveImportedProject(dm, summary.projectId, description);

    for (const MspdiResource& resource : plan.resources) {
        if (resource.isWork) {
            const QString loginId = resource.name.left(IdLength);
            if (loginId.isEmpty())
                continue;
            if (EnsureUserRow(dm, loginId))
                ++summary.loginsCreated;
            else
                ++summary.loginsUpdated;
            SaveUserProjectRate(dm, loginId, summary.projectId, resource.hourlyRate);
            continue;
        }
        if (resource.name.isEmpty())
            continue;
        const QString itemDescription = resource.name.left(DescriptionLength);
        if (SaveImportedItem(dm, itemDescription, ImportedItemId(resource.name, resource.id), resource.costPerUse))
            ++summary.itemsCreated;
        else
            ++summary.itemsUpdated;
        // The resource's cost to date is one expense of the project, kept up to date by later imports.
        if (resource.actualCost > 0 &&
            SaveImportedResourceExpense(
                dm, summary.projectId, resource.actualCost,
                (QStringLiteral("Resource '") + resource.name + QLatin1Char('\'')).left(ExpenseDescriptionLength)))
            ++summary.expensesCreated;
    }

    const QSet<QString> known = TaskDescriptions(dm);
    TaskIdPool ids;
    for (const QString& id : TaskIds(dm))
        ids.used.insert(idKey(id));
    for (const MspdiTask* each : tasks) {
        const MspdiTask& task = *each;
        const QString taskDescription = task.name.left(DescriptionLength);
        if (known.contains(taskDescription)) {
            ++summary.tasksSkipped;
            continue;
        }
        const QString taskId = freeTaskId(task.name, ids);
        // Finished is what the plan says of the work, not whether its planned finish has passed.
        const bool finished = task.percentComplete >= 100;
        InsertImportedTask(dm, {taskId, taskDescription, !finished});
        InsertImportedEstimate(dm, {summary.projectId, taskId, task.workHours, task.actualWorkHours, task.cost,
                                    task.actualCost, task.start, task.actualStart, task.finish, task.actualFinish});
        ++summary.tasksCreated;
        if (finished && task.actualCost > 0) {
            InsertImportedExpense(
                dm, summary.projectId, taskId, task.actualCost,
                (QStringLiteral("Task '") + task.name + QLatin1Char('\'')).left(ExpenseDescriptionLength));
            ++summary.expensesCreated;
        }
    }
    transaction.commit();
    return summary;
}
