// Measures what the connection layer costs over SQLite itself, in one run:
//  1. an indexed aggregate over a 1,000,000-row table through Connection::Execute against
//     the same (translated) statement prepared once on the raw SQLite handle;
//  2. 10,000 writing procedure calls through Connection::CallSP against the procedure's
//     statements run directly on the raw handle, each in a transaction that takes the write
//     lock of the same files (BEGIN IMMEDIATE), as the server takes it for a writing call;
//  3. serial keys: inserts that ask the key trigger for the site's next serial against
//     inserts of typed keys, and deletes by key, on a table already holding rows/10 keys;
//  4. a paged list: the first page of a 1,000,000-row table against a 100-row table, and
//     the memory of walking the big one (PagedRowsBench.cpp).
// Run: build/bench/vemak_bench [rows] (or "--rows N"; prints the times and their ratios). Prints NOT
// DONE and ends with status 2 when a sum, a serial key, a page or a walk is not what the raw side gives.

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"
#include "server/backend/EmbeddedBackend.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/tsql/Translator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::datalib;

int benchPagedRows(int rows);

namespace {

const QString kSumSql = QStringLiteral("SELECT SUM(Meghdar) AS Total FROM aGardesh WHERE KalaID = ?");
const QString kInsertSql = QStringLiteral("INSERT INTO aLogBench (KalaID, Meghdar) VALUES (?, ?)");
const QString kLastSql = QStringLiteral("SELECT MAX(LogSN) FROM aLogBench WHERE KalaID = ?");

std::string translated(const QString &tsql)
{
    return tsql::translate(tsql).statements.at(0).sql.sql;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindDecimal(sqlite3_stmt *stmt, int index, const Decimal &d)
{
    if (d.isInteger())
        sqlite3_bind_int64(stmt, index, d.truncated());
    else
        sqlite3_bind_double(stmt, index, d.toDouble());
}

Decimal kalaKey(int i)
{
    return Decimal::fromParts(qint64(i) * 1000 + 101, 3);  // i.101
}

// Each batch in one transaction, so what is measured is the statement and its triggers, not
// the commit.
void benchSerialKeys(Connection &conn, sqlite3 *db, int existing)
{
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *fill = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO aLogs (LogSN, TableName) VALUES (?, 'old')", -1, &fill, nullptr), db);
    for (int i = 1; i <= existing; ++i) {
        bindDecimal(fill, 1, Decimal::fromParts(qint64(i) * 1000 + 101, 3));
        check(sqlite3_step(fill), db);
        sqlite3_reset(fill);
    }
    sqlite3_finalize(fill);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    conn.setIdentifier(Decimal::fromParts(101, 3));
    conn.setCreateSetSNTrigger(true);

    const int inserts = 10'000;
    const QString insert = QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (?, 'bench')");
    auto timed = [&](auto &&work) {
        QElapsedTimer t;
        t.start();
        conn.BeginTrans();
        work();
        conn.CommitTrans();
        return t.nsecsElapsed();
    };
    const qint64 askedNs = timed([&] {
        for (int i = 0; i < inserts; ++i)
            conn.Execute(insert, {dbvalue::fromDecimal(Decimal())});
    });
    const qint64 firstTyped = existing + inserts + 1;
    const qint64 typedNs = timed([&] {
        for (int i = 0; i < inserts; ++i)
            conn.Execute(insert, {dbvalue::fromDecimal(Decimal::fromParts((firstTyped + i) * 1000 + 101, 3))});
    });
    const qint64 deleteNs = timed([&] {
        for (int i = 0; i < inserts; ++i)
            conn.Execute(QStringLiteral("DELETE FROM aLogs WHERE LogSN = ?"),
                         {dbvalue::fromDecimal(Decimal::fromParts((firstTyped + inserts - 1 - i) * 1000 + 101, 3))});
    });
    const QVariant top = conn.scalar(QStringLiteral("SELECT MAX(FLOOR(LogSN)) FROM aLogs"));
    const qint64 last = dbvalue::toDecimal(top).value_or(Decimal()).truncated();
    conn.setCreateSetSNTrigger(false);
    // The keys the trigger gave: one per insert, none twice, each of this site (fraction .101).
    int given = 0;
    const std::vector<double> keys = bench::rawColumnTotals(
        db, "SELECT COUNT(DISTINCT LogSN), SUM(ROUND(LogSN - CAST(LogSN AS INTEGER), 3) = 0.101) FROM aLogs WHERE TableName = 'bench'", {},
        &given);
    const int distinct = keys.size() == 2 ? int(keys[0]) : -1, ofSite = keys.size() == 2 ? int(keys[1]) : -1;
    bench::workDone(distinct == inserts && ofSite == inserts && last == existing + inserts,
                    QStringLiteral("the key trigger gave %1 distinct keys, %2 of this site, for %3 inserts (highest serial %4, "
                                   "expected %5)")
                        .arg(distinct)
                        .arg(ofSite)
                        .arg(inserts)
                        .arg(last)
                        .arg(existing + inserts));
    std::printf("serial keys on %d rows: %d inserts asking the key trigger %.2f us each, with typed keys %.2f us each; "
                "%d deletes from the top %.2f us each%s\n",
                existing, inserts, askedNs / 1e3 / inserts, typedNs / 1e3 / inserts, inserts, deleteNs / 1e3 / inserts,
                last == existing + inserts ? "" : "  [SERIALS WRONG]");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::readRunOptions(argc, argv);
    const int rows = bench::runSizes({argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 1'000'000}).front();
    const int goods = 100;
    QTemporaryDir dir;
    server::registerEmbeddedBackend();
    server::createDataFolder(dir.path(), false);

    Connection conn(QStringLiteral("embedded:") + dir.path(), QStringLiteral("Vemak"), QString(), QString());
    conn.OpenConnection();
    conn.Execute(QStringLiteral("CREATE TABLE aGardesh (GardeshSN INTEGER PRIMARY KEY, KalaID decimal(18,3), Meghdar decimal(18,3))"));
    conn.Execute(QStringLiteral("CREATE INDEX IX_aGardesh_Kala ON aGardesh (KalaID, Meghdar)"));
    conn.Execute(QStringLiteral("CREATE TABLE aLogBench (LogSN INTEGER PRIMARY KEY, KalaID decimal(18,3), Meghdar decimal(18,3))"));
    conn.Execute(QStringLiteral("CREATE INDEX IX_aLogBench_Kala ON aLogBench (KalaID)"));

    sqlite3 *db = static_cast<EmbeddedBackend *>(conn.backend())->session()->handle();
    {
        QElapsedTimer t;
        t.start();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt *ins = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO aGardesh (KalaID, Meghdar) VALUES (?, ?)", -1, &ins, nullptr), db);
        for (int i = 0; i < rows; ++i) {
            bindDecimal(ins, 1, kalaKey(i % goods + 1));
            bindDecimal(ins, 2, Decimal::fromParts(qint64(i % 997) * 1000 + 125, 3));
            check(sqlite3_step(ins), db);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        std::printf("filled %d rows in %lld ms\n", rows, t.elapsed());
    }

    // 1. The aggregate.
    const int queries = 200;
    const std::string sumSql = translated(kSumSql);
    sqlite3_stmt *sum = nullptr;
    check(sqlite3_prepare_v3(db, sumSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &sum, nullptr), db);
    auto runRaw = [&] {
        double checksum = 0;
        for (int q = 0; q < queries; ++q) {
            bindDecimal(sum, 1, kalaKey(q % goods + 1));
            check(sqlite3_step(sum), db);
            checksum += sqlite3_column_double(sum, 0);
            sqlite3_reset(sum);
        }
        return checksum;
    };
    auto runConn = [&] {
        double checksum = 0;
        for (int q = 0; q < queries; ++q)
            checksum += conn.scalar(kSumSql, {dbvalue::fromDecimal(kalaKey(q % goods + 1))}).value<Decimal>().toDouble();
        return checksum;
    };
    runRaw();
    runConn();  // warm both: the page cache and the statement caches
    QElapsedTimer t;
    t.start();
    const double rawSum = runRaw();
    const qint64 rawNs = t.nsecsElapsed();
    t.restart();
    const double connSum = runConn();
    const qint64 connNs = t.nsecsElapsed();
    sqlite3_finalize(sum);
    std::printf("aggregate over %d rows (%d goods, %d queries): raw %.2f ms, connection %.2f ms, ratio %.3f%s\n",
                rows, goods, queries, rawNs / 1e6, connNs / 1e6, double(connNs) / double(rawNs),
                rawSum == connSum ? "" : "  [CHECKSUMS DIFFER]");
    bench::workDone(rawSum == connSum && rawSum > 0, QStringLiteral("the connection's sums differ from the raw sums, or are none"));
    bench::ratioGoal(QStringLiteral("the connection's aggregate"), rows, double(connNs) / double(rawNs), 1.2);

    // 2. Procedure calls.
    server::registerProcedure(server::Procedure{
        QStringLiteral("bench_AddLog"), QStringLiteral("Vemak"),
        {server::ProcParam{QStringLiteral("@KalaID"), DbType::Decimal, ParamDirection::In},
         server::ProcParam{QStringLiteral("@Meghdar"), DbType::Decimal, ParamDirection::In},
         server::ProcParam{QStringLiteral("@LogSN"), DbType::Int64, ParamDirection::Out}},
        [](server::ProcContext &c) {
            c.exec(kInsertSql, {c.arg(0), c.arg(1)});
            c.setOut(2, c.scalar(kLastSql, {c.arg(0)}));
            return 0;
        }});
    const int calls = 10'000;
    const std::string insertSql = translated(kInsertSql);
    const std::string lastSql = translated(kLastSql);
    sqlite3_stmt *ins = nullptr;
    sqlite3_stmt *last = nullptr;
    check(sqlite3_prepare_v3(db, insertSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &ins, nullptr), db);
    check(sqlite3_prepare_v3(db, lastSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &last, nullptr), db);
    // The raw side takes the lock the server must take for a writing call: BEGIN IMMEDIATE on
    // the same files, every database of the folder, which the connection's first call attached.
    // (A BEGIN names the files attached when it is prepared: it is prepared after that call.)
    // Beside it, the same statements in a savepoint without the lock, as the raw side ran
    // before writing calls took it: the difference is what the lock costs.
    sqlite3_stmt *begin = nullptr;
    sqlite3_stmt *commit = nullptr;
    auto directCalls = [&](bool locked) {
        if (!begin) {
            check(sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr), db);
            check(sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr), db);
        }
        qint64 total = 0;
        for (int i = 0; i < calls; ++i) {
            const Decimal k = kalaKey(i % goods + 1);
            if (locked) {
                check(sqlite3_step(begin), db);
                sqlite3_reset(begin);
            } else {
                check(sqlite3_exec(db, "SAVEPOINT bench", nullptr, nullptr, nullptr), db);
            }
            bindDecimal(ins, 1, k);
            bindDecimal(ins, 2, Decimal::fromParts(2500, 3));
            check(sqlite3_step(ins), db);
            sqlite3_reset(ins);
            bindDecimal(last, 1, k);
            check(sqlite3_step(last), db);
            total += sqlite3_column_int64(last, 0);
            sqlite3_reset(last);
            if (locked) {
                check(sqlite3_step(commit), db);
                sqlite3_reset(commit);
            } else {
                check(sqlite3_exec(db, "RELEASE bench", nullptr, nullptr, nullptr), db);
            }
        }
        return total;
    };
    auto connCalls = [&] {
        qint64 total = 0;
        for (int i = 0; i < calls; ++i) {
            qint64 logSn = 0;
            conn.CallSP(QStringLiteral("bench_AddLog"),
                        {SpArg::in(dbvalue::fromDecimal(kalaKey(i % goods + 1))),
                         SpArg::in(dbvalue::fromDecimal(Decimal::fromParts(2500, 3))), SpArg::out(logSn)});
            total += logSn;
        }
        return total;
    };
    connCalls();
    directCalls(true);
    directCalls(false);
    // The three in turn, so that what the machine's other work costs falls on all alike.
    std::vector<double> unlockedMs, lockedMs, connMs;
    for (int run = 0; run < 5; ++run) {
        unlockedMs.push_back(bench::elapsedMs([&] { directCalls(false); }));
        lockedMs.push_back(bench::elapsedMs([&] { directCalls(true); }));
        connMs.push_back(bench::elapsedMs([&] { connCalls(); }));
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(last);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    const double unlocked = bench::median(unlockedMs);
    const double locked = bench::median(lockedMs);
    const double called = bench::median(connMs);
    std::printf("%d writing procedure calls, the write lock over %d files (medians of 5): direct %.2f ms (%.2f ms without "
                "the lock), connection %.2f ms, ratio %.3f (%.3f against the direct calls without the lock)\n",
                calls, int(static_cast<EmbeddedBackend *>(conn.backend())->session()->attachedDatabases().size()) + 1, locked,
                unlocked, called, called / locked, called / unlocked);
    bench::goalFigure(QStringLiteral("%1 writing procedure calls to raw, both under the write lock").arg(calls), called / locked, "≤",
                      1.3, "x");
    benchSerialKeys(conn, db, rows / 10);
    bench::workDone(benchPagedRows(rows) == 0, QStringLiteral("the paged rows read what the raw statements do not give"));
    return bench::exitStatus(0);
}
