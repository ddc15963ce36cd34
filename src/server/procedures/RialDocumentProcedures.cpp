// The rial document screen's own procedure: the procurement price of a document row's
// quantity. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

constexpr int kRdPriceDecimals = 4;

// _sp_GetGheymateDededizer2 (row, quantity, price out): the procurement values stored on the
// row's money rows (GheymateDededizer, the value of the row's whole quantity in) give its unit
// price; the price is that unit price times the quantity asked for, to four places. 0 when
// the row has no procurement value, no quantity in, or no quantity is asked for.
int rdGetGheymateDededizer2(ProcContext &c)
{
    c.setOut(2, decimalValue(Decimal()));
    const std::optional<Decimal> asked = dbvalue::toDecimal(c.arg(1));
    if (!asked || asked->isZero())
        return 0;
    const ResultSet row = c.query(QStringLiteral("SELECT r.MeghdareVaredeh, (SELECT SUM(m.GheymateDededizer) FROM Vemak..aRialeSanad m "
                                                 "WHERE m.RadifeSanadID = r.RadifeSanadSN) FROM Vemak..aRadifeSanad r "
                                                 "WHERE r.RadifeSanadSN = ?"),
                                  {c.arg(0)});
    if (row.rowCount() == 0)
        return 0;
    const std::optional<Decimal> quantity = dbvalue::toDecimal(row.value(0, 0));
    const std::optional<Decimal> value = dbvalue::toDecimal(row.value(0, 1));
    if (!quantity || quantity->isZero() || !value || value->isZero())
        return 0;
    c.setOut(2, decimalValue(WideFigure::divide(WideFigure(*value) * *asked, *quantity, kRdPriceDecimals).rounded(kRdPriceDecimals)));
    return 0;
}

}  // namespace

void registerRialDocumentProcedures()
{
    registerProcedure({QStringLiteral("_sp_GetGheymateDededizer2"), kWarehouse,
                       {in("@RadifeSanadSN", kKeyType), in("@MeghdareVaredeh", kKeyType), out("@Gheymat", DbType::Decimal)},
                       rdGetGheymateDededizer2, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
