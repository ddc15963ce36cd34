// The stock net of open requests ("SP_Mojoodi_With_DarkhastBaz2", every firm) as the report
// screen runs it: the call the screen composes (the year's last day, both warehouses and the
// type as key lists, an open goods range) bound into a view-only data view and refreshed;
// against the raw SQLite aggregate of the same work on the same file. It reads the stocktaking
// benchmark's files (made here when missing) and puts approved distribution requests beside
// them once: one per warehouse and month of 1403 to a branch of the first firm, a row per goods
// item (60,000 request rows at every size), one row in seven closed and one in five already
// named by an issue row of that warehouse, month and goods (so partly issued), the rest open.
//
//   vemak_bench_monitoring --open-requests     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (goal flat: the report is 6,000 rows at both sizes).

#include "BenchSupport.h"

#include "dataview/CXDataView.h"
#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

// Request p (0 .. 19) is warehouse p / 10 + 1 and month p % 10 + 1; its row of goods k is
// 1,000,000 + p * 3000 + k. An issue row of the request's warehouse and month names the row
// of its goods unless it names a permit row of the approved-permits benchmark already.
bool withOpenRequests(bench::BenchDatabase &db, const QString &folder)
{
    return bench::runOnce(db.handle(), folder, QStringLiteral(".open-requests-ready"), "adding approved requests", {
        "BEGIN",
        "INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES (116, 'sale')",
        "INSERT INTO aVemak (VemakSN, VemakCode, Dsc, IsActive) VALUES (90.001, 90, 'branch', 1)",
        "INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (90.001, 0, 1)",
        "INSERT INTO aBranchFirm (BranchID, FirmCode) VALUES (90.001, 1)",
        "WITH RECURSIVE p(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM p WHERE n < 19) "
        "INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, VemakID_Interface, "
        "TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Vaziat, OR_Mojavez) "
        "SELECT n + 500000.001, 50000000 + n, n / 10 + 1.001, 1.001, 116, printf('03%02d01', n % 10 + 1), 90.001, 1, 1, 1, 4, 1 "
        "FROM p",
        "INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib, Res1f) "
        "SELECT 1000000 + (CAST(m.MojavezSN AS INTEGER) - 500000) * 3000 + CAST(k.KalaSN AS INTEGER) + 0.001, m.MojavezSN, "
        "k.KalaSN, 1000, 900, CASE WHEN CAST(k.KalaSN AS INTEGER) % 7 = 0 THEN 1 ELSE NULL END "
        "FROM tMojavez m CROSS JOIN aKala k WHERE m.OR_Mojavez = 1",
        "UPDATE aRadifeSanad SET MojavezHaID = 1000000 + ((CAST(SanadVemakID AS INTEGER) - 1) * 10 "
        "+ CAST(substr(SanadMoaserDate, 3, 2) AS INTEGER) - 1) * 3000 + CAST(KalaID AS INTEGER) + 0.001 "
        "WHERE SanadVaredeh = 0 AND MojavezHaID IS NULL AND CAST(KalaID AS INTEGER) % 5 = 0 "
        "AND CAST(substr(SanadMoaserDate, 3, 2) AS INTEGER) BETWEEN 1 AND 10",
        "COMMIT",
    });
}

