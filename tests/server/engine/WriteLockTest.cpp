// Two programs writing to one data folder: a procedure or transaction that reads and then
// writes waits for the other program's writer instead of failing, a lock held past the
// busy timeout is a Persian message naming the database and its file, the waiter leaves
// nothing behind, and a waiter never holds one database while it waits for another.
//
// The other program is this test program started again in one of the roles below (a
// writer, a holder of the lock), talking to the test in lines (support/ChildProcess.h).

#include "platform/base/DbTypes.h"
#include "platform/os/ShownPath.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "support/db/WriteLockHolder.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <thread>

using namespace vemak;
using server::Session;

namespace {

const char *const kFolderVariable = "VEMAK_WRITE_LOCK_FOLDER";
// Which writer a child is ("0", "1"), or which database a holder locks ("Vemak", "Common").
const char *const kWhichVariable = "VEMAK_WRITE_LOCK_WHICH";
const char kWriterRole[] = "write-lock-writer";
const char kHolderRole[] = "write-lock-holder";
constexpr int kCalls = 3000;       // of each procedure, in each writer
constexpr int kGoodsPerPair = 200;  // goods codes a writer assigns to one warehouse
const char *const kWarehouseType[] = {"1.101", "2.101"};  // one per writer

QVariant key(const char *text)
{
    return decValue(text);
}

// One line of the audit log through "_aLogs_Insert", as the login and the screens write it.
void logLine(Session &session, const QString &object)
{
    QList<ProcArg> args{{DbType::Decimal, ParamDirection::In, key("0.101")}, {DbType::Int32, ParamDirection::In, 1},
                        {DbType::Text, ParamDirection::In, object},         {DbType::Text, ParamDirection::In, QStringLiteral("0")},
                        {DbType::Int32, ParamDirection::In, 4},             {DbType::Text, ParamDirection::In, QStringLiteral("Test")},
                        {DbType::Text, ParamDirection::In, QString()},      {DbType::Text, ParamDirection::In, QString()},
                        {DbType::Int16, ParamDirection::In, 0},             {DbType::Text, ParamDirection::In, QStringLiteral("1")},
                        {DbType::Decimal, ParamDirection::In, key("0.101")}};
    session.call(QStringLiteral("_aLogs_Insert"), args);
}

// One goods item (a range of one code) assigned to a warehouse and type.
void assignGoods(Session &session, const QVariant &vemak, const QVariant &type, const QString &code)
{
    QList<ProcArg> args{{DbType::Decimal, ParamDirection::In, key("0.101")},
                        {DbType::Decimal, ParamDirection::In, vemak},
                        {DbType::Decimal, ParamDirection::In, type},
                        {DbType::Text, ParamDirection::In, code},
                        {DbType::Text, ParamDirection::In, code}};
    session.call(QStringLiteral("_sp_Insert_aKalaVemak"), args);
}

QStringList goodsCodes(Session &session)
{
    QStringList codes;
    const ResultSet rs = session.execute(QStringLiteral("SELECT TOP %1 KalaCode FROM aKala ORDER BY KalaCode").arg(kGoodsPerPair))
                             .resultSets.value(0);
    for (const auto &row : rs.rows)
        codes << dbvalue::toText(row.value(0));
    return codes;
}

// The warehouses the writers assign goods to: enough for kCalls calls of one code each.
int warehouseCount(int goods)
{
    return (kCalls + goods - 1) / goods;
}

QVariant warehouseKey(int index)
{
    return dbvalue::fromDecimal(Decimal(2000 + index) + dec("0.101"));
}

qint64 count(Session &session, const QString &sql, const QVariantList &params = {})
{
    return session.execute(sql, params).resultSets.value(0).value(0, 0).toLongLong();
}

// This test program run again in `role` on the folder, as writer or holder `which`.
std::unique_ptr<vemak::test::LineChild> startLockChild(const char *role, const QString &which, const QString &folder)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kFolderVariable), folder);
    env.insert(QString::fromLatin1(kWhichVariable), which);
    return std::make_unique<vemak::test::LineChild>(QString::fromLatin1(role), env);
}

// A check of a child's that failed: its message goes to the test with the child's output.
int childFailed(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
}

// ------------------------------------------------------------------ the children

