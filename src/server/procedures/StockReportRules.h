#pragma once
// The rules the quantity and money reports share, on the rows' own copies of their header
// (DocumentHelpers.h): a row is dated by its document's effective date (SanadMoaserDate), it
// brings quantity in (MeghdareVaredeh) below type 101 and takes it out (MeghdareSadereh) from
// 101 (SanadVaredeh), and it is final when its document is in state 4 (SanadNahaee). Stock at
// a date is the year's rows up to it ("sp_GetVaredehSadereh"); a period's opening stock is
// the stock the day before it. A period lies within one Shamsi year: the year's opening
// documents carry what came before, so a period across two years would count it twice.

#include "server/procedures/DocumentHelpers.h"

#include "platform/os/Clock.h"

namespace vemak::server {

inline const QString kRangeAcrossYears = QStringLiteral("بازه تاريخ بايد در يک سال باشد");
inline const QString kRangeReversed = QStringLiteral("تاريخ شروع بعد از تاريخ پايان است");

// A report's period: an empty end is today, an empty start the first day of the end's year.
struct ReportPeriod {
    shamsi::Date from;
    shamsi::Date to;

    shamsi::Date yearStart() const { return shamsi::Date{to.year, 1, 1}; }
    // The rows of the period, on a row's effective date column.
    shamsi::StoredCondition rows(const QString &column) const { return shamsi::storedRangeCondition(column, from, to); }
    // The rows of the year up to the end: the period and its opening stock.
    shamsi::StoredCondition yearToEnd(const QString &column) const { return yearUpTo(column, to); }
    // A stored date of the year (a text of the same century) lies before the period: within
    // one year the stored texts order as the days do.
    QString fromText() const { return shamsi::storedText(from); }
};

inline shamsi::Date todayShamsi()
{
    return shamsi::fromGregorian(os::clock().now().date());
}

inline ReportPeriod reportPeriod(const QVariant &fromArg, const QVariant &toArg)
{
    ReportPeriod p;
    p.to = dateOfArgument(toArg).value_or(todayShamsi());
    p.from = dateOfArgument(fromArg).value_or(shamsi::Date{p.to.year, 1, 1});
    if (p.from.year != p.to.year)
        throw DbError(kRangeAcrossYears);
    if (shamsi::dayNumber(p.from) > shamsi::dayNumber(p.to))
        throw DbError(kRangeReversed);
    return p;
}

// Sums over rows of aRadifeSanad (columns prefixed with `alias`), to be wrapped in SUM():
// final or temporary receipts and issues, and the signed movement of final rows.
inline QString receivedSum(bool final, const QString &alias = {})
{
    return QStringLiteral("CASE WHEN %1SanadVaredeh = 1 AND %1SanadNahaee = %2 THEN ISNULL(%1MeghdareVaredeh, 0) ELSE 0 END")
        .arg(alias)
        .arg(final ? 1 : 0);
}
inline QString issuedSum(bool final, const QString &alias = {})
{
    return QStringLiteral("CASE WHEN %1SanadVaredeh = 0 AND %1SanadNahaee = %2 THEN ISNULL(%1MeghdareSadereh, 0) ELSE 0 END")
        .arg(alias)
        .arg(final ? 1 : 0);
}
// A row's quantity on its own side, + in and - out.
inline QString signedQuantity(const QString &alias = {})
{
    return QStringLiteral("CASE WHEN %1SanadVaredeh = 1 THEN ISNULL(%1MeghdareVaredeh, 0) ELSE -ISNULL(%1MeghdareSadereh, 0) END")
        .arg(alias);
}

// Conditions ANDed, with their values in order.
struct Conditions {
    QStringList sql;
    QVariantList params;

    void add(const QString &condition, const QVariantList &values = {})
    {
        sql << condition;
        params << values;
    }
    void add(const shamsi::StoredCondition &c) { add(c.sql, c.params); }
    // A filter that an empty (NULL) value leaves out.
    void optional(const QString &condition, const QVariant &value)
    {
        if (!dbvalue::isNull(value) && !dbvalue::toText(value).trimmed().isEmpty())
            add(condition, {value});
    }
    QString text() const { return sql.isEmpty() ? QStringLiteral("1 = 1") : sql.join(QStringLiteral(" AND ")); }
};

// A document's counterparty (ts) and other warehouse (ev), for "ISNULL(ts.Dsc, ev.Dsc)".
inline const QString kOtherSideJoins = QStringLiteral("LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                                                      "LEFT JOIN Vemak..aVemak ev ON ev.VemakSN = s.EDVemakID");
// A row's goods item (k) and its unit (vs).
inline const QString kGoodsJoins = QStringLiteral("INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                                                  "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID");

// A stored day as the reports print it, yyyy/mm/dd; a text that is no day as it is.
inline QString shownDay(const QString &stored)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(stored.trimmed());
    return d ? QStringLiteral("%1/%2/%3")
                   .arg(d->year, 4, 10, QLatin1Char('0'))
                   .arg(d->month, 2, 10, QLatin1Char('0'))
                   .arg(d->day, 2, 10, QLatin1Char('0'))
             : stored;
}

inline QString textOf(const QVariant &v)
{
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v);
}

inline Decimal decimalOf(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// An empty result with these columns.
inline ResultSet resultOf(const QStringList &names, const QList<DbType> &types)
{
    ResultSet out;
    for (int i = 0; i < names.size(); ++i)
        out.columns << resultColumn(names.at(i), types.at(i));
    return out;
}

// The state's name as the reports print it.
inline QString stateName(const QVariant &vaziyat)
{
    return vaziyat.toInt() >= 4 ? QStringLiteral("نهايي") : QStringLiteral("موقت");
}

}  // namespace vemak::server
