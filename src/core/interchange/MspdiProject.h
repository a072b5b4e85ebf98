#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QIODevice;

// What the project import reads of a project plan saved as Microsoft Project XML (MSPDI): the project, its
// resources and its tasks. Money is in currency units rounded to the cent (the file's hundredths rounded once),
// work in hours, date-times are wall-clock values; none of them is negative.
struct MspdiResource {
    int id = 0;
    QString name;
    // Work resources are people (logins); material and cost resources become items.
    bool isWork = false;
    // Currency per hour: the standard rate, or the rate of cost-rate table 0 in force at the project's current date.
    double hourlyRate = 0;
    double costPerUse = 0;
    double actualCost = 0;
};

struct MspdiTask {
    // The line of the file where the task starts, for messages about it.
    qint64 line = 0;
    QString name;
    // Summary tasks have outline children; only the others are imported.
    bool summary = false;
    double workHours = 0;
    double actualWorkHours = 0;
    double cost = 0;
    double actualCost = 0;
    // 0 to 100; a task at 100 is finished.
    double percentComplete = 0;
    QDateTime start;
    QDateTime finish;
    QDateTime actualStart; // invalid when the task has not started
    QDateTime actualFinish;
};

struct MspdiProject {
    // The project title as the import names the project: Title, or the file name without its extension.
    QString title;
    // The notes of the project summary task (task UID 0).
    QString comments;
    QDateTime currentDate;
    QList<MspdiResource> resources;
    // The tasks in file order, the project summary task left out.
    QList<MspdiTask> tasks;
};

// Reads a project plan. fileName is the plan's file name (for the title when the plan has none). Throws ChvError
// naming the line when the text is not well-formed XML, not a Microsoft Project XML plan, or holds a value that
// does not read: a number that is not finite, a negative amount, work or percentage, or one above 100 percent.
MspdiProject ReadMspdiProject(QIODevice& device, const QString& fileName);
MspdiProject ReadMspdiProjectFile(const QString& path);
// An ISO 8601 duration ("PT103H0M0S", "PT2H0M5.07S", "P1DT2H") in hours; nullopt when it does not read.
std::optional<double> MspdiDurationHours(const QString& text);
