// The three per-warehouse assignment screens as one table of cases (goods frmaKalaVemak,
// transactions FrmaVemakTarakonesh, counterparties frmaTarafeVemak), each driven offscreen as
// a user drives it on a copy of the demo folder: the pair chosen on the selector, the list of
// the assignment combo on New and on Edit, the new row's defaults and pair, the rows listed
// once each in their order, the statements a move on the selector sends, each bulk button
// (its right, its refusals, one call that adds and a second that adds nothing, its audit
// line), the refusals without a pair, and the audit line of each write of the view.

#include "AssignmentFixture.h"

#include "basedata/FrmaVemakTarakonesh.h"
#include "basedata/frmaKalaVemak.h"
#include "basedata/frmaTarafeVemak.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "support/db/ClosedDisk.h"

#include <QComboBox>
#include <QPushButton>
#include <functional>

using namespace vemak;
using namespace vemak::test;
using basedata::FrmaVemakTarakonesh;
using basedata::frmaKalaVemak;
using basedata::frmaTarafeVemak;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Runs each of three assignment screens through the same offscreen checks by looping over the
// cases that screenCases() builds. Each ScreenCase names the screen, its table, key and reference
// columns, the combo's list, the new row's defaults and its BulkButton entries, and each
// BulkButton carries its Refusal entries. A test opens a screen with openCase(), which owns it
// through the fixture's screen pointer, chooses a pair on the selector, then drives the view or a
// button and checks the database, the spied procedure calls, the message boxes and the audit
// lines. setRight() changes a right only for screens opened after it, so the right checks reopen
// the screen for each mask. kChoosePair is the only text expected when New or a button is pressed
// on a screen whose selector has no pair.
const QString kChoosePair = QStringLiteral("وماک و نوع وماک را مشخص نماييد");

// Declared early because Prepare takes the fixture by reference before the class is defined.
class AssignmentScreensTest;

// What the test does before pressing a button, and what a refused press shows.
using Prepare = std::function<void(AssignmentScreensTest &, QWidget &)>;

// One press that must be refused: prepare fills the inputs, and message is the single box text
// expected from the press; systemBox is compared with the flag of that shown box.
struct Refusal {
    const char *what;
    Prepare prepare;
    QString message;
    bool systemBox = false;  // the plain box, not the library's
};

// One bulk button of a screen. The expected procedure call is the procedure name, then a leading
// 0.101 when adds is set, then the chosen pair, then argTexts, all joined with '|'.
struct BulkButton {
    const char *name;          // the button's object name
    const char *accessName;    // whose mask enables it
    bool exactlyAll;           // enabled only by all four rights (else by the insert bit)
    const char *procedure;
    Prepare prepare;           // a press that succeeds
    QStringList argTexts;      // the call's arguments after the pair, as the audit line writes them
    bool adds;                 // adds rows (else changes the pair's rows)
    std::vector<Refusal> refusals;
};

// One row of the case table. The tests splice its table and column strings into SQL text
// (pairRefs, listKeys, the ordering query, the count checks), so each must be a plain identifier
// or condition. view and selector cast the opened widget to the screen's own class to reach its
// data view and its pair grid.
struct ScreenCase {
    const char *screen;
    const char *table;
    const char *keyColumn;
    const char *refColumn;     // the column the assignment combo chooses
    const char *listKey;       // the key of the combo's list
    const char *field;         // the combo's field
    const char *listTable;     // the table the combo lists
    const char *inUse;         // the condition of the rows the list may offer at all
    QString logFields;
    const char *orderBy;       // the SQL order of the listed rows
    std::function<dataview::CXDataView &(QWidget &)> view;
    std::function<datalib::FlexGrid &(QWidget &)> selector;
    std::vector<std::pair<const char *, QString>> newDefaults;
    std::vector<BulkButton> buttons;
    bool silentWithoutPair;    // its buttons do nothing without a pair (and say nothing)
};

