// The permit preparation screen driven offscreen on the demo folder as its clerk (user 2) uses
// it: the clerk prepares the production unit's consumption issues (104) and internal purchase
// receipts (1) of the central warehouse 1.101, raw materials 1.101; the administrator (user 1)
// confirms them, user 3 approves. A new permit's number, the header's checks, the rows, the
// request and OR lists with the goods they copy, the stage buttons and the OR flag. Fixture
// permits use keys from 900.101.

#include "RequestScreenFixture.h"
#include "PermitMenuFixture.h"
#include "permits/Frm_MojavezHa_Taeeid.h"
#include "permits/Frm_MojavezHa_Tanzim.h"
#include "permits/Frm_MojavezHa_Tasvib.h"
#include "permits/Frm_ORRequests_Tanzim.h"
#include "support/corpus/Corpus.h"
#include "support/db/SecondClerk.h"
#include "support/gui/DataViewDriver.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>

#include <array>

using namespace vemak;
using namespace vemak::test;
using permits::Frm_MojavezHa_Tanzim;

namespace {

struct PrepPermit {
    const char *key;
    int preparer;
    int state;
    int tarakonesh = 104;
    const char *type = "1.101";
    const char *date = "030301";
};

class PermitPreparation : public RequestScreenTest {
protected:
    void add(const PrepPermit &p)
    {
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                           "TanzimKonandehID, Vaziat) VALUES (?, ?, 1.101, 1.101, ?, ?, ?, 1.101, ?, ?)"),
            {key(p.key), 530301000 + QString::fromLatin1(p.key).section(u'.', 0, 0).toInt(), key(p.type), p.tarakonesh,
             QString::fromLatin1(p.date), p.preparer, p.state});
    }
    void addRow(const char *rowKey, const char *permit, const char *goods, int tedad)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, 1.101, ?, ?, ?)"),
                            {key(rowKey), key(permit), key(goods), tedad, tedad});
    }
    Frm_MojavezHa_Tanzim &open() { return openScreen<Frm_MojavezHa_Tanzim>("Frm_MojavezHa_Tanzim"); }
    Frm_MojavezHa_Tanzim &w() { return *static_cast<Frm_MojavezHa_Tanzim *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }
    void save() { press(header(), datalib::CmdSave); }
    // New, then the chain top down, as the clerk chooses it.
    void newPermit(const char *dep, const char *vemak, const char *type, const char *tarakonesh)
    {
        press(header(), datalib::CmdNew);
        ASSERT_EQ(header().State(), 1) << boxes.texts().join(u'|').toStdString();
        w().sstParent->setCurrentIndex(0);
        choose(w().dbcDepID, dep);
        choose(w().dbcFVemak, vemak);
        choose(w().dbcNoeVemak, type);
        choose(w().DbcTarakonesh, tarakonesh);
    }
    // The clerk prepares sales of the spare-parts type, which follow OR documents: OR documents
    // of the sales warehouse (900.101 with one row) and a permit that names 901.101.
    void addSparePartsSales()
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                           "DarkhastKonandeh, Disabled, res2f) VALUES (900.101, 2, 34001.101, 5.101, 2.101, 116, 1, 0, 1)"));
        warehouse().Execute(QStringLiteral("INSERT INTO aTarafeVemak (TarafeVemakSN, TarafeSanadID, VemakID, NoeVemakID, Mojavez) VALUES (900.101, 8.101, 5.101, 2.101, 1)"));
        warehouse().Execute(QStringLiteral("INSERT INTO tORDoc (OrdocSN, OrDocCode, VemakID, TarafeSanadID) VALUES (900.101, 'OR-9900', 5.101, 8.101), "
                                           "(901.101, 'OR-9901', 5.101, 8.101), (902.101, 'OR-9902', 1.101, 8.101)"));
        warehouse().Execute(QStringLiteral("INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES (900.101, 900.101, 6.101, 216.101, 33)"));
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, SefareshID, Vaziat) "
                                           "VALUES (910.101, 1.101, 5.101, 2.101, 116, '030301', 901.101, 0)"));
    }
    QString storedText(const char *column, const QString &where)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM tMojavez WHERE %2").arg(QString::fromLatin1(column), where)));
    }
};

// ---- a new permit ---------------------------------------------------------------------------

TEST_F(PermitPreparation, ANewPermitNeedsItsFromDateAndIsNumberedFromItsDate)
{
    setShamsiToday("030110");
    // The demo's permit of that day holds its first number.
    warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 3.101; DELETE FROM tMojavez WHERE MojavezSN = 3.101"));
    // A unit where the clerk prepares nothing and one whose preparer role is switched off.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, TaeedKonandeh, Disabled) VALUES (900.101, 2, 2.101, 1.101, 1.101, 1, 0, 1, 0), "
                                       "(901.101, 2, 3.101, 1.101, 1.101, 1, 1, 0, 1)"));
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("صدور مجوز"));
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("021224"));
    press(header(), datalib::CmdNew);
    EXPECT_EQ(comboKeysOf(header().Fields()(QStringLiteral("DepID"))), (QStringList{"1.101", "34001.101"}));
    press(header(), datalib::CmdAbort);
    EXPECT_TRUE(header().Fields()(QStringLiteral("DepID")).ComboWhereCondition().isEmpty());

    RequestProcedureSpy numbering("sp_GetShomarehMojavez", 4);
    newPermit("1.101", "1.101", "1.101", "1");
    for (QWidget *shown : std::initializer_list<QWidget *>{w().TxtFdate, w().TxtTdate, w().dbcTarafeSanad})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    EXPECT_TRUE(w().dbcTVemak->isHidden());
    choose(w().dbcTarafeSanad, "1.101");
    const qint64 before = count(QStringLiteral("tMojavez"));
    boxes.clear();
    save();
    EXPECT_EQ(boxes.texts(), QStringList{Frm_MojavezHa_Tanzim::kNoFromDate});
    EXPECT_EQ(boxes.shown().value(0).flags, 0);
    EXPECT_TRUE(numbering.calls.isEmpty());
    EXPECT_EQ(count(QStringLiteral("tMojavez")), before);

    retype(w().TxtFdate, QStringLiteral("03/01/12"));
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(count(QStringLiteral("tMojavez")), before + 1);
    ASSERT_EQ(numbering.calls.size(), 1);
    EXPECT_EQ(numbering.calls[0].join(u'|'), QStringLiteral("-469890|1.101|1.101|1"));
    const QString mine = QStringLiteral("TarakoneshID = 1 AND TanzimKonandehID = 2");
    EXPECT_EQ(storedText("MojavezNo", mine), QStringLiteral("530110001"));
    EXPECT_EQ(storedText("Vaziat", mine), QStringLiteral("0"));
    EXPECT_EQ(storedText("Fdate", mine), QStringLiteral("030112"));
    EXPECT_EQ(storedText("Tdate", mine), QStringLiteral("030112"));
    EXPECT_EQ(storedText("Date", mine), QStringLiteral("030110"));
    EXPECT_EQ(storedText("IFNULL(OR_Mojavez, 'null')", mine), QStringLiteral("null"));
    EXPECT_EQ(w().txtDarkhastNO->text(), QStringLiteral("530110001"));
    EXPECT_EQ(header().State(), 0);
    for (const char *field : {"FVemakID", "NoeVemakID", "TarafeSanadID", "TarakoneshID", "DepID", "SefareshID"})
        EXPECT_TRUE(header().Fields()(QString::fromLatin1(field)).ComboWhereCondition().isEmpty()) << field;
    // The saved permit is shown as the clerk's own, being prepared: his to send.
    EXPECT_TRUE(w().CmdTanzim->isEnabled());

    // The next one of the day takes the next serial.
    newPermit("1.101", "1.101", "1.101", "1");
    choose(w().dbcTarafeSanad, "2.101");
    retype(w().TxtFdate, QStringLiteral("03/01/15"));
    retype(w().TxtTdate, QStringLiteral("03/01/20"));
    save();
    EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezNo = 530110002 AND Tdate = '030120'")), 1);
}

