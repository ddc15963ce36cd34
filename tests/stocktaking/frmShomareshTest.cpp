// The count windows driven as a user drives them, on a copy of the demo folder (the factory's
// central warehouse 1.101, working date 1403/03/02, the administrator): the three windows
// from their one-window operation, the periods each lists, the lines each list option shows,
// typing counts in the grid, rights, finalising, making temporary, copying the previous
// count, the zero-line removal and the book-stock column; the count-dependent texts as
// tables.

#include "documents/DocumentScreenFixture.h"

#include "mainwindow/OneWindow.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/CountRules.h"
#include "stocktaking/Screens.h"
#include "stocktaking/frmShomaresh.h"
#include "support/db/SecondClerk.h"
#include "support/StepWhileAsked.h"
#include "stocktaking/CountLineGrid.h"
#include "support/gui/DataViewDriver.h"
#include "support/gui/MdiAreaHost.h"

#include <QCheckBox>
#include <QLayout>
#include <QRadioButton>
#include <QScrollBar>

using namespace vemak;
using namespace vemak::test;
using stocktaking::CountOffer;
using stocktaking::frmShomaresh;

namespace {

// ------------------------------------------------------------------ pure rules

TEST(CountRules, ListOptionsComposeOverTheBaseFilter)
{
    const struct {
        int count;
        const char *base;
        int option;
        const char *filter;
    } cases[] = {
        {0, "", 0, ""},
        {0, "", 1, " shomaresh1 is not null"},
        {0, "", 2, " shomaresh1 is null "},
        {0, "", 3, "  shomaresh1=0 and  mojoodi=0"},
        {1, "Shomaresh1 <> Mojoodi ", 0, "Shomaresh1 <> Mojoodi "},
        {1, "Shomaresh1 <> Mojoodi ", 1, "Shomaresh1 <> Mojoodi  and shomaresh2 is not null "},
        {1, "1=1", 2, "1=1 and shomaresh2 is null "},
        {1, "1=1", 3, "1=1 and    shomaresh1=0 and shomaresh2=0 and mojoodi=0"},
        {2, " Shomaresh2 <> Mojoodi ", 1, " Shomaresh2 <> Mojoodi  and shomaresh3 is not null "},
        {2, "1=1", 3, "1=1 and   shomaresh1=0 and shomaresh2=0 and shomaresh3=0 and mojoodi=0"},
        {2, "1=1", 7, "1=1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stocktaking::listOptionFilter(stocktaking::countSpec(c.count), QString::fromLatin1(c.base), c.option),
                  QString::fromLatin1(c.filter))
            << c.count << '/' << c.base << '/' << c.option;
    // The goods filter box: the first count keeps what it has.
    EXPECT_EQ(stocktaking::goodsBoxFilter(stocktaking::countSpec(0), true, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(stocktaking::goodsBoxFilter(stocktaking::countSpec(1), false, {}), QStringLiteral("Shomaresh1 <> Mojoodi "));
    EXPECT_EQ(stocktaking::goodsBoxFilter(stocktaking::countSpec(2), false, {}), QStringLiteral(" Shomaresh2 <> Mojoodi "));
    EXPECT_EQ(stocktaking::goodsBoxFilter(stocktaking::countSpec(2), true, {}), QStringLiteral("1=1"));
}

TEST(CountRules, TheEnableRules)
{
    const auto offer = [](bool lineEdit, bool set, bool finalise, bool makeTemp) {
        CountOffer o;
        o.lineEdit = lineEdit;
        o.finaliseSet = set;
        o.finalise = o.copy = finalise;
        o.makeTemp = makeTemp;
        return o;
    };
    const struct {
        QVariant state;
        QVariant period;
        int lineMask;
        CountOffer expected;
    } cases[] = {
        {1, 2, 15, offer(true, true, true, false)},
        {QVariant(), 2, 15, offer(true, true, true, false)},
        {4, 2, 15, offer(false, true, false, true)},
        {QStringLiteral("4"), 2, 2, offer(false, true, false, true)},
        // without the update bit only the make-temporary button follows the state
        {1, 2, 8, offer(false, false, false, false)},
        {4, 2, 8, offer(false, false, false, true)},
        {4, 2, 0, offer(false, false, false, true)},
        // once the surplus and shortage documents are issued no count changes
        {1, 5, 15, offer(false, true, false, false)},
        {4, QStringLiteral("6"), 15, offer(false, true, false, false)},
        {1, 4, 15, offer(true, true, true, false)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(dbvalue::toText(c.state) + u'/' + dbvalue::toText(c.period) + u'/' + QString::number(c.lineMask))
                         .toStdString());
        EXPECT_TRUE(stocktaking::countOffer(c.state, c.period, 8, c.lineMask) == c.expected);
    }
    // The period view's mask 8 offers none of its commands.
    const CountOffer viewOnly = stocktaking::countOffer(1, 2, 8, 15);
    EXPECT_FALSE(viewOnly.periodNew || viewOnly.periodEdit || viewOnly.periodDelete);
}

// ------------------------------------------------------------------ the screen

class frmShomareshTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        boxes.clear();
    }
    void TearDown() override
    {
        // Windows the one-window operation made close themselves and are deleted.
        while (QWidget *w = core::findLoadedScreen(QStringLiteral("frmShomaresh")))
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentScreenTest::TearDown();
    }

    frmShomaresh &openCount(int shomareshNo)
    {
        core::session().gShomareshNo = qint16(shomareshNo);
        return openScreen<frmShomaresh>("frmShomaresh");
    }
    // A period of the current warehouse: definition, the three counts and the period's state.
    void addPeriod(const char *key, int vaziyat, int v1, int v2, int v3, int v4)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, "
                                           "Date, Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (?, ?, N'دوره آزمون "
                                           "شمارش', 1.101, 1.101, '030302', ?, ?, ?, ?, ?)"),
                            {test::key(key), QString::fromLatin1(key).section(u'.', 0, 0), vaziyat, v1, v2, v3, v4});
    }
    // A count line; an empty text is an empty (NULL) count.
    void addLine(const char *key, const char *period, int tag, const char *kala, const char *mojoodi, const char *s1,
                 const char *s2, const char *s3)
    {
        const auto count = [](const char *v) { return *v ? test::key(v) : QVariant(); };
        warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, "
                                           "Shomaresh1, Shomaresh2, Shomaresh3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(period), tag, test::key(kala), test::key(mojoodi), count(s1), count(s2),
                             count(s3)});
    }
    // Period 903.101 anew, without lines: started, its first two counts final, running.
    void runningPeriodAfresh()
    {
        warehouse().Execute(QStringLiteral("DELETE FROM aShomaresh WHERE VemakGardaniID = 903.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 903.101"));
        addPeriod("903.101", 4, 4, 4, 1, 2);
    }
    QString stored(const char *column, const char *line)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aShomaresh WHERE ShomareshSN = ?").arg(QString::fromLatin1(column)),
                                      {test::key(line)}));
    }
    int periodState(const char *column, const char *period)
    {
        return scalar(QStringLiteral("SELECT %1 FROM aVemakGardani WHERE VemakGardaniSN = ?").arg(QString::fromLatin1(column)),
                      {test::key(period)})
            .toInt();
    }
    void typeCell(dataview::CXDataView &dv, const QString &field, const QString &text)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        auto *editor = qobject_cast<QLineEdit *>(openEditedCell(dv, g.ColIndex(field)));
        ASSERT_NE(editor, nullptr) << field.toStdString();
        editor->selectAll();
        typeKeys(editor, text);
        g.commitCellEdit();
    }
    void answerAndClick(QPushButton *button, os::MessageResult answer)
    {
        boxes.answer(answer);
        click(button);
    }
};

