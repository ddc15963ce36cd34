// The pricing run's procedures on a small year of two warehouse types: the valuation rule's
// rates and values (opening plus purchases, a return at its receipt's rate, a same-type and a
// cross-type transfer, a fixed row and a document handed to accounting kept, last year's
// closing rate, a half rounded to the even rial), a second run giving the same rows, the
// document check, the returns check, the non-binding and the without-invoice runs, a run
// killed halfway, and the texts by which a transfer receipt names its issue.

#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "platform/datalib/Connection.h"
#include "support/ChildProcess.h"
#include "support/corpus/Corpus.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <array>
#include <list>
#include <random>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

// One document of one row: key (document and row alike, serial + .101), transaction, warehouse,
// type, number, date, goods, quantity, the row's reference, sending side for transfers.
struct PricingDoc {
    int key, type;
    const char *vemak, *noe;
    int number;
    const char *date;
    const char *kala;
    const char *quantity;
    int marja = 0;              // reference row (returns, corrections)
    const char *ed = nullptr;   // EDVemakID and EDNoeVemakID, "w|t"
    const char *ref = nullptr;  // Shomareh1
};

// Type 1.101 is priced; type 2.101 sends goods 2 across. Money rows given beforehand: the
// inputs', the cross issue's, a fixed row and a row of a document handed to accounting.
const PricingDoc kPricingDocs[] = {
    {901, 80, "1.101", "1.101", 1, "030101", "1.101", "10"},
    {902, 80, "1.101", "1.101", 2, "030101", "4.101", "2"},
    {903, 1, "1.101", "1.101", 3, "030201", "1.101", "30"},
    {904, 101, "1.101", "1.101", 4, "030210", "1.101", "5", 903},
    {905, 104, "1.101", "1.101", 5, "030301", "1.101", "7"},
    {906, 105, "1.101", "1.101", 5001, "030305", "1.101", "3", 0, "2.101|1.101"},
    {907, 5, "2.101", "1.101", 7, "030306", "1.101", "3", 0, "1.101|1.101", "5001"},
    {908, 105, "1.101", "2.101", 7001, "030307", "2.101", "4", 0, "1.101|1.101"},
    {909, 5, "1.101", "1.101", 9, "030308", "2.101", "4", 0, "1.101|2.101", "7001"},
    {910, 104, "1.101", "1.101", 10, "030309", "2.101", "2"},
    {911, 104, "1.101", "1.101", 11, "030310", "2.101", "1"},
    {912, 104, "1.101", "1.101", 12, "030401", "3.101", "2"},
    {913, 104, "1.101", "1.101", 13, "030402", "4.101", "1"},
    {914, 104, "1.101", "1.101", 14, "030403", "4.101", "3"},
    {915, 104, "1.101", "1.101", 15, "030404", "1.101", "1"},
    {916, 1, "1.101", "1.101", 16, "021201", "3.101", "4"},
    {917, 104, "1.101", "1.101", 17, "030901", "1.101", "1"},
};

// Money rows before the run: row, value, fixed.
const struct {
    int row;
    const char *value;
    bool fixed;
} kPricingMoney[] = {{901, "1000", false}, {902, "5", false}, {903, "3600", false}, {908, "2000", false},
                     {911, "777", true},   {915, "55", false}, {916, "1000", false}};

QVariant pricingKey(int serial)
{
    return decValue(QByteArray(QByteArray::number(serial) + ".101").constData());
}

QVariant pricingScalar(Session &s, const QString &sql, const QVariantList &params = {})
{
    return s.execute(sql, params).resultSets.last().value(0, 0);
}

void pricingExec(Session &s, const QString &sql, const QVariantList &params = {})
{
    s.execute(sql, params);
}

void pricingBaseData(Session &s)
{
    pricingExec(s, QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (1.101, 11, N'وماک يك'), (2.101, 12, N'وماک دو')"));
    pricingExec(s, QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, Dsc) VALUES (1.101, N'مواد'), (2.101, N'قطعات')"));
    pricingExec(s, QStringLiteral("INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES (1.101, N'عدد')"));
    for (int t : {1, 5, 80, 101, 104, 105})
        pricingExec(s, QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES (?, ?)"), {t, QStringLiteral("نوع %1").arg(t)});
    for (int k = 1; k <= 5; ++k)
        pricingExec(s, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, St3) VALUES (?, ?, ?, 1.101, 1)"),
                    {pricingKey(k), QString::number(100000 + k), QStringLiteral("كالا %1").arg(k)});
    pricingExec(s, QStringLiteral("INSERT INTO aPricingType (PricingTypeSN, Dsc, NonBinding, WithoutFactor) VALUES "
                                  "(1, N'اصلي', 1, 0), (2, N'آخرين خريد', 1, 1), (3, N'استاندارد', 1, 1), (4, N'ميانگين خريد', 0, 1)"));
}

void pricingAddDoc(Session &s, const PricingDoc &d)
{
    const QStringList ed = QString::fromLatin1(d.ed ? d.ed : "|").split(u'|');
    const auto key = [](const QString &t) { return t.isEmpty() ? QVariant() : decValue(t.toLatin1().constData()); };
    pricingExec(s, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, EDVemakID, EDNoeVemakID, "
                                  "Shomareh1, MarjaSanadID, Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4)"),
                {pricingKey(d.key), d.type, decValue(d.vemak), decValue(d.noe), d.number, QString::fromLatin1(d.date), key(ed[0]),
                 key(ed[1]), d.ref ? QVariant(QString::fromLatin1(d.ref)) : QVariant(), d.marja ? pricingKey(d.marja) : QVariant()});
    const bool in = d.type < 100;
    pricingExec(s, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                  "MarjaRadifeSanadID) VALUES (?, ?, ?, ?, ?, ?)"),
                {pricingKey(d.key), pricingKey(d.key), decValue(d.kala), in ? decValue(d.quantity) : QVariant(),
                 in ? QVariant() : decValue(d.quantity), d.marja ? pricingKey(d.marja) : QVariant()});
}

void pricingAddMoney(Session &s, int row, const char *value, bool fixed = false)
{
    const bool in = pricingScalar(s, QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"), {pricingKey(row)}).toInt() < 100;
    pricingExec(s, QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                {pricingKey(row + 5000), pricingKey(row), pricingKey(row), in ? decValue(value) : QVariant(),
                 in ? QVariant() : decValue(value), fixed ? 1 : 0});
}

// The year: documents, the money rows given beforehand and a document handed to accounting.
void pricingYear(Session &s)
{
    pricingBaseData(s);
    for (const PricingDoc &d : kPricingDocs)
        pricingAddDoc(s, d);
    for (const auto &m : kPricingMoney)
        pricingAddMoney(s, m.row, m.value, m.fixed);
    pricingExec(s, QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 915.101"));
}

// The money rows by document row: "row in out" with " fixed" for a fixed one; keys left out.
QStringList pricingMoney(Session &s, const char *where = "1 = 1")
{
    QStringList out;
    const BatchResult r = s.execute(QStringLiteral("SELECT FLOOR(RadifeSanadID), GheymateVaredeh, GheymateSadereh, isfix FROM aRialeSanad "
                                                   "WHERE %1 ORDER BY RadifeSanadID, RialeSanadSN").arg(QLatin1String(where)));
    for (const auto &row : r.resultSets.last().rows)
        out << QStringLiteral("%1 %2 %3%4").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]),
                                               row[3].toInt() == 1 ? QStringLiteral(" fixed") : QString());
    return out;
}

QStringList pricingRows(const BatchResult &r, const QString &column)
{
    QStringList out;
    const ResultSet &rs = r.resultSets.last();
    for (int i = 0; i < rs.rowCount(); ++i)
        out << dbvalue::toText(rs.value(i, column));
    return out;
}

class PricingRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = folder.open();
        pricingYear(*s);
    }
    BatchResult run(const char *proc, const QVariantList &args)
    {
        QStringList marks;
        for (int i = 0; i < args.size(); ++i)
            marks << QStringLiteral("?");
        return s->execute(QStringLiteral("EXEC %1 %2").arg(QLatin1String(proc), marks.join(QStringLiteral(", "))), args);
    }
    BatchResult check(const QVariant &type = QStringLiteral("1.101"))
    {
        return run("spm_CheckRialeAsnad_7", {QStringLiteral("030630"), QString(), QString(), type});
    }
    void price(const QString &from = {}, const QString &to = {})
    {
        run("spm_INVCLC7", {QStringLiteral("1.101"), QStringLiteral("030630"), from, to});
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Session> s;
};

// Rates: goods 1 (10 at 100 opening, 30 at 120 bought, 5 returned at 120) 4000 / 35 =
// 114.285714; goods 2 crossed from the other type at 500; goods 3 without input this year at
// last year's closing 250; goods 4 opened at 2.5, so 1 and 3 out give 2.5 -> 2 and 7.5 -> 8.
const QStringList kPricedYear{
    "901 1000 ",  "902 5 ",   "903 3600 ", "904  600", "905  800",       "906  343", "907 343 ", "908  2000",
    "909 2000 ", "910  1000", "911  777 fixed", "912  500", "913  2", "914  8", "915  55", "916 1000 ",
};

