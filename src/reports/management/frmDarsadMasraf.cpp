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
    for (dataview::KeyList *list : {LstHavale, lstTarakonesh1})
        list->setButtonsVisible(false);
    auto *days = new QGroupBox(QStringLiteral("چند روز ؟"), this);
    days->setObjectName(QStringLiteral("Frame5"));
    txtBeforDayMasraf = new QLineEdit(days);
    txtBeforDayMasraf->setObjectName(QStringLiteral("txtBeforDayMasraf"));
    txtBeforDay = new QLineEdit(days);
    txtBeforDay->setObjectName(QStringLiteral("txtBeforDay"));
    auto *dayLayout = new QGridLayout(days);
    const struct {
        QLineEdit *box;
        QString label;
        QString tip;
    } windows[] = {{txtBeforDayMasraf, QStringLiteral("مصرف قبل"), QStringLiteral("صرفنظر از حواله هاي ... روز گذشته")},
                   {txtBeforDay, QStringLiteral("رسيد قبل"), QStringLiteral("صرفنظر از رسيدهاي ... روز گذشته")}};
    int row = 0;
    for (const auto &w : windows) {
        auto *label = new QLabel(w.label, days);
        label->setToolTip(w.tip);
        w.box->setToolTip(w.tip);
        w.box->setMaxLength(4);
        dayLayout->addWidget(label, row, 0);
        dayLayout->addWidget(w.box, row++, 1);
    }
    ownFilters()->addWidget(new QLabel(QStringLiteral("حواله ها"), this), 0, 0);
    ownFilters()->addWidget(LstHavale, 1, 0);
    ownFilters()->addWidget(new QLabel(QStringLiteral("تراكنش_صرفنظر از رسيدهاي قبل"), this), 0, 1);
    ownFilters()->addWidget(lstTarakonesh1, 1, 1);
    ownFilters()->addWidget(days, 0, 2, 2, 1);
    txtTDate->installEventFilter(this);
}

void frmDarsadMasraf::loadOwnFilters(datalib::Connection &connection)
{
    const struct {
        dataview::KeyList *list;
        const char *select;
    } lists[] = {
        {lstTarakonesh1, "SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID < 100 AND TarakoneshID "
                         "NOT IN (80,81,181,14) ORDER BY Tartib"},
        {LstHavale, "SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID > 100 AND TarakoneshID NOT IN "
                    "(80,81,181,14,114) ORDER BY Tartib"},
    };
    for (const auto &l : lists) {
        l.list->fill(connection, QString::fromUtf8(l.select), QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
        for (int i = 0; i < l.list->count(); ++i)
            l.list->setSelected(i, true);
    }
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
    call << keys(lstVemak) << keys(lstNoeVemak) << ReportArg::text(from) << ReportArg::text(to)
         << goodsArgument(dbcFKala) << goodsArgument(dbcTKala) << ReportArg::null() << ReportArg::null()
         << ReportArg::int16(4) << ReportArg::empty() << ReportArg::null() << ReportArg::null()
         << dayWindow(txtBeforDayMasraf->text()) << dayWindow(txtBeforDay->text()) << ReportArg::null()
         << keys(lstTarakonesh1) << keys(LstHavale);
    return call;
}

bool frmDarsadMasraf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTDate && event->type() == QEvent::FocusOut && fromDate() && toDate()) {
        const QString to = toDate()->Value();
        // A blank to date has no year to start from.
        if (!to.trimmed().isEmpty())
            fromDate()->setValue(to.left(to.size() - 4) + QStringLiteral("0101"));
    }
    return ReportFilterPanel::eventFilter(watched, event);
}

}  // namespace vemak::reports
