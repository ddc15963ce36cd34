/*
 * Builds the two purchase price breakdown print-outs from one constructor that lays out the report
 * from a list of columns. Every column becomes a bordered title label and a detail field at the
 * same x and width, placed side by side from x 0. Each position is recorded so the type and
 * warehouse footers can sum five amounts directly under their columns. The perRow flag decides
 * whether the titles sit in their own header under every type or inside the type header. present
 * feeds a recordset and date range either to the preview already open in the caller's slot or to a
 * newly made report.
 */
#include "reports/valuation/TafkikBahaReports.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"
#include "platform/reportman/SinglePreview.h"

#include <map>

namespace vemak::reports {

using namespace reportman;

namespace {

// The single font family used by every label and field.
const QString kTafkikFont = QStringLiteral("Tahoma");
// Height of one printed line in report units, used for every label, field and detail row.
constexpr int kTafkikRow = 300;
constexpr int kTafkikMargin = 600;  // (16838 - 15638) / 2: the layout centred on the sheet
// The five amounts summed in the footers, under the columns of the same fields.
const char *const kTafkikSums[] = {"MVaredeh", "HKharid", "HMavad", "HHaml", "SumHazine"};

// Sets the font and alignment and returns the same control, so a call can chain further settings
// such as setBorder or setText.
TextControl *tafkikText(TextControl *c, double size, bool bold, Align align = Align::Center)
{
    c->setFont(kTafkikFont, size, bold);
    c->setAlignment(align);
    return c;
}

// A blank or all-space date gives an empty text, so the page header prints nothing. Any other date
// is trimmed and passed through the ##/##/## output mask.
QString printedDate(const QString &date)
{
    return date.trimmed().isEmpty() ? QString() : formatValue(date.trimmed(), QStringLiteral("##/##/##"));
}

}  // namespace

// The margins of 600 on the left and right leave exactly kPrintWidth (16838 - 1200 = 15638) across
// the sheet. Every x below is measured against that width.
TafkikBahaReport::TafkikBahaReport(const char *name, const char16_t *title, bool perRow, std::initializer_list<Column> columns)
{
    setObjectName(QString::fromLatin1(name));
    setCaption(QString::fromUtf16(title));
    setRightToLeft(true);
    PageSettings &page = pageSettings();
    page.paperSize = PaperSize::A4;
    page.orientation = Orientation::Landscape;
    page.leftMargin = page.rightMargin = kTafkikMargin;
    page.topMargin = page.bottomMargin = 400;
    setPrintWidth(kPrintWidth);

    // X from the right edge: the titles centred on the print width, date and time at the left.
    Section &rh = reportHeader();
    rh.setHeight(1000);
    // The company name goes in this label when the header is formatted; (15638 - 8000) / 2 = 3819
    // centres its 8000-wide box.
    tafkikText(rh.addLabel(QStringLiteral("lblTitle"), QString(), {(kPrintWidth - 8000) / 2, 60, 8000, 400}), 12, true);
    // This field prints the report's own title: (15638 - 6000) / 2 = 4819 centres the 6000-wide
    // box on the line below the company name.
    tafkikText(rh.addField(QStringLiteral("txtname"), QString(), {(kPrintWidth - 6000) / 2, 520, 6000, 400}), 12, true)
        ->setText(QString::fromUtf16(title));
    // left is 13038. The caption spans 2400 units from there, and the date (at 14238) and the time
    // (at 13038) share the row beneath it.
    const int left = kPrintWidth - 2600;
    tafkikText(rh.addLabel(QStringLiteral("Label1"), QStringLiteral("تاريخ وساعت گزارش"), {left, 60, 2400, kTafkikRow}), 9, false);
    tafkikText(rh.addLabel(QStringLiteral("lblDate"), QString(), {left + 1200, 420, 1200, kTafkikRow}), 9, false);
    tafkikText(rh.addLabel(QStringLiteral("lblTime"), QString(), {left, 420, 1100, kTafkikRow}), 9, false);

    Section &ph = pageHeader();
    ph.setHeight(400);
    tafkikText(ph.addLabel(QStringLiteral("Label2"), QStringLiteral(":از تاريـخ"), {0, 50, 1100, kTafkikRow}), 9, true);
    tafkikText(ph.addField(QStringLiteral("txtFromDate"), QString(), {1100, 50, 1100, kTafkikRow}), 9, false);
    tafkikText(ph.addLabel(QStringLiteral("Label3"), QStringLiteral(":لغايت"), {2300, 50, 900, kTafkikRow}), 9, true);
    tafkikText(ph.addField(QStringLiteral("txtToDate"), QString(), {3200, 50, 1100, kTafkikRow}), 9, false);
    // The page caption sits at 13938, and the special page number field at 14738 ends 100 units
    // short of the print width.
    tafkikText(ph.addLabel(QStringLiteral("Label4"), QStringLiteral(": صفحه "), {kPrintWidth - 1700, 50, 800, kTafkikRow}), 9, true);
    Field *pageNo = ph.addField(QStringLiteral("txtPageNo"), QString(), {kPrintWidth - 900, 50, 800, kTafkikRow});
    tafkikText(pageNo, 9, false);
    pageNo->setSpecial(SpecialField::PageNumber);

    // The outer group breaks on vemakname, so a new header and a warehouse footer come with each
    // change of warehouse.
    Section &warehouse = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("vemakname"));
    warehouse.setHeight(400);
    tafkikText(warehouse.addLabel(QStringLiteral("Label5"), QStringLiteral(":وماک"), {0, 50, 1000, kTafkikRow}), 9, true);
    tafkikText(warehouse.addField(QStringLiteral("txtVemak"), QStringLiteral("vemakname"), {1000, 50, 5000, kTafkikRow}), 9,
               false, Align::Right);
    // The inner group breaks on noeVemak inside each warehouse. Its footer carries the per-type
    // sums.
    Section &type = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("noeVemak"));
    tafkikText(type.addLabel(QStringLiteral("Label6"), QStringLiteral(":نوع وماک"), {300, 50, 1200, kTafkikRow}), 9, true);
    tafkikText(type.addField(QStringLiteral("txtNoeVemak"), QStringLiteral("noeVemak"), {1500, 50, 5000, kTafkikRow}), 9, false,
               Align::Right);
    // The summary's titles stand in the type header; the detail's in a header of their own
    // with no group column, so it prints under every type header.
    Section &titles = perRow ? addGroup(QStringLiteral("GroupHeader3"), QStringLiteral("GroupFooter3"))
                             : (type.setHeight(400 + kTafkikRow + 40), type);
    // In the summary the titles share the type header, so they start at 400, below the type label
    // row (50 + 300). The type header was grown to 740 to hold both rows. In their own header they
    // start at 20.
    const int titleTop = perRow ? 20 : 400;
    // In the detail the third group is the title header itself. In the summary it is a group on
    // KalaCode whose header has height 0, so it prints no line of its own.
    Section &goods = perRow ? titles : addGroup(QStringLiteral("GroupHeader3"), QStringLiteral("GroupFooter3"), QStringLiteral("KalaCode"));
    if (perRow)
        titles.setHeight(kTafkikRow + 40);
    else
        goods.setHeight(0);
    // The third group's footer has no height in either layout, so it adds nothing between groups.
    goods.partner()->setHeight(0);

    detail().setHeight(kTafkikRow);
    // Rows may grow so that a wrapped goods name pushes the row down instead of being cut.
    detail().setGrowsInRows(true);
    // Maps each field name to its x and width, filled by the column loop and read by the footers
    // to align the sums.
    std::map<QString, std::pair<int, int>> places;
    int x = 0;
    for (const Column &c : columns) {
        const QString fieldName = QString::fromLatin1(c.field);
        // Each title label is named "lbl" plus the field name and is 8-point bold with a border,
        // matching the detail cell below it.
        tafkikText(titles.addLabel(QStringLiteral("lbl") + fieldName, QString::fromUtf16(c.title), {x, titleTop, c.width, kTafkikRow}),
                   8, true)
            ->setBorder(true);
        // The detail field is bound to the recordset column of the same name and named "txt" plus
        // that name. setRange and the footers do not rely on these names.
        Field *f = detail().addField(QStringLiteral("txt") + fieldName, fieldName, {x, 0, c.width, kTafkikRow});
        tafkikText(f, 8, false)->setBorder(true);
        // Only the detail print-out has a Moaserdate column, so only it formats a date in its
        // rows.
        if (fieldName == u"Moaserdate")
            f->setOutputFormat(QStringLiteral("##/##/##"));
        places[fieldName] = {x, c.width};
        x += c.width;
    }
    // Both column lists contain kalaname, so txtkalaname exists in both reports. Long names wrap
    // and the detail row grows.
    field(QStringLiteral("txtkalaname"))->setWordWrap(true);
    field(QStringLiteral("txtkalaname"))->setCanGrow(true);

    // The five sums of a group's own rows under their columns, the caption before them.
    const auto footer = [&](Section &section, const QString &group, const char *prefix, const char16_t *caption) {
        section.setHeight(kTafkikRow + 40);
        // The caption fills everything left of the first summed column. That is 1417 + 4111 = 5528
        // in the summary and 1275 + 3827 + 1520 + 970 = 7592 in the detail.
        const int captionWidth = places[QStringLiteral("MVaredeh")].first;
        tafkikText(section.addLabel(QString::fromLatin1(prefix) + QStringLiteral("Caption"), QString::fromUtf16(caption),
                                    {0, 20, captionWidth, kTafkikRow}),
                   8, true, Align::Right)
            ->setBorder(true);
        for (const char *sum : kTafkikSums) {
            const QString column = QString::fromLatin1(sum);
            // Both column lists contain all five summed fields, so each lookup finds the position
            // recorded by the column loop.
            const auto [at, width] = places[column];
            Field *f = section.addField(QString::fromLatin1(prefix) + column, column, {at, 20, width, kTafkikRow});
            tafkikText(f, 8, true)->setBorder(true);
            // A subtotal reset at the named group header, so each footer holds only the rows of
            // its own type or warehouse.
            f->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, group);
        }
    };
    // The type footer resets at GroupHeader2 and the warehouse footer at GroupHeader1, which is
    // why the outer total does not restart at each type.
    footer(*type.partner(), QStringLiteral("GroupHeader2"), "sumType", u"سرجمع كالا نوع وماک");
    footer(*warehouse.partner(), QStringLiteral("GroupHeader1"), "sumVemak", u"سرجمع كالا در وماک");

    Section &pf = pageFooter();
    pf.setHeight(400);
    tafkikText(pf.addLabel(QStringLiteral("Label7"), QStringLiteral(" : گزارش گيرنده "), {0, 50, 1500, kTafkikRow}), 9, true);
    // Holds the session's user name, set when the report header is formatted.
    tafkikText(pf.addLabel(QStringLiteral("lblReporter"), QString(), {1500, 50, 2800, kTafkikRow}), 9, false, Align::Right);

    // On each start, the shared viewer setup is applied and the zoom is set to 100.
    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
        viewer()->setZoom(100);
    });
    // The date, time, company and reporter are filled each time the report header is formatted, so
    // a rerun in an open preview shows the current time.
    rh.onFormat([this] { ReportHeader_Format(); });
    // Toolbar clicks are passed to the common report toolbar handler.
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

