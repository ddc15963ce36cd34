// Procedures registered as reading only: they take no lock of the data folder, so a report
// that fills a session table ("#t") runs while other clerks save; they may make, fill, change
// and drop session tables; and a write to a table of the folder inside one is refused by name,
// leaving nothing behind.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>

using namespace vemak;
using server::Session;

namespace {

constexpr int kShortWaitMs = 250;  // a save that met the report's lock fails after this

qint64 countOf(Session &session, const QString &sql, const QVariantList &params = {})
{
    return session.execute(sql, params).resultSets.value(0).value(0, 0).toLongLong();
}

void registerReading(const QString &name, std::function<int(server::ProcContext &)> body,
                     server::ProcAccess access = server::ProcAccess::ReadsOnly)
{
    server::registerProcedure(server::Procedure{name, QStringLiteral("Vemak"), {}, std::move(body), access});
}

// The message of the DbError `work` throws; empty when it throws none.
QString errorOrNothing(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return {};
}

// The same, failing the test when `work` throws none.
QString errorOf(const std::function<void()> &work)
{
    const QString error = errorOrNothing(work);
    if (error.isEmpty())
        ADD_FAILURE() << "no error";
    return error;
}

// One line of the audit log through the writing procedure the screens call.
void writeLogLine(Session &session, const QString &object)
{
    session.execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, '%1', '0', 4, 'Test', '', '', 0, '1', 0.101").arg(object));
}

const char kStockTable[] = "if (select object_id('tempdb..#TestStock')) is not null drop table #TestStock "
                           "Create table #TestStock (Pass int, KalaCode varchar(20), Dsc nvarchar(200))";

// A report as the screens run one: the screen makes its session table, the procedure fills it
// from the folder's tables, the screen reads it. Halfway through, another clerk saves a goods
// item's name through a transaction of his own on the same data folder; what the report read
// before and after his save, and what his save met, are kept.
class ReportWhileSaving : public ::testing::TestWithParam<server::ProcAccess> {
protected:
    void SetUp() override
    {
        report = folder.open();
        clerk = folder.open();
        clerk->setBusyTimeout(kShortWaitMs);
        code = dbvalue::toText(report->execute(QStringLiteral("SELECT MIN(KalaCode) FROM aKala")).resultSets.value(0).value(0, 0));
        before = nameOfCode(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaCode = ?"));
        registerReading(
            QStringLiteral("test_ReportWhileSaving"),
            [this](server::ProcContext &c) {
                const QString fill =
                    QStringLiteral("INSERT INTO #TestStock (Pass, KalaCode, Dsc) SELECT ?, KalaCode, Dsc FROM Vemak..aKala");
                c.exec(fill, {1});
                clerkError = errorOrNothing([&] {
                    clerk->begin();
                    clerk->execute(QStringLiteral("UPDATE aKala SET Dsc = N'نام تازه' WHERE KalaCode = ?"), {code});
                    clerk->commit();
                });
                c.exec(fill, {2});
                c.exec(QStringLiteral("UPDATE #TestStock SET Dsc = Dsc + N'*' WHERE Pass = 2"));
                return 0;
            },
            GetParam());
    }
    // The body holds this fixture: no later case may call it.
    void TearDown() override { registerReading(QStringLiteral("test_ReportWhileSaving"), {}); }

    // The goods item's name as `sql` reads it for the item's code.
    QString nameOfCode(const QString &sql) { return dbvalue::toText(report->execute(sql, {code}).resultSets.value(0).value(0, 0)); }

    vemak::test::TestDataFolder folder;
    std::unique_ptr<Session> report;
    std::unique_ptr<Session> clerk;
    QString code;
    QString before;
    QString clerkError;
};

TEST_P(ReportWhileSaving, ASaveWaitsForAReportOnlyWhenTheReportTakesTheLock)
{
    report->execute(QString::fromLatin1(kStockTable));
    report->execute(QStringLiteral("EXEC test_ReportWhileSaving"));
    const qint64 goods = countOf(*report, QStringLiteral("SELECT COUNT(*) FROM aKala"));
    ASSERT_GT(goods, 0);
    EXPECT_EQ(countOf(*report, QStringLiteral("SELECT COUNT(*) FROM #TestStock WHERE Pass = 1")), goods);
    EXPECT_EQ(countOf(*report, QStringLiteral("SELECT COUNT(*) FROM #TestStock WHERE Pass = 2")), goods);
    const QString saved = nameOfCode(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaCode = ?"));
    if (GetParam() == server::ProcAccess::ReadsOnly) {
        EXPECT_TRUE(clerkError.isEmpty()) << clerkError.toStdString();
        EXPECT_EQ(saved, u8("نام تازه"));
        // The report is one reading of the folder: after the save it still reads what it began with.
        EXPECT_EQ(nameOfCode(QStringLiteral("SELECT Dsc FROM #TestStock WHERE Pass = 2 AND KalaCode = ?")), before + u'*');
    } else {
        // The same report taking the write lock holds the save up past its wait.
        EXPECT_TRUE(clerkError.contains(u8("برنامه ديگري در حال نوشتن"))) << clerkError.toStdString();
        EXPECT_EQ(saved, before);
    }
    EXPECT_EQ(clerk->transactionCount(), 0);
    EXPECT_TRUE(sqlite3_get_autocommit(clerk->handle()));
}

INSTANTIATE_TEST_SUITE_P(Access, ReportWhileSaving,
                         ::testing::Values(server::ProcAccess::ReadsOnly, server::ProcAccess::Writes),
                         [](const ::testing::TestParamInfo<server::ProcAccess> &info) {
                             return info.param == server::ProcAccess::ReadsOnly ? "ReadsOnly" : "Writes";
                         });

TEST(ReadingProcedures, MakeFillChangeAndDropSessionTables)
{
    vemak::test::TestDataFolder folder;
    auto session = folder.open();
    registerReading(QStringLiteral("test_SessionTables"), [](server::ProcContext &c) {
        c.exec(QStringLiteral("SELECT KalaCode, Dsc INTO #Goods FROM Vemak..aKala"));
        c.exec(QStringLiteral("CREATE INDEX IX_Goods ON #Goods (KalaCode)"));
        c.exec(QStringLiteral("UPDATE #Goods SET Dsc = N'x' WHERE KalaCode = (SELECT MIN(KalaCode) FROM #Goods)"));
        c.exec(QStringLiteral("DELETE FROM #Goods WHERE Dsc = N'x'"));
        c.exec(QStringLiteral("CREATE TABLE #Kept (N int)"));
        c.exec(QStringLiteral("INSERT INTO #Kept (N) SELECT COUNT(*) FROM #Goods"));
        c.exec(QStringLiteral("DROP TABLE #Goods"));
        c.addResult(c.query(QStringLiteral("SELECT N FROM #Kept")));
        return 0;
    });
    QList<ProcArg> none;
    QList<ResultSet> results;
    session->call(QStringLiteral("test_SessionTables"), none, &results);
    EXPECT_EQ(results.value(0).value(0, 0).toLongLong(), countOf(*session, QStringLiteral("SELECT COUNT(*) FROM aKala")) - 1);
    EXPECT_EQ(countOf(*session, QStringLiteral("SELECT object_id('tempdb..#Goods')")), 0);
}

// Every way a procedure registered as reading only could come to write a table of the folder
// is refused, naming the procedure and the table; nothing of the call stays, and the session
// goes on, its own transaction untouched.
TEST(ReadingProcedures, AWriteToATableOfTheFolderIsRefused)
{
    const QString insert = QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (999999.5, 'refused')");
    const struct {
        const char *what;
        std::function<void(server::ProcContext &c)> body;
        const char *table;  // as the message names it
        bool inTransaction;  // called inside the caller's transaction
        std::function<void(Session &s)> before;
    } cases[] = {
        {"an insert", [&](server::ProcContext &c) { c.exec(insert); }, "aLogs", false, {}},
        {"an insert, inside the caller's transaction", [&](server::ProcContext &c) { c.exec(insert); }, "aLogs", true, {}},
        {"a statement the session prepared before for a writer",
         [&](server::ProcContext &c) { c.exec(insert); }, "aLogs", false,
         [&](Session &s) { s.execute(QStringLiteral("BEGIN TRAN; ") + insert + QStringLiteral("; ROLLBACK TRAN")); }},
        {"a writing procedure it calls",
         [](server::ProcContext &c) {
             c.exec(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'refused', '0', 4, 'Test', '', '', 0, '1', 0.101"));
         },
         "aLogs", false, {}},
        {"a table it makes in the database",
         [](server::ProcContext &c) { c.exec(QStringLiteral("SELECT * INTO LogsCopy FROM aLogs")); }, "LogsCopy", false, {}},
        {"an update of another database",
         [](server::ProcContext &c) { c.exec(QStringLiteral("UPDATE Common..uSystem SET Sharh = Sharh")); }, "uSystem", false, {}},
        {"a refusal the body swallows",
         [&](server::ProcContext &c) {
             try {
                 c.exec(insert);
             } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the call must fail all the same
             }
         },
         "aLogs", false, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        vemak::test::TestDataFolder folder;
        auto session = folder.open();
        registerReading(QStringLiteral("test_ReadingWrites"), [&](server::ProcContext &c) {
            c.exec(QStringLiteral("INSERT INTO #Mine (N) VALUES (1)"));
            k.body(c);
            return 0;
        });
        // Made before anything is prepared: a change of the schema would have SQLite prepare
        // every statement again, and so check it again.
        session->execute(QStringLiteral("CREATE TABLE #Mine (N int)"));
        if (k.before)
            k.before(*session);
        if (k.inTransaction) {
            session->begin();
            writeLogLine(*session, QStringLiteral("kept"));
        }
        QList<ProcArg> none;
        EXPECT_EQ(errorOf([&] { session->call(QStringLiteral("test_ReadingWrites"), none); }),
                  QStringLiteral("Procedure test_ReadingWrites is registered as reading only, but it writes %1.")
                      .arg(QLatin1String(k.table)));
        EXPECT_EQ(session->transactionCount(), k.inTransaction ? 1 : 0);
        if (k.inTransaction)
            session->commit();
        EXPECT_EQ(countOf(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'refused'")), 0);
        EXPECT_EQ(countOf(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'kept'")),
                  k.inTransaction ? 1 : 0);
        EXPECT_EQ(countOf(*session, QStringLiteral("SELECT COUNT(*) FROM #Mine")), 0) << "the call's own work is rolled back";
        EXPECT_TRUE(sqlite3_get_autocommit(session->handle()));
        // The session writes again, in writing calls and in the batches of its client.
        writeLogLine(*session, QStringLiteral("after"));
        session->execute(insert);
        EXPECT_EQ(countOf(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName IN ('after', 'refused')")), 2);
    }
}

// A statement that reached SQLite past the check (prepared on the raw handle before the call)
// and wrote is caught when the call ends: nothing is committed.
TEST(ReadingProcedures, AWriteMadePastTheCheckIsNotCommitted)
{
    vemak::test::TestDataFolder folder;
    auto session = folder.open();
    sqlite3_stmt *raw = nullptr;
    const char *insert = "INSERT INTO aLogs (LogSN, TableName) VALUES (999999.5, 'raw')";
    ASSERT_EQ(sqlite3_prepare_v2(session->handle(), insert, -1, &raw, nullptr), SQLITE_OK);
    registerReading(QStringLiteral("test_RawWrite"), [raw](server::ProcContext &) {
        sqlite3_step(raw);
        sqlite3_reset(raw);
        return 0;
    });
    QList<ProcArg> none;
    EXPECT_EQ(errorOf([&] { session->call(QStringLiteral("test_RawWrite"), none); }),
              QStringLiteral("Procedure test_RawWrite is registered as reading only, but it writes a table of the database."));
    sqlite3_finalize(raw);
    EXPECT_EQ(countOf(*session, QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'raw'")), 0);
}

// The report procedures registered as reading only, called as their screens call them on the
// demo folder while another program holds the write lock of every database: each answers
// without waiting for it (a call that took the lock would fail after the short wait).
TEST(ReadingProcedures, TheReportsRunWhileAnotherProgramHoldsTheWriteLock)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    vemak::test::TestDataFolder folder;
    auto holder = folder.open();
    holder->begin();
    auto session = folder.open();
    session->setBusyTimeout(kShortWaitMs);
    const auto screenBatch = [](const char *owner) {
        for (const vemak::test::CorpusEntry &e : vemak::test::corpusEntriesOf({QString::fromLatin1(owner)}))
            if (e.kind == u"batch")
                return vemak::test::concreteText(e);
        ADD_FAILURE() << "no batch of " << owner << " in the corpus";
        return QString();
    };
    const struct {
        const char *procedure;
        QString setup;  // the session tables its screen makes first
        QString call;
        QString rows;  // what the report gave: a count of its session table, or empty for its result sets
        qint64 atLeast;  // the demo's rows (the demo has no distribution receipts nor contractor kardexes)
    } reports[] = {
        {"_Sp_DoreGardeshMavad", {}, QStringLiteral("EXEC dbo._Sp_DoreGardeshMavad '050101', '051229'"),
         QStringLiteral("SELECT COUNT(*) FROM #T_DoreGardeshMavad"), 1},
        {"_Sp_GetMoghayerat_NoeVemak_Sulm", {}, QStringLiteral("EXEC _Sp_GetMoghayerat_NoeVemak_Sulm '050101', '051229', '', '', ' 1.101 , 2.101'"),
         QStringLiteral("SELECT COUNT(*) FROM #TVemakMali_S"), 1},
        {"Sp_rpt_MoghayeratWithPaksh2", {}, QStringLiteral("EXEC Sp_rpt_MoghayeratWithPaksh2 '050101', '051229', ' 1.101', ' 5.101', 0, 0, 0"),
         QStringLiteral("SELECT COUNT(*) FROM #T_MoghayeratWithPaksh"), 0},
        {"sp_ShowAsnadMasraf_17", {},
         QStringLiteral("EXEC sp_ShowAsnadMasraf_17 '', '050101', '051229', '1', '1.101', '1.101', '', '', NULL, '', '', NULL, NULL"),
         QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali"), 1},
        {"sp_CheckAsnadMasraf", {}, QStringLiteral("EXEC sp_CheckAsnadMasraf '051229', '1.101', '1.101', ''"), {}, 1},
        {"spm_ViewRialeDededizer_Divided", {},
         QStringLiteral("EXEC spm_ViewRialeDededizer_Divided '', ' 1.101 , 5.101', ' 1.101', '1', '050101', '051229', '', '', '', ''"),
         QStringLiteral("SELECT COUNT(*) FROM #spm_ViewRialeDededizer"), 1},
        {"_spv_SystemUserAccess_M2", screenBatch("frmUsersInThisApp"), QStringLiteral("EXEC _spv_SystemUserAccess_M2 28, 1.101, 1"),
         QStringLiteral("SELECT COUNT(*) FROM #UserAccess"), 1},
        {"Sp_GetKardexPayVemakInfo", screenBatch("RunVemakKardexComputation"),
         QStringLiteral("EXEC Sp_GetKardexPayVemakInfo '050101', '051229', 1.101, ' 1.101', ' 1'"), QStringLiteral("SELECT COUNT(*) FROM #TOutput"), 0},
        {"spr_KhalesMasraf", {}, QStringLiteral("EXEC spr_KhalesMasraf ' 1.101 , 5.101', ' 1.101 , 3.101', '050101', '051229', NULL, NULL, NULL, NULL, 4"), {}, 1},
        {"spr_ViewSarjam", {}, QStringLiteral("EXEC spr_ViewSarjam 1.101, '051229', 1.101, NULL"), {}, 1},
        {"spr_ViewAllAsnad", {}, QStringLiteral("EXEC spr_ViewAllAsnad 1.101, '050101', '051229', 1.101, 1, 0"), {}, 1},
        {"sp_GetVemakSN", {}, QStringLiteral("DECLARE @v decimal(18,3), @i decimal(18,3), @n varchar(100) SET @v = 1.101 "
                                             "EXEC sp_GetVemakSN @v OUTPUT, @i OUTPUT, @n OUTPUT SELECT @n"), {}, 1},
    };
    for (const auto &r : reports) {
        SCOPED_TRACE(r.procedure);
        ASSERT_TRUE(server::findProcedure(QString::fromLatin1(r.procedure)));
        EXPECT_EQ(server::findProcedure(QString::fromLatin1(r.procedure))->access, server::ProcAccess::ReadsOnly);
        if (!r.setup.isEmpty())
            session->execute(r.setup);
        qint64 rows = 0;
        try {
            const BatchResult out = session->execute(r.call);
            for (const ResultSet &set : out.resultSets)
                rows += set.rowCount();
            if (!r.rows.isEmpty())
                rows = countOf(*session, r.rows);
        } catch (const DbError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_GE(rows, r.atLeast);
    }
    // The holder's lock is real: a writing procedure does wait for it, and gives up.
    EXPECT_TRUE(errorOf([&] { writeLogLine(*session, QStringLiteral("waiter")); }).contains(u8("برنامه ديگري در حال نوشتن")));
    holder->rollback();
}

}  // namespace
