// Data folders: creation, upgrade of an older folder, refusal of a newer one or of one
// whose files are gone, the stand-in views over other databases, the files' privacy, and
// the order in which an upgrade locks the files (with a second process of this program).

#include "server/engine/DataFolder.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/ShownPath.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/Launcher.h"
#include "support/RefusedFolders.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/RealProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Rewrites the folder's list of its databases in every file's stamp, as a folder made
// before `dropped` existed would have it.
void forgetDatabase(const QString &folder, const QString &dropped)
{
    QStringList names = databaseNames(folder);
    names.removeAll(dropped);
    const QByteArray sql = "UPDATE _vemak_meta SET value = '" + names.join(u',').toUtf8() + "' WHERE key = 'databases'";
    for (const QString &name : databaseNames(folder))
        raw(QDir(folder).filePath(name + QStringLiteral(".sqlite")), sql.constData());
}

int userVersion(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return version;
}

QString openingError(const QString &folder)
{
    try {
        Session::open(folder, QStringLiteral("Vemak"));
    } catch (const DbError &e) {
        return e.message();
    }
    return QStringLiteral("<opened>");
}

TEST(DataFolder, OpeningUpgradesOlderAndRefusesNewer)
{
    test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
    const QString vemak = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    const QString planning = QDir(folder.path()).filePath(QStringLiteral("MasterData.sqlite"));

    // An older folder, made before a database the program now has.
    raw(vemak, "PRAGMA user_version = 0");
    ASSERT_TRUE(QFile::remove(planning));
    forgetDatabase(folder.path(), QStringLiteral("MasterData"));
    auto s = Session::open(folder.path(), QStringLiteral("Vemak"));
    EXPECT_TRUE(QFile::exists(planning));
    EXPECT_EQ(userVersion(vemak), kSchemaVersion);
    s.reset();

    raw(vemak, QByteArray("PRAGMA user_version = " + QByteArray::number(kSchemaVersion + 1)).constData());
    EXPECT_EQ(openingError(folder.path()),
              QString::fromUtf16(folderText::kNewerFile).arg(os::shownPath(vemak)));
    EXPECT_EQ(userVersion(vemak), kSchemaVersion + 1);
}

// An older folder's upgrade on a full disk (a small disk of the test's own with little room
// left): refused in Persian naming a database file of the folder, never in the database
// library's English; with room the same folder is upgraded.
TEST(DataFolder, AnUpgradeOnAFullDiskIsToldInPersianNamingTheFile)
{
    test::TestDataFolder source(test::TestDataFolder::SchemaOnly);
    raw(QDir(source.path()).filePath(QStringLiteral("Vemak.sqlite")), "PRAGMA user_version = 0");
    ASSERT_TRUE(QFile::remove(QDir(source.path()).filePath(QStringLiteral("MasterData.sqlite"))));
    forgetDatabase(source.path(), QStringLiteral("MasterData"));
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(source.path()).entryInfoList(QDir::Files))
        bytes += f.size();
    test::SmallDisk disk(bytes + (8 << 20));
    if (!disk.isMounted())
        GTEST_SKIP() << "a small disk cannot be mounted here";
    const QString folder = disk.file(QStringLiteral("داده‌ها"));
    static const QRegularExpression isolated(QStringLiteral("\u2066([^\u2069]*)\u2069"));
    int refused = 0;
    for (const qint64 room : {32, 96, 160, 288, 576, -1}) {
        SCOPED_TRACE(room);
        QDir(folder).removeRecursively();
        disk.empty();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QFileInfo &f : QDir(source.path()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), QDir(folder).filePath(f.fileName())));
        if (room >= 0)
            ASSERT_TRUE(disk.leave(room * 1024));
        const QString error = openingError(folder);
        disk.empty();
        if (room < 0) {
            EXPECT_EQ(error, QStringLiteral("<opened>"));
            continue;
        }
        if (error == QStringLiteral("<opened>"))
            continue;
        ++refused;
        EXPECT_TRUE(error.contains(os::fullDiskReason()) || error.contains(QString::fromUtf16(folderText::kDiskErrorFile).section(u'%', 0, 0)))
            << error.toStdString();
        QStringList named;
        for (auto it = isolated.globalMatch(error); it.hasNext();)
            named << it.next().captured(1).remove(QChar(0x200E));
        ASSERT_EQ(named.size(), 1) << error.toStdString();
        EXPECT_TRUE(named[0].startsWith(QDir::toNativeSeparators(folder + u'/')) && named[0].endsWith(QStringLiteral(".sqlite")))
            << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("disk is full")) || error.contains(QStringLiteral("I/O error"))) << error.toStdString();
    }
    EXPECT_GT(refused, 0) << "the fullest disk refuses";
}

