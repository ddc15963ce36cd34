/*
 * Reads T-SQL text by recursive descent and builds the statement and expression tree of the ast
 * namespace. The constructor tokenizes the whole text at once. Lookahead (peek, atWord, atSymbol)
 * and consumption (advance, accept*, expect*) then walk a single cursor over that token vector.
 * Statement methods call query, table-source and expression methods, which end in parsePrimary,
 * and every failure leaves by throwing a TranslateError that carries the token position. Two
 * pieces of state run through the whole parse: the nesting depth kept by DepthGuard, and a counter
 * that numbers positional parameters in reading order, shared by expressions and EXEC arguments.
 * The entry points are parseBatch and the parseWhole* calls, and each of them expects the input to
 * end after what it reads, apart from semicolons.
 */
#include "server/tsql/Parser.h"

#include "platform/base/Decimal.h"

#include <QHash>
#include <QSet>

namespace vemak::tsql {

using namespace ast;

namespace {

// Words that end a name or an expression: a column or alias spelled like one of them must
// be bracketed, as on the server.
const QSet<QString> &reservedWords()
{
    // Built once on first use and compared against a token's uppercased text, so the entries must
    // be uppercase. atName, parseColumnDef, parseTablePrimary, parseSelectItem and parsePrimary
    // use it to refuse a bare word as a name, while a bracketed or quoted name always passes.
    static const QSet<QString> words = {
        u"ADD"_qs, u"ALL"_qs, u"ALTER"_qs, u"AND"_qs, u"ANY"_qs, u"AS"_qs, u"ASC"_qs,
        u"BEGIN"_qs, u"BETWEEN"_qs, u"BREAK"_qs, u"BY"_qs, u"CASE"_qs, u"CAST"_qs, u"CHECK"_qs,
        u"CLOSE"_qs, u"CLUSTERED"_qs, u"COLLATE"_qs, u"COMMIT"_qs, u"CONSTRAINT"_qs,
        u"CONTINUE"_qs, u"CONVERT"_qs, u"CREATE"_qs, u"CROSS"_qs, u"CURRENT_TIMESTAMP"_qs,
        u"DEALLOCATE"_qs, u"DECLARE"_qs, u"DEFAULT"_qs, u"DELETE"_qs, u"DESC"_qs,
        u"DISTINCT"_qs, u"DROP"_qs, u"ELSE"_qs, u"END"_qs, u"ESCAPE"_qs, u"EXCEPT"_qs,
        u"EXEC"_qs, u"EXECUTE"_qs, u"EXISTS"_qs, u"FETCH"_qs, u"FOR"_qs, u"FOREIGN"_qs,
        u"FROM"_qs, u"FULL"_qs, u"FUNCTION"_qs, u"GOTO"_qs, u"GRANT"_qs, u"GROUP"_qs,
        u"HAVING"_qs, u"IDENTITY"_qs, u"IF"_qs, u"IN"_qs, u"INDEX"_qs, u"INNER"_qs,
        u"INSERT"_qs, u"INTERSECT"_qs, u"INTO"_qs, u"IS"_qs, u"JOIN"_qs, u"KEY"_qs,
        u"LEFT"_qs, u"LIKE"_qs, u"MERGE"_qs, u"NOT"_qs, u"NULL"_qs, u"OF"_qs, u"OFF"_qs,
        u"ON"_qs, u"OPEN"_qs, u"OPTION"_qs, u"OR"_qs, u"ORDER"_qs, u"OUTER"_qs, u"OVER"_qs,
        u"PERCENT"_qs, u"PIVOT"_qs, u"PRIMARY"_qs, u"PRINT"_qs, u"PROC"_qs, u"PROCEDURE"_qs,
        u"RAISERROR"_qs, u"REFERENCES"_qs, u"RETURN"_qs, u"REVOKE"_qs, u"RIGHT"_qs,
        u"ROLLBACK"_qs, u"SELECT"_qs, u"SET"_qs, u"TABLE"_qs, u"THEN"_qs, u"TO"_qs, u"TOP"_qs,
        u"TRAN"_qs, u"TRANSACTION"_qs, u"TRUNCATE"_qs, u"UNION"_qs, u"UNIQUE"_qs,
        u"UNPIVOT"_qs, u"UPDATE"_qs, u"USE"_qs, u"VALUES"_qs, u"VIEW"_qs, u"WAITFOR"_qs,
        u"WHEN"_qs, u"WHERE"_qs, u"WHILE"_qs, u"WITH"_qs,
    };
    return words;
}

// Words that begin a statement: without semicolons, they end the one before.
const QSet<QString> &statementWords()
{
    // Read by atStatementBoundary, which ends RETURN, SET options and argument-less EXEC at one of
    // these words, and by parseExecArg, which refuses them as bare-word arguments.
    static const QSet<QString> words = {
        u"SELECT"_qs, u"INSERT"_qs, u"UPDATE"_qs, u"DELETE"_qs, u"TRUNCATE"_qs, u"CREATE"_qs,
        u"DROP"_qs, u"ALTER"_qs, u"IF"_qs, u"ELSE"_qs, u"WHILE"_qs, u"BEGIN"_qs, u"END"_qs,
        u"DECLARE"_qs, u"SET"_qs, u"EXEC"_qs, u"EXECUTE"_qs, u"USE"_qs, u"COMMIT"_qs,
        u"ROLLBACK"_qs, u"RETURN"_qs, u"PRINT"_qs, u"RAISERROR"_qs, u"WITH"_qs, u"GOTO"_qs,
        u"BREAK"_qs, u"CONTINUE"_qs, u"WAITFOR"_qs, u"MERGE"_qs,
    };
    return words;
}

// Date parts as the run-time date functions name them.
QString datePartName(const QString &upper)
{
    // Maps each accepted spelling of a date part to one lowercase name: YY, YYYY and YEAR all give
    // "year", and N or MI give "minute". The key must already be uppercase, and an unknown
    // spelling yields an empty QString, which parseFunctionCall turns into an error.
    static const QHash<QString, QString> parts = {
        {u"YEAR"_qs, u"year"_qs}, {u"YY"_qs, u"year"_qs}, {u"YYYY"_qs, u"year"_qs},
        {u"QUARTER"_qs, u"quarter"_qs}, {u"QQ"_qs, u"quarter"_qs}, {u"Q"_qs, u"quarter"_qs},
        {u"MONTH"_qs, u"month"_qs}, {u"MM"_qs, u"month"_qs}, {u"M"_qs, u"month"_qs},
        {u"DAYOFYEAR"_qs, u"dayofyear"_qs}, {u"DY"_qs, u"dayofyear"_qs}, {u"Y"_qs, u"dayofyear"_qs},
        {u"DAY"_qs, u"day"_qs}, {u"DD"_qs, u"day"_qs}, {u"D"_qs, u"day"_qs},
        {u"WEEK"_qs, u"week"_qs}, {u"WK"_qs, u"week"_qs}, {u"WW"_qs, u"week"_qs},
        {u"WEEKDAY"_qs, u"weekday"_qs}, {u"DW"_qs, u"weekday"_qs}, {u"W"_qs, u"weekday"_qs},
        {u"HOUR"_qs, u"hour"_qs}, {u"HH"_qs, u"hour"_qs},
        {u"MINUTE"_qs, u"minute"_qs}, {u"MI"_qs, u"minute"_qs}, {u"N"_qs, u"minute"_qs},
        {u"SECOND"_qs, u"second"_qs}, {u"SS"_qs, u"second"_qs}, {u"S"_qs, u"second"_qs},
        {u"MILLISECOND"_qs, u"millisecond"_qs}, {u"MS"_qs, u"millisecond"_qs},
    };
    return parts.value(upper);
}

bool takesDatePart(const QString &upper)
{
    // Only these four functions have their first argument read as a date-part word instead of an
    // expression.
    return upper == u"DATEPART" || upper == u"DATEADD" || upper == u"DATEDIFF" || upper == u"DATENAME";
}

// Every node starts with no arguments; callers push operands into args after creating it.
ExprPtr makeExpr(ExprKind kind, int position, QString text = {})
{
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->position = position;
    e->text = std::move(text);
    return e;
}

ExprPtr makeBinary(ExprKind kind, QString op, ExprPtr left, ExprPtr right)
{
    // A binary node takes the position of its left operand, so "a + b" reports where a begins.
    // Both operands are moved into args in order [left, right].
    auto e = makeExpr(kind, left->position, std::move(op));
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

}  // namespace

// Deep nesting ends in an error, never in a stack overflow. A level is a nested construct
// (a parenthesis, a NOT, a sign, a sub-query, a block) or a link of a chain that the loops
// read without recursion but that makes the tree one level deeper (a + b + c, a JOIN b
// JOIN c). The emitter walks a join chain and a chain of & | ^ recursively, link by link; a
// chain of + - * / % it emits in one loop as one tsql_arith call, yet its links count all the
// same, since the tree they make is still freed and looked through (whether a + gives text)
// by recursion.
class Parser::DepthGuard {
public:
    // With levels = 0 (the operator chains), the guard starts at no cost and each link calls
    // deepen. Statement, query, NOT and sign levels pass the default of one.
    explicit DepthGuard(Parser &parser, int levels = 1) : m_parser(parser)
    {
        for (int i = 0; i < levels; ++i)
            deepen();
    }
    // Gives back every level this guard added, including those added by deepen after construction,
    // so the depth returns to its old value on return and when an exception unwinds through the
    // guard.
    ~DepthGuard() { m_parser.m_depth -= m_levels; }
    // A copy would give the same levels back twice on destruction.
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

