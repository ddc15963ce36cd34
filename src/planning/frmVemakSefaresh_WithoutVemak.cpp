/*
 * Builds the ordering-parameters screen from an OrderingScreenProfile: a goods-kind combo, a goods
 * list filtered by the chosen kind, and the chosen goods item's parameter rows in an
 * OrderingParamGrid, with a warehouse list in front when the profile is per warehouse. The
 * constructor only creates and lays out the boxes. Form_Load creates the views in a fixed order,
 * because each child view is parented to one made before it. Changing the kind runs
 * FilterItemsByType, which sets the goods condition and refreshes. The goods view's
 * FillDetailsWithData hands each shown row's KalaSN and VemakID to the grid. unloadMore ends the
 * views goods first and clears every pointer.
 */
#include "planning/frmVemakSefaresh_WithoutVemak.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "planning/OrderingParamGrid.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vemak::planning {

namespace {

// The goods kinds, each as its code, " _ " and its name.
const QString kEveryKind = QStringLiteral("SELECT NoekalaSn, Convert(varchar,NoekalaCode) + ' _ ' + dsc  as Dsc From aNoekala  ");
// Only those of packaging materials and of raw materials.
const QString kMaterialKinds =
    kEveryKind +
    QStringLiteral(" Where Noekalasn in(Select noekalasn from Vw_MalzomatBasteBandi Union Select noekalasn from Vw_MavadAvaliyeh)  Order by NoekalaCode");
// Appended to kEveryKind only when every kind is listed; kMaterialKinds already ends in its own
// Order by.
const QString kKindOrder = QStringLiteral("Order by NoekalaCode");

}  // namespace

