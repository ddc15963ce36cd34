// Field texts and control-kind texts of the data view: the shapes the screens write, the
// default names their grid columns go by, every field text the screens send, and the
// malformed texts a screen could write by mistake.

#include "platform/datalib/FieldSpec.h"

#include "server/tsql/Translator.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"

#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vemak::datalib {
namespace {

using FieldKind = FieldSpec::Kind;

// One expected look-up step. A column step fills table (empty when the step names none) and column
// and leaves expression empty. An expression step leaves table and column empty and holds the text
// between its braces.
struct StepCase {
    const char *table;
    const char *column;
    const char *expression;
};

// The expected reading of one field text, compared member by member in expectField. An empty
// string stands for a part the text lacks, and steps is empty for every kind but Lookup.
struct FieldCase {
    // Fed to parseFieldSpec and expected back unchanged in parsed.text, surrounding blanks
    // included.
    const char *text;
    FieldKind kind;
    // The column before the first "->", or the plain column itself, split at its dot into table
    // and column. Both are empty for an Expression.
    const char *sourceTable;
    const char *sourceColumn;
    std::vector<StepCase> steps;
    // The computed SQL without its braces, trimmed. It is empty for the Column and Lookup kinds.
    const char *expression;
    // True only when the expression was written inside "{ }"; a bare select-list expression leaves
    // it false.
    bool braced;
    // The grid column's name: the written alias with its quotes and outer blanks removed, or else
    // the default name derived from the text.
    const char *alias;
    // True only when the text carried "as" with an alias; a default name leaves it false.
    bool explicitAlias;
};

// Parses c.text and compares every part with the case. The ASSERT on validity ends the case at
// once, so a refused text is never compared part by part. A refused parse leaves its parts empty,
// as expectFieldError checks.
void expectField(const FieldCase &c)
{
    SCOPED_TRACE(c.text);
    const FieldSpec parsed = parseFieldSpec(u8(c.text));
    ASSERT_TRUE(parsed.isValid()) << parsed.error.message.toStdString();
    EXPECT_EQ(parsed.text, u8(c.text));
    EXPECT_EQ(parsed.kind, c.kind);
    // ColumnRef is compared whole, so a qualified column must split exactly at its dot:
    // "aKala.IsActive" gives table "aKala" and column "IsActive".
    EXPECT_EQ(parsed.source, (ColumnRef{u8(c.sourceTable), u8(c.sourceColumn)}));
    // Sizes are asserted before the loop indexes parsed.steps, so a short parse cannot be read
    // past its end.
    ASSERT_EQ(parsed.steps.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i)
        EXPECT_EQ(parsed.steps[i], (LookupStep{u8(c.steps[i].table), u8(c.steps[i].column), u8(c.steps[i].expression)})) << "step " << i;
    EXPECT_EQ(parsed.expression, u8(c.expression));
    EXPECT_EQ(parsed.braced, c.braced);
    EXPECT_EQ(parsed.alias, u8(c.alias));
    EXPECT_EQ(parsed.explicitAlias, c.explicitAlias);
}

// Plain and qualified columns, with and without "as". A default name joins table and column with
// "_", so "aKala.VahedeSanjeshID" goes by "aKala_VahedeSanjeshID". Inside brackets a doubled "]]"
// stands for one "]", so "[a]]b].c" reads as table "a]b", column "c", named "a]b_c". Blanks around
// the text and around "as" are dropped.
TEST(FieldSpec, ColumnsOfTheViewAndOfJoins)
{
    const FieldCase cases[] = {
        {"KalaCode", FieldKind::Column, "", "KalaCode", {}, "", false, "KalaCode", false},
        {"  KalaCode   ", FieldKind::Column, "", "KalaCode", {}, "", false, "KalaCode", false},
        {"UserID as Userid1", FieldKind::Column, "", "UserID", {}, "", false, "Userid1", true},
        {"KalaID as KalaID2", FieldKind::Column, "", "KalaID", {}, "", false, "KalaID2", true},
        {"KalaID  AS   KalaID2 ", FieldKind::Column, "", "KalaID", {}, "", false, "KalaID2", true},
        // A qualified column keeps its qualifier in its default name, as the grid keys do.
        {"aKala.VahedeSanjeshID", FieldKind::Column, "aKala", "VahedeSanjeshID", {}, "", false, "aKala_VahedeSanjeshID", false},
        {"aKala.IsActive AS IsActive", FieldKind::Column, "aKala", "IsActive", {}, "", false, "IsActive", true},
        {"aNoeKala.NoekalaCode", FieldKind::Column, "aNoeKala", "NoekalaCode", {}, "", false, "aNoeKala_NoekalaCode", false},
        {"akalaRaked_Access_2.VahedUser as VahedUser", FieldKind::Column, "akalaRaked_Access_2", "VahedUser", {}, "", false, "VahedUser", true},
        {"[Kala Code] as KalaCode2", FieldKind::Column, "", "Kala Code", {}, "", false, "KalaCode2", true},
        {"[a]]b].c", FieldKind::Column, "a]b", "c", {}, "", false, "a]b_c", false},
        // "as" inside a name is not the keyword.
        {"Kalas", FieldKind::Column, "", "Kalas", {}, "", false, "Kalas", false},
        {"Abbas as asx", FieldKind::Column, "", "Abbas", {}, "", false, "asx", true},
        {"#T_Mande.Meghdar", FieldKind::Column, "#T_Mande", "Meghdar", {}, "", false, "#T_Mande_Meghdar", false},
    };
    for (const FieldCase &c : cases)
        expectField(c);
}

// The text before the first "->" is the key column, and each later part is one step. Without "as",
// the field goes by the key column's default name. "DepID->DepName" is named "DepID" and
// "aKala.VahedeSanjeshID->Dsc" is named "aKala_VahedeSanjeshID". Blanks around an arrow are
// dropped, as in "ACC_DET_CODE-> AccDetailsDsc".
TEST(FieldSpec, LookUpsThroughAKeyColumn)
{
    const FieldCase cases[] = {
        {"KalaID->KalaCode as KalaID1", FieldKind::Lookup, "", "KalaID", {{"", "KalaCode", ""}}, "", false, "KalaID1", true},
        {"DepID->DepName", FieldKind::Lookup, "", "DepID", {{"", "DepName", ""}}, "", false, "DepID", false},
        {"NoeVemakID->KalaCheck AS KalaCheck", FieldKind::Lookup, "", "NoeVemakID", {{"", "KalaCheck", ""}}, "", false, "KalaCheck", true},
        {"ACC_DET_CODE-> AccDetailsDsc", FieldKind::Lookup, "", "ACC_DET_CODE", {{"", "AccDetailsDsc", ""}}, "", false, "ACC_DET_CODE", false},
        {"ACC_DET_CODE->ACC_DET_DESC  AS ACC_DET_CODE2", FieldKind::Lookup, "", "ACC_DET_CODE", {{"", "ACC_DET_DESC", ""}}, "", false, "ACC_DET_CODE2", true},
        {"kalaID->Dsc AS  KalaName", FieldKind::Lookup, "", "kalaID", {{"", "Dsc", ""}}, "", false, "KalaName", true},
        {"VahedeSanjeshID -> Dsc as VahedeSanjesh", FieldKind::Lookup, "", "VahedeSanjeshID", {{"", "Dsc", ""}}, "", false, "VahedeSanjesh", true},
        // A table or view named in the step.
        {"kalaSn->VW_ShowDscMasterData.MasterDsc AS MasterDsc", FieldKind::Lookup, "", "kalaSn",
         {{"VW_ShowDscMasterData", "MasterDsc", ""}}, "", false, "MasterDsc", true},
        {"VemakID_Interface -> Vw_Branch.Dsc as Branch", FieldKind::Lookup, "", "VemakID_Interface",
         {{"Vw_Branch", "Dsc", ""}}, "", false, "Branch", true},
        {"DepID->V_Departeman.DepName", FieldKind::Lookup, "", "DepID", {{"V_Departeman", "DepName", ""}}, "", false, "DepID", false},
        {"darkhastid -> v_darkhast.darkhastdsc", FieldKind::Lookup, "", "darkhastid", {{"v_darkhast", "darkhastdsc", ""}}, "", false, "darkhastid", false},
        {"kalaRaked_AccessSn->akalaRaked_Access_2.VahedUser  as VahedUser", FieldKind::Lookup, "", "kalaRaked_AccessSn",
         {{"akalaRaked_Access_2", "VahedUser", ""}}, "", false, "VahedUser", true},
        // An expression over the referred row.
        {"UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID", FieldKind::Lookup, "", "UserID",
         {{"", "", "CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName"}}, "", false, "UserID", true},
        {"KalaID->{akala.KalaCode} as KalaID1", FieldKind::Lookup, "", "KalaID", {{"", "", "akala.KalaCode"}}, "", false, "KalaID1", true},
        {"VemakID->{VemakCode}", FieldKind::Lookup, "", "VemakID", {{"", "", "VemakCode"}}, "", false, "VemakID", false},
        {"kalaID->{convert(varchar,kalacode) + ' - ' + Dsc }", FieldKind::Lookup, "", "kalaID",
         {{"", "", "convert(varchar,kalacode) + ' - ' + Dsc"}}, "", false, "kalaID", false},
        {"SanadSn -> {Convert(Varchar,V_Edit.Shomareh)}as Shomareh ", FieldKind::Lookup, "", "SanadSn",
         {{"", "", "Convert(Varchar,V_Edit.Shomareh)"}}, "", false, "Shomareh", true},
        {"TarafeSanadID -> {Convert(Varchar(10),aTarafeSanad.TarafeSanadCode) + ' _ ' +  aTarafeSanad.Dsc } as TarafeSanad",
         FieldKind::Lookup, "", "TarafeSanadID", {{"", "", "Convert(Varchar(10),aTarafeSanad.TarafeSanadCode) + ' _ ' +  aTarafeSanad.Dsc"}},
         "", false, "TarafeSanad", true},
        // A "}" or "->" inside a quoted text of the expression is the expression's.
        {"KalaID->{'a}b->c' + Dsc} as x", FieldKind::Lookup, "", "KalaID", {{"", "", "'a}b->c' + Dsc"}}, "", false, "x", true},
        // A key column of a joined table.
        {"aradifesanad.kalaid->dsc as dsc1", FieldKind::Lookup, "aradifesanad", "kalaid", {{"", "dsc", ""}}, "", false, "dsc1", true},
        {"aradifesanad.kalaid->kalacode ", FieldKind::Lookup, "aradifesanad", "kalaid", {{"", "kalacode", ""}}, "", false, "aradifesanad_kalaid", false},
        {"aKala.VahedeSanjeshID->Dsc", FieldKind::Lookup, "aKala", "VahedeSanjeshID", {{"", "Dsc", ""}}, "", false, "aKala_VahedeSanjeshID", false},
        // Persian aliases, blanks and all.
        {"accountid->acc_doc_no as سند مالي ", FieldKind::Lookup, "", "accountid", {{"", "acc_doc_no", ""}}, "", false, "سند مالي", true},
        {"accountid->Acc_Doc_Temp_no as سند موقت مالي", FieldKind::Lookup, "", "accountid", {{"", "Acc_Doc_Temp_no", ""}}, "", false, "سند موقت مالي", true},
        {"factorsn->factorno as شماره فاكتور ", FieldKind::Lookup, "", "factorsn", {{"", "factorno", ""}}, "", false, "شماره فاكتور", true},
        // Quoted aliases lose their quotes; a doubled quote stands for itself.
        {"KalaID->KalaCode as [كد كالا]", FieldKind::Lookup, "", "KalaID", {{"", "KalaCode", ""}}, "", false, "كد كالا", true},
        {"KalaID->KalaCode AS 'a ''b'''", FieldKind::Lookup, "", "KalaID", {{"", "KalaCode", ""}}, "", false, "a 'b'", true},
        {"KalaID->KalaCode as\"x.y\"", FieldKind::Lookup, "", "KalaID", {{"", "KalaCode", ""}}, "", false, "x.y", true},
        // A chain: each key leads to the next table.
        {"KalaID->VahedeSanjeshID->Dsc as Vahed", FieldKind::Lookup, "", "KalaID", {{"", "VahedeSanjeshID", ""}, {"", "Dsc", ""}}, "", false, "Vahed", true},
        {"KalaID -> aKala.VahedeSanjeshID -> {Code + Dsc}", FieldKind::Lookup, "", "KalaID",
         {{"aKala", "VahedeSanjeshID", ""}, {"", "", "Code + Dsc"}}, "", false, "KalaID", false},
    };
    for (const FieldCase &c : cases)
        expectField(c);
}

// A text that is neither a column nor a look-up is an Expression. Only the outermost braces are
// stripped and the inside is trimmed, so "{ {fn NOW()} }" keeps the inner "{fn NOW()}". Without
// "as", the default name is the whole expression text, as for "CAST(Meghdar AS int)".
TEST(FieldSpec, ComputedColumns)
{
    const FieldCase cases[] = {
        {"{0} As Ok", FieldKind::Expression, "", "", {}, "0", true, "Ok", true},
        {"{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1", FieldKind::Expression, "", "", {},
         "dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid)", true, "price1", true},
        {"{CASE WHEN ISNULL(MaterialID,0)<>0 THEN 'ارتباط دارد' ELSE 'ارتباط ندارد' end} as kalamasterStatus", FieldKind::Expression, "", "", {},
         "CASE WHEN ISNULL(MaterialID,0)<>0 THEN 'ارتباط دارد' ELSE 'ارتباط ندارد' end", true, "kalamasterStatus", true},
        {"{dbo.FDate(dbo.JToday(CONVERT(char(10), aSanad.IDate, 20),'SHORT' )) + ' ' + CONVERT(char(10), aSanad.IDate, 8)} AS IDate_2",
         FieldKind::Expression, "", "", {},
         "dbo.FDate(dbo.JToday(CONVERT(char(10), aSanad.IDate, 20),'SHORT' )) + ' ' + CONVERT(char(10), aSanad.IDate, 8)", true, "IDate_2", true},
        // "as" inside the braces or inside parentheses belongs to the SQL.
        {"{CAST(Meghdar AS int)} as M", FieldKind::Expression, "", "", {}, "CAST(Meghdar AS int)", true, "M", true},
        {"CAST(Meghdar AS int)", FieldKind::Expression, "", "", {}, "CAST(Meghdar AS int)", false, "CAST(Meghdar AS int)", false},
        {"{ {fn NOW()} } as T", FieldKind::Expression, "", "", {}, "{fn NOW()}", true, "T", true},
        // Without braces: the select-list expressions some screens declare as fields.
        {"asanad.vemakid+asanad.noevemakid", FieldKind::Expression, "", "", {}, "asanad.vemakid+asanad.noevemakid", false,
         "asanad.vemakid+asanad.noevemakid", false},
        {"dbo.formatdate(shexpiredate)", FieldKind::Expression, "", "", {}, "dbo.formatdate(shexpiredate)", false, "dbo.formatdate(shexpiredate)", false},
        {"left(Moaserdate,2)+'/'+substring(moaserdate,3,2)+'/'+right(moaserdate,2)", FieldKind::Expression, "", "", {},
         "left(Moaserdate,2)+'/'+substring(moaserdate,3,2)+'/'+right(moaserdate,2)", false,
         "left(Moaserdate,2)+'/'+substring(moaserdate,3,2)+'/'+right(moaserdate,2)", false},
        {"CASE WHEN Isactive = 1 THEN 'فعال' ELSE 'غير فعال' END as Vaziat", FieldKind::Expression, "", "", {},
         "CASE WHEN Isactive = 1 THEN 'فعال' ELSE 'غير فعال' END", false, "Vaziat", true},
        {"dbo.aKarteShenasaee1.KalaID", FieldKind::Expression, "", "", {}, "dbo.aKarteShenasaee1.KalaID", false, "dbo.aKarteShenasaee1.KalaID", false},
        {"'as' as x", FieldKind::Expression, "", "", {}, "'as'", false, "x", true},
        {"'{' + Dsc + '}' as x", FieldKind::Expression, "", "", {}, "'{' + Dsc + '}'", false, "x", true},
    };
    for (const FieldCase &c : cases)
        expectField(c);
}

// The grid keys that the screens read: the value under the field's name, the looked-up text
// under the looked-up table, "_" and the name, a date's or a frame's text under name + "_Text".
TEST(FieldSpec, GridColumnKeys)
{
    // One expected pair of grid keys. A null resolvedTable or lookupKey marks a field whose
    // look-up key is not checked.
    struct KeyCase {
        const char *text;
        const char *resolvedTable;  // what the look-up resolution found (or the named table); none for a plain column
        const char *lookupTable;    // as the text names it
        const char *lookupKey;
        const char *textKey;
    };
    // The look-up key is the resolved table, "_" and the field's name. "VemakID" with aVemak gives
    // "aVemak_VemakID", and "aKala.VahedeSanjeshID" with aVahedeSanjesh gives
    // "aVahedeSanjesh_aKala_VahedeSanjeshID" because its name is "aKala_VahedeSanjeshID". The text
    // key is the name + "_Text", e.g. "KalaID1_Text".
    const KeyCase cases[] = {
        {"VemakID", "aVemak", "", "aVemak_VemakID", "VemakID_Text"},
        {"NoeVemakID", "aNoeVemak", "", "aNoeVemak_NoeVemakID", "NoeVemakID_Text"},
        {"KalaID", "aKala", "", "aKala_KalaID", "KalaID_Text"},
        {"KalaID->{akala.KalaCode} as KalaID1", "aKala", "", "aKala_KalaID1", "KalaID1_Text"},
        {"aKala.VahedeSanjeshID", "aVahedeSanjesh", "", "aVahedeSanjesh_aKala_VahedeSanjeshID", "aKala_VahedeSanjeshID_Text"},
        {"kalaSn->VW_ShowDscMasterData.MasterDsc AS MasterDsc", "VW_ShowDscMasterData", "VW_ShowDscMasterData",
         "VW_ShowDscMasterData_MasterDsc", "MasterDsc_Text"},
        {"KalaID->aKala.VahedeSanjeshID->Dsc", "aVahedeSanjesh", "", "aVahedeSanjesh_KalaID", "KalaID_Text"},
        {"Date", nullptr, "", nullptr, "Date_Text"},
        {"Vaziyat1", nullptr, "", nullptr, "Vaziyat1_Text"},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.text);
        const FieldSpec parsed = parseFieldSpec(u8(c.text));
        ASSERT_TRUE(parsed.isValid()) << parsed.error.message.toStdString();
        // Only the table named in the last step counts. The chain
        // "KalaID->aKala.VahedeSanjeshID->Dsc" names aKala in an earlier step, yet lookupTable()
        // is expected to be empty, while "kalaSn->VW_ShowDscMasterData.MasterDsc" gives that view.
        EXPECT_EQ(parsed.lookupTable(), u8(c.lookupTable));
        // Date and Vaziyat1 have no resolved table, so only their "_Text" key is checked.
        if (c.resolvedTable) {
            EXPECT_EQ(parsed.lookupColumnKey(u8(c.resolvedTable)), u8(c.lookupKey));
        }
        EXPECT_EQ(parsed.textColumnKey(), u8(c.textKey));
    }
}