TEST_F(PricingRun, ValuesTheYearByTheWeightedAverageAndASecondRunGivesTheSameRows)
{
    price();
    EXPECT_EQ(pricingMoney(*s), kPricedYear);
    const int rows = pricingScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad")).toInt();
    price();
    EXPECT_EQ(pricingMoney(*s), kPricedYear) << "the run replaces what it wrote";
    EXPECT_EQ(pricingScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad")).toInt(), rows);
}

// A receipt correction (181) of 1 of the same-type transfer receipt 907, which the run itself
// values (3 x 114.285714 = 343): the first run values it from 907 as that run writes it,
// 343 / 3 = 114.333333 -> 114, and leaves the goods' rate as it was (1 taken off at the rate
// keeps the rate); a second run gives the same rows, and the non-binding main rule the same
// value. The document check does not list it as waiting for a value.
TEST_F(PricingRun, ACorrectionOfARowTheRunValuesIsValuedByTheFirstRun)
{
    pricingExec(*s, QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES (181, N'اصلاح رسيد')"));
    pricingAddDoc(*s, {918, 181, "2.101", "1.101", 18, "030307", "1.101", "1", 907});
    QStringList expected = kPricedYear;
    expected << QStringLiteral("918  114");
    EXPECT_FALSE(pricingRows(check(), QStringLiteral("شماره سند")).contains(QStringLiteral("18")))
        << "the check does not wait for a value the run gives";
    price();
    EXPECT_EQ(pricingMoney(*s), expected);
    price();
    EXPECT_EQ(pricingMoney(*s), expected) << "a second run gives the same rows";
    run("SP_VPricingDoc", {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), 1, decValue("0.101")});
    EXPECT_EQ(dbvalue::toText(pricingScalar(*s, QStringLiteral("SELECT GheymateSadereh FROM aVPricingDoc WHERE RadifeSanadID = 918.101"))),
              QStringLiteral("114"));
}

// An issue of a goods item with neither a valued input this year nor a closing rate last
// year has no rate: its money row stays as it was, and every other row is priced as usual.
TEST_F(PricingRun, AnOutputWithoutAnyRateKeepsItsMoneyRow)
{
    pricingAddDoc(*s, {918, 104, "1.101", "1.101", 18, "030405", "5.101", "2"});
    pricingAddMoney(*s, 918, "70");
    price();
    EXPECT_EQ(pricingMoney(*s, "RadifeSanadID = 918.101"), QStringList{"918  70"});
    EXPECT_EQ(pricingMoney(*s, "RadifeSanadID <> 918.101"), kPricedYear);
}

TEST_F(PricingRun, AGoodsRangeAndAnEmptyTypeLimitWhatIsWritten)
{
    price(QStringLiteral("100004"), QString());
    EXPECT_EQ(pricingMoney(*s, "RadifeSanadID IN (913.101, 914.101, 905.101)"), (QStringList{"913  2", "914  8"}));
    EXPECT_EQ(pricingMoney(*s, "RadifeSanadID = 910.101"), QStringList{}) << "goods 2 lies outside the range";
    run("spm_INVCLC7", {QString(), QStringLiteral("030630"), QString(), QString()});
    EXPECT_EQ(pricingMoney(*s), kPricedYear) << "an empty type prices every type";
    EXPECT_THROW(run("spm_INVCLC7", {QStringLiteral("1.101"), QStringLiteral("030630"), QStringLiteral("12a"), QString()}), DbError);
}

// The check lists the documents whose input rows lack a value, one line each.
TEST_F(PricingRun, TheCheckListsDocumentsWithInputsWithoutValue)
{
    const struct {
        const char *name;
        int removed;  // money row taken away (0: none)
        QStringList numbers;
    } cases[] = {
        {"every input valued", 0, {}},
        {"a purchase without value, and its return", 903, {"3", "4"}},
        {"the cross issue without value", 908, {"9"}},
        {"an opening document without value", 901, {"1"}},
        {"a fixed output is no input", 911, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("BEGIN TRAN"));
        if (c.removed)
            s->execute(QStringLiteral("DELETE FROM aRialeSanad WHERE RadifeSanadID = ?"), {pricingKey(c.removed)});
        const BatchResult r = check();
        EXPECT_EQ(pricingRows(r, QStringLiteral("شماره سند")), c.numbers);
        EXPECT_EQ(pricingRows(r, QStringLiteral("تعداد رديف بدون ريال")), QStringList(c.numbers.size(), QStringLiteral("1")));
        for (const QString &key : pricingRows(r, QStringLiteral("HiddenSanadSN")))
            EXPECT_TRUE(key.endsWith(QStringLiteral(".101"))) << key.toStdString();
        s->execute(QStringLiteral("ROLLBACK"));
    }
    const BatchResult r = check();
    EXPECT_EQ(r.resultSets.last().columns.size(), 7);
    EXPECT_EQ(r.resultSets.last().columns[0].name, QStringLiteral("نوع سند"));
}

// A cross receipt names its issue by Shomareh1: the issue's number as text, blanks around it
// allowed. Each text against issue 123 (and two others at the ends of what a number may be):
// paired as the text comparison of the number pairs, else the receipt has no value and the
// check lists it; no text stops the run.
TEST_F(PricingRun, AReceiptNamesItsIssueByTheNumberAsText)
{
    pricingAddDoc(*s, {920, 105, "2.101", "2.101", 123, "030305", "5.101", "2", 0, "1.101|1.101"});
    pricingAddDoc(*s, {921, 5, "1.101", "1.101", 21, "030306", "5.101", "1", 0, "2.101|2.101"});
    pricingAddMoney(*s, 920, "700");
    const struct {
        qint64 issue;
        QVariant names;
        bool paired;
    } cases[] = {
        {123, QStringLiteral("123"), true},
        {123, QStringLiteral(" 123 "), true},
        {123, QStringLiteral("0123"), false},
        {123, QStringLiteral("+123"), false},
        {123, QStringLiteral("12a"), false},
        {123, QStringLiteral("1234567890123456789012345"), false},
        {123, QString(), false},
        {123, QVariant(), false},
        {123, QStringLiteral("123\t"), false},
        {123, QStringLiteral("1 23"), false},
        {123, QStringLiteral("-123"), false},
        {123, QStringLiteral("9223372036854775808"), false},
        {123, QStringLiteral("\u06F1\u06F2\u06F3"), false},
        {9223372036854775807LL, QStringLiteral("  9223372036854775807"), true},
        {-5, QStringLiteral("-5"), true},
        {0, QStringLiteral("0"), true},
        {0, QStringLiteral("-0"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names.isNull() ? std::string("NULL") : "'" + c.names.toString().toStdString() + "' against " + std::to_string(c.issue));
        s->execute(QStringLiteral("BEGIN TRAN"));
        pricingExec(*s, QStringLiteral("UPDATE aSanad SET Shomareh = ? WHERE SanadSN = 920.101"), {c.issue});
        pricingExec(*s, QStringLiteral("UPDATE aSanad SET Shomareh1 = ? WHERE SanadSN = 921.101"), {c.names});
        EXPECT_EQ(pricingScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aSanad i, aSanad s WHERE i.SanadSN = 920.101 AND s.SanadSN = 921.101 "
                                                   "AND CONVERT(varchar(20), i.Shomareh) = LTRIM(RTRIM(s.Shomareh1))"))
                      .toInt(),
                  c.paired ? 1 : 0)
            << "the text comparison pairs them so";
        EXPECT_EQ(pricingRows(check(), QStringLiteral("شماره سند")).contains(QStringLiteral("21")), !c.paired);
        EXPECT_NO_THROW(price());
        EXPECT_EQ(pricingMoney(*s, "RadifeSanadID = 921.101"), c.paired ? QStringList{"921 350 "} : QStringList{});
        EXPECT_EQ(pricingMoney(*s, "RadifeSanadID < 920.101"), kPricedYear);
        s->execute(QStringLiteral("ROLLBACK"));
    }
}

// The returns check: "1" or the first return that names no final document holding its goods.
TEST_F(PricingRun, TheReturnsCheckNamesTheFirstBadReturn)
{
    const struct {
        const char *name;
        const char *change;
        bool passes;
    } cases[] = {
        {"the return names its purchase", "SELECT 1", true},
        {"no reference", "UPDATE aSanad SET MarjaSanadID = NULL WHERE SanadSN = 904.101", false},
        {"a temporary reference", "UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 903.101", false},
        {"a reference without the goods", "UPDATE aRadifeSanad SET KalaID = 5.101 WHERE RadifeSanadSN = 903.101", false},
        {"a bad return of another type", "UPDATE aSanad SET MarjaSanadID = NULL, NoeVemakID = 2.101 WHERE SanadSN = 904.101", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("BEGIN TRAN"));
        s->execute(QString::fromLatin1(c.change));
        const QString answer = dbvalue::toText(run("SP_Sanad_Erja", {QStringLiteral("1.101"), QStringLiteral("030630")}).resultSets.last().value(0, 0));
        if (c.passes)
            EXPECT_EQ(answer, QStringLiteral("1"));
        else
            EXPECT_EQ(answer, QStringLiteral("سند برگشتي شماره 4 تاريخ 1403/02/10 به سند نهايي حاوي كالاهاي آن ارجاع نشده است"));
        s->execute(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(dbvalue::toText(run("SP_Sanad_Erja", {QVariant(), QVariant()}).resultSets.last().value(0, 0)), QStringLiteral("1"))
        << "NULL: every type up to today";
}

// The non-binding run writes its own table only, replacing the scope's rows of its method.
TEST_F(PricingRun, TheNonBindingRunWritesOnlyItsOwnTable)
{
    pricingExec(*s, QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (1.101, 1.101, 3, 150)"));
    const QStringList money = pricingMoney(*s);
    const struct {
        int method;
        QStringList rows;  // "row fee in out" of goods 1 rows 903-905
    } cases[] = {
        {1, {"903 120 3600 ", "904 120  600", "905 114.285714  800"}},
        {2, {"903 120 3600 ", "904 120  600", "905 120  840"}},
        {3, {"903 150 4500 ", "904 150  750", "905 150  1050"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        for (int twice = 0; twice < 2; ++twice)
            run("SP_VPricingDoc", {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), c.method, decValue("0.101")});
        QStringList got;
        const BatchResult r = s->execute(QStringLiteral("SELECT FLOOR(RadifeSanadID), Fee, GheymateVaredeh, GheymateSadereh FROM aVPricingDoc "
                                                        "WHERE PricingTypeID = ? AND RadifeSanadID IN (903.101, 904.101, 905.101) "
                                                        "ORDER BY RadifeSanadID"),
                                         {c.method});
        for (const auto &row : r.resultSets.last().rows)
            got << QStringLiteral("%1 %2 %3 %4").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]),
                                                     dbvalue::toText(row[3]));
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(pricingScalar(*s, QStringLiteral("SELECT COUNT(*) FROM aVPricingDoc WHERE PricingTypeID = ? AND RadifeSanadID = 905.101"),
                                 {c.method})
                      .toInt(),
                  1)
            << "a second run replaces the first";
    }
    EXPECT_EQ(pricingMoney(*s), money) << "no money row changes";
    EXPECT_THROW(run("SP_VPricingDoc", {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), 4, decValue("0.101")}),
                 DbError)
        << "the mean purchase rate is not a non-binding method";
}

