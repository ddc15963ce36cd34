// A write the data folder cannot take: a file at its size limit, a full disk, a database file,
// its -wal or the folder read-only. The clerk reads in Persian what happened, what blocks (the
// file, else the folder) and what to do; nothing of the refused work stays, the file stays
// whole, and once the user has mended what was named the next save is stored.

#include "platform/base/DbTypes.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <sqlite3.h>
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

// SQLite's file layer as a user who does not own the data folder meets it. The tests run as
// root, whom no file mode stops, so what a case closes is refused here as the unix layer
// refuses what its mode closes: a file opened for writing is opened read-only, a -wal or
// journal that cannot be made in a closed folder is SQLITE_READONLY_DIRECTORY, and access()
// says no. A full disk fails every write with SQLITE_FULL. It is the default layer while it
// lives: the connections opened through it must be closed first.
class ClosedDisk {
public:
    ClosedDisk()
    {
        Faults &f = faults();
        f.base = sqlite3_vfs_find(nullptr);
        m_vfs = *f.base;
        m_vfs.zName = "vemak-closed-disk";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &ClosedDisk::openFile;
        m_vfs.xAccess = &ClosedDisk::access;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ClosedDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        faults().closed.clear();
        faults().full = false;
    }
    ClosedDisk(const ClosedDisk &) = delete;
    ClosedDisk &operator=(const ClosedDisk &) = delete;

    // The path as SQLite names it (its folder's links resolved).
    static QString real(const QString &path)
    {
        const QFileInfo info(path);
        return QDir(info.absolutePath()).canonicalPath() + u'/' + info.fileName();
    }
    static void close(const QString &path) { faults().closed.insert(real(path)); }
    static void reopen(const QString &path) { faults().closed.remove(real(path)); }
    static void setFull(bool full) { faults().full = full; }

private:
    struct Faults {
        sqlite3_vfs *base = nullptr;
        QSet<QString> closed;
        bool full = false;
        // The layer's own ways with a file, each with its writes that may fail.
        std::list<std::pair<const sqlite3_io_methods *, sqlite3_io_methods>> methods;
    };
    static Faults &faults()
    {
        static Faults f;
        return f;
    }

    static int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        Faults &f = faults();
        if (name && (flags & SQLITE_OPEN_READWRITE)) {
            const QString path = real(QString::fromUtf8(name));
            const bool exists = QFileInfo::exists(path);
            if (exists && f.closed.contains(path)) {
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            } else if (!exists && (flags & SQLITE_OPEN_CREATE) && f.closed.contains(QFileInfo(path).absolutePath())) {
                file->pMethods = nullptr;
                return (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) ? SQLITE_READONLY_DIRECTORY
                                                                                                        : SQLITE_CANTOPEN;
            }
        }
        const int rc = f.base->xOpen(f.base, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods) {
            auto own = std::find_if(f.methods.begin(), f.methods.end(), [&](const auto &m) { return m.first == file->pMethods; });
            if (own == f.methods.end()) {
                f.methods.emplace_back(file->pMethods, *file->pMethods);
                own = std::prev(f.methods.end());
                own->second.xWrite = &ClosedDisk::write;
            }
            file->pMethods = &own->second;
        }
        return rc;
    }

    static int access(sqlite3_vfs *, const char *name, int flags, int *result)
    {
        Faults &f = faults();
        if (flags == SQLITE_ACCESS_READWRITE && f.closed.contains(real(QString::fromUtf8(name)))) {
            *result = 0;
            return SQLITE_OK;
        }
        return f.base->xAccess(f.base, name, flags, result);
    }

    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        Faults &f = faults();
        for (const auto &[base, own] : f.methods)
            if (&own == file->pMethods)
                return f.full ? SQLITE_FULL : base->xWrite(file, data, amount, offset);
        return SQLITE_IOERR_WRITE;
    }

    sqlite3_vfs m_vfs{};
};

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
        // Named as the message names: followed by a blank, or by the comma of a list.
        const auto names = [&](const QString &path) {
            const QString p = QDir::toNativeSeparators(path);
            return message.contains(p + u' ') || message.contains(p + u'،');
        };
        const QString named = c.named(folder);
        EXPECT_TRUE(names(named)) << message.toStdString();
        QStringList others{ClosedDisk::real(folder.path())};
        for (const QString &database : server::databaseNames(folder.path()))
            for (const char *suffix : {"", "-wal", "-shm"})
                others << file(folder, (database + QStringLiteral(".sqlite") + QLatin1String(suffix)).toLatin1().constData());
        for (const QString &other : std::as_const(others))
            if (other != named)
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
                EXPECT_TRUE(first.contains(QDir::toNativeSeparators(ClosedDisk::real(folder.path())) + u' ')) << first.toStdString();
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
    const QString stored = unwritableStored(*saving);
    vemak::test::tellParent("refused " + unwritableSave(*saving, 1).toStdString());
    vemak::test::tellParent("kept " + std::to_string(unwritableStored(*saving) == stored));
    // The user gives the file its rights back, as the message asks.
    ::chmod(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Vemak.sqlite-shm"))).constData(), 0600);
    vemak::test::tellParent("mended " + shmOutcome(unwritableSave(*saving, 1)));
    vemak::test::tellParent("other " + shmOutcome(unwritableSave(*other, 1)));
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
        for (QDir up(folder.path()); up.cdUp() && up.path() != QStringLiteral("/");) {
            struct stat st {};
            if (::stat(QFile::encodeName(up.path()).constData(), &st) == 0)
                ::chmod(QFile::encodeName(up.path()).constData(), (st.st_mode & 07777) | S_IXOTH);
        }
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
    const QStringList counts = clerk.waitFor(QStringLiteral("counts ")).split(u' ');
    ASSERT_EQ(counts.size(), 3) << clerk.output();
    EXPECT_NE(counts[1], counts[2]);
    EXPECT_TRUE(clerk.finish()) << clerk.output();
}

}  // namespace
