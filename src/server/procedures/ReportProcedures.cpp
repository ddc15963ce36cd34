// The procedure of the report list: "_sp_Reports" gives the catalogue reports of one group
// of the warehouse database's catalogue aReports (28 quantity reports, 45 money reports).
//
// The group reaches the statement as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

// The reports of the group in catalogue order, disabled ones included: the list shows the
// Disabled column to the users who keep the catalogue. Only the columns the list shows
// come back, not the layouts' definitions.
int reports(ProcContext &c)
{
    c.addResult(c.query(QStringLiteral("SELECT ReportSN, Name, Dsc, Disabled FROM aReports WHERE GroupNo = ? "
                                       "ORDER BY ReportSN"),
                        {c.arg(0)}));
    return 0;
}

}  // namespace

void registerReportProcedures()
{
    registerProcedure({QStringLiteral("_sp_Reports"), QStringLiteral("Vemak"),
                       {in("@GroupNo", DbType::Int16)},
                       reports, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
