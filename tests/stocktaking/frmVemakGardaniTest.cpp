// The stocktaking period screen driven as a user drives it, on a copy of the demo folder
// (the factory's central warehouse 1.101, working date 1403/03/02, the administrator): its
// enable rules and input-box answers as tables, defining periods, filling and deleting
// lines, book stock and the state buttons with the scripted boxes.

#include "documents/DocumentScreenFixture.h"

#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/PeriodRules.h"
#include "stocktaking/Screens.h"
#include "stocktaking/frmVemakGardani.h"
#include "support/db/SecondClerk.h"
#include "support/db/WriteLockHolder.h"
#include "stocktaking/CountLineGrid.h"
#include "support/gui/DataViewDriver.h"
#include "support/gui/MdiAreaHost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTreeView>

using namespace vemak;
using namespace vemak::test;
using stocktaking::frmVemakGardani;
using stocktaking::PeriodOffer;

namespace {

// ------------------------------------------------------------------ pure rules

struct OfferCase {
    // The period's definition state as stored. NULL reads as open, as the second case shows, and a
    // numeric string reads as its number, so "4" and 4 give the same offer.
    QVariant vaziyat;
    QVariant vaziyat4;
    // Rights bits as the cases trace them. With 7 all period commands are allowed; 5 keeps New and
    // Delete but not Edit or the six state buttons; 1 keeps only New; 0 allows nothing.
    int periodMask;
    // Rights bits for the line commands, read on their own. With 2 only line Edit is allowed and
    // line New and Delete are off; with 7 all three are allowed.
    int lineMask;
    PeriodOffer expected;
};

// Builds the expected offer flag by flag, so each table row below reads as ten booleans in a fixed
// order.
PeriodOffer offer(bool pNew, bool pEdit, bool pDelete, bool lNew, bool lEdit, bool lDelete, bool set, bool open, bool cancel,
                  bool end)
{
    PeriodOffer o;
    o.periodNew = pNew, o.periodEdit = pEdit, o.periodDelete = pDelete;
    o.lineNew = lNew, o.lineEdit = lEdit, o.lineDelete = lDelete;
    o.buttonsSet = set;
    // The insert, book-stock, start and delete-lines buttons share one flag: the cases only ever
    // expect them on or off together.
    o.darj = o.mojoodi = o.start = o.deleteLines = open;
    o.cancel = cancel, o.end = end;
    return o;
}

// Each row is run through periodOffer and must match in every flag. For example, 4/2/7/7 is a
// started period: New stays allowed and the buttons are set, but only end and cancel are offered.
TEST(PeriodRules, TheEnableRules)
{
    // Columns are the definition state, the run state (Vaziyat4), the period rights mask, the line
    // rights mask, and the expected offer. The run states are traced in
    // StartEndAndCancelFollowTheProcedure: start sets 2 and cancel sets 3.
    const OfferCase cases[] = {
        // open period, every right
        {1, 1, 7, 7, offer(true, true, true, true, true, true, true, true, false, false)},
        // open, NULL definition counts as open
        {QVariant(), 1, 7, 7, offer(true, true, true, true, true, true, true, true, false, false)},
        // final and running: end and cancel, nothing else
        {4, 2, 7, 7, offer(true, false, false, false, false, false, true, false, true, true)},
        {QStringLiteral("4"), 1, 7, 7, offer(true, false, false, false, false, false, true, false, true, true)},
        // ended: cancel only; cancelled, documents issued: neither
        {4, 4, 7, 7, offer(true, false, false, false, false, false, true, false, true, false)},
        {4, 3, 7, 7, offer(true, false, false, false, false, false, true, false, false, false)},
        {4, 5, 7, 7, offer(true, false, false, false, false, false, true, false, false, false)},
        {4, 6, 7, 7, offer(true, false, false, false, false, false, true, false, false, false)},
        // without the update bit the six buttons keep their state
        {1, 1, 5, 7, offer(true, false, true, true, true, true, false, false, false, false)},
        {4, 2, 1, 7, offer(true, false, false, false, false, false, false, false, false, false)},
        // the line mask alone decides the line commands
        {1, 1, 7, 2, offer(true, true, true, false, true, false, true, true, false, false)},
        {1, 1, 0, 0, offer(false, false, false, false, false, false, false, false, false, false)},
    };
    // The trace names the four inputs, such as "4/2/7/7", so a failing row can be found without
    // counting.
    for (const OfferCase &c : cases) {
        SCOPED_TRACE(QString(dbvalue::toText(c.vaziyat) + u'/' + dbvalue::toText(c.vaziyat4) + u'/' +
                             QString::number(c.periodMask) + u'/' + QString::number(c.lineMask))
                         .toStdString());
        // Compared with == because the whole offer must match and no field may differ.
        EXPECT_TRUE(stocktaking::periodOffer(c.vaziyat, c.vaziyat4, c.periodMask, c.lineMask) == c.expected);
    }
}

// Each input-box answer is read as the number it starts with. Leading blanks and a plus sign are
// allowed, trailing text is dropped ("7تگ" gives 7), and an answer with no digits gives 0.
TEST(PeriodRules, AnAnswerReadsAsItsLeadingNumber)
{
    const struct {
        const char *answer;
        int bits;
        qint64 value;
    } cases[] = {
        {"1", 32, 1},           {" 12 ", 32, 12},        {"7تگ", 32, 7},          {"-3", 32, -3},
        {"abc", 32, 0},         {"", 32, 0},              {"2147483647", 32, 2147483647},
        {"2147483648", 32, 0},  {"99999999999999999999", 32, 0}, {"32767", 16, 32767}, {"32768", 16, 0},
        {"+5", 16, 5},
    };
    // The bits column is the width the value must fit. 2147483647 fits 32 bits but 2147483648
    // gives 0; likewise 32767 fits 16 bits and 32768 gives 0. An overflow reads as 0 rather than
    // being cut down.
    for (const auto &c : cases)
        EXPECT_EQ(stocktaking::leadingNumber(QString::fromUtf8(c.answer), c.bits), c.value) << c.answer;
}

// ------------------------------------------------------------------ the screen

class frmVemakGardaniTest : public DocumentScreenTest {
protected:
    // Registers the stocktaking screens before any test opens one by name, and clears the scripted
    // message boxes so each test checks only what it caused.
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        boxes.clear();
    }

