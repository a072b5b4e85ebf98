#pragma once

#include "app/UserPrompt.h"

#include <QDateTime>
#include <QString>
#include <functional>

// What a punch of the punch clock came to. A refusal, a question and a punch that could not be written each carry
// the text to show; the caller asks the question and repeats the punch with the answer.
struct PunchOutcome {
    enum class Kind {
        // The record was written.
        Done,
        // A rule refused the punch; message says why (empty when nothing needs saying, as for a quiet punch-out).
        Refused,
        // The punch drops or bills time the user should agree to first; message is the question.
        NeedsConfirmation,
        // The database cannot be reached: nothing was written.
        NotWritten,
    };

    Kind kind = Kind::Done;
    QString message;
    // Done: the times of the charge opened or closed (the end is invalid for a punch-in).
    QDateTime start;
    QDateTime end;

    bool done() const { return kind == Kind::Done; }
    static PunchOutcome refused(const QString& message) { return of(Kind::Refused, message); }
    static PunchOutcome question(const QString& message) { return of(Kind::NeedsConfirmation, message); }
    static PunchOutcome notWritten(const QString& message) { return of(Kind::NotWritten, message); }

private:
    static PunchOutcome of(Kind kind, const QString& message) {
        PunchOutcome outcome;
        outcome.kind = kind;
        outcome.message = message;
        return outcome;
    }
};

// Runs a punch, asks its question when it has one (the answer No is the default) and runs it again confirmed;
// shows the message of a refusal or of a punch that could not be written. punch takes whether it is confirmed.
PunchOutcome SettlePunch(UserPrompt& prompt, const std::function<PunchOutcome(bool confirmed)>& punch,
                         ButtonSet questionButtons = ButtonSet::YesNoDefaultNo);
