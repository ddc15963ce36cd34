// The cost window's valued-receipts view of a one-year version (1403/01/01 to 1403/12/30) on the
// report benchmark's files, as its button runs it: "Select * from V_Std_RialResid where
// Bt_MasterID = ?" with the version bound, read whole as the data view reads a statement of
// its screen's own; against the raw SQLite statement of the same rows (the view's joins with
// the year's dates written in) on the same file in the same run.
//
//   vemak_bench_reports --valued-receipts     100k and 1M rows
//
// The version is a master row with the year's range, added before the runs and deleted after
// them, so the files stay as they were. Printed: the ratio at each size (goal: within 2x) and
// the resident memory the runs left added at each size (flat: the 1M file's runs leave no
// more than the 100k file's).

#include "BenchSupport.h"
#include "ReportBench.h"

#include "platform/datalib/Connection.h"

#include <cstdio>

using namespace vemak;

namespace {

const char *const kValuedReceiptsVersion =
    "INSERT INTO Tsp_BT_Master (Sal, Mah, Version, Method, FlgDisplay, FromDate, ToDate) VALUES (1403, 12, 88, 0, 1, "
    "'030101', '031230')";

const char *const kRawValuedReceipts =
    "SELECT v.Dsc, nv.Dsc, s.Shomareh, r.SanadMoaserDate, k.KalaCode, k.Dsc, r.MeghdareVaredeh, rs.Rial, "
    "ROUND(rs.Rial / r.MeghdareVaredeh, 3), t.Dsc "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN (SELECT RadifeSanadID, SUM(IFNULL(GheymateVaredeh, 0)) AS Rial FROM aRialeSanad GROUP BY RadifeSanadID) rs "
    "ON rs.RadifeSanadID = r.RadifeSanadSN "
    "JOIN aKala k ON k.KalaSN = r.KalaID JOIN aVemak v ON v.VemakSN = s.VemakID "
    "LEFT JOIN aNoeVemak nv ON nv.NoeVemakSN = s.NoeVemakID JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
    "WHERE r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' AND s.TarakoneshID < 100 AND s.Vaziyat >= 4 "
    "AND r.MeghdareVaredeh > 0 AND rs.Rial > 0";

}  // namespace

int benchValuedReceipts(bench::BenchProgram &program)
{
    const auto prepare = [](bench::BenchDatabase &db, const QString &folder) {
        return reportbench::withProductionFamily(db, folder) && reportbench::withReceiptRates(db, folder);
    };
    return reportbench::overReportFiles(program, QStringLiteral("valued receipts of a year"), QStringLiteral("reports-valued-receipts-bench"), prepare, [](bench::BenchDatabase &db, int rows) -> std::optional<qint64> {
        datalib::Connection &c = db.connection();
        c.Execute(QString::fromLatin1(kValuedReceiptsVersion));
        const QVariant made = c.scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master WHERE Sal = 1403 AND Mah = 12"));
        // A version that is not there is the input the view gives nothing for.
        const QVariant version = bench::runOptions().refused ? QVariant(-1) : made;
        const QString statement = QStringLiteral("Select * from V_Std_RialResid where  Bt_MasterID = ?");
        const qint64 before = bench::residentKiB();
        int lines = 0;
        const double screen =
            bench::warmMedian([&] { return bench::elapsedMs([&] { lines = c.Execute(statement, {version}).recordCount(); }); });
        const qint64 after = bench::residentKiB();
        int rawLines = 0;
        const double raw = bench::warmMedian([&] { return bench::rawStatementMs(db.handle(), kRawValuedReceipts, {}, &rawLines); });
        // Where the time goes: the view's statement as the server gives it to SQLite, stepped on
        // the raw handle without the server's result rows.
        const double translated =
            bench::warmMedian([&] { return bench::rawStatementMs(db.handle(), bench::translatedSql(statement), {version}); });
        c.Execute(QStringLiteral("DELETE FROM Tsp_BT_Master WHERE ID = ?"), {made});
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("the valued receipts gave %1 lines where the raw side gives %2").arg(lines).arg(rawLines));
        bench::figures("%9d rows: valued receipts of a year %8.1f ms vs raw %8.1f ms (ratio %.2f; the view's SQLite statement "
                       "alone %.1f ms); %d lines (raw %d); resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, raw, screen / raw, translated, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("valued receipts of a year"), rows, screen / raw);
        return after - before;
    });
}
