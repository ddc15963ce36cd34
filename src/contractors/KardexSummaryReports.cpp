/*
 * Lays out the contractor kardex summary reports from one column table per member and drills down
 * from one to the next. summaryLayout describes each member's columns from the right; the
 * constructor turns that table into group headings, detail cells and summed footer fields inside
 * the shared kardex frame. Each member is a single object made on first use, kept in summarySlot
 * and released at quit. ReportIni stores the status, period and contractors. When a hyperlink is
 * clicked, followLink passes those values to a stored procedure and shows the resulting rows in
 * the next summary member or in a document-line kardex report.
 */
#include "contractors/KardexSummaryReports.h"

#include "contractors/KardexReports.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/base/HalfEven.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"
#include "session/ScreenBase.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vemak::contractors {

using namespace reportman;

namespace {

// Height of one heading line; a two-line heading block is twice this.
constexpr int kSumHeadRow = 320;
// Height of each group caption line, each detail row and each footer line.
constexpr int kSumRowHeight = 300;

// One column from the right: heading lines, the row field and its column (empty for the
// row number), and whether the group footer sums it.
struct SummaryColumn {
    // One entry gives a single-line heading that fills the whole heading block. Two entries put
    // the column under a shared first line, which the constructor merges over neighbouring columns
    // that have the same first entry.
    QStringList heading;
    const char *field;
    const char *column;
    bool sum;
    // Width in report units; the sum over all columns is the table width given to the frame.
    int width;
};

struct SummaryLayout {
    const char *name;
    const char *groupBy;   // empty: one group for the whole report
    const char *linkField; // the field that carries `hyper`, or null
    // A null totalLabel means the footer gets no line: its height becomes 0 and no sum fields are
    // made.
    const char *totalLabel;
    const char *totalAfter; // the field whose cell holds the totals' label
    QList<SummaryColumn> columns;
};

const QString kRadif = QStringLiteral("رديف");
const QString kCode = QStringLiteral("كد كالا");
const QString kName = QStringLiteral("نام كالا");
const QString kUnit = QStringLiteral("واحد سنجش");
const QString kOpening = QStringLiteral("موجودي اول دوره");
const QString kSumOut = QStringLiteral("مقدار صادره");
const QString kSumIn = QStringLiteral("مقدار وارده");
const QString kHeldBy = QStringLiteral("موجودي نزد پيمانكار");
const QString kParty = QStringLiteral("طرف حساب");
const QString kGroup = QStringLiteral("گروه كالا");
const QString kSaved = QStringLiteral("مقدار صرفه جويي");
const QString kShare = QStringLiteral("صرفه جويي  سهم پيمانكار");
const QString kSurplusQty = QStringLiteral("مقدار مازاد");

// Builds the layout anew on every call; the constructor uses it once and detailFormat calls it
// again for each row.
SummaryLayout summaryLayout(SummaryMember member)
{
    // The row-number column: the name lblradif makes the constructor create a label rather than a
    // field, and detailFormat numbers it.
    const SummaryColumn radif{{kRadif}, "lblradif", "", false, 600};
    // The contractor-first prefix shared by the per-contractor, contractor-only and savings
    // members.
    const QList<SummaryColumn> perContractor{
        radif,
        {{kParty}, "FTarafesanad", "TarafeSanad", false, 2200},
        {{kGroup}, "Field7", "GKala", false, 1600},
        {{kCode}, "Field10", "KalaCode", false, 1200},
        {{kName}, "Field6", "KalaName", false, 2400},
        {{kUnit}, "Field4", "Vahed", false, 1000},
    };
    switch (member) {
    case SummaryMember::SarjamKala:
    case SummaryMember::SarjamKalaRial: {
        // The rial variant adds a rial column after each quantity column and, at the end, a rate
        // column with no data column, which detailFormat fills through kardexRate.
        const bool rial = member == SummaryMember::SarjamKalaRial;
        QList<SummaryColumn> c{radif,
                               {{kCode}, "F_KalaCode", "KalaCode", false, 1200},
                               {{kName}, "Field6", "KalaName", false, 2600},
                               {{kUnit}, "Field4", "Vahed", false, 1000},
                               {{kOpening}, "Field3", "MojodiAvalDore", true, 1300},
                               {{kSumOut}, "Field2", "MeghdareVaredeh", true, 1300}};
        if (rial)
            c << SummaryColumn{{QStringLiteral("ريال صادره")}, "Field12", "RialVaredeh", true, 1500};
        c << SummaryColumn{{kSumIn}, "Field5", "MeghdareSadereh", true, 1300};
        if (rial)
            c << SummaryColumn{{QStringLiteral("ريال وارده")}, "Field13", "RialSadereh", true, 1500};
        c << SummaryColumn{{kHeldBy}, "Field1", "Mandeh", true, 1300};
        if (rial) {
            c << SummaryColumn{{QStringLiteral("ريال مانده پيمانكار")}, "Field16", "MandehRial", true, 1500};
            c << SummaryColumn{{QStringLiteral("نرخ")}, "F_Nerkh", "", false, 1100};
        }
        // Grouped on the item group, with the link on the item-code cell and the totals label in
        // the unit cell (Field4).
        return {rial ? "RptKardexpay_SarjamKala_Rial" : "RptKardexpay_SarjamKala", "GKala", "F_KalaCode", "سرجمع", "Field4", c};
    }
    case SummaryMember::Kardexpay:
    case SummaryMember::KardexpayRial: {
        const bool rial = member == SummaryMember::KardexpayRial;
        QList<SummaryColumn> c = perContractor;
        c << SummaryColumn{{kOpening}, "Field3", "MojodiAvalDore", true, 1300}
          << SummaryColumn{{kSumOut}, "Field2", "MeghdareVaredeh", true, 1300};
        if (rial)
            c << SummaryColumn{{QStringLiteral("ريال صادره")}, "Field15", "RialVaredeh", true, 1500};
        c << SummaryColumn{{kSumIn}, "Field5", "MeghdareSadereh", true, 1300};
        if (rial)
            c << SummaryColumn{{QStringLiteral("ريال وارده")}, "Field16", "RialSadereh", true, 1500};
        c << SummaryColumn{{kHeldBy}, "Field1", "Mandeh", true, 1300};
        // An empty groupBy makes one group for the whole report; the link sits on the contractor
        // cell.
        return {rial ? "RptKardexpay_Rial" : "RptKardexpay", "", "FTarafesanad", "سرجمع", "Field4", c};
    }
    case SummaryMember::OnlySarjam: {
        QList<SummaryColumn> c = perContractor;
        // The single amount is not summed, and with a null totals label the footer stays empty.
        c << SummaryColumn{{QStringLiteral("مقدار")}, "Field1", "Mandeh", false, 1300};
        return {"RptKardexpayOnlySarjam", "", nullptr, nullptr, nullptr, c};
    }
    case SummaryMember::WithTarakonesh: {
        const QString amount = QStringLiteral("مقدار");
        // Grouped on the item group code, with the totals label in the contractor cell. The last
        // two columns share a first heading line, so the constructor draws that line as one merged
        // cell over them.
        return {"RptKardexPaySarjamWithTarakonesh", "GorooheKalaCode", nullptr, "سرجمع گروه كالا", "F_Tarafesanad",
                {radif,
                 {{kCode}, "F_KalaCode", "KalaCode", false, 1200},
                 {{kName}, "F_Kalaname", "kalaName", false, 2400},
                 {{QStringLiteral("نوع تراكنش")}, "F_Tarakonesh", "TarakoneshDsc", false, 1800},
                 {{kUnit}, "F_Vahed", "Vahed", false, 1000},
                 {{kParty}, "F_Tarafesanad", "TarafeSanad", false, 2200},
                 {{kOpening}, "FldMjdMojodiAvalDore", "MojodiAvalDore", true, 1300},
                 {{amount, QStringLiteral("وارده")}, "F_MeghdareSadereh", "MeghdareSadereh", true, 1300},
                 {{amount, QStringLiteral("صادره")}, "F_MeghdareVaredeh", "MeghdareVaredeh", true, 1300}}};
    }
    case SummaryMember::MPPay: {
        QList<SummaryColumn> c = perContractor;
        c << SummaryColumn{{kSaved}, "Field2", "MeghdareAll_m", true, 1300} << SummaryColumn{{kShare}, "Field5", "Meghdare_m", true, 1500}
          << SummaryColumn{{kSurplusQty}, "Field1", "Meghdare_P", true, 1300};
        return {"RptMPPay", "", "FTarafesanad", "جمع ", "Field4", c};
    }
    // MPPayDetail leaves the switch and takes the layout after it, so every member returns a
    // layout.
    case SummaryMember::MPPayDetail:
        break;
    }
    // Grouped by contractor, with no link. The totals label sits in the Field16 cell and is
    // widened by the constructor over the two weight columns that follow it.
    return {"RptMPPayDetail", "Tarafesanad", nullptr, "جمع ", "Field16",
            {radif,
             {{QStringLiteral("شماره رسيد")}, "FTarafesanad", "ShomarehSanad", false, 1300},
             {{QStringLiteral("نام وماک")}, "Field17", "VemakName", false, 2200},
             {{kSumOut}, "Field16", "MeghdareVaredeh", false, 1300},
             {{QStringLiteral("وزن   آزمايشكاه")}, "Field14", "VaznAzmayesh", false, 1300},
             {{QStringLiteral("وزن استاندارد")}, "Field15", "VaznStd", false, 1300},
             {{kSaved}, "Field2", "MeghdareAll_m", true, 1300},
             {{kShare}, "Field5", "Meghdare_m", true, 1500},
             {{kSurplusQty}, "Field1", "Meghdare_P", true, 1300}}};
}

// Every report control gets Tahoma and centred text; only the size and bold vary, for example bold
// for the group captions.
template <class T>
T *summaryStyled(T *control, double size = 8, bool bold = false)
{
    control->setFont(QStringLiteral("Tahoma"), size, bold);
    control->setAlignment(Align::Center);
    return control;
}

// Returns a reference so callers can both read and reset a member's object. It is indexed by the
// enum's value, which must stay within the array's eight entries.
KardexSummaryReport *&summarySlot(SummaryMember member)
{
    // Static and zero-filled, so every slot is null until its member is first asked for.
    static KardexSummaryReport *members[8] = {};
    return members[int(member)];
}

// A link part used as a numeric key: an optional minus sign, digits and an optional decimal
// fraction, with spaces allowed around it. For example, " 12.5 " matches and "12," does not.
const QRegularExpression kLinkKey(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
// A link part used as a code: only letters, digits, dot, underscore or hyphen, with spaces allowed
// around it.
const QRegularExpression kLinkCode(QStringLiteral("^\\s*[0-9A-Za-z._-]+\\s*$"));

}  // namespace

QString kardexStatusLine(int status)
{
    // Status 1 gives the first caption; any other status gives the combined one.
    return status == 1 ? QStringLiteral("وضعيت اسناد:موقت") : QStringLiteral("وضعيت اسناد:موقت و نهايي");
}

// The rate is rials divided by quantity to 12 places, then rounded half-even to a whole number. A
// null or non-positive rial value gives "0", and positive rials over a null or zero quantity give
// an empty text. For example, 35 over 10 is 3.5, which prints 4; 25 over 10 is 2.5, which prints
// 2.
QString kardexRate(const QVariant &mandehRial, const QVariant &mandeh)
{
    const Decimal rials = dbvalue::toDecimal(mandehRial).value_or(Decimal());
    if (rials <= Decimal())
        return QStringLiteral("0");
    const Decimal quantity = dbvalue::toDecimal(mandeh).value_or(Decimal());
    if (quantity.isZero())
        return QString();
    return kardexText(roundHalfEven(Decimal::divide(rials, quantity, 12), 0));
}

namespace {

// The design caption of a member's title: the contractor summaries and the savings reports
// have their own, the rest the family's.
QString summaryTitle(SummaryMember member)
{
    switch (member) {
    case SummaryMember::OnlySarjam:
        return QStringLiteral("گزارش سرجمع پيمانكاران");
    case SummaryMember::WithTarakonesh:
        return QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران");
    case SummaryMember::MPPay:
    case SummaryMember::MPPayDetail:
        return QStringLiteral("گزارش صرفه جويي / مازاد پيمانكاران");
    default:
        return kKardexReportTitle;
    }
}

// The per-contractor members open fitted to the window; the per-item ones a little smaller
// than whole, for their wide rows; the rest whole.
int summaryZoom(SummaryMember member)
{
    // Read again by the page header's format handler for each page.
    switch (member) {
    case SummaryMember::Kardexpay:
    case SummaryMember::KardexpayRial:
        return -1;
    case SummaryMember::SarjamKala:
    case SummaryMember::SarjamKalaRial:
        return 85;
    default:
        return 100;
    }
}

}  // namespace

// Makes the member's object on the first call; this needs the application object to exist. Each
// creation adds one aboutToQuit connection with the report as its context, so deleting a report
// drops its connection as well.
KardexSummaryReport &summaryReport(SummaryMember member)
{
    KardexSummaryReport *&slot = summarySlot(member);
    if (!slot) {
        slot = new KardexSummaryReport(member);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, slot, [] { releaseSummaryReports(); });
    }
    return *slot;
}

