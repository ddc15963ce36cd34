/*
 * Defines a shared landscape A4 layout for the two Enteghal reports and the two column sets that
 * specialise it. The EnteghalReport constructor sets the page first. It then builds a header with
 * title, date, time, page number and a from/to range, plus one bordered detail row per column, and
 * for the summary form also a title line and a reporter footer. Its format hooks fill the date,
 * time, company name, reporter and number formats at print time. setRange must follow
 * construction, since it writes to fields the constructor creates.
 */
#include "stocktaking/EnteghalReports.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::stocktaking {

using namespace reportman;

namespace {

constexpr int kRowHeight = 330;
constexpr int kMargin = 500;

TextControl *styled(TextControl *c, bool bold, bool border, Align align = Align::Right)
{
    c->setFont(QStringLiteral("Tahoma"), 9, bold);
    c->setAlignment(align);
    c->setBorder(border);
    return c;
}

}  // namespace

QString slashedDate(const QString &date)
{
    const QString d = date.trimmed();
    // Texts under five characters are returned trimmed but unslashed; otherwise slashes go before
    // the last four and last two characters, so "12345" becomes "1/23/45" and an eight-digit
    // yyyymmdd becomes yyyy/mm/dd.
    if (d.size() < 5)
        return d;
    return d.left(d.size() - 4) + u'/' + d.mid(d.size() - 4, 2) + u'/' + d.right(2);
}

EnteghalReport::EnteghalReport(const QString &title, bool summary, std::initializer_list<Column> columns)
    : m_summary(summary)
{
    setCaption(title);
    setRightToLeft(true);
    // The page must be set before the width below is read from its sheet size.
    ActiveReport_Initialize();
    const int width = pageSettings().sheetSize().width() - 2 * kMargin;

    Section &top = pageHeader();
    top.setHeight(1900);
    styled(top.addLabel(QStringLiteral("lblReportTitle"), title, {0, 0, width, 400}), true, false, Align::Center)
        ->setFont(QStringLiteral("Tahoma"), 12, true);
    if (summary)
        styled(top.addLabel(QStringLiteral("lblTitle"), QString(), {0, 420, width, 350}), true, false, Align::Center);
    // The left end of the header (X from the right edge): date, time and page.
    const int left = width - 3000;
    styled(top.addLabel(QStringLiteral("lblDate"), QStringLiteral(":تاريخ"), {left + 1800, 0, 1200, kRowHeight}), true, false);
    styled(top.addField(QStringLiteral("fDate"), QString(), {left, 0, 1800, kRowHeight}), false, false, Align::Left);
    styled(top.addLabel(QStringLiteral("lblTime"), QStringLiteral(":ساعت"), {left + 1800, 360, 1200, kRowHeight}), true, false);
    styled(top.addField(QStringLiteral("FTime"), QString(), {left, 360, 1800, kRowHeight}), false, false, Align::Left);
    styled(top.addLabel(QStringLiteral("lblPage"), QStringLiteral(": صفحه "), {left + 1800, 720, 1200, kRowHeight}), true, false);
    Field *page = top.addField(QStringLiteral("txtPageNo"), QString(), {left, 720, 1800, kRowHeight});
    styled(page, false, false, Align::Left);
    // The page field gets the engine's page number at print time instead of a text.
    page->setSpecial(SpecialField::PageNumber);
    styled(top.addLabel(QStringLiteral("lblAz"), QStringLiteral(":از تاريخ"), {0, 800, 1200, kRowHeight}), true, false);
    styled(top.addField(QStringLiteral("txtAz"), QString(), {1200, 800, 1500, kRowHeight}), false, false);
    styled(top.addLabel(QStringLiteral("lblTa"), QStringLiteral(":تا تاريخ"), {2900, 800, 1200, kRowHeight}), true, false);
    styled(top.addField(QStringLiteral("txtTa"), QString(), {4100, 800, 1500, kRowHeight}), false, false);

    // Column titles above the rows (repeated on every page), and the rows: first column at
    // the right edge.
    int x = 0;
    QStringList numbers;
    Section &row = detail();
    row.setHeight(kRowHeight);
    // Each column gives a bordered title in the header at y 1500 and a bordered row field whose
    // name and data field are both the column's field. x grows by each width, so the columns sum
    // to 15600 twips in both subclasses.
    for (const Column &c : columns) {
        const QRect box{x, 1500, c.width, 380};
        styled(top.addLabel(QStringLiteral("lbl_") + QString::fromLatin1(c.field), QString::fromUtf8(c.title), box), true,
               true, Align::Center);
        Field *f = row.addField(QString::fromLatin1(c.field), QString::fromLatin1(c.field), {x, 0, c.width, kRowHeight});
        styled(f, false, true);
        if (c.number)
            numbers << QString::fromLatin1(c.field);
        x += c.width;
    }
    // The number column names are captured by value, so each detail row formats those fields with
    // FormatNumberField when it is laid out.
    row.onFormat([this, numbers] {
        for (const QString &name : numbers)
            dataview::FormatNumberField(*field(name));
    });
    if (summary) {
        Section &bottom = pageFooter();
        bottom.setHeight(450);
        styled(bottom.addLabel(QStringLiteral("lblReporterTitle"), QStringLiteral("گزارش گيرنده"), {0, 60, 1500, kRowHeight}),
               true, false);
        styled(bottom.addLabel(QStringLiteral("LblReporter"), QString(), {1500, 60, 3500, kRowHeight}), false, false);
        // The reporter's name is read from the session on each footer, not at construction.
        bottom.onFormat([this] { label(QStringLiteral("LblReporter"))->setCaption(core::session().gUserName); });
    }
    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
    // The header hook refreshes the date, the time and, for the summary form, the company name on
    // every page.
    top.onFormat([this] { PageHeader_Format(); });
}

