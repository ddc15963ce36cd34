// The permit approval screen driven offscreen on the demo folder by the demo's approver,
// user 3: he approves the consumption issues (104) of the central warehouse 1.101, type 1.101,
// that the administrator (user 1) confirms for the clerk (user 2). The clock stands at
// 1403/03/02. Fixture permits use keys from 900.101; the demo's permit 3.101 is dated
// 1403/01/10 with the preparation number 530110001.

#include "RequestScreenFixture.h"
#include "PermitMenuFixture.h"
#include "permits/Frm_MojavezHa_Tasvib.h"
#include "permits/StockFigures.h"
#include "support/corpus/Corpus.h"
#include "support/db/SecondClerk.h"
#include "support/gui/DataViewDriver.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QTabBar>

using namespace vemak;
using namespace vemak::test;

namespace {

const StageBox kTasvibNoRows{"اين مجوز رديف ندارد", 524304, "خطا"};
const StageBox kTasvibAsk{"آيا مجوز تصويب شود ؟", 524564, "تصويب مجوز"};
const StageBox kTasvibVoidAsk{"آيا مجوز باطل شود ؟", 524564, "ابطال مجوز"};
const StageBox kTasvibReturnAsk{"آيا مجوز به مرحله تنظيم برگردد ؟", 524564, "بازگشت مجوز به مرحله تنظيم"};
const StageBox kTasvibCloseAsk{"آيا اين رديف مجوز بسته شود ؟", 524564, "بستن مجوز"};
const StageBox kTasvibNotApproved{"اين مجوز هنوز تصويب نشده است", 524304, "خطا"};
const StageBox kTasvibPriceAsk{"كالاي بدون قيمت در مجوز وجود دارد.آيا مجوز تصويب شود؟", 4, "صدور مجوز"};
const StageBox kTasvibNoNumber{"شماره مجوز ايجاد نشد؛ مجوز تصويب نشد", 524304, "خطا"};
const StageBox kTasvibStale{"وضعيت اين مجوز توسط كاربر ديگري تغيير كرده است", 524304, "خطا"};

class PermitApproval : public RequestScreenTest {
protected:
    void SetUp() override
    {
        RequestScreenTest::SetUp();
        loginAs(3);
    }
    // A consumption permit of the central warehouse that the administrator confirmed.
    void addPermit(const char *permit, int state, const char *date = "030301", int confirmer = 1, int tarakonesh = 104,
                   QVariant orFlag = QVariant())
    {
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                           "TanzimKonandehID, TaeedKonandehID, Vaziat, OR_Mojavez) VALUES (?, 1.101, 1.101, 1.101, ?, ?, 1.101, 2, ?, ?, ?)"),
            {key(permit), tarakonesh, QString::fromLatin1(date), confirmer, state, orFlag});
    }
    void addPermitRow(const char *rowKey, const char *permit, const char *goods, double count)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, 1.101, ?, ?, ?)"),
                            {key(rowKey), key(permit), key(goods), count, count});
    }
    // Permit 900.101 waiting for approval with its one row of 7 (950.101), made afresh.
    void waitingPermitAnew()
    {
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addPermit("900.101", 2);
        addPermitRow("950.101", "900.101", "1.101", 7);
    }
    // What the central warehouse holds of a goods item today, as the stock check reckons it.
    double available(const char *goods)
    {
        QVariant vn, vt, sn, st;
        permits::GetVaredehSadereh(vn, vt, sn, st, key("1.101"), key("1.101"), QStringLiteral("030302"), key(goods));
        return vt.toDouble() - sn.toDouble() - st.toDouble();
    }
    permits::Frm_MojavezHa_Tasvib &open(const QString &alert = {}) { return openStage<permits::Frm_MojavezHa_Tasvib>("Frm_MojavezHa_Tasvib", alert); }
    permits::Frm_MojavezHa_Tasvib &w() { return *static_cast<permits::Frm_MojavezHa_Tasvib *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }
    QStringList listed()
    {
        QStringList keys = rowKeys(header());
        keys.sort();
        return keys;
    }
    void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    int storedState(const char *permit)
    {
        return scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = ?"), {key(permit)}).toInt();
    }
    QVariant storedNumber(const char *permit)
    {
        return scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = ?"), {key(permit)});
    }
    // The demo's permit of 1403/01/10 confirmed by the administrator, its row within stock and
    // priced, so the approval asks one question.
    void confirmDemoPermit()
    {
        warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 2, TaeedKonandehID = 1 WHERE MojavezSN = 3.101"));
        warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = ? WHERE MojavezHaSN = 4.101"),
                            {std::max(0.0, std::min(15.0, available("4.101")))});
        warehouse().Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (900.101, 4.101, 1403, 5000)"));
    }
};

