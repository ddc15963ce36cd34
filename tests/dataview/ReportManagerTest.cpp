// The report manager on the demo folder: catalogue reports laid out from their definitions
// (a report made for the test: a Persian title, one group, a total and a running sum, rows
// of one warehouse), print-outs by name, the print flag, and the messages for what has no
// definition.

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "dataview/ReportParams.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace vemak;
using dataview::CReportMan;
using reportman::Report;

namespace {

// The title is stored in aReports and expected back both as the report's caption and as the text
// of its title label.
const QString kTitle = QStringLiteral("گردش آزمايشي كالا");

// Each test gets a fresh copy of the demo folder, a connection, a scratch table tReportRows, and a
// catalogue report TestGardesh defined over that table.
class ReportManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the session here and again in TearDown keeps one test's session state out of
        // the next.
        core::resetSession();
        db = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        db->OpenConnection();
        // Six rows are inserted: five for warehouse 1.101 and one for 2.101 with quantity 999.
        // That last row must never be printed, because the statement filters on VemakID.
        db->Execute(QStringLiteral("CREATE TABLE tReportRows (RowSN decimal(18,3) NOT NULL PRIMARY KEY, VemakID decimal(18,3), "
                                   "Grp nvarchar(50), Kala nvarchar(50), Qty decimal(18,3))"));
        const struct {
            const char *sn, *vemak;
            const char16_t *group, *kala;
            const char *qty;
        } rows[] = {
            {"1.101", "1.101", u"آهن آلات", u"ميلگرد ۱۲", "120.5"}, {"2.101", "1.101", u"آهن آلات", u"نبشي", "30"},
            {"3.101", "1.101", u"آهن آلات", u"ورق سياه", "7.25"},   {"4.101", "1.101", u"رنگ", u"رنگ روغني", "4"},
            {"5.101", "1.101", u"رنگ", u"تينر", "16"},            {"6.101", "2.101", u"رنگ", u"ضد زنگ", "999"},
        };
        // Keys and quantities are built as decimals from text, so values such as 7.25 and 120.5
        // are stored exactly and the sums below compare exactly.
        for (const auto &r : rows)
            db->Execute(QStringLiteral("INSERT INTO tReportRows VALUES (?, ?, ?, ?, ?)"),
                        {dbvalue::fromDecimal(dec(r.sn)), dbvalue::fromDecimal(dec(r.vemak)), QString::fromUtf16(r.group),
                         QString::fromUtf16(r.kala), dbvalue::fromDecimal(dec(r.qty))});
        // The statement's single placeholder is named by SourceParams as VemakSN. The expected
        // rows show it is filled with the warehouse given to InitBaseData.
        db->Execute(QStringLiteral("INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams) "
                                   "VALUES (900.101, 28, 'TestGardesh', N'شرح', 0, ?, "
                                   "'SELECT Grp, Kala, Qty FROM tReportRows WHERE VemakID = ? ORDER BY Grp, Kala', 'VemakSN')"),
                    {kTitle});
        // Column 1 prints Kala, column 2 prints Qty with a total, and column 3 prints Qty again as
        // a running sum. Width, format and alignment are the same for all three.
        const struct {
            const char *sn;
            int no;
            const char *field;
            const char16_t *caption;
            int total, running;
        } columns[] = {
            {"901.101", 1, "Kala", u"كالا", 0, 0},
            {"902.101", 2, "Qty", u"مقدار", 1, 0},
            {"903.101", 3, "Qty", u"مانده", 0, 1},
        };
        for (const auto &c : columns)
            db->Execute(QStringLiteral("INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, "
                                       "OutputFormat, Alignment, Total, RunningSum) VALUES (?, 900.101, ?, ?, ?, 2000, "
                                       "NULL, 'R', ?, ?)"),
                        {dbvalue::fromDecimal(dec(c.sn)), c.no, QString::fromLatin1(c.field), QString::fromUtf16(c.caption),
                         c.total, c.running});
        // One group level on Grp gives the group header txtGroup1 and a footer per group holding
        // the totalled column, named txtGroupSum1_2.
        db->Execute(QStringLiteral("INSERT INTO aReportGroups (ReportGroupSN, ReportID, GroupLevel, FieldName, Caption) "
                                   "VALUES (904.101, 900.101, 1, 'Grp', N'گروه')"));

