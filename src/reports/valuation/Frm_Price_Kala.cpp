/*
 * Defines Rpt_Price_Kala, a portrait A4 print-out with a page header, a group per productname, a
 * group holding the column titles and the total, detail rows and a page footer, together with
 * Frm_Price_Kala, the window that feeds it. Form_Load sets the default dates and binds the
 * warehouse and product combos. Cmd_Run_Click checks the warehouse and dates, runs the call built
 * by runCall, puts the recordset into a new report, names the warehouse in its header and shows it
 * through the preview slot held in m_report. Each time the page header is formatted,
 * PageHeader_Format fills in the date, time and user. unloadMore closes any open print-out and
 * unbinds the three combos.
 */
#include "reports/valuation/Frm_Price_Kala.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"
#include "platform/reportman/SinglePreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::reports {

using namespace reportman;

namespace {

// The height shared by every label and field row. The title and total sections add 40 and 60 to it
// for spacing.
constexpr int kPriceRow = 320;
const QString kPriceAmountFormat = QStringLiteral("#,###");

// Sets Tahoma 9 with the given weight, alignment and border, and returns the same control, so it
// can wrap each add call. Unless told otherwise, the text is centred.
TextControl *priceText(TextControl *c, bool bold, bool border, Align align = Align::Center)
{
    c->setFont(QStringLiteral("Tahoma"), 9, bold);
    c->setAlignment(align);
    c->setBorder(border);
    return c;
}

// A stored date as printed: the last four digits in two pairs after slashes, the year before.
QString priceSlashedDate(const QString &date)
{
    const QString d = date.trimmed();
    // For example, "14010315" becomes "1401/03/15". A text shorter than five characters is
    // returned trimmed but otherwise unchanged.
    return d.size() < 5 ? d : d.left(d.size() - 4) + u'/' + d.mid(d.size() - 4, 2) + u'/' + d.right(2);
}

}  // namespace

Rpt_Price_Kala::Rpt_Price_Kala()
{
    setObjectName(QStringLiteral("Rpt_Price_Kala"));
    setCaption(QStringLiteral("گزارش بهاي تمام شده كالا بر اساس فرمولاسيون"));
    setRightToLeft(true);
    pageSettings().paperSize = PaperSize::A4;
    pageSettings().orientation = Orientation::Portrait;
    // Page settings are set before any section is built.
    pageSettings().leftMargin = pageSettings().rightMargin = 600;
    pageSettings().topMargin = pageSettings().bottomMargin = 500;

    // X from the right edge.
    Section &ph = pageHeader();
    ph.setHeight(800);
    // Rectangles are {left, top, width, height}, and each label starts where the previous one
    // ends: Label1 covers 0 to 900 and lblVemak starts at 900.
    priceText(ph.addLabel(QStringLiteral("Label1"), QStringLiteral("وماک"), {0, 100, 900, kPriceRow}), true, false);
    // Stays empty until setWarehouse is called.
    priceText(ph.addLabel(QStringLiteral("lblVemak"), QString(), {900, 100, 4000, kPriceRow}), false, false, Align::Right);
    priceText(ph.addLabel(QStringLiteral("Label2"), QStringLiteral("تاريخ"), {8400, 100, 800, kPriceRow}), true, false);
    // lbldate and lbltime stay empty until PageHeader_Format runs.
    priceText(ph.addLabel(QStringLiteral("lbldate"), QString(), {9200, 100, 1400, kPriceRow}), false, false);
    priceText(ph.addLabel(QStringLiteral("Label3"), QStringLiteral("ساعت"), {8400, 450, 800, kPriceRow}), true, false);
    priceText(ph.addLabel(QStringLiteral("lbltime"), QString(), {9200, 450, 1400, kPriceRow}), false, false);

    // A group keyed on productname prints the product's name above its rows. Its footer is set to
    // height 0, so nothing prints below each product.
    Section &product = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("productname"));
    product.setHeight(450);
    priceText(product.addLabel(QStringLiteral("Label4"), QStringLiteral("نام محصول"), {0, 60, 1500, kPriceRow}), true, true);
    priceText(product.addField(QStringLiteral("txtproductname"), QStringLiteral("productname"), {1500, 60, 7653, kPriceRow}),
              true, true, Align::Right);
    product.partner()->setHeight(0);

    // A second group with no key field. Its header holds the column titles and its partner footer
    // holds the total.
    Section &titles = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"));
    titles.setHeight(kPriceRow + 40);
    detail().setHeight(kPriceRow);
    // One table drives both the title label and the detail field at the same left edge and width,
    // so they line up. Amount columns are left-aligned with #,### formatting, while text columns
    // are right-aligned.
    const struct {
        const char16_t *title;
        const char *field;
        int left, width;
        bool amount;
    } columns[] = {{u"كد كالا", "kalacode", 0, 1275, false},
                   {u"نام كالا", "kalaname", 1275, 5244, false},
                   {u"نرخ ميانگين در وماک", "avg_nerkh", 6519, 1985, true},
                   {u"نرخ در ساختار", "finalprice", 8504, 2126, true}};
    for (const auto &c : columns) {
        const QString name = QString::fromLatin1(c.field);
        // Names are built from the field, for example lblkalacode for the title and txtkalacode
        // for the field.
        priceText(titles.addLabel(QStringLiteral("lbl") + name, QString::fromUtf16(c.title), {c.left, 20, c.width, kPriceRow}),
                  true, true);
        Field *f = detail().addField(QStringLiteral("txt") + name, name, {c.left, 0, c.width, kPriceRow});
        priceText(f, false, true, c.amount ? Align::Left : Align::Right);
        if (c.amount)
            f->setOutputFormat(kPriceAmountFormat);
    }
    Section &total = *titles.partner();
    total.setHeight(kPriceRow + 60);
    priceText(total.addLabel(QStringLiteral("Label5"), QStringLiteral("مجموع قيمت"), {6519, 20, 1985, kPriceRow}), true, true);
    // The sum sits under the finalprice column (left 8504, width 2126), and its label under
    // avg_nerkh.
    Field *sum = total.addField(QStringLiteral("txtSumFinalPrice"), QStringLiteral("finalprice"), {8504, 20, 2126, kPriceRow});
    priceText(sum, true, true, Align::Left);
    sum->setOutputFormat(kPriceAmountFormat);
    // A running-free subtotal sum of finalprice, tied to GroupHeader1, the product group.
    sum->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));

    Section &pf = pageFooter();
    pf.setHeight(450);
    priceText(pf.addLabel(QStringLiteral("Label6"), QStringLiteral("صفحه"), {0, 60, 800, kPriceRow}), true, false);
    Field *page = pf.addField(QStringLiteral("txtpageno"), QString(), {800, 60, 800, kPriceRow});
    priceText(page, false, false);
    // The page number comes from the special field, so no data field name is given.
    page->setSpecial(SpecialField::PageNumber);
    priceText(pf.addLabel(QStringLiteral("Label7"), QStringLiteral("گزارش گيرنده"), {7000, 60, 1400, kPriceRow}), true, false);
    priceText(pf.addLabel(QStringLiteral("lblReporter"), QString(), {8400, 60, 2200, kPriceRow}), false, false, Align::Right);

    // The header is hooked after every label exists, so PageHeader_Format can find its labels by
    // name.
    ph.onFormat([this] { PageHeader_Format(); });
}

