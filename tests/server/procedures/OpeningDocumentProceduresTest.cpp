// The opening-quantity document of a new year on real data folders: issuing it from a period
// whose surplus and shortage documents are issued (its rows are the year-end stocks of the
// period's warehouse and type), the temporary documents that hold it back, and the refusals.

#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/SecondClerk.h"
#include "support/db/TestDataFolder.h"

#include "DocumentTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

// The period key every helper defaults to and the only period openingState reads. setUpOpeningYear
// inserts it with Vaziyat4 at 5.
const char *const kOpenPeriod = "940.101";
// The St1 a period gets when its issue found no stock to write. With state 5 it still lets an
// issue through (the "issued, none before" case), and Sp_DeleteSanadAvalDoreh accepts it like a
// number. Added periods also carry it in SarakShomareh and KasriShomareh.
const char *const kNoOpening = "9999999999";

// The period's warehouse 46.101 (type 1.101), dated 1403/03/20. Goods 1 and 2 are received,
// issued and corrected by the count; goods 3 is issued to 0; goods 4 comes in after the
// period's date. Rows of the new year, another warehouse and another type must not count.
void setUpOpeningYear(Session &s, const char *periodDate = "030320")
{
    // 46.101 is the period's warehouse. 47.101 only holds rows that must stay out of the stock,
    // plus opening documents that a deletion must keep.
    s.execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES "
                             "(46.101, 46, N'وماک اول دوره', 0.101, 1), (47.101, 47, N'وماک ديگر', 0.101, 1)"));
    // Two-digit year of the period date, e.g. "030320" gives "03". Every row date is built from
    // it, so the same rows also serve the 1399 case.
    const QString year = QString::fromLatin1(periodDate).left(2);
    // The next year wraps at 100: "03" gives "04", and "99" gives (99 + 1) % 100 = 0, padded to
    // "00".
    const QString nextYear = QStringLiteral("%1").arg((year.toInt() + 1) % 100, 2, 10, QLatin1Char('0'));
    // One final document per entry, each with a single row; in and out become MeghdareVaredeh and
    // MeghdareSadereh. For 46.101/1.101 this gives goods 1: 10 - 4 - 1 = 5, goods 2: 20 + 3 = 23
    // and goods 3: 5 - 5 = 0, which is left out. Goods 4's 7 is still inside the year and counts.
    // Rows 948 (next year), 949 (warehouse 47.101) and 950 (type 2.101) fall outside.
    const struct {
        int key, type;
        const char *vemak, *noe;
        QString date;
        const char *kala;
        int in, out;
    } rows[] = {
        {940, 1, "46.101", "1.101", year + "0105", "1.101", 10, 0},   {941, 1, "46.101", "1.101", year + "0105", "2.101", 20, 0},
        {942, 1, "46.101", "1.101", year + "0105", "3.101", 5, 0},    {943, 104, "46.101", "1.101", year + "0210", "1.101", 0, 4},
        {944, 104, "46.101", "1.101", year + "0210", "3.101", 0, 5},  {945, 14, "46.101", "1.101", periodDate, "2.101", 3, 0},
        {946, 114, "46.101", "1.101", periodDate, "1.101", 0, 1},     {947, 1, "46.101", "1.101", year + "0901", "4.101", 7, 0},
        {948, 1, "46.101", "1.101", nextYear + "0110", "1.101", 100, 0}, {949, 1, "47.101", "1.101", year + "0105", "1.101", 50, 0},
        {950, 1, "46.101", "2.101", year + "0105", "2.101", 9, 0},
    };
    for (const auto &r : rows) {
        // The row gets the same key as its document, so RadifeSanadSN equals SanadID for every row
        // written here.
        const QByteArray key = test::siteKey(r.key);
        // Vaziyat 4 makes every one of these documents final; only a Vaziyat 1 document holds the
        // issue back.
        s.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                                 "VALUES (?, ?, ?, ?, ?, 4, 1)"),
                  {decValue(key.constData()), r.type, decValue(r.vemak), decValue(r.noe), r.date});
        s.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, IUserId) "
                                 "VALUES (?, ?, ?, ?, ?, 1)"),
                  {decValue(key.constData()), decValue(key.constData()), decValue(r.kala), r.in, r.out});
    }
    // All earlier Vaziyat fields are at 4 and Vaziyat4 at 5, the state an issue starts from. St1
    // is empty, so no opening has been issued yet.
    s.execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                             "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1) "
                             "VALUES (940.101, 'P940', N'آزمون', 46.101, 1.101, ?, 4, 4, 4, 4, 5, '1', '2', '')"),
              {QString::fromLatin1(periodDate)});
}

// Issues the opening document; the rows it returns, one text each (number, title, date).
QStringList issueOpening(Session &s, int oldYear, int newYear, const char *period = kOpenPeriod)
{
    // Arguments in order: 0.101, the old and new two-digit years, warehouse 46.101, type 1.101,
    // user 7 and the period key. The user comes back as IUserId of the written document.
    const BatchResult r = s.execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 46.101, 1.101, 7, ?"),
                                    {oldYear, newYear, decValue(period)});
    QStringList out;
    // No result set at all reads as nothing listed, the same as a successful issue.
    if (r.resultSets.isEmpty())
        return out;
    // Each listed temporary document becomes "number|title|date", taken from the last result set's
    // first three columns.
    for (const auto &row : r.resultSets.last().rows)
        out << QStringLiteral("%1|%2|%3").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]));
    return out;
}

// Vaziyat4 and St1 of period 940.101, so the tests can compare both in one expectation.
struct OpeningState {
    int state;
    QString st1;
    bool operator==(const OpeningState &) const = default;
};
// Lets gtest print the state and St1 when an expectation on OpeningState fails.
void PrintTo(const OpeningState &p, std::ostream *os)
{
    *os << p.state << " " << p.st1.toStdString();
}

OpeningState openingState(Session &s)
{
    // ISNULL turns a NULL St1 into the empty QString the tests expect after a deletion.
    const BatchResult r = s.execute(QStringLiteral("SELECT Vaziyat4, ISNULL(St1, '') FROM aVemakGardani WHERE VemakGardaniSN = ?"),
                                    {decValue(kOpenPeriod)});
    // Takes the first row without a check, so period 940.101 must exist, as setUpOpeningYear makes
    // it.
    const auto &row = r.resultSets.last().rows.first();
    return {row[0].toInt(), dbvalue::toText(row[1])};
}

