#pragma once

#include "TRecordEditor.h"

// The client editor "Manage Clients": the client record with address, contact, rate and deposit hours. A
// changed client ID follows into the time records, estimates, expenses, invoices and projects on request.
class TfrmManageClient : public TRecordEditor {
    Q_OBJECT
public:
    TfrmManageClient(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

protected:
    QString table() const override { return QStringLiteral("Clients"); }
    QString keyColumn() const override { return QStringLiteral("ClientID"); }
    QString deleteWord() const override { return QStringLiteral("client"); }
    void fillLists() override;
    void reloadRecordList() override { fillLists(); }
    bool validate() override;
    // A client that projects or time records still name stays: deleting it would orphan them.
    void deleteRecord(const QString& id) override;
};
