// The stocktaking procedures on real data folders, called through the warehouse connection
// as the period and count screens call them: the state table of a period and of its
// counts, the lines a period gets from the documents and their tags, the book stock
// against the document screens' figure, and the duplicate check of a definition.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// The tests' own warehouse and period keys, apart from the demo's.
constexpr const char *kCountVemak = "32.101";
// The period key every helper defaults to, inserted per test by period(); it is also reused as a
// line key and a document key in other tables.
constexpr const char *kPeriod = "900.101";

// The five state columns of aVemakGardani in column order; the defaulted == lets EXPECT_EQ compare
// a whole stored row with a table row at once.
struct States {
    int vaziyat, v1, v2, v3, v4;
    bool operator==(const States &) const = default;
};

class Stocktaking : public ::testing::Test {
protected:
    // Each test starts by adding warehouse 32.101 (kCountVemak), which period(), document() and
    // the procedure calls all point at, so a test's rows never mix with the demo's warehouses.
    void SetUp() override
    {
        db->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) "
                                   "VALUES (32.101, 32, N'وماک شمارش', 0.101, 1)"));
    }

    // Defaults of 1 in every state column give a period whose definition is still temporary;
    // noeVemak defaults to type 1.101, the same type insertLines() and bookStock() pass.
    void period(const char *key, const char *date, int vaziyat = 1, int v1 = 1, int v2 = 1, int v3 = 1, int v4 = 1,
                const char *noeVemak = "1.101")
    {
        db->Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                   "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (?, '9', N'آزمون', ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {decValue(key), decValue(kCountVemak), decValue(noeVemak), QString::fromLatin1(date), vaziyat, v1, v2,
                     v3, v4});
    }
    // Leaving count1 empty binds a null Shomaresh1, which lines() and the end check treat as not
    // counted when the other counts are also null; a 0 is a count.
    void line(const char *key, const char *periodKey, int tag, const char *kala, const QVariant &count1 = {})
    {
        db->Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Shomaresh1) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {decValue(key), decValue(periodKey), tag, decValue(kala), count1});
    }
    // Each call takes the next m_number before use, so every inserted document gets its own
    // Shomareh.
    void document(const char *key, int type, const char *date, int vaziyat, const char *noeVemak = "1.101",
                  const char *vemak = kCountVemak)
    {
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, IUserId) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                    {decValue(key), type, decValue(vemak), decValue(noeVemak), ++m_number, QString::fromLatin1(date), vaziyat});
    }
    // The quantity goes to both the incoming and the outgoing column, so the document's type
    // decides the direction: the book stock test shows type 1 adding and type 104 subtracting.
    void goodsRow(const char *key, const char *sanad, const char *kala, int quantity)
    {
        db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                   "IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                    {decValue(key), decValue(sanad), decValue(kala), quantity, quantity});
    }

    // Reads the state row of one period in States order, for comparison with a case's expected
    // row.
    States states(const char *key = kPeriod)
    {
        const Recordset rs = db->Execute(
            QStringLiteral("SELECT Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = ?"),
            {decValue(key)});
        return {rs.rows().value(0, 0).toInt(), rs.rows().value(0, 1).toInt(), rs.rows().value(0, 2).toInt(), rs.rows().value(0, 3).toInt(),
                rs.rows().value(0, 4).toInt()};
    }

    // The code travels as an in-out Int16; what comes back in it is not checked, only the message,
    // which is empty when the step is accepted.
    QString changeVaziat(int code)
    {
        qint16 state = qint16(code);
        QString message;
        db->CallSP(QStringLiteral("_sp_ChangeSHomareshVaziat"),
                   {SpArg::in(decValue(kPeriod)), SpArg::inOut(state), SpArg::out(message)});
        return message;
    }
    // The count number is passed explicitly as Int16, and the message is returned even on success,
    // where the cases expect it to name the count made temporary.
    QString makeTemporary(int count)
    {
        QString message;
        db->CallSP(QStringLiteral("Sp_ChangeShomareshState"),
                   {SpArg::in(decValue(kPeriod)), SpArg::in(count, DbType::Int16), SpArg::out(message)});
        return message;
    }
    // result is the procedure's return value, which the tests read as the number of lines added;
    // lastTag is the in-out tag after the call; count is the output figure.
    struct Inserted {
        int result;
        qint32 lastTag;
        double count;
    };
    // The tag goes in as the first tag to use and comes back as the last one used, or unchanged
    // when nothing is added; count starts at -1 so a written value shows.
    Inserted insertLines(int firstTag, const char *key = kPeriod)
    {
        qint32 tag = firstTag;
        double count = -1;
        const int rc = db->CallSP(QStringLiteral("_sp_InsertShomareshKala"),
                                  {SpArg::in(decValue(key)), SpArg::in(decValue(kCountVemak)), SpArg::in(decValue("1.101")),
                                   SpArg::inOut(tag), SpArg::in(QStringLiteral("030320")),
                                   SpArg::out(count)});
        return {rc, tag, count};
    }
    // Writes Mojoodi on the period's lines for warehouse 32.101, type 1.101 and the period's own
    // date.
    void bookStock(const char *key = kPeriod)
    {
        db->CallSP(QStringLiteral("_sp_ClcMojoodiShomaresh"),
                   {SpArg::in(decValue(key)), SpArg::in(decValue(kCountVemak)), SpArg::in(decValue("1.101")),
                    SpArg::in(QStringLiteral("030320"))});
    }
    // Tag and goods code of each line of the period, in tag order, with its counts' nullness.
    QStringList lines(const char *key = kPeriod)
    {
        const Recordset rs = db->Execute(
            QStringLiteral("SELECT s.ShomarehBarg, k.KalaCode, CASE WHEN s.Shomaresh1 IS NULL AND s.Shomaresh2 IS NULL AND "
                           "s.Shomaresh3 IS NULL THEN 'uncounted' ELSE 'counted' END FROM aShomaresh s INNER JOIN aKala k "
                           "ON k.KalaSN = s.KalaID WHERE s.VemakGardaniID = ? ORDER BY s.ShomarehBarg"),
            {decValue(key)});
        QStringList out;
        // Each line becomes "tag:code:counted" or "tag:code:uncounted", so one list comparison
        // checks order, goods and count state together.
        for (int i = 0; i < rs.recordCount(); ++i)
            out << dbvalue::toText(rs.rows().value(i, 0)) + u':' + dbvalue::toText(rs.rows().value(i, 1)) + u':' +
                   dbvalue::toText(rs.rows().value(i, 2));
        return out;
    }

    // Member order matters: folder is built before the db_ initialiser opens a connection to its
    // server, and db is taken from db_ only after that.
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> db_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    Connection *db = db_.get();
    // Starting value for document numbers; document() increments it before each insert, so the
    // first document gets 1500000001.
    qint64 m_number = 1500000000;
};

