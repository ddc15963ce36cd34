// The filter's condition model: the text form read and written back, refused texts and
// values with their messages, and every composed condition run on a real view of a data
// folder (rows narrowed as the user meant, values bound, never part of the statement).

#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"
#include "server/engine/Procedures.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

class FilterConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        conn->Execute(QStringLiteral("CREATE TABLE tFcGroup (GroupSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(40) NOT NULL)"));
        conn->Execute(QStringLiteral(
            "CREATE TABLE tFcItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Nr int NOT NULL, Code nvarchar(30) NULL, "
            "Qty decimal(10,2) NULL, Cnt int NULL, GroupID decimal(18,3) NULL, Date1 char(6) NULL)"));
        conn->Execute(QStringLiteral("INSERT INTO tFcGroup VALUES (1.101, 'مواد'), (2.101, 'قطعات')"));
        // 991229 is 1399/12/29 and 000101 1400/01/01: the stored form alone sorts them wrongly.
        conn->Execute(QStringLiteral(
            "INSERT INTO tFcItem VALUES "
            "(1.101, 1, 'A1', 1.50, 1, 1.101, '991229'), "
            "(2.101, 2, 'A2', 2.25, 2, 2.101, '000101'), "
            "(3.101, 3, ?, 10, 3, 1.101, '000105'), "
            "(4.101, 4, '50%_[off]!', NULL, NULL, NULL, NULL), "
            "(5.101, 5, 'B5', 0.10, 5, 2.101, '980615'), "
            "(6.101, 6, '', 0, 0, 2.101, '')"),
            {QStringLiteral("x' OR 1=1 --")});
        registerLookup(QStringLiteral("tFcItem"), QStringLiteral("GroupID"), QStringLiteral("tFcGroup"), QStringLiteral("GroupSN"));
        view = std::make_unique<DataViewEngine>(*conn);
        view->setTableName(QStringLiteral("tFcItem"));
        view->addField(QStringLiteral("ItemSN"), ControlDescription(), 1);
        view->addField(QStringLiteral("Nr"), ControlDescription(), 1);
        view->addField(QStringLiteral("Code"), parseControlKind(QStringLiteral("TextBox")));
        view->addField(QStringLiteral("Qty"), parseControlKind(QStringLiteral("TextBox")));
        view->addField(QStringLiteral("Cnt"), parseControlKind(QStringLiteral("TextBox")));
        view->addField(QStringLiteral("GroupID"), parseControlKind(QStringLiteral("DataCombo")));
        view->addField(QStringLiteral("Date1"), parseControlKind(QStringLiteral("TextBox")), 2);
        view->setSQLOrderBy(QStringLiteral("Nr"));
        ASSERT_TRUE(view->Refresh());
    }
    void TearDown() override { unregisterLookup(QStringLiteral("tFcItem"), QStringLiteral("GroupID")); }

    // The rows (their Nr) the view shows with the clip applied. The filter's row test, run
    // over every row as read (a date by its stored value), keeps the same rows.
    QList<int> rowsWith(const QString &clip) { return rowsWith(*view, clip); }
    QList<int> rowsWith(DataViewEngine &v, const QString &clip)
    {
        const ComposedFilter composed = Filter::parse(clip).compose(v.filterColumns());
        v.setFilterCondition(QString());
        EXPECT_TRUE(v.Refresh());
        QList<int> tested;
        for (qint64 r = 0; r < v.DataRows(); ++r) {
            const auto value = [&](const QString &key) {
                const QString read = key.endsWith(QStringLiteral("_Text")) ? key.chopped(5) : key;
                return v.cellValue(r, v.model().columnIndex(read));
            };
            if (!composed.rowTest || composed.rowTest(value))
                tested << v.cellValue(r, v.model().columnIndex(QStringLiteral("Nr"))).toInt();
        }
        v.setFilterCondition(composed.condition, composed.params);
        EXPECT_TRUE(v.Refresh());
        QList<int> rows;
        for (qint64 r = 0; r < v.DataRows(); ++r) {
            v.moveTo(r);
            rows << v.field(QStringLiteral("Nr")).Value().toInt();
        }
        EXPECT_EQ(tested, rows) << "the row test";
        return rows;
    }

    // A statement's view: the clip applied (kept over its later reads), and the first column
    // (Nr) of the rows a read keeps, in order.
    static void apply(DataViewEngine &v, const QString &clip)
    {
        const ComposedFilter composed = Filter::parse(clip).compose(v.filterColumns());
        v.setFilterCondition(composed.condition, composed.params, composed.rowTest, composed.rowTestDecides);
    }
    static QList<int> readRows(DataViewEngine &v)
    {
        EXPECT_TRUE(v.Refresh());
        QList<int> rows;
        for (qint64 r = 0; r < v.DataRows(); ++r)
            rows << v.cellValue(r, 0).toInt();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // A procedure of the warehouse returning the statement's rows, read-only as a report's is.
    static void registerRowsProcedure(const QString &name, const QString &select)
    {
        server::registerProcedure({name, QStringLiteral("Vemak"), {},
                                   [select](server::ProcContext &c) {
                                       c.addResult(c.query(select));
                                       return 0;
                                   },
                                   server::ProcAccess::ReadsOnly});
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    std::unique_ptr<DataViewEngine> view;
    os::ScriptedMessageBoxes boxes;
};

TEST_F(FilterConditionTest, EveryClipNarrowsTheRowsAsMeantAndPrintsBackAsItWasRead)
{
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6}},
        {"vf1 [Code] = \"A1\"", {1}},
        // Values are bound: quotes and SQL text are matched literally.
        {"vf1 [Code] = \"x' OR 1=1 --\"", {3}},
        {"vf1 [Code] contains \"' OR \"", {3}},
        // LIKE's own characters are escaped: "_" is no wildcard, "[" opens no set.
        {"vf1 [Code] contains \"_\"", {4}},
        {"vf1 [Code] contains \"%_[\"", {4}},
        {"vf1 [Code] contains \"!\"", {4}},
        {"vf1 [Code] starts \"A\"", {1, 2}},
        {"vf1 [Code] <> \"A1\"", {2, 3, 4, 5, 6}},
        {"vf1 [Code] empty", {6}},
        {"vf1 [Code] notempty", {1, 2, 3, 4, 5}},
        // Exact decimals, Persian digits and the Arabic decimal separator.
        {"vf1 [Qty] >= \"2.25\"", {2, 3}},
        {"vf1 [Qty] = \"۲٫۲۵\"", {2}},
        {"vf1 [Qty] < \"0.2\"", {5, 6}},
        {"vf1 [Qty] empty", {4}},
        {"vf1 [Cnt] <> \"3\"", {1, 2, 5, 6}},
        {"vf1 [Cnt] notempty", {1, 2, 3, 5, 6}},
        {"vf1 [Cnt] > \" 2 \"", {3, 5}},
        // Dates typed in any form, compared across 1399/1400.
        {"vf1 [Date1_Text] < \"1400/01/05\"", {1, 2, 5}},
        {"vf1 [Date1_Text] <= \"1400/01/05\"", {1, 2, 3, 5}},
        {"vf1 [Date1_Text] >= \"00/01/01\"", {2, 3}},
        {"vf1 [Date1_Text] > \"1399/06/01\"", {1, 2, 3}},
        {"vf1 [Date1_Text] < \"1399/12/29\"", {5}},
        {"vf1 [Date1_Text] <= \"۹۸/۰۶/۱۵\"", {5}},
        {"vf1 [Date1_Text] > \"1399/12/29\"", {2, 3}},
        {"vf1 [Date1_Text] >= \"1350/01/01\"", {1, 2, 3, 5}},
        {"vf1 [Date1_Text] < \"1350/01/01\"", {}},
        {"vf1 [Date1_Text] > \"1449/12/30\"", {}},
        {"vf1 [Date1_Text] = \"1400/1/5\"", {3}},
        {"vf1 [Date1_Text] <> \"14000105\"", {1, 2, 5, 6}},
        {"vf1 [Date1_Text] empty", {4, 6}},
        // A look-up column on the text it shows.
        {"vf1 [tFcGroup_GroupID] = \"مواد\"", {1, 3}},
        {"vf1 [tFcGroup_GroupID] contains \"طع\"", {2, 5, 6}},
        {"vf1 [tFcGroup_GroupID] empty", {4}},
        // "and" binds before "or"; parentheses, nested, say otherwise.
        {"vf1 [Code] = \"A1\" or [Code] = \"A2\" and [Cnt] = \"1\"", {1}},
        {"vf1 ([Code] = \"A1\" or [Code] = \"A2\") and [Cnt] = \"1\"", {1}},
        {"vf1 (([Code] starts \"A\" or [Cnt] = \"5\") and ([Qty] > \"2\" or [tFcGroup_GroupID] = \"قطعات\"))", {2, 5}},
        {"vf1 [Cnt] = \"3\" or ([Qty] empty or ([Date1_Text] = \"99/12/29\"))", {1, 3, 4}},
    };
    for (const auto &c : cases) {
        const QString clip = QString::fromUtf8(c.clip);
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(Filter::parse(clip).print(), clip);
        EXPECT_EQ(rowsWith(clip), c.rows);
    }
}

