// The slow-moving goods report as its screen runs it: "spr_KalaRaked_4" with the screen's
// sixteen arguments (no warehouse or type chosen, 1403/01/01 to 1403/10/30, open goods range,
// final documents, by quantity issued without a maximum, receipts of the last 20 days and
// issues of the last 30 days left out, every receipt type of the list), against the one
// aggregate that work needs (stock, issued quantity, issue documents and last dates per
// warehouse, type and goods item, with the two windows), prepared on the raw handle of the
// same file. On the stocktaking benchmark's files.
//
//   vemak_bench_reports --slow-moving     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (goal: flat).

#include "BenchSupport.h"
#include "ReportBench.h"

#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <cstdio>

using namespace vemak;

namespace {

// The window ends: 1403/10/30 less 19 and 29 days, thirty days a month.
const QString kRawSlowMoving = QStringLiteral(
    "SELECT v.Dsc, n.Dsc, k.KalaCode, k.Dsc, u.Dsc, x.Mojodi, x.Masraf, x.Tedad, x.LastVorood, x.LastMasraf "
    "FROM (SELECT r.SanadVemakID, r.SanadNoeVemakID, r.KalaID, "
    "SUM(CASE WHEN r.SanadVaredeh = 1 THEN CASE WHEN r.SanadNahaee = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END "
    "ELSE -ISNULL(r.MeghdareSadereh, 0) END) AS Mojodi, "
    "SUM(CASE WHEN r.SanadVaredeh = 0 AND s.Vaziyat >= 4 THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Masraf, "
    "COUNT(DISTINCT CASE WHEN r.SanadVaredeh = 0 AND s.Vaziyat >= 4 THEN r.SanadID END) AS Tedad, "
    "MAX(CASE WHEN r.SanadVaredeh = 1 THEN r.SanadMoaserDate END) AS LastVorood, "
    "MAX(CASE WHEN r.SanadVaredeh = 0 AND s.Vaziyat >= 4 THEN r.SanadMoaserDate END) AS LastMasraf, "
    "SUM(CASE WHEN r.SanadVaredeh = 1 AND s.TarakoneshID = 1 AND r.SanadMoaserDate >= '031011' THEN 1 ELSE 0 END) AS Recent, "
    "SUM(CASE WHEN r.SanadVaredeh = 0 AND s.Vaziyat >= 4 AND r.SanadMoaserDate >= '031001' THEN 1 ELSE 0 END) AS RecentOut "
    "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031030' "
    "GROUP BY r.SanadVemakID, r.SanadNoeVemakID, r.KalaID) x "
    "INNER JOIN aKala k ON k.KalaSN = x.KalaID LEFT JOIN aVemak v ON v.VemakSN = x.SanadVemakID "
    "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = x.SanadNoeVemakID LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
    "WHERE x.Mojodi > 0 AND x.Recent = 0 AND x.RecentOut = 0 ORDER BY v.Dsc, n.Dsc, CONVERT(bigint, k.KalaCode)");

}  // namespace

int slowMovingBench(int argc, char **argv)
{
    bench::BenchProgram program(argc, argv);
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    const std::string raw = bench::translatedSql(kRawSlowMoving);
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-slow-moving-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db)
            return 1;
        datalib::Connection &c = db->connection();
        using dataview::ReportArg;
        dataview::ReportCall call(QStringLiteral("spr_KalaRaked_4"));
        call << ReportArg::empty() << ReportArg::empty() << ReportArg::text(reportbench::periodStart())
             << ReportArg::text(QStringLiteral("031030")) << ReportArg::null() << ReportArg::null() << ReportArg::null()
             << ReportArg::null() << ReportArg::int16(4) << ReportArg::text(QStringLiteral("MASRAF")) << ReportArg::null()
             << ReportArg::null() << ReportArg::number(20) << ReportArg::null() << ReportArg::number(30)
             << ReportArg::text(reportbench::allEntries(
                    c, QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE TarakoneshID < 100 AND TarakoneshID NOT IN "
                                      "(80,81,181,14) ORDER BY Tartib")));
        int lines = 0;
        const qint64 before = bench::residentKiB();
        const double screen = bench::warmMedian([&] {
            lines = 0;
            return bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("spr_KalaRaked_4"), [&] { lines = call.run(c).recordCount(); });
            });
        });
        const qint64 after = bench::residentKiB();
        int rawLines = 0;
        const double rawMs = bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), raw, {}, &rawLines); });
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("spr_KalaRaked_4 gave %1 lines where the raw side gives %2").arg(lines).arg(rawLines));
        added.push_back(after - before);
        bench::figures("%9d rows: spr_KalaRaked_4 %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, rawMs, screen / rawMs, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("spr_KalaRaked_4"), rows, screen / rawMs);
        bench::figures("  %s\n", qPrintable(call.literal()));
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("spr_KalaRaked_4"), sizes, added);
    return bench::exitStatus(0);
}
