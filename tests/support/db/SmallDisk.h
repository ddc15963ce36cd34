#pragma once
// A real small disk: a memory file system (tmpfs) mounted over a folder for the life of the
// object, with the folder's files copied onto it, and a filler file that leaves the room a
// test asks for. Mounting needs the right to mount; without it the disk is not mounted and
// the test says so (mounted()).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vemak::test {

class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder), m_point(QFile::encodeName(folder))
    {
        QTemporaryDir aside;
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &f : files)
            QFile::copy(f.filePath(), aside.filePath(f.fileName()));
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", m_point.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
        for (const QFileInfo &f : files)
            QFile::copy(aside.filePath(f.fileName()), f.filePath());
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

    // The room the disk has left for the user.
    qint64 left() const
    {
        struct statvfs disk {};
        return ::statvfs(m_point.constData(), &disk) == 0 ? qint64(disk.f_bavail) * qint64(disk.f_frsize) : -1;
    }
    // Fills the disk up to `room` left (all it has when it has less): the room left after,
    // which the disk's blocks round down (4 KiB on a tmpfs); -1 when the filler cannot be made.
    qint64 leave(qint64 room)
    {
        empty();
        const qint64 free = left();
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        const bool filled = fd >= 0 && (free <= room || ::posix_fallocate(fd, 0, free - room) == 0);
        if (fd >= 0)
            ::close(fd);
        return filled ? left() : -1;
    }
    // Gives the filler's room back.
    void empty() { QFile::remove(filler()); }

private:
    QString filler() const { return QDir(m_folder).filePath(QStringLiteral("filler")); }

    QString m_folder;
    QByteArray m_point;
    bool m_mounted = false;
    QString m_error;
};

}  // namespace vemak::test