// One refused text: the zero-based character position the error points at, and a phrase its
// message must hold. Both the field and the control-kind tests use it.
struct ErrorCase {
    const char *text;
    qsizetype position;
    const char *reason;
};

// The message must name the reason, quote the whole text in double quotes and say "position N",
// with N the same number as error.position.
void expectFieldError(const ErrorCase &c)
{
    SCOPED_TRACE(c.text);
    const FieldSpec parsed = parseFieldSpec(u8(c.text));
    // On a wrong acceptance, the alias in the failure output shows what the parse made of the
    // text.
    ASSERT_FALSE(parsed.isValid()) << "alias " << parsed.alias.toStdString();
    EXPECT_EQ(parsed.error.position, c.position);
    const QString &message = parsed.error.message;
    EXPECT_TRUE(message.contains(u8(c.reason))) << message.toStdString();
    EXPECT_TRUE(message.contains(u'"' + u8(c.text) + u'"')) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("position %1").arg(c.position))) << message.toStdString();
    // A failed text yields no half-read structure.
    EXPECT_EQ(parsed.text, u8(c.text));
    EXPECT_TRUE(parsed.source.isEmpty());
    EXPECT_TRUE(parsed.steps.empty());
    EXPECT_TRUE(parsed.expression.isEmpty());
    EXPECT_TRUE(parsed.alias.isEmpty());
}

