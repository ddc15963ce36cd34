// The contractor procedures: the procurement database's answer to which contractor stands
// behind a warehouse counterparty.
//
// The procurement database keeps its contractors in tPeymankar, each naming the warehouse
// counterparty (Vemak..aTarafeSanad) it is booked under in TarafeSanadID. The statements
// name the table with its database, so the procedure answers on the procurement connection
// and on the warehouse connection alike.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

// _sp_GetPeymankareTarafeSanad (counterparty key, contractor key out): the contractor whose
// counterparty is the key, the first by key when several are; 0 when none is (or no key).
int getPeymankareTarafeSanad(ProcContext &c)
{
    Decimal contractor;
    if (const std::optional<Decimal> counterparty = c.decimal(0)) {
        const QVariant found = c.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM Dededizer..tPeymankar WHERE TarafeSanadID = ?"),
                                        {dbvalue::fromDecimal(*counterparty)});
        if (const std::optional<Decimal> key = dbvalue::toDecimal(found))
            contractor = *key;
    }
    c.setOut(1, dbvalue::fromDecimal(contractor));
    return 0;
}

}  // namespace

void registerContractorProcedures()
{
    registerProcedure({QStringLiteral("_sp_GetPeymankareTarafeSanad"), QStringLiteral("Dededizer"),
                       {in("@TarafeSanadID", DbType::Decimal), out("@PeymankarID", DbType::Decimal)},
                       getPeymankareTarafeSanad, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
