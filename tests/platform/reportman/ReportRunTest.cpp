// Runs of banded layouts over rows made in code: groups and their totals, running sums,
// page breaks and page numbers, the band events and their order, right-to-left positions,
// Stop, FetchData, and the section settings (keep-together, repeated headers, new pages,
// growing fields).

#include "ReportTestSupport.h"

#include "platform/reportman/Format.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vemak;
using namespace vemak::reportman;
using namespace vemak::reportman::test;

// A sheet of 12000 x 6000 twips with 500-twip margins: the body runs from 1000 (below
// the page header of 500) to 5100 (above the page footer of 400).
constexpr int kSheetW = 12000;
constexpr int kSheetH = 6000;
constexpr int kMargin = 500;
constexpr int kBodyTop = kMargin + 500;
// This is 6000 - 500 - 400 = 5100, where each page footer's top sits. The body is 4100 high.
constexpr int kBodyBottom = kSheetH - kMargin - 400;

// The quantity is kept as text so that it parses into an exact Decimal, with no binary rounding.
struct Row {
    QString grp;
    QString name;
    const char *qty;
};

// There are three groups: A sums to 6.5 over three rows, B to 30 over two, and C to 0.25 over one.
// The total of 36.75 reappears in later tests.
const Row kRows[] = {
    {QStringLiteral("A"), QStringLiteral("a1"), "1.5"},  {QStringLiteral("A"), QStringLiteral("a2"), "2"},
    {QStringLiteral("A"), QStringLiteral("a3"), "3"},    {QStringLiteral("B"), QStringLiteral("b1"), "10"},
    {QStringLiteral("B"), QStringLiteral("b2"), "20"},   {QStringLiteral("C"), QStringLiteral("c1"), "0.25"},
};

ResultSet sampleRows()
{
    QList<QVariantList> rows;
    for (const Row &r : kRows)
        rows.append({r.grp, r.name, decValue(r.qty)});
    return rowsOf({QStringLiteral("Grp"), QStringLiteral("Name"), QStringLiteral("Qty")}, rows);
}

// This is the expected text of a Decimal in normalized form, compared against what total fields
// print.
QString decText(const Decimal &d)
{
    return d.normalized().toString();
}

// The layout the cases share: a title and page number above, one group on Grp with its
// totals, a detail with running sums, page totals and the count of pages below.
std::unique_ptr<Report> sampleReport()
{
    // Handlers registered later capture the report by reference, so it lives on the heap, where
    // its address stays fixed while the pointer is handed around.
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.pageSettings().paperSize = PaperSize::Custom;
    r.pageSettings().customSize = QSize(kSheetW, kSheetH);
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = kMargin;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = kMargin;

    r.pageHeader().setHeight(500);
    r.pageHeader().addLabel(QStringLiteral("lblTitle"), QStringLiteral("Title"), {0, 0, 4000, 400});
    // The field has no column; its special kind supplies the text.
    r.pageHeader().addField(QStringLiteral("txtPageNo"), {}, {5000, 0, 600, 400})->setSpecial(SpecialField::PageNumber);

    Section &gh = r.addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("Grp"));
    gh.setHeight(400);
    gh.addField(QStringLiteral("F_Grp"), QStringLiteral("Grp"), {0, 0, 1000, 400});
    // This sits in the group header yet totals the group's rows, so the run must know the group's
    // total before its rows print.
    gh.addField(QStringLiteral("F_GrpTotal"), QStringLiteral("Qty"), {1000, 0, 1000, 400})
        ->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::None, QStringLiteral("GroupHeader1"));

    r.detail().setHeight(300);
    r.detail().addField(QStringLiteral("F_Name"), QStringLiteral("Name"), {0, 0, 1000, 300});
    r.detail().addField(QStringLiteral("F_Qty"), QStringLiteral("Qty"), {1000, 0, 1000, 300});
    // The running sum restarts with each group of GroupHeader1.
    r.detail().addField(QStringLiteral("F_RunGroup"), QStringLiteral("Qty"), {2000, 0, 1000, 300})
        ->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::Group, QStringLiteral("GroupHeader1"));
    // This running sum never restarts, so it ends at the grand total.
    r.detail().addField(QStringLiteral("F_RunAll"), QStringLiteral("Qty"), {3000, 0, 1000, 300})
        ->setSummary(SummaryType::GrandTotal, SummaryFunc::Sum, SummaryRunning::All);

    // partner() is the footer created by addGroup along with the header.
    Section &gf = *gh.partner();
    gf.setHeight(300);
    // The five footer totals sit side by side at x = 0, 1000, ..., 4000. F_Sum, F_Count, F_Avg,
    // F_Min and F_Max are looked up by these names.
    const struct {
        const char *name;
        SummaryFunc func;
    } totals[] = {{"F_Sum", SummaryFunc::Sum},
                  {"F_Count", SummaryFunc::Count},
                  {"F_Avg", SummaryFunc::Avg},
                  {"F_Min", SummaryFunc::Min},
                  {"F_Max", SummaryFunc::Max}};
    int x = 0;
    for (const auto &t : totals) {
        gf.addField(QLatin1String(t.name), QStringLiteral("Qty"), {x, 0, 1000, 300})->setSummary(SummaryType::SubTotal, t.func);
        x += 1000;
    }

    r.pageFooter().setHeight(400);
    // The page total covers only the rows printed on its page. The page count needs every page
    // known before the footers show it.
    r.pageFooter().addField(QStringLiteral("F_PageTotal"), QStringLiteral("Qty"), {0, 0, 1500, 400})->setSummary(SummaryType::PageTotal);
    r.pageFooter().addField(QStringLiteral("F_PageCount"), {}, {2000, 0, 600, 400})->setSpecial(SpecialField::PageCount);

    r.reportFooter().setHeight(300);
    r.reportFooter().addField(QStringLiteral("F_Grand"), QStringLiteral("Qty"), {0, 0, 1500, 300})->setSummary(SummaryType::GrandTotal);
    return report;
}

