// The stock-planning procedures: ordering parameters and slow-moving goods. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

void registerPlanningProcedures()
{
}

}  // namespace vemak::server
