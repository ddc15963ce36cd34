// The stocktaking procedures against the raw SQLite aggregate each one needs, on the same
// file in the same run: "_sp_InsertShomareshKala" (the goods that moved in a warehouse and
// type in a year, a line each) against SELECT DISTINCT KalaID over the same range, and
// "_sp_ClcMojoodiShomaresh" (every line's book stock) against the grouped SUM of the
// same rows. The files hold N document rows, 90% of them in the measured warehouse and
// type, over a few thousand goods; they are kept under the build folder and made once.
//
//   vemak_bench_stocktaking            100k, 200k, 500k and 1M rows (a short run)
//   vemak_bench_stocktaking --full     1M, 2M, 5M and 10M rows
//
// Printed: each size's ratios (goal: within 2x) and the time per row at the largest size
// against the smallest (linear, goal: within 1.25x). Each run checks it did its work (the lines made
// are the goods the raw side finds, the book stock totals the raw sum, the documents hold a
// row per difference or per goods item in stock) and the program exits non-zero otherwise;
// "--rows N" runs one size of N rows, "--refused" names a period that does not exist. Each mode
// keeps its own files: the corrections and the opening change theirs.
//
//   vemak_bench_stocktaking --corrections          issuing the surplus and shortage documents
//   vemak_bench_stocktaking --corrections --full   of periods of 1,000, 10,000 and 50,000 lines
//       on the 1M (short) or the 10M rows file, "_sp_InsertAsnadVemakGardani_1" against the
//       same work as raw statements (the difference query, the two headers, their rows and
//       the period's update in one transaction). Printed: each size's ratio (within 2x) and the
//       largest over the smallest time per line of the three sizes (steady: within 1.25x). Each
//       figure is the median of 15 runs at 1,000 lines (and for the one-line issue), 7 at
//       10,000 and 3 at 50,000.
//
//   vemak_bench_stocktaking --opening          the opening document of the next year and its
//   vemak_bench_stocktaking --opening --full   money values, at each size of the short or the
//       full run: "_sp_InsertAsnadAvalDoreh_1" against the raw year-end stock aggregate and
//       "sp_InserRialeAvaleDoreh1" against the raw closing-rate aggregate. A file gets a money
//       row for each document row the first time (marked by .money); its temporary documents
//       are made final for the run and temporary again after it. Printed: the raw statements,
//       each size's ratios (within 2x) and the time per row at the largest size against the
//       smallest (within 1.25x).

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"
#include "server/procedures/ServerObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace vemak;

