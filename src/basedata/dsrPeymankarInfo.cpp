/*
 * Builds in code a right-to-left report for one contractor. It has a page header holding the page
 * number and a group header holding the title. A detail band holds captioned fields bound to data
 * columns, and a page footer holds the user, the date and the time. The constructor first adds the
 * controls to each section, then binds the fields and sets the A5 page, then hooks the report
 * start, the toolbar and the two format events. The header and footer texts are filled as each
 * page is formatted, not once, so every page prints its own number and the time at which it was
 * formatted.
 */
#include "basedata/dsrPeymankarInfo.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

namespace vemak::basedata {

using namespace reportman;

namespace {

// The grey ground of the caption labels, which sets them apart from the data fields next to them.
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Every label of the report is added through here, so all share the Tahoma face and differ only in
// size and in whether they get the silver ground.
Label *addLabel(Section &section, const char *name, const QString &caption, QRect rect, double size, bool silver)
{
    Label *label = section.addLabel(QString::fromLatin1(name), caption, rect);
    label->setFont(QStringLiteral("Tahoma"), size, false);
    if (silver)
        label->setBackColor(kSilver);
    return label;
}

// A field starts with empty text. Its content comes either from the data column bound in
// ActiveReport_Initialize or from a format handler, as with txtPageNo.
Field *addField(Section &section, const char *name, QRect rect, double size)
{
    Field *field = section.addField(QString::fromLatin1(name), QString(), rect);
    field->setFont(QStringLiteral("Tahoma"), size, false);
    return field;
}

}  // namespace

dsrPeymankarInfo::dsrPeymankarInfo(QObject *parent)
    : Report(parent)
{
    setObjectName(QStringLiteral("dsrPeymankarInfo"));
    // The positions were measured from the left of the sheet; the texts read right to left.
    setRightToLeft(true);
    setPositionsFromRight(false);
    // A print width of 8100 in the same units as the rectangles below; the widest controls end at
    // 850 + 5103 = 5953 and 6803 + 1134 = 7937, both inside it.
    setPrintWidth(8100);

    pageHeader().setHeight(1590);
    addLabel(pageHeader(), "Label5", QStringLiteral(":صفحه "), {850, 142, 709, 425}, 9, false);
    addField(pageHeader(), "txtPageNo", {283, 142, 567, 425}, 9);

    // The group header carries only the title. Its footer partner is then given zero height, so
    // the group prints nothing after the detail.
    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    group.setHeight(915);
    addLabel(group, "Label6", QStringLiteral("مشخصات پيمانكار"), {1417, 142, 5244, 567}, 20, true);
    group.partner()->setHeight(0);

    Section &d = detail();
    // The detail band is tall enough for its lowest control: the factory address starts at 4819
    // and is 850 high, ending at 5669, under the band's 5850.
    d.setHeight(5850);
    addLabel(d, "Label2", QStringLiteral("نام پيمانكار"), {5953, 0, 1417, 567}, 8.5, true);
    addField(d, "txtName", {850, 0, 5103, 567}, 10);
    addLabel(d, "Label3", QStringLiteral("طرف حساب مالي"), {5955, 705, 1410, 570}, 8.5, true);
    addField(d, "txtTarafeHesab", {850, 709, 5103, 567}, 8.5);
    addLabel(d, "Label1", QStringLiteral("كد پيمانكار"), {6803, 1701, 1134, 567}, 8.5, true);
    addField(d, "txtPeymankarNO", {4252, 1701, 2551, 567}, 8.5);
    addLabel(d, "Label10", QStringLiteral("شماره تلفن"), {2409, 1701, 1134, 567}, 8.5, true);
    addField(d, "txtTelNo", {283, 1701, 2126, 567}, 8.5);
    addLabel(d, "Label9", QStringLiteral("شماره فكس"), {2409, 2268, 1134, 567}, 8.5, true);
    addField(d, "txtFaxNo", {283, 2268, 2126, 567}, 8.5);
    addLabel(d, "Label4", QStringLiteral("نام مسئول"), {6803, 2835, 1134, 567}, 8.5, true);
    addField(d, "txtMasool", {4252, 2835, 2551, 567}, 8.5);
    addLabel(d, "Label11", QStringLiteral("شماره موبايل"), {2409, 2835, 1134, 567}, 8.5, true);
    addField(d, "txtMobileNo", {283, 2835, 2126, 567}, 8.5);
    addLabel(d, "Label7", QStringLiteral("آدرس دفتر"), {6803, 3827, 1134, 850}, 8.5, true);
    // The two address fields wrap: their rectangles are 850 high rather than the 567 of the
    // single-line fields, so a long address takes more than one line.
    addField(d, "txtAddressDaftar", {283, 3827, 6520, 850}, 8.5)->setWordWrap(true);
    addLabel(d, "Label8", QStringLiteral("آدرس كارخانه"), {6803, 4819, 1134, 850}, 8.5, true);
    addField(d, "txtAddressKarkhaneh", {283, 4819, 6520, 850}, 8.5)->setWordWrap(true);

    pageFooter().setHeight(780);
    addLabel(pageFooter(), "Label14", QStringLiteral(": كاربر "), {7087, 142, 708, 425}, 7, false);
    addLabel(pageFooter(), "lblUser", QString(), {4535, 142, 2552, 425}, 7, false);
    addLabel(pageFooter(), "Label12", QStringLiteral(" : تاريـخ گزارش"), {3260, 142, 1275, 425}, 7, false);
    addLabel(pageFooter(), "lblDate", QString(), {1984, 142, 1276, 425}, 7, false);
    addLabel(pageFooter(), "Label13", QStringLiteral(": ساعت "), {1276, 142, 708, 425}, 7, false);
    addLabel(pageFooter(), "lblTime", QString(), {142, 142, 1134, 425}, 7, false);

    // Must run after the controls exist, since it finds them by the names given above. A name
    // changed in one place only would break the binding.
    ActiveReport_Initialize();
    onReportStart([this] {
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    // The toolbar's clicks go to the shared handler of the report viewers, so this report adds no
    // tools of its own.
    onToolbarClick([this](ToolbarTool &tool) { ActiveReport_ToolbarClick(tool); });
    pageHeader().onFormat([this] { PageHeader_Format(); });
    pageFooter().onFormat([this] { PageFooter_Format(); });
}

void dsrPeymankarInfo::ActiveReport_Initialize()
{
    // Each pair is a control added in the constructor and the data column it prints. The report's
    // data must supply these columns for the detail band to fill.
    const struct {
        const char *control;
        const char *column;
    } bindings[] = {
        {"txtName", "Sharh"},           {"txtTarafeHesab", "TarafeSanadText"}, {"txtPeymankarNO", "PeymankarNo"},
        {"txtTelNo", "Telephone"},      {"txtFaxNo", "Fax"},                   {"txtMasool", "Masool"},
        {"txtMobileNo", "Mobile"},      {"txtAddressDaftar", "AddressDaftar"}, {"txtAddressKarkhaneh", "AddressKarkhaneh"},
    };
    for (const auto &b : bindings)
        field(QString::fromLatin1(b.control))->setDataField(QString::fromLatin1(b.column));
    // A5 paper with the same margin of 100 on every side.
    pageSettings().paperSize = PaperSize::A5;
    pageSettings().leftMargin = pageSettings().rightMargin = pageSettings().topMargin = pageSettings().bottomMargin = 100;
}

void dsrPeymankarInfo::ActiveReport_ToolbarClick(ToolbarTool &tool)
{
    dataview::HandleReportToolbar(*this, tool);
}

void dsrPeymankarInfo::PageHeader_Format()
{
    // The page number is written as each page header is formatted, so it counts the pages as they
    // come.
    field(QStringLiteral("txtPageNo"))->setText(QString::number(pageNumber()));
}

QString dsrPeymankarInfo::footerDate()
{
    // The LONG Shamsi form of today is reduced by ShamsiStoredDate to the stored text, and its
    // first six characters are split into pairs. A stored text abcdef therefore prints as
    // ab/cd/ef.
    const QString stored = core::ShamsiStoredDate(core::TodayShamsi(QStringLiteral("LONG")));
    return stored.left(2) + u'/' + stored.mid(2, 2) + u'/' + stored.mid(4, 2);
}

void dsrPeymankarInfo::PageFooter_Format()
{
    label(QStringLiteral("lblDate"))->setCaption(footerDate());
    // The time comes from the clock service and uses a 24-hour format, so an afternoon hour prints
    // as 13 and above.
    label(QStringLiteral("lblTime"))->setCaption(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    label(QStringLiteral("lblUser"))->setCaption(core::session().gUserName);
}

}  // namespace vemak::basedata
