#pragma once

#include <QWidget>

class DesignerDocument;
class DesignerDragTree;
class ReportEngine;
class UserPrompt;

// The variables panel of the report designer: the template's own variables (added, changed and removed here, each
// an undo step), the variables the program sets before every report, the page and line numbers, and the functions
// with their descriptions (the user functions the program registers among them). Variables and values are dragged
// onto a band to print them.
class DesignerVariablesPanel : public QWidget {
    Q_OBJECT
public:
    DesignerVariablesPanel(DesignerDocument& document, ReportEngine& engine, UserPrompt& prompt,
                           QWidget* parent = nullptr);

    DesignerDragTree* tree() const { return m_tree; }

public slots:
    void refresh();

private:
    void addVariable();
    void editVariable();
    void removeVariable();
    // The template variable of the current entry; empty when the entry is none.
    QString currentVariable() const;

    DesignerDocument& m_document;
    ReportEngine& m_engine;
    UserPrompt& m_prompt;
    DesignerDragTree* m_tree;
};