    // Creates the screen by its registered name, loads it, shows it and lets pending events run,
    // so its grids hold their rows before the test looks at them.
    frmVemakGardani &openScreen()
    {
        QWidget *w = core::createScreen(QStringLiteral("frmVemakGardani"));
        // With delete-on-close off, close() only hides the window, so the reference returned here
        // stays valid after the loops below call w.close().
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screens.emplace_back(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        // The cast holds because the name given to createScreen is the one registered for
        // frmVemakGardani.
        return *static_cast<frmVemakGardani *>(w);
    }

    // A period of the tests, temporary, in the current warehouse.
    void addPeriod(const char *key, const char *noeVemak, const char *date, int vaziyat = 1, int vaziyat4 = 1)
    {
        // Inserts straight into the table in warehouse 1.101 with code '90' and the fixture's
        // description. The later tests compare Dsc against that description to see whether a save
        // went through.
        warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, "
                                           "Date, Vaziyat, Vaziyat4) VALUES (?, '90', N'دوره آزمون', 1.101, ?, ?, ?, ?)"),
                            {test::key(key), test::key(noeVemak), QString::fromLatin1(date), vaziyat, vaziyat4});
    }
    // A count line typed by hand (no book stock, nothing counted).
    void addLine(const char *key, const char *period, int tag, const char *kala)
    {
        // Leaves the count columns NULL, so lineTexts reports the line as "empty" and the period
        // has no book stock for it.
        warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES "
                                           "(?, ?, ?, ?)"),
                            {test::key(key), test::key(period), tag, test::key(kala)});
    }
    // 1403's movements of the central warehouse's raw materials: a final receipt of three
    // goods items (the demo's documents are of the folder's own year).
    void addTurnover()
    {
        addDocument("950.101", 1, "030201", "1.101", "1.101", 4);
        addRow("950.101", "950.101", "1.101", "40");
        addRow("951.101", "950.101", "3.101", "30");
        addRow("952.101", "950.101", "2.101", "20");
    }
    // Returns the shown period's lines from the database, not from the grid, as "tag:goods
    // code:empty|counted", ordered by tag. A line counts as counted once Shomaresh1 is set.
    QStringList lineTexts(frmVemakGardani &w)
    {
        QStringList out;
        // The key comes from the period view's current row, so the result follows whichever period
        // showRowOf last moved to.
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT s.ShomarehBarg, k.KalaCode, CASE WHEN s.Shomaresh1 IS NULL THEN 'empty' ELSE 'counted' END "
                           "FROM aShomaresh s INNER JOIN aKala k ON k.KalaSN = s.KalaID WHERE s.VemakGardaniID = ? "
                           "ORDER BY s.ShomarehBarg"),
            {w.DV_aVemakGardani()->Fields()(QStringLiteral("VemakGardaniSN")).Value()});
        for (int i = 0; i < rs.recordCount(); ++i)
            out << dbvalue::toText(rs.rows().value(i, 0)) + u':' + dbvalue::toText(rs.rows().value(i, 1)) + u':' +
                       dbvalue::toText(rs.rows().value(i, 2));
        return out;
    }
    // Types into a grid cell the way a user does. It fails the test when the column is missing or
    // its editor is not a line edit.
    void typeCell(dataview::CXDataView &dv, const char *field, const QString &text)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        const int col = g.ColIndex(QString::fromLatin1(field));
        ASSERT_GE(col, 0) << field;
        auto *editor = qobject_cast<QLineEdit *>(openEditedCell(dv, col));
        ASSERT_NE(editor, nullptr) << field;
        // Selecting first makes the typed text replace the cell's old text instead of being added
        // to it.
        editor->selectAll();
        typeKeys(editor, text);
        // The value reaches the view's field only when the edit is committed. Without this the
        // following Save would not see the text.
        g.commitCellEdit();
    }
    // Sets the type combo by bound key instead of by shown text, so the test does not depend on
    // the type's name.
    void chooseType(dataview::CXDataView &dv, const char *key)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        const int col = g.ColIndex(QStringLiteral("NoeVemakID"));
        ASSERT_GE(col, 0);
        auto *combo = qobject_cast<datalib::DataCombo *>(openEditedCell(dv, col));
        ASSERT_NE(combo, nullptr);
        combo->setBoundText(test::key(key));
        g.commitCellEdit();
    }
    // Clicks one of the view's command buttons, such as New, Edit, Save, Delete or Abort.
    void press(dataview::CXDataView &dv, int command)
    {
        QTest::mouseClick(dv.DataView().commandButton(command), Qt::LeftButton);
        // Lets queued events run, so the view's state and any message boxes are settled before the
        // caller checks them.
        QApplication::processEvents();
    }

    // Answers for the screen's input boxes, taken one per question in the order they were queued.
    // asked() records each prompt with its default text.
    os::ScriptedInputBoxes inputs;
};

// Saves a new period, then checks that a second definition with the same warehouse, type and date
// is refused. Editing the saved period itself is not treated as a duplicate.
TEST_F(frmVemakGardaniTest, DefinesAPeriodRefusesADuplicateAndRenamesOne)
{
    frmVemakGardani &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("وماک گرداني"));
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    press(dv, datalib::CmdNew);
    ASSERT_EQ(dv.State(), 1);
    typeCell(dv, "VemakGardaniCode", QStringLiteral("77"));
    typeCell(dv, "Dsc", QStringLiteral("شمارش قطعات"));
    chooseType(dv, "2.101");
    press(dv, datalib::CmdSave);
    // State 0 means the row was saved. If not, the message shown gives the reason.
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset saved = warehouse().Execute(
        QStringLiteral("SELECT VemakID, NoeVemakID, Date, Vaziyat4 FROM aVemakGardani WHERE VemakGardaniCode = '77'"));
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(saved.value(0)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(saved.value(1)), QStringLiteral("2.101"));
    // The stored date is the working date 1403/03/02 written as "030302", which the screen fills
    // in when the user types no date.
    EXPECT_EQ(saved.value(2).toString(), QStringLiteral("030302"));
    EXPECT_EQ(saved.value(3).toInt(), 1);

    // The same warehouse, type and date again.
    boxes.clear();
    // The second period gets a different code but the same type and date, so only the definition
    // repeats.
    press(dv, datalib::CmdNew);
    typeCell(dv, "VemakGardaniCode", QStringLiteral("78"));
    chooseType(dv, "2.101");
    press(dv, datalib::CmdSave);
    // The view stays in its new-row state after the refusal. Abort below drops the row, and no row
    // with code 78 reaches the table.
    EXPECT_NE(dv.State(), 0);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(
        QStringLiteral("مشخصات وماک گرداني تعريف شده است. امكان تعريف مشخصات وماک گرداني وجود ندارد")))
        << boxes.texts().join(u'|').toStdString();
    press(dv, datalib::CmdAbort);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniCode = '78'")).toInt(), 0);

    // The saved period renamed: its own definition is no duplicate.
    showRowOf(dv, scalar(QStringLiteral("SELECT VemakGardaniSN FROM aVemakGardani WHERE VemakGardaniCode = '77'")));
    // Clearing the boxes here means the save's check below shows only messages from the rename.
    boxes.clear();
    press(dv, datalib::CmdEdit);
    ASSERT_EQ(dv.State(), 2);
    typeCell(dv, "Dsc", QStringLiteral("شمارش قطعات يدكي"));
    press(dv, datalib::CmdSave);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc FROM aVemakGardani WHERE VemakGardaniCode = '77'")).toString(),
              QStringLiteral("شمارش قطعات يدكي"));
}

