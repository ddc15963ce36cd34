/*
 * Builds and drives the contractor kardex line report in three layouts, one per KardexMember.
 * columnsOf gives each layout's columns, and the constructor turns them into a page frame, an item
 * band with merged multi-line headings that repeats on each page, the rows, and the per-item sums.
 * kardexReport keeps one report object per layout: it is made on first use, and
 * releaseKardexReports deletes it when the application is about to quit. bindKardexLines ties the
 * fields to result columns and groups the rows by KalaCode. While a run prints, frameStart resets
 * the counters, detailFormat keeps running quantity and rial balances from each row's shown texts,
 * groupFooterFormat writes the totals, and groupEnded clears the balances after each item's
 * footer.
 */
#include "contractors/KardexReports.h"

#include "core/SessionState.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/base/HalfEven.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

namespace vemak::contractors {

using namespace reportman;

const QString kKardexReportTitle = QStringLiteral("گزارش كاردكس پيمانكاران");

namespace {

const QString kKardexFont = QStringLiteral("Tahoma");
// Each heading line is 300 high. The headings start at 360, under the 300-high item line, and the
// rows are 480 high, so the two-line number cell has two halves of 240.
constexpr int kHeadingRow = 300;
constexpr int kItemLine = 360;
constexpr int kDetailHeight = 480;

// One column of a document-line layout, from the right: its heading lines from top to
// bottom, the detail field (a second one under it in the two-line cell of the numbers), and
// the group total under it.
struct KardexColumn {
    // The lines from top to bottom. Neighbouring columns that share their leading lines get one
    // merged cell over them from addHeadings.
    QStringList heading;
    const char *field;
    // Null when the cell holds a single field.
    const char *lowerField;
    // Null when the column has no group total.
    const char *total;
    // Report units. The columns are laid side by side, so their sum is the table width: 15800 for
    // KardexPay.
    int width;
};

const QString kIn = QStringLiteral("وارده");
const QString kOut = QStringLiteral("صادره");
const QString kUse = QStringLiteral("مصرف");
const QString kQty = QStringLiteral("مقدار");
const QString kQtyBlank = QStringLiteral("مقدار ");
const QString kRial = QStringLiteral("ريال ");
const QString kHeld = QStringLiteral("موجودي نزد پيمانكار");
const QString kSurplus = QStringLiteral("مازاد");
const QString kSavings = QStringLiteral("صرفه جويي");

// Returns the layout for each member. KardexPayWithoutRial breaks out of the switch and takes the
// list at the end, which starts with a row-number column.
QList<KardexColumn> columnsOf(KardexMember member)
{
    // The number cell's heading is two lines, written as the design joins them.
    const QStringList number = QStringLiteral("شماره سند / مرجع").split(QStringLiteral(" / "));
    const QStringList date{QStringLiteral("تاريخ")};
    switch (member) {
    case KardexMember::KardexPay:
        return {
            {number, "F_ShoamrehSanad", "F_Shoamrehmarja", nullptr, 1500},
            {date, "F_Date", nullptr, nullptr, 1000},
            {{QStringLiteral("نوع تراكنش")}, "F_Tarakonesh", nullptr, nullptr, 1800},
            {{kIn, kQtyBlank}, "F_MeghdareSadereh", nullptr, "F_MeghdareSaderehS", 1200},
            {{kIn, kRial}, "F_RialSadereh", nullptr, "F_RialSaderehS", 1500},
            {{kOut, kUse, kQty}, "F_MeghdareVaredeh", nullptr, "F_MeghdareVaredehS", 1200},
            {{kOut, kUse, kSurplus}, "F_MeghdareMazad", nullptr, "F_MeghdareMazadS", 1100},
            {{kOut, kUse, kSavings}, "F_MeghdareSarfejo", nullptr, "F_MeghdareSarfejoS", 1100},
            {{kOut, kRial}, "F_RialVaredeh", nullptr, "F_RialVaredehS", 1500},
            {{kHeld, kQty}, "F_MeghdareMojodi", nullptr, nullptr, 1200},
            {{kHeld, kRial}, "F_RialMojodi", nullptr, nullptr, 1500},
            {{kHeld, QStringLiteral("نرخ")}, "F_Nerkh", nullptr, nullptr, 1200},
        };
    case KardexMember::KardexPayWithoutExtension:
        return {
            {number, "F_ShoamrehSanad", "F_Shoamrehmarja", nullptr, 1500},
            {date, "F_Date", nullptr, nullptr, 1000},
            {{QStringLiteral("شرح")}, "F_Tarakonesh", nullptr, nullptr, 1900},
            {{kIn, kQtyBlank}, "F_MeghdareSadereh", nullptr, "F_MeghdareSaderehS", 1300},
            {{kIn, kRial}, "F_RialSadereh", nullptr, "F_RialSaderehS", 1700},
            {{QStringLiteral("في")}, "FLd_Fee", nullptr, nullptr, 1300},
            {{kOut, kQty}, "F_MeghdareVaredeh", nullptr, "F_MeghdareVaredehS", 1300},
            {{kOut, kRial}, "F_RialVaredeh", nullptr, "F_RialVaredehS", 1700},
            {{kHeld, kQty}, "F_MeghdareMojodi", nullptr, nullptr, 1300},
            {{kHeld, kRial}, "F_RialMojodi", nullptr, nullptr, 1700},
            {{kHeld, QStringLiteral("نرخ")}, "F_Nerkh", nullptr, nullptr, 1300},
        };
    case KardexMember::KardexPayWithoutRial:
        break;
    }
    // One heading line shared by three neighbours, so addHeadings draws it as a single cell over
    // them.
    const QString outUse = QStringLiteral("صادره --- مصرف");
    return {
        {{QStringLiteral("رديف")}, "lblradif", nullptr, nullptr, 700},
        {{QStringLiteral("شماره سند/مرجع")}, "F_ShoamrehSanad", nullptr, nullptr, 1500},
        {date, "F_Date", nullptr, nullptr, 1100},
        {{QStringLiteral("نوع تراكنش")}, "F_Tarakonesh", nullptr, nullptr, 2400},
        {{kIn, kQtyBlank}, "F_MeghdareSadereh", nullptr, "F_MeghdareSaderehS", 1500},
        {{outUse, kQty}, "F_MeghdareVaredeh", nullptr, "F_MeghdareVaredehS", 1500},
        {{outUse, kSurplus}, "F_MeghdareMazad", nullptr, "F_MeghdareMazadS", 1400},
        {{outUse, kSavings}, "F_MeghdareSarfejo", nullptr, "F_MeghdareSarfejoS", 1400},
        {{kHeld}, "F_MeghdareMojodi", nullptr, nullptr, 1700},
    };
}

// The columns each field shows, as the openers bind them.
const struct {
    // A report field name; fields absent from a layout are skipped when binding.
    const char *field;
    // The result column bound to the field. A total field names the same column as its row field,
    // so its group sum adds up that column.
    const char *column;
} kKardexBindings[] = {
    {"F_Date", "Date"},
    {"F_KalaCode", "KalaCode"},
    {"F_Kalaname", "kalaName"},
    {"F_MeghdareSadereh", "MeghdareSadereh"},
    {"F_MeghdareSaderehS", "MeghdareSadereh"},
    {"F_MeghdareVaredeh", "MeghdareVaredeh"},
    {"F_MeghdareVaredehS", "MeghdareVaredeh"},
    {"F_RialSadereh", "RialSadereh"},
    {"F_RialSaderehS", "RialSadereh"},
    {"F_RialVaredeh", "RialVaredeh"},
    {"F_RialVaredehS", "RialVaredeh"},
    {"F_ShoamrehSanad", "Shomarehsanad"},
    {"F_Shoamrehmarja", "ShomarehMarja"},
    {"F_Tarakonesh", "TarakoneshDsc"},
    {"F_vahed", "Vahed"},
    {"F_Tarafesanad", "TarafeSanad"},
    {"F_MeghdareSarfejo", "MeghdareAll_m"},
    // The savings total sums the contractor's share, not the savings shown on the rows.
    {"F_MeghdareSarfejoS", "Meghdare_m"},
    {"F_MeghdareMazad", "Meghdare_P"},
    {"F_MeghdareMazadS", "Meghdare_P"},
};

// Tahoma, size 8 unless given, centred. Returns the same control so calls can chain.
template <class T>
T *styled(T *control, double size = 8, bool bold = false)
{
    control->setFont(kKardexFont, size, bold);
    control->setAlignment(Align::Center);
    return control;
}

// A bordered cell with its caption centred both ways, used for headings and the footer caption.
Label *cellLabel(Section &s, const QString &name, const QString &caption, QRect rect)
{
    Label *l = styled(s.addLabel(name, caption, rect));
    l->setBorder(true);
    l->setVerticalAlignment(VAlign::Middle);
    return l;
}

// The headings over the columns: a line shared by neighbours is one cell over them; a
// column's last line reaches down to the bottom of the heading rows.
void addHeadings(Section &group, const QList<KardexColumn> &columns, int top)
{
    // The deepest heading, 3 for KardexPay, sets the number of heading rows.
    int levels = 0;
    for (const KardexColumn &c : columns)
        levels = std::max(levels, int(c.heading.size()));
    // Each column's left edge, the sum of the widths before it.
    QList<int> lefts;
    int x = 0;
    for (const KardexColumn &c : columns) {
        lefts << x;
        x += c.width;
    }
    int made = 0;
    for (int level = 0; level < levels; ++level) {
        // i advances past the columns that a merged cell covers, so each column gets one cell per
        // level it has a line for.
        for (int i = 0; i < columns.size();) {
            const KardexColumn &c = columns[i];
            if (level >= c.heading.size()) {
                ++i;
                continue;
            }
            const bool last = level == c.heading.size() - 1;
            int j = i + 1;
            int width = c.width;
            // A neighbour joins only if it goes deeper than this level and shares every line so
            // far. For KardexPay at level 0, the four صادره columns merge into one cell
            // 1200+1100+1100+1500 = 4900 wide. At level 1 only the three مصرف columns merge
            // (3400), because {kOut,kRial} ends at level 1.
            while (!last && j < columns.size() && columns[j].heading.size() - 1 > level &&
                   columns[j].heading.mid(0, level + 1) == c.heading.mid(0, level + 1)) {
                width += columns[j].width;
                ++j;
            }
            // A column's last line fills the remaining heading rows. A one-line date cell in a
            // three-level layout is 900 high, and a second line at level 1 is (3-1)*300 = 600.
            const int height = last ? (levels - level) * kHeadingRow : kHeadingRow;
            // The heading labels are named lblHead1, lblHead2, … in the order they are made.
            cellLabel(group, QStringLiteral("lblHead%1").arg(++made), c.heading.at(level),
                      {lefts[i], top + level * kHeadingRow, width, height});
            i = j;
        }
    }
    // The band ends under the headings, for example 360 + 3*300 = 1260.
    group.setHeight(top + levels * kHeadingRow);
}

// The number a text begins with, as typed: blanks, a sign, digits and one point.
const QRegularExpression kLeadingNumber(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));

// One pointer per member, indexed by the member's value. Each is null until kardexReport makes the
// report and after releaseKardexReports.
KardexLineReport *&memberSlot(KardexMember member)
{
    static KardexLineReport *members[3] = {};
    return members[int(member)];
}

}  // namespace