TEST_F(PermitPreparation, NoNumberOrNoWholeDateStoresNothing)
{
    struct PrepNumberCase {
        const char *name;
        bool blankAnswer;
        const char *date;  // typed over the date box; nullptr: today's
        QString message;
    } cases[] = {
        {"blank number", true, nullptr, Frm_MojavezHa_Tanzim::kNoNumber},
        {"part of a date", false, "03/02", QStringLiteral("تاريخ وارد شده صحيح نيست")},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RequestProcedureSpy numbering("sp_GetShomarehMojavez", 4);
        numbering.emptyAnswer = c.blankAnswer;
        const qint64 before = count(QStringLiteral("tMojavez"));
        newPermit("1.101", "1.101", "1.101", "104");
        choose(w().dbcTarafeSanad, "1.101");
        if (c.date) {
            retype(w().txtDate, QString::fromLatin1(c.date));
        }
        boxes.clear();
        save();
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(header().State(), 1);
        EXPECT_EQ(count(QStringLiteral("tMojavez")), before);
        EXPECT_EQ(numbering.calls.size(), c.blankAnswer ? 1 : 0);
        press(header(), datalib::CmdAbort);
    }
}

TEST_F(PermitPreparation, AnIncompleteHeaderShowsTheFourMessagesInOrder)
{
    RequestProcedureSpy numbering("sp_GetShomarehMojavez", 4);
    open();
    const qint64 before = count(QStringLiteral("tMojavez"));
    press(header(), datalib::CmdNew);
    boxes.clear();
    save();
    const QStringList texts{"وماک انتخاب نشده است", "نوع وماک انتخاب نشده است", "نوع مجوز انتخاب نشده است",
                            "وماک مقصد / طرف سند انتخاب نشده است. "};
    ASSERT_EQ(boxes.shown().size(), 4) << boxes.texts().join(u'|').toStdString();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.shown()[i].text, texts[i]);
        EXPECT_EQ(boxes.shown()[i].flags, i < 3 ? 1572880 : 0);
        EXPECT_EQ(boxes.shown()[i].title, i < 3 ? QStringLiteral("خطا") : QString());
    }
    EXPECT_EQ(header().State(), 1);
    EXPECT_EQ(count(QStringLiteral("tMojavez")), before);
    EXPECT_TRUE(numbering.calls.isEmpty());
}

// ---- the record shown -----------------------------------------------------------------------

// The buttons by the user's flags, the state and who prepared the permit; Edit and Delete of
// the header and the rows' commands for the preparer while preparing.
TEST_F(PermitPreparation, ButtonsFollowTheFlagsTheStateAndThePreparer)
{
    // The department rule lists what the user has any role in: the approver's unit too.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled) VALUES (900.101, 3, 1.101, 9.101, 1.101, 104, 0, 0, 0, 0)"));
    const PrepPermit permits[] = {{"900.101", 2, 0}, {"901.101", 2, 1}, {"902.101", 2, 2}, {"903.101", 2, 4},
                                  {"904.101", 1, 0}, {"905.101", 2, 6}};
    for (const PrepPermit &p : permits) {
        add(p);
        addRow(QByteArray(p.key).replace("90", "95").constData(), p.key, "2.101", 5);
    }
    struct PrepButtonCase {
        int user;
        const char *permit;
        bool send, confirm, approve, edit;
    } cases[] = {
        // the clerk: the prepare flag only
        {2, "900.101", true, false, false, true},   {2, "901.101", false, false, false, false},
        {2, "904.101", false, false, false, false},  // another preparer's
        // the administrator: confirm only
        {1, "900.101", false, false, false, false}, {1, "901.101", false, true, false, false},
        {1, "902.101", false, false, false, false}, {1, "904.101", false, false, false, true},
        // user 3: approve
        {3, "901.101", false, false, true, false},  {3, "902.101", false, false, true, false},
        {3, "903.101", false, false, false, false}, {3, "905.101", false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.permit) + " as " + std::to_string(c.user));
        loginAs(c.user);
        open();
        showRowOf(header(), key(c.permit));
        EXPECT_EQ(w().CmdTanzim->isEnabled(), c.send);
        EXPECT_EQ(w().cmdTaeed->isEnabled(), c.confirm);
        EXPECT_EQ(w().cmdTasvib->isEnabled(), c.approve);
        EXPECT_EQ(w().cmdEbtal->isEnabled(), c.approve);
        EXPECT_EQ(header().CommandEnabled(datalib::CmdEdit), c.edit);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdNew), c.edit);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdEdit), c.edit);
        // Delete of a header needs the delete right, which the clerks lack.
        EXPECT_EQ(header().CommandEnabled(datalib::CmdDelete), c.edit && c.user != 2);
    }
}

TEST_F(PermitPreparation, TheTransactionPickedByAMousePressStaysThroughTheFocusComingBack)
{
    open();
    newPermit("1.101", "1.101", "1.101", "104");
    pressPickAndReturn(w().DbcTarakonesh, w().txtTozih, "104");
    EXPECT_EQ(dbvalue::toText(w().DbcTarakonesh->BoundText()), QStringLiteral("104"));
    EXPECT_EQ(header()(QStringLiteral("TarakoneshID")).toInt(), 104);
    EXPECT_FALSE(w().DbcTarakonesh->currentText().isEmpty());
}

TEST_F(PermitPreparation, TheCartonTotalAndTheApprovalsRowButtonScrollWithTheForm)
{
    open();
    const auto formOf = [](QWidget *screen) { return screen->findChild<QScrollArea *>(QStringLiteral("scrolledForm"))->widget(); };
    EXPECT_TRUE(formOf(&w())->isAncestorOf(w().lblSarjam));
    screen.reset();
    auto &approval = openScreen<permits::Frm_MojavezHa_Tasvib>("Frm_MojavezHa_Tasvib");
    EXPECT_TRUE(formOf(&approval)->isAncestorOf(approval.cmdCloseMojavezHa));
}

