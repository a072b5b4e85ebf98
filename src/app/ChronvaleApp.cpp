#include "ChronvaleApp.h"
#include "DesktopIdleTimeSource.h"
#include "WidgetWindowFactory.h"

#include "app/ChvError.h"
#include "app/DialogFrame.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/TfrmSplash.h"
#include "app/TfrmSplashView.h"
#include "app/TfrmTipOfTheDay.h"
#include "app/TfrmTipOfTheDayView.h"
#include "app/WindowPlacementApplier.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineRunner.h"
#include "clock/IdleWatch.h"
#include "clock/PunchReminders.h"
#include "clock/TfrmMain.h"
#include "clock/TfrmMainView.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "records/EstimateCompletion.h"
#include "reports/window/ShippedReports.h"
#include "security/StoredPasswords.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// The localizer replaces the items of lists, which only the widget layer knows.
bool setListItems(QObject* control, const QStringList& items, bool) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = combo->currentIndex();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(index < items.size() ? index : -1);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->clear();
        list->addItems(items);
        return true;
    }
    return false;
}

} // namespace

ChronvaleApp::ChronvaleApp(const QStringList& arguments)
    : m_arguments(arguments) {}

ChronvaleApp::~ChronvaleApp() {
    // The data module disconnects before the settings object goes, which is freed last.
    m_reminders.reset();
    m_idleWatch.reset();
    m_dm.reset();
    delete m_view;
    m_main.reset();
    m_windows.reset();
    m_mail.reset();
    m_config.reset();
    SetMessageTranslator(nullptr);
}

