// The goods-day delay report (kind 1 of the registration-delay screen) as the screen runs it:
// the session table made afresh, "Sp_GetDelayKalaRoz2" over a year of every warehouse, type and
// receipt type with an open goods range, and the data view over the table; against the one
// aggregate that work needs, prepared on the raw handle of the same file. On the stocktaking
// benchmark's files (receipt types marked receipt-side once; the documents' registration
// stamps are the moment the file was filled).
//
//   vemak_bench_reports --delay     100k and 1M rows
//
// Printed: the ratio at each size (goal: within 2x) and the resident memory the runs added at
// each size (goal: flat).

#include "BenchSupport.h"

#include "dataview/CXDataView.h"
#include "dataview/KeyList.h"
#include "monitoring/Frm_PDelayKalaRoz.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

QString delayBenchKeys(datalib::Connection &c, const QString &select)
{
    QVector<Decimal> keys;
    const datalib::Recordset rs = c.Execute(select);
    for (int r = 0; r < rs.recordCount(); ++r)
        keys << dbvalue::toDecimal(rs.rows().value(r, 0)).value_or(Decimal());
    return dataview::JoinSelectedKeys(keys, {}, dataview::KeyListForm::Spaced);
}

const QString kRawDelayPerGoods = QStringLiteral(
    "SELECT v.Dsc, n.Dsc, k.KalaCode, g.Dsc, k.Dsc, u.Dsc, SUM(x.Q), SUM(x.Days), "
    "CASE WHEN SUM(x.Q) = 0 THEN 0 ELSE SUM(x.Q * x.Days) / SUM(x.Q) END "
    "FROM (SELECT s.VemakID, s.NoeVemakID, r.KalaID, r.MeghdareVaredeh AS Q, "
    "dbo.ShamsiDayNo(s.IDate) - dbo.ShamsiDayNo(s.Date) AS Days "
    "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
    "INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
    "WHERE s.Vaziyat >= 4 AND t.Input = 1 AND t.Disabled = 0 AND s.IDate IS NOT NULL AND r.MeghdareVaredeh > 0 "
    "AND s.Date >= '030101' AND s.Date <= '031230') x "
    "INNER JOIN aVemak v ON v.VemakSN = x.VemakID INNER JOIN aKala k ON k.KalaSN = x.KalaID "
    "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = x.NoeVemakID LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
    "GROUP BY x.VemakID, x.NoeVemakID, x.KalaID, v.Dsc, n.Dsc, k.KalaCode, g.Dsc, k.Dsc, u.Dsc "
    "ORDER BY v.Dsc, n.Dsc, CONVERT(bigint, k.KalaCode)");

}  // namespace

int delayReportBench(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchProgram program(argc, argv, [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    const std::string raw = bench::translatedSql(kRawDelayPerGoods);
    const QString yearStart = bench::runOptions().refused ? QStringLiteral("039901") : QStringLiteral("030101");
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-delay-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !bench::sqliteOk(sqlite3_exec(db->handle(), "UPDATE aTarakonesh SET Input = 1 WHERE TarakoneshID < 100",
                                                  nullptr, nullptr, nullptr),
                                     db->handle()))
            return 1;
        datalib::Connection &c = db->connection();
        const QString warehouses = delayBenchKeys(c, QStringLiteral("SELECT VemakSN FROM aVemak"));
        const QString types = delayBenchKeys(c, QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak"));
        const QString transactions = delayBenchKeys(c, QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE Input = 1"));
        QWidget grid;
        const std::unique_ptr<dataview::CXDataView> view = dataview::NewXDataView(c);
        view->Init(&grid, nullptr, nullptr, nullptr, 88);
        double average = 0;
        qint64 lines = 0;
        const auto run = [&] {
            lines = 0;
            c.executeBatch(monitoring::Frm_PDelayKalaRoz::tableStatement(1));
            if (!bench::runsWithoutRefusal(QStringLiteral("Sp_GetDelayKalaRoz2"), [&] {
                    c.CallSP(QStringLiteral("Sp_GetDelayKalaRoz2"),
                             {datalib::SpArg::in(yearStart), datalib::SpArg::in(QStringLiteral("031230")),
                              datalib::SpArg::in(warehouses), datalib::SpArg::in(transactions), datalib::SpArg::in(types),
                              datalib::SpArg::inOut(average), datalib::SpArg::in(QString()), datalib::SpArg::in(QString())});
                }))
                return;
            view->setSQLSelect(QStringLiteral("Select * from #TGetDelayKalaRoz"));
            view->Refresh(false, false);
            lines = view->DataRows();
        };
        const qint64 before = bench::residentKiB();
        const double screen = bench::warmMedian([&] { return bench::elapsedMs(run); });
        const qint64 after = bench::residentKiB();
        int rawLines = 0;
        const double rawMs = bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), raw, {}, &rawLines); });
        added.push_back(after - before);
        // The quantity received, per line and in all, must be the raw side's (its seventh column).
        const std::vector<double> rawTotals = bench::rawColumnTotals(db->handle(), raw);
        const double rawQuantity = rawTotals.size() > 6 ? rawTotals[6] : -1;
        double quantity = -1;
        if (lines > 0)
            quantity = bench::columnTotal(c.Execute(QStringLiteral("SELECT SUMMeghdareVaredeh FROM #TGetDelayKalaRoz")), 0);
        bench::workDone(lines > 0 && lines == rawLines && rawQuantity > 0 && bench::sameTotal(quantity, rawQuantity),
                        QStringLiteral("the goods-day delay gave %1 lines of %2 received beside %3 raw goods of %4")
                            .arg(lines)
                            .arg(quantity, 0, 'f', 3)
                            .arg(rawLines)
                            .arg(rawQuantity, 0, 'f', 3));
        bench::figures("%9d rows: goods-day delay %8.1f ms vs raw %8.1f ms (ratio %.2f); %lld lines (raw %d), average %.3f; "
                       "resident %lld KiB, %lld KiB added by the runs\n",
                       rows, screen, rawMs, screen / rawMs, lines, rawLines, average, after, after - before);
        bench::ratioGoal(QStringLiteral("goods-day delay"), rows, screen / rawMs);
        std::fflush(stdout);
    }
    bench::figures("resident memory the runs added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("goods-day delay"), sizes, added);
    return bench::exitStatus(0);
}