// Who sees what: a kind-2 link from the user's role to the confirming role of the permit's
// confirmer for its warehouse, type and transaction, past confirmation; requests never.
TEST_F(PermitApproval, ListsThePermitsOfSupervisedConfirmersByStateDateAndKind)
{
    addPermit("900.101", 2);
    addPermit("901.101", 4);
    addPermit("902.101", 6);
    addPermit("903.101", 1);                     // not yet confirmed
    addPermit("904.101", 2, "030301", 2);        // a confirmer he does not supervise
    addPermit("905.101", 2, "030301", 1, 104, 1); // a request
    addPermit("906.101", 2, "030220");           // older than ten days
    addPermit("907.101", 2, "030301", 1, 105);   // a transaction the link does not cover
    open();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("صدور مجوز"));
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030223"));
    EXPECT_FALSE(w().chkOnly->isChecked());
    EXPECT_EQ(w().chkOnly->objectName(), QStringLiteral("Chk_onlyTasvib"));
    EXPECT_EQ(w().chkOnly->text(), QStringLiteral("فقط مجوزهاي تصويب نشده"));
    // The demo's second consumption permit, approved on 1403/02/25, is in the range too.
    EXPECT_EQ(listed(), (QStringList{"2.101", "900.101", "901.101", "902.101"}));
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    EXPECT_EQ(listed(), (QStringList{"900.101"}));
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"2.101", "900.101", "901.101", "902.101"}));
    // The header's department list: the units of the user's active preparer roles (none).
    header().Fields()(QStringLiteral("DepID")).RefreshCombo();
    EXPECT_TRUE(comboKeysOf(header().Fields()(QStringLiteral("DepID"))).isEmpty());
}

// Opened from an alert: that one permit, from 1 Farvardin; approved there with the number of
// its own date, in one transaction with the approver and the state.
TEST_F(PermitApproval, AnAlertOpensOnItsPermitAndTheApprovalNumbersItByItsOwnDate)
{
    confirmDemoPermit();
    open(QStringLiteral(" And MojavezSn = 3.101"));
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030101"));
    ASSERT_EQ(listed(), (QStringList{"3.101"}));
    EXPECT_EQ(w().txtDarkhastNO->text(), QStringLiteral("530110001"));
    EXPECT_TRUE(w().cmdTasvib->isEnabled());
    EXPECT_TRUE(w().cmdEbtal->isEnabled());
    EXPECT_FALSE(w().Cmd_Ret_Tanzim->isEnabled());
    EXPECT_TRUE(w().mayApprove());
    RequestProcedureSpy numbering("sp_GetShomarehMojavez");
    boxes.answer(6);
    click(w().cmdTasvib);
    expectStageBoxes({kTasvibAsk});
    ASSERT_EQ(numbering.calls.size(), 1);
    EXPECT_EQ(numbering.calls[0].join(u'|'), QStringLiteral("030110|1.101|1.101|104"));
    EXPECT_EQ(storedState("3.101"), 4);
    EXPECT_EQ(storedNumber("3.101").toLongLong(), 30110001);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TasvibKonandehID FROM tMojavez WHERE MojavezSN = 3.101")).toInt(), 3);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT MojavezDsc FROM v_MojavezAll WHERE MojavezSN = 3.101")).toString().startsWith(u"030110001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AkharinSerial FROM tMojavezShomareh WHERE Seed = 30110")).toInt(), 1);
    EXPECT_EQ(w().txtDarkhastNO->text(), QStringLiteral("30110001"));
    EXPECT_FALSE(w().cmdTasvib->isEnabled());
    EXPECT_FALSE(w().cmdEbtal->isEnabled());
    EXPECT_TRUE(w().Cmd_Ret_Tanzim->isEnabled());
    EXPECT_FALSE(w().Fra_CheckMojoodiOK->isVisible());
}