// Deletes each slot and sets it to null, so a later summaryReport call builds a fresh object;
// deleting an empty slot does nothing.
void releaseSummaryReports()
{
    for (int i = 0; i < 8; ++i) {
        delete summarySlot(SummaryMember(i));
        summarySlot(SummaryMember(i)) = nullptr;
    }
}

// Builds the whole design once, in this order: page set-up and frame, group captions and headings,
// detail cells, footer totals, then the event hooks.
KardexSummaryReport::KardexSummaryReport(SummaryMember member, QObject *parent) : Report(parent), m_member(member)
{
    const SummaryLayout layout = summaryLayout(member);
    setObjectName(QString::fromLatin1(layout.name));
    setRightToLeft(true);
    pageSettings().paperSize = PaperSize::A4;
    pageSettings().orientation = Orientation::Landscape;
    pageSettings().leftMargin = pageSettings().rightMargin = 400;
    pageSettings().topMargin = pageSettings().bottomMargin = 500;
    // Example: OnlySarjam is 600+2200+1600+1200+2400+1000+1300 = 10300 wide.
    int tableWidth = 0;
    for (const SummaryColumn &c : layout.columns)
        tableWidth += c.width;

    addKardexFrame(*this, tableWidth, true, summaryTitle(member),
                   member == SummaryMember::WithTarakonesh ? kReporterCaptionWithColon : kReporterCaptionPlain);

    // Every member gets this group, even with an empty groupBy, so its headings are repeated at
    // the top of each page.
    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QString::fromLatin1(layout.groupBy));
    group.setRepeatOnEachPage(true);
    // The running vertical position inside the group header; each caption line pushes the headings
    // down by one row.
    int top = 0;
    // Each pair adds a bold caption 1300 wide and then its field 2600 wide. WithTarakonesh names
    // its fields F_GorooheKala or F_GorooheKalaCode; the other members use FG_ followed by the
    // column name.
    const auto groupLine = [&](const QList<std::pair<QString, const char *>> &pairs) {
        // X runs from the right: each caption, then its field to its left.
        int x = 0;
        for (const auto &[caption, column] : pairs) {
            summaryStyled(group.addLabel(QStringLiteral("lblG_") + QString::fromLatin1(column), caption, {x, top, 1300, kSumRowHeight}), 8, true);
            x += 1300;
            const QString name = member == SummaryMember::WithTarakonesh
                                     ? (QString::fromLatin1(column) == u"GKala" ? QStringLiteral("F_GorooheKala") : QStringLiteral("F_GorooheKalaCode"))
                                     : QStringLiteral("FG_") + QString::fromLatin1(column);
            summaryStyled(group.addField(name, QString::fromLatin1(column), {x, top, 2600, kSumRowHeight}));
            x += 2600;
        }
        // One call makes one line, so MPPayDetail's two calls start its headings at 600.
        top += kSumRowHeight;
    };
    switch (member) {
    case SummaryMember::SarjamKala:
    case SummaryMember::SarjamKalaRial:
        groupLine({{kGroup, "GKala"}});
        break;
    case SummaryMember::WithTarakonesh:
        groupLine({{QStringLiteral("كد گروه كالا"), "GorooheKalaCode"}, {kGroup, "GKala"}});
        break;
    case SummaryMember::MPPayDetail:
        groupLine({{QStringLiteral("پيمانكار"), "Tarafesanad"}, {kGroup, "GKala"}});
        groupLine({{kCode, "KalaCode"}, {kName, "KalaName"}, {kUnit, "Vahed"}});
        break;
    default:
        break;
    }
    // The headings: a first line shared by neighbours is one cell over them.
    int levels = 1;
    for (const SummaryColumn &c : layout.columns)
        levels = std::max(levels, int(c.heading.size()));
    int x = 0;
    int made = 0;
    // For a two-line heading, the inner loop places the second lines of consecutive columns that
    // share its first line. A single bordered cell spanning all of them then carries the first
    // line. In WithTarakonesh, for example, one 2600-wide cell sits over two 1300-wide cells. The
    // counter made keeps every label name unique.
    for (int i = 0; i < layout.columns.size(); ++i) {
        const SummaryColumn &c = layout.columns[i];
        if (c.heading.size() == 1) {
            summaryStyled(group.addLabel(QStringLiteral("lblHead%1").arg(++made), c.heading.first(), {x, top, c.width, levels * kSumHeadRow}))
                ->setBorder(true);
            x += c.width;
            continue;
        }
        const int start = x;
        for (;;) {
            const SummaryColumn &n = layout.columns[i];
            summaryStyled(group.addLabel(QStringLiteral("lblHead%1").arg(++made), n.heading.at(1), {x, top + kSumHeadRow, n.width, kSumHeadRow}))
                ->setBorder(true);
            x += n.width;
            // The run stops at the last column, at a single-line neighbour, or at a neighbour with
            // a different first line. The outer loop's ++i then moves past the columns already
            // placed.
            if (i + 1 >= layout.columns.size() || layout.columns[i + 1].heading.size() < 2 ||
                layout.columns[i + 1].heading.first() != c.heading.first())
                break;
            ++i;
        }
        summaryStyled(group.addLabel(QStringLiteral("lblHead%1").arg(++made), c.heading.first(), {start, top, x - start, kSumHeadRow}))
            ->setBorder(true);
    }
    group.setHeight(top + levels * kSumHeadRow);

    detail().setHeight(kSumRowHeight);
    // The footer is the partner section created by addGroup (GroupFooter1).
    Section &footer = *group.partner();
    footer.setHeight(layout.totalLabel ? kSumRowHeight : 0);
    x = 0;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const SummaryColumn &c = layout.columns[i];
        const QString name = QString::fromLatin1(c.field);
        const QRect cell{x, 0, c.width, kSumRowHeight};
        x += c.width;
        // The row-number column is a label captioned for each row; every other column is a field
        // bound to its data column.
        if (name == u"lblradif")
            summaryStyled(detail().addLabel(name, QString(), cell))->setBorder(true);
        else
            summaryStyled(detail().addField(name, QString::fromLatin1(c.column), cell))->setBorder(true);
        if (layout.totalLabel && name == QString::fromLatin1(layout.totalAfter)) {
            // The detailed savings' label spans the issued quantity and the two weights.
            int width = c.width;
            // For MPPayDetail the label starts at Field16 and also takes the widths of the next
            // two columns, 1300+1300+1300 = 3900. This needs two columns to follow Field16.
            for (int k = 1; m_member == SummaryMember::MPPayDetail && k < 3; ++k)
                width += layout.columns.at(i + k).width;
            summaryStyled(footer.addLabel(QStringLiteral("lblSarjam"), QString::fromUtf8(layout.totalLabel), {cell.x(), 0, width, kSumRowHeight}))
                ->setBorder(true);
        }
        // Each summed column gets a footer field in the same cell, with a subtotal sum that resets
        // at GroupHeader1. WithTarakonesh names these fields with the field name plus S, which
        // groupFooterFormat reads; the other members use the field name plus _S.
        if (c.sum && layout.totalLabel) {
            const QString total = member == SummaryMember::WithTarakonesh ? QString(name + u'S') : QString(name + QStringLiteral("_S"));
            Field *t = summaryStyled(footer.addField(total, QString::fromLatin1(c.column), cell));
            t->setBorder(true);
            t->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));
        }
    }
    // WithTarakonesh gets a second footer line. Its table is 13100 wide, so numbers is 13100-3900
    // = 9200, the edge of the last three number columns. The caption takes the 2200 before that
    // edge (the contractor cell), and lblMjd spans the three number columns.
    if (member == SummaryMember::WithTarakonesh) {
        // The group's balance under its totals, across the three number columns.
        footer.setHeight(2 * kSumRowHeight);
        const int numbers = tableWidth - 3 * 1300;
        summaryStyled(footer.addLabel(QStringLiteral("lblMojodiGorooh"), QStringLiteral("موجودي گروه كالا"),
                                      {numbers - 2200, kSumRowHeight, 2200, kSumRowHeight}))
            ->setBorder(true);
        summaryStyled(footer.addLabel(QStringLiteral("lblMjd"), QString(), {numbers, kSumRowHeight, 3 * 1300, kSumRowHeight}))->setBorder(true);
    }

    // Each run restarts the row numbers and fills the frame.
    onReportStart([this] { frameStart(); });
    // The viewer's set-up at the start fits the page; each member takes its own zoom again
    // with every page header.
    pageHeader().onFormat([this] { viewer()->setZoom(summaryZoom(m_member)); });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
    onLinkClick([this](const QString &, const QString &link) { followLink(link); });
    detail().onFormat([this] { detailFormat(); });
    // The header handler only matters to WithTarakonesh, which numbers its rows within each group.
    group.onFormat([this] { groupHeaderFormat(); });
    footer.onFormat([this] { groupFooterFormat(); });
}

