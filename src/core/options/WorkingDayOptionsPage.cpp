/*
 * Edits the working-day settings as text fields and check commands that fields() describes by
 * pointer, and moves them between TConfig and the page. load copies the configuration into the
 * fields. fieldLeft completes a time as the user leaves it, using the previous time of the day to
 * settle its half of the day. validate checks the order of the four times, the week day, the day
 * hours and the idle minutes, and it may itself replace the week day. store writes the fields
 * back, the week day as its index in the list and the idle minutes as a number.
 */
#include "WorkingDayOptionsPage.h"

#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/TConfig.h"
#include "options/OptionsText.h"

#include <QTime>

namespace {

// A time field as the order check reads it: text that is no time counts as midnight.
QTime timeOf(const TextField& field) {
    QTime time;
    if (!TryParseLocaleTime(field.text, &time))
        return QTime(0, 0);
    return time;
}

// The later time may be smaller only across noon: an afternoon start with a morning end, or the other way.
bool inOrder(const TextField& earlierField, const TextField& laterField) {
    // Example: earlier 12:30 and later 01:00 pass, because the later time is morning and the
    // earlier one is past noon; earlier 09:00 and later 08:00 are both morning and fail.
    const QTime earlier = timeOf(earlierField);
    const QTime later = timeOf(laterField);
    if (later >= earlier)
        return true;
    // Noon is afternoon for the later time but not for the earlier one, so earlier 12:00 with
    // later 11:00 counts as two morning times and fails.
    const bool laterAfternoon = later >= QTime(12, 0);
    const bool earlierAfternoon = earlier > QTime(12, 0);
    return laterAfternoon != earlierAfternoon;
}

} // namespace

WorkingDayOptionsPage::WorkingDayOptionsPage(TConfig& config, UserPrompt& prompt)
    : m_config(config)
    , m_prompt(prompt) {
    // Each day's position is its stored value: load picks the name at wrdDOW and store saves the
    // index, with Sunday at 0.
    cboWeekStartItems = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                         QStringLiteral("Saturday")};
    chkIncludeLunchInDayPunch.name = QStringLiteral("chkIncludeLunchInDayPunch");
    chkIncludeLunchInDayPunch.caption = QStringLiteral("Include lunch in day punch");
    chkRemindPunchIn.name = QStringLiteral("chkRemindPunchIn");
    chkRemindPunchIn.caption = QStringLiteral("Remind me 15 minutes after the day start when I have not punched in");
    chkRemindPunchOut.name = QStringLiteral("chkRemindPunchOut");
    chkRemindPunchOut.caption = QStringLiteral("Remind me 30 minutes after the day end when I am still punched in");
    // The idle field starts disabled with the explanatory note until setIdleTimeReadable(true) is
    // called.
    setIdleTimeReadable(false);
}

void WorkingDayOptionsPage::setIdleTimeReadable(bool readable) {
    edtIdleMinutes.enabled = readable;
    lblIdleTime.text =
        readable ? QStringLiteral("After that many minutes without keyboard or mouse the punch clock asks what to do "
                                  "with the idle time.")
                 : QStringLiteral("This desktop does not tell its idle time (neither the screen saver service nor the "
                                  "X screen saver extension answers): idle detection is off.");
    emit changed();
}

void WorkingDayOptionsPage::load() {
    edtDayStart.text = m_config.DayStart;
    edtLunchStart.text = m_config.LunchStart;
    edtLunchEnd.text = m_config.LunchEnd;
    edtDayEnd.text = m_config.DayEnd;
    edtDayHours.text = m_config.DayHours;
    // A stored day outside 0 to 6 falls back to Sunday through the default of QList::value.
    cboWeekStart.text = cboWeekStartItems.value(m_config.wrdDOW, cboWeekStartItems.first());
    chkIncludeLunchInDayPunch.checked = m_config.IncludeLunchInDayPunch;
    chkRemindPunchIn.checked = m_config.RemindPunchIn;
    chkRemindPunchOut.checked = m_config.RemindPunchOut;
    edtIdleMinutes.text = QString::number(m_config.IdleMinutes);
}

