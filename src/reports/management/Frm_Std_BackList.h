#pragma once
// The wage and overhead amounts of each Shamsi month that the profit-and-loss figures add
// (Std_BackList), kept by hand by the finance staff in one grid under the rights of the
// table's own access name. The screen checks nothing itself: a month out of 1-12, a second
// row of one month or a text in an amount is refused by the data view and the table.

#include "session/ScreenBase.h"

namespace vemak::reports {

class Frm_Std_BackList : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_Std_BackList();
    ~Frm_Std_BackList() override;

    void Form_Load() override;
    dataview::CXDataView *amountsView() const { return m_view; }

    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override { m_view = nullptr; }

private:
    dataview::CXDataView *m_view = nullptr;
};

}  // namespace vemak::reports