// The first insert asks for the first tag number. Later inserts ask nothing and go on from the
// largest tag; a type with no turnover gets a message instead.
TEST_F(frmVemakGardaniTest, InsertsGoodsFromTheFirstTagAndGoesOnWithLines)
{
    addPeriod("900.101", "1.101", "030302");
    addPeriod("901.101", "2.101", "030302");
    addTurnover();
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    showRowOf(dv, test::key("900.101"));
    ASSERT_TRUE(w.cmdDarj->isEnabled());
    // 0, a negative number, text and Cancel insert nothing.
    for (const char *answer : {"0", "-3", "abc", ""}) {
        inputs.answer(QString::fromUtf8(answer));
        QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
        EXPECT_EQ(lineTexts(w), QStringList()) << answer;
    }
    // Four answers, four questions: each click asked once. The prompt and its default "1" are
    // taken from the first question.
    ASSERT_EQ(inputs.asked().size(), 4);
    EXPECT_EQ(inputs.asked().first().prompt, QStringLiteral("اولين شماره تگ را براي اين دوره - وماک - نوع وماک وارد نماييد"));
    EXPECT_EQ(inputs.asked().first().defaultText, QStringLiteral("1"));
    inputs.answer(QStringLiteral("1"));
    QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
    const QStringList first = lineTexts(w);
    // Tags 1 to 3 follow one per goods item with turnover, starting from the answer, and every
    // line is still uncounted.
    EXPECT_EQ(first, (QStringList{"1:100001:empty", "2:100002:empty", "3:100003:empty"}));
    EXPECT_EQ(rowKeys(*w.DV_aShomaresh()).size(), first.size());

    // With lines: no question, the tags go on from the largest.
    const qsizetype asked = inputs.asked().size();
    // A new document with one row on goods 5.101 gives it turnover after the first insert, so it
    // is the only goods item the second click adds.
    addDocument("951.101", 104, "030220", "1.101", "1.101", 1);
    addRow("953.101", "951.101", "5.101", "3");  // a goods item that moved since
    QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
    EXPECT_EQ(inputs.asked().size(), asked);
    const QStringList again = lineTexts(w);
    ASSERT_EQ(again.size(), first.size() + 1);
    // The largest tag was 3, so the added line takes 4 and no question is asked.
    EXPECT_EQ(again.last(), QStringLiteral("4:100005:empty"));

    // A type without turnover says so.
    boxes.clear();
    showRowOf(dv, test::key("901.101"));
    // Removing every document row for type 2.101 leaves period 901.101 with nothing to insert,
    // whatever first tag is given.
    warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadVemakID = 1.101 AND SanadNoeVemakID = 2.101"));
    inputs.answer(QStringLiteral("1"));
    QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("كالاي دراي گردشي براي درج در اين وماک گرداني وجود ندارد")});
}

// After insert, the book stock stored for each line must equal the figure the stock procedure
// gives for that goods item on the period's date. The lines then go only when the question is
// answered Yes.
TEST_F(frmVemakGardaniTest, BookStockIsTheDocumentFigureAndLinesAreDeletedOnYes)
{
    addPeriod("900.101", "1.101", "030302");
    addTurnover();
    // A temporary issue of 7 of goods 1.101 as the document screen would store it.
    addDocument("951.101", 104, "030301");
    addRow("953.101", "951.101", "1.101", "7");
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    showRowOf(dv, test::key("900.101"));
    inputs.answer(QStringLiteral("1"));
    QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
    boxes.clear();
    QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("موجودي ثبت شد.")});
    for (const char *kala : {"1.101", "2.101", "3.101"}) {
        // The stock procedure's four output figures for one goods item in warehouse 1.101 and type
        // 1.101 on 030302.
        Decimal f[4];
        warehouse().CallSP(QStringLiteral("sp_GetVaredehSadereh"),
                           {datalib::SpArg::in(test::key("1.101")), datalib::SpArg::in(test::key("1.101")),
                            datalib::SpArg::in(QStringLiteral("030302")), datalib::SpArg::in(test::key(kala)),
                            datalib::SpArg::in(QVariant()), datalib::SpArg::out(f[0]), datalib::SpArg::out(f[1]),
                            datalib::SpArg::out(f[2]), datalib::SpArg::out(f[3])});
        const Decimal stored = dbvalue::toDecimal(scalar(QStringLiteral("SELECT Mojoodi FROM aShomaresh WHERE VemakGardaniID = "
                                                                        "900.101 AND KalaID = ?"),
                                                         {test::key(kala)}))
                                   .value_or(Decimal(-1));
        // The stored Mojoodi is the second output minus the sum of the third and fourth. A line
        // with no stored figure reads as -1, so a missing value fails here.
        EXPECT_EQ(stored, f[1] - (f[2] + f[3])) << kala;
    }
    // Goods 1.101 got 40 from the receipt and lost 7 to the temporary issue, so its book stock is
    // 40 − 7 = 33. The temporary issue is counted too.
    EXPECT_EQ(dbvalue::toDecimal(scalar(QStringLiteral("SELECT Mojoodi FROM aShomaresh WHERE VemakGardaniID = 900.101 AND KalaID = 1.101"))),
              dec("33"));

    const int lines = int(lineTexts(w).size());
    // Answering No to the delete question keeps every line; the last box shown is that question.
    boxes.answer(os::MbResultNo);
    QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
    EXPECT_EQ(lineTexts(w).size(), lines);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("آيا كالاها حذف گرددند ؟"));
    // Yes removes the lines from the table and from the line grid.
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
    EXPECT_EQ(lineTexts(w), QStringList());
    EXPECT_EQ(w.DV_aShomaresh()->DataRows(), 0);
}

// Start needs the current book stock, and end needs a count. Cancel follows its question's answer,
// and each step leaves the state where the procedure put it.
TEST_F(frmVemakGardaniTest, StartEndAndCancelFollowTheProcedure)
{
    addPeriod("900.101", "1.101", "030302");
    addTurnover();
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    showRowOf(dv, test::key("900.101"));
    inputs.answer(QStringLiteral("1"));
    QTest::mouseClick(w.cmdDarj, Qt::LeftButton);
    ASSERT_EQ(lineTexts(w).size(), 3);
    // Without its book stock the period would issue its whole count as surplus: refused, naming
    // the book-stock step, and nothing changes.
    boxes.clear();
    // Two boxes are expected: the start question answered Yes, then the refusal naming the
    // book-stock step. Both state columns stay 1.
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdVaziyat, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("«ثبت موجودي»"))) << boxes.shown().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 1);
    // A later receipt of the period's days makes the book stock taken before it stale.
    QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
    // A receipt dated inside the period, entered after the book stock was taken, makes that book
    // stock stale. The next start is refused again and Vaziyat4 stays 1.
    addDocument("953.101", 1, "030301", "1.101", "1.101", 4);
    addRow("953.101", "953.101", "1.101", "5");
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdVaziyat, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 1);
    QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdVaziyat, Qt::LeftButton);
    // Only the question is shown this time, and the start sets Vaziyat4 to 2.
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 2);
    // Started: the definition is locked, end and cancel offered.
    EXPECT_FALSE(w.cmdDarj->isEnabled());
    EXPECT_FALSE(dv.CommandEnabled(datalib::CmdEdit));
    ASSERT_TRUE(w.CmdEndOfVemakGardani->isEnabled());
    // Nothing counted: the end is refused with the procedure's message, the state stays.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdEndOfVemakGardani, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("شمارش نشده است"))) << boxes.shown().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 2);
    // Cancel answered No changes nothing; Yes cancels.
    boxes.answer(os::MbResultNo);
    QTest::mouseClick(w.CmdEbtal, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 2);
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdEbtal, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 3);
    EXPECT_FALSE(w.CmdEbtal->isEnabled());
    EXPECT_FALSE(w.CmdEndOfVemakGardani->isEnabled());
}

