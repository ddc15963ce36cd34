// The older document screen frmAsnad, opened as nothing in the program opens it: through the
// registry by its class name after the hand-over values are set. Its families, lists, views and
// layout by type, the finance-side user, and what tells it from frmAsnad_New (the profile).

#include "DocumentScreenFixture.h"

#include "core/WorkingDate.h"
#include "mainwindow/MenuTree.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/ProcedureSpy.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <cstring>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;
using documents::kIssues;
using documents::kOpeningStock;
using documents::kReceipts;

namespace {

// Fixture for the older document screen. On top of the shared document-screen setup it adds layout
// types and references, and four documents of the single-type families 80, 81, 181 and 20. Each of
// those families then has something of its own to list.
class frmAsnadOlder : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // Each of these eleven ids appears as a type in kOlderLayoutCases below, next to the types
        // the shared setup already knows.
        addLayoutTypesAndReferences({8, 13, 19, 108, 110, 112, 118, 119, 120, 121, 122});
        // The last argument is 4 for 908.101 and 1 for the other three. The family-list test
        // expects each of these keys to be listed by the family whose number is its type, and
        // 911.101 (type 20) also by family 1.
        addDocument("908.101", 80, "030101", "1.101", "1.101", 4);
        addDocument("909.101", 81, "030218", "1.101", "1.101", 1);
        addDocument("910.101", 181, "030219", "1.101", "1.101", 1);
        addDocument("911.101", 20, "030220", "1.101", "1.101", 1);
    }
    void TearDown() override
    {
        // Windows are closed before gMaliUser is put back. Several tests set it to true, and a
        // window that outlived the test would keep the finance-user view it opened with.
        screens.clear();
        core::session().gMaliUser = false;
        DocumentScreenTest::TearDown();
    }

    // The older window as a caller opens it: the hand-over values, then the registry's load.
    frmAsnad_New &openOlder(qint32 family, qint32 type = -1)
    {
        // With no type given, the family doubles as the type. openOlder(101) sets both values to
        // 101, while openOlder(kIssues, 116) sets type 116 under family kIssues.
        core::session().gTarakoneshID = type < 0 ? family : type;
        // The registry keys windows by NoeTarakoneshID (checked in the first test), so the family
        // alone decides whether a second open finds an existing window.
        core::session().gNoeTarakoneshID = family;
        // The class name asked for is frmAsnad, but the object is a frmAsnad_New carrying the
        // older profile; the first test checks this with profile().
        return openScreen<frmAsnad_New>("frmAsnad");
    }
    static void showType(frmAsnad_New &w, qint32 type)
    {
        // The warehouse type is bound to 1.101 before the type, so the layout for the type is
        // worked out with a warehouse type present.
        w.dcbNoeVemakID->setBoundText(key("1.101"));
        w.dcbTarakoneshID->setBoundText(type);
        // QObject::setProperty returns true only for a declared Q_PROPERTY, so this also asserts
        // that TarakoneshID is a real property of the window rather than a dynamic one.
        ASSERT_TRUE(w.setProperty("TarakoneshID", type));
        // Queued events are processed so that visibility and label changes caused by the new type
        // are in place before the caller checks them.
        QApplication::processEvents();
    }
    static QStringList offered(dataview::CXDataView &dv, const char *field)
    {
        // The combo is refreshed first, so the offered keys reflect rows changed earlier in the
        // test, such as the stocktaking row inserted in the warehouse-type check.
        dv.Fields()(QLatin1String(field)).RefreshCombo();
        return offeredKeys(dv, QLatin1String(field));
    }
    static QStringList fieldNames(dataview::CXDataView &dv)
    {
        QStringList names;
        // Fields are counted from 1 here, so the loop runs from 1 to Count inclusive.
        for (int i = 1; i <= dv.Fields().Count(); ++i)
            names << dv.Fields()(i).Name();
        return names;
    }
};

bool olderHas(const char *letters, char letter)
{
    // Spaces in the layout strings are harmless because only the given letter is searched. A '\0'
    // letter would always match, since strchr finds the terminator, but every caller passes a
    // capital letter.
    return std::strchr(letters, letter) != nullptr;
}

// Checks that the older screen is reachable only through the registry. It is registered as an MDI
// child keyed by family, no menu entry names it, and each family gets its own window, found again
// by family.
TEST_F(frmAsnadOlder, OpensThroughTheRegistryByItsClassNameOneWindowPerFamilyAndNoMenuOpensIt)
{
    for (const char *name : {"frmAsnad"}) {
        SCOPED_TRACE(name);
        const core::ScreenClass *c = core::screenClass(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->placement, core::ScreenPlacement::MdiChild);
        EXPECT_EQ(c->keyProperty, QByteArray("NoeTarakoneshID"));
        for (const mainwindow::MenuEntry &e : mainwindow::menuTable()) {
            // A null screen or screen2 is compared as the empty name, so entries without a target
            // never match.
            EXPECT_STRNE(e.screen ? e.screen : "", name) << e.name;
            EXPECT_STRNE(e.screen2 ? e.screen2 : "", name) << e.name;
        }
    }
    const mainwindow::MenuEntry *special = mainwindow::menuEntry(QStringLiteral("mnuSpe_Items"));
    ASSERT_NE(special, nullptr);
    // mnuSpe_Items exists but carries no command, so it does not open this screen either.
    EXPECT_FALSE(special->hasCommand());

    // Two families give two separate windows, because the key property differs: 1 versus 101.
    frmAsnad_New &receipts = openOlder(1);
    frmAsnad_New &issues = openOlder(101);
    EXPECT_EQ(core::screenClassName(&receipts), QStringLiteral("frmAsnad"));
    EXPECT_EQ(&receipts.profile(), &documents::kOlderDocumentScreen);
    EXPECT_EQ(receipts.windowTitle(), QStringLiteral("رسيد ها"));
    EXPECT_EQ(issues.windowTitle(), QStringLiteral("حواله ها"));
    // A second load of a family finds and focuses its window.
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmAsnad"), 1), &receipts);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmAsnad"), 101), &issues);
    // Looking the family up under the live class name finds nothing, so the older windows are
    // registered only under frmAsnad.
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmAsnad_New"), 1), nullptr);
    core::focusScreen(&receipts);
    // focusScreen must make the window active; qWaitForWindowActive waits for that with its
    // default timeout.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&receipts));
}

