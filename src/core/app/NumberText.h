#pragma once

#include <QString>

// Numbers picked out of typed text and written in the program's fixed forms. "The locale" is
// WorkstationLocale::current(): its decimal separator is the one typed numbers use.

// What a number typed into a field stands for, and so how many decimals it may have and how large it may be.
enum class NumberKind {
    Money, // an amount or a rate: at most two decimals, at most 999,999,999,999.99 either way (cents stay exact)
    Hours, // hours: at most two decimals, at most 999,999.99 either way
    Count, // a whole number: what an INTEGER column holds on every engine (-2,147,483,648 to 2,147,483,647)
    Real   // any number of decimals, less than 10^15 either way (the digits a DOUBLE PRECISION column keeps)
};

// Reads a number as a user types it into the field captioned caption ("Rate:"), with the locale's decimal separator
// and, optionally, its thousands separator between groups of three digits ("1,250.00" with ".", "1.250,00" with
// ","; blanks around and a leading "+" or "-" are allowed). An empty or blank text reads as 0. Anything else is
// refused: letters, another separator, a misplaced group ("75,50" where "," groups thousands), an exponent, NaN or
// infinity, more decimals than the kind has, or a value beyond its range. Throws ChvError with one message that
// names the field and the accepted form; the caller keeps the field's text.
double ReadTypedNumber(const QString& text, const QString& caption, NumberKind kind);
// ReadTypedNumber for NumberKind::Count, as a whole number.
int ReadTypedCount(const QString& text, const QString& caption);
// True when ReadTypedNumber accepts the text.
bool IsTypedNumber(const QString& text, NumberKind kind);
// The accepted form of a kind, for messages and hints: "digits with "." before the decimals and "," between
// thousands, as in 1,234.56".
QString TypedNumberForm(NumberKind kind);

// The first integer in the text: skips to the first digit or "-", collects digits (a "-" only as the first
// character) and stops at the first other character, except that a lone "-" followed by a blank is dropped and
// collecting goes on. Nothing collected, a lone "-" or a number out of range gives 0. "12:30" gives 12.
int FirstInteger(const QString& text);

// The first decimal number in the text: after trimming, skips to the first digit, decimal separator or "-",
// collects digits, one decimal separator and a leading "-", stops at a second decimal separator or any other
// character, and converts with the locale. Nothing collected (or nothing convertible) gives 0. "$12.50/hr"
// gives 12.5 when the separator is ".".
double ExtractNumber(const QString& text);

// The text converted to a real with the locale's decimal separator: optional blanks around, an optional sign,
// digits with at most one separator, an optional exponent. Throws ChvError ("'x' is not a valid floating point
// value") when it does not convert.
double TextToReal(const QString& text);

// True when the text converts with TextToReal.
bool IsNumber(const QString& text);

// True when the text is not empty and every character is one of 0 to 9.
bool IsAllDigits(const QString& text);

// TextToReal of the text, 0 when it does not convert.
double TextToRealOrZero(const QString& text);

// The real in fixed notation with that many decimals and the locale's decimal separator, so that it reads back
// with ExtractNumber and TextToReal ("7.50", or "7,50" with a comma).
QString FixedText(double value, int decimals);

// The real written with "." as decimal separator in its shortest exact form ("12.5", "3", "1e+20").
QString RealToDotText(double value);

// Text with "." as decimal separator to a real; throws ChvError when it does not convert.
double DotTextToReal(const QString& text);

// 0 when the factor is 0; otherwise factor * (value / factor rounded up when up is set, else rounded to the
// nearest whole number, halves to even). A quotient within a billionth of a whole number or of a half counts as
// that number, so that hours carrying binary noise (1.0000000000000002) are not pushed a whole step.
double RoundToFactor(double value, double factor, bool up);

// 0 when the factor is 0; otherwise factor * (value / factor rounded down), with the same tolerance for binary
// noise as RoundToFactor (0.3 hours by 0.1 stays 0.3).
double RoundDownToFactor(double value, double factor);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), with the same
// tolerance for binary noise as RoundToFactor.
double RoundHalfEven(double value);