// The without-invoice run values the unvalued receipts that no invoice covers, by method.
TEST_F(PricingRun, TheWithoutInvoiceRunValuesOnlyUnvaluedReceiptsWithoutInvoice)
{
    pricingAddDoc(*s, {930, 1, "1.101", "1.101", 30, "030501", "1.101", "10"});
    pricingAddDoc(*s, {931, 1, "1.101", "1.101", 31, "030502", "1.101", "5"});
    pricingAddDoc(*s, {932, 1, "1.101", "1.101", 32, "030503", "5.101", "5"});
    pricingAddDoc(*s, {933, 80, "1.101", "1.101", 33, "030101", "5.101", "5"});
    pricingExec(*s, QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, SanadID, RadifeSanadID, Meghdar) "
                                   "VALUES ('31', 9.111, 931.101, 931.101, 5)"));
    pricingExec(*s, QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (1.101, 1.101, 1403, 130)"));
    const struct {
        int method;
        QStringList rows;
    } cases[] = {{2, {"930 1200 "}}, {3, {"930 1300 "}}, {4, {"930 1200 "}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        s->execute(QStringLiteral("BEGIN TRAN"));
        const QStringList before = pricingMoney(*s, "RadifeSanadID < 930");
        run("SP_PricingDocWithoutFactor", {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), c.method, decValue("0.101")});
        EXPECT_EQ(pricingMoney(*s, "RadifeSanadID >= 930"), c.rows) << "invoiced, unpriced and opening receipts are left";
        EXPECT_EQ(pricingMoney(*s, "RadifeSanadID < 930"), before);
        s->execute(QStringLiteral("ROLLBACK"));
    }
    EXPECT_THROW(run("SP_PricingDocWithoutFactor", {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), 1,
                                                    decValue("0.101")}),
                 DbError);
}

// The site argument of the two runs that write rows of their own follows the key contract:
// NULL or 0 numbers in the connection's site, a bare fraction in that site; a negative,
// whole, over-precise or non-numeric one is refused in Persian and nothing is written.
// The run keys its new money rows after the site's last serial: where the last of them would
// be a key the key column cannot hold exactly (2^43 and above), the run is refused in Persian
// and no money row changes; a serial with room left prices as usual.
TEST_F(PricingRun, ARunWhoseNewKeysTheColumnCannotHoldChangesNothing)
{
    const struct {
        const char *lastSerial;
        bool refused;
    } cases[] = {{"8796093022200", true}, {"8796093022100", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastSerial);
        pricingExec(*s, QStringLiteral("DELETE FROM _vemak_serials WHERE TableName = 'aRialeSanad'"));
        pricingExec(*s, QStringLiteral("INSERT INTO _vemak_serials (TableName, Site, Serial) VALUES ('aRialeSanad', 101, %1)")
                            .arg(QLatin1String(c.lastSerial)));
        const QStringList before = pricingMoney(*s);
        QString refusal;
        try {
            price();
        } catch (const DbError &e) {
            refusal = e.message();
        }
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("كليد تازه اي در اين محل نمانده است"))) << refusal.toStdString();
            EXPECT_EQ(pricingMoney(*s), before);
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(pricingMoney(*s), kPricedYear);
            EXPECT_LT(pricingScalar(*s, QStringLiteral("SELECT MAX(RialeSanadSN) FROM aRialeSanad")).toDouble(), 8796093022208.0);
        }
    }
}

TEST_F(PricingRun, TheSiteArgumentOfTheWritingRunsFollowsTheKeyContract)
{
    // A receipt of goods 1 with no money row and no invoice: the without-invoice run values it.
    pricingAddDoc(*s, {930, 1, "1.101", "1.101", 30, "030501", "1.101", "10"});
    s->setSerialKeys(true, dec("0.102"));
    const struct {
        const char *proc;
        int method;
        QString keys;  // the keys the run writes
    } runs[] = {{"SP_VPricingDoc", 1, QStringLiteral("SELECT VPricingDocSN FROM aVPricingDoc")},
                {"SP_PricingDocWithoutFactor", 2, QStringLiteral("SELECT RialeSanadSN FROM aRialeSanad WHERE RadifeSanadID >= 930")}};
    const struct {
        const char *name;
        QVariant site;
        const char *fraction;  // nullptr: refused
    } sites[] = {{"NULL", QVariant(), "0.102"},
                 {"0", decValue("0"), "0.102"},
                 {"another site", decValue("0.101"), "0.101"},
                 {"a negative site", decValue("-0.101"), nullptr},
                 {"a whole number", decValue("5"), nullptr},
                 {"four places", decValue("0.1015"), nullptr},
                 {"not a number", QStringLiteral("abc"), nullptr}};
    const auto keysOf = [this](const QString &sql) {
        QStringList keys;
        const BatchResult read = s->execute(sql);
        for (const auto &row : read.resultSets.last().rows)
            keys << dbvalue::toText(row[0]);
        keys.sort();
        return keys;
    };
    for (const auto &r : runs) {
        for (const auto &site : sites) {
            SCOPED_TRACE(std::string(r.proc) + ": " + site.name);
            s->execute(QStringLiteral("BEGIN TRAN"));
            const QStringList before = keysOf(r.keys);
            QString refusal;
            try {
                run(r.proc, {QStringLiteral("1.101"), QStringLiteral("030630"), QString(), QString(), r.method, site.site});
            } catch (const DbError &e) {
                refusal = e.message();
            }
            const QStringList after = keysOf(r.keys);
            if (!site.fraction) {
                EXPECT_TRUE(refusal.contains(QStringLiteral("كليد")) || refusal.contains(QStringLiteral("پارامتر"))) << refusal.toStdString();
                EXPECT_EQ(after, before) << "nothing written";
            } else {
                EXPECT_EQ(refusal, QString());
                EXPECT_FALSE(after.isEmpty());
                for (const QString &key : after) {
                    const Decimal d = Decimal::parse(key).value_or(Decimal());
                    EXPECT_EQ((d - d.floor()).normalized().toString(), QString::fromLatin1(site.fraction)) << key.toStdString();
                }
            }
            s->execute(QStringLiteral("ROLLBACK"));
        }
    }
}

// A year whose documents name each other across the scopes: the run's values of a type are
// read by the rows that name them (cross receipts, corrections, returns). Each case is priced
// one type at a time and then every type at once, each run twice: the second run writes the
// rows the first wrote, row for row, and the values are those worked out by hand. Types 1.101
// and 2.101; the money rows of the inputs are given.
struct PricingChainCase {
    const char *name;
    std::vector<PricingDoc> docs;
    std::vector<std::pair<int, const char *>> money;
    QStringList typeRuns;      // the types run one at a time, in this order
    QStringList typeListed;    // what the check of each lists before its run
    QStringList afterTypeRuns;  // the money rows then
    QStringList afterEveryType;
};

const PricingChainCase kPricingChainCases[] = {
    // 2.101 sends 4 of its 10 at 1,000 (10,000): 4,000. 1.101 receives them (the issue's
    // value), takes 1 off by a correction of that receipt (4,000 / 4 = 1,000), and holds 6
    // at 1,500: (9,000 + 4,000 - 1,000) / (6 + 4 - 1) = 1,333.333333, so 5 out = 6,667. In
    // key order 1.101 would come first and read an issue not valued yet.
    {"a correction of a cross receipt",
     {{1001, 80, "2.101", "2.101", 1001, "030101", "1.101", "10"},
      {1002, 105, "2.101", "2.101", 7001, "030201", "1.101", "4", 0, "1.101|1.101"},
      {1003, 5, "1.101", "1.101", 1003, "030202", "1.101", "4", 0, "2.101|2.101", "7001"},
      {1004, 80, "1.101", "1.101", 1004, "030101", "1.101", "6"},
      {1005, 181, "1.101", "1.101", 1005, "030203", "1.101", "1", 1003},
      {1006, 104, "1.101", "1.101", 1006, "030301", "1.101", "5"}},
     {{1001, "10000"}, {1004, "9000"}},
     {"2.101", "1.101"},
     {},
     {"1001 10000 ", "1002  4000", "1003 4000 ", "1004 9000 ", "1005  1000", "1006  6667"},
     {"1001 10000 ", "1002  4000", "1003 4000 ", "1004 9000 ", "1005  1000", "1006  6667"}},
    // Each type sends the other 5 of its 10 and receives 5: r1 = (1,000 + 5 r2) / 15 and
    // r2 = (4,000 + 5 r1) / 15 give r2 = 325 and r1 = 175. Alone, 1.101 reads an issue of
    // 2.101 not valued yet: the check lists its receipt, which stays unvalued, and its rate
    // is its opening's, 100.
    {"transfers both ways",
     {{1101, 80, "1.101", "1.101", 1101, "030101", "1.101", "10"},
      {1102, 80, "2.101", "2.101", 1102, "030101", "1.101", "10"},
      {1103, 105, "1.101", "1.101", 1103, "030201", "1.101", "5", 0, "2.101|2.101"},
      {1104, 5, "2.101", "2.101", 1104, "030202", "1.101", "5", 0, "1.101|1.101", "1103"},
      {1105, 105, "2.101", "2.101", 1105, "030203", "1.101", "5", 0, "1.101|1.101"},
      {1106, 5, "1.101", "1.101", 1106, "030204", "1.101", "5", 0, "2.101|2.101", "1105"},
      {1107, 104, "1.101", "1.101", 1107, "030301", "1.101", "3"},
      {1108, 104, "2.101", "2.101", 1108, "030301", "1.101", "3"}},
     {{1101, "1000"}, {1102, "4000"}},
     {"1.101"},
     {"1106"},
     {"1101 1000 ", "1102 4000 ", "1103  500", "1107  300"},
     {"1101 1000 ", "1102 4000 ", "1103  875", "1104 875 ", "1105  1625", "1106 1625 ", "1107  525", "1108  975"}},
    // 10 bought at 2,000 and 10 opened at 1,000; 4 returned from the purchase (8,000), 2 of
    // that return named by another (8,000 / 4 x 2 = 4,000); both come off the inputs:
    // (30,000 - 8,000 - 4,000) / (20 - 4 - 2) = 1,285.714286, so 7 out = 9,000.
    {"a return of a return",
     {{1201, 1, "1.101", "1.101", 1201, "030201", "1.101", "10"},
      {1202, 80, "1.101", "1.101", 1202, "030101", "1.101", "10"},
      {1203, 101, "1.101", "1.101", 1203, "030210", "1.101", "4", 1201},
      {1204, 101, "1.101", "1.101", 1204, "030215", "1.101", "2", 1203},
      {1205, 104, "1.101", "1.101", 1205, "030301", "1.101", "7"}},
     {{1201, "20000"}, {1202, "10000"}},
     {"1.101"},
     {},
     {"1201 20000 ", "1202 10000 ", "1203  8000", "1204  4000", "1205  9000"},
     {"1201 20000 ", "1202 10000 ", "1203  8000", "1204  4000", "1205  9000"}},
};

