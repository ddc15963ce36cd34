#pragma once
// The data library's Shamsi date functions, behind the system object's ShamsiDate,
// DateOf, YearOf, MonthOf and DayOf.
//
// Rules (those the screens rely on, and ours where they leave a choice):
// - ShamsiDate(date, format):
//     0  yymmdd, six digits, the year within the century (1405/09/22 -> "050922"); the
//        form of the stored date columns, the working date and the date controls
//     2  the report-header form: day, month name and four-digit year ("22 آذر 1405")
//     3  yyyy/mm/dd ("1405/09/22"), the same text as the server's full Shamsi date
//   Any other format, or an invalid date, throws shamsi::DateError.
// - DateOf(year, month, day, kind): the Shamsi date year/month/day.
//     year: four digits (1000 or more) as they are; 0 to 99 a two-digit year (50-99 ->
//           1350-1399, 00-49 -> 1400-1449); 100 is 1400 (a two-digit 99 with 1 added)
//     kind 0, 2, 3: the text of ShamsiDate in that format; kind 4: the Gregorian date
//           (a QDate) of that day
//   Any other year (101 to 999, negative), kind, or a day that is not in the calendar
//   throws shamsi::DateError.
// - YearOf, MonthOf, DayOf(text): the four-digit year, the month and the day of a Shamsi
//   date text yymmdd, yyyymmdd, yy/mm/dd or yyyy/mm/dd (surrounding blanks ignored; the
//   two-digit year read as above). A text of another form, or not a date, throws
//   shamsi::DateError.
// - A date as a user types it (the date control, a date cell of a grid, a date a screen
//   writes into a date field), surrounding blanks ignored, Persian (۰-۹) and Arabic-Indic
//   (٠-٩) digits read as Latin ones: yy/mm/dd or yyyy/mm/dd (month and day of one or two
//   digits), yymmdd or yyyymmdd; a four-digit year lies in 1350-1449, the years the stored
//   yymmdd can carry; the day must be in the calendar. Anything else is not a date.
// - A stored date (a date column's value) is exactly six Latin digits yymmdd of such a day.

#include "platform/base/ShamsiArithmetic.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::datalib {

QString ShamsiDate(const QDate &date, qint32 format);
QVariant DateOf(qint16 year, qint16 month, qint16 day, qint32 kind);
qint16 YearOf(const QString &text);
qint16 MonthOf(const QString &text);
qint16 DayOf(const QString &text);

// The Latin digit of a Persian or Arabic-Indic digit; a null character for anything else.
QChar latinDigitOf(QChar c);
// The stored form yymmdd of a typed date: an empty text for a blank one, nullopt for a
// text that is not a date.
std::optional<QString> storedFormOfTypedDate(const QString &text);
bool isStoredDate(const QString &text);

}  // namespace vemak::datalib
