#include "platform/os/FileSizeLimit.h"

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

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

QString writeFailure(const QFileDevice &file, qint64 size)
{
    return pastFileSizeLimit(size) ? fileSizeLimitReason() : file.errorString();
}

bool commitWhole(QSaveFile &file)
{
    return file.flush() && file.commit();
}

}  // namespace vemak::os
