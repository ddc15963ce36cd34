// A write the data folder cannot take: a file at its size limit (the disk full, as SQLite
// reports it) and a database file opened read-only. The clerk reads in Persian what happened,
// which file and what to do; nothing of the refused work stays, and the file stays whole.

#include "platform/base/DbTypes.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using server::Session;
using vemak::test::TestDataFolder;

namespace {

QString unwritableRefusal(Session &s, const QString &sql, const QVariantList &params = {})
{
    try {
        s.execute(sql, params);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

QVariant unwritableScalar(Session &s, const QString &sql)
{
    return s.execute(sql).resultSets.last().value(0, 0);
}

// A pragma's first value, asked of the connection itself.
QString unwritablePragma(Session &s, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(s.handle(), QByteArray(QByteArray("PRAGMA ") + pragma).constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

QString unwritableFile(Session &s, const char *database)
{
    return QDir::toNativeSeparators(QString::fromUtf8(sqlite3_db_filename(s.handle(), database)));
}

// The warehouse file may grow by no page: a transaction of a small line and one too large to
// fit is refused at the large one, rolled back whole, and goes through once there is room.
TEST(UnwritableFile, AFullFileIsToldInPersianNamingItAndKeepsNothingOfTheRefusedWork)
{
    server::registerServerObjects();
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    auto s = folder.open();
    const qint64 before = unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong();
    const qint64 pages = unwritablePragma(*s, "main.page_count").toLongLong();
    ASSERT_EQ(sqlite3_exec(s->handle(), QByteArray(QByteArray("PRAGMA main.max_page_count = ") + QByteArray::number(pages)).constData(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const QString line = QStringLiteral("EXEC _aLogs_Insert 0.101, 1, ?, '0', 1, 'Test', '', ?, 0, '1', 0.101");
    const QString large = QString(4000, QChar(u'ك'));
    s->begin();
    const QString small = unwritableRefusal(*s, line, {QStringLiteral("small"), QString()});
    const QString message = unwritableRefusal(*s, line, {QStringLiteral("large"), large});
    s->rollback();
    EXPECT_EQ(small, QString()) << "the small line fits in the pages the file has";
    EXPECT_TRUE(message.contains(QStringLiteral("پر است"))) << message.toStdString();
    EXPECT_TRUE(message.contains(unwritableFile(*s, "main"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("فضاي ديسك را آزاد كنيد"))) << message.toStdString();
    EXPECT_EQ(unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong(), before);
    EXPECT_EQ(unwritablePragma(*s, "main.integrity_check"), QStringLiteral("ok"));

    ASSERT_EQ(sqlite3_exec(s->handle(), "PRAGMA main.max_page_count = 1000000", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(unwritableRefusal(*s, line, {QStringLiteral("large"), large}), QString());
    EXPECT_EQ(unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong(), before + 1);
}

// The common database opened read-only under its own name: a write into it is refused in
// Persian naming its file, and neither it nor the warehouse write of the same batch stays.
TEST(UnwritableFile, AReadOnlyFileIsToldInPersianNamingItAndWritesNothing)
{
    server::registerServerObjects();
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    auto s = folder.open();
    s->attach(QStringLiteral("Common"));
    const QString common = unwritableFile(*s, "Common");
    const qint64 systems = unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM Common..uSystem")).toLongLong();
    const qint64 lines = unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong();
    const QByteArray uri = QByteArray(QUrl::fromLocalFile(QString::fromUtf8(sqlite3_db_filename(s->handle(), "Common"))).toEncoded() + "?mode=ro");
    ASSERT_EQ(sqlite3_exec(s->handle(), "DETACH DATABASE Common", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(s->handle(), QByteArray(QByteArray("ATTACH DATABASE '") + uri + "' AS Common").constData(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(s->handle());
    ASSERT_EQ(sqlite3_db_readonly(s->handle(), "Common"), 1);

    s->begin();
    const QString logged = unwritableRefusal(*s, QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'read-only', '0', 1, 'Test', '', '', 0, '1', 0.101"));
    const QString message = unwritableRefusal(
        *s, QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (99.101, 99, N'آزمون')"));
    s->rollback();
    EXPECT_EQ(logged, QString());
    EXPECT_TRUE(message.contains(QStringLiteral("فقط خواندني"))) << message.toStdString();
    EXPECT_TRUE(message.contains(common)) << message.toStdString();
    EXPECT_FALSE(message.contains(unwritableFile(*s, "main"))) << "the warehouse file could be written";
    EXPECT_EQ(unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM Common..uSystem")).toLongLong(), systems);
    EXPECT_EQ(unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong(), lines);
}

}  // namespace
