#pragma once
// SQLite's file layer as a user who does not own the data folder meets it, and as a failing
// disk does. The tests run as root, whom no file mode stops, so what a test closes is refused
// here as the unix layer refuses what its mode closes: a file opened for writing is opened
// read-only, a -wal or journal that cannot be made in a closed folder is
// SQLITE_READONLY_DIRECTORY, and access() says no. A full disk fails every write with
// SQLITE_FULL and the growing of a -shm as the unix layer tells it (an I/O error, the system's
// ENOSPC behind it); a disk's I/O error fails the -shm so on a disk with room (EIO), or the
// writes into one file past a place in it (failWritesFrom).
//
// A file held read-only for the program (hold) is what SQLite does with a -shm it opened
// read-only: every connection of the program that opens it meanwhile gets it read-only, and
// once the user has mended it (mend) it stays so until no connection of the program has it
// open. The layer counts the handles it opened of the file.
//
// It is the default layer while it lives: the connections opened through it must be closed
// first.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <list>
#include <sqlite3.h>

namespace vemak::test {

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
        m_vfs.xGetLastError = &ClosedDisk::lastError;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~ClosedDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        Faults &f = faults();
        f.closed.clear();
        f.held.clear();
        f.open.clear();
        f.renameWhenClosed.clear();
        f.full = false;
        f.ioError = false;
        f.failFrom.clear();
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
    static void setIoError(bool failing) { faults().ioError = failing; }
    // Every write into `path` that reaches past `offset` fails with a disk's I/O error (EIO).
    static void failWritesFrom(const QString &path, qint64 offset) { faults().failFrom.insert(real(path), offset); }

    // Closed, and opened read-only by every connection until the user mends it and no
    // connection of the program has it open any longer.
    static void hold(const QString &path)
    {
        close(path);
        faults().held.insert(real(path));
    }
    static void mend(const QString &path)
    {
        reopen(path);
        Faults &f = faults();
        if (f.openCount(real(path)) == 0)
            f.held.remove(real(path));
    }
    static bool held(const QString &path) { return faults().held.contains(real(path)); }
    // The handles this layer opened of `path` that are open now.
    static int openHandles(const QString &path) { return faults().openCount(real(path)); }

    // When a handle of `path` open now closes, the file is moved to `path`.away: gone while
    // the connection that had it is opened again.
    static void moveAwayWhenClosed(const QString &path)
    {
        Faults &f = faults();
        const QString p = real(path);
        for (auto it = f.open.cbegin(); it != f.open.cend(); ++it)
            if (it.value() == p)
                f.renameWhenClosed.insert(it.key());
    }

private:
    struct Faults {
        sqlite3_vfs *base = nullptr;
        QSet<QString> closed;
        QSet<QString> held;
        QHash<const sqlite3_file *, QString> open;  // the handles this layer opened, by path
        QSet<const sqlite3_file *> renameWhenClosed;
        bool full = false;
        bool ioError = false;
        QHash<QString, qint64> failFrom;
        int lastErrno = 0;
        // The layer's own ways with a file, each with its writes that may fail.
        std::list<std::pair<const sqlite3_io_methods *, sqlite3_io_methods>> methods;

        int openCount(const QString &path) const { return int(std::count(open.cbegin(), open.cend(), path)); }
        const sqlite3_io_methods *baseOf(const sqlite3_file *file) const
        {
            for (const auto &[base, own] : methods)
                if (&own == file->pMethods)
                    return base;
            return nullptr;
        }
    };
    static Faults &faults()
    {
        static Faults f;
        return f;
    }

    static int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        Faults &f = faults();
        QString path;
        if (name) {
            path = real(QString::fromUtf8(name));
            if (flags & SQLITE_OPEN_READWRITE) {
                const bool exists = QFileInfo::exists(path);
                if (exists && (f.closed.contains(path) || f.held.contains(path))) {
                    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
                } else if (!exists && (flags & SQLITE_OPEN_CREATE) && f.closed.contains(QFileInfo(path).absolutePath())) {
                    file->pMethods = nullptr;
                    return (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL))
                               ? SQLITE_READONLY_DIRECTORY
                               : SQLITE_CANTOPEN;
                }
            }
        }
        const int rc = f.base->xOpen(f.base, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods) {
            auto own = std::find_if(f.methods.begin(), f.methods.end(), [&](const auto &m) { return m.first == file->pMethods; });
            if (own == f.methods.end()) {
                f.methods.emplace_back(file->pMethods, *file->pMethods);
                own = std::prev(f.methods.end());
                own->second.xWrite = &ClosedDisk::write;
                own->second.xClose = &ClosedDisk::closeFile;
                if (own->second.iVersion >= 2 && own->second.xShmMap)
                    own->second.xShmMap = &ClosedDisk::shmMap;
            }
            file->pMethods = &own->second;
            if (!path.isEmpty())
                f.open.insert(file, path);
        }
        return rc;
    }

    static int closeFile(sqlite3_file *file)
    {
        Faults &f = faults();
        const sqlite3_io_methods *base = f.baseOf(file);
        const QString path = f.open.take(file);
        const bool away = f.renameWhenClosed.remove(file);
        const int rc = base ? base->xClose(file) : SQLITE_OK;
        if (!path.isEmpty() && f.held.contains(path) && !f.closed.contains(path) && f.openCount(path) == 0)
            f.held.remove(path);
        if (away)
            QFile::rename(path, path + QStringLiteral(".away"));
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
        if (const sqlite3_io_methods *base = f.baseOf(file)) {
            if (f.full) {
                f.lastErrno = ENOSPC;
                return SQLITE_FULL;
            }
            if (const auto failing = f.failFrom.constFind(f.open.value(file)); failing != f.failFrom.cend() && offset + amount > *failing) {
                f.lastErrno = EIO;
                return SQLITE_IOERR_WRITE;
            }
            return base->xWrite(file, data, amount, offset);
        }
        return SQLITE_IOERR_WRITE;
    }

    static int shmMap(sqlite3_file *file, int page, int size, int extend, void volatile **region)
    {
        Faults &f = faults();
        if (f.full || f.ioError) {
            *region = nullptr;
            f.lastErrno = f.full ? ENOSPC : EIO;
            return f.full ? SQLITE_IOERR_SHMSIZE : SQLITE_IOERR_SHMMAP;
        }
        const sqlite3_io_methods *base = f.baseOf(file);
        return base ? base->xShmMap(file, page, size, extend, region) : SQLITE_IOERR_SHMMAP;
    }

    static int lastError(sqlite3_vfs *, int size, char *text)
    {
        Faults &f = faults();
        if (f.full || f.ioError)
            return f.lastErrno;
        return f.base->xGetLastError ? f.base->xGetLastError(f.base, size, text) : 0;
    }

    sqlite3_vfs m_vfs{};
};

}  // namespace vemak::test
