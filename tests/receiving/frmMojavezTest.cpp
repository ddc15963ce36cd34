// The stock exit-permit screen driven offscreen as the warehouse clerk uses it: a permit
// entered and saved temporary, then final with its number and the voucher's rows; the
// validation messages; the voucher and gate-record lists while a permit is entered; delete
// and void with their questions; the commands over rights and states; the from-date; help,
// the keyboard and unload.

#include "ExitPermitFixture.h"

#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/KeyboardLayout.h"
#include "receiving/frmMojavez.h"
#include "support/db/FullDiskFrom.h"
#include "support/db/StatementLog.h"
#include "support/db/SecondClerk.h"

#include <QPushButton>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;
using datalib::CmdSave;
using receiving::frmMojavez;

namespace {

class StockPermitTest : public PermitTest {
protected:
    frmMojavez &open() { return openPermitScreen<frmMojavez>("frmMojavez"); }
    frmMojavez &w() { return *static_cast<frmMojavez *>(screen.get()); }
    dataview::CXDataView &dv() { return *w().DV_MojavezKhorooj(); }
    dataview::CXDataView &rows() { return *w().DV_RadifeMojavez(); }
    QString gateText(const char *record)
    {
        return scalar(QStringLiteral("SELECT dbo.FDate(DateVorood) + ' | ' + Shomareh + ' | ' + NameRanandeh FROM aVoroodKhorooj "
                                     "WHERE VoroodKhoroojId = ?"),
                      {key(record)})
            .toString();
    }
    // A new permit filled in as the clerk fills it: voucher, carrier, gate record, driver, time.
    void fillNewPermit(const char *voucher = "7.101", const char *gate = "2.101")
    {
        press(dv(), CmdNew);
        if (voucher)
            choose(w().dcbSanadID, voucherText(voucher));
        choose(w().dbcBongaheBarbari, QStringLiteral("باربري سريع البرز"));
        if (gate)
            choose(w().dbcVoroodKhoroojId, gateText(gate));
        typeInto(w().txtNameRanandeh, QStringLiteral("علي رضايي"));
        typeInto(w().txtTimeKhorooj, QStringLiteral("11:30"));
        leave(w().txtTozih);
    }
    QVariant newestPermit() { return scalar(QStringLiteral("SELECT MAX(MojavezSN) FROM aMojavezKhorooj")); }
};

TEST_F(StockPermitTest, APermitSavedTemporaryHasNoNumberThenFinalTakesTheNextWithTheVouchersRows)
{
    open();
    EXPECT_FALSE(w().txtShomareh->isEnabled());
    fillNewPermit();
    // The number is the clerk's to type only while the permit is new; the warehouse never.
    EXPECT_TRUE(w().txtShomareh->isEnabled());
    EXPECT_FALSE(w().dcbVemakID->isEnabled());
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant permit = newestPermit();
    EXPECT_EQ(permitState(permit), QStringLiteral("1|-"));
    const QStringList fromVoucher{QStringLiteral("14.101:1.101:120:-"), QStringLiteral("15.101:2.101:60:-")};
    EXPECT_EQ(permitRows(permit), fromVoucher);
    EXPECT_EQ(rows().DataRows(), 2);

    // A write that moves the stored permit to another warehouse, past the closed box.
    press(dv(), CmdEdit);
    dv().Fields()(QStringLiteral("VemakID")).setValue(decValue("5.101"));
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("وماک مجوز ثبت شده را نمي توان تغيير داد.")});
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT VemakID FROM aMojavezKhorooj WHERE MojavezSN = ?"), {permit})),
              QStringLiteral("1.101"));
    press(dv(), CmdAbort);
    boxes.clear();

    press(dv(), CmdEdit);
    EXPECT_FALSE(w().dcbSanadID->isEnabled()) << "a saved permit keeps its voucher";
    EXPECT_FALSE(w().txtShomareh->isEnabled());
    EXPECT_FALSE(w().dcbVemakID->isEnabled());
    clickBox(w().opnVaziyat4);
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(permitState(permit), QStringLiteral("2|030001"));
    EXPECT_EQ(w().txtShomareh->text(), QStringLiteral("030001"));
    EXPECT_EQ(permitRows(permit), fromVoucher) << "a second save does not double them";
    EXPECT_EQ(rows().DataRows(), 2);
    EXPECT_FALSE(offered(dv(), CmdEdit));
    EXPECT_FALSE(offered(dv(), CmdDelete));
}

}  // namespace

