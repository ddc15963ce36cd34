// The per-warehouse assignment procedures on the embedded server, called as the three
// assignment screens call them: ranges of goods and counterparty codes read as numbers, -1
// and -1 for every row, nothing added twice, the transaction types in use only, the period
// and deadlines of one pair changed, and the refusals that change nothing.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using datalib::SpArg;
using vemak::test::TestDataFolder;

namespace {

// Calls the per-warehouse assignment procedures on the test folder's server through a single
// connection per test and checks the rows they leave behind. The fixture's helpers read a scalar,
// a number or a first column, and turn a procedure's DbError into its message, so a refused call
// yields text and one that ran yields an empty string. range builds the five arguments of the
// goods and counterparty inserts, and period builds those of the transaction insert and update.
// Each test records counts or fingerprints of the tables first, calls the procedures, then
// compares, including a second call that must add nothing.
class AssignmentProceduresTest : public ::testing::Test {
protected:
    // The connection goes to the folder's server; conn is declared after folder, so it is
    // destroyed first.
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params).toInt(); }
    // A NULL or unreadable result becomes a default Decimal instead of failing the call.
    Decimal number(const QString &sql) { return dbvalue::toDecimal(conn->scalar(sql)).value_or(Decimal()); }
    // Reads the first column of each row as text, in the order the query returns them.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList values;
        const datalib::Recordset rs = conn->Execute(sql, params);
        for (const auto &row : rs.rows().rows)
            values << dbvalue::toText(row.value(0));
        return values;
    }
    // Calls a procedure; the server's message, or an empty text when it ran.
    QString call(const QString &procedure, const QList<SpArg> &args)
    {
        try {
            conn->CallSP(procedure, args);
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }
    // A range call of the goods or counterparty procedure, codes as the combos give them.
    QString range(const char *procedure, const char *vemak, const char *noeVemak, const QVariant &first, const QVariant &last)
    {
        return call(QString::fromLatin1(procedure),
                    {SpArg::in(decValue("0.101"), DbType::Decimal), SpArg::in(decValue(vemak), DbType::Decimal),
                     SpArg::in(decValue(noeVemak), DbType::Decimal), SpArg::in(first, first.typeId() == QMetaType::Int ? DbType::Int32 : DbType::Text),
                     SpArg::in(last, last.typeId() == QMetaType::Int ? DbType::Int32 : DbType::Text)});
    }
    // Only the sp_Insert procedures take the leading 0.101 argument; the update starts with the
    // pair. Deadlines go as doubles, so fractions such as 20.9 reach the server.
    QString period(const char *procedure, const char *vemak, const char *noeVemak, const QString &start, const QString &end,
                   double entry, double final)
    {
        QList<SpArg> args;
        if (QString::fromLatin1(procedure).startsWith(u"sp_Insert"))
            args << SpArg::in(decValue("0.101"), DbType::Decimal);
        args << SpArg::in(decValue(vemak), DbType::Decimal) << SpArg::in(decValue(noeVemak), DbType::Decimal) << SpArg::in(start, DbType::Text)
             << SpArg::in(end, DbType::Text) << SpArg::in(entry, DbType::Double) << SpArg::in(final, DbType::Double);
        return call(QString::fromLatin1(procedure), args);
    }
    // Adds a goods row with a given key and code text, so codes can be chosen whose text order
    // differs from their number order.
    void addGoods(const char *sn, const char *code)
    {
        conn->Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (?, ?, N'كالاي آزمايشي', 3.101)"),
                      {decValue(sn), QString::fromLatin1(code)});
    }

    TestDataFolder folder;
    std::unique_ptr<datalib::Connection> conn;
};

// The goods codes assigned to one pair, found by joining the assignment rows to aKala.
const QString kGoodsOfPair = QStringLiteral(
    "SELECT k.KalaCode FROM aKalaVemak kv INNER JOIN aKala k ON k.KalaSN = kv.KalaID WHERE kv.VemakID = ? AND kv.NoeVemakID = ?");

