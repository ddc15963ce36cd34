// The stocktaking print-outs rendered to PDF and read back with pdftotext, and the period
// screen's print buttons as the report manager receives them: the count list of a period,
// its tags one to a page or several to an A4 page, the blank tags with the rows the user
// asked for (at least four), and no print while no period is shown.

#include "documents/DocumentScreenFixture.h"

#include "core/ReportManager.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "stocktaking/Screens.h"
#include "stocktaking/StocktakingData.h"
#include "stocktaking/StocktakingPrintOuts.h"
#include "stocktaking/frmVemakGardani.h"
#include "support/TempDir.h"
#include "support/gui/DataViewDriver.h"

#include <QCheckBox>
#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using stocktaking::frmVemakGardani;
using reportman::test::itemsNamed;
using reportman::test::readable;
using reportman::test::runProgram;
using reportman::test::textsNamed;

namespace {

// A report manager that keeps what the screen asks it to show.
class RecordingReports final : public core::ReportManager {
public:
    // One ShowReport call as the screen made it: report name, source and the argument list.
    struct Shown {
        QString name;
        QString source;
        QVariantList arguments;
    };
    // The manager calls the screen may make are accepted and do nothing.
    void setTemplate(std::shared_ptr<datalib::SystemObject>) override {}
    void SetUserID(qint32, bool, const QString &, const QString &, const QString &) override {}
    void DefineConnection(std::shared_ptr<datalib::Connection>) override {}
    void InitBaseData(qint16, const Decimal &) override {}
    void GetReport(const QVariant &, const QString &, const QString &) override {}
    // Only records the call; nothing is rendered. The tests render the arguments themselves
    // through stocktaking::tagsReport.
    void ShowReport(const QString &name, const QString &source, const QVariantList &arguments) override
    {
        shown.append({name, source, arguments});
    }
    // Reports a print-out for every name it is asked about.
    bool hasPrintOut(const QString &) const override { return true; }
    void setRpUserName(const QString &) override {}
    QString rpUserName() const override { return {}; }
    void Done() override {}

    // Filled in call order; the tests clear it before each group of clicks.
    QList<Shown> shown;
};

class StocktakingPrintOuts : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // Registers the stocktaking screens, which the third test then builds by name with
        // createScreen.
        stocktaking::registerStocktakingScreens();
        // The demo's product warehouse period being prepared: goods 600001 and 600002 on tags 1 and 2.
        key = decValue("5.101");
    }

    // Runs the report, exports its pages to a PDF in the temporary folder, then reads that file
    // back with pdftotext in layout mode, writing to standard output ("-"). Run comes first
    // because Export takes the pages the run produced.
    QString pdfText(reportman::Report &report, const char *file)
    {
        report.Run();
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QString::fromLatin1(file)));
        pdf.Export(report.pages());
        return readable(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    }
    // Drops all whitespace, so the checks do not depend on how pdftotext spaces or breaks the
    // words: "a b\nc" becomes "abc".
    static QString squeezed(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

    QVariant key;
    TempDir dir;
};

TEST_F(StocktakingPrintOuts, TheCountListShowsThePeriodAndItsLinesInTagOrder)
{
    auto report = stocktaking::countListReport({key});
    const QString text = squeezed(pdfText(*report, "list.pdf"));
    EXPECT_TRUE(text.contains(squeezed(QStringLiteral("وماک گرداني آزمايشي محصول")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("600001")));
    EXPECT_TRUE(text.contains(QStringLiteral("600002")));
    // indexOf compares where each code first appears, which checks the lines are listed in tag
    // order.
    EXPECT_LT(text.indexOf(QStringLiteral("600001")), text.indexOf(QStringLiteral("600002")));
    // No quantity: the statement reads neither book stock nor counts.
    const QString sql = stocktaking::countListSql();
    EXPECT_FALSE(sql.contains(QStringLiteral("Mojoodi"), Qt::CaseInsensitive));
    EXPECT_FALSE(sql.contains(QStringLiteral("Shomaresh1"), Qt::CaseInsensitive));
}

TEST_F(StocktakingPrintOuts, TagsOneToAnA5PageOrSeveralToAnA4Page)
{
    // Key, "5", title, type name, and a null fifth argument. As the third test shows, a null there
    // asks for the period's tags rather than blank rows.
    const QVariantList arguments{key, QStringLiteral("5"), QStringLiteral("وماک گرداني آزمايشي محصول"), QStringLiteral("محصول"),
                                 QVariant()};
    auto a5 = stocktaking::tagsReport(arguments, false);
    const QString text = pdfText(*a5, "tags.pdf");
    EXPECT_EQ(a5->pages().count(), 2);
    // pdftotext ends each page with a form feed, so two pages give two, and SkipEmptyParts drops
    // the empty piece after the last one.
    EXPECT_EQ(text.count(u'\f'), 2);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("600001")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("600002")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("600002")));
    // The F_Tag item on each page carries that page's tag number.
    EXPECT_EQ(textsNamed(a5->pages(), QStringLiteral("F_Tag")), (QStringList{"1", "2"}));
    EXPECT_TRUE(squeezed(text).contains(squeezed(QStringLiteral("وماک گرداني آزمايشي محصول"))));

    // With true, both tags fit on a single page.
    auto a4 = stocktaking::tagsReport(arguments, true);
    const QString a4Text = pdfText(*a4, "tags4.pdf");
    EXPECT_EQ(a4->pages().count(), 1);
    EXPECT_TRUE(a4Text.contains(QStringLiteral("600001")) && a4Text.contains(QStringLiteral("600002")));
}