namespace {

// Each test leaves one thing out of a complete permit, or dates it a day after the server's today.
TEST_F(StockPermitTest, EachMissingOrWrongValueIsNamedAndNothingIsStored)
{
    const struct {
        const char *what;
        const char *voucher;
        const char *gate;
        const char *carrier;
        const char *date;
        QString message;
    } cases[] = {
        {"no gate record where the warehouse needs one", "7.101", nullptr, "باربري سريع البرز", nullptr,
         QStringLiteral("ورود خروج را وارد نماييد")},
        {"no voucher", nullptr, "2.101", "باربري سريع البرز", nullptr, QStringLiteral("شماره حواله را پر نماييد")},
        {"a carrier not in the list", "7.101", "2.101", "باربري ناشناس", nullptr, QStringLiteral("بنگاه باربري را وارد نماييد")},
        {"a day after the server's today", "7.101", "2.101", "باربري سريع البرز", "03/03/03",
         QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است")},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        press(dv(), CmdNew);
        if (c.voucher)
            choose(w().dcbSanadID, voucherText(c.voucher));
        choose(w().dbcBongaheBarbari, QString::fromUtf8(c.carrier));
        if (c.gate)
            choose(w().dbcVoroodKhoroojId, gateText(c.gate));
        if (c.date)
            typeInto(w().txtDate, QString::fromLatin1(c.date));
        typeInto(w().txtTimeKhorooj, QStringLiteral("09:15"));
        leave(w().txtTozih);
        press(dv(), CmdSave);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj")), 0);
        EXPECT_EQ(dv().State(), 1) << "the entered values stay";
        press(dv(), CmdAbort);
    }
    // The server's today itself passes.
    boxes.clear();
    fillNewPermit();
    typeInto(w().txtDate, QStringLiteral("03/03/02"));
    leave(w().txtTozih);
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("Date = '030302'")), 1);
}

// A warehouse that does not ask for a gate record takes a permit without one.
TEST_F(StockPermitTest, TheGateRecordIsRequiredOnlyWhereTheWarehouseSaysSo)
{
    warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET VoroodKhorooj = 0 WHERE TarakoneshID = 9002"));
    open();
    fillNewPermit("7.101", nullptr);
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("VoroodKhoroojId IS NULL AND SanadID = 7.101")), 1);
}

TEST_F(StockPermitTest, TheVoucherListLeavesOutVouchersOfPermitsNotVoidAndOfOtherYears)
{
    // 8.101 is named by a final permit, then by a void one only; 11.101 is of last year.
    addPermit({"1.101", "1.101", nullptr, "030001", "030221", "8.101", "1.101", 2, "1.101"});
    open();
    press(dv(), CmdNew);
    w().dcbSanadID->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(entries(w().dcbSanadID), QStringList{voucherText("7.101")});
    press(dv(), CmdAbort);
    // Abort puts the list back: the shown permit finds its own voucher.
    EXPECT_TRUE(entries(w().dcbSanadID).contains(voucherText("8.101")));

    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 4 WHERE MojavezSN = 1.101"));
    press(dv(), CmdNew);
    w().dcbSanadID->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(entries(w().dcbSanadID), (QStringList{voucherText("7.101"), voucherText("8.101")}));
    EXPECT_FALSE(entries(w().dcbSanadID).contains(voucherText("11.101")));
}