    void deepen()
    {
        ++m_levels;
        // The check is "greater than", so exactly kMaxNesting levels still parse and the next one
        // throws. The error reports the token at which the limit was crossed.
        if (++m_parser.m_depth > ast::kMaxNesting) {
            const int position = m_parser.peek().position;
            throw TranslateError(
                QStringLiteral("nesting too deep at %1: more than %2 nested or chained levels").arg(position).arg(ast::kMaxNesting),
                position);
        }
    }

private:
    Parser &m_parser;
    int m_levels = 0;
};

// schemaMode is passed straight to the tokenizer; the parsing methods below never read it.
Parser::Parser(const QString &text, bool schemaMode) : m_tokens(tokenize(text, schemaMode)) {}

// ---------------------------------------------------------------------------------------
// Tokens

const Token &Parser::peek(int ahead) const
{
    // Looking past the end returns the last token instead of running off the vector, so lookahead
    // at any distance near the end keeps seeing that one token.
    const std::size_t i = m_pos + std::size_t(ahead);
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

const Token &Parser::advance()
{
    // The cursor never moves past the last token, so advancing there returns the same token again.
    // skipParenthesized relies on this when it stops at the End token rather than looping.
    const Token &t = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return t;
}

bool Parser::atWord(const char *word, int ahead) const
{
    const Token &t = peek(ahead);
    // Compares the token's uppercased form, so the word given must be uppercase and input of any
    // case matches: atWord("SELECT") is true for "select".
    return t.type == TokenType::Word && t.upper == QLatin1String(word);
}

bool Parser::acceptWord(const char *word)
{
    if (!atWord(word))
        return false;
    advance();
    return true;
}

void Parser::expectWord(const char *word)
{
    if (!acceptWord(word))
        unexpected(peek());
}

bool Parser::atSymbol(const char *symbol, int ahead) const
{
    const Token &t = peek(ahead);
    // Symbols are compared by exact text, and a multi-character operator such as "<=" or "+=" is a
    // single token, so atSymbol("<") does not match it.
    return t.type == TokenType::Symbol && t.text == QLatin1String(symbol);
}

bool Parser::acceptSymbol(const char *symbol)
{
    if (!atSymbol(symbol))
        return false;
    advance();
    return true;
}

void Parser::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(peek());
}

void Parser::expectEnd()
{
    // Any number of trailing semicolons is allowed; any other token before the End token is an
    // error.
    while (acceptSymbol(";")) {
    }
    if (peek().type != TokenType::End)
        unexpected(peek());
}

bool Parser::atName(int ahead) const
{
    const Token &t = peek(ahead);
    // A quoted name such as [Order] always counts as a name, while the bare word ORDER does not,
    // because it is reserved.
    return t.type == TokenType::QuotedName
           || (t.type == TokenType::Word && !reservedWords().contains(t.upper));
}

void Parser::unexpected(const Token &token) const
{
    // Always throws, so callers may end a branch with it where no value follows, as in
    // parseStatement and parsePrimary.
    throw TranslateError(QStringLiteral("unexpected %1 at %2").arg(describeToken(token)).arg(token.position),
                         token.position);
}

void Parser::unsupported(const QString &what, int position) const
{
    // Like unexpected, this never returns; the message names the construct and the position.
    throw TranslateError(QStringLiteral("%1 is not supported (at %2)").arg(what).arg(position), position);
}

// ---------------------------------------------------------------------------------------
// Entry points

std::vector<Statement> Parser::parseBatch()
{
    // An empty batch, or one made only of semicolons and separators, gives an empty vector.
    std::vector<Statement> statements;
    bool first = true;
    while (true) {
        // acceptSymbol already consumed a semicolon, so only a separator needs an explicit advance
        // here.
        while (acceptSymbol(";") || peek().type == TokenType::Separator) {
            if (peek().type == TokenType::Separator)
                advance();
        }
        if (peek().type == TokenType::End)
            break;
        // Only the first statement of the batch may be a procedure call written without EXEC (see
        // parseStatement).
        statements.push_back(parseStatement(first));
        first = false;
    }
    return statements;
}

ExprPtr Parser::parseWholeExpression()
{
    // Reads one expression for a caller that composes SQL from fragments. Any token left over
    // other than semicolons is an error.
    ExprPtr e = parseExpression();
    expectEnd();
    return e;
}

ExprPtr Parser::parseWholeCondition(std::vector<OrderItem> *orderBy)
{
    // The WHERE keyword is optional. orderBy is dereferenced only when ORDER BY follows, so a
    // caller may pass null only for text that has no ORDER BY clause.
    acceptWord("WHERE");
    ExprPtr e = parseExpression();
    if (atWord("ORDER") && atWord("BY", 1)) {
        advance();
        advance();
        *orderBy = parseOrderList();
    }
    expectEnd();
    return e;
}

std::vector<OrderItem> Parser::parseWholeOrderBy()
{
    // The ORDER BY keywords are optional, so both "ORDER BY a DESC" and "a DESC" are accepted.
    if (atWord("ORDER") && atWord("BY", 1)) {
        advance();
        advance();
    }
    std::vector<OrderItem> items = parseOrderList();
    expectEnd();
    return items;
}

// ---------------------------------------------------------------------------------------
// Statements

bool Parser::atStatementBoundary() const
{
    // A statement ends at End, at a separator, at a semicolon or at any statement-opening word.
    // For example, in "RETURN SELECT 1" the SELECT starts a new statement and RETURN gets no
    // value.
    const Token &t = peek();
    if (t.type == TokenType::End || t.type == TokenType::Separator)
        return true;
    if (t.type == TokenType::Symbol)
        return t.text == u";";
    return t.type == TokenType::Word && statementWords().contains(t.upper);
}

Statement Parser::parseStatement(bool first)
{
    // Each statement costs one level, so nested IF, WHILE and BEGIN blocks count toward the
    // nesting limit.
    DepthGuard guard(*this);
    const Token &t = peek();
    // A statement may open with "(" only when the parenthesis leads to a SELECT, as in "(SELECT 1)
    // UNION SELECT 2".
    if (t.type == TokenType::Symbol && t.text == u"(" && atQueryStart())
        return parseSelectStatement();
    if (t.type != TokenType::Word)
        unexpected(t);
    const QString &w = t.upper;
    if (w == u"SELECT")
        return parseSelectStatement();
    if (w == u"INSERT")
        return parseInsert();
    if (w == u"UPDATE")
        return parseUpdate();
    if (w == u"DELETE")
        return parseDelete();
    if (w == u"TRUNCATE") {
        Statement s;
        s.type = StatementType::Truncate;
        // advance returns the TRUNCATE token, so the statement's position is that of its first
        // word.
        s.position = advance().position;
        expectWord("TABLE");
        s.object = parseName(false);
        return s;
    }
    if (w == u"CREATE")
        return parseCreate();
    if (w == u"DROP")
        return parseDrop();
    if (w == u"IF")
        return parseIf();
    if (w == u"WHILE")
        return parseWhile();
    if (w == u"BEGIN")
        return parseBegin();
    if (w == u"DECLARE")
        return parseDeclare();
    if (w == u"SET")
        return parseSet();
    if (w == u"EXEC" || w == u"EXECUTE")
        return parseExec(true);
    if (w == u"USE") {
        Statement s;
        s.type = StatementType::Use;
        s.position = advance().position;
        const Token &db = peek();
        // The database may be a bare word (reserved words included) or a quoted name, and it is
        // stored as the token's text.
        if (db.type != TokenType::Word && db.type != TokenType::QuotedName)
            unexpected(db);
        s.database = advance().text;
        return s;
    }
    if (w == u"COMMIT")
        return parseTransactionEnd(StatementType::CommitTran);
    if (w == u"ROLLBACK")
        return parseTransactionEnd(StatementType::RollbackTran);
    if (w == u"RETURN") {
        Statement s;
        s.type = StatementType::Return;
        s.position = advance().position;
        // RETURN takes a value only when something other than a statement boundary follows.
        if (!atStatementBoundary())
            s.expr = parseExpression();
        return s;
    }
    if (w == u"PRINT") {
        Statement s;
        s.type = StatementType::Print;
        s.position = advance().position;
        s.expr = parseExpression();
        return s;
    }
    if (w == u"WITH")
        unsupported(QStringLiteral("WITH (common table expression)"), t.position);
    // These statement words are recognised only to be refused with a clear message, instead of the
    // generic "unexpected" error.
    if (w == u"ALTER" || w == u"GOTO" || w == u"RAISERROR" || w == u"WAITFOR" || w == u"MERGE"
        || w == u"BREAK" || w == u"CONTINUE" || w == u"GRANT" || w == u"REVOKE" || w == u"OPEN"
        || w == u"FETCH" || w == u"CLOSE" || w == u"DEALLOCATE")
        unsupported(t.text.toUpper(), t.position);
    // The server runs a batch that opens with a procedure's name as a call of it.
    if (first && !reservedWords().contains(w))
        return parseExec(false);
    unexpected(t);
}

Statement Parser::parseSelectStatement()
{
    Statement s;
    s.type = StatementType::Select;
    s.position = peek().position;
    s.select = parseQuery();
    return s;
}

Statement Parser::parseInsert()
{
    Statement s;
    s.type = StatementType::Insert;
    // The position is taken from the INSERT token, and INTO is optional.
    s.position = advance().position;
    acceptWord("INTO");
    s.object = parseName(false);
    skipTableHints();
    // A "(" here is a column list unless it opens a SELECT, which lets "INSERT t (SELECT ...)"
    // read as a query. Only the last part of each column name is kept, so "t.c" is stored as "c".
    if (atSymbol("(") && !atQueryStart()) {
        advance();
        while (true) {
            s.columns.append(parseName(false).last());
            if (!acceptSymbol(","))
                break;
        }
        expectSymbol(")");
    }
    // Each parenthesised group becomes one row, and several groups are separated by commas. The
    // parser does not check that rows have the same number of values or match the column list.
    if (acceptWord("VALUES")) {
        while (true) {
            expectSymbol("(");
            std::vector<ExprPtr> row;
            while (true) {
                row.push_back(parseExpression());
                if (!acceptSymbol(","))
                    break;
            }
            expectSymbol(")");
            s.rows.push_back(std::move(row));
            if (!acceptSymbol(","))
                break;
        }
    } else if (atWord("DEFAULT")) {
        advance();
        expectWord("VALUES");
        s.defaultValues = true;
    } else if (atWord("SELECT") || atQueryStart()) {
        s.select = parseQuery();
    } else if (atWord("EXEC") || atWord("EXECUTE")) {
        unsupported(QStringLiteral("INSERT ... EXEC"), peek().position);
    } else if (atWord("OUTPUT")) {
        unsupported(QStringLiteral("OUTPUT"), peek().position);
    } else {
        unexpected(peek());
    }
    return s;
}

Statement Parser::parseUpdate()
{
    Statement s;
    s.type = StatementType::Update;
    s.position = advance().position;
    if (atWord("TOP"))
        unsupported(QStringLiteral("UPDATE TOP"), peek().position);
    s.object = parseName(false);
    skipTableHints();
    expectWord("SET");
    // A variable on the left of an assignment is refused here; only columns may be assigned.
    while (true) {
        if (peek().type == TokenType::Variable)
            unsupported(QStringLiteral("assigning a variable in UPDATE"), peek().position);
        Name column = parseName(false);
        const Token &op = peek();
        if (op.type != TokenType::Symbol
            || !(op.text == u"=" || op.text == u"+=" || op.text == u"-=" || op.text == u"*="
                 || op.text == u"/=" || op.text == u"%="))
            unexpected(op);
        const QString opText = advance().text;
        ExprPtr value = parseExpression();
        // A compound assignment is rewritten as a plain one: "x += 1" is stored as x = x + 1,
        // where left(1) turns "+=" into "+" and the column reference reuses the assigned name and
        // its position.
        if (opText != u"=") {
            auto current = makeExpr(ExprKind::Column, column.position);
            current->name = column;
            value = makeBinary(ExprKind::Arith, opText.left(1), std::move(current), std::move(value));
        }
        s.assignments.emplace_back(std::move(column), std::move(value));
        if (!acceptSymbol(","))
            break;
    }
    if (atWord("OUTPUT"))
        unsupported(QStringLiteral("OUTPUT"), peek().position);
    // The optional second FROM supplies the joined sources that the SET and WHERE may refer to.
    if (acceptWord("FROM"))
        s.from = parseTableSources();
    if (acceptWord("WHERE")) {
        if (atWord("CURRENT") && atWord("OF", 1))
            unsupported(QStringLiteral("WHERE CURRENT OF"), peek().position);
        s.where = parseExpression();
    }
    // Query hints carry no meaning here, so OPTION (...) is skipped as a whole.
    if (atWord("OPTION")) {
        advance();
        skipParenthesized();
    }
    return s;
}

Statement Parser::parseDelete()
{
    Statement s;
    s.type = StatementType::Delete;
    s.position = advance().position;
    if (atWord("TOP"))
        unsupported(QStringLiteral("DELETE TOP"), peek().position);
    // The first FROM is optional, as on the server. A second FROM, as in "DELETE FROM t FROM t
    // JOIN u ON ...", supplies joined sources.
    acceptWord("FROM");
    s.object = parseName(false);
    skipTableHints();
    if (atWord("OUTPUT"))
        unsupported(QStringLiteral("OUTPUT"), peek().position);
    if (acceptWord("FROM"))
        s.from = parseTableSources();
    if (acceptWord("WHERE")) {
        if (atWord("CURRENT") && atWord("OF", 1))
            unsupported(QStringLiteral("WHERE CURRENT OF"), peek().position);
        s.where = parseExpression();
    }
    if (atWord("OPTION")) {
        advance();
        skipParenthesized();
    }
    return s;
}

Statement Parser::parseCreate()
{
    // The position kept is that of CREATE. The keyword after it is left unconsumed for the
    // sub-parser to expect, which is why TABLE and VIEW are only peeked at.
    const int position = advance().position;
    if (atWord("TABLE"))
        return parseCreateTable(position);
    if (atWord("VIEW"))
        return parseCreateView(position);
    // Any of UNIQUE, CLUSTERED, NONCLUSTERED or INDEX leads to an index, because parseCreateIndex
    // reads all of them in order.
    if (atWord("UNIQUE") || atWord("CLUSTERED") || atWord("NONCLUSTERED") || atWord("INDEX"))
        return parseCreateIndex(position);
    if (peek().type == TokenType::Word)
        unsupported(QStringLiteral("CREATE ") + peek().text.toUpper(), peek().position);
    unexpected(peek());
}

Statement Parser::parseCreateTable(int position)
{
    Statement s;
    s.type = StatementType::CreateTable;
    s.position = position;
    expectWord("TABLE");
    s.object = parseName(false);
    expectSymbol("(");
    while (true) {
        // The server forgives a comma before the closing parenthesis; so do we.
        if (atSymbol(")") && !s.columnDefs.empty())
            break;
        // A table constraint is recognised by its first word; anything else is read as a column
        // definition.
        if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("UNIQUE") || atWord("FOREIGN")
            || atWord("CHECK"))
            s.constraints.push_back(parseTableConstraint());
        else
            s.columnDefs.push_back(parseColumnDef());
        if (!acceptSymbol(","))
            break;
    }
    expectSymbol(")");
    // A table made only of constraints is refused, because SQLite needs at least one column.
    if (s.columnDefs.empty())
        unexpected(peek());
    skipTableOptions();
    return s;
}

void Parser::skipTableOptions()
{
    // Filegroups, TEXTIMAGE_ON and WITH (...) place data on the server's disks; SQLite has one file.
    while (true) {
        // Each option may come in any order and may repeat. The filegroup or scheme name may be a
        // word, a quoted name or a text, optionally followed by a parenthesised partition column.
        if (atWord("ON") || atWord("TEXTIMAGE_ON") || atWord("FILESTREAM_ON")) {
            advance();
            const Token &fg = peek();
            if (fg.type == TokenType::Word || fg.type == TokenType::QuotedName || fg.type == TokenType::String)
                advance();
            else
                unexpected(fg);
            if (atSymbol("("))
                skipParenthesized();
        } else if (atWord("WITH") && atSymbol("(", 1)) {
            advance();
            skipParenthesized();
        } else {
            return;
        }
    }
}

void Parser::skipParenthesized()
{
    // Skips one balanced group of parentheses, counting nested ones: "(a, (b), c)" ends at its
    // matching ")". Reaching the End token is an error; without that check the loop would spin
    // forever, because advance stops on the last token.
    expectSymbol("(");
    int depth = 1;
    while (depth > 0) {
        const Token &t = advance();
        if (t.type == TokenType::End)
            unexpected(t);
        if (t.type == TokenType::Symbol && t.text == u"(")
            ++depth;
        else if (t.type == TokenType::Symbol && t.text == u")")
            --depth;
    }
}

ColumnDef Parser::parseColumnDef()
{
    ColumnDef c;
    const Token &nameToken = peek();
    if (nameToken.type != TokenType::Word && nameToken.type != TokenType::QuotedName)
        unexpected(nameToken);
    // A bare reserved word cannot name a column, but the same word in brackets can.
    if (nameToken.type == TokenType::Word && reservedWords().contains(nameToken.upper))
        unexpected(nameToken);
    c.position = nameToken.position;
    c.name = advance().text;
    if (atWord("AS"))
        unsupported(QStringLiteral("a computed column"), peek().position);
    // A type is required, so a column written without one is an error. The uppercased name and the
    // raw arguments go to the ColumnDef for later mapping.
    parseTypeName(&c.typeName, &c.typeArgs);
    // The modifiers may come in any order and any number of times; the loop ends at the first word
    // that is not one of them, usually "," or ")".
    while (true) {
        if (acceptWord("COLLATE")) {
            // Text columns always get the server's case-insensitive collation.
            if (peek().type != TokenType::Word && peek().type != TokenType::QuotedName)
                unexpected(peek());
            advance();
        } else if (acceptWord("NULL")) {
            // nullability is -1 for an explicit NULL and 1 for NOT NULL; the last one written
            // wins.
            c.nullability = -1;
        } else if (atWord("NOT") && atWord("NULL", 1)) {
            advance();
            advance();
            c.nullability = 1;
        } else if (atWord("NOT") && atWord("FOR", 1)) {
            advance();
            advance();
            expectWord("REPLICATION");
        } else if (acceptWord("IDENTITY")) {
            c.identity = true;
            // The seed and increment of IDENTITY are skipped; only the flag is kept.
            if (atSymbol("("))
                skipParenthesized();
        } else if (acceptWord("CONSTRAINT")) {
            // The name of an inline constraint is consumed and dropped.
            if (!atName())
                unexpected(peek());
            advance();
        } else if (acceptWord("DEFAULT")) {
            // A default is read at additive level, so without parentheses it cannot hold a
            // comparison, NOT, AND or OR; "DEFAULT (a OR b)" still works through a parenthesis.
            c.defaultValue = parseAdditive();
        } else if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            c.primaryKey = true;
            // CLUSTERED or NONCLUSTERED and then ASC or DESC are optional and dropped; at most one
            // of each pair is taken.
            if (!acceptWord("CLUSTERED"))
                acceptWord("NONCLUSTERED");
            if (!acceptWord("ASC"))
                acceptWord("DESC");
        } else if (acceptWord("UNIQUE")) {
            c.unique = true;
            if (!acceptWord("CLUSTERED"))
                acceptWord("NONCLUSTERED");
        } else if (atWord("FOREIGN") || atWord("REFERENCES")) {
            if (acceptWord("FOREIGN"))
                expectWord("KEY");
            expectWord("REFERENCES");
            c.references = parseName(false);
            // The referenced columns are optional, as in "REFERENCES t" alone. The actions text
            // comes from parseReferentialActions and may be empty.
            if (atSymbol("("))
                c.referenceColumns = parseColumnList(false);
            c.referenceActions = parseReferentialActions();
        } else if (acceptWord("CHECK")) {
            if (atWord("NOT")) {
                advance();
                expectWord("FOR");
                expectWord("REPLICATION");
            }
            expectSymbol("(");
            // Several CHECK clauses on one column accumulate in order.
            c.checks.push_back(parseExpression());
            expectSymbol(")");
        } else if (atWord("ROWGUIDCOL") || atWord("SPARSE") || atWord("FILESTREAM")) {
            advance();
        } else {
            break;
        }
    }
    return c;
}

