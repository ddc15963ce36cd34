// The read-only list model on a real data folder, watched by Qt's model tester: the cost of
// opening a list (one statement, the count one more a turn later, arriving as inserted
// rows), values and headers, hidden columns and keys, rows far down read on demand,
// refresh after stores, errors of the server, row limits, lists read whole, and lists over
// a `#` table dropped and filled again between refreshes.

#include "platform/datalib/Connection.h"
#include "platform/datalib/ListModel.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/QueryComposer.h"
#include "support/db/TestDataFolder.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

constexpr int kRows = 2345;  // 23 pages of 100 and one of 45
constexpr int kPage = 100;

Decimal itemKey(qint64 i)
{
    return Decimal::fromParts(i * 1000 + 101, 3);
}

QVariant price(qint64 i)
{
    return i % 11 == 0 ? QVariant() : dbvalue::fromDecimal(Decimal::fromParts(i * 1500, 3));
}

void insertItems(Connection &conn, qint64 from, qint64 to)
{
    QList<qint64> numbers;
    for (qint64 i = from; i <= to; ++i)
        numbers << i;
    // Out of key order, so that the order read is the key's, not the storage's.
    std::reverse(numbers.begin(), numbers.end());
    conn.BeginTrans();
    for (qint64 i : numbers) {
        conn.Execute(QStringLiteral("INSERT INTO tLmItem (ItemSN, Code, Dsc, GroupID, Price) VALUES (?, ?, ?, ?, ?)"),
                     {dbvalue::fromDecimal(itemKey(i)), QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("کالای شماره %1").arg(i), i % 4 == 3 ? QVariant() : QVariant(qint64(i % 4 + 1)),
                      price(i)});
    }
    conn.CommitTrans();
}

class ListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->Execute(QStringLiteral("CREATE TABLE tLmGroup (GroupID int NOT NULL PRIMARY KEY, Dsc nvarchar(40) NULL)"));
        conn->Execute(QStringLiteral("CREATE TABLE tLmItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Code varchar(20) NULL, "
                                     "Dsc nvarchar(60) NULL, GroupID int NULL, Price decimal(18,3) NULL)"));
        const QStringList groups{QStringLiteral("مواد اوليه"), QStringLiteral("قطعات"), QStringLiteral("ابزار")};
        for (int g = 0; g < groups.size(); ++g)
            conn->Execute(QStringLiteral("INSERT INTO tLmGroup (GroupID, Dsc) VALUES (?, ?)"), {g + 1, groups[g]});
        insertItems(*conn, 1, kRows);
        conn->DefineField(QStringLiteral("tLmItem.Code"), QStringLiteral("كد كالا"));
        conn->DefineField(QStringLiteral("Dsc"), QStringLiteral("شرح كالا"));
        conn->DefineField(QStringLiteral("GroupID"), QStringLiteral("گروه"));
    }

    ComposedQuery composedItems(const QString &rows = {})
    {
        ViewDefinition v;
        v.tableName = QStringLiteral("tLmItem");
        v.addField(QStringLiteral("Code"));
        v.addField(QStringLiteral("Dsc"));
        v.addField(QStringLiteral("GroupID->tLmGroup.Dsc"));
        v.addField(QStringLiteral("Price"));
        v.sqlRows = rows;
        LookupResolver resolver(*conn);
        return composeQuery(v, resolver);
    }

    // A model watched by the tester from its first refresh to its end.
    std::unique_ptr<ListModel> makeModel()
    {
        PagedRows::Options options;
        options.pageSize = kPage;
        auto m = std::make_unique<ListModel>(*conn, options);
        tester = std::make_unique<QAbstractItemModelTester>(m.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return m;
    }

    void TearDown() override { tester.reset(); }

    static void turnEventLoop() { QCoreApplication::processEvents(); }

    QString text(const ListModel &m, int row, const QString &key) const
    {
        return m.data(m.index(row, m.columnIndex(key))).toString();
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ListModelTest, FirstShowCostsOneStatementAndTheCountArrivesAsInsertedRows)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

    const qint64 before = conn->statementCount();
    model->refresh();
    EXPECT_EQ(conn->statementCount() - before, 1);
    EXPECT_EQ(model->rowCount(), kPage);
    EXPECT_FALSE(model->rowCountExact());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);

    turnEventLoop();
    EXPECT_EQ(conn->statementCount() - before, 2);
    EXPECT_EQ(model->rowCount(), kRows);
    EXPECT_TRUE(model->rowCountExact());
    EXPECT_EQ(resets.count(), 1) << "the count must not reset the grid";
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), kPage);
    EXPECT_EQ(inserted[0][2].toInt(), kRows - 1);

    // Nothing more is read by later turns or by asking again.
    turnEventLoop();
    EXPECT_EQ(model->exactRowCount(), kRows);
    EXPECT_EQ(conn->statementCount() - before, 2);
}

