#pragma once
// A file or folder as a message names it to the user.

#include <QString>
#include <QStringList>

namespace vemak::os {

// The path in the system's own separators, set apart from the message around it as text
// that runs left to right: in a Persian message it reads as the system writes it, its
// leading separator first, whatever letters its folders are named in, and the message's
// words keep their own order around it.
QString shownPath(const QString &path);
// Several paths so, one after another.
QString shownPaths(const QStringList &paths);
// A text with every path shownPath set apart given back as the file system names it, the
// marks taken out and nothing else: what goes into a log or onto the clipboard, where a path
// is searched for or opened, not read beside Persian words.
// `from` and `length` take a part of the text (a selection of it) the same way.
QString plainPaths(const QString &text, qsizetype from = 0, qsizetype length = -1);
// A text for a terminal: every path shownPath set apart keeps its isolates, which set it apart
// where the terminal lays text out right to left, but loses the marks inside it, so that the
// characters between the isolates, copied, are the path as the file system names it.
QString terminalPaths(const QString &text);

}  // namespace vemak::os
