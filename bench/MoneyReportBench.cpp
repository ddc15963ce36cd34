// "spr_GardeshAghlam_SarJam", the turnover of a user's warehouses, for the year 1403 over every
// warehouse of the stocktaking benchmark's files (100,000 and 1,000,000 document rows), called
// as the report manager calls it, against the raw SQLite aggregate of the same figures on the
// same file. The files get, once, the production family's and the receipts' money values and a
// user enabled on every warehouse. Printed: the ratio at each size (goal: within 2x) and the
// resident memory the runs added at each size (goal: flat).
//
//   vemak_bench_reports --money

#include "ReportBench.h"

#include "platform/datalib/Connection.h"

using namespace vemak;

namespace {

// The user whose warehouses the report reads.
constexpr int kBenchUser = 1;

// Per warehouse and goods item, the year's final rows: the opening (rows before the first day:
// none, the period starts the year), in, out and closing quantities and values.
const char *const kRawGardesh =
    "SELECT v.Dsc, k.KalaCode, k.Dsc, vs.Dsc, m2.Aval, m2.AvalRial, m2.Vorodi, m2.VorodiRial, m2.Khoroji, m2.KhorojiRial, "
    "m2.Aval + m2.Vorodi - m2.Khoroji, m2.AvalRial + m2.VorodiRial - m2.KhorojiRial FROM (SELECT r.SanadVemakID AS VemakID, "
    "r.KalaID, SUM(CASE WHEN r.SanadMoaserDate < '030101' THEN CASE WHEN r.SanadVaredeh = 1 THEN IFNULL(r.MeghdareVaredeh, 0) "
    "ELSE -IFNULL(r.MeghdareSadereh, 0) END ELSE 0 END) AS Aval, "
    "SUM(CASE WHEN r.SanadMoaserDate < '030101' THEN CASE WHEN r.SanadVaredeh = 1 THEN IFNULL(m.Varedeh, 0) "
    "ELSE -IFNULL(m.Sadereh, 0) END ELSE 0 END) AS AvalRial, "
    "SUM(CASE WHEN r.SanadMoaserDate >= '030101' AND r.SanadVaredeh = 1 THEN IFNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS Vorodi, "
    "SUM(CASE WHEN r.SanadMoaserDate >= '030101' AND r.SanadVaredeh = 1 THEN IFNULL(m.Varedeh, 0) ELSE 0 END) AS VorodiRial, "
    "SUM(CASE WHEN r.SanadMoaserDate >= '030101' AND r.SanadVaredeh = 0 THEN IFNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Khoroji, "
    "SUM(CASE WHEN r.SanadMoaserDate >= '030101' AND r.SanadVaredeh = 0 THEN IFNULL(m.Sadereh, 0) ELSE 0 END) AS KhorojiRial "
    "FROM aRadifeSanad r LEFT JOIN (SELECT RadifeSanadID, SUM(IFNULL(GheymateVaredeh, 0)) AS Varedeh, "
    "SUM(IFNULL(GheymateSadereh, 0)) AS Sadereh FROM aRialeSanad WHERE RadifeSanadID IS NOT NULL GROUP BY RadifeSanadID) m "
    "ON m.RadifeSanadID = r.RadifeSanadSN "
    "WHERE r.SanadVemakID IN (SELECT u.VemakID FROM aUserVemak u WHERE u.UserID = 1 AND u.Enabled = 1) "
    "AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' AND r.SanadNahaee = 1 "
    "GROUP BY r.SanadVemakID, r.KalaID) m2 JOIN aVemak v ON v.VemakSN = m2.VemakID JOIN aKala k ON k.KalaSN = m2.KalaID "
    "LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT JOIN aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
    "WHERE (m2.Aval <> 0 OR m2.AvalRial <> 0 OR m2.Vorodi <> 0 OR m2.Khoroji <> 0) "
    "ORDER BY v.VemakCode, CAST(k.KalaCode AS INTEGER)";

// The user enabled on every warehouse (and its first type), once per folder.
bool withUserWarehouses(bench::BenchDatabase &db, const QString &folder)
{
    return bench::runOnce(db.handle(), folder, QStringLiteral(".user-warehouses-ready"), "enabling a user on every warehouse",
                          {"BEGIN",
                           "INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) "
                           "SELECT v.VemakSN + 900000, 1, v.VemakSN, (SELECT MIN(NoeVemakSN) FROM aNoeVemak), 1, 1, 1, 1 "
                           "FROM aVemak v WHERE NOT EXISTS (SELECT 1 FROM aUserVemak u WHERE u.UserID = 1 AND u.VemakID = v.VemakSN)",
                           "COMMIT"});
}

}  // namespace

namespace vemak::reportbench {

int benchMoneyReports(int argc, char **argv)
{
    return compareWithRaw(
        argc, argv, "spr_GardeshAghlam_SarJam", QStringLiteral("reports-money-bench"),
        [](bench::BenchDatabase &db, const QString &folder) {
            return withProductionFamily(db, folder) && withReceiptRates(db, folder) && withUserWarehouses(db, folder);
        },
        [](datalib::Connection &c) {
            return c.SPRecordset(QStringLiteral("spr_GardeshAghlam_SarJam"),
                                 {datalib::SpArg::in(kBenchUser), datalib::SpArg::in(periodStart()),
                                  datalib::SpArg::in(QStringLiteral("031230")), datalib::SpArg::in(QVariant())})
                .recordCount();
        },
        kRawGardesh);
}

}  // namespace vemak::reportbench
