// The upgrade's mend of the money rows the older procurement write doubled, cut short and run
// by two programs at once, on a folder as an earlier build left it: receipts of 80 whose
// purchase row a finance user fixed by editing it, with the older write's purchase and carriage
// written beside it after the fix (mended to 8,400,000), and one with a user's own fixed row
// beside the write's rows (named). A child process opens the folder and stops at a moment of the
// mend (each statement the opening runs from the mark's reading on is one, the telling of its
// lines after the upgrade's commit too) until the test kills it or lets it go on; or it is killed at a write of a database's -wal, and its lines, kept in
// the folder, reach the program's log at a later opening.

#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramLog.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/DocumentedStatements.h"
#include "support/TempDir.h"
#include "support/db/KilledAtWalWrite.h"
#include "support/db/TestDataFolder.h"
#include "support/db/WriteLockHolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <ostream>
#include <string>

using namespace vemak;

namespace {

const char *const kMrFolderVariable = "VEMAK_MR_FOLDER";
const char *const kMrPauseVariable = "VEMAK_MR_PAUSE_AT";
const char *const kMrLockingVariable = "VEMAK_MR_TELL_LOCKING";

// What the child's statements have reached: the moments are counted from the statement that
// reads the mend's mark on.
struct MrMoments {
    int pauseAt = 0;
    bool tellLocking = false;
    bool counting = false;
    int count = 0;
};

MrMoments &mrMoments()
{
    static MrMoments moments;
    return moments;
}

int mrStatementStarts(unsigned, void *, void *, void *text)
{
    const char *sql = static_cast<const char *>(text);
    MrMoments &m = mrMoments();
    if (m.tellLocking && std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0) {
        m.tellLocking = false;
        test::tellParent("locking");
    }
    if (!m.counting && std::strstr(sql, "doubled_money_rows"))
        m.counting = true;
    if (m.counting && ++m.count == m.pauseAt) {
        test::tellParent("paused " + std::to_string(m.count));
        test::readParentLine();
    }
    return 0;
}

int mrWatch(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, mrStatementStarts, nullptr);
    return SQLITE_OK;
}

// Opens the folder's warehouse database as the program does (its upgrade), stopping at the
// moment asked for; tells the moments counted and the log lines written.
int mrOpenerRole()
{
    server::registerServerObjects();
    MrMoments &m = mrMoments();
    m.pauseAt = qEnvironmentVariableIntValue(kMrPauseVariable);
    m.tellLocking = qEnvironmentVariableIsSet(kMrLockingVariable);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(mrWatch));
    os::RecordedLog log;
    const QString folder = qEnvironmentVariable(kMrFolderVariable);
    server::upgradeIfOlder(folder, server::databaseFile(folder, QStringLiteral("Vemak")));
    test::tellParent("opened " + std::to_string(m.count) + " " + std::to_string(log.lines().size()));
    return 0;
}
const test::ChildRoleRegistration kMrOpener("money-rows-mend-opener", mrOpenerRole);

QProcessEnvironment mrEnvironment(const QString &folder, int pauseAt, bool tellLocking = false)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kMrFolderVariable), folder);
    if (pauseAt > 0)
        env.insert(QString::fromLatin1(kMrPauseVariable), QString::number(pauseAt));
    if (tellLocking)
        env.insert(QString::fromLatin1(kMrLockingVariable), QStringLiteral("1"));
    return env;
}

// The receipts' money as "receipt:money:procurement value:rows", and whether the mark is there,
// read from the files as they lie (no upgrade).
struct MrState {
    QStringList money;
    bool marked = false;
    bool operator==(const MrState &o) const { return money == o.money && marked == o.marked; }
};

void PrintTo(const MrState &state, std::ostream *out)
{
    *out << state.money.join(u' ').toStdString() << (state.marked ? " marked" : " unmarked");
}

