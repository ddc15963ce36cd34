#pragma once
// The rules the finished-goods cost computation and the profit-and-loss report share, so that
// both read a product's materials, a material's element and an expense's line alike:
//  - a material's element comes from its goods group (Tsp_Std_GoroohMavad): 0 raw material,
//    1 carton, 2 bottle, 3 cap, 4 label; a group not listed is "Other" (5), which the
//    profit-and-loss report shows as colour and essence;
//  - a product's structure is its first (MIN key) or its latest (MAX key) in Dededizer;
//  - a material's average rate over a range is Σ value ÷ Σ quantity of its final valued
//    receipts (type below 100) in the range;
//  - a cost type's expense line comes from Tsp_Std_HazinehSatr (1 administrative,
//    2 distribution and sales, 3 financial, 4 advertising, 5 other, 6 variable sales);
//  - an amount is spread over products in proportion to a basis (bottles or sales); a basis
//    whose whole is 0 spreads nothing.

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"

#include <QHash>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace vemak::server::costrules {

inline constexpr int kProductionReceipt = 10;  // رسيد محصول از توليد
inline constexpr int kProductionIssue = 106;   // حواله توليد
inline constexpr int kFinalState = 4;
inline constexpr int kElements = 6;  // raw, carton, bottle, cap, label, other
inline constexpr int kOtherElement = 5;
inline constexpr int kExpenseLines = 7;  // index 1-6 as Tsp_Std_HazinehSatr.Satr

inline double number(const QVariant &v)
{
    return dbvalue::isNull(v) ? 0.0 : v.toDouble();
}

inline QVariant money(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

inline double share(double amount, double part, double whole)
{
    return whole == 0.0 ? 0.0 : amount * part / whole;
}

inline double rate(double amount, double quantity)
{
    return quantity == 0.0 ? 0.0 : amount / quantity;
}

// A key of a goods item as the maps hold it.
inline QString key(const QVariant &v)
{
    return dbvalue::toText(v);
}

// The commission of a production receipt row `r` of document `s`, per bottle: the product's
// commission of price base data for the receipt's counterparty and day, 0 when none.
inline QString commissionPerBottle()
{
    return QStringLiteral("ISNULL((SELECT MAX(a.Cost) FROM akarmozd a WHERE a.kalaid = r.KalaID AND a.tarafesanadid = s.TarafeSanadID "
                          "AND r.SanadMoaserDate >= a.fdate AND r.SanadMoaserDate <= a.tdate), 0)");
}

// The lines of the products' structures: product, material, quantity, element.
inline ResultSet structureLines(ProcContext &c, const QString &productKeys, bool latest)
{
    return c.query(QStringLiteral("SELECT h.KalaID, l.KalaID, l.Meghdar, ISNULL(g.Onsor, %1) FROM Dededizer..tSakhtar h "
                                  "INNER JOIN Dededizer..tSakhtarRadif l ON l.SakhtarID = h.SakhtarSN "
                                  "LEFT JOIN aKala k ON k.KalaSN = l.KalaID "
                                  "LEFT JOIN Tsp_Std_GoroohMavad g ON g.GorooheKalaID = k.GorooheKalaID "
                                  "WHERE h.KalaID IN (%2) AND h.SakhtarSN = (SELECT %3(x.SakhtarSN) FROM Dededizer..tSakhtar x "
                                  "WHERE x.KalaID = h.KalaID) ORDER BY h.KalaID, l.SakhtarRadifSN")
                       .arg(kOtherElement)
                       .arg(productKeys, latest ? QStringLiteral("MAX") : QStringLiteral("MIN")));
}

// The average rate of each material (keys as a list text) over a range of stored dates.
inline QHash<QString, double> averageRates(ProcContext &c, const QString &materials, const shamsi::StoredCondition &range)
{
    const ResultSet rows = c.query(
        QStringLiteral("SELECT KalaID, SUM(Rial), SUM(Meghdar) FROM (SELECT r.KalaID, r.MeghdareVaredeh AS Meghdar, "
                       "(SELECT SUM(ISNULL(x.GheymateVaredeh, 0)) FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) AS Rial "
                       "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE r.KalaID IN (%1) AND %2 AND s.TarakoneshID < 100 AND s.Vaziyat >= %3 AND r.MeghdareVaredeh > 0) v "
                       "WHERE Rial > 0 GROUP BY KalaID")
            .arg(materials, range.sql)
            .arg(kFinalState),
        range.params);
    QHash<QString, double> rates;
    for (int i = 0; i < rows.rowCount(); ++i)
        rates.insert(key(rows.value(i, 0)), rate(number(rows.value(i, 1)), number(rows.value(i, 2))));
    return rates;
}

// The sales side's daily table: in the database the preference SaleDB names, else the
// warehouse database's own.
inline QString salesTable(ProcContext &c, const QString &warehouse)
{
    const QString name = c.scalar(QStringLiteral("SELECT TOP 1 PrefVarCharValue FROM Preferences WHERE PreferenceKey = 'SaleDB'"))
                             .toString()
                             .trimmed();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!name.isEmpty() && !plain.match(name).hasMatch())
        throw DbError(QStringLiteral("نام پايگاه داده فروش (SaleDB) نادرست است"));
    return (name.isEmpty() ? warehouse : name) + QStringLiteral("..Std_ForooshRoozaneh");
}

}  // namespace vemak::server::costrules
