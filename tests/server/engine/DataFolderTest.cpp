// Data folders: creation, upgrade of an older folder, refusal of a newer one, and the
// stand-in views over other databases.

#include "server/engine/DataFolder.h"
#include "server/engine/Session.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::server;

namespace {

// Runs SQLite text on a database file directly, outside the engine.
void raw(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

QStringList columnsOf(Session &s, const QString &table)
{
    QStringList out;
    const ResultSet rs = s.execute(QStringLiteral("SELECT * FROM %1 WHERE 1 = 2").arg(table)).resultSets.value(0);
    for (const ColumnInfo &c : rs.columns)
        out << c.name;
    return out;
}

const Script kVersion1{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Common
GO
CREATE TABLE uUsers (UserID decimal(18,3) NOT NULL PRIMARY KEY, UserName nvarchar(50) NULL)
GO
USE Vemak
GO
CREATE TABLE aThing (ThingSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(50) COLLATE Arabic_CI_AS NULL) ON [PRIMARY]
GO
CREATE VIEW V_Users AS SELECT UserID, UserName FROM Common.dbo.uUsers
GO
)")};

const Script kVersion2{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Common
GO
CREATE TABLE uUsers (UserID decimal(18,3) NOT NULL PRIMARY KEY, UserName nvarchar(50) NULL)
GO
USE Vemak
GO
CREATE TABLE aThing (ThingSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(50) COLLATE Arabic_CI_AS NULL,
                     Qty decimal(18,3) NOT NULL DEFAULT (0)) ON [PRIMARY]
GO
CREATE INDEX IX_aThing_Dsc ON aThing (Dsc)
GO
CREATE VIEW V_Users AS SELECT UserID, UserName, 1 AS Version2 FROM Common.dbo.uUsers
GO
USE ProductPlanning
GO
CREATE TABLE pFactory (FactorySN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(50))
GO
)")};

const Script kDemo{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Common
INSERT INTO uUsers (UserID, UserName) VALUES (1.101, N'مدير')
GO
USE Vemak
INSERT INTO aThing (ThingSN, Dsc) VALUES (1.101, 'Bolt ')
GO
)")};

TEST(DataFolder, CreatesDatabasesFromScripts)
{
    test::TempDir dir;
    installScripts(dir.path(), {kVersion1}, {kDemo}, true);
    EXPECT_EQ(databaseNames(dir.path()), (QStringList{"Common", "Vemak"}));
    EXPECT_EQ(databaseFile(dir.path(), QStringLiteral("vemak")), QDir(dir.path()).filePath(QStringLiteral("Vemak.sqlite")));
    EXPECT_TRUE(databaseFile(dir.path(), QStringLiteral("../Vemak")).isEmpty());

    auto s = Session::open(dir.path(), QStringLiteral("Vemak"));
    // The view over another database is made on the session, and reads the other file.
    const ResultSet users = s->execute(QStringLiteral("SELECT UserName FROM V_Users")).resultSets.value(0);
    ASSERT_EQ(users.rowCount(), 1);
    EXPECT_EQ(users.value(0, 0).toString(), QStringLiteral("مدير"));
    // Text columns compare as on the server: letter case and trailing blanks ignored.
    const ResultSet things = s->execute(QStringLiteral("SELECT ThingSN FROM aThing WHERE Dsc = 'BOLT'")).resultSets.value(0);
    EXPECT_EQ(things.rowCount(), 1);
}

TEST(DataFolder, UpgradesAnOlderFolderKeepingItsData)
{
    test::TempDir dir;
    installScripts(dir.path(), {kVersion1}, {kDemo}, true);
    installScripts(dir.path(), {kVersion2}, {kDemo}, false);  // the demo rows are not added twice

    auto s = Session::open(dir.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(columnsOf(*s, QStringLiteral("aThing")), (QStringList{"ThingSN", "Dsc", "Qty"}));
    EXPECT_EQ(columnsOf(*s, QStringLiteral("V_Users")), (QStringList{"UserID", "UserName", "Version2"}));
    const ResultSet rows = s->execute(QStringLiteral("SELECT COUNT(*), MAX(Qty) FROM aThing")).resultSets.value(0);
    EXPECT_EQ(rows.value(0, 0).toInt(), 1);
    EXPECT_EQ(rows.value(0, 1).toInt(), 0);
    EXPECT_FALSE(databaseFile(dir.path(), QStringLiteral("ProductPlanning")).isEmpty());
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM ProductPlanning..pFactory")).resultSets.value(0).value(0, 0).toInt(), 0);
}

TEST(DataFolder, OpeningUpgradesOlderAndRefusesNewer)
{
    test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
    const QString vemak = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    const QString security = QDir(folder.path()).filePath(QStringLiteral("TorveloSecurity.sqlite"));

    // An older folder, which also lacks a database the program now has.
    raw(vemak, "PRAGMA user_version = 0");
    ASSERT_TRUE(QFile::remove(security));
    auto s = Session::open(folder.path(), QStringLiteral("Vemak"));
    EXPECT_TRUE(QFile::exists(security));
    s.reset();

    raw(vemak, QByteArray("PRAGMA user_version = " + QByteArray::number(kSchemaVersion + 1)).constData());
    try {
        Session::open(folder.path(), QStringLiteral("Vemak"));
        FAIL() << "a newer folder must be refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("نسخه"))) << e.message().toStdString();
    }
}

// --- columns that became required ---------------------------------------------------------

const Script kNullableName{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Vemak
GO
CREATE TABLE aUnit (UnitSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(50) NULL)
GO
CREATE TABLE aThing (ThingSN decimal(18,3) NOT NULL PRIMARY KEY, Code varchar(10) NOT NULL,
                     Dsc nvarchar(50) NULL, UnitID decimal(18,3) NULL REFERENCES aUnit (UnitSN))
GO
CREATE UNIQUE INDEX UX_aThing_Code ON aThing (Code)
GO
CREATE TABLE aThingPart (PartSN decimal(18,3) NOT NULL PRIMARY KEY, ThingID decimal(18,3) NOT NULL REFERENCES aThing (ThingSN))
GO
CREATE VIEW V_Things AS SELECT t.Code, t.Dsc, u.Dsc AS Unit FROM aThing t LEFT JOIN aUnit u ON u.UnitSN = t.UnitID
GO
)")};

// The same, with the thing's name and unit required (and a column added on the way).
const Script kRequiredName{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Vemak
GO
CREATE TABLE aUnit (UnitSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(50) NULL)
GO
CREATE TABLE aThing (ThingSN decimal(18,3) NOT NULL PRIMARY KEY, Code varchar(10) NOT NULL,
                     Dsc nvarchar(50) NOT NULL, UnitID decimal(18,3) NOT NULL REFERENCES aUnit (UnitSN),
                     Note nvarchar(50) NULL)
GO
CREATE UNIQUE INDEX UX_aThing_Code ON aThing (Code)
GO
CREATE TABLE aThingPart (PartSN decimal(18,3) NOT NULL PRIMARY KEY, ThingID decimal(18,3) NOT NULL REFERENCES aThing (ThingSN))
GO
CREATE VIEW V_Things AS SELECT t.Code, t.Dsc, u.Dsc AS Unit FROM aThing t LEFT JOIN aUnit u ON u.UnitSN = t.UnitID
GO
)")};

const Script kThings{QStringLiteral("10-test.sql"), QStringLiteral(R"(
USE Vemak
INSERT INTO aUnit (UnitSN, Dsc) VALUES (1.101, N'عدد')
INSERT INTO aThing (ThingSN, Code, Dsc, UnitID) VALUES (1.101, '100', N'پيچ', 1.101), (2.101, '200', N'مهره', 1.101)
INSERT INTO aThingPart (PartSN, ThingID) VALUES (1.101, 2.101)
GO
)")};

// SQLite cannot alter a column to NOT NULL: an upgrade makes the table anew and copies its
// rows, so an older folder gets the requirement and keeps its data, indexes, keys and views.
// A folder holding a row without the value keeps the table as it was and still opens.
TEST(DataFolder, AColumnThatBecameRequiredIsRequiredInAnOlderFolderWhoseRowsAllHaveIt)
{
    const auto notNull = [](Session &s, const char *column) {
        return s.execute(QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('aThing') WHERE name = ?"),
                         {QString::fromLatin1(column)})
            .resultSets.value(0)
            .value(0, 0)
            .toInt();
    };
    const struct {
        const char *what;
        const char *extraRow;  // added to the older folder; nullptr: none
        bool required;
    } cases[] = {
        {"every row has a name and a unit", nullptr, true},
        {"a row without a name", "(3.101, '300', NULL, 1.101)", false},
        {"a row without a unit", "(3.101, '300', N'x', NULL)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        Script rows = kThings;
        if (c.extraRow)
            rows.text += QStringLiteral("USE Vemak\nINSERT INTO aThing (ThingSN, Code, Dsc, UnitID) VALUES ") +
                         QString::fromLatin1(c.extraRow) + QStringLiteral("\nGO\n");
        installScripts(dir.path(), {kNullableName}, {rows}, true);
        installScripts(dir.path(), {kRequiredName}, {}, false);

        auto s = Session::open(dir.path(), QStringLiteral("Vemak"));
        EXPECT_EQ(notNull(*s, "Dsc"), c.required ? 1 : 0);
        EXPECT_EQ(notNull(*s, "UnitID"), c.required ? 1 : 0);
        EXPECT_EQ(columnsOf(*s, QStringLiteral("aThing")), (QStringList{"ThingSN", "Code", "Dsc", "UnitID", "Note"}));
        const ResultSet things = s->execute(QStringLiteral("SELECT Code, Unit FROM V_Things ORDER BY Code")).resultSets.value(0);
        ASSERT_EQ(things.rowCount(), c.extraRow ? 3 : 2);
        EXPECT_EQ(things.value(1, 0).toString(), QStringLiteral("200"));
        EXPECT_EQ(things.value(0, 1).toString(), QStringLiteral("عدد"));
        // The unique index and the references on both sides hold as before.
        EXPECT_THROW(s->execute(QStringLiteral("INSERT INTO aThing (ThingSN, Code, Dsc, UnitID) VALUES (9.101, '100', N'x', 1.101)")),
                     DbError);
        EXPECT_THROW(s->execute(QStringLiteral("DELETE FROM aThing WHERE ThingSN = 2.101")), DbError);
        EXPECT_THROW(s->execute(QStringLiteral("INSERT INTO aThing (ThingSN, Code, Dsc, UnitID) VALUES (9.101, '900', N'x', 7.101)")),
                     DbError);
        const ResultSet parent = s->execute(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list('aThingPart')")).resultSets.value(0);
        EXPECT_EQ(parent.value(0, 0).toString(), QStringLiteral("aThing"));
        EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")).resultSets.value(0).value(0, 0).toInt(), 0);
        // The requirement itself.
        const auto nameless = [&] {
            s->execute(QStringLiteral("INSERT INTO aThing (ThingSN, Code, Dsc, UnitID) VALUES (8.101, '800', NULL, 1.101)"));
        };
        if (c.required)
            EXPECT_THROW(nameless(), DbError);
        else
            EXPECT_NO_THROW(nameless());
        EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '\\_vemak\\_old%' ESCAPE '\\'"))
                      .resultSets.value(0)
                      .value(0, 0)
                      .toInt(),
                  0);
    }
}

// A folder made before the base records' names, the goods' unit and the warehouses' code
// were required: opening it upgrades those columns, and its rows are all still there.
TEST(DataFolder, AFolderOfTheSchemaBeforeTheRequiredColumnsIsUpgraded)
{
    const struct {
        const char *table;
        const char *column;
        const char *declaredBefore;
        const char *declaredNow;
    } required[] = {
        {"aKala", "Dsc", "Dsc nvarchar(120) NULL", "Dsc nvarchar(120) NOT NULL"},
        {"aKala", "VahedeSanjeshID", "VahedeSanjeshID decimal(18,3) NULL REFERENCES",
         "VahedeSanjeshID decimal(18,3) NOT NULL REFERENCES"},
        {"aVahedeSanjesh", "Dsc", "Dsc nvarchar(50) NULL", "Dsc nvarchar(50) NOT NULL"},
        {"aTarafeSanad", "Dsc", "Dsc nvarchar(150) NULL", "Dsc nvarchar(150) NOT NULL"},
        {"aVemak", "VemakCode", "VemakCode int NULL", "VemakCode int NOT NULL"},
    };
    QList<Script> before = schemaScripts();
    for (const auto &r : required) {
        bool found = false;
        for (Script &script : before) {
            const qsizetype table = script.text.indexOf(QStringLiteral("CREATE TABLE %1 (").arg(QString::fromLatin1(r.table)));
            if (table < 0)
                continue;
            const qsizetype at = script.text.indexOf(QString::fromLatin1(r.declaredNow), table);
            ASSERT_GE(at, 0) << r.table << "." << r.column;
            script.text.replace(at, qsizetype(qstrlen(r.declaredNow)), QString::fromLatin1(r.declaredBefore));
            found = true;
        }
        ASSERT_TRUE(found) << r.table;
    }
    test::TempDir dir;
    installScripts(dir.path(), before, demoScripts(), true);
    const QString vemak = QDir(dir.path()).filePath(QStringLiteral("Vemak.sqlite"));
    const auto rowCounts = [](Session &s) {
        return s.execute(QStringLiteral("SELECT (SELECT COUNT(*) FROM aKala), (SELECT COUNT(*) FROM aKalaVemak), "
                                        "(SELECT COUNT(*) FROM aTarafeSanad), (SELECT COUNT(*) FROM aVemak)"))
            .resultSets.value(0)
            .rows.value(0);
    };
    QVariantList counts;
    {
        auto s = Session::open(dir.path(), QStringLiteral("Vemak"));  // opening upgrades the folder
        counts = rowCounts(*s);
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(vemak.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto &r : required) {
        SCOPED_TRACE(std::string(r.table) + "." + r.column);
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT \"notnull\" FROM pragma_table_info(?1) WHERE name = ?2", -1, &stmt, nullptr), SQLITE_OK);
        sqlite3_bind_text(stmt, 1, r.table, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, r.column, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    auto s = Session::open(dir.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(rowCounts(*s), counts);
    EXPECT_GT(counts.value(0).toInt(), 0);
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")).resultSets.value(0).value(0, 0).toInt(), 0);
    // The goods' look-ups and indexes came back with the table.
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'aKala' "
                                        "AND name LIKE 'IX\\_aKala%' ESCAPE '\\'"))
                  .resultSets.value(0)
                  .value(0, 0)
                  .toInt(),
              5);
    EXPECT_THROW(s->execute(QStringLiteral("UPDATE aKala SET KalaCode = '100002' WHERE KalaCode = '100001'")), DbError);
}

TEST(DataFolder, RefusesToOverwriteAFolder)
{
    test::TempDir dir;
    createDataFolder(dir.path(), false);
    EXPECT_THROW(createDataFolder(dir.path(), false), DbError);
}

}  // namespace
