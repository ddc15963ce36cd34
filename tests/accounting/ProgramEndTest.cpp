// The real program's end as a user brings it about: the program and its launcher started on the
// test's folder, a user at its windows (support/gui/RealProgram.h), its own main run to its own
// end. A closed program leaves every database file whole without its -wal (a file copied alone
// holds the session's last commits, and the restore the README gives works), a settlement that
// waits on another program's write lock does not hold the end, and a change of user ended at
// once by the close box ends the program cleanly.

#include "TransferSendSupport.h"

#include "server/engine/Functions.h"
#include "support/db/WriteLockHolder.h"
#include "support/gui/RealProgram.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <optional>
#include <signal.h>
#include <sqlite3.h>

using namespace vemak;

namespace {

const char *const kPeLogOuts = "SELECT COUNT(*) FROM aLogs WHERE TableName = 'LogOut'";

// A number a query reads, and SQLite's quick check, of a database file opened by itself
// (a copy of it made alone: no -wal of the original is read).
struct PeFileReading {
    qint64 number = -1;
    QString check;
};

PeFileReading peReadAlone(const QString &file, const QString &scratch)
{
    const QString copy = QDir(scratch).filePath(QStringLiteral("alone.sqlite"));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QString::fromLatin1(suffix));
    PeFileReading reading;
    if (!QFile::copy(file, copy))
        return reading;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        server::registerFunctions(db);  // the collation its indexes are ordered by
        const auto first = [db](const char *sql) {
            sqlite3_stmt *stmt = nullptr;
            QString value;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            else
                value = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return value;
        };
        reading.check = first("PRAGMA quick_check");
        bool ok = false;
        reading.number = first(kPeLogOuts).toLongLong(&ok);
        if (!ok)
            reading.number = -1;
    }
    sqlite3_close_v2(db);
    return reading;
}

// The -wal files of a folder that hold anything, with their sizes.
QStringList peNonEmptyWals(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*-wal")}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > 0)
            found << QStringLiteral("%1 (%2 bytes)").arg(info.fileName()).arg(info.size());
    }
    return found;
}

// The README's restore, as written: with every program on the folder closed, the file's -wal
// and -shm removed, then the backup laid over the file.
bool peRestore(const QString &folder, const QString &backup)
{
    const QString file = QDir(folder).filePath(QStringLiteral("Vemak.sqlite"));
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile::remove(file);
    return QFile::copy(backup, file);
}

// The SQLite quick check of every database file of a folder, each copied alone: the files
// whose check is not "ok", with what it said.
QStringList peDamagedFiles(const QString &folder, const QString &scratch)
{
    QStringList damaged;
    QDirIterator it(folder, {QStringLiteral("*.sqlite")}, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next();
        const PeFileReading alone = peReadAlone(file, scratch);
        if (alone.check != u"ok")
            damaged << QFileInfo(file).fileName() + u' ' + alone.check;
    }
    return damaged;
}

// A virtual display of the test's own (Xvfb, from scripts/install-deps), on the first display
// number free, until end() ends its server.
class PeVirtualDisplay {
public:
    PeVirtualDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1024x768x24")});
        // The server writes its number once it takes connections.
        const QDeadlineTimer deadline(10000);
        while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
            m_server.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_name = u':' + QString::fromLatin1(number);
    }
    ~PeVirtualDisplay() { end(); }
    PeVirtualDisplay(const PeVirtualDisplay &) = delete;
    PeVirtualDisplay &operator=(const PeVirtualDisplay &) = delete;

    // ":N"; empty when the server did not start.
    QString name() const { return m_name; }
    std::string errors() { return m_server.readAllStandardError().toStdString(); }
    // The server ends as at the end of a desktop session: every client's connection lost.
    void end()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

private:
    QProcess m_server;
    QString m_name;
};

