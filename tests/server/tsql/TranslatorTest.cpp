// T-SQL texts and the SQLite text each must become, one table per kind of construct.

#include "server/tsql/Translator.h"

#include <gtest/gtest.h>

namespace vemak::tsql {
namespace {

struct TextCase {
    const char *name;
    const char *tsql;
    const char *sqlite;
};

std::string caseName(const testing::TestParamInfo<TextCase> &info)
{
    return info.param.name;
}

// A text that is one SQL statement.
std::string statementSql(const char *tsql, bool schemaMode = false)
{
    Options options;
    options.schemaMode = schemaMode;
    const Batch batch = translate(QString::fromUtf8(tsql), options);
    if (batch.statements.size() != 1 || batch.statements[0].kind != StmtKind::Sql)
        return "<not one SQL statement>";
    return batch.statements[0].sql.sql;
}

class StatementTest : public testing::TestWithParam<TextCase> {};

TEST_P(StatementTest, Translates)
{
    EXPECT_EQ(statementSql(GetParam().tsql), GetParam().sqlite) << GetParam().tsql;
}

class SchemaStatementTest : public testing::TestWithParam<TextCase> {};

TEST_P(SchemaStatementTest, Translates)
{
    EXPECT_EQ(statementSql(GetParam().tsql, true), GetParam().sqlite) << GetParam().tsql;
}

class ExpressionTest : public testing::TestWithParam<TextCase> {};

TEST_P(ExpressionTest, Translates)
{
    EXPECT_EQ(translateExpression(QString::fromUtf8(GetParam().tsql)), GetParam().sqlite) << GetParam().tsql;
}

class ConditionTest : public testing::TestWithParam<TextCase> {};

TEST_P(ConditionTest, Translates)
{
    EXPECT_EQ(translateCondition(QString::fromUtf8(GetParam().tsql)), GetParam().sqlite) << GetParam().tsql;
}

class OrderByTest : public testing::TestWithParam<TextCase> {};

TEST_P(OrderByTest, Translates)
{
    EXPECT_EQ(translateOrderBy(QString::fromUtf8(GetParam().tsql)), GetParam().sqlite) << GetParam().tsql;
}

// ---------------------------------------------------------------------------------------

const TextCase kSelects[] = {
    {"Plain", "SELECT a, b FROM t", R"(SELECT "a", "b" FROM "t")"},
    {"DistinctTop", "SELECT DISTINCT TOP 5 a FROM t ORDER BY a DESC",
     R"(SELECT DISTINCT "a" FROM "t" ORDER BY "a" DESC LIMIT 5)"},
    {"TopOfExpression", "SELECT TOP (@n) a FROM t", R"(SELECT "a" FROM "t" LIMIT @n)"},
    {"TopHundredPercentHasNoLimit", "Select top 100 percent * from T where x = 1 order by y",
     R"(SELECT * FROM "T" WHERE "x" = CAST(1 AS NUMERIC) ORDER BY "y")"},
    // A list read in pages: the markers stay in the order T-SQL writes them.
    {"OffsetFetch", "SELECT a FROM t WHERE b = ? ORDER BY a, k OFFSET ? ROWS FETCH NEXT ? ROWS ONLY",
     R"(SELECT "a" FROM "t" WHERE "b" = ? ORDER BY "a", "k" LIMIT ?, ?)"},
    {"OffsetOnly", "select a from t order by a offset 20 row",
     R"(SELECT "a" FROM "t" ORDER BY "a" LIMIT 20, -1)"},
    {"OffsetFetchFirstOfCompound", "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 OFFSET 0 ROWS FETCH FIRST 10 ROW ONLY",
     R"(SELECT "a" FROM "t" UNION SELECT "b" FROM "u" ORDER BY 1 LIMIT 0, 10)"},
    {"AliasEqualsExpression", "SELECT Total = a + b FROM t", R"(SELECT tsql_add("a", "b") AS "Total" FROM "t")"},
    {"TextAliasEqualsCase", "SELECT 'وضعيت' =CASE Vaziyat WHEN '1' THEN N'موقت' ELSE 'x' End FROM t",
     R"(SELECT CASE "Vaziyat" WHEN '1' THEN 'موقت' ELSE 'x' END AS "وضعيت" FROM "t")"},
    {"TextAliases", "SELECT Dsc AS 'نام دوره', Code 'کد' FROM t",
     R"(SELECT "Dsc" AS "نام دوره", "Code" AS "کد" FROM "t")"},
    {"DoubleQuotedAlias", R"(SELECT Dsc "Name", Code AS "Code 2" FROM t)",
     R"(SELECT "Dsc" AS "Name", "Code" AS "Code 2" FROM "t")"},
    {"BracketAliases", "select distinct vemakname [نام وماک], date [تاريخ مجوز] from vw",
     R"(SELECT DISTINCT "vemakname" AS "نام وماک", "date" AS "تاريخ مجوز" FROM "vw")"},
    {"BarePersianAliases", "SELECT vemaksn, Dsc AS وماک, Code کد From aVemak",
     R"(SELECT "vemaksn", "Dsc" AS "وماک", "Code" AS "کد" FROM "aVemak")"},
    {"BareWordAlias", "SELECT Kalacode + ' - ' + dsc Name From akala",
     R"(SELECT tsql_arith('++', "Kalacode", ' - ', "dsc") AS "Name" FROM "akala")"},
    {"AliasGluedToParenthesis", "select Isnull(task,0)as Task from s",
     R"(SELECT ifnull("task", 0) AS "Task" FROM "s")"},
    {"QualifiedStar", "SELECT TOP 1 _v.*, x.a FROM vw _v LEFT JOIN x ON x.id = _v.id",
     R"(SELECT "_v".*, "x"."a" FROM "vw" AS "_v" LEFT JOIN "x" ON "x"."id" = "_v"."id" LIMIT 1)"},
    {"NoFrom", "SELECT ' ' AS ' ' where 1 <> 1", R"(SELECT ' ' AS " " WHERE 1 <> 1)"},
    {"DerivedTable", "SELECT col1 FROM ( SELECT col1 from dbo.ator(@p)  )t WHERE col1 > 0",
     R"(SELECT "col1" FROM (SELECT "col1" FROM "ator"(@p)) AS "t" WHERE "col1" > CAST(0 AS NUMERIC))"},
    // Text computed in a derived table keeps the server's collation for the outer query.
    {"DerivedTextColumnKeepsCollation", "SELECT x FROM (SELECT a + '-' + b AS x, n * 2 AS m FROM t) d WHERE x = 'A-B'",
     R"(SELECT "x" FROM (SELECT tsql_arith('++', "a", '-', "b") COLLATE TSQL AS "x", tsql_mul("n", 2) AS "m" FROM "t") AS "d" WHERE "x" = 'A-B')"},
    {"CommaJoin", "SELECT a.x FROM a, b WHERE a.id = b.id",
     R"(SELECT "a"."x" FROM "a", "b" WHERE "a"."id" = "b"."id")"},
    {"JoinKinds",
     "SELECT * FROM a INNER JOIN b ON a.i = b.i LEFT OUTER JOIN c ON c.i = a.i RIGHT JOIN d ON d.i = a.i "
     "FULL OUTER JOIN e ON e.i = a.i CROSS JOIN f JOIN g ON g.i = a.i",
     R"(SELECT * FROM "a" INNER JOIN "b" ON "a"."i" = "b"."i" LEFT JOIN "c" ON "c"."i" = "a"."i" RIGHT JOIN "d" ON "d"."i" = "a"."i" FULL JOIN "e" ON "e"."i" = "a"."i" CROSS JOIN "f" INNER JOIN "g" ON "g"."i" = "a"."i")"},
    // "A JOIN B JOIN C ON c1 ON c2": the inner join is the right side of the outer one.
    {"NestedJoin",
     "SELECT * FROM u INNER JOIN k ON u.i = k.u RIGHT OUTER JOIN m INNER JOIN r ON m.i = r.m INNER JOIN v ON v.i = m.v "
     "ON k.i = r.k LEFT JOIN s ON s.i = m.s",
     R"(SELECT * FROM "u" INNER JOIN "k" ON "u"."i" = "k"."u" RIGHT JOIN ("m" INNER JOIN "r" ON "m"."i" = "r"."m" INNER JOIN "v" ON "v"."i" = "m"."v") ON "k"."i" = "r"."k" LEFT JOIN "s" ON "s"."i" = "m"."s")"},
    {"ParenthesisedJoin", "SELECT * FROM (a JOIN b ON a.i = b.i) LEFT JOIN c ON c.i = b.i",
     R"(SELECT * FROM ("a" INNER JOIN "b" ON "a"."i" = "b"."i") LEFT JOIN "c" ON "c"."i" = "b"."i")"},
    {"TableHintsDropped",
     "Select KalaSN from aKala With (Nolock) INNER JOIN aKalaVemak kv WITH (NOLOCK) ON kv.KalaID = KalaSn, t2 (NOLOCK)",
     R"(SELECT "KalaSN" FROM "aKala" INNER JOIN "aKalaVemak" AS "kv" ON "kv"."KalaID" = "KalaSn", "t2")"},
    {"TableFunctionJoined",
     "Select g.Dsc from aGorooheKala g INNER JOIN  dbo.fnct_Access (1.101, @u)  FNAccess  ON g.SN = FNAccess.ID",
     R"(SELECT "g"."Dsc" FROM "aGorooheKala" AS "g" INNER JOIN "fnct_Access"(1.101, @u) AS "FNAccess" ON "g"."SN" = "FNAccess"."ID")"},
    {"GroupByHaving", "SELECT k, SUM(q) AS s, COUNT(*) c FROM t GROUP BY k, LEFT(d, 2) HAVING SUM(q) > 0",
     R"(SELECT "k", tsql_sum("q") AS "s", count(*) AS "c" FROM "t" GROUP BY "k", tsql_left("d", 2) COLLATE TSQL HAVING tsql_sum("q") > CAST(0 AS NUMERIC))"},
    {"OrderByTerms", "SELECT a, b + c AS bc FROM t ORDER BY a, 2 DESC, Convert(bigint, a) ASC, bc",
     R"(SELECT "a", tsql_add("b", "c") AS "bc" FROM "t" ORDER BY "a", 2 DESC, tsql_convert('bigint', "a", NULL) COLLATE TSQL ASC, "bc" COLLATE TSQL)"},
    {"OrderByAliasOfColumn", "SELECT aSanad.Shomareh AS SanadDsc FROM aSanad ORDER BY SanadDsc",
     R"(SELECT "aSanad"."Shomareh" AS "SanadDsc" FROM "aSanad" ORDER BY "SanadDsc")"},
    {"Union", "SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1",
     R"(SELECT "a" FROM "t" UNION SELECT "b" FROM "u" UNION ALL SELECT "c" FROM "v" ORDER BY 1)"},
    {"UnionMemberWithTop", "SELECT TOP 1 a FROM t UNION SELECT b FROM u",
     R"(SELECT * FROM (SELECT "a" FROM "t" LIMIT 1) UNION SELECT "b" FROM "u")"},
    {"UnionOfParenthesisedQueries", "(SELECT TOP 2 a FROM t ORDER BY a) UNION (SELECT b FROM u)",
     R"(SELECT * FROM (SELECT "a" FROM "t" ORDER BY "a" LIMIT 2) UNION SELECT "b" FROM "u")"},
    {"UnionInsideIn", "SELECT n FROM k Where n in(Select n from v1 Union Select n from v2)  Order by n",
     R"(SELECT "n" FROM "k" WHERE "n" IN (SELECT "n" FROM "v1" UNION SELECT "n" FROM "v2") ORDER BY "n")"},
    {"ScalarSubquery", "SELECT (SELECT MAX(x) FROM u WHERE u.k = t.k) AS m FROM t",
     R"(SELECT (SELECT max("x") FROM "u" WHERE "u"."k" = "t"."k") AS "m" FROM "t")"},
    {"NotExists", "SELECT a FROM t WHERE NOT EXISTS (SELECT * FROM u WHERE u.a = t.a)",
     R"(SELECT "a" FROM "t" WHERE NOT EXISTS (SELECT * FROM "u" WHERE "u"."a" = "t"."a"))"},
    {"CommentsAndSemicolon", "SELECT a -- the key\n FROM /* the /* nested */ table */ t;", R"(SELECT "a" FROM "t")"},
    {"ParenthesisedQuery", "(SELECT a FROM t)", R"(SELECT "a" FROM "t")"},
    {"DistinctAggregates", "SELECT COUNT(DISTINCT k), SUM(DISTINCT q) FROM t",
     R"(SELECT count(DISTINCT "k"), tsql_sum(DISTINCT "q") FROM "t")"},
    {"OptionClauseDropped", "SELECT a FROM t OPTION (MAXDOP 1)", R"(SELECT "a" FROM "t")"},
    {"Variables", "SELECT @RESULT1, ? FROM t WHERE a = @P1", R"(SELECT @result1, ? FROM "t" WHERE "a" = @p1)"},
    {"KeywordsAnyCase", "sElEcT a fRoM t wHeRe b iS nOt NuLl", R"(SELECT "a" FROM "t" WHERE "b" IS NOT NULL)"},
    {"TabsAndLineBreaks", "SELECT\ta\r\nFROM\tt\nWHERE a = 'x'", R"(SELECT "a" FROM "t" WHERE "a" = 'x')"},
};
INSTANTIATE_TEST_SUITE_P(Select, StatementTest, testing::ValuesIn(kSelects), caseName);

const TextCase kNames[] = {
    {"Dbo", "SELECT * FROM dbo.aKala", R"(SELECT * FROM "aKala")"},
    {"Brackets", "SELECT [a b], [x]]y] FROM [dbo].[t t]", R"(SELECT "a b", "x]y" FROM "t t")"},
    {"DoubleQuotes", R"(SELECT "a""b" FROM t)", R"(SELECT "a""b" FROM "t")"},
    {"DatabaseDotDot", "SELECT * FROM torvelosecurity..Users", R"(SELECT * FROM "torvelosecurity"."Users")"},
    {"DatabaseDbo", "SELECT * FROM Dededizer.Dbo.vw_Factor", R"(SELECT * FROM "Dededizer"."vw_Factor")"},
    {"DatabaseBracketed", "SELECT * FROM [Common].[dbo].[aVemak]", R"(SELECT * FROM "Common"."aVemak")"},
    {"DatabaseWithBlanks", "select storedocno from Sale.. AutomaticDemandsEdits",
     R"(SELECT "storedocno" FROM "Sale"."AutomaticDemandsEdits")"},
    {"TempHash", "SELECT * FROM #t", R"(SELECT * FROM temp."#t")"},
    {"TempDbo", "SELECT * FROM dbo.#t", R"(SELECT * FROM temp."#t")"},
    {"TempTempdb", "SELECT * FROM tempdb..#t", R"(SELECT * FROM temp."#t")"},
    {"TempTempdbDbo", "SELECT * FROM tempdb.dbo.#t", R"(SELECT * FROM temp."#t")"},
    {"TempBracketed", "SELECT * FROM [dbo].[#t]", R"(SELECT * FROM temp."#t")"},
    {"ColumnOfTemp", "SELECT #t.a, tempdb..#t.b FROM #t", R"(SELECT "#t"."a", "#t"."b" FROM temp."#t")"},
    {"ThreePartColumn", "SELECT dbo.aKala.KalaCode FROM dbo.aKala", R"(SELECT "aKala"."KalaCode" FROM "aKala")"},
    {"FourPartColumn", "SELECT ProductPlanning.dbo.pFactory.Name FROM ProductPlanning.dbo.pFactory",
     R"(SELECT "ProductPlanning"."pFactory"."Name" FROM "ProductPlanning"."pFactory")"},
    {"PersianNames", "SELECT [تاريخ], نام FROM جدول", R"(SELECT "تاريخ", "نام" FROM "جدول")"},
    {"BracketedKeyword", "SELECT [Date], [Order] FROM [Table]", R"(SELECT "Date", "Order" FROM "Table")"},
};
INSTANTIATE_TEST_SUITE_P(Names, StatementTest, testing::ValuesIn(kNames), caseName);

const TextCase kDml[] = {
    {"InsertValues", "insert into #TAccess(Name,Sharh) values('It''s', N'نام')",
     R"(INSERT INTO temp."#TAccess" ("Name", "Sharh") VALUES ('It''s', 'نام'))"},
    {"InsertRowsWithoutInto", "INSERT t VALUES (1, -2.5), (NULL, 'x')",
     R"(INSERT INTO "t" VALUES (1, -2.5), (NULL, 'x'))"},
    {"InsertSelect", "INSERT INTO db..t (a) SELECT a FROM #s WHERE b = 'x'",
     R"(INSERT INTO "db"."t" ("a") SELECT "a" FROM temp."#s" WHERE "b" = 'x')"},
    {"InsertDefaultValues", "INSERT INTO t DEFAULT VALUES", R"(INSERT INTO "t" DEFAULT VALUES)"},
    {"InsertFunctionValue", "insert into C (a, d) VALUES (1, dbo.jtoday(GETDATE(),'short'))",
     R"(INSERT INTO "C" ("a", "d") VALUES (1, "jtoday"(getdate(), 'short')))"},
    {"Update", "Update aShomaresh Set Shomaresh2 =Shomaresh1, x = x + 1 Where Shomaresh2 Is Null",
     R"(UPDATE "aShomaresh" SET "Shomaresh2" = "Shomaresh1", "x" = tsql_add("x", 1) WHERE "Shomaresh2" IS NULL)"},
    {"UpdateCompoundAssignment", "UPDATE t SET n += 2, m -= 1", R"(UPDATE "t" SET "n" = tsql_add("n", 2), "m" = tsql_sub("m", 1))"},
    {"UpdateFromAliasedJoin",
     "UPDATE x SET x.Mandeh = r.M FROM aKala x INNER JOIN aRadif r ON r.KalaID = x.KalaSN WHERE r.Sanad = 5",
     R"(UPDATE "aKala" AS "x" SET "Mandeh" = "r"."M" FROM "aRadif" AS "r" WHERE ("r"."KalaID" = "x"."KalaSN") AND ("r"."Sanad" = CAST(5 AS NUMERIC)))"},
    {"UpdateTargetInsideJoins",
     "UPDATE aSanad SET Vaziyat = 4 FROM aRadifeSanad INNER JOIN aSanad ON aSanad.SanadSN = aRadifeSanad.SanadID "
     "LEFT JOIN aKala ON aKala.KalaSN = aRadifeSanad.KalaID",
     R"(UPDATE "aSanad" SET "Vaziyat" = 4 FROM "aRadifeSanad" LEFT JOIN "aKala" ON "aKala"."KalaSN" = "aRadifeSanad"."KalaID" WHERE "aSanad"."SanadSN" = "aRadifeSanad"."SanadID")"},
    {"UpdateTargetNotInFrom", "UPDATE t SET a = u.b FROM u WHERE t.id = u.id",
     R"(UPDATE "t" SET "a" = "u"."b" FROM "u" WHERE "t"."id" = "u"."id")"},
    {"UpdateTargetAloneInFrom", "UPDATE x SET a = 1 FROM dbo.t x WHERE x.b = 2",
     R"(UPDATE "t" AS "x" SET "a" = 1 WHERE "x"."b" = CAST(2 AS NUMERIC))"},
    {"Delete", "Delete From aLogs  WHERE Status = 4", R"(DELETE FROM "aLogs" WHERE "Status" = CAST(4 AS NUMERIC))"},
    {"DeleteWithoutFrom", "DELETE #t", R"(DELETE FROM temp."#t")"},
    {"DeleteJoinedByAlias",
     "DELETE x FROM aKarte x INNER JOIN aSanad s ON s.SN = x.SanadID WHERE s.Shomareh = 10",
     R"(DELETE FROM "aKarte" WHERE rowid IN (SELECT "x".rowid FROM "aKarte" AS "x" INNER JOIN "aSanad" AS "s" ON "s"."SN" = "x"."SanadID" WHERE "s"."Shomareh" = CAST(10 AS NUMERIC)))"},
    {"DeleteFromFrom", "DELETE FROM t FROM t JOIN u ON u.a = t.a",
     R"(DELETE FROM "t" WHERE rowid IN (SELECT "t".rowid FROM "t" INNER JOIN "u" ON "u"."a" = "t"."a"))"},
    {"Truncate", "TRUNCATE TABLE dbo.#T", R"(DELETE FROM temp."#T")"},
};
INSTANTIATE_TEST_SUITE_P(Dml, StatementTest, testing::ValuesIn(kDml), caseName);

const TextCase kDdl[] = {
    {"CreateTempTable", "Create table #TAccess(Name varchar(50) ,Sharh VARCHAR(50))",
     R"(CREATE TEMP TABLE "#TAccess" ("Name" VARCHAR(50) COLLATE TSQL, "Sharh" VARCHAR(50) COLLATE TSQL))"},
    {"IdentityPrimaryKey",
     "CREATE TABLE dbo.#U \r\n(TID int Identity(1,1) Primary key, \r\nUserName Varchar(200) , AccessID decimal(18,3) , [Enable] bit )",
     R"(CREATE TEMP TABLE "#U" ("TID" INTEGER PRIMARY KEY AUTOINCREMENT, "UserName" VARCHAR(200) COLLATE TSQL, "AccessID" DECIMAL_REAL(18,3), "Enable" BIT))"},
    {"BracketedTypesCollationFilegroup",
     "CREATE TABLE [dbo].[#ImportError] ( [TimeStamp] [timestamp] NOT NULL , [unid] [int] IDENTITY (1, 1) NOT NULL ,  "
     "[Message] [varchar] (6000) COLLATE SQL_Latin1_General_CP1256_CI_AS NOT NULL   ) ON [PRIMARY]",
     R"(CREATE TEMP TABLE "#ImportError" ("TimeStamp" TIMESTAMP NOT NULL DEFAULT (randomblob(8)), "unid" INTEGER PRIMARY KEY AUTOINCREMENT, "Message" VARCHAR(6000) COLLATE TSQL NOT NULL))"},
    {"TrailingComma", "Create Table #K  (   KalaCode varchar(10),   Price decimal(18,3), )",
     R"(CREATE TEMP TABLE "#K" ("KalaCode" VARCHAR(10) COLLATE TSQL, "Price" DECIMAL_REAL(18,3)))"},
    {"TempdbTable", "Create Table tempdb..#T( sanadid Decimal(18,3))", R"(CREATE TEMP TABLE "#T" ("sanadid" DECIMAL_REAL(18,3)))"},
    {"TypeMapping",
     "CREATE TABLE t (a nvarchar(max), b ntext, c nchar(2), d float, e real, f datetime, g smallint, h tinyint, "
     "i bigint, j money, k uniqueidentifier, l text, m char(3), n numeric(18, 0), o double precision, p sysname, "
     "q varbinary(max), r date)",
     R"(CREATE TABLE "t" ("a" NVARCHAR COLLATE TSQL, "b" NTEXT COLLATE TSQL, "c" NCHAR(2) COLLATE TSQL, "d" REAL, "e" REAL, "f" DATETIME, "g" SMALLINT, "h" TINYINT, "i" BIGINT, "j" MONEY_REAL, "k" VARCHAR(36) COLLATE TSQL, "l" TEXT COLLATE TSQL, "m" CHAR(3) COLLATE TSQL, "n" NUMERIC_REAL(18,0), "o" REAL, "p" NVARCHAR(128) COLLATE TSQL, "q" VARBINARY, "r" DATE))"},
    {"ColumnConstraints",
     "CREATE TABLE Common.dbo.aKala (KalaSN decimal(18,3) NOT NULL CONSTRAINT PK_aKala PRIMARY KEY CLUSTERED, "
     "Code varchar(10) NOT NULL UNIQUE, Dsc nvarchar(100) NULL DEFAULT (N''), "
     "GroupID decimal(18,3) REFERENCES dbo.aGroup (GroupSN) ON DELETE NO ACTION, Qty int DEFAULT ((0)) CHECK (Qty >= 0), "
     "IDate datetime CONSTRAINT DF_IDate DEFAULT getdate(), Neg int DEFAULT -1)",
     R"(CREATE TABLE "Common"."aKala" ("KalaSN" DECIMAL_REAL(18,3) NOT NULL PRIMARY KEY, "Code" VARCHAR(10) COLLATE TSQL NOT NULL UNIQUE, "Dsc" NVARCHAR(100) COLLATE TSQL DEFAULT (''), "GroupID" DECIMAL_REAL(18,3) REFERENCES "aGroup" ("GroupSN") ON DELETE NO ACTION, "Qty" INT DEFAULT (0) CHECK ("Qty" >= CAST(0 AS NUMERIC)), "IDate" DATETIME DEFAULT (getdate()), "Neg" INT DEFAULT (-1)))"},
    {"TableConstraints",
     "CREATE TABLE t (a int, b varchar(5), c decimal(18,3), CONSTRAINT PK_t PRIMARY KEY CLUSTERED (a ASC, b DESC) "
     "WITH (PAD_INDEX = OFF) ON [PRIMARY], UNIQUE NONCLUSTERED (c), CONSTRAINT FK_t FOREIGN KEY (c) "
     "REFERENCES dbo.u (cc) ON DELETE CASCADE ON UPDATE SET NULL, CHECK (a > 0)) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
     R"(CREATE TABLE "t" ("a" INT, "b" VARCHAR(5) COLLATE TSQL, "c" DECIMAL_REAL(18,3), PRIMARY KEY ("a" ASC, "b" DESC), UNIQUE ("c"), FOREIGN KEY ("c") REFERENCES "u" ("cc") ON DELETE CASCADE ON UPDATE SET NULL, CHECK ("a" > CAST(0 AS NUMERIC))))"},
    // SQLite's AUTOINCREMENT needs the column to be the primary key; with another key the
    // column is a plain integer.
    {"IdentityBesideOtherKey", "CREATE TABLE t (id int IDENTITY(1,1) NOT NULL, code varchar(5) PRIMARY KEY)",
     R"(CREATE TABLE "t" ("id" INT NOT NULL, "code" VARCHAR(5) COLLATE TSQL PRIMARY KEY))"},
    {"IdentityKeyAsTableConstraint", "CREATE TABLE t (id int IDENTITY(1,1) NOT NULL, v int, CONSTRAINT PK PRIMARY KEY (id))",
     R"(CREATE TABLE "t" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "v" INT))"},
    {"CreateView", "CREATE VIEW dbo.vw_K AS SELECT KalaSN, Code + ' - ' + Dsc AS Name FROM aKala WHERE IsActive = 1",
     R"(CREATE VIEW "vw_K" AS SELECT "KalaSN", tsql_arith('++', "Code", ' - ', "Dsc") COLLATE TSQL AS "Name" FROM "aKala" WHERE "IsActive" = CAST(1 AS NUMERIC))"},
    {"CreateViewWithColumns", "CREATE VIEW v (a, b) WITH SCHEMABINDING AS SELECT x, y FROM t",
     R"(CREATE VIEW "v" ("a", "b") AS SELECT "x", "y" FROM "t")"},
    {"CreateIndexWithInclude",
     "CREATE NONCLUSTERED INDEX IX_R ON dbo.aRadif (KalaID, Date DESC) INCLUDE (Meghdar) WITH (FILLFACTOR = 90) ON [PRIMARY]",
     R"(CREATE INDEX "IX_R" ON "aRadif" ("KalaID", "Date" DESC, "Meghdar"))"},
    {"CreateUniqueIndexOnTemp", "CREATE UNIQUE CLUSTERED INDEX ix ON #t (a) INCLUDE (b)",
     R"(CREATE UNIQUE INDEX temp."ix" ON "#t" ("a"))"},
    {"CreateFilteredIndexInDatabase", "CREATE INDEX ix ON Common..t (a) WHERE b IS NOT NULL",
     R"(CREATE INDEX "Common"."ix" ON "t" ("a") WHERE "b" IS NOT NULL)"},
    {"DropTableIfExists", "DROP TABLE IF EXISTS dbo.t", R"(DROP TABLE IF EXISTS "t")"},
    {"DropTempTable", "drop table tempdb..#x", R"(DROP TABLE temp."#x")"},
    {"DropView", "DROP VIEW Vemak.dbo.v", R"(DROP VIEW "Vemak"."v")"},
    {"DropIndexOfTable", "DROP INDEX t.ix", R"(DROP INDEX "ix")"},
    {"DropIndexOn", "DROP INDEX ix ON dbo.t", R"(DROP INDEX "ix")"},
};
INSTANTIATE_TEST_SUITE_P(Ddl, StatementTest, testing::ValuesIn(kDdl), caseName);

const TextCase kSchemaMode[] = {
    {"TableIfNotExists", "CREATE TABLE t (a int)", R"(CREATE TABLE IF NOT EXISTS "t" ("a" INT))"},
    {"TempTableIfNotExists", "CREATE TABLE #t (a int)", R"(CREATE TEMP TABLE IF NOT EXISTS "#t" ("a" INT))"},
    {"IndexIfNotExists", "CREATE UNIQUE INDEX ix ON t (a)", R"(CREATE UNIQUE INDEX IF NOT EXISTS "ix" ON "t" ("a"))"},
    {"ViewUnchanged", "CREATE VIEW v AS SELECT a FROM t", R"(CREATE VIEW "v" AS SELECT "a" FROM "t")"},
};
INSTANTIATE_TEST_SUITE_P(SchemaMode, SchemaStatementTest, testing::ValuesIn(kSchemaMode), caseName);

const TextCase kExpressions[] = {
    {"Add", "a + 1", R"(tsql_add("a", 1))"},
    {"TextPlusText", "'x' + N'y'", "tsql_add('x', 'y')"},
    {"Precedence", "a + b * c - d / e % f", R"(tsql_arith('+-', "a", tsql_mul("b", "c"), tsql_arith('/%', "d", "e", "f")))"},
    {"Parentheses", "(a + b) * c", R"(tsql_mul((tsql_add("a", "b")), "c"))"},
    {"NegateColumn", "-a", R"(tsql_neg("a"))"},
    {"NegativeLiteral", "-5", "-5"},
    {"DoubleNegativeLiteral", "- -5", "5"},
    {"UnaryPlus", "+a", R"("a")"},
    {"Bitwise", "a & 1 | ~b", R"((("a" & 1) | (~"b")))"},
    {"Isnull", "ISNULL(a, 0)", R"(ifnull("a", 0))"},
    {"NativeFunctions", "COALESCE(UPPER(a), LOWER(b), NULLIF(c, ''))", R"(coalesce(upper("a"), lower("b"), nullif("c", '')))"},
    {"TextFunctions",
     "LEN(RTRIM(LTRIM(s))) + LEFT(d, 2) + RIGHT(d, 2) + SUBSTRING(s, 3, 2) + REPLACE(s, 'a', 'b') + REPLICATE('0', 2) + SPACE(1) + STR(n, 10, 2)",
     R"(tsql_arith('+++++++', tsql_len(tsql_rtrim(tsql_ltrim("s"))), tsql_left("d", 2), tsql_right("d", 2), tsql_substring("s", 3, 2), tsql_replace("s", 'a', 'b'), tsql_replicate('0', 2), tsql_space(1), tsql_str("n", 10, 2)))"},
    {"SearchFunctions", "CHARINDEX('-', s, 2) + PATINDEX('%[0-9]%', s) + ISNUMERIC(s)",
     R"(tsql_arith('++', tsql_charindex('-', "s", 2), tsql_patindex('%[0-9]%', "s"), tsql_isnumeric("s")))"},
    {"NumberFunctions", "FLOOR(x) + CEILING(x) + ROUND(x, 3, 1) + ABS(x) + SIGN(x) + POWER(x, 2)",
     R"(tsql_arith('+++++', tsql_floor("x"), tsql_ceiling("x"), tsql_round("x", 3, 1), tsql_abs("x"), tsql_sign("x"), tsql_power("x", 2)))"},
    {"DateFunctions", "YEAR(d) + MONTH(d) + DAY(GETDATE())", R"(tsql_arith('++', tsql_year("d"), tsql_month("d"), tsql_day(getdate())))"},
    {"DatePartAbbreviations", "DATEPART(dd, d) + DATEPART(mm, d) + DATEPART(yy, d) + DATEPART(yyyy, d)",
     R"(tsql_arith('+++', tsql_datepart('day', "d"), tsql_datepart('month', "d"), tsql_datepart('year', "d"), tsql_datepart('year', "d")))"},
    {"DatePartShortAbbreviations", "DATEPART(d, x) + DATEPART(m, x) + DATEPART(hh, x) + DATEPART(mi, x) + DATEPART(ss, x)",
     R"(tsql_arith('++++', tsql_datepart('day', "x"), tsql_datepart('month', "x"), tsql_datepart('hour', "x"), tsql_datepart('minute', "x"), tsql_datepart('second', "x")))"},
    {"DateAddDiffName", "DATEADD(Day, -1, GETDATE()) + DATEDIFF(MONTH, a, b) + DATENAME(weekday, d)",
     R"(tsql_arith('++', tsql_dateadd('day', -1, getdate()), tsql_datediff('month', "a", "b"), tsql_datename('weekday', "d")))"},
    {"ServerFunctions", "Host_Name() + OBJECT_ID('tempdb..#x') + NEWID() + CURRENT_TIMESTAMP",
     "tsql_arith('+++', host_name(), object_id('tempdb..#x'), newid(), getdate())"},
    {"UserFunctions", "dbo.FDate(dbo.JToday(CONVERT(char(10), aSanad.IDate, 20),'SHORT' ))",
     R"("FDate"("JToday"(tsql_convert('char(10)', "aSanad"."IDate", 20), 'SHORT')))"},
    {"UnknownFunctionPassesThrough", "DATALENGTH(x)", R"("DATALENGTH"("x"))"},
    {"QualifiedNameIsUserFunction", "dbo.Left(x)", R"("Left"("x"))"},
    {"Cast", "CAST(x AS DECIMAL(18, 3))", R"(tsql_convert('decimal(18,3)', "x", NULL))"},
    {"CastToBracketedType", "CAST(x AS [int])", R"(tsql_convert('int', "x", NULL))"},
    {"Convert", "CONVERT(varchar, n)", R"(tsql_convert('varchar', "n", NULL))"},
    {"ConvertWithStyle", "CONVERT(char(12), GETDATE(), 20)", "tsql_convert('char(12)', getdate(), 20)"},
    {"NestedConvert", "CONVERT(varchar(10), CONVERT(datetime, CAST(d AS nvarchar(max)), 111), 112)",
     R"(tsql_convert('varchar(10)', tsql_convert('datetime', tsql_convert('nvarchar(max)', "d", NULL), 111), 112))"},
    {"ApostropheInLiteral", "'It''s'", "'It''s'"},
    {"NationalLiteral", "N'مقدار ''ب'''", "'مقدار ''ب'''"},
    {"LiteralIsNeverSql", "'; DROP TABLE t; --' + '/* x */' + '[a]' + '\"b\"'",
     "tsql_arith('+++', '; DROP TABLE t; --', '/* x */', '[a]', '\"b\"')"},
    {"Numbers", "12.101 + .5 + 1e3 + 030101", "tsql_arith('+++', 12.101, .5, 1e3, 030101)"},
    {"Hex", "0x1F + 0xABC", "tsql_add(X'1F', X'0ABC')"},
    {"Null", "NULL", "NULL"},
    {"SearchedCase", "CASE WHEN a > 1 THEN 'x' WHEN a IS NULL THEN NULL ELSE 'z' END",
     R"(CASE WHEN "a" > CAST(1 AS NUMERIC) THEN 'x' WHEN "a" IS NULL THEN NULL ELSE 'z' END)"},
    {"SimpleCaseOnNumbers", "Case t.Res1f When 1 Then 'بسته' ELSE 'باز' End",
     R"(CASE "t"."Res1f" WHEN CAST(1 AS NUMERIC) THEN 'بسته' ELSE 'باز' END)"},
    {"SimpleCaseOnComputedText", "CASE LEFT(c, 1) WHEN 'a' THEN 1 END", R"(CASE tsql_left("c", 1) COLLATE TSQL WHEN 'a' THEN 1 END)"},
    {"VariablesLowerCase", "@P1 + @Total", "tsql_add(@p1, @total)"},
    {"Positional", "? + ?", "tsql_add(?, ?)"},
    {"SystemVariables", "@@ROWCOUNT + @@IDENTITY", "tsql_add(changes(), last_insert_rowid())"},
    {"QualifiedStar", "t.*", R"("t".*)"},
    {"SubqueryWithTop", "(SELECT TOP 1 x FROM t ORDER BY y DESC)", R"((SELECT "x" FROM "t" ORDER BY "y" DESC LIMIT 1))"},
    {"ExplicitCollationDropped", "a COLLATE Arabic_CI_AS", R"("a")"},
    {"CountStar", "COUNT(*)", "count(*)"},
};
INSTANTIATE_TEST_SUITE_P(Expression, ExpressionTest, testing::ValuesIn(kExpressions), caseName);

const TextCase kConditions[] = {
    // A text column compared with a bare number compares as numbers, as on the server.
    {"ColumnAgainstNumber", "ZaribDate >= 030101", R"("ZaribDate" >= CAST(030101 AS NUMERIC))"},
    {"NumberOnTheLeft", "1 < x", R"(CAST(1 AS NUMERIC) < "x")"},
    {"NegativeNumber", "Status2  <> -1", R"("Status2" <> CAST(-1 AS NUMERIC))"},
    {"NumberAgainstNumber", "1 <> 1", "1 <> 1"},
    {"ColumnAgainstColumn", "Shomaresh1 <> Mojoodi", R"("Shomaresh1" <> "Mojoodi")"},
    {"ColumnAgainstText", "PreferenceKey = 'x'", R"("PreferenceKey" = 'x')"},
    {"ParenthesisedColumn", "(x) = 'a'", R"(("x") = 'a')"},
    // With no column on either side, the comparison itself takes the server's collation.
    {"FunctionAgainstText", "ISNULL(Reserve1,'0')='1.101'", R"(ifnull("Reserve1", '0') COLLATE TSQL = '1.101')"},
    {"TextAgainstText", "'a' = 'A '", "'a' COLLATE TSQL = 'A '"},
    {"VariableAgainstText", "@p <> ''", "@p COLLATE TSQL <> ''"},
    {"ComputedAgainstComputed", "a + 'x' = b + 'y'", R"(tsql_add("a", 'x') COLLATE TSQL = tsql_add("b", 'y'))"},
    {"FunctionAgainstNumber", "LEFT(Date, 2) = 02", R"(tsql_left("Date", 2) = CAST(02 AS NUMERIC))"},
    {"FunctionAgainstColumn", "LEFT(a, 2) = b", R"(tsql_left("a", 2) = "b")"},
    {"SubqueryAgainstNumber", "(Select Count(*) From t) > 0", R"((SELECT count(*) FROM "t") > CAST(0 AS NUMERIC))"},
    {"AgainstNull", "Fk = null AND @x = NULL", R"("Fk" = NULL AND @x = NULL)"},
    {"NotLessNotGreater", "a !< 5 AND b !> c AND d != e",
     R"("a" >= CAST(5 AS NUMERIC) AND "b" <= "c" AND "d" != "e")"},
    // SQLite compares x IN (list) with the affinity of x alone; a list of rows carries the
    // numbers' affinity to x.
    {"InNumbers", "TarakoneshID NOT IN (80,81)",
     R"("TarakoneshID" NOT IN (VALUES (CAST(80 AS NUMERIC)), (CAST(81 AS NUMERIC))))"},
    {"InTextsOnColumn", "Code IN ('a', 'b')", R"("Code" IN ('a', 'b'))"},
    {"InTextsOnComputed", "LEFT(Code, 1) IN ('a', N'b')", R"(tsql_left("Code", 1) COLLATE TSQL IN ('a', 'b'))"},
    {"NumberInColumns", "5 IN (a, b)", R"(CAST(5 AS NUMERIC) IN ("a", "b"))"},
    {"InSubquery", "k IN (SELECT k FROM t)", R"("k" IN (SELECT "k" FROM "t"))"},
    {"ComputedInComputedSubquery", "LEFT(c, 2) IN (SELECT LEFT(d, 2) FROM t)",
     R"(tsql_left("c", 2) COLLATE TSQL IN (SELECT tsql_left("d", 2) FROM "t"))"},
    {"BetweenNumbers", "TarakoneshID BETWEEN 1 AND 79", R"("TarakoneshID" BETWEEN CAST(1 AS NUMERIC) AND CAST(79 AS NUMERIC))"},
    {"NumberBetweenColumns", "020101 Between  v.Fdate AND  v.Tdate", R"(CAST(020101 AS NUMERIC) BETWEEN "v"."Fdate" AND "v"."Tdate")"},
    {"ComputedNotBetweenTexts", "LEFT(d, 2) NOT BETWEEN '01' AND '05'", R"(tsql_left("d", 2) COLLATE TSQL NOT BETWEEN '01' AND '05')"},
    {"ColumnBetweenTexts", "d BETWEEN '01' AND '05'", R"("d" BETWEEN '01' AND '05')"},
    {"Like", "Dsc like'%شير%' OR Code NOT LIKE 'a!%%' ESCAPE '!'", R"("Dsc" LIKE '%شير%' OR "Code" NOT LIKE 'a!%%' ESCAPE '!')"},
    {"IsNull", "a IS NULL AND b Is Not Null", R"("a" IS NULL AND "b" IS NOT NULL)"},
    {"NotAndOr", "NOT (a = 1 OR b = 2) AND c = 3 OR NOT d = 4",
     R"(NOT ("a" = CAST(1 AS NUMERIC) OR "b" = CAST(2 AS NUMERIC)) AND "c" = CAST(3 AS NUMERIC) OR NOT "d" = CAST(4 AS NUMERIC))"},
    {"Exists", "EXISTS (SELECT 1 FROM t WHERE t.a = x.a)", R"(EXISTS (SELECT 1 FROM "t" WHERE "t"."a" = "x"."a"))"},
    // A screen passes "Where ... ORDER BY ..." as its condition; both parts are kept.
    {"LeadingWhereTrailingOrderBy", "Where TarakoneshID IN (105,116) ORDER BY Tartib",
     R"("TarakoneshID" IN (VALUES (CAST(105 AS NUMERIC)), (CAST(116 AS NUMERIC))) ORDER BY "Tartib")"},
    {"Positionals", "a = ? AND b = ?", R"("a" = ? AND "b" = ?)"},
    {"Comment", "a = 1 -- only active", R"("a" = CAST(1 AS NUMERIC))"},
};
INSTANTIATE_TEST_SUITE_P(Condition, ConditionTest, testing::ValuesIn(kConditions), caseName);

const TextCase kOrderBys[] = {
    {"Descending", "aLogs.LogSN Desc", R"("aLogs"."LogSN" DESC)"},
    {"Several", "Sal desc, Mah desc, Version", R"("Sal" DESC, "Mah" DESC, "Version")"},
    {"ComputedAndOrdinal", "Left(GorooheKalaCode,2), 1", R"(tsql_left("GorooheKalaCode", 2) COLLATE TSQL, 1)"},
    {"LeadingOrderBy", "ORDER BY a + b ASC", R"(tsql_add("a", "b") COLLATE TSQL ASC)"},
    {"Ascending", "shExpiredate Asc,KarteShenasaeeSN1 Asc", R"("shExpiredate" ASC, "KarteShenasaeeSN1" ASC)"},
    {"Case", "CASE WHEN a = 1 THEN 0 ELSE 1 END", R"(CASE WHEN "a" = CAST(1 AS NUMERIC) THEN 0 ELSE 1 END COLLATE TSQL)"},
    {"BracketedPersian", "[تاريخ] DESC", R"("تاريخ" DESC)"},
};
INSTANTIATE_TEST_SUITE_P(OrderBy, OrderByTest, testing::ValuesIn(kOrderBys), caseName);

}  // namespace
}  // namespace vemak::tsql
