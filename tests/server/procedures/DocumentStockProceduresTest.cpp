// The documents' figures and state changes on real data folders, called through the
// warehouse connection as the document, correction and permit screens call them: the stock
// figures, the open quantities of a reference, a notice and a request row, and the state
// change of a document. The documents are stored as the screens store them (the header,
// then its rows); the rows' copies of their header's fields are the server's.

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "server/engine/Session.h"
#include "support/StoredDateRanges.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Warehouses of the tests' own, so the demo's documents never meet them.
constexpr const char *kStockVemak = "30.101";
// SetUp inserts both warehouses into aVemak under these keys. The figures cases use kOtherVemak to
// show that a receipt of 1000 in another warehouse never enters kStockVemak's figures.
constexpr const char *kOtherVemak = "31.101";

// Fixture for every test here. Each test gets its own demo data folder and an open connection to
// it, clears the demo's documents, notices and requests, and adds the two test warehouses. The
// tests then store headers and rows through header() and row().
class DocumentStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests' own documents, notices and requests take the keys the demo's have.
        vemak->Execute(QStringLiteral("DELETE FROM aSanad"));
        vemak->Execute(QStringLiteral("DELETE FROM aBarnameh"));
        vemak->Execute(QStringLiteral("DELETE FROM tDarkhast"));
        // Both warehouses are active. Headers, notices, permits and requests in the tests name
        // 30.101 by this key.
        vemak->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) "
                                      "VALUES (30.101, 30, N'وماک آزمون', 0.101, 1), (31.101, 31, N'وماک آزمون دو', 0.101, 1)"));
    }

    // A header as the document screen stores it (number typed, so no series is involved).
    void header(const char *key, int type, const char *vemak, const char *noeVemak, const char *date, int vaziyat,
                const char *moaserDate = nullptr)
    {
        // Each header takes the next value of m_number as Shomareh, so no two headers of a test
        // share a number. A header without MoaserDate is counted by its Date: header 1.101, dated
        // 011010, counts on 011015. IUserId is always 1 here, so the later UUserId checks see only
        // what a state change wrote.
        vemak_->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                       "MoaserDate, Vaziyat, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                        {decValue(key), type, decValue(vemak), noeVemak ? decValue(noeVemak) : QVariant(), ++m_number,
                         QString::fromLatin1(date), moaserDate ? QVariant(QString::fromLatin1(moaserDate)) : QVariant(),
                         vaziyat});
    }

    // A goods row; `in` and `out` as the screens leave them, NULL where a side has none.
    void row(const char *key, const char *sanad, const char *kala, const QVariant &in, const QVariant &out,
             const char *marja = nullptr)
    {
        // Keys are bound as decimals through decValue. `marja` names the corrected row in
        // MarjaRadifeSanadID and stays empty for an ordinary row. The row is given no date,
        // warehouse or type; the figures tests change those on aSanad alone and expect the row to
        // follow.
        vemak_->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                       "MeghdareSadereh, MarjaRadifeSanadID, IUserId) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                        {decValue(key), decValue(sanad), decValue(kala), in, out, marja ? decValue(marja) : QVariant()});
    }

    // Declaration order matters: the initialiser of vemak_ calls folder.server(), and vemak reads
    // vemak_, so each must come after what it uses.
    TestDataFolder folder{TestDataFolder::WithDemo};
    // The connection is opened while the fixture is built, so SetUp and the helpers can execute at
    // once.
    std::unique_ptr<Connection> vemak_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    // Same connection as vemak_. SetUp and the tests use this pointer, and the helpers use vemak_.
    Connection *vemak = vemak_.get();
    // Pre-incremented by header(): the first header of a test gets 1400000001, the next
    // 1400000002.
    qint64 m_number = 1400000000;
};

// Wraps a whole quantity for the row helper. kNone stands for a side left empty.
QVariant qty(int n)
{
    return n;
}

// A default QVariant, passed wherever a side, a type, a date or the left-out row is to be empty.
const QVariant kNone;

// ------------------------------------------------------------------ stock figures

struct Figures {
    // The four figures, in the order sp_GetVaredehSadereh fills its out arguments.
    Decimal receivedTemporary, receivedFinal, issuedTemporary, issuedFinal;
    // Counts final receipts only, but both final and temporary issues, so a temporary issue
    // already holds its quantity and a temporary receipt does not. In the example: 100 − (20 + 30)
    // = 50, and the 5 received but not final is not added.
    Decimal available() const { return receivedFinal - (issuedTemporary + issuedFinal); }
};

// Takes the warehouse, warehouse type, day, goods item and one row to leave out (the row being
// edited), and returns the four out figures.
Figures figures(Connection &c, const QVariant &vemak, const QVariant &noeVemak, const QVariant &date, const QVariant &kala,
                const QVariant &leftOut)
{
    // Every figure starts at -9, so a figure the call does not write cannot pass for an expected
    // 0.
    Figures f{dec("-9"), dec("-9"), dec("-9"), dec("-9")};
    c.CallSP(QStringLiteral("sp_GetVaredehSadereh"),
             {SpArg::in(vemak), SpArg::in(noeVemak), SpArg::in(date), SpArg::in(kala), SpArg::in(leftOut),
              SpArg::out(f.receivedTemporary), SpArg::out(f.receivedFinal), SpArg::out(f.issuedTemporary),
              SpArg::out(f.issuedFinal)});
    return f;
}

