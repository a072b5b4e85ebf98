#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates, times and hours as text in the program's fixed forms, and typed times read with the workstation's
// locale (WorkstationLocale::current()). The fixed forms never depend on the locale's separators. Conversions
// that fail throw ChvError with the message the user sees.

// Stored date-times are the workstation's wall-clock date and time without a zone. The program holds them as
// QDateTime with the Qt::UTC time zone, so that durations, sums, midnight splits and typed times are plain wall-clock
// arithmetic and never meet the gaps and repeats of local time on the days the clocks change.

// The wall-clock date-time of a date and a time of day; invalid when either is.
QDateTime WallDateTime(const QDate& date, const QTime& time);
// The same date and time of day without its zone (also of a local date-time that falls into a clock-change
// gap); a null date-time stays null.
QDateTime ToWallDateTime(const QDateTime& value);
// The wall-clock midnight starting the day.
QDateTime WallDayStart(const QDate& date);

// "yyyy-MM-dd hh:mm:ss.zzz" (24-hour clock, three-digit milliseconds): every date-time literal of SQL text. An
// invalid date-time is written as the day zero, 1899-12-30 00:00:00.000.
QString FormatSQLDateTime(const QDateTime& value);
// "yyyy-MM-dd".
QString FormatSQLDate(const QDateTime& value);
QString FormatSQLDate(const QDate& value);

// "yyyy-MM-dd" (month and day may have one digit; blanks around are allowed) to a date. Throws ChvError
// ("'x' is not a valid date") otherwise.
QDate ParseSQLDate(const QString& text);
// "yyyy-MM-dd" followed by a blank (or "T") and a time "h:mm", "h:mm:ss" or "h:mm:ss.fff" (the digits after
// the point are a fraction of a second, kept to the millisecond). A date alone gives midnight. Throws ChvError
// ("'x' is not a valid date and time") otherwise.
QDateTime ParseSQLDateTime(const QString& text);

// Hours, minutes and seconds of the time of day joined by ":", each without leading zeros (9:05:07 gives
// "9:5:7").
QString FormatTimeHMS(const QDateTime& value);
QString FormatTimeHMS(const QTime& value);

// Hours as "h" + time separator + "m": the whole hours and the fraction times 60 rounded to a whole number
// (halves to even), without leading zeros (7.5 gives "7:30", 0.125 gives "0:8"). Sixty rounded minutes carry
// into the hours; negative hours are written with one leading "-".
QString FormatHoursHM(double hours);

// "h" + time separator + "m" to hours + minutes / 60. The texts before and after the first separator must be
// whole numbers; throws ChvError ("'x' is not a valid integer value") otherwise, also when there is no
// separator or there is a seconds part.
double ParseHoursHM(const QString& text);

// The English name of day 1 (Sunday) to 7 (Saturday) cut to the length; above 7 the number is taken modulo 7;
// 0, a negative number or a remainder of 0 gives an empty name.
QString DayName(int day, int length);

// The date-time minus the days since the most recent first day of the week (1 Sunday ... 7 Saturday); the time
// of day is kept.
QDateTime WeekStart(const QDateTime& value, int firstDay);
QDate WeekStart(const QDate& value, int firstDay);

// True when the workstation's locale uses a 24-hour clock.
bool IsTwentyFourHourClock();

// The log-on name of the desktop user.
QString WindowsUserName();
// The name of this workstation (its host name), cut to the 64 characters the tables store.
QString WorkstationName();

// Hours as typed in an hours field: "h" + time separator + "m" as ParseHoursHM, anything else as a number of hours
// (ReadTypedNumber, NumberKind::Hours: "forty" or "7.5h" is refused, an empty text gives 0). Throws ChvError with
// the message when the text does not read.
double ParseTypedHours(const QString& text);

// Reads a typed time of day with the locale: hours, optionally time separator and minutes, optionally time
// separator and seconds, optionally decimal separator and milliseconds, with the locale's (or the English)
// morning or afternoon designator before or after, compared without regard to case; blanks between the parts
// are allowed. With a designator the hours must be 1 to 12. Returns false when the text is no time of day.
bool TryParseLocaleTime(const QString& text, QTime* time);
// As TryParseLocaleTime; throws ChvError ("'x' is not a valid time") when the text is no time of day.
QTime ParseLocaleTime(const QString& text);
// The time of day in the workstation's long time format, with its separator and designators.
QString FormatLocaleTime(const QTime& time);
// The time of day in a Qt time format of the workstation (its long or short one): ":" stands for the
// workstation's time separator and "AP" for its morning or afternoon designator.
QString FormatLocaleTime(const QTime& time, const QString& format);
// True when the text converts to a time of day with the locale (TryParseLocaleTime).
bool IsValidTime(const QString& text);

// A date-time as an editable grid or field shows it: the workstation's short date with a four-digit year
// (WorkstationLocale::fullYearDateFormat), a blank and the time of day in the long time format; empty for an invalid
// date-time.
QString FormatShownDateTime(const QDateTime& value);
// Reads back what FormatShownDateTime shows, or a date "yyyy-MM-dd", followed by a blank and a time of day as
// TryParseLocaleTime reads it; a date format with blanks of its own ("2 Mar 2026") is read too. Without a time of
// day the date stands for its midnight when dateAlone is set. A year must have four digits ("1/5/25" never turns
// into 1925). Returns an invalid date-time when the text does not read.
QDateTime ReadShownDateTime(const QString& text, bool dateAlone);

// A typed time turned into "hh" + separator + "mm" + separator + "ss", with twelveHour followed by a blank and
// the designator (callers pass twelveHour = not b24Hour). The text is read in up to three groups of at most two
// digits, ending at the time separator, at any other non-digit or after two digits; a letter equal to the first
// letter of the morning or afternoon designator before the digits of a group, or anywhere after the third group,
// chooses that designator. Missing
// hours become "01", missing minutes and seconds "00"; without twelveHour hours "24" become "00"; without a
// typed designator the morning one is used. An empty text gives "00:00:00" (with twelveHour "00:00:00 AM").
// Examples with ":", AM and PM: "9" -> "09:00:00 AM", "9:30p" -> "09:30:00 PM", "1:5" -> "01:05:00 AM",
// "930" -> "93:00:00 AM".
QString NormalizeTimeText(const QString& text, bool twelveHour);

// The later of two typed times completed with the half of the day the earlier one implies. When the earlier text
// holds the morning or the afternoon designator and the later text holds neither designator's first letter, the
// later text is upper-cased and a designator appended without a blank. With h1 and h2 the FirstInteger of the two
// texts, it is the afternoon one when h2 < h1 and the earlier time is a morning time; when h2 < h1, the earlier
// time is an afternoon time and starts with "12"; when h1 < h2 and the earlier time is an afternoon time; when
// h1 < h2, the earlier is a morning time and the later text starts with "12"; when h1 = h2 and the earlier time
// is an afternoon time; otherwise the morning one. In every other case, and for a later text that is empty or
// blank (nothing typed yet), the later text is returned unchanged. "11:30 AM" then "1:15" gives "1:15PM".
QString InferDayHalf(const QString& earlier, const QString& later);
