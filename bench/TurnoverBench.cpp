// "_Sp_DoreGardeshMavad" as the materials turnover screen runs it (its batch making the session
// table, the call for the year 1403, its SELECT read back through the connection) on the
// stocktaking benchmark's files of 100,000 and 1,000,000 document rows, against the raw SQLite
// aggregate of the same figures on the same file. The files get, once, a raw-material kind on
// every goods item and counterparties on the issues (production issues to the firm's own unit,
// consumption issues to a contractor), so every goods item has both consumptions. Printed: the
// ratio at each size (goal: within 2x) and the resident memory the runs added at each size
// (goal: flat).
//
//   vemak_bench_reports --turnover
//
// With --turnover-with-saves, the report runs on the same files while a clerk on a connection
// of his own, in another thread, saves a goods item's name 100 times (a transaction, the
// UPDATE, the commit, as a data view saves a row), spread over the report's run: printed, the
// longest and the median wait of a save (goal: none over 1 s). The report runs as registered
// (reading only, no lock) and as a copy registered writing, which holds the write lock of every
// file for its whole run as each report did that filled a session table.
//
//   vemak_bench_reports --turnover-with-saves

#include "ReportBench.h"

#include "platform/datalib/Connection.h"
#include "reports/management/Frm_DoreGardeshmavad.h"
#include "server/engine/Procedures.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace vemak;

namespace {

// Per goods item of a raw-material kind: the stock at the day before the range and at its end
// (the year's final rows), the issues of the range to the own unit and to contractors, and the
// last valued receipt's rate up to the end.
const char *const kRawTurnover =
    "SELECT k.KalaSN, k.KalaCode, k.Dsc, x.Aval, x.Final, (x.Aval + x.Final) / 2, x.Qoz / 12.2, x.Pay / 12.2, "
    "(SELECT (SELECT SUM(m.GheymateVaredeh) FROM aRialeSanad m WHERE m.RadifeSanadID = r3.RadifeSanadSN) / r3.MeghdareVaredeh "
    "FROM aRadifeSanad r3 WHERE r3.KalaID = k.KalaSN AND r3.SanadVaredeh = 1 AND r3.SanadNahaee = 1 AND r3.MeghdareVaredeh > 0 "
    "AND r3.SanadMoaserDate <= '031230' ORDER BY r3.SanadMoaserDate DESC, r3.RadifeSanadSN DESC LIMIT 1) "
    "FROM (SELECT r.KalaID AS KalaID, 0 AS Aval, "
    "SUM(IFNULL(r.MeghdareVaredeh, 0) - IFNULL(r.MeghdareSadereh, 0)) AS Final, "
    "SUM(CASE WHEN t.IsVahedeSherkat = 1 THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Qoz, "
    "SUM(CASE WHEN t.IsTabadol = 1 THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Pay "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID "
    "WHERE r.SanadNahaee = 1 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' GROUP BY r.KalaID) x "
    "JOIN aKala k ON k.KalaSN = x.KalaID JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID WHERE n.NoeKalaType = 1 "
    "ORDER BY CAST(k.KalaCode AS INTEGER)";

// The raw-material kind and the issues' counterparties, once per folder.
bool withTurnoverParties(bench::BenchDatabase &db, const QString &folder)
{
    return bench::runOnce(db.handle(), folder, QStringLiteral(".turnover-ready"), "adding raw materials and issue counterparties",
                          {"BEGIN",
                           "INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc, NoeKalaType) SELECT 1.001, 1, 'raw', 1 "
                           "WHERE NOT EXISTS (SELECT 1 FROM aNoeKala WHERE NoeKalaSN = 1.001)",
                           "UPDATE aKala SET NoeKalaID = 1.001 WHERE NoeKalaID IS NULL",
                           "INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsVahedeSherkat, IsTabadol) "
                           "VALUES (1.001, '1', 'own', 1, 0), (2.001, '2', 'contractor', 0, 1)",
                           "UPDATE aSanad SET TarafeSanadID = CASE WHEN TarakoneshID = 106 THEN 1.001 ELSE 2.001 END "
                           "WHERE TarakoneshID IN (104, 106)",
                           "COMMIT"});
}

bool prepareTurnover(bench::BenchDatabase &db, const QString &folder)
{
    return reportbench::withProductionFamily(db, folder) && reportbench::withReceiptRates(db, folder) &&
           withTurnoverParties(db, folder);
}

// The screen's run of the report through `procedure`: its lines.
int runTurnover(datalib::Connection &c, const QString &procedure)
{
    c.Execute(reports::Frm_DoreGardeshmavad::kMakeTable);
    c.Execute(QStringLiteral("Exec dbo.%1 %2 , 031230").arg(procedure, reportbench::periodStart()));
    return c.Execute(QStringLiteral("select * from #T_DoreGardeshMavad")).recordCount();
}

constexpr int kSaves = 100;

struct SaveWaits {
    std::vector<double> ms;  // each save, from its BEGIN to its COMMIT
    QString error;           // the first save that failed
};

// The clerk: kSaves saves of one goods item's name on a connection of his own to `folder`,
// one every `pauseMs`, once `go` is set.
void saveGoodsNames(const QString &folder, const std::atomic<bool> &go, int pauseMs, SaveWaits &waits)
{
    datalib::Connection clerk(QStringLiteral("embedded:") + folder, QStringLiteral("Vemak"), QString(), QString());
    clerk.setCommandTimeout(600);  // a save held up is measured, not given up
    try {
        clerk.OpenConnection();
        const QVariant goods = clerk.scalar(QStringLiteral("SELECT MIN(KalaSN) FROM aKala"));
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < kSaves; ++i) {
            waits.ms.push_back(bench::elapsedMs([&] {
                clerk.BeginTrans();
                clerk.Execute(QStringLiteral("UPDATE aKala SET Dsc = ? WHERE KalaSN = ?"), {QStringLiteral("k%1").arg(i), goods});
                clerk.CommitTrans();
            }));
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    } catch (const DbError &e) {
        waits.error = e.message();
    }
}

}  // namespace

