// The permit confirmation screen driven offscreen on the demo folder: the administrator
// (user 1) confirms what the clerk (user 2) prepares for the production unit's consumption
// issues (104) of the central warehouse 1.101, type 1.101. The clock stands at 1403/03/02.
// Fixture permits use keys from 900.101.

#include "RequestScreenFixture.h"
#include "PermitMenuFixture.h"
#include "support/corpus/Corpus.h"
#include "permits/Frm_MojavezHa_Taeeid.h"
#include "permits/StockFigures.h"
#include "support/gui/DataViewDriver.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;

namespace {

// Walks the recordset from its current row to the end and turns column 0 of each row into text.
// The list is sorted so comparisons do not depend on the query's row order. An empty recordset
// gives an empty list.
QStringList firstColumnOf(datalib::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << dbvalue::toText(rs.value(0));
    out.sort();
    return out;
}

// One tMojavez header row for add(): the fixture key, the preparer written to TanzimKonandehID,
// the transaction, a six-digit year-month-day text such as "030301", and the state written to
// Vaziat. The first test marks a request by setting orFlag to 1. A null tVemak leaves TVemakID
// empty.
struct ConfirmPermit {
    const char *key;
    int preparer;
    int tarakonesh;
    const char *date;
    int state;
    QVariant orFlag = QVariant();
    const char *tVemak = nullptr;
};

class PermitConfirmation : public RequestScreenTest {
protected:
    // Every test runs as the administrator. The standard price for goods 215.101 in year 1403 is
    // what makes rows of 215 count as priced in the confirm cases, while 216 and 217 have no price
    // and raise the price question.
    void SetUp() override
    {
        RequestScreenTest::SetUp();
        loginAs(1);
        warehouse().Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (900.101, 215.101, 1403, 125000)"));
    }
    // The bound values follow the placeholders in order. Department, source warehouse, warehouse
    // type and counterparty are fixed at 1.101, so only the key, receiving warehouse, transaction,
    // date, preparer, state and request flag vary between fixtures.
    void add(const ConfirmPermit &p)
    {
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, DepID, FVemakID, TVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                           "TanzimKonandehID, Vaziat, OR_Mojavez) VALUES (?, 1.101, 1.101, ?, 1.101, ?, ?, 1.101, ?, ?, ?)"),
            {key(p.key), p.tVemak ? key(p.tVemak) : QVariant(), p.tarakonesh, QString::fromLatin1(p.date), p.preparer, p.state,
             p.orFlag});
    }
    // Rows always belong to goods group 6.101 and start with the approved count equal to the
    // requested count. Passing no goods writes a row without goods, which the double-click test
    // needs.
    void addRow(const char *rowKey, const char *permit, const char *goods, int tedad)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, 6.101, ?, ?, ?)"),
                            {key(rowKey), key(permit), goods ? key(goods) : QVariant(), tedad, tedad});
    }
    // The screen is created by name, the way the menu opens it. The previous screen is destroyed
    // first so two copies never coexist. Delete-on-close is turned off because the screen holder
    // owns the widget. AlertWhere is set after the holder takes the widget, since w() reads the
    // holder, and before loadScreen, because the alert test expects the first list to be filtered
    // by it.
    permits::Frm_MojavezHa_Taeeid &open(const QString &alert = {})
    {
        screen.reset();
        QWidget *created = core::createScreen(QStringLiteral("Frm_MojavezHa_Taeeid"));
        created->setAttribute(Qt::WA_DeleteOnClose, false);
        screen.reset(created);
        w().AlertWhere = alert;
        core::loadScreen(created);
        created->show();
        created->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(created));
        return w();
    }
    // The frame with the preparation screen's header rights and options, and its lists
    // limited to active preparer roles or not.
    permits::Frm_MojavezHa_Taeeid &openEditable(bool preparerLists, int rowsOptions = 26)
    {
        screen.reset();
        // The frame starts from the confirmation settings and swaps in the header rights, header
        // options and rows options given here. Because it is built directly rather than by name,
        // no alert is set.
        permits::StageSettings s = permits::Frm_MojavezHa_Taeeid::confirmationSettings();
        s.headerRights = -1;
        s.headerOptions = 207;
        s.preparerLists = preparerLists;
        s.rowsOptions = rowsOptions;
        auto *created = new permits::Frm_MojavezHa_Taeeid(s);
        screen.reset(created);
        core::loadScreen(created);
        created->show();
        created->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(created));
        return *created;
    }
    // The cast is unchecked, so it is valid only after open() or openEditable() has filled the
    // holder.
    permits::Frm_MojavezHa_Taeeid &w() { return *static_cast<permits::Frm_MojavezHa_Taeeid *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }
    // Keeps only header keys whose integer part lies in 900–999, the fixture permits, so the demo
    // folder's own permits do not disturb the expectations. For example, "905.101" is kept and
    // "12.101" is dropped.
    QStringList listed()
    {
        QStringList kept;
        for (const QString &k : rowKeys(header()))
            if (k.section(u'.', 0, 0).toInt() >= 900 && k.section(u'.', 0, 0).toInt() < 1000)
                kept << k;
        kept.sort();
        return kept;
    }
    // Returns the object name of the checked state radio button, or an empty text if none is
    // checked. The confirm test expects "opnVaziyat" followed by the state number.
    QString checkedState()
    {
        for (QRadioButton *r : w().fraVaziat->findChildren<QRadioButton *>())
            if (r->isChecked())
                return r->objectName();
        return {};
    }
};

