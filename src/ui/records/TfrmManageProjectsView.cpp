/*
 * Runs the project editor as a modal dialog over a TfrmManageProjects model that lives only for
 * this call.
 */
#include "TfrmManageProjectsView.h"

#include "records/TfrmManageProjects.h"

void TfrmManageProjectsView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageProjects model(dm, prompt);
    TfrmManageProjectsView view(model, QStringLiteral("frmManageProjects"), parent);
    view.exec();
}
