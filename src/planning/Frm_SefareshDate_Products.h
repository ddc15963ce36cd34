#pragma once
// The goods at or below their reorder point (caption "نمايش کالاهايي که به نقطه سفارش رسيده
// اند"): "SP_SefareshTime_Products" decides which goods, stock and parameter row count; the
// screen runs it on request into a view-only grid laid out by the report grid kit, with the
// four known columns headed in Persian, and exports the grid. The document screen's button
// opens it with nothing passed.

#include "session/ScreenBase.h"

class QGroupBox;
class QPushButton;

namespace vemak::planning {

class Frm_SefareshDate_Products : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_SefareshDate_Products();
    ~Frm_SefareshDate_Products() override;

    void Form_Load() override;

    void CmdRun_Click();
    void CmdExcell_Click();

    dataview::CXDataView *DV_Report() const { return m_report; }

    QGroupBox *FraInformation = nullptr;
    QPushButton *CmdRun = nullptr;
    QPushButton *CmdExcell = nullptr;
    QPushButton *CmdExit = nullptr;
    QWidget *PicReport = nullptr;
    QWidget *PicNavigator = nullptr;

private:
    dataview::CXDataView *m_report = nullptr;
};

}  // namespace vemak::planning
