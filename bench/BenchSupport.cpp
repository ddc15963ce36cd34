#include "BenchSupport.h"

#include "platform/base/DbTypes.h"

#include "server/backend/EmbeddedBackend.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Session.h"
#include "server/engine/SqliteValue.h"
#include "server/procedures/ServerObjects.h"
#include "server/tsql/Translator.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace vemak::bench {

BenchDatabase::BenchDatabase()
{
    server::registerEmbeddedBackend();
    server::createDataFolder(m_dir.path(), false);
    m_connection = std::make_unique<datalib::Connection>(QStringLiteral("embedded:") + m_dir.path(), QStringLiteral("Vemak"),
                                                         QString(), QString());
    m_connection->OpenConnection();
    m_handle = handleOf(*m_connection);
}

BenchDatabase::BenchDatabase(const QString &folder, bool *fresh)
{
    server::registerEmbeddedBackend();
    // A folder whose filling did not finish (no ".ready" beside it) is made anew.
    const bool made = !QFile::exists(folder + QStringLiteral("/.ready"));
    if (made) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        server::createDataFolder(folder, false);
    }
    if (fresh)
        *fresh = made;
    m_connection =
        std::make_unique<datalib::Connection>(QStringLiteral("embedded:") + folder, QStringLiteral("Vemak"), QString(), QString());
    m_connection->OpenConnection();
    m_handle = handleOf(*m_connection);
}

BenchDatabase::~BenchDatabase() = default;

sqlite3 *handleOf(datalib::Connection &connection)
{
    return static_cast<datalib::EmbeddedBackend *>(connection.backend())->session()->handle();
}

qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

bool sqliteOk(int rc, sqlite3 *db)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

bool runOnce(sqlite3 *db, const QString &folder, const QString &marker, const char *what, const std::vector<const char *> &steps)
{
    QFile done(folder + u'/' + marker);
    if (done.exists())
        return true;
    std::printf("%s in %s ...\n", what, qPrintable(folder));
    std::fflush(stdout);
    for (const char *sql : steps)
        if (!sqliteOk(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db))
            return false;
    return done.open(QIODevice::WriteOnly);
}

bool fillRows(sqlite3 *db, const QString &insert, int rows, const RowBinder &bindRow)
{
    if (!sqliteOk(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db))
        return false;
    sqlite3_stmt *stmt = nullptr;
    bool ok = sqliteOk(sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &stmt, nullptr), db);
    for (int i = 1; ok && i <= rows; ++i) {
        bindRow(stmt, i);
        ok = sqliteOk(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return sqliteOk(sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr), db) && ok;
}

std::string translatedSql(const QString &tsql)
{
    return tsql::translate(tsql).statements.at(0).sql.sql;
}

double rawStatementMs(sqlite3 *db, const std::string &sql, const QVariantList &params, int *rowsRead)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *stmt = nullptr;
    if (!sqliteOk(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db))
        return -1;
    for (int i = 0; i < params.size(); ++i)
        server::bindToSqlite(stmt, i + 1, params.at(i));
    int n = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_value(stmt, c);
        ++n;
    }
    const bool ok = sqliteOk(rc, db);
    sqlite3_finalize(stmt);
    const double ms = t.nsecsElapsed() / 1e6;
    if (rowsRead)
        *rowsRead = n;
    return ok ? ms : -1;
}

std::vector<double> rawColumnTotals(sqlite3 *db, const std::string &sql, const QVariantList &params, int *rowsRead)
{
    sqlite3_stmt *stmt = nullptr;
    if (!sqliteOk(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db))
        return {};
    for (int i = 0; i < params.size(); ++i)
        server::bindToSqlite(stmt, i + 1, params.at(i));
    std::vector<double> totals(sqlite3_column_count(stmt), 0.0);
    int n = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (size_t c = 0; c < totals.size(); ++c)
            totals[c] += sqlite3_column_double(stmt, int(c));
        ++n;
    }
    const bool ok = sqliteOk(rc, db);
    sqlite3_finalize(stmt);
    if (rowsRead)
        *rowsRead = n;
    return ok ? totals : std::vector<double>{};
}

