// The pricing run against the raw SQLite work it needs, on the same file in the same run:
// "spm_INVCLC7" (the year's rates per goods item and the set-based replacement of the issue
// rows' money values) against the rate aggregate, the DELETE and the INSERT ... SELECT of the
// same rows in one transaction; "spm_CheckRialeAsnad_7" (the documents whose inputs lack a
// value) against the grouped count of those rows. The files hold N document rows of one
// warehouse type over 1403, in documents of 50 rows over 3,000 goods: one in fifty an opening
// document, two in five purchases, the rest issues; every input has its money row but the purchases
// of one document in ten. Every goods item meets every kind of document, so that each issue row
// has a rate and both sides write its money row: the lines say how many each side wrote, and a
// run that writes none is no measure. They are kept under the build folder and made once.
//
//   vemak_bench_pricing     250k, 500k and 1M rows
//
// The two sides of the run, and of the check, are timed in turn (bench::alternateMedians), so
// that what a shared machine's other work costs falls on both alike.
//
// Printed: each size's rows written by each side and the memory the first run added, its
// ratios (target within 2x) and the run's time per row at 1M against 250k (linear: within
// 1.25x), beside the raw side's.

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"

#include <cstdio>
#include <utility>
#include <sqlite3.h>

using namespace vemak;

namespace {

constexpr int kGoods = 3000;
constexpr int kRowsPerDocument = 50;

int documentType(int document)
{
    return document % 50 == 1 ? 80 : document % 5 < 2 ? 1 : 104;
}

bool fill(bench::BenchDatabase &db, int rows)
{
    sqlite3 *h = db.handle();
    if (!bench::fillReference(db, 1, QStringLiteral("(1, N'in'), (80, N'open'), (104, N'out')"), kGoods))
        return false;
    const int documents = rows / kRowsPerDocument;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "Vaziyat) VALUES (?, ?, 1.001, 1.001, ?, ?, 4)"),
                         documents, [](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_int(s, 2, documentType(i));
                             sqlite3_bind_int64(s, 3, i);
                             const QByteArray date = bench::dayOf1403(documentType(i) == 80 ? 0 : i % 300);
                             sqlite3_bind_text(s, 4, date.constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                         documents * kRowsPerDocument, [](sqlite3_stmt *s, int i) {
                             const int document = (i - 1) / kRowsPerDocument + 1;
                             const bool in = documentType(document) != 104;
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_double(s, 2, document + 0.001);
                             // Shifted by the document: a goods key cycling with the rows alone
                             // would fall into one kind of document only (3,000 rows are twelve
                             // cycles of the five-document pattern).
                             sqlite3_bind_double(s, 3, double((qint64(i) * 7919 + document - 1) % kGoods + 1) + 0.001);
                             if (in)
                                 sqlite3_bind_int(s, 4, i % 13 + 20);
                             else
                                 sqlite3_bind_null(s, 4);
                             if (in)
                                 sqlite3_bind_null(s, 5);
                             else
                                 sqlite3_bind_int(s, 5, i % 5 + 1);
                         }))
        return false;
    // Every input valued but one purchase in ten; the check's run then finds those.
    return bench::sqliteOk(sqlite3_exec(h, "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                           "SELECT RadifeSanadSN, SanadID, RadifeSanadSN, MeghdareVaredeh * (1000 + KalaID) "
                                           "FROM aRadifeSanad WHERE MeghdareVaredeh IS NOT NULL AND SanadID % 10 <> 6",
                                        nullptr, nullptr, nullptr),
                           h);
}

double ms(const std::function<void()> &work)
{
    return bench::elapsedMs(work);
}

// The run's work as raw statements: the rates of the year's valued inputs, then the issue rows'
// money rows replaced, in one transaction.
const char *const kRawRun[] = {
    "BEGIN IMMEDIATE",
    "CREATE TEMP TABLE raw_rate (KalaID REAL PRIMARY KEY, Rate REAL)",
    "INSERT INTO raw_rate SELECT r.KalaID, SUM(m.GheymateVaredeh) / SUM(r.MeghdareVaredeh) "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID JOIN aRialeSanad m ON m.RadifeSanadID = r.RadifeSanadSN "
    "WHERE r.SanadNoeVemakID = 1.001 AND r.SanadNahaee = 1 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "AND s.TarakoneshID IN (1, 80) GROUP BY r.KalaID",
    "DELETE FROM aRialeSanad WHERE RadifeSanadID IN (SELECT r.RadifeSanadSN FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.SanadNoeVemakID = 1.001 AND r.SanadNahaee = 1 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "AND s.TarakoneshID = 104)",
    "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh, isfix) "
    "SELECT r.RadifeSanadSN + 50000000, r.SanadID, r.RadifeSanadSN, ROUND(r.MeghdareSadereh * t.Rate), 0 "
    "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID JOIN raw_rate t ON t.KalaID = r.KalaID "
    "WHERE r.SanadNoeVemakID = 1.001 AND r.SanadNahaee = 1 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "AND s.TarakoneshID = 104",
    "DROP TABLE raw_rate",
    "COMMIT",
};

// The issue rows of the year with a money row, and their values' total: what a side wrote.
const char *const kWritten =
    "SELECT COUNT(*), SUM(m.GheymateSadereh) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "JOIN aRialeSanad m ON m.RadifeSanadID = r.RadifeSanadSN WHERE s.TarakoneshID = 104";

