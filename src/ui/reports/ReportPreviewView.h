#pragma once

#include <QHash>
#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QToolBar;
class ReportPageView;
class ReportPreview;
class TLocalizer;

// The preview window of a report (object name "frmReportPreview"): menus, a tool bar with printing, export,
// e-mail, page navigation with the page number field, zoom and find, the pages, a find bar below them (shown by
// Ctrl+F), and a status bar with the page, the zoom and the progress of long work. Every command has a key. The window
// is not modal, owns its model, deletes itself when closed and keeps its place and size in the settings file between
// runs.
class ReportPreviewView : public QMainWindow {
    Q_OBJECT
public:
    // settingsFile: where the window's place and size are kept (none when empty). localizer: translates the
    // window's texts when set.
    ReportPreviewView(std::unique_ptr<ReportPreview> model, const QString& settingsFile,
                      const TLocalizer* localizer = nullptr, QWidget* parent = nullptr);
    ~ReportPreviewView() override;

    ReportPreview& model() const { return *m_model; }
    ReportPageView* pageView() const { return m_pageView; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* action(const QString& commandName) const { return m_actions.value(commandName); }
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildFindBar();
    void hideFindBar();
    void buildStatusBar();
    void bindModel();
    // Shows the model's captions, enabled states, page and zoom.
    void applyModel();
    void applyZoomText();
    void zoomTyped();
    void focusField(const QString& fieldName);
    void workStarted(const QString& text);
    void workProgress(int done, int total);
    void workFinished();

    std::unique_ptr<ReportPreview> m_model;
    QString m_settingsFile;
    ReportPageView* m_pageView = nullptr;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_exportActions;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_findBar = nullptr;
    QSpinBox* m_edtPage = nullptr;
    QComboBox* m_cboZoom = nullptr;
    QLineEdit* m_edtFind = nullptr;
    QLabel* m_lblStatus = nullptr;
    QLabel* m_lblPage = nullptr;
    QLabel* m_lblZoom = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_applying = false;
    bool m_busy = false;
};
