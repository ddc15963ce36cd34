// The special-goods rate screen driven as a user drives it, on a copy of the demo folder (today
// 1403/03/02, the period from 1403/01/01) with documents of one goods item the tests add: the
// load, the collected messages, the listing's filters and the arguments the calls get, the
// write with its rounding, cost kinds and refusals, hostile numbers, the clerk, print, export,
// the column choice and the corpus texts.

#include "valuation/PriceScreenFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXInterface.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/UserSettings.h"
#include "server/engine/Procedures.h"
#include "support/corpus/Corpus.h"
#include "support/gui/ColumnChooser.h"
#include "valuation/frmAsnadMali.h"
#include "valuation/frmSetRialeAsnad.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

using namespace vemak;
using namespace vemak::test;
using valuation::frmSetRialeAsnad;

namespace {

// Shown, with information flags only, when registering with a from-date before the stored period
// start; the listing never shows it.
const QString kSrOutside = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
// Added only when registering, for an empty or zero rate; a negative rate such as -3 passes, and
// the listing ignores the rate's absence.
const QString kSrNoRate = QStringLiteral("نرخ را مشخص نماييد \r\n");
// Raised by both buttons when a document number has anything but digits and surrounding spaces,
// such as 12a, a quote or a trailing statement.
const QString kSrBadNumber = QStringLiteral("شماره سند بايد عدد صحيح باشد\r\n");

// Each test works on one goods item that no document row uses yet, so the only rows listed or
// written for it are those the test adds; the per-user settings are wiped on both sides so a
// column choice never carries between tests.
class SpecialRates : public PriceScreenTest {
protected:
    void SetUp() override
    {
        PriceScreenTest::SetUp();
        core::session().gExeName = QStringLiteral("VemakSpecialRateTest");
        clearSettings();
        // The smallest goods key absent from aRadifeSanad; the assertion stops here if the demo
        // folder has no such item, since every listing would then include rows not made by the
        // tests.
        goods = scalar(QStringLiteral("SELECT MIN(KalaSN) FROM aKala WHERE KalaSN NOT IN (SELECT KalaID FROM aRadifeSanad)"));
        ASSERT_FALSE(dbvalue::isNull(goods));
    }
    void TearDown() override
    {
        screen.reset();
        clearSettings();
        PriceScreenTest::TearDown();
    }
    static void clearSettings()
    {
        // The per-user ini file of this program, which keeps the grid's column choice between
        // windows (see the last part of PrintsExportsAndKeepsTheColumnChoice).
        QSettings settings(os::userSettingsFile(core::exeSettingsApp()), QSettings::IniFormat);
        settings.clear();
    }
    // The goods item, warehouse type 1.101 and the default dates chosen.
    frmSetRialeAsnad &open()
    {
        // The dates are left at the screen's defaults, 030101 to 030302, which the listing
        // arguments below expect.
        auto &f = openScreen<frmSetRialeAsnad>("frmSetRialeAsnad");
        f.dcbNoeVemakID->setBoundText(key("1.101"));
        f.dbcFKala->setBoundText(goods);
        return f;
    }
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    // A final document with one row of the goods item (quantity in for a type below 100).
    void addDoc(int k, int type, const char *date, const char *vemak = "1.101", const char *side = "5.101",
                QVariant mali = 1, const char *noeVemak = "1.101", QVariant kala = {})
    {
        // The document and its single row share one key, for example 901 gives 901.101 for both,
        // and the document number is 7000 + k, so 901 is numbered 7901; Vaziyat is always 4, and
        // mali sets VaziyateMali (905 passes 4, 906 null).
        const QVariant sn = key(QByteArray::number(k).append(".101").constData());
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, "
                            "Vaziyat, VaziyateMali) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 4, ?)"),
             {sn, type, key(vemak), key(noeVemak), 7000 + k, QString::fromLatin1(date), QString::fromLatin1(date), key(side), mali});
        const QVariant quantity = k % 10 + 5;  // 901: 6, 902: 7, 903: 8, ...
        // The goods default to the fixture's item; the quantity goes into the in column for a
        // transaction type below 100 and into the out column otherwise, the other column staying
        // null.
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
             {sn, sn, kala.isValid() ? kala : goods, type < 100 ? quantity : QVariant(), type < 100 ? QVariant() : quantity});
    }
    // A money row on the document row of doc, with its own key rialKey, unfixed (isfix 0); the
    // amount goes in the out column when issue is set, and a null kind pointer stores a null kind.
    void addRial(const char *rialKey, int doc, int amount, const char *kind, bool issue = false)
    {
        const QVariant sn = key(QByteArray::number(doc).append(".101").constData());
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, aNoehazineID, "
                            "isfix) VALUES (?, ?, ?, ?, ?, ?, 0)"),
             {key(rialKey), sn, sn, issue ? QVariant() : QVariant(amount), issue ? QVariant(amount) : QVariant(), kind ? key(kind) : QVariant()});
    }
    // 901 receipt without money (6), 902 receipt of warehouse 1.102 from 6.101 at 1,400 (7, one
    // money row), 903 issue with two money rows (8), 904 receipt of 1403/02/20 (9); left out:
    // 905 handed to accounting, 906 not handed to finance, 907 of 1402, 908 of type 2.101,
    // 909 another goods item.
    void addFixture()
    {
        addDoc(901, 1, "030110");
        addDoc(902, 1, "030115", "1.102", "6.101");
        addRial("902.101", 902, 1400, "2.101");
        addDoc(903, 104, "030120");
        addRial("903.101", 903, 500, "3.101", true);
        // 903's second money row; its key 904.101 is a money-row key only and has nothing to do
        // with document 904.
        addRial("904.101", 903, 300, "1.101", true);
        addDoc(904, 1, "030220");
        addDoc(905, 1, "030110", "1.101", "5.101", 4);
        addDoc(906, 1, "030110", "1.101", "5.101", QVariant());
        addDoc(907, 1, "021110");
        addDoc(908, 1, "030110", "1.101", "5.101", 1, "2.101");
        addDoc(909, 1, "030110", "1.101", "5.101", 1, "1.101", key("1.101"));
    }
    static void click(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets the click's queued work, such as the listing or the message boxes, finish before
        // the caller checks anything.
        QApplication::processEvents();
    }
    // The listed rows' keys (the document row keys' serials), in the grid's order.
    static QStringList listed(frmSetRialeAsnad &f)
    {
        datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
        QStringList out;
        // If the key column is missing, col is -1 and the loop never runs, so the list comes back
        // empty.
        const int col = g.ColIndex(QStringLiteral("HiddenRadifeSanadSN"));
        for (int r = g.FixedRows(); r < g.Rows() && col >= 0; ++r)
            out << g.TextMatrix(r, col).section(u'.', 0, 0);
        return out;
    }
    // The money rows of a document row: in|out|kind|isfix|user, by key.
    QString money(int doc)
    {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT GheymateVaredeh, GheymateSadereh, aNoehazineID, isfix, IUserId, IDate FROM aRialeSanad "
                           "WHERE RadifeSanadID = ? ORDER BY RialeSanadSN"),
            {key(QByteArray::number(doc).append(".101").constData())});
        for (const auto &row : rs.rows().rows)
            out << QStringList{dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]), dbvalue::toText(row[3]),
                               dbvalue::toText(row[4]), dbvalue::isNull(row[5]) ? QStringLiteral("-") : QStringLiteral("d")}
                       .join(u'|');
        return out.join(u' ');
    }
    // A snapshot of documents 901 to 909 joined by slashes, used to prove that a refused or failed
    // write changed no money row; 910 is outside it.
    QString allMoney()
    {
        QStringList out;
        for (int doc = 901; doc <= 909; ++doc)
            out << money(doc);
        return out.join(u'/');
    }
    QVariant goods;
};

