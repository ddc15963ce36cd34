#include "reports/valuation/frm_RptPricing.h"

#include "dataview/KeyList.h"

namespace vemak::reports {

namespace {

dataview::GroupedReportFrame::Member pricingMember()
{
    dataview::GroupedReportFrame::Member m;
    m.objectName = "frm_RptPricing";
    m.caption = QStringLiteral("گزارش قيمت گذاري(غيرقابل استناد)");
    m.frameCaption = QStringLiteral("دريافت اطلاعات جهت ايجاد گزارش");
    m.runCaption = QStringLiteral("اجراي گزارش");
    m.lists = dataview::GroupedReportFrame::Warehouses | dataview::GroupedReportFrame::Types;
    m.goods = dataview::GroupedReportFrame::Goods::CodedGoods;
    m.goodsFrom = dataview::ReportArg::empty();
    m.goodsTo = dataview::ReportArg::empty();
    m.initOptions = 80;
    m.layout.numberKeys = {QStringLiteral("InputAmount"), QStringLiteral("InputRial"), QStringLiteral("OutPutAmount"),
                           QStringLiteral("OutPutRial"), QStringLiteral("Fee")};
    m.layout.frozenCols = 2;
    m.captions = {
        {QStringLiteral("Vemak"), QStringLiteral("وماک")},
        {QStringLiteral("NoeVemak"), QStringLiteral("نوع وماک")},
        {QStringLiteral("TrDsc"), QStringLiteral("تراکنش")},
        {QStringLiteral("Shomareh"), QStringLiteral("شماره سند")},
        {QStringLiteral("DocDate"), QStringLiteral("تاريخ سند")},
        {QStringLiteral("Tarafesanad"), QStringLiteral("طرف حساب")},
        {QStringLiteral("KalaCode"), QStringLiteral("کد کالا")},
        {QStringLiteral("kalaDsc"), QStringLiteral("عنوان کالا")},
        {QStringLiteral("vahedsanjesh"), QStringLiteral("واحدسنجش")},
        {QStringLiteral("Fee"), QStringLiteral("في")},
        {QStringLiteral("InputAmount"), QStringLiteral("مقدار وارده")},
        {QStringLiteral("InputRial"), QStringLiteral("ريال وارده")},
        {QStringLiteral("OutPutAmount"), QStringLiteral("مقدار صادره")},
        {QStringLiteral("OutPutRial"), QStringLiteral("ريال صادره")},
        {QStringLiteral("dsc"), QStringLiteral("روش قيمت گذاري")},
    };
    return m;
}

}  // namespace

frm_RptPricing::frm_RptPricing() : GroupedReportFrame(pricingMember()) {}

dataview::ReportCall frm_RptPricing::reportCall(const QString &from, const QString &to,
                                                const dataview::ReportArg &goodsFrom, const dataview::ReportArg &goodsTo)
{
    dataview::ReportCall call(QStringLiteral("SP_SHowPricingDoc"));
    call << dataview::ReportArg::text(LstVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << dataview::ReportArg::text(LstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << dataview::ReportArg::text(from, false) << dataview::ReportArg::text(to, false) << goodsFrom << goodsTo;
    return call;
}

}  // namespace vemak::reports
