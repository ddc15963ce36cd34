// The warehouse database's Shamsi functions, as the screens' SQL calls them:
//
//   dbo.JToday(gregorian, format)  a Gregorian date text (yyyy-mm-dd as CONVERT style 20
//                                  gives it, yyyy/mm/dd as the Gregorian boxes show it,
//                                  yyyymmdd, or any of these followed by a time) to the
//                                  Shamsi date: format 'LONG' (any letter case) yyyymmdd,
//                                  anything else the stored six-digit form yymmdd. NULL
//                                  gives NULL; a text that is not a Gregorian date makes
//                                  the statement fail (a screen then shows its message).
//   dbo.FDate(shamsi)              a Shamsi date text (yymmdd, yyyymmdd, yy/mm/dd or
//                                  yyyy/mm/dd; a number is read as its digits) for display:
//                                  yyyy/mm/dd with the four-digit year, as the status
//                                  line and the server's full date show dates.
//   dbo.FormatDate(date)           a stored date of either calendar with slashes: six
//                                  digits as yy/mm/dd, eight as yyyy/mm/dd.
//   dbo.setMiladidate(shamsi)      a Shamsi date text to its Gregorian date yyyy/mm/dd,
//                                  the form of the Gregorian expiry boxes; NULL for NULL,
//                                  an empty text or a text that is not a Shamsi date.
//   dbo.ShamsiDayNo(date)          the day number of a Shamsi date text (the forms FDate
//                                  reads) or of a stored datetime (yyyy-mm-dd with its time),
//                                  so that day differences between a stored date and a
//                                  registration stamp are right across month and year ends;
//                                  NULL for NULL or a text that is neither.
//
// The three display functions never fail on a stored value: a list must open even when
// one row holds a malformed date, so such a text comes back as stored.
//
// Two-digit Shamsi years read 50-99 as 1350-1399 and 00-49 as 1400-1449.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Functions.h"

#include <QRegularExpression>

namespace vemak::server {

namespace {

// A date argument as text: numbers as their digits, with the leading zero a numeric
// column drops from yymmdd (50922 is 050922) or yyyymmdd restored.
QString dateArgument(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const std::optional<Decimal> number = dbvalue::toDecimal(value);
    if (!number || !number->isInteger() || number->isNegative())
        return dbvalue::toText(value);
    QString digits = QString::number(number->truncated());
    if (digits.size() < 6)
        digits = digits.rightJustified(6, QLatin1Char('0'));
    else if (digits.size() == 7)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString slashedLong(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3").arg(year, 4, 10, QLatin1Char('0')).arg(twoDigits(month), twoDigits(day));
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// A Gregorian date text as JToday reads it; an invalid QDate when it is none.
QDate readGregorian(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(?:(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})|(\d{4})(\d{2})(\d{2}))(?:[ T].*)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int base = m.capturedLength(1) > 0 ? 1 : 4;
    return QDate(m.captured(base).toInt(), m.captured(base + 1).toInt(), m.captured(base + 2).toInt());
}

QVariant jToday(const QVariantList &arguments)
{
    if (dbvalue::isNull(arguments.at(0)))
        return {};
    const QString text = dateArgument(arguments.at(0));
    const QDate date = readGregorian(text);
    if (!date.isValid())
        throw DbError(QStringLiteral("تاريخ ميلادي نادرست است: %1").arg(text));
    const shamsi::Date d = shamsi::fromGregorian(date);
    const bool longForm = !dbvalue::isNull(arguments.at(1))
        && dbvalue::toText(arguments.at(1)).trimmed().compare(QLatin1String("LONG"), Qt::CaseInsensitive) == 0;
    const QString yearText = longForm ? QStringLiteral("%1").arg(d.year, 4, 10, QLatin1Char('0')) : twoDigits(d.year % 100);
    return QString(yearText + twoDigits(d.month) + twoDigits(d.day));
}

QVariant fDate(const QVariantList &arguments)
{
    if (dbvalue::isNull(arguments.at(0)))
        return {};
    const QString text = dateArgument(arguments.at(0));
    const std::optional<shamsi::Date> d = shamsi::parseText(text);
    if (!d)
        return text;
    return slashedLong(d->year, d->month, d->day);
}

QVariant formatDate(const QVariantList &arguments)
{
    if (dbvalue::isNull(arguments.at(0)))
        return {};
    const QString text = dateArgument(arguments.at(0));
    const QString t = text.trimmed();
    if (!allDigits(t))
        return text;
    const QChar slash = QLatin1Char('/');
    if (t.size() == 6)
        return QString(t.left(2) + slash + t.mid(2, 2) + slash + t.right(2));
    if (t.size() == 8)
        return QString(t.left(4) + slash + t.mid(4, 2) + slash + t.right(2));
    return text;
}

QVariant setMiladiDate(const QVariantList &arguments)
{
    if (dbvalue::isNull(arguments.at(0)))
        return {};
    const std::optional<shamsi::Date> d = shamsi::parseText(dateArgument(arguments.at(0)));
    if (!d)
        return {};
    const QDate miladi = shamsi::toGregorian(*d);
    return slashedLong(miladi.year(), miladi.month(), miladi.day());
}

QVariant shamsiDayNo(const QVariantList &arguments)
{
    if (dbvalue::isNull(arguments.at(0)))
        return {};
    const QString text = dateArgument(arguments.at(0));
    // A datetime column keeps its dashes; a Shamsi date never has them.
    if (text.contains(QLatin1Char('-'))) {
        const QDate date = readGregorian(text);
        if (!date.isValid())
            return {};
        return shamsi::dayNumber(shamsi::fromGregorian(date));
    }
    const std::optional<shamsi::Date> d = shamsi::parseText(text.trimmed());
    if (!d)
        return {};
    return shamsi::dayNumber(*d);
}

}  // namespace

void registerCalendarFunctions()
{
    addScalarFunction({QStringLiteral("JToday"), 2, true, jToday});
    addScalarFunction({QStringLiteral("FDate"), 1, true, fDate});
    addScalarFunction({QStringLiteral("FormatDate"), 1, true, formatDate});
    addScalarFunction({QStringLiteral("setMiladidate"), 1, true, setMiladiDate});
    addScalarFunction({QStringLiteral("ShamsiDayNo"), 1, true, shamsiDayNo});
}

}  // namespace vemak::server
