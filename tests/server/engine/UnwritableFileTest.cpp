// A write the data folder cannot take: a file at its size limit, a full disk, a database file,
// its -wal or the folder read-only. The clerk reads in Persian what happened, what blocks (the
// file, else the folder) and what to do; nothing of the refused work stays, the file stays
// whole, and once the user has mended what was named the next save is stored.

#include "platform/base/DbTypes.h"
#include "platform/os/ShownPath.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "server/procedures/SessionRegister.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/Values.h"
#include "support/db/ClosedDisk.h"
#include "support/db/Reopening.h"
#include "support/SmallDisk.h"
#include "support/db/MovedFile.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <list>
#include <chrono>
#include <thread>
#include <optional>
#include <sqlite3.h>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString unwritableRefusal(Session &s, const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        if (s.transactionCount() > 0)
            s.rollback();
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
    return os::shownPath(QString::fromUtf8(sqlite3_db_filename(s.handle(), database)));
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
    EXPECT_TRUE(message.contains(QStringLiteral("اندازه آن را بيشتر كند"))) << message.toStdString();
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

using vemak::test::ClosedDisk;

// A save as the stores make it: a row of the common database, a row the key trigger numbers
// and `lines` audit lines of the warehouse database (8 KB each) in one transaction, rolled
// back when refused. The refusal's message; empty when stored.
QString unwritableSave(Session &s, int lines)
{
    try {
        s.begin();
        s.execute(QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) "
                                 "SELECT ISNULL(MAX(SystemNO), 0) + 1.101, ISNULL(MAX(SystemNO), 0) + 1, N'آزمون' FROM Common..uSystem"));
        s.execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (0.101, 'plain')"));
        for (int i = 0; i < lines; ++i)
            s.execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', ?, 0, '1', 0.101"),
                      {QString(4000, QChar(u'ك'))});
        s.commit();
    } catch (const DbError &e) {
        if (s.transactionCount() > 0)
            s.rollback();
        return e.message();
    }
    return {};
}