// A period with run state 2 hides its type from the document screen's type list. Once the period's
// run state is 4, the type is offered again.
TEST_F(frmVemakGardaniTest, TheDocumentScreenDropsATypeWhileItsPeriodRuns)
{
    addPeriod("900.101", "2.101", "030302", 4, 2);
    documents::frmAsnad_New &running = openFamily(1);
    EXPECT_FALSE(offeredKeys(*running.DV_aSanad(), QStringLiteral("NoeVemakID")).contains(QStringLiteral("2.101")));
    EXPECT_TRUE(offeredKeys(*running.DV_aSanad(), QStringLiteral("NoeVemakID")).contains(QStringLiteral("1.101")));
    running.close();
    // Written straight to the table and followed by a freshly opened document screen, so the list
    // is read again.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 4 WHERE VemakGardaniSN = 900.101"));
    documents::frmAsnad_New &ended = openFamily(1);
    EXPECT_TRUE(offeredKeys(*ended.DV_aSanad(), QStringLiteral("NoeVemakID")).contains(QStringLiteral("2.101")));
}

// Line New fills the tag only when the period already has lines; in an empty period the user types
// the tag.
TEST_F(frmVemakGardaniTest, AHandAddedLineTakesTheNextTagOrATypedOne)
{
    addPeriod("900.101", "1.101", "030302");
    addPeriod("901.101", "2.101", "030302");
    addLine("900.101", "900.101", 3, "1.101");
    addLine("901.101", "900.101", 41, "2.101");
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &lines = *w.DV_aShomaresh();
    // Adds one line through the grid. With no tag given, the tag cell must not open, because the
    // screen sets the tag itself.
    const auto typeLine = [&](const char *goods, const char *typedTag) {
        press(lines, datalib::CmdNew);
        ASSERT_EQ(lines.State(), 1);
        if (typedTag)
            typeCell(lines, "ShomarehBarg", QString::fromLatin1(typedTag));
        else
            EXPECT_EQ(openEditedCell(lines, lines.FlexGrid()->ColIndex(QStringLiteral("ShomarehBarg"))), nullptr);
        datalib::FlexGrid &g = *lines.FlexGrid();
        auto *combo = qobject_cast<datalib::DataCombo *>(openEditedCell(lines, g.ColIndex(QStringLiteral("KalaID"))));
        ASSERT_NE(combo, nullptr);
        combo->setBoundText(test::key(goods));
        g.commitCellEdit();
        press(lines, datalib::CmdSave);
        ASSERT_EQ(lines.State(), 0) << boxes.texts().join(u'|').toStdString();
    };
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    // The period has tags 3 and 41, so the new line takes 41 + 1 = 42, following the largest tag
    // and not the line count.
    typeLine("3.101", nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShomarehBarg FROM aShomaresh WHERE VemakGardaniID = 900.101 AND KalaID = 3.101")).toInt(),
              42);
    // An empty period: the user types the tag.
    showRowOf(*w.DV_aVemakGardani(), test::key("901.101"));
    ASSERT_EQ(lines.DataRows(), 0);
    // Period 901.101 has no lines, so the tag cell opens and the typed 7 is stored as it is.
    typeLine("37.101", "7");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShomarehBarg FROM aShomaresh WHERE VemakGardaniID = 901.101")).toInt(), 7);
}

// The line grid names the goods and its unit under their own titles: the goods code, the goods'
// name and the unit each once, their texts those of the goods, the keys hidden.
TEST_F(frmVemakGardaniTest, TheLineGridShowsTheGoodsCodeNameAndUnitByName)
{
    // Two hand lines on goods 1.101 and 37.101; the shared check reads each goods' code, name and
    // unit from the database.
    addPeriod("900.101", "1.101", "030302");
    addLine("900.101", "900.101", 1, "1.101");
    addLine("901.101", "900.101", 2, "37.101");
    frmVemakGardani &w = openScreen();
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    datalib::FlexGrid &g = *w.DV_aShomaresh()->FlexGrid();
    ASSERT_EQ(rowKeys(*w.DV_aShomaresh()), (QStringList{"900.101", "901.101"}));
    // The check runs its queries through this fixture's scalar, on the warehouse connection.
    test::expectLinesNameTheirGoods(g, "1.101", "37.101",
                                    [this](const QString &sql, const QVariantList &p) { return scalar(sql, p); });
}

// In Edit, the type cell stays closed for a period that has lines (900.101) and opens for one
// without lines (901.101).
TEST_F(frmVemakGardaniTest, EditingAPeriodWithLinesLocksItsWarehouseAndType)
{
    addPeriod("900.101", "1.101", "030302");
    addPeriod("901.101", "2.101", "030302");
    addLine("900.101", "900.101", 1, "1.101");
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    const int typeColumn = dv.FlexGrid()->ColIndex(QStringLiteral("NoeVemakID"));
    // Each pass commits and aborts its edit, so the next period starts from the browse state.
    for (const auto &[period, locked] : {std::pair{"900.101", true}, std::pair{"901.101", false}}) {
        SCOPED_TRACE(period);
        showRowOf(dv, test::key(period));
        press(dv, datalib::CmdEdit);
        ASSERT_EQ(dv.State(), 2);
        // A null editor means the cell refused to open; that must happen exactly when the period
        // is locked.
        EXPECT_EQ(openEditedCell(dv, typeColumn) == nullptr, locked);
        dv.FlexGrid()->commitCellEdit();
        press(dv, datalib::CmdAbort);
        ASSERT_EQ(dv.State(), 0);
    }
}

// The type cell's list opens as wide as its longest type, so a long name reads whole however
// narrow the column.
TEST_F(frmVemakGardaniTest, TheTypeListOpensAsWideAsItsLongestType)
{
    // Gives type 2.101 a long name so that the widest entry in the list is wider than the column.
    warehouse().Execute(QStringLiteral("UPDATE aNoeVemak SET Dsc = N'قطعات يدكي و لوازم مصرفي كارگاههاي توليد' WHERE NoeVemakSN = 2.101"));
    addPeriod("901.101", "1.101", "030302");
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    showRowOf(dv, test::key("901.101"));
    press(dv, datalib::CmdEdit);
    ASSERT_EQ(dv.State(), 2);
    // The column the user sees titled with the type, where a click opens the type's list.
    int typeColumn = -1;
    // Finds the column by the title row's text instead of by field name, so the check covers the
    // column the user actually sees.
    for (const int col : shownGridColumns(*dv.FlexGrid()))
        if (dv.FlexGrid()->TextMatrix(0, col) == QStringLiteral("نوع وماک"))
            typeColumn = col;
    ASSERT_GE(typeColumn, 0);
    auto *combo = qobject_cast<datalib::DataCombo *>(openEditedCell(dv, typeColumn));
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 2);
    combo->showPopup();
    QApplication::processEvents();
    // The popup is a window of its own, separate from the screen's, and must be visible after
    // showPopup.
    QWidget *popup = combo->view()->window();
    ASSERT_NE(popup, combo->window());
    ASSERT_TRUE(popup->isVisible());
    // Widths are measured with the list's own font, which is the font the names are drawn in.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    QString longest;
    for (int i = 0; i < combo->count(); ++i) {
        if (metrics.horizontalAdvance(combo->itemText(i)) > widest) {
            widest = metrics.horizontalAdvance(combo->itemText(i));
            longest = combo->itemText(i);
        }
    }
    EXPECT_EQ(longest, QStringLiteral("قطعات يدكي و لوازم مصرفي كارگاههاي توليد"));
    // Checks that the case is real: the long name must be wider than the column. Otherwise the
    // checks below would hold trivially.
    EXPECT_GT(widest, dv.FlexGrid()->ColWidth(typeColumn) / 15) << "the column is narrower than the name";
    EXPECT_GE(combo->view()->viewport()->width(), widest);
    const auto *list = qobject_cast<QTreeView *>(combo->view());
    ASSERT_NE(list, nullptr);
    // Both the viewport and the list's first column must be at least as wide as the longest name,
    // so no name is cut.
    EXPECT_GE(list->columnWidth(0), widest) << "the names are not cut";
    combo->hidePopup();
    dv.FlexGrid()->commitCellEdit();
    press(dv, datalib::CmdAbort);
}