QString WorkingDayOptionsPage::timeFormatHint() const {
    return m_config.b24Hour ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm AM/PM");
}

std::vector<OptionsField> WorkingDayOptionsPage::fields() {
    std::vector<OptionsField> list;
    // Each entry points at a member field or command, so the form edits this page's members
    // directly and the list is only usable while the page exists.
    const auto line = [&list](const char* name, const char* caption, TextField& text) {
        OptionsField field;
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.text = &text;
        list.push_back(field);
    };
    // Time entries take the format hint at the moment fields() is called, so the placeholder
    // follows b24Hour as it is then.
    const auto time = [&](const char* name, const char* caption, TextField& text) {
        line(name, caption, text);
        list.back().kind = OptionsField::Kind::Time;
        list.back().placeholder = timeFormatHint();
    };
    time("edtDayStart", "Day start:", edtDayStart);
    time("edtLunchStart", "Lunch start:", edtLunchStart);
    time("edtLunchEnd", "Lunch end:", edtLunchEnd);
    time("edtDayEnd", "Day end:", edtDayEnd);
    line("edtDayHours", "Day hours:", edtDayHours);
    OptionsField week;
    week.kind = OptionsField::Kind::List;
    week.name = QStringLiteral("cboWeekStart");
    week.caption = QStringLiteral("Week start:");
    week.text = &cboWeekStart;
    week.items = &cboWeekStartItems;
    // Type-ahead for the week day follows the AutoFill setting.
    week.typeAhead = m_config.AutoFill;
    list.push_back(week);
    OptionsField lunch;
    lunch.kind = OptionsField::Kind::Check;
    lunch.name = chkIncludeLunchInDayPunch.name;
    lunch.caption = chkIncludeLunchInDayPunch.caption;
    lunch.command = &chkIncludeLunchInDayPunch;
    list.push_back(lunch);
    // Both reminders carry the same group name.
    for (Command* reminder : {&chkRemindPunchIn, &chkRemindPunchOut}) {
        OptionsField field;
        field.kind = OptionsField::Kind::Check;
        field.name = reminder->name;
        field.caption = reminder->caption;
        field.group = QStringLiteral("Tray reminders");
        field.command = reminder;
        list.push_back(field);
    }
    OptionsField idle;
    idle.name = QStringLiteral("edtIdleMinutes");
    idle.caption = QStringLiteral("Ask after idle for");
    idle.suffix = QStringLiteral("minutes (0: never)");
    idle.group = QStringLiteral("Idle time");
    idle.text = &edtIdleMinutes;
    list.push_back(idle);
    OptionsField note;
    note.kind = OptionsField::Kind::Note;
    note.name = QStringLiteral("lblIdleTime");
    // The note shares the idle field's group so that the text set by setIdleTimeReadable is
    // grouped with that field.
    note.group = idle.group;
    note.text = &lblIdleTime;
    list.push_back(note);
    return list;
}

// With a previous field, InferDayHalf receives the earlier time's text along with the typed one.
// An empty result stays empty without a message, so a time may be cleared. A bad text is cleared
// before the warning, so the field never keeps an invalid time.
void WorkingDayOptionsPage::normalizeTime(TextField& field, const TextField* before) {
    if (before)
        field.text = InferDayHalf(before->text, field.text);
    if (field.text.isEmpty())
        return;
    field.text = NormalizeTimeText(field.text, !m_config.b24Hour);
    if (!IsValidTime(field.text)) {
        const QString typed = field.text;
        field.text.clear();
        ShowMessageBox(m_prompt, OptionsText::invalid(typed, QStringLiteral("is not a valid time.")),
                       MessageIcon::Warning);
    }
}

