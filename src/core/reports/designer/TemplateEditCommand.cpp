/*
 * Undo and redo put the document back to a stored canonical text and selection. The first redo,
 * made by QUndoStack::push, is skipped. Consecutive commands with the same key merge by taking the
 * later after-state.
 */
#include "reports/designer/TemplateEditCommand.h"

#include "reports/designer/DesignerDocument.h"

TemplateEditCommand::TemplateEditCommand(DesignerDocument& document, const QString& label, State before, State after,
                                         const QString& mergeKey)
    : QUndoCommand(label)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_mergeKey(mergeKey) {}

void TemplateEditCommand::undo() {
    m_document.restore(m_before.text, m_before.selection);
}

void TemplateEditCommand::redo() {
    // QUndoStack::push redoes at once; the change is in the template already.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    m_document.restore(m_after.text, m_after.selection);
}

int TemplateEditCommand::id() const {
    // Every keyed command shares id 1, leaving the key comparison in mergeWith to decide; -1 keeps
    // unkeyed commands apart.
    return m_mergeKey.isEmpty() ? -1 : 1;
}

bool TemplateEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TemplateEditCommand*>(other);
    if (!next || next->m_mergeKey != m_mergeKey)
        return false;
    m_after = next->m_after;
    return true;
}