namespace {

constexpr int kGoods = bench::kDocumentGoods;

double ms(const std::function<void()> &work)
{
    return bench::elapsedMs(work);
}

// Two measures' time per row (or line) at the first size and at the latest: how it grew; and
// the largest over the smallest of every size.
struct PerRowGrowth {
    double first[2] = {0, 0}, last[2] = {0, 0}, least[2] = {0, 0}, most[2] = {0, 0};
    bool started = false;
    void add(double a, double b)
    {
        last[0] = a;
        last[1] = b;
        if (!started) {
            first[0] = least[0] = most[0] = a;
            first[1] = least[1] = most[1] = b;
            started = true;
        }
        for (int k = 0; k < 2; ++k) {
            least[k] = std::min(least[k], last[k]);
            most[k] = std::max(most[k], last[k]);
        }
    }
    double of(int k) const { return last[k] / first[k]; }
    double spread(int k) const { return most[k] / least[k]; }
};


QString sizeFolder(const QString &cache, int rows)
{
    return cache + u'/' + QString::number(rows);
}

// The file of `rows` document rows under `cache`, filled the first time; nullptr when the
// fill failed.
std::unique_ptr<bench::BenchDatabase> filledFile(const QString &cache, int rows)
{
    return bench::keptDatabase(sizeFolder(cache, rows), rows, bench::fillDocumentRows);
}

// The lines of a correction period, book stock between 5 and 21, two lines in three counted
// above or below it. One line in twenty is of a goods item the documents move (goods 1 .. 2,500),
// the others of goods without rows (from 3,001 on, made when the file has fewer), in every size
// alike: a moving goods item's rows make its line dearer, so the mix decides the time per line.
bool correctionPeriod(bench::BenchDatabase &db, int lines)
{
    sqlite3 *h = db.handle();
    datalib::Connection &c = db.connection();
    c.Execute(QStringLiteral("DELETE FROM aShomaresh"));
    c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
    c.Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, VemakID, NoeVemakID, Date, Vaziyat, "
                             "Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (1.001, '1', 1.001, 1.001, '031230', 4, 4, 4, 4, 4)"));
    const int goods = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aKala")).toInt();
    if (goods < kGoods + lines &&
        !bench::fillRows(h, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (?, ?, 'k', 1.001)"),
                         kGoods + lines - goods, [goods](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, goods + i + 0.001);
                             sqlite3_bind_text(s, 2, QByteArray::number(100000 + goods + i).constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    return bench::fillRows(h, QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, "
                                             "Shomaresh1) VALUES (?, 1.001, ?, ?, ?, ?)"),
                           lines, [](sqlite3_stmt *s, int i) {
                               sqlite3_bind_double(s, 1, i + 0.001);
                               sqlite3_bind_int(s, 2, i);
                               sqlite3_bind_double(s, 3, (i % 20 == 0 ? i / 20 : kGoods + i) + 0.001);
                               const int book = i % 17 + 5;
                               sqlite3_bind_int(s, 4, book);
                               sqlite3_bind_int(s, 5, book + (i % 3 == 0 ? 2 : i % 3 == 1 ? -1 : 0));
                           });
}

// Puts the period back as it was before the issue, outside the measured time.
void undoCorrections(datalib::Connection &c)
{
    c.Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (SELECT SanadSN FROM aSanad WHERE TarakoneshID IN (14, 114))"));
    c.Execute(QStringLiteral("DELETE FROM aSanad WHERE TarakoneshID IN (14, 114)"));
    c.Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 4, SarakShomareh = '', KasriShomareh = ''"));
}

// The issue's work as raw statements on the handle, in one transaction.
double rawCorrections(sqlite3 *h, const std::string &differences, const std::string &header, const std::string &row,
                      const std::string &period)
{
    return ms([&] {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        struct Line {
            double kala;
            double quantity;
        };
        std::vector<Line> in, out;
        sqlite3_stmt *q = nullptr;
        bench::sqliteOk(sqlite3_prepare_v2(h, differences.c_str(), -1, &q, nullptr), h);
        sqlite3_bind_double(q, 1, 1.001);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const double book = sqlite3_column_double(q, 1), counted = sqlite3_column_double(q, 2);
            (counted > book ? in : out).push_back({sqlite3_column_double(q, 0), counted > book ? counted - book : book - counted});
        }
        sqlite3_finalize(q);
        sqlite3_stmt *hs = nullptr, *rs = nullptr;
        bench::sqliteOk(sqlite3_prepare_v2(h, header.c_str(), -1, &hs, nullptr), h);
        bench::sqliteOk(sqlite3_prepare_v2(h, row.c_str(), -1, &rs, nullptr), h);
        double rowKey = 90000000.001;
        const std::pair<int, const std::vector<Line> *> sides[] = {{14, &in}, {114, &out}};
        for (const auto &[type, lines] : sides) {
            const double sanad = 9000000.001 + type;
            sqlite3_bind_double(hs, 1, sanad);
            sqlite3_bind_int(hs, 2, type);
            bench::sqliteOk(sqlite3_step(hs), h);
            sqlite3_reset(hs);
            int order = 0;
            for (const Line &l : *lines) {
                sqlite3_bind_double(rs, 1, rowKey += 1);
                sqlite3_bind_double(rs, 2, sanad);
                sqlite3_bind_double(rs, 3, l.kala);
                sqlite3_bind_double(rs, 4, type == 14 ? l.quantity : 0);
                sqlite3_bind_double(rs, 5, type == 14 ? 0 : l.quantity);
                sqlite3_bind_int(rs, 6, ++order);
                bench::sqliteOk(sqlite3_step(rs), h);
                sqlite3_reset(rs);
            }
        }
        sqlite3_finalize(hs);
        sqlite3_finalize(rs);
        sqlite3_exec(h, period.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    });
}

int correctionsBench(const QString &cache, int rows)
{
    const std::unique_ptr<bench::BenchDatabase> file = filledFile(cache, rows);
    if (!file)
        return 1;
    bench::BenchDatabase &db = *file;
    datalib::Connection &c = db.connection();
    c.Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 14, N'in' WHERE NOT EXISTS "
                             "(SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 14)"));
    c.Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 114, N'out' WHERE NOT EXISTS "
                             "(SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 114)"));
    const std::string differences = bench::translatedSql(
        QStringLiteral("SELECT s.KalaID, s.Mojoodi, ISNULL(ISNULL(s.Shomaresh3, ISNULL(s.Shomaresh2, s.Shomaresh1)), 0) "
                       "FROM aShomaresh s WHERE s.VemakGardaniID = ? AND ISNULL(ISNULL(s.Shomaresh3, ISNULL(s.Shomaresh2, "
                       "s.Shomaresh1)), 0) <> s.Mojoodi ORDER BY s.ShomarehBarg"));
    const std::string header = bench::translatedSql(
        QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat) "
                       "VALUES (?, ?, 1.001, 1.001, NULL, '031230', '031230', 4)"));
    const std::string row = bench::translatedSql(
        QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, Tartib) "
                       "VALUES (?, ?, ?, ?, ?, ?)"));
    const std::string period =
        bench::translatedSql(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 5, SarakShomareh = '1', KasriShomareh = '2'"));
    // The median of a number of runs that grows as a run gets shorter: an issue of a thousand
    // lines takes some 20 ms, where a busy moment moves one run by a fifth.
    const auto repetitions = [](int lines) { return lines <= 1000 ? 15 : lines <= 10000 ? 7 : 3; };
    const auto measured = [&](const std::function<double()> &run, int times) {
        run();
        undoCorrections(c);
        std::vector<double> runs;
        for (int i = 0; i < times; ++i) {
            runs.push_back(run());
            undoCorrections(c);
        }
        return bench::median(runs);
    };
    const double periodKey = bench::runOptions().refused ? 999.001 : 1.001;
    const QString differing = QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 1.001 AND "
                                             "ISNULL(Shomaresh1, 0) <> Mojoodi");
    const QString made = QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID IN "
                                        "(SELECT SanadSN FROM aSanad WHERE TarakoneshID IN (14, 114))");
    const auto issue = [&] {
        const qint64 expected = c.scalar(differing).toLongLong();
        QString message;
        const double t = ms([&] {
            bench::runsWithoutRefusal(QStringLiteral("_sp_InsertAsnadVemakGardani_1"), [&] {
                c.CallSP(QStringLiteral("_sp_InsertAsnadVemakGardani_1"),
                         {datalib::SpArg::in(0.001), datalib::SpArg::in(periodKey), datalib::SpArg::in(1), datalib::SpArg::out(message)});
            });
        });
        bench::workDone(message.isEmpty(), QStringLiteral("_sp_InsertAsnadVemakGardani_1 refused: ") + message);
        const qint64 rows = c.scalar(made).toLongLong();
        bench::workDone(rows == expected && expected > 0,
                        QStringLiteral("the corrections hold %1 rows for %2 differing lines").arg(rows).arg(expected));
        return t;
    };
    // What an issue costs whatever its size (a period of one line), so that the time per line
    // is also given without it.
    if (!correctionPeriod(db, 1))
        return 1;
    const double fixed = measured(issue, repetitions(1));
    if (bench::anyWorkNotDone())
        return bench::exitStatus(0);
    const double rawFixed =
        measured([&] { return rawCorrections(db.handle(), differences, header, row, period); }, repetitions(1));
    bench::figures("%9d rows, one line: issue %8.1f ms vs raw %8.1f ms\n", rows, fixed, rawFixed);
    PerRowGrowth perLineGrowth;
    // A short run ("--rows") issues small periods.
    const std::vector<int> sizes = bench::runOptions().rows > 0 ? std::vector<int>{100, 200, 500} : std::vector<int>{1000, 10000, 50000};
    for (int lines : sizes) {
        if (!correctionPeriod(db, lines))
            return 1;
        const double raw =
            measured([&] { return rawCorrections(db.handle(), differences, header, row, period); }, repetitions(lines));
        const double issued = measured(issue, repetitions(lines));
        const double perLine[2] = {issued / lines, (issued - fixed) / (lines - 1)};
        bench::figures("%9d rows, %6d lines: issue %8.1f ms vs raw %8.1f ms (ratio %.2f), %.4f ms a line, %.4f ms a line beyond "
                       "the one-line issue\n",
                       rows, lines, issued, raw, issued / raw, perLine[0], perLine[1]);
        bench::goalFigure(QStringLiteral("surplus and shortage documents of %1 lines to raw, %2 rows").arg(lines).arg(rows), issued / raw,
                          "≤", 2, "x");
        perLineGrowth.add(perLine[0], perLine[1]);
    }
    c.Execute(QStringLiteral("DELETE FROM aShomaresh"));
    c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
    bench::figures("time per line, largest over smallest of the three sizes: %.2fx, beyond the one-line issue %.2fx; "
                   "at %d against %d lines %.2fx\n",
                   perLineGrowth.spread(0), perLineGrowth.spread(1), sizes[2], sizes[0], perLineGrowth.of(0));
    // A short run's periods of a few hundred lines are mostly the issue's fixed cost: the steady
    // time per line is a goal of the full periods only.
    if (bench::runOptions().rows == 0)
        bench::goalFigure(
            QStringLiteral("surplus and shortage documents' time per line, largest over smallest of %1, %2 and %3 lines, %4 rows")
                .arg(sizes[0])
                .arg(sizes[1])
                .arg(sizes[2])
                .arg(rows),
            perLineGrowth.spread(0), "≤", 1.25, "x");
    return 0;
}

