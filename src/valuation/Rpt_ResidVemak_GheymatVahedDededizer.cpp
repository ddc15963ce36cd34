/*
 * Lays out the summary print-out of receipt money values in code. A page header holds the title
 * and page number. A group on VemakName carries the warehouse name and the column headings. Each
 * record gets one bordered detail row, and the group footer holds each of four money columns'
 * warehouse total and running grand total. A page footer names the user. The constructor builds
 * the columns and totals from two tables, hooks the format handlers, and ends by filling the title
 * and reporter captions from the session. `prepare` must then bind the connection and the fixed
 * query before the report runs.
 */
#include "valuation/Rpt_ResidVemak_GheymatVahedDededizer.h"

#include "core/SessionState.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/Section.h"

namespace vemak::valuation {

using namespace reportman;

namespace {

// The one font face given to every box of the report.
const QString kRvTahoma = QStringLiteral("Tahoma");
// The top and height of the column heading row inside the group header, in the same units as every
// rect in this file.
constexpr int kRvTitleTop = 496;
constexpr int kRvTitleHeight = 464;

// One report column: the heading label's name and caption, the detail field's name and the record
// column it shows, and one left edge and width shared by heading and field so the two line up.
struct RvColumn {
    const char *label;
    const char16_t *title;
    const char *field;
    const char *column;
    int left;
    int width;
};
// Left edges and widths as measured from the left of the sheet; the first column stands at
// the right.
const RvColumn kRvColumns[] = {
    {"Label1", u"كد كالا", "F_KalaCode", "KalaCode", 15484, 957},
    {"Label2", u"نام كالا", "F_KalaName", "Sharh", 12862, 2622},
    {"Label3", u"شماره رسيد", "F_Somareh", "Shomareh", 11657, 1205},
    {"Label4", u"تاريخ رسيد", "F_DateSanad", "MoaserDate", 10807, 850},
    {"Label5", u"طرف حساب", "F_Tarafesanad", "Tarafesanad", 7547, 3260},
    {"Label6", u"واحد سنجش", "F_VahedSanjesh", "VahedSanjesh", 6343, 1204},
    {"Label7", u"مقدار وارده", "F_MeghdareVaredeh", "MeghdareVaredeh", 5386, 957},
    {"Label9", u"مبلغ فاكتور", "F_NerkhFactor", "HazineFactor", 4075, 1311},
    {"Label35", u"هزينه مواد مصرفي", "F_HazinehMavadMasrafi", "HazinehMavadMasrafi", 2764, 1311},
    {"Label8", u"هزينه حمل", "F_HazineHaml", "HazineHaml", 1453, 1311},
    {"Label10", u"بهاي كل رسيد", "F_RialKol", "RialDededizer", 106, 1347},
};

// One block of totals stacked at a single left edge: a caption, the warehouse sum, a grand-total
// caption and the grand total, all over the same record column.
const struct {
    const char *caption;
    const char16_t *text;
    const char *sum;
    const char *grand;
    const char *grandCaption;
    const char *column;
    int left;
} kRvTotals[] = {
    {"Label34", u"سرجمع بهاي كل رسيد", "F_RialKolS", "F_RialKolSs", "Label36", "RialDededizer", 106},
    {"Label37", u"سرجمع هزينه حمل", "F_HazineHaml_s", "F_HazineHaml_ss", "Label40", "HazineHaml", 2764},
    {"Label38", u"سرجمع هزينه مواد مصرفي", "F_HazinehMavadMasrafi_s", "F_HazinehMavadMasrafi_ss", "Label41",
     "HazinehMavadMasrafi", 5421},
    {"Label39", u"سرجمع مبلغ فاكتور", "F_NerkhFactor_S", "F_NerkhFactor_ss", "Label42", "HazineFactor", 8079},
};
// The width of every box in a total block; the four blocks sit side by side in their own row
// rather than under their detail columns.
constexpr int kRvTotalWidth = 2658;

}  // namespace

// A name starting with "#" is a SQL Server temporary table, seen only on the connection that made
// it, so `prepare` must be given that session's connection. The order is by column position, and
// the VemakName group break expects each warehouse's rows to arrive together.
const QString Rpt_ResidVemak_GheymatVahedDededizer::kSource = QStringLiteral("Select * from #spm_ViewRialeDededizer Order by 3,4,7");

Rpt_ResidVemak_GheymatVahedDededizer::Rpt_ResidVemak_GheymatVahedDededizer(QObject *parent) : Report(parent)
{
    // Right to left for text, while the left edges in the tables are still read from the sheet's
    // left.
    setRightToLeft(true);
    setPositionsFromRight(false);
    pageSettings().paperSize = PaperSize::A4;
    pageSettings().orientation = Orientation::Landscape;
    pageSettings().leftMargin = pageSettings().rightMargin = 200;
    // 16,500 units of print width inside 200-unit margins on a landscape A4 page.
    setPrintWidth(16500);

    Section &top = pageHeader();
    top.setHeight(1140);
    // The caption given here is replaced in `ActiveReport_Initialize` by the same text followed by
    // the company name.
    Label *title = top.addLabel(QStringLiteral("lblReportDate"), QStringLiteral("ليست خلاصه رسيد وماکهاي ريالي شده"), {3969, 142, 8645, 992});
    title->setFont(kRvTahoma, 12, true);
    title->setAlignment(Align::Center);
    top.addLabel(QStringLiteral("Label28"), QStringLiteral("صفحه "), {960, 142, 600, 300})->setFont(kRvTahoma, 8, false);
    // Created empty; the header and footer format handlers write the page number into it.
    Field *page = top.addField(QStringLiteral("txtpageno"), QString(), {240, 142, 720, 300});
    page->setFont(kRvTahoma, 8, false);

    // The group header and footer are repeated each time the VemakName value changes from one
    // record to the next.
    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("VemakName"));
    group.setHeight(960);
    group.addLabel(QStringLiteral("Label33"), QStringLiteral("وماک گيرنده"), {15240, 0, 1200, 400})->setFont(kRvTahoma, 9, true);
    Field *vemak = group.addField(QStringLiteral("F_Vemak"), QStringLiteral("VemakName"), {9840, 0, 5400, 400});
    vemak->setFont(kRvTahoma, 9, true);
    vemak->setAlignment(Align::Right);
    // Matches the 495-unit height of every detail field, so the bordered boxes fill the row.
    detail().setHeight(495);
    // Headings go into the group header rather than the page header, so they print again above
    // each warehouse.
    for (const RvColumn &c : kRvColumns) {
        Label *heading = group.addLabel(QString::fromLatin1(c.label), QString::fromUtf16(c.title),
                                        {c.left, kRvTitleTop, c.width, kRvTitleHeight});
        heading->setFont(kRvTahoma, 8, true);
        heading->setAlignment(Align::Center);
        heading->setBorder(true);
        Field *f = detail().addField(QString::fromLatin1(c.field), QString::fromLatin1(c.column), {c.left, 0, c.width, 495});
        f->setFont(kRvTahoma, 8, false);
        f->setBorder(true);
        f->setAlignment(Align::Right);
    }

