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
// Then the years where the pairing of transfers and the exact rings cost: a year of 30,000
// documents of which 6,005 transfers between four types, its every-type run and check against
// the same year with its transfers replaced by purchases (target within 2x), and two dense
// rings, 12 types each sending 10 goods to every other (2,880 documents) and one goods item
// across 30 types linked so (1,800 documents), each run of every type under one second. Each
// of the three with another process's saves, at least 20 of them, the longest wait under one
// second.
//
// The two sides of the run, and of the check, are timed in turn (bench::alternateMedians), so
// that what a shared machine's other work costs falls on both alike.
//
// Printed: each size's rows written by each side and the memory the first run added, its
// ratios (target within 2x) and the run's time per row at 1M against 250k (linear: within
// 1.25x), beside the raw side's. A figure with a goal is a line of its own with the goal and
// whether it was met (bench::goalFigure), for scripts/bench-goals.

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <spawn.h>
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

// The fewest saves the other process makes while a run goes on, before and after it.
constexpr int kLeastSaves = 20;

// The other process's side (the program started again with "--saver <file>"): saves one
// row of `file` again and again, each save its own transaction waiting for the lock as a
// clerk's save does, until told to stop on its standard input and kLeastSaves are done; a
// byte on its standard output when it is ready, then the longest wait in milliseconds (-1
// when a save failed) and the number of saves.
int saverMain(const char *file)
{
    fcntl(0, F_SETFL, O_NONBLOCK);
    sqlite3 *db = nullptr;
    double answer[2] = {-1, 0};
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 120000);
        answer[0] = 0;
        const char ready = 'r';
        (void)!write(1, &ready, 1);
        for (char stop = 0;;) {
            if (stop == 0 && read(0, &stop, 1) != 1)
                stop = 0;
            if (stop != 0 && answer[1] >= kLeastSaves)
                break;
            const auto start = std::chrono::steady_clock::now();
            const int rc = sqlite3_exec(db, "UPDATE aKala SET Dsc = Dsc WHERE KalaSN = 300.001", nullptr, nullptr, nullptr);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (rc != SQLITE_OK) {
                answer[0] = -1;
                break;
            }
            answer[0] = std::max(answer[0], ms);
            ++answer[1];
            usleep(2000);
        }
    }
    sqlite3_close(db);
    (void)!write(1, answer, sizeof answer);
    return 0;
}

