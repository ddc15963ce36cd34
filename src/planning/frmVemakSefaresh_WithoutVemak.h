#pragma once
// Ordering parameters of materials (design caption "پارامترهاي سفارش دهي مواد"): a goods kind
// of raw or packaging materials chosen in DcbNoeKala, its goods in DV_aKala (view only, empty
// until a kind is chosen), and the chosen goods item's dated parameter rows in
// DV_aSefareshParam, edited in the grid by the rights on "aSefareshParam" and held to the
// row rules (OrderingParamRules.h).
//
// Its older form frmVemakSefaresh is this class with kOlderOrderingScreen: the user's
// warehouses for ordering parameters (DV_aVemak), the goods assigned to the chosen one of the
// chosen kind (DV_V_VemakSefaresh, of every kind), and that warehouse's rows of the goods
// item, without LeadTime.

#include "planning/OrderingScreenProfile.h"
#include "session/ScreenBase.h"

#include <memory>

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::planning {

class OrderingParamGrid;

class frmVemakSefaresh_WithoutVemak : public session::ScreenBase {
    Q_OBJECT
public:
    explicit frmVemakSefaresh_WithoutVemak(const OrderingScreenProfile &profile = kLiveOrderingScreen);
    ~frmVemakSefaresh_WithoutVemak() override;

    void Form_Load() override;
    // The goods list shows the goods of the kind chosen in DcbNoeKala; none without a kind.
    void FilterItemsByType();

    const OrderingScreenProfile &profile() const { return m_profile; }
    // The goods list: DV_aKala, or DV_V_VemakSefaresh per warehouse.
    dataview::CXDataView *goodsView() const { return DV_aKala ? DV_aKala : DV_V_VemakSefaresh; }

    dataview::CXDataView *DV_aKala = nullptr;
    dataview::CXDataView *DV_aVemak = nullptr;
    dataview::CXDataView *DV_V_VemakSefaresh = nullptr;
    dataview::CXDataView *DV_aSefareshParam = nullptr;
    OrderingParamGrid *parameterRows() const { return m_rows; }

    datalib::DataCombo *DcbNoeKala = nullptr;
    QWidget *PicVemak = nullptr;
    QWidget *PicAN = nullptr;
    QWidget *Pic_1 = nullptr;
    QWidget *Pic_2 = nullptr;
    QWidget *Pic_10 = nullptr;
    QWidget *Pic_11 = nullptr;

protected:
    void unloadMore() override;

private:
    void BuildWarehouseView();
    void BindItemTypeCombo();
    void BuildParameterViews();

    const OrderingScreenProfile &m_profile;
    OrderingParamGrid *m_rows = nullptr;
};

}  // namespace vemak::planning
