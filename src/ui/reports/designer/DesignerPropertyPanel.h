#pragma once

#include "reports/designer/DesignerProperty.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class DesignerDocument;
class QFormLayout;
class QLabel;
class QScrollArea;
class UserPrompt;

// The property panel of the report designer: the properties of the selected object (or of all selected objects at
// once, those they share) or of the selected band, each with an editor of its kind: positions and sizes in
// centimetres, texts, font, colours, alignment, frame, word wrap, stretch; for bands the height, data source and a
// group's condition. A value is applied when its editor is left (or at once for check boxes, lists and colours),
// as one undo step; a refused value is shown as a warning and the panel shows the template again.
class DesignerPropertyPanel : public QWidget {
    Q_OBJECT
public:
    DesignerPropertyPanel(DesignerDocument& document, UserPrompt& prompt, QWidget* parent = nullptr);

    // The editor's object name for a property ("edtLeft", "chkBold", "cboAlign", ...).
    static QString editorName(DesignerProperty property);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* editorFor(DesignerProperty property, const QVariant& value, bool lineGeometry);
    void commit(DesignerProperty property, const QVariant& value);

    DesignerDocument& m_document;
    UserPrompt& m_prompt;
    QLabel* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    QStringList m_targets;
    bool m_rebuildPending = false;
};
