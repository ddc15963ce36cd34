// The older arrival-notice screen frmBarnameh, opened through the registry and driven offscreen
// as the demo's administrator: its views and fields, the list's from-date shared with the live
// screen, a new notice, the header's four rules, what is offered by state and rights, the new
// notice's entry time, the keyboard by box, finalising and cancelling without a dock document,
// the print, the goods rows of the raw-materials type, the laboratory samples and its SQL texts.

#include "NoticeFixture.h"

#include "platform/os/KeyboardLayout.h"
#include "platform/os/UserSettings.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "session/Rights.h"
#include "support/corpus/Corpus.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;
using datalib::CmdSave;
using receiving::frmBarnameh_New;

namespace {

const QString kPersianLayout = QStringLiteral("00000429");
const QString kEnglishLayout = QStringLiteral("00000409");

class OlderNoticeTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        loginAs(1);
        relaxWarehouseRules();
    }
    frmBarnameh_New &openOlder() { return openScreen<frmBarnameh_New>("frmBarnameh"); }

    void setAdminRights(const char *access, int mask) { setGroupRights("1.101", access, mask); }
    static QStringList fieldNames(dataview::CXDataView &dv)
    {
        QStringList out;
        for (int i = 1; i <= dv.Fields().Count(); ++i)
            out << dv.Fields()(i).Name();
        return out;
    }
    // A notice of the tests with one goods row (same key) that has no sample, of goods the
    // laboratory need not see.
    void addNoticeWithRow(const char *notice, int state)
    {
        addNotice({notice, "1.101", "030302", state});
        addGoodsRow(notice, notice, "10.101", "4", nullptr);
    }
};

TEST_F(OlderNoticeTest, ItOpensThroughTheRegistryWithItsOwnViewsAndRights)
{
    frmBarnameh_New &s = openOlder();
    EXPECT_EQ(s.objectName(), QStringLiteral("frmBarnameh"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("اطلاعيه ورود"));
    EXPECT_EQ(s.sstParent->currentIndex(), 1);
    EXPECT_EQ(s.sstChild->tabText(s.sstChild->currentIndex()), QStringLiteral("مشاهده"));
    EXPECT_FALSE(s.txtRadifeBarnamehID->isEnabled());
    EXPECT_TRUE(s.cmdMakeTempDocument->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{s.Dc_DarkhastNo, s.Dc_SefareshNo, s.dcbMojavez, s.DcNoevemak})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The two grids side by side under "مشاهده", the goods first in reading order (at the right).
    EXPECT_EQ(s.picGridaRadifeBarnameh->parentWidget(), s.picGrid1);
    EXPECT_EQ(s.picGridaAzmayesh->parentWidget(), s.picGrid1);
    const QRect goodsGrid = s.picGridaRadifeBarnameh->geometry();
    const QRect labGrid = s.picGridaAzmayesh->geometry();
    EXPECT_GT(goodsGrid.left(), labGrid.right());
    EXPECT_LT(goodsGrid.top(), labGrid.bottom());
    EXPECT_LT(labGrid.top(), goodsGrid.bottom());
    EXPECT_LT(s.Label2->geometry().bottom(), labGrid.top()) << "the laboratory's label over its grid";

    EXPECT_EQ(fieldNames(notices()),
              (QStringList{"BarnamehSN", "Shomareh", "Date", "VemakID", "TarafeSanadID", "NameRanandeh", "ShomarehGovahinameh",
                           "BongaheBarbari", "PeymankarID", "ShomarehMashin", "TimeVorood", "VoroodKhoroojId", "VaznePor",
                           "VazneKhali", "Vaziyat", "Tozih", "IUserId", "IDate_2", "IDate", "UUserId", "UDate_2", "UDate"}));
    EXPECT_EQ(goods().Fields().Count(), 13);
    EXPECT_EQ(fieldNames(samples()),
              (QStringList{"AzmayeshSN", "RadifeBarnamehID", "ErsalDate", "MeghdareErsal", "NatijehDate", "NatijehDate_Mic",
                           "EnghezaDate", "VazneTaghribi", "Darajeh", "Natijeh", "Natijeh_Mic", "MoshakhaseGhaleb", "Tozih",
                           "IUserId", "IDate_2", "IDate", "UUserId", "UDate_2", "UDate"}));
    // Both result frames number their options from 1 and take no input here.
    EXPECT_EQ(samples().Fields()(QStringLiteral("Natijeh")).OptionBase(), 1);
    EXPECT_EQ(samples().Fields()(QStringLiteral("Natijeh_Mic")).OptionBase(), 1);
    for (QAbstractButton *option : s.fraNatijeh->findChildren<QAbstractButton *>())
        EXPECT_FALSE(option->isEnabled());

    // The header's rights are its access name's; the samples follow the goods rows' name.
    EXPECT_EQ(notices().AccessRight(), session::GetAccessRight(QStringLiteral("aBarnameh")));
    EXPECT_EQ(samples().AccessRight(), session::GetAccessRight(QStringLiteral("aRadifeBarnameh")));
    setAdminRights("aBarnameh", 8 | 1);
    openOlder();
    EXPECT_EQ(notices().AccessRight(), 9);
    // The demo's clerk enters and changes notices here, but does not delete them.
    loginAs(2);
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("aBarnameh")), 11);
}

