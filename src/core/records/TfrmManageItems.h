#pragma once

#include "TRecordEditor.h"

// The item editor "Manage Items": the billable items a time record may carry, each with a unit cost. A
// changed item ID follows into the time records on request.
class TfrmManageItems : public TRecordEditor {
    Q_OBJECT
public:
    TfrmManageItems(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

protected:
    QString table() const override { return QStringLiteral("Items"); }
    QString keyColumn() const override { return QStringLiteral("ItemID"); }
    QString deleteWord() const override { return QStringLiteral("Item"); }
    void fillLists() override;
    void reloadRecordList() override { fillLists(); }
    bool validate() override;
};