// ------------------------------------------------------------------ the state table

enum class Lines { None, Uncounted, Counted };
// Which procedure a case calls: _sp_ChangeSHomareshVaziat with a step code, or
// Sp_ChangeShomareshState with a count number.
enum Proc { Change, MakeTemporary };

// One row of the state table. In the cases, code 0 starts (Vaziyat 1 to 4, Vaziyat4 1 to 2), codes
// 1 to 3 finalise counts, 4 cancels (Vaziyat4 to 3) and 5 ends (Vaziyat4 to 4).
struct StateCase {
    const char *step;
    Proc proc;
    int code;
    States stored;
    Lines lines;
    States expected;  // equal to stored when refused
    const char *message;  // a part of the message; nullptr: none (a change), "" with MakeTemporary never
};

// Combines the fixture with gtest parameters so each StateCase runs against a fresh data folder.
class StateTable : public Stocktaking, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTable, StepsAndRefusals)
{
    const StateCase &c = GetParam();
    SCOPED_TRACE(c.step);
    // The period is stored directly in the case's state so each step is tested alone, without
    // running the steps before it.
    period(kPeriod, "030320", c.stored.vaziyat, c.stored.v1, c.stored.v2, c.stored.v3, c.stored.v4);
    // Tag 1 is always counted (5); tag 2 holds 0 for Counted and null for Uncounted, which is the
    // tag the end refusal names.
    if (c.lines != Lines::None) {
        line("900.101", kPeriod, 1, "1.101", 5);
        line("901.101", kPeriod, 2, "2.101", c.lines == Lines::Counted ? QVariant(0) : QVariant());
    }
    const QString message = c.proc == Change ? changeVaziat(c.code) : makeTemporary(c.code);
    EXPECT_EQ(states(), c.expected);
    // A null message means the step must be accepted silently; otherwise only a part of the
    // refusal text is matched.
    if (c.message)
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    else
        EXPECT_EQ(message, QString());
}