// What each form names differently: the state buttons, the licence box, the carrier typed as
// text (with its Persian keyboard) and F1, which only the live screen answers.
TEST_F(OlderNoticeTest, EachFormHasItsOwnButtonsLicenceCaptionCarrierBoxAndHelpKey)
{
    const struct {
        const char *screenName;
        QString finalise, cancel, licence;
        bool carrierShown;
        QStringList help;
    } cases[] = {
        {"frmBarnameh", QStringLiteral("نهايي كردن"), QStringLiteral("ابطال"), QStringLiteral("شماره گواهينامه"), true, {}},
        {"frmBarnameh_New", QStringLiteral("نهايي "), QStringLiteral("باطل"), QStringLiteral("شماره بارنامه"), false,
         {QStringLiteral("ShowHtmlHelp:Html\\Etlaie Arrival.htm")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenName);
        screen.reset();
        frmBarnameh_New &s = openScreen<frmBarnameh_New>(c.screenName);
        EXPECT_EQ(s.cmdChangeVaziat->text(), c.finalise);
        EXPECT_EQ(s.cmdEbtal->text(), c.cancel);
        const auto *licence = s.picDetails->findChild<QLabel *>(QStringLiteral("lblShomareh1"));
        ASSERT_NE(licence, nullptr);
        EXPECT_EQ(licence->text(), c.licence);
        EXPECT_EQ(licence->buddy(), s.txtShomarehGovahinameh);
        EXPECT_EQ(!s.txtBongaheBarbari->isHidden(), c.carrierShown);
        services.calls.clear();
        QTest::keyClick(notices().FlexGrid(), Qt::Key_F1);
        EXPECT_EQ(services.calls, c.help);
    }
    // The older form's carrier text is typed in a notice being changed, on the Persian keyboard,
    // and stored with it (the notice otherwise complete).
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Date = '030302', TarafeSanadID = 5.101, PeymankarID = 1.101, "
                                       "VoroodKhoroojId = 2.101 WHERE BarnamehSN = 902.101"));
    screen.reset();
    frmBarnameh_New &s = openOlder();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    ASSERT_TRUE(s.txtBongaheBarbari->isEnabled());
    os::clearKeyboardLayoutRequest();
    s.sstParent->setCurrentIndex(0);
    QApplication::processEvents();
    s.txtBongaheBarbari->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), kPersianLayout);
    retype(s.txtBongaheBarbari, QStringLiteral("باربري شمال"));
    press(notices(), CmdSave);
    EXPECT_EQ(notices().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT BongaheBarbari FROM aBarnameh WHERE BarnamehSN = 902.101"))),
              QStringLiteral("باربري شمال"));
}