// Both header fields are rewritten on every call, so a cleared date box clears the printed date
// too.
void TafkikBahaReport::setRange(const QString &from, const QString &to)
{
    field(QStringLiteral("txtFromDate"))->setText(printedDate(from));
    field(QStringLiteral("txtToDate"))->setText(printedDate(to));
}

void TafkikBahaReport::ReportHeader_Format()
{
    const core::SessionState &s = core::session();
    const QDateTime now = os::clock().now();
    // The date comes from the session clock in form 2 of ShamsiDateOf, and the time comes as hours
    // and minutes.
    label(QStringLiteral("lblDate"))->setCaption(core::ShamsiDateOf(now.date(), 2));
    label(QStringLiteral("lblTime"))->setCaption(now.time().toString(QStringLiteral("HH:mm")));
    label(QStringLiteral("lblTitle"))->setCaption(s.gCompanyName);
    label(QStringLiteral("lblReporter"))->setCaption(s.gUserName);
}

// The empty check runs first, so a run without rows leaves an open preview untouched and showing
// its earlier data.
void TafkikBahaReport::present(QPointer<reportman::Report> &slot,
                               const std::function<std::unique_ptr<TafkikBahaReport>()> &make,
                               const datalib::Recordset &rows, const QString &from, const QString &to)
{
    if (rows.recordCount() == 0) {
        os::messageBox(QStringLiteral("گزارشي موجود نيست"), os::MbOkOnly);
        return;
    }
    // qobject_cast yields null for an empty slot or a report of another class; only an open
    // breakdown report is reused and refilled in place.
    if (auto *open = qobject_cast<TafkikBahaReport *>(slot.data())) {
        open->dataControl().setRecordset(rows);
        open->setRange(from, to);
        open->Show(false);
        return;
    }
    // make is called only when no matching preview is open. The new report is loaded before it is
    // handed to showInPlaceOf together with the slot.
    std::unique_ptr<TafkikBahaReport> report = make();
    report->dataControl().setRecordset(rows);
    report->setRange(from, to);
    showInPlaceOf(slot, std::move(report));
}

