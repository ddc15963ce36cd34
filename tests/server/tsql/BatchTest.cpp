// What a batch becomes beyond SQL text: typed statements for the executor, procedure
// calls, what each statement reads, the "?" markers, and the errors for what is refused.

#include "server/tsql/Translator.h"

#include "platform/base/Decimal.h"
#include "platform/sqltext/TopPrefix.h"
#include "server/tsql/Emitter.h"

#include <gtest/gtest.h>

namespace vemak::tsql {
namespace {

// Maps each top-level statement's kind to its name so that a batch's shape compares as one list;
// statements inside branches need a separate call on thenBranch or elseBranch.
QStringList kinds(const std::vector<Stmt> &statements)
{
    // Indexed by the kind's integer value, so these 13 names must stay in the order of the kind's
    // enumerators, from Sql to NoOp.
    static const char *const names[] = {"Sql", "Declare", "SetVar", "SelectAssign", "If", "While", "Exec",
                                        "Use", "BeginTran", "CommitTran", "RollbackTran", "Return", "NoOp"};
    QStringList out;
    for (const Stmt &s : statements)
        out.append(QString::fromLatin1(names[int(s.kind)]));
    return out;
}

// Text with no semicolons splits into three statements, and the variable that the assignment fills
// is then read by the last query.
TEST(Batch, DeclareSelectAssignThenQuery)
{
    const Batch b = translate(
        " declare @p VARCHAR(8000) select @p=PrefVarCharValue from Preferences where PreferenceKey = "
        "'PreventManualInsert' And PrefInt1Value = 1  And PrefState = 1 SELECT col1 FROM ( SELECT col1 from "
        "dbo.ator(@p)  )t WHERE CONVERT(DECIMAL(18,3),Col1)=12.101");
    // With no separators the parser must find each statement's end itself: DECLARE ends after its
    // type, and the assignment ends where the second SELECT begins.
    ASSERT_EQ(kinds(b.statements), (QStringList{"Declare", "SelectAssign", "Sql"}));
    const Stmt &declare = b.statements[0];
    EXPECT_EQ(declare.vars, QStringList{"@p"});
    // Declared types come back in lowercase.
    EXPECT_EQ(declare.declaredTypes, QStringList{"varchar(8000)"});
    EXPECT_EQ(declare.initialized, std::vector<bool>{false});
    // A DECLARE with no initial values has no SQL to run.
    EXPECT_TRUE(declare.sql.sql.empty());
    const Stmt &assign = b.statements[1];
    EXPECT_EQ(assign.vars, QStringList{"@p"});
    // Only the right-hand sides remain as columns. Names are double-quoted, the dbo schema is
    // dropped, and integer literals in comparisons are cast to NUMERIC.
    EXPECT_EQ(assign.sql.sql,
              R"(SELECT "PrefVarCharValue" FROM "Preferences" WHERE "PreferenceKey" = 'PreventManualInsert' AND "PrefInt1Value" = CAST(1 AS NUMERIC) AND "PrefState" = CAST(1 AS NUMERIC))");
    // The assigned values go to variables, not to the client, so no rows are returned; @p is
    // written here, not read, so variables stays empty.
    EXPECT_FALSE(assign.sql.returnsRows);
    EXPECT_TRUE(assign.sql.variables.isEmpty());
    const Stmt &query = b.statements[2];
    EXPECT_TRUE(query.sql.returnsRows);
    // variables lists what a statement reads, here the @p passed to the function.
    EXPECT_EQ(query.sql.variables, QStringList{"@p"});
    EXPECT_EQ(query.sql.objects, QStringList{});  // a table-valued function is no table
    // CONVERT becomes a tsql_convert call that takes the type as text and NULL for the missing
    // style; the derived table gets an explicit AS alias.
    EXPECT_EQ(query.sql.sql,
              R"(SELECT "col1" FROM (SELECT "col1" FROM "ator"(@p)) AS "t" WHERE tsql_convert('decimal(18,3)', "Col1", NULL) = CAST(12.101 AS NUMERIC))");
}

TEST(Batch, DeclareWithInitialValues)
{
    // Mixes declarations with and without values, an AS, a space before the length and a
    // capitalised name.
    const Batch b = translate("DECLARE @a int = 5, @B AS varchar (10), @c decimal(18, 3) = @a * 2");
    ASSERT_EQ(kinds(b.statements), QStringList{"Declare"});
    const Stmt &s = b.statements[0];
    // Variable names are lowercased, so @B becomes @b.
    EXPECT_EQ(s.vars, (QStringList{"@a", "@b", "@c"}));
    EXPECT_EQ(s.declaredTypes, (QStringList{"int", "varchar(10)", "decimal(18,3)"}));
    // One flag per variable, in declaration order, marks which ones carry a value.
    EXPECT_EQ(s.initialized, (std::vector<bool>{true, false, true}));
    // The SELECT holds one column per true flag, in order: 5 for @a, then @a * 2 as tsql_mul for
    // @c; @b has no column.
    EXPECT_EQ(s.sql.sql, "SELECT 5, tsql_mul(@a, 2)");
    // @a counts as read because @c's initial value uses it, even though the same statement
    // declares it.
    EXPECT_EQ(s.sql.variables, QStringList{"@a"});
}

TEST(Batch, SetAndSelectAssign)
{
    // SET @n += 1 and the SELECT that follows are split without a semicolon.
    const Batch b = translate("SET @Total = (SELECT SUM(q) FROM t); SET @n += 1 "
                              "SELECT TOP 1 @a = x, @B = y + 1 FROM t ORDER BY z");
    ASSERT_EQ(kinds(b.statements), (QStringList{"SetVar", "SetVar", "SelectAssign"}));
    EXPECT_EQ(b.statements[0].vars, QStringList{"@total"});
    // A SET whose value is a sub-query wraps it in an outer SELECT so that it yields one column;
    // SUM becomes tsql_sum.
    EXPECT_EQ(b.statements[0].sql.sql, R"(SELECT (SELECT tsql_sum("q") FROM "t"))");
    EXPECT_EQ(b.statements[0].sql.objects, QStringList{"t"});
    // The compound += becomes a read of @n plus 1.
    EXPECT_EQ(b.statements[1].sql.sql, "SELECT tsql_add(@n, 1)");
    EXPECT_EQ(b.statements[1].sql.variables, QStringList{"@n"});
    EXPECT_EQ(b.statements[2].vars, (QStringList{"@a", "@b"}));
    // TOP 1 becomes a LIMIT 1 placed after ORDER BY.
    EXPECT_EQ(b.statements[2].sql.sql, R"(SELECT "x", tsql_add("y", 1) FROM "t" ORDER BY "z" LIMIT 1)");
}

TEST(Batch, IfElseWithBlocks)
{
    // A BEGIN...END block forms the THEN branch. The ELSE takes the single statement up to the
    // semicolon, and RETURN then stands at the top level.
    const Batch b = translate("IF EXISTS (SELECT * FROM t WHERE a = @x)\n"
                              "BEGIN\n"
                              "  UPDATE t SET b = 1 WHERE a = @x\n"
                              "  SELECT 'updated'\n"
                              "END\n"
                              "ELSE\n"
                              "  INSERT INTO t (a, b) VALUES (@x, 1);\n"
                              "RETURN");
    // An IF holds its branches inside itself, so the top level sees only If and Return.
    ASSERT_EQ(kinds(b.statements), (QStringList{"If", "Return"}));
    const Stmt &s = b.statements[0];
    // The condition runs as a SELECT that yields 1 or 0, which is why it returns no rows to the
    // client.
    EXPECT_EQ(s.sql.sql, R"(SELECT CASE WHEN (EXISTS (SELECT * FROM "t" WHERE "a" = @x)) THEN 1 ELSE 0 END)");
    EXPECT_FALSE(s.sql.returnsRows);
    EXPECT_EQ(s.sql.variables, QStringList{"@x"});
    ASSERT_EQ(kinds(s.thenBranch), (QStringList{"Sql", "Sql"}));
    EXPECT_EQ(s.thenBranch[0].sql.sql, R"(UPDATE "t" SET "b" = 1 WHERE "a" = @x)");
    // The bare SELECT inside the block still sends its row to the client.
    EXPECT_TRUE(s.thenBranch[1].sql.returnsRows);
    ASSERT_EQ(kinds(s.elseBranch), QStringList{"Sql"});
    EXPECT_EQ(s.elseBranch[0].sql.sql, R"(INSERT INTO "t" ("a", "b") VALUES (@x, 1))");
    // A RETURN with no value carries no SQL.
    EXPECT_TRUE(b.statements[1].sql.sql.empty());
}

TEST(Batch, IfObjectIdThenDropAndCreate)
{
    // An IF without BEGIN takes only the next statement, so the CREATE after the DROP stands
    // outside it.
    const Batch b = translate("if (select object_id('tempdb.dbo.#UserAccess')) is not null drop table dbo.#UserAccess "
                              "CREATE TABLE dbo.#UserAccess (TID int Identity(1,1) Primary key, UserID INT)");
    ASSERT_EQ(kinds(b.statements), (QStringList{"If", "Sql"}));
    EXPECT_EQ(b.statements[0].sql.sql,
              "SELECT CASE WHEN ((SELECT object_id('tempdb.dbo.#UserAccess')) IS NOT NULL) THEN 1 ELSE 0 END");
    ASSERT_EQ(b.statements[0].thenBranch.size(), 1u);
    // A # name outside a string goes to the temp schema, whatever database and schema prefixed it.
    EXPECT_EQ(b.statements[0].thenBranch[0].sql.sql, R"(DROP TABLE temp."#UserAccess")");
    EXPECT_TRUE(b.statements[0].elseBranch.empty());
    // CREATE TABLE of a # name is reported as a temporary table.
    EXPECT_EQ(b.statements[1].sql.creates, ObjectKind::TempTable);
}

TEST(Batch, WhileLoop)
{
    const Batch b = translate("WHILE @i < 10 BEGIN SET @i = @i + 1 END");
    ASSERT_EQ(kinds(b.statements), QStringList{"While"});
    // The loop condition has the same 1-or-0 form as an IF condition, and the loop body sits in
    // thenBranch.
    EXPECT_EQ(b.statements[0].sql.sql, "SELECT CASE WHEN (@i < CAST(10 AS NUMERIC)) THEN 1 ELSE 0 END");
    ASSERT_EQ(kinds(b.statements[0].thenBranch), QStringList{"SetVar"});
}

TEST(Batch, SessionStatements)
{
    // Session settings and PRINT become NoOp, and a transaction name after BEGIN TRANSACTION or
    // ROLLBACK TRAN is accepted. Without semicolons, each statement still ends where the next
    // keyword starts.
    const Batch b = translate("SET NOCOUNT ON; BEGIN TRAN; DELETE FROM t; COMMIT TRANSACTION; "
                              "BEGIN TRANSACTION x ROLLBACK TRAN x SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED "
                              "SET DATEFORMAT ymd USE [Common] PRINT 'done' RETURN 5");
    EXPECT_EQ(kinds(b.statements), (QStringList{"NoOp", "BeginTran", "Sql", "CommitTran", "BeginTran", "RollbackTran",
                                                "NoOp", "NoOp", "Use", "NoOp", "Return"}));
    // The brackets around the database name are removed.
    EXPECT_EQ(b.statements[8].database, "Common");
    // A RETURN value is computed by a one-column SELECT.
    EXPECT_EQ(b.statements[10].sql.sql, "SELECT 5");
}

// ---------------------------------------------------------------------------------------
// EXEC

// An argument as text: [@name=]kind:value[ out].
QString describe(const ExecArg &a)
{
    QString s = a.paramName.isEmpty() ? QString() : a.paramName + u'=';
    switch (a.kind) {
    case ExecArg::Kind::Literal:
        // Null is tested before the type, so a null literal reads just "null". The stored type
        // then tells integers, decimals and strings apart. Any other type shows as "?:" with its
        // type name, which no expected string contains, so the comparison fails and names that
        // type.
        if (a.literal.isNull())
            s += u"null"_qs;
        else if (a.literal.metaType() == QMetaType::fromType<qint64>())
            s += u"int:"_qs + QString::number(a.literal.toLongLong());
        else if (a.literal.metaType() == QMetaType::fromType<Decimal>())
            s += u"dec:"_qs + a.literal.value<Decimal>().toString();
        else if (a.literal.metaType() == QMetaType::fromType<QString>())
            s += u"str:"_qs + a.literal.toString();
        else
            s += u"?:"_qs + QString::fromLatin1(a.literal.typeName());
        break;
    case ExecArg::Kind::Variable:
        s += u"var:"_qs + a.variable;
        break;
    case ExecArg::Kind::Positional:
        s += u"pos:"_qs + QString::number(a.positional);
        break;
    case ExecArg::Kind::Default:
        s += u"default"_qs;
        break;
    }
    // The output flag goes last, as " out" after the value.
    return a.output ? s + u" out"_qs : s;
}

// One EXEC case: its text, the expected database and procedure, the variable that receives the
// return code, and each argument as describe writes it. Empty strings mean none.
struct ExecCase {
    const char *name;
    const char *tsql;
    const char *database;
    const char *procedure;
    const char *returnVar;
    QStringList args;
};

class ExecTest : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecTest, Call)
{
    const ExecCase &c = GetParam();
    const Batch b = translate(QString::fromUtf8(c.tsql));
    // Each case must translate to exactly one Exec statement.
    ASSERT_EQ(kinds(b.statements), QStringList{"Exec"});
    const Stmt &s = b.statements[0];
    EXPECT_EQ(s.procDatabase, QString::fromUtf8(c.database));
    EXPECT_EQ(s.procName, QString::fromUtf8(c.procedure));
    EXPECT_EQ(s.returnVar, QString::fromUtf8(c.returnVar));
    QStringList args;
    for (const ExecArg &a : s.args)
        args.append(describe(a));
    EXPECT_EQ(args, c.args);
    // A call is described only by its fields, with no SQL text.
    EXPECT_TRUE(s.sql.sql.empty());
    // A call's databases list holds only the database named before the procedure, or nothing when
    // none is named.
    const QStringList databases = *c.database ? QStringList{QString::fromUtf8(c.database)} : QStringList{};
    EXPECT_EQ(s.sql.databases, databases);
}

// A dot makes a number a decimal that keeps its written scale (2.50, 0.000), and no dot makes it
// an integer (14, +7 as 7). Parameter and variable names are lowercased, and the schema or an
// empty schema between dots is dropped. A bare word becomes a string, "?" markers are numbered
// from 0, and a doubled apostrophe becomes one.
const ExecCase kExecs[] = {
    {"NoArguments", "exec dbo.sp_CloseRadifeMojavez", "", "sp_CloseRadifeMojavez", "", {}},
    {"OutputVariable", "EXEC SP_CheckPermitSaleISS 1.101,14, @RESULT1  output", "", "SP_CheckPermitSaleISS", "",
     {"dec:1.101", "int:14", "var:@result1 out"}},
    {"ReturnCodeAndDatabase", "EXECUTE @rc = Khazaneh.dbo.sp_SendToStep 12.101 , NULL , N'تغيير مرحله',-5, DEFAULT",
     "Khazaneh", "sp_SendToStep", "@rc", {"dec:12.101", "null", "str:تغيير مرحله", "int:-5", "default"}},
    {"NamedArguments", "exec Vemak..sp_x @Code = '', @Qty = 2.50, @Out = @o OUT", "Vemak", "sp_x", "",
     {"@code=str:", "@qty=dec:2.50", "@out=var:@o out"}},
    {"Positionals", "exec [dbo].[sp_y] ?, ?, 'x'", "", "sp_y", "", {"pos:0", "pos:1", "str:x"}},
    {"BareProcedureFirstInBatch", "SP_DarkhatHavaleh '1,5' , '999999.999'", "", "SP_DarkhatHavaleh", "",
     {"str:1,5", "str:999999.999"}},
    {"BareWordArgument", "exec sp_help aKala", "", "sp_help", "", {"str:aKala"}},
    {"DecimalKeepsScale", "Exec sp 0.000, 999999.999, +7", "", "sp", "", {"dec:0.000", "dec:999999.999", "int:7"}},
    {"ApostropheInArgument", "exec sp 'It''s'", "", "sp", "", {"str:It's"}},
};
// The case name becomes the test name, so each name must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Exec, ExecTest, testing::ValuesIn(kExecs),
                         [](const testing::TestParamInfo<ExecCase> &info) { return std::string(info.param.name); });

TEST(Batch, ExecBetweenStatements)
{
    // Output arguments come back with @RESULT1 in lowercase, and the SELECT after the call reads
    // the same variable.
    const Batch b = translate("DECLARE @RESULT1 Int EXEC SP_CheckPermitSaleISS 1.101,14, @RESULT1  output SELECT @RESULT1");
    ASSERT_EQ(kinds(b.statements), (QStringList{"Declare", "Exec", "Sql"}));
    // The output variable counts among the variables the call uses.
    EXPECT_EQ(b.statements[1].sql.variables, QStringList{"@result1"});
    EXPECT_EQ(b.statements[2].sql.sql, "SELECT @result1");
    EXPECT_TRUE(b.statements[2].sql.returnsRows);
}

// ---------------------------------------------------------------------------------------
// What a statement reads and where its "?" are

TEST(Metadata, DatabasesObjectsVariables)
{
    // Databases are listed once each, in order of first appearance and case-insensitively, so
    // Common and COMMON give one entry spelled as first seen. Objects are listed by name without
    // database or alias, so the alias a never appears.
    const Batch b = translate("SELECT a.x FROM Common..aKala a JOIN #t ON #t.k = a.k "
                              "WHERE a.y IN (SELECT y FROM Vemak.dbo.aSanad) AND a.z = @Z AND COMMON..aKala.q = 1");
    ASSERT_EQ(b.statements.size(), 1u);
    const SqlText &s = b.statements[0].sql;
    EXPECT_EQ(s.databases, (QStringList{"Common", "Vemak"}));
    EXPECT_EQ(s.objects, (QStringList{"aKala", "#t", "aSanad"}));
    EXPECT_EQ(s.variables, QStringList{"@z"});
    EXPECT_TRUE(s.returnsRows);
}

TEST(Metadata, WrittenObjects)
{
    // One statement with the tables and databases it is expected to report.
    struct Case {
        const char *tsql;
        QStringList objects;
        QStringList databases;
    };
    // The alias x in UPDATE resolves to table a, and a table named twice is listed once. A
    // four-part column name yields its table f and database P. CREATE INDEX lists its table, and
    // CREATE VIEW lists the tables it reads, not v.
    const Case cases[] = {
        {"INSERT INTO a SELECT * FROM b", {"a", "b"}, {}},
        {"UPDATE x SET v = 1 FROM a x JOIN Arch..b ON b.k = x.k", {"a", "b"}, {"Arch"}},
        {"DELETE a FROM a JOIN b ON b.k = a.k", {"a", "b"}, {}},
        {"TRUNCATE TABLE #w", {"#w"}, {}},
        {"SELECT P.dbo.f.Name FROM P.dbo.f", {"f"}, {"P"}},
        {"CREATE INDEX ix ON Arch..t (a)", {"t"}, {"Arch"}},
        {"CREATE VIEW v AS SELECT a FROM t", {"t"}, {}},
    };
    for (const Case &c : cases) {
        const Batch b = translate(QString::fromUtf8(c.tsql));
        ASSERT_EQ(b.statements.size(), 1u) << c.tsql;
        EXPECT_EQ(b.statements[0].sql.objects, c.objects) << c.tsql;
        EXPECT_EQ(b.statements[0].sql.databases, c.databases) << c.tsql;
    }
}

TEST(Metadata, PositionalsCountBatchWide)
{
    // Markers are numbered across the whole batch. SELECT ? takes 0 and SELECT 1 takes none. The
    // UPDATE takes 1 and 2, the IF condition 3, the SELECT in the branch 4, and the EXEC's second
    // argument 5, which makes 6 in all.
    const Batch b = translate("SELECT ? ; SELECT 1 UPDATE t SET a = ? WHERE b = ?; IF ? = 1 SELECT ? EXEC sp 1, ?");
    EXPECT_EQ(b.positionalCount, 6);
    ASSERT_EQ(kinds(b.statements), (QStringList{"Sql", "Sql", "Sql", "If", "Exec"}));
    // Pairs where a statement's markers start with how many it has.
    auto at = [&](const Stmt &s) { return std::pair(s.sql.firstPositional, s.sql.positionalCount); };
    EXPECT_EQ(at(b.statements[0]), std::pair(0, 1));
    // A statement with no markers starts at the next free number and counts zero.
    EXPECT_EQ(at(b.statements[1]), std::pair(1, 0));
    EXPECT_EQ(at(b.statements[2]), std::pair(1, 2));
    // The IF's pair covers only its condition; the statement in its branch carries its own pair.
    EXPECT_EQ(at(b.statements[3]), std::pair(3, 1));
    ASSERT_EQ(b.statements[3].thenBranch.size(), 1u);
    EXPECT_EQ(at(b.statements[3].thenBranch[0]), std::pair(4, 1));
    EXPECT_EQ(at(b.statements[4]), std::pair(5, 1));
    // The argument's number is batch-wide, the same 5 the statement's pair starts at.
    EXPECT_EQ(b.statements[4].args[1].positional, 5);
}

// Every clause that the emitter writes in another place or form still meets its "?" in
// the order of the text.
TEST(Metadata, PositionalsKeepTheirOrderInEveryClause)
{
    // Eight markers in text order: two in CASE, one in the derived table, two in LIKE ... ESCAPE,
    // one in the IN sub-query, one in GROUP BY and one in ORDER BY.
    const Batch b = translate("SELECT CASE WHEN a = ? THEN ? END, x FROM (SELECT ? + 'x' AS x FROM t) d "
                              "WHERE c LIKE ? ESCAPE ? AND LEFT(c, 1) IN (SELECT ? FROM u) GROUP BY LEFT(x, ?) "
                              "ORDER BY LEFT(x, ?)");
    ASSERT_EQ(b.statements.size(), 1u);
    EXPECT_EQ(b.positionalCount, 8);
    EXPECT_EQ(b.statements[0].sql.firstPositional, 0);
    EXPECT_EQ(b.statements[0].sql.positionalCount, 8);
}

TEST(Metadata, CreatedAndDroppedObjects)
{
    struct Case {
        const char *tsql;
        ObjectKind creates;
        const char *name;
        const char *database;
        const char *sql;
    };
    // SELECT INTO becomes CREATE TABLE AS, temp when the name starts with #. tempdb and dbo are
    // dropped, a database prefix becomes a quoted schema, and the created database stays empty for
    // temp tables.
    const Case cases[] = {
        {"SELECT a INTO #x FROM t", ObjectKind::TempTable, "#x", "", R"(CREATE TEMP TABLE "#x" AS SELECT "a" FROM "t")"},
        {"SELECT a INTO Arch..t2 FROM t", ObjectKind::Table, "t2", "Arch", R"(CREATE TABLE "Arch"."t2" AS SELECT "a" FROM "t")"},
        {"CREATE TABLE tempdb..#k (a int)", ObjectKind::TempTable, "#k", "", R"(CREATE TEMP TABLE "#k" ("a" INT))"},
        {"CREATE TABLE Common.dbo.k (a int)", ObjectKind::Table, "k", "Common", R"(CREATE TABLE "Common"."k" ("a" INT))"},
        {"CREATE VIEW Common..v AS SELECT 1 AS a", ObjectKind::View, "v", "Common", R"(CREATE VIEW "Common"."v" AS SELECT 1 AS "a")"},
        {"CREATE INDEX ix_a ON k (a)", ObjectKind::Index, "ix_a", "", R"(CREATE INDEX "ix_a" ON "k" ("a"))"},
    };
    for (const Case &c : cases) {
        const Batch b = translate(QString::fromUtf8(c.tsql));
        ASSERT_EQ(b.statements.size(), 1u) << c.tsql;
        const SqlText &s = b.statements[0].sql;
        EXPECT_EQ(s.creates, c.creates) << c.tsql;
        EXPECT_EQ(s.createdName, QString::fromUtf8(c.name)) << c.tsql;
        EXPECT_EQ(s.createdDatabase, QString::fromUtf8(c.database)) << c.tsql;
        EXPECT_EQ(s.sql, c.sql) << c.tsql;
        EXPECT_FALSE(s.returnsRows) << c.tsql;
    }

    // DROP TABLE a, #b becomes one statement per table, so three DROPs give four statements.
    const Batch drops = translate("DROP TABLE a, #b DROP VIEW IF EXISTS v DROP INDEX t.ix");
    ASSERT_EQ(drops.statements.size(), 4u);
    const std::pair<ObjectKind, QString> expected[] = {
        {ObjectKind::Table, "a"}, {ObjectKind::TempTable, "#b"}, {ObjectKind::View, "v"}, {ObjectKind::Index, "ix"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drops.statements[i].sql.drops, expected[i].first) << i;
        EXPECT_EQ(drops.statements[i].sql.droppedName, expected[i].second) << i;
    }
    // IF EXISTS is kept in the emitted DROP.
    EXPECT_EQ(drops.statements[2].sql.sql, R"(DROP VIEW IF EXISTS "v")");
}

TEST(Metadata, CreateTableColumns)
{
    const Batch b = translate("CREATE TABLE t (Id int IDENTITY(1,1), Code varchar(10) COLLATE Arabic_CI_AS NOT NULL, "
                              "Price decimal(18,3) DEFAULT 0)");
    ASSERT_EQ(b.statements.size(), 1u);
    const auto &columns = b.statements[0].sql.columns;
    // IDENTITY turns an int column into INTEGER PRIMARY KEY AUTOINCREMENT. The source collation
    // becomes COLLATE TSQL, decimal becomes DECIMAL_REAL with the same precision and scale, and a
    // default gets parentheses.
    const std::vector<std::pair<QString, std::string>> expected = {
        {"Id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"Code", "VARCHAR(10) COLLATE TSQL NOT NULL"},
        {"Price", "DECIMAL_REAL(18,3) DEFAULT (0)"},
    };
    EXPECT_EQ(columns, expected);
}

TEST(Batch, GoSeparatesInSchemaMode)
{
    Options schema;
    schema.schemaMode = true;
    // Each GO line splits the batch, whatever its case, surrounding spaces or CRLF ending.
    const Batch b = translate("USE Vemak\nGO\nCREATE TABLE a (x int)\n  go  \r\nCREATE TABLE b (y int)\n", schema);
    ASSERT_EQ(kinds(b.statements), (QStringList{"Use", "Sql", "Sql"}));
    // In schema mode, CREATE TABLE gains IF NOT EXISTS.
    EXPECT_EQ(b.statements[2].sql.sql, R"(CREATE TABLE IF NOT EXISTS "b" ("y" INT))");
}

// ---------------------------------------------------------------------------------------
// Errors

enum class Entry { Translate, Condition, Expression, OrderBy, Top };

// One text that must be refused: the entry point it goes through, part of the expected message,
// and the zero-based character offset the error must report. Whole-statement refusals report 0.
struct ErrorCase {
    const char *name;
    Entry entry;
    const char *text;
    const char *message;  // a part of the message
    int position;
};

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, Refused)
{
    const ErrorCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // The entry field picks the function called. If nothing is thrown, the case fails; an
    // exception other than TranslateError is not caught here.
    try {
        switch (c.entry) {
        case Entry::Translate: translate(text); break;
        case Entry::Condition: translateCondition(text); break;
        case Entry::Expression: translateExpression(text); break;
        case Entry::OrderBy: translateOrderBy(text); break;
        case Entry::Top: parseTopPrefix(text); break;
        }
        ADD_FAILURE() << "no error for: " << c.text;
    } catch (const TranslateError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        EXPECT_EQ(e.position(), c.position) << e.what();
    }
}

// Offsets count characters from 0: "SELECT a FROM" has 13, so its end of text is at 13, and FROM
// in "SELECT a, FROM t" starts at 10. In PositionalsReordered, TOP becomes a trailing LIMIT, so
// its "?" would come after the WHERE one.
const ErrorCase kErrors[] = {
    {"EndOfText", Entry::Translate, "SELECT a FROM", "unexpected end of text at 13", 13},
    {"KeywordInPlaceOfExpression", Entry::Translate, "SELECT a, FROM t", "unexpected 'FROM' at 10", 10},
    {"UnterminatedString", Entry::Translate, "SELECT * FROM t WHERE a = 'abc", "unterminated string at 26", 26},
    {"UnterminatedName", Entry::Translate, "SELECT [abc FROM t", "unterminated quoted name at 7", 7},
    {"UnterminatedComment", Entry::Translate, "SELECT 1 /* never closed", "unterminated comment at 9", 9},
    {"NumberGluedToKeyword", Entry::Translate, "SELECT * FROM t WHERE VemakID = 12.101And x = 1",
     "malformed number '12.101And' at 32", 32},
    {"EmptyInList", Entry::Condition, "b IN ( )", "unexpected ')' at 7", 7},
    {"TrailingEquals", Entry::Condition, "a = 1 AND b =", "unexpected end of text at 13", 13},
    {"StrayParenthesis", Entry::Translate, "SELECT a FROM t WHERE b = 1 )", "unexpected ')' at 28", 28},
    {"PlaceholderLeftInText", Entry::Translate, "SELECT a FROM t WHERE b = {gVemakSN}", "unexpected character '{' at 26", 26},
    {"UnknownDatePart", Entry::Expression, "DATEPART(fortnight, d)", "unknown date part 'fortnight' at 9", 9},
    {"UpdateOfOuterSide", Entry::Translate, "UPDATE x SET a = 1 FROM t LEFT JOIN u x ON x.k = t.k",
     "outer side of a join", 0},
    {"DeleteTargetMissing", Entry::Translate, "DELETE x FROM t JOIN u ON u.a = t.a", "not in its FROM", 0},
    {"TopPercent", Entry::Translate, "SELECT TOP 10 PERCENT a FROM t", "TOP ... PERCENT below 100", 11},
    {"TopWithOffset", Entry::Translate, "SELECT TOP 5 a FROM t ORDER BY a OFFSET 5 ROWS", "unexpected '5'", 40},
    {"FetchWithoutOnly", Entry::Translate, "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 5 ROWS", "unexpected end of text", 58},
    {"PositionalsReordered", Entry::Translate, "SELECT TOP (?) a FROM t WHERE b = ?", "out of order", 0},
    {"AssignAndReturnRows", Entry::Translate, "SELECT @a = 1, b FROM t", "cannot also return rows", 0},
    {"ComputedColumn", Entry::Translate, "CREATE TABLE #t (a AS b + 1)", "a computed column is not supported", 19},
    {"DynamicSql", Entry::Translate, "EXEC ('SELECT 1')", "EXEC of a text is not supported", 5},
    {"CommonTableExpression", Entry::Translate, "WITH c AS (SELECT 1 AS a) SELECT a FROM c",
     "WITH (common table expression) is not supported", 0},
    {"WindowFunction", Entry::Translate, "SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", "OVER (window functions)", 20},
    {"CrossApply", Entry::Translate, "SELECT * FROM a CROSS APPLY f(a.x)", "CROSS APPLY is not supported", 16},
    {"TableVariable", Entry::Translate, "DECLARE @t TABLE (a int)", "a TABLE variable is not supported", 11},
    {"UnknownSystemVariable", Entry::Translate, "SELECT @@SPID", "@@SPID is not supported", 7},
    {"LinkedServer", Entry::Translate, "SELECT * FROM srv.db.dbo.t", "a linked server name", 14},
    {"ArgumentOutOfRange", Entry::Translate, "exec sp 12345678901234567890", "number out of range", 8},
    {"InsertExec", Entry::Translate, "INSERT INTO t EXEC sp", "INSERT ... EXEC is not supported", 14},
    // Outside schema scripts GO is an ordinary name, as on the server ("FROM t GO" names t GO).
    {"GoOutsideSchemaMode", Entry::Translate, "SELECT a FROM t;\nGO\nSELECT b FROM t", "unexpected 'GO' at 17", 17},
    {"IfWithoutStatement", Entry::Translate, "IF 1 = 1", "unexpected end of text at 8", 8},
    {"BlockWithoutEnd", Entry::Translate, "BEGIN SELECT 1", "unexpected end of text at 14", 14},
    {"StarOutsideCount", Entry::Translate, "SELECT SUM(*) FROM t", "'*' is an argument of COUNT only", 7},
    {"OutputOfLiteral", Entry::Translate, "exec sp @x = 5 OUTPUT", "unexpected 'OUTPUT' at 15", 15},
    {"FivePartName", Entry::Translate, "SELECT a.b.c.d.e FROM t", "unexpected '.' at 14", 14},
    {"VariableWithoutName", Entry::Condition, "a = @", "a variable without a name at 4", 4},
    {"ConditionOpeningWithAnd", Entry::Condition, " And MojavezSn = 1", "unexpected 'And' at 1", 1},
    {"ExpressionWithAlias", Entry::Expression, "a AS b", "unexpected 'AS' at 2", 2},
    {"OrderByTrailingComma", Entry::OrderBy, "a,", "unexpected end of text at 2", 2},
    {"TopOfName", Entry::Top, "Top x", "unexpected 'x' at 4", 4},
    {"TopPercentPrefix", Entry::Top, "Top 10 Percent", "below 100", 4},
    {"TopWithoutKeyword", Entry::Top, "20", "unexpected '20' at 0", 0},
    {"TopFraction", Entry::Top, "Top 2.5", "a whole number", 4},
};
// The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Translator, ErrorTest, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

// Deep nesting and long chains end in a TranslateError, never in a stack overflow (a crash
// would end this program). A chain is read by a loop but makes the tree as deep as it is
// long, so its links count as levels too.
TEST(Errors, DeepNestingAndLongChainsAreRefusedNotOverflowed)
{
    // 12000 levels, far beyond the 200-level bound named in the expected message.
    const QString open(12000, u'(');
    const QString close(12000, u')');
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"parentheses", u"SELECT "_qs + open + u"1"_qs + close},
        {"signs", u"SELECT "_qs + u"- "_qs.repeated(10000) + u"1"_qs},
        {"NOT", u"SELECT 1 WHERE "_qs + u"NOT "_qs.repeated(5000) + u"1 = 1"_qs},
        {"bracketed table", u"SELECT 1 FROM "_qs + open + u"t"_qs + close},
        {"sum chain", u"SELECT 1"_qs + u"+1"_qs.repeated(25000)},
        {"product chain", u"SELECT a"_qs + u" * a"_qs.repeated(3000) + u" FROM t"_qs},
        {"chain in a condition", u"SELECT a FROM t WHERE a = 1"_qs + u" - a"_qs.repeated(3000)},
        {"join chain", u"SELECT 1 FROM t"_qs + u" JOIN t ON 1 = 1"_qs.repeated(3000)},
    };
    // Each shape must be refused with the parser's depth message, both the "nesting too deep" part
    // and the bound.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            translate(c.text);
            ADD_FAILURE() << "no error";
        } catch (const TranslateError &e) {
            EXPECT_TRUE(e.message().contains(u"nesting too deep"_qs)) << e.what();
            EXPECT_TRUE(e.message().contains(u"more than 200"_qs)) << e.what();
        }
    }
    // The entry points for a condition alone and an expression alone meet the same bound.
    EXPECT_THROW(translateCondition(u"a = 1"_qs + u" + 1"_qs.repeated(3000)), TranslateError);
    EXPECT_THROW(translateExpression(u"1"_qs + u" * 2"_qs.repeated(3000)), TranslateError);

    // Nesting and chains that real screens use stay well inside the bound.
    EXPECT_NO_THROW(translate(u"SELECT "_qs + QString(40, u'(') + u"1"_qs + QString(40, u')')));
    EXPECT_NO_THROW(translate(u"SELECT a"_qs + u" + ' - ' + a"_qs.repeated(60) + u" FROM t"_qs));
    EXPECT_NO_THROW(translate(u"SELECT 1 FROM t"_qs + u" LEFT JOIN t ON 1 = 1"_qs.repeated(60)));
}