class PricingChains : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = folder.open();
        pricingBaseData(*s);
        pricingExec(*s, QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc) VALUES (181, N'اصلاح رسيد')"));
    }
    void price(const QString &type)
    {
        s->execute(QStringLiteral("EXEC spm_INVCLC7 ?, '030630', '', ''"), {type});
    }
    QStringList listed(const QString &type)
    {
        return pricingRows(s->execute(QStringLiteral("EXEC spm_CheckRialeAsnad_7 '030630', '', '', ?"), {type}),
                           QStringLiteral("شماره سند"));
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Session> s;
};

TEST_F(PricingChains, HandCasesGiveTheirValuesTheFirstTime)
{
    for (const PricingChainCase &c : kPricingChainCases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("BEGIN TRAN"));
        for (const PricingDoc &d : c.docs)
            pricingAddDoc(*s, d);
        for (const auto &[row, value] : c.money)
            pricingAddMoney(*s, row, value);
        EXPECT_EQ(listed(QString()), QStringList{}) << "every value comes from the run itself";
        for (int twice = 0; twice < 2; ++twice) {
            for (const QString &type : c.typeRuns) {
                EXPECT_EQ(listed(type), c.typeListed) << type.toStdString();
                price(type);
            }
            EXPECT_EQ(pricingMoney(*s), c.afterTypeRuns) << "type runs, round " << twice + 1;
        }
        s->execute(QStringLiteral("ROLLBACK"));
        s->execute(QStringLiteral("BEGIN TRAN"));
        for (const PricingDoc &d : c.docs)
            pricingAddDoc(*s, d);
        for (const auto &[row, value] : c.money)
            pricingAddMoney(*s, row, value);
        for (int twice = 0; twice < 2; ++twice) {
            price(QString());
            EXPECT_EQ(pricingMoney(*s), c.afterEveryType) << "every type, run " << twice + 1;
        }
        s->execute(QStringLiteral("ROLLBACK"));
    }
}

// Rings of warehouse types that transfer a goods item both ways, priced by every type in one
// run: the rates are the exact solution of the ring's equations (quantity x rate = value, the
// crosses at the other type's unrounded rate), rounded to six places, each row then once to
// whole rials. The same rows on a fresh folder and on one priced before a purchase's value
// changed, on a second run, and by one type run with the types of its ring.
struct PricingRingCase {
    std::string name;
    std::vector<PricingDoc> docs;
    std::vector<std::pair<int, const char *>> money;  // after the change
    int revalued = 0;                                  // the row whose value changed (0: none)
    const char *before = nullptr;                      // its value before
    QStringList rows;                                  // the money rows, by hand
    QStringList listed;                                // what the check of every type lists
};

// Goods 1: 1.101 buys 10 for 20,000,000 (10,000,000 before the change), 2.101 opens with 7 at
// 4,900,000; then 4 go from 1.101 to 2.101 and back, `trips` times (k there, m back), and
// 1.101 issues 3 and 2.101 issues 2. So x1 (10 + 4m) = 20,000,000 + 4m x2 and
// x2 (7 + 4k) = 4,900,000 + 4k x1. Each transfer's issue and receipt carry 4 x its sender's
// rate; `values` are the hand figures: to 2.101, back to 1.101, 1.101's 3 out, 2.101's 2 out.
PricingRingCase pricingShuttle(int trips, const std::array<const char *, 4> &values, std::list<QByteArray> &texts)
{
    const auto text = [&](const QByteArray &t) { return texts.emplace_back(t).constData(); };
    PricingRingCase c;
    c.name = std::to_string(trips) + " trips";
    c.docs = {{3001, 1, "1.101", "1.101", 3001, "030110", "1.101", "10"}, {3002, 80, "2.101", "2.101", 3002, "030101", "1.101", "7"}};
    c.money = {{3001, "20000000"}, {3002, "4900000"}};
    c.revalued = 3001;
    c.before = "10000000";
    c.rows = QStringList{"3001 20000000 ", "3002 4900000 "};
    for (int j = 1; j <= trips; ++j) {
        const int key = 3001 + 2 * j;
        const bool there = j % 2 == 1;
        const char *from = there ? "1.101" : "2.101";
        const char *to = there ? "2.101" : "1.101";
        const char *date = text("0302" + QByteArray::number(j).rightJustified(2, '0'));
        c.docs.push_back({key, 105, from, from, key, date, "1.101", "4", 0, text(QByteArray(to) + '|' + to)});
        c.docs.push_back({key + 1, 5, to, to, key + 1, date, "1.101", "4", 0, text(QByteArray(from) + '|' + from), text(QByteArray::number(key))});
        const QString value = QString::fromLatin1(values[there ? 0 : 1]);
        c.rows << QStringLiteral("%1  %2").arg(key).arg(value) << QStringLiteral("%1 %2 ").arg(key + 1).arg(value);
    }
    c.docs.push_back({3100, 104, "1.101", "1.101", 3100, "030501", "1.101", "3"});
    c.docs.push_back({3101, 104, "2.101", "2.101", 3101, "030501", "1.101", "2"});
    c.rows << QStringLiteral("3100  %1").arg(QString::fromLatin1(values[2])) << QStringLiteral("3101  %1").arg(QString::fromLatin1(values[3]));
    return c;
}