// Another process saving one row again and again while `work` runs, at least kLeastSaves saves
// in all: the longest wait of a save in milliseconds and the number of saves, -1 when the
// process could not run. The process is this program started afresh, not a fork of it: a
// forked child shares the benchmark's memory copy-on-write, so every page the run writes
// first after the fork costs a copy, which made a run during the saves three times as long.
std::pair<double, int> longestSaveWait(const QByteArray &file, const std::function<void()> &work)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return {-1, 0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    char *const args[] = {const_cast<char *>(self.constData()), const_cast<char *>("--saver"), const_cast<char *>(file.constData()),
                          nullptr};
    std::fflush(stdout);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.constData(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    double answer[2] = {-1, 0};
    char ready = 0;
    if (spawned == 0 && read(fromChild[0], &ready, 1) == 1) {
        usleep(20000);  // a few saves before the run
        work();
        usleep(20000);
        const char stop = 's';
        (void)!write(toChild[1], &stop, 1);
        if (read(fromChild[0], answer, sizeof answer) != ssize_t(sizeof answer))
            answer[0] = -1;
    }
    close(toChild[1]);
    close(fromChild[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return {answer[0], int(answer[1])};
}

// The run of `type` (every type when empty) up to `upTo` on a connection; false when refused.
bool priceEveryType(datalib::Connection &c, const QString &upTo, const QString &type = QString())
{
    return bench::runsWithoutRefusal(QStringLiteral("spm_INVCLC7 ") + type, [&] {
        c.CallSP(QStringLiteral("spm_INVCLC7"),
                 {datalib::SpArg::in(type), datalib::SpArg::in(upTo), datalib::SpArg::in(QString()), datalib::SpArg::in(QString())});
    });
}

// The check of every type up to `upTo`: the documents it lists, -1 when refused.
int checkEveryType(datalib::Connection &c, const QString &upTo)
{
    int listed = -1;
    bench::runsWithoutRefusal(QStringLiteral("spm_CheckRialeAsnad_7"), [&] {
        listed = c.SPRecordset(QStringLiteral("spm_CheckRialeAsnad_7"), {datalib::SpArg::in(upTo), datalib::SpArg::in(QString()),
                                                                        datalib::SpArg::in(QString()), datalib::SpArg::in(QString())})
                     .recordCount();
    });
    return listed;
}

// Another process's saves during a run of every type on `db`, printed as a goal line (`what`
// names the year); false when they did not run.
bool saveWaitFigure(bench::BenchDatabase &db, const QString &upTo, const char *what)
{
    double runMs = 0;
    const QByteArray file = sqlite3_db_filename(db.handle(), "main");
    const auto [wait, saves] = longestSaveWait(file, [&] { runMs = ms([&] { priceEveryType(db.connection(), upTo); }); });
    if (!bench::workDone(wait >= 0 && saves >= kLeastSaves, QStringLiteral("the other process's saves did not run")))
        return false;
    bench::figures("%s: another process's one-row save over %d saves during a run of every type (%.1f ms):\n", what, saves, runMs);
    bench::goalFigure((std::string(what) + " save wait").c_str(), wait, "<", 1000, " ms");
    return true;
}

// The run of every type against the runs of the types one by one, and another process's saves.
bool ringPart(const bench::BenchProgram &program, const QString &upTo)
{
    const auto db = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench-ring"), kRingDocuments), kRingDocuments, fillRing);
    if (!db)
        return false;
    datalib::Connection &c = db->connection();
    const auto price = [&](const QString &type) { priceEveryType(c, upTo, type); };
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
    bench::figures("ring year: %d documents, %lld rows, goods 1 shuttled %d times between types 1 and 2; every type %.1f ms, "
                   "types 3, 4 and 1 one by one %.1f ms\n",
                   kRingDocuments, rows, kRingTrips, every, parts);
    bench::goalFigure("ring year every type/types one by one", every / parts, "≤", 2, "x");
    const bool saved = saveWaitFigure(*db, upTo, "ring year");
    std::fflush(stdout);
    return saved;
}

// ------------------------------------------------------------------ years of many transfers

// A document of the years below: transaction, warehouse type (and its warehouse, the same
// key), day of 1403, the other side's type of a transfer (0: none), the number its receipt
// names, and its rows (goods, quantity).
struct YearDoc {
    int transaction, type, day, other = 0;
    QByteArray names;
    std::vector<std::pair<int, double>> rows;
};

// Fills a year of `docs` (document i is the i-th, numbered i) over `types` types and `goods`
// goods; every opening and purchase row gets its money row, its rate depending on the goods
// item and the type.
bool fillYear(bench::BenchDatabase &db, int types, int goods, const std::vector<YearDoc> &docs)
{
    sqlite3 *h = db.handle();
    if (!bench::fillReference(db, types, QStringLiteral("(1, N'in'), (5, N'tin'), (80, N'open'), (104, N'out'), (105, N'tout')"), goods))
        return false;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, "
                                           "EDVemakID, EDNoeVemakID, Shomareh1) VALUES (?, ?, ?, ?, ?, ?, 4, ?, ?, ?)"),
                         int(docs.size()), [&docs](sqlite3_stmt *s, int i) {
                             const YearDoc &d = docs[size_t(i - 1)];
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_int(s, 2, d.transaction);
                             sqlite3_bind_double(s, 3, d.type + 0.001);
                             sqlite3_bind_double(s, 4, d.type + 0.001);
                             sqlite3_bind_int64(s, 5, i);
                             const QByteArray date = bench::dayOf1403(d.day);
                             sqlite3_bind_text(s, 6, date.constData(), -1, SQLITE_TRANSIENT);
                             if (d.other) {
                                 sqlite3_bind_double(s, 7, d.other + 0.001);
                                 sqlite3_bind_double(s, 8, d.other + 0.001);
                             } else {
                                 sqlite3_bind_null(s, 7);
                                 sqlite3_bind_null(s, 8);
                             }
                             if (d.names.isEmpty())
                                 sqlite3_bind_null(s, 9);
                             else
                                 sqlite3_bind_text(s, 9, d.names.constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    struct Line {
        int document, goods;
        double quantity;
        bool in;
    };
    std::vector<Line> lines;
    for (size_t d = 0; d < docs.size(); ++d)
        for (const auto &[g, q] : docs[d].rows)
            lines.push_back({int(d) + 1, g, q, docs[d].transaction < 100});
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                         int(lines.size()), [&lines](sqlite3_stmt *s, int i) {
                             const Line &l = lines[size_t(i - 1)];
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_double(s, 2, l.document + 0.001);
                             sqlite3_bind_double(s, 3, l.goods + 0.001);
                             if (l.in)
                                 sqlite3_bind_double(s, 4, l.quantity);
                             else
                                 sqlite3_bind_null(s, 4);
                             if (l.in)
                                 sqlite3_bind_null(s, 5);
                             else
                                 sqlite3_bind_double(s, 5, l.quantity);
                         }))
        return false;
    return bench::sqliteOk(sqlite3_exec(h, "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                           "SELECT r.RadifeSanadSN, r.SanadID, r.RadifeSanadSN, "
                                           "ROUND(r.MeghdareVaredeh * (1000 + 7 * CAST(r.KalaID AS INTEGER) + 13 * CAST(s.NoeVemakID AS INTEGER))) "
                                           "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID IN (1, 80)",
                                        nullptr, nullptr, nullptr),
                           h);
}

constexpr int kYearDocuments = 30000;
constexpr int kYearTransfers = 6005;
constexpr int kYearTypes = 4;
constexpr int kYearGoods = 1000;

// A year of 30,000 documents of one row, every fifth of two (the ring year's shape), over four
// types and 1,000 goods: 6,005 transfers (an issue 105 and the cross receipt that names it,
// every type sending to every other, one receipt in fifty naming its issue with blanks around
// the number), an opening of every goods item in every type (two a document), then purchases
// and issues. With `transfers` false the same year with each transfer's receipt a purchase and
// its issue a plain issue: the rows the run reads and writes are as many.
std::vector<YearDoc> transferYear(bool transfers)
{
    std::vector<YearDoc> docs;
    for (int p = 0; p < kYearTransfers; ++p) {
        const int from = p % kYearTypes + 1;
        const int to = (from - 1 + 1 + (p / kYearTypes) % (kYearTypes - 1)) % kYearTypes + 1;
        std::vector<std::pair<int, double>> rows;
        for (int r = 0; r < (p % 5 == 0 ? 2 : 1); ++r)
            rows.emplace_back((p * 7 + r * 13) % kYearGoods + 1, p % 5 + 1 + r * 0.5);
        const int number = int(docs.size()) + 1;
        const QByteArray names = p % 50 == 0 ? " " + QByteArray::number(number) + "  " : QByteArray::number(number);
        if (transfers) {
            docs.push_back({105, from, p % 300, to, {}, rows});
            docs.push_back({5, to, p % 300, from, names, rows});
        } else {
            docs.push_back({104, from, p % 300, 0, {}, rows});
            docs.push_back({1, to, p % 300, 0, {}, rows});
        }
    }
    const int openings = kYearTypes * kYearGoods / 2;
    for (int j = 0; j < openings; ++j)
        docs.push_back({80, j % kYearTypes + 1, 0, 0, {}, {{(j / kYearTypes) * 2 + 1, 20 + j % 13}, {(j / kYearTypes) * 2 + 2, 21 + j % 11}}});
    for (int j = 0; int(docs.size()) < kYearDocuments; ++j) {
        const bool purchase = j % 3 == 0;
        std::vector<std::pair<int, double>> rows;
        for (int r = 0; r < (j % 5 == 0 ? 2 : 1); ++r)
            rows.emplace_back((j * 7919 + r * 13) % kYearGoods + 1, purchase ? 20 + j % 13 : j % 5 + 1);
        docs.push_back({purchase ? 1 : 104, j % kYearTypes + 1, j % 300, 0, {}, rows});
    }
    return docs;
}

// The cross receipts' rows with a money row, and every cross receipt row.
std::pair<qint64, qint64> crossesValued(datalib::Connection &c)
{
    const QString rows = QStringLiteral("FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID = 5");
    return {c.scalar(QStringLiteral("SELECT COUNT(*) ") + rows + QStringLiteral(" AND EXISTS (SELECT 1 FROM aRialeSanad m "
                                                                                    "WHERE m.RadifeSanadID = r.RadifeSanadSN)"))
                .toLongLong(),
            c.scalar(QStringLiteral("SELECT COUNT(*) ") + rows).toLongLong()};
}

// The every-type run and check of the year of transfers against the same year of purchases,
// and another process's saves during the run.
bool transferPart(const bench::BenchProgram &program, const QString &upTo)
{
    const auto fillWith = [](bool transfers) {
        return [transfers](bench::BenchDatabase &db, int) { return fillYear(db, kYearTypes, kYearGoods, transferYear(transfers)); };
    };
    const auto year = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench-transfers"), kYearDocuments), kYearDocuments,
                                          fillWith(true));
    const auto bought = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench-purchases"), kYearDocuments), kYearDocuments,
                                            fillWith(false));
    if (!year || !bought)
        return false;
    datalib::Connection &c = year->connection();
    datalib::Connection &b = bought->connection();
    const auto [run, boughtRun] = bench::alternateMedians([&] { return ms([&] { priceEveryType(c, upTo); }); },
                                                          [&] { return ms([&] { priceEveryType(b, upTo); }); }, 5);
    const auto [valued, crosses] = crossesValued(c);
    qint64 expected = 0;
    for (const YearDoc &d : transferYear(true))
        expected += d.transaction == 5 ? qint64(d.rows.size()) : 0;
    if (!bench::workDone(crosses == expected && valued == crosses,
                         QStringLiteral("the year's cross receipt rows valued: %1 of %2 (%3 expected)").arg(valued).arg(crosses).arg(expected)))
        return false;
    int listed = -1, boughtListed = -1;
    const auto [check, boughtCheck] = bench::alternateMedians([&] { return ms([&] { listed = checkEveryType(c, upTo); }); },
                                                              [&] { return ms([&] { boughtListed = checkEveryType(b, upTo); }); }, 7);
    if (!bench::workDone(listed == 0 && boughtListed == 0,
                         QStringLiteral("the checks listed %1 and %2 documents where every row has its value").arg(listed).arg(boughtListed)))
        return false;
    const qint64 rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")).toLongLong();
    bench::figures("transfer year: %d documents, %lld rows, %d transfers over %d types; run of every type %.1f ms, the same year "
                   "of purchases %.1f ms; check %.1f ms against %.1f ms\n",
                   kYearDocuments, rows, kYearTransfers, kYearTypes, run, boughtRun, check, boughtCheck);
    bench::goalFigure("transfer year 30000 documents run/purchases year", run / boughtRun, "≤", 2, "x");
    bench::goalFigure("transfer year 30000 documents check/purchases year", check / boughtCheck, "≤", 2, "x");
    const bool saved = saveWaitFigure(*year, upTo, "transfer year 30000 documents");
    std::fflush(stdout);
    return saved;
}