TEST_F(SpecialRates, LoadsItsDefaultsListsAndTheRegisterRight)
{
    // Opened without open() so the warehouse type and goods keep the values the screen chooses
    // itself.
    auto &f = openScreen<frmSetRialeAsnad>("frmSetRialeAsnad");
    EXPECT_EQ(f.windowTitle(), frmSetRialeAsnad::kCaption);
    // The default period runs from the stored period start to today.
    EXPECT_EQ(f.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(f.toDate()->Value(), QStringLiteral("030302"));
    // The from-date text field shows the same start with slashes.
    EXPECT_EQ(f.txtFDate->text(), QStringLiteral("03/01/01"));
    const auto keys = [](datalib::DataCombo *c) {
        QStringList out;
        for (const auto &e : c->list())
            out << dbvalue::toText(e.key);
        return out;
    };
    EXPECT_EQ(keys(f.dcbVemakID), (QStringList{"1.101", "1.102", "5.101"}));
    // The current warehouse's types, whichever warehouse is chosen.
    EXPECT_EQ(keys(f.dcbNoeVemakID), (QStringList{"1.101", "2.101"}));
    f.dcbVemakID->setBoundText(key("5.101"));
    EXPECT_EQ(keys(f.dcbNoeVemakID), (QStringList{"1.101", "2.101"}));
    EXPECT_EQ(keys(f.dcbTarakonesh).first(), QStringLiteral("1"));
    EXPECT_FALSE(keys(f.dcbTarakonesh).contains(QStringLiteral("12"))) << "a disabled type";
    EXPECT_TRUE(f.cmdInsRial->isEnabled());
    EXPECT_EQ(f.cmdInsRial->text(), QStringLiteral("ثبت ريال  "));
    // No listing runs on opening; the grid holds only its fixed rows.
    EXPECT_EQ(f.Viewer()->FlexGrid()->Rows(), f.Viewer()->FlexGrid()->FixedRows()) << "empty until the first listing";

    // The clerk's view right alone on the button.
    screen.reset();
    loginAs(2, QString::fromUtf8(kFactory));
    // Right 8 is granted on both the button and the menu entry, and with it the button opens
    // disabled.
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("cmdInsRial")), 8);
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("menu_frmSetRialeAsnad")), 8);
    EXPECT_FALSE(openScreen<frmSetRialeAsnad>("frmSetRialeAsnad").cmdInsRial->isEnabled());
}