// Adds helpers that drive the combos, boxes, selector and rights of an opened screen to the shared
// assignment fixture.
class AssignmentScreensTest : public AssignmentScreenTest {
public:
    // Chooses a goods or counterparty entry of a range combo by typing its text.
    void chooseCode(datalib::DataCombo *combo, const QString &code)
    {
        // Finds the entry by the text of its key, then chooses it by its shown text, so the combo
        // is set through the same path a user's pick takes. If no key matches, a non-fatal failure
        // is recorded and the combo is left as it was.
        for (const datalib::DataCombo::Entry &e : combo->list()) {
            if (dbvalue::toText(e.key) == code) {
                choose(combo, e.text);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << code.toStdString();
    }
    // Empties a box as a user does (all selected, then backspace) and types the text.
    void typeText(QWidget *box, const QString &text)
    {
        // Focus is set and events are run before the selection, so any focus-in handling of the
        // box has finished before its text is selected and erased.
        box->setFocus();
        QApplication::processEvents();
        if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->lineEdit()->selectAll();
        else if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        typeInto(box, text);
    }
    // Replacing screen deletes the screen opened before, and WA_DeleteOnClose is turned off so
    // only that pointer deletes the widget. The screen is loaded before it is shown, and events
    // are run so the first selector row and its list are in place before the caller reads them.
    QWidget &openCase(const ScreenCase &c)
    {
        QWidget *w = core::createScreen(QString::fromLatin1(c.screen));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screen.reset(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        return *w;
    }
    // Clicks the selector row of a pair.
    void choosePair(const ScreenCase &c, QWidget &w, const char *vemak, const char *noeVemak)
    {
        // Row 0 is the header, so a found pair has row 1 or more. The click goes to the first
        // shown column, and the current row is asserted afterwards so a click that did not move
        // the selection fails here.
        datalib::FlexGrid &grid = c.selector(w);
        const int row = pairRow(grid, QString::fromLatin1(vemak), QString::fromLatin1(noeVemak));
        ASSERT_GE(row, 1) << vemak << "/" << noeVemak;
        clickCell(grid, row, shownColumns(grid).first());
        ASSERT_EQ(grid.Row(), row);
    }
    // Reads the pair's reference values straight from the table, outside the screen, as the set
    // the combo must leave out.
    QStringList pairRefs(const ScreenCase &c, const char *vemak, const char *noeVemak)
    {
        QStringList refs;
        const datalib::Recordset rs =
            warehouse().Execute(QStringLiteral("SELECT %1 FROM %2 WHERE VemakID = ? AND NoeVemakID = ?")
                                    .arg(QString::fromLatin1(c.refColumn), QString::fromLatin1(c.table)),
                                {key(vemak), key(noeVemak)});
        for (const auto &row : rs.rows().rows)
            refs << dbvalue::toText(row.value(0));
        return refs;
    }
    // Every key the combo may offer at all, filtered by the case's inUse condition, for example
    // Disabled <> 1 for transactions and 1 = 1 for goods and counterparties.
    QStringList listKeys(const ScreenCase &c)
    {
        QStringList all;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                              .arg(QString::fromLatin1(c.listKey), QString::fromLatin1(c.listTable),
                                                                   QString::fromLatin1(c.inUse)));
        for (const auto &row : rs.rows().rows)
            all << dbvalue::toText(row.value(0));
        return all;
    }
    // Writes the insert, update and delete bits of group 1.101 for the access row called
    // accessName, then refreshes the session's rights. Only screens opened after the refresh are
    // checked, so callers open a new screen after each call.
    void setRight(const char *accessName, int ins, int upd, int del)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = 1.101 AND AccessID = "
                           "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
            {ins, upd, del, QString::fromLatin1(accessName)});
        session::frmAccess::instance().RefreshAccess();
    }
};

// Unchecked cast: it relies on the case's screen name creating that class.
template <class T>
T &as(QWidget &w)
{
    return static_cast<T &>(w);
}

// Returns null when no button has that object name, and the callers dereference the result
// directly.
QPushButton *button(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}

// ------------------------------------------------------------------ the table