TableConstraint Parser::parseTableConstraint()
{
    TableConstraint c;
    // A constraint name is consumed and dropped, as for inline constraints.
    if (acceptWord("CONSTRAINT")) {
        if (!atName())
            unexpected(peek());
        advance();
    }
    if (acceptWord("PRIMARY")) {
        expectWord("KEY");
        c.kind = TableConstraint::Kind::PrimaryKey;
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
        // Key columns may carry a direction, which is kept inside the text: "(id DESC, b)" gives
        // "id DESC" and "b".
        c.columns = parseColumnList(true);
        skipTableOptions();
    } else if (acceptWord("UNIQUE")) {
        c.kind = TableConstraint::Kind::Unique;
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
        c.columns = parseColumnList(true);
        skipTableOptions();
    } else if (acceptWord("FOREIGN")) {
        expectWord("KEY");
        c.kind = TableConstraint::Kind::ForeignKey;
        // Foreign-key columns take no direction, so "ASC" after one is an error at the expected
        // comma.
        c.columns = parseColumnList(false);
        expectWord("REFERENCES");
        c.references = parseName(false);
        if (atSymbol("("))
            c.referenceColumns = parseColumnList(false);
        c.referenceActions = parseReferentialActions();
    } else if (acceptWord("CHECK")) {
        c.kind = TableConstraint::Kind::Check;
        if (atWord("NOT")) {
            advance();
            expectWord("FOR");
            expectWord("REPLICATION");
        }
        expectSymbol("(");
        c.check = parseExpression();
        expectSymbol(")");
    } else {
        unexpected(peek());
    }
    return c;
}