TEST_F(frmShomareshTest, ThreeWindowsEachListingTheirPeriods)
{
    addPeriod("900.101", 1, 1, 1, 1, 1);  // definition temporary
    addPeriod("901.101", 4, 1, 1, 1, 2);  // running, no count final
    addPeriod("902.101", 4, 4, 1, 1, 2);  // first count final
    addPeriod("903.101", 4, 4, 4, 1, 2);  // first and second final
    addPeriod("904.101", 4, 4, 4, 4, 3);  // cancelled
    addPeriod("905.101", 4, 4, 4, 1, 4);  // ended
    // Another warehouse's period ready for every count.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat = 4, Vaziyat1 = 4, Vaziyat2 = 4 WHERE VemakGardaniSN = 2.101"));
    for (int count : {0, 1, 2})
        mainwindow::ShowSabteShomaresh(count);
    QApplication::processEvents();
    frmShomaresh *windows[3];
    for (int count : {0, 1, 2}) {
        auto *w = qobject_cast<frmShomaresh *>(core::findLoadedScreen(QStringLiteral("frmShomaresh"), count));
        ASSERT_NE(w, nullptr) << count;
        EXPECT_EQ(w->ShomareshNo, count);
        windows[count] = w;
    }
    EXPECT_NE(windows[0], windows[1]);
    EXPECT_NE(windows[1], windows[2]);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("ثبت شمارش اول"));
    EXPECT_EQ(windows[1]->windowTitle(), QStringLiteral("ثبت شمارش دوم"));
    EXPECT_EQ(windows[2]->windowTitle(), QStringLiteral("ثبت شمارش نهايي"));
    // The demo's period of this warehouse (1.101) is final in every count and its documents issued.
    EXPECT_EQ(rowKeys(*windows[0]->DV_aVemakGardani()),
              (QStringList{"1.101", "901.101", "902.101", "903.101", "905.101"}));
    EXPECT_EQ(rowKeys(*windows[1]->DV_aVemakGardani()), (QStringList{"1.101", "902.101", "903.101", "905.101"}));
    EXPECT_EQ(rowKeys(*windows[2]->DV_aVemakGardani()), (QStringList{"1.101", "903.101", "905.101"}));

    // A second choice of the second count focuses its window: still three windows.
    mainwindow::ShowSabteShomaresh(1);
    QApplication::processEvents();
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        open += qobject_cast<frmShomaresh *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 3);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmShomaresh"), 1), windows[1]);

    // Both tab controls show their grids; the warehouse combo cannot change; the copy button
    // and the goods filter only from the second count on.
    EXPECT_EQ(windows[0]->sstParent->currentIndex(), 1);
    EXPECT_EQ(windows[0]->sstChild2->currentIndex(), 1);
    EXPECT_FALSE(windows[0]->dcbVemakID->isEnabled());
    EXPECT_FALSE(windows[0]->CmdDarj->isVisibleTo(windows[0]));
    EXPECT_FALSE(windows[0]->Chk_Shomaresh->isVisibleTo(windows[0]));
    EXPECT_TRUE(windows[2]->CmdDarj->isVisibleTo(windows[2]));
    EXPECT_TRUE(windows[2]->Chk_Shomaresh->isVisibleTo(windows[2]));
    // The administrator holds "CmdMakeTemp".
    EXPECT_TRUE(windows[0]->CmdMakeTemp->isVisibleTo(windows[0]));
}