std::vector<ScreenCase> screenCases()
{
    // Builds the table anew on each call, so a test can change nothing that another test reads.
    std::vector<ScreenCase> cases;

    // Goods per warehouse and type.
    {
        // Goods: the combo may list every goods row, the new row's key defaults to 0.101, and the
        // buttons give a message when no pair is chosen.
        ScreenCase c{"frmaKalaVemak", "aKalaVemak", "KalaVemakSN", "KalaID", "KalaSN", "KalaID", "aKala", "1 = 1",
                     QStringLiteral("KalaVemakSN<~>KalaID<~>VemakID<~>NoeVemakID<~>"), "k.KalaCode",
                     [](QWidget &w) -> dataview::CXDataView & { return *as<frmaKalaVemak>(w).DV_aKalaVemak(); },
                     [](QWidget &w) -> datalib::FlexGrid & { return *as<frmaKalaVemak>(w).selector()->FLX_aVemakaNoeVemak(); },
                     {{"KalaVemakSN", QStringLiteral("0.101")}},
                     {},
                     false};
        // Range button: the from and to combos bound the goods codes. Both of its refusals leave
        // the counts and the audit lines unchanged.
        c.buttons.push_back(BulkButton{
            "cmdDarjKala_frmaKalaVemak", "cmdDarjKala_frmaKalaVemak", false, "_sp_Insert_aKalaVemak",
            [](AssignmentScreensTest &t, QWidget &w) {
                t.chooseCode(as<frmaKalaVemak>(w).dcmbFKala, QStringLiteral("100003"));
                t.chooseCode(as<frmaKalaVemak>(w).dcmbTKala, QStringLiteral("100012"));
            },
            {QStringLiteral("100003"), QStringLiteral("100012")},
            true,
            {{"an unmatched code",
              [](AssignmentScreensTest &t, QWidget &w) {
                  t.chooseCode(as<frmaKalaVemak>(w).dcmbFKala, QStringLiteral("100003"));
                  t.typeText(as<frmaKalaVemak>(w).dcmbTKala, QStringLiteral("999 - كالاي ناشناخته"));
              },
              QStringLiteral("كد كالا را مشخص نماييد")},
             {"start after end",
              [](AssignmentScreensTest &t, QWidget &w) {
                  t.chooseCode(as<frmaKalaVemak>(w).dcmbFKala, QStringLiteral("100012"));
                  t.chooseCode(as<frmaKalaVemak>(w).dcmbTKala, QStringLiteral("100003"));
              },
              QStringLiteral("كد كالاي شروع از كد كالاي پايان بزرگتر است")}}});
        // All-goods button: nothing to prepare, and the call carries -1 for both ends of the
        // range.
        c.buttons.push_back(BulkButton{"cmdDarjKalaHa_frmaKalaVemak", "cmdDarjKalaHa_frmaKalaVemak", false, "_sp_Insert_aKalaVemak",
                                       [](AssignmentScreensTest &, QWidget &) {},
                                       {QStringLiteral("-1"), QStringLiteral("-1")},
                                       true,
                                       {}});
        cases.push_back(c);
    }

    // Transactions per warehouse and type.
    {
        // Transactions: only rows with Disabled <> 1 may be listed, and a new row gets the period
        // defaults shown and empty dates.
        ScreenCase c{"FrmaVemakTarakonesh", "aVemakTarakonesh", "VemakTarakoneshId", "TarakoneshId", "TarakoneshID", "TarakoneshId",
                     "aTarakonesh", "Disabled <> 1",
                     QStringLiteral("VemakTarakoneshId<~>TarakoneshId<~>VemakID<~>NoeVemakID<~>MinDate<~>MaxDate<~>MohlatVorood<~>"
                                    "MohlatNahaee<~>Status<~>"),
                     "t.Tartib",
                     [](QWidget &w) -> dataview::CXDataView & { return *as<FrmaVemakTarakonesh>(w).DV_aVemakTarakonesh(); },
                     [](QWidget &w) -> datalib::FlexGrid & { return *as<FrmaVemakTarakonesh>(w).selector()->FLX_aVemakaNoeVemak(); },
                     {{"VemakTarakoneshId", QStringLiteral("0.101")},
                      {"MohlatVorood", QStringLiteral("15")},
                      {"MohlatNahaee", QStringLiteral("15")},
                      {"Status", QStringLiteral("1")},
                      {"MinDate", QString()},
                      {"MaxDate", QString()}},
                     {},
                     false};
        // Builds a Prepare that types both period dates and then moves focus to txtBeforDay, so
        // the date boxes lose focus before the button is pressed.
        const auto dates = [](const char *from, const char *to) {
            return [from, to](AssignmentScreensTest &t, QWidget &w) {
                auto &s = as<FrmaVemakTarakonesh>(w);
                t.typeText(s.txtFDate, QString::fromLatin1(from));
                t.typeText(s.txtTDate, QString::fromLatin1(to));
                s.txtBeforDay->setFocus();
                QApplication::processEvents();
            };
        };
        // Shared by both transaction buttons. Only the two reversed periods expect the plain box;
        // the empty and invalid dates expect the library's box.
        const std::vector<Refusal> periodRefusals{
            {"start after end", dates("03/12/29", "03/01/01"), QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است"), true},
            {"1400 before 1399", dates("00/01/01", "99/12/29"), QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است"), true},
            {"no start", dates("", "03/12/29"), QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد")},
            {"no end", dates("03/01/01", ""), QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد")},
            {"a day that is not in the calendar (1404 has no 30 Esfand)",
             [](AssignmentScreensTest &, QWidget &w) {
                 // Sets the date controls' values directly rather than by typing, so the value
                 // reaches the check as given.
                 as<FrmaVemakTarakonesh>(w).fromDate()->setValue(QStringLiteral("041230"));
                 as<FrmaVemakTarakonesh>(w).toDate()->setValue(QStringLiteral("041229"));
             },
             QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد")},
        };
        // The insert button on this screen has the goods screen's object name. It is enabled by
        // all four rights on the table name, and the typed dates reach the call without their
        // slashes, for example 03/01/01 as 030101.
        c.buttons.push_back(BulkButton{"cmdDarjKalaHa_frmaKalaVemak", "aVemakTarakonesh", true, "sp_Insert_aVemakTarakonesh",
                                       dates("03/01/01", "03/12/29"),
                                       {QStringLiteral("030101"), QStringLiteral("031229"), QStringLiteral("15"), QStringLiteral("15")},
                                       true,
                                       periodRefusals});
        // The update button: adds is false, so the expected call has no leading 0.101 and the
        // pair's row count must stay the same. The typed 20 followed by a word is expected as the
        // plain argument 20.
        c.buttons.push_back(BulkButton{"Command1", "aVemakTarakonesh", true, "sp_Update_aVemakTarakonesh",
                                       [](AssignmentScreensTest &t, QWidget &w) {
                                           auto &s = as<FrmaVemakTarakonesh>(w);
                                           t.typeText(s.txtFDate, QStringLiteral("04/01/01"));
                                           t.typeText(s.txtTDate, QStringLiteral("04/06/31"));
                                           t.typeText(s.txtBeforDay, QStringLiteral("20 روز"));
                                           t.typeText(s.txtBeforDayMasraf, QStringLiteral("7.5"));
                                       },
                                       {QStringLiteral("040101"), QStringLiteral("040631"), QStringLiteral("20"), QStringLiteral("7.5")},
                                       false,
                                       periodRefusals});
        cases.push_back(c);
    }

    // Counterparties per warehouse and type.
    {
        // Counterparties: the selector is the flex grid of DV_aVemak, and silentWithoutPair is
        // set, so its buttons must show nothing when no pair exists.
        ScreenCase c{"frmaTarafeVemak", "aTarafeVemak", "TarafeVemakSN", "TarafeSanadID", "TarafeSanadSN", "TarafeSanadID",
                     "aTarafeSanad", "1 = 1", QStringLiteral("TarafeVemakSN<~>TarafeSanadID<~>VemakID<~>NoeVemakID<~>Mojavez<~>"),
                     "s.TarafeSanadCode",
                     [](QWidget &w) -> dataview::CXDataView & { return *as<frmaTarafeVemak>(w).DV_aTarafeVemak(); },
                     [](QWidget &w) -> datalib::FlexGrid & { return *as<frmaTarafeVemak>(w).DV_aVemak()->FlexGrid(); },
                     {{"TarafeVemakSN", QStringLiteral("0.101")}, {"Mojavez", QStringLiteral("0")}},
                     {},
                     true};
        // Range button over counterparty codes 2001 to 3003. Its refusals are an unmatched typed
        // code and a reversed range.
        c.buttons.push_back(BulkButton{
            "cmdDarjTaraf_frmaTarafeVemak", "cmdDarjTaraf_frmaTarafeVemak", false, "_sp_Insert_aTarafeVemak",
            [](AssignmentScreensTest &t, QWidget &w) {
                t.chooseCode(as<frmaTarafeVemak>(w).dcmbFTarafeSanad, QStringLiteral("2001"));
                t.chooseCode(as<frmaTarafeVemak>(w).dcmbTTarafeSanad, QStringLiteral("3003"));
            },
            {QStringLiteral("2001"), QStringLiteral("3003")},
            true,
            {{"an unmatched code",
              [](AssignmentScreensTest &t, QWidget &w) {
                  t.typeText(as<frmaTarafeVemak>(w).dcmbFTarafeSanad, QStringLiteral("77"));
                  t.chooseCode(as<frmaTarafeVemak>(w).dcmbTTarafeSanad, QStringLiteral("3003"));
              },
              QStringLiteral("كد طرف حساب را مشخص نماييد")},
             {"start after end",
              [](AssignmentScreensTest &t, QWidget &w) {
                  t.chooseCode(as<frmaTarafeVemak>(w).dcmbFTarafeSanad, QStringLiteral("3003"));
                  t.chooseCode(as<frmaTarafeVemak>(w).dcmbTTarafeSanad, QStringLiteral("2001"));
              },
              QStringLiteral("كد طرف حساب شروع از كد طرف حساب پايان بزرگتر است")}}});
        // All-counterparties button, which calls a second procedure with -1 for both ends.
        c.buttons.push_back(BulkButton{"cmdDarjTarafHa_frmaTarafeVemak", "cmdDarjTarafHa_frmaTarafeVemak", false,
                                       "_sp_Insert_aTarafeVemak1", [](AssignmentScreensTest &, QWidget &) {},
                                       {QStringLiteral("-1"), QStringLiteral("-1")}, true, {}});
        cases.push_back(c);
    }
    return cases;
}

// ------------------------------------------------------------------ the list on New and Edit

TEST_F(AssignmentScreensTest, NewAndEditOfferWhatThePairHasNotGotAndEditKeepsTheRowsOwn)
{
    // For each screen: on New the combo offers exactly the list minus the pair's references, the
    // new row carries the defaults and the chosen pair, and on Edit the row's own reference is
    // offered again.
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        choosePair(c, w, "1.101", "2.101");
        const QString field = QString::fromLatin1(c.field);
        const QStringList assigned = pairRefs(c, "1.101", "2.101");
        const QStringList all = listKeys(c);
        // With no assigned reference the exclusion checks below would pass without testing
        // anything.
        ASSERT_FALSE(assigned.isEmpty());

        press(dv, CmdNew);
        ASSERT_EQ(dv.State(), 1);
        QStringList offered = offeredKeys(dv, field);
        for (const QString &k : assigned)
            EXPECT_FALSE(offered.contains(k)) << "New offers an assigned " << k.toStdString();
        // Example: 10 listable keys with 3 assigned to the pair means New offers 7.
        EXPECT_EQ(offered.size(), all.size() - assigned.size());
        for (const auto &[name, value] : c.newDefaults)
            EXPECT_EQ(dbvalue::toText(dv.Fields()(QString::fromLatin1(name)).Value()), value) << name;
        EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("VemakID")).Value()), QStringLiteral("1.101"));
        EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("NoeVemakID")).Value()), QStringLiteral("2.101"));
        press(dv, CmdAbort);
        // After Abort the whole list is offered again. The expected count changes only for the
        // case whose list condition is not 1 = 1.
        EXPECT_EQ(offeredKeys(dv, field).size(), all.size() + (QByteArray(c.inUse) == "1 = 1" ? 0 : 3))
            << "after Abort every entry again";

        // Edit: the row's own entry stays offered, the pair's others do not; Save keeps it.
        const QString rowKey = keys(dv).at(1);
        showRow(dv, key(rowKey.toLatin1().constData()));
        const QString ownRef = dbvalue::toText(dv.Fields()(field).Value());
        press(dv, CmdEdit);
        ASSERT_EQ(dv.State(), 2);
        offered = offeredKeys(dv, field);
        EXPECT_TRUE(offered.contains(ownRef));
        // Edit offers one more entry than New: the edited row's own reference, which New leaves
        // out because the pair already has it.
        EXPECT_EQ(offered.size(), all.size() - assigned.size() + 1);
        press(dv, CmdSave);
        EXPECT_EQ(dv.State(), 0);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        // Saving unchanged must store the same reference for the row's key, read back from the
        // table.
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(QString::fromLatin1(c.refColumn), QString::fromLatin1(c.table),
                                                  QString::fromLatin1(c.keyColumn)),
                                         {key(rowKey.toLatin1().constData())})),
                  ownRef);
        screen.reset();
    }
}

