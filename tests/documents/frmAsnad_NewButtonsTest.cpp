// The document screen's transaction-type property, its side buttons, the totals box and the
// unload, driven as a user clicks them.

#include "DocumentScreenFixture.h"

#include "platform/os/MessageBox.h"
#include "receiving/FrmaKarteShenasaee.h"
#include "receiving/Screens.h"
#include "receiving/frmKarteShenasaeeHavaleh.h"
#include "session/Rights.h"
#include "session/frmAccess.h"

#include <QCheckBox>
#include <QScopeGuard>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

// A screen another issue builds, registered under its real name: its load notes the
// counterparty handed over, and it gives itself its caption.
class StandInWindow : public QWidget, public core::LoadableScreen {
public:
    explicit StandInWindow(const QString &title) { setWindowTitle(title); }
    void Form_Load() override
    {
        ++loads;
        counterparty = core::session().gPeymankarInfoTarafeSanadID;
    }
    static inline int loads = 0;
    static inline double counterparty = -1;
};

// One whose load the server refuses.
class FailingWindow : public QWidget, public core::LoadableScreen {
public:
    void Form_Load() override { throw DbError(QStringLiteral("جدول مجوزها در دسترس نيست")); }
};

void registerStandIn(const char *name, const QString &title)
{
    core::registerScreen(core::ScreenClass{QString::fromLatin1(name),
                                           [title] { return static_cast<QWidget *>(new StandInWindow(title)); },
                                           core::ScreenPlacement::TopLevel, {}});
}

class frmAsnad_NewButtons : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        StandInWindow::loads = 0;
        StandInWindow::counterparty = -1;
        addDocument("101.101", 1, "030215");
        addDocument("102.101", 1, "030216");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 3.101 WHERE SanadSN = 102.101"));
    }
    void TearDown() override
    {
        for (QWidget *w : core::loadedWindows()) {
            if (dynamic_cast<StandInWindow *>(w))
                delete w;
        }
        DocumentScreenTest::TearDown();
    }
};

TEST_F(frmAsnad_NewButtons, WritingTheTransactionTypeStoresItAndLaysTheWindowOutEvenWhenUnchanged)
{
    frmAsnad_New &w = openFamily(1);
    // The load takes the family without writing the property; the rows grid's formatting
    // has laid the window out for it.
    EXPECT_EQ(w.TarakoneshID(), 1);
    EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
    EXPECT_TRUE(w.cmdErsal->isVisible());

    w.cmdChangeVaziat->hide();
    w.cmdErsal->hide();
    ASSERT_TRUE(w.setProperty("TarakoneshID", 5));
    EXPECT_EQ(w.TarakoneshID(), 5);
    EXPECT_EQ(w.property("TarakoneshID").toInt(), 5);
    EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
    EXPECT_TRUE(w.cmdErsal->isVisible());

    w.cmdChangeVaziat->hide();
    w.cmdErsal->hide();
    w.setProperty("TarakoneshID", 5);
    EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
    EXPECT_TRUE(w.cmdErsal->isVisible());
    // The family stays.
    EXPECT_EQ(w.NoeTarakoneshID, 1);
}

TEST_F(frmAsnad_NewButtons, ThePermitLookUpCallsTheServerOnlyWithANumberAndShowsOnlyAFailure)
{
    ProcedureSpy spy({QStringLiteral("Sp_MojavezInfo")});
    os::ScriptedInputBoxes inputs;
    frmAsnad_New &w = openFamily(101);
    const struct {
        const char *answer;  // nullptr: the box is cancelled
        QStringList calls;
        QStringList messages;
    } cases[] = {
        {nullptr, {}, {}},
        {"", {}, {}},
        {"   ", {}, {}},
        {" 30105001 ", {"Sp_MojavezInfo|30105001"}, {}},
        {"777", {"Sp_MojavezInfo|777"}, {"مجوزي با شماره «777» يافت نشد"}},
        {"12ab", {"Sp_MojavezInfo|12ab"}, {"شماره مجوز بايد عدد باشد"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "cancelled");
        spy.clear();
        boxes.clear();
        if (c.answer)
            inputs.answer(QString::fromUtf8(c.answer));
        click(w.Cmd_MojavezInfo);
        ASSERT_FALSE(inputs.asked().isEmpty());
        EXPECT_EQ(inputs.asked().last().prompt, QStringLiteral("شماره مجوز را وارد نماييد ؟ "));
        EXPECT_EQ(inputs.asked().last().title, QStringLiteral("اطلاعات مجوز"));
        EXPECT_EQ(spy.calls(), c.calls);
        QStringList messages = boxes.texts();
        EXPECT_EQ(messages, c.messages);
    }
}

class DocumentButtons : public OnBothDocumentScreens<frmAsnad_NewButtons> {};

INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentButtons, bothDocumentScreens(), documentScreenName);

