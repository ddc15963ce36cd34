#pragma once
// What the valuation procedures share: the closing rate of goods in a warehouse type.
//
// The closing rate of a goods item at a day is the value of the year's valued final rows up
// to that day (their money values in less their money values out) over their quantity (in less
// out); when that quantity is not above 0, the rate of the latest valued receipt row of the
// year (its value over its quantity); otherwise there is none. A row is valued when it has a
// money row; the year is the Shamsi year of the day (DocumentHelpers.h, yearUpTo).

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace vemak::server {

// Digits a rate keeps: a rate is a money value per unit, and the quantity that multiplies it
// has three decimals.
inline constexpr int kClosingRateScale = 6;

// A money value in whole rials, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4), so
// that many rounded values do not drift upward together.
inline Decimal wholeRials(const Decimal &value)
{
    const Decimal whole = value.truncatedTo(0);
    const Decimal rest = (value - whole).abs();
    const Decimal half = Decimal::fromParts(5, 1);
    const Decimal away = value.isNegative() ? whole - Decimal(1) : whole + Decimal(1);
    if (rest > half)
        return away;
    if (rest == half && whole.truncated() % 2 != 0)
        return away;
    return whole;
}

// The same for a figure past Decimal's digits (a quantity times a rate).
inline Decimal wholeRials(const WideFigure &value)
{
    return value.roundedHalfEven(0);
}

// The condition that the document row keyed by `rowKey` (an SQL expression) has a fixed money
// row (isfix, «قيمت ثابت ميباشد»): the finance user's word on the row's value, which the pricing
// run and the procurement write leave whole, the row's other money rows included.
inline QString fixedMoneyRowCondition(const QString &rowKey)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRialeSanad f WHERE f.RadifeSanadID = %1 AND ISNULL(f.isfix, 0) <> 0)").arg(rowKey);
}

// An invoice cost's share in one receipt row's link to an invoice row: the cost is shared over
// the invoice's rows by their amounts, and an invoice row's part over the receipt rows it is
// tied to by their tied quantities. 0 when the invoice has no amount or the row no tied
// quantity. Kept to `scale` places; the caller rounds the sum of a row's shares.
inline WideFigure invoiceCostShare(const Decimal &cost, const Decimal &rowAmount, const Decimal &invoiceAmount,
                                const Decimal &tied, const Decimal &tiedAll, int scale)
{
    if (invoiceAmount.isZero() || tiedAll.isZero())
        return WideFigure();
    const WideFigure rowShare = WideFigure::divide(WideFigure(cost) * rowAmount, invoiceAmount, scale);
    return WideFigure::divide(rowShare * tied, tiedAll, scale);
}

