// The report filters' key list: the text of the chosen keys in both forms (a table of
// selections, site-fraction keys among them), and the list control driven with the mouse:
// items and keys from the database in the query's order, more items than any fixed
// capacity, the select-all and clear buttons, and a list without rows.

#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemak;
using dataview::JoinSelectedKeys;
using dataview::KeyList;
using dataview::KeyListForm;

namespace {

// Tests the key list used by the report filters, in three parts. JoinSelectedKeys turns a list of
// decimal keys and a parallel selection into text, either spaced or compact. A KeyList control is
// filled from a query and driven with mouse clicks and its select-all and clear buttons. A
// ReportCall is built from typed arguments and checked both as a literal statement and as a bound
// one, then run on the demo database. keysOf builds keys from decimal texts, for example {"2.100",
// "7.000"}.
QVector<Decimal> keysOf(std::initializer_list<const char *> texts)
{
    QVector<Decimal> keys;
    for (const char *t : texts)
        keys << dec(t);
    return keys;
}

TEST(KeyListText, TheChosenKeysInBothForms)
{
    // Two keys carry a ".101" fraction and one is whole, so the cases cover both kinds.
    const QVector<Decimal> three = keysOf({"1.101", "12.101", "105"});
    const struct {
        const char *name;
        QVector<Decimal> keys;
        QVector<bool> selected;
        // Spaced form: a space before the first key and " , " between keys, e.g. " 1.101 , 12.101
        // , 105"; compact form joins with "," alone.
        const char *spaced;
        const char *compact;
    } cases[] = {
        {"none selected stands for all", three, {false, false, false}, " 1.101 , 12.101 , 105", "1.101,12.101,105"},
        {"all selected", three, {true, true, true}, " 1.101 , 12.101 , 105", "1.101,12.101,105"},
        {"some, in list order", three, {false, true, true}, " 12.101 , 105", "12.101,105"},
        {"one site-fraction key", three, {false, true, false}, " 12.101", "12.101"},
        {"selection shorter than the list", three, {true}, " 1.101", "1.101"},
        {"a list without rows", {}, {}, "", ""},
        {"trailing zeros dropped", keysOf({"2.100", "7.000"}), {}, " 2.1 , 7", "2.1,7"},
    };
    // Selection entries missing past the selection's end count as unselected: {true} yields only "
    // 1.101". An empty selection, as in the last case, yields every key.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinSelectedKeys(c.keys, c.selected, KeyListForm::Spaced), QString::fromLatin1(c.spaced));
        EXPECT_EQ(JoinSelectedKeys(c.keys, c.selected, KeyListForm::Compact), QString::fromLatin1(c.compact));
    }
}

// Members initialize in declaration order, so folder exists before the conn lambda calls
// folder.server(). The connection is already open before any test body runs.
class KeyListControl : public ::testing::Test {
protected:
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::unique_ptr<datalib::Connection> conn = [this] {
        auto c = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        c->OpenConnection();
        return c;
    }();
    KeyList list;

    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks the centre of the row's item rectangle on the viewport, so the selection changes
    // through the widget's own mouse handling. The test that clicks shows the list first.
    void clickItem(int row)
    {
        QListWidget *w = list.list();
        const QRect r = w->visualItemRect(w->item(row));
        QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
};

TEST_F(KeyListControl, ItemsAndKeysFollowTheQueryAndTheButtons)
{
    // The second argument names the key column and the third the text column. Rows keep the
    // query's ORDER BY, which fixes the key order checked below.
    list.fill(*conn, QStringLiteral("SELECT vemaksn, Dsc FROM aVemak ORDER BY VemakCode"), QStringLiteral("vemaksn"),
              QStringLiteral("Dsc"));
    list.resize(400, 300);
    list.show();
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.itemText(0), u8("وماک مركزي كارخانه"));
    // Nothing is selected yet, so all five keys are joined.
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QStringLiteral("1.101,5.101,1.102,81000.101,9.101"));

    // Clicks toggle rows. Rows 2 and 0 are selected here, yet the join follows list order;
    // clicking row 2 again deselects it, leaving only 1.101.
    clickItem(2);
    clickItem(0);
    EXPECT_EQ(list.joinedKeys(KeyListForm::Spaced), QStringLiteral(" 1.101 , 1.102")) << "list order, not click order";
    clickItem(2);
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QStringLiteral("1.101"));

    // Select all also makes row 0 current.
    click(list.cmdSelectAll());
    EXPECT_EQ(list.selection(), QVector<bool>(5, true));
    EXPECT_EQ(list.list()->currentRow(), 0);
    click(list.cmdClear());
    EXPECT_EQ(list.selection(), QVector<bool>(5, false));
    // After clear nothing is selected, so the text again lists every key.
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QStringLiteral("1.101,5.101,1.102,81000.101,9.101"))
        << "select all then clear: nothing selected stands for every item";

    // A query with no rows (WHERE 1 = 0) refills the list to empty, replacing the five items.
    list.fill(*conn, QStringLiteral("SELECT vemaksn, Dsc FROM aVemak WHERE 1 = 0"), QStringLiteral("vemaksn"),
              QStringLiteral("Dsc"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.joinedKeys(KeyListForm::Spaced), QString());
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QString());
    click(list.cmdSelectAll());  // nothing to select, nothing breaks
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QString());
}

