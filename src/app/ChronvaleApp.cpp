#include "ChronvaleApp.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/SingleInstance.h"
#include "app/TAboutBox.h"
#include "app/TAboutBoxView.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/TfrmSplash.h"
#include "app/TfrmSplashView.h"
#include "app/WindowPlacementApplier.h"
#include "clock/TfConvertView.h"
#include "clock/TfrmHoursView.h"
#include "clock/TfrmMain.h"
#include "clock/TfrmMainView.h"
#include "clock/TfrmTimeSheetView.h"
#include "comm/TMail.h"
#include "comm/TfrmMailView.h"
#include "data/TDM.h"
#include "options/OptionsWindow.h"
#include "records/EstimateCompletion.h"
#include "records/TfrmAddFieldView.h"
#include "records/TfrmExpensesView.h"
#include "records/TfrmManageClientView.h"
#include "records/TfrmManageEmployeeAccountsView.h"
#include "records/TfrmManageEstimatesView.h"
#include "records/TfrmManageItemsView.h"
#include "records/TfrmManageProjectsView.h"
#include "records/TfrmManageTasksView.h"
#include "records/TfrmManageTimeHistoryView.h"
#include "security/SecurityHelp.h"
#include "security/StoredPasswords.h"
#include "security/TfrmChangePasswordView.h"
#include "security/TfrmLoginView.h"
#include "security/TfrmManageSecurityView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <algorithm>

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
    m_dm.reset();
    delete m_view;
    m_main.reset();
    m_mail.reset();
    m_config.reset();
    SetMessageTranslator(nullptr);
}