// What a folder must hold: every database its stamps list; a folder stamped before the
// stamps kept that list, the databases every folder has had. Anything else is new to the
// program and made by the upgrade.
TEST(DataFolder, AFileTheFolderHadIsRefusedWhenGoneAndANewOneIsMade)
{
    const struct {
        const char *name;
        const char *removed;
        bool listed;         // the stamps still list the removed database
        bool listsKept;      // the stamps list the folder's databases at all
        bool opens;
    } cases[] = {
        {"a sibling the stamps list", "MasterData", true, true, false},
        {"a sibling new to the program", "MasterData", false, true, true},
        {"the security database the stamps list", "TorveloSecurity", true, true, false},
        {"the security database, stamps without a list", "TorveloSecurity", false, false, false},
        {"the common database, stamps without a list", "Common", false, false, false},
        {"a sibling, stamps without a list", "Dededizer", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
        const QString removed = QString::fromLatin1(c.removed);
        const QString file = QDir(folder.path()).filePath(removed + QStringLiteral(".sqlite"));
        raw(QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")), "PRAGMA user_version = 0");
        ASSERT_TRUE(QFile::remove(file));
        if (!c.listsKept) {
            for (const QString &name : databaseNames(folder.path()))
                raw(QDir(folder.path()).filePath(name + QStringLiteral(".sqlite")),
                    "DELETE FROM _vemak_meta WHERE key = 'databases'");
        } else if (!c.listed) {
            forgetDatabase(folder.path(), removed);
        }
        const auto before = test::fileChecksums(folder.path());
        const QString error = openingError(folder.path());
        if (c.opens) {
            EXPECT_EQ(error, QStringLiteral("<opened>"));
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_EQ(userVersion(file), kSchemaVersion);
        } else {
            EXPECT_EQ(error, QString::fromUtf16(folderText::kMissingFile).arg(os::shownPath(file)));
            EXPECT_EQ(test::fileChecksums(folder.path()), before);
        }
    }
}

// A database an upgrade adds takes its name only once it holds its stamp: under its name it
// is never an empty file, the other files list it, it works with a write-ahead log as the
// others do, and no file of another name is left behind.
TEST(DataFolder, ADatabaseAnUpgradeAddsIsNamedOnlyOnceStamped)
{
    test::TempDir dir;
    installScripts(dir.path(), {kVersion1}, {kDemo}, true);
    ASSERT_TRUE(databaseFile(dir.path(), QStringLiteral("ProductPlanning")).isEmpty());
    installScripts(dir.path(), {kVersion2}, {}, false);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("ProductPlanning.sqlite"));
    EXPECT_EQ(databaseFile(dir.path(), QStringLiteral("ProductPlanning")), file);
    EXPECT_EQ(userVersion(file), kSchemaVersion);
    EXPECT_EQ(databaseNames(dir.path()), (QStringList{"Common", "ProductPlanning", "Vemak"}));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*-new-*")}, QDir::Files).isEmpty());
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QDir(dir.path()).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_prepare_v2(db, "SELECT value FROM _vemak_meta WHERE key = 'databases'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "Common,ProductPlanning,Vemak");
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    auto s = Session::open(dir.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM ProductPlanning..pFactory")).resultSets.value(0).value(0, 0).toInt(), 0);
}

TEST(DataFolder, ANewerSiblingIsRefusedAndNeverStampedBack)
{
    test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
    const QString vemak = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    raw(vemak, "PRAGMA user_version = 0");  // the main file would be upgraded
    test::DamagedFile newer(folder.path(), QStringLiteral("Dededizer.sqlite"), test::DamagedFile::Newer);
    const auto before = test::fileChecksums(folder.path());

    EXPECT_EQ(openingError(folder.path()), newer.message());
    EXPECT_EQ(test::fileChecksums(folder.path()), before);

    // The upgrade itself, past the opening's check (another program stamping the file in
    // between): it refuses under its locks and writes nothing.
    try {
        installScripts(folder.path(), schemaScripts(), {}, false);
        ADD_FAILURE() << "the upgrade went on over a newer file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), newer.message());
    }
    EXPECT_EQ(test::fileChecksums(folder.path()), before);
    EXPECT_EQ(userVersion(QDir(folder.path()).filePath(QStringLiteral("Dededizer.sqlite"))), kSchemaVersion + 1);
    EXPECT_EQ(userVersion(vemak), 0);
}

// ------------------------------------------------------------------ privacy

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

TEST(DataFolder, TheFolderAndItsFilesAreTheOwnersOnly)
{
    server::registerServerObjects();  // the activity register, written when a session opens
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mask);
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("data"));
        {
            const mode_t previous = ::umask(mask);
            const auto restore = qScopeGuard([previous] { ::umask(previous); });
            createDataFolder(path, false);
            EXPECT_EQ(modeOf(path), mode_t(0700));
            for (const QString &name : databaseNames(path))
                EXPECT_EQ(modeOf(QDir(path).filePath(name + QStringLiteral(".sqlite"))), mode_t(0600)) << name.toStdString();

            // A database the upgrade makes, and the files SQLite and the register make
            // beside them while a session writes.
            const QString planning = QDir(path).filePath(QStringLiteral("MasterData.sqlite"));
            ASSERT_TRUE(QFile::remove(planning));
            forgetDatabase(path, QStringLiteral("MasterData"));
            raw(QDir(path).filePath(QStringLiteral("Vemak.sqlite")), "PRAGMA user_version = 0");
            auto s = Session::open(path, QStringLiteral("Vemak"));
            s->attach(QStringLiteral("MasterData"));
            ASSERT_EQ(sqlite3_exec(s->handle(),
                                   "CREATE TABLE main.t_private (a); CREATE TABLE MasterData.t_private (a); "
                                   "INSERT INTO main.t_private VALUES (1); INSERT INTO MasterData.t_private VALUES (1);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            QStringList seen;
            QDirIterator it(path, QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                const QString file = it.next();
                seen << QFileInfo(file).fileName();
                EXPECT_EQ(modeOf(file), mode_t(0600)) << file.toStdString();
            }
            EXPECT_TRUE(seen.contains(QStringLiteral("MasterData.sqlite")));
            EXPECT_TRUE(seen.contains(QStringLiteral("Vemak.sqlite-wal")));
            EXPECT_TRUE(seen.contains(QStringLiteral("Vemak.sqlite-shm")));
            EXPECT_TRUE(seen.contains(QStringLiteral("MasterData.sqlite-wal")));
            EXPECT_TRUE(seen.contains(QStringLiteral("Activity.register")));
        }
    }
}

// ------------------------------------------------------------------ two programs upgrading

// The child: opens the folder the parent names, which upgrades it.
int upgradeInChild()
{
    try {
        Session::open(qEnvironmentVariable("VEMAK_TEST_FOLDER"), QStringLiteral("Vemak"));
        return 0;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
}
const test::ChildRoleRegistration kUpgradeRole("upgrade-data-folder", upgradeInChild);

// A connection of the parent's that may take a file's write lock; never waits.
class Prober {
public:
    explicit Prober(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Prober() { sqlite3_close_v2(m_db); }
    bool lock() { return sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    void release() { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }
    // True when another connection holds the file's write lock now.
    bool lockedByOther()
    {
        if (!lock())
            return true;
        release();
        return false;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Two programs upgrade one folder while the parent holds the write lock of one file in the
// middle of the order: the first takes every file before it, none after it, and waits; the
// second waits for the first. Let go, both finish. In any order that differs between
// processes (each has its own hash seed) one would hold a file the other waits for.
TEST(DataFolderLocks, UpgradesLockTheFilesInTheOrderOfTheirNames)
{
    test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
    const QDir dir(folder.path());
    QStringList files;
    for (const QString &name : databaseNames(folder.path())) {
        files << dir.filePath(name + QStringLiteral(".sqlite"));
        raw(files.last(), "PRAGMA user_version = 0");
    }
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName().toLower() < QFileInfo(b).fileName().toLower();
    });
    ASSERT_EQ(files.size(), 8);
    const int held = 4;  // MasterData: Common, Dededizer, Khazaneh and Mali come before it, three after
    ASSERT_EQ(QFileInfo(files[held]).fileName(), QStringLiteral("MasterData.sqlite"));

    Prober holder(files[held]);
    ASSERT_TRUE(holder.lock());
    std::vector<std::unique_ptr<Prober>> probes;
    for (const QString &file : files)
        probes.push_back(std::make_unique<Prober>(file));

    QProcessEnvironment env;
    env.insert(QStringLiteral("VEMAK_TEST_FOLDER"), folder.path());
    const auto first = test::startChild(QStringLiteral("upgrade-data-folder"), env);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < held; ++i)
                if (!probes[i]->lockedByOther())
                    return false;
            return true;
        },
        8000));
    const auto second = test::startChild(QStringLiteral("upgrade-data-folder"), env);
    ASSERT_TRUE(second);
    for (int i = held + 1; i < files.size(); ++i)
        EXPECT_FALSE(probes[i]->lockedByOther()) << files[i].toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    probes.clear();

    holder.release();
    for (QProcess *child : {first.get(), second.get()}) {
        ASSERT_TRUE(child->waitForFinished(30000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0);
    }
    for (const QString &file : files)
        EXPECT_EQ(userVersion(file), kSchemaVersion) << file.toStdString();
}

// The child: opens and closes each file the parent names. The last connection of any
// program to close a file folds its -wal file in and removes it.
int openAndClose()
{
    for (const QString &file : qEnvironmentVariable("VEMAK_TEST_FILES").split(u'|')) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    return 0;
}
const test::ChildRoleRegistration kOpenAndCloseRole("open-and-close", openAndClose);

// Checking the folder reads every file's first bytes while a session of the same program
// has them open. A descriptor of the file opened and closed beside SQLite would drop the
// program's locks on it: another program closing the file would then take it for the last
// one and remove the -wal file under the session, whose next statement fails.
TEST(DataFolderLocks, CheckingTheFolderKeepsTheLocksOfTheSessionsOpen)
{
    test::TestDataFolder folder(test::TestDataFolder::SchemaOnly);
    QStringList files;
    for (const QString &name : databaseNames(folder.path()))
        files << QDir(folder.path()).filePath(name + QStringLiteral(".sqlite"));
    auto session = Session::open(folder.path(), QStringLiteral("Vemak"));
    session->begin();
    session->execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (777777.5, 'kept')"));
    checkDataFolder(folder.path());

    QProcessEnvironment env;
    env.insert(QStringLiteral("VEMAK_TEST_FILES"), files.join(u'|'));
    const auto child = test::startChild(QStringLiteral("open-and-close"), env);
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->waitForFinished(30000));
    EXPECT_EQ(child->exitCode(), 0);

    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal"))) << file.toStdString();
    ASSERT_NO_THROW(session->commit());
    auto reader = Session::open(folder.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(reader->execute(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'kept'")).resultSets.value(0).value(0, 0).toInt(), 1);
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

// A folder with databases and without the creation's mark is never made again: a whole one is
// kept (told with its own code, which the run command goes on from), and one the program cannot
// use, a site's or an older program's cut creation, is told naming it and why, and what may be
// done. An empty folder is made.
TEST(DataFolder, RefusesToOverwriteAFolder)
{
    const test::TestDataFolder whole{test::TestDataFolder::SchemaOnly};
    struct Case {
        const char *what;
        std::optional<test::DamagedFile::Kind> damage;
        const char *file;
    } cases[] = {
        {"whole", std::nullopt, ""},
        {"a database of zero bytes", test::DamagedFile::ZeroBytes, "Common.sqlite"},
        {"a database gone", test::DamagedFile::Missing, "TorveloSecurity.sqlite"},
        {"a file that is no database", test::DamagedFile::Text, "Vemak.sqlite"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::DamagedFile> damaged;
        if (c.damage)
            damaged.emplace(whole.path(), QString::fromLatin1(c.file), *c.damage);
        const auto before = test::fileChecksums(whole.path());
        try {
            createDataFolder(whole.path(), false);
            ADD_FAILURE() << "made again";
        } catch (const DbError &e) {
            if (damaged) {
                EXPECT_EQ(e.message(),
                          QString::fromUtf16(folderText::kFolderNotWhole).arg(os::shownPath(whole.path()), damaged->message()));
                EXPECT_NE(e.code(), kFolderMadeCode);
            } else {
                EXPECT_EQ(e.message(), QString::fromUtf16(folderText::kFolderMade).arg(os::shownPath(whole.path())));
                EXPECT_EQ(e.code(), kFolderMadeCode);
            }
        }
        EXPECT_EQ(test::fileChecksums(whole.path()), before);
    }

    test::TempDir empty;
    createDataFolder(empty.path(), false);
    EXPECT_FALSE(creationUnfinished(empty.path()));
    EXPECT_NO_THROW(checkDataFolder(empty.path()));
}

// ------------------------------------------------------------------ a damaged database

// A folder as an older program left it, its stamps and without the money rows' mend's mark:
// the next session's opening upgrades it and the mend reads its money rows.
void makeOlder(const QString &folder)
{
    for (const QString &name : databaseNames(folder))
        raw(QDir(folder).filePath(name + QStringLiteral(".sqlite")),
            "UPDATE _vemak_meta SET value = 'older' WHERE key = 'schema_hash';"
            "DELETE FROM _vemak_meta WHERE key = 'doubled_money_rows'");
}

// A database damaged below its header: cut short, pages of a table or of the file's schema
// overwritten, a table dropped by another program. The creation never calls such a folder
// whole, and a warehouse session tells the damage wherever it meets it (its opening, an older
// folder's upgrade, a read of its own file or of one attached) with the folder check's message
// naming the file; SQLite's words go to the program's log alone.
TEST(DataFolder, ADamagedDatabaseIsToldNamingTheFileWhereverItIsMet)
{
    using test::DamagedFile;
    const struct {
        const char *what;
        const char *file;
        DamagedFile::Kind kind;
        const char *table;
        bool older;          // the folder's stamps are older: its upgrade meets the damage
        bool seenAtOpening;  // the opening check sees it (a header, a stamp read through SQLite)
        const char *read;    // the warehouse session's statement that meets it; none: its opening
    } cases[] = {
        {"the warehouse file cut short", "Vemak.sqlite", DamagedFile::Truncated, "", false, true, nullptr},
        {"another file of the folder cut short", "Khazaneh.sqlite", DamagedFile::Truncated, "", false, true, nullptr},
        {"the warehouse's money rows overwritten", "Vemak.sqlite", DamagedFile::OverwrittenPages, "aRialeSanad", false, false,
         "SELECT * FROM aRialeSanad"},
        {"an attached database's rows overwritten", "Common.sqlite", DamagedFile::OverwrittenPages, "uUserAccess", false, false,
         "SELECT * FROM Common.dbo.uUserAccess"},
        {"an attached database's schema overwritten", "Dededizer.sqlite", DamagedFile::OverwrittenPages, "sqlite_schema", false,
         true, "SELECT * FROM Dededizer.dbo.tDededizer"},
        {"a warehouse table dropped", "Vemak.sqlite", DamagedFile::DroppedTable, "aLogs", false, false, "SELECT * FROM aLogs"},
        {"an attached database's table dropped", "Dededizer.sqlite", DamagedFile::DroppedTable, "tDededizer", false, false,
         "SELECT * FROM Dededizer.dbo.tDededizer"},
        {"an older folder's money rows overwritten", "Vemak.sqlite", DamagedFile::OverwrittenPages, "aRialeSanad", true, false,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const test::TestDataFolder folder;
        if (c.older)
            makeOlder(folder.path());
        const DamagedFile damage(folder.path(), QString::fromLatin1(c.file), c.kind, QString::fromLatin1(c.table));
        const QString told = damage.message();
        const QString shown = os::shownPath(folder.path());
        try {
            createDataFolder(folder.path(), false);
            ADD_FAILURE() << "made again";
        } catch (const DbError &e) {
            if (c.seenAtOpening) {
                EXPECT_EQ(e.message(), QString::fromUtf16(folderText::kFolderNotWhole).arg(shown, told));
            } else {
                EXPECT_EQ(e.message(), QString::fromUtf16(folderText::kFolderMade).arg(shown));
                EXPECT_EQ(e.code(), kFolderMadeCode);
            }
        }
        os::RecordedLog log;
        try {
            const std::unique_ptr<Session> session = folder.open();
            if (c.read)
                session->execute(QString::fromLatin1(c.read));
            ADD_FAILURE() << "the damage was not met";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), told);
        }
        // Damage SQLite met is kept in its own words for whoever looks after the installation;
        // a short file is the folder check's own finding.
        const QStringList logged = log.lines().filter(QStringLiteral(": SQLite: "));
        if (c.kind == DamagedFile::Truncated)
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
        else
            EXPECT_EQ(logged.size(), 1) << log.lines().join(u'\n').toStdString();
        for (const QString &line : logged)
            EXPECT_TRUE(line.startsWith(os::shownPath(QDir(folder.path()).filePath(QString::fromLatin1(c.file))))) << line.toStdString();
    }

    // No damage: a table no script makes, one named in a database the scripts do not make it
    // in, a session's table never made; and a table an older file lacks, which its upgrade
    // makes. Each keeps SQLite's answer, and nothing is written to the log.
    const test::TestDataFolder whole;
    os::RecordedLog log;
    {
        const std::unique_ptr<Session> session = whole.open();
        for (const char *sql : {"SELECT * FROM aNoSuchTable", "SELECT * FROM Dededizer.dbo.aNoSuchTable",
                                "SELECT * FROM Common.dbo.aLogs", "SELECT * FROM #NeverMade"}) {
            SCOPED_TRACE(sql);
            try {
                session->execute(QString::fromLatin1(sql));
                ADD_FAILURE() << "read";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("no such table: "))) << e.message().toStdString();
                EXPECT_EQ(e.code() & 0xff, SQLITE_ERROR);
            }
        }
    }
    makeOlder(whole.path());
    const DamagedFile dropped(whole.path(), QStringLiteral("Vemak.sqlite"), DamagedFile::DroppedTable, QStringLiteral("aLogs"));
    EXPECT_NO_THROW(whole.open()->execute(QStringLiteral("SELECT * FROM aLogs")));
    EXPECT_EQ(log.lines(), QStringList());
}

// ------------------------------------------------------------------ a creation cut short

// Every table's rows in every database of a folder, by database and table.
std::map<std::string, qint64> rowsOfEveryTable(const QString &folder)
{
    std::map<std::string, qint64> out;
    for (const QString &name : databaseNames(folder)) {
        auto s = Session::open(folder, name);
        const ResultSet tables =
            s->execute(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))
                .resultSets.value(0);
        for (int i = 0; i < tables.rowCount(); ++i) {
            const QString table = tables.value(i, 0).toString();
            out[QString(name + u'.' + table).toStdString()] =
                s->execute(QStringLiteral("SELECT COUNT(*) FROM main.\"%1\"").arg(table)).resultSets.value(0).value(0, 0).toLongLong();
        }
    }
    return out;
}

// SQLite's quick check of every database of a folder, by database ("ok" when whole).
std::map<std::string, std::string> quickCheckOfEveryDatabase(const QString &folder)
{
    std::map<std::string, std::string> out;
    for (const QString &name : databaseNames(folder)) {
        auto s = Session::open(folder, name);
        sqlite3_stmt *stmt = nullptr;
        std::string &check = out[name.toStdString()];
        if (sqlite3_prepare_v2(s->handle(), "PRAGMA main.quick_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            check = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        else
            check = sqlite3_errmsg(s->handle());
        sqlite3_finalize(stmt);
    }
    return out;
}

// A folder as one creation left it whole: no mark (nor a part of one), every database whole,
// and the rows of each table as a creation never cut or doubled makes them.
void expectMadeOnce(const QString &folder, const std::map<std::string, qint64> &rows)
{
    const QDir at(folder);
    EXPECT_FALSE(creationUnfinished(folder)) << at.entryList().join(u' ').toStdString();
    EXPECT_FALSE(at.exists(QString::fromLatin1(kCreationMark) + QStringLiteral(".part")));
    EXPECT_EQ(creationState(folder), Creation::None);
    EXPECT_NO_THROW(checkDataFolder(folder));
    const auto checks = quickCheckOfEveryDatabase(folder);
    EXPECT_FALSE(checks.empty());
    for (const auto &[database, check] : checks)
        EXPECT_EQ(check, "ok") << database;
    EXPECT_EQ(rowsOfEveryTable(folder), rows);
}

// The program's own creation of the demo folder, started as scripts/run starts it.
class DemoCreation {
public:
    explicit DemoCreation(const QString &folder)
    {
        m_process.start(QDir(test::builtProgramFolder()).filePath(QStringLiteral("Vemak")),
                        {QStringLiteral("--create-demo"), folder});
        m_started = m_process.waitForStarted();
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }

    // The writes the program has made so far (its write calls, as the system counts them): a
    // clock of its own work, the same at the same step of every creation whatever the machine's
    // load. -1 once it has ended.
    qint64 writes() const
    {
        char text[2048];
        const auto read = [&text](const QByteArray &path) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            const ssize_t got = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
            if (fd >= 0)
                ::close(fd);
            text[got > 0 ? got : 0] = '\0';
            return got > 0;
        };
        const QByteArray proc = "/proc/" + QByteArray::number(pid());
        if (!read(proc + "/stat"))
            return -1;
        const char *state = std::strrchr(text, ')');
        if (!state || state[1] != ' ' || state[2] == 'Z' || state[2] == 'X')
            return -1;
        if (!read(proc + "/io"))
            return -1;
        const char *calls = std::strstr(text, "syscw: ");
        return calls ? std::strtoll(calls + 7, nullptr, 10) : -1;
    }
    // Waits until the program has made `count` writes; false when it ended first. `seen` takes
    // the most it was seen to make, `step` (when given) is asked at each look.
    bool runUntil(qint64 count, qint64 *seen = nullptr, const std::function<void(qint64)> &step = {}) const
    {
        for (;;) {
            const qint64 now = writes();
            if (now < 0)
                return false;
            if (seen)
                *seen = std::max(*seen, now);
            if (step)
                step(now);
            if (now >= count)
                return true;
            ::usleep(1000);
        }
    }
    // Held still (as a slow disk would hold it) and let go on.
    void pause() { ::kill(pid_t(pid()), SIGSTOP); }
    void resume() { ::kill(pid_t(pid()), SIGCONT); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Its exit code once ended (-1 when it did not end within `ms`), and what it wrote.
    int finish(int ms = 120000)
    {
        if (!m_process.waitForFinished(ms) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_process.exitCode();
    }
    // Waits until it writes `text` to its error output; false when it ended or `ms` passed first.
    bool says(const QString &text, int ms = 60000)
    {
        return QTest::qWaitFor(
            [&] {
                m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
                return m_err.contains(text) || m_process.state() == QProcess::NotRunning;
            },
            ms) && m_err.contains(text);
    }
    QString out() const { return m_out; }
    QString err() const { return m_err; }

private:
    QProcess m_process;
    bool m_started = false;
    QString m_out;
    QString m_err;
};

// The program's start on a folder as a user starts it: the program and its launcher in a
// program folder beside a start-up file naming the data folder. The first thing it shows: its
// main window ("shown", the folder opened and checked; the window is then closed) or a box ("box
// <text>"; the program, held by it, is then ended with its launcher).
QString startTheProgramOn(const QString &folder)
{
    test::TempDir programDir;
    if (!test::placeRealProgram(programDir.path()))
        return QStringLiteral("the program is not built beside the tests");
    QFile startInfo(programDir.file(QStringLiteral("StartInfo.dbi")));
    if (!startInfo.open(QIODevice::WriteOnly))
        return QStringLiteral("no start-up file");
    startInfo.write(QString(u"[Vemak]\r\nServerIP=embedded:" + folder + u"\r\nServerPassword=" + test::kDemoCipher + u"\r\n").toUtf8());
    startInfo.close();
    const std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), {});
    for (;;) {
        const QString line = program->waitFor(QString());
        if (line.isEmpty())
            return QString::fromStdString(program->output());
        if (line.startsWith(QStringLiteral("box ")))
            return line;
        if (line == u"shown") {
            program->send(QStringLiteral("close"));
            return program->finish(10000) ? line : QString::fromStdString(program->output());
        }
    }
}

// The demo's creation by the program itself (`Vemak --create-demo`) killed at 21 moments, each
// next creation on what the one before left. The moments are counted in the creation's own
// writes (the same at the same step of every creation, whatever the machine's load), most of
// them where the creation changes what it does: one at its start, 14 over the mark and the
// schema (each database made, its journal turned to a log, the triggers), 3 over the demo's
// rows (one kind of work, and the dearest to reach), 2 in the demo's procedure steps (which run
// in databases already stamped) and one after their last write, as the mark is about to go. Every kill leaves the folder marked (or nothing
// made yet, or, after the mark went, whole); every other kill meets a second creation already
// waiting for the folder, which then makes it again, and after the others the folder reads as
// cut short, as the program's start reads it. The last creation, not cut, makes it whole: no
// mark, every database whole, the rows of every table as a creation never cut makes them, and
// the program's start on it opens it to its window.
TEST(DataFolderCreation, ACreationCutShortIsMadeAgainWhole)
{
    test::TempDir dir;
    // A creation never cut: its writes in all, before its last database was made, and before
    // the demo's procedure steps (which write the activity register first), and what it makes.
    const QString uncut = dir.file(QStringLiteral("uncut"));
    qint64 all = 0;
    qint64 schema = 0;
    qint64 beforeSteps = -1;
    {
        DemoCreation creation(uncut);
        ASSERT_TRUE(creation.started()) << "the program is built beside the tests";
        const QString activity = QDir(uncut).filePath(QStringLiteral("Activity.register"));
        qsizetype databases = 0;
        creation.runUntil(std::numeric_limits<qint64>::max(), &all, [&](qint64 now) {
            if (beforeSteps >= 0)
                return;
            if (const qsizetype made = databaseNames(uncut).size(); made > databases) {
                databases = made;
                schema = now;
            }
            if (QFileInfo::exists(activity))
                beforeSteps = now;
        });
        ASSERT_EQ(creation.finish(), 0) << creation.err().toStdString();
        EXPECT_EQ(creation.out(), QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kDemoFolderMade).arg(os::terminalPaths(os::shownPath(uncut))) + u'\n');
    }
    ASSERT_GT(schema, 0);
    ASSERT_GT(beforeSteps, schema);
    ASSERT_GT(all, beforeSteps);
    const auto rows = rowsOfEveryTable(uncut);
    QList<qint64> moments{0};
    for (int i = 1; i <= 14; ++i)
        moments << schema * i / 14;
    for (int i = 1; i <= 3; ++i)
        moments << schema + (beforeSteps - schema) * i / 4;
    for (const int tenths : {2, 6})
        moments << beforeSteps + (all - beforeSteps) * tenths / 10;
    moments << all;

    const QString folder = dir.file(QStringLiteral("demo"));
    const QString waiting = QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kWaitingForCreation).arg(os::terminalPaths(os::shownPath(folder))) + u'\n';
    auto creation = std::make_unique<DemoCreation>(folder);
    int killed = 0;
    for (qsizetype i = 0; i < moments.size(); ++i) {
        const qint64 at = moments[i];
        SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(all) + " writes");
        ASSERT_TRUE(creation->started());
        if (!creation->runUntil(at)) {
            // Whole before its moment (the last comes after the last write, and the mark may
            // be gone by then): the moments after it start on a new folder.
            EXPECT_EQ(creation->finish(), 0) << creation->err().toStdString();
            expectMadeOnce(folder, rows);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            creation = std::make_unique<DemoCreation>(folder);
            continue;
        }
        // What the kill leaves: the files as they are at this moment.
        creation->pause();
        const bool marked = creationUnfinished(folder);
        const bool made = !databaseNames(folder).isEmpty();
        const bool handOver = i % 2 == 1 && at < all;
        std::unique_ptr<DemoCreation> next;
        if (handOver) {
            next = std::make_unique<DemoCreation>(folder);
            ASSERT_TRUE(next->says(waiting)) << next->err().toStdString();
        }
        creation->kill();
        ++killed;
        if (!marked && made) {
            // After the mark went: whole.
            ASSERT_FALSE(handOver);
            expectMadeOnce(folder, rows);
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else if (!handOver) {
            EXPECT_EQ(creationState(folder), marked ? Creation::CutShort : Creation::None);
        }
        creation = handOver ? std::move(next) : std::make_unique<DemoCreation>(folder);
    }
    EXPECT_GE(killed, 20) << "creations ended before their moment";

    ASSERT_TRUE(creation->started());
    ASSERT_EQ(creation->finish(), 0) << creation->err().toStdString();
    EXPECT_TRUE(creation->out().endsWith(QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kDemoFolderMade).arg(os::terminalPaths(os::shownPath(folder))) + u'\n'))
        << creation->out().toStdString();
    expectMadeOnce(folder, rows);
    EXPECT_EQ(startTheProgramOn(folder), QStringLiteral("shown"));
}