std::pair<qint64, double> written(sqlite3 *h)
{
    sqlite3_stmt *stmt = nullptr;
    std::pair<qint64, double> out{-1, 0};
    if (!bench::sqliteOk(sqlite3_prepare_v2(h, kWritten, -1, &stmt, nullptr), h))
        return out;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = {sqlite3_column_int64(stmt, 0), sqlite3_column_double(stmt, 1)};
    sqlite3_finalize(stmt);
    return out;
}

const char *const kRawCheck =
    "SELECT r.SanadID, COUNT(*) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND r.SanadMoaserDate >= '030101' AND r.SanadMoaserDate <= '031230' "
    "AND s.TarakoneshID IN (1, 80) AND NOT EXISTS (SELECT 1 FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) "
    "GROUP BY r.SanadID";

}  // namespace

int main(int argc, char **argv)
{
    bench::BenchProgram program(argc, argv);
    const std::vector<int> sizes = bench::runSizes({250'000, 500'000, 1'000'000});
    // "--refused": a run up to a day no calendar has.
    const QString upTo = bench::runOptions().refused ? QStringLiteral("039901") : QStringLiteral("031230");
    double firstPerRow = 0, lastPerRow = 0, firstRawPerRow = 0, lastRawPerRow = 0;
    // The raw side's statements, so a reader can judge what the ratios compare against.
    std::printf("raw run:\n");
    for (const char *sql : kRawRun)
        std::printf("  %s\n", sql);
    std::printf("raw check:\n  %s\n", kRawCheck);
    for (size_t n = 0; n < sizes.size(); ++n) {
        const int rows = sizes[n];
        const auto db = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench"), rows), rows, fill);
        if (!db)
            return 1;
        datalib::Connection &c = db->connection();
        sqlite3 *h = db->handle();
        // The two sides in turn, so that the machine's other work falls on both alike; after
        // each, what it wrote.
        std::pair<qint64, double> runWrote, rawWrote;
        // What the first run adds to the process, before the raw side has run on this file.
        const qint64 before = bench::residentKiB();
        qint64 added = -1;
        const auto [run, raw] = bench::alternateMedians(
            [&] {
                const double t = ms([&] {
                    bench::runsWithoutRefusal(QStringLiteral("spm_INVCLC7"), [&] {
                        c.CallSP(QStringLiteral("spm_INVCLC7"), {datalib::SpArg::in(QStringLiteral("1.001")), datalib::SpArg::in(upTo),
                                                                 datalib::SpArg::in(QString()), datalib::SpArg::in(QString())});
                    });
                });
                if (added < 0)
                    added = bench::residentKiB() - before;
                runWrote = written(h);
                return t;
            },
            [&] {
                const double t = ms([&] {
                    for (const char *sql : kRawRun)
                        bench::sqliteOk(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h);
                });
                rawWrote = written(h);
                return t;
            },
            5);
        bench::figures("%9d rows: issue rows valued by the run %lld (total %.0f), by the raw side %lld (total %.0f); "
                       "%lld KiB added by the first run\n",
                       rows, runWrote.first, runWrote.second, rawWrote.first, rawWrote.second, added);
        if (!bench::workDone(runWrote.first > 0 && runWrote.first == rawWrote.first && qAbs(runWrote.second - rawWrote.second) < 0.5,
                             QStringLiteral("the sides wrote different rows or totals, or none (kept files of an older fill? "
                                            "delete %1)")
                                 .arg(program.keptFolder(QStringLiteral("pricing-bench"), rows))))
            return bench::exitStatus(1);
        int listed = 0, rawListed = 0;
        const auto [check, rawCheck] = bench::alternateMedians(
            [&] {
                return ms([&] {
                    bench::runsWithoutRefusal(QStringLiteral("spm_CheckRialeAsnad_7"), [&] {
                        const datalib::Recordset rs =
                            c.SPRecordset(QStringLiteral("spm_CheckRialeAsnad_7"),
                                          {datalib::SpArg::in(upTo), datalib::SpArg::in(QString()), datalib::SpArg::in(QString()),
                                           datalib::SpArg::in(QStringLiteral("1.001"))});
                        listed = rs.recordCount();
                    });
                });
            },
            [&] { return bench::rawStatementMs(h, kRawCheck, {1.001}, &rawListed); });
        bench::workDone(listed == rawListed,
                        QStringLiteral("spm_CheckRialeAsnad_7 listed %1 documents where the raw side lists %2").arg(listed).arg(rawListed));
        bench::figures("%9d rows: run %9.1f ms vs raw %9.1f ms (ratio %.2f); check %8.1f ms vs raw %8.1f ms (ratio %.2f), "
                       "%d documents listed (raw %d)\n",
                       rows, run, raw, run / raw, check, rawCheck, check / rawCheck, listed, rawListed);
        std::fflush(stdout);
        if (n == 0) {
            firstPerRow = run / rows;
            firstRawPerRow = raw / rows;
        }
        lastPerRow = run / rows;
        lastRawPerRow = raw / rows;
    }
    // The raw side's own growth beside it: a write into a larger table costs more a row.
    bench::figures("run's time per row at %d against %d rows: %.2fx (linear: within 1.25x; the raw side %.2fx)\n", sizes.back(),
                   sizes.front(), lastPerRow / firstPerRow, lastRawPerRow / firstRawPerRow);
    return bench::exitStatus(0);
}
