/*
 * Builds the request print on PermitPrintLayout and, unlike the permit print, gives the record
 * group a footer of column sums. The group band holds four rows: headings, their values, the issue
 * date with the description, then the goods column headings. The detail band holds one goods row
 * under those headings. Most value controls are left unbound for SetMojavezDarkhast to bind from
 * kRequestBindings. Field1, Field2, Field7 and the five sums name their columns here, and that
 * table lists none of them.
 */
#include "permits/Rpt_mojavezDarkhast.h"

#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::permits {

using namespace reportman;

namespace {

// The request's sums: heading, field, the column added up, the format.
struct RequestSum {
    // Heading control name, its caption as UTF-8 text, and its rectangle in the group footer.
    const char *label;
    const char *caption;
    QRect labelRect;
    // Sum control name, the detail column it adds up, its rectangle, and its output format, which
    // is empty for every sum but the price.
    const char *field;
    const char *column;
    QRect fieldRect;
    const char *format;
};
// All five sit at y 180, each heading's left edge at its sum's right edge: Field6 starts at 9630
// and is 1260 wide, ending at 10890, where Label45 begins.
const RequestSum kSums[] = {
    {"Label45", "مجموع قيمت", {10890, 180, 720, 450}, "Field6", "price1", {9630, 180, 1260, 450}, "#,###"},
    {"Label44", "مجموع وزن", {8730, 180, 720, 450}, "Field5", "Vazn", {7560, 180, 1170, 450}, ""},
    {"Label43", "مجموع حجم", {6660, 180, 720, 450}, "Field4", "Hajm", {5310, 180, 1350, 450}, ""},
    {"Label47", "مجموع تاييد", {4230, 180, 900, 450}, "Field8", "Tedad", {2790, 180, 1440, 450}, ""},
    {"Label42", "مجموع تصويب", {1710, 180, 900, 450}, "Field3", "TedadTasvib", {360, 180, 1350, 450}, ""},
};

}  // namespace

Rpt_mojavezDarkhast::Rpt_mojavezDarkhast(QObject *parent)
    : PermitPrintLayout({1380,
                         {3150, 180, 5760, 990},
                         {450, 180, 2070, 360},
                         {450, 540, 2070, 270},
                         {1170, 810, 810, 360},
                         {450, 810, 810, 360},
                         {9630, 270, 1710, 990},
                         true},
                        1320, false, parent)
{
    setObjectName(QStringLiteral("Rpt_mojavezDarkhast"));
    PageSettings &page = pageSettings();
    // printRecord resets top and left to 0 when it prints, so only the bottom 1440 and the right
    // 500 last.
    page.paperSize = PaperSize::Letter;
    page.orientation = Orientation::Portrait;
    page.topMargin = page.bottomMargin = 1440;
    page.leftMargin = 200;
    page.rightMargin = 500;

    reportHeader().setHeight(0);
    reportFooter().setHeight(360);

    constexpr auto H = ControlSpec::Heading;
    constexpr auto V = ControlSpec::Value;
    Section &g = recordGroup();
    // Rows start at 0, 450, 990 and 1530; the last is 450 tall and ends at 1980, inside the 1995
    // band.
    g.setHeight(1995);
    addControls(g, {
                       {H, "Label1", "شماره مجوز", {10080, 0, 1530, 450}},
                       {H, "Label2", "از وماک", {7740, 0, 2340, 450}},
                       {H, "Label3", "نوع وماک", {5760, 0, 1980, 450}},
                       {H, "Label4", "طرف حساب", {2610, 0, 3150, 450}},
                       {H, "Label39", "گيرنده", {360, 0, 2250, 450}},
                       {V, "F_MojavezNo", nullptr, {10080, 450, 1530, 540}, 10},
                       {V, "F_FVemak", nullptr, {7740, 450, 2340, 540}},
                       {V, "F_NoeVemak", nullptr, {5760, 450, 1980, 540}},
                       {V, "F_Taraf", nullptr, {2610, 450, 3150, 540}},
                       {V, "F_Branch", nullptr, {360, 450, 2250, 540}},
                       {H, "Label46", "تاريخ صدور", {10350, 990, 1260, 540}},
                       {V, "Field7", "Date", {9000, 990, 1350, 540}, 10},
                       {H, "lbl_tozih", "توضيحات", {7740, 990, 1260, 540}},
                       {V, "F_tozih", nullptr, {360, 990, 7380, 540}},
                       {H, "Label5", "كد كالا", {10530, 1530, 1080, 450}},
                       {H, "Label8", "نام كالا", {5940, 1530, 4590, 450}},
                       {H, "Label38", "قيمت كالا", {4860, 1530, 1080, 450}},
                       {H, "Label40", "وزن", {3780, 1530, 1080, 450}},
                       {H, "Label41", "حجم", {2700, 1530, 1080, 450}},
                       {H, "Label33", "تاييد شده", {1530, 1530, 1170, 450}},
                       {H, "Label9", "تصويب شده", {360, 1530, 1170, 450}},
                   });
    // The stored yymmdd, shown as the date it is.
    field(QStringLiteral("Field7"))->setOutputFormat(QStringLiteral("##/##/##"));

    detail().setHeight(450);
    addControls(detail(), {
                              {V, "F_KalaCode", nullptr, {10530, 0, 1080, 450}, 10},
                              {V, "F_KalaName", nullptr, {5940, 0, 4590, 450}, 8.5, true},
                              {V, "FldKalaPrice", nullptr, {4860, 0, 1080, 450}, 10},
                              {V, "Field1", "vazn", {3780, 0, 1080, 450}, 10},
                              {V, "Field2", "hajm", {2700, 0, 1080, 450}, 10},
                              {V, "F_TedadTanzimi", nullptr, {1530, 0, 1170, 450}, 10},
                              {V, "F_TedadTasvibi", nullptr, {360, 0, 1170, 450}, 10},
                          });
    // Uses the same pattern as the price sum, so row prices and their total read alike.
    field(QStringLiteral("FldKalaPrice"))->setOutputFormat(QStringLiteral("#,###"));

    // The group's partner is the band printed after each group's rows, and it carries the sums.
    Section &f = *g.partner();
    f.setHeight(675);
    for (const RequestSum &s : kSums) {
        heading(f, s.label, QString::fromUtf8(s.caption), s.labelRect);
        Field *sum = value(f, s.field, s.fieldRect, 10, s.column);
        // A subtotal reset by the group named GroupHeader1, so each footer adds only that group's
        // detail rows rather than a running total.
        sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        sum->setOutputFormat(QString::fromLatin1(s.format));
    }
}

}  // namespace vemak::permits
