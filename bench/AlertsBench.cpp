// The alerts window's refresh, from the click on its button to the top-level rows shown, on the
// stocktaking benchmark's file of 1,000,000 document rows with 100,000 permits put beside them:
// the year's permits, almost all approved, 300 of them waiting for user 1 (prepared or
// confirmed by user 2, whom user 1 supervises), 300 waiting for someone user 1 does not
// supervise. Beside the refresh: the procedure's call alone and the raw SQLite selection of
// the same permits (both stages), with that raw text printed.
//
//   vemak_bench_monitoring --alerts     goal: the refresh under 100 ms

#include "BenchSupport.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "monitoring/AlertTreeModel.h"
#include "monitoring/Frm_DisplayAlerts.h"
#include "platform/os/Clock.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

// Roles: 1.001 and 4.001 user 2 (prepares and confirms) in warehouses 1.001 and 2.001, 2.001
// and 5.001 user 1 (confirms and approves) over them, 3.001 user 3 (prepares). Permit n is
// 1000 + n; n % 333 == 0 waits for user 1 (state 1 or 2), n % 333 == 1 waits for user 3's
// supervisor, the others are approved.
bool withAlertPermits(bench::BenchDatabase &db, const QString &folder)
{
    return bench::runOnce(db.handle(), folder, QStringLiteral(".alerts-ready"), "adding 100,000 permits", {
        "BEGIN",
        "INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, "
        "TaeedKonandeh, TasvibKonandeh, Disabled) VALUES (1.001, 2, 1.001, 1.001, 104, 1, 1, 0, 0), "
        "(2.001, 1, 1.001, 1.001, 104, 0, 1, 1, 0), (3.001, 3, 1.001, 1.001, 104, 1, 0, 0, 0), "
        "(4.001, 2, 2.001, 1.001, 104, 1, 1, 0, 0), (5.001, 1, 2.001, 1.001, 104, 0, 1, 1, 0)",
        "INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, FlgMojavez) "
        "VALUES (1.001, 2.001, 1.001, 1), (2.001, 2.001, 1.001, 2), (3.001, 5.001, 4.001, 1), (4.001, 5.001, 4.001, 2)",
        "WITH RECURSIVE p(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM p WHERE n < 99999) "
        "INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, TanzimKonandehID, "
        "TaeedKonandehID, Vaziat) "
        "SELECT 1000 + n + 0.001, 40000000 + n, CASE WHEN n % 10 = 3 THEN 2.001 ELSE 1.001 END, 1.001, 104, "
        "printf('03%02d%02d', (n % 300) / 30 + 1, n % 30 + 1), NULL, CASE WHEN n % 333 = 1 THEN 3 ELSE 2 END, "
        "CASE WHEN n % 333 = 0 AND n % 2 = 1 THEN 2 ELSE NULL END, "
        "CASE WHEN n % 333 = 0 THEN 1 + n % 2 WHEN n % 333 = 1 THEN 1 ELSE 4 END FROM p",
        "COMMIT",
    });
}