double columnTotal(const datalib::Recordset &rows, int column)
{
    double total = 0;
    for (const auto &row : rows.rows().rows)
        if (column < row.size())
            if (const std::optional<Decimal> d = dbvalue::toDecimal(row.at(column)))
                total += d->toDouble();
    return total;
}

bool sameTotal(double a, double b)
{
    // Amounts and quantities carry three decimals: two totals a thousandth apart differ.
    return std::abs(a - b) < 0.0005 + 1e-12 * std::max(std::abs(a), std::abs(b));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

bool fillGoods(sqlite3 *db, int count)
{
    return fillRows(db, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (?, ?, 'k', 1.001)"), count,
                    [](sqlite3_stmt *s, int i) {
                        sqlite3_bind_double(s, 1, i + 0.001);
                        sqlite3_bind_text(s, 2, QByteArray::number(100000 + i).constData(), -1, SQLITE_TRANSIENT);
                    });
}

namespace {

RunOptions &options()
{
    static RunOptions o;
    return o;
}

int &workNotDone()
{
    static int count = 0;
    return count;
}

}  // namespace

void readRunOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--refused")
            options().refused = true;
        else if (a == "--rows" && i + 1 < argc)
            options().rows = QByteArray(argv[++i]).toInt();
    }
}

const RunOptions &runOptions()
{
    return options();
}

std::vector<int> runSizes(const std::vector<int> &sizes)
{
    return options().rows > 0 ? std::vector<int>{options().rows} : sizes;
}

bool workDone(bool done, const QString &what)
{
    if (!done) {
        ++workNotDone();
        std::printf("NOT DONE: %s\n", qPrintable(what));
        std::fflush(stdout);
    }
    return done;
}

bool runsWithoutRefusal(const QString &what, const std::function<void()> &call)
{
    try {
        call();
        return true;
    } catch (const std::exception &e) {
        return workDone(false, what + QStringLiteral(" refused: ") + QString::fromUtf8(e.what()));
    }
}

bool anyWorkNotDone()
{
    return workNotDone() > 0;
}

