/*
 * Lays out the daily profit-and-loss report in code and fills it per record. The constructor
 * builds a page header with dates and clock, and a bordered heading row. It also builds one detail
 * band holding a row for each entry of kLines and eleven chart bars with value and legend labels.
 * kLines drives the rows, the share markers and the chart slots alike. At each detail format,
 * formatDetail writes the percentages and FillCostShareChart sizes the bars from the same shares.
 * instance keeps one report alive until its viewer closes.
 */
#include "reports/management/rptsodrozaneh.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "dataview/ReportCall.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"

#include <QColor>
#include <cmath>

namespace vemak::reports {

using namespace reportman;

// Each nonzero share number from 1 to 11 appears once and picks that row's marker, chart slot and
// legend line; rows with 0 get no marker and stay off the chart.
const rptsodrozaneh::Line rptsodrozaneh::kLines[22] = {
    {u"فروش", "sale", 0},
    {u"فروش خالص", "SaleKhales", 0},
    {u"مواد اوليه", "Mavad", 0},
    {u"كارتن", "kartoon", 0},
    {u"بطري", "botry", 0},
    {u"درب", "darb", 0},
    {u"اتيكت", "etiket", 0},
    {u"مبلغ مغايرت فرمولاسيون با مصرف واقعي", "Moghayeratformul", 0},
    {u"جمع كل مواد اوليه", "rialmavad", 1},
    {u"سر بار ثابت ", "sarbarsabet", 2},
    {u"سر بار متغير", "sarbarmotaghayer", 3},
    {u"دستمزد ثابت", "dastmozdsabet", 4},
    {u"كار مزد", "karmozd", 5},
    {u"جمع هزينه هاي توليدي غير از مواد اوليه", "jamhazinehabejozmavad", 0},
    {u"سود ناويژه", "SodNakhales", 0},
    {u" هزينه هاي اداري", "edarisabet", 6},
    {u"توزيع و فروش ثابت", "salesabet", 7},
    {u"توزيع و فروش متغير", "ForooshMotaghayer", 8},
    {u"مالي", "malisabet", 9},
    {u"هزينه تبليغات", "hazinehtabligh", 10},
    {u"جمع هزينه ها", "jamhazineha", 0},
    {u"سود خالص", "sod", 11},
};

namespace {

constexpr int kSodWidth = 10706;  // A4 portrait within 600-twip margins
constexpr int kSodRow = 320;
constexpr int kSodMarker = 900, kSodCaption = 3800, kSodAmount = 2000, kSodPercent = 1100;
// The chart takes the width left after the four columns and a 150 gap: 900 + 3800 + 2000 + 1100 +
// 150 = 7950, leaving 10706 − 7950 = 2756.
constexpr int kSodChartLeft = kSodMarker + kSodCaption + kSodAmount + kSodPercent + 150;  // from the right edge
constexpr int kSodChartWidth = kSodWidth - kSodChartLeft;
constexpr int kSodBarTop = 350, kSodBarHeight = 3400, kSodLegendTop = 4250, kSodLegendRow = 215;

const QString kSodFace = QStringLiteral("Zar");
const QString kSodTitleFace = QStringLiteral("Koodak");

QPointer<rptsodrozaneh> &sodInstance()
{
    // A guarded pointer, so it reads null once the report has been deleted; instance relies on
    // this to notice a closed viewer.
    static QPointer<rptsodrozaneh> one;
    return one;
}

QColor sodBarColour(int k)
{
    // Hues step 33 degrees per slot; slot 11 wraps to 363 mod 360 = 3.
    return QColor::fromHsv((k * 33) % 360, 170, 215);
}

template <class C>
C *sodText(C *c, const QString &face, double size, bool bold, Align align = Align::Center)
{
    c->setFont(face, size, bold);
    c->setAlignment(align);
    return c;
}

// Amounts, shares and dates read left to right, so a minus stays in front of its number.
template <class C>
C *sodNumberText(C *c, double size, Align align = Align::Center)
{
    sodText(c, QStringLiteral("Tahoma"), size, false, align)->setTextDirection(Qt::LeftToRight);
    return c;
}

// The number a text reads as; none for an empty or non-numeric text.
std::optional<double> sodNumber(const QVariant &v)
{
    // A null value gives none before any text conversion; a text that does not parse, empty
    // included, also gives none.
    if (dbvalue::isNull(v))
        return std::nullopt;
    bool ok = false;
    const double d = dbvalue::toText(v).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

QString rptsodrozaneh::maskedDate(const QString &digits)
{
    const QString t = digits.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return t;
    const QString d = QString::number(n);
    // Under five digits the number stays as it is; otherwise the last four digits become month and
    // day and the rest the year, so 14020315 gives 1402/03/15. Leading zeros vanish in the number
    // conversion. An already masked text fails to parse and comes back unchanged, so masking twice
    // changes nothing.
    return d.size() < 5 ? d : d.left(d.size() - 4) + u'/' + d.mid(d.size() - 4, 2) + u'/' + d.right(2);
}

std::optional<double> rptsodrozaneh::share(const QVariant &amount, const QVariant &sale)
{
    const std::optional<double> a = sodNumber(amount);
    const std::optional<double> s = sodNumber(sale);
    // A missing amount, a missing sale or a zero sale all give none, so nothing is divided by zero
    // and the printed share stays empty.
    if (!a || !s || *s == 0)
        return std::nullopt;
    // x is the share in hundredths of a percent: amount 1234.5 of sale 10000 gives x = 1234.5, so
    // rounding x to a whole number rounds the share to two decimals.
    const double x = 100.0 * *a / *s * 100.0;
    double whole = std::floor(x);
    const double fraction = x - whole;
    // A tie within the arithmetic's noise goes to the even digit.
    const double eps = 1e-9 * std::max(1.0, std::fabs(x));
    if (std::fabs(fraction - 0.5) <= eps)
        whole += std::fmod(whole, 2.0) == 0 ? 0 : 1;
    else
        whole = std::round(x);
    const double r = whole / 100.0;
    return r == 0 ? 0.0 : r;
}

QString rptsodrozaneh::shareText(const std::optional<double> &share)
{
    if (!share)
        return {};
    QString t = QString::number(*share, 'f', 2);
    // Trailing zeros and then a bare point are cut: 12.50 becomes 12.5 and 100.00 becomes 100. The
    // loop stops once the point is gone, so the zeros of 100 stay.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    // A small negative share that rounds to zero prints as -0.00, is cut to -0 and shown as 0.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

rptsodrozaneh::rptsodrozaneh()
{
    setObjectName(QStringLiteral("rptsodrozaneh"));
    setCaption(QStringLiteral("گزارش سر جمع  سود زيان روزانه"));
    setRightToLeft(true);
    PageSettings &page = pageSettings();
    page.paperSize = PaperSize::A4;
    page.orientation = Orientation::Portrait;
    page.leftMargin = page.rightMargin = 600;
    page.topMargin = page.bottomMargin = 500;
    setPrintWidth(kSodWidth);

    Section &ph = pageHeader();
    ph.setHeight(1200);
    sodText(ph.addLabel(QStringLiteral("lblTitle"), caption(), {3000, 0, 4700, 450}), kSodTitleFace, 14, true);
    sodText(ph.addLabel(QStringLiteral("lblAzTarikh"), QStringLiteral("از تاريخ"), {0, 550, 900, kSodRow}), kSodFace, 10, true, Align::Right);
    sodNumberText(ph.addLabel(QStringLiteral("txtAzTarikh"), QString(), {900, 550, 1400, kSodRow}), 9);
    sodText(ph.addLabel(QStringLiteral("lblTaTarikh"), QStringLiteral("تا تاريخ"), {0, 850, 900, kSodRow}), kSodFace, 10, true, Align::Right);
    sodNumberText(ph.addLabel(QStringLiteral("txtTaTarikh"), QString(), {900, 850, 1400, kSodRow}), 9);
    sodText(ph.addLabel(QStringLiteral("lblTarikh"), QStringLiteral(":تاريخ"), {kSodWidth - 900, 550, 900, kSodRow}), kSodFace, 10, true);
    sodNumberText(ph.addLabel(QStringLiteral("txtTarikh"), QString(), {kSodWidth - 2400, 550, 1500, kSodRow}), 9);
    sodText(ph.addLabel(QStringLiteral("lblSaat"), QStringLiteral(":ساعت"), {kSodWidth - 900, 850, 900, kSodRow}), kSodFace, 10, true);
    sodNumberText(ph.addLabel(QStringLiteral("txtSaat"), QString(), {kSodWidth - 2400, 850, 1500, kSodRow}), 9);
    // On each header format it writes today's date and the clock and masks the two range dates
    // Fill stored as digits.
    ph.onFormat([this] {
        label(QStringLiteral("txtTarikh"))->setCaption(maskedDate(core::TodayShamsi()));
        label(QStringLiteral("txtSaat"))->setCaption(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
        for (const char *name : {"txtTaTarikh", "txtAzTarikh"}) {
            Label *l = label(QString::fromLatin1(name));
            l->setCaption(maskedDate(l->caption()));
        }
    });

    Section &gh = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    gh.setHeight(kSodRow + 140);
    const struct {
        const char *name;
        const char16_t *text;
        int left, width;
    } headings[] = {{"lblNemodar", u"نمودار", 0, kSodMarker},
                    {"lblSharh", u"شرح", kSodMarker, kSodCaption},
                    {"lblMablagh", u"ميليون ريال", kSodMarker + kSodCaption, kSodAmount},
                    {"lblDarsad", u"درصد", kSodMarker + kSodCaption + kSodAmount, kSodPercent}};
    for (const auto &h : headings)
        sodText(gh.addLabel(QString::fromLatin1(h.name), QString::fromUtf16(h.text), {h.left, 0, h.width, kSodRow + 80}), kSodFace, 10, true)
            ->setBorder(true);
    gh.partner()->setHeight(0);

    Section &d = detail();
    // One band holds all 22 rows (22 × 320 + 100 = 7140), with the chart placed beside them in the
    // same band.
    d.setHeight(22 * kSodRow + 100);
    for (int i = 0; i < 22; ++i) {
        const Line &l = kLines[i];
        const QString field = QString::fromLatin1(l.field);
        const int top = i * kSodRow;
        if (l.share)
            sodText(d.addLabel(QStringLiteral("lblMarker%1").arg(l.share), QString::number(l.share), {300, top + 40, 300, kSodRow - 80}),
                    QStringLiteral("Tahoma"), 7, true)
                ->setBorder(true);
        sodText(d.addLabel(QStringLiteral("lblCaption_") + field, QString::fromUtf16(l.caption), {kSodMarker, top, kSodCaption, kSodRow}),
                kSodFace, 9, l.share == 0 && i > 0 && kLines[i - 1].share != 0, Align::Right);
        Field *amount = d.addField(QStringLiteral("txt_") + field, field, {kSodMarker + kSodCaption, top, kSodAmount, kSodRow});
        sodNumberText(amount, 9)->setOutputFormat(QStringLiteral("#,##0"));
        amount->setBorder(true);
        // The sale row's percentage is fixed at 100; formatDetail writes rows 1 to 21 and never
        // touches it.
        sodNumberText(d.addLabel(QStringLiteral("lblPercent_") + field, i == 0 ? QStringLiteral("100") : QString(),
                                 {kSodMarker + kSodCaption + kSodAmount, top, kSodPercent, kSodRow}),
                      9)
            ->setBorder(true);
    }
    // Each of the 11 slots is 2756 / 11 = 250 wide, and its bar covers the middle two thirds (166
    // wide, 41 in). Bars start at zero height until FillCostShareChart sizes them.
    const int slot = kSodChartWidth / kShares;
    for (int k = 1; k <= kShares; ++k) {
        const int left = kSodChartLeft + (k - 1) * slot;
        Shape *bar = d.addShape(QStringLiteral("shpBar%1").arg(k), {left + slot / 6, kSodBarTop, slot * 2 / 3, 0});
        bar->setBackColor(sodBarColour(k));
        bar->setLineWidth(0);
        sodNumberText(d.addLabel(QStringLiteral("lblValue%1").arg(k), QString(), {left - 40, kSodBarTop, slot + 80, 200}), 5);
        // Legend lines stack 215 apart from 4250, the eleventh at 4250 + 10 × 215 = 6400, below
        // the bar area that ends at 350 + 3400 = 3750.
        const int legendTop = kSodLegendTop + (k - 1) * kSodLegendRow;
        Shape *key = d.addShape(QStringLiteral("shpLegend%1").arg(k), {kSodChartLeft + 60, legendTop + 50, 120, 120});
        key->setBackColor(sodBarColour(k));
        key->setLineWidth(0);
        sodNumberText(d.addLabel(QStringLiteral("lblLegend%1").arg(k), QString(), {kSodChartLeft + 260, legendTop, kSodChartWidth - 300, kSodLegendRow}),
                      7, Align::Right);
    }
    d.addLine(QStringLiteral("linBase"), QLine(kSodChartLeft, kSodBarTop, kSodWidth, kSodBarTop));
    d.onFormat([this] { formatDetail(); });

    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
        // The page is read whole: the set-up's page-width zoom gives way to 100.
        viewer()->setZoom(100);
    });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

rptsodrozaneh &rptsodrozaneh::instance()
{
    QPointer<rptsodrozaneh> &one = sodInstance();
    if (!one) {
        one = new rptsodrozaneh;
        // Deleting the report when its viewer closes clears the guarded pointer, so the next call
        // builds a fresh report.
        connect(one.data(), &Report::viewerClosed, one.data(), &QObject::deleteLater);
    }
    return *one;
}

rptsodrozaneh *rptsodrozaneh::existing()
{
    return sodInstance().data();
}

void rptsodrozaneh::Fill(const QString &fromDate, const QString &toDate)
{
    datalib::Connection &connection = *core::session().gConnection;
    dataview::ReportCall call(QStringLiteral("sp_RptSoodAndZiyan"));
    // The first argument is an empty text and the last the small integer 1; the dates go as the
    // unmasked digit texts.
    call << dataview::ReportArg::text(QString()) << dataview::ReportArg::text(fromDate, false) << dataview::ReportArg::text(toDate, false)
         << dataview::ReportArg::int16(1);
    dataControl().setRecordset(call.execute(connection));
    // The labels get raw digits here; the header's format handler masks them for printing.
    label(QStringLiteral("txtAzTarikh"))->setCaption(fromDate);
    label(QStringLiteral("txtTaTarikh"))->setCaption(toDate);
    setMaximized(true);
    Show(false);
}

void rptsodrozaneh::formatDetail()
{
    const QVariant sale = fieldValue(QStringLiteral("sale"));
    for (int i = 1; i < 22; ++i) {
        const QString field = QString::fromLatin1(kLines[i].field);
        label(QStringLiteral("lblPercent_") + field)->setCaption(shareText(share(fieldValue(field), sale)));
    }
    FillCostShareChart();
}

void rptsodrozaneh::FillCostShareChart()
{
    const QVariant sale = fieldValue(QStringLiteral("sale"));
    std::optional<double> shares[kShares];
    double largest = 0;
    for (const Line &l : kLines) {
        if (!l.share)
            continue;
        // Each share is stored at its kLines share number minus one. largest keeps the biggest
        // absolute share and stays 0 when there is none.
        shares[l.share - 1] = share(fieldValue(QString::fromLatin1(l.field)), sale);
        if (shares[l.share - 1])
            largest = std::max(largest, std::fabs(*shares[l.share - 1]));
    }
    // Bars grow up from the base line, or down from it for a negative share, in one scale.
    bool negative = false;
    for (const auto &s : shares)
        negative = negative || (s && *s < 0);
    // Any negative share moves the base to mid-height and halves the room, giving base 2050 and
    // room 1500 against 3750 and 3200 otherwise; the 200 taken off leaves space for the value
    // label.
    const int base = negative ? kSodBarTop + kSodBarHeight / 2 : kSodBarTop + kSodBarHeight;
    const int room = negative ? kSodBarHeight / 2 - 200 : kSodBarHeight - 200;
    if (auto *line = dynamic_cast<reportman::Line *>(control(QStringLiteral("linBase"))))
        line->setLine(QLine(kSodChartLeft, base, kSodWidth, base));
    for (int k = 1; k <= kShares; ++k) {
        const std::optional<double> &s = shares[k - 1];
        Control *bar = control(QStringLiteral("shpBar%1").arg(k));
        Label *value = label(QStringLiteral("lblValue%1").arg(k));
        // Heights scale against the largest share, with 20 as the least for a shown bar; shares 40
        // and 10 with no negative give 3200 and 800.
        const int height = s && largest > 0 ? std::max(20, int(std::lround(std::fabs(*s) / largest * room))) : 0;
        const QRect g = bar->geometry();
        const int top = s && *s < 0 ? base : base - height;
        bar->setGeometry(g.left(), top, g.width(), height);
        // A slot without a share hides its bar and empties its value label, while its legend line
        // still shows its number.
        bar->setVisible(s.has_value());
        value->setCaption(s ? formatValue(*s, QStringLiteral("#,#.##")) : QString());
        // The value label sits 10 below a downward bar's end, or 210 above an upward bar's top,
        // clear of its 200 height.
        value->setTop(s && *s < 0 ? base + height + 10 : base - height - 210);
        label(QStringLiteral("lblLegend%1").arg(k))->setCaption(QString::number(k) + QStringLiteral(" *** ") + shareText(s));
    }
}

}  // namespace vemak::reports
