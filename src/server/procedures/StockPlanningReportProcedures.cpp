// The stock-planning reports' procedures: the reorder-point list, the ordering-parameter report
// and the two slow-moving goods reports. Each figures its goods in one grouped statement, so
// memory stays flat whatever the size of the document rows.
//
// Rule: a goods item's ordering parameters are its latest aSefareshParam row dated not after the
// report day; its stock is the documents' available stock (kAvailableSum) of the report day's year
// up to that day; a slow-moving item has stock at the to-date and, in its warehouse and type, few
// enough issues (quantity or documents) from the from-date to the days-after window's end, no
// receipt of the listed types in the days-before window and no issue in the days-without window.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/os/Clock.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

shamsi::Date planningReportDay(const QVariant &argument)
{
    const std::optional<shamsi::Date> day = dateOfArgument(reportDateArgument(argument));
    return day ? *day : shamsi::fromGregorian(os::clock().now().date());
}

shamsi::Date shiftedDay(const shamsi::Date &day, qint64 days)
{
    return shamsi::fromGregorian(shamsi::toGregorian(day).addDays(days));
}

// The ordering-parameter row in force at `day` for the goods item k.KalaSN, as a condition on p,
// by the rule of V_aSefareshParam_ForMatlob and _Kol: in a warehouse its own latest row before
// the goods' latest row without warehouse; over every warehouse (no warehouse given) the goods'
// row without warehouse only. Another warehouse's row never counts.
shamsi::StoredCondition paramInForce(const shamsi::Date &day, const QVariant &vemak)
{
    const shamsi::StoredCondition upTo = shamsi::storedRangeCondition(QStringLiteral("q.SefareshDate"), std::nullopt, day);
    const bool oneWarehouse = !isOpenRangeEnd(vemak);
    QVariantList params;
    if (oneWarehouse)
        params << vemak;
    params << upTo.params;
    return {QStringLiteral("p.SefareshParamSN = (SELECT TOP 1 q.SefareshParamSN FROM Vemak..aSefareshParam q "
                           "WHERE q.KalaID = k.KalaSN AND %1 AND %2 ORDER BY %3%4, q.SefareshParamSN DESC)")
                .arg(oneWarehouse ? QStringLiteral("(q.VemakID = ? OR q.VemakID IS NULL)") : QStringLiteral("q.VemakID IS NULL"),
                     upTo.sql, oneWarehouse ? QStringLiteral("CASE WHEN q.VemakID IS NULL THEN 1 ELSE 0 END, ") : QString(),
                     shamsi::storedDateOrder(QStringLiteral("q.SefareshDate"), true)),
            params};
}

// The available stock of k.KalaSN at `day`, over the warehouse when one is given.
QString stockAt(const shamsi::Date &day, const QVariant &vemak, QVariantList &params)
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), day);
    QString sql = QStringLiteral("ISNULL((SELECT %1 FROM Vemak..aRadifeSanad r WHERE r.KalaID = k.KalaSN").arg(kAvailableSum);
    if (!isOpenRangeEnd(vemak)) {
        sql += QStringLiteral(" AND r.SanadVemakID = ?");
        params << vemak;
    }
    params << year.params;
    return sql + QStringLiteral(" AND ") + year.sql + QStringLiteral("), 0)");
}

// SP_SefareshTime_Products: goods at or below their reorder point today, stock over every warehouse.
int sefareshTimeProducts(ProcContext &c)
{
    const shamsi::Date today = shamsi::fromGregorian(os::clock().now().date());
    QVariantList params;
    const QString stock = stockAt(today, QVariant(), params);
    const shamsi::StoredCondition inForce = paramInForce(today, QVariant());
    params << inForce.params;
    c.addResult(c.query(QStringLiteral("SELECT KalaCode, KalaDsc, StockAmount, SefareshPoint, MojoodiMin AS 'حداقل موجودي', "
                                       "MojoodiMax AS 'حداكثر موجودي', Matlob AS 'سطح مطلوب' FROM "
                                       "(SELECT k.KalaCode, k.Dsc AS KalaDsc, %1 AS StockAmount, p.SefareshPoint, p.MojoodiMin, "
                                       "p.MojoodiMax, p.Matlob FROM Vemak..aKala k INNER JOIN Vemak..aSefareshParam p ON p.KalaID = k.KalaSN "
                                       "WHERE %2) x WHERE SefareshPoint IS NOT NULL AND StockAmount <= SefareshPoint "
                                       "ORDER BY CONVERT(bigint, KalaCode)")
                            .arg(stock, inForce.sql),
                        params));
    return 0;
}

