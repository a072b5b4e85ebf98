/*
 * Sets up the generic record editor for table Items, keyed by ItemID, with a text description and
 * a money cost, and fills its record list with the stored items. validate runs before a save,
 * turning an empty cost into zero, requiring a description and refusing a negative cost.
 */
#include "TfrmManageItems.h"

#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/AccountLists.h"
#include "security/TSecure.h"

TfrmManageItems::TfrmManageItems(TDM& dm, UserPrompt& prompt, QObject* parent)
    : TRecordEditor(dm, prompt, parent) {
    Caption = QStringLiteral("Manage Items");
    HelpContext = 170;
    cboRecordName = QStringLiteral("cboItem");
    lblID.text = QStringLiteral("Item:");
    setUpCommands(QStringLiteral("item"));
    addField(QStringLiteral("edtDescription"), QStringLiteral("Description:"), QStringLiteral("Description"),
             FieldKind::Text);
    addField(QStringLiteral("edtCost"), QStringLiteral("Cost:"), QStringLiteral("Cost"), FieldKind::Number);
    // Read-only data: only administrators add items.
    TConfig& settings = config();
    // Adding items is blocked only when security and read-only data are both on and the session is
    // not an administrator's.
    if (settings.Security && settings.DataReadOnly && !session().IsAdmin())
        btnNew.enabled = false;
}

void TfrmManageItems::fillLists() {
    LoadItemList(m_dm, cboRecord);
}

bool TfrmManageItems::validate() {
    RecordField& cost = field(QStringLiteral("edtCost"));
    // A blank cost is stored as 0, so an item can be saved without a price.
    if (cost.text.trimmed().isEmpty())
        cost.text = QStringLiteral("0");
    if (field(QStringLiteral("edtDescription")).text.isEmpty()) {
        warn(QStringLiteral("You must enter a description."));
        focusField(QStringLiteral("edtDescription"));
        return false;
    }
    // Zero passes and any negative amount is refused, naming the typed text.
    if (ReadTypedNumber(cost.text, cost.label, NumberKind::Money) < 0) {
        warn(cost.text + QLatin1Char(' ') + Translate(QStringLiteral("is not a valid cost.")));
        focusField(QStringLiteral("edtCost"));
        return false;
    }
    return true;
}