// Two creations of one new folder at once, by the program itself: the second started with the
// first, and while the first writes its databases (the first held still there until the second
// waits, as a slow disk would hold it). The later one to take the folder's lock waits for the
// other (telling it in Persian when the folder is being made), then finds it whole and keeps it
// (ended 2, as scripts/run goes on from); the folder is made once: whole, no mark, the tables of
// a single creation. While the first is at work the program's start on the folder says another
// program is making it. (A first creation killed while the second waits: the kills below.)
TEST(DataFolderCreation, TwoCreationsAtOnceMakeTheFolderOnce)
{
    const test::TestDataFolder uncut;
    const auto rows = rowsOfEveryTable(uncut.path());
    const QString waitingText = QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kWaitingForCreation);
    enum When { AtOnce, WhileItWrites };
    for (const When when : {AtOnce, WhileItWrites}) {
        SCOPED_TRACE(when);
        test::TempDir dir;
        const QString folder = dir.file(QStringLiteral("demo"));
        const QString shown = os::shownPath(folder);
        const QString made = QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kDemoFolderMade).arg(os::terminalPaths(shown)) + u'\n';
        const QString kept = QStringLiteral("Vemak: ") + QString::fromUtf16(folderText::kFolderMade).arg(os::terminalPaths(shown)) + u'\n';
        DemoCreation first(folder);
        ASSERT_TRUE(first.started()) << "the program is built beside the tests";
        if (when == WhileItWrites) {
            // Held still there (as a slow disk would hold it) until the second waits for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !databaseNames(folder).isEmpty(); }, 60000));
            first.pause();
        }
        DemoCreation second(folder);
        ASSERT_TRUE(second.started());
        if (when == AtOnce) {
            const int a = first.finish(), b = second.finish();
            EXPECT_EQ(std::min(a, b), 0) << first.err().toStdString() << second.err().toStdString();
            EXPECT_EQ(std::max(a, b), 2) << first.err().toStdString() << second.err().toStdString();
            const DemoCreation &maker = a == 0 ? first : second, &keeper = a == 0 ? second : first;
            EXPECT_EQ(maker.out(), made);
            EXPECT_EQ(maker.err(), QString());
            EXPECT_TRUE(keeper.err().endsWith(kept)) << keeper.err().toStdString();
            EXPECT_EQ(keeper.out(), QString());
        } else {
            const QString waiting = waitingText.arg(os::terminalPaths(shown)) + u'\n';
            ASSERT_TRUE(second.says(waiting)) << second.err().toStdString();
            EXPECT_EQ(creationState(folder), Creation::UnderWay);
            EXPECT_EQ(startTheProgramOn(folder),
                      QStringLiteral("box ") + QString::fromUtf16(folderText::kFolderBeingMade).arg(shown).simplified());
            first.resume();
            EXPECT_EQ(first.finish(), 0) << first.err().toStdString();
            EXPECT_EQ(first.out(), made);
            EXPECT_EQ(second.finish(), 2);
            EXPECT_EQ(second.err(), waiting + kept);
        }
        expectMadeOnce(folder, rows);
    }
}

