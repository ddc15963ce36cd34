// The net consumption ("spr_KhalesMasraf") and the consumption percentage
// ("spr_DarsadMasraf_2") as their screens call them (every warehouse and type, since none is
// marked; open goods ranges; final documents; every transaction the percentage screen lists),
// for one month and for the whole year 1403, on the stocktaking benchmark's files with the
// production family's and the receipts' money values. Each month's call is measured side by
// side with the raw SQLite statement of the same figures, the one a DBA would write on the
// schema's indexes (printed below its line); the year's call beside it. Printed per size: the
// ratio to the raw statement (goal: within 2x), the month's time against the year's (goal:
// under a fifth at 1,000,000 rows) and the resident memory the runs added after a first month
// and year (goal: flat), with what those first runs added.
//
//   vemak_bench_reports --consumption

#include "ReportBench.h"

#include "dataview/ReportCall.h"
#include "platform/datalib/Connection.h"

#include <cstdio>

using namespace vemak;

namespace {

// Per warehouse and goods item, a month's production issues (106) and returns (6), their
// money values reached through the rows of the month.
const char *const kRawNetConsumptionMonth =
    "SELECT v.Dsc, k.KalaCode, k.Dsc, SUM(IFNULL(x.Out, 0)), SUM(IFNULL(x.Back, 0)), "
    "SUM(IFNULL(x.Out, 0)) - SUM(IFNULL(x.Back, 0)), "
    "SUM(CASE WHEN x.Type = 106 THEN IFNULL(x.Rial, 0) ELSE 0 END), "
    "SUM(CASE WHEN x.Type = 6 THEN IFNULL(x.Rial, 0) ELSE 0 END), "
    "SUM(CASE WHEN x.Type = 106 THEN IFNULL(x.Rial, 0) ELSE -IFNULL(x.Rial, 0) END) "
    "FROM (SELECT r.SanadVemakID AS VemakID, r.KalaID, r.MeghdareSadereh AS Out, r.MeghdareVaredeh AS Back, "
    "s.TarakoneshID AS Type, (SELECT SUM(IFNULL(m.GheymateSadereh, 0) + IFNULL(m.GheymateVaredeh, 0)) "
    "FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS Rial "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.SanadVemakID IN (1.001, 2.001) AND r.SanadNoeVemakID IN (1.001, 2.001) "
    "AND r.SanadMoaserDate >= '030201' AND r.SanadMoaserDate <= '030230' AND s.Vaziyat >= 4 "
    "AND s.TarakoneshID IN (106, 6)) x "
    "JOIN aKala k ON k.KalaSN = x.KalaID JOIN aVemak v ON v.VemakSN = x.VemakID "
    "GROUP BY v.VemakCode, v.Dsc, k.KalaCode, k.Dsc ORDER BY v.VemakCode, CAST(k.KalaCode AS INTEGER)";

// Per warehouse and goods item of a month: the year's stock before it (its opening documents
// too), received (1, 6),
// issued (104, 106) and the percentages, in quantity and in rials.
const char *const kRawPercentageMonth =
    "SELECT v.Dsc, k.KalaCode, k.Dsc, x.qOpen, x.qIn, x.qOut, "
    "CASE WHEN x.qOpen + x.qIn <> 0 THEN 100.0 * x.qOut / (x.qOpen + x.qIn) END, x.mOpen, x.mIn, x.mOut, "
    "CASE WHEN x.mOpen + x.mIn <> 0 THEN 100.0 * x.mOut / (x.mOpen + x.mIn) END "
    "FROM (SELECT y.VemakID, y.KalaID, "
    "SUM(CASE WHEN y.Day < '030201' OR y.Type = 80 THEN IFNULL(y.qIn, 0) - IFNULL(y.qOut, 0) ELSE 0 END) AS qOpen, "
    "SUM(CASE WHEN y.Day >= '030201' AND y.Type IN (1, 6) THEN IFNULL(y.qIn, 0) ELSE 0 END) AS qIn, "
    "SUM(CASE WHEN y.Day >= '030201' AND y.Type IN (104, 106) THEN IFNULL(y.qOut, 0) ELSE 0 END) AS qOut, "
    "SUM(CASE WHEN y.Day < '030201' OR y.Type = 80 THEN IFNULL(y.mIn, 0) - IFNULL(y.mOut, 0) ELSE 0 END) AS mOpen, "
    "SUM(CASE WHEN y.Day >= '030201' AND y.Type IN (1, 6) THEN IFNULL(y.mIn, 0) ELSE 0 END) AS mIn, "
    "SUM(CASE WHEN y.Day >= '030201' AND y.Type IN (104, 106) THEN IFNULL(y.mOut, 0) ELSE 0 END) AS mOut "
    "FROM (SELECT r.SanadVemakID AS VemakID, r.KalaID, r.SanadMoaserDate AS Day, s.TarakoneshID AS Type, "
    "r.MeghdareVaredeh AS qIn, r.MeghdareSadereh AS qOut, "
    "(SELECT SUM(IFNULL(m.GheymateVaredeh, 0)) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS mIn, "
    "(SELECT SUM(IFNULL(m.GheymateSadereh, 0)) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS mOut "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.SanadVemakID IN (1.001, 2.001) AND r.SanadNoeVemakID IN (1.001, 2.001) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '030230' AND s.Vaziyat >= 4) y "
    "GROUP BY y.VemakID, y.KalaID) x "
    "JOIN aKala k ON k.KalaSN = x.KalaID JOIN aVemak v ON v.VemakSN = x.VemakID "
    "ORDER BY v.VemakCode, CAST(k.KalaCode AS INTEGER)";

