/*
 * Fills the price-screen skeleton with a counterparty master, filtered to isprojeh = 1 and fixed
 * to view rights. The commission detail takes its rights from akarmozd through the -1 mask. No
 * events are added.
 */
#include "valuation/Frm_akarmozd.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

namespace vemak::valuation {

namespace {

const PriceScreenSettings kCommissions{
    .name = "Frm_akarmozd",
    .caption = "كارمزد",
    .helpTopic = "Html\\Karmozd.htm",
    .master = {.grid = "PicGNoekala", .commands = nullptr, .navigator = "PicNNoekala", .options = 159, .table = "atarafesanad",
               .where = " isprojeh =1 ", .mask = session::RightView, .editInGrid = true},
    .detail = {.grid = "PicG", .commands = "PicC", .navigator = "PicN", .options = 159, .table = "akarmozd", .where = nullptr,
               .mask = -1, .editInGrid = true},
};

}  // namespace

Frm_akarmozd::Frm_akarmozd() : PriceScreen(kCommissions) {}

void Frm_akarmozd::declareMaster(dataview::CXDataView &master)
{
    datalib::DataViewFields &f = master.Fields();
    f.Add(QStringLiteral("tarafesanadsn"), QString(), core::session().gSNOption);
    f.Add(QStringLiteral("Dsc"));
}

void Frm_akarmozd::declareDetail(dataview::CXDataView &detail)
{
    // Both key columns take the session's gSNOption, read once here for the pair.
    const qint32 keyOption = core::session().gSNOption;
    datalib::DataViewFields &f = detail.Fields();
    // A new commission row takes the session's gIdentifier as its key default.
    f.Add(QStringLiteral("karmozdid"), QString(), keyOption).setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    f.Add(QStringLiteral("tarafesanadid"), QString(), keyOption);
    f.Add(QStringLiteral("kalaid->kalacode"), QStringLiteral("DataCombo")).setComboWhereCondition(QStringLiteral(" forooshcode is not null "));
    // The name comes through the same kalaid link as the code, so it follows the code chosen.
    f.Add(QStringLiteral("kalaid->{dsc} as kalaname"), QStringLiteral("DataCombo<disabled>")).setCaption(QStringLiteral("نام كالا"));
    f.Add(QStringLiteral("fdate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("tdate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("Cost"), QStringLiteral("TextBox"));
}

}  // namespace vemak::valuation
