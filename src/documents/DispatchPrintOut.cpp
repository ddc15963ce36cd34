#include "documents/DispatchPrintOut.h"

#include "dataview/CReportMan.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"
#include "session/ScreenBase.h"

namespace vemak::documents {

using namespace reportman;

namespace {

const QString kPrintFont = QStringLiteral("Tahoma");
constexpr int kPrintWidth = 10800;
constexpr int kLine = 330;

// A dispatch with its documents in number order; a dispatch without documents still prints
// its heading (one line without a document).
const QString kDispatchStatement = QStringLiteral(
    "SELECT e.ErsalId, e.ShomarehErsal, e.ErsalDate, e.ErsalTime, v.Dsc AS VemakDsc, t.Dsc AS TarafeSanadDsc, e.UserID_Name, "
    "(SELECT COUNT(*) FROM aRadifeErsal c WHERE c.ErsalId = e.ErsalId) AS Tedad, "
    "s.Shomareh, k.Dsc AS TarakoneshDsc, s.Date, s.Tozih "
    "FROM aErsal e LEFT JOIN aVemak v ON v.VemakSN = e.VemakId "
    "LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = e.TarafeSanadId "
    "LEFT JOIN aRadifeErsal r ON r.ErsalId = e.ErsalId "
    "LEFT JOIN aSanad s ON s.SanadSN = r.SanadId "
    "LEFT JOIN aTarakonesh k ON k.TarakoneshID = s.TarakoneshID "
    "WHERE e.ErsalId = ? ORDER BY s.Shomareh");

TextControl *styled(TextControl *c, bool bold, Align align = Align::Right, double size = 9)
{
    c->setFont(kPrintFont, size, bold);
    c->setAlignment(align);
    return c;
}

// A heading pair: the caption and, beside it, the value of a column (from the right edge).
void headingPair(Section &s, const char *name, const QString &caption, const char *column, int right, int top, int width)
{
    const int captionWidth = 1400;
    styled(s.addLabel(QStringLiteral("lbl") + QLatin1String(name), caption + QStringLiteral(" :"), {right, top, captionWidth, kLine}),
           true);
    styled(s.addField(QStringLiteral("F_") + QLatin1String(name), QLatin1String(column), {right + captionWidth, top, width, kLine}),
           false);
}

struct LineColumn {
    const char *name;
    const char16_t *heading;
    const char *column;
    int width;
};
const LineColumn kLineColumns[] = {
    {"Shomareh", u"شماره سند", "Shomareh", 2000},
    {"Tarakonesh", u"نوع سند", "TarakoneshDsc", 3000},
    {"Date", u"تاريخ", "Date", 1300},
    {"Tozih", u"شرح", "Tozih", 4500},
};

}  // namespace

std::unique_ptr<Report> dispatchPrintOut(const QVariantList &arguments)
{
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setObjectName(kDispatchPrintOut);
    r.setCaption(QStringLiteral("ارسال اسناد"));
    r.setRightToLeft(true);
    r.pageSettings().paperSize = PaperSize::A4;
    r.pageSettings().orientation = Orientation::Portrait;
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = 500;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = 500;
    r.setPrintWidth(kPrintWidth);

    Section &head = r.addGroup(QStringLiteral("ghErsal"), QStringLiteral("gfErsal"), QStringLiteral("ErsalId"));
    styled(head.addLabel(QStringLiteral("lblTitle"), QStringLiteral("ارسال اسناد"), {0, 0, kPrintWidth, 450}), true, Align::Center, 14);
    const int half = kPrintWidth / 2;
    const int valueWidth = half - 1500;
    headingPair(head, "ShomarehErsal", QStringLiteral("شماره ارسال"), "ShomarehErsal", 0, 600, valueWidth);
    headingPair(head, "ErsalDate", QStringLiteral("تاريخ ارسال"), "ErsalDate", half, 600, valueWidth);
    headingPair(head, "Vemak", QStringLiteral("وماک"), "VemakDsc", 0, 600 + kLine, valueWidth);
    headingPair(head, "ErsalTime", QStringLiteral("ساعت ارسال"), "ErsalTime", half, 600 + kLine, valueWidth);
    headingPair(head, "TarafeSanad", QStringLiteral("تحويل گيرنده"), "TarafeSanadDsc", 0, 600 + 2 * kLine, valueWidth);
    headingPair(head, "User", QStringLiteral("ثبت كننده"), "UserID_Name", half, 600 + 2 * kLine, valueWidth);
    r.field(QStringLiteral("F_ErsalDate"))->setOutputFormat(QStringLiteral("##/##/##"));

    const int headingTop = 600 + 3 * kLine + 150;
    head.setHeight(headingTop + kLine);
    Section &line = r.detail();
    line.setHeight(kLine);
    int x = 0;
    for (const LineColumn &c : kLineColumns) {
        const QString name = QLatin1String(c.name);
        styled(head.addLabel(QStringLiteral("lbl") + name, QString::fromUtf16(c.heading), {x, headingTop, c.width, kLine}), true,
               Align::Center)
            ->setBorder(true);
        styled(line.addField(QStringLiteral("F_") + name, QLatin1String(c.column), {x, 0, c.width, kLine}), false)->setBorder(true);
        x += c.width;
    }
    r.field(QStringLiteral("F_Date"))->setOutputFormat(QStringLiteral("##/##/##"));

    Section &foot = *head.partner();
    foot.setHeight(kLine);
    styled(foot.addLabel(QStringLiteral("lblTedad"), QStringLiteral("تعداد اسناد :"), {0, 0, 1600, kLine}), true);
    styled(foot.addField(QStringLiteral("F_Tedad"), QStringLiteral("Tedad"), {1600, 0, 1500, kLine}), false);

    Section &page = r.pageFooter();
    page.setHeight(kLine);
    const int third = kPrintWidth / 3;
    styled(page.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه :"), {0, 0, 1000, kLine}), true);
    Field *number = page.addField(QStringLiteral("F_Page"), QString(), {1000, 0, third - 1000, kLine});
    number->setSpecial(SpecialField::PageNumber);
    styled(number, false);
    Field *date = page.addField(QStringLiteral("F_PrintDate"), QString(), {third, 0, third, kLine});
    date->setSpecial(SpecialField::PrintDate);
    styled(date, false, Align::Center);
    Field *user = page.addField(QStringLiteral("F_User"), QString(), {2 * third, 0, third, kLine});
    user->setSpecial(SpecialField::UserName);
    styled(user, false, Align::Left);

    r.dataControl().setConnection(&session::warehouseConnection());
    r.dataControl().setSource(kDispatchStatement, {arguments.value(0)});
    return report;
}

void registerDispatchPrintOut()
{
    dataview::registerPrintOutWithArguments(kDispatchPrintOut, [](const QVariantList &arguments) { return dispatchPrintOut(arguments); });
}

}  // namespace vemak::documents
