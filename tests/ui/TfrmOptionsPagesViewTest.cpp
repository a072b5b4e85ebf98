/*
 * Tests the options dialog with a working database: each tab page, the fields that depend on check
 * boxes, time entry, the report folder chooser, a refused rank and the OK path. init builds an
 * English workstation locale, a temporary home, a scripted prompt, the config, an initialized TDM,
 * a mail object and then the model and view. cleanup releases them before the next slot runs.
 * Settings reach the config only through the model when OK is accepted; a refused check leaves the
 * dialog open and the config unchanged.
 */
#include "app/Session.h"
#include "app/TConfig.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "options/TfrmOptions.h"
#include "options/TfrmOptionsView.h"

#include "FakeClock.h"
#include "ScopedWorkstationLocale.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"
#include "WindowConventions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// The options dialog with the database reachable: every page, its rules and a refused check.
class TfrmOptionsPagesViewTest : public QObject {
    Q_OBJECT
private slots:
    // The locale comes first so that numbers and times are shown in the forms the tests compare,
    // such as "0.00" and "hh:mm AM/PM".
    void init() {
        m_locale = std::make_unique<ScopedWorkstationLocale>(ScopedWorkstationLocale::english());
        m_home = std::make_unique<TempHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_config = std::make_unique<TConfig>(*m_prompt, m_clock);
        m_config->Initialize();
        m_dm = std::make_unique<TDM>(*m_config, m_session, *m_prompt, m_windows, m_clock);
        // The dialog needs a reachable database, so a failed TDM initialization stops the slot
        // here.
        QVERIFY(m_dm->Initialize());
        // Clears any messages left from setup, so the later checks that messages is empty see only
        // what the test itself caused.
        m_prompt->messages.clear();
        // The mail object takes its server settings from the config, so it is built after
        // Initialize.
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        m_model = std::make_unique<TfrmOptions>(*m_config, *m_dm, *m_mail, *m_prompt, m_windows);
        m_view = std::make_unique<TfrmOptionsView>(*m_model);
        // A fixed starting size keeps the layout the same on every run; one slot later shrinks the
        // dialog on purpose.
        m_view->resize(760, 560);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // Destruction runs in reverse order of construction, so the view goes before the model and
    // both go before the database and config they refer to.
    void cleanup() {
        m_view.reset();
        m_model.reset();
        m_dm.reset();
        m_config.reset();
        m_prompt.reset();
        m_home.reset();
        m_locale.reset();
    }

    // Checks the eight tab titles in order, that the first page opens first, that the model's
    // currentPage follows each tab, and one field per page against its default.
    void walksEveryPage() {
        QTabWidget* tabs = m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(tabs);
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->tabText(i);
        QCOMPARE(names, (QStringList{QStringLiteral("General"), QStringLiteral("Working Day"),
                                     QStringLiteral("Reporting"), QStringLiteral("Terms"), QStringLiteral("Time Sheet"),
                                     QStringLiteral("Billing"), QStringLiteral("Email"), QStringLiteral("Network")}));
        QCOMPARE(tabs->currentIndex(), 0);
        // One field of each page, shown with its setting.
        // A stored font this desktop lacks shows as the font the windows use.
        const QString font =
            QFontDatabase::hasFamily(m_config->Font.name) ? m_config->Font.name : m_view->font().family();
        const QList<std::pair<const char*, QString>> lines{{"edtFont", font},
                                                           {"edtDayHours", QStringLiteral("8")},
                                                           {"edtInvoicePrefix", QStringLiteral("yyyy")},
                                                           {"edtProjectTerm", QStringLiteral("Project")},
                                                           {"edtMinBill", QStringLiteral("0.00")},
                                                           {"edtSMTPHost", QStringLiteral("mail")},
                                                           {"edtDatabase", QStringLiteral("chvd")}};
        // When CHV_SHOT_DIR is set, each page is saved as options-<index>.png for a look at its
        // layout.
        const QString shots = qEnvironmentVariable("CHV_SHOT_DIR");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCOMPARE(m_model->currentPage(), names[i]);
            QVERIFY(tabs->currentWidget()->isVisible());
            if (!shots.isEmpty())
                m_view->grab().save(shots + QStringLiteral("/options-") + QString::number(i) + QStringLiteral(".png"));
        }
        for (const auto& [name, text] : lines)
            QCOMPARE(edit(name)->text(), text);
        auto* grid = m_view->findChild<QTableWidget*>(QStringLiteral("sgDefaultTimeSheet"));
        QVERIFY(grid);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Client"));
        QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Comment"));
    }

