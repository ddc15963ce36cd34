// The quantity reports of the report catalogue against the raw SQLite statements of the same
// work, on the stocktaking benchmark's files (made when missing): "spr_ViewSarjam" for
// warehouse 1.001 up to the end of 1403 (the year's sums per warehouse type and goods item)
// and "spr_ViewKardexKalaNew" for the goods item with the most rows there (its rows of the
// year, final and temporary, with the document of each). Both are called as the report
// manager calls them, with bound values.
//
//   vemak_bench_reports --catalogue     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added
// at each size (flat: the 1M file's runs add no more than the 100k file's).

#include "BenchSupport.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

const char *const kRawSarjam =
    "SELECT n.Dsc, g.Dsc, k.KalaCode, k.Dsc, m.a, m.b, m.c, m.d FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, "
    "SUM(CASE WHEN r.SanadVaredeh = 1 AND r.SanadNahaee = 1 THEN IFNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS a, "
    "SUM(CASE WHEN r.SanadVaredeh = 1 AND r.SanadNahaee = 0 THEN IFNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS b, "
    "SUM(CASE WHEN r.SanadVaredeh = 0 AND r.SanadNahaee = 1 THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS c, "
    "SUM(CASE WHEN r.SanadVaredeh = 0 AND r.SanadNahaee = 0 THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS d "
    "FROM aRadifeSanad r WHERE r.SanadVemakID = 1.001 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "GROUP BY r.SanadNoeVemakID, r.KalaID) m JOIN aKala k ON k.KalaSN = m.KalaID "
    "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID";

const char *const kRawKardex =
    "SELECT r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, t.Dsc, s.Vaziyat, r.SanadVaredeh, r.MeghdareVaredeh, "
    "r.MeghdareSadereh FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
    "WHERE r.KalaID = ? AND r.SanadVemakID = 1.001 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "ORDER BY r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, r.RadifeSanadSN";

// The kardex's receipts and issues in all and its warehouse types, over the raw rows.
const std::string kRawKardexTotals =
    std::string("SELECT SUM(CASE WHEN SanadVaredeh = 1 THEN IFNULL(MeghdareVaredeh, 0) ELSE 0 END), "
                "SUM(CASE WHEN SanadVaredeh = 1 THEN 0 ELSE IFNULL(MeghdareSadereh, 0) END), COUNT(DISTINCT SanadNoeVemakID) FROM (") +
    kRawKardex + ")";

}  // namespace

int benchCatalogueReports(bench::BenchProgram &program)
{
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    const QString yearEnd = bench::runOptions().refused ? QStringLiteral("039901") : QStringLiteral("031230");
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-catalogue-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db)
            return 1;
        datalib::Connection &c = db->connection();
        const QVariant vemak = dbvalue::fromDecimal(*Decimal::parse(std::string("1.001")));
        const QVariant hottest = c.scalar(QStringLiteral("SELECT TOP 1 KalaID FROM aRadifeSanad WHERE SanadVemakID = 1.001 "
                                                         "GROUP BY KalaID ORDER BY COUNT(*) DESC"));
        const qint64 before = bench::residentKiB();
        int summary = 0, kardex = 0;
        datalib::Recordset kardexLines;
        const double sarjam = bench::warmMedian([&] {
            summary = 0;
            return bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("spr_ViewSarjam"), [&] {
                    summary = c.SPRecordset(QStringLiteral("spr_ViewSarjam"),
                                            {datalib::SpArg::in(vemak), datalib::SpArg::in(yearEnd), datalib::SpArg::in(QVariant()),
                                             datalib::SpArg::in(QVariant())})
                                  .recordCount();
                });
            });
        });
        const double goods = bench::warmMedian([&] {
            kardex = 0;
            return bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("spr_ViewKardexKalaNew"), [&] {
                    kardexLines = c.SPRecordset(QStringLiteral("spr_ViewKardexKalaNew"),
                                                {datalib::SpArg::in(vemak), datalib::SpArg::in(hottest), datalib::SpArg::in(QVariant()),
                                                 datalib::SpArg::in(QStringLiteral("030101")), datalib::SpArg::in(yearEnd),
                                                 datalib::SpArg::in(QStringLiteral("0"))});
                    kardex = kardexLines.recordCount();
                });
            });
        });
        const qint64 after = bench::residentKiB();
        int rawSummary = 0, rawKardex = 0;
        const double rawSarjam = bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), kRawSarjam, {}, &rawSummary); });
        const double rawGoods =
            bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), kRawKardex, {hottest}, &rawKardex); });
        added.push_back(after - before);
        bench::workDone(summary == rawSummary && summary > 0,
                        QStringLiteral("spr_ViewSarjam gave %1 lines where the raw side gives %2").arg(summary).arg(rawSummary));
        // The kardex: a row per raw row and a brought-forward line per warehouse type, its
        // receipts and issues in all the raw rows' own.
        const std::vector<double> rawKardexTotals = bench::rawColumnTotals(db->handle(), kRawKardexTotals, {hottest});
        const double rawIn = rawKardexTotals.size() == 3 ? rawKardexTotals[0] : -1;
        const double rawOut = rawKardexTotals.size() == 3 ? rawKardexTotals[1] : -1;
        const int types = rawKardexTotals.size() == 3 ? int(rawKardexTotals[2]) : -1;
        const double kardexIn = bench::columnTotal(kardexLines, 6), kardexOut = bench::columnTotal(kardexLines, 7);
        bench::workDone(kardex > 0 && rawKardex > 0 && kardex == rawKardex + types && rawIn + rawOut > 0 && bench::sameTotal(kardexIn, rawIn) &&
                            bench::sameTotal(kardexOut, rawOut),
                        QStringLiteral("spr_ViewKardexKalaNew gave %1 lines, %2 in and %3 out, over %4 raw rows of %5 types, %6 in and %7 out")
                            .arg(kardex)
                            .arg(kardexIn, 0, 'f', 3)
                            .arg(kardexOut, 0, 'f', 3)
                            .arg(rawKardex)
                            .arg(types)
                            .arg(rawIn, 0, 'f', 3)
                            .arg(rawOut, 0, 'f', 3));
        bench::figures("%9d rows: spr_ViewSarjam %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d)\n", rows, sarjam,
                       rawSarjam, sarjam / rawSarjam, summary, rawSummary);
        bench::ratioGoal(QStringLiteral("spr_ViewSarjam"), rows, sarjam / rawSarjam);
        bench::figures("%9d rows: spr_ViewKardexKalaNew %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d rows); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, goods, rawGoods, goods / rawGoods, kardex, rawKardex, after, after - before);
        bench::ratioGoal(QStringLiteral("spr_ViewKardexKalaNew"), rows, goods / rawGoods);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("spr_ViewSarjam and spr_ViewKardexKalaNew"), sizes, added);
    return bench::exitStatus(0);
}
