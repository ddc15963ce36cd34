// The counterparties per warehouse screen beyond what it shares with the other assignment
// screens: the master list of pairs and the detail tied to both of its keys, the permit frame
// ("بله" stores 1, "خير" 0), a saved row taking the master's pair whatever its hidden type
// held, the project flag shown and not edited, the master locked while a row is edited, the
// range of one counterparty made by leaving the first combo, help, closing and the clerk.

#include "AssignmentFixture.h"

#include "basedata/frmaTarafeVemak.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "support/corpus/Corpus.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaTarafeVemak;
using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Shares the assignment fixture's screen; w() casts it to this screen, and the helpers reach its
// master and detail views.
class frmaTarafeVemakTest : public AssignmentScreenTest {
protected:
    frmaTarafeVemak &open() { return openScreen<frmaTarafeVemak>("frmaTarafeVemak"); }
    frmaTarafeVemak &w() { return *static_cast<frmaTarafeVemak *>(screen.get()); }
    dataview::CXDataView &dv() { return *w().DV_aTarafeVemak(); }
    // The master is the grid of the pair view DV_aVemak, and clicking a row there re-filters the
    // detail.
    datalib::FlexGrid &master() { return *w().DV_aVemak()->FlexGrid(); }
    // Finds a combo entry's display text by the text of its key, returning an empty string when no
    // entry matches. choose() selects by that display text.
    QString entryText(datalib::DataCombo *combo, const char *code)
    {
        for (const datalib::DataCombo::Entry &e : combo->list()) {
            if (dbvalue::toText(e.key) == QString::fromLatin1(code))
                return e.text;
        }
        return {};
    }
};

TEST_F(frmaTarafeVemakTest, TheMasterListsThePairsAndTheDetailTheCounterpartiesOfBothKeys)
{
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("طرف حساب هر وماک"));
    dataview::CXDataView &m = *w().DV_aVemak();
    EXPECT_EQ(m.ViewName(), QStringLiteral("V_aVemakaNoeVemak"));
    EXPECT_EQ(m.AccessRight(), 8);
    // The master has no New button, so it can only be browsed.
    EXPECT_EQ(m.DataView().commandButton(CmdNew), nullptr) << "the master offers no command";
    EXPECT_TRUE(master().ColHidden(master().ColIndex(QStringLiteral("HiddenVemakSN"))));
    EXPECT_TRUE(master().ColHidden(master().ColIndex(QStringLiteral("HiddenNoeVemakSN"))));
    EXPECT_EQ(dv().SQLOrderBy(), QStringLiteral("aTarafeSanad.TarafeSanadCode"));
    // The factory's warehouse has two types: each lists its own counterparties once.
    for (const auto &[row, type] : {std::pair{1, "1.101"}, std::pair{2, "2.101"}}) {
        SCOPED_TRACE(type);
        clickCell(master(), row, shownColumns(master()).first());
        EXPECT_EQ(dv().SQLWhere(), QStringLiteral("NoeVemakID = ") + QString::fromLatin1(type) + QStringLiteral(" AND VemakID = 1.101"));
        const QStringList shown = keys(dv());
        EXPECT_EQ(shown.size(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeVemak WHERE VemakID = 1.101 AND NoeVemakID = ?"),
                                      {key(type)}));
        // The set has as many members as the list has entries, so no counterparty key appears
        // twice for one pair.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    }
}

TEST_F(frmaTarafeVemakTest, ThePermitFrameStoresOneForYesAndZeroForNo)
{
    open();
    EXPECT_EQ(w().frmEjbari->title(), QStringLiteral("اجباري"));
    clickCell(master(), 4, shownColumns(master()).first());  // the head office
    // Each case names a radio option through a member pointer, together with the Mojavez value it
    // must store. Returning to Option1 in the last case checks that 0 changes back to 1.
    const struct {
        QRadioButton *frmaTarafeVemak::*option;
        int stored;
    } cases[] = {{&frmaTarafeVemak::Option1, 1}, {&frmaTarafeVemak::Option2, 0}, {&frmaTarafeVemak::Option1, 1}};
    const QString rowKey = keys(dv()).first();
    showRow(dv(), key(rowKey.toLatin1().constData()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case runs Edit, then the option click, then Save on the same row, and reads the
        // value straight from the table.
        press(dv(), CmdEdit);
        clickOption(w().*c.option);
        press(dv(), CmdSave);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Mojavez FROM aTarafeVemak WHERE TarafeVemakSN = ?"), {key(rowKey.toLatin1().constData())})
                      .toInt(),
                  c.stored);
    }
    // A new row starts with "خير".
    press(dv(), CmdNew);
    EXPECT_TRUE(w().Option2->isChecked());
    EXPECT_FALSE(w().Option1->isChecked());
    // Abandons the new row so that nothing is stored.
    press(dv(), CmdAbort);
}