TEST_F(SpecialRates, CollectsItsMessagesInOrderAndRunsNothingWhilePending)
{
    // With no period start stored, none of the cases below meets the out-of-period refusal.
    exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    ProcedureSpy spy({QStringLiteral("spm_Read_SetRialeAsnad"), QStringLiteral("spm_Write_SetRialeAsnad")});
    const QString from = QStringLiteral("\r\nاز تاريخ مشخص نشده است"), to = QStringLiteral("\r\nتا تاريخ مشخص نشده است");
    const QString type = QStringLiteral("نوع وماک مشخص نشده است\r\n"), kala = QStringLiteral("كالا مشخص نشده است \r\n");
    const QString last = QStringLiteral("شماره سند نهايي مشخص نشده است \r\n");
    const struct {
        bool noFrom, noTo, noType, noKala;
        const char *fromNumber, *toNumber, *rate;
        // Expected messages are joined in the screen's order: from-date, to-date, warehouse type,
        // goods, last number, first number, rate; both buttons share the checks except the rate
        // and the lone to-number, which only registering refuses.
        QString listing, registering;  // empty: runs
    } cases[] = {
        {true, true, true, true, "5", "", "", from + to + type + kala + last, from + to + type + kala + last + kSrNoRate},
        {true, false, false, true, "", "", "0", from + kala, from + kala + kSrNoRate},
        {false, true, true, false, "", "", "12", to + type, to + type},
        {false, false, false, false, "", "", "", {}, kSrNoRate},
        {false, false, false, false, "", "", "0", {}, kSrNoRate},
        {false, false, false, false, "", "9", "-3", {}, QStringLiteral("شماره سند ابتدايي مشخص نشده است\r\n")},
        {false, false, false, false, "1", "", "2", last, last},
        {false, false, false, false, "12a", "20", "2", kSrBadNumber, kSrBadNumber},
        {false, false, false, false, "1'", "20", "2", kSrBadNumber, kSrBadNumber},
        {false, false, false, false, "1", "2; delete from aRialeSanad", "2", kSrBadNumber, kSrBadNumber},
        {false, false, false, false, " 1 ", " 20", "1x", QStringLiteral("نرخ بايد عدد باشد\r\n"), QStringLiteral("نرخ بايد عدد باشد\r\n")},
    };
    auto &f = open();
    // Every case refuses the registering, so the count of fixed money rows must be the same at the
    // end.
    const int fixed = count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE isfix = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listing.toStdString() + c.fromNumber + "|" + c.toNumber + "|" + c.rate);
        f.fromDate()->setValue(c.noFrom ? QString() : QStringLiteral("030101"));
        f.toDate()->setValue(c.noTo ? QString() : QStringLiteral("030302"));
        f.dcbNoeVemakID->setBoundText(c.noType ? QVariant() : key("1.101"));
        f.dbcFKala->setBoundText(c.noKala ? QVariant() : goods);
        f.txtFSanad->setText(QString::fromUtf8(c.fromNumber));
        f.txtTSanad->setText(QString::fromUtf8(c.toNumber));
        f.txtShomareh->setText(QString::fromUtf8(c.rate));
        // The same filters are tried with the list button and then with the register button.
        for (const bool registering : {false, true}) {
            boxes.clear();
            spy.clear();
            // A click with a pending message must show one box and call no procedure; a clean
            // listing must call its procedure exactly once.
            click(registering ? f.cmdInsRial : f.cmdOK);
            const QString expected = registering ? c.registering : c.listing;
            if (expected.isEmpty()) {
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
                EXPECT_EQ(spy.calls().size(), 1);
            } else {
                // All pending messages arrive in one box, not one box per fault.
                ASSERT_EQ(boxes.shown().size(), 1) << registering;
                EXPECT_EQ(boxes.shown()[0].text, expected) << registering;
                EXPECT_EQ(boxes.shown()[0].title, frmSetRialeAsnad::kCaption);
                EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
                EXPECT_TRUE(spy.calls().isEmpty()) << registering;
            }
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE isfix = 1")), fixed);
}