// ------------------------------------------------------------------ a new row

TEST_F(AssignmentScreensTest, ANewRowTakesTheChosenEntryAndThePairAndIsLogged)
{
    // For each screen: a new row on pair 1.102/1.101, picked by typing an entry's text, is stored
    // once and written as a single insert audit line.
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        choosePair(c, w, "1.102", "1.101");
        const QString field = QString::fromLatin1(c.field);
        press(dv, CmdNew);
        // An entry whose text no other entry has, typed into the cell.
        const QList<datalib::ComboEntry> &list = dv.Fields()(field).comboList();
        QString text;
        QString chosen;
        for (const datalib::ComboEntry &e : list) {
            int same = 0;
            for (const datalib::ComboEntry &o : list)
                same += o.text == e.text;
            if (same == 1) {
                text = e.text;
                chosen = dbvalue::toText(e.key);
                break;
            }
        }
        ASSERT_FALSE(text.isEmpty());
        typeCell(dv, field, text);
        press(dv, CmdSave);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(dv.State(), 0);
        // The chosen key is bound as an int when it parses as a whole number, for example 100003.
        // A decimal key such as 1.101 fails toInt(), gives 0, and is bound through key().
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID = 1.102 AND NoeVemakID = 1.101 AND %2 = ?")
                            .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.refColumn)),
                        {chosen.toInt() ? QVariant(chosen.toInt()) : key(chosen.toLatin1().constData())}),
                  1);
        // The insert's audit line: column 0 is 1 (edit writes 2 and delete writes 3), column 2 is
        // 0, column 3 is the field list, and column 4, the old image, is empty.
        const QList<QStringList> lines = logLines(QString::fromLatin1(c.table));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0][0], QStringLiteral("1"));
        EXPECT_EQ(lines[0][2], QStringLiteral("0"));
        EXPECT_EQ(lines[0][3], c.logFields);
        EXPECT_EQ(lines[0][4], QString());
        // The new image puts the key first, then the reference and the pair's two keys, and ends
        // with the separator.
        const QStringList values = lines[0][5].split(QStringLiteral("<~>"));
        EXPECT_EQ(values.value(1), chosen);
        EXPECT_EQ(values.value(2), QStringLiteral("1.102"));
        EXPECT_EQ(values.value(3), QStringLiteral("1.101"));
        EXPECT_TRUE(lines[0][5].endsWith(QStringLiteral("<~>")));
        screen.reset();
    }
}

