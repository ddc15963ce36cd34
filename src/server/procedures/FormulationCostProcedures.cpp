// The finished cost by formulation ("sp_sakhtar_gheymat2_vemak"): the materials of each
// finished product of the production planning, priced at their average receipt rate in one
// warehouse over a date range.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

// A product's structure is its procurement structure of the lowest key (the one the kardex reads).
// Rate = Σ value ÷ Σ quantity of the warehouse's final receipt rows (types below 100) in the range that have both; 0 without any.
int formulationCostReport(ProcContext &c)
{
    ReportWhere receipts;
    receipts.key(QStringLiteral("r.SanadVemakID"), c.arg(2));
    receipts.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(0), c.arg(1));
    receipts.add(QStringLiteral("s.TarakoneshID < 100 AND s.Vaziyat >= 4 AND r.MeghdareVaredeh > 0"));
    ReportWhere products;
    if (!isOpenRangeEnd(c.arg(3)))
        products.add(QStringLiteral("p.KalaSN >= ?"), {c.arg(3)});
    if (!isOpenRangeEnd(c.arg(4)))
        products.add(QStringLiteral("p.KalaSN <= ?"), {c.arg(4)});
    c.addResult(c.query(
        QStringLiteral(
            "SELECT pk.Dsc AS productname, mk.KalaCode AS kalacode, mk.Dsc AS kalaname, "
            "ISNULL(a.Rate, 0) AS avg_nerkh, l.Meghdar * ISNULL(a.Rate, 0) AS finalprice "
            "FROM ProductPlanning..pFinalProductVesselKarton p "
            "INNER JOIN Vemak..aKala pk ON pk.KalaSN = p.KalaSN "
            "INNER JOIN Dededizer..tSakhtarRadif l "
            "ON l.SakhtarID = (SELECT MIN(t.SakhtarSN) FROM Dededizer..tSakhtar t WHERE t.KalaID = p.KalaSN) "
            "INNER JOIN Vemak..aKala mk ON mk.KalaSN = l.KalaID "
            "LEFT JOIN (SELECT m.KalaID, ROUND(1.0 * SUM(m.Rial) / SUM(m.MeghdareVaredeh), 3) AS Rate "
            "FROM (SELECT r.KalaID, r.MeghdareVaredeh, %3 AS Rial "
            "FROM Vemak..aRadifeSanad r "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
            "WHERE r.KalaID IN (SELECT KalaID FROM Dededizer..tSakhtarRadif) AND %1) m "
            "WHERE m.Rial > 0 "
            "GROUP BY m.KalaID) a ON a.KalaID = l.KalaID "
            "WHERE %2 "
            "ORDER BY CONVERT(bigint, pk.KalaCode), p.KalaSN, CONVERT(bigint, mk.KalaCode), l.SakhtarRadifSN")
            .arg(receipts.text(), products.text(), rowMoney(QStringLiteral("mr.GheymateVaredeh"), QStringLiteral("r"))),
        receipts.params + products.params));
    return 0;
}

}  // namespace

void registerFormulationCostProcedures()
{
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("sp_sakhtar_gheymat2_vemak"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@VemakID", kKeyType),
                        in("@FromKalaSN", kKeyType), in("@ToKalaSN", kKeyType)},
                       formulationCostReport, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
