// The finished-goods cost computation of one month (1403/07, average method, with its rows from
// the year's start) on the report benchmark's files, against the raw SQLite aggregates it needs
// on the same file in the same run: the production of the period, the materials' valued
// receipts and their rates, the products' stock before it and the sales of the period.
//
//   vemak_bench_reports --cost     100k and 1M rows
//
// The files are extended once (marked ".cost-ready"): one purchase receipt in four becomes a
// product receipt from production (10), which leaves every stock figure as it was; the first
// twenty goods get a structure of five materials among the next hundred; the sales side has a
// day's sales of each of them on every day of 1403; the months have wages and overhead.
// Each computation adds a version, which is deleted after it so the files stay as they were.
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (flat: the 1M file's runs add no more than the 100k file's).

#include "ReportBench.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace vemak::reportbench {

bool withCostData(bench::BenchDatabase &db, const QString &folder)
{
    QFile marker(folder + QStringLiteral("/.cost-ready"));
    if (marker.exists())
        return true;
    std::printf("adding production, structures and sales to %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    sqlite3 *h = db.handle();
    const char *const steps[] = {
        "BEGIN",
        "INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 10, 'made' WHERE NOT EXISTS (SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 10)",
        "UPDATE aSanad SET TarakoneshID = 10 WHERE TarakoneshID = 1 AND CAST(SanadSN AS INTEGER) % 4 = 3",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
        "INSERT INTO Dededizer.tSakhtar (SakhtarSN, KalaID, Sharh) SELECT i + 0.001, i + 0.001, 'f' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
        "INSERT INTO Dededizer.tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) "
        "SELECT (i + 1) + 0.001, (i / 5 + 1) + 0.001, (21 + i) + 0.001, 0.5 + i % 5 FROM n",
        "WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < 12) "
        "INSERT INTO Std_BackList (Std_BackListID, Sal, Mah, Dastmozd, Sarbar) SELECT i + 0.001, 1403, i, 1000000 * i, 400000 * i FROM m",
        "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < 5999) "
        "INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, TedadKartoon, Rial, Sood) "
        "SELECT i + 1, (i % 20 + 1) + 0.001, '03' || printf('%02d', (i / 20) / 30 + 1) || printf('%02d', (i / 20) % 30 + 1), "
        "CASE WHEN i % 17 = 0 THEN 1 ELSE 0 END, 24, 2, 24 * (5000 + i % 20), 24 * 1000 FROM d",
        "COMMIT",
    };
    for (const char *sql : steps)
        if (!bench::sqliteOk(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h))
            return false;
    return marker.open(QIODevice::WriteOnly);
}

}  // namespace vemak::reportbench

namespace {

// What the computation reads, as plain aggregates: production per product of the year and the
// month, the materials' valued receipts of the year, every item's stock before the month and
// before the year, and the sales of the month and the year.
const char *const kRawCostAggregates[] = {
    "SELECT r.KalaID, SUM(r.MeghdareVaredeh), SUM(CASE WHEN r.SanadMoaserDate >= '030701' THEN r.MeghdareVaredeh ELSE 0 END) "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID = 10 AND s.Vaziyat >= 4 "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '030730' GROUP BY r.KalaID",
    "SELECT r.KalaID, SUM(m.Rial), SUM(r.MeghdareVaredeh) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN (SELECT RadifeSanadID, SUM(IFNULL(GheymateVaredeh, 0)) AS Rial FROM aRialeSanad GROUP BY RadifeSanadID) m "
    "ON m.RadifeSanadID = r.RadifeSanadSN WHERE r.KalaID IN (SELECT KalaID FROM Dededizer.tSakhtarRadif) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '030730' AND s.TarakoneshID < 100 AND s.Vaziyat >= 4 "
    "AND r.MeghdareVaredeh > 0 AND m.Rial > 0 GROUP BY r.KalaID",
    "SELECT r.KalaID, SUM(IFNULL(r.MeghdareVaredeh, 0) - IFNULL(r.MeghdareSadereh, 0)) FROM aRadifeSanad r "
    "JOIN aSanad s ON s.SanadSN = r.SanadID WHERE r.SanadMoaserDate <= '030630' AND s.Vaziyat >= 4 GROUP BY r.KalaID",
    "SELECT r.KalaID, SUM(IFNULL(r.MeghdareVaredeh, 0) - IFNULL(r.MeghdareSadereh, 0)) FROM aRadifeSanad r "
    "JOIN aSanad s ON s.SanadSN = r.SanadID WHERE r.SanadMoaserDate <= '021230' AND s.Vaziyat >= 4 GROUP BY r.KalaID",
    "SELECT MahsolID, SUM(Tedadbotry), SUM(Rial) FROM Std_ForooshRoozaneh WHERE Date >= '030701' AND Date <= '030730' GROUP BY MahsolID",
    "SELECT MahsolID, SUM(Tedadbotry), SUM(Rial) FROM Std_ForooshRoozaneh WHERE Date >= '030101' AND Date <= '030730' GROUP BY MahsolID",
};

}  // namespace

