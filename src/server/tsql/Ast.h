#pragma once
// The parsed form of the client's T-SQL: what the parser understood, before any SQLite
// text exists. Names keep their parts as written (brackets removed, empty parts of
// "db..t" kept) so that the emitter alone decides how a name maps onto SQLite.

#include "server/tsql/Translator.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vemak::tsql::ast {

// The deepest text the parser takes: nested constructs plus the links of chains (each
// "+ x" or "JOIN t" makes the tree one level deeper). Beyond it the text is refused with a
// TranslateError, never read into a tree that recursion over it could not walk.
inline constexpr int kMaxNesting = 200;
// The deepest tree the emitter walks. A parser level makes at most two levels of tree
// (a parenthesis holds an OR, an AND and a comparison: three parser levels, four of
// tree), so every parsed tree stays within it; a deeper one is refused the same way.
inline constexpr int kMaxEmittedDepth = 2 * kMaxNesting;

struct Expr;
struct Select;
struct TableRef;
struct Statement;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;
using TableRefPtr = std::unique_ptr<TableRef>;

struct Name {
    QStringList parts;
    int position = -1;
    bool isEmpty() const { return parts.isEmpty(); }
    QString last() const { return parts.isEmpty() ? QString() : parts.last(); }
};

enum class ExprKind {
    Number,          // text: as written
    String,          // text: the value
    Hex,             // text: hex digits
    Null,
    Variable,        // text: lower-case, with '@'
    SystemVariable,  // text: upper-case, with '@@'
    Positional,      // positional: index among the batch's '?'
    Column,          // name
    Star,            // name: the qualifier, empty for a bare '*'
    Paren,           // (args[0])
    Negate,          // -args[0]
    BitNot,          // ~args[0]
    Arith,           // args[0] text args[1]; text is + - * / % & | ^
    Compare,         // args[0] text args[1]; text is = <> != < > <= >= !< !>
    And,             // args[0] AND args[1] AND ...
    Or,
    Not,             // NOT args[0]
    IsNull,          // args[0] IS [NOT] NULL
    In,              // args[0] [NOT] IN (args[1..] | select)
    Between,         // args[0] [NOT] BETWEEN args[1] AND args[2]
    Like,            // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
    Exists,          // EXISTS (select)
    Case,            // CASE [base] WHEN args[2i] THEN args[2i+1] ... [ELSE elseExpr] END
    Cast,            // CAST/CONVERT: text is the lower-case type; args[0] value, args[1] style if any
    Function,        // name(args); star for COUNT(*); distinct for COUNT(DISTINCT x)
    Subquery,        // (select)
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    int position = -1;
    QString text;
    Name name;
    std::vector<ExprPtr> args;
    ExprPtr base;
    ExprPtr elseExpr;
    SelectPtr select;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    int positional = -1;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;          // empty when none
    QString assignVariable; // SELECT @v = expr: lower-case, with '@'
};

struct OrderItem {
    ExprPtr expr;
    QString direction;      // "ASC", "DESC" or empty
};

enum class JoinKind { Inner, Left, Right, Full, Cross };

struct TableRef {
    enum class Kind { Table, Derived, Function, Join, Paren };
    Kind kind = Kind::Table;
    int position = -1;
    Name name;                  // Table, Function
    QString alias;
    SelectPtr derived;          // Derived
    std::vector<ExprPtr> args;  // Function
    JoinKind join = JoinKind::Inner;
    TableRefPtr left, right;    // Join; Paren holds its content in left
    ExprPtr on;                 // Join (not Cross)
};

struct Select {
    int position = -1;
    bool distinct = false;
    ExprPtr top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    Name into;                  // SELECT ... INTO name
    std::vector<TableRefPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // Later members of UNION / EXCEPT / INTERSECT; when there are any, orderBy and the
    // INTO of this first member belong to the whole compound.
    struct Member {
        QString op;             // "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
        SelectPtr select;
    };
    std::vector<Member> members;
    std::vector<OrderItem> orderBy;
    // ORDER BY ... OFFSET n ROWS [FETCH NEXT m ROWS ONLY]: the paging of a list.
    ExprPtr offset;
    ExprPtr fetch;
    bool parenthesized = false; // written as "(SELECT ...)" where a query stands
};

struct ColumnDef {
    int position = -1;
    QString name;
    QString typeName;           // upper-case, e.g. VARCHAR
    QStringList typeArgs;       // e.g. 18, 3 or MAX
    bool identity = false;
    bool primaryKey = false;
    bool unique = false;
    int nullability = 0;        // -1 NULL, 1 NOT NULL, 0 not said
    ExprPtr defaultValue;
    Name references;
    QStringList referenceColumns;
    QString referenceActions;   // "ON DELETE CASCADE ..." as SQLite text
    std::vector<ExprPtr> checks;
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check };
    Kind kind = Kind::PrimaryKey;
    QStringList columns;        // each with " DESC"/" ASC" appended when written
    Name references;
    QStringList referenceColumns;
    QString referenceActions;
    ExprPtr check;
};

struct DeclaredVariable {
    QString name;               // lower-case, with '@'
    QString type;               // lower-case, without blanks
    ExprPtr initial;
};

enum class StatementType {
    Select, Insert, Update, Delete, Truncate, CreateTable, CreateView, CreateIndex, Drop,
    If, While, Block, Declare, SetVariable, SetOption, Exec, Use, BeginTran, CommitTran,
    RollbackTran, Return, Print,
};

struct Statement {
    StatementType type = StatementType::Select;
    int position = -1;
    SelectPtr select;                       // Select, Insert ... SELECT, CreateView
    Name object;                            // Insert/Update/Delete/Truncate/Create* target
    std::vector<Name> dropped;              // Drop
    ObjectKind dropKind = ObjectKind::None; // Drop: Table, View or Index
    bool ifExists = false;                  // Drop
    QStringList columns;                    // Insert/CreateView column list; CreateIndex keys
    QStringList includeColumns;             // CreateIndex INCLUDE (...)
    std::vector<std::vector<ExprPtr>> rows; // Insert VALUES
    bool defaultValues = false;             // Insert DEFAULT VALUES
    std::vector<std::pair<Name, ExprPtr>> assignments;  // Update SET
    std::vector<TableRefPtr> from;          // Update/Delete FROM
    ExprPtr where;                          // Update/Delete WHERE; CreateIndex filter
    ExprPtr expr;                           // If/While condition, SetVariable/Return/Print value
    std::vector<Statement> body;            // If (then), While, Block
    std::vector<Statement> elseBody;        // If
    std::vector<ColumnDef> columnDefs;      // CreateTable
    std::vector<TableConstraint> constraints;
    bool unique = false;                    // CreateIndex
    Name indexTable;                        // CreateIndex ON table
    std::vector<DeclaredVariable> declared; // Declare
    QString variable;                       // SetVariable target
    Name procedure;                         // Exec
    QString returnVariable;                 // Exec @rc = ...
    std::vector<ExecArg> execArgs;          // Exec
    QString database;                       // Use
};

}  // namespace vemak::tsql::ast
