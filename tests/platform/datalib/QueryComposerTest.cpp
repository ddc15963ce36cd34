// The data view's composed SELECT: each configuration gives an exact text, and the text runs
// on a real embedded database with the expected rows; the screens' own field, condition and
// order texts compose into statements that run.

#include "platform/datalib/Connection.h"
#include "platform/datalib/QueryComposer.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"
#include "support/TempDir.h"
#include "support/Values.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace vemak::test {
// Declared here and defined in another test file; it fills the connection with the look-up tables
// and rows these cases read.
void createLookupFixture(Connection &c);  // LookupResolverTest.cpp
}

namespace {

class QueryComposerTest : public ::testing::Test {
protected:
    // Each test opens a connection to a fresh schema-only folder, builds the look-up fixture, maps
    // the Users table to another database's prefix, and builds the resolver on that connection.
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QStringLiteral("secret"));
        conn->OpenConnection();
        test::createLookupFixture(*conn);
        // A view naming Users is then composed as prefix..Users AS Users, as the two cases on the
        // other database show.
        conn->DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
        resolver = std::make_unique<LookupResolver>(*conn);
    }

    // Every row as "v1|v2|...", nulls empty.
    QStringList run(const ComposedQuery &q)
    {
        // Runs the composed text with its parameters. A null cell becomes empty text, so
        // 300|||3.101 has two nulls between the code and the key.
        const Recordset rs = conn->Execute(q.sql, q.params);
        QStringList rows;
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells.append(dbvalue::isNull(v) ? QString() : dbvalue::toText(v));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    QStringList resultColumns(const ComposedQuery &q)
    {
        // Returns the result's column names in order, for comparison with the grid keys.
        const Recordset rs = conn->Execute(q.sql, q.params);
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names.append(rs.fieldName(i));
        return names;
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    std::unique_ptr<LookupResolver> resolver;
};

struct ComposeCase {
    const char *name;
    std::function<void(ViewDefinition &)> configure;
    // The exact text composeQuery must produce, compared as a std::string.
    const char *sql;
    // The expected parameters, in binding order.
    QVariantList params;
    // The expected rows, in the form run returns them.
    QStringList rows;
    // Grid keys in order; "*" after a key marks it hidden.
    QStringList keys;
};

// Builds the key list in the form ComposeCase uses, with * after each hidden key.
QStringList keysOf(const ComposedQuery &q)
{
    QStringList keys;
    for (const ComposedColumn &c : q.columns)
        keys.append(c.key + (c.hidden ? u"*"_qs : QString()));
    return keys;
}

const std::vector<ComposeCase> &composeCases()
{
    // Built once, on the first call; each case configures a fresh ViewDefinition.
    static const std::vector<ComposeCase> cases = {
        {"plain columns get the key hidden and a unique order",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             // A field named alone is qualified with the table. The key KalaSN is then added as a
             // hidden column and becomes the order.
             v.addField(u"KalaCode"_qs);
             v.addField(u"Dsc"_qs);
         },
         "SELECT aKala.KalaCode, aKala.Dsc, aKala.KalaSN FROM aKala ORDER BY aKala.KalaSN",
         {},
         {u"100|پيچ|1.101"_qs, u"200|مهره|2.101"_qs, u"300|واشر|3.101"_qs},
         {u"KalaCode"_qs, u"Dsc"_qs, u"KalaSN*"_qs}},
        {"declared key, condition and order: the key closes the order",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             v.addField(u"KalaSN"_qs, FieldOption::Hidden);
             v.addField(u"KalaCode"_qs);
             // The condition is trimmed and wrapped in parentheses; Isactive <> 3 drops item 300
             // here.
             v.sqlWhere = u" Isactive<>3"_qs;
             // The key is appended after the given order, so the order is unique.
             v.sqlOrderBy = u"KalaCode desc"_qs;
         },
         "SELECT aKala.KalaSN, aKala.KalaCode FROM aKala WHERE (Isactive<>3) ORDER BY KalaCode desc, aKala.KalaSN",
         {},
         {u"2.101|200"_qs, u"1.101|100"_qs},
         {u"KalaSN*"_qs, u"KalaCode"_qs}},
        {"an order already on the key is kept as it is",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             v.addField(u"KalaCode"_qs);
             // The order is already on the key, so nothing is appended.
             v.sqlOrderBy = u"aKala.KalaSN DESC"_qs;
         },
         "SELECT aKala.KalaCode, aKala.KalaSN FROM aKala ORDER BY aKala.KalaSN DESC",
         {},
         {u"300|3.101"_qs, u"200|2.101"_qs, u"100|1.101"_qs},
         {u"KalaCode"_qs, u"KalaSN*"_qs}},
        {"a look-up through a foreign key keeps rows without a referred row",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             v.addField(u"KalaCode"_qs);
             // A look-up A->B adds A as a hidden column and a LEFT OUTER JOIN to the referred
             // table on its key. B is keyed <table>_<A>. Item 300 has no unit, so both its cells
             // are empty.
             v.addField(u"VahedeSanjeshID->Dsc"_qs, FieldOption::Shown, ControlKind::DataCombo);
         },
         "SELECT aKala.KalaCode, aKala.VahedeSanjeshID, aVahedeSanjesh.Dsc AS aVahedeSanjesh_VahedeSanjeshID, "
         "aKala.KalaSN FROM aKala LEFT OUTER JOIN aVahedeSanjesh ON aKala.VahedeSanjeshID = "
         "aVahedeSanjesh.VahedeSanjeshSN ORDER BY aKala.KalaSN",
         {},
         {u"100|1.101|عدد|1.101"_qs, u"200|2.101|كيلو|2.101"_qs, u"300|||3.101"_qs},
         {u"KalaCode"_qs, u"VahedeSanjeshID*"_qs, u"aVahedeSanjesh_VahedeSanjeshID"_qs, u"KalaSN*"_qs}},
        {"two look-ups on one table: the second is <table>2 and conditions name either",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"Shomareh"_qs);
             v.addField(u"VemakID->Dsc"_qs);
             // The second look-up into aVemak joins it again as aVemak2. The alias EDVemak renames
             // the key column, and the look-up column becomes aVemak_EDVemak.
             v.addField(u"EDVemakID->Dsc as EDVemak"_qs);
             v.sqlWhere = u"aVemak.VemakCode = ? AND aVemak2.IsActive = 1"_qs;
             // One value for the single ? marker in the condition.
             v.sqlWhereParams = {10};
         },
         "SELECT aSanad.Shomareh, aSanad.VemakID, aVemak.Dsc AS aVemak_VemakID, aSanad.EDVemakID AS EDVemak, "
         "aVemak2.Dsc AS aVemak_EDVemak, aSanad.SanadSN FROM aSanad LEFT OUTER JOIN aVemak ON aSanad.VemakID = "
         "aVemak.VemakSN LEFT OUTER JOIN aVemak AS aVemak2 ON aSanad.EDVemakID = aVemak2.VemakSN "
         "WHERE (aVemak.VemakCode = ? AND aVemak2.IsActive = 1) ORDER BY aSanad.SanadSN",
         {10},
         {u"1001|1.101|انبار مركزي|2.101|انبار فرعي|1.101"_qs, u"1003|1.101|انبار مركزي|1.101|انبار مركزي|3.101"_qs},
         {u"Shomareh"_qs, u"VemakID*"_qs, u"aVemak_VemakID"_qs, u"EDVemak*"_qs, u"aVemak_EDVemak"_qs, u"SanadSN*"_qs}},
        {"look-ups through one key share a join; a chain and a qualified field reach through it",
         [](ViewDefinition &v) {
             v.tableName = u"aRadifeSanad"_qs;
             v.addField(u"KalaID"_qs, FieldOption::Hidden);
             v.addField(u"KalaID->KalaCode as KalaID1"_qs);
             // Braces hold an expression over the referred table; its column is keyed
             // aKala_KalaName.
             v.addField(u"KalaID->{akala.Dsc} as KalaName"_qs);
             // The chain goes through the aKala join shared with the look-ups above, then joins
             // aVahedeSanjesh on aKala.VahedeSanjeshID.
             v.addField(u"KalaID->VahedeSanjeshID->Dsc as Vahed"_qs);
             // A field qualified with a joined table is read through that join and keyed
             // <table>_<column>.
             v.addField(u"aKala.VahedeSanjeshID"_qs, FieldOption::Hidden);
             // Only rows whose item has a unit remain.
             v.sqlWhere = u"aVahedeSanjesh.Dsc IS NOT NULL"_qs;
         },
         "SELECT aRadifeSanad.KalaID, aRadifeSanad.KalaID AS KalaID1, aKala.KalaCode AS aKala_KalaID1, "
         "aRadifeSanad.KalaID AS KalaName, aKala.Dsc AS aKala_KalaName, aRadifeSanad.KalaID AS Vahed, "
         "aVahedeSanjesh.Dsc AS aVahedeSanjesh_Vahed, aKala.VahedeSanjeshID AS aKala_VahedeSanjeshID, "
         "aRadifeSanad.RadifeSanadSN FROM aRadifeSanad LEFT OUTER JOIN aKala ON aRadifeSanad.KalaID = aKala.KalaSN "
         "LEFT OUTER JOIN aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN "
         "WHERE (aVahedeSanjesh.Dsc IS NOT NULL) ORDER BY aRadifeSanad.RadifeSanadSN",
         {},
         {u"1.101|1.101|100|1.101|پيچ|1.101|عدد|1.101|1.101"_qs, u"2.101|2.101|200|2.101|مهره|2.101|كيلو|2.101|2.101"_qs,
          u"1.101|1.101|100|1.101|پيچ|1.101|عدد|1.101|3.101"_qs},
         {u"KalaID*"_qs, u"KalaID1*"_qs, u"aKala_KalaID1"_qs, u"KalaName*"_qs, u"aKala_KalaName"_qs, u"Vahed*"_qs,
          u"aVahedeSanjesh_Vahed"_qs, u"aKala_VahedeSanjeshID*"_qs, u"RadifeSanadSN*"_qs}},
        {"a table joined twice gets two names; look-ups on a joined key reuse the join",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             // AddJoin returns the join's name. Kind 1 gives a LEFT OUTER JOIN under the table's
             // own name; the second join to aVemak, kind 3, gives an INNER JOIN as aVemak2.
             EXPECT_EQ(v.AddJoin(u"aSanad"_qs, 1, u"aVemak"_qs, u"VemakID"_qs, u"VemakSN"_qs), u"aVemak");
             EXPECT_EQ(v.AddJoin(u"aSanad"_qs, 3, u"aVemak"_qs, u"EDVemakID"_qs, u"VemakSN"_qs), u"aVemak2");
             v.addField(u"Shomareh"_qs);
             v.addField(u"aVemak2.Dsc as Maghsad"_qs);
             // The look-up on EDVemakID reuses the aVemak2 join rather than joining again.
             v.addField(u"EDVemakID->VemakCode"_qs);
             // TarakoneshID has no declared join, so this look-up adds a LEFT OUTER JOIN of its
             // own.
             v.addField(u"TarakoneshID->Dsc"_qs);
             // The inner join drops document 1002, whose EDVemakID is null; the order then puts
             // code 10 before 20, with the key appended last.
             v.sqlOrderBy = u"aVemak2.VemakCode, Shomareh"_qs;
         },
         "SELECT aSanad.Shomareh, aVemak2.Dsc AS Maghsad, aSanad.EDVemakID, aVemak2.VemakCode AS aVemak_EDVemakID, "
         "aSanad.TarakoneshID, aTarakonesh.Dsc AS aTarakonesh_TarakoneshID, aSanad.SanadSN FROM aSanad "
         "LEFT OUTER JOIN aVemak ON aSanad.VemakID = aVemak.VemakSN INNER JOIN aVemak AS aVemak2 ON aSanad.EDVemakID = "
         "aVemak2.VemakSN LEFT OUTER JOIN aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID "
         "ORDER BY aVemak2.VemakCode, Shomareh, aSanad.SanadSN",
         {},
         {u"1003|انبار مركزي|1.101|10|51|حواله|3.101"_qs, u"1001|انبار فرعي|2.101|20|1|رسيد|1.101"_qs},
         {u"Shomareh"_qs, u"Maghsad"_qs, u"EDVemakID*"_qs, u"aVemak_EDVemakID"_qs, u"TarakoneshID*"_qs,
          u"aTarakonesh_TarakoneshID"_qs, u"SanadSN*"_qs}},
        {"a look-up naming a table joined twice goes through the join on its own key",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.AddJoin(u"aSanad"_qs, 1, u"aVemak"_qs, u"VemakID"_qs, u"VemakSN"_qs);
             v.AddJoin(u"aSanad"_qs, 1, u"aVemak"_qs, u"EDVemakID"_qs, u"VemakSN"_qs);
             v.addField(u"Shomareh"_qs);
             // A look-up naming a twice-joined table goes through the join on its own key: VemakID
             // reaches aVemak and EDVemakID reaches aVemak2.
             v.addField(u"VemakID->aVemak.Dsc as Mabda"_qs);
             v.addField(u"EDVemakID->aVemak.Dsc as Maghsad"_qs);
         },
         "SELECT aSanad.Shomareh, aSanad.VemakID AS Mabda, aVemak.Dsc AS aVemak_Mabda, aSanad.EDVemakID AS Maghsad, "
         "aVemak2.Dsc AS aVemak_Maghsad, aSanad.SanadSN FROM aSanad LEFT OUTER JOIN aVemak ON aSanad.VemakID = "
         "aVemak.VemakSN LEFT OUTER JOIN aVemak AS aVemak2 ON aSanad.EDVemakID = aVemak2.VemakSN ORDER BY aSanad.SanadSN",
         {},
         {u"1001|1.101|انبار مركزي|2.101|انبار فرعي|1.101"_qs, u"1002|2.101|انبار فرعي|||2.101"_qs,
          u"1003|1.101|انبار مركزي|1.101|انبار مركزي|3.101"_qs},
         {u"Shomareh"_qs, u"Mabda*"_qs, u"aVemak_Mabda"_qs, u"Maghsad*"_qs, u"aVemak_Maghsad"_qs, u"SanadSN*"_qs}},
        {"a right outer join keeps the right table's rows",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             // Kind 2 gives a RIGHT OUTER JOIN; the qualified field then keeps its table in its
             // key, aTarakonesh_Dsc.
             v.AddJoin(u"aSanad"_qs, 2, u"aTarakonesh"_qs, u"TarakoneshID"_qs, u"TarakoneshID"_qs);
             v.addField(u"aTarakonesh.Dsc"_qs);
             v.addField(u"Shomareh"_qs);
             v.sqlOrderBy = u"aTarakonesh.TarakoneshID"_qs;
         },
         "SELECT aTarakonesh.Dsc AS aTarakonesh_Dsc, aSanad.Shomareh, aSanad.SanadSN FROM aSanad RIGHT OUTER JOIN "
         "aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID ORDER BY aTarakonesh.TarakoneshID, aSanad.SanadSN",
         {},
         {u"رسيد|1001|1.101"_qs, u"حواله|1002|2.101"_qs, u"حواله|1003|3.101"_qs},
         {u"aTarakonesh_Dsc"_qs, u"Shomareh"_qs, u"SanadSN*"_qs}},
        {"a bare name inside a sub-query stays the sub-query's; outside it, the view's own",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"Shomareh"_qs);
             v.addField(u"TarakoneshID->Dsc"_qs);
             // Only the outer bare name becomes aSanad.TarakoneshID; the names inside the
             // parentheses stay as written.
             v.sqlWhere = u"TarakoneshID IN (SELECT TarakoneshID FROM aTarakonesh WHERE Dsc = 'رسيد')"_qs;
         },
         "SELECT aSanad.Shomareh, aSanad.TarakoneshID, aTarakonesh.Dsc AS aTarakonesh_TarakoneshID, aSanad.SanadSN "
         "FROM aSanad LEFT OUTER JOIN aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID "
         "WHERE (aSanad.TarakoneshID IN (SELECT TarakoneshID FROM aTarakonesh WHERE Dsc = 'رسيد')) ORDER BY aSanad.SanadSN",
         {},
         {u"1001|1|رسيد|1.101"_qs},
         {u"Shomareh"_qs, u"TarakoneshID*"_qs, u"aTarakonesh_TarakoneshID"_qs, u"SanadSN*"_qs}},
        {"a detail's link value is a parameter after the screen's own",
         [](ViewDefinition &v) {
             v.tableName = u"aRadifeSanad"_qs;
             v.addField(u"SanadID"_qs, FieldOption::Hidden);
             v.addField(u"Meghdar"_qs);
             // Parameters bind in statement order: the condition's value, then the master link's
             // value, then the filter's.
             v.sqlWhere = u"Meghdar > ?"_qs;
             v.sqlWhereParams = {1};
             v.filterCondition = u"Meghdar < ?"_qs;
             v.filterParams = {7};
             // findLinkColumn maps the master key SanadSN to this view's SanadID field.
             v.masterLinkColumn = findLinkColumn(u"SanadSN"_qs, v);
             v.masterLinkValue = QVariant::fromValue(dec("1.101"));
         },
         "SELECT aRadifeSanad.SanadID, aRadifeSanad.Meghdar, aRadifeSanad.RadifeSanadSN FROM aRadifeSanad "
         "WHERE (Meghdar > ?) AND (aRadifeSanad.SanadID = ?) AND (Meghdar < ?) ORDER BY aRadifeSanad.RadifeSanadSN",
         {1, QVariant::fromValue(dec("1.101")), 7},
         {u"1.101|5|1.101"_qs},
         {u"SanadID*"_qs, u"Meghdar"_qs, u"RadifeSanadSN*"_qs}},
        {"a master without a stored row shows no detail row",
         [](ViewDefinition &v) {
             v.tableName = u"aRadifeSanad"_qs;
             v.addField(u"SanadID"_qs, FieldOption::Hidden);
             // The link value stays a null QVariant bound to = ?, which matches no row.
             v.masterLinkColumn = u"SanadID"_qs;
         },
         "SELECT aRadifeSanad.SanadID, aRadifeSanad.RadifeSanadSN FROM aRadifeSanad WHERE (aRadifeSanad.SanadID = ?) "
         "ORDER BY aRadifeSanad.RadifeSanadSN",
         {QVariant()},
         {},
         {u"SanadID*"_qs, u"RadifeSanadSN*"_qs}},
        {"computed columns, a date with its text column, Hidden names and a Persian alias",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"SanadSN"_qs, FieldOption::Shown);
             // Date adds a Date_Text key beside the hidden stored column; the result does not hold
             // Date_Text.
             v.addField(u"Date"_qs, FieldOption::Date);
             // A braced expression is copied without qualifying its names.
             v.addField(u"{Shomareh * 2} as HiddenDouble"_qs);
             v.addField(u"{0} As Ok"_qs);
             // A name that needs quoting is bracketed with its trailing space trimmed, both as the
             // alias and inside the look-up key.
             v.addField(u"TarakoneshID->Dsc as نوع سند "_qs);
             // A Frame field is hidden, with a Shomareh_Text key beside it.
             v.addField(u"Shomareh"_qs, FieldOption::Shown, ControlKind::Frame);
             // The row limit is written TOP 2, right after SELECT.
             v.sqlRows = u"Top 2 "_qs;
         },
         "SELECT TOP 2 aSanad.SanadSN, aSanad.Date, Shomareh * 2 AS HiddenDouble, 0 AS Ok, aSanad.TarakoneshID AS "
         "[نوع سند], aTarakonesh.Dsc AS [aTarakonesh_نوع سند], aSanad.Shomareh FROM aSanad LEFT OUTER JOIN aTarakonesh "
         "ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID ORDER BY aSanad.SanadSN",
         {},
         {u"1.101|040101|2002|0|1|رسيد|1001"_qs, u"2.101|040102|2004|0|51|حواله|1002"_qs},
         {u"SanadSN"_qs, u"Date*"_qs, u"Date_Text"_qs, u"HiddenDouble*"_qs, u"Ok"_qs, u"نوع سند*"_qs,
          u"aTarakonesh_نوع سند"_qs, u"Shomareh*"_qs, u"Shomareh_Text"_qs}},
        {"tables of another database are read there under their own name",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"Shomareh"_qs);
             // The look-up to Users joins under the other database's prefix, and the expression is
             // keyed Users_UserID.
             v.addField(u"UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID"_qs);
             // TOP 0 leaves no rows, so this case checks only the text and that it runs.
             v.sqlRows = u"Top 0"_qs;
         },
         "SELECT TOP 0 aSanad.Shomareh, aSanad.UserID, CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName AS "
         "Users_UserID, aSanad.SanadSN FROM aSanad LEFT OUTER JOIN TorveloSecurity..Users AS Users ON aSanad.UserID = "
         "Users.UserId ORDER BY aSanad.SanadSN",
         {},
         {},
         {u"Shomareh"_qs, u"UserID*"_qs, u"Users_UserID"_qs, u"SanadSN*"_qs}},
        {"the other database's rows",
         [](ViewDefinition &v) {
             v.tableName = u"Users"_qs;
             // The key appended is Users.UserId, spelled as that table has it.
             v.addField(u"UserName"_qs);
         },
         "SELECT Users.UserName, Users.UserId FROM TorveloSecurity..Users AS Users ORDER BY Users.UserId",
         {},
         {u"ali|7"_qs, u"reza|8"_qs},
         {u"UserName"_qs, u"UserId*"_qs}},
        {"a second look-up expression on one table is renamed to its join",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"VemakID->{aVemak.Dsc + '/' + CONVERT(varchar, aVemak.VemakCode)} as Mabda"_qs);
             v.addField(u"EDVemakID->{aVemak.Dsc} as Maghsad"_qs);
             // The condition names aVemak2, the name the second look-up's join got, and it drops
             // document 1002.
             v.sqlWhere = u"aVemak2.VemakSN IS NOT NULL"_qs;
         },
         "SELECT aSanad.VemakID AS Mabda, aVemak.Dsc + '/' + CONVERT(varchar, aVemak.VemakCode) AS aVemak_Mabda, "
         "aSanad.EDVemakID AS Maghsad, aVemak2.Dsc AS aVemak_Maghsad, aSanad.SanadSN FROM aSanad LEFT OUTER JOIN aVemak "
         "ON aSanad.VemakID = aVemak.VemakSN LEFT OUTER JOIN aVemak AS aVemak2 ON aSanad.EDVemakID = aVemak2.VemakSN "
         "WHERE (aVemak2.VemakSN IS NOT NULL) ORDER BY aSanad.SanadSN",
         {},
         {u"1.101|انبار مركزي/10|2.101|انبار فرعي|1.101"_qs, u"1.101|انبار مركزي/10|1.101|انبار مركزي|3.101"_qs},
         {u"Mabda*"_qs, u"aVemak_Mabda"_qs, u"Maghsad*"_qs, u"aVemak_Maghsad"_qs, u"SanadSN*"_qs}},
        {"a database view: read-only, no key, no added order",
         [](ViewDefinition &v) {
             // A view gets no key column and no order beyond its own.
             v.viewName = u"Vw_Kala"_qs;
             v.addField(u"KalaCode"_qs);
             v.sqlOrderBy = u"KalaCode DESC"_qs;
         },
         "SELECT Vw_Kala.KalaCode FROM Vw_Kala ORDER BY KalaCode DESC",
         {},
         {u"300"_qs, u"200"_qs, u"100"_qs},
         {u"KalaCode"_qs}},
        {"no declared field shows every column of the table",
         [](ViewDefinition &v) {
             v.tableName = u"aTarakonesh"_qs;
             // With no field, the select list is aTarakonesh.*, TarakoneshID serves only as the
             // order, and the column list is empty.
             v.sqlWhere = u"TarakoneshID < ?"_qs;
             v.sqlWhereParams = {50};
         },
         "SELECT aTarakonesh.* FROM aTarakonesh WHERE (TarakoneshID < ?) ORDER BY aTarakonesh.TarakoneshID",
         {50},
         {u"1|رسيد"_qs},
         {}},
    };
    return cases;
}