// Expected rows follow from the fixture: 902 alone is in warehouse 1.102 and from 6.101, 903 alone
// has transaction type 104, and numbers 7902 to 7903 give 902 and 903.
TEST_F(SpecialRates, ListsTheRowsOfEachFilterWithBoundArguments)
{
    addFixture();
    ProcedureSpy spy({QStringLiteral("spm_Read_SetRialeAsnad")});
    auto &f = open();
    const QString g = dbvalue::toText(goods);
    const struct {
        const char *vemak, *type, *side, *fromNumber, *toNumber, *rate;
        bool without;
        QStringList rows;
    } cases[] = {
        {"", "", "", "", "", "", false, {"901", "902", "903", "904"}},
        {"1.102", "", "", "", "", "", false, {"902"}},
        {"", "104", "", "", "", "", false, {"903"}},
        {"", "", "6.101", "", "", "", false, {"902"}},
        {"", "", "", "7902", "7903", "", false, {"902", "903"}},
        {"", "", "", "", "7903", "", false, {"901", "902", "903", "904"}},  // a to-number alone is ignored
        {"", "", "", "", "", "200", false, {"902"}},
        {"", "", "", "", "", "100", false, {"903"}},
        {"", "", "", "", "", "", true, {"901", "904"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringList({c.vemak, c.type, c.side, c.fromNumber, c.toNumber, c.rate}).join(u'/').toStdString());
        boxes.clear();
        spy.clear();
        f.dcbVemakID->setBoundText(*c.vemak ? key(c.vemak) : QVariant());
        // The transaction type is bound as a number, not as a key.
        f.dcbTarakonesh->setBoundText(*c.type ? QVariant(QString::fromLatin1(c.type).toInt()) : QVariant());
        f.dcbTarafeSanad->setBoundText(*c.side ? key(c.side) : QVariant());
        f.txtFSanad->setText(QString::fromLatin1(c.fromNumber));
        f.txtTSanad->setText(QString::fromLatin1(c.toNumber));
        f.txtShomareh->setText(QString::fromLatin1(c.rate));
        f.chk_show->setChecked(c.without);
        click(f.cmdOK);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(listed(f), c.rows);
        ASSERT_EQ(spy.calls().size(), 1);
        // The arguments in their places: null first, the rate as a number, a lone to-number null.
        QStringList args = spy.calls()[0].split(u'|');
        args.removeFirst();  // the procedure's name
        // After the name come twelve arguments: a null, warehouse, warehouse type, transaction
        // type, counterparty, the two dates, goods, rate, the two document numbers, and the show
        // box as 1 or 0.
        ASSERT_EQ(args.size(), 12);
        // The rate is taken out and compared as a number, so its text form in the call does not
        // matter.
        const QString rate = args[8];
        args[8] = QString();
        EXPECT_EQ(args, (QStringList{QString(), QString::fromLatin1(c.vemak), QStringLiteral("1.101"), QString::fromLatin1(c.type),
                                     QString::fromLatin1(c.side), QStringLiteral("030101"), QStringLiteral("030302"), g, QString(),
                                     QString::fromLatin1(c.fromNumber), *c.fromNumber ? QString::fromLatin1(c.toNumber) : QString(),
                                     c.without ? QStringLiteral("1") : QStringLiteral("0")}));
        EXPECT_EQ(Decimal::parse(rate), Decimal::parse(QString::fromLatin1(c.rate)));
    }
    // The shown columns: the keys hidden, the row's values as the listing gives them.
    datalib::FlexGrid &grid = *f.Viewer()->FlexGrid();
    f.chk_show->setChecked(false);
    f.txtShomareh->clear();
    click(f.cmdOK);
    // Cells are found by their column titles, so a change in column order does not break these
    // checks.
    const auto cellOf = [&](int row, const char16_t *title) { return grid.TextMatrix(row, grid.ColIndex(QString::fromUtf16(title))); };
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("HiddenRadifeSanadSN"))));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("HiddenSanadSN"))));
    ASSERT_EQ(listed(f), (QStringList{"901", "902", "903", "904"}));
    // Grid row 3 holds document 903, as its date 030120 and number 7903 show; its rial 800 is 500
    // + 300 and its rate 100 is 800 / 8, with the first money row's kind shown.
    EXPECT_EQ(cellOf(3, u"تاريخ"), QStringLiteral("03/01/20"));
    EXPECT_EQ(cellOf(3, u"شماره سند"), QStringLiteral("7903"));
    EXPECT_EQ(cellOf(3, u"نوع سند"), QStringLiteral("حواله مصرف"));
    EXPECT_EQ(dec(cellOf(3, u"ريال").toUtf8().constData()), dec("800"));
    EXPECT_EQ(dec(cellOf(3, u"نرخ").toUtf8().constData()), dec("100"));
    EXPECT_EQ(cellOf(3, u"نوع هزينه"), QStringLiteral("مواد مصرفي"));

    // A counterparty typed but not picked is no choice when listing.
    spy.clear();
    // Text typed into the counterparty box without picking an entry is sent as a null, so all four
    // rows are still listed; registering refuses the same state (see the next test).
    choose(f.dcbTarafeSanad, QStringLiteral("نامي كه نيست"));
    click(f.cmdOK);
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(spy.calls().size(), 1);
    // Section 5 of the recorded call is the counterparty, after the name, the leading null,
    // warehouse, warehouse type and transaction type.
    EXPECT_EQ(spy.calls()[0].section(u'|', 5, 5), QString());
    EXPECT_EQ(listed(f).size(), 4);
}

