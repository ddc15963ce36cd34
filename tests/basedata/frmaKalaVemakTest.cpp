// The goods per warehouse screen beyond what it shares with the other assignment screens: its
// selector and list as they open, the goods' state shown and never edited, the band's goods
// combos (their statements, a range of one goods made by leaving the from-combo), the
// selector locked while a row is edited, help, closing, and the clerk's view.

#include "AssignmentFixture.h"

#include "basedata/frmaKalaVemak.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "support/corpus/Corpus.h"

#include <QGroupBox>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaKalaVemak;
using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class frmaKalaVemakTest : public AssignmentScreenTest {
protected:
    frmaKalaVemak &open() { return openScreen<frmaKalaVemak>("frmaKalaVemak"); }
    dataview::CXDataView &dv() { return *static_cast<frmaKalaVemak *>(screen.get())->DV_aKalaVemak(); }
    QString entryText(datalib::DataCombo *combo, const char *code)
    {
        for (const datalib::DataCombo::Entry &e : combo->list()) {
            if (dbvalue::toText(e.key) == QString::fromLatin1(code))
                return e.text;
        }
        return {};
    }
};

TEST_F(frmaKalaVemakTest, OpensOnTheFirstPairWithTheGoodsInCodeOrder)
{
    frmaKalaVemak &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("كالاهاي وماک"));
    datalib::FlexGrid &grid = *w.selector()->FLX_aVemakaNoeVemak();
    EXPECT_EQ(w.selector()->viewer()->ViewName(), QStringLiteral("V_aVemakaNoeVemak"));
    EXPECT_EQ(w.selector()->viewer()->AccessRight(), 8);
    EXPECT_EQ(grid.FontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(grid.FontSize(), 9);
    EXPECT_EQ(w.selector()->lastAppliedRow(), 1);
    EXPECT_EQ(dv().SQLWhere(), QStringLiteral(" aKalaVemak.VemakId = 1.101 AND aKalaVemak.NoeVemakId =  1.101"));
    EXPECT_EQ(dv().SQLOrderBy(), QStringLiteral("aKala.KalaCode"));
    EXPECT_EQ(dv().AccessRight(), 15);
    EXPECT_EQ(w.sstParent->currentIndex(), 1) << "the list's page";
    // The keys are read from the grid, not shown.
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("HiddenVemakSN"))));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("HiddenNoeVemakSN"))));
    EXPECT_EQ(shownColumns(grid).size(), 4);
    EXPECT_EQ(dv().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101")));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmaKalaVemakTest, TheGridHeadersAreTheCaptionsDeclaredForItsColumns)
{
    open();
    datalib::FlexGrid &g = *dv().FlexGrid();
    // The header of each shown column, by the field it shows (a look-up's text column is
    // named after its table and field).
    QMap<QString, QString> headers;
    for (const int col : shownColumns(g))
        headers.insert(g.ColKey(col), g.TextMatrix(0, col));
    // The goods are titled with the caption declared for KalaID, Arabic Kaf and all.
    const QMap<QString, QString> expected{
        {QStringLiteral("aKala_KalaID1"), QStringLiteral("كد كالا")},
        {QStringLiteral("aKala_KalaID"), QStringLiteral("كد كالا")},
        // the goods' state, a column of aKala, takes aKala's caption
        {QStringLiteral("IsActive_Text"), QStringLiteral("فعال بودن")},
        {QStringLiteral("Enabled"), QStringLiteral("ارسال به آزمايشگاه")},
    };
    EXPECT_EQ(headers, expected);
}

TEST_F(frmaKalaVemakTest, TheGoodsStateIsShownAndNeverEdited)
{
    frmaKalaVemak &w = open();
    // A goods item of the pair made temporarily inactive elsewhere.
    const QString row = keys(dv()).at(2);
    const QVariant goods = scalar(QStringLiteral("SELECT KalaID FROM aKalaVemak WHERE KalaVemakSN = ?"), {key(row.toLatin1().constData())});
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 2 WHERE KalaSN = ?"), {goods});
    dv().Refresh(false, false);
    showRow(dv(), key(row.toLatin1().constData()));
    EXPECT_TRUE(w.opnVaziyat2->isChecked());
    EXPECT_FALSE(w.opnVaziyat1->isChecked());
    for (int command : {CmdEdit, CmdSave, CmdNew, CmdAbort}) {
        press(dv(), command);
        EXPECT_FALSE(w.fraVaziyat->isEnabled()) << "after command " << command;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsActive FROM aKala WHERE KalaSN = ?"), {goods}).toInt(), 2);
}

TEST_F(frmaKalaVemakTest, TheBandListsEveryGoodsAndLeavingTheFromGoodsMakesARangeOfOne)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    frmaKalaVemak &w = open();
    // The combos' statements are the corpus entries of the screen.
    QStringList own;
    for (const test::CorpusEntry &e : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner == u"frmaKalaVemak")
            own << e.text;
    }
    for (datalib::DataCombo *combo : {w.dcmbFKala, w.dcmbTKala}) {
        const auto binding = datalib::componentBinding(combo);
        ASSERT_TRUE(binding);
        EXPECT_TRUE(own.contains(binding->sql)) << binding->sql.toStdString();
        EXPECT_EQ(binding->boundColumn, QStringLiteral("KalaCode"));
        EXPECT_EQ(combo->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM aKala")));
    }
    EXPECT_EQ(entryText(w.dcmbFKala, "100001"), QStringLiteral("100001 - اسيد سيتريك درجه يك"));

    clickCell(*w.selector()->FLX_aVemakaNoeVemak(), 4, 1);  // the head office
    const QString goods = scalar(QStringLiteral("SELECT KalaSN FROM aKala WHERE KalaCode = '200003'")).toString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak k INNER JOIN aKala a ON a.KalaSN = k.KalaID "
                                   "WHERE k.VemakID = 1.102 AND a.KalaCode = '200003'")),
              0);
    ProcedureSpy spy({QStringLiteral("_sp_Insert_aKalaVemak")});
    choose(w.dcmbFKala, entryText(w.dcmbFKala, "200003"));
    w.cmdDarjKala_frmaKalaVemak->setFocus();  // leaving the from-goods
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(w.dcmbTKala->BoundText()), QStringLiteral("200003"));
    QTest::mouseClick(w.cmdDarjKala_frmaKalaVemak, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("_sp_Insert_aKalaVemak|0.101|1.102|1.101|200003|200003")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak k INNER JOIN aKala a ON a.KalaSN = k.KalaID "
                                   "WHERE k.VemakID = 1.102 AND k.NoeVemakID = 1.101 AND a.KalaCode = '200003'")),
              1);

    // A to-goods already chosen is kept.
    choose(w.dcmbFKala, entryText(w.dcmbFKala, "100001"));
    w.cmdDarjKala_frmaKalaVemak->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(w.dcmbTKala->BoundText()), QStringLiteral("200003"));
}