TEST_F(QueryComposerTest, ConfigurationsComposeToTheirTextAndRun)
{
    // Each case composes and compares text, parameters and keys, then runs. A failure in one case
    // is recorded and the loop moves on.
    for (const ComposeCase &c : composeCases()) {
        SCOPED_TRACE(c.name);
        ViewDefinition view;
        c.configure(view);
        ComposedQuery q;
        try {
            q = composeQuery(view, *resolver);
        } catch (const ConfigurationError &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(q.sql.toStdString(), c.sql);
        EXPECT_EQ(q.params, c.params);
        EXPECT_EQ(keysOf(q), c.keys);
        QStringList rows;
        try {
            rows = run(q);
        } catch (const DbError &e) {
            ADD_FAILURE() << "does not run: " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(rows, c.rows);
        // The cheaper count counts the same rows (a row limit caps rows apart).
        if (!q.countSql.isEmpty() && q.rowLimit < 0) {
            // Checked only without a row limit, since a limit caps rows but not a count.
            try {
                EXPECT_EQ(conn->scalar(q.countSql, q.params).toLongLong(), c.rows.size()) << q.countSql.toStdString();
            } catch (const DbError &e) {
                ADD_FAILURE() << "count does not run: " << e.message().toStdString();
            }
        }
        // Every result column is a grid key, in grid order (text columns the view fills aside).
        if (!q.columns.empty()) {
            // Text-role columns such as Date_Text are filled by the view and are absent from the
            // result, so they are left out here.
            QStringList expected;
            for (const ComposedColumn &col : q.columns) {
                if (col.role != ComposedColumn::Role::Text)
                    expected.append(col.key);
            }
            EXPECT_EQ(resultColumns(q), expected);
        }
    }
}

TEST_F(QueryComposerTest, TheCountReadsOnlyTheLookUpsThatCanChangeIt)
{
    // This view repeats each aVemak row twice, so joining it can double rows.
    conn->Execute(QStringLiteral("CREATE VIEW Vw_VemakTwice AS SELECT VemakSN, Dsc FROM aVemak UNION ALL SELECT VemakSN, Dsc FROM aVemak"));
    const struct {
        const char *name;
        const char *where;
        const char *lookup;
        bool joined;  // the look-up's join is in the count
    } cases[] = {
        {"a look-up by its table's key, no condition on it", "", "VemakID->Dsc", false},
        {"a condition names the look-up", "aVemak.IsActive = 1", "VemakID->Dsc", true},
        {"a view, which may repeat rows", "", "VemakID->Vw_VemakTwice.Dsc", true},
    };
    // A left join to a table on its key finds at most one row per document, so the count may omit
    // it unless a condition names that table. A view offers no such bound and stays joined.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ViewDefinition view;
        view.tableName = QStringLiteral("aSanad");
        view.addField(QStringLiteral("Shomareh"));
        view.addField(QString::fromLatin1(c.lookup));
        view.sqlWhere = QString::fromLatin1(c.where);
        const ComposedQuery q = composeQuery(view, *resolver);
        EXPECT_EQ(q.countSql.contains(u"LEFT OUTER JOIN"_qs), c.joined) << q.countSql.toStdString();
        // Whether the join is kept or not, the count must equal the rows the full query gives.
        EXPECT_EQ(conn->scalar(q.countSql, q.params).toLongLong(), run(q).size());
    }
}

TEST_F(QueryComposerTest, StoredColumnsKeyAndReadOnly)
{
    ViewDefinition view;
    view.tableName = u"aRadifeSanad"_qs;
    view.addField(u"KalaID->KalaCode as KalaID1"_qs);
    view.addField(u"aKala.Dsc"_qs);
    view.addField(u"Meghdar"_qs);
    view.addField(u"{Meghdar * 2} as M2"_qs);
    // stored is the column a grid value is written back to. KalaID1 renames the stored KalaID,
    // while look-up, qualified and computed columns have none.
    const ComposedQuery q = composeQuery(view, *resolver);
    struct Expect {
        const char *key;
        const char *stored;
    };
    const Expect expected[] = {
        {"KalaID1", "KalaID"}, {"aKala_KalaID1", ""}, {"aKala_Dsc", ""}, {"Meghdar", "Meghdar"}, {"M2", ""},
        {"RadifeSanadSN", "RadifeSanadSN"},
    };
    ASSERT_EQ(q.columns.size(), std::size(expected));
    for (size_t i = 0; i < q.columns.size(); ++i) {
        EXPECT_EQ(q.columns[i].key, QString::fromUtf8(expected[i].key));
        EXPECT_EQ(q.columns[i].storedColumn, QString::fromUtf8(expected[i].stored)) << expected[i].key;
    }
    // The key is the table's key column, appended last.
    EXPECT_EQ(q.keyColumn, u"RadifeSanadSN");
    EXPECT_FALSE(q.readOnly);
    // column() finds a key regardless of case and returns null when nothing matches.
    ASSERT_NE(q.column(u"akala_kalaid1"_qs), nullptr);
    EXPECT_EQ(q.column(u"aKala_KalaID1"_qs)->lookupName, u"aKala");

    ViewDefinition onView;
    onView.viewName = u"Vw_Kala"_qs;
    onView.addField(u"KalaSN"_qs);
    // A view's column has no stored column, and the whole query is read-only.
    const ComposedQuery v = composeQuery(onView, *resolver);
    EXPECT_TRUE(v.readOnly);
    EXPECT_TRUE(v.columns.front().storedColumn.isEmpty());
}

TEST_F(QueryComposerTest, StatementsOfTheScreenRunAsGivenOrAsADerivedTable)
{
    // A temporary table of this connection that the screen statements read, filled before the
    // cases run.
    conn->Execute(u"CREATE TABLE #T_DoreGardeshMavad (KalaCode varchar(20), Meghdar int)"_qs);
    conn->Execute(u"INSERT INTO #T_DoreGardeshMavad VALUES ('100', 5), ('200', 9), ('300', 1)"_qs);
    struct SelectCase {
        const char *name;
        std::function<void(ViewDefinition &)> configure;
        const char *sql;
        QVariantList params;
        QStringList rows;
        bool filterOnRows = false;  // the filter control's condition left to the rows read
    };
    const SelectCase cases[] = {
        {"as given",
         [](ViewDefinition &v) { v.sqlSelect = u"select * from #T_DoreGardeshMavad"_qs; },
         "select * from #T_DoreGardeshMavad",
         {},
         {u"100|5"_qs, u"200|9"_qs, u"300|1"_qs}},
        // Its own order and a sum without a name, which SQL Server refuses in a derived table.
        {"filtered by the user alone",
         [](ViewDefinition &v) {
             // The statement has its own parameter and order, and a filter only. It runs as given,
             // and filterOnRows leaves the filter to the rows read. Item 300 is already dropped by
             // Meghdar > 1.
             v.sqlSelect = u"select KalaCode, sum(Meghdar) from #T_DoreGardeshMavad where Meghdar > ? group by KalaCode "
                           "order by KalaCode desc"_qs;
             v.sqlSelectParams = {1};
             v.filterCondition = u"[KalaCode] <> ?"_qs;
             v.filterParams = {u"300"_qs};
         },
         "select KalaCode, sum(Meghdar) from #T_DoreGardeshMavad where Meghdar > ? group by KalaCode order by KalaCode desc",
         {1},
         {u"200|9"_qs, u"100|5"_qs},
         true},
        {"filtered under a condition of the screen's",
         [](ViewDefinition &v) {
             // A condition of the screen's wraps the statement as the derived table q; the
             // screen's values bind first, then the filter's.
             v.sqlSelect = u"select * from #T_DoreGardeshMavad"_qs;
             v.sqlWhere = u"Meghdar > ?"_qs;
             v.sqlWhereParams = {1};
             v.filterCondition = u"KalaCode <> ?"_qs;
             v.filterParams = {u"200"_qs};
         },
         "SELECT * FROM (select * from #T_DoreGardeshMavad) AS q WHERE (Meghdar > ?) AND (KalaCode <> ?)",
         {1, u"200"_qs},
         {u"100|5"_qs}},
        {"an empty grid",
         [](ViewDefinition &v) { v.sqlSelect = u" SELECT ' ' AS ' ' where 1 <> 1 "_qs; },
         " SELECT ' ' AS ' ' where 1 <> 1 ",
         {},
         {}},
        {"with a condition, an order and a limit",
         [](ViewDefinition &v) {
             // The statement's own parameter binds before the condition's; the limit and the order
             // go on the outer SELECT.
             v.sqlSelect = u"select * from #T_DoreGardeshMavad where Meghdar > ?"_qs;
             v.sqlSelectParams = {1};
             v.sqlWhere = u"KalaCode <> ?"_qs;
             v.sqlWhereParams = {u"300"_qs};
             v.sqlOrderBy = u"Meghdar DESC"_qs;
             v.sqlRows = u"Top 1"_qs;
         },
         "SELECT TOP 1 * FROM (select * from #T_DoreGardeshMavad where Meghdar > ?) AS q WHERE (KalaCode <> ?) ORDER BY "
         "Meghdar DESC",
         {1, u"300"_qs},
         {u"200|9"_qs}},
        {"as a detail",
         [](ViewDefinition &v) {
             v.sqlSelect = u"select * from #T_DoreGardeshMavad"_qs;
             // The master link becomes q.<column> = ? on the derived table, with the link value as
             // its parameter.
             v.masterLinkColumn = u"KalaCode"_qs;
             v.masterLinkValue = u"100"_qs;
         },
         "SELECT * FROM (select * from #T_DoreGardeshMavad) AS q WHERE (q.KalaCode = ?)",
         {u"100"_qs},
         {u"100|5"_qs}},
    };
    for (const SelectCase &c : cases) {
        SCOPED_TRACE(c.name);
        ViewDefinition view;
        c.configure(view);
        const ComposedQuery q = composeQuery(view, *resolver);
        EXPECT_EQ(q.sql.toStdString(), c.sql);
        EXPECT_EQ(q.params, c.params);
        // Whatever its form, a screen statement is read-only and has no key.
        EXPECT_TRUE(q.readOnly);
        EXPECT_TRUE(q.keyColumn.isEmpty());
        EXPECT_EQ(q.filterOnRows, c.filterOnRows);
        EXPECT_EQ(run(q), c.rows);
    }
}

TEST_F(QueryComposerTest, ConfigurationErrorsNameWhatIsWrong)
{
    struct ErrorCase {
        const char *name;
        std::function<void(ViewDefinition &)> configure;
        // Text the error message must contain.
        const char *mentions;
        bool lookup;  // a LookupError in particular
    };
    const ErrorCase cases[] = {
        {"a key that refers to no table",
         [](ViewDefinition &v) {
             v.tableName = u"aMojodi"_qs;
             // The resolver finds no table for MojavezID, so composing fails with a LookupError
             // naming the field.
             v.addField(u"MojavezID->Dsc as Mojavez"_qs);
         },
         "MojavezID->Dsc as Mojavez", true},
        {"a qualified field no join or look-up reaches",
         [](ViewDefinition &v) {
             v.tableName = u"aRadifeSanad"_qs;
             v.addField(u"aKala.Dsc"_qs);
         },
         "aKala.Dsc", false},
        {"a look-up naming no table",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"VemakID -> Vw_Shobeh.Dsc as Branch"_qs);
         },
         "Vw_Shobeh", false},
        {"a named view without a key to join on",
         [](ViewDefinition &v) {
             v.tableName = u"aSanad"_qs;
             v.addField(u"VemakID->Vw_Kala.Dsc"_qs);
         },
         "Vw_Kala", false},
        {"a row limit that is not Top and a number",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             // Anything beyond TOP and a number is refused, with a message naming SQLRows.
             v.sqlRows = u"Top 5; DROP TABLE aKala"_qs;
         },
         "SQLRows", false},
        {"values that do not match the markers",
         [](ViewDefinition &v) {
             v.tableName = u"aKala"_qs;
             // The condition has a ? marker but no values, so composing fails with a message
             // naming SQLWhere.
             v.sqlWhere = u"KalaCode = ? AND Dsc = '?'"_qs;
         },
         "SQLWhere", false},
        {"a procedure with a condition",
         [](ViewDefinition &v) {
             v.sqlSelect = u"exec sp_Report 1"_qs;
             // A procedure call with a condition is refused, with a message naming the call.
             v.sqlWhere = u"1 = 1"_qs;
         },
         "exec sp_Report 1", false},
        {"no source at all", [](ViewDefinition &) {}, "without a table", false},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        ViewDefinition view;
        c.configure(view);
        // LookupError is caught first, so a look-up failure is checked against the lookup flag.
        try {
            composeQuery(view, *resolver);
            ADD_FAILURE() << "composed";
        } catch (const LookupError &e) {
            EXPECT_TRUE(c.lookup);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
        } catch (const ConfigurationError &e) {
            EXPECT_FALSE(c.lookup) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
        }
    }
    ViewDefinition view;
    view.tableName = u"aSanad"_qs;
    // Join kinds 1 to 3 are accepted; 4 is refused.
    EXPECT_THROW(view.AddJoin(u"aSanad"_qs, 4, u"aVemak"_qs, u"VemakID"_qs, u"VemakSN"_qs), ConfigurationError);
    // A look-up with nothing before -> is refused when the field is added.
    EXPECT_THROW(view.addField(u"->Dsc"_qs), ConfigurationError);
    // An exec without any condition runs as given.
    ViewDefinition exec;
    exec.sqlSelect = u"exec sp_Report 1"_qs;
    EXPECT_EQ(composeQuery(exec, *resolver).sql, u"exec sp_Report 1");
}