TEST_F(frmShomareshTest, EachListOptionShowsItsLines)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    // a: nothing counted; b: zero everywhere; c: every count equal to the book stock;
    // d: second count differs, final empty; e: second count equal to the book stock.
    addLine("910.101", "903.101", 1, "1.101", "10", "", "", "");
    addLine("911.101", "903.101", 2, "2.101", "0", "0", "0", "0");
    addLine("912.101", "903.101", 3, "3.101", "5", "5", "5", "5");
    addLine("913.101", "903.101", 4, "5.101", "7", "6", "9", "");
    addLine("914.101", "903.101", 5, "37.101", "4", "3", "4", "2");
    const QMap<QString, QString> letter{{"910.101", "a"}, {"911.101", "b"}, {"912.101", "c"}, {"913.101", "d"}, {"914.101", "e"}};
    const struct {
        int count;
        bool ticked;
        int option;
        const char *lines;
    } cases[] = {
        {0, false, 0, "abcde"}, {0, false, 1, "bcde"}, {0, false, 2, "a"},     {0, false, 3, "b"},
        {1, false, 0, "de"},    {1, false, 1, "de"},   {1, false, 2, ""},      {1, false, 3, ""},
        {1, true, 0, "abcde"},  {1, true, 1, "bcde"},  {1, true, 2, "a"},      {1, true, 3, "b"},
        {2, false, 0, "d"},     {2, false, 1, ""},     {2, false, 2, "d"},     {2, false, 3, ""},
        {2, true, 0, "abcde"},  {2, true, 1, "bce"},   {2, true, 2, "ad"},     {2, true, 3, "b"},
        // back to the goods filter: the list option returns to 0
        {2, false, 0, "d"},
    };
    frmShomaresh *windows[3] = {&openCount(0), &openCount(1), &openCount(2)};
    for (frmShomaresh *w : windows)
        showRowOf(*w->DV_aVemakGardani(), test::key("903.101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QString::number(c.count) + QString::fromLatin1(c.ticked ? " ticked " : " clear ") +
                             QString::number(c.option))
                         .toStdString());
        frmShomaresh &w = *windows[c.count];
        if (w.Chk_Shomaresh->isChecked() != c.ticked)
            QTest::mouseClick(w.Chk_Shomaresh, Qt::LeftButton);
        if (c.option != 0)
            clickOption(w.OptShomaresh[c.option]);
        QString shown;
        for (const QString &key : rowKeys(*w.DV_aShomaresh()))
            shown += letter.value(key, QStringLiteral("?"));
        EXPECT_EQ(shown, QString::fromLatin1(c.lines));
        clickOption(w.OptShomaresh[0]);
    }
}

TEST_F(frmShomareshTest, OnlyThisCountsQuantityIsTypedAndNeverBelowZero)
{
    addPeriod("902.101", 4, 4, 1, 1, 2);
    addLine("910.101", "902.101", 1, "1.101", "10", "8", "", "");
    frmShomaresh &w = openCount(1);
    dataview::CXDataView &lines = *w.DV_aShomaresh();
    showRowOf(*w.DV_aVemakGardani(), test::key("902.101"));
    ASSERT_EQ(rowKeys(lines), QStringList{"910.101"});
    datalib::FlexGrid &g = *lines.FlexGrid();
    // The grid's current column is the count's.
    EXPECT_EQ(g.Col(), g.ColIndex(QStringLiteral("Shomaresh2")));
    for (const char *other : {"Shomaresh1", "Shomaresh3"})
        EXPECT_TRUE(g.ColHidden(g.ColIndex(QString::fromLatin1(other)))) << other;
    press(lines, datalib::CmdEdit);
    ASSERT_EQ(lines.State(), 2);
    // Tag, goods, goods code, unit and book stock cannot be typed into (the unit under the key
    // the data library gives a field read through the goods).
    for (const char *locked : {"ShomarehBarg", "KalaID", "KalaID1", "Mojoodi", "aKala.VahedeSanjeshID"}) {
        int col = g.ColIndex(QString::fromLatin1(locked));
        for (const char *key : {"aVahedeSanjesh_aKala_VahedeSanjeshID", "aKala_VahedeSanjeshID"})
            col = col >= 0 || QByteArray(locked) != "aKala.VahedeSanjeshID" ? col : g.ColIndex(QString::fromLatin1(key));
        ASSERT_GE(col, 0) << locked;
        EXPECT_EQ(openEditedCell(lines, col), nullptr) << locked;
        g.commitCellEdit();
    }
    boxes.clear();
    typeCell(lines, QStringLiteral("Shomaresh2"), QStringLiteral("-1"));
    press(lines, datalib::CmdSave);
    EXPECT_NE(lines.State(), 0);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("شمارش نمي تواند منفي باشد"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("Shomaresh2", "910.101"), QString());
    typeCell(lines, QStringLiteral("Shomaresh2"), QStringLiteral("12"));
    press(lines, datalib::CmdSave);
    ASSERT_EQ(lines.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("Shomaresh2", "910.101"), QStringLiteral("12"));
    EXPECT_EQ(stored("Shomaresh1", "910.101"), QStringLiteral("8"));
    EXPECT_EQ(stored("KalaID", "910.101"), QStringLiteral("1.101"));
}

