#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/TLocalizer.h"

#include "PunchClockViewFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

// The program started in German: every start applies the language and the terms to the window, the captions the
// model sets keep the language, and File > Language goes back to English without anybody editing a file. The
// localizer is wired as the program wires it.
class LanguageSwitchViewTest : public QObject, private PunchClockViewFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsInGermanAndSwitchesBackToEnglish();

private:
    QString buttonText(const char* name) { return m_view->findChild<QPushButton*>(QLatin1String(name))->text(); }
    QString labelText(const char* name) {
        return m_view->findChild<QLabel*>(QLatin1String(name))->text().remove(QLatin1Char('&'));
    }
    QAction* languageEntry(const QString& language);

    TLocalizer m_localizer;
};

void LanguageSwitchViewTest::init() {
    openDatabase();
    // As the program installs its language files and remembers the last language in the machine settings.
    m_config->ShippedLanguagesPath = QStringLiteral(CHV_SOURCE_DIR "/languages/");
    QDir().mkpath(m_config->DataPath + QStringLiteral("Languages"));
    QVERIFY(QFile::copy(m_config->ShippedLanguagesPath + QStringLiteral("Deutsch.lng"),
                        m_config->DataPath + QStringLiteral("Languages/Deutsch.lng")));
    m_config->Language = QStringLiteral("Deutsch");
    m_config->ProjectTerm = QStringLiteral("Job");
    m_localizer.LanguageFile = m_config->LanguageFileInDataPath();
    m_localizer.setActive(true);
    SetMessageTranslator(&m_localizer);
    m_model = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
    m_model->setDataModule(m_dm.get());
    m_view = std::make_unique<TfrmMainView>(*m_model, *m_config);
    connect(m_model.get(), &TfrmMain::languageChosen, m_view.get(), [this](const QString& file) {
        m_localizer.LanguageFile = file;
        m_localizer.setActive(m_config->Language != QLatin1String("English"));
        m_view->retranslate();
    });
    m_model->Initialize({QStringLiteral("chronvale")}, {});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void LanguageSwitchViewTest::cleanup() {
    SetMessageTranslator(nullptr);
    closeAll();
}

QAction* LanguageSwitchViewTest::languageEntry(const QString& language) {
    auto* menu = m_view->findChild<QMenu*>(QStringLiteral("Language1"));
    for (QAction* entry : menu->actions()) {
        if (entry->text() == language)
            return entry;
    }
    return nullptr;
}

void LanguageSwitchViewTest::startsInGermanAndSwitchesBackToEnglish() {
    QCOMPARE(buttonText("btnIn"), QStringLiteral("&Ein"));
    QCOMPARE(buttonText("btnOut"), QStringLiteral("&Aus"));
    QCOMPARE(m_view->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
    QCOMPARE(labelText("lblProject"), QStringLiteral("Job")); // the firm's term in every language
    // The model sets its captions again on every change: the translation stays.
    m_model->RefreshControls();
    QCOMPARE(buttonText("btnIn"), QStringLiteral("&Ein"));
    QCOMPARE(m_view->findChild<QPushButton*>(QStringLiteral("btnIn"))->toolTip(), QStringLiteral("Abrechnung starten"));
    QCOMPARE(m_view->action(QStringLiteral("Exit1"))->text(), QStringLiteral("&Beenden"));

    // English is always offered, and the language in use is ticked.
    QAction* english = languageEntry(QStringLiteral("English"));
    QAction* german = languageEntry(QStringLiteral("Deutsch"));
    QVERIFY(english && german);
    QVERIFY(german->isChecked() && !english->isChecked());

    english->trigger();
    QCOMPARE(m_config->Language, QStringLiteral("English"));
    QCOMPARE(buttonText("btnIn"), QStringLiteral("&In"));
    QCOMPARE(buttonText("btnOut"), QStringLiteral("&Out"));
    QCOMPARE(m_view->findChild<QPushButton*>(QStringLiteral("btnIn"))->toolTip(), QStringLiteral("Start billing"));
    QCOMPARE(m_view->menuBar()->actions().first()->text(), QStringLiteral("&File"));
    QCOMPARE(m_view->action(QStringLiteral("Exit1"))->text(), QStringLiteral("E&xit"));
    QCOMPARE(labelText("lblDate"), QStringLiteral("Date"));
    QCOMPARE(labelText("lblProject"), QStringLiteral("Job"));
    QVERIFY(english->isChecked() && !german->isChecked());
    QCOMPARE(Translate(QStringLiteral("Only administrators may view this table.")),
             QStringLiteral("Only administrators may view this table."));
    m_model->RefreshControls();
    QCOMPARE(buttonText("btnIn"), QStringLiteral("&In"));
    // The choice is kept for the next start.
    IniFile machine(m_config->CommonDefaultIniFile);
    machine.load();
    QCOMPARE(machine.readString(QStringLiteral("Options"), QStringLiteral("Language")), QStringLiteral("English"));

    german->trigger();
    QCOMPARE(buttonText("btnIn"), QStringLiteral("&Ein"));
    QCOMPARE(Translate(QStringLiteral("Only administrators may view this table.")),
             QStringLiteral("Nur Administratoren dürfen diese Tabelle sehen."));
}

QTEST_MAIN(LanguageSwitchViewTest)
#include "LanguageSwitchViewTest.moc"
