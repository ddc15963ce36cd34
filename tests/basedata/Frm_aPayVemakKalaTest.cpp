// The procurement goods per warehouse as a user drives them: every warehouse listed, a goods
// item saved only when procurement holds a structure for it (new rows and edited ones), the
// key stored and checked, a row without goods refused before the check, help and closing.

#include "BaseData4Fixture.h"

#include "basedata/Frm_aPayVemakKala.h"

using namespace vemak;
using namespace vemak::test;
using basedata::Frm_aPayVemakKala;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class Frm_aPayVemakKalaTest : public BaseData4ScreenTest {
protected:
    Frm_aPayVemakKala &open() { return openScreen<Frm_aPayVemakKala>("Frm_aPayVemakKala"); }
    dataview::CXDataView &vemak() { return *static_cast<Frm_aPayVemakKala *>(screen.get())->warehouses(); }
    dataview::CXDataView &goods() { return *static_cast<Frm_aPayVemakKala *>(screen.get())->goods(); }
    // Builds the text the goods look-up shows, which is the code, then '_', then the description,
    // so enterCell picks the item by what a user would type.
    QString goodsText(const char *kalaSN)
    {
        return scalar(QStringLiteral("SELECT Convert(varchar,KalaCode) + '_' + Dsc FROM aKala WHERE KalaSN = ?"), {key(kalaSN)}).toString();
    }
    // The warehouse list has no key of its own: the user clicks the warehouse's row.
    void showWarehouse(const char *vemakSN)
    {
        datalib::FlexGrid &g = *vemak().FlexGrid();
        const int col = column(vemak(), QStringLiteral("VemakSN"));
        // Scans the data rows below the fixed rows for the matching VemakSN cell and clicks that
        // row's VemakCode cell. If no row matches, the test fails instead of leaving another
        // warehouse shown.
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            if (g.TextMatrix(r, col) == QString::fromLatin1(vemakSN)) {
                clickCell(g, r, column(vemak(), QStringLiteral("VemakCode")));
                return;
            }
        }
        FAIL() << "no warehouse " << vemakSN;
    }
    int rowsOf(const char *vemakSN, const char *kalaSN)
    {
        // Counts the rows for a warehouse and goods pair in the table itself, so a refusal is
        // checked where it matters and not in the view.
        return count(QStringLiteral("SELECT COUNT(*) FROM aPayVemakKala WHERE VemakID = ? AND payKalaID = ?"), {key(vemakSN), key(kalaSN)});
    }
};

TEST_F(Frm_aPayVemakKalaTest, ListsEveryWarehouseAndTheGoodsOfTheOneShown)
{
    open();
    // The warehouse list opens with access right 8, is ordered by VemakCode and has no filter, so
    // its row count is all of aVemak.
    EXPECT_EQ(vemak().AccessRight(), 8);
    EXPECT_EQ(vemak().SQLOrderBy(), QStringLiteral("VemakCode"));
    EXPECT_EQ(vemak().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aVemak")));
    showWarehouse("1.101");
    EXPECT_EQ(goods().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aPayVemakKala WHERE VemakID = 1.101")));
    EXPECT_EQ(goods().Fields()(QStringLiteral("payKalaID")).Caption(), QStringLiteral("كالا"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Frm_aPayVemakKalaTest, GoodsWithoutAStructureAreRefusedUntilProcurementHasOne)
{
    open();
    showWarehouse("1.101");
    press(goods(), CmdNew);
    enterCell(goods(), QStringLiteral("payKalaID"), goodsText("8.101"));
    EXPECT_EQ(dbvalue::toText(goods().Fields()(QStringLiteral("payKalaID")).Value()), QStringLiteral("8.101")) << "the key, not the text";
    press(goods(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{Frm_aPayVemakKala::kNoStructureMessage});
    EXPECT_EQ(boxes.shown().at(0).flags, 0);
    EXPECT_EQ(boxes.shown().at(0).title, QString());
    // A refused save keeps the state that CmdNew gave the row, so the same row can be saved again
    // below without being entered again.
    EXPECT_EQ(goods().State(), 1) << "the row stays in entry";
    EXPECT_EQ(rowsOf("1.101", "8.101"), 0);

    // Adding a tSakhtar row for goods 8.101 gives procurement a structure for it, and that lets
    // the retried save pass the check.
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (50.111, 8.101, NULL)"));
    // Clears the recorded boxes so the next check sees only what the retry shows.
    boxes.clear();
    press(goods(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(goods().State(), 0);
    EXPECT_EQ(rowsOf("1.101", "8.101"), 1);
}

TEST_F(Frm_aPayVemakKalaTest, TheCheckAlsoRunsWhenAnEditedRowIsSaved)
{
    open();
    showWarehouse("1.101");
    showRow(goods(), key("1.101"));
    press(goods(), CmdEdit);
    // Switching an existing row to goods 9.101, which has no structure, is refused in the same way
    // as a new row.
    enterCell(goods(), QStringLiteral("payKalaID"), goodsText("9.101"));
    press(goods(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{Frm_aPayVemakKala::kNoStructureMessage});
    // The edited row keeps the state that CmdEdit gave it, and the table still holds the row's old
    // goods.
    EXPECT_EQ(goods().State(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT payKalaID FROM aPayVemakKala WHERE PayVemakKalaSn = 1.101")).toString(), QStringLiteral("1.101"));

    boxes.clear();
    // Goods 6.101 is accepted, so the same row, still in edit, now saves.
    enterCell(goods(), QStringLiteral("payKalaID"), goodsText("6.101"));
    press(goods(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT payKalaID FROM aPayVemakKala WHERE PayVemakKalaSn = 1.101"))),
              QStringLiteral("6.101"));
}

TEST_F(Frm_aPayVemakKalaTest, ARowWithoutGoodsIsRefusedBeforeTheCheck)
{
    open();
    showWarehouse("1.101");
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aPayVemakKala"));
    press(goods(), CmdNew);
    // Saving with no goods gives the no-goods message and nothing else, so the structure check
    // never runs on an empty key.
    press(goods(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{Frm_aPayVemakKala::kNoGoodsMessage});
    EXPECT_EQ(goods().State(), 1);
    // The table's total row count is unchanged.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aPayVemakKala")), before);
}

TEST_F(Frm_aPayVemakKalaTest, HelpAndClosing)
{
    Frm_aPayVemakKala &w = open();
    // F1 on the window sends exactly one ShowHtmlHelp call for this page to the services stub.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Kala Dededizeri Har Vemak Noe Vemak.htm")});
    // After close, both view accessors return null.
    w.close();
    EXPECT_EQ(w.warehouses(), nullptr);
    EXPECT_EQ(w.goods(), nullptr);
}

}  // namespace