// Codes compared as text would put "10" before "9" and "0011" before "11", so each case below
// fails if the procedure compares texts.
TEST_F(AssignmentProceduresTest, AGoodsRangeTakesTheCodesBetweenAsNumbersOnceEach)
{
    // Codes whose text order is not their number order.
    addGoods("900.101", "9");
    addGoods("901.101", "10");
    addGoods("902.101", "95");
    addGoods("903.101", "0011");
    const struct {
        const char *what;
        const char *first;
        const char *last;
        QStringList added;
    } cases[] = {
        {"9 to 10 as numbers", "9", "10", {QStringLiteral("9"), QStringLiteral("10")}},
        {"leading zeros count for nothing", "11", "11", {QStringLiteral("0011")}},
        {"a range of one code", "95", "95", {QStringLiteral("95")}},
        {"ends that are no goods' codes", "96", "100002", {QStringLiteral("100001"), QStringLiteral("100002")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a pair without goods.
        conn->Execute(QStringLiteral("DELETE FROM aKalaVemak WHERE VemakID = 5.101 AND NoeVemakID = 3.101"));
        // Rows of other pairs, counted so only this call's additions are measured.
        const int others = count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak"));
        ASSERT_EQ(range("_sp_Insert_aKalaVemak", "5.101", "3.101", QString::fromLatin1(c.first), QString::fromLatin1(c.last)), QString());
        QStringList got = column(kGoodsOfPair, {decValue("5.101"), decValue("3.101")});
        got.sort();
        QStringList want = c.added;
        want.sort();
        EXPECT_EQ(got, want);
        const int added = count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak")) - others;
        // Every row added belongs to the pair, so the table grows by exactly the codes found.
        EXPECT_EQ(added, got.size());
        // Again: nothing more.
        ASSERT_EQ(range("_sp_Insert_aKalaVemak", "5.101", "3.101", QString::fromLatin1(c.first), QString::fromLatin1(c.last)), QString());
        // A repeated call with the same range must leave the count where the first call left it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak")) - others, added);
    }
}

// For goods and for both counterparty procedures, -1 and -1 must add every source row exactly
// once, with keys that continue the table's serials.
TEST_F(AssignmentProceduresTest, AllGoodsAndAllCounterpartiesComeOnceWithSerialKeysOfTheSite)
{
    const struct {
        const char *procedure;
        const char *table;
        const char *keyColumn;
        const char *refColumn;
        const char *source;
    } cases[] = {
        {"_sp_Insert_aKalaVemak", "aKalaVemak", "KalaVemakSN", "KalaID", "aKala"},
        {"_sp_Insert_aTarafeVemak1", "aTarafeVemak", "TarafeVemakSN", "TarafeSanadID", "aTarafeSanad"},
        {"_sp_Insert_aTarafeVemak", "aTarafeVemak", "TarafeVemakSN", "TarafeSanadID", "aTarafeSanad"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure);
        const QString table = QString::fromLatin1(c.table);
        const QString keyColumn = QString::fromLatin1(c.keyColumn);
        // The highest key given, counted before the pair's rows (an earlier case's) are deleted:
        // a deleted key is not given again.
        const Decimal topBefore = number(QStringLiteral("SELECT MAX(FLOOR(%1)) FROM %2").arg(keyColumn, table));
        ASSERT_GT(topBefore, Decimal(1));
        conn->Execute(QStringLiteral("DELETE FROM %1 WHERE VemakID = 1.102").arg(table));
        const int others = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID <> 1.102").arg(table));
        // -1 and -1 mean every row of the source table.
        ASSERT_EQ(range(c.procedure, "1.102", "1.101", -1, -1), QString());
        const int all = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(c.source)));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID = 1.102 AND NoeVemakID = 1.101").arg(table)), all);
        // The distinct references show that no source row was added twice.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE VemakID = 1.102").arg(QString::fromLatin1(c.refColumn), table)),
                  all);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID <> 1.102").arg(table)), others) << "no other pair touched";
        // The new keys follow on the factory's serials: .101, after the highest one given.
        for (const QString &k : column(QStringLiteral("SELECT %1 FROM %2 WHERE VemakID = 1.102").arg(keyColumn, table))) {
            const Decimal d = *Decimal::parse(k);
            // Each new key keeps the fractional part .101, e.g. 41.101 gives 41.101 - 41 = 0.101.
            EXPECT_EQ((d - d.floor()).toString(), QStringLiteral("0.101")) << k.toStdString();
            EXPECT_GT(d, topBefore) << k.toStdString();
        }
        // The keys are consecutive, so the highest integer part grows by exactly the rows added,
        // e.g. 40 before and 12 added gives 52.
        EXPECT_EQ(number(QStringLiteral("SELECT MAX(FLOOR(%1)) FROM %2").arg(keyColumn, table)), topBefore + Decimal(all));
        // A second time adds nothing.
        ASSERT_EQ(range(c.procedure, "1.102", "1.101", -1, -1), QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID = 1.102").arg(table)), all);
    }
    // After the last case, which reuses the pair, no counterparty row may carry a nonzero Mojavez.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeVemak WHERE VemakID = 1.102 AND Mojavez <> 0")), 0)
        << "an added counterparty needs no permit";
}