// ------------------------------------------------------------------ listed rows

TEST_F(AssignmentScreensTest, EachPairListsItsRowsOnceInTheirOrder)
{
    // For each screen and each of the four demo pairs, the view must list exactly the pair's rows,
    // each once, in the order of the look-up column.
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        datalib::FlexGrid &grid = c.selector(w);
        ASSERT_EQ(grid.Rows(), 5) << "a header and the demo's four pairs";
        for (int row = 1; row < grid.Rows(); ++row) {
            // The pair keys are read from hidden columns by name, not from the shown cells.
            const QString vemak = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("hiddenvemaksn")));
            const QString noeVemak = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("HIDDENNOEVEMAKSN")));
            SCOPED_TRACE(QString(vemak + u'/' + noeVemak).toStdString());
            clickCell(grid, row, shownColumns(grid).first());
            QStringList expected;
            const QString refTable = QString::fromLatin1(c.listTable);
            // The alias is taken from orderBy: k.KalaCode gives k, t.Tartib gives t, and anything
            // else gives s, matching the joined look-up table.
            const char *alias = QByteArray(c.orderBy).startsWith("k.") ? "k" : QByteArray(c.orderBy).startsWith("t.") ? "t" : "s";
            // The expected keys are ordered by the look-up column, then by the row's key to break
            // ties. The inner join leaves out rows whose reference is not in the look-up table.
            const datalib::Recordset rs = warehouse().Execute(
                QStringLiteral("SELECT a.%1 FROM %2 a INNER JOIN %3 %4 ON %4.%5 = a.%6 WHERE a.VemakID = ? AND a.NoeVemakID = ? "
                               "ORDER BY %7, a.%1")
                    .arg(QString::fromLatin1(c.keyColumn), QString::fromLatin1(c.table), refTable, QString::fromLatin1(alias),
                         QString::fromLatin1(c.listKey), QString::fromLatin1(c.refColumn), QString::fromLatin1(c.orderBy)),
                {dbvalue::fromDecimal(*Decimal::parse(vemak)), dbvalue::fromDecimal(*Decimal::parse(noeVemak))});
            for (const auto &r : rs.rows().rows)
                expected << dbvalue::toText(r.value(0));
            ASSERT_FALSE(expected.isEmpty());
            // A plain list comparison, so a duplicated, missing or misplaced row fails.
            EXPECT_EQ(keys(dv), expected);
        }
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        screen.reset();
    }
}

// ------------------------------------------------------------------ the selector's statements