TEST(ReportRun, GroupFootersTotalTheirRowsAndHeadersLookAhead)
{
    auto report = sampleReport();
    report->dataControl().setRows(sampleRows());
    report->Run();

    // Expected figures from the rows themselves.
    QStringList groups;
    // Groups are kept in first-seen order, A, B, C, which is also the order their bands print.
    QHash<QString, QList<Decimal>> values;
    for (const Row &r : kRows) {
        if (!groups.contains(r.grp))
            groups << r.grp;
        values[r.grp].append(*Decimal::parse(std::string_view(r.qty)));
    }
    QStringList sums, counts, avgs, mins, maxs;
    for (const QString &g : groups) {
        Decimal sum;
        Decimal mn = values[g].first(), mx = values[g].first();
        for (const Decimal &v : values[g]) {
            sum += v;
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        sums << decText(sum);
        counts << QString::number(values[g].size());
        // The average is divided to 6 places and then normalized, so C's single 0.25 stays "0.25".
        avgs << decText(Decimal::divide(sum, Decimal(values[g].size()), 6));
        mins << decText(mn);
        maxs << decText(mx);
    }
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Grp")), groups);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Sum")), sums);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_GrpTotal")), sums) << "a header shows its group's total";
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Count")), counts);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Avg")), avgs);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Min")), mins);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Max")), maxs);
}

// For group A, the trace gives running sums of 1.5, 3.5 and 6.5. B restarts at 10 and reaches 30,
// and C is 0.25. The overall sums end 16.5, 36.5, 36.75.
TEST(ReportRun, RunningSumsRestartPerGroupAndEndAtTheGrandTotal)
{
    auto report = sampleReport();
    report->dataControl().setRows(sampleRows());
    report->Run();

    QStringList inGroup, overAll;
    Decimal group, all;
    QString last;
    for (const Row &r : kRows) {
        if (r.grp != last)
            group = Decimal();
        last = r.grp;
        group += *Decimal::parse(std::string_view(r.qty));
        all += *Decimal::parse(std::string_view(r.qty));
        inGroup << decText(group);
        overAll << decText(all);
    }
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_RunGroup")), inGroup);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_RunAll")), overAll);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Grand")), QStringList{overAll.last()});
    // The group's last running sum is its footer's total.
    const QStringList sums = textsNamed(report->pages(), QStringLiteral("F_Sum"));
    // Indexes 2, 4 and 5 are the last rows of A, B and C.
    EXPECT_EQ(sums, (QStringList{inGroup[2], inGroup[4], inGroup[5]}));
}

// Rows fed through FetchData: n rows in groups of `perGroup`, quantities 1, 2, 3, ...
void feed(Report &r, int n, int perGroup, std::shared_ptr<int> next = std::make_shared<int>(0))
{
    // The counter is a shared_ptr because the stored handler outlives this call. The default
    // argument builds a fresh counter on each feed call, so two reports never share one. Row i
    // gets group G(i / perGroup) and quantity i + 1.
    r.onFetchData([&r, n, perGroup, next](bool &eof) {
        if (*next >= n) {
            eof = true;
            return;
        }
        r.setFieldValue(QStringLiteral("Grp"), QStringLiteral("G%1").arg(*next / perGroup));
        r.setFieldValue(QStringLiteral("Name"), QStringLiteral("n%1").arg(*next));
        r.setFieldValue(QStringLiteral("Qty"), *next + 1);
        ++*next;
    });
}

