/*
 * Builds the four cost printouts as layouts in code. Each maker starts from costReport's page
 * setup, adds a page header (title, firm line, an empty period-title label the caller fills, the
 * report date and time), lays out the detail band, and ends with a signature or reporter footer.
 * costColumns puts one caption label in the page header and one bound field in the detail band per
 * column, with x growing from 0. It also registers a detail format handler that rewrites the
 * amount fields each time a row is formatted. The firm line is one shared string that the makers
 * read while building, so setCostFirmLine has to run before a maker for that layout to show it.
 */
#include "reports/management/CostResultReports.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"

namespace vemak::reports {

using namespace reportman;

namespace {

const QString kCostReportFont = QStringLiteral("Tahoma");
constexpr int kCostReportWidth = 15638;  // A4 landscape within its margins
// Height of one caption or detail row. Every single-row label and field of these printouts uses
// it, so rows line up across sections.
constexpr int kCostReportRow = 300;

// A function-local static so one string exists from first use and is shared by the makers,
// costFirmLine and setCostFirmLine. It is returned by reference so the setter can assign through
// it.
QString &costFirm()
{
    static QString line = QStringLiteral("شركت توليد و شيمياي تورلو _ سهامي خاص");
    return line;
}

// Applies the shared font, alignment and border to a label or field and returns the same pointer.
// This lets a caller chain one more call such as setWordWrap or setSpecial. The template keeps the
// control's own type for that chained call.
template <class C>
C *costText(C *c, double size, bool bold, bool border = false, Align align = Align::Center)
{
    c->setFont(kCostReportFont, size, bold);
    c->setAlignment(align);
    c->setBorder(border);
    return c;
}

// A4 landscape with margins of 600 at the sides and 400 at top and bottom. The print width is
// fixed at kCostReportWidth, so every x position in the makers is measured inside it.
std::unique_ptr<Report> costReport(const char *name, const QString &title)
{
    auto r = std::make_unique<Report>();
    r->setObjectName(QString::fromLatin1(name));
    r->setCaption(title);
    r->setRightToLeft(true);
    PageSettings &page = r->pageSettings();
    page.paperSize = PaperSize::A4;
    page.orientation = Orientation::Landscape;
    page.leftMargin = page.rightMargin = 600;
    page.topMargin = page.bottomMargin = 400;
    r->setPrintWidth(kCostReportWidth);
    return r;
}

// Title, firm line, date and time, the period title and (optionally) the page number; the
// date and time are set each time the page header is formatted.
void costPageHeader(Report &r, const QString &title, bool pageNumber, int height)
{
    Section &ph = r.pageHeader();
    ph.setHeight(height);
    // Centres the 7000-wide title block: (15638 - 7000) / 2 = 4319. The title, firm line and
    // period label all share that x.
    const int mid = (kCostReportWidth - 7000) / 2;
    costText(ph.addLabel(QStringLiteral("lblTitle"), title, {mid, 0, 7000, 400}), 12, true);
    costText(ph.addLabel(QStringLiteral("lblFirm"), costFirm(), {mid, 400, 7000, kCostReportRow}), 10, true);
    costText(ph.addLabel(QStringLiteral("lblReportDate"), QString(), {mid, 720, 7000, kCostReportRow}), 10, true);
    // The date-and-time pair ends exactly at the print width: caption from 12638 for 1600, then
    // the value from 14238 for 1400, which reaches 15638.
    const int left = kCostReportWidth - 3000;
    costText(ph.addLabel(QStringLiteral("lblDateTimeCaption"), QStringLiteral("تاريخ و ساعت گزارش"), {left, 0, 1600, kCostReportRow}),
             8, false);
    costText(ph.addLabel(QStringLiteral("txtDateTime"), QString(), {left + 1600, 0, 1400, kCostReportRow}), 8, false);
    if (pageNumber) {
        costText(ph.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه "), {0, 0, 700, kCostReportRow}), 8, false);
        costText(ph.addField(QStringLiteral("txtPageNo"), QString(), {700, 0, 600, kCostReportRow}), 8, false)
            ->setSpecial(SpecialField::PageNumber);
    }
    // The handler holds a pointer to the report that owns this section, so the report must outlive
    // its formatting. The unique_ptr from costReport keeps its address fixed.
    Report *report = &r;
    ph.onFormat([report] { report->label(QStringLiteral("txtDateTime"))->setCaption(dataview::ReportDateTimeLine()); });
}

// Always adds the financial manager's signature at the far end of the width. `both` adds the
// industrial accounting head's signature at x = 0, which the profit-and-loss printout leaves out.
void costSignatures(Report &r, bool both)
{
    Section &pf = r.pageFooter();
    pf.setHeight(500);
    costText(pf.addLabel(QStringLiteral("lblSignMali"), QStringLiteral("امضاء مدير امور مالي"),
                         {kCostReportWidth - 3500, 100, 3500, kCostReportRow}),
             9, true);
    if (both)
        costText(pf.addLabel(QStringLiteral("lblSignSanati"), QStringLiteral("امضاء رئيس حسابداري صنعتي"), {0, 100, 3500, kCostReportRow}),
                 9, true);
}

// One printed column. A null caption adds no caption label, so the caller draws its own. `field`
// names the detail field, and its text from the third character on gives the caption label's name
// ("F_Tolid" gives "lblTolid"). `byValue` marks the amounts that are number-formatted each time a
// detail row is formatted.
struct CostReportColumn {
    const char16_t *caption;
    const char *field;
    const char *column;  // nullptr: the column stays empty
    int width;
    bool byValue;
};

// One caption row (from `top`) and one detail field per column, right to left; the fields
// formatted by value are rewritten each time the detail band is formatted.
void costColumns(Report &r, int top, int captionHeight, const QList<CostReportColumn> &columns)
{
    Section &ph = r.pageHeader();
    r.detail().setHeight(kCostReportRow);
    // Pointers to the fields to format. The list is captured by value into the handler below, so
    // it stays usable after this function returns.
    QList<Field *> byValue;
    int x = 0;
    for (const CostReportColumn &c : columns) {
        if (c.caption)
            costText(ph.addLabel(QStringLiteral("lbl") + QString::fromLatin1(c.field).mid(2), QString::fromUtf16(c.caption),
                                 {x, top, c.width, captionHeight}),
                     8, true, true)
                ->setWordWrap(true);
        // A null column gives a field with no data source. It prints as an empty bordered cell
        // that still keeps the column's width and border.
        Field *f = r.detail().addField(QString::fromLatin1(c.field), c.column ? QString::fromLatin1(c.column) : QString(),
                                       {x, 0, c.width, kCostReportRow});
        costText(f, 8, false, true);
        if (c.byValue)
            byValue.append(f);
        x += c.width;
    }
    // Runs for every detail row. It reformats only the fields flagged byValue and leaves codes and
    // names as they are.
    r.detail().onFormat([byValue] {
        for (Field *f : byValue)
            dataview::FormatNumberField(*f);
    });
}

}  // namespace

QString costFirmLine()
{
    return costFirm();
}

// Only affects layouts built after the call, because the makers read the line while building.
void setCostFirmLine(const QString &line)
{
    costFirm() = line;
}

// Builds the label in a fixed order: " گزارش ", the Shamsi month name for `month`, "  ماه ", "
// سال ", the year text, then `tail` unchanged. The month is narrowed to qint16 for
// ShamsiMonthName.
QString costPeriodTitle(int month, const QString &year, const QString &tail)
{
    return QStringLiteral(" گزارش ") + core::ShamsiMonthName(qint16(month)) + QStringLiteral("  ماه ") + QStringLiteral("  سال ") + year
           + tail;
}

std::unique_ptr<Report> makeRpt_BahayTamamShodeh()
{
    // Seventeen equal columns with captions 600 high from y = 1100. The header is 1800 high so
    // there is room for the title block above them.
    auto r = costReport("Rpt_BahayTamamShodeh", QStringLiteral("گزارش بهاي تمام شده"));
    costPageHeader(*r, QStringLiteral("گزارش بهاي تمام شده"), true, 1800);
    // w = 15638 / 17 = 919 by integer division. The 17 columns take 15623, leaving 15 units unused
    // at the end.
    const int w = kCostReportWidth / 17;
    costColumns(*r, 1100, 600,
                {{u"كد فروش", "F_ForooshCode", "ForooshCode", w, false},
                 {u"كد وماک", "F_kalaCode", "MahsolCode", w, false},
                 {u"كد مركز ارزش مالي", "F_MaliCode", "CostCode", w, false},
                 {u"گروه كالا", "F_GKala", "Goroohekala", w, false},
                 {u"شرح كالا", "F_KalaName", "KalaName", w, false},
                 {u"تعداد در كارتن", "F_NoInpackage", "NoInpackage", w, false},
                 {u"توليد  (بطري)", "F_Tolid", "Tedadbotry", w, false},
                 {u"مواد اوليه", "F_mavadAvliyeh", "Mavadavaliyeh", w, true},
                 {u"كارتن", "F_Kartoon", "kartoon", w, true},
                 {u"بطري", "F_Botry", "botry", w, true},
                 {u"درب", "F_Darb", "darb", w, true},
                 {u"اتيكت", "F_Etiket", "Etiket", w, true},
                 {u"دستمزد", "F_Dasmozd", "dastmozd", w, true},
                 {u"سربار", "F_sarbar", "Sarbar", w, true},
                 {u"كارمزد", "F_karmozd", "Karmozd", w, true},
                 {nullptr, "F_JamMahsol", "Ghaymat", w, true},
                 {nullptr, "F_VahedMahsol", "GhaymatVahed", w, true}});
    // The last two columns share "قيمت تمام شده" above their own captions.
    Section &ph = r->pageHeader();
    // The shared caption spans columns 15 and 16: x = 15 × 919 = 13785, width 1838. It fills the
    // top half (1100 to 1400) of the 600-high caption area, and the two captions below fill 1400
    // to 1700.
    costText(ph.addLabel(QStringLiteral("lblGhaymat"), QStringLiteral("قيمت تمام شده"), {15 * w, 1100, 2 * w, 300}), 8, true, true);
    costText(ph.addLabel(QStringLiteral("lblJamMahsol"), QStringLiteral("جمع محصول"), {15 * w, 1400, w, 300}), 8, true, true);
    costText(ph.addLabel(QStringLiteral("lblVahedMahsol"), QStringLiteral("واحد محصول"), {16 * w, 1400, w, 300}), 8, true, true);
    costSignatures(*r, true);
    return r;
}

// Six identity columns, six period groups of three measures and one closing total make 25 columns.
// The header is 1800 high like the cost printout.
std::unique_ptr<Report> makeRpt_kalaSakhtehShodeh()
{
    auto r = costReport("Rpt_kalaSakhtehShodeh", QStringLiteral("گزارش كالاي ساخته شده طي دوره"));
    costPageHeader(*r, QStringLiteral("گزارش كالاي ساخته شده طي دوره"), true, 1800);
    // w = 15638 / 25 = 625.
    const int w = kCostReportWidth / 25;
    QList<CostReportColumn> columns = {{u"كد فروش", "F_ForooshCode", "ForooshCode", w, false},
                                       {u"كد وماک", "F_kalaCode", "KalaCode", w, false},
                                       {u"كد مركز ارزش مالي", "F_MaliCode", nullptr, w, false},
                                       {u"گروه كالا", "F_GKala", "GName", w, false},
                                       {u"شرح كالا", "F_KalaName", "KalaName", w, false},
                                       {u"تعداد در كارتن", "F_NoInpackage", "NoInPackage", w, false}};
    // The `group` text is the column-name stem. Each measure adds "_Tedadbotry", "_Nerkh" or
    // "_Rial" to it, in that order.
    static const struct {
        const char16_t *caption;
        const char *group;
        const char16_t *measures[3];
    } groups[6] = {{u"موجودي اول دوره", "MojodiAvaldore", {u"تعداد بطري ", u"نرخ", u"مبلغ"}},
                   {u"توليد طي دوره", "Tolid", {u"تعداد بطري", u"نرخ", u"مبلغ"}},
                   {u"موجودي آماده فروش", "Mojodi_Ready", {u"تعداد بطري", u"نرخ", u"مبلغ"}},
                   {u"فروش طي دوره", "Sale", {u"تعداد بطري ", u"نرخ", u"مبلغ"}},
                   {u"برگشت از فروش", "R_Sale", {u"تعداد بطري", u"نرخ", u"مبغ"}},
                   {u"موجودي آخر دوره", "FinalMojodi", {u"تعداد بطري", u"نرخ", u"مبلغ"}}};
    // Static and filled only once. The const char pointers handed to the column list stay valid
    // after the function returns, and building the layout again does not grow the list.
    static QList<QByteArray> names;
    if (names.isEmpty())
        for (const auto &g : groups)
            for (const char *m : {"_Tedadbotry", "_Nerkh", "_Rial"}) {
                // Appends each column name and then its field name right after it, so index 2k
                // holds a column and index 2k+1 holds its "F_" field.
                names.append(QByteArray(g.group) + m);
                names.append("F_" + names.last());
            }
    // Index (g × 3 + m) × 2 picks the column name. For example, g = 1 and m = 2 gives index 10,
    // "Tolid_Rial", and index 11, "F_Tolid_Rial". Only g < 5 is formatted by value, so the
    // end-of-period group prints raw.
    for (int g = 0; g < 6; ++g)
        for (int m = 0; m < 3; ++m)
            columns.append({groups[g].measures[m], names[(g * 3 + m) * 2 + 1].constData(), names[(g * 3 + m) * 2].constData(), w, g < 5});
    columns.append({u"قيمت تمام شده كالاي فروش رفته", "F_bahayTamamShodeh", "BahayTamamShodeh", w, false});
    // The captions sit in the lower row (1400, height 400). The group headings added below take
    // the row from 1100 to 1400.
    costColumns(*r, 1400, 400, columns);
    Section &ph = r->pageHeader();
    // Each group heading spans its three measures. Group g starts at (6 + 3g) × w, so group 0
    // starts at 6 × 625 = 3750 and is 1875 wide.
    for (int g = 0; g < 6; ++g)
        costText(ph.addLabel(QStringLiteral("lblGroup%1").arg(g + 1), QString::fromUtf16(groups[g].caption), {(6 + 3 * g) * w, 1100, 3 * w, 300}),
                 8, true, true);
    // The identity captions and the last one span both caption rows.
    for (int i = 0; i < ph.controlCount(); ++i)
        if (Control *c = ph.controlAt(i);
            c->name().startsWith(u"lbl") && c->top() == 1400 && (c->left() < 6 * w || c->left() >= 24 * w)) {
            // Identity captions (x below 6w = 3750) and the closing-total caption (x from 24w =
            // 15000) move up to 1100 and grow to 700, covering both caption rows. Group headings
            // start at 1100 and header lines at 0, 400 or 720, so neither matches the top of 1400.
            c->setTop(1100);
            c->setHeight(700);
        }
    costSignatures(*r, true);
    return r;
}

std::unique_ptr<Report> makeRpt_SodZiyan()
{
    // Builds its own page header (1100 high, no page number) and puts the whole statement into one
    // detail band instead of columns.
    auto r = costReport("Rpt_SodZiyan", QStringLiteral("گزارش سود و زيان"));
    Section &ph = r->pageHeader();
    ph.setHeight(1100);
    costText(ph.addLabel(QStringLiteral("lblTitle"), QStringLiteral("گزارش سود و زيان"), {4000, 0, 3500, 400}), 12, true);
    costText(ph.addLabel(QStringLiteral("lblReportDate"), QString(), {7500, 0, 5000, 400}), 10, true);
    costText(ph.addLabel(QStringLiteral("lblFirm"), costFirm(), {4000, 450, 8500, kCostReportRow}), 10, true);
    costText(ph.addLabel(QStringLiteral("lblDateTimeCaption"), QStringLiteral("تاريخ و ساعت گزارش"),
                         {kCostReportWidth - 3000, 0, 1600, kCostReportRow}),
             8, false);
    costText(ph.addLabel(QStringLiteral("txtDateTime"), QString(), {kCostReportWidth - 1400, 0, 1400, kCostReportRow}), 8, false);
    Report *report = r.get();
    // Like the shared page header, this rewrites the date and time each time the header is
    // formatted.
    ph.onFormat([report] { report->label(QStringLiteral("txtDateTime"))->setCaption(dataview::ReportDateTimeLine()); });

    // Each of the 26 lines has a caption and `cell`, the one of five amount columns its value
    // prints in. Cell 0 is a heading with no amount and no column.
    static const struct {
        const char16_t *caption;
        int cell;  // 0: a heading
        const char *column;
    } lines[26] = {{u"فروش كل", 4, "Sale_Rial"},
                   {u"برگشت از فروش و تخفيفات", 4, "R_Sale_Rial"},
                   {u"فروش خالص", 5, "F_Sale_Rial"},
                   {u"بهاي تمام شده كالاي فروش رفته", 0, nullptr},
                   {u"موجودي محصول اول دوره", 4, "MojodiMahsol_AvalDoreh"},
                   {u"بهاي تمام شده كالاي ساخته شده طي دوره", 0, nullptr},
                   {u"موجودي مواد اول دوره", 1, "MojodiMavad_AvalDoreh"},
                   {u"مواد اوليه خريداري شده طي دوره", 1, "MavadAval_KharidaryShodeh"},
                   {u"موجودي مواد آخر دوره", 1, "MavadAval_FinalDore"},
                   {u"مواد اوليه مصرف شده", 2, "MavadAval_MasrafShodeh"},
                   {u"هزينه دستمزد", 2, "Dastmozd"},
                   {u"سربار", 2, "SarBar"},
                   {u"جمع هزينهاي توليد", 3, "JamHazinehayTolid"},
                   {u"كالاي خريداري شده طي دوره", 4, "KalaKharidariShodeh"},
                   {u"بهاي تمام شده كالاي ساخته شده  طي دوره", 4, "BahayTamamShodehKala_SakhteShodehTayDore"},
                   {u"بهاي كالاي تمام شده آماده براي فروش", 4, "BahayTamamShodehKala_ReadySale"},
                   {u"موجودي محصول آخر دوره", 4, "MojodiMahsol_Final"},
                   {u"بهاي تمام شده كالاي فروش رفته", 5, "BahayTamamShodehKala_Sale"},
                   {u"سود ناويژه", 5, "Sod_N"},
                   {u"هزينه هاي اداري و تشكيلاتي", 4, "Hazinehay_Edari"},
                   {u"هزينه هاي توزيع و فروش", 4, "Hazinehay_Sale"},
                   {u"جمع هزينه هاي عملياتي", 5, "Sum_Hazinehay_Amaliyati"},
                   {u"سود عملياتي", 5, "Sod_Amliyati"},
                   {u"هزينه هاي مالي", 4, "Mali_Hazine"},
                   {u"ساير هزينه ها و در آمدها", 4, "Other_Hazine"},
                   {u"سود قبل از ماليات", 5, "Sod_BeforeTax"}};
    // A 3600-wide caption plus five cells of 2400 gives 15600, just inside the 15638 print width.
    constexpr int kLine = 360, kCell = 2400, kCaption = 3600;
    Section &d = r->detail();
    // 26 lines × 360 + 100 = 9460. The detail band holds the full statement, so each record prints
    // it once.
    d.setHeight(26 * kLine + 100);
    QList<Field *> amounts;
    for (int i = 0; i < 26; ++i) {
        // Headings (cell 0) print bold. Every caption is right-aligned and borderless.
        costText(d.addLabel(QStringLiteral("lblLine%1").arg(i + 1), QString::fromUtf16(lines[i].caption), {0, i * kLine, kCaption, kLine}),
                 9, lines[i].cell == 0, false, Align::Right);
        // Headings get no cells. Every other line gets all five bordered cells so the grid lines
        // stay unbroken, and only the cell numbered in `cell` is a bound field. For example, "فروش
        // خالص" with cell 5 gets its field at x = 3600 + 4 × 2400 = 13200.
        for (int cell = 1; cell <= 5 && lines[i].cell; ++cell) {
            const QRect place{kCaption + (cell - 1) * kCell, i * kLine, kCell, kLine};
            if (cell == lines[i].cell) {
                // The field takes the column's name as its own name, so each amount is bound and
                // named by its column.
                Field *f = d.addField(QString::fromLatin1(lines[i].column), QString::fromLatin1(lines[i].column), place);
                amounts.append(costText(f, 9, false, true));
            } else {
                costText(d.addLabel(QStringLiteral("lblCell%1_%2").arg(i + 1).arg(cell), QString(), place), 9, false, true);
            }
        }
    }
    // Runs per record and writes each bound amount back with "#,#" grouping.
    d.onFormat([amounts] {
        for (Field *f : amounts)
            f->setText(formatValue(f->value(), QStringLiteral("#,#")));
    });
    // Only the financial manager's signature.
    costSignatures(*r, false);
    return r;
}

std::unique_ptr<Report> makeRpt_RizResiddaryaftmahsolaztolid()
{
    // Unlike the other three, this layout groups the rows by document and reports subtotals, and
    // it sets up its own viewer and toolbar handling.
    auto r = costReport("Rpt_RizResiddaryaftmahsolaztolid", QStringLiteral("گزارش ريز بهاي تمام شده محصولات"));
    const core::SessionState &s = core::session();
    Section &ph = r->pageHeader();
    ph.setHeight(1000);
    const int mid = (kCostReportWidth - 8000) / 2;
    // The title and the company name from the session go on two lines joined by "\r\n". Word wrap
    // lets the 700-high label show both.
    costText(ph.addLabel(QStringLiteral("lblTitle"),
                         QStringLiteral("گزارش ريز بهاي تمام شده محصولات") + QStringLiteral("\r\n") + QStringLiteral(" شركت ")
                             + s.gCompanyName,
                         {mid, 0, 8000, 700}),
             12, true)
        ->setWordWrap(true);
    costText(ph.addLabel(QStringLiteral("lblDateTimeCaption"), QStringLiteral("تاريخ و ساعت گزارش"),
                         {kCostReportWidth - 3000, 0, 1600, kCostReportRow}),
             8, false);
    // The date and time are written once, when the layout is built, not on each header format as
    // in the other printouts.
    costText(ph.addLabel(QStringLiteral("txtDateTime"), dataview::ReportDateTimeLine(), {kCostReportWidth - 1400, 0, 1400, kCostReportRow}),
             8, false);
    costText(ph.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه "), {0, 0, 700, kCostReportRow}), 8, false);
    costText(ph.addField(QStringLiteral("txtPageNo"), QString(), {700, 0, 600, kCostReportRow}), 8, false)
        ->setSpecial(SpecialField::PageNumber);

    // The outer group breaks on VemakName. Its header carries the product name label the caller
    // fills and the bound name field.
    Section &warehouse = r->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("VemakName"));
    warehouse.setHeight(400);
    costText(warehouse.addLabel(QStringLiteral("lblMahsolCaption"), QStringLiteral("محصول"), {0, 50, 900, kCostReportRow}), 9, true);
    costText(warehouse.addLabel(QStringLiteral("lblMahsolName"), QString(), {900, 50, 5000, kCostReportRow}), 9, false, false, Align::Right);
    costText(warehouse.addLabel(QStringLiteral("lblVemakCaption"), QStringLiteral("نام وماک"), {6200, 50, 1100, kCostReportRow}), 9, true);
    costText(warehouse.addField(QStringLiteral("F_VemakName"), QStringLiteral("Vemakname"), {7300, 50, 4000, kCostReportRow}), 9, false,
             false, Align::Right);

    // The inner group starts a new header for each Shomareh. The 750 height holds the document
    // heads at y = 30 and the column captions at y = 420.
    Section &document = r->addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("Shomareh"));
    document.setHeight(750);
    const struct {
        const char16_t *caption;
        const char *field;
        const char *column;
    } heads[4] = {{u"شماره سند", "F_Shomareh", "Shomareh"},
                  {u"تاريخ رسيد", "F_Moaserdate", "MoaserDate"},
                  {u"تعداد توليد  بطري", "F_TedatTolid", "TedadBotry"},
                  {u"تعداد در كارتن", "F_NoInpackage", "NoInpackage"}};
    // Four caption-and-value pairs across the header, every 3000 units: caption at i × 3000 and
    // value at i × 3000 + 1500, each 1500 wide.
    for (int i = 0; i < 4; ++i) {
        costText(document.addLabel(QStringLiteral("lblHead%1").arg(i + 1), QString::fromUtf16(heads[i].caption),
                                   {i * 3000, 30, 1500, kCostReportRow}),
                 9, true);
        costText(document.addField(QString::fromLatin1(heads[i].field), QString::fromLatin1(heads[i].column),
                                   {i * 3000 + 1500, 30, 1500, kCostReportRow}),
                 9, false);
    }
    const struct {
        const char16_t *caption;
        const char *field;
        const char *column;
        int width;
    } cols[6] = {{u"كد كالا", "F_KalaCode", "KalaCode", 1500}, {u"نام كالا", "F_KalaName", "kalaName", 4500},
                 {u"مقدار", "F_Meghdar", "NesbatMeghdar", 1800}, {u"مبلغ", "F_Rial", "NesbatRial", 2000},
                 {u"نرخ", "F_Nerkh", "Nerkh", 1800},         {u"نوع ساختار", "F_Type", "Type", 2000}};
    r->detail().setHeight(kCostReportRow);
    // rialAt records where the NesbatRial column starts: 1500 + 4500 + 1800 = 7800. The totals
    // print under it, and their captions fill the width to its left.
    int x = 0, rialAt = 0;
    for (const auto &c : cols) {
        costText(document.addLabel(QStringLiteral("lblCol") + QString::fromLatin1(c.field).mid(2), QString::fromUtf16(c.caption),
                                   {x, 420, c.width, kCostReportRow}),
                 8, true, true);
        costText(r->detail().addField(QString::fromLatin1(c.field), QString::fromLatin1(c.column), {x, 0, c.width, kCostReportRow}), 8,
                 false, true);
        if (qstrcmp(c.column, "NesbatRial") == 0)
            rialAt = x;
        x += c.width;
    }
    // partner() is the group's footer section. The per-document total prints in it.
    Section &documentEnd = *document.partner();
    documentEnd.setHeight(400);
    costText(documentEnd.addLabel(QStringLiteral("lblRialS"), QStringLiteral("سرجمع ريال"), {0, 50, rialAt, kCostReportRow}), 9, true,
             false, Align::Left);
    Field *perDocument = documentEnd.addField(QStringLiteral("F_RialS"), QStringLiteral("NesbatRial"), {rialAt, 50, 2000, kCostReportRow});
    // A subtotal reset at each GroupHeader2, so it sums NesbatRial for one document only.
    costText(perDocument, 9, true, true)->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader2"));
    perDocument->setOutputFormat(QStringLiteral("#,#"));
    Section &warehouseEnd = *warehouse.partner();
    warehouseEnd.setHeight(400);
    costText(warehouseEnd.addLabel(QStringLiteral("lblRialSAll"), QStringLiteral("سرجمع كل ريال"), {0, 50, rialAt, kCostReportRow}), 9,
             true, false, Align::Left);
    Field *running = warehouseEnd.addField(QStringLiteral("F_RialSAll"), QStringLiteral("NesbatRial"), {rialAt, 50, 2000, kCostReportRow});
    // A grand total with SummaryRunning::All and no reset group. Each warehouse footer shows the
    // sum of every row printed so far, not that warehouse's share alone.
    costText(running, 9, true, true)->setSummary(SummaryType::GrandTotal, SummaryFunc::Sum, SummaryRunning::All);
    running->setOutputFormat(QStringLiteral("#,#"));

    Section &pf = r->pageFooter();
    pf.setHeight(400);
    costText(pf.addLabel(QStringLiteral("lblReporterCaption"), QStringLiteral(" : گزارش گيرنده "), {0, 50, 1500, kCostReportRow}), 9, true);
    // The reporting user's name is taken from the session when the layout is built.
    costText(pf.addLabel(QStringLiteral("lblReporter"), s.gUserName, {1500, 50, 3000, kCostReportRow}), 9, false, false, Align::Right);

    Report *report = r.get();
    // When the report starts, the shared viewer setup runs on it, then the zoom is set to 90.
    report->onReportStart([report] {
        bool flag = true;
        dataview::SetupReportViewer(*report, flag);
        report->viewer()->setZoom(90);
    });
    // Every toolbar click is passed to the shared report toolbar handler.
    report->onToolbarClick([report](ToolbarTool &tool) { dataview::HandleReportToolbar(*report, tool); });
    return r;
}

}  // namespace vemak::reports