// Adds the documents every figures test reads. Dates, types and warehouses are chosen so that each
// case below differs from the example by one condition.
class StockFigures : public DocumentStock {
protected:
    void SetUp() override
    {
        // Runs the shared SetUp first, so the demo's documents are gone before these keys are
        // used.
        DocumentStock::SetUp();
        // The example of the document screen: final receipts 100, receipts not final 5,
        // final issues 30, issues not final 20, all of 1401 in type 1.101.
        header("1.101", 1, kStockVemak, "1.101", "011010", 4);
        // Row keys match their header keys, except row 10.101, which lies in header 1.101 with
        // goods 2.101.
        row("1.101", "1.101", "1.101", qty(100), kNone);
        header("2.101", 1, kStockVemak, "1.101", "011011", 1);
        row("2.101", "2.101", "1.101", qty(5), kNone);
        header("3.101", 104, kStockVemak, "1.101", "011012", 4);
        row("3.101", "3.101", "1.101", kNone, qty(30));
        header("4.101", 104, kStockVemak, "1.101", "011013", 1);
        row("4.101", "4.101", "1.101", kNone, qty(20));
        // After the asked day; the year before (by date, and by effective date alone); the
        // year's opening stock in another warehouse type; another warehouse; other goods.
        header("5.101", 1, kStockVemak, "1.101", "011020", 4);
        row("5.101", "5.101", "1.101", qty(40), kNone);
        // Dated 001215, in the year before 010101, so this row only counts when a day of that year
        // is asked.
        header("6.101", 1, kStockVemak, "1.101", "001215", 4);
        row("6.101", "6.101", "1.101", qty(11), kNone);
        // Dated in 1401 but effective 001229. The cases show the effective date decides: the row
        // counts on 001229 (11 + 13 = 24) and never in 1401.
        header("7.101", 1, kStockVemak, "1.101", "010105", 4, "001229");
        row("7.101", "7.101", "1.101", qty(13), kNone);
        // Type 80 in warehouse type 2.101, dated on the year's first day. It counts only when no
        // type or type 2.101 is asked, which is where the extra 7 comes from.
        header("8.101", 80, kStockVemak, "2.101", "010101", 4);
        row("8.101", "8.101", "1.101", qty(7), kNone);
        header("9.101", 1, kOtherVemak, "1.101", "011010", 4);
        row("9.101", "9.101", "1.101", qty(1000), kNone);
        // 9 of goods 2.101 in final receipt 1.101. "Other goods" finds it, and leaving it out
        // while asking about goods 1.101 changes nothing.
        row("10.101", "1.101", "2.101", qty(9), kNone);
    }
};

TEST_F(StockFigures, FourFiguresOfAGoodsItemInItsWarehouseAndYear)
{
    // A non-null empty string. The cases show it acts like a null both as a type and as a left-out
    // row.
    const QVariant empty = QString();
    // With no type, the opening stock adds 7: 107 received and 107 − 50 = 57 available. Leaving
    // out row 3.101 drops the final issue (100 − 20 = 80). Leaving out row 2.101 drops only a
    // temporary receipt, so 50 stays. On 010101 only the opening stock of that day counts, so the
    // asked day is inside the range.
    const struct {
        const char *name;
        const char *vemak;
        QVariant noeVemak;
        QVariant date;
        const char *kala;
        QVariant leftOut;
        const char *receivedTemporary, *receivedFinal, *issuedTemporary, *issuedFinal, *available;
    } cases[] = {
        {"the example", kStockVemak, decValue("1.101"), u8("011015"), "1.101", empty, "5", "100", "20", "30", "50"},
        {"no type: the opening stock too", kStockVemak, kNone, u8("011015"), "1.101", empty, "5", "107", "20", "30", "57"},
        {"an empty type", kStockVemak, empty, u8("011015"), "1.101", kNone, "5", "107", "20", "30", "57"},
        {"the other type alone", kStockVemak, decValue("2.101"), u8("011015"), "1.101", empty, "0", "7", "0", "0", "7"},
        {"the edited final issue left out", kStockVemak, decValue("1.101"), u8("011015"), "1.101", decValue("3.101"), "5",
         "100", "20", "0", "80"},
        {"the edited receipt left out", kStockVemak, decValue("1.101"), u8("011015"), "1.101", decValue("2.101"), "0",
         "100", "20", "30", "50"},
        {"-1 leaves no row out", kStockVemak, decValue("1.101"), u8("011015"), "1.101", -1, "5", "100", "20", "30", "50"},
        {"a row of other goods left out", kStockVemak, decValue("1.101"), u8("011015"), "1.101", decValue("10.101"), "5",
         "100", "20", "30", "50"},
        {"a later day takes the later receipt", kStockVemak, decValue("1.101"), u8("011020"), "1.101", empty, "5", "140",
         "20", "30", "90"},
        {"the first day of the year", kStockVemak, kNone, u8("010101"), "1.101", empty, "0", "7", "0", "0", "7"},
        {"the year before, by effective dates", kStockVemak, decValue("1.101"), u8("001229"), "1.101", empty, "0", "24", "0",
         "0", "24"},
        {"a date as a number without its leading zero", kStockVemak, decValue("1.101"), 11015, "1.101", empty, "5", "100",
         "20", "30", "50"},
        {"a date in the long form", kStockVemak, decValue("1.101"), u8("1401/10/15"), "1.101", empty, "5", "100", "20", "30",
         "50"},
        {"another warehouse", kOtherVemak, decValue("1.101"), u8("011015"), "1.101", empty, "0", "1000", "0", "0", "1000"},
        {"other goods", kStockVemak, decValue("1.101"), u8("011015"), "2.101", empty, "0", "9", "0", "0", "9"},
        {"goods without rows", kStockVemak, decValue("1.101"), u8("011015"), "3.101", empty, "0", "0", "0", "0", "0"},
    };
    // Each case is a fresh call on the same data; no case changes what the next one reads.
    for (const auto &c : cases) {
        // Puts the case's name into every failure raised in this iteration.
        SCOPED_TRACE(c.name);
        // Keys go through decValue. The type, date and left-out row are passed in whatever form
        // the case gives: text, number, null or empty.
        const Figures f = figures(*vemak, decValue(c.vemak), c.noeVemak, c.date, decValue(c.kala), c.leftOut);
        EXPECT_EQ(f.receivedTemporary, dec(c.receivedTemporary));
        EXPECT_EQ(f.receivedFinal, dec(c.receivedFinal));
        EXPECT_EQ(f.issuedTemporary, dec(c.issuedTemporary));
        EXPECT_EQ(f.issuedFinal, dec(c.issuedFinal));
        // available() is recomputed from the four returned figures, so it checks them together.
        EXPECT_EQ(f.available(), dec(c.available));
    }
}

