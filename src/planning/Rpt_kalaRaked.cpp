#include "planning/Rpt_kalaRaked.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"
#include "platform/reportman/SinglePreview.h"

#include <QPointer>

namespace vemak::planning {

using namespace reportman;

namespace {

const QString kSheetFont = QStringLiteral("Tahoma");
const QString kSheetSql = QStringLiteral("Select * from V_KalaRaked_ForPrint Where KalaRakedHaSn  = ?");

struct SheetItem {
    const char *name;
    const char16_t *caption;  // a label's caption; null for a field
    const char *column;
    QRect rect;  // from the right of the sheet
};

// The notice line, the goods headings with their values and the opinion headings.
const SheetItem kSheetGroup[] = {
    {"Label2", u"نام وماک", nullptr, {150, 100, 1200, 340}},
    {"Field1", nullptr, "VemakName", {1350, 100, 3000, 340}},
    {"Label3", u"نوع وماک", nullptr, {4500, 100, 1200, 340}},
    {"Field2", nullptr, "NoeVemak", {5700, 100, 2500, 340}},
    {"Label4", u"شماره اطلاعيه", nullptr, {8300, 100, 1500, 340}},
    {"Field3", nullptr, "Shomare", {9800, 100, 1000, 340}},
    {"Label5", u"كد كالا", nullptr, {150, 600, 1300, 680}},
    {"Label6", u"نام كالا", nullptr, {1450, 600, 3300, 680}},
    {"Label7", u"واحد سنجش", nullptr, {4750, 600, 1200, 680}},
    {"Label8", u"ميزان موجودي", nullptr, {5950, 600, 1300, 680}},
    {"Label9", u"تاريخ", nullptr, {7250, 600, 3600, 340}},
    {"Label10", u"آخرين ورود", nullptr, {7250, 940, 1200, 340}},
    {"Label11", u"آخرين مصرف", nullptr, {8450, 940, 1200, 340}},
    {"Label12", u"تاريخ مصرف", nullptr, {9650, 940, 1200, 340}},
    {"Field4", nullptr, "KalaCode", {150, 1280, 1300, 340}},
    {"Field5", nullptr, "Kalaname", {1450, 1280, 3300, 340}},
    {"Field6", nullptr, "VahedSanjesh", {4750, 1280, 1200, 340}},
    {"Field7", nullptr, "Mojodi", {5950, 1280, 1300, 340}},
    {"Field8", nullptr, "DateVorood", {7250, 1280, 1200, 340}},
    {"Field9", nullptr, "DateMasraf", {8450, 1280, 1200, 340}},
    {"Field10", nullptr, "DateExp", {9650, 1280, 1200, 340}},
    {"Label13", u"واحد", nullptr, {150, 1800, 2000, 340}},
    {"Label14", u"شخص نظر دهنده", nullptr, {2150, 1800, 2200, 340}},
    {"Label15", u"تاريخ ثبت نظريه", nullptr, {4350, 1800, 2300, 340}},
    {"Label16", u"بهاي تمام شده", nullptr, {6650, 1800, 2100, 340}},
    {"Label17", u"قيمت بازار", nullptr, {8750, 1800, 2100, 340}},
};

const SheetItem kSheetDetail[] = {
    {"Field11", nullptr, "DepName", {150, 0, 2000, 340}},
    {"Field12", nullptr, "UserName", {2150, 0, 2200, 340}},
    {"Field13", nullptr, "DateErsal", {4350, 0, 2300, 340}},
    {"Field14", nullptr, "RialBahayTamamShode", {6650, 0, 2100, 340}},
    {"Field15", nullptr, "RialDededizer", {8750, 0, 2100, 340}},
    {"Label18", u"نظريات", nullptr, {150, 400, 1200, 340}},
};

TextControl *placeSheetItem(Section &section, const SheetItem &item)
{
    TextControl *c = item.caption ? static_cast<TextControl *>(section.addLabel(QString::fromLatin1(item.name), QString::fromUtf16(item.caption), item.rect))
                                  : section.addField(QString::fromLatin1(item.name), QString::fromLatin1(item.column), item.rect);
    c->setFont(kSheetFont, 9, item.caption != nullptr);
    c->setAlignment(Align::Center);
    c->setBorder(section.name() != QStringLiteral("GroupHeader1") || QRect(item.rect).top() >= 600);
    return c;
}

}  // namespace

Rpt_kalaRaked::Rpt_kalaRaked(QObject *parent) : Report(parent)
{
    setCaption(QStringLiteral("فرم تعيين كالاهاي راكد / غير قابل مصرف"));
    setRightToLeft(true);
    pageSettings().paperSize = PaperSize::A4;
    setPrintWidth(11000);

    pageHeader().setHeight(700);
    Label *title = pageHeader().addLabel(QStringLiteral("Label1"), QStringLiteral("فرم تعيين كالاهاي راكد / غير قابل مصرف"), {2500, 100, 6000, 500});
    title->setFont(kSheetFont, 14, true);
    title->setAlignment(Align::Center);
    pageHeader().addLabel(QStringLiteral("Label19"), QStringLiteral("شماره ") + QStringLiteral("................"), {8800, 150, 2100, 340})
        ->setFont(kSheetFont, 9, false);

    Section &group = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("KalaRakedHaSn"));
    group.setHeight(2200);
    for (const SheetItem &item : kSheetGroup)
        placeSheetItem(group, item);

    detail().setHeight(1300);
    for (const SheetItem &item : kSheetDetail)
        placeSheetItem(detail(), item);
    Field *text = detail().addField(QStringLiteral("Field16"), QStringLiteral("Tozih"), {1350, 400, 9500, 800});
    text->setFont(kSheetFont, 9, false);
    text->setAlignment(Align::Right);
    text->setWordWrap(true);
    text->setCanGrow(true);
    text->setBorder(true);

    Section &footer = *group.partner();
    footer.setHeight(1500);
    footer.addLine(QStringLiteral("Line1"), {150, 100, 10850, 100});
    footer.addLabel(QStringLiteral("Label20"),
                    QStringLiteral("تصميم متخذه در تاريخ ................ توسط واحد ................................ .انجام پذيرفت"),
                    {150, 300, 10700, 400})
        ->setFont(kSheetFont, 10, false);
    footer.addLabel(QStringLiteral("Label21"), QStringLiteral("نام و امضاء دبير كميته"), {150, 900, 3500, 400})->setFont(kSheetFont, 10, true);
    pageFooter().setHeight(0);
}

std::unique_ptr<Rpt_kalaRaked> kalaRakedReport(const QVariant &kalaRakedHaSn)
{
    datalib::Connection &c = *core::session().gConnection;
    auto report = std::make_unique<Rpt_kalaRaked>();
    report->dataControl().setConnection(&c);
    report->dataControl().setSource(kSheetSql, {kalaRakedHaSn});
    return report;
}

void showOpinionSheet(const QVariant &kalaRakedHaSn)
{
    static QPointer<Report> shown;
    try {
        showInPlaceOf(shown, kalaRakedReport(kalaRakedHaSn));
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("چاپ"));
    }
}

}  // namespace vemak::planning
