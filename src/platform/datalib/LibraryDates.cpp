/*
 * Converts between Gregorian dates, year/month/day parts and Shamsi date texts, and turns a date
 * as a user types it into the six-digit stored form yymmdd. The calendar work (conversion,
 * validity, two-digit years, month names) is left to the shamsi helpers; this code picks the text
 * form, widens short years and checks the input. Typed input first has Persian and Arabic-Indic
 * digits mapped to Latin ones, then is split by slashes or by length before any value is checked.
 * Bad formats, years or days throw shamsi::DateError, except in the typed-date path, which returns
 * nullopt instead.
 */
#include "platform/datalib/LibraryDates.h"

#include <QStringList>

namespace vemak::datalib {

namespace {

// The years a stored yymmdd may stand for; a typed year outside them is refused by
// storedFormOfTypedDate even when the calendar has the day.
constexpr int kFirstStoredYear = 1350;
constexpr int kLastStoredYear = 1449;

// Pads with zeros to at least two digits: 5 gives "05"; a value of 100 or more keeps all of its
// digits.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool allLatinDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // An empty text has no non-digit character, so the loop alone would pass it; it must still
    // count as not a number.
    return !text.isEmpty();
}

QString withLatinDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar latin = latinDigitOf(c);
        if (!latin.isNull())
            c = latin;
    }
    return out;
}

QString formatShamsi(const shamsi::Date &d, qint32 format)
{
    switch (format) {
    case 0:
        // The year keeps only its last two digits: 1405/09/22 gives "05" + "09" + "22" = "050922".
        return twoDigits(d.year % 100) + twoDigits(d.month) + twoDigits(d.day);
    case 2:
        return QStringLiteral("%1 %2 %3").arg(d.day).arg(shamsi::monthName(d.month)).arg(d.year);
    case 3:
        return QStringLiteral("%1/%2/%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(twoDigits(d.month), twoDigits(d.day));
    default:
        throw shamsi::DateError(QStringLiteral("قالب تاريخ %1 تعريف نشده").arg(format));
    }
}

// Widens a year given to DateOf: four-digit years stay as they are, 0 to 99 go through the
// two-digit rule, 100 is taken as 1400, and 101 to 999 or a negative year throw.
int fullYear(qint16 year)
{
    if (year >= 1000)
        return year;
    if (year >= 0 && year <= 99)
        return shamsi::yearFromTwoDigits(year);
    if (year == 100)
        return 1400;
    throw shamsi::DateError(QStringLiteral("سال %1 نادرست است").arg(year));
}

shamsi::Date parseOrRefuse(const QString &text)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(text);
    if (!d)
        throw shamsi::DateError(QStringLiteral("تاريخ نادرست است: %1").arg(text));
    return *d;
}

}  // namespace

// Checks the format before converting, so an undefined format throws even for a date the
// conversion could not handle.
QString ShamsiDate(const QDate &date, qint32 format)
{
    if (format != 0 && format != 2 && format != 3)
        throw shamsi::DateError(QStringLiteral("قالب تاريخ %1 تعريف نشده").arg(format));
    return formatShamsi(shamsi::fromGregorian(date), format);
}

QVariant DateOf(qint16 year, qint16 month, qint16 day, qint32 kind)
{
    const shamsi::Date d{fullYear(year), month, day};
    if (!shamsi::isValidDate(d.year, d.month, d.day))
        throw shamsi::DateError(QStringLiteral("تاريخ %1/%2/%3 نادرست است").arg(d.year).arg(month).arg(day));
    // Kind 4 returns a QDate inside the QVariant; every other kind goes to formatShamsi, which
    // throws on any kind but 0, 2 and 3.
    if (kind == 4)
        return shamsi::toGregorian(d);
    return formatShamsi(d, kind);
}

qint16 YearOf(const QString &text)
{
    return qint16(parseOrRefuse(text).year);
}

qint16 MonthOf(const QString &text)
{
    return qint16(parseOrRefuse(text).month);
}

qint16 DayOf(const QString &text)
{
    return qint16(parseOrRefuse(text).day);
}

// Both digit ranges run in order from zero, so the offset from the range's first code point is the
// digit: U+06F5 minus U+06F0 is 5, giving '5'.
QChar latinDigitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'\u06F0' && u <= u'\u06F9')
        return QChar(u'0' + (u - u'\u06F0'));
    if (u >= u'\u0660' && u <= u'\u0669')
        return QChar(u'0' + (u - u'\u0660'));
    return QChar();
}

std::optional<QString> storedFormOfTypedDate(const QString &text)
{
    // Digits are mapped before trimming, so the later digit checks see only Latin digits.
    const QString t = withLatinDigits(text).trimmed();
    if (t.isEmpty())
        return QString();

    QString yearText, monthText, dayText;
    if (t.contains(QLatin1Char('/'))) {
        const QStringList parts = t.split(QLatin1Char('/'));
        if (parts.size() != 3)
            return std::nullopt;
        yearText = parts[0];
        monthText = parts[1];
        dayText = parts[2];
        // A month or day part of one or two digits passes here; an empty part fails the digit
        // check below.
        if (monthText.size() > 2 || dayText.size() > 2)
            return std::nullopt;
    } else if (t.size() == 6 || t.size() == 8) {
        // Six characters give a two-digit year and eight a four-digit one: "14050922" splits into
        // "1405", "09", "22".
        const qsizetype yearLength = t.size() - 4;
        yearText = t.left(yearLength);
        monthText = t.mid(yearLength, 2);
        dayText = t.right(2);
    } else {
        return std::nullopt;
    }
    if (!allLatinDigits(yearText) || !allLatinDigits(monthText) || !allLatinDigits(dayText))
        return std::nullopt;

    int year = yearText.toInt();
    // A year of any length other than two or four is refused, so "405/9/22" is not a date.
    if (yearText.size() == 2)
        year = shamsi::yearFromTwoDigits(year);
    else if (yearText.size() != 4)
        return std::nullopt;
    const int month = monthText.toInt();
    const int day = dayText.toInt();
    // The range check runs after a two-digit year has been widened, so it also refuses any
    // two-digit year that widens to a year outside the range.
    if (year < kFirstStoredYear || year > kLastStoredYear || !shamsi::isValidDate(year, month, day))
        return std::nullopt;
    // The same zero padding rebuilds the stored form, so "1405/9/22" and "050922" both give
    // "050922".
    return twoDigits(year % 100) + twoDigits(month) + twoDigits(day);
}

bool isStoredDate(const QString &text)
{
    // Requiring the text to come back unchanged from storedFormOfTypedDate keeps out six digits
    // whose day or year the calendar or the year range refuses.
    return text.size() == 6 && allLatinDigits(text) && storedFormOfTypedDate(text) == text;
}

}  // namespace vemak::datalib
