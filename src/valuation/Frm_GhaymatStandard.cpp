/*
 * Fills the shared price-screen skeleton with one settings table and two declarations. The master
 * lists goods joined to their group and kind, and the detail lists the yearly standard prices. The
 * master's mask is fixed in the table, while the detail's -1 makes it take the user's right on
 * aGheymateStandard.
 */
#include "valuation/Frm_GhaymatStandard.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"

namespace vemak::valuation {

namespace {

const PriceScreenSettings kStandardPrices{
    .name = "Frm_GhaymatStandard",
    .caption = "فرم قيمت استاندارد",
    .helpTopic = "Html\\Estandard Price.htm",
    .master = {.grid = "PicGrid_M", .commands = nullptr, .navigator = "PicNav_M", .options = 127, .table = "akala",
               .where = " aNoekala.NoekalaCode in (select noekalacode from VW_NoeKalaCode )", .mask = 8, .editInGrid = false},
    .detail = {.grid = "PicG_D", .commands = "PicCmd_D", .navigator = "PicNav_D", .options = 127, .table = "aGheymateStandard",
               .where = nullptr, .mask = -1, .editInGrid = true},
};

}  // namespace

Frm_GhaymatStandard::Frm_GhaymatStandard() : PriceScreen(kStandardPrices) {}

void Frm_GhaymatStandard::declareMaster(dataview::CXDataView &master)
{
    // AddJoin returns the alias of the joined group table, and the order and the group columns
    // below are qualified with it, so they follow whatever alias the view gives.
    const QString groups = master.AddJoin(QStringLiteral("akala"), 3, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaID"),
                                          QStringLiteral("GorooheKalaSN"));
    // The kinds join is needed by the master filter, which names aNoekala.NoekalaCode.
    master.AddJoin(QStringLiteral("akala"), 3, QStringLiteral("aNoekala"), QStringLiteral("Noekalaid"), QStringLiteral("NoekalaSn"));
    master.setSQLOrderBy(groups + QStringLiteral(".GorooheKalaCode , Kalacode asc"));
    datalib::DataViewFields &f = master.Fields();
    // Shown keys and names no caption list titles get their Persian titles here.
    datalib::DvField &goodsKey = f.Add(QStringLiteral("kalasn"));
    goodsKey.setKeyShown(true);
    goodsKey.setCaption(QStringLiteral("سريال كالا"));
    f.Add(QStringLiteral("dsc as KalaName"));
    f.Add(QStringLiteral("kalacode"));
    f.Add(groups + QStringLiteral(".GorooheKalaCode"));
    f.Add(groups + QStringLiteral(".dsc as gKalaName"));
    f.Add(QStringLiteral("anoekala.NoeKalaCode "), QString(), 1);
}

void Frm_GhaymatStandard::declareDetail(dataview::CXDataView &detail)
{
    datalib::DataViewFields &f = detail.Fields();
    // A new price row takes the session's gIdentifier as its key default.
    f.Add(QStringLiteral("GhaymatstndSn"), QString(), 1).setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    f.Add(QStringLiteral("kalaID"), QString(), 1);
    f.Add(QStringLiteral("Sal"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Gheymat"), QStringLiteral("TextBox"));
}

}  // namespace vemak::valuation
