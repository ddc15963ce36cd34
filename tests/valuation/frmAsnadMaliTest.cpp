// The rial document screen driven as a finance user drives it, on a copy of the demo folder
// (working year 1403, warehouse 1.101, the administrator logged in): the list and its first
// date, the layout of both windows, money rows with their guards, the amount and rate boxes,
// the procurement price and stock figures of a row, the print and the cost kinds; and the
// screen's corpus texts run on the embedded schema.

#include "basedata/BaseDataFixture.h"

#include "core/WorkingDate.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"
#include "support/corpus/Corpus.h"
#include "valuation/Frm_aNoehazine.h"
#include "valuation/RialValues.h"
#include "valuation/Screens.h"
#include "valuation/frmAsnadMali.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using valuation::frmAsnadMali;

namespace {

const QString kOutOfPeriod = QStringLiteral("سند مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kCostKindRequired = QStringLiteral("ثبت نوع هزينه اجباري است");

class RialScreenTest : public RegisteredScreenTest<valuation::registerValuationScreens> {
protected:
    void SetUp() override
    {
        RegisteredScreenTest::SetUp();
        core::session().gExeName = QStringLiteral("VemakRialScreenTest");
        clearSettings();
    }
    void TearDown() override
    {
        screen.reset();
        clearSettings();
        RegisteredScreenTest::TearDown();
    }
    static void clearSettings()
    {
        QSettings settings(os::userSettingsFile(core::exeSettingsApp()), QSettings::IniFormat);
        settings.clear();
    }
    // The key the document screen of the family reads its first date from.
    static void saveFromDate(qint32 family, const QString &date)
    {
        os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("TarakoneshFilter") + QString::number(family), date);
    }
    static QString savedFromDate(qint32 family)
    {
        return os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"),
                              QStringLiteral("TarakoneshFilter") + QString::number(family), QStringLiteral("<none>"));
    }
    frmAsnadMali &openWindow(qint32 code)
    {
        core::session().gTarakoneshID = code;
        core::session().gNoeTarakoneshID = code;
        return openScreen<frmAsnadMali>("frmAsnadMali");
    }
    frmAsnadMali &window() { return *static_cast<frmAsnadMali *>(screen.get()); }
    // A final document handed to finance unless told otherwise.
    void addDocument(const char *key, qint32 type, const char *date, const char *moaser = nullptr, int vaziyat = 4,
                     bool sent = true, const char *vemak = "1.101", const char *noeVemak = "1.101")
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                           "Vaziyat, VaziyateMali, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                            {test::key(key), type, test::key(vemak), noeVemak ? test::key(noeVemak) : QVariant(),
                             QString::fromLatin1(date), QString::fromLatin1(moaser ? moaser : date), vaziyat,
                             sent ? QVariant(1) : QVariant()});
    }
    void addRow(const char *key, const char *sanad, const char *kala, const char *in, const char *out = nullptr)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(sanad), test::key(kala), in ? test::key(in) : QVariant(),
                             out ? test::key(out) : QVariant()});
    }
    void showDocumentRow(const char *sanad, const char *row)
    {
        showRow(*window().DV_aSanad(), key(sanad));
        showRow(*window().DV_aRadifeSanad(), key(row));
    }
    static QStringList sorted(QStringList keys)
    {
        keys.sort();
        return keys;
    }
    void setPeriodStart(const char *start)
    {
        if (start)
            warehouse().Execute(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'DorehVemak'"),
                                {QString::fromLatin1(start)});
        else
            warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    }
    void setRights(const char *group, const char *name, int enable, int ins, int upd, int del)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = ?, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = ? AND AccessID = "
                           "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
            {enable, ins, upd, del, key(group), QString::fromLatin1(name)});
        session::frmAccess::instance().RefreshAccess();
    }
    static void leaveTo(QWidget *from, QWidget *to)
    {
        QApplication::setActiveWindow(from->window());
        to->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

TEST_F(RialScreenTest, TheListHoldsTheFinalSentDocumentsOfTheWarehouseFamilyAndYear)
{
    const struct {
        const char *key;
        qint32 type;
        const char *date;
        int vaziyat;
        bool sent;
        const char *vemak;
        bool receipts, issues;
    } cases[] = {
        {"910.101", 1, "030310", 1, true, "1.101", false, false},    // temporary
        {"911.101", 1, "030310", 4, false, "1.101", false, false},   // final, not sent to finance
        {"912.101", 1, "030201", 4, true, "1.101", true, false},     // on the first date
        {"913.101", 1, "040101", 4, true, "1.101", false, false},    // 1 Farvardin of the next year
        {"914.101", 1, "030310", 4, true, "5.101", false, false},    // another warehouse
        {"915.101", 101, "030310", 4, true, "1.101", false, true},   // the other family
        {"916.101", 1, "030131", 4, true, "1.101", false, false},    // before the first date
    };
    for (const auto &c : cases)
        addDocument(c.key, c.type, c.date, nullptr, c.vaziyat, c.sent, c.vemak);
    saveFromDate(1, QStringLiteral("030201"));
    saveFromDate(101, QStringLiteral("030201"));
    for (const qint32 code : {1, 101}) {
        SCOPED_TRACE(code);
        frmAsnadMali &w = openWindow(code);
        const QStringList shown = rowKeys(*w.DV_aSanad());
        for (const auto &c : cases)
            EXPECT_EQ(shown.contains(QString::fromLatin1(c.key)), code == 1 ? c.receipts : c.issues) << c.key;
        EXPECT_EQ(shown.size(), 1);
    }
    // The working year 1399: its next first day 000101 sorts before 99xxxx as text, yet the
    // list still runs through 1399/12/30 and stops before 1400.
    screen.reset();
    clearSettings();
    core::SetWorkingDate(QDate(2021, 3, 1));  // 1399/12/11
    addDocument("917.101", 1, "991210");
    addDocument("918.101", 1, "000101");
    frmAsnadMali &w = openWindow(1);
    EXPECT_EQ(w.listToDate(), QStringLiteral("000101"));
    EXPECT_EQ(rowKeys(*w.DV_aSanad()), QStringList{"917.101"});
}

TEST_F(RialScreenTest, TheFirstDateIsTheStoredOneTheButtonTakesOnlyTheWorkingYearAndStoresWhatWasValid)
{
    addDocument("920.101", 1, "021115");
    addDocument("921.101", 1, "030101");
    addDocument("922.101", 1, "030510");
    const struct {
        const char *stored;  // nullptr: nothing stored
        const char *from;
        QStringList listed;
    } openings[] = {
        {nullptr, "030101", {"921.101", "922.101"}},
        {"030201", "030201", {"922.101"}},
        // Empty: from the earliest documents up to the end of the working year.
        {"", "", {"59000.101", "59001.101", "920.101", "921.101", "922.101"}},
        {"031340", "030101", {"921.101", "922.101"}},
    };
    for (const auto &c : openings) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        clearSettings();
        if (c.stored)
            saveFromDate(1, QString::fromLatin1(c.stored));
        frmAsnadMali &w = openWindow(1);
        EXPECT_EQ(w.listFromDate(), QString::fromLatin1(c.from));
        EXPECT_EQ(w.listToDate(), QStringLiteral("040101"));
        EXPECT_EQ(sorted(rowKeys(*w.DV_aSanad())), c.listed);
        screen.reset();
    }

    const struct {
        const char *typed;
        bool enter;
        const char *from;
        QStringList listed;
        const char *stored;  // nullptr: the stored date stays
    } choices[] = {
        {"03/13/40", false, "030510", {"922.101"}, nullptr},                         // no date: nothing
        {"", false, "030101", {"921.101", "922.101"}, ""},                           // the whole year
        {"03/01/01", true, "030101", {"921.101", "922.101"}, "030101"},              // Enter acts as the button
        {"02/11/15", false, "030510", {"922.101"}, "021115"},                        // previous year: stored only
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.typed);
        clearSettings();
        saveFromDate(1, QStringLiteral("030510"));
        frmAsnadMali &w = openWindow(1);
        retype(w.txtFilter, QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(w.txtFilter, Qt::Key_Return);
        else
            QTest::mouseClick(w.cmdFilter, Qt::LeftButton);
        QApplication::processEvents();
        boxes.clear();
        EXPECT_EQ(w.listFromDate(), QString::fromLatin1(c.from));
        EXPECT_EQ(sorted(rowKeys(*w.DV_aSanad())), c.listed);
        EXPECT_EQ(savedFromDate(1), QString::fromLatin1(c.stored ? c.stored : "030510"));
        EXPECT_EQ(savedFromDate(101), QStringLiteral("<none>"));
        screen.reset();
    }
    // The previous year's date is the first date at the next opening.
    clearSettings();
    saveFromDate(1, QStringLiteral("021115"));
    EXPECT_EQ(sorted(rowKeys(*openWindow(1).DV_aSanad())), (QStringList{"920.101", "921.101", "922.101"}));
}

