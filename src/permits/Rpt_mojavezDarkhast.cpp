#include "permits/Rpt_mojavezDarkhast.h"

#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::permits {

using namespace reportman;

namespace {

// The request's sums: heading, field, the column added up, the format.
struct RequestSum {
    const char *label;
    const char *caption;
    QRect labelRect;
    const char *field;
    const char *column;
    QRect fieldRect;
    const char *format;
};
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
    page.paperSize = PaperSize::Letter;
    page.orientation = Orientation::Portrait;
    page.topMargin = page.bottomMargin = 1440;
    page.leftMargin = 200;
    page.rightMargin = 500;

    reportHeader().setHeight(0);
    reportFooter().setHeight(360);

    Section &g = recordGroup();
    g.setHeight(1995);
    heading(g, "Label1", QStringLiteral("شماره مجوز"), {10080, 0, 1530, 450});
    heading(g, "Label2", QStringLiteral("از وماک"), {7740, 0, 2340, 450});
    heading(g, "Label3", QStringLiteral("نوع وماک"), {5760, 0, 1980, 450});
    heading(g, "Label4", QStringLiteral("طرف حساب"), {2610, 0, 3150, 450});
    heading(g, "Label39", QStringLiteral("گيرنده"), {360, 0, 2250, 450});
    value(g, "F_MojavezNo", {10080, 450, 1530, 540}, 10);
    value(g, "F_FVemak", {7740, 450, 2340, 540}, 8);
    value(g, "F_NoeVemak", {5760, 450, 1980, 540}, 8);
    value(g, "F_Taraf", {2610, 450, 3150, 540}, 8);
    value(g, "F_Branch", {360, 450, 2250, 540}, 8);
    heading(g, "Label46", QStringLiteral("تاريخ صدور"), {10350, 990, 1260, 540});
    // The stored yymmdd, shown as the date it is.
    value(g, "Field7", {9000, 990, 1350, 540}, 10, "Date")->setOutputFormat(QStringLiteral("##/##/##"));
    heading(g, "lbl_tozih", QStringLiteral("توضيحات"), {7740, 990, 1260, 540});
    value(g, "F_tozih", {360, 990, 7380, 540}, 8);
    heading(g, "Label5", QStringLiteral("كد كالا"), {10530, 1530, 1080, 450});
    heading(g, "Label8", QStringLiteral("نام كالا"), {5940, 1530, 4590, 450});
    heading(g, "Label38", QStringLiteral("قيمت كالا"), {4860, 1530, 1080, 450});
    heading(g, "Label40", QStringLiteral("وزن"), {3780, 1530, 1080, 450});
    heading(g, "Label41", QStringLiteral("حجم"), {2700, 1530, 1080, 450});
    heading(g, "Label33", QStringLiteral("تاييد شده"), {1530, 1530, 1170, 450});
    heading(g, "Label9", QStringLiteral("تصويب شده"), {360, 1530, 1170, 450});

    Section &d = detail();
    d.setHeight(450);
    value(d, "F_KalaCode", {10530, 0, 1080, 450}, 10);
    value(d, "F_KalaName", {5940, 0, 4590, 450}, 8.5)->setAlignment(Align::Right);
    value(d, "FldKalaPrice", {4860, 0, 1080, 450}, 10)->setOutputFormat(QStringLiteral("#,###"));
    value(d, "Field1", {3780, 0, 1080, 450}, 10, "vazn");
    value(d, "Field2", {2700, 0, 1080, 450}, 10, "hajm");
    value(d, "F_TedadTanzimi", {1530, 0, 1170, 450}, 10);
    value(d, "F_TedadTasvibi", {360, 0, 1170, 450}, 10);

    Section &f = *g.partner();
    f.setHeight(675);
    for (const RequestSum &s : kSums) {
        heading(f, s.label, QString::fromUtf8(s.caption), s.labelRect);
        Field *sum = value(f, s.field, s.fieldRect, 10, s.column);
        sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        sum->setOutputFormat(QString::fromLatin1(s.format));
    }
}

}  // namespace vemak::permits