TEST(QueryComposerNames, JoinNamesCountPerViewOverTheTableAndItsJoins)
{
    ViewDefinition view;
    view.tableName = u"aVemak"_qs;
    // Join names count the view's table and its earlier joins, ignoring case. aVemak is taken by
    // the table, so this join is aVemak2, and the third, AVEMAK, becomes AVEMAK3 with its own
    // spelling.
    EXPECT_EQ(view.AddJoin(u"aVemak"_qs, 1, u"aVemak"_qs, u"ParentID"_qs, u"VemakSN"_qs), u"aVemak2");
    // Kind 3 is stored as Inner and kind 2 as RightOuter, as the checks below read back.
    EXPECT_EQ(view.AddJoin(u"aVemak"_qs, 3, u"aKala"_qs, u"KalaID"_qs, u"KalaSN"_qs), u"aKala");
    EXPECT_EQ(view.AddJoin(u"aVemak2"_qs, 1, u"AVEMAK"_qs, u"ParentID"_qs, u"VemakSN"_qs), u"AVEMAK3");
    // akala collides with aKala regardless of case, so it gets 2.
    EXPECT_EQ(view.AddJoin(u"aKala"_qs, 2, u"akala"_qs, u"KalaID"_qs, u"KalaSN"_qs), u"akala2");
    ASSERT_EQ(view.joins.size(), 4u);
    EXPECT_EQ(view.joins[1].kind, JoinKind::Inner);
    EXPECT_EQ(view.joins[3].kind, JoinKind::RightOuter);
}

