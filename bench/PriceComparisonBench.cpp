// "_sp_GetGheymat" as the price comparison screen runs it (a year of receipt dates, none of
// the transactions marked, so the nine default receipt codes) on the stocktaking benchmark's
// files of 100,000 and 1,000,000 document rows with their receipts valued, against the raw
// SQLite aggregate of the same two periods on the same file. Printed: the ratio at each size
// (goal: within 2x) and the resident memory the runs added at each size (goal: flat).
//
//   vemak_bench_reports --price-comparison

#include "ReportBench.h"

#include "dataview/ReportCall.h"
#include "platform/datalib/Connection.h"

using namespace vemak;

namespace {

// The year 1403 against the 366 days before it (1401/12/29 to 1402/12/29): per goods item the
// quantity of the year, the average rate of each period over valued rows.
const char *const kRawPriceComparison =
    "SELECT k.KalaCode, k.Dsc, u.Dsc, g.Meghdar, g.Earlier, g.Average, (g.Earlier - g.Average) * g.Meghdar FROM ("
    "SELECT x.KalaID AS KalaID, SUM(CASE WHEN x.InRange = 1 THEN x.Meghdar END) AS Meghdar, "
    "1.0 * SUM(CASE WHEN x.InRange = 0 AND x.Riale IS NOT NULL THEN x.Riale END) "
    "/ SUM(CASE WHEN x.InRange = 0 AND x.Riale IS NOT NULL THEN x.Meghdar END) AS Earlier, "
    "1.0 * SUM(CASE WHEN x.InRange = 1 AND x.Riale IS NOT NULL THEN x.Riale END) "
    "/ SUM(CASE WHEN x.InRange = 1 AND x.Riale IS NOT NULL THEN x.Meghdar END) AS Average "
    "FROM (SELECT r.KalaID AS KalaID, s.Date >= '030101' AS InRange, r.MeghdareVaredeh AS Meghdar, "
    "(SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS Riale "
    "FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN "
    "WHERE s.Date >= '011229' AND s.Date <= '031230' AND s.TarakoneshID IN (1, 2, 3, 5, 7, 8, 10, 11, 18) "
    "AND s.Vaziyat >= 4 AND r.MeghdareVaredeh > 0) x GROUP BY x.KalaID HAVING SUM(x.InRange) > 0) g "
    "JOIN aKala k ON k.KalaSN = g.KalaID LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
    "ORDER BY CAST(k.KalaCode AS INTEGER)";

}  // namespace

namespace vemak::reportbench {

int benchPriceComparison(int argc, char **argv)
{
    return compareWithRaw(
        argc, argv, "_sp_GetGheymat", QStringLiteral("reports-price-comparison-bench"),
        [](bench::BenchDatabase &db, const QString &folder) { return withProductionFamily(db, folder) && withReceiptRates(db, folder); },
        [](datalib::Connection &c) {
            dataview::ReportCall call(QStringLiteral("_sp_GetGheymat"));
            call << dataview::ReportArg::text(periodStart()) << dataview::ReportArg::text(QStringLiteral("031230"))
                 << dataview::ReportArg::text(QStringLiteral("1 , 2 , 3 , 5 , 7 , 8 , 10 , 11 , 18 "));
            return call.run(c).recordCount();
        },
        kRawPriceComparison);
}

}  // namespace vemak::reportbench
