// The document print-out: A4 portrait, read right to left. The heading names the type and
// the company, then number, dates, warehouse and warehouse type, the counterparty under the
// caption the type gives it on the screen, the reference, request or permit and the state;
// one line per goods row with the quantity of the document's side, and the requested
// quantity where the document rests on a request or permit; the page number, the print
// date and the user at the foot of each page.

#include "documents/DocumentPrintOut.h"

#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "documents/PrintOutParts.h"
#include "documents/TarakoneshLayout.h"
#include "platform/base/DbTypes.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"

namespace vemak::documents {

using namespace reportman;

namespace {

using printout::headingPair;
using printout::kLine;
using printout::styled;
// Types below 101 caption the quantity column as received and types from 101 up as issued. For
// example, type 5 reads received and type 105 reads issued.
constexpr qint32 kFirstIssueType = 101;

// Reads the current record's TarakoneshID, coerces it to a 64-bit integer and narrows it to
// qint32.
qint32 typeOf(const Report &r)
{
    return qint32(dbvalue::coerce(r.fieldValue(QStringLiteral("TarakoneshID")), DbType::Int64).toLongLong());
}

// True only when HasReference coerces to exactly 1.
bool restsOnReference(const Report &r)
{
    return dbvalue::coerce(r.fieldValue(QStringLiteral("HasReference")), DbType::Int64).toLongLong() == 1;
}

// A null heading marks a numeric column. Its heading is set per document in onFormat, its field is
// left-aligned, and it gets a summed field in the group footer.
struct PrintColumn {
    const char *name;
    const char16_t *heading;  // null: the heading follows the document
    const char *column;
    int width;
};
// The columns end at x 10800. The last text column, Vahed, starts at x 5800, which is where the
// sum caption goes.
const PrintColumn kDocumentColumns[] = {
    {"KalaCode", u"كد كالا", "KalaCode", 1500},
    {"KalaDsc", u"نام كالا", "KalaDsc", 4300},
    {"Vahed", u"واحد", "VahedeSanjeshDsc", 1200},
    {"Meghdar", nullptr, "Meghdar", 1900},
    {"Darkhasti", nullptr, "MeghdareDarkhasti", 1900},
};

}  // namespace

std::unique_ptr<Report> documentPrintOut(const QVariantList &arguments)
{
    // The eleventh argument is the totals flag. Only "vbChecked", trimmed and in any letter case,
    // turns the totals on; a missing argument reads as off.
    const bool totals = dbvalue::toText(arguments.value(10)).trimmed().compare(QLatin1String("vbChecked"), Qt::CaseInsensitive) == 0;
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setObjectName(QStringLiteral("ResidOrHavaleh"));
    r.setCaption(QStringLiteral("چاپ سند"));
    printout::setA4Portrait(r);

    // The group breaks on SanadSN, so each document gets its own header, its own footer and its
    // own sums.
    Section &head = r.addGroup(QStringLiteral("ghSanad"), QStringLiteral("gfSanad"), QStringLiteral("SanadSN"));
    styled(head.addField(QStringLiteral("F_Title"), QStringLiteral("TarakoneshDsc"), {0, 0, printout::kWidth, 450}), true, Align::Center,
           14);
    styled(head.addLabel(QStringLiteral("lblCompany"), core::session().gCompanyName, {0, 480, printout::kWidth, kLine}), true,
           Align::Center);
    const int half = printout::kWidth / 2;
    const int valueWidth = half - 1500;
    headingPair(head, "Shomareh", QStringLiteral("شماره سند"), "Shomareh", 0, 900, valueWidth);
    headingPair(head, "Date", QStringLiteral("تاريخ"), "Date", half, 900, valueWidth);
    headingPair(head, "Vemak", QStringLiteral("وماک"), "VemakDsc", 0, 900 + kLine, valueWidth);
    headingPair(head, "NoeVemak", QStringLiteral("نوع وماک"), "NoeVemakDsc", half, 900 + kLine, valueWidth);
    // The counterparty caption starts empty and is filled in per document by onFormat.
    headingPair(head, "Taraf", QString(), "TarafeSanadDsc", 0, 900 + 2 * kLine, valueWidth);
    headingPair(head, "MoaserDate", QStringLiteral("تاريخ موثر"), "MoaserDate", half, 900 + 2 * kLine, valueWidth);
    headingPair(head, "Marja", QStringLiteral("سند مرجع"), "MarjaShomareh", 0, 900 + 3 * kLine, valueWidth);
    headingPair(head, "Vaziyat", QStringLiteral("وضعيت"), "VaziyatDsc", half, 900 + 3 * kLine, valueWidth);
    headingPair(head, "Darkhast", QStringLiteral("درخواست"), "DarkhastDsc", 0, 900 + 4 * kLine, valueWidth);
    headingPair(head, "Mojavez", QStringLiteral("مجوز"), "MojavezDsc", half, 900 + 4 * kLine, valueWidth);
    // Both date fields exist only after the headingPair calls above have created them.
    for (const char *date : {"F_Date", "F_MoaserDate"})
        r.field(QLatin1String(date))->setOutputFormat(QStringLiteral("##/##/##"));
    // The counterparty's caption is the one the type gives it on the screen.
    Label *counterparty = r.label(QStringLiteral("lblTaraf"));
    // Runs as each document's header is formatted, so the captions follow that document's type and
    // reference flag. The handler captures r by reference, so it must not outlive the report.
    head.onFormat([&r, counterparty] {
        const QString caption = typeCaptions(typeOf(r)).counterparty;
        // An empty caption from typeCaptions falls back to the sender caption, so a type without a
        // caption prints "فرستنده :".
        counterparty->setCaption((caption.isEmpty() ? QStringLiteral("فرستنده") : caption) + QStringLiteral(" :"));
        r.label(QStringLiteral("lblMeghdar"))
            ->setCaption(typeOf(r) < kFirstIssueType ? QStringLiteral("مقدار وارده") : QStringLiteral("مقدار صادره"));
        // Without a reference the requested column's heading is blank, but its field and its sum
        // are still laid out.
        r.label(QStringLiteral("lblDarkhasti"))->setCaption(restsOnReference(r) ? QStringLiteral("مقدار درخواستي") : QString());
    });

    // Five rows of pairs start at 900, and the column headings sit 150 below the last of them.
    const int headingTop = 900 + 5 * kLine + 150;
    head.setHeight(headingTop + kLine);
    Section &line = r.detail();
    line.setHeight(kLine);
    Section &foot = *head.partner();
    // With totals off the footer is hidden and has zero height, so it takes no space.
    foot.setHeight(totals ? kLine : 0);
    foot.setVisible(totals);
    int x = 0;
    int sumCaption = 0;
    for (const PrintColumn &c : kDocumentColumns) {
        const QString name = QLatin1String(c.name);
        const bool number = !c.heading;
        Label *h = head.addLabel(QStringLiteral("lbl") + name, c.heading ? QString::fromUtf16(c.heading) : QString(),
                                 {x, headingTop, c.width, kLine});
        styled(h, true, Align::Center)->setBorder(true);
        Field *f = line.addField(QStringLiteral("F_") + name, QLatin1String(c.column), {x, 0, c.width, kLine});
        styled(f, false, number ? Align::Left : Align::Right)->setBorder(true);
        if (number) {
            // The subtotal is reset on the ghSanad group, so each document's rows are summed on
            // their own.
            Field *sum = foot.addField(QStringLiteral("F_Sum") + name, QLatin1String(c.column), {x, 0, c.width, kLine});
            sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("ghSanad"));
            styled(sum, true, Align::Left)->setBorder(true);
        } else {
            // Keeps the x of the last text column (5800, Vahed), where the "جمع" caption is
            // placed.
            sumCaption = x;
        }
        x += c.width;
    }
    styled(foot.addLabel(QStringLiteral("lblSum"), QStringLiteral("جمع"), {sumCaption, 0, 1200, kLine}), true, Align::Center);

    printout::addPageFooter(r);
    return report;
}

void registerDocumentPrintOut()
{
    dataview::registerPrintOutWithArguments(QStringLiteral("ResidOrHavaleh"),
                                            [](const QVariantList &arguments) { return documentPrintOut(arguments); });
}

}  // namespace vemak::documents