// What the saves stored: the common rows and the audit lines.
QString unwritableStored(Session &s)
{
    return QStringLiteral("%1/%2").arg(unwritableScalar(s, QStringLiteral("SELECT COUNT(*) FROM Common..uSystem")).toLongLong())
        .arg(unwritableScalar(s, QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong());
}

// Each fault of the data folder: the refusal names what blocks and nothing else of the
// folder, nothing of the save stays, and once the user has mended it the next save of the
// same session is stored.
TEST(UnwritableFile, TheRefusalNamesWhatBlocksAndTheNextSaveAfterItIsMendedIsStored)
{
    server::registerServerObjects();
    ClosedDisk disk;
    const auto file = [](const TestDataFolder &folder, const char *name) {
        return ClosedDisk::real(QDir(folder.path()).filePath(QString::fromLatin1(name)));
    };
    const struct {
        const char *name;
        // Closes what the case closes, before the session opens (a file opened read-only) or after.
        std::function<void(const TestDataFolder &, std::unique_ptr<sqlite3, int (*)(sqlite3 *)> &)> before;
        std::function<void(const TestDataFolder &, Session &)> after;
        std::function<void(const TestDataFolder &, Session &)> mend;
        std::function<QString(const TestDataFolder &)> named;  // what the message must name
        QString says;
        int lines;  // the save's audit lines
    } cases[] = {
        {"a database file read-only when opened",
         [&](const TestDataFolder &f, auto &) { ClosedDisk::close(file(f, "Common.sqlite")); }, {},
         [&](const TestDataFolder &f, Session &) { ClosedDisk::reopen(file(f, "Common.sqlite")); },
         [&](const TestDataFolder &f) { return file(f, "Common.sqlite"); }, QStringLiteral("فقط خواندني است"), 1},
        {"the session's own database file read-only when opened",
         [&](const TestDataFolder &f, auto &) { ClosedDisk::close(file(f, "Vemak.sqlite")); }, {},
         [&](const TestDataFolder &f, Session &) { ClosedDisk::reopen(file(f, "Vemak.sqlite")); },
         [&](const TestDataFolder &f) { return file(f, "Vemak.sqlite"); }, QStringLiteral("فقط خواندني است"), 1},
        {"its -wal left read-only",
         [&](const TestDataFolder &f, auto &holder) {
             // Another connection keeps the -wal there, as the program's other sessions do.
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open_v2(file(f, "Common.sqlite").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
             holder.reset(db);
             ASSERT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM uSystem", nullptr, nullptr, nullptr), SQLITE_OK);
             ASSERT_TRUE(QFileInfo::exists(file(f, "Common.sqlite-wal")));
             ClosedDisk::close(file(f, "Common.sqlite-wal"));
         },
         {}, [&](const TestDataFolder &f, Session &) { ClosedDisk::reopen(file(f, "Common.sqlite-wal")); },
         [&](const TestDataFolder &f) { return file(f, "Common.sqlite-wal"); }, QStringLiteral("فقط خواندني است"), 1},
        {"the folder read-only", {},
         [&](const TestDataFolder &f, Session &) { ClosedDisk::close(ClosedDisk::real(f.path())); },
         [&](const TestDataFolder &f, Session &) { ClosedDisk::reopen(ClosedDisk::real(f.path())); },
         [&](const TestDataFolder &f) { return ClosedDisk::real(f.path()); }, QStringLiteral("پوشه داده ها"), 1},
        {"a full disk", {}, [](const TestDataFolder &, Session &) { ClosedDisk::setFull(true); },
         [](const TestDataFolder &, Session &) { ClosedDisk::setFull(false); },
         [&](const TestDataFolder &f) { return ClosedDisk::real(f.path()); }, QStringLiteral("فضاي ديسك را آزاد كنيد"), 1},
        {"the warehouse file at its page limit", {},
         [](const TestDataFolder &, Session &s) {
             const qint64 pages = unwritablePragma(s, "main.page_count").toLongLong();
             ASSERT_EQ(sqlite3_exec(s.handle(), QByteArray("PRAGMA main.max_page_count = " + QByteArray::number(pages + 4)).constData(),
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [](const TestDataFolder &, Session &s) {
             ASSERT_EQ(sqlite3_exec(s.handle(), "PRAGMA main.max_page_count = 4294967294", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&](const TestDataFolder &f) { return file(f, "Vemak.sqlite"); }, QStringLiteral("اندازه آن را بيشتر كند"), 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder{TestDataFolder::SchemaOnly};
        std::unique_ptr<sqlite3, int (*)(sqlite3 *)> holder(nullptr, &sqlite3_close_v2);
        if (c.before)
            c.before(folder, holder);
        auto s = folder.open();
        s->setSerialKeys(true, dec("0.101"));
        const QString stored = unwritableStored(*s);
        if (c.after)
            c.after(folder, *s);
        const QString message = unwritableSave(*s, c.lines);
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        const auto names = [&](const QString &path) {
            return message.contains(os::shownPath(path));
        };
        const QString named = c.named(folder);
        EXPECT_TRUE(names(named)) << message.toStdString();
        QStringList others{ClosedDisk::real(folder.path())};
        for (const QString &database : server::databaseNames(folder.path()))
            for (const char *suffix : {"", "-wal", "-shm"})
                others << file(folder, (database + QStringLiteral(".sqlite") + QLatin1String(suffix)).toLatin1().constData());
        // A database the save had to open first is named as the one not opened, «(فايل ...)».
        for (const QString &other : std::as_const(others))
            if (other != named && !message.contains(QStringLiteral("(فايل ") + os::shownPath(other) + u')'))
                EXPECT_FALSE(names(other)) << "names " << other.toStdString() << ": " << message.toStdString();
        c.mend(folder, *s);
        EXPECT_EQ(unwritableStored(*s), stored) << "nothing of the refused save stays";
        EXPECT_EQ(unwritableSave(*s, c.lines), QString()) << "the next save after the mending";
        EXPECT_NE(unwritableStored(*s), stored);
        EXPECT_EQ(unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE LogSN < 1")).toLongLong(), 0)
            << "the key trigger numbered the row";
        EXPECT_EQ(unwritablePragma(*s, "main.integrity_check"), QStringLiteral("ok"));
        s.reset();
        holder.reset();
    }
}

// A -wal left read-only and mended before this session's save (another session's refusal
// named it): SQLite still holds it read-only, so the save opens the database again and is
// stored, through a transaction, a procedure called or an EXEC batch (the write lock of a
// save takes every database of the session, so a stale -wal of one refuses a write to
// another). The session's own
// database is opened again only where no batch holds the connection: an EXEC batch is refused
// once, telling that the files were opened read-only, and the next save is stored.
TEST(UnwritableFile, AFileMendedSinceItWasOpenedReadOnlyIsOpenedAgainAtTheSave)
{
    server::registerServerObjects();
    ClosedDisk disk;
    const QString insert = QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (?, ?, N'آزمون')");
    const struct {
        const char *name;
        std::function<void(Session &, int)> save;  // an audit line and, but for the call, a common row
    } ways[] = {
        {"a transaction",
         [&](Session &s, int n) {
             s.begin();
             s.execute(insert, {QVariant(QStringLiteral("%1.101").arg(n)), n});
             s.execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', '', 0, '1', 0.101"));
             s.commit();
         }},
        {"a procedure called",
         [&](Session &s, int) {
             QList<ProcArg> args;
             for (const QVariant &v : QVariantList{decValue("0.101"), 1, QStringLiteral("save"), QStringLiteral("0"), 1,
                                                   QStringLiteral("Test"), QString(), QString(), 0, QStringLiteral("1"), decValue("0.101")})
                 args.append(ProcArg{DbType::Null, ParamDirection::In, v});
             s.call(QStringLiteral("_aLogs_Insert"), args);
         }},
        {"an EXEC batch",
         [&](Session &s, int n) {
             s.execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', '', 0, '1', 0.101; ") + insert,
                       {QVariant(QStringLiteral("%1.101").arg(n)), n});
         }},
    };
    for (const char *database : {"Common", "Vemak"}) {
        for (const auto &w : ways) {
            SCOPED_TRACE(std::string(database) + ", " + w.name);
            TestDataFolder folder{TestDataFolder::SchemaOnly};
            const QString file = ClosedDisk::real(QDir(folder.path()).filePath(QString::fromLatin1(database) + QStringLiteral(".sqlite")));
            // Another connection keeps the -wal there, as the program's other sessions do.
            std::unique_ptr<sqlite3, int (*)(sqlite3 *)> holder(nullptr, &sqlite3_close_v2);
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            holder.reset(db);
            ASSERT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
            ClosedDisk::close(file + QStringLiteral("-wal"));
            auto s = folder.open();
            s->attach(QStringLiteral("Common"));
            unwritableStored(*s);  // both databases read through their -wal, opened read-only
            ClosedDisk::reopen(file + QStringLiteral("-wal"));
            const QString stored = unwritableStored(*s);
            const QString first = unwritableRefusal(*s, [&] { w.save(*s, 901); });
            if (std::string(database) == "Vemak" && std::string(w.name) == "an EXEC batch") {
                EXPECT_TRUE(first.contains(QStringLiteral("فقط خواندني باز شده بودند"))) << first.toStdString();
                EXPECT_TRUE(first.contains(os::shownPath(folder.path()))) << first.toStdString();
                EXPECT_EQ(unwritableStored(*s), stored);
                EXPECT_EQ(unwritableRefusal(*s, [&] { w.save(*s, 902); }), QString()) << "the next save";
            } else {
                EXPECT_EQ(first, QString());
            }
            EXPECT_NE(unwritableStored(*s), stored);
            s.reset();
            holder.reset();
        }
    }
}

// The disk fails when a save first attaches a database of the folder (SQLite makes its -shm
// then): a full disk names the data folder, an I/O error on a disk with room the file, both in
// Persian; nothing of the save stays, and the save after the mending is stored.
TEST(UnwritableFile, ADiskFailingAtADatabasesFirstAttachIsToldInPersianNamingTheFolderOrTheFile)
{
    server::registerServerObjects();
    ClosedDisk disk;
    const struct {
        const char *name;
        void (*fault)(bool);
        QString says;
        bool namesFile;  // else the folder
    } cases[] = {
        {"a full disk", &ClosedDisk::setFull, QStringLiteral("فضاي ديسك را آزاد كنيد"), false},
        {"an I/O error on a disk with room", &ClosedDisk::setIoError, QStringLiteral("با خطاي ديسك روبرو شد"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder{TestDataFolder::SchemaOnly};
        auto s = folder.open();
        s->setSerialKeys(true, dec("0.101"));
        const QString stored = unwritableStored(*s);
        QString first;  // the database the save attaches first
        for (const QString &name : server::databaseNames(folder.path()))
            if (first.isEmpty() && name != u"Vemak" && !s->attachedDatabases().contains(name, Qt::CaseInsensitive))
                first = name;
        ASSERT_FALSE(first.isEmpty());
        c.fault(true);
        const QString message = unwritableSave(*s, 1);
        c.fault(false);
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("disk I/O error"))) << message.toStdString();
        const QString file = os::shownPath(QDir(folder.path()).filePath(first + QStringLiteral(".sqlite")));
        const QString named = c.namesFile ? file : os::shownPath(folder.path());
        EXPECT_TRUE(message.contains(named)) << message.toStdString();
        EXPECT_TRUE(message.contains(first)) << message.toStdString();
        EXPECT_EQ(unwritableStored(*s), stored) << "nothing of the refused save stays";
        EXPECT_EQ(unwritableSave(*s, 1), QString()) << "the next save after the mending";
        EXPECT_NE(unwritableStored(*s), stored);
    }
}

// A save whose file was read-only for the whole program opens again every session between
// calls; another session's file went missing meanwhile, so that session keeps no connection.
// Its next call is refused in Persian naming the file, without a crash, and once the file is
// back the call after works. Its temporary table is told as lost to the reopening, one it
// never made as SQLite tells it.
TEST(UnwritableFile, ASessionWhoseFileWentMissingDuringAReopeningIsRefusedUntilTheFileIsBack)
{
    server::registerServerObjects();
    ClosedDisk disk;
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString vemak = ClosedDisk::real(QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")));
    const QString planning = ClosedDisk::real(QDir(folder.path()).filePath(QStringLiteral("ProductPlanning.sqlite")));
    ASSERT_TRUE(QFileInfo::exists(planning));
    const QString wal = vemak + QStringLiteral("-wal");
    auto other = Session::open(folder.path(), QStringLiteral("ProductPlanning"));  // another screen's, between its calls
    auto closing = Session::open(folder.path(), QStringLiteral("ProductPlanning"));  // a screen closed while it has none
    other->execute(QStringLiteral("CREATE TABLE #TmpAsnadMali (sanadid decimal(18,3))"));
    other->attach(QStringLiteral("Vemak"));
    other->execute(QStringLiteral("SELECT COUNT(*) FROM Vemak..aLogs"));
    ASSERT_TRUE(QFileInfo::exists(wal));
    ClosedDisk::moveAwayWhenClosed(planning);
    // Every connection of the program that opens the warehouse's -wal opens it read-only.
    ClosedDisk::hold(wal);
    auto saving = folder.open();
    saving->setSerialKeys(true, dec("0.101"));
    const QString stored = unwritableStored(*saving);
    EXPECT_TRUE(unwritableSave(*saving, 1).contains(QStringLiteral("فقط خواندني"))) << "refused while held";
    ClosedDisk::mend(wal);
    ASSERT_TRUE(ClosedDisk::held(wal)) << "the other session still has it open";

    const QString missing = QStringLiteral("پرونده داده‌هاي %1 پيدا نشد").arg(os::shownPath(planning));
    const QString save = unwritableSave(*saving, 1);
    EXPECT_FALSE(QFileInfo::exists(planning)) << "moved away during the reopening";
    EXPECT_FALSE(ClosedDisk::held(wal)) << "every session let go of the file; open: " << ClosedDisk::openHandles(wal);
    EXPECT_TRUE(save.contains(missing)) << save.toStdString();
    EXPECT_FALSE(save.contains(QStringLiteral("فقط خواندني"))) << "named as missing, not as read-only: " << save.toStdString();
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const QString refusal = unwritableRefusal(*other, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        EXPECT_TRUE(refusal.contains(missing)) << refusal.toStdString();
    }
    EXPECT_TRUE(unwritableRefusal(*other, [&] { other->attach(QStringLiteral("Common")); }).contains(missing));
    EXPECT_TRUE(unwritableRefusal(*other, [&] { other->handle(); }).contains(missing)) << "the catalogue's reads";
    // Closed without a connection, it leaves the register of open sessions all the same.
    const qint64 spid = server::registeredSpid(*closing);
    ASSERT_GT(spid, 0);
    closing.reset();
    EXPECT_TRUE(server::registeredSessionClosed(folder.path(), spid));

    ASSERT_TRUE(QFile::rename(planning + QStringLiteral(".away"), planning));
    EXPECT_EQ(unwritableRefusal(*other, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")), QString()) << "the file back";
    EXPECT_TRUE(other->attachedDatabases().contains(QStringLiteral("Vemak"))) << "attached again as it was";
    try {
        other->execute(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali"));
        ADD_FAILURE() << "the temporary table is gone";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), kDbSessionTableGone);
        EXPECT_TRUE(e.message().contains(QStringLiteral("دوباره بسازيد"))) << e.message().toStdString();
    }
    const QString never = unwritableRefusal(*other, QStringLiteral("SELECT COUNT(*) FROM #NeverMade"));
    EXPECT_TRUE(never.startsWith(QStringLiteral("no such table"))) << never.toStdString();
    EXPECT_EQ(unwritableSave(*saving, 1), QString()) << "the saving session's next save";
    EXPECT_NE(unwritableStored(*saving), stored);
}

// A procedure that takes a session table its caller made as "none" when it is not there asks
// the session (ProcContext::callerTableExists): a table a reopening dropped is refused in
// Persian with the remedy the procedure names, to the procedure as to a statement that reads
// it; made again it is the caller's once more, and dropped by the caller afterwards it is
// "none" again. A table never made is "none", and object_id keeps T-SQL's NULL for all of
// them, so the drop-if-there-then-make batches go on.
TEST(UnwritableFile, ATemporaryTableAReopeningDroppedIsNoNoneToAProcedureUntilMadeAgain)
{
    server::registerServerObjects();
    server::registerProcedure(server::Procedure{
        QStringLiteral("test_CallersTable"), QStringLiteral("Vemak"), {server::ProcParam{QStringLiteral("@Table"), DbType::Text}},
        [](server::ProcContext &c) { return c.callerTableExists(c.text(0), QStringLiteral("دوباره وارد كنيد.")) ? 1 : 0; },
        server::ProcAccess::ReadsOnly});
    ClosedDisk disk;
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    auto idle = folder.open();  // a screen's session between its calls
    for (const char *table : {"#Imported", "#Remade", "#RemadeAndDropped", "#MadeBySelect"})
        idle->execute(QStringLiteral("CREATE TABLE %1 (Price decimal(18,3))").arg(QLatin1String(table)));
    idle->execute(QStringLiteral("CREATE TABLE #TmpAsnadMali (sanadid decimal(18,3), radifesanadid decimal(18,3), "
                                 "factorsn decimal(18,3), accountId decimal(18,3))"));  // a send window's preview
    const auto asked = [&](const char *table) -> QString {
        QList<ProcArg> args{ProcArg{DbType::Text, ParamDirection::In, QString::fromLatin1(table)}};
        try {
            return QString::number(idle->call(QStringLiteral("test_CallersTable"), args));
        } catch (const DbError &e) {
            return QStringLiteral("%1 %2").arg(e.code() == kDbSessionTableGone ? QStringLiteral("gone") : QStringLiteral("error"),
                                               e.message());
        }
    };
    EXPECT_EQ(asked("#Imported"), QStringLiteral("1"));
    EXPECT_EQ(asked("#NeverMade"), QStringLiteral("0"));
    ASSERT_EQ(vemak::test::reopenEverySession(folder.path()), QString());

    EXPECT_TRUE(idle->droppedByReopening(QStringLiteral("#IMPORTED"))) << "letter case as T-SQL ignores it";
    const QString gone = asked("#Imported");
    EXPECT_TRUE(gone.startsWith(QStringLiteral("gone ")) && gone.contains(QStringLiteral("(#Imported)")) &&
                gone.endsWith(QStringLiteral("دوباره وارد كنيد.")))
        << gone.toStdString();
    EXPECT_EQ(asked("#NeverMade"), QStringLiteral("0"));
    // The link of the preview's rows to an accounting document is refused, not told linked.
    const QString link = unwritableRefusal(*idle, QStringLiteral("EXEC sp_InsertAsnadMali 5, NULL"));
    EXPECT_TRUE(link.contains(QStringLiteral("(#TmpAsnadMali)")) && link.contains(QStringLiteral("دوباره بسازيد"))) << link.toStdString();
    EXPECT_TRUE(dbvalue::isNull(unwritableScalar(*idle, QStringLiteral("SELECT object_id('tempdb..#Imported')"))));
    idle->execute(QStringLiteral("CREATE TABLE #Remade (Price decimal(18,3))"));
    idle->execute(QStringLiteral("IF (SELECT object_id('tempdb..#RemadeAndDropped')) IS NOT NULL DROP TABLE #RemadeAndDropped "
                                 "CREATE TABLE #RemadeAndDropped (Price decimal(18,3))"));
    idle->execute(QStringLiteral("DROP TABLE #RemadeAndDropped"));
    idle->execute(QStringLiteral("SELECT 1.5 AS Price INTO #MadeBySelect"));
    EXPECT_EQ(asked("#Remade"), QStringLiteral("1"));
    EXPECT_EQ(asked("#RemadeAndDropped"), QStringLiteral("0")) << "the caller's own drop";
    EXPECT_EQ(asked("#MadeBySelect"), QStringLiteral("1"));
    EXPECT_FALSE(idle->droppedByReopening(QStringLiteral("#Remade")));
    EXPECT_TRUE(asked("#Imported").startsWith(QStringLiteral("gone "))) << "until it is made again";
    const QString read = unwritableRefusal(*idle, QStringLiteral("SELECT COUNT(*) FROM #RemadeAndDropped"));
    EXPECT_TRUE(read.startsWith(QStringLiteral("no such table"))) << read.toStdString();
}

// A new program's look at the folder, once the program's sessions are closed: the integrity
// check of the warehouse and common files and what the saves stored.
QString movedNewProgram(const TestDataFolder &folder)
{
    auto s = folder.open();
    s->attach(QStringLiteral("Common"));
    return unwritablePragma(*s, "main.integrity_check") + u'|' + unwritablePragma(*s, "Common.integrity_check") + u'|' + unwritableStored(*s);
}

// A database file removed while the program has it open (a copy kept, put back later), or
// replaced by a copy of itself. Every save while the file is gone is refused in Persian naming
// it, however it is made (a transaction, one begun before the removal, a procedure called, a
// plain statement), and nothing of it goes into the removed file: its saves are large enough
// for a checkpoint, which would have moved the -wal into it. The copy put back, the next save
// is stored; a file replaced is named so once, then the save is stored in the file at the path.
// Either way the sessions between calls that held the old file are opened again on the new
// one (a temporary table of theirs told gone once), and a new program finds the folder whole.
TEST(UnwritableFile, ASaveIntoAFileNoLongerAtItsPathIsRefusedNamingItUntilAFileStandsThere)
{
    server::registerServerObjects();
    using vemak::test::MovedFile;
    const QString missingWords = QStringLiteral("ديگر در جاي خود نيست");
    const QString replacedWords = QStringLiteral("با فايل ديگري جايگزين شده است");
    const auto line = [](Session &s) {
        s.execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', ?, 0, '1', 0.101"), {QString(4000, QChar(u'ك'))});
    };
    const struct {
        const char *name;
        std::function<void(Session &, const char *database)> save;
    } ways[] = {
        {"a procedure called",
         [](Session &s, const char *) {
             QList<ProcArg> args;
             for (const QVariant &v : QVariantList{decValue("0.101"), 1, QStringLiteral("save"), QStringLiteral("0"), 1,
                                                   QStringLiteral("Test"), QString(), QString(4000, QChar(u'ك')), 0, QStringLiteral("1"),
                                                   decValue("0.101")})
                 args.append(ProcArg{DbType::Null, ParamDirection::In, v});
             s.call(QStringLiteral("_aLogs_Insert"), args);
         }},
        {"a plain statement outside a transaction, into the file",
         [](Session &s, const char *database) {
             s.execute(database == std::string("Vemak")
                           ? QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (0.101, 'plain')")
                           : QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (901.101, 901, N'آزمون')"));
         }},
    };
    for (const char *database : {"Vemak", "Common"}) {
        for (const MovedFile::Kind kind : {MovedFile::Removed, MovedFile::Replaced}) {
            SCOPED_TRACE(std::string(database) + (kind == MovedFile::Removed ? ", removed" : ", replaced"));
            TestDataFolder folder{TestDataFolder::SchemaOnly};
            const QString file = ClosedDisk::real(QDir(folder.path()).filePath(QString::fromLatin1(database) + QStringLiteral(".sqlite")));
            auto s = folder.open();
            s->setSerialKeys(true, dec("0.101"));
            // Another screen's session between its calls, with a table of its own.
            auto other = folder.open();
            other->execute(QStringLiteral("CREATE TABLE #TmpAsnadMali (sanadid decimal(18,3))"));
            other->attach(QStringLiteral("Common"));
            ASSERT_EQ(unwritableSave(*s, 2), QString());  // in the -wal, not yet in the file
            const QString stored = unwritableStored(*s);
            // A checkpoint at every save of more than a few pages.
            ASSERT_EQ(sqlite3_exec(s->handle(), "PRAGMA wal_autocheckpoint = 16", nullptr, nullptr, nullptr), SQLITE_OK);
            s->begin();
            line(*s);  // a save begun before the file is taken away, committed after
            std::optional<MovedFile> moved(std::in_place, file, kind);
            const QString begun = unwritableRefusal(*s, [&] { s->commit(); });
            const auto refused = [&](const QString &message, const QString &words) {
                EXPECT_TRUE(message.contains(words)) << message.toStdString();
                EXPECT_TRUE(message.contains(os::shownPath(file))) << message.toStdString();
                EXPECT_FALSE(message.contains(QStringLiteral("فقط خواندني"))) << message.toStdString();
            };
            const QString words = kind == MovedFile::Removed ? missingWords : replacedWords;
            refused(begun, words);
            EXPECT_EQ(s->transactionCount(), 0);
            if (kind == MovedFile::Removed) {
                for (int i = 0; i < 3; ++i) {
                    SCOPED_TRACE(i);
                    refused(unwritableSave(*s, 300), missingWords);
                }
                for (const auto &w : ways) {
                    SCOPED_TRACE(w.name);
                    refused(unwritableRefusal(*s, [&] { w.save(*s, database); }), missingWords);
                }
                EXPECT_EQ(unwritableStored(*s), stored) << "nothing told stored, nothing read back";
                EXPECT_TRUE(moved->takenAwayUnchanged()) << "nothing written into the removed file";
                moved->putBack();
            }
            EXPECT_EQ(unwritableSave(*s, 300), QString()) << "the next save, in the file at the path";
            EXPECT_TRUE(moved->takenAwayUnchanged()) << "nothing written into the file taken away";
            const QString now = unwritableStored(*s);
            EXPECT_NE(now, stored);
            for (const auto &w : ways) {
                SCOPED_TRACE(w.name);
                EXPECT_EQ(unwritableRefusal(*s, [&] { w.save(*s, database); }), QString());
            }
            // The other screen's session was opened again with it: its table is told gone, once.
            try {
                other->execute(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali"));
                ADD_FAILURE() << "the temporary table went with the old file's connection";
            } catch (const DbError &e) {
                EXPECT_EQ(e.code(), kDbSessionTableGone) << e.message().toStdString();
            }
            other->execute(QStringLiteral("CREATE TABLE #TmpAsnadMali (sanadid decimal(18,3))"));
            EXPECT_EQ(unwritableScalar(*other, QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali")).toInt(), 0);
            EXPECT_EQ(unwritableRefusal(*other, [&] { unwritableSave(*other, 1); }), QString());
            const QString count = unwritableStored(*s);
            s.reset();
            other.reset();
            moved.reset();
            EXPECT_EQ(movedNewProgram(folder), QStringLiteral("ok|ok|") + count)
                << "a new program finds the folder whole with every save told stored";
        }
    }
}

// A read-only refusal while another database file of the session is gone from its path: the
// file gone is named as missing, not as read-only (the file layer's access check says "not
// writable" of a file that is not there); once it is back and the read-only file mended, the
// next save is stored.
TEST(UnwritableFile, AFileGoneAtAReadOnlyRefusalIsNamedAsMissing)
{
    server::registerServerObjects();
    ClosedDisk disk;
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString common = ClosedDisk::real(QDir(folder.path()).filePath(QStringLiteral("Common.sqlite")));
    const QString planning = ClosedDisk::real(QDir(folder.path()).filePath(QStringLiteral("ProductPlanning.sqlite")));
    ClosedDisk::close(common);  // opened read-only
    auto s = folder.open();
    s->setSerialKeys(true, dec("0.101"));
    s->beginRead();  // every database attached
    s->commit();
    const QString stored = unwritableStored(*s);
    ASSERT_TRUE(QFile::rename(planning, planning + QStringLiteral(".away")));
    const QString message =
        unwritableRefusal(*s, QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (901.101, 901, N'آزمون')"));
    EXPECT_TRUE(message.contains(os::shownPath(planning))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("ديگر در جاي خود نيست"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("فقط خواندني"))) << message.toStdString();
    ASSERT_TRUE(QFile::rename(planning + QStringLiteral(".away"), planning));
    ClosedDisk::reopen(common);
    EXPECT_EQ(unwritableStored(*s), stored);
    EXPECT_EQ(unwritableSave(*s, 1), QString()) << "the file back and the read-only one mended";
    EXPECT_NE(unwritableStored(*s), stored);
}

// In a folder that has not changed for a while, a save asks the folder whether anything in it
// changed rather than each file (the check's cost); a file removed there is still found at
// the next save and refused.
TEST(UnwritableFile, AFileTakenFromAFolderLongUnchangedIsFoundAtTheNextSave)
{
    server::registerServerObjects();
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString file = ClosedDisk::real(QDir(folder.path()).filePath(QStringLiteral("Common.sqlite")));
    auto s = folder.open();
    s->setSerialKeys(true, dec("0.101"));
    ASSERT_EQ(unwritableSave(*s, 1), QString());
    // File systems keep coarse times: the folder's last change must have settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(unwritableSave(*s, 1), QString()) << "the folder's time remembered, then trusted";
    const QString stored = unwritableStored(*s);
    std::optional<vemak::test::MovedFile> moved(std::in_place, file, vemak::test::MovedFile::Removed);
    const QString message = unwritableSave(*s, 1);
    EXPECT_TRUE(message.contains(QStringLiteral("ديگر در جاي خود نيست"))) << message.toStdString();
    EXPECT_TRUE(message.contains(os::shownPath(file))) << message.toStdString();
    EXPECT_EQ(unwritableStored(*s), stored);
    EXPECT_TRUE(moved->takenAwayUnchanged());
}

// The program closed while a database file is removed: its last connection checkpoints no
// -wal into the removed file (that would empty the -wal the copy put back needs), so the
// copy put back holds every save told stored before the removal.
TEST(UnwritableFile, AFileRemovedIsNotCheckpointedIntoWhenTheProgramCloses)
{
    server::registerServerObjects();
    for (const char *database : {"Vemak", "Common"}) {
        SCOPED_TRACE(database);
        TestDataFolder folder{TestDataFolder::SchemaOnly};
        const QString file = ClosedDisk::real(QDir(folder.path()).filePath(QString::fromLatin1(database) + QStringLiteral(".sqlite")));
        auto s = folder.open();
        s->setSerialKeys(true, dec("0.101"));
        auto reading = folder.open();  // another screen's, that only read
        EXPECT_EQ(unwritableStored(*reading), unwritableStored(*s));
        ASSERT_EQ(unwritableSave(*s, 40), QString());
        const QString stored = unwritableStored(*s);
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0) << "the saves are in the -wal";
        std::optional<vemak::test::MovedFile> moved(std::in_place, file, vemak::test::MovedFile::Removed);
        reading.reset();
        s.reset();  // the program's last connection
        EXPECT_TRUE(moved->takenAwayUnchanged()) << "no checkpoint into the removed file";
        moved->putBack();
        moved.reset();
        EXPECT_EQ(movedNewProgram(folder), QStringLiteral("ok|ok|") + stored);
    }
}

// The -shm of a database, left read-only while another program had it open, is opened
// read-only by SQLite for the whole program, every session alike, until no session has the
// file open. Once the user has mended it, the next save closes and opens again every session
// between calls with the saving one, and is stored. Run as a user the file's mode stops: as
// root the child program gives up its rights to "nobody", whose folder it is.
const char *const kShmFolderVariable = "VEMAK_SHM_FOLDER";
const char kShmRole[] = "unwritable-shm-clerk";
constexpr uid_t kNobody = 65534;

// A folder and all in it made nobody's.
bool shmGiveToNobody(const QString &path)
{
    bool given = ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        given = ::chown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0 && given;
    return given;
}

// The folders above `path` let nobody through to it.
void shmLetNobodyThrough(const QString &path)
{
    for (QDir up(path); up.cdUp() && up.path() != QStringLiteral("/");) {
        struct stat st {};
        if (::stat(QFile::encodeName(up.path()).constData(), &st) == 0)
            ::chmod(QFile::encodeName(up.path()).constData(), (st.st_mode & 07777) | S_IXOTH);
    }
}

// A save's outcome as the child tells it.
std::string shmOutcome(const QString &refusal)
{
    return refusal.isEmpty() ? std::string("stored") : refusal.toStdString();
}

int shmClerkRole()
{
    // This program's own temporary folders go with it, so that it can remove them at its end.
    if (::geteuid() == 0 &&
        (!shmGiveToNobody(qEnvironmentVariable("TMPDIR")) || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        return 3;
    server::registerServerObjects();
    const QString folder = qEnvironmentVariable(kShmFolderVariable);
    auto saving = Session::open(folder, QStringLiteral("Vemak"));
    auto other = Session::open(folder, QStringLiteral("Vemak"));  // another screen's, between its calls
    for (Session *s : {saving.get(), other.get()}) {
        s->attach(QStringLiteral("Common"));
        s->setSerialKeys(true, dec("0.101"));
        unwritableStored(*s);
    }
    other->execute(QStringLiteral("CREATE TABLE #TmpAsnadMali (sanadid decimal(18,3))"));  // its preview
    const QString stored = unwritableStored(*saving);
    vemak::test::tellParent("refused " + unwritableSave(*saving, 1).toStdString());
    vemak::test::tellParent("kept " + std::to_string(unwritableStored(*saving) == stored));
    // The user gives the file its rights back, as the message asks.
    ::chmod(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Vemak.sqlite-shm"))).constData(), 0600);
    vemak::test::tellParent("mended " + shmOutcome(unwritableSave(*saving, 1)));
    vemak::test::tellParent("other " + shmOutcome(unwritableSave(*other, 1)));
    try {
        other->execute(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali"));
        vemak::test::tellParent("preview kept");
    } catch (const DbError &e) {
        vemak::test::tellParent("preview " + std::to_string(e.code() == kDbSessionTableGone) + " " + e.message().toStdString());
    }
    vemak::test::tellParent("counts " + unwritableStored(*saving).toStdString() + " " + stored.toStdString());
    return 0;
}

const vemak::test::ChildRoleRegistration kShmClerk(kShmRole, shmClerkRole);

TEST(UnwritableFile, AReadOnlyShmMendedIsLetGoOfByEverySessionAtTheNextSave)
{
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    if (::geteuid() == 0) {
        // The folder becomes nobody's, and the folders above it let him through.
        for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            ASSERT_EQ(::chown(QFile::encodeName(f.filePath()).constData(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), kNobody, kNobody), 0);
        shmLetNobodyThrough(folder.path());
    }
    // Another program has the database open, its -shm left read-only.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> holder(db, &sqlite3_close_v2);
    ASSERT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(::chmod(QFile::encodeName(file + QStringLiteral("-shm")).constData(), 0400), 0);

    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kShmFolderVariable), folder.path());
    vemak::test::LineChild clerk(QString::fromLatin1(kShmRole), env);
    const QString refused = clerk.waitFor(QStringLiteral("refused "));
    EXPECT_TRUE(refused.contains(QStringLiteral("فقط خواندني"))) << clerk.output();
    EXPECT_TRUE(refused.contains(QStringLiteral("Vemak.sqlite-shm"))) << clerk.output();
    EXPECT_EQ(clerk.waitFor(QStringLiteral("kept ")), QStringLiteral("kept 1")) << clerk.output();
    EXPECT_EQ(clerk.waitFor(QStringLiteral("mended ")), QStringLiteral("mended stored")) << "the next save\n" << clerk.output();
    EXPECT_EQ(clerk.waitFor(QStringLiteral("other ")), QStringLiteral("other stored")) << "the other session, opened again\n"
                                                                                      << clerk.output();
    // Its preview's temporary table went with its connection: told so, in Persian.
    const QString preview = clerk.waitFor(QStringLiteral("preview "));
    EXPECT_TRUE(preview.startsWith(QStringLiteral("preview 1 "))) << clerk.output();
    EXPECT_TRUE(preview.contains(QStringLiteral("دوباره بسازيد"))) << clerk.output();
    const QStringList counts = clerk.waitFor(QStringLiteral("counts ")).split(u' ');
    ASSERT_EQ(counts.size(), 3) << clerk.output();
    EXPECT_NE(counts[1], counts[2]);
    EXPECT_TRUE(clerk.finish()) << clerk.output();
}

// A data folder the user may read but not write when the program starts: its files are
// in write-ahead mode, so reading one makes its -wal and -shm beside it. The start is refused
// in Persian naming the folder, not in SQLite's English; once the folder may be written the
// program starts. Run as a user the folder's mode stops, as the -shm test is.
const char kReadOnlyFolderRole[] = "unwritable-folder-start";

int readOnlyFolderRole()
{
    if (::geteuid() == 0 &&
        (!shmGiveToNobody(qEnvironmentVariable("TMPDIR")) || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        return 3;
    server::registerServerObjects();
    const QString folder = qEnvironmentVariable(kShmFolderVariable);
    for (const char *attempt : {"first", "mended"}) {
        try {
            auto s = Session::open(folder, QStringLiteral("Vemak"));
            s->execute(QStringLiteral("SELECT COUNT(*) FROM aLogs"));
            vemak::test::tellParent(std::string(attempt) + " started");
        } catch (const DbError &e) {
            vemak::test::tellParent(std::string(attempt) + " " + e.message().toStdString());
        }
        if (vemak::test::readParentLine() != "go")
            return 2;
    }
    return 0;
}

const vemak::test::ChildRoleRegistration kReadOnlyFolder(kReadOnlyFolderRole, readOnlyFolderRole);

TEST(UnwritableFile, ADataFolderReadOnlyAtStartIsToldInPersianNamingIt)
{
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QByteArray path = QFile::encodeName(folder.path());
    if (::geteuid() == 0) {
        for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            ASSERT_EQ(::chown(QFile::encodeName(f.filePath()).constData(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
        shmLetNobodyThrough(folder.path());
    }
    ASSERT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files).isEmpty());
    ASSERT_EQ(::chmod(path.constData(), 0500), 0);
    const auto restore = qScopeGuard([&] { ::chmod(path.constData(), 0700); });

    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kShmFolderVariable), folder.path());
    vemak::test::LineChild program(QString::fromLatin1(kReadOnlyFolderRole), env);
    const QString first = program.waitFor(QStringLiteral("first "));
    EXPECT_TRUE(first.contains(QStringLiteral("فقط خواندني"))) << program.output();
    EXPECT_TRUE(first.contains(os::shownPath(folder.path()))) << "names the folder\n" << program.output();
    EXPECT_FALSE(first.contains(QStringLiteral("readonly")) || first.contains(QStringLiteral("Cannot"))) << program.output();
    // The user gives the folder its rights back, as the message asks.
    ASSERT_EQ(::chmod(path.constData(), 0700), 0);
    program.send(QStringLiteral("go"));
    EXPECT_EQ(program.waitFor(QStringLiteral("mended ")), QStringLiteral("mended started")) << program.output();
    program.send(QStringLiteral("go"));
    EXPECT_TRUE(program.finish()) << program.output();
}

// A database file of the folder the user may not read (mode 000, or another user's): the start
// is refused in Persian naming the file, not as "Cannot open"; once the file may be read the
// program starts. Run as a user the file's mode stops, as the read-only folder test is.
TEST(UnwritableFile, ADatabaseFileTheUserMayNotReadIsToldInPersianNamingIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test gives the folder to another user, which only root may";
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Common.sqlite"));
    ASSERT_TRUE(shmGiveToNobody(folder.path()));
    shmLetNobodyThrough(folder.path());
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);

    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kShmFolderVariable), folder.path());
    vemak::test::LineChild program(QString::fromLatin1(kReadOnlyFolderRole), env);
    const QString first = program.waitFor(QStringLiteral("first "));
    EXPECT_EQ(first, QStringLiteral("first ") + QString::fromUtf16(server::folderText::kUnreadableFile).arg(os::shownPath(file)))
        << program.output();
    // The user gives the file its rights back, as the message asks.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    program.send(QStringLiteral("go"));
    EXPECT_EQ(program.waitFor(QStringLiteral("mended ")), QStringLiteral("mended started")) << program.output();
    program.send(QStringLiteral("go"));
    EXPECT_TRUE(program.finish()) << program.output();
}

// A file-size limit (ulimit -f, prlimit --fsize) just above the warehouse database, set on the
// running program from outside: a save that grows its -wal past it ended the program
// (SIGXFSZ). The program sets the signal aside as it starts, so the save is refused in Persian
// naming the file that cannot grow, nothing of it stays, the program goes on with its folder
// whole, and once the limit is lifted the next save is stored.
const char kSizeLimitRole[] = "unwritable-size-limit";

int sizeLimitRole()
{
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kShmFolderVariable), QStringLiteral("Vemak"));
    s->attach(QStringLiteral("Common"));
    s->setSerialKeys(true, dec("0.101"));
    const QString stored = unwritableStored(*s);
    for (const char *step : {"limited", "lifted"}) {
        vemak::test::tellParent(std::string("ready ") + step);
        if (vemak::test::readParentLine() != "save")
            return 2;
        // 300 lines of 8 KB: its -wal grows past the database file.
        vemak::test::tellParent(std::string(step) + " " + shmOutcome(unwritableSave(*s, 300)));
        vemak::test::tellParent(std::string(step) + "-kept " + std::to_string(unwritableStored(*s) == stored));
    }
    vemak::test::tellParent("whole " + unwritablePragma(*s, "main.integrity_check").toStdString() + " " +
                            unwritablePragma(*s, "Common.integrity_check").toStdString());
    return 0;
}

const vemak::test::ChildRoleRegistration kSizeLimit(kSizeLimitRole, sizeLimitRole);

TEST(UnwritableFile, AFileSizeLimitRefusesTheSaveNamingTheFileAndTheProgramGoesOn)
{
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kShmFolderVariable), folder.path());
    vemak::test::LineChild program(QString::fromLatin1(kSizeLimitRole), env);
    ASSERT_EQ(program.waitFor(QStringLiteral("ready ")), QStringLiteral("ready limited")) << program.output();

    const pid_t pid = pid_t(program.processId());
    struct rlimit unlimited {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &unlimited), 0);
    const qint64 limit = QFileInfo(file).size() + 64 * 1024;
    ASSERT_LT(QFileInfo(file + QStringLiteral("-wal")).size(), limit);
    struct rlimit limited = unlimited;
    limited.rlim_cur = rlim_t(limit);
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limited, nullptr), 0);
    program.send(QStringLiteral("save"));
    const QString refused = program.waitFor(QStringLiteral("limited "));
    EXPECT_TRUE(refused.contains(QStringLiteral("بيشترين اندازه اي كه اين سيستم براي فايلها اجازه مي دهد"))) << program.output();
    EXPECT_TRUE(refused.contains(QStringLiteral("ذخيره نشد"))) << program.output();
    EXPECT_TRUE(refused.contains(os::shownPath(file + QStringLiteral("-wal")))) << "names the file\n"
                                                                                                 << program.output();
    EXPECT_FALSE(refused.contains(os::shownPath(file))) << "the database file itself may grow\n"
                                                                          << program.output();
    EXPECT_EQ(program.waitFor(QStringLiteral("limited-kept ")), QStringLiteral("limited-kept 1")) << program.output();

    // The user lifts the limit of the running program.
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &unlimited, nullptr), 0);
    ASSERT_EQ(program.waitFor(QStringLiteral("ready ")), QStringLiteral("ready lifted")) << program.output();
    program.send(QStringLiteral("save"));
    EXPECT_EQ(program.waitFor(QStringLiteral("lifted ")), QStringLiteral("lifted stored")) << program.output();
    EXPECT_EQ(program.waitFor(QStringLiteral("lifted-kept ")), QStringLiteral("lifted-kept 0")) << program.output();
    EXPECT_EQ(program.waitFor(QStringLiteral("whole ")), QStringLiteral("whole ok ok")) << program.output();
    EXPECT_TRUE(program.finish()) << program.output();
}

// The paths a refusal names, each as the message sets it apart.
QStringList unwritableNamedPaths(const QString &message)
{
    static const QRegularExpression isolated(QStringLiteral("\u2066([^\u2069]*)\u2069"));
    QStringList out;
    for (auto it = isolated.globalMatch(message); it.hasNext();)
        out << it.next().captured(1).remove(QChar(0x200E));  // the marks that keep its parts in order
    return out;
}

// A file-size limit set on this program while its folder is open: the refusal names only the
// files the save could not write, whatever other files of the folder are past the limit. In
// write-ahead mode that is the -wal a save grows; a database file only when the checkpoint that
// would move its -wal into it cannot be done under the limit (SQLite runs it after a commit and
// keeps its failure to itself), so that the -wal grows at every save. The limit lifted, the
// next save is stored.
TEST(UnwritableFile, AFileSizeLimitRefusalNamesOnlyTheFilesTheSaveCannotWrite)
{
    server::registerServerObjects();
    const QString separators = QDir::toNativeSeparators(QStringLiteral("/"));
    for (const bool checkpointFails : {false, true}) {
        SCOPED_TRACE(checkpointFails ? "the checkpoint cannot be done" : "files past the limit the save does not write");
        TestDataFolder folder{TestDataFolder::WithDemo};
        const QString vemak = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
        auto s = folder.open();
        s->setSerialKeys(true, dec("0.101"));
        const qint64 size = QFileInfo(vemak).size();
        qint64 limit = 0;
        int lines = 300;
        QStringList expected{QDir::toNativeSeparators(vemak + QStringLiteral("-wal"))};
        if (checkpointFails) {
            // A save of about the file's size: its -wal fits under the limit, the file the
            // checkpoint makes of it does not.
            ASSERT_EQ(sqlite3_exec(s->handle(), "PRAGMA wal_autocheckpoint = 16", nullptr, nullptr, nullptr), SQLITE_OK);
            lines = int(size / 8192);
            limit = size + size / 2;
            expected << QDir::toNativeSeparators(vemak);
        } else {
            qint64 largestWal = 0;
            for (const QFileInfo &f : QDir(folder.path()).entryInfoList({QStringLiteral("*-wal")}, QDir::Files))
                largestWal = std::max(largestWal, f.size());
            limit = largestWal + 64 * 1024;
            qint64 past = 0;
            for (const QFileInfo &f : QDir(folder.path()).entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files))
                past += f.size() > limit;
            ASSERT_GE(past, 3) << "files of the folder past the limit, which the save does not write";
        }
        QString refused;
        QString first;
        QString stored;
        {
            vemak::test::FileSizeLimit limited(limit);
            ASSERT_TRUE(limited.isSet());
            if (checkpointFails) {
                first = unwritableSave(*s, lines);
                ASSERT_GT(QFileInfo(vemak + QStringLiteral("-wal")).size(), size / 2) << "the save's pages are in the -wal";
            }
            stored = unwritableStored(*s);
            refused = unwritableSave(*s, lines);
        }
        EXPECT_EQ(first, QString()) << "the first save's -wal fits: " << first.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("بيشترين اندازه اي كه اين سيستم براي فايلها اجازه مي دهد"))) << refused.toStdString();
        QStringList named = unwritableNamedPaths(refused);
        named.sort();
        expected.sort();
        EXPECT_EQ(named, expected) << refused.toStdString();
        for (const QString &path : named)
            EXPECT_TRUE(path.startsWith(separators)) << "the path whole, its first separator first";
        EXPECT_EQ(unwritableStored(*s), stored) << "nothing of the refused save stays";
        EXPECT_EQ(unwritableSave(*s, 1), QString()) << "the limit lifted";
        EXPECT_NE(unwritableStored(*s), stored);
        EXPECT_EQ(unwritablePragma(*s, "main.integrity_check"), QStringLiteral("ok"));
    }
}

// A save refused at the file-size limit while another database of the session, which the save
// does not write, has a -wal past the limit: the refusal names only the -wal of the file the
// save writes, and as the user gave the data folder, here a link to it.
TEST(UnwritableFile, AFileSizeLimitRefusalNamesOnlyTheSavesFilesAsTheFolderWasGiven)
{
    server::registerServerObjects();
    TestDataFolder folder{TestDataFolder::WithDemo};
    vemak::test::TempDir links;
    const QString given = links.file(QStringLiteral("داده‌ها"));
    ASSERT_TRUE(QFile::link(folder.path(), given));
    // Another program has written the supplier database and keeps its -wal.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("Dededizer.sqlite"))).constData(),
                              &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> holder(other, &sqlite3_close_v2);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA wal_autocheckpoint = 0; CREATE TABLE grown (x); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO grown SELECT randomblob(8000) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    auto s = Session::open(given, QStringLiteral("Vemak"));
    s->setSerialKeys(true, dec("0.101"));
    s->attach(QStringLiteral("Common"));
    s->attach(QStringLiteral("Dededizer"));
    unwritableScalar(*s, QStringLiteral("SELECT COUNT(*) FROM Dededizer..sqlite_master"));
    qint64 largestWal = 0;
    for (const char *name : {"Vemak.sqlite-wal", "Common.sqlite-wal"})
        largestWal = std::max(largestWal, QFileInfo(QDir(folder.path()).filePath(QString::fromLatin1(name))).size());
    const qint64 limit = largestWal + 64 * 1024;
    ASSERT_GT(QFileInfo(QDir(folder.path()).filePath(QStringLiteral("Dededizer.sqlite-wal"))).size(), limit);
    const QString stored = unwritableStored(*s);
    QString refused;
    {
        vemak::test::FileSizeLimit limited(limit);
        ASSERT_TRUE(limited.isSet());
        refused = unwritableSave(*s, 300);
    }
    EXPECT_TRUE(refused.contains(QStringLiteral("بيشترين اندازه اي كه اين سيستم براي فايلها اجازه مي دهد"))) << refused.toStdString();
    EXPECT_EQ(unwritableNamedPaths(refused), QStringList{QDir::toNativeSeparators(QDir(given).filePath(QStringLiteral("Vemak.sqlite-wal")))})
        << refused.toStdString();
    EXPECT_EQ(unwritableStored(*s), stored) << "nothing of the refused save stays";
    EXPECT_EQ(unwritableSave(*s, 1), QString()) << "the limit lifted";
}

// A data folder whose warehouse file is a link to a file on another disk (a small tmpfs,
// mounted for the test; skipped where mounting is not permitted). The folder opens, and a
// second program on it at the same time: each one's save is stored and seen by the other.
// The file the link leads to removed, each program's next save is refused in Persian naming
// the file as the folder holds it, and a program that opens the folder then is too.
const char kLinkedRole[] = "unwritable-linked-file";

int linkedRole()
{
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kShmFolderVariable), QStringLiteral("Vemak"));
    s->setSerialKeys(true, dec("0.101"));
    s->attach(QStringLiteral("Common"));
    for (std::string line; (line = vemak::test::readParentLine()) != "end";) {
        if (line == "save")
            vemak::test::tellParent("saved " + shmOutcome(unwritableSave(*s, 1)));
        else if (line == "read")
            vemak::test::tellParent("stored " + unwritableStored(*s).toStdString());
    }
    return 0;
}

