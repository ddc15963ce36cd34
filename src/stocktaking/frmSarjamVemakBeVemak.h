#pragma once
// The transfer summary (caption "گزارش سرجمع انتقال بين وماکها"): what left the chosen
// sending warehouses and types by 105, 116 and 117, to the chosen receiving warehouses and
// types or counterparties, in a date and goods range, as "spr_SarjamVemakBeVemak3" sums it.
// Six lists, each passing its chosen keys (every key when none is chosen) in the " , " form.

#include "stocktaking/TransferReport.h"

namespace vemak::dataview {
class KeyList;
}

namespace vemak::stocktaking {

class frmSarjamVemakBeVemak : public TransferReport {
    Q_OBJECT
public:
    static const QString kCaption;

    frmSarjamVemakBeVemak();

    dataview::KeyList *lstVemak = nullptr;
    dataview::KeyList *lstNoeVemak = nullptr;
    dataview::KeyList *lstToVemak = nullptr;
    dataview::KeyList *lstToNoeVemak = nullptr;
    dataview::KeyList *lstTarakonesh1 = nullptr;
    dataview::KeyList *lslTarafeHesab = nullptr;

protected:
    void loadFilters(datalib::Connection &connection) override;
    datalib::Recordset runProcedure(datalib::Connection &connection, const QString &from, const QString &to,
                                    const QVariant &fromGoods, const QVariant &toGoods) override;
};

}  // namespace vemak::stocktaking