// Delete-lines on a period that another window has started since it was shown is refused. The
// screen reads the period again and sets its buttons to match.
TEST_F(frmVemakGardaniTest, LinesOfAPeriodStartedSinceItWasShownStay)
{
    addPeriod("900.101", "1.101", "030302");
    addLine("900.101", "900.101", 1, "1.101");
    frmVemakGardani &w = openScreen();
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    ASSERT_TRUE(w.CmdDeleteKala->isEnabled());
    // Another window starts the period meanwhile.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat = 4, Vaziyat4 = 2 WHERE VemakGardaniSN = 900.101"));
    // The start was written after the screen read the period, so the screen's copy still shows the
    // period as open.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt(), 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("تعريف وماک گرداني نهايي شده است؛ كالاها حذف نشدند"));
    // The period was read again: its buttons follow the started state.
    EXPECT_FALSE(w.CmdDeleteKala->isEnabled());
    // After the reload, delete-lines is off and end is on, as for any started period.
    EXPECT_TRUE(w.CmdEndOfVemakGardani->isEnabled());
}

// A shows the temporary period, B starts it; A's save, A's delete of the period and A's delete
// of a line are refused, B's start and the lines kept.
TEST_F(frmVemakGardaniTest, APeriodStartedMeanwhileIsNeitherSavedBackNorDeleted)
{
    // Each pass rebuilds period 900.101 with one line, then lets B start it while A holds the
    // period in one of three ways: editing its description, deleting the period, or deleting its
    // line.
    for (const char *action : {"save", "delete", "line"}) {
        SCOPED_TRACE(action);
        // Lines are removed before their period, then both are inserted again, so every pass
        // starts from the same rows.
        warehouse().Execute(QStringLiteral("DELETE FROM aShomaresh WHERE VemakGardaniID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 900.101"));
        addPeriod("900.101", "1.101", "030302");
        addLine("900.101", "900.101", 1, "1.101");
        SecondClerk b(folder.server());
        frmVemakGardani &w = openScreen();
        dataview::CXDataView &dv = *w.DV_aVemakGardani();
        dataview::CXDataView &lines = *w.DV_aShomaresh();
        showRowOf(dv, test::key("900.101"));
        boxes.clear();
        const QByteArray a(action);
        // The three lambdas are A's preparation, B's start on B's own connection, and A's action,
        // which must be refused.
        readChangeSave(
            b,
            [&] {
                if (a == "save") {
                    press(dv, datalib::CmdEdit);
                    ASSERT_EQ(dv.State(), 2);
                    typeCell(dv, "Dsc", QStringLiteral("نام تازه"));
                }
            },
            [&](datalib::Connection &db) {
                db.Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat = 4, Vaziyat4 = 2 WHERE VemakGardaniSN = 900.101"));
            },
            [&] {
                if (a == "save") {
                    press(dv, datalib::CmdSave);
                } else if (a == "line") {
                    boxes.answer(os::MbResultYes);
                    press(lines, datalib::CmdDelete);
                } else {
                    boxes.answer(os::MbResultYes);
                    press(dv, datalib::CmdDelete);
                }
            });
        // Whatever A did, B's start is kept, the description is still the fixture's, and the one
        // line remains.
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("نهايي شده است"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 2);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aVemakGardani WHERE VemakGardaniSN = 900.101"))),
                  QStringLiteral("دوره آزمون"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt(), 1);
        // A refused save or delete can leave a view mid-edit; aborting it keeps close() from being
        // held up by an open row.
        if (dv.State() != 0)
            press(dv, datalib::CmdAbort);
        if (lines.State() != 0)
            press(lines, datalib::CmdAbort);
        w.close();
    }
}

// A deletes the period's lines (the button) or the period with them (the view's Delete) from
// a window read before B changed or added a line: nothing goes, A is told once with the
// changed-row words and sees B's lines. Without B both delete.
TEST_F(frmVemakGardaniTest, LinesAnotherClerkChangedOrAddedStayWithTheirPeriod)
{
    // linesAfter counts the lines left: 0 when A's delete went through, otherwise B's lines, which
    // are 1 after a change and 2 after an insert.
    const struct {
        const char *what;
        bool button;
        const char *change;  // B's; nullptr: no second clerk
        int linesAfter;      // B's lines kept, A's refused
    } cases[] = {
        {"button, no second clerk", true, nullptr, 0},
        {"button, a tag changed", true, "UPDATE aShomaresh SET ShomarehBarg = 7 WHERE ShomareshSN = 900.101", 1},
        {"button, a line added",
         true, "INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES (901.101, 900.101, 2, 2.101)", 2},
        {"period, no second clerk", false, nullptr, 0},
        {"period, a tag changed", false, "UPDATE aShomaresh SET ShomarehBarg = 7 WHERE ShomareshSN = 900.101", 1},
    };
    // One second clerk serves all the cases; each case resets the period and its line before use.
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aShomaresh WHERE VemakGardaniID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 900.101"));
        addPeriod("900.101", "1.101", "030302");
        addLine("900.101", "900.101", 1, "1.101");
        frmVemakGardani &w = openScreen();
        dataview::CXDataView &dv = *w.DV_aVemakGardani();
        showRowOf(dv, test::key("900.101"));
        ASSERT_EQ(w.DV_aShomaresh()->DataRows(), 1);
        boxes.clear();
        // A answers the delete question Yes in every case, so only the stale check can stop the
        // delete.
        const auto aDeletes = [&] {
            boxes.answer(os::MbResultYes);
            if (c.button)
                QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
            else
                press(dv, datalib::CmdDelete);
        };
        // Without a second clerk the delete runs alone and must go through. Delete-lines keeps the
        // period, and the view's Delete removes it.
        if (c.change)
            readChangeSave(
                b, [] {}, [&](datalib::Connection &db) { db.Execute(QString::fromLatin1(c.change)); }, aDeletes);
        else
            aDeletes();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt(), c.linesAfter);
        // The period stays when the button was used, since it deletes only lines, or when B's
        // change refused the delete.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(),
                  c.button || c.change ? 1 : 0);
        // The stale-row message appears once per refused delete and never without a change from B.
        EXPECT_EQ(boxes.texts().filter(datalib::kStaleRowMessage).size(), c.change ? 1 : 0) << boxes.texts().join(u'|').toStdString();
        if (c.change) {
            EXPECT_EQ(boxes.texts().last(), datalib::kStaleRowMessage);
            EXPECT_EQ(w.DV_aShomaresh()->DataRows(), c.linesAfter);
            // After the refusal the grid is read again and shows B's tag 7, not the tag A read.
            if (c.linesAfter == 1)
                EXPECT_EQ(dbvalue::toText(w.DV_aShomaresh()->Fields()(QStringLiteral("ShomarehBarg")).Value()), QStringLiteral("7"));
        }
        w.close();
    }
}