// Every opening document with its rows: header fields, then goods and quantity in.
QStringList openingDocuments(Session &s)
{
    // TarakoneshID 80 picks the opening documents of both test warehouses. The outer join keeps a
    // document without rows as one line with empty row cells. Each line is
    // VemakID|NoeVemakID|Shomareh|Date|MoaserDate|Vaziyat|IUserId|KalaID|MeghdareVaredeh|MeghdareSadereh,
    // ordered by document, then Tartib.
    const BatchResult r = s.execute(
        QStringLiteral("SELECT h.VemakID, h.NoeVemakID, h.Shomareh, h.Date, h.MoaserDate, h.Vaziyat, h.IUserId, r.KalaID, "
                       "r.MeghdareVaredeh, r.MeghdareSadereh FROM aSanad h LEFT OUTER JOIN aRadifeSanad r ON r.SanadID = h.SanadSN "
                       "WHERE h.TarakoneshID = 80 AND h.VemakID IN (46.101, 47.101) ORDER BY h.SanadSN, r.Tartib"));
    QStringList out;
    for (const auto &row : r.resultSets.last().rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << dbvalue::toText(v);
        // A NULL MeghdareSadereh gives an empty last cell, hence the trailing '|' in every
        // expected line.
        out << cells.join(u'|');
    }
    return out;
}

TEST(OpeningDocument, IssuingWritesTheYearEndStocksAsOneFinalDocumentOfTheNewYear)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    setUpOpeningYear(*s);
    // A successful issue lists nothing, so an empty list means no temporary document held it back.
    EXPECT_TRUE(issueOpening(*s, 3, 4).isEmpty());
    const QStringList docs = openingDocuments(*s);
    ASSERT_EQ(docs.size(), 3);
    // The number is the third field. The expected header then has both dates at 040101, Vaziyat 4
    // and user 7 from issueOpening.
    const QString number = docs[0].section(u'|', 2, 2);
    EXPECT_FALSE(number.isEmpty());
    const QString head = QStringLiteral("46.101|1.101|%1|040101|040101|4|7|").arg(number);
    // Goods 1: 10 - 4 - 1; goods 2: 20 + 3; goods 3 at 0 left out; goods 4 after the period's date.
    EXPECT_EQ(docs, (QStringList{head + "1.101|5|", head + "2.101|23|", head + "4.101|7|"}));
    // The period moves from 5 to 6 and keeps the written document's number in St1.
    EXPECT_EQ(openingState(*s), (OpeningState{6, number}));
    // In the new year the goods' stock is its opening quantity.
    const QVariant available = test::scalarOf(
        *s, QStringLiteral("DECLARE @a decimal(18,3), @b decimal(18,3), @c decimal(18,3), @d decimal(18,3); "
                           "EXEC sp_GetVaredehSadereh 46.101, 1.101, '040101', 2.101, NULL, @a OUTPUT, @b OUTPUT, @c OUTPUT, @d OUTPUT; "
                           "SELECT @b - @c - @d"));
    // @b - @c - @d for goods 2 on 040101 must equal its opening quantity of 23. value_or(-1) makes
    // a NULL fail the check rather than match.
    EXPECT_EQ(dbvalue::toDecimal(available).value_or(Decimal(-1)), dec("23"));

    // The opening rows' view gives the period's own document only, by number, warehouse and type,
    // also when another warehouse has an opening document of that number.
    s->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                              "VALUES (962.101, 80, 47.101, 1.101, ?, '040101', 4)"),
               {number});
    // Puts a row of 50 into the other warehouse's document of the same number; a view query
    // filtered by warehouse and type must not return it.
    s->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (962.101, 962.101, 1.101, 50)"));
    const BatchResult view = s->execute(QStringLiteral("SELECT kalacode, MeghdareVaredeh, date FROM v_avaldoreh WHERE shomareh = ? "
                                                       "AND VemakID = 46.101 AND NoeVemakID = 1.101 ORDER BY RadifeSanadSN"),
                                        {number});
    QStringList viewRows;
    for (const auto &row : view.resultSets.last().rows)
        viewRows << QStringLiteral("%1:%2:%3").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]));
    // The view reports goods by KalaCode, so each expected line is built from the code of its
    // goods key.
    const auto code = [&](const char *kala) {
        return dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {decValue(kala)}));
    };
    EXPECT_EQ(viewRows, (QStringList{code("1.101") + ":5:040101", code("2.101") + ":23:040101", code("4.101") + ":7:040101"}));
    // Filtered by number alone, the view also returns the other warehouse's row: 3 rows of the
    // period plus 1 gives 4.
    EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM v_avaldoreh WHERE shomareh = ?"), {number}).toInt(), 4);
}

TEST(OpeningDocument, AYearWithoutStockGivesNoDocumentAndNoneAsItsNumber)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    setUpOpeningYear(*s);
    // Every receipt of the warehouse goes to 0, so each goods item ends at 0 or below and there is
    // nothing to write.
    s->execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 0 WHERE SanadVemakID = 46.101"));
    EXPECT_TRUE(issueOpening(*s, 3, 4).isEmpty());
    EXPECT_TRUE(openingDocuments(*s).isEmpty());
    // The issue still completes: state 6, with kNoOpening in St1 in place of a number.
    EXPECT_EQ(openingState(*s), (OpeningState{6, kNoOpening}));
}

