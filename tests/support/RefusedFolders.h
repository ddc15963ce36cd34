#pragma once
// Folders a file cannot be written into, as a user meets them: one the user may not write in,
// one on a read-only disk, and one that is not there (a file stands where its parent would be).
// The first is refused by its mode, which the superuser passes by: a test run as root writes
// into it as "nobody" (its effective user for the life of a WithoutRights); the second is a
// small disk of the test's own mounted read-only, which refuses even the superuser (mounting
// needs the right to: without it that case is left out, and says why).

#include "platform/os/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vemak::test {

// The effective user is "nobody" while this lives, when the test runs as root.
class WithoutRights {
public:
    WithoutRights()
    {
        // The group too: root's own group would give him the folders' group rights.
        if (m_root)
            m_dropped = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~WithoutRights()
    {
        if (m_root) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    // Whether the test runs as a user the folder's mode stops: itself, or nobody in root's place.
    bool stopped() const { return !m_root || m_dropped; }
    WithoutRights(const WithoutRights &) = delete;
    WithoutRights &operator=(const WithoutRights &) = delete;

    static constexpr uid_t kNobody = 65534;

private:
    const bool m_root = ::geteuid() == 0;
    bool m_dropped = false;
};

struct RefusedFolder {
    const char *what;
    QString folder;        // where the file goes
    QString reason;        // what the user reads as why
    bool withoutRights;    // written under WithoutRights
};

class RefusedFolders {
public:
    RefusedFolders() : m_disk(1 << 20)
    {
        // Reachable by nobody: his right to write is what stops him, not the way to the folder.
        for (QDir up(m_own.path());; ) {
            struct stat st {};
            if (::stat(QFile::encodeName(up.path()).constData(), &st) == 0)
                ::chmod(QFile::encodeName(up.path()).constData(), (st.st_mode & 07777) | S_IXOTH);
            if (!up.cdUp() || up.isRoot())
                break;
        }
        const QString locked = m_own.filePath(QStringLiteral("بي‌اجازه"));
        QDir().mkpath(locked);
        ::chmod(QFile::encodeName(locked).constData(), 0555);
        m_folders.append({"a folder the user may not write in", locked, os::deniedFolderReason(), true});
        if (m_disk.isMounted()
            && ::mount(nullptr, QFile::encodeName(m_disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0)
            m_folders.append({"a folder on a read-only disk", m_disk.path(), os::readOnlyDiskReason(), false});
        else
            m_notMounted = m_disk.isMounted() ? QStringLiteral("cannot be made read-only") : m_disk.error();
        const QString file = m_own.filePath(QStringLiteral("پرونده"));
        QFile made(file);
        made.open(QIODevice::WriteOnly);
        m_folders.append({"a folder that is not there (a file in its place)", QDir(file).filePath(QStringLiteral("گزارش‌ها")),
                          os::missingFolderReason(), false});
    }

    const QList<RefusedFolder> &folders() const { return m_folders; }
    // Why the read-only disk is not among them; empty when it is.
    QString notMounted() const { return m_notMounted; }

private:
    QTemporaryDir m_own;
    SmallDisk m_disk;
    QList<RefusedFolder> m_folders;
    QString m_notMounted;
};

}  // namespace vemak::test