MrState mrStateOf(const QString &folder)
{
    MrState out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(RadifeSanadID AS INTEGER), CAST(SUM(GheymateVaredeh) AS INTEGER), CAST(SUM(GheymateDededizer) AS INTEGER), "
                           "COUNT(*) FROM aRialeSanad WHERE RadifeSanadID BETWEEN 980 AND 984 GROUP BY RadifeSanadID ORDER BY RadifeSanadID",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.money << QStringLiteral("%1:%2:%3:%4").arg(sqlite3_column_int64(stmt, 0)).arg(sqlite3_column_int64(stmt, 1))
                         .arg(sqlite3_column_int64(stmt, 2)).arg(sqlite3_column_int64(stmt, 3));
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM _vemak_meta WHERE key = 'doubled_money_rows'", -1, &stmt, nullptr);
    out.marked = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

const MrState kMrUnmended{{"980:16400000:16400000:3", "981:16400000:16400000:3", "982:16400000:16400000:3", "983:8450000:8400000:3"}, false};
const MrState kMrMended{{"980:8400000:8400000:2", "981:8400000:8400000:2", "982:8400000:8400000:2", "983:8450000:8400000:3"}, true};
constexpr int kMrNamed = 4;  // three mended, one named for its user's row

// Receipts 980.101-982.101 with the older write's double of their purchase row (the write's
// row fixed by a finance user's edit, then the write's run again), and 983.101 with a hand
// carriage row beside the write's rows; stamped as an earlier build left them.
void mrMakeEarlierFolder(const QString &folder)
{
    {
        os::FixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(5, 23, 45)));
        os::ScopedClock scoped(clock);
        auto s = server::Session::open(folder, QStringLiteral("Vemak"));
        int serial = 0;
        const auto money = [&](int receipt, int code, int value, const QString &procurement, int fixed, const char *maker) {
            clock.set(clock.now().addSecs(1));
            s->execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer, "
                                      "aNoehazineID, isfix, IUserId) SELECT %1.101, %2.101, %2.101, %3, %4, MIN(NoeHazine_Sn), %5, %6 "
                                      "FROM aNoeHazine WHERE Ref_Code = %7")
                           .arg(98000 + ++serial).arg(receipt).arg(value).arg(procurement).arg(fixed).arg(QLatin1String(maker)).arg(code));
            return 98000 + serial;
        };
        for (int receipt = 980; receipt <= 983; ++receipt) {
            s->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, VaziyateMali) "
                                      "SELECT %1.101, 1, 1.101, 1.101, Date, Date, 4, 1 FROM aSanad WHERE SanadSN = 4.101")
                           .arg(receipt));
            s->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (%1.101, %1.101, 7.101, 80)")
                           .arg(receipt));
            if (receipt < 983) {
                const int fixedRow = money(receipt, 1, 8000000, QStringLiteral("8000000"), 0, "NULL");
                clock.set(clock.now().addSecs(1));
                s->execute(QStringLiteral("UPDATE aRialeSanad SET isfix = 1, UUserId = 1 WHERE RialeSanadSN = %1.101").arg(fixedRow));
            } else {
                money(receipt, 2, 50000, QStringLiteral("NULL"), 1, "1");
            }
            money(receipt, 1, 8000000, QStringLiteral("8000000"), 0, "NULL");
            money(receipt, 2, 400000, QStringLiteral("400000"), 0, "NULL");
        }
    }
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder).filePath(name).toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        if (name == QLatin1String("Vemak.sqlite"))
            EXPECT_EQ(sqlite3_exec(db, "UPDATE _vemak_meta SET value = 'earlier' WHERE key = 'schema_hash'; "
                                       "DELETE FROM _vemak_meta WHERE key = 'doubled_money_rows'",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_EQ(mrStateOf(folder), kMrUnmended);
}

void mrCopyFolder(const QString &from, const QString &to)
{
    const QDir dir(from);
    for (const QString &name : dir.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dir.filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

// Opens a folder in this process as the program does: the lines its upgrade names.
QStringList mrOpened(const QString &folder)
{
    os::RecordedLog log;
    server::Session::open(folder, QStringLiteral("Vemak"));
    return log.lines();
}

// The mend's lines that wait in the folder for the program's log, read from the file as it lies.
int mrLinesWaiting(const QString &folder)
{
    sqlite3 *db = nullptr;
    int waiting = -1;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT CASE WHEN EXISTS (SELECT 1 FROM _vemak_meta WHERE key = 'money_mend_untold') "
                               "THEN (SELECT COUNT(*) FROM _vemak_money_mend) ELSE 0 END", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        waiting = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return waiting;
}

TEST(MoneyRowsMend, KilledAtAnyMomentTheNextOpeningMendsTheFolderWholeAndOnce)
{
    test::TestDataFolder earlier{test::TestDataFolder::WithDemo};
    mrMakeEarlierFolder(earlier.path());
    // The moments an opening goes through, counted by one that is not stopped.
    int moments = 0;
    {
        test::TempDir copy;
        mrCopyFolder(earlier.path(), copy.path());
        test::LineChild child(QStringLiteral("money-rows-mend-opener"), mrEnvironment(copy.path(), 0));
        const QString line = child.waitFor(QStringLiteral("opened "));
        ASSERT_FALSE(line.isEmpty()) << child.output();
        const QStringList told = line.split(u' ');
        moments = told.value(1).toInt();
        EXPECT_EQ(told.value(2).toInt(), kMrNamed);
        EXPECT_EQ(mrStateOf(copy.path()), kMrMended);
        EXPECT_TRUE(mrOpened(copy.path()).isEmpty());
    }
    ASSERT_GE(moments, 10);
    // Ten moments from the mark's reading to the opening's last statement, the lines' telling.
    for (int i = 0; i < 10; ++i) {
        const int at = 1 + i * (moments - 1) / 9;
        SCOPED_TRACE(at);
        test::TempDir copy;
        mrCopyFolder(earlier.path(), copy.path());
        {
            test::LineChild child(QStringLiteral("money-rows-mend-opener"), mrEnvironment(copy.path(), at));
            ASSERT_EQ(child.waitFor(QStringLiteral("paused ")), QStringLiteral("paused %1").arg(at)) << child.output();
        }  // killed
        // Before the upgrade's commit nothing is changed; after it, the lines wait in the folder.
        if (const MrState state = mrStateOf(copy.path()); state.marked) {
            EXPECT_EQ(state, kMrMended);
            EXPECT_EQ(mrLinesWaiting(copy.path()), kMrNamed);
        } else {
            EXPECT_EQ(state, kMrUnmended);
        }
        const QStringList named = mrOpened(copy.path());
        EXPECT_EQ(named.size(), kMrNamed) << named.join(u'\n').toStdString();
        EXPECT_EQ(mrStateOf(copy.path()), kMrMended);
        EXPECT_TRUE(mrOpened(copy.path()).isEmpty());
        EXPECT_EQ(mrStateOf(copy.path()), kMrMended);
    }
}

// The first program holds the upgrade's locks at the mark's reading while the second, which
// read the same older stamp, asks for them: the first mends, the second finds the mark. The
// lines waiting in the folder are told once, by whichever program takes the warehouse's write
// lock first once the mend is committed: the first, unless a busy machine holds it up between
// that commit and its telling.
TEST(MoneyRowsMend, TwoProgramsOpeningAnOlderFolderAtOnceMendItOnceAndNameItOnce)
{
    test::TestDataFolder earlier{test::TestDataFolder::WithDemo};
    mrMakeEarlierFolder(earlier.path());
    test::LineChild first(QStringLiteral("money-rows-mend-opener"), mrEnvironment(earlier.path(), 1));
    ASSERT_EQ(first.waitFor(QStringLiteral("paused ")), QStringLiteral("paused 1")) << first.output();
    test::LineChild second(QStringLiteral("money-rows-mend-opener"), mrEnvironment(earlier.path(), 0, true));
    ASSERT_EQ(second.waitFor(QStringLiteral("locking")), QStringLiteral("locking")) << second.output();
    first.send(QStringLiteral("go on"));
    const QString one = first.waitFor(QStringLiteral("opened "));
    const QString two = second.waitFor(QStringLiteral("opened "));
    ASSERT_FALSE(one.isEmpty()) << first.output();
    ASSERT_FALSE(two.isEmpty()) << second.output();
    EXPECT_TRUE(first.finish());
    EXPECT_TRUE(second.finish());
    const int toldByFirst = one.split(u' ').value(2).toInt();
    const int toldBySecond = two.split(u' ').value(2).toInt();
    EXPECT_TRUE((toldByFirst == kMrNamed && toldBySecond == 0) || (toldByFirst == 0 && toldBySecond == kMrNamed))
        << toldByFirst << " and " << toldBySecond;
    EXPECT_EQ(mrLinesWaiting(earlier.path()), 0);
    EXPECT_EQ(mrStateOf(earlier.path()), kMrMended);
}

// The texts of a program's log file, one a line, without the time and user before them.
QStringList mrLogged(const QString &file)
{
    QFile f(file);
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            out << line.section(u'\t', 2);
    return out;
}

// The program's log as the child's opening asks it for the mend's lines: at the first asking it
// notes the -wal writes made so far (the kill after the mend's commit comes before it), then
// passes the lines on.
class MrAskedLog final : public os::LogWriter {
public:
    MrAskedLog(os::LogWriter *program, QString note) : m_program(program), m_note(std::move(note)) {}
    void writeLine(const QString &text) override { m_program->writeLine(text); }
    bool writeLinesSynced(const QStringList &lines) override
    {
        QFile note(m_note);
        if (!note.exists() && note.open(QIODevice::WriteOnly))
            note.write(QByteArray::number(test::KilledAtWalWrite::writesMade()));
        note.close();
        return m_program->writeLinesSynced(lines);
    }

private:
    os::LogWriter *m_program;
    QString m_note;
};

// Killed right after the warehouse database's -wal took the mend's commit, before the log was
// written: the folder is mended and marked, and its lines wait in it. The next opening whose log
// is a folder cannot write them: told on the error output, they wait on; the opening after it
// writes them to the log, once. The statement docs/decisions.md gives lists the mended documents
// from the lines the folder keeps.
TEST(MoneyRowsMend, KilledRightAfterItsCommitItsLinesWaitInTheFolderUntilALogHoldsThem)
{
    test::TestDataFolder earlier{test::TestDataFolder::WithDemo};
    mrMakeEarlierFolder(earlier.path());
    test::TempDir logs;
    datalib::SystemObject program;
    const QString asked = logs.file(QStringLiteral("asked"));
    MrAskedLog askedLog(os::logWriter(), asked);

    // A whole opening: its -wal writes, and how many came before the log was asked.
    test::TempDir whole;
    mrCopyFolder(earlier.path(), whole.path());
    program.setLogFileName(logs.file(QStringLiteral("whole.log")));
    const test::KilledRun clean = test::KilledAtWalWrite::run(
        -1, [&] { os::setLogWriter(&askedLog); },
        [&] { server::upgradeIfOlder(whole.path(), server::databaseFile(whole.path(), QStringLiteral("Vemak"))); });
    ASSERT_TRUE(clean.finished) << clean.failure.toStdString();
    const QStringList told = mrLogged(logs.file(QStringLiteral("whole.log")));
    ASSERT_EQ(told.size(), kMrNamed) << told.join(u'\n').toStdString();
    EXPECT_EQ(mrStateOf(whole.path()), kMrMended);
    EXPECT_EQ(mrLinesWaiting(whole.path()), 0);
    QFile note(asked);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    const int beforeAsked = note.readAll().toInt();
    note.close();
    int commit = 0;
    for (int i = 0; i < beforeAsked && i < clean.writes.size(); ++i)
        if (clean.writes[i] == QLatin1String("Vemak.sqlite-wal"))
            commit = i + 1;
    ASSERT_GT(commit, 0) << clean.writes.join(u' ').toStdString();

    test::TempDir copy;
    mrCopyFolder(earlier.path(), copy.path());
    QFile::remove(asked);
    program.setLogFileName(logs.file(QStringLiteral("killed.log")));
    const test::KilledRun killed = test::KilledAtWalWrite::run(
        commit, [&] { os::setLogWriter(&askedLog); },
        [&] { server::upgradeIfOlder(copy.path(), server::databaseFile(copy.path(), QStringLiteral("Vemak"))); });
    SCOPED_TRACE(test::killedAfterTrace(clean.writes, commit));
    ASSERT_TRUE(killed.killed) << killed.failure.toStdString();
    EXPECT_FALSE(QFile::exists(asked)) << "killed before the log was asked";
    EXPECT_TRUE(mrLogged(logs.file(QStringLiteral("killed.log"))).isEmpty());
    EXPECT_EQ(mrStateOf(copy.path()), kMrMended);
    EXPECT_EQ(mrLinesWaiting(copy.path()), kMrNamed);

    // A log that is a folder: the lines told on the error output, and they wait.
    const QString folderLog = logs.file(QStringLiteral("folder.log"));
    ASSERT_TRUE(QDir().mkdir(folderLog));
    program.setLogFileName(folderLog);
    testing::internal::CaptureStderr();
    server::Session::open(copy.path(), QStringLiteral("Vemak"));
    const QString onErrorOutput = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(onErrorOutput.contains(QStringLiteral("folder.log")) && onErrorOutput.contains(QStringLiteral("نوشته نشد")))
        << onErrorOutput.toStdString();
    for (const QString &line : told)
        EXPECT_TRUE(onErrorOutput.contains(line)) << line.toStdString();
    EXPECT_EQ(mrLinesWaiting(copy.path()), kMrNamed);

    // Another program saving meanwhile: the opening does not wait behind it for the lines, which
    // go on waiting. (The holder's own opening meets the log that is a folder.)
    const QString log = logs.file(QStringLiteral("Vemak.log"));
    {
        testing::internal::CaptureStderr();
        test::WriteLockHolder other(copy.path());
        testing::internal::GetCapturedStderr();
        program.setLogFileName(log);
        QElapsedTimer opening;
        opening.start();
        server::Session::open(copy.path(), QStringLiteral("Vemak"));
        EXPECT_LT(opening.elapsed(), 3000);
        EXPECT_FALSE(other.releasedByWatchdog());
        EXPECT_TRUE(mrLogged(log).isEmpty());
        EXPECT_EQ(mrLinesWaiting(copy.path()), kMrNamed);
    }

    // A log that can be written: the lines, once, as the whole opening wrote them.
    server::Session::open(copy.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(mrLogged(log), told);
    EXPECT_EQ(mrLinesWaiting(copy.path()), 0);
    server::Session::open(copy.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(mrLogged(log), told);
    EXPECT_EQ(mrStateOf(copy.path()), kMrMended);

    // The statement lists the mended documents, each with its line, and the one it left.
    const QString listing = test::documentedStatements(QStringLiteral("- **Money rows the procurement write doubled.**")).value(0);
    auto session = server::Session::open(copy.path(), QStringLiteral("Vemak"));
    const auto numbers = session->execute(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN BETWEEN 980 AND 984 ORDER BY SanadSN"));
    QStringList expected;
    for (const auto &row : numbers.resultSets.last().rows)
        expected << dbvalue::toText(row[0]);
    ASSERT_EQ(expected.size(), 4);
    QStringList listed, mendedLines;
    const auto found = session->execute(listing);
    for (const auto &row : found.resultSets.last().rows) {
        if (!listed.contains(dbvalue::toText(row[0])))
            listed << dbvalue::toText(row[0]);
        if (!dbvalue::toText(row[4]).isEmpty())
            mendedLines << dbvalue::toText(row[4]);
    }
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(mendedLines.size(), 3) << mendedLines.join(u'\n').toStdString();
    for (const QString &line : mendedLines)
        EXPECT_TRUE(told.contains(line)) << line.toStdString();
}

}  // namespace
