#include "planning/frmKalaRaked.h"

#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vemak::planning {

using dataview::ReportArg;

SlowMovingGoodsReport::SlowMovingGoodsReport(Member member, QString procedure)
    : ReportFilterPanel(std::move(member)), m_procedure(std::move(procedure))
{
    // The refresh stays in the frame for its action, never offered here.
    cmdRefresh->hide();
    lstTarakonesh1 = new dataview::KeyList(this);
    lstTarakonesh1->setObjectName(QStringLiteral("lstTarakonesh1"));
    lstTarakonesh1->setButtonsVisible(false);

    auto *most = new QGroupBox(QStringLiteral("حداكثر:"), this);
    most->setObjectName(QStringLiteral("FraMax"));
    txtMasref = new QLineEdit(most);
    txtMasref->setObjectName(QStringLiteral("txtMasref"));
    txtGardesh = new QLineEdit(most);
    txtGardesh->setObjectName(QStringLiteral("txtGardesh"));
    optVaziat1 = new QRadioButton(QStringLiteral("مقدار مصرف"), most);
    optVaziat1->setObjectName(QStringLiteral("optVaziat1"));
    optVaziat2 = new QRadioButton(QStringLiteral("تعداد گردش"), most);
    optVaziat2->setObjectName(QStringLiteral("optVaziat2"));
    optVaziat1->setChecked(true);
    auto *mostLayout = new QGridLayout(most);
    mostLayout->addWidget(new QLabel(QStringLiteral("مصرف"), most), 0, 0);
    mostLayout->addWidget(txtMasref, 0, 1);
    mostLayout->addWidget(new QLabel(QStringLiteral("گردش"), most), 1, 0);
    mostLayout->addWidget(txtGardesh, 1, 1);
    mostLayout->addWidget(new QLabel(QStringLiteral("بر اساس:"), most), 2, 0);
    mostLayout->addWidget(optVaziat1, 2, 1);
    mostLayout->addWidget(optVaziat2, 3, 1);
    for (QLineEdit *box : {txtMasref, txtGardesh})
        box->setMaxLength(10);

    QGroupBox *days = dayWindows(
        "FraDays", {{&txtBeforDay, "txtBeforDay", QStringLiteral("قبل"), QStringLiteral("صرفنظر از رسيدهاي ... روز گذشته"), QStringLiteral("20")},
                    {&txtAfter, "txtAfter", QStringLiteral("بعد"), QStringLiteral("با توجه به حواله هاي  ... روز بعد"), QString()},
                    {&txtBeforDayMasraf, "txtBeforDayMasraf", QStringLiteral("مصرف نشده"), QStringLiteral("چند روز ... گذشته هيچ مصرف نشده"),
                     QStringLiteral("30")}});
    ownFilters()->addWidget(new QLabel(QStringLiteral("تراكنش_صرفنظر از رسيدهاي قبل"), this), 0, 0);
    ownFilters()->addWidget(lstTarakonesh1, 1, 0);
    ownFilters()->addWidget(most, 0, 1, 2, 1);
    ownFilters()->addWidget(days, 0, 2, 2, 1);
}

void SlowMovingGoodsReport::loadOwnFilters(datalib::Connection &connection)
{
    fillReceiptTypes(*lstTarakonesh1, connection);
}

dataview::ReportCall SlowMovingGoodsReport::reportCall(const QString &from, const QString &to)
{
    const auto warehouse = [](const datalib::DataCombo *combo) {
        return combo ? ReportArg::text(dbvalue::toText(combo->BoundText()).trimmed()) : ReportArg::empty();
    };
    dataview::ReportCall call(m_procedure);
    call << warehouse(dcbVemakID) << warehouse(dcbNoeVemakID) << ReportArg::text(from) << ReportArg::text(to)
         << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::null() << ReportArg::null() << ReportArg::int16(4)
         << ReportArg::text(optVaziat1->isChecked() ? QStringLiteral("MASRAF") : QStringLiteral("GARDESH"))
         << nonZeroNumber(txtMasref->text()) << nonZeroNumber(txtGardesh->text()) << nonZeroNumber(txtBeforDay->text())
         << nonZeroNumber(txtAfter->text()) << nonZeroNumber(txtBeforDayMasraf->text())
         << ReportArg::text(lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced));
    return call;
}

void SlowMovingGoodsReport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click();
        return;
    }
    ReportFilterPanel::keyPressEvent(event);
}

frmKalaRaked::frmKalaRaked()
    : SlowMovingGoodsReport({.objectName = "frmKalaRaked",
                             .caption = QStringLiteral("گزارش كالاهاي راكد"),
                             .filters = Filters::Goods,
                             .checks = Checks::Dates,
                             .goodsFill = GoodsFill::OnGainFocus,
                             .layout = Layout::Merged,
                             .mergeKeys = documentMergeKeys(),
                             .fixAfterCommand = true,
                             .goodsFrame = true},
                            QStringLiteral("spr_KalaRaked_4"))
{
}

}  // namespace vemak::planning
