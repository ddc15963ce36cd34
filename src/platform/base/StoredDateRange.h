#pragma once
// A range of Shamsi days as a condition on a stored date column: the one rule that the
// client's query composition (datalib/DateRangeCondition.h) and the embedded server's
// procedures (server/procedures/ProcedureHelpers.h) both build on, so they cannot disagree.
//
// A date column holds the stored form yymmdd as text: 50-99 are the years 1350-1399 and
// 00-49 the years 1400-1449 (ShamsiArithmetic.h). Text order is day order within each
// century, but every 14xx text sorts before every 13xx one, so "d >= '991201' AND
// d <= '050110'" finds nothing. Hence:
//   - a range within one century is one text range: d >= from AND d <= to;
//   - a range across 1399/1400 is two: d >= from AND d <= '991231', OR
//     d >= '000101' AND d <= to;
//   - an open end runs to the edge of the stored years: from 1350/01/01 ("500101"), or up
//     to 1449/12/30 ("491230");
//   - ends outside 1350-1449 are cut to those years (no stored text can mean another
//     day), and a range that then holds no day gives a condition no row meets.
// Every part compares the bare column with a bound text, so an index on the column serves
// it: one index search, or two joined by SQLite's multi-index OR. Both ends open give a
// condition every row meets, rows without a date too.
//
// Header-only: the base library lists its sources by name.

#include "platform/base/ShamsiArithmetic.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <algorithm>
#include <optional>

namespace vemak::shamsi {

inline constexpr int kFirstStoredYear = 1350;
inline constexpr int kLastStoredYear = 1449;

// The stored form yymmdd of a date (callers keep it within the stored years).
inline QString storedText(const Date &date)
{
    return QStringLiteral("%1%2%3")
        .arg(date.year % 100, 2, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

// One end of a range as the program holds dates: an empty or blank text is an open end;
// yymmdd (the stored form, the date control's value, the working date), yyyymmdd (the
// calendar module's short form from 1400 on, and its long form), and either with slashes,
// are the day they name; a six-digit year reads as above. Any other text, and a day that
// is not in the calendar, throws DateError with a message for the user.
inline std::optional<Date> rangeEnd(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (const std::optional<Date> date = parseText(text))
        return date;
    throw DateError(QStringLiteral("«%1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.").arg(text.trimmed()));
}

// Inclusive bounds of stored texts within one century.
struct StoredSpan {
    QString from;
    QString to;
    friend bool operator==(const StoredSpan &, const StoredSpan &) = default;
};

// The spans of stored texts that hold exactly the days from..to of the stored years, an
// open end running to their edge: none when no such day is in the range, one within a
// century, two (the 1300s first) across 1399/1400.
inline QList<StoredSpan> storedSpans(std::optional<Date> from, std::optional<Date> to)
{
    const Date first{kFirstStoredYear, 1, 1};
    const Date last{kLastStoredYear, 12, monthLength(kLastStoredYear, 12)};
    const int low = std::max(from ? dayNumber(*from) : dayNumber(first), dayNumber(first));
    const int high = std::min(to ? dayNumber(*to) : dayNumber(last), dayNumber(last));
    if (low > high)
        return {};
    const QString lowText = storedText(fromDayNumber(low));
    const QString highText = storedText(fromDayNumber(high));
    const int turn = dayNumber(1400, 1, 1);
    if (low < turn && high >= turn)
        return {{lowText, QStringLiteral("991231")}, {QStringLiteral("000101"), highText}};
    return {{lowText, highText}};
}

// A condition with "?" for each value, the values in the order of their marks.
struct StoredCondition {
    QString sql;
    QVariantList params;
};

// The condition that `column` (the caller's SQL for the column, never a user's text) holds
// a day of the range.
inline StoredCondition storedRangeCondition(const QString &column, std::optional<Date> from, std::optional<Date> to)
{
    if (!from && !to)
        return {QStringLiteral("1 = 1"), {}};
    const QList<StoredSpan> spans = storedSpans(from, to);
    if (spans.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    StoredCondition c;
    QStringList parts;
    for (const StoredSpan &span : spans) {
        parts.append(QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(column));
        c.params << span.from << span.to;
    }
    c.sql = parts.size() == 1 ? parts.first() : u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    return c;
}

// The same for ends as the program holds them (rangeEnd); throws DateError.
inline StoredCondition storedRangeCondition(const QString &column, const QString &from, const QString &to)
{
    return storedRangeCondition(column, rangeEnd(from), rangeEnd(to));
}

// The order of a stored date column by day, for an ORDER BY: the text alone would put every
// 14xx day ("00".."49") before every 13xx one ascending, so the century comes first; texts
// that are no stored date of 1350-1449 (empty, NULL) come before every day ascending and
// after every day descending. `column` is the caller's SQL for the column.
inline QString storedDateOrder(const QString &column, bool descending)
{
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    return QStringLiteral("CASE WHEN %1 >= '500101' THEN 0 WHEN %1 >= '000101' THEN 1 ELSE -1 END%2, %1%2")
        .arg(column, direction);
}

}  // namespace vemak::shamsi