TEST(OpeningDocument, TemporaryDocumentsOfTheOldYearAreListedAndNothingIsWritten)
{
    // The Vaziyat 1 document holds the issue back only when it is dated in the old year and
    // belongs to the period's warehouse and type.
    const struct {
        const char *name;
        const char *vemak, *noe, *date;
        bool listed;
    } cases[] = {
        {"old year", "46.101", "1.101", "031101", true},
        {"new year", "46.101", "1.101", "040105", false},
        {"other warehouse", "47.101", "1.101", "031101", false},
        {"other type", "46.101", "2.101", "031101", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data folder for each case keeps one case's temporary document out of the next.
        TestDataFolder folder{TestDataFolder::WithDemo};
        auto s = folder.open();
        setUpOpeningYear(*s);
        s->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId, Tozih) "
                                  "VALUES (960.101, 104, ?, ?, ?, 1, 1, N'موقت آزمون')"),
                   {decValue(c.vemak), decValue(c.noe), QString::fromLatin1(c.date)});
        // The number the database gave the temporary document, which the listing must show.
        const QString number = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 960.101")));
        const QStringList listed = issueOpening(*s, 3, 4);
        if (c.listed) {
            // The listing line is number|title|date; the title is compared with the fixed text
            // returned for TarakoneshID 104.
            EXPECT_EQ(listed, (QStringList{number + u'|' + QStringLiteral("حواله مصرف") + QStringLiteral("|031101")}));
            EXPECT_TRUE(openingDocuments(*s).isEmpty());
            // Held back: nothing is written, the state stays at 5 and St1 stays empty.
            EXPECT_EQ(openingState(*s), (OpeningState{5, QString()}));
        } else {
            EXPECT_TRUE(listed.isEmpty());
            // The other cases issue as usual: state 6 and the three opening lines. The temporary
            // document has TarakoneshID 104, so it is not counted.
            EXPECT_EQ(openingState(*s).state, 6);
            EXPECT_EQ(openingDocuments(*s).size(), 3);
        }
    }
}

TEST(OpeningDocument, IssuingIsRefusedOutsideAnIssuedPeriodOrForOtherYears)
{
    // Each case has the state and St1 written into the period, the years passed and whether the
    // issue must succeed. Only state 5 with St1 empty or kNoOpening, together with years 3 to 4
    // that match the period's date, issues.
    const struct {
        const char *name;
        int state;
        const char *st1;
        int oldYear, newYear;
        bool issues;
    } cases[] = {
        {"issued, empty", 5, "", 3, 4, true},          {"issued, none before", 5, kNoOpening, 3, 4, true},
        {"ended", 4, "", 3, 4, false},                 {"opening issued", 6, "", 3, 4, false},
        {"a number left", 5, "0301000001", 3, 4, false}, {"years of the year before", 5, "", 2, 3, false},
        {"a year skipped", 5, "", 3, 5, false},        {"four-digit years", 5, "", 1403, 1404, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder{TestDataFolder::WithDemo};
        auto s = folder.open();
        setUpOpeningYear(*s);
        // Overwrites the period that setUpOpeningYear made with the case's state and St1.
        s->execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = ?, St1 = ? WHERE VemakGardaniSN = ?"),
                   {c.state, QString::fromLatin1(c.st1), decValue(kOpenPeriod)});
        // An empty refusal text is read as success; the text is printed when the expectation
        // fails.
        const QString refusal = test::refusalOf([&] { issueOpening(*s, c.oldYear, c.newYear); });
        EXPECT_EQ(refusal.isEmpty(), c.issues) << refusal.toStdString();
        if (c.issues) {
            EXPECT_EQ(openingDocuments(*s).size(), 3);
        } else {
            EXPECT_TRUE(openingDocuments(*s).isEmpty());
            // A refused issue writes no document and leaves state and St1 exactly as the case set
            // them.
            EXPECT_EQ(openingState(*s), (OpeningState{c.state, QString::fromLatin1(c.st1)}));
        }
    }
}

TEST(OpeningDocument, ANewYearOpensFromOnePeriodOfTheWarehouseTypeAndYearOnly)
{
    // A second period (941.101) beside 940.101, issued up to state 5; the first issues its
    // opening, then the second tries.
    const struct {
        // Each case has the second period's type and date, whether the first period's warehouse
        // has stock and whether the second may issue. Same warehouse, type and year is refused
        // even when the first wrote no document.
        const char *name;
        const char *noe, *date;
        bool firstHasStock;
        bool secondIssues;
    } cases[] = {
        {"same year, year-end count", "1.101", "031220", true, false},
        {"same year, the first without stock", "1.101", "031220", false, false},
        {"the next year", "1.101", "040320", true, true},
        {"another type", "2.101", "031220", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder{TestDataFolder::WithDemo};
        auto s = folder.open();
        setUpOpeningYear(*s);
        // Only 1.101-type receipts go to 0; row 950 of type 2.101 keeps its 9.
        if (!c.firstHasStock)
            s->execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 0 WHERE SanadVemakID = 46.101 AND SanadNoeVemakID = 1.101"));
        // The second period: warehouse 46.101, the case's type and date, state 5 and St1 empty.
        s->execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                  "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1) "
                                  "VALUES (941.101, 'P941', N'آزمون دوم', 46.101, ?, ?, 4, 4, 4, 4, 5, ?, ?, '')"),
                   {decValue(c.noe), QString::fromLatin1(c.date), kNoOpening, kNoOpening});
        // The first period always issues 3 to 4 before the second tries.
        EXPECT_TRUE(issueOpening(*s, 3, 4).isEmpty());
        const QString first = openingState(*s).st1;
        // The second issue's years come from its own date: "040320" gives 4 to 5, the other dates
        // 3 to 4.
        const int oldYear = QString::fromLatin1(c.date).left(2).toInt();
        const QString refusal = test::refusalOf([&] { issueOpening(*s, oldYear, oldYear + 1, "941.101"); });
        const int secondState =
            test::scalarOf(*s, QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 941.101")).toInt();
        if (c.secondIssues) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(secondState, 6);
            continue;
        }
        // The refusal names the period that opened the year and what it issued.
        EXPECT_TRUE(refusal.contains(QStringLiteral("P940"))) << refusal.toStdString();
        // With stock, the refusal names the first period's St1 number; without stock, it names a
        // fixed text in its place.
        EXPECT_TRUE(refusal.contains(c.firstHasStock ? first : QStringLiteral("بدون سند"))) << refusal.toStdString();
        EXPECT_EQ(secondState, 5);
        // One opening document of 46.101 when the first had stock, none otherwise, so the refused
        // second wrote nothing.
        EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = 80 AND VemakID = 46.101")).toInt(),
                  c.firstHasStock ? 1 : 0);
    }
}