// A clerk types counts line after line down a long list: after each save the grid stays on the
// line saved, or, where the list option no longer lists it, on the line that took its place,
// and shows it; it never falls back to the first line.
TEST_F(frmShomareshTest, AfterASaveTheGridStaysOnTheLineTyped)
{
    constexpr int kLines = 40;
    addPeriod("901.101", 4, 1, 1, 1, 2);
    for (int i = 1; i <= kLines; ++i) {
        const QByteArray line = QByteArray::number(1000 + i) + ".101";
        const QByteArray kala = QByteArray::number(i) + ".101";
        addLine(line.constData(), "901.101", i, kala.constData(), "10", "", "", "");
    }
    const struct {
        const char *name;
        int option;  // 0 every line, 2 the uncounted ones
        int place;   // the line typed, from 0
        int after;   // the line current after the save, in the list as it was
    } cases[] = {
        {"every line, deep in the list", 0, 30, 30},
        {"every line, the first", 0, 0, 0},
        {"every line, the last", 0, kLines - 1, kLines - 1},
        {"the uncounted, the typed line leaves the list", 2, 30, 31},
        {"the uncounted, the last leaves the list", 2, kLines - 1, kLines - 2},
    };
    frmShomaresh &w = openCount(0);
    dataview::CXDataView &lines = *w.DV_aShomaresh();
    showRowOf(*w.DV_aVemakGardani(), test::key("901.101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("UPDATE aShomaresh SET Shomaresh1 = NULL WHERE VemakGardaniID = 901.101"));
        lines.Refresh(false, false);
        if (!w.OptShomaresh[c.option]->isChecked())
            clickOption(w.OptShomaresh[c.option]);
        const QStringList listed = rowKeys(lines);
        ASSERT_EQ(listed.size(), kLines);
        showRowOf(lines, test::key(listed[c.place].toLatin1().constData()));
        press(lines, datalib::CmdEdit);
        ASSERT_EQ(lines.State(), 2);
        typeCell(lines, QStringLiteral("Shomaresh1"), QStringLiteral("7"));
        press(lines, datalib::CmdSave);
        ASSERT_EQ(lines.State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored("Shomaresh1", listed[c.place].toLatin1().constData()), QStringLiteral("7"));
        QApplication::processEvents();

        EXPECT_EQ(dbvalue::toText(lines.Fields()(QStringLiteral("ShomareshSN")).Value()), listed[c.after]);
        datalib::FlexGrid &g = *lines.FlexGrid();
        EXPECT_EQ(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("ShomarehBarg"))), QString::number(c.after + 1));
        QTableView &view = *g.tableView();
        const QRect cell = view.visualRect(g.modelIndex(g.Row(), g.ColIndex(QStringLiteral("ShomarehBarg"))));
        EXPECT_TRUE(cell.isValid() && view.viewport()->rect().contains(cell))
            << "the line is in view: " << cell.y() << " in " << view.viewport()->height();
    }
}

// A clerk scrolls down a list longer than the grid shows, clicks a line's count, types it and
// saves, then clicks the next line where it stands on the screen and types its count: the
// save leaves every line where it was on the screen, so each count lands on the goods
// clicked, the grid scrolled or not.
TEST_F(frmShomareshTest, ACountTypedAfterASaveLandsOnTheGoodsClickedScrolledOrNot)
{
    constexpr int kLines = 40;
    addPeriod("901.101", 4, 1, 1, 1, 2);
    for (int i = 1; i <= kLines; ++i) {
        const QByteArray line = QByteArray::number(1000 + i) + ".101";
        const QByteArray kala = QByteArray::number(i) + ".101";
        addLine(line.constData(), "901.101", i, kala.constData(), "10", "", "", "");
    }
    const struct {
        const char *name;
        int scrolled;  // the lines scrolled past before the clicks
    } cases[] = {
        {"scrolled", 4},
        {"unscrolled", 0},
        {"scrolled far", 20},
    };
    frmShomaresh &w = openCount(0);
    dataview::CXDataView &lines = *w.DV_aShomaresh();
    showRowOf(*w.DV_aVemakGardani(), test::key("901.101"));
    datalib::FlexGrid &g = *lines.FlexGrid();
    QTableView &view = *g.tableView();
    const int countCol = g.ColIndex(QStringLiteral("Shomaresh1"));
    ASSERT_GE(countCol, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("UPDATE aShomaresh SET Shomaresh1 = NULL WHERE VemakGardaniID = 901.101"));
        lines.Refresh(false, false);
        const QStringList listed = rowKeys(lines);
        ASSERT_EQ(listed.size(), kLines);
        QApplication::processEvents();
        const int shownRows = view.viewport()->height() / std::max(1, view.rowHeight(g.FixedRows()));
        ASSERT_GT(shownRows, 3);
        ASSERT_LT(shownRows + c.scrolled, kLines) << "the list is longer than the grid shows";
        view.verticalScrollBar()->setValue(c.scrolled);
        QApplication::processEvents();
        // Where the third and fourth lines in view stand on the screen, as the clerk sees them.
        const int first = g.FixedRows() + c.scrolled + 2;
        const QPoint firstAt = view.visualRect(g.modelIndex(first, countCol)).center();
        const QPoint secondAt = view.visualRect(g.modelIndex(first + 1, countCol)).center();
        ASSERT_TRUE(view.viewport()->rect().contains(secondAt));
        const QStringList typed{listed[first - g.FixedRows()], listed[first + 1 - g.FixedRows()]};
        const char *counts[] = {"20", "5"};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, i == 0 ? firstAt : secondAt);
            QApplication::processEvents();
            ASSERT_EQ(dbvalue::toText(lines.Fields()(QStringLiteral("ShomareshSN")).Value()), typed[i])
                << "the click reached another line";
            const QString count = QString::fromLatin1(counts[i]);
            typeKeys(&view, count.left(1));
            QWidget *editor = g.cellEditor();
            ASSERT_NE(editor, nullptr) << "the count did not open";
            typeKeys(editor, count.mid(1));
            g.commitCellEdit();
            QApplication::processEvents();
            ASSERT_EQ(lines.State(), 2) << boxes.texts().join(u'|').toStdString();
            press(lines, datalib::CmdSave);
            ASSERT_EQ(lines.State(), 0) << boxes.texts().join(u'|').toStdString();
            QApplication::processEvents();
            EXPECT_EQ(stored("Shomaresh1", typed[i].toLatin1().constData()), QString::fromLatin1(counts[i]));
            EXPECT_EQ(view.verticalScrollBar()->value(), c.scrolled) << "the save kept the lines where they were";
        }
        // Only the two lines clicked took a count.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 901.101 AND Shomaresh1 IS NOT NULL"))
                      .toInt(),
                  2);
    }
}