// Who sees what: the supervision links of kind 1 from the user's role rows to the preparer's
// role rows for the permit's warehouse, type and transaction; requests never.
TEST_F(PermitConfirmation, ListsThePermitsOfSupervisedPreparersByStateDateAndKind)
{
    // A kind-1 link to the clerk's switched-off transfer role still lists its permits; a kind-2
    // link lists nothing on this screen.
    warehouse().Execute(QStringLiteral("INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, "
                                       "FlgMojavez) VALUES (900.101, 2.101, 4.101, 1)"));
    // A preparer role of user 3 for transaction 106 in warehouse 1.101. The next insert links the
    // clerk's role 2.101 to it with kind 2, which must not make user 3's permits visible.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f) VALUES (900.101, 3, 1.101, 1.101, 1.101, 106, 1, 0, 0, 0, 0)"));
    warehouse().Execute(QStringLiteral("INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, "
                                       "FlgMojavez) VALUES (901.101, 2.101, 900.101, 2)"));
    // The screen opens from 030223 to today, 030302. That leaves 900, 901, 905 and 908. State 0
    // excludes 902, the request flag excludes 903, the unsupervised preparer excludes 904, the
    // date excludes 906, and the kind-2 link excludes 907.
    const ConfirmPermit permits[] = {
        {"900.101", 2, 104, "030301", 1},       // listed
        {"901.101", 2, 104, "030228", 2},       // listed: every state past preparation
        {"902.101", 2, 104, "030301", 0},       // being prepared
        {"903.101", 2, 104, "030301", 1, 1},    // a request
        {"904.101", 3, 104, "030301", 1},       // a preparer the user does not supervise
        {"905.101", 2, 105, "030301", 6},       // the switched-off role, still linked
        {"906.101", 2, 104, "030220", 1},       // older than ten days
        {"907.101", 3, 106, "030301", 1},       // linked only by kind 2
        {"908.101", 2, 104, "030302", 4},       // today
    };
    for (const ConfirmPermit &p : permits)
        add(p);
    open();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("تاييد مجوز"));
    // The screen opens on its list tab, index 1. The header combos sit on tab 0.
    EXPECT_EQ(w().sstParent->currentIndex(), 1);
    EXPECT_FALSE(w().chkOnly->isChecked());
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030223"));
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "905.101", "908.101"}));
    // Ticking the box narrows the list to the permit in state 1. 901 (state 2), 905 (state 6) and
    // 908 (state 4) drop out.
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    EXPECT_EQ(listed(), (QStringList{"900.101"}));
    // The button lists every state again, the box still ticked.
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_TRUE(w().chkOnly->isChecked());
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "905.101", "908.101"}));
    // An earlier date takes the older permit in; a text that is no date changes nothing.
    w().FromDateCtrl()->setValue(QStringLiteral("030201"));
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "905.101", "906.101", "908.101"}));
    // A filter text that is not a valid date leaves the previous list unchanged.
    w().txtFilter->setText(QStringLiteral("03/99/99"));
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "905.101", "906.101", "908.101"}));
}

// The validity dates of a permit have Persian titles in the list, as on the preparation screen.
TEST_F(PermitConfirmation, TheValidityDatesHavePersianTitles)
{
    open();
    // The column is looked up by field name and asserted to exist before reading row 0, the title
    // row. A missing field would otherwise index column -1.
    datalib::FlexGrid &g = *header().FlexGrid();
    for (const char *key : {"Fdate_Text", "Tdate_Text"}) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        ASSERT_GE(col, 0) << key;
        EXPECT_EQ(g.TextMatrix(0, col), QString::fromUtf8(std::string(key) == "Fdate_Text" ? "از تاريخ" : "تا تاريخ")) << key;
    }
}

