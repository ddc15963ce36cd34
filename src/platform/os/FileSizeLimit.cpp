#include "platform/os/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace vemak::os {

void keepRunningPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<qint64> fileSizeLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return qint64(limit.rlim_cur);
}

bool pastFileSizeLimit(qint64 size)
{
    const std::optional<qint64> limit = fileSizeLimit();
    return limit && size > *limit;
}

bool atFileSizeLimit(const QString &path, qint64 growth)
{
    const QFileInfo file(path);
    return file.exists() && pastFileSizeLimit(file.size() + growth);
}

QString fileSizeLimitReason()
{
    return QStringLiteral("اين فايل از بيشترين اندازه اي كه اين سيستم براي فايلها اجازه مي دهد بزرگتر مي شود. "
                          "با مسئول سيستم تماس بگيريد تا محدوديت اندازه فايل را بيشتر كند و سپس دوباره سعي كنيد.");
}

QString fullDiskReason()
{
    return QStringLiteral("ديسكي كه اين فايل روي آن نوشته مي شود پر است. "
                          "فضاي ديسك را آزاد كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.");
}

bool lacksRoomFor(const QString &path, qint64 size)
{
    const QFileInfo info(path);
    const QByteArray where = QFile::encodeName(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    struct statvfs disk {};
    return ::statvfs(where.constData(), &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < size;
}

QString writeFailure(const QFileDevice &file, qint64 size)
{
    // The system's own word for a full disk is lost on the way (QSaveFile says "Unknown
    // error"); what was not written is gone again when this is asked, so a disk with less
    // room than the file is one that could not take it.
    if (pastFileSizeLimit(size))
        return fileSizeLimitReason();
    if (lacksRoomFor(file.fileName(), size))
        return fullDiskReason();
    return file.errorString();
}

bool commitWhole(QSaveFile &file)
{
    return file.flush() && file.commit();
}

}  // namespace vemak::os