// A client of a virtual display that grabs its whole screen when asked (a line naming the
// picture's file): what the display shows, not what a program would draw.
int peDisplayGrabRole()
{
    test::tellParent("ready");
    for (std::string line = test::readParentLine(); !line.empty(); line = test::readParentLine()) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const bool saved = screen && screen->grabWindow(0).save(QString::fromStdString(line));
        test::tellParent(saved ? "grabbed" : "not grabbed");
    }
    return 0;
}
const char kPeDisplayGrab[] = "program end: display grab";
const test::ChildRoleRegistration kPeDisplayGrabRole(kPeDisplayGrab, peDisplayGrabRole);

// The share of `picture`'s pixels that the screen's picture does not hold at `at` (a pixel out
// of the screen differs).
double peDiffering(const QImage &screen, const QImage &picture, QPoint at)
{
    const QImage a = screen.convertToFormat(QImage::Format_RGB32);
    const QImage b = picture.convertToFormat(QImage::Format_RGB32);
    if (b.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!a.rect().contains(at.x() + x, at.y() + y) || a.pixel(at.x() + x, at.y() + y) != b.pixel(x, y))
                ++differing;
    return double(differing) / (qint64(b.width()) * b.height());
}

class ProgramEnd : public SendSettledAtLogin {
protected:
    void SetUp() override
    {
        SendSettledAtLogin::SetUp();
        ASSERT_TRUE(test::placeRealProgram(programDir.path())) << "the program is built beside the tests";
        words = {QStringLiteral("1"), session::securityAgent().credentialFor(QStringLiteral("1"), vemak::test::kAdminPassword)};
    }
    // The test lets go of the folder, so that the program runs on it alone.
    void letGo()
    {
        vemak.reset();
        core::SessionState &s = core::session();
        s.gConnection.reset();
        s.gCommonConnection.reset();
        s.gSecurityConnection.reset();
    }
    // And opens it again as the fixture had it.
    void takeBack()
    {
        session::OpenSecurityConnections();
        vemak = openVemak();
    }
    QString file() const { return QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")); }
    // A backup of the warehouse database, taken with every program on the folder closed.
    QString backup()
    {
        const QString copy = programDir.file(QStringLiteral("backup.sqlite"));
        QFile::remove(copy);
        EXPECT_TRUE(peNonEmptyWals(folder.path()).isEmpty()) << peNonEmptyWals(folder.path()).join(u' ').toStdString();
        EXPECT_TRUE(QFile::copy(file(), copy));
        return copy;
    }
    // What the folder reads after the README's restore of `copy`: the backup's log-outs and
    // SQLite's quick check, through the program's own server.
    PeFileReading restoredReading(const QString &restoredFolder)
    {
        PeFileReading reading;
        std::unique_ptr<server::Session> session = server::Session::open(restoredFolder, QStringLiteral("Vemak"));
        sqlite3_stmt *stmt = nullptr;
        for (const char *sql : {"PRAGMA main.quick_check", kPeLogOuts}) {
            if (sqlite3_prepare_v2(session->handle(), sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
                const QString value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                if (reading.check.isEmpty())
                    reading.check = value;
                else
                    reading.number = value.toLongLong();
            }
            sqlite3_finalize(stmt);
        }
        return reading;
    }

    QStringList words;
};

// A login and the window's close box, and a login and «خروج», nothing to settle: each end leaves
// no -wal with anything in it, the warehouse file copied alone holds the session's log-out line,
// and the README's restore of a backup taken before opens with the backup's rows.
TEST_F(ProgramEnd, AnEndLeavesEachFileWholeWithoutItsWalAndTheReadmesRestoreWorks)
{
    letGo();
    const QString saved = backup();
    const PeFileReading before = peReadAlone(saved, programDir.path());
    ASSERT_EQ(before.check, QStringLiteral("ok"));
    qint64 logOuts = before.number;
    for (const char *how : {"close", "exit"}) {
        SCOPED_TRACE(how);
        std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words);
        ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
        QElapsedTimer timer;
        timer.start();
        program->send(QString::fromLatin1(how));
        EXPECT_TRUE(program->finish(10000)) << program->output();
        const qint64 took = timer.elapsed();
        EXPECT_LT(took, 1000);
        std::printf("%s: the program ended in %lld ms\n", how, took);
        EXPECT_EQ(peNonEmptyWals(folder.path()), QStringList());
        const PeFileReading alone = peReadAlone(file(), programDir.path());
        EXPECT_EQ(alone.check, QStringLiteral("ok"));
        EXPECT_EQ(alone.number, ++logOuts) << "the file alone lacks the session's log-out line";
    }
    ASSERT_TRUE(peRestore(folder.path(), saved));
    const PeFileReading restored = restoredReading(folder.path());
    EXPECT_EQ(restored.check, QStringLiteral("ok"));
    EXPECT_EQ(restored.number, before.number);
    takeBack();
}

// A settlement of a cut-off send waits on another program's write lock of the warehouse
// database, given back at moments swept across the program's end (a few ms apart, before and
// after the close box or «خروج»): each end comes within about a second without a crash, the
// warehouse file alone holds the window's last commits (its log-out line), the README's restore
// works on the folder as the end left it, and the next login settles each claim once.
TEST_F(ProgramEnd, ASettlementWaitingOnALockGivenBackAcrossTheEndNeitherHoldsNorBreaksIt)
{
    letGo();
    const QString saved = backup();
    const qint64 savedLogOuts = peReadAlone(saved, programDir.path()).number;
    const struct {
        const char *number;
        const char *sanad;
        int givenBackMs;  // after the end was asked for; below zero: before
    } runs[] = {{"9953", "953.101", -6}, {"9954", "954.101", -3}, {"9955", "955.101", 0}, {"9956", "956.101", 3}, {"9957", "957.101", 6}};
    qint64 logOuts = savedLogOuts;
    int i = 0;
    for (const auto &run : runs) {
        const char *how = i++ % 2 ? "exit" : "close";
        SCOPED_TRACE(std::string(how) + " " + std::to_string(run.givenBackMs));
        cutOff("imported", QString::fromLatin1(run.number), 0, "1.101");
        QProcessEnvironment env;
        env.insert(QStringLiteral("VEMAK_DRIVE_HOLD"), QStringLiteral("1"));
        std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words, env);
        ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
        // Taken once the login has written, before the window's settlement starts.
        test::WriteLockHolder other(folder.path());
        program->send(QStringLiteral("go"));
        QThread::msleep(300);  // the settlement reaches its write and waits for the lock
        QElapsedTimer timer;
        if (run.givenBackMs < 0) {
            other.release();
            QThread::msleep(-run.givenBackMs);
        }
        timer.start();
        program->send(QString::fromLatin1(how));
        if (run.givenBackMs >= 0) {
            QThread::msleep(run.givenBackMs);
            other.release();
        }
        EXPECT_TRUE(program->finish(10000)) << program->output();
        const qint64 took = timer.elapsed();
        EXPECT_LT(took, 1200);
        EXPECT_FALSE(other.releasedByWatchdog());
        std::printf("%s, lock given back at %+d ms: the program ended in %lld ms; left: %s\n", how, run.givenBackMs, took,
                    qPrintable(peNonEmptyWals(folder.path()).join(u' ')));
        const PeFileReading alone = peReadAlone(file(), programDir.path());
        EXPECT_EQ(alone.check, QStringLiteral("ok"));
        EXPECT_EQ(alone.number, ++logOuts) << "the file alone lacks the window's log-out line";
    }
    // The README's restore, on the folder as the last end left it (a copy: the claims are
    // settled below).
    test::TempDir restoredFolder;
    QDirIterator it(folder.path(), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        ASSERT_TRUE(QFile::copy(path, restoredFolder.file(QFileInfo(path).fileName())));
    }
    ASSERT_TRUE(peRestore(restoredFolder.path(), saved));
    const PeFileReading restored = restoredReading(restoredFolder.path());
    EXPECT_EQ(restored.check, QStringLiteral("ok"));
    EXPECT_EQ(restored.number, savedLogOuts);

