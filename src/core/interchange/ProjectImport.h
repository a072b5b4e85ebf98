#pragma once

#include "interchange/MspdiProject.h"

#include <QString>

class TDM;

// What one project import did.
struct ProjectImportSummary {
    QString projectId;
    bool projectCreated = false;
    int loginsCreated = 0;
    int loginsUpdated = 0;
    int itemsCreated = 0;
    int itemsUpdated = 0;
    int tasksCreated = 0;
    int tasksSkipped = 0; // already imported: a task with the same description exists
    int expensesCreated = 0;

    // "Project 'X' created: 2 logins (1 new), ..." for the user.
    QString text() const;
};

// The ID of an item created for a material or cost resource: the CRC-32 (reflected table of polynomial
// EDB88320, register started at the resource's ID, no inversion) over as many bytes of the name's UTF-16
// little-endian text as the name has characters, as an absolute number. Items created before are found by it.
QString ImportedItemId(const QString& name, int resourceId);

// Creates or updates the project, its logins with their rate on the project, its items, tasks, estimates and
// expenses from the plan, all in one transaction: after an error nothing has changed. Throws ChvError.
ProjectImportSummary ImportProject(const TDM& dm, const MspdiProject& plan);