TEST_F(frmaTarafeVemakTest, ASavedRowTakesThePairOfTheMastersRow)
{
    open();
    clickCell(master(), 1, shownColumns(master()).first());
    const QString rowKey = keys(dv()).first();
    showRow(dv(), key(rowKey.toLatin1().constData()));
    press(dv(), CmdEdit);
    // The hidden type box changed to another type; the row stays the master's pair.
    choose(w().dcbNoeVemakID, QStringLiteral("محصول"));
    ASSERT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("NoeVemakID")).Value()), QStringLiteral("3.101"));
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Even so, the stored type is 1.101, the type of master row 1, and the row stays in the detail
    // list.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT NoeVemakID FROM aTarafeVemak WHERE TarafeVemakSN = ?"),
                                     {key(rowKey.toLatin1().constData())})),
              QStringLiteral("1.101"));
    EXPECT_TRUE(keys(dv()).contains(rowKey));
}

TEST_F(frmaTarafeVemakTest, TheProjectFlagIsShownAndNotEditedAndTheMasterWaitsForAnEdit)
{
    open();
    const QString where = dv().SQLWhere();
    press(dv(), CmdNew);
    // After New, the current column of the detail grid is 3.
    EXPECT_EQ(dv().FlexGrid()->Col(), 3);
    EXPECT_FALSE(dv().Fields()(QStringLiteral("IsProjeh")).editableNow());
    QWidget *flag = openCell(dv(), QStringLiteral("IsProjeh"));
    // openCell may return no editor at all; either a missing editor or a disabled one passes.
    EXPECT_TRUE(!flag || !flag->isEnabled()) << "the project flag's cell does not edit";
    // Closes any editor that was opened, so only the master's lock is checked next.
    dv().FlexGrid()->cancelCellEdit();
    EXPECT_FALSE(master().isEnabled());
    // Clicking another master row during entry keeps the new row and leaves the filter unchanged.
    clickCell(master(), 2, shownColumns(master()).first());
    EXPECT_EQ(dv().State(), 1);
    EXPECT_EQ(dv().SQLWhere(), where);
    press(dv(), CmdAbort);
    EXPECT_TRUE(master().isEnabled());
}

TEST_F(frmaTarafeVemakTest, LeavingTheFirstCodeMakesARangeOfOne)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    open();
    // The combos list every counterparty in the number order of its code, as the corpus's text asks.
    QStringList own;
    for (const test::CorpusEntry &e : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner == u"frmaTarafeVemak")
            own << e.text;
    }
    for (datalib::DataCombo *combo : {w().dcmbFTarafeSanad, w().dcmbTTarafeSanad}) {
        const auto binding = datalib::componentBinding(combo);
        ASSERT_TRUE(binding);
        EXPECT_TRUE(own.contains(binding->sql));
        EXPECT_EQ(binding->boundColumn, QStringLiteral("TarafeSanadCode"));
    }
    // The first entry of the from-combo is the counterparty with code 1001.
    EXPECT_EQ(w().dcmbFTarafeSanad->list().first().text, QStringLiteral("1001 - واحد توليد"));

    clickCell(master(), 4, shownColumns(master()).first());
    ProcedureSpy spy({QStringLiteral("_sp_Insert_aTarafeVemak")});
    // Choosing 4002 in the from-combo and moving focus to the insert button fills the to-combo
    // with 4002, making a range of one.
    choose(w().dcmbFTarafeSanad, entryText(w().dcmbFTarafeSanad, "4002"));
    w().cmdDarjTaraf_frmaTarafeVemak->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(w().dcmbTTarafeSanad->BoundText()), QStringLiteral("4002"));
    QTest::mouseClick(w().cmdDarjTaraf_frmaTarafeVemak, Qt::LeftButton);
    QApplication::processEvents();
    // The spy records each call of the insert procedure as its name and arguments joined by "|".
    // Here the range runs from 4002 to 4002 for warehouse 1.102 with type 1.101.
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("_sp_Insert_aTarafeVemak|0.101|1.102|1.101|4002|4002")});
    // Exactly one row now ties that pair to the counterparty keyed 12.101.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeVemak WHERE VemakID = 1.102 AND NoeVemakID = 1.101 AND "
                                   "TarafeSanadID = 12.101")),
              1);
}

TEST_F(frmaTarafeVemakTest, HelpClosingAndTheClerk)
{
    open();
    QTest::keyClick(&w(), Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Tarafhesab Vemak noe Vemak.htm")});
    // Closing clears both views and drops the combo's binding.
    w().close();
    EXPECT_EQ(w().DV_aVemak(), nullptr);
    EXPECT_EQ(w().DV_aTarafeVemak(), nullptr);
    EXPECT_FALSE(datalib::componentBinding(w().dcmbFTarafeSanad));
    // The screen is dropped so that the open() below, made under the clerk's login, builds a fresh
    // screen.
    screen.reset();

    loginAs(2, QString::fromUtf8(kFactory));
    open();
    EXPECT_EQ(dv().AccessRight(), 8);
    EXPECT_FALSE(offered(dv(), CmdNew));
    EXPECT_FALSE(offered(dv(), CmdEdit));
    // With only the view right, both insert buttons are disabled, yet the detail still lists rows.
    EXPECT_FALSE(w().cmdDarjTaraf_frmaTarafeVemak->isEnabled());
    EXPECT_FALSE(w().cmdDarjTarafHa_frmaTarafeVemak->isEnabled());
    EXPECT_GT(dv().DataRows(), 0);
}

}  // namespace
