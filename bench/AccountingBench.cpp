// The accounting transfer's current-system builders against the raw aggregate they need, on the
// same file in the same run: "sp_ShowAsnadMasraf_17" and the monthly "sp_AsnadMasrafT" (a list
// of transaction codes, no closing row) through the connection (the session's
// #TmpAsnadMali made anew, the lines with their closing row, the kept rows written) against one
// GROUP BY over documents, rows, money rows, goods and codings. The files hold N valued receipt
// rows of one warehouse in one month, in documents of 20 rows over 3,000 goods of five kinds;
// they are kept under the build folder and made once.
//
//   vemak_bench_accounting     25k, 50k and 100k rows
//
// "--rows N" runs one size of N rows; "--refused" sends a document number list that is no number,
// which both builders refuse. Each run must make two lines (debit and credit) per group of the
// raw aggregate, their debit and credit totals each the raw amounts' total (the main builder's
// closing row too), else the program prints NOT DONE and ends with status 2.
//
// Printed: the raw statement, each size's ratio of both builders (goal: within 2x; the three
// sides run in turn, each figure the median of seven runs) and the main builder's time per row
// at 100k against 25k (doubling the rows at most doubles the time: within 1.25x per row).

#include "BenchSupport.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace vemak;

namespace {

constexpr int kGoods = 3000;
constexpr int kRowsPerDocument = 20;

bool fill(bench::BenchDatabase &db, int rows)
{
    sqlite3 *h = db.handle();
    datalib::Connection &c = db.connection();
    if (!bench::fillReference(db, 1, QStringLiteral("(1, N'in')"), kGoods))
        return false;
    for (int k = 1; k <= 5; ++k) {
        c.Execute(QStringLiteral("INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES (?, ?, N'k')"), {k + 0.001, k});
        for (int side = 0; side < 2; ++side)
            c.Execute(QStringLiteral("INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes) "
                                     "VALUES (?, 1, ?, 1.001, ?, ?)"),
                      {k * 2 + side + 0.001, k + 0.001, QString::number((side ? 1100 : 2100) + k), side});
    }
    if (!bench::sqliteOk(sqlite3_exec(h, "UPDATE aKala SET NoeKalaID = (SELECT NoeKalaSN FROM aNoeKala WHERE NoeKalaCode = CAST(aKala.KalaSN AS INTEGER) % 5 + 1)", nullptr, nullptr, nullptr), h))
        return false;
    const int documents = rows / kRowsPerDocument;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                                           "Vaziyat, VaziyateMali) VALUES (?, 1, 1.001, 1.001, ?, ?, ?, 4, 1)"),
                         documents, [](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_int64(s, 2, i);
                             const QByteArray date = QByteArray("0302") + QByteArray::number(i % 30 + 1).rightJustified(2, '0');
                             sqlite3_bind_text(s, 3, date.constData(), -1, SQLITE_TRANSIENT);
                             sqlite3_bind_text(s, 4, date.constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
                         documents * kRowsPerDocument, [](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, i + 0.001);
                             sqlite3_bind_double(s, 2, (i - 1) / kRowsPerDocument + 1 + 0.001);
                             sqlite3_bind_double(s, 3, double((qint64(i) * 7919) % kGoods + 1) + 0.001);
                             sqlite3_bind_int(s, 4, i % 13 + 1);
                         }))
        return false;
    return bench::sqliteOk(sqlite3_exec(h, "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                           "SELECT RadifeSanadSN, SanadID, RadifeSanadSN, MeghdareVaredeh * 1000 FROM aRadifeSanad",
                                        nullptr, nullptr, nullptr),
                           h);
}