// With 500 of header, each group header takes 400, leaving 3700, which holds 12 rows of 300. So 12
// rows end one page exactly, with the footer pushed onward, and 13 rows put the 13th on page two.
TEST(ReportRun, PagesBreakWhereTheBodyIsFullAndNumberThemselves)
{
    for (const int n : {1, 12, 13, 40, 97}) {
        SCOPED_TRACE(n);
        auto report = sampleReport();
        feed(*report, n, 1000);
        report->Run();
        const Pages &pages = report->pages();
        const int count = pages.count();

        // Every section stays within the body; a page ends only when the next band would
        // not have fitted.
        const QList<Found> details = itemsNamed(pages, QStringLiteral("F_Name"));
        ASSERT_EQ(details.size(), n);
        for (const Found &f : details) {
            EXPECT_GE(f.item->rect.top(), kBodyTop);
            EXPECT_LE(f.item->rect.bottom() + 1, kBodyBottom);
        }
        for (int i = 0; i + 1 < details.size(); ++i) {
            if (details[i + 1].page != details[i].page) {
                EXPECT_EQ(details[i + 1].page, details[i].page + 1);
                // QRect::bottom() is top + height - 1, hence the +1. The check is that another
                // 300-high detail would have crossed 5100.
                EXPECT_GT(details[i].item->rect.bottom() + 1 + 300, kBodyBottom) << "page " << details[i].page << " had room";
                EXPECT_EQ(details[i + 1].item->rect.top(), kBodyTop);
            }
        }
        // The last page must hold the last detail, group footer or report footer, so the run
        // leaves no trailing empty page.
        const int lastBand = std::max({details.last().page, itemsNamed(pages, QStringLiteral("F_Sum")).last().page,
                                       itemsNamed(pages, QStringLiteral("F_Grand")).last().page});
        EXPECT_EQ(lastBand, count - 1) << "no page without a band";

        QStringList numbers, counts;
        for (int p = 1; p <= count; ++p) {
            numbers << QString::number(p);
            counts << QString::number(count);
        }
        EXPECT_EQ(textsNamed(pages, QStringLiteral("txtPageNo")), numbers);
        EXPECT_EQ(textsNamed(pages, QStringLiteral("F_PageCount")), counts);

        // Page totals add the rows printed on each page, and together the whole report.
        const QStringList pageTotals = textsNamed(pages, QStringLiteral("F_PageTotal"));
        ASSERT_EQ(pageTotals.size(), count);
        qint64 sumOfPages = 0;
        for (int p = 0; p < count; ++p) {
            qint64 onPage = 0;
            // Quantities are the whole numbers 1..n, so the texts parse as integers. For n = 40,
            // the pages must add up to 820.
            for (const Found &f : itemsNamed(pages, QStringLiteral("F_Qty")))
                onPage += f.page == p ? f.item->text.toLongLong() : 0;
            EXPECT_EQ(pageTotals[p], QString::number(onPage)) << "page " << p;
            sumOfPages += pageTotals[p].toLongLong();
        }
        EXPECT_EQ(QString::number(sumOfPages), textsNamed(pages, QStringLiteral("F_Grand")).value(0));
        // The page footer sits at the bottom of every page.
        for (const Found &f : itemsNamed(pages, QStringLiteral("F_PageTotal")))
            EXPECT_EQ(f.item->rect.top(), kBodyBottom);
    }
}

TEST(ReportRun, MorePagesForMoreRows)
{
    int previous = 0;
    for (const int n : {5, 30, 60, 120}) {
        auto report = sampleReport();
        // Groups of 7 add headers and footers. Each larger n must still give strictly more pages.
        feed(*report, n, 7);
        report->Run();
        EXPECT_GT(report->pages().count(), previous) << n;
        previous = report->pages().count();
    }
}