// The demo's product warehouse: its year-end count opened the next year, every goods item at
// the old year's closing stock, and its start-of-year count of that year cannot open it again.
TEST(OpeningDocument, TheDemosOpeningStockIsTheOldYearsClosingStockAndIsIssuedOnce)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    // Period 6.101's date gives the old year; its St1 holds the opening number it already issued.
    const QString periodDate = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT Date FROM aVemakGardani WHERE VemakGardaniSN = 6.101")));
    const int oldYear = periodDate.left(2).toInt();
    // MMDD of the year's last day is month 12's length plus 1200. For example, year 03 with a
    // 30-day month 12 gives "03" + "1230".
    const QString lastDay = QStringLiteral("%1%2").arg(oldYear, 2, 10, QLatin1Char('0')).arg(shamsi::monthLength(1400 + oldYear, 12) + 1200);
    const QString number = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = 6.101")));
    // An empty St1 would leave nothing to compare, so the test stops there.
    ASSERT_FALSE(number.isEmpty());
    // Every goods item with a row in the warehouse and type: its opening quantity against the
    // documents' own stock figure at the old year's last day.
    const BatchResult goods = s->execute(QStringLiteral(
        "SELECT DISTINCT r.KalaID FROM aRadifeSanad r WHERE r.SanadVemakID = 5.101 AND r.SanadNoeVemakID = 3.101 ORDER BY r.KalaID"));
    int checked = 0;
    for (const auto &row : goods.resultSets.last().rows) {
        const QString kala = dbvalue::toText(row[0]);
        SCOPED_TRACE(kala.toStdString());
        // Stock at the old year's last day, as sp_GetVaredehSadereh computes it: @b - @c - @d.
        const Decimal closing = dbvalue::toDecimal(test::scalarOf(
            *s, QStringLiteral("DECLARE @a decimal(18,3), @b decimal(18,3), @c decimal(18,3), @d decimal(18,3); "
                               "EXEC sp_GetVaredehSadereh 5.101, 3.101, ?, ?, NULL, @a OUTPUT, @b OUTPUT, @c OUTPUT, @d OUTPUT; "
                               "SELECT @b - @c - @d"),
            {lastDay, row[0]})).value_or(Decimal(-1));
        // Sums MeghdareVaredeh of this goods over the opening documents numbered like 6.101's St1;
        // a goods item absent from them gives 0.
        const Decimal opening = dbvalue::toDecimal(test::scalarOf(
            *s, QStringLiteral("SELECT ISNULL(SUM(r.MeghdareVaredeh), 0) FROM aSanad h INNER JOIN aRadifeSanad r ON r.SanadID = h.SanadSN "
                               "WHERE h.TarakoneshID = 80 AND h.VemakID = 5.101 AND h.NoeVemakID = 3.101 AND h.Shomareh = ? AND r.KalaID = ?"),
            {number, row[0]})).value_or(Decimal(-1));
        // A positive closing stock must equal the opening quantity; a zero or negative one must
        // give 0.
        EXPECT_EQ(opening, closing > Decimal() ? closing : Decimal());
        ++checked;
    }
    // At least two goods items must have been checked, so the loop did not pass on an empty list.
    EXPECT_GE(checked, 2);

    // The start-of-year count 3.101 of the same year gets its corrections, then is refused
    // the opening, naming the year-end count.
    const QString openings = QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = 80 AND VemakID = 5.101");
    const int before = test::scalarOf(*s, openings).toInt();
    // Issues period 3.101's documents through _sp_InsertAsnadVemakGardani_1 so that it reaches
    // state 5, the state an opening needs.
    s->execute(QStringLiteral("DECLARE @m nvarchar(400); EXEC _sp_InsertAsnadVemakGardani_1 0.101, 3.101, 1, @m OUTPUT"));
    ASSERT_EQ(test::scalarOf(*s, QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 3.101")).toInt(), 5);
    const QString refusal = test::refusalOf([&] {
        // Old and new years with the wrap at 100, user 1, period 3.101.
        s->execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 5.101, 3.101, 1, 3.101"), {oldYear, (oldYear + 1) % 100});
    });
    // The refusal names the number already issued by 6.101.
    EXPECT_TRUE(refusal.contains(number)) << refusal.toStdString();
    // No document is written and period 3.101 stays at 5.
    EXPECT_EQ(test::scalarOf(*s, openings).toInt(), before);
    EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 3.101")).toInt(), 5);
}

// The demo's central warehouse: its start-of-year count (period 1) holds the year's own
// opening, which does not open the next year. A year-end count of the same year opens it once;
// a second count of that year, issued by another clerk, is refused, naming the first count and
// its document, and the refusal holds whether the document was issued by a count or the new
// year has one already.
TEST(OpeningDocument, TheDemosCentralWarehouseOpensTheNextYearOnceFromItsYearEndCount)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    // Period 1.101 is dated on day 0101 of its year and is already at state 6, with its own
    // opening done.
    const QString startOfYear = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT Date FROM aVemakGardani WHERE VemakGardaniSN = 1.101")));
    ASSERT_EQ(startOfYear.mid(2), QStringLiteral("0101"));
    ASSERT_EQ(test::scalarOf(*s, QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 1.101")).toInt(), 6);
    const int oldYear = startOfYear.left(2).toInt();
    // The year wraps at 100, as TheYearAfter99Is00 checks.
    const int newYear = (oldYear + 1) % 100;
    // Both added periods are dated the 20th of month 12 of the old year.
    const QString yearEnd = startOfYear.left(2) + QStringLiteral("1220");
    // Adds a period of warehouse 1.101, type 1.101 at state 5 with St1 empty.
    const auto addPeriod = [&](const char *period, const char *code) {
        s->execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                  "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1) "
                                  "VALUES (?, ?, N'پايان سال', 1.101, 1.101, ?, 4, 4, 4, 4, 5, ?, ?, '')"),
                   {decValue(period), QString::fromLatin1(code), yearEnd, kNoOpening, kNoOpening});
    };
    // Issues from the given period as user 1 and returns the refusal text, which is empty on
    // success.
    const auto issue = [&](const char *period) {
        return test::refusalOf([&] {
            s->execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 1.101, 1.101, 1, ?"), {oldYear, newYear, decValue(period)});
        });
    };
    // Counts opening documents of 1.101/1.101 dated a given day, here the new year's first day.
    const QString newYearOpenings = QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = 80 AND VemakID = 1.101 "
                                                   "AND NoeVemakID = 1.101 AND Date = ?");
    // For example, newYear 4 gives "040101".
    const QString newYearStart = QStringLiteral("%1").arg(newYear, 2, 10, QLatin1Char('0')) + QStringLiteral("0101");
    addPeriod("960.101", "Y960");
    // The year's temporary documents of the warehouse come back first and hold the issue; the
    // clerk settles them.
    const BatchResult held = s->execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 1.101, 1.101, 1, 960.101"),
                                        {oldYear, newYear});
    // Counts Vaziyat 1 documents of the warehouse and type in the old year; LIKE "yy%" matches
    // every date of that year.
    const int temporary = test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 1.101 AND NoeVemakID = 1.101 "
                                                            "AND Vaziyat = 1 AND Date LIKE ?"),
                                         QVariantList{QString(startOfYear.left(2) + QStringLiteral("%"))})
                              .toInt();
    if (temporary > 0) {
        // With temporary documents present, the listing has one row for each of them.
        ASSERT_FALSE(held.resultSets.isEmpty());
        EXPECT_EQ(held.resultSets.last().rowCount(), temporary);
    }
    // Nothing is written on the new year's first day while they hold the issue back.
    EXPECT_EQ(test::scalarOf(*s, newYearOpenings, {newYearStart}).toInt(), 0);
    // Makes every temporary document of the warehouse and type final, so the next issue goes
    // through.
    s->execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND Vaziyat = 1"));
    const QString first = issue("960.101");
    EXPECT_TRUE(first.isEmpty()) << first.toStdString();
    // Exactly one opening document now exists on the new year's first day, numbered as 960.101's
    // St1.
    ASSERT_EQ(test::scalarOf(*s, newYearOpenings, {newYearStart}).toInt(), 1);
    const QString number = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = 960.101")));
    EXPECT_NE(number, QString::fromLatin1(kNoOpening));
    EXPECT_EQ(dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT Shomareh FROM aSanad WHERE TarakoneshID = 80 AND VemakID = 1.101 "
                                                                "AND Date = ?"),
                                             {newYearStart})),
              number);

    // Two ways the second count meets an already opened year, each with the texts its refusal must
    // contain; setUp runs first when it is set.
    const struct {
        const char *name;
        const char *setUp;  // before the second count tries
        QStringList named;
    } cases[] = {
        {"the first count's document", nullptr, {QStringLiteral("Y960"), QStringLiteral("سند شماره ") + number}},
        {"a document the new year has, whoever issued it", "UPDATE aVemakGardani SET St1 = '' , Vaziyat4 = 5 WHERE VemakGardaniSN = 960.101",
         {QStringLiteral("سند شماره ") + number}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case puts 960.101 back to state 5 with St1 empty, so only the document in the
        // new year remains to block the issue.
        if (c.setUp)
            s->execute(QString::fromUtf8(c.setUp));
        // Added fresh in each case and deleted at its end, so the same key can be inserted again.
        addPeriod("961.101", "Y961");
        // Another clerk, on a program of his own, issues the second count.
        test::SecondClerk other(folder.server());
        // The second count issues as user 2 through the other clerk's session.
        const QString refusal = test::refusalOf([&] {
            other.execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 1.101, 1.101, 2, 961.101"), {oldYear, newYear});
        });
        for (const QString &named : c.named)
            EXPECT_TRUE(refusal.contains(named)) << refusal.toStdString();
        // The refusal gives the new year in four digits, e.g. 1400 + 4 = "1404".
        EXPECT_TRUE(refusal.contains(QString::number(1400 + newYear))) << refusal.toStdString();
        // Still one opening document, and 961.101 stays at 5.
        EXPECT_EQ(test::scalarOf(*s, newYearOpenings, {newYearStart}).toInt(), 1);
        EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = 961.101")).toInt(), 5);
        s->execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakGardaniSN = 961.101"));
    }
}