TEST_F(PermitPreparation, EditFreezesTheChainAndTheCartonTotalCountsEveryRow)
{
    add({"900.101", 2, 0, 104, "2.101"});
    addRow("950.101", "900.101", "2.101", 10);
    addRow("951.101", "900.101", "3.101", 14);
    add({"901.101", 2, 0, 104, "1.101"});
    addRow("952.101", "901.101", "2.101", 10);
    open();
    showRowOf(header(), key("900.101"));
    EXPECT_EQ(w().lblSarjam->text(), QStringLiteral("سرجمع تعداد در كارتن\n24 عدد "));
    showRowOf(header(), key("901.101"));
    EXPECT_TRUE(w().lblSarjam->text().isEmpty());
    press(header(), datalib::CmdEdit);
    ASSERT_EQ(header().State(), 2);
    for (QWidget *c : std::initializer_list<QWidget *>{w().dbcFVemak, w().dbcTVemak, w().DbcTarakonesh, w().dbcNoeVemak, w().dbcDepID,
                                                       w().dbcDarkhast})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    retype(w().txtTozih, QStringLiteral("يادداشت"));
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(storedText("Tozih", QStringLiteral("MojavezSN = 901.101")), QStringLiteral("يادداشت"));
    EXPECT_EQ(storedText("MojavezNo", QStringLiteral("MojavezSN = 901.101")), QStringLiteral("530301901"));
}

// The preparer's header save after another clerk sent the permit for confirmation or confirmed
// it is refused inside the write with the stage's message: the permit and its state stay as B
// left them.
TEST_F(PermitPreparation, AHeaderSaveAfterAnotherClerkSentOrConfirmedThePermitIsRefused)
{
    SecondClerk b(folder.server());
    for (const int movedTo : {1, 2}) {
        SCOPED_TRACE(movedTo);
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        add({"900.101", 2, 0});
        addRow("950.101", "900.101", "2.101", 10);
        readChangeSave(
            b,
            [&] {
                open();
                showRowOf(header(), key("900.101"));
                press(header(), datalib::CmdEdit);
                ASSERT_EQ(header().State(), 2) << boxes.texts().join(u'|').toStdString();
                retype(w().txtTozih, QStringLiteral("يادداشت"));
                boxes.clear();
            },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ? WHERE MojavezSN = 900.101"), {movedTo});
            },
            [&] { save(); });
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("وضعيت اين مجوز توسط كاربر ديگري تغيير كرده است")});
        EXPECT_EQ(storedText("Vaziat", QStringLiteral("MojavezSN = 900.101")), QString::number(movedTo));
        EXPECT_EQ(storedText("Tozih", QStringLiteral("MojavezSN = 900.101")), QString());
        screen.reset();
    }
}

// ---- the rows -------------------------------------------------------------------------------

TEST_F(PermitPreparation, ARowNeedsItsGroupAndIsApprovedForItsCount)
{
    add({"900.101", 2, 0});
    addRow("950.101", "900.101", "2.101", 7);
    open();
    showRowOf(header(), key("900.101"));
    datalib::FlexGrid &g = *rows().FlexGrid();
    // An edited row's count becomes its approved count.
    ASSERT_TRUE(retypeGridCell(g, g.FixedRows(), QStringLiteral("Tedad"), QStringLiteral("12")));
    ASSERT_EQ(rows().State(), 2);
    press(rows(), datalib::CmdSave);
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN = 950.101 AND Tedad = 12 AND TedadTasvib = 12")), 1);
    // The group list: the groups the clerk's role reaches.
    ASSERT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("9")));
    ASSERT_EQ(rows().State(), 1);
    EXPECT_EQ(comboKeys(w().dbcGKalaID), (QStringList{"1.101"}));
    boxes.clear();
    press(rows(), datalib::CmdSave);
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("گروه كالا انتخاب نشده است"));
    EXPECT_EQ(boxes.shown()[0].flags, 1048592);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
    EXPECT_EQ(rows().State(), 1);
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = 900.101")), 1);
    // The group chosen in its cell, then the goods of that group in the warehouse.
    QApplication::setActiveWindow(g.window());
    auto *group = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("GorooheKalaID"))));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(comboKeys(group), (QStringList{"1.101"}));
    typeKeys(group, group->list().value(0).text);
    g.commitCellEdit();
    QApplication::processEvents();
    EXPECT_TRUE(datalib::DataCombo::keysEqual(rows()(QStringLiteral("GorooheKalaID")), key("1.101")));
    auto *goods = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("KalaID"))));
    ASSERT_NE(goods, nullptr);
    QApplication::processEvents();
    const QStringList expected = keysOf(QStringLiteral("SELECT KalaSN FROM aKala WHERE IsActive = 1 AND GorooheKalaID = 1.101 AND KalaSN IN "
                                                            "(SELECT KalaID FROM aKalaVemak WHERE VemakID = 1.101)"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(comboKeys(goods), expected);
    typeKeys(goods, goods->list().value(0).text);
    g.commitCellEdit();
    QApplication::processEvents();
    boxes.clear();
    press(rows(), datalib::CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = 900.101 AND GorooheKalaID = 1.101 AND Tedad = 9 AND TedadTasvib = 9 "
                                                                 "AND KalaID IS NOT NULL")),
              1);
    // After the save the goods combo holds every active goods item.
    EXPECT_EQ(comboKeys(w().dbcKalaID), keysOf(QStringLiteral("SELECT KalaSN FROM aKala WHERE IsActive = 1")));
}