// A row follows its header: made final, moved to another day, another type, another year.
TEST_F(StockFigures, FiguresFollowTheHeaderAsItChanges)
{
    // Always asks for 011015 in type 1.101 with nothing left out, so each step below changes only
    // a header.
    const auto available = [this] {
        return figures(*vemak, decValue(kStockVemak), decValue("1.101"), u8("011015"), decValue("1.101"), kNone).available();
    };
    EXPECT_EQ(available(), dec("50"));
    // Receipt 2.101's 5 becomes final: 105 − 50 = 55.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 2.101"));
    EXPECT_EQ(available(), dec("55"));
    // Issue 3.101 moves past the asked day: 105 − 20 = 85.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET Date = '011016' WHERE SanadSN = 3.101"));
    EXPECT_EQ(available(), dec("85"));
    // Receipt 1.101 leaves the asked type: 5 − 20 = −15. The figure is allowed below zero.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET NoeVemakID = 2.101 WHERE SanadSN = 1.101"));
    EXPECT_EQ(available(), dec("-15"));
    // Issue 4.101's effective date falls in the year before, so its 20 drops out (5 − 0 = 5),
    // although its Date stays 011013.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '001230' WHERE SanadSN = 4.101"));
    EXPECT_EQ(available(), dec("5"));
}

// A document without an effective date asks for today's figures (the program's clock).
TEST_F(StockFigures, AnEmptyDateIsToday)
{
    // The fixed clock stands at 10:00 on the Gregorian day that shamsi::toGregorian gives for
    // 1401/10/15, the asked day of the example.
    const os::FixedClock at(QDateTime(shamsi::toGregorian(shamsi::Date{1401, 10, 15}), QTime(10, 0)));
    // While `scoped` lives, the program's clock is the fixed one, so the procedure's today is that
    // day.
    const os::ScopedClock scoped(at);
    // A null, an empty and a blank date must each give the example's 100 received and 50
    // available.
    for (const QVariant &date : {QVariant(), QVariant(QString()), QVariant(u8("  "))}) {
        const Figures f = figures(*vemak, decValue(kStockVemak), decValue("1.101"), date, decValue("1.101"), kNone);
        EXPECT_EQ(f.receivedFinal, dec("100"));
        EXPECT_EQ(f.available(), dec("50"));
    }
}

TEST_F(StockFigures, ADateThatIsNoDateIsRefused)
{
    try {
        figures(*vemak, decValue(kStockVemak), kNone, u8("011340"), decValue("1.101"), kNone);
        // Reached only if the call returned; the test passes only through a DbError.
        ADD_FAILURE() << "accepted";
    } catch (const DbError &e) {
        // The message quotes the date exactly as it was given.
        EXPECT_EQ(e.message(), u8("«011340» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد."));
    }
}