// The approval rolls back whole when the number is blank or the state change is refused:
// the state, the approver, the preparation number and the series' counter stay.
TEST_F(PermitApproval, ARefusalOrABlankNumberRollsTheApprovalBackAndSaysSo)
{
    struct RollbackCase {
        const char *name;
        bool seriesUsedUp;        // the seed's 999 numbers are taken
        bool approvedElsewhere;   // another session approved the permit first
        StageBox message;
        int numberingCalls;
        int stateAfter;
        qint64 numberAfter;
    };
    const RollbackCase cases[] = {
        {"the seed's numbers used up", true, false, kTasvibNoNumber, 1, 2, 530110001},
        {"another session approved first", false, true, kTasvibStale, 0, 4, 30110001},
    };
    for (const RollbackCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezShomareh; DELETE FROM aGheymateStandard WHERE GhaymatstndSn = 900.101"));
        warehouse().Execute(QStringLiteral("UPDATE tMojavez SET MojavezNo = 530110001, TasvibKonandehID = NULL WHERE MojavezSN = 3.101"));
        confirmDemoPermit();
        if (c.seriesUsedUp)
            warehouse().Execute(QStringLiteral("INSERT INTO tMojavezShomareh (Seed, AkharinSerial) VALUES (30110, 999)"));
        open(QStringLiteral(" And MojavezSn = 3.101"));
        ASSERT_TRUE(w().cmdTasvib->isEnabled());
        if (c.approvedElsewhere) {
            std::shared_ptr<datalib::Connection> other = AdminTest::open("Vemak");
            other->Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 4, TasvibKonandehID = 1, MojavezNo = 30110001 WHERE MojavezSN = 3.101"));
        }
        RequestProcedureSpy numbering("sp_GetShomarehMojavez");
        boxes.clear();
        boxes.answer(6);
        click(w().cmdTasvib);
        expectStageBoxes({kTasvibAsk, c.message});
        EXPECT_EQ(numbering.calls.size(), c.numberingCalls);
        EXPECT_EQ(storedState("3.101"), c.stateAfter);
        EXPECT_EQ(storedNumber("3.101").toLongLong(), c.numberAfter);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezShomareh WHERE Seed = 30110 AND AkharinSerial = 999")).toInt(),
                  c.seriesUsedUp ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("tMojavezShomareh"), QStringLiteral("Seed = 30110 AND AkharinSerial <> 999")), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(TasvibKonandehID, 0) FROM tMojavez WHERE MojavezSN = 3.101")).toInt(),
                  c.approvedElsewhere ? 1 : 0);
        // The screen shows what is stored.
        EXPECT_EQ(header()(QStringLiteral("Vaziat")).toInt(), c.stateAfter);
        EXPECT_EQ(w().cmdTasvib->isEnabled(), c.stateAfter == 2);
    }
}

// Two permits of one date approved in two sessions take two numbers of the date's series.
TEST_F(PermitApproval, TwoSessionsApprovingPermitsOfOneDateTakeTwoNumbers)
{
    const double fits = std::max(0.0, std::min(1.0, available("1.101")));
    addPermit("900.101", 2);
    addPermit("901.101", 2);
    addPermitRow("950.101", "900.101", "1.101", fits);
    addPermitRow("951.101", "901.101", "1.101", fits);
    warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'MojavezKalaPrice'"));
    open();
    std::shared_ptr<datalib::Connection> other = AdminTest::open("Vemak");
    other->BeginTrans();
    qint32 user = 3;
    other->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                  {datalib::SpArg::in(key("901.101"), DbType::Decimal), datalib::SpArg::inOut(user),
                   datalib::SpArg::in(QStringLiteral("030302"), DbType::Text), datalib::SpArg::in(qint16(4), DbType::Int16),
                   datalib::SpArg::in(qint16(2), DbType::Int16)});
    QString number;
    other->CallSP(QStringLiteral("sp_GetShomarehMojavez"),
                  {datalib::SpArg::in(QStringLiteral("030301"), DbType::Text), datalib::SpArg::in(QStringLiteral("1.101"), DbType::Text),
                   datalib::SpArg::in(QStringLiteral("1.101"), DbType::Text), datalib::SpArg::in(QStringLiteral("104"), DbType::Text),
                   datalib::SpArg::inOut(number)});
    other->Execute(QStringLiteral("UPDATE tMojavez SET MojavezNo = ? WHERE MojavezSN = 901.101"), {number.toLongLong()});
    other->CommitTrans();
    EXPECT_EQ(number, QStringLiteral("030301001"));
    showRowOf(header(), key("900.101"));
    boxes.answer(6);
    click(w().cmdTasvib);
    expectStageBoxes({kTasvibAsk});
    EXPECT_EQ(storedNumber("900.101").toLongLong(), 30301002);
    EXPECT_EQ(storedNumber("901.101").toLongLong(), 30301001);
}

