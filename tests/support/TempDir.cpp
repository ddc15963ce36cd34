#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace vemak::test {

namespace {

const QString kRunPrefix = QStringLiteral("vemak-tests-");

// Where a test program keeps its folders: a memory file system when the machine has one
// with room (a data folder's commits then cost no disk flush, which was most of a test's
// time), else the usual temporary folder. VEMAK_TEST_TMPDIR chooses another.
QString runBase()
{
    const QByteArray chosen = qgetenv("VEMAK_TEST_TMPDIR");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    if (info.isDir() && info.isWritable() && QStorageInfo(shm).bytesAvailable() > (qint64(1) << 30))
        return shm;
    return QDir::tempPath();
}

// Folders of earlier runs whose process is gone (killed by a time-out, crashed): a memory
// file system keeps them until the machine restarts.
void removeAbandonedRuns(const QString &base)
{
    const QDir dir(base);
    for (const QString &name : dir.entryList({kRunPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.mid(kRunPrefix.size()).section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(dir.filePath(name)).removeRecursively();
    }
}

}  // namespace

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/vemak-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

void prepareEnvironment()
{
    // Every temporary folder of this process lives under one run folder, removed at exit.
    const QString base = runBase();
    removeAbandonedRuns(base);
    static QTemporaryDir run(base + u'/' + kRunPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (!run.isValid())
        throw std::runtime_error("cannot make the test run's folder");
    qputenv("TMPDIR", run.path().toLocal8Bit());
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vemak-test-home-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
}

QString sourceDir()
{
    const QByteArray env = qgetenv("VEMAK_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(VEMAK_SOURCE_DIR);
}

QString sharedDir()
{
    const QByteArray env = qgetenv("VEMAK_SHARED_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QFileInfo(sourceDir() + QStringLiteral("/../shared")).absoluteFilePath();
}

}  // namespace vemak::test