TEST(QueryComposerNames, SqlNamesAndLinkColumns)
{
    // sqlName brackets reserved words, names with spaces and names with a leading digit, and
    // doubles a ] inside. It leaves KalaCode, Date and #T as they are.
    const std::pair<const char *, const char *> names[] = {
        {"KalaCode", "KalaCode"}, {"Date", "Date"}, {"Key", "[Key]"}, {"user", "[user]"},
        {"سند مالي", "[سند مالي]"}, {"a]b", "[a]]b]"}, {"1st", "[1st]"}, {"#T", "#T"},
    };
    for (const auto &[name, quoted] : names)
        EXPECT_EQ(sqlName(QString::fromUtf8(name)), QString::fromUtf8(quoted)) << name;

    ViewDefinition detail;
    detail.tableName = u"aRadifeSanad"_qs;
    detail.addField(u"sanadid"_qs);
    detail.addField(u"noekalasn"_qs);
    detail.addField(u"KalaID->Dsc as SanadID2"_qs);
    const std::pair<const char *, const char *> links[] = {
        // The ID form first, also as a look-up's key; else the master key's own name.
        {"SanadSN", "sanadid"}, {"SANADSN", "sanadid"}, {"KalaSN", "KalaID"}, {"NoeKalaSN", "noekalasn"},
    };
    // Case is ignored in the search, and the field's own spelling is returned: SANADSN gives
    // sanadid.
    for (const auto &[masterKey, link] : links)
        EXPECT_EQ(findLinkColumn(QString::fromUtf8(masterKey), detail), QString::fromUtf8(link)) << masterKey;
    // The detail has neither VemakID nor VemakSN, as a field or as a look-up's key, so the search
    // fails.
    EXPECT_THROW(findLinkColumn(u"VemakSN"_qs, detail), ConfigurationError);
}