// A check that fails shows the goods above stock in front and writes nothing; with the
// approved count lowered in the grid (the requested count stays), the next check passes and
// the frame stays, its list emptied, until "خروج".
TEST_F(PermitApproval, TheStockCheckShowsTheGoodsAboveStockUntilExit)
{
    const double stock = std::max(0.0, available("1.101"));
    addPermit("900.101", 2);
    addPermitRow("950.101", "900.101", "1.101", stock + 100);
    open();
    showRowOf(header(), key("900.101"));
    // The stage buttons lie on the details tab, where the approver presses them.
    w().sstParent->setCurrentIndex(0);
    boxes.clear();
    click(w().cmdTasvib);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w().Fra_CheckMojoodiOK->isVisible());
    EXPECT_EQ(w().Fra_CheckMojoodiOK->title(), QStringLiteral("ليست كالاهايي كه مقدار تصويبي آنها بيشتر از موجودي ميباشند."));
    EXPECT_EQ(w().stockList()->DataRows(), 1);
    EXPECT_EQ(storedState("900.101"), 2);
    EXPECT_TRUE(dbvalue::isNull(storedNumber("900.101")));
    // The frame leaves the tab headers and the stage buttons where a click reaches them, and
    // draws over what it covers; on a small display the form scrolls, as the user would, to
    // bring each into view.
    const auto scrolledTo = [](QWidget *widget) {
        for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
                scroll->ensureWidgetVisible(widget, 0, 0);
                break;
            }
        return widget;
    };
    for (QWidget *clear : std::initializer_list<QWidget *>{w().cmdTasvib, w().cmdEbtal}) {
        ASSERT_TRUE(clear->isVisible()) << clear->objectName().toStdString();
        scrolledTo(clear);
        EXPECT_EQ(w().childAt(clear->mapTo(&w(), clear->rect().center())), clear) << clear->objectName().toStdString();
    }
    QTabBar *tabs = w().sstParent->tabBar();
    scrolledTo(tabs);
    for (int tab = 0; tab < tabs->count(); ++tab)
        EXPECT_EQ(w().childAt(tabs->mapTo(&w(), tabs->tabRect(tab).center())), tabs) << tab;
    EXPECT_TRUE(w().Fra_CheckMojoodiOK->autoFillBackground());
    EXPECT_GT(w().Fra_CheckMojoodiOK->height(), w().Fra_CheckMojoodiOK->minimumSizeHint().height() / 2);

    showRowOf(rows(), key("950.101"));
    press(rows(), datalib::CmdEdit);
    ASSERT_EQ(rows().State(), 2);
    typeCell(rows(), QStringLiteral("TedadTasvib"), QString::number(stock));
    press(rows(), datalib::CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TedadTasvib FROM tMojavezHa WHERE MojavezHaSN = 950.101")).toDouble(), stock);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tedad FROM tMojavezHa WHERE MojavezHaSN = 950.101")).toDouble(), stock + 100);

    boxes.clear();
    boxes.answer(7);
    click(w().cmdTasvib);
    expectStageBoxes({kTasvibAsk});
    EXPECT_TRUE(w().Fra_CheckMojoodiOK->isVisible());
    EXPECT_EQ(w().stockList()->DataRows(), 0);
    EXPECT_EQ(storedState("900.101"), 2);
    click(w().Cmd_Exit);
    EXPECT_FALSE(w().Fra_CheckMojoodiOK->isVisible());
}

