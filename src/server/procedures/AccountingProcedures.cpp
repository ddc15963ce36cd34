// The accounting procedures: ledger coding of documents and the transfer to accounting. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

void registerAccountingProcedures()
{
}

}  // namespace vemak::server