TEST_F(StocktakingPrintOuts, TheScreenAsksForBlankRowsAndPrintsNothingWithoutAPeriod)
{
    auto recording = std::make_shared<RecordingReports>();
    // The recorder becomes the session's report manager. It is reset at the end, so nothing after
    // this test sees it.
    core::session().gReportMan = recording;
    core::session().gVemakSN = dec("5.101");
    QWidget *widget = core::createScreen(QStringLiteral("frmVemakGardani"));
    // The window is kept from deleting itself on close; it is held in the fixture's screens list.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    screens.emplace_back(widget);
    core::loadScreen(widget);
    auto &w = *static_cast<frmVemakGardani *>(widget);
    // Shows period 5.101 in the screen's period view before any button is clicked.
    showRowOf(*w.DV_aVemakGardani(), key);

    os::ScriptedInputBoxes inputs;
    const struct {
        const char *answer;
        int rows;
    } cases[] = {{"2", 4}, {"10", 10}, {"", 4}, {"abc", 4}, {"99999", 4}};
    for (const auto &c : cases) {
        recording->shown.clear();
        inputs.answer(QString::fromUtf8(c.answer));
        // Each click of the blank-tags button must show exactly one BargShomKala report, with the
        // row count as its fifth argument.
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_EQ(recording->shown.size(), 1) << c.answer;
        const RecordingReports::Shown &shown = recording->shown.first();
        EXPECT_EQ(shown.name, QStringLiteral("BargShomKala"));
        ASSERT_EQ(shown.arguments.size(), 5);
        EXPECT_EQ(shown.arguments[4].toInt(), c.rows) << c.answer;
        // The layout prints that many empty rows on one page.
        auto blank = stocktaking::tagsReport(shown.arguments, false);
        blank->Run();
        EXPECT_EQ(blank->pages().count(), 1);
        EXPECT_EQ(itemsNamed(blank->pages(), QStringLiteral("lblBox1")).size(), c.rows) << c.answer;
    }
    // The first question the screen asked, with "4" offered as the default answer.
    EXPECT_EQ(inputs.asked().first().prompt, QStringLiteral("تعداد كالاهايي كه در تگ نياز داريد ؟"));
    EXPECT_EQ(inputs.asked().first().defaultText, QStringLiteral("4"));

    // The tags of the period; A4 when ticked; the count list on the period's key.
    recording->shown.clear();
    // Tags clicked once without A4 and once with it, then the count list. Three reports are
    // expected, in that order, by name.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    w.Chk_A4->setChecked(true);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QTest::mouseClick(w.CmdPrint, Qt::LeftButton);
    ASSERT_EQ(recording->shown.size(), 3);
    EXPECT_EQ(recording->shown[0].name, QStringLiteral("BargShomKala"));
    // For the period's own tags the fifth argument is null, not a row count.
    EXPECT_TRUE(dbvalue::isNull(recording->shown[0].arguments[4]));
    EXPECT_EQ(dbvalue::toText(recording->shown[0].arguments[0]), QStringLiteral("5.101"));
    EXPECT_EQ(recording->shown[0].arguments[3].toString(), QStringLiteral("محصول"));
    EXPECT_EQ(recording->shown[1].name, QStringLiteral("BargShomKala_A4"));
    EXPECT_EQ(recording->shown[2].name, QStringLiteral("ShomVemakGardani"));
    // The count list is asked for with an empty source and the period key as its first argument.
    EXPECT_TRUE(recording->shown[2].source.isEmpty());
    EXPECT_EQ(dbvalue::toText(recording->shown[2].arguments.value(0)), QStringLiteral("5.101"));

    // No period shown: its key reads as 0 and nothing is printed or asked.
    recording->shown.clear();
    // Deletes the warehouse's periods and refreshes the view until it shows no row.
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakID = 5.101"));
    w.DV_aVemakGardani()->Refresh(false, false);
    QApplication::processEvents();
    ASSERT_EQ(w.DV_aVemakGardani()->DataRows(), 0);
    // The number of questions asked so far. The blank-tags click that follows must not add one.
    const qsizetype asked = inputs.asked().size();
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(inputs.asked().size(), asked);
    QTest::mouseClick(w.CmdPrint, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // None of the three buttons reaches the report manager while no period is shown.
    EXPECT_TRUE(recording->shown.isEmpty());
    core::session().gReportMan.reset();
}

}  // namespace