        // The calls go in this order: the connection, then the user and company, then the year and
        // warehouse, then the user name that txtUser prints.
        manager.DefineConnection(db);
        manager.SetUserID(1, false, QStringLiteral("12"), QStringLiteral("شركت نمونه صنعتي"), QStringLiteral("10.0.0.1"));
        manager.InitBaseData(1405, dec("1.101"));
        manager.setRpUserName(QStringLiteral("مدير سيستم"));
    }
    void TearDown() override
    {
        // Done closes every report still open, so no viewer outlives the fixture.
        manager.Done();
        core::resetSession();
    }

    // The texts printed by the controls whose names start with `prefix`, page after page.
    static QStringList printed(const Report &report, const QString &prefix)
    {
        // Only text items are collected, and they are matched by prefix. So "txtCol1" also takes
        // any control whose name continues with more digits, such as txtCol10.
        QStringList texts;
        for (const reportman::Page &page : report.pages().pages())
            for (const reportman::DrawItem &item : page.items)
                if (item.kind == reportman::DrawItem::Kind::Text && item.name.startsWith(prefix))
                    texts << item.text;
        return texts;
    }

    // WithDemo gives a folder whose demo data already holds aReports and the other catalogue
    // tables that the inserts write to.
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::shared_ptr<datalib::Connection> db;
    // Members are destroyed in reverse order, so the manager goes before the connection and the
    // folder it uses.
    CReportMan manager;
    // The message boxes the manager raises are collected here, and tests read their texts and
    // flags.
    os::ScriptedMessageBoxes boxes;
};

TEST_F(ReportManager, ACatalogueReportIsLaidOutFromItsDefinition)
{
    // The report is looked up once by key 0 with its name and once by its own key as text, and
    // both lookups must give the same layout.
    for (const QVariant &key : {QVariant(0), QVariant(QStringLiteral("900.101"))}) {
        SCOPED_TRACE(key.toString().toStdString());
        // catalogueReport hands the report to the caller, so the test sets the user name and runs
        // it itself before reading its pages.
        std::unique_ptr<Report> report = manager.catalogueReport(key, QStringLiteral("TestGardesh"), QString());
        ASSERT_TRUE(report);
        report->setUserName(manager.rpUserName());
        report->Run();
        EXPECT_EQ(report->caption(), kTitle);
        EXPECT_EQ(printed(*report, QStringLiteral("lblTitle")), QStringList{kTitle});
        EXPECT_EQ(printed(*report, QStringLiteral("txtUser")), QStringList{QStringLiteral("مدير سيستم")});
        EXPECT_EQ(printed(*report, QStringLiteral("lblCol")),
                  (QStringList{QStringLiteral("كالا"), QStringLiteral("مقدار"), QStringLiteral("مانده")}));
        // Only the warehouse's rows, in the statement's order, grouped.
        EXPECT_EQ(printed(*report, QStringLiteral("txtGroup1")),
                  (QStringList{QStringLiteral("آهن آلات"), QStringLiteral("رنگ")}));
        // Rows follow the statement's ORDER BY Grp, Kala and not the order of insertion, so in the
        // second group the fifth inserted row prints before the fourth.
        EXPECT_EQ(printed(*report, QStringLiteral("txtCol1")),
                  (QStringList{QStringLiteral("ميلگرد ۱۲"), QStringLiteral("نبشي"), QStringLiteral("ورق سياه"),
                               QStringLiteral("تينر"), QStringLiteral("رنگ روغني")}));
        // Each group footer is the sum of its rows; the running sum starts again in each group
        // and ends at the group's sum; the report's total is the sum of all.
        EXPECT_EQ(printed(*report, QStringLiteral("txtGroupSum1_2")),
                  (QStringList{QStringLiteral("157.75"), QStringLiteral("20")}));
        // The running sum restarts in each group. In the first it goes 120.5, then +30 = 150.5,
        // then +7.25 = 157.75; in the second it goes 16, then +4 = 20.
        EXPECT_EQ(printed(*report, QStringLiteral("txtCol3")),
                  (QStringList{QStringLiteral("120.5"), QStringLiteral("150.5"), QStringLiteral("157.75"),
                               QStringLiteral("16"), QStringLiteral("20")}));
        // The grand total is 157.75 + 20 = 177.75. The 999 of the other warehouse is not part of
        // it.
        EXPECT_EQ(printed(*report, QStringLiteral("txtTotal2")), QStringList{QStringLiteral("177.75")});
        // The first column stands at the right edge of the page.
        const reportman::Page &page = report->pages().page(0);
        int kalaRight = 0, qtyRight = 0;
        // The right edges of the first two column headers on the first page show which side column
        // 1 stands on.
        for (const reportman::DrawItem &item : page.items) {
            if (item.name == QLatin1String("lblCol1"))
                kalaRight = item.rect.right();
            if (item.name == QLatin1String("lblCol2"))
                qtyRight = item.rect.right();
        }
        EXPECT_GT(kalaRight, qtyRight);
        // Column 1 must reach to within the tolerance of the page's right margin.
        EXPECT_GE(kalaRight, page.size.width() - page.rightMargin - 15);
    }
}