// The from-date is the live screen's: one setting for both; a text that is no date is refused
// by the date box and changes neither the setting nor the list.
TEST_F(OlderNoticeTest, TheListStartsOnTheSharedFromDate)
{
    frmBarnameh_New &s = openOlder();
    EXPECT_EQ(s.listFromDate(), QStringLiteral("030101"));
    EXPECT_EQ(testKeysShown(), (QStringList{"901.101", "902.101", "904.101"}));
    const struct {
        const char *name;
        const char *typed;
        const char *saved;
        QStringList shown;
        bool refused;
    } cases[] = {
        {"a valid date", "03/03/01", "030301", {"902.101", "904.101"}, false},
        {"a day that does not exist", "03/13/45", "030301", {"902.101", "904.101"}, true},
        {"letters", "03/aa/01", "030301", {"902.101", "904.101"}, true},
        {"a date of the year before", "02/12/29", "021229", {"900.101", "901.101", "902.101", "904.101"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        filterFrom(c.typed);
        EXPECT_EQ(savedFromDate(), QString::fromLatin1(c.saved));
        EXPECT_EQ(testKeysShown(), c.shown);
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{QStringLiteral("تاريخ وارد شده صحيح نيست")} : QStringList());
    }
    // The live screen opens on the date stored here.
    screen.reset();
    open();
    EXPECT_EQ(w().listFromDate(), QStringLiteral("021229"));
}

TEST_F(OlderNoticeTest, ANewNoticeIsTemporaryAndNumberedByTheDatabase)
{
    frmBarnameh_New &s = openOlder();
    int highest = 0;
    const datalib::Recordset numbers = warehouse().Execute(
        QStringLiteral("SELECT Shomareh FROM aBarnameh WHERE VemakID = 1.101 AND Date >= '030101' AND Date <= '031230'"));
    for (int r = 0; r < numbers.recordCount(); ++r)
        highest = std::max(highest, dbvalue::toText(numbers.rows().value(r, 0)).toInt());
    const qint64 before = count(QStringLiteral("aBarnameh"));
    press(notices(), CmdNew);
    EXPECT_EQ(s.sstParent->currentIndex(), 0);
    EXPECT_EQ(s.txtTimeVorood->text(), QStringLiteral(":")) << "the older screen takes no time from the clock";
    EXPECT_FALSE(s.fraVaziyat->isEnabled());
    retype(s.txtNameRanandeh, QStringLiteral("رضا كريمي"));
    retype(s.txtTimeVorood, QStringLiteral("08:15"));
    setHeader("TarafeSanadID", key("5.101"));
    setHeader("PeymankarID", key("1.101"));
    press(notices(), CmdSave);
    ASSERT_EQ(count(QStringLiteral("aBarnameh")), before + 1) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT BarnamehSN, Shomareh, Vaziyat, Date, TimeVorood, NoevemakSN, IUserId FROM aBarnameh WHERE NameRanandeh = ?"),
        {QStringLiteral("رضا كريمي")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(dbvalue::toText(rs.value(1)).toInt(), highest + 1);
    EXPECT_EQ(dbvalue::toText(rs.value(2)), QStringLiteral("1"));
    EXPECT_EQ(dbvalue::toText(rs.value(3)), QStringLiteral("030302"));
    EXPECT_EQ(dbvalue::toText(rs.value(4)), QStringLiteral("08:15"));
    EXPECT_EQ(dbvalue::toText(rs.value(6)), QStringLiteral("1"));
    EXPECT_TRUE(keys(notices()).contains(dbvalue::toText(rs.value(0))));
    EXPECT_FALSE(s.fraVaziyat->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// All four rules run, each message under its field; the date is compared by day with the
// scripted server date, also across the change from 1399 to 1400.
TEST_F(OlderNoticeTest, TheFourHeaderRulesEachUnderItsField)
{
    openOlder();
    QMap<QString, QString> &errors = watchValidation();
    const QDateTime lastOf1399(QDate(2021, 3, 20), QTime(10, 0));
    const QDateTime firstOf1400(QDate(2021, 3, 21), QTime(10, 0));
    const QDateTime khordad1403(QDate(2024, 5, 22), QTime(10, 30));
    const struct {
        const char *name;
        const char *field;
        QVariant value;
        const char *errorField;  // nullptr: saved
        QString message;
        bool gateRequired = true;
        QDateTime today = QDateTime(QDate(2024, 5, 22), QTime(10, 30));
    } cases[] = {
        {"a valid notice", "Date", QStringLiteral("030302"), nullptr, {}},
        {"no gate record where the warehouse needs one", "VoroodKhoroojId", QVariant(), "VoroodKhoroojId",
         frmBarnameh_New::kNoGateRecord},
        {"no gate record where none is needed", "VoroodKhoroojId", QVariant(), nullptr, {}, false},
        {"a day after the server's today", "Date", QStringLiteral("030303"), "Date", frmBarnameh_New::kDateAfterToday},
        {"1400/01/01 on the last day of 1399", "Date", QStringLiteral("000101"), "Date", frmBarnameh_New::kDateAfterToday, true,
         lastOf1399},
        {"1399/12/30 on that day", "Date", QStringLiteral("991230"), nullptr, {}, true, lastOf1399},
        {"1399/12/30 on the first day of 1400", "Date", QStringLiteral("991230"), nullptr, {}, true, firstOf1400},
        {"1400/01/02 on the first day of 1400", "Date", QStringLiteral("000102"), "Date", frmBarnameh_New::kDateAfterToday, true,
         firstOf1400},
        {"no sender", "TarafeSanadID", QVariant(), "TarafeSanadID", frmBarnameh_New::kNoSender},
        {"no carrier", "PeymankarID", QVariant(), "PeymankarID", frmBarnameh_New::kNoCarrier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.today);
        warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET VoroodKhorooj = ? WHERE TarakoneshID = 9001"), {c.gateRequired ? 1 : 0});
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Date = '030302', TarafeSanadID = 5.101, PeymankarID = 1.101, "
                                           "VoroodKhoroojId = 2.101 WHERE BarnamehSN = 902.101"));
        saveHeaderChange("902.101", c.field, c.value, c.errorField, c.message);
        if (!c.errorField && qstrcmp(c.field, "Date") == 0)
            EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Date FROM aBarnameh WHERE BarnamehSN = 902.101"))), c.value.toString());
    }
    // A notice failing all four hears of all four at once, and nothing is stored.
    clock.set(khordad1403);
    warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET VoroodKhorooj = 1 WHERE TarakoneshID = 9001"));
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Date = '030302' WHERE BarnamehSN = 902.101"));
    notices().Refresh(false, false);
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    for (const char *field : {"VoroodKhoroojId", "TarafeSanadID", "PeymankarID"})
        setHeader(field, QVariant());
    setHeader("Date", QStringLiteral("030310"));
    press(notices(), CmdSave);
    EXPECT_EQ(errors.keys(), (QStringList{"Date", "PeymankarID", "TarafeSanadID", "VoroodKhoroojId"}));
    EXPECT_EQ(count(QStringLiteral("aBarnameh"), QStringLiteral("BarnamehSN = 902.101 AND Date = '030302' AND TarafeSanadID = 5.101")), 1);
}

// The notice is open unless final (4) or cancelled (0). The header's Edit and Delete, the two
// buttons (delete right only) and the goods commands follow it and the rights; the samples'
// New is closed only on a final notice.
TEST_F(OlderNoticeTest, WhatIsOfferedFollowsTheStateAndTheRights)
{
    const struct {
        const char *notice;
        int state;
    } notices_[] = {{"910.101", 0}, {"911.101", 1}, {"912.101", 2}, {"913.101", 4}};
    for (const auto &n : notices_)
        addNoticeWithRow(n.notice, n.state);
    const struct {
        const char *name;
        int header;
        int goods;
    } rights[] = {
        {"delete right, goods insert only", 15, 8 | 1},
        {"delete right, goods change and delete", 15, 8 | 2 | 4},
        {"no delete right, goods insert only", 8 | 1 | 2, 8 | 1},
        {"no delete right, goods change and delete", 8 | 1 | 2, 8 | 2 | 4},
    };
    for (const auto &r : rights) {
        setAdminRights("aBarnameh", r.header);
        setAdminRights("aRadifeBarnameh", r.goods);
        frmBarnameh_New &s = openOlder();
        const bool del = r.header & 4;
        for (const auto &n : notices_) {
            SCOPED_TRACE(std::string(r.name) + ", state " + std::to_string(n.state));
            const bool open = n.state == 1 || n.state == 2;
            showRow(notices(), key(n.notice));
            showRow(goods(), key(n.notice));
            EXPECT_TRUE(offered(notices(), CmdNew));
            EXPECT_EQ(offered(notices(), CmdEdit), open);
            EXPECT_EQ(offered(notices(), CmdDelete), open && del);
            EXPECT_EQ(s.cmdChangeVaziat->isEnabled(), open && del);
            EXPECT_EQ(s.cmdEbtal->isEnabled(), n.state == 4 && del);
            EXPECT_FALSE(s.txtShomareh->isEnabled());
            EXPECT_EQ(offered(goods(), CmdNew), open && (r.goods & 1));
            EXPECT_EQ(offered(goods(), CmdEdit), open && (r.goods & 2));
            EXPECT_EQ(offered(goods(), CmdDelete), open && (r.goods & 4));
            EXPECT_EQ(offered(samples(), CmdNew), n.state != 4 && (r.goods & 1));
        }
    }

    // Without goods rows both buttons do nothing, whatever they show.
    setAdminRights("aBarnameh", 15);
    addNotice({"914.101", "1.101", "030302", 1});
    addNotice({"915.101", "1.101", "030302", 4});
    frmBarnameh_New &s = openOlder();
    const struct {
        const char *notice;
        QPushButton *button;
        const char *state;
    } idle[] = {{"914.101", s.cmdChangeVaziat, "1"}, {"915.101", s.cmdEbtal, "4"}};
    for (const auto &c : idle) {
        SCOPED_TRACE(c.notice);
        showRow(notices(), key(c.notice));
        ASSERT_TRUE(c.button->isEnabled());
        boxes.clear();
        boxes.answer(os::MbResultYes);
        c.button->click();
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stateOf(c.notice), QString::fromLatin1(c.state));
    }
}

// The entry time's rule runs on both screens in the live screen's tests; here the older
// screen's lone colon of a new notice.
TEST_F(OlderNoticeTest, ANewNoticesEntryTimeIsRefusedUntilTyped)
{
    frmBarnameh_New &s = openOlder();
    press(notices(), CmdNew);
    EXPECT_EQ(s.txtTimeVorood->text(), QStringLiteral(":"));
    os::clearKeyboardLayoutRequest();
    enter(s.txtTimeVorood);
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), kEnglishLayout);
    leave(s.txtTimeVorood);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, frmBarnameh_New::kBadEntryTime);
    EXPECT_EQ(boxes.shown()[0].flags, 256);
    EXPECT_EQ(QApplication::focusWidget(), s.txtTimeVorood);
    press(notices(), CmdAbort);
}

