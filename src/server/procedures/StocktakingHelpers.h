#pragma once
// Rules of the count lines that several stocktaking procedures share.

#include "server/procedures/ProcedureHelpers.h"

#include <QString>
#include <QVariant>

namespace vemak::server {

// The quantity a count line was found with: the last count that is set (the final count,
// else the second, else the first); NULL while none is. `line` is the SQL alias of the
// aShomaresh row, never a user's text.
inline QString countedQuantity(const QString &line)
{
    return QStringLiteral("ISNULL(%1.Shomaresh3, ISNULL(%1.Shomaresh2, %1.Shomaresh1))").arg(line);
}

// The count reports' lines: those of a warehouse's periods dated in a Shamsi year (none for
// a year that is no year), by period in date order, then tag. `columns` is the select list
// over g (the period), s (the line), k (the goods) and v (its unit).
inline shamsi::StoredCondition countLinesOfYear(const QString &columns, int year, const QVariant &vemak)
{
    QVariantList params{vemak};
    QString days = QStringLiteral("1 = 0");
    if (shamsi::isValidDate(year, 1, 1)) {
        const shamsi::StoredCondition range = shamsi::storedRangeCondition(
            QStringLiteral("g.Date"), shamsi::Date{year, 1, 1}, shamsi::Date{year, 12, shamsi::monthLength(year, 12)});
        days = range.sql;
        params << range.params;
    }
    return {QStringLiteral("SELECT %1 FROM Vemak..aVemakGardani g INNER JOIN Vemak..aShomaresh s ON s.VemakGardaniID = g.VemakGardaniSN "
                           "INNER JOIN Vemak..aKala k ON k.KalaSN = s.KalaID "
                           "LEFT OUTER JOIN Vemak..aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
                           "WHERE g.VemakID = ? AND %2 ORDER BY %3, g.VemakGardaniSN, s.ShomarehBarg")
                .arg(columns, days, shamsi::storedDateOrder(QStringLiteral("g.Date"), false)),
            params};
}

}  // namespace vemak::server