// What the lines need, as one aggregate: per document and kind the amount and both codes.
const char *const kRawLines =
    "SELECT s.SanadSN, s.Shomareh, k.NoeKalaID, SUM(m.GheymateVaredeh), MAX(cd.CodMoein), MAX(cc.CodMoein), COUNT(*) "
    "FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN JOIN aRialeSanad m ON m.RadifeSanadID = r.RadifeSanadSN "
    "JOIN aKala k ON k.KalaSN = r.KalaID "
    "LEFT JOIN aCodingAsnad cd ON cd.TarakoneshId = s.TarakoneshID AND cd.NoeKalaID = k.NoeKalaID AND cd.VemakId = s.VemakID AND cd.BedBes = 1 "
    "LEFT JOIN aCodingAsnad cc ON cc.TarakoneshId = s.TarakoneshID AND cc.NoeKalaID = k.NoeKalaID AND cc.VemakId = s.VemakID AND cc.BedBes = 0 "
    "WHERE s.TarakoneshID = 1 AND s.VemakID = 1.001 AND s.Vaziyat >= 4 AND s.VaziyateMali BETWEEN 1 AND 3 "
    "AND r.SanadMoaserDate >= '030201' AND r.SanadMoaserDate <= '030230' "
    "GROUP BY s.SanadSN, k.NoeKalaID ORDER BY s.Shomareh, k.NoeKalaID";

}  // namespace