TEST_F(OlderNoticeTest, TheKeyboardFollowsTheBox)
{
    frmBarnameh_New &s = openOlder();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    const struct {
        QWidget *box;
        QString layout;
    } cases[] = {
        {s.txtTimeVorood, kEnglishLayout},  {s.txtNameRanandeh, kPersianLayout}, {s.txtTimeVorood, kEnglishLayout},
        {s.txtShomarehGovahinameh, kPersianLayout}, {s.txtTimeVorood, kEnglishLayout}, {s.txtBongaheBarbari, kPersianLayout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        os::clearKeyboardLayoutRequest();
        enter(c.box);
        EXPECT_EQ(os::lastRequestedKeyboardLayout(), c.layout);
    }
    // The notes switch to Persian at every change of their text.
    enter(s.txtTimeVorood);
    typeText(s.txtTozih, QStringLiteral("a"));
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), kPersianLayout);
    // Boxes with no rule of their own leave the layout alone.
    os::clearKeyboardLayoutRequest();
    enter(s.txtShomarehMashin);
    EXPECT_TRUE(os::lastRequestedKeyboardLayout().isEmpty());
    press(notices(), CmdAbort);
}

// Finalising waits for the laboratory; no dock document is made or removed here. (Cancelling
// and the state command's icons run on both screens in the live screen's tests.)
TEST_F(OlderNoticeTest, FinalisingAndCancellingWithoutADockDocument)
{
    ProcedureSpy dock({QStringLiteral("sp_DeleteDocument"), QStringLiteral("sp_MakeTempDocument")});
    frmBarnameh_New &s = openOlder();
    showRow(notices(), key("902.101"));
    boxes.answer(os::MbResultYes);
    s.cmdChangeVaziat->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, frmBarnameh_New::kFinalQuestion);
    EXPECT_EQ(boxes.shown()[0].flags, 1048868);
    EXPECT_EQ(boxes.shown()[0].title, frmBarnameh_New::kCaption);
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("100001"))) << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[1].flags, os::MbCritical);
    EXPECT_TRUE(boxes.shown()[1].title.isEmpty());
    EXPECT_EQ(stateOf("902.101"), QStringLiteral("1"));

    // The laboratory answers for every goods row: final, read again.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = 1, NatijehDate = '030302' WHERE AzmayeshSN = 900.101"));
    addSample("902.101", "903.101", "2", "030302");
    boxes.clear();
    boxes.answer(os::MbResultYes);
    s.cmdChangeVaziat->click();
    EXPECT_EQ(boxes.texts(), QStringList{frmBarnameh_New::kFinalQuestion});
    EXPECT_EQ(stateOf("902.101"), QStringLiteral("4"));
    EXPECT_EQ(dbvalue::toText(notices()(QStringLiteral("Vaziyat"))), QStringLiteral("4"));
    EXPECT_FALSE(s.cmdChangeVaziat->isEnabled());
    EXPECT_TRUE(s.cmdEbtal->isEnabled());

    // Cancelled without a dock document either.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    s.cmdEbtal->click();
    EXPECT_EQ(stateOf("902.101"), QStringLiteral("0"));
    EXPECT_TRUE(dock.calls().isEmpty()) << dock.calls().join(u',').toStdString();
}