// Up to the parser's bound every text translates: the emitter's own bound is never what
// refuses a tree the parser built, whatever its shape.
TEST(Errors, WhatTheParserTakesTheEmitterTakes)
{
    const struct {
        const char *name;
        const char *open;
        const char *inner;
        const char *close;
        const char *after;  // what makes the whole a condition
    } shapes[] = {
        {"parentheses", "(", "a = 1", ")", ""},
        {"NOT and parentheses", "NOT (", "a = 1", ")", ""},
        {"comparisons of parentheses", "a = (", "1", ")", ""},
        {"signs and parentheses", "-(", "1", ")", " = 1"},
        {"calls", "abs(", "1", ")", " = 1"},
        {"CASE", "CASE WHEN a = 1 THEN ", "1", " END", " = 1"},
        {"sub-queries", "a IN (SELECT a FROM t WHERE ", "a = 1", ")", ""},
        {"chains in parentheses", "1 + (1 + ", "1", ")", " = 1"},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        bool refused = false;
        // Grows the nesting one repetition at a time and stops at the first refusal; every shape
        // must be refused by n = 200.
        for (int n = 1; n <= 200 && !refused; ++n) {
            const QString text = u"SELECT 1 FROM t WHERE "_qs + QString::fromUtf8(shape.open).repeated(n)
                                 + QString::fromUtf8(shape.inner) + QString::fromUtf8(shape.close).repeated(n)
                                 + QString::fromUtf8(shape.after);
            try {
                translate(text);
            } catch (const TranslateError &e) {
                refused = true;
                // The emitter's own refusal reads "more than 400 levels" with no "nested or
                // chained", so this check separates the parser's error from the emitter's.
                EXPECT_TRUE(e.message().contains(u"nested or chained levels"_qs)) << n << ": " << e.what();
            }
        }
        EXPECT_TRUE(refused);
    }
}

