#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "reports/ReportPreviewView.h"

class DesignerCanvas;
class DesignerDataTree;
class DesignerPropertyPanel;
class DesignerSqlEditor;
class DesignerVariablesPanel;
class QAction;
class QLabel;
class QTabWidget;

class TfrmReportDesigner;

// The report designer window (object name "frmReportDesigner"), shown modally: menus and a tool bar for the file,
// editing (undo, redo, cut, copy, paste, delete), inserting objects, bands, aligning and zoom; three pages: "Design"
// with the data tree and variables on the left, the page in the middle and the properties on the right; "SQL" with
// the statement editor; "Preview" with the report generated from the template as edited. Closing asks "Save
// changes?" when the template changed.
class TfrmReportDesignerView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportDesignerView(TfrmReportDesigner& model, QWidget* parent = nullptr);

    TfrmReportDesigner& model() const { return m_model; }
    DesignerCanvas* canvas() const { return m_canvas; }
    DesignerDataTree* dataTree() const { return m_dataTree; }
    DesignerSqlEditor* sqlEditor() const { return m_sqlEditor; }
    QTabWidget* pages() const { return m_pages; }
    // The command of that object name ("actSave", "actUndo", "actAddGroupHeader", ...); nullptr when none.
    QAction* action(const QString& name) const { return m_actions.value(name); }
    // The preview shown last; nullptr before the first or once closed.
    ReportPreviewView* preview() const { return m_preview; }

    // Puts a field on the current band (or the first master data band) right of what stands there.
    void placeField(const QString& dataSource, const QString& field);
    // Generates the report and shows it on the Preview page.
    void showPreview();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& text, const QKeySequence& key = QKeySequence());
    void buildActions();
    void buildMenus(class QMenuBar* bar);
    void buildToolBar(class QToolBar* bar);
    void updateStates();
    void addBand(int kind);
    void editText(const QString& objectName);
    void copy();
    void cut();
    void paste();
    // Brings everything edited elsewhere (the SQL page) into the template; false when refused.
    bool applyPendingEdits();
    void tryEdit(const std::function<void()>& change);

    TfrmReportDesigner& m_model;
    QHash<QString, QAction*> m_actions;
    QTabWidget* m_pages = nullptr;
    DesignerCanvas* m_canvas = nullptr;
    DesignerDataTree* m_dataTree = nullptr;
    DesignerVariablesPanel* m_variables = nullptr;
    DesignerPropertyPanel* m_properties = nullptr;
    DesignerSqlEditor* m_sqlEditor = nullptr;
    QWidget* m_previewPage = nullptr;
    QPointer<ReportPreviewView> m_preview;
    QLabel* m_lblStatus = nullptr;
    int m_lastPage = 0;
};