TEST_F(AssignmentScreensTest, AnotherCellOfTheSameRowReadsNothingAnotherRowReadsItsPair)
{
    // For each screen: clicking other cells of the current selector row sends no statement and
    // keeps the filter and the rows, while a move to another row reads that row's pair.
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        datalib::FlexGrid &grid = c.selector(w);
        const QList<int> cols = shownColumns(grid);
        ASSERT_GE(cols.size(), 4);
        EXPECT_EQ(grid.Row(), 1);
        const QString where = dv.SQLWhere();
        const QStringList rows = keys(dv);
        // The other shown columns are clicked first and the first column last, each compared
        // against the count taken just before its click.
        for (int col : {cols[1], cols[2], cols[3], cols[0]}) {
            const qint64 before = statements();
            clickCell(grid, 1, col);
            EXPECT_EQ(statements() - before, 0) << "column " << col;
        }
        EXPECT_EQ(dv.SQLWhere(), where);
        EXPECT_EQ(keys(dv), rows);

        const qint64 before = statements();
        // Row 3 holds another pair in the demo folder, so its keys must appear in the new filter
        // and the listed rows must change.
        clickCell(grid, 3, cols[2]);
        EXPECT_GT(statements() - before, 0);
        EXPECT_NE(keys(dv), rows);
        EXPECT_TRUE(dv.SQLWhere().contains(QStringLiteral("5.101")) && dv.SQLWhere().contains(QStringLiteral("3.101")))
            << dv.SQLWhere().toStdString();
        const qint64 after = statements();
        // Once on row 3, clicking another cell of it again reads nothing.
        clickCell(grid, 3, cols[0]);
        EXPECT_EQ(statements(), after);
        screen.reset();
    }
}

// ------------------------------------------------------------------ the bulk buttons

TEST_F(AssignmentScreensTest, EachBulkButtonItsRightItsRefusalsOnceAndItsAuditLine)
{
    // For each bulk button: its enabling right, each refusal, one press that succeeds with its
    // exact call and audit line, and a second press that stores nothing new but is still called
    // and logged.
    for (const ScreenCase &c : screenCases()) {
        for (const BulkButton &b : c.buttons) {
            SCOPED_TRACE(std::string(c.screen) + " " + b.name);
            const QString table = QString::fromLatin1(c.table);

            // The right: all four rights on the table, or the insert bit on the button's name.
            if (b.exactlyAll) {
                // With all three bits the button is enabled; dropping delete, or dropping insert,
                // disables it.
                for (auto [ins, upd, del, on] : {std::tuple{1, 1, 1, true}, std::tuple{1, 1, 0, false}, std::tuple{0, 1, 1, false}}) {
                    setRight(b.accessName, ins, upd, del);
                    QWidget &w = openCase(c);
                    EXPECT_EQ(button(w, b.name)->isEnabled(), on) << ins << upd << del;
                    screen.reset();
                }
            } else {
                // Only the insert bit is varied here, with update and delete held at 1.
                for (auto [ins, on] : {std::pair{0, false}, std::pair{1, true}}) {
                    setRight(b.accessName, ins, 1, 1);
                    QWidget &w = openCase(c);
                    EXPECT_EQ(button(w, b.name)->isEnabled(), on) << ins;
                    screen.reset();
                }
            }
            // Full rights again before the presses, since the last mask set above may leave the
            // button disabled.
            setRight(b.accessName, 1, 1, 1);

            QWidget &w = openCase(c);
            choosePair(c, w, "1.102", "1.101");
            // Records each call of the button's procedure as its name and arguments joined with
            // '|'.
            ProcedureSpy spy({QString::fromLatin1(b.procedure)});
            const int logs = logLines(table).size();
            const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            // Boxes are cleared before and after prepare, so any box raised while the inputs are
            // filled is not counted against the press.
            for (const Refusal &r : b.refusals) {
                SCOPED_TRACE(r.what);
                boxes.clear();
                r.prepare(*this, w);
                boxes.clear();
                QTest::mouseClick(button(w, b.name), Qt::LeftButton);
                QApplication::processEvents();
                ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
                EXPECT_EQ(boxes.shown()[0].text, r.message);
                EXPECT_EQ(boxes.shown()[0].systemBox, r.systemBox);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before);
                EXPECT_EQ(logLines(table).size(), logs) << "a refusal writes no audit line";
            }
            // The server's refusals are calls; the screen's own are not.
            for (const QString &call : spy.calls())
                EXPECT_TRUE(call.contains(QStringLiteral("100012|100003")) || call.contains(QStringLiteral("3003|2001")))
                    << call.toStdString();
            spy.clear();

            // One press that succeeds.
            boxes.clear();
            b.prepare(*this, w);
            const QString pairWhere = QStringLiteral("VemakID = 1.102 AND NoeVemakID = 1.101");
            const int pairBefore = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + pairWhere);
            QTest::mouseClick(button(w, b.name), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            // Example for the goods range: _sp_Insert_aKalaVemak|0.101|1.102|1.101|100003|100012.
            const QStringList args = QStringList{QStringLiteral("1.102"), QStringLiteral("1.101")} + b.argTexts;
            QStringList called = args;
            if (b.adds)
                called.prepend(QStringLiteral("0.101"));
            ASSERT_EQ(spy.calls(), QStringList{QString::fromLatin1(b.procedure) + u'|' + called.join(u'|')});
            const int pairAfter = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + pairWhere);
            // An adding button must raise the pair's count. The update must keep the count, and
            // every row of the pair must then hold the new period and deadline values.
            if (b.adds) {
                EXPECT_GT(pairAfter, pairBefore);
            } else {
                EXPECT_EQ(pairAfter, pairBefore);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE ") + pairWhere +
                                QStringLiteral(" AND MinDate = '040101' AND MaxDate = '040631' AND MohlatVorood = 20 AND MohlatNahaee = 7")),
                          pairAfter);
            }
            // The growth of the whole table equals the pair's growth, so the call touched no other
            // pair.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) - before, pairAfter - pairBefore)
                << "no other pair touched";
            EXPECT_EQ(c.view(w).DataRows(), pairAfter) << "the list shows the rows after the call";
            QList<QStringList> lines = logLines(table);
            ASSERT_EQ(lines.size(), logs + 1);
            const QStringList &line = lines.last();
            EXPECT_EQ(line[0], QStringLiteral("1"));
            EXPECT_EQ(line[2], QStringLiteral("0"));
            EXPECT_EQ(line[3], QString::fromLatin1(b.procedure));
            EXPECT_EQ(line[4], QString());
            // The button's audit line records the procedure as its field list and the same
            // arguments, each separated by <~>.
            EXPECT_EQ(line[5], QString::fromLatin1(b.procedure) + QStringLiteral("<~>") + called.join(QStringLiteral("<~>")));

            // Again: a call that adds nothing, and its own audit line.
            QTest::mouseClick(button(w, b.name), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + pairWhere), pairAfter);
            EXPECT_EQ(spy.calls().size(), 2);
            EXPECT_EQ(logLines(table).size(), logs + 2);
            screen.reset();
        }
    }
}