// A dense ring: `types` types each sending each of `goods` goods to every other type, after an
// opening of each goods item in each type, then an issue of each in each: a goods item's types
// are one ring whose every rate depends on every other.
std::vector<YearDoc> denseRing(int types, int goods)
{
    std::vector<YearDoc> docs;
    for (int g = 1; g <= goods; ++g)
        for (int t = 1; t <= types; ++t)
            docs.push_back({80, t, 0, 0, {}, {{g, 20 + (t * 3 + g) % 11 + 0.25 * (t % 4)}}});
    int k = 0;
    for (int g = 1; g <= goods; ++g)
        for (int from = 1; from <= types; ++from)
            for (int to = 1; to <= types; ++to) {
                if (to == from)
                    continue;
                const double quantity = k % 5 + 1 + 0.125 * (k % 3);
                const int day = 30 + k % 200;
                ++k;
                docs.push_back({105, from, day, to, {}, {{g, quantity}}});
                docs.push_back({5, to, day, from, QByteArray::number(int(docs.size())), {{g, quantity}}});
            }
    for (int g = 1; g <= goods; ++g)
        for (int t = 1; t <= types; ++t)
            docs.push_back({104, t, 280, 0, {}, {{g, 3}}});
    return docs;
}

// The run of every type on a dense ring and another process's saves during it.
bool denseRingPart(const bench::BenchProgram &program, const QString &upTo, int types, int goods)
{
    const std::vector<YearDoc> docs = denseRing(types, goods);
    const int documents = int(docs.size());
    const auto db = bench::keptDatabase(program.keptFolder(QStringLiteral("pricing-bench-dense-%1x%2").arg(types).arg(goods), documents),
                                        documents, [&](bench::BenchDatabase &d, int) { return fillYear(d, types, 300, docs); });
    if (!db)
        return false;
    datalib::Connection &c = db->connection();
    const double run = bench::warmMedian([&] { return ms([&] { priceEveryType(c, upTo); }); });
    const auto [valued, crosses] = crossesValued(c);
    const qint64 expected = qint64(types) * (types - 1) * goods;
    if (!bench::workDone(crosses == expected && valued == crosses,
                         QStringLiteral("the ring's cross receipt rows valued: %1 of %2 (%3 expected)").arg(valued).arg(crosses).arg(expected)))
        return false;
    const std::string what = "dense ring " + std::to_string(types) + " types x " + std::to_string(goods) + " goods";
    bench::figures("%s: %d documents, each goods item sent by every type to every other\n", what.c_str(), documents);
    bench::goalFigure((what + " run").c_str(), run, "<", 1000, " ms");
    const bool saved = saveWaitFigure(*db, upTo, what.c_str());
    std::fflush(stdout);
    return saved;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--saver") == 0)
        return saverMain(argv[2]);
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
        bench::figures("%9d rows: run %9.1f ms vs raw %9.1f ms; check %8.1f ms vs raw %8.1f ms, %d documents listed (raw %d)\n", rows,
                       run, raw, check, rawCheck, listed, rawListed);
        bench::goalFigure(QStringLiteral("run/raw at %1 rows").arg(rows).toLatin1().constData(), run / raw, "≤", 2, "x");
        bench::goalFigure(QStringLiteral("check/raw at %1 rows").arg(rows).toLatin1().constData(), check / rawCheck, "≤", 2, "x");
        std::fflush(stdout);
        if (n == 0) {
            firstPerRow = run / rows;
            firstRawPerRow = raw / rows;
        }
        lastPerRow = run / rows;
        lastRawPerRow = raw / rows;
    }
    if (!ringPart(program, upTo) || !transferPart(program, upTo) || !denseRingPart(program, upTo, 12, 10)
        || !denseRingPart(program, upTo, 30, 1))
        return bench::exitStatus(1);
    // The raw side's own growth beside it: a write into a larger table costs more a row.
    if (sizes.size() > 1) {
        bench::figures("run's time per row at %d against %d rows (the raw side %.2fx):\n", sizes.back(), sizes.front(),
                       lastRawPerRow / firstRawPerRow);
        bench::goalFigure(QStringLiteral("run time per row %1/%2 rows").arg(sizes.back()).arg(sizes.front()).toLatin1().constData(),
                          lastPerRow / firstPerRow, "≤", 1.25, "x");
    }
    return bench::exitStatus(0);
}