QString Parser::parseReferentialActions()
{
    // Builds clause text for reuse: "ON DELETE CASCADE ON UPDATE SET NULL" gives " ON DELETE
    // CASCADE ON UPDATE SET NULL", with a leading space before each clause. The result is empty
    // when no clause is present.
    QString actions;
    while (atWord("ON") && (atWord("DELETE", 1) || atWord("UPDATE", 1))) {
        advance();
        // event is the uppercase DELETE or UPDATE that the loop condition already checked.
        const QString event = advance().upper;
        QString action;
        if (acceptWord("CASCADE")) {
            action = QStringLiteral("CASCADE");
        } else if (acceptWord("NO")) {
            expectWord("ACTION");
            action = QStringLiteral("NO ACTION");
        } else if (acceptWord("SET")) {
            if (acceptWord("NULL"))
                action = QStringLiteral("SET NULL");
            else if (acceptWord("DEFAULT"))
                action = QStringLiteral("SET DEFAULT");
            else
                unexpected(peek());
        } else {
            unexpected(peek());
        }
        actions += QStringLiteral(" ON %1 %2").arg(event, action);
    }
    if (atWord("NOT") && atWord("FOR", 1)) {
        advance();
        advance();
        expectWord("REPLICATION");
    }
    return actions;
}

QStringList Parser::parseColumnList(bool withDirection)
{
    QStringList columns;
    expectSymbol("(");
    while (true) {
        const Token &t = peek();
        // Unlike atName, this accepts any bare word, so a reserved word is allowed as a column in
        // a list here.
        if (t.type != TokenType::Word && t.type != TokenType::QuotedName)
            unexpected(t);
        QString column = advance().text;
        if (withDirection) {
            if (acceptWord("ASC"))
                column += QStringLiteral(" ASC");
            else if (acceptWord("DESC"))
                column += QStringLiteral(" DESC");
        }
        columns.append(column);
        if (!acceptSymbol(","))
            break;
    }
    expectSymbol(")");
    return columns;
}

Statement Parser::parseCreateIndex(int position)
{
    Statement s;
    s.type = StatementType::CreateIndex;
    s.position = position;
    // UNIQUE is recorded, while CLUSTERED and NONCLUSTERED are consumed and dropped.
    s.unique = acceptWord("UNIQUE");
    if (!acceptWord("CLUSTERED"))
        acceptWord("NONCLUSTERED");
    expectWord("INDEX");
    s.object = parseName(false);
    expectWord("ON");
    s.indexTable = parseName(false);
    s.columns = parseColumnList(true);
    // INCLUDE columns are read without direction; a WHERE clause makes the index a filtered one.
    if (atWord("INCLUDE")) {
        advance();
        s.includeColumns = parseColumnList(false);
    }
    if (acceptWord("WHERE"))
        s.where = parseExpression();
    skipTableOptions();
    return s;
}

Statement Parser::parseCreateView(int position)
{
    Statement s;
    s.type = StatementType::CreateView;
    s.position = position;
    expectWord("VIEW");
    s.object = parseName(false);
    if (atSymbol("("))
        s.columns = parseColumnList(false);
    // View options after WITH are read as a comma-separated list of words and all dropped.
    if (acceptWord("WITH")) {
        while (true) {
            if (peek().type != TokenType::Word)
                unexpected(peek());
            advance();
            if (!acceptSymbol(","))
                break;
        }
    }
    expectWord("AS");
    s.select = parseQuery();
    // A trailing WITH CHECK OPTION is consumed and has no effect on the statement.
    if (atWord("WITH") && atWord("CHECK", 1)) {
        advance();
        advance();
        expectWord("OPTION");
    }
    return s;
}

Statement Parser::parseDrop()
{
    Statement s;
    s.type = StatementType::Drop;
    s.position = advance().position;
    if (acceptWord("TABLE"))
        s.dropKind = ObjectKind::Table;
    else if (acceptWord("VIEW"))
        s.dropKind = ObjectKind::View;
    else if (acceptWord("INDEX"))
        s.dropKind = ObjectKind::Index;
    else if (peek().type == TokenType::Word)
        unsupported(QStringLiteral("DROP ") + peek().text.toUpper(), peek().position);
    else
        unexpected(peek());
    // IF EXISTS must come right after the object kind, as in "DROP TABLE IF EXISTS a, b".
    if (atWord("IF") && atWord("EXISTS", 1)) {
        advance();
        advance();
        s.ifExists = true;
    }
    while (true) {
        Name name = parseName(false);
        // For example, "DROP INDEX t.ix" and "DROP INDEX ix ON t" both store the one-part name
        // "ix"; the table after ON is read and dropped.
        if (s.dropKind == ObjectKind::Index) {
            // "DROP INDEX t.ix" and "DROP INDEX ix ON t": SQLite names the index alone.
            if (acceptWord("ON"))
                parseName(false);
            Name index;
            index.position = name.position;
            index.parts = QStringList{name.last()};
            name = index;
        }
        s.dropped.push_back(std::move(name));
        if (!acceptSymbol(","))
            break;
    }
    return s;
}

Statement Parser::parseIf()
{
    Statement s;
    s.type = StatementType::If;
    s.position = advance().position;
    s.expr = parseExpression();
    // The body is a single statement; several statements need BEGIN ... END, which arrives as one
    // Block.
    s.body.push_back(parseStatement(false));
    // One semicolon directly before ELSE is skipped, so "IF x SELECT 1; ELSE SELECT 2" keeps its
    // ELSE. Two semicolons in a row end the IF there.
    while (atSymbol(";") && atWord("ELSE", 1))
        advance();
    if (acceptWord("ELSE"))
        s.elseBody.push_back(parseStatement(false));
    return s;
}

Statement Parser::parseWhile()
{
    Statement s;
    s.type = StatementType::While;
    s.position = advance().position;
    s.expr = parseExpression();
    s.body.push_back(parseStatement(false));
    return s;
}

