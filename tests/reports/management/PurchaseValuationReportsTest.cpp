// The price comparison of two periods, the registration-versus-valuation dates of purchases
// and the document dispatch list, driven offscreen as the administrator, and their two
// procedures as tables of cases. The fixture's receipts of the central warehouse (clock
// 1403/03/02): the range is Ordibehesht 1403 (31 days), so the earlier period is Farvardin.
// Goods 100001: 10 at 1000 in Farvardin (purchase); in Ordibehesht 20 at 1200 (purchase), 10
// at 1100 (foreign purchase) and 5 not valued; goods 100002 only in Ordibehesht (4 at 100);
// goods 100004 only in Farvardin. A temporary receipt and an issue in the range count nowhere.

#include "admin/AdminFixture.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "dataview/CXInterface.h"
#include "dataview/KeyList.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "reports/valuation/FrmRptErsalAsnad.h"
#include "reports/valuation/Frm_getDiffDayBetweenSanadDateAndRialDate.h"
#include "reports/valuation/Screens.h"
#include "reports/valuation/frmGetGheymat.h"
#include "support/ProcedureSpy.h"
#include "support/corpus/Corpus.h"
#include "support/gui/ColumnChooser.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using vemak::test::AdminTest;

namespace {

// One aSanad document of the fixture. The date is a stored yymmdd of the 1400s, and `gregorian`
// turns it into the clock's day. SetUp treats a type under 100 as inward, so that document's rows
// fill MeghdareVaredeh. Any other type makes its rows issues. The number is what the date report
// shows in its document-number column, for example 8490001.00.
struct PurchaseDoc {
    const char *key;
    int type;
    const char *date;
    int state;
    const char *warehouse;
    const char *counterparty;
    qint64 number;
};
// One aRadifeSanad row of a document. Its key is also used as the key of its aRialeSanad row. The
// value is the row's total money, not a unit rate: 24000 for 20 pieces is 1200 each, and 400 for 4
// is 100.
struct PurchaseRow {
    const char *key;
    const char *doc;
    const char *goods;
    int quantity;
    int value;  // 0: no money value
};

// Document 905 carries state 1 where the others carry 4, and document 906 has type 104. These are
// the two documents the procedures must leave out. Only 903 has the warehouse itself as its
// counterparty, which the counterparty filter of the date report relies on.
const PurchaseDoc kPurchaseDocs[] = {
    {"901.101", 1, "030110", 4, "1.101", "5.101", 8490001}, {"902.101", 1, "030205", 4, "1.101", "5.101", 8490002},
    {"903.101", 2, "030220", 4, "1.101", "1.101", 8490003}, {"904.101", 1, "030225", 4, "1.102", "5.101", 8490004},
    {"905.101", 1, "030215", 1, "1.101", "5.101", 8490005}, {"906.101", 104, "030215", 4, "1.101", "1.101", 8490006},
};
// Worked case for goods 1.101 (100001) in the range with every default transaction. The quantity
// is 20+10+5 = 35, and the unvalued 5 count here. The average uses only valued rows:
// (24000+11000)/30 = 1166.67. The saving is (1000-1166.67)*35 = -5833.33. Row 908 sits on the
// issue document and never reaches the comparison.
const PurchaseRow kPurchaseRows[] = {
    {"901.101", "901.101", "1.101", 10, 10000}, {"902.101", "901.101", "4.101", 7, 700},
    {"903.101", "902.101", "1.101", 20, 24000}, {"904.101", "902.101", "2.101", 4, 400},
    {"905.101", "903.101", "1.101", 10, 11000}, {"906.101", "904.101", "1.101", 5, 0},
    {"907.101", "905.101", "1.101", 50, 1000},  {"908.101", "906.101", "1.101", 0, 0},
};

class PurchaseValuationReports : public AdminTest {
protected:
    // Order matters here. Screens are registered before any test opens one. Every document is then
    // written before its rows, because each row looks up its document's type and date.
    void SetUp() override
    {
        AdminTest::SetUp();
        reports::registerValuationReportScreens();
        // Each document registered at 09:00 of its own day; its money values five days later,
        // the second value of a document a day after the first.
        for (const PurchaseDoc &d : kPurchaseDocs) {
            // The clock at insert time becomes the document's registration stamp. The date
            // report's registration column equals the document date because of this.
            clock.set(QDateTime(gregorian(d.date), QTime(9, 0)));
            warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                               "TarafeSanadID, Shomareh, Vaziyat, VaziyateMali, IUserId) "
                                               "VALUES (?, ?, ?, 1.101, ?, ?, ?, ?, ?, 1, 1)"),
                                {test::key(d.key), d.type, test::key(d.warehouse), QString::fromLatin1(d.date),
                                 QString::fromLatin1(d.date), test::key(d.counterparty), d.number, d.state});
        }
        // Counts the values already written for each document. A document's second valued row is
        // then stamped one day after its first.
        QMap<QString, int> valuedRows;
        for (const PurchaseRow &r : kPurchaseRows) {
            // docIndex falls back to the first document for an unknown key. Every row here names a
            // listed document, so the fallback never applies.
            const bool in = kPurchaseDocs[docIndex(r.doc)].type < 100;
            // An issue row gets a null inward quantity and an outward quantity of 3, whatever its
            // table quantity. Row 908 is written this way despite its 0.
            warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                               "MeghdareSadereh, IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                                {test::key(r.key), test::key(r.doc), test::key(r.goods), in ? QVariant(r.quantity) : QVariant(),
                                 in ? QVariant() : QVariant(3)});
            // With no aRialeSanad row, document 904 has no money date. Its row in the date report
            // then ends in two empty cells.
            if (!r.value)
                continue;
            // Post-increment gives 0 for a document's first valued row and 1 for its second.
            // Document 901 is valued on day 10+5 = 15 and again on 16. The date report shows
            // 1403/01/15, the earlier of the two.
            const int later = valuedRows[QString::fromLatin1(r.doc)]++;
            clock.set(QDateTime(gregorian(kPurchaseDocs[docIndex(r.doc)].date).addDays(5 + later), QTime(8, 0)));
            // The rial row reuses the row key both as its own key and as RadifeSanadID. This ties
            // each money value to exactly its row.
            warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                               "IUserId) VALUES (?, ?, ?, ?, 1)"),
                                {test::key(r.key), test::key(r.doc), test::key(r.key), r.value});
        }
        // The final clock is the day the screens take as today. Their default end dates, 030302
        // and 14030302, come from it.
        clock.set(QDateTime(QDate(2024, 5, 22), QTime(10, 30)));
        // Drops any message shown while seeding, so each test counts only the boxes it causes
        // itself.
        boxes.clear();
    }
    void TearDown() override
    {
        // The decimal test points the template at the program interface. Clearing it here keeps
        // the next test from inheriting that setting.
        if (core::session().gTemplate)
            core::session().gTemplate->setInterface(nullptr);
        AdminTest::TearDown();
    }

    // Linear search over the small document table. It returns 0, the first document, when no key
    // matches.
    static int docIndex(const char *key)
    {
        for (int i = 0; i < int(std::size(kPurchaseDocs)); ++i)
            if (qstrcmp(kPurchaseDocs[i].key, key) == 0)
                return i;
        return 0;
    }
    // A stored yymmdd of the 1400s as the Gregorian day.
    static QDate gregorian(const char *stored)
    {
        // For "030110", the year is 1400+3, the month is 1 and the day is 10.
        const QString s = QString::fromLatin1(stored);
        return shamsi::toGregorian({1400 + s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt()});
    }
    // A result's rows, the named columns of each joined by "|".
    static QStringList rowsOf(const datalib::Recordset &rs, const QStringList &columns)
    {
        QStringList out;
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = row.value(rs.rows().columnIndex(c));
                const bool text = v.typeId() == QMetaType::QString;
                cells << (dbvalue::isNull(v) ? QString() : text ? v.toString() : QString::number(v.toDouble(), 'f', 2));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // The procedure takes all three arguments as text. The transactions argument is a comma list
    // such as "1 , 2". The dates may be six or eight digits.
    datalib::Recordset gheymat(const QVariant &from, const QVariant &to, const QString &transactions)
    {
        return warehouse().SPRecordset(QStringLiteral("_sp_GetGheymat"),
                                       {datalib::SpArg::in(from, DbType::Text), datalib::SpArg::in(to, DbType::Text),
                                        datalib::SpArg::in(transactions, DbType::Text)});
    }
    // Processing events after the click lets the slot's work, and anything it posts, finish before
    // the test asserts.
    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types into whatever holds the focus, key by key, as the keyboard does.
    static void typeFocused(const QString &text)
    {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            QApplication::processEvents();
        }
    }
    static void pressFocused(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    // The window is activated first, because keyboard focus lands only in the active window. The
    // wait then makes sure focus really arrived before keys are sent.
    static void focus(QWidget *box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        QTest::qWaitFor([box] { return box->hasFocus(); });
        QApplication::processEvents();
    }
    // Chooses a combo's entry by typing its text, as a user does.
    static void chooseIn(datalib::DataCombo *combo, const QString &text)
    {
        focus(combo);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        typeFocused(text);
    }
    static datalib::FlexGrid &grid(reports::frmGetGheymat &s) { return *s.dataView()->FlexGrid(); }
    // Both dates are set as stored yymmdd text, then OK runs the report with whatever transactions
    // are marked.
    static void runFor(reports::frmGetGheymat &s, const char *from, const char *to)
    {
        s.fromDate()->setValue(QString::fromLatin1(from));
        s.toDate()->setValue(QString::fromLatin1(to));
        click(s.cmdOk);
    }
    // Reads the cell as the grid displays it, after column formatting, not as its raw value.
    static QString shownText(datalib::FlexGrid &g, int row, int col)
    {
        return g.Cell(datalib::FlexGrid::CellTextDisplay, row, col).toString();
    }
    // The search starts below the fixed header rows, in the bracketed goods-code column.
    static int goodsRow(datalib::FlexGrid &g, const QString &code)
    {
        return g.FindRow(code, g.FixedRows(), g.ColIndex(QStringLiteral("[كد كالا]")));
    }
};

