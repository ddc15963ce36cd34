// The procedures of the goods' sales and finance codes.
//
// "_MaliaKala_Update" stores what the sales and finance codes screen edits of a goods row:
// the sales product, the finance detail code, the value centre, the master-data detail code
// and the units per carton. The goods' code and name belong to the goods screen, which
// checks and audits them; they are passed here like every stored column and left alone.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

int updateSalesAndFinanceCodes(ProcContext &c)
{
    const qint64 changed = c.exec(QStringLiteral("UPDATE Vemak..aKala SET ForooshCode = ?, ACC_DET_CODE = ?, Cost_CODE = ?, "
                                                 "NoInPackage = ?, kalaaccdetails = ? WHERE KalaSN = ?"),
                                  {c.arg(3), c.arg(4), c.arg(5), c.arg(6), c.arg(7), c.arg(0)});
    if (changed == 0)
        throw DbError(kRowGone);
    return 0;
}

}  // namespace

void registerGoodsCodeProcedures()
{
    registerProcedure({QStringLiteral("_MaliaKala_Update"), QStringLiteral("Vemak"),
                       {in("@KalaSN", kKeyType), in("@KalaCode", "varchar(20)"), in("@Dsc", "nvarchar(120)"),
                        in("@ForooshCode", "varchar(50)"), in("@ACC_DET_CODE", "varchar(50)"), in("@Cost_CODE", "varchar(50)"),
                        in("@NoInPackage", kKeyType), in("@KalaAccDetails", "varchar(50)")},
                       updateSalesAndFinanceCodes});
}

}  // namespace vemak::server