TEST(OpeningDocument, TheYearAfter99Is00)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    // Period dated 991220: row dates use "99", and next-year row 948 is dated "000110".
    setUpOpeningYear(*s, "991220");
    // A new year of 100 is refused; the year after 99 must be passed as 0.
    EXPECT_FALSE(test::refusalOf([&] { issueOpening(*s, 99, 100); }).isEmpty());
    EXPECT_TRUE(issueOpening(*s, 99, 0).isEmpty());
    const QStringList docs = openingDocuments(*s);
    ASSERT_EQ(docs.size(), 3);
    // Both Date and MoaserDate of the written document are 000101.
    EXPECT_EQ(docs[0].section(u'|', 3, 4), QStringLiteral("000101|000101"));
    // The year 1400's row counts in 1400, not in the year-end stock of 1399.
    EXPECT_EQ(docs[0].section(u'|', 7, 8), QStringLiteral("1.101|5"));
    EXPECT_EQ(openingState(*s).state, 6);
}

TEST(OpeningDocument, DeletingTakesOnlyThePeriodsDocumentBackToState5AndIssuingAgainGivesTheSameRows)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    setUpOpeningYear(*s);
    // After this the period is at state 6 with the document's number in St1.
    ASSERT_TRUE(issueOpening(*s, 3, 4).isEmpty());
    const QStringList issued = openingDocuments(*s);
    const QString number = openingState(*s).st1;
    // Another warehouse's opening document of the same number, and a money row on the period's.
    s->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                              "VALUES (961.101, 80, 47.101, 1.101, ?, '040101', 4)"),
               {number});
    // One money row on the first row (Tartib 1) of the period's opening document; the deletion
    // must take it away with the document.
    s->execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                              "SELECT 961.101, r.SanadID, r.RadifeSanadSN, 1000 FROM aRadifeSanad r INNER JOIN aSanad h "
                              "ON h.SanadSN = r.SanadID WHERE h.VemakID = 46.101 AND h.TarakoneshID = 80 AND r.Tartib = 1"));
    ASSERT_EQ(test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RialeSanadSN = 961.101")).toInt(), 1);

    // Sp_DeleteSanadAvalDoreh is called with a St1 text, not with a document key.
    const auto remove = [&](const QString &st1) { s->execute(QStringLiteral("EXEC Sp_DeleteSanadAvalDoreh ?"), {st1}); };
    s->execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE VemakID = 46.101 AND TarakoneshID = 80"));
    // With VaziyateMali at 1, the deletion is refused with exactly this text, which contains the
    // number.
    EXPECT_EQ(test::refusalOf([&] { remove(number); }), QStringLiteral("سند شماره %1 به مالي ارسال شده است و حذف نمي شود").arg(number));
    s->execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = NULL WHERE VemakID = 46.101"));
    // A number no opening has, and an empty text, are both refused.
    EXPECT_FALSE(test::refusalOf([&] { remove(number + u'9'); }).isEmpty());
    EXPECT_FALSE(test::refusalOf([&] { remove(QString()); }).isEmpty());
    // Keeps only the lines of the period's warehouse, picked by their leading VemakID.
    const auto ofPeriod = [&] { return openingDocuments(*s).filter(QRegularExpression(QStringLiteral("^46\\.101\\|"))); };
    const QStringList others = openingDocuments(*s).filter(QRegularExpression(QStringLiteral("^47\\.101\\|")));
    ASSERT_EQ(others.size(), 1);
    // The refused attempts left the document, its rows and the period state as issued.
    EXPECT_EQ(ofPeriod(), issued);
    EXPECT_EQ(openingState(*s), (OpeningState{6, number}));

    // The real deletion puts the state back to 5 with St1 empty, keeps the 47.101 document of the
    // same number and removes the money row.
    remove(number);
    EXPECT_EQ(openingState(*s), (OpeningState{5, QString()}));
    EXPECT_EQ(openingDocuments(*s), others);
    EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RialeSanadSN = 961.101")).toInt(), 0);
    // A deleted opening document is not "a number left": the period issues again.
    EXPECT_TRUE(issueOpening(*s, 3, 4).isEmpty());
    EXPECT_EQ(openingState(*s).state, 6);
    // The new issue gives the same lines as the first one, number included.
    EXPECT_EQ(ofPeriod(), issued);
}