// A period of 450 lines, more than two pages of the line grid, shown with only its first page
// read. A deletes its lines (the button) or the period with them (the view's Delete) after B
// retagged a line of that page or of a page the grid never read, added a line or removed one:
// nothing goes, A is told once with the changed-row words. A's own save of a line is A's, also
// after B's change it is not B's. Without B the lines go.
TEST_F(frmVemakGardaniTest, ALongPeriodIsHeldToEveryLineTheWindowRead)
{
    // 450 lines with keys 1001.101 to 1450.101 and tags 1 to 450, enough that the grid reads only
    // its first page when the period is shown.
    constexpr int kLines = 450;
    const char *const firstPage = "UPDATE aShomaresh SET ShomarehBarg = 9005 WHERE ShomareshSN = 1005.101";
    const char *const neverRead = "UPDATE aShomaresh SET ShomarehBarg = 9420 WHERE ShomareshSN = 1420.101";
    const char *const added =
        "INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES (1451.101, 900.101, 451, 2.101)";
    const char *const removed = "DELETE FROM aShomaresh WHERE ShomareshSN = 1430.101";
    // linesKept is the line count after A's delete. The insert gives 451 and the removal 449, and
    // A's own save alone still lets the delete go.
    const struct {
        const char *what;
        bool button;
        const char *change;  // B's; nullptr: no second clerk
        bool ownSave;        // A changes a line of the first page after B's change, before the delete
        int linesKept;       // 0: A's delete went
    } cases[] = {
        {"button, no second clerk", true, nullptr, false, 0},
        {"button, line 5 on the first page retagged", true, firstPage, false, kLines},
        {"button, line 420 never read retagged", true, neverRead, false, kLines},
        {"button, a line added", true, added, false, kLines + 1},
        {"button, line 430 removed", true, removed, false, kLines - 1},
        {"button, A's own save", true, nullptr, true, 0},
        {"button, line 420 retagged, then A's own save", true, neverRead, true, kLines},
        {"period, no second clerk", false, nullptr, false, 0},
        {"period, line 5 on the first page retagged", false, firstPage, false, kLines},
        {"period, line 420 never read retagged", false, neverRead, false, kLines},
        {"period, a line added", false, added, false, kLines + 1},
        {"period, line 430 removed", false, removed, false, kLines - 1},
        {"period, A's own save", false, nullptr, true, 0},
    };
    // Creates the goods referred to by the lines below, line i using goods 5000 + i.
    addGoods(5001, kLines);
    QStringList values;
    // Builds a single multi-row insert, so the 450 lines go in with one statement for each case.
    for (int i = 1; i <= kLines; ++i)
        values << QStringLiteral("(%1.101, 900.101, %2, %3.101)").arg(1000 + i).arg(i).arg(5000 + i);
    const QString insertLines = QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES ") +
                                values.join(QStringLiteral(", "));
    const auto lineValue = [&](const char *column, const char *line) {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aShomaresh WHERE ShomareshSN = ?").arg(QLatin1String(column)),
                                      {test::key(line)}));
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aShomaresh WHERE VemakGardaniID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 900.101"));
        addPeriod("900.101", "1.101", "030302");
        warehouse().Execute(insertLines);
        frmVemakGardani &w = openScreen();
        dataview::CXDataView &dv = *w.DV_aVemakGardani();
        dataview::CXDataView &lines = *w.DV_aShomaresh();
        showRowOf(dv, test::key("900.101"));
        // The lines view's paged source; the page count asserted next shows how much of the period
        // the grid has read.
        const datalib::PagedRows *paged = lines.DataView().engine().model().pagedRows();
        ASSERT_NE(paged, nullptr);
        ASSERT_EQ(paged->cachedPageCount(), 1);  // the grid has read its first page only
        if (c.change)
            b.execute(QString::fromLatin1(c.change));
        if (c.ownSave) {
            // Row index 2 is the third line, key 1003.101. A saves a new goods item on it, and
            // that save must not count as someone else's change.
            lines.DataView().engine().moveTo(2);
            ASSERT_EQ(dbvalue::toText(lines.Fields()(QStringLiteral("ShomareshSN")).Value()), QStringLiteral("1003.101"));
            press(lines, datalib::CmdEdit);
            lines.Fields()(QStringLiteral("KalaID")).setValue(test::key("1.101"));
            boxes.clear();
            press(lines, datalib::CmdSave);
            ASSERT_EQ(lines.State(), 0) << boxes.texts().join(u'|').toStdString();
            ASSERT_EQ(lineValue("KalaID", "1003.101"), QStringLiteral("1.101"));
        }
        boxes.clear();
        boxes.answer(os::MbResultYes);
        if (c.button)
            QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
        else
            press(dv, datalib::CmdDelete);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt(), c.linesKept);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(),
                  c.button || c.linesKept ? 1 : 0);
        // When the delete went through only the question was shown; otherwise the question and one
        // stale-row refusal were shown.
        if (c.linesKept == 0) {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        } else {
            // The question, then one refusal; B's line as B left it, and shown.
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.texts().last(), datalib::kStaleRowMessage);
            EXPECT_EQ(lines.DataRows(), c.linesKept);
            // B's value stays as B wrote it, whether the line was on the page A read (tag 9005) or
            // not (tag 9420).
            if (c.change == firstPage)
                EXPECT_EQ(lineValue("ShomarehBarg", "1005.101"), QStringLiteral("9005"));
            if (c.change == neverRead)
                EXPECT_EQ(lineValue("ShomarehBarg", "1420.101"), QStringLiteral("9420"));
            if (c.ownSave)
                EXPECT_EQ(lineValue("KalaID", "1003.101"), QStringLiteral("1.101"));
        }
        w.close();
    }
}