// One line per goods row, however many samples a row has.
TEST_F(OlderNoticeTest, ThePrintHasALinePerGoodsRow)
{
    const auto closeReports = useReportManager();
    addSample("902.101", "900.101", nullptr, nullptr);
    addSample("903.101", "900.101", "1", "030302");
    openOlder();
    showRow(notices(), key("902.101"));
    press(notices(), CmdPrint);
    reportman::Report *r = lastReport();
    ASSERT_NE(r, nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r->objectName(), QStringLiteral("Barnameh"));
    EXPECT_EQ(r->rows().rowCount(), 3);
    QStringList codes = reportman::test::textsNamed(r->pages(), QStringLiteral("txtKalaCode"));
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"100001", "100002", "100003"}));
    EXPECT_EQ(reportman::test::textsNamed(r->pages(), QStringLiteral("txtMeghdareVaredeh")).size(), 3);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(OlderNoticeTest, GoodsRowsOfTheRawMaterialsTypeWithAQuantity)
{
    // Goods 5.101 is kept only under the spare-parts type, 6.101 is not the warehouse's, 7.101
    // is inactive; the warehouse requires notices on the spare-parts type too, which the older
    // screen does not know.
    warehouse().Execute(QStringLiteral("DELETE FROM aKalaVemak WHERE KalaID IN (5.101, 6.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) "
                                       "VALUES (900.101, 5.101, 1.101, 2.101, 1)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, Darkhast, "
                                       "Mojavez, Marja, VoroodKhorooj) VALUES (900.101, 1.101, 2.101, 1, 1, 0, 0, 0, 0)"));
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 0 WHERE KalaSN = 7.101"));
    frmBarnameh_New &s = openOlder();
    showRow(notices(), key("902.101"));
    press(goods(), CmdNew);
    const struct {
        const char *goods;
        bool offered;
    } offers[] = {{"1.101", true}, {"3.101", true}, {"5.101", false}, {"6.101", false}, {"7.101", false}};
    const QStringList list = offeredKeys(goods().Fields()(QStringLiteral("KalaID")));
    for (const auto &o : offers)
        EXPECT_EQ(list.contains(QString::fromLatin1(o.goods)), o.offered) << o.goods;
    EXPECT_FALSE(s.dcbKalaID1->isEnabled()) << "the code combo takes no input";
    typeCell(goods(), QStringLiteral("KalaID"), scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 3.101")).toString());
    const struct {
        const char *typed;
        bool saved;
    } quantities[] = {{"0", false}, {"-3", false}, {"abc", false}, {"0.5", true}};
    for (const auto &q : quantities) {
        SCOPED_TRACE(q.typed);
        boxes.clear();
        typeCell(goods(), QStringLiteral("MeghdareVaredeh"), QString::fromLatin1(q.typed));
        press(goods(), CmdSave);
        EXPECT_EQ(shownMessage(frmBarnameh_New::kBadQuantity), !q.saved) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = 902.101")), q.saved ? 4 : 3);
    }
    EXPECT_EQ(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = 902.101 AND KalaID = 3.101 AND MeghdareVaredeh = 0.5 "
                                                                       "AND IUserId = 1")),
              1);
}