// The closing rates of the goods of a warehouse type at `day`, by the goods key's text;
// a goods item without a rate has no entry. `kala`, when not NULL, limits them to one goods.
// The sums are grouped by the server, one row a goods item; only a goods item whose quantity
// is not above 0 reads its latest receipt row, within the one day its latest receipt has.
inline QHash<QString, Decimal> closingRates(ProcContext &c, const QVariant &noeVemak, const shamsi::Date &day,
                                            const QVariant &kala = {})
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), day);
    // A valued row's money: its money rows reached through the row (IX_aRialeSanad_Radif), so
    // a year costs its own rows, never the whole money table.
    const QString rowValue = QStringLiteral("(SELECT SUM(ISNULL(mr.GheymateVaredeh, 0)) - SUM(ISNULL(mr.GheymateSadereh, 0)) "
                                         "FROM Vemak..aRialeSanad mr WHERE mr.RadifeSanadID = r.RadifeSanadSN)");
    QString rows = QStringLiteral("FROM Vemak..aRadifeSanad r "
                                  "WHERE EXISTS (SELECT 1 FROM Vemak..aRialeSanad mx WHERE mx.RadifeSanadID = r.RadifeSanadSN) "
                                  "AND r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND ")
                   + year.sql;
    QVariantList params = QVariantList{noeVemak} + year.params;
    if (!dbvalue::isNull(kala)) {
        rows += QStringLiteral(" AND r.KalaID = ?");
        params << kala;
    }
    // Sums rounded to the columns' own scales (money 4, quantities 3): the server adds in
    // binary, and a quantity that nets to 0 must read as 0, not as a trace above it.
    // A valued row first (its money rows joined, its quantities once), then the goods: grouped
    // by goods at once, the server read the rows in goods order through IX_aRadifeSanad_Mojoodi
    // and reached each row and its money rows by look-ups across the whole file (15 s for
    // 1,000,000 rows where this form takes 2.4 s); by row it reads them in key order.
    QString valuedRows = QStringLiteral("SELECT r.RadifeSanadSN, r.KalaID, "
                                        "SUM(ISNULL(mr.GheymateVaredeh, 0)) - SUM(ISNULL(mr.GheymateSadereh, 0)) AS Value, "
                                        "MAX(ISNULL(r.MeghdareVaredeh, 0)) AS QuantityIn, MAX(ISNULL(r.MeghdareSadereh, 0)) AS QuantityOut, "
                                        "MAX(CASE WHEN r.SanadVaredeh = 1 AND r.MeghdareVaredeh > 0 THEN r.SanadMoaserDate END) AS LastIn "
                                        "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aRialeSanad mr ON mr.RadifeSanadID = r.RadifeSanadSN "
                                        "WHERE r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND ")
                         + year.sql;
    if (!dbvalue::isNull(kala))
        valuedRows += QStringLiteral(" AND r.KalaID = ?");
    valuedRows += QStringLiteral(" GROUP BY r.RadifeSanadSN, r.KalaID");
    const ResultSet sums = c.query(QStringLiteral("SELECT t.KalaID, ROUND(SUM(t.Value), 4), ROUND(SUM(t.QuantityIn) - SUM(t.QuantityOut), 3), "
                                                  "MAX(t.LastIn) FROM (")
                                       + valuedRows + QStringLiteral(") t GROUP BY t.KalaID"),
                                   params);
    QHash<QString, Decimal> rates;
    for (int i = 0; i < sums.rowCount(); ++i) {
        const Decimal value = dbvalue::toDecimal(sums.value(i, 1)).value_or(Decimal());
        const Decimal quantity = dbvalue::toDecimal(sums.value(i, 2)).value_or(Decimal());
        if (quantity > Decimal()) {
            rates.insert(dbvalue::toText(sums.value(i, 0)),
                         WideFigure::divide(value, quantity, kClosingRateScale).rounded(kClosingRateScale));
            continue;
        }
        if (dbvalue::isNull(sums.value(i, 3)))
            continue;
        // One year lies within one century, so its stored days sort as text: the latest day's
        // receipt rows, the largest key first.
        const ResultSet last = c.query(QStringLiteral("SELECT TOP 1 %1, r.MeghdareVaredeh ").arg(rowValue) + rows
                                           + QStringLiteral(" AND r.KalaID = ? AND r.SanadVaredeh = 1 AND r.MeghdareVaredeh > 0 "
                                                            "AND r.SanadMoaserDate = ? ORDER BY r.RadifeSanadSN DESC"),
                                       params + QVariantList{sums.value(i, 0), sums.value(i, 3)});
        if (last.rowCount() == 0)
            continue;
        const Decimal receiptQuantity = dbvalue::toDecimal(last.value(0, 1)).value_or(Decimal());
        if (receiptQuantity > Decimal())
            rates.insert(dbvalue::toText(sums.value(i, 0)),
                         WideFigure::divide(dbvalue::toDecimal(last.value(0, 0)).value_or(Decimal()), receiptQuantity,
                                            kClosingRateScale)
                             .rounded(kClosingRateScale));
    }
    return rates;
}

}  // namespace vemak::server
