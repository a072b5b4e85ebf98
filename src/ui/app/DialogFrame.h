#pragma once

class QApplication;
class QWidget;

// The frame of the program's dialogs and message boxes: a title and a close button, no minimise or maximise
// button (a modal window minimised on its own leaves the program waiting behind nothing). A dialog that asked for
// a maximise button (a large grid window) keeps it.
namespace DialogFrame {

// Gives a dialog that is not shown yet its frame.
void apply(QWidget* dialog);

// Gives every dialog of the application its frame as it is shown, Qt's own file, font and print dialogs
// included; the composition root installs it once.
void applyToAllDialogs(QApplication* application);

} // namespace DialogFrame
