#pragma once
// Ordering parameters of materials (design caption "پارامترهاي سفارش دهي مواد"): a goods kind
// of raw or packaging materials chosen in DcbNoeKala, its goods in DV_aKala (view only, empty
// until a kind is chosen), and the chosen goods item's dated parameter rows in
// DV_aSefareshParam, edited in the grid by the rights on "aSefareshParam" and held to the
// row rules (OrderingParamRules.h).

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
    frmVemakSefaresh_WithoutVemak();
    ~frmVemakSefaresh_WithoutVemak() override;

    void Form_Load() override;
    // DV_aKala lists the goods of the kind chosen in DcbNoeKala; none without a kind.
    void FilterItemsByType();

    dataview::CXDataView *DV_aKala = nullptr;
    dataview::CXDataView *DV_aSefareshParam = nullptr;
    OrderingParamGrid *parameterRows() const { return m_rows; }

    datalib::DataCombo *DcbNoeKala = nullptr;
    QWidget *Pic_1 = nullptr;
    QWidget *Pic_2 = nullptr;
    QWidget *Pic_10 = nullptr;
    QWidget *Pic_11 = nullptr;

protected:
    void unloadMore() override;

private:
    OrderingParamGrid *m_rows = nullptr;
};

}  // namespace vemak::planning
