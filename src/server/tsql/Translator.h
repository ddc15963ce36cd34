#pragma once
// T-SQL to SQLite translator: the contract between the parser and the embedded server.
//
// The client sends T-SQL (the dialect of its SQL Server). The embedded server runs
// SQLite. translate() parses a batch into statements and turns each into SQLite text
// that keeps T-SQL's meaning, using the run-time functions and the TSQL collation that
// the engine registers on every connection (see src/server/engine/Functions.h for the
// list of names this file may emit). Statements that SQLite cannot express alone
// (variables, IF, EXEC, USE) come back as typed nodes that the engine's executor runs.
//
// Invariants of the output:
//  - Every identifier is double-quoted SQLite text; "db..t" and "db.dbo.t" become
//    "db"."t" and the database name is listed in SqlText::databases; "dbo.t" becomes "t".
//  - "#t", "dbo.#t", "tempdb..#t" and "tempdb.dbo.#t" become temp."#t" (per connection).
//  - T-SQL variables become SQLite named parameters, lower-cased ("@P1" -> @p1);
//    the client's positional markers "?" stay "?" in order.
//  - Text literals are single-quoted; N'..' loses its N. Nothing from a literal is ever
//    re-parsed as SQL.

#include "platform/sqltext/Lexer.h"  // TranslateError

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

namespace vemak::tsql {

enum class ObjectKind { None, Table, TempTable, View, Index, Trigger };

// One SQLite statement, ready to prepare.
struct SqlText {
    std::string sql;            // UTF-8 SQLite text
    bool returnsRows = false;   // a query whose rows go to the caller
    QStringList databases;      // database qualifiers referenced (as written, unique, case-insensitively)
    QStringList objects;        // unqualified table/view names read or written (FROM, JOIN, INTO, UPDATE, DELETE, INSERT)
    int firstPositional = 0;    // index (0-based) of this statement's first "?" among the batch's "?" markers
    int positionalCount = 0;    // how many "?" this statement holds
    QStringList variables;      // T-SQL variables it reads (lower-case, with '@')

    // For CREATE statements: what is made and its name (without quotes or database).
    ObjectKind creates = ObjectKind::None;
    QString createdName;
    QString createdDatabase;    // database qualifier of the created object, empty when none
    // For CREATE TABLE: each column's name and its SQLite column definition text
    // (type, COLLATE, NOT NULL, DEFAULT, ...), so a newer schema can add columns.
    std::vector<std::pair<QString, std::string>> columns;
    // For DROP TABLE/VIEW: the object dropped, as for creates.
    ObjectKind drops = ObjectKind::None;
    QString droppedName;
};

enum class StmtKind {
    Sql,           // run `sql`
    Declare,       // DECLARE @a type [= expr], ...: `vars` with `declaredTypes`; `sql` (if not empty) is
                   //   "SELECT expr1, expr2, ..." giving the initial values of the vars that have one,
                   //   in `vars` order (`initialized` marks which)
    SetVar,        // SET @a = expr: `vars` = {@a}; `sql` = "SELECT expr"
    SelectAssign,  // SELECT @a = x, @b = y FROM ...: `vars` in order; `sql` selects x, y; the last row wins,
                   //   no row leaves the variables as they were
    If,            // IF cond: `sql` = "SELECT CASE WHEN (cond) THEN 1 ELSE 0 END"; branches below
    While,         // WHILE cond: as If, with the body in thenBranch; BREAK/CONTINUE not supported
    Exec,          // EXEC [@rc =] [db.]proc args
    Use,           // USE db
    BeginTran,
    CommitTran,
    RollbackTran,
    Return,        // RETURN [expr]: `sql` = "SELECT expr" or empty
    NoOp,          // SET NOCOUNT ON and other session options that change nothing here
};

struct ExecArg {
    enum class Kind { Literal, Variable, Positional, Default };
    Kind kind = Kind::Literal;
    QString paramName;      // "@name = ..." form, lower-case with '@'; empty when positional
    QVariant literal;       // Literal: qint64, vemak::Decimal, QString or a null QVariant
    QString variable;       // Variable: lower-case with '@'
    int positional = 0;     // Positional: index among the batch's "?" markers
    bool output = false;    // OUTPUT / OUT
};

struct Stmt {
    StmtKind kind = StmtKind::Sql;
    SqlText sql;
    QStringList vars;
    QStringList declaredTypes;        // Declare: T-SQL type text per var, e.g. "varchar(8000)"
    std::vector<bool> initialized;    // Declare
    std::vector<Stmt> thenBranch;     // If / While body
    std::vector<Stmt> elseBranch;     // If
    // Exec
    QString procDatabase;             // qualifier as written, empty when none
    QString procName;                 // as written, without brackets, "dbo." or database
    std::vector<ExecArg> args;
    QString returnVar;                // "@rc" of EXEC @rc = ..., lower-case
    // Use
    QString database;
};

struct Batch {
    std::vector<Stmt> statements;
    int positionalCount = 0;  // "?" markers in the whole batch
};

struct Options {
    // Schema files: CREATE TABLE/INDEX get IF NOT EXISTS; GO separates batches.
    bool schemaMode = false;
};

// Parses and translates a batch. Throws TranslateError (with a message naming what was
// not understood and where) for text it cannot parse.
Batch translate(const QString &tsql, const Options &options = {});

// Splits a schema or script text on lines that hold only "GO" (any letter case).
QStringList splitOnGo(const QString &text);

// Translates one data-view fragment kind, for screens that compose SQL from parts.
// A WHERE condition without "WHERE", or an ORDER BY list without "ORDER BY".
std::string translateCondition(const QString &condition);
std::string translateOrderBy(const QString &orderBy);
// One select-list expression (without alias).
std::string translateExpression(const QString &expression);

}  // namespace vemak::tsql