// A writer: kCalls audit lines and kCalls goods assignments, once the test says "go".
int writerRole()
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const int which = qEnvironmentVariableIntValue(kWhichVariable);
    if (folder.isEmpty())
        return childFailed("no data folder");
    server::registerServerObjects();
    std::unique_ptr<Session> session = Session::open(folder, QStringLiteral("Vemak"));
    session->setBusyTimeout(20000);
    const QStringList codes = goodsCodes(*session);
    if (codes.isEmpty())
        return childFailed("no goods codes");
    const QVariant type = key(kWarehouseType[which]);
    const QString object = QStringLiteral("writer%1").arg(which);
    vemak::test::tellParent("ready");
    if (const std::string command = vemak::test::readParentLine(); command != "go")
        return childFailed("expected go, got " + command);
    int failures = 0;
    QString first;
    auto attempt = [&](const std::function<void()> &call) {
        try {
            call();
        } catch (const DbError &e) {
            if (failures++ == 0)
                first = e.message();
        }
    };
    for (int i = 0; i < kCalls; ++i) {
        attempt([&] { logLine(*session, object); });
        attempt([&] { assignGoods(*session, warehouseKey(i / int(codes.size())), type, codes[i % codes.size()]); });
    }
    vemak::test::tellParent("failures " + std::to_string(failures) + ' ' + first.toStdString());
    return failures == 0 ? 0 : childFailed(first.toStdString());
}
const vemak::test::ChildRoleRegistration kWriter(kWriterRole, writerRole);

// A program that holds the write lock: of the whole warehouse session (a transaction with
// an audit line in it) for "Vemak", of the Common database alone for "Common". It obeys
// "commit MS", "rollback MS" (after MS milliseconds) and "probe MS": after MS
// milliseconds, write a line to the warehouse database from a connection of its own.
int holderRole()
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const QString which = qEnvironmentVariable(kWhichVariable);
    if (folder.isEmpty())
        return childFailed("no data folder");
    server::registerServerObjects();
    std::unique_ptr<Session> session;
    sqlite3 *common = nullptr;
    if (which == u"Vemak") {
        session = Session::open(folder, QStringLiteral("Vemak"));
        session->begin();
        logLine(*session, QStringLiteral("holder"));
    } else {
        if (sqlite3_open_v2(server::databaseFile(folder, QStringLiteral("Common")).toUtf8().constData(), &common,
                            SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return childFailed("Common does not open");
        if (sqlite3_exec(common, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return childFailed(std::string("Common is not locked: ") + sqlite3_errmsg(common));
    }
    vemak::test::tellParent("holding");
    for (;;) {
        const std::string command = vemak::test::readParentLine();
        const auto space = command.find(' ');
        const std::string verb = command.substr(0, space);
        const int ms = space == std::string::npos ? 0 : std::stoi(command.substr(space + 1));
        // How long the lock is held, or when the probe writes, is the scenario itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (verb == "probe") {
            sqlite3 *vemak = nullptr;
            sqlite3_open_v2(server::databaseFile(folder, QStringLiteral("Vemak")).toUtf8().constData(), &vemak,
                            SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(vemak, 1000);
            const int rc = sqlite3_exec(vemak,
                                        "BEGIN IMMEDIATE; INSERT INTO aLogs (LogSN, TableName) VALUES (777777.5, 'probe'); "
                                        "COMMIT",
                                        nullptr, nullptr, nullptr);
            vemak::test::tellParent(rc == SQLITE_OK ? "probe wrote" : std::string("probe failed: ") + sqlite3_errmsg(vemak));
            sqlite3_close_v2(vemak);
            continue;
        }
        const bool commit = verb == "commit";
        if (session) {
            if (commit)
                session->commit();
            else
                session->rollback();
        } else {
            sqlite3_exec(common, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(common);
        }
        vemak::test::tellParent("released");
        return 0;
    }
}
const vemak::test::ChildRoleRegistration kHolder(kHolderRole, holderRole);

// ------------------------------------------------------------------ the tests

TEST(WriteLock, TwoProgramsWritingAtOnceLoseNothing)
{
    vemak::test::TestDataFolder folder;
    int warehouses = 0;
    qint64 logsBefore = 0;
    {
        auto session = folder.open();
        warehouses = warehouseCount(int(goodsCodes(*session).size()));
        for (int w = 0; w < warehouses; ++w)
            session->execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) "
                                            "VALUES (?, ?, N'وماک آزمون', 0.101, 1)"),
                             {warehouseKey(w), 2000 + w});
        logsBefore = count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs"));
    }
    const auto first = startLockChild(kWriterRole, QStringLiteral("0"), folder.path());
    const auto second = startLockChild(kWriterRole, QStringLiteral("1"), folder.path());
    ASSERT_FALSE(first->waitFor(QStringLiteral("ready")).isEmpty()) << first->output();
    ASSERT_FALSE(second->waitFor(QStringLiteral("ready")).isEmpty()) << second->output();
    first->send(QStringLiteral("go"));
    second->send(QStringLiteral("go"));
    EXPECT_EQ(first->waitFor(QStringLiteral("failures"), 120000), QStringLiteral("failures 0")) << first->output();
    EXPECT_EQ(second->waitFor(QStringLiteral("failures"), 120000), QStringLiteral("failures 0")) << second->output();
    ASSERT_TRUE(first->finish()) << first->output();
    ASSERT_TRUE(second->finish()) << second->output();

    auto session = folder.open();
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = ?"), {QStringLiteral("writer%1").arg(which)}),
                  kCalls);
        const QVariant type = key(kWarehouseType[which]);
        EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aKalaVemak WHERE VemakID >= 2000 AND NoeVemakID = ?"), {type}),
                  kCalls);
        EXPECT_EQ(count(*session,
                        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT KalaID, VemakID FROM aKalaVemak "
                                       "WHERE VemakID >= 2000 AND NoeVemakID = ?) d"),
                        {type}),
                  kCalls)
            << "a goods item assigned twice to a warehouse";
    }
    // The log lines of the site took consecutive serials: none was given twice or lost.
    const ResultSet serials = session->execute(QStringLiteral("SELECT COUNT(*), MAX(FLOOR(LogSN)) - MIN(FLOOR(LogSN)) + 1 FROM aLogs "
                                                              "WHERE TableName LIKE 'writer%'"))
                                  .resultSets.value(0);
    EXPECT_EQ(serials.value(0, 0).toLongLong(), 2 * kCalls);
    EXPECT_EQ(dbvalue::toDecimal(serials.value(0, 1)).value_or(Decimal()), Decimal(2 * kCalls));
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs")), logsBefore + 2 * kCalls);
}