// Stored states: {Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4}.
const StateCase kStateCases[] = {
    {"start", Change, 0, {1, 1, 1, 1, 1}, Lines::Uncounted, {4, 1, 1, 1, 2}, nullptr},
    {"start without lines", Change, 0, {1, 1, 1, 1, 1}, Lines::None, {1, 1, 1, 1, 1}, "درج نشده است"},
    {"start again", Change, 0, {4, 1, 1, 1, 2}, Lines::Uncounted, {4, 1, 1, 1, 2}, "قبلا شروع شده است"},
    {"finalise the first count", Change, 1, {4, 1, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 2}, nullptr},
    {"finalise the second count", Change, 2, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 4, 1, 2}, nullptr},
    {"finalise the final count", Change, 3, {4, 4, 4, 1, 2}, Lines::Counted, {4, 4, 4, 4, 2}, nullptr},
    {"finalise a count twice", Change, 1, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 2}, "قبلا نهايي شده است"},
    {"second before the first", Change, 2, {4, 1, 1, 1, 2}, Lines::Counted, {4, 1, 1, 1, 2}, "شمارش اول نهايي نشده است"},
    {"final before the second", Change, 3, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 2}, "شمارش دوم نهايي نشده است"},
    {"finalise before the start", Change, 1, {1, 1, 1, 1, 1}, Lines::Counted, {1, 1, 1, 1, 1}, "در حال اجرا نيست"},
    {"finalise after the end", Change, 1, {4, 1, 1, 1, 4}, Lines::Counted, {4, 1, 1, 1, 4}, "در حال اجرا نيست"},
    {"finalise a cancelled period", Change, 1, {4, 1, 1, 1, 3}, Lines::Counted, {4, 1, 1, 1, 3}, "در حال اجرا نيست"},
    {"cancel a running period", Change, 4, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 3}, nullptr},
    {"cancel an ended period", Change, 4, {4, 4, 4, 4, 4}, Lines::Counted, {4, 4, 4, 4, 3}, nullptr},
    {"cancel a started temporary period", Change, 4, {4, 1, 1, 1, 1}, Lines::Counted, {4, 1, 1, 1, 3}, nullptr},
    {"cancel before the start", Change, 4, {1, 1, 1, 1, 1}, Lines::Counted, {1, 1, 1, 1, 1}, "شروع نشده است"},
    {"cancel twice", Change, 4, {4, 1, 1, 1, 3}, Lines::Counted, {4, 1, 1, 1, 3}, "قبلا ابطال شده است"},
    {"cancel after the corrections", Change, 4, {4, 4, 4, 4, 5}, Lines::Counted, {4, 4, 4, 4, 5}, "سند صادر شده است"},
    {"cancel after the opening document", Change, 4, {4, 4, 4, 4, 6}, Lines::Counted, {4, 4, 4, 4, 6}, "سند صادر شده است"},
    {"end a running period", Change, 5, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 4}, nullptr},
    {"end a started temporary period", Change, 5, {4, 1, 1, 1, 1}, Lines::Counted, {4, 1, 1, 1, 4}, nullptr},
    {"end with a line never counted", Change, 5, {4, 1, 1, 1, 2}, Lines::Uncounted, {4, 1, 1, 1, 2}, "در تگ 2 شمارش نشده است"},
    {"end before the start", Change, 5, {1, 1, 1, 1, 1}, Lines::Counted, {1, 1, 1, 1, 1}, "شروع نشده است"},
    {"end twice", Change, 5, {4, 4, 4, 4, 4}, Lines::Counted, {4, 4, 4, 4, 4}, "در حال اجرا نيست"},
    {"end a cancelled period", Change, 5, {4, 1, 1, 1, 3}, Lines::Counted, {4, 1, 1, 1, 3}, "در حال اجرا نيست"},
    {"an unknown code", Change, 7, {4, 1, 1, 1, 2}, Lines::Counted, {4, 1, 1, 1, 2}, "تعريف نشده است"},
    {"first count temporary", MakeTemporary, 1, {4, 4, 1, 1, 2}, Lines::Counted, {4, 1, 1, 1, 2}, "شمارش اول موقت شد"},
    {"final count temporary", MakeTemporary, 3, {4, 4, 4, 4, 2}, Lines::Counted, {4, 4, 4, 1, 2}, "شمارش نهايي موقت شد"},
    {"first count under a final second", MakeTemporary, 1, {4, 4, 4, 1, 2}, Lines::Counted, {4, 4, 4, 1, 2},
     "شمارش دوم نهايي شده است"},
    {"second count under a final third", MakeTemporary, 2, {4, 4, 4, 4, 2}, Lines::Counted, {4, 4, 4, 4, 2},
     "شمارش نهايي نهايي شده است"},
    {"a count not final", MakeTemporary, 2, {4, 4, 1, 1, 2}, Lines::Counted, {4, 4, 1, 1, 2}, "شمارش دوم نهايي نشده است"},
    {"a count of an ended period", MakeTemporary, 3, {4, 4, 4, 4, 4}, Lines::Counted, {4, 4, 4, 4, 4}, "در حال اجرا نيست"},
    {"count 4", MakeTemporary, 4, {4, 4, 4, 4, 2}, Lines::Counted, {4, 4, 4, 4, 2}, "تعريف نشده است"},
};

