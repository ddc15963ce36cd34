// The goods rows of a request on the preparation screen, as the demo's clerk types them in the
// grid: the approved count a saved row takes, a row without goods refused, and the print
// command of the rows, which prints the whole request.

#include "RequestScreenFixture.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/mdlPublic.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/gui/DataViewDriver.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class RequestRows : public RequestScreenTest {
protected:
    void TearDown() override
    {
        permits::closePermitPrints();
        RequestScreenTest::TearDown();
    }
    // A request of the clerk being prepared, shown on the screen.
    void showRequest(const char *request, int state)
    {
        addRequest({request, "34001.101", "030301", state, 1, 2, "3.101", 116});
        open();
        showRowOf(header(), key(request));
        ASSERT_TRUE(datalib::DataCombo::keysEqual(header()(QStringLiteral("MojavezSN")), key(request)));
    }
    QStringList storedRows(const char *request)
    {
        datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT KalaID, Tedad, TedadTasvib FROM tMojavezHa WHERE MojavezID = ? ORDER BY KalaID"),
            {key(request)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0)) + u'/' + dbvalue::toText(rs.value(1)) + u'/' + dbvalue::toText(rs.value(2));
        return out;
    }
    QString saleCodeOf(const char *goods)
    {
        return dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT ForooshCode FROM V_Merchandise_Filter WHERE KalaSN = ?"),
                                                  {key(goods)}));
    }
};

TEST_F(RequestRows, ASavedRowIsApprovedForItsRequestedCount)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "3.101", 116});
    addRow("950.101", "900.101", "216.101", 7, 3);
    open();
    showRowOf(header(), key("900.101"));
    datalib::FlexGrid &g = *rows().FlexGrid();
    ASSERT_TRUE(retypeGridCell(g, g.FixedRows(), QStringLiteral("Tedad"), QStringLiteral("12")));
    ASSERT_EQ(rows().State(), 2);
    press(rows(), datalib::CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(storedRows("900.101"), QStringList{QStringLiteral("216.101/12/12")});
}

TEST_F(RequestRows, ARowWithoutGoodsIsRefusedAndNotStored)
{
    showRequest("900.101", 0);
    datalib::FlexGrid &g = *rows().FlexGrid();
    ASSERT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("5")));
    ASSERT_EQ(rows().State(), 1);
    press(rows(), datalib::CmdSave);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral(" كالا به درستي وارد نشده است"));
    EXPECT_EQ(boxes.shown()[0].flags, 1048592);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
    EXPECT_EQ(rows().State(), 1);
    EXPECT_TRUE(storedRows("900.101").isEmpty());
}

TEST_F(RequestRows, PrintOnTheRowsPrintsTheRequestMarkedUnlessApproved)
{
    const struct {
        const char *request;
        int state;
        bool marked;
    } cases[] = {{"900.101", 0, true}, {"901.101", 2, true}, {"902.101", 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        showRequest(c.request, c.state);
        addRow(QByteArray(c.request).replace("90", "95").constData(), c.request, "216.101", 5, 4);
        rows().Refresh(false, false);
        press(rows(), datalib::CmdPrint);
        permits::Rpt_mojavezDarkhast *r = permits::openRequestPrint();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(reportman::test::textsNamed(r->pages(), QStringLiteral("F_KalaCode")), QStringList{dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 216.101")))});
        EXPECT_EQ(reportman::test::itemsNamed(r->pages(), QStringLiteral("lblAdamTasvib")).size(), c.marked ? 1 : 0);
        permits::closePermitPrints();
        screen.reset();
    }
}

}  // namespace