// A folder the creation cannot make is told in Persian, naming the folder and what refused it,
// as it is: a link on its path that leads back into itself, a link to what is not there, a file
// where a folder of its path would be, a folder the user may not write in, a read-only disk.
// Nothing is left made.
TEST(DataFolderCreation, AFolderThatCannotBeMadeIsToldWithItsTrueReason)
{
    test::TempDir dir;
    const QString loop = dir.file(QStringLiteral("حلقه"));
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
    const QString dangling = dir.file(QStringLiteral("پيوند"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file(QStringLiteral("نيست"))).constData(), QFile::encodeName(dangling).constData()), 0);
    const test::RefusedFolders refused;
    if (!refused.notMounted().isEmpty())
        std::printf("a read-only disk is left out: %s\n", refused.notMounted().toLocal8Bit().constData());
    struct Case {
        std::string what;
        QString folder;
        const char16_t *reason;
        QString where;
        bool withoutRights = false;
    };
    QList<Case> cases{
        {"a link loop on its path", QDir(loop).filePath(QStringLiteral("demo")), folderText::kLinkLoop, loop},
        {"a link loop as the folder", loop, folderText::kLinkLoop, loop},
        {"a link to what is not there", dangling, folderText::kDanglingLink, dangling},
    };
    for (const test::RefusedFolder &where : refused.folders()) {
        const QString folder = QDir(where.folder).filePath(QStringLiteral("demo"));
        if (where.withoutRights)
            cases.append({where.what, folder, folderText::kNoRightToWrite, where.folder, true});
        else if (QFileInfo(where.folder).isDir())
            cases.append({where.what, folder, folderText::kReadOnlyDisk, where.folder});
        else
            cases.append({where.what, folder, folderText::kFileOnPath, QFileInfo(where.folder).path()});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString told;
        {
            std::optional<test::WithoutRights> user;
            if (c.withoutRights) {
                user.emplace();
                ASSERT_TRUE(user->stopped());
            }
            try {
                createDataFolder(c.folder, false);
                ADD_FAILURE() << "made";
            } catch (const DbError &e) {
                told = e.message();
            }
        }
        EXPECT_EQ(told, QString::fromUtf16(folderText::kFolderNotMade).arg(os::shownPath(c.folder))
                            + QString::fromUtf16(c.reason).arg(os::shownPath(c.where)));
        EXPECT_FALSE(QFileInfo::exists(c.folder));
    }
}