// Goods a permit brings in need no stock: a purchase receipt permit (transaction 1) for goods
// the central warehouse holds none of goes through preparation, confirmation and approval,
// while a consumption issue permit (104) for the same goods is refused at approval. The clerk
// sends each for confirmation and the administrator confirms it through the workflow; the
// approver approves on the screen.
TEST_F(PermitApproval, APermitThatBringsGoodsInNeedsNoStockOneThatTakesThemOutDoes)
{
    const char *goods = "13.101";
    ASSERT_EQ(available(goods), 0.0);
    // No price question: the goods' price is not what is tried here.
    warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'MojavezKalaPrice'"));
    const struct {
        const char *name;
        int tarakonesh;
        bool approved;
    } cases[] = {
        {"a purchase receipt permit", 1, true},
        {"a consumption issue permit", 104, false},
    };
    int serial = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        const QByteArray permit = QByteArray::number(920 + serial) + ".101";
        const QByteArray row = QByteArray::number(960 + serial) + ".101";
        ++serial;
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                           "TanzimKonandehID, Vaziat) VALUES (?, 1.101, 1.101, 1.101, ?, '030301', 1.101, 2, 0)"),
            {key(permit.constData()), c.tarakonesh});
        addPermitRow(row.constData(), permit.constData(), goods, 25);
        std::shared_ptr<datalib::Connection> other = AdminTest::open("Vemak");
        const auto move = [&](qint32 user, int to, int from) {
            other->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                          {datalib::SpArg::in(key(permit.constData()), DbType::Decimal), datalib::SpArg::inOut(user),
                           datalib::SpArg::in(QStringLiteral("030301"), DbType::Text), datalib::SpArg::in(qint16(to), DbType::Int16),
                           datalib::SpArg::in(qint16(from), DbType::Int16)});
        };
        move(2, 1, 0);  // the clerk sends it for confirmation
        move(1, 2, 1);  // the administrator confirms it
        ASSERT_EQ(storedState(permit.constData()), 2);

        open();
        showRowOf(header(), key(permit.constData()));
        ASSERT_TRUE(w().cmdTasvib->isEnabled());
        // The approver prepares for no unit, yet sees the unit that issued the permit.
        EXPECT_TRUE(w().dbcDepID->list().isEmpty());
        EXPECT_EQ(w().dbcDepID->Text(), scalar(QStringLiteral("SELECT DepName FROM TDeparteman WHERE DepID = 1.101")).toString());
        EXPECT_FALSE(w().dbcDepID->Text().isEmpty());
        EXPECT_TRUE(datalib::DataCombo::keysEqual(w().dbcDepID->BoundText(), key("1.101")));
        w().sstParent->setCurrentIndex(0);
        boxes.clear();
        boxes.answer(6);
        click(w().cmdTasvib);
        if (c.approved) {
            expectStageBoxes({kTasvibAsk});
            EXPECT_FALSE(w().Fra_CheckMojoodiOK->isVisible());
            EXPECT_EQ(storedState(permit.constData()), 4);
            EXPECT_FALSE(dbvalue::isNull(storedNumber(permit.constData())));
            EXPECT_EQ(scalar(QStringLiteral("SELECT TasvibKonandehID FROM tMojavez WHERE MojavezSN = ?"), {key(permit.constData())})
                          .toInt(),
                      3);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(w().Fra_CheckMojoodiOK->isVisible());
            EXPECT_EQ(w().stockList()->DataRows(), 1);
            EXPECT_EQ(storedState(permit.constData()), 2);
            EXPECT_TRUE(dbvalue::isNull(storedNumber(permit.constData())));
        }
    }
}

struct TasvibActionCase {
    const char *name;
    int state;
    bool withRows;
    enum Action { Approve, Void, Return, Close } action;
    QList<int> answers;
    QList<StageBox> boxes;
    int stateAfter;
    const char *call = nullptr;  // the procedure's recorded arguments; nullptr: not called
    bool closedAfter = false;
};

