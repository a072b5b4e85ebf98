/*
 * Runs the client manager modally, with its model on the stack, as frmManageClient.
 */
#include "TfrmManageClientView.h"

#include "records/TfrmManageClient.h"

void TfrmManageClientView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageClient model(dm, prompt);
    TfrmManageClientView view(model, QStringLiteral("frmManageClient"), parent);
    view.exec();
}