TEST_F(PermitPreparation, TheGoodsCellListsWhatTheSalesRuleAllows)
{
    warehouse().Execute(QStringLiteral("UPDATE aKala SET ForooshCode = NULL WHERE KalaSN = 216.101"));
    const QString inWarehouse = QStringLiteral("SELECT KalaSN FROM aKala WHERE IsActive = 1 AND GorooheKalaID = 6.101 AND KalaSN IN "
                                               "(SELECT KalaID FROM aKalaVemak WHERE VemakID = 5.101)");
    const QString sales = inWarehouse + QStringLiteral(" AND ISNULL(ForooshCode, '0') IN (SELECT ProductCode FROM VW_ProductMasterData)");
    ASSERT_FALSE(keysOf(sales).isEmpty());
    ASSERT_LT(keysOf(sales).size(), keysOf(inWarehouse).size());
    struct PrepGoodsCase {
        const char *name;
        const char *type;
        int tarakonesh;
        const char *list;  // "sales", "all", "unchanged", "empty"
        QString message;
    } cases[] = {
        {"a sales issue: sales goods", "3.101", 116, "sales", {}},
        {"an internal receipt: every goods of the group", "3.101", 1, "all", {}},
        {"a transaction the type does not open", "3.101", 104, "unchanged", QStringLiteral("اجازه ثبت تراکنش را نداريد")},
        {"a permit without a type: the server's error", nullptr, 116, "empty", QStringLiteral("?")},
    };
    // The clerk's group list for receipts too; the sales rule opens 116 and 1 of the product
    // type, and nothing else.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, Disabled, res2f) VALUES (900.101, 2, 1.101, 5.101, 3.101, 1, 1, 0, 1)"));
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE NoeVemakID = 3.101"));
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, Status) "
                                       "VALUES (900.101, 116, 5.101, 3.101, 1), (901.101, 1, 5.101, 3.101, 1)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                                           "TanzimKonandehID, Vaziat) VALUES (900.101, 1.101, 5.101, ?, ?, '030301', 8.101, 2, 0)"),
                            {c.type ? key(c.type) : QVariant(), c.tarakonesh});
        open();
        showRowOf(header(), key("900.101"));
        datalib::BindComponent(warehouse(), w().dbcKalaID, QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM aKala WHERE KalaSN = 215.101"),
                               QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"));
        datalib::FlexGrid &g = *rows().FlexGrid();
        ASSERT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("5")));
        rows().Fields()(QStringLiteral("GorooheKalaID")).setValue(key("6.101"));
        boxes.clear();
        QApplication::setActiveWindow(g.window());
        auto *goods = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("KalaID"))));
        ASSERT_NE(goods, nullptr);
        QApplication::processEvents();
        const QString list = QString::fromLatin1(c.list);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
            if (c.message != u"?") {
                EXPECT_EQ(boxes.shown()[0].text, c.message);
                EXPECT_EQ(boxes.shown()[0].flags, 16);
                EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));
            } else {
                EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
                EXPECT_EQ(boxes.shown()[0].flags, 0);
            }
        }
        const QStringList expected = list == u"sales"       ? keysOf(sales)
                                     : list == u"all"       ? keysOf(inWarehouse)
                                     : list == u"unchanged" ? QStringList{QStringLiteral("215.101")}
                                                            : QStringList{};
        EXPECT_EQ(comboKeys(w().dbcKalaID), expected);
    }
}

// ---- the stage buttons ----------------------------------------------------------------------

struct PrepBox {
    const char *text;
    int flags;
    const char *title;
};
const PrepBox kPrepNoRows{"اين مجوز رديف ندارد", 524304, "خطا"};
const PrepBox kPrepSendAsk{"آيا مجوز براي تاييد ارسال گردد ؟", 524564, "تاييد مجوز"};
const PrepBox kPrepPriceAsk{"كالاي بدون قيمت در تنظيم مجوز وجود دارد.آيا مجوز براي تائيد ارسال شود؟", 4, "صدور مجوز"};

TEST_F(PermitPreparation, SendingAsksChecksPricesAndReachesTheConfirmer)
{
    struct PrepSendCase {
        const char *name;
        const char *preference;
        int rowCount;
        QList<int> answers;
        QList<PrepBox> boxes;
        int stateAfter;
    } cases[] = {
        {"no rows", nullptr, 0, {}, {kPrepNoRows}, 0},
        {"answered No", nullptr, 1, {7}, {kPrepSendAsk}, 0},
        {"three rows without price, Yes to each", "واحد خريد واحد توليد", 3, {6, 6, 6, 6},
         {kPrepSendAsk, kPrepPriceAsk, kPrepPriceAsk, kPrepPriceAsk}, 1},
        {"No to the second price question", "واحد توليد", 3, {6, 6, 7}, {kPrepSendAsk, kPrepPriceAsk, kPrepPriceAsk}, 0},
        {"another department listed", "واحد خريد", 3, {6}, {kPrepSendAsk}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        loginAs(2);
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'MojavezKalaPrice'"));
        if (c.preference)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('MojavezKalaPrice', ?, 1)"),
                                {QString::fromUtf8(c.preference)});
        add({"900.101", 2, 0});
        warehouse().Execute(QStringLiteral("DELETE FROM aGheymateStandard WHERE KalaID = 2.101"));
        for (int r = 0; r < c.rowCount; ++r)
            addRow(QByteArray::number(950 + r).append(".101").constData(), "900.101", "2.101", 10 + r);
        open();
        showRowOf(header(), key("900.101"));
        ASSERT_TRUE(w().CmdTanzim->isEnabled());
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        QTest::mouseClick(w().CmdTanzim, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.shown().size(), c.boxes.size()) << boxes.texts().join(u'|').toStdString();
        for (int i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes.shown()[i].text, QString::fromUtf8(c.boxes[i].text)) << i;
            EXPECT_EQ(boxes.shown()[i].flags, c.boxes[i].flags) << i;
            EXPECT_EQ(boxes.shown()[i].title, QString::fromUtf8(c.boxes[i].title)) << i;
        }
        EXPECT_EQ(storedText("Vaziat", QStringLiteral("MojavezSN = 900.101")).toInt(), c.stateAfter);
        EXPECT_EQ(w().CmdTanzim->isEnabled(), c.stateAfter == 0);
        if (c.stateAfter == 1) {
            // The administrator supervises the clerk's consumption role: the permit waits for him.
            screen.reset();
            loginAs(1);
            openScreen<permits::Frm_MojavezHa_Taeeid>("Frm_MojavezHa_Taeeid");
            auto &confirm = *static_cast<permits::Frm_MojavezHa_Taeeid *>(screen.get());
            EXPECT_TRUE(rowKeys(*confirm.Dv_m()).contains(QStringLiteral("900.101")));
        }
    }
}

