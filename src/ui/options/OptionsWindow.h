#pragma once

class TConfig;
class TDM;
class TMail;
class WidgetPrompt;

// Registers the options dialog, "TfrmOptions", with the prompt: opening it shows the dialog modally on the
// page named by the argument "page" and returns whether it closed with OK; a changed connection is tried
// after it closed.
void registerOptionsWindow(WidgetPrompt& prompt, TConfig& config, TDM& dm, TMail& mail);
