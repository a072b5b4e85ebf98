/*
 * Presents a TfrmMain model as the main window. Its menus and tray menu are built from the model's
 * menu lists, and it holds account rows, punch buttons with in and out times, comments, totals and
 * four timers. User actions go to the model by command name or by a handler call. The model's
 * changed, figuresChanged and timersChanged signals run applyModel, applyFigures and applyTimers.
 * These compare the model with what was last shown and change only what differs. Closing asks the
 * model first and emits closing only when the model agrees.
 */
#include "TfrmMainView.h"

#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Totals are read-only, take no focus and use a monospaced family, so their digits line up from
// one update to the next.
QLineEdit* totalField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    field->setMaximumWidth(90);
    QFont mono = field->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    field->setFont(mono);
    return field;
}

QToolButton* smallButton(const QString& name, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(symbol);
    button->setAutoRaise(false);
    // TabFocus lets the keyboard reach the button while a mouse click leaves the focus in the
    // field being edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

TfrmMainView::TfrmMainView(TfrmMain& model, TConfig& config, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_config(config) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/chronvale.png")));
    // The menus are built before the tray, because the tray menu reuses the actions and submenus
    // that buildMenu records.
    buildMenus();
    buildFields();
    buildTray();
    // The timers must exist before bindModel, which connects their timeouts to the model;
    // applyTimers then starts or stops each one as its model state says.
    m_totalsTimer = new QTimer(this);
    m_totalsTimer->setObjectName(QStringLiteral("TimerUpdateTotals"));
    m_runningFiguresTimer = new QTimer(this);
    m_runningFiguresTimer->setObjectName(QStringLiteral("TimerRunningFigures"));
    m_punchOutTimer = new QTimer(this);
    m_punchOutTimer->setObjectName(QStringLiteral("TimerPunchOutAfterXHours"));
    m_punchOutTimer->setSingleShot(true);
    // A coarse timer may be 5 % late: minutes on a punch-out after several hours.
    m_punchOutTimer->setTimerType(Qt::PreciseTimer);
    m_trackProgramsTimer = new QTimer(this);
    m_trackProgramsTimer->setObjectName(QStringLiteral("TimerTrackPrograms"));
    bindModel();
    applyModel();
    applyTimers();
}

TfrmMainView::~TfrmMainView() {
    // The fields lose the focus while they are destroyed; that is no user's edit.
    for (QObject* watched :
         QList<QObject*>{m_edtIn, m_edtOut, m_cboComments, m_cboClient, m_cboProject, m_cboTask, m_cboItem})
        watched->removeEventFilter(this);
    // Every child's signals are blocked, so nothing the widgets emit while they are destroyed
    // reaches the model.
    for (QWidget* child : findChildren<QWidget*>())
        child->blockSignals(true);
    // Dropping the model's connections to this view keeps a later model signal from calling into a
    // window that is being destroyed.
    m_model.disconnect(this);
}

void TfrmMainView::applyTimers() {
    // Each timer is paired with its model state, which gives an interval, an active flag and a
    // restart counter.
    const QList<std::pair<QTimer*, const TfrmMain::TimerState*>> timers{
        {m_totalsTimer, &m_model.TimerUpdateTotals},
        {m_runningFiguresTimer, &m_model.TimerRunningFigures},
        {m_punchOutTimer, &m_model.TimerPunchOutAfterXHours},
        {m_trackProgramsTimer, &m_model.TimerTrackPrograms}};
    for (const auto& [timer, state] : timers) {
        // An interval of zero or less is never applied to the timer; such a timer is stopped below
        // instead.
        if (state->intervalMs > 0 && timer->interval() != state->intervalMs)
            timer->setInterval(state->intervalMs);
        // The dynamic "restarts" property keeps the counter as last seen. If it held 3 and the
        // model now says 4, restart is true and a running timer starts a fresh count. On the first
        // call the property is not set yet, so no restart is forced, but an idle timer still
        // starts.
        const QVariant restartsSeen = timer->property("restarts");
        const bool restart = restartsSeen.isValid() && restartsSeen.toInt() != state->restarts;
        timer->setProperty("restarts", state->restarts);
        if (!state->active || state->intervalMs <= 0)
            timer->stop();
        else if (restart || !timer->isActive())
            timer->start(); // start() begins a new count; a running timer left alone keeps its count
    }
}

// Fills the model's dynamic submenus, leaving Language1 to fillLanguageMenu. Only submenus that
// buildMenu created are filled. m_shownMenuEntries keeps each menu's last entry list, so a menu is
// cleared and refilled only when the model's list for it changes.
void TfrmMainView::refillDynamicMenus() {
    for (const TfrmMain::Menu& menu : m_model.submenus()) {
        if (menu.name == QLatin1String("Language1"))
            continue;
        QMenu* qmenu = m_submenus.value(menu.name);
        if (!qmenu)
            continue;
        QStringList& shown = m_shownMenuEntries[menu.name];
        if (shown == menu.entries)
            continue;
        shown = menu.entries;
        // clear() deletes the actions the menu owns, and their connections go with them, so no
        // stale handler is left behind.
        qmenu->clear();
        const QString name = menu.name;
        for (const QString& entry : menu.entries) {
            QAction* action = qmenu->addAction(entry);
            // The entry's text is read when it is clicked. An entry in RecentAccounts1 selects
            // that account; an entry in any other dynamic menu makes a quick punch with the menu's
            // name and the entry text.
            action->setProperty("tag", -1); // account names are data, never translated
            connect(action, &QAction::triggered, this, [this, name, action] {
                if (name == QLatin1String("RecentAccounts1"))
                    m_model.RecentAccountChosen(action->text());
                else
                    m_model.QuickPunch(name, action->text());
            });
        }
    }
}

bool TfrmMainView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut && (watched == m_btnIn || watched == m_btnOut) &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // A button's keyboard letter shows the button pressed for 100 ms before it clicks: the punch is made at
        // once instead, with the focus taken as a mouse click takes it (a field being left hands in its edit).
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled()) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        // The event is consumed even when the button is disabled, so the key does nothing else.
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Text fields claim keys such as Ctrl+E and Ctrl+D for their own editing; the window's commands go first.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : std::as_const(m_actions)) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                // Ignoring a ShortcutOverride lets the key go on as a shortcut, so the enabled
                // action with that key sequence fires instead of the field using the key.
                event->ignore();
                return true;
            }
        }
    }
    // Because the filter is also installed on the application, this check covers key presses on
    // any object except the two time fields and the comments box, and the key goes no further.
    if (event->type() == QEvent::KeyPress && watched != m_edtIn && watched != m_edtOut && watched != m_cboComments) {
        // Ctrl and the minus key of the main keyboard (not the keypad) in the account panel.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::KeypadModifier)) {
            m_model.Execute(QStringLiteral("PreviousAccountKey"));
            return true;
        }
    }
    // Entering the project list lets the model refresh that list before the user picks from it.
    if (event->type() == QEvent::FocusIn && watched == m_cboProject) {
        m_model.ProjectListMayChange();
    } else if (event->type() == QEvent::FocusOut) {
        // The edited flags are set only by textEdited, so leaving a field whose text the model set
        // counts as no edit. Each flag is cleared before the call, so every edit is reported once.
        if (watched == m_edtIn && m_inEdited) {
            m_inEdited = false;
            m_model.InTimeEdited();
        } else if (watched == m_edtOut && m_outEdited) {
            m_outEdited = false;
            m_model.OutTimeEdited();
        } else if (watched == m_cboComments) {
            m_model.CommentsLeft();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* TfrmMainView::actionFor(const Command& command) {
    // The action is kept in m_actions under the command's name, so menus that list the same name
    // share one action. Its caption goes into m_appliedCaptions, so applyCommand sets the text
    // again only when the model changes it.
    auto* action = new QAction(command.caption, this);
    action->setObjectName(command.name);
    if (!command.shortcut.isEmpty())
        action->setShortcut(QKeySequence(command.shortcut));
    m_actions.insert(command.name, action);
    m_appliedCaptions.insert(command.name, command.caption);
    const QString name = command.name;
    connect(action, &QAction::triggered, this, [this, name] { m_model.Execute(name); });
    return action;
}

QMenu* TfrmMainView::buildMenu(const TfrmMain::Menu& menu, QWidget* parent) {
    auto* qmenu = new QMenu(menu.caption, parent);
    qmenu->setObjectName(menu.name);
    // "-" gives a separator. A name that matches one of the model's submenus gives that submenu,
    // built once and kept in m_submenus for reuse. Any other name gives a command action, shared
    // through m_actions.
    for (const QString& entry : menu.entries) {
        if (entry == QLatin1String("-")) {
            qmenu->addSeparator();
            continue;
        }
        const auto sub = std::find_if(m_model.submenus().begin(), m_model.submenus().end(),
                                      [&](const TfrmMain::Menu& candidate) { return candidate.name == entry; });
        if (sub != m_model.submenus().end()) {
            QMenu* child = m_submenus.value(entry);
            if (!child) {
                // A submenu is parented to the window, not to the menu, so it can stay in
                // m_submenus and appear in several menus.
                child = buildMenu(*sub, this);
                m_submenus.insert(entry, child);
            }
            qmenu->addMenu(child);
            continue;
        }
        QAction* action = m_actions.value(entry);
        if (!action)
            action = actionFor(m_model.command(entry));
        qmenu->addAction(action);
    }
    return qmenu;
}

void TfrmMainView::buildMenus() {
    for (const TfrmMain::Menu& menu : m_model.menus())
        menuBar()->addMenu(buildMenu(menu, this));
    // The language list can be filled only after buildMenu has created the Language1 submenu.
    fillLanguageMenu();
}

void TfrmMainView::fillLanguageMenu() {
    QMenu* languages = m_submenus.value(QStringLiteral("Language1"));
    if (!languages)
        return;
    languages->clear();
    // A QActionGroup is exclusive by default, so checking one language unchecks the rest.
    auto* choices = new QActionGroup(languages);
    for (const QString& language : m_model.AvailableLanguages()) {
        QAction* entry = languages->addAction(language);
        entry->setProperty("tag", -1); // language names are never translated
        entry->setCheckable(true);
        // The configured language is matched without regard to case.
        entry->setChecked(language.compare(m_config.Language, Qt::CaseInsensitive) == 0);
        choices->addAction(entry);
        // The composition root points the localizer at the new file and calls retranslate().
        connect(entry, &QAction::triggered, this, [this, language] { m_model.ChooseLanguage(language); });
    }
    // With no languages available, the submenu is disabled instead of being shown empty.
    languages->setEnabled(!languages->isEmpty());
}

void TfrmMainView::retranslate() {
    TranslateForm(this);
    // Every caption the model set is set again, in the new language.
    for (QString& applied : m_appliedCaptions)
        applied.clear();
    // Emptying both caches makes applyModel treat every model text as new, so each one passes
    // through ShownText again.
    m_appliedTexts.clear();
    applyModel();
    // The layout direction is set for the whole application from the configured language.
    QApplication::setLayoutDirection(TLocalizer::IsRightToLeftLanguage(m_config.Language) ? Qt::RightToLeft
                                                                                          : Qt::LeftToRight);
    // The check mark follows the configured language, which may differ from the one that was
    // checked before.
    if (QMenu* languages = m_submenus.value(QStringLiteral("Language1"))) {
        for (QAction* entry : languages->actions())
            entry->setChecked(entry->text().compare(m_config.Language, Qt::CaseInsensitive) == 0);
    }
}

void TfrmMainView::showNotice(const QString& text) {
    constexpr int shownMsecs = 10000;
    // The notice disappears after 10 seconds, or sooner if another message replaces it.
    statusBar()->showMessage(text, shownMsecs);
}

// Creates the central widgets but puts only the date row's widgets aside; the account and item
// rows enter the grid when placeRows first runs from applyModel.
void TfrmMainView::buildFields() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(10, 8, 10, 10);
    m_grid = new QGridLayout();
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(1, 1);
    outer->addLayout(m_grid);

    // This label text is a placeholder; applyFieldLabels replaces it with the caption the model
    // builds.
    m_lblDate = new QLabel(QStringLiteral("Date"), central);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_date = new QDateEdit(central);
    m_date->setObjectName(QStringLiteral("DateEdit1"));
    m_date->setCalendarPopup(true);
    m_lblDate->setBuddy(m_date);

    m_lblClient = new QLabel(central);
    m_lblClient->setObjectName(QStringLiteral("lblClient"));
    m_cboClient = new PickListCombo(central);
    m_cboClient->setObjectName(QStringLiteral("cboClient"));
    m_btnNewClient = smallButton(QStringLiteral("btnNewClient"), QStringLiteral("+"), central);
    m_lblProject = new QLabel(central);
    m_lblProject->setObjectName(QStringLiteral("lblProject"));
    m_cboProject = new PickListCombo(central);
    m_cboProject->setObjectName(QStringLiteral("cboProject"));
    m_btnNewProject = smallButton(QStringLiteral("btnNewProject"), QStringLiteral("+"), central);
    m_lblTask = new QLabel(central);
    m_lblTask->setObjectName(QStringLiteral("lblTask"));
    m_cboTask = new PickListCombo(central);
    m_cboTask->setObjectName(QStringLiteral("cboTask"));
    m_btnNewTask = smallButton(QStringLiteral("btnNewTask"), QStringLiteral("+"), central);
    m_lblFirstClientHint = new QLabel(central);
    m_lblFirstClientHint->setObjectName(QStringLiteral("lblFirstClientHint"));
    m_lblFirstClientHint->setProperty("tag", -1); // the model gives it in the current language
    QFont hintFont = m_lblFirstClientHint->font();
    hintFont.setItalic(true);
    m_lblFirstClientHint->setFont(hintFont);
    m_lblFirstClientHint->setForegroundRole(QPalette::PlaceholderText);
    m_lblFirstClientHint->hide();
    m_lblClient->setBuddy(m_cboClient);
    m_lblProject->setBuddy(m_cboProject);
    m_lblTask->setBuddy(m_cboTask);

    m_lblItem = new QLabel(QStringLiteral("Item"), central);
    m_lblItem->setObjectName(QStringLiteral("lblItem"));
    m_cboItem = new PickListCombo(central);
    m_cboItem->setObjectName(QStringLiteral("cboItem"));
    m_lblItem->setBuddy(m_cboItem);
    m_lblAmount = new QLabel(QStringLiteral("Amount"), central);
    m_lblAmount->setObjectName(QStringLiteral("lblAmount"));
    m_cboNumItems = new QComboBox(central);
    m_cboNumItems->setObjectName(QStringLiteral("cboNumItems"));
    m_cboNumItems->setEditable(true);
    // The amount's list is filled once from the model here, and applyCommentsAndAmount later
    // updates only its text.
    m_cboNumItems->addItems(m_model.cboNumItemsList);
    m_cboNumItems->setMaximumWidth(70);
    m_lblAmount->setBuddy(m_cboNumItems);
    m_btnExpenseEntry = smallButton(QStringLiteral("btnExpenseEntry"), QStringLiteral("$"), central);

    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* punch = new QGridLayout();
    punch->setHorizontalSpacing(8);
    m_btnIn = new QPushButton(central);
    m_btnIn->setObjectName(QStringLiteral("btnIn"));
    m_btnIn->setIcon(QIcon(QStringLiteral(":/icons/running.png")));
    m_btnOut = new QPushButton(central);
    m_btnOut->setObjectName(QStringLiteral("btnOut"));
    m_btnOut->setIcon(QIcon(QStringLiteral(":/icons/idle.png")));
    m_btnPause = new QPushButton(central);
    m_btnPause->setObjectName(QStringLiteral("btnPause"));
    m_btnPause->setIcon(QIcon(QStringLiteral(":/icons/pause.png")));
    m_edtIn = new QLineEdit(central);
    m_edtIn->setObjectName(QStringLiteral("edtIn"));
    m_edtOut = new QLineEdit(central);
    m_edtOut->setObjectName(QStringLiteral("edtOut"));
    punch->addWidget(m_btnIn, 0, 0);
    punch->addWidget(m_edtIn, 0, 1);
    punch->addWidget(m_btnOut, 0, 2);
    punch->addWidget(m_edtOut, 0, 3);
    punch->addWidget(m_btnPause, 0, 4);
    punch->setColumnStretch(1, 1);
    punch->setColumnStretch(3, 1);
    outer->addLayout(punch);

    auto* comments = new QHBoxLayout();
    m_lblComments = new QLabel(QStringLiteral("Comments"), central);
    m_lblComments->setObjectName(QStringLiteral("lblComments"));
    m_cboComments = new QComboBox(central);
    m_cboComments->setObjectName(QStringLiteral("cboComments"));
    m_cboComments->setEditable(true);
    m_cboComments->setInsertPolicy(QComboBox::NoInsert);
    m_lblComments->setBuddy(m_cboComments);
    comments->addWidget(m_lblComments);
    comments->addWidget(m_cboComments, 1);
    outer->addLayout(comments);

    auto* totals = new QGridLayout();
    const QStringList totalLabels{QStringLiteral("Time Spent"), QStringLiteral("Proj. Total"),
                                  QStringLiteral("Day Total")};
    const QStringList totalNames{QStringLiteral("lblTimeSpent"), QStringLiteral("lblProjTotal"),
                                 QStringLiteral("lblDayTotal")};
    m_edtTimeSpent = totalField(QStringLiteral("edtTimeSpent"), central);
    m_edtProjTotal = totalField(QStringLiteral("edtProjTotal"), central);
    m_edtDayTotal = totalField(QStringLiteral("edtDayTotal"), central);
    const QList<QLineEdit*> totalFields{m_edtTimeSpent, m_edtProjTotal, m_edtDayTotal};
    // Each total gets a centred label above its field, in a grid of two rows and three columns.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(totalLabels[i], central);
        label->setObjectName(totalNames[i]);
        label->setAlignment(Qt::AlignCenter);
        totals->addWidget(label, 0, i);
        totals->addWidget(totalFields[i], 1, i, Qt::AlignHCenter);
    }
    outer->addLayout(totals);
    outer->addStretch();
    setCentralWidget(central);

    // Enter moves on to the next field, as on a paper form.
    for (QWidget* field : QList<QWidget*>{m_edtIn, m_edtOut})
        connect(qobject_cast<QLineEdit*>(field), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void TfrmMainView::buildTray() {
    // The tray menu is built from the model's tray menu list and reuses the actions and submenus
    // already made for the menu bar.
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/idle.png")), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon1"));
    m_tray->setContextMenu(buildMenu(m_model.trayMenu(), this));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click toggles the window; other activations, such as a context click or a
        // double click, are ignored here.
        if (reason != QSystemTrayIcon::Trigger)
            return;
        // A visible window that is not minimized is hidden; a hidden or minimized one is shown
        // again and brought to the front.
        if (isVisible() && !isMinimized())
            hide();
        else
            restoreToFront();
    });
}

