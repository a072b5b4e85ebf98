/*
 * Checks how TLocalizer reads a language file with [Translations] and [Messages] sections and
 * applies it. It translates a QObject tree by form and component name, translates texts the
 * program sets later through ShownText, and translates messages routed through
 * SetMessageTranslator and Translate. Other tests cover rereading a changed file and the
 * right-to-left check, and check that TAppLog writes one line per run in the workstation's
 * separators. Each test that installs the localizer as message translator removes it again with
 * SetMessageTranslator(nullptr), so later tests see untranslated messages.
 */
#include "app/TLocalizer.h"
#include "app/Messages.h"
#include "app/TAppLog.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Creates the parent directory first, so tests can write into folders that do not exist yet; a
// failed open stops only this helper, not the calling test.
void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Keys are form name, component name and property joined by dots, while [Messages] maps whole
// English messages; btnOut has an entry so that skipping it under the tag is visible.
const QString kGerman = QStringLiteral("[Translations]\n"
                                       "frmMain.Caption=Zeiterfassung\n"
                                       "frmMain.btnIn.Caption=&Ein\n"
                                       "frmMain.btnIn.Hint=Abrechnung starten\n"
                                       "frmMain.Exit1.Caption=&Beenden\n"
                                       "frmMain.btnOut.Caption=&Aus\n"
                                       "[Messages]\n"
                                       "Invalid Login.=Ungueltige Anmeldung.\n");

} // namespace

TEST(TLocalizer, TranslatesByComponentNameAndSparesTaggedSubtrees) {
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Deutsch.lng");
    writeFile(file, kGerman);
    QObject window;
    // The object name must match the key's form prefix; the window's Caption key lands on its
    // windowTitle property.
    window.setObjectName(QStringLiteral("frmMain"));
    window.setProperty("windowTitle", QStringLiteral("Chronvale"));
    auto* in = new QAction(QStringLiteral("&In"), &window);
    in->setObjectName(QStringLiteral("btnIn"));
    auto* exit = new QAction(QStringLiteral("E&xit"), &window);
    // Spelled with different case than the file's Exit1 key on purpose.
    exit->setObjectName(QStringLiteral("EXIT1"));
    auto* exempt = new QObject(&window);
    // The plain QObject carrying the tag is the parent of btnOut, so the tag exempts the whole
    // subtree, not just one control.
    exempt->setProperty("tag", -1);
    auto* out = new QAction(QStringLiteral("&Out"), exempt);
    out->setObjectName(QStringLiteral("btnOut"));

    TLocalizer localizer;
    localizer.LanguageFile = file;
    localizer.TranslateForm(&window);
    EXPECT_EQ(window.property("windowTitle").toString(), QStringLiteral("Zeiterfassung"));
    EXPECT_EQ(in->text(), QStringLiteral("&Ein"));
    EXPECT_EQ(in->toolTip(), QStringLiteral("Abrechnung starten"));
    EXPECT_EQ(exit->text(), QStringLiteral("&Beenden")) << "keys compare without regard to case";
    EXPECT_EQ(out->text(), QStringLiteral("&Out")) << "a tag of -1 keeps the English texts below it";
}

TEST(TLocalizer, AWindowThatStaysOpenGoesBackToEnglishAndKeepsTranslatingWhatTheProgramSets) {
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Deutsch.lng");
    // The appended line falls under the last section header, [Messages], so Resume becomes a
    // message translation and not a control entry.
    writeFile(file, kGerman + QStringLiteral("Resume=Fortsetzen\n"));
    QObject window;
    window.setObjectName(QStringLiteral("frmMain"));
    auto* in = new QAction(QStringLiteral("&In"), &window);
    in->setObjectName(QStringLiteral("btnIn"));
    // A tooltip set here is the English text the later switch back to English must restore.
    in->setToolTip(QStringLiteral("Start billing"));
    auto* pause = new QAction(QStringLiteral("&Pause"), &window);
    pause->setObjectName(QStringLiteral("btnPause"));
    TLocalizer localizer;
    localizer.LanguageFile = file;
    // Only an active localizer installed as message translator lets ShownText fall back to the
    // message table.
    localizer.setActive(true);
    SetMessageTranslator(&localizer);
    localizer.TranslateForm(&window);
    ASSERT_EQ(in->text(), QStringLiteral("&Ein"));

    // The program sets its English captions again: the control's own translation, or a message's.
    EXPECT_EQ(TLocalizer::ShownText(in, "text", QStringLiteral("&In")), QStringLiteral("&Ein"));
    // The English tooltip maps to the control's own Hint key rather than to any message.
    EXPECT_EQ(TLocalizer::ShownText(in, "toolTip", QStringLiteral("Start billing")),
              QStringLiteral("Abrechnung starten"));
    // btnPause has no entry of its own, so Resume is found through [Messages].
    EXPECT_EQ(TLocalizer::ShownText(pause, "text", QStringLiteral("Resume")), QStringLiteral("Fortsetzen"));
    // A text that matches neither the control's entry nor a message passes through unchanged.
    EXPECT_EQ(TLocalizer::ShownText(in, "text", QStringLiteral("In again")), QStringLiteral("In again"));

    // Translating twice starts from English each time, and English (no file) puts the English texts back.
    localizer.TranslateForm(&window);
    EXPECT_EQ(in->text(), QStringLiteral("&Ein"));
    // English.lng is never written; with the localizer inactive, translating restores the texts
    // remembered from before the first translation.
    localizer.LanguageFile = home.path() + QStringLiteral("/English.lng");
    localizer.setActive(false);
    localizer.TranslateForm(&window);
    EXPECT_EQ(in->text(), QStringLiteral("&In"));
    EXPECT_EQ(in->toolTip(), QStringLiteral("Start billing"));
    EXPECT_EQ(TLocalizer::ShownText(in, "text", QStringLiteral("&In")), QStringLiteral("&In"));
    EXPECT_EQ(TLocalizer::ShownText(pause, "text", QStringLiteral("Resume")), QStringLiteral("Resume"));
    SetMessageTranslator(nullptr);
}