TEST_F(frmAsnadOlder, EachFamilyListsOffersAndAllowsItsOwn)
{
    // Full rights on all five family items for group 1.101, so any mask below 15 in the table
    // comes from the family itself and not from missing rights.
    for (const char *name : {"mnuResid", "mnuHavaleh", "mnuMojoodieAvaleDoreh", "mnuEslahiehHavaleh", "mnuEslahiehResid"})
        setGroupRight("1.101", QString::fromLatin1(name), true, true, true);
    // One case per family: the keys that must and must not be listed, the types the type combo
    // must and must not offer, whether that combo is open, the header and row access masks, grid
    // editing, and whether Command1 and the card button show.
    const struct {
        qint32 family;
        QStringList listed, notListed, types, notTypes;
        bool typeEnabled;
        int headerMask, rowsMask;
        bool gridEditing, contractor, card;
    } cases[] = {
        {1, {"902.101", "906.101", "911.101"}, {"901.101", "908.101"}, {"1", "3"}, {"101", "14"}, true, 15, 15, true, true, true},
        {101, {"900.101", "901.101", "905.101"}, {"902.101", "909.101"}, {"101", "104"}, {"1", "114"}, true, 15, 15, true, true, true},
        {80, {"908.101"}, {"902.101"}, {"80"}, {"1"}, false, 15, 15, true, false, false},
        {81, {"909.101"}, {"901.101"}, {"81"}, {"101"}, false, 15, 4, false, false, false},
        {181, {"910.101"}, {"902.101"}, {"181"}, {"1"}, false, 15, 4, false, false, false},
        // One type of its own: view only, and only that type.
        {20, {"911.101"}, {"902.101"}, {"20"}, {"1"}, false, 8, 8, true, false, false},
        {9999, {}, {"902.101", "911.101"}, {}, {"1", "20"}, false, 8, 8, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        // Each case starts with no window open, so openOlder builds a fresh window for the family.
        screens.clear();
        frmAsnad_New &w = openOlder(c.family);
        dataview::CXDataView &header = *w.DV_aSanad();
        const QStringList keys = listed(w);
        for (const QString &k : c.listed)
            EXPECT_TRUE(keys.contains(k)) << k.toStdString();
        for (const QString &k : c.notListed)
            EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        const QStringList types = offered(header, "TarakoneshID");
        for (const QString &t : c.types)
            EXPECT_TRUE(types.contains(t)) << t.toStdString();
        for (const QString &t : c.notTypes)
            EXPECT_FALSE(types.contains(t)) << t.toStdString();
        // An empty expected list means the combo must offer nothing at all, not merely lack the
        // named types.
        if (c.types.isEmpty())
            EXPECT_TRUE(types.isEmpty());
        // A window of one type never opens its type box.
        const datalib::DvField &type = header.Fields()(QStringLiteral("TarakoneshID"));
        // The type field is closed only when both LockInsert and LockUpdate are set. For family 1
        // at least one lock is off, and the box stays open.
        EXPECT_EQ(type.LockInsert() && type.LockUpdate(), !c.typeEnabled);
        if (!c.typeEnabled)
            EXPECT_FALSE(w.dcbTarakoneshID->isEnabled());
        EXPECT_EQ(header.AccessRight(), c.headerMask);
        EXPECT_EQ(w.DV_aRadifeSanad()->AccessRight(), c.rowsMask);
        EXPECT_EQ(w.DV_aRadifeSanad()->EditInGrid(), c.gridEditing);
        EXPECT_FALSE(header.EditInGrid());
        EXPECT_EQ(w.Command1->isVisible(), c.contractor);
        // The administrators hold exactly 8 on the card screen.
        EXPECT_EQ(w.cmdKarteShenasaee->isVisible(), c.card);
        if (c.card)
            EXPECT_EQ(w.cmdKarteShenasaee->text(), QStringLiteral("درج كارت"));
        // The finance-side view is absent for a user who is not a finance user, and its grid stays
        // hidden.
        EXPECT_EQ(w.DV_aSanadeMali(), nullptr);
        EXPECT_FALSE(w.picGrid2->isVisible());
    }
    // More than view on the card screen: no card button.
    setGroupRight("1.101", QStringLiteral("FrmaKarteShenasaee"), true, true, true);
    screens.clear();
    EXPECT_FALSE(openOlder(1).cmdKarteShenasaee->isVisible());
}

// The older screen takes its from-date from the one saved by the live screen's filter. An unusable
// saved value falls back to 030101. In the year 1399 the list's end runs into the first day of
// 1400.
TEST_F(frmAsnadOlder, TheFromDateIsTheLiveScreensSavedOneAndTheYear1399ListsInto1400)
{
    frmAsnad_New &live = openFamily(101);
    // The typed 03/02/05 is saved as 030205, the form the older screen then reads back as its
    // from-date.
    retype(live.txtFilter, QStringLiteral("03/02/05"));
    click(live.cmdFilter);
    ASSERT_EQ(savedFromDate(101), QStringLiteral("030205"));
    const frmAsnad_New &issues = openOlder(101);
    EXPECT_EQ(issues.listFromDate(), QStringLiteral("030205"));
    EXPECT_EQ(issues.listToDate(), QStringLiteral("040101"));
    // Both saved values are refused when read, and the window lists from 030101 instead.
    for (const char *invalid : {"031340", "abc"}) {
        saveFromDate(1, QString::fromLatin1(invalid));
        screens.clear();
        EXPECT_EQ(openOlder(1).listFromDate(), QStringLiteral("030101")) << invalid;
    }

    screens.clear();
    core::SetWorkingDate(QDate(2020, 7, 1));  // 1399/04/11
    // With no saved date the from-date comes from the working date alone. For 2020-07-01 the
    // expectation is 990101.
    saveFromDate(1, QString());
    addDocument("920.101", 1, "990105");
    addDocument("921.101", 1, "000101");
    addDocument("922.101", 1, "000102");
    frmAsnad_New &w = openOlder(1);
    EXPECT_EQ(w.listFromDate(), QStringLiteral("990101"));
    const QStringList keys = listed(w);
    EXPECT_TRUE(keys.contains(QStringLiteral("920.101")));
    EXPECT_TRUE(keys.contains(QStringLiteral("921.101")));
    // 921.101 dated 000101 is listed but 922.101 dated 000102 is not, so the list ends on the
    // first day of the next year.
    EXPECT_FALSE(keys.contains(QStringLiteral("922.101")));
}

// The goods condition differs by family. Receipts demand IsActive = 1 and issues allow up to 2. A
// warehouse type under stocktaking in Vaziyat4 = 2 is not offered, and the duplicate-number hint
// follows the header's state.
TEST_F(frmAsnadOlder, GoodsWarehouseTypesAndTheNumberHint)
{
    // A goods item of the warehouse only temporarily inactive: issues may still use it.
    const QString goods = dbvalue::toText(
        warehouse().Execute(QStringLiteral("SELECT MIN(KalaID) FROM aKalaVemak WHERE VemakID = 1.101")).rows().value(0, 0));
    // The warehouse's first goods item is marked with IsActive 2. With the receipts condition it
    // drops out of the combo; with the issues condition it stays.
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 2 WHERE KalaSN = ?"), {key(goods.toLatin1().constData())});
    for (const auto &[family, active, offeredToo] : {std::tuple{1, "akala.IsActive = 1 ", false}, std::tuple{101, "akala.IsActive <= 2 ", true}}) {
        SCOPED_TRACE(family);
        screens.clear();
        frmAsnad_New &w = openOlder(family);
        EXPECT_TRUE(w.KalaWhereCondition().sql.startsWith(QLatin1String(active)));
        // The row's KalaID combo uses exactly the window's KalaWhereCondition text, so the two
        // cannot drift apart.
        EXPECT_EQ(w.DV_aRadifeSanad()->Fields()(QStringLiteral("KalaID")).ComboWhereCondition(), w.KalaWhereCondition().sql);
        const QStringList list = offered(*w.DV_aRadifeSanad(), "KalaID");
        EXPECT_FALSE(list.isEmpty());
        EXPECT_EQ(list.contains(goods), offeredToo);
        EXPECT_TRUE(w.dcbKalaID->isVisible());
    }

    // A warehouse type in its stocktaking's second state is not offered.
    screens.clear();
    EXPECT_TRUE(offered(*openOlder(1).DV_aSanad(), "NoeVemakID").contains(QStringLiteral("1.101")));
    // One stocktaking row for 1.101 with Vaziyat4 = 2 is enough to remove 1.101 from the offered
    // warehouse types.
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakID, NoeVemakID, Date, Vaziyat4) VALUES "
                                       "(900.101, 1.101, 1.101, '030201', 2)"));
    screens.clear();
    frmAsnad_New &w = openOlder(1);
    EXPECT_FALSE(offered(*w.DV_aSanad(), "NoeVemakID").contains(QStringLiteral("1.101")));

    // The duplicate hint: only for a new header; an empty number clears it.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = 3111000902 WHERE SanadSN = 902.101"));
    const struct {
        int state;
        const char *number;
        const char *before;
        const char *hint;
    } hints[] = {{1, "3111000902", "", "تكراري"}, {1, "3111000903", "تكراري", ""}, {1, "", "x", ""}, {2, "3111000902", "x", "x"}};
    for (const auto &h : hints) {
        SCOPED_TRACE(h.number);
        // Edit needs a stored row to act on, so 911.101 is shown first.
        if (h.state == 2)
            showRow(*w.DV_aSanad(), key("911.101"));
        press(*w.DV_aSanad(), h.state == 1 ? datalib::CmdNew : datalib::CmdEdit);
        ASSERT_EQ(w.DV_aSanad()->State(), h.state) << boxes.texts().join(u'|').toStdString();
        ASSERT_TRUE(w.setProperty("TarakoneshID", 1));
        // Type 1 is set both as the window property and as the header field before the number is
        // typed.
        w.DV_aSanad()->Fields()(QStringLiteral("TarakoneshID")).setValue(1);
        // The number box is enabled by hand, so the typed text reaches it whatever the layout left
        // open.
        w.txtShomareh->setEnabled(true);
        retype(w.txtShomareh, QString::fromLatin1(h.number));
        // The label is preset to the case's starting text, so each expected result shows whether
        // the check cleared it, set it or left it.
        w.lblErrMsg->setText(QString::fromUtf8(h.before));
        // Leaving the box is what runs the check; typing alone does not change the label.
        leave(w.txtShomareh);
        EXPECT_EQ(w.lblErrMsg->text(), QString::fromUtf8(h.hint));
        // The edit is aborted on the engine, so the next case starts again from a browsing header.
        w.DV_aSanad()->DataView().engine().Abort();
    }
}

