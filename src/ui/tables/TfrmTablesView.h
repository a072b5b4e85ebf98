#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class BrowsedGridModel;
class ColumnFilterBar;
class Clock;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolBar;
class QWidget;
class QsciScintilla;
class TDM;
class TablesFindDialog;
class TfrmTables;
class UserPrompt;
class WindowFactory;

// The data manager window: menus, the table list, the navigator bar, the Detail page with its filter boxes, grid
// and SQL console, and one form page per table. Shows a TfrmTables and forwards the user's actions to it; the
// clipboard, the find dialog and the export's progress are its own.
class TfrmTablesView : public QDialog {
    Q_OBJECT
public:
    TfrmTablesView(TfrmTables& model, QWidget* parent = nullptr);
    ~TfrmTablesView() override;

    // Runs the window modally.
    static void showModal(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, QWidget* parent = nullptr);

    // Closing saves the layout, the last table and page, and the window's place.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildDetailPage();
    void buildFormPages();
    void bindModel();
    void applyModel();
    void applyPage();
    void resetGrid();
    void applyLayout();
    void reportLayout();
    void runCommand(const QString& name);
    void showFind(bool replace);
    void selectCurrentRow();

    TfrmTables& m_model;
    QHash<QString, QAction*> m_actions;
    QComboBox* m_lstTables = nullptr;
    QToolBar* m_navigator = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableView* m_grid = nullptr;
    BrowsedGridModel* m_gridModel = nullptr;
    ColumnFilterBar* m_filters = nullptr;
    QWidget* m_console = nullptr;
    QsciScintilla* m_editor = nullptr;
    QLabel* m_consoleMessage = nullptr;
    QLabel* m_status = nullptr;
    // The editing widgets of each form page by column.
    QList<QHash<QString, QWidget*>> m_fields;
    QPointer<TablesFindDialog> m_find;
    bool m_applying = false;
    bool m_placed = false;
};