TEST(ReportRun, EventsRunInBandOrder)
{
    Report r;
    QStringList log;
    r.pageSettings().paperSize = PaperSize::A4;
    const auto track = [&](Section &s, const QString &tag) {
        s.onFormat([&log, tag, &r] { log << tag + QStringLiteral(".Format:") + r.fieldValue(QStringLiteral("Name")).toString(); });
        s.onBeforePrint([&log, tag] { log << tag + QStringLiteral(".Before"); });
        s.onAfterPrint([&log, tag] { log << tag + QStringLiteral(".After"); });
    };
    r.detail().setHeight(200);
    Section &gh = r.addGroup(QStringLiteral("GH"), QStringLiteral("GF"), QStringLiteral("Grp"));
    track(r.reportHeader(), QStringLiteral("RH"));
    track(r.pageHeader(), QStringLiteral("PH"));
    track(gh, QStringLiteral("GH"));
    track(r.detail(), QStringLiteral("D"));
    track(*gh.partner(), QStringLiteral("GF"));
    track(r.pageFooter(), QStringLiteral("PF"));
    track(r.reportFooter(), QStringLiteral("RF"));
    r.onReportStart([&] { log << QStringLiteral("Start"); });
    r.onReportEnd([&] { log << QStringLiteral("End"); });
    auto next = std::make_shared<int>(0);
    // The expected log puts all four Fetch calls (three rows and the call that sets eof) before
    // the first Format, so the run reads every row before printing. Rows 0 and 1 fall in group x
    // and row 2 in y.
    r.onFetchData([&, next](bool &eof) {
        log << QStringLiteral("Fetch");
        if (*next == 3) {
            eof = true;
            return;
        }
        r.setFieldValue(QStringLiteral("Grp"), *next < 2 ? QStringLiteral("x") : QStringLiteral("y"));
        r.setFieldValue(QStringLiteral("Name"), QString::number(*next));
        ++*next;
    });
    r.Run();
    // A group footer formats with its group's last row still current (GF.Format:1). At the end the
    // report footer comes before the last page footer.
    const QStringList expected = {
        QStringLiteral("Start"),     QStringLiteral("Fetch"),     QStringLiteral("Fetch"),     QStringLiteral("Fetch"),
        QStringLiteral("Fetch"),     QStringLiteral("RH.Format:0"), QStringLiteral("RH.Before"), QStringLiteral("RH.After"),
        QStringLiteral("PH.Format:0"), QStringLiteral("PH.Before"), QStringLiteral("PH.After"),  QStringLiteral("GH.Format:0"),
        QStringLiteral("GH.Before"), QStringLiteral("GH.After"),  QStringLiteral("D.Format:0"), QStringLiteral("D.Before"),
        QStringLiteral("D.After"),   QStringLiteral("D.Format:1"), QStringLiteral("D.Before"),  QStringLiteral("D.After"),
        QStringLiteral("GF.Format:1"), QStringLiteral("GF.Before"), QStringLiteral("GF.After"), QStringLiteral("GH.Format:2"),
        QStringLiteral("GH.Before"), QStringLiteral("GH.After"),  QStringLiteral("D.Format:2"), QStringLiteral("D.Before"),
        QStringLiteral("D.After"),   QStringLiteral("GF.Format:2"), QStringLiteral("GF.Before"), QStringLiteral("GF.After"),
        QStringLiteral("RF.Format:2"), QStringLiteral("RF.Before"), QStringLiteral("RF.After"), QStringLiteral("PF.Format:2"),
        QStringLiteral("PF.Before"), QStringLiteral("PF.After"),  QStringLiteral("End"),
    };
    EXPECT_EQ(log, expected);
}

TEST(ReportRun, HandlersChangeWhatPrintsAndHiddenBandsRaiseNoPrintEvents)
{
    auto report = sampleReport();
    Report &r = *report;
    r.dataControl().setRows(sampleRows());
    int counter = 0;
    Field *qty = r.field(QStringLiteral("F_Qty"));
    Label *radif = r.detail().addLabel(QStringLiteral("lblRadif"), {}, {4000, 0, 500, 300});
    r.detail().onFormat([&] {
        radif->setCaption(QString::number(++counter));
        // A large quantity is not shown; its running sums still count it.
        qty->setVisible(qty->value().toDouble() < 5);
        qty->setText(qty->text() + QStringLiteral(" kg"));
    });
    int footerPrints = 0;
    r.groupFooter(0).onAfterPrint([&] { ++footerPrints; });
    // A footer's Format sees its group's last row. Hiding B's footer leaves F_Sum at 6.5 and 0.25,
    // and two AfterPrint calls.
    r.groupFooter(0).onFormat([&] { r.groupFooter(0).setVisible(r.fieldValue(QStringLiteral("Grp")) != QStringLiteral("B")); });
    r.Run();
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("lblRadif")), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Qty")), (QStringList{"1.5 kg", "2 kg", "3 kg", "0.25 kg"}));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_RunAll")).last(), QStringLiteral("36.75"));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Sum")), (QStringList{"6.5", "0.25"}));
    EXPECT_EQ(footerPrints, 2);
}