TEST_P(DocumentButtons, TheContractorButtonOpensTheViewerOnTheHeadersCounterpartyOrOnZero)
{
    registerStandIn("frmPeymankarInfo", QStringLiteral("اطلاعات پيمانكار"));
    frmAsnad_New &w = openFamily(1);
    showRowOf(*w.DV_aSanad(), key("101.101"));
    click(w.Command1);
    EXPECT_EQ(StandInWindow::loads, 1);
    EXPECT_EQ(StandInWindow::counterparty, 0.0);
    EXPECT_EQ(core::session().gPeymankarInfoTarafeSanadID, 0.0);
    for (QWidget *open : core::loadedWindows()) {
        if (dynamic_cast<StandInWindow *>(open))
            delete open;
    }
    showRowOf(*w.DV_aSanad(), key("102.101"));
    click(w.Command1);
    EXPECT_EQ(StandInWindow::loads, 2);
    EXPECT_DOUBLE_EQ(StandInWindow::counterparty, 3.101);
}

TEST_F(frmAsnad_NewButtons, TheOpenPermitAndReorderPointButtonsWaitForTheirScreensAndOpenThem)
{
    {
        frmAsnad_New &w = openFamily(101);
        EXPECT_FALSE(w.Cmd_DisplayMojavez->isEnabled());
        EXPECT_FALSE(w.CmdProduct_sefareshDate->isEnabled());
        screens.clear();
    }
    registerStandIn("Frm_DisplayMojavez", QStringLiteral("مجوزهاي باز"));
    registerStandIn("Frm_SefareshDate_Products", QStringLiteral("کالاهاي به نقطه سفارش رسيده"));
    frmAsnad_New &w = openFamily(101);
    click(w.Cmd_DisplayMojavez);
    EXPECT_EQ(StandInWindow::loads, 1);
    QWidget *permits = core::findLoadedScreen(QStringLiteral("Frm_DisplayMojavez"));
    ASSERT_NE(permits, nullptr);
    EXPECT_TRUE(permits->isVisible());
    const QList<QStringList> usage = logLines(QStringLiteral("Form"));
    ASSERT_EQ(usage.size(), 1);
    EXPECT_EQ(usage.first(), (QStringList{"4", "Form", "0", "مجوزهاي باز", "", ""}));

    click(w.CmdProduct_sefareshDate);
    EXPECT_EQ(StandInWindow::loads, 2);
    QWidget *reorder = core::findLoadedScreen(QStringLiteral("Frm_SefareshDate_Products"));
    ASSERT_NE(reorder, nullptr);
    EXPECT_TRUE(reorder->isVisible());
    EXPECT_FALSE(reorder->isModal());
    EXPECT_EQ(logLines(QStringLiteral("Form")).size(), 1);
}

// A neighbouring screen that fails to open says so; nothing is logged as used.
TEST_F(frmAsnad_NewButtons, AScreenThatFailsToOpenIsToldAndNotLogged)
{
    core::registerScreen(core::ScreenClass{QStringLiteral("Frm_DisplayMojavez"),
                                           [] { return static_cast<QWidget *>(new FailingWindow); },
                                           core::ScreenPlacement::TopLevel, {}});
    frmAsnad_New &w = openFamily(101);
    click(w.Cmd_DisplayMojavez);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("جدول مجوزها در دسترس نيست")});
    EXPECT_TRUE(logLines(QStringLiteral("Form")).isEmpty());
    for (QWidget *open : core::loadedWindows()) {
        if (dynamic_cast<FailingWindow *>(open))
            delete open;
    }
}

