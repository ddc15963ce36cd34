// "SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments" over a year and every final
// product, called as the stock, production and dispatch screen calls it (no goods chosen: 0 to
// 999999.999), against the raw SQLite aggregate it needs (the day figures of the products'
// rows, grouped by product, warehouse and day) on the same file in the same run. It reads the
// stocktaking benchmark's files and marks one goods item in ten a final product once.
//
//   vemak_bench_reports --stock     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (flat: the 1M file's runs add no more than the 100k file's).

#include "BenchSupport.h"
#include "ReportBench.h"

#include "dataview/ReportCall.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

bool withFinalProducts(bench::BenchDatabase &db, const QString &folder)
{
    QFile marker(folder + QStringLiteral("/.products-ready"));
    if (marker.exists())
        return true;
    std::printf("marking the final products of %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    sqlite3 *h = db.handle();
    const char *const steps[] = {
        "BEGIN",
        "INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc, NoeKalaType) SELECT 3.001, 3, 'product', 3 "
        "WHERE NOT EXISTS (SELECT 1 FROM aNoeKala WHERE NoeKalaSN = 3.001)",
        "UPDATE aKala SET NoeKalaID = 3.001 WHERE CAST(KalaSN AS INTEGER) % 10 = 0",
        "COMMIT",
    };
    for (const char *sql : steps)
        if (!bench::sqliteOk(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h))
            return false;
    return marker.open(QIODevice::WriteOnly);
}

const char *const kRawStockDays =
    "SELECT r.KalaID, r.SanadVemakID, r.SanadMoaserDate, SUM(IFNULL(r.MeghdareVaredeh, 0)), "
    "SUM(IFNULL(r.MeghdareSadereh, 0)), SUM(CASE WHEN s.TarakoneshID = 10 THEN IFNULL(r.MeghdareVaredeh, 0) ELSE 0 END), "
    "SUM(CASE WHEN s.MojavezID IS NOT NULL THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.KalaID IN (SELECT k.KalaSN FROM aKala k JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID WHERE n.NoeKalaType = 3) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' AND r.SanadNahaee = 1 "
    "GROUP BY r.KalaID, r.SanadVemakID, r.SanadMoaserDate";

}  // namespace

int benchStockProductionDispatch(bench::BenchProgram &program)
{
    return reportbench::overReportFiles(program, QStringLiteral("stock, production and dispatch"), QStringLiteral("reports-stock-dispatch-bench"), withFinalProducts, [](bench::BenchDatabase &db, int rows) -> std::optional<qint64> {
        datalib::Connection &c = db.connection();
        dataview::ReportCall call(QStringLiteral("SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments"));
        call << dataview::ReportArg::text(reportbench::periodStart(), false)
             << dataview::ReportArg::text(QStringLiteral("031230"), false) << dataview::ReportArg::decimal(Decimal(0))
             << dataview::ReportArg::decimal(*Decimal::parse(QStringLiteral("999999.999")));
        const qint64 before = bench::residentKiB();
        int lines = 0;
        datalib::Recordset shown;
        const double screen = bench::warmMedian([&] {
            lines = 0;
            return bench::elapsedMs([&] {
                shown = call.execute(c);
                lines = shown.recordCount();
            });
        });
        const qint64 after = bench::residentKiB();
        int rawLines = 0;
        const double raw = bench::warmMedian([&] { return bench::rawStatementMs(db.handle(), kRawStockDays, {}, &rawLines); });
        bench::workDone(lines > 0 && rawLines > 0,
                        QStringLiteral("the stock, production and dispatch report gave %1 lines over %2 raw groups").arg(lines).arg(rawLines));
        // Received, issued, produced and dispatched in all: the raw groups' columns 4 to 7.
        const std::vector<double> rawTotals = bench::rawColumnTotals(db.handle(), kRawStockDays);
        const char *const figures[] = {"Varedeh", "Sadereh", "Tolid", "MizanErsal"};
        for (int k = 0; k < 4 && lines > 0; ++k) {
            const int column = shown.rows().columnIndex(QString::fromLatin1(figures[k]));
            const double total = column < 0 ? -1 : bench::columnTotal(shown, column);
            const double rawFigure = rawTotals.size() > size_t(3 + k) ? rawTotals[3 + k] : -2;
            bench::workDone(bench::sameTotal(total, rawFigure), QStringLiteral("the stock, production and dispatch report's %1 total %2 where the raw side's is %3")
                                                              .arg(QString::fromLatin1(figures[k]))
                                                              .arg(total, 0, 'f', 3)
                                                              .arg(rawFigure, 0, 'f', 3));
        }
        bench::figures("%9d rows: stock, production and dispatch %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d groups); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, raw, screen / raw, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("stock, production and dispatch"), rows, screen / raw);
        bench::figures("  %s\n", qPrintable(call.literal()));
        return after - before;
    });
}
