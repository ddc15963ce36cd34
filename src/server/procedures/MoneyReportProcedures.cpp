// The money reports of the report catalogue: the rial stock summary, kardex, documents in
// detail, period movement and last rates of a warehouse, the turnover of the user's
// warehouses, the carriage of purchase receipts, and two lists of the receiving side that
// sit in the quantity group: the day's purchase receipts and the identification cards.
//
// A final row's value is the sum of its money rows (aRialeSanad), GheymateVaredeh on the
// receiving side and GheymateSadereh on the issuing side; a row without money rows adds its
// quantity and no value and is counted as unvalued. Quantities and values are summed in SQL by
// the year rule of StockReportRules.h; only the rates, the kardex's running balance and the
// invoices' shares are worked out here.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StockReportRules.h"
#include "server/procedures/ValuationHelpers.h"

#include <map>

namespace vemak::server::money {

// A rate carries four places; a quantity of 0 has none.
constexpr int kRateScale = 4;
// A carriage share keeps these places until a row's shares are summed and rounded.
constexpr int kShareScale = 6;
// The carriage kind of an invoice's side costs (Dededizer..tHazinehFactor.NoeHazineh).
constexpr int kCarriage = 1;

// Each row of aRialeSanad (as r) with its money (m.Varedeh, m.Sadereh; m.RadifeSanadID NULL
// when it has no money row).
const QString kMoneyJoin = QStringLiteral(
    "LEFT JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) AS Varedeh, SUM(ISNULL(GheymateSadereh, 0)) AS Sadereh "
    "FROM Vemak..aRialeSanad WHERE RadifeSanadID IS NOT NULL GROUP BY RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN");
const QString kSignedValue = QStringLiteral("CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(m.Varedeh, 0) ELSE -ISNULL(m.Sadereh, 0) END");
const QString kUnvalued = QStringLiteral("CASE WHEN m.RadifeSanadID IS NULL THEN 1 ELSE 0 END");
// The names of a summed line's goods item (m2.KalaID), its group and unit.
const QString kGoodsNames = QStringLiteral("INNER JOIN Vemak..aKala k ON k.KalaSN = m2.KalaID "
                                           "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                           "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID ");
const QString kNames = QStringLiteral("LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m2.NoeVemakID ") + kGoodsNames;
const QString kNamesOrder = QStringLiteral(" ORDER BY n.NoeVemakCode, n.Dsc, g.Dsc, CONVERT(bigint, k.KalaCode)");
// The warehouses a user is enabled on (the user bound).
const QString kUserWarehouses =
    QStringLiteral("r.SanadVemakID IN (SELECT u.VemakID FROM Vemak..aUserVemak u WHERE u.UserID = ? AND u.Enabled = 1)");

QVariant rateOf(const QVariant &value, const QVariant &quantity)
{
    const Decimal q = dbvalue::toDecimal(quantity).value_or(Decimal());
    if (q.isZero() || dbvalue::isNull(value))
        return QVariant();
    return dbvalue::fromDecimal(WideFigure::divide(dbvalue::toDecimal(value).value_or(Decimal()), q, kRateScale).rounded(kRateScale));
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

// The opening, in, out and closing quantities and values of the final rows `rows` (the year
// up to the period's end) per `group` (a row column, named GroupID) and goods item: a row
// before the period makes the opening, one within it the in or out. Within one year the
// stored texts order as the days do, so "before the period" is a text test. Lines that move
// nothing are left out.
struct Movement {
    QString sql;
    QVariantList params;
};
Movement movementSums(const QString &group, const ReportPeriod &p, const Conditions &rows)
{
    const QString from = p.fromText();
    const QString before = QStringLiteral("r.SanadMoaserDate < ?");
    const QString within = QStringLiteral("r.SanadMoaserDate >= ?");
    return {QStringLiteral("SELECT %7 AS GroupID, r.KalaID, "
                           "SUM(CASE WHEN %1 THEN %3 ELSE 0 END) AS Aval, SUM(CASE WHEN %1 THEN %4 ELSE 0 END) AS AvalRial, "
                           "SUM(CASE WHEN %2 AND r.SanadVaredeh = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS Vorodi, "
                           "SUM(CASE WHEN %2 AND r.SanadVaredeh = 1 THEN ISNULL(m.Varedeh, 0) ELSE 0 END) AS VorodiRial, "
                           "SUM(CASE WHEN %2 AND r.SanadVaredeh = 0 THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Khoroji, "
                           "SUM(CASE WHEN %2 AND r.SanadVaredeh = 0 THEN ISNULL(m.Sadereh, 0) ELSE 0 END) AS KhorojiRial "
                           "FROM Vemak..aRadifeSanad r %5 WHERE %6 GROUP BY %7, r.KalaID")
                .arg(before, within, signedQuantity(QStringLiteral("r.")), kSignedValue, kMoneyJoin, rows.text(), group),
            QVariantList{from, from, from, from, from, from} + rows.params};
}
const QString kMovementColumns = QStringLiteral(
    "k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, m2.Aval, m2.AvalRial, m2.Vorodi, m2.VorodiRial, m2.Khoroji, m2.KhorojiRial, "
    "m2.Aval + m2.Vorodi - m2.Khoroji AS Payan, m2.AvalRial + m2.VorodiRial - m2.KhorojiRial AS PayanRial ");
const QString kMoves = QStringLiteral("(m2.Aval <> 0 OR m2.AvalRial <> 0 OR m2.Vorodi <> 0 OR m2.Khoroji <> 0)");

// The movement lines of `rows` per `group` and goods item (of the goods group when given),
// named by `names` through `namesJoin` (on m2.GroupID) and ordered by `order`.
ResultSet movementLines(ProcContext &c, const ReportPeriod &p, const Conditions &rows, const QString &group,
                        const QVariant &goodsGroup, const QString &names, const QString &namesJoin, const QString &order)
{
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), goodsGroup);
    const Movement sums = movementSums(group, p, rows);
    return c.query(QStringLiteral("SELECT %1, %2 FROM (%3) m2 %4 %5 WHERE %6 AND %7")
                           .arg(names, kMovementColumns, sums.sql, namesJoin, kGoodsNames, goods.text(), kMoves)
                       + order,
                   sums.params + goods.params);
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
    c.addResult(movementLines(c, p, rows, QStringLiteral("r.SanadNoeVemakID"), c.arg(4),
                              QStringLiteral("n.Dsc AS NoeVemak, g.Dsc AS GorooheKala"),
                              QStringLiteral("LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m2.GroupID"), kNamesOrder));
    return 0;
}

// Turnover of the user's warehouses: per warehouse the user is enabled on and goods item, the
// opening, in, out and closing quantities and values of final rows.
int gardeshAghlamSarJam(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions rows;
    rows.add(kUserWarehouses, {c.arg(0)});
    rows.add(p.yearToEnd(QStringLiteral("r.SanadMoaserDate")));
    rows.add(QStringLiteral("r.SanadNahaee = 1"));
    c.addResult(movementLines(c, p, rows, QStringLiteral("r.SanadVemakID"), c.arg(3), QStringLiteral("v.Dsc AS Vemak"),
                              QStringLiteral("INNER JOIN Vemak..aVemak v ON v.VemakSN = m2.GroupID"),
                              QStringLiteral(" ORDER BY v.VemakCode, CONVERT(bigint, k.KalaCode)")));
    return 0;
}

// Detailed turnover of the user's warehouses: per warehouse, goods item and transaction type,
// the final documents of the period, their in and out quantities and values.
int gardeshAghlamTafsili(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions rows;
    rows.add(kUserWarehouses, {c.arg(0)});
    rows.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    rows.add(QStringLiteral("r.SanadNahaee = 1"));
    rows.optional(QStringLiteral("r.KalaID = ?"), c.arg(3));
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(4));
    c.addResult(c.query(
        QStringLiteral("SELECT v.Dsc AS Vemak, k.KalaCode + ' - ' + k.Dsc AS Kala, k.KalaCode, t.Dsc AS NoeSanad, m2.TedadSanad, "
                       "m2.MeghdarVaredeh, m2.RialVaredeh, m2.MeghdarSadereh, m2.RialSadereh FROM "
                       "(SELECT r.SanadVemakID, r.KalaID, s.TarakoneshID, COUNT(DISTINCT r.SanadID) AS TedadSanad, "
                       "SUM(CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS MeghdarVaredeh, "
                       "SUM(CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(m.Varedeh, 0) ELSE 0 END) AS RialVaredeh, "
                       "SUM(CASE WHEN r.SanadVaredeh = 0 THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS MeghdarSadereh, "
                       "SUM(CASE WHEN r.SanadVaredeh = 0 THEN ISNULL(m.Sadereh, 0) ELSE 0 END) AS RialSadereh "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID %1 WHERE %2 "
                       "GROUP BY r.SanadVemakID, r.KalaID, s.TarakoneshID) m2 "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = m2.SanadVemakID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = m2.TarakoneshID %3 WHERE %4 "
                       "ORDER BY v.VemakCode, CONVERT(bigint, k.KalaCode), m2.TarakoneshID")
            .arg(kMoneyJoin, rows.text(), kGoodsNames, goods.text()),
        rows.params + goods.params));
    return 0;
}

