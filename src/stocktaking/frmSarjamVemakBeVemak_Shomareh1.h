#pragma once
// The transfer mismatches (designed caption " گزارش انتقال بين وماکها بر اساس شماره ارجاع",
// replaced by the menu caption): the issues from one sending warehouse and type to one
// receiving warehouse and type and the receipts paired with them by number, where they
// differ, as "spr_VemakBeVemakOnShomareh1" finds them; the receiving side goes first in
// its call. A combo left blank passes an unset value (any). On a display wider than the
// designed window the window widens to the main window.

#include "stocktaking/TransferReport.h"

class QCheckBox;

namespace vemak::stocktaking {

class frmSarjamVemakBeVemak_Shomareh1 : public TransferReport {
    Q_OBJECT
public:
    static const QString kCaption;

    frmSarjamVemakBeVemak_Shomareh1();

    datalib::DataCombo *dcbVemak = nullptr;
    datalib::DataCombo *dcbNoeVemak = nullptr;
    datalib::DataCombo *dcbToVemak = nullptr;
    datalib::DataCombo *dcbToNoeVemak = nullptr;
    QCheckBox *ChkMojavez = nullptr;

protected:
    void loadFilters(datalib::Connection &connection) override;
    datalib::Recordset runProcedure(datalib::Connection &connection, const QString &from, const QString &to,
                                    const QVariant &fromGoods, const QVariant &toGoods) override;
    void afterLoad() override;
};

}  // namespace vemak::stocktaking