// The demo's procedure steps run batch by batch through a session, so a batch may call the
// server's procedures; a batch that gives rows back is a refusal that names its script and
// stops the steps after it, and a batch whose select finds nothing is no refusal.
TEST(DataFolder, TheDemosProcedureStepsRunThroughASessionAndStopAtARefusal)
{
    test::TestDataFolder folder{test::TestDataFolder::SchemaOnly};
    const QList<Script> scripts{
        Script{QStringLiteral("a.sql"),
               QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (8.101, 8, N'a')\nGO\n"
                              "DECLARE @m nvarchar(40)\nSET @m = ''\nSELECT @m WHERE ISNULL(@m, '') <> ''\nGO\n")},
        Script{QStringLiteral("b.sql"), QStringLiteral("UPDATE aVemak SET Dsc = N'b' WHERE VemakSN = 8.101\nGO\n"
                                                       "SELECT N'پيدا نشد' WHERE 1 = 1\nGO\n"
                                                       "UPDATE aVemak SET Dsc = N'c' WHERE VemakSN = 8.101\nGO\n")},
    };
    try {
        runDemoProcedureScripts(folder.path(), scripts);
        ADD_FAILURE() << "the refusal was not reported";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("b.sql: پيدا نشد"));
    }
    auto s = folder.open();
    EXPECT_EQ(s->execute(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 8.101")).resultSets.value(0).value(0, 0).toString(),
              QStringLiteral("b"));
    EXPECT_FALSE(demoProcedureScripts().isEmpty());
}