// The demo's road of a permit, as its three users walk it: the clerk prepares a consumption
// issue of the factory's raw materials on this screen, gives it a goods row and sends it; the
// administrator, whose confirmer role supervises the clerk's, finds it on the confirmation
// screen with its buttons open and confirms it; user 3, whose approver role supervises the
// administrator's, finds it on the approval screen and approves it.
TEST_F(PermitPreparation, APermitPreparedAndSentReachesTheDemosConfirmerAndApprover)
{
    // What the «وضعيت» box of a screen shows: the caption of its one chosen option.
    const auto shownState = [](QGroupBox *frame) {
        QStringList checked;
        for (QRadioButton *option : frame->findChildren<QRadioButton *>())
            if (option->isChecked())
                checked << option->text();
        return checked.join(u'|');
    };
    // The demo's own day: its stock is dated from the day the folder was made.
    clock.set(QDateTime(QDate::currentDate(), QTime(10, 30)));
    const QStringList before = keysOf(QStringLiteral("SELECT MojavezSN FROM tMojavez"));
    open();
    newPermit("1.101", "1.101", "1.101", "104");
    ASSERT_FALSE(w().dbcTarafeSanad->isHidden());
    ASSERT_FALSE(w().dbcTarafeSanad->list().isEmpty());
    chooseByTyping(w().dbcTarafeSanad, w().dbcTarafeSanad->list().value(0).text);
    boxes.clear();
    save();
    ASSERT_EQ(header().State(), 0) << boxes.texts().join(u'|').toStdString();
    QStringList added = keysOf(QStringLiteral("SELECT MojavezSN FROM tMojavez"));
    for (const QString &k : before)
        added.removeOne(k);
    ASSERT_EQ(added.size(), 1);
    const QVariant permit = key(added.first().toLatin1().constData());
    EXPECT_EQ(storedText("TarakoneshID", QStringLiteral("MojavezSN = ") + added.first()), QStringLiteral("104"));
    EXPECT_EQ(shownState(w().fraVaziat), QStringLiteral("تنظيم"));

    // One goods row: its count, its group, its goods.
    datalib::FlexGrid &g = *rows().FlexGrid();
    ASSERT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("5")));
    QApplication::setActiveWindow(g.window());
    auto *group = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("GorooheKalaID"))));
    ASSERT_NE(group, nullptr);
    typeKeys(group, group->list().value(0).text);
    g.commitCellEdit();
    QApplication::processEvents();
    auto *goods = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("KalaID"))));
    ASSERT_NE(goods, nullptr);
    QApplication::processEvents();
    // A goods item the warehouse holds, so that the approval finds its count in stock.
    QString held;
    for (const datalib::DataCombo::Entry &e : goods->list())
        if (datalib::DataCombo::keysEqual(e.key, key("1.101")))
            held = e.text;
    ASSERT_FALSE(held.isEmpty());
    typeKeys(goods, held);
    g.commitCellEdit();
    QApplication::processEvents();
    boxes.clear();
    press(rows(), datalib::CmdSave);
    ASSERT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = ? AND KalaID = 1.101"), {permit}), 1)
        << boxes.texts().join(u'|').toStdString();

    // A stage button pressed with a yes to every question it asks (a row may have no price);
    // the permit's stored state after it.
    const auto pressStage = [&](QPushButton *button) {
        boxes.clear();
        for (int i = 0; i < 3; ++i)
            boxes.answer(6);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return storedText("Vaziat", QStringLiteral("MojavezSN = ") + added.first());
    };
    showRowOf(header(), permit);
    ASSERT_TRUE(w().CmdTanzim->isEnabled());
    ASSERT_EQ(pressStage(w().CmdTanzim), QStringLiteral("1")) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(shownState(w().fraVaziat), QStringLiteral("ارسال شده براي تاييد"));
    boxes.clear();

    // The confirmer.
    screen.reset();
    loginAs(1);
    auto &confirm = openStage<permits::Frm_MojavezHa_Taeeid>("Frm_MojavezHa_Taeeid");
    ASSERT_TRUE(rowKeys(*confirm.Dv_m()).contains(added.first()));
    showRowOf(*confirm.Dv_m(), permit);
    ASSERT_TRUE(confirm.cmdTaeed->isEnabled());
    EXPECT_TRUE(confirm.cmdEbtal->isEnabled());
    EXPECT_EQ(shownState(confirm.fraVaziat), QStringLiteral("تاييد نشده"));
    ASSERT_EQ(pressStage(confirm.cmdTaeed), QStringLiteral("2")) << boxes.texts().join(u'|').toStdString();
    boxes.clear();

    // The approver.
    screen.reset();
    loginAs(3);
    auto &approval = openStage<permits::Frm_MojavezHa_Tasvib>("Frm_MojavezHa_Tasvib");
    ASSERT_TRUE(rowKeys(*approval.Dv_m()).contains(added.first()));
    showRowOf(*approval.Dv_m(), permit);
    EXPECT_TRUE(approval.cmdTasvib->isEnabled());
    EXPECT_TRUE(approval.cmdEbtal->isEnabled());
    EXPECT_EQ(shownState(approval.fraVaziat), QStringLiteral("تاييد شده"));

    // He approves it: the warehouse holds its five, so it is approved with its count and is
    // his no more to approve or void.
    ASSERT_EQ(pressStage(approval.cmdTasvib), QStringLiteral("4")) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(storedText("TaeedKonandehID", QStringLiteral("MojavezSN = ") + added.first()), QStringLiteral("1"));
    EXPECT_EQ(storedText("TasvibKonandehID", QStringLiteral("MojavezSN = ") + added.first()), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = ? AND TedadTasvib = 5"), {permit}), 1);
    EXPECT_FALSE(approval.cmdTasvib->isEnabled());
    EXPECT_FALSE(approval.cmdEbtal->isEnabled());
}