TEST(OpeningDocument, DeletingTheNoneNumberOnlyReopensThePeriod)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    setUpOpeningYear(*s);
    // Zeroing all receipts makes the issue leave kNoOpening in St1 with no document written.
    s->execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 0 WHERE SanadVemakID = 46.101"));
    ASSERT_TRUE(issueOpening(*s, 3, 4).isEmpty());
    ASSERT_EQ(openingState(*s), (OpeningState{6, kNoOpening}));
    // Deleting by that text has no document to remove, yet it puts the period back to state 5 with
    // St1 empty.
    s->execute(QStringLiteral("EXEC Sp_DeleteSanadAvalDoreh ?"), {QString::fromLatin1(kNoOpening)});
    EXPECT_EQ(openingState(*s), (OpeningState{5, QString()}));
}

// ------------------------------------------------------------------ money values

// A valued row of 1403 in warehouse 46.101 (type 1.101): its document, goods, quantity and
// money value (nullptr for a row without money rows), whether the document is final, and a
// second money row's value.
struct ValuedRow {
    // key goes through test::siteKey and serves as both document and row key. A type below 101 is
    // written as quantity in, any other type as quantity out.
    int key, type;
    const char *date, *kala;
    int quantity;
    // Goes to GheymateVaredeh for an in row and to GheymateSadereh for an out row.
    const char *value;
    // false writes the document with Vaziyat 1 instead of 4.
    bool final = true;
    // Written as GheymateVaredeh of a second money row keyed r.key + 40 (900 gives 940), on the
    // same document row.
    const char *secondValue = nullptr;
};

// Writes the rows and an opening document of 1404 holding `quantity` of each goods; its key.
QVariant setUpValuedYear(Session &s, const QList<ValuedRow> &rows, const QList<std::pair<const char *, const char *>> &opening)
{
    s.execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (46.101, 46, N'وماک اول دوره', 0.101, 1)"));
    for (const ValuedRow &r : rows) {
        const QByteArray key = test::siteKey(r.key);
        // The same type < 101 rule picks the quantity and money columns below.
        const bool in = r.type < 101;
        s.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                                 "VALUES (?, ?, 46.101, 1.101, ?, ?, 1)"),
                  {decValue(key.constData()), r.type, QString::fromLatin1(r.date), r.final ? 4 : 1});
        s.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {decValue(key.constData()), decValue(key.constData()), decValue(r.kala), in ? r.quantity : 0, in ? 0 : r.quantity});
        if (r.value)
            s.execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {decValue(key.constData()), decValue(key.constData()), decValue(key.constData()),
                       in ? decValue(r.value) : QVariant(), in ? QVariant() : decValue(r.value)});
        if (r.secondValue)
            s.execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, ?, ?, ?)"),
                      {decValue(test::siteKey(r.key + 40).constData()), decValue(key.constData()), decValue(key.constData()),
                       decValue(r.secondValue)});
    }
    // Opening document 990.101, final and dated 040101, which the valuing fills.
    s.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                             "VALUES (990.101, 80, 46.101, 1.101, '040101', 4, 1)"));
    // Row keys start at 990, but serial is already incremented when it becomes Tartib, so the rows
    // get Tartib 991, 992 and so on, in the order given.
    int serial = 990;
    for (const auto &[kala, quantity] : opening) {
        const QByteArray key = test::siteKey(serial++);
        s.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, Tartib) VALUES (?, 990.101, ?, ?, ?)"),
                  {decValue(key.constData()), decValue(kala), decValue(quantity), serial});
    }
    return decValue("990.101");
}

QString valueOpening(Session &s)
{
    // @m is set to '' before the call. An empty message reads as success; otherwise the tests
    // expect it to name the goods code.
    return test::scalarOf(s, QStringLiteral("DECLARE @m nvarchar(400); SET @m = ''; EXEC sp_InserRialeAvaleDoreh1 990.101, @m OUTPUT; SELECT @m"))
        .toString();
}

// The opening document's money values in row order, "goods:value".
QStringList openingValues(Session &s)
{
    // Joins money rows to their opening rows and orders them by Tartib, one "goods:value" line per
    // money row.
    const BatchResult r = s.execute(QStringLiteral("SELECT r.KalaID, m.GheymateVaredeh FROM aRialeSanad m INNER JOIN aRadifeSanad r "
                                                   "ON r.RadifeSanadSN = m.RadifeSanadID WHERE m.SanadID = 990.101 ORDER BY r.Tartib"));
    QStringList out;
    for (const auto &row : r.resultSets.last().rows)
        out << dbvalue::toText(row[0]) + u':' + dbvalue::toText(row[1]);
    return out;
}