TEST_F(PermitConfirmation, AnAlertOpensOnItsPermitFromTheFirstDayOfTheYear)
{
    // Dated 030110, this permit falls before the default start 030223. It shows up only because an
    // alert moves the start to the year's first day.
    add({"900.101", 2, 104, "030110", 1});
    add({"901.101", 2, 104, "030301", 1});
    // A request, never listed. The alert naming it therefore lists nothing.
    add({"902.101", 2, 104, "030301", 1, 1});
    struct AlertCase {
        const char *alert;
        const char *from;
        QStringList listed;
    };
    // The last two alerts would widen the condition or append a statement. Both still list just
    // the two ordinary permits, and the final count checks that no fixture row was removed.
    const AlertCase cases[] = {
        {" And MojavezSn = 900.101", "030101", {"900.101"}},
        {" and mojavezsn=902.101", "030101", {}},
        {" And MojavezSn = 900.101 Or 1=1", "030101", {"900.101", "901.101"}},
        {"; DELETE FROM tMojavez", "030101", {"900.101", "901.101"}},
    };
    for (const AlertCase &c : cases) {
        SCOPED_TRACE(c.alert);
        open(QString::fromUtf8(c.alert));
        EXPECT_EQ(w().FromDateCtrl()->Value(), QString::fromLatin1(c.from));
        EXPECT_EQ(listed(), c.listed);
        // The button drops the alert: every permit of the range.
        QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
        EXPECT_EQ(listed(), (QStringList{"900.101", "901.101"}));
    }
    // All three fixture permits must still exist after every alert case has run.
    EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezSN BETWEEN 900 AND 999")), 3);
}

// One expected message box, compared field by field with what the box spy recorded: its text, its
// flags and its title.
struct ConfirmBox {
    const char *text;
    int flags;
    const char *title;
};
const ConfirmBox kConfirmNoRows{"اين مجوز رديف ندارد", 524304, "خطا"};
const ConfirmBox kConfirmAsk{"آيا مجوز تاييد شود ؟", 524564, "تاييد مجوز"};
const ConfirmBox kConfirmVoidAsk{"آيا مجوز باطل شود ؟", 524564, "ابطال مجوز"};
const ConfirmBox kConfirmPriceAsk{"كالاي بدون قيمت در مجوز وجود دارد.آيا مجوز تائيد شود؟", 4, "تاييد مجوز"};

// One click on Confirm or Void. The case names show answer 7 as No and 6 as going on. The call
// field holds the procedure's arguments joined by '|'. stateAfter is the state expected afterwards
// in the table, the header field, the state radios and the buttons.
struct ConfirmCase {
    const char *name;
    const char *preference;  // nullptr: no preference row
    const char *goods;       // the rows' goods, e.g. "215,216"; empty: no rows
    bool voiding;
    QList<int> answers;
    QStringList reasons;     // the input box's answers (none: cancelled)
    QList<ConfirmBox> boxes;
    const char *call;        // the procedure's arguments; nullptr: not called
    int stateAfter;
    int movedTo = -1;        // another session moves the permit first
};

