/*
 * Steps through a fixed, built-in list of tips and keeps the show-at-startup choice. The
 * constructor takes the starting tip and the checkbox state from TConfig. Next, Previous and
 * SetShowTips change only this object and emit changed, so a view can redraw from Caption, TipText
 * and TipNumberText, which translate on every call. Close is the one call that writes back to
 * TConfig and saves the user settings.
 */
#include "TfrmTipOfTheDay.h"

#include "Messages.h"
#include "TConfig.h"

TfrmTipOfTheDay::TfrmTipOfTheDay(TConfig& config, QObject* parent)
    : QObject(parent)
    , chkShowTips{QStringLiteral("chkShowTips"), QStringLiteral("&Show tips at startup"), {}, {}}
    , btnPrevious{QStringLiteral("btnPrevious"), QStringLiteral("&Previous"), {}, {}}
    , btnNext{QStringLiteral("btnNext"), QStringLiteral("&Next"), {}, {}}
    , btnClose{QStringLiteral("btnClose"), QStringLiteral("&Close"), {}, {}}
    , m_config(config) {
    setObjectName(QStringLiteral("frmTipOfTheDay"));
    chkShowTips.checked = m_config.ShowTips;
    // StartingTip counts from 1; a number past the end (the list may have become shorter) starts again at the top.
    const int count = static_cast<int>(Tips().size());
    // With 16 tips, a StartingTip of 3 selects index 2, while 0 or 17 select the first tip.
    m_current = m_config.StartingTip >= 1 && m_config.StartingTip <= count ? m_config.StartingTip - 1 : 0;
}

// The list is built once, on the first call. Its order fixes the numbers kept in StartingTip, so
// inserting a tip shifts which tip a saved number points to.
const QStringList& TfrmTipOfTheDay::Tips() {
    static const QStringList tips{
        QStringLiteral("Alt+I punches in and Alt+O punches out, from any field of the main window. Every field "
                       "and menu has an underlined letter: hold Alt and press it."),
        QStringLiteral("With the tray icon switched on (Options, General), right-click the icon: \"Project Quick "
                       "Punch\" and \"Task Quick Punch\" punch in on an account without opening the window."),
        QStringLiteral("Clock > Recent Accounts lists the accounts you used last; choosing one selects its client, "
                       "project and task at once."),
        QStringLiteral("From a terminal, \"chronvale punch in CLIENT PROJECT TASK\" punches in and \"chronvale "
                       "punch out\" punches out. While this window runs, it carries the command out itself."),
        QStringLiteral("\"chronvale status\" in a terminal tells whether you are punched in, on which account and "
                       "since when; \"chronvale --help\" lists every command."),
        QStringLiteral("View > Dashboard shows this week's and this month's hours as charts, by day and by "
                       "project."),
        QStringLiteral("When you come back after a while without keyboard or mouse, the punch clock asks what to "
                       "do with the idle time: keep it, discard it or punch out where it began. Options, Working "
                       "Day sets after how many minutes."),
        QStringLiteral("Tools > Billing turns the hours and expenses of a client into invoices."),
        QStringLiteral("Forgot to punch out? Clock > Edit last time charge lets you correct the times of the "
                       "charge you just closed; Previous Account punches in again on the account before."),
        QStringLiteral(
            "Clock > Pause stops the clock for a moment without closing the charge; the same command "
            "resumes it. Break for Lunch punches out at the lunch start and in again at the lunch end set in "
            "Options, Working Day."),
        QStringLiteral("Ctrl+T opens the timesheet, where a whole week is entered at once, and Ctrl+R the "
                       "reports."),
        QStringLiteral("Options, Terms renames \"Client\", \"Project\" and \"Task\" to the words your firm uses, "
                       "for example \"Job\"."),
        QStringLiteral("The comments box remembers what you typed before: start typing and pick an earlier "
                       "comment from its list."),
        QStringLiteral("Options, Working Day can remind you through the tray when the day has begun and you have "
                       "not punched in, or when it has ended and you are still punched in."),
        QStringLiteral("Tools > Data Manager (Ctrl+D) shows every table of the database; a table can be written "
                       "to a CSV file from there or with \"chronvale export TABLE --csv FILE\"."),
        QStringLiteral("File > Language switches the program's language; English is always offered."),
    };
    return tips;
}

QString TfrmTipOfTheDay::Caption() const {
    return Translate(QStringLiteral("Tip of the Day"));
}

QString TfrmTipOfTheDay::TipText() const {
    // value() gives an empty text for an index outside the list; m_current stays inside it because
    // the constructor and both steps keep it within 0 to count - 1.
    return Translate(Tips().value(m_current));
}

QString TfrmTipOfTheDay::TipNumberText() const {
    // The translated template keeps %1 and %2, so a language can reorder them; index 2 shows as
    // "Tip 3 of 16".
    return Translate(QStringLiteral("Tip %1 of %2")).arg(m_current + 1).arg(Tips().size());
}

void TfrmTipOfTheDay::Next() {
    // The last tip is followed by the first: index 15 becomes 0.
    m_current = (m_current + 1) % static_cast<int>(Tips().size());
    emit changed();
}

void TfrmTipOfTheDay::Previous() {
    const int count = static_cast<int>(Tips().size());
    // count is added before subtracting, so the remainder is never negative: index 0 becomes 15.
    m_current = (m_current + count - 1) % count;
    emit changed();
}

void TfrmTipOfTheDay::SetShowTips(bool show) {
    // The choice reaches TConfig only in Close.
    chkShowTips.checked = show;
    emit changed();
}

void TfrmTipOfTheDay::Close() {
    m_config.ShowTips = chkShowTips.checked;
    // Saves the tip after the current one, counted from 1, so the next start shows a tip not yet
    // seen: index 2 stores 4 (index 3), and the last index, 15, stores (16 % 16) + 1 = 1.
    m_config.StartingTip = static_cast<quint16>((m_current + 1) % Tips().size() + 1);
    m_config.SaveUserSettings();
}
