/*
 * Builds a landscape report of ordering parameters, one row per goods item. A page header holds
 * the report date. A group header, repeated on each page, holds the warehouse and service labels
 * and the column headings. The detail band has one bordered cell per column. kParamColumns is read
 * right to left and sets heading and cell placement and the page width. setHeadings fills the
 * labels, and Detail_Format colours each row's stock.
 */
#include "planning/Rpt_SefareshParam_DarkhastKala.h"

#include "dataview/FirmPageFrame.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::planning {

using namespace reportman;

const QString Rpt_SefareshParam_DarkhastKala::kTitle = QStringLiteral("گزارش پارامترهاي سفارش دهي درخواست / كالا");

namespace {

// Widths are in millimetres and turn into twips as mm × 567 / 10.
constexpr int kTwipsPerCm = 567;
constexpr int kParamRow = 300;

struct ParamColumn {
    const char16_t *heading;
    const char *column;
    int widthMm;
};

// From right to left.
constexpr ParamColumn kParamColumns[] = {
    {u"كد كالا", "KalaCode", 19},          {u"گروه كالا", "GorooheKalaDsc", 47}, {u"شرح كالا", "KalaName", 73},
    {u"واحد سنجش", "VahedDsc", 24},        {u"موجودي در وماک", "Mojoodi", 20},   {u"حداقل موجودي", "MojoodiMin", 20},
    {u"نقطه سفارش", "SefareshPoint", 20},  {u"حداكثر موجودي", "MojoodiMax", 20}, {u"مقدار سفارش", "SefareshOpt", 20},
    {u"سطح مطلوب", "Matlob", 16},
};

// The widths add up to 279 mm, so 279 × 567 / 10 gives 15819 twips, worked out at compile time.
constexpr int paramPrintWidth()
{
    int mm = 0;
    for (const ParamColumn &c : kParamColumns)
        mm += c.widthMm;
    return mm * kTwipsPerCm / 10;
}

TextControl *paramText(TextControl *c, double size, bool bold, Align align = Align::Center)
{
    c->setFont(QStringLiteral("Tahoma"), size, bold);
    c->setAlignment(align);
    return c;
}

// A null value prints as 0; otherwise the number the text begins with.
double printedNumber(const QVariant &value)
{
    return dbvalue::isNull(value) ? 0 : datalib::leadingNumber(dbvalue::toText(value));
}

}  // namespace

Rpt_SefareshParam_DarkhastKala::Rpt_SefareshParam_DarkhastKala()
{
    constexpr int width = paramPrintWidth();
    setObjectName(QStringLiteral("Rpt_SefareshParam_DarkhastKala"));
    setCaption(kTitle);
    dataview::addFirmLandscapePage(*this, width);
    label(QStringLiteral("lblTitle"))->setCaption(kTitle);
    Section &ph = pageHeader();
    // Both labels are placed from the right edge: the caption takes the last 1800 twips, and the
    // date ends 100 twips before it.
    paramText(ph.addLabel(QStringLiteral("lblRptDateCaption"), QStringLiteral("تاريخ گزارش"), {width - 1800, 360, 1800, kParamRow}), 8,
              true, Align::Right);
    paramText(ph.addLabel(QStringLiteral("lblRptDate"), QString(), {width - 3400, 360, 1500, kParamRow}), 8, false);

    Section &heading = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    // The labels sit at 20 and the headings run from 360 to 960, which leaves 20 twips below them
    // in the 980-twip band.
    heading.setHeight(kParamRow + 40 + 2 * kParamRow + 40);
    heading.setRepeatOnEachPage(true);
    paramText(heading.addLabel(QStringLiteral("lblVemakCaption"), QStringLiteral(": نام وماک"), {width - 1400, 20, 1400, kParamRow}), 8,
              true, Align::Right);
    paramText(heading.addLabel(QStringLiteral("lblVemakName"), QString(), {width - 5400, 20, 3900, kParamRow}), 8, false, Align::Right);
    paramText(heading.addLabel(QStringLiteral("lblKhadamatCaption"), QStringLiteral(": نوع خدمات "), {3900, 20, 1400, kParamRow}), 8,
              true, Align::Right);
    paramText(heading.addLabel(QStringLiteral("LblKhadamat"), QString(), {0, 20, 3900, kParamRow}), 8, false, Align::Right);
    detail().setHeight(kParamRow);
    detail().setGrowsInRows(true);
    int right = width;
    // Each width is rounded down on its own, so the columns add up to 15817 and the last one stops
    // 2 twips short of the left edge.
    for (const ParamColumn &c : kParamColumns) {
        const int w = c.widthMm * kTwipsPerCm / 10;
        const int left = right - w;
        const QString column = QString::fromLatin1(c.column);
        // Headings are named "lbl"+column and cells "Fld"+column; Detail_Format finds FldMojoodi
        // by that name.
        TextControl *head = paramText(
            heading.addLabel(QStringLiteral("lbl") + column, QString::fromUtf16(c.heading), {left, kParamRow + 60, w, 2 * kParamRow}), 7,
            true);
        head->setBorder(true);
        head->setWordWrap(true);
        TextControl *cell = paramText(detail().addField(QStringLiteral("Fld") + column, column, {left, 0, w, kParamRow}), 7, false);
        cell->setBorder(true);
        cell->setWordWrap(true);
        // Growing cells in a band that grows in rows let long goods names wrap into taller rows.
        cell->setCanGrow(true);
        right = left;
    }
    // The group footer takes no height on the page.
    heading.partner()->setHeight(0);
    detail().onFormat([this] { Detail_Format(); });

    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

void Rpt_SefareshParam_DarkhastKala::setHeadings(const QString &vemakName, const QString &khadamat, const QString &reportDate)
{
    label(QStringLiteral("lblVemakName"))->setCaption(vemakName);
    label(QStringLiteral("LblKhadamat"))->setCaption(khadamat);
    // The date is shown as a short Shamsi date with slashes.
    label(QStringLiteral("lblRptDate"))->setCaption(dataview::shortShamsiWithSlashes(reportDate));
}

// The red test comes first: stock 5 with point 10 and max 20 is red, 25 is blue, 15 is black. With
// point 30 and max 20, stock 25 is still red. With all three null, everything counts as 0, which
// gives red.
QColor Rpt_SefareshParam_DarkhastKala::stockColour(const QVariant &stock, const QVariant &reorderPoint, const QVariant &maximum)
{
    const double s = printedNumber(stock);
    if (s <= printedNumber(reorderPoint))
        return QColor(255, 0, 0);
    if (s > printedNumber(maximum))
        return QColor(0, 0, 255);
    return QColor(0, 0, 0);
}

// Runs for each detail row as it is formatted.
void Rpt_SefareshParam_DarkhastKala::Detail_Format()
{
    field(QStringLiteral("FldMojoodi"))
        ->setForeColor(stockColour(fieldValue(QStringLiteral("Mojoodi")), fieldValue(QStringLiteral("SefareshPoint")),
                                   fieldValue(QStringLiteral("MojoodiMax"))));
}

}  // namespace vemak::planning
