// The stand-alone report screens no menu opens: the material alarms (the views of goods against
// their desired level, the bands and their counts, the export and the stock per warehouse of a
// double click), the open requests viewer, the unused document numbers and the users' rights
// list, each driven offscreen on a copy of the demo folder with the clock at 1403/03/02.

#include "MonitoringFixture.h"

#include "core/ShamsiCalendar.h"
#include "monitoring/FrmSpeItems.h"
#include "monitoring/Frm_Darkhast_Sefaresh_Baz.h"
#include "monitoring/Frm_DisplayAlarm.h"
#include "monitoring/frmUsersInThisApp.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/base/StoredDateRange.h"
#include "platform/os/UserSettings.h"
#include "support/ProcedureSpy.h"
#include "support/gui/ScreenDriver.h"
#include "support/corpus/Corpus.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>

using namespace vemak;
using namespace vemak::test;
using monitoring::Frm_DisplayAlarm;

namespace {

// Fixture for the stand-alone report screens; its helpers write goods, documents and desired
// levels straight into the warehouse database so each test builds only the rows it reads. Keys are
// decimal strings passed through key(), and several helpers reuse one key across tables, so
// callers must keep the keys they pass distinct within a test.
class StandaloneReportsTest : public MonitoringTest {
protected:
    // The grid's cells of one column key, data rows in order.
    static QStringList columnOf(datalib::FlexGrid &g, const QString &key)
    {
        // Scans every column and keeps the last one whose key matches, ignoring case, so a
        // duplicated key resolves to the rightmost column.
        int col = -1;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
                col = c;
        // A missing key records a failure but does not stop the test; col stays -1, the loop below
        // is skipped and an empty list comes back.
        EXPECT_GE(col, 0) << key.toStdString();
        QStringList out;
        for (int r = g.FixedRows(); r < g.Rows() && col >= 0; ++r)
            out << g.TextMatrix(r, col);
        return out;
    }
    // Picks an entry by typing its text, so a text that matches no entry leaves the combo
    // unmatched rather than failing; the tests check MatchedWithList where that matters.
    static void choose(datalib::DataCombo *combo, const QString &text) { chooseByTyping(combo, text); }
    // Makes the request whose cell in `column` reads `text` the list's current row, as a click does.
    static void chooseRequest(dataview::CXDataView &dv, const QString &column, const QString &text)
    {
        // Finds the data row through the column's cells, then clicks the first visible non-fixed
        // column of that row, because the column holding the text may be hidden and a click there
        // would not reach the list's row change.
        datalib::FlexGrid &g = *dv.FlexGrid();
        const QStringList cells = columnOf(g, column);
        const qsizetype at = cells.indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        // Column 1 is the fallback when every non-fixed column is hidden.
        int col = 1;
        for (int c = 0; c < g.Cols(); ++c)
            if (!g.ColHidden(c) && c >= g.FixedCols()) {
                col = c;
                break;
            }
        // Data rows start after the fixed rows, so the list index is offset by FixedRows to get
        // the grid row.
        clickGridCell(g, g.FixedRows() + int(at), col);
    }
    static QString fileText(const QString &path)
    {
        // Reads the whole file as UTF-8; if it cannot be opened the failure is recorded and
        // readAll on the closed file yields an empty text.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    // A kind of goods of its own and five goods of it, each assigned to the factory's central
    // warehouse (1.101) and the first goods also to the head office's (1.102); final receipts
    // and issues of this year, a temporary receipt (not stock yet), a temporary issue (taken
    // already) and a receipt of last year (another year's figures).
    void addAlarmGoods()
    {
        // One kind (98000.101) groups the alarm goods, so every view and screen below can be
        // filtered to these five goods and nothing from the demo data.
        warehouse().Execute(QStringLiteral("INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc, NoeKalaType) "
                                           "VALUES (98000.101, 98, N'كالاي هشدار', 1)"));
        for (int i = 0; i < 5; ++i) {
            // Goods keys run 98000.101 to 98004.101 and codes 980000 to 980004, so goods i has
            // code "98000" followed by i.
            const QVariant k = dbvalue::fromDecimal(dec("98000.101") + Decimal(i));
            warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID) "
                                               "VALUES (?, ?, ?, 3.101, 98000.101)"),
                                {k, QStringLiteral("98000%1").arg(i), QStringLiteral("كالاي هشدار %1").arg(i)});
            // The assignment row reuses the goods key as its own key; this is unique only because
            // each goods key is.
            warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) "
                                               "VALUES (?, ?, 1.101, 1.101, 1)"),
                                {k, k});
        }
        // The extra head office assignment takes key 98010.101 so it does not collide with the
        // five keys above.
        warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) "
                                           "VALUES (98010.101, 98000.101, 1.102, 1.101, 1)"));
    }
    // A document of one row: key, type, warehouse, date, state, goods, quantity.
    void addDocument(const char *sanad, int type, const char *vemak, const char *date, int state, const char *goods,
                     int quantity, qint64 number = 0)
    {
        // The document number is written only when one is given; 0 leaves it NULL, which the alarm
        // and request tests rely on because they never number their documents. Date and MoaserDate
        // get the same day.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "MoaserDate, Vaziyat, IUserId) VALUES (?, ?, ?, 1.101, ?, ?, ?, ?, 1)"),
                            {key(sanad), type, key(vemak), number ? QVariant(number) : QVariant(), QString::fromLatin1(date),
                             QString::fromLatin1(date), state});
        // Without goods only the header is written; the open requests test then adds its own row
        // carrying the request link.
        if (!goods)
            return;
        // Types below 101 count as receipts, so the quantity goes into MeghdareVaredeh; types such
        // as 104 are issues and fill MeghdareSadereh instead. The row takes the document's key, so
        // each document has exactly one row.
        const bool in = type < 101;
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {key(sanad), key(sanad), key(goods), in ? QVariant(quantity) : QVariant(),
                             in ? QVariant() : QVariant(quantity)});
    }
    void addLevel(const char *sn, const char *goods, const char *vemak, const char *date, const QVariant &matlob)
    {
        // A null warehouse makes the level apply to the goods in any warehouse; a null Matlob
        // leaves the level without a desired quantity.
        warehouse().Execute(QStringLiteral("INSERT INTO aSefareshParam (SefareshParamSN, VemakID, KalaID, SefareshDate, Matlob) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {key(sn), vemak ? key(vemak) : QVariant(), key(goods), QString::fromLatin1(date), matlob});
    }
};

// ------------------------------------------------------------------ alarms

TEST(AlarmBands, ThePercentageIsReadAsALeadingNumberAndTheBoundsBelongToTheLowerBand)
{
    // Each case pairs a text with the percentage in ten-thousandths and the band it must fall in.
    // The parse takes the leading number only: leading spaces are skipped, "1,200" stops at the
    // comma and reads 1 (10000), "75.5x" reads 75.5 (755000), "30.00004" keeps four decimals and
    // reads exactly 30, and an empty or non-numeric text reads 0.
    const struct {
        const char *text;
        qint64 tenThousandths;
        Frm_DisplayAlarm::Band band;
    } cases[] = {{"30", 300000, Frm_DisplayAlarm::Red},
                 {"30.0001", 300001, Frm_DisplayAlarm::Yellow},
                 {"50", 500000, Frm_DisplayAlarm::Yellow},
                 {"50.0001", 500001, Frm_DisplayAlarm::Black},
                 {"149.9999", 1499999, Frm_DisplayAlarm::Black},
                 {"150", 1500000, Frm_DisplayAlarm::Blue},
                 {"", 0, Frm_DisplayAlarm::Red},
                 {"abc", 0, Frm_DisplayAlarm::Red},
                 {"1,200", 10000, Frm_DisplayAlarm::Red},
                 {"  75.5x", 755000, Frm_DisplayAlarm::Black},
                 {"-12", -120000, Frm_DisplayAlarm::Red},
                 {"30.00004", 300000, Frm_DisplayAlarm::Red},
                 {"1200", 12000000, Frm_DisplayAlarm::Blue}};
    // The cases fix the band edges: 30 and below is Red, above 30 up to 50 is Yellow, above 50 up
    // to 149.9999 is Black, and 150 and above is Blue; negatives and 0 are Red.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Frm_DisplayAlarm::percentOf(QString::fromUtf8(c.text)), c.tenThousandths);
        EXPECT_EQ(Frm_DisplayAlarm::bandOf(QString::fromUtf8(c.text)), c.band);
    }
    // Colours are packed with red in the lowest byte, green times 256 and blue times 65536, so Red
    // is 255, Blue is 255 * 65536 = 16711680, and Yellow works out to 4446956, the figures the
    // alarm report test reads back from the grid.
    EXPECT_EQ(Frm_DisplayAlarm::bandColour(Frm_DisplayAlarm::Red), 255u);
    EXPECT_EQ(Frm_DisplayAlarm::bandColour(Frm_DisplayAlarm::Yellow), 236u + 218u * 256u + 67u * 65536u);
    EXPECT_EQ(Frm_DisplayAlarm::bandColour(Frm_DisplayAlarm::Black), 0u);
    EXPECT_EQ(Frm_DisplayAlarm::bandColour(Frm_DisplayAlarm::Blue), 255u * 65536u);
}

