#pragma once
// General and product warehouse matching: each active counterparty (a general warehouse
// stands as one) with the product warehouses of the sales side it is matched with, in the
// table aTarafesanadWarehouse. The counterparties are only listed; the pairs are the data
// view's own work.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

namespace vemak::basedata {

class FrmVemakWarehouses : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    FrmVemakWarehouses();
    ~FrmVemakWarehouses() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *counterparties() const { return m_vemak.get(); }
    dataview::CXDataView *matching() const { return m_warehouses.get(); }

    QWidget *PicVemak = nullptr;
    QWidget *PicVemakWarehouse = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigate = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<dataview::CXDataView> m_vemak;
    std::unique_ptr<dataview::CXDataView> m_warehouses;
};

}  // namespace vemak::basedata
