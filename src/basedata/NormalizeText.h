#pragma once
// The uniqueness text of a name (the column Unqstr of the goods and of the base tables):
// the name without hyphens, blanks, underscores and tatweels, so that names written with
// or without them compare equal. Any uniqueness rule on it is the database's.
//
// Exactly these four characters go, by plain character comparison: tabs, no-break spaces,
// the zero-width non-joiner and every other character stay, and Arabic and Persian letters
// are not unified (ي and ی stay apart, as the stored names keep them).

#include <QString>

namespace vemak::basedata {

QString NormalizeText(const QString &text);

}  // namespace vemak::basedata
