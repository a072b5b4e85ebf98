/*
 * Implements a tagged value that is null, a boolean, an exact decimal, a text or a wall-clock
 * date-time, with m_type choosing which field holds meaning. The factories set the tag, and
 * fromVariant maps database values onto them. The conversions coerce between kinds or throw
 * ChvError naming the value through describe. Numbers and date-times convert through a count of
 * days from dayZero, so a number read as a date is days and fractions of a day.
 */
#include "reports/ReportValue.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "reports/ValueFormatting.h"

#include <QRegularExpression>

namespace {

const qint64 MillisecondsPerDay = 86400000;

// Day zero of the numeric date scale: 0 is its midnight, and 1.5 is noon of the following day.
QDateTime dayZero() {
    return WallDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Number texts use "."; it is swapped for the workstation's separator.
QString withDecimalSeparator(QString text, QChar separator) {
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace

ReportValue ReportValue::fromBoolean(bool value) {
    ReportValue result;
    result.m_type = Type::Boolean;
    result.m_boolean = value;
    return result;
}

ReportValue ReportValue::fromNumber(const ExactDecimal& value) {
    ReportValue result;
    result.m_type = Type::Number;
    result.m_number = value;
    return result;
}

ReportValue ReportValue::fromInteger(qint64 value) {
    return fromNumber(ExactDecimal::fromInteger(value));
}

ReportValue ReportValue::fromText(const QString& value) {
    ReportValue result;
    result.m_type = Type::Text;
    result.m_text = value;
    return result;
}

// An invalid date-time becomes null rather than a DateTime value.
ReportValue ReportValue::fromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return ReportValue();
    ReportValue result;
    result.m_type = Type::DateTime;
    result.m_dateTime = ToWallDateTime(value);
    return result;
}

ReportValue ReportValue::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return ReportValue();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return fromBoolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return fromInteger(value.toLongLong());
    // Unsigned values above the qint64 maximum cannot become integers and are kept as text.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return fromInteger(value.toLongLong());
        return fromText(value.toString());
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto number = ExactDecimal::fromDouble(value.toDouble());
        // A double that ExactDecimal cannot represent gives null.
        return number ? fromNumber(*number) : ReportValue();
    }
    case QMetaType::QDate:
        return fromDateTime(WallDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        // A time alone is put on day zero, so toNumber gives its fraction of a day: 06:00 gives
        // 0.25.
        return fromDateTime(WallDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::QDateTime:
        return fromDateTime(value.toDateTime());
    case QMetaType::QString: {
        // SQLite keeps date-times as text in the stored form; they must compute and print as date-times there as
        // on every other engine.
        static const QRegularExpression storedDateTime(
            QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?$)"));
        const QString text = value.toString();
        // Most texts are no date-time: the first characters tell before the pattern runs.
        const bool mayBeDateTime =
            text.size() >= 16 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-') && text[0].isDigit();
        if (mayBeDateTime && storedDateTime.match(text).hasMatch()) {
            try {
                return fromDateTime(ParseSQLDateTime(text));
            } catch (const ChvError&) {
            }
        }
        return fromText(text);
    }
    default:
        return fromText(value.toString());
    }
}

bool ReportValue::toBoolean() const {
    switch (m_type) {
    case Type::Null:
        return false;
    case Type::Boolean:
        return m_boolean;
    case Type::Number:
        return !m_number.isZero();
    case Type::Text:
        // Only "true" and "false" in any case convert; other texts, and every date-time, throw.
        if (m_text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (m_text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        break;
    case Type::DateTime:
        break;
    }
    throw ChvError(QStringLiteral("Expected a true/false value, found %1").arg(describe()));
}

ExactDecimal ReportValue::toNumber() const {
    switch (m_type) {
    case Type::Null:
        return ExactDecimal();
    case Type::Boolean:
        return ExactDecimal::fromInteger(m_boolean ? 1 : 0);
    case Type::Number:
        return m_number;
    case Type::Text:
        if (const auto number = ExactDecimal::fromText(m_text))
            return *number;
        break;
    case Type::DateTime:
        // Days since day zero, as an exact quotient of milliseconds: two and a quarter days after
        // it gives 2.25.
        return ExactDecimal::fromInteger(dayZero().msecsTo(m_dateTime)) / ExactDecimal::fromInteger(MillisecondsPerDay);
    }
    throw ChvError(QStringLiteral("Expected a number, found %1").arg(describe()));
}

QDateTime ReportValue::toDateTime() const {
    switch (m_type) {
    case Type::Null:
        // Null reads as day zero, not as an error.
        return dayZero();
    case Type::DateTime:
        return m_dateTime;
    case Type::Number: {
        // Days become whole milliseconds: 1.5 gives day zero plus 129600000 ms.
        const ExactDecimal milliseconds = (m_number * ExactDecimal::fromInteger(MillisecondsPerDay)).rounded(0);
        return dayZero().addMSecs(milliseconds.toInteger());
    }
    case Type::Text:
        try {
            return ParseSQLDateTime(m_text);
        } catch (const ChvError&) {
        }
        break;
    case Type::Boolean:
        break;
    }
    throw ChvError(QStringLiteral("Expected a date, found %1").arg(describe()));
}

QString ReportValue::toText(const ValueFormatting& formatting) const {
    switch (m_type) {
    case Type::Null:
        return QString();
    case Type::Boolean:
        // Capitalised here, unlike describe.
        return m_boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        return withDecimalSeparator(m_number.toText(), formatting.decimalSeparator);
    case Type::Text:
        return m_text;
    case Type::DateTime: {
        QString text = m_dateTime.date().toString(formatting.shortDateFormat);
        // The time is added only when it is not midnight, so a plain date prints as the short date
        // alone.
        if (m_dateTime.time() != QTime(0, 0))
            text += QLatin1Char(' ') + m_dateTime.time().toString(formatting.longTimeFormat);
        return text;
    }
    }
    return QString();
}

QString ReportValue::describe() const {
    switch (m_type) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return m_boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Number:
        return QStringLiteral("number ") + m_number.toText();
    case Type::Text:
        return QStringLiteral("text '") + m_text + QLatin1Char('\'');
    case Type::DateTime:
        return QStringLiteral("date-time ") + m_dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return QString();
}

// Values of different types are never equal, so number 1 and text "1" differ.
bool ReportValue::operator==(const ReportValue& other) const {
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::Boolean:
        return m_boolean == other.m_boolean;
    case Type::Number:
        return m_number == other.m_number;
    case Type::Text:
        return m_text == other.m_text;
    case Type::DateTime:
        return m_dateTime == other.m_dateTime;
    }
    return false;
}