// SP_SefareshParam_DarkhastKala (date, request type, group to, group from, goods from, goods to,
// warehouse): the goods the request type lists (v_tDarkhastXKala's table; 0: any) in the ranges with a
// row in force at the date.
int sefareshParamDarkhastKala(ProcContext &c)
{
    const shamsi::Date day = planningReportDay(c.arg(0));
    QVariantList params;
    const QString stock = stockAt(day, c.arg(6), params);
    const shamsi::StoredCondition inForce = paramInForce(day, c.arg(6));
    ReportWhere w;
    w.add(inForce.sql, inForce.params);
    if (!isOpenRangeEnd(c.arg(1)))
        w.add(QStringLiteral("k.KalaSN IN (SELECT KalaID FROM Dededizer..tTKhadamatXKala WHERE TKhadamatID = ?)"), {c.arg(1)});
    w.groupRange(QStringLiteral("k.GorooheKalaID"), c.arg(3), c.arg(2));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    params << w.params;
    c.addResult(c.query(QStringLiteral("SELECT k.KalaCode, g.Dsc AS GorooheKalaDsc, k.Dsc AS KalaName, vs.Dsc AS VahedDsc, %1 AS Mojoodi, "
                                       "p.MojoodiMin, p.SefareshPoint, p.MojoodiMax, p.SefareshOpt, p.Matlob "
                                       "FROM Vemak..aKala k INNER JOIN Vemak..aSefareshParam p ON p.KalaID = k.KalaSN "
                                       "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                       "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
                                       "WHERE %2 ORDER BY CONVERT(bigint, k.KalaCode)")
                            .arg(stock, w.text()),
                        params));
    return 0;
}

// A day count argument: NULL, 0 or less leaves its window out.
std::optional<qint64> windowDays(ProcContext &c, int index)
{
    const std::optional<Decimal> d = c.decimal(index);
    if (!d || d->toDouble() < 1)
        return std::nullopt;
    return qint64(d->toDouble());
}

// A stored date text ordered by day across the century: '13' or '14' before it.
QString dayKey(const QString &column)
{
    return QStringLiteral("CASE WHEN %1 >= '500101' THEN '13' + %1 ELSE '14' + %1 END").arg(column);
}