TEST_F(FilterConditionTest, TheConditionHoldsOnlyColumnExpressionsAndPlaceholders)
{
    const QString hostile = QStringLiteral("x' OR 1=1; DROP TABLE tFcItem --");
    Filter filter;
    filter.terms = {{FilterJoin::And, 1, QStringLiteral("code"), FilterOperator::Equal, hostile, 0},
                    {FilterJoin::Or, 0, QStringLiteral("Code"), FilterOperator::Contains, QStringLiteral("a%b"), 1}};
    const ComposedFilter composed = filter.compose(view->filterColumns());
    // Its digit is listed in each of its three forms, every one bound.
    EXPECT_EQ(composed.condition,
              QStringLiteral("([tFcItem].[Code] IN (?, ?, ?) OR [tFcItem].[Code] LIKE ? ESCAPE '!')"));
    EXPECT_EQ(composed.params, (QVariantList{hostile, QString(hostile).replace(u'1', QChar(0x06F1)),
                                             QString(hostile).replace(u'1', QChar(0x0661)), QStringLiteral("%a!%b%")}));
    // A filter with the columns of another view is refused, not composed with its names.
    EXPECT_THROW(filter.compose({}), FilterError);
    EXPECT_TRUE(Filter().compose(view->filterColumns()).condition.isEmpty());
    // The SQL a view keeps apart from the filter, and the filter ANDed with it as a whole.
    view->setSQLWhere(QStringLiteral("tFcItem.Nr <> ?"), {1});
    EXPECT_EQ(rowsWith(QStringLiteral("vf1 [Code] = \"A1\" or [Code] = \"A2\"")), QList<int>{2});
    EXPECT_EQ(view->SQLWhere(), QStringLiteral("tFcItem.Nr <> ?"));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM tFcItem")).toInt(), 6);
}