TEST(ReportRun, RightToLeftMeasuresFromTheRightEdge)
{
    struct Case {
        bool rtl;
        bool fromRight;
        int printWidth;
        int expectedX;  // of a field at 300 with width 1000
    };
    // This is 12000 - 500 = 11500. A 1000-wide field at 300 measured from the right starts at
    // 11500 - 300 - 1000 = 10200, and measured from the left at 800.
    const int areaRight = kSheetW - kMargin;
    const Case cases[] = {
        {false, false, 0, kMargin + 300},
        {true, true, 0, areaRight - 300 - 1000},
        {true, true, 6000, areaRight - 300 - 1000},  // a narrow layout keeps to the right margin
        {true, false, 0, kMargin + 300},             // positions taken from the left, reading right to left
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rtl << c.fromRight << c.printWidth);
        auto report = sampleReport();
        report->setRightToLeft(c.rtl);
        report->setPositionsFromRight(c.fromRight);
        report->setPrintWidth(c.printWidth);
        report->detail().addLine(QStringLiteral("lnRow"), QLine(300, 0, 1300, 0));
        report->dataControl().setRows(sampleRows());
        report->field(QStringLiteral("F_Name"))->setLeft(300);
        report->Run();
        const Found name = itemsNamed(report->pages(), QStringLiteral("F_Name")).first();
        EXPECT_EQ(name.item->rect.x(), c.expectedX);
        EXPECT_EQ(report->pages().page(0).rightToLeft, c.rtl);
        const QLine line = itemsNamed(report->pages(), QStringLiteral("lnRow")).first().item->line;
        // The line spans the same 300..1300 range as the field, so it must mirror to the same x
        // and end 1000 further on.
        EXPECT_EQ(qMin(line.x1(), line.x2()), c.expectedX);
        EXPECT_EQ(qMax(line.x1(), line.x2()), c.expectedX + 1000);
    }
}

TEST(ReportRun, PersianTextIsDrawnRightToLeftAndNumbersKeepTheirOrder)
{
    Report r;
    r.setRightToLeft(true);
    r.reportHeader().setHeight(400);
    r.reportHeader().addLabel(QStringLiteral("lblFa"), QStringLiteral("صفحه "), {0, 0, 1000, 400});
    r.reportHeader().addLabel(QStringLiteral("lblNum"), QStringLiteral("-1234.5"), {1000, 0, 1000, 400});
    r.reportHeader().addLabel(QStringLiteral("lblDate"), QStringLiteral("05/09/22"), {2000, 0, 1000, 400});
    Label *forced = r.reportHeader().addLabel(QStringLiteral("lblForced"), QStringLiteral("123"), {3000, 0, 1000, 400});
    forced->setTextDirection(Qt::RightToLeft);
    r.Run();
    // Only the text in right-to-left script and the one with a forced direction are marked right
    // to left. The number and the slashed digits keep left-to-right order.
    EXPECT_TRUE(itemsNamed(r.pages(), QStringLiteral("lblFa")).first().item->rightToLeft);
    EXPECT_FALSE(itemsNamed(r.pages(), QStringLiteral("lblNum")).first().item->rightToLeft);
    EXPECT_FALSE(itemsNamed(r.pages(), QStringLiteral("lblDate")).first().item->rightToLeft);
    EXPECT_TRUE(itemsNamed(r.pages(), QStringLiteral("lblForced")).first().item->rightToLeft);
}

TEST(ReportRun, StopEndsTheRunAfterTheCurrentRow)
{
    auto report = sampleReport();
    Report &r = *report;
    feed(r, 100, 1000);
    r.detail().onFormat([&] {
        // The name "n10" is the 11th row. The run ends after it with no group footer and no report
        // footer, but every page still gets its page footer.
        if (r.fieldValue(QStringLiteral("Name")) == QStringLiteral("n10"))
            r.Stop();
    });
    r.Run();
    EXPECT_TRUE(r.wasStopped());
    EXPECT_EQ(itemsNamed(r.pages(), QStringLiteral("F_Name")).size(), 11);
    EXPECT_TRUE(itemsNamed(r.pages(), QStringLiteral("F_Grand")).isEmpty());
    EXPECT_TRUE(itemsNamed(r.pages(), QStringLiteral("F_Sum")).isEmpty());
    EXPECT_EQ(itemsNamed(r.pages(), QStringLiteral("F_PageTotal")).size(), r.pages().count()) << "the last page is closed";

    // The next run starts afresh.
    auto again = sampleReport();
    feed(*again, 20, 1000);
    again->Run();
    EXPECT_FALSE(again->wasStopped());
}

TEST(ReportRun, WithoutRowsOnlyThePageAndReportBandsPrint)
{
    auto report = sampleReport();
    // With no rows there is one page: the title and the report footer with a grand total of "0",
    // and no group or detail band.
    report->dataControl().setRows(rowsOf({QStringLiteral("Grp"), QStringLiteral("Name"), QStringLiteral("Qty")}, {}));
    report->Run();
    ASSERT_EQ(report->pages().count(), 1);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("lblTitle")), QStringList{QStringLiteral("Title")});
    EXPECT_TRUE(itemsNamed(report->pages(), QStringLiteral("F_Grp")).isEmpty());
    EXPECT_TRUE(itemsNamed(report->pages(), QStringLiteral("F_Name")).isEmpty());
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Grand")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_PageCount")), QStringList{QStringLiteral("1")});
}