// The figures of one goods item are one range of the covering index, whatever is left out.
TEST_F(StockFigures, TheSumsAreOneRangeOfTheCoveringIndex)
{
    // A server session on the same data folder. Tracing its sqlite3 handle sees only the
    // statements this session runs, not those of `vemak`.
    std::unique_ptr<server::Session> session = folder.open();
    QStringList statements;
    // With SQLITE_TRACE_STMT the callback runs as each statement starts. It collects the
    // statement's SQL text, with its parameters unbound, so that text can be prepared again for
    // EXPLAIN below.
    sqlite3_trace_v2(
        session->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *stmt, void *) {
            const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt));
            if (sql)
                static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
            return 0;
        },
        &statements);
    // All four pairs of a null or given left-out row with a null or given type must take the same
    // single index range.
    for (const QVariant &leftOut : {QVariant(), decValue("3.101")}) {
        for (const QVariant &noeVemak : {QVariant(), decValue("1.101")}) {
            statements.clear();
            // Session::call takes typed arguments: the five inputs, in the procedure's order.
            QList<ProcArg> args{{DbType::Decimal, ParamDirection::In, decValue(kStockVemak)},
                                {DbType::Decimal, ParamDirection::In, noeVemak},
                                {DbType::Text, ParamDirection::In, u8("011015")},
                                {DbType::Decimal, ParamDirection::In, decValue("1.101")},
                                {DbType::Decimal, ParamDirection::In, leftOut}};
            // Four null out arguments receive the figures.
            for (int i = 0; i < 4; ++i)
                args.append({DbType::Decimal, ParamDirection::Out, QVariant()});
            session->call(QStringLiteral("sp_GetVaredehSadereh"), args);
            // The sum is recognised by its tsql_sum call. Exactly one such statement means the
            // four figures come from one query.
            const QStringList sums = statements.filter(QStringLiteral("tsql_sum"));
            ASSERT_EQ(sums.size(), 1) << statements.join(u'\n').toStdString();
            QStringList plan;
            sqlite3_stmt *stmt = nullptr;
            // Prepares EXPLAIN QUERY PLAN over the traced text. Column 3 of each result row is the
            // step's detail.
            ASSERT_EQ(sqlite3_prepare_v2(session->handle(), ("EXPLAIN QUERY PLAN " + sums.first()).toUtf8().constData(), -1,
                                         &stmt, nullptr),
                      SQLITE_OK);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
            sqlite3_finalize(stmt);
            // A single plan step means nothing beside the index search: no scan, sort or extra
            // table.
            ASSERT_EQ(plan.size(), 1) << plan.join(u'|').toStdString();
            // The "main." schema prefix is stripped before comparing. The search uses the row's
            // own copies of its header's warehouse and effective date, so the covering index alone
            // answers the sum.
            EXPECT_EQ(plan.first().remove(QStringLiteral("main.")),
                      QStringLiteral("SEARCH aRadifeSanad USING COVERING INDEX IX_aRadifeSanad_Mojoodi (KalaID=? AND "
                                     "SanadVemakID=? AND SanadMoaserDate>? AND SanadMoaserDate<?)"));
            // The row left out is read by its key, not by a scan.
            for (const QString &other : statements.filter(QStringLiteral("RadifeSanadSN")))
                EXPECT_FALSE(other.contains(QStringLiteral("tsql_sum")));
        }
    }
}

// ------------------------------------------------------------------ open quantities

Decimal openOnReference(Connection &c, const QVariant &row, const QVariant &side)
{
    Decimal open = dec("-9");
    // Takes the referenced row and the side of the asking correction (IN or OUT), and returns the
    // open quantity as an out argument.
    c.CallSP(QStringLiteral("sp_GetMeghdareMarja"), {SpArg::in(row), SpArg::in(side), SpArg::out(open)});
    return open;
}

// The rows to be corrected come with no MarjaRadifeSanadID. The corrections name them through the
// `marja` argument of row().
TEST_F(DocumentStock, AReferenceRowIsOpenForWhatEveryRowNamingItDidNotTake)
{
    // An issue of 50 corrected by a final issue correction of 10 and a temporary one of 15;
    // a receipt of 70 corrected by a final receipt correction of 20.
    header("1.101", 104, kStockVemak, "1.101", "040110", 4);
    row("1.101", "1.101", "1.101", kNone, qty(50));
    header("2.101", 81, kStockVemak, "1.101", "040111", 4);
    row("2.101", "2.101", "1.101", qty(10), kNone, "1.101");
    header("3.101", 81, kStockVemak, "1.101", "040112", 1);
    row("3.101", "3.101", "1.101", qty(15), kNone, "1.101");
    header("4.101", 1, kStockVemak, "1.101", "040110", 4);
    row("4.101", "4.101", "2.101", qty(70), kNone);
    header("5.101", 181, kStockVemak, "1.101", "040113", 4);
    row("5.101", "5.101", "2.101", kNone, qty(20), "4.101");
    // Issue row 1.101 asked on IN: 50 − (10 + 15) = 25. Asked on OUT, the same row gives 50.
    // Receipt row 4.101 asked on OUT: 70 − 20 = 50. The side is matched whatever its letter case
    // and surrounding blanks. An unnamed row gives its own 15, and a missing row gives 0.
    const struct {
        const char *name;
        const char *row;
        QVariant side;
        const char *open;
    } cases[] = {
        // The temporary correction holds its 15 as the final one holds its 10.
        {"issue row, asked by an issue correction", "1.101", u8("IN"), "25"},
        {"issue row, letter case and blanks", "1.101", u8(" in "), "25"},
        {"issue row, asked on the other side", "1.101", u8("OUT"), "50"},
        {"receipt row, asked by a receipt correction", "4.101", u8("OUT"), "50"},
        {"a row nobody names", "3.101", u8("IN"), "15"},
        {"a row that is not there", "99.101", u8("IN"), "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openOnReference(*vemak, decValue(c.row), c.side), dec(c.open));
    }
    // Making the temporary correction final changes nothing: it held its share already.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 3.101"));
    // Still 25: the final state adds no second share.
    EXPECT_EQ(openOnReference(*vemak, decValue("1.101"), u8("IN")), dec("25"));
    // Deleting it gives its share back.
    vemak->Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = 3.101"));
    // Only the final correction of 10 is left: 50 − 10 = 40.
    EXPECT_EQ(openOnReference(*vemak, decValue("1.101"), u8("IN")), dec("40"));
    // An empty side, a combined side and an unknown side each raise a DbError that quotes the side
    // given.
    for (const char *side : {"", "INOUT", "X"}) {
        SCOPED_TRACE(side);
        try {
            openOnReference(*vemak, decValue("1.101"), u8(side));
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), u8("جهت «%1» نادرست است؛ IN يا OUT بدهيد").arg(u8(side)));
        }
    }
}

