/*
 * Declares one class that turns parsed statements, single expressions and ORDER BY lists into
 * emitted text and statement records. The public calls feed private helpers that are split by
 * statement kind, by query part, by name and by expression kind. The statement helpers that take
 * an output vector may append to it, while the other helpers return text for their caller to
 * place. The helpers share their state through the collector, the positional counter and the depth
 * counter.
 */
#pragma once
// Turns the parsed tree of Ast.h into SQLite text and the typed statements of the contract.

#include "server/tsql/Ast.h"

#include <vector>

namespace vemak::tsql {

class Emitter {
public:
    // Only a reference to the options is stored, so the Options object must outlive the emitter
    // and every call made on it.
    explicit Emitter(const Options &options) : m_options(options) {}

    std::vector<Stmt> statements(const std::vector<ast::Statement> &statements);

    // Fragments for screens that compose SQL from parts.
    QString expression(const ast::Expr &e);
    QString orderBy(const std::vector<ast::OrderItem> &items);

private:
    // Lists filled while text is emitted, one per kind of reference (databases, objects,
    // variables) plus the indexes of positional parameters.
    struct Collector {
        QStringList databases;
        QStringList objects;
        QStringList variables;
        std::vector<int> positionals;
    };
    // Passed down through query, queryCore and compoundMember so that each level of a query knows
    // whether its output columns are compared by an enclosing view or derived table.
    enum class Role { Plain, Derived };  // Derived: a view or derived table, whose columns others compare
    class DepthGuard;  // bounds the recursion over a tree (ast::kMaxEmittedDepth)

    void statement(const ast::Statement &s, std::vector<Stmt> &out);
    void begin();
    SqlText finish(const QString &sql, int position);
    Stmt simple(StmtKind kind, int position);

    void select(const ast::Statement &s, std::vector<Stmt> &out);
    QString insert(const ast::Statement &s);
    QString update(const ast::Statement &s);
    QString remove(const ast::Statement &s);
    void createTable(const ast::Statement &s, std::vector<Stmt> &out);
    QString columnDefinition(const ast::ColumnDef &c, bool rowidIdentity);
    void createIndex(const ast::Statement &s, std::vector<Stmt> &out);
    void createView(const ast::Statement &s, std::vector<Stmt> &out);
    void drop(const ast::Statement &s, std::vector<Stmt> &out);
    void exec(const ast::Statement &s, std::vector<Stmt> &out);

    // Queries
    QString query(const ast::Select &s, Role role);
    QString queryCore(const ast::Select &s, Role role);
    QString compoundMember(const ast::Select &s, bool head, Role role);
    QString limit(const ast::Select &s);
    QString paging(const ast::Select &s);
    QString orderList(const std::vector<ast::OrderItem> &items, const ast::Select *context);
    QString tableRef(const ast::TableRef &ref);
    QString tableRefWithout(const ast::TableRef &ref, const ast::TableRef *skip,
                            std::vector<const ast::Expr *> &moved);

    // Names
    QString objectName(const ast::Name &name, bool note);
    QString columnName(const ast::Name &name);
    void noteDatabase(const QString &database);

    // Expressions
    QString expr(const ast::Expr &e);
    QString arithmetic(const ast::Expr &e);
    QString compare(const ast::Expr &e);
    QString in(const ast::Expr &e);
    QString between(const ast::Expr &e);
    QString caseExpr(const ast::Expr &e);
    QString function(const ast::Expr &e);
    QString arguments(const ast::Expr &e);
    static QString collate(const QString &text, const ast::Expr &e);

    const Options &m_options;
    Collector m_collector;
    // Positionals emitted so far. m_depth is the running level that DepthGuard raises and lowers
    // against the limit.
    int m_positionalsSeen = 0;
    int m_depth = 0;
};

}  // namespace vemak::tsql
