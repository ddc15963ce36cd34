#pragma once
// The desired stock level of each export product (aKalaExportMatlob), one grid; products
// are the goods that have a sales code.

#include "planning/SingleGridScreen.h"

namespace vemak::planning {

class Frm_aKalaExportMatlob : public SingleGridScreen {
    Q_OBJECT
public:
    Frm_aKalaExportMatlob();
    ~Frm_aKalaExportMatlob() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aKalaExportMatlob = nullptr;

protected:
    void unloadMore() override;
    void closeEvent(QCloseEvent *event) override;
};

}  // namespace vemak::planning