TEST_F(ListModelTest, AWholeGridMemberGetsTheCountBeforeTheEventLoopTurns)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    const qint64 before = conn->statementCount();
    model->refresh();
    EXPECT_EQ(model->exactRowCount(), kRows);
    EXPECT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(conn->statementCount() - before, 2);
    turnEventLoop();  // the pending turn finds the count known
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(conn->statementCount() - before, 2);
}

TEST_F(ListModelTest, AShortListNeedsNoCountStatement)
{
    auto model = makeModel();
    model->setQuery(QStringLiteral("SELECT ItemSN, Code FROM tLmItem WHERE ItemSN < ?"), {dbvalue::fromDecimal(itemKey(31))},
                    QStringLiteral("ItemSN"));
    const qint64 before = conn->statementCount();
    model->refresh();
    EXPECT_EQ(model->rowCount(), 30);
    EXPECT_TRUE(model->rowCountExact());
    turnEventLoop();
    EXPECT_EQ(model->exactRowCount(), 30);
    EXPECT_EQ(conn->statementCount() - before, 1);
}

struct CellCase {
    const char *name;
    int row;
    const char *key;
    QString display;  // empty: a NULL, no text at all
    bool rightAligned;
};

TEST_F(ListModelTest, CellsShowTheirTextAndKeepTheirValue)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();

    // Row r holds item r + 1: the list is ordered by its key.
    const CellCase cases[] = {
        {"text", 0, "Code", QStringLiteral("K00001"), false},
        {"Persian text", 4, "Dsc", QStringLiteral("کالای شماره 5"), false},
        {"decimal shown by its digits", 1, "Price", QStringLiteral("3"), true},
        {"decimal with a fraction", 2, "Price", QStringLiteral("4.5"), true},
        {"null decimal", 10, "Price", QString(), false},
        {"hidden key", 0, "ItemSN", QStringLiteral("1.101"), true},
        {"look-up text", 0, "tLmGroup_GroupID", QStringLiteral("قطعات"), false},
        {"look-up without a referred row", 2, "tLmGroup_GroupID", QString(), false},
        {"hidden look-up value", 1, "GroupID", QStringLiteral("3"), true},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int column = model->columnIndex(QString::fromLatin1(c.key));
        ASSERT_GE(column, 0);
        const QModelIndex index = model->index(c.row, column);
        const QVariant display = model->data(index, Qt::DisplayRole);
        if (c.display.isNull()) {
            EXPECT_FALSE(display.isValid());
            EXPECT_TRUE(dbvalue::isNull(model->data(index, ListModel::RawValueRole)));
        } else {
            EXPECT_EQ(display.toString(), c.display);
        }
        const QVariant alignment = model->data(index, Qt::TextAlignmentRole);
        EXPECT_EQ(alignment.isValid() && (alignment.value<Qt::Alignment>() & Qt::AlignRight), c.rightAligned);
    }

    // The edit and raw roles hold the value as read: an exact Decimal, not text.
    const QModelIndex priceCell = model->index(1, model->columnIndex(QStringLiteral("Price")));
    const QVariant raw = model->data(priceCell, Qt::EditRole);
    ASSERT_EQ(raw.metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(raw.value<Decimal>(), Decimal::fromParts(3000, 3));
    EXPECT_EQ(model->data(priceCell, ListModel::RawValueRole), raw);
    EXPECT_EQ(model->rawValue(1, priceCell.column()), raw);
    // Outside the grid: nothing, and no statement.
    const qint64 before = conn->statementCount();
    EXPECT_FALSE(model->rawValue(-1, 0).isValid());
    EXPECT_FALSE(model->rawValue(0, 99).isValid());
    EXPECT_FALSE(model->rawValue(kRows + 5, 0).isValid());
    EXPECT_EQ(conn->statementCount(), before);
}