// Void, return and row closing with their questions, refusals and flags; the price warning
// once per row without a price.
TEST_F(PermitApproval, VoidReturnAndRowClosingAskAndCallTheWorkflow)
{
    using A = TasvibActionCase;
    // The first and last goods have no price for 1403, the second has.
    warehouse().Execute(QStringLiteral("DELETE FROM aGheymateStandard WHERE KalaID IN (1.101, 3.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (901.101, 2.101, 1403, 7000)"));
    const TasvibActionCase cases[] = {
        {"approve without rows", 2, false, A::Approve, {}, {kTasvibNoRows}, 2},
        {"approve, No to the second price question", 2, true, A::Approve, {6, 6, 7}, {kTasvibAsk, kTasvibPriceAsk, kTasvibPriceAsk}, 2},
        {"void without rows", 2, false, A::Void, {}, {kTasvibNoRows}, 2},
        {"void answered No", 2, true, A::Void, {7}, {kTasvibVoidAsk}, 2},
        {"void with the box cancelled", 2, true, A::Void, {6}, {kTasvibVoidAsk}, 6, "900.101|3|030302|6|2|"},
        {"return without rows", 4, false, A::Return, {}, {kTasvibNoRows}, 4},
        {"return answered No", 4, true, A::Return, {7}, {kTasvibReturnAsk}, 4},
        {"return", 4, true, A::Return, {6}, {kTasvibReturnAsk}, 0, "900.101|3|030302|"},
        {"close without rows", 4, false, A::Close, {}, {kTasvibNoRows}, 4},
        {"close a row of a permit not approved", 2, true, A::Close, {}, {kTasvibNotApproved}, 2},
        {"close answered No", 4, true, A::Close, {7}, {kTasvibCloseAsk}, 4},
        {"close", 4, true, A::Close, {6}, {kTasvibCloseAsk}, 4, "950.101|1", true},
    };
    for (const TasvibActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addPermit("900.101", c.state);
        if (c.withRows) {
            addPermitRow("950.101", "900.101", "1.101", 0);
            addPermitRow("951.101", "900.101", "2.101", 0);
            addPermitRow("952.101", "900.101", "3.101", 0);
        }
        open();
        showRowOf(header(), key("900.101"));
        if (c.withRows)
            showRowOf(rows(), key("950.101"));
        const char *procedure = c.action == A::Return  ? "Sp_RetToTanzim"
                                : c.action == A::Close ? "_sp_Close_MojavezHa"
                                                       : "_sp_Change_Vaziyat_Mojavez";
        RequestProcedureSpy spy(procedure, c.action == A::Void ? 6 : c.action == A::Close ? 2 : 4);
        os::ScriptedInputBoxes inputs;
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        switch (c.action) {
        case A::Approve:
            ASSERT_TRUE(w().cmdTasvib->isEnabled());
            click(w().cmdTasvib);
            break;
        case A::Void:
            ASSERT_TRUE(w().cmdEbtal->isEnabled());
            click(w().cmdEbtal);
            break;
        case A::Return:
            ASSERT_TRUE(w().Cmd_Ret_Tanzim->isEnabled());
            click(w().Cmd_Ret_Tanzim);
            break;
        case A::Close:
            // An open row of a permit the user may approve offers the button; no row, none.
            ASSERT_EQ(w().cmdCloseMojavezHa->isEnabled(), c.withRows);
            if (c.withRows)
                click(w().cmdCloseMojavezHa);
            else
                w().cmdCloseMojavezHa_Click();
            break;
        }
        expectStageBoxes(c.boxes);
        if (c.call) {
            ASSERT_EQ(spy.calls.size(), 1);
            EXPECT_EQ(spy.calls[0].join(u'|'), QString::fromUtf8(c.call));
        } else if (c.action != A::Approve) {
            EXPECT_TRUE(spy.calls.isEmpty());
        }
        EXPECT_EQ(inputs.asked().size(), c.action == A::Void && c.call ? 1 : 0);
        for (const os::InputRequest &r : inputs.asked()) {
            EXPECT_EQ(r.prompt, QStringLiteral("لطفاً دلايل ابطال اين مجوز را وارد نماييد"));
            EXPECT_EQ(r.title, QStringLiteral("ابطال مجوز"));
        }
        EXPECT_EQ(storedState("900.101"), c.stateAfter);
        if (c.action == A::Void && c.call) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT DalilEbtal FROM tMojavez WHERE MojavezSN = 900.101")).toString(), QString());
        }
        EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = 900.101 AND Res1f = 1")), c.closedAfter ? 1 : 0);
        if (c.withRows) {
            EXPECT_EQ(rows()(QStringLiteral("VaziatBaz")).toString(), c.closedAfter ? QStringLiteral("بسته") : QStringLiteral("باز"));
        }
        // A closed row keeps the button disabled; the stage buttons follow the state shown.
        if (c.closedAfter) {
            EXPECT_FALSE(w().cmdCloseMojavezHa->isEnabled());
        }
        // (A permit returned to preparation leaves the list: the next one is shown.)
        const bool same = dbvalue::toText(header()(QStringLiteral("MojavezSN"))) == QStringLiteral("900.101");
        EXPECT_EQ(same, c.stateAfter != 0);
        const int shown = header()(QStringLiteral("Vaziat")).toInt();
        if (same) {
            EXPECT_EQ(shown, c.stateAfter);
        }
        EXPECT_EQ(w().cmdTasvib->isEnabled(), shown == 2);
        EXPECT_EQ(w().cmdEbtal->isEnabled(), shown == 2);
        EXPECT_EQ(w().Cmd_Ret_Tanzim->isEnabled(), shown == 4);
    }
}