// Rial kardex of a goods item: per warehouse type a line of the quantity and value before the
// period, then each final row of the period by date and number with its value, its rate and
// the balances so far.
int kardexRialiKala(ProcContext &c)
{
    if (c.isNull(1))
        throw DbError(QStringLiteral("كالا را مشخص نماييد"));
    const ReportPeriod p = reportPeriod(c.arg(3), c.arg(4));
    Conditions base;
    base.add(QStringLiteral("r.KalaID = ? AND r.SanadVemakID = ? AND r.SanadNahaee = 1"), {c.arg(1), c.arg(0)});
    base.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(2));

    struct Opening {
        QString name;
        Decimal quantity, value;
    };
    std::map<Decimal, Opening> types;  // by type key, in key order
    if (shamsi::dayNumber(p.from) > shamsi::dayNumber(p.yearStart())) {
        Conditions before = base;
        before.add(yearUpTo(QStringLiteral("r.SanadMoaserDate"), shamsi::fromDayNumber(shamsi::dayNumber(p.from) - 1)));
        const ResultSet sums = c.query(
            QStringLiteral("SELECT r.SanadNoeVemakID, MAX(n.Dsc), SUM(%1), SUM(%2) FROM Vemak..aRadifeSanad r %3 "
                           "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = r.SanadNoeVemakID WHERE %4 GROUP BY r.SanadNoeVemakID")
                .arg(signedQuantity(QStringLiteral("r.")), kSignedValue, kMoneyJoin, before.text()),
            before.params);
        for (int i = 0; i < sums.rowCount(); ++i)
            types[decimalOf(sums.value(i, 0))] = {textOf(sums.value(i, 1)), decimalOf(sums.value(i, 2)), decimalOf(sums.value(i, 3))};
    }
    Conditions period = base;
    period.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    const ResultSet rows = c.query(
        QStringLiteral("SELECT r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, t.Dsc AS NoeSanad, "
                       "ISNULL(ts.Dsc, ev.Dsc) AS TarafHesab, r.SanadVaredeh, r.MeghdareVaredeh, r.MeghdareSadereh, "
                       "m.RadifeSanadID, m.Varedeh, m.Sadereh, n.Dsc AS NoeVemak "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = r.SanadNoeVemakID %2 %3 WHERE %1 "
                       "ORDER BY r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, r.RadifeSanadSN")
            .arg(period.text(), kOtherSideJoins, kMoneyJoin),
        period.params);
    for (int i = 0; i < rows.rowCount(); ++i) {
        Opening &o = types[decimalOf(rows.value(i, 0))];
        o.name = textOf(rows.value(i, 11));
    }
    ResultSet out = resultOf({QStringLiteral("NoeVemak"), QStringLiteral("Tarikh"), QStringLiteral("Shomareh"),
                              QStringLiteral("NoeSanad"), QStringLiteral("TarafHesab"), QStringLiteral("MeghdarVaredeh"),
                              QStringLiteral("RialVaredeh"), QStringLiteral("MeghdarSadereh"), QStringLiteral("RialSadereh"),
                              QStringLiteral("Nerkh"), QStringLiteral("MandehMeghdar"), QStringLiteral("MandehRial"),
                              QStringLiteral("NerkhMandeh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal,
                              DbType::Decimal, DbType::Decimal});
    int next = 0;
    for (const auto &[type, opening] : types) {
        Decimal quantity = opening.quantity;
        Decimal value = opening.value;
        const auto balance = [&] {
            const QVariant q = dbvalue::fromDecimal(quantity);
            const QVariant v = dbvalue::fromDecimal(value);
            return QVariantList{q, v, rateOf(v, q)};
        };
        QVector<QVariant> line{opening.name, QVariant(), QVariant(), QStringLiteral("مانده از قبل"), QVariant(), QVariant(),
                               QVariant(), QVariant(), QVariant(), QVariant()};
        line << balance();
        out.rows.append(line);
        for (; next < rows.rowCount() && decimalOf(rows.value(next, 0)) == type; ++next) {
            const bool in = rows.value(next, 5).toInt() == 1;
            const Decimal q = decimalOf(rows.value(next, in ? 6 : 7));
            const bool valued = !dbvalue::isNull(rows.value(next, 8));
            const Decimal v = decimalOf(rows.value(next, in ? 9 : 10));
            quantity = in ? quantity + q : quantity - q;
            value = in ? value + v : value - v;
            const QVariant shownValue = valued ? dbvalue::fromDecimal(v) : QVariant();
            QVector<QVariant> row{opening.name,
                                  shownDay(textOf(rows.value(next, 1))),
                                  textOf(rows.value(next, 2)),
                                  rows.value(next, 3),
                                  rows.value(next, 4),
                                  in ? dbvalue::fromDecimal(q) : QVariant(),
                                  in ? shownValue : QVariant(),
                                  in ? QVariant() : dbvalue::fromDecimal(q),
                                  in ? QVariant() : shownValue,
                                  rateOf(shownValue, dbvalue::fromDecimal(q))};
            row << balance();
            out.rows.append(row);
        }
    }
    c.addResult(std::move(out));
    return 0;
}