// A goods row with a sample is neither changed nor deleted; in a cancelled notice showing a
// sample opens no goods command, while the samples themselves follow the rights.
TEST_F(OlderNoticeTest, GoodsRowsWithSamplesAndClosedNotices)
{
    addNotice({"906.101", "1.101", "030302", 0});
    addGoodsRow("906.101", "906.101", "1.101", "3", nullptr);
    addGoodsRow("907.101", "906.101", "3.101", "2", nullptr);
    addSample("906.101", "906.101", nullptr, nullptr);
    addNotice({"907.101", "1.101", "030302", 4});
    addGoodsRow("908.101", "907.101", "1.101", "3", nullptr);
    addSample("908.101", "908.101", nullptr, nullptr);
    openOlder();
    const struct {
        const char *name;
        const char *notice, *row, *sample;
        bool goodsChange, sampleNew, sampleChange;
    } cases[] = {
        {"temporary, a row with a sample", "902.101", "900.101", "900.101", false, true, true},
        {"temporary, a row whose sample has a result", "902.101", "901.101", "901.101", false, true, false},
        {"temporary, a row without a sample", "902.101", "903.101", nullptr, true, true, false},
        {"cancelled, a row with a sample", "906.101", "906.101", "906.101", false, true, true},
        {"cancelled, a row without a sample", "906.101", "907.101", nullptr, false, true, false},
        {"final, a row with a sample", "907.101", "908.101", "908.101", false, false, true},
    };
    // (A row without a sample has no sample to change: only New is asked of it.)
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showNoticeRow(c.notice, c.row, c.sample);
        EXPECT_EQ(offered(goods(), CmdEdit), c.goodsChange);
        EXPECT_EQ(offered(goods(), CmdDelete), c.goodsChange);
        EXPECT_EQ(offered(samples(), CmdNew), c.sampleNew);
        if (c.sample) {
            EXPECT_EQ(offered(samples(), CmdEdit), c.sampleChange);
            EXPECT_EQ(offered(samples(), CmdDelete), c.sampleChange);
        }
    }
    // The database keeps both goods rows of the cancelled notice.
    EXPECT_EQ(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = 906.101")), 2);
}

