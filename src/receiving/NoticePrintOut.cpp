#include "receiving/NoticePrintOut.h"

#include "dataview/CReportMan.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"

#include <memory>

namespace vemak::receiving {

using namespace reportman;

namespace {

// A column of the notice's lines, its caption and width (twips).
struct NoticeColumn {
    const char *column;
    const char *caption;
    int width;
};

constexpr NoticeColumn kNoticeColumns[] = {
    {"Shomareh", "شماره اطلاعيه", 1000},  {"aBarnamehDate", "تاريخ", 900},      {"asanad_Shomareh", "شماره سند", 1200},
    {"KalaCode", "كد كالا", 1100},        {"KalaDsc", "نام كالا", 2000},       {"aTarafeSanadDsc", "فرستنده", 1600},
    {"MeghdareVaredeh", "مقدار وارده", 900}, {"VahedeSanjeshDsc", "واحد", 700}, {"Date2", "تاريخ ورود", 900},
    {"TimeVorood", "ساعت ورود", 700},
};
constexpr int kNoticeLine = 330;

std::unique_ptr<Report> noticePrintOut()
{
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setObjectName(QStringLiteral("Barnameh"));
    r.setCaption(QStringLiteral("اطلاعيه ورود"));
    r.setRightToLeft(true);
    r.setPositionsFromRight(true);
    int width = 0;
    for (const NoticeColumn &c : kNoticeColumns)
        width += c.width;
    r.setPrintWidth(width);

    Section &head = r.addGroup(QStringLiteral("ghNotice"), QStringLiteral("gfNotice"), QStringLiteral("Shomareh"));
    Label *title = head.addLabel(QStringLiteral("lblTitle"), QStringLiteral("اطلاعيه ورود"), {0, 0, width, 450});
    title->setFont(QStringLiteral("Tahoma"), 14, true);
    int x = 0;
    for (const NoticeColumn &c : kNoticeColumns) {
        Label *caption = head.addLabel(QStringLiteral("hdr") + QString::fromLatin1(c.column), QString::fromUtf8(c.caption),
                                       {x, 600, c.width, kNoticeLine});
        caption->setFont(QStringLiteral("Tahoma"), 9, true);
        x += c.width;
    }
    head.setHeight(600 + kNoticeLine);
    head.partner()->setHeight(0);

    Section &d = r.detail();
    d.setHeight(kNoticeLine);
    x = 0;
    for (const NoticeColumn &c : kNoticeColumns) {
        const QString column = QString::fromLatin1(c.column);
        d.addField(QStringLiteral("txt") + column, column, {x, 0, c.width, kNoticeLine});
        x += c.width;
    }
    r.onReportStart([&r] {
        bool flag = true;
        dataview::SetupReportViewer(r, flag);
    });
    r.onToolbarClick([&r](ToolbarTool &tool) { dataview::HandleReportToolbar(r, tool); });
    return report;
}

}  // namespace

void registerNoticePrintOut()
{
    dataview::registerPrintOut(QStringLiteral("Barnameh"), [] { return noticePrintOut(); });
}

}  // namespace vemak::receiving