TEST_F(PricingChains, RingsArePricedExactlyInOneRun)
{
    for (int t = 3; t <= 6; ++t) {
        pricingExec(*s, QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (?, ?, ?)"),
                    {pricingKey(t), 10 + t, QStringLiteral("وماک %1").arg(t)});
        pricingExec(*s, QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, Dsc) VALUES (?, ?)"), {pricingKey(t), QStringLiteral("نوع %1").arg(t)});
    }
    std::list<QByteArray> texts;
    const auto text = [&](const QByteArray &t) { return texts.emplace_back(t).constData(); };
    std::vector<PricingRingCase> cases;
    // 3 trips (k 2, m 1): x1 = 1,795,505.617977..., x2 = 1,284,269.662921...; 4 x 1,795,505.617978
    // = 7,182,022.471912 -> 7,182,022, 4 x 1,284,269.662921 -> 5,137,079, 3 x x1 -> 5,386,517,
    // 2 x x2 -> 2,568,539.
    cases.push_back(pricingShuttle(3, {"7182022", "5137079", "5386517", "2568539"}, texts));
    // 7 trips (k 4, m 3): x1 = 1,652,229.299363, x2 = 1,362,420.382166.
    cases.push_back(pricingShuttle(7, {"6608917", "5449682", "4956688", "2724841"}, texts));
    // 12 trips (k 6, m 6): x1 = 1,543,096.234310, x2 = 1,352,719.665272.
    cases.push_back(pricingShuttle(12, {"6172385", "5410879", "4629289", "2705439"}, texts));
    // Goods 2 round three types: 1.101 buys 10 for 4,500,000 (3,000,000 before), 2.101 opens
    // with 6 at 2,000,000, 3.101 with 9 at 1,000,000; 4 go from 1.101 to 2.101, 3 from 2.101 to
    // 3.101, 2 from 3.101 to 1.101; then 5, 2 and 4 are issued. 12 x1 = 4,500,000 + 2 x3,
    // 10 x2 = 2,000,000 + 4 x1, 12 x3 = 1,000,000 + 3 x2: x1 = 403,954.802259...,
    // x2 = 361,581.920903..., x3 = 173,728.813559...
    cases.push_back({"a ring of three types",
                     {{3201, 1, "1.101", "1.101", 3201, "030110", "2.101", "10"},
                      {3202, 80, "2.101", "2.101", 3202, "030101", "2.101", "6"},
                      {3203, 80, "3.101", "3.101", 3203, "030101", "2.101", "9"},
                      {3204, 105, "1.101", "1.101", 3204, "030201", "2.101", "4", 0, "2.101|2.101"},
                      {3205, 5, "2.101", "2.101", 3205, "030201", "2.101", "4", 0, "1.101|1.101", "3204"},
                      {3206, 105, "2.101", "2.101", 3206, "030202", "2.101", "3", 0, "3.101|3.101"},
                      {3207, 5, "3.101", "3.101", 3207, "030202", "2.101", "3", 0, "2.101|2.101", "3206"},
                      {3208, 105, "3.101", "3.101", 3208, "030203", "2.101", "2", 0, "1.101|1.101"},
                      {3209, 5, "1.101", "1.101", 3209, "030203", "2.101", "2", 0, "3.101|3.101", "3208"},
                      {3210, 104, "1.101", "1.101", 3210, "030501", "2.101", "5"},
                      {3211, 104, "2.101", "2.101", 3211, "030501", "2.101", "2"},
                      {3212, 104, "3.101", "3.101", 3212, "030501", "2.101", "4"}},
                     {{3201, "4500000"}, {3202, "2000000"}, {3203, "1000000"}},
                     3201,
                     "3000000",
                     {"3201 4500000 ", "3202 2000000 ", "3203 1000000 ", "3204  1615819", "3205 1615819 ", "3206  1084746",
                      "3207 1084746 ", "3208  347458", "3209 347458 ", "3210  2019774", "3211  723164", "3212  694915"},
                     {}});
    // Goods 4 round six types, quantities with decimals: type t opens with q_t for v_t and
    // sends m_t to type t + 1 (the sixth to the first), then each issues 10.5. With q =
    // 1,050.125, 725.375, 312.625, 1,200.5, 550.875, 875.25, v = 123,456,789, 234,567,890,
    // 34,567,890, 456,789,012, 56,789,012, 678,901,234 (the first 100,000,000 before) and m =
    // 333.333, 250.125, 112.5, 475.75, 220.25, 360.625: x_t (q_t + m_t-1) = v_t + m_t-1 x_t-1
    // give x = 257,456.189905, 302,620.301490, 195,932.106460, 364,684.976372, 224,315.489599,
    // 664,816.723491 (six places; the solution's terms run past 128 bits on the way).
    PricingRingCase six{"a ring of six types", {}, {}, 3501, "100000000", {}, {}};
    {
        const char *const types[] = {"1.101", "2.101", "3.101", "4.101", "5.101", "6.101"};
        const char *const opened[] = {"1050.125", "725.375", "312.625", "1200.5", "550.875", "875.25"};
        const char *const values[] = {"123456789", "234567890", "34567890", "456789012", "56789012", "678901234"};
        const char *const sent[] = {"333.333", "250.125", "112.5", "475.75", "220.25", "360.625"};
        const char *const carried[] = {"85818644", "75692903", "22042362", "173498878", "49405487", "239749531"};
        const char *const issued[] = {"2703290", "3177513", "2057287", "3829192", "2355313", "6980576"};
        for (int t = 0; t < 6; ++t) {
            six.docs.push_back({3501 + t, 80, types[t], types[t], 3501 + t, "030101", "4.101", opened[t]});
            six.money.emplace_back(3501 + t, values[t]);
            six.rows << QStringLiteral("%1 %2 ").arg(3501 + t).arg(QLatin1String(values[t]));
        }
        for (int t = 0; t < 6; ++t) {
            const char *to = types[(t + 1) % 6];
            const int key = 3511 + 2 * t;
            const char *date = text("0302" + QByteArray::number(10 + t));
            six.docs.push_back({key, 105, types[t], types[t], key, date, "4.101", sent[t], 0, text(QByteArray(to) + '|' + to)});
            six.docs.push_back({key + 1, 5, to, to, key + 1, date, "4.101", sent[t], 0, text(QByteArray(types[t]) + '|' + types[t]),
                                text(QByteArray::number(key))});
            six.rows << QStringLiteral("%1  %2").arg(key).arg(QLatin1String(carried[t]))
                     << QStringLiteral("%1 %2 ").arg(key + 1).arg(QLatin1String(carried[t]));
        }
        for (int t = 0; t < 6; ++t) {
            six.docs.push_back({3531 + t, 104, types[t], types[t], 3531 + t, "030501", "4.101", "10.5"});
            six.rows << QStringLiteral("%1  %2").arg(3531 + t).arg(QLatin1String(issued[t]));
        }
    }
    cases.push_back(six);
    // Goods 3 came to both types only from each other: no value enters the ring. The check
    // lists both receipts (by type: 1.101's, then 2.101's), and the run writes none of its rows.
    cases.push_back({"a ring without a value from outside",
                     {{3301, 105, "1.101", "1.101", 3301, "030201", "3.101", "5", 0, "2.101|2.101"},
                      {3302, 5, "2.101", "2.101", 3302, "030201", "3.101", "5", 0, "1.101|1.101", "3301"},
                      {3303, 105, "2.101", "2.101", 3303, "030202", "3.101", "5", 0, "1.101|1.101"},
                      {3304, 5, "1.101", "1.101", 3304, "030202", "3.101", "5", 0, "2.101|2.101", "3303"},
                      {3305, 104, "2.101", "2.101", 3305, "030501", "3.101", "2"}},
                     {},
                     0,
                     nullptr,
                     {},
                     {"3304", "3302"}});
    for (const PricingRingCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto year = [&](bool pricedBefore) {
            s->execute(QStringLiteral("BEGIN TRAN"));
            for (const PricingDoc &d : c.docs)
                pricingAddDoc(*s, d);
            for (const auto &[row, value] : c.money)
                pricingAddMoney(*s, row, pricedBefore && row == c.revalued ? c.before : value);
            if (pricedBefore) {
                price(QString());
                pricingExec(*s, QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = ? WHERE RadifeSanadID = ?"),
                            {decValue(c.money.front().second), pricingKey(c.revalued)});
            }
        };
        for (bool pricedBefore : {false, true}) {
            if (pricedBefore && !c.revalued)
                continue;
            SCOPED_TRACE(pricedBefore ? "priced before the change" : "a fresh folder");
            year(pricedBefore);
            EXPECT_EQ(listed(QString()), c.listed);
            for (int twice = 0; twice < 2; ++twice) {
                price(QString());
                EXPECT_EQ(pricingMoney(*s), c.rows) << "every type, run " << twice + 1;
            }
            s->execute(QStringLiteral("ROLLBACK"));
        }
        // One type with the others of its ring: the same rows, from one run.
        year(c.revalued != 0);
        const QVariantList ring{QStringLiteral("1.101"), QStringLiteral("1.101,2.101,3.101,4.101,5.101,6.101")};
        EXPECT_EQ(pricingRows(s->execute(QStringLiteral("EXEC spm_CheckRialeAsnad_7 '030630', '', '', ?, ?"), ring),
                              QStringLiteral("شماره سند")),
                  c.listed);
        s->execute(QStringLiteral("EXEC spm_INVCLC7 ?, '030630', '', '', ?"), ring);
        EXPECT_EQ(pricingMoney(*s), c.rows) << "by type with its ring";
        s->execute(QStringLiteral("ROLLBACK"));
    }
}

// 2.101 sends 5 of goods 2 to 1.101 holding none of it this year or last: its issue gets no
// rate, so receipt 9400002 no value. The check of every type lists it, and so does the check
// of 1.101 alone; a run of every type writes no value for the receipt.
TEST_F(PricingChains, AReceiptFromATypeWithoutARateIsListed)
{
    s->execute(QStringLiteral("BEGIN TRAN"));
    for (const PricingDoc &d : std::initializer_list<PricingDoc>{
             {3401, 80, "1.101", "1.101", 3401, "030101", "2.101", "1"},
             {3402, 105, "2.101", "2.101", 3402, "030201", "2.101", "5", 0, "1.101|1.101"},
             {3403, 5, "1.101", "1.101", 9400002, "030202", "2.101", "5", 0, "2.101|2.101", "3402"},
             {3404, 104, "1.101", "1.101", 3404, "030301", "2.101", "6"}})
        pricingAddDoc(*s, d);
    pricingAddMoney(*s, 3401, "10000");
    EXPECT_EQ(listed(QString()), QStringList{"9400002"});
    EXPECT_EQ(listed(QStringLiteral("1.101")), QStringList{"9400002"});
    price(QString());
    EXPECT_EQ(pricingMoney(*s, "RadifeSanadID IN (3402.101, 3403.101)"), QStringList{});
    s->execute(QStringLiteral("ROLLBACK"));
}

// A year of three types drawn from a seed: openings, purchases, issues, transfers between the
// types either way, returns of receipts, corrections of cross receipts and returns of returns.
// The chosen types and the dates leave room for every link the run follows.
std::vector<PricingDoc> pricingDrawnYear(unsigned seed, std::vector<std::pair<int, QByteArray>> &money, std::list<QByteArray> &texts)
{
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char *const types[] = {"1.101", "2.101", "3.101"};
    static const char *const goods[] = {"1.101", "2.101", "3.101"};
    const auto text = [&](const QByteArray &t) { return texts.emplace_back(t).constData(); };
    std::vector<PricingDoc> docs;
    struct Held {
        int key, type;
        const char *kala;
        bool cross;
    };
    std::vector<Held> named;  // rows a return may name: receipts, cross receipts, returns
    std::vector<Held> crosses;
    int key = 2001;
    for (int t = 0; t < 3; ++t)
        for (const char *g : goods)
            if (pick(3) > 0) {
                const int q = 5 + pick(16);
                docs.push_back({key, 80, types[t], types[t], key, "030101", g, text(QByteArray::number(q))});
                money.emplace_back(key, QByteArray::number(q * (100 + pick(900))));
                named.push_back({key++, t, g, false});
            }
    for (int e = 0; e < 30; ++e) {
        const char *date = text(QByteArray("03") + QByteArray::number(201 + e * 10 / 3).rightJustified(4, '0'));
        const int t = pick(3);
        const char *g = goods[pick(3)];
        const int kind = pick(10);
        const int q = 1 + pick(8);
        if (kind < 3) {
            docs.push_back({key, 1, types[t], types[t], key, date, g, text(QByteArray::number(q))});
            money.emplace_back(key, QByteArray::number(q * (100 + pick(900))));
            named.push_back({key++, t, g, false});
        } else if (kind < 5) {
            docs.push_back({key, 104, types[t], types[t], key, date, g, text(QByteArray::number(q))});
            ++key;
        } else if (kind < 8) {
            const int to = (t + 1 + pick(2)) % 3;
            const char *from = text(QByteArray(types[t]) + '|' + types[t]);
            docs.push_back({key, 105, types[t], types[t], key, date, g, text(QByteArray::number(q)), 0,
                            text(QByteArray(types[to]) + '|' + types[to])});
            docs.push_back({key + 1, 5, types[to], types[to], key + 1, date, g, text(QByteArray::number(q)), 0, from,
                            text(QByteArray::number(key))});
            named.push_back({key + 1, to, g, true});
            crosses.push_back({key + 1, to, g, true});
            key += 2;
        } else {
            // 1 returned of any row a return may name (a receipt, a cross receipt, a return),
            // or 1 taken off a cross receipt by a correction (181).
            const std::vector<Held> &from = kind == 8 || crosses.empty() ? named : crosses;
            const Held ref = from[size_t(pick(int(from.size())))];
            docs.push_back({key, kind == 8 ? 101 : 181, types[ref.type], types[ref.type], key, date, ref.kala, "1", ref.key});
            named.push_back({key++, ref.type, ref.kala, false});
        }
    }
    return docs;
}

