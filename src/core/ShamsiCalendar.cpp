#include "core/ShamsiCalendar.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <array>
#include <cmath>

namespace vemak::core {

namespace {

// Month lengths by month (1 to 12) and leap flag (0 common, 1 leap); row 0 unused.
using MonthTable = std::array<std::array<qint32, 2>, 13>;

struct MonthTables {
    MonthTable shamsi{};
    MonthTable miladi{};
};

MonthTables makeMonthTables()
{
    static constexpr std::array<qint32, 12> shamsiCommon = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
    static constexpr std::array<qint32, 12> miladiCommon = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    MonthTables t;
    for (std::size_t m = 1; m <= 12; ++m) {
        t.shamsi[m] = {shamsiCommon[m - 1], shamsiCommon[m - 1]};
        t.miladi[m] = {miladiCommon[m - 1], miladiCommon[m - 1]};
    }
    t.shamsi[12][1] = 30;
    t.miladi[2][1] = 29;
    return t;
}

// Filled the first time a conversion needs them, so nothing reads an empty table even
// when a conversion runs before the start-up's InitMonthTables.
MonthTables &monthTables()
{
    static MonthTables tables = makeMonthTables();
    return tables;
}

// The mean Shamsi year, the divisor of both estimate-and-correct conversions.
constexpr double kMeanYear = 365.25 - 0.25 / 33;

const QString kAttention = QStringLiteral("توجه");
const QString kAttentionStretched = QStringLiteral("توجــــه");
const QString kSystemTitle = QStringLiteral("سيستم وماک");

// The checks' own month lengths (Esfand 29, February 28), rebuilt at every check.
struct CheckMonthLengths {
    std::array<int, 13> shamsi{};
    std::array<int, 13> miladi{};
};

CheckMonthLengths InitMonthLengthArrays()
{
    CheckMonthLengths lists;
    for (int m = 1; m <= 12; ++m)
        lists.shamsi[std::size_t(m)] = m <= 6 ? 31 : m <= 11 ? 30 : 29;
    lists.miladi = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lists;
}

[[noreturn]] void refuseText(const QString &date)
{
    throw shamsi::DateError(QStringLiteral("تاريخ نادرست است: %1").arg(date));
}

// The decimal value of `length` characters from `from`; every one must be a digit.
int digitsAt(const QString &date, qsizetype from, qsizetype length)
{
    if (from < 0 || from + length > date.size())
        refuseText(date);
    int value = 0;
    for (qsizetype i = from; i < from + length; ++i) {
        const QChar c = date.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            refuseText(date);
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// A converter's input: exactly six or eight digits, a month 1 to 12 and a day of that
// month (a date the checks would refuse is refused here too rather than converted into
// another day).
struct TextDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

TextDate readConverterText(const QString &date, bool shamsiText)
{
    if (date.size() != 6 && date.size() != 8)
        refuseText(date);
    TextDate t{calendar::YearPart(date), calendar::MonthPart(date), calendar::DayPart(date)};
    if (date.size() == 6)
        t.year = shamsiText ? shamsi::yearFromTwoDigits(t.year) : 1900 + t.year;
    if (t.month < 1 || t.month > 12 || t.year < 1)
        refuseText(date);
    const MonthTables &tables = monthTables();
    const int leap = shamsiText ? calendar::IsShamsiLeap(t.year) : calendar::IsMiladiLeap(t.year);
    const int length = (shamsiText ? tables.shamsi : tables.miladi)[std::size_t(t.month)][std::size_t(leap)];
    if (t.day < 1 || t.day > length)
        refuseText(date);
    return t;
}

QString formatDate(const shamsi::Date &d, const QString &format)
{
    return calendar::FormatDateParts(d.year, d.month, d.day, format);
}

datalib::Recordset queryOnWarehouse(const QString &sql)
{
    const auto connection = session().gConnection;
    if (!connection)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return connection->Execute(sql);
}

// Reads the leading decimal digits of a part (after blanks); non-digits end the number.
int leadingValue(QStringView part)
{
    qsizetype i = 0;
    while (i < part.size() && part.at(i) == QLatin1Char(' '))
        ++i;
    long long value = 0;
    for (; i < part.size() && part.at(i).isDigit() && part.at(i).unicode() < 128; ++i) {
        if (value < 1000000000)
            value = value * 10 + (part.at(i).unicode() - '0');
    }
    return int(value);
}

// A Shamsi year 1300-1349 in a check is "13" put before a typed two-digit year 00-49:
// read it as 1400-1449, as every two-digit Shamsi year is read.
int checkedShamsiYear(int year)
{
    return year >= 1300 && year <= 1349 ? year + 100 : year;
}

}  // namespace

// ---------------------------------------------------------------- inner routines

namespace calendar {

int YearPart(const QString &date)
{
    return date.size() == 8 ? digitsAt(date, 0, 4) : digitsAt(date, 0, 2);
}

int MonthPart(const QString &date)
{
    return date.size() == 8 ? digitsAt(date, 4, 2) : digitsAt(date, 2, 2);
}

int DayPart(const QString &date)
{
    return digitsAt(date, date.size() - 2, 2);
}

QString FormatDateParts(int year, int month, int day, const QString &format)
{
    const QString yearText = QString::number(year);
    QString monthText = QString::number(month);
    QString dayText = QString::number(day);
    if (monthText.size() != 2)
        monthText.prepend(QLatin1Char('0'));
    if (dayText.size() != 2)
        dayText.prepend(QLatin1Char('0'));
    const QString word = format.isEmpty() ? QStringLiteral("SHORT") : format.toUpper();
    if (word == QLatin1String("LONG"))
        return yearText + monthText + dayText;
    const QString yearPart = year >= 1400 && yearText.size() >= 4 ? yearText.right(4) : yearText.right(2);
    return yearPart + monthText + dayText;
}

int IsShamsiLeap(int year)
{
    return shamsi::isLeapYear(year) ? 1 : 0;
}

int IsMiladiLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

qint32 ShamsiLeapCount(qint32 year)
{
    const qint32 q = year / 33;
    const qint32 r = year - 33 * q;
    qint32 count = 8 * q;
    for (int leap : shamsi::kLeapRemainders) {
        if (leap <= r)
            ++count;
    }
    return count;
}

int ShamsiDayOfYear(int year, int month, int day)
{
    const MonthTable &table = monthTables().shamsi;
    const std::size_t leap = std::size_t(IsShamsiLeap(year));
    for (int m = 1; m < month; ++m)
        day += table[std::size_t(m)][leap];
    return day;
}

int MiladiDayOfYear(int year, int month, int day)
{
    const MonthTable &table = monthTables().miladi;
    const std::size_t leap = std::size_t(IsMiladiLeap(year));
    for (int m = 1; m < month; ++m)
        day += table[std::size_t(m)][leap];
    return day;
}

qint32 ShamsiDayNumber(int year, int month, int day)
{
    return 365 * (year - 1) + ShamsiLeapCount(year - 1) + ShamsiDayOfYear(year, month, day);
}

qint32 MiladiDayNumber(int year, int month, int day)
{
    const qint32 y = year - 1;
    return 365 * y + y / 4 - y / 100 + y / 400 + MiladiDayOfYear(year, month, day);
}

namespace {

void monthDay(const MonthTable &table, int leap, int dayOfYear, int &month, int &day)
{
    month = 1;
    while (month <= 12 && dayOfYear > table[std::size_t(month)][std::size_t(leap)]) {
        dayOfYear -= table[std::size_t(month)][std::size_t(leap)];
        ++month;
    }
    if (month > 12 || dayOfYear < 1)
        throw shamsi::DateError(QStringLiteral("روز سال خارج از محدوده است"));
    day = dayOfYear;
}

}  // namespace

void ShamsiMonthDay(int year, int dayOfYear, int &month, int &day)
{
    monthDay(monthTables().shamsi, IsShamsiLeap(year), dayOfYear, month, day);
}

void MiladiMonthDay(int year, int dayOfYear, int &month, int &day)
{
    monthDay(monthTables().miladi, IsMiladiLeap(year), dayOfYear, month, day);
}

shamsi::Date DayNumberToShamsi(qint32 gregorianDayNumber)
{
    const qint32 a = gregorianDayNumber - shamsi::kGregorianDayOffset;
    const qint32 c = qint32(std::floor(double(a) / kMeanYear));
    const qint32 b = ShamsiLeapCount(c);
    int dayOfYear = a - b - 365 * c;
    int year = c + 1;
    if (dayOfYear == 0) {
        year = c;
        dayOfYear = 365 + IsShamsiLeap(c);
    } else if (dayOfYear == 366 && !IsShamsiLeap(c + 1)) {
        dayOfYear = 1;
        year = c + 2;
    }
    shamsi::Date result{year, 0, 0};
    ShamsiMonthDay(year, dayOfYear, result.month, result.day);
    return result;
}

shamsi::Date DayNumberToMiladi(qint32 shamsiDayNumber)
{
    const qint32 a = shamsiDayNumber + shamsi::kGregorianDayOffset;
    const qint32 c = qint32(std::floor(double(a) / kMeanYear));
    int dayOfYear = a - 365 * c - (c / 4 - c / 100 + c / 400);
    int year = c + 1;
    if (dayOfYear == 0) {
        year = c;
        dayOfYear = 365 + IsMiladiLeap(c);
    } else if (dayOfYear == 366 && !IsMiladiLeap(c + 1)) {
        dayOfYear = 1;
        year = c + 2;
    }
    shamsi::Date result{year, 0, 0};
    MiladiMonthDay(year, dayOfYear, result.month, result.day);
    return result;
}

SplitParts SplitDate(const QString &date)
{
    SplitParts parts;
    const qsizetype first = date.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : date.indexOf(QLatin1Char('/'), first + 1);
    if (date.size() == 10 && second > 0) {
        parts.year = leadingValue(QStringView(date).left(first));
        parts.month = leadingValue(QStringView(date).mid(first + 1, second - first - 1));
        parts.day = leadingValue(QStringView(date).mid(second + 1));
    } else {
        // Any other text, a ten-character one without two slashes included, is read at
        // the fixed places.
        parts.year = leadingValue(QStringView(date).left(4));
        parts.month = leadingValue(QStringView(date).mid(4, 2));
        parts.day = leadingValue(QStringView(date).right(qMin<qsizetype>(2, date.size())));
    }
    parts.yearText = QString::number(parts.year);
    return parts;
}

}  // namespace calendar

// ---------------------------------------------------------------- the calendar's routines

void InitMonthTables()
{
    monthTables() = makeMonthTables();
}

QString ShamsiMonthName(qint16 month)
{
    return shamsi::monthName(month);
}

QString ShamsiToMiladi(const QString &shamsiDate, const QString &format)
{
    const TextDate t = readConverterText(shamsiDate, true);
    return formatDate(calendar::DayNumberToMiladi(calendar::ShamsiDayNumber(t.year, t.month, t.day)), format);
}

QString MiladiToShamsi(const QString &miladiDate, const QString &format)
{
    const TextDate t = readConverterText(miladiDate, false);
    return formatDate(calendar::DayNumberToShamsi(calendar::MiladiDayNumber(t.year, t.month, t.day)), format);
}

QString ShamsiAddDays(const QString &shamsiDate, qint16 days, const QString &format)
{
    const TextDate t = readConverterText(shamsiDate, true);
    const qint32 number = calendar::ShamsiDayNumber(t.year, t.month, t.day) + days + shamsi::kGregorianDayOffset;
    return formatDate(calendar::DayNumberToShamsi(number), format);
}

QString ShamsiSubtractDays(const QString &shamsiDate, qint16 days, const QString &format)
{
    const TextDate t = readConverterText(shamsiDate, true);
    const qint32 number = calendar::ShamsiDayNumber(t.year, t.month, t.day) - days + shamsi::kGregorianDayOffset;
    return formatDate(calendar::DayNumberToShamsi(number), format);
}

QString TodayShamsi(const QString &format)
{
    const QDate today = os::clock().now().date();
    const QString miladi = QStringLiteral("%1%2%3")
                               .arg(today.year(), 4, 10, QLatin1Char('0'))
                               .arg(today.month(), 2, 10, QLatin1Char('0'))
                               .arg(today.day(), 2, 10, QLatin1Char('0'));
    return MiladiToShamsi(miladi, format);
}

QString InsertDateSlashes(const QString &date)
{
    const QChar slash = QLatin1Char('/');
    if (date.size() >= 8)
        return date.left(4) + slash + date.mid(4, 2) + slash + date.right(2);
    return date.left(2) + slash + date.mid(2, 2) + slash + date.right(2);
}

// ---------------------------------------------------------------- the server

QString GetServerDate()
{
    return GetServerDate(queryOnWarehouse);
}

QString GetServerDate(const ServerQuery &query)
{
    const datalib::Recordset rows = query(QStringLiteral(
        "SELECT cast(month(getdate()) as varchar(2)) + '/' +   cast(day(getdate()) as varChar(2) ) + '/'+  "
        "cast(year(getdate()) as varChar(4)) AS SysDate"));
    if (rows.eof()) {
        os::messageBox(QStringLiteral("خطا در تهيه تاريخ سيستم"), os::MbCritical, kSystemTitle);
        return {};
    }
    return dbvalue::toText(rows.value(u"SysDate"));
}

QString GetServerShamsiDate(const QString &kind)
{
    return GetServerShamsiDate(kind, queryOnWarehouse);
}

QString GetServerShamsiDate(const QString &kind, const ServerQuery &query)
{
    const datalib::Recordset rows = query(QStringLiteral("SELECT CONVERT(char(12), GETDATE(), 20) AS SysDate"));
    if (rows.eof()) {
        os::messageBox(QStringLiteral("خطا در تهيه تاريخ سيستم"), os::MbCritical, kSystemTitle);
        return {};
    }
    const QString sysDate = dbvalue::toText(rows.value(u"SysDate"));
    const QString shortForm = MiladiToShamsi(sysDate.mid(0, 4) + sysDate.mid(5, 2) + sysDate.mid(8, 2), QString());
    // This module's short form has six digits only below 1400, so "13" completes them.
    const QString year = shortForm.size() == 6 ? QStringLiteral("13") + shortForm.left(2) : shortForm.left(4);
    if (kind.compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0)
        return year + QLatin1Char('/') + shortForm.mid(shortForm.size() - 4, 2) + QLatin1Char('/') + shortForm.right(2);
    if (kind.compare(QLatin1String("SysYear"), Qt::CaseInsensitive) == 0)
        return year;
    return shortForm;
}

QString GetServerTime(const QString &kind)
{
    return GetServerTime(kind, queryOnWarehouse);
}

QString GetServerTime(const QString &kind, const ServerQuery &query)
{
    const bool view = kind.compare(QLatin1String("View"), Qt::CaseInsensitive) == 0;
    const QString none = view ? QStringLiteral(":") : QString();
    QString hhmm;
    try {
        const datalib::Recordset rows = query(QStringLiteral("SELECT CONVERT(char(12),GETDATE(), 8) AS SysTime"));
        if (rows.eof()) {
            os::messageBox(QStringLiteral("خطا در تهيه ساعت سيستم"), os::MbCritical, kSystemTitle);
            return none;
        }
        const QString sysTime = dbvalue::toText(rows.value(u"SysTime"));
        hhmm = sysTime.mid(0, 2) + sysTime.mid(3, 2);
    } catch (const std::exception &) {
        // The clock timer asks again in a minute; a lost connection must not stop it.
        return none;
    }
    return view ? hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2) : hhmm;
}

ServerStamp GetServerStamp()
{
    return GetServerStamp(queryOnWarehouse);
}

ServerStamp GetServerStamp(const ServerQuery &query)
{
    const datalib::Recordset rows = query(QStringLiteral("SELECT CONVERT(char(19), GETDATE(), 20) AS SysDateTime"));
    const QDateTime moment = rows.eof() ? QDateTime()
        : QDateTime::fromString(dbvalue::toText(rows.value(u"SysDateTime")).trimmed().left(19),
                                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        os::messageBox(QStringLiteral("خطا در تهيه تاريخ سيستم"), os::MbCritical, kSystemTitle);
        return {};
    }
    return {moment.time().toString(QStringLiteral("HH:mm")), shamsi::storedText(shamsi::fromGregorian(moment.date()))};
}

// ---------------------------------------------------------------- the checks

bool CheckShamsiDate(const QString &date)
{
    const CheckMonthLengths lists = InitMonthLengthArrays();
    if (date.size() < 8) {
        os::messageBox(QStringLiteral("تاريخ كامل وارد نشده"), os::MbInformation | os::MbRightAlign, kAttention);
        return false;
    }
    const calendar::SplitParts parts = calendar::SplitDate(date);
    auto refuse = [](const QString &message) {
        os::systemMessageBox(message, os::MbOkOnly, kAttentionStretched);
        return false;
    };
    if (parts.year == 0)
        return refuse(QStringLiteral("سال وارد نشده"));
    if (parts.yearText.size() < 4)
        return refuse(QStringLiteral("سال كامل وارد نشده"));
    if (parts.month == 0)
        return refuse(QStringLiteral("ماه وارد نشده"));
    if (parts.day == 0)
        return refuse(QStringLiteral("روز وارد نشده"));
    if (parts.month < 1 || parts.month > 12)
        return refuse(QStringLiteral("مقدار ماه اشتباه وارد شده"));
    if (parts.day < 1)
        return refuse(QStringLiteral("مقدار روز اشتباه وارد شده"));
    // Esfand has 30 days in a leap year by the same 33-year rule as the converters, so a
    // date the check accepts always converts.
    const bool leapEsfand = parts.month == 12 && calendar::IsShamsiLeap(checkedShamsiYear(parts.year));
    const int longest = leapEsfand ? 30 : lists.shamsi[std::size_t(parts.month)];
    if (parts.day > longest)
        return refuse(QStringLiteral("مقدار روز اشتباه وارد شده"));
    return true;
}

bool CheckMiladiDate(const QString &date)
{
    const CheckMonthLengths lists = InitMonthLengthArrays();
    const calendar::SplitParts parts = calendar::SplitDate(date);
    auto refuse = [](const QString &message) {
        os::systemMessageBox(message, os::MbOkOnly, kAttentionStretched);
        return false;
    };
    if (parts.year == 0 && parts.month == 0 && parts.day == 0)
        return true;
    if (parts.month < 1 || parts.month > 12)
        return refuse(QStringLiteral("مقدار ماه اشتباه وارد شده"));
    if (parts.day < 1)
        return refuse(QStringLiteral("مقدار روز اشتباه وارد شده"));
    // February 29 only in a Gregorian leap year (2100 is not one), so that the date
    // converts to the Shamsi date of a real day.
    const bool leapFebruary = parts.month == 2 && calendar::IsMiladiLeap(parts.year);
    const int longest = leapFebruary ? 29 : lists.miladi[std::size_t(parts.month)];
    if (parts.day > longest)
        return refuse(QStringLiteral("مقدار روز اشتباه وارد شده"));
    return true;
}

// ---------------------------------------------------------------- the two short forms

QString ShamsiLongDate(const QString &date)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(date);
    if (!d)
        refuseText(date);
    return QStringLiteral("%1%2%3")
        .arg(d->year, 4, 10, QLatin1Char('0'))
        .arg(d->month, 2, 10, QLatin1Char('0'))
        .arg(d->day, 2, 10, QLatin1Char('0'));
}

QString ShamsiStoredDate(const QString &date)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(date);
    if (!d)
        refuseText(date);
    return QStringLiteral("%1%2%3")
        .arg(d->year % 100, 2, 10, QLatin1Char('0'))
        .arg(d->month, 2, 10, QLatin1Char('0'))
        .arg(d->day, 2, 10, QLatin1Char('0'));
}

}  // namespace vemak::core
