// The report screens' procedures against the raw SQLite aggregate each one needs, on the same
// file in the same run, one entry per report. They read the stocktaking benchmark's files
// (made here when missing) and extend them once: one issue document in two becomes a
// production issue (106) and one receipt in four a return from production (6), which leaves
// every stock figure as it was, and the rows of both get money values.
//
//   vemak_bench_reports     100k and 1M rows
//   vemak_bench_reports --stock   the stock, production and dispatch report (StockDispatchBench.cpp)
//   vemak_bench_reports --tafkik   the purchase price breakdown's summary (TafkikBahaBench.cpp)
//   vemak_bench_reports --cost   the finished-goods cost computation (CostComputationBench.cpp)
//   vemak_bench_reports --valued-receipts   the cost window's valued-receipts view (ValuedReceiptsBench.cpp)
//   vemak_bench_reports --profit   the daily profit and loss of a year (ProfitAndLossBench.cpp)
//
// "spr_KhalesMasraf": a year and every warehouse and type, called as the screen calls it
// (every list entry, since none is marked; open goods and goods-group ranges; final
// documents), against the same aggregate prepared on the raw handle. Printed: the ratio at
// each size (goal: within 2x) and the resident memory the runs added at each size (goal: flat:
// the 1M file's runs add no more than the 100k file's, give or take the page cache).
//
// "spr_TypeOfNerkh4": a year and every warehouse, type and transaction below 81, as the
// rate-type screen calls it, on the same files with every receipt sent to finance and valued
// at a rate that varies with the document; against the same aggregate on the raw handle.
//
//   vemak_bench_reports --price-comparison     "_sp_GetGheymat" (PriceComparisonBench.cpp)
//   vemak_bench_reports --slow-moving     "spr_KalaRaked_4" (SlowMovingBench.cpp)
//   vemak_bench_reports --turnover     "_Sp_DoreGardeshMavad" (TurnoverBench.cpp)
//   vemak_bench_reports --turnover-with-saves     the same beside another clerk's saves (TurnoverBench.cpp)
//   vemak_bench_reports --catalogue   the catalogue's stock summary and kardex (CatalogueReportBench.cpp)
//   vemak_bench_reports --money   the turnover of a user's warehouses (MoneyReportBench.cpp)
//   vemak_bench_reports --consumption   net consumption and consumption percentage, a month
//                                       against the raw statements and a year (ConsumptionBench.cpp)

#include "BenchSupport.h"
#include "TafkikBahaBench.h"

#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include "ReportBench.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

int benchStockProductionDispatch(bench::BenchProgram &program);
int benchValuedReceipts(bench::BenchProgram &program);
int slowMovingBench(int argc, char **argv);
int benchCatalogueReports(bench::BenchProgram &program);
int benchCostComputation(bench::BenchProgram &program,
                         const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare);
int benchProfitAndLoss(bench::BenchProgram &program,
                       const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare);

