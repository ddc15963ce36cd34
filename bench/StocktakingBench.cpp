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
// Printed: each size's ratios (target within 2x) and the time per row at the largest size
// against the smallest (linear: within 1.25x).

#include "BenchSupport.h"

#include "platform/datalib/Connection.h"
#include "server/procedures/ServerObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

using namespace vemak;

namespace {

constexpr int kGoods = 3000;
constexpr int kRowsPerDocument = 50;

bool fill(bench::BenchDatabase &db, int rows)
{
    sqlite3 *h = db.handle();
    datalib::Connection &c = db.connection();
    c.Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (1.001, 1, N'a'), (2.001, 2, N'b')"));
    c.Execute(QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, Dsc) VALUES (1.001, N'a'), (2.001, N'b')"));
    c.Execute(QStringLiteral("INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES (1.001, N'u')"));
    c.Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES (1, N'in'), (104, N'out')"));
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (?, ?, 'k', 1.001)"),
                         kGoods, [](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_text(s, 2, QByteArray::number(100000 + i).constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    const int documents = rows / kRowsPerDocument;
    // One document in ten in the other warehouse; every third an issue; days through 1403.
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "Vaziyat) VALUES (?, ?, ?, 1.001, ?, ?, ?)"),
                         documents, [](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_int(s, 2, i % 3 == 0 ? 104 : 1);
                             sqlite3_bind_double(s, 3, i % 10 == 0 ? 2.001 : 1.001);
                             sqlite3_bind_int64(s, 4, i);
                             const int day = i % 300;
                             const QByteArray date = QByteArray("03") + QByteArray::number(day / 30 + 1).rightJustified(2, '0') +
                                                     QByteArray::number(day % 30 + 1).rightJustified(2, '0');
                             sqlite3_bind_text(s, 5, date.constData(), -1, SQLITE_TRANSIENT);
                             sqlite3_bind_int(s, 6, i % 7 == 0 ? 1 : 4);
                         }))
        return false;
    return bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                             "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                           documents * kRowsPerDocument, [](sqlite3_stmt *s, int i) {
                               sqlite3_bind_double(s, 1, i + 0.001);
                               sqlite3_bind_double(s, 2, (i - 1) / kRowsPerDocument + 1 + 0.001);
                               sqlite3_bind_double(s, 3, double((qint64(i) * 7919) % kGoods + 1) + 0.001);
                               sqlite3_bind_int(s, 4, i % 13 + 1);
                               sqlite3_bind_int(s, 5, i % 5 + 1);
                           });
}

double ms(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    server::registerServerObjects();
    const bool full = argc > 1 && QByteArray(argv[1]) == "--full";
    const std::vector<int> sizes = full ? std::vector<int>{1'000'000, 2'000'000, 5'000'000, 10'000'000}
                                        : std::vector<int>{100'000, 200'000, 500'000, 1'000'000};
    const QString cache = QCoreApplication::applicationDirPath() + QStringLiteral("/stocktaking-bench");
    double firstPerRow[2] = {0, 0}, lastPerRow[2] = {0, 0};
    for (size_t n = 0; n < sizes.size(); ++n) {
        const int rows = sizes[n];
        const QString folder = cache + u'/' + QString::number(rows);
        bool fresh = false;
        bench::BenchDatabase db(folder, &fresh);
        if (fresh) {
            std::printf("filling %d rows into %s ...\n", rows, qPrintable(folder));
            std::fflush(stdout);
            if (!fill(db, rows))
                return 1;
            QFile ready(folder + QStringLiteral("/.ready"));
            ready.open(QIODevice::WriteOnly);
        }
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
        const double rawDistinct = measured([&] { return bench::rawStatementMs(db.handle(), distinctSql, rangeParams); });
        const double insert = measured([&] {
            c.Execute(QStringLiteral("DELETE FROM aShomaresh"));
            return ms([&] {
                qint32 tag = 1;
                double count = 0;
                c.CallSP(QStringLiteral("_sp_InsertShomareshKala"),
                         {datalib::SpArg::in(1.001), datalib::SpArg::in(1.001), datalib::SpArg::in(1.001),
                          datalib::SpArg::inOut(tag), datalib::SpArg::in(QStringLiteral("031230")), datalib::SpArg::out(count)});
            });
        });
        const double rawSum = measured([&] { return bench::rawStatementMs(db.handle(), sumSql, rangeParams); });
        const double stock = measured([&] {
            return ms([&] {
                c.CallSP(QStringLiteral("_sp_ClcMojoodiShomaresh"),
                         {datalib::SpArg::in(1.001), datalib::SpArg::in(1.001), datalib::SpArg::in(1.001),
                          datalib::SpArg::in(QStringLiteral("031230"))});
            });
        });
        c.Execute(QStringLiteral("DELETE FROM aVemakGardani"));
        std::printf("%9d rows: lines %8.1f ms vs raw %8.1f ms (ratio %.2f); book stock %8.1f ms vs raw %8.1f ms (ratio %.2f)\n",
                    rows, insert, rawDistinct, insert / rawDistinct, stock, rawSum, stock / rawSum);
        const double perRow[2] = {insert / rows, stock / rows};
        for (int k = 0; k < 2; ++k) {
            if (n == 0)
                firstPerRow[k] = perRow[k];
            lastPerRow[k] = perRow[k];
        }
    }
    std::printf("time per row at %d against %d rows: lines %.2fx, book stock %.2fx (linear: within 1.25x)\n", sizes.back(),
                sizes.front(), lastPerRow[0] / firstPerRow[0], lastPerRow[1] / firstPerRow[1]);
    return 0;
}