void TfrmMainView::bindModel() {
    connect(&m_model, &TfrmMain::changed, this, &TfrmMainView::applyModel);
    connect(&m_model, &TfrmMain::closeWindow, this, &QWidget::close);
    connect(&m_model, &TfrmMain::minimizeRequested, this, &TfrmMainView::minimizeWindow);
    connect(m_btnIn, &QPushButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnIn")); });
    connect(m_btnOut, &QPushButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnOut")); });
    connect(m_btnPause, &QPushButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnPause")); });
    connect(m_btnNewClient, &QToolButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnNewClient")); });
    connect(m_btnNewProject, &QToolButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnNewProject")); });
    connect(m_btnNewTask, &QToolButton::clicked, this, [this] { m_model.Execute(QStringLiteral("btnNewTask")); });
    connect(m_btnExpenseEntry, &QToolButton::clicked, this,
            [this] { m_model.Execute(QStringLiteral("ManageExpenses1")); });
    // textEdited fires only when the user types, so setText in applyFields neither writes back
    // into the model nor marks a field as edited.
    connect(m_edtIn, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.edtIn.text = text; });
    connect(m_edtOut, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.edtOut.text = text; });
    // currentTextChanged also fires for changes made in code, so applyCommentsAndAmount blocks
    // these boxes' signals while it sets them.
    connect(m_cboComments, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.cboComments.text = text; });
    connect(m_cboNumItems, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.cboNumItems.text = text; });
    connect(m_cboClient, &QComboBox::activated, this, [this](int index) { m_model.ClientChosen(index); });
    connect(m_cboProject, &QComboBox::activated, this, [this](int index) { m_model.ProjectChosen(index); });
    connect(m_cboTask, &QComboBox::activated, this, [this](int index) { m_model.TaskChosen(index); });
    // A chosen item goes straight to the model's item field, with no handler in between.
    connect(m_cboItem, &QComboBox::activated, this, [this](int index) { m_model.cboItem.setItemIndex(index); });
    connect(m_edtIn, &QLineEdit::textEdited, this, [this] { m_inEdited = true; });
    connect(m_edtOut, &QLineEdit::textEdited, this, [this] { m_outEdited = true; });
    for (QObject* watched :
         QList<QObject*>{m_edtIn, m_edtOut, m_cboComments, m_cboClient, m_cboProject, m_cboTask, m_cboItem})
        watched->installEventFilter(this);
    // The fields' own editors receive the shortcut keys first: the window looks at them on the application's way.
    qApp->installEventFilter(this);
    // The date reaches the model when editing finishes, not on every dateChanged, so a setDate
    // from applyFields does not report a choice.
    connect(m_date, &QDateEdit::editingFinished, this, [this] { m_model.DateChosen(m_date->date()); });
    connect(&m_model, &TfrmMain::figuresChanged, this, &TfrmMainView::applyFigures);
    connect(m_totalsTimer, &QTimer::timeout, &m_model, &TfrmMain::TotalsTimerTick);
    connect(m_runningFiguresTimer, &QTimer::timeout, &m_model, &TfrmMain::RunningFiguresTick);
    connect(m_punchOutTimer, &QTimer::timeout, &m_model, &TfrmMain::PunchOutTimerFired);
    connect(m_trackProgramsTimer, &QTimer::timeout, &m_model, &TfrmMain::TrackProgramsTimerTick);
    connect(&m_model, &TfrmMain::timersChanged, this, &TfrmMainView::applyTimers);
    connect(&m_model, &TfrmMain::focusInTimeRequested, this, [this] {
        // The model's request puts the focus in the in-time field when that field is enabled,
        // otherwise on the In button.
        if (m_edtIn->isEnabled())
            m_edtIn->setFocus();
        else
            m_btnIn->setFocus();
    });
}

void TfrmMainView::applyCommand(QAction* action, const Command& command) {
    // Only a caption the model changed is set: a translated caption stays until the model says otherwise.
    QString& applied = m_appliedCaptions[command.name];
    if (command.caption != applied) {
        action->setText(TLocalizer::ShownText(action, "text", command.caption));
        applied = command.caption;
    }
    // The enabled and visible states are applied on every call, whatever happened to the caption.
    action->setEnabled(command.enabled);
    action->setVisible(command.visible);
}

// The cache key is the address of a model string, so every model field has its own entry. The
// stored copy is compared with the field's current value, and set runs only on first sight or
// after a change. A hint applied once and still unchanged is skipped; if it later becomes empty,
// set runs with the empty text.
void TfrmMainView::applyModelText(const QString& modelText, const std::function<void(const QString&)>& set) {
    const auto applied = m_appliedTexts.constFind(&modelText);
    if (applied != m_appliedTexts.cend() && *applied == modelText)
        return;
    m_appliedTexts.insert(&modelText, modelText);
    set(modelText);
}

void TfrmMainView::placeRows() {
    // A row signature is built from the visible rows' values, followed by the item-row and hint
    // flags. With Client and Project visible, the item row shown and no hint, it is [int(Client),
    // int(Project), 1, 0]. An equal signature leaves the grid and tab order untouched.
    const QList<TfrmMain::AccountRow> visible = m_model.visibleRows();
    const bool itemRow = m_model.itemRowVisible();
    // The hint row appears only when there is hint text and the client row is visible.
    const bool hintRow = !m_model.FirstClientHint.isEmpty() && visible.contains(TfrmMain::AccountRow::Client);
    QList<int> placement;
    for (TfrmMain::AccountRow which : visible)
        placement << static_cast<int>(which);
    placement << (itemRow ? 1 : 0) << (hintRow ? 1 : 0);
    if (placement == m_placedRows)
        return;
    m_placedRows = placement;

    struct Row {
        QLabel* label;
        QWidget* field;
        QWidget* button;
    };
    const QHash<TfrmMain::AccountRow, Row> accountRows{
        {TfrmMain::AccountRow::Client, {m_lblClient, m_cboClient, m_btnNewClient}},
        {TfrmMain::AccountRow::Project, {m_lblProject, m_cboProject, m_btnNewProject}},
        {TfrmMain::AccountRow::Task, {m_lblTask, m_cboTask, m_btnNewTask}}};
    for (const Row& row : accountRows) {
        row.label->hide();
        row.field->hide();
        row.button->hide();
    }
    m_lblFirstClientHint->hide();
    int gridRow = 0;
    m_grid->addWidget(m_lblDate, gridRow, 0);
    // The date and account fields span columns 1 to 3, which leaves column 4 for the new-account
    // buttons and matches the item row's five columns.
    m_grid->addWidget(m_date, gridRow, 1, 1, 3);
    ++gridRow;
    // Tab follows the rows from the date down: each field with its new-account button, then the item row.
    QWidget* previous = m_date;
    const auto tabTo = [this, &previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (TfrmMain::AccountRow which : visible) {
        const Row& row = accountRows[which];
        m_grid->addWidget(row.label, gridRow, 0);
        m_grid->addWidget(row.field, gridRow, 1, 1, 3);
        m_grid->addWidget(row.button, gridRow, 4);
        row.label->show();
        row.field->show();
        row.button->show();
        tabTo(row.field);
        tabTo(row.button);
        ++gridRow;
        if (which == TfrmMain::AccountRow::Client && hintRow) {
            // The first-client hint sits on its own row directly under the client row, spanning
            // from the field column to the end.
            m_grid->addWidget(m_lblFirstClientHint, gridRow, 1, 1, 4);
            m_lblFirstClientHint->show();
            ++gridRow;
        }
    }
    m_grid->addWidget(m_lblItem, gridRow, 0);
    m_grid->addWidget(m_cboItem, gridRow, 1);
    m_grid->addWidget(m_lblAmount, gridRow, 2);
    m_grid->addWidget(m_cboNumItems, gridRow, 3);
    m_grid->addWidget(m_btnExpenseEntry, gridRow, 4);
    for (QWidget* widget : QList<QWidget*>{m_lblItem, m_cboItem, m_lblAmount, m_cboNumItems, m_btnExpenseEntry})
        widget->setVisible(itemRow);
    if (itemRow) {
        tabTo(m_cboItem);
        tabTo(m_cboNumItems);
        tabTo(m_btnExpenseEntry);
    }
    // Then the punch line from left to right, the comments and the window's other fields.
    for (QWidget* next : QList<QWidget*>{m_btnIn, m_edtIn, m_btnOut, m_edtOut, m_btnPause, m_cboComments})
        tabTo(next);
}

// Builds the seven field labels. The date, item, amount and comments labels start from their
// current translated text, and the account labels from the model's terms.
void TfrmMainView::applyFieldLabels() {
    // The labels' texts as shown (translated), without their keyboard letters; the terms come from the model.
    const auto shown = [](const QLabel* label) {
        QString text = label->text();
        // Removes each single ampersand that comes before another character, then turns a doubled
        // one into one, so "&Date" becomes "Date" and "A&&B" becomes "A&B".
        return text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")))
            .replace(QStringLiteral("&&"), QStringLiteral("&"));
    };
    const QList<QLabel*> fieldLabels{m_lblDate, m_lblClient, m_lblProject, m_lblTask,
                                     m_lblItem, m_lblAmount, m_lblComments};
    const QStringList texts{shown(m_lblDate), m_model.lblClient.text, m_model.lblProject.text, m_model.lblTask.text,
                            shown(m_lblItem), shown(m_lblAmount),     shown(m_lblComments)};
    // If the texts match those last used, nothing is set again; otherwise the model turns them
    // into captions in the same order.
    if (texts == m_labelTexts)
        return;
    m_labelTexts = texts;
    const QStringList captions = m_model.fieldLabelCaptions(texts);
    for (qsizetype i = 0; i < fieldLabels.size(); ++i)
        fieldLabels[i]->setText(captions.value(i));
}

void TfrmMainView::applyFields() {
    // The date is set only when it differs; editingFinished, not dateChanged, is what reports a
    // date to the model.
    if (m_date->date() != m_model.DateEdit1)
        m_date->setDate(m_model.DateEdit1);
    m_date->setEnabled(m_model.DateEdit1Enabled);
    m_cboClient->showList(m_model.cboClient);
    m_cboProject->showList(m_model.cboProject);
    m_cboTask->showList(m_model.cboTask);
    m_cboItem->showList(m_model.cboItem);
    for (PickListCombo* combo : {m_cboClient, m_cboProject, m_cboTask, m_cboItem})
        combo->setTypeAhead(m_config.AutoFill);
    // A text set again would move the cursor of a user typing in the field.
    for (const auto& [edit, field] : {std::pair{m_edtIn, &m_model.edtIn}, std::pair{m_edtOut, &m_model.edtOut}}) {
        if (edit->text() != field->text)
            edit->setText(field->text);
        edit->setEnabled(field->enabled);
    }
    m_cboComments->setEnabled(m_model.cboComments.enabled);
    m_lblFirstClientHint->setText(m_model.FirstClientHint);
}

void TfrmMainView::applyButtons() {
    const QList<std::pair<QAbstractButton*, const Command*>> buttons{{m_btnIn, &m_model.btnIn},
                                                                     {m_btnOut, &m_model.btnOut},
                                                                     {m_btnPause, &m_model.btnPause},
                                                                     {m_btnNewClient, &m_model.btnNewClient},
                                                                     {m_btnNewProject, &m_model.btnNewProject},
                                                                     {m_btnNewTask, &m_model.btnNewTask},
                                                                     {m_btnExpenseEntry, &m_model.btnExpenseEntry}};
    for (const auto& [shown, command] : buttons) {
        QAbstractButton* button = shown;
        // An empty caption leaves the button's text as it is, while the hint is always passed
        // through the cache.
        if (!command->caption.isEmpty())
            applyModelText(command->caption, [button](const QString& text) {
                button->setText(TLocalizer::ShownText(button, "text", text));
            });
        applyModelText(command->hint, [button](const QString& text) {
            button->setToolTip(TLocalizer::ShownText(button, "toolTip", text));
        });
        button->setEnabled(command->enabled);
    }
    // m_shownPaused holds the pause state last drawn, as 0 or 1. While paused, the button shows
    // the running icon; otherwise it shows the pause icon.
    if (m_shownPaused != int(m_model.bPause)) {
        m_shownPaused = int(m_model.bPause);
        m_btnPause->setIcon(
            QIcon(m_model.bPause ? QStringLiteral(":/icons/running.png") : QStringLiteral(":/icons/pause.png")));
    }
    // Every action created by actionFor is refreshed from its command, including its caption,
    // enabled and visible states.
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        applyCommand(it.value(), m_model.command(it.key()));
}

void TfrmMainView::applyCommentsAndAmount() {
    // The blocker keeps the list rebuild and the text set from reaching the model through
    // currentTextChanged. It releases when the function returns.
    const QSignalBlocker commentsBlocker(m_cboComments);
    if (m_shownComments != m_model.cboCommentsList) {
        m_shownComments = m_model.cboCommentsList;
        m_cboComments->clear();
        m_cboComments->addItems(m_model.cboCommentsList);
        // After a rebuild no item is selected, and the check below then restores the model's text.
        m_cboComments->setCurrentIndex(-1);
    }
    if (m_cboComments->currentText() != m_model.cboComments.text) {
        m_cboComments->setCurrentIndex(-1);
        m_cboComments->setEditText(m_model.cboComments.text);
    }
    const QSignalBlocker amountBlocker(m_cboNumItems);
    if (m_cboNumItems->currentText() != m_model.cboNumItems.text)
        m_cboNumItems->setEditText(m_model.cboNumItems.text);
}

void TfrmMainView::applyModel() {
    // Changing window flags re-creates the native window, so the flag is set only when the model's
    // StayOnTop differs from the current one.
    if (m_model.StayOnTop != bool(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, m_model.StayOnTop);
    placeRows();
    applyFieldLabels();
    applyFields();
    applyButtons();
    refillDynamicMenus();
    applyCommentsAndAmount();
    // The tray icon is shown only when the model asks for it and the system has a tray.
    m_tray->setVisible(m_model.TrayIconVisible && QSystemTrayIcon::isSystemTrayAvailable());
    applyFigures();
}

void TfrmMainView::applyFigures() {
    // Runs alone on figuresChanged, so an update of the figures leaves the rest of the window
    // alone. The title is set only when its shown form changes.
    const QString title = TLocalizer::ShownText(this, "windowTitle", m_model.Caption());
    if (windowTitle() != title)
        setWindowTitle(title);
    for (const auto& [edit, field] :
         {std::pair{m_edtTimeSpent, &m_model.edtTimeSpent}, std::pair{m_edtProjTotal, &m_model.edtProjTotal},
          std::pair{m_edtDayTotal, &m_model.edtDayTotal}}) {
        QLineEdit* total = edit;
        if (total->text() != field->text)
            total->setText(field->text);
        applyModelText(field->hint, [total](const QString& text) { total->setToolTip(text); });
    }
    if (m_shownDepositWarning != int(m_model.DepositWarning)) {
        m_shownDepositWarning = int(m_model.DepositWarning);
        // Red stands for the deposit hours being used up; otherwise the field looks like the others.
        m_edtDayTotal->setStyleSheet(m_model.DepositWarning ? QStringLiteral("background: #d32f2f; color: black;")
                                                            : QString());
    }
    if (m_tray->toolTip() != m_model.TrayHint)
        m_tray->setToolTip(m_model.TrayHint);
    const bool punchedIn = m_model.IsPunchedIn();
    // m_shownPunchedIn holds the state last drawn, so the tray icon is swapped only when the punch
    // state actually changes.
    if (m_shownPunchedIn != int(punchedIn)) {
        m_shownPunchedIn = int(punchedIn);
        m_tray->setIcon(QIcon(punchedIn ? QStringLiteral(":/icons/running.png") : QStringLiteral(":/icons/idle.png")));
    }
}

void TfrmMainView::showTrayMessage(const QString& text) {
    constexpr int shownMsecs = 30000;
    // Where the tray can show balloon messages, the icon is made visible for the message.
    // Otherwise a non-modal box opens, and it deletes itself when closed.
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages()) {
        m_tray->setVisible(true);
        m_tray->showMessage(QStringLiteral("Chronvale"), text, QSystemTrayIcon::Information, shownMsecs);
        // After the 30 seconds the icon's visibility returns to the model's setting, which hides
        // it again if it was shown only for the message.
        QTimer::singleShot(shownMsecs, this, [this] { m_tray->setVisible(m_model.TrayIconVisible); });
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Chronvale"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ReminderBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TfrmMainView::restoreToFront() {
    // showNormal undoes a minimize or a hide, and raise and activateWindow bring the window to the
    // front.
    showNormal();
    raise();
    activateWindow();
}

void TfrmMainView::minimizeWindow() {
    // With minimize-to-tray, the icon is shown where a tray exists and the window is hidden;
    // otherwise the icon is hidden and the window is minimized.
    if (m_config.MinimizeToTray) {
        m_tray->setVisible(QSystemTrayIcon::isSystemTrayAvailable());
        hide();
    } else {
        m_tray->hide();
        showMinimized();
    }
}

void TfrmMainView::closeEvent(QCloseEvent* event) {
    // The model decides whether the window may close; if it refuses, the window stays open and
    // closing is not emitted.
    if (!m_model.CloseRequested()) {
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
}

void TfrmMainView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_config.MinimizeToTray) {
        // The system's minimise command hides the window to the tray as well.
        hide();
        m_tray->setVisible(QSystemTrayIcon::isSystemTrayAvailable());
    }
    QMainWindow::changeEvent(event);
}
