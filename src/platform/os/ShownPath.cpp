#include "platform/os/ShownPath.h"

#include <QDir>

#include <algorithm>

namespace vemak::os {

namespace {

constexpr char16_t kLeftToRightIsolate = u'\u2066';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';
constexpr char16_t kLeftToRightMark = u'\u200E';

}  // namespace

QString shownPath(const QString &path)
{
    // A left-to-right isolate, not a first-strong one: a path whose first folder has a
    // Persian name would otherwise be laid out right to left, its separators reversed.
    // Inside it a separator between two Persian names would still join them into one run
    // read right to left, the folders swapped: a left-to-right mark after each separator
    // keeps every part of the path in its place, each name read in its own letters.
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

namespace {

// What of `text` belongs to the paths shownPath set apart in it: the marks after their
// separators, and, with `isolates`, the isolates around them. Only a whole set-apart path is
// taken: an isolate another writer opened (a quoted value's first-strong one) and a mark not
// after a separator stay as they are. Marked on the whole text, so a part cut from it (a
// selection) loses the marks of a path it holds only in part too.
QList<bool> pathMarks(const QString &text, bool isolates)
{
    const QChar separator = QDir::separator();
    QList<bool> mark(text.size(), false);
    for (qsizetype open = text.indexOf(QChar(kLeftToRightIsolate)); open >= 0; open = text.indexOf(QChar(kLeftToRightIsolate), open + 1)) {
        const qsizetype close = text.indexOf(QChar(kPopDirectionalIsolate), open + 1);
        if (close < 0)
            break;
        bool shown = close > open + 1;
        for (qsizetype i = open + 1; i < close && shown; ++i) {
            const QChar c = text.at(i);
            if (c == separator)
                shown = i + 1 < close && text.at(i + 1) == QChar(kLeftToRightMark);
            else if (c == QChar(kLeftToRightMark))
                shown = text.at(i - 1) == separator;
            else
                shown = c != QChar(kLeftToRightIsolate);
        }
        if (!shown)
            continue;
        mark[open] = mark[close] = isolates;
        for (qsizetype i = open + 1; i < close; ++i)
            mark[i] = text.at(i) == QChar(kLeftToRightMark);
        open = close;
    }
    return mark;
}

QString unmarked(const QString &text, const QList<bool> &mark, qsizetype from, qsizetype length)
{
    const qsizetype end = length < 0 ? text.size() : std::min(text.size(), from + length);
    QString out;
    out.reserve(end - from);
    for (qsizetype i = std::max<qsizetype>(0, from); i < end; ++i)
        if (!mark[i])
            out += text.at(i);
    return out;
}

}  // namespace

QString plainPaths(const QString &text, qsizetype from, qsizetype length)
{
    return unmarked(text, pathMarks(text, true), from, length);
}

QString terminalPaths(const QString &text)
{
    return unmarked(text, pathMarks(text, false), 0, -1);
}

}  // namespace vemak::os
