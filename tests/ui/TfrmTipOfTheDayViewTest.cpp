#include "app/TfrmTipOfTheDayView.h"
#include "app/IniFile.h"
#include "app/TConfig.h"
#include "app/TfrmTipOfTheDay.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"
#include "WindowConventions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The tip of the day: Next and Previous go round the list, the box follows ShowTips, and closing the window in
// any way stores the box and the tip to start with next time.
class TfrmTipOfTheDayViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void walksTheTipsRoundAndStoresTheNextOneOnClose();
    void startsAtTheStoredTipAndStoresTheSwitchedOffBox();
    void keepsTheKeyboardRules();

private:
    template <typename Widget = QWidget> Widget* w(const char* name) {
        auto* found = m_view->findChild<Widget*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    void open();
    QString shownTip() { return w<QLabel>("lblTip")->text(); }

    std::unique_ptr<TempHome> m_home;
    ScriptedPrompt m_prompt;
    FakeClock m_clock;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TfrmTipOfTheDay> m_model;
    std::unique_ptr<TfrmTipOfTheDayView> m_view;
};

void TfrmTipOfTheDayViewTest::init() {
    m_home = std::make_unique<TempHome>();
    m_config = std::make_unique<TConfig>(m_prompt, m_clock);
    m_config->Initialize();
}

void TfrmTipOfTheDayViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_config.reset();
    m_home.reset();
}

void TfrmTipOfTheDayViewTest::open() {
    m_model = std::make_unique<TfrmTipOfTheDay>(*m_config);
    m_view = std::make_unique<TfrmTipOfTheDayView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmTipOfTheDayViewTest::walksTheTipsRoundAndStoresTheNextOneOnClose() {
    const QStringList& tips = TfrmTipOfTheDay::Tips();
    QVERIFY(tips.size() >= 10 && tips.size() <= 20);
    open();
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Tip of the Day"));
    QCOMPARE(shownTip(), tips.first());
    QCOMPARE(w<QLabel>("lblTipNumber")->text(), QStringLiteral("Tip 1 of %1").arg(tips.size()));
    QVERIFY(w<QCheckBox>("chkShowTips")->isChecked());

    QTest::mouseClick(w<QPushButton>("btnPrevious"), Qt::LeftButton); // round to the last tip
    QCOMPARE(shownTip(), tips.last());
    QTest::mouseClick(w<QPushButton>("btnNext"), Qt::LeftButton);
    QTest::mouseClick(w<QPushButton>("btnNext"), Qt::LeftButton);
    QCOMPARE(shownTip(), tips.at(1));

    QTest::mouseClick(w<QPushButton>("btnClose"), Qt::LeftButton);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_config->StartingTip, quint16(3)); // tip 2 was shown: tip 3 is next
    QVERIFY(m_config->ShowTips);
    IniFile stored(m_config->DefaultIniFile);
    stored.load();
    QCOMPARE(stored.readInt(QStringLiteral("Defaults"), QStringLiteral("StartingTip"), 0), 3);
}

void TfrmTipOfTheDayViewTest::startsAtTheStoredTipAndStoresTheSwitchedOffBox() {
    const QStringList& tips = TfrmTipOfTheDay::Tips();
    m_config->StartingTip = static_cast<quint16>(tips.size());
    open();
    QCOMPARE(shownTip(), tips.last());
    w<QCheckBox>("chkShowTips")->click();
    QTest::keyClick(m_view.get(), Qt::Key_Escape); // closing without Close stores as well
    QVERIFY(!m_config->ShowTips);
    QCOMPARE(m_config->StartingTip, quint16(1)); // after the last tip comes the first

    // A number past the end of the list (a longer list of an older version) starts at the top.
    m_config->StartingTip = 999;
    m_view.reset();
    open();
    QCOMPARE(shownTip(), tips.first());
    QVERIFY(!w<QCheckBox>("chkShowTips")->isChecked());
}

void TfrmTipOfTheDayViewTest::keepsTheKeyboardRules() {
    open();
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrder(m_view.get()),
             (QStringList{QStringLiteral("chkShowTips"), QStringLiteral("btnPrevious"), QStringLiteral("btnNext"),
                          QStringLiteral("btnClose")}));
    QCOMPARE(QApplication::focusWidget(), w("btnNext"));
}

QTEST_MAIN(TfrmTipOfTheDayViewTest)
#include "TfrmTipOfTheDayViewTest.moc"