// (The sending date and the quantity sent are tested on both screens with the live screen.)
TEST_F(OlderNoticeTest, ASampleWithAResultIsNeitherChangedNorSaved)
{
    addSample("902.101", "903.101", nullptr, nullptr);
    openOlder();
    showNoticeRow("902.101", "903.101", nullptr);
    const QVariant sample = scalar(QStringLiteral("SELECT AzmayeshSN FROM aAzmayesh WHERE RadifeBarnamehID = 903.101"));

    // Only a grade from the laboratory already counts as a result: the Edit is refused.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Darajeh = 2 WHERE AzmayeshSN = ?"), {sample});
    showRow(samples(), sample);
    ASSERT_TRUE(offered(samples(), CmdEdit));
    boxes.clear();
    press(samples(), CmdEdit);
    EXPECT_EQ(samples().State(), 0);
    EXPECT_FALSE(offered(samples(), CmdEdit));
    EXPECT_FALSE(offered(samples(), CmdDelete));
    EXPECT_TRUE(boxes.shown().isEmpty()) << "refused without a word";

    // A row being saved with a result gets the record's own error, under no field.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Darajeh = NULL WHERE AzmayeshSN = ?"), {sample});
    samples().Refresh(false, false);
    showRow(samples(), sample);
    std::vector<datalib::ErrorList::Entry> sampleErrors;
    QObject::connect(&samples(), &dataview::CXDataView::GetDataValidation, &samples(),
                     [&sampleErrors](const datalib::FieldValues &, datalib::ErrorList &errors) { sampleErrors = errors.entries(); },
                     Qt::DirectConnection);
    press(samples(), CmdEdit);
    samples().Fields()(QStringLiteral("Natijeh")).setValue(3);
    press(samples(), CmdSave);
    ASSERT_EQ(sampleErrors.size(), 1u);
    EXPECT_TRUE(sampleErrors[0].name.isEmpty());
    EXPECT_EQ(sampleErrors[0].message, frmBarnameh_New::kSampleHasResult);
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT Natijeh FROM aAzmayesh WHERE AzmayeshSN = ?"), {sample})));
    press(samples(), CmdAbort);
}

