#include "permits/Rpt_MojavezPrint.h"

#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::permits {

using namespace reportman;

Rpt_MojavezPrint::Rpt_MojavezPrint(QObject *parent)
    : PermitPrintLayout({1275,
                         {5811, 142, 5811, 992},
                         {3118, 142, 2126, 425},
                         {3118, 567, 2126, 283},
                         {3827, 850, 850, 284},
                         {3118, 850, 851, 284},
                         {12331, 283, 1700, 993},
                         false},
                        1260, true, parent)
{
    setObjectName(QStringLiteral("Rpt_MojavezPrint"));
    PageSettings &page = pageSettings();
    page.paperSize = PaperSize::A4;
    page.orientation = Orientation::Landscape;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = 100;

    reportHeader().setHeight(180);
    reportFooter().setHeight(360);

    Section &g = recordGroup();
    g.setHeight(1380);
    heading(g, "Label1", QStringLiteral("شماره مجوز"), {14173, 0, 1559, 425});
    heading(g, "Label2", QStringLiteral("از وماک"), {11480, 0, 2693, 425});
    heading(g, "Label3", QStringLiteral("نوع وماک"), {8362, 0, 3118, 425});
    heading(g, "Label4", QStringLiteral("گيرنده"), {5244, 0, 3118, 425});
    heading(g, "lbl_tozih", QStringLiteral("توضيحات"), {992, 0, 4252, 425});
    value(g, "F_MojavezNo", {14173, 425, 1559, 567}, 8);
    value(g, "F_FVemak", {11480, 425, 2693, 567}, 8);
    value(g, "F_NoeVemak", {8362, 425, 3118, 567}, 8);
    value(g, "F_Taraf", {5244, 425, 3118, 567}, 8);
    value(g, "F_tozih", {992, 425, 4252, 567}, 8);
    heading(g, "Label5", QStringLiteral("كد كالا"), {14173, 992, 1559, 425});
    heading(g, "Label8", QStringLiteral("نام كالا"), {9496, 992, 4677, 425});
    heading(g, "Label38", QStringLiteral("قيمت كالا"), {7795, 992, 1701, 425});
    heading(g, "Label33", QStringLiteral("تنظيمي"), {6094, 992, 1701, 425});
    heading(g, "Label9", QStringLiteral("تصويبي"), {4394, 992, 1700, 425});
    heading(g, "Label34", QStringLiteral("مانده مجوز"), {2693, 992, 1701, 425});
    heading(g, "Label10", QStringLiteral("وضعيت رديف"), {992, 992, 1701, 425});
    g.partner()->setHeight(0);

    Section &d = detail();
    d.setHeight(420);
    value(d, "F_KalaCode", {14173, 0, 1559, 425}, 8);
    value(d, "F_KalaName", {9496, 0, 4677, 425}, 8)->setAlignment(Align::Right);
    value(d, "FldKalaPrice", {7795, 0, 1701, 425}, 8);
    value(d, "F_TedadTanzimi", {6094, 0, 1701, 425}, 8);
    value(d, "F_TedadTasvibi", {4394, 0, 1700, 425}, 8);
    value(d, "F_Mandeh", {2693, 0, 1701, 425}, 8);
    value(d, "F_Status", {992, 0, 1701, 425}, 8);
}

}  // namespace vemak::permits
