#pragma once
// The net consumption of the production units in quantity and rial, for the chosen
// warehouses (in warehouse-code order), warehouse types, dates and goods.

#include "dataview/ReportFilterPanel.h"

namespace vemak::reports {

class frmKhalesMasraf : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    explicit frmKhalesMasraf();

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
};

// The selective summary: quantities per goods and chosen transaction of one warehouse and type.
class frmSarjamEnte1 : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    explicit frmSarjamEnte1();

    dataview::KeyList *lstTarakonesh1 = nullptr;

protected:
    void loadOwnFilters(datalib::Connection &connection) override;
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
};

}  // namespace vemak::reports
