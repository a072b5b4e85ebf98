#pragma once

#include "app/Clock.h"
#include "app/PromptRedirect.h"
#include "app/ServerWaitPointer.h"
#include "app/Session.h"
#include "app/SingleInstance.h"
#include "app/TAppLog.h"
#include "app/TLocalizer.h"
#include "app/WidgetPrompt.h"
#include "security/TSecure.h"

#include <QObject>
#include <QPointer>
#include <memory>

class DesktopIdleTimeSource;
class IdleWatch;
class PunchReminders;
class QTimer;
class SingleInstance;
class TConfig;
class TDM;
class TMail;
class TfrmMain;
class TfrmMainView;
class TfrmTipOfTheDayView;
class WidgetWindowFactory;

// The program from start to end: one instance per desktop session, the settings, the splash window, the main
// window, the data module and the ordered shutdown.
class ChronvaleApp : public QObject {
    Q_OBJECT
public:
    static int run(int argc, char** argv);

private:
    explicit ChronvaleApp(const QStringList& arguments);
    ~ChronvaleApp() override;
    // Returns false when another instance runs (it was asked to come to the front).
    bool startUp();
    void shutDown();
    void onCommitDataRequest();
    void installLanguageFiles() const;
    // A command handed over by "chronvale punch ..." on this desktop, carried out by the main window.
    SingleInstance::Reply onForwardedCommand(const QStringList& arguments);
    // The idle question and the tray reminders, each ticked by a timer of its own once the window runs.
    void startDeskWatches();
    // The tip of the day, beside the main window (it does not block the punch clock); shown once at start when
    // ShowTips is on, and from the Help menu.
    void showTips();

    QStringList m_arguments;
    int m_exitCode = 0;
    WidgetPrompt m_prompt;
    // The main window's prompt: the dialogs, except while it carries out a command from the command line.
    PromptRedirect m_mainPrompt{m_prompt};
    SystemClock m_clock;
    TSecure m_security;
    TLocalizer m_localizer;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TConfig> m_config;
    // Who works here and what the punch clock has open: the login window fills it, the models read it.
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<WidgetWindowFactory> m_windows;
    std::unique_ptr<TfrmMain> m_main;
    QPointer<TfrmMainView> m_view;
    QPointer<TfrmTipOfTheDayView> m_tips;
    ServerWaitPointer m_serverWait; // outlives the data module
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TAppLog> m_log;
    std::unique_ptr<DesktopIdleTimeSource> m_idleTime;
    std::unique_ptr<IdleWatch> m_idleWatch;
    std::unique_ptr<PunchReminders> m_reminders;
};