// Every role of the demo that prepares, permit or request, has a confirmer and an approver: a
// record its preparer sends is listed on the confirmer's confirmation screen with its confirm
// button open, and once confirmed there on the approver's approval screen, ready to approve.
// The table holds every enabled preparer role of the demo, so a new one without a road fails.
TEST_F(PermitPreparation, EveryDemoPreparerRoleReachesItsConfirmerAndItsApprover)
{
    struct RoleRoad {
        const char *role;
        bool request;  // a distribution request, on the request screens
        int confirmer;
        int approver;
        const char *group;
        const char *goods;
    } cases[] = {
        {"1.101", false, 1, 3, "1.101", "2.101"},        // consumption issues of the central warehouse
        {"37000.101", false, 1, 3, "1.101", "2.101"},    // its internal purchases
        {"34005.101", false, 1, 3, "1.101", "1.101"},    // consumption issues of the product warehouse
        {"5.101", false, 2, 1, "1.101", "1.101"},        // the administrator's transfers out of it
        {"73001.101", false, 2, 1, "1.101", "1.101"},
        {"34001.101", true, 3, 1, "6.101", "215.101"},   // the clerk's sales requests
        {"1.102", true, 3, 1, "6.101", "215.101"},       // the administrator's, for the purchase unit
        {"34002.101", true, 3, 1, "6.101", "216.101"},   // the clerk's export requests
    };
    QStringList roles;
    for (const RoleRoad &c : cases)
        roles << QString::fromLatin1(c.role);
    roles.sort();
    EXPECT_EQ(keysOf(QStringLiteral("SELECT DastresiDarkhastSN FROM tDastresiDarkhast WHERE DarkhastKonandeh = 1 AND IFNULL(Disabled, 0) = 0")),
              roles);

    // A stage button clicked with a yes to every question; the record's stored state after it.
    const auto pressStage = [&](QWidget &on, const char *button, const QVariant &record) {
        auto *b = on.findChild<QPushButton *>(QString::fromLatin1(button));
        EXPECT_NE(b, nullptr) << button;
        if (!b || !b->isEnabled())
            return -1;
        boxes.clear();
        for (int i = 0; i < 4; ++i)
            boxes.answer(6);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = ?"), {record}).toInt();
    };
    const auto buttonOpen = [](QWidget &on, const char *button) {
        auto *b = on.findChild<QPushButton *>(QString::fromLatin1(button));
        return b && b->isEnabled();
    };
    int serial = 900;
    // One road; a step that fails ends its road only, so every role missing one is named.
    const auto walk = [&](const RoleRoad &c) {
        const datalib::Recordset role = warehouse().Execute(
            QStringLiteral("SELECT UserID, DepID, VemakID, NoeVemakID, TarakoneshID FROM tDastresiDarkhast WHERE DastresiDarkhastSN = ?"),
            {key(c.role)});
        ASSERT_EQ(role.recordCount(), 1);
        const int preparer = role.value(0).toInt();
        const int transaction = role.value(4).toInt();
        const QString recordKey = QString::number(++serial) + QStringLiteral(".101");
        const QVariant record = key(recordKey.toLatin1().constData());
        // A transfer names the warehouse it goes to, the others their counterparty.
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, Tdate, "
                           "TVemakID, TarafeSanadID, TanzimKonandehID, Vaziat, OR_Mojavez) "
                           "VALUES (?, ?, ?, ?, ?, ?, '030302', '030302', '031229', ?, ?, ?, 0, ?)"),
            {record, 530302000 + serial, role.value(1), role.value(2), role.value(3), transaction,
             transaction == 105 ? key("1.101") : QVariant(), transaction == 105 ? QVariant() : key(c.request ? "8.101" : "1.101"), preparer,
             c.request ? QVariant(1) : QVariant()});
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, ?, ?, 2, 2)"),
                            {record, record, key(c.group), key(c.goods)});

        // The preparer sends it from the preparation screen.
        screen.reset();
        loginAs(preparer);
        QWidget *preparation = c.request ? static_cast<QWidget *>(&openScreen<permits::Frm_ORRequests_Tanzim>("Frm_ORRequests_Tanzim"))
                                         : static_cast<QWidget *>(&open());
        auto &prepHeader = c.request ? *static_cast<permits::Frm_ORRequests_Tanzim *>(preparation)->Dv_m() : header();
        ASSERT_TRUE(rowKeys(prepHeader).contains(recordKey));
        showRowOf(prepHeader, record);
        ASSERT_EQ(pressStage(*preparation, "CmdTanzim", record), 1) << boxes.texts().join(u'|').toStdString();

        // The confirmer finds it and confirms it.
        loginAs(c.confirmer);
        auto &confirm = openStage<permits::MojavezStageScreen>(c.request ? "Frm_ORRequests_Taeed" : "Frm_MojavezHa_Taeeid");
        ASSERT_TRUE(rowKeys(*confirm.Dv_m()).contains(recordKey)) << "not on the confirmation screen of user " << c.confirmer;
        showRowOf(*confirm.Dv_m(), record);
        ASSERT_EQ(pressStage(confirm, "cmdTaeed", record), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT TaeedKonandehID FROM tMojavez WHERE MojavezSN = ?"), {record}).toInt(), c.confirmer);

        // The approver finds it, ready to approve; the confirmer, who approves other chains,
        // does not.
        loginAs(c.approver);
        auto &approval = openStage<permits::MojavezStageScreen>(c.request ? "Frm_ORRequests_Tasvib" : "Frm_MojavezHa_Tasvib");
        ASSERT_TRUE(rowKeys(*approval.Dv_m()).contains(recordKey)) << "not on the approval screen of user " << c.approver;
        showRowOf(*approval.Dv_m(), record);
        EXPECT_TRUE(buttonOpen(approval, "cmdTasvib"));
        loginAs(c.confirmer);
        auto &other = openStage<permits::MojavezStageScreen>(c.request ? "Frm_ORRequests_Tasvib" : "Frm_MojavezHa_Tasvib");
        EXPECT_FALSE(rowKeys(*other.Dv_m()).contains(recordKey));
    };
    for (const RoleRoad &c : cases) {
        SCOPED_TRACE(c.role);
        walk(c);
        screen.reset();
    }
}

// Confirming, approving and voiding here: the workflow's procedure with the shown state; the
// approval keeps the preparation number and tests no stock.
// The preparer, confirmer and approver are the workflow's to write: on every stage screen
// their boxes (and the permit number's) stay disabled when the header shows a record, after
// New and after Edit, whoever works the screen.
TEST_F(PermitPreparation, TheSignatureBoxesStayDisabledThroughNewAndEditOnEveryStage)
{
    // A permit and a request of each state the stages list, from the users the demo's roles
    // link: the clerk prepares, the administrator confirms permits and approves requests,
    // user 3 approves permits and confirms requests.
    add({"900.101", 2, 0});
    add({"901.101", 2, 1});
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 2, TaeedKonandehID = 1 WHERE MojavezSN = 900.101"));
    add({"902.101", 2, 0});
    addRequest({"910.101", "34001.101", "030301", 0, 1, 2});
    addRequest({"911.101", "34001.101", "030301", 1, 1, 2});
    addRequest({"912.101", "34001.101", "030301", 2, 1, 2});
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TaeedKonandehID = 3 WHERE MojavezSN = 912.101"));
    const struct {
        const char *screen;
        int user;
        const char *record;
        bool offersNew;
        bool offersEdit;
    } cases[] = {
        {"Frm_MojavezHa_Tanzim", 2, "902.101", true, true},
        {"Frm_MojavezHa_Taeeid", 1, "901.101", false, false},
        {"Frm_MojavezHa_Tasvib", 3, "900.101", false, false},
        {"Frm_ORRequests_Tanzim", 2, "910.101", true, true},
        {"Frm_ORRequests_Taeed", 3, "911.101", false, false},
        {"Frm_ORRequests_Tasvib", 1, "912.101", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        loginAs(c.user);
        auto &stage = openStage<permits::MojavezStageScreen>(c.screen);
        dataview::CXDataView &head = *stage.Dv_m();
        ASSERT_TRUE(rowKeys(head).contains(QString::fromLatin1(c.record))) << rowKeys(head).join(u'|').toStdString();
        showRowOf(head, key(c.record));
        stage.sstParent->setCurrentIndex(0);
        const auto expectSignaturesDisabled = [&stage](const char *when) {
            for (QWidget *box : std::initializer_list<QWidget *>{stage.dbcDarkhastKonandeh, stage.dbcTaeedKonandeh,
                                                                 stage.dbcTasvibKonandeh, stage.txtDarkhastNO})
                EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString() << " " << when;
        };
        expectSignaturesDisabled("on a shown record");
        EXPECT_EQ(offered(head, datalib::CmdNew), c.offersNew);
        EXPECT_EQ(offered(head, datalib::CmdEdit), c.offersEdit);
        for (const int command : {int(datalib::CmdNew), int(datalib::CmdEdit)}) {
            if (!offered(head, command))
                continue;
            press(head, command);
            ASSERT_EQ(head.State(), command == datalib::CmdNew ? 1 : 2) << boxes.texts().join(u'|').toStdString();
            expectSignaturesDisabled(command == datalib::CmdNew ? "after New" : "after Edit");
            press(head, datalib::CmdAbort);
            ASSERT_EQ(head.State(), 0);
            expectSignaturesDisabled("after the abort");
        }
    }
}

TEST_F(PermitPreparation, ConfirmApproveAndVoidFromThePreparationScreen)
{
    struct PrepStageCase {
        const char *name;
        int user;
        int stateBefore;
        QPushButton *Frm_MojavezHa_Tanzim::*button;
        const char *question;
        const char *title;
        QStringList reasons;
        int stateAfter;
        const char *reasonAfter;
    } cases[] = {
        {"confirm", 1, 1, &Frm_MojavezHa_Tanzim::cmdTaeed, "آيا مجوز تاييد شود ؟", "تاييد مجوز", {}, 2, ""},
        {"approve", 3, 2, &Frm_MojavezHa_Tanzim::cmdTasvib, "آيا مجوز تصويب شود ؟", "تصويب مجوز", {}, 4, ""},
        {"void, the box cancelled", 3, 1, &Frm_MojavezHa_Tanzim::cmdEbtal, "آيا مجوز باطل شود ؟", "ابطال مجوز", {}, 6, ""},
        {"void with a reason", 3, 2, &Frm_MojavezHa_Tanzim::cmdEbtal, "آيا مجوز باطل شود ؟", "ابطال مجوز", {QStringLiteral("تكراري")}, 6,
         "تكراري"},
    };
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled) VALUES (900.101, 3, 1.101, 9.101, 1.101, 104, 0, 0, 0, 0)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        add({"900.101", 2, c.stateBefore});
        // Far more than the warehouse holds: the approval here does not look.
        addRow("950.101", "900.101", "2.101", 999999);
        loginAs(c.user);
        open();
        showRowOf(header(), key("900.101"));
        QPushButton *button = w().*c.button;
        ASSERT_TRUE(button->isEnabled());
        RequestProcedureSpy stock("Sp_CheckMojoodiOK", 1);
        os::ScriptedInputBoxes inputs;
        for (const QString &r : c.reasons)
            inputs.answer(r);
        boxes.clear();
        boxes.answer(6);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown()[0].flags, 524564);
        EXPECT_EQ(storedText("Vaziat", QStringLiteral("MojavezSN = 900.101")).toInt(), c.stateAfter);
        EXPECT_EQ(storedText("MojavezNo", QStringLiteral("MojavezSN = 900.101")), QStringLiteral("530301900"));
        EXPECT_EQ(storedText("IFNULL(DalilEbtal, '')", QStringLiteral("MojavezSN = 900.101")), QString::fromUtf8(c.reasonAfter));
        EXPECT_TRUE(stock.calls.isEmpty());
        EXPECT_EQ(inputs.asked().size(), c.stateAfter == 6 ? 1 : 0);
        EXPECT_EQ(header()(QStringLiteral("Vaziat")).toInt(), c.stateAfter);
        EXPECT_FALSE(button->isEnabled());
    }
}