void figures(const char *format, ...)
{
    if (workNotDone() > 0)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

bool goalFigure(const char *label, double value, const char *op, double limit, const char *unit)
{
    const bool met = std::strcmp(op, "<") == 0 ? value < limit : value <= limit;
    figures("  %s: %.3f%s  [goal %s %g%s: %s]\n", label, value, unit, op, limit, unit, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

bool goalFigure(const QString &label, double value, const char *op, double limit, const char *unit)
{
    return goalFigure(label.toUtf8().constData(), value, op, limit, unit);
}

bool ratioGoal(const QString &what, int rows, double ratio, double limit)
{
    return goalFigure(QStringLiteral("%1 to raw, %2 rows").arg(what).arg(rows), ratio, "≤", limit, "x");
}

bool perRowGoal(const QString &what, int largeRows, int smallRows, double growth, double limit)
{
    return goalFigure(QStringLiteral("%1 time per row, %2 against %3 rows").arg(what).arg(largeRows).arg(smallRows), growth, "≤",
                      limit, "x");
}

bool flatMemoryGoal(const QString &what, const std::vector<int> &sizes, const std::vector<qint64> &addedKiB)
{
    if (sizes.size() < 2 || addedKiB.size() != sizes.size())
        return true;
    // The session's page cache fills up to 16 MB at whichever size first reads that much.
    constexpr double kPageCacheKiB = 16 * 1024;
    return goalFigure(QStringLiteral("%1 memory added at %2 rows beyond %3 rows").arg(what).arg(sizes.back()).arg(sizes.front()),
                      double(addedKiB.back() - addedKiB.front()), "≤", kPageCacheKiB, " KiB");
}

int exitStatus(int code)
{
    return workNotDone() > 0 ? 2 : code;
}

BenchProgram::BenchProgram(int &argc, char **argv)
    : BenchProgram(argc, argv, [](int &c, char **v) { return std::make_unique<QCoreApplication>(c, v); })
{
}

BenchProgram::BenchProgram(int &argc, char **argv, const ApplicationMaker &makeApplication)
    : m_app(makeApplication(argc, argv))
{
    readRunOptions(argc, argv);
    server::registerServerObjects();
}

QString BenchProgram::keptFolder(const QString &name, int rows) const
{
    return QCoreApplication::applicationDirPath() + u'/' + name + u'/' + QString::number(rows);
}

std::unique_ptr<BenchDatabase> keptDatabase(const QString &folder, int rows, const DatabaseFill &fill)
{
    bool fresh = false;
    auto db = std::make_unique<BenchDatabase>(folder, &fresh);
    if (!fresh)
        return db;
    std::printf("filling %d rows into %s ...\n", rows, qPrintable(folder));
    std::fflush(stdout);
    if (!fill(*db, rows))
        return nullptr;
    QFile ready(folder + QStringLiteral("/.ready"));
    return ready.open(QIODevice::WriteOnly) ? std::move(db) : nullptr;
}

double warmMedian(const std::function<double()> &run)
{
    run();
    return median({run(), run(), run()});
}

std::pair<double, double> alternateMedians(const std::function<double()> &a, const std::function<double()> &b, int runs)
{
    a();
    b();
    std::vector<double> as, bs;
    for (int i = 0; i < runs; ++i) {
        as.push_back(a());
        bs.push_back(b());
    }
    return {median(as), median(bs)};
}

bool fillReference(BenchDatabase &db, int warehouses, const QString &transactions, int goods)
{
    datalib::Connection &c = db.connection();
    for (int k = 1; k <= warehouses; ++k) {
        const QString name(QChar(u'a' + k - 1));
        c.Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (?, ?, ?)"), {k + 0.001, k, name});
        c.Execute(QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, Dsc) VALUES (?, ?)"), {k + 0.001, name});
    }
    c.Execute(QStringLiteral("INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES (1.001, N'u')"));
    c.Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES ") + transactions);
    return fillGoods(db.handle(), goods);
}

QByteArray dayOf1403(int day)
{
    return QByteArray("03") + QByteArray::number(day / 30 + 1).rightJustified(2, '0') +
           QByteArray::number(day % 30 + 1).rightJustified(2, '0');
}

bool fillDocumentRows(BenchDatabase &db, int rows)
{
    sqlite3 *h = db.handle();
    if (!fillReference(db, 2, QStringLiteral("(1, N'in'), (104, N'out')"), kDocumentGoods))
        return false;
    const int documents = rows / kDocumentRowsPerDocument;
    if (!fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                    "Vaziyat) VALUES (?, ?, ?, 1.001, ?, ?, ?)"),
                  documents, [](sqlite3_stmt *s, int i) {
                      sqlite3_bind_double(s, 1, i + 0.001);
                      sqlite3_bind_int(s, 2, i % 3 == 0 ? 104 : 1);
                      sqlite3_bind_double(s, 3, i % 10 == 0 ? 2.001 : 1.001);
                      sqlite3_bind_int64(s, 4, i);
                      const QByteArray date = dayOf1403(i % 300);
                      sqlite3_bind_text(s, 5, date.constData(), -1, SQLITE_TRANSIENT);
                      sqlite3_bind_int(s, 6, i % 7 == 0 ? 1 : 4);
                  }))
        return false;
    return fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                      "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                    documents * kDocumentRowsPerDocument, [](sqlite3_stmt *s, int i) {
                        sqlite3_bind_double(s, 1, i + 0.001);
                        sqlite3_bind_double(s, 2, (i - 1) / kDocumentRowsPerDocument + 1 + 0.001);
                        sqlite3_bind_double(s, 3, double((qint64(i) * 7919) % kDocumentGoods + 1) + 0.001);
                        sqlite3_bind_int(s, 4, i % 13 + 1);
                        sqlite3_bind_int(s, 5, i % 5 + 1);
                    });
}

}  // namespace vemak::bench