TEST_F(StockPermitTest, TheGateRecordListLeavesOutEveryRecordAPermitNames)
{
    addPermit({"1.101", "1.101", nullptr, "030001", "030221", "8.101", "1.101", 4, "1.101"});
    addPermit({"2.101", "1.101", nullptr, nullptr, "030221", "7.101", "3.101", 1, "1.101"});
    open();
    press(dv(), CmdNew);
    w().dbcVoroodKhoroojId->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(entries(w().dbcVoroodKhoroojId), (QStringList{gateText("2.101"), gateText("4.101")}));
    choose(w().dbcVoroodKhoroojId, gateText("4.101"));
    press(dv(), CmdAbort);
    EXPECT_EQ(entries(w().dbcVoroodKhoroojId).size(), 4) << "Abort puts the whole list back";
}

TEST_F(StockPermitTest, DeleteAsksThenDeletesTheRowsAndTheHeaderThroughTheServer)
{
    addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
    ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    setClerkMask("mnuMojavezAsVemak", 15);
    open();
    ProcedureSpy rowsDeleted("sp_DelaRadifeMojavez");
    ProcedureSpy headerDeleted("aMojavezKhorooj_Delete");
    for (const int answer : {os::MbResultNo, os::MbResultYes}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        boxes.answer(answer);
        press(dv(), CmdDelete);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, frmMojavez::kDeleteQuestion);
        EXPECT_EQ(boxes.shown().first().flags, 260);
        EXPECT_EQ(boxes.shown().first().title, frmMojavez::kCaption);
    }
    EXPECT_EQ(rowsDeleted.arguments(), QStringList{QStringLiteral("1.101")});
    EXPECT_EQ(headerDeleted.arguments(), QStringList{QStringLiteral("1.101")});
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("(none)"));
    EXPECT_EQ(count(QStringLiteral("aRadifeMojavez")), 0);
    EXPECT_EQ(dv().DataRows(), 0);
}

// The rows and the header go in one transaction: a header delete the server refuses leaves
// the rows where they were, and says why.
TEST_F(StockPermitTest, ARefusedHeaderDeleteKeepsThePermitsRows)
{
    addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
    ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    setClerkMask("mnuMojavezAsVemak", 15);
    open();
    FailingProcedure refused("aMojavezKhorooj_Delete", QStringLiteral("مجوز خروج حذف نشد"));
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    EXPECT_EQ(boxes.texts(), (QStringList{frmMojavez::kDeleteQuestion, QStringLiteral("مجوز خروج حذف نشد")}));
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("1|-"));
    EXPECT_EQ(permitRows(key("1.101")).size(), 2);
    EXPECT_EQ(rows().DataRows(), 2);
}

// A deletes the permit he has on the screen after another clerk changed it: the delete holds
// the permit to the values A was shown, so neither its rows nor its header go, and A is told
// once, with the changed-row words, and sees B's permit.
TEST_F(StockPermitTest, APermitAnotherClerkChangedIsNotDeletedFromAStaleScreen)
{
    const struct {
        const char *what;
        const char *change;
        QString stored;
        QString told;
    } cases[] = {
        {"driver changed", "UPDATE aMojavezKhorooj SET NameRanandeh = N'رضا' WHERE MojavezSN = 1.101", QStringLiteral("1|-"),
         QStringLiteral("اين رديف پس از خواندن، توسط كاربر ديگري تغيير كرده است. اطلاعات دوباره خوانده شد؛ تغييرات خود را دوباره وارد كنيد.")},
        {"made final", "UPDATE aMojavezKhorooj SET NameRanandeh = N'رضا', Vaziyat = 2, Shomareh = '030007' WHERE MojavezSN = 1.101",
         QStringLiteral("2|030007"), frmMojavez::kNotTemporary},
    };
    setClerkMask("mnuMojavezAsVemak", 15);
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeMojavez"));
        warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj"));
        addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
        ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
        open();
        boxes.clear();
        readChangeSave(
            b, [&] { ASSERT_EQ(dv().State(), 0); },
            [&](datalib::Connection &other) { other.Execute(QString::fromUtf8(c.change)); },
            [&] {
                boxes.answer(os::MbResultYes);
                press(dv(), CmdDelete);
            });
        EXPECT_EQ(boxes.texts(), (QStringList{frmMojavez::kDeleteQuestion, c.told}));
        EXPECT_EQ(permitState(key("1.101")), c.stored);
        EXPECT_EQ(permitRows(key("1.101")).size(), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NameRanandeh FROM aMojavezKhorooj WHERE MojavezSN = 1.101")).toString(),
                  QStringLiteral("رضا"));
        // A sees the permit as B left it.
        EXPECT_EQ(dv()(QStringLiteral("NameRanandeh")).toString(), QStringLiteral("رضا"));
    }
}

