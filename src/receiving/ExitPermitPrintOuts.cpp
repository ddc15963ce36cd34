#include "receiving/ExitPermitPrintOuts.h"

#include "dataview/CReportMan.h"
#include "platform/base/DbTypes.h"
#include "receiving/PrintOutLines.h"

#include <iterator>
#include <memory>
#include <vector>

namespace vemak::receiving {

using namespace reportman;

namespace {

// A caption and the column it shows, in the permit's part of the sheet.
struct HeaderItem {
    const char *column;
    const char *caption;
};

constexpr int kSheetWidth = 10500;
constexpr int kVoidState = 4;
const QString kVoidMark = QStringLiteral("فاقد اعتبار");
constexpr int kLine = 330;

// The values every permit prints after its owner (warehouse or factory), number, date and
// what its kind adds.
constexpr HeaderItem kTravel[] = {{"NameRanandeh", "نام راننده"}, {"ShomarehGovahinameh", "شماره گواهينامه"},
                                  {"ShomarehMashin", "شماره ماشين"}, {"BongaheBarbari", "بنگاه باربري"},
                                  {"Maghsad", "مقصد"},               {"TimeKhorooj", "ساعت خروج"},
                                  {"Tozih", "توضيحات"},              {"Vaziyat", "وضعيت"}};

std::unique_ptr<Report> permitPrintOut(const char *name, const QString &title, std::initializer_list<HeaderItem> own,
                                       std::initializer_list<PrintColumn> lines)
{
    std::vector<HeaderItem> header(own);
    header.insert(header.end(), std::begin(kTravel), std::end(kTravel));
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setObjectName(QString::fromLatin1(name));
    r.setCaption(title);
    r.setRightToLeft(true);
    r.setPositionsFromRight(true);
    r.setPrintWidth(kSheetWidth);

    // The permit: its values once, two to a line, above its goods.
    Section &permit = r.addGroup(QStringLiteral("ghPermit"), QStringLiteral("gfPermit"), QStringLiteral("Shomareh"));
    Label *heading = permit.addLabel(QStringLiteral("lblTitle"), title, {0, 0, kSheetWidth, 450});
    heading->setFont(QStringLiteral("Tahoma"), 14, true);
    int i = 0;
    for (const HeaderItem &h : header) {
        const int x = (i % 2) * (kSheetWidth / 2);
        const int y = 600 + (i / 2) * kLine;
        const QString column = QString::fromLatin1(h.column);
        permit.addLabel(QStringLiteral("lbl") + column, QString::fromUtf8(h.caption), {x, y, 1700, kLine});
        permit.addField(QStringLiteral("txt") + column, column, {x + 1750, y, kSheetWidth / 2 - 1850, kLine});
        ++i;
    }
    // The state in words, and a void permit marked as the permit print-outs mark one that is
    // not in force: the sheet must never pass at the gate for a live permit.
    Label *voidMark = permit.addLabel(QStringLiteral("lblBatel"), kVoidMark, {kSheetWidth - 3000, 0, 3000, 450});
    voidMark->setFont(QStringLiteral("Tahoma"), 14, true);
    voidMark->setVisible(false);
    Field *state = permit.field(QStringLiteral("txtVaziyat"));
    permit.onFormat([state, voidMark] {
        const int value = dbvalue::toText(state->value()).trimmed().toInt();
        voidMark->setVisible(value == kVoidState);
        state->setText(value == 1 ? QStringLiteral("موقت") : value == 2 ? QStringLiteral("نهايي") : value == kVoidState ? kVoidMark : state->text());
    });
    const int y = 600 + ((i + 1) / 2) * kLine + 150;
    addPrintColumns(r, permit, lines, y, kLine, QStringLiteral("txtLine"));
    permit.setHeight(y + kLine);
    permit.partner()->setHeight(0);
    connectReportViewer(r);
    return report;
}

}  // namespace

void registerExitPermitPrintOuts()
{
    dataview::registerPrintOut(QStringLiteral("MojavezKoroojAsVemak"), [] {
        return permitPrintOut("MojavezKoroojAsVemak", QStringLiteral("مجوز خروج كالاي وماکي"),
                              {{"VemakDsc", "وماک"}, {"Shomareh", "شماره"}, {"Date", "تاريخ"}, {"SanadShomareh", "شماره حواله"}},
                              {{"KalaCode", "كد كالا", 1800}, {"Dsc", "نام كالا", 5100}, {"VahedeSanjesh", "واحد", 1600},
                               {"Meghdar", "مقدار", 2000}});
    });
    dataview::registerPrintOut(QStringLiteral("MojavezKoroojVemak"), [] {
        return permitPrintOut("MojavezKoroojVemak", QStringLiteral("مجوز خروج كالاي غير وماکي"),
                              {{"FactoryDsc", "كارخانه"}, {"Shomareh", "شماره"}, {"Date", "تاريخ"}},
                              {{"Dsc", "شرح كالا", 6900}, {"VahedeSanjesh", "واحد", 1600}, {"Meghdar", "مقدار", 2000}});
    });
}

}  // namespace vemak::receiving