TEST_F(RialScreenTest, BothWindowsAreLaidOutByTheirFamilyAndShowAuditColumnsOnlyWithEveryRight)
{
    addDocument("930.101", 1, "030310");
    addRow("930.101", "930.101", "1.101", "3");
    addDocument("931.101", 101, "030310");
    addRow("931.101", "931.101", "1.101", nullptr, "4");
    const struct {
        qint32 code;
        const char *title, *counterparty, *amountLabel, *help;
        bool in, reference, notice, shomareh1, fixedPrice;
    } windows[] = {
        {1, "ريالي رسيد", "فرستنده", "قيمت وارده", "ShowHtmlHelp:Html\\Resid Riali.htm", true, false, true, true, true},
        {101, "ريالي حواله", "واحد برگشت دهنده", "قيمت صادره", "ShowHtmlHelp:Html\\Havale Riali.htm", false, true, false, false, false},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.code);
        frmAsnadMali &w = openWindow(c.code);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.TarakoneshID(), c.code);
        ASSERT_EQ(w.DV_aSanad()->DataRows(), 1);
        EXPECT_EQ(w.lblTarafeSanadID->text(), QString::fromUtf8(c.counterparty));
        EXPECT_FALSE(w.dcbTarafeSanadID->isHidden());
        EXPECT_TRUE(w.dcbEDVemakID->isHidden());
        EXPECT_TRUE(w.dcbEDNoeVemakID->isHidden());
        EXPECT_TRUE(w.txtMoaserDate->isHidden());
        EXPECT_TRUE(w.txtShomareh2->isHidden());
        EXPECT_EQ(!w.dcbMarjaSanadID->isHidden(), c.reference);
        EXPECT_EQ(w.dcbMarjaSanadID->isEnabled(), c.reference);
        EXPECT_EQ(!w.dcbBarnamehID->isHidden(), c.notice);
        EXPECT_EQ(!w.txtShomareh1->isHidden(), c.shomareh1);
        if (c.shomareh1) {
            EXPECT_EQ(w.lblShomareh1->text(), QStringLiteral("شماره درخواست خريد"));
        }
        EXPECT_FALSE(w.dcbVemakID->isEnabled());
        EXPECT_EQ(w.sstParent->currentIndex(), 1);
        EXPECT_EQ(w.sstChild->currentIndex(), 1);
        EXPECT_EQ(w.lblGheymat->text(), QString::fromUtf8(c.amountLabel));
        if (c.reference) {
            EXPECT_EQ(w.DV_aSanad()->Fields()(QStringLiteral("MarjaSanadID")).ComboWhereCondition(),
                      QStringLiteral("VemakID = ? AND TarakoneshID = 1"));
        }
        datalib::FlexGrid &rows = *w.DV_aRadifeSanad()->FlexGrid();
        const auto hidden = [&rows](const char *col) {
            const int i = rows.ColIndex(QLatin1String(col));
            return i < 0 || rows.ColHidden(i);
        };
        EXPECT_EQ(hidden("MeghdareVaredeh"), !c.in);
        EXPECT_EQ(hidden("MeghdareSadereh"), c.in);
        EXPECT_TRUE(hidden("MeghdareDarkhasti"));
        EXPECT_FALSE(hidden("aVahedeSanjesh_aKala_VahedeSanjeshID") && hidden("aKala_VahedeSanjeshID"));
        EXPECT_GE(rows.ColWidth(rows.ColIndex(QStringLiteral("KalaID1"))), 825);
        EXPECT_EQ(!w.txtMeghdareVaredeh->isHidden(), c.in);
        EXPECT_FALSE(w.txtMeghdareSadereh->isEnabled());
        datalib::FlexGrid &docs = *w.DV_aSanad()->FlexGrid();
        EXPECT_FALSE(docs.ColHidden(docs.ColIndex(QStringLiteral("TarakoneshID"))));
        // The layout again on every write of the type.
        w.lblTarafeSanadID->setText(QString());
        w.setProperty("TarakoneshID", c.code);
        EXPECT_EQ(w.lblTarafeSanadID->text(), QString::fromUtf8(c.counterparty));
        services.calls.clear();
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(services.calls, QStringList{QString::fromUtf8(c.help)});
        screen.reset();
    }

    // The audit columns: shown with 15 on "aRialeSanadUsers", hidden with 7.
    for (const int enable : {1, 0}) {
        SCOPED_TRACE(enable);
        setRights("1.101", "aRialeSanadUsers", enable, 1, 1, 1);
        ASSERT_EQ(session::GetAccessRight(QStringLiteral("aRialeSanadUsers")), enable ? 15 : 7);
        frmAsnadMali &w = openWindow(1);
        for (dataview::CXDataView *v : {w.DV_aSanad(), w.DV_aRadifeSanad(), w.DV_aRialeSanad()}) {
            datalib::FlexGrid &g = *v->FlexGrid();
            for (const char *col : {"IUserId", "UUserId", "IDate_2", "UDate_2"}) {
                const int i = g.ColIndex(QLatin1String(col));
                EXPECT_EQ(i >= 0 && !g.ColHidden(i), enable == 1) << v->TableName().toStdString() << " " << col;
            }
        }
        screen.reset();
    }
}