TEST_F(StockPermitTest, VoidingAFinalPermitAsksAndShowsTheServersMessage)
{
    addPermit({"1.101", "1.101", nullptr, "030001", "030221", "7.101", "2.101", 2, "1.101"});
    open();
    ASSERT_TRUE(w().cmdEbtal->isEnabled());
    boxes.answer(os::MbResultNo);
    QTest::mouseClick(w().cmdEbtal, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, frmMojavez::kVoidQuestion);
    EXPECT_EQ(boxes.shown().first().flags, 1048868);
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("2|030001"));

    // Another user voids it meanwhile: the server's message, and the permit read again.
    boxes.clear();
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 4 WHERE MojavezSN = 1.101"));
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w().cmdEbtal, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), (QStringList{frmMojavez::kVoidQuestion, QStringLiteral("فقط مجوز خروج نهايي ابطال مي گردد")}));
    EXPECT_EQ(boxes.shown().last().flags, 0);
    EXPECT_FALSE(w().cmdEbtal->isEnabled()) << "the void permit was read again";

    boxes.clear();
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 2 WHERE MojavezSN = 1.101"));
    dv().FetchCurRecord();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w().cmdEbtal, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{frmMojavez::kVoidQuestion});
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("4|030001"));
    EXPECT_FALSE(w().cmdEbtal->isEnabled());
    EXPECT_FALSE(offered(dv(), CmdEdit));
}

// The commands over the clerk's masks on the screen and on its print right, and the three states.
TEST_F(StockPermitTest, TheCommandsFollowTheRightsAndTheState)
{
    const PermitRow permits[] = {
        {"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"},
        {"2.101", "1.101", nullptr, "030001", "030222", "8.101", "3.101", 2, "1.101"},
        {"3.101", "1.101", nullptr, "030002", "030223", "11.101", "4.101", 4, "1.101"},
    };
    for (const PermitRow &p : permits)
        addPermit(p);
    const struct {
        int screen;
        int print;
        const char *permit;
        bool newOk, edit, remove, printOk, voidOk;
    } cases[] = {
        {8, 8, "1.101", false, false, false, false, false},
        {8, 8, "2.101", false, false, false, true, false},
        {8, 8, "3.101", false, false, false, true, false},
        {9, 8, "2.101", true, false, false, true, false},
        {9, 15, "2.101", true, false, false, false, false},
        {11, 8, "1.101", true, true, false, false, false},
        {11, 8, "2.101", true, false, false, true, true},
        {12, 8, "2.101", false, false, false, true, true},
        {15, 8, "1.101", true, true, true, false, false},
        {15, 15, "2.101", true, false, false, false, true},
        {15, 8, "3.101", true, false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("mask %1, print %2, permit %3").arg(c.screen).arg(c.print).arg(QString::fromLatin1(c.permit)).toStdString());
        setClerkMask("mnuMojavezAsVemak", c.screen);
        setClerkMask("PrintMojavezAsVemak", c.print);
        open();
        showRow(dv(), key(c.permit));
        EXPECT_EQ(offered(dv(), CmdNew), c.newOk);
        EXPECT_EQ(offered(dv(), CmdEdit), c.edit);
        EXPECT_EQ(offered(dv(), CmdDelete), c.remove);
        EXPECT_EQ(offered(dv(), CmdPrint), c.printOk);
        EXPECT_EQ(w().cmdEbtal->isEnabled(), c.voidOk);
    }
}