TEST_F(ListModelTest, HeadersCarryCaptionsKeysAndHiddenFlags)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();

    struct HeaderCase {
        const char *key;
        QString caption;
        bool hidden;
    };
    const HeaderCase cases[] = {
        {"Code", QStringLiteral("كد كالا"), false},
        {"Dsc", QStringLiteral("شرح كالا"), false},
        {"GroupID", QStringLiteral("گروه"), true},
        {"tLmGroup_GroupID", QStringLiteral("گروه"), false},
        {"Price", QStringLiteral("Price"), false},  // no caption declared: the column's name
        {"ItemSN", QStringLiteral("ItemSN"), true},
    };
    EXPECT_EQ(model->columnCount(), int(std::size(cases)));
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.key);
        const int column = model->columnIndex(QString::fromLatin1(c.key));
        ASSERT_GE(column, 0);
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), c.caption);
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, ListModel::ColumnKeyRole).toString(), QLatin1String(c.key));
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, ListModel::HiddenRole).toBool(), c.hidden);
        EXPECT_EQ(model->isColumnHidden(column), c.hidden);
        EXPECT_EQ(model->columnKey(column), QLatin1String(c.key));
    }
    EXPECT_EQ(model->columnIndex(QStringLiteral("itemsn")), model->columnIndex(QStringLiteral("ItemSN")));
    EXPECT_EQ(model->columnIndex(QStringLiteral("NoSuchKey")), -1);
    EXPECT_EQ(model->columnKey(-1), QString());
    EXPECT_FALSE(model->isColumnHidden(99));

    // The grid's owner may put its own caption on a column.
    const int code = model->columnIndex(QStringLiteral("Code"));
    QSignalSpy changed(model.get(), &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model->setHeaderData(code, Qt::Horizontal, QStringLiteral("كد")));
    EXPECT_EQ(model->headerData(code, Qt::Horizontal).toString(), QStringLiteral("كد"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(model->setHeaderData(99, Qt::Horizontal, QStringLiteral("x")));
    EXPECT_FALSE(model->flags(model->index(0, code)).testFlag(Qt::ItemIsEditable));
}

TEST_F(ListModelTest, ARowFarDownIsReadWhenItsCellIsAskedFor)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();
    turnEventLoop();
    ASSERT_EQ(model->rowCount(), kRows);

    struct FarCase {
        int row;
        int statements;  // to read it
    };
    // Row 2000 needs its page; a row of the same page, and the first page, are held.
    const FarCase cases[] = {{2000, 1}, {2050, 0}, {5, 0}, {kRows - 1, 1}};
    for (const FarCase &c : cases) {
        SCOPED_TRACE(c.row);
        const qint64 before = conn->statementCount();
        EXPECT_EQ(text(*model, c.row, QStringLiteral("Code")), QStringLiteral("K%1").arg(c.row + 1, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(conn->statementCount() - before, c.statements);
    }
}

TEST_F(ListModelTest, RefreshShowsRowsStoredSinceAndResetsOnce)
{
    auto model = makeModel();
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();
    turnEventLoop();
    ASSERT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(text(*model, kRows - 1, QStringLiteral("Code")), QStringLiteral("K02345"));

    insertItems(*conn, kRows + 1, kRows + 10);
    conn->Execute(QStringLiteral("UPDATE tLmItem SET Dsc = ? WHERE ItemSN = ?"),
                  {QStringLiteral("تغيير يافته"), dbvalue::fromDecimal(itemKey(1))});
    EXPECT_EQ(model->rowCount(), kRows) << "rows change only at refresh";

    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    const qint64 before = conn->statementCount();
    model->refresh();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), kPage);
    EXPECT_EQ(text(*model, 0, QStringLiteral("Dsc")), QStringLiteral("تغيير يافته"));
    turnEventLoop();
    EXPECT_EQ(model->rowCount(), kRows + 10);
    EXPECT_EQ(text(*model, kRows + 9, QStringLiteral("Code")), QStringLiteral("K02355"));
    EXPECT_EQ(conn->statementCount() - before, 3);  // first page, count, last page
}

TEST_F(ListModelTest, ARowLimitIsKeptWithoutACount)
{
    struct LimitCase {
        const char *rows;
        int expected;
    };
    const LimitCase cases[] = {{"Top 20", 20}, {" Top 150 ", 150}, {"Top 0", 0}, {"Top 5000", kRows}};
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.rows);
        auto model = makeModel();
        model->setQuery(composedItems(QString::fromLatin1(c.rows)), QStringLiteral("tLmItem"));
        const qint64 before = conn->statementCount();
        model->refresh();
        turnEventLoop();
        EXPECT_EQ(model->rowCount(), c.expected);
        EXPECT_EQ(model->exactRowCount(), c.expected);
        // A limit within the first page needs no count.
        EXPECT_EQ(conn->statementCount() - before, c.expected < kPage ? 1 : 2);
        if (c.expected > 0) {
            EXPECT_EQ(text(*model, c.expected - 1, QStringLiteral("Code")),
                      QStringLiteral("K%1").arg(c.expected, 5, 10, QLatin1Char('0')));
        }
        EXPECT_FALSE(model->rawValue(c.expected, 0).isValid());
        tester.reset();
    }
}