// SarfeJooie is the saving column. In the cases it is empty whenever there is no earlier average.
const QStringList kGheymatColumns{"كد كالا", "مقدار رسيد", "ميانگين نرخ دوره قبل", "ميانگين نرخ", "SarfeJooie"};

TEST_F(PurchaseValuationReports, ThePriceComparisonComparesTheRangeWithThePeriodBeforeIt)
{
    // For "purchases only", 100001 has 20 valued plus 5 unvalued, giving 25. The average is
    // 24000/20 = 1200 and the saving is (1000-1200)*25 = -5000. Foreign purchases exist only in
    // Ordibehesht, so their earlier average is null. The fixture has no Esfand receipts, so the
    // Farvardin case has no earlier averages at all. An empty list and a reversed range both
    // return no rows.
    const struct {
        const char *what;
        QVariant from, to;
        QString transactions;
        QStringList rows;  // code | quantity | earlier average | average | saving
    } cases[] = {
        {"every default receipt", "030201", "030231", "1 , 2 , 3 , 5 , 7 , 8 , 10 , 11 , 18 ",
         {"100001|35.00|1000.00|1166.67|-5833.33", "100002|4.00||100.00|"}},
        {"purchases only", "030201", "030231", "1", {"100001|25.00|1000.00|1200.00|-5000.00", "100002|4.00||100.00|"}},
        {"foreign purchases have no earlier receipt", "030201", "030231", "2", {"100001|10.00||1100.00|"}},
        {"eight-digit dates", "14030201", "14030231", "1 , 2", {"100001|35.00|1000.00|1166.67|-5833.33", "100002|4.00||100.00|"}},
        {"Farvardin against Esfand: the goods only of Farvardin", "030101", "030131", "1",
         {"100001|10.00||1000.00|", "100004|7.00||100.00|"}},
        {"no transaction", "030201", "030231", "", {}},
        {"a range before its start", "030231", "030201", "1", {}},
    };
    // SCOPED_TRACE names the failing case, because all the cases share one assertion.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(gheymat(c.from, c.to, c.transactions), kGheymatColumns), c.rows);
    }
    // The goods name and unit are checked against the tables for key 1.101, the first row of the
    // purchases-only result.
    const datalib::Recordset rs = gheymat(QStringLiteral("030201"), QStringLiteral("030231"), QStringLiteral("1"));
    EXPECT_EQ(rowsOf(rs, {QStringLiteral("نام كالا"), QStringLiteral("واحد سنجش")}).value(0),
              scalar(QStringLiteral("SELECT k.Dsc + '|' + u.Dsc FROM aKala k JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = "
                                    "k.VahedeSanjeshID WHERE k.KalaSN = 1.101"))
                  .toString());
    // A null date and an empty date both make the procedure raise DbError, for either end of the
    // range.
    for (const QVariant &missing : {QVariant(), QVariant(QStringLiteral(""))}) {
        EXPECT_THROW(gheymat(missing, QStringLiteral("030231"), QStringLiteral("1")), DbError);
        EXPECT_THROW(gheymat(QStringLiteral("030201"), missing, QStringLiteral("1")), DbError);
    }
}

