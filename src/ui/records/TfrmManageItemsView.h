#pragma once

#include "RecordEditorView.h"

class TDM;
class UserPrompt;

// The window of the item editor: the shared record editor window, named for the language files.
class TfrmManageItemsView : public RecordEditorView {
    Q_OBJECT
public:
    using RecordEditorView::RecordEditorView;

    // Runs the editor modally.
    static void showModal(TDM& dm, UserPrompt& prompt, QWidget* parent = nullptr);
};