namespace vemak::reportbench {

int costFileBench(bench::BenchProgram &program, const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare,
                  const char *name, const std::function<double(datalib::Connection &c)> &once, const std::vector<const char *> &raw)
{
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-cost-bench-") + QString::fromLatin1(name), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !prepare(*db, folder) || !withCostData(*db, folder))
            return 1;
        datalib::Connection &c = db->connection();
        const qint64 before = bench::residentKiB();
        const double ours = bench::warmMedian([&] { return once(c); });
        const qint64 after = bench::residentKiB();
        const double rawMs = bench::warmMedian([&] {
            double total = 0;
            for (const char *sql : raw)
                total += bench::rawStatementMs(db->handle(), sql, {});
            return total;
        });
        added.push_back(after - before);
        bench::figures("%9d rows: %s %8.1f ms vs raw %8.1f ms (ratio %.2f); resident %lld KiB, %lld KiB added by the runs\n", rows,
                       name, ours, rawMs, ours / rawMs, after, after - before);
        bench::ratioGoal(QString::fromLatin1(name), rows, ours / rawMs);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QString::fromLatin1(name), sizes, added);
    return bench::exitStatus(0);
}

}  // namespace vemak::reportbench

int benchCostComputation(bench::BenchProgram &program,
                         const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare)
{
    return reportbench::costFileBench(
        program, prepare, "_Sp_BahayTamamshodeh_Report",
        [](datalib::Connection &c) {
            const int before = c.scalar(QStringLiteral("SELECT ISNULL(MAX(ID), 0) FROM Tsp_BT_Master")).toInt();
            const QString month = bench::runOptions().refused ? QStringLiteral("13") : QStringLiteral("7");
            const double ms = bench::elapsedMs([&] {
                bench::runsWithoutRefusal(QStringLiteral("_Sp_BahayTamamshodeh_Report"), [&] {
                    c.Execute(QStringLiteral("exec dbo._Sp_BahayTamamshodeh_Report ?, ?, ?, ?"), {QStringLiteral("03"), month, 1, 0});
                });
            });
            const int version = c.scalar(QStringLiteral("SELECT ISNULL(MAX(ID), 0) FROM Tsp_BT_Master")).toInt();
            // Products made or sold: the year's sales give every product a row.
            const int products =
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM TSP_std_kalaSakhtehShode WHERE Bt_MasterID = ?"), {version}).toInt();
            bench::workDone(version > before && products > 0,
                            QStringLiteral("the cost run made version %1 with %2 product rows").arg(version).arg(products));
            if (version > before)
                c.Execute(QStringLiteral("exec Delete_BahayTamamshodeh_Danger ?"), {version});
            return ms;
        },
        std::vector<const char *>(std::begin(kRawCostAggregates), std::end(kRawCostAggregates)));
}