TEST_F(DocumentStock, ANoticeRowIsOpenForWhatEveryReceiptOfItDidNotTake)
{
    // Notice 1.101 is final in warehouse 30.101. Its rows hold 100 of goods 1.101 and 35.5 of
    // goods 2.101.
    vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat) "
                                  "VALUES (1.101, 501, '040110', 30.101, 4)"));
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                  "VALUES (1.101, 1.101, 1.101, 100), (2.101, 1.101, 2.101, 35.5)"));
    header("1.101", 1, kStockVemak, "1.101", "040111", 4);
    row("1.101", "1.101", "1.101", qty(60), kNone);
    header("2.101", 1, kStockVemak, "1.101", "040112", 1);
    row("2.101", "2.101", "1.101", qty(30), kNone);
    header("3.101", 1, kStockVemak, "1.101", "040113", 4);
    row("3.101", "3.101", "2.101", qty(25), kNone);
    // All rows first name notice row 1.101. The next update then moves row 3.101 to notice row
    // 2.101 with ESVaziyat 2, so the two updates must run in this order.
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET RadifeBarnamehID = 1.101"));
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET RadifeBarnamehID = 2.101, ESVaziyat = 2 WHERE RadifeSanadSN = 3.101"));
    const struct {
        const char *name;
        const char *row;
        const char *open;
    } cases[] = {
        {"received in part by a final and a temporary receipt", "1.101", "10"},
        {"received only by a row being corrected, a fraction", "2.101", "35.5"},
        {"a row that is not there", "9.101", "0"},
    };
    // Notice row 1.101: 100 − (60 final + 30 temporary) = 10. Notice row 2.101 keeps its 35.5
    // because its only receipt, 25, has ESVaziyat 2 and is not counted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Decimal open = dec("-9");
        vemak->CallSP(QStringLiteral("sp_GetMeghdareBarnameh"), {SpArg::in(decValue(c.row)), SpArg::out(open)});
        EXPECT_EQ(open, dec(c.open));
    }
}

TEST_F(DocumentStock, ARequestRowRefusesWhatWouldExceedIt)
{
    // Request 1.101 is final in warehouse 30.101, with one row of 50 of goods 1.101. Both
    // production issues below, 20 final and 10 temporary, name that row.
    vemak->Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, FVemakID, Vaziat) "
                                  "VALUES (1.101, 7001, '040110', 30.101, 4)"));
    vemak->Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad) VALUES (1.101, 1.101, 1.101, 50)"));
    header("1.101", 106, kStockVemak, "1.101", "040111", 4);
    row("1.101", "1.101", "1.101", kNone, qty(20));
    header("2.101", 106, kStockVemak, "1.101", "040112", 1);
    row("2.101", "2.101", "1.101", kNone, qty(10));
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET DarkhastHaID = 1.101"));
    // The arguments are the row being edited (its own quantity is left out), the request row, the
    // wanted quantity and the open quantity out. `result` is what CallSP returns: 0 accepts and 1
    // refuses.
    const struct {
        const char *name;
        QVariant row;
        const char *request;
        QVariant quantity;
        int result;
        const char *open;
    } cases[] = {
        {"the edited row within the request", decValue("2.101"), "1.101", 30, 0, "30"},
        {"the edited row one above", decValue("2.101"), "1.101", 31, 1, "30"},
        {"a new row up to the request", decValue("0.101"), "1.101", 20, 0, "20"},
        {"a new row above it", decValue("0.101"), "1.101", decValue("20.5"), 1, "20"},
        {"no row key", QVariant(), "1.101", 21, 1, "20"},
        {"a request row that is not there", decValue("2.101"), "9.101", 1, 1, "0"},
    };
    // Editing row 2.101 leaves its 10 out: 50 − 20 = 30, so 30 passes and 31 is refused. A key
    // with no row, or no key at all, counts both rows: 50 − 30 = 20, so 20 passes and 20.5 or 21
    // is refused. A missing request row leaves 0 open and refuses even 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Decimal open = dec("-9");
        EXPECT_EQ(vemak->CallSP(QStringLiteral("sp_GetMeghdareDarkhast"),
                                {SpArg::in(c.row), SpArg::in(decValue(c.request)), SpArg::in(c.quantity), SpArg::out(open)}),
                  c.result);
        EXPECT_EQ(open, dec(c.open));
    }
}