// ------------------------------------------------------------------ a path on the terminal

// The paths a line printed to the terminal sets apart (between a left-to-right isolate and its
// end), each as the bytes a user copies from between them.
QList<QByteArray> isolatedPaths(const QString &line)
{
    static const QByteArray open("\xE2\x81\xA6"), close("\xE2\x81\xA9");
    const QByteArray bytes = line.toUtf8();
    QList<QByteArray> out;
    for (qsizetype at = bytes.indexOf(open); at >= 0; at = bytes.indexOf(open, at + 1)) {
        const qsizetype end = bytes.indexOf(close, at);
        if (end < 0)
            break;
        out << bytes.mid(at + open.size(), end - at - open.size());
    }
    return out;
}

// `Vemak --create-demo`'s lines on the terminal, the folder's folders named in Persian: the
// folder made, the same folder kept as made, and one it cannot make (a file on its path). The
// characters between each line's isolates, copied byte for byte, name the folder (and what
// stood in its way): no direction mark among them.
TEST(DataFolderCreation, APathCopiedFromTheTerminalNamesTheFolder)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("داده‌ها/انبار مركزي"));
    const QString file = dir.file(QStringLiteral("پرونده"));
    {
        QFile stand(file);
        ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
    }
    const QString underFile = QDir(file).filePath(QStringLiteral("انبار"));
    const struct {
        const char *what;
        QString folder;
        int code;
        bool toOut;
        QStringList named;
    } cases[] = {
        {"made", folder, 0, true, {folder}},
        {"kept as made", folder, 2, false, {folder}},
        {"a file on its path", underFile, 1, false, {underFile, file}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DemoCreation creation(c.folder);
        ASSERT_TRUE(creation.started()) << "the program is built beside the tests";
        ASSERT_EQ(creation.finish(), c.code) << creation.err().toStdString();
        const QString line = c.toOut ? creation.out() : creation.err();
        const QList<QByteArray> paths = isolatedPaths(line);
        ASSERT_EQ(paths.size(), c.named.size()) << line.toStdString();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i], QFile::encodeName(c.named[i])) << line.toStdString();
            EXPECT_FALSE(paths[i].contains("\xE2\x80\x8E")) << "a direction mark";
            struct stat copied {}, named {};
            if (QFileInfo::exists(c.named[i])) {
                ASSERT_EQ(::stat(paths[i].constData(), &copied), 0) << paths[i].constData();
                ASSERT_EQ(::stat(QFile::encodeName(c.named[i]).constData(), &named), 0);
                EXPECT_EQ(copied.st_ino, named.st_ino);
            }
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// ------------------------------------------------------------------ a folder's path