TEST_F(PurchaseValuationReports, TheDateReportListsFinalPurchasesWithTheDaysToTheirValue)
{
    // The interval column is the days from the registration date to the earliest money date. It is
    // 5 for every valued document, from the five-day offset in SetUp.
    const QStringList columns{"شماره سند", "تاريخ سند", "تاريخ ثبت", "تاريخ ريالي", "فاصله (روز)"};
    const QString first = QStringLiteral("8490001.00|1403/01/10|1403/01/10|1403/01/15|5.00");
    const QString second = QStringLiteral("8490002.00|1403/02/05|1403/02/05|1403/02/10|5.00");
    const QString foreign = QStringLiteral("8490003.00|1403/02/20|1403/02/20|1403/02/25|5.00");
    const QString unvalued = QStringLiteral("8490004.00|1403/02/25|1403/02/25||");
    // In the filters, 0 means open. The counterparty 5.101 drops the foreign purchase, whose
    // counterparty is 1.101. Warehouse 1.102 holds only document 904. Goods 100002 appears only in
    // document 902. A from-goods of 100002 with an open end keeps 901 (goods 100004) and 902. The
    // end date 030220 is inclusive, so 903 stays and 904 is left out.
    const struct {
        const char *what;
        QVariant from, to, counterparty, warehouse, fromGoods, toGoods;
        QStringList rows;
    } cases[] = {
        {"everything open", "030101", "030231", 0, 0, "0", "0", {first, second, foreign, unvalued}},
        {"a counterparty", "030101", "030231", dec("5.101").toString(), 0, "0", "0", {first, second, unvalued}},
        {"a warehouse", "030101", "030231", 0, dec("1.102").toString(), "0", "0", {unvalued}},
        {"a goods item only one receipt holds", "030101", "030231", 0, 0, "100002", "100002", {second}},
        {"a goods range from the second item", "030101", "030231", 0, 0, "100002", "0", {first, second}},
        {"the range's dates", "030201", "030220", 0, 0, "0", "0", {second, foreign}},
        {"eight digits", "14030201", "14030231", 0, 0, "0", "0", {second, foreign, unvalued}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Counterparty and warehouse go as decimals, while the goods codes go as text. This
        // matches the literal call the screen test expects.
        const datalib::Recordset rs = warehouse().SPRecordset(
            QStringLiteral("sp_getDiffDayBetweenSanadDateAndRialDate"),
            {datalib::SpArg::in(c.from, DbType::Text), datalib::SpArg::in(c.to, DbType::Text),
             datalib::SpArg::in(c.counterparty, DbType::Decimal), datalib::SpArg::in(c.warehouse, DbType::Decimal),
             datalib::SpArg::in(c.fromGoods, DbType::Text), datalib::SpArg::in(c.toGoods, DbType::Text)});
        EXPECT_EQ(rowsOf(rs, columns), c.rows);
    }
}

TEST_F(PurchaseValuationReports, TheDemoPurchasesWereValuedDaysAfterTheirRegistration)
{
    // DATEDIFF counts day boundaries from the document's registration stamp to its earliest rial
    // stamp. Only rows without a UDate are read.
    const datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT s.SanadSN, DATEDIFF(day, s.IDate, (SELECT MIN(m.IDate) FROM aRialeSanad m WHERE m.SanadID = "
                       "s.SanadSN)) AS Days FROM aSanad s "
                       "WHERE s.SanadSN BETWEEN 84001.101 AND 84004.101 AND s.UDate IS NULL ORDER BY s.SanadSN"));
    QStringList days;
    for (int r = 0; r < rs.recordCount(); ++r)
        days << dbvalue::toText(rs.rows().value(r, 1));
    // The purchase of three days ago is valued the day the folder is made, with the year's receipts.
    EXPECT_EQ(days, (QStringList{"6", "3", "9", "3"}));
}

TEST_F(PurchaseValuationReports, TheComparisonScreenSendsTheMarkedTransactionsOrTheNineDefaults)
{
    // The screen opens with today's fiscal start and today as its range, and shows the from-date
    // with slashes. Only enabled input transactions are listed, none marked. The grid has only its
    // header, because no query runs until OK.
    auto &s = openScreen<reports::frmGetGheymat>("frmGetGheymat");
    EXPECT_EQ(s.windowTitle(), reports::frmGetGheymat::kCaption);
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(s.toDate()->Value(), QStringLiteral("030302"));
    EXPECT_EQ(s.txtFDate1->text(), QStringLiteral("03/01/01"));
    EXPECT_TRUE(s.optWODigit->isChecked());
    EXPECT_EQ(s.lstVemak->count(), count(QStringLiteral("aTarakonesh"), QStringLiteral("Input = 1 AND Disabled = 0")));
    EXPECT_FALSE(s.lstVemak->selection().contains(true));
    EXPECT_EQ(grid(s).Rows(), grid(s).FixedRows()) << "nothing runs at load";

    // The spy records each procedure call as its name and arguments joined by "|", in call order.
    test::ProcedureSpy spy({QStringLiteral("_sp_GetGheymat")});
    runFor(s, "030201", "030231");
    // Clearing first makes every run send exactly the codes given. A code missing from the list is
    // skipped silently.
    const auto mark = [&s](std::initializer_list<int> codes) {
        s.lstVemak->clearSelection();
        for (int i = 0; i < s.lstVemak->count(); ++i)
            for (int code : codes)
                if (s.lstVemak->key(i) == Decimal(code))
                    s.lstVemak->setSelected(i, true);
    };
    // Marking 5 then 1 still sends "1 , 5". The list is sent in list order, not marking order.
    mark({5, 1});
    click(s.cmdOk);
    mark({1, 2, 3, 5, 7, 8, 10, 11, 18});
    click(s.cmdOk);
    // With nothing marked, the default string keeps its trailing space. A list built from marks
    // has no trailing space, and it drops 8 because 8 is not in the list.
    EXPECT_EQ(spy.calls(), (QStringList{"_sp_GetGheymat|030201|030231|1 , 2 , 3 , 5 , 7 , 8 , 10 , 11 , 18 ",
                                        "_sp_GetGheymat|030201|030231|1 , 5",
                                        "_sp_GetGheymat|030201|030231|1 , 2 , 3 , 5 , 7 , 10 , 11 , 18"}))
        << "the demo has no transaction 8";
    EXPECT_EQ(s.lastCall()->literal(), QStringLiteral("exec _sp_GetGheymat '030201','030231','1 , 2 , 3 , 5 , 7 , 10 , 11 , 18'"));
    EXPECT_GE(goodsRow(grid(s), QStringLiteral("100001")), grid(s).FixedRows());
    EXPECT_TRUE(s.PicG->isVisible());

    // A blank date: its message, and nothing runs.
    spy.clear();
    // Each date is blanked alone and then restored, so the second message is checked with a valid
    // from-date. The spy was cleared before, so an empty record proves neither click reached the
    // procedure.
    for (const auto &[date, text] : {std::pair{s.fromDate(), QStringLiteral("از تاريخ مشخص نشده است\n")},
                                     std::pair{s.toDate(), QStringLiteral("تا تاريخ مشخص نشده است\n")}}) {
        const QString was = date->Value();
        date->setValue(QString());
        boxes.clear();
        click(s.cmdOk);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, text);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
        EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical | os::MbRtlReading);
        date->setValue(was);
    }
    EXPECT_TRUE(spy.calls().isEmpty());
}

