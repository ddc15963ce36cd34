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
// Then a year of 3,000 documents over four warehouse types, types 1 and 2 shuttling goods 1
// back and forth 12 times: the run of every type against the runs of the types outside the
// ring plus one run of a ring type alone (target within 2x: the ring costs one pass), and the
// longest wait of another process's one-row save while the run of every type goes on (target
// under one second).
//
// The two sides of the run, and of the check, are timed in turn (bench::alternateMedians), so
// that what a shared machine's other work costs falls on both alike.
//
// Printed: each size's rows written by each side and the memory the first run added, its
// ratios (target within 2x) and the run's time per row at 1M against 250k (linear: within
// 1.25x), beside the raw side's.

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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


// ------------------------------------------------------------------ a ring of types

constexpr int kRingDocuments = 3000;
constexpr int kRingGoods = 300;
constexpr int kRingTrips = 12;

// Documents 1 .. 24 are the ring's transfers of goods 1 (trip j: an issue 105 of 4 of its
// sender, 1 on odd trips and 2 on even ones, and the other's receipt 5 numbered after it);
// the rest, in types 1 .. 4 in turn: openings, purchases and issues of one row, every fifth
// of two.
int ringType(int document)
{
    if (document <= 2 * kRingTrips) {
        const bool there = ((document + 1) / 2) % 2 == 1;
        const bool issue = document % 2 == 1;
        return (there == issue) ? 1 : 2;
    }
    return document % 4 + 1;
}

int ringTransaction(int document)
{
    if (document <= 2 * kRingTrips)
        return document % 2 == 1 ? 105 : 5;
    const int kind = document % 10;
    return kind < 2 ? 80 : kind < 5 ? 1 : 104;
}

int ringRows(int document)
{
    return document <= 2 * kRingTrips || document % 5 != 0 ? 1 : 2;
}

bool fillRing(bench::BenchDatabase &db, int)
{
    sqlite3 *h = db.handle();
    if (!bench::fillReference(db, 4, QStringLiteral("(1, N'in'), (5, N'tin'), (80, N'open'), (104, N'out'), (105, N'tout')"), kRingGoods))
        return false;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, "
                                           "EDVemakID, EDNoeVemakID, Shomareh1) VALUES (?, ?, ?, ?, ?, ?, 4, ?, ?, ?)"),
                         kRingDocuments, [](sqlite3_stmt *s, int i) {
                             const int type = ringType(i);
                             const int transaction = ringTransaction(i);
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_int(s, 2, transaction);
                             sqlite3_bind_double(s, 3, type + 0.001);
                             sqlite3_bind_double(s, 4, type + 0.001);
                             sqlite3_bind_int64(s, 5, i);
                             const QByteArray date = bench::dayOf1403(transaction == 80 ? 0 : i <= 2 * kRingTrips ? 30 + i : i % 300);
                             sqlite3_bind_text(s, 6, date.constData(), -1, SQLITE_TRANSIENT);
                             if (i <= 2 * kRingTrips) {
                                 const int other = 3 - type;
                                 sqlite3_bind_double(s, 7, other + 0.001);
                                 sqlite3_bind_double(s, 8, other + 0.001);
                             } else {
                                 sqlite3_bind_null(s, 7);
                                 sqlite3_bind_null(s, 8);
                             }
                             if (transaction == 5)
                                 sqlite3_bind_text(s, 9, QByteArray::number(i - 1).constData(), -1, SQLITE_TRANSIENT);
                             else
                                 sqlite3_bind_null(s, 9);
                         }))
        return false;
    std::vector<std::pair<int, int>> rows;  // document, goods
    for (int d = 1; d <= kRingDocuments; ++d)
        for (int r = 0; r < ringRows(d); ++r)
            rows.emplace_back(d, d <= 2 * kRingTrips ? 1 : (d * 7 + r * 13) % kRingGoods + 1);
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                         int(rows.size()), [&rows](sqlite3_stmt *s, int i) {
                             const auto [document, goods] = rows[size_t(i - 1)];
                             const bool in = ringTransaction(document) < 100;
                             const int quantity = document <= 2 * kRingTrips ? 4 : i % 7 + (in ? 20 : 1);
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_double(s, 2, document + 0.001);
                             sqlite3_bind_double(s, 3, goods + 0.001);
                             if (in)
                                 sqlite3_bind_int(s, 4, quantity);
                             else
                                 sqlite3_bind_null(s, 4);
                             if (in)
                                 sqlite3_bind_null(s, 5);
                             else
                                 sqlite3_bind_int(s, 5, quantity);
                         }))
        return false;
    // Every input valued: openings and purchases (not the ring's receipts, which the run values).
    return bench::sqliteOk(sqlite3_exec(h, "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                           "SELECT r.RadifeSanadSN, r.SanadID, r.RadifeSanadSN, r.MeghdareVaredeh * (1000 + 7 * r.KalaID) "
                                           "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID IN (1, 80)",
                                        nullptr, nullptr, nullptr),
                           h);
}