// One row per row of the older layout table: header fields (T counterparty, E other
// warehouse, R reference, S first number, D request, M permit), row fields (I in, U unit,
// Q requested, O out, W waste), the references offered and not, the two labels and whether the
// arrival notice is shown.
struct OlderLayoutCase {
    // family picks the window and type is shown in it. counterparty and firstNumber are the
    // expected label texts, and notice tells whether dcbBarnamehID shows.
    int family, type;
    const char *header, *rows;
    std::vector<const char *> offered, notOffered;
    const char *counterparty, *firstNumber;
    bool notice;
};

// Rows of one family must stay together. The layout test opens a new window only when the family
// changes from the previous row.
const OlderLayoutCase kOlderLayoutCases[] = {
    {1, 0, "E R", "I U Q O", {}, {"900.101", "902.101"}, "فرستنده", "شماره", false},
    {1, 1, "T S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد", true},
    {1, 2, "T S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد", true},
    {1, 3, "T S", "I U", {}, {}, "فرستنده", "شماره ارجاع", true},
    {1, 4, "T R", "I U", {"905.101"}, {"900.101"}, "فرستنده", "شماره", false},
    {1, 5, "E S", "I U", {}, {}, "فرستنده", "شماره حواله وماکفرستنده", true},
    {1, 6, "T R", "I U", {"900.101"}, {"907.101", "901.101"}, "واحد فرستنده", "شماره مدرك", false},
    {1, 7, "T", "I U", {}, {}, "فرستنده", "شماره", false},
    {1, 8, "T S", "I U", {}, {}, "فرستنده", "شماره دستور ساخت", false},
    {1, 9, "T R", "I U", {"904.101"}, {"900.101"}, "فرستنده", "شماره", false},
    {1, 10, "T S", "I U", {}, {}, "واحد فرستنده", "شماره دستور ساخت", false},
    {1, 11, "T S", "I U W", {}, {}, "فرستنده", "شماره دستور تحويل", false},
    {1, 12, "T S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد", false},
    {1, 13, "", "I U", {}, {}, "فرستنده", "شماره درخواست خريد", false},
    {1, 16, "T R", "I U", {"903.101"}, {"900.101"}, "فرستنده", "شماره", false},
    {1, 18, "T S", "I U", {}, {}, "فرستنده", "شماره", false},
    {1, 19, "T S", "I U", {}, {}, "فرستنده", "شماره", false},
    {1, 20, "", "", {}, {}, "فرستنده", "شماره", false},
    {80, 80, "", "I U", {}, {}, "فرستنده", "شماره مدرك", false},
    {81, 81, "R", "I U", {"900.101", "901.101", "905.101"}, {"902.101", "906.101", "907.101"}, "فرستنده", "شماره", false},
    {101, 101, "T R", "U O", {"902.101"}, {"906.101"}, "واحد برگشت دهنده", "شماره مدرك", false},
    {101, 102, "T R", "U O", {}, {"902.101"}, "واحد برگشت دهنده", "شماره مدرك", false},
    {101, 103, "T R", "U O", {"906.101"}, {"902.101"}, "تحويل گيرنده", "شماره مدرك", false},
    {101, 104, "T M", "U Q O", {}, {}, "تحويل گيرنده", "شماره مدرك", false},
    {101, 105, "E S M", "U Q O", {}, {}, "فرستنده", "شماره مجوز", false},
    {101, 112, "E S M", "U Q O", {}, {}, "فرستنده", "شماره مجوز", false},
    {101, 106, "T D", "U Q O", {}, {}, "واحد تحويل گيرنده", "شماره مدرك", false},
    {101, 107, "T", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك", false},
    {101, 108, "T", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك", false},
    {101, 109, "T D", "U Q O", {}, {}, "تحويل گيرنده", "شماره مدرك", false},
    {101, 110, "T", "U O W", {}, {}, "فرستنده", "شماره مدرك", false},
    {101, 116, "E S", "U O", {}, {}, "فرستنده", "شماره ارجاع", false},
    {101, 117, "T S", "U O", {}, {}, "تحويل گيرنده", "شماره ارجاع", false},
    {101, 118, "T S", "U O", {}, {}, "فرستنده", "شماره", false},
    {101, 119, "T S", "U O", {}, {}, "فرستنده", "شماره", false},
    {101, 120, "T S", "U O", {}, {}, "گيرنده", "شماره ارجاع", false},
    {101, 121, "T S", "U O", {}, {}, "فرستنده", "شماره", false},
    {101, 122, "S", "U O", {}, {}, "فرستنده", "شماره", false},
    {181, 181, "R", "U O", {"902.101", "906.101"}, {"900.101", "901.101"}, "فرستنده", "شماره", false},
};

// Lays out every type of the table in one window per family. The spy on the two procedures must
// see no call, so the layout comes from the table and not from the server.
TEST_F(frmAsnadOlder, EachTypeOfTheOlderTableLaysTheWindowOutWithoutAskingTheServer)
{
    ProcedureSpy spy({QStringLiteral("sp_GetAccessVemak_3"), QStringLiteral("CheckTarakoneshMaster")});
    int family = -1;
    frmAsnad_New *open = nullptr;
    for (const OlderLayoutCase &c : kOlderLayoutCases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        // The same window is reused while the family is unchanged; only showType switches the
        // type.
        if (c.family != family) {
            screens.clear();
            open = &openOlder(c.family);
            family = c.family;
        }
        frmAsnad_New &w = *open;
        showType(w, c.type);
        dataview::CXDataView &header = *w.DV_aSanad();
        EXPECT_EQ(w.dcbTarafeSanadID->isVisible(), olderHas(c.header, 'T'));
        EXPECT_EQ(labelShown(w, "lblTarafeSanadID"), olderHas(c.header, 'T'));
        EXPECT_EQ(w.dcbEDVemakID->isVisible(), olderHas(c.header, 'E'));
        EXPECT_EQ(w.dcbEDNoeVemakID->isVisible(), olderHas(c.header, 'E'));
        EXPECT_EQ(w.txtShomareh1->isVisible(), olderHas(c.header, 'S'));
        expectGovernedCombos(w, c.header);
        EXPECT_FALSE(w.txtMoaserDate->isVisible());
        EXPECT_FALSE(w.txtShomareh2->isVisible());
        EXPECT_EQ(w.dcbBarnamehID->isVisible(), c.notice);
        if (c.notice)
            EXPECT_FALSE(w.dcbBarnamehID->Locked());
        EXPECT_EQ(w.chkSanadJaygozin->isVisible(), c.family == 1 || c.family == 101);
        // Header codes R, D or M select x_aSanad_Insert5, and anything else selects aSanad_Insert.
        // For example, type 104 ("T M") uses x_aSanad_Insert5, while type 1 ("T S") uses
        // aSanad_Insert.
        EXPECT_EQ(header.InsertSPName(), olderHas(c.header, 'R') || olderHas(c.header, 'D') || olderHas(c.header, 'M')
                                             ? QStringLiteral("x_aSanad_Insert5")
                                             : QStringLiteral("aSanad_Insert"));
        expectRowFields(w, c.rows, false);
        // Outside the grading warehouses there is no purity or grade at all.
        EXPECT_FALSE(w.txtKholoos->isVisible());
        EXPECT_FALSE(w.txtDarajeh->isVisible());
        // References are checked only where the header shows the reference box (R). Elsewhere the
        // offered lists are left empty.
        if (olderHas(c.header, 'R')) {
            const QStringList refs = offered(header, "MarjaSanadID");
            for (const char *k : c.offered)
                EXPECT_TRUE(refs.contains(QLatin1String(k))) << k;
            for (const char *k : c.notOffered)
                EXPECT_FALSE(refs.contains(QLatin1String(k))) << k;
        }
        EXPECT_EQ(w.lblTarafeSanadID->text(), QString::fromUtf8(c.counterparty));
        EXPECT_EQ(w.lblShomareh1->text(), QString::fromUtf8(c.firstNumber));
        // Only types 5 and 105 show the other warehouse with its own label text, one for the
        // receiving side of a receipt and one for an issue.
        if (c.type == 5 || c.type == 105)
            EXPECT_EQ(w.lblEDVemakID->text(), c.type == 5 ? QStringLiteral("وماک فرستنده") : QStringLiteral("وماکتحويل گيرنده"));
        EXPECT_TRUE(w.cmdErsal->isVisible());
        EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
    }
    // The joined procedure names are printed, so a failure shows which procedure was asked.
    EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u' ').toStdString();
}

// In warehouse 38.101 receipts of types 1 to 5 show purity and grade as boxes and row columns,
// type 6 does not, and the issue rows lack both fields entirely.
TEST_F(frmAsnadOlder, TheGradingWarehousesReceiptsCarryPurityAndGradeForTypesOneToFive)
{
    const Decimal factory = core::session().gVemakSN;
    // The guard closes the windows and restores the session's warehouse at scope exit, including
    // when an ASSERT returns early.
    const auto restore = qScopeGuard([this, factory] {
        screens.clear();
        core::session().gVemakSN = factory;
    });
    core::session().gVemakSN = *Decimal::parse(QStringLiteral("38.101"));
    frmAsnad_New &w = openOlder(1);
    for (const int type : {1, 3, 5, 6}) {
        SCOPED_TRACE(type);
        showType(w, type);
        // Of the types tried, 1, 3 and 5 are graded and 6 is not.
        const bool graded = type <= 5;
        EXPECT_EQ(w.txtKholoos->isVisible(), graded);
        EXPECT_EQ(w.txtDarajeh->isVisible(), graded);
        EXPECT_EQ(columnShown(*w.DV_aRadifeSanad(), "Kholoos"), graded);
        EXPECT_EQ(columnShown(*w.DV_aRadifeSanad(), "Darajeh"), graded);
    }
    // Issues of the same warehouse have neither field.
    const QStringList issueFields = fieldNames(*openOlder(101).DV_aRadifeSanad());
    EXPECT_FALSE(issueFields.contains(QStringLiteral("Kholoos")));
    EXPECT_FALSE(issueFields.contains(QStringLiteral("Darajeh")));
}

// A finance user of family 101 first lists every document with a finance state, sees everything as
// view only, and gets the finance views and money panels. The filter then narrows the list to
// final documents by date, type and warehouse type.
TEST_F(frmAsnadOlder, TheFinanceUserLooksAtFinanceDocumentsAndPricesRows)
{
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN IN (901.101, 905.101)"));
    // 925.101 is type 104 with an older date than the others, to show that the first list ignores
    // date and type.
    addDocument("925.101", 104, "020105", "1.101", "1.101", 4);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 925.101"));
    core::session().gMaliUser = true;
    frmAsnad_New &w = openOlder(101);
    ASSERT_TRUE(w.financeUser());
    // The first list: every document of the warehouse with a finance state, of any date or type.
    const QStringList first = listed(w);
    for (const char *k : {"901.101", "905.101", "925.101"})
        EXPECT_TRUE(first.contains(QLatin1String(k))) << k;
    // These three have no finance state, so the first list leaves them out.
    for (const char *k : {"900.101", "902.101", "907.101"})
        EXPECT_FALSE(first.contains(QLatin1String(k))) << k;
    EXPECT_EQ(w.DV_aSanad()->AccessRight(), 8);
    EXPECT_EQ(w.DV_aRadifeSanad()->AccessRight(), 8);
    EXPECT_FALSE(w.picCommands->isVisible());
    ASSERT_NE(w.DV_aSanadeMali(), nullptr);
    ASSERT_NE(w.DV_aRialeSanad(), nullptr);
    // The finance header view carries exactly these three fields, in this order.
    EXPECT_EQ(fieldNames(*w.DV_aSanadeMali()), (QStringList{"SanadID", "TarafeSanadID", "TarakoneshID"}));
    for (QWidget *money : {w.picDetails2, w.picGrid2, w.picDetails11, w.picGrid11})
        EXPECT_TRUE(money->isVisible());
    EXPECT_FALSE(w.cmdDarj->isVisible());
    EXPECT_EQ(w.lblGheymat->text(), QStringLiteral("قيمت صادره"));
    // The state frame shows the finance state.
    EXPECT_EQ(w.DV_aSanad()->Fields()(QStringLiteral("VaziyateMali")).Component(), w.fraVaziyat);

    // Type 104 shows only the unit and the quantity out; the rows are priced, not changed.
    showType(w, 104);
    EXPECT_FALSE(w.txtMeghdareDarkhasti->isVisible());
    EXPECT_TRUE(w.txtMeghdareSadereh->isVisible());
    EXPECT_FALSE(w.txtMeghdareSadereh->isEnabled());
    // The value-centre box is enabled but hidden for type 104, so visibility alone keeps it out of
    // reach.
    EXPECT_TRUE(w.dcbMarkazeArzeshID->isEnabled());
    EXPECT_FALSE(w.dcbMarkazeArzeshID->isVisible());
    EXPECT_FALSE(w.cmdErsal->isVisible());
    EXPECT_FALSE(w.cmdChangeVaziat->isVisible());
    // The form's own row boxes are closed to the finance user too.
    for (QWidget *box : std::initializer_list<QWidget *>{w.txtKalaID, w.txtEnghezaDate, w.fraNatijeh})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();

    // The filter lists by date, type and warehouse type, final documents only.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 901.101"));
    click(w.cmdFilter);
    const QStringList filtered = listed(w);
    EXPECT_TRUE(filtered.contains(QStringLiteral("905.101")));
    // 900.101, left out of the first list, now appears: the filter's rule replaces the
    // finance-state rule. 925.101 drops out under the filter.
    EXPECT_TRUE(filtered.contains(QStringLiteral("900.101")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("901.101")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("925.101")));
    EXPECT_EQ(w.DV_aSanad()->AccessRight(), 8);
}

// The older form's panel: its own captions, the key out of sight, and the boxes that show the
// reference document (number; key and kind hidden), a row's goods key and the expiry date and
// laboratory result of the notice row it came from, read afresh at each showing.
TEST_F(frmAsnadOlder, ThePanelHasTheFormsCaptionsAndShowsWhatADocumentAndARowReferTo)
{
    // The caption is the text of the panel label whose buddy is the box. "(none)" means no label
    // points at it.
    const auto captionOf = [](QWidget &panel, QWidget *box) {
        for (QLabel *label : panel.findChildren<QLabel *>())
            if (label->buddy() == box)
                return label->text();
        return QStringLiteral("(none)");
    };
    frmAsnad_New &live = openFamily(1);
    // The live and older windows of family 1 coexist, because they are registered under different
    // class names.
    frmAsnad_New &w = openOlder(1);
    const struct {
        const char *box;
        QString older, live;
    } captions[] = {
        {"txtShomareh", QStringLiteral("شماره"), QStringLiteral("شماره سند")},
        {"dcbTarakoneshID", QStringLiteral("نوع سند"), QStringLiteral("نوع تراكنش")},
        {"dcbMarjaSanadID", QStringLiteral("سندمرجع"), QStringLiteral("سند مرجع")},
        {"dcbBarnamehID", QStringLiteral("شماره اطلاعيه ورود"), QStringLiteral("اطلاعيه ورود")},
        {"dcbDarkhast", QStringLiteral("شماره درخواست"), QStringLiteral("درخواست")},
        {"dcbMojavez", QStringLiteral("شماره مجوز"), QStringLiteral("مجوز")},
        {"txtMarja", QStringLiteral("شماره سندمرجع"), QStringLiteral("(none)")},
    };
    // Each box is looked up by object name in each window's panel, so the same control is compared
    // under both screens' captions.
    for (const auto &c : captions) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(captionOf(*w.picDetails, w.picDetails->findChild<QWidget *>(QLatin1String(c.box))), c.older);
        EXPECT_EQ(captionOf(*live.picDetails, live.picDetails->findChild<QWidget *>(QLatin1String(c.box))), c.live);
    }
    EXPECT_TRUE(w.txtSanadSN->isHidden());
    EXPECT_FALSE(labelShown(w, "lblSanadSN"));
    EXPECT_FALSE(live.txtSanadSN->isHidden());
    for (QWidget *box : std::initializer_list<QWidget *>{w.txtMarja, w.txtKalaID, w.txtEnghezaDate, w.fraNatijeh})
        EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString();
    for (QWidget *box : std::initializer_list<QWidget *>{w.txtMarjaSanadID, w.txtNoeMarja})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    for (QWidget *box : std::initializer_list<QWidget *>{live.txtMarja, live.txtMarjaSanadID, live.txtNoeMarja, live.txtKalaID,
                                                         live.txtEnghezaDate, live.fraNatijeh})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    EXPECT_EQ(w.fraNatijeh->title(), QStringLiteral("نتيجه"));
    QStringList options;
    // findChildren returns the options in child order, which is the order the expected list spells
    // out.
    for (QRadioButton *option : w.fraNatijeh->findChildren<QRadioButton *>()) {
        options << option->objectName() + u'=' + option->text();
        EXPECT_FALSE(option->isEnabled());
    }
    EXPECT_EQ(options, (QStringList{"opnNatijeh0=", "opnNatijeh1=قبول", "opnNatijeh2=مشروط", "opnNatijeh3=رد"}));

    // The reference of a receipt correction: number, kind and key of 902.101 (a receipt).
    const auto number = [this](const char *sanad) {
        return dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(sanad)}));
    };
    // Correction 910.101 (type 181) now names receipt 902.101 as its reference.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 902.101 WHERE SanadSN = 910.101"));
    screens.clear();
    {
        frmAsnad_New &c = openOlder(181);
        showRow(*c.DV_aSanad(), key("910.101"));
        ASSERT_FALSE(number("902.101").isEmpty());
        EXPECT_EQ(c.txtMarja->text(), number("902.101"));
        EXPECT_EQ(c.txtNoeMarja->text(), QStringLiteral("1"));
        EXPECT_EQ(c.txtMarjaSanadID->text(), QStringLiteral("902.101"));
        // Another clerk renumbers the reference: the next showing reads it again.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = 7777 WHERE SanadSN = 902.101"));
        // The refresh and the second showing must read the reference's number again; a cached
        // 902.101 number would fail the 7777 check.
        c.DV_aSanad()->Refresh(false, false);
        showRow(*c.DV_aSanad(), key("910.101"));
        EXPECT_EQ(c.txtMarja->text(), QStringLiteral("7777"));
        // Nothing of these boxes is stored: the correction's own row is as it was.
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MarjaSanadID FROM aSanad WHERE SanadSN = 910.101"))),
                  QStringLiteral("902.101"));
    }
    screens.clear();

    // A receipt's rows: the goods key, and from the notice row the expiry date and the result
    // of its latest sample that has one (an emergency release has no option here).
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat) "
                                       "VALUES (950.101, 9950, '030201', 1.101, 3.101, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, "
                                       "EnghezaDate) VALUES (950.101, 950.101, 1.101, 10, '040612')"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, Natijeh) VALUES "
                                       "(950.101, 950.101, 3), (951.101, 950.101, 2), (952.101, 950.101, NULL)"));
    // Of the two rows on 902.101, only 930.101 is tied to the notice row, so 931.101 shows no
    // expiry and the empty option.
    addRow("930.101", "902.101", "1.101", "4");
    addRow("931.101", "902.101", "1.101", "5");
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET RadifeBarnamehID = 950.101 WHERE RadifeSanadSN = 930.101"));
    frmAsnad_New &r = openOlder(1);
    showRow(*r.DV_aSanad(), key("902.101"));
    const auto checked = [&r] {
        for (QRadioButton *option : r.fraNatijeh->findChildren<QRadioButton *>())
            if (option->isChecked())
                return option->objectName();
        return QString();
    };
    const struct {
        const char *name;
        const char *row;
        const char *change;  // a statement run before the row is shown
        QString expiry, result;
    } rows[] = {
        {"from a notice, the latest result conditional", "930.101", nullptr, QStringLiteral("04/06/12"), QStringLiteral("opnNatijeh2")},
        {"no notice", "931.101", nullptr, QString(), QStringLiteral("opnNatijeh0")},
        {"the laboratory rejects", "930.101", "UPDATE aAzmayesh SET Natijeh = 3 WHERE AzmayeshSN = 952.101", QStringLiteral("04/06/12"),
         QStringLiteral("opnNatijeh3")},
        {"an emergency release", "930.101", "UPDATE aAzmayesh SET Natijeh = 4 WHERE AzmayeshSN = 952.101", QStringLiteral("04/06/12"),
         QStringLiteral("opnNatijeh0")},
        {"no expiry date", "930.101", "UPDATE aRadifeBarnameh SET EnghezaDate = NULL WHERE RadifeBarnamehSN = 950.101", QString(),
         QStringLiteral("opnNatijeh0")},
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        if (c.change)
            warehouse().Execute(QString::fromLatin1(c.change));
        // Away and back: each showing reads again.
        showRow(*r.DV_aRadifeSanad(), key(std::strcmp(c.row, "930.101") == 0 ? "931.101" : "930.101"));
        showRow(*r.DV_aRadifeSanad(), key(c.row));
        EXPECT_EQ(r.txtKalaID->text(), QStringLiteral("1.101"));
        EXPECT_EQ(r.txtEnghezaDate->text(), c.expiry);
        EXPECT_EQ(checked(), c.result);
    }
    screens.clear();

    // A reference chosen while a receipt of type 4 is edited shows at once; Abort shows the
    // stored document again, which has none.
    addDocument("912.101", 4, "030221");
    // 905.101 gets the number 880905, so typing that number in the reference combo picks exactly
    // that document.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = 880905 WHERE SanadSN = 905.101"));
    frmAsnad_New &e = openOlder(1);
    e.activateWindow();
    // The window must be active, so the typed keystrokes reach the combo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    showRow(*e.DV_aSanad(), key("912.101"));
    EXPECT_TRUE(e.txtMarja->text().isEmpty());
    press(*e.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(e.DV_aSanad()->State(), 2);
    ASSERT_TRUE(e.dcbMarjaSanadID->isVisible());
    e.dcbMarjaSanadID->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    chooseByTyping(e.dcbMarjaSanadID, QStringLiteral("880905"));
    ASSERT_TRUE(datalib::DataCombo::keysEqual(e.dcbMarjaSanadID->BoundText(), key("905.101")));
    EXPECT_EQ(e.txtMarja->text(), QStringLiteral("880905"));
    // The reference box shows the type of 905.101, which is 104.
    EXPECT_EQ(e.txtNoeMarja->text(), QStringLiteral("104"));
    EXPECT_EQ(e.txtMarjaSanadID->text(), QStringLiteral("905.101"));
    // After Abort the stored 912.101 shows again; it has no reference, so the boxes are empty.
    press(*e.DV_aSanad(), datalib::CmdAbort);
    EXPECT_TRUE(e.txtMarja->text().isEmpty());
    EXPECT_TRUE(e.txtMarjaSanadID->text().isEmpty());
}