struct Period {
    const char *from;
    const char *to;
};
constexpr Period kMonth{"030201", "030230"};
constexpr Period kYear{"030101", "031230"};
// A month from a day no calendar has: what "--refused" sends.
constexpr Period kRefusedMonth{"039901", "030230"};

dataview::ReportCall netConsumption(datalib::Connection &c, const Period &p)
{
    dataview::ReportCall call(QStringLiteral("spr_KhalesMasraf"));
    call << dataview::ReportArg::text(reportbench::allEntries(c, QStringLiteral("SELECT VemakSN FROM aVemak ORDER BY VemakCode")))
         << dataview::ReportArg::text(reportbench::allEntries(c, QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak")))
         << dataview::ReportArg::text(QString::fromLatin1(p.from)) << dataview::ReportArg::text(QString::fromLatin1(p.to))
         << dataview::ReportArg::null() << dataview::ReportArg::null() << dataview::ReportArg::null()
         << dataview::ReportArg::null() << dataview::ReportArg::int16(4);
    return call;
}

dataview::ReportCall consumptionPercentage(datalib::Connection &c, const Period &p)
{
    dataview::ReportCall call(QStringLiteral("spr_DarsadMasraf_2"));
    call << dataview::ReportArg::text(reportbench::allEntries(c, QStringLiteral("SELECT VemakSN FROM aVemak")))
         << dataview::ReportArg::text(reportbench::allEntries(c, QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak")))
         << dataview::ReportArg::text(QString::fromLatin1(p.from)) << dataview::ReportArg::text(QString::fromLatin1(p.to))
         << dataview::ReportArg::null() << dataview::ReportArg::null() << dataview::ReportArg::null()
         << dataview::ReportArg::null() << dataview::ReportArg::int16(4) << dataview::ReportArg::text(QString())
         << dataview::ReportArg::null() << dataview::ReportArg::null() << dataview::ReportArg::null()
         << dataview::ReportArg::null() << dataview::ReportArg::null()
         << dataview::ReportArg::text(reportbench::allEntries(
                c, QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE TarakoneshID < 100 "
                                  "AND TarakoneshID NOT IN (80,81,181,14)")))
         << dataview::ReportArg::text(reportbench::allEntries(
                c, QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE TarakoneshID > 100 "
                                  "AND TarakoneshID NOT IN (80,81,181,14,114)")));
    return call;
}

using CallOf = dataview::ReportCall (*)(datalib::Connection &c, const Period &p);

// One report on one file: its month against the raw month side by side, then its year beside
// its month. The resident memory the runs added, or none on a failure.
std::optional<qint64> measure(bench::BenchDatabase &db, int rows, const char *name, CallOf callOf, const char *rawMonth)
{
    datalib::Connection &c = db.connection();
    const dataview::ReportCall month = callOf(c, bench::runOptions().refused ? kRefusedMonth : kMonth);
    const dataview::ReportCall year = callOf(c, kYear);
    int lines = 0;
    int yearLines = 0;
    int rawLines = 0;
    // The first month and year fill the session's page cache (16 MB at most) and the heap the
    // process keeps for reuse; what the measured runs add after them is what a run grows by.
    const qint64 cold = bench::residentKiB();
    month.run(c);
    year.run(c);
    const qint64 before = bench::residentKiB();
    const auto [monthMs, rawMs] = bench::alternateMedians(
        [&] { return bench::elapsedMs([&] { lines = month.run(c).recordCount(); }); },
        [&] { return bench::rawStatementMs(db.handle(), rawMonth, {}, &rawLines); }, 3);
    if (rawMs < 0)
        return std::nullopt;
    const auto [monthAgainMs, yearMs] = bench::alternateMedians(
        [&] { return bench::elapsedMs([&] { lines = month.run(c).recordCount(); }); },
        [&] { return bench::elapsedMs([&] { yearLines = year.run(c).recordCount(); }); }, 3);
    const qint64 after = bench::residentKiB();
    bench::workDone(lines == rawLines && lines > 0,
                    QStringLiteral("%1 gave %2 lines of a month where the raw side gives %3").arg(QString::fromLatin1(name)).arg(lines).arg(rawLines));
    bench::figures("%9d rows: %s, one month %8.1f ms vs raw %8.1f ms (ratio %.2f), %d lines (raw %d); "
                   "one month %8.1f ms vs one year %8.1f ms (%.3f of the year, %d lines); %lld KiB added by the runs "
                   "(%lld KiB by the first month and year)\n",
                   rows, name, monthMs, rawMs, monthMs / rawMs, lines, rawLines, monthAgainMs, yearMs, monthAgainMs / yearMs,
                   yearLines, after - before, before - cold);
    // The year is measured at every size; a month under a fifth of it is the goal on the large
    // file only, where the year's rows outweigh what every call costs alike.
    bench::ratioGoal(QStringLiteral("%1 of a month").arg(QLatin1String(name)), rows, monthMs / rawMs);
    if (rows >= 1'000'000)
        bench::goalFigure(QStringLiteral("%1 of a month against its year, %2 rows").arg(QLatin1String(name)).arg(rows),
                          monthAgainMs / yearMs, "<", 0.2, "x");
    bench::figures("  month: %s\n  year:  %s\n", qPrintable(month.literal()), qPrintable(year.literal()));
    std::fflush(stdout);
    return after - before;
}

}  // namespace

namespace vemak::reportbench {

int benchConsumption(bench::BenchProgram &program)
{
    std::printf("raw net consumption of a month:\n  %s\nraw consumption percentage of a month:\n  %s\n", kRawNetConsumptionMonth,
                kRawPercentageMonth);
    const auto prepare = [](bench::BenchDatabase &db, const QString &folder) {
        return withProductionFamily(db, folder) && withReceiptRates(db, folder);
    };
    std::vector<qint64> percentageAdded;
    const int failed = overReportFiles(program, QStringLiteral("spr_KhalesMasraf of a month"), QStringLiteral("reports-consumption-bench"), prepare, [&](bench::BenchDatabase &db, int rows) -> std::optional<qint64> {
        const std::optional<qint64> net = measure(db, rows, "spr_KhalesMasraf", netConsumption, kRawNetConsumptionMonth);
        const std::optional<qint64> percentage =
            measure(db, rows, "spr_DarsadMasraf_2", consumptionPercentage, kRawPercentageMonth);
        if (!net || !percentage)
            return std::nullopt;
        percentageAdded.push_back(*percentage);
        return net;
    });
    if (!failed && percentageAdded.size() == 2 && bench::runOptions().rows == 0) {
        bench::figures("spr_DarsadMasraf_2 added: %lld KiB at 100000 rows, %lld KiB at 1000000 rows\n", percentageAdded.front(),
                       percentageAdded.back());
        bench::flatMemoryGoal(QStringLiteral("spr_DarsadMasraf_2 of a month"), {100'000, 1'000'000}, percentageAdded);
    }
    return failed;
}

}  // namespace vemak::reportbench