Decimal kardexAmount(const QString &text)
{
    const QRegularExpressionMatch m = kLeadingNumber.match(text);
    if (!m.hasMatch())
        return Decimal();
    const std::optional<Decimal> d = Decimal::parse(m.captured(1));
    return d ? roundHalfEven(*d, 4) : Decimal();
}

// The form in which every balance, rate and total is written back to a field.
QString kardexText(const Decimal &value)
{
    return value.normalized().toString();
}

// All positions come from the table width, so the title is centred over the table: 5000 wide
// starting at tableWidth/2 - 2500. Without withStatus no lblStatus label exists.
void addKardexFrame(Report &report, int tableWidth, bool withStatus, const QString &titleText, const QString &reporterCaption)
{
    // The page header: title in the middle, date and time at the right, the page at the left,
    // the document status under them; the reporter in the page footer.
    Section &head = report.pageHeader();
    head.setHeight(1400);
    Label *title = styled(head.addLabel(QStringLiteral("lblReportDate"), titleText, {tableWidth / 2 - 2500, 0, 5000, 860}), 10, true);
    // Word wrap lets the title and the company line that startKardexFrame adds below it share the
    // 860-high cell.
    title->setWordWrap(true);
    styled(head.addLabel(QStringLiteral("lblDateTimeCaption"), QStringLiteral("تاريخ و ساعت گزارش"), {0, 100, 1800, 280}));
    styled(head.addLabel(QStringLiteral("lblDateTime"), QString(), {0, 380, 1800, 280}));
    styled(head.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه "), {tableWidth - 1400, 100, 700, 280}));
    styled(head.addField(QStringLiteral("txtpageno"), QString(), {tableWidth - 700, 100, 700, 280}))->setSpecial(SpecialField::PageNumber);
    if (withStatus)
        styled(head.addLabel(QStringLiteral("lblStatus"), QString(), {0, 960, 3000, 280}));
    report.pageFooter().setHeight(400);
    styled(report.pageFooter().addLabel(QStringLiteral("lblReporterCaption"), reporterCaption,
                                        {tableWidth - 1500, 60, 1500, 280}));
    styled(report.pageFooter().addLabel(QStringLiteral("lblReporter"), QString(), {tableWidth - 4000, 60, 2500, 280}));
}

// Fills the captions of the labels made by addKardexFrame at run time. It looks them up by name,
// so the frame must already be built on this report.
void startKardexFrame(Report &report, const QString &title)
{
    const core::SessionState &s = core::session();
    report.label(QStringLiteral("lblReportDate"))->setCaption(title + QStringLiteral("\r\n شركت ") + s.gCompanyName);
    report.label(QStringLiteral("lblDateTime"))->setCaption(dataview::ReportDateTimeLine());
    report.label(QStringLiteral("lblReporter"))->setCaption(s.gUserName);
    bool flag = true;
    dataview::SetupReportViewer(report, flag);
    report.setMaximized(true);
}

// Makes the report on the first call for a member and returns the same object afterwards. The quit
// connection is made only once, when the report is created.
KardexLineReport &kardexReport(KardexMember member)
{
    KardexLineReport *&slot = memberSlot(member);
    if (!slot) {
        // One object serves every opener until the program ends; its windows must go while
        // the application still runs.
        slot = new KardexLineReport(member);
        // The report is the connection's context, so the connection goes when the report is
        // deleted. The first of these connections to fire releases all three reports.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, slot, [] { releaseKardexReports(); });
    }
    return *slot;
}

// Deletes each report and nulls its slot, so a later kardexReport builds a fresh one. Deleting a
// slot that is already null does nothing.
void releaseKardexReports()
{
    for (KardexMember m : {KardexMember::KardexPay, KardexMember::KardexPayWithoutExtension, KardexMember::KardexPayWithoutRial}) {
        delete memberSlot(m);
        memberSlot(m) = nullptr;
    }
}

KardexLineReport::KardexLineReport(KardexMember member, QObject *parent) : Report(parent), m_member(member)
{
    // Indexed by the member's value, in the same order as the slots in memberSlot.
    static const char *const names[] = {"Rpt_KardexPay", "Rpt_KardexPay_WithOutExtendField", "Rpt_KardexPayWithoutRial"};
    setObjectName(QString::fromLatin1(names[int(member)]));
    setRightToLeft(true);
    pageSettings().paperSize = PaperSize::A4;
    pageSettings().orientation = Orientation::Landscape;
    pageSettings().leftMargin = pageSettings().rightMargin = 400;
    pageSettings().topMargin = pageSettings().bottomMargin = 500;
    const QList<KardexColumn> columns = columnsOf(member);
    int tableWidth = 0;
    for (const KardexColumn &c : columns)
        tableWidth += c.width;

    // The frame, and the contractor under the title.
    addKardexFrame(*this, tableWidth, member != KardexMember::KardexPayWithoutExtension);
    Section &head = pageHeader();
    // The contractor line sits at 960, the same height as the status label, to the left of the
    // table's middle.
    styled(head.addLabel(QStringLiteral("lblPeymankar"), QStringLiteral(": پيمانكار"), {tableWidth / 2 + 1500, 960, 1000, 280}));
    styled(head.addField(QStringLiteral("F_Tarafesanad"), QString(), {tableWidth / 2 - 2500, 960, 4000, 280}));

    // The group band: the item line, then the headings.
    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    // Repeating the group header reprints the item line and the headings on every page an item
    // spans.
    group.setRepeatOnEachPage(true);
    styled(group.addLabel(QStringLiteral("lblkalaCode"), QStringLiteral("كد كالا"), {0, 0, 1300, 300}), 8, true);
    styled(group.addField(QStringLiteral("F_KalaCode"), QString(), {1300, 0, 1700, 300}));
    styled(group.addLabel(QStringLiteral("lblKalaName"), QStringLiteral("نام كالا"), {3000, 0, 1300, 300}), 8, true);
    styled(group.addField(QStringLiteral("F_Kalaname"), QString(), {4300, 0, 4500, 300}));
    styled(group.addLabel(QStringLiteral("lblVahed"), QStringLiteral("واحد سنجش"), {8800, 0, 1300, 300}), 8, true);
    styled(group.addField(QStringLiteral("F_vahed"), QString(), {10100, 0, 1700, 300}));
    // Headings start at kItemLine, just below the 300-high item line.
    addHeadings(group, columns, kItemLine);

    // The rows and the totals under them.
    detail().setHeight(kDetailHeight);
    // The group's partner is GroupFooter1, which carries the caption and the per-item sums.
    Section &footer = *group.partner();
    footer.setHeight(320);
    int x = 0;
    for (const KardexColumn &c : columns) {
        const QString name = QString::fromLatin1(c.field);
        // The row-number column is a label, not a field, and detailFormat writes the count into
        // it.
        if (name == u"lblradif") {
            styled(detail().addLabel(name, QString(), {x, 0, c.width, kDetailHeight}))->setBorder(true);
        } else if (c.lowerField) {
            styled(detail().addField(name, QString(), {x, 0, c.width, kDetailHeight / 2}));
            styled(detail().addField(QString::fromLatin1(c.lowerField), QString(), {x, kDetailHeight / 2, c.width, kDetailHeight / 2}));
        } else {
            Field *f = styled(detail().addField(name, QString(), {x, 0, c.width, kDetailHeight}));
            f->setBorder(true);
        }
        // A hidden reference field in the same cell, so detailFormat can show the reference when
        // the document number is zero.
        if (member == KardexMember::KardexPayWithoutRial && name == u"F_ShoamrehSanad")
            styled(detail().addField(QStringLiteral("F_Shoamrehmarja"), QString(), {x, 0, c.width, kDetailHeight}))->setVisible(false);
        if (name == u"F_Tarakonesh")
            cellLabel(footer, QStringLiteral("lblSarjam"), QStringLiteral("سرجمع"), {x, 0, c.width, 320});
        if (c.total) {
            Field *t = styled(footer.addField(QString::fromLatin1(c.total), QString(), {x, 0, c.width, 320}));
            t->setBorder(true);
            // Each sum restarts with every GroupHeader1, giving one total per item.
            t->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        }
        x += c.width;
    }

    onReportStart([this] { frameStart(); });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
    // This layout is zoomed to 100 each time the page header is formatted. The other layouts get
    // zoom -1 in frameStart.
    if (member == KardexMember::KardexPayWithoutRial)
        head.onFormat([this] { viewer()->setZoom(100); });
    detail().onFormat([this] { detailFormat(); });
    footer.onFormat([this] { groupFooterFormat(); });
    // After an item's footer prints, the balances reset so the next item starts from zero.
    footer.onAfterPrint([this] { groupEnded(); });
}

// Grouping is by the KalaCode column whether or not groups is set; the flag changes only the two
// captions of the item line.
void KardexLineReport::bindKardexLines(bool groups)
{
    for (const auto &b : kKardexBindings) {
        if (Field *f = field(QString::fromLatin1(b.field)))
            f->setDataField(QString::fromLatin1(b.column));
    }
    groupHeader(0).setGroupBy(QStringLiteral("KalaCode"));
    label(QStringLiteral("lblkalaCode"))->setCaption(groups ? QStringLiteral("كد گروه كالا") : QStringLiteral("كد كالا"));
    label(QStringLiteral("lblKalaName"))->setCaption(groups ? QStringLiteral("نام گروه كالا") : QStringLiteral("نام كالا"));
}

void KardexLineReport::frameStart()
{
    // Every run is numbered and balanced from nothing, and its header tells the present.
    m_rowCounter = 0;
    // Clears the running balances and the no-rial latch left over from an earlier run.
    groupEnded();
    if (m_member != KardexMember::KardexPayWithoutRial)
        viewer()->setZoom(-1);
    startKardexFrame(*this);
}

// Works on the texts already placed in the row's fields, so the rial fields are read before they
// are rewritten as whole rials further down.
void KardexLineReport::detailFormat()
{
    const auto amount = [this](const char *name) { return kardexAmount(field(QString::fromLatin1(name))->text()); };
    const Decimal in = amount("F_MeghdareSadereh");
    const Decimal out = amount("F_MeghdareVaredeh");
    if (m_member == KardexMember::KardexPayWithoutRial) {
        label(QStringLiteral("lblradif"))->setCaption(QString::number(++m_rowCounter));
        // Without rials the balance also loses the savings. With in 10, out 4 and savings 1 the
        // balance is 5; a next row with out 2 leaves 3.
        m_quantityBalance += in - out - amount("F_MeghdareSarfejo");
        field(QStringLiteral("F_MeghdareMojodi"))->setText(kardexText(m_quantityBalance));
        // The reference stands in the number's cell when the document has no number.
        Field *number = field(QStringLiteral("F_ShoamrehSanad"));
        // A number with no leading digits also counts as zero here, so the reference is shown for
        // it too.
        if (kardexAmount(number->text()).isZero())
            number->setText(field(QStringLiteral("F_Shoamrehmarja"))->text());
        return;
    }
    const Decimal rialIn = amount("F_RialSadereh");
    const Decimal rialOut = amount("F_RialVaredeh");
    m_quantityBalance += in - out;
    // KardexPayWithoutExtension has no savings column, so only KardexPay subtracts it.
    if (m_member == KardexMember::KardexPay)
        m_quantityBalance -= amount("F_MeghdareSarfejo");
    m_rialBalance += rialIn - rialOut;
    field(QStringLiteral("F_MeghdareMojodi"))->setText(kardexText(m_quantityBalance));
    // Once a row with neither rial in nor rial out appears, the latch stays set until groupEnded.
    // Every later row of the same item then shows 0 held rial and 0 rate.
    if (rialIn.isZero() && rialOut.isZero())
        m_noRial = true;
    Field *held = field(QStringLiteral("F_RialMojodi"));
    Field *rate = field(QStringLiteral("F_Nerkh"));
    if (m_noRial) {
        held->setText(QStringLiteral("0"));
        rate->setText(QStringLiteral("0"));
    } else {
        held->setText(kardexText(roundHalfEven(m_rialBalance, 0)));
        // A zero quantity balance shows -1 instead of dividing. Otherwise, 1000000 rial over 3
        // units shows 333333.3333.
        rate->setText(m_quantityBalance.isZero()
                          ? QStringLiteral("-1")
                          : kardexText(roundHalfEven(Decimal::divide(m_rialBalance, m_quantityBalance, 12), 4)));
    }
    // The balances above used the unrounded amounts, and only the displayed texts are rounded to
    // whole rials. Empty cells stay empty.
    for (const char *name : {"F_RialSadereh", "F_RialVaredeh"}) {
        Field *f = field(QString::fromLatin1(name));
        if (!f->text().trimmed().isEmpty())
            f->setText(kardexText(roundHalfEven(kardexAmount(f->text()), 0)));
    }
    if (m_member == KardexMember::KardexPayWithoutExtension) {
        // The fee divides the out rial, rounded to whole rials, by the out quantity: 1499.6 over 4
        // gives 1500/4 = 375. With zero out quantity the fee stays empty. With zero out rial, the
        // unrounded in rial over the in quantity is used when both are non-zero.
        const Decimal shownOut = roundHalfEven(rialOut, 0);
        QString fee;
        if (!shownOut.isZero()) {
            if (!out.isZero())
                fee = kardexText(roundHalfEven(Decimal::divide(shownOut, out, 12), 4));
        } else if (!rialIn.isZero() && !in.isZero()) {
            fee = kardexText(roundHalfEven(Decimal::divide(rialIn, in, 12), 4));
        }
        field(QStringLiteral("FLd_Fee"))->setText(fee);
    }
}

// Reads each total's summed value rather than its text. Totals missing from a layout are skipped,
// and a value that does not convert writes the default Decimal. Quantity totals keep their
// decimals, while rial totals are rounded half-even to whole rials.
void KardexLineReport::groupFooterFormat()
{
    for (const char *name : {"F_MeghdareSaderehS", "F_MeghdareVaredehS", "F_MeghdareMazadS", "F_MeghdareSarfejoS"}) {
        if (Field *f = field(QString::fromLatin1(name)))
            f->setText(kardexText(dbvalue::toDecimal(f->value()).value_or(Decimal())));
    }
    for (const char *name : {"F_RialSaderehS", "F_RialVaredehS"}) {
        if (Field *f = field(QString::fromLatin1(name)))
            f->setText(kardexText(roundHalfEven(dbvalue::toDecimal(f->value()).value_or(Decimal()), 0)));
    }
}

// Called after each item's footer and at the start of a run, so balances and the no-rial latch
// never carry from one item to the next.
void KardexLineReport::groupEnded()
{
    m_quantityBalance = Decimal();
    m_rialBalance = Decimal();
    m_noRial = false;
}

}  // namespace vemak::contractors