// Another process saving one row again and again while `work` runs (each save its own
// transaction, waiting for the lock as a clerk's save does): the longest wait of a save in
// milliseconds and the number of saves, -1 when the process could not run.
std::pair<double, int> longestSaveWait(const QByteArray &file, const std::function<void()> &work)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return {-1, 0};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return {-1, 0};
    if (pid == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        fcntl(toChild[0], F_SETFL, O_NONBLOCK);
        sqlite3 *db = nullptr;
        double longest = -1;
        int saves = 0;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 120000);
            longest = 0;
            char ready = 'r';
            (void)!write(fromChild[1], &ready, 1);
            for (char stop = 0;;) {
                if (read(toChild[0], &stop, 1) == 1)
                    break;
                const auto start = std::chrono::steady_clock::now();
                const int rc = sqlite3_exec(db, "UPDATE aKala SET Dsc = Dsc WHERE KalaSN = 300.001", nullptr, nullptr, nullptr);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (rc != SQLITE_OK) {
                    longest = -1;
                    break;
                }
                longest = std::max(longest, ms);
                ++saves;
                usleep(2000);
            }
            sqlite3_close(db);
        }
        const double answer[2] = {longest, double(saves)};
        (void)!write(fromChild[1], answer, sizeof answer);
        _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    char ready = 0;
    (void)!read(fromChild[0], &ready, 1);
    usleep(20000);  // a few saves before the run
    work();
    usleep(20000);
    const char stop = 's';
    (void)!write(toChild[1], &stop, 1);
    double answer[2] = {-1, 0};
    if (read(fromChild[0], answer, sizeof answer) != ssize_t(sizeof answer))
        answer[0] = -1;
    close(toChild[1]);
    close(fromChild[0]);
    waitpid(pid, nullptr, 0);
    return {answer[0], int(answer[1])};
}

// The run of every type against the runs of the types one by one, and another process's saves.
bool ringPart(const bench::BenchProgram &program, const QString &upTo)
{
    const auto db = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench-ring"), kRingDocuments), kRingDocuments, fillRing);
    if (!db)
        return false;
    datalib::Connection &c = db->connection();
    const auto price = [&](const QString &type) {
        bench::runsWithoutRefusal(QStringLiteral("spm_INVCLC7 ") + type, [&] {
            c.CallSP(QStringLiteral("spm_INVCLC7"), {datalib::SpArg::in(type), datalib::SpArg::in(upTo), datalib::SpArg::in(QString()),
                                                     datalib::SpArg::in(QString())});
        });
    };
    const auto [every, parts] = bench::alternateMedians([&] { return ms([&] { price(QString()); }); },
                                                        [&] {
                                                            return ms([&] {
                                                                for (const char *type : {"3.001", "4.001", "1.001"})
                                                                    price(QString::fromLatin1(type));
                                                            });
                                                        },
                                                        5);
    price(QString());
    const qint64 valued = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r INNER JOIN aRialeSanad m "
                                                  "ON m.RadifeSanadID = r.RadifeSanadSN WHERE r.SanadID < 25"))
                              .toLongLong();
    const qint64 rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")).toLongLong();
    if (!bench::workDone(valued == 2 * kRingTrips, QStringLiteral("the ring's transfers valued: %1 of %2").arg(valued).arg(2 * kRingTrips)))
        return false;
    const QByteArray file = sqlite3_db_filename(db->handle(), "main");
    double runMs = 0;
    const auto [wait, saves] = longestSaveWait(file, [&] { runMs = ms([&] { price(QString()); }); });
    if (!bench::workDone(wait >= 0 && saves > 0, QStringLiteral("the other process's saves did not run")))
        return false;
    bench::figures("ring year: %d documents, %lld rows, goods 1 shuttled %d times between types 1 and 2\n", kRingDocuments, rows,
                   kRingTrips);
    bench::figures("ring year: every type %8.1f ms vs types 3, 4 and 1 one by one %8.1f ms (ratio %.2f, target within 2x)\n", every,
                   parts, every / parts);
    bench::figures("ring year: another process's one-row save waited at most %.1f ms over %d saves during a run of every type "
                   "(%.1f ms; target under 1000 ms)\n",
                   wait, saves, runMs);
    std::fflush(stdout);
    return true;
}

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
    if (!ringPart(program, upTo))
        return bench::exitStatus(1);
    // The raw side's own growth beside it: a write into a larger table costs more a row.
    bench::figures("run's time per row at %d against %d rows: %.2fx (linear: within 1.25x; the raw side %.2fx)\n", sizes.back(),
                   sizes.front(), lastPerRow / firstPerRow, lastRawPerRow / firstRawPerRow);
    return bench::exitStatus(0);
}
