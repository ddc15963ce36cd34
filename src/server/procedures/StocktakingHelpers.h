#pragma once
// Rules of the count lines that several stocktaking procedures share.

#include <QString>

namespace vemak::server {

// The quantity a count line was found with: the last count that is set (the final count,
// else the second, else the first); NULL while none is. `line` is the SQL alias of the
// aShomaresh row, never a user's text.
inline QString countedQuantity(const QString &line)
{
    return QStringLiteral("ISNULL(%1.Shomaresh3, ISNULL(%1.Shomaresh2, %1.Shomaresh1))").arg(line);
}

}  // namespace vemak::server