// Positions are zero-based character offsets into the text as written, blanks included. In
// "KalaID->" the 6 is the "->" itself, and in "KalaID->->Dsc" the 8 is the second arrow. In "{a}}
// as x" the 3 is the stray "}". In "KalaID->Dsc as x->y" the 16 is where "->" begins inside the
// alias. An unclosed brace or quote points at its opening character.
TEST(FieldSpec, MalformedTextsAreRefusedWithTheirPlace)
{
    const ErrorCase cases[] = {
        {"", 0, "an empty field text"},
        {"   ", 0, "an empty field text"},
        // Braces, parentheses and quotes.
        {"{KalaCode", 0, "an unclosed \"{\""},
        {"KalaID->{akala.KalaCode as KalaID1", 8, "an unclosed \"{\""},
        {"KalaCode}", 8, "\"}\" without \"{\""},
        {"{a}} as x", 3, "\"}\" without \"{\""},
        {"left(a,2 as x", 4, "an unclosed \"(\""},
        {"a) as x", 1, "\")\" without \"(\""},
        {"'abc", 0, "an unclosed \"'\""},
        {"{Dsc LIKE '%1%'", 0, "an unclosed \"{\""},
        {"{} as x", 0, "nothing between the braces"},
        {"KalaID->{ } as x", 8, "nothing between the braces"},
        {"{a} {b} as c", 4, "text after the closing \"}\""},
        {"KalaID->{AddJoin name}.VahedUser", 22, "text after the closing \"}\""},
        {"1 + {x} as y", 4, "braces must hold the whole expression"},
        // Empty names and arrows.
        {"KalaID->", 6, "nothing after \"->\""},
        {"KalaID -> ", 7, "nothing after \"->\""},
        {"KalaID-> as x", 6, "nothing after \"->\""},
        {"->Dsc", 0, "nothing before \"->\""},
        {"KalaID->->Dsc", 8, "nothing between two \"->\""},
        {"as x", 0, "nothing before \"as\""},
        {"aKala. as x", 6, "an empty name in a column"},
        {".KalaCode", 0, "an empty name in a column"},
        {"KalaID->aKala..Dsc", 14, "an empty name in a column"},
        {"KalaID->[]", 8, "an empty name in a column"},
        // What may stand where.
        {"{KalaCode}->Dsc", 0, "a look-up key must be a column, not an expression"},
        {"dbo.f(x)->Dsc", 0, "a look-up key must be a column or table.column"},
        {"dbo.aKala.KalaID->Dsc", 0, "a look-up key must be a column or table.column"},
        {"KalaID->a.b.c", 8, "a look-up step must be a column, table.column or {expression}"},
        {"KalaID->Dsc zz", 8, "a look-up step must be a column, table.column or {expression}"},
        {"KalaID->{x}->Dsc", 8, "an expression in braces must be the last look-up step"},
        // The alias.
        {"KalaID as", 7, "\"as\" without an alias"},
        {"KalaID AS   ", 7, "\"as\" without an alias"},
        {"{0} as", 4, "\"as\" without an alias"},
        {"KalaID->Dsc as x->y", 16, "an alias holds \"->\""},
        {"KalaID as x{y}", 11, "an alias holds \"{\""},
        {"KalaID->Dsc as x.y", 16, "an alias holds \".\""},
        {"KalaID as a, b", 11, "an alias holds \",\""},
        {"KalaID as [x", 10, "an unclosed \"[\""},
        {"KalaID as 'x", 10, "an unclosed \"'\""},
        {"KalaID as ''", 10, "an empty alias"},
        {"KalaID as [a] b", 13, "text after the quoted alias"},
    };
    for (const ErrorCase &c : cases)
        expectFieldError(c);
}