TEST_F(StockPermitTest, TheFromDateFiltersTheListAndIsKeptForTheUser)
{
    addPermit({"1.101", "1.101", nullptr, "020009", "021220", "11.101", "1.101", 2, "1.101"});
    addPermit({"2.101", "1.101", nullptr, "030001", "030110", "7.101", "2.101", 2, "1.101"});
    addPermit({"3.101", "5.101", nullptr, "030001", "030110", nullptr, nullptr, 2, "1.101"});
    open();
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030101")) << "the first day of the server's year";
    EXPECT_EQ(keys(dv()), QStringList{QStringLiteral("2.101")});
    w().FromDateCtrl()->setValue(QStringLiteral("991201"));
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_EQ(keys(dv()), (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101")})) << "across 1399/1400";
    open();
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("991201"));
}

TEST_F(StockPermitTest, HelpKeyboardAndUnload)
{
    open();
    QTest::keyClick(&w(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(&w(), Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Mojavez Exit Kala Vemak.htm")});

    press(dv(), CmdNew);
    for (QLineEdit *box : {w().txtMaghsad, w().txtNameRanandeh, w().txtShomarehGovahinameh, w().txtShomarehMashin, w().txtTozih}) {
        SCOPED_TRACE(box->objectName().toStdString());
        w().txtTimeKhorooj->setText(QStringLiteral("08:00"));
        leave(w().txtTimeKhorooj);
        EXPECT_EQ(os::lastRequestedKeyboardLayout(), QStringLiteral("00000409"));
        leave(box);
        EXPECT_EQ(os::lastRequestedKeyboardLayout(), QStringLiteral("00000429"));
    }
    press(dv(), CmdAbort);

    w().BindIssueDocumentCombo();
    EXPECT_TRUE(datalib::componentBinding(w().dcbSanadID).has_value());
    // The reconciliation demo's contractor and consumption issues among them.
    EXPECT_EQ(entries(w().dcbSanadID), (QStringList{voucherText("7.101"), voucherText("8.101"), voucherText("83006.101"),
                                                    voucherText("11.101"), voucherText("65001.101"), voucherText("65003.101"),
                                                    voucherText("310.101"), voucherText("80001.101"), voucherText("83005.101")}));
    w().close();
    EXPECT_FALSE(datalib::componentBinding(w().dcbSanadID).has_value());
    EXPECT_EQ(w().DV_MojavezKhorooj(), nullptr);
}

// --- two clerks on one folder: B's session changes what A's screen read

// A has a temporary permit in editing; B makes it final, or final and then void, from another
// session. A's save writes nothing: B's state, number and values stay and A is told.
TEST_F(StockPermitTest, APermitMadeFinalOrVoidByAnotherClerkKeepsItsStateAndValues)
{
    const struct {
        const char *what;
        bool thenVoid;
        QString stored;
    } cases[] = {
        {"made final", false, QStringLiteral("2|030007")},
        {"made final, then voided", true, QStringLiteral("4|030007")},
    };
    setClerkMask("mnuMojavezAsVemak", 15);
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj"));
        addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
        open();
        boxes.clear();
        readChangeSave(
            b,
            [&] {
                press(dv(), CmdEdit);
                typeInto(w().txtNameRanandeh, QStringLiteral("احمد كريمي"));
                typeInto(w().txtMaghsad, QStringLiteral("انبار دو"));
                leave(w().txtTozih);
            },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("UPDATE aMojavezKhorooj SET NameRanandeh = N'رضا', Vaziyat = 2, Shomareh = '030007' "
                                             "WHERE MojavezSN = 1.101"));
                if (c.thenVoid) {
                    qint16 state = 4;
                    QVariant message;
                    other.CallSP(QStringLiteral("sp_EbtalMojavez"), {datalib::SpArg::in(key("1.101"), DbType::Decimal),
                                                                      datalib::SpArg::inOut(state), datalib::SpArg::out(message)});
                    EXPECT_EQ(dbvalue::toText(message), QString());
                }
            },
            [&] { press(dv(), CmdSave); });
        EXPECT_EQ(boxes.texts(), QStringList{frmMojavez::kNotTemporary});
        EXPECT_EQ(permitState(key("1.101")), c.stored);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NameRanandeh + '|' + ISNULL(Maghsad, '-') FROM aMojavezKhorooj WHERE MojavezSN = 1.101"))
                      .toString(),
                  QStringLiteral("رضا|-"));
        press(dv(), CmdAbort);
        // Read again, the permit offers no edit: the stored state says so.
        dv().FetchCurRecord();
        EXPECT_FALSE(offered(dv(), CmdEdit));
    }
}

