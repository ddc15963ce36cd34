#pragma once
// Ordering parameters of products (design caption "پارامترهاي سفارش دهي محصول"): the products
// of V_SqlWhere and the chosen product's desired-level rows, one window per kind of desired
// level (MatlobSituation 1 fixed, 0 variable), both set by ShowOrderParamsProducts before the
// load. No row rule applies here.
//
// The rows are those from the date in TxtFdate on, applied only by CmdFilterDate: the date is
// read as a Shamsi day and bound in the stored yymmdd form as a range of days, so a 1400s date
// does not compare as text against the 1300s; a blank or refused date is refused with a
// message and the rows stay.

#include "session/ScreenBase.h"

class QCheckBox;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}

namespace vemak::planning {

class frmVemakSefaresh_Mahsol : public session::ScreenBase {
    Q_OBJECT
    Q_PROPERTY(qint32 MatlobSituation MEMBER MatlobSituation)
    Q_PROPERTY(QString V_SqlWhere MEMBER V_SqlWhere)
public:
    frmVemakSefaresh_Mahsol();
    ~frmVemakSefaresh_Mahsol() override;

    qint32 MatlobSituation = 0;
    QString V_SqlWhere;

    void Form_Load() override;
    void Chk_JustActiveKala_Click();
    void CmdFilterDate_Click();

    dataview::CXDataView *products() const { return m_products; }
    dataview::CXDataView *DV_aSefareshParam = nullptr;

    QCheckBox *Chk_JustActiveKala = nullptr;
    core::ShamsiD *TxtFdate = nullptr;
    QPushButton *CmdFilterDate = nullptr;
    QWidget *Pic_1 = nullptr;
    QWidget *Pic_2 = nullptr;
    QWidget *Pic_10 = nullptr;
    QWidget *Pic_11 = nullptr;

protected:
    void unloadMore() override;

private:
    // Sets the rows' condition from the kind and the date box; false (after the message) when
    // the date is no date, the condition then unchanged.
    bool setDateFilter();

    dataview::CXDataView *m_products = nullptr;
};

}  // namespace vemak::planning