// The same type in both screens: what differs is what the profile names.
TEST_F(frmAsnadOlder, TheSameTypeDiffersFromTheLiveScreenOnlyAsTheProfileSays)
{
    // Only the live screen is expected to call sp_GetAccessVemak_3 when it shows type 104. The
    // older screen's calls are not checked here.
    ProcedureSpy spy({QStringLiteral("sp_GetAccessVemak_3")});
    frmAsnad_New &live = openFamily(101);
    showType(live, 104);
    EXPECT_FALSE(spy.calls().isEmpty());
    frmAsnad_New &older = openOlder(101);
    showType(older, 104);

    // Both headers have the same 29 names, but in a different order; only the sorted lists are
    // equal.
    QStringList liveHeader = fieldNames(*live.DV_aSanad()), olderHeader = fieldNames(*older.DV_aSanad());
    EXPECT_NE(liveHeader, olderHeader);  // the references come first in the older screen
    liveHeader.sort();
    olderHeader.sort();
    EXPECT_EQ(liveHeader, olderHeader);
    EXPECT_EQ(olderHeader.size(), 29);
    QStringList liveRows = fieldNames(*live.DV_aRadifeSanad());
    // removeAll returning 1 proves that each live-only field occurs exactly once. The remaining 23
    // live row fields then match the older ones in order.
    for (const char *liveOnly : {"ShomarehAmval", "kalamasterStatus", "Darajeh"})
        EXPECT_EQ(liveRows.removeAll(QLatin1String(liveOnly)), 1) << liveOnly;
    EXPECT_EQ(liveRows, fieldNames(*older.DV_aRadifeSanad()));
    EXPECT_EQ(liveRows.size(), 23);

    // Four widgets both screens share must show or hide alike for type 104.
    for (QWidget *shared : {static_cast<QWidget *>(older.dcbTarafeSanadID), static_cast<QWidget *>(older.dcbMojavez),
                            static_cast<QWidget *>(older.txtMeghdareDarkhasti), static_cast<QWidget *>(older.txtMeghdareSadereh)})
        EXPECT_EQ(shared->isVisible(), live.findChild<QWidget *>(shared->objectName())->isVisible()) << shared->objectName().toStdString();
    EXPECT_EQ(live.DV_aSanad()->InsertSPName(), QStringLiteral("x_aSanad_Insert5_New"));
    EXPECT_EQ(older.DV_aSanad()->InsertSPName(), QStringLiteral("x_aSanad_Insert5"));
    for (QWidget *liveOnly : {static_cast<QWidget *>(older.Cmd_DisplayMojavez), static_cast<QWidget *>(older.Cmd_MojavezInfo),
                              static_cast<QWidget *>(older.CmdProduct_sefareshDate), static_cast<QWidget *>(older.CmdPrint),
                              static_cast<QWidget *>(older.chkSum)}) {
        EXPECT_FALSE(liveOnly->isVisible()) << liveOnly->objectName().toStdString();
        EXPECT_TRUE(live.findChild<QWidget *>(liveOnly->objectName())->isVisible()) << liveOnly->objectName().toStdString();
    }
    // The live replacement list stays empty until its look-up binds one; the older one lists.
    EXPECT_EQ(live.DV_aSanad()->Fields()(QStringLiteral("ESSanadID")).ComboWhereCondition(), QStringLiteral("1<>1 And VemakID = ?"));
    EXPECT_EQ(older.DV_aSanad()->Fields()(QStringLiteral("ESSanadID")).ComboWhereCondition(), QStringLiteral("VemakID = ?"));
}

