// The purchase price breakdown's summary (vemak_bench_reports --tafkik): the statement
// FrmTafkikBaha's BuildQuery composes for the summary over 1403 and every warehouse and type
// (none selected in the lists, no transaction, final documents), run with its bound values as
// the screen runs it, against the raw SQL aggregate the same figures need, on the same file in
// the same run; 100k and 1M document rows of the stocktaking benchmark's files, with the
// report benchmark's money values. Printed: the ratio at each size (goal: within 2x) and the
// resident memory the runs added at each size (goal: flat). The two sides run in turn.

#include "TafkikBahaBench.h"

#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"

#include <cstdio>

using namespace vemak;

namespace {

// The summary statement as the screen composes it for these filters (a "?" per value).
struct TafkikStatement {
    QString text;
    QVariantList params;
};

TafkikStatement tafkikSummary(datalib::Connection &c)
{
    TafkikStatement s;
    const auto keys = [&](const QString &select) -> QString {
        QStringList marks;
        const datalib::Recordset rs = c.Execute(select);
        for (int r = 0; r < rs.recordCount(); ++r) {
            marks << QStringLiteral("?");
            s.params << rs.rows().value(r, 0);
        }
        return QStringLiteral(" ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
    };
    // "--refused": a warehouse that is not there, which the summary has nothing for.
    const QString warehouses = bench::runOptions().refused ? QStringLiteral("SELECT -1") : QStringLiteral("SELECT VemakSN FROM aVemak");
    QString where = QStringLiteral("  Vemakid IN ") + keys(warehouses) +
                    QStringLiteral(" AND  NoeVemakid IN ") + keys(QStringLiteral("SELECT NoeVemakSN FROM aNoeVemak")) +
                    QStringLiteral(" AND Vaziyat = 4");
    const shamsi::StoredCondition dates =
        shamsi::storedRangeCondition(QStringLiteral("moaserdate"), QStringLiteral("030101"), QStringLiteral("031230"));
    where += QStringLiteral(" AND ") + dates.sql;
    s.params += dates.params;
    s.text = QStringLiteral(
                 "select kalacode,kalaname, vemakname,noeVemak,sum(MVaredeh) as MVaredeh,sum(HKharid) as HKharid,sum(HHaml) as "
                 "HHaml,sum(HMavad) as HMavad,sum(SumHazine) as SumHazine from vw_TafkikBaha   where ") +
             where +
             QStringLiteral(" group by vemakname,noeVemak,kalacode,kalaname order by vemakname,noeVemak,kalacode,kalaname");
    return s;
}

// The same figures straight from the tables: each receipt row's money rows summed by kind once.
const char *const kRawTafkik =
    "SELECT k.KalaCode, k.Dsc, v.Dsc, nv.Dsc, SUM(IFNULL(r.MeghdareVaredeh, 0)), SUM(IFNULL(m.Kharid, 0)), SUM(IFNULL(m.Haml, 0)), "
    "SUM(IFNULL(m.Mavad, 0)), SUM(IFNULL(m.Total, 0)) "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID JOIN aKala k ON k.KalaSN = r.KalaID "
    "JOIN aVemak v ON v.VemakSN = r.SanadVemakID LEFT JOIN aNoeVemak nv ON nv.NoeVemakSN = r.SanadNoeVemakID "
    "LEFT JOIN (SELECT x.RadifeSanadID, SUM(CASE WHEN IFNULL(h.Ref_Code, 1) NOT IN (2, 3) THEN x.GheymateVaredeh END) AS Kharid, "
    "SUM(CASE WHEN h.Ref_Code = 2 THEN x.GheymateVaredeh END) AS Haml, SUM(CASE WHEN h.Ref_Code = 3 THEN x.GheymateVaredeh END) AS Mavad, "
    "SUM(x.GheymateVaredeh) AS Total FROM aRialeSanad x LEFT JOIN aNoeHazine h ON h.NoeHazine_Sn = x.aNoehazineID "
    "GROUP BY x.RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN "
    "WHERE s.TarakoneshID IN (1, 2) AND r.SanadVemakID IN (1.001, 2.001) AND r.SanadNoeVemakID IN (1.001, 2.001) "
    "AND s.Vaziyat = 4 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "GROUP BY v.Dsc, nv.Dsc, k.KalaCode, k.Dsc ORDER BY v.Dsc, nv.Dsc, k.KalaCode, k.Dsc";

}  // namespace

int runTafkikBahaBench(bench::BenchProgram &program, const TafkikBenchPrepare &prepare)
{
    const std::vector<int> sizes = bench::runSizes({100'000, 1'000'000});
    std::vector<qint64> added;
    for (const int rows : sizes) {
        const QString folder = program.keptFolder(QStringLiteral("reports-tafkik-bench"), rows);
        const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
        if (!db || !prepare(*db, folder))
            return 1;
        datalib::Connection &c = db->connection();
        const TafkikStatement statement = tafkikSummary(c);
        int lines = 0;
        int rawLines = 0;
        const qint64 before = bench::residentKiB();
        // In turn, so that the machine's other work falls on both sides alike.
        const auto [screen, raw] = bench::alternateMedians(
            [&] { return bench::elapsedMs([&] { lines = c.Execute(statement.text, statement.params).recordCount(); }); },
            [&] { return bench::rawStatementMs(db->handle(), kRawTafkik, {}, &rawLines); }, 5);
        const qint64 after = bench::residentKiB();
        added.push_back(after - before);
        bench::workDone(lines == rawLines && lines > 0,
                        QStringLiteral("the FrmTafkikBaha summary gave %1 lines where the raw side gives %2").arg(lines).arg(rawLines));
        bench::figures("%9d rows: FrmTafkikBaha summary %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d); "
                       "%lld KiB added by the runs\n",
                       rows, screen, raw, screen / raw, lines, rawLines, after - before);
        bench::ratioGoal(QStringLiteral("FrmTafkikBaha summary"), rows, screen / raw);
        std::fflush(stdout);
    }
    bench::figures("FrmTafkikBaha summary added: %lld KiB at %d rows, %lld KiB at %d rows\n", added.front(), sizes.front(),
                   added.back(), sizes.back());
    bench::flatMemoryGoal(QStringLiteral("FrmTafkikBaha summary"), sizes, added);
    return bench::exitStatus(0);
}