class HeldLock : public ::testing::Test {
protected:
    // Another program holding the write lock of `database` (see holderRole()), and a session
    // of this one that waits `timeoutMs` for it.
    std::unique_ptr<vemak::test::LineChild> holding(const QString &database, int timeoutMs)
    {
        auto holder = startLockChild(kHolderRole, database, folder.path());
        EXPECT_FALSE(holder->waitFor(QStringLiteral("holding")).isEmpty()) << holder->output();
        session = folder.open();
        session->setBusyTimeout(timeoutMs);
        return holder;
    }
    // The audit lines of `object`, as a third program reads them.
    qint64 lines(const QString &object)
    {
        auto reader = folder.open();
        return count(*reader, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = ?"), {object});
    }
    static qint64 elapsedOf(const std::function<void()> &work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.elapsed();
    }
    // The DbError that `work` throws; fails the test when it throws none.
    static DbError errorOf(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const DbError &e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return DbError(QString());
    }

    vemak::test::TestDataFolder folder;
    std::unique_ptr<Session> session;
};

TEST_F(HeldLock, AWriterWaitsForTheLockAndGoesOnWhenItIsReleased)
{
    auto holder = holding(QStringLiteral("Vemak"), 20000);
    holder->send(QStringLiteral("commit 300"));
    // The audit procedure reads the last serial, then writes: it waits for the holder's
    // commit instead of failing when its read would turn into a write.
    const qint64 waited = elapsedOf([&] { logLine(*session, QStringLiteral("waiter")); });
    EXPECT_GE(waited, 250);
    ASSERT_TRUE(holder->finish()) << holder->output();
    EXPECT_EQ(lines(QStringLiteral("holder")), 1);
    EXPECT_EQ(lines(QStringLiteral("waiter")), 1);

    // A T-SQL transaction likewise waits at its BEGIN TRAN.
    auto again = holding(QStringLiteral("Vemak"), 20000);
    again->send(QStringLiteral("rollback 300"));
    session->execute(QStringLiteral("BEGIN TRAN; INSERT INTO aLogs (LogSN, TableName) VALUES (888888.5, 'batch'); COMMIT TRAN"));
    ASSERT_TRUE(again->finish()) << again->output();
    EXPECT_EQ(lines(QStringLiteral("batch")), 1);
    EXPECT_EQ(lines(QStringLiteral("holder")), 1) << "the second holder's line was rolled back";
}

TEST_F(HeldLock, PastItsTimeoutAWriterGetsThePersianMessageAndLeavesNothing)
{
    auto holder = holding(QStringLiteral("Vemak"), 300);
    const QString file = os::shownPath(server::databaseFile(folder.path(), QStringLiteral("Vemak")));

    const struct {
        const char *what;
        std::function<void()> work;
    } waiters[] = {
        {"a procedure that writes", [&] { logLine(*session, QStringLiteral("waiter")); }},
        {"a T-SQL transaction",
         [&] {
             session->execute(QStringLiteral("BEGIN TRAN; INSERT INTO aLogs (LogSN, TableName) VALUES (888888.5, 'waiter'); "
                                             "COMMIT TRAN"));
         }},
        {"a client transaction", [&] { session->begin(); }},
    };
    for (const auto &w : waiters) {
        SCOPED_TRACE(w.what);
        DbError error{QString()};
        const qint64 waited = elapsedOf([&] { error = errorOf(w.work); });
        EXPECT_GE(waited, 300);
        EXPECT_EQ(error.code() & 0xff, SQLITE_BUSY);
        EXPECT_EQ(error.message(),
                  u8("برنامه ديگري در حال نوشتن در پايگاه داده Vemak (فايل %1) است و پس از 0.3 ثانيه انتظار كار آن "
                     "تمام نشد. لطفا كمي بعد دوباره سعي كنيد.")
                      .arg(file));
        EXPECT_EQ(session->transactionCount(), 0);
        EXPECT_TRUE(sqlite3_get_autocommit(session->handle())) << "the session holds nothing";
    }

    // A procedure registered as reading only takes no lock: it answers at once.
    QList<ProcArg> vemak{{DbType::Decimal, ParamDirection::InOut, key("1.101")},
                         {DbType::Decimal, ParamDirection::InOut, key("0.101")},
                         {DbType::Text, ParamDirection::Out, QVariant()}};
    session->call(QStringLiteral("sp_GetVemakSN"), vemak);
    EXPECT_EQ(dbvalue::toDecimal(vemak[0].value), dec("1.101"));

    holder->send(QStringLiteral("rollback 0"));
    ASSERT_TRUE(holder->finish()) << holder->output();
    EXPECT_EQ(lines(QStringLiteral("holder")), 0) << "the holder's own unfinished work is rolled back";
    EXPECT_EQ(lines(QStringLiteral("waiter")), 0) << "nothing of the refused calls was written";
    // The same session writes once the lock is free.
    logLine(*session, QStringLiteral("waiter"));
    EXPECT_EQ(lines(QStringLiteral("waiter")), 1);
}

TEST_F(HeldLock, AWaiterHoldsNoDatabaseWhileItWaitsForAnother)
{
    // The other program writes to Common only. Waiting for it must not keep the warehouse
    // database locked: two programs that each held one and waited for the other would
    // both wait out their timeouts.
    auto holder = holding(QStringLiteral("Common"), 1500);
    holder->send(QStringLiteral("probe 300"));
    const DbError error = errorOf([&] { logLine(*session, QStringLiteral("waiter")); });
    EXPECT_TRUE(error.message().contains(QStringLiteral("Common"))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(
        os::shownPath(server::databaseFile(folder.path(), QStringLiteral("Common")))))
        << error.message().toStdString();
    EXPECT_EQ(holder->waitFor(QStringLiteral("probe")), QStringLiteral("probe wrote")) << holder->output();
    holder->send(QStringLiteral("commit 0"));
    ASSERT_TRUE(holder->finish()) << holder->output();
    EXPECT_EQ(lines(QStringLiteral("probe")), 1);
    EXPECT_EQ(lines(QStringLiteral("waiter")), 0);
}

// ------------------------------------------------------------------ one program

TEST(WriteLockNesting, AProcedureInsideATransactionIsPartOfIt)
{
    vemak::test::TestDataFolder folder;
    auto session = folder.open();
    auto lines = [&] { return count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'nested'")); };
    session->begin();
    logLine(*session, QStringLiteral("nested"));
    EXPECT_EQ(session->transactionCount(), 1);
    session->rollback();
    EXPECT_EQ(lines(), 0);
    session->execute(QStringLiteral("BEGIN TRAN; EXEC _aLogs_Insert 0.101, 1, 'nested', '0', 4, 'Test', '', '', 0, '1', 0.101; "
                                    "ROLLBACK TRAN"));
    EXPECT_EQ(lines(), 0);
    session->execute(QStringLiteral("BEGIN TRAN; EXEC _aLogs_Insert 0.101, 1, 'nested', '0', 4, 'Test', '', '', 0, '1', 0.101; "
                                    "COMMIT TRAN"));
    EXPECT_EQ(lines(), 1);
}

TEST(WriteLockNesting, ADatabaseAttachedAfterTheFirstWriterIsLockedByTheNext)
{
    // The session keeps its BEGIN IMMEDIATE between calls; a database it attaches later
    // must be in the next writer's lock all the same.
    vemak::test::TestDataFolder folder;
    auto session = folder.open();
    session->setBusyTimeout(300);
    logLine(*session, QStringLiteral("first"));
    ASSERT_TRUE(QFile::copy(server::databaseFile(folder.path(), QStringLiteral("Khazaneh")),
                            QDir(folder.path()).filePath(QStringLiteral("Extra.sqlite"))));
    session->attach(QStringLiteral("Extra"));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(server::databaseFile(folder.path(), QStringLiteral("Extra")).toUtf8().constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        logLine(*session, QStringLiteral("second"));
        ADD_FAILURE() << "the writer did not wait for the database attached last";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Extra"))) << e.message().toStdString();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    logLine(*session, QStringLiteral("second"));
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName IN ('first', 'second')")), 2);
}

TEST(WriteLockNesting, AProcedureRegisteredAsReadingOnlyThatWritesFailsAndWritesNothing)
{
    vemak::test::TestDataFolder folder;
    server::registerProcedure(server::Procedure{
        QStringLiteral("test_ReadsButWrites"), QStringLiteral("Vemak"), {}, [](server::ProcContext &c) {
            c.exec(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (999999.5, 'wrongly marked')"));
            return 0;
        },
        server::ProcAccess::ReadsOnly});
    auto session = folder.open();
    QList<ProcArg> none;
    try {
        session->call(QStringLiteral("test_ReadsButWrites"), none);
        ADD_FAILURE() << "a write in a procedure registered as reading only went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("test_ReadsButWrites"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'wrongly marked'")), 0);
    // The connection is not left query-only.
    logLine(*session, QStringLiteral("after"));
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'after'")), 1);
}

// A read of several statements (Session::beginRead) while another program holds the write lock
// of every database: it waits for nothing, and it sees every database of the session as it
// stood when it began, also one it had not read yet when the other program wrote to it. A
// write does not begin inside it.
TEST(ReadTransaction, WaitsForNoWriterAndSeesEveryDatabaseAsItStoodAtItsStart)
{
    vemak::test::TestDataFolder folder;
    auto reader = folder.open();
    reader->setBusyTimeout(5000);
    const QString versions = QStringLiteral("SELECT COUNT(*) FROM Common..SecAppVersion");
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM aLogs");
    const qint64 versionsBefore = count(*reader, versions);
    const qint64 linesBefore = count(*reader, lines);
    {
        vemak::test::WriteLockHolder other(folder.path());
        QElapsedTimer timer;
        timer.start();
        reader->beginRead();
        EXPECT_EQ(count(*reader, lines), linesBefore);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(other.holding());
        EXPECT_FALSE(other.releasedByWatchdog());
        // Every database of the session is read from this moment, before any statement names it.
        for (const QString &name : QStringList{QStringLiteral("main")} + reader->attachedDatabases())
            EXPECT_EQ(sqlite3_txn_state(reader->handle(), name.toUtf8().constData()), SQLITE_TXN_READ) << name.toStdString();
        EXPECT_THROW(reader->begin(), DbError);
        EXPECT_EQ(reader->transactionCount(), 1);
    }
    {
        auto writer = folder.open();
        logLine(*writer, QStringLiteral("meanwhile"));
        writer->execute(QStringLiteral("INSERT INTO Common..SecAppVersion (LocationSN, MinVersion) VALUES (0.101, '9.9')"));
    }
    EXPECT_EQ(count(*reader, versions), versionsBefore);
    EXPECT_EQ(count(*reader, lines), linesBefore);
    reader->commit();
    EXPECT_EQ(reader->transactionCount(), 0);
    EXPECT_EQ(count(*reader, versions), versionsBefore + 1);
    EXPECT_EQ(count(*reader, lines), linesBefore + 1);
    // The session writes again as before.
    logLine(*reader, QStringLiteral("after"));
    EXPECT_EQ(count(*reader, lines), linesBefore + 2);
}

}  // namespace