// Braces in the corpus that hold a name the screen fills in (the name an AddJoin returned),
// with the name such a call returns.
const QHash<QString, QString> &joinNamePlaceholders()
{
    // Built once, on the first call, as a function-local static. Each key is the phrase inside a
    // corpus brace, and each value is the join name put in its place.
    static const QHash<QString, QString> names = {
        {QStringLiteral("AddJoin name"), QStringLiteral("akalaRaked_Access_2")},
        {QStringLiteral("author alias"), QStringLiteral("akalaRaked_Access")},
        {QStringLiteral("recipient alias"), QStringLiteral("akalaRaked_Access_1")},
    };
    // A reference to the one static map, so repeated calls share it rather than rebuilding it.
    return names;
}

// A placeholder is a brace of words and blanks only; a single word ({Name}, {dsc}) is SQL.
QString fillPlaceholders(const QString &text, QStringList *filled, QStringList *unknown)
{
    // Matches a brace holding two or more letter-only words joined by single blanks, so "{AddJoin
    // name}" matches. "{Name}", "{dsc}" and words holding digits or underscores do not match and
    // stay as SQL.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\p{L}+(?: \\p{L}+)+)\\}"));
    QString out;
    qsizetype from = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one unchanged.
        out += text.mid(from, m.capturedStart(0) - from);
        const QString value = joinNamePlaceholders().value(m.captured(1));
        // An unknown phrase maps to an empty value. It is recorded in unknown, is still appended
        // as an empty entry to filled, and vanishes from the output.
        if (value.isEmpty())
            unknown->append(m.captured(1));
        filled->append(value);
        out += value;
        // The next copy starts after this match's closing brace. For example, "KalaID->{AddJoin
        // name}.VahedUser" becomes "KalaID->akalaRaked_Access_2.VahedUser" with filled
        // ["akalaRaked_Access_2"].
        from = m.capturedEnd(0);
    }
    // Appends the tail after the last match; a text with no placeholder comes back unchanged.
    return out + text.mid(from);
}

