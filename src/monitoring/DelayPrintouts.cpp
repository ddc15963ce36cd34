/*
 * Builds tabular printouts from a list of columns and a list of summaries, so the two delay
 * reports differ only in what their factory functions pass. The constructor places headings and
 * detail fields from the right edge leftwards on the firm landscape page. It then stacks the
 * summary fields with their captions in the captions group's footer, and each factory hands the
 * finished report to its caller.
 */
#include "monitoring/DelayPrintouts.h"

#include "dataview/FirmPageFrame.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::monitoring {

using namespace reportman;

namespace {

constexpr int kDelayRow = 300;
// Width of each summary's caption, placed just right of its value.
constexpr int kDelayCaptionWidth = 4200;

// Sets Tahoma at the given size and weight and an alignment, centred unless told, and returns the
// control for chaining.
TextControl *delayText(TextControl *c, double size, bool bold, Align align = Align::Center)
{
    c->setFont(QStringLiteral("Tahoma"), size, bold);
    c->setAlignment(align);
    return c;
}

}  // namespace

DelayPrintout::DelayPrintout(const QString &name, const QString &title, const QList<Column> &columns,
                             const QList<Summary> &summaries)
    : m_title(title)
{
    setObjectName(name);
    setCaption(title);
    dataview::addFirmLandscapePage(*this, kPrintWidth);

    Section &captions = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    // Two text rows high so long headings can wrap. With no group column the group opens once, and
    // the band repeats at the top of each page.
    captions.setHeight(2 * kDelayRow + 40);
    captions.setRepeatOnEachPage(true);
    detail().setHeight(kDelayRow);
    detail().setGrowsInRows(true);
    // Columns from the right edge to the left.
    int right = kPrintWidth;
    int lastLeft = 0;
    int lastWidth = 0;
    for (const Column &c : columns) {
        const int left = right - c.width;
        const QString column = QString::fromLatin1(c.column);
        TextControl *heading =
            delayText(captions.addLabel(QStringLiteral("lbl") + column, QString::fromUtf16(c.caption), {left, 20, c.width, 2 * kDelayRow}),
                      7, true);
        heading->setBorder(true);
        heading->setWordWrap(true);
        TextControl *cell = delayText(detail().addField(QStringLiteral("Fld") + column, column, {left, 0, c.width, kDelayRow}), 7, false);
        cell->setBorder(true);
        cell->setWordWrap(true);
        cell->setCanGrow(true);
        // The leftmost column's box is kept for the footer; with no columns it stays at 0, 0.
        lastLeft = left;
        lastWidth = c.width;
        right = left;
    }
    Section &footer = *captions.partner();
    // One text row per summary plus 80: two summaries give 680, three give 980.
    footer.setHeight(int(summaries.size()) * kDelayRow + 80);
    int top = 40;
    for (const Summary &s : summaries) {
        const QString column = QString::fromLatin1(s.column);
        // Every summary goes in the leftmost column's box, whichever column it totals, each one
        // 300 below the last, starting at 40.
        Field *value = footer.addField(QStringLiteral("Sum") + column, column, {lastLeft, top, lastWidth, kDelayRow});
        delayText(value, 7, true)->setBorder(true);
        // Reset at GroupHeader1, which opens only once, so the value covers the whole report.
        value->setSummary(SummaryType::SubTotal, s.function, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        // Sums of whole days print as they are; averages with two decimals.
        if (s.function == SummaryFunc::Avg)
            value->setOutputFormat(QStringLiteral("#,0.00"));
        delayText(footer.addLabel(QStringLiteral("lblSum") + column, QString::fromUtf16(s.caption),
                                  {lastLeft + lastWidth, top, kDelayCaptionWidth, kDelayRow}),
                  7, true, Align::Right);
        top += kDelayRow;
    }

    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

// Builds the goods-delay printout with nine columns and two averages; the caller owns the result.
std::unique_ptr<DelayPrintout> Rpt_DelayKalaRoz()
{
    return std::make_unique<DelayPrintout>(
        QStringLiteral("Rpt_DelayKalaRoz"), QStringLiteral("گزارش تاخير كالا روز"),
        QList<DelayPrintout::Column>{{u"نام وماک", "VemakName", 3120},
                                     {u"نوع وماک", "NoeVemak", 2640},
                                     {u"كد كالا", "kalaCode", 720},
                                     {u"گروه كالا", "GName", 1920},
                                     {u"شرح كالا", "KalaName", 4080},
                                     {u"واحد سنجش", "vahedSanjesh", 1080},
                                     {u"مقدار ارسالي", "SUMMeghdareVaredeh", 840},
                                     {u"اختلاف روز", "DelayRoz", 960},
                                     {u"ميانگين تاخير كالا روز", "AvgKalaRoz", 840}},
        QList<DelayPrintout::Summary>{{u"ميانگين اختلاف روز", "DelayRoz", SummaryFunc::Avg},
                                      {u"ميانگين تاخير كالا روز", "AvgKalaRoz", SummaryFunc::Avg}});
}

// Builds the notice-delay printout with thirteen columns and three sums; with its widths adding to
// 16346, the last column starts at 34.
std::unique_ptr<DelayPrintout> Rpt_EkhtelafRozDarSabt()
{
    return std::make_unique<DelayPrintout>(
        QStringLiteral("Rpt_EkhtelafRozDarSabt"), QStringLiteral("گزارش اختلاف روز در ثبت"),
        QList<DelayPrintout::Column>{{u"نام وماک", "VemakName", 2409},
                                     {u"فرستنده", "TarafeSanad", 2079},
                                     {u"شماره اطلاعيه ورود", "Shomareh", 1181},
                                     {u"تاريخ  ثبت اطلاعيه ورود", "Idate", 898},
                                     {u"تاريخ  نهايي كردن اطلاعيه ورود", "Udate", 897},
                                     {u"شماره سند", "ShomarehSanad", 1607},
                                     {u"نوع تراكنش", "NoeTarakonesh", 2362},
                                     {u"تاريخ ثبت سند سيستم", "InsertSanadDate", 898},
                                     {u"تاريخ ثبت سند", "DateSanad", 897},
                                     {u"ساعت ثبت", "InsertSanadTime", 614},
                                     {u"اختلاف اطلاعيه ورود  ايجاد و نهايي شدن", "Delaybarnameh", 851},
                                     {u"اختلاف اطلاعيه و صدور رسيد", "DelaySanadBarname", 850},
                                     {u"اختلاف روز بين صدور رسيد و ثبت سيستم", "DelayRoz", 803}},
        QList<DelayPrintout::Summary>{{u"جمع اختلاف ساعت بين اطلاعيه ورود موقت و نهايي", "Delaybarnameh", SummaryFunc::Sum},
                                      {u"جمع اختلاف ساعت بين اطلاعيه ورود و صدور رسيد", "DelaySanadBarname", SummaryFunc::Sum},
                                      {u"جمع اختلاف رز بين صدور رسيد و ثبت سيستمي", "DelayRoz", SummaryFunc::Sum}});
}

}  // namespace vemak::monitoring