TEST_F(SpecialRates, RegistersOneRateOnEveryRowOfTheFilterInWholeRials)
{
    addFixture();
    auto &f = open();
    const QString before = allMoney();
    const int fixed = count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE isfix = 1"));
    // The period test comes first, as dates: a 1399 start lies before 1403.
    const struct {
        const char *start, *from;
        bool refused;
    } periods[] = {{"030201", "030101", true}, {"030101", "021229", true}, {"990101", "030101", false}};
    // A zero rate, so a case that passes the period test still fails on the rate.
    f.txtShomareh->setText(QStringLiteral("0"));
    for (const auto &c : periods) {
        SCOPED_TRACE(c.from);
        exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'DorehVemak'"), {QString::fromLatin1(c.start)});
        f.fromDate()->setValue(QString::fromLatin1(c.from));
        f.dbcFKala->setBoundText(QVariant());
        boxes.clear();
        click(f.cmdInsRial);
        ASSERT_EQ(boxes.shown().size(), 1);
        // A refused period stops every other check: only the period message is shown; otherwise
        // the goods and rate messages follow in the usual way.
        EXPECT_EQ(boxes.shown()[0].text, c.refused ? kSrOutside : QStringLiteral("كالا مشخص نشده است \r\n") + kSrNoRate);
        if (c.refused)
            EXPECT_EQ(boxes.shown()[0].flags, os::MbInformation);
        boxes.clear();
        click(f.cmdOK);
        // The list button reports only the missing goods, whatever the period.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("كالا مشخص نشده است \r\n")}) << "the listing has no period test";
    }
    EXPECT_EQ(allMoney(), before);

    // Rate 0.5: 6 -> 3, 7 -> 3.5 -> 4, 8 -> 4 out, 9 -> 4.5 -> 4; the first money row's kind kept, else the first kind.
    f.fromDate()->setValue(QStringLiteral("030101"));
    f.dbcFKala->setBoundText(goods);
    f.txtShomareh->setText(QStringLiteral("0.5"));
    // Registering twice gives the same result: each row keeps a single money row, rewritten rather
    // than added, and 903's two money rows become one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        boxes.clear();
        click(f.cmdInsRial);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(listed(f), (QStringList{"901", "902", "903", "904"}));
        const struct {
            int doc;
            const char *money;
        } rows[] = {{901, "3||1.101|1|1|d"}, {902, "4||2.101|1|1|d"}, {903, "|4|3.101|1|1|d"}, {904, "4||1.101|1|1|d"},
                    {905, ""},           {909, ""}};
        for (const auto &r : rows)
            EXPECT_EQ(money(r.doc), QString::fromLatin1(r.money)) << r.doc;
    }
    // Four rows fixed: 901 to 904, each left with one money row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE isfix = 1")), fixed + 4);

    // 2.5 rials go to 2: rate 0.5 on 5 of a new receipt; a negative rate is written.
    addDoc(910, 1, "030111");
    exec(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 5 WHERE RadifeSanadSN = 910.101"));
    // Both document numbers are set to 7910, so this write reaches document 910 alone.
    f.txtFSanad->setText(QStringLiteral("7910"));
    f.txtTSanad->setText(QStringLiteral("7910"));
    click(f.cmdInsRial);
    // 0.5 × 5 = 2.5, rounded half to even to 2.
    EXPECT_EQ(money(910), QStringLiteral("2||1.101|1|1|d"));
    f.txtShomareh->setText(QStringLiteral("-2"));
    click(f.cmdInsRial);
    // -2 × 5 = -10 is written as it is, in the in column, as 910 is a receipt.
    EXPECT_EQ(money(910), QStringLiteral("-10||1.101|1|1|d"));
    EXPECT_EQ(money(901), QStringLiteral("3||1.101|1|1|d")) << "outside the numbers";

    // The rial document screen shows the written row with its cost kind.
    screen.reset();
    // The rial document screen is opened for transaction type 1, the type of document 901.
    core::session().gTarakoneshID = 1;
    core::session().gNoeTarakoneshID = 1;
    auto &w = openScreen<valuation::frmAsnadMali>("frmAsnadMali");
    showRow(*w.DV_aSanad(), key("901.101"));
    showRow(*w.DV_aRadifeSanad(), key("901.101"));
    ASSERT_EQ(w.DV_aRialeSanad()->DataRows(), 1);
    EXPECT_EQ(w.Dc_Noehazine->Text(), QStringLiteral("خريد"));
    // The written amount, 3, is what the document screen reads from the money row.
    EXPECT_EQ(dbvalue::toDecimal(w.DV_aRialeSanad()->Fields()(QStringLiteral("GheymateVaredeh")).Value()), dec("3"));
}