// As text "2002" sorts before "999", so only a numeric comparison takes 999 to 2002 as an ordered
// range.
TEST_F(AssignmentProceduresTest, ACounterpartyRangeTakesCodesAsNumbers)
{
    // A code below the demo's own counterparty codes, so it must come first in key order.
    conn->Execute(QStringLiteral("INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (900.101, '999', N'طرف آزمايشي')"));
    conn->Execute(QStringLiteral("DELETE FROM aTarafeVemak WHERE VemakID = 1.102"));
    ASSERT_EQ(range("_sp_Insert_aTarafeVemak", "1.102", "1.101", QStringLiteral("999"), QStringLiteral("2002")), QString());
    EXPECT_EQ(column(QStringLiteral("SELECT s.TarafeSanadCode FROM aTarafeVemak t INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = "
                                    "t.TarafeSanadID WHERE t.VemakID = 1.102 ORDER BY t.TarafeVemakSN")),
              (QStringList{QStringLiteral("999"), QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                           QStringLiteral("1004"), QStringLiteral("2001"), QStringLiteral("2002")}))
        << "in the order of the codes as numbers, 999 first";
}

// Each refusal returns the server's message, and the tables' counts taken before all the calls
// must still hold after them.
TEST_F(AssignmentProceduresTest, RefusedCallsSayWhyAndChangeNothing)
{
    const struct {
        const char *what;
        const char *procedure;
        const char *vemak;
        QVariant first;
        QVariant last;
        QString message;
    } cases[] = {
        {"goods: start after end", "_sp_Insert_aKalaVemak", "1.102", QStringLiteral("100010"), QStringLiteral("100002"),
         QStringLiteral("كد كالاي شروع از كد كالاي پايان بزرگتر است")},
        {"goods: not a code", "_sp_Insert_aKalaVemak", "1.102", QStringLiteral("10a"), QStringLiteral("100002"),
         QStringLiteral("كد كالا را مشخص نماييد")},
        {"goods: an empty code", "_sp_Insert_aKalaVemak", "1.102", QString(), QStringLiteral("100002"),
         QStringLiteral("كد كالا را مشخص نماييد")},
        {"goods: one end -1", "_sp_Insert_aKalaVemak", "1.102", -1, QStringLiteral("100002"), QStringLiteral("كد كالا را مشخص نماييد")},
        {"goods: no such warehouse", "_sp_Insert_aKalaVemak", "77.101", -1, -1, QStringLiteral("وماک و نوع وماک را مشخص نماييد")},
        {"counterparties: start after end", "_sp_Insert_aTarafeVemak", "1.102", QStringLiteral("3001"), QStringLiteral("1001"),
         QStringLiteral("كد طرف حساب شروع از كد طرف حساب پايان بزرگتر است")},
        {"counterparties: not a code", "_sp_Insert_aTarafeVemak", "1.102", QStringLiteral("x"), QStringLiteral("1001"),
         QStringLiteral("كد طرف حساب را مشخص نماييد")},
    };
    // Counted once before the loop, so any case that slipped a row in would show in the final
    // comparison.
    const int goods = count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak"));
    const int parties = count(QStringLiteral("SELECT COUNT(*) FROM aTarafeVemak"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(range(c.procedure, c.vemak, "1.101", c.first, c.last), c.message);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak")), goods);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeVemak")), parties);
}

