#pragma once
// The message of a from-date and a to-date left empty, as the screens with a date range
// collect it before a command: each missing date's line preceded by a carriage return, in
// one text for one box; empty when both are given.

#include <QString>

namespace vemak::session {

inline QString missingDatesMessage(const QString &from, const QString &to)
{
    QString errors;
    if (from.trimmed().isEmpty())
        errors += QStringLiteral("\rاز تاريخ مشخص نشده است");
    if (to.trimmed().isEmpty())
        errors += QStringLiteral("\rتا تاريخ مشخص نشده است");
    return errors;
}

}  // namespace vemak::session