TEST(FieldSpecCorpus, EveryFieldTextParsesAndItsSqlTranslates)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // The corpus is read from the "sql-corpus" folder under the shared test directory.
    const std::vector<test::CorpusEntry> entries = test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"));
    bool anyField = false;
    for (const test::CorpusEntry &entry : entries) {
        // Only entries of kind "field" are field texts; every other kind is skipped.
        if (entry.kind != u"field")
            continue;
        // Records that at least one field entry was seen, so a corpus with none fails at the end
        // instead of passing with nothing checked.
        anyField = true;
        // Prefixes every failure with the entry's file, line and text.
        const std::string where = QStringLiteral("%1:%2: %3").arg(entry.file).arg(entry.line).arg(entry.text).toStdString();
        QStringList filled;
        QStringList unknown;
        const QString text = fillPlaceholders(test::concreteText(entry), &filled, &unknown);
        // A placeholder with no join name fails the entry, but parsing still goes on with the
        // empty name in its place.
        EXPECT_TRUE(unknown.isEmpty()) << where << ": a placeholder with no join name: " << unknown.join(u", ").toStdString();
        const FieldSpec parsed = parseFieldSpec(text);
        // A refused text is reported with the parser's message, and the rest of that entry's
        // checks are skipped.
        if (!parsed.isValid()) {
            ADD_FAILURE() << where << ": " << parsed.error.message.toStdString();
            continue;
        }
        // Every field the screens send must end up with a name, written or default.
        EXPECT_FALSE(parsed.alias.isEmpty()) << where;
        // A join name stands where the text names the looked-up table.
        for (const QString &name : filled)
            EXPECT_TRUE(!name.isEmpty() && parsed.lookupTable() == name) << where << ": " << parsed.lookupTable().toStdString();

        // Gathers each SQL piece of the field: the expression for an Expression, or else the
        // source column's text, followed by every step's expression or table.column text. Each
        // piece must translate on its own.
        QStringList sql;
        if (parsed.kind == FieldKind::Expression)
            sql.append(parsed.expression);
        else
            sql.append(parsed.source.text());
        for (const LookupStep &step : parsed.steps)
            sql.append(step.isExpression() ? step.expression : ColumnRef{step.table, step.column}.text());
        for (const QString &segment : sql) {
            try {
                // A piece that translates to an empty string fails as well as one that throws.
                const std::string translated = tsql::translateExpression(segment);
                EXPECT_FALSE(translated.empty()) << where << ": " << segment.toStdString();
            } catch (const tsql::TranslateError &e) {
                ADD_FAILURE() << where << ": \"" << segment.toStdString() << "\" does not translate: " << e.message().toStdString();
            }
        }
    }
    // Fails when the corpus held no "field" entries.
    EXPECT_TRUE(anyField) << "no field entries in the corpus";
}