// The raw selection of both stages: the waiting permits of the year that a role of user 1
// reaches through a link of its kind.
const char *const kRawAlerts =
    "SELECT m.MojavezSN, m.MojavezNo, m.Date, m.FVemakID, m.NoeVemakID, v.Dsc, n.Dsc, IFNULL(tv.Dsc, t.Dsc) "
    "FROM tMojavez m LEFT JOIN aVemak v ON v.VemakSN = m.FVemakID LEFT JOIN aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
    "LEFT JOIN aVemak tv ON tv.VemakSN = m.TVemakID LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID "
    "WHERE m.Vaziat IN (1, 2) AND m.OR_Mojavez IS NULL AND m.Date >= '030101' AND m.Date <= '031229' "
    "AND EXISTS (SELECT 1 FROM TDastresiDarkhastUser2 l JOIN tDastresiDarkhast a ON a.DastresiDarkhastSN = l.DastresiDarkhastID "
    "JOIN tDastresiDarkhast s ON s.DastresiDarkhastSN = l.DastresiDarkhastID2 "
    "WHERE l.FlgMojavez = m.Vaziat AND a.UserID = 1 AND IFNULL(a.Disabled, 0) = 0 "
    "AND s.UserID = CASE m.Vaziat WHEN 1 THEN m.TanzimKonandehID ELSE m.TaeedKonandehID END "
    "AND (CASE m.Vaziat WHEN 1 THEN s.DarkhastKonandeh ELSE s.TaeedKonandeh END) = 1 "
    "AND s.VemakID = m.FVemakID AND s.NoeVemakID = m.NoeVemakID AND s.TarakoneshID = m.TarakoneshID) "
    "ORDER BY m.Vaziat, v.VemakCode, m.FVemakID, m.NoeVemakID, m.Date, m.MojavezNo, m.MojavezSN";

}  // namespace

int runAlertsBench(int argc, char **argv)
{
    bench::BenchProgram program(argc, argv, [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
    const int rows = bench::runSizes({1'000'000}).front();
    const QString folder = program.keptFolder(QStringLiteral("monitoring-alerts-bench"), rows);
    const auto db = bench::keptDatabase(folder, rows, bench::fillDocumentRows);
    if (!db || !withAlertPermits(*db, folder))
        return 1;
    // 1403/12/29: the permits' year is the current one.
    os::FixedClock clock(QDateTime(QDate(2025, 3, 19), QTime(9, 0)));
    os::ScopedClock scopedClock(clock);
    core::resetSession();
    core::CreateTemplate();
    core::SessionState &s = core::session();
    s.gConnection = datalib::NewConnection(QStringLiteral("embedded:") + folder, QStringLiteral("Vemak"), QString(), QString());
    s.gConnection->OpenConnection();
    s.gUserID = 1;

    monitoring::Frm_DisplayAlerts window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    const double refresh = bench::warmMedian([&] {
        return bench::elapsedMs([&] {
            window.CmdUpdate->click();
            QApplication::processEvents();
        });
    });
    int rowsShown = window.model()->rowCount();
    int procedureRows = 0;
    const QString yearStart = bench::runOptions().refused ? QStringLiteral("14039901") : QStringLiteral("14030101");
    const double procedure = bench::warmMedian([&] {
        procedureRows = 0;
        return bench::elapsedMs([&] {
            bench::runsWithoutRefusal(QStringLiteral("GetAlertMojavez"), [&] {
                procedureRows =
                    s.gConnection->Execute(monitoring::Frm_DisplayAlerts::kStatement, {1, yearStart, QStringLiteral("14031229")})
                        .recordCount();
            });
        });
    });
    int rawRows = 0;
    const double raw = bench::warmMedian([&] { return bench::rawStatementMs(db->handle(), kRawAlerts, {}, &rawRows); });
    bench::workDone(rowsShown > 0 && procedureRows > 0 && rawRows > 0,
                    QStringLiteral("the alerts showed %1 rows, GetAlertMojavez gave %2, the raw selection %3 permits")
                        .arg(rowsShown)
                        .arg(procedureRows)
                        .arg(rawRows));
    bench::figures("%d document rows, 100,000 permits: refresh to %d top-level rows %.1f ms; "
                   "GetAlertMojavez %.1f ms for %d tree rows; raw selection %.1f ms for %d permits (ratio %.2f)\nraw: %s\n",
                   rows, rowsShown, refresh, procedure, procedureRows, raw, rawRows, procedure / raw, kRawAlerts);
    bench::goalFigure(QStringLiteral("alerts window's refresh, %1 rows").arg(rows), refresh, "<", 100, " ms");
    window.close();
    s.gConnection.reset();
    core::TemplateDone();
    core::resetSession();
    return bench::exitStatus(0);
}
