#include "platform/os/ShownPath.h"

#include <QDir>

namespace vemak::os {

QString shownPath(const QString &path)
{
    // A left-to-right isolate, not a first-strong one: a path whose first folder has a
    // Persian name would otherwise be laid out right to left, its separators reversed.
    constexpr char16_t kLeftToRightIsolate = u'\u2066';
    constexpr char16_t kPopDirectionalIsolate = u'\u2069';
    return QChar(kLeftToRightIsolate) + QDir::toNativeSeparators(path) + QChar(kPopDirectionalIsolate);
}

QString shownPaths(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out << shownPath(path);
    return out.join(QStringLiteral("، "));
}

}  // namespace vemak::os