// spr_KalaRaked_4 and spr_RialeKalaRaked_1 (warehouses, types, from, to, goods from, goods to, group
// from, group to, lowest state, basis, most consumed, most issue documents, days before, days after,
// days without consumption, receipt types): the slow-moving goods per warehouse and type.
int slowMovingGoods(ProcContext &c, bool rial)
{
    const shamsi::Date to = planningReportDay(c.arg(3));
    const std::optional<shamsi::Date> from = dateOfArgument(reportDateArgument(c.arg(2)));
    const std::optional<qint64> before = windowDays(c, 12);
    const std::optional<qint64> after = windowDays(c, 13);
    const std::optional<qint64> without = windowDays(c, 14);
    const shamsi::Date issuesTo = after ? shiftedDay(to, *after) : to;

    QVariantList params;
    QStringList sums;
    const auto when = [&params, &sums](const QString &condition, const QVariantList &values, const QString &then, const QString &name) {
        sums << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3").arg(condition, then, name);
        params << values;
    };
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), to);
    when(year.sql, year.params,
         QStringLiteral("CASE WHEN r.SanadVaredeh = 1 THEN CASE WHEN r.SanadNahaee = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END "
                        "ELSE -ISNULL(r.MeghdareSadereh, 0) END"),
         QStringLiteral("Mojodi"));
    QString counted = QStringLiteral("1 = 1");
    QVariantList countedParams;
    if (!dbvalue::isNull(c.arg(8)) && c.integer(8) > 0) {
        counted = QStringLiteral("s.Vaziyat >= ?");
        countedParams << c.integer(8);
    }
    const shamsi::StoredCondition issueDays = shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), from, issuesTo);
    const QString issue = QStringLiteral("r.SanadVaredeh = 0 AND %1 AND %2").arg(counted, issueDays.sql);
    when(issue, countedParams + issueDays.params, QStringLiteral("ISNULL(r.MeghdareSadereh, 0)"), QStringLiteral("Masraf"));
    sums << QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN r.SanadID END) AS TedadGardesh").arg(issue);
    params << countedParams << issueDays.params;
    const shamsi::StoredCondition upTo = shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), std::nullopt, to);
    sums << QStringLiteral("MAX(CASE WHEN r.SanadVaredeh = 1 AND %1 THEN %2 END) AS LastVorood").arg(upTo.sql, dayKey(QStringLiteral("r.SanadMoaserDate")));
    params << upTo.params;
    sums << QStringLiteral("MAX(CASE WHEN r.SanadVaredeh = 0 AND %1 AND %2 THEN %3 END) AS LastMasraf")
                .arg(counted, upTo.sql, dayKey(QStringLiteral("r.SanadMoaserDate")));
    params << countedParams << upTo.params;
    if (before) {
        const shamsi::StoredCondition days =
            shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), shiftedDay(to, 1 - *before), to);
        ReportWhere types;
        types.keyList(QStringLiteral("s.TarakoneshID"), c.arg(15));
        when(QStringLiteral("r.SanadVaredeh = 1 AND %1 AND %2").arg(types.text(), days.sql), types.params + days.params,
             QStringLiteral("1"), QStringLiteral("RecentReceipts"));
    }
    if (without) {
        const shamsi::StoredCondition days =
            shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), shiftedDay(to, 1 - *without), to);
        when(QStringLiteral("r.SanadVaredeh = 0 AND %1 AND %2").arg(counted, days.sql), countedParams + days.params, QStringLiteral("1"),
             QStringLiteral("RecentIssues"));
    }
    if (rial) {
        when(QStringLiteral("r.SanadVaredeh = 1 AND r.SanadNahaee = 1 AND rs.Rial IS NOT NULL AND %1").arg(year.sql), year.params,
             QStringLiteral("ISNULL(r.MeghdareVaredeh, 0)"), QStringLiteral("ValuedIn"));
        when(QStringLiteral("r.SanadVaredeh = 1 AND r.SanadNahaee = 1 AND %1").arg(year.sql), year.params,
             QStringLiteral("ISNULL(rs.Rial, 0)"), QStringLiteral("ValuedRial"));
    }

    // The rows any figure reads: from the earliest window start to the issues' end.
    shamsi::Date earliest{to.year, 1, 1};
    for (const std::optional<shamsi::Date> &start :
         {from, before ? std::optional(shiftedDay(to, 1 - *before)) : std::nullopt,
          without ? std::optional(shiftedDay(to, 1 - *without)) : std::nullopt}) {
        if (start && shamsi::dayNumber(*start) < shamsi::dayNumber(earliest))
            earliest = *start;
    }
    ReportWhere w;
    const shamsi::StoredCondition rows = shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), earliest, issuesTo);
    w.add(rows.sql, rows.params);
    if (!c.text(0).trimmed().isEmpty())
        w.keyList(QStringLiteral("r.SanadVemakID"), c.arg(0));
    if (!c.text(1).trimmed().isEmpty())
        w.keyList(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.groupRange(QStringLiteral("k.GorooheKalaID"), c.arg(6), c.arg(7));
    params << w.params;

    ReportWhere having;
    having.add(QStringLiteral("Mojodi > 0"));
    const bool byCount = c.text(9).trimmed().compare(u"GARDESH", Qt::CaseInsensitive) == 0;
    const std::optional<Decimal> most = c.decimal(byCount ? 11 : 10);
    if (most && most->toDouble() != 0)
        having.add(byCount ? QStringLiteral("TedadGardesh <= ?") : QStringLiteral("Masraf <= ?"), {decimalValue(*most)});
    if (before)
        having.add(QStringLiteral("RecentReceipts = 0"));
    if (without)
        having.add(QStringLiteral("RecentIssues = 0"));
    params << having.params;

    const QString rialColumns =
        rial ? QStringLiteral(", CASE WHEN x.ValuedIn > 0 THEN CONVERT(decimal(38,6), x.ValuedRial / x.ValuedIn) ELSE 0 END "
                              "AS 'نرخ ميانگين', "
                              "CASE WHEN x.ValuedIn > 0 THEN x.Mojodi * x.ValuedRial / x.ValuedIn ELSE 0 END AS 'ريال موجودي'")
             : QString();
    const QString rialJoin = rial ? QStringLiteral("LEFT JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) AS Rial "
                                                   "FROM Vemak..aRialeSanad GROUP BY RadifeSanadID) rs ON rs.RadifeSanadID = r.RadifeSanadSN ")
                                  : QString();
    ResultSet result = c.query(
        QStringLiteral("SELECT v.Dsc AS 'وماک', nv.Dsc AS 'نوع وماک', k.KalaCode AS 'كد كالا', k.Dsc AS 'نام كالا', "
                       "vs.Dsc AS 'واحد', x.Mojodi AS 'موجودي', x.Masraf AS 'مصرف', x.TedadGardesh AS 'تعداد گردش', "
                       "dbo.FormatDate(SUBSTRING(x.LastVorood, 3, 6)) AS 'تاريخ آخرين رسيد', "
                       "dbo.FormatDate(SUBSTRING(x.LastMasraf, 3, 6)) AS 'تاريخ آخرين مصرف'%1 "
                       "FROM (SELECT r.SanadVemakID, r.SanadNoeVemakID, r.KalaID, %2 FROM Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID %3"
                       "WHERE %4 GROUP BY r.SanadVemakID, r.SanadNoeVemakID, r.KalaID) x "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID "
                       "LEFT JOIN Vemak..aVemak v ON v.VemakSN = x.SanadVemakID "
                       "LEFT JOIN Vemak..aNoeVemak nv ON nv.NoeVemakSN = x.SanadNoeVemakID "
                       "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "WHERE %5 ORDER BY v.Dsc, nv.Dsc, CONVERT(bigint, k.KalaCode)")
            .arg(rialColumns, sums.join(QStringLiteral(", ")), rialJoin, w.text(), having.text()),
        params);
    // The average rate and the stock's value with the places the server gives them (the
    // average as an average, decimal(38,6); stock × money ÷ quantity, decimal(38,6)):
    // docs/decisions.md, "Scale of averages and ratios".
    if (rial) {
        for (const int column : {10, 11})
            setColumnScale(result, column, 6);
    }
    c.addResult(std::move(result));
    return 0;
}

int kalaRaked4(ProcContext &c)
{
    return slowMovingGoods(c, false);
}

int rialeKalaRaked1(ProcContext &c)
{
    return slowMovingGoods(c, true);
}

}  // namespace