// Runs StepsAndRefusals once per row of kStateCases.
INSTANTIATE_TEST_SUITE_P(Stocktaking, StateTable, ::testing::ValuesIn(kStateCases));

// With no period inserted, both procedures answer with a message rather than an error.
TEST_F(Stocktaking, AStateChangeOfAPeriodNotThereSaysSo)
{
    EXPECT_EQ(changeVaziat(0), QStringLiteral("وماک گرداني مورد نظر پيدا نشد"));
    EXPECT_EQ(makeTemporary(1), QStringLiteral("وماک گرداني مورد نظر پيدا نشد"));
}

// ------------------------------------------------------------------ lines and book stock

class PeriodLines : public Stocktaking {
protected:
    // Adds goods 900.101 with code '99', then one period and documents of 1403 around its day
    // 030320, some of which must be counted and some not.
    void SetUp() override
    {
        // The base SetUp must run first so warehouse 32.101 exists before the period and documents
        // that refer to it.
        Stocktaking::SetUp();
        // Goods whose code is shorter, so number order and text order differ.
        db->Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (900.101, '99', "
                                   "N'كالاي آزمون', 1.101)"));
        period(kPeriod, "030320");
        // 1403 up to the period's day, in the period's warehouse and type.
        document("900.101", 1, "030105", 4);  // final receipt
        goodsRow("900.101", "900.101", "2.101", 100);
        goodsRow("901.101", "900.101", "1.101", 40);
        goodsRow("902.101", "900.101", "900.101", 12);
        document("901.101", 104, "030210", 4);  // final issue
        goodsRow("903.101", "901.101", "2.101", 30);
        document("902.101", 104, "030301", 1);  // temporary issue
        goodsRow("904.101", "902.101", "1.101", 15);
        document("903.101", 1, "030302", 1);  // temporary receipt: moves, adds nothing available
        goodsRow("905.101", "903.101", "3.101", 9);
        // Not counted: after the day, the year before, another type, another warehouse.
        document("904.101", 1, "030321", 4);
        goodsRow("906.101", "904.101", "4.101", 5);
        goodsRow("907.101", "904.101", "2.101", 1000);
        document("905.101", 1, "021229", 4);
        goodsRow("908.101", "905.101", "5.101", 5);
        goodsRow("909.101", "905.101", "1.101", 1000);
        document("906.101", 1, "030110", 4, "2.101");
        goodsRow("910.101", "906.101", "6.101", 5);
        document("907.101", 1, "030110", 4, "1.101", "1.101");
        goodsRow("911.101", "907.101", "7.101", 5);
    }

    // The figure the document screens show: sp_GetVaredehSadereh for the same warehouse, type and
    // date, with a null fifth argument; available is the second output minus the third and fourth.
    Decimal available(const char *kala)
    {
        Decimal f[4];
        db->CallSP(QStringLiteral("sp_GetVaredehSadereh"),
                   {SpArg::in(decValue(kCountVemak)), SpArg::in(decValue("1.101")), SpArg::in(QStringLiteral("030320")),
                    SpArg::in(decValue(kala)), SpArg::in(QVariant()), SpArg::out(f[0]), SpArg::out(f[1]), SpArg::out(f[2]),
                    SpArg::out(f[3])});
        return f[1] - (f[2] + f[3]);
    }
    // -1 marks a goods with no line or a null Mojoodi, so a missing line never passes for a book
    // stock of 0.
    Decimal bookStockOf(const char *kala)
    {
        return dbvalue::toDecimal(db->Execute(QStringLiteral("SELECT Mojoodi FROM aShomaresh WHERE VemakGardaniID = ? AND KalaID = ?"),
                                              {decValue(kPeriod), decValue(kala)})
                                      .rows()
                                      .value(0, 0))
            .value_or(Decimal(-1));
    }
};