Statement Parser::parseBegin()
{
    Statement s;
    s.position = advance().position;
    // DISTRIBUTED is optional and is dropped before TRAN or TRANSACTION.
    acceptWord("DISTRIBUTED");
    if (acceptWord("TRAN") || acceptWord("TRANSACTION")) {
        s.type = StatementType::BeginTran;
        // A transaction name, or a variable holding one, is consumed and dropped.
        if (atName() || peek().type == TokenType::Variable)
            advance();
        return s;
    }
    if (atWord("TRY") || atWord("CATCH"))
        unsupported(QStringLiteral("BEGIN ") + peek().text.toUpper(), peek().position);
    s.type = StatementType::Block;
    // Statements are read until END, and empty blocks are allowed. Reaching the End token first is
    // an error instead of an endless loop.
    while (true) {
        while (acceptSymbol(";")) {
        }
        if (acceptWord("END"))
            break;
        if (peek().type == TokenType::End)
            unexpected(peek());
        s.body.push_back(parseStatement(false));
    }
    return s;
}

Statement Parser::parseTransactionEnd(StatementType type)
{
    Statement s;
    s.type = type;
    s.position = advance().position;
    // A name or variable is skipped only after TRAN, TRANSACTION or WORK; in "COMMIT name" the
    // name is not consumed here.
    if (acceptWord("TRAN") || acceptWord("TRANSACTION") || acceptWord("WORK")) {
        if (atName() || peek().type == TokenType::Variable)
            advance();
    }
    return s;
}

Statement Parser::parseDeclare()
{
    Statement s;
    s.type = StatementType::Declare;
    s.position = advance().position;
    while (true) {
        const Token &v = peek();
        if (v.type != TokenType::Variable)
            unexpected(v);
        DeclaredVariable d;
        // Variable names are lowercased here and in SET, EXEC and expressions, so @Total and
        // @total are the same variable.
        d.name = advance().text.toLower();
        // AS is optional, and TABLE and CURSOR variables are refused before the type is read.
        acceptWord("AS");
        if (atWord("TABLE") || atWord("CURSOR"))
            unsupported(QStringLiteral("a %1 variable").arg(peek().text.toUpper()), peek().position);
        d.type = parseTypeName();
        // The initial value is optional; several variables may be declared with commas between
        // them.
        if (acceptSymbol("="))
            d.initial = parseExpression();
        s.declared.push_back(std::move(d));
        if (!acceptSymbol(","))
            break;
    }
    return s;
}

Statement Parser::parseSet()
{
    Statement s;
    s.position = advance().position;
    const Token &t = peek();
    // A variable assignment; compound operators are rewritten as in UPDATE, so "SET @n *= 2"
    // becomes @n = @n * 2.
    if (t.type == TokenType::Variable) {
        s.type = StatementType::SetVariable;
        s.variable = advance().text.toLower();
        const Token &op = peek();
        if (op.type != TokenType::Symbol
            || !(op.text == u"=" || op.text == u"+=" || op.text == u"-=" || op.text == u"*="
                 || op.text == u"/=" || op.text == u"%="))
            unexpected(op);
        const QString opText = advance().text;
        s.expr = parseExpression();
        if (opText != u"=") {
            // The variable reference uses the name already lowercased and the position of the
            // variable token.
            auto current = makeExpr(ExprKind::Variable, t.position, s.variable);
            s.expr = makeBinary(ExprKind::Arith, opText.left(1), std::move(current), std::move(s.expr));
        }
        return s;
    }
    if (t.type != TokenType::Word)
        unexpected(t);
    // Session options (NOCOUNT, DATEFORMAT, TRANSACTION ISOLATION LEVEL ...) change nothing here.
    s.type = StatementType::SetOption;
    advance();
    // Every word, name, number, text, comma, dot or minus up to the next boundary is consumed, for
    // example "DATEFORMAT dmy" or "ROWCOUNT 0". A statement word such as SELECT ends the option.
    while (!atStatementBoundary()) {
        const Token &o = peek();
        if (o.type == TokenType::Word || o.type == TokenType::QuotedName || o.type == TokenType::Number
            || o.type == TokenType::String || atSymbol(",") || atSymbol(".") || atSymbol("-"))
            advance();
        else
            unexpected(o);
    }
    return s;
}

Statement Parser::parseExec(bool keyword)
{
    Statement s;
    s.type = StatementType::Exec;
    // The position is that of EXEC, or of the procedure name when the keyword is absent.
    s.position = peek().position;
    if (keyword)
        advance();
    // EXEC ('...') and EXEC of a string are refused before any name is read.
    if (atSymbol("(") || peek().type == TokenType::String)
        unsupported(QStringLiteral("EXEC of a text"), peek().position);
    // "EXEC @rc = p" stores @rc, lowercased, as the receiver of the return value.
    if (peek().type == TokenType::Variable && atSymbol("=", 1)) {
        s.returnVariable = advance().text.toLower();
        advance();
    }
    const Token &nameToken = peek();
    if (nameToken.type != TokenType::Word && nameToken.type != TokenType::QuotedName)
        unexpected(nameToken);
    s.procedure = parseName(false);
    // parseName allows up to four parts; a four-part name such as "srv.db.s.p" is refused here.
    if (s.procedure.parts.size() > 3)
        unsupported(QStringLiteral("a linked server"), s.procedure.position);
    // A procedure with no arguments ends at a statement boundary, so "EXEC p SELECT 1" is two
    // statements.
    if (atStatementBoundary() && !atWord("DEFAULT"))
        return s;
    while (true) {
        s.execArgs.push_back(parseExecArg());
        if (!acceptSymbol(","))
            break;
    }
    return s;
}

ExecArg Parser::parseExecArg()
{
    ExecArg arg;
    // A named argument such as "@p = 5" stores the lowercased parameter name, then reads the
    // value.
    if (peek().type == TokenType::Variable && atSymbol("=", 1)) {
        arg.paramName = advance().text.toLower();
        advance();
    }
    const Token &t = peek();
    auto numberLiteral = [&](const QString &text, int position) -> QVariant {
        // A text without '.', 'e' or 'E' is tried as a 64-bit integer first: "12" becomes a qint64
        // 12. A text that does not fit, or "1.5" and "1e3", goes to Decimal, and a failure there
        // is an error.
        const bool integral = !text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E');
        if (integral) {
            bool ok = false;
            const qint64 value = text.toLongLong(&ok);
            if (ok)
                return QVariant::fromValue(value);
        }
        const std::optional<Decimal> d = Decimal::parse(text);
        if (!d)
            throw TranslateError(QStringLiteral("number out of range '%1' at %2").arg(text).arg(position), position);
        return QVariant::fromValue(*d);
    };
    if (t.type == TokenType::Number) {
        arg.kind = ExecArg::Kind::Literal;
        arg.literal = numberLiteral(t.text, t.position);
        advance();
    } else if (t.type == TokenType::Symbol && (t.text == u"-" || t.text == u"+")
               && peek(1).type == TokenType::Number) {
        // A leading "-" is joined to the number text, while "+" is dropped. The error position is
        // that of the sign.
        const QString sign = t.text == u"-" ? QStringLiteral("-") : QString();
        advance();
        const Token &n = advance();
        arg.kind = ExecArg::Kind::Literal;
        arg.literal = numberLiteral(sign + n.text, t.position);
    } else if (t.type == TokenType::String) {
        arg.kind = ExecArg::Kind::Literal;
        // A null token text is replaced by an empty, non-null string, so the literal always holds
        // a QString.
        arg.literal = QVariant::fromValue(t.text.isNull() ? QString(u""_qs) : t.text);
        advance();
    } else if (t.type == TokenType::Variable) {
        arg.kind = ExecArg::Kind::Variable;
        arg.variable = advance().text.toLower();
    } else if (t.type == TokenType::Positional) {
        arg.kind = ExecArg::Kind::Positional;
        // Positionals here share the counter with those in expressions, so "?" marks are numbered
        // in reading order across the whole input.
        arg.positional = m_positionals++;
        advance();
    } else if (atWord("NULL")) {
        // NULL is a Literal whose literal value is left unassigned.
        arg.kind = ExecArg::Kind::Literal;
        advance();
    } else if (atWord("DEFAULT")) {
        arg.kind = ExecArg::Kind::Default;
        advance();
    } else if (atName() && !statementWords().contains(t.upper)) {
        // The server takes a bare word as a text argument: EXEC sp_help aKala.
        arg.kind = ExecArg::Kind::Literal;
        arg.literal = QVariant::fromValue(advance().text);
    } else {
        unexpected(t);
    }
    if (acceptWord("OUTPUT") || acceptWord("OUT")) {
        // OUTPUT is allowed only after a variable. The error points at the OUTPUT or OUT token,
        // which advance just consumed.
        if (arg.kind != ExecArg::Kind::Variable)
            unexpected(m_tokens[m_pos - 1]);
        arg.output = true;
    }
    return arg;
}

// ---------------------------------------------------------------------------------------
// Queries

bool Parser::atQueryStart() const
{
    // "(" ... "(" SELECT: a parenthesised query rather than an expression or a join.
    int i = 0;
    // Counts opening parentheses and checks for SELECT after them: "((SELECT" is true, while "(a"
    // and "(" before a join are false.
    while (atSymbol("(", i))
        ++i;
    return i > 0 && atWord("SELECT", i);
}