// A bulk button's call stored, then the disk full while its audit line is written: the clerk
// reads that the rows are stored and the line is not, never that the call was not stored; the
// list shows the rows; no line is written.
class AssignmentScreensLineRefused : public AssignmentScreensTest {
protected:
    // A fixture member, so every test of this class holds it; the test switches the full state on
    // and off through ClosedDisk::setFull().
    ClosedDisk closedDisk;
};

TEST_F(AssignmentScreensLineRefused, ABulkCallWhoseLineFindsTheDiskFullIsToldStored)
{
    for (const ScreenCase &c : screenCases()) {
        // Each screen's first adding button; the assertion requires that every case has one.
        const auto adding = std::find_if(c.buttons.cbegin(), c.buttons.cend(), [](const BulkButton &b) { return b.adds; });
        ASSERT_NE(adding, c.buttons.cend()) << c.screen;
        const BulkButton &b = *adding;
        SCOPED_TRACE(std::string(c.screen) + " " + b.name);
        const QString table = QString::fromLatin1(c.table);
        setRight(b.accessName, 1, 1, 1);
        QWidget &w = openCase(c);
        choosePair(c, w, "1.102", "1.101");
        const qsizetype logs = logLines(table).size();
        const QString pairCount = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID = 1.102 AND NoeVemakID = 1.101").arg(table);
        const int pairBefore = count(pairCount);
        b.prepare(*this, w);
        boxes.clear();
        {
            // The hook fills the disk just before the audit procedure runs, after the bulk call
            // has stored its rows. The block scope limits the hook to this press, and one hook
            // call means one audit write was tried.
            BeforeProcedure full("_aLogs_Insert", [] { ClosedDisk::setFull(true); });
            QTest::mouseClick(button(w, b.name), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(full.calls(), 1);
        }
        // The disk is freed before the counts below, so those reads run normally.
        ClosedDisk::setFull(false);
        const int pairAfter = count(pairCount);
        EXPECT_GT(pairAfter, pairBefore);
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        // The single box must start with the stored text, name the unwritten line, and not contain
        // the not-stored phrase.
        const QString told = boxes.texts().constFirst();
        EXPECT_TRUE(told.startsWith(toldStored())) << told.toStdString();
        EXPECT_TRUE(told.contains(lineNotWritten())) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("ذخيره نشد"))) << told.toStdString();
        EXPECT_EQ(c.view(w).DataRows(), pairAfter) << "the list shows the rows after the call";
        EXPECT_EQ(logLines(table).size(), logs);
        screen.reset();
    }
}

// ------------------------------------------------------------------ without a pair

TEST_F(AssignmentScreensTest, WithoutAPairNewAndTheButtonsAreRefused)
{
    // With no warehouse assigned to the user, the selector keeps its header only and the view's
    // filter becomes 1 = 2.
    warehouse().Execute(QStringLiteral("DELETE FROM aUserVemak"));
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        EXPECT_EQ(c.selector(w).Rows(), 1) << "the header only";
        EXPECT_EQ(dv.SQLWhere().trimmed(), QStringLiteral("1 = 2"));
        EXPECT_EQ(dv.DataRows(), 0);
        // Procedure names are taken once each, since both goods buttons call the same procedure.
        std::vector<const char *> procedures;
        for (const BulkButton &b : c.buttons)
            procedures.push_back(b.procedure);
        QStringList names;
        for (const char *p : procedures)
            if (!names.contains(QString::fromLatin1(p)))
                names << QString::fromLatin1(p);
        ProcedureSpy spy(names);

        boxes.clear();
        // New is refused with kChoosePair, and the view stays in state 0.
        press(dv, CmdNew);
        EXPECT_EQ(dv.State(), 0);
        EXPECT_EQ(boxes.texts(), QStringList{kChoosePair});
        for (const BulkButton &b : c.buttons) {
            SCOPED_TRACE(b.name);
            boxes.clear();
            b.prepare(*this, w);
            boxes.clear();
            QTest::mouseClick(button(w, b.name), Qt::LeftButton);
            QApplication::processEvents();
            // Every button must send no call and write no audit line without a pair; only the
            // counterparty screen stays silent.
            EXPECT_EQ(boxes.texts(), c.silentWithoutPair ? QStringList() : QStringList{kChoosePair});
        }
        EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u'\n').toStdString();
        EXPECT_TRUE(logLines(QString::fromLatin1(c.table)).isEmpty());
        screen.reset();
    }
}