// The insert must add one row for each transaction type that is enabled and below 9000, in Tartib
// order, and the update must change only the pair's dates and deadlines.
TEST_F(AssignmentProceduresTest, TheTransactionInsertAddsTheTypesInUseTheUpdateOnlyThePair)
{
    conn->Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE VemakID = 1.102"));
    // Even a pseudo-code that someone enabled stays out.
    conn->Execute(QStringLiteral("UPDATE aTarakonesh SET Disabled = 0 WHERE TarakoneshID = 9001"));
    ASSERT_EQ(period("sp_Insert_aVemakTarakonesh", "1.102", "1.101", QStringLiteral("040101"), QStringLiteral("041229"), 10, 20.9),
              QString());
    // Transaction types the insert should add: enabled, key below 9000, in Tartib order and then
    // by key.
    const QStringList inUse = column(QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE Disabled = 0 AND TarakoneshID < 9000 "
                                                    "ORDER BY Tartib, TarakoneshID"));
    // Keys rise in insertion order, so sorting by VemakTarakoneshId gives back the order the
    // procedure added the types in.
    EXPECT_EQ(column(QStringLiteral("SELECT TarakoneshId FROM aVemakTarakonesh WHERE VemakID = 1.102 ORDER BY VemakTarakoneshId")), inUse)
        << "in Tartib order";
    for (const char *never : {"12", "9001", "9002"})
        EXPECT_FALSE(inUse.contains(QString::fromLatin1(never))) << never;
    // Every added row must carry the given period, status 1, and 20 for the final deadline of
    // 20.9: the fraction is dropped, not rounded.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.102 AND (MinDate <> '040101' OR "
                                   "MaxDate <> '041229' OR MohlatVorood <> 10 OR MohlatNahaee <> 20 OR Status <> 1)")),
              0);
    // A second insert with other deadlines adds no rows and, by the count, only confirms none were
    // duplicated.
    ASSERT_EQ(period("sp_Insert_aVemakTarakonesh", "1.102", "1.101", QStringLiteral("040101"), QStringLiteral("041229"), 1, 1), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.102")), inUse.size()) << "nothing twice";

    // The update: the pair's dates and deadlines, nothing else, no other pair.
    conn->Execute(QStringLiteral("UPDATE aVemakTarakonesh SET Status = 0 WHERE VemakID = 1.102 AND TarakoneshId = 1"));
    // A fingerprint of every row of other pairs: key, period and entry deadline joined into one
    // text.
    const QStringList others = column(QStringLiteral(
        "SELECT CONVERT(varchar, VemakTarakoneshId) + MinDate + MaxDate + CONVERT(varchar, MohlatVorood) FROM aVemakTarakonesh "
        "WHERE VemakID <> 1.102 ORDER BY VemakTarakoneshId"));
    // 7.5 is stored as 7, and a period from "991201" to "000115" is accepted, so the year 00
    // counts as after 99.
    ASSERT_EQ(period("sp_Update_aVemakTarakonesh", "1.102", "1.101", QStringLiteral("991201"), QStringLiteral("000115"), 7.5, 30),
              QString())
        << "a period from 1399 into 1400";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.102 AND MinDate = '991201' AND "
                                   "MaxDate = '000115' AND MohlatVorood = 7 AND MohlatNahaee = 30")),
              inUse.size());
    // scalar returns the Status value itself, which must still be the 0 set before the update.
    EXPECT_EQ(count(QStringLiteral("SELECT Status FROM aVemakTarakonesh WHERE VemakID = 1.102 AND TarakoneshId = 1")), 0);
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT CONVERT(varchar, VemakTarakoneshId) + MinDate + MaxDate + CONVERT(varchar, MohlatVorood) FROM aVemakTarakonesh "
                  "WHERE VemakID <> 1.102 ORDER BY VemakTarakoneshId")),
              others);
}