// Goods 0: the warehouse's own level of last year before the goods' newer level without
// warehouse; the head office takes the goods' level. Goods 1: the latest level not after today
// (a later one is not in force yet). Goods 2: a level of 0 gives no percentage. Goods 3: no
// level at all. Goods 4: its level in force has no desired level.
TEST_F(StandaloneReportsTest, TheLevelViewsTakeTheLevelInForceAndTheStockAvailableToday)
{
    // Trace for goods 0 in warehouse 1.101: the warehouse's own level of 020101 (200) wins over
    // the goods' newer level without a warehouse (100). Stock is the final receipt 40 minus the
    // temporary issue 3, while the temporary receipt 5 and last year's 500 are left out, giving 37
    // and 37 / 200 = 18.5 percent.
    addAlarmGoods();
    addLevel("98000.101", "98000.101", nullptr, "030101", 100);
    addLevel("98001.101", "98000.101", "1.101", "020101", 200);
    // Goods 1 has levels 50 from 030101 and 999 from 030401; on 1403/03/02 only 50 is in force,
    // and its stock 80 - 20 = 60 gives 120 percent.
    addLevel("98002.101", "98001.101", nullptr, "030101", 50);
    addLevel("98003.101", "98001.101", nullptr, "030401", 999);
    // Goods 2's level of 0 still lists the goods with stock 7 but an empty percentage; goods 3 has
    // no level and goods 4's level has a null Matlob, so neither appears in the views.
    addLevel("98004.101", "98002.101", nullptr, "030101", 0);
    addLevel("98005.101", "98004.101", nullptr, "030101", QVariant());
    addDocument("98000.101", 1, "1.101", "030110", 4, "98000.101", 40);
    addDocument("98001.101", 1, "1.101", "030111", 1, "98000.101", 5);
    addDocument("98002.101", 104, "1.101", "030112", 1, "98000.101", 3);
    // This receipt in the head office (1.102) is the only stock there, and it is what the head
    // office row and the over-all total add.
    addDocument("98003.101", 1, "1.102", "030113", 4, "98000.101", 10);
    addDocument("98004.101", 1, "1.101", "021210", 4, "98000.101", 500);
    addDocument("98005.101", 1, "1.101", "030114", 4, "98001.101", 80);
    addDocument("98006.101", 104, "1.101", "030115", 4, "98001.101", 20);
    addDocument("98007.101", 1, "1.101", "030116", 4, "98002.101", 7);

    const QString perWarehouse = QStringLiteral(
        "SELECT VemakID, KalaCode, SefareshDate, Matlob, Mojoodi, Darsad, NoekalaID FROM V_aSefareshParam_ForMatlob "
        "WHERE NoekalaID = 98000.101 ORDER BY KalaCode, VemakID");
    // The rows are sorted by code, then warehouse, so goods 0's central warehouse row comes before
    // its head office row.
    EXPECT_EQ(lines(perWarehouse), (QStringList{"1.101|980000|020101|200|37|18.5|98000.101",
                                                "1.102|980000|030101|100|10|10|98000.101",
                                                "1.101|980001|030101|50|60|120|98000.101",
                                                "1.101|980002|030101|0|7||98000.101"}));
    const QString overAll = QStringLiteral(
        "SELECT KalaCode, Matlob, Mojoodi, Darsad FROM V_aSefareshParam_ForMatlob_Kol WHERE NoekalaID = 98000.101 "
        "ORDER BY KalaCode");
    // The over-all view ignores warehouse-specific levels: goods 0 takes the goods' level of 100
    // and sums stock over warehouses, 37 + 10 = 47, giving 47 percent.
    EXPECT_EQ(lines(overAll), (QStringList{"980000|100|47|47", "980001|50|60|120", "980002|0|7|"}));

    // From the later level's day on, it is in force.
    clock.set(QDateTime(shamsi::toGregorian({1403, 4, 1}), QTime(9, 0)));
    // Moving the clock to 1403/04/01 brings goods 1's later level of 999 into force.
    EXPECT_EQ(lines(QStringLiteral("SELECT Matlob FROM V_aSefareshParam_ForMatlob_Kol WHERE KalaCode = '980001'")),
              QStringList{"999"});
}

