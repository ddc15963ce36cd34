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

// The closing rates of the goods of a warehouse type at `day`, by the goods key's text;
// a goods item without a rate has no entry. `kala`, when not NULL, limits them to one goods.
inline QHash<QString, Decimal> closingRates(ProcContext &c, const QVariant &noeVemak, const shamsi::Date &day,
                                            const QVariant &kala = {})
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), day);
    QString sql = QStringLiteral("SELECT r.KalaID, r.SanadVaredeh, ISNULL(r.MeghdareVaredeh, 0), ISNULL(r.MeghdareSadereh, 0), "
                                 "m.Value, r.SanadMoaserDate, r.RadifeSanadSN FROM Vemak..aRadifeSanad r "
                                 "INNER JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) - SUM(ISNULL(GheymateSadereh, 0)) "
                                 "AS Value FROM Vemak..aRialeSanad WHERE RadifeSanadID IS NOT NULL GROUP BY RadifeSanadID) m "
                                 "ON m.RadifeSanadID = r.RadifeSanadSN "
                                 "WHERE r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND ")
                  + year.sql;
    QVariantList params = QVariantList{noeVemak} + year.params;
    if (!dbvalue::isNull(kala)) {
        sql += QStringLiteral(" AND r.KalaID = ?");
        params << kala;
    }
    struct Sums {
        Decimal value, quantity;
        Decimal lastReceiptValue, lastReceiptQuantity;
        QString lastReceiptDay;
        Decimal lastReceiptKey;
        bool hasReceipt = false;
    };
    QHash<QString, Sums> sums;
    const ResultSet rs = c.query(sql, params);
    for (int i = 0; i < rs.rowCount(); ++i) {
        Sums &s = sums[dbvalue::toText(rs.value(i, 0))];
        const bool receipt = rs.value(i, 1).toInt() == 1;
        const Decimal in = dbvalue::toDecimal(rs.value(i, 2)).value_or(Decimal());
        const Decimal out = dbvalue::toDecimal(rs.value(i, 3)).value_or(Decimal());
        const Decimal value = dbvalue::toDecimal(rs.value(i, 4)).value_or(Decimal());
        s.value += value;
        s.quantity += in - out;
        if (receipt && in > Decimal()) {
            // One year lies within one century, so its stored days sort as text.
            const QString rowDay = dbvalue::toText(rs.value(i, 5));
            const Decimal key = dbvalue::toDecimal(rs.value(i, 6)).value_or(Decimal());
            if (!s.hasReceipt || rowDay > s.lastReceiptDay || (rowDay == s.lastReceiptDay && key > s.lastReceiptKey)) {
                s.hasReceipt = true;
                s.lastReceiptDay = rowDay;
                s.lastReceiptKey = key;
                s.lastReceiptValue = value;
                s.lastReceiptQuantity = in;
            }
        }
    }
    QHash<QString, Decimal> rates;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const Sums &s = it.value();
        if (s.quantity > Decimal())
            rates.insert(it.key(), Decimal::divide(s.value, s.quantity, kClosingRateScale));
        else if (s.hasReceipt)
            rates.insert(it.key(), Decimal::divide(s.lastReceiptValue, s.lastReceiptQuantity, kClosingRateScale));
    }
    return rates;
}

}  // namespace vemak::server
