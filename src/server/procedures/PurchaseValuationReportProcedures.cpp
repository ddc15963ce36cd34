// The procedures of two money reports on receipts: the price comparison of a range of receipt
// dates against the period of the same length just before it ("_sp_GetGheymat"), and the days
// between the registration of a final purchase receipt and its first money value
// ("sp_getDiffDayBetweenSanadDateAndRialDate"). The filter arguments follow ReportFilters.h.
//
// Both are one SQL aggregate each: the comparison reads the two periods in one pass over the
// receipts of both and groups by goods item, so no row is held in memory.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

constexpr int kPurchaseFinalState = 4;
const QString kPurchaseNoRange = QStringLiteral("بازه تاريخ رسيد براي مقايسه قيمت بايد كامل باشد");

// Per goods item received through the listed final receipts within the range: the quantity,
// the average rate of the range and of the equally long period just before it (Σ value ÷ Σ
// quantity over rows holding a money value), and SarfeJooie = (earlier − range average) ×
// quantity, a saving when positive and empty when the earlier period has no valued receipt.
int getGheymat(ProcContext &c)
{
    const std::optional<shamsi::Date> from = dateOfArgument(c.arg(0));
    const std::optional<shamsi::Date> to = dateOfArgument(c.arg(1));
    if (!from || !to)
        throw DbError(kPurchaseNoRange);
    const int first = shamsi::dayNumber(*from);
    const int length = std::max(shamsi::dayNumber(*to) - first + 1, 0);
    const shamsi::Date earlierFrom = shamsi::fromDayNumber(first - length);
    const shamsi::Date earlierTo = shamsi::fromDayNumber(first - 1);
    const shamsi::StoredCondition range = shamsi::storedRangeCondition(QStringLiteral("s.Date"), from, to);

    ReportWhere w;
    const shamsi::StoredCondition both = shamsi::storedRangeCondition(QStringLiteral("s.Date"), earlierFrom, to);
    w.add(both.sql, both.params);
    w.keyList(QStringLiteral("s.TarakoneshID"), c.arg(2));
    w.add(QStringLiteral("s.TarakoneshID < 100 AND s.Vaziyat >= %1 AND r.MeghdareVaredeh > 0").arg(kPurchaseFinalState));
    const QString valued = QStringLiteral("x.Riale IS NOT NULL");
    const QString average = QStringLiteral("1.0 * SUM(CASE WHEN x.InRange = %1 AND %2 THEN x.Riale END) "
                                           "/ SUM(CASE WHEN x.InRange = %1 AND %2 THEN x.Meghdar END)");
    QVariantList params = range.params;
    params << w.params;
    c.addResult(c.query(
        QStringLiteral(
            "SELECT g.KalaCode AS [كد كالا], g.KalaName AS [نام كالا], g.Vahed AS [واحد سنجش], g.Meghdar AS [مقدار رسيد], "
            "g.Earlier AS [ميانگين نرخ دوره قبل], g.Average AS [ميانگين نرخ], "
            "(g.Earlier - g.Average) * g.Meghdar AS SarfeJooie "
            "FROM (SELECT k.KalaCode AS KalaCode, k.Dsc AS KalaName, u.Dsc AS Vahed, "
            "SUM(CASE WHEN x.InRange = 1 THEN x.Meghdar END) AS Meghdar, %1 AS Earlier, %2 AS Average "
            "FROM (SELECT r.KalaID AS KalaID, CASE WHEN %3 THEN 1 ELSE 0 END AS InRange, r.MeghdareVaredeh AS Meghdar, "
            "(SELECT SUM(m.GheymateVaredeh) FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS Riale "
            "FROM Vemak..aSanad s INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN WHERE %4) x "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID "
            "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
            "GROUP BY x.KalaID, k.KalaCode, k.Dsc, u.Dsc HAVING SUM(x.InRange) > 0) g "
            "ORDER BY CONVERT(bigint, g.KalaCode)")
            .arg(average.arg(QStringLiteral("0"), valued), average.arg(QStringLiteral("1"), valued), range.sql, w.text()),
        params));
    return 0;
}

// A goods code the call quotes, compared as the number it is; a text that is no number is
// refused, since it would match no goods.
QVariant purchaseGoodsCode(const QVariant &value)
{
    if (isOpenRangeEnd(value))
        return value;
    bool ok = false;
    const qint64 code = dbvalue::toText(value).trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("كد كالا «%1» عدد نيست").arg(dbvalue::toText(value).trimmed()));
    return code;
}

// One row per final purchase receipt (domestic or foreign purchase) dated in the range: the
// registration is the document's insert stamp, the valuation the first money value stamped
// for its rows; the days between them stay empty while the receipt has no money value.
// Counterparty, warehouse and the goods range (a document holding a row of it) are open at 0.
int diffDaySanadRial(ProcContext &c)
{
    ReportWhere w;
    w.dates(QStringLiteral("s.Date"), c.arg(0), c.arg(1));
    w.optionalKey(QStringLiteral("s.TarafeSanadID"), c.arg(2));
    w.optionalKey(QStringLiteral("s.VemakID"), c.arg(3));
    ReportWhere goods;
    goods.range(QStringLiteral("k.KalaCode"), purchaseGoodsCode(c.arg(4)), purchaseGoodsCode(c.arg(5)));
    if (!goods.sql.isEmpty())
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                             "WHERE r.SanadID = s.SanadSN AND %1)")
                  .arg(goods.text()),
              goods.params);
    w.add(QStringLiteral("s.TarakoneshID IN (1, 2) AND s.Vaziyat >= %1").arg(kPurchaseFinalState));
    const QString shamsiOf = QStringLiteral("dbo.FDate(dbo.JToday(CONVERT(char(10), %1, 20), 'SHORT'))");
    // The first stamp of the document's money rows, reached through the document
    // (IX_aRialeSanad_Sanad): the receipts of the range only, never the whole money table.
    const QString valued = QStringLiteral("(SELECT MIN(mr.IDate) FROM Vemak..aRialeSanad mr "
                                          "WHERE mr.SanadID = s.SanadSN AND mr.RadifeSanadID IS NOT NULL)");
    c.addResult(c.query(
        QStringLiteral("SELECT v.Dsc AS [وماک], s.Shomareh AS [شماره سند], dbo.FDate(s.Date) AS [تاريخ سند], "
                       "t.Dsc AS [طرف حساب], %1 AS [تاريخ ثبت], "
                       "CASE WHEN %5 IS NULL THEN NULL ELSE %2 END AS [تاريخ ريالي], "
                       "DATEDIFF(day, s.IDate, %5) AS [فاصله (روز)] "
                       "FROM Vemak..aSanad s "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                       "LEFT JOIN Vemak..aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID "
                       "WHERE %3 "
                       "ORDER BY %4, s.Shomareh, s.SanadSN")
            .arg(shamsiOf.arg(QStringLiteral("s.IDate")), shamsiOf.arg(valued), w.text(),
                 shamsi::storedDateOrder(QStringLiteral("s.Date"), false), valued),
        w.params));
    return 0;
}

}  // namespace

void registerPurchaseValuationReportProcedures()
{
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("_sp_GetGheymat"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@TarakoneshIDs", "varchar(8000)")}, getGheymat,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_getDiffDayBetweenSanadDateAndRialDate"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@TarafeSanadID", kKeyType),
                        in("@VemakID", kKeyType), in("@FromKalaCode", "varchar(20)"), in("@ToKalaCode", "varchar(20)")},
                       diffDaySanadRial, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
