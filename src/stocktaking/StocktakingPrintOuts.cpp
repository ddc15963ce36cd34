/*
 * Builds the stocktaking print-outs in code with the report manager and registers each one under
 * the name the period screen asks for. Both builders set up a right-to-left page with setUpPage,
 * lay out labels with heading and data fields with cell, then give the report a recordset. The
 * fields and the group key refer to that recordset's columns by name. countListReport reads its
 * rows with countListSql. tagsReport reads them with periodLines or makes them with blankRows,
 * which give the same four columns, so one layout serves both. Each builder returns the report in
 * a unique_ptr the caller owns.
 */
#include "stocktaking/StocktakingPrintOuts.h"

#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"
#include "stocktaking/StocktakingData.h"

namespace vemak::stocktaking {

using namespace reportman;

namespace {

// A bold 9-point Tahoma label, right-aligned. It is returned so the caller can re-align it or give
// it a border, as the title and the column headings do.
Label *heading(Section &s, const char *name, const QString &text, const QRect &r)
{
    Label *l = s.addLabel(QString::fromLatin1(name), text, r);
    l->setFont(QStringLiteral("Tahoma"), 9, true);
    l->setAlignment(Align::Right);
    return l;
}

// A 9-point Tahoma data field bound by name to `column` of the report's recordset, right-aligned,
// and bordered unless `border` is false. The header values pass false, so they read as text rather
// than as grid cells.
Field *cell(Section &s, const char *name, const char *column, const QRect &r, bool border = true)
{
    Field *f = s.addField(QString::fromLatin1(name), QString::fromLatin1(column), r);
    f->setFont(QStringLiteral("Tahoma"), 9, false);
    f->setAlignment(Align::Right);
    f->setBorder(border);
    return f;
}

// Both builders share these settings: right to left, the given paper size, and a margin of 500 on
// every side.
void setUpPage(Report &r, PaperSize paper)
{
    r.setRightToLeft(true);
    r.pageSettings().paperSize = paper;
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = 500;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = 500;
}

// The lines of a period for its tags, in tag order, the period key bound.
datalib::Recordset periodLines(const QVariant &key)
{
    // With no session connection the tags print-out gets an empty recordset instead of a query.
    datalib::Connection *db = core::session().gConnection.get();
    if (!db)
        return {};
    return db->Execute(QStringLiteral("SELECT aShomaresh.ShomarehBarg, aKala.KalaCode, aKala.Dsc AS aKalaDsc, "
                                      "aVahedeSanjesh.Dsc AS aVahedeSanjeshDsc FROM aShomaresh INNER JOIN aKala ON "
                                      "aShomaresh.KalaID = aKala.KalaSN INNER JOIN aVahedeSanjesh ON aKala.VahedeSanjeshID = "
                                      "aVahedeSanjesh.VahedeSanjeshSN WHERE aShomaresh.VemakGardaniID = ? ORDER BY "
                                      "aShomaresh.ShomarehBarg"),
                       {key});
}

// One blank tag: `rows` empty rows under an empty tag number.
datalib::Recordset blankRows(int rows)
{
    // The column names match periodLines', so the group key ShomarehBarg and the detail fields
    // bind to blank rows the same way.
    ResultSet rs;
    for (const char *column : {"ShomarehBarg", "KalaCode", "aKalaDsc", "aVahedeSanjeshDsc"})
        rs.columns.append(ColumnInfo{QString::fromLatin1(column)});
    // Every cell holds a single space, so all rows share one tag value and form one group, which
    // is one blank tag of `rows` lines. A count of 0 gives no rows.
    for (int i = 0; i < rows; ++i)
        rs.rows.append(QVector<QVariant>(4, QStringLiteral(" ")));
    return datalib::Recordset(std::move(rs));
}

}  // namespace

std::unique_ptr<Report> countListReport(const QVariantList &arguments)
{
    auto r = std::make_unique<Report>();
    setUpPage(*r, PaperSize::A4);
    r->setCaption(QStringLiteral("ليست شمارش وماک گرداني"));
    Section &top = r->pageHeader();
    // It is 1500 high so the column headings, at y 1150 and 350 high, end exactly at its bottom
    // (1150 + 350 = 1500), just above the first row.
    top.setHeight(1500);
    heading(top, "lblTitle", QStringLiteral("ليست كالاهاي مورد شمارش"), {0, 0, 10800, 400})->setAlignment(Align::Center);
    heading(top, "lblCode", QStringLiteral("دوره :"), {9600, 450, 1200, 330});
    cell(top, "F_Code", "VemakGardaniCode", {8400, 450, 1200, 330}, false);
    heading(top, "lblDsc", QStringLiteral("نام دوره :"), {7000, 450, 1400, 330});
    cell(top, "F_Dsc", "aVemakGardaniDsc", {2800, 450, 4200, 330}, false);
    heading(top, "lblDate", QStringLiteral("تاريخ :"), {1600, 450, 1200, 330});
    cell(top, "F_Date", "Date", {0, 450, 1600, 330}, false);
    heading(top, "lblVemak", QStringLiteral("وماک :"), {9600, 800, 1200, 330});
    cell(top, "F_Vemak", "aVemakDsc", {6000, 800, 3600, 330}, false);
    heading(top, "lblNoeVemak", QStringLiteral("نوع وماک :"), {4600, 800, 1400, 330});
    cell(top, "F_NoeVemak", "aNoeVemakDsc", {0, 800, 4600, 330}, false);
    // The boxes run right to left across the 10800 width: tag 9600-10800, goods code 7800-9600,
    // name 2000-7800, unit 0-2000. Moved up, the same boxes place the detail fields under their
    // headings.
    const QRect tagBox{9600, 1150, 1200, 350}, codeBox{7800, 1150, 1800, 350}, nameBox{2000, 1150, 5800, 350},
        unitBox{0, 1150, 2000, 350};
    for (auto [name, text, box] : {std::tuple{"lblTag", QStringLiteral("تگ"), tagBox},
                                  std::tuple{"lblKalaCode", QStringLiteral("كد كالا"), codeBox},
                                  std::tuple{"lblKala", QStringLiteral("نام كالا"), nameBox},
                                  std::tuple{"lblUnit", QStringLiteral("واحد"), unitBox}})
        heading(top, name, text, box)->setBorder(true);
    Section &row = r->detail();
    row.setHeight(350);
    // translated(0, -1150) keeps each box's x and width and moves it to y 0 of the 350-high detail
    // row.
    cell(row, "F_Tag", "ShomarehBarg", tagBox.translated(0, -1150));
    cell(row, "F_KalaCode", "KalaCode", codeBox.translated(0, -1150));
    cell(row, "F_Kala", "aKalaDsc", nameBox.translated(0, -1150));
    cell(row, "F_Unit", "aVahedeSanjeshDsc", unitBox.translated(0, -1150));
    // arguments.value(0) is the period key, countListSql's one parameter, and reads as unset when
    // missing. Without a session connection no recordset is set.
    if (datalib::Connection *db = core::session().gConnection.get())
        r->dataControl().setRecordset(db->Execute(countListSql(), {arguments.value(0)}));
    return r;
}

std::unique_ptr<Report> tagsReport(const QVariantList &arguments, bool a4)
{
    auto r = std::make_unique<Report>();
    setUpPage(*r, a4 ? PaperSize::A4 : PaperSize::A5);
    r->setCaption(QStringLiteral("برگ شمارش كالا"));
    // The arguments in order are period key, period code, period name, the type text shown, and
    // rows per blank tag. Any missing one reads as unset.
    const QVariant key = arguments.value(0);
    const QString code = dbvalue::toText(arguments.value(1));
    const QString name = dbvalue::toText(arguments.value(2));
    const QString type = dbvalue::toText(arguments.value(3));
    const QVariant blank = arguments.value(4);
    // The printable width for each paper size; every box below is computed from it.
    const int width = a4 ? 10800 : 7300;

    // One group per ShomarehBarg value, so each tag gets its own header with title, period and tag
    // number, kept together with its rows.
    Section &tag = r->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("ShomarehBarg"));
    tag.setHeight(1500);
    tag.setGroupKeepTogether(Section::GroupKeepTogether::All);
    heading(tag, "lblTitle", QStringLiteral("برگ شمارش كالا"), {0, 0, width, 400})->setAlignment(Align::Center);
    heading(tag, "lblCode", QStringLiteral("دوره : ") + code, {width / 2, 450, width / 2, 330});
    heading(tag, "lblDsc", QStringLiteral("نام دوره : ") + name, {0, 450, width / 2, 330});
    heading(tag, "lblNoeVemak", QStringLiteral("نوع وماک : ") + type, {width / 2, 800, width / 2, 330});
    heading(tag, "lblTag", QStringLiteral("شماره تگ :"), {width - 2400, 800, 1400, 330});
    cell(tag, "F_Tag", "ShomarehBarg", {width - 3600, 800, 1200, 330}, false);
    // The columns: goods code, name, unit and the three counts, right to left.
    const int countWidth = a4 ? 1500 : 1000;
    const int codeWidth = a4 ? 1500 : 1100, unitWidth = a4 ? 1100 : 800;
    // The name column takes whatever the other five leave: on A4 10800 - 1500 - 1100 - 3*1500 =
    // 3700, on A5 7300 - 1100 - 800 - 3*1000 = 2400.
    const int nameWidth = width - codeWidth - unitWidth - 3 * countWidth;
    int x = width;
    // Hands out boxes from the right edge leftwards, each one starting where the previous one
    // ended. On A4 the code box is 9300-10800, then name starts at 5600, unit at 4500, and the
    // counts at 3000, 1500 and 0, so the last box ends at x 0.
    const auto next = [&x](int w) {
        x -= w;
        return QRect{x, 0, w, 350};
    };
    const QRect codeBox = next(codeWidth), nameBox = next(nameWidth), unitBox = next(unitWidth), c1 = next(countWidth),
                c2 = next(countWidth), c3 = next(countWidth);
    for (auto [label, text, box] : {std::tuple{"lblKalaCode", QStringLiteral("كد كالا"), codeBox},
                                   std::tuple{"lblKala", QStringLiteral("نام كالا"), nameBox},
                                   std::tuple{"lblUnit", QStringLiteral("واحد"), unitBox},
                                   std::tuple{"lblCount1", QStringLiteral("شمارش اول"), c1},
                                   std::tuple{"lblCount2", QStringLiteral("شمارش دوم"), c2},
                                   std::tuple{"lblCount3", QStringLiteral("شمارش نهايي"), c3}})
        heading(tag, label, text, box.translated(0, 1150))->setBorder(true);
    // On A5 each tag starts on a new page, while on A4 tags follow one another.
    if (!a4)
        tag.setNewPage(Section::NewPage::Before);
    Section &row = r->detail();
    row.setHeight(350);
    cell(row, "F_KalaCode", "KalaCode", codeBox);
    cell(row, "F_Kala", "aKalaDsc", nameBox);
    cell(row, "F_Unit", "aVahedeSanjeshDsc", unitBox);
    // The three count boxes are empty bordered labels with no data behind them.
    for (auto [label, box] : {std::pair{"lblBox1", c1}, std::pair{"lblBox2", c2}, std::pair{"lblBox3", c3}})
        row.addLabel(QString::fromLatin1(label), QString(), box)->setBorder(true);
    // The group footer is 300 high on A4, which spaces one tag from the next. It is 0 on A5, where
    // each tag already has its own page.
    tag.partner()->setHeight(a4 ? 300 : 0);

    // A null fifth argument prints the period's lines. Any other value prints one blank tag of
    // blank.toInt() empty rows.
    r->dataControl().setRecordset(dbvalue::isNull(blank) ? periodLines(key) : blankRows(blank.toInt()));
    return r;
}

void registerStocktakingPrintOuts()
{
    // These are the names the period screen asks for. BargShomKala builds the A5 layout and
    // BargShomKala_A4 builds the A4 one.
    dataview::registerPrintOutWithArguments(QStringLiteral("ShomVemakGardani"),
                                            [](const QVariantList &arguments) { return countListReport(arguments); });
    dataview::registerPrintOutWithArguments(QStringLiteral("BargShomKala"),
                                            [](const QVariantList &arguments) { return tagsReport(arguments, false); });
    dataview::registerPrintOutWithArguments(QStringLiteral("BargShomKala_A4"),
                                            [](const QVariantList &arguments) { return tagsReport(arguments, true); });
}

}  // namespace vemak::stocktaking
