#pragma once
// How the report procedures read their filter arguments, one rule each, so that every report
// of the reports menu takes a list, a date, a range end and a document state alike:
//
// - a key list is one text of keys split by dbo.ator (" , " or "," between them, blanks
//   allowed); the empty text matches nothing, since the screens send every key of an
//   untouched list;
// - a date comes in any short form of digits: yymmdd, yyyymmdd (brought to the stored
//   yymmdd), or five digits, a yymmdd of the 1400s whose leading zero a number lost;
//   NULL or empty leaves its end open;
// - a range end (goods or goods-group code, compared as a number) is open when NULL, empty,
//   0 or 999999.999;
// - the lowest document state: 4 reports final documents only; NULL or 0 any state.
//
// Every value is a bound parameter of the statement.

#include "server/procedures/ProcedureHelpers.h"

#include <QStringList>
#include <QVariantList>

namespace vemak::server {

// A date argument in the form the stored-date rule reads (see above).
inline QVariant reportDateArgument(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return value;
    const QString text = dbvalue::toText(value).trimmed();
    if (text.size() == 5 && isDigits(text))
        return QString(u'0' + text);
    return text;
}

// Whether a range argument leaves its end open.
inline bool isOpenRangeEnd(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return true;
    const QString text = dbvalue::toText(value).trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok && (n == 0 || text == u"999999.999" || n == 999999.999);
}

// The conditions of a report statement, ANDed, with their bound values in order.
struct ReportWhere {
    QStringList sql;
    QVariantList params;

    void add(const QString &condition, const QVariantList &values = {})
    {
        sql << condition;
        params << values;
    }
    void keyList(const QString &column, const QVariant &list)
    {
        add(column + QStringLiteral(" IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))"),
            {dbvalue::isNull(list) ? QVariant(QString()) : list});
    }
    void key(const QString &column, const QVariant &value) { add(column + QStringLiteral(" = ?"), {value}); }
    // A key that narrows the report only when given: open as a range end is (NULL, empty, 0).
    void optionalKey(const QString &column, const QVariant &value)
    {
        if (!isOpenRangeEnd(value))
            key(column, value);
    }
    void dates(const QString &column, const QVariant &from, const QVariant &to)
    {
        const shamsi::StoredCondition range =
            storedDateRange(column, reportDateArgument(from), reportDateArgument(to));
        add(range.sql, range.params);
    }
    // `codeColumn` holds a code compared as a number.
    void range(const QString &codeColumn, const QVariant &from, const QVariant &to)
    {
        if (!isOpenRangeEnd(from))
            add(QStringLiteral("CONVERT(bigint, %1) >= ?").arg(codeColumn), {from});
        if (!isOpenRangeEnd(to))
            add(QStringLiteral("CONVERT(bigint, %1) <= ?").arg(codeColumn), {to});
    }
    // The goods-group range over the goods' group (`goodsGroupColumn` a group key).
    void groupRange(const QString &goodsGroupColumn, const QVariant &from, const QVariant &to)
    {
        ReportWhere groups;
        groups.range(QStringLiteral("GorooheKalaCode"), from, to);
        if (groups.sql.isEmpty())
            return;
        add(QStringLiteral("%1 IN (SELECT GorooheKalaSN FROM Vemak..aGorooheKala WHERE %2)")
                .arg(goodsGroupColumn, groups.text()),
            groups.params);
    }
    void lowestState(const QString &stateColumn, const QVariant &state)
    {
        if (!dbvalue::isNull(state) && dbvalue::toText(state).toInt() > 0)
            add(stateColumn + QStringLiteral(" >= ?"), {state});
    }
    QString text() const { return sql.isEmpty() ? QStringLiteral("1 = 1") : sql.join(QStringLiteral(" AND ")); }
};

// The sum of `sides` (an expression on the money row "mr") over the money rows of the
// document row aliased `row`, reached through the row (IX_aRialeSanad_Radif): a report reads
// the money rows of its period's rows only, never the whole money table. NULL without money
// rows.
inline QString rowMoney(const QString &sides, const QString &row)
{
    return QStringLiteral("(SELECT SUM(%1) FROM Vemak..aRialeSanad mr WHERE mr.RadifeSanadID = %2.RadifeSanadSN)").arg(sides, row);
}

}  // namespace vemak::server
