#include "platform/os/ShownPath.h"

#include <QDir>

namespace vemak::os {

QString shownPath(const QString &path)
{
    // A left-to-right isolate, not a first-strong one: a path whose first folder has a
    // Persian name would otherwise be laid out right to left, its separators reversed.
    // Inside it a separator between two Persian names would still join them into one run
    // read right to left, the folders swapped: a left-to-right mark after each separator
    // keeps every part of the path in its place, each name read in its own letters.
    constexpr char16_t kLeftToRightIsolate = u'\u2066';
    constexpr char16_t kPopDirectionalIsolate = u'\u2069';
    constexpr char16_t kLeftToRightMark = u'\u200E';
    const QString native = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    QString out;
    out.reserve(native.size() + native.count(separator) + 2);
    out += QChar(kLeftToRightIsolate);
    for (const QChar c : native) {
        out += c;
        if (c == separator)
            out += QChar(kLeftToRightMark);
    }
    out += QChar(kPopDirectionalIsolate);
    return out;
}

QString shownPaths(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out << shownPath(path);
    return out.join(QStringLiteral("، "));
}

}  // namespace vemak::os