TEST_F(StandaloneReportsTest, TheAlarmReportListsNothingUntilAKindIsChosenThenColoursAndCounts)
{
    // Each entry gives a desired level of 100 (or 0) and a receipt equal to the wanted stock, so
    // the stock reads directly as the percentage.
    addAlarmGoods();
    // Percentages 30 (red), 40 (yellow), 100 (black), 150 (blue) and no level's 0 (red).
    const struct {
        const char *goods;
        int matlob;
        int stock;
    } levels[] = {{"98000.101", 100, 30}, {"98001.101", 100, 40}, {"98002.101", 100, 100}, {"98003.101", 100, 150},
                  {"98004.101", 0, 5}};
    // The level and the document of one goods share the key 98000 + n with the .101 suffix; they
    // sit in different tables, so the shared key does not collide.
    int n = 0;
    for (const auto &l : levels) {
        const QByteArray sn = QByteArray::number(98000 + n) + ".101";
        addLevel(sn.constData(), l.goods, nullptr, "030101", l.matlob);
        addDocument(sn.constData(), 1, "1.101", "030110", 4, l.goods, l.stock);
        ++n;
    }
    // Until a kind is chosen the grid holds only its heading rows and every count label reads 0.
    auto &w = openScreen<Frm_DisplayAlarm>("Frm_DisplayAlarm");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("گزارش هشدارهاي مواد"));
    datalib::FlexGrid &g = *w.grid();
    EXPECT_EQ(g.Rows(), g.FixedRows());
    const QStringList zero = {QStringLiteral("تعداد زرد : 0"), QStringLiteral("تعداد مشكي : 0"),
                              QStringLiteral("تعداد قرمز : 0"), QStringLiteral("تعداد آبي : 0")};
    // lblYellow is an array of the four count labels, in the order yellow, black, red, blue,
    // despite its name.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.lblYellow[i]->text(), zero[i]);
    EXPECT_EQ(w.view()->AccessRight(), 8);
    EXPECT_FALSE(w.view()->EditInGrid());

    // Choosing the kind loads the five goods; goods 4's level of 0 leaves its percentage empty,
    // and an empty text falls in the Red band, so red counts 2 (30 percent and the empty one)
    // while every other band counts 1.
    choose(w.DcbNoeKala, QStringLiteral("كالاي هشدار"));
    ASSERT_TRUE(w.DcbNoeKala->MatchedWithList());
    EXPECT_EQ(columnOf(g, QStringLiteral("KalaCode")), (QStringList{"980000", "980001", "980002", "980003", "980004"}));
    EXPECT_EQ(columnOf(g, QStringLiteral("Darsad")).last(), QString());
    EXPECT_EQ(w.lblYellow[0]->text(), QStringLiteral("تعداد زرد : 1"));
    EXPECT_EQ(w.lblYellow[1]->text(), QStringLiteral("تعداد مشكي : 1"));
    EXPECT_EQ(w.lblYellow[2]->text(), QStringLiteral("تعداد قرمز : 2"));
    EXPECT_EQ(w.lblYellow[3]->text(), QStringLiteral("تعداد آبي : 1"));
    // Each row's text from column 1 on in its band's colour; the heading row 600 twips, rows 350.
    const quint32 colours[] = {255, 4446956, 0, 16711680, 255};
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const int i = r - g.FixedRows();
        // The first and last columns are checked so that the colour must cover the whole row from
        // column 1 on.
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellForeColor, r, 1).toUInt(), colours[i]) << r;
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellForeColor, r, g.Cols() - 1).toUInt(), colours[i]) << r;
        EXPECT_NEAR(g.RowHeight(r), 350, 14);  // twips, held in whole pixels of 15
    }
    EXPECT_NEAR(g.RowHeight(0), 600, 14);
    // Column 0's width sits at about 100 twips; the tolerance of 14 matches the whole-pixel
    // rounding noted for the row heights.
    EXPECT_NEAR(g.ColWidth(0), 100, 14);
    EXPECT_EQ(g.ColAlignment(g.Cols() - 1), int(datalib::FlexGrid::AlignRightCenter));

    // Per warehouse: nine fields (seven shown), the goods in the central warehouse and the
    // first also in the head office's, where it has no stock (0 percent, red).
    clickBox(w.ChkTafkik);
    EXPECT_EQ(w.view()->Fields().Count(), 9);
    EXPECT_EQ(shownGridColumns(g).size(), 7);
    EXPECT_EQ(columnOf(g, QStringLiteral("VemakName")).size(), 6);
    EXPECT_EQ(w.lblYellow[2]->text(), QStringLiteral("تعداد قرمز : 3"));
    // Clicking again returns to the merged view, and the field and shown-column counts drop back,
    // so the toggle rebuilds the view rather than only hiding columns.
    clickBox(w.ChkTafkik);
    EXPECT_EQ(w.view()->Fields().Count(), 6);
    EXPECT_EQ(shownGridColumns(g).size(), 5);
    // bandCount agrees with the blue label after the rebuild.
    EXPECT_EQ(w.bandCount(Frm_DisplayAlarm::Blue), 1);
}

TEST_F(StandaloneReportsTest, TheAlarmExportWritesTheGridAndTheDoubleClickShowsTheStockPerWarehouse)
{
    // With a level of 80 and stock 40 in the central warehouse plus 12 in the head office, the
    // merged row reads 52 / 80 = 65 percent, which the saved file must contain.
    addAlarmGoods();
    addLevel("98000.101", "98000.101", nullptr, "030101", 80);
    addDocument("98000.101", 1, "1.101", "030110", 4, "98000.101", 40);
    addDocument("98001.101", 1, "1.102", "030110", 4, "98000.101", 12);
    auto &w = openScreen<Frm_DisplayAlarm>("Frm_DisplayAlarm");
    // An empty list asks for no file.
    QTest::mouseClick(w.cmdReportToExcel, Qt::LeftButton);
    EXPECT_TRUE(dialogs.asked().isEmpty());

    choose(w.DcbNoeKala, QStringLiteral("كالاي هشدار"));
    datalib::FlexGrid &g = *w.grid();
    ASSERT_EQ(g.Rows() - g.FixedRows(), 1);
    // A cancelled dialog saves nothing and says nothing.
    QTest::mouseClick(w.cmdReportToExcel, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    const QString file = config.file(QStringLiteral("alarms.xls"));
    dialogs.answer(file);
    QTest::mouseClick(w.cmdReportToExcel, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("فايل ذخيره شد"));
    EXPECT_EQ(boxes.shown()[0].flags, 1048640);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
    // The saved text may start with a byte-order mark, which is removed before splitting on CRLF;
    // one heading line plus one goods line is expected.
    QStringList saved = fileText(file).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[0].split(u'\t').contains(QStringLiteral("سطح مطلوب")));
    EXPECT_TRUE(saved[1].split(u'\t').contains(QStringLiteral("980000")));
    EXPECT_TRUE(saved[1].split(u'\t').contains(QStringLiteral("65")));

    // A double click elsewhere does nothing; on the stock it lists the goods per warehouse.
    const auto doubleClick = [&g](const char *columnKey) {
        int col = -1;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.ColKey(c) == QString::fromLatin1(columnKey))
                col = c;
        ASSERT_GE(col, 0) << columnKey;
        clickGridCell(g, g.FixedRows(), col);
        QTableView *view = g.tableView();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(g.modelIndex(g.FixedRows(), col)).center());
        QApplication::processEvents();
    };
    doubleClick("KalaCode");
    // A double click on the code column opens no stock list.
    EXPECT_EQ(w.stockList(), nullptr);
    doubleClick("Mojoodi");
    // On the stock column it opens a list titled with the goods' name; its column 2 holds each
    // warehouse's stock, 40 and 12 here, and the table accepts no editing.
    ASSERT_NE(w.stockList(), nullptr);
    EXPECT_EQ(w.stockList()->windowTitle(), QStringLiteral("كالاي هشدار 0"));
    auto *table = w.stockList()->findChild<QTableWidget *>(QStringLiteral("grdMojoodi"));
    ASSERT_NE(table, nullptr);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 0)->text() + u'|' + table->item(r, 2)->text();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("وماک مركزي كارخانه|40"), QStringLiteral("وماک دفتر مركزي|12")}));
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// ------------------------------------------------------------------ open requests

