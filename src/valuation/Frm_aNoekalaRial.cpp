/*
 * Fills the price-screen skeleton for goods kinds and their prices. It also adds two event
 * handlers that keep the detail's split combo limited to the current kind. Both handlers are
 * connected in connectEvents, which the skeleton calls only once master and detail exist, so DVM()
 * and DV() are set when they are wired.
 */
#include "valuation/Frm_aNoekalaRial.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"

namespace vemak::valuation {

namespace {

const PriceScreenSettings kKindPrices{
    .name = "Frm_aNoekalaRial",
    .caption = "قيمتهاي نوع كالا",
    .helpTopic = "Html\\Price noe Kala.htm",
    .master = {.grid = "PicGNoekala", .commands = nullptr, .navigator = "PicNNoekala", .options = 159, .table = "aNoekala",
               .where = " NoekalaCode IN(select noekalacode from VW_NoeKalaCode)", .mask = 8, .editInGrid = true},
    .detail = {.grid = "PicG", .commands = "PicC", .navigator = "PicN", .options = 159, .table = "aNoekalaRial", .where = nullptr,
               .mask = -1, .editInGrid = true},
};

const QString kSplitField = QStringLiteral("CmbNoekalaTafkik");
// The ? is bound with the master's current kind key each time a kind is fetched.
const QString kSplitsOfKind =
    QStringLiteral(" NoekalaTafkikSN In ( Select NoekalaTafkikSn From aNoekalaTafkik Where NoekalaId = ?)");

}  // namespace

Frm_aNoekalaRial::Frm_aNoekalaRial() : PriceScreen(kKindPrices) {}

void Frm_aNoekalaRial::declareMaster(dataview::CXDataView &master)
{
    datalib::DataViewFields &f = master.Fields();
    // Shown keys no caption list titles get their Persian titles here.
    datalib::DvField &kindKey = f.Add(QStringLiteral("NoekalaSn"));
    kindKey.setKeyShown(true);
    kindKey.setCaption(QStringLiteral("سريال نوع كالا"));
    f.Add(QStringLiteral("NoeKalaCode"));
    f.Add(QStringLiteral("Dsc"));
}

void Frm_aNoekalaRial::declareDetail(dataview::CXDataView &detail)
{
    datalib::DataViewFields &f = detail.Fields();
    datalib::DvField &key = f.Add(QStringLiteral("NoekalaRialSn"));
    key.setKeyShown(true);
    key.setCaption(QStringLiteral("سريال"));
    key.setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    // The kind is read by its name; its key stays in a hidden column, and a new row takes it
    // from the kind shown above.
    f.Add(QStringLiteral("NoekalaID->Dsc")).setCaption(QStringLiteral("نوع كالا"));
    // The unit is shown as its code and description joined by a dash, and its list is ordered by
    // unit code.
    datalib::DvField &unit =
        f.Add(QStringLiteral("VahedeSanjeshID -> {convert(varchar(10),VahedeSanjeshCode  ) + ' - ' +  aVahedeSanjesh.Dsc } as VahedeSanjeshDsc "),
              QStringLiteral("DataCombo"));
    unit.setComboOrderBy(QStringLiteral("VahedeSanjeshCode"));
    unit.setCaption(QStringLiteral("واحد سنجش"));
    f.Add(QStringLiteral("DateRial"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("Rial"), QStringLiteral("TextBox"));
    // The alias CmbNoekalaTafkik is the name that kSplitField uses to find this field in both
    // handlers.
    f.Add(QStringLiteral("NoekalaTafkikID->{Name} as CmbNoekalaTafkik"), QStringLiteral("dataCombo"))
        .setCaption(QStringLiteral("تفكيك نوع كالا"));
}

void Frm_aNoekalaRial::connectEvents()
{
    connect(DVM(), &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) { DVM_FillDetailsWithData(aClip, aFetched); },
            Qt::DirectConnection);
    connect(DV(), &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
}

void Frm_aNoekalaRial::DVM_FillDetailsWithData(const datalib::FieldValues &, bool aFetched)
{
    // Nothing is bound for an unfetched row, or once unload has cleared the detail pointer.
    if (!aFetched || !DV())
        return;
    // The bound value is read from the master's fields at event time, not from aClip.
    DV()->Fields()(kSplitField).setComboWhereCondition(kSplitsOfKind, {DVM()->Fields()(QStringLiteral("NoeKalaSn")).Value()});
}

void Frm_aNoekalaRial::DV_CommandClick(int, bool &)
{
    // Runs before every command on the detail, whatever the command, and leaves aCancel untouched,
    // so no command is stopped.
    DV()->Fields()(kSplitField).RefreshCombo(3, 3);
}

}  // namespace vemak::valuation
