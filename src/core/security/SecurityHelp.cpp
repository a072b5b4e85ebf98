/*
 * Builds a local file URL to index.html in the help folder, with the context as its fragment.
 */
#include "SecurityHelp.h"

#include "app/TConfig.h"

#include <QUrl>

bool ShowHelpTopic(const TConfig& config, UserPrompt& prompt, int helpContext, ShellLauncher& launcher) {
    QUrl page = QUrl::fromLocalFile(config.HelpPath + QStringLiteral("index.html"));
    // For example, context 280 gives the fragment "topic280".
    page.setFragment(QStringLiteral("topic%1").arg(helpContext));
    return LaunchFile(prompt, page.toString(), {}, launcher);
}