    // The group's partner section is its footer, where the totals go.
    Section &footer = *group.partner();
    footer.setHeight(1665);
    for (const auto &t : kRvTotals) {
        footer.addLabel(QString::fromLatin1(t.caption), QString::fromUtf16(t.text), {t.left, 0, kRvTotalWidth, 400})
            ->setFont(kRvTahoma, 8, true);
        Field *sum = footer.addField(QString::fromLatin1(t.sum), QString::fromLatin1(t.column), {t.left, 461, kRvTotalWidth, 400});
        // A subtotal reset at GroupHeader1, so each warehouse's footer sums only its own rows.
        sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        footer.addLabel(QString::fromLatin1(t.grandCaption), QStringLiteral("سرجمع كل"), {t.left, 921, kRvTotalWidth, 284})
            ->setFont(kRvTahoma, 8, true);
        // Running over the whole report: a single pass knows the grand total only at the end.
        Field *grand = footer.addField(QString::fromLatin1(t.grand), QString::fromLatin1(t.column), {t.left, 1205, kRvTotalWidth, 400});
        // Running over all groups: each footer shows the sum of every warehouse printed so far,
        // including its own.
        grand->setSummary(SummaryType::GrandTotal, SummaryFunc::Sum, SummaryRunning::All, QStringLiteral("GroupHeader1"));
        for (Field *f : {sum, grand}) {
            f->setFont(kRvTahoma, 9, true);
            f->setBorder(true);
            f->setAlignment(Align::Right);
        }
    }
    // The handler runs before each footer prints, once the summary fields hold their sums.
    footer.onFormat([this] { GroupFooter1_Format(); });

    Section &bottom = pageFooter();
    bottom.setHeight(615);
    bottom.addLabel(QStringLiteral("Label32"), QStringLiteral(" : گزارش گيرنده "), {5400, 60, 1560, 300})->setFont(kRvTahoma, 8, true);
    bottom.addLabel(QStringLiteral("lblReporter"), QString(), {120, 60, 5280, 300})->setFont(kRvTahoma, 8, false);
    // Both handlers write the same page number into the header's field.
    bottom.onFormat([this] { field(QStringLiteral("txtpageno"))->setText(QString::number(pageNumber())); });
    top.onFormat([this] { field(QStringLiteral("txtpageno"))->setText(QString::number(pageNumber())); });

    // `flag` is a local passed to the viewer setup; nothing here reads it afterwards.
    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    // Toolbar clicks in the preview go to the shared report toolbar handler.
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
    // Runs once, at construction, so the captions show the session's company and user as they are
    // at that moment.
    ActiveReport_Initialize();
}

void Rpt_ResidVemak_GheymatVahedDededizer::ActiveReport_Initialize()
{
    Label *title = label(QStringLiteral("lblReportDate"));
    // The line break puts the company name on a second line of the 992-unit-high title box.
    title->setCaption(QStringLiteral("ليست خلاصه رسيد وماکهاي ريالي شده") + QStringLiteral("\r\n شركت ") + core::session().gCompanyName);
    label(QStringLiteral("lblReporter"))->setCaption(core::session().gUserName);
}

// Rewrites the eight summary fields of the footer as text; it must run after the sums are known
// and before the footer prints.
void Rpt_ResidVemak_GheymatVahedDededizer::GroupFooter1_Format()
{
    for (const auto &t : kRvTotals) {
        for (const char *name : {t.sum, t.grand}) {
            Field *f = field(QString::fromLatin1(name));
            // The formatted text replaces the plain number that would otherwise print.
            f->setText(formatValue(f->value(), QStringLiteral("#,###")));
        }
    }
}

// Only binds the data and sets the title; running and showing the report is left to the caller.
void Rpt_ResidVemak_GheymatVahedDededizer::prepare(datalib::Connection &connection, const QString &screenCaption)
{
    dataControl().setConnection(&connection);
    dataControl().setSource(kSource);
    setCaption(screenCaption);
}

}  // namespace vemak::valuation