// ---- the OR flag ----------------------------------------------------------------------------

TEST_F(PermitPreparation, OnlyEveryRightOnTheOrFlagTicksItAndAClearedBoxKeepsAPermit)
{
    struct PrepOrCase {
        const char *name;
        int user;
        std::array<const char *, 5> chain;  // unit, warehouse, type, transaction, counterparty
        QList<bool> clicks;  // ticks and clears before the save
        bool enabled;
        const char *stored;  // the OR flag stored
        bool listed;
    } cases[] = {
        {"the administrator ticks it", 1, {"3.101", "5.101", "3.101", "116", "8.101"}, {true}, true, "1", false},
        {"ticked and cleared", 1, {"3.101", "5.101", "3.101", "116", "8.101"}, {true, false}, true, "null", true},
        {"the clerk cannot tick it", 2, {"1.101", "1.101", "1.101", "104", "1.101"}, {}, false, "null", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loginAs(c.user);
        open();
        newPermit(c.chain[0], c.chain[1], c.chain[2], c.chain[3]);
        EXPECT_EQ(w().Chk_OR->isEnabled(), c.enabled);
        choose(w().dbcTarafeSanad, c.chain[4]);
        for (bool tick : c.clicks) {
            clickBox(w().Chk_OR);
            EXPECT_EQ(w().Chk_OR->isChecked(), tick);
        }
        if (!c.enabled) {
            clickBox(w().Chk_OR);
            EXPECT_FALSE(w().Chk_OR->isChecked());
        }
        boxes.clear();
        save();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        const QString key = dbvalue::toText(scalar(QStringLiteral("SELECT MAX(MojavezSN) FROM tMojavez WHERE TanzimKonandehID = ?"), {c.user}));
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT IFNULL(OR_Mojavez, 'null') FROM tMojavez WHERE MojavezSN = ?"), {key})),
                  QString::fromLatin1(c.stored));
        open();
        EXPECT_EQ(rowKeys(header()).contains(key), c.listed);
    }
}

// ---- the request and OR lists ---------------------------------------------------------------

TEST_F(PermitPreparation, TheRequestListFollowsTheTransaction)
{
    // Internal requests of type 3 between the warehouses both ways, one already used.
    warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET DarkhastForMojavez = 3 WHERE VemakID = 1.101 AND NoeVemakID = 1.101"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, DarkhastForMojavez) "
                                       "VALUES (900.101, 1.101, 1.101, 5, 3)"));
    warehouse().Execute(QStringLiteral(
        "INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID, Vaziat) "
        "VALUES (900.101, 9900, '030301', 3, 1.101, 1.101, 5.101, 1.101, 105, 4), (901.101, 9901, '030301', 3, 1.101, 5.101, 1.101, 1.101, 105, 4), "
        "(902.101, 9902, '030301', 3, 3.101, 1.101, 5.101, 1.101, 105, 4), (903.101, 9903, '030301', 3, 1.101, 1.101, 5.101, 1.101, 105, 4), "
        "(904.101, 9904, '030101', 3, 1.101, 1.101, 5.101, 1.101, 105, 4), (905.101, 9905, '030301', 2, 1.101, 1.101, 5.101, 1.101, 105, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, DarkhastID, Vaziat) "
                                       "VALUES (910.101, 1.101, 1.101, 1.101, 104, '030301', 903.101, 0)"));
    for (int t : {5, 105})
        warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                           "DarkhastKonandeh, Disabled) VALUES (?, 2, 1.101, 1.101, 1.101, ?, 1, 0)"),
                            {key(t == 5 ? "920.101" : "921.101"), t});
    struct PrepRequestCase {
        const char *tarakonesh;
        const char *destination;  // nullptr: none chosen
        QStringList listed;
    } cases[] = {
        {"5", nullptr, {}},
        {"5", "5.101", {"900.101", "902.101", "903.101"}},
        {"105", "5.101", {"901.101"}},
        // by the unit, whatever the date or the warehouses
        {"1", nullptr, {"900.101", "901.101", "904.101"}},
        {"104", nullptr, {}},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tarakonesh) + (c.destination ? " to 5.101" : ""));
        newPermit("1.101", "1.101", "1.101", c.tarakonesh);
        if (c.destination)
            header().Fields()(QStringLiteral("TVemakID")).setValue(key(c.destination));
        w().dbcDarkhast_GotFocus();
        EXPECT_EQ(ours(comboKeys(w().dbcDarkhast)), c.listed);
        press(header(), datalib::CmdAbort);
    }
    // The filter button leaves the field's own list the requests from its date on that no
    // record names.
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    QStringList offered;
    for (const QString &k : comboKeysOf(header().Fields()(QStringLiteral("DarkhastID"))))
        if (k.startsWith(u'9') && k.toDouble() < 10000)  // the test's own keys, not the demo's
            offered << k;
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"900.101", "901.101", "902.101", "905.101"}));
}

