#include "reports/valuation/frm_SanadBeMali.h"

#include "dataview/KeyList.h"

namespace vemak::reports {

namespace {

dataview::GroupedReportFrame::Member sentDocumentsMember()
{
    dataview::GroupedReportFrame::Member m;
    m.objectName = "frm_SanadBeMali";
    m.caption = QStringLiteral("اسناد ارسال شده به حسابداري");
    m.frameCaption = QStringLiteral("دريافت اطلاعات جهت ايجاد گزارش");
    m.runCaption = QStringLiteral("اجراي گزارش");
    m.lists = dataview::GroupedReportFrame::Warehouses | dataview::GroupedReportFrame::Types |
              dataview::GroupedReportFrame::Transactions;
    m.initOptions = 64;
    m.layout.numberKeys = {QStringLiteral("RialVemak"), QStringLiteral("RialMali")};
    m.layout.mergeKeys = {QStringLiteral("vemakname"), QStringLiteral("noevemak"), QStringLiteral("moaserdate")};
    m.layout.frozenCols = 3;
    m.captions = {
        {QStringLiteral("vemakname"), QStringLiteral("وماک")},
        {QStringLiteral("noevemak"), QStringLiteral("نوع وماک")},
        {QStringLiteral("moaserdate"), QStringLiteral("تاريخ سند")},
        {QStringLiteral("shomareh"), QStringLiteral("سند وماک")},
        {QStringLiteral("dsc"), QStringLiteral("تراکنش وماک")},
        {QStringLiteral("RialVemak"), QStringLiteral("ريال وماک")},
        {QStringLiteral("acc_doc_temp_no"), QStringLiteral("سند موقت حسابداري")},
        {QStringLiteral("acc_doc_no"), QStringLiteral("سند حسابداري")},
        {QStringLiteral("RialMali"), QStringLiteral("ريال حسابداري")},
        {QStringLiteral("Moghayerat"), QStringLiteral("مغايرت")},
    };
    return m;
}

}  // namespace

frm_SanadBeMali::frm_SanadBeMali() : GroupedReportFrame(sentDocumentsMember()) {}

dataview::ReportCall frm_SanadBeMali::reportCall(const QString &from, const QString &to, const dataview::ReportArg &,
                                                 const dataview::ReportArg &)
{
    dataview::ReportCall call(QStringLiteral("Sp_RptTotalInventoryDocs_Accounting"));
    call << dataview::ReportArg::text(from, false) << dataview::ReportArg::text(to, false)
         << dataview::ReportArg::text(lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced))
         << dataview::ReportArg::text(LstVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << dataview::ReportArg::text(LstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced));
    return call;
}

}  // namespace vemak::reports
