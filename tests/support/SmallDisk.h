#pragma once
// A small disk of the test's own, a tmpfs mounted on a temporary folder for the life of the
// object (mounting needs the right to: isMounted() says whether it was given; a test then
// skips), which can be filled to leave an exact room: a full disk as the user meets one.

#include "support/TempDir.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vemak::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_point.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_point.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_point.path(); }
    QString file(const QString &name) const { return m_point.file(name); }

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
    TempDir m_point;
    bool m_mounted = false;
};

}  // namespace vemak::test