// Drawn years: the check of every type lists what the run of every type leaves without a
// value; each type run twice in turn, then every type run twice; the second of each writes
// the first's rows, row for row, and after every type each type run with its ring writes them
// again.
TEST_F(PricingChains, DrawnYearsGiveTheSameRowsOnASecondRun)
{
    pricingExec(*s, QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (3.101, 13, N'وماک سه')"));
    pricingExec(*s, QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, Dsc) VALUES (3.101, N'محصول')"));
    for (unsigned seed : {11u, 23u, 37u, 41u}) {
        SCOPED_TRACE(seed);
        std::vector<std::pair<int, QByteArray>> money;
        std::list<QByteArray> texts;
        const std::vector<PricingDoc> docs = pricingDrawnYear(seed, money, texts);
        const auto year = [&] {
            s->execute(QStringLiteral("BEGIN TRAN"));
            for (const PricingDoc &d : docs)
                pricingAddDoc(*s, d);
            for (const auto &[row, value] : money)
                pricingAddMoney(*s, row, value.constData());
        };
        // The check of every type lists exactly the documents of the crosses and returns that
        // the run of every type then leaves without a value (every input here has one).
        year();
        QStringList listedFirst = listed(QString());
        price(QString());
        QStringList unvalued = pricingRows(
            s->execute(QStringLiteral("SELECT DISTINCT s.Shomareh FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN "
                                      "WHERE ((s.TarakoneshID = 5 AND s.EDNoeVemakID <> s.NoeVemakID) OR s.TarakoneshID IN (101, 181)) "
                                      "AND NOT EXISTS (SELECT 1 FROM aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN)")),
            QStringLiteral("Shomareh"));
        listedFirst.sort();
        unvalued.sort();
        EXPECT_EQ(listedFirst, unvalued);
        s->execute(QStringLiteral("ROLLBACK"));
        year();
        for (const char *type : {"1.101", "2.101", "3.101"}) {
            const QStringList before = pricingMoney(*s);
            price(QString::fromLatin1(type));
            const QStringList once = pricingMoney(*s);
            EXPECT_NE(once, before) << type << ": the run writes";
            price(QString::fromLatin1(type));
            EXPECT_EQ(pricingMoney(*s), once) << type << " alone";
        }
        price(QString());
        const QStringList every = pricingMoney(*s);
        price(QString());
        EXPECT_EQ(pricingMoney(*s), every) << "every type";
        // A type run with the other types of its ring (the caller may price them all).
        for (const char *type : {"1.101", "2.101", "3.101"}) {
            s->execute(QStringLiteral("EXEC spm_INVCLC7 ?, '030630', '', '', '1.101,2.101,3.101'"), {QString::fromLatin1(type)});
            EXPECT_EQ(pricingMoney(*s), every) << type;
        }
        s->execute(QStringLiteral("ROLLBACK"));
    }
}

// The screen's texts of the corpus on the demo folder, with the demo's year of documents to
// price: the returns check passes, the check lists the two purchases without value, the
// without-invoice run prices them at their goods' latest purchase rate, and the main run then
// values the issues.
TEST(PricingDemo, TheScreensCorpusTextsAndTheDemoYear)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const QString day = dbvalue::toText(conn->scalar(QStringLiteral("SELECT LEFT(Date, 2) + '1229' FROM aSanad WHERE SanadSN = 56007.101")));
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("frmGheymatGozari")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString text = entry.text;
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{warehouse type}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{date}"), day);
        const datalib::Recordset rs = conn->Execute(text);
        ++ran;
        ASSERT_FALSE(rs.isEmpty());
        if (text.contains(QStringLiteral("Act_Price")))
            EXPECT_EQ(dbvalue::toText(rs.rows().value(0, 0)).trimmed(), QString()) << "the demo's Act_Price names no type";
        if (text.contains(QStringLiteral("SP_Sanad_Erja"))) {
            EXPECT_EQ(dbvalue::toText(rs.rows().value(0, 0)), QStringLiteral("1"));
        } else if (text.contains(QStringLiteral("aNoeVemak"))) {
            EXPECT_EQ(rs.recordCount(), 2);
        } else if (text.contains(QStringLiteral("Vw_"))) {
            EXPECT_EQ(rs.recordCount(), 3);
        }
    }
    EXPECT_EQ(ran, 7);
    const auto listed = [&] {
        QStringList numbers;
        const datalib::Recordset rs = conn->Execute(QStringLiteral("EXEC spm_CheckRialeAsnad_7 ?, '', '', '1.101'"), {day});
        for (int r = 0; r < rs.recordCount(); ++r)
            numbers << dbvalue::toText(rs.rows().value(r, QStringLiteral("شماره سند")));
        return numbers;
    };
    const auto number = [&](const char *key) {
        return dbvalue::toText(conn->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {decValue(key)}));
    };
    EXPECT_EQ(listed(), (QStringList{number("56006.101"), number("56007.101")}));
    conn->Execute(QStringLiteral("EXEC SP_PricingDocWithoutFactor '1.101', ?, '', '', 2, 0.101"), {day});
    EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE RadifeSanadID = 56108.101"))),
              QStringLiteral("550000"));
    EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE RadifeSanadID = 56107.101"))),
              QStringLiteral("1200000"));
    EXPECT_EQ(listed(), QStringList{});
    conn->Execute(QStringLiteral("EXEC spm_INVCLC7 '1.101', ?, '', ''"), {day});
    // Goods 1: (5,000,000 + 11,000,000 - 20 x 55,000 + 550,000) / (100 + 200 - 20 + 10) = 53,275.862068.
    EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT GheymateSadereh FROM aRialeSanad WHERE RadifeSanadID = 56105.101"))),
              QStringLiteral("6393103"));
}

// The folder's own year priced twice: the same money rows, and the correction of a transfer
// receipt (51008.101, 5 of the 40 of receipt row 51003.101, a same-type transfer the run
// values) valued by the first run at its reference's rate as that run writes it: the 40 at
// the year's rate come to 5,793,797, 144,844.925 a unit, and 5 x 144,844.925 = 724,224.625,
// 724,225 in whole rials.
TEST(PricingDemo, TheFolderYearPricedTwiceGivesTheSameRows)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const QString day = dbvalue::toText(conn->scalar(QStringLiteral("SELECT LEFT(Date, 2) + '1229' FROM aSanad WHERE SanadSN = 51006.101")));
    const auto money = [&] {
        QStringList rows;
        const datalib::Recordset rs = conn->Execute(QStringLiteral(
            "SELECT RadifeSanadID, GheymateVaredeh, GheymateSadereh, isfix FROM aRialeSanad ORDER BY RadifeSanadID, RialeSanadSN"));
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringList{dbvalue::toText(rs.rows().value(r, 0)), dbvalue::toText(rs.rows().value(r, 1)),
                                dbvalue::toText(rs.rows().value(r, 2)), dbvalue::toText(rs.rows().value(r, 3))}
                        .join(u'|');
        return rows;
    };
    const auto valueOf = [&](const char *row) {
        return dbvalue::toText(conn->scalar(QStringLiteral("SELECT ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0) "
                                                           "FROM aRialeSanad WHERE RadifeSanadID = ?"),
                                            {decValue(row)}));
    };
    conn->Execute(QStringLiteral("EXEC spm_INVCLC7 '1.101', ?, '', ''"), {day});
    EXPECT_EQ(valueOf("51003.101"), QStringLiteral("5793797"));
    EXPECT_EQ(valueOf("51008.101"), QStringLiteral("724225"));
    const QStringList first = money();
    conn->Execute(QStringLiteral("EXEC spm_INVCLC7 '1.101', ?, '', ''"), {day});
    EXPECT_EQ(money(), first);
}

// ------------------------------------------------------------------ large figures

// Years of large figures on the demo folder, in a year it holds no document of (1398), each
// priced by every type and then checked, the money rows against figures worked out by hand
// (quotients at six places, then whole rials, a half to the even neighbour), and priced again
// to the same rows. Goods 97001 in the types of the demo: 1.101 (warehouse 1.101), 2.101
// (5.101) and 3.101 (1.102). A rate past decimal(18,6) refuses the run, naming the goods item,
// the type and the document where one row makes the rate: no money row changes. The check
// before it, which asks only whether each row gets a value, lists nothing, so the screen goes
// on to the run and its refusal.
struct PricingLargeCase {
    const char *name;
    std::vector<PricingDoc> docs;
    std::vector<std::pair<int, const char *>> money;
    int handedOver = 0;            // a document handed to accounting
    QStringList rows;              // the money rows after the run
    const char *refused = nullptr;  // or the run's refusal
};

