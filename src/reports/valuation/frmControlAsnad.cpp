/*
 * Defines the document control report screen on the shared report filter panel. The panel supplies
 * the combo filters, the date and warehouse checks and the merged result layout. This class adds
 * only the option group that picks which date the range applies to. It also builds the
 * stored-procedure call from the panel's filters.
 */
#include "reports/valuation/frmControlAsnad.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::reports {

// Combo filters. The panel checks dates and warehouse before a run, fills the goods combos when
// they gain focus, and merges equal neighbours by the document merge keys.
frmControlAsnad::frmControlAsnad()
    : ReportFilterPanel({.objectName = "frmControlAsnad",
                         .caption = QStringLiteral("گزارش كنترل اسناد"),
                         .help = QStringLiteral("Html\\Re Meghdari Control Asnad.htm"),
                         .filters = Filters::Combos,
                         .checks = Checks::DatesAndWarehouse,
                         .goodsFill = GoodsFill::OnGainFocus,
                         .layout = Layout::Merged,
                         .mergeKeys = documentMergeKeys()})
{
    auto *options = new QGroupBox(QStringLiteral("مغايرت بر اساس:"), this);
    optVaziat1 = new QRadioButton(QStringLiteral("تاريخ ايجاد"), options);
    optVaziat1->setObjectName(QStringLiteral("optVaziat1"));
    optVaziat2 = new QRadioButton(QStringLiteral("تاريخ نهايي شدن"), options);
    optVaziat2->setObjectName(QStringLiteral("optVaziat2"));
    auto *layout = new QVBoxLayout(options);
    layout->addWidget(optVaziat1);
    layout->addWidget(optVaziat2);
    // The option group goes in cell 0,0 of the panel's own filter grid. Neither button is checked
    // at start.
    ownFilters()->addWidget(options, 0, 0);
}

dataview::ReportCall frmControlAsnad::reportCall(const QString &from, const QString &to)
{
    using dataview::ReportArg;
    dataview::ReportCall call(QStringLiteral("spr_ControlAsnad_Date"));
    // The argument order is fixed by the procedure: warehouse, warehouse type, from, to, goods
    // from, goods to, the Null reference document, then the date option.
    call << ReportArg::text(dbvalue::toText(dcbVemakID->BoundText()).trimmed())
         << ReportArg::text(dbvalue::toText(dcbNoeVemakID->BoundText()).trimmed()) << ReportArg::text(from)
         << ReportArg::text(to) << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::null()
         << ReportArg::int16(optVaziat2->isChecked() ? 2 : optVaziat1->isChecked() ? 1 : 0);
    return call;
}

}  // namespace vemak::reports