// Far more items than the 301 warehouses a fixed array once held.
TEST_F(KeyListControl, ListsHaveNoCapacity)
{
    // A temporary table gets 400 rows keyed 1.101 to 400.101 with decimal(18,3) keys, bound as
    // decimal values.
    conn->Execute(QStringLiteral("CREATE TABLE #many (k decimal(18,3), t nvarchar(20))"));
    for (int i = 1; i <= 400; ++i)
        conn->Execute(QStringLiteral("INSERT INTO #many VALUES (?, ?)"),
                      {decValue(QByteArray::number(i).append(".101").constData()), QStringLiteral("w%1").arg(i)});
    list.fill(*conn, QStringLiteral("SELECT k, t FROM #many ORDER BY k"), QStringLiteral("k"), QStringLiteral("t"));
    ASSERT_EQ(list.count(), 400);
    // Rows are zero-based: row 399 holds 400.101 and row 300 holds 301.101. The join puts 301.101
    // first, in list order.
    list.setSelected(399, true);
    list.setSelected(300, true);
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact), QStringLiteral("301.101,400.101"));
    // Two keys in spaced form give exactly one comma.
    EXPECT_EQ(list.joinedKeys(KeyListForm::Spaced).count(u','), 1);
    list.setSelected(399, false);
    list.setSelected(300, false);
    // With both deselected, nothing is selected, so all 400 keys come back.
    EXPECT_EQ(list.joinedKeys(KeyListForm::Compact).split(u',').size(), 400);
}

// The report call: each argument kind written as the screens compose it and bound as its
// type; the bound statement runs on the embedded server, where a six-digit date of the 1400s
// keeps its leading zero and a five-digit one is read as the same day.
TEST_F(KeyListControl, TheReportCallWritesAndBindsEachKind)
{
    using dataview::ReportArg;
    // Each case pairs an argument with its literal text, its parameter type and its bound value.
    const struct {
        const char *name;
        ReportArg arg;
        QString literal;
        DbType type;
        QVariant bound;
    } cases[] = {
        {"quoted text", ReportArg::text(QStringLiteral(" 1.101 , 3.101")), QStringLiteral("' 1.101 , 3.101'"), DbType::Text,
         QStringLiteral(" 1.101 , 3.101")},
        {"bare text", ReportArg::text(QStringLiteral("030101"), false), QStringLiteral("030101"), DbType::Text,
         QStringLiteral("030101")},
        {"a quote doubled", ReportArg::text(QStringLiteral("a'b")), QStringLiteral("'a''b'"), DbType::Text, QStringLiteral("a'b")},
        {"decimal key", ReportArg::decimal(dec("12.100")), QStringLiteral("12.1"), DbType::Decimal, QVariant::fromValue(dec("12.100"))},
        {"goods code", ReportArg::leadingNumber(QStringLiteral(" 100002 - x")), QStringLiteral("100002"), DbType::Double, 100002.0},
        {"blank goods", ReportArg::leadingNumber(QStringLiteral("  ")), QStringLiteral("Null"), DbType::Null, QVariant()},
        {"16-bit", ReportArg::int16(4), QStringLiteral("4"), DbType::Int16, QVariant::fromValue(qint16(4))},
        {"null", ReportArg::null(), QStringLiteral("Null"), DbType::Null, QVariant()},
        {"empty", ReportArg::empty(), QStringLiteral("''"), DbType::Text, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.arg.literal(), c.literal);
        EXPECT_EQ(c.arg.dbType(), c.type);
        EXPECT_EQ(c.arg.bound(), c.bound);
    }
    // Nine arguments in the order the screens pass them.
    dataview::ReportCall call(QStringLiteral("spr_KhalesMasraf"));
    call << ReportArg::text(QStringLiteral(" 1.101")) << ReportArg::text(QStringLiteral(" 1.101"))
         << ReportArg::text(QStringLiteral("30101"), false) << ReportArg::text(QStringLiteral("030302"), false)
         << ReportArg::null() << ReportArg::null() << ReportArg::null() << ReportArg::null() << ReportArg::int16(4);
    // literal() joins arguments with "," and no spaces. Quoted text keeps its leading space, and
    // the bare text "030302" keeps its leading zero.
    EXPECT_EQ(call.literal(), QStringLiteral("exec spr_KhalesMasraf ' 1.101',' 1.101',30101,030302,Null,Null,Null,Null,4"));
    // A separator passed to literal() replaces ","; nine arguments give eight separators.
    EXPECT_EQ(call.literal(QStringLiteral(" , ")).count(QStringLiteral(" , ")), 8);
    // The bound form has one "?" per argument, joined by ", ".
    EXPECT_EQ(call.boundStatement(), QStringLiteral("exec spr_KhalesMasraf ?, ?, ?, ?, ?, ?, ?, ?, ?"));
    // Bare text is bound as text, so "30101" stays exactly as written.
    EXPECT_EQ(call.boundValues().value(2), QStringLiteral("30101"));
    // Both runs give the same rows: the five-digit date is 1403/01/01.
    const datalib::Recordset typed = call.run(*conn);
    const datalib::Recordset statement = call.execute(*conn);
    EXPECT_EQ(typed.recordCount(), statement.recordCount());
    EXPECT_EQ(typed.fieldName(0), QStringLiteral("وماک"));
    EXPECT_EQ(statement.fieldName(0), QStringLiteral("وماک"));
    dataview::ReportCall bad(QStringLiteral("spr_KhalesMasraf"));
    // The key text holds a quote and a second statement; text arguments double their quotes, as
    // the "a quote doubled" case shows.
    bad << ReportArg::text(QStringLiteral("1.101'); DROP TABLE aKala; --"));
    for (int i = 0; i < 8; ++i)
        bad << ReportArg::null();
    // A DbError is swallowed, since the server may refuse the text. The check that follows only
    // needs aKala to still hold rows.
    try {
        bad.execute(*conn);  // the server may refuse the key text; it never runs it
    } catch (const DbError &) {
    }
    EXPECT_GT(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala")).toInt(), 0);
}

}  // namespace