TEST(ReportRun, FetchDataValuesStayUntilSetAgain)
{
    Report r;
    r.detail().setHeight(300);
    r.detail().addField(QStringLiteral("F_A"), QStringLiteral("A"), {0, 0, 1000, 300});
    r.detail().addField(QStringLiteral("F_B"), QStringLiteral("B"), {1000, 0, 1000, 300});
    int calls = 0;
    // "A" is set only on the first call and stays for all three rows. "B" goes from empty to 7,
    // then back to empty once set to a null QVariant. The fourth call ends the run.
    r.onFetchData([&](bool &eof) {
        ++calls;
        if (calls == 1)
            r.setFieldValue(QStringLiteral("A"), QStringLiteral("first"));
        if (calls == 2)
            r.setFieldValue(QStringLiteral("B"), 7);
        if (calls == 3)
            r.setFieldValue(QStringLiteral("B"), QVariant());
        eof = calls > 3;
    });
    r.Run();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_A")), (QStringList{"first", "first", "first"}));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_B")), (QStringList{"", "7", ""}));

    // A handler that only says eof = false for the rows it gives ends when it gives none.
    Report other;
    other.detail().setHeight(300);
    other.detail().addField(QStringLiteral("F_A"), QStringLiteral("A"), {0, 0, 1000, 300});
    int given = 0;
    // On the sixth call the handler leaves eof untouched, and the run ends there.
    other.onFetchData([&](bool &eof) {
        if (given < 5) {
            other.setFieldValue(QStringLiteral("A"), ++given);
            eof = false;
        }
    });
    other.Run();
    EXPECT_EQ(textsNamed(other.pages(), QStringLiteral("F_A")), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST(ReportRun, AGroupWithoutColumnNeverBreaks)
{
    auto report = sampleReport();
    // With no group-by column the group never breaks. One header and one footer span all six rows,
    // and the group's running sum never restarts.
    report->groupHeader(0).setGroupBy({});
    report->dataControl().setRows(sampleRows());
    report->Run();
    EXPECT_EQ(itemsNamed(report->pages(), QStringLiteral("F_Grp")).size(), 1);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Sum")), QStringList{QStringLiteral("36.75")});
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_RunGroup")).last(), QStringLiteral("36.75"));
}

TEST(ReportRun, GroupingByExpressionAndAMissingGroupColumn)
{
    auto report = sampleReport();
    // Breaks come when the expression's value changes. 1.5 and 2 give false (3.5), then 3, 10 and
    // 20 give true (33), then 0.25 gives false again.
    report->groupHeader(0).setGroupByExpression([](const Report &r) { return r.fieldValue(QStringLiteral("Qty")).toDouble() >= 3; });
    report->dataControl().setRows(sampleRows());
    report->Run();
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Sum")), (QStringList{"3.5", "33", "0.25"}));

    auto broken = sampleReport();
    broken->groupHeader(0).setGroupBy(QStringLiteral("NoSuchColumn"));
    broken->dataControl().setRows(sampleRows());
    // An unknown group column makes Run throw, and the report must not be left marked as running.
    EXPECT_THROW(broken->Run(), ReportError);
    EXPECT_FALSE(broken->isRunning());
}

TEST(ReportRun, SpecialAndExpressionFields)
{
    auto report = sampleReport();
    Report &r = *report;
    r.setPrintDate(QStringLiteral("05/09/22 - 10:30"));
    r.setUserName(QStringLiteral("مدير"));
    r.pageHeader().addField(QStringLiteral("F_Date"), {}, {6000, 0, 2000, 400})->setSpecial(SpecialField::PrintDate);
    r.pageHeader().addField(QStringLiteral("F_User"), {}, {8000, 0, 2000, 400})->setSpecial(SpecialField::UserName);
    Field *twice = r.detail().addField(QStringLiteral("F_Twice"), {}, {5000, 0, 1000, 300});
    twice->setExpression([](const Report &rep) { return rep.fieldValue(QStringLiteral("Qty")).toDouble() * 2; });
    twice->setOutputFormat(QStringLiteral("0.00"));
    Field *sumOfTwice = r.reportFooter().addField(QStringLiteral("F_SumTwice"), {}, {2000, 0, 1000, 300});
    sumOfTwice->setExpression(twice->expression());
    sumOfTwice->setSummary(SummaryType::GrandTotal);
    // Three groups take 1600, 1300 and 1000 from body top 1000, ending at 4900. The 300-high
    // report footer would reach 5200, past 5100, so it moves to page two.
    r.dataControl().setRows(sampleRows());
    r.Run();
    ASSERT_GT(r.pages().count(), 1);
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Date")),
              QStringList(r.pages().count(), QStringLiteral("05/09/22 - 10:30")));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_User")), QStringList(r.pages().count(), QStringLiteral("مدير")));
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Twice")), (QStringList{"3.00", "4.00", "6.00", "20.00", "40.00", "0.50"}));
    // The grand total of the expression is 2 x 36.75. It prints without the detail field's "0.00"
    // format.
    EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_SumTwice")), QStringList{QStringLiteral("73.5")});
}

