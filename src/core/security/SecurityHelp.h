#pragma once

#include "app/ShellHelpers.h"

class TConfig;
class UserPrompt;

// Opens the user guide beside the program at the topic of a help context ("topic280"). On failure the user is
// told ("Could not launch ...") and false is returned.
bool ShowHelpTopic(const TConfig& config, UserPrompt& prompt, int helpContext,
                   ShellLauncher& launcher = DesktopShellLauncher::instance());