// «ويرايش» on a line a page past the first keeps that line in view: the grid neither moves to
// the end of the period nor anywhere the line is not.
TEST_F(frmVemakGardaniTest, EditingALinePastTheFirstPageKeepsItInView)
{
    constexpr int kLines = 250;
    addGoods(5001, kLines);
    QStringList values;
    for (int i = 1; i <= kLines; ++i)
        values << QStringLiteral("(%1.101, 900.101, %2, %3.101)").arg(1000 + i).arg(i).arg(5000 + i);
    addPeriod("900.101", "1.101", "030302");
    warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES ") +
                        values.join(QStringLiteral(", ")));
    const struct {
        const char *way;
        bool inArea;  // a child window of a 1366x768 main window
        bool keys;    // down the grid with the keyboard, else the scroll bar and a click
        bool period;  // the period's «ويرايش», else the lines'
    } ways[] = {
        {"scroll bar and click, a window of its own", false, false, false},
        {"scroll bar and click, in the main window", true, false, false},
        {"keyboard, in the main window", true, true, false},
        {"the period's edit, in the main window", true, false, true},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // The host exists only for the main-window ways, and being a unique_ptr it goes away at
        // the end of each pass.
        std::unique_ptr<MdiAreaHost> host;
        frmVemakGardani *shown = nullptr;
        if (way.inArea) {
            // The screen is shown through the main window here, so it opens as a child window and
            // not from openScreen.
            host = std::make_unique<MdiAreaHost>(QSize(1366, 704));
            ASSERT_TRUE(host->exposed());
            QWidget *made = core::createScreen(QStringLiteral("frmVemakGardani"));
            core::showScreen(made);
            QApplication::processEvents();
            shown = static_cast<frmVemakGardani *>(made);
        } else {
            shown = &openScreen();
        }
        frmVemakGardani &w = *shown;
        dataview::CXDataView &dv = *w.DV_aVemakGardani();
        dataview::CXDataView &lines = *w.DV_aShomaresh();
        showRowOf(dv, test::key("900.101"));
        QApplication::processEvents();
        datalib::FlexGrid &g = *lines.FlexGrid();
        QTableView *view = g.tableView();
        const int barg = g.ColIndex(QStringLiteral("ShomarehBarg"));
        const auto inView = [&](int gridRow) {
            const QModelIndex index = g.modelIndex(gridRow, barg);
            return index.isValid() && view->viewport()->rect().contains(view->visualRect(index));
        };
        if (way.keys) {
            clickGridCell(g, g.FixedRows(), barg);
            // Starting on the first data row, each Down moves one row, so at most 218 presses
            // reach tag 219. The loop stops as soon as the current row's tag reads 219.
            for (int i = 1; i < 219 && g.TextMatrix(g.Row(), barg) != QStringLiteral("219"); ++i)
                QTest::keyClick(view, Qt::Key_Down);
            QApplication::processEvents();
        } else {
            // Scrolls five rows a step, at most 60 steps, until row 219 exists and is fully in the
            // viewport, then clicks it.
            for (int step = 0; step < 60 && !(g.modelIndex(219, barg).isValid() && inView(219)); ++step) {
                g.rowScrollBar()->setValue(g.rowScrollBar()->value() + 5);
                QApplication::processEvents();
            }
            ASSERT_TRUE(inView(219));
            clickGridCell(g, 219, barg);
        }
        const int row = g.Row();
        ASSERT_EQ(g.TextMatrix(row, barg), QStringLiteral("219"));
        ASSERT_TRUE(inView(row));
        // The scroll position before Edit, reported only if the line falls out of view.
        const int top = g.scrolledTop();

        // Edit from either view must keep the line grid on the same row, with the same tag and the
        // same current line.
        dataview::CXDataView &edited = way.period ? dv : lines;
        press(edited, datalib::CmdEdit);
        QApplication::processEvents();
        ASSERT_EQ(edited.State(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(g.Row(), row);
        EXPECT_EQ(g.TextMatrix(g.Row(), barg), QStringLiteral("219"));
        EXPECT_TRUE(inView(g.Row())) << "top " << top << " then " << g.scrolledTop();
        EXPECT_EQ(dbvalue::toText(lines.Fields()(QStringLiteral("ShomareshSN")).Value()), QStringLiteral("1219.101"));
        press(edited, datalib::CmdAbort);
        EXPECT_TRUE(inView(g.Row()));
        // A child window is closed through its sub-window, and pending deletes are flushed so it
        // is gone before the next way.
        if (way.inArea) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget()))
                sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            w.close();
        }
    }
}

// Another program holds the write lock of every database while A moves onto a period of 450
// lines: the window shows it at once with its lines held (the lock still held when the show
// returns, well inside the holder's 10 s watchdog). Another clerk's change of line 420 after
// that refuses the button's delete and the period's, his change kept; with nobody else about
// the lines go.
TEST_F(frmVemakGardaniTest, ALongPeriodIsShownWhileAnotherProgramHoldsTheWriteLock)
{
    // The lock holder runs while A moves from the short period 901.101 to the 450-line period. The
    // show must finish without waiting for the lock.
    constexpr int kLines = 450;
    addGoods(5001, kLines);
    QStringList values;
    for (int i = 1; i <= kLines; ++i)
        values << QStringLiteral("(%1.101, 900.101, %2, %3.101)").arg(1000 + i).arg(i).arg(5000 + i);
    const QString insertLines = QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID) VALUES ") +
                                values.join(QStringLiteral(", "));
    // Showing 901.101 first makes the 900.101 show a move between rows, which is the case under
    // test.
    addPeriod("901.101", "1.101", "030302");  // shown first, so that the long period is moved onto
    const struct {
        const char *what;
        bool button;
        bool change;
    } cases[] = {
        {"button, nobody else", true, false},
        {"button, line 420 retagged after the show", true, true},
        {"period, nobody else", false, false},
        {"period, line 420 retagged after the show", false, true},
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aShomaresh WHERE VemakGardaniID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 900.101"));
        addPeriod("900.101", "1.101", "030302");
        warehouse().Execute(insertLines);
        frmVemakGardani &w = openScreen();
        dataview::CXDataView &dv = *w.DV_aVemakGardani();
        dataview::CXDataView &lines = *w.DV_aShomaresh();
        showRowOf(dv, test::key("901.101"));
        boxes.clear();
        {
            // The holder lives only for this block; the lock ends at its close, before the delete
            // below.
            WriteLockHolder other(folder.path());
            QElapsedTimer timer;
            timer.start();
            showRowOf(dv, test::key("900.101"));
            const qint64 took = timer.elapsed();
            EXPECT_TRUE(other.holding());
            EXPECT_FALSE(other.releasedByWatchdog());
            // The move must take under 3 s while the lock is still held and before the holder's
            // watchdog lets it go.
            EXPECT_LT(took, 3000);
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(lines.DataView().engine().model().pagedRows()->cachedPageCount(), 1);
        if (c.change)
            b.execute(QStringLiteral("UPDATE aShomaresh SET ShomarehBarg = 9420 WHERE ShomareshSN = 1420.101"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        if (c.button)
            QTest::mouseClick(w.CmdDeleteKala, Qt::LeftButton);
        else
            press(dv, datalib::CmdDelete);
        const int left = scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt();
        // With B's change both deletes are refused with the stale-row message, and all 450 lines
        // remain with B's tag. Without it the question is the only box and every line goes.
        if (c.change) {
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.texts().last(), datalib::kStaleRowMessage);
            EXPECT_EQ(left, kLines);
            EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT ShomarehBarg FROM aShomaresh WHERE ShomareshSN = 1420.101"))),
                      QStringLiteral("9420"));
        } else {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(left, 0);
        }
        w.close();
    }
}

// The server's refusals reach the user as messages: a period whose date was cleared takes
// neither goods nor book stock.
TEST_F(frmVemakGardaniTest, APeriodWithoutItsDateIsRefusedWithTheServersWords)
{
    // The date is cleared after the insert, so the period exists but has no date; neither insert
    // nor book stock may act on it.
    addPeriod("900.101", "1.101", "030302");
    addLine("900.101", "900.101", 1, "1.101");
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Date = NULL WHERE VemakGardaniSN = 900.101"));
    frmVemakGardani &w = openScreen();
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    // Each button must show exactly one message that is not empty and is not the book-stock
    // success text. The line count is then checked as unchanged.
    for (QPushButton *button : {w.cmdDarj, w.cmdMojoodi}) {
        SCOPED_TRACE(button->objectName().toStdString());
        boxes.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_FALSE(boxes.shown().first().text.isEmpty());
        EXPECT_NE(boxes.shown().first().text, QStringLiteral("موجودي ثبت شد."));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 900.101")).toInt(), 1);
}

// With every period of warehouse 1.101 deleted, the delete-lines handler has no period to act on.
TEST_F(frmVemakGardaniTest, DeletingLinesWithNoPeriodSaysNoDocument)
{
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakID = 1.101"));
    frmVemakGardani &w = openScreen();
    ASSERT_EQ(w.DV_aVemakGardani()->DataRows(), 0);
    // The handler is called directly, since with no rows the test does not depend on whether the
    // button is enabled.
    w.CmdDeleteKala_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("سندي صادر نشده است\n"));
    EXPECT_EQ(boxes.shown().first().flags, os::MbCritical | os::MbRightAlign);
}