// Both procedures refuse each bad period with the same message, and no stored period changes.
TEST_F(AssignmentProceduresTest, APeriodMustBeTwoRealDaysInOrder)
{
    const struct {
        const char *what;
        QString start;
        QString end;
        QString message;
    } cases[] = {
        {"start after end", QStringLiteral("031229"), QStringLiteral("030101"), QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است")},
        {"1400 before 1399", QStringLiteral("000101"), QStringLiteral("991229"), QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است")},
        {"empty start", QString(), QStringLiteral("031229"), QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد")},
        {"no such day", QStringLiteral("041230"), QStringLiteral("041229"), QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد")},
        {"eight digits", QStringLiteral("14030101"), QStringLiteral("031229"), QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد")},
        {"empty end", QStringLiteral("030101"), QString(), QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد")},
        {"slashes", QStringLiteral("030101"), QStringLiteral("03/12/29"), QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد")},
    };
    // Every stored period, in key order, compared after all the refused calls.
    const QStringList before = column(QStringLiteral("SELECT MinDate + MaxDate FROM aVemakTarakonesh ORDER BY VemakTarakoneshId"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *procedure : {"sp_Insert_aVemakTarakonesh", "sp_Update_aVemakTarakonesh"})
            EXPECT_EQ(period(procedure, "1.101", "1.101", c.start, c.end, 15, 15), c.message) << procedure;
    }
    EXPECT_EQ(column(QStringLiteral("SELECT MinDate + MaxDate FROM aVemakTarakonesh ORDER BY VemakTarakoneshId")), before);
    // 1403 is a leap year of the 33-year rule: its 30 Esfand is a day.
    EXPECT_EQ(period("sp_Update_aVemakTarakonesh", "1.101", "1.101", QStringLiteral("030101"), QStringLiteral("031230"), 15, 15), QString());
}

// A deadline is a number of days the column holds: never below 0, never past its range; a
// refused call changes no window.
TEST_F(AssignmentProceduresTest, DeadlinesAreDaysTheWindowCanHold)
{
    // The allowed upper bound is the largest 32-bit signed integer, 2147483647.
    const QString entry = QStringLiteral("مهلت ورود بايد عددي از 0 تا 2147483647 روز باشد");
    const QString final = QStringLiteral("مهلت نهايي بايد عددي از 0 تا 2147483647 روز باشد");
    const struct {
        const char *what;
        double entry;
        double final;
        QString message;
    } cases[] = {
        {"entry deadline below 0", -5, 15, entry},
        {"entry deadline past the column", 1e15, 15, entry},
        {"final deadline below 0", 15, -5, final},
        {"final deadline past the column", 15, 1e15, final},
        {"the column's last day", 2147483647, 0, QString()},
    };
    // Clears the 1.102 pair so the insert in the last case has rows to add.
    conn->Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE VemakID = 1.102"));
    const QString stored = QStringLiteral("SELECT CONVERT(varchar, VemakTarakoneshId) + MinDate + MaxDate + CONVERT(varchar, MohlatVorood) "
                                          "+ '/' + CONVERT(varchar, MohlatNahaee) FROM aVemakTarakonesh ORDER BY VemakTarakoneshId");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = column(stored);
        // The fourth character tells sp_Insert from sp_Update: the insert runs on the emptied
        // 1.102 pair, the update on the 1.101 pair that already has rows.
        for (const char *procedure : {"sp_Insert_aVemakTarakonesh", "sp_Update_aVemakTarakonesh"})
            EXPECT_EQ(period(procedure, procedure[3] == 'I' ? "1.102" : "1.101", "1.101", QStringLiteral("030101"),
                             QStringLiteral("031229"), c.entry, c.final),
                      c.message)
                << procedure;
        // Only a refused call must leave the stored rows unchanged; the last case is accepted.
        if (!c.message.isEmpty())
            EXPECT_EQ(column(stored), before);
    }
    // After the accepted last case, every row of the 1.101 pair holds the largest entry deadline
    // and a final deadline of 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND "
                                   "MohlatVorood = 2147483647 AND MohlatNahaee = 0")),
              count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.101 AND NoeVemakID = 1.101")));
}

}  // namespace
