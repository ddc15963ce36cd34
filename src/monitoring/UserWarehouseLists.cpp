/*
 * Fills two key lists for the monitoring report screens. Each function builds one query limited to
 * the session user's enabled rows of aUserVemak and passes it to KeyList::fill together with the
 * key column and the shown column.
 */
#include "monitoring/UserWarehouseLists.h"

#include "core/SessionState.h"
#include "dataview/KeyList.h"

namespace vemak::monitoring {

void fillUserWarehouses(dataview::KeyList *list, datalib::Connection &connection)
{
    // The warehouse name is aliased in the query, and the same alias is passed as the shown
    // column, so the two must stay spelled alike.
    list->fill(connection,
               QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak") +
                   QStringLiteral(" WHERE vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ") +
                   QString::number(core::session().gUserID) + QStringLiteral(" And Enabled = 1 )"),
               QStringLiteral("VemakSn"), QStringLiteral("وماک"));
}

void fillUserWarehouseTypes(dataview::KeyList *list, datalib::Connection &connection)
{
    const core::SessionState &s = core::session();
    // The types are limited to the user's rows for the session's current warehouse gVemakSN, which
    // is written into the text as its normalized decimal form.
    list->fill(connection,
               QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") +
                   QStringLiteral(" WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak ") + QStringLiteral(" WHERE UserID = ") +
                   QString::number(s.gUserID) + QStringLiteral(" AND VemakID = ") + s.gVemakSN.normalized().toString() +
                   QStringLiteral(" And Enabled = 1 ) "),
               QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
}

}  // namespace vemak::monitoring
