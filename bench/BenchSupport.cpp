#include "BenchSupport.h"

#include "server/backend/EmbeddedBackend.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Session.h"
#include "server/engine/SqliteValue.h"
#include "server/tsql/Translator.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <algorithm>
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
    m_handle = static_cast<datalib::EmbeddedBackend *>(m_connection->backend())->session()->handle();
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
    m_handle = static_cast<datalib::EmbeddedBackend *>(m_connection->backend())->session()->handle();
}

BenchDatabase::~BenchDatabase() = default;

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

}  // namespace vemak::bench
