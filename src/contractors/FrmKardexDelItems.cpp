#include "contractors/FrmKardexDelItems.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::contractors {

FrmKardexDelItems::FrmKardexDelItems()
    : session::ScreenBase("FrmKardexDelItems", QStringLiteral("اقلام حذف شده از كاردكس پيمانكاران"))
{
    PicMain = box("PicMain");
    PicCommand = box("PicCommand");
    PicNavigation = box("PicNavigation");
    auto *bars = new QHBoxLayout;
    bars->addWidget(PicCommand, 1);
    bars->addWidget(PicNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicMain, 1);
    layout->addLayout(bars);
    resize(760, 420);
}

FrmKardexDelItems::~FrmKardexDelItems()
{
    Form_Unload();
}

void FrmKardexDelItems::InitDataView(double PayKardex_ID)
{
    const QVariantList kardex{dbvalue::fromDecimal(Decimal::fromDouble(PayKardex_ID))};
    if (m_view) {
        // Another kardex in the same window: the same list, filtered anew.
        m_view->setSQLWhere(QStringLiteral(" aTblDelRadifSanadKardex.paykardexid=?"), kardex);
        m_view->Refresh(false, false);
        return;
    }
    const qint32 key = core::session().gSNOption;
    dataview::CXDataView &dv = newView();
    m_view = &dv;
    dv.Init(PicMain, nullptr, PicCommand, PicNavigation, 212);
    dv.setTableName(QStringLiteral("aTblDelRadifSanadKardex"));
    dv.AddJoin(QStringLiteral("aTblDelRadifSanadKardex"), 1, QStringLiteral("aradifesanad"), QStringLiteral("radifesanadid"),
               QStringLiteral("radifesanadsn"));
    dv.setSQLWhere(QStringLiteral(" aTblDelRadifSanadKardex.paykardexid=?"), kardex);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("aTblDelRadifSanadKardex.radifesanadid"), QString(), key);
    f.Add(QStringLiteral("PaykardexID"), QString(), key);
    for (const char *field : {"aradifesanad.sanadid->shomareh ", "aradifesanad.sanadid->date as date2 ", "aradifesanad.kalaid->kalacode ",
                              "aradifesanad.kalaid->dsc as dsc1", "aradifesanad.meghdarevaredeh ", "aradifesanad.meghdaresadereh "})
        f.Add(QString::fromUtf8(field));
    // The data library finds a stored row by one key column, and a memory row is named by
    // its pair: until it can address such rows, no row is offered for deleting.
    dv.setCommandEnabled(datalib::CmdDelete, false);
    dv.Refresh(false, false);
}

}  // namespace vemak::contractors