// The screen's SQL texts as the corpus holds them: each translates and runs where the screen
// uses it, and the screen sends them with the warehouse bound.
TEST_F(OlderNoticeTest, ItsCorpusTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Where each text runs: a part of the text that names it, and the table.
    const TextPlace places[] = {
        {"aRadifeBarnameh.", "aRadifeBarnameh"}, {"KalaID->", "aRadifeBarnameh"}, {"aAzmayesh.", "aAzmayesh"},
        {"akala.IsActive", "aKala"},             {"IsActive  = 1", "aPeymankar"}, {"aVoroodKhorooj.VoroodKhoroojId NOT", "aVoroodKhorooj"},
        {"", "aBarnameh"},
    };
    const auto values = [](QString t) {
        return t.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{FilterDateCtrl.Value}"), QStringLiteral("'030301'"))
            .replace(QStringLiteral("{txtBarnamehSN}"), QStringLiteral("902.101"));
    };
    QStringList texts;
    int ran = 0;
    for (const CorpusEntry &e : corpusEntriesOf({QStringLiteral("frmBarnameh")})) {
        texts << e.text;
        SCOPED_TRACE(corpusPlace(e));
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = values(e.text);
        if (e.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            // The print's statement as written joins the samples: goods row 900.101 has one.
            if (text.contains(u"aBarnamehDate"))
                EXPECT_EQ(rs.recordCount(), 3);
            ++ran;
            continue;
        }
        const QString table = tableOf(text, places);
        qint64 rows = -1;
        EXPECT_EQ(runViewText(table, e.kind, text, &rows), QString()) << table.toStdString();
        if (text.contains(u"aBarnameh.Date >="))
            EXPECT_EQ(rows, count(QStringLiteral("aBarnameh"), QStringLiteral("VemakID = 1.101 AND Date >= '030301'")));
        ++ran;
    }
    EXPECT_EQ(ran, 17);

    // What the screen hands its views and combos: the corpus texts, the warehouse bound.
    const auto corpus = [&texts](const QString &start) {
        for (const QString &t : texts)
            if (t.startsWith(start))
                return QString(t).replace(QStringLiteral("{gVemakSN}"), QStringLiteral("?"));
        ADD_FAILURE() << start.toStdString();
        return QString();
    };
    frmBarnameh_New &s = openOlder();
    EXPECT_EQ(goods().Fields()(QStringLiteral("KalaID")).ComboWhereCondition(), corpus(QStringLiteral(" akala.IsActive")));
    EXPECT_EQ(goods().Fields()(QStringLiteral("KalaID1")).ComboWhereCondition(), corpus(QStringLiteral(" akala.IsActive")));
    EXPECT_EQ(notices().Fields()(QStringLiteral("PeymankarID")).ComboWhereCondition(), corpus(QStringLiteral("IsActive  = 1")));
    press(notices(), CmdNew);
    enter(s.dbcTarafeSanadID);
    EXPECT_EQ(datalib::componentBinding(s.dbcTarafeSanadID)->sql, corpus(QStringLiteral("select TarafeSanadSN,CONVERT(varchar, "
                                                                                         "TarafeSanadCode) + ' - ' +  Dsc  AS "
                                                                                         "Dsc,TarafeSanadCode From atarafesanad Where")));
    EXPECT_EQ(datalib::componentBinding(s.dbcTarafeSanadID)->params, QVariantList{key("1.101")});
    enter(s.dbcVoroodKhoroojId);
    EXPECT_EQ(notices().Fields()(QStringLiteral("VoroodKhoroojId")).ComboWhereCondition(),
              corpus(QStringLiteral(" aVoroodKhorooj.VoroodKhoroojId NOT IN")));
    press(notices(), CmdAbort);
    EXPECT_EQ(datalib::componentBinding(s.dbcTarafeSanadID)->sql,
              corpus(QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                                    "From atarafesanad  ORDER")));
}

}  // namespace