int ChronvaleApp::run(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // "chronvale punch in ...", "chronvale report ...": the command line, without a window or a display.
    if (CommandLine::isCommand(arguments))
        return CommandLineRunner::run(argc, argv);
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(chronvale); // the icons live in the widget library, a static one
    QApplication::setApplicationName(QStringLiteral("Chronvale"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    // Installed, the desktop entry "chronvale.desktop" and the theme's icon name the program; a build folder has
    // neither and uses the built-in icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("chronvale"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("chronvale"), QIcon(QStringLiteral(":/icons/chronvale.png"))));
    TLocalizer::setItemsSetter(setListItems);
    DialogFrame::applyToAllDialogs(&application);

    ChronvaleApp program(QApplication::arguments());
    if (!program.startUp())
        return program.m_exitCode;
    return QApplication::exec();
}

void ChronvaleApp::installLanguageFiles() const {
    // The shipped language files are the ones the main window uses from the data folder.
    const QString target = m_config->DataPath + QStringLiteral("Languages/");
    QDir().mkpath(target);
    const QFileInfoList shipped =
        QDir(m_config->ShippedLanguagesPath).entryInfoList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QFileInfo& file : shipped) {
        if (!QFileInfo::exists(target + file.fileName()))
            QFile::copy(file.absoluteFilePath(), target + file.fileName());
    }
}

bool ChronvaleApp::startUp() {
    if (m_arguments.contains(QStringLiteral("--create-schema"))) {
        // The administrator's schema command: create the tables on the configured server and end, whether or
        // not the program runs in this session.
        m_config = std::make_unique<TConfig>(m_prompt, m_clock);
        m_config->Initialize();
        TMail mail(m_config->MailServer);
        WidgetWindowFactory windows(*m_config, mail, m_prompt, m_clock);
        m_exitCode = TDM::CreateSchemaCommand(*m_config, m_prompt, windows, m_clock);
        return false;
    }
    SetMessageTranslator(&m_localizer);
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->claim())
        return false; // the running instance comes to the front; this one shows nothing

    m_config = std::make_unique<TConfig>(m_prompt, m_clock);
    m_config->checkSecurityFile = [this](const QString& dataPath) { m_security.CheckSecurityFile(dataPath, m_prompt); };
    m_config->Initialize();
    m_localizer.LanguageFile = m_config->LanguageFileInDataPath();
    m_localizer.setActive(m_config->Language != QLatin1String("English"));
    m_mail = std::make_unique<TMail>(m_config->MailServer);
    m_mail->MachineDataPath = m_config->AllUsersCommonDataPath;
    m_mail->translate = [](const QString& text) { return Translate(text); };
    m_windows = std::make_unique<WidgetWindowFactory>(*m_config, *m_mail, m_prompt, m_clock);
    m_windows->setLocalizer(&m_localizer);
    m_idleTime = std::make_unique<DesktopIdleTimeSource>();
    m_windows->setIdleTimeSource(m_idleTime.get());
    installLanguageFiles();
    QApplication::processEvents();

    std::unique_ptr<TfrmSplashView> splash;
    if (m_config->ShowSplash) {
        TfrmSplash model;
        splash = std::make_unique<TfrmSplashView>(model);
        if (m_config->Language != QLatin1String("English")) {
            TLocalizer shipped;
            shipped.LanguageFile = m_config->ShippedLanguageFile();
            shipped.TranslateForm(splash.get());
        }
        splash->show();
        splash->repaint();
    }

    m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_mainPrompt, *m_windows, m_clock);
    m_view = new TfrmMainView(*m_main, *m_config);
    m_view->setAttribute(Qt::WA_DeleteOnClose, false);
    m_windows->setMainWindow(m_view);
    // Message boxes belong to the main window while no other window is active; notices go to its status bar.
    m_prompt.setMainWindow(m_view);
    m_prompt.setNoticeSink([this](const QString& text) {
        if (m_view)
            m_view->showNotice(text);
    });
    m_dm = std::make_unique<TDM>(*m_config, m_session, m_prompt, *m_windows, m_clock);
    // A server that is slow to answer shows the busy pointer; the window cannot repaint while it waits.
    m_dm->setServerWaitListener(&m_serverWait);
    // Passwords an older installation kept in clear become hashes as soon as a workstation may write them.
    m_dm->setAfterConnect(SecureStoredPasswords);
    m_main->setDataModule(m_dm.get());
    m_windows->setDataModule(m_dm.get());
    m_main->punchClock().afterPunchOut = [this](const ChargeAccount& account) {
        NotifyNearCompletion(*m_dm, *m_mail, m_mainPrompt, *m_windows, account.client, account.project, account.task);
    };
    connect(m_instance.get(), &SingleInstance::activationRequested, m_view, &TfrmMainView::restoreToFront);
    m_instance->setCommandHandler([this](const QStringList& arguments) { return onForwardedCommand(arguments); });
    connect(m_view, &TfrmMainView::closing, this, &ChronvaleApp::shutDown);
    connect(m_main.get(), &TfrmMain::aboutRequested, this, [this] { m_windows->openAbout(); });
    connect(m_main.get(), &TfrmMain::tipsRequested, this, &ChronvaleApp::showTips);
    connect(m_main.get(), &TfrmMain::languageChosen, m_view, [this](const QString& languageFile) {
        // English has no file: the window goes back to its own texts.
        m_localizer.LanguageFile = languageFile;
        m_localizer.setActive(m_config->Language != QLatin1String("English"));
        m_view->retranslate();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ChronvaleApp::onCommitDataRequest);

    QApplication::processEvents();
    if (splash)
        splash->close();
    splash.reset();

    m_log = std::make_unique<TAppLog>(m_config->DataPath);
    if (m_dm->Initialize()) {
        // A new installation starts with the shipped reports; a folder the user filled is left alone.
        if (QFileInfo(m_config->ReportsPath).isDir() || m_config->ReportsPath == m_config->DefaultReportsPath())
            ShippedReports::installInto(m_config->ReportsPath);
        QApplication::processEvents();
        m_main->Initialize(m_arguments, [this](const QString& file) {
            try {
                m_dm->ExecuteSQLFile(file);
            } catch (const ChvError& error) {
                ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
            }
        });
    } else {
        m_main->RefreshControls();
    }
    if (m_main->ExitRequested) {
        // A command-line SQL mode ran, or the start-up was refused: the program ends without its window.
        shutDown();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    }
    m_log->setStartTime(m_clock.now());
    try {
        WindowPlacementApplier::restore(m_prompt, m_view, m_config->DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    if (m_config->StartMinimized) {
        if (m_config->MinimizeToTray && QSystemTrayIcon::isSystemTrayAvailable())
            m_view->minimizeWindow();
        else
            m_view->showMinimized();
    } else {
        m_view->show();
        // The tip comes over the window once it is up, and does not hold up the punch clock.
        if (m_config->ShowTips)
            QTimer::singleShot(0, this, &ChronvaleApp::showTips);
    }
    startDeskWatches();
    return true;
}

void ChronvaleApp::showTips() {
    if (m_tips) {
        m_tips->raise();
        m_tips->activateWindow();
        return;
    }
    auto* model = new TfrmTipOfTheDay(*m_config);
    m_tips = new TfrmTipOfTheDayView(*model, m_view);
    model->setParent(m_tips);
    m_tips->setAttribute(Qt::WA_DeleteOnClose);
    m_tips->show();
}

SingleInstance::Reply ChronvaleApp::onForwardedCommand(const QStringList& arguments) {
    // A dialog of the window waits for the user: the punch clock is in the middle of something.
    if (QGuiApplication::modalWindow() || m_mainPrompt.redirected() || !m_main)
        return {ExitCode::Refused, QString(),
                QStringLiteral("The program's window is waiting for an answer in a dialog: try again when it is "
                               "closed.\n")};
    const CommandLineRunner::RunningWindow window{m_main->punchClock(), m_main->SelectedAccount(),
                                                  m_main->mode() != TfrmMain::Mode::Normal};
    const CommandResult result = CommandLineRunner::runInWindow(arguments, window, m_mainPrompt, m_clock);
    return {result.exitCode, result.out, result.err};
}

void ChronvaleApp::startDeskWatches() {
    m_idleWatch = std::make_unique<IdleWatch>(*m_main, *m_config, m_session, *m_idleTime, *m_windows, m_clock);
    m_reminders = std::make_unique<PunchReminders>(*m_config, m_clock, [this] { return m_main->IsPunchedIn(); });
    auto* idleTimer = new QTimer(this);
    connect(idleTimer, &QTimer::timeout, this, [this] { m_idleWatch->Tick(); });
    idleTimer->start(IdleWatch::TickMsecs);
    auto* reminderTimer = new QTimer(this);
    connect(reminderTimer, &QTimer::timeout, this, [this] {
        for (const QString& reminder : m_reminders->Tick()) {
            if (m_view)
                m_view->showTrayMessage(reminder);
        }
    });
    reminderTimer->start(PunchReminders::TickMsecs);
}

void ChronvaleApp::onCommitDataRequest() {
    // The desktop session ends: the program closes for real, whatever the tray setting says.
    m_main->SessionEnding();
    if (m_view)
        m_view->close();
}

void ChronvaleApp::shutDown() {
    try {
        if (m_dm && m_dm->isConnected())
            m_dm->RecordUserEnd();
        m_main->TimerUpdateTotals.active = false;
        m_main->TimerPunchOutAfterXHours.active = false;
        emit m_main->timersChanged();
        m_main->SaveStateOnClose();
        m_main->PunchOutOnClose();
        WindowPlacementApplier::save(m_prompt, m_view, m_config->DefaultIniFile);
        m_log->SaveAppduration(m_clock.now(), m_session.LoginID, m_prompt);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}
