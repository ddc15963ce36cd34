// The daily profit and loss of a year (1403, goods mode) as its screen runs it, on the report
// benchmark's files with the cost benchmark's production, structures and sales, against the
// raw SQLite aggregates it needs on the same file in the same run: the year's sales per
// product, its production and commission per product, the structure materials' valued
// receipts, and the value of its production issues.
//
//   vemak_bench_reports --profit     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (flat: the 1M file's runs add no more than the 100k file's).

#include "ReportBench.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <cstdio>

using namespace vemak;

namespace {

const char *const kRawProfitAggregates[] = {
    "SELECT MahsolID, SUM(CASE WHEN Bargasht = 0 THEN Rial ELSE 0 END), SUM(CASE WHEN Bargasht <> 0 THEN Rial ELSE 0 END), "
    "SUM(CASE WHEN Bargasht = 0 THEN Tedadbotry ELSE -Tedadbotry END) FROM Std_ForooshRoozaneh "
    "WHERE Date >= '030101' AND Date <= '031230' GROUP BY MahsolID",
    "SELECT r.KalaID, SUM(r.MeghdareVaredeh) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE s.TarakoneshID = 10 AND s.Vaziyat >= 4 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "GROUP BY r.KalaID",
    "SELECT r.KalaID, SUM(m.Rial), SUM(r.MeghdareVaredeh) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN (SELECT RadifeSanadID, SUM(IFNULL(GheymateVaredeh, 0)) AS Rial FROM aRialeSanad GROUP BY RadifeSanadID) m "
    "ON m.RadifeSanadID = r.RadifeSanadSN WHERE r.KalaID IN (SELECT KalaID FROM Dededizer.tSakhtarRadif) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' AND s.TarakoneshID < 100 AND s.Vaziyat >= 4 "
    "AND r.MeghdareVaredeh > 0 AND m.Rial > 0 GROUP BY r.KalaID",
    "SELECT SUM(IFNULL(x.GheymateSadereh, 0)) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN aRialeSanad x ON x.RadifeSanadID = r.RadifeSanadSN WHERE s.TarakoneshID = 106 AND s.Vaziyat >= 4 "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230'",
};

}  // namespace

int benchProfitAndLoss(bench::BenchProgram &program,
                       const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare)
{
    return reportbench::costFileBench(
        program, prepare, "sp_RptSoodAndZiyan",
        [](datalib::Connection &c) {
            int lines = 0;
            const double ms = bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("sp_RptSoodAndZiyan"), [&] {
                    lines = c.SPRecordset(QStringLiteral("sp_RptSoodAndZiyan"),
                                          {datalib::SpArg::in(QString(), DbType::Text),
                                           datalib::SpArg::in(reportbench::periodStart(), DbType::Text),
                                           datalib::SpArg::in(QStringLiteral("031230"), DbType::Text), datalib::SpArg::in(0, DbType::Int32)})
                                .recordCount();
                });
            });
            bench::workDone(lines > 0, QStringLiteral("sp_RptSoodAndZiyan gave no products sold"));
            return ms;
        },
        std::vector<const char *>(std::begin(kRawProfitAggregates), std::end(kRawProfitAggregates)));
}