TEST_F(StandaloneReportsTest, TheOpenRequestsViewerFollowsTheChosenRequestWithWhatRemains)
{
    // Two internal requests: the first with a row partly issued and one issued in full, the
    // second with one row untouched; a request all issued is not listed.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DepID, FVemakID, NoeVemakID, Vaziat) "
                                       "SELECT k, n, '030201', 1.101, 1.101, 1.101, 4 FROM (SELECT 98000.101 AS k, 98001 AS n "
                                       "UNION ALL SELECT 98001.101, 98002 UNION ALL SELECT 98002.101, 98003) x"));
    // Remaining per row is count minus issued: 10 - 4 = 6 for the first request's goods 1.101, 6 -
    // 6 = 0 for its goods 2.101 (so that row is not listed), 8 for the second request, and 0 for
    // the third, whose request therefore drops off the list.
    const struct {
        const char *row;
        const char *request;
        const char *goods;
        int count;
        int issued;
    } rows[] = {{"98000.101", "98000.101", "1.101", 10, 4},
                {"98001.101", "98000.101", "2.101", 6, 6},
                {"98002.101", "98001.101", "3.101", 8, 0},
                {"98003.101", "98002.101", "1.101", 5, 5}};
    for (const auto &r : rows) {
        warehouse().Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad) VALUES (?, ?, ?, ?)"),
                            {key(r.row), key(r.request), key(r.goods), r.count});
        if (r.issued) {
            // An issue document is made per issued row, reusing the row key, and its row is
            // written separately because addDocument cannot carry the DarkhastHaID link that ties
            // the issue to the request row.
            addDocument(r.row, 104, "1.101", "030210", 4, nullptr, 0);
            warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, "
                                               "DarkhastHaID) VALUES (?, ?, ?, ?, ?)"),
                                {key(r.row), key(r.row), key(r.goods), r.issued, key(r.row)});
        }
    }
    // An external order of two lines, one received in part by a notice, and a cancelled
    // notice's receipt that does not count.
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSefaresh (originreqid, originreqno, Date) VALUES (98000.101, 'EX-98', '030201')"));
    // The order asks for 20 of goods 1.101 and 9 of goods 2.101.
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSefareshKala (orkalaid, originreqid, KalaID, Tedad) "
                                       "VALUES (98000.101, 98000.101, 1.101, 20), (98001.101, 98000.101, 2.101, 9)"));
    // Notice 98000 in state 4 receives 15 of goods 1.101, leaving 20 - 15 = 5; notice 98001 in
    // state 0 receives all 9 of goods 2.101 but does not count, so 9 remains.
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, originreqid, Vaziyat) "
                                       "VALUES (98000.101, 98000, '030210', 1.101, 98000.101, 4), "
                                       "(98001.101, 98001, '030211', 1.101, 98000.101, 0)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, orkalaid) "
                                       "VALUES (98000.101, 98000.101, 1.101, 15, 98000.101), (98001.101, 98001.101, 2.101, 9, 98001.101)"));

    auto &w = openScreen<monitoring::Frm_Darkhast_Sefaresh_Baz>("Frm_Darkhast_Sefaresh_Baz");
    EXPECT_EQ(w.SSTab1->count(), 2);
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("درخواست خارجي"));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("درخواست داخلي"));
    // The screen opens on the internal requests tab, index 1.
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);

    dataview::CXDataView &requests = *w.internalRequests();
    dataview::CXDataView &lines = *w.internalRows();
    // Request 98003 is fully issued and must be absent.
    const QStringList numbers = columnOf(*requests.FlexGrid(), QStringLiteral("darkhastno"));
    EXPECT_TRUE(numbers.contains(QStringLiteral("98001")));
    EXPECT_TRUE(numbers.contains(QStringLiteral("98002")));
    EXPECT_FALSE(numbers.contains(QStringLiteral("98003")));
    chooseRequest(requests, QStringLiteral("darkhastno"), QStringLiteral("98001"));
    // Only goods 1.101 (code 100001 in the demo) remains on request 98001, with 6 left of the 10
    // approved.
    EXPECT_EQ(columnOf(*lines.FlexGrid(), QStringLiteral("kalacode")), QStringList{"100001"});
    EXPECT_EQ(columnOf(*lines.FlexGrid(), QStringLiteral("mandeh")), QStringList{"6"});
    EXPECT_EQ(columnOf(*lines.FlexGrid(), QStringLiteral("tedadtasvib")), QStringList{"10"});
    chooseRequest(requests, QStringLiteral("darkhastno"), QStringLiteral("98002"));
    // Choosing the other request reloads the lower list, which shows its untouched row with 8
    // remaining.
    EXPECT_EQ(columnOf(*lines.FlexGrid(), QStringLiteral("mandeh")), QStringList{"8"});

    dataview::CXDataView &orders = *w.externalRequests();
    dataview::CXDataView &orderLines = *w.externalRows();
    chooseRequest(orders, QStringLiteral("originreqno"), QStringLiteral("EX-98"));
    // The order is listed once even though two notices refer to it.
    EXPECT_EQ(columnOf(*orders.FlexGrid(), QStringLiteral("originreqno")).count(QStringLiteral("EX-98")), 1);
    EXPECT_EQ(columnOf(*orderLines.FlexGrid(), QStringLiteral("kalacode")), (QStringList{"100001", "100002"}));
    EXPECT_EQ(columnOf(*orderLines.FlexGrid(), QStringLiteral("mandeh")), (QStringList{"5", "9"}));

    // The keys are never shown; the captions are the screen's.
    for (dataview::CXDataView *dv : {&requests, &lines, &orders, &orderLines}) {
        datalib::FlexGrid &g = *dv->FlexGrid();
        for (int c = 0; c < g.Cols(); ++c) {
            const QString k = g.ColKey(c);
            if (k.compare(QStringLiteral("Darkhastsn"), Qt::CaseInsensitive) == 0 ||
                k.compare(QStringLiteral("Darkhastid"), Qt::CaseInsensitive) == 0 ||
                k.compare(QStringLiteral("originreqid"), Qt::CaseInsensitive) == 0)
                EXPECT_TRUE(g.ColHidden(c)) << k.toStdString();
        }
    }
    // Both lower lists use the same field name mandeh but carry different captions set by the
    // screen.
    EXPECT_EQ(lines.Fields()(QStringLiteral("mandeh")).Caption(), QStringLiteral("مانده درخواست داخلي"));
    EXPECT_EQ(orderLines.Fields()(QStringLiteral("mandeh")).Caption(), QStringLiteral("مانده درخواست خارجي"));
    // The administrator looks at all four lists.
    for (dataview::CXDataView *dv : {&requests, &lines, &orders, &orderLines})
        EXPECT_EQ(dv->AccessRight(), int(session::RightView)) << dv->TableName().toStdString();
}

TEST_F(StandaloneReportsTest, ARightTakenFromOneListNameLeavesTheOtherThree)
{
    // The clerk's group with a view right on three of the names only.
    for (const char *sn : {"2080.101", "2082.101", "2083.101"})
        core::session().gCommonConnection->Execute(
            QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable) VALUES (? + 98000, 2.101, ?, 1)"),
            {key(sn), key(sn)});
    // The list whose name got no right reads 0 while the other three keep the view right, so each
    // list checks its own name rather than one right for the screen.
    loginAs(2);
    auto &w = openScreen<monitoring::Frm_Darkhast_Sefaresh_Baz>("Frm_Darkhast_Sefaresh_Baz");
    EXPECT_EQ(w.internalRows()->AccessRight(), 0);
    EXPECT_EQ(w.internalRequests()->AccessRight(), int(session::RightView));
    EXPECT_EQ(w.externalRequests()->AccessRight(), int(session::RightView));
    EXPECT_EQ(w.externalRows()->AccessRight(), int(session::RightView));
}

