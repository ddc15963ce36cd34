// The approved-permits report's print statement against the raw SQLite query of the same
// rows, on the same file in the same run. It reads the stocktaking benchmark's files (made
// here when missing) and puts approved permits behind their issues once: a permit per
// warehouse and month of 1403 with a row per goods item (60,000 permit rows at every size),
// every issue row naming the permit row of its warehouse, month and goods, so the consumed
// quantities sum more document rows as the file grows while the report keeps its size.
//
//   vemak_bench_monitoring     100k and 1M rows
//   vemak_bench_monitoring --alerts     the alerts window's refresh (AlertsBench.cpp)
//   vemak_bench_monitoring --open-requests     the stock net of open requests (OpenRequestBench.cpp)
//
// The statement is the screen's with nothing ticked (every warehouse and type bound as keys)
// and the year's dates, run through the connection with its values bound as the screen runs
// it, in turn with the raw statement. Printed: the ratio at each size (goal: within 2x) and
// the resident memory the runs added at each size (flat: the report's rows are as many at 1M
// as at 100k).

#include "BenchSupport.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

// Permit p (0 .. 19) is warehouse p / 10 + 1 and month p % 10 + 1; its row of goods k is
// p * 3000 + k. Keys carry the site .001 as the bench's other rows do.
bool withPermits(bench::BenchDatabase &db, const QString &folder)
{
    return bench::runOnce(db.handle(), folder, QStringLiteral(".monitoring-ready"), "adding approved permits", {
        "BEGIN",
        "WITH RECURSIVE p(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM p WHERE n < 19) "
        "INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, TanzimKonandehID, "
        "TaeedKonandehID, TasvibKonandehID, Vaziat) "
        "SELECT n + 1.001, 30000000 + n, n / 10 + 1.001, 1.001, 104, printf('03%02d01', n % 10 + 1), 1, 1, 1, 4 FROM p",
        "INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
        "SELECT (CAST(m.MojavezSN AS INTEGER) - 1) * 3000 + CAST(k.KalaSN AS INTEGER) + 0.001, m.MojavezSN, k.KalaSN, 1000, 900 "
        "FROM tMojavez m CROSS JOIN aKala k",
        "UPDATE aRadifeSanad SET MojavezHaID = ((CAST(SanadVemakID AS INTEGER) - 1) * 10 "
        "+ CAST(substr(SanadMoaserDate, 3, 2) AS INTEGER) - 1) * 3000 + CAST(KalaID AS INTEGER) + 0.001 "
        "WHERE SanadVaredeh = 0 AND CAST(substr(SanadMoaserDate, 3, 2) AS INTEGER) BETWEEN 1 AND 10",
        "COMMIT",
    });
}

const QString kPrint = QStringLiteral(
    " select  * from vw_RptMojavez  where   fVemakid IN  ( ? , ? )  AND  NoeVemakid IN  ( ? )  AND moaserdate >= ? AND "
    "moaserdate <= ? order by fvemakid,noevemakid,tarakoneshid,mojavezno,kalaid");

// The same figures the print shows, the counterparty (the receiving warehouse, else the
// permit's party) among them.
const char *const kRawPermits =
    "SELECT m.FVemakID, v.Dsc, m.NoeVemakID, n.Dsc, m.TarakoneshID, t.Dsc, m.MojavezNo, h.KalaID, k.KalaCode, k.Dsc, m.Date, "
    "m.Date, IFNULL(tv.Dsc, ts.Dsc), u1.UserName, u2.UserName, u3.UserName, h.TedadTasvib, IFNULL(c.q, 0) "
    "FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID "
    "LEFT JOIN aVemak v ON v.VemakSN = m.FVemakID LEFT JOIN aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
    "LEFT JOIN aTarakonesh t ON t.TarakoneshID = m.TarakoneshID LEFT JOIN aKala k ON k.KalaSN = h.KalaID "
    "LEFT JOIN aVemak tv ON tv.VemakSN = m.TVemakID LEFT JOIN aTarafeSanad ts ON ts.TarafeSanadSN = m.TarafeSanadID "
    "LEFT JOIN TorveloSecurity.Users u1 ON u1.UserId = m.TanzimKonandehID "
    "LEFT JOIN TorveloSecurity.Users u2 ON u2.UserId = m.TaeedKonandehID "
    "LEFT JOIN TorveloSecurity.Users u3 ON u3.UserId = m.TasvibKonandehID "
    "LEFT JOIN (SELECT MojavezHaID, SUM(MeghdareSadereh) AS q FROM aRadifeSanad WHERE MojavezHaID IS NOT NULL "
    "AND SanadNahaee = 1 GROUP BY MojavezHaID) c ON c.MojavezHaID = h.MojavezHaSN "
    "WHERE m.Vaziat = 4 AND m.OR_Mojavez IS NULL AND m.FVemakID IN (1.001, 2.001) AND m.NoeVemakID IN (1.001) "
    "AND m.Date >= '030101' AND m.Date <= '031230' "
    "ORDER BY m.FVemakID, m.NoeVemakID, m.TarakoneshID, m.MojavezNo, h.KalaID";

}  // namespace

int runAlertsBench(int argc, char **argv);
int openRequestBench(int argc, char **argv);

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--alerts")
        return runAlertsBench(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--open-requests")
        return openRequestBench(argc, argv);
    bench::BenchProgram program(argc, argv);
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    // The raw side's statement, so a reader can judge what the ratios compare against.
    std::printf("raw permits:\n  %s\n", kRawPermits);
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("monitoring-permits-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !withPermits(*db, folder))
            return 1;
        datalib::Connection &c = db->connection();
        const QVariantList params{dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("1.001"))),
                                  dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("2.001"))),
                                  dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("1.001"))),
                                  bench::runOptions().refused ? QStringLiteral("039901") : QStringLiteral("030101"),
                                  QStringLiteral("031230")};
        const qint64 before = bench::residentKiB();
        int lines = 0;
        int rawLines = 0;
        const auto [screen, raw] = bench::alternateMedians(
            [&] {
                lines = 0;
                return bench::elapsedMs(
                    [&] { bench::runsWithoutRefusal(QStringLiteral("vw_RptMojavez"), [&] { lines = c.Execute(kPrint, params).recordCount(); }); });
            },
            [&] { return bench::rawStatementMs(db->handle(), kRawPermits, {}, &rawLines); });
        const qint64 after = bench::residentKiB();
        added.push_back(after - before);
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("the vw_RptMojavez print gave %1 lines where the raw side gives %2").arg(lines).arg(rawLines));
        bench::figures("%9d rows: vw_RptMojavez print %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, raw, screen / raw, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("vw_RptMojavez print"), rows, screen / raw);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("vw_RptMojavez print"), sizes, added);
    return bench::exitStatus(0);
}
