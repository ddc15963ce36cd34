/*
 * Builds the approved-permits report in code. It sets up a landscape A4 page and a report header
 * with the company, title and print time. A page header carries the date range and page number, an
 * outer group opens per grpMojavez value with a headings group nested inside it, and a detail row
 * prints per permit line. The two quantity sums sit in the headings group's footer. The
 * constructor lays out every band once, the screen fills the range through setRange, and the
 * format hooks fill the time, names, row numbers and dates as bands print. m_radif is shared:
 * Detail_Format increments it, and the report-start and outer-footer hooks zero it.
 */
#include "monitoring/ARpt_Mojavez.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"

namespace vemak::monitoring {

using namespace reportman;

namespace {

const QString kRptTahoma = QStringLiteral("Tahoma");
// Height of one line of text, used for most controls and the detail row; the headings and sums
// bands are this plus 40.
constexpr int kRptRow = 300;
constexpr int kRptMargin = 199;  // (16838 - 16440) / 2: the layout centred on the landscape sheet

// One column of the permit table: heading label name and caption, detail field name and its data
// column, and a left and width shared by heading and cell so the two line up.
struct RptMojavezColumn {
    const char *heading;
    const char16_t *caption;
    const char *field;
    const char *column;  // null: filled by the detail's format
    int left;
    int width;
};

// Right to left: the row number at the right edge, the quantities at the left.
const RptMojavezColumn kRptColumns[] = {
    {"lblRadif", u"رديف", "FldRadif", nullptr, 15874, 567},
    {"lblMojavezNo", u"شماره مجوز", "FldMojavezNo", "mojavezno", 14457, 1400},
    {"lblTarikh", u"تاريخ", "FldDate", nullptr, 13606, 841},
    {"lblTaraf", u"طرف حساب مجوز ", "FldTaraf", "tarafehesab", 11774, 1822},
    {"lblKalaCode", u"كد كالا", "FldKalaCode", "kalacode", 10630, 1154},
    {"lblKalaName", u"نام كالا", "FldKalaName", "kalaname", 7238, 3380},
    {"lblTanzim", u"تنظيم كننده", "FldTanzim", "username", 5669, 1559},
    {"lblTaeed", u"تاييد كننده", "FldTaeed", "taeed_user", 3969, 1680},
    {"lblTasvib", u"تصويب كننده", "FldTasvib", "tasvib_user", 2409, 1550},
    {"lblTedadTasvib", u"تصويبي", "FldTedadTasvib", "tedadtasvib", 1417, 962},
    {"lblMasrafi", u"مصرفي ", "FldMasrafi", "m_masrafi", 425, 957},
};

// Applies Tahoma at the given size and weight and an alignment, centred unless told. It returns
// the same control so calls such as setBorder can be chained.
TextControl *rptText(TextControl *c, double size, bool bold, Align align = Align::Center)
{
    c->setFont(kRptTahoma, size, bold);
    c->setAlignment(align);
    return c;
}

}  // namespace

ARpt_Mojavez::ARpt_Mojavez(QObject *parent) : Report(parent)
{
    setObjectName(QStringLiteral("ARpt_Mojavez"));
    setCaption(QString::fromUtf16(kTitle));
    // Positions are measured from the left of the sheet; the texts read right to left.
    setRightToLeft(true);
    setPositionsFromRight(false);
    PageSettings &page = pageSettings();
    page.paperSize = PaperSize::A4;
    page.orientation = Orientation::Landscape;
    page.leftMargin = page.rightMargin = kRptMargin;
    page.topMargin = page.bottomMargin = 400;
    setPrintWidth(kPrintWidth);

    Section &rh = reportHeader();
    rh.setHeight(1000);
    // Centred over the report's width: the widths are the layout's, the positions follow it.
    rptText(rh.addLabel(QStringLiteral("lblCompany"), QString(), {(kPrintWidth - 8362) / 2, 60, 8362, 400}), 12, true);
    rptText(rh.addLabel(QStringLiteral("lblTitle"), QString::fromUtf16(kTitle), {(kPrintWidth - 4677) / 2, 520, 4677, 400}),
            12, true);
    rptText(rh.addLabel(QStringLiteral("Label3"), QStringLiteral("تاريخ وساعت گزارش"), {567, 60, 2400, kRptRow}), 9, false);
    rptText(rh.addLabel(QStringLiteral("lblDate"), QString(), {567, 420, 1200, kRptRow}), 9, false);
    rptText(rh.addLabel(QStringLiteral("lblTime"), QString(), {1843, 420, 1000, kRptRow}), 9, false);

    Section &ph = pageHeader();
    ph.setHeight(400);
    rptText(ph.addLabel(QStringLiteral("Label4"), QStringLiteral(":از تاريـخ"), {15307, 50, 1100, kRptRow}), 9, true);
    rptText(ph.addField(QStringLiteral("txtFromDate"), QString(), {14173, 50, 1100, kRptRow}), 9, false);
    rptText(ph.addLabel(QStringLiteral("Label5"), QStringLiteral(":لغايت"), {13181, 50, 900, kRptRow}), 9, true);
    rptText(ph.addField(QStringLiteral("txtToDate"), QString(), {11906, 50, 1100, kRptRow}), 9, false);
    rptText(ph.addLabel(QStringLiteral("Label6"), QStringLiteral(": صفحه "), {1134, 50, 800, kRptRow}), 9, true);
    Field *pageNo = ph.addField(QStringLiteral("txtPageNo"), QString(), {567, 50, 560, kRptRow});
    rptText(pageNo, 9, false);
    // This field's text comes from the page number, not from a data column.
    pageNo->setSpecial(SpecialField::PageNumber);

    // A new outer header prints each time grpMojavez changes between rows, showing the warehouse,
    // its type and the transaction of the rows that follow.
    Section &outer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("grpMojavez"));
    outer.setHeight(400);
    rptText(outer.addLabel(QStringLiteral("Label7"), QStringLiteral(":نام وماک"), {15165, 50, 1200, kRptRow}), 9, true);
    rptText(outer.addField(QStringLiteral("FldVemak"), QStringLiteral("vemakname"), {10346, 50, 4819, kRptRow}), 9, false,
            Align::Right);
    rptText(outer.addLabel(QStringLiteral("Label8"), QStringLiteral(": نوع وماک"), {9071, 50, 1200, kRptRow}), 9, true);
    rptText(outer.addField(QStringLiteral("FldNoeVemak"), QStringLiteral("noevemak"), {5669, 50, 3402, kRptRow}), 9, false,
            Align::Right);
    rptText(outer.addLabel(QStringLiteral("Label9"), QStringLiteral(": نوع سند"), {3969, 50, 1200, kRptRow}), 9, true);
    rptText(outer.addField(QStringLiteral("FldTarakonesh"), QStringLiteral("tarakonesh"), {567, 50, 3402, kRptRow}), 9, false,
            Align::Right);