// ------------------------------------------------------------------ state changes

struct StateCall {
    // Sent as the requested state and read back as the document's state after the call.
    short state;
    // Starts as "stale", so a call that leaves the message untouched cannot pass for one that
    // clears it.
    QString message;
    // In-out. Every case expects it back unchanged, as 2.
    int user = 2;
};

// Asks _sp_ChangeSanadVaziat_6 to move a document to the requested state, passing the state and
// the user in-out through the StateCall fields.
StateCall changeState(Connection &c, const char *sanad, short requested)
{
    StateCall call{requested, QStringLiteral("stale")};
    c.CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
             {SpArg::in(decValue(sanad)), SpArg::inOut(call.state), SpArg::out(call.message), SpArg::inOut(call.user)});
    return call;
}

TEST_F(DocumentStock, StateChangesAndTheirRefusals)
{
    // 1: a receipt ready to be made final; 2: without rows; 3: an issue with a row of 0 out
    // (its quantity in is not its side); 4: final; 5: final and with finance; 6: reserved.
    header("1.101", 1, kStockVemak, "1.101", "040110", 1);
    // Document 1.101 has a fraction, 0.5, on its second row and still goes final.
    row("1.101", "1.101", "1.101", qty(10), kNone);
    row("2.101", "1.101", "2.101", decValue("0.5"), kNone);
    header("2.101", 1, kStockVemak, "1.101", "040110", 1);
    header("3.101", 104, kStockVemak, "1.101", "040110", 1);
    row("3.101", "3.101", "1.101", kNone, qty(5));
    // The refusal for document 3.101 quotes the name that the demo data stores for goods 2.101.
    row("4.101", "3.101", "2.101", qty(5), qty(0));
    header("4.101", 104, kStockVemak, "1.101", "040110", 4);
    row("5.101", "4.101", "1.101", kNone, qty(5));
    header("5.101", 1, kStockVemak, "1.101", "040110", 4);
    // VaziyateMali 1 is set directly, with no aSanadeMali part, and every requested change to
    // 5.101 is refused with withFinance.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 5.101"));
    header("6.101", 1, kStockVemak, "1.101", "040110", 2);
    const QString withFinance = u8("سند به مالي ارسال شده است؛ وضعيت آن تغيير نمي كند");
    const struct {
        const char *name;
        const char *sanad;
        short requested;
        short back;  // the state argument as it comes back, and as stored
        QString message;
    } cases[] = {
        {"temporary without rows to final", "2.101", 4, 1, u8("سند رديفي ندارد و نهايي نمي شود")},
        {"temporary with a row of 0 on its side", "3.101", 4, 1,
         u8("مقدار صادره كالاي «اسيد سيتريك درجه دو» بايد بيشتر از صفر باشد؛ سند نهايي نشد")},
        {"temporary to finance", "1.101", 5, 1, u8("سند نهايي نشده است و به مالي ارسال نمي شود")},
        {"temporary to a state of no meaning", "1.101", 3, 1, u8("وضعيت 3 براي سند تعريف نشده است")},
        {"temporary to final", "1.101", 4, 4, QString()},
        {"final to final", "1.101", 4, 4, u8("سند قبلا نهايي شده است")},
        {"final to temporary", "4.101", 1, 4, u8("سند نهايي شده است و موقت نمي شود")},
        {"with finance to temporary", "5.101", 1, 4, withFinance},
        {"with finance to final", "5.101", 4, 4, withFinance},
        {"with finance to finance", "5.101", 5, 4, withFinance},
        {"reserved to temporary", "6.101", 1, 1, QString()},
        {"temporary to temporary", "6.101", 1, 1, QString()},
        {"a document that is not there", "99.101", 4, 4, u8("سند مورد نظر پيدا نشد")},
    };
    // The cases share data and run in order. "Temporary to final" makes 1.101 final, so the next
    // case on it is refused. 6.101 goes from reserved to temporary and is then asked for temporary
    // again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StateCall call = changeState(*vemak, c.sanad, c.requested);
        EXPECT_EQ(call.message, c.message);
        EXPECT_EQ(call.state, c.back);
        EXPECT_EQ(call.user, 2);
        // Reads NULL for a missing document, so the stored check below is skipped and only the
        // returned state, the requested 4, is compared.
        const QVariant stored = vemak->scalar(QStringLiteral("SELECT Vaziyat FROM aSanad WHERE SanadSN = ?"), {decValue(c.sanad)});
        if (!dbvalue::isNull(stored))
            EXPECT_EQ(stored.toInt(), c.back);
    }
    // Only the changes that went through name their user; no refusal handed anything to finance.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT UUserId FROM aSanad WHERE SanadSN = 1.101")).toInt(), 2);
    // Document 3.101 was refused, so its UUserId stays empty.
    EXPECT_TRUE(dbvalue::isNull(vemak->scalar(QStringLiteral("SELECT UUserId FROM aSanad WHERE SanadSN = 3.101"))));
    // No finance part exists in the test warehouse. Every move to state 5 was refused, and 5.101's
    // finance mark came from the update, not from a part.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanadeMali s INNER JOIN aSanad d ON d.SanadSN = s.SanadID "
                                           "WHERE d.VemakID = 30.101")).toInt(),
              0);
}