// A tree made otherwise than by the parser (deeper than any parsed one) meets the emitter's
// own bound: an error, not a stack overflow. The sums nest on the right, 1 + (1 + ...): a
// chain on the left is emitted as one call, without recursion.
TEST(Errors, TheEmitterRefusesATreeDeeperThanItsBound)
{
    // Builds a sum tree by hand with links + nodes, each holding 1 on the left and the previous
    // tree on the right.
    const auto nested = [](int links) {
        auto make = [](ast::ExprKind kind, QString text) {
            auto e = std::make_unique<ast::Expr>();
            e->kind = kind;
            e->position = 0;
            e->text = std::move(text);
            return e;
        };
        ast::ExprPtr tree = make(ast::ExprKind::Number, u"1"_qs);
        for (int i = 0; i < links; ++i) {
            ast::ExprPtr sum = make(ast::ExprKind::Arith, u"+"_qs);
            sum->args.push_back(make(ast::ExprKind::Number, u"1"_qs));
            // The previous tree goes on the right, so each link adds one level; a left-leaning
            // chain would be emitted flat.
            sum->args.push_back(std::move(tree));
            tree = std::move(sum);
        }
        return tree;
    };
    const Options options;
    // One link below the bound still emits, as nested tsql_add calls.
    const ast::ExprPtr within = nested(ast::kMaxEmittedDepth - 1);
    EXPECT_TRUE(Emitter(options).expression(*within).startsWith(u"tsql_add(1, tsql_add(1, "_qs));
    // At the bound itself, the emitter must refuse with its own message.
    const ast::ExprPtr beyond = nested(ast::kMaxEmittedDepth);
    try {
        Emitter(options).expression(*beyond);
        ADD_FAILURE() << "no error";
    } catch (const TranslateError &e) {
        EXPECT_TRUE(e.message().contains(u"nesting too deep: more than 400 levels"_qs)) << e.what();
    }
}