TEST_F(PermitConfirmation, ConfirmAndVoidAskCheckPricesCallTheWorkflowAndShowWhatIsStored)
{
    // Worked example: with a preference naming the department, the rows 216, 215 and 217 give one
    // confirm question plus one price question each for 216 and 217. The row of 215 is priced, so
    // it raises none, making three boxes. A No to the last price question stops the whole
    // confirmation: no call, and the state stays 1.
    const ConfirmCase cases[] = {
        {"confirm without rows", nullptr, "", false, {}, {}, {kConfirmNoRows}, nullptr, 1},
        {"confirm answered No", nullptr, "215", false, {7}, {}, {kConfirmAsk}, nullptr, 1},
        {"confirm without the preference", nullptr, "216,217", false, {6}, {}, {kConfirmAsk}, "900.101|1|030302|2|1", 2},
        {"confirm, department not in the preference", "واحد خريد", "216", false, {6}, {}, {kConfirmAsk}, "900.101|1|030302|2|1", 2},
        {"confirm, one question per row without price", "واحد توليد,واحد خريد", "216,215,217", false, {6, 6, 6}, {},
         {kConfirmAsk, kConfirmPriceAsk, kConfirmPriceAsk}, "900.101|1|030302|2|1", 2},
        {"confirm, No to the second price question", "x واحد توليد", "216,217", false, {6, 6, 7}, {},
         {kConfirmAsk, kConfirmPriceAsk, kConfirmPriceAsk}, nullptr, 1},
        {"confirm, every row priced", "واحد توليد", "215", false, {6}, {}, {kConfirmAsk}, "900.101|1|030302|2|1", 2},
        {"void without rows", nullptr, "", true, {}, {}, {kConfirmNoRows}, nullptr, 1},
        {"void answered No", nullptr, "215", true, {7}, {}, {kConfirmVoidAsk}, nullptr, 1},
        {"void with a reason", nullptr, "215", true, {6}, {QStringLiteral("كالا موجود نيست")}, {kConfirmVoidAsk},
         "900.101|1|030302|6|1|كالا موجود نيست", 6},
        {"void with the box cancelled", "واحد توليد", "216", true, {6}, {}, {kConfirmVoidAsk}, "900.101|1|030302|6|1|", 6},
        {"confirm after another session confirmed", nullptr, "215", false, {6}, {}, {kConfirmAsk, {nullptr, 524304, "خطا"}},
         "900.101|1|030302|2|1", 2, 2},
    };
    for (const ConfirmCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous screen is destroyed before its permit and the price preference are wiped.
        // Each case then starts from one fresh permit in state 1.
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'MojavezKalaPrice'"));
        if (c.preference)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('MojavezKalaPrice', ?, 1)"),
                                {QString::fromUtf8(c.preference)});
        add({"900.101", 2, 104, "030301", 1});
        int row = 0;
        // Row keys run 950.101, 951.101 and so on in goods order, each goods number taking the
        // ".101" suffix. Skipping empty parts makes "" produce no rows, which drives the no-rows
        // message.
        for (const QString &goods : QString::fromLatin1(c.goods).split(u',', Qt::SkipEmptyParts))
            addRow(QByteArray::number(950 + row++).append(".101").constData(), "900.101", (goods + QStringLiteral(".101")).toLatin1().constData(), 10);
        open();
        showRowOf(header(), key("900.101"));
        QPushButton *button = c.voiding ? w().cmdEbtal : w().cmdTaeed;
        // The button is checked while the loaded state is still 1. The moved-state case then
        // changes the table behind the screen, so the click acts on stale data.
        ASSERT_TRUE(button->isEnabled());
        if (c.movedTo >= 0)
            warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ? WHERE MojavezSN = 900.101"), {c.movedTo});
        RequestProcedureSpy change("_sp_Change_Vaziyat_Mojavez", c.voiding ? 6 : 5);
        // Queued input answers are returned in order. With none queued, the reason box counts as
        // cancelled, and voiding still goes ahead with an empty reason.
        os::ScriptedInputBoxes inputs;
        for (const QString &r : c.reasons)
            inputs.answer(r);
        // Only the boxes raised by this click are counted. The processEvents call lets queued work
        // after the click finish before checking.
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.shown().size(), c.boxes.size()) << boxes.texts().join(u'|').toStdString();
        for (int i = 0; i < c.boxes.size(); ++i) {
            // A null expected text skips the text check. The moved-state case uses this and only
            // requires that the extra error box has some text.
            if (c.boxes[i].text)
                EXPECT_EQ(boxes.shown()[i].text, QString::fromUtf8(c.boxes[i].text)) << i;
            EXPECT_EQ(boxes.shown()[i].flags, c.boxes[i].flags) << i;
            EXPECT_EQ(boxes.shown()[i].title, QString::fromUtf8(c.boxes[i].title)) << i;
        }
        if (c.movedTo >= 0)
            EXPECT_NE(boxes.shown().last().text, QString());
        if (c.call) {
            ASSERT_EQ(change.calls.size(), 1);
            EXPECT_EQ(change.calls[0].join(u'|'), QString::fromUtf8(c.call));
        } else {
            EXPECT_TRUE(change.calls.isEmpty());
        }
        // The reason box is asked exactly once, and only when voiding reaches the procedure. It is
        // never asked on Confirm, on a No, or on a permit without rows.
        EXPECT_EQ(inputs.asked().size(), c.voiding && c.call ? 1 : 0);
        for (const os::InputRequest &r : inputs.asked()) {
            EXPECT_EQ(r.prompt, QStringLiteral("لطفاً دلايل ابطال اين مجوز را وارد نماييد"));
            EXPECT_EQ(r.title, QStringLiteral("ابطال مجوز"));
            EXPECT_TRUE(r.defaultText.isEmpty());
        }
        // The stored state, the header field, the checked radio and the buttons must all agree. In
        // the moved-state case all of them show 2, so the screen reflects what is stored rather
        // than its stale copy.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 900.101")).toInt(), c.stateAfter);
        EXPECT_EQ(header()(QStringLiteral("Vaziat")).toInt(), c.stateAfter);
        EXPECT_EQ(checkedState(), QStringLiteral("opnVaziyat%1").arg(c.stateAfter));
        EXPECT_EQ(w().cmdTaeed->isEnabled(), c.stateAfter == 1);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdEdit), c.stateAfter == 1);
        // IFNULL maps a missing reason to an empty text, so a cancelled box compares equal to the
        // absent first reason.
        if (c.voiding && c.call)
            EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(DalilEbtal, '') FROM tMojavez WHERE MojavezSN = 900.101")).toString(),
                      c.reasons.value(0));
    }
}