// Each time is completed against the one before it in the day: lunch start against day start,
// lunch end against lunch start, day end against lunch end, and day start against none. Other
// fields return without emitting changed.
void WorkingDayOptionsPage::fieldLeft(const QString& fieldName) {
    if (fieldName == QLatin1String("edtDayStart"))
        normalizeTime(edtDayStart, nullptr);
    else if (fieldName == QLatin1String("edtLunchStart"))
        normalizeTime(edtLunchStart, &edtDayStart);
    else if (fieldName == QLatin1String("edtLunchEnd"))
        normalizeTime(edtLunchEnd, &edtLunchStart);
    else if (fieldName == QLatin1String("edtDayEnd"))
        normalizeTime(edtDayEnd, &edtLunchEnd);
    else
        return;
    emit changed();
}

std::optional<OptionsFailure> WorkingDayOptionsPage::validate() {
    const auto failure = [this](const char* message, const char* field) {
        return OptionsFailure{Translate(QString::fromLatin1(message)), name(), QString::fromLatin1(field)};
    };
    // With all four times empty no order check runs. Once any time is filled, empty ones read as
    // midnight, so day start 09:00 with an empty lunch start fails the first check.
    const bool anyTime = !edtDayStart.text.isEmpty() || !edtLunchStart.text.isEmpty() || !edtLunchEnd.text.isEmpty() ||
                         !edtDayEnd.text.isEmpty();
    if (anyTime) {
        if (!inOrder(edtDayStart, edtLunchStart))
            return failure("Your lunch start time is earlier than your day start time.", "edtLunchStart");
        if (!inOrder(edtLunchStart, edtLunchEnd))
            return failure("Your lunch end time is earlier than your lunch start time.", "edtLunchEnd");
        if (!inOrder(edtLunchEnd, edtDayEnd))
            return failure("Your day end time is earlier than your lunch end time.", "edtDayEnd");
    }
    if (!cboWeekStartItems.contains(cboWeekStart.text)) {
        // Not a reason to keep the dialog open: the first day is taken instead.
        ShowMessageBox(m_prompt, OptionsText::invalid(cboWeekStart.text, QStringLiteral("is not a valid day.")),
                       MessageIcon::Warning);
        // The replacement is Sunday, and changed is emitted so the form shows it; store then saves
        // index 0.
        cboWeekStart.text = cboWeekStartItems.first();
        emit changed();
    }
    // Day hours above 24 are refused. The idle minutes below are read trimmed and a blank value is
    // refused rather than taken as 0, so turning the question off takes a typed 0.
    if (!IsAllDigits(edtDayHours.text) || ExtractNumber(edtDayHours.text) > 24)
        return failure("The day hours you entered is not valid.", "edtDayHours");
    // At most a day: a longer spell is no idle time but a night.
    if (edtIdleMinutes.text.trimmed().isEmpty() || !IsAllDigits(edtIdleMinutes.text.trimmed()) ||
        edtIdleMinutes.text.trimmed().toInt() > 1440)
        return failure("The idle minutes must be a whole number from 0 to 1440.", "edtIdleMinutes");
    return std::nullopt;
}

void WorkingDayOptionsPage::store() {
    m_config.DayStart = edtDayStart.text;
    m_config.LunchStart = edtLunchStart.text;
    m_config.LunchEnd = edtLunchEnd.text;
    m_config.DayEnd = edtDayEnd.text;
    m_config.DayHours = edtDayHours.text;
    // indexOf gives -1 for a name not in the list, and the max turns that into 0, Sunday.
    m_config.wrdDOW = static_cast<quint16>(std::max<qsizetype>(0, cboWeekStartItems.indexOf(cboWeekStart.text)));
    m_config.IncludeLunchInDayPunch = chkIncludeLunchInDayPunch.checked;
    m_config.RemindPunchIn = chkRemindPunchIn.checked;
    m_config.RemindPunchOut = chkRemindPunchOut.checked;
    // Text that validate accepts lies from 0 to 1440 and fits quint16; text that is not a number
    // converts to 0.
    m_config.IdleMinutes = static_cast<quint16>(edtIdleMinutes.text.trimmed().toInt());
}
