// The slow-moving goods roles and notices driven offscreen on the demo folder: a pair added
// with its roles and what "Sp_kalaRaked_Access" gives each user, a notice's life from its
// refusals to its handing over, the clerk without the prepare right, the numbering under
// two connections, and the warehouse the screen keeps serving.

#include "PlanningFixture.h"

#include "planning/Frm_kalaRakedTanzim.h"
#include "support/db/SecondClerk.h"
#include "planning/Frm_kalaRaked_Access.h"

#include <QRadioButton>
#include <array>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using planning::Frm_kalaRaked_Access;
using planning::Frm_kalaRakedTanzim;

namespace {

using Roles = std::array<bool, 6>;

// Fixture helpers over PlanningTest: open the notices screen, read a user's six roles from the
// stored procedure, read one notice column as text, create a notice through the screen, and fetch
// the newest notice key.
class SlowMovingGoodsTest : public PlanningTest {
protected:
    Frm_kalaRakedTanzim &openNotices() { return openScreen<Frm_kalaRakedTanzim>("Frm_kalaRakedTanzim"); }
    // The six roles "Sp_kalaRaked_Access" gives a user.
    Roles roles(qint32 user)
    {
        // Value-initialised, so all six roles start false and only the procedure's outputs can set
        // them.
        Roles r{};
        std::array<QVariant, 6> out;
        // The user key goes in first and the six outputs follow in slot order, so index i of Roles
        // is the procedure's i-th output. The outputs stay bound to out, which outlives the call.
        QList<datalib::SpArg> args{datalib::SpArg::in(user, DbType::Int32)};
        for (QVariant &v : out)
            args << datalib::SpArg::out(v);
        // EXPECT rather than ASSERT, so a failed call still returns r; any output left unset
        // converts with toBool to false.
        EXPECT_EQ(warehouse().CallSP(QStringLiteral("dbo.Sp_kalaRaked_Access"), args), 0);
        for (size_t i = 0; i < out.size(); ++i)
            r[i] = out[i].toBool();
        return r;
    }
    QString noticeValue(const char *column, const QVariant &noticeKey)
    {
        // The column name is formatted into the text because a bound parameter cannot name a
        // column; the notice key is bound as a parameter.
        const QVariant v = scalar(QStringLiteral("SELECT %1 FROM aKalaRaked WHERE akalaRakedSn = ?").arg(QString::fromLatin1(column)), {noticeKey});
        // A null comes back as the text "NULL", so a missing value fails the text comparisons
        // visibly instead of matching some stored text.
        return dbvalue::isNull(v) ? QStringLiteral("NULL") : dbvalue::toText(v);
    }
    // A new notice of a warehouse type, its state chosen on the frame, then Save.
    void newNotice(Frm_kalaRakedTanzim &s, const char *type, QRadioButton *state)
    {
        press(*s.DV_KalaRaked, CmdNew);
        // With a null type the cell is left untyped, which the refusal test relies on to reach the
        // missing-type message.
        if (type)
            typeCell(*s.DV_KalaRaked, QStringLiteral("NoeVemakID"), QString::fromUtf8(type));
        // The state radio button is clicked before saving because the save reads the chosen state;
        // the save may be refused, so callers check State() afterwards.
        clickBox(state);
        saveRow(*s.DV_KalaRaked);
    }
    // Relies on the newest saved notice holding the largest key.
    QVariant lastNotice() { return scalar(QStringLiteral("SELECT MAX(akalaRakedSn) FROM aKalaRaked")); }
};

// Checks roles per user from the procedure, then adds a pair through the access screen and shows
// that its roles add to the user's old ones until it is put out of force.
TEST_F(SlowMovingGoodsTest, APairWithItsRolesAndTheRolesEachUserHolds)
{
    // The demo: the administrator's two pairs combine, the clerk's pair out of force (a
    // finisher and notice-state person) grants nothing, a user without pairs holds nothing.
    const struct {
        qint32 user;
        Roles held;
    } before[] = {{1, {true, true, true, false, false, false}},
                  {2, {false, false, false, false, true, false}},
                  {3, {false, false, false, true, false, true}},
                  {99, {false, false, false, false, false, false}}};
    // Each user's six roles are compared in the procedure's output order; user 99 has no pairs and
    // gets all false.
    for (const auto &c : before)
        EXPECT_EQ(roles(c.user), c.held) << "user " << c.user;
    EXPECT_EQ(scalar(QStringLiteral("SELECT VahedUser FROM V_kalaRaked_Access WHERE akalaRaked_AccessSn = 6.101")).toString(),
              QStringLiteral("واحد توليد - انباردار"))
        << "a pair out of force still names its unit and person";
    // The view lists exactly as many rows as TDeparteman holds.
    EXPECT_EQ(count(QStringLiteral("V_tDeparteman_Raked")), count(QStringLiteral("TDeparteman")));

    Frm_kalaRaked_Access &w = openScreen<Frm_kalaRaked_Access>("Frm_kalaRaked_Access");
    dataview::CXDataView &pairs = *w.DV_Access;
    EXPECT_EQ(keys(pairs).size(), 6);
    // shownColumn gives a negative index for a column not on the grid, so the ASSERT stops the
    // test before the index is used on row 0, the header row.
    const int unit = shownColumn(pairs, QStringLiteral("DepID"));
    ASSERT_GE(unit, 0);
    EXPECT_EQ(pairs.FlexGrid()->TextMatrix(0, unit), QStringLiteral("واحد"));
    press(pairs, CmdNew);
    datalib::DataViewFields &f = pairs.Fields();
    EXPECT_EQ(f(QStringLiteral("DateAcitve")).Value().toString(), QStringLiteral("030302"));
    EXPECT_EQ(f(QStringLiteral("IsActive")).Value().toInt(), 1);
    EXPECT_EQ(openCell(pairs, QStringLiteral("DateAcitve")), nullptr) << "the date is not typed";
    typeCell(pairs, QStringLiteral("DepID"), QStringLiteral("واحد برنامه ريزي"));
    typeCell(pairs, QStringLiteral("UserID"), QStringLiteral("انباردار"));
    tickCell(pairs, QStringLiteral("Finisher"), true);
    tickCell(pairs, QStringLiteral("Raked"), true);
    // Ticking Starter and then unticking it checks that the cleared state, not the first tick, is
    // what gets stored.
    tickCell(pairs, QStringLiteral("Starter"), true);
    tickCell(pairs, QStringLiteral("Starter"), false);
    saveRow(pairs);
    // State 0 means the row was saved; on failure the message-box texts are printed.
    ASSERT_EQ(pairs.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant added = scalar(QStringLiteral("SELECT MAX(akalaRaked_AccessSn) FROM akalaRaked_Access"));
    // Builds one string as DepID|UserID|DateAcitve|IsActive| followed by the six flags with no
    // separator: Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2.
    const QString stored =
        keysOf(QStringLiteral("SELECT CONVERT(varchar, DepID) + '|' + CONVERT(varchar, UserID) + '|' + DateAcitve + '|' + CONVERT(varchar, IsActive) + "
                              "'|' + CONVERT(varchar, Starter) + CONVERT(varchar, Finisher) + CONVERT(varchar, RialTamamShode) + "
                              "CONVERT(varchar, RialDededizer) + CONVERT(varchar, Raked) + CONVERT(varchar, Status2) "
                              "FROM akalaRaked_Access WHERE akalaRaked_AccessSn = %1")
                   .arg(dbvalue::toText(added)))
            .value(0);
    // Traced: "010010" is Starter 0 (ticked and then unticked), Finisher 1, RialTamamShode 0,
    // RialDededizer 0, Raked 1 and Status2 0.
    EXPECT_EQ(stored, QStringLiteral("71001.101|2|030302|1|010010"));
    // User 2 held only the fifth role; the new pair adds the second, giving {F,T,F,F,T,F}.
    EXPECT_EQ(roles(2), (Roles{false, true, false, false, true, false})) << "the new pair's finisher role joins his old one";

    // Out of force, the pair grants nothing.
    showRow(pairs, added);
    // Clearing IsActive on the same pair should take user 2 back to the roles held before it was
    // added.
    tickCell(pairs, QStringLiteral("IsActive"), false);
    saveRow(pairs);
    ASSERT_EQ(pairs.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(roles(2), (Roles{false, false, false, false, true, false}));
}

// Follows one notice through the screen: a refused hand-over, a temporary save, row date checks,
// the hand-over itself, an edit and a delete.
TEST_F(SlowMovingGoodsTest, ANoticeFromItsRefusalsToItsHandingOver)
{
    Frm_kalaRakedTanzim &s = openNotices();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("كالاهاي راكد"));
    EXPECT_TRUE(s.prepareRight());
    dataview::CXDataView &notices = *s.DV_KalaRaked;
    dataview::CXDataView &rows = *s.DV_KalaRakedHA;
    EXPECT_EQ(keys(notices), (QStringList{"2.101", "3.101"})) << "the temporary notices of the warehouse";
    // optNahaee is both hidden and disabled, so it can never be chosen.
    EXPECT_TRUE(s.optNahaee->isHidden());
    EXPECT_FALSE(s.optNahaee->isEnabled());

    // Handed over without rows: refused, nothing stored, no number drawn.
    const qint64 before = count(QStringLiteral("aKalaRaked"));
    // Choosing optTaeenTaklif on a notice with no rows is refused. The row stays in editing (State
    // 1) with no Shomare, and the table count is unchanged.
    newNotice(s, "مواد اوليه", s.optTaeenTaklif);
    EXPECT_EQ(notices.State(), 1);
    ASSERT_FALSE(boxes.shown().isEmpty());
    const os::MessageRequest &shown = boxes.shown().last();
    EXPECT_EQ(shown.text, Frm_kalaRakedTanzim::kNoRows);
    EXPECT_EQ(shown.title, QStringLiteral("هشدار"));
    // Both alignment bits are masked out and must both be set.
    EXPECT_EQ(shown.flags & (os::MbRightAlign | os::MbRtlReading), os::MbRightAlign | os::MbRtlReading);
    EXPECT_TRUE(dbvalue::isNull(notices.Fields()(QStringLiteral("Shomare")).Value()));
    EXPECT_EQ(count(QStringLiteral("aKalaRaked")), before);

    // Temporary: stored with the warehouse's next number.
    clickBox(s.optMovaghat);
    saveRow(notices);
    ASSERT_EQ(notices.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant notice = lastNotice();
    // 12 is one past the largest number of warehouse 1.101; the numbering test draws the same 12
    // from the procedure.
    EXPECT_EQ(noticeValue("Shomare", notice), QStringLiteral("12"));
    EXPECT_EQ(noticeValue("VemakID", notice), QStringLiteral("1.101"));
    EXPECT_EQ(noticeValue("Date", notice), QStringLiteral("030302"));
    EXPECT_EQ(noticeValue("Status", notice), QStringLiteral("0"));
    EXPECT_EQ(noticeValue("Status2", notice), QStringLiteral("1"));

    // Rows: only the raw materials of the central warehouse are offered; the last use may
    // not come before the last receipt, compared as dates across 1399/1400.
    showRow(notices, notice);
    press(rows, CmdNew);
    // The item combo must offer exactly the keys the query returns for warehouse 1.101, type
    // 1.101.
    EXPECT_EQ(sorted(comboKeysOf(rows.Fields()(QStringLiteral("KalaName")))),
              keysOf(QStringLiteral("SELECT KalaID FROM aKalaVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101")));
    press(rows, CmdAbort);
    const struct {
        const char *vorood;
        const char *masraf;
        bool stored;
    } dates[] = {{"1403/01/10", "1403/01/09", false},
                 {"1403/01/10", "1403/01/10", true},
                 {"1399/12/29", "1400/01/01", true},
                 {"1400/01/01", "1399/12/29", false}};
    for (const auto &d : dates) {
        SCOPED_TRACE(std::string(d.vorood) + " " + d.masraf);
        // Boxes are cleared so each case sees only its own messages.
        boxes.clear();
        const qint64 stored = count(QStringLiteral("aKalaRakedHA"));
        press(rows, CmdNew);
        typeCell(rows, QStringLiteral("KalaName"), QStringLiteral("اسيد سيتريك درجه دو"));
        typeRow(rows, {{"Mojodi", "50"}, {"DateVorood", d.vorood}, {"DateMasraf", d.masraf}});
        saveRow(rows);
        EXPECT_EQ(rows.State() == 0, d.stored) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aKalaRakedHA")), stored + (d.stored ? 1 : 0));
        if (!d.stored) {
            EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("كمتر از حد مجاز"))) << boxes.texts().join(u'|').toStdString();
            // A refused row is aborted so the next New starts from a clean view.
            press(rows, CmdAbort);
        }
    }
    // The two stored cases leave two rows, under item key 2.101, on this notice.
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedID = ? AND KalaID = 2.101"), {notice}), 2);

    // Handed over: it keeps its number and leaves the list.
    showRow(notices, notice);
    press(notices, CmdEdit);
    clickBox(s.optTaeenTaklif);
    // Handing over keeps Shomare 12 and sets Status to 1. After the refresh the notice is gone
    // from the list, which holds only the temporary notices.
    saveRow(notices);
    ASSERT_EQ(notices.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(noticeValue("Shomare", notice), QStringLiteral("12"));
    EXPECT_EQ(noticeValue("Status", notice), QStringLiteral("1"));
    EXPECT_EQ(noticeValue("Status2", notice), QStringLiteral("1"));
    notices.Refresh(false, false);
    EXPECT_EQ(keys(notices), (QStringList{"2.101", "3.101"}));

    // An edited temporary notice keeps its number.
    showRow(notices, key("2.101"));
    press(notices, CmdEdit);
    typeCell(notices, QStringLiteral("Date"), QStringLiteral("1403/02/26"));
    saveRow(notices);
    ASSERT_EQ(notices.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(noticeValue("Shomare", key("2.101")), QStringLiteral("2"));
    EXPECT_EQ(noticeValue("Date", key("2.101")), QStringLiteral("030226"));

    // Deleting a temporary notice takes its rows with it.
    boxes.answer(os::MbResultYes);
    press(notices, CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aKalaRaked"), QStringLiteral("akalaRakedSn = 2.101")), 0);
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedID = 2.101")), 0);
}

// A shows a temporary notice, B hands it over, A saves the notice, deletes it or adds a row:
// refused, B's state and rows kept.
TEST_F(SlowMovingGoodsTest, ANoticeHandedOverMeanwhileIsNotChangedFromAStaleWindow)
{
    // Each action runs against a fresh screen and a fresh second connection.
    for (const char *action : {"save", "delete", "row"}) {
        SCOPED_TRACE(action);
        // Resets 3.101 to temporary, because the previous pass's second connection left it handed
        // over.
        warehouse().Execute(QStringLiteral("UPDATE aKalaRaked SET Status = 0 WHERE akalaRakedSn = 3.101"));
        const qint64 rowsBefore = count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedID = 3.101"));
        SecondClerk b(folder.server());
        Frm_kalaRakedTanzim &s = openNotices();
        dataview::CXDataView &notices = *s.DV_KalaRaked;
        dataview::CXDataView &rows = *s.DV_KalaRakedHA;
        showRow(notices, key("3.101"));
        boxes.clear();
        const QByteArray a(action);
        // The lambdas are A's pending change (none for delete), B's hand-over through its own
        // connection, and A's attempt from the now stale window.
        readChangeSave(
            b,
            [&] {
                if (a == "save") {
                    press(notices, CmdEdit);
                    typeCell(notices, QStringLiteral("Date"), QStringLiteral("1403/02/27"));
                } else if (a == "row") {
                    press(rows, CmdNew);
                    typeCell(rows, QStringLiteral("KalaName"), QStringLiteral("اسيد سيتريك درجه دو"));
                    typeRow(rows, {{"Mojodi", "50"}, {"DateVorood", "1403/01/10"}, {"DateMasraf", "1403/01/10"}});
                }
            },
            [&](datalib::Connection &db) { db.Execute(QStringLiteral("UPDATE aKalaRaked SET Status = 1 WHERE akalaRakedSn = 3.101")); },
            [&] {
                if (a == "save") {
                    saveRow(notices);
                } else if (a == "row") {
                    saveRow(rows);
                } else {
                    boxes.answer(os::MbResultYes);
                    press(notices, CmdDelete);
                }
            });
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("ديگر موقت نيست"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(noticeValue("Status", key("3.101")), QStringLiteral("1"));
        // The date typed by A must not have been stored, and the row count must be unchanged,
        // whichever action was tried.
        EXPECT_NE(noticeValue("Date", key("3.101")), QStringLiteral("030227"));
        EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedID = 3.101")), rowsBefore);
        // Pending edits are aborted so the window can close before the next pass.
        if (notices.State() != 0)
            press(notices, CmdAbort);
        if (rows.State() != 0)
            press(rows, CmdAbort);
        s.close();
    }
}

TEST_F(SlowMovingGoodsTest, TheClerkWithoutThePrepareRightSeesButLocks)
{
    loginAs(2);
    Frm_kalaRakedTanzim &s = openNotices();
    EXPECT_FALSE(s.prepareRight()) << "view, insert and update are not the prepare right";
    dataview::CXDataView &notices = *s.DV_KalaRaked;
    dataview::CXDataView &rows = *s.DV_KalaRakedHA;
    EXPECT_EQ(keys(notices), (QStringList{"2.101", "3.101"}));
    // New stays offered, but Edit and Delete are withheld on notices.
    EXPECT_TRUE(offered(notices, CmdNew));
    EXPECT_FALSE(offered(notices, CmdEdit));
    EXPECT_FALSE(offered(notices, CmdDelete));
    showRow(notices, key("3.101"));
    EXPECT_EQ(keys(rows), (QStringList{"4.101", "5.101"}));
    showRow(rows, key("4.101"));
    press(rows, CmdEdit);
    // In an edited row only DateExp opens. Its typed "1404/06/31" is stored as "040631".
    for (const char *locked : {"KalaName", "Mojodi", "DateVorood", "DateMasraf"})
        EXPECT_EQ(openCell(rows, QString::fromLatin1(locked)), nullptr) << locked;
    EXPECT_NE(openCell(rows, QStringLiteral("DateExp")), nullptr);
    typeCell(rows, QStringLiteral("DateExp"), QStringLiteral("1404/06/31"));
    saveRow(rows);
    ASSERT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT DateExp FROM aKalaRakedHA WHERE KalaRakedHaSn = 4.101"))), QStringLiteral("040631"));
}

TEST_F(SlowMovingGoodsTest, RefusalsOfTheTypeAndOfANumberDrawnTwiceAndTheWarehouseKept)
{
    Frm_kalaRakedTanzim &s = openNotices();
    dataview::CXDataView &notices = *s.DV_KalaRaked;
    const qint64 before = count(QStringLiteral("aKalaRaked"));
    // A notice with no type is refused with kNoType, nothing is stored, and the pending row is
    // aborted.
    newNotice(s, nullptr, s.optMovaghat);
    EXPECT_EQ(notices.State(), 1);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(Frm_kalaRakedTanzim::kNoType)) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aKalaRaked")), before);
    press(notices, CmdAbort);

    // The next number of each warehouse: one past its largest, 1 for its first notice.
    warehouse().Execute(QStringLiteral("INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date, Status) VALUES (902.101, 7, 1.102, 1.101, '030301', 1)"));
    const struct {
        const char *vemak;
        qint32 next;
    } numbers[] = {{"1.101", 12}, {"1.102", 8}, {"5.101", 1}};
    for (const auto &n : numbers) {
        qint32 number = 0;
        warehouse().CallSP(QStringLiteral("dbo.Sp_GetShomare_aKalaRaked"), {datalib::SpArg::in(key(n.vemak), DbType::Decimal), datalib::SpArg::out(number)});
        EXPECT_EQ(number, n.next) << n.vemak;
    }

    // Two clients draw the next number of one warehouse before either saves.
    std::shared_ptr<datalib::Connection> other = open("Vemak");
    std::vector<qint32> drawn;
    // Both connections draw a number before either inserts, and the procedure reserves nothing, so
    // both get 12.
    for (datalib::Connection *c : {&warehouse(), other.get()}) {
        qint32 number = 0;
        c->CallSP(QStringLiteral("dbo.Sp_GetShomare_aKalaRaked"), {datalib::SpArg::in(key("1.101"), DbType::Decimal), datalib::SpArg::out(number)});
        drawn.push_back(number);
    }
    EXPECT_EQ(drawn, (std::vector<qint32>{12, 12}));
    const QString insert = QStringLiteral("INSERT INTO aKalaRaked (akalaRakedSn, Shomare, VemakID, NoeVemakID, Date) VALUES (?, ?, 1.101, 1.101, '030302')");
    warehouse().Execute(insert, {key("900.101"), drawn[0]});
    QString refusal;
    try {
        // The second insert with the same number is refused by the database with a DbError, whose
        // message is captured; only one row then holds Shomare 12.
        other->Execute(insert, {key("901.101"), drawn[1]});
    } catch (const DbError &e) {
        refusal = e.message();
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("اين شماره اطلاعيه براي اين وماک قبلا ثبت شده است"))) << refusal.toStdString();
    EXPECT_EQ(count(QStringLiteral("aKalaRaked"), QStringLiteral("Shomare = 12")), 1);

    // The production warehouse becomes current (F4): the open screen still serves the central one.
    core::session().gVemakSN = dec("5.101");
    notices.Refresh(false, false);
    EXPECT_EQ(keys(notices), (QStringList{"2.101", "3.101", "900.101"}));
    newNotice(s, "مواد اوليه", s.optMovaghat);
    ASSERT_EQ(notices.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant notice = lastNotice();
    EXPECT_EQ(noticeValue("VemakID", notice), QStringLiteral("1.101"));
    // 13, because 900.101 now holds 12.
    EXPECT_EQ(noticeValue("Shomare", notice), QStringLiteral("13"));
}

}  // namespace