// The buttons and the rows' Edit follow the state and the confirm flag of the user's roles.
TEST_F(PermitConfirmation, ButtonsFollowTheStateAndTheConfirmFlag)
{
    // The kind-1 link to the clerk's transfer role lists the permit of transaction 105. Its
    // buttons still stay disabled, because that role has no confirm flag.
    warehouse().Execute(QStringLiteral("INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, "
                                       "FlgMojavez) VALUES (900.101, 2.101, 4.101, 1)"));
    struct ButtonCase {
        const char *key;
        int tarakonesh;
        int state;
        bool enabled;
    };
    const ButtonCase cases[] = {
        {"900.101", 104, 1, true}, {"901.101", 104, 2, false}, {"902.101", 104, 4, false},
        {"903.101", 104, 6, false}, {"904.101", 105, 1, false},  // no confirm flag for 105 in 1.101
    };
    for (const ButtonCase &c : cases) {
        add({c.key, 2, c.tarakonesh, "030301", c.state});
        // The row key is the permit key with "90" turned into "95". For example, "900.101" becomes
        // "950.101" and "904.101" becomes "954.101".
        addRow(QByteArray(c.key).replace("90", "95").constData(), c.key, "215.101", 5);
    }
    open();
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.key);
        showRowOf(header(), key(c.key));
        EXPECT_EQ(w().cmdTaeed->isEnabled(), c.enabled);
        EXPECT_EQ(w().cmdEbtal->isEnabled(), c.enabled);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdEdit), c.enabled);
    }
}

// An edited row's requested count becomes its approved count; a new row is saved as typed.
TEST_F(PermitConfirmation, SavingAnEditedRowCopiesItsCountToTheApprovedCount)
{
    add({"900.101", 2, 104, "030301", 1});
    addRow("950.101", "900.101", "215.101", 10);
    open();
    showRowOf(header(), key("900.101"));
    showRowOf(rows(), key("950.101"));
    press(rows(), datalib::CmdEdit);
    // State 2 is the rows view in Edit; State 1 further down is New.
    ASSERT_EQ(rows().State(), 2);
    typeCell(rows(), QStringLiteral("Tedad"), QStringLiteral("7"));
    press(rows(), datalib::CmdSave);
    // Both the requested and the approved count must be 7 after the save. The approved count
    // started at 10 from addRow.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezHaSN = 950.101 AND Tedad = 7 AND TedadTasvib = 7")).toInt(),
              1);
    // A new row keeps the approved count it was typed with: none. This screen's rows bar
    // offers no New; the frame with the preparation's rows bar does.
    openEditable(false, 31);
    showRowOf(header(), key("900.101"));
    press(rows(), datalib::CmdNew);
    ASSERT_EQ(rows().State(), 1);
    typeCell(rows(), QStringLiteral("Tedad"), QStringLiteral("4"));
    press(rows(), datalib::CmdSave);
    // The new row keeps an empty approved count. Only edits copy the count across.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = 900.101 AND Tedad = 4 AND TedadTasvib IS NULL")).toInt(),
              1);
}