// Two temporary documents that each took the whole of one reference, notice, permit or request row,
// or of a product receipts' permit (stored before the row checks counted temporary documents): the one made final first is
// refused with the row check's message until the other gives its share back.
TEST_F(DocumentStock, FinalisingRefusesADocumentWhoseRowsTakeARowTwice)
{
    // A final issue of 50: two temporary issue corrections of 30 on its row.
    header("1.101", 104, kStockVemak, "1.101", "040110", 4);
    // Final issue row of 50. The two corrections below take 30 each on it: 60 in all.
    row("1.101", "1.101", "1.101", kNone, qty(50));
    header("2.101", 81, kStockVemak, "1.101", "040111", 1);
    row("2.101", "2.101", "1.101", qty(30), kNone, "1.101");
    header("3.101", 81, kStockVemak, "1.101", "040111", 1);
    row("3.101", "3.101", "1.101", qty(30), kNone, "1.101");
    // A notice row of 100: two temporary receipts of 60.
    vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat) "
                                  "VALUES (1.101, 501, '040110', 30.101, 4)"));
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                  "VALUES (1.101, 1.101, 2.101, 100)"));
    header("4.101", 1, kStockVemak, "1.101", "040111", 1);
    row("4.101", "4.101", "2.101", qty(60), kNone);
    header("5.101", 1, kStockVemak, "1.101", "040111", 1);
    row("5.101", "5.101", "2.101", qty(60), kNone);
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET RadifeBarnamehID = 1.101 WHERE RadifeSanadSN IN (4.101, 5.101)"));
    // A permit row of 40 (approved 40 of 45 asked): two temporary issues of 25.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, Date, FVemakID, Vaziat) VALUES (901.101, '040110', 30.101, 4)"));
    // The permit row allows its approved 40 (TedadTasvib), not the 45 asked. Two issues of 25 make
    // 50, over it, while one fits.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                  "VALUES (901.101, 901.101, 3.101, 45, 40)"));
    header("6.101", 104, kStockVemak, "1.101", "040111", 1);
    row("6.101", "6.101", "3.101", kNone, qty(25));
    header("7.101", 104, kStockVemak, "1.101", "040111", 1);
    row("7.101", "7.101", "3.101", kNone, qty(25));
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET MojavezHaID = 901.101 WHERE RadifeSanadSN IN (6.101, 7.101)"));
    // Stock for the issues: 100 of goods 3.101 received.
    header("8.101", 1, kStockVemak, "1.101", "040101", 4);
    // 100 received of goods 3.101 covers all four temporary issues of it (25 + 25 + 20 + 20 = 90),
    // so stock never refuses them.
    row("8.101", "8.101", "3.101", qty(100), kNone);
    // A request row of 30: two temporary production issues of 20.
    vemak->Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, Date, FVemakID, Vaziat) VALUES (901.101, '040110', 30.101, 4)"));
    // Request row of 30. Two production issues of 20 make 40, over it.
    vemak->Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad) VALUES (901.101, 901.101, 3.101, 30)"));
    header("9.101", 106, kStockVemak, "1.101", "040111", 1);
    row("9.101", "9.101", "3.101", kNone, qty(20));
    header("10.101", 106, kStockVemak, "1.101", "040111", 1);
    row("10.101", "10.101", "3.101", kNone, qty(20));
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET DarkhastHaID = 901.101 WHERE RadifeSanadSN IN (9.101, 10.101)"));
    // A product receipts' permit of 50 of goods 3.101 (approved, in two rows), asked in the
    // warehouse: two temporary receipts of 30.
    vemak->Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Mojavez) "
                                  "VALUES (901.101, 30.101, 1.101, 10, 1)"));
    // The aAccessVemak row above, for transaction 10 in this warehouse and type with Mojavez 1, is
    // the permit asked in the warehouse. The permit below is tied to the headers, not the rows.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, Date, FVemakID, Vaziat) VALUES (902.101, '040110', 30.101, 4)"));
    // The second permit row has no approved quantity.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                  "VALUES (902.101, 902.101, 3.101, 45, 40), (903.101, 902.101, 3.101, 10, NULL)"));
    header("11.101", 10, kStockVemak, "1.101", "040111", 1);
    row("11.101", "11.101", "3.101", qty(30), kNone);
    header("12.101", 10, kStockVemak, "1.101", "040111", 1);
    row("12.101", "12.101", "3.101", qty(30), kNone);
    // These headers name the permit through aSanad.MojavezID, unlike the row-level links above.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 902.101 WHERE SanadSN IN (11.101, 12.101)"));
    // `second` is the document made final first and refused. `first` is the other document, whose
    // rows are then deleted.
    const struct {
        const char *name;
        const char *second;
        const char *first;
        QString message;
    } cases[] = {
        {"reference row", "3.101", "2.101", u8("مقدار وارده نادرست است")},
        {"notice row", "5.101", "4.101", u8("مقدار وارده نادرست است")},
        {"permit row", "7.101", "6.101", u8("با توجه به مجوز مقدار صادره نادرست است ")},
        {"request row", "10.101", "9.101", u8("مقدار صادره بيشتر از مقدار درخواستي مي باشد")},
        {"product receipts' permit", "12.101", "11.101", u8("مجوز ثبت كالاي مورد نظر را نداريد.")},
    };
    // Each case uses its own documents and rows, so deleting one case's rows leaves the later
    // cases as they were.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Refused while the other document still holds its share. Both the returned and the stored
        // state stay 1.
        const StateCall refused = changeState(*vemak, c.second, 4);
        EXPECT_EQ(refused.message, c.message);
        EXPECT_EQ(refused.state, 1);
        EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT Vaziyat FROM aSanad WHERE SanadSN = ?"), {decValue(c.second)}).toInt(), 1);
        // The other document gives its share back: now the row holds what is left.
        vemak->Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = ?"), {decValue(c.first)});
        // With the other document's rows gone, one share fits: 30 of 50, 60 of 100, 25 of 40, 20
        // of 30, and 30 under the product receipts' permit.
        const StateCall made = changeState(*vemak, c.second, 4);
        EXPECT_EQ(made.message, QString());
        EXPECT_EQ(made.state, 4);
    }
}