    takeBack();
    const int inAccountingBefore = inAccounting();
    launcherLogin();
    window->show();
    settle();
    EXPECT_EQ(claims(), 0) << boxes.texts().join(u'|').toStdString();
    for (const auto &run : runs)
        EXPECT_TRUE(state(run.sanad).startsWith(QStringLiteral("4|1|"))) << run.sanad << " " << state(run.sanad).toStdString();
    EXPECT_EQ(inAccounting(), inAccountingBefore) << "a send imported twice";
}

// «مديريت سيستم» → «ورود كاربر», a user and password typed, «ورود» and at once the close box,
// ten times, the clerk (fewer rights) and the administrator in turn. The close waits for the
// login (which lets events through while it works) and every program ends cleanly: the close
// freed the login dialog under its own click before.
TEST_F(ProgramEnd, AChangeOfUserThenTheCloseBoxAtOnceEndsTheProgramCleanly)
{
    letGo();
    const struct {
        const char *code;
        QString password;
    } logins[] = {{"2", vemak::test::kClerkPassword}, {"1", vemak::test::kAdminPassword}};
    int clean = 0;
    for (int i = 0; i < 10; ++i) {
        const auto &login = logins[i % 2];
        SCOPED_TRACE(std::string(login.code) + " " + std::to_string(i));
        std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words);
        ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
        program->send(QStringLiteral("login %1 %2").arg(QString::fromLatin1(login.code), login.password));
        const bool ended = program->finish(10000);
        EXPECT_TRUE(ended) << program->output();
        EXPECT_NE(QString::fromStdString(program->output()).indexOf(QStringLiteral("ending login")), -1) << program->output();
        clean += ended ? 1 : 0;
    }
    EXPECT_EQ(clean, 10);
    takeBack();
}

