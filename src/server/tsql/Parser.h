#pragma once
// Recursive-descent parser of the client's T-SQL into the tree of Ast.h. It decides only
// what the text says; how that maps onto SQLite is the emitter's business.

#include "platform/sqltext/Lexer.h"
#include "server/tsql/Ast.h"

#include <vector>

namespace vemak::tsql {

class Parser {
public:
    Parser(const QString &text, bool schemaMode);

    std::vector<ast::Statement> parseBatch();
    // The whole text as one expression.
    ast::ExprPtr parseWholeExpression();
    // A condition, forgiving a leading WHERE; a trailing ORDER BY goes to *orderBy.
    ast::ExprPtr parseWholeCondition(std::vector<ast::OrderItem> *orderBy);
    // An ORDER BY list, forgiving a leading ORDER BY.
    std::vector<ast::OrderItem> parseWholeOrderBy();

    int positionalCount() const { return m_positionals; }

private:
    class DepthGuard;

    // Tokens
    const Token &peek(int ahead = 0) const;
    const Token &advance();
    bool atWord(const char *word, int ahead = 0) const;
    bool acceptWord(const char *word);
    void expectWord(const char *word);
    bool atSymbol(const char *symbol, int ahead = 0) const;
    bool acceptSymbol(const char *symbol);
    void expectSymbol(const char *symbol);
    void expectEnd();
    bool atName(int ahead = 0) const;  // a word that is not reserved, or a quoted name
    [[noreturn]] void unexpected(const Token &token) const;
    [[noreturn]] void unsupported(const QString &what, int position) const;

    // Statements
    ast::Statement parseStatement(bool first);
    bool atStatementBoundary() const;
    ast::Statement parseSelectStatement();
    ast::Statement parseInsert();
    ast::Statement parseUpdate();
    ast::Statement parseDelete();
    ast::Statement parseCreate();
    ast::Statement parseCreateTable(int position);
    ast::Statement parseCreateIndex(int position);
    ast::Statement parseCreateView(int position);
    ast::Statement parseDrop();
    ast::Statement parseIf();
    ast::Statement parseWhile();
    ast::Statement parseBegin();
    ast::Statement parseDeclare();
    ast::Statement parseSet();
    ast::Statement parseExec(bool keyword);
    ExecArg parseExecArg();
    ast::Statement parseTransactionEnd(ast::StatementType type);
    ast::ColumnDef parseColumnDef();
    ast::TableConstraint parseTableConstraint();
    QString parseReferentialActions();
    QStringList parseColumnList(bool withDirection);
    void skipTableOptions();
    void skipParenthesized();

    // Queries
    ast::SelectPtr parseQuery();
    ast::SelectPtr parseQueryTerm();
    void parseTop(ast::Select &select);
    ast::SelectItem parseSelectItem();
    std::vector<ast::TableRefPtr> parseTableSources();
    ast::TableRefPtr parseTableSource();
    ast::TableRefPtr parseJoins(ast::TableRefPtr left);
    bool atJoin() const;
    ast::TableRefPtr parseTablePrimary();
    QString parseTableAlias();
    void skipTableHints();
    std::vector<ast::OrderItem> parseOrderList();
    bool atQueryStart() const;

    // Expressions
    ast::ExprPtr parseExpression();
    ast::ExprPtr parseOr();
    ast::ExprPtr parseAnd();
    ast::ExprPtr parseNot();
    ast::ExprPtr parsePredicate();
    ast::ExprPtr parseAdditive();
    ast::ExprPtr parseMultiplicative();
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseNameOrCall();
    ast::ExprPtr parseFunctionCall(ast::Name name);
    ast::ExprPtr parseCase();
    ast::ExprPtr parseCast();
    ast::ExprPtr parseConvert();
    ast::Name parseName(bool allowStar, bool *star = nullptr);
    QString parseTypeName(QString *upperName = nullptr, QStringList *args = nullptr);

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_positionals = 0;
    int m_depth = 0;
};

}  // namespace vemak::tsql
