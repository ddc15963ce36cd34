#pragma once
// A data view's row-limit prefix, read by tokens: the connection layer composes it into
// its statements, and the translator never sees it alone.

#include <QString>

namespace vemak::tsql {

// "Top 20", "TOP (20)", "Top 100 Percent": the number of rows, or -1 when it sets no limit
// (100 PERCENT). Throws TranslateError for anything else: another text, a fraction, a
// PERCENT below 100, WITH TIES, or anything after the prefix (a ";" alone is allowed).
int parseTopPrefix(const QString &prefix);

}  // namespace vemak::tsql
