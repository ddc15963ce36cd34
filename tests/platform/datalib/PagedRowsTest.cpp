// The paged row source on a real data folder: pages at their edges in both ways of
// reading (by key and by OFFSET), the count, the statements a list costs to open, the
// bounded page cache, whole-table walks, search, parameters, refresh after stores, and
// temporary tables changed between page reads.

#include "platform/datalib/Connection.h"
#include "platform/datalib/PagedRows.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// The tests derive expected positions from this count, such as the 45-row last page starting at
// index 2300 and the final row at index 2344.
constexpr int kPagedRows = 2345;  // 23 pages of 100 and a partial one of 45

// The fraction .101 is the same for every item, so ordering by ItemSN orders by i: key(4) is
// fromParts(4101, 3), that is 4.101, and it sorts before key(5).
Decimal key(qint64 i)
{
    return Decimal::fromParts(i * 1000 + 101, 3);  // i.101: record i of site 101
}

// Codes repeat every 97 items, so Code is not unique: items 5 and 102 both get K005. The search
// cases and the ordering on Code then ItemSN depend on this.
QString code(qint64 i)
{
    return QStringLiteral("K%1").arg(i % 97, 3, 10, QLatin1Char('0'));
}

// Rows are inserted out of key order so that the table's storage order is not the order read.
void insertItems(Connection &conn, const QList<qint64> &numbers)
{
    // All inserts run in one transaction and are committed together at the end.
    conn.BeginTrans();
    for (qint64 i : numbers) {
        // Each item whose number is a multiple of 11 gets a null price; the others get i × 1.5 at
        // scale 3. So item 10 is priced 15.000 and item 11 is null.
        const QVariant price = i % 11 == 0 ? QVariant() : dbvalue::fromDecimal(Decimal::fromParts(i * 1500, 3));
        // Dsc carries the item number, so it differs on every row; GroupNo is i mod 7, in the
        // range 0 to 6.
        conn.Execute(QStringLiteral("INSERT INTO tPagedItem (ItemSN, Code, Dsc, GroupNo, Price) VALUES (?, ?, ?, ?, ?)"),
                     {dbvalue::fromDecimal(key(i)), code(i), QStringLiteral("کالای شماره %1").arg(i), qint64(i % 7), price});
    }
    conn.CommitTrans();
}

// Each test gets a fresh schema-only data folder, a connection to it and tPagedItem filled with
// items 1 to 2345.
class PagedRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        // ItemSN is the primary key, so an order on ItemSN alone is unique; the edge cases mark
        // only such orders as readable by key.
        conn->Execute(QStringLiteral("CREATE TABLE tPagedItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Code varchar(20) NULL, "
                                     "Dsc nvarchar(60) NULL, GroupNo int NULL, Price decimal(18,3) NULL)"));
        QList<qint64> numbers;
        for (qint64 n = 0; n < kPagedRows; ++n)
            numbers << (n * 7919) % kPagedRows + 1;
        insertItems(*conn, numbers);
    }

    // The rows as one full ordered read gives them.
    QVector<QVector<QVariant>> fullRead(const QString &query, const QVariantList &params, const QString &order)
    {
        // This is the reference result: the same query and parameters with the order appended,
        // read in one statement without paging.
        return conn->Execute(query + QStringLiteral(" ORDER BY ") + order, params).rows().rows;
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
};

// The select list has five columns separated by four commas; the edge test counts commas to
// predict the column count.
const QString kAll = QStringLiteral("SELECT ItemSN, Code, Dsc, GroupNo, Price FROM tPagedItem");

// --- pages at their edges, by key and by OFFSET -------------------------------------

struct EdgeCase {
    const char *name;
    QString query;
    QVariantList params;
    QString order;
    int pageSize;
    // This is the row count the full read must give. It is checked before paging, so a wrong case
    // fails early.
    int expectedRows;
    bool keysetPossible;  // the order is on the key alone and the result names it once
};

