// The procedures of the report filter panel's screens: the document control list
// ("spr_ControlAsnad_Date"), the net consumption of the production units
// ("spr_KhalesMasraf") and the selective summary ("spr_SarjamEnte"). The filter arguments
// follow ReportFilters.h.
//
// Totals are SQL aggregates over the document rows' own copies of their header's warehouse,
// type, date and state (IX_aRadifeSanad_VemakNoe), so a year of a large table is one index
// range per warehouse and no row is held in memory.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

constexpr int kReportProductionIssue = 106;   // حواله توليد
constexpr int kReportProductionReturn = 6;    // برگشت از توليد
constexpr int kReportFinalState = 4;

// Which date of a document the control's range is on (@Kind, the screen's "مغايرت بر اساس:").
constexpr int kControlByFinalDate = 2;

// Final receipts of one warehouse and type, one line per document row, with the arrival
// notice the document was received on and the notice's gate record. @Marja, when given,
// keeps the documents made on that reference document; @Kind 2 puts the range on the date
// a final document counts from (its effective date, else its own), any other value on the
// date it was made.
int controlAsnadReport(ProcContext &c)
{
    ReportWhere w;
    w.key(QStringLiteral("s.VemakID"), c.arg(0));
    w.key(QStringLiteral("s.NoeVemakID"), c.arg(1));
    const bool byFinalDate = !dbvalue::isNull(c.arg(7)) && dbvalue::toText(c.arg(7)).toInt() == kControlByFinalDate;
    w.dates(byFinalDate ? QStringLiteral("ISNULL(s.MoaserDate, s.Date)") : QStringLiteral("s.Date"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.optionalKey(QStringLiteral("s.MarjaSanadID"), c.arg(6));
    w.add(QStringLiteral("s.TarakoneshID < 100 AND s.Vaziyat >= %1").arg(kReportFinalState));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS [وماک], dbo.FDate(s.Date) AS [تاريخ], s.Shomareh AS [شماره], ts.Dsc AS [فرستنده], "
            "b.NameRanandeh AS [نام راننده], b.ShomarehGovahinameh AS [شماره گواهينامه], "
            "b.BongaheBarbari AS [بنگاه باربري], b.ShomarehMashin AS [شماره ماشين], "
            "ISNULL(g.TimeVorood, b.TimeVorood) AS [ساعت ورود], ISNULL(g.VaznePor, b.VaznePor) AS [وزن ماشين پر], "
            "ISNULL(g.VazneKhali, b.VazneKhali) AS [وزن ماشين خالي], b.Vaziyat AS [وضعيت], "
            "b.Tozih AS [توضيحات اطلاعيه ورود], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], "
            "r.MeghdareVaredeh AS [مقدار] "
            "FROM Vemak..aSanad s "
            "INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "LEFT JOIN Vemak..aBarnameh b ON b.BarnamehSN = s.BarnamehID "
            "LEFT JOIN Vemak..aVoroodKhorooj g ON g.VoroodKhoroojId = b.VoroodKhoroojId "
            "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = ISNULL(s.TarafeSanadID, b.TarafeSanadID) "
            "WHERE %1 "
            "ORDER BY s.Date, s.Shomareh, s.SanadSN, r.RadifeSanadSN")
            .arg(w.text()),
        w.params));
    return 0;
}

// Per warehouse and goods: issued to production, returned from it and the net, in quantity
// and in rials (the rows' money values, every cost kind).
int khalesMasrafReport(ProcContext &c)
{
    ReportWhere w;
    w.keyList(QStringLiteral("r.SanadVemakID"), c.arg(0));
    w.keyList(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    w.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.groupRange(QStringLiteral("k.GorooheKalaID"), c.arg(6), c.arg(7));
    w.lowestState(QStringLiteral("s.Vaziyat"), c.arg(8));
    w.add(QStringLiteral("s.TarakoneshID IN (%1, %2)").arg(kReportProductionIssue).arg(kReportProductionReturn));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS [وماک], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], "
            "SUM(ISNULL(r.MeghdareSadereh, 0)) AS [مقدار حواله توليد], "
            "SUM(ISNULL(r.MeghdareVaredeh, 0)) AS [مقدار برگشت از توليد], "
            "SUM(ISNULL(r.MeghdareSadereh, 0)) - SUM(ISNULL(r.MeghdareVaredeh, 0)) AS [خالص مصرف], "
            "SUM(CASE WHEN s.TarakoneshID = %1 THEN ISNULL(m.Rial, 0) ELSE 0 END) AS [ريال حواله توليد], "
            "SUM(CASE WHEN s.TarakoneshID = %2 THEN ISNULL(m.Rial, 0) ELSE 0 END) AS [ريال برگشت از توليد], "
            "SUM(CASE WHEN s.TarakoneshID = %1 THEN ISNULL(m.Rial, 0) ELSE -ISNULL(m.Rial, 0) END) "
            "AS [خالص مصرف ريالي] "
            "FROM Vemak..aRadifeSanad r "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = r.SanadVemakID "
            "LEFT JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateSadereh, 0) + ISNULL(GheymateVaredeh, 0)) AS Rial "
            "FROM Vemak..aRialeSanad GROUP BY RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN "
            "WHERE %3 "
            "GROUP BY v.VemakCode, v.Dsc, k.KalaCode, k.Dsc "
            "ORDER BY v.VemakCode, CONVERT(bigint, k.KalaCode)")
            .arg(kReportProductionIssue)
            .arg(kReportProductionReturn)
            .arg(w.text()),
        w.params));
    return 0;
}

// Per goods and listed transaction of one warehouse and type: received, issued and the
// number of documents.
int sarjamEnteReport(ProcContext &c)
{
    ReportWhere w;
    w.key(QStringLiteral("r.SanadVemakID"), c.arg(0));
    w.key(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    w.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.lowestState(QStringLiteral("s.Vaziyat"), c.arg(6));
    w.keyList(QStringLiteral("s.TarakoneshID"), c.arg(7));
    c.addResult(c.query(
        QStringLiteral("SELECT v.Dsc AS [وماک], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], t.Dsc AS [تراكنش], "
                       "SUM(ISNULL(r.MeghdareVaredeh, 0)) AS [مقدار وارده], "
                       "SUM(ISNULL(r.MeghdareSadereh, 0)) AS [مقدار صادره], "
                       "COUNT(DISTINCT s.SanadSN) AS [تعداد اسناد] "
                       "FROM Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = r.SanadVemakID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "WHERE %1 "
                       "GROUP BY v.Dsc, k.KalaCode, k.Dsc, t.Tartib, t.Dsc "
                       "ORDER BY CONVERT(bigint, k.KalaCode), t.Tartib")
            .arg(w.text()),
        w.params));
    return 0;
}

}  // namespace

void registerFilterReportProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("spr_ControlAsnad_Date"), kWarehouse,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
                        in("@ToDate", date), in("@FromKalaCode", "float"), in("@ToKalaCode", "float"),
                        in("@Marja", kKeyType), in("@Kind", "smallint")},
                       controlAsnadReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_KhalesMasraf"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@FromDate", date), in("@ToDate", date),
                        in("@FromKalaCode", "float"), in("@ToKalaCode", "float"), in("@FromGoroohCode", "float"),
                        in("@ToGoroohCode", "float"), in("@Vaziyat", "smallint")},
                       khalesMasrafReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_SarjamEnte"), kWarehouse,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
                        in("@ToDate", date), in("@FromKalaCode", "float"), in("@ToKalaCode", "float"),
                        in("@Vaziyat", "smallint"), in("@TarakoneshIDs", list)},
                       sarjamEnteReport, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