// The expected reading of one control-kind text: the kind, a CheckBox's caption from its
// parentheses, a Frame's option captions in order, and whether the disabled mark was present.
struct ControlCase {
    const char *text;
    ControlKind kind;
    const char *caption;
    std::vector<const char *> options;
    bool disabled;
};

// The kind and the disabled mark are matched without regard to case. The mark counts with or
// without angle brackets and with blanks inside them, as in "< Disabled >". "Text" reads as
// TextBox, and a blank text is None. In "CheckBox(Disabled)" the word is only the caption, so
// disabled stays false.
TEST(ControlKindText, KindsCaptionsAndTheDisabledMark)
{
    const ControlCase cases[] = {
        {"", ControlKind::None, "", {}, false},
        {"   ", ControlKind::None, "", {}, false},
        {"<Disabled>", ControlKind::None, "", {}, true},
        {" <disabled> ", ControlKind::None, "", {}, true},
        {"TextBox", ControlKind::TextBox, "", {}, false},
        {"textbox", ControlKind::TextBox, "", {}, false},
        {"Text", ControlKind::TextBox, "", {}, false},
        {"TextBox<Disabled>", ControlKind::TextBox, "", {}, true},
        {"TextBox <DISABLED>", ControlKind::TextBox, "", {}, true},
        {"Textbox<disabled>", ControlKind::TextBox, "", {}, true},
        {"Text <Disabled>", ControlKind::TextBox, "", {}, true},
        {"TextBox < Disabled >", ControlKind::TextBox, "", {}, true},
        {"DataCombo", ControlKind::DataCombo, "", {}, false},
        {"datacombo", ControlKind::DataCombo, "", {}, false},
        {"DataCombo ", ControlKind::DataCombo, "", {}, false},
        {"Datacombo<Disabled>", ControlKind::DataCombo, "", {}, true},
        {"DataCombo <Disabled>", ControlKind::DataCombo, "", {}, true},
        {"DataCombo Disabled", ControlKind::DataCombo, "", {}, true},
        {"datacombo  DISABLED ", ControlKind::DataCombo, "", {}, true},
        {"CheckBox", ControlKind::CheckBox, "", {}, false},
        {"checkbox", ControlKind::CheckBox, "", {}, false},
        {"CheckBox<Disabled>", ControlKind::CheckBox, "", {}, true},
        {"CheckBox Disabled", ControlKind::CheckBox, "", {}, true},
        {"CheckBox(درخواست كننده)", ControlKind::CheckBox, "درخواست كننده", {}, false},
        {"CheckBox (فعال)", ControlKind::CheckBox, "فعال", {}, false},
        {"CheckBox(غير فعال)<Disabled>", ControlKind::CheckBox, "غير فعال", {}, true},
        {"CheckBox(Disabled)", ControlKind::CheckBox, "Disabled", {}, false},
        {"OptionButton", ControlKind::OptionButton, "", {}, false},
        {"Label", ControlKind::Label, "", {}, false},
        {"label <disabled>", ControlKind::Label, "", {}, true},
        {"Frame(موقت,نهايي)", ControlKind::Frame, "", {"موقت", "نهايي"}, false},
        {"Frame(موقت,نهايي)<Disabled>", ControlKind::Frame, "", {"موقت", "نهايي"}, true},
        {"Frame(فعال,غيرفعال موقت,غيرفعال نهايي)", ControlKind::Frame, "", {"فعال", "غيرفعال موقت", "غيرفعال نهايي"}, false},
        {"Frame (داخلي,خارجي,هر دو)", ControlKind::Frame, "", {"داخلي", "خارجي", "هر دو"}, false},
        {"Frame(فعال , غير فعال)", ControlKind::Frame, "", {"فعال", "غير فعال"}, false},
        // An empty caption keeps its place: a code that has no option button.
        {"Frame (موقت, , ,نهايي)", ControlKind::Frame, "", {"موقت", "", "", "نهايي"}, false},
        {"Frame(بستانکار,بدهکار)<Disabled>", ControlKind::Frame, "", {"بستانکار", "بدهکار"}, true},
        {"frame(عادي,سريع,اضطراري)<disabled>", ControlKind::Frame, "", {"عادي", "سريع", "اضطراري"}, true},
        {"Frame(بلي,خير) Disabled", ControlKind::Frame, "", {"بلي", "خير"}, true},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(c.text);
        const ControlDescription parsed = parseControlKind(u8(c.text));
        ASSERT_TRUE(parsed.isValid()) << parsed.error.message.toStdString();
        // The text is kept exactly as written, blanks included.
        EXPECT_EQ(parsed.text, u8(c.text));
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.caption, u8(c.caption));
        QStringList options;
        for (const char *option : c.options)
            options.append(u8(option));
        // Options compare as an ordered QStringList, so empty captions keep their places: "Frame
        // (موقت, , ,نهايي)" has four options.
        EXPECT_EQ(parsed.options, options);
        EXPECT_EQ(parsed.disabled, c.disabled);
    }
}