// The send-to-finance call passes the state by value, as the document screen does.
TEST_F(DocumentStock, AFinalDocumentIsHandedToFinance)
{
    header("1.101", 104, kStockVemak, "1.101", "040110", 4);
    row("1.101", "1.101", "1.101", kNone, qty(5));
    // The finance part copies this TarafeSanadID, as checked below.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN = 1.101"));
    QString message = QStringLiteral("stale");
    int user = 3;
    // The state goes by value as SpArg::in(5), so nothing comes back through it; the outcome is
    // read from aSanad instead.
    vemak->CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                  {SpArg::in(decValue("1.101")), SpArg::in(5), SpArg::out(message), SpArg::inOut(user)});
    EXPECT_EQ(message, QString());
    Recordset doc = vemak->Execute(QStringLiteral("SELECT Vaziyat, VaziyateMali, UUserId FROM aSanad WHERE SanadSN = 1.101"));
    // Vaziyat stays 4 while VaziyateMali becomes 1, and UUserId takes the user passed, 3.
    EXPECT_EQ(doc.value(u"Vaziyat").toInt(), 4);
    EXPECT_EQ(doc.value(u"VaziyateMali").toInt(), 1);
    EXPECT_EQ(doc.value(u"UUserId").toInt(), 3);
    Recordset part = vemak->Execute(QStringLiteral("SELECT SanadeMaliSN, TarafeSanadID, TarakoneshID, IUserId FROM aSanadeMali "
                                                   "WHERE SanadID = 1.101"));
    // Exactly one finance part is made for the document.
    ASSERT_EQ(part.recordCount(), 1);
    // A key that does not convert becomes a default Decimal, which fails the checks below.
    const Decimal key = dbvalue::toDecimal(part.value(u"SanadeMaliSN")).value_or(Decimal());
    // Takes the fractional part: a key of 12.101 gives 12.101 − 12 = 0.101. The new key must end
    // in .101 and be at least 1.101.
    EXPECT_EQ(key - key.floor(), dec("0.101"));
    EXPECT_GE(key, dec("1.101"));
    EXPECT_EQ(dbvalue::toDecimal(part.value(u"TarafeSanadID")), dec("5.101"));
    // TarakoneshID is copied from the document (104), and IUserId is the caller's 3, not the
    // header's 1.
    EXPECT_EQ(part.value(u"TarakoneshID").toInt(), 104);
    EXPECT_EQ(part.value(u"IUserId").toInt(), 3);
    // Once with finance, the document's state stays.
    const StateCall again = changeState(*vemak, "1.101", 5);
    EXPECT_EQ(again.message, u8("سند به مالي ارسال شده است؛ وضعيت آن تغيير نمي كند"));
    // The refused second hand-over adds no part.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanadeMali WHERE SanadID = 1.101")).toInt(), 1);
    // A final document that kept a finance part from before is handed over with that part.
    header("2.101", 1, kStockVemak, "1.101", "040111", 4);
    row("2.101", "2.101", "1.101", qty(5), kNone);
    // A finance part, 7.101, already exists for document 2.101 before it is handed over.
    vemak->Execute(QStringLiteral("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarakoneshID) VALUES (7.101, 2.101, 1)"));
    EXPECT_EQ(changeState(*vemak, "2.101", 5).message, QString());
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT VaziyateMali FROM aSanad WHERE SanadSN = 2.101")).toInt(), 1);
    // The hand-over succeeds with the existing part, and no second part is added.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanadeMali WHERE SanadID = 2.101")).toInt(), 1);
}

}  // namespace
