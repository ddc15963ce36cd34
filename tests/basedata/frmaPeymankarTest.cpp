// The carriers screen driven offscreen as a user drives it, on a copy of the demo folder:
// the digits-only code, trimmed name and address, a new carrier's status, the audit line of
// each write (without the counterparty), a user who may only look, and help.

#include "BaseInfoFixture.h"

#include "basedata/frmaPeymankar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaPeymankar;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class frmaPeymankarTest : public BaseInfoScreenTest {
protected:
    void TearDown() override
    {
        // Destroys the screen before the base fixture tears down, so the screen goes away while
        // everything the base set up is still in place.
        screen.reset();
        BaseInfoScreenTest::TearDown();
    }
    frmaPeymankar &openScreen()
    {
        // Builds the screen by its registered name and keeps it in the fixture's own pointer,
        // which owns it from here on.
        screen.reset(static_cast<frmaPeymankar *>(core::createScreen(QStringLiteral("frmaPeymankar"))));
        // Turns off delete-on-close, so that close() in HelpAndUnload leaves the widget alive.
        // Without this the owning pointer would hold a deleted object, and the test could no
        // longer read DV_aPeymankar() after closing.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(screen.get());
        screen->show();
        // Runs pending events so the loaded and shown screen has settled before any assertion
        // reads it.
        QApplication::processEvents();
        return *screen;
    }
    dataview::CXDataView &dv() { return *screen->DV_aPeymankar(); }
    // Puts the column name into the statement text and binds the carrier key as a parameter, then
    // returns the value as text; for example, stored("IsActive", made) gives "1".
    QString stored(const char *column, const QVariant &carrier)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aPeymanKar WHERE PeymanKarSN = ?").arg(QString::fromLatin1(column)),
                                      {carrier}));
    }

    std::unique_ptr<frmaPeymankar> screen;
};

TEST_F(frmaPeymankarTest, ANewCarrierHasADigitCodeTrimmedTextsItsCounterpartyAndIsActive)
{
    frmaPeymankar &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("بنگاه باربري"));
    EXPECT_EQ(dv().TableName(), QStringLiteral("aPeymanKar"));
    // The demo folder starts with three carriers; ACarrierWithoutANameIsRefused and the view-only
    // test count the same three.
    EXPECT_EQ(dv().DataRows(), 3);
    EXPECT_FALSE(dv().EditInGrid());
    press(dv(), CmdNew);
    ASSERT_EQ(dv().State(), 1);
    EXPECT_TRUE(w.opnVaziyat1->isChecked()) << "a new carrier is active";
    EXPECT_EQ(w.opnVaziyat1->text(), QStringLiteral("فعال"));
    // Before saving, the new row's key field already reads "0.101".
    EXPECT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("PeymanKarSN")).Value()), QStringLiteral("0.101"));

    // Letters and signs are dropped from the code; backspace works.
    typeInto(w.txtPeymanKarCode, QStringLiteral("2a0-b4x"));
    // Only the digits of "2a0-b4x" are kept, giving "204"; Backspace then drops the 4 and typing 7
    // gives "207".
    EXPECT_EQ(w.txtPeymanKarCode->text(), QStringLiteral("204"));
    QTest::keyClick(w.txtPeymanKarCode, Qt::Key_Backspace);
    typeInto(w.txtPeymanKarCode, QStringLiteral("7"));
    EXPECT_EQ(w.txtPeymanKarCode->text(), QStringLiteral("207"));
    typeInto(w.txtDsc, QStringLiteral("  باربري نوين  "));
    typeInto(w.txtAddres, QStringLiteral(" اصفهان، خيابان كاوه   "));
    EXPECT_EQ(w.txtDsc->text(), QStringLiteral("باربري نوين")) << "trimmed when the box is left";
    choose(w.dcbTarafeSanadID, QStringLiteral("پخش سراسري البرز"));
    // Moves focus out of the address box, which is what triggers its trimming.
    w.txtPeymanKarCode->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txtAddres->text(), QStringLiteral("اصفهان، خيابان كاوه"));
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();

    // The key is read back after Save, and the audit line below is expected to carry that same
    // value.
    const QVariant made = dv().Fields()(QStringLiteral("PeymanKarSN")).Value();
    EXPECT_EQ(stored("PeymanKarCode", made), QStringLiteral("207"));
    EXPECT_EQ(stored("Dsc", made), QStringLiteral("باربري نوين"));
    EXPECT_EQ(stored("Addres", made), QStringLiteral("اصفهان، خيابان كاوه"));
    EXPECT_EQ(stored("TarafeSanadID", made), QStringLiteral("8.101"));
    EXPECT_EQ(stored("IsActive", made), QStringLiteral("1"));
    const QList<QStringList> lines = logLines(QStringLiteral("aPeymanKar"));
    ASSERT_EQ(lines.size(), 1);
    // The audit line's fields are: the write type ("1" for a new row), the table, a "0", the
    // logged columns joined by "<~>", and the before-values, which are empty for a new row.
    // TarafeSanadID is stored but missing from the column list.
    EXPECT_EQ(lines[0].mid(0, 5), (QStringList{QStringLiteral("1"), QStringLiteral("aPeymanKar"), QStringLiteral("0"),
                                               QStringLiteral("PeymanKarSN<~>PeymanKarCode<~>Dsc<~>Addres<~>IsActive<~>"), QString()}));
    // The after-values follow the column list in order and end with the same "<~>" separator.
    EXPECT_EQ(lines[0][5], dbvalue::toText(made) + QStringLiteral("<~>207<~>باربري نوين<~>اصفهان، خيابان كاوه<~>1<~>"));
}