void registerStockPlanningReportProcedures()
{
    const QString vemak = QStringLiteral("Vemak");
    registerProcedure({QStringLiteral("SP_SefareshTime_Products"), vemak, {}, sefareshTimeProducts, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_SefareshParam_DarkhastKala"), vemak,
                       {in("@Date", "varchar(10)"), in("@TKhadamatID", kKeyType), in("@ToGroup", "float"),
                        in("@FromGroup", "float"), in("@FromKala", "float"), in("@ToKala", "float"),
                        in("@VemakID", kKeyType)},
                       sefareshParamDarkhastKala, ProcAccess::ReadsOnly});
    const QVector<ProcParam> slowMoving{
        in("@VemakIDs", "varchar(8000)"), in("@NoeVemakIDs", "varchar(8000)"), in("@FromDate", "varchar(10)"),
        in("@ToDate", "varchar(10)"),     in("@FromKala", "float"),            in("@ToKala", "float"),
        in("@FromGroup", "float"),        in("@ToGroup", "float"),             in("@Vaziyat", DbType::Int16),
        in("@Mabna", "varchar(10)"),      in("@MaxMasraf", "float"),           in("@MaxGardesh", "float"),
        in("@BeforeDays", "float"),       in("@AfterDays", "float"),           in("@NoMasrafDays", "float"),
        in("@Tarakonesh", "varchar(8000)")};
    registerProcedure({QStringLiteral("spr_KalaRaked_4"), vemak, slowMoving, kalaRaked4, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_RialeKalaRaked_1"), vemak, slowMoving, rialeKalaRaked1, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