// Every document row valued once: a rate per goods item (10,000 to 59,000 rials), in for a
// receipt row and out for an issue row.
bool moneyRowsOnce(bench::BenchDatabase &db, const QString &folder)
{
    QFile marker(folder + QStringLiteral("/.money"));
    if (marker.exists())
        return true;
    std::printf("valuing the rows of %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    const std::string sql = bench::translatedSql(QStringLiteral(
        "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh) "
        "SELECT RadifeSanadSN, SanadID, RadifeSanadSN, ISNULL(MeghdareVaredeh, 0) * (CAST(KalaID AS int) % 50 + 10) * 1000, "
        "ISNULL(MeghdareSadereh, 0) * (CAST(KalaID AS int) % 50 + 10) * 1000 FROM aRadifeSanad"));
    sqlite3 *h = db.handle();
    if (!bench::sqliteOk(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h)
        || !bench::sqliteOk(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), h)
        || !bench::sqliteOk(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h))
        return false;
    return marker.open(QIODevice::WriteOnly);
}

// The fill's temporary documents (every seventh) final or temporary again: the opening
// document is refused while the old year has temporary documents.
void temporaryDocuments(datalib::Connection &c, bool temporary)
{
    c.Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = ? WHERE CAST(SanadSN AS int) % 7 = 0 AND Vaziyat = ? "
                             "AND TarakoneshID IN (1, 104)"),
              {temporary ? 1 : 4, temporary ? 4 : 1});
}