TEST_F(ReportManager, WhatHasNoDefinitionGivesAMessageAndShowsNothing)
{
    // These three definitions fail in different ways: one is disabled, one has no SourceText, and
    // one names a parameter, Password, in SourceParams. The last one has a column, so only its
    // parameter can be at fault.
    db->Execute(QStringLiteral("INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, SourceText) "
                               "VALUES (910.101, 28, 'Off', N'خاموش', 1, 'SELECT 1 AS A')"));
    db->Execute(QStringLiteral("INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled) "
                               "VALUES (911.101, 28, 'NoSource', N'بدون منبع', 0)"));
    db->Execute(QStringLiteral("INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, SourceText, SourceParams) "
                               "VALUES (912.101, 28, 'BadParam', N'', 0, 'SELECT 1 AS A WHERE 1 = ?', 'Password')"));
    db->Execute(QStringLiteral("INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption) "
                               "VALUES (913.101, 912.101, 1, 'A', N'الف')"));
    // Each case expects exactly one message and no report left open. The last case asks ShowReport
    // for a print-out name that was never registered.
    const struct {
        const char *name;
        bool catalogue;
        const char16_t *message;
    } cases[] = {
        {"NoSuchReport", true, u"گزارش «NoSuchReport» تعريف نشده است"},
        {"Off", true, u"گزارش «Off» تعريف نشده است"},
        {"NoSource", true, u"گزارش «NoSource» تعريف نشده است"},
        {"BadParam", true, u"پارامتر «Password» در تعريف گزارش شناخته نيست"},
        {"ResidOrHavaleh", false, u"گزارش «ResidOrHavaleh» تعريف نشده است"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the boxes before each case lets the one-message check hold for that case alone.
        boxes.clear();
        if (c.catalogue)
            manager.GetReport(0, QString::fromLatin1(c.name), QString());
        else
            manager.ShowReport(QString::fromLatin1(c.name), QStringLiteral("spr_ResidOrHavaleh"), {1});
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_TRUE(manager.openReports().isEmpty());
    }
}

// The catalogue report of the rate types as its menu item opens it, for the demo warehouse
// and the year of the demo purchases of citric acid: 450,000, 440,000 and 455,000 in the
// central warehouse (with receipt 4.101 and the other purchases valued there, all at 450,000,
// in its average), 460,000 and 470,000 in the production warehouse.
TEST_F(ReportManager, TheRateTypesCatalogueReportShowsTheDemoRates)
{
    // The year is derived from the stored date text. Texts from "500101" up are read as 13xx and
    // lower ones as 14xx, so a text starting "99" gives 1399 and one starting "03" gives 1403.
    const QString date = dbvalue::toText(db->scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = 4.101")));
    const int year = (date >= QStringLiteral("500101") ? 1300 : 1400) + date.left(2).toInt();
    const struct {
        const char *vemak;
        QStringList highest, lowest, average;
    } cases[] = {{"1.101", {"455,000"}, {"440,000"}, {"449,618"}}, {"5.101", {"470,000"}, {"460,000"}, {"460,909"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vemak);
        // The warehouse and the year are switched before each GetReport, and the listing depends
        // on both.
        manager.InitBaseData(qint16(year), dec(c.vemak));
        boxes.clear();
        manager.GetReport(0, QStringLiteral("TypeOfNerkh"), QString());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(manager.openReports().size(), 1);
        const Report &report = *manager.openReports().first();
        const QStringList codes = printed(report, QStringLiteral("txtCol1"));
        // The goods row is found by its code and not by its position, and every other column is
        // read at that same index.
        const int citric = int(codes.indexOf(QStringLiteral("100001")));
        ASSERT_GE(citric, 0) << codes.join(u' ').toStdString();
        // value() gives an empty string when a column has fewer rows, so a missing figure fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(printed(report, QStringLiteral("txtCol4")).value(citric), c.highest.value(0));
        EXPECT_EQ(printed(report, QStringLiteral("txtCol5")).value(citric), c.lowest.value(0));
        EXPECT_EQ(printed(report, QStringLiteral("txtCol6")).value(citric), c.average.value(0));
        EXPECT_FALSE(printed(report, QStringLiteral("txtGroup1")).isEmpty()) << "grouped by goods group";
        EXPECT_TRUE(printed(report, QStringLiteral("txtGroupSum")).isEmpty()) << "rates add up to nothing: no total row";
        // Done closes the report, and the connection is set again before the next case, so
        // openReports holds exactly one report each time.
        manager.Done();
        manager.DefineConnection(db);
    }
    // A year after the demo purchases still opens the report, but lists no goods.
    manager.InitBaseData(qint16(year + 1), dec("1.101"));
    manager.GetReport(0, QStringLiteral("TypeOfNerkh"), QString());
    ASSERT_EQ(manager.openReports().size(), 1);
    EXPECT_TRUE(printed(*manager.openReports().first(), QStringLiteral("txtCol1")).isEmpty()) << "another year";
}

// The demo's stock summary: each goods group closes with «جمع گروه كالا» and the sums of its
// rows, the report with the sum of all; every figure reads as a number (no bare point).
TEST_F(ReportManager, TheStockSummarysGroupTotalsHoldTheSumsOfTheirRows)
{
    // The parameter values are given ready-made: ToDate as stored text together with its display
    // form, and two parameters left empty.
    const QList<dataview::ReportParamValue> chosen{
        {QStringLiteral("ToDate"), QStringLiteral("تا تاريخ"), QStringLiteral("051229"), QStringLiteral("05/12/29")},
        {QStringLiteral("NoeVemak"), QStringLiteral("نوع وماک"), QVariant(), QString()},
        {QStringLiteral("GorooheKala"), QStringLiteral("گروه كالا"), QVariant(), QString()}};
    // The chosen values are passed as the fourth argument.
    std::unique_ptr<Report> report = manager.catalogueReport(0, QStringLiteral("ViewSarjam"), QString(), chosen);
    ASSERT_TRUE(report);
    report->Run();
    // A figure has an optional minus, digits grouped in threes by commas with no leading zero, and
    // an optional fraction of at least one digit. So ".", "1,234." and "01" all fail.
    static const QRegularExpression figure(QStringLiteral("^-?(0|[1-9]\\d{0,2}(,\\d{3})*)(\\.\\d+)?$"));
    // Commas are removed before parsing, so "1,234.5" becomes 1234.5.
    const auto value = [](const QString &text) { return dec(QString(text).remove(u',').toLatin1().constData()); };
    // Column 8 is the stock; its rows, group by group, then the group's total.
    Decimal groupSum, all;
    int groups = 0;
    QStringList captions;
    for (const reportman::Page &page : report->pages().pages()) {
        for (const reportman::DrawItem &item : page.items) {
            if (item.name == QLatin1String("txtGroupSum2_Caption"))
                captions << item.text;
            // Columns 4 to 9 of the rows, of any group total and of the report total hold
            // quantities, and each of them must read as a figure.
            static const QRegularExpression quantity(QStringLiteral("^(txtCol|txtGroupSum\\d_|txtTotal)[4-9]$"));
            if (quantity.match(item.name).hasMatch())
                EXPECT_TRUE(figure.match(item.text).hasMatch()) << item.name.toStdString() << " «" << item.text.toStdString() << "»";
            if (item.name == QLatin1String("txtCol8")) {
                // An empty stock cell counts as zero in both sums.
                const Decimal v = item.text.isEmpty() ? Decimal() : value(item.text);
                groupSum += v;
                all += v;
            } else if (item.name == QLatin1String("txtGroupSum2_8")) {
                // A group total without a figure stops the test here, since every sum compared
                // after it would be off.
                ASSERT_FALSE(item.text.isEmpty()) << "a group total row with its figure";
                EXPECT_EQ(value(item.text), groupSum);
                // groupSum restarts after each total so the next group is summed on its own, while
                // all keeps running for the report total.
                groupSum = Decimal();
                ++groups;
            } else if (item.name == QLatin1String("txtTotal8")) {
                EXPECT_EQ(value(item.text), all);
            }
        }
    }
    EXPECT_GT(groups, 1);
    // One caption per group total means every group closes with its caption.
    EXPECT_EQ(captions.size(), groups);
    EXPECT_EQ(captions.value(0), QStringLiteral("جمع گروه كالا"));
    EXPECT_EQ(printed(*report, QStringLiteral("txtTotal8")).size(), 1);
}

TEST_F(ReportManager, PrintOutsByNameTakeTheirSourceAndThePrintFlagLeavesOnlyViewing)
{
    int made = 0;
    // The factory counts its calls. Each ShowReport builds a fresh report from it, once per loop
    // pass, so made ends at 2.
    dataview::registerPrintOut(QStringLiteral("TestPrintOut"), [&made] {
        ++made;
        auto report = std::make_unique<Report>();
        report->setCaption(QStringLiteral("چاپ آزمايشي"));
        report->detail().setHeight(300);
        // The field prints column Kala of the statement passed to ShowReport, laid out in the
        // given rectangle.
        report->detail().addField(QStringLiteral("txtKala"), QStringLiteral("Kala"), {0, 0, 3000, 300});
        return report;
    });
    for (const bool viewOnly : {false, true}) {
        SCOPED_TRACE(viewOnly ? "view only" : "every right");
        // The second argument is the view-only flag, and it alternates between the two passes.
        manager.SetUserID(2, viewOnly, QStringLiteral("12"), QString(), QString());
        // The name is given in lower case while the registration uses "TestPrintOut", so the
        // lookup ignores case.
        manager.ShowReport(QStringLiteral("testprintout"), QStringLiteral("SELECT Kala FROM tReportRows WHERE Qty > 100"));
        ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_FALSE(manager.openReports().isEmpty());
        Report &shown = *manager.openReports().last();
        EXPECT_EQ(printed(shown, QStringLiteral("txtKala")),
                  (QStringList{QStringLiteral("ميلگرد ۱۲"), QStringLiteral("ضد زنگ")}));
        reportman::ReportViewer *viewer = shown.viewer();
        EXPECT_TRUE(viewer->isVisible());
        reportman::ToolbarTool *print = viewer->engineTool(reportman::ToolbarTool::Print);
        ASSERT_TRUE(print);
        // The print tool is visible exactly when the user is not view-only.
        EXPECT_EQ(print->isVisible(), !viewOnly);
    }
    EXPECT_EQ(made, 2);

    // A catalogue report under the print flag: no print, no export, no saving of its pages.
    manager.GetReport(0, QStringLiteral("TestGardesh"), QString());
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    reportman::ReportViewer *viewer = manager.openReports().last()->viewer();
    for (const char *caption : {"PDF", "RTF", "Excel", "Text"}) {
        reportman::ToolbarTool *tool = viewer->toolByCaption(QString::fromLatin1(caption));
        ASSERT_TRUE(tool) << caption;
        EXPECT_FALSE(tool->isVisible()) << caption;
    }
    // The tool captioned بازيابي stays visible under the flag.
    ASSERT_TRUE(viewer->toolByCaption(QStringLiteral("بازيابي")));
    EXPECT_TRUE(viewer->toolByCaption(QStringLiteral("بازيابي"))->isVisible());

    // Closing a preview lets its report go; Done closes the rest.
    EXPECT_EQ(manager.openReports().size(), 3);
    // Three reports are open: the two print-outs and the catalogue report. Closing the first
    // removes it from openReports.
    manager.openReports().first()->Close();
    EXPECT_EQ(manager.openReports().size(), 2);
    manager.Done();
    EXPECT_TRUE(manager.openReports().isEmpty());
    // The viewer was taken from the catalogue report, and Done leaves it hidden.
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(ReportManager, TheProgramsFactoryMakesOneForEachConnection)
{
    // The guard clears the factory on every way out of the test, including a failed ASSERT, so
    // later tests start with none installed.
    dataview::installReportManager();
    auto restore = qScopeGuard([] { core::setReportManagerFactory({}); });
    const std::shared_ptr<core::ReportManager> first = core::newReportManager();
    const std::shared_ptr<core::ReportManager> second = core::newReportManager();
    ASSERT_TRUE(first && second);
    // Each call makes a new manager, and each one is a CReportMan.
    EXPECT_NE(first, second);
    EXPECT_TRUE(dynamic_cast<CReportMan *>(first.get()));
}

}  // namespace