TEST_F(SpecialRates, RegisteringRefusesWhatWouldWidenTheWriteAndAFailedWriteChangesNothing)
{
    addFixture();
    auto &f = open();
    // A valid rate, so only the unpicked choices can stop the write.
    f.txtShomareh->setText(QStringLiteral("10"));
    const QString before = allMoney();
    ProcedureSpy spy({QStringLiteral("spm_Write_SetRialeAsnad")});
    const struct {
        datalib::DataCombo *combo;
        QString message;
    } unpicked[] = {{f.dcbTarafeSanad, QStringLiteral("طرف سند از فهرست انتخاب نشده است\r\n")},
                    {f.dcbTarakonesh, QStringLiteral("نوع سند از فهرست انتخاب نشده است\r\n")}};
    for (const auto &c : unpicked) {
        SCOPED_TRACE(c.message.toStdString());
        boxes.clear();
        choose(c.combo, QStringLiteral("چيزي كه نيست"));
        click(f.cmdInsRial);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        // The box is emptied again so the next case meets only its own fault.
        c.combo->setBoundText(QVariant());
    }
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(allMoney(), before);

    // A write that fails after its statements: its message, no money row changed, the filters kept.
    const server::Procedure saved = *server::findProcedure(QStringLiteral("spm_Write_SetRialeAsnad"));
    // The copy runs the real body, with all its statements, and then throws, so the screen must
    // undo a write that had already changed rows.
    server::Procedure failing = saved;
    failing.body = [body = saved.body](server::ProcContext &c) -> int {
        body(c);
        throw DbError(QStringLiteral("خطاي آزمايشي ثبت"));
    };
    server::registerProcedure(failing);
    boxes.clear();
    click(f.cmdInsRial);
    // The real procedure is put back at once, before any assertion can end the test early.
    server::registerProcedure(saved);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("خطاي آزمايشي ثبت"))) << boxes.shown()[0].text.toStdString();
    // No money row differs from the snapshot, so the failed write left nothing behind.
    EXPECT_EQ(allMoney(), before);
    EXPECT_EQ(f.txtShomareh->text(), QStringLiteral("10"));
    // No wait cursor is left on after the error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SpecialRates, PrintsExportsAndKeepsTheColumnChoice)
{
    auto &f = open();
    // Without the fixture the listing finds no rows.
    click(f.cmdOK);
    datalib::FlexGrid &grid = *f.Viewer()->FlexGrid();
    ASSERT_TRUE(listed(f).isEmpty());
    // Printing needs the program interface on the session template; it is removed again at the end
    // of this part.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    click(f.cmdPrint);
    // With an empty listing the print button builds no report control.
    EXPECT_EQ(grid.findChild<datalib::GridReportCtrl *>(), nullptr) << "nothing to print";
    addDoc(901, 1, "030110");
    click(f.cmdOK);
    ASSERT_EQ(listed(f), QStringList{"901"});
    click(f.cmdPrint);
    EXPECT_NE(grid.findChild<datalib::GridReportCtrl *>(), nullptr) << "one row prints";
    core::session().gTemplate->setInterface(nullptr);

    core::GridExportRequest asked;
    // The export dialog is replaced by a capture of the request and restored right after the
    // click.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(f.cmdExcel);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &f);
    EXPECT_EQ(asked.style, 1);
    // The request carries the form, style 1, every grid row including the fixed ones, and the grid
    // itself.
    EXPECT_EQ(asked.rows, grid.Rows());
    ASSERT_NE(asked.grid, nullptr);
    const QAbstractItemModel *model = asked.grid->model();
    QStringList exported;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            exported << model->index(r, c).data().toString();
    // The exported cells hold the listed document's number, 7901.
    EXPECT_TRUE(exported.contains(QStringLiteral("7901"))) << exported.join(u'|').toStdString();

    // The goods name column hidden by the chooser stays hidden in a new window; the keys stay hidden.
    const int name = grid.ColIndex(QStringLiteral("نام كالا"));
    ASSERT_FALSE(grid.ColHidden(name));
    // The choice is saved to the per-user settings, which a new window of the screen reads back.
    EXPECT_TRUE(flipColumnInChooser(f.cmdShowHideCols, QStringLiteral("نام كالا")));
    EXPECT_TRUE(grid.ColHidden(name));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("HiddenSanadSN"))));
    auto &again = open();
    click(again.cmdOK);
    datalib::FlexGrid &g2 = *again.Viewer()->FlexGrid();
    EXPECT_TRUE(g2.ColHidden(g2.ColIndex(QStringLiteral("نام كالا"))));
    // Only the chosen column is hidden in the new window; its neighbour, the goods code, stays
    // shown.
    EXPECT_FALSE(g2.ColHidden(g2.ColIndex(QStringLiteral("كد كالا"))));
    EXPECT_TRUE(g2.ColHidden(g2.ColIndex(QStringLiteral("HiddenRadifeSanadSN"))));
}

