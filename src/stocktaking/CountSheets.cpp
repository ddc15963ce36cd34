/*
 * Builds the count-sheet report from the argument list a count window passes and registers it
 * under "ShomareshHa". countSheetsReport reads the count's record through countSpec and lays out a
 * header of period details and a right-to-left row of columns. It decides the book-stock column
 * from the session's preference and binds countSheetSql to the period key when the session has a
 * connection.
 */
#include "stocktaking/CountSheets.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"
#include "stocktaking/CountRules.h"

namespace vemak::stocktaking {

using namespace reportman;

namespace {

// A3 portrait in twips: the report engine knows it only as a custom size.
constexpr QSize kA3{16838, 23811};
// The same margin in twips on all four sides, subtracted twice from the sheet width to get the
// printable width.
constexpr int kSheetMargin = 500;

Label *sheetLabel(Section &s, const char *name, const QString &text, const QRect &r, bool bold = true)
{
    Label *l = s.addLabel(QString::fromLatin1(name), text, r);
    l->setFont(QStringLiteral("Tahoma"), 9, bold);
    l->setAlignment(Align::Right);
    return l;
}

}  // namespace

std::unique_ptr<Report> countSheetsReport(const QVariantList &arguments)
{
    const CountSpec &rule = countSpec(arguments.value(0).toInt());
    const QVariant key = arguments.value(1);
    const auto text = [&arguments](int i) { return dbvalue::toText(arguments.value(i)); };
    // Only the exact text "نشده" restricts the sheet to uncounted lines; any other text prints all
    // of them.
    const bool uncounted = text(8) == u"نشده";
    const bool a3 = arguments.value(9).toBool();

    auto r = std::make_unique<Report>();
    r->setRightToLeft(true);
    PageSettings &page = r->pageSettings();
    page.paperSize = a3 ? PaperSize::Custom : PaperSize::A4;
    if (a3)
        page.customSize = kA3;
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = kSheetMargin;
    r->setCaption(QStringLiteral("برگ شمارش") + rule.captionSuffix);
    // Example for A3: 16838 less two margins of 500 gives 15838, so each header half is 7919.
    const int width = (a3 ? kA3.width() : paperSizeTwips(PaperSize::A4).width()) - 2 * kSheetMargin;
    const int half = width / 2;

    Section &top = r->pageHeader();
    top.setHeight(1900);
    sheetLabel(top, "lblTitle", QStringLiteral("برگ شمارش") + rule.captionSuffix, {0, 0, width, 400})->setAlignment(Align::Center);
    sheetLabel(top, "lblCode", QStringLiteral("دوره : ") + text(2), {half, 450, half, 330});
    sheetLabel(top, "lblDsc", QStringLiteral("نام دوره : ") + text(3), {0, 450, half, 330});
    sheetLabel(top, "lblVemak", QStringLiteral("وماک : ") + text(4), {half, 800, half, 330});
    sheetLabel(top, "lblNoeVemak", QStringLiteral("نوع وماک : ") + text(5), {0, 800, half, 330});
    sheetLabel(top, "lblDate", QStringLiteral("تاريخ : ") + text(6), {half, 1150, half, 330});
    sheetLabel(top, "lblState", QStringLiteral("وضعيت شمارش : ") + text(7) + QStringLiteral(" - كالاهاي شمارش ") + text(8),
               {0, 1150, half, 330});

    // The columns right to left; the book stock only for a user who sees it on the screen.
    const core::SessionState &s = core::session();
    const bool stockShown =
        s.gConnection && bookStockOption(core::Preferences(*s.gConnection).vemakDbMojodi(), s.gSNOption) == 0;
    struct Column {
        const char *name;
        const char *field;
        QString caption;
        int width;
    };
    QList<Column> columns{{"Tag", "ShomarehBarg", QStringLiteral("تگ"), 1000},
                          {"KalaCode", "KalaCode", QStringLiteral("كد كالا"), 1800},
                          {"Kala", "aKalaDsc", QStringLiteral("نام كالا"), 0},
                          {"Unit", "aVahedeSanjeshDsc", QStringLiteral("واحد"), 1400}};
    if (stockShown)
        columns.append({"Mojoodi", "Mojoodi", QStringLiteral("موجودي"), 1600});
    columns.append({"Count", "ShomareshHa", QStringLiteral("شمارش") + rule.captionSuffix, 1800});
    int fixed = 0;
    for (const Column &c : columns)
        fixed += c.width;
    Section &row = r->detail();
    row.setHeight(350);
    // Columns are placed from the right edge leftwards, so the tag column is rightmost, matching
    // the right-to-left report.
    int x = width;
    for (const Column &c : columns) {
        // The name column has width 0 and takes what the fixed columns leave; on A3 without the
        // stock that is 15838 - 6000 = 9838, with it 15838 - 7600 = 8238.
        const int w = c.width > 0 ? c.width : width - fixed;
        x -= w;
        // The temporary byte array lives until the end of this statement, so its data pointer is
        // valid for the call.
        sheetLabel(top, QByteArray("lbl" + QByteArray(c.name)).constData(), c.caption, {x, 1530, w, 350})->setBorder(true);
        Field *f = row.addField(QStringLiteral("F_") + QString::fromLatin1(c.name), QString::fromLatin1(c.field), {x, 0, w, 350});
        f->setFont(QStringLiteral("Tahoma"), 9, false);
        f->setAlignment(Align::Right);
        f->setBorder(true);
    }
    // Without a connection the layout is returned with no data source.
    if (datalib::Connection *db = s.gConnection.get()) {
        r->dataControl().setConnection(db);
        r->dataControl().setSource(countSheetSql(rule, uncounted), {key});
    }
    return r;
}

void registerCountSheets()
{
    dataview::registerPrintOutWithArguments(QStringLiteral("ShomareshHa"),
                                            [](const QVariantList &arguments) { return countSheetsReport(arguments); });
}

}  // namespace vemak::stocktaking