TEST_F(RialScreenTest, MoneyRowsAreAddedChangedAndDeletedWithinTheActivePeriodOnly)
{
    addDocument("940.101", 1, "030310");
    addRow("940.101", "940.101", "1.101", "3");
    warehouse().Execute(QStringLiteral("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID) "
                                       "VALUES (940.101, 940.101, 5.101, 1)"));
    frmAsnadMali &w = openWindow(1);
    dataview::CXDataView &rials = *w.DV_aRialeSanad();
    showDocumentRow("940.101", "940.101");
    ASSERT_EQ(rials.DataRows(), 0);

    press(rials, CmdNew);
    ASSERT_EQ(rials.State(), 1);
    EXPECT_EQ(w.sstChild->currentIndex(), 0);
    EXPECT_TRUE(w.newRialRow());
    typeInto(w.txtGheymat, QStringLiteral("1,500,000"));
    choose(w.Dc_Noehazine, QStringLiteral("خريد"));
    press(rials, CmdSave);
    ASSERT_EQ(rials.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID = 940.101 AND RadifeSanadID = 940.101 "
                                   "AND GheymateVaredeh = 1500000 AND aNoehazineID = 1.101 AND UUserId IS NULL")),
              1);

    press(rials, CmdEdit);
    EXPECT_FALSE(w.newRialRow());
    EXPECT_EQ(rials.Fields()(QStringLiteral("UUserId")).Value().toInt(), 1);
    press(rials, CmdSave);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID = 940.101 AND UUserId = 1")), 1);

    // Before the period's start: every command refused, the flag as it was; compared as days.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '941229' WHERE SanadSN = 940.101"));
    w.DV_aSanad()->Refresh(false, false);
    showDocumentRow("940.101", "940.101");
    for (const char *start : {"950101", "990101"}) {
        setPeriodStart(start);
        for (const int command : {CmdNew, CmdEdit, CmdDelete}) {
            SCOPED_TRACE(command);
            boxes.clear();
            boxes.answer(os::MbResultYes);
            press(rials, command);
            EXPECT_EQ(rials.State(), 0);
            ASSERT_FALSE(boxes.shown().isEmpty());
            EXPECT_EQ(boxes.shown().last().text, kOutOfPeriod);
            EXPECT_EQ(boxes.shown().last().title, w.windowTitle());
            EXPECT_FALSE(w.newRialRow());
        }
    }
    EXPECT_EQ(rials.DataRows(), 1);
    // The finance part likewise: New, Edit, Delete and Save.
    dataview::CXDataView &mali = *w.DV_aSanadeMali();
    ASSERT_EQ(mali.DataRows(), 1);
    for (const int command : {CmdNew, CmdEdit, CmdDelete}) {
        SCOPED_TRACE(command);
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(mali, command);
        EXPECT_EQ(mali.State(), 0);
        EXPECT_EQ(boxes.texts(), QStringList{kOutOfPeriod});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanadeMali WHERE SanadID = 940.101")), 1);
    // A start after the date as days, yet before it as text: 1399 against 1394 is refused, 1405 is not.
    setPeriodStart("050101");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '991229' WHERE SanadSN = 940.101"));
    w.DV_aSanad()->Refresh(false, false);
    showDocumentRow("940.101", "940.101");
    boxes.clear();
    press(rials, CmdNew);
    EXPECT_EQ(rials.State(), 0);
    EXPECT_EQ(boxes.texts(), QStringList{kOutOfPeriod});

    // Without the preference row: accepted. A typed cost kind not picked is refused, the row kept.
    setPeriodStart(nullptr);
    boxes.clear();
    press(rials, CmdNew);
    ASSERT_EQ(rials.State(), 1);
    typeInto(w.txtGheymat, QStringLiteral("2000"));
    choose(w.Dc_Noehazine, QStringLiteral("هزينه ناشناس"));
    press(rials, CmdSave);
    EXPECT_EQ(rials.State(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{kCostKindRequired});
    press(rials, CmdAbort);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(rials, CmdDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID = 940.101")), 0);

    // The clerk holds 8 on the issues' item: no New, Edit or Delete.
    screen.reset();
    loginAs(2, QString::fromUtf8(kFactory));
    frmAsnadMali &clerk = openWindow(101);
    EXPECT_EQ(clerk.DV_aRialeSanad()->AccessRight(), session::RightView);
    for (const int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*clerk.DV_aRialeSanad(), command)) << command;
}

TEST_F(RialScreenTest, TheAmountAndRateBoxesTurnOneIntoTheOther)
{
    addDocument("950.101", 1, "030310");
    addRow("950.101", "950.101", "1.101", "3");
    addRow("951.101", "950.101", "1.101", "4");
    addRow("952.101", "950.101", "1.101", "0");
    addRow("953.101", "950.101", "1.101", nullptr);
    addDocument("955.101", 101, "030310");
    addRow("955.101", "955.101", "1.101", nullptr, "4");
    const struct {
        qint32 window;
        const char *row;
        const char *amount;  // typed first; nullptr: nothing
        const char *rate;    // typed after; nullptr: nothing
        const char *expectedAmount, *expectedRate;
    } cases[] = {
        {1, "950.101", "1,500,000", nullptr, "1,500,000", "500000"},
        {1, "950.101", "1000", nullptr, "1000", "333.3333"},
        {1, "950.101", "", nullptr, "", ""},
        {1, "951.101", nullptr, "2.5", "10", "2.5"},
        {1, "951.101", "1000", "7", "1000", "7"},
        {1, "950.101", "12.5", nullptr, "125", "41.6667"},
        {1, "952.101", "900", nullptr, "900", ""},
        {1, "952.101", nullptr, "2", "", "2"},
        {1, "953.101", "900", nullptr, "900", ""},
        {1, "953.101", nullptr, "2", "", "2"},
        {101, "955.101", nullptr, "2.5", "10", "2.5"},
        {101, "955.101", "1000", nullptr, "1000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + (c.amount ? c.amount : "-") + " " + (c.rate ? c.rate : "-"));
        if (!screen || window().NoeTarakoneshID != c.window)
            openWindow(c.window);
        frmAsnadMali &w = window();
        showDocumentRow(c.window == 1 ? "950.101" : "955.101", c.row);
        press(*w.DV_aRialeSanad(), CmdNew);
        ASSERT_EQ(w.DV_aRialeSanad()->State(), 1);
        if (c.amount) {
            typeInto(w.txtGheymat, QStringLiteral("1"));
            retype(w.txtGheymat, QString::fromLatin1(c.amount));
        }
        if (c.rate) {
            leaveTo(w.txtGheymat, w.txtNerkh);
            retype(w.txtNerkh, QString::fromLatin1(c.rate));
            leaveTo(w.txtNerkh, w.txtToziheMali);
        }
        EXPECT_EQ(w.txtGheymat->text(), QString::fromLatin1(c.expectedAmount));
        EXPECT_EQ(w.txtNerkh->text(), QString::fromLatin1(c.expectedRate));
        press(*w.DV_aRialeSanad(), CmdAbort);
        w.txtNerkh->clear();
    }
    // A computed amount is what the row stores.
    frmAsnadMali &w = openWindow(1);
    showDocumentRow("950.101", "951.101");
    press(*w.DV_aRialeSanad(), CmdNew);
    leaveTo(w.txtGheymat, w.txtNerkh);
    typeInto(w.txtNerkh, QStringLiteral("2.5"));
    leaveTo(w.txtNerkh, w.txtToziheMali);
    choose(w.Dc_Noehazine, QStringLiteral("خريد"));
    press(*w.DV_aRialeSanad(), CmdSave);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 951.101 AND GheymateVaredeh = 10")), 1)
        << boxes.texts().join(u'|').toStdString();
}

TEST_F(RialScreenTest, TheRowShowsItsProcurementPriceAndTheStockButtonItsFigures)
{
    addDocument("960.101", 1, "030310");
    addRow("960.101", "960.101", "5.101", "100");
    addRow("961.101", "960.101", "6.101", "5");
    addRow("962.101", "960.101", "7.101", "1200.6");
    warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                       "GheymateDededizer, aNoehazineID) VALUES (960.101, 960.101, 960.101, 2600000, 2500000, 1.101)"));
    addDocument("963.101", 101, "030305");
    addRow("963.101", "963.101", "5.101", nullptr, "30");
    addDocument("964.101", 101, "030306", nullptr, 1, false);
    addRow("964.101", "964.101", "5.101", nullptr, "20");
    addDocument("965.101", 1, "030311", nullptr, 4, true, "1.101", nullptr);
    addRow("965.101", "965.101", "5.101", "1");
    ProcedureSpy spy({QStringLiteral("_sp_GetGheymateDededizer2"), QStringLiteral("sp_GetVaredehSadereh")});

    frmAsnadMali &w = openWindow(1);
    showDocumentRow("960.101", "960.101");
    EXPECT_EQ(w.txtGheymateDededizer->text(), QStringLiteral("2500000"));
    EXPECT_TRUE(spy.calls().contains(QStringLiteral("_sp_GetGheymateDededizer2|960.101|100")));
    showDocumentRow("960.101", "961.101");
    EXPECT_EQ(w.txtGheymateDededizer->text(), QString()) << "a row without a price after one with a price";
    // The row's procurement value over its quantity in, times the quantity asked for; 0 without one.
    for (const auto &[row, quantity, price] : {std::tuple{"960.101", "33", "825000"}, std::tuple{"961.101", "5", "0"},
                                              std::tuple{"960.101", "0", "0"}}) {
        QVariant out;
        warehouse().CallSP(QStringLiteral("_sp_GetGheymateDededizer2"),
                           {datalib::SpArg::in(key(row), DbType::Decimal), datalib::SpArg::in(key(quantity), DbType::Decimal),
                            datalib::SpArg::out(out)});
        EXPECT_EQ(dbvalue::toDecimal(out), dec(price)) << row << " " << quantity;
    }

    const QString name5 = scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 5.101")).toString();
    const QString name7 = scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 7.101")).toString();
    const struct {
        const char *sanad, *row;
        QString name;
        const char *in, *out, *outOpen, *stock;
    } figures[] = {{"960.101", "960.101", name5, "100", "30", "20", "50"}, {"960.101", "962.101", name7, "1,201", "0", "0", "1,201"}};
    for (const auto &f : figures) {
        SCOPED_TRACE(f.row);
        showDocumentRow(f.sanad, f.row);
        boxes.clear();
        QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString crlf = QStringLiteral("\r\n");
        EXPECT_EQ(boxes.shown().first().text,
                  QStringLiteral("نام : ") + f.name + crlf + crlf + QStringLiteral("مقداروارده تاييد شده = ") + QLatin1String(f.in) + crlf +
                      QStringLiteral("مقداروارده تاييد نشده = 0") + crlf + crlf + QStringLiteral("مقدارصادره تاييد شده = ") +
                      QLatin1String(f.out) + crlf + QStringLiteral("مقدارصادره تاييد نشده = ") + QLatin1String(f.outOpen) + crlf + crlf +
                      QStringLiteral("موجودي كالا = ") + QLatin1String(f.stock) + crlf);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("موجودي كالا "));
        EXPECT_EQ(boxes.shown().first().flags & 524288, 524288);
    }
    // A document without a warehouse type sends an empty one.
    spy.clear();
    showDocumentRow("965.101", "965.101");
    QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
    EXPECT_TRUE(spy.calls().contains(QStringLiteral("sp_GetVaredehSadereh|1.101||030311|5.101|"))) << spy.calls().join(u' ').toStdString();
}