// The summary print-out: perRow false with seven columns that take 14261 of the 15638 units.
ARpt_TafkikBaha::ARpt_TafkikBaha()
    : TafkikBahaReport("ARpt_TafkikBaha", u"گزارش سرجمع تفكيك بهاي تمام شده", false,
                       {{u"كد كالا", "KalaCode", 1417},
                        {u"نام كالا", "kalaname", 4111},
                        {u"مقدار ", "MVaredeh", 1530},
                        {u"هزينه خريد", "HKharid", 1822},
                        {u"هزينه مواد ", "HMavad", 1822},
                        {u"هزينه حمل", "HHaml", 1575},
                        {u"جمع كل", "SumHazine", 1984}})
{
}

// The detail print-out: perRow true with nine columns totalling 15618, which fits the print width
// with 20 units to spare.
ARpt_TafkikBahaDetail::ARpt_TafkikBahaDetail()
    : TafkikBahaReport("ARpt_TafkikBahaDetail", u"گزارش تفكيك بهاي تمام شده", true,
                       {{u"كد كالا", "KalaCode", 1275},
                        {u"نام كالا", "kalaname", 3827},
                        {u"شماره سند", "Shomareh", 1520},
                        {u"تاريخ", "Moaserdate", 970},
                        {u"مقدار وارده", "MVaredeh", 1276},
                        {u"هزينه خريد", "HKharid", 1670},
                        {u"هزينه مواد", "HMavad", 1700},
                        {u"هزينه حمل", "HHaml", 1400},
                        {u"جمع كل", "SumHazine", 1980}})
{
}

}  // namespace vemak::reports
