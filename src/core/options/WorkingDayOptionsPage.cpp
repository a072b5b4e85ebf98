#include "WorkingDayOptionsPage.h"

#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "options/OptionsText.h"
#include "app/TConfig.h"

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
    const QTime earlier = timeOf(earlierField);
    const QTime later = timeOf(laterField);
    if (later >= earlier)
        return true;
    const bool laterAfternoon = later >= QTime(12, 0);
    const bool earlierAfternoon = earlier > QTime(12, 0);
    return laterAfternoon != earlierAfternoon;
}

} // namespace

WorkingDayOptionsPage::WorkingDayOptionsPage(TConfig& config, UserPrompt& prompt)
    : m_config(config)
    , m_prompt(prompt) {
    cboWeekStartItems = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                         QStringLiteral("Saturday")};
    chkIncludeLunchInDayPunch.name = QStringLiteral("chkIncludeLunchInDayPunch");
    chkIncludeLunchInDayPunch.caption = QStringLiteral("Include lunch in day punch");
}

void WorkingDayOptionsPage::load() {
    edtDayStart.text = m_config.DayStart;
    edtLunchStart.text = m_config.LunchStart;
    edtLunchEnd.text = m_config.LunchEnd;
    edtDayEnd.text = m_config.DayEnd;
    edtDayHours.text = m_config.DayHours;
    cboWeekStart.text = cboWeekStartItems.value(m_config.wrdDOW, cboWeekStartItems.first());
    chkIncludeLunchInDayPunch.checked = m_config.IncludeLunchInDayPunch;
}

std::vector<OptionsField> WorkingDayOptionsPage::fields() {
    std::vector<OptionsField> list;
    const auto line = [&list](const char* name, const char* caption, TextField& text) {
        OptionsField field;
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.text = &text;
        list.push_back(field);
    };
    line("edtDayStart", "Day start:", edtDayStart);
    line("edtLunchStart", "Lunch start:", edtLunchStart);
    line("edtLunchEnd", "Lunch end:", edtLunchEnd);
    line("edtDayEnd", "Day end:", edtDayEnd);
    line("edtDayHours", "Day hours:", edtDayHours);
    OptionsField week;
    week.kind = OptionsField::Kind::List;
    week.name = QStringLiteral("cboWeekStart");
    week.caption = QStringLiteral("Week start:");
    week.text = &cboWeekStart;
    week.items = &cboWeekStartItems;
    week.typeAhead = m_config.AutoFill;
    list.push_back(week);
    OptionsField lunch;
    lunch.kind = OptionsField::Kind::Check;
    lunch.name = chkIncludeLunchInDayPunch.name;
    lunch.caption = chkIncludeLunchInDayPunch.caption;
    lunch.command = &chkIncludeLunchInDayPunch;
    list.push_back(lunch);
    return list;
}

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
        cboWeekStart.text = cboWeekStartItems.first();
        emit changed();
    }
    if (!IsAllDigits(edtDayHours.text) || ExtractNumber(edtDayHours.text) > 24)
        return failure("The day hours you entered is not valid.", "edtDayHours");
    return std::nullopt;
}

void WorkingDayOptionsPage::store() {
    m_config.DayStart = edtDayStart.text;
    m_config.LunchStart = edtLunchStart.text;
    m_config.LunchEnd = edtLunchEnd.text;
    m_config.DayEnd = edtDayEnd.text;
    m_config.DayHours = edtDayHours.text;
    m_config.wrdDOW = static_cast<quint16>(std::max<qsizetype>(0, cboWeekStartItems.indexOf(cboWeekStart.text)));
    m_config.IncludeLunchInDayPunch = chkIncludeLunchInDayPunch.checked;
}