const PricingLargeCase kPricingLargeCases[] = {
    // 100,000,000 at 1,000 go from 1.101 to 2.101: 1e11 rials, times the quantity 1e19. 2.101
    // opened 50,000,000 at 400: (1e11 + 2e10) / 1.5e8 = 800, so 70,000,000 out = 5.6e10.
    {"100,000,000 units worth 1e11",
     {{970101, 80, "1.101", "1.101", 970101, "980101", "97001.101", "100000000"},
      {970102, 80, "5.101", "2.101", 970102, "980101", "97001.101", "50000000"},
      {970103, 105, "1.101", "1.101", 970103, "980201", "97001.101", "100000000", 0, "5.101|2.101"},
      {970104, 5, "5.101", "2.101", 970104, "980202", "97001.101", "100000000", 0, "1.101|1.101", "970103"},
      {970105, 104, "5.101", "2.101", 970105, "980301", "97001.101", "70000000"}},
     {{970101, "100000000000"}, {970102, "20000000000"}},
     0,
     {"970101 100000000000 ", "970102 20000000000 ", "970103  100000000000", "970104 100000000000 ", "970105  56000000000"}},
    // 10,000,000 at 100,000: 1e12 rials; 3,333,333 out of 2.101 at 100,000 = 333,333,300,000.
    {"10,000,000 units worth 1e12",
     {{970201, 80, "1.101", "1.101", 970201, "980101", "97001.101", "10000000"},
      {970202, 105, "1.101", "1.101", 970202, "980201", "97001.101", "10000000", 0, "5.101|2.101"},
      {970203, 5, "5.101", "2.101", 970203, "980202", "97001.101", "10000000", 0, "1.101|1.101", "970202"},
      {970204, 104, "5.101", "2.101", 970204, "980301", "97001.101", "3333333"}},
     {{970201, "1000000000000"}},
     0,
     {"970201 1000000000000 ", "970202  1000000000000", "970203 1000000000000 ", "970204  333333300000"}},
    // The issue of 10, handed to accounting at 1e13 (a unit's 1e12 is past a rate the run
    // writes), gives its receipt 1e13 (at six places 1e19, past 64 bits); 2.101 opened 30 at
    // 3e9: (1e13 + 3e9) / 40 = 250,075,000,000, so 7 out = 1,750,525,000,000.
    {"10 units worth 1e13",
     {{970301, 80, "1.101", "1.101", 970301, "980101", "97001.101", "10"},
      {970302, 105, "1.101", "1.101", 970302, "980201", "97001.101", "10", 0, "5.101|2.101"},
      {970303, 5, "5.101", "2.101", 970303, "980202", "97001.101", "10", 0, "1.101|1.101", "970302"},
      {970304, 80, "5.101", "2.101", 970304, "980101", "97001.101", "30"},
      {970305, 104, "5.101", "2.101", 970305, "980301", "97001.101", "7"}},
     {{970301, "50000000000"}, {970302, "10000000000000"}, {970304, "3000000000"}},
     970302,
     {"970301 50000000000 ", "970302  10000000000000", "970303 10000000000000 ", "970304 3000000000 ", "970305  1750525000000"}},
    // A ring of three types: 1.101 opens 300,000,000,000 at 9e14 and sends 280,000,000,000 to
    // 2.101 (123,456,789 opened at 1,000), which sends 250,000,000,000 to 3.101 (987,654,321
    // opened at 3,000), which sends 5,000,000,000 back to 1.101; each issues some. So
    // x1 (Q1 + a3) = V1 + a3 x3, x2 (Q2 + a1) = V2 + a1 x1, x3 (Q3 + a2) = V3 + a2 x2, whose
    // solution over 1,406,253,096,575,142,623,583,803 gives x1 = 2,999.985368(1164...),
    // x2 = 2,999.103929(0023...), x3 = 2,999.107455(1056...); each row a quantity times them.
    {"a ring of three types near 9e14",
     {{970401, 80, "1.101", "1.101", 970401, "980101", "97001.101", "300000000000"},
      {970402, 80, "5.101", "2.101", 970402, "980101", "97001.101", "123456789"},
      {970403, 80, "1.102", "3.101", 970403, "980101", "97001.101", "987654321"},
      {970404, 105, "1.101", "1.101", 970404, "980201", "97001.101", "280000000000", 0, "5.101|2.101"},
      {970405, 5, "5.101", "2.101", 970405, "980201", "97001.101", "280000000000", 0, "1.101|1.101", "970404"},
      {970406, 105, "5.101", "2.101", 970406, "980202", "97001.101", "250000000000", 0, "1.102|3.101"},
      {970407, 5, "1.102", "3.101", 970407, "980202", "97001.101", "250000000000", 0, "5.101|2.101", "970406"},
      {970408, 105, "1.102", "3.101", 970408, "980203", "97001.101", "5000000000", 0, "1.101|1.101"},
      {970409, 5, "1.101", "1.101", 970409, "980203", "97001.101", "5000000000", 0, "1.102|3.101", "970408"},
      {970410, 104, "1.101", "1.101", 970410, "980301", "97001.101", "20000000000"},
      {970411, 104, "5.101", "2.101", 970411, "980301", "97001.101", "29000000000"},
      {970412, 104, "1.102", "3.101", 970412, "980301", "97001.101", "240000000000"}},
     {{970401, "900000000000000"}, {970402, "123456789000"}, {970403, "2962962963000"}},
     0,
     {"970401 900000000000000 ", "970402 123456789000 ", "970403 2962962963000 ", "970404  839995903040000",
      "970405 839995903040000 ", "970406  749775982250000", "970407 749775982250000 ", "970408  14995537275000",
      "970409 14995537275000 ", "970410  59999707360000", "970411  86974013941000", "970412  719785789200000"}},
    // 3 opened at 1,999,999,999,900: 666,666,666,633.333333 a unit, 18 digits; 0.015 of it is
    // 9,999,999,999.499999995, so 9,999,999,999, issued and sent to 2.101 alike.
    {"a rate of 18 digits",
     {{970501, 80, "1.101", "1.101", 970501, "980101", "97001.101", "3"},
      {970502, 104, "1.101", "1.101", 970502, "980301", "97001.101", "0.015"},
      {970503, 105, "1.101", "1.101", 970503, "980302", "97001.101", "0.015", 0, "5.101|2.101"},
      {970504, 5, "5.101", "2.101", 970504, "980303", "97001.101", "0.015", 0, "1.101|1.101", "970503"}},
     {{970501, "1999999999900"}},
     0,
     {"970501 1999999999900 ", "970502  9999999999", "970503  9999999999", "970504 9999999999 "}},
    // 0.001 opened at 9e12: 9e15 a unit, made by the opening document alone.
    {"a rate past decimal(18,6) outside a ring",
     {{970601, 80, "1.101", "1.101", 970601, "980101", "97001.101", "0.001"},
      {970602, 105, "1.101", "1.101", 970602, "980201", "97001.101", "0.001", 0, "5.101|2.101"},
      {970603, 5, "5.101", "2.101", 970603, "980202", "97001.101", "0.001", 0, "1.101|1.101", "970602"}},
     {{970601, "9000000000000"}},
     0,
     {},
     "نرخ كالا بزرگتر از حد مجاز است: كالا 970001 «كالاي بزرگ»، نوع وماک «مواد اوليه»، سند موجودي اول دوره شماره 970601"},
    {"a rate past decimal(18,6) issued alone",
     {{970701, 80, "1.101", "1.101", 970701, "980101", "97001.101", "0.001"},
      {970702, 104, "1.101", "1.101", 970702, "980301", "97001.101", "0.001"}},
     {{970701, "9000000000000"}},
     0,
     {},
     "نرخ كالا بزرگتر از حد مجاز است: كالا 970001 «كالاي بزرگ»، نوع وماک «مواد اوليه»، سند موجودي اول دوره شماره 970701"},
    // The 0.001 goes to 2.101 and back: x1 (0.002) = 9e12 + 0.001 x2 and x2 = x1, so 9e15 in
    // both; no one row makes it.
    {"a rate past decimal(18,6) in a ring",
     {{970801, 80, "1.101", "1.101", 970801, "980101", "97001.101", "0.001"},
      {970802, 105, "1.101", "1.101", 970802, "980201", "97001.101", "0.001", 0, "5.101|2.101"},
      {970803, 5, "5.101", "2.101", 970803, "980202", "97001.101", "0.001", 0, "1.101|1.101", "970802"},
      {970804, 105, "5.101", "2.101", 970804, "980203", "97001.101", "0.001", 0, "1.101|1.101"},
      {970805, 5, "1.101", "1.101", 970805, "980204", "97001.101", "0.001", 0, "5.101|2.101", "970804"},
      {970806, 104, "1.101", "1.101", 970806, "980301", "97001.101", "0.001"}},
     {{970801, "9000000000000"}},
     0,
     {},
     "نرخ كالا بزرگتر از حد مجاز است: كالا 970001 «كالاي بزرگ»، نوع وماک «قطعات يدكي»"},
};