TEST_F(ListModelTest, ServerErrorsAreSignalledAndLeaveTheModelWithoutRows)
{
    auto model = makeModel();
    QSignalSpy errors(model.get(), &ListModel::databaseError);

    model->setQuery(QStringLiteral("SELECT ItemSN, NoSuchColumn FROM tLmItem"), {}, QStringLiteral("ItemSN"));
    model->refresh();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_FALSE(errors[0][0].toString().isEmpty());
    EXPECT_EQ(errors[0][0].toString(), conn->lastError());
    EXPECT_EQ(model->lastError(), errors[0][0].toString());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    turnEventLoop();  // no count is tried for a list that failed
    EXPECT_EQ(errors.count(), 1);

    // A good query afterwards clears the error.
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();
    EXPECT_TRUE(model->lastError().isEmpty());
    EXPECT_EQ(model->rowCount(), kPage);

    // The table goes away under a shown list: reading a page further down fails inside
    // data(), which answers nothing, and the model empties itself on the next turn.
    conn->Execute(QStringLiteral("DROP TABLE tLmItem"));
    EXPECT_EQ(text(*model, 0, QStringLiteral("Code")), QStringLiteral("K00001"));  // held page
    model->exactRowCount();  // the count fails too
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ListModelTest, AFailedPageReadInsideDataDropsTheRowsOnTheNextTurn)
{
    auto model = makeModel();
    QSignalSpy errors(model.get(), &ListModel::databaseError);
    model->setQuery(composedItems(), QStringLiteral("tLmItem"));
    model->refresh();
    turnEventLoop();
    ASSERT_EQ(model->rowCount(), kRows);

    conn->Execute(QStringLiteral("DROP TABLE tLmItem"));
    const int code = model->columnIndex(QStringLiteral("Code"));
    EXPECT_FALSE(model->data(model->index(2000, code)).isValid());
    // Asked again before the turn: no second statement is tried.
    const qint64 before = conn->statementCount();
    EXPECT_FALSE(model->data(model->index(2100, code)).isValid());
    EXPECT_EQ(conn->statementCount(), before);
    EXPECT_EQ(errors.count(), 0);
    turnEventLoop();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), conn->lastError());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnIndex(QStringLiteral("Code")), code) << "the columns shown stay";
}

class ListModelTempTableTest : public ListModelTest {
protected:
    // As a report procedure does: the batch fills a # table the list then reads.
    std::unique_ptr<ListModel> modelOverFilledTable()
    {
        conn->executeBatch(QStringLiteral("CREATE TABLE #T (N int NOT NULL, Name nvarchar(30) NULL, Amount decimal(18,2) NULL); "
                                          "INSERT INTO #T (N, Name, Amount) SELECT GroupID, Dsc, GroupID * 2.5 FROM tLmGroup"));
        auto model = makeModel();
        model->setQuery(QStringLiteral("SELECT * FROM #T"), {}, QStringLiteral("N"));
        model->refresh();
        turnEventLoop();
        EXPECT_EQ(model->rowCount(), 3);
        EXPECT_EQ(model->columnCount(), 3);
        EXPECT_EQ(model->columnIndex(QStringLiteral("Amount")), 2);
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        EXPECT_EQ(text(*model, 1, QStringLiteral("Name")), QStringLiteral("قطعات"));
        EXPECT_EQ(text(*model, 2, QStringLiteral("Amount")), QStringLiteral("7.5"));
        return model;
    }
};

TEST_F(ListModelTempTableTest, RefreshFollowsTheTableDroppedAndFilledAgain)
{
    auto model = modelOverFilledTable();
    conn->executeBatch(QStringLiteral("DROP TABLE #T; CREATE TABLE #T (N int NOT NULL, Name nvarchar(30) NULL, Amount decimal(18,2) NULL); "
                                      "INSERT INTO #T (N, Name, Amount) VALUES (10, N'يك', 1); "
                                      "INSERT INTO #T (N, Name, Amount) VALUES (5, N'دو', NULL)"));
    QSignalSpy errors(model.get(), &ListModel::databaseError);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    model->refresh();
    turnEventLoop();
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(text(*model, 0, QStringLiteral("N")), QStringLiteral("5"));
    EXPECT_EQ(text(*model, 0, QStringLiteral("Name")), QStringLiteral("دو"));
    EXPECT_EQ(text(*model, 1, QStringLiteral("Amount")), QStringLiteral("1"));

    // Gone: the refresh reports the server's message and shows no row, under the columns it
    // showed (a grid keeps the layout its screen gave it).
    conn->Execute(QStringLiteral("DROP TABLE #T"));
    model->refresh();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), conn->lastError());
    EXPECT_EQ(model->rowCount(), 0);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->columnKey(1), QStringLiteral("Name"));
    EXPECT_FALSE(model->rawValue(0, 1).isValid());
}