// Two clerks enter permits at once: A's look-ups showed the voucher and the gate record free,
// B's permit takes one of them first. A's save is refused with the other permit named, and
// nothing of A's is stored; a void permit of B frees its voucher but not its gate record.
TEST_F(StockPermitTest, OneLivePermitPerVoucherAndOnePermitPerGateRecordWhenTwoClerksSaveAtOnce)
{
    const struct {
        const char *what;
        const char *voucher;
        const char *gate;
        int state;
        const char *number;
        QString message;  // empty: A's permit is stored
    } cases[] = {
        {"B's temporary permit on the voucher", "7.101", "3.101", 1, nullptr,
         QStringLiteral("براي اين حواله مجوز خروج بدون شماره به تاريخ 03/02/21 صادر شده است")},
        {"B's final permit on the voucher", "7.101", "3.101", 2, "030004",
         QStringLiteral("براي اين حواله مجوز خروج شماره 030004 صادر شده است")},
        {"B's void permit on the gate record", "8.101", "2.101", 4, "030005",
         QStringLiteral("براي اين ورود ماشين مجوز خروج شماره 030005 صادر شده است")},
        {"B's void permit on the voucher", "7.101", "3.101", 4, "030006", QString()},
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj"));
        open();
        boxes.clear();
        readChangeSave(
            b, [&] { fillNewPermit("7.101", "2.101"); },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("INSERT INTO aMojavezKhorooj (MojavezSN, VemakID, Shomareh, Date, SanadID, VoroodKhoroojId, "
                                             "PeymankarID, Vaziyat) VALUES (5.101, 1.101, ?, '030221', ?, ?, 1.101, ?)"),
                              {c.number ? QVariant(QString::fromLatin1(c.number)) : QVariant(), key(c.voucher), key(c.gate), c.state});
            },
            [&] { press(dv(), CmdSave); });
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("SanadID = 7.101 AND Vaziyat = 1")), 1);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj")), 1) << "only B's permit";
            EXPECT_EQ(dv().State(), 1) << "A's values stay for another voucher or gate record";
            press(dv(), CmdAbort);
        }
    }
    // A write after the screen's reading (or round the screen) meets the schema's two rules
    // inside the write itself, and is told them in Persian.
    warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj"));
    addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
    const auto refusal = [this](const PermitRow &p) {
        try {
            addPermit(p);
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal({"2.101", "1.101", nullptr, nullptr, "030221", "7.101", nullptr, 1, "1.101"}),
              QStringLiteral("براي اين حواله مجوز خروج ديگري صادر شده است"));
    EXPECT_EQ(refusal({"3.101", "1.101", nullptr, nullptr, "030221", "8.101", "2.101", 4, "1.101"}),
              QStringLiteral("براي اين ورود ماشين مجوز خروج ديگري صادر شده است"));
    EXPECT_EQ(refusal({"4.101", "1.101", nullptr, "030001", "030221", "7.101", nullptr, 4, "1.101"}), QString());
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj")), 2);
}