TEST_F(PurchaseValuationReports, TheDecimalChoiceFormatsTheNextRunAndTheColumnChoiceStays)
{
    auto &s = openScreen<reports::frmGetGheymat>("frmGetGheymat");
    runFor(s, "030201", "030231");
    datalib::FlexGrid &g = grid(s);
    const int code = g.ColIndex(QStringLiteral("[كد كالا]"));
    const int name = g.ColIndex(QStringLiteral("[نام كالا]"));
    const int average = g.ColIndex(QStringLiteral("[ميانگين نرخ]"));
    const int saving = g.ColIndex(QStringLiteral("SarfeJooie"));
    ASSERT_TRUE(code > 0 && name > 0 && average > 0 && saving > 0);
    // The columns are looked up by their bracketed names. A missing name returns a non-positive
    // index, so the ASSERT stops early.
    ASSERT_GE(goodsRow(g, QStringLiteral("100001")), g.FixedRows());
    // Each mode after the other: the switch alone leaves the grid as the last run made it.
    const struct {
        QRadioButton *option;
        const char *plain;
        const char *parenthesised;
        const char *averageText;
    } modes[] = {{s.optWODigit, "#,#", "(#,#)", "1,167"},
                 {s.optWDigit, "#,#.000", "(#,#.000)", "1,166.667"},
                 {s.optWODigit, "#,#", "(#,#)", "1,167"}};
    // Holds the format of the previous run. Each click of an option alone must leave this format
    // unchanged.
    QString shown = g.ColFormat(average);
    for (const auto &m : modes) {
        SCOPED_TRACE(m.plain);
        clickBox(m.option);
        EXPECT_EQ(g.ColFormat(average), shown) << "switching alone reformats nothing";
        click(s.cmdOk);
        shown = QString::fromLatin1(m.plain);
        const int r = goodsRow(g, QStringLiteral("100001"));
        EXPECT_EQ(g.ColFormat(average), shown);
        EXPECT_EQ(g.ColFormat(saving), QString::fromLatin1(m.parenthesised));
        EXPECT_EQ(g.ColFormat(code), QString());
        EXPECT_EQ(g.ColFormat(name), QString());
        EXPECT_EQ(shownText(g, r, code), QStringLiteral("100001"));
        EXPECT_EQ(shownText(g, r, average), QString::fromLatin1(m.averageText));
        EXPECT_TRUE(shownText(g, r, saving).contains(u'(')) << shownText(g, r, saving).toStdString();
    }

    // Hiding is checked on the very next run, and again on a freshly opened screen. The similarly
    // named current-average column must stay visible.
    const QString hidden = QStringLiteral("ميانگين نرخ دوره قبل");
    ASSERT_TRUE(test::flipColumnInChooser(s.cmdShowHideCols, hidden));
    EXPECT_TRUE(g.ColHidden(g.ColIndex(hidden)));
    click(s.cmdOk);
    EXPECT_TRUE(grid(s).ColHidden(grid(s).ColIndex(hidden))) << "the next run";
    auto &again = openScreen<reports::frmGetGheymat>("frmGetGheymat");
    runFor(again, "030201", "030231");
    EXPECT_TRUE(grid(again).ColHidden(grid(again).ColIndex(hidden))) << "after reopening";
    EXPECT_FALSE(grid(again).ColHidden(grid(again).ColIndex(QStringLiteral("ميانگين نرخ"))));

    // The command bar's Print prints the grid; EXCEL hands it to the export dialog.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    press(*again.dataView(), datalib::CmdPrint);
    EXPECT_NE(grid(again).findChild<datalib::GridReportCtrl *>(), nullptr);
    core::GridExportRequest asked;
    // The export dialog is swapped for a lambda that only records the request. It is reset right
    // after, so no later code calls a lambda holding a dead reference.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(again.cmdExcel);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.grid, grid(again).tableView());
    EXPECT_EQ(asked.rows, grid(again).Rows());
    EXPECT_EQ(asked.style, 1);
}

