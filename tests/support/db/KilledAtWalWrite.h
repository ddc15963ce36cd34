#pragma once
// A program killed at a write of a database's -wal, as a crash or a power cut ends it between
// two writes. The work runs in a forked child whose SQLite file layer counts every write into a
// -wal (the database's log, where every commit lands) and kills the child (SIGKILL) once the
// number of writes it is given is made (0: before the first); the child tells the test each
// write as it makes it. A test first runs its work with no kill to learn the writes a whole run
// makes, then once killed after each number of them from none to all, each on a fresh copy of
// the folder.
//
// The child opens its own connections on a folder the test process has not opened: SQLite's
// locks are the process's own and a connection must not cross a fork. It never returns into
// the test program (it ends with _exit), so nothing of the parent's is closed or flushed twice.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <exception>
#include <functional>
#include <poll.h>
#include <string>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vemak::test {

struct KilledRun {
    QStringList writes;  // the -wal files written, one entry a write, in order, as the child told them
    bool killed = false;  // ended by the kill
    bool finished = false;  // ran its work to the end and ended well
    QString failure;  // what went wrong otherwise (the child's exception, a hang)
};

class KilledAtWalWrite {
public:
    // Runs `prepare` then `act` in a forked child, the -wal writes of `act` counted and the child
    // killed once `killAfter` of them are made (-1: never).
    static KilledRun run(int killAfter, const std::function<void()> &prepare, const std::function<void()> &act, int timeoutMs = 60000)
    {
        KilledRun result;
        int channel[2];
        if (::pipe(channel) != 0) {
            result.failure = QStringLiteral("no pipe");
            return result;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            childRuns(channel[1], killAfter, prepare, act);
        }
        ::close(channel[1]);
        if (child < 0) {
            ::close(channel[0]);
            result.failure = QStringLiteral("no fork");
            return result;
        }
        QByteArray told;
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            pollfd p{channel[0], POLLIN, 0};
            if (::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0) {
                ::kill(child, SIGKILL);
                result.failure = QStringLiteral("the child did not end in time");
                break;
            }
            char buffer[512];
            const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            told.append(buffer, qsizetype(n));
        }
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const QByteArray &line : told.split('\n')) {
            if (line.startsWith("W "))
                result.writes << QString::fromUtf8(line.mid(2));
            else if (line.startsWith("E "))
                result.failure = QString::fromUtf8(line.mid(2));
        }
        result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && result.failure.isEmpty();
        result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }

    // In the child: the -wal writes its work has made so far, for a work that tells where it
    // stands (what the test kills after).
    static int writesMade() { return layer().written; }

private:
    struct Layer {
        sqlite3_vfs *base = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods walMethods{};
        const sqlite3_io_methods *walBase = nullptr;
        QHash<const sqlite3_file *, QByteArray> names;  // each -wal opened, by its handle
        int channel = -1;
        int killAfter = -1;
        int written = 0;
        bool armed = false;
    };
    static Layer &layer()
    {
        static Layer l;
        return l;
    }

    [[noreturn]] static void childRuns(int channel, int killAfter, const std::function<void()> &prepare, const std::function<void()> &act)
    {
        Layer &l = layer();
        l.channel = channel;
        l.killAfter = killAfter;
        l.base = sqlite3_vfs_find(nullptr);
        l.vfs = *l.base;
        l.vfs.zName = "vemak-killed-at-wal-write";
        l.vfs.pNext = nullptr;
        l.vfs.xOpen = &KilledAtWalWrite::openFile;
        sqlite3_vfs_register(&l.vfs, 1);
        int code = 0;
        try {
            prepare();
            l.armed = true;
            act();
        } catch (const std::exception &e) {
            tell(QByteArrayLiteral("E ") + QByteArray(e.what()).replace('\n', ' '));
            code = 3;
        }
        ::_exit(code);
    }

    static void tell(const QByteArray &line)
    {
        const QByteArray whole = line + '\n';
        qsizetype done = 0;
        while (done < whole.size()) {
            const ssize_t n = ::write(layer().channel, whole.constData() + done, size_t(whole.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }

    static int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        Layer &l = layer();
        const int rc = l.base->xOpen(l.base, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods || !(flags & SQLITE_OPEN_WAL))
            return rc;
        if (!l.walBase) {
            l.walBase = file->pMethods;
            l.walMethods = *file->pMethods;
            l.walMethods.xWrite = &KilledAtWalWrite::write;
        }
        if (file->pMethods == l.walBase) {
            file->pMethods = &l.walMethods;
            l.names.insert(file, QFileInfo(QString::fromUtf8(name)).fileName().toUtf8());
        }
        return rc;
    }

    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        Layer &l = layer();
        if (!l.armed)
            return l.walBase->xWrite(file, data, amount, offset);
        if (l.written == l.killAfter)
            ::kill(::getpid(), SIGKILL);
        const int rc = l.walBase->xWrite(file, data, amount, offset);
        tell(QByteArrayLiteral("W ") + l.names.value(file));
        if (++l.written == l.killAfter)
            ::kill(::getpid(), SIGKILL);
        return rc;
    }
};

// Names a kill of a sweep for the test's trace: after which of the clean run's writes (`clean`,
// the -wal each went into) it came.
inline std::string killedAfterTrace(const QStringList &clean, int killAfter)
{
    return QStringLiteral("killed after write %1 of %2 (%3)")
        .arg(killAfter)
        .arg(clean.size())
        .arg(killAfter > 0 ? clean.at(killAfter - 1) : QStringLiteral("none"))
        .toStdString();
}

}  // namespace vemak::test
