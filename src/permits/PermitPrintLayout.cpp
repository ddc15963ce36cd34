#include "permits/PermitPrintLayout.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::permits {

using namespace reportman;

namespace {

const QColor kLightYellow(255, 255, 192);
const QString kTahoma = QStringLiteral("Tahoma");
// The title and the mark are drawn in this face where the machine has it, else in the
// engine's Persian substitute.
const QString kTraffic = QStringLiteral("Traffic");

// The page footer: the three users' names and the reporter, the same in both prints.
struct FooterItem {
    const char *name;
    const char *caption;  // a label's caption; null for a field
    const char *column;   // a field's column
    QRect rect;
    bool bordered;
};
const FooterItem kFooter[] = {
    {"Label35", " : تهيه کننده", nullptr, {12614, 142, 1276, 425}, false},
    {"F_Tanzim", nullptr, "Tanzim", {10346, 142, 2268, 425}, false},
    {"Label36", " : تاييد کننده", nullptr, {8787, 142, 1418, 425}, false},
    {"F_Taeed", nullptr, "Taeed", {6520, 142, 2267, 425}, false},
    {"Label37", " : تصويب کننده", nullptr, {4819, 142, 1559, 425}, false},
    {"F_Tasvib", nullptr, "Tasvib", {2835, 142, 1984, 425}, false},
    {"Label32", " : گزارش گيرنده ", nullptr, {14315, 850, 1559, 284}, true},
    {"lblReporter", "", nullptr, {8929, 850, 5386, 284}, true},
};

}  // namespace

PermitPrintLayout::PermitPrintLayout(const PageHeaderGeometry &g, int pageFooterHeight, bool namesShown, QObject *parent)
    : Report(parent)
{
    setCaption(QString::fromUtf16(kTitle).trimmed());
    // The positions were measured from the left of the sheet; the texts read right to left,
    // so the first column stands at the right.
    setRightToLeft(true);
    setPositionsFromRight(false);

    Section &ph = pageHeader();
    ph.setHeight(g.height);
    Label *title = ph.addLabel(QStringLiteral("lblReportDate"), QString::fromUtf16(kTitle), g.title);
    title->setFont(kTraffic, 12, g.bold);
    title->setAlignment(Align::Center);
    title->setBorder(true);
    title->setBackColor(kLightYellow);
    plainLabel(ph, "Label30", QStringLiteral("تاريخ و ساعت گزارش"), g.dateCaption, 8.5);
    plainLabel(ph, "lblDateTime", QString(), g.dateTime, 8.5)->setBackColor(Qt::white);
    plainLabel(ph, "Label28", QStringLiteral("صفحه "), g.pageCaption, 8.5)->setAlignment(Align::Right);
    Field *pageNo = ph.addField(QStringLiteral("txtpageno"), QString(), g.pageNumber);
    pageNo->setFont(kTahoma, 8.5, false);
    pageNo->setAlignment(Align::Center);
    Label *mark = ph.addLabel(QStringLiteral("lblAdamTasvib"), QString::fromUtf16(kMark), g.mark);
    mark->setFont(kTraffic, 12, g.bold);
    mark->setForeColor(Qt::red);
    mark->setAlignment(Align::Center);
    mark->setVisible(false);

    // One group per record; the print names its column.
    addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    // A record that runs over a page shows its header and the column headings again.
    recordGroup().setRepeatOnEachPage(true);

    Section &pf = pageFooter();
    pf.setHeight(pageFooterHeight);
    for (const FooterItem &item : kFooter) {
        TextControl *c = nullptr;
        if (item.caption) {
            c = plainLabel(pf, item.name, QString::fromUtf8(item.caption), item.rect, 8);
        } else {
            c = pf.addField(QString::fromLatin1(item.name), QString::fromLatin1(item.column), item.rect);
            c->setFont(kTahoma, 8, false);
        }
        c->setBorder(item.bordered);
        if (!item.caption || QLatin1String(item.name) == QLatin1String("lblReporter"))
            c->setAlignment(Align::Right);
        // The request print keeps its footer's names bound but shows none of them.
        c->setVisible(namesShown);
    }

    ActiveReport_Initialize();
    onReportStart([this] {
        bool withConnection = true;
        dataview::SetupReportViewer(*this, withConnection);
    });
    onToolbarClick([this](ToolbarTool &tool) { ActiveReport_ToolbarClick(tool); });
    // The number of the page is given when the page's header is laid out, so that every page
    // shows its own (set in the footer it would reach only the next page's header).
    pageHeader().onFormat([this] { PageHeader_Format(); });
}

void PermitPrintLayout::addControls(Section &section, std::initializer_list<ControlSpec> controls)
{
    for (const ControlSpec &c : controls) {
        TextControl *t = nullptr;
        if (c.kind == ControlSpec::Heading)
            t = heading(section, c.name, QString::fromUtf8(c.text), c.rect);
        else
            t = value(section, c.name, c.rect, c.size, c.text);
        if (c.alignRight)
            t->setAlignment(Align::Right);
    }
}

Label *PermitPrintLayout::heading(Section &section, const char *name, const QString &caption, QRect rect)
{
    Label *l = section.addLabel(QString::fromLatin1(name), caption, rect);
    l->setFont(kTahoma, 8, false);
    l->setAlignment(Align::Center);
    l->setBorder(true);
    l->setBackColor(kLightYellow);
    return l;
}

Field *PermitPrintLayout::value(Section &section, const char *name, QRect rect, double size, const char *column)
{
    Field *f = section.addField(QString::fromLatin1(name), column ? QString::fromLatin1(column) : QString(), rect);
    f->setFont(kTahoma, size, false);
    f->setAlignment(Align::Center);
    f->setBorder(true);
    return f;
}

Label *PermitPrintLayout::plainLabel(Section &section, const char *name, const QString &caption, QRect rect, double size)
{
    Label *l = section.addLabel(QString::fromLatin1(name), caption, rect);
    l->setFont(kTahoma, size, false);
    l->setAlignment(Align::Center);
    return l;
}

void PermitPrintLayout::setNotApprovedMark(bool shown)
{
    label(QStringLiteral("lblAdamTasvib"))->setVisible(shown);
}

bool PermitPrintLayout::notApprovedMarkShown() const
{
    return label(QStringLiteral("lblAdamTasvib"))->isVisible();
}

QString PermitPrintLayout::dateTimeLine()
{
    // The stored six-digit form: today's short form has eight digits from 1400 on.
    const QString date = core::InsertDateSlashes(core::ShamsiStoredDate(core::TodayShamsi(QStringLiteral("LONG"))));
    return date + QStringLiteral(" - ") + os::clock().now().time().toString(QStringLiteral("HH:mm"));
}

void PermitPrintLayout::ActiveReport_Initialize()
{
    Label *title = label(QStringLiteral("lblReportDate"));
    title->setCaption(title->caption() + QStringLiteral("\r\n شركت ") + core::session().gCompanyName);
    label(QStringLiteral("lblDateTime"))->setCaption(dateTimeLine());
    label(QStringLiteral("lblReporter"))->setCaption(core::session().gUserName);
}

void PermitPrintLayout::ActiveReport_ToolbarClick(ToolbarTool &tool)
{
    dataview::HandleReportToolbar(*this, tool);
}

void PermitPrintLayout::PageHeader_Format()
{
    field(QStringLiteral("txtpageno"))->setText(QString::number(pageNumber()));
}

}  // namespace vemak::permits