// The header's controls by transaction and warehouse type, and the request combo by the
// request query's answer.
TEST_F(PermitConfirmation, TheLayoutFollowsTheTransaction)
{
    open();
    struct LayoutCase {
        int tarakonesh;
        const char *type;
        QStringList visible;
    };
    // Every control in this list is checked in every case: those named in a case must be shown,
    // and all the others hidden.
    const QStringList all{"TxtFdate", "TxtTdate", "dbcTarafeSanad", "dbcTVemak", "DcbOr", "Dbc_CustomerName", "Dbc_CustomerCode",
                          "Dbc_CustomerCity", "lblfdate", "LblOr", "LblTVemak"};
    const LayoutCase cases[] = {
        {1, "1.101", {"TxtFdate", "TxtTdate", "dbcTarafeSanad", "lblfdate"}},
        {3, "1.101", {"TxtFdate", "TxtTdate", "dbcTarafeSanad", "lblfdate"}},
        {5, "1.101", {"TxtFdate", "TxtTdate", "dbcTarafeSanad", "lblfdate"}},
        {10, "1.101", {"TxtFdate", "TxtTdate", "dbcTarafeSanad", "lblfdate"}},
        {105, "1.101", {"dbcTVemak", "LblTVemak"}},
        {116, "1.101", {"dbcTarafeSanad"}},
        {116, "2.101", {"dbcTarafeSanad", "DcbOr", "LblOr"}},
        {117, "1.101", {"dbcTarafeSanad", "Dbc_CustomerName", "Dbc_CustomerCode", "Dbc_CustomerCity"}},
        {104, "1.101", {"dbcTarafeSanad"}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.tarakonesh);
        // The layout is re-applied for each transaction and warehouse type on the same open
        // screen. Case 116 shows the extra DcbOr and LblOr only with type 2.101.
        w().SetMojavezLayout(c.tarakonesh, key("1.101"), key(c.type));
        for (const QString &name : all)
            EXPECT_EQ(!w().findChild<QWidget *>(name)->isHidden(), c.visible.contains(name)) << name.toStdString();
    }
    // The request combo follows the warehouse rule's request type.
    warehouse().Execute(QStringLiteral("DELETE FROM aAccessVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND TarakoneshID = 104"));
    w().SetMojavezLayout(104, key("1.101"), key("1.101"));
    EXPECT_TRUE(w().dbcDarkhast->isHidden());
    EXPECT_EQ(w().HaveDarkhast, 0);
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, DarkhastForMojavez) "
                                       "VALUES (900.101, 1.101, 1.101, 104, 3)"));
    w().SetMojavezLayout(104, key("1.101"), key("1.101"));
    EXPECT_FALSE(w().dbcDarkhast->isHidden());
    EXPECT_EQ(w().HaveDarkhast, 3);
}

// A double click on a goods row shows the stock of one warehouse, or of both for a permit
// with a receiving warehouse; a row without goods shows nothing.
TEST_F(PermitConfirmation, ADoubleClickShowsTheStockOfTheRowsGoods)
{
    add({"900.101", 2, 104, "030301", 1});
    add({"901.101", 2, 104, "030301", 1, QVariant(), "5.101"});
    addRow("950.101", "900.101", "215.101", 10);
    addRow("951.101", "901.101", "215.101", 10);
    addRow("952.101", "900.101", nullptr, 10);
    open();
    // Returns the texts of the boxes raised by double-clicking the given row of the given permit.
    const auto clicked = [this](const char *permit, const char *row) { return doubleClickBoxes(header(), rows(), permit, row); };
    const QStringList one = clicked("900.101", "950.101");
    ASSERT_EQ(one.size(), 1);
    boxes.clear();
    // The expected text comes from calling the same stock helper directly with the permit's
    // warehouse, warehouse type, date and goods. The transfer helper also receives the receiving
    // warehouse 5.101.
    permits::ShowKalaMojoodi(key("1.101"), key("1.101"), QStringLiteral("030301"), key("215.101"));
    EXPECT_EQ(one, boxes.texts());
    const QStringList both = clicked("901.101", "951.101");
    ASSERT_EQ(both.size(), 1);
    boxes.clear();
    permits::ShowKalaMojoodiTransfer(key("1.101"), key("5.101"), key("1.101"), QStringLiteral("030301"), key("215.101"));
    EXPECT_EQ(both, boxes.texts());
    EXPECT_NE(one, both);
    // A row without goods raises no box at all.
    EXPECT_TRUE(clicked("900.101", "952.101").isEmpty());
}

// F1 opens the screen's help page; with Shift held, nothing.
TEST_F(PermitConfirmation, F1WithoutModifiersOpensTheHelpPage)
{
    open();
    // Only calls made by the key presses are counted.
    services.calls.clear();
    QTest::keyClick(&w(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join(u'|').toStdString();
    QTest::keyClick(&w(), Qt::Key_F1);
    ASSERT_EQ(services.calls.size(), 1);
    EXPECT_TRUE(services.calls[0].contains(QStringLiteral("Html\\Mojavez Taied.htm"))) << services.calls[0].toStdString();
}

class PermitConfirmationMenu : public vemak::test::PermitMenuTest {};

// The administrator confirms: the menu item opens the screen under its own caption and
// writes one usage line.
TEST_F(PermitConfirmationMenu, TheMenuItemOpensTheScreenUnderItsCaption)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mainwindow::mdiMain &main = makeWindow();
    main.show();
    // The usage log must grow by exactly one Form line when the menu opens the screen.
    const qint64 before = logLines(QStringLiteral("Form"));
    QWidget *opened = openFromMenu(main, "MnuMojavez_Taeeid", "Frm_MojavezHa_Taeeid");
    ASSERT_NE(qobject_cast<permits::Frm_MojavezHa_Taeeid *>(opened), nullptr);
    // The menu caption replaces the screen's own title, which the first test reads when the screen
    // is opened directly.
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("منوي تاييد مجوز"));
    EXPECT_EQ(logLines(QStringLiteral("Form")), before + 1);
}

