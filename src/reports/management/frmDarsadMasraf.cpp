/*
 * Sets up the consumption-percentage report on the shared filter panel. The constructor adds two
 * key lists and two day-window boxes to the panel's own filter grid, and loadOwnFilters fills the
 * lists from the connection. reportCall builds the arguments of spr_DarsadMasraf_2 from the
 * panel's lists, dates and goods boxes plus this screen's own fields. The event filter resets the
 * from date to the start of the to date's year whenever focus leaves the to-date box.
 */
#include "reports/management/frmDarsadMasraf.h"

#include "dataview/KeyList.h"
#include "platform/datalib/ui/DateCtrl.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vemak::reports {

using dataview::ReportArg;

frmDarsadMasraf::frmDarsadMasraf()
    : ReportFilterPanel({.objectName = "frmDarsadMasraf",
                         .caption = QStringLiteral("گزارش درصد مصرف مقداري /ريالي"),
                         .help = QStringLiteral("Html\\Re Riali Darsad Masraf Meghdari Riali.htm"),
                         .filters = Filters::Lists,
                         .checks = Checks::Dates,
                         .goodsFill = GoodsFill::OnGainFocus,
                         .layout = Layout::None,
                         .warehouseList = QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE VemakSN "
                                                         "IN(SELECT vemakid FROM auservemak WHERE userid = %1 And "
                                                         "Enabled = 1  )")})
{
    LstHavale = new dataview::KeyList(this);
    LstHavale->setObjectName(QStringLiteral("LstHavale"));
    lstTarakonesh1 = new dataview::KeyList(this);
    lstTarakonesh1->setObjectName(QStringLiteral("lstTarakonesh1"));
    // Only the list rows show; the lists' own buttons are hidden.
    for (dataview::KeyList *list : {LstHavale, lstTarakonesh1})
        list->setButtonsVisible(false);
    // dayWindows makes the two text boxes and stores them through the given pointers, so they
    // exist once it returns.
    QGroupBox *days = dayWindows("Frame5", {{&txtBeforDayMasraf, "txtBeforDayMasraf", QStringLiteral("مصرف قبل"),
                                             QStringLiteral("صرفنظر از حواله هاي ... روز گذشته"), QString()},
                                            {&txtBeforDay, "txtBeforDay", QStringLiteral("رسيد قبل"),
                                             QStringLiteral("صرفنظر از رسيدهاي ... روز گذشته"), QString()}});
    ownFilters()->addWidget(new QLabel(QStringLiteral("حواله ها"), this), 0, 0);
    ownFilters()->addWidget(LstHavale, 1, 0);
    ownFilters()->addWidget(new QLabel(QStringLiteral("تراكنش_صرفنظر از رسيدهاي قبل"), this), 0, 1);
    ownFilters()->addWidget(lstTarakonesh1, 1, 1);
    // The day group spans both rows of the third column, beside the two lists.
    ownFilters()->addWidget(days, 0, 2, 2, 1);
    // Lets eventFilter see focus leaving the to-date box.
    txtTDate->installEventFilter(this);
}

void frmDarsadMasraf::loadOwnFilters(datalib::Connection &connection)
{
    fillReceiptTypes(*lstTarakonesh1, connection);
    LstHavale->fill(connection,
                    QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID > 100 AND TarakoneshID NOT IN "
                                   "(80,81,181,14,114) ORDER BY Tartib"),
                    QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    // Every transfer type starts selected, so a first run leaves none out until the user unticks
    // some.
    for (int i = 0; i < LstHavale->count(); ++i)
        LstHavale->setSelected(i, true);
}

ReportArg frmDarsadMasraf::dayWindow(const QString &text)
{
    return nonZeroNumber(text);
}

dataview::ReportCall frmDarsadMasraf::reportCall(const QString &from, const QString &to)
{
    const auto keys = [](const dataview::KeyList *list) {
        return ReportArg::text(list->joinedKeys(dataview::KeyListForm::Spaced));
    };
    dataview::ReportCall call(QStringLiteral("spr_DarsadMasraf_2"));
    // The procedure reads arguments by position, so the nulls, the empty value and the fixed 4
    // hold places. A new argument must go at the place the procedure expects it.
    call << keys(lstVemak) << keys(lstNoeVemak) << ReportArg::text(from) << ReportArg::text(to)
         << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::null() << ReportArg::null()
         << ReportArg::int16(4) << ReportArg::empty() << ReportArg::null() << ReportArg::null()
         << dayWindow(txtBeforDayMasraf->text()) << dayWindow(txtBeforDay->text()) << ReportArg::null()
         << keys(lstTarakonesh1) << keys(LstHavale);
    return call;
}

bool frmDarsadMasraf::eventFilter(QObject *watched, QEvent *event)
{
    // Both date controls must exist before either is read.
    if (watched == txtTDate && event->type() == QEvent::FocusOut && fromDate() && toDate()) {
        const QString to = toDate()->Value();
        // A blank to date has no year to start from.
        if (!to.trimmed().isEmpty())
            fromDate()->setValue(to.left(to.size() - 4) + QStringLiteral("0101"));
    }
    // The event is passed on, so the panel's own handling still runs.
    return ReportFilterPanel::eventFilter(watched, event);
}

}  // namespace vemak::reports
