#pragma once

#include "TRecordEditor.h"

// The project editor "Manage Projects": description, rate, the client the project belongs to and its deposit
// hours. A project that other rows still refer to cannot be deleted.
class TfrmManageProjects : public TRecordEditor {
    Q_OBJECT
public:
    TfrmManageProjects(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    static QString linkedRowsMessage();

protected:
    QString table() const override { return QStringLiteral("Projects"); }
    QString keyColumn() const override { return QStringLiteral("ProjectID"); }
    QString deleteWord() const override { return QStringLiteral("project"); }
    QString firstFieldName() const override { return QStringLiteral("edtDescription"); }
    void fillLists() override;
    void reloadRecordList() override;
    bool validate() override;
    void deleteRecord(const QString& id) override;
    void showDeleteError(const ChvError& error) override;
};
