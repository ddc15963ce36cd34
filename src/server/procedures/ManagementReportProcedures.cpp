// The management reports' procedures: costs, profit and loss and their base amounts. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

void registerManagementReportProcedures()
{
}

}  // namespace vemak::server
