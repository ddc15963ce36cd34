#pragma once
// Ordering parameters by request type (design caption "پارامترهاي سفارش دهي مواد"): the
// request types of V_TKhadamat, the goods listed for the chosen type (v_tDarkhastXKala), and
// the chosen goods item's parameter rows, the same rows and rules as on the materials screen.
//
// The goods list and the parameter rows are read on views, which have no key a data view's
// parent link could follow, so the screen follows the chosen rows itself: the goods by the
// request type's key, the parameters by the goods item's KalaID.

#include "session/ScreenBase.h"

namespace vemak::planning {

class OrderingParamGrid;

class frmVemakSefaresh_FromTKhadamat : public session::ScreenBase {
    Q_OBJECT
public:
    frmVemakSefaresh_FromTKhadamat();
    ~frmVemakSefaresh_FromTKhadamat() override;

    void Form_Load() override;

    dataview::CXDataView *requestTypes() const { return m_types; }
    dataview::CXDataView *DV_TKhadamatKala = nullptr;
    dataview::CXDataView *DV_aSefareshParam = nullptr;
    OrderingParamGrid *parameterRows() const { return m_rows; }

    QWidget *PicVemak = nullptr;
    QWidget *PicAN = nullptr;
    QWidget *Pic_1 = nullptr;
    QWidget *Pic_2 = nullptr;
    QWidget *Pic_10 = nullptr;
    QWidget *Pic_11 = nullptr;

protected:
    void unloadMore() override;

private:
    void requestTypeShown(const datalib::FieldValues &row, bool fetched);
    void goodsRowShown(const datalib::FieldValues &row, bool fetched);

    dataview::CXDataView *m_types = nullptr;
    OrderingParamGrid *m_rows = nullptr;
};

}  // namespace vemak::planning
