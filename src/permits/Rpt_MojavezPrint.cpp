/*
 * Builds the permit print on top of PermitPrintLayout: page settings, header and footer heights,
 * then the record group band and the detail band. The group band stacks three rows of controls:
 * the permit's headings, its values beneath them, then the goods column headings. The detail band
 * repeats one goods row under those headings. Every value control is created unbound; PrintMojavez
 * and PrintMojavezNew bind them by name from kPermitBindings, so a control renamed here must be
 * renamed there too.
 */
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
    // printRecord sets the top and left margins to 0 on every print, so only the bottom and right
    // 100 hold once a print runs.
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = 100;

    reportHeader().setHeight(180);
    reportFooter().setHeight(360);

    constexpr auto H = ControlSpec::Heading;
    constexpr auto V = ControlSpec::Value;
    Section &g = recordGroup();
    g.setHeight(1380);
    // Rows stack by y: headings at 0 with height 425, values at 425 with height 567, so the goods
    // headings start at 425 + 567 = 992.
    addControls(g, {
                       {H, "Label1", "شماره مجوز", {14173, 0, 1559, 425}},
                       {H, "Label2", "از وماک", {11480, 0, 2693, 425}},
                       {H, "Label3", "نوع وماک", {8362, 0, 3118, 425}},
                       {H, "Label4", "گيرنده", {5244, 0, 3118, 425}},
                       {H, "lbl_tozih", "توضيحات", {992, 0, 4252, 425}},
                       {V, "F_MojavezNo", nullptr, {14173, 425, 1559, 567}},
                       {V, "F_FVemak", nullptr, {11480, 425, 2693, 567}},
                       {V, "F_NoeVemak", nullptr, {8362, 425, 3118, 567}},
                       {V, "F_Taraf", nullptr, {5244, 425, 3118, 567}},
                       {V, "F_tozih", nullptr, {992, 425, 4252, 567}},
                       {H, "Label5", "كد كالا", {14173, 992, 1559, 425}},
                       {H, "Label8", "نام كالا", {9496, 992, 4677, 425}},
                       {H, "Label38", "قيمت كالا", {7795, 992, 1701, 425}},
                       {H, "Label33", "تنظيمي", {6094, 992, 1701, 425}},
                       {H, "Label9", "تصويبي", {4394, 992, 1700, 425}},
                       {H, "Label34", "مانده مجوز", {2693, 992, 1701, 425}},
                       {H, "Label10", "وضعيت رديف", {992, 992, 1701, 425}},
                   });
    // The group's partner band, where the request print places its sums, gets no height, so
    // nothing prints after a permit's rows.
    g.partner()->setHeight(0);

    detail().setHeight(420);
    // Each detail control takes the x and width of the goods heading above it (F_KalaCode at
    // 14173, width 1559, under Label5), so moving a column means changing both.
    addControls(detail(), {
                              {V, "F_KalaCode", nullptr, {14173, 0, 1559, 425}},
                              {V, "F_KalaName", nullptr, {9496, 0, 4677, 425}, 8, true},
                              {V, "FldKalaPrice", nullptr, {7795, 0, 1701, 425}},
                              {V, "F_TedadTanzimi", nullptr, {6094, 0, 1701, 425}},
                              {V, "F_TedadTasvibi", nullptr, {4394, 0, 1700, 425}},
                              {V, "F_Mandeh", nullptr, {2693, 0, 1701, 425}},
                              {V, "F_Status", nullptr, {992, 0, 1701, 425}},
                          });
}

}  // namespace vemak::permits