// The display the program shows on ends under it, a user logged in (a desktop session's end, a
// lost remote connection), three times: Qt's display plugin ends the process, and the program
// ends through its own end, not a signal: no -wal left beside a file (the end's checkpoint and
// close ran) and every database file whole.
TEST_F(ProgramEnd, TheDisplayEndedUnderALoggedInProgramEndsItThroughItsOwnEnd)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    letGo();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        PeVirtualDisplay display;
        ASSERT_FALSE(display.name().isEmpty()) << display.errors();
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display.name());
        std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words, env);
        ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
        QElapsedTimer timer;
        timer.start();
        display.end();
        const std::optional<int> code = program->ended(10000);
        ASSERT_TRUE(code.has_value()) << "still running: " << program->output();
        // The launcher tells a signal as 128 and its number.
        EXPECT_EQ(*code, 1) << program->output();
        std::printf("the display ended: the program ended in %lld ms with code %d\n", timer.elapsed(), *code);
        EXPECT_EQ(peNonEmptyWals(folder.path()), QStringList());
        EXPECT_EQ(peDamagedFiles(folder.path(), programDir.path()), QStringList());
    }
    takeBack();
}

// A test that lets go of the program it started while the program still runs (at its window, or
// at a box no one will answer) ends the program, not only the launcher it was started through:
// the program was left running, its parent gone, after every run of the tests.
TEST_F(ProgramEnd, ATestLettingGoOfTheLauncherEndsTheProgramBehindIt)
{
    letGo();
    std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words);
    ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
    const std::vector<qint64> behind = test::childProcessesOf(program->processId());
    ASSERT_EQ(behind.size(), 1u) << "the launcher runs the program as its one child";
    ASSERT_TRUE(test::processRunning(behind[0]));
    program.reset();
    const bool ended = QTest::qWaitFor([&] { return !test::processRunning(behind[0]); }, 5000);
    EXPECT_TRUE(ended) << "the program behind the launcher still runs";
    if (!ended)
        ::kill(pid_t(behind[0]), SIGKILL);
    takeBack();
}

