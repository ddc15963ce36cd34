// The goods' sales and finance codes as a user edits them: every goods row listed, New and
// Delete refused without a word, the codes stored by "_MaliaKala_Update" while the goods'
// code and name stay as the goods screen left them, the unit combo empty, the export, help.

#include "AssignmentFixture.h"

#include "basedata/frmMaliaKala.h"
#include "core/ui/FormHelpers.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace vemak;
using namespace vemak::test;
using basedata::frmMaliaKala;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// dv() reads the screen's DV_aKala through the fixture's `screen`, so it is used only after
// open().
class frmMaliaKalaTest : public AssignmentScreenTest {
protected:
    frmMaliaKala &open() { return openScreen<frmMaliaKala>("frmMaliaKala"); }
    dataview::CXDataView &dv() { return *static_cast<frmMaliaKala *>(screen.get())->DV_aKala(); }
    // The row is read from the table directly and each column is turned into text with
    // dbvalue::toText; at(0) takes for granted that a row with this key exists.
    QStringList goodsRow(const char *kalaSN)
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT KalaCode, Dsc, ForooshCode, ACC_DET_CODE, Cost_CODE, NoInPackage, kalaaccdetails FROM aKala WHERE KalaSN = ?"),
            {key(kalaSN)});
        QStringList row;
        for (const QVariant &v : rs.rows().rows.at(0))
            row << dbvalue::toText(v);
        return row;
    }
};

TEST_F(frmMaliaKalaTest, ListsEveryGoodsRowInCodeOrder)
{
    // Marking a goods item finally inactive shows that the list is not filtered on IsActive.
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 3 WHERE KalaSN = 2.101"));
    frmMaliaKala &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("کد فروش / جامع مالي کالا"));
    EXPECT_EQ(dv().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aKala")));
    EXPECT_TRUE(keys(dv()).contains(QStringLiteral("2.101"))) << "finally inactive goods are listed too";
    EXPECT_EQ(dv().SQLOrderBy(), QStringLiteral(" KalaCode "));
    EXPECT_EQ(dv().UpdateSPName(), QStringLiteral("_MaliaKala_Update"));
    EXPECT_EQ(dv().AccessRight(), 15);
    // showRow moves to the item, and the bound combos then show its values by their captions.
    showRow(dv(), key("215.101"));
    EXPECT_EQ(w.dcbProductId->currentText(), QStringLiteral("محصول شوينده مايع 500 گرمي"));
    EXPECT_EQ(w.dcbACC_DET_CODE->currentText(), QStringLiteral("حساب تفصيلي محصولات نهايي"));
    EXPECT_EQ(w.dcbCost_CODE->currentText(), QStringLiteral("خط توليد يك"));
    EXPECT_EQ(w.DcbKalaAccDetails->currentText(), QStringLiteral("حساب تفصيلي محصول اصلي"));
    EXPECT_EQ(w.dcbV_SaleNoInPak->currentText(), QStringLiteral("12"));
    // The unit combo is bound to no field, so it stays empty even on a goods row.
    EXPECT_TRUE(w.dcbVahedeSanjeshID->currentText().isEmpty()) << "the unit combo is bound to nothing";
    // The cost-type combo keeps its heading on the form, both out of sight.
    auto *costHeading = w.findChild<QLabel *>(QStringLiteral("lblKalaCostAccDetails"));
    ASSERT_NE(costHeading, nullptr);
    EXPECT_EQ(costHeading->text(), QStringLiteral("کد تفصيلي/مرکز ارزش نوع هزينه"));
    EXPECT_FALSE(costHeading->isVisible());
    EXPECT_FALSE(w.DcbKalaCostAccDetails->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmMaliaKalaTest, NewAndDeleteAreRefusedWithoutAMessage)
{
    open();
    showRow(dv(), key("215.101"));
    const int rows = dv().DataRows();
    // Each command is pressed only if it is offered, so a command that is hidden and one that is
    // ignored both pass, as long as the state stays 0 and the row stays the same.
    for (int command : {CmdNew, CmdDelete}) {
        SCOPED_TRACE(command);
        if (offered(dv(), command))
            press(dv(), command);
        EXPECT_EQ(dv().State(), 0);
        EXPECT_EQ(dv().DataRows(), rows);
        EXPECT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("KalaSN")).Value()), QStringLiteral("215.101"));
    }
    // The table still has as many rows as the grid, so nothing was inserted or deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala")), rows);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmMaliaKalaTest, SaveStoresTheCodesThroughTheProcedureAndLeavesCodeAndName)
{
    frmMaliaKala &w = open();
    showRow(dv(), key("216.101"));
    const QStringList before = goodsRow("216.101");
    press(dv(), CmdEdit);
    // A box counts as editable only when it is enabled and not read-only.
    EXPECT_FALSE(w.txtKalaCode->isEnabled() && !w.txtKalaCode->isReadOnly()) << "the code is only shown";
    EXPECT_FALSE(w.txtDsc->isEnabled() && !w.txtDsc->isReadOnly()) << "the name is only shown";
    choose(w.dcbProductId, QStringLiteral("محصول شوينده مايع 4 كيلوگرمي"));
    choose(w.dcbACC_DET_CODE, QStringLiteral("حساب تفصيلي محصولات نهايي"));
    choose(w.dcbCost_CODE, QStringLiteral("خط توليد دو"));
    choose(w.DcbKalaAccDetails, QStringLiteral("حساب تفصيلي محصول جانبي"));
    retype(w.txtNoInPackage, QStringLiteral("8"));
    // The spy records calls to the named procedure, and exactly one is expected for the save.
    ProcedureSpy spy({QStringLiteral("_MaliaKala_Update")});
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(spy.calls().size(), 1);
    const QStringList after = goodsRow("216.101");
    // Code and name are the first two columns of goodsRow and must not change; the rest are, in
    // order, ForooshCode, ACC_DET_CODE, Cost_CODE, NoInPackage and kalaaccdetails.
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_EQ(after.mid(2), (QStringList{QStringLiteral("P0003"), QStringLiteral("310060"), QStringLiteral("102"),
                                         QStringLiteral("8"), QStringLiteral("410002")}));
    EXPECT_EQ(w.dcbV_SaleNoInPak->currentText(), QStringLiteral("4")) << "the sales carton of the new product";
}

