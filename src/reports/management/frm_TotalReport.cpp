/*
 * Sets up the stock, production and dispatch report on the grouped report frame. stockMember
 * builds its captions, goods range, totals and layout once, at construction. reportCall then picks
 * the procedure for each run. The headings run from the date columns through the company-and-goods
 * columns of finalProductCaptions to the six stock columns.
 */
#include "reports/management/frm_TotalReport.h"

#include <QCheckBox>

namespace vemak::reports {

namespace {

// The caption table the two stock procedures' columns are named by.
dataview::ReportCaptions stockCaptions()
{
    dataview::ReportCaptions captions = {
        {QStringLiteral("dateEbteda"), QStringLiteral("تاريخ")},
        {QStringLiteral("Day_"), QStringLiteral("روز")},
        {QStringLiteral("Month_"), QStringLiteral("ماه")},
        {QStringLiteral("Year_"), QStringLiteral("سال")},
    };
    // The shared goods columns sit between the date columns and the stock columns; the branch
    // dispatch report uses the same finalProductCaptions.
    captions << finalProductCaptions();
    captions << dataview::ReportCaptions{
        {QStringLiteral("MojoodiEbteda"), QStringLiteral("موجودي ابتداي دوره")},
        {QStringLiteral("MojoodiEnteha"), QStringLiteral("موجودي انتهاي دوره")},
        {QStringLiteral("Tolid"), QStringLiteral("توليد در دوره")},
        {QStringLiteral("MizanErsal"), QStringLiteral("ارسال به پخش در دوره")},
        {QStringLiteral("Varedeh"), QStringLiteral("وارده")},
        {QStringLiteral("Sadereh"), QStringLiteral("صادره")},
    };
    return captions;
}

dataview::GroupedReportFrame::Member stockMember()
{
    dataview::GroupedReportFrame::Member m;
    m.objectName = "frm_TotalReport";
    m.caption = QStringLiteral("گزارش موجودي، توليد و ارسال");
    m.frameCaption = QStringLiteral("اطلاعات لازم جهت دريافت گزارش");
    m.runCaption = QStringLiteral("اجرا");
    m.goods = dataview::GroupedReportFrame::Goods::FinalProducts;
    m.goodsFrom = dataview::ReportArg::decimal(Decimal(0));
    // The goods range goes as decimals from 0 to 999999.999, while the branch report sends the
    // same ends as texts.
    m.goodsTo = dataview::ReportArg::decimal(*Decimal::parse(QStringLiteral("999999.999")));
    m.checkCaption = QStringLiteral("بدون اسناد انتقال بين وماکها");
    m.disableRun = true;
    m.initOptions = 64;
    m.totals = {QStringLiteral("MojoodiEbteda"), QStringLiteral("MojoodiEnteha"), QStringLiteral("Tolid"),
                QStringLiteral("MizanErsal"),    QStringLiteral("Varedeh"),       QStringLiteral("Sadereh")};
    // The six totalled columns are also the ones laid out as numbers, so a column added to totals
    // gets number layout with it.
    m.layout.numberKeys = m.totals;
    m.layout.frozenCols = 5;
    m.captions = stockCaptions();
    return m;
}

}  // namespace

dataview::ReportCaptions finalProductCaptions()
{
    return {
        {QStringLiteral("Company"), QStringLiteral("شرکت")},
        {QStringLiteral("Goroohekala"), QStringLiteral("گروه کالا")},
        {QStringLiteral("KalaCode"), QStringLiteral("کد وماکي کالا")},
        {QStringLiteral("kalaName"), QStringLiteral("عنوان کالا")},
        {QStringLiteral("NoInPackage"), QStringLiteral("تعداد در کارتن")},
        {QStringLiteral("ForooshCode"), QStringLiteral("کد فروش")},
        {QStringLiteral("barcode"), QStringLiteral("بارکد")},
        {QStringLiteral("Noemahsool"), QStringLiteral("برند")},
    };
}

frm_TotalReport::frm_TotalReport() : GroupedReportFrame(stockMember()) {}

dataview::ReportCall frm_TotalReport::reportCall(const QString &from, const QString &to,
                                                 const dataview::ReportArg &goodsFrom, const dataview::ReportArg &goodsTo)
{
    // Checked, the box runs the procedure ending in _Total; unchecked, the one ending in
    // _AllDocuments. Both take the same four arguments in the same order.
    dataview::ReportCall call(chkTarakonesh->isChecked()
                                  ? QStringLiteral("SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total")
                                  : QStringLiteral("SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments"));
    call << dataview::ReportArg::text(from, false) << dataview::ReportArg::text(to, false) << goodsFrom << goodsTo;
    return call;
}

}  // namespace vemak::reports