// Another program holds the warehouse file's write lock (for 40 s) across the close box: the
// end waits for the log-out line at most its bound (5 s), tells the user on the status line
// once it has waited a second, then ends without the line, which the error log names. Nothing
// else is lost: the login's line is there, every file whole, no -wal left once the other
// program is done. On a virtual display, the screen 1.5 s after the close box shows the notice
// on the status line as the bar paints it, though the window takes no events while it waits.
TEST_F(ProgramEnd, AnEndKeptWaitingByAnotherProgramsLockEndsWithinItsBoundAndSaysSo)
{
    const auto lines = [this](const char *object) {
        return count(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = ?"), {QString::fromLatin1(object)});
    };
    const int logInsBefore = lines("Login");
    const int logOutsBefore = lines("LogOut");
    letGo();
    const QString log = programDir.file(QStringLiteral("Vemak.log"));
    QFile::remove(log);

    std::optional<PeVirtualDisplay> display;
    std::unique_ptr<test::LineChild> grabber;
    QProcessEnvironment env;
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        display.emplace();
        ASSERT_FALSE(display->name().isEmpty()) << display->errors();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display->name());
        grabber = std::make_unique<test::LineChild>(QString::fromLatin1(kPeDisplayGrab), env);
        ASSERT_FALSE(grabber->waitFor(QStringLiteral("ready")).isEmpty()) << grabber->output();
        env.insert(QStringLiteral("VEMAK_DRIVE_PICTURES"), programDir.path());
    } else {
        std::printf("Xvfb is not installed: the notice on the screen is not looked at\n");
    }

    std::unique_ptr<test::LineChild> program = test::startRealProgram(programDir.path(), words, env);
    ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
    test::WriteLockHolder other(folder.path(), std::chrono::seconds(40));
    QElapsedTimer timer;
    timer.start();
    program->send(QStringLiteral("close"));
    const QString notice = program->waitFor(QStringLiteral("status "), 10000);
    const qint64 told = timer.elapsed();
    if (grabber) {
        QThread::msleep(std::max<qint64>(0, 1500 - timer.elapsed()));
        const QString screen = programDir.file(QStringLiteral("screen.png"));
        grabber->send(screen);
        ASSERT_FALSE(grabber->waitFor(QStringLiteral("grabbed"), 10000).isEmpty()) << grabber->output();
        const QStringList bar = program->waitFor(QStringLiteral("bar "), 1000).split(u' ');
        ASSERT_EQ(bar.size(), 4) << program->output();
        const QImage painted(bar[3]);
        const QPoint at(bar[1].toInt(), bar[2].toInt());
        ASSERT_FALSE(painted.isNull()) << program->output();
        EXPECT_LT(peDiffering(QImage(screen), painted, at), 0.01) << "the screen 1.5 s after the close box does not show the notice";
    }
    EXPECT_TRUE(program->finish(20000)) << program->output();
    const qint64 took = timer.elapsed();
    std::printf("another program's lock across the close box: told after %lld ms, the program ended in %lld ms\n", told, took);
    EXPECT_TRUE(notice.contains(QStringLiteral("برنامه ديگري در حال نوشتن در پايگاه داده است"))) << program->output();
    EXPECT_GE(told, 1000) << "told before the end had waited a second";
    EXPECT_GE(took, 5000) << "the end did not wait its bound";
    EXPECT_LT(took, 8000) << "the end waited past its bound";
    EXPECT_FALSE(other.releasedByWatchdog()) << "the lock was not held across the end";
    other.release();

    QFile errors(log);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly)) << "no error log";
    const QString logged = QString::fromUtf8(errors.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("خط خروج از سيستم (LogOut) كاربر 1 در جدول aLogs نوشته نشد"))) << logged.toStdString();
    EXPECT_EQ(peNonEmptyWals(folder.path()), QStringList());
    EXPECT_EQ(peDamagedFiles(folder.path(), programDir.path()), QStringList());
    takeBack();
    EXPECT_EQ(lines("Login"), logInsBefore + 1) << "the program's login line was lost";
    EXPECT_EQ(lines("LogOut"), logOutsBefore) << "a log-out line was written past the bound";
}

}  // namespace
