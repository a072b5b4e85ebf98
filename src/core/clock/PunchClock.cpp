/*
 * Turns punch requests into writes through the data module and answers each with a PunchOutcome: a
 * refusal with its message, a question, a not-written result, or the times written. A question is
 * settled by the caller repeating the same request with confirmed set. Session's StartTime and
 * LastTimeRecordID are shared with the window: punches set them, and cancel and edit act on the
 * record LastTimeRecordID names. When the server cannot be reached, the out time is kept per
 * project and reused by the next punch-out of that project.
 */
#include "PunchClock.h"

#include "AccountRows.h"
#include "NetworkTime.h"
#include "RecentAccounts.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "data/DbUnreachableError.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr double kConfirmationHours = 18.0;

// Drops the milliseconds: 09:15:42.731 becomes 09:15:42, so every punch time is whole seconds.
QTime wholeSeconds(const QTime& time) {
    return QTime(time.hour(), time.minute(), time.second());
}

// A span of recorded time as the questions name it: "1:05 h", "0:00:40 h" under a minute.
QString spanText(qint64 msecs) {
    // A negative span shows as 0. For example, 3900000 ms is 3900 s, giving "1:05 h", and 40000 ms
    // gives "0:00:40 h".
    const qint64 seconds = std::max<qint64>(0, msecs / 1000);
    if (seconds < 60)
        return QStringLiteral("0:00:%1 h").arg(seconds, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2 h").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

QString timeText(const QDateTime& value) {
    return FormatLocaleTime(value.time());
}

QString dateTimeText(const QDateTime& value) {
    // The date uses the workstation's short date pattern, rendered through the C locale, followed
    // by the locale-formatted time.
    return QLocale::c().toString(value.date(), WorkstationLocale::current().shortDateFormat) + QLatin1Char(' ') +
           timeText(value);
}

} // namespace

PunchClock::PunchClock(TConfig& config, Session& session, Clock& clock, UserPrompt& prompt)
    : m_config(config)
    , m_session(session)
    , m_clock(clock)
    , m_prompt(prompt) {}

bool PunchClock::databaseReady() const {
    return m_dm && m_dm->isConnected();
}

std::optional<OpenCharge> PunchClock::openCharge(const QString& project) const {
    if (!databaseReady())
        return std::nullopt;
    // A negative index means the project has no open record.
    const int record = FindOpenRecord(*m_dm, project);
    if (record < 0)
        return std::nullopt;
    const std::optional<TimeRecordFields> fields = ReadTimeRecord(*m_dm, record);
    if (!fields)
        return std::nullopt;
    return OpenCharge{record, *fields};
}

QDateTime PunchClock::punchTime(const QDate& day) const {
    QTime time;
    // Only the time of day comes from the clock or server; the date is always the given day.
    // Without an injected server, a stack Rfc868Time asks the configured host, and its ChvError
    // reaches the caller.
    if (m_config.Security && !m_config.TimeServer.isEmpty()) {
        Rfc868Time fallback;
        NetworkTime& server = m_networkTime ? *m_networkTime : fallback;
        time = server.now(m_config.TimeServer).time();
    } else {
        time = m_clock.now().time();
    }
    return WallDateTime(day, wholeSeconds(time));
}

QDateTime PunchClock::pendingOut(const QString& project) const {
    // A kept out time belongs to one project; any other project sees none.
    return m_pendingOutProject == project ? m_pendingOut : QDateTime();
}

QString PunchClock::unreachableMessage(const QString& project) const {
    QString text = Translate(QStringLiteral("The database server cannot be reached; your punch was not recorded"));
    const QDateTime kept = pendingOut(project);
    if (kept.isValid())
        text += QLatin1Char('\n') +
                Translate(QStringLiteral("The out time %1 is kept: press Out again to record it.")).arg(timeText(kept));
    return text;
}

PunchOutcome PunchClock::punchIn(const PunchInRequest& request) {
    // Only a data module that was connected can lose its server; without one the window works unconnected.
    if (!m_dm)
        return PunchOutcome::refused(QString());
    if (!databaseReady())
        return PunchOutcome::notWritten(m_dm->TablesExist ? unreachableMessage(QString()) : QString());
    const ChargeAccount& account = request.account;
    // The forcing rules are checked before anything is read from the database.
    if (const std::optional<AccountRow> missing = MissingRequiredAccount(m_config, account))
        return PunchOutcome::refused(MissingAccountMessage(AccountTerm(m_config, *missing)));
    try {
        const std::optional<OpenCharge> open = openCharge(account.project);
        // A typed time skips this refusal and goes on to the restart path below.
        if (open && !request.typedTime && !m_config.AllowMultPunchIn)
            return PunchOutcome::refused(QStringLiteral("Cannot punch in more than once."));
        const QDateTime start =
            request.typedTime ? WallDateTime(request.day, wholeSeconds(*request.typedTime)) : punchTime(request.day);
        // A restart moves the charge's start: the time recorded before the new start is dropped, never silently.
        if (open && !request.confirmed) {
            // Milliseconds from the old start to the new one: an old start of 09:00 and a new one
            // of 10:05 give 3900000, shown as "1:05 h". A new start that is not later drops
            // nothing and restarts without asking.
            const qint64 dropped = open->fields.start.msecsTo(start);
            if (dropped > 0)
                return PunchOutcome::question(
                    Translate(QStringLiteral("You are punched in since %1. Punching in again restarts the charge at "
                                             "%2 and drops the %3 recorded so far. Restart the charge?"))
                        .arg(timeText(open->fields.start), timeText(start), spanText(dropped)));
        }
        const QString line =
            RecentAccounts(m_config.UserDataPath).Add(m_prompt, account.client, account.project, account.task);
        // An empty line means there is nothing to announce to listeners.
        if (!line.isEmpty())
            emit recentAccountAdded(line);
        const QString login = StoredLoginID(m_session.LoginID);
        // A running charge is rewritten in place with the new start; otherwise a new record is
        // opened.
        if (open)
            RestartTimeRecord(*m_dm, open->recordId, login, account, request.item, request.amount, start);
        else
            OpenTimeRecord(*m_dm, login, account, request.item, request.amount, start);
        PunchOutcome outcome;
        outcome.start = start;
        m_session.StartTime = start;
        // A successful punch-in discards any out time kept from an unreached punch-out.
        m_pendingOut = QDateTime();
        m_pendingOutProject.clear();
        emit chargeChanged();
        return outcome;
    } catch (const DbUnreachableError&) {
        return PunchOutcome::notWritten(unreachableMessage(QString()));
    } catch (const ChvError& error) {
        return PunchOutcome::refused(error.message());
    }
}

PunchOutcome PunchClock::punchOut(const PunchOutRequest& request) {
    if (!m_dm)
        return PunchOutcome::refused(QString());
    const QString& project = request.project;
    // The time the user punched out at: kept when the server cannot be reached, so that the retry writes it.
    QDateTime intended = request.end;
    // Only an untyped punch-out without an end reuses the kept out time of this project; a typed
    // end always stands as given.
    if (!request.typed && !intended.isValid())
        intended = pendingOut(project);
    const auto unreachable = [&] {
        // The first failed try keeps its time, and later retries keep that same time, not their
        // own. If the time server fails here, nothing is kept. A quiet punch-out, or one with the
        // tables missing, gives no message.
        if (!request.typed && !m_pendingOut.isValid()) {
            try {
                m_pendingOut = intended.isValid() ? intended : punchTime(request.day);
                m_pendingOutProject = project;
            } catch (const ChvError&) {
                // no time to keep: the retry takes its own
            }
        }
        return PunchOutcome::notWritten(request.quiet || !m_dm->TablesExist ? QString() : unreachableMessage(project));
    };
    if (!databaseReady())
        return unreachable();
    try {
        const int record = FindOpenRecord(*m_dm, project);
        if (record < 0)
            return PunchOutcome::refused(request.quiet ? QString()
                                                       : QStringLiteral("Could not punch out. No valid record."));
        if (request.charge.comment.isEmpty() && m_config.ForceComments)
            return PunchOutcome::refused(QStringLiteral("You are missing a comment."));
        // The record is noted as soon as it is found, even if a later check refuses; cancel and
        // edit act on it.
        m_session.LastTimeRecordID = record;
        const QDateTime start = GetRecordStartTime(*m_dm, record);
        QDateTime end = intended.isValid() ? intended : punchTime(request.day);
        // MinBill is in hours and never applies to typed ends. With start 09:00, end 09:10 and
        // MinBill 0.25, the span is 0.1667 h, so the end moves to 09:15.
        if (!request.typed && m_config.MinBill > 0 && start.msecsTo(end) / 3600000.0 < m_config.MinBill)
            end = start.addMSecs(static_cast<qint64>(std::llround(m_config.MinBill * 3600000.0)));
        // Checked after the stretch, so it catches an end taken from the kept time or an idle
        // start that lies before the record's start.
        if (start > end)
            return PunchOutcome::refused(request.quiet ? QString()
                                                       : QStringLiteral("You cannot have a negative bill time."));
        const double hours = start.msecsTo(end) / 3600000.0;
        // A charge longer than 18 hours asks first; a quiet punch-out bills it without asking.
        if (hours > kConfirmationHours && !request.quiet && !request.confirmed)
            return PunchOutcome::question(Translate(QStringLiteral("Are you sure you want to bill")) +
                                          QLatin1Char(' ') + FixedText(hours, 2) + QLatin1Char(' ') +
                                          Translate(QStringLiteral("hours?")));
        // The lambda captures intended by reference, so if CloseTimeRecord then finds the server
        // gone, this final end, stretch included, becomes the kept out time.
        intended = end;
        ClosedCharge charge = request.charge;
        // The request's project overrides whatever project the shown charge carries.
        charge.account.project = project;
        CloseTimeRecord(*m_dm, record, StoredLoginID(m_session.LoginID), charge, start, end);
        m_pendingOut = QDateTime();
        m_pendingOutProject.clear();
        PunchOutcome outcome;
        outcome.start = start;
        outcome.end = end;
        emit chargeClosed(start, end);
        emit chargeChanged();
        // The callback is optional; it runs only when the near-completion notice is switched on.
        if (m_config.NotifyOnNearProjectCompletion && afterPunchOut)
            afterPunchOut(charge.account);
        return outcome;
    } catch (const DbUnreachableError&) {
        // The record stays open, with the out time kept for the retry.
        return unreachable();
    } catch (const ChvError& error) {
        return PunchOutcome::refused(error.message());
    }
}

void PunchClock::setOpenComment(const QString& project, const QString& comment) {
    if (!databaseReady())
        return;
    UpdateOpenComment(*m_dm, project, comment);
}

PunchOutcome PunchClock::cancelLastCharge(bool confirmed) {
    if (!databaseReady())
        return PunchOutcome::refused(QString());
    const std::optional<TimeRecordFields> record =
        m_session.LastTimeRecordID < 0 ? std::nullopt : ReadTimeRecord(*m_dm, m_session.LastTimeRecordID);
    // A record that no longer exists clears the ID, so later cancels and edits do not target it.
    if (!record) {
        m_session.LastTimeRecordID = -1;
        return PunchOutcome::refused(QStringLiteral("Could not find current record."));
    }
    if (!confirmed)
        return PunchOutcome::question(
            Translate(QStringLiteral("Delete the time charge of %1 that started at %2?"))
                .arg(record->account.project.isEmpty() ? QStringLiteral("-") : record->account.project,
                     dateTimeText(record->start)));
    try {
        DeleteTimeRecord(*m_dm, m_session.LastTimeRecordID);
    } catch (const ChvError& error) {
        return PunchOutcome::refused(error.message());
    }
    m_session.LastTimeRecordID = -1;
    emit chargeChanged();
    return PunchOutcome();
}

PunchOutcome PunchClock::saveLastChargeEdit(const ClosedCharge& charge, const QDateTime& start, const QDateTime& end,
                                            bool confirmed) {
    if (!databaseReady())
        return PunchOutcome::refused(QString());
    // Before writing, this checks that the record being edited still exists.
    if (m_session.LastTimeRecordID < 0 || !TimeRecordExists(*m_dm, m_session.LastTimeRecordID))
        return PunchOutcome::refused(QStringLiteral("Could not find current record."));
    if (start > end)
        return PunchOutcome::refused(QStringLiteral("You cannot have a negative bill time."));
    if (!confirmed) {
        // Only unconfirmed saves look for overlaps; the record's own ID is passed so that it does
        // not count as overlapping itself.
        const std::optional<TimeRecordFields> other =
            OverlappingTimeRecord(*m_dm, StoredLoginID(m_session.LoginID), start, end, m_session.LastTimeRecordID);
        if (other)
            return PunchOutcome::question(
                Translate(QStringLiteral("The charge overlaps another of yours (%1, from %2). Continue?"))
                    .arg(other->account.project.isEmpty() ? QStringLiteral("-") : other->account.project,
                         dateTimeText(other->start)));
    }
    try {
        SaveEditedTimeRecord(*m_dm, m_session.LastTimeRecordID, charge, start, end);
    } catch (const ChvError& error) {
        return PunchOutcome::refused(error.message());
    }
    PunchOutcome outcome;
    outcome.start = start;
    outcome.end = end;
    emit chargeChanged();
    return outcome;
}