TEST_F(ListModelTempTableTest, RefreshTakesTheColumnsOfTheTableFilledAgain)
{
    auto model = modelOverFilledTable();
    conn->executeBatch(QStringLiteral("DROP TABLE #T; CREATE TABLE #T (N int NOT NULL, Dsc nvarchar(30) NULL); "
                                      "INSERT INTO #T (N, Dsc) VALUES (10, N'يك'); INSERT INTO #T (N, Dsc) VALUES (5, N'دو')"));
    model->refresh();
    turnEventLoop();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->columnIndex(QStringLiteral("Amount")), -1);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("شرح كالا"));  // caption of Dsc
    EXPECT_EQ(text(*model, 0, QStringLiteral("N")), QStringLiteral("5"));
    EXPECT_EQ(text(*model, 1, QStringLiteral("Dsc")), QStringLiteral("يك"));
}

TEST_F(ListModelTest, ListsWithoutAUniqueOrderAreReadWhole)
{
    struct WholeCase {
        const char *name;
        std::function<void(ListModel &)> configure;
        int rows;
        QString firstCode;
    };
    const WholeCase cases[] = {
        {"a SELECT given without an order",
         [](ListModel &m) {
             m.setQuery(QStringLiteral("SELECT Code FROM tLmItem WHERE GroupID = ? ORDER BY Code DESC"), {1}, QString());
         },
         586, QStringLiteral("K02344")},
        {"a composed list over a statement of its own",
         [this](ListModel &m) {
             ViewDefinition v;
             v.sqlSelect = QStringLiteral("SELECT Code, Price FROM tLmItem WHERE ItemSN < 150");
             v.sqlOrderBy = QStringLiteral("Code DESC");
             LookupResolver resolver(*conn);
             m.setQuery(composeQuery(v, resolver));
         },
         149, QStringLiteral("K00149")},
    };
    for (const WholeCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto model = makeModel();
        c.configure(*model);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        const qint64 before = conn->statementCount();
        model->refresh();
        EXPECT_TRUE(model->rowCountExact());
        EXPECT_EQ(model->rowCount(), c.rows);
        EXPECT_EQ(model->pagedRows(), nullptr);
        turnEventLoop();
        EXPECT_EQ(model->exactRowCount(), c.rows);
        EXPECT_EQ(text(*model, 0, QStringLiteral("Code")), c.firstCode);
        EXPECT_EQ(conn->statementCount() - before, 1);
        EXPECT_EQ(inserted.count(), 0);
        tester.reset();
    }
}

TEST(ListModelSplitOrderBy, FindsTheOrderOfTheOuterStatementOnly)
{
    struct SplitCase {
        QString select;
        QString body;
        QString order;
    };
    const SplitCase cases[] = {
        {QStringLiteral("SELECT a FROM t ORDER BY a"), QStringLiteral("SELECT a FROM t"), QStringLiteral("a")},
        {QStringLiteral("SELECT a FROM t order  by t.a DESC, t.b"), QStringLiteral("SELECT a FROM t"),
         QStringLiteral("t.a DESC, t.b")},
        {QStringLiteral("SELECT a FROM t"), QStringLiteral("SELECT a FROM t"), QString()},
        {QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY a) AS r FROM t"),
         QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY a) AS r FROM t"), QString()},
        {QStringLiteral("SELECT * FROM (SELECT TOP 5 a FROM t ORDER BY a) q ORDER BY q.a"),
         QStringLiteral("SELECT * FROM (SELECT TOP 5 a FROM t ORDER BY a) q"), QStringLiteral("q.a")},
        {QStringLiteral("SELECT 'x ORDER BY y' AS [order by] FROM t"),
         QStringLiteral("SELECT 'x ORDER BY y' AS [order by] FROM t"), QString()},
        {QStringLiteral("SELECT 'it''s ORDER BY' AS c FROM t ORDER BY c"),
         QStringLiteral("SELECT 'it''s ORDER BY' AS c FROM t"), QStringLiteral("c")},
        {QStringLiteral("SELECT border_by FROM t ORDER BY border_by"), QStringLiteral("SELECT border_by FROM t"),
         QStringLiteral("border_by")},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.select.toStdString());
        const auto [body, order] = splitOrderBy(c.select);
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(order, c.order);
    }
}

}  // namespace