// The chain of the header combos: each list from the user's role rows (only active preparer
// roles with the preparation lists), each combo clearing what depends on it.
TEST_F(PermitConfirmation, TheHeaderCombosOfferTheUsersRolesAndClearWhatDependsOnThem)
{
    struct ComboCase {
        bool preparerLists;
        const char *dep;
        QStringList vemaks;
    };
    // The administrator confirms in the production unit and prepares transfers in the
    // purchase unit.
    const ComboCase cases[] = {
        {false, "1.101", {"1.101"}}, {false, "3.101", {"5.101"}}, {false, "2.101", {}},
        {true, "1.101", {}},         {true, "3.101", {"5.101"}},
    };
    for (const ComboCase &c : cases) {
        SCOPED_TRACE(std::string(c.dep) + (c.preparerLists ? " preparer lists" : ""));
        openEditable(c.preparerLists);
        press(header(), datalib::CmdNew);
        ASSERT_EQ(header().State(), 1);
        // The header combos live on tab 0. Focusing the warehouse combo fills its list for the
        // chosen department.
        w().sstParent->setCurrentIndex(0);
        choose(w().dbcDepID, c.dep);
        focus(w().dbcFVemak);
        EXPECT_EQ(comboKeys(w().dbcFVemak), c.vemaks);
    }
    openEditable(false);
    press(header(), datalib::CmdNew);
    w().sstParent->setCurrentIndex(0);
    choose(w().dbcDepID, "1.101");
    choose(w().dbcFVemak, "1.101");
    focus(w().dbcNoeVemak);
    EXPECT_EQ(comboKeys(w().dbcNoeVemak), (QStringList{"1.101"}));
    choose(w().dbcNoeVemak, "1.101");
    choose(w().DbcTarakonesh, "104");
    EXPECT_FALSE(w().dbcTarafeSanad->isHidden());
    // Entering the warehouse again starts the choice anew.
    focus(w().dbcFVemak);
    EXPECT_TRUE(dbvalue::isNull(w().dbcNoeVemak->BoundText()) || w().dbcNoeVemak->BoundText().toString().isEmpty());
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("TarakoneshID"))));
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("NoeVemakID"))));
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("FVemakID"))));
    // A warehouse that matches no entry gives no warehouse type.
    typeKeys(w().dbcFVemak, QStringLiteral("zz"));
    focus(w().dbcNoeVemak);
    EXPECT_TRUE(comboKeys(w().dbcNoeVemak).isEmpty());
}

// Saving an incomplete header shows every guard's message in order and keeps it in edit.
TEST_F(PermitConfirmation, AnIncompleteHeaderIsRefusedWithEveryGuardsMessage)
{
    openEditable(true);
    press(header(), datalib::CmdNew);
    ASSERT_EQ(header().State(), 1);
    boxes.clear();
    press(header(), datalib::CmdSave);
    // The four guard messages appear in this order. The first three carry a title and flags; the
    // fourth, about the receiving warehouse or counterparty, ends in a period and a blank and has
    // neither.
    const QStringList texts{"وماک انتخاب نشده است", "نوع وماک انتخاب نشده است", "نوع مجوز انتخاب نشده است",
                            "وماک مقصد / طرف سند انتخاب نشده است. "};
    ASSERT_EQ(boxes.shown().size(), 4) << boxes.texts().join(u'|').toStdString();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.shown()[i].text, texts[i]);
        EXPECT_EQ(boxes.shown()[i].flags, i < 3 ? 1572880 : 0);
        EXPECT_EQ(boxes.shown()[i].title, i < 3 ? QStringLiteral("خطا") : QString());
    }
    // The header stays in New and nothing is written to tMojavez.
    EXPECT_EQ(header().State(), 1);
    EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezSN BETWEEN 900 AND 999")), 0);
}