// m_profile is a reference, so the profile passed here must outlive the screen.
frmVemakSefaresh_WithoutVemak::frmVemakSefaresh_WithoutVemak(const OrderingScreenProfile &profile)
    : session::ScreenBase(profile.className, QStringLiteral("پارامترهاي سفارش دهي مواد")), m_profile(profile)
{
    // A help topic is registered only when the profile names one.
    if (profile.helpTopic)
        setHelpTopic(QString::fromLatin1(profile.helpTopic), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    DcbNoeKala = new datalib::DataCombo(this);
    DcbNoeKala->setObjectName(QStringLiteral("DcbNoeKala"));
    Pic_1 = box("Pic_1");
    Pic_2 = box("Pic_2");
    Pic_10 = box("Pic_10");
    Pic_11 = box("Pic_11");

    auto *kind = new QHBoxLayout;
    auto *kindLabel = new QLabel(QStringLiteral("نوع كالا"), this);
    kindLabel->setObjectName(QStringLiteral("Label1"));
    kind->addWidget(kindLabel);
    kind->addWidget(DcbNoeKala, 1);
    kind->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    // The warehouse boxes exist only per warehouse; otherwise PicVemak and PicAN stay null, and
    // BuildWarehouseView, which hands them to Init, is never called.
    if (profile.perWarehouse) {
        PicVemak = box("PicVemak");
        PicAN = box("PicAN");
        layout->addWidget(PicVemak, 1);
        layout->addWidget(PicAN);
    }
    layout->addLayout(kind);
    layout->addWidget(Pic_1, 2);
    layout->addWidget(Pic_2);
    layout->addWidget(Pic_10, 3);
    layout->addWidget(Pic_11);
    // The per-warehouse screen is taller to make room for the warehouse list above the kind row.
    resize(900, profile.perWarehouse ? 760 : 640);
    // A Change before Form_Load is harmless: goodsView() is still null, so FilterItemsByType
    // returns at once.
    connect(DcbNoeKala, &datalib::DataCombo::Change, this, [this] { FilterItemsByType(); });
}

frmVemakSefaresh_WithoutVemak::~frmVemakSefaresh_WithoutVemak()
{
    Form_Unload();
}

void frmVemakSefaresh_WithoutVemak::Form_Load()
{
    // The warehouse view must exist before BuildParameterViews parents the goods to DV_aVemak. It
    // is refreshed before the kind filter so the goods follow a current warehouse.
    if (m_profile.perWarehouse) {
        BuildWarehouseView();
        BindItemTypeCombo();
        BuildParameterViews();
        core::CenterForm(this);
        setTahomaFonts();
        tuneFrames();
        DV_aVemak->Refresh(false, false);
        FilterItemsByType();
        return;
    }
    BindItemTypeCombo();
    BuildParameterViews();
    core::CenterForm(this);
    // The goods are refreshed once here, then FilterItemsByType sets the kind condition (0 while
    // no kind is chosen) and refreshes them again.
    DV_aKala->Refresh(false, false);
    FilterItemsByType();
    setTahomaFonts();
    tuneFrames();
}

void frmVemakSefaresh_WithoutVemak::BuildWarehouseView()
{
    // The warehouses the user keeps ordering parameters for; the user enters the condition
    // as a bound number.
    dataview::CXDataView &v = newView();
    DV_aVemak = &v;
    v.Init(PicVemak, nullptr, nullptr, PicAN, 24);
    v.setTableName(QStringLiteral("aVemak"));
    // The user id is bound as a parameter, so only warehouses listed for the current user in
    // aUserVemakForparameter appear.
    v.setSQLWhere(QStringLiteral(" VemakSn in (Select vemakID from aUserVemakForparameter Where userid = ?)"),
                  {qint64(core::session().gUserID)});
    v.setAccessRight(8);
    v.setEditInGrid(false);
    v.Fields().Add(QStringLiteral("VemakSn"));
    v.Fields().Add(QStringLiteral("Dsc")).setCaption(QStringLiteral("نام وماک"));
}

void frmVemakSefaresh_WithoutVemak::BindItemTypeCombo()
{
    // materialKindsOnly picks the raw and packaging subset, which carries its own order; otherwise
    // every kind is listed with kKindOrder appended. The combo binds NoeKalaSN and shows Dsc.
    datalib::BindComponent(session::warehouseConnection(), DcbNoeKala, m_profile.materialKindsOnly ? kMaterialKinds : kEveryKind + kKindOrder,
                           QStringLiteral("NoeKalaSN"), QStringLiteral("Dsc"));
}

void frmVemakSefaresh_WithoutVemak::BuildParameterViews()
{
    // Only one of DV_V_VemakSefaresh and DV_aKala is set, depending on the profile; goodsView()
    // relies on that.
    dataview::CXDataView &goods = newView();
    goods.Init(Pic_1, nullptr, nullptr, Pic_2, 127);
    if (m_profile.perWarehouse) {
        DV_V_VemakSefaresh = &goods;
        goods.setTableName(QStringLiteral("V_VemakSefaresh"));
        goods.AddJoin(QStringLiteral("V_VemakSefaresh"), 1, QStringLiteral("aVemak"), QStringLiteral("VemakID"), QStringLiteral("VemakSn"));
        goods.setAccessRight(8);
        goods.setSQLOrderBy(QStringLiteral("KalaCode"));
        goods.Fields().Add(QStringLiteral("VemakID"), QString(), 1);
        goods.Fields().Add(QStringLiteral("KalaSN"), QString(), 1);
        goods.Fields().Add(QStringLiteral("KalaCode")).setCaption(QStringLiteral("کد کالا"));
        goods.Fields().Add(QStringLiteral("KalaDsc")).setCaption(QStringLiteral("شرح"));
        // Per warehouse, the goods list follows the warehouse chosen in DV_aVemak.
        goods.setParent(DV_aVemak);
    } else {
        DV_aKala = &goods;
        goods.setTableName(QStringLiteral("akala"));
        goods.AddJoin(QStringLiteral("akala"), 1, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaID"),
                      QStringLiteral("GorooheKalaSn"));
        goods.setAccessRight(8);
        goods.setSQLOrderBy(QStringLiteral("KalaCode"));
        goods.Fields().Add(QStringLiteral("KalaSN"), QString(), 1);
        goods.Fields().Add(QStringLiteral("aGorooheKala.Dsc"));
        goods.Fields().Add(QStringLiteral("KalaCode"));
        goods.Fields().Add(QStringLiteral("Dsc"));
    }

    dataview::CXDataView &rows = newView();
    DV_aSefareshParam = &rows;
    // current reads the goods view's field at call time, so the grid's callbacks always give the
    // goods item and warehouse being shown at that moment.
    const auto current = [&goods](const char *name) { return goods.Fields()(QString::fromLatin1(name)).Value(); };
    OrderingParamGridSetup setup;
    setup.perWarehouse = m_profile.perWarehouse;
    setup.leadTime = m_profile.leadTime;
    setup.pointBelowMinimumField = m_profile.pointBelowMinimumField;
    m_rows = new OrderingParamGrid(rows, Pic_10, Pic_11, setup, [current] { return current("KalaSN"); },
                                   [current] { return current("VemakID"); });
    // The goods list over a view has no key: its goods item is named for the link.
    if (m_profile.perWarehouse)
        rows.setParent(&goods, QStringLiteral("KalaSN"), QStringLiteral("KalaID"));
    else
        rows.setParent(&goods);

    // The direct connection delivers each row to the grid while the goods view fills its details.
    // A row without KalaSN is ignored. VemakID goes as a null QVariant when the row lacks it, as
    // the akala goods do.
    connect(&goods, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool) {
                if (m_rows && row.contains(QStringLiteral("KalaSN")))
                    m_rows->goodsShown(row.value(QStringLiteral("KalaSN")),
                                       row.contains(QStringLiteral("VemakID")) ? row.value(QStringLiteral("VemakID")) : QVariant());
            },
            Qt::DirectConnection);
}

void frmVemakSefaresh_WithoutVemak::FilterItemsByType()
{
    // Null until BuildParameterViews has run, for example on a combo Change that comes before
    // Form_Load.
    dataview::CXDataView *goods = goodsView();
    if (!goods)
        return;
    // The kind enters the condition as a bound number: no kind chosen is 0, which lists nothing.
    const QVariant chosen = DcbNoeKala->BoundText();
    const QVariant kind = dbvalue::isNull(chosen) ? QVariant(qint64(0)) : chosen;
    // For example, a chosen kind of 5 binds 5 into " NoekalaID in ( ?)".
    goods->setSQLWhere(QStringLiteral(" NoekalaID in ( ?)"), {kind});
    goods->Refresh(false, false);
}

void frmVemakSefaresh_WithoutVemak::unloadMore()
{
    // The goods end before their parameter rows, the per-warehouse screen's warehouses last.
    endViewsInOrder({m_profile.perWarehouse ? DV_V_VemakSefaresh : DV_aKala, DV_aSefareshParam, DV_aVemak});
    // With every pointer cleared, goodsView() returns null and the FillDetailsWithData handler's
    // m_rows check skips the grid.
    m_rows = nullptr;
    DV_aKala = DV_aVemak = DV_V_VemakSefaresh = DV_aSefareshParam = nullptr;
}

}  // namespace vemak::planning