TEST(OpeningValues, EachRowIsItsQuantityTimesTheClosingRateInWholeRials)
{
    // Rates come from 1403's final valued rows. Valued receipts only: (10000 + 36000) / (10 + 30)
    // = 1150, times 5 = 5750. Receipts and issues: (10000 + 30000) / 20 = 2000, times 7 = 14000.
    // Stock 0 takes the latest receipt: 25000 / 10 = 2500, times 3 = 7500. On a shared date key
    // 901 wins: 10000 / 10 times 3 = 3000.
    const struct {
        const char *name;
        QList<ValuedRow> rows;
        const char *quantity;
        const char *value;  // nullptr: no rate
    } cases[] = {
        {"valued receipts only", {{900, 1, "030105", "1.101", 10, "10000"}, {901, 1, "030201", "1.101", 30, "36000"}}, "5", "5750"},
        {"receipts and issues",
         {{900, 1, "030105", "1.101", 10, "10000"}, {901, 1, "030201", "1.101", 10, "30000"}, {902, 104, "030301", "1.101", 5, "10000"}},
         "7", "14000"},
        {"quantity 0: the latest receipt",
         {{900, 1, "030201", "1.101", 10, "25000"}, {901, 1, "030105", "1.101", 10, "10000"}, {902, 104, "030301", "1.101", 20, "35000"}},
         "3", "7500"},
        {"quantity 0: of two receipts of the latest day, the later key",
         {{901, 1, "030201", "1.101", 10, "10000"}, {900, 1, "030201", "1.101", 10, "25000"}, {902, 104, "030301", "1.101", 20, "35000"}},
         "3", "3000"},
        {"unvalued and temporary rows do not count",
         {{900, 1, "030105", "1.101", 10, "10000"}, {901, 1, "030201", "1.101", 30, nullptr},
          {902, 1, "030202", "1.101", 10, "90000", false}},
         "2", "2000"},
        {"the year before does not count", {{900, 1, "021205", "1.101", 10, "10000"}}, "2", nullptr},
        {"a row's money rows are summed, its quantity counted once",
         {{900, 1, "030105", "1.101", 10, "4000", true, "6000"}, {901, 1, "030201", "1.101", 10, "30000"}}, "2", "4000"},
        {"a half goes to the even neighbour (down)", {{900, 1, "030105", "1.101", 2, "5"}}, "1", "2"},
        {"a half goes to the even neighbour (up)", {{900, 1, "030105", "1.101", 2, "5"}}, "3", "8"},
        {"a third", {{900, 1, "030105", "1.101", 3, "1000"}}, "1", "333"},
        {"nothing", {}, "4", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder{TestDataFolder::WithDemo};
        auto s = folder.open();
        setUpValuedYear(*s, c.rows, {{"1.101", c.quantity}});
        const QString message = valueOpening(*s);
        // More worked values. Unvalued and temporary rows: 10000 / 10 times 2 = 2000. Summed money
        // rows: (4000 + 6000 + 30000) / 20 = 2000, times 2 = 4000. A rate of 5 / 2 = 2.5 rounds
        // half to even: times 1 gives 2, times 3 gives 7.5, which becomes 8. A third: 1000 / 3
        // gives 333.
        if (c.value) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(openingValues(*s), QStringList{QStringLiteral("1.101:") + QString::fromLatin1(c.value)});
        } else {
            // Without a rate, the message names the goods by KalaCode and no money row is written.
            const QString code = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 1.101")));
            EXPECT_TRUE(message.contains(code)) << message.toStdString();
            EXPECT_TRUE(openingValues(*s).isEmpty());
        }
    }
}

TEST(OpeningValues, ASecondRunGivesTheSameValuesAndAMissingRateOrAccountingWritesNothing)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto s = folder.open();
    // Goods 1.101: 12000 / 10 = 1200, times 5 = 6000. Goods 2.101: 1000 / 4 = 250, times 2.5 =
    // 625.
    setUpValuedYear(*s, {{900, 1, "030105", "1.101", 10, "12000"}, {901, 1, "030105", "2.101", 4, "1000"}},
                    {{"1.101", "5"}, {"2.101", "2.5"}});
    ASSERT_EQ(valueOpening(*s), QString());
    const QStringList first = openingValues(*s);
    EXPECT_EQ(first, (QStringList{"1.101:6000", "2.101:625"}));
    // A second run replaces rather than adds: the same values and still two money rows.
    EXPECT_EQ(valueOpening(*s), QString());
    EXPECT_EQ(openingValues(*s), first);
    EXPECT_EQ(test::scalarOf(*s, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID = 990.101")).toInt(), 2);

    // A goods item without a rate: the earlier values stay as they were.
    s->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, Tartib) VALUES (999.101, 990.101, 3.101, 1, 99)"));
    const QString code = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 3.101")));
    // Goods 3.101 has no row in 1403 and so no rate. The message names it and the two earlier
    // values stay as they were.
    EXPECT_TRUE(valueOpening(*s).contains(code));
    EXPECT_EQ(openingValues(*s), first);

    s->execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 999.101"));
    s->execute(QStringLiteral("DELETE FROM aRialeSanad WHERE SanadID = 990.101"));
    // Once the extra row and the money rows are gone, a VaziyateMali of 1 on the document makes
    // the valuing return a message and write nothing.
    s->execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 990.101"));
    EXPECT_FALSE(valueOpening(*s).isEmpty());
    EXPECT_TRUE(openingValues(*s).isEmpty());
}

// ------------------------------------------------------------------ killed halfway

const char *const kOpenFolderVariable = "VEMAK_OPENING_FOLDER";
// Both variables reach the child only through the environment that runOpeningChild builds.
const char *const kOpenPauseVariable = "VEMAK_OPENING_PAUSE";

// With the pause asked for, the child tells the test and waits, inside the procedure's
// transaction, at the second write of `op` on `table`: the test kills it there.
struct OpenPause {
    // op is an SQLite update code and table the table it must hit; seen counts the matching
    // writes.
    int op = 0;
    const char *table = nullptr;
    int seen = 0;
};

