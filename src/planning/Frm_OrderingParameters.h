#pragma once
// Production ordering parameters (AproductionParameter): the active warehouse-and-type
// pairs (Vw_ActiveInventory), the goods assigned to the chosen pair (aKalaVemak, read
// only here) and the chosen assignment's dated parameter rows.
//
// The pairs list is a view, which has no key a parent link could follow, so the goods list
// follows its current row by its filter: the pair's two hidden keys, bound. The list is read
// again only when the current row moves to another row; a click on another cell of the same
// row reads nothing.

#include "session/ScreenBase.h"

namespace vemak::planning {

class Frm_OrderingParameters : public session::ScreenBase {
    Q_OBJECT
public:
    // The goods filter of a pair and the one that matches nothing.
    static const QString kPairFilter;
    static const QString kNoRows;

    Frm_OrderingParameters();
    ~Frm_OrderingParameters() override;

    void Form_Load() override;

    dataview::CXDataView *DV_Vemak = nullptr;
    dataview::CXDataView *DV_KalaVemak = nullptr;
    dataview::CXDataView *DV_Parameter = nullptr;
    int lastRow() const { return m_lastRow; }

    QWidget *Pic_Vemak = nullptr;
    QWidget *Pic_VemakNav = nullptr;
    QWidget *Pic_Kala = nullptr;
    QWidget *Pic_KalaCmd = nullptr;
    QWidget *Pic_KalaNav = nullptr;
    QWidget *Pic_Param = nullptr;
    QWidget *Pic_ParamCmd = nullptr;
    QWidget *Pic_ParamNav = nullptr;

    // The warehouses grid's row-or-column change.
    void Grid_RowColChange();

protected:
    void unloadMore() override;

private:
    // Sets the goods filter from the warehouses grid's current row (nothing without one).
    void filterGoods();

    int m_lastRow = 0;
};

}  // namespace vemak::planning