// These values persist on the one object across runs until the next call. followLink uses whatever
// was stored last.
void KardexSummaryReport::ReportIni(qint16 status, const QString &fdate, const QString &tdate, const QString &contractors)
{
    m_status = status;
    m_fdate = fdate;
    m_tdate = tdate;
    m_contractors = contractors;
}

void KardexSummaryReport::frameStart()
{
    m_rowCounter = 0;
    startKardexFrame(*this, summaryTitle(m_member));
}

void KardexSummaryReport::groupHeaderFormat()
{
    if (m_member == SummaryMember::WithTarakonesh)
        m_rowCounter = 0;
}

// For each row: its number, its hyperlink from the row's hyper column, and, for the rial item
// summary, the rate.
void KardexSummaryReport::detailFormat()
{
    const SummaryLayout layout = summaryLayout(m_member);
    // Only for SarjamKalaRial, a failure in numbering or in the link is swallowed so the rate
    // still prints. For every other member, such a failure propagates.
    const bool rial = m_member == SummaryMember::SarjamKalaRial;
    // In the rial summary each step goes on when another fails.
    try {
        label(QStringLiteral("lblradif"))->setCaption(QString::number(++m_rowCounter));
    } catch (const std::exception &) {
        if (!rial)
            throw;
    }
    try {
        if (layout.linkField) {
            const QVariant hyper = fieldValue(QStringLiteral("hyper"));
            // A null hyper value leaves the cell with no link.
            field(QString::fromLatin1(layout.linkField))->setHyperlink(dbvalue::isNull(hyper) ? QString() : dbvalue::toText(hyper));
        }
    } catch (const std::exception &) {
        if (!rial)
            throw;
    }
    if (rial) {
        try {
            field(QStringLiteral("F_Nerkh"))->setText(kardexRate(fieldValue(QStringLiteral("MandehRial")), fieldValue(QStringLiteral("Mandeh"))));
        } catch (const std::exception &) {
            // If the rate cannot be worked out, its cell is left empty.
            field(QStringLiteral("F_Nerkh"))->setText(QString());
        }
    }
}

