#include "interchange/ProjectImport.h"

#include "app/ChvError.h"
#include "data/DbTransaction.h"
#include "data/ProjectImportRecords.h"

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

// A new task's ID: its name cut to the ID width, or, when another task holds that ID (two names alike in their
// first 15 characters), the cut name ending in "~2", "~3", ... so that the import does not fail on the key.
QString freeTaskId(const QString& name, QSet<QString>& used) {
    QString id = name.left(IdLength);
    for (int n = 2; used.contains(idKey(id)); ++n) {
        const QString suffix = QStringLiteral("~%1").arg(n);
        id = name.left(IdLength - suffix.size()) + suffix;
    }
    used.insert(idKey(id));
    return id;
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
        if (resource.actualCost > 0) {
            InsertImportedExpense(
                dm, summary.projectId, QString(), resource.actualCost,
                (QStringLiteral("Resource '") + resource.name + QLatin1Char('\'')).left(ExpenseDescriptionLength));
            ++summary.expensesCreated;
        }
    }

    QSet<QString> known = TaskDescriptions(dm);
    QSet<QString> usedIds;
    for (const QString& id : TaskIds(dm))
        usedIds.insert(idKey(id));
    for (const MspdiTask& task : plan.tasks) {
        if (task.summary || task.name.isEmpty())
            continue;
        const QString taskDescription = task.name.left(DescriptionLength);
        if (known.contains(taskDescription)) {
            ++summary.tasksSkipped;
            continue;
        }
        known.insert(taskDescription);
        const QString taskId = freeTaskId(task.name, usedIds);
        const bool finished = plan.currentDate.isValid() && task.finish.isValid() && plan.currentDate > task.finish;
        InsertImportedTask(dm, {taskId, taskDescription, !finished});
        InsertImportedEstimate(dm, {summary.projectId, taskId, task.workHours, task.actualWorkHours, task.cost,
                                    task.actualCost, task.start, task.actualStart, task.finish, task.actualFinish});
        ++summary.tasksCreated;
        if (finished && task.cost > 0) {
            InsertImportedExpense(
                dm, summary.projectId, taskId, task.actualCost,
                (QStringLiteral("Task '") + task.name + QLatin1Char('\'')).left(ExpenseDescriptionLength));
            ++summary.expensesCreated;
        }
    }
    transaction.commit();
    return summary;
}
