#pragma once

#include "app/ViewTypes.h"

#include <QObject>
#include <QStringList>

class TConfig;

// The tip-of-the-day window without widgets: one short tip about this program at a time, Next and Previous
// through the list (round at either end), and the "Show tips at startup" box bound to the ShowTips setting. It
// starts at the tip the StartingTip setting names; closing it stores the box and the number of the next tip, so
// that the next start shows a tip not seen yet.
class TfrmTipOfTheDay : public QObject {
    Q_OBJECT
public:
    explicit TfrmTipOfTheDay(TConfig& config, QObject* parent = nullptr);

    // The tips in English, in the order they are shown; each passes through Translate when shown.
    static const QStringList& Tips();

    QString Caption() const;
    // The current tip, translated.
    QString TipText() const;
    // "Tip 3 of 15".
    QString TipNumberText() const;
    // The current tip's index in Tips().
    int CurrentTip() const { return m_current; }

    Command chkShowTips;
    Command btnPrevious;
    Command btnNext;
    Command btnClose;

    void Next();
    void Previous();
    // The user changed the box.
    void SetShowTips(bool show);
    // Stores the box in ShowTips and the next tip's number (counted from 1) in StartingTip, and saves the user
    // settings; a write error is reported by the settings object's own message.
    void Close();

signals:
    void changed();

private:
    TConfig& m_config;
    int m_current = 0;
};
