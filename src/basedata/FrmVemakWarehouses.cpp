/*
 * Builds the matching screen: a list of counterparties from aTarafesanad where isprojeh = 1, and
 * beside it a detail view of their pairs in aTarafesanadWarehouse with command and navigation
 * bars. Form_Load creates the master first, then the detail, ties the detail to the master and
 * refreshes only the master. Form_Unload undoes the container tuning and ends both views. The
 * destructor and closeEvent both call it, so the second call finds both pointers reset and does
 * nothing.
 */
#include "basedata/FrmVemakWarehouses.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::basedata {

FrmVemakWarehouses::FrmVemakWarehouses()
{
    setObjectName(QStringLiteral("FrmVemakWarehouses"));
    setWindowTitle(QStringLiteral("فرم تطابق وماک عمومي و وماک محصول"));
    setLayoutDirection(Qt::RightToLeft);
    PicVemak = core::named<QWidget>(this, "PicVemak");
    PicVemakWarehouse = core::named<QWidget>(this, "PicVemakWarehouse");
    PicCommand = core::named<QWidget>(this, "PicCommand");
    PicNavigate = core::named<QWidget>(this, "PicNavigate");

    // The command bar takes the spare width of the bottom row, and the two grids split the
    // window's width equally.
    auto *bars = new QHBoxLayout;
    bars->addWidget(PicCommand, 1);
    bars->addWidget(PicNavigate);
    auto *pairs = new QVBoxLayout;
    pairs->addWidget(PicVemakWarehouse, 1);
    pairs->addLayout(bars);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PicVemak, 1);
    layout->addLayout(pairs, 1);
    resize(900, 520);
}

FrmVemakWarehouses::~FrmVemakWarehouses()
{
    Form_Unload();
}

void FrmVemakWarehouses::Form_Load()
{
    core::CenterForm(this);
    core::SessionState &s = core::session();

    m_vemak = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &vemak = *m_vemak;
    // The master gets no command bar, so its rows are only browsed. Its access right is the fixed
    // 8, not one looked up for a table.
    vemak.Init(PicVemak, nullptr, nullptr, nullptr, 127);
    vemak.setTableName(QStringLiteral("aTarafesanad"));
    vemak.setAccessRight(8);
    vemak.setSQLWhere(QStringLiteral("isprojeh = 1 "));
    vemak.Fields().Add(QStringLiteral("TarafesanadSn"));
    vemak.Fields().Add(QStringLiteral("TarafesanadCode"));
    vemak.Fields().Add(QStringLiteral("Dsc"));

    m_warehouses = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &pairs = *m_warehouses;
    pairs.Init(PicVemakWarehouse, nullptr, PicCommand, PicNavigate, 127);
    pairs.setEditInGrid(true);
    pairs.setTableName(QStringLiteral("aTarafesanadWarehouse"));
    // Joins V_Warehouses on the pair's WarehouseID so the combo field below can show and pick a
    // warehouse's whname.
    pairs.AddJoin(QStringLiteral("aTarafesanadWarehouse"), 3, QStringLiteral("V_Warehouses"), QStringLiteral("WarehouseID"),
                  QStringLiteral("Warehouseid"));
    pairs.setAccessRight(session::GetAccessRight(QStringLiteral("aTarafesanadWarehouse")));
    pairs.Fields().Add(QStringLiteral("VemakWarehouseSn")).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    pairs.Fields().Add(QStringLiteral("TarafesanadID"));
    pairs.Fields().Add(QStringLiteral("WarehouseID->V_Warehouses.whname"), QStringLiteral("DataCombo"));
    // The detail is tied to the master before the master's only refresh, so that refresh brings
    // the pairs of the first counterparty shown.
    pairs.setParent(&vemak);
    vemak.Refresh(false, false);
    // The master's refresh reads the detail's rows but not its list of product warehouses.
    pairs.Fields()(QStringLiteral("WarehouseID")).RefreshCombo(3, 3);

    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void FrmVemakWarehouses::Form_Unload()
{
    // Tuning is rolled back only if a view exists. Each view is ended with Done before its pointer
    // is released, and a later call skips any view that is already reset.
    if (m_vemak || m_warehouses)
        dataview::clsManiFest().RollbackTuning(this);
    if (m_vemak) {
        m_vemak->Done();
        m_vemak.reset();
    }
    if (m_warehouses) {
        m_warehouses->Done();
        m_warehouses.reset();
    }
}

void FrmVemakWarehouses::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