// In "TextBox(x)" the 7 is the "(". In "Frame" the 5 is the end of the text, where the parentheses
// should start. In " Date" the 1 is where the kind begins after the blank. In "Frame(a,(b),c)" an
// inner "(" does not nest: the ")" at 10 ends the list, and the "," at 11 is text after it.
TEST(ControlKindText, MalformedKindsAreRefusedWithTheirPlace)
{
    const ErrorCase cases[] = {
        {"Combo", 0, "an unknown control kind \"Combo\""},
        {"Disabled", 0, "an unknown control kind \"Disabled\""},
        {"DataComboDisabled", 0, "an unknown control kind \"DataComboDisabled\""},
        {"(فعال)", 0, "an unknown control kind \"\""},
        {" Date", 1, "an unknown control kind \"Date\""},
        {" Disabled", 1, "\"Disabled\" without a kind"},
        {"Frame", 5, "a frame needs its option captions in parentheses"},
        {"Frame <Disabled>", 5, "a frame needs its option captions in parentheses"},
        {"Frame()", 5, "a frame without option captions"},
        {"Frame( , )", 5, "a frame without option captions"},
        {"TextBox(x)", 7, "\"TextBox\" takes no parentheses"},
        {"DataCombo (x)", 10, "\"DataCombo\" takes no parentheses"},
        {"Frame(a,b", 5, "an unclosed \"(\""},
        {"Frame(a,b)x", 10, "text after \")\""},
        {"Frame(a,(b),c)", 11, "text after \")\""},
        {"TextBox <Enabled>", 8, "text after the control kind"},
        {"CheckBox<Disabled", 8, "text after the control kind"},
        {"TextBox <Disabled><Disabled>", 8, "text after the control kind"},
        {"CheckBox(%1)x", 12, "text after \")\""},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        const ControlDescription parsed = parseControlKind(u8(c.text));
        ASSERT_FALSE(parsed.isValid());
        EXPECT_EQ(parsed.error.position, c.position);
        const QString &message = parsed.error.message;
        EXPECT_TRUE(message.contains(u8(c.reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(u'"' + u8(c.text) + u'"')) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("position %1").arg(c.position))) << message.toStdString();
        // A refused kind text leaves no partial result: the kind is None, there are no options and
        // disabled is false.
        EXPECT_EQ(parsed.kind, ControlKind::None);
        EXPECT_TRUE(parsed.options.isEmpty());
        EXPECT_FALSE(parsed.disabled);
    }
}