namespace vemak::reportbench {

// The production family on a stocktaking file, once: the file is marked when it is in.
bool withProductionFamily(bench::BenchDatabase &db, const QString &folder)
{
    QFile marker(folder + QStringLiteral("/.reports-ready"));
    if (marker.exists())
        return true;
    std::printf("adding the production family to %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    sqlite3 *h = db.handle();
    const char *const steps[] = {
        "BEGIN",
        "INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 6, 'back' WHERE NOT EXISTS (SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 6)",
        "INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 106, 'use' WHERE NOT EXISTS (SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 106)",
        "UPDATE aSanad SET TarakoneshID = 106 WHERE TarakoneshID = 104 AND CAST(SanadSN AS INTEGER) % 2 = 0",
        "UPDATE aSanad SET TarakoneshID = 6 WHERE TarakoneshID = 1 AND CAST(SanadSN AS INTEGER) % 4 = 1",
        "DELETE FROM aRialeSanad",
        "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh, GheymateVaredeh) "
        "SELECT r.RadifeSanadSN, r.SanadID, r.RadifeSanadSN, "
        "CASE WHEN s.TarakoneshID = 106 THEN r.MeghdareSadereh * (1000 + r.KalaID) END, "
        "CASE WHEN s.TarakoneshID = 6 THEN r.MeghdareVaredeh * (1000 + r.KalaID) END "
        "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID IN (6, 106)",
        "COMMIT",
    };
    for (const char *sql : steps)
        if (!bench::sqliteOk(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h))
            return false;
    return marker.open(QIODevice::WriteOnly);
}

// The receipts sent to finance with money values, once: the file is marked when they are in.
bool withReceiptRates(bench::BenchDatabase &db, const QString &folder)
{
    QFile marker(folder + QStringLiteral("/.rates-ready"));
    if (marker.exists())
        return true;
    std::printf("valuing the receipts of %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    sqlite3 *h = db.handle();
    const char *const steps[] = {
        "BEGIN",
        "UPDATE aSanad SET VaziyateMali = 1 WHERE TarakoneshID < 100",
        "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
        "SELECT r.RadifeSanadSN, r.SanadID, r.RadifeSanadSN, r.MeghdareVaredeh * (1000 + CAST(r.SanadID AS INTEGER) % 7) "
        "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID = 1",
        "COMMIT",
    };
    for (const char *sql : steps)
        if (!bench::sqliteOk(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h))
            return false;
    return marker.open(QIODevice::WriteOnly);
}

QString periodStart()
{
    return bench::runOptions().refused ? QStringLiteral("039901") : QStringLiteral("030101");
}

int overReportFiles(bench::BenchProgram &program, const QString &what, const QString &files, const FolderPreparation &prepare,
                    const std::function<std::optional<qint64>(bench::BenchDatabase &db, int rows)> &measure)
{
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(files, rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !prepare(*db, folder))
            return 1;
        std::optional<qint64> kib;
        if (!bench::runsWithoutRefusal(QStringLiteral("the report"), [&] { kib = measure(*db, rows); }) || !kib)
            return bench::exitStatus(1);
        added.push_back(*kib);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(what, sizes, added);
    return bench::exitStatus(0);
}

int compareWithRaw(int argc, char **argv, const char *name, const QString &files, const FolderPreparation &prepare,
                   const ScreenRun &screen, const char *rawSql)
{
    bench::BenchProgram program(argc, argv);
    return overReportFiles(program, QString::fromLatin1(name), files, prepare, [&](bench::BenchDatabase &db, int rows) -> std::optional<qint64> {
        datalib::Connection &c = db.connection();
        int lines = 0;
        int rawLines = 0;
        const qint64 before = bench::residentKiB();
        const auto [screenMs, rawMs] = bench::alternateMedians(
            [&] {
                lines = 0;
                return bench::elapsedMs([&] { bench::runsWithoutRefusal(QString::fromLatin1(name), [&] { lines = screen(c); }); });
            },
            [&] { return bench::rawStatementMs(db.handle(), rawSql, {}, &rawLines); }, 3);
        const qint64 after = bench::residentKiB();
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("%1 gave %2 lines where the raw side gives %3").arg(QString::fromLatin1(name)).arg(lines).arg(rawLines));
        bench::figures("%9d rows: %s %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, name, screenMs, rawMs, screenMs / rawMs, lines, rawLines, after, after - before);
        bench::ratioGoal(QString::fromLatin1(name), rows, screenMs / rawMs);
        return after - before;
    });
}

// Every entry of a list the user left unmarked, as the screen joins it.
QString allEntries(datalib::Connection &c, const QString &select)
{
    QVector<Decimal> keys;
    const datalib::Recordset rs = c.Execute(select);
    for (int r = 0; r < rs.recordCount(); ++r)
        keys << dbvalue::toDecimal(rs.rows().value(r, 0)).value_or(Decimal());
    return dataview::JoinSelectedKeys(keys, {}, dataview::KeyListForm::Spaced);
}

}  // namespace vemak::reportbench

namespace {

using reportbench::withProductionFamily;
using reportbench::withReceiptRates;
using reportbench::allEntries;

const char *const kRawKhalesMasraf =
    "SELECT v.Dsc, k.KalaCode, k.Dsc, SUM(IFNULL(r.MeghdareSadereh, 0)), SUM(IFNULL(r.MeghdareVaredeh, 0)), "
    "SUM(IFNULL(r.MeghdareSadereh, 0)) - SUM(IFNULL(r.MeghdareVaredeh, 0)), "
    "SUM(CASE WHEN s.TarakoneshID = 106 THEN IFNULL(m.Rial, 0) ELSE 0 END), "
    "SUM(CASE WHEN s.TarakoneshID = 6 THEN IFNULL(m.Rial, 0) ELSE 0 END), "
    "SUM(CASE WHEN s.TarakoneshID = 106 THEN IFNULL(m.Rial, 0) ELSE -IFNULL(m.Rial, 0) END) "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID JOIN aKala k ON k.KalaSN = r.KalaID "
    "JOIN aVemak v ON v.VemakSN = r.SanadVemakID "
    "LEFT JOIN (SELECT RadifeSanadID, SUM(IFNULL(GheymateSadereh, 0) + IFNULL(GheymateVaredeh, 0)) AS Rial "
    "FROM aRialeSanad GROUP BY RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN "
    "WHERE r.SanadVemakID IN (1.001, 2.001) AND r.SanadNoeVemakID IN (1.001, 2.001) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' AND s.Vaziyat >= 4 "
    "AND s.TarakoneshID IN (106, 6) "
    "GROUP BY v.VemakCode, v.Dsc, k.KalaCode, k.Dsc ORDER BY v.VemakCode, CAST(k.KalaCode AS INTEGER)";

const char *const kRawTypeOfNerkh =
    "SELECT x.KalaCode, x.Dsc, x.Vahed, MAX(ROUND(1.0 * x.Rial / x.Meghdar, 3)), "
    "MIN(ROUND(1.0 * x.Rial / x.Meghdar, 3)), 1.0 * SUM(x.Rial) / SUM(x.Meghdar) "
    "FROM (SELECT k.KalaCode, k.Dsc, u.Dsc AS Vahed, r.MeghdareVaredeh AS Meghdar, "
    "(SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) AS Rial "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN aKala k ON k.KalaSN = r.KalaID LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
    "WHERE s.VemakID IN (1.001, 2.001) AND s.NoeVemakID IN (1.001, 2.001) AND s.Date >= '030101' AND s.Date <= '031230' "
    "AND s.TarakoneshID < 81 AND s.Vaziyat >= 4 AND s.VaziyateMali IS NOT NULL AND r.MeghdareVaredeh > 0) x "
    "WHERE x.Rial > 0 GROUP BY x.KalaCode, x.Dsc, x.Vahed ORDER BY CAST(x.KalaCode AS INTEGER)";

}  // namespace

int delayReportBench(int argc, char **argv);

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--delay") == 0)
        return delayReportBench(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--price-comparison") == 0)
        return reportbench::benchPriceComparison(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--slow-moving") == 0)
        return slowMovingBench(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--turnover") == 0)
        return reportbench::benchTurnover(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--turnover-with-saves") == 0)
        return reportbench::benchTurnoverWithSaves(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--money") == 0)
        return reportbench::benchMoneyReports(argc, argv);
    bench::BenchProgram program(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--catalogue") == 0)
        return benchCatalogueReports(program);
    if (argc > 1 && qstrcmp(argv[1], "--consumption") == 0)
        return reportbench::benchConsumption(program);
    if (argc > 1 && QByteArray(argv[1]) == "--stock")
        return benchStockProductionDispatch(program);
    if (argc > 1 && qstrcmp(argv[1], "--tafkik") == 0)
        return runTafkikBahaBench(program, [](bench::BenchDatabase &db, const QString &folder) { return withProductionFamily(db, folder) && withReceiptRates(db, folder); });
    if (argc > 1 && qstrcmp(argv[1], "--valued-receipts") == 0)
        return benchValuedReceipts(program);
    if (argc > 1 && qstrcmp(argv[1], "--profit") == 0)
        return benchProfitAndLoss(program, [](bench::BenchDatabase &db, const QString &f) { return withProductionFamily(db, f) && withReceiptRates(db, f); });
    if (argc > 1 && qstrcmp(argv[1], "--cost") == 0)
        return benchCostComputation(program, [](bench::BenchDatabase &db, const QString &f) { return withProductionFamily(db, f) && withReceiptRates(db, f); });
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    std::vector<qint64> addedRates;
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !withProductionFamily(*db, folder))
            return 1;
        datalib::Connection &c = db->connection();
        dataview::ReportCall call(QStringLiteral("spr_KhalesMasraf"));
        call << dataview::ReportArg::text(allEntries(c, QStringLiteral("SELECT VemakSN FROM aVemak ORDER BY VemakCode")))
             << dataview::ReportArg::text(allEntries(c, QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak")))
             << dataview::ReportArg::text(reportbench::periodStart()) << dataview::ReportArg::text(QStringLiteral("031230"))
             << dataview::ReportArg::null() << dataview::ReportArg::null() << dataview::ReportArg::null()
             << dataview::ReportArg::null() << dataview::ReportArg::int16(4);
        const qint64 before = bench::residentKiB();
        int lines = 0;
        const double screen = bench::warmMedian([&] {
            lines = 0;
            return bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("spr_KhalesMasraf"), [&] { lines = call.run(c).recordCount(); });
            });
        });
        const qint64 after = bench::residentKiB();
        int rawLines = 0;
        const double raw = bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), kRawKhalesMasraf, {}, &rawLines); });
        bench::workDone(lines == rawLines && lines > 0, QStringLiteral("spr_KhalesMasraf gave %1 lines where the raw side gives %2")
                                                             .arg(lines)
                                                             .arg(rawLines));
        added.push_back(after - before);
        bench::figures("%9d rows: spr_KhalesMasraf %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, raw, screen / raw, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("spr_KhalesMasraf of a year"), rows, screen / raw);
        bench::figures("  %s\n", qPrintable(call.literal()));

        if (!withReceiptRates(*db, folder))
            return 1;
        dataview::ReportCall rates(QStringLiteral("spr_TypeOfNerkh4"));
        rates << dataview::ReportArg::text(allEntries(c, QStringLiteral("SELECT VemakSN FROM aVemak")))
              << dataview::ReportArg::text(allEntries(c, QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak")))
              << dataview::ReportArg::text(allEntries(
                     c, QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE TarakoneshID < 81")))
              << dataview::ReportArg::text(reportbench::periodStart()) << dataview::ReportArg::text(QStringLiteral("031230"))
              << dataview::ReportArg::null() << dataview::ReportArg::null();
        const qint64 rateBefore = bench::residentKiB();
        const double rateScreen = bench::warmMedian([&] {
            lines = 0;
            return bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("spr_TypeOfNerkh4"), [&] { lines = rates.run(c).recordCount(); });
            });
        });
        const qint64 rateAfter = bench::residentKiB();
        const double rateRaw =
            bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), kRawTypeOfNerkh, {}, &rawLines); });
        bench::workDone(lines == rawLines && lines > 0, QStringLiteral("spr_TypeOfNerkh4 gave %1 lines where the raw side gives %2")
                                                             .arg(lines)
                                                             .arg(rawLines));
        addedRates.push_back(rateAfter - rateBefore);
        bench::figures("%9d rows: spr_TypeOfNerkh4 %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "%lld KiB added by the runs\n",
                       rows, rateScreen, rateRaw, rateScreen / rateRaw, lines, rawLines, rateAfter - rateBefore);
        bench::ratioGoal(QStringLiteral("spr_TypeOfNerkh4"), rows, rateScreen / rateRaw);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::figures("spr_TypeOfNerkh4 added: %lld KiB at %d rows, %lld KiB at %d rows\n", addedRates.front(), sizes.front(),
                   addedRates.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("spr_KhalesMasraf of a year"), sizes, added);
    bench::flatMemoryGoal(QStringLiteral("spr_TypeOfNerkh4"), sizes, addedRates);
    return bench::exitStatus(0);
}