int main(int argc, char **argv)
{
    bench::BenchProgram program(argc, argv);
    const std::vector<int> sizes = bench::runSizes({25'000, 50'000, 100'000});
    // "--refused": a document number that is no whole number.
    const QString numbers = bench::runOptions().refused ? QStringLiteral("x") : QString();
    double firstPerRow = 0, lastPerRow = 0;
    // The raw side's statement, so a reader can judge what the ratios compare against.
    std::printf("raw lines:\n  %s\n", kRawLines);
    for (size_t n = 0; n < sizes.size(); ++n) {
        const int rows = sizes[n];
        const auto db = bench::keptDatabase(program.keptFolder(QStringLiteral("accounting-bench"), rows), rows, fill);
        if (!db)
            return 1;
        datalib::Connection &c = db->connection();
        sqlite3 *h = db->handle();
        // One run of a builder: the session's #TmpAsnadMali made anew, the lines read.
        const auto build = [&c, &numbers](const char *procedure, const QString &types, datalib::Recordset &lines) {
            return bench::elapsedMs([&] {
                c.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                              " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                              "factorsn Decimal(18,3), accountId Decimal(18,3))"));
                QList<datalib::SpArg> args;
                for (const QVariant &a : QVariantList{QString(), QStringLiteral("030201"), QStringLiteral("030230"), types,
                                                      QStringLiteral("1.001"), QStringLiteral("1.001"), QString(), QString(), 0, numbers,
                                                      QString(), 0, 0})
                    args << datalib::SpArg::in(a);
                lines = datalib::Recordset();
                bench::runsWithoutRefusal(QString::fromLatin1(procedure),
                                          [&] { lines = c.SPRecordset(QString::fromLatin1(procedure), args); });
            });
        };
        // The three sides take turns, each warmed once, so a busy moment of the shared machine
        // falls on all of them alike; each figure is the median of seven runs.
        datalib::Recordset monthLines, lines;
        int groups = 0;
        const std::function<double()> sides[] = {
            [&] { return build("sp_AsnadMasrafT", QStringLiteral("1,2"), monthLines); },
            [&] { return build("sp_ShowAsnadMasraf_17", QStringLiteral("1"), lines); },
            [&] { return bench::rawStatementMs(h, kRawLines, {}, &groups); },
        };
        std::vector<double> runs[3];
        for (int run = 0; run < 8 && !bench::anyWorkNotDone(); ++run)
            for (int side = 0; side < 3; ++side) {
                const double ms = sides[side]();
                if (run > 0)
                    runs[side].push_back(ms);
            }
        if (bench::anyWorkNotDone())
            return bench::exitStatus(0);
        const double month = bench::median(runs[0]), built = bench::median(runs[1]), raw = bench::median(runs[2]);
        const qint64 kept = c.scalar(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali")).toLongLong();
        // The lines' columns: debit 9, credit 10; the main builder's last row is its closing row.
        constexpr int kDebit = 9, kCredit = 10;
        const std::vector<double> rawTotals = bench::rawColumnTotals(h, kRawLines);
        const double rawAmount = rawTotals.size() > 3 ? rawTotals[3] : -1;
        const int mainLines = lines.recordCount() - 1;
        double closingDebit = 0, closingCredit = 0;
        if (mainLines >= 0) {
            const auto &closing = lines.rows().rows.last();
            closingDebit = dbvalue::toDecimal(closing.value(kDebit)).value_or(Decimal()).toDouble();
            closingCredit = dbvalue::toDecimal(closing.value(kCredit)).value_or(Decimal()).toDouble();
        }
        const double mainDebit = bench::columnTotal(lines, kDebit) - closingDebit;
        const double mainCredit = bench::columnTotal(lines, kCredit) - closingCredit;
        bench::workDone(groups > 0 && mainLines == 2 * groups,
                        QStringLiteral("sp_ShowAsnadMasraf_17 made %1 lines where the raw side gives %2 groups").arg(mainLines).arg(groups));
        bench::workDone(rawAmount > 0 && bench::sameTotal(mainDebit, rawAmount) && bench::sameTotal(mainCredit, rawAmount) &&
                            bench::sameTotal(closingDebit, rawAmount) && bench::sameTotal(closingCredit, rawAmount),
                        QStringLiteral("sp_ShowAsnadMasraf_17's debit %1 and credit %2 (closing row %3, %4) where the raw amounts total %5")
                            .arg(mainDebit, 0, 'f', 0)
                            .arg(mainCredit, 0, 'f', 0)
                            .arg(closingDebit, 0, 'f', 0)
                            .arg(closingCredit, 0, 'f', 0)
                            .arg(rawAmount, 0, 'f', 0));
        const double monthDebit = bench::columnTotal(monthLines, kDebit), monthCredit = bench::columnTotal(monthLines, kCredit);
        bench::workDone(monthLines.recordCount() == 2 * groups && bench::sameTotal(monthDebit, rawAmount) &&
                            bench::sameTotal(monthCredit, rawAmount),
                        QStringLiteral("sp_AsnadMasrafT made %1 lines, debit %2 and credit %3, where the raw side gives %4 groups of %5")
                            .arg(monthLines.recordCount())
                            .arg(monthDebit, 0, 'f', 0)
                            .arg(monthCredit, 0, 'f', 0)
                            .arg(groups)
                            .arg(rawAmount, 0, 'f', 0));
        bench::figures("%7d rows: sp_ShowAsnadMasraf_17 %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines (raw %d groups), %lld rows kept\n",
                       rows, built, raw, built / raw, mainLines, groups, kept);
        bench::figures("%7d rows: sp_AsnadMasrafT       %8.1f ms vs raw %8.1f ms (ratio %.2f); %d lines\n", rows, month, raw, month / raw,
                       monthLines.recordCount());
        bench::figures("%7d rows: lines' total %.0f, raw amounts' total %.0f\n", rows, mainDebit, rawAmount);
        bench::ratioGoal(QStringLiteral("sp_ShowAsnadMasraf_17"), rows, built / raw);
        bench::ratioGoal(QStringLiteral("sp_AsnadMasrafT"), rows, month / raw);
        std::fflush(stdout);
        if (bench::anyWorkNotDone())
            return bench::exitStatus(0);
        const double perRow = built / rows;
        if (n == 0)
            firstPerRow = perRow;
        lastPerRow = perRow;
    }
    bench::figures("builder's time per row at %d against %d rows: %.2fx\n", sizes.back(), sizes.front(), lastPerRow / firstPerRow);
    if (sizes.size() > 1)
        bench::perRowGoal(QStringLiteral("sp_ShowAsnadMasraf_17"), sizes.back(), sizes.front(), lastPerRow / firstPerRow);
    return bench::exitStatus(0);
}