// While a header is added, the counterparty list holds the project counterparties of the
// warehouse and type, the export ones for an export.
TEST_F(PermitConfirmation, TheCounterpartyListFollowsTheWarehouseAndTheTransaction)
{
    // Every counterparty is made a non-export project one. Then 2.101 loses its project mark and
    // 3.101 and 8.101 become export ones, so each list can be predicted.
    warehouse().Execute(QStringLiteral("UPDATE aTarafeSanad SET IsProjeh = 1, IsForExport = 0"));
    warehouse().Execute(QStringLiteral("UPDATE aTarafeSanad SET IsProjeh = 0 WHERE TarafeSanadSN = 2.101"));
    warehouse().Execute(QStringLiteral("UPDATE aTarafeSanad SET IsForExport = 1 WHERE TarafeSanadSN IN (3.101, 8.101)"));
    QStringList linked;
    // The expected list is every counterparty linked to warehouse 1.101 and type 1.101 except
    // 2.101, which is no longer a project. At least three are required so the comparison is
    // meaningful.
    for (datalib::Recordset rs = warehouse().Execute(QStringLiteral(
             "SELECT TarafeSanadID FROM aTarafeVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND TarafeSanadID <> 2.101"));
         !rs.eof(); rs.moveNext())
        linked << dbvalue::toText(rs.value(0));
    linked.sort();
    ASSERT_GE(linked.size(), 3);
    openEditable(false);
    press(header(), datalib::CmdNew);
    w().SetMojavezLayout(104, key("1.101"), key("1.101"));
    EXPECT_EQ(comboKeys(w().dbcTarafeSanad), linked);
    w().SetMojavezLayout(117, key("1.101"), key("1.101"));
    // For transaction 117 only the export counterparty 3.101 is offered.
    EXPECT_EQ(comboKeys(w().dbcTarafeSanad), (QStringList{"3.101"}));
}

// The texts the confirmation screen, its layout and its rows view send, with the
// administrator's values: the list conditions give the clerk's permit, the counterparty
// conditions run once the blank the screen writes before "And" is there.
TEST_F(PermitConfirmation, TheScreensTextsTranslateAndRunOnTheSchema)
{
    // The test is skipped when no corpus is available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    add({"900.101", 2, 104, "030301", 1});
    add({"901.101", 2, 104, "030301", 1, 1});
    const std::vector<CorpusEntry> entries =
        corpusEntriesOf({QStringLiteral("Frm_MojavezHa_Taeeid"), QStringLiteral("SetMojavezLayout"), QStringLiteral("InitMojavezHaView")});
    // Exactly seven texts are expected from the screen, its layout and its rows view together.
    ASSERT_EQ(entries.size(), 7u);
    // Placeholders are filled with the administrator's values: the start 030223 and today 030302
    // match the default range.
    const std::pair<const char *, const char *> values[] = {
        {"{user code}", "1"},       {"{from date}", "030223"}, {"{today}", "030302"},
        {"{permit key}", "900.101"}, {"{FVemakID}", "1.101"},   {"{NoeVemakID}", "1.101"},
    };
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        QString text = e.text;
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        // A text written with "{FVemakID}And" is expected to fail translation. After the values
        // are filled in, a blank is put between "1.101" and "And" so the condition can run.
        if (e.text.contains(QStringLiteral("{FVemakID}And"))) {
            EXPECT_ANY_THROW(translateEntry(e));
            text.replace(QStringLiteral("1.101And"), QStringLiteral("1.101 And"));
        } else {
            EXPECT_NO_THROW(translateEntry(e));
        }
        QStringList keys;
        // The list conditions must select the clerk's permit 900.101 alone, not the request
        // 901.101.
        if (e.kind == u"where" && e.text.contains(u"tMojavez")) {
            EXPECT_NO_THROW(keys = ours(firstColumnOf(warehouse().Execute(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE ") + text))));
            EXPECT_EQ(keys, (QStringList{"900.101"}));
        } else if (e.kind == u"where") {
            EXPECT_NO_THROW(keys = firstColumnOf(warehouse().Execute(QStringLiteral("SELECT TarafeSanadSN FROM aTarafeSanad WHERE ") + text)));
            // Counterparty conditions must select something, except those filtering on
            // IsForExport, which may select nothing.
            if (!e.text.contains(u"IsForExport"))
                EXPECT_FALSE(keys.isEmpty());
        } else {
            // Every other entry is a full statement and must return at least one row.
            EXPECT_NO_THROW(keys = firstColumnOf(warehouse().Execute(text)));
            EXPECT_FALSE(keys.isEmpty());
        }
    }
}

}  // namespace