TEST_F(frmShomareshTest, WithoutTheUpdateBitOnlyMakeTemporaryRemains)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    addPeriod("906.101", 4, 4, 4, 4, 2);
    addLine("910.101", "903.101", 1, "1.101", "10", "8", "9", "");
    addLine("911.101", "906.101", 1, "1.101", "10", "8", "9", "10");
    loginAs(2, QString::fromUtf8(kFactory));
    // The clerk types the first and second counts only.
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuAG_SabteShomareshe2")) & 2, 2);
    frmShomaresh &w = openCount(2);
    EXPECT_FALSE(w.CmdMakeTemp->isVisibleTo(&w));
    showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
    EXPECT_FALSE(offered(*w.DV_aShomaresh(), datalib::CmdEdit));
    EXPECT_FALSE(w.CmdVaziyat->isEnabled());
    EXPECT_FALSE(w.CmdDarj->isEnabled());
    w.close();

    // With a right on "CmdMakeTemp" the clerk makes the final count of 906 temporary.
    core::session().gCommonConnection->Execute(
        QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) SELECT "
                       "990.101, 2.101, AccessSN, 1, 0, 0, 0, 0 FROM uAccess WHERE Name = 'CmdMakeTemp'"));
    session::frmAccess::instance().RefreshAccess();
    frmShomaresh &again = openCount(2);
    ASSERT_TRUE(again.CmdMakeTemp->isVisibleTo(&again));
    showRowOf(*again.DV_aVemakGardani(), test::key("906.101"));
    EXPECT_FALSE(again.CmdVaziyat->isEnabled());
    boxes.clear();
    answerAndClick(again.CmdMakeTemp, os::MbResultYes);
    EXPECT_EQ(periodState("Vaziyat3", "906.101"), 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("آيا شمارش3 موقت گردد؟"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("شمارش نهايي موقت شد"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("ثبت شمارش نهايي"));
    // Read again: temporary now, so no more make-temporary; the clerk still cannot finalise.
    EXPECT_FALSE(again.CmdMakeTemp->isEnabled());
    EXPECT_FALSE(again.CmdVaziyat->isEnabled());
}

TEST_F(frmShomareshTest, CopyFillsOnlyEmptyCountsAlsoOnHiddenLines)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    addLine("910.101", "903.101", 1, "1.101", "10", "8", "9", "");   // differs: listed
    addLine("911.101", "903.101", 2, "2.101", "5", "5", "5", "");    // equal: the goods filter hides it
    addLine("912.101", "903.101", 3, "3.101", "7", "6", "9", "4");   // counted already
    addLine("913.101", "903.101", 4, "5.101", "3", "3", "", "");     // nothing to copy
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
    EXPECT_EQ(rowKeys(*w.DV_aShomaresh()), (QStringList{"910.101", "912.101"}));
    boxes.clear();
    click(w.CmdDarj);
    EXPECT_EQ(boxes.shown().size(), 0);
    EXPECT_EQ(stored("Shomaresh3", "910.101"), QStringLiteral("9"));
    EXPECT_EQ(stored("Shomaresh3", "911.101"), QStringLiteral("5"));
    EXPECT_EQ(stored("Shomaresh3", "912.101"), QStringLiteral("4"));
    EXPECT_EQ(stored("Shomaresh3", "913.101"), QString());
    // The list shows the copied counts.
    const datalib::FlexGrid &g = *w.DV_aShomaresh()->FlexGrid();
    EXPECT_EQ(g.TextMatrix(1, g.ColIndex(QStringLiteral("Shomaresh3"))), QStringLiteral("9"));
}