TEST_P(DocumentButtons, InsertAndEditDocumentButtonsDoNothing)
{
    // The insert button is offered for a document drawn on an arrival notice.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 102.101"));
    frmAsnad_New &w = openFamily(1);
    showRow(*w.DV_aSanad(), key("102.101"));
    const QStringList before = listed(w);
    const qint64 statementsBefore = statements();
    click(w.cmdDarj);
    click(w.cmdEslah);
    EXPECT_EQ(statements(), statementsBefore);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(listed(w), before);
    EXPECT_EQ(w.DV_aSanad()->State(), 0);
}

TEST_F(frmAsnad_NewButtons, TheTotalsBoxFollowsItsSetting)
{
    const struct {
        const char *setting;
        bool ticked;
    } cases[] = {{"vbChecked", true}, {"vbUnchecked", false}, {nullptr, false}, {"VBCHECKED", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        clearSettings();
        if (c.setting)
            os::SaveSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum"),
                            QString::fromLatin1(c.setting));
        frmAsnad_New &w = openFamily(101);
        EXPECT_EQ(w.chkSum->isChecked(), c.ticked);
        screens.clear();
    }
}

// The issues window empties the card print's lists when it closes; the others leave them.
// Nothing is saved, the filter box takes any key again and the bound combos are let go.
TEST_F(frmAsnad_NewButtons, TheUnloadEmptiesTheCardListsInTheIssuesWindowOnlyAndSavesNothing)
{
    for (qint32 family : {1, 80, 81, 181, 101}) {
        SCOPED_TRACE(family);
        core::SessionState &s = core::session();
        s.gPrintKartKalaIDs = QStringLiteral("1.101,2.101");
        s.gPrintKartRadifIDs = QStringLiteral("7.101");
        clearSettings();
        frmAsnad_New &w = openFamily(family);
        ASSERT_GT(w.dcbFormTarakoneshID->count(), 0);
        retype(w.txtFilter, QStringLiteral("03/02/01"));
        w.close();
        QApplication::processEvents();
        EXPECT_EQ(s.gPrintKartKalaIDs.isEmpty(), family == 101);
        EXPECT_EQ(s.gPrintKartRadifIDs.isEmpty(), family == 101);
        EXPECT_EQ(savedFromDate(family), QStringLiteral("<none>"));
        EXPECT_EQ(w.dcbFormTarakoneshID->count(), 0);
        EXPECT_EQ(w.DV_aSanad(), nullptr);
        typeInto(w.txtFilter, QStringLiteral("x"));
        EXPECT_TRUE(w.txtFilter->text().endsWith(u'x'));
        screens.clear();
    }
}

}  // namespace

// ------------------------------------------------------------------ the older screen's buttons