// ItemSN < key(2301) keeps items 1 to 2300, exactly 23 pages; < key(38) keeps 37 rows and <
// key(101) keeps 100. GroupNo 99 matches nothing, since GroupNo runs 0 to 6. GroupNo 3 with ItemSN
// < 400 keeps items 3, 10, …, 399, that is 57.
std::vector<EdgeCase> edgeCases()
{
    return {
        {"KeyAscendingPartialLastPage", kAll, {}, QStringLiteral("ItemSN"), 100, kPagedRows, true},
        {"KeyDescending", kAll, {}, QStringLiteral("ItemSN DESC"), 100, kPagedRows, true},
        {"BracketedKey", kAll, {}, QStringLiteral("[ItemSN] ASC"), 100, kPagedRows, true},
        {"NonUniqueColumnThenKey", kAll, {}, QStringLiteral("Code, ItemSN"), 100, kPagedRows, false},
        {"QualifiedKey", kAll, {}, QStringLiteral("tPagedItem.ItemSN"), 100, kPagedRows, false},
        {"ResultNamesKeyTwice", QStringLiteral("SELECT ItemSN, Code, ItemSN FROM tPagedItem"), {}, QStringLiteral("ItemSN"), 100,
         kPagedRows, false},
        {"ExactMultipleOfPageSize", kAll + QStringLiteral(" WHERE ItemSN < ?"), {dbvalue::fromDecimal(key(2301))},
         QStringLiteral("ItemSN"), 100, 2300, true},
        {"OnePartialPage", kAll + QStringLiteral(" WHERE ItemSN < ?"), {dbvalue::fromDecimal(key(38))}, QStringLiteral("ItemSN"),
         100, 37, true},
        {"OneFullPage", kAll + QStringLiteral(" WHERE ItemSN < ?"), {dbvalue::fromDecimal(key(101))}, QStringLiteral("ItemSN"),
         100, 100, true},
        {"EmptyResult", kAll + QStringLiteral(" WHERE GroupNo = ?"), {qint64(99)}, QStringLiteral("ItemSN"), 100, 0, true},
        {"PageOfOneRow", kAll + QStringLiteral(" WHERE GroupNo = ? AND ItemSN < ?"), {qint64(3), qint64(400)},
         QStringLiteral("Dsc, ItemSN"), 1, 57, false},
        {"PageOfOneRowByKey", kAll + QStringLiteral(" WHERE GroupNo = ? AND ItemSN < ?"), {qint64(3), qint64(400)},
         QStringLiteral("ItemSN DESC"), 1, 57, true},
        {"TextKeyPersian", QStringLiteral("SELECT Dsc, Price FROM tPagedItem"), {}, QStringLiteral("Dsc"), 64, kPagedRows, true},
    };
}

// This lets gtest name a case in failure messages instead of printing its bytes.
void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each edge case runs twice, with the tuple's bool turning reading by key on or off.
class PagedRowsEdgeTest : public PagedRowsTest, public ::testing::WithParamInterface<std::tuple<EdgeCase, bool>> {};

