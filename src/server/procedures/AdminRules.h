#pragma once
// What the administration's rule tables answer, read by the administration's procedures and
// by the permit workflow's alike: the requirement row of a warehouse, warehouse type and
// transaction (aAccessVemak) and a user's role flags (tDastresiDarkhast).

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"

#include <QVariant>
#include <array>

namespace vemak::server {

// The six requirement values in the callers' order (arrival notice, request, permit,
// reference, request type for permits, entry-exit); all 0 without a rule row, or when a key
// is missing.
inline std::array<qint64, 6> accessVemakRule(ProcContext &c, const QVariant &vemak, const QVariant &noeVemak,
                                             const QVariant &tarakonesh)
{
    std::array<qint64, 6> values{};
    if (dbvalue::isNull(vemak) || dbvalue::isNull(noeVemak) || dbvalue::isNull(tarakonesh))
        return values;
    const ResultSet rs = c.query(
        QStringLiteral("SELECT ISNULL(Barnameh, 0), ISNULL(Darkhast, 0), ISNULL(Mojavez, 0), ISNULL(Marja, 0), "
                       "ISNULL(DarkhastForMojavez, 0), ISNULL(VoroodKhorooj, 0) FROM Vemak..aAccessVemak "
                       "WHERE VemakID = ? AND NoeVemakID = ? AND TarakoneshID = ?"),
        {vemak, noeVemak, tarakonesh});
    if (rs.isEmpty())
        return values;
    for (int i = 0; i < 6; ++i)
        values[size_t(i)] = dbvalue::coerce(rs.value(0, i), DbType::Int64).toLongLong();
    return values;
}

// A user's role flags for a warehouse, warehouse type and transaction: the role rows in
// force (Disabled not set) together grant prepare, confirm and approve, and the goods-group
// access "all" (res2f 1); a switched-off row grants nothing. The issuing unit is not
// considered.
struct RoleFlags {
    bool prepare = false;
    bool confirm = false;
    bool approve = false;
    bool allGroups = false;
};

inline RoleFlags roleFlags(ProcContext &c, const QVariant &user, const QVariant &vemak, const QVariant &noeVemak,
                           const QVariant &tarakonesh)
{
    RoleFlags flags;
    if (dbvalue::isNull(user) || dbvalue::isNull(vemak) || dbvalue::isNull(noeVemak) || dbvalue::isNull(tarakonesh))
        return flags;
    const ResultSet rs = c.query(
        QStringLiteral("SELECT ISNULL(DarkhastKonandeh, 0), ISNULL(TaeedKonandeh, 0), ISNULL(TasvibKonandeh, 0), "
                       "ISNULL(res2f, 0) FROM Vemak..tDastresiDarkhast "
                       "WHERE UserID = ? AND VemakID = ? AND NoeVemakID = ? AND TarakoneshID = ? "
                       "AND ISNULL(Disabled, 0) = 0"),
        {user, vemak, noeVemak, tarakonesh});
    const auto number = [](const QVariant &v) { return dbvalue::coerce(v, DbType::Int64).toLongLong(); };
    for (const QVector<QVariant> &row : rs.rows) {
        flags.prepare = flags.prepare || number(row.value(0)) != 0;
        flags.confirm = flags.confirm || number(row.value(1)) != 0;
        flags.approve = flags.approve || number(row.value(2)) != 0;
        flags.allGroups = flags.allGroups || number(row.value(3)) == 1;
    }
    return flags;
}

}  // namespace vemak::server