// The older insert is the live one under its second name: a correction copies its reference's
// rows.
TEST_F(frmAsnadOlder, TheOlderInsertCopiesTheReferencesRowsAsTheLiveOneDoes)
{
    addRow("930.101", "901.101", "1.101", "7");
    warehouse().Execute(QStringLiteral(
        "DECLARE @k decimal(18,3); SET @k = 0.101; EXEC x_aSanad_Insert5 @SanadSN = @k OUTPUT, @TarakoneshID = 81, "
        "@VemakID = 1.101, @NoeVemakID = 1.101, @Date = '030220', @Vaziyat = 1, @MarjaSanadID = 901.101, @IUserId = 1"));
    const datalib::Recordset copied = warehouse().Execute(
        QStringLiteral("SELECT r.KalaID, r.MarjaRadifeSanadID FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE s.MarjaSanadID = 901.101 AND s.TarakoneshID = 81"));
    // Exactly one copied row: a second would mean a duplicate copy.
    ASSERT_EQ(copied.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(copied.rows().value(0, 0)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(copied.rows().value(0, 1)), QStringLiteral("930.101"));
}

}  // namespace

// ------------------------------------------------------------------ the request list at New

TEST_F(frmAsnadOlder, NewOffersOnlyUnusedRequestsAndAbortPutsTheKeptConditionBack)
{
    auto &db = warehouse();
    const QVariant goods = scalar(QStringLiteral("SELECT MIN(KalaSN) FROM aKala"), {});
    // request, its document (none: unused), the row's correction state, a type 81 naming it, offered at New
    const struct {
        const char *request;
        const char *document;
        QVariant esVaziyat;
        bool namedBy81;
        bool offered;
    } cases[] = {
        {"950.101", "960.101", QVariant(), false, false},
        {"951.101", "961.101", 1, false, true},
        {"952.101", "962.101", QVariant(), true, true},
        {"953.101", nullptr, QVariant(), false, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        db.Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType) VALUES (?, ?, '030101', 1)"),
                   {key(c.request), 9500 + n});
        if (c.document) {
            addDocument(c.document, 101, "030105", "1.101", "1.101", 4);
            db.Execute(QStringLiteral("UPDATE aSanad SET DarkhastID = ? WHERE SanadSN = ?"), {key(c.request), key(c.document)});
            db.Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, ESVaziyat) "
                                      "VALUES (?, ?, ?, 1, ?)"),
                       {key(QByteArray::number(970 + n).append(".101").constData()), key(c.document), goods, c.esVaziyat});
            if (c.namedBy81) {
                // Only one case sets namedBy81, so 964.101 is created at most once.
                addDocument("964.101", 81, "030106", "1.101", "1.101", 1);
                db.Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = ? WHERE SanadSN = 964.101"), {key(c.document)});
            }
        }
        ++n;
    }
    frmAsnad_New &w = openOlder(101);
    datalib::DataViewFields &f = w.DV_aSanad()->Fields();
    const QString kept = QStringLiteral("DarkhastType IN (1)");
    // The condition is set by hand before New. After Abort or Save it must be this text again, and
    // 950.101, hidden at New, is offered once more.
    f(QStringLiteral("Darkhast")).setComboWhereCondition(kept);
    for (const int command : {int(datalib::CmdAbort), int(datalib::CmdSave)}) {
        SCOPED_TRACE(command);
        press(*w.DV_aSanad(), datalib::CmdNew);
        ASSERT_EQ(w.DV_aSanad()->State(), 1) << boxes.texts().join(u'|').toStdString();
        const QStringList offeredAtNew = offeredKeys(*w.DV_aSanad(), QStringLiteral("Darkhast"));
        for (const auto &c : cases)
            EXPECT_EQ(offeredAtNew.contains(dbvalue::toText(key(c.request))), c.offered) << c.request;
        // A Save refused by the validation leaves the header open: Abort closes it either way.
        press(*w.DV_aSanad(), command);
        // A refused Save leaves state 1, so Abort closes the header before the next round.
        if (w.DV_aSanad()->State() != 0)
            press(*w.DV_aSanad(), datalib::CmdAbort);
        EXPECT_EQ(f(QStringLiteral("Darkhast")).ComboWhereCondition(), kept);
        EXPECT_TRUE(offeredKeys(*w.DV_aSanad(), QStringLiteral("Darkhast")).contains(dbvalue::toText(key("950.101"))));
    }
}

