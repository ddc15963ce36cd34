/*
 * Builds two report panels on the shared filter panel. Each has a settings block in its
 * constructor and a reportCall that turns the filter values into one stored-procedure call.
 * frmKhalesMasraf reads lists of warehouses and types. frmSarjamEnte1 reads one warehouse and one
 * type from combos and adds its own transaction list, which loadOwnFilters fills. Both calls pass
 * arguments by position only, so their order must match the procedure's parameters.
 */
#include "reports/management/frmKhalesMasraf.h"

#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QLabel>

namespace vemak::reports {

using dataview::ReportArg;

// The warehouse list offers only warehouses with an enabled link to the user in auservemak, in
// warehouse-code order; the %1 in the statement is compared with userid.
frmKhalesMasraf::frmKhalesMasraf()
    : ReportFilterPanel({.objectName = "frmKhalesMasraf",
                         .caption = QStringLiteral("گزارش خالص مصرف مقداري /ريالي واحدهاي توليدي"),
                         .help = QStringLiteral("Html\\Re Riali Khales Masraf Meghdari Riali.htm"),
                         .filters = Filters::Lists,
                         .checks = Checks::Dates,
                         .goodsFill = GoodsFill::OnGainFocus,
                         .layout = Layout::Plain,
                         .warehouseList = QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak  WHERE VemakSN IN ( "
                                                         "SELECT vemakid FROM auservemak WHERE userid = %1 And Enabled "
                                                         "= 1  ) Order by VemakCode ")})
{
}

dataview::ReportCall frmKhalesMasraf::reportCall(const QString &from, const QString &to)
{
    dataview::ReportCall call(QStringLiteral("spr_KhalesMasraf"));
    // Warehouses and types go as their chosen keys joined with spaces; after the two goods bounds
    // come two null arguments and the fixed small integer 4.
    call << ReportArg::text(lstVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << ReportArg::text(lstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced)) << ReportArg::text(from)
         << ReportArg::text(to) << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::null()
         << ReportArg::null() << ReportArg::int16(4);
    return call;
}

frmSarjamEnte1::frmSarjamEnte1()
    : ReportFilterPanel({.objectName = "frmSarjamEnte1",
                         .caption = QStringLiteral("گزارش سرجمع انتخابي"),
                         .help = QStringLiteral("Html\\Re Meghdari Sarjam Entekhabi.htm"),
                         .filters = Filters::Combos,
                         .checks = Checks::DatesAndWarehouse,
                         .goodsFill = GoodsFill::OnGainFocus,
                         .layout = Layout::Merged,
                         .mergeKeys = documentMergeKeys(),
                         .fixAfterCommand = true})
{
    // The transaction list goes in the first column of the panel's own filter grid, under its
    // label (label row 0, list row 1).
    lstTarakonesh1 = new dataview::KeyList(this);
    lstTarakonesh1->setObjectName(QStringLiteral("lstTarakonesh1"));
    ownFilters()->addWidget(new QLabel(QStringLiteral("تراكنش"), this), 0, 0);
    ownFilters()->addWidget(lstTarakonesh1, 1, 0);
}

void frmSarjamEnte1::loadOwnFilters(datalib::Connection &connection)
{
    lstTarakonesh1->fill(connection,
                         QStringLiteral(" SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where Disabled = 0 ORDER BY "
                                        "Tartib "),
                         QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
}

dataview::ReportCall frmSarjamEnte1::reportCall(const QString &from, const QString &to)
{
    dataview::ReportCall call(QStringLiteral("spr_SarjamEnte"));
    // Here one warehouse and one type go as the combos' trimmed bound keys, and the transaction
    // keys come last, after the 4.
    call << ReportArg::text(dbvalue::toText(dcbVemakID->BoundText()).trimmed())
         << ReportArg::text(dbvalue::toText(dcbNoeVemakID->BoundText()).trimmed()) << ReportArg::text(from)
         << ReportArg::text(to) << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::int16(4)
         << ReportArg::text(lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced));
    return call;
}

}  // namespace vemak::reports
