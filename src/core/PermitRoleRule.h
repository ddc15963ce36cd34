#pragma once
// The role rule of the permit workflow's later stages: which permits a user's workflow roles
// reach through their supervision links. The confirmation and approval screens put it at the
// head of their lists' condition, and the embedded server's alerts procedure selects with the
// same text, so that an alert leads to a permit the stage screen lists. Header only, with no
// library behind it: the client's screens and the server's procedures both include it.

#include <QString>

namespace vemak::core {

// The condition on an unaliased `tMojavez` that a supervision link of `kind` (1: the user
// confirms what the supervised role prepared; 2: the user approves what it confirmed) leads
// from a role row of the user to a role row of the permit's preparer (kind 1) or confirmer
// (kind 2) for the permit's warehouse, type and transaction, and that the permit's state is
// above `above`. Its one "?" takes the user code. `enabledRolesOnly` leaves out the user's role
// rows that are switched off (Disabled), which the stage screens' own lists do not consult.
inline QString permitSupervisionRule(int kind, int above, bool enabledRolesOnly = false)
{
    const QString person = kind == 2 ? QStringLiteral(" Where T.UserID = tMojavez.TaeedKonandehID  And T.TaeedKonandeh  = 1 ")
                                     : QStringLiteral(" Where T.UserID = tMojavez.TanzimKonANDehID  And T.DarkhastKonandeh  = 1 ");
    const QString enabled = enabledRolesOnly ? QStringLiteral(" And IsNull(Disabled, 0) = 0") : QString();
    return QStringLiteral(" (Select Count(*) From (Select   DastresiDarkhastID From TDastresiDarkhastUser2") +
           QStringLiteral(" Where FlgMojavez = %1  And DastresiDarkhastID in( SELECT     DastresiDarkhastSN  FROM    tDastresiDarkhast "
                          "Where Userid = ?%2 )   And DastresiDarkhastID2 in( SELECT     DastresiDarkhastSN  FROM    tDastresiDarkhast T ")
               .arg(kind)
               .arg(enabled) +
           person + QStringLiteral(" And T.VemakID = Tmojavez.FVemakID  And T.NoeVemakID = Tmojavez.NoeVemakID ") +
           QStringLiteral(" And T.TarakoneshID = Tmojavez.TarakoneshID)   ) T ) > 0  AND tMojavez.Vaziat  > %1").arg(above);
}

}  // namespace vemak::core