void EnteghalReport::ActiveReport_Initialize()
{
    pageSettings().paperSize = PaperSize::A4;
    pageSettings().orientation = Orientation::Landscape;
    pageSettings().leftMargin = pageSettings().rightMargin = kMargin;
    pageSettings().topMargin = pageSettings().bottomMargin = kMargin;
}

void EnteghalReport::setRange(const QString &from, const QString &to)
{
    // Both range bounds pass through slashedDate, so a compact yyyymmdd prints with slashes.
    field(QStringLiteral("txtAz"))->setText(slashedDate(from));
    field(QStringLiteral("txtTa"))->setText(slashedDate(to));
}

void EnteghalReport::PageHeader_Format()
{
    field(QStringLiteral("fDate"))->setText(slashedDate(core::TodayShamsi()));
    field(QStringLiteral("FTime"))->setText(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    // lblTitle is created only for the summary form, hence the guard.
    if (m_summary)
        label(QStringLiteral("lblTitle"))->setCaption(core::session().gCompanyName);
}

// The summary form: seven columns with resid, havaleh and moghayerat formatted as numbers, plus
// the company-name line and the reporter footer.
Rpt_Enteghal::Rpt_Enteghal()
    : EnteghalReport(QStringLiteral("گزارش انتقال بين وماکها / انتخاب چندين وماک"), true,
                     {{"كد كالا", "KalaCode", 1600, false},
                      {"شرح كالا", "KalaDsc", 4600, false},
                      {"وماک فرستنده", "vemakdsc", 2600, false},
                      {"وماک گيرنده", "EDVemakDsc", 2600, false},
                      {"مقدار وارده", "resid", 1400, true},
                      {"مقدار صادره", "havaleh", 1400, true},
                      {"مغايرت", "moghayerat", 1400, true}})
{
}

// The detailed form: eleven narrower columns in the same total width, with only MeghdareVaredeh
// and Meghdaresadereh numeric, and no title line or footer.
Rpt_EnteghalTafzili::Rpt_EnteghalTafzili()
    : EnteghalReport(QStringLiteral("(گزارش انتقال بين وماکها / انتخاب چندين وماک(تفصيلي"), false,
                     {{"كد كالا", "KalaCode", 1100, false},
                      {"شرح كالا", "KalaDsc", 2600, false},
                      {"وماک فرستنده", "vemakdsc", 1700, false},
                      {"نوع وماک", "dsc", 1300, false},
                      {"شماره حواله", "shomareh", 1300, false},
                      {"تاريخ حواله", "moaserdate", 1200, false},
                      {"وماک گيرنده", "EDVemakDsc", 1700, false},
                      {"شماره رسيد", "shomareh2", 1300, false},
                      {"تاريخ رسيد", "MoaserDate2", 1200, false},
                      {"مقدار وارده", "MeghdareVaredeh", 1100, true},
                      {"مقدار صادره", "Meghdaresadereh", 1100, true}})
{
}

}  // namespace vemak::stocktaking