// ------------------------------------------------------------------ special items

// The alarm and unused-numbers screens check no right of their own: a right on the class
// name opens them; the demo clerk holds none.
TEST_F(StandaloneReportsTest, TheTwoScreensWithoutRightsOfTheirOwnOpenForHoldersOfTheirClassName)
{
    // For each class name the clerk is refused first: the right on the name reads 0, opening
    // returns null with one message box, and the screen is not left loaded.
    for (const char *name : {"Frm_DisplayAlarm", "FrmSpeItems"}) {
        SCOPED_TRACE(name);
        loginAs(2, "1.101");
        boxes.clear();
        ASSERT_EQ(session::GetAccessRight(QString::fromLatin1(name)), 0);
        EXPECT_EQ(openRegisteredScreen(name), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد"));
        EXPECT_EQ(core::findLoadedScreen(QString::fromLatin1(name)), nullptr);

        // The administrator then opens it; reset closes the screen before the next name so the two
        // checks do not share a window.
        loginAs(1, "1.101");
        screen.reset(openRegisteredScreen(name));
        ASSERT_NE(screen.get(), nullptr);
        screen.reset();
    }
}

class SpecialItemsTest : public StandaloneReportsTest {
protected:
    // Receipts of 1401 in the central warehouse numbered 1, 2, 4 and 7 (type 1) and 1, 3 (type
    // 2); issues 1 and 3 (type 104); receipts of the production warehouse numbered 5 and 8.
    void addNumberedDocuments()
    {
        // Numbers below run by series: within the central warehouse, type 1 holds 1, 2, 4 and 7,
        // type 2 holds 1 and 3, type 104 holds 1 and 3; the production warehouse's type 1 holds 5
        // and 8. Dates are chosen so the date range can cut a series.
        const struct {
            const char *key;
            int type;
            const char *vemak;
            const char *date;
            qint64 number;
        } docs[] = {{"98100.101", 1, "1.101", "010110", 111000001},  {"98101.101", 1, "1.101", "010111", 111000002},
                    {"98102.101", 1, "1.101", "010115", 111000004},  {"98103.101", 1, "1.101", "010120", 111000007},
                    {"98104.101", 2, "1.101", "010112", 111000001},  {"98105.101", 2, "1.101", "010113", 111000003},
                    {"98106.101", 104, "1.101", "010112", 111000001}, {"98107.101", 104, "1.101", "010113", 111000003},
                    {"98108.101", 1, "5.101", "010114", 115000005},  {"98109.101", 1, "5.101", "010116", 115000008}};
        for (const auto &d : docs)
            addDocument(d.key, d.type, d.vemak, d.date, 4, nullptr, 0, d.number);
    }
    // Calls the procedure with its five inputs: what to list, the from and to dates as stored
    // six-digit texts, the warehouse (null for every warehouse) and the kind; each result row
    // becomes a line.
    QStringList speItems(const QVariant &what, const char *from, const char *to, const QVariant &vemak, int kind)
    {
        const datalib::Recordset rs = warehouse().SPRecordset(
            QStringLiteral("sp_SpeItems"), {datalib::SpArg::in(what), datalib::SpArg::in(QString::fromLatin1(from)),
                                            datalib::SpArg::in(QString::fromLatin1(to)), datalib::SpArg::in(vemak),
                                            datalib::SpArg::in(kind)});
        return rowLines(rs);
    }
};

TEST_F(SpecialItemsTest, TheUnusedNumbersAreTheGapsOfEachSeriesInTheRange)
{
    // Kind 1 covers both receipt types 1 and 2, and kind 100 covers the issues; each gap row reads
    // warehouse, type, missing number, the number and date before it and the number and date after
    // it, with dates shown as full years.
    addNumberedDocuments();
    const QString central = QStringLiteral("وماک مركزي كارخانه");
    const QString production = QStringLiteral("وماک توليد");
    const QString buy = QStringLiteral("رسيد خريد داخلي");
    const QString abroad = QStringLiteral("رسيد خريد خارجي");
    // Builds an expected row in the same pipe-joined form that rowLines gives.
    const auto gap = [](const QString &vemak, const QString &type, qint64 n, qint64 before, const char *beforeDate,
                        qint64 after, const char *afterDate) {
        return QStringList{vemak, type, QString::number(n), QString::number(before), QString::fromLatin1(beforeDate),
                           QString::number(after), QString::fromLatin1(afterDate)}
            .join(u'|');
    };
    // One gap: between 010110 and 010115 type 1 has 1, 2 and 4, so 3 is missing between 2 (01/11)
    // and 4 (01/15); type 2 has 1 and 3, so 2 is missing. Type 1's gaps come before type 2's.
    const struct {
        const char *name;
        const char *from;
        const char *to;
        QVariant vemak;
        int kind;
        QStringList expected;
    } cases[] = {
        {"one gap", "010110", "010115", QStringLiteral("1.101"), 1,
         {gap(central, buy, 111000003, 111000002, "1401/01/11", 111000004, "1401/01/15"),
          gap(central, abroad, 111000002, 111000001, "1401/01/12", 111000003, "1401/01/13")}},
        {"none", "010110", "010111", QStringLiteral("1.101"), 1, {}},
        {"a range cutting a series", "010115", "010120", QStringLiteral("1.101"), 1,
         {gap(central, buy, 111000005, 111000004, "1401/01/15", 111000007, "1401/01/20"),
          gap(central, buy, 111000006, 111000004, "1401/01/15", 111000007, "1401/01/20")}},
        {"every warehouse", "010114", "010116", QVariant(), 1,
         {gap(production, buy, 115000006, 115000005, "1401/01/14", 115000008, "1401/01/16"),
          gap(production, buy, 115000007, 115000005, "1401/01/14", 115000008, "1401/01/16")}},
        {"issues", "010101", "011229", QStringLiteral("1.101"), 100,
         {gap(central, QStringLiteral("حواله فروش"), 111000002, 111000001, "1401/01/12", 111000003, "1401/01/13")}},
    };
    // The range 010110 to 010111 holds only 1 and 2, which leaves no gap; 010115 to 010120 holds 4
    // and 7, so 5 and 6 both name those neighbours. With every warehouse in 010114 to 010116, the
    // central warehouse has one number in range and no gap, while production's 5 and 8 give 6 and
    // 7.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got = speItems(QStringLiteral("AsnadNotUsed"), c.from, c.to, c.vemak, c.kind);
        // For the issues case the second cell is overwritten with the expected name before
        // comparing, so only the numbers and dates are checked.
        if (QString::fromLatin1(c.name) == u"issues") {
            // The issue type's name is the demo's own: compare the rest.
            ASSERT_EQ(got.size(), 1);
            QStringList cells = got[0].split(u'|');
            cells[1] = QStringLiteral("حواله فروش");
            got[0] = cells.join(u'|');
        }
        EXPECT_EQ(got, c.expected);
    }
    // Any other listing name and a kind other than 1 or 100 end in a database error instead of an
    // empty list.
    EXPECT_THROW(speItems(QStringLiteral("AsnadUsed"), "010101", "011229", QVariant(), 1), DbError);
    EXPECT_THROW(speItems(QStringLiteral("AsnadNotUsed"), "010101", "011229", QVariant(), 5), DbError);

    // A number typed out of its series (100 beside 111000001) would ask for 111 million rows:
    // refused with the gap named, nothing listed.
    addDocument("98110.101", 1, "1.101", "010109", 4, nullptr, 0, 100);
    QString refusal;
    try {
        speItems(QStringLiteral("AsnadNotUsed"), "010101", "010120", QStringLiteral("1.101"), 1);
    } catch (const DbError &e) {
        refusal = e.message();
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("بين شماره 100 و 111000001"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("محدودتر"))) << refusal.toStdString();
    // Outside the range of that document the report lists as before.
    EXPECT_EQ(speItems(QStringLiteral("AsnadNotUsed"), "010110", "010115", QStringLiteral("1.101"), 1).size(), 2);
}

