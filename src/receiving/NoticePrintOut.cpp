/*
 * Builds the arrival notice's print-out and shows it for one notice. noticePrintOut lays out a
 * right-to-left report: one group headed by a title and the column captions, as wide as its
 * columns together. registerNoticePrintOut hands that builder to the print-out registry under
 * "Barnameh". showNoticePrint sets up the report base data, then asks the session's report manager
 * to show "Barnameh" with the statement and the notice key bound to its one parameter.
 */
#include "receiving/NoticePrintOut.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "receiving/PrintOutLines.h"
#include "session/Connections.h"

#include <memory>

namespace vemak::receiving {

using namespace reportman;

namespace {

// The print-out's statement: a line per goods row and per document made from the notice. The
// samples are not joined: the print shows none of their columns, and joining them repeated
// each goods row once per sample.
const QString kNoticePrintStatement = QStringLiteral(
    "SELECT         aBarnameh.Shomareh,aBarnameh.[Date] AS aBarnamehDate,aSanad.Shomareh AS asanad_Shomareh,aKala.KalaCode,  "
    " aKala.Dsc AS KalaDsc, "
    " aTarafeSanad.Dsc AS aTarafeSanadDsc,aRadifeBarnameh.MeghdareVaredeh,aBarnameh.[Date] AS Date2, "
    " aBarnameh.TimeVorood,aVahedeSanjesh.Dsc as VahedeSanjeshDsc "
    " FROM           aBarnameh INNER JOIN "
    " aTarafeSanad ON  aBarnameh.TarafeSanadID =  aTarafeSanad.TarafeSanadSN INNER JOIN "
    " aRadifeBarnameh ON  aBarnameh.BarnamehSN =  aRadifeBarnameh.BarnamehID INNER JOIN "
    " aKala ON  aRadifeBarnameh.KalaID =  aKala.KalaSN INNER JOIN"
    " aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN "
    " aSanad ON  aBarnameh.BarnamehSN =  aSanad.BarnamehID "
    " Where aBarnameh.BarnamehSN =  ?");

// Each entry gives the statement's column name, its printed caption and its width; addPrintColumns
// places them in this order from the right.
constexpr PrintColumn kNoticeColumns[] = {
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
    // The print width is the sum of the column widths:
    // 1000+900+1200+1100+2000+1600+900+700+900+700 = 11000, which the title also spans.
    int width = 0;
    for (const PrintColumn &c : kNoticeColumns)
        width += c.width;
    r.setPrintWidth(width);

    // The group breaks on Shomareh, so each notice number gets its own heading.
    Section &head = r.addGroup(QStringLiteral("ghNotice"), QStringLiteral("gfNotice"), QStringLiteral("Shomareh"));
    Label *title = head.addLabel(QStringLiteral("lblTitle"), QStringLiteral("اطلاعيه ورود"), {0, 0, width, 450});
    title->setFont(QStringLiteral("Tahoma"), 14, true);
    // The columns start at 600, below the 450-high title, so the heading is 600+330 = 930 high.
    addPrintColumns(r, head, kNoticeColumns, 600, kNoticeLine, QStringLiteral("txt"));
    head.setHeight(600 + kNoticeLine);
    // The group's footer is given no height.
    head.partner()->setHeight(0);
    connectReportViewer(r);
    return report;
}

}  // namespace

void showNoticePrint(const QVariant &noticeKey)
{
    session::InitReportBaseData();
    // Without a report manager in the session, nothing is shown.
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(QStringLiteral("Barnameh"), kNoticePrintStatement, {noticeKey});
}

void registerNoticePrintOut()
{
    dataview::registerPrintOut(QStringLiteral("Barnameh"), [] { return noticePrintOut(); });
}

}  // namespace vemak::receiving
