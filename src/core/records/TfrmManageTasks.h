#pragma once

#include "TRecordEditor.h"

// The task editor "Manage Tasks": description, rate, the project the task belongs to, priority and the issue
// and completion dates (empty dates are stored as NULL).
class TfrmManageTasks : public TRecordEditor {
    Q_OBJECT
public:
    TfrmManageTasks(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

protected:
    QString table() const override { return QStringLiteral("Tasks"); }
    QString keyColumn() const override { return QStringLiteral("TaskID"); }
    QString deleteWord() const override { return QStringLiteral("task"); }
    QString firstFieldName() const override { return QStringLiteral("edtDescription"); }
    void fillLists() override;
    // After a save the list shows the tasks of the project chosen in the look-up.
    void reloadRecordList() override;
    bool validate() override;
};