// A folder whose path is `bytes` long as the file system names it, under `base`, its folders
// named in Persian (two bytes a letter); a Latin letter makes an odd length.
QString folderOfLength(const QString &base, qsizetype bytes)
{
    QString path = base;
    qsizetype left = bytes - QFile::encodeName(path).size();
    while (left > 240) {
        path += u'/' + QString(100, QChar(u'ا'));
        left -= 201;
    }
    path += u'/' + QString((left - 1) / 2, QChar(u'ب')) + ((left - 1) % 2 ? QStringLiteral("a") : QString());
    return path;
}

// What the folder's making or opening tells of a path of `bytes` bytes past the engine's limit.
QString pathPastLimit(const char16_t *refused, const QString &folder, qsizetype bytes, const char16_t *action)
{
    return QString::fromUtf16(refused).arg(os::shownPath(folder))
         + QString::fromUtf16(folderText::kPathPastEngineLimit).arg((bytes + 1) / 2).arg(longestFolderPath() / 2).arg(longestFolderPath())
         + QString::fromUtf16(action);
}

// SQLite takes a file's path only within 512 bytes (the journal's name beside it too): a data
// folder 600 bytes long, as a Persian path of 300 letters is, is told in Persian naming the
// limit in letters, at its making (nothing made) and at the opening of a whole folder moved
// there (nothing written in it), never in SQLite's English.
TEST(DataFolderPath, AFolderPathPastTheEnginesLimitIsToldInPersianAndNothingIsWritten)
{
    EXPECT_GE(longestFolderPath() / 2, 200) << "the limit a clerk is told, in Persian letters";
    test::TempDir dir;
    const QString folder = folderOfLength(dir.path(), 600);
    ASSERT_EQ(QFile::encodeName(folder).size(), 600);

    QString told;
    try {
        createDataFolder(folder, true);
        ADD_FAILURE() << "made";
    } catch (const DbError &e) {
        told = e.message();
    }
    EXPECT_EQ(told, pathPastLimit(folderText::kFolderNotMade, folder, 600, folderText::kNameAShorterPath));
    EXPECT_EQ(latinOutsidePaths(told), QString()) << told.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    const test::TestDataFolder made{test::TestDataFolder::SchemaOnly};
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &name : QDir(made.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(made.path()).filePath(name), QDir(folder).filePath(name)));
    const auto before = test::fileChecksums(folder);
    told.clear();
    try {
        Session::open(folder, QStringLiteral("Vemak"));
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        told = e.message();
    }
    EXPECT_EQ(told, pathPastLimit(folderText::kFolderNotOpened, folder, 600, folderText::kMoveTheFolder));
    EXPECT_EQ(latinOutsidePaths(told), QString()) << told.toStdString();
    EXPECT_EQ(test::fileChecksums(folder), before);
    // The program started on it says the same.
    EXPECT_EQ(startTheProgramOn(folder), QStringLiteral("box ") + told.simplified());
    EXPECT_EQ(test::fileChecksums(folder), before);
}