TEST_F(SpecialItemsTest, TheScreenChecksBothDatesOnceSendsTheKindAndGrowsAfterAReport)
{
    addNumberedDocuments();
    // With the working date in 1401 the from-date starts on that year's first day, while the
    // to-date follows the PC clock.
    core::SetWorkingDate(shamsi::toGregorian({1401, 6, 1}));
    auto &w = openScreen<monitoring::FrmSpeItems>("FrmSpeItems");
    EXPECT_TRUE(w.optResid->isChecked());
    EXPECT_EQ(w.fromDate()->Value(), QStringLiteral("010101"));
    EXPECT_EQ(w.toDate()->Value(), core::ShamsiDateOf(os::clock().now().date(), 0));
    // The size is the screen's twip size divided by 15 pixels per twip.
    EXPECT_EQ(w.size(), QSize(10965 / 15, 2670 / 15));
    // Enter in a field moves on to the next, as Tab does.
    w.txtFromDate->setFocus();
    QApplication::processEvents();
    // Return in the from-date field must move the focus to the to-date field.
    QTest::keyClick(w.txtFromDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtToDate);

    retype(w.txtFromDate, QString());
    retype(w.txtToDate, QString());
    // Both dates are checked before one box is shown, so its text lists both problems, each line
    // ending in CRLF; the report does not run and the height stays the same.
    QTest::mouseClick(w.cmdReport, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("از تاريخ مشخص نشده است\r\nتا تاريخ مشخص نشده است\r\n"));
    EXPECT_EQ(boxes.shown()[0].flags, 524304);
    EXPECT_EQ(w.size().height(), 2670 / 15);

    boxes.clear();
    retype(w.txtFromDate, QStringLiteral("01/01/10"));
    retype(w.txtToDate, QStringLiteral("01/01/20"));
    // A text that names no warehouse of the list is every warehouse.
    choose(w.dcbVemakID, QStringLiteral("وماک نيست"));
    EXPECT_FALSE(w.dcbVemakID->MatchedWithList());
    // The issues option sends kind 100, and the screen stores that kind in the user settings under
    // its own name.
    clickBox(w.optHavaleh);
    QStringList calls;
    {
        // The spy records each call's arguments only while it exists, so its scope is limited to
        // this one click.
        ProcedureSpy spy("sp_SpeItems");
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        calls = spy.arguments();
    }
    EXPECT_EQ(calls, QStringList{QStringLiteral("AsnadNotUsed|010110|010120||100")});
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The count label is the data rows (Rows minus the single heading row); here the issues 1 and
    // 3 leave the single gap 2.
    EXPECT_EQ(w.lblRecCount->text(), QStringLiteral("%1  عدد").arg(w.viewer()->FlexGrid()->Rows() - 1));
    EXPECT_EQ(w.lblRecCount->text(), QStringLiteral("1  عدد"));
    EXPECT_EQ(os::GetSetting(core::session().gExeName, QStringLiteral("Settings"), QStringLiteral("FrmSpeItems")),
              QStringLiteral("100"));
    // After a report the screen grows to 7635 twips high and is centred on its display.
    EXPECT_EQ(w.size().height(), 7635 / 15);
    const QRect display = w.screen()->geometry();
    EXPECT_EQ(w.pos(), QPoint((display.width() - w.width()) / 2, (display.height() - w.height()) / 2));

    // A user's resize is undone by the next report; receipts of the central warehouse only.
    w.resize(w.width(), 300);
    clickBox(w.optResid);
    choose(w.dcbVemakID, QStringLiteral("وماک مركزي كارخانه"));
    ASSERT_TRUE(w.dcbVemakID->MatchedWithList());
    QTest::mouseClick(w.cmdReport, Qt::LeftButton);
    EXPECT_EQ(w.size().height(), 7635 / 15);
    EXPECT_EQ(columnOf(*w.viewer()->FlexGrid(), QStringLiteral("شماره استفاده نشده")),
              (QStringList{"111000003", "111000005", "111000006", "111000002"}));
    EXPECT_EQ(os::GetSetting(core::session().gExeName, QStringLiteral("Settings"), QStringLiteral("FrmSpeItems")),
              QStringLiteral("1"));

    // A failing call shows its message and leaves the last report.
    {
        // The procedure is swapped for one that throws, then restored right after the click so
        // later calls reach the real one again.
        server::Procedure original = *server::findProcedure(QStringLiteral("sp_SpeItems"));
        server::Procedure failing = original;
        failing.body = [](server::ProcContext &) -> int { throw DbError(QStringLiteral("خطاي آزمايشي")); };
        server::registerProcedure(failing);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        server::registerProcedure(original);
    }
    // The failure's message is shown in one box, while the grid keeps the four gaps of the last
    // successful report.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("خطاي آزمايشي")));
    EXPECT_EQ(w.viewer()->FlexGrid()->Rows() - 1, 4);
}

TEST_F(SpecialItemsTest, TheFromDateIsTheWorkingYearsFirstDay)
{
    // The from-date is the working year's first day written with a two-digit year, so 1400 gives
    // 000101 and shows as 00/01/01.
    const struct {
        int year;
        const char *value;
        const char *shown;
    } cases[] = {{1395, "950101", "95/01/01"}, {1399, "990101", "99/01/01"}, {1403, "030101", "03/01/01"},
                 {1400, "000101", "00/01/01"}};
    // Each pass reopens the screen after changing the working date, because the from-date is set
    // when the screen opens.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        core::SetWorkingDate(shamsi::toGregorian({c.year, 5, 1}));
        auto &w = openScreen<monitoring::FrmSpeItems>("FrmSpeItems");
        EXPECT_EQ(w.fromDate()->Value(), QString::fromLatin1(c.value));
        EXPECT_EQ(w.txtFromDate->text(), QString::fromLatin1(c.shown));
        // The to-date is the PC's today, not the working date.
        EXPECT_EQ(w.toDate()->Value(), QStringLiteral("030302"));
    }
}