// Documents in detail with their values: every final row of the warehouse dated (effective
// date) in the period, by transaction type and document, with its quantity, value and rate.
int viewAllAsnadRiali(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions w;
    finalRowsOf(c, w, 0, 3);
    w.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    w.optional(QStringLiteral("s.TarakoneshID = ?"), c.arg(4));
    const ResultSet rows = c.query(
        QStringLiteral("SELECT t.Dsc AS NoeSanad, s.Shomareh, s.Date, r.SanadMoaserDate, ISNULL(ts.Dsc, ev.Dsc) AS TarafHesab, "
                       "k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, r.SanadVaredeh, r.MeghdareVaredeh, r.MeghdareSadereh, "
                       "m.RadifeSanadID, m.Varedeh, m.Sadereh FROM Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID %2 %3 %4 WHERE %1 "
                       "ORDER BY s.TarakoneshID, s.Shomareh, s.SanadSN, r.RadifeSanadSN")
            .arg(w.text(), kOtherSideJoins, kGoodsJoins, kMoneyJoin),
        w.params);
    ResultSet out = resultOf({QStringLiteral("NoeSanad"), QStringLiteral("Sanad"), QStringLiteral("TarikhMoaser"),
                              QStringLiteral("TarafHesab"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("Vahed"), QStringLiteral("Meghdar"), QStringLiteral("Rial"), QStringLiteral("Nerkh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const bool in = rows.value(i, 8).toInt() == 1;
        const QVariant quantity = rows.value(i, in ? 9 : 10);
        const QVariant value = dbvalue::isNull(rows.value(i, 11)) ? QVariant() : rows.value(i, in ? 12 : 13);
        out.rows.append({rows.value(i, 0), QString(textOf(rows.value(i, 1)) + QStringLiteral(" - ") + shownDay(textOf(rows.value(i, 2)))),
                         shownDay(textOf(rows.value(i, 3))), rows.value(i, 4), rows.value(i, 5), rows.value(i, 6),
                         rows.value(i, 7), quantity, value, rateOf(value, quantity)});
    }
    c.addResult(std::move(out));
    return 0;
}

// Last rates: per warehouse type and goods item with stock at the date (the year's final
// rows), the latest valued final receipt row of the year up to it (by date, number, row),
// its rate (value ÷ quantity) and the stock at that rate in whole rials.
int sarjamLastNerkh(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(QVariant(), c.arg(1));
    Conditions rows;
    finalRowsOf(c, rows, 0, 2);
    rows.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    const shamsi::StoredCondition lastYear = p.rows(QStringLiteral("r2.SanadMoaserDate"));
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(3));
    ResultSet found = c.query(
        QStringLiteral(
            "SELECT n.Dsc AS NoeVemak, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, m2.Mojoodi, "
            "lr.SanadMoaserDate, ls.Shomareh, lr.MeghdareVaredeh, "
            "(SELECT SUM(ISNULL(x.GheymateVaredeh, 0)) FROM Vemak..aRialeSanad x WHERE x.RadifeSanadID = lr.RadifeSanadSN) "
            "FROM (SELECT m1.NoeVemakID, m1.KalaID, m1.Mojoodi, "
            "(SELECT TOP 1 r2.RadifeSanadSN FROM Vemak..aRadifeSanad r2 INNER JOIN Vemak..aSanad s2 ON s2.SanadSN = r2.SanadID "
            "WHERE r2.KalaID = m1.KalaID AND r2.SanadVemakID = ? AND r2.SanadNoeVemakID = m1.NoeVemakID AND r2.SanadNahaee = 1 "
            "AND r2.SanadVaredeh = 1 AND r2.MeghdareVaredeh > 0 AND %1 "
            "AND EXISTS (SELECT 1 FROM Vemak..aRialeSanad x2 WHERE x2.RadifeSanadID = r2.RadifeSanadSN) "
            "ORDER BY r2.SanadMoaserDate DESC, s2.Shomareh DESC, r2.RadifeSanadSN DESC) AS LastRadif "
            "FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, ROUND(SUM(%2), 3) AS Mojoodi FROM Vemak..aRadifeSanad r "
            "WHERE %3 GROUP BY r.SanadNoeVemakID, r.KalaID) m1 WHERE m1.Mojoodi <> 0) m2 "
            "LEFT JOIN Vemak..aRadifeSanad lr ON lr.RadifeSanadSN = m2.LastRadif "
            "LEFT JOIN Vemak..aSanad ls ON ls.SanadSN = lr.SanadID %4 WHERE %5")
                .arg(lastYear.sql, signedQuantity(QStringLiteral("r.")), rows.text(), kNames, goods.text())
            + kNamesOrder,
        QVariantList{c.arg(0)} + lastYear.params + rows.params + goods.params);
    ResultSet out = resultOf({QStringLiteral("NoeVemak"), QStringLiteral("GorooheKala"), QStringLiteral("KalaCode"),
                              QStringLiteral("KalaDsc"), QStringLiteral("Vahed"), QStringLiteral("Mojoodi"),
                              QStringLiteral("TarikhAkharinResid"), QStringLiteral("ShomarehAkharinResid"),
                              QStringLiteral("AkharinNerkh"), QStringLiteral("Mablagh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal, DbType::Text,
                              DbType::Text, DbType::Decimal, DbType::Decimal});
    for (const QVector<QVariant> &r : found.rows) {
        const QVariant rate = rateOf(r.at(9), r.at(8));
        const QVariant amount =
            dbvalue::isNull(rate) ? QVariant() : dbvalue::fromDecimal(wholeRials(WideFigure(decimalOf(r.at(5))) * decimalOf(rate)));
        out.rows.append({r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), r.at(5),
                         dbvalue::isNull(rate) ? QVariant() : QVariant(shownDay(textOf(r.at(6)))),
                         dbvalue::isNull(rate) ? QVariant() : QVariant(textOf(r.at(7))), rate, amount});
    }
    c.addResult(std::move(out));
    return 0;
}

// The invoices a purchase receipt row is tied to, one link a row: the invoice's number, the
// tied quantity, the invoice row's unit price and amount, the invoice's amount and carriage,
// and the quantity tied to the invoice row over all its receipt rows.
const QString kInvoiceLinks = QStringLiteral(
    "f.ShomarehFactor, x.Meghdar AS Tied, h.FeeVahed, h.Mablagh AS RowAmount, "
    "(SELECT SUM(ISNULL(h2.Mablagh, 0)) FROM Dededizer..tFactorHa h2 WHERE h2.FactorID = h.FactorID) AS InvoiceAmount, "
    "ISNULL((SELECT SUM(ISNULL(z.Mablagh, 0)) FROM Dededizer..tHazinehFactor z WHERE z.FactorID = h.FactorID "
    "AND z.NoeHazineh = %1), 0) AS Carriage, "
    "(SELECT SUM(ISNULL(x2.Meghdar, 0)) FROM Dededizer..tfactorhaxsanad x2 WHERE x2.FactorHaID = h.FactorHaSN) AS TiedAll ");
const QString kInvoiceJoins = QStringLiteral("Dededizer..tfactorhaxsanad x ON x.RadifeSanadID = r.RadifeSanadSN "
                                             "%1 JOIN Dededizer..tFactorHa h ON h.FactorHaSN = x.FactorHaID "
                                             "%1 JOIN Dededizer..tFactor f ON f.FactorSN = h.FactorID ");
// Purchase receipts: the transaction types tied to purchase invoices.
const QString kPurchaseReceipt = QStringLiteral("s.TarakoneshID IN (SELECT TarakoneshID FROM Vemak..VW_Tarakonesh_RDededizer)");
const QString kInvoiceSeparator = QStringLiteral("، ");

// Carriage of purchase receipts: each row of the warehouse's final purchase receipts dated
// (effective date) in the range and tied to invoices, with the invoices' numbers, its
// purchase amount (tied quantity × unit price) and its share of their carriage.
int hazineHaml(ProcContext &c)
{
    Conditions w;
    w.add(QStringLiteral("s.VemakID = ? AND s.Vaziyat >= 4"), {c.arg(0)});
    w.add(kPurchaseReceipt);
    w.add(storedDateRange(QStringLiteral("r.SanadMoaserDate"), c.arg(1), c.arg(2)));
    w.optional(QStringLiteral("s.TarafeSanadID = ?"), c.arg(3));
    const ResultSet links = c.query(
        QStringLiteral("SELECT ts.Dsc AS Forooshandeh, s.Shomareh, r.SanadMoaserDate, r.RadifeSanadSN, k.KalaCode, k.Dsc, "
                       "r.MeghdareVaredeh, %1 FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN %2 INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID WHERE %3 "
                       "ORDER BY ts.Dsc, s.Shomareh, s.SanadSN, r.RadifeSanadSN, x.FactorHaXSanadSN")
            .arg(kInvoiceLinks.arg(kCarriage), kInvoiceJoins.arg(QStringLiteral("INNER")), w.text()),
        w.params);
    ResultSet out = resultOf({QStringLiteral("Forooshandeh"), QStringLiteral("ShomarehResid"), QStringLiteral("Tarikh"),
                              QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("Meghdar"),
                              QStringLiteral("ShomarehFactor"), QStringLiteral("MablaghKharid"), QStringLiteral("HazineHaml"),
                              QStringLiteral("HamlVahed"), QStringLiteral("DarsadHaml")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal,
                              DbType::Text, DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal});
    for (int i = 0; i < links.rowCount();) {
        const QVariant radif = links.value(i, 3);
        QStringList invoices;
        WideFigure purchaseSum, carriageSum;
        for (; i < links.rowCount() && decimalOf(links.value(i, 3)) == decimalOf(radif); ++i) {
            const QString number = textOf(links.value(i, 7));
            if (!invoices.contains(number))
                invoices << number;
            const Decimal tied = decimalOf(links.value(i, 8));
            purchaseSum += WideFigure(tied) * decimalOf(links.value(i, 9));
            carriageSum += invoiceCostShare(decimalOf(links.value(i, 12)), decimalOf(links.value(i, 10)),
                                         decimalOf(links.value(i, 11)), tied, decimalOf(links.value(i, 13)), kShareScale);
        }
        const int last = i - 1;
        const Decimal purchase = wholeRials(purchaseSum);
        const Decimal carriage = wholeRials(carriageSum);
        const QVariant quantity = links.value(last, 6);
        out.rows.append({links.value(last, 0), textOf(links.value(last, 1)), shownDay(textOf(links.value(last, 2))),
                         links.value(last, 4), links.value(last, 5), quantity, invoices.join(kInvoiceSeparator),
                         dbvalue::fromDecimal(purchase), dbvalue::fromDecimal(carriage),
                         rateOf(dbvalue::fromDecimal(carriage), quantity),
                         purchase.isZero() ? QVariant()
                                           : dbvalue::fromDecimal(WideFigure::divide(WideFigure(carriage) * Decimal(100), purchase, 2).rounded(2))});
    }
    c.addResult(std::move(out));
    return 0;
}

// The day's purchase receipts: every row of the warehouse's purchase receipts, temporary and
// final, dated in the range, with its arrival notice, the invoices it is tied to ("بدون
// فاكتور" when none) and the quantity they cover.
int residhaRozaneh(ProcContext &c)
{
    Conditions w;
    w.add(QStringLiteral("s.VemakID = ?"), {c.arg(0)});
    w.add(kPurchaseReceipt);
    w.add(storedDateRange(QStringLiteral("s.Date"), c.arg(1), c.arg(2)));
    w.optional(QStringLiteral("s.TarafeSanadID = ?"), c.arg(3));
    const ResultSet links = c.query(
        QStringLiteral("SELECT s.Date, ts.Dsc AS Forooshandeh, s.Shomareh, s.Vaziyat, b.Shomareh AS ShomarehBarnameh, "
                       "r.RadifeSanadSN, k.KalaCode, k.Dsc, vs.Dsc, r.MeghdareVaredeh, f.ShomarehFactor, x.Meghdar "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID %1 "
                       "LEFT JOIN Vemak..aBarnameh b ON b.BarnamehSN = s.BarnamehID "
                       "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                       "LEFT JOIN %2 WHERE %3 "
                       "ORDER BY s.Date, ts.Dsc, s.Shomareh, s.SanadSN, r.RadifeSanadSN, x.FactorHaXSanadSN")
            .arg(kGoodsJoins, kInvoiceJoins.arg(QStringLiteral("LEFT")), w.text()),
        w.params);
    ResultSet out = resultOf({QStringLiteral("Tarikh"), QStringLiteral("Forooshandeh"), QStringLiteral("ShomarehResid"),
                              QStringLiteral("Vaziyat"), QStringLiteral("ShomarehBarnameh"), QStringLiteral("KalaCode"),
                              QStringLiteral("KalaDsc"), QStringLiteral("Vahed"), QStringLiteral("Meghdar"),
                              QStringLiteral("Factorha"), QStringLiteral("MeghdarDarFactor")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Text, DbType::Decimal, DbType::Text, DbType::Decimal});
    for (int i = 0; i < links.rowCount();) {
        const Decimal radif = decimalOf(links.value(i, 5));
        QStringList invoices;
        Decimal tied;
        const int first = i;
        for (; i < links.rowCount() && decimalOf(links.value(i, 5)) == radif; ++i) {
            if (dbvalue::isNull(links.value(i, 10)))
                continue;
            if (!invoices.contains(textOf(links.value(i, 10))))
                invoices << textOf(links.value(i, 10));
            tied += decimalOf(links.value(i, 11));
        }
        const auto at = [&](int column) { return links.value(first, column); };
        out.rows.append({shownDay(textOf(at(0))), at(1), textOf(at(2)), stateName(at(3)), textOf(at(4)), at(6), at(7), at(8),
                         at(9), invoices.isEmpty() ? QStringLiteral("بدون فاكتور") : invoices.join(kInvoiceSeparator),
                         invoices.isEmpty() ? QVariant() : dbvalue::fromDecimal(tied)});
    }
    c.addResult(std::move(out));
    return 0;
}

// Identification cards: the cards of the warehouse's final receipts, withdrawn cards left out,
// with what the issues drew on them (dbo.GetsumSadereh) and what is left; choice 1 keeps the
// cards with something left, a date the cards expiring (Shamsi) on or before it. A card stored
// on a row that carries none (a receipt correction's) is no stock, as in the open-card list.
int rptKartShenasaee(ProcContext &c)
{
    Conditions w;
    w.add(QStringLiteral("s.VemakID = ? AND s.Vaziyat >= 4 AND c.MeghdareVaredeh IS NOT NULL AND c.MeghdareSadereh IS NULL "
                         "AND ISNULL(c.Ebtal, 0) = 0"),
          {c.arg(0)});
    w.add(QLatin1String(kCardHomeCondition));
    w.optional(QStringLiteral("c.KalaID = ?"), c.arg(1));
    if (const std::optional<shamsi::Date> until = dateOfArgument(c.arg(3)))
        w.add(shamsi::storedRangeCondition(QStringLiteral("c.ShExpireDate"), std::nullopt, *until));
    const bool leftOnly = !c.isNull(2) && c.integer(2) == 1;
    const ResultSet cards = c.query(
        QStringLiteral("SELECT k.KalaCode + ' - ' + k.Dsc AS Kala, c.ShomarehKart, s.Shomareh, s.Date, c.BatchNum, c.ShExpireDate, "
                       "c.MExpireDate, c.MeghdareVaredeh, dbo.GetsumSadereh(c.KarteShenasaeeSN1) "
                       "FROM Vemak..aKarteShenasaee1 c INNER JOIN Vemak..aSanad s ON s.SanadSN = c.SanadID "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = c.KalaID WHERE %1 "
                       "ORDER BY CONVERT(bigint, k.KalaCode), c.ShomarehKart, c.KarteShenasaeeSN1")
            .arg(w.text()),
        w.params);
    ResultSet out = resultOf({QStringLiteral("Kala"), QStringLiteral("ShomarehKart"), QStringLiteral("ShomarehResid"),
                              QStringLiteral("TarikhResid"), QStringLiteral("BatchNum"), QStringLiteral("ShExpireDate"),
                              QStringLiteral("MExpireDate"), QStringLiteral("MeghdarKart"), QStringLiteral("Bardasht"),
                              QStringLiteral("Mandeh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal});
    for (const QVector<QVariant> &r : cards.rows) {
        const Decimal held = decimalOf(r.at(7));
        const Decimal drawn = decimalOf(r.at(8));
        if (leftOnly && !(held - drawn > Decimal()))
            continue;
        // The Shamsi expiry as the card prints it, yy/mm/dd.
        const QString expiry = textOf(r.at(5)).trimmed();
        const QString shownExpiry =
            expiry.size() == 6 ? expiry.left(2) + u'/' + expiry.mid(2, 2) + u'/' + expiry.right(2) : expiry;
        out.rows.append({r.at(0), textOf(r.at(1)), textOf(r.at(2)), shownDay(textOf(r.at(3))), r.at(4), shownExpiry, r.at(6),
                         dbvalue::fromDecimal(held), dbvalue::fromDecimal(drawn), dbvalue::fromDecimal(held - drawn)});
    }
    c.addResult(std::move(out));
    return 0;
}

}  // namespace vemak::server::money

namespace vemak::server {

void registerMoneyReportProcedures()
{
    using namespace money;
    const char *date = "varchar(10)";
    const char *choice = "varchar(10)";
    const auto report = [](const char *name, QVector<ProcParam> params, std::function<int(ProcContext &)> body) {
        registerProcedure({QString::fromLatin1(name), kWarehouse, std::move(params), std::move(body), ProcAccess::ReadsOnly});
    };
    report("spr_ViewSarjamRiali",
           {in("@VemakSN", kKeyType), in("@ToDate", date), in("@NoeVemakID", kKeyType), in("@GorooheKalaID", kKeyType)},
           viewSarjamRiali);
    report("spr_AmalkardRiali",
           {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@NoeVemakID", kKeyType),
            in("@GorooheKalaID", kKeyType)},
           amalkardRiali);
    report("spr_KardexRialiKala",
           {in("@VemakSN", kKeyType), in("@KalaID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
            in("@ToDate", date)},
           kardexRialiKala);
    report("spr_ViewAllAsnadRiali",
           {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@NoeVemakID", kKeyType),
            in("@TarakoneshID", "int")},
           viewAllAsnadRiali);
    report("spr_GardeshAghlam_SarJam",
           {in("@UserID", "int"), in("@FromDate", date), in("@ToDate", date), in("@GorooheKalaID", kKeyType)},
           gardeshAghlamSarJam);
    report("spr_GardeshAghlam_Tafsili",
           {in("@UserID", "int"), in("@FromDate", date), in("@ToDate", date), in("@KalaID", kKeyType),
            in("@GorooheKalaID", kKeyType)},
           gardeshAghlamTafsili);
    report("Spr_Sarjam_Last_Nerkh",
           {in("@VemakSN", kKeyType), in("@ToDate", date), in("@NoeVemakID", kKeyType), in("@GorooheKalaID", kKeyType)},
           sarjamLastNerkh);
    report("spr_HazineHaml",
           {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@TarafeSanadID", kKeyType)},
           hazineHaml);
    report("spr_ResidhaRozaneh",
           {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@TarafeSanadID", kKeyType)},
           residhaRozaneh);
    report("spr_RptKartShenasaee",
           {in("@VemakSN", kKeyType), in("@KalaID", kKeyType), in("@FaghatMandeh", choice), in("@EnghezaDate", date)},
           rptKartShenasaee);
}

}  // namespace vemak::server