TEST_P(PagedRowsEdgeTest, PagesMatchOneFullOrderedRead)
{
    const auto &[c, keyset] = GetParam();
    const auto expected = fullRead(c.query, c.params, c.order);
    // Guards each case's expected count against the fixture before any paging.
    ASSERT_EQ(expected.size(), c.expectedRows);

    PagedRows::Options options;
    options.pageSize = c.pageSize;
    options.keysetPaging = keyset;
    // The query goes in without ORDER BY; the order is passed separately.
    PagedRows rows(*conn, c.query, c.params, c.order, options);

    // Edges by random access: first and last row of pages, the last row, one past it.
    const qint64 n = expected.size();
    // The set drops duplicate probes: for an empty result 0 and n coincide, and with a page size
    // of 1, 0 and pageSize - 1 coincide. -1, n, n + 1 and n + pageSize lie outside the rows and
    // must give an empty row.
    std::set<qint64> probes = {0, c.pageSize - 1, c.pageSize, n - 1, n, n + 1, n + c.pageSize, -1};
    for (qint64 i : probes) {
        SCOPED_TRACE(i);
        if (i >= 0 && i < n)
            EXPECT_EQ(rows.row(i), expected[i]);
        else
            EXPECT_TRUE(rows.row(i).isEmpty());
    }
    // Asked after the random reads, the count must equal the full read's size.
    EXPECT_EQ(rows.rowCount(), n);

    // Every row in order through the cache, then through a walk from a cold source.
    for (qint64 i = 0; i < n; ++i)
        ASSERT_EQ(rows.row(i), expected[i]) << "row " << i;
    // This second source starts its walk with no page held and no count known, so its statistics
    // reflect only the walk.
    PagedRows walked(*conn, c.query, c.params, c.order, options);
    qint64 next = 0;
    // Indices must arrive consecutively from 0; returning true keeps the walk going.
    walked.forEachRow([&](qint64 index, const PagedRows::Row &r) {
        EXPECT_EQ(index, next);
        if (index < n) {
            EXPECT_EQ(r, expected[index]) << "row " << index;
        }
        ++next;
        return true;
    });
    EXPECT_EQ(next, n);
    // A walk that reaches the end knows the count without a separate count read.
    EXPECT_TRUE(walked.rowCountKnown());
    EXPECT_EQ(walked.knownRowCount(), n);

    // A page after the first is read whenever the first one is full.
    const bool pastFirstPage = n >= c.pageSize;
    // For example, OneFullPage with 100 rows of 100 still reads a following, empty page.
    // OnePartialPage (37 rows) and EmptyResult never leave the first page, so they show no read by
    // key even when asked.
    EXPECT_EQ(walked.stats().keysetReads > 0, keyset && c.keysetPossible && pastFirstPage);
    EXPECT_EQ(rows.stats().keysetReads > 0, keyset && c.keysetPossible && pastFirstPage);
    // kAll has four commas and five columns; ResultNamesKeyTwice has two commas and three columns.
    EXPECT_EQ(walked.columns().size(), c.query.count(u',') + 1);
}

// Combine crosses every edge case with false and true. The lambda names each instance after the
// case, suffixed by the paging mode.
INSTANTIATE_TEST_SUITE_P(Edges, PagedRowsEdgeTest, ::testing::Combine(::testing::ValuesIn(edgeCases()), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Keyset" : "_Offset");
                         });

// --- the cost of opening a list ------------------------------------------------------

struct OpenCase {
    const char *name;
    QString where;
    qint64 rows;
};

void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

class PagedRowsOpenTest : public PagedRowsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PagedRowsOpenTest, FirstPageIsOneStatementAndTheCountAtMostOneMore)
{
    const OpenCase &c = GetParam();
    // Sampled before construction, so the check below shows that construction itself runs nothing.
    const qint64 before = conn->statementCount();
    PagedRows rows(*conn, kAll + c.where, {}, QStringLiteral("ItemSN"));
    EXPECT_EQ(conn->statementCount(), before) << "construction reads nothing";
    EXPECT_FALSE(rows.firstPageReady());
    EXPECT_EQ(rows.knownRowCount(), 0);

    // Reading the first page costs exactly one statement and fills the column list.
    rows.fetchFirstPage();
    EXPECT_EQ(conn->statementCount(), before + 1);
    EXPECT_TRUE(rows.firstPageReady());
    EXPECT_EQ(rows.columns().size(), 5);
    EXPECT_EQ(rows.columns().at(0).name, QStringLiteral("ItemSN"));
    // Only first-page rows are checked, so these reads add no statements; row index i holds item i
    // + 1.
    const qint64 shown = std::min<qint64>(c.rows, rows.options().pageSize);
    for (qint64 i = 0; i < shown; ++i)
        EXPECT_EQ(rows.value(i, 0).value<Decimal>(), key(i + 1));
    // Looking up "code" finds the Code column, so name lookup is expected to ignore case. With no
    // rows the value is an invalid QVariant.
    EXPECT_EQ(rows.value(0, QStringLiteral("code")), shown ? QVariant(code(1)) : QVariant());
    EXPECT_EQ(conn->statementCount(), before + 1) << "the shown rows come from the page held";

