#include "platform/os/FileSizeLimit.h"

#include "platform/os/ShownPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

QString fullTemporaryDiskReason()
{
    return QStringLiteral("اين فايل ابتدا در پوشه موقت %1 ساخته مي شود و ديسك اين پوشه پر است. "
                          "فضاي ديسك را آزاد كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.")
        .arg(shownPath(QDir::tempPath()));
}

bool lacksRoomFor(const QString &path, qint64 size)
{
    const QFileInfo info(path);
    const QByteArray where = QFile::encodeName(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    struct statvfs disk {};
    return ::statvfs(where.constData(), &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < size;
}

QString missingFolderReason()
{
    return QStringLiteral("پوشه اي كه اين فايل در آن نوشته مي شود وجود ندارد. "
                          "پوشه ديگري را انتخاب كنيد و سپس دوباره سعي كنيد.");
}

QString deniedFolderReason()
{
    return QStringLiteral("كاربر اين برنامه اجازه نوشتن در پوشه اي كه اين فايل در آن نوشته مي شود را ندارد. "
                          "پوشه ديگري را انتخاب كنيد يا با مسئول سيستم تماس بگيريد.");
}

QString readOnlyDiskReason()
{
    return QStringLiteral("پوشه اي كه اين فايل در آن نوشته مي شود روي ديسكي است كه فقط خواندني است. "
                          "پوشه ديگري را انتخاب كنيد يا با مسئول سيستم تماس بگيريد.");
}

QString nameTooLongReason()
{
    return QStringLiteral("نام اين فايل بلندتر از نامي است كه ديسك آن مي پذيرد. "
                          "نام كوتاهتري انتخاب كنيد و سپس دوباره سعي كنيد.");
}

QString folderInPlaceReason()
{
    return QStringLiteral("پوشه اي به همين نام در جاي اين فايل هست و فايل روي آن نوشته نمي شود. "
                          "نام ديگري انتخاب كنيد و سپس دوباره سعي كنيد.");
}

bool nameTooLong(const QString &path)
{
    // QSaveFile links its unnamed file over an existing one through "<name>.XXXXXX".
    constexpr qsizetype kTemporarySuffix = 7;
    const QFileInfo file(path);
    const long longest = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype name = QFile::encodeName(file.fileName()).size();
    const qsizetype limit = longest > 0 ? qsizetype(longest) : NAME_MAX;
    return name > limit || (file.exists() && name + kTemporarySuffix > limit);
}

QString folderRefusal(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return missingFolderReason();
    // The effective user's right, as the write was refused to it; a read-only disk refuses
    // even the superuser, whom the folder's mode does not stop.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return QString();
    if (errno == EROFS)
        return readOnlyDiskReason();
    if (errno == EACCES || errno == EPERM)
        return deniedFolderReason();
    return QString();
}

QString writeFailure(const QFileDevice &file, qint64 size)
{
    // The system's own word for a full disk is lost on the way (QSaveFile says "Unknown
    // error"); what was not written is gone again when this is asked, so a disk with less
    // room than the file is one that could not take it.
    if (pastFileSizeLimit(size))
        return fileSizeLimitReason();
    // Qt's own word for a folder at the file's name, and the system's for a folder that refused
    // the file or a name too long, are English: what stands there now says it in Persian.
    if (QFileInfo(file.fileName()).isDir())
        return folderInPlaceReason();
    if (const QString refused = folderRefusal(file.fileName()); !refused.isEmpty())
        return refused;
    if (lacksRoomFor(file.fileName(), size))
        return fullDiskReason();
    if (nameTooLong(file.fileName()))
        return nameTooLongReason();
    return file.errorString();
}

bool commitWhole(QSaveFile &file)
{
    return file.flush() && file.commit();
}

}  // namespace vemak::os