TEST_F(SpecialRates, TheCorpusTextsRunOnTheEmbeddedSchema)
{
    // Skipped where no corpus texts are present.
    VEMAK_SKIP_WITHOUT_CORPUS();
    addFixture();
    datalib::Connection &c = warehouse();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("frmSetRialeAsnad")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString text = entry.text;
        // Each placeholder is replaced with a literal; the rate is 2 only for texts containing
        // Write, and null for the listing texts.
        const std::pair<const char *, QString> values[] = {
            {"{gUserID}", "1"},           {"{gVemakSN}", "1.101"},      {"{warehouse key}", "null"},
            {"{warehouse-type key}", "1.101"}, {"{transaction type}", "null"}, {"{counterparty key}", "null"},
            {"{from date}", "030101"},    {"{to date}", "030302"},      {"{goods key}", dbvalue::toText(goods)},
            {"{rate}", entry.text.contains(QStringLiteral("Write")) ? "2" : "null"},
            {"{from document number}", "7901"}, {"{to document number}", "7903"}, {"{chk_show}", "0"}};
        for (const auto &[name, value] : values)
            text.replace(QString::fromLatin1(name), value);
        // A placeholder left unreplaced would fail the statement, so it is caught here with the
        // text shown.
        ASSERT_FALSE(text.contains(u'{')) << text.toStdString();
        const datalib::Recordset rs = c.Execute(text);
        if (entry.kind == u"exec")
            EXPECT_EQ(rs.rows().rowCount(), 3);
        ++ran;
    }
    // Eight corpus texts are expected for this screen.
    EXPECT_EQ(ran, 8);
    // The write text at rate 2 gives 902 14 rials, 7 × 2, and keeps its kind 2.101.
    EXPECT_EQ(money(902), QStringLiteral("14||2.101|1|1|d"));
}

}  // namespace