// Verifies that the file is loaded again when its modification time changes, not kept from the
// first read.
TEST(TLocalizer, AChangedLanguageFileIsReadAgain) {
    TempHome home;
    const QString file = home.path() + QStringLiteral("/Deutsch.lng");
    writeFile(file, kGerman);
    TLocalizer localizer;
    localizer.LanguageFile = file;
    EXPECT_EQ(localizer.TranslateText(QStringLiteral("Invalid Login.")), QStringLiteral("Ungueltige Anmeldung."));
    writeFile(file, QStringLiteral("[Messages]\nInvalid Login.=Anmeldung ungueltig.\n"));
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Moves the timestamp ahead so it differs from the one seen at the first read, even when both
    // writes land within the same second.
    changed.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    changed.close();
    EXPECT_EQ(localizer.TranslateText(QStringLiteral("Invalid Login.")), QStringLiteral("Anmeldung ungueltig."));
}

TEST(TLocalizer, MessagesTranslateOnlyWhenALanguageIsActive) {
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    TConfig config(prompt, clock);
    // Initialize sets DataPath, under which the Languages folder is created.
    config.Initialize();
    writeFile(config.DataPath + QStringLiteral("Languages/Deutsch.lng"), kGerman);
    TLocalizer localizer;
    localizer.LanguageFile = config.DataPath + QStringLiteral("Languages/Deutsch.lng");
    SetMessageTranslator(&localizer);
    // A language file alone does nothing until setActive(true).
    EXPECT_EQ(Translate(QStringLiteral("Invalid Login.")), QStringLiteral("Invalid Login."));

    localizer.setActive(true);
    // The lower-case key still finds the capitalised message entry.
    EXPECT_EQ(Translate(QStringLiteral("invalid login.")), QStringLiteral("Ungueltige Anmeldung."));
    EXPECT_EQ(Translate(QStringLiteral("Not translated")), QStringLiteral("Not translated"));
    // A text containing '=' is not split as a key and value; it comes back whole.
    EXPECT_EQ(Translate(QStringLiteral("a=b")), QStringLiteral("a=b"));

    // The message text is translated on the way into the prompt, while the caption Stop has no
    // entry and stays English.
    ShowMessageBox(prompt, QStringLiteral("Invalid Login."), MessageIcon::Stop);
    EXPECT_EQ(prompt.lastText(), QStringLiteral("Ungueltige Anmeldung."));
    EXPECT_EQ(prompt.messages.last().caption, QStringLiteral("Stop"));
    SetMessageTranslator(nullptr);
}

TEST(TLocalizer, RightToLeftOnlyForArabicAndHebrew) {
    EXPECT_TRUE(TLocalizer::IsRightToLeftLanguage(QStringLiteral("Arabic")));
    EXPECT_TRUE(TLocalizer::IsRightToLeftLanguage(QStringLiteral("Hebrew")));
    EXPECT_FALSE(TLocalizer::IsRightToLeftLanguage(QStringLiteral("Deutsch")));
}

TEST(TAppLog, AppendsOneLinePerRunInTheWorkstationSeparators) {
    TempHome home;
    ScriptedPrompt prompt;
    // The process-wide locale is saved and restored further down so later tests keep their own
    // separators.
    const WorkstationLocale saved = WorkstationLocale::current();
    WorkstationLocale locale = saved;
    locale.dateSeparator = QLatin1Char('.');
    locale.timeSeparator = QLatin1Char(':');
    WorkstationLocale::setCurrent(locale);

    QDir().mkpath(home.dataPath());
    TAppLog log(home.dataPath());
    // Times come out on a 12-hour clock with AM/PM, and the date puts the month before the day, as
    // the expected lines show.
    log.setStartTime(QDateTime(QDate(2026, 3, 2), QTime(8, 5, 9)));
    log.SaveAppduration(QDateTime(QDate(2026, 3, 2), QTime(17, 30, 0)), QStringLiteral("ann"), prompt);
    // Hour 0 is written as 12:01:00 AM and noon as 12:00:00 PM.
    log.setStartTime(QDateTime(QDate(2026, 3, 2), QTime(0, 1, 0)));
    log.SaveAppduration(QDateTime(QDate(2026, 3, 2), QTime(12, 0, 0)), QStringLiteral("bob"), prompt);
    WorkstationLocale::setCurrent(saved);

    QFile file(log.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("03.02.2026,08:05:09 AM,03.02.2026,05:30:00 PM,\"ann\"\n"
                             "03.02.2026,12:01:00 AM,03.02.2026,12:00:00 PM,\"bob\"\n"));
    // A successful save asks the user nothing.
    EXPECT_TRUE(prompt.messages.isEmpty());
}