TEST_F(frmMaliaKalaTest, TheProcedureRefusesARowThatIsGone)
{
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, VahedeSanjeshID, Dsc) VALUES (950.101, '990950', 3.101, ?)"), {QStringLiteral("كالاي آزمايشي")});
    frmMaliaKala &w = open();
    showRow(dv(), key("950.101"));
    press(dv(), CmdEdit);
    retype(w.txtNoInPackage, QStringLiteral("3"));
    // The row is deleted after editing has begun, so the save reaches the procedure for a row that
    // is gone; the message is shown and the view stays in editing state 2.
    warehouse().Execute(QStringLiteral("DELETE FROM aKala WHERE KalaSN = 950.101"));
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ركورد جاري توسط كاربر ديگري حذف شده است")});
    EXPECT_EQ(dv().State(), 2);
}

TEST_F(frmMaliaKalaTest, ExportHelpAndClosing)
{
    frmMaliaKala &w = open();
    core::GridExportRequest asked;
    // The export dialog is replaced by a lambda that keeps the request, and it is reset to its
    // default straight after the click so later tests are not affected.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &w);
    EXPECT_EQ(asked.grid, static_cast<QAbstractItemView *>(dv().FlexGrid()->tableView()));
    EXPECT_EQ(asked.rows, dv().FlexGrid()->Rows());
    EXPECT_EQ(asked.cols, dv().FlexGrid()->Cols());
    EXPECT_EQ(asked.style, 1);
    EXPECT_EQ(asked.sheetName, QString());

    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Code Mali Kala.htm")});
    w.close();
    // Closing releases the screen's view.
    EXPECT_EQ(w.DV_aKala(), nullptr);
}

TEST_F(frmMaliaKalaTest, TheClerkOnlyLooks)
{
    // User 2 has only the view right: AccessRight is 8 instead of the 15 seen above, and Edit is
    // not offered.
    loginAs(2, QString::fromUtf8(kFactory));
    open();
    EXPECT_EQ(dv().AccessRight(), 8);
    EXPECT_FALSE(offered(dv(), CmdEdit));
}

}  // namespace
