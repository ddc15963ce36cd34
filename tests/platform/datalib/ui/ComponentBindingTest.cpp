// Combos bound to statements of a connection on a real data folder: T-SQL lists, bare table
// names, columns found regardless of letter case, the extra column, missing columns, binding
// again under a chosen key, failing statements, and letting go of a binding.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// The list text joins each row's code and description, and the rows are ordered by KalaCode, so
// the entries come in code order rather than key order; KalaSN is the key and KalaCode serves as
// the extra column.
const QString kGoodsList = QStringLiteral(
    "SELECT KalaSN, CONVERT(varchar, KalaCode) + ' - ' + Dsc AS Dsc, KalaCode FROM tCbKala ORDER BY KalaCode");

class ComponentBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->Execute(QStringLiteral("CREATE TABLE tCbKala (KalaSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                     "KalaCode int NOT NULL, Dsc nvarchar(40) NULL, IsActive bit NOT NULL)"));
        // The codes 3, 1, 2 run against key order so that sorting by code shows. The third row is
        // inactive, so an IsActive filter keeps two rows or one.
        const struct {
            const char *key;
            int code;
            const char *dsc;
            int active;
        } rows[] = {{"12.101", 3, "سيمان", 1}, {"13.101", 1, "گچ", 1}, {"14.102", 2, "آهك", 0}};
        for (const auto &row : rows) {
            // Keys pass through decValue from text so that they keep their three decimal places.
            // The four values bind to the placeholders in the order of the column list.
            conn->Execute(QStringLiteral("INSERT INTO tCbKala (KalaSN, KalaCode, Dsc, IsActive) VALUES (?, ?, ?, ?)"),
                          {decValue(row.key), row.code, QString::fromUtf8(row.dsc), row.active});
        }
    }

    // Gathers the shown text of each entry in list order, so that a test can compare the whole
    // list at once.
    QStringList texts() const
    {
        QStringList out;
        for (const DataCombo::Entry &entry : combo.list())
            out << entry.text;
        return out;
    }

    // Declared before conn, so the folder is built before the connection and torn down after it.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    DataCombo combo;
};

TEST_F(ComponentBindingTest, ListsTheRowsOfATsqlStatement)
{
    // The bound, list and extra columns are named in letter cases the statement does not use, and
    // each is still found.
    BindComponent(*conn, &combo, kGoodsList, QStringLiteral("kalasn"), QStringLiteral("DSC"),
                  QStringLiteral("kalacode"), 3, 3);
    // Sorting by KalaCode puts the row with code 1 first, which is key 13.101.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("1 - گچ"), QStringLiteral("2 - آهك"), QStringLiteral("3 - سيمان")}));
    ASSERT_EQ(combo.list().size(), 3);
    const DataCombo::Entry &first = combo.list().first();
    // The key keeps the Decimal type of the decimal(18,3) column instead of turning into a double
    // or text.
    ASSERT_EQ(first.key.metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(first.key.value<Decimal>().toString(), QStringLiteral("13.101"));
    // The extra column's value arrives as text, one string per extra column.
    EXPECT_EQ(first.extra, QStringList{QStringLiteral("1")});

    combo.setBoundText(decValue("14.102"));
    EXPECT_EQ(combo.Text(), QStringLiteral("2 - آهك"));

    // The recorded binding keeps the column names in the letter case they were passed, not as the
    // statement spells them.
    const std::optional<ComponentBindingInfo> binding = componentBinding(&combo);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->sql, kGoodsList);
    EXPECT_EQ(binding->boundColumn, QStringLiteral("kalasn"));
    EXPECT_EQ(binding->extraColumn, QStringLiteral("kalacode"));
}

TEST_F(ComponentBindingTest, ABareTableNameListsTheTable)
{
    // The surrounding spaces are allowed; the whole table is listed. With no extra column named,
    // each entry's extra list is empty.
    BindComponent(*conn, &combo, QStringLiteral(" tCbKala "), QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    EXPECT_EQ(combo.list().size(), 3);
    EXPECT_TRUE(texts().contains(QStringLiteral("سيمان")));
    EXPECT_TRUE(combo.list().first().extra.isEmpty());
}

TEST_F(ComponentBindingTest, TheFormWithoutAnExtraColumnTakesTheTwoNumbers)
{
    // IsActive = 1 drops key 14.102, leaving two rows sorted by description.
    BindComponent(*conn, &combo, QStringLiteral("SELECT KalaSN, Dsc FROM tCbKala WHERE IsActive = 1 ORDER BY Dsc"),
                  QStringLiteral("KalaSN"), QStringLiteral("Dsc"), 3, 3);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("سيمان"), QStringLiteral("گچ")}));
    EXPECT_TRUE(componentBinding(&combo)->extraColumn.isEmpty());
}

// A case for the parameterised test. Its name gives the test suffix, and bound, list and extra are
// the column names passed to BindComponent.
struct MissingColumn {
    const char *name;
    const char *bound;
    const char *list;
    const char *extra;
    const char *missing;  // the column the error names; nullptr: no error
};