// Four goods moved up to the day: 2.101, 1.101, 900.101 and the temporary receipt's 3.101. Tags
// start at 5 and follow numeric code order, so '99' gets tag 5 and 100003 gets tag 8.
TEST_F(PeriodLines, TheGoodsThatMovedGetOneTagEachInCodeOrder)
{
    const Inserted first = insertLines(5);
    EXPECT_EQ(first.result, 4);
    EXPECT_EQ(first.lastTag, 8);
    EXPECT_DOUBLE_EQ(first.count, 4.0);
    EXPECT_EQ(lines(), (QStringList{"5:99:uncounted", "6:100001:uncounted", "7:100002:uncounted", "8:100003:uncounted"}));
    // Book stock starts at 0 until taken.
    EXPECT_EQ(bookStockOf("1.101"), Decimal());
}

// 2.101 already has a line and tag 41 is the highest in use, so only the other three goods are
// added, at 42 to 44, whatever first tag is asked for.
TEST_F(PeriodLines, AgainWithLinesTheTagsGoOnAndNothingRepeats)
{
    line("920.101", kPeriod, 3, "2.101");
    line("921.101", kPeriod, 41, "41.101");
    const Inserted again = insertLines(99);
    EXPECT_EQ(again.result, 3);
    EXPECT_EQ(again.lastTag, 44);
    EXPECT_EQ(lines(), (QStringList{"3:100002:uncounted", "41:200005:uncounted", "42:99:uncounted", "43:100001:uncounted",
                                    "44:100003:uncounted"}));
    // With every moved goods already lined, nothing is added, the result is 0 and the tag comes
    // back as passed.
    const Inserted nothing = insertLines(99);
    EXPECT_EQ(nothing.result, 0);
    EXPECT_EQ(nothing.lastTag, 99);
    EXPECT_EQ(lines().size(), 5);
}

// No document has type 3.101, so a period of that type gets no line.
TEST_F(PeriodLines, ATypeWithoutTurnoverGetsNoLine)
{
    period("901.101", "030320", 1, 1, 1, 1, 1, "3.101");
    const Inserted none = insertLines(1, "901.101");
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(lines("901.101"), QStringList());
}

// Traced: 2.101 is 100 received minus 30 issued, 70; 1.101 is 40 minus the temporary issue's 15,
// 25; 3.101 only has a temporary receipt, 0; 7.101 moved only in another warehouse, so its
// hand-set 77 is rewritten to 0.
TEST_F(PeriodLines, TheBookStockIsTheDocumentScreensAvailableFigure)
{
    insertLines(1);
    line("922.101", kPeriod, 9, "7.101");  // by hand: no movement here
    db->Execute(QStringLiteral("UPDATE aShomaresh SET Mojoodi = 77 WHERE KalaID = 7.101"));
    bookStock();
    const std::pair<const char *, const char *> expected[] = {
        {"2.101", "70"}, {"1.101", "25"}, {"900.101", "12"}, {"3.101", "0"}, {"7.101", "0"}};
    for (const auto &[kala, figure] : expected) {
        SCOPED_TRACE(kala);
        EXPECT_EQ(bookStockOf(kala), dec(figure));
        // The book stock must match the document screens' figure for every goods, not only the
        // worked ones.
        EXPECT_EQ(bookStockOf(kala), available(kala));
    }
}

