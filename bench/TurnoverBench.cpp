// "_Sp_DoreGardeshMavad" as the materials turnover screen runs it (its batch making the session
// table, the call for the year 1403, its SELECT read back through the connection) on the
// stocktaking benchmark's files of 100,000 and 1,000,000 document rows, against the raw SQLite
// aggregate of the same figures on the same file. The files get, once, a raw-material kind on
// every goods item and counterparties on the issues (production issues to the firm's own unit,
// consumption issues to a contractor), so every goods item has both consumptions. Printed: the
// ratio at each size (target within 2x) and the resident memory the runs added at each size
// (target: flat).
//
//   vemak_bench_reports --turnover

#include "ReportBench.h"

#include "platform/datalib/Connection.h"
#include "reports/management/Frm_DoreGardeshmavad.h"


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

}  // namespace

namespace vemak::reportbench {

int benchTurnover(int argc, char **argv)
{
    return compareWithRaw(
        argc, argv, "_Sp_DoreGardeshMavad",
        [](bench::BenchDatabase &db, const QString &folder) {
            return withProductionFamily(db, folder) && withReceiptRates(db, folder) && withTurnoverParties(db, folder);
        },
        [](datalib::Connection &c) {
            c.Execute(reports::Frm_DoreGardeshmavad::kMakeTable);
            c.Execute(QStringLiteral("Exec dbo._Sp_DoreGardeshMavad 030101 , 031230"));
            return c.Execute(QStringLiteral("select * from #T_DoreGardeshMavad")).recordCount();
        },
        kRawTurnover);
}

}  // namespace vemak::reportbench
