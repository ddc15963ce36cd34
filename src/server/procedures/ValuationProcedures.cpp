// The valuation procedures: price base data, procurement invoices and the money values of
// documents. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

void registerValuationProcedures()
{
}

}  // namespace vemak::server