// ------------------------------------------------------------------ the view's own writes

TEST_F(AssignmentScreensTest, EditAndDeleteOfARowAreLoggedWithTheirImagesAlsoAfterAButton)
{
    // For each screen, an edit saved unchanged and a delete of one row each write an audit line
    // with the row's image, also after a button's own line.
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        choosePair(c, w, "1.102", "1.101");
        // A button's own line first: the view's lines keep their field list after it.
        QTest::mouseClick(button(w, c.buttons.back().name), Qt::LeftButton);
        QApplication::processEvents();
        const QString table = QString::fromLatin1(c.table);
        ASSERT_EQ(logLines(table).size(), 1);

        const QString rowKey = keys(dv).first();
        showRow(dv, key(rowKey.toLatin1().constData()));
        // The image is each field of logFields in order, read from the shown row and followed by
        // <~>, the same form the audit line uses.
        const QString oldImage = [&] {
            QString image;
            for (const QString &f : c.logFields.split(QStringLiteral("<~>"), Qt::SkipEmptyParts))
                image += dbvalue::toText(dv.Fields()(f).Value()) + QStringLiteral("<~>");
            return image;
        }();
        press(dv, CmdEdit);
        press(dv, CmdSave);
        // Answers Yes to the confirmation that the delete raises.
        boxes.answer(os::MbResultYes);
        press(dv, CmdDelete);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, QString::fromLatin1(c.keyColumn)),
                        {key(rowKey.toLatin1().constData())}),
                  0);
        const QList<QStringList> lines = logLines(table);
        // The lines are the button's, then the edit (2) and the delete (3); the delete's new image
        // is empty.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1][0], QStringLiteral("2"));
        EXPECT_EQ(lines[1][3], c.logFields);
        EXPECT_EQ(lines[1][4], oldImage);
        EXPECT_EQ(lines[1][5], oldImage) << "saved unchanged";
        EXPECT_TRUE(oldImage.startsWith(rowKey + QStringLiteral("<~>")));
        EXPECT_EQ(lines[2][0], QStringLiteral("3"));
        EXPECT_EQ(lines[2][3], c.logFields);
        EXPECT_EQ(lines[2][4], oldImage);
        EXPECT_EQ(lines[2][5], QString());
        for (const QStringList &line : lines)
            EXPECT_EQ(line[2], QStringLiteral("0"));
        screen.reset();
    }
}

// ------------------------------------------------------------------ display-only columns

// The columns the views show from their look-up tables (the goods' state and code, the
// type's order and code, the counterparty's project flag) are read, never written.
TEST_F(AssignmentScreensTest, ColumnsOfTheLookUpTablesAreNeverWritten)
{
    // Columns the views show from their look-up tables; none may appear in any statement the view
    // sends.
    const QStringList foreign{QStringLiteral("IsActive"), QStringLiteral("KalaCode"), QStringLiteral("Tartib"),
                              QStringLiteral("TarakoneshCode"), QStringLiteral("IsProjeh"), QStringLiteral("TarafeSanadCode")};
    // Every goods state is taken before and after all screens, so a write to aKala through any
    // case fails the final check.
    const QString goodsStates = QStringLiteral("SELECT GROUP_CONCAT(CONVERT(varchar, IsActive), ',') FROM aKala");
    const QString before = scalar(goodsStates).toString();
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openCase(c);
        dataview::CXDataView &dv = c.view(w);
        QStringList sent;
        // A direct connection fills sent while each save runs, before press() returns.
        QObject::connect(&dv, &dataview::CXDataView::AfterSPExecute, &dv,
                         [&sent](int, const datalib::StoreCommand &command) { sent << command.statement; },
                         Qt::DirectConnection);
        choosePair(c, w, "1.102", "1.101");
        press(dv, CmdNew);
        // The first entry the combo offers on New is chosen, so the insert goes through the combo.
        typeCell(dv, QString::fromLatin1(c.field), dv.Fields()(QString::fromLatin1(c.field)).comboList().first().text);
        press(dv, CmdSave);
        showRow(dv, key(keys(dv).first().toLatin1().constData()));
        press(dv, CmdEdit);
        press(dv, CmdSave);
        // Exactly an insert into the case's table, then an update of it, for the edit saved
        // unchanged.
        ASSERT_EQ(sent.size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(sent[0].startsWith(QStringLiteral("INSERT INTO [") + QString::fromLatin1(c.table) + u']')) << sent[0].toStdString();
        EXPECT_TRUE(sent[1].startsWith(QStringLiteral("UPDATE [") + QString::fromLatin1(c.table) + u']')) << sent[1].toStdString();
        for (const QString &statement : sent) {
            for (const QString &column : foreign)
                EXPECT_FALSE(statement.contains(column, Qt::CaseInsensitive)) << statement.toStdString();
        }
        screen.reset();
    }
    EXPECT_EQ(scalar(goodsStates).toString(), before);
}

}  // namespace