TEST_F(frmaKalaVemakTest, TheSelectorIsLockedWhileARowIsEnteredOrEdited)
{
    frmaKalaVemak &w = open();
    datalib::FlexGrid &grid = *w.selector()->FLX_aVemakaNoeVemak();
    const QString where = dv().SQLWhere();
    press(dv(), CmdNew);
    EXPECT_FALSE(grid.isEnabled());
    clickCell(grid, 2, 1);
    EXPECT_EQ(dv().State(), 1) << "the row being entered is kept";
    EXPECT_EQ(dv().SQLWhere(), where);
    press(dv(), CmdAbort);
    EXPECT_TRUE(grid.isEnabled());
    clickCell(grid, 2, 1);
    EXPECT_NE(dv().SQLWhere(), where);
    EXPECT_EQ(w.selector()->lastAppliedRow(), 2);
}

TEST_F(frmaKalaVemakTest, HelpAndClosing)
{
    frmaKalaVemak &w = open();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Kala of Vemak Noe Vemak.htm")});
    w.close();
    EXPECT_EQ(w.DV_aKalaVemak(), nullptr);
    EXPECT_EQ(w.selector(), nullptr);
    EXPECT_FALSE(datalib::componentBinding(w.dcmbFKala));
    EXPECT_FALSE(datalib::componentBinding(w.dcmbTKala));
}

// The demo's clerk looks at the goods per warehouse: no command, no button.
TEST_F(frmaKalaVemakTest, TheClerkOnlyLooks)
{
    loginAs(2, QString::fromUtf8(kFactory));
    frmaKalaVemak &w = open();
    EXPECT_EQ(dv().AccessRight(), 8);
    for (int command : {CmdNew, CmdEdit, datalib::CmdDelete})
        EXPECT_FALSE(offered(dv(), command)) << command;
    EXPECT_FALSE(w.cmdDarjKala_frmaKalaVemak->isEnabled());
    EXPECT_FALSE(w.cmdDarjKalaHa_frmaKalaVemak->isEnabled());
    EXPECT_GT(dv().DataRows(), 0);
}

}  // namespace