SelectPtr Parser::parseQuery()
{
    DepthGuard guard(*this);
    // A wrap moves a parenthesised head inside "SELECT * FROM (head)". UNION or ORDER BY then
    // attaches to the new outer query and not to the inner one, which may have its own ORDER BY.
    // The new head is not parenthesised, so later members do not wrap it again.
    SelectPtr head = parseQueryTerm();
    auto wrap = [](SelectPtr inner) {
        // A parenthesised query that gets company becomes a derived table.
        auto outer = std::make_unique<Select>();
        outer->position = inner->position;
        SelectItem star;
        star.expr = makeExpr(ExprKind::Star, inner->position);
        outer->items.push_back(std::move(star));
        auto derived = std::make_unique<TableRef>();
        derived->kind = TableRef::Kind::Derived;
        derived->position = inner->position;
        derived->derived = std::move(inner);
        outer->from.push_back(std::move(derived));
        return outer;
    };
    while (atWord("UNION") || atWord("EXCEPT") || atWord("INTERSECT")) {
        if (head->parenthesized)
            head = wrap(std::move(head));
        // Members stay in one flat left-to-right list on the head; no precedence between UNION,
        // EXCEPT and INTERSECT is applied here.
        QString op = advance().upper;
        if (op == u"UNION" && acceptWord("ALL"))
            op = QStringLiteral("UNION ALL");
        Select::Member member;
        member.op = op;
        member.select = parseQueryTerm();
        head->members.push_back(std::move(member));
    }
    // ORDER BY and OFFSET/FETCH belong to the whole compound and are stored on the head.
    if (atWord("ORDER") && atWord("BY", 1)) {
        if (head->parenthesized)
            head = wrap(std::move(head));
        advance();
        advance();
        head->orderBy = parseOrderList();
        if (acceptWord("OFFSET")) {
            // OFFSET together with TOP on the head is an error. ROW or ROWS is required after the
            // offset, and FETCH NEXT or FIRST ... ONLY is optional.
            if (head->top)
                unexpected(peek());
            head->offset = parseExpression();
            if (!acceptWord("ROWS"))
                expectWord("ROW");
            if (acceptWord("FETCH")) {
                if (!acceptWord("NEXT"))
                    expectWord("FIRST");
                head->fetch = parseExpression();
                if (!acceptWord("ROWS"))
                    expectWord("ROW");
                expectWord("ONLY");
            }
        }
    }
    // Query hints are skipped; FOR XML, FOR JSON and the like are refused, named by the word after
    // FOR.
    if (atWord("OPTION") && atSymbol("(", 1)) {
        advance();
        skipParenthesized();
    }
    if (atWord("FOR"))
        unsupported(QStringLiteral("FOR ") + peek(1).text.toUpper(), peek().position);
    return head;
}

SelectPtr Parser::parseQueryTerm()
{
    DepthGuard guard(*this);
    // A parenthesised term parses a whole query inside, ORDER BY included, and is marked so that
    // parseQuery can wrap it.
    if (atSymbol("(")) {
        advance();
        SelectPtr inner = parseQuery();
        expectSymbol(")");
        inner->parenthesized = true;
        return inner;
    }
    auto s = std::make_unique<Select>();
    s->position = peek().position;
    expectWord("SELECT");
    if (acceptWord("DISTINCT"))
        s->distinct = true;
    else
        acceptWord("ALL");
    if (atWord("TOP"))
        parseTop(*s);
    // DISTINCT is accepted both before and after TOP, as in "SELECT TOP 5 DISTINCT a".
    if (!s->distinct && acceptWord("DISTINCT"))
        s->distinct = true;
    while (true) {
        s->items.push_back(parseSelectItem());
        if (!acceptSymbol(","))
            break;
    }
    // SELECT ... INTO stores the target name, so that the query creates a table.
    if (acceptWord("INTO"))
        s->into = parseName(false);
    if (acceptWord("FROM"))
        s->from = parseTableSources();
    if (acceptWord("WHERE"))
        s->where = parseExpression();
    if (atWord("GROUP") && atWord("BY", 1)) {
        advance();
        advance();
        // GROUP BY ALL and WITH ROLLUP or CUBE are refused; otherwise the grouping list is plain
        // expressions.
        if (atWord("ALL"))
            unsupported(QStringLiteral("GROUP BY ALL"), peek().position);
        while (true) {
            s->groupBy.push_back(parseExpression());
            if (!acceptSymbol(","))
                break;
        }
        if (atWord("WITH"))
            unsupported(QStringLiteral("GROUP BY ... WITH"), peek().position);
    }
    if (acceptWord("HAVING"))
        s->having = parseExpression();
    return s;
}

void Parser::parseTop(Select &select)
{
    const int position = advance().position;  // TOP
    // The count is either parenthesised, as in "TOP (@n)", or a bare number, as in "TOP 10". "TOP
    // @n" without parentheses is an error.
    if (acceptSymbol("(")) {
        select.top = parseExpression();
        expectSymbol(")");
    } else if (peek().type == TokenType::Number) {
        const Token &n = advance();
        select.top = makeExpr(ExprKind::Number, n.position, n.text);
    } else {
        unexpected(peek());
    }
    select.topPercent = acceptWord("PERCENT");
    // WITH TIES is refused with the position of TOP itself.
    if (atWord("WITH") && atWord("TIES", 1))
        unsupported(QStringLiteral("TOP ... WITH TIES"), position);
}

SelectItem Parser::parseSelectItem()
{
    SelectItem item;
    const Token &t = peek();
    // The order of checks matters: a bare "*" comes first, then "@v = expr" assignment, then
    // "alias = expr", and only then an ordinary expression with an optional alias.
    if (atSymbol("*")) {
        item.expr = makeExpr(ExprKind::Star, advance().position);
        return item;
    }
    if (t.type == TokenType::Variable && atSymbol("=", 1)) {
        item.assignVariable = advance().text.toLower();
        advance();
        item.expr = parseExpression();
        return item;
    }
    // alias = expression; the alias may be a name or a text: 'وضعيت' = CASE ...
    if ((t.type == TokenType::Word || t.type == TokenType::QuotedName || t.type == TokenType::String)
        && atSymbol("=", 1) && !(t.type == TokenType::Word && reservedWords().contains(t.upper))) {
        item.alias = advance().text;
        advance();
        item.expr = parseExpression();
        return item;
    }
    item.expr = parseExpression();
    if (acceptWord("AS")) {
        const Token &a = peek();
        if (a.type != TokenType::Word && a.type != TokenType::QuotedName && a.type != TokenType::String)
            unexpected(a);
        item.alias = advance().text;
    } else if (atName() || peek().type == TokenType::String) {
        item.alias = advance().text;
    }
    return item;
}

std::vector<TableRefPtr> Parser::parseTableSources()
{
    std::vector<TableRefPtr> sources;
    while (true) {
        sources.push_back(parseTableSource());
        if (!acceptSymbol(","))
            break;
    }
    return sources;
}

TableRefPtr Parser::parseTableSource()
{
    DepthGuard guard(*this);
    return parseJoins(parseTablePrimary());
}

bool Parser::atJoin() const
{
    if (atWord("JOIN") || atWord("INNER") || atWord("CROSS") || atWord("FULL"))
        return true;
    // LEFT or RIGHT directly followed by "(" is not a join; every other listed word starts one.
    return (atWord("LEFT") || atWord("RIGHT")) && !atSymbol("(", 1);
}

TableRefPtr Parser::parseJoins(TableRefPtr left)
{
    // The guard costs one level for the chain, plus one per JOIN link through deepen.
    DepthGuard guard(*this);
    while (atJoin()) {
        guard.deepen();
        const int position = peek().position;
        // A bare JOIN is an inner join, and OUTER after LEFT, RIGHT or FULL is optional.
        JoinKind kind = JoinKind::Inner;
        if (acceptWord("CROSS")) {
            if (atWord("APPLY"))
                unsupported(QStringLiteral("CROSS APPLY"), position);
            kind = JoinKind::Cross;
        } else if (acceptWord("INNER")) {
            kind = JoinKind::Inner;
        } else if (acceptWord("LEFT")) {
            kind = JoinKind::Left;
            acceptWord("OUTER");
        } else if (acceptWord("RIGHT")) {
            kind = JoinKind::Right;
            acceptWord("OUTER");
        } else if (acceptWord("FULL")) {
            kind = JoinKind::Full;
            acceptWord("OUTER");
        }
        if (atWord("LOOP") || atWord("HASH") || atWord("MERGE") || atWord("REMOTE"))
            advance();  // a join hint of the server's optimiser
        expectWord("JOIN");
        auto join = std::make_unique<TableRef>();
        join->kind = TableRef::Kind::Join;
        join->position = position;
        join->join = kind;
        join->left = std::move(left);
        join->right = parseTablePrimary();
        // A cross join takes no ON clause, and a nested join cannot follow it on the right.
        if (kind != JoinKind::Cross) {
            // "A JOIN B JOIN C ON c1 ON c2": B JOIN C is the right side of the outer join.
            if (atJoin())
                join->right = parseJoins(std::move(join->right));
            expectWord("ON");
            join->on = parseExpression();
        }
        left = std::move(join);
    }
    if (atWord("OUTER") && atWord("APPLY", 1))
        unsupported(QStringLiteral("OUTER APPLY"), peek().position);
    return left;
}