// Rows and approved counts change only while the permit waits for approval.
TEST_F(PermitApproval, RowsAreEditableOnlyWhileThePermitWaitsForApproval)
{
    const std::pair<const char *, int> permits[] = {{"900.101", 2}, {"901.101", 4}, {"902.101", 6}};
    for (const auto &[permit, state] : permits) {
        addPermit(permit, state);
        addPermitRow(QByteArray(permit).replace("90", "95").constData(), permit, "1.101", 0);
    }
    open();
    for (const auto &[permit, state] : permits) {
        SCOPED_TRACE(permit);
        showRowOf(header(), key(permit));
        for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
            EXPECT_EQ(rows().CommandEnabled(command), state == 2) << command;
        EXPECT_EQ(header().CommandEnabled(datalib::CmdEdit), state == 2);
        // The clerks delete no permit header.
        EXPECT_FALSE(header().CommandEnabled(datalib::CmdDelete));
        // An open row of a permit he may approve can be closed.
        EXPECT_TRUE(w().cmdCloseMojavezHa->isEnabled());
    }
    // Without the update right on the rows: no Edit, and no row closing.
    setClerkRights("tMojavezHa", 13);
    open();
    for (const auto &[permit, state] : permits) {
        SCOPED_TRACE(permit);
        showRowOf(header(), key(permit));
        EXPECT_FALSE(rows().CommandEnabled(datalib::CmdEdit));
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdDelete), state == 2);
        EXPECT_FALSE(w().cmdCloseMojavezHa->isEnabled());
    }
}

// Two clerks: A has the approval screen on a permit waiting for approval and changes its rows;
// B approves, voids or returns it from another session first, leaving the rows as they were
// (so the row's own values do not stop A). A's row write is refused with the stage's message
// inside the write, and B's state and the approved count stay: once a permit moved on, its
// rows change only through the stage procedures.
TEST_F(PermitApproval, RowsOfAPermitAnotherClerkMovedOnAreNotWrittenByAStaleScreen)
{
    enum Write { EditCount, DeleteRow };
    const struct {
        const char *what;
        int movedTo;
        Write write;
    } cases[] = {
        {"approved, A edits the approved count", 4, EditCount},
        {"voided, A edits the approved count", 6, EditCount},
        {"returned to preparation, A deletes the row", 0, DeleteRow},
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        waitingPermitAnew();
        open();
        showRowOf(header(), key("900.101"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        readChangeSave(
            b,
            [&] {
                if (c.write == EditCount) {
                    showRowOf(rows(), key("950.101"));
                    press(rows(), datalib::CmdEdit);
                    typeCell(rows(), QStringLiteral("TedadTasvib"), QStringLiteral("3"));
                } else {
                    showRowOf(rows(), key("950.101"));
                }
            },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ?, TasvibKonandehID = 3 WHERE MojavezSN = 900.101"),
                              {c.movedTo});
            },
            [&] { press(rows(), c.write == DeleteRow ? datalib::CmdDelete : datalib::CmdSave); });
        EXPECT_TRUE(boxes.texts().contains(QString::fromUtf8(kTasvibStale.text))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(storedState("900.101"), c.movedTo);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = 900.101")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT TedadTasvib FROM tMojavezHa WHERE MojavezHaSN = 950.101")).toDouble(), 7.0);
    }
}

// The approver's own header edit while the permit waits for approval (state 2) is saved; the
// same edit after another clerk approved or voided the permit is refused inside the write with
// the stage's message, and B's state stays. The header is built view-only (mask 8), which
// outranks the screen's own Edit rule; the view is given the update right here, as a site
// that opens the header would, so the state guard's part is what is shown.
TEST_F(PermitApproval, TheHeaderEditedWaitingForApprovalIsSavedUnlessAnotherClerkMovedItOn)
{
    const struct {
        const char *what;
        int movedTo;  // -1: nobody moves it
    } cases[] = {{"nobody else", -1}, {"approved meanwhile", 4}, {"voided meanwhile", 6}};
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        waitingPermitAnew();
        readChangeSave(
            b,
            [&] {
                open();
                header().setAccessRight(15);
                showRowOf(header(), key("900.101"));
                boxes.clear();
                press(header(), datalib::CmdEdit);
                ASSERT_EQ(header().State(), 2) << boxes.texts().join(u'|').toStdString();
                w().sstParent->setCurrentIndex(0);
                retype(w().txtTozih, QStringLiteral("با بارنامه"));
            },
            [&](datalib::Connection &other) {
                if (c.movedTo >= 0)
                    other.Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ?, TasvibKonandehID = 3 WHERE MojavezSN = 900.101"),
                                  {c.movedTo});
            },
            [&] { press(header(), datalib::CmdSave); });
        const bool moved = c.movedTo >= 0;
        EXPECT_EQ(boxes.texts(), moved ? QStringList{QString::fromUtf8(kTasvibStale.text)} : QStringList{});
        EXPECT_EQ(storedState("900.101"), moved ? c.movedTo : 2);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = 900.101"))),
                  moved ? QString() : QStringLiteral("با بارنامه"));
        screen.reset();
    }
}

