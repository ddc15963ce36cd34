// The money reports of the report catalogue: the rial stock summary and the rial period
// movement of a warehouse.
//
// A final row's value is the sum of its money rows (aRialeSanad), GheymateVaredeh on the
// receiving side and GheymateSadereh on the issuing side; a row without money rows adds its
// quantity and no value and is counted as unvalued. Quantities and values are summed in SQL by
// the year rule of StockReportRules.h; only the rates are worked out here, on the sums.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StockReportRules.h"

namespace vemak::server::money {

// A rate carries four places; a quantity of 0 has none.
constexpr int kRateScale = 4;

// Each row of aRialeSanad (as r) with its money (m.Varedeh, m.Sadereh; m.RadifeSanadID NULL
// when it has no money row).
const QString kMoneyJoin = QStringLiteral(
    "LEFT JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) AS Varedeh, SUM(ISNULL(GheymateSadereh, 0)) AS Sadereh "
    "FROM Vemak..aRialeSanad WHERE RadifeSanadID IS NOT NULL GROUP BY RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN");
const QString kSignedValue = QStringLiteral("CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(m.Varedeh, 0) ELSE -ISNULL(m.Sadereh, 0) END");
const QString kUnvalued = QStringLiteral("CASE WHEN m.RadifeSanadID IS NULL THEN 1 ELSE 0 END");
const QString kNames = QStringLiteral("INNER JOIN Vemak..aKala k ON k.KalaSN = m2.KalaID "
                                      "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m2.NoeVemakID "
                                      "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                      "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID ");
const QString kNamesOrder = QStringLiteral(" ORDER BY n.NoeVemakCode, n.Dsc, g.Dsc, CONVERT(bigint, k.KalaCode)");

QVariant rateOf(const QVariant &value, const QVariant &quantity)
{
    const Decimal q = dbvalue::toDecimal(quantity).value_or(Decimal());
    if (q.isZero())
        return QVariant();
    return dbvalue::fromDecimal(Decimal::divide(dbvalue::toDecimal(value).value_or(Decimal()), q, kRateScale));
}

// Adds a rate column `name` of the columns `value` and `quantity`.
void addRate(ResultSet &rs, const QString &name, const QString &value, const QString &quantity)
{
    const int v = rs.columnIndex(value);
    const int q = rs.columnIndex(quantity);
    rs.columns.append(ColumnInfo{name, DbType::Decimal, QString()});
    for (auto &row : rs.rows)
        row.append(rateOf(row.at(v), row.at(q)));
}

// The final rows of the warehouse, of its type and the goods group when given.
void finalRowsOf(ProcContext &c, Conditions &w, int vemak, int noeVemak)
{
    w.add(QStringLiteral("r.SanadVemakID = ? AND r.SanadNahaee = 1"), {c.arg(vemak)});
    w.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(noeVemak));
}

// Rial stock summary: per warehouse type and goods item moved in the year up to the date,
// stock, its value, the average rate and the rows without money.
int viewSarjamRiali(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(QVariant(), c.arg(1));
    Conditions rows;
    finalRowsOf(c, rows, 0, 2);
    rows.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(3));
    ResultSet out = c.query(
        QStringLiteral("SELECT n.Dsc AS NoeVemak, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, "
                       "m2.Mojoodi, m2.ArzeshMojoodi, m2.BedooneRial "
                       "FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, SUM(%1) AS Mojoodi, SUM(%2) AS ArzeshMojoodi, "
                       "SUM(%3) AS BedooneRial FROM Vemak..aRadifeSanad r %4 WHERE %5 GROUP BY r.SanadNoeVemakID, r.KalaID) m2 "
                       "%6 WHERE %7")
                .arg(signedQuantity(QStringLiteral("r.")), kSignedValue, kUnvalued, kMoneyJoin, rows.text(), kNames,
                     goods.text())
            + kNamesOrder,
        rows.params + goods.params);
    addRate(out, QStringLiteral("NerkhMiangin"), QStringLiteral("ArzeshMojoodi"), QStringLiteral("Mojoodi"));
    c.addResult(std::move(out));
    return 0;
}

// Rial period movement of the warehouse: per type and goods item the opening, in, out and
// closing quantities and values of final rows.
int amalkardRiali(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions rows;
    finalRowsOf(c, rows, 0, 3);
    rows.add(p.yearToEnd(QStringLiteral("r.SanadMoaserDate")));
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(4));
    // Within one year the stored texts order as the days: "before the period" is a text test.
    const QString from = p.fromText();
    const QString before = QStringLiteral("r.SanadMoaserDate < ?");
    const QString within = QStringLiteral("r.SanadMoaserDate >= ?");
    c.addResult(c.query(
        QStringLiteral(
            "SELECT n.Dsc AS NoeVemak, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, m2.Aval, m2.AvalRial, "
            "m2.Vorodi, m2.VorodiRial, m2.Khoroji, m2.KhorojiRial, m2.Aval + m2.Vorodi - m2.Khoroji AS Payan, "
            "m2.AvalRial + m2.VorodiRial - m2.KhorojiRial AS PayanRial "
            "FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, "
            "SUM(CASE WHEN %1 THEN %3 ELSE 0 END) AS Aval, SUM(CASE WHEN %1 THEN %4 ELSE 0 END) AS AvalRial, "
            "SUM(CASE WHEN %2 AND r.SanadVaredeh = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS Vorodi, "
            "SUM(CASE WHEN %2 AND r.SanadVaredeh = 1 THEN ISNULL(m.Varedeh, 0) ELSE 0 END) AS VorodiRial, "
            "SUM(CASE WHEN %2 AND r.SanadVaredeh = 0 THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Khoroji, "
            "SUM(CASE WHEN %2 AND r.SanadVaredeh = 0 THEN ISNULL(m.Sadereh, 0) ELSE 0 END) AS KhorojiRial "
            "FROM Vemak..aRadifeSanad r %5 WHERE %6 GROUP BY r.SanadNoeVemakID, r.KalaID) m2 %7 "
            "WHERE %8 AND (m2.Aval <> 0 OR m2.AvalRial <> 0 OR m2.Vorodi <> 0 OR m2.Khoroji <> 0)")
                .arg(before, within, signedQuantity(QStringLiteral("r.")), kSignedValue, kMoneyJoin, rows.text(), kNames,
                     goods.text())
            + kNamesOrder,
        QVariantList{from, from, from, from, from, from} + rows.params + goods.params));
    return 0;
}

}  // namespace vemak::server::money

namespace vemak::server {

void registerMoneyReportProcedures()
{
    using namespace money;
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("spr_ViewSarjamRiali"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@ToDate", date), in("@NoeVemakID", kKeyType), in("@GorooheKalaID", kKeyType)},
                       viewSarjamRiali, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_AmalkardRiali"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@NoeVemakID", kKeyType),
                        in("@GorooheKalaID", kKeyType)},
                       amalkardRiali, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
