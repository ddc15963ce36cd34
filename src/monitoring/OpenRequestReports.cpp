#include "monitoring/OpenRequestReports.h"

#include "core/ui/FormBuilders.h"
#include "dataview/KeyList.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>

namespace vemak::monitoring {

namespace {

using dataview::ReportArg;
using Frame = dataview::GroupedReportFrame;

const QString kOpenFrameCaption = QStringLiteral("دريافت اطلاعات جهت ايجاد گزارش");
const QString kOpenRunCaption = QStringLiteral("اجراي گزارش");

Frame::Member openRequestMember(const char *name, const QString &caption, int lists)
{
    Frame::Member m;
    m.objectName = name;
    m.caption = caption;
    m.frameCaption = kOpenFrameCaption;
    m.runCaption = kOpenRunCaption;
    m.lists = lists;
    m.goods = Frame::Goods::ActiveGoods;
    m.goodsFrom = ReportArg::text(QStringLiteral("0.000"), false);
    m.goodsTo = ReportArg::text(QStringLiteral("999999.999"), false);
    // The command bar's Print gives the grid's print-out, which the view-only options alone
    // would not offer.
    m.initOptions = 64 | datalib::OptPrint;
    return m;
}

ReportArg keysOf(const dataview::KeyList *list)
{
    return ReportArg::text(list->joinedKeys(dataview::KeyListForm::Spaced));
}

Frame::Member detailedMember()
{
    Frame::Member m = openRequestMember("Frm_OpenRequestDetailed", QStringLiteral("گزارش نمايش تفصيلي درخواستهاي باز"),
                                        Frame::Warehouses | Frame::Types | Frame::Branches);
    m.initOptions = 80 | datalib::OptPrint;
    m.layout.numberKeys = {QStringLiteral("OpenRequest")};
    m.layout.mergeKeys = {QStringLiteral("Date"), QStringLiteral("Fvemak"), QStringLiteral("Branch"), QStringLiteral("Noevemak"),
                          QStringLiteral("Htozih")};
    m.layout.frozenCols = 5;
    m.captions = {{QStringLiteral("Date"), QStringLiteral("تاريخ")},
                  {QStringLiteral("MojavezNo"), QStringLiteral("شماره درخواست")},
                  {QStringLiteral("fvemakdsc"), QStringLiteral("از وماک")},
                  {QStringLiteral("Branch"), QStringLiteral("به شعبه")},
                  {QStringLiteral("Noevemak"), QStringLiteral("نوع وماک")},
                  {QStringLiteral("KalaCode"), QStringLiteral("کد کالا")},
                  {QStringLiteral("KalaDsc"), QStringLiteral("عنوان کالا")},
                  {QStringLiteral("OpenRequest"), QStringLiteral("مقدار")},
                  {QStringLiteral("Htozih"), QStringLiteral("توضيحات مجوز")},
                  {QStringLiteral("Dtozih"), QStringLiteral("توضيحات رديف")}};
    return m;
}

Frame::Member totalMember()
{
    Frame::Member m = openRequestMember("Frm_OpenRequestTotal", QStringLiteral("گزارش سرجمع درخواستهاي باز"),
                                        Frame::Warehouses | Frame::Types | Frame::Branches);
    m.initOptions = 64 | datalib::OptPrint;
    m.layout.numberKeys = {QStringLiteral("OpenRequest")};
    m.layout.mergeKeys = {QStringLiteral("Fvemak"), QStringLiteral("Branch"), QStringLiteral("Noevemak")};
    m.layout.frozenCols = 4;
    m.captions = {{QStringLiteral("fvemakdsc"), QStringLiteral("از وماک")},
                  {QStringLiteral("Branch"), QStringLiteral("به شعبه")},
                  {QStringLiteral("Noevemak"), QStringLiteral("نوع وماک")},
                  {QStringLiteral("tarafesanad"), QStringLiteral("طرف حساب")},
                  {QStringLiteral("KalaCode"), QStringLiteral("کد کالا")},
                  {QStringLiteral("KalaDsc"), QStringLiteral("عنوان کالا")},
                  {QStringLiteral("OpenRequest"), QStringLiteral("مقدار")}};
    return m;
}

Frame::Member stockMember()
{
    Frame::Member m = openRequestMember("Frm_OpenRequestsReport",
                                        QStringLiteral("گزارش محاسبه موجودي با احتساب درخواستهاي باز"),
                                        Frame::Warehouses | Frame::Types);
    m.singleDate = true;
    m.layout.numberKeys = {QStringLiteral("mojoodi"), QStringLiteral("mojoodiDarkhastbaz")};
    m.layout.mergeKeys = {QStringLiteral("vemakname"), QStringLiteral("NoevemakName")};
    m.layout.frozenCols = 5;
    m.captions = {{QStringLiteral("vemakname"), QStringLiteral("وماک")},
                  {QStringLiteral("NoevemakName"), QStringLiteral("نوع وماک")},
                  {QStringLiteral("kalacode"), QStringLiteral("کد وماکي کالا")},
                  {QStringLiteral("forooshcode"), QStringLiteral("کد فروش کالا")},
                  {QStringLiteral("kaladsc"), QStringLiteral("عنوان کالا")},
                  {QStringLiteral("mojoodi"), QStringLiteral("موجودي فيزيکي")},
                  {QStringLiteral("mojoodiDarkhastbaz"), QStringLiteral("موجودي قابل سفارش")}};
    return m;
}

}  // namespace

Frm_OpenRequestDetailed::Frm_OpenRequestDetailed() : GroupedReportFrame(detailedMember())
{
    ChkAllRequests =
        core::named<QCheckBox>(FraInformation, "ChkAllRequests", QStringLiteral("همه درخواستهاي تصويب شده(باز و بسته)"));
    addMemberBoxes({ChkAllRequests});
}

dataview::ReportCall Frm_OpenRequestDetailed::reportCall(const QString &from, const QString &to, const ReportArg &goodsFrom,
                                                         const ReportArg &goodsTo)
{
    dataview::ReportCall call(ChkAllRequests->isChecked() ? QStringLiteral("SP_OpenRequest_All")
                                                          : QStringLiteral("SP_OpenRequest_Detailed"));
    call << keysOf(LstVemak) << keysOf(LstBranch) << keysOf(LstNoeVemak) << goodsFrom << goodsTo << ReportArg::text(from, false)
         << ReportArg::text(to, false);
    return call;
}

Frm_OpenRequestTotal::Frm_OpenRequestTotal() : GroupedReportFrame(totalMember())
{
    ChkTotalWithoutBranch = core::named<QCheckBox>(FraInformation, "ChkTotalWithoutBranch", QStringLiteral("سرجمع کل شعب"));
    ChkTarafesanad = core::named<QCheckBox>(FraInformation, "ChkTarafesanad", QStringLiteral("نمايش طرف حساب"));
    addMemberBoxes({ChkTotalWithoutBranch, ChkTarafesanad});
}

dataview::ReportCall Frm_OpenRequestTotal::reportCall(const QString &from, const QString &to, const ReportArg &goodsFrom,
                                                      const ReportArg &goodsTo)
{
    if (ChkTotalWithoutBranch->isChecked()) {
        dataview::ReportCall call(QStringLiteral("SP_OpenRequestTotalAll_WithoutBranch"));
        call << keysOf(LstVemak) << keysOf(LstNoeVemak) << goodsFrom << goodsTo << ReportArg::text(from, false)
             << ReportArg::text(to, false);
        return call;
    }
    dataview::ReportCall call(QStringLiteral("SP_OpenRequestTotalAll"));
    call << keysOf(LstVemak) << keysOf(LstBranch) << keysOf(LstNoeVemak) << goodsFrom << goodsTo
         << ReportArg::int16(ChkTarafesanad->isChecked() ? 1 : 0) << ReportArg::text(from, false)
         << ReportArg::text(to, false);
    return call;
}

Frm_OpenRequestsReport::Frm_OpenRequestsReport() : GroupedReportFrame(stockMember())
{
    ChkSembor = core::named<QCheckBox>(FraInformation, "ChkSembor", QStringLiteral("سمبور اول"));
    ChkTirvan = core::named<QCheckBox>(FraInformation, "ChkTirvan", QStringLiteral("تیروان پخش"));
    Chk_all = core::named<QCheckBox>(FraInformation, "Chk_all", QStringLiteral("همه"));
    addMemberBoxes({ChkSembor, ChkTirvan, Chk_all});
}

void Frm_OpenRequestsReport::Form_Load()
{
    GroupedReportFrame::Form_Load();
    for (QCheckBox *box : {ChkSembor, ChkTirvan, Chk_all}) {
        box->setChecked(false);
        box->setEnabled(session::GetAccessRight(box->objectName()) != 0);
    }
}

QString Frm_OpenRequestsReport::firmProcedure() const
{
    if (Chk_all->isChecked())
        return QStringLiteral("SP_Mojoodi_With_DarkhastBaz2");
    if (ChkSembor->isChecked() && ChkTirvan->isChecked())
        return QStringLiteral("SP_Mojoodi_With_DarkhastBaz2_Sembor_Tirvan");
    if (ChkSembor->isChecked())
        return QStringLiteral("SP_Mojoodi_With_DarkhastBaz2_Sembor");
    if (ChkTirvan->isChecked())
        return QStringLiteral("SP_Mojoodi_With_DarkhastBaz2_TirVan");
    return {};
}

bool Frm_OpenRequestsReport::mayRun()
{
    if (!firmProcedure().isEmpty())
        return true;
    os::systemMessageBox(QString::fromUtf16(kNoFirm), os::MbCritical, QString::fromUtf16(kNoFirmTitle));
    return false;
}

dataview::ReportCall Frm_OpenRequestsReport::reportCall(const QString &, const QString &to, const ReportArg &goodsFrom,
                                                        const ReportArg &goodsTo)
{
    dataview::ReportCall call(firmProcedure());
    call << ReportArg::text(to, false) << keysOf(LstVemak) << keysOf(LstNoeVemak) << goodsFrom << goodsTo;
    return call;
}

// The date is followed by ", " before the quoted lists, the rest by "," alone.
QString Frm_OpenRequestsReport::statementText(const dataview::ReportCall &call) const
{
    QString text = GroupedReportFrame::statementText(call);
    const qsizetype afterDate = text.indexOf(u',');
    if (afterDate >= 0)
        text.insert(afterDate + 1, u' ');
    return text;
}

}  // namespace vemak::monitoring