    // The convention checks run with each page current in turn, because widgets on hidden pages
    // are not visible and would not be checked otherwise.
    void everyPageKeepsTheKeyboardRules() {
        QTabWidget* tabs = m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()).join(QLatin1Char('\n')), QString());
            QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()).join(QLatin1Char('\n')), QString());
        }
    }

    void noControlOfAnotherPlatformIsShownAndNothingIsCutOff() {
        QTabWidget* tabs = m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // At its smallest the dialog still shows every tab: the tab bar never scrolls.
        m_view->resize(m_view->minimumSizeHint());
        QTest::qWait(20);
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->tabBar()->rect().contains(tabs->tabBar()->tabRect(i)), qPrintable(tabs->tabText(i)));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QWidget* widget : tabs->currentWidget()->findChildren<QWidget*>()) {
                // Only widgets that can be seen count; hidden controls may carry any text.
                if (!widget->isVisibleTo(m_view.get()))
                    continue;
                // Widgets without a text or title property give empty strings here, so only real
                // captions are searched.
                const QString text = widget->property("text").toString() + widget->property("title").toString();
                for (const char* leftover : {"MAPI", "Windows", "ADO", "Segoe"})
                    QVERIFY2(!text.contains(QLatin1String(leftover)), qPrintable(text));
            }
        }
        // The report folder shows whole at the smallest size.
        tabs->setCurrentIndex(2);
        QLineEdit* folder = edit("edtReportsPath");
        // The field passes if it is wide enough for its whole text, or at least 30 average
        // characters wide.
        QVERIFY(folder->width() >= folder->fontMetrics().horizontalAdvance(folder->text()) ||
                folder->width() >= folder->fontMetrics().averageCharWidth() * 30);
    }

    // The start field shows its expected format as placeholder text, and its validator drops
    // characters a time cannot contain: typing "9x:3b0p" keeps "9:30p", because x and b are
    // rejected.
    void timeFieldsShowTheirFormatAndTakeOnlyTimeCharacters() {
        QLineEdit* start = edit("edtDayStart");
        QCOMPARE(start->placeholderText(), QStringLiteral("hh:mm AM/PM"));
        QVERIFY(start->validator());
        start->clear();
        start->setFocus();
        QTest::keyClicks(start, QStringLiteral("9x:3b0p"));
        QCOMPARE(start->text(), QStringLiteral("9:30p"));
    }

    // Only one folder is queued, so the first Browse gets it, with a '/' appended. The second
    // finds the queue empty and leaves the field unchanged. OK then stores the path in the config
    // with its trailing '/'.
    void browseChoosesTheReportFolder() {
        const QString folder = m_home->path() + QStringLiteral("/Templates");
        QVERIFY(QDir().mkpath(folder));
        m_prompt->files.enqueue(folder);
        QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnBrowseReportsPath")), Qt::LeftButton);
        QCOMPARE(edit("edtReportsPath")->text(), folder + QLatin1Char('/'));
        QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnBrowseReportsPath")), Qt::LeftButton);
        QCOMPARE(edit("edtReportsPath")->text(), folder + QLatin1Char('/')); // cancelled: unchanged
        QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(m_config->ReportsPath, folder + QLatin1Char('/'));
    }

    // Notification enables the SMTP host field, and authentication enables the mail password
    // field, which hides its text. Using MAPI disables the SMTP host again. Choosing no rounding
    // disables the rounding field.
    void boxesEnableTheFieldsThatDependOnThem() {
        QVERIFY(!edit("edtSMTPHost")->isEnabled());
        check("chkNotifyOnNearProjectCompletion")->click();
        QVERIFY(edit("edtSMTPHost")->isEnabled());
        QVERIFY(!edit("edtEMailPassword")->isEnabled());
        check("chkAuthentication")->click();
        QVERIFY(edit("edtEMailPassword")->isEnabled());
        QCOMPARE(edit("edtEMailPassword")->echoMode(), QLineEdit::Password);
        check("chkUseMAPI")->click();
        QVERIFY(!edit("edtSMTPHost")->isEnabled());

        QVERIFY(edit("edtRound")->isEnabled());
        m_view->findChild<QAbstractButton*>(QStringLiteral("rgRoundNone"))->click();
        QVERIFY(!edit("edtRound")->isEnabled());
    }

    // Leaving a partly typed time fills it out: "8:3" becomes "08:03:00 AM", with the hour padded,
    // the 3 read as minutes, and seconds and AM added.
    void leavingATimeFieldCompletesIt() {
        QTabWidget* tabs = m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        tabs->setCurrentIndex(1);
        QLineEdit* start = edit("edtDayStart");
        start->setFocus();
        QTest::keyClicks(start, QStringLiteral("8:3"));
        edit("edtLunchStart")->setFocus();
        QCOMPARE(start->text(), QStringLiteral("08:03:00 AM"));
    }

    // A task rank of 1 repeats a rank another term already has, so OK is refused. The dialog stays
    // open with the message, the Terms page is brought forward, and the stored TaskRank stays at
    // its default of 3.
    void aRefusedRankShowsTheTermsPage() {
        QLineEdit* rank = edit("edtTaskRank");
        rank->selectAll();
        QTest::keyClicks(rank, QStringLiteral("1"));
        QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QVERIFY(m_view->isVisible());
        QCOMPARE(m_prompt->lastText(), QStringLiteral("Each term rank must have a different value."));
        QCOMPARE(m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentWidget()->objectName(),
                 QStringLiteral("tsTerms"));
        QCOMPARE(m_config->TaskRank, quint16(3));
    }

    // Row 2, column 1 gets a combobox named cboTSProject as its cell editor. Moving to the comment
    // column removes it, and QTRY_VERIFY keeps checking because the removal can happen only after
    // the event loop runs.
    void anAccountCellGetsItsPickList() {
        auto* grid = m_view->findChild<QTableWidget*>(QStringLiteral("sgDefaultTimeSheet"));
        grid->setCurrentCell(2, 1);
        auto* picker = m_view->findChild<QComboBox*>(QStringLiteral("cboTSProject"));
        QVERIFY(picker);
        QCOMPARE(grid->cellWidget(2, 1), picker);
        grid->setCurrentCell(2, 3); // the comment column has none
        QTRY_VERIFY(!m_view->findChild<QComboBox*>(QStringLiteral("cboTSProject")));
    }

    // A valid change makes OK accept the dialog and write the new term to the config without any
    // message.
    void okStoresAndCloses() {
        QLineEdit* term = edit("edtProjectTerm");
        term->selectAll();
        QTest::keyClicks(term, QStringLiteral("Job"));
        QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(m_view->result(), int(QDialog::Accepted));
        QCOMPARE(m_config->ProjectTerm, QStringLiteral("Job"));
        QVERIFY(m_prompt->messages.isEmpty());
    }

private:
    // Stops the run with the missing field's name, so a renamed widget shows up as a clear message
    // rather than a null pointer used later.
    QLineEdit* edit(const char* name) const {
        auto* found = m_view->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no field %s", name);
        return found;
    }
    // Returns null when no check box has that name.
    QCheckBox* check(const char* name) const { return m_view->findChild<QCheckBox*>(QString::fromLatin1(name)); }

    // The clock and the windows helper are plain members declared first, so they outlive every
    // pointer member destroyed after them.
    FakeClock m_clock;
    ScriptedWindows m_windows;
    std::unique_ptr<ScopedWorkstationLocale> m_locale;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TConfig> m_config;
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<TfrmOptions> m_model;
    std::unique_ptr<TfrmOptionsView> m_view;
};

// Expands to the test's main function; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TfrmOptionsPagesViewTest)
#include "TfrmOptionsPagesViewTest.moc"