// ------------------------------------------------------------------ what a shown document allows

namespace {

const QString kOlderFinalise = QStringLiteral("نهايي كردن");
const QString kOlderTemporary = QStringLiteral("موقت كردن");

// Gives both demo groups of the administrator one mask (8 view, 15 every right) on an item.
void setBothGroups(const QString &item, int mask)
{
    // Each bit of the mask gives one column: 1 Ins, 2 Upd, 4 Del. For example, 11 gives Ins 1, Upd
    // 1, Del 0, and 8 gives all three 0. The access cache is reloaded afterwards, so new windows
    // see the change.
    core::session().gCommonConnection->Execute(
        QStringLiteral("UPDATE uGroupAccess SET Enable = 1, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID IN (1.101, 3.101) AND "
                       "AccessID = (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
        {int((mask & 1) != 0), int((mask & 2) != 0), int((mask & 4) != 0), item});
    session::frmAccess::instance().RefreshAccess();
}

}  // namespace

// Shows one document per case and compares nine command states with the table. These depend on the
// document's state and finance state, on whether the user is a finance user, on its link to a
// notice, request or permit, and on the three masks.
TEST_F(frmAsnadOlder, EachShownDocumentOpensWhatItsStatesTheUserAndTheRightsAllow)
{
    // The demo's request 41.101 and permit 40.101; notice 2.101.
    struct Case {
        const char *name;
        qint32 family;
        int vaziyat;
        QVariant vaziyateMali;
        bool maliUser;
        int headerMask, printMask, changeMask;
        // The link decides which of BarnamehID, DarkhastID or MojavezID is filled; the others are
        // set to NULL.
        const char *link;  // "notice", "request", "permit" or ""
        // caption ("" hidden), header Edit, Delete, rows New, Edit, Delete, Print, Darj, Ersal, ChangeVaziat
        const char *caption;
        // One entry per command, 1 for enabled, in the order of the caption comment above.
        std::array<int, 9> expected;
    };
    const QVariant none;
    const Case cases[] = {
        {"temporary, every right", kReceipts, 1, none, false, 15, 8, 15, "", "f", {1, 1, 1, 1, 1, 0, 0, 0, 1}},
        {"final, print view alone", kReceipts, 4, none, false, 15, 8, 15, "", "t", {0, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"final, print beyond view", kIssues, 4, none, false, 15, 15, 15, "", "t", {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"finalise mask below 15", kIssues, 1, none, false, 15, 8, 11, "", "f", {1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"header view alone", kReceipts, 1, none, false, 8, 8, 15, "", "f", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"sent while temporary", kReceipts, 1, 1, false, 15, 8, 15, "", "f", {0, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"from a notice", kReceipts, 1, none, false, 15, 8, 15, "notice", "f", {1, 1, 0, 1, 0, 0, 1, 0, 1}},
        {"on a request, any type", kIssues, 1, none, false, 15, 8, 15, "request", "f", {1, 1, 0, 1, 0, 0, 0, 0, 1}},
        {"on a permit", kIssues, 1, none, false, 15, 8, 15, "permit", "f", {1, 1, 0, 1, 0, 0, 0, 0, 1}},
        {"opening stock, final", kOpeningStock, 4, none, false, 15, 8, 15, "", "t", {0, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"finance user, final unsent", kIssues, 4, 1, true, 15, 8, 15, "", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"finance user, handed over", kIssues, 4, 4, true, 15, 8, 15, "", "", {0, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    const struct {
        qint32 family;
        int type;
        const char *printItem;
        const char *headerItem;
    } families[] = {{kReceipts, 1, "PrintResid", "mnuResid"},
                    {kIssues, 104, "PrintHavaleh", "mnuHavaleh"},
                    {kOpeningStock, 80, "PrintMojoodieAvaleDoreh", "mnuMojoodieAvaleDoreh"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case's family is in the families table, so the search always finds an entry.
        const auto *f = std::find_if(std::begin(families), std::end(families), [&c](const auto &x) { return x.family == c.family; });
        // 940.101 is deleted and added again for each case, so each case starts from its own state
        // and links.
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 940.101"));
        addDocument("940.101", f->type, "030215", "1.101", "1.101", c.vaziyat);
        const QString link = QLatin1String(c.link);
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = ?, BarnamehID = ?, DarkhastID = ?, MojavezID = ? "
                                           "WHERE SanadSN = 940.101"),
                            {c.vaziyateMali, link == u"notice" ? key("2.101") : QVariant(),
                             link == u"request" ? key("41.101") : QVariant(), link == u"permit" ? key("40.101") : QVariant()});
        // The masks go onto the family's header item, its print item and cmdChangeVaziat, for both
        // groups.
        for (const auto &[item, mask] : {std::pair{QString::fromLatin1(f->headerItem), c.headerMask},
                                         std::pair{QString::fromLatin1(f->printItem), c.printMask},
                                         std::pair{QStringLiteral("cmdChangeVaziat"), c.changeMask}})
            setBothGroups(item, mask);
        core::session().gMaliUser = c.maliUser;
        frmAsnad_New &w = openOlder(c.family, f->type);
        showRow(*w.DV_aSanad(), key("940.101"));
        // Asserts that the header is really on 940.101 before its commands are read.
        ASSERT_EQ(dbvalue::toText(w.DV_aSanad()->Fields()(QStringLiteral("SanadSN")).Value()), QStringLiteral("940.101"));
        const QString caption = QLatin1String(c.caption);
        if (caption.isEmpty()) {
            EXPECT_FALSE(w.cmdChangeVaziat->isVisible());
        } else {
            EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
            EXPECT_EQ(w.cmdChangeVaziat->text(), caption == u"f" ? kOlderFinalise : kOlderTemporary);
        }
        dataview::CXDataView &header = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        const std::array<int, 9> got = {header.CommandEnabled(datalib::CmdEdit), header.CommandEnabled(datalib::CmdDelete),
                                        rows.CommandEnabled(datalib::CmdNew),    rows.CommandEnabled(datalib::CmdEdit),
                                        rows.CommandEnabled(datalib::CmdDelete), rows.CommandEnabled(datalib::CmdPrint),
                                        w.cmdDarj->isEnabled(),                  w.cmdErsal->isEnabled(),
                                        w.cmdChangeVaziat->isEnabled()};
        EXPECT_EQ(got, c.expected);
        // No row field is locked for a request or permit here.
        for (const char *field : {"KalaID", "MeghdareDarkhasti"})
            EXPECT_FALSE(rows.Fields()(QLatin1String(field)).LockUpdate()) << field;
        // Each case closes its window and resets the finance flag, so the next case opens with its
        // own rights and user.
        screens.clear();
        core::session().gMaliUser = false;
    }
}


// ------------------------------------------------------------------ the header's checks

// The fourteen checks case by case, the number and today's date: DocumentHeaderChecks
// (frmAsnad_NewFinalisingTest.cpp).

// Saved as the user saves: a check that fails keeps the header open and stores nothing.
TEST_F(frmAsnadOlder, ASaveRefusedByACheckShowsItAndStoresNothing)
{
    setRequirements(116, 0, 0, 0, 0, 0);
    // The window opens for type 116 under the issues family, which the layout table shows with the
    // other warehouse pair (E).
    frmAsnad_New &w = openOlder(kIssues, 116);
    press(*w.DV_aSanad(), datalib::CmdNew);
    ASSERT_EQ(w.DV_aSanad()->State(), 1) << boxes.texts().join(u'|').toStdString();
    datalib::DataViewFields &f = w.DV_aSanad()->Fields();
    f(QStringLiteral("NoeVemakID")).setValue(key("1.101"));
    f(QStringLiteral("TarakoneshID")).setValue(116);
    pickType(w, 116);
    retype(w.txtShomareh1, QStringLiteral("15"));
    // The row count before saving is the baseline; a refused Save must leave it unchanged.
    const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong();
    boxes.clear();
    press(*w.DV_aSanad(), datalib::CmdSave);
    // Setting EDVemakID and EDNoeVemakID below is what lets the Save through, so this refusal
    // belongs to those two fields.
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("وماک تحويل گيرنده و نوع وماک تحويل گيرنده را مشخص نماييد")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.DV_aSanad()->State(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong(), before);
    // Named, the same header is stored.
    f(QStringLiteral("EDVemakID")).setValue(key("5.101"));
    f(QStringLiteral("EDNoeVemakID")).setValue(key("1.101"));
    w.dcbEDVemakID->setBoundText(key("5.101"));
    w.dcbEDNoeVemakID->setBoundText(key("1.101"));
    boxes.clear();
    press(*w.DV_aSanad(), datalib::CmdSave);
    // State 0 after Save and one more row show that the header was stored and closed.
    EXPECT_EQ(w.DV_aSanad()->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong(), before + 1);
}