std::unique_ptr<Session> openChildSession(OpenPause &pause)
{
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kOpenFolderVariable), QStringLiteral("Vemak"));
    // A 30 s busy timeout lets the child wait for locks instead of failing at once.
    s->setBusyTimeout(30000);
    // The hook is installed only in paused runs; unpaused runs go straight through.
    if (qEnvironmentVariableIsSet(kOpenPauseVariable))
        sqlite3_update_hook(
            s->handle(),
            [](void *p, int op, const char *, const char *table, sqlite3_int64) {
                auto *c = static_cast<OpenPause *>(p);
                // At the second matching write at least one row is already written inside the
                // transaction. The child reports "halfway" and blocks on a line from the parent,
                // so it stays in the open transaction.
                if (op == c->op && qstrcmp(table, c->table) == 0 && ++c->seen == 2) {
                    test::tellParent("halfway");
                    test::readParentLine();
                }
            },
            &pause);
    return s;
}

int openIssuerRole()
{
    // Stops at the issue's second aRadifeSanad insert.
    OpenPause pause{SQLITE_INSERT, "aRadifeSanad"};
    auto s = openChildSession(pause);
    issueOpening(*s, 3, 4);
    test::tellParent("done");
    return 0;
}
// Registered under the role name that runOpeningChild passes to LineChild.
const test::ChildRoleRegistration kOpenIssuer("opening-issuer", openIssuerRole);

int openDeleterRole()
{
    // Stops at the second aRadifeSanad delete. It deletes by the period's current St1, so it needs
    // an issued period.
    OpenPause pause{SQLITE_DELETE, "aRadifeSanad"};
    auto s = openChildSession(pause);
    s->execute(QStringLiteral("EXEC Sp_DeleteSanadAvalDoreh ?"), {openingState(*s).st1});
    test::tellParent("done");
    return 0;
}
const test::ChildRoleRegistration kOpenDeleter("opening-deleter", openDeleterRole);

int openValuerRole()
{
    OpenPause pause{SQLITE_INSERT, "aRialeSanad"};
    auto s = openChildSession(pause);
    // Needs the 46.101 opening document, so the valuer only works after a full issuer run.
    const QString key = dbvalue::toText(test::scalarOf(*s, QStringLiteral("SELECT SanadSN FROM aSanad WHERE VemakID = 46.101 AND TarakoneshID = 80")));
    s->execute(QStringLiteral("DECLARE @m nvarchar(400); EXEC sp_InserRialeAvaleDoreh1 ?, @m OUTPUT"), {decValue(key.toLatin1().constData())});
    test::tellParent("done");
    return 0;
}
const test::ChildRoleRegistration kOpenValuer("opening-valuer", openValuerRole);

bool runOpeningChild(const char *role, const QString &folder, bool pause, std::string *output)
{
    // The environment holds only the folder and, when asked for, the pause flag.
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kOpenFolderVariable), folder);
    if (pause)
        env.insert(QString::fromLatin1(kOpenPauseVariable), QStringLiteral("1"));
    test::LineChild child(QString::fromLatin1(role), env);
    // Waits up to 60 s for "halfway" when paused and for "done" otherwise; an empty line counts as
    // a failed run.
    const QString line = child.waitFor(pause ? QStringLiteral("halfway") : QStringLiteral("done"), 60000);
    *output = child.output();
    if (line.isEmpty())
        return false;
    // A paused child is returned while still blocked; an unpaused one must also pass finish().
    return pause || child.finish();
}

// Everything the three procedures write: the period, the opening documents, their rows and money rows.
QStringList openingWrites(Session &s)
{
    QStringList out = openingDocuments(s);
    // Period state and St1 as one line, so one comparison covers them with the documents and money
    // rows.
    out << QStringLiteral("%1 %2").arg(openingState(s).state).arg(openingState(s).st1);
    const BatchResult r = s.execute(QStringLiteral("SELECT r.KalaID, m.GheymateVaredeh FROM aRialeSanad m INNER JOIN aRadifeSanad r "
                                                   "ON r.RadifeSanadSN = m.RadifeSanadID WHERE r.SanadVemakID = 46.101 ORDER BY r.KalaID"));
    for (const auto &row : r.resultSets.last().rows)
        out << dbvalue::toText(row[0]) + u':' + dbvalue::toText(row[1]);
    return out;
}

TEST(OpeningDocument, AnIssueADeleteOrAValuingKilledHalfwayLeavesNothingHalfWritten)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    {
        auto s = folder.open();
        setUpOpeningYear(*s);
        // Values for the year's rows, so that the opening document can be valued.
        s->execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                  "SELECT RadifeSanadSN, SanadID, RadifeSanadSN, 1000 * MeghdareVaredeh FROM aRadifeSanad "
                                  "WHERE SanadVemakID = 46.101 AND SanadVaredeh = 1"));
    }
    // A copy of the set-up folder; it only ever receives the full runs.
    test::TempDir copy;
    {
        const QDir dir(folder.path());
        for (const QString &name : dir.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dir.filePath(name), QDir(copy.path()).filePath(name)));
    }
    std::string output;
    QStringList before;
    {
        auto s = folder.open();
        before = openingWrites(*s);
    }
    // Order matters: the valuer needs the issued document and the deleter its St1. rowsAfter is 3,
    // 3 and 0 opening lines.
    const struct {
        const char *role;
        int rowsAfter;  // opening rows after the uninterrupted run
    } steps[] = {{"opening-issuer", 3}, {"opening-valuer", 3}, {"opening-deleter", 0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.role);
        // Killed halfway inside its transaction, the run must leave the folder reading exactly as
        // before.
        ASSERT_TRUE(runOpeningChild(step.role, folder.path(), true, &output)) << output;
        {
            auto s = folder.open();
            EXPECT_EQ(openingWrites(*s), before);
        }
        // The same role then runs through on the folder and on the copy, and both must end equal,
        // so the killed run left nothing that changes a later one.
        ASSERT_TRUE(runOpeningChild(step.role, folder.path(), false, &output)) << output;
        ASSERT_TRUE(runOpeningChild(step.role, copy.path(), false, &output)) << output;
        auto s = folder.open();
        auto c = Session::open(copy.path(), QStringLiteral("Vemak"));
        EXPECT_EQ(openingWrites(*s), openingWrites(*c));
        EXPECT_EQ(openingDocuments(*s).size(), step.rowsAfter);
        // The full run did change something, and its result becomes the next step's before.
        EXPECT_NE(openingWrites(*s), before);
        before = openingWrites(*s);
    }
}

}  // namespace
