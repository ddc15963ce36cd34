// A serial key is never given twice by the session's key trigger: a deleted key, the latest
// of its site or not, given or typed, deleted by any writer, stays given, and the next row
// of its site takes the one after it. A folder made before the deleted keys were kept is
// upgraded and goes on after its highest key.

#include "server/engine/DataFolder.h"
#include "server/engine/SerialKeyStore.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using namespace vemak;
using server::Session;
using vemak::test::TestDataFolder;

namespace {

// What a step of a case does to the audit log's table (keys of the sites 0.101 and 0.102).
enum class Op {
    Ask,             // an insert with a placeholder on the session of the key's site; `key` is the key it must get
    Type,            // an insert with the key typed, on the session of the site 0.101
    Erase,           // a delete on the session of the site 0.101
    EraseElsewhere,  // a delete by a session whose database is Common, without the key trigger
    ErasePlain,      // a delete by a plain SQLite connection, without the program's functions
};

struct Step {
    Op op;
    const char *key;
};

Step ask(const char *key) { return {Op::Ask, key}; }
Step typed(const char *key) { return {Op::Type, key}; }
Step erased(const char *key) { return {Op::Erase, key}; }

QString keyText(Session &s, const QString &marker)
{
    const ResultSet rs =
        s.execute(QStringLiteral("SELECT LogSN FROM aLogs WHERE TableName = ?"), {marker}).resultSets.value(0);
    return rs.rowCount() == 1 ? dbvalue::toText(rs.value(0, 0)) : QStringLiteral("<%1 rows>").arg(rs.rowCount());
}

void plainDelete(const QString &file, const char *key)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = QByteArray("DELETE FROM aLogs WHERE LogSN = ") + key;
    char *err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
}

// The sessions of one folder, the key trigger on for the sites 0.101 and 0.102.
struct Sites {
    explicit Sites(const TestDataFolder &folder)
        : site101(folder.open()), site102(folder.open()), common(folder.open(QStringLiteral("Common"))),
          file(QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")))
    {
        site101->setSerialKeys(true, dec("0.101"));
        site102->setSerialKeys(true, dec("0.102"));
    }

    // Runs a step; for an insert, the key the row got.
    QString run(const Step &step, int index)
    {
        const QString marker = QStringLiteral("step %1").arg(index);
        const QString insert = QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (?, ?)");
        const QString erase = QStringLiteral("DELETE FROM aLogs WHERE LogSN = ?");
        switch (step.op) {
        case Op::Ask: {
            // 0 on one site, the bare site fraction on the other: both ask for a serial.
            const bool second = dec(step.key) - dec(step.key).floor() == dec("0.102");
            Session &s = second ? *site102 : *site101;
            s.execute(insert, {second ? decValue("0.102") : decValue("0"), marker});
            return keyText(s, marker);
        }
        case Op::Type:
            site101->execute(insert, {decValue(step.key), marker});
            return keyText(*site101, marker);
        case Op::Erase: site101->execute(erase, {decValue(step.key)}); break;
        case Op::EraseElsewhere:
            common->execute(QStringLiteral("DELETE FROM Vemak..aLogs WHERE LogSN = ?"), {decValue(step.key)});
            break;
        case Op::ErasePlain: plainDelete(file, step.key); break;
        }
        return {};
    }

    std::unique_ptr<Session> site101;
    std::unique_ptr<Session> site102;
    std::unique_ptr<Session> common;
    QString file;
};

TEST(SerialKeyTrigger, ADeletedKeyIsNeverGivenAgain)
{
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"the latest deleted", {ask("1.101"), ask("2.101"), ask("3.101"), erased("3.101"), ask("4.101"), ask("5.101")}},
        {"a middle one deleted", {ask("1.101"), ask("2.101"), ask("3.101"), erased("2.101"), ask("4.101")}},
        {"every row deleted", {ask("1.101"), ask("2.101"), erased("2.101"), erased("1.101"), ask("3.101")}},
        {"two sites, each its own series",
         {ask("1.101"), ask("1.102"), ask("2.102"), erased("2.102"), ask("2.101"), ask("3.102"), erased("2.101"),
          erased("1.101"), ask("3.101"), ask("4.102")}},
        {"a typed key above the highest", {ask("1.101"), typed("40.101"), erased("40.101"), ask("41.101")}},
        {"a typed key deleted before any was asked for", {typed("7.102"), erased("7.102"), ask("1.101"), ask("8.102")}},
        {"deleted by a session on another database", {ask("1.101"), ask("2.101"), {Op::EraseElsewhere, "2.101"}, ask("3.101")}},
        {"deleted by a plain SQLite connection", {ask("1.101"), ask("2.101"), {Op::ErasePlain, "2.101"}, ask("3.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder(TestDataFolder::SchemaOnly);
        Sites sites(folder);
        for (int i = 0; i < int(c.steps.size()); ++i) {
            const Step &step = c.steps[std::size_t(i)];
            SCOPED_TRACE(i);
            const QString got = sites.run(step, i);
            if (step.op == Op::Ask || step.op == Op::Type)
                EXPECT_EQ(got, QString::fromLatin1(step.key));
        }
    }
}

// Another table's deleted keys, and a delete that is rolled back, leave a table's series alone.
TEST(SerialKeyTrigger, OnlyTheTablesOwnDeletesThatStayCount)
{
    TestDataFolder folder(TestDataFolder::SchemaOnly);
    Sites sites(folder);
    Session &s = *sites.site101;
    EXPECT_EQ(sites.run(ask("1.101"), 0), QStringLiteral("1.101"));
    s.execute(QStringLiteral("INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES (50.101, N'كيلو')"));
    s.execute(QStringLiteral("DELETE FROM aVahedeSanjesh WHERE VahedeSanjeshSN = 50.101"));
    EXPECT_EQ(sites.run(ask("2.101"), 1), QStringLiteral("2.101"));

    s.execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (30.101, 'typed')"));
    s.execute(QStringLiteral("BEGIN TRAN; DELETE FROM aLogs WHERE LogSN = 30.101; "
                             "DELETE FROM aLogs WHERE LogSN = 2.101; ROLLBACK TRAN"));
    s.execute(QStringLiteral("DELETE FROM aLogs WHERE LogSN = 30.101"));
    EXPECT_EQ(sites.run(ask("31.101"), 2), QStringLiteral("31.101"));
    // The store holds the highest deleted serial of each table and site, nothing else.
    const ResultSet kept = s.execute(QStringLiteral("SELECT TableName, Site, Serial FROM _vemak_serials ORDER BY TableName"))
                               .resultSets.value(0);
    ASSERT_EQ(kept.rowCount(), 2);
    EXPECT_EQ(kept.value(0, 0).toString(), QStringLiteral("aLogs"));
    EXPECT_EQ(kept.value(0, 1).toLongLong(), 101);
    EXPECT_EQ(kept.value(0, 2).toLongLong(), 30);
    EXPECT_EQ(kept.value(1, 0).toString(), QStringLiteral("aVahedeSanjesh"));
    EXPECT_EQ(kept.value(1, 2).toLongLong(), 50);
}

// Drops the store and its triggers from every file of the folder and marks the files older,
// as a folder made before the store was kept.
void makeOlder(const QString &folder, const char *stamp)
{
    for (const QString &name : server::databaseNames(folder)) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QDir(folder).filePath(name + QStringLiteral(".sqlite")).toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        QStringList statements;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'trigger' "
                           "AND name LIKE '\\_vemak\\_del\\_%' ESCAPE '\\'",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const char *trigger = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            statements << QStringLiteral("DROP TRIGGER \"%1\"").arg(QString::fromUtf8(trigger));
        }
        sqlite3_finalize(stmt);
        statements << QStringLiteral("DROP TABLE %1").arg(QLatin1String(server::kSerialStoreTable)) << QString::fromLatin1(stamp);
        for (const QString &sql : std::as_const(statements)) {
            char *err = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
            sqlite3_free(err);
        }
        sqlite3_close_v2(db);
    }
}

