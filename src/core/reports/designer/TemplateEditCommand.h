#pragma once

#include "reports/designer/DesignerSelection.h"

#include <QString>
#include <QUndoCommand>

class DesignerDocument;

// One change of the template under design as an undo step. It keeps the template's canonical text and the
// selection from before and after the change, so that undoing gives back exactly the template that was there, down
// to the order of its variables and the last decimal of a position. The change itself is made before the command is
// pushed; the push does not make it again.
class TemplateEditCommand : public QUndoCommand {
public:
    struct State {
        QString text;
        DesignerSelection selection;
    };

    // mergeKey: commands with the same non-empty key that follow each other become one step (moving the same
    // objects with the arrow keys).
    TemplateEditCommand(DesignerDocument& document, const QString& label, State before, State after,
                        const QString& mergeKey = QString());

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignerDocument& m_document;
    State m_before;
    State m_after;
    QString m_mergeKey;
    bool m_pushed = false;
};
