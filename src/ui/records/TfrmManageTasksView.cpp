/*
 * Runs the task editor as a modal dialog over a TfrmManageTasks model that lives only for this
 * call.
 */
#include "TfrmManageTasksView.h"

#include "records/TfrmManageTasks.h"

void TfrmManageTasksView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageTasks model(dm, prompt);
    TfrmManageTasksView view(model, QStringLiteral("frmManageTasks"), parent);
    view.exec();
}