// The number is drawn inside the save that stores the permit final, after every check: a
// final save the checks or the voucher rule refuse leaves no number behind, and a permit then
// saved temporary has none.
TEST_F(StockPermitTest, TheNumberIsDrawnOnlyBySaveThatStoresThePermitFinal)
{
    open();
    press(dv(), CmdNew);
    choose(w().dcbSanadID, voucherText("7.101"));
    choose(w().dbcBongaheBarbari, QStringLiteral("باربري ناشناس"));
    choose(w().dbcVoroodKhoroojId, gateText("2.101"));
    typeInto(w().txtTimeKhorooj, QStringLiteral("11:30"));
    leave(w().txtTozih);
    clickBox(w().opnVaziyat4);
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{frmMojavez::kCarrierMissing});
    EXPECT_EQ(w().txtShomareh->text(), QString()) << "no number before the checks pass";

    boxes.clear();
    choose(w().dbcBongaheBarbari, QStringLiteral("باربري سريع البرز"));
    clickBox(w().opnVaziyat1);
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant temporary = newestPermit();
    EXPECT_EQ(permitState(temporary), QStringLiteral("1|-"));

    // A permit saved final on a voucher another clerk's permit took meanwhile: refused, and
    // no number was used.
    SecondClerk b(folder.server());
    warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj WHERE MojavezSN = ?"), {temporary});
    boxes.clear();
    readChangeSave(
        b,
        [&] {
            fillNewPermit("7.101", "4.101");
            clickBox(w().opnVaziyat4);
        },
        [&](datalib::Connection &other) {
            other.Execute(QStringLiteral("INSERT INTO aMojavezKhorooj (MojavezSN, VemakID, Date, SanadID, VoroodKhoroojId, PeymankarID, "
                                         "TimeKhorooj, Vaziyat) VALUES (5.101, 1.101, '030221', 7.101, 3.101, 1.101, '10:00', 1)"));
        },
        [&] { press(dv(), CmdSave); });
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("براي اين حواله مجوز خروج بدون شماره به تاريخ 03/02/21 صادر شده است")});
    press(dv(), CmdAbort);
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("Shomareh IS NOT NULL")), 0);

    dv().Refresh(false, false);
    showRow(dv(), key("5.101"));
    press(dv(), CmdEdit);
    clickBox(w().opnVaziyat4);
    boxes.clear();
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(permitState(key("5.101")), QStringLiteral("2|030001")) << "the first number of the year, none lost";
}

// The permit's rows copied from its voucher are part of its save. The disk full from the first
// statement of the rows' copy on: a new permit leaves nothing a second session reads, an
// edited one keeps its earlier values and rows, and the clerk reads that the change was not
// stored; the same saves with room store the header with its rows.
class StockPermitFullDiskTest : public StockPermitTest {
protected:
    ClosedDisk disk;
    // The permits and their rows as another program reads them now.
    QStringList storedPermits(SecondClerk &b)
    {
        return b.rows(QStringLiteral("SELECT MojavezSN, NameRanandeh, Vaziyat FROM aMojavezKhorooj ORDER BY MojavezSN")) +
               b.rows(QStringLiteral("SELECT RadifeMojavezSN, MojavezID, RadifeSanadID, Meghdar FROM aRadifeMojavez "
                                     "ORDER BY RadifeMojavezSN"));
    }
    // Save with the disk full from the rows' copy on: told not stored, still in editing.
    void saveMeetingAFullDisk()
    {
        boxes.clear();
        EXPECT_TRUE(withDiskFullFrom("_sp_InsertRadifeMojavezForMojavez2", [&] { press(dv(), CmdSave); }));
        EXPECT_TRUE(toldNotStored(boxes.texts()));
        EXPECT_NE(dv().State(), 0);
    }
};

TEST_F(StockPermitFullDiskTest, APermitIsStoredWithItsVouchersRowsOrNotAtAll)
{
    SecondClerk b(folder.server());
    open();
    fillNewPermit();
    saveMeetingAFullDisk();
    EXPECT_EQ(storedPermits(b), QStringList()) << "no header and no rows";

    // The same save again, with room.
    boxes.clear();
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant permit = newestPermit();
    const QStringList stored = storedPermits(b);
    EXPECT_EQ(stored.size(), 3) << stored.join(u'\n').toStdString();
    EXPECT_EQ(permitRows(permit), (QStringList{QStringLiteral("14.101:1.101:120:-"), QStringLiteral("15.101:2.101:60:-")}));
    EXPECT_EQ(rows().DataRows(), 2);

    // An edit whose rows' copy meets the full disk keeps the driver and the rows as they were.
    press(dv(), CmdEdit);
    typeInto(w().txtNameRanandeh, QStringLiteral("احمد كريمي"));
    leave(w().txtTozih);
    saveMeetingAFullDisk();
    EXPECT_EQ(storedPermits(b), stored);
    press(dv(), CmdAbort);

    // With room the edit is stored, its rows copied again from the voucher.
    press(dv(), CmdEdit);
    typeInto(w().txtNameRanandeh, QStringLiteral("احمد كريمي"));
    leave(w().txtTozih);
    boxes.clear();
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT NameRanandeh FROM aMojavezKhorooj WHERE MojavezSN = ?"), {permit}).toString(),
              QStringLiteral("احمد كريمي"));
    EXPECT_EQ(permitRows(permit), (QStringList{QStringLiteral("14.101:1.101:120:-"), QStringLiteral("15.101:2.101:60:-")}));
}