TEST(ReportRun, RepeatedHeadersNewPagesAndKeepTogether)
{
    // Repeat: one group of 40 rows spans pages; its header repeats at the top of each
    // continued page without its Format running again.
    {
        auto report = sampleReport();
        report->groupHeader(0).setRepeatOnEachPage(true);
        int formats = 0;
        report->groupHeader(0).onFormat([&] { ++formats; });
        feed(*report, 40, 1000);
        report->Run();
        const QList<Found> headers = itemsNamed(report->pages(), QStringLiteral("F_Grp"));
        ASSERT_GT(report->pages().count(), 2);
        // The 40 rows run past two pages. There is one header per page, at the body top, yet its
        // Format counts one call.
        ASSERT_EQ(headers.size(), report->pages().count());
        for (int i = 0; i < headers.size(); ++i) {
            EXPECT_EQ(headers[i].page, i);
            EXPECT_EQ(headers[i].item->rect.top(), kBodyTop);
        }
        EXPECT_EQ(formats, 1);
        for (const Found &f : itemsNamed(report->pages(), QStringLiteral("F_Name")))
            EXPECT_GE(f.item->rect.top(), kBodyTop + 400);
    }
    // A new page after each group footer: every group starts a page.
    {
        auto report = sampleReport();
        report->groupFooter(0).setNewPage(Section::NewPage::After);
        report->dataControl().setRows(sampleRows());
        report->Run();
        const QList<Found> headers = itemsNamed(report->pages(), QStringLiteral("F_Grp"));
        ASSERT_EQ(headers.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(headers[i].page, i);
            EXPECT_EQ(headers[i].item->rect.top(), kBodyTop);
        }
        // The report footer follows on a page of its own; without one nothing follows.
        EXPECT_EQ(report->pages().count(), 4);
        EXPECT_EQ(itemsNamed(report->pages(), QStringLiteral("F_Grand")).first().page, 3);
        // The same report is run a second time with its report footer hidden.
        report->reportFooter().setVisible(false);
        report->Run();
        EXPECT_EQ(report->pages().count(), 3) << "no empty page after the last group";
    }
    // Keep-together: groups of 3 rows (header 400 + 3 x 300 + footer 300 = 1600): without
    // it a group starts wherever the last one ended; with All, none is split.
    for (const auto mode : {Section::GroupKeepTogether::None, Section::GroupKeepTogether::FirstDetail,
                            Section::GroupKeepTogether::All}) {
        SCOPED_TRACE(int(mode));
        auto report = sampleReport();
        report->groupHeader(0).setGroupKeepTogether(mode);
        // Each group is 1600 high, and two groups fill 3200 of the 4100 body. That leaves 900,
        // enough for the third group's header and one detail (700) but not a second detail, so
        // with None that group splits.
        feed(*report, 30, 3);
        report->Run();
        const QList<Found> headers = itemsNamed(report->pages(), QStringLiteral("F_Grp"));
        const QList<Found> names = itemsNamed(report->pages(), QStringLiteral("F_Name"));
        const QList<Found> footers = itemsNamed(report->pages(), QStringLiteral("F_Sum"));
        int split = 0;
        int alone = 0;
        for (int g = 0; g < headers.size(); ++g) {
            split += footers[g].page != headers[g].page ? 1 : 0;
            // names[g * 3] is the first detail of group g.
            alone += names[g * 3].page != headers[g].page ? 1 : 0;
        }
        if (mode == Section::GroupKeepTogether::None) {
            EXPECT_GT(split, 0);
        } else {
            EXPECT_EQ(alone, 0);
        }
        if (mode == Section::GroupKeepTogether::All) {
            EXPECT_EQ(split, 0);
        }
    }
}

