#pragma once
// A small disk of the test's own, a tmpfs mounted for the life of the object on a temporary
// folder, or over a folder the test has (a data folder, its files carried onto the disk);
// mounting needs the right to: isMounted() says whether it was given (error() why not), and a
// test then skips. It can be filled to leave an exact room: a full disk as the user meets one.

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vemak::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) : m_folder(m_own.path()) { mount(bytes); }
    // Over `folder`, whose files are copied aside and back onto the disk.
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QTemporaryDir aside;
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &f : files)
            QFile::copy(f.filePath(), aside.filePath(f.fileName()));
        if (mount(bytes))
            for (const QFileInfo &f : files)
                QFile::copy(aside.filePath(f.fileName()), f.filePath());
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder; }
    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }

    // The room the disk has left for the user.
    qint64 room() const
    {
        struct statvfs disk {};
        return ::statvfs(QFile::encodeName(path()).constData(), &disk) == 0 ? qint64(disk.f_bavail) * qint64(disk.f_frsize) : -1;
    }

    // Takes all the disk's room but `bytes` (down to a whole number of its blocks) by a file of
    // the exact size, made anew at each call; false when the disk keeps another room than that.
    bool leave(qint64 bytes)
    {
        const QByteArray filler = QFile::encodeName(file(QStringLiteral(".filler")));
        ::unlink(filler.constData());
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(path()).constData(), &disk) != 0 || disk.f_frsize == 0)
            return false;
        bytes -= bytes % qint64(disk.f_frsize);
        const qint64 free = room();
        const int fd = ::open(filler.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        const bool filled = fd >= 0 && (free <= bytes || ::posix_fallocate(fd, 0, free - bytes) == 0);
        if (fd >= 0)
            ::close(fd);
        return filled && room() == std::min(bytes, free);
    }

    // All the room given back.
    void empty() { ::unlink(QFile::encodeName(file(QStringLiteral(".filler"))).constData()); }

private:
    bool mount(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        return m_mounted;
    }

    TempDir m_own;
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};

// The program's temporary folder (TMPDIR, which Qt and the libraries it calls read at each
// use) moved to `folder` for the life of the object.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString &folder) : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    ~TemporaryFolderAt() { qputenv("TMPDIR", m_before); }
    TemporaryFolderAt(const TemporaryFolderAt &) = delete;
    TemporaryFolderAt &operator=(const TemporaryFolderAt &) = delete;

private:
    QByteArray m_before;
};

}  // namespace vemak::test