// The texts the approval screen sends, with the approver's values.
TEST_F(PermitApproval, TheScreensTextsTranslateAndRunOnTheSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addPermit("900.101", 2);
    addPermit("901.101", 1);
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_MojavezHa_Tasvib")});
    ASSERT_EQ(entries.size(), 6u);
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        EXPECT_NO_THROW(translateEntry(e));
        QString text = e.text;
        // The department list names the preparer's units: the clerk's.
        const bool departments = e.text.startsWith(u"DepID");
        const std::pair<const char *, const char *> values[] = {
            {"{user code}", departments ? "2" : "3"}, {"{from date}", "030223"}, {"{today}", "030302"},
            {"{permit key}", "900.101"}, {"{number}", "30301001"}, {"{MojavezSN}", "900.101"}};
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        if (departments) {
            QStringList deps;
            for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT DepID FROM TDeparteman WHERE ") + text); !rs.eof(); rs.moveNext())
                deps << dbvalue::toText(rs.value(0));
            deps.sort();
            EXPECT_EQ(deps, (QStringList{"1.101", "34001.101"}));
        } else if (e.kind == u"where") {
            QStringList keys;
            for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE ") + text); !rs.eof(); rs.moveNext())
                keys << dbvalue::toText(rs.value(0));
            EXPECT_EQ(ours(keys), (QStringList{"900.101"}));
        } else if (e.kind == u"statement") {
            warehouse().Execute(text);
            EXPECT_EQ(storedNumber("900.101").toLongLong(), 30301001);
        } else {
            EXPECT_FALSE(warehouse().Execute(text).eof());
        }
    }
}

// The demo's confirmed consumption permits on the day the folder is made: one approved
// above the central warehouse's stock, one within it.
TEST_F(PermitApproval, TheDemoHoldsAConfirmedPermitAboveStockAndOneWithin)
{
    clock.set(QDateTime(QDate::currentDate(), QTime(10, 30)));
    const auto goodsAbove = [this](const char *permit) {
        return warehouse()
            .SPRecordset(QStringLiteral("Sp_CheckMojoodiOK"), {datalib::SpArg::in(key(permit), DbType::Decimal)})
            .recordCount();
    };
    EXPECT_EQ(goodsAbove("7.101"), 1);
    EXPECT_EQ(goodsAbove("38001.101"), 0);
    for (const char *permit : {"7.101", "38001.101"}) {
        EXPECT_EQ(storedState(permit), 2) << permit;
        EXPECT_EQ(scalar(QStringLiteral("SELECT TaeedKonandehID FROM tMojavez WHERE MojavezSN = ?"), {key(permit)}).toInt(), 1);
    }
    // The clerk's sales request waiting for user 3's confirmation.
    EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezSN = 38002.101 AND Vaziat = 1 AND OR_Mojavez = 1")), 1);
}

class PermitApprovalMenu : public PermitMenuTest {};

// The demo's approver, a clerk, opens the approval under its menu item's caption and the
// request confirmation under its own, each with one usage line; a second choice of the
// request item focuses the open window.
TEST_F(PermitApprovalMenu, TheApproverOpensBothScreensFromTheMenu)
{
    // The approver works at the factory only here, so the login asks for no location.
    openCommon()->Execute(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = 3 AND SystemLocationID <> 1.101"));
    ASSERT_TRUE(session::securityAgent().setPassword(*core::session().gSecurityConnection, 3, kClerkPassword));
    setLauncherWords(QStringLiteral("3"), kClerkPassword);
    mainwindow::mdiMain &main = makeWindow();
    main.show();
    const qint64 approvals = logLines(QStringLiteral("Form"));
    QWidget *approval = openFromMenu(main, "MnuMojavez_Tasvib", "Frm_MojavezHa_Tasvib");
    ASSERT_NE(qobject_cast<permits::Frm_MojavezHa_Tasvib *>(approval), nullptr);
    EXPECT_EQ(approval->windowTitle(), QStringLiteral("منوي تصويب مجوز"));
    EXPECT_EQ(logLines(QStringLiteral("Form")), approvals + 1);
    const qint64 requests = logLines(QStringLiteral("TaeedDarkhastForm"));
    QWidget *request = openFromMenu(main, "OR_Requests_Taeed", "Frm_ORRequests_Taeed");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->windowTitle(), QStringLiteral("تاييد درخواست"));
    EXPECT_EQ(logLines(QStringLiteral("TaeedDarkhastForm")), requests + 1);
    EXPECT_EQ(openFromMenu(main, "OR_Requests_Taeed", "Frm_ORRequests_Taeed"), request);
}

}  // namespace