// A view whose statement runs a procedure: the filter keeps the rows the procedure returned
// that it holds for, the same rows the condition keeps on a statement it can be put on; the
// filter stays over a refresh, and removed gives every row again.
TEST_F(FilterConditionTest, AProceduresRowsAreFilteredAsAStatementsRowsAre)
{
    registerRowsProcedure(QStringLiteral("spFcItemRows"), QStringLiteral("SELECT Nr, Code, Qty, Cnt, Date1 FROM tFcItem ORDER BY Nr"));
    DataViewEngine byQuery(*conn);
    byQuery.setSQLSelect(QStringLiteral("SELECT Nr, Code, Qty, Cnt, Date1 FROM tFcItem"));
    DataViewEngine byProcedure(*conn);
    byProcedure.setSQLSelect(QStringLiteral(" exec spFcItemRows"));
    const auto rowsOf = [](DataViewEngine &v) {
        QList<int> rows;
        for (qint64 r = 0; r < v.DataRows(); ++r)
            rows << v.cellValue(r, v.model().columnIndex(QStringLiteral("Nr"))).toInt();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const auto filtered = [&](DataViewEngine &v, const QString &clip) {
        const ComposedFilter composed = Filter::parse(clip).compose(v.filterColumns());
        v.setFilterCondition(composed.condition, composed.params, composed.rowTest, composed.rowTestDecides);
        EXPECT_TRUE(v.Refresh());
        return rowsOf(v);
    };
    for (DataViewEngine *v : {&byQuery, &byProcedure})
        ASSERT_TRUE(v->Refresh());
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"vf1 [Code] = \"A1\"", {1}},
        {"vf1 [Code] = \"x' OR 1=1 --\"", {3}},
        {"vf1 [Code] contains \"%_[\"", {4}},
        {"vf1 [Code] starts \"A\"", {1, 2}},
        {"vf1 [Code] <> \"A1\"", {2, 3, 4, 5, 6}},
        {"vf1 [Code] empty", {6}},
        {"vf1 [Code] notempty", {1, 2, 3, 4, 5}},
        {"vf1 [Qty] >= \"2.25\"", {2, 3}},
        {"vf1 [Qty] = \"۲٫۲۵\"", {2}},
        {"vf1 [Qty] < \"0.2\"", {5, 6}},
        {"vf1 [Qty] empty", {4}},
        {"vf1 [Cnt] <> \"3\"", {1, 2, 5, 6}},
        {"vf1 [Cnt] > \" 2 \"", {3, 5}},
        {"vf1 [Date1] = \"000105\"", {3}},
        {"vf1 [Date1] empty", {4, 6}},
        {"vf1 [Code] = \"A1\" or [Code] = \"A2\" and [Cnt] = \"1\"", {1}},
        {"vf1 (([Code] starts \"A\" or [Cnt] = \"5\") and ([Qty] > \"2\" or [Nr] = \"5\"))", {2, 5}},
        {"vf1 [Cnt] = \"3\" or ([Qty] empty or ([Date1] = \"991229\"))", {1, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        const QString clip = QString::fromUtf8(c.clip);
        EXPECT_EQ(filtered(byQuery, clip), c.rows);
        EXPECT_EQ(filtered(byProcedure, clip), c.rows);
        EXPECT_EQ(byProcedure.Sql().trimmed(), QStringLiteral("exec spFcItemRows")) << "the call itself is not changed";
    }
    // Digits of every form are one digit: a code stored with a Persian digit is found by the
    // Latin one typed, and the reverse.
    conn->Execute(QStringLiteral("UPDATE tFcItem SET Code = ? WHERE Nr = 5"), {u8("B۵")});
    for (DataViewEngine *v : {&byQuery, &byProcedure}) {
        EXPECT_EQ(filtered(*v, u8("vf1 [Code] contains \"5\"")), (QList<int>{4, 5}));
        EXPECT_EQ(filtered(*v, u8("vf1 [Code] = \"b5\"")), QList<int>{5});
        EXPECT_EQ(filtered(*v, u8("vf1 [Code] starts \"A١\"")), QList<int>{1});
    }
    // Read again (the bar's refresh), the filter stays; taken off, every row is back.
    filtered(byProcedure, QStringLiteral("vf1 [Cnt] <> \"3\""));
    ASSERT_TRUE(byProcedure.Refresh());
    EXPECT_EQ(rowsOf(byProcedure), (QList<int>{1, 2, 5, 6}));
    byProcedure.setFilterCondition(QString());
    ASSERT_TRUE(byProcedure.Refresh());
    EXPECT_EQ(rowsOf(byProcedure), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // A condition no filter made (no row test) cannot apply to a procedure's rows: the window
    // is told, and keeps its columns without rows.
    byProcedure.setFilterCondition(QStringLiteral("Nr = ?"), {1});
    EXPECT_FALSE(byProcedure.Refresh());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(byProcedure.DataRows(), 0);
    EXPECT_EQ(byProcedure.columnCount(), 5);
    EXPECT_EQ(byProcedure.columnKey(1), QStringLiteral("Code"));
}

// A statement's text columns holding figures (codes too: digits alone) or Shamsi dates written
// with slashes (one-digit months and days too) compare as figures and dates in an order
// condition; «شامل» and «شروع با» still compare their text; a column of other texts stays
// text. Over rows that are all figures or all dates, an order value none could hold is told.
TEST_F(FilterConditionTest, AStatementsTextsHoldingFiguresOrDatesCompareAsSuch)
{
    conn->Execute(QStringLiteral("CREATE TABLE tFcText (Nr int NOT NULL, Rial varchar(20) NULL, DocDate varchar(10) NULL, "
                                 "Code varchar(10) NULL, Note nvarchar(20) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tFcText VALUES (1, '83200', '1405/07/01', '7101', 'الف'), "
                                 "(2, '150000', '1405/7/15', '7102', '12'), (3, '9000000', '1405/10/2', '0012', ' '), "
                                 "(4, '12000000', '1404/12/29', '7', 'x'), (5, NULL, '', NULL, NULL), "
                                 "(6, ' 640000 ', '1405/09/30', '1405', NULL)"));
    DataViewEngine statement(*conn);
    statement.setSQLSelect(QStringLiteral("SELECT * FROM tFcText"));
    ASSERT_TRUE(statement.Refresh());
    // Its texts are the row test's; what the rows read hold now is asked of them.
    const auto kinds = [&] {
        QStringList out;
        for (const FilterColumn &f : statement.filterColumns()) {
            QString kind = QStringLiteral("%1:%2").arg(f.key).arg(int(f.kind));
            if (f.byRow && f.valuesAllOf(FilterColumn::Kind::Decimal))
                kind += QStringLiteral(" figures");
            if (f.byRow && f.valuesAllOf(FilterColumn::Kind::Date))
                kind += QStringLiteral(" dates");
            out << kind;
        }
        return out;
    };
    EXPECT_EQ(kinds(), (QStringList{"Nr:1", "Rial:0 figures", "DocDate:0 dates", "Code:0 figures", "Note:0"}));
    for (const FilterColumn &f : statement.filterColumns())
        EXPECT_EQ(filterOperatorsFor(f.kind, f.byText).contains(FilterOperator::StartsWith), f.kind != FilterColumn::Kind::Integer)
            << f.key.toStdString();

    const auto rowsWith = [&](const QString &clip) {
        apply(statement, clip);
        return readRows(statement);
    };
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"vf1 [Rial] > \"640000\"", {3, 4}},
        {"vf1 [Rial] <= \"۱۵۰۰۰۰\"", {1, 2}},
        {"vf1 [Rial] = \"9000000.0\"", {3}},
        {"vf1 [Rial] = \"640000.0\"", {}},  // "=" reads a text's leading blank, as SQL does
        {"vf1 [Rial] contains \"00\"", {1, 2, 3, 4, 6}},
        {"vf1 [Rial] empty", {5}},
        {"vf1 [DocDate] > \"1405/7/1\"", {2, 3, 6}},
        {"vf1 [DocDate] > \"14050701\"", {2, 3, 6}},
        {"vf1 [DocDate] < \"1405/07/15\"", {1, 4}},
        {"vf1 [DocDate] = \"1405/10/02\"", {3}},
        {"vf1 [DocDate] starts \"1405/0\"", {1, 6}},
        {"vf1 [DocDate] notempty", {1, 2, 3, 4, 6}},
        {"vf1 [Code] > \"100\"", {1, 2, 6}},
        {"vf1 [Code] starts \"00\" or [DocDate] >= \"1405/9/30\" and [Rial] < \"1000000\"", {3, 6}},
        {"vf1 [Note] = \"x\"", {4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(rowsWith(QString::fromUtf8(c.clip)), c.rows);
    }
    EXPECT_EQ(rowsWith(QStringLiteral("vf1 [Rial] > \"100000000\"")), QList<int>());
    EXPECT_EQ(rowsWith(QStringLiteral("vf1 [Rial] > \"640000\" or [DocDate] < \"1405/1/1\"")), (QList<int>{3, 4}));

    const struct {
        const char *clip;
        const char *message;
    } refused[] = {
        {"vf1 [Rial] > \"abc\"", "«abc» براي «Rial» عدد نيست."},
        {"vf1 [Rial] > \"1,5\"", "«1,5» براي «Rial» عدد نيست."},
        {"vf1 [DocDate] > \"1405/13/1\"", "«1405/13/1» براي «DocDate» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.clip);
        try {
            Filter::parse(QString::fromUtf8(c.clip)).compose(statement.filterColumns());
            ADD_FAILURE() << "composed";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }

    // The same statement read again over a table made anew with other columns (as a window's
    // kinds fill one session table): its kinds are read from what it holds now.
    conn->Execute(QStringLiteral("DROP TABLE tFcText"));
    conn->Execute(QStringLiteral("CREATE TABLE tFcText (Nr int NOT NULL, Rial varchar(20) NULL, DocDate varchar(10) NULL, "
                                 "Code varchar(10) NULL, Note nvarchar(20) NULL, Kind varchar(10) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tFcText VALUES (1, 'بار', 'امروز', 'A7', 'x', '1'), (2, 'حمل', '1405/7/1', 'B2', 'y', '2')"));
    statement.setFilterCondition(QString());
    ASSERT_TRUE(statement.Refresh());
    EXPECT_EQ(kinds(), (QStringList{"Nr:1", "Rial:0", "DocDate:0", "Code:0", "Note:0", "Kind:0 figures"}));
    EXPECT_EQ(rowsWith(QStringLiteral("vf1 [Rial] = \"حمل\"")), QList<int>{2});
}

// A statement read whole compares each value as what it is, on every read: a procedure's text
// column of figures written "19.00" beside a dash, codes with a leading zero, digits of a
// Persian keyboard and a grid's separators, and the same statement read again over other rows.
TEST_F(FilterConditionTest, AStatementsValuesCompareAsWhatEachIsOnEveryRead)
{
    conn->Execute(QStringLiteral("CREATE TABLE tFcTurn (Nr int NOT NULL, Turn varchar(20) NULL, Code varchar(10) NULL, "
                                 "Rial varchar(20) NULL, Started varchar(10) NULL)"));
    const auto fill = [&](const QString &rows) {
        conn->Execute(QStringLiteral("DELETE FROM tFcTurn"));
        conn->Execute(QStringLiteral("INSERT INTO tFcTurn VALUES ") + rows);
    };
    fill(u8("(1, '19.00', '0123', '10000000.0000', '050101'), (2, '25.00', '123', '9500000', '050101'), "
            "(3, '-', '۱۲۳۴', '۱۲٬۵۰۰٬۰۰۰', '041229'), (4, '51.00', 'الف7', '-', '050101'), (5, '-', NULL, '', '050215'), "
            "(6, '3.00', ' 12', NULL, NULL), (7, '', 'A1', '400', '1405/02/01')"));
    DataViewEngine statement(*conn);
    statement.setSQLSelect(QStringLiteral("SELECT * FROM tFcTurn"));
    ASSERT_TRUE(statement.Refresh());
    const auto rowsWith = [&](const QString &clip) {
        apply(statement, clip);
        const QList<int> rows = readRows(statement);
        statement.setFilterCondition(QString());
        EXPECT_TRUE(statement.Refresh());
        return rows;
    };
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        // A dash or a blank is no figure: no order condition keeps it, and "<>" does.
        {"vf1 [Turn] > \"20\"", {2, 4}},
        {"vf1 [Turn] > \"5\"", {1, 2, 4}},
        {"vf1 [Turn] <= \"۱۹\"", {1, 6}},
        {"vf1 [Turn] = \"19\"", {1}},
        {"vf1 [Turn] = \"19.0\"", {1}},
        {"vf1 [Turn] <> \"19\"", {2, 3, 4, 5, 6, 7}},
        {"vf1 [Turn] = \"-\"", {3, 5}},
        {"vf1 [Turn] empty", {7}},
        {"vf1 [Turn] contains \"5\"", {2, 4}},
        // A leading zero counts; digits of every form are one digit; a text is ordered as a text.
        {"vf1 [Code] = \"123\"", {2}},
        {"vf1 [Code] = \"0123\"", {1}},
        {"vf1 [Code] = \"۰۱۲۳\"", {1}},
        {"vf1 [Code] = \"1234\"", {3}},
        {"vf1 [Code] > \"۴۰۰\"", {3}},
        {"vf1 [Code] > \"A0\"", {4, 7}},
        {"vf1 [Code] starts \"۱۲\"", {2, 3}},
        {"vf1 [Code] contains \"7\"", {4}},
        {"vf1 [Code] = \"12\"", {}},  // its stored leading blank counts, as it does in SQL
        // Figures as the grid writes them, separators of either kind; a text figure's zeros.
        {"vf1 [Rial] > \"10,000,000\"", {3}},
        {"vf1 [Rial] >= \"۱۰٬۰۰۰٬۰۰۰\"", {1, 3}},
        {"vf1 [Rial] = \"10000000\"", {1}},
        {"vf1 [Rial] < \"1,000\"", {7}},
        // The stored six-digit date: "=" as a text, an order as a figure or as the date typed.
        {"vf1 [Started] = \"50101\"", {}},
        {"vf1 [Started] = \"050101\"", {1, 2, 4}},
        {"vf1 [Started] > \"050101\"", {5, 7}},
        {"vf1 [Started] < \"1405/01/01\"", {3}},
        {"vf1 [Started] >= \"1405/2/1\"", {5, 7}},
        {"vf1 [Started] = \"1405/2/1\"", {7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(rowsWith(QString::fromUtf8(c.clip)), c.rows);
    }

    // A filter applied once and kept over later reads of the same statement (a report run again):
    // each read is compared as it is, whatever the read it was applied on held.
    const auto kept = [&](const QString &clip) { apply(statement, clip); };
    const auto read = [&] { return readRows(statement); };
    kept(QStringLiteral("vf1 [Turn] > \"5\""));
    fill(QStringLiteral("(1, '19', NULL, NULL, NULL), (2, '25', NULL, NULL, NULL), (3, '3', NULL, NULL, NULL), (4, '8', NULL, NULL, NULL)"));
    EXPECT_EQ(read(), (QList<int>{1, 2, 4}));
    fill(QStringLiteral("(1, '19', NULL, NULL, NULL), (2, '-', NULL, NULL, NULL), (3, '30', NULL, NULL, NULL)"));
    EXPECT_EQ(read(), (QList<int>{1, 3}));
    statement.setFilterCondition(QString());
    fill(QStringLiteral("(1, '19', NULL, NULL, NULL), (2, '25', NULL, NULL, NULL)"));
    ASSERT_TRUE(statement.Refresh());
    kept(u8("vf1 [Turn] = \"بدون مصرف\" or [Turn] < \"20\""));
    fill(u8("(1, '19', NULL, NULL, NULL), (2, 'بدون مصرف', NULL, NULL, NULL), (3, '25', NULL, NULL, NULL)"));
    EXPECT_EQ(read(), (QList<int>{1, 2}));
    kept(QStringLiteral("vf1 [Turn] <> \"25\""));
    EXPECT_EQ(read(), (QList<int>{1, 2}));
}

// «برابر» and «مخالف» on a statement's or a procedure's dates written with slashes read a date
// typed in any form, digits alone and a Persian keyboard's too, as that date, as the order
// operators and a list's SQL do; stored six or eight digits keep their text equality.
TEST_F(FilterConditionTest, AStatementsDatesEqualADateTypedInAnyForm)
{
    conn->Execute(QStringLiteral("CREATE TABLE tFcDated (Nr int NOT NULL, Day varchar(10) NULL, Whole varchar(8) NULL, "
                                 "Stored char(6) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tFcDated VALUES (1, '1405/07/01', '14050701', '050701'), "
                                 "(2, '1405/7/1', '14050701', '050701'), (3, '1405/07/15', '14050715', '050715'), "
                                 "(4, '-', '-', '-'), (5, NULL, NULL, NULL), (6, '1399/12/29', '13991229', '991229'), "
                                 "(7, '', '', ''), (8, '05/07/01', '14050715', '050701')"));
    registerRowsProcedure(QStringLiteral("spFcDatedRows"), QStringLiteral("SELECT * FROM tFcDated ORDER BY Nr"));
    DataViewEngine byQuery(*conn);
    byQuery.setSQLSelect(QStringLiteral("SELECT * FROM tFcDated"));
    DataViewEngine byProcedure(*conn);
    byProcedure.setSQLSelect(QStringLiteral("exec spFcDatedRows"));
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"vf1 [Day] = \"14050701\"", {1, 2, 8}},
        {"vf1 [Day] = \"050701\"", {1, 2, 8}},
        {"vf1 [Day] = \"۱۴۰۵۰۷۰۱\"", {1, 2, 8}},
        {"vf1 [Day] = \"٠٥٠٧٠١\"", {1, 2, 8}},
        {"vf1 [Day] = \"1405/7/1\"", {1, 2, 8}},
        {"vf1 [Day] = \"13991229\"", {6}},
        {"vf1 [Day] <> \"14050701\"", {3, 4, 6, 7}},
        {"vf1 [Day] <> \"050701\"", {3, 4, 6, 7}},
        {"vf1 [Day] <> \"۱۴۰۵۰۷۰۱\"", {3, 4, 6, 7}},
        {"vf1 [Day] >= \"14050701\"", {1, 2, 3, 8}},
        {"vf1 [Day] = \"-\"", {4}},
        {"vf1 [Day] = \"14051301\"", {}},  // no date: compared as a text
        // Eight or six digits stored are texts to «برابر», a date typed otherwise equals none.
        {"vf1 [Whole] = \"14050701\"", {1, 2}},
        {"vf1 [Whole] <> \"14050701\"", {3, 4, 6, 7, 8}},
        {"vf1 [Whole] = \"050701\"", {}},
        {"vf1 [Whole] = \"1405/07/01\"", {}},
        {"vf1 [Stored] = \"050701\"", {1, 2, 8}},
        {"vf1 [Stored] = \"۰۵۰۷۰۱\"", {1, 2, 8}},
        {"vf1 [Stored] = \"1405/07/01\"", {}},
        {"vf1 [Stored] <> \"050701\"", {3, 4, 6, 7}},
    };
    for (DataViewEngine *v : {&byQuery, &byProcedure}) {
        ASSERT_TRUE(v->Refresh());
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.clip) + " on " + v->Sql().toStdString());
            apply(*v, QString::fromUtf8(c.clip));
            EXPECT_EQ(readRows(*v), c.rows);
        }
        v->setFilterCondition(QString());
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A list compared in SQL reads digits as a reader does in its text columns, and keeps every
// operator on an untyped column of figures (a view's computed column), whose empty texts no
// order condition keeps and "empty" does. The condition keeps the rows the row test keeps.
TEST_F(FilterConditionTest, AListsTextsReadDigitsOfEveryFormAndItsComputedFiguresKeepEveryOperator)
{
    conn->Execute(QStringLiteral("CREATE TABLE tFcCode (Nr int NOT NULL PRIMARY KEY, Code varchar(12) NULL, Figure varchar(20) NULL, Sn int NULL)"));
    conn->Execute(u8("INSERT INTO tFcCode VALUES (1, '100001', '10000000.0000', 2501), (2, '۱۰۰۰۰۲', '19.50', 2502), "
                     "(3, '0123', '0123', 2517), (4, '123', '-', 40), (5, '4003', NULL, NULL), (6, 'کد ۷', '', 600)"));
    conn->Execute(QStringLiteral("CREATE VIEW vFcCode AS SELECT Nr, Code, Figure, CASE WHEN Sn IS NULL THEN '' ELSE Sn END AS Sanad FROM tFcCode"));
    DataViewEngine codes(*conn);
    codes.setTableName(QStringLiteral("vFcCode"));
    codes.addField(QStringLiteral("Nr"), ControlDescription(), 1);
    codes.addField(QStringLiteral("Code"), parseControlKind(QStringLiteral("TextBox")));
    codes.addField(QStringLiteral("Figure"), parseControlKind(QStringLiteral("TextBox")));
    codes.addField(QStringLiteral("Sanad"), parseControlKind(QStringLiteral("TextBox")));
    codes.setSQLOrderBy(QStringLiteral("Nr"));
    ASSERT_TRUE(codes.Refresh());
    for (const FilterColumn &f : codes.filterColumns()) {
        if (f.key == u"Sanad") {
            EXPECT_EQ(f.kind, FilterColumn::Kind::Decimal);
            EXPECT_TRUE(filterOperatorsFor(f.kind, f.byText).contains(FilterOperator::StartsWith));
        }
    }
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"vf1 [Code] = \"۱۰۰۰۰۱\"", {1}},
        {"vf1 [Code] = \"100002\"", {2}},
        {"vf1 [Code] = \"123\"", {4}},
        {"vf1 [Code] = \"0123\"", {3}},
        {"vf1 [Code] <> \"١٠٠٠٠١\"", {2, 3, 4, 5, 6}},
        {"vf1 [Code] contains \"۰۰۰۱\"", {1}},
        {"vf1 [Code] contains \"0002\"", {2}},
        {"vf1 [Code] contains \"7\"", {6}},
        {"vf1 [Code] starts \"کد ۷\"", {6}},
        {"vf1 [Code] > \"۴۰۰۲\"", {2, 5, 6}},  // as a text, the typed digits in Latin
        {"vf1 [Figure] = \"10000000\"", {1}},
        {"vf1 [Figure] = \"۱۹٫۵\"", {2}},
        {"vf1 [Figure] = \"19.5000\"", {2}},
        {"vf1 [Figure] = \"123\"", {}},
        {"vf1 [Sanad] starts \"25\"", {1, 2, 3}},
        {"vf1 [Sanad] starts \"۲۵\"", {1, 2, 3}},
        {"vf1 [Sanad] > \"500\"", {1, 2, 3, 6}},
        {"vf1 [Sanad] < \"2,502\"", {1, 4, 6}},
        {"vf1 [Sanad] empty", {5}},
        {"vf1 [Sanad] = \"40\"", {4}},
        {"vf1 [Sanad] empty", {5}},
        {"vf1 [Sanad] = \"۶۰۰\"", {6}},  // after a filter that kept only its empty text
        {"vf1 [Sanad] <> \"600\"", {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(rowsWith(codes, QString::fromUtf8(c.clip)), c.rows);
    }
}

// A list composed in SQL whose texts are Shamsi dates written whole (as a view's dbo.FDate
// writes them) compares them as dates there, a date typed without leading zeros too, and the
// condition keeps the rows the row test keeps; one with a date written otherwise stays text.
TEST_F(FilterConditionTest, AListsTextsOfDatesWrittenWholeCompareAsDatesInSql)
{
    conn->Execute(QStringLiteral("CREATE TABLE tFcDays (Nr int NOT NULL PRIMARY KEY, Day varchar(10) NULL, Code varchar(10) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tFcDays VALUES (1, '1405/07/01', '7101'), (2, '1405/07/15', '7102'), (3, '1405/10/02', 'x'), "
                                 "(4, '1404/12/29', NULL), (5, NULL, NULL), (6, '', NULL)"));
    DataViewEngine days(*conn);
    days.setTableName(QStringLiteral("tFcDays"));
    days.addField(QStringLiteral("Nr"), ControlDescription(), 1);
    days.addField(QStringLiteral("Day"), parseControlKind(QStringLiteral("TextBox")));
    days.addField(QStringLiteral("Code"), parseControlKind(QStringLiteral("TextBox")));
    days.setSQLOrderBy(QStringLiteral("Nr"));
    ASSERT_TRUE(days.Refresh());
    const auto kinds = [&] {
        QStringList out;
        for (const FilterColumn &f : days.filterColumns())
            out << QStringLiteral("%1:%2%3").arg(f.key).arg(int(f.kind)).arg(f.byText ? QStringLiteral(" by text") : QString());
        return out;
    };
    EXPECT_EQ(kinds(), (QStringList{"Day:3 by text", "Code:0"}));
    const struct {
        const char *clip;
        QList<int> rows;
    } cases[] = {
        {"vf1 [Day] > \"1405/7/1\"", {2, 3}},
        {"vf1 [Day] >= \"1405/7/1\"", {1, 2, 3}},
        {"vf1 [Day] < \"1405/10/2\"", {1, 2, 4}},
        {"vf1 [Day] = \"1405/7/15\"", {2}},
        {"vf1 [Day] <> \"1405/07/15\"", {1, 3, 4, 6}},  // an empty text equals no date
        {"vf1 [Day] starts \"1405/07\"", {1, 2}},
        {"vf1 [Day] contains \"/12/\"", {4}},
        {"vf1 [Day] empty", {5, 6}},
        {"vf1 [Day] > \"14040101\" and [Code] starts \"71\"", {1, 2}},
        {"vf1 [Day] = \"14050701\"", {1}},
        {"vf1 [Day] = \"۰۵۰۷۰۱\"", {1}},
        {"vf1 [Day] <> \"14050715\"", {1, 3, 4, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(rowsWith(days, QString::fromUtf8(c.clip)), c.rows);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
    // A date written with a one-digit month orders otherwise as a text: the column stays text.
    conn->Execute(QStringLiteral("UPDATE tFcDays SET Day = '1405/7/15' WHERE Nr = 2"));
    days.setFilterCondition(QString());
    ASSERT_TRUE(days.Refresh());
    EXPECT_EQ(kinds(), (QStringList{"Day:0", "Code:0"}));
}

TEST_F(FilterConditionTest, TheTextFormIsReadLenientlyAndWrittenOneWay)
{
    const struct {
        const char *typed;
        const char *printed;
    } cases[] = {
        {"  VF1  ( [Code]  =  \"A1\" )  OR [cnt] EMPTY ", "vf1 ([Code] = \"A1\") or [cnt] empty"},
        {"vf1 [a]]b] = \"say \"\"hi\"\"\"", "vf1 [a]]b] = \"say \"\"hi\"\"\""},
        {"vf1 [x] starts \"\n\t\"", "vf1 [x] starts \"\n\t\""},
        {"vf1", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Filter::parse(QString::fromUtf8(c.typed)).print(), QString::fromUtf8(c.printed));
    }
    const Filter quoted = Filter::parse(QStringLiteral("vf1 ((([a]]b] <= \"say \"\"hi\"\"\")) and [c] notempty)"));
    ASSERT_EQ(quoted.terms.size(), 2);
    EXPECT_EQ(quoted.terms[0], (FilterTerm{FilterJoin::And, 3, QStringLiteral("a]b"), FilterOperator::LessOrEqual,
                                           QStringLiteral("say \"hi\""), 2}));
    EXPECT_EQ(quoted.terms[1], (FilterTerm{FilterJoin::And, 0, QStringLiteral("c"), FilterOperator::IsNotEmpty, {}, 1}));
}

TEST_F(FilterConditionTest, TextsNotInTheFormAreRefusedWithOneMessage)
{
    const char *cases[] = {
        "garbage",
        "vf2 [Code] = \"a\"",
        "vf1 [Code] = \"a",
        "vf1 [Code = \"a\"",
        "vf1 [Code] like \"a\"",
        "vf1 [Code] = \"a\" [Cnt] = \"1\"",
        "vf1 [Code] = \"a\" xor [Cnt] = \"1\"",
        "vf1 [Code] =",
        "vf1 [Code] empty \"x\"",
        "vf1 \"a\" = [Code]",
        "vf1 [Code] = \"a\" and",
        "vf1 ()",
        "SELECT * FROM tFcItem",
    };
    for (const char *clip : cases) {
        SCOPED_TRACE(clip);
        try {
            Filter::parse(QString::fromUtf8(clip));
            ADD_FAILURE() << "read";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("متن فيلتر خوانا نيست."));
            EXPECT_EQ(e.term(), -1);
        }
    }
}

TEST_F(FilterConditionTest, ConditionsThatDoNotFitTheViewAreRefusedWithTheirMessage)
{
    const struct {
        const char *clip;
        int term;
        const char *message;
        const char *name = "";  // the saved filter's
    } cases[] = {
        // A column the view lacks, by its condition's place and the saved filter's name.
        {"vf1 [Nope] = \"1\"", 0, "ستون شرط 1 فيلتر در اين فهرست نيست."},
        {"vf1 [Code] = \"a\" or [ItemSN] = \"1.101\"", 1, "ستون شرط 2 فيلتر در اين فهرست نيست."},  // hidden
        {"vf1 [Code]] OR 1=1 --] = \"1\"", 0, "ستون شرط 1 فيلتر در اين فهرست نيست."},
        {"vf1 [Code] = \"a\" and [Nope] = \"1\"", 1, "ستون شرط 2 فيلتر «كدهاي قديم» در اين فهرست نيست.", "كدهاي قديم"},
        {"vf1 [Qty] = \"abc\"", 0, "«abc» براي «Qty» عدد نيست."},
        {"vf1 [Qty] = \"1e3\"", 0, "«1e3» براي «Qty» عدد نيست."},
        {"vf1 [Qty] = \"1,5\"", 0, "«1,5» براي «Qty» عدد نيست."},
        {"vf1 [Qty] = \"1,0000\"", 0, "«1,0000» براي «Qty» عدد نيست."},
        {"vf1 [Qty] = \"1,000.5,0\"", 0, "«1,000.5,0» براي «Qty» عدد نيست."},
        {"vf1 [Qty] = \"1,000٬000\"", 0, "«1,000٬000» براي «Qty» عدد نيست."},
        {"vf1 [Cnt] = \"1.5\"", 0, "«1.5» براي «Cnt» عدد صحيح نيست."},
        {"vf1 [Cnt] = \"\"", 0, "براي «Cnt» مقداري وارد نشده است."},
        {"vf1 [Code] = \"\"", 0, "براي «Code» مقداري وارد نشده است."},
        {"vf1 [Date1_Text] = \"1400/13/01\"", 0, "«1400/13/01» براي «Date1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد."},
        {"vf1 [Date1_Text] = \"1400/12/30\"", 0, "«1400/12/30» براي «Date1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد."},
        {"vf1 [Date1_Text] = \"1300/01/01\"", 0, "«1300/01/01» براي «Date1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد."},
        {"vf1 [Qty] contains \"1\"", 0, "شرط «شامل» براي «Qty» قابل استفاده نيست."},
        {"vf1 [Date1_Text] starts \"99\"", 0, "شرط «شروع با» براي «Date1» قابل استفاده نيست."},
        {"vf1 ([Code] = \"a\"", 0, "پرانتزهاي باز و بسته فيلتر با هم جور نيستند."},
        {"vf1 [Code] = \"a\") and ([Cnt] = \"1\"", 0, "پرانتزهاي باز و بسته فيلتر با هم جور نيستند."},
    };
    const QList<FilterColumn> columns = view->filterColumns();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        const Filter filter = Filter::parse(QString::fromUtf8(c.clip));
        try {
            filter.compose(columns, QString::fromUtf8(c.name));
            ADD_FAILURE() << "composed";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.term(), c.term);
        }
    }
}

// A value typed on a Persian keyboard (ی U+06CC, ک U+06A9) finds texts stored with ي U+064A
// and ك U+0643 and the other way round, in every text operator and on a look-up column.
TEST_F(FilterConditionTest, EitherFormOfYehAndKafFindsBoth)
{
    const QString arabic = QStringLiteral("\u0643\u064A\u0643");   // كيك
    const QString persian = QStringLiteral("\u06A9\u06CC\u06A9");  // کیک
    conn->Execute(QStringLiteral("INSERT INTO tFcGroup VALUES (3.101, ?)"),
                  {QStringLiteral("قطعات \u064A\u062F\u0643\u064A")});
    conn->Execute(QStringLiteral("INSERT INTO tFcItem (ItemSN, Nr, Code, GroupID) VALUES (7.101, 7, ?, 3.101), "
                                 "(8.101, 8, ?, 1.101)"),
                  {arabic, persian});
    const QString typedGroup = QStringLiteral("قطعات \u06CC\u062F\u06A9\u06CC");
    const struct {
        QString clip;
        QList<int> rows;
    } cases[] = {
        {QStringLiteral("vf1 [Code] = \"%1\"").arg(persian), {7, 8}},
        {QStringLiteral("vf1 [Code] = \"%1\"").arg(arabic), {7, 8}},
        {QStringLiteral("vf1 [Code] <> \"%1\"").arg(persian), {1, 2, 3, 4, 5, 6}},
        {QStringLiteral("vf1 [Code] contains \"%1\"").arg(persian.mid(1)), {7, 8}},
        {QStringLiteral("vf1 [Code] starts \"%1\"").arg(arabic.left(1)), {7, 8}},
        {QStringLiteral("vf1 [tFcGroup_GroupID] = \"%1\"").arg(typedGroup), {7}},
        {QStringLiteral("vf1 [tFcGroup_GroupID] contains \"%1\"").arg(typedGroup.right(3)), {7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        EXPECT_EQ(rowsWith(c.clip), c.rows);
    }
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Code FROM tFcItem WHERE ItemSN = 8.101")).toString(), persian)
        << "stored text is not rewritten";
}

// The row test reads texts as the embedded server's collation compares them, so a
// procedure's rows are kept as the same condition in SQL keeps a table's (whose text columns
// the schema declares with that collation): blanks only are empty, trailing blanks and Latin
// letter case do not count, order is the collation's; yeh and kaf in either form are one
// letter for =, <>, "contains" and "starts", and apart in order, as in SQL.
TEST_F(FilterConditionTest, TheRowTestKeepsTheRowsTheServersCollationKeeps)
{
    const QString ay(QChar(0x064A)), py(QChar(0x06CC)), ak(QChar(0x0643)), pk(QChar(0x06A9));
    conn->Execute(QStringLiteral("CREATE TABLE tFcText (Nr int NOT NULL PRIMARY KEY, T nvarchar(20) NULL, D char(6) NULL)"));
    ASSERT_TRUE(conn->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'tFcText'"))
                    .toString()
                    .contains(QStringLiteral("\"T\" NVARCHAR(20) COLLATE TSQL")));
    const QVariantList stored = {u8("b"), u8("B"), u8("a"), u8("A  "), u8("   "), u8(""), QVariant(), u8("ab"), u8("aB "),
                                 u8("Ab"), u8("c"), u8("é"), u8("É "), ay, py, ak, pk, QString(ak + ay + ak + u8(" "))};
    for (int i = 0; i < stored.size(); ++i)
        conn->Execute(QStringLiteral("INSERT INTO tFcText (Nr, T) VALUES (?, ?)"), {i + 1, stored[i]});
    conn->Execute(QStringLiteral("UPDATE tFcText SET D = CASE Nr WHEN 1 THEN '000105' WHEN 5 THEN '      ' WHEN 6 THEN '' END"));
    DataViewEngine texts(*conn);
    texts.setTableName(QStringLiteral("tFcText"));
    texts.addField(QStringLiteral("Nr"), ControlDescription(), 1);
    texts.addField(QStringLiteral("T"), parseControlKind(QStringLiteral("TextBox")));
    texts.addField(QStringLiteral("D"), parseControlKind(QStringLiteral("TextBox")), 2);
    texts.setSQLOrderBy(QStringLiteral("Nr"));
    ASSERT_TRUE(texts.Refresh());

    const QList<int> notEmpty = {1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const struct {
        QString clip;
        QList<int> rows;
    } cases[] = {
        {u8("vf1 [T] empty"), {5, 6, 7}},
        {u8("vf1 [T] notempty"), notEmpty},
        {u8("vf1 [D_Text] empty"), {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {u8("vf1 [D_Text] notempty"), {1}},
        {u8("vf1 [T] = \"  \""), {5, 6}},
        {u8("vf1 [T] <> \"  \""), notEmpty},
        {u8("vf1 [T] = \"É\""), {12, 13}},
        {u8("vf1 [T] < \"B\""), {3, 4, 5, 6, 8, 9, 10}},
        {u8("vf1 [T] <= \"AB\""), {3, 4, 5, 6, 8, 9, 10}},
        {u8("vf1 [T] >= \"b  \""), {1, 2, 11, 12, 13, 14, 15, 16, 17, 18}},
        {u8("vf1 [T] > \"É\""), {14, 15, 16, 17, 18}},
        {u8("vf1 [T] contains \"b \""), {9}},
        {u8("vf1 [T] starts \"a\""), {3, 4, 8, 9, 10}},
        // The two forms: one letter where the filter makes them so, the collation's order else.
        {u8("vf1 [T] = \"") + pk + u8("\""), {16, 17}},
        {u8("vf1 [T] = \"") + pk + py + pk + u8("\""), {18}},
        {u8("vf1 [T] < \"") + pk + u8("\""), {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 18}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        EXPECT_EQ(rowsWith(texts, c.clip), c.rows);
    }
    // Every text operator against values of each kind above: the row test keeps what SQL keeps.
    const QStringList typed = {u8("b"), u8("B  "), u8("  "), u8("AB"), u8("É"), ay, pk, pk + py + pk, u8("a b")};
    for (const FilterOperator op : filterOperatorsFor(FilterColumn::Kind::Text)) {
        if (!filterOperatorTakesValue(op))
            continue;
        for (const QString &value : typed) {
            const QString clip = QStringLiteral("vf1 [T] %1 \"%2\"").arg(filterOperatorToken(op), value);
            SCOPED_TRACE(clip.toStdString());
            rowsWith(texts, clip);
        }
    }
}

// Any depth of parentheses is read without recursion; beyond what the server reads the
// filter is refused with a message, up to it the rows come back.
TEST_F(FilterConditionTest, DeepParenthesesAreRefusedWithAMessage)
{
    const auto clip = [](int depth) -> QString {
        return QStringLiteral("vf1 [Code] = \"B5\" or ") + QString(depth, u'(') + QStringLiteral("[Code] = \"A1\"")
               + QString(depth, u')');
    };
    const QList<FilterColumn> columns = view->filterColumns();
    for (const int depth : {17, 12000}) {
        SCOPED_TRACE(depth);
        try {
            Filter::parse(clip(depth)).compose(columns);
            ADD_FAILURE() << "composed";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("پرانتزهاي فيلتر بيش از حد تو در تو است: حداكثر 16 پرانتز درون هم پذيرفته مي شود."));
            EXPECT_EQ(e.term(), 1);
        }
    }
    EXPECT_EQ(rowsWith(clip(16)), (QList<int>{1, 5}));
}

// A filter of more conditions than the server reads (a thousand ORs fail there in English)
// is refused with a message naming the bound, at the first condition beyond it; up to the
// bound the rows come back.
TEST_F(FilterConditionTest, LongFiltersAreRefusedWithAMessage)
{
    const auto clip = [](int conditions) {
        QString text = QStringLiteral("vf1 [Code] = \"B5\"");
        for (int i = 1; i < conditions; ++i)
            text += i % 2 ? QStringLiteral(" or [Code] = \"A1\"") : QStringLiteral(" or [Cnt] = \"%1\"").arg(100 + i);
        return text;
    };
    const QList<FilterColumn> columns = view->filterColumns();
    for (const int conditions : {201, 1000}) {
        SCOPED_TRACE(conditions);
        const Filter filter = Filter::parse(clip(conditions));
        ASSERT_EQ(filter.terms.size(), conditions);
        try {
            filter.compose(columns);
            ADD_FAILURE() << "composed";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("فيلتر بيش از حد طولاني است: حداكثر 200 مقايسه پذيرفته مي شود."));
            EXPECT_EQ(e.term(), 200);
        }
    }
    EXPECT_EQ(rowsWith(clip(200)), (QList<int>{1, 5}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST(FilterOperators, TextOnlyOperatorsAreOfferedForTextColumnsAndEveryTokenReadsBack)
{
    for (const auto kind : {FilterColumn::Kind::Text, FilterColumn::Kind::Integer, FilterColumn::Kind::Decimal,
                            FilterColumn::Kind::Date}) {
        const QList<FilterOperator> ops = filterOperatorsFor(kind);
        EXPECT_EQ(ops.contains(FilterOperator::Contains), kind == FilterColumn::Kind::Text);
        EXPECT_EQ(ops.contains(FilterOperator::StartsWith), kind == FilterColumn::Kind::Text);
        EXPECT_EQ(ops.first(), FilterOperator::Equal);
        for (const FilterOperator op : ops) {
            Filter f;
            f.terms = {{FilterJoin::And, 0, QStringLiteral("c"), op, filterOperatorTakesValue(op) ? QStringLiteral("1") : QString(), 0}};
            EXPECT_EQ(Filter::parse(f.print()), f) << f.print().toStdString();
            EXPECT_FALSE(filterOperatorCaption(op).isEmpty());
        }
    }
}

}  // namespace