TableRefPtr Parser::parseTablePrimary()
{
    auto ref = std::make_unique<TableRef>();
    const Token &t = peek();
    ref->position = t.position;
    // "(" opens either a derived table, when a SELECT follows, or a parenthesised join that is
    // read as a whole table source.
    if (atSymbol("(")) {
        if (atQueryStart()) {
            ref->kind = TableRef::Kind::Derived;
            advance();
            ref->derived = parseQuery();
            expectSymbol(")");
            // The alias of a derived table is optional and is empty when none is given.
            ref->alias = parseTableAlias();
            if (atSymbol("("))
                unsupported(QStringLiteral("column names of a derived table"), peek().position);
            return ref;
        }
        advance();
        ref->kind = TableRef::Kind::Paren;
        ref->left = parseTableSource();
        expectSymbol(")");
        return ref;
    }
    if (t.type == TokenType::Variable)
        unsupported(QStringLiteral("a table variable"), t.position);
    if (t.type != TokenType::Word && t.type != TokenType::QuotedName)
        unexpected(t);
    if (t.type == TokenType::Word && reservedWords().contains(t.upper))
        unexpected(t);
    ref->name = parseName(false);
    // A name followed by "(" is a table-valued function call, except for the older "(NOLOCK)"
    // hint, which is handled as a table hint.
    if (atSymbol("(") && !(peek(1).type == TokenType::Word && peek(1).upper == u"NOLOCK")) {
        ref->kind = TableRef::Kind::Function;
        advance();
        if (!atSymbol(")")) {
            while (true) {
                ref->args.push_back(parseExpression());
                if (!acceptSymbol(","))
                    break;
            }
        }
        expectSymbol(")");
        ref->alias = parseTableAlias();
        return ref;
    }
    ref->kind = TableRef::Kind::Table;
    // Hints are skipped both before and after the alias, so "t WITH (NOLOCK) a" and "t a WITH
    // (NOLOCK)" both work.
    skipTableHints();
    ref->alias = parseTableAlias();
    skipTableHints();
    return ref;
}

QString Parser::parseTableAlias()
{
    // After AS a name is required. Without AS, only a non-reserved word or a quoted name is taken,
    // so "FROM t WHERE" gives no alias. An empty string means no alias.
    if (acceptWord("AS")) {
        if (!atName())
            unexpected(peek());
        return advance().text;
    }
    if (atName())
        return advance().text;
    return {};
}

void Parser::skipTableHints()
{
    // WITH (NOLOCK) and the older "(NOLOCK)": locking hints mean nothing to SQLite.
    if (atWord("WITH") && atSymbol("(", 1)) {
        advance();
        skipParenthesized();
    } else if (atSymbol("(") && peek(1).type == TokenType::Word && peek(1).upper == u"NOLOCK") {
        skipParenthesized();
    }
}

std::vector<OrderItem> Parser::parseOrderList()
{
    std::vector<OrderItem> items;
    while (true) {
        OrderItem item;
        item.expr = parseExpression();
        // The direction is left empty when neither ASC nor DESC is given.
        if (acceptWord("ASC"))
            item.direction = QStringLiteral("ASC");
        else if (acceptWord("DESC"))
            item.direction = QStringLiteral("DESC");
        items.push_back(std::move(item));
        if (!acceptSymbol(","))
            break;
    }
    return items;
}

// ---------------------------------------------------------------------------------------
// Expressions

ExprPtr Parser::parseExpression()
{
    DepthGuard guard(*this);
    // Precedence rises through OR, AND, NOT, predicates, + - & | ^, * / % and unary signs to
    // primaries, so the bitwise operators bind like + and -.
    return parseOr();
}

ExprPtr Parser::parseOr()
{
    ExprPtr left = parseAnd();
    if (!atWord("OR"))
        return left;
    // A chain is kept as one n-ary node: "a OR b OR c" gives one Or with three args, not nested
    // pairs.
    auto e = makeExpr(ExprKind::Or, left->position);
    e->args.push_back(std::move(left));
    while (acceptWord("OR"))
        e->args.push_back(parseAnd());
    return e;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    if (!atWord("AND"))
        return left;
    auto e = makeExpr(ExprKind::And, left->position);
    e->args.push_back(std::move(left));
    while (acceptWord("AND"))
        e->args.push_back(parseNot());
    return e;
}

ExprPtr Parser::parseNot()
{
    DepthGuard guard(*this);
    if (atWord("NOT")) {
        const int position = advance().position;
        auto e = makeExpr(ExprKind::Not, position);
        // Each NOT recurses and costs one level, so "NOT NOT x" nests two Not nodes.
        e->args.push_back(parseNot());
        return e;
    }
    return parsePredicate();
}

ExprPtr Parser::parsePredicate()
{
    ExprPtr left = parseAdditive();
    const Token &t = peek();
    if (t.type == TokenType::Symbol
        && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" || t.text == u">"
            || t.text == u"<=" || t.text == u">=" || t.text == u"!<" || t.text == u"!>")) {
        const QString op = advance().text;
        if (atWord("ANY") || atWord("ALL") || atWord("SOME"))
            unsupported(QStringLiteral("a comparison with ") + peek().text.toUpper(), peek().position);
        // One comparison only: after "a = b" the predicate returns, so "a = b = c" fails at the
        // second "=". ANY, ALL and SOME are refused.
        return makeBinary(ExprKind::Compare, op, std::move(left), parseAdditive());
    }
    if (atWord("IS")) {
        advance();
        auto e = makeExpr(ExprKind::IsNull, left->position);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args.push_back(std::move(left));
        return e;
    }
    bool negated = false;
    // NOT is taken here only before IN, LIKE or BETWEEN; any other NOT after an operand is left
    // for the caller, and usually fails there.
    if (atWord("NOT") && (atWord("IN", 1) || atWord("LIKE", 1) || atWord("BETWEEN", 1))) {
        advance();
        negated = true;
    }
    if (acceptWord("BETWEEN")) {
        auto e = makeExpr(ExprKind::Between, left->position);
        e->negated = negated;
        e->args.push_back(std::move(left));
        // The bounds are additive, so the AND belongs to BETWEEN: "x BETWEEN 1 AND 5 AND y = 2"
        // gives args [x, 1, 5] and then a separate AND.
        e->args.push_back(parseAdditive());
        expectWord("AND");
        e->args.push_back(parseAdditive());
        return e;
    }
    if (acceptWord("LIKE")) {
        auto e = makeExpr(ExprKind::Like, left->position);
        e->negated = negated;
        e->args.push_back(std::move(left));
        // args are [value, pattern] or [value, pattern, escape].
        e->args.push_back(parseAdditive());
        if (acceptWord("ESCAPE"))
            e->args.push_back(parseAdditive());
        return e;
    }
    if (acceptWord("IN")) {
        auto e = makeExpr(ExprKind::In, left->position);
        e->negated = negated;
        e->args.push_back(std::move(left));
        // For a sub-query, one "(" is consumed here, any further ones are handled by parseQuery,
        // and the closing ")" below matches the first. A list instead gives args [value, item1,
        // item2, ...].
        if (atQueryStart()) {
            advance();
            e->select = parseQuery();
        } else {
            expectSymbol("(");
            while (true) {
                e->args.push_back(parseExpression());
                if (!acceptSymbol(","))
                    break;
            }
        }
        expectSymbol(")");
        return e;
    }
    return left;
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr left = parseMultiplicative();
    // The chain guard adds one level per operator and releases them on return: "a + b + c" costs
    // two and builds ((a + b) + c).
    DepthGuard chain(*this, 0);
    while (atSymbol("+") || atSymbol("-") || atSymbol("&") || atSymbol("|") || atSymbol("^")) {
        chain.deepen();
        const QString op = advance().text;
        left = makeBinary(ExprKind::Arith, op, std::move(left), parseMultiplicative());
    }
    return left;
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    DepthGuard chain(*this, 0);
    while (atSymbol("*") || atSymbol("/") || atSymbol("%")) {
        chain.deepen();
        const QString op = advance().text;
        left = makeBinary(ExprKind::Arith, op, std::move(left), parseUnary());
    }
    return left;
}

ExprPtr Parser::parseUnary()
{
    DepthGuard guard(*this);
    if (atSymbol("-")) {
        auto e = makeExpr(ExprKind::Negate, advance().position);
        e->args.push_back(parseUnary());
        return e;
    }
    // A unary plus leaves no node, but the recursion still costs one level through the guard.
    if (acceptSymbol("+"))
        return parseUnary();
    if (atSymbol("~")) {
        auto e = makeExpr(ExprKind::BitNot, advance().position);
        e->args.push_back(parseUnary());
        return e;
    }
    ExprPtr e = parsePrimary();
    // A COLLATE clause after a primary is read and dropped, whatever the collation name.
    if (acceptWord("COLLATE")) {
        // Every text comparison here already follows the server's collation.
        if (peek().type != TokenType::Word && peek().type != TokenType::QuotedName)
            unexpected(peek());
        advance();
    }
    return e;
}