// The limit told is one the folder works within: a folder of that length is made, opened, and
// takes a database an upgrade adds (its file first under the upgrade's longer name); a byte
// more is refused at its making. A folder an older program made longer, whose path has room
// for its files' names but not for the name an upgrade gives a new one, is told so at the
// upgrade, and left as it was.
TEST(DataFolderPath, AFolderAtTheLimitWorksAndTheUpgradeOfALongerOneIsToldInPersian)
{
    test::TempDir dir;
    const qsizetype longest = longestFolderPath();
    const QString atLimit = folderOfLength(dir.file(QStringLiteral("a")), longest);
    ASSERT_EQ(QFile::encodeName(atLimit).size(), longest);
    ASSERT_NO_THROW(createDataFolder(atLimit, false));
    EXPECT_NO_THROW(Session::open(atLimit, QStringLiteral("Vemak")));
    const QString upgraded = folderOfLength(dir.file(QStringLiteral("b")), longest);
    ASSERT_TRUE(QDir().mkpath(upgraded));
    installScripts(upgraded, {kVersion1}, {kDemo}, true);
    ASSERT_NO_THROW(installScripts(upgraded, {kVersion2}, {}, false));
    EXPECT_FALSE(databaseFile(upgraded, QStringLiteral("ProductPlanning")).isEmpty());

    const QString past = folderOfLength(dir.file(QStringLiteral("c")), longest + 1);
    QString told;
    try {
        createDataFolder(past, false);
    } catch (const DbError &e) {
        told = e.message();
    }
    EXPECT_EQ(told, pathPastLimit(folderText::kFolderNotMade, past, longest + 1, folderText::kNameAShorterPath));
    EXPECT_FALSE(QFileInfo::exists(past));

    // Room for "ProductPlanning.sqlite" and the journal's name beside it, not for the upgrade's name.
    const qsizetype older = sqlite3_vfs_find(nullptr)->mxPathname - 8 - 1 - qsizetype(sizeof "ProductPlanning.sqlite" - 1);
    const QString olderFolder = folderOfLength(dir.file(QStringLiteral("d")), older);
    ASSERT_TRUE(QDir().mkpath(olderFolder));
    installScripts(olderFolder, {kVersion1}, {kDemo}, true);
    const auto before = test::fileChecksums(olderFolder);
    told.clear();
    try {
        installScripts(olderFolder, {kVersion2}, {}, false);
        ADD_FAILURE() << "upgraded";
    } catch (const DbError &e) {
        told = e.message();
    }
    EXPECT_EQ(told, pathPastLimit(folderText::kFolderNotOpened, olderFolder, older, folderText::kMoveTheFolder));
    EXPECT_EQ(latinOutsidePaths(told), QString()) << told.toStdString();
    EXPECT_EQ(test::fileChecksums(olderFolder), before);
}

// ------------------------------------------------------------------ the opening check's reads

// SQLite's file layer with one file whose size reads `cut` bytes short the first `times` it is
// asked, then as it is: what a check meets when another program's checkpoint grows the file
// between two of its reads. The default layer while it lives.
class ShortSize {
public:
    ShortSize(const QString &file, qint64 cut, int times)
    {
        State &s = state();
        s.base = sqlite3_vfs_find(nullptr);
        s.file = QFile::encodeName(file);
        s.cut = cut;
        s.times = times;
        m_vfs = *s.base;
        m_vfs.zName = "vemak-short-size";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &ShortSize::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ShortSize() { sqlite3_vfs_unregister(&m_vfs); }
    ShortSize(const ShortSize &) = delete;
    ShortSize &operator=(const ShortSize &) = delete;

private:
    struct State {
        sqlite3_vfs *base = nullptr;
        QByteArray file;
        qint64 cut = 0;
        int times = 0;
        const sqlite3_io_methods *baseMethods = nullptr;
        sqlite3_io_methods methods{};
    };
    static State &state()
    {
        static State s;
        return s;
    }
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        State &s = state();
        const int rc = s.base->xOpen(s.base, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods && name && s.file == name) {
            s.baseMethods = file->pMethods;
            s.methods = *file->pMethods;
            s.methods.xFileSize = &ShortSize::fileSize;
            file->pMethods = &s.methods;
        }
        return rc;
    }
    static int fileSize(sqlite3_file *file, sqlite3_int64 *size)
    {
        State &s = state();
        const int rc = s.baseMethods->xFileSize(file, size);
        if (rc == SQLITE_OK && s.times > 0) {
            --s.times;
            *size -= s.cut;
        }
        return rc;
    }

    sqlite3_vfs m_vfs{};
};

// The opening check reads a file's size before its header: another program's checkpoint in
// between (the first page written, then the pages past the end, then its -wal deleted) would
// leave a whole file read as short. Read again, a file that read a page short once and then
// whole is no damage, and the session opens on it; one that reads short at every read is still
// told damaged.
TEST(DataFolderCheck, AFileThatReadsShortOnceIsNotToldDamagedOneThatStaysShortIs)
{
    const test::TestDataFolder folder{test::TestDataFolder::SchemaOnly};
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray header = read.read(100);
    read.close();
    const qint64 page = qFromBigEndian<quint16>(header.constData() + 16);
    ASSERT_GE(page, 512);
    const struct {
        const char *what;
        int times;
        bool damaged;
    } cases[] = {
        {"short once, then whole", 1, false},
        {"short at every read", std::numeric_limits<int>::max(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ShortSize shortSize(file, page, c.times);
        QString told;
        try {
            checkDatabaseFile(file);
        } catch (const DbError &e) {
            told = e.message();
        }
        EXPECT_EQ(told, c.damaged ? QString::fromUtf16(folderText::kDamagedFile).arg(os::shownPath(file)) : QString());
    }
    const ShortSize once(file, page, 1);
    EXPECT_NO_THROW(Session::open(folder.path(), QStringLiteral("Vemak")));
}

}  // namespace