// User 2 may edit lines but gets none of the period buttons or commands, and cannot add or delete
// lines.
TEST_F(frmVemakGardaniTest, TheDemoClerkTypesLinesButNeverGetsThePeriodButtons)
{
    addPeriod("900.101", "1.101", "030302");
    addLine("900.101", "900.101", 1, "1.101");
    // Logs in as user 2 under the factory name before the screen opens, so the screen reads that
    // user's rights.
    loginAs(2, QString::fromUtf8(kFactory));
    frmVemakGardani &w = openScreen();
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    for (QPushButton *b : {w.cmdDarj, w.cmdMojoodi, w.CmdVaziyat, w.CmdDeleteKala, w.CmdEbtal, w.CmdEndOfVemakGardani})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w.DV_aVemakGardani()->CommandEnabled(datalib::CmdNew));
    EXPECT_FALSE(w.DV_aVemakGardani()->CommandEnabled(datalib::CmdEdit));
    EXPECT_TRUE(w.DV_aShomaresh()->CommandEnabled(datalib::CmdEdit));
    EXPECT_FALSE(w.DV_aShomaresh()->CommandEnabled(datalib::CmdNew));
    EXPECT_FALSE(w.DV_aShomaresh()->CommandEnabled(datalib::CmdDelete));
}

// On a period without lines, book stock, start and end show nothing at all and leave Vaziyat4 at
// 1.
TEST_F(frmVemakGardaniTest, WithoutLinesBookStockAndStartDoNothing)
{
    addPeriod("900.101", "1.101", "030302");
    frmVemakGardani &w = openScreen();
    showRowOf(*w.DV_aVemakGardani(), test::key("900.101"));
    ASSERT_TRUE(w.cmdMojoodi->isEnabled());
    ASSERT_TRUE(w.CmdVaziyat->isEnabled());
    boxes.clear();
    QTest::mouseClick(w.cmdMojoodi, Qt::LeftButton);
    QTest::mouseClick(w.CmdVaziyat, Qt::LeftButton);
    // End is called directly, since its button is not offered on an open period.
    w.CmdEndOfVemakGardani_Click();
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 1);
}

// In the main window of a 1366x768 display the period window keeps its two state frames'
// options, its buttons and both grids readable, scrolling where the form is taller.
TEST_F(frmVemakGardaniTest, OnASmallDisplayNoFieldIsSqueezed)
{
    // The window must fit a main window of this size with no squeezed control and no child outside
    // the area.
    MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    QWidget *window = core::createScreen(QStringLiteral("frmVemakGardani"));
    core::showScreen(window);
    QApplication::processEvents();
    // Both checks return the names of offending widgets, so an empty list means none.
    EXPECT_EQ(squeezedControls(*window), QStringList());
    EXPECT_EQ(childrenOutsideArea(host.area()), QStringList());
    // Closes the sub-window and flushes deferred deletes, so the window is gone before the next
    // test.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(frmVemakGardaniTest, F1OpensTheHelpTopic)
{
    frmVemakGardani &w = openScreen();
    // Clears the recorded service calls, so only the one from F1 is checked.
    services.calls.clear();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(services.calls.contains(QStringLiteral("ShowHtmlHelp:Html\\Vemakgardani Tarif Moshakhasat.htm")))
        << services.calls.join(u'|').toStdString();
}

// Moving between the cells of the row being typed keeps the row open without a word; leaving
// it for another row saves it, or refuses with the missing field while it is half typed.
TEST_F(frmVemakGardaniTest, ClicksWithinTheNewRowKeepItOpenAndLeavingItSavesOrRefuses)
{
    // Moving between cells of the row being added keeps the row open. Leaving it for another row
    // saves it, or is refused while a required field is missing.
    addPeriod("900.101", "1.101", "030302");
    frmVemakGardani &w = openScreen();
    dataview::CXDataView &dv = *w.DV_aVemakGardani();
    datalib::FlexGrid &g = *dv.FlexGrid();
    const int entry = entryRowOf(dv);
    // The first key opens the entry row's cell and starts the row; its editor stays open.
    g.setRow(entry);
    // The first "7" is typed on the table view and opens the editor; the second goes into that
    // editor, which gives code 77.
    g.setCol(g.ColIndex(QStringLiteral("VemakGardaniCode")));
    g.tableView()->setFocus();
    typeKeys(g.tableView(), QStringLiteral("7"));
    ASSERT_NE(g.cellEditor(), nullptr);
    typeKeys(g.cellEditor(), QStringLiteral("7"));
    ASSERT_EQ(dv.State(), 1);
    // The grid row now holding the new row, which may differ from the entry row.
    const int typed = editedGridRow(dv);
    clickGridCell(g, typed, g.ColIndex(QStringLiteral("Date_Text")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv.State(), 1);
    EXPECT_EQ(g.Row(), typed);
    EXPECT_EQ(dv.Fields()(QStringLiteral("VemakGardaniCode")).Text(), QStringLiteral("77"));
    // Date_Text appears twice, and the loop ends back on the code, so every click, including a
    // repeat, lands on the same row without a message.
    for (const char *field : {"Date_Text", "Dsc", "Date_Text", "VemakGardaniCode"}) {
        SCOPED_TRACE(field);
        const int col = g.ColIndex(QString::fromLatin1(field));
        ASSERT_GE(col, 0);
        boxes.clear();
        clickGridCell(g, typed, col);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dv.State(), 1);
        EXPECT_EQ(g.Row(), typed);
        EXPECT_EQ(g.Col(), col);
    }
    // A cell still open when the user clicks along the row: its text is taken, nothing said.
    boxes.clear();
    // An editor left open when another cell of the row is clicked: its text reaches the field, and
    // nothing is saved yet.
    auto *editor = qobject_cast<QLineEdit *>(openEditedCell(dv, g.ColIndex(QStringLiteral("Dsc"))));
    ASSERT_NE(editor, nullptr);
    typeKeys(editor, QStringLiteral("شمارش"));
    clickGridCell(g, typed, g.ColIndex(QStringLiteral("Date_Text")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv.State(), 1);
    EXPECT_EQ(g.Row(), typed);
    EXPECT_EQ(dv.Fields()(QStringLiteral("Dsc")).Text(), QStringLiteral("شمارش"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniCode = '77'")).toInt(), 0);

    // Another row while the type is missing: refused, the typed row stays current.
    const int other = g.FixedRows();
    // The first data row, an existing period, so clicking there means leaving the new row.
    ASSERT_NE(other, typed);
    clickGridCell(g, other, g.ColIndex(QStringLiteral("Dsc")));
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("مقدار «نوع وماک» وارد نشده است")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv.State(), 1);
    EXPECT_EQ(g.Row(), typed);

    // With its type the row is saved on the way out.
    boxes.clear();
    // With the type set, leaving the row saves it and moves to the other row, and no message is
    // shown.
    chooseType(dv, "2.101");
    clickGridCell(g, other, g.ColIndex(QStringLiteral("Dsc")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv.State(), 0);
    EXPECT_EQ(g.Row(), other);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniCode = '77' AND NoeVemakID = 2.101"))
                  .toInt(),
              1);
}

}  // namespace
