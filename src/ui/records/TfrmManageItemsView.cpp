/*
 * Runs the item editor as a modal dialog over a TfrmManageItems model that lives only for this
 * call.
 */
#include "TfrmManageItemsView.h"

#include "records/TfrmManageItems.h"

void TfrmManageItemsView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageItems model(dm, prompt);
    TfrmManageItemsView view(model, QStringLiteral("frmManageItems"), parent);
    view.exec();
}
