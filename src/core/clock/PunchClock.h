#pragma once

#include "PunchOutcome.h"
#include "data/TimeRecords.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class Clock;
class NetworkTime;
class TConfig;
class TDM;
class UserPrompt;
struct Session;

// A punch-in: the account, and when. Without a time the charge starts now on the day; a typed time is the in
// time the user gave, also over a running charge.
struct PunchInRequest {
    ChargeAccount account;
    QString item;
    int amount = 0;
    QDate day;
    std::optional<QTime> typedTime;
    // The user agreed to what the question of an earlier try said (a restart that drops recorded time).
    bool confirmed = false;
};

// A punch-out of the project's open charge, writing the account shown. Without an end the charge ends now on the
// day, stretched to the minimum billing; an end already past (where an idle spell began) is stretched too; a
// typed end is taken as it is.
struct PunchOutRequest {
    QString project;
    ClosedCharge charge;
    QDate day;
    QDateTime end;
    bool typed = false;
    // The punch-out at program or session end: no question, and only the messages the user must see.
    bool quiet = false;
    // The user agreed to bill a charge of more than 18 hours.
    bool confirmed = false;
};

// The open charge of a project as the punch clock shows it.
struct OpenCharge {
    int recordId = -1;
    TimeRecordFields fields;
};

// The punch clock's rules and its open charge, shared by the main window, the command line and the punch
// commands: forcing rules, one punch-in at a time, restarts, the minimum billing, negative and long charges, the
// midnight split and a server that cannot be reached. Typed calls in, an outcome out; it writes through the data
// module and tells listeners when a charge changed. Punch times are the clock's (or the time server's) to the
// second, whatever a time field shows.
class PunchClock : public QObject {
    Q_OBJECT
public:
    PunchClock(TConfig& config, Session& session, Clock& clock, UserPrompt& prompt);

    // The data module; without one every punch is refused without a word (the window works unconnected).
    void setDataModule(TDM* dm) { m_dm = dm; }
    TDM* dataModule() const { return m_dm; }
    // The time server asked for punch times when security is on and a server is set.
    void setNetworkTime(NetworkTime& time) { m_networkTime = &time; }
    bool databaseReady() const;

    // The login's open charge of the project (with SimultaneousBilling off, the login's one open charge); nothing
    // when there is none or no database. Throws ChvError when the database refuses.
    std::optional<OpenCharge> openCharge(const QString& project) const;
    // The time a punch takes now on the day: the clock's time of day, or the time server's; whole seconds.
    QDateTime punchTime(const QDate& day) const;
    // The out time of a punch-out the server did not receive, for that project; invalid when none is kept.
    QDateTime pendingOut(const QString& project) const;

    PunchOutcome punchIn(const PunchInRequest& request);
    PunchOutcome punchOut(const PunchOutRequest& request);
    // Writes the comment into the project's open charge.
    void setOpenComment(const QString& project, const QString& comment);
    // Deletes the charge the last punch-out closed, after the question.
    PunchOutcome cancelLastCharge(bool confirmed);
    // Rewrites the charge the last punch-out closed; a charge overlapping another of the login asks first.
    PunchOutcome saveLastChargeEdit(const ClosedCharge& charge, const QDateTime& start, const QDateTime& end,
                                    bool confirmed);

    // Runs after every punch-out that closed a charge, with the account written (the estimate notice).
    std::function<void(const ChargeAccount& account)> afterPunchOut;

signals:
    // A charge was opened, restarted, closed, edited or deleted.
    void chargeChanged();
    // A punch-out closed a charge (before chargeChanged).
    void chargeClosed(const QDateTime& start, const QDateTime& end);
    // A punch-in put a new line into the recent-accounts file.
    void recentAccountAdded(const QString& line);

private:
    QString unreachableMessage(const QString& project) const;

    TConfig& m_config;
    Session& m_session;
    Clock& m_clock;
    UserPrompt& m_prompt;
    TDM* m_dm = nullptr;
    NetworkTime* m_networkTime = nullptr;
    // The out time of a punch-out the server did not receive; the next punch-out of the project writes it.
    QDateTime m_pendingOut;
    QString m_pendingOutProject;
};