// The stock of the year up to its last day by the documents' rule, less what the approved
// requests of the same warehouse, type and goods leave open.
const QString kRawStockNetOfRequests = QStringLiteral(
    "SELECT v.Dsc, n.Dsc, k.KalaCode, k.ForooshCode, k.Dsc, SUM(x.Stock), SUM(x.Stock) - SUM(x.Baz) "
    "FROM (SELECT SanadVemakID AS VemakID, SanadNoeVemakID AS NoeVemakID, KalaID, "
    "SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN ISNULL(MeghdareVaredeh, 0) ELSE 0 END "
    "ELSE -ISNULL(MeghdareSadereh, 0) END) AS Stock, 0 AS Baz FROM aRadifeSanad "
    "WHERE SanadVemakID IN (1.001, 2.001) AND SanadNoeVemakID IN (1.001) "
    "AND SanadMoaserDate >= '030101' AND SanadMoaserDate <= '031230' GROUP BY SanadVemakID, SanadNoeVemakID, KalaID "
    "UNION ALL SELECT o.FVemakID, o.NoeVemakID, o.KalaID, 0, SUM(o.Mandeh) "
    "FROM (SELECT m.FVemakID, m.NoeVemakID, h.KalaID, ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0)) "
    "- ISNULL((SELECT SUM(r.MeghdareSadereh) FROM aRadifeSanad r WHERE r.MojavezHaID = h.MojavezHaSN), 0) AS Mandeh "
    "FROM tMojavezHa h INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID "
    "WHERE m.OR_Mojavez = 1 AND m.Vaziat = 4 AND m.FVemakID IN (1.001, 2.001) AND m.NoeVemakID IN (1.001) "
    "AND ISNULL(h.Res1f, 0) <> 1) o WHERE o.Mandeh > 0 GROUP BY o.FVemakID, o.NoeVemakID, o.KalaID) x "
    "INNER JOIN aVemak v ON v.VemakSN = x.VemakID INNER JOIN aKala k ON k.KalaSN = x.KalaID "
    "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = x.NoeVemakID "
    "GROUP BY x.VemakID, x.NoeVemakID, x.KalaID, v.Dsc, n.Dsc, k.KalaCode, k.ForooshCode, k.Dsc "
    "ORDER BY v.Dsc, n.Dsc, CONVERT(bigint, k.KalaCode)");

QString openRequestBenchKeys(std::initializer_list<const char *> keys)
{
    QVector<Decimal> out;
    for (const char *k : keys)
        out << *Decimal::parse(QString::fromLatin1(k));
    return dataview::JoinSelectedKeys(out, {}, dataview::KeyListForm::Spaced);
}

}  // namespace

int openRequestBench(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchProgram program(argc, argv, [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    const std::string raw = bench::translatedSql(kRawStockNetOfRequests);
    // As the screen composes it with every entry of its lists marked and no goods chosen.
    dataview::ReportCall call(QStringLiteral("SP_Mojoodi_With_DarkhastBaz2"));
    call << dataview::ReportArg::text(QStringLiteral("031230"), false)
         << dataview::ReportArg::text(bench::runOptions().refused ? openRequestBenchKeys({"999.001"})
                                                                  : openRequestBenchKeys({"1.001", "2.001"}))
         << dataview::ReportArg::text(openRequestBenchKeys({"1.001"}))
         << dataview::ReportArg::text(QStringLiteral("0.000"), false)
         << dataview::ReportArg::text(QStringLiteral("999999.999"), false);
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("monitoring-open-requests-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !withOpenRequests(*db, folder))
            return 1;
        datalib::Connection &c = db->connection();
        QWidget grid;
        const std::unique_ptr<dataview::CXDataView> view = dataview::NewXDataView(c);
        view->Init(&grid, nullptr, nullptr, nullptr, 64);
        qint64 lines = 0;
        const auto run = [&] {
            view->setSQLSelect(call.boundStatement(), call.boundValues());
            view->Refresh(false, false);
            lines = view->DataRows();
        };
        const qint64 before = bench::residentKiB();
        int rawLines = 0;
        const auto [screen, rawMs] = bench::alternateMedians([&] { return bench::elapsedMs(run); },
                                                             [&] { return bench::rawStatementMs(db->handle(), raw, {}, &rawLines); });
        const qint64 after = bench::residentKiB();
        added.push_back(after - before);
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("the stock net of open requests gave %1 lines where the raw side gives %2").arg(lines).arg(rawLines));
        bench::figures("%9d rows: %s %8.1f ms vs raw %8.1f ms (ratio %.2f); %lld lines (raw %d); "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, qPrintable(call.literal()), screen, rawMs, screen / rawMs, lines, rawLines, after, after - before);
        bench::ratioGoal(QStringLiteral("SP_Mojoodi_With_DarkhastBaz2"), rows, screen / rawMs);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("SP_Mojoodi_With_DarkhastBaz2"), sizes, added);
    return bench::exitStatus(0);
}