// The row tab names the shown row's goods, code and unit although its lists are never read
// (the rows are only looked at here), and follows the row; the row's key stays disabled.
TEST_F(RialScreenTest, TheRowTabNamesTheRowsGoodsAndUnit)
{
    addDocument("960.101", 1, "030310");
    addRow("960.101", "960.101", "5.101", "100");
    addRow("961.101", "960.101", "7.101", "5");
    frmAsnadMali &w = openWindow(1);
    for (const char *row : {"960.101", "961.101"}) {
        SCOPED_TRACE(row);
        showDocumentRow("960.101", row);
        const QVariant goods = scalar(QStringLiteral("SELECT KalaID FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {key(row)});
        const auto stored = [&](const char *sql) { return scalar(QString::fromLatin1(sql), {goods}).toString(); };
        const QString name = stored("SELECT Dsc FROM aKala WHERE KalaSN = ?");
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(w.dcbKalaID->Text(), name);
        EXPECT_EQ(w.dcbKalaID1->Text(), stored("SELECT KalaCode FROM aKala WHERE KalaSN = ?"));
        EXPECT_EQ(w.dcbVahedeSanjeshID->Text(),
                  stored("SELECT v.Dsc FROM aKala k INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID WHERE k.KalaSN = ?"));
        EXPECT_EQ(w.txtRadifeSanadSN->text(), QString::fromLatin1(row));
        EXPECT_FALSE(w.txtRadifeSanadSN->isEnabled());
    }
}

TEST_F(RialScreenTest, ThePrintPassesTheDocumentAndTheCostKindFlag)
{
    addDocument("970.101", 1, "030310");
    addRow("970.101", "970.101", "1.101", "3");
    ProcedureSpy spy({QStringLiteral("sp_srr")});
    frmAsnadMali &w = openWindow(1);
    for (const bool ticked : {true, false}) {
        w.Chk_PrintRial->setChecked(ticked);
        QTest::mouseClick(w.cmd_printRial, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(spy.calls().last(), QStringLiteral("sp_srr|970.101|") + (ticked ? u'1' : u'0'));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // An empty list: a message, no report.
    spy.clear();
    frmAsnadMali &issues = openWindow(101);
    ASSERT_EQ(issues.DV_aSanad()->DataRows(), 0);
    QTest::mouseClick(issues.cmd_printRial, Qt::LeftButton);
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(boxes.shown().size(), 1);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("vemak::reportman::ReportViewer"))
            top->close();
}

TEST_F(RialScreenTest, CostKindsAreKeptInTheirGridByTheRightsOnTheirTable)
{
    auto &w = openScreen<valuation::Frm_aNoehazine>("Frm_aNoehazine");
    dataview::CXDataView &dv = *w.view();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("انواع هزينه"));
    EXPECT_EQ(dv.AccessRight(), session::RightAll);
    datalib::FlexGrid &g = *dv.FlexGrid();
    ASSERT_GE(g.ColIndex(QStringLiteral("NoeHazine_Sn")), 0);
    EXPECT_FALSE(g.ColHidden(g.ColIndex(QStringLiteral("NoeHazine_Sn"))));
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("NoeHazine_Sn"))), QStringLiteral("شماره سيستم"));
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("Name"))), QStringLiteral("نوع هزينه"));
    const int ref = g.ColIndex(QStringLiteral("Ref_Code"));
    EXPECT_TRUE(ref < 0 || g.ColHidden(ref));
    EXPECT_EQ(rowKeys(dv), (QStringList{"1.101", "2.101", "3.101"}));

    press(dv, CmdNew);
    ASSERT_TRUE(typeInGridCell(g, editedGridRow(dv), QStringLiteral("Name"), QStringLiteral("بيمه")));
    press(dv, CmdSave);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant made = scalar(QStringLiteral("SELECT NoeHazine_Sn FROM aNoeHazine WHERE Name = N'بيمه'"));
    ASSERT_FALSE(dbvalue::isNull(made));
    ASSERT_TRUE(retypeGridCell(g, [&] { showRow(dv, made); return g.Row(); }(), QStringLiteral("Name"), QStringLiteral("بيمه باربري")));
    press(dv, CmdSave);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoeHazine WHERE Name = N'بيمه باربري'")), 1);
    showRow(dv, made);
    boxes.answer(os::MbResultYes);
    press(dv, CmdDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoeHazine")), 3);
    services.calls.clear();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\noe Hazineh.htm")});
    screen.reset();

    loginAs(2, QString::fromUtf8(kFactory));
    EXPECT_EQ(openScreen<valuation::Frm_aNoehazine>("Frm_aNoehazine").view()->AccessRight(), 0);
}

