/*
 * Builds the dispatch print-out as a report layout. The report is grouped on ErsalId: the group
 * header holds the title and six caption/value pairs, the detail prints one line per document from
 * a column table, and the group footer shows the document count. The report reads its own rows,
 * binding the first print argument as the dispatch key on the warehouse connection.
 * registerDispatchPrintOut hands the builder to the print-out registry under kDispatchPrintOut, so
 * each print builds a fresh layout from its arguments.
 */
#include "documents/DispatchPrintOut.h"

#include "dataview/CReportMan.h"
#include "documents/PrintOutParts.h"
#include "session/ScreenBase.h"

namespace vemak::documents {

using namespace reportman;

namespace {

using printout::headingPair;
using printout::kLine;
using printout::styled;

// A dispatch with its documents in number order; a dispatch without documents still prints
// its heading (one line without a document).
const QString kDispatchStatement = QStringLiteral(
    "SELECT e.ErsalId, e.ShomarehErsal, e.ErsalDate, e.ErsalTime, v.Dsc AS VemakDsc, t.Dsc AS TarafeSanadDsc, e.UserID_Name, "
    "(SELECT COUNT(*) FROM aRadifeErsal c WHERE c.ErsalId = e.ErsalId) AS Tedad, "
    "s.Shomareh, k.Dsc AS TarakoneshDsc, s.Date, s.Tozih "
    "FROM aErsal e LEFT JOIN aVemak v ON v.VemakSN = e.VemakId "
    "LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = e.TarafeSanadId "
    "LEFT JOIN aRadifeErsal r ON r.ErsalId = e.ErsalId "
    "LEFT JOIN aSanad s ON s.SanadSN = r.SanadId "
    "LEFT JOIN aTarakonesh k ON k.TarakoneshID = s.TarakoneshID "
    "WHERE e.ErsalId = ? ORDER BY s.Shomareh");

// One column of the document lines: the suffix of its control names (lbl<name> for the heading,
// F_<name> for the field), the heading text, the result column the field reads, and the width.
struct DispatchColumn {
    const char *name;
    const char16_t *heading;
    const char *column;
    int width;
};
// The columns are placed left to right in this order, each starting where the previous one ended,
// so x ends at 10800 (2000 + 3000 + 1300 + 4500).
const DispatchColumn kDispatchColumns[] = {
    {"Shomareh", u"شماره سند", "Shomareh", 2000},
    {"Tarakonesh", u"نوع سند", "TarakoneshDsc", 3000},
    {"Date", u"تاريخ", "Date", 1300},
    {"Tozih", u"شرح", "Tozih", 4500},
};

}  // namespace

std::unique_ptr<Report> dispatchPrintOut(const QVariantList &arguments)
{
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setObjectName(kDispatchPrintOut);
    r.setCaption(QStringLiteral("ارسال اسناد"));
    printout::setA4Portrait(r);

    // The group breaks on ErsalId and the statement filters on a single ErsalId, so there is one
    // group. Its footer, reached later through head.partner(), carries the count.
    Section &head = r.addGroup(QStringLiteral("ghErsal"), QStringLiteral("gfErsal"), QStringLiteral("ErsalId"));
    styled(head.addLabel(QStringLiteral("lblTitle"), QStringLiteral("ارسال اسناد"), {0, 0, printout::kWidth, 450}), true, Align::Center, 14);
    // The heading has two columns of pairs, starting at 0 and at half the page width. Each value
    // is 1500 narrower than its half.
    const int half = printout::kWidth / 2;
    const int valueWidth = half - 1500;
    headingPair(head, "ShomarehErsal", QStringLiteral("شماره ارسال"), "ShomarehErsal", 0, 600, valueWidth);
    headingPair(head, "ErsalDate", QStringLiteral("تاريخ ارسال"), "ErsalDate", half, 600, valueWidth);
    headingPair(head, "Vemak", QStringLiteral("وماک"), "VemakDsc", 0, 600 + kLine, valueWidth);
    headingPair(head, "ErsalTime", QStringLiteral("ساعت ارسال"), "ErsalTime", half, 600 + kLine, valueWidth);
    headingPair(head, "TarafeSanad", QStringLiteral("تحويل گيرنده"), "TarafeSanadDsc", 0, 600 + 2 * kLine, valueWidth);
    headingPair(head, "Sender", QStringLiteral("ثبت كننده"), "UserID_Name", half, 600 + 2 * kLine, valueWidth);
    // The field is looked up by the name headingPair gave it ("F_" + "ErsalDate"), so this call
    // must come after that one.
    r.field(QStringLiteral("F_ErsalDate"))->setOutputFormat(QStringLiteral("##/##/##"));

    // The column headings sit one line below the three rows of pairs plus a 150 gap (600 + 3 *
    // kLine + 150), and the header ends one line below the headings.
    const int headingTop = 600 + 3 * kLine + 150;
    head.setHeight(headingTop + kLine);
    Section &line = r.detail();
    line.setHeight(kLine);
    int x = 0;
    for (const DispatchColumn &c : kDispatchColumns) {
        const QString name = QLatin1String(c.name);
        styled(head.addLabel(QStringLiteral("lbl") + name, QString::fromUtf16(c.heading), {x, headingTop, c.width, kLine}), true,
               Align::Center)
            ->setBorder(true);
        // Each column gets a bordered heading in the group header and a bordered field in the
        // detail line at the same x and width, so the two line up.
        styled(line.addField(QStringLiteral("F_") + name, QLatin1String(c.column), {x, 0, c.width, kLine}), false)->setBorder(true);
        x += c.width;
    }
    // F_Date exists only once the loop has made it from the "Date" column, so this call must
    // follow the loop.
    r.field(QStringLiteral("F_Date"))->setOutputFormat(QStringLiteral("##/##/##"));

    // Tedad comes from a subquery count of aRadifeErsal, so a dispatch without documents shows 0.
    // Its LEFT JOINs still yield one detail line with empty document columns.
    Section &foot = *head.partner();
    foot.setHeight(kLine);
    styled(foot.addLabel(QStringLiteral("lblTedad"), QStringLiteral("تعداد اسناد :"), {0, 0, 1600, kLine}), true);
    styled(foot.addField(QStringLiteral("F_Tedad"), QStringLiteral("Tedad"), {1600, 0, 1500, kLine}), false);

    printout::addPageFooter(r);

    r.dataControl().setConnection(&session::warehouseConnection());
    // With no arguments, value(0) yields an invalid QVariant, and that is what gets bound as the
    // key.
    r.dataControl().setSource(kDispatchStatement, {arguments.value(0)});
    return report;
}

void registerDispatchPrintOut()
{
    // The lambda adapts the builder to the registry's factory, so every print request gets a new
    // report.
    dataview::registerPrintOutWithArguments(kDispatchPrintOut, [](const QVariantList &arguments) { return dispatchPrintOut(arguments); });
}

}  // namespace vemak::documents
