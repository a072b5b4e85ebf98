/*
 * Registers "TfrmOptions" as a callback that builds model and dialog for each opening, parents the
 * dialog to the active window only when visible, and applies the connection only after OK.
 */
#include "OptionsWindow.h"

#include "TfrmOptionsView.h"
#include "app/WidgetPrompt.h"
#include "options/TfrmOptions.h"

#include <QApplication>

void registerOptionsWindow(WidgetPrompt& prompt, TConfig& config, TDM& dm, TMail& mail) {
    prompt.registerWindow(QStringLiteral("TfrmOptions"), [&prompt, &config, &dm, &mail](const QVariantMap& arguments) {
        TfrmOptions model(config, dm, mail, prompt, arguments);
        QWidget* parent = QApplication::activeWindow();
        TfrmOptionsView view(model, parent && parent->isVisible() ? parent : nullptr);
        const bool accepted = view.exec() == QDialog::Accepted;
        if (accepted)
            model.ApplyConnection();
        return accepted;
    });
}