// Vaziyat 4 with Vaziyat4 2 is a final definition; deleting 1.101's line leaves something
// insertLines() would add if it were allowed.
TEST_F(PeriodLines, AFinalDefinitionRefusesLinesAndBookStock)
{
    insertLines(1);
    db->Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat = 4, Vaziyat4 = 2 WHERE VemakGardaniSN = 900.101"));
    db->Execute(QStringLiteral("DELETE FROM aShomaresh WHERE KalaID = 1.101"));
    // Unlike the state procedures, these refusals arrive as a thrown DbError, so the call is
    // wrapped to read its message.
    const auto refused = [this](const std::function<void()> &call) {
        try {
            call();
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(refused([this] { insertLines(1); }).contains(QStringLiteral("نهايي شده است")));
    EXPECT_TRUE(refused([this] { bookStock(); }).contains(QStringLiteral("نهايي شده است")));
    // Still 3 lines and a 2.101 book stock of 0 show that neither refused call wrote anything.
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(bookStockOf("2.101"), Decimal());
}

// A period counted against a book stock never taken would issue its whole count as surplus: the
// start waits for the book stock, and for it again after a later document of the period's days.
TEST_F(PeriodLines, TheStartWaitsForTheBookStock)
{
    insertLines(1);
    // The lines exist but no book stock has been taken, so the start is refused and Vaziyat4 stays
    // 1.
    const QString refusal = changeVaziat(0);
    EXPECT_TRUE(refusal.contains(QStringLiteral("«ثبت موجودي»"))) << refusal.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 1);
    bookStock();
    // A later final receipt dated inside the period's days moves 2.101 (code 100002), so the
    // earlier book stock no longer stands.
    document("908.101", 1, "030315", 4);
    goodsRow("912.101", "908.101", "2.101", 6);
    EXPECT_TRUE(changeVaziat(0).contains(QStringLiteral("100002"))) << "the line of the goods received later";
    // Taking the book stock again lets the start pass with no message and moves Vaziyat4 to 2.
    bookStock();
    EXPECT_EQ(changeVaziat(0), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 900.101")).toInt(), 2);
}

// The demo's running count of the head office was started as the screen starts one: its
// definition final, its lines with their book stock, so it can be ended or cancelled.
TEST_F(Stocktaking, TheDemosRunningCountHasAWayOut)
{
    // The demo's period 2.101 is checked as started and with lines before it is cancelled with
    // code 4.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM aVemakGardani WHERE VemakGardaniSN = 2.101 AND Vaziyat = 4 AND Vaziyat4 = 2")).toInt(),
              1);
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 2.101")).toInt(), 0);
    qint16 code = 4;
    QString message;
    db->CallSP(QStringLiteral("_sp_ChangeSHomareshVaziat"), {SpArg::in(decValue("2.101")), SpArg::inOut(code), SpArg::out(message)});
    EXPECT_EQ(message, QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 2.101")).toInt(), 3);
}

TEST_F(Stocktaking, TheDuplicateCheckCountsPeriodsOfTheSameDefinitionButCancelledOnes)
{
    // Three periods in the test warehouse: 900.101 on 030320, 901.101 on the same day but
    // cancelled, and 902.101 on 030321.
    period("900.101", "030320");
    period("901.101", "030320", 4, 1, 1, 1, 3);
    period("902.101", "030321");
    const auto check = [this](const char *noeVemak, const QVariant &date) {
        return db->CallSP(QStringLiteral("Sp_CheckVemakGardaniInsert"),
                          {SpArg::in(decValue(kCountVemak)), SpArg::in(decValue(noeVemak)), SpArg::in(date)});
    };
    // 1, not 2, for 030320: the cancelled 901.101 is not counted.
    EXPECT_EQ(check("1.101", QStringLiteral("030320")), 1);
    EXPECT_EQ(check("1.101", QStringLiteral("030321")), 1);
    // No period on 030322 and none of type 2.101, so both checks count 0.
    EXPECT_EQ(check("1.101", QStringLiteral("030322")), 0);
    EXPECT_EQ(check("2.101", QStringLiteral("030320")), 0);
    // Cancelling 900.101 leaves no live period on 030320, so the check falls to 0.
    db->Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 3 WHERE VemakGardaniSN = 900.101"));
    EXPECT_EQ(check("1.101", QStringLiteral("030320")), 0);
}

}  // namespace