TEST_F(frmShomareshTest, FinalisingTheFirstCountHandsThePeriodToTheSecond)
{
    addPeriod("901.101", 4, 1, 1, 1, 2);
    addLine("910.101", "901.101", 1, "1.101", "10", "8", "", "");
    frmShomaresh &first = openCount(0);
    frmShomaresh &second = openCount(1);
    EXPECT_FALSE(rowKeys(*second.DV_aVemakGardani()).contains(QStringLiteral("901.101")));
    showRowOf(*first.DV_aVemakGardani(), test::key("901.101"));
    EXPECT_FALSE(first.CmdMakeTemp->isEnabled());
    // No closes the question without effect.
    answerAndClick(first.CmdVaziyat, os::MbResultNo);
    EXPECT_EQ(periodState("Vaziyat1", "901.101"), 1);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("آيا وضعيت شمارش اول كالاها نهايي گردد ؟"));
    EXPECT_EQ(boxes.shown().last().flags, os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ثبت شمارش اول"));
    answerAndClick(first.CmdVaziyat, os::MbResultYes);
    EXPECT_EQ(periodState("Vaziyat1", "901.101"), 4);
    // Read again: the count is final, so only make-temporary is offered.
    EXPECT_FALSE(first.CmdVaziyat->isEnabled());
    EXPECT_TRUE(first.CmdMakeTemp->isEnabled());
    EXPECT_FALSE(offered(*first.DV_aShomaresh(), datalib::CmdEdit));
    second.DV_aVemakGardani()->Refresh(false, false);
    EXPECT_TRUE(rowKeys(*second.DV_aVemakGardani()).contains(QStringLiteral("901.101")));

    boxes.clear();
    answerAndClick(first.CmdMakeTemp, os::MbResultYes);
    EXPECT_EQ(periodState("Vaziyat1", "901.101"), 1);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("آيا شمارش1 موقت گردد؟"), QStringLiteral("شمارش اول موقت شد")}));
    second.DV_aVemakGardani()->Refresh(false, false);
    EXPECT_FALSE(rowKeys(*second.DV_aVemakGardani()).contains(QStringLiteral("901.101")));
}

TEST_F(frmShomareshTest, MakeTemporaryWithoutAPeriodCallsNothing)
{
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakID = 1.101"));
    frmShomaresh &w = openCount(0);
    ASSERT_EQ(w.DV_aVemakGardani()->DataRows(), 0);
    const qint64 before = statements();
    boxes.answer(os::MbResultYes);
    w.CmdMakeTemp_Click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("آيا شمارش1 موقت گردد؟"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("سند وماک گرداني انتخاب نشده است\n"));
    EXPECT_EQ(boxes.shown()[1].flags, os::MbCritical | os::MbRightAlign);
    EXPECT_EQ(boxes.shown()[1].title, QString());
    EXPECT_EQ(statements(), before);
}

TEST_F(frmShomareshTest, ZeroLinesGoOnlyWhenTheFinalCountIsFinalAndTheUserSaysYes)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    addLine("910.101", "903.101", 1, "1.101", "0", "0", "0", "0");
    addLine("911.101", "903.101", 2, "2.101", "0", "0", "0", "0");
    addLine("912.101", "903.101", 3, "3.101", "0", "0", "0", "");   // an empty count stays
    addLine("913.101", "903.101", 4, "5.101", "4", "3", "5", "5");
    const auto lines = [this] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 903.101")).toInt();
    };
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
    const QString question =
        QStringLiteral(" براي 2 رقم كالا مقدار صفر در موجودي و شمارش ها وارد شده است. آيا اين كالاها از وماکگرداني حذف شوند؟ ");
    boxes.clear();
    boxes.answer(os::MbResultYes);
    boxes.answer(os::MbResultNo);
    click(w.CmdVaziyat);
    EXPECT_EQ(periodState("Vaziyat3", "903.101"), 4);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, question);
    EXPECT_EQ(lines(), 4);

    // Temporary again, every line listed, the uncounted ones only; finalised again: Yes
    // removes exactly the two, and the list is back on the goods filter, option 0.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat3 = 1 WHERE VemakGardaniSN = 903.101"));
    w.DV_aVemakGardani()->FetchCurRecord();
    QTest::mouseClick(w.Chk_Shomaresh, Qt::LeftButton);
    clickOption(w.OptShomaresh[2]);
    EXPECT_EQ(rowKeys(*w.DV_aShomaresh()), QStringList{"912.101"});
    boxes.clear();
    boxes.answer(os::MbResultYes);
    boxes.answer(os::MbResultYes);
    click(w.CmdVaziyat);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, question);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(stored("ShomarehBarg", "912.101"), QStringLiteral("3"));
    EXPECT_TRUE(w.OptShomaresh[0]->isChecked());
    EXPECT_FALSE(w.Chk_Shomaresh->isChecked());
    EXPECT_EQ(w.BaseFilter(), QStringLiteral(" Shomaresh2 <> Mojoodi "));
    EXPECT_EQ(w.DV_aShomaresh()->SQLWhere(), w.BaseFilter());
    EXPECT_EQ(rowKeys(*w.DV_aShomaresh()), QStringList{"913.101"});
}

TEST_F(frmShomareshTest, WithoutZeroLinesFinalisingAsksNothingMore)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    addLine("910.101", "903.101", 1, "1.101", "0", "0", "0", "1");
    addLine("911.101", "903.101", 2, "2.101", "4", "3", "5", "5");
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(w.CmdVaziyat);
    EXPECT_EQ(periodState("Vaziyat3", "903.101"), 4);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا وضعيت شمارش نهايي كالاها نهايي گردد ؟")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 903.101")).toInt(), 2);
}

