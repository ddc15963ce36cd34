/*
 * Builds the money document print-out in code. A short blank page header comes first, then a group
 * header with the transaction title, print date and time, a grid of document fields and the column
 * headings. One detail row per record follows, and a footer holds four sums. After the layout, the
 * constructor grows any text box whose font draws taller than the box. `rialReport` fills the data
 * from a stored procedure on the session's connection. `printRialDocument` keeps a single shown
 * report, hands it to the engine's preview and frees it when the preview closes.
 */
#include "valuation/Rpt_printRial.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Section.h"

#include <QPointer>

namespace vemak::valuation {

using namespace reportman;

namespace {

// The font face of every box; `fitLineHeights` measures with each box's own font.
const QString kRialTahoma = QStringLiteral("Tahoma");

// One report column: the heading label and its caption, the detail field, its record column, its
// output format, and the shared left edge and width. An empty format marks a text column, which is
// right-aligned; a numeric column is left-aligned.
struct RialColumn {
    const char *label;
    const char16_t *title;
    const char *field;
    const char *column;
    const char *format;
    int left;
    int width;
};
// From the right; positions measured from the left of the sheet.
const RialColumn kRialColumns[] = {
    {"Label8", u"كد كالا", "Field8", "kalacode", "", 14882, 1134},
    {"Label9", u"نام كالا", "Field9", "kala_name", "", 10630, 4252},
    {"Label10", u"واحد سنجش", "Field10", "vahedesanjesh_name", "", 9496, 1134},
    {"Label12", u"مقدار وارده", "Field12", "meghdarevaredeh", "#,###", 8220, 1276},
    {"Label13", u"مقدار صادره", "Field13", "meghdaresadereh", "#,###", 6945, 1275},
    {"Label14", u"ريال وارده", "Field14", "gheymatevaredeh", "#,###", 5528, 1417},
    {"Label16", u"نرخ وارده", "Field16", "Nerkh_varedeh", "#,###.0", 4252, 1276},
    {"Label15", u"ريال صادره", "Field15", "gheymatesadereh", "#,###", 2835, 1417},
    {"Label17", u"نرخ صادره", "Field17", "Nerkh_sadereh", "#,###", 1701, 1134},
    {"Label19", u"نوع هزينه", "Field18", "noehazine_name", "", 142, 1559},
};

// One box of the header grid; a null caption makes it a field bound to `column`, otherwise a label
// and `column` is ignored.
struct RialHeaderItem {
    const char *name;
    const char16_t *caption;  // a label's caption; null for a field
    const char *column;
    QRect rect;
};
// Two rows of label and field pairs, at tops 850 and 1701, each label standing to the right of its
// field.
const RialHeaderItem kRialHeader[] = {
    {"Label2", u"وماک", nullptr, {15024, 850, 992, 340}},
    {"Field2", nullptr, "vemak_name", {11622, 850, 3402, 340}},
    {"Label3", u"نوع وماک", nullptr, {10205, 850, 1276, 340}},
    {"Field3", nullptr, "noevemak_name", {6945, 850, 3260, 340}},
    {"Label4", u"شماره سند", nullptr, {5528, 850, 1276, 340}},
    {"Field4", nullptr, "shomareh", {2835, 850, 2551, 340}},
    {"Label5", u"فرستنده", nullptr, {15024, 1701, 992, 340}},
    {"Field5", nullptr, "tarafesanad_name", {11622, 1701, 3402, 340}},
    {"Label7", u"شماره درخواست", nullptr, {9921, 1701, 1701, 340}},
    {"Field7", nullptr, "darkhastno", {6945, 1701, 2976, 340}},
    {"Label6", u"تاريخ سند", nullptr, {5528, 1701, 1276, 340}},
    {"Field6", nullptr, "moaserdate", {2835, 1701, 2551, 340}},
};

// The four totals: under quantity in and out, money value in and out.
const struct {
    // Each total takes the left and width of the detail column over the same record column, so it
    // prints right under that column.
    const char *name;
    const char *column;
    int left;
    int width;
} kRialTotals[] = {
    {"Field19", "meghdarevaredeh", 8220, 1276},
    {"Field22", "meghdaresadereh", 6945, 1275},
    {"Field20", "gheymatevaredeh", 5528, 1417},
    {"Field21", "gheymatesadereh", 2835, 1417},
};

// The designer's heights suit Tahoma; where the machine lacks it the fallback fonts draw a
// taller line, so a box grows to one line of its font. Its place stays: the gaps between the
// header's rows hold the growth, and the detail and total rows are taller than a line anyway.
void fitLineHeights(Section &section)
{
    // Walks every control of the section; controls that are not text boxes are skipped.
    for (int i = 0; i < section.controlCount(); ++i) {
        auto *text = dynamic_cast<TextControl *>(section.controlAt(i));
        if (!text)
            continue;
        const auto *label = dynamic_cast<const Label *>(text);
        // A label is measured on its own caption. A field's text is unknown at layout time, so a
        // fixed sample is measured instead.
        const QString sample = label && !label->caption().isEmpty() ? label->caption() : QStringLiteral("وماک 09/12");
        // The very wide width keeps the sample on one line, so the result is the height of one
        // line in that font.
        const int line = textHeight(sample, text->font(), 1 << 20, false, true);
        // A box only ever grows; one already taller than a line keeps its height.
        if (line > text->height())
            text->setHeight(line);
    }
}

}  // namespace

Rpt_printRial::Rpt_printRial(QObject *parent) : Report(parent)
{
    // The caption the preview shows as its title.
    setCaption(QStringLiteral("چاپ سند ريالي"));
    setRightToLeft(true);
    setPositionsFromRight(false);
    pageSettings().orientation = Orientation::Landscape;
    // The layout is 16,200 twips wide: a landscape A4 sheet with narrow margins holds it.
    pageSettings().paperSize = PaperSize::A4;
    // With 300 on each side, 16,200 + 600 = 16,800 twips, within the 16,838 twips of a landscape
    // A4 sheet's width.
    pageSettings().leftMargin = pageSettings().rightMargin = 300;
    setPrintWidth(16200);

    // An empty spacer at the top of each page.
    pageHeader().setHeight(345);

    // No break column is given, so this group's header and footer frame the whole record set.
    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    group.setHeight(2970);
    // The title is the transaction name read from the data, not a fixed caption.
    Field *title = group.addField(QStringLiteral("Field1"), QStringLiteral("tarakonesh_name"), {4535, 142, 7371, 500});
    title->setFont(kRialTahoma, 14, true);
    title->setAlignment(Align::Center);
    group.addLabel(QStringLiteral("Label18"), QStringLiteral("تاريخ و ساعت گزارش"), {2268, 142, 2126, 340})
        ->setFont(kRialTahoma, 8, false);
    // `lbldate` and `lbltime` are created empty; `GroupHeader1_Format` fills them each time the
    // header prints.
    group.addLabel(QStringLiteral("lbldate"), QString(), {1276, 142, 992, 340})->setFont(kRialTahoma, 8, false);
    group.addLabel(QStringLiteral("lbltime"), QString(), {142, 142, 1134, 340})->setFont(kRialTahoma, 8, false);
    for (const RialHeaderItem &item : kRialHeader) {
        // The static cast gives both branches of the conditional the common base type.
        TextControl *c = item.caption
                             ? static_cast<TextControl *>(group.addLabel(QString::fromLatin1(item.name),
                                                                         QString::fromUtf16(item.caption), item.rect))
                             : group.addField(QString::fromLatin1(item.name), QString::fromLatin1(item.column), item.rect);
        // Labels print bold and fields plain, at the same size.
        c->setFont(kRialTahoma, 9, item.caption != nullptr);
        c->setAlignment(Align::Right);
    }
    detail().setHeight(570);
    for (const RialColumn &col : kRialColumns) {
        Label *heading = group.addLabel(QString::fromLatin1(col.label), QString::fromUtf16(col.title),
                                        {col.left, 2551, col.width, 400});
        heading->setFont(kRialTahoma, 8, true);
        heading->setAlignment(Align::Center);
        heading->setBorder(true);
        Field *f = detail().addField(QString::fromLatin1(col.field), QString::fromLatin1(col.column), {col.left, 0, col.width, 570});
        f->setFont(kRialTahoma, 8, false);
        f->setBorder(true);
        f->setOutputFormat(QString::fromLatin1(col.format));
        // A column with a format holds numbers and is left-aligned; one without a format holds
        // text and is right-aligned.
        f->setAlignment(*col.format ? Align::Left : Align::Right);
    }

    Section &footer = *group.partner();
    footer.setHeight(540);
    // The caption of the total line sits to the right of the quantity-in total.
    footer.addLabel(QStringLiteral("Label20"), QStringLiteral("مجموع"), {9496, 0, 1134, 540})->setFont(kRialTahoma, 9, true);
    for (const auto &t : kRialTotals) {
        Field *sum = footer.addField(QString::fromLatin1(t.name), QString::fromLatin1(t.column), {t.left, 0, t.width, 540});
        // Reset at GroupHeader1; with the single group this sums every line of the document.
        sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        sum->setOutputFormat(QStringLiteral("#,###"));
        sum->setFont(kRialTahoma, 9, true);
        sum->setBorder(true);
        sum->setAlignment(Align::Left);
    }
    pageFooter().setHeight(930);
    // Runs after all boxes exist; the page header and footer hold no boxes to fit.
    for (Section *section : {&group, &detail(), &footer})
        fitLineHeights(*section);

    // Runs each time the group header prints, so date and time are those of printing.
    group.onFormat([this] { GroupHeader1_Format(); });
}

void Rpt_printRial::GroupHeader1_Format()
{
    // Each step on its own: a failure leaves its field empty and the print goes on.
    try {
        // Today's date in the stored yymmdd form.
        const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
        // Any length other than six leaves the box empty rather than printing a malformed date;
        // for example "050922" prints as 05/09/22.
        label(QStringLiteral("lbldate"))->setCaption(today.size() == 6 ? today.left(2) + u'/' + today.mid(2, 2) + u'/' + today.mid(4, 2)
                                                                       : QString());
    } catch (const std::exception &) {
        label(QStringLiteral("lbldate"))->setCaption(QString());
    }
    try {
        label(QStringLiteral("lbltime"))->setCaption(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    } catch (const std::exception &) {
        label(QStringLiteral("lbltime"))->setCaption(QString());
    }
}

// Needs the session's connection to be set, since it is dereferenced at once. The procedure runs
// on the call, and a `DbError` from it leaves this function and discards the report.
std::unique_ptr<Rpt_printRial> rialReport(const QVariant &sanadSN, bool byCostKind)
{
    datalib::Connection &c = *core::session().gConnection;
    auto report = std::make_unique<Rpt_printRial>();
    // A key that does not read as a decimal is bound as a null parameter rather than rejected.
    const std::optional<Decimal> key = dbvalue::toDecimal(sanadSN);
    report->dataControl().setConnection(&c);
    report->dataControl().setRecordset(c.SPRecordset(
        QStringLiteral("sp_srr"),
        {datalib::SpArg::in(key ? dbvalue::fromDecimal(*key) : QVariant(), DbType::Decimal), datalib::SpArg::in(byCostKind ? 1 : 0)}));
    return report;
}

void printRialDocument(const QVariant &sanadSN, bool byCostKind)
{
    // One print-out at a time, as the screen's single designer instance: a new print ends
    // the last one's preview; a closed preview releases its report.
    static QPointer<Rpt_printRial> shown;
    // The old report's close signal is cut first: the release lambda reads the static pointer when
    // it fires, and would otherwise schedule the new report for deletion.
    if (shown) {
        QObject::disconnect(shown.data(), &Report::viewerClosed, nullptr, nullptr);
        shown->Close();
        // Deletion waits for the event loop; the `QPointer` becomes null only once the object is
        // gone.
        shown->deleteLater();
    }
    try {
        // From here the report's lifetime rests on `deleteLater`; the static pointer only watches
        // it.
        shown = rialReport(sanadSN, byCostKind).release();
        // The report itself is the connection's context, so the connection ends when the report is
        // deleted.
        QObject::connect(shown.data(), &Report::viewerClosed, shown.data(), [] {
            if (shown)
                shown->deleteLater();
        });
        shown->Show(false);
    } catch (const DbError &e) {
        // The message box shows the database error's own text under the print-out's caption.
        if (shown)
            shown->deleteLater();
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("چاپ سند ريالي"));
    }
}

}  // namespace vemak::valuation