void undoOpening(datalib::Connection &c)
{
    c.Execute(QStringLiteral("DELETE FROM aRialeSanad WHERE SanadID IN (SELECT SanadSN FROM aSanad WHERE TarakoneshID = 80)"));
    c.Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (SELECT SanadSN FROM aSanad WHERE TarakoneshID = 80)"));
    c.Execute(QStringLiteral("DELETE FROM aSanad WHERE TarakoneshID = 80"));
    c.Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 5, St1 = ''"));
}

// The opening document as raw statements on the handle, in one transaction: the year-end stock
// of each goods item read and written as a row of a new year's receipt, as the procedure does.
double rawOpening(sqlite3 *h, const std::string &stock, const std::string &header, const std::string &row)
{
    return ms([&] {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        constexpr double sanad = 9100000.001;
        sqlite3_stmt *hs = nullptr, *q = nullptr, *rs = nullptr;
        bench::sqliteOk(sqlite3_prepare_v2(h, header.c_str(), -1, &hs, nullptr), h);
        sqlite3_bind_double(hs, 1, sanad);
        bench::sqliteOk(sqlite3_step(hs), h);
        sqlite3_finalize(hs);
        bench::sqliteOk(sqlite3_prepare_v2(h, stock.c_str(), -1, &q, nullptr), h);
        bench::sqliteOk(sqlite3_prepare_v2(h, row.c_str(), -1, &rs, nullptr), h);
        sqlite3_bind_double(q, 1, 1.001);
        sqlite3_bind_double(q, 2, 1.001);
        sqlite3_bind_text(q, 3, "030101", -1, SQLITE_STATIC);
        sqlite3_bind_text(q, 4, "031230", -1, SQLITE_STATIC);
        double rowKey = 91000000.001;
        int order = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            sqlite3_bind_double(rs, 1, rowKey += 1);
            sqlite3_bind_double(rs, 2, sanad);
            sqlite3_bind_double(rs, 3, sqlite3_column_double(q, 0));
            sqlite3_bind_double(rs, 4, sqlite3_column_double(q, 1));
            sqlite3_bind_int(rs, 5, ++order);
            bench::sqliteOk(sqlite3_step(rs), h);
            sqlite3_reset(rs);
        }
        sqlite3_finalize(q);
        sqlite3_finalize(rs);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    });
}