    // No group column: it opens and closes with each outer group.
    Section &headings = addGroup(QStringLiteral("GroupHeader4"), QStringLiteral("GroupFooter4"));
    headings.setHeight(kRptRow + 40);
    detail().setHeight(kRptRow);
    // Each entry yields a bordered bold heading and a bordered detail field at the same left and
    // width. Entries with a null column get an unbound field that Detail_Format fills.
    for (const RptMojavezColumn &c : kRptColumns) {
        TextControl *h = rptText(headings.addLabel(QString::fromLatin1(c.heading), QString::fromUtf16(c.caption),
                                                   {c.left, 20, c.width, kRptRow}),
                                 8, true);
        h->setBorder(true);
        TextControl *f = rptText(detail().addField(QString::fromLatin1(c.field),
                                                   c.column ? QString::fromLatin1(c.column) : QString(),
                                                   {c.left, 0, c.width, kRptRow}),
                                 8, false);
        f->setBorder(true);
    }
    // A long goods name wraps and can make its cell taller; the detail band grows with it so the
    // row is not clipped.
    detail().setGrowsInRows(true);
    field(QStringLiteral("FldKalaName"))->setWordWrap(true);
    field(QStringLiteral("FldKalaName"))->setCanGrow(true);

    // The headings group's footer prints at the end of every outer group, so these are subtotals
    // of that group's approved and consumed quantities, reset at GroupHeader1.
    Section &sums = *headings.partner();
    sums.setHeight(kRptRow + 40);
    for (const auto &[name, column, left, width] :
         {std::tuple{"FldSumTasvib", "tedadtasvib", 1425, 954}, std::tuple{"FldSumMasrafi", "m_masrafi", 425, 957}}) {
        Field *sum = sums.addField(QString::fromLatin1(name), QString::fromLatin1(column), {left, 20, width, kRptRow});
        rptText(sum, 8, true)->setBorder(true);
        sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
    }
    // The outer footer prints nothing; it exists for the after-print hook below.
    outer.partner()->setHeight(0);
    // Row numbers restart in each outer group.
    outer.partner()->onAfterPrint([this] { m_radif = 0; });

    Section &pf = pageFooter();
    pf.setHeight(400);
    rptText(pf.addLabel(QStringLiteral("Label10"), QStringLiteral(" : گزارش گيرنده "), {3260, 50, 1500, kRptRow}), 9, true);
    rptText(pf.addLabel(QStringLiteral("lblReporter"), QString(), {425, 50, 2800, kRptRow}), 9, false, Align::Right);

    // On each run the row counter restarts from 0 and the shared viewer setup is applied to this
    // report.
    onReportStart([this] {
        m_radif = 0;
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    rh.onFormat([this] { ReportHeader_Format(); });
    detail().onFormat([this] { Detail_Format(); });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

void ARpt_Mojavez::setRange(const QString &from, const QString &to)
{
    // Both ends go through the ##/##/## mask, the yy/mm/dd form shown in the page header.
    field(QStringLiteral("txtFromDate"))->setText(formatValue(from, QStringLiteral("##/##/##")));
    field(QStringLiteral("txtToDate"))->setText(formatValue(to, QStringLiteral("##/##/##")));
}

void ARpt_Mojavez::ReportHeader_Format()
{
    // Stamps the clock's current date (converted by ShamsiDateOf) and time as HH:mm, plus the
    // session's company and user names. lblReporter sits in the page footer but is set here, once
    // per report header.
    const core::SessionState &s = core::session();
    const QDateTime now = os::clock().now();
    label(QStringLiteral("lblDate"))->setCaption(core::ShamsiDateOf(now.date(), 2));
    label(QStringLiteral("lblTime"))->setCaption(now.time().toString(QStringLiteral("HH:mm")));
    label(QStringLiteral("lblCompany"))->setCaption(s.gCompanyName);
    label(QStringLiteral("lblReporter"))->setCaption(s.gUserName);
}

void ARpt_Mojavez::Detail_Format()
{
    // Numbers the rows from 1 within each outer group. The stored date is put in yy/mm/dd form:
    // six characters such as 030512 become 03/05/12, and any other length is shown as stored.
    field(QStringLiteral("FldRadif"))->setText(QString::number(++m_radif));
    const QString date = fieldValue(QStringLiteral("date")).toString();
    field(QStringLiteral("FldDate"))
        ->setText(date.size() == 6 ? date.left(2) + u'/' + date.mid(2, 2) + u'/' + date.right(2) : date);
}

}  // namespace vemak::monitoring