void Rpt_Price_Kala::setWarehouse(const QString &name)
{
    label(QStringLiteral("lblVemak"))->setCaption(name);
}

void Rpt_Price_Kala::PageHeader_Format()
{
    // Today's stored date goes through priceSlashedDate. The time is read from os::clock() in
    // HH:mm:ss form.
    label(QStringLiteral("lbldate"))->setCaption(priceSlashedDate(core::TodayShamsi()));
    label(QStringLiteral("lbltime"))->setCaption(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    label(QStringLiteral("lblReporter"))->setCaption(core::session().gUserName);
}

Frm_Price_Kala::Frm_Price_Kala()
    : ScreenBase("Frm_Price_Kala", QStringLiteral("گزارش بهاي تمام شده كالا بر اساس فرمولاسيون"))
{
    Txt_FDate = core::named<core::ShamsiD>(this, "Txt_FDate");
    Txt_TDate = core::named<core::ShamsiD>(this, "Txt_TDate");
    Dc_Vemak = core::named<datalib::DataCombo>(this, "Dc_Vemak");
    Dc_FKala = core::named<datalib::DataCombo>(this, "Dc_FKala");
    Dc_TKala = core::named<datalib::DataCombo>(this, "Dc_TKala");
    Cmd_Run = core::named<QPushButton>(this, "Cmd_Run", QStringLiteral("محاسبه قيمت"));
    Cmd_Exit = core::named<QPushButton>(this, "Cmd_Exit", QStringLiteral("خروج"));
    auto *grid = new QGridLayout;
    const struct {
        const char16_t *label;
        QWidget *control;
    } rows[] = {{u"از تاريخ :", Txt_FDate}, {u"تا تاريخ :", Txt_TDate}, {u"وماک :", Dc_Vemak},
                {u"از كالا :", Dc_FKala},   {u"تا كالا :", Dc_TKala}};
    int line = 0;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(r.label), this), line, 0);
        grid->addWidget(r.control, line++, 1);
    }
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Cmd_Run);
    buttons->addWidget(Cmd_Exit);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 260);
    connect(Cmd_Run, &QPushButton::clicked, this, [this] { Cmd_Run_Click(); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_Price_Kala::~Frm_Price_Kala()
{
    Form_Unload();
}

void Frm_Price_Kala::Form_Load()
{
    core::installEnterMovesFocus(this);
    const QString today = core::TodayShamsi();
    // The from date is today's year with "0101" in place of its last four digits. For example,
    // "14010315" gives "14010101". The to date is today.
    Txt_FDate->setDateString(today.left(today.size() - 4) + QStringLiteral("0101"));
    Txt_TDate->setDateString(today);
    datalib::Connection &connection = session::warehouseConnection();
    // Both product combos share one list: the products of
    // productplanning..pFinalProductVesselKarton joined to aKala. Each is bound on KalaSN and
    // shows the code and description.
    const QString products = QStringLiteral("SELECT PFP.KalaSN, aKala.KalaCode + ' _ ' + ") +
                             QStringLiteral("aKala.Dsc AS Name FROM productplanning..pFinalProductVesselKarton PFP INNER JOIN ") +
                             QStringLiteral("aKala ON PFP.KalaSN = aKala.KalaSN ") + QStringLiteral("ORDER BY PFP.KalaSN");
    for (datalib::DataCombo *combo : {Dc_FKala, Dc_TKala})
        datalib::BindComponent(connection, combo, products, QStringLiteral("KalaSN"), QStringLiteral("Name"));
    // Only warehouses enabled for the current user are listed. The user id is put into the text as
    // a number.
    datalib::BindComponent(connection, Dc_Vemak,
                           QStringLiteral("SELECT vemaksn,Dsc  From aVemak") +
                               QStringLiteral(" WHERE vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ") +
                               QString::number(core::session().gUserID) + QStringLiteral(" And Enabled = 1 )"),
                           QStringLiteral("Vemaksn"), QStringLiteral("Dsc"));
    tuneFrames();
}

dataview::ReportCall Frm_Price_Kala::runCall() const
{
    using dataview::ReportArg;
    const auto product = [](const datalib::DataCombo *combo, const char *open) {
        // A combo holding no entry of its list, or whose bound text is not a decimal, takes the
        // open-end literal parsed from text.
        const std::optional<Decimal> key = combo->MatchedWithList() ? dbvalue::toDecimal(combo->BoundText()) : std::nullopt;
        return ReportArg::decimal(key.value_or(*Decimal::parse(QString::fromLatin1(open))));
    };
    dataview::ReportCall call(QStringLiteral("sp_sakhtar_gheymat2_vemak"), QStringLiteral("EXEC"));
    // The warehouse key falls back to Decimal() when its bound text is not a decimal.
    // Cmd_Run_Click checks the match first, so only direct callers of runCall can reach that
    // fallback.
    call << ReportArg::text(Txt_FDate->DateString().trimmed(), false) << ReportArg::text(Txt_TDate->DateString().trimmed(), false)
         << ReportArg::decimal(dbvalue::toDecimal(Dc_Vemak->BoundText()).value_or(Decimal())) << product(Dc_FKala, "0")
         << product(Dc_TKala, "999999.999");
    return call;
}

void Frm_Price_Kala::Cmd_Run_Click()
{
    // The warehouse is checked before the dates. The dates are checked only for being non-empty,
    // not for being valid.
    if (!Dc_Vemak->MatchedWithList()) {
        core::TemplateMsgBox(QString::fromUtf16(kBadWarehouse), os::MbCritical);
        return;
    }
    if (Txt_FDate->DateString().trimmed().isEmpty() || Txt_TDate->DateString().trimmed().isEmpty()) {
        os::messageBox(QString::fromUtf16(kBadDate), os::MbOkOnly);
        return;
    }
    try {
        // The hourglass lives inside the try block, so it ends before the catch shows a database
        // error.
        core::Hourglass hourglass;
        const datalib::Recordset rows = runCall().execute(session::warehouseConnection());
        // Each run builds a new report. It gets its recordset and warehouse name before it is
        // shown.
        auto report = std::make_unique<Rpt_Price_Kala>();
        report->dataControl().setRecordset(rows);
        report->setWarehouse(Dc_Vemak->Text());
        // showInPlaceOf takes a slot typed as the base Report, so m_report is copied into one. The
        // result is cast back, and m_report becomes null if the slot then holds a report of
        // another class.
        QPointer<reportman::Report> slot(m_report.data());
        reportman::showInPlaceOf(slot, std::move(report));
        m_report = qobject_cast<Rpt_Price_Kala *>(slot.data());
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    }
}

void Frm_Price_Kala::unloadMore()
{
    // Closes and schedules deletion of the open print-out, then clears the pointer so report()
    // returns null.
    if (m_report) {
        m_report->Close();
        m_report->deleteLater();
        m_report.clear();
    }
    for (datalib::DataCombo *combo : {Dc_FKala, Dc_TKala, Dc_Vemak})
        datalib::UnboundComponent(combo);
}

}  // namespace vemak::reports