// The data view's own entries of the corpus, composed over each fixture table; an entry
// whose tables the fixture lacks is skipped, and every composed statement must run.
TEST_F(QueryComposerTest, CorpusEntriesOfTheDataViewComposeAndRun)
{
    // The test is skipped when the shared corpus is unavailable.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<test::CorpusEntry> entries = test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"));
    const QStringList tables = {u"aKala"_qs, u"aSanad"_qs, u"aRadifeSanad"_qs, u"aVemak"_qs, u"aMojodi"_qs};
    // SQLite's words for a name the fixture does not have; anything else is a fault.
    static const QRegularExpression missing(QStringLiteral("no such (column|table|function)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList ran;
    for (const test::CorpusEntry &entry : entries) {
        // Only the data view's field, condition and order entries are used.
        if (entry.owner != u"CXDataView" || !(entry.kind == u"field" || entry.kind == u"where" || entry.kind == u"orderby"))
            continue;
        const QString text = test::concreteText(entry);
        SCOPED_TRACE(QString(entry.kind + u" "_qs + text).toStdString());
        // Each text is tried as the field, condition or order of a view over each of the five
        // fixture tables.
        for (const QString &table : tables) {
            ViewDefinition view;
            view.tableName = table;
            ComposedQuery q;
            try {
                if (entry.kind == u"field") {
                    view.addField(text);
                } else if (entry.kind == u"where") {
                    view.sqlWhere = text;
                } else {
                    view.sqlOrderBy = text;
                }
                q = composeQuery(view, *resolver);
            } catch (const ConfigurationError &) {
                continue;  // its tables are not in the fixture
            }
            try {
                run(q);
                // Records table: text for each composition that ran, checked against the list
                // below.
                ran.append(table + u": "_qs + text);
            } catch (const DbError &e) {
                // A run may fail only because a column, table or function it names is absent from
                // the fixture.
                EXPECT_TRUE(missing.match(e.message()).hasMatch())
                    << q.sql.toStdString() << " -> " << e.message().toStdString();
            }
        }
    }
    // The fixture holds the tables of the goods, document and row entries.
    for (const char *expected : {"aRadifeSanad: KalaID->KalaCode as KalaID1", "aKala:  Isactive<>3", "aKala: KalaCode",
                                 "aRadifeSanad: aradifesanad.kalaid->dsc as dsc1", "aKala: {0} As Ok"}) {
        // The two spaces in "aKala:  Isactive<>3" come from the condition's own leading space.
        EXPECT_TRUE(ran.contains(QString::fromUtf8(expected))) << expected << "\nran: " << ran.join(u'\n').toStdString();
    }
}

}  // namespace