    // A first page with fewer rows than the page size ends the result, so the count is known from
    // it. A full first page, as in Large, leaves the count unknown and costs one count statement.
    const bool shortList = c.rows < rows.options().pageSize;
    EXPECT_EQ(rows.rowCountKnown(), shortList);
    EXPECT_EQ(rows.knownRowCount(), shown);
    EXPECT_EQ(rows.rowCount(), c.rows);
    // The second call must reuse the count, so a long list stays at two statements in all.
    EXPECT_EQ(rows.rowCount(), c.rows);
    EXPECT_EQ(conn->statementCount(), before + (shortList ? 1 : 2));
    EXPECT_EQ(rows.stats().countReads, shortList ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagedRowsOpenTest,
                         ::testing::Values(OpenCase{"Large", QString(), kPagedRows},
                                           OpenCase{"ExactlyOnePage", QStringLiteral(" WHERE ItemSN < 201"), 200},
                                           OpenCase{"Short", QStringLiteral(" WHERE ItemSN < 11"), 10},
                                           OpenCase{"Empty", QStringLiteral(" WHERE ItemSN < 0"), 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The count is asked before any page. On an empty result this still yields the columns; row 0 is
// then past the end and gives an empty row and an invalid value.
TEST_F(PagedRowsTest, CountAskedBeforeAnyPageStillGivesColumns)
{
    PagedRows rows(*conn, kAll + QStringLiteral(" WHERE ItemSN < 0"), {}, QStringLiteral("ItemSN"));
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.columns().size(), 5);
    EXPECT_TRUE(rows.row(0).isEmpty());
    EXPECT_FALSE(rows.value(0, 1).isValid());
}

// --- the page cache --------------------------------------------------------------------

TEST_F(PagedRowsTest, CacheKeepsTheMostRecentlyUsedPagesWithinItsBound)
{
    PagedRows::Options options;
    // With 50 rows a page, row r is on page r / 50. Row 60 is on page 1, row 2000 on page 40, and
    // row 2344 on page 46, which holds only the last 45 rows.
    options.pageSize = 50;
    options.maxCachedPages = 4;
    PagedRows rows(*conn, kAll, {}, QStringLiteral("ItemSN"), options);
    const auto expected = fullRead(kAll, {}, QStringLiteral("ItemSN"));

    struct Step {
        qint64 row;
        int statements;  // what reading the row costs
    };
    const Step steps[] = {
        {0, 1},    {60, 1},   {120, 1}, {180, 1},  // pages 0..3: cache full
        {10, 0},                                    // page 0 held, now most recent
        {2000, 1},                                  // page 40 pushes out page 1 (least recent)
        {70, 1},                                    // page 1 read again, pushes out page 2
        {199, 0},                                   // page 3 still held
        {130, 1},                                   // page 2 was pushed out
        {2344, 1},                                  // the partial last page
        {2344, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.row);
        const qint64 before = conn->statementCount();
        EXPECT_EQ(rows.row(s.row), expected[s.row]);
        // The cost of one row read is the difference in statements around it: 0 when its page is
        // held, 1 when the page is read.
        EXPECT_EQ(conn->statementCount() - before, s.statements);
        // The cache never grows past maxCachedPages, even right after a read.
        EXPECT_LE(rows.cachedPageCount(), 4);
    }
}

TEST_F(PagedRowsTest, WalkVisitsEveryRowOnceWithFlatMemoryAndLeavesTheCacheAlone)
{
    PagedRows::Options options;
    options.pageSize = 100;
    // Room for three pages: the two loaded below plus at most one more during the walk.
    options.maxCachedPages = 3;
    PagedRows rows(*conn, kAll, {}, QStringLiteral("ItemSN"), options);
    // Pages 10 and 0 are held before the walk, as a grid showing them would hold them.
    rows.row(1000);  // the grid shows page 10
    rows.row(0);
    ASSERT_EQ(rows.cachedPageCount(), 2);

    std::vector<int> seen(kPagedRows, 0);
    int maxHeld = 0;
    const qint64 before = conn->statementCount();
    const qint64 keysetBefore = rows.stats().keysetReads;
    // Each row's key is checked against its index, and the number of cached pages is sampled at
    // every visit.
    rows.forEachRow([&](qint64 index, const PagedRows::Row &r) {
        EXPECT_EQ(r.at(0).value<Decimal>(), key(index + 1));
        ++seen.at(size_t(index));
        maxHeld = std::max(maxHeld, rows.cachedPageCount());
        return true;
    });
    // Each of the 2345 indices was visited exactly once.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int v) { return v == 1; }));
    EXPECT_LE(maxHeld, 3);
    // The walk leaves the cache as it found it; the pages it reads are not kept.
    EXPECT_EQ(rows.cachedPageCount(), 2);
    // 24 pages, two of them held: 22 statements, and every read after a page just read goes by key.
    EXPECT_EQ(conn->statementCount() - before, 22);
    EXPECT_EQ(rows.stats().keysetReads - keysetBefore, 22);
    // The walk reaching the end made the count known, and rowCount then returns it.
    EXPECT_TRUE(rows.rowCountKnown());
    EXPECT_EQ(rows.rowCount(), kPagedRows);
}

struct WalkStopCase {
    qint64 from;
    qint64 stopAt;  // index at which the visitor says stop
    // Rows the visitor sees, including the one at which it stops.
    qint64 visited;
};

void PrintTo(const WalkStopCase &c, std::ostream *os)
{
    *os << "from " << c.from << " stop at " << c.stopAt;
}

class PagedRowsWalkTest : public PagedRowsTest, public ::testing::WithParamInterface<WalkStopCase> {};

TEST_P(PagedRowsWalkTest, StartsWhereAskedAndStopsWhenTold)
{
    const WalkStopCase &c = GetParam();
    PagedRows::Options options;
    options.pageSize = 100;
    PagedRows rows(*conn, kAll, {}, QStringLiteral("ItemSN"), options);
    qint64 visited = 0;
    // Records the index of the first visit, to check where the walk begins.
    qint64 first = -1;
    rows.forEachRow(
        [&](qint64 index, const PagedRows::Row &r) {
            if (first < 0)
                first = index;
            EXPECT_EQ(r.at(0).value<Decimal>(), key(index + 1));
            ++visited;
            // Returning false at stopAt ends the walk after that row has been counted. A stopAt of
            // -1 never matches, so those walks run to the end.
            return index != c.stopAt;
        },
        c.from);
    EXPECT_EQ(visited, c.visited);
    if (c.visited) {
        EXPECT_EQ(first, std::max<qint64>(0, c.from));
    }
}

// From 150 to the end is 2345 - 150 = 2195 rows, and from 2300 it is the last 45. From 99 stopping
// at 100 visits two rows across a page edge; from 250 stopping at 1999 visits 1750.
INSTANTIATE_TEST_SUITE_P(Walks, PagedRowsWalkTest,
                         ::testing::Values(WalkStopCase{0, -1, kPagedRows}, WalkStopCase{-5, -1, kPagedRows},
                                           WalkStopCase{150, -1, kPagedRows - 150}, WalkStopCase{2300, -1, 45},
                                           WalkStopCase{2344, -1, 1}, WalkStopCase{kPagedRows, -1, 0},
                                           WalkStopCase{kPagedRows + 300, -1, 0}, WalkStopCase{0, 0, 1},
                                           WalkStopCase{99, 100, 2}, WalkStopCase{250, 1999, 1750}));

// --- search ---------------------------------------------------------------------------

struct FindCase {
    const char *name;
    QString column;
    QVariant value;
    qint64 from;
    // The index of the first match, or -1 when there is none.
    qint64 expected;
};

void PrintTo(const FindCase &c, std::ostream *os)
{
    *os << c.name;
}

class PagedRowsFindTest : public PagedRowsTest, public ::testing::WithParamInterface<FindCase> {};

// K005 is held by items with i mod 97 = 5, that is 5, 102, …, 2236, 2333, at indices 4, 101, …,
// 2332. So a search from 2333 finds nothing. Column names match regardless of case (CODE), but
// values do not (k005). Price 15 is item 10 at index 9, and 3.000 is item 2 at index 1. Null
// prices first appear at items 11 and 22, indices 10 and 21.
TEST_P(PagedRowsFindTest, FindsTheFirstMatchFromTheGivenRow)
{
    const FindCase &c = GetParam();
    PagedRows::Options options;
    options.pageSize = 100;
    PagedRows rows(*conn, kAll, {}, QStringLiteral("ItemSN"), options);
    // find returns the first matching index at or after from, or -1.
    EXPECT_EQ(rows.find(c.column, c.value, c.from), c.expected);
}

// Row index r holds item r + 1: Code K(i % 97), Price i * 1.5 unless i is a multiple of 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagedRowsFindTest,
    ::testing::Values(
        FindCase{"TextFirst", QStringLiteral("Code"), QStringLiteral("K005"), 0, 4},
        FindCase{"TextAfterFirst", QStringLiteral("Code"), QStringLiteral("K005"), 5, 101},
        FindCase{"TextAtFrom", QStringLiteral("Code"), QStringLiteral("K005"), 101, 101},
        FindCase{"TextInLaterPage", QStringLiteral("CODE"), QStringLiteral("K005"), 2300, 2332},
        FindCase{"TextNoMoreAfter", QStringLiteral("Code"), QStringLiteral("K005"), 2333, -1},
        FindCase{"TextIsExact", QStringLiteral("Code"), QStringLiteral("k005"), 0, -1},
        FindCase{"TextIsNotANumber", QStringLiteral("Code"), QStringLiteral("5"), 0, -1},
        FindCase{"Persian", QStringLiteral("Dsc"), QStringLiteral("کالای شماره 2345"), 0, 2344},
        FindCase{"DecimalAsText", QStringLiteral("Price"), QStringLiteral("15"), 0, 9},
        FindCase{"DecimalWithScale", QStringLiteral("Price"), QStringLiteral("15.000"), 0, 9},
        FindCase{"DecimalValue", QStringLiteral("Price"), dbvalue::fromDecimal(Decimal::fromParts(3000, 3)), 0, 1},
        FindCase{"Key", QStringLiteral("ItemSN"), QStringLiteral("1234.101"), 0, 1233},
        FindCase{"KeyNotThere", QStringLiteral("ItemSN"), QStringLiteral("1234.1"), 0, -1},
        FindCase{"Null", QStringLiteral("Price"), QVariant(), 0, 10},
        FindCase{"NullAfterFirst", QStringLiteral("Price"), QVariant(), 11, 21},
        FindCase{"IntegerColumn", QStringLiteral("GroupNo"), qint64(6), 0, 5},
        FindCase{"UnknownColumn", QStringLiteral("Nothing"), QStringLiteral("K005"), 0, -1},
        FindCase{"FromPastTheEnd", QStringLiteral("Code"), QStringLiteral("K005"), kPagedRows, -1}),
    [](const auto &info) { return std::string(info.param.name); });

// --- parameters, refresh, errors ------------------------------------------------------

TEST_F(PagedRowsTest, ParametersAreBoundAsValues)
{
    // GroupNo 3 covers items 3, 10, …, 2344, which is 335 rows. GroupNo 4 covers 4, 11, …, 2341,
    // also 335.
    const QString query = kAll + QStringLiteral(" WHERE GroupNo = ? AND Dsc <> ?");
    // This text would end the statement if pasted into it. Bound as a value, it only differs from
    // every Dsc, so Dsc <> ? keeps all rows.
    const QString hostile = QStringLiteral("x' OR 1=1; DROP TABLE tPagedItem; --");
    PagedRows::Options options;
    options.pageSize = 50;
    PagedRows rows(*conn, query, {qint64(3), hostile}, QStringLiteral("ItemSN"), options);
    const auto expected = fullRead(query, {qint64(3), hostile}, QStringLiteral("ItemSN"));
    ASSERT_EQ(expected.size(), 335);
    EXPECT_EQ(rows.rowCount(), 335);
    for (qint64 i = 0; i < 335; ++i)
        ASSERT_EQ(rows.row(i), expected[i]);
    // The table still holds all its rows, so the text never ran as part of a statement.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM tPagedItem")).toLongLong(), kPagedRows);

    // New parameters change what is read: the first row then is item 4, the first of group 4.
    rows.setParams({qint64(4), hostile});
    EXPECT_EQ(rows.rowCount(), 335);
    EXPECT_EQ(rows.value(0, QStringLiteral("GroupNo")).toLongLong(), 4);
    EXPECT_EQ(rows.value(0, 0).value<Decimal>(), key(4));
}

TEST_F(PagedRowsTest, InvalidateShowsRowsStoredSince)
{
    PagedRows::Options options;
    options.pageSize = 100;
    PagedRows rows(*conn, kAll, {}, QStringLiteral("ItemSN"), options);
    ASSERT_EQ(rows.rowCount(), kPagedRows);
    // This loads the last page and the count before the table is changed.
    ASSERT_EQ(rows.row(kPagedRows - 1).at(0).value<Decimal>(), key(kPagedRows));

    // Rows before the first, in a middle page and after the last.
    conn->Execute(QStringLiteral("INSERT INTO tPagedItem (ItemSN, Code, Dsc, GroupNo) VALUES (?, 'N1', 'new', 1), (?, 'N2', 'new', 1), "
                                 "(?, 'N3', 'new', 1)"),
                  {dbvalue::fromDecimal(Decimal::fromParts(500, 3)), dbvalue::fromDecimal(Decimal::fromParts(1200'500, 3)),
                   dbvalue::fromDecimal(key(9000))});
    // After inserting 0.500, 1200.500 and 9000.101 and deleting item 7, the table holds 2345 + 3 -
    // 1 = 2347 rows.
    conn->Execute(QStringLiteral("DELETE FROM tPagedItem WHERE ItemSN = ?"), {dbvalue::fromDecimal(key(7))});
    EXPECT_EQ(rows.rowCount(), kPagedRows) << "the count is kept until the source is told";

    // Drops held pages and the count, so the reads below run fresh.
    rows.invalidate();
    EXPECT_FALSE(rows.firstPageReady());
    EXPECT_FALSE(rows.rowCountKnown());
    EXPECT_EQ(rows.rowCount(), kPagedRows + 2);
    const auto expected = fullRead(kAll, {}, QStringLiteral("ItemSN"));
    ASSERT_EQ(expected.size(), kPagedRows + 2);
    for (qint64 i = 0; i < expected.size(); ++i)
        ASSERT_EQ(rows.row(i), expected[i]) << "row " << i;
    EXPECT_EQ(rows.value(0, QStringLiteral("Code")), QVariant(QStringLiteral("N1")));
    EXPECT_EQ(rows.value(kPagedRows + 1, QStringLiteral("Code")), QVariant(QStringLiteral("N3")));
    // N2 lands at index 1200. The new row 0.500 sits at index 0, then items 1 to 1200 without item
    // 7, 1199 rows, take indices 1 to 1199.
    EXPECT_EQ(rows.find(QStringLiteral("Code"), QStringLiteral("N2")), 1200);
}

TEST_F(PagedRowsTest, RejectedQueryIsThrownAndNothingIsKept)
{
    // Construction does not run the query, so the error appears only on the first read.
    PagedRows rows(*conn, QStringLiteral("SELECT ItemSN FROM tNoSuchTable"), {}, QStringLiteral("ItemSN"));
    EXPECT_THROW(rows.fetchFirstPage(), DbError);
    EXPECT_FALSE(rows.firstPageReady());
    EXPECT_EQ(rows.cachedPageCount(), 0);
    EXPECT_FALSE(conn->lastError().isEmpty());
    // The count read fails the same way and leaves the count unknown.
    EXPECT_THROW(rows.rowCount(), DbError);
    EXPECT_FALSE(rows.rowCountKnown());
    // An order of only spaces is refused when the source is made, before any statement.
    EXPECT_THROW({ PagedRows unordered(*conn, kAll, {}, QStringLiteral("  ")); }, std::invalid_argument);
}

// --- the session's temporary tables ---------------------------------------------------

TEST_F(PagedRowsTest, TemporaryTableCanBeDroppedAndRefilledBetweenPageReads)
{
    // Creates #T and fills it in one transaction with count rows numbered from 1, each Dsc being
    // the tag followed by its number.
    auto fill = [&](int count, const QString &tag) {
        conn->Execute(QStringLiteral("CREATE TABLE #T (RowNo int NOT NULL, Dsc nvarchar(40) NULL)"));
        conn->BeginTrans();
        for (int i = 1; i <= count; ++i)
            conn->Execute(QStringLiteral("INSERT INTO #T (RowNo, Dsc) VALUES (?, ?)"), {i, QString(tag + QString::number(i))});
        conn->CommitTrans();
    };
    fill(450, QStringLiteral("الف"));
    PagedRows::Options options;
    options.pageSize = 100;
    // Ordered by RowNo with pages of 100, so index 100 begins page 1 and index 320 lies on page 3.
    PagedRows rows(*conn, QStringLiteral("SELECT * FROM #T"), {}, QStringLiteral("RowNo"), options);
    // Reading index 0 loads page 0 from the first filling.
    EXPECT_EQ(rows.value(0, QStringLiteral("Dsc")), QVariant(QStringLiteral("الف1")));

    // No read is left open: the table can go at once, and the next page reads the new one.
    conn->Execute(QStringLiteral("DROP TABLE #T"));
    fill(450, QStringLiteral("ب"));
    EXPECT_EQ(rows.value(0, QStringLiteral("Dsc")), QVariant(QStringLiteral("الف1"))) << "a held page stays as read";
    EXPECT_EQ(rows.value(100, QStringLiteral("Dsc")), QVariant(QStringLiteral("ب101"))) << "next page by key after the held one";
    // Page 3 was never held, so it too is read from the second filling.
    EXPECT_EQ(rows.value(320, QStringLiteral("Dsc")), QVariant(QStringLiteral("ب321")));

    conn->Execute(QStringLiteral("DROP TABLE #T"));
    fill(120, QStringLiteral("پ"));
    // After the refill with 120 rows, invalidate drops the held page from the first filling and
    // the old count.
    rows.invalidate();
    EXPECT_EQ(rows.rowCount(), 120);
    qint64 walked = 0;
    // Column 1 is Dsc, and each row must come from the third filling.
    rows.forEachRow([&](qint64 index, const PagedRows::Row &r) {
        EXPECT_EQ(r.at(1), QVariant(QStringLiteral("پ%1").arg(index + 1)));
        ++walked;
        if (index == 50) {
            // Changed while the walk runs: the walk holds no open read either.
            conn->Execute(QStringLiteral("UPDATE #T SET Dsc = Dsc WHERE RowNo = 1"));
        }
        return true;
    });
    EXPECT_EQ(walked, 120);
    conn->Execute(QStringLiteral("DROP TABLE #T"));
    rows.invalidate();
    // With the table dropped, the next first-page read fails with DbError.
    EXPECT_THROW(rows.fetchFirstPage(), DbError);
}

}  // namespace