const vemak::test::ChildRoleRegistration kLinked(kLinkedRole, linkedRole);

TEST(UnwritableFile, AFolderWhoseFileIsALinkToAnotherDiskOpensAndNamesTheFileAsGiven)
{
    server::registerServerObjects();
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    const QByteArray mountPoint = QFile::encodeName(disk.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=32m") != 0)
        GTEST_SKIP() << "another disk cannot be mounted here: " << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite"));
    const QString target = QDir(disk.path()).filePath(QStringLiteral("warehouse.sqlite"));
    ASSERT_TRUE(QFile::copy(file, target));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(target, file));
    {
        auto s = folder.open();
        s->setSerialKeys(true, dec("0.101"));
        s->attach(QStringLiteral("Common"));
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kShmFolderVariable), folder.path());
        vemak::test::LineChild other(QString::fromLatin1(kLinkedRole), env);
        const QString before = unwritableStored(*s);
        ASSERT_EQ(unwritableSave(*s, 1), QString());
        other.send(QStringLiteral("read"));
        EXPECT_EQ(other.waitFor(QStringLiteral("stored ")), QStringLiteral("stored ") + unwritableStored(*s)) << other.output();
        other.send(QStringLiteral("save"));
        ASSERT_EQ(other.waitFor(QStringLiteral("saved ")), QStringLiteral("saved stored")) << other.output();
        const QString both = unwritableStored(*s);
        EXPECT_NE(both, before);
        other.send(QStringLiteral("read"));
        EXPECT_EQ(other.waitFor(QStringLiteral("stored ")), QStringLiteral("stored ") + both) << other.output();
        EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("-wal"))) << "the -wal lies beside the file the link leads to";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));

        ASSERT_TRUE(QFile::remove(target));
        const QString shown = vemak::os::shownPath(file);
        const QString refused = unwritableSave(*s, 1);
        EXPECT_TRUE(refused.contains(QStringLiteral("ديگر در جاي خود نيست"))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(shown)) << "the file as the folder holds it\n" << refused.toStdString();
        EXPECT_FALSE(refused.contains(target)) << refused.toStdString();
        other.send(QStringLiteral("save"));
        const QString otherRefused = other.waitFor(QStringLiteral("saved "));
        EXPECT_TRUE(otherRefused.contains(QStringLiteral("ديگر در جاي خود نيست"))) << other.output();
        EXPECT_TRUE(otherRefused.contains(shown)) << other.output();
        EXPECT_EQ(unwritableStored(*s), both) << "nothing told stored";
        other.send(QStringLiteral("end"));
        EXPECT_TRUE(other.finish()) << other.output();
    }
    try {
        folder.open();
        ADD_FAILURE() << "a folder whose file is gone opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(server::folderText::kMissingFile).arg(vemak::os::shownPath(file)));
    }
}

