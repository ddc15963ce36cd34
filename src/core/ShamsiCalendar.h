#pragma once
// The system's Shamsi calendar: conversions between Shamsi and Gregorian date texts
// through day numbers, adding and subtracting days, today's Shamsi date from the program
// clock, the database server's date and time, and the two checks of typed dates that
// tell the user what is wrong.
//
// Date texts carry no separators: the long form yyyymmdd, or the short form. The short
// form made here has six digits yymmdd up to Shamsi year 1399 and eight digits from 1400
// on (so a short Gregorian date of 2017 has eight digits too). Slashed texts are made only
// for display (InsertDateSlashes) and read back only by the two checks.
//
// A two-digit Shamsi year (a six-digit text, or a check given "13" followed by a typed
// yy/mm/dd) is read 50-99 as 1350-1399 and 00-49 as 1400-1449, so that the stored form
// of the data library (050922 for 1405/09/22) reads right; a six-digit Gregorian text is
// 19yy. Leap years, in the converters and in CheckShamsiDate alike, follow the 33-year
// rule, and CheckMiladiDate the Gregorian rule.
//
// Converters read exactly six or eight digits and throw shamsi::DateError for any other
// text and for a day that is not in the calendar (a month outside 1 to 12, 30 Esfand of a
// common year), rather than convert it into some other day. GetServerDate and
// GetServerShamsiDate throw DbError when there is no connection.

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Recordset.h"

#include <QString>
#include <functional>

namespace vemak::core {

// --- today and the server
// Today's Shamsi date by the program clock (os::clock()); "LONG" in any letter case asks
// for yyyymmdd, anything else for the short form.
QString TodayShamsi(const QString &format = {});

// Runs one statement on the warehouse database and gives its rows. The routines below run
// on core::session().gConnection; tests may pass their own.
using ServerQuery = std::function<datalib::Recordset(const QString &sql)>;

// The server's Gregorian date as m/d/yyyy; an empty text (after a message) when the query
// returns no row.
QString GetServerDate();
QString GetServerDate(const ServerQuery &query);
// The server's date as a Shamsi text: kind "Full" yyyy/mm/dd, "SysYear" yyyy, any other
// kind the short form.
QString GetServerShamsiDate(const QString &kind = {});
QString GetServerShamsiDate(const QString &kind, const ServerQuery &query);
// The server's time: kind "View" hh:mm, any other kind hhmm. Never throws: without an
// answer it gives ":" for "View" and an empty text otherwise.
QString GetServerTime(const QString &kind = {});
QString GetServerTime(const QString &kind, const ServerQuery &query);

// The server's clock read once, for a stamp: its time "hh:mm" and its day in the stored form
// yymmdd, both of the same moment (two readings at midnight could pair one day's date with
// the next day's time). Both empty, after the date message GetServerShamsiDate shows, when
// the server gives no answer.
struct ServerStamp {
    QString time;
    QString date;
    bool isValid() const { return !date.isEmpty(); }
};
ServerStamp GetServerStamp();
ServerStamp GetServerStamp(const ServerQuery &query);

// --- conversions
QString ShamsiToMiladi(const QString &shamsiDate, const QString &format = {});
QString MiladiToShamsi(const QString &miladiDate, const QString &format = {});
QString ShamsiAddDays(const QString &shamsiDate, qint16 days, const QString &format = {});
QString ShamsiSubtractDays(const QString &shamsiDate, qint16 days, const QString &format = {});

// yyyy/mm/dd for a text of eight or more characters, else yy/mm/dd.
QString InsertDateSlashes(const QString &date);

// --- the checks of typed dates: true when valid; otherwise a message and false.
// A slashed Shamsi date with a four-digit year ("13" + a typed yy/mm/dd is read as above).
bool CheckShamsiDate(const QString &date);
// A slashed Gregorian date with a four-digit year; an empty text is valid.
bool CheckMiladiDate(const QString &date);

// Fills the month-length tables (start-up). Conversions made before it fill them first.
void InitMonthTables();

// The Persian name of months 1 to 12; an empty text for any other number.
QString ShamsiMonthName(qint16 month);

// --- where texts of the two short forms meet (stored yymmdd against this module's
// eight-digit short form from 1400 on), compare or combine them through one form:
// Any Shamsi date text (yymmdd, yyyymmdd, yy/mm/dd, yyyy/mm/dd) as yyyymmdd; texts of
// that form compare correctly as text across 1399/1400. Throws shamsi::DateError for a
// text of none of these forms.
QString ShamsiLongDate(const QString &date);
// The same date as the stored six-digit form yymmdd.
QString ShamsiStoredDate(const QString &date);

// --- the module's inner routines, named as the calendar names them (tests check them).
namespace calendar {

int YearPart(const QString &date);
int MonthPart(const QString &date);
int DayPart(const QString &date);
QString FormatDateParts(int year, int month, int day, const QString &format);
int IsShamsiLeap(int year);
int IsMiladiLeap(int year);
qint32 ShamsiLeapCount(qint32 year);
qint32 ShamsiDayNumber(int year, int month, int day);
qint32 MiladiDayNumber(int year, int month, int day);
int ShamsiDayOfYear(int year, int month, int day);
int MiladiDayOfYear(int year, int month, int day);
void ShamsiMonthDay(int year, int dayOfYear, int &month, int &day);
void MiladiMonthDay(int year, int dayOfYear, int &month, int &day);
// A Gregorian day number to the Shamsi date, and a Shamsi day number to the Gregorian.
shamsi::Date DayNumberToShamsi(qint32 gregorianDayNumber);
shamsi::Date DayNumberToMiladi(qint32 shamsiDayNumber);

struct SplitParts {
    QString yearText;  // the year's value as decimal text ("96" for "96/0...")
    int year = 0;
    int month = 0;
    int day = 0;
};
SplitParts SplitDate(const QString &date);

}  // namespace calendar

}  // namespace vemak::core