namespace {

class frmAsnadButtons : public frmAsnad_NewButtons {
protected:
    void SetUp() override
    {
        frmAsnad_NewButtons::SetUp();
        documentScreen = "frmAsnad";
    }
    void TearDown() override
    {
        core::session().gMaliUser = false;
        frmAsnad_NewButtons::TearDown();
    }
};

TEST_F(frmAsnadButtons, TheCardButtonHandsOverDocumentRowAndTypeAndOpensTheCardWindowOnlyWithBothKeys)
{
    registerStandIn("FrmaKarteShenasaee", QStringLiteral("كارت شناسايي"));
    addRow("111.101", "101.101", "1.101", "3");
    frmAsnad_New &w = openFamily(1);
    ASSERT_TRUE(w.setProperty("TarakoneshID", 5));
    core::SessionState &s = core::session();
    const struct {
        const char *sanad;
        const char *row;  // the row shown; nullptr: the document has none
        int loads;
    } cases[] = {
        {"102.101", nullptr, 0},
        {"101.101", "111.101", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        showRowOf(*w.DV_aSanad(), key(c.sanad));
        if (c.row)
            showRowOf(*w.DV_aRadifeSanad(), key(c.row));
        w.cmdKarteShenasaee->setVisible(true);
        click(w.cmdKarteShenasaee);
        EXPECT_EQ(s.gCardSanadSN, Decimal::parse(QLatin1String(c.sanad)).value());
        EXPECT_EQ(s.gCardRadifeSanadSN, c.row ? Decimal::parse(QLatin1String(c.row)).value() : Decimal());
        // The type of the document shown, not the one picked before it was shown.
        const int shownType = scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"), {key(c.sanad)}).toInt();
        EXPECT_NE(shownType, 5);
        EXPECT_EQ(s.gCardTarakoneshID, shownType);
        EXPECT_EQ(StandInWindow::loads, c.loads);
    }
    // An open card window is brought forward, not opened again.
    click(w.cmdKarteShenasaee);
    EXPECT_EQ(StandInWindow::loads, 1);
}

// The older screen's card button opens the card window for a row of any family, as it
// always did; there the card store decides: an issue row's cards and those of a receipt
// correction without its reference are refused in the server's words and nothing is written,
// a receipt row gets its card. A receipt correction that names its reference draws on that
// reference's cards: the button opens the allocation form on it, as the live screen's does.
TEST_F(frmAsnadButtons, TheCardWindowOpenedOnAnIssueRowIsRefusedItsCards)
{
    receiving::registerReceivingScreens();
    const auto unregister = qScopeGuard([] { core::registerCardForms({}); });
    addDocument("103.101", 104, "030217", "1.101", "1.101", 4);
    addRow("113.101", "103.101", "1.101", "6");
    addRow("111.101", "101.101", "1.101", "6");
    // The corrections are temporary: under the demo warehouse's card switch a document's cards
    // are allocated only while it may still be made final.
    addDocument("104.101", 181, "030217");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 101.101 WHERE SanadSN = 104.101"));
    addRow("114.101", "104.101", "1.101", "6");
    addDocument("105.101", 181, "030217");
    addRow("115.101", "105.101", "1.101", "6");
    enum Opens { RefusedCards, StoredCard, Allocation };
    const struct {
        const char *what;
        qint32 family;
        const char *sanad;
        const char *row;
        Opens opens;
    } cases[] = {
        {"issue row", 101, "103.101", "113.101", RefusedCards},
        {"receipt correction without its reference", 181, "105.101", "115.101", RefusedCards},
        {"receipt correction with its reference", 181, "104.101", "114.101", Allocation},
        {"receipt row", 1, "101.101", "111.101", StoredCard},
    };
    const auto allocation = [] {
        return qobject_cast<receiving::frmKarteShenasaeeHavaleh *>(core::findLoadedScreen(QStringLiteral("frmKarteShenasaeeHavaleh")));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frmAsnad_New &w = openFamily(c.family);
        showRowOf(*w.DV_aSanad(), key(c.sanad));
        showRowOf(*w.DV_aRadifeSanad(), key(c.row));
        w.cmdKarteShenasaee->setVisible(true);
        boxes.clear();
        click(w.cmdKarteShenasaee);
        auto *cards = qobject_cast<receiving::FrmaKarteShenasaee *>(core::findLoadedScreen(QStringLiteral("FrmaKarteShenasaee")));
        if (c.opens == Allocation) {
            EXPECT_EQ(cards, nullptr) << "the card window opened on a receipt correction";
            ASSERT_TRUE(w.cmdChangeVaziat->isEnabled());
            QPointer<receiving::frmKarteShenasaeeHavaleh> form = allocation();
            ASSERT_FALSE(form.isNull()) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(form->isVisible());
            // The correction's own rows, to draw on its reference's cards.
            EXPECT_EQ(form->DV_aRadifeSanad()->DataRows(), 1);
            EXPECT_EQ(dbvalue::toText(form->DV_aRadifeSanad()->Fields()(QStringLiteral("RadifeSanadSN")).Value()),
                      QStringLiteral("114.101"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE RadifeSanadID = ?"), {key(c.row)}).toInt(), 0);
            form->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        EXPECT_EQ(allocation(), nullptr);
        ASSERT_NE(cards, nullptr) << "the button opens the card window";
        showRowOf(*cards->DV_aRadifeSanad(), key(c.row));
        // One card of the whole row: the window asks, the clerk agrees.
        cards->txtNumKart->setText(QStringLiteral("1"));
        cards->txtNumInKart->setText(QStringLiteral("6"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        click(cards->cmdKart);
        const bool stored = c.opens == StoredCard;
        const QStringList shown = boxes.texts();
        ASSERT_EQ(shown.size(), stored ? 1 : 2) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.first(), receiving::FrmaKarteShenasaee::kOneCard);
        if (!stored) {
            EXPECT_TRUE(shown.last().contains(
                QStringLiteral("كارت شناسايي فقط براي رديف رسيد ثبت مي شود")))
                << shown.last().toStdString();
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE RadifeSanadID = ?"), {key(c.row)}).toInt(),
                  stored ? 1 : 0);
        QTest::mouseClick(cards->CmdExit, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::findLoadedScreen(QStringLiteral("FrmaKarteShenasaee")), nullptr);
    }
}

TEST_F(frmAsnadButtons, TheActionAccessReadsTheFirstRowOfAction2001)
{
    frmAsnad_New &w = openFamily(1);
    datalib::FlexGrid *grid = session::accessGrid();
    ASSERT_NE(grid, nullptr);
    const int actionCol = grid->ColIndex(QStringLiteral("ActionID"));
    ASSERT_GE(actionCol, 0);
    ASSERT_GE(grid->Rows(), grid->FixedRows() + 2);
    const int first = grid->FixedRows();
    const auto put = [grid](int row, const char *column, const char *text) {
        grid->setTextMatrix(row, grid->ColIndex(QLatin1String(column)), QLatin1String(text));
    };
    // No row of the action in the demo's list.
    for (int r = 0; r < grid->Rows(); ++r)
        ASSERT_NE(grid->TextMatrix(r, actionCol), QStringLiteral("2001"));
    EXPECT_EQ(w.GetActionAccess(), 8);
    const struct {
        const char *ins, *upd, *del;
        qint32 mask;
    } cases[] = {
        {"0", "0", "0", 8}, {"1", "", "0", 9}, {"", "1", "", 10}, {"0", "0", "1", 12}, {"1", "1", "1", 15}, {"-1", "0", "", 9},
    };
    put(first + 1, "ActionID", "2001");
    put(first + 1, "Ins", "1");
    put(first + 1, "Upd", "1");
    put(first + 1, "Del", "1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        put(first, "ActionID", "2001");
        put(first, "Ins", c.ins);
        put(first, "Upd", c.upd);
        put(first, "Del", c.del);
        // The first row of the action decides; the second is never read.
        EXPECT_EQ(w.GetActionAccess(), c.mask);
    }
    session::frmAccess::instance().RefreshAccess();
}

TEST_F(frmAsnadButtons, TheFinanceUserAddsOneFinancePartPerDocumentAndOneMoneyRowPerRow)
{
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4, VaziyateMali = 1 WHERE SanadSN IN (101.101, 102.101)"));
    addRow("111.101", "101.101", "1.101", "3");
    addRow("112.101", "101.101", "1.101", "4");
    warehouse().Execute(QStringLiteral("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID) VALUES (101.101, 101.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                       "VALUES (111.101, 101.101, 111.101, 1000)"));
    core::session().gMaliUser = true;
    frmAsnad_New &w = openFamily(1);
    ASSERT_TRUE(w.financeUser());
    dataview::CXDataView &finance = *w.DV_aSanadeMali();
    dataview::CXDataView &money = *w.DV_aRialeSanad();
    // The views let the user add; the screen holds each to one row.
    finance.setAccessRight(session::RightAll);
    money.setAccessRight(session::RightAll);
    const struct {
        const char *sanad;
        const char *row;
        bool financeNew;
        bool moneyNew;
    } cases[] = {
        {"101.101", "111.101", false, false},
        {"101.101", "112.101", false, true},
        {"102.101", nullptr, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sanad) + (c.row ? c.row : ""));
        showRowOf(*w.DV_aSanad(), key(c.sanad));
        if (c.row)
            showRowOf(*w.DV_aRadifeSanad(), key(c.row));
        EXPECT_EQ(finance.CommandEnabled(datalib::CmdNew), c.financeNew);
        EXPECT_EQ(money.CommandEnabled(datalib::CmdNew), c.moneyNew);
    }
    // With the view's own rights only, New stays closed on an empty sub-view.
    finance.setAccessRight(session::RightView);
    showRowOf(*w.DV_aSanad(), key("101.101"));
    showRowOf(*w.DV_aSanad(), key("102.101"));
    EXPECT_FALSE(finance.CommandEnabled(datalib::CmdNew));
}

}  // namespace