namespace vemak::reportbench {

int benchTurnoverWithSaves(int argc, char **argv)
{
    bench::BenchProgram program(argc, argv);
    const QString reading = QStringLiteral("_Sp_DoreGardeshMavad");
    const QString writing = QStringLiteral("bench_DoreGardeshMavad_Writing");
    server::Procedure copy = *server::findProcedure(reading);
    copy.name = writing;
    copy.access = server::ProcAccess::Writes;
    server::registerProcedure(copy);
    return overReportFiles(program, QStringLiteral("_Sp_DoreGardeshMavad beside saves"), QStringLiteral("reports-turnover-saves-bench"), prepareTurnover, [&](bench::BenchDatabase &db, int rows) -> std::optional<qint64> {
        datalib::Connection &c = db.connection();
        const QString folder = program.keptFolder(QStringLiteral("reports-turnover-saves-bench"), rows);
        const qint64 before = bench::residentKiB();
        int lines = 0;
        const double alone = bench::warmMedian([&] { return bench::elapsedMs([&] { lines = runTurnover(c, reading); }); });
        for (const QString &procedure : {reading, writing}) {
            std::atomic<bool> go = false;
            SaveWaits waits;
            // The saves spread over four fifths of the report's run.
            std::thread clerk(saveGoodsNames, folder, std::cref(go), std::max(1, int(alone * 0.8 / kSaves)), std::ref(waits));
            QElapsedTimer t;
            t.start();
            go = true;
            const int withSaves = runTurnover(c, procedure);
            const double reportMs = double(t.nsecsElapsed()) / 1e6;
            clerk.join();
            if (!waits.error.isEmpty() || int(waits.ms.size()) != kSaves) {
                std::fprintf(stderr, "a save failed: %s\n", qPrintable(waits.error));
                return std::nullopt;
            }
            const double longest = *std::max_element(waits.ms.begin(), waits.ms.end());
            const auto slow = std::count_if(waits.ms.begin(), waits.ms.end(), [](double ms) { return ms > 1000; });
            bench::workDone(lines > 0 && withSaves == lines,
                            QStringLiteral("%1 gave %2 lines beside the saves, %3 alone").arg(procedure).arg(withSaves).arg(lines));
            bench::figures("%9d rows: %s (%s) %8.1f ms alone, %8.1f ms beside %d saves (%d lines, %d alone); "
                           "saves: longest %.1f ms, median %.1f ms, %lld over 1 s\n",
                           rows, qPrintable(procedure), procedure == reading ? "reads only" : "writing", alone, reportMs, kSaves,
                           withSaves, lines, longest, bench::median(waits.ms), qint64(slow));
            // The copy that writes shows what holding the lock for the whole run cost: no goal.
            if (procedure == reading)
                bench::goalFigure(QStringLiteral("longest wait of %1 saves beside %2, %3 rows").arg(kSaves).arg(reading).arg(rows), longest,
                                  "<", 1000, " ms");
            std::fflush(stdout);
        }
        return bench::residentKiB() - before;
    });
}

int benchTurnover(int argc, char **argv)
{
    return compareWithRaw(argc, argv, "_Sp_DoreGardeshMavad", QStringLiteral("reports-turnover-bench"), prepareTurnover,
        [](datalib::Connection &c) { return runTurnover(c, QStringLiteral("_Sp_DoreGardeshMavad")); }, kRawTurnover);
}

}  // namespace vemak::reportbench
