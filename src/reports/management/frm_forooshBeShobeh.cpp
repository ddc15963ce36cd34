/*
 * Sets up the dispatch-to-branches report on the grouped report frame. branchMember builds its
 * captions, goods range and single total once. reportCall sends the dates and goods bounds to one
 * fixed procedure. No check caption is set, so unlike the stock report there is no choice of
 * procedure.
 */
#include "reports/management/frm_forooshBeShobeh.h"

#include "reports/management/frm_TotalReport.h"

namespace vemak::reports {

namespace {

dataview::GroupedReportFrame::Member branchMember()
{
    dataview::GroupedReportFrame::Member m;
    m.objectName = "frm_forooshBeShobeh";
    m.caption = QStringLiteral("گزارش ارسال به شعب شرکتهاي پخش");
    m.frameCaption = QStringLiteral("اطلاعات لازم جهت دريافت گزارش");
    m.runCaption = QStringLiteral("اجرا");
    m.goods = dataview::GroupedReportFrame::Goods::FinalProducts;
    // Written with their three decimals, as texts the procedure reads as range ends.
    m.goodsFrom = dataview::ReportArg::text(QStringLiteral("0.000"), false);
    m.goodsTo = dataview::ReportArg::text(QStringLiteral("999999.999"), false);
    m.disableRun = true;
    m.initOptions = 64;
    // Only the dispatched quantity is totalled and laid out as a number; Branch is in neither
    // list.
    m.totals = {QStringLiteral("MizanErsal")};
    m.layout.numberKeys = m.totals;
    m.layout.frozenCols = 5;
    m.captions = {
        {QStringLiteral("MoaserDate"), QStringLiteral("تاريخ")},
        {QStringLiteral("year_"), QStringLiteral("سال")},
        {QStringLiteral("Month_"), QStringLiteral("ماه")},
        {QStringLiteral("Day_"), QStringLiteral("روز")},
    };
    // The date columns here are keyed MoaserDate and year_, unlike the stock report's dateEbteda
    // and Year_, so each heading table follows its own procedure's column names.
    m.captions << finalProductCaptions();
    m.captions << dataview::ReportCaptions{{QStringLiteral("MizanErsal"), QStringLiteral("ميزان ارسال")},
                                           {QStringLiteral("Branch"), QStringLiteral("به شعبه")}};
    return m;
}

}  // namespace

frm_forooshBeShobeh::frm_forooshBeShobeh() : GroupedReportFrame(branchMember()) {}

dataview::ReportCall frm_forooshBeShobeh::reportCall(const QString &from, const QString &to,
                                                     const dataview::ReportArg &goodsFrom,
                                                     const dataview::ReportArg &goodsTo)
{
    dataview::ReportCall call(QStringLiteral("SP_MizanErsal_beShobe_Total"));
    call << dataview::ReportArg::text(from, false) << dataview::ReportArg::text(to, false) << goodsFrom << goodsTo;
    return call;
}

}  // namespace vemak::reports
