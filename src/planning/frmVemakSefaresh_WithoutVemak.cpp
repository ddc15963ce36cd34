#include "planning/frmVemakSefaresh_WithoutVemak.h"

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

// The kinds of packaging materials and of raw materials, each as its code, " _ " and its name.
const QString kMaterialKinds =
    QStringLiteral("SELECT NoekalaSn, Convert(varchar,NoekalaCode) + ' _ ' + dsc  as Dsc From aNoekala  ") +
    QStringLiteral(" Where Noekalasn in(Select noekalasn from Vw_MalzomatBasteBandi Union Select noekalasn from Vw_MavadAvaliyeh)  Order by NoekalaCode");

}  // namespace

frmVemakSefaresh_WithoutVemak::frmVemakSefaresh_WithoutVemak()
    : session::ScreenBase("frmVemakSefaresh_WithoutVemak", QStringLiteral("پارامترهاي سفارش دهي مواد"))
{
    setHelpTopic(QStringLiteral("Html\\Parametrhay Sefareshdehi1.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    DcbNoeKala = new datalib::DataCombo(this);
    DcbNoeKala->setObjectName(QStringLiteral("DcbNoeKala"));
    Pic_1 = box("Pic_1");
    Pic_2 = box("Pic_2");
    Pic_10 = box("Pic_10");
    Pic_11 = box("Pic_11");

    auto *kind = new QHBoxLayout;
    kind->addWidget(new QLabel(QStringLiteral("نوع كالا"), this));
    kind->addWidget(DcbNoeKala, 1);
    kind->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kind);
    layout->addWidget(Pic_1, 2);
    layout->addWidget(Pic_2);
    layout->addWidget(Pic_10, 3);
    layout->addWidget(Pic_11);
    resize(900, 640);
    connect(DcbNoeKala, &datalib::DataCombo::Change, this, [this] { FilterItemsByType(); });
}

frmVemakSefaresh_WithoutVemak::~frmVemakSefaresh_WithoutVemak()
{
    Form_Unload();
}

void frmVemakSefaresh_WithoutVemak::Form_Load()
{
    datalib::Connection &connection = session::warehouseConnection();
    datalib::BindComponent(connection, DcbNoeKala, kMaterialKinds, QStringLiteral("NoeKalaSN"), QStringLiteral("Dsc"));

    dataview::CXDataView &goods = newView();
    DV_aKala = &goods;
    goods.Init(Pic_1, nullptr, nullptr, Pic_2, 127);
    goods.setTableName(QStringLiteral("akala"));
    goods.AddJoin(QStringLiteral("akala"), 1, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaID"),
                  QStringLiteral("GorooheKalaSn"));
    goods.setAccessRight(8);
    goods.setSQLOrderBy(QStringLiteral("KalaCode"));
    goods.Fields().Add(QStringLiteral("KalaSN"), QString(), 1);
    goods.Fields().Add(QStringLiteral("aGorooheKala.Dsc"));
    goods.Fields().Add(QStringLiteral("KalaCode"));
    goods.Fields().Add(QStringLiteral("Dsc"));

    dataview::CXDataView &rows = newView();
    DV_aSefareshParam = &rows;
    m_rows = new OrderingParamGrid(rows, Pic_10, Pic_11, 1, [&goods] { return goods.Fields()(QStringLiteral("KalaSN")).Value(); });
    rows.setParent(&goods);

    connect(&goods, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool) {
                if (m_rows && row.contains(QStringLiteral("KalaSN")))
                    m_rows->goodsShown(row.value(QStringLiteral("KalaSN")));
            },
            Qt::DirectConnection);

    core::CenterForm(this);
    goods.Refresh(false, false);
    FilterItemsByType();
    setTahomaFonts();
    tuneFrames();
}

void frmVemakSefaresh_WithoutVemak::FilterItemsByType()
{
    if (!DV_aKala)
        return;
    // The kind enters the condition as a bound number: no kind chosen is 0, which lists nothing.
    const QVariant chosen = DcbNoeKala->BoundText();
    const QVariant kind = dbvalue::isNull(chosen) ? QVariant(qint64(0)) : chosen;
    DV_aKala->setSQLWhere(QStringLiteral(" NoekalaID in ( ?)"), {kind});
    DV_aKala->Refresh(false, false);
}

void frmVemakSefaresh_WithoutVemak::unloadMore()
{
    m_rows = nullptr;
    DV_aKala = DV_aSefareshParam = nullptr;
}

}  // namespace vemak::planning