// On SQL Server's path as well the copy of the voucher's rows is part of the permit's own
// transaction, after the header's statement and before its commit; the grid reads them after.
TEST_F(StockPermitTest, OnSqlServerTheRowsAreCopiedInsideThePermitsTransaction)
{
    addPermit({"1.101", "1.101", nullptr, nullptr, "030221", "7.101", "2.101", 1, "1.101"});
    StatementLog log;
    const auto restore = warehouseThrough(log.open(folder.server(), "Vemak"));
    open();
    press(dv(), CmdEdit);
    typeInto(w().txtNameRanandeh, QStringLiteral("احمد كريمي"));
    leave(w().txtTozih);
    log.clear();
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const qsizetype begin = log.find(QStringLiteral("begin"));
    const qsizetype header = log.find(QStringLiteral("UPDATE"), begin);
    ASSERT_GE(header, 0) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().at(header).contains(QStringLiteral("aMojavezKhorooj"))) << log.lines().at(header).toStdString();
    const qsizetype rowsCopied = log.find(QStringLiteral("call _sp_InsertRadifeMojavezForMojavez2"), header);
    const qsizetype commit = log.find(QStringLiteral("commit"), header);
    ASSERT_GE(begin, 0) << log.lines().join(u'\n').toStdString();
    EXPECT_GT(header, begin) << log.lines().join(u'\n').toStdString();
    EXPECT_GT(rowsCopied, header) << log.lines().join(u'\n').toStdString();
    EXPECT_GT(commit, rowsCopied) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.find(QStringLiteral("call _sp_InsertRadifeMojavezForMojavez2"), commit), -1) << "copied once";
    EXPECT_GE(log.find(QStringLiteral("aRadifeMojavez"), commit), 0) << "the rows' grid reads them after the commit";
}

}  // namespace

// --- from the menu, on the demo's permits, as the clerk logs in

#include "ReceivingMenuFixture.h"
#include "receiving/frmMojvzKal.h"

namespace {

using PermitsFromMenuTest = ReceivingMenuTest;

TEST_F(PermitsFromMenuTest, TheClerkFindsTheDemosPermitsOnBothScreens)
{
    mainwindow::mdiMain &main = clerksWindow();

    auto *stock = openFromMenu<receiving::frmMojavez>(main, "mnuMojavezAsVemak", "frmMojavez");
    ASSERT_NE(stock, nullptr);
    // The warehouse's permits from the first day of the server's year: the demo's three.
    EXPECT_EQ(rowKeys(*stock->DV_MojavezKhorooj()).size(), 3);
    showRowOf(*stock->DV_MojavezKhorooj(), dbvalue::fromDecimal(dec("1.101")));
    EXPECT_EQ(stock->txtShomareh->text().right(4), QStringLiteral("0001"));
    EXPECT_EQ(stock->DV_RadifeMojavez()->DataRows(), 2) << "the consumption voucher's rows";
    EXPECT_TRUE(stock->DV_MojavezKhorooj()->DataView().commandButton(datalib::CmdPrint)->isEnabled())
        << "the clerk's print right is the view right alone";
    EXPECT_TRUE(stock->cmdEbtal->isEnabled()) << "the clerk holds the update right: a final permit may be voided";

    auto *other = openFromMenu<receiving::frmMojvzKal>(main, "mnuMojavezKhorooj", "frmMojvzKal");
    ASSERT_NE(other, nullptr);
    // This site's factory permits, by factory code; the head office's is not among them.
    EXPECT_EQ(rowKeys(*other->DV_MojavezKhorooj()), (QStringList{QStringLiteral("4.101"), QStringLiteral("5.101")}));
}

}  // namespace
