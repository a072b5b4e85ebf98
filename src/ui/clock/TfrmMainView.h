#pragma once

#include "clock/TfrmMain.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class PickListCombo;
class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TConfig;

// The punch clock window: shows a TfrmMain and forwards the user's actions to it.
class TfrmMainView : public QMainWindow {
    Q_OBJECT
public:
    TfrmMainView(TfrmMain& model, TConfig& config, QWidget* parent = nullptr);
    ~TfrmMainView() override;

    // Brings the window to the front, restoring it from the tray or from minimised.
    void restoreToFront();
    // Hides the window to the tray or minimises it, as the tray setting says.
    void minimizeWindow();
    QAction* action(const QString& name) const { return m_actions.value(name); }
    // A reminder through the tray icon (shown for the message even while the tray setting hides it); a desktop
    // without a tray gets a small window that does not block the punch clock.
    void showTrayMessage(const QString& text);
    // A notice that needs no answer ("Password changed."), shown in the status bar for a few seconds.
    void showNotice(const QString& text);
    // Shows the window in the language the localizer now has (back in English when it has no file): the
    // composition root calls it whenever the language is chosen, at start-up too.
    void retranslate();

signals:
    // The close was accepted: the program's shutdown work runs now, before the window goes.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildFields();
    void buildTray();
    void bindModel();
    // Shows the model: each part only when it changed, so that a change costs what it changes.
    void applyModel();
    // Shows the running figures only: title, time spent, totals, deposit colour, tray hint and icon.
    void applyFigures();
    void placeRows();
    void applyFieldLabels();
    void applyFields();
    void applyButtons();
    void applyCommentsAndAmount();
    // Sets a text of the model only when the model changed it since it was last set: a translated text stays
    // until then.
    void applyModelText(const QString& modelText, const std::function<void(const QString&)>& set);
    void fillLanguageMenu();
    QMenu* buildMenu(const TfrmMain::Menu& menu, QWidget* parent);
    QAction* actionFor(const Command& command);
    void applyCommand(QAction* action, const Command& command);
    void applyTimers();
    void refillDynamicMenus();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TfrmMain& m_model;
    TConfig& m_config;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QString> m_appliedCaptions;      // the caption each action shows, as the model last gave it
    QHash<const QString*, QString> m_appliedTexts;  // the same for the texts of the fields and buttons
    QHash<QString, QStringList> m_shownMenuEntries; // the entries of the quick-punch and recent menus shown
    QList<int> m_placedRows;                        // the rows as placed: account rows, item row, hint row
    QStringList m_labelTexts;                       // the label texts the keyboard letters were given for
    QStringList m_shownComments;
    int m_shownDepositWarning = -1; // -1: not shown yet
    int m_shownPunchedIn = -1;
    int m_shownPaused = -1;
    QHash<QString, QMenu*> m_submenus;
    QSystemTrayIcon* m_tray = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_lblDate = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_lblClient = nullptr;
    QLabel* m_lblProject = nullptr;
    QLabel* m_lblTask = nullptr;
    QLabel* m_lblItem = nullptr;
    QLabel* m_lblAmount = nullptr;
    QLabel* m_lblComments = nullptr;
    QLabel* m_lblFirstClientHint = nullptr;
    PickListCombo* m_cboClient = nullptr;
    PickListCombo* m_cboProject = nullptr;
    PickListCombo* m_cboTask = nullptr;
    PickListCombo* m_cboItem = nullptr;
    QComboBox* m_cboNumItems = nullptr;
    QToolButton* m_btnNewClient = nullptr;
    QToolButton* m_btnNewProject = nullptr;
    QToolButton* m_btnNewTask = nullptr;
    QToolButton* m_btnExpenseEntry = nullptr;
    QLineEdit* m_edtIn = nullptr;
    QLineEdit* m_edtOut = nullptr;
    QComboBox* m_cboComments = nullptr;
    QLineEdit* m_edtTimeSpent = nullptr;
    QLineEdit* m_edtProjTotal = nullptr;
    QLineEdit* m_edtDayTotal = nullptr;
    QPushButton* m_btnIn = nullptr;
    QPushButton* m_btnOut = nullptr;
    QPushButton* m_btnPause = nullptr;
    QTimer* m_totalsTimer = nullptr;
    QTimer* m_runningFiguresTimer = nullptr;
    QTimer* m_punchOutTimer = nullptr;
    QTimer* m_trackProgramsTimer = nullptr;
    bool m_inEdited = false;
    bool m_outEdited = false;
};