int ChronvaleApp::run(int argc, char** argv) {
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(chronvale); // the icons live in the widget library, a static one
    QApplication::setApplicationName(QStringLiteral("Chronvale"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/chronvale.png")));
    TLocalizer::setItemsSetter(setListItems);

    ChronvaleApp program(QApplication::arguments());
    if (!program.startUp())
        return program.m_exitCode;
    return QApplication::exec();
}

void ChronvaleApp::installLanguageFiles() const {
    // The language files shipped beside the program are the ones the main window uses from the data folder.
    const QString target = m_config->DataPath + QStringLiteral("Languages/");
    QDir().mkpath(target);
    const QFileInfoList shipped = QDir(m_config->AppPath).entryInfoList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QFileInfo& file : shipped) {
        if (!QFileInfo::exists(target + file.fileName()))
            QFile::copy(file.absoluteFilePath(), target + file.fileName());
    }
}

void ChronvaleApp::registerWindows() {
    m_prompt.registerWindow(QStringLiteral("TAboutBox"), [this](const QVariantMap&) {
        TAboutBox model;
        TAboutBoxView box(model, m_view);
        if (m_config->Language != QLatin1String("English") && QFileInfo::exists(m_config->LanguageFileInAppPath())) {
            TLocalizer shipped;
            shipped.LanguageFile = m_config->LanguageFileInAppPath();
            shipped.TranslateForm(&box);
        }
        box.exec();
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmMail"), [this](const QVariantMap&) {
        TfrmMailView::showModal(*m_config, *m_mail, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmLogin"), [this](const QVariantMap& arguments) {
        return TfrmLoginView::showModal(*m_dm, m_prompt, arguments.value(QStringLiteral("singleAttempt")).toBool(),
                                        m_view);
    });
    m_prompt.registerWindow(QStringLiteral("TfrmChangePassword"), [this](const QVariantMap& arguments) {
        // Over the login window when the login must replace the default password.
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_view;
        return TfrmChangePasswordView::showModal(*m_dm, m_prompt, arguments.value(QStringLiteral("loginId")).toString(),
                                                 arguments.value(QStringLiteral("replaceDefault")).toBool(), parent);
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageSecurity"), [this](const QVariantMap&) {
        TfrmManageSecurityView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageClient"), [this](const QVariantMap&) {
        TfrmManageClientView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageProjects"), [this](const QVariantMap&) {
        TfrmManageProjectsView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageTasks"), [this](const QVariantMap&) {
        TfrmManageTasksView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageItems"), [this](const QVariantMap&) {
        TfrmManageItemsView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmExpenses"), [this](const QVariantMap& arguments) {
        const TfrmExpenses::Account account{arguments.value(QStringLiteral("projectId")).toString(),
                                            arguments.value(QStringLiteral("taskId")).toString(),
                                            arguments.value(QStringLiteral("clientId")).toString(),
                                            arguments.value(QStringLiteral("date")).toDate()};
        TfrmExpensesView::showModal(*m_dm, m_prompt, account, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageEstimates"), [this](const QVariantMap& arguments) {
        const TfrmManageEstimates::Account account{arguments.value(QStringLiteral("clientId")).toString(),
                                                   arguments.value(QStringLiteral("projectId")).toString(),
                                                   arguments.value(QStringLiteral("taskId")).toString()};
        TfrmManageEstimatesView::showModal(*m_dm, m_prompt, account, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageTimeHistory"), [this](const QVariantMap&) {
        TfrmManageTimeHistoryView::showModal(*m_dm, m_prompt, m_view);
        return true;
    });
    // The windows' help commands: the guide's topic of the window's help context.
    m_prompt.registerWindow(QStringLiteral("Help"), [this](const QVariantMap& arguments) {
        return ShowHelpTopic(*m_config, m_prompt, arguments.value(QStringLiteral("context")).toInt());
    });
    m_prompt.registerWindow(QStringLiteral("TfrmManageEmployeeAccounts"), [this](const QVariantMap& arguments) {
        const auto type = static_cast<TAccountType>(
            std::clamp(arguments.value(QStringLiteral("accountType")).toInt(), int(atClient), int(atTask)));
        TfrmManageEmployeeAccountsView::showModal(*m_config, *m_dm, m_prompt, type, m_view);
        return true;
    });
    m_prompt.registerWindow(QStringLiteral("TfrmTimeSheet"), [this](const QVariantMap&) {
        return TfrmTimeSheetView::showModal(*m_config, *m_dm, m_prompt, m_clock, m_view);
    });
    m_prompt.registerWindow(QStringLiteral("TfConvert"), [this](const QVariantMap& arguments) {
        return TfConvertView::showModal(arguments.value(QStringLiteral("focus")).toString(), m_view,
                                        m_config->DefaultIniFile);
    });
    // The main window hands in the hours window's model and reads the added accounts and comments afterwards.
    m_prompt.registerWindow(QStringLiteral("TfrmHours"), [this](const QVariantMap& arguments) {
        auto* model = qobject_cast<TfrmHours*>(arguments.value(QStringLiteral("model")).value<QObject*>());
        return model && TfrmHoursView::showModal(*model, m_view);
    });
    // The main window hands in the dialog's model and reads the added ID from it afterwards.
    m_prompt.registerWindow(QStringLiteral("TfrmAddField"), [this](const QVariantMap& arguments) {
        auto* model = qobject_cast<TfrmAddField*>(arguments.value(QStringLiteral("model")).value<QObject*>());
        if (!model)
            return false;
        TfrmAddFieldView dialog(*model, m_view);
        return dialog.exec() == QDialog::Accepted;
    });
}

bool ChronvaleApp::startUp() {
    if (m_arguments.contains(QStringLiteral("--create-schema"))) {
        // The administrator's schema command: create the tables on the configured server and end, whether or
        // not the program runs in this session.
        m_config = std::make_unique<TConfig>(m_prompt, m_clock);
        m_config->Initialize();
        m_exitCode = TDM::CreateSchemaCommand(*m_config, m_prompt, m_clock);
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
    installLanguageFiles();
    QApplication::processEvents();

    std::unique_ptr<TfrmSplashView> splash;
    if (m_config->ShowSplash) {
        TfrmSplash model;
        splash = std::make_unique<TfrmSplashView>(model);
        if (m_config->Language != QLatin1String("English")) {
            TLocalizer shipped;
            shipped.LanguageFile = m_config->LanguageFileInAppPath();
            shipped.TranslateForm(splash.get());
        }
        splash->show();
        splash->repaint();
    }
    QApplication::setApplicationDisplayName(QStringLiteral("Chronvale Enterprise"));

    m_main = std::make_unique<TfrmMain>(*m_config, m_prompt, m_clock);
    m_view = new TfrmMainView(*m_main, *m_config);
    m_view->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dm = std::make_unique<TDM>(*m_config, m_prompt, m_clock);
    // Passwords an older installation kept in clear become hashes as soon as a workstation may write them.
    m_dm->setAfterConnect(SecureStoredPasswords);
    m_main->setDataModule(m_dm.get());
    m_main->nearCompletionCheck = [this](const QString& client, const QString& project, const QString& task) {
        NotifyNearCompletion(*m_dm, *m_mail, m_prompt, client, project, task);
    };
    registerWindows();
    registerOptionsWindow(m_prompt, *m_config, *m_dm, *m_mail);
    connect(m_instance.get(), &SingleInstance::activationRequested, m_view, &TfrmMainView::restoreToFront);
    connect(m_view, &TfrmMainView::closing, this, &ChronvaleApp::shutDown);
    connect(m_main.get(), &TfrmMain::aboutRequested, this,
            [this] { m_prompt.openWindow(QStringLiteral("TAboutBox"), {}); });
    connect(m_main.get(), &TfrmMain::languageChosen, m_view, [this](const QString& languageFile) {
        m_localizer.LanguageFile = languageFile;
        m_localizer.setActive(m_config->Language != QLatin1String("English"));
        m_localizer.TranslateForm(m_view);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ChronvaleApp::onCommitDataRequest);

    QApplication::processEvents();
    if (splash)
        splash->close();
    splash.reset();

    m_log = std::make_unique<TAppLog>(m_config->DataPath);
    if (m_dm->Initialize()) {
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
    }
    return true;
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
        m_log->SaveAppduration(m_clock.now(), m_config->LoginID, m_prompt);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}