TEST_F(PurchaseValuationReports, TheDateReportSendsItsChoicesAsNumbers)
{
    // Adds goods coded with leading zeros, so the test can show how the screen sends such a code.
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, IsActive) "
                                       "VALUES (900.101, '00123', N'كالاي آزمون', 3.101, 1)"));
    auto &s = openScreen<reports::Frm_getDiffDayBetweenSanadDateAndRialDate>("Frm_getDiffDayBetweenSanadDateAndRialDate");
    // The default range is the fiscal month's first day through today, in eight digits. The combos
    // list every row of their tables.
    EXPECT_EQ(s.txtFDate->DateString(), QStringLiteral("14030301"));
    EXPECT_EQ(s.txtTDate->DateString(), QStringLiteral("14030302"));
    EXPECT_EQ(s.dcbVemak->count(), count(QStringLiteral("aVemak")));
    EXPECT_EQ(s.dcbTarafeSanad->count(), count(QStringLiteral("aTarafeSanad")));
    EXPECT_EQ(s.dcmbFKala->count(), count(QStringLiteral("aKala")));

    test::ProcedureSpy spy({QStringLiteral("sp_getDiffDayBetweenSanadDateAndRialDate")});
    s.txtFDate->setDateString(QStringLiteral("14030101"));
    click(s.Cmd_Ok);
    // The dates go unquoted as numbers. Empty filters go as 0 and '0'. All four final receipts
    // come back, because the range now starts in Farvardin.
    EXPECT_EQ(s.lastCall()->literal(),
              QStringLiteral("Exec sp_getDiffDayBetweenSanadDateAndRialDate 14030101,14030302,0,0,'0','0'"));
    EXPECT_EQ(s.dataView()->DataRows(), 4);
    EXPECT_GT(s.dataView()->FlexGrid()->ColWidth(2), 0);

    // A goods code with leading zeros; the from goods fills the blank to goods on leaving.
    chooseIn(s.dcmbFKala, QStringLiteral("00123 - كالاي آزمون"));
    s.dcbTarafeSanad->setBoundText(test::key("5.101"));
    s.dcbVemak->setBoundText(test::key("1.101"));
    focus(s.dcmbTKala);
    EXPECT_EQ(dbvalue::toText(s.dcmbTKala->BoundText()), QStringLiteral("00123"));
    click(s.Cmd_Ok);
    EXPECT_EQ(s.lastCall()->literal(),
              QStringLiteral("Exec sp_getDiffDayBetweenSanadDateAndRialDate 14030101,14030302,5.101,1.101,'123','123'"));
    EXPECT_EQ(s.dataView()->DataRows(), 0);
    ASSERT_EQ(spy.calls().size(), 2);
    // section(u'|', 5) takes the spy's record from its sixth field on. That is the from-goods and
    // to-goods arguments.
    EXPECT_EQ(spy.calls()[1].section(u'|', 5), QStringLiteral("123|123"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // A blank date: the message and no call; a date the server refuses: its text, then the
    // screen runs again.
    s.txtTDate->setDateString(QString());
    click(s.Cmd_Ok);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, reports::Frm_getDiffDayBetweenSanadDateAndRialDate::kMissingDate);
    EXPECT_TRUE(boxes.shown()[0].systemBox);
    EXPECT_EQ(spy.calls().size(), 2);
    boxes.clear();
    // The server refuses this date. Its message must quote the date, and the busy cursor must be
    // restored afterwards.
    s.txtTDate->setDateString(QStringLiteral("14031399"));
    click(s.Cmd_Ok);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("14031399"))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].flags, os::MbOkOnly);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // After restoring the date and clearing every filter, the screen runs again. No new message
    // appears, so boxes still holds only the refusal.
    s.txtTDate->setDateString(QStringLiteral("14030302"));
    chooseIn(s.dcmbFKala, QString());
    chooseIn(s.dcmbTKala, QString());
    s.dcbTarafeSanad->setBoundText(QVariant());
    s.dcbVemak->setBoundText(QVariant());
    click(s.Cmd_Ok);
    EXPECT_EQ(s.dataView()->DataRows(), 4);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(PurchaseValuationReports, TheDispatchListIsFilledWithTheKeyboard)
{
    auto &s = openScreen<reports::FrmRptErsalAsnad>("FrmRptErsalAsnad");
    datalib::FlexGrid &g = *s.VSFlexGrid1;
    EXPECT_EQ(s.windowTitle(), QStringLiteral("ارسال اسناد"));
    // Columns 3 and 4 are hidden key columns. Column 3 holds the key of column 1 and column 4 the
    // key of column 2, as col + 2 below shows.
    EXPECT_EQ(g.Rows(), 100);
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ((QStringList{g.TextMatrix(0, 0), g.TextMatrix(0, 1), g.TextMatrix(0, 2)}),
              (QStringList{"شماره سند", "نوع وماک", "نوع سند"}));
    // Widths are set in twips. The tolerance of 15 is one pixel at the 15 twips per pixel that the
    // combo-width check also divides by.
    for (const auto &[col, twips] : {std::pair{0, 1200}, std::pair{1, 2000}, std::pair{2, 4500}})
        EXPECT_NEAR(g.ColWidth(col), twips, 15) << "to the pixel, column " << col;
    EXPECT_TRUE(g.ColHidden(3) && g.ColHidden(4));
    EXPECT_EQ(s.dcbNoeVemak->count(), count(QStringLiteral("aNoeVemak")));
    EXPECT_EQ(s.dcbTarakonesh->count(), count(QStringLiteral("aTarakonesh")));
    EXPECT_FALSE(s.dcbNoeVemak->isVisible() || s.dcbTarakonesh->isVisible());

    // The number column takes plain typing into the cell. Return keeps the row and moves on to
    // column 1.
    g.setRow(1);
    g.setCol(0);
    focus(g.tableView());
    typeFocused(QStringLiteral("123"));
    pressFocused(Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("123"));
    EXPECT_EQ(g.Col(), 1) << "the number leads on to the warehouse type";

    const QString type = scalar(QStringLiteral("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = 2.101")).toString();
    const QString transaction = scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 5")).toString();
    // Return moves from column 1 to column 2 of the same row. From column 2 it moves to column 0
    // of the next row. The last row, 99, stays put. A text matching no entry still fills the cell,
    // leaves the key empty and moves on.
    const struct {
        int row;
        int col;
        datalib::DataCombo *combo;
        QString text;
        QString key;
        int nextRow;
        int nextCol;
    } steps[] = {{1, 1, s.dcbNoeVemak, type, QStringLiteral("2.101"), 1, 2},
                 {1, 2, s.dcbTarakonesh, transaction, QStringLiteral("5"), 2, 0},
                 {99, 2, s.dcbTarakonesh, transaction, QStringLiteral("5"), 99, 2},
                 {98, 1, s.dcbNoeVemak, QStringLiteral("بي نام"), QString(), 98, 2}};
    for (const auto &step : steps) {
        // Traces row*10+col, such as 12 or 992, to identify the step.
        SCOPED_TRACE(step.row * 10 + step.col);
        g.setRow(step.row);
        g.setCol(step.col);
        focus(g.tableView());
        // Any printable key opens the matching combo over the cell. The key's own text is then
        // replaced by chooseIn.
        typeFocused(QStringLiteral("x"));
        ASSERT_TRUE(step.combo->isVisible()) << "a key opens the combo over the cell";
        EXPECT_EQ(g.cellEditor(), nullptr) << "the grid's own editor stays closed";
        const QRect cell = g.tableView()->visualRect(g.modelIndex(step.row, step.col));
        // The combo is placed over its cell. Its top matches the cell's top mapped into the
        // screen, and its width is the column's twips divided by 15.
        EXPECT_EQ(step.combo->y(), g.tableView()->viewport()->mapTo(&s, cell.topLeft()).y());
        EXPECT_EQ(step.combo->width(), g.ColWidth(step.col) / 15);
        chooseIn(step.combo, step.text);
        pressFocused(Qt::Key_Return);
        EXPECT_FALSE(step.combo->isVisible());
        EXPECT_EQ(g.TextMatrix(step.row, step.col), step.text);
        EXPECT_EQ(g.TextMatrix(step.row, step.col + 2), step.key) << "the hidden key";
        EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(step.nextRow, step.nextCol));
    }
    // Editing never unhides the key columns.
    EXPECT_TRUE(g.ColHidden(3) && g.ColHidden(4));
}

TEST_F(PurchaseValuationReports, TheCorpusEntriesRunOnTheEmbeddedSchema)
{
    // Each corpus entry's placeholders are filled with fixture keys and dates. Every entry must
    // return at least one row. The seven entries of the three screens must all run.
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("frmGetGheymat"), QStringLiteral("FrmRptErsalAsnad"),
                                QStringLiteral("Frm_getDiffDayBetweenSanadDateAndRialDate")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry e = entry;
        e.text.replace(QStringLiteral("{txtFDate}"), QStringLiteral("14030101"))
            .replace(QStringLiteral("{txtTDate}"), QStringLiteral("14030231"))
            .replace(QStringLiteral("{dcbTarafeSanad key}"), QStringLiteral("5.101"))
            .replace(QStringLiteral("{dcbVemak key}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{dcmbFKala code}"), QStringLiteral("100001"))
            .replace(QStringLiteral("{dcmbTKala code}"), QStringLiteral("100002"));
        // concreteText turns the filled entry into the SQL that is executed against the fixture.
        const datalib::Recordset rs = warehouse().Execute(test::concreteText(e));
        EXPECT_GT(rs.recordCount(), 0);
        ++ran;
    }
    EXPECT_EQ(ran, 7);
}

}  // namespace