TEST_F(frmShomareshTest, ARefusedFinaliseShowsWhyAndRemovesNothing)
{
    addPeriod("905.101", 4, 4, 4, 1, 4);  // ended, its final count still temporary
    addLine("910.101", "905.101", 1, "1.101", "0", "0", "0", "0");
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("905.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    boxes.answer(os::MbResultYes);
    click(w.CmdVaziyat);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("وماک گرداني در حال اجرا نيست؛ شمارش نهايي نهايي نمي شود"));
    EXPECT_EQ(boxes.shown()[1].flags, os::MbExclamation);
    EXPECT_EQ(periodState("Vaziyat3", "905.101"), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 905.101")).toInt(), 1);
    EXPECT_TRUE(w.CmdVaziyat->isEnabled());
}

TEST_F(frmShomareshTest, CountsStayAsIssuedOnceThePeriodsDocumentsAre)
{
    // The final count still temporary, but the surplus and shortage documents issued.
    addPeriod("904.101", 4, 4, 4, 1, 5);
    addLine("910.101", "904.101", 1, "1.101", "10", "8", "9", "");
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("904.101"));
    EXPECT_FALSE(offered(*w.DV_aShomaresh(), datalib::CmdEdit));
    EXPECT_FALSE(w.CmdVaziyat->isEnabled());
    EXPECT_FALSE(w.CmdDarj->isEnabled());
    // Nor does the procedure make an issued count temporary.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat3 = 4 WHERE VemakGardaniSN = 904.101"));
    QString message;
    qint16 count = 3;
    warehouse().CallSP(QStringLiteral("Sp_ChangeShomareshState"),
                       {datalib::SpArg::in(test::key("904.101"), DbType::Decimal), datalib::SpArg::in(count), datalib::SpArg::out(message)});
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(periodState("Vaziyat3", "904.101"), 4);
}

// A window shows a running period; another clerk changes the period or the line before the
// save, the copy or the zero-line removal: nothing of A's is written and B's data stays.
TEST_F(frmShomareshTest, AStaleWindowChangesNoCountAnotherClerkMovedOn)
{
    const struct {
        const char *name;
        const char *change;  // B's statement
        const char *refusal; // part of the message A sees
    } cases[] = {
        {"documents issued", "UPDATE aVemakGardani SET Vaziyat4 = 5 WHERE VemakGardaniSN = 903.101", "اسناد سرك و كسري"},
        {"count finalised", "UPDATE aVemakGardani SET Vaziyat3 = 4 WHERE VemakGardaniSN = 903.101", "نهايي شده است"},
        {"line counted", "UPDATE aShomaresh SET Shomaresh3 = 7 WHERE ShomareshSN = 910.101", "توسط كاربر ديگري تغيير كرده است"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runningPeriodAfresh();
        addLine("910.101", "903.101", 1, "1.101", "10", "8", "9", "");
        SecondClerk b(folder.server());
        frmShomaresh &w = openCount(2);
        dataview::CXDataView &lines = *w.DV_aShomaresh();
        showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
        ASSERT_EQ(rowKeys(lines), QStringList{"910.101"});
        boxes.clear();
        readChangeSave(
            b,
            [&] {
                press(lines, datalib::CmdEdit);
                ASSERT_EQ(lines.State(), 2);
                typeCell(lines, QStringLiteral("Shomaresh3"), QStringLiteral("11"));
            },
            [&](datalib::Connection &db) { db.Execute(QString::fromUtf8(c.change)); },
            [&] { press(lines, datalib::CmdSave); });
        EXPECT_NE(lines.State(), 0);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QString::fromUtf8(c.refusal))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored("Shomaresh3", "910.101"), QString::fromLatin1(QByteArray(c.name) == "line counted" ? "7" : ""));
        press(lines, datalib::CmdAbort);
        w.close();
    }

    // The copy of the previous count meets documents issued after the window read the period.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat3 = 1, Vaziyat4 = 2 WHERE VemakGardaniSN = 903.101"));
    warehouse().Execute(QStringLiteral("UPDATE aShomaresh SET Shomaresh3 = NULL WHERE ShomareshSN = 910.101"));
    SecondClerk b(folder.server());
    frmShomaresh &w = openCount(2);
    showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
    ASSERT_TRUE(w.CmdDarj->isEnabled());
    b.execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 5 WHERE VemakGardaniSN = 903.101"));
    boxes.clear();
    click(w.CmdDarj);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("اسناد سرك و كسري"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("Shomaresh3", "910.101"), QString());
    EXPECT_FALSE(w.CmdDarj->isEnabled());
}