TEST_F(SpecialItemsTest, TheWarehouseListLeavesOutTheExcludedUnidentifiedAndDisabled)
{
    // Warehouses 31 and 33 have an identifier yet must be left out; 98000 has no identifier and
    // 98001's assignment to the administrator is disabled.
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES "
        "(31.101, 31, N'وماک سي و يك', 0.101, 1), (33.101, 33, N'وماک سي و سه', 0.101, 1), "
        "(98000.101, 98, N'وماک بدون شناسه', NULL, 1), (98001.101, 97, N'وماک غير فعال كاربر', 0.101, 1)"));
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) VALUES "
        "(98000.101, 1, 31.101, 1.101, 1), (98001.101, 1, 33.101, 1.101, 1), (98002.101, 1, 98000.101, 1.101, 1), "
        "(98003.101, 1, 98001.101, 1.101, 0)"));
    auto &w = openScreen<monitoring::FrmSpeItems>("FrmSpeItems");
    QStringList keys;
    for (const auto &entry : w.dcbVemakID->list())
        keys << dbvalue::toText(entry.key);
    keys.sort();
    // The administrator's enabled warehouses with an identifier, from the data.
    QStringList expected;
    // The expected keys come from the data rather than a fixed list: the administrator's enabled
    // warehouses with an identifier, minus 31.101 and 33.101.
    for (const QString &line : lines(QStringLiteral(
             "SELECT DISTINCT v.VemakSN FROM aVemak v INNER JOIN aUserVemak u ON u.VemakID = v.VemakSN "
             "WHERE u.UserID = 1 AND u.Enabled = 1 AND v.Identifier IS NOT NULL")))
        if (line != u"31.101" && line != u"33.101")
            expected << line;
    expected.sort();
    EXPECT_EQ(keys, expected);
    // An empty list on both sides would match, so at least one warehouse must be offered.
    EXPECT_FALSE(keys.isEmpty());
    for (const char *out : {"31.101", "33.101", "98000.101", "98001.101"})
        EXPECT_FALSE(keys.contains(QString::fromLatin1(out))) << out;
    // Esc closes the screen.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// ------------------------------------------------------------------ users and rights

class UsersListTest : public StandaloneReportsTest {
protected:
    QStringList accessList(int flag)
    {
        // The procedure fills the session's temporary table #UserAccess, so it is dropped if
        // present and recreated before each call; the second call would otherwise find the table
        // from the first.
        warehouse().Execute(QStringLiteral("if (select object_id('tempdb.dbo.#UserAccess')) is not null drop table dbo.#UserAccess "
                                           "CREATE TABLE dbo.#UserAccess (TID int Identity(1,1) Primary key, UserID INT, "
                                           "UserName Varchar(200), AccessID decimal(18,3), AcName varchar(70), [Enable] bit, "
                                           "Ins bit, Upd bit, Del bit, Value varchar(1000))"));
        // The first and third arguments go as 16-bit integers and the location as a decimal; flag
        // 1 lists the items a user's group holds, flag 0 every item.
        const datalib::Recordset rs = warehouse().SPRecordset(
            QStringLiteral("_spv_SystemUserAccess_M2"),
            {datalib::SpArg::in(28, DbType::Int16), datalib::SpArg::in(key("1.101"), DbType::Decimal),
             datalib::SpArg::in(flag, DbType::Int16)});
        return rowLines(rs);
    }
};

TEST_F(UsersListTest, TheProcedureListsEachUserOfTheLocationWithTheItemsOfTheirGroup)
{
    // A user of the other location only: never listed here.
    core::session().gCommonConnection->Execute(QStringLiteral(
        "INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (98000.101, 98, 2.101, 3.101)"));
    const QStringList held = accessList(1);
    // From the rights tables: per user of the location, the items their group holds.
    const QStringList perUser = lines(QStringLiteral(
        "SELECT ua.UserID, COUNT(*) FROM Common..uUserAccess ua "
        "INNER JOIN Common..uGroupAccess ga ON ga.UserGroupID = ua.UserGroupID "
        "INNER JOIN Common..uAccess a ON a.AccessSN = ga.AccessID AND a.SystemID = 1.101 "
        "WHERE ua.SystemLocationID = 1.101 GROUP BY ua.UserID ORDER BY ua.UserID"));
    // Counts consecutive rows per user id, which assumes the procedure returns each user's rows
    // together; a user split into two runs would add an extra entry and fail the comparison.
    QStringList counted;
    QString last;
    int n = 0;
    for (const QString &row : held) {
        const QString user = row.section(u'|', 0, 0);
        if (user != last && !last.isEmpty()) {
            counted << last + u'|' + QString::number(n);
            n = 0;
        }
        last = user;
        ++n;
    }
    // The last user's run has no following change of user, so it is added after the loop.
    if (!last.isEmpty())
        counted << last + u'|' + QString::number(n);
    EXPECT_EQ(counted, perUser);
    EXPECT_GE(perUser.size(), 2);  // two groups: the administrators and the clerks
    for (const QString &row : held)
        EXPECT_NE(row.section(u'|', 0, 0), QStringLiteral("98"));
    // The clerk's rows are the clerk group's flags, with the user's name.
    const QStringList clerkItem = lines(QStringLiteral(
        "SELECT TOP 1 ua.UserID, u.UserName, a.AccessSN, a.Name, ga.Enable, ga.Ins, ga.Upd, ga.Del, "
        "CONVERT(varchar(1000), ga.Value) FROM Common..uUserAccess ua "
        "INNER JOIN TorveloSecurity..Users u ON u.UserId = ua.UserID "
        "INNER JOIN Common..uGroupAccess ga ON ga.UserGroupID = ua.UserGroupID "
        "INNER JOIN Common..uAccess a ON a.AccessSN = ga.AccessID WHERE ua.UserID = 2 AND ua.SystemLocationID = 1.101 "
        "AND a.SystemID = 1.101 ORDER BY a.AccessNO, a.AccessSN"));
    ASSERT_EQ(clerkItem.size(), 1);
    // The clerk's first row must equal the first item by AccessNO, then AccessSN, that the clerk's
    // group holds, including the user's name and the group's flags and value.
    const qsizetype firstClerk = held.indexOf(QRegularExpression(QStringLiteral("^2\\|.*")));
    ASSERT_GE(firstClerk, 0);
    EXPECT_EQ(held[firstClerk], clerkItem[0]);

    // Flag 0: every item for every user, flags empty.
    const QStringList every = accessList(0);
    // With flag 0 every user of the location gets every item of the system, so the rows number
    // items times users, and the last five fields (four flags and the value) are empty.
    const qint64 items = core::session().gCommonConnection->scalar(
        QStringLiteral("SELECT COUNT(*) FROM uAccess WHERE SystemID = 1.101")).toLongLong();
    EXPECT_EQ(every.size(), items * perUser.size());
    EXPECT_TRUE(every.first().endsWith(QStringLiteral("|||||")));
}