void KardexSummaryReport::groupFooterFormat()
{
    if (m_member != SummaryMember::WithTarakonesh)
        return;
    // The totals are summed by the engine: their values stand before their texts are made.
    const auto total = [this](const char *name) {
        return dbvalue::toDecimal(field(QString::fromLatin1(name))->value()).value_or(Decimal());
    };
    // The group balance is the opening sum plus the MeghdareSadereh sum minus the MeghdareVaredeh
    // sum. For example, 100 + 40 - 15 prints 125.
    label(QStringLiteral("lblMjd"))
        ->setCaption(kardexText(total("FldMjdMojodiAvalDoreS") + total("F_MeghdareSaderehS") - total("F_MeghdareVaredehS")));
}

void KardexSummaryReport::followLink(const QString &link)
{
    using datalib::SpArg;
    // The link text is split on commas. Each member checks the count and shape of the parts and
    // returns without doing anything on a mismatch.
    const QStringList parts = link.split(u',');
    const auto isKey = [](const QString &t) { return kLinkKey.match(t).hasMatch(); };
    const auto isCode = [](const QString &t) { return kLinkCode.match(t).hasMatch(); };
    QString procedure;
    QList<SpArg> args;
    SummaryMember next = m_member;
    // Fills the 14 positional arguments of GetPaymankaInfo: the contractors are second, the item
    // is third and fourth, the period is seventh and eighth, and the status is ninth. The
    // thirteenth is a null decimal and the last is the mode.
    const auto summaryArgs = [&](const QString &contractors, const QString &item, qint32 mode) {
        args = {SpArg::in(QString(), DbType::Text),       SpArg::in(contractors, DbType::Text),
                SpArg::in(item, DbType::Text),            SpArg::in(item, DbType::Text),
                SpArg::in(QString(), DbType::Text),       SpArg::in(QString(), DbType::Text),
                SpArg::in(m_fdate, DbType::Text),         SpArg::in(m_tdate, DbType::Text),
                SpArg::in(qint32(m_status), DbType::Int32), SpArg::in(QString(), DbType::Text),
                SpArg::in(QString(), DbType::Text),       SpArg::in(QString(), DbType::Text),
                SpArg::in(QVariant(), DbType::Decimal),   SpArg::in(mode, DbType::Int32)};
    };
    switch (m_member) {
    case SummaryMember::SarjamKala:
    case SummaryMember::SarjamKalaRial:
        // The item summaries take exactly one code part, for example "A-102", together with the
        // stored contractors and mode 1. The result opens in the per-contractor member of the same
        // rial kind.
        if (parts.size() != 1 || !isCode(parts.at(0)))
            return;
        procedure = m_member == SummaryMember::SarjamKala ? QStringLiteral("dbo.GetPaymankaInfo") : QStringLiteral("dbo.GetPaymankaInfo_Rial");
        summaryArgs(m_contractors, parts.at(0).trimmed(), 1);
        next = m_member == SummaryMember::SarjamKala ? SummaryMember::Kardexpay : SummaryMember::KardexpayRial;
        break;
    case SummaryMember::Kardexpay:
    case SummaryMember::KardexpayRial:
        // The per-contractor members take two numeric keys and ignore any further parts. The
        // quantity member sends the period as well; the rial member sends only the keys and the
        // status.
        if (parts.size() < 2 || !isKey(parts.at(0)) || !isKey(parts.at(1)))
            return;
        if (m_member == SummaryMember::Kardexpay) {
            procedure = QStringLiteral("Sp_RptPayKardex4");
            args = {SpArg::in(QString(), DbType::Text), SpArg::in(parts.at(0).trimmed(), DbType::Decimal),
                    SpArg::in(parts.at(1).trimmed(), DbType::Decimal), SpArg::in(qint32(m_status), DbType::Int32),
                    SpArg::in(m_fdate, DbType::Text), SpArg::in(m_tdate, DbType::Text)};
        } else {
            procedure = QStringLiteral("dbo.Sp_RptPayKardex3");
            args = {SpArg::in(parts.at(0).trimmed(), DbType::Decimal), SpArg::in(parts.at(1).trimmed(), DbType::Decimal),
                    SpArg::in(qint32(m_status), DbType::Int32)};
        }
        break;
    case SummaryMember::MPPay:
        // The savings member takes a key and then a code, for example "12,K-7". The key stands in
        // as the contractor list, the mode is 5, and the rows open in the detailed savings member.
        if (parts.size() < 2 || !isKey(parts.at(0)) || !isCode(parts.at(1)))
            return;
        procedure = QStringLiteral("dbo.GetPaymankaInfo");
        summaryArgs(parts.at(0).trimmed(), parts.at(1).trimmed(), 5);
        next = SummaryMember::MPPayDetail;
        break;
    // The other members do not drill down.
    default:
        return;
    }
    datalib::Recordset rows;
    try {
        // The hourglass lasts only for the duration of the procedure call.
        core::Hourglass hourglass;
        rows = session::warehouseConnection().SPRecordset(procedure, args);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, caption());
        return;
    }
    // The quantity member opens the line report without rials, and the rial member opens the full
    // one. The lines are bound without group captions, and showing them starts a new run.
    if (m_member == SummaryMember::Kardexpay || m_member == SummaryMember::KardexpayRial) {
        // The document lines: the line member binds its fields and groups by item.
        KardexLineReport &lines =
            kardexReport(m_member == SummaryMember::Kardexpay ? KardexMember::KardexPayWithoutRial : KardexMember::KardexPay);
        lines.dataControl().setRecordset(rows);
        lines.bindKardexLines(false);
        lines.label(QStringLiteral("lblStatus"))->setCaption(kardexStatusLine(m_status));
        lines.Show();
        return;
    }
    openNext(next, rows);
}

// Gives the next member its rows and the status line, then shows it. Only the per-contractor
// members receive the stored values: the quantity member gets the status and the period, the rial
// member the status alone.
void KardexSummaryReport::openNext(SummaryMember next, const datalib::Recordset &rows)
{
    KardexSummaryReport &report = summaryReport(next);
    report.dataControl().setRecordset(rows);
    report.label(QStringLiteral("lblStatus"))->setCaption(kardexStatusLine(m_status));
    if (next == SummaryMember::Kardexpay)
        report.ReportIni(m_status, m_fdate, m_tdate);
    else if (next == SummaryMember::KardexpayRial)
        report.ReportIni(m_status);
    report.Show();
}

}  // namespace vemak::contractors
