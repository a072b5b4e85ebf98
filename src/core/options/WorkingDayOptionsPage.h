#pragma once

#include "options/FormOptionsPage.h"

class TConfig;
class UserPrompt;

// The "Working Day" page: when the day and the lunch break start and end, the day's hours and the first day of
// the week, the tray reminders around the day and the idle time after which the punch clock asks. Typed times are
// completed when the user leaves a field.
class WorkingDayOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    WorkingDayOptionsPage(TConfig& config, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("Working Day"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    // The order of the times, then the week start (a bad name is replaced by the first day and the checks go
    // on), then the day hours.
    std::optional<OptionsFailure> validate() override;
    void store() override;
    std::vector<OptionsField> fields() override;
    void fieldLeft(const QString& name) override;
    // The form a working-day time is typed in, as the time fields show it: "hh:mm AM/PM" or "hh:mm".
    QString timeFormatHint() const;
    // Whether this desktop tells its idle time; without it the idle field is disabled and a note says why.
    void setIdleTimeReadable(bool readable);

    TextField edtDayStart, edtLunchStart, edtLunchEnd, edtDayEnd;
    TextField edtDayHours;
    TextField cboWeekStart;
    QStringList cboWeekStartItems;
    Command chkIncludeLunchInDayPunch;
    Command chkRemindPunchIn, chkRemindPunchOut;
    TextField edtIdleMinutes;
    TextField lblIdleTime;

private:
    // Completes a typed time; a text that is still no time is reported and emptied.
    void normalizeTime(TextField& field, const TextField* before);

    TConfig& m_config;
    UserPrompt& m_prompt;
};