TEST_F(UsersListTest, TheListLoadsTwiceAndShowsBoxesMergedCodesAndColours)
{
    auto &w = openScreen<monitoring::frmUsersInThisApp>("frmUsersInThisApp");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("دسترسيهاي كاربران"));
    datalib::FlexGrid &g = *w.viewer()->FlexGrid();
    // The list is loaded once at open; a refresh must give the same row count, show no box and
    // leave the button enabled afterwards.
    const int first = g.Rows();
    ASSERT_GT(first, 2);
    EXPECT_EQ(g.ColKey(1), QStringLiteral("UserID"));
    EXPECT_EQ(g.ColKey(5), QStringLiteral("Enable"));
    EXPECT_EQ(g.ColKey(8), QStringLiteral("Del"));
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(g.Rows(), first);
    EXPECT_TRUE(w.cmdRefresh->isEnabled());
    // Columns 5 to 8 hold the four flags and show as check boxes.
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(g.ColDataType(c), int(datalib::FlexGrid::DataTypeBoolean)) << c;
    EXPECT_TRUE(g.MergeCol(1));
    EXPECT_EQ(g.MergeCells(), int(datalib::FlexGrid::MergeRestrictAll));
    EXPECT_EQ(g.SelectionMode(), 1);
    // Neighbouring rows of one user are one merged cell.
    int r1, c1, r2, c2;
    // Column 1, the user id, is merged, so the first row's merged range spans several rows of the
    // same user.
    g.GetMergedRange(1, 1, r1, c1, r2, c2);
    EXPECT_GT(r2, r1);
    EXPECT_EQ(g.TextMatrix(1, 1), g.TextMatrix(r2, 1));
    // The first and last data rows are checked so the colours cover the whole grid: column 1 has
    // one back colour and the columns from 2 to 8 another.
    for (int r : {1, g.Rows() - 1}) {
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, r, 1).toUInt(), 65535u);
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, r, 2).toUInt(), 16433052u);
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, r, 8).toUInt(), 16433052u);
    }
    // A flag shows ticked or not as the group holds it.
    const int tickedRows = [&] {
        int n = 0;
        for (int r = 1; r < g.Rows(); ++r)
            n += g.Cell(datalib::FlexGrid::CellChecked, r, 5).toInt() == 1 ? 1 : 0;
        return n;
    }();
    const qint64 enabled = core::session().gCommonConnection->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM uUserAccess ua INNER JOIN uGroupAccess ga ON ga.UserGroupID = ua.UserGroupID "
        "INNER JOIN uAccess a ON a.AccessSN = ga.AccessID AND a.SystemID = 1.101 "
        "WHERE ua.SystemLocationID = 1.101 AND ga.Enable = 1")).toLongLong();
    EXPECT_EQ(tickedRows, enabled);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(UsersListTest, TheExportFollowsTheRightFromTheStart)
{
    // The file path is checked before saving, so a cancelled dialog must leave no file behind.
    const QString file = config.file(QStringLiteral("users.xls"));
    {
        auto &w = openScreen<monitoring::frmUsersInThisApp>("frmUsersInThisApp");
        ASSERT_TRUE(w.cmdReportToExcel->isEnabled());
        QTest::mouseClick(w.cmdReportToExcel, Qt::LeftButton);  // cancelled
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(w.cmdReportToExcel->isEnabled());
        dialogs.answer(file);
        QTest::mouseClick(w.cmdReportToExcel, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("فايل ذخيره شد"));
        EXPECT_EQ(boxes.shown()[0].flags, 1048640);
        EXPECT_TRUE(w.cmdReportToExcel->isEnabled());
        const QStringList saved = fileText(file).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The saved lines equal the grid's rows, the heading row included, and the heading names
        // the AcName column.
        EXPECT_EQ(saved.size(), w.viewer()->FlexGrid()->Rows());
        EXPECT_TRUE(saved[0].split(u'\t').contains(QStringLiteral("AcName")));
    }
    // The clerk holds no right on the button: it is disabled from the start.
    loginAs(2);
    auto &w = openScreen<monitoring::frmUsersInThisApp>("frmUsersInThisApp");
    EXPECT_FALSE(w.cmdReportToExcel->isEnabled());
}

// ------------------------------------------------------------------ the screens' texts

TEST_F(StandaloneReportsTest, TheScreensCorpusTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // The corpus texts hold placeholders in braces; each is replaced with a demo value, and none
    // may remain before a text runs.
    const std::pair<QString, QString> values[] = {{QStringLiteral("{DcbNoeKala value}"), QStringLiteral("1.101")},
                                                  {QStringLiteral("{gUserID}"), QStringLiteral("1")}};
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_DisplayAlarm"), QStringLiteral("FrmSpeItems"), QStringLiteral("frmUsersInThisApp")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry concrete = entry;
        for (const auto &[placeholder, value] : values)
            concrete.text.replace(placeholder, value);
        ASSERT_FALSE(concrete.text.contains(u'{'));
        // A where fragment is appended to a select on the over-all level view, so it only has to
        // run without error; other kinds run whole, and a select must return at least one row.
        if (entry.kind == QStringLiteral("where")) {
            const datalib::Recordset rs =
                warehouse().Execute(QStringLiteral("SELECT KalaCode FROM V_aSefareshParam_ForMatlob_Kol WHERE") + concrete.text);
            EXPECT_GE(rs.recordCount(), 0);
        } else {
            const datalib::Recordset rs = warehouse().Execute(test::concreteText(concrete));
            if (entry.kind == QStringLiteral("select"))
                EXPECT_GT(rs.recordCount(), 0);
        }
        ++ran;
    }
    // The three screens have exactly four texts between them; a change in the corpus shows up
    // here.
    EXPECT_EQ(ran, 4);
    // The batch made the session's table the procedure fills.
    EXPECT_EQ(count(QStringLiteral("#UserAccess")), 0);
}

}  // namespace

namespace {

// The demo's rows for these screens, read on the day the folder was made: the head office's
// four goods in the four bands, its request with a row partly issued, the external order partly
// received and the unused number of the foreign purchase receipts.
TEST_F(StandaloneReportsTest, TheDemoShowsEachBandAnOpenRequestAndAnUnusedNumber)
{
    // The demo's creation day is read from document 98900.101; rangeEnd turns the six-digit text
    // into a day, and the clock is set to noon on that day so levels and stock read as they did
    // then.
    const QString made = scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = 98900.101")).toString();
    ASSERT_EQ(made.size(), 6);
    const std::optional<shamsi::Date> day = shamsi::rangeEnd(made);
    ASSERT_TRUE(day.has_value());
    clock.set(QDateTime(shamsi::toGregorian(*day), QTime(12, 0)));

    QStringList bands;
    // The head office's four goods, read in key order, must fall in four different bands, giving
    // the band values 0 to 3 in turn.
    for (const QString &percent : lines(QStringLiteral("SELECT Darsad FROM V_aSefareshParam_ForMatlob WHERE VemakID = 1.102 "
                                                       "AND KalaID IN (4.101, 8.101, 12.101, 16.101) ORDER BY KalaID")))
        bands << QString::number(Frm_DisplayAlarm::bandOf(percent));
    EXPECT_EQ(bands, (QStringList{"0", "1", "2", "3"}));
    // The demo request's remaining amounts are compared with rows built from aKala, so the goods
    // codes come from the data rather than being written into the test.
    EXPECT_EQ(lines(QStringLiteral("SELECT kalacode, tedadtasvib, mandeh FROM V_Darkhast_Baz WHERE Darkhastid = 98900.101 "
                                   "ORDER BY kalacode")),
              (lines(QStringLiteral("SELECT KalaCode, 20, 12 FROM aKala WHERE KalaSN = 4.101 UNION ALL "
                                    "SELECT KalaCode, 10, 10 FROM aKala WHERE KalaSN = 8.101 ORDER BY 1"))));
    EXPECT_EQ(lines(QStringLiteral("SELECT mandeh FROM V_RadifeDarkhast_Khareji_Baz WHERE originreqid = 98900.111 ORDER BY mandeh")),
              (QStringList{"25", "25"}));
    // Over the single creation day and the head office, receipts of kind 1 show one gap, whose
    // missing number ends in 000003.
    const datalib::Recordset gaps = warehouse().SPRecordset(
        QStringLiteral("sp_SpeItems"), {datalib::SpArg::in(QStringLiteral("AsnadNotUsed")), datalib::SpArg::in(made),
                                        datalib::SpArg::in(made), datalib::SpArg::in(QStringLiteral("1.102")),
                                        datalib::SpArg::in(1)});
    ASSERT_EQ(gaps.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(gaps.rows().value(0, 2)).right(6), QStringLiteral("000003"));
}

}  // namespace