int openingBench(const QString &cache, const std::vector<int> &sizes)
{
    PerRowGrowth growth;
    for (const int rows : sizes) {
        const std::unique_ptr<bench::BenchDatabase> file = filledFile(cache, rows);
        if (!file || !moneyRowsOnce(*file, sizeFolder(cache, rows)))
            return 1;
        bench::BenchDatabase &db = *file;
        datalib::Connection &c = db.connection();
        c.Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) SELECT 80, N'opening' WHERE NOT EXISTS "
                                 "(SELECT 1 FROM aTarakonesh WHERE TarakoneshID = 80)"));
        temporaryDocuments(c, false);
        c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
        c.Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, VemakID, NoeVemakID, Date, Vaziyat, "
                                 "Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1) "
                                 "VALUES (1.001, '1', 1.001, 1.001, '031230', 4, 4, 4, 4, 5, '9999999999', '9999999999', '')"));
        undoOpening(c);
        const std::string stockSql = bench::translatedSql(
            QStringLiteral("SELECT KalaID, SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN MeghdareVaredeh "
                           "ELSE 0 END ELSE -MeghdareSadereh END) FROM aRadifeSanad WHERE SanadVemakID = ? AND "
                           "SanadNoeVemakID = ? AND SanadMoaserDate >= ? AND SanadMoaserDate <= ? GROUP BY KalaID "
                           "HAVING SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN MeghdareVaredeh "
                           "ELSE 0 END ELSE -MeghdareSadereh END) > 0"));
        const std::string rateSql = bench::translatedSql(QStringLiteral(
            "SELECT r.KalaID, SUM(m.Value), SUM(ISNULL(r.MeghdareVaredeh, 0)) - SUM(ISNULL(r.MeghdareSadereh, 0)) "
            "FROM aRadifeSanad r INNER JOIN (SELECT RadifeSanadID, SUM(ISNULL(GheymateVaredeh, 0)) - SUM(ISNULL(GheymateSadereh, 0)) "
            "AS Value FROM aRialeSanad GROUP BY RadifeSanadID) m ON m.RadifeSanadID = r.RadifeSanadSN "
            "WHERE r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND r.SanadMoaserDate >= ? AND r.SanadMoaserDate <= ? "
            "GROUP BY r.KalaID"));
        const QVariantList rateParams{1.001, QStringLiteral("030101"), QStringLiteral("031230")};
        // The raw opening document writes what the procedure writes: a header and a row per goods item.
        const std::string headerSql = bench::translatedSql(
            QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat) "
                           "VALUES (?, 80, 1.001, 1.001, NULL, '040101', '040101', 4)"));
        const std::string rowSql = bench::translatedSql(
            QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, Tartib) "
                           "VALUES (?, ?, ?, ?, 0, ?)"));
        // The raw side's statements, so a reader can judge what the ratios compare against.
        if (rows == sizes.front())
            std::printf("raw year-end stock:\n  %s\nraw opening document, its header and a row per line:\n  %s\n  %s\n"
                        "raw closing rates:\n  %s\n",
                        stockSql.c_str(), headerSql.c_str(), rowSql.c_str(), rateSql.c_str());
        const double periodKey = bench::runOptions().refused ? 999.001 : 1.001;
        const auto issue = [&] {
            return ms([&] {
                bench::runsWithoutRefusal(QStringLiteral("_sp_InsertAsnadAvalDoreh_1"), [&] {
                    c.CallSP(QStringLiteral("_sp_InsertAsnadAvalDoreh_1"),
                             {datalib::SpArg::in(0.001), datalib::SpArg::in(3), datalib::SpArg::in(4), datalib::SpArg::in(1.001),
                              datalib::SpArg::in(1.001), datalib::SpArg::in(1), datalib::SpArg::in(periodKey)});
                });
            });
        };
        QVariant opening;
        const auto value = [&] {
            QString message;
            const double t = ms([&] {
                bench::runsWithoutRefusal(QStringLiteral("sp_InserRialeAvaleDoreh1"), [&] {
                    c.CallSP(QStringLiteral("sp_InserRialeAvaleDoreh1"), {datalib::SpArg::in(opening), datalib::SpArg::out(message)});
                });
            });
            bench::workDone(message.isEmpty(), QStringLiteral("sp_InserRialeAvaleDoreh1 refused: ") + message);
            return t;
        };
        // Each side once to warm the page cache, then the median of three runs.
        std::vector<double> issued, valued, rawStock, rawRate;
        int openingRows = 0;
        const QVariantList stockParams{1.001, 1.001, QStringLiteral("030101"), QStringLiteral("031230")};
        for (int run = 0; run < 4; ++run) {
            const double i = issue();
            opening = c.scalar(QStringLiteral("SELECT SanadSN FROM aSanad WHERE TarakoneshID = 80"));
            openingRows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {opening}).toInt();
            const double v = value();
            const int valuedRows =
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID = ?"), {opening}).toInt();
            undoOpening(c);
            const double rs = rawOpening(db.handle(), stockSql, headerSql, rowSql);
            undoOpening(c);
            int goodsInStock = 0;
            bench::rawStatementMs(db.handle(), stockSql, stockParams, &goodsInStock);
            bench::workDone(openingRows == goodsInStock && openingRows > 0,
                            QStringLiteral("%1 opening rows for %2 goods in stock").arg(openingRows).arg(goodsInStock));
            bench::workDone(valuedRows == openingRows,
                            QStringLiteral("%1 of %2 opening rows valued").arg(valuedRows).arg(openingRows));
            const double rr = bench::rawStatementMs(db.handle(), rateSql, rateParams);
            if (run == 0)
                continue;
            issued.push_back(i);
            valued.push_back(v);
            rawStock.push_back(rs);
            rawRate.push_back(rr);
        }
        c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
        temporaryDocuments(c, true);
        const double issue_ = bench::median(issued), value_ = bench::median(valued);
        const double stock_ = bench::median(rawStock), rate_ = bench::median(rawRate);
        bench::figures("%9d rows (%d opening rows): opening document %8.1f ms vs raw %8.1f ms (ratio %.2f); money values %8.1f ms "
                       "vs raw %8.1f ms (ratio %.2f)\n",
                       rows, openingRows, issue_, stock_, issue_ / stock_, value_, rate_, value_ / rate_);
        bench::ratioGoal(QStringLiteral("opening document"), rows, issue_ / stock_);
        bench::ratioGoal(QStringLiteral("opening money values"), rows, value_ / rate_);
        growth.add(issue_ / rows, value_ / rows);
    }
    bench::figures("time per row at %d against %d rows: opening document %.2fx, money values %.2fx\n", sizes.back(),
                   sizes.front(), growth.of(0), growth.of(1));
    if (sizes.size() > 1) {
        bench::perRowGoal(QStringLiteral("opening document"), sizes.back(), sizes.front(), growth.of(0));
        bench::perRowGoal(QStringLiteral("opening money values"), sizes.back(), sizes.front(), growth.of(1));
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    server::registerServerObjects();
    bench::readRunOptions(argc, argv);
    bool full = false, corrections = false, opening = false;
    for (int i = 1; i < argc; ++i) {
        full = full || QByteArray(argv[i]) == "--full";
        corrections = corrections || QByteArray(argv[i]) == "--corrections";
        opening = opening || QByteArray(argv[i]) == "--opening";
    }
    const std::vector<int> sizes = bench::runSizes(full ? std::vector<int>{1'000'000, 2'000'000, 5'000'000, 10'000'000}
                                                        : std::vector<int>{100'000, 200'000, 500'000, 1'000'000});
    const QString cache = QCoreApplication::applicationDirPath() + QStringLiteral("/stocktaking-bench");
    if (corrections)
        return bench::exitStatus(correctionsBench(cache + QStringLiteral("-corrections"), sizes.back()));
    if (opening)
        return bench::exitStatus(openingBench(cache + QStringLiteral("-opening"), sizes));
    PerRowGrowth growth;
    for (const int rows : sizes) {
        const std::unique_ptr<bench::BenchDatabase> file = filledFile(cache, rows);
        if (!file)
            return 1;
        bench::BenchDatabase &db = *file;
        datalib::Connection &c = db.connection();
        c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
        c.Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, VemakID, NoeVemakID, Date) "
                                 "VALUES (1.001, '1', 1.001, 1.001, '031230')"));
        const QVariantList rangeParams{1.001, 1.001, QStringLiteral("030101"), QStringLiteral("031230")};
        const std::string distinctSql = bench::translatedSql(
            QStringLiteral("SELECT DISTINCT KalaID FROM aRadifeSanad WHERE SanadVemakID = ? AND SanadNoeVemakID = ? AND "
                           "SanadMoaserDate >= ? AND SanadMoaserDate <= ?"));
        const std::string sumSql = bench::translatedSql(
            QStringLiteral("SELECT KalaID, SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN MeghdareVaredeh "
                           "ELSE 0 END ELSE -MeghdareSadereh END) FROM aRadifeSanad WHERE SanadVemakID = ? AND "
                           "SanadNoeVemakID = ? AND SanadMoaserDate >= ? AND SanadMoaserDate <= ? GROUP BY KalaID"));
        // Each side once to warm the page cache, then the median of three runs.
        const auto measured = [](const std::function<double()> &run) {
            run();
            return bench::median({run(), run(), run()});
        };
        const double periodKey = bench::runOptions().refused ? 999.001 : 1.001;
        int goods = 0;
        const double rawDistinct = measured([&] { return bench::rawStatementMs(db.handle(), distinctSql, rangeParams, &goods); });
        const double insert = measured([&] {
            c.Execute(QStringLiteral("DELETE FROM aShomaresh"));
            return ms([&] {
                qint32 tag = 1;
                double count = 0;
                bench::runsWithoutRefusal(QStringLiteral("_sp_InsertShomareshKala"), [&] {
                    c.CallSP(QStringLiteral("_sp_InsertShomareshKala"),
                             {datalib::SpArg::in(periodKey), datalib::SpArg::in(1.001), datalib::SpArg::in(1.001),
                              datalib::SpArg::inOut(tag), datalib::SpArg::in(QStringLiteral("031230")), datalib::SpArg::out(count)});
                });
            });
        });
        const int lines = c.scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 1.001")).toInt();
        bench::workDone(lines == goods && lines > 0, QStringLiteral("%1 lines for %2 goods that moved").arg(lines).arg(goods));
        const double rawSum = measured([&] { return bench::rawStatementMs(db.handle(), sumSql, rangeParams); });
        const double stock = measured([&] {
            c.Execute(QStringLiteral("UPDATE aShomaresh SET Mojoodi = 0"));
            return ms([&] {
                bench::runsWithoutRefusal(QStringLiteral("_sp_ClcMojoodiShomaresh"), [&] {
                    c.CallSP(QStringLiteral("_sp_ClcMojoodiShomaresh"),
                             {datalib::SpArg::in(periodKey), datalib::SpArg::in(1.001), datalib::SpArg::in(1.001),
                              datalib::SpArg::in(QStringLiteral("031230"))});
                });
            });
        });
        // The book stock of every line against the raw sum over the same rows, both totalled.
        const double written = c.scalar(QStringLiteral("SELECT SUM(Mojoodi) FROM aShomaresh WHERE VemakGardaniID = 1.001")).toDouble();
        const double expected =
            c.scalar(QStringLiteral("SELECT SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN MeghdareVaredeh "
                                    "ELSE 0 END ELSE -MeghdareSadereh END) FROM aRadifeSanad WHERE SanadVemakID = ? AND "
                                    "SanadNoeVemakID = ? AND SanadMoaserDate >= ? AND SanadMoaserDate <= ?"),
                     rangeParams)
                .toDouble();
        bench::workDone(lines > 0 && written == expected,
                        QStringLiteral("book stock totals %1 where the rows give %2").arg(written, 0, 'f', 3).arg(expected, 0, 'f', 3));
        c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
        bench::figures("%9d rows: lines %8.1f ms vs raw %8.1f ms (ratio %.2f); book stock %8.1f ms vs raw %8.1f ms (ratio %.2f)\n",
                       rows, insert, rawDistinct, insert / rawDistinct, stock, rawSum, stock / rawSum);
        bench::ratioGoal(QStringLiteral("count lines"), rows, insert / rawDistinct);
        bench::ratioGoal(QStringLiteral("count book stock"), rows, stock / rawSum);
        growth.add(insert / rows, stock / rows);
    }
    bench::figures("time per row at %d against %d rows: lines %.2fx, book stock %.2fx\n", sizes.back(),
                   sizes.front(), growth.of(0), growth.of(1));
    if (sizes.size() > 1) {
        bench::perRowGoal(QStringLiteral("count lines"), sizes.back(), sizes.front(), growth.of(0));
        bench::perRowGoal(QStringLiteral("count book stock"), sizes.back(), sizes.front(), growth.of(1));
    }
    return bench::exitStatus(0);
}