// A save over two database files: SQLite commits one file's part after the other's, each into
// its own -wal. A limit of the file size set between the end of the second -wal, its pages
// written, and the end of its commit frame lets the first file take its part and not the second.
// The save is refused in Persian naming the -wal that cannot grow, and a new program finds
// nothing of it in either file: in both orders of the files, and with the limit on the first.
struct SaveSide {
    const char *database;
    const char *table;  // in the schema the session gives the database
    int width;          // characters of text a row
    int largeRows;      // rows of a part some ten pages large
};

qint64 sideRows(Session &s, const SaveSide &side)
{
    return unwritableScalar(s, QStringLiteral("SELECT COUNT(*) FROM %1..%2").arg(QString::fromLatin1(side.database),
                                                                                  QString::fromLatin1(side.table)))
        .toLongLong();
}

void writeSide(Session &s, const char *schema, const SaveSide &side, int rows)
{
    const bool logs = qstrcmp(side.table, "aLogs") == 0;
    const QByteArray sql = QByteArray("WITH RECURSIVE n(i) AS (SELECT 5000 UNION ALL SELECT i + 1 FROM n WHERE i < 5000 + ") +
                           QByteArray::number(rows - 1) + ") INSERT INTO \"" + schema + "\"." + side.table +
                           (logs ? " (LogSN, FieldsName) SELECT i + 0.101, " : " (SystemSN, SystemNO, Sharh) SELECT i + 0.101, i, ") +
                           "printf('%." + QByteArray::number(side.width) + "c', 'x') FROM n";
    ASSERT_EQ(sqlite3_exec(s.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(s.handle());
}

TEST(UnwritableFile, ASaveOverTwoFilesOneOfWhichCannotTakeItsCommitStoresNothingOfIt)
{
    server::registerServerObjects();
    const SaveSide vemak{"Vemak", "aLogs", 3000, 12};
    const SaveSide common{"Common", "uSystem", 90, 300};
    struct Case {
        SaveSide first;  // the session's own database, committed first
        SaveSide second;
        bool secondLimited;
    };
    constexpr qint64 kFrame = 4096 + 24;
    for (const Case &c : {Case{vemak, common, true}, Case{common, vemak, true}, Case{vemak, common, false}}) {
        SCOPED_TRACE(std::string(c.first.database) + " then " + c.second.database + (c.secondLimited ? ", second limited" : ", first limited"));
        TestDataFolder folder{TestDataFolder::SchemaOnly};
        auto s = folder.open(QString::fromLatin1(c.first.database));
        s->attach(QString::fromLatin1(c.second.database));
        const qint64 firstBefore = sideRows(*s, c.first);
        const qint64 secondBefore = sideRows(*s, c.second);
        ASSERT_EQ(sqlite3_wal_checkpoint_v2(s->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
        const QString firstWal = QString::fromUtf8(sqlite3_db_filename(s->handle(), "main")) + QStringLiteral("-wal");
        const QString secondWal = QString::fromUtf8(sqlite3_db_filename(s->handle(), c.second.database)) + QStringLiteral("-wal");
        const QString limitedWal = c.secondLimited ? secondWal : firstWal;

        // The limited file's part is the larger: the other's -wal ends a frame and more before it.
        s->begin();
        writeSide(*s, "main", c.first, c.secondLimited ? 1 : c.first.largeRows);
        writeSide(*s, c.second.database, c.second, c.secondLimited ? c.second.largeRows : 1);
        ASSERT_EQ(sqlite3_db_cacheflush(s->handle()), SQLITE_OK);
        const qint64 limitedEnd = QFileInfo(limitedWal).size();
        const qint64 otherEnd = QFileInfo(c.secondLimited ? firstWal : secondWal).size();
        const qint64 limit = limitedEnd + kFrame / 2;
        ASSERT_LE(otherEnd + kFrame, limit) << "the other file's part and its commit fit under the limit";
        QString message;
        {
            vemak::test::FileSizeLimit limited(limit);
            ASSERT_TRUE(limited.isSet());
            message = unwritableRefusal(*s, [&] { s->commit(); });
        }
        EXPECT_TRUE(message.contains(QStringLiteral("ذخيره نشد"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("بيشترين اندازه"))) << message.toStdString();
        EXPECT_TRUE(message.contains(os::shownPath(limitedWal))) << message.toStdString();
        s.reset();

        // A new program, on the files as the disk has them.
        auto after = folder.open(QString::fromLatin1(c.first.database));
        after->attach(QString::fromLatin1(c.second.database));
        EXPECT_EQ(sideRows(*after, c.first), firstBefore);
        EXPECT_EQ(sideRows(*after, c.second), secondBefore);
        EXPECT_EQ(unwritablePragma(*after, "main.integrity_check"), QStringLiteral("ok"));
        // The same save goes through once the files may grow.
        after->begin();
        writeSide(*after, "main", c.first, 1);
        writeSide(*after, c.second.database, c.second, c.second.largeRows);
        after->commit();
        EXPECT_EQ(sideRows(*after, c.first), firstBefore + 1);
        EXPECT_EQ(sideRows(*after, c.second), secondBefore + c.second.largeRows);
    }
}

// After a checkpoint SQLite writes each -wal anew from its start, over the frames of the log
// before: a save over two files then commits into room its -wal files have. Under a limit at
// their sizes it is stored, and no -wal grows (room made past the end at every save would grow
// them without end).
TEST(UnwritableFile, ASaveOverTwoFilesIntoLogsBegunAnewNeedsNoRoomPastTheirEnds)
{
    server::registerServerObjects();
    const SaveSide vemak{"Vemak", "aLogs", 3000, 12};
    const SaveSide common{"Common", "uSystem", 90, 300};
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    auto s = folder.open();
    s->attach(QStringLiteral("Common"));
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(s->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    s->begin();
    writeSide(*s, "main", vemak, vemak.largeRows);
    writeSide(*s, "Common", common, common.largeRows);
    s->commit();
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(s->handle(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr), SQLITE_OK);
    const QString vemakWal = QString::fromUtf8(sqlite3_db_filename(s->handle(), "main")) + QStringLiteral("-wal");
    const QString commonWal = QString::fromUtf8(sqlite3_db_filename(s->handle(), "Common")) + QStringLiteral("-wal");
    const qint64 vemakSize = QFileInfo(vemakWal).size();
    const qint64 commonSize = QFileInfo(commonWal).size();
    const qint64 vemakBefore = sideRows(*s, vemak);
    const qint64 commonBefore = sideRows(*s, common);

    QString message;
    {
        vemak::test::FileSizeLimit limited(std::min(vemakSize, commonSize));
        ASSERT_TRUE(limited.isSet());
        message = unwritableRefusal(*s, [&] {
            s->begin();
            s->execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (9000.101, 'anew')"));
            s->execute(QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (9000.101, 9000, N'آزمون')"));
            s->commit();
        });
    }
    EXPECT_EQ(message, QString());
    EXPECT_EQ(QFileInfo(vemakWal).size(), vemakSize);
    EXPECT_EQ(QFileInfo(commonWal).size(), commonSize);
    s.reset();
    auto after = folder.open();
    after->attach(QStringLiteral("Common"));
    EXPECT_EQ(sideRows(*after, vemak), vemakBefore + 1);
    EXPECT_EQ(sideRows(*after, common), commonBefore + 1);
}

// A disk's I/O error on the second file's commit after the first file's took its part (room
// made for both): the refusal says which part was stored and which not, naming each database
// and its file, and never that nothing was stored; a new program finds just that. The error
// on the first file leaves nothing stored, and is told so.
TEST(UnwritableFile, ACommitThatReachedOneFileOfTwoTellsWhichPartWasStored)
{
    server::registerServerObjects();
    ClosedDisk disk;
    const SaveSide vemak{"Vemak", "aLogs", 3000, 12};
    const SaveSide common{"Common", "uSystem", 90, 300};
    for (const bool secondFails : {true, false}) {
        SCOPED_TRACE(secondFails ? "the second file's commit fails" : "the first file's commit fails");
        TestDataFolder folder{TestDataFolder::SchemaOnly};
        auto s = folder.open();
        s->attach(QStringLiteral("Common"));
        const qint64 vemakBefore = sideRows(*s, vemak);
        const qint64 commonBefore = sideRows(*s, common);
        const QString vemakFile = QString::fromUtf8(sqlite3_db_filename(s->handle(), "main"));
        const QString commonFile = QString::fromUtf8(sqlite3_db_filename(s->handle(), "Common"));
        const QString failing = (secondFails ? commonFile : vemakFile) + QStringLiteral("-wal");
        s->begin();
        writeSide(*s, "main", vemak, 1);
        writeSide(*s, "Common", common, 1);
        ASSERT_EQ(sqlite3_db_cacheflush(s->handle()), SQLITE_OK);
        // Its pages are in; the frame that commits it is not.
        ClosedDisk::failWritesFrom(failing, QFileInfo(failing).size());
        const QString message = unwritableRefusal(*s, [&] { s->commit(); });
        s.reset();
        ClosedDisk::failWritesFrom(failing, std::numeric_limits<qint64>::max());

        auto after = folder.open();
        after->attach(QStringLiteral("Common"));
        const QString vemakNamed = QStringLiteral("پايگاه داده Vemak (فايل %1)").arg(os::shownPath(vemakFile));
        const QString commonNamed = QStringLiteral("پايگاه داده Common (فايل %1)").arg(os::shownPath(commonFile));
        if (secondFails) {
            EXPECT_EQ(sideRows(*after, vemak), vemakBefore + 1);
            EXPECT_EQ(sideRows(*after, common), commonBefore);
            EXPECT_TRUE(message.contains(QStringLiteral("فقط بخشي از آن ذخيره شد"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("آنچه در ") + vemakNamed + QStringLiteral(" بود ذخيره شده است"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("آنچه در ") + commonNamed + QStringLiteral(" بود ذخيره نشد"))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("اطلاعات قبلي سالم است"))) << message.toStdString();
        } else {
            EXPECT_EQ(sideRows(*after, vemak), vemakBefore);
            EXPECT_EQ(sideRows(*after, common), commonBefore);
            EXPECT_TRUE(message.contains(QStringLiteral("خطاي ديسك"))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("بخشي از آن"))) << message.toStdString();
        }
        EXPECT_EQ(unwritablePragma(*after, "main.integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(unwritablePragma(*after, "Common.integrity_check"), QStringLiteral("ok"));
    }
}

// The goods window's save: the goods item in the warehouse database and its request type in
// the supplier database, one transaction, as the window writes them.
QString saveGoods(Session &s, const QString &name, const QString &type)
{
    return unwritableRefusal(s, [&] {
        s.begin();
        s.execute(QStringLiteral("UPDATE aKala SET Dsc = ? WHERE KalaSN = 40.101"), {name});
        s.execute(QStringLiteral("EXEC _tTKhadamatXKala_Delete 2.101, 40.101"));
        s.execute(QStringLiteral("EXEC _tTKhadamatXKala_Insert 0.111, ?, 2.101, 40.101"), {decValue(type.toLatin1().constData())});
        s.commit();
    });
}

// The goods item and its request type as a new program finds them.
QString storedGoods(const QString &folder)
{
    auto s = Session::open(folder, QStringLiteral("Vemak"));
    return unwritableScalar(*s, QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101")).toString() + u'|' +
           dbvalue::toText(unwritableScalar(*s, QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101")));
}

// A two-file save stored whole, then another program begins one file's log anew (a TRUNCATE
// checkpoint): a reading procedure that refuses later gives its own refusal, never that the
// stored save was stored in part.
TEST(UnwritableFile, ARefusalAfterAStoredSaveOverTwoFilesIsItsOwnNotAPartStored)
{
    server::registerServerObjects();
    TestDataFolder folder;
    auto s = folder.open();
    ASSERT_EQ(saveGoods(*s, QStringLiteral("بلبرينگ ثبت شده"), QStringLiteral("4.111")), QString());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("Dededizer.sqlite"))).constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    int log = -1;
    int moved = -1;
    // A connection knows its file's log once it has read the file.
    ASSERT_EQ(sqlite3_exec(other, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &moved), SQLITE_OK);
    EXPECT_EQ(log, 0) << "the log begun anew";
    sqlite3_close_v2(other);

    const QString message = unwritableRefusal(*s, QStringLiteral("EXEC CheckAsnadMali 2, 1"));
    EXPECT_TRUE(message.contains(QStringLiteral("سند موقت مالي 1 در سيستم مالي موجود است"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("بخشي از آن"))) << message.toStdString();
    EXPECT_EQ(storedGoods(folder.path()), QStringLiteral("بلبرينگ ثبت شده|4.111"));
}

// The goods save swept over `steps`, each step set up by `limit` around the save (a full disk,
// a file-size limit): at every step the whole save is stored or nothing of it, as a new program
// finds it, and a refusal is told only of a save nothing of which was stored.
void sweepGoodsSave(const QString &folder, const QList<qint64> &steps,
                    const std::function<QString(qint64, const std::function<QString()> &)> &limit, int &refused, int &stored)
{
    const QStringList types{QStringLiteral("4.111"), QStringLiteral("2.111")};
    QString before = storedGoods(folder);
    for (int i = 0; i < steps.size(); ++i) {
        const QString name = QStringLiteral("بلبرينگ %1").arg(i);
        const QString type = types[i % 2];
        QString message;
        {
            // The program at work before the save: every database attached, each -wal and -shm
            // made, as a window shown before the save has them.
            auto s = Session::open(folder, QStringLiteral("Vemak"));
            s->begin();
            s->rollback();
            message = limit(steps[i], [&] { return saveGoods(*s, name, type); });
        }
        const QString after = storedGoods(folder);
        const QString whole = name + u'|' + type;
        SCOPED_TRACE("step " + std::to_string(steps[i]) + ": " + message.toStdString());
        if (message.isEmpty()) {
            EXPECT_EQ(after, whole);
            ++stored;
        } else {
            EXPECT_EQ(after, before) << "told not stored";
            EXPECT_TRUE(message.contains(QStringLiteral("نشد"))) << message.toStdString();
            ++refused;
        }
        before = after;
    }
}

// A real full disk, a small tmpfs with 0 to 200 KiB left by steps of 4 KiB, the rest taken by
// a file of the exact size.
TEST(UnwritableFile, TheGoodsSaveOnAFullDiskIsStoredWholeOrNotAtAllAtEveryRoomLeft)
{
    server::registerServerObjects();
    TestDataFolder folder;
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files))
        bytes += f.size();
    // The data folder on the small disk.
    vemak::test::SmallDisk disk(folder.path(), std::max<qint64>(12 << 20, bytes + (4 << 20)));
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << disk.error().toStdString();

    QList<qint64> left;
    for (qint64 k = 0; k <= 200; k += 4)
        left << k * 1024;
    int refused = 0;
    int stored = 0;
    sweepGoodsSave(folder.path(), left, [&](qint64 room, const std::function<QString()> &save) {
        EXPECT_TRUE(disk.leave(room)) << "room " << room;
        const QString message = save();
        disk.empty();
        return message;
    }, refused, stored);
    EXPECT_GT(refused, 0) << "the fullest disk refuses";
    EXPECT_GT(stored, 0) << "the emptiest stores";
}

// The same save under a file-size limit swept by steps of 4 KiB past both -wal ends.
TEST(UnwritableFile, TheGoodsSaveUnderAFileSizeLimitIsStoredWholeOrNotAtAll)
{
    server::registerServerObjects();
    TestDataFolder folder;
    QList<qint64> limits;
    for (qint64 k = 0; k <= 64; k += 4)
        limits << 32 + k * 1024;
    int refused = 0;
    int stored = 0;
    sweepGoodsSave(folder.path(), limits, [&](qint64 limit, const std::function<QString()> &save) {
        vemak::test::FileSizeLimit limited(limit);
        EXPECT_TRUE(limited.isSet());
        return save();
    }, refused, stored);
    EXPECT_GT(refused, 0);
    EXPECT_GT(stored, 0);
}

}  // namespace