TEST_F(PermitPreparation, ANewPermitTakesTheGoodsOfItsRequestThenOfItsOrDocument)
{
    addSparePartsSales();
    open();
    newPermit("34001.101", "5.101", "2.101", "116");
    EXPECT_FALSE(w().DcbOr->isHidden());
    choose(w().dbcTarafeSanad, "8.101");
    focus(w().DcbOr);
    // Those of the warehouse and counterparty no record names yet.
    EXPECT_EQ(ours(comboKeysOf(header().Fields()(QStringLiteral("SefareshID")))), (QStringList{"900.101"}));
    choose(w().DcbOr, "900.101");
    // The internal request, as its field's own list offers it.
    header().Fields()(QStringLiteral("DarkhastID")).setValue(key("2.101"));
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant saved = scalar(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE SefareshID = 900.101"));
    ASSERT_FALSE(dbvalue::isNull(saved));
    // The request's open line first, then the OR document's lines, shown at once.
    QStringList stored;
    for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT DarkhastHaID, KalaID, Tedad, TedadTasvib FROM tMojavezHa WHERE "
                                                                    "MojavezID = ? ORDER BY MojavezHaSN"),
                                                     {saved});
         !rs.eof(); rs.moveNext())
        stored << QStringList{dbvalue::toText(rs.value(0)), dbvalue::toText(rs.value(1)), dbvalue::toText(rs.value(2)),
                              dbvalue::toText(rs.value(3))}
                      .join(u'/');
    EXPECT_EQ(stored, (QStringList{"4.101/4.101/20/20", "900.101/216.101/33/33"}));
    EXPECT_EQ(rows().DataRows(), 2);
}

// A new permit's goods copied from its request and its OR document are part of its save. The
// disk full from the first statement of either copy on (the request's first, or the OR
// document's after the request's went through): nothing of the permit is left for a second
// session to read, and the clerk reads that it was not stored; with room the permit is stored
// with both copies. An edit's save copies nothing: the fault is never reached and the edit is
// stored with the rows as they were.
class PermitPreparationFullDisk : public PermitPreparation {
protected:
    ClosedDisk disk;
};

TEST_F(PermitPreparationFullDisk, ANewPermitIsStoredWithItsCopiedGoodsOrNotAtAll)
{
    addSparePartsSales();
    SecondClerk b(folder.server());
    const auto storedRows = [&b] {
        return b.rows(QStringLiteral("SELECT MojavezHaSN, MojavezID, KalaID, Tedad FROM tMojavezHa ORDER BY MojavezHaSN"));
    };
    const auto stored = [&b, &storedRows] {
        return b.rows(QStringLiteral("SELECT MojavezSN, SefareshID, DarkhastID, Tozih FROM tMojavez ORDER BY MojavezSN")) + storedRows();
    };
    open();
    newPermit("34001.101", "5.101", "2.101", "116");
    choose(w().dbcTarafeSanad, "8.101");
    focus(w().DcbOr);
    choose(w().DcbOr, "900.101");
    header().Fields()(QStringLiteral("DarkhastID")).setValue(key("2.101"));
    saveNewMeetingAFullDisk(w(), {"_sp_AddKalaFromDarkhastToMojavez", "_sp_AddKalaFromORToMojavez"}, stored);
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant saved = scalar(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE SefareshID = 900.101"));
    EXPECT_EQ(b.rows(QStringLiteral("SELECT DarkhastHaID, KalaID, Tedad FROM tMojavezHa WHERE MojavezID = ? ORDER BY MojavezHaSN"), {saved}),
              (QStringList{QStringLiteral("4.101|4.101|20"), QStringLiteral("900.101|216.101|33")}));
    EXPECT_EQ(rows().DataRows(), 2);

    const QStringList rowsSaved = storedRows();
    editNoteMeetingNoCopy(w(), "_sp_AddKalaFromDarkhastToMojavez");
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = ?"), {saved}).toString(), QStringLiteral("ارسال فوري"));
    EXPECT_EQ(storedRows(), rowsSaved);
}

// ---- the menu and the texts -----------------------------------------------------------------

class PermitPreparationMenu : public PermitMenuTest {};

TEST_F(PermitPreparationMenu, TheClerkOpensTheScreenFromTheMenu)
{
    setLauncherWords(QStringLiteral("2"), kClerkPassword);
    mainwindow::mdiMain &main = makeWindow();
    main.show();
    QWidget *opened = openFromMenu(main, "MnuMojavez_Tanzim", "Frm_MojavezHa_Tanzim");
    auto *screen = qobject_cast<Frm_MojavezHa_Tanzim *>(opened);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("منوي تنظيم مجوز"));
    EXPECT_TRUE(screen->Dv_m()->CommandEnabled(datalib::CmdNew));
}

TEST_F(PermitPreparation, TheScreensTextsRunOnTheSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    add({"900.101", 2, 0});
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET OR_Mojavez = 1 WHERE MojavezSN = 900.101"));
    add({"901.101", 2, 0});
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_MojavezHa_Tanzim")});
    ASSERT_EQ(entries.size(), 18u);
    const std::pair<const char *, const char *> values[] = {
        {"{user code}", "2"},       {"{from date}", "030215"}, {"{today}", "030302"},    {"{FVemakID}", "1.101"},
        {"{NoeVemakID}", "1.101"},  {"{TarakoneshID}", "104"}, {"{TVemakID}", "5.101"},  {"{HaveDarkhast}", "3"},
        {"{DepID}", "1.101"},       {"{TarafeSanadID}", "8.101"}, {"{group}", "1.101"}, {"{department}", "1.101"},
        {"{warehouse}", "1.101"},   {"{warehouse type}", "1.101"},
    };
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        QString text = e.text;
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        EXPECT_NO_THROW(translateEntry(e));
        if (e.kind == u"where" && e.text.contains(u"tMojavez.Date")) {
            EXPECT_EQ(ours(keysOf(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE ") + text)), (QStringList{"901.101"}));
        } else if (e.kind == u"where") {
            const QString table = text.contains(u"Vw_OR") ? QStringLiteral("Vw_OR") : text.contains(u"v_darkhast") ? QStringLiteral("v_darkhast")
                                                                                                              : QStringLiteral("TDeparteman");
            EXPECT_NO_THROW(warehouse().Execute(QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + text));
        } else {
            EXPECT_NO_THROW(warehouse().Execute(text));
        }
    }
}

}  // namespace