void PrintTo(const MissingColumn &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the fixture's table and combo with the parameter cases.
class ComponentBindingColumns : public ComponentBindingTest, public ::testing::WithParamInterface<MissingColumn> {};

TEST_P(ComponentBindingColumns, AMissingBoundOrListColumnIsAnErrorNamingIt)
{
    const MissingColumn &c = GetParam();
    // The one entry set up front shows whether a failed bind leaves the combo's old list in place.
    combo.setList({{QVariant(1), QStringLiteral("پيشين"), {}}});
    const auto bind = [&] {
        BindComponent(*conn, &combo, kGoodsList, QString::fromUtf8(c.bound), QString::fromUtf8(c.list),
                      QString::fromUtf8(c.extra), 3, 3);
    };
    // A null missing marks a case where binding must succeed.
    if (!c.missing) {
        EXPECT_NO_THROW(bind());
        ASSERT_EQ(combo.list().size(), 3);
        EXPECT_TRUE(combo.list().first().extra.isEmpty());  // screens name extras their lists lack
        return;
    }
    try {
        bind();
        // Reached only when bind() returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.missing))) << error.message().toStdString();
    }
    // The combo keeps what it had and is not bound.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("پيشين")});
    EXPECT_FALSE(componentBinding(&combo).has_value());
}

// A missing bound or list column fails. A missing extra column is dropped quietly.
INSTANTIATE_TEST_SUITE_P(
    Columns, ComponentBindingColumns,
    ::testing::Values(MissingColumn{"Bound", "KalaID", "Dsc", "", "KalaID"},
                      MissingColumn{"List", "KalaSN", "Sharh", "", "Sharh"},
                      MissingColumn{"ExtraIsLeftOut", "KalaSN", "Dsc", "VemakCode", nullptr}),
    [](const ::testing::TestParamInfo<MissingColumn> &info) { return std::string(info.param.name); });

TEST_F(ComponentBindingTest, AFailingStatementThrowsTheServersErrorAndKeepsTheBinding)
{
    BindComponent(*conn, &combo, kGoodsList, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    EXPECT_THROW(BindComponent(*conn, &combo, QStringLiteral("SELECT KalaSN, Dsc FROM tCbNoSuchTable"),
                               QStringLiteral("KalaSN"), QStringLiteral("Dsc")),
                 DbError);
    // The failed statement left both the earlier list and the earlier binding unchanged.
    EXPECT_EQ(combo.list().size(), 3);
    EXPECT_EQ(componentBinding(&combo)->sql, kGoodsList);
}

TEST_F(ComponentBindingTest, BindingAgainKeepsTheChosenKeyWhileItIsListed)
{
    BindComponent(*conn, &combo, kGoodsList, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    combo.setBoundText(decValue("12.101"));
    // Binding again is counted in statements run, to show it costs exactly one.
    const qint64 before = conn->statementCount();

    const QString active = QStringLiteral("SELECT KalaSN, Dsc FROM tCbKala WHERE IsActive = 1");
    BindComponent(*conn, &combo, active, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    EXPECT_EQ(conn->statementCount(), before + 1);
    EXPECT_EQ(combo.list().size(), 2);
    // Key 12.101 is active, so it is still listed and stays chosen.
    EXPECT_TRUE(DataCombo::keysEqual(combo.BoundText(), decValue("12.101")));
    EXPECT_EQ(combo.Text(), QStringLiteral("سيمان"));
    EXPECT_EQ(componentBinding(&combo)->sql, active);

    // Only 14.102 is inactive, so 12.101 leaves the list, and the key becomes null and the text
    // empty.
    BindComponent(*conn, &combo, QStringLiteral("SELECT KalaSN, Dsc FROM tCbKala WHERE IsActive = 0"),
                  QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    EXPECT_TRUE(dbvalue::isNull(combo.BoundText()));
    EXPECT_TRUE(combo.Text().isEmpty());
}

TEST_F(ComponentBindingTest, UnboundComponentLetsGoOnceAndLeavesOtherCombosAlone)
{
    BindComponent(*conn, &combo, kGoodsList, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    combo.setBoundText(decValue("13.101"));
    // Letting go clears the list, the key, the shown text and the recorded binding.
    UnboundComponent(&combo);
    EXPECT_TRUE(combo.list().isEmpty());
    EXPECT_TRUE(dbvalue::isNull(combo.BoundText()));
    EXPECT_TRUE(combo.Text().isEmpty());
    EXPECT_FALSE(componentBinding(&combo).has_value());

    // A combo filled otherwise (a data view's field) keeps its list.
    combo.setList({{QVariant(7), QStringLiteral("فيلد"), {}}});
    combo.setBoundText(QVariant(7));
    // This list came from setList, not BindComponent, so there is no binding to release and the
    // list stays.
    UnboundComponent(&combo);
    EXPECT_EQ(combo.list().size(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("فيلد"));
    // A null combo is accepted.
    UnboundComponent(nullptr);

    // It may be bound again after being let go.
    BindComponent(*conn, &combo, kGoodsList, QStringLiteral("KalaSN"), QStringLiteral("Dsc"));
    // After being let go, the combo takes a new binding as if it were fresh.
    EXPECT_EQ(combo.list().size(), 3);
    EXPECT_TRUE(componentBinding(&combo).has_value());
}

}  // namespace