int storeObjects(Session &s, const QString &database)
{
    return s.execute(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE name = '_vemak_serials' "
                                    "OR name LIKE '\\_vemak\\_del\\_%' ESCAPE '\\'")
                         .arg(database))
        .resultSets.value(0)
        .value(0, 0)
        .toInt();
}

TEST(SerialKeyTrigger, AFolderMadeWithoutTheStoreIsUpgradedAndGoesOnAfterItsHighestKey)
{
    const struct {
        const char *name;
        const char *stamp;
    } older[] = {
        {"an older schema", "UPDATE _vemak_meta SET value = 'older' WHERE key = 'schema_hash'"},
        {"an older version", "PRAGMA user_version = 0"},
    };
    for (const auto &c : older) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder(TestDataFolder::SchemaOnly);
        {
            auto s = folder.open();
            for (const char *k : {"1.101", "2.101", "3.101", "9.102"})
                s->execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (?, 'before')"), {decValue(k)});
        }
        makeOlder(folder.path(), c.stamp);
        {
            auto plain = folder.open();  // opening upgrades the folder
            ASSERT_GT(storeObjects(*plain, QStringLiteral("main")), 1);
            EXPECT_GT(storeObjects(*plain, QStringLiteral("Common")), 1);
            EXPECT_EQ(plain->execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '_vemak_del_aLogs'"))
                          .resultSets.value(0)
                          .value(0, 0)
                          .toInt(),
                      1);
        }
        Sites sites(folder);
        sites.run(erased("3.101"), 0);
        EXPECT_EQ(sites.run(ask("4.101"), 1), QStringLiteral("4.101"));
        EXPECT_EQ(sites.run(ask("10.102"), 2), QStringLiteral("10.102"));
    }
}

}  // namespace
