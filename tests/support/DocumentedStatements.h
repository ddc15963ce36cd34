#pragma once
// The SQL statements docs/decisions.md gives a site under an item, read as written there, so
// that a test runs them as a site would.

#include "support/TempDir.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace vemak::test {

// The statements under the item whose first line opens with `opening` (as "- **Rows a site
// stored with the unit price.**"), in their order, their lines without the list's indent.
inline QStringList documentedStatements(const QString &opening)
{
    QFile file(sourceDir() + QStringLiteral("/docs/decisions.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype item = text.indexOf(opening);
    const qsizetype next = text.indexOf(QStringLiteral("\n- **"), item);
    const QString fence = QStringLiteral("```sql\n");
    QStringList steps;
    for (qsizetype open = text.indexOf(fence, item); item >= 0 && open >= 0 && (next < 0 || open < next);
         open = text.indexOf(fence, open + fence.size())) {
        const qsizetype close = text.indexOf(QStringLiteral("```"), open + fence.size());
        if (close < 0)
            break;
        QStringList lines;
        for (const QString &line : text.mid(open + fence.size(), close - open - fence.size()).split(u'\n'))
            lines << line.trimmed();
        steps << lines.join(u'\n').trimmed();
        open = close;
    }
    return steps;
}

}  // namespace vemak::test