TEST_F(RialScreenTest, TheScreensCorpusTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addDocument("980.101", 1, "030310");
    addDocument("981.101", 101, "030310");
    addRow("980.101", "980.101", "1.101", "3");
    const auto tableOf = [](const QString &owner) {
        if (owner == u"DV_aRadifeSanad")
            return QStringLiteral("aRadifeSanad");
        if (owner == u"DV_aRialeSanad")
            return QStringLiteral("aRialeSanad");
        if (owner == u"DV_aSanadeMali")
            return QStringLiteral("aSanadeMali");
        return QStringLiteral("aSanad");
    };
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("DV_aSanad"), QStringLiteral("DV_aRadifeSanad"), QStringLiteral("DV_aRialeSanad"),
                                                     QStringLiteral("DV_aSanadeMali"), QStringLiteral("SetSanadFilter"),
                                                     QStringLiteral("SetTarakoneshLayout"), QStringLiteral("frmAsnadMali")})) {
        if (!entry.file.startsWith(QStringLiteral("valuation2")))
            continue;  // the document screen's own texts of the same views
        SCOPED_TRACE(corpusPlace(entry));
        CorpusEntry real = entry;
        real.text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{from}"), QStringLiteral("030101"))
            .replace(QStringLiteral("{to}"), QStringLiteral("040101"))
            .replace(QStringLiteral("{SanadSN}"), QStringLiteral("980.101"));
        const QString text = concreteText(real);
        ++ran;
        if (entry.kind == u"exec" || entry.kind == u"select") {
            EXPECT_NO_THROW(warehouse().Execute(text)) << text.toStdString();
            continue;
        }
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(tableOf(entry.owner));
        if (entry.kind == u"field") {
            view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        } else if (entry.kind == u"orderby") {
            view.setSQLOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        } else if (entry.owner == u"SetSanadFilter") {
            // The list reaches the type's flags through the look-up of its type.
            view.addField(QStringLiteral("TarakoneshID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), 1) << "one document of each family";
        } else {
            // A list condition of a combo field.
            const bool notice = text.contains(QStringLiteral("aBarnameh"));
            const QString field = notice ? QStringLiteral("BarnamehID") : text.contains(QStringLiteral("Disabled")) ? QStringLiteral("TarakoneshID")
                                                                                                                     : QStringLiteral("MarjaSanadID");
            datalib::DvField &f = view.addField(field, datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            if (!notice) {
                EXPECT_FALSE(f.comboList().isEmpty());
            }
        }
    }
    EXPECT_EQ(ran, 21);
}

// The rule behind the boxes, without a window: four places with a half to the even digit,
// the leading number of the amount for its zero test, no rate or amount without a quantity.
TEST(RialValues, RatesRoundHalfToEvenAndNeedAQuantity)
{
    const struct {
        const char *amount;
        QVariant quantity;
        const char *rate;
    } rates[] = {
        {"1", 32, "0.0312"},   // 0.03125: the even 2 stays
        {"3", 32, "0.0938"},   // 0.09375: the odd 7 goes up
        {"1,500,000", 3, "500000"},
        {"1000", 3, "333.3333"},
        {"2000", 3, "666.6667"},
        {",500", 3, ""},       // no leading number: no amount
        {"abc", 3, ""},
        {"1000", 0, ""},
        {"1000", QVariant(), ""},
        {"-900", 4, "-225"},
    };
    for (const auto &r : rates)
        EXPECT_EQ(valuation::rateFor(QString::fromLatin1(r.amount), r.quantity), QString::fromLatin1(r.rate)) << r.amount;
    EXPECT_EQ(valuation::amountFor(QStringLiteral("2.5"), 4), QStringLiteral("10"));
    EXPECT_EQ(valuation::amountFor(QStringLiteral("0.125"), QStringLiteral("3")), QStringLiteral("0.375"));
    EXPECT_EQ(valuation::amountFor(QStringLiteral("2.5"), 0), std::nullopt);
    // A period start of 1399 lies after a 1394 date and before a 1405 one.
    EXPECT_TRUE(valuation::beforeActivePeriod(QStringLiteral("94/12/29"), QStringLiteral("950101")));
    EXPECT_FALSE(valuation::beforeActivePeriod(QStringLiteral("950101"), QStringLiteral("950101")));
    EXPECT_TRUE(valuation::beforeActivePeriod(QStringLiteral("941229"), QStringLiteral("990101")));
    EXPECT_FALSE(valuation::beforeActivePeriod(QStringLiteral("050101"), QStringLiteral("990101")));
    EXPECT_FALSE(valuation::beforeActivePeriod(QStringLiteral("941229"), std::nullopt));
    // An empty or unreadable effective date does not pass a period's check; without a period nothing is checked.
    for (const QVariant &none : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  ")), QVariant(QStringLiteral("xx"))}) {
        EXPECT_TRUE(valuation::beforeActivePeriod(none, QStringLiteral("990101"))) << none.toString().toStdString();
        EXPECT_FALSE(valuation::beforeActivePeriod(none, std::nullopt));
    }
    EXPECT_EQ(valuation::procurementPriceText(QStringLiteral("0")), QString());
    EXPECT_EQ(valuation::procurementPriceText(QStringLiteral("1250.5000")), QStringLiteral("1250.5"));
}

class RialScreenMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::clearScreenRegistry();
        mainwindow::registerMenuTreeScreens();
        valuation::registerValuationScreens();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    }
    void TearDown() override
    {
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == u"frmAsnadMali")
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }
    static QList<frmAsnadMali *> rialWindows()
    {
        QList<frmAsnadMali *> list;
        for (QWidget *w : core::loadedWindows())
            if (auto *r = qobject_cast<frmAsnadMali *>(w))
                list << r;
        return list;
    }
};

TEST_F(RialScreenMenuTest, ReceiptsOpenOnceAndIssuesOpenASecondWindow)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mainwindow::mdiMain &main = makeWindow();
    main.show();
    QWidget *receipts = openFromMenu(main, "mnuRialResid", "frmAsnadMali");
    ASSERT_NE(receipts, nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(receipts->windowTitle(), QStringLiteral("ريالي رسيد"));
    ASSERT_EQ(rialWindows().size(), 1);
    EXPECT_EQ(openFromMenu(main, "mnuRialResid", "frmAsnadMali"), receipts);
    EXPECT_EQ(rialWindows().size(), 1);
    openFromMenu(main, "mnuRialHavaleh", "frmAsnadMali");
    const QList<frmAsnadMali *> both = rialWindows();
    ASSERT_EQ(both.size(), 2);
    QList<qint32> codes;
    for (frmAsnadMali *w : both)
        codes << w->NoeTarakoneshID;
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<qint32>{1, 101}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

}  // namespace