// A carrier's name is NOT NULL: one typed as blanks alone is trimmed to nothing when the box
// is left, and Save is refused with the view's message; nothing is stored.
TEST_F(frmaPeymankarTest, ACarrierWithoutANameIsRefused)
{
    frmaPeymankar &w = openScreen();
    // The Dsc caption is read so that the refusal message can be compared with the exact text the
    // view builds from it.
    const QString caption = dv().Fields()(QStringLiteral("Dsc")).Caption();
    ASSERT_FALSE(caption.isEmpty());
    press(dv(), CmdNew);
    typeInto(w.txtPeymanKarCode, QStringLiteral("208"));
    typeInto(w.txtDsc, QStringLiteral("   "));
    // Leaving the name box trims the three blanks to an empty string before Save runs.
    w.txtAddres->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txtDsc->text(), QString());
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("مقدار «%1» وارد نشده است").arg(caption)});
    EXPECT_EQ(dv().State(), 1);
    // The count is still the demo's three, and no audit line was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aPeymanKar")).toInt(), 3);
    EXPECT_TRUE(logLines(QStringLiteral("aPeymanKar")).isEmpty());
}

TEST_F(frmaPeymankarTest, EditAndDeleteEachWriteOneLineWithTheCarrierBeforeAndAfter)
{
    frmaPeymankar &w = openScreen();
    showRow(dv(), key("1.101"));
    press(dv(), CmdEdit);
    // Choosing the second status option is what stores IsActive as 2.
    clickOption(w.opnVaziyat2);
    choose(w.dcbTarafeSanadID, QStringLiteral("فروشگاه هاي زنجيره اي نگين"));
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("IsActive", key("1.101")), QStringLiteral("2"));
    EXPECT_EQ(stored("TarafeSanadID", key("1.101")), QStringLiteral("9.101"));
    QList<QStringList> lines = logLines(QStringLiteral("aPeymanKar"));
    ASSERT_EQ(lines.size(), 1);
    // An edit is logged with write type "2".
    EXPECT_EQ(lines[0][0], QStringLiteral("2"));
    EXPECT_EQ(lines[0][4], QStringLiteral("1.101<~>101<~>باربري سريع البرز<~>كرج، جاده مخصوص<~>1<~>"));
    // The before and after values differ only in IsActive. The new counterparty, 9.101, shows up
    // in the table but in neither value list.
    EXPECT_EQ(lines[0][5], QStringLiteral("1.101<~>101<~>باربري سريع البرز<~>كرج، جاده مخصوص<~>2<~>"))
        << "the counterparty is saved but not logged";

    // An edit abandoned writes nothing; a delete writes the carrier as it was.
    press(dv(), CmdEdit);
    // The edit is abandoned; the check below of exactly two lines shows that it logged nothing.
    press(dv(), datalib::CmdAbort);
    showRow(dv(), key("3.101"));
    // The answer to the delete confirmation is queued before pressing Delete; without it the
    // delete would wait on the box.
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aPeymanKar WHERE PeymanKarSN = 3.101")).toInt(), 0);
    lines = logLines(QStringLiteral("aPeymanKar"));
    ASSERT_EQ(lines.size(), 2);
    // A delete is logged with write type "3", and its before-values hold the row as it was.
    EXPECT_EQ(lines[1][0], QStringLiteral("3"));
    EXPECT_EQ(lines[1][4], QStringLiteral("3.101<~>103<~>باربري قديم شمال<~>رشت<~>2<~>"));
}

TEST_F(frmaPeymankarTest, AUserWithTheViewRightAloneSeesTheCarriersWithoutNewEditAndDelete)
{
    // Logs in as the clerk, whose view right is 8. Both screens' clerk tests expect that value
    // together with no New, Edit or Delete commands.
    loginAs(2, QString::fromUtf8(kFactory));
    openScreen();
    EXPECT_EQ(dv().AccessRight(), 8);
    EXPECT_EQ(dv().DataRows(), 3);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(dv(), command)) << command;
}

TEST_F(frmaPeymankarTest, HelpAndUnload)
{
    frmaPeymankar &w = openScreen();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Bongahe Barbary.htm")});
    // With Shift held, F1 opens no help, so the help call count stays at one.
    QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")).size(), 1) << "not with Shift";
    w.close();
    // Closing releases the data view while the widget itself survives, because delete-on-close is
    // off.
    EXPECT_EQ(w.DV_aPeymankar(), nullptr);
}

}  // namespace
