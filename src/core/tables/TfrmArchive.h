#pragma once

#include <QDate>
#include <QString>

class Clock;
class TDM;
class UserPrompt;

// The archive dialog ("Archive History Data"): moves the time records that started between two dates out of
// TimeHist into Archive, or, in reverse mode, back. A login below administrator moves only its own records.
class TfrmArchive {
public:
    // The dates start a year back: To is today - 365 days, From today - 730 days.
    TfrmArchive(TDM& dm, UserPrompt& prompt, Clock& clock, bool unArchive);

    bool UnArchive;
    QString Caption;
    QString lblText; // what the dialog does
    QDate dtpFrom;
    QDate dtpTo;
    // The records moved by the last OK (0 before it).
    int Moved = 0;

    // "&OK": moves the records of the range in one transaction. Returns false (with the warning shown) when To is
    // before From or the database refused; the tables are then as they were. The dialog closes either way.
    bool btnOKClick();

private:
    TDM& m_dm;
    UserPrompt& m_prompt;
};