ExprPtr Parser::parsePrimary()
{
    const Token &t = peek();
    switch (t.type) {
    case TokenType::Number:
        advance();
        return makeExpr(ExprKind::Number, t.position, t.text);
    case TokenType::HexNumber:
        advance();
        return makeExpr(ExprKind::Hex, t.position, t.text);
    case TokenType::String:
        advance();
        return makeExpr(ExprKind::String, t.position, t.text);
    case TokenType::Variable:
        advance();
        // Variables are lowercased and system variables uppercased, so @@ROWCOUNT matches in any
        // case.
        return makeExpr(ExprKind::Variable, t.position, t.text.toLower());
    case TokenType::SystemVariable:
        advance();
        return makeExpr(ExprKind::SystemVariable, t.position, t.text.toUpper());
    case TokenType::Positional: {
        advance();
        auto e = makeExpr(ExprKind::Positional, t.position, t.text);
        // Each positional takes the next number from the counter it shares with EXEC arguments.
        e->positional = m_positionals++;
        return e;
    }
    case TokenType::Symbol:
        if (t.text == u"(") {
            // Only "(" directly followed by SELECT is a sub-query here; "((SELECT" becomes a Paren
            // node that holds a sub-query.
            if (atWord("SELECT", 1)) {
                advance();
                auto e = makeExpr(ExprKind::Subquery, t.position);
                e->select = parseQuery();
                expectSymbol(")");
                return e;
            }
            advance();
            auto e = makeExpr(ExprKind::Paren, t.position);
            e->args.push_back(parseExpression());
            expectSymbol(")");
            return e;
        }
        // unexpected throws, so control never falls into the next case.
        unexpected(t);
    case TokenType::QuotedName:
        return parseNameOrCall();
    case TokenType::Word: {
        const QString &w = t.upper;
        if (w == u"NULL") {
            advance();
            return makeExpr(ExprKind::Null, t.position);
        }
        if (w == u"CASE")
            return parseCase();
        if (w == u"CAST" && atSymbol("(", 1))
            return parseCast();
        if (w == u"CONVERT" && atSymbol("(", 1))
            return parseConvert();
        if (w == u"EXISTS") {
            advance();
            if (!atQueryStart())
                unexpected(peek());
            advance();
            auto e = makeExpr(ExprKind::Exists, t.position);
            e->select = parseQuery();
            expectSymbol(")");
            return e;
        }
        if (w == u"CURRENT_TIMESTAMP") {
            advance();
            // CURRENT_TIMESTAMP becomes a GETDATE call with no arguments and a one-part name.
            auto e = makeExpr(ExprKind::Function, t.position, QStringLiteral("GETDATE"));
            e->name.parts = QStringList{QStringLiteral("GETDATE")};
            e->name.position = t.position;
            return e;
        }
        // Reserved words that the server also knows as functions: LEFT(...), RIGHT(...).
        const bool functionWord = (w == u"LEFT" || w == u"RIGHT") && atSymbol("(", 1);
        // Any other reserved word cannot start an operand.
        if (reservedWords().contains(w) && !functionWord)
            unexpected(t);
        return parseNameOrCall();
    }
    default:
        unexpected(t);
    }
}

ExprPtr Parser::parseNameOrCall()
{
    bool star = false;
    Name name = parseName(true, &star);
    // "t.*" gives a Star node that keeps the qualifier in its name; a bare "*" is handled by
    // parseSelectItem.
    if (star) {
        auto e = makeExpr(ExprKind::Star, name.position);
        e->name = std::move(name);
        return e;
    }
    if (atSymbol("("))
        return parseFunctionCall(std::move(name));
    auto e = makeExpr(ExprKind::Column, name.position);
    e->name = std::move(name);
    return e;
}

ExprPtr Parser::parseFunctionCall(Name name)
{
    // The node text is the last name part, while the full name stays in name for schema-qualified
    // calls.
    auto e = makeExpr(ExprKind::Function, name.position, name.last());
    const QString upper = name.last().toUpper();
    e->name = std::move(name);
    expectSymbol("(");
    // Only an unqualified call reads a date part. "DATEADD(dd, 1, x)" gives args ["day", 1, x],
    // where the part is a String node; a non-word or unknown part is an error.
    if (e->name.parts.size() == 1 && takesDatePart(upper)) {
        const Token &part = peek();
        const QString normal = part.type == TokenType::Word ? datePartName(part.upper) : QString();
        if (normal.isEmpty())
            throw TranslateError(QStringLiteral("unknown date part %1 at %2").arg(describeToken(part)).arg(part.position),
                                 part.position);
        advance();
        e->args.push_back(makeExpr(ExprKind::String, part.position, normal));
        if (!atSymbol(")"))
            expectSymbol(",");
    }
    // COUNT(*) sets star and leaves args empty, while "f()" leaves both unset.
    if (atSymbol("*") && atSymbol(")", 1)) {
        advance();
        e->star = true;
    } else if (!atSymbol(")")) {
        // DISTINCT or ALL may open the arguments of an aggregate; only DISTINCT is recorded.
        if (acceptWord("DISTINCT"))
            e->distinct = true;
        else
            acceptWord("ALL");
        while (true) {
            e->args.push_back(parseExpression());
            if (!acceptSymbol(","))
                break;
        }
    }
    expectSymbol(")");
    if (atWord("OVER"))
        unsupported(QStringLiteral("OVER (window functions)"), peek().position);
    if (atWord("WITHIN"))
        unsupported(QStringLiteral("WITHIN GROUP"), peek().position);
    return e;
}

ExprPtr Parser::parseCase()
{
    auto e = makeExpr(ExprKind::Case, advance().position);
    // Without a base expression the CASE is searched. args alternate condition and result, as in
    // [w1, t1, w2, t2], and at least one WHEN is required.
    if (!atWord("WHEN"))
        e->base = parseExpression();
    if (!atWord("WHEN"))
        unexpected(peek());
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpression());
        expectWord("THEN");
        e->args.push_back(parseExpression());
    }
    if (acceptWord("ELSE"))
        e->elseExpr = parseExpression();
    expectWord("END");
    return e;
}

ExprPtr Parser::parseCast()
{
    auto e = makeExpr(ExprKind::Cast, advance().position);
    expectSymbol("(");
    e->args.push_back(parseExpression());
    expectWord("AS");
    // The type is kept as the lowercase text from parseTypeName, as in "nvarchar(50)", with the
    // value in args[0].
    e->text = parseTypeName();
    expectSymbol(")");
    return e;
}

ExprPtr Parser::parseConvert()
{
    auto e = makeExpr(ExprKind::Cast, advance().position);
    expectSymbol("(");
    // CONVERT shares the Cast node but puts the type first: args are [value] or [value, style].
    e->text = parseTypeName();
    expectSymbol(",");
    e->args.push_back(parseExpression());
    if (acceptSymbol(","))
        e->args.push_back(parseExpression());
    expectSymbol(")");
    return e;
}

Name Parser::parseName(bool allowStar, bool *star)
{
    Name name;
    const Token &first = peek();
    if (first.type != TokenType::Word && first.type != TokenType::QuotedName)
        unexpected(first);
    name.position = first.position;
    name.parts.append(advance().text);
    while (atSymbol(".")) {
        const Token &dot = advance();
        // A dot after four parts is an error, so names have at most four parts.
        if (name.parts.size() >= 4)
            unexpected(dot);
        if (atSymbol(".")) {
            // "db..t" gives the parts ["db", "", "t"].
            name.parts.append(QString());  // "db..t": the schema left out
            continue;
        }
        const Token &t = peek();
        if (t.type == TokenType::Word || t.type == TokenType::QuotedName) {
            name.parts.append(advance().text);
        } else if (allowStar && t.type == TokenType::Symbol && t.text == u"*") {
            advance();
            *star = true;
            break;
        } else {
            unexpected(t);
        }
    }
    return name;
}

QString Parser::parseTypeName(QString *upperName, QStringList *args)
{
    const Token &t = peek();
    if (t.type != TokenType::Word && t.type != TokenType::QuotedName)
        unexpected(t);
    QString type = advance().text;
    // Only one qualifier is dropped: "dbo.money_t" gives "money_t".
    if (atSymbol(".")) {  // a schema-qualified type: the schema says nothing here
        advance();
        if (peek().type != TokenType::Word && peek().type != TokenType::QuotedName)
            unexpected(peek());
        type = advance().text;
    }
    QString upper = type.toUpper();
    // Multi-word spellings become one name: DOUBLE PRECISION becomes FLOAT, CHAR VARYING becomes
    // VARCHAR, and NATIONAL CHAR [VARYING] becomes NCHAR or NVARCHAR.
    if (upper == u"DOUBLE" && acceptWord("PRECISION")) {
        upper = QStringLiteral("FLOAT");
    } else if ((upper == u"CHAR" || upper == u"CHARACTER") && acceptWord("VARYING")) {
        upper = QStringLiteral("VARCHAR");
    } else if (upper == u"NATIONAL") {
        if (!acceptWord("CHAR") && !acceptWord("CHARACTER"))
            unexpected(peek());
        upper = acceptWord("VARYING") ? QStringLiteral("NVARCHAR") : QStringLiteral("NCHAR");
    }
    QStringList arguments;
    if (acceptSymbol("(")) {
        while (true) {
            const Token &a = peek();
            // Each argument is a number or MAX; MAX is stored uppercase.
            if (a.type == TokenType::Number)
                arguments.append(advance().text);
            else if (atWord("MAX"))
                arguments.append(advance().upper);
            else
                unexpected(a);
            if (!acceptSymbol(","))
                break;
        }
        expectSymbol(")");
    }
    // The optional outputs get the uppercase name without arguments and the raw argument texts.
    if (upperName)
        *upperName = upper;
    if (args)
        *args = arguments;
    // The returned text is lowercase with its arguments: "NVARCHAR(MAX)" gives "nvarchar(max)" and
    // "Decimal(18, 2)" gives "decimal(18,2)".
    QString text = upper.toLower();
    if (!arguments.isEmpty())
        text += u'(' + arguments.join(u',').toLower() + u')';
    return text;
}

}  // namespace vemak::tsql