// A frame's value is the option's position plus the option base, and optionPosition reverses that.
// With four options and base 1, values run from 1 to 4. A value outside that span gives -1.
TEST(ControlKindText, FrameValuesCountFromTheOptionBase)
{
    const ControlDescription frame = parseControlKind(u8("Frame (موقت, , ,نهايي)"));
    ASSERT_TRUE(frame.isValid());
    struct ValueCase {
        int position;
        int optionBase;
        int value;
    };
    // Each entry is position, base and value. For example, position 3 with base 1 gives value 4,
    // and value 4 with base 1 gives position 3 back.
    const ValueCase values[] = {{0, 1, 1}, {3, 1, 4}, {0, 0, 0}, {3, 0, 3}, {1, 1, 2}};
    for (const ValueCase &c : values) {
        EXPECT_EQ(frame.optionValue(c.position, c.optionBase), c.value) << c.position << " " << c.optionBase;
        EXPECT_EQ(frame.optionPosition(c.value, c.optionBase), c.position) << c.value << " " << c.optionBase;
    }
    // Without a base, position 2 gives 3, so the default base is 1.
    EXPECT_EQ(frame.optionValue(2), 3) << "the base when the screen sets none";
    EXPECT_EQ(frame.optionPosition(1), 0);
    struct OutsideCase {
        qint64 value;
        int optionBase;
    };
    // Values just below and just above the span for base 1 and for base 0 give -1, and so does a
    // value far beyond the option count.
    const OutsideCase outside[] = {{0, 1}, {5, 1}, {-1, 0}, {4, 0}, {qint64(1) << 40, 1}};
    for (const OutsideCase &c : outside)
        EXPECT_EQ(frame.optionPosition(c.value, c.optionBase), -1) << c.value << " " << c.optionBase;
}

// Option numbers 0 to 3 read as Shown, Hidden, Date and HiddenDate. Hidden holds for 1 and 3, and
// Date holds for 2 and 3. Any other number, such as -1, 4 or 127, gives no option, and the hidden
// and date checks are skipped for it.
TEST(FieldOptionNumber, ShownHiddenAndDateColumns)
{
    struct OptionCase {
        qint64 value;
        std::optional<FieldOption> option;
        bool hidden;
        bool date;
    };
    const OptionCase cases[] = {
        {0, FieldOption::Shown, false, false},
        {1, FieldOption::Hidden, true, false},
        {2, FieldOption::Date, false, true},
        {3, FieldOption::HiddenDate, true, true},
        {-1, std::nullopt, false, false},
        {4, std::nullopt, false, false},
        {127, std::nullopt, false, false},
    };
    for (const OptionCase &c : cases) {
        const std::optional<FieldOption> option = fieldOptionFromInt(c.value);
        // The optionals are compared whole, so a number outside 0 to 3 must give nullopt and not
        // some default option.
        ASSERT_EQ(option, c.option) << c.value;
        if (!option)
            continue;
        EXPECT_EQ(isHidden(*option), c.hidden) << c.value;
        EXPECT_EQ(isDate(*option), c.date) << c.value;
    }
}

}  // namespace
}  // namespace vemak::datalib