// ---------------------------------------------------------------------------------------
// Helpers for composed SQL and scripts

TEST(TopPrefix, RowLimits)
{
    // 100 PERCENT means no limit, returned as -1. Parentheses and surrounding whitespace are
    // allowed, and 0 is a valid limit.
    const std::pair<const char *, int> cases[] = {
        {"Top 20 ", 20}, {"TOP (5)", 5}, {"top 100 percent", -1}, {"  Top 50\n", 50}, {"Top 0", 0}};
    for (const auto &[text, rows] : cases)
        EXPECT_EQ(parseTopPrefix(QString::fromUtf8(text)), rows) << text;
}

// The prefix is read by tokens, without the translator's parser: what the parser took as
// a row limit still is one, and everything else is refused with where it went wrong.
TEST(TopPrefix, ReadByTokensAsTheParserReadIt)
{
    struct Case {
        const char *text;
        int rows;              // when accepted
        const char *refusal;   // nullptr: accepted; else part of the message
        int position;
    };
    // Nested parentheses, a unary plus, leading zeros, trailing semicolons and comments are
    // accepted. The largest int, 2147483647, passes and one more is refused. A minus is refused
    // before the parenthesis and inside it, with different messages. An empty text fails at 0.
    const Case cases[] = {
        {"TOP ((7))", 7, nullptr, 0},
        {"TOP (+5)", 5, nullptr, 0},
        {"top 020;;", 20, nullptr, 0},
        {"-- rows\nTOP (100) Percent /* all */", -1, nullptr, 0},
        {"TOP 2147483647", 2147483647, nullptr, 0},
        {"TOP 2147483648", 0, "a whole number", 4},
        {"TOP -5", 0, "unexpected '-' at 4", 4},
        {"TOP (-5)", 0, "a whole number", 5},
        {"TOP (a)", 0, "a whole number", 5},
        {"TOP (5+1)", 0, "a whole number", 5},
        {"TOP (5", 0, "unexpected end of text at 6", 6},
        {"TOP (5))", 0, "unexpected ')' at 7", 7},
        {"TOP 5 PERCENT WITH TIES", 0, "WITH TIES is not supported", 0},
        {"TOP 0x10", 0, "unexpected '0x10' at 4", 4},
        {"TOP @n", 0, "unexpected '@n' at 4", 4},
        {"", 0, "unexpected end of text at 0", 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        try {
            const int rows = parseTopPrefix(text);
            // An accepted text must be a case with no expected refusal and must return its row
            // count.
            EXPECT_EQ(c.refusal, nullptr) << c.text << " gave " << rows;
            EXPECT_EQ(rows, c.rows) << c.text;
        } catch (const TranslateError &e) {
            // A refusal of a text meant to be accepted stops the test here.
            ASSERT_NE(c.refusal, nullptr) << c.text << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << c.text << ": " << e.what();
            EXPECT_EQ(e.position(), c.position) << c.text;
        }
    }
}

TEST(SplitOnGo, LinesHoldingOnlyGo)
{
    struct Case {
        const char *text;
        QStringList batches;  // trimmed
    };
    // Splits only on lines holding nothing but GO in any case. Empty batches from leading or
    // repeated GO lines are dropped. GO inside a string, GOTO, GO after other words and GO in a
    // comment do not split, and an empty text gives no batches.
    const Case cases[] = {
        {"A\nGO\nB", {"A", "B"}},
        {"A\r\n  go  \r\nB\r\n", {"A", "B"}},
        {"GO\nGo\nA\nGO\n", {"A"}},
        {"SELECT 'GO'\nGOTO x\nx GO\n-- GO", {"SELECT 'GO'\nGOTO x\nx GO\n-- GO"}},
        {"CREATE TABLE a (x int)\ngo\nCREATE TABLE b (y int)\ngO", {"CREATE TABLE a (x int)", "CREATE TABLE b (y int)"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        QStringList batches = splitOnGo(QString::fromUtf8(c.text));
        // Batches are trimmed before comparing, so line ends and spaces around them do not count.
        for (QString &b : batches)
            b = b.trimmed();
        EXPECT_EQ(batches, c.batches) << c.text;
    }
}

}  // namespace
}  // namespace vemak::tsql