TEST(PricingLarge, LargeFiguresArePricedExactlyOrRefusedInPersian)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    const std::unique_ptr<Session> s = folder.open();
    pricingExec(*s, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, St3) VALUES (97001.101, '970001', "
                                   "N'كالاي بزرگ', 1.101, 1)"));
    const char *mine = "RadifeSanadID >= 970000";
    const auto refusal = [&](const char *proc) {
        try {
            s->execute(QStringLiteral("EXEC %1").arg(QLatin1String(proc)));
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    };
    const char *run = "spm_INVCLC7 '', '981229', '', ''";
    const char *check = "spm_CheckRialeAsnad_7 '981229', '', '', ''";
    for (const PricingLargeCase &c : kPricingLargeCases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("BEGIN TRAN"));
        for (const PricingDoc &d : c.docs)
            pricingAddDoc(*s, d);
        for (const auto &[row, value] : c.money)
            pricingAddMoney(*s, row, value);
        if (c.handedOver)
            pricingExec(*s, QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = ?"), {pricingKey(c.handedOver)});
        const QStringList before = pricingMoney(*s, mine);
        if (c.refused) {
            EXPECT_EQ(pricingRows(s->execute(QStringLiteral("EXEC %1").arg(QLatin1String(check))), QStringLiteral("شماره سند")),
                      QStringList{})
                << "the check lets the screen go on to the run";
            EXPECT_EQ(refusal(run), QString::fromUtf8(c.refused));
            EXPECT_EQ(pricingMoney(*s, mine), before) << "nothing written";
        } else {
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(refusal(run), QString()) << "run " << twice + 1;
                EXPECT_EQ(pricingMoney(*s, mine), c.rows) << "run " << twice + 1;
                EXPECT_EQ(pricingRows(s->execute(QStringLiteral("EXEC %1").arg(QLatin1String(check))), QStringLiteral("شماره سند")),
                          QStringList{});
            }
        }
        s->execute(QStringLiteral("ROLLBACK"));
    }
}

// The runs by method on the demo folder (1398, goods 97001 in type 1.101): the non-binding run
// (methods 1-3, "row fee in out" of aVPricingDoc) and the without-invoice run (methods 2-4, the
// money rows), each over a year with a row of 1e12 rials or more, against figures worked out
// by hand. The year's mean purchase rate (1e12 + 600,000) / 10,000,003 = 100,000.029999991 is
// 100,000.03 at six places. A purchase of 2e13 a unit (past what a Decimal holds at six places)
// prices the receipts after it; its own unit price, past decimal(18,6), refuses the
// non-binding run in Persian, as the main rule refuses its rate, and nothing is written.
TEST(PricingLarge, TheRunsByMethodPriceLargeRows)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    const std::unique_ptr<Session> s = folder.open();
    pricingExec(*s, QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, St3) VALUES (97001.101, '970001', "
                                   "N'كالاي بزرگ', 1.101, 1)"));
    struct Run {
        const char *proc;
        int method;
        QStringList rows;  // aVPricingDoc's or the money rows
        const char *refused = nullptr;
    };
    const struct {
        const char *name;
        std::vector<PricingDoc> docs;
        std::vector<std::pair<int, const char *>> money;
        const char *standard;  // the goods item's standard price of 1398
        std::vector<Run> runs;
    } cases[] = {
        // Bought 10,000,000 for 1e12 and 3 for 600,000; 10,000,000 received without money and
        // issued.
        {"a row worth 1e12",
         {{971001, 1, "1.101", "1.101", 971001, "980110", "97001.101", "10000000"},
          {971002, 1, "1.101", "1.101", 971002, "980120", "97001.101", "3"},
          {971003, 1, "1.101", "1.101", 971003, "980125", "97001.101", "10000000"},
          {971004, 104, "1.101", "1.101", 971004, "980130", "97001.101", "10000000"}},
         {{971001, "1000000000000"}, {971002, "600000"}},
         "150000",
         {{"SP_VPricingDoc", 1, {"971001 100000 1000000000000 ", "971002 200000 600000 ", "971004 100000.03  1000000300000"}},
          {"SP_VPricingDoc",
           2,
           {"971001 100000 1000000000000 ", "971002 200000 600000 ", "971003 200000 2000000000000 ", "971004 200000  2000000000000"}},
          {"SP_VPricingDoc",
           3,
           {"971001 150000 1500000000000 ", "971002 150000 450000 ", "971003 150000 1500000000000 ", "971004 150000  1500000000000"}},
          {"SP_PricingDocWithoutFactor", 2, {"971001 1000000000000 ", "971002 600000 ", "971003 2000000000000 "}},
          {"SP_PricingDocWithoutFactor", 3, {"971001 1000000000000 ", "971002 600000 ", "971003 1500000000000 "}},
          {"SP_PricingDocWithoutFactor", 4, {"971001 1000000000000 ", "971002 600000 ", "971003 1000000300000 "}}}},
        // Bought 0.001 for 2e10: 2e13 a unit; 5 received without money.
        {"a purchase of 2e13 a unit",
         {{971101, 1, "1.101", "1.101", 971101, "980110", "97001.101", "0.001"},
          {971102, 1, "1.101", "1.101", 971102, "980120", "97001.101", "5"}},
         {{971101, "20000000000"}},
         "3000000000000",
         {{"SP_VPricingDoc", 1, {}, "نرخ كالا بزرگتر از حد مجاز است: كالا 970001 «كالاي بزرگ»، نوع وماک «مواد اوليه»، سند رسيد خريد داخلي شماره 971101"},
          {"SP_VPricingDoc", 2, {}, "نرخ كالا بزرگتر از حد مجاز است: كالا 970001 «كالاي بزرگ»، نوع وماک «مواد اوليه»، سند رسيد خريد داخلي شماره 971101"},
          {"SP_VPricingDoc", 3, {"971101 3000000000000 3000000000 ", "971102 3000000000000 15000000000000 "}},
          {"SP_PricingDocWithoutFactor", 2, {"971101 20000000000 ", "971102 100000000000000 "}},
          {"SP_PricingDocWithoutFactor", 3, {"971101 20000000000 ", "971102 15000000000000 "}},
          {"SP_PricingDocWithoutFactor", 4, {"971101 20000000000 ", "971102 100000000000000 "}}}},
    };
    const char *mine = "RadifeSanadID >= 970000";
    const auto priced = [&](const char *proc) {
        if (QLatin1String(proc) == QLatin1String("SP_PricingDocWithoutFactor"))
            return pricingMoney(*s, mine);
        QStringList out;
        const BatchResult r = s->execute(QStringLiteral("SELECT FLOOR(RadifeSanadID), Fee, GheymateVaredeh, GheymateSadereh FROM aVPricingDoc "
                                                        "WHERE %1 ORDER BY RadifeSanadID").arg(QLatin1String(mine)));
        for (const auto &row : r.resultSets.last().rows)
            out << QStringLiteral("%1 %2 %3 %4").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]),
                                                     dbvalue::toText(row[3]));
        return out;
    };
    for (const auto &c : cases) {
        for (const Run &run : c.runs) {
            SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(QLatin1String(c.name), QLatin1String(run.proc)).arg(run.method).toStdString());
            s->execute(QStringLiteral("BEGIN TRAN"));
            for (const PricingDoc &d : c.docs)
                pricingAddDoc(*s, d);
            for (const auto &[row, value] : c.money)
                pricingAddMoney(*s, row, value);
            pricingExec(*s, QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (970001.101, "
                                           "97001.101, 1398, ?)"),
                        {decValue(c.standard)});
            const QStringList before = priced(run.proc);
            QString refusal;
            try {
                s->execute(QStringLiteral("EXEC %1 '1.101', '981229', '970001', '970001', ?, 0.101").arg(QLatin1String(run.proc)),
                           {run.method});
            } catch (const DbError &e) {
                refusal = e.message();
            }
            EXPECT_EQ(refusal, QString::fromUtf8(run.refused ? run.refused : ""));
            EXPECT_EQ(priced(run.proc), run.refused ? before : run.rows);
            s->execute(QStringLiteral("ROLLBACK"));
        }
    }
}

// ------------------------------------------------------------------ killed halfway

const char *const kPricingFolderVariable = "VEMAK_PRICING_FOLDER";
const char *const kPricingPauseVariable = "VEMAK_PRICING_PAUSE";

// With the pause asked for, the child tells the test and waits inside the run's transaction
// after its first money row is written: the test kills it there.
int pricingRunnerRole()
{
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kPricingFolderVariable), QStringLiteral("Vemak"));
    s->setBusyTimeout(30000);
    int seen = 0;
    if (qEnvironmentVariableIsSet(kPricingPauseVariable))
        sqlite3_update_hook(
            s->handle(),
            [](void *p, int op, const char *, const char *table, sqlite3_int64) {
                if (op == SQLITE_INSERT && qstrcmp(table, "aRialeSanad") == 0 && ++*static_cast<int *>(p) == 2) {
                    test::tellParent("halfway");
                    test::readParentLine();
                }
            },
            &seen);
    s->execute(QStringLiteral("EXEC spm_INVCLC7 '1.101', '030630', '', ''"));
    test::tellParent("done");
    return 0;
}
const test::ChildRoleRegistration kPricingRunner("pricing-runner", pricingRunnerRole);

bool pricingChild(const QString &folder, bool pause, std::string *output)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kPricingFolderVariable), folder);
    if (pause)
        env.insert(QString::fromLatin1(kPricingPauseVariable), QStringLiteral("1"));
    test::LineChild child(QStringLiteral("pricing-runner"), env);
    const QString line = child.waitFor(pause ? QStringLiteral("halfway") : QStringLiteral("done"), 60000);
    *output = child.output();
    return !line.isEmpty() && (pause || child.finish());
}

TEST_F(PricingRun, ARunKilledHalfwayChangesNoMoneyRow)
{
    price();  // a first run, so that the killed one would have replaced rows
    pricingExec(*s, QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = 3300 WHERE RadifeSanadID = 903.101"));
    s.reset();
    test::TempDir copy;
    const QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dir.filePath(name), QDir(copy.path()).filePath(name)));
    QStringList before;
    {
        auto v = folder.open();
        before = pricingMoney(*v);
    }
    std::string output;
    ASSERT_TRUE(pricingChild(folder.path(), true, &output)) << output;
    {
        auto v = folder.open();
        EXPECT_EQ(pricingMoney(*v), before) << "no money row changed";
    }
    ASSERT_TRUE(pricingChild(folder.path(), false, &output)) << output;
    ASSERT_TRUE(pricingChild(copy.path(), false, &output)) << output;
    auto v = folder.open();
    auto c = Session::open(copy.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(pricingMoney(*v), pricingMoney(*c));
    EXPECT_NE(pricingMoney(*v), before) << "the new purchase value moved the rates";
}

}  // namespace