// The final count's zero-line removal against another clerk: B finalised the count, ended the
// period and issued its documents before A's window finalised, or B moved the period or the
// count on while A's removal question stood open. No line goes, A is told once (the
// finalise's own refusal, or the removal's), and B's states stay.
TEST_F(frmShomareshTest, AStaleWindowRemovesNoZeroLineOfAPeriodAnotherClerkMovedOn)
{
    const QString issued = QStringLiteral("UPDATE aVemakGardani SET Vaziyat3 = 4, Vaziyat4 = 5, SarakShomareh = '9999999999', "
                                          "KasriShomareh = '9999999999' WHERE VemakGardaniSN = 903.101");
    const struct {
        const char *name;
        QString change;
        int atBox;        // B changes while this box is shown: 1 the finalise question, 2 the removal question
        QString refusal;  // the one message after the questions
        int v3, v4;       // B's states, kept
    } cases[] = {
        {"issued before the finalise", issued, 1, QStringLiteral("وماک گرداني در حال اجرا نيست؛ شمارش نهايي نهايي نمي شود"), 4, 5},
        {"issued while the removal was asked", issued, 2, QStringLiteral("وماک گرداني ديگر در حال اجرا نيست؛ كالايي حذف نشد"), 4, 5},
        {"ended while the removal was asked", QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 4 WHERE VemakGardaniSN = 903.101"), 2,
         QStringLiteral("وماک گرداني ديگر در حال اجرا نيست؛ كالايي حذف نشد"), 4, 4},
        {"made temporary while the removal was asked",
         QStringLiteral("UPDATE aVemakGardani SET Vaziyat3 = 1 WHERE VemakGardaniSN = 903.101"), 2,
         QStringLiteral("شمارش نهايي ديگر نهايي نيست؛ كالايي حذف نشد"), 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runningPeriodAfresh();
        addLine("910.101", "903.101", 1, "1.101", "0", "0", "0", "0");
        addLine("913.101", "903.101", 2, "5.101", "4", "3", "5", "5");
        SecondClerk b(folder.server());
        frmShomaresh &w = openCount(2);
        showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
        ASSERT_TRUE(w.CmdVaziyat->isEnabled());
        boxes.clear();
        boxes.answer(os::MbResultYes);
        boxes.answer(os::MbResultYes);
        {
            StepWhileAsked whileAsked(boxes, [&] { b.execute(c.change); }, c.atBox);
            click(w.CmdVaziyat);
            ASSERT_TRUE(whileAsked.done());
        }
        const QStringList shown = boxes.texts();
        ASSERT_EQ(shown.size(), c.atBox + 1) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.last(), c.refusal);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 903.101")).toInt(), 2);
        EXPECT_EQ(periodState("Vaziyat3", "903.101"), c.v3);
        EXPECT_EQ(periodState("Vaziyat4", "903.101"), c.v4);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// In the main window of a 1366x768 display each count window keeps every field of both tab
// controls' pages at its text's height and its grids at five rows or more; the period page
// holds the boxes the period view makes (code, description, this count's state) in its form.
TEST_F(frmShomareshTest, OnASmallDisplayNoPageOfACountWindowIsSqueezed)
{
    addPeriod("903.101", 4, 1, 1, 1, 2);
    MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    for (int count = 0; count < 3; ++count) {
        SCOPED_TRACE(count);
        core::session().gShomareshNo = qint16(count);
        QWidget *window = core::createScreen(QStringLiteral("frmShomaresh"));
        core::showScreen(window);
        QApplication::processEvents();
        auto &w = *static_cast<frmShomaresh *>(window);
        for (QTabWidget *tabs : {w.sstParent, w.sstChild2}) {
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                EXPECT_EQ(squeezedControls(w), QStringList()) << tabs->tabText(page).toStdString();
            }
        }
        for (const char *made : {"VemakGardaniCode", "Dsc"}) {
            auto *box = w.picDetails->findChild<QWidget *>(QLatin1String(made));
            ASSERT_NE(box, nullptr) << made;
            EXPECT_TRUE(w.picDetails->layout()->indexOf(box) >= 0) << made;
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(frmShomareshTest, TheBookStockColumnFollowsThePreference)
{
    addPeriod("901.101", 4, 1, 1, 1, 2);
    const struct {
        const char *preference;  // nullptr: no row
        qint32 snOption;
        bool hidden;
    } cases[] = {
        {nullptr, 0, false}, {nullptr, 1, true}, {"1", 0, false}, {"1", 1, true}, {"0", 0, true}, {"0", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.preference ? c.preference : "none") + u'/' + QString::number(c.snOption))
                         .toStdString());
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'VemakDB' AND PrefVarCharValue = 'Mojodi'"));
        if (c.preference)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) "
                                               "VALUES ('VemakDB', ?, 'Mojodi', 1)"),
                                {QString::fromLatin1(c.preference).toInt()});
        core::session().gSNOption = c.snOption;
        frmShomaresh &w = openCount(0);
        const datalib::FlexGrid &g = *w.DV_aShomaresh()->FlexGrid();
        ASSERT_GE(g.ColIndex(QStringLiteral("Mojoodi")), 0);
        EXPECT_EQ(g.ColHidden(g.ColIndex(QStringLiteral("Mojoodi"))), c.hidden);
        w.close();
    }
}

// Each count window's line grid shows the goods' code, the goods' and the unit's names under
// titles of their own, and no key where a name belongs.
TEST_F(frmShomareshTest, TheLineGridShowsTheGoodsCodeNameAndUnitByName)
{
    addPeriod("903.101", 4, 4, 4, 1, 2);
    addLine("910.101", "903.101", 1, "1.101", "10", "", "", "");
    addLine("911.101", "903.101", 2, "37.101", "4", "3", "4", "");
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        frmShomaresh &w = openCount(count);
        showRowOf(*w.DV_aVemakGardani(), test::key("903.101"));
        if (count > 0 && !w.Chk_Shomaresh->isChecked())
            QTest::mouseClick(w.Chk_Shomaresh, Qt::LeftButton);
        datalib::FlexGrid &g = *w.DV_aShomaresh()->FlexGrid();
        ASSERT_EQ(rowKeys(*w.DV_aShomaresh()), (QStringList{"910.101", "911.101"}));
        test::expectLinesNameTheirGoods(g, "1.101", "37.101",
                                        [this](const QString &sql, const QVariantList &p) { return scalar(sql, p); });
        w.close();
    }
}

}  // namespace