TEST(ReportRun, GrowingFieldsPushTheNextBandDown)
{
    Report r;
    r.detail().setHeight(300);
    Field *text = r.detail().addField(QStringLiteral("F_Text"), QStringLiteral("Text"), {0, 0, 1200, 300});
    text->setCanGrow(true);
    const QString longText = QStringLiteral("كالاي بسيار طولاني با شرح چند سطري براي آزمودن رشد فيلد در گزارش");
    r.dataControl().setRows(rowsOf({QStringLiteral("Text")}, {{QStringLiteral("x")}, {longText}, {QStringLiteral("y")}}));
    r.Run();
    const QList<Found> items = itemsNamed(r.pages(), QStringLiteral("F_Text"));
    ASSERT_EQ(items.size(), 3);
    // textHeight gives the height the long text needs at width 1200 when wrapped. It must exceed
    // 300, or the test would prove nothing.
    const int grown = textHeight(longText, text->font(), 1200, true, true);
    ASSERT_GT(grown, 300);
    EXPECT_EQ(items[0].item->rect.height(), 300);
    EXPECT_EQ(items[1].item->rect.height(), grown);
    EXPECT_EQ(items[2].item->rect.top(), items[1].item->rect.top() + grown);
}

TEST(ReportRun, TheCellsOfARowGrowTogetherWhereTheSectionSaysSo)
{
    // A band laid out as a table row: a code, a description that wraps, a date; and a second
    // row of one field below, which keeps its own height.
    const QString longText = QStringLiteral("كالاي بسيار طولاني با شرح چند سطري براي آزمودن رشد رديف");
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together);
        Report r;
        r.detail().setHeight(600);
        // With this on, fields sharing a row (top 0) grow to the tallest among them. F_Note, on
        // the row at 300, keeps its own height.
        r.detail().setGrowsInRows(together);
        for (const auto &[name, x, w] : {std::tuple{"F_Code", 0, 900}, std::tuple{"F_Text", 900, 1200}, std::tuple{"F_Date", 2100, 900}}) {
            Field *f = r.detail().addField(QString::fromLatin1(name), QString::fromLatin1(name).mid(2), {x, 0, w, 300});
            f->setCanGrow(true);
        }
        r.detail().addField(QStringLiteral("F_Note"), QStringLiteral("Note"), {0, 300, 3000, 300})->setCanGrow(true);
        r.dataControl().setRows(rowsOf({QStringLiteral("Code"), QStringLiteral("Text"), QStringLiteral("Date"), QStringLiteral("Note")},
                                       {{QStringLiteral("100001"), longText, QStringLiteral("1403/05/01"), QStringLiteral("x")}}));
        r.Run();
        const int grown = itemsNamed(r.pages(), QStringLiteral("F_Text")).first().item->rect.height();
        ASSERT_GT(grown, 300);
        for (const char *name : {"F_Code", "F_Date"})
            EXPECT_EQ(itemsNamed(r.pages(), QString::fromLatin1(name)).first().item->rect.height(), together ? grown : 300)
                << name;
        EXPECT_EQ(itemsNamed(r.pages(), QStringLiteral("F_Note")).first().item->rect.height(), 300);
    }
}

TEST(ReportRun, SectionColoursShapesAndPictures)
{
    Report r;
    r.reportHeader().setHeight(1000);
    r.reportHeader().setBackColor(QColor(192, 192, 192));
    r.reportHeader().addShape(QStringLiteral("shpBox"), {100, 100, 2000, 500});
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    r.reportHeader().addPicture(QStringLiteral("imgLogo"), {3000, 100, 300, 300}, logo);
    r.Run();
    const Page &page = r.pages().page(0);
    ASSERT_GE(page.items.size(), 3);
    // The section's back colour is drawn first, as a Rect covering the full 1000-high band.
    EXPECT_EQ(page.items[0].kind, DrawItem::Kind::Rect);
    EXPECT_EQ(page.items[0].backColor, QColor(192, 192, 192));
    EXPECT_EQ(page.items[0].rect.height(), 1000);
    EXPECT_EQ(itemsNamed(r.pages(), QStringLiteral("shpBox")).first().item->kind, DrawItem::Kind::Rect);
    EXPECT_EQ(itemsNamed(r.pages(), QStringLiteral("imgLogo")).first().item->image, logo);
}

TEST(ReportRun, ControlNamesAreUniqueAndFoundWithoutCase)
{
    Report r;
    r.detail().addField(QStringLiteral("F_KalaCode"), QStringLiteral("KalaCode"), {0, 0, 100, 100});
    // Control names are unique across all sections and compared without case, so this duplicate is
    // refused.
    EXPECT_THROW(r.pageHeader().addLabel(QStringLiteral("f_kalacode"), {}, {0, 0, 100, 100}), ReportError);
    EXPECT_EQ(r.field(QStringLiteral("f_KALACODE")), r.detail().controlAt(0));
    EXPECT_EQ(r.section(QStringLiteral("detail")), &r.detail());
    r.addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    EXPECT_THROW(r.addGroup(QStringLiteral("groupheader1"), QStringLiteral("X")), ReportError);
    // The count is seven: the report and page headers and footers, the detail, and one group's
    // header and footer. The duplicate addGroup threw and added nothing.
    EXPECT_EQ(r.sections().size(), 7);
}

}  // namespace
