#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>

// How values are shown to the user in every grid and list of the program: dates and times in the workstation's
// short formats (WorkstationLocale::current()), hours and money with two decimals and the workstation's decimal
// separator (so that a shown number reads back with ExtractNumber and TextToReal), check marks as Yes and No,
// and readable column captions. Stored values themselves never pass through here.
namespace DisplayFormats {

// What a grid column holds, and so how its values are shown.
enum class Kind {
    Text,     // as stored
    Whole,    // a whole number
    Number,   // a number in its shortest form
    Hours,    // hours with two decimals
    Money,    // an amount with two decimals
    Date,     // the short date; the time of day of a stored date-time is left out
    DateTime, // the short date and the short time of day
    Check,    // "Yes" for a true flag, "No" otherwise
    Choice,   // a stored index shown as the name of its choice
    Duration  // the hours from one date-time column to another, two decimals; empty while either is empty
};

// One column of a grid: its caption, what it holds and where its value lies in a row of stored values.
struct GridColumn {
    GridColumn(const QString& caption_, Kind kind_, int source_, int endSource_ = -1,
               const QStringList& choices_ = QStringList())
        : caption(caption_)
        , kind(kind_)
        , source(source_)
        , endSource(endSource_)
        , choices(choices_) {}

    QString caption;
    Kind kind = Kind::Text;
    int source = -1;
    // Duration: the column of the end; the start is source.
    int endSource = -1;
    // Choice: the names of the stored indexes 0, 1, ...
    QStringList choices;
};

// The workstation's short date ("12/11/2026"); empty for an invalid date.
QString date(const QDate& value);
// The workstation's short time of day ("8:05 AM", "08:05"); empty for an invalid time.
QString time(const QTime& value);
// Short date and short time joined by a blank; empty for an invalid date-time.
QString dateTime(const QDateTime& value);
// Hours with two decimals ("7.50").
QString hours(double value);
// An amount with two decimals ("12.50").
QString money(double value);
// The wall-clock hours from start to end; 0 when either is invalid.
double hoursBetween(const QDateTime& start, const QDateTime& end);
// hoursBetween() with two decimals; empty when either date-time is invalid (an open record).
QString duration(const QDateTime& start, const QDateTime& end);

// A stored date-time as the drivers hand it back (a QDateTime, a QDate or text in the SQL form) as a wall-clock
// date-time; invalid for null, empty or unreadable values.
QDateTime storedDateTime(const QVariant& value);

// The value shown for a stored value of that kind (Duration and Choice need the row: see cellText below).
QString valueText(const QVariant& value, Kind kind);
// The text of one grid cell for a row of stored values.
QString cellText(const QVariantList& row, const GridColumn& column);
// Whether the column's values line up on the right (numbers) rather than on the left.
bool alignsRight(Kind kind);

// The caption of a stored column name: words split at the capitals and "ID" kept whole ("StartTime" gives
// "Start Time", "LoginID" "Login ID", "EMail" "E-mail").
QString captionOf(const QString& columnName);

} // namespace DisplayFormats
