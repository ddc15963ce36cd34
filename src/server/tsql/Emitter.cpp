/*
 * Turns the parsed T-SQL tree into SQLite text, one Stmt per runnable step, with IF and WHILE
 * holding their branches as nested Stmt lists. Each step starts with begin(), which empties the
 * Collector; emitting names and expressions records into it the databases, objects, variables and
 * '?' markers the text uses, and finish() copies them into the step's SqlText and checks the
 * marker order. Statements, queries, table references and expressions recurse through statement,
 * query, tableRef and expr, each holding a DepthGuard on one shared depth counter. Comparisons,
 * IN, BETWEEN, CASE, GROUP BY and ORDER BY add COLLATE TSQL or a NUMERIC cast so SQLite compares
 * values as the server does, and every piece is emitted in the order of the T-SQL text so that the
 * '?' are recorded in that order.
 */
#include "server/tsql/Emitter.h"

#include <QHash>

namespace vemak::tsql {

using namespace ast;

namespace {

// Appends the position to the message, e.g. "a linked server name (at 17)", and throws a
// TranslateError that carries the position; it never returns, so callers need no value after it.
[[noreturn]] void fail(const QString &what, int position)
{
    throw TranslateError(QStringLiteral("%1 (at %2)").arg(what).arg(position), position);
}

// Doubles any embedded double quote and wraps the whole in double quotes, so a"b becomes "a""b"
// and any name becomes one SQLite identifier.
QString quote(const QString &identifier)
{
    QString s = identifier;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// The same for a text value: O'Neil becomes 'O''Neil'.
QString quoteText(const QString &value)
{
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Only the first character is checked, so both #t and ##t count as temporary.
bool isTempName(const QString &name)
{
    return name.startsWith(u'#');
}

// A three-part name whose database part is tempdb, in any case, names a temporary object too.
bool isTempdb(const QString &database)
{
    return database.compare(u"tempdb", Qt::CaseInsensitive) == 0;
}

// Membership ignores case, so Orders and ORDERS are recorded once, under the spelling met first.
void appendUnique(QStringList &list, const QString &value)
{
    if (!list.contains(value, Qt::CaseInsensitive))
        list.append(value);
}

// Loops rather than recurses, so any number of nested Paren nodes costs no stack: ((x)) yields x.
const Expr &stripParens(const Expr &e)
{
    const Expr *p = &e;
    while (p->kind == ExprKind::Paren)
        p = p->args[0].get();
    return *p;
}

// A column inside parentheses, qualified or not, still counts as bare.
bool isBareColumn(const Expr &e)
{
    return stripParens(e).kind == ExprKind::Column;
}

// Looks through parentheses and negations: 5, (5) and -(-5) count, -x does not.
bool isNumberLiteral(const Expr &e)
{
    const Expr &s = stripParens(e);
    if (s.kind == ExprKind::Number)
        return true;
    return s.kind == ExprKind::Negate && isNumberLiteral(*s.args[0]);
}

// The operators with a run-time function each (tsql_add ...); & | ^ are SQLite's own.
bool hasArithmeticFunction(const Expr &e)
{
    // Only the first character of the operator text is looked at; the five operators with run-time
    // functions are + - * / %.
    return e.kind == ExprKind::Arith && QStringView(u"+-*/%").contains(e.text.at(0));
}

QString arithmeticFunction(QChar op)
{
    // Anything other than + - * / maps to tsql_mod; callers pass only the five operators
    // hasArithmeticFunction accepts.
    switch (op.unicode()) {
    case u'+': return QStringLiteral("tsql_add");
    case u'-': return QStringLiteral("tsql_sub");
    case u'*': return QStringLiteral("tsql_mul");
    case u'/': return QStringLiteral("tsql_div");
    default: return QStringLiteral("tsql_mod");
    }
}

// The operands of one tsql_arith call: SQLite takes at most 127 arguments, and the first is
// the text of the operators.
constexpr qsizetype kChainOperands = 126;

bool isNull(const Expr &e)
{
    // Only the NULL literal counts, also when parenthesised; a column or variable holding NULL
    // does not.
    return stripParens(e).kind == ExprKind::Null;
}

bool isLiteral(const Expr &e)
{
    // Text, NULL, hex and numbers (negated ones included) are literals; variables, '?' markers and
    // columns are not.
    const ExprKind k = stripParens(e).kind;
    return k == ExprKind::String || k == ExprKind::Null || k == ExprKind::Hex || isNumberLiteral(e);
}

// Folds negations into the digits as written: -(5) gives "-5", -(-5) takes the inner "-5" and
// gives "5".
QString numberText(const Expr &e)
{
    const Expr &s = stripParens(e);
    if (s.kind == ExprKind::Negate) {
        const QString inner = numberText(*s.args[0]);
        return inner.startsWith(u'-') ? inner.mid(1) : u'-' + inner;
    }
    return s.text;
}

// A bare number compared with something that is not a literal compares as a number on the
// server even when the other side is text (ZaribDate >= 030101). The CAST gives the literal
// NUMERIC affinity, so SQLite converts the other side as the server would.
QString numericLiteral(const Expr &e)
{
    // For example x >= 030101 becomes x >= CAST(030101 AS NUMERIC), keeping the digits as the
    // client wrote them.
    return QStringLiteral("CAST(%1 AS NUMERIC)").arg(numberText(e));
}

bool isTextType(const QString &type)
{
    // The list is lower-case, as a Cast's type text is, and the match is exact on the part before
    // '(' : "varchar(10)" is tested as "varchar".
    static const QStringList prefixes = {u"char"_qs, u"varchar"_qs, u"nchar"_qs, u"nvarchar"_qs,
                                         u"text"_qs, u"ntext"_qs, u"sysname"_qs};
    const QString base = type.section(u'(', 0, 0);
    return prefixes.contains(base);
}

// Whether an expression gives text: views and derived tables pass such columns on with the
// server's collation, so that comparisons against them ignore case as on the server.
bool isTextExpr(const Expr &e)
{
    // Kinds not listed, columns and variables among them, report false; a column's collation comes
    // from the schema instead.
    switch (e.kind) {
    case ExprKind::String:
        return true;
    case ExprKind::Paren:
        return isTextExpr(*e.args[0]);
    case ExprKind::Cast:
        return isTextType(e.text);
    case ExprKind::Arith:
        // Only + can join text, so 'a' + x counts as text when either side does.
        return e.text == u"+" && (isTextExpr(*e.args[0]) || isTextExpr(*e.args[1]));
    case ExprKind::Case:
        // The THEN values sit at odd indices (args[2i+1]), so stepping from 1 by 2 visits each
        // result and skips the WHEN values.
        for (std::size_t i = 1; i < e.args.size(); i += 2) {
            if (isTextExpr(*e.args[i]))
                return true;
        }
        return e.elseExpr && isTextExpr(*e.elseExpr);
    case ExprKind::Function: {
        // A qualified name is a user function, whose result type is not known here.
        if (e.name.parts.size() != 1)
            return false;
        static const QStringList textFunctions = {
            u"LEFT"_qs, u"RIGHT"_qs, u"SUBSTRING"_qs, u"LTRIM"_qs, u"RTRIM"_qs, u"REPLACE"_qs,
            u"REPLICATE"_qs, u"SPACE"_qs, u"STR"_qs, u"UPPER"_qs, u"LOWER"_qs, u"DATENAME"_qs,
            u"HOST_NAME"_qs};
        // The function's name is matched in upper case, so len, Len and LEN are the same.
        const QString upper = e.text.toUpper();
        if (textFunctions.contains(upper))
            return true;
        // These return one of their arguments, so the result is text when any argument is.
        if (upper == u"ISNULL" || upper == u"COALESCE" || upper == u"NULLIF") {
            for (const ExprPtr &a : e.args) {
                if (isTextExpr(*a))
                    return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

// Kinds whose SQLite text binds tighter than a COLLATE that follows it.
bool isPrimaryText(const Expr &e)
{
    // These operators bind looser than a trailing COLLATE in SQLite, so collate() wraps them: a =
    // b becomes (a = b) COLLATE TSQL, while upper(x) stays upper(x) COLLATE TSQL.
    switch (e.kind) {
    case ExprKind::Compare:
    case ExprKind::And:
    case ExprKind::Or:
    case ExprKind::Not:
    case ExprKind::IsNull:
    case ExprKind::In:
    case ExprKind::Between:
    case ExprKind::Like:
        return false;
    default:
        return true;
    }
}

const QHash<QString, QString> &mappedFunctions()
{
    // Keys are upper-case server names; values are SQLite built-ins or the engine's tsql_
    // functions. COUNT and COUNT_BIG both become count, and the table is built once on first use.
    static const QHash<QString, QString> map = {
        {u"SUM"_qs, u"tsql_sum"_qs}, {u"AVG"_qs, u"tsql_avg"_qs}, {u"COUNT"_qs, u"count"_qs},
        {u"COUNT_BIG"_qs, u"count"_qs}, {u"MIN"_qs, u"min"_qs}, {u"MAX"_qs, u"max"_qs},
        {u"ISNULL"_qs, u"ifnull"_qs}, {u"COALESCE"_qs, u"coalesce"_qs}, {u"NULLIF"_qs, u"nullif"_qs},
        {u"UPPER"_qs, u"upper"_qs}, {u"LOWER"_qs, u"lower"_qs},
        {u"LEN"_qs, u"tsql_len"_qs}, {u"LEFT"_qs, u"tsql_left"_qs}, {u"RIGHT"_qs, u"tsql_right"_qs},
        {u"SUBSTRING"_qs, u"tsql_substring"_qs}, {u"CHARINDEX"_qs, u"tsql_charindex"_qs},
        {u"REPLACE"_qs, u"tsql_replace"_qs}, {u"REPLICATE"_qs, u"tsql_replicate"_qs},
        {u"SPACE"_qs, u"tsql_space"_qs}, {u"STR"_qs, u"tsql_str"_qs}, {u"LTRIM"_qs, u"tsql_ltrim"_qs},
        {u"RTRIM"_qs, u"tsql_rtrim"_qs}, {u"ISNUMERIC"_qs, u"tsql_isnumeric"_qs},
        {u"PATINDEX"_qs, u"tsql_patindex"_qs}, {u"FLOOR"_qs, u"tsql_floor"_qs},
        {u"CEILING"_qs, u"tsql_ceiling"_qs}, {u"ROUND"_qs, u"tsql_round"_qs}, {u"ABS"_qs, u"tsql_abs"_qs},
        {u"SIGN"_qs, u"tsql_sign"_qs}, {u"POWER"_qs, u"tsql_power"_qs}, {u"YEAR"_qs, u"tsql_year"_qs},
        {u"MONTH"_qs, u"tsql_month"_qs}, {u"DAY"_qs, u"tsql_day"_qs},
        {u"DATEPART"_qs, u"tsql_datepart"_qs}, {u"DATEADD"_qs, u"tsql_dateadd"_qs},
        {u"DATEDIFF"_qs, u"tsql_datediff"_qs}, {u"DATENAME"_qs, u"tsql_datename"_qs},
        {u"GETDATE"_qs, u"getdate"_qs}, {u"HOST_NAME"_qs, u"host_name"_qs},
        {u"OBJECT_ID"_qs, u"object_id"_qs}, {u"NEWID"_qs, u"newid"_qs},
    };
    return map;
}

// Finds the table that UPDATE or DELETE names (by alias, or by name when it has none).
const TableRef *findTarget(const TableRef &ref, const QString &key, bool *reachable, bool mayReach)
{
    // A table matches by its alias when it has one, otherwise by the last part of its name: in
    // FROM Orders o only "o" matches. reachable is written only on a match, with mayReach as
    // carried down through every join above it.
    switch (ref.kind) {
    case TableRef::Kind::Table: {
        const QString name = ref.alias.isEmpty() ? ref.name.last() : ref.alias;
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            *reachable = mayReach;
            return &ref;
        }
        return nullptr;
    }
    case TableRef::Kind::Paren:
        // Parentheses pass the search and the reachability straight through.
        return findTarget(*ref.left, key, reachable, mayReach);
    case TableRef::Kind::Join: {
        // Rows of the table on the outer side of a join may be missing; they cannot be the
        // rows of an UPDATE ... FROM.
        const bool leftOk = ref.join != JoinKind::Right && ref.join != JoinKind::Full;
        // The right side is the outer side of a LEFT or FULL join, as the left side is of a RIGHT
        // or FULL one.
        const bool rightOk = ref.join != JoinKind::Left && ref.join != JoinKind::Full;
        // The left side is searched first, so the first match in written order wins.
        if (const TableRef *t = findTarget(*ref.left, key, reachable, mayReach && leftOk))
            return t;
        return findTarget(*ref.right, key, reachable, mayReach && rightOk);
    }
    default:
        // Derived tables and table functions never match a name.
        return nullptr;
    }
}

bool contains(const TableRef &ref, const TableRef *target)
{
    // Compares by address, not by name, so only the very TableRef found by findTarget counts.
    if (&ref == target)
        return true;
    if (ref.kind == TableRef::Kind::Paren)
        return contains(*ref.left, target);
    if (ref.kind == TableRef::Kind::Join)
        return contains(*ref.left, target) || contains(*ref.right, target);
    return false;
}

QString joinKeyword(JoinKind kind)
{
    switch (kind) {
    case JoinKind::Inner: return QStringLiteral("INNER JOIN");
    case JoinKind::Left: return QStringLiteral("LEFT JOIN");
    case JoinKind::Right: return QStringLiteral("RIGHT JOIN");
    case JoinKind::Full: return QStringLiteral("FULL JOIN");
    case JoinKind::Cross: return QStringLiteral("CROSS JOIN");
    }
    // Every JoinKind returns above; the empty string only ends the function.
    return {};
}

}  // namespace

// A tree deeper than any the parser makes is refused before the recursion over it could
// exhaust the stack.
class Emitter::DepthGuard {
public:
    DepthGuard(Emitter &emitter, int position) : m_emitter(emitter)
    {
        // The increment is undone before throwing because a destructor does not run for a
        // constructor that throws; without it the shared counter would stay raised after every
        // refusal.
        if (++m_emitter.m_depth > kMaxEmittedDepth) {
            --m_emitter.m_depth;
            fail(QStringLiteral("nesting too deep: more than %1 levels").arg(kMaxEmittedDepth), position);
        }
    }
    // Runs on normal scope exit and during exception unwinding alike, so the counter always
    // returns to its level before the guard.
    ~DepthGuard() { --m_emitter.m_depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    Emitter &m_emitter;
};

// ---------------------------------------------------------------------------------------
// Statements

void Emitter::begin()
{
    // Starts a fresh Collector, so each step's SqlText reports only what its own text uses.
    m_collector = Collector();
}

SqlText Emitter::finish(const QString &sql, int position)
{
    // The text goes out as std::string along with the names and variables collected since begin().
    SqlText t;
    t.sql = sql.toStdString();
    t.databases = m_collector.databases;
    t.objects = m_collector.objects;
    t.variables = m_collector.variables;
    const std::vector<int> &p = m_collector.positionals;
    t.positionalCount = int(p.size());
    // With no markers the step reports the count seen so far in the batch, the index its next
    // marker would have.
    t.firstPositional = p.empty() ? m_positionalsSeen : p.front();
    // The markers must be consecutive from the first: {3, 4, 5} passes, {4, 3} fails since 3 is
    // not 4 + 1.
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The engine binds the "?" of a statement in the order SQLite numbers them.
        if (p[i] != t.firstPositional + int(i))
            fail(QStringLiteral("'?' markers that SQLite would see out of order"), position);
    }
    // Advances the batch's running count, so the next step's first marker is expected just after
    // this one's last.
    m_positionalsSeen += int(p.size());
    return t;
}

Stmt Emitter::simple(StmtKind kind, int position)
{
    // Goes through begin() and finish() with no text, so the step still reports the batch's marker
    // position.
    begin();
    Stmt s;
    s.kind = kind;
    s.sql = finish(QString(), position);
    return s;
}

std::vector<Stmt> Emitter::statements(const std::vector<Statement> &statements)
{
    // Top-level statements and blocks all append to the same list in order; only IF and WHILE nest
    // steps.
    std::vector<Stmt> out;
    for (const Statement &s : statements)
        statement(s, out);
    return out;
}

void Emitter::statement(const Statement &s, std::vector<Stmt> &out)
{
    // Guards statements too, so deeply nested IF, WHILE and blocks count against the same depth
    // limit as expressions.
    const DepthGuard guard(*this, s.position);
    switch (s.type) {
    case StatementType::Select:
        select(s, out);
        return;
    case StatementType::Insert:
    case StatementType::Update:
    case StatementType::Delete:
    case StatementType::Truncate: {
        begin();
        QString sql;
        if (s.type == StatementType::Insert)
            sql = insert(s);
        else if (s.type == StatementType::Update)
            sql = update(s);
        else if (s.type == StatementType::Delete)
            sql = remove(s);
        else
            sql = QStringLiteral("DELETE FROM ") + objectName(s.object, true);
        Stmt st;
        st.sql = finish(sql, s.position);
        out.push_back(std::move(st));
        return;
    }
    case StatementType::CreateTable:
        createTable(s, out);
        return;
    case StatementType::CreateIndex:
        createIndex(s, out);
        return;
    case StatementType::CreateView:
        createView(s, out);
        return;
    case StatementType::Drop:
        drop(s, out);
        return;
    case StatementType::If:
    case StatementType::While: {
        // The condition's step is finished before its branches are emitted, so its markers come
        // first, as in the text, and each branch step has its own collector.
        begin();
        Stmt st;
        st.kind = s.type == StatementType::If ? StmtKind::If : StmtKind::While;
        // IF @x > 0 becomes SELECT CASE WHEN (@x > CAST(0 AS NUMERIC)) THEN 1 ELSE 0 END, giving
        // the engine a plain 1 or 0 to branch on.
        const QString sql = QStringLiteral("SELECT CASE WHEN (%1) THEN 1 ELSE 0 END").arg(expr(*s.expr));
        st.sql = finish(sql, s.position);
        for (const Statement &b : s.body)
            statement(b, st.thenBranch);
        for (const Statement &b : s.elseBody)
            statement(b, st.elseBranch);
        out.push_back(std::move(st));
        return;
    }
    case StatementType::Block:
        // A BEGIN ... END block makes no step of its own; its statements join the enclosing list.
        for (const Statement &b : s.body)
            statement(b, out);
        return;
    case StatementType::Declare: {
        begin();
        Stmt st;
        st.kind = StmtKind::Declare;
        QStringList initial;
        // vars, declaredTypes and initialized run in parallel while the SELECT holds only the
        // initial values: DECLARE @a int, @b int = 5 gives vars [@a, @b], initialized [false,
        // true] and SELECT 5.
        for (const DeclaredVariable &d : s.declared) {
            st.vars.append(d.name);
            st.declaredTypes.append(d.type);
            st.initialized.push_back(d.initial != nullptr);
            if (d.initial)
                initial.append(expr(*d.initial));
        }
        // With no initial value at all the step has empty SQL.
        st.sql = finish(initial.isEmpty() ? QString() : QStringLiteral("SELECT ") + initial.join(u", "),
                        s.position);
        out.push_back(std::move(st));
        return;
    }
    case StatementType::SetVariable: {
        begin();
        Stmt st;
        st.kind = StmtKind::SetVar;
        st.vars.append(s.variable);
        // SET @v = expr becomes SELECT expr, with @v as the one target in vars.
        st.sql = finish(QStringLiteral("SELECT ") + expr(*s.expr), s.position);
        out.push_back(std::move(st));
        return;
    }
    case StatementType::Exec:
        exec(s, out);
        return;
    case StatementType::Use: {
        // USE runs no SQL; the database travels on the Stmt.
        Stmt st = simple(StmtKind::Use, s.position);
        st.database = s.database;
        out.push_back(std::move(st));
        return;
    }
    case StatementType::Return: {
        begin();
        Stmt st;
        st.kind = StmtKind::Return;
        // RETURN without a value has empty SQL.
        st.sql = finish(s.expr ? QStringLiteral("SELECT ") + expr(*s.expr) : QString(), s.position);
        out.push_back(std::move(st));
        return;
    }
    case StatementType::BeginTran:
        out.push_back(simple(StmtKind::BeginTran, s.position));
        return;
    case StatementType::CommitTran:
        out.push_back(simple(StmtKind::CommitTran, s.position));
        return;
    case StatementType::RollbackTran:
        out.push_back(simple(StmtKind::RollbackTran, s.position));
        return;
    case StatementType::SetOption:
        // SET options make steps that do nothing.
        out.push_back(simple(StmtKind::NoOp, s.position));
        return;
    case StatementType::Print: {
        // PRINT shows a message in the server's tools; the screens never read it. Its
        // markers still count, so the value is translated.
        begin();
        // The text is dropped; only the markers and variables it records matter.
        expr(*s.expr);
        Stmt st;
        st.kind = StmtKind::NoOp;
        st.sql = finish(QString(), s.position);
        // The variables of the value are not reported, so the step claims none; its marker count
        // still stands.
        st.sql.variables.clear();
        out.push_back(std::move(st));
        return;
    }
    }
}

void Emitter::select(const Statement &s, std::vector<Stmt> &out)
{
    const Select &q = *s.select;
    begin();
    Stmt st;
    // Any assigning item makes the whole SELECT an assignment.
    bool assigns = false;
    for (const SelectItem &item : q.items) {
        if (!item.assignVariable.isEmpty())
            assigns = true;
    }
    if (assigns) {
        // Every item must then assign; vars follow the items in order, matching the columns of the
        // row the query returns.
        for (const SelectItem &item : q.items) {
            if (item.assignVariable.isEmpty())
                fail(QStringLiteral("a SELECT that assigns variables cannot also return rows"), q.position);
            st.vars.append(item.assignVariable);
        }
        // An assignment SELECT can be neither a SELECT INTO nor a compound.
        if (!q.into.isEmpty() || !q.members.empty())
            fail(QStringLiteral("a SELECT that assigns variables cannot have INTO or UNION"), q.position);
        st.kind = StmtKind::SelectAssign;
        // The items are emitted as their plain expressions: SELECT @a = x, @b = y FROM t gives
        // SELECT "x", "y" FROM "t".
        st.sql = finish(query(q, Role::Plain), s.position);
    } else if (!q.into.isEmpty()) {
        // The new table is named by the last part of the INTO name.
        const QString &table = q.into.last();
        const bool temp = isTempName(table);
        QString database;
        // A database is recorded only for a permanent three-part name with a non-empty first part.
        if (!temp && q.into.parts.size() >= 3 && !q.into.parts.front().isEmpty())
            database = q.into.parts.front();
        // A temporary name is quoted bare, without objectName's temp. prefix, because CREATE TEMP
        // TABLE already places it.
        const QString target = temp ? quote(table) : objectName(q.into, true);
        // quote() records nothing, so the temporary table is recorded by hand.
        if (temp)
            appendUnique(m_collector.objects, table);
        // SELECT * INTO #t FROM a becomes CREATE TEMP TABLE "#t" AS SELECT * FROM "a".
        const QString sql = QStringLiteral("CREATE %1TABLE %2 AS %3")
                                .arg(temp ? QStringLiteral("TEMP ") : QString(), target, query(q, Role::Plain));
        st.sql = finish(sql, s.position);
        st.sql.creates = temp ? ObjectKind::TempTable : ObjectKind::Table;
        st.sql.createdName = table;
        st.sql.createdDatabase = database;
    } else {
        // Only a plain SELECT hands rows back to the client.
        st.sql = finish(query(q, Role::Plain), s.position);
        st.sql.returnsRows = true;
    }
    out.push_back(std::move(st));
}

QString Emitter::insert(const Statement &s)
{
    // The column list, DEFAULT VALUES, the SELECT or the VALUES rows follow in text order, so
    // markers keep their order.
    QString sql = QStringLiteral("INSERT INTO ") + objectName(s.object, true);
    if (!s.columns.isEmpty()) {
        QStringList columns;
        for (const QString &c : s.columns)
            columns.append(quote(c));
        sql += QStringLiteral(" (") + columns.join(u", ") + u')';
    }
    // DEFAULT VALUES takes the place of any rows or SELECT.
    if (s.defaultValues)
        return sql + QStringLiteral(" DEFAULT VALUES");
    if (s.select)
        return sql + u' ' + query(*s.select, Role::Plain);
    QStringList rows;
    // Each row becomes a parenthesised list: VALUES (1, 'a'), (2, 'b').
    for (const std::vector<ExprPtr> &row : s.rows) {
        QStringList values;
        for (const ExprPtr &v : row)
            values.append(expr(*v));
        rows.append(u'(' + values.join(u", ") + u')');
    }
    return sql + QStringLiteral(" VALUES ") + rows.join(u", ");
}

QString Emitter::update(const Statement &s)
{
    // T-SQL's UPDATE x SET ... FROM t x JOIN ...: SQLite's UPDATE ... FROM names the target
    // once, in front; its join conditions move into WHERE.
    const TableRef *target = nullptr;
    // Only a one- or two-part target is looked up in FROM, by its last part; a three-part target
    // is updated by name.
    bool reachable = false;
    if (s.object.parts.size() == 1 || s.object.parts.size() == 2) {
        for (const TableRefPtr &ref : s.from) {
            if ((target = findTarget(*ref, s.object.last(), &reachable, true)))
                break;
        }
    }
    // A target found on the outer side of a join is refused.
    if (target && !reachable)
        fail(QStringLiteral("UPDATE of a table on the outer side of a join is not supported"), s.position);

    QString sql = QStringLiteral("UPDATE ");
    // A target found in FROM is updated under its table name and alias, so SET and WHERE may still
    // use the alias.
    if (target) {
        sql += objectName(target->name, true);
        if (!target->alias.isEmpty())
            sql += QStringLiteral(" AS ") + quote(target->alias);
    } else {
        sql += objectName(s.object, true);
    }
    QStringList sets;
    // Only the last part of a SET column is kept: SET o.x = 1 becomes "x" = 1.
    for (const auto &[column, value] : s.assignments)
        sets.append(quote(column.last()) + QStringLiteral(" = ") + expr(*value));
    sql += QStringLiteral(" SET ") + sets.join(u", ");

    // Collects the ON conditions of joins from which the target is removed; they become WHERE
    // conditions.
    std::vector<const Expr *> moved;
    QStringList from;
    for (const TableRefPtr &ref : s.from) {
        // The target standing alone in FROM is dropped, since UPDATE already names it.
        if (ref.get() == target)
            continue;
        // A FROM item holding the target deeper down is rebuilt without it; any other item is
        // emitted as written.
        from.append(target && contains(*ref, target) ? tableRefWithout(*ref, target, moved) : tableRef(*ref));
    }
    if (!from.isEmpty())
        sql += QStringLiteral(" FROM ") + from.join(u", ");
    // The WHERE condition follows the moved ON conditions, as it follows them in the text;
    // finish() refuses the step if this would reorder the markers.
    if (s.where)
        moved.push_back(s.where.get());
    // One condition stays bare; several are each parenthesised and joined with AND: UPDATE o SET x
    // = 1 FROM Orders o JOIN C c ON o.k = c.k WHERE c.z = 2 ends in WHERE ("o"."k" = "c"."k") AND
    // ("c"."z" = CAST(2 AS NUMERIC)).
    if (moved.size() == 1) {
        sql += QStringLiteral(" WHERE ") + expr(*moved.front());
    } else if (!moved.empty()) {
        QStringList conditions;
        for (const Expr *c : moved)
            conditions.append(u'(' + expr(*c) + u')');
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return sql;
}

QString Emitter::tableRefWithout(const TableRef &ref, const TableRef *skip, std::vector<const Expr *> &moved)
{
    if (ref.kind == TableRef::Kind::Paren) {
        // A target in parentheses of its own is refused.
        if (ref.left.get() == skip)
            fail(QStringLiteral("UPDATE of a parenthesised table is not supported"), ref.position);
        return u'(' + tableRefWithout(*ref.left, skip, moved) + u')';
    }
    // ref is a join that holds the target somewhere below it.
    if (ref.left.get() == skip || ref.right.get() == skip) {
        if (ref.on)
            moved.push_back(ref.on.get());
        const TableRef &other = ref.left.get() == skip ? *ref.right : *ref.left;
        return tableRef(other);
    }
    // Otherwise only the side holding the target is rebuilt, and a right side that is still a join
    // keeps its parentheses, as tableRef() gives it.
    QString left = contains(*ref.left, skip) ? tableRefWithout(*ref.left, skip, moved) : tableRef(*ref.left);
    QString right;
    if (contains(*ref.right, skip)) {
        right = tableRefWithout(*ref.right, skip, moved);
        if (ref.right->kind == TableRef::Kind::Join)
            right = u'(' + right + u')';
    } else {
        right = ref.right->kind == TableRef::Kind::Join ? u'(' + tableRef(*ref.right) + u')' : tableRef(*ref.right);
    }
    QString sql = left + u' ' + joinKeyword(ref.join) + u' ' + right;
    if (ref.on)
        sql += QStringLiteral(" ON ") + expr(*ref.on);
    return sql;
}

QString Emitter::remove(const Statement &s)
{
    // Without FROM the DELETE stays as written.
    if (s.from.empty()) {
        QString sql = QStringLiteral("DELETE FROM ") + objectName(s.object, true);
        if (s.where)
            sql += QStringLiteral(" WHERE ") + expr(*s.where);
        return sql;
    }
    // DELETE t FROM t JOIN ...: the rows go by rowid, chosen by the join as written.
    const TableRef *target = nullptr;
    // The target is looked up in FROM as UPDATE does, but it may stand on either side of any join.
    bool reachable = false;
    for (const TableRefPtr &ref : s.from) {
        if ((target = findTarget(*ref, s.object.last(), &reachable, true)))
            break;
    }
    if (!target)
        fail(QStringLiteral("the table of DELETE is not in its FROM"), s.position);
    // The rowids are selected through the target's alias, or its bare name when it has none.
    const QString qualifier = quote(target->alias.isEmpty() ? target->name.last() : target->alias);
    // DELETE o FROM Orders o JOIN X x ON ... becomes DELETE FROM "Orders" WHERE rowid IN (SELECT
    // "o".rowid FROM "Orders" AS "o" INNER JOIN "X" AS "x" ON ...).
    QString sql = QStringLiteral("DELETE FROM ") + objectName(target->name, true)
                  + QStringLiteral(" WHERE rowid IN (SELECT ") + qualifier + QStringLiteral(".rowid FROM ");
    QStringList from;
    // Here the whole FROM is emitted, target included, so the join picks the rows.
    for (const TableRefPtr &ref : s.from)
        from.append(tableRef(*ref));
    sql += from.join(u", ");
    if (s.where)
        sql += QStringLiteral(" WHERE ") + expr(*s.where);
    return sql + u')';
}

void Emitter::createTable(const Statement &s, std::vector<Stmt> &out)
{
    begin();
    const QString &table = s.object.last();
    // A # name or a three-part tempdb name makes a TEMP table, quoted bare since CREATE TEMP TABLE
    // places it.
    const bool temp = isTempName(table) || (s.object.parts.size() >= 3 && isTempdb(s.object.parts.front()));
    QString database;
    QString name;
    if (temp) {
        name = quote(table);
    } else {
        // objectName is told not to record the new table as an object, though it still records a
        // named database.
        name = objectName(s.object, false);
        if (s.object.parts.size() >= 3)
            database = s.object.parts.front();
    }

    // An IDENTITY column becomes SQLite's rowid when no other column is the primary key.
    int identityColumns = 0;
    // An identity column that also says PRIMARY KEY counts only as the identity, so IDENTITY
    // PRIMARY KEY can still become the rowid.
    bool otherPrimaryKey = false;
    QString identityName;
    for (const ColumnDef &c : s.columnDefs) {
        if (c.identity) {
            ++identityColumns;
            identityName = c.name;
        } else if (c.primaryKey) {
            otherPrimaryKey = true;
        }
    }
    bool pkIsIdentity = false;
    for (const TableConstraint &c : s.constraints) {
        if (c.kind != TableConstraint::Kind::PrimaryKey)
            continue;
        // A table PRIMARY KEY naming just the single identity column, with any ASC or DESC cut
        // off, is that identity; any other primary key forbids the rowid.
        if (c.columns.size() == 1 && identityColumns == 1
            && c.columns.front().section(u' ', 0, 0).compare(identityName, Qt::CaseInsensitive) == 0)
            pkIsIdentity = true;
        else
            otherPrimaryKey = true;
    }
    // id INT IDENTITY with PRIMARY KEY (id) gives true; two identity columns, or another key, give
    // false.
    const bool rowidIdentity = identityColumns == 1 && !otherPrimaryKey;

    Stmt st;
    QStringList parts;
    for (const ColumnDef &c : s.columnDefs) {
        // Each column's SQLite definition is kept on the step alongside the whole statement text.
        const QString definition = columnDefinition(c, rowidIdentity);
        st.sql.columns.emplace_back(c.name, definition.toStdString());
        parts.append(quote(c.name) + u' ' + definition);
    }
    for (const TableConstraint &c : s.constraints) {
        QStringList columns;
        for (const QString &column : c.columns) {
            // A key column arrives as "name DESC"; the name is quoted and the direction kept.
            const QString direction = column.section(u' ', 1);
            columns.append(quote(column.section(u' ', 0, 0)) + (direction.isEmpty() ? QString() : u' ' + direction));
        }
        switch (c.kind) {
        case TableConstraint::Kind::PrimaryKey:
            // The constraint is left out when the identity already is the rowid key, which would
            // otherwise give SQLite two primary keys.
            if (!(pkIsIdentity && rowidIdentity))
                parts.append(QStringLiteral("PRIMARY KEY (") + columns.join(u", ") + u')');
            break;
        case TableConstraint::Kind::Unique:
            parts.append(QStringLiteral("UNIQUE (") + columns.join(u", ") + u')');
            break;
        case TableConstraint::Kind::ForeignKey: {
            // Only the last part of the referenced name is kept; referenceActions is already
            // SQLite text.
            QString fk = QStringLiteral("FOREIGN KEY (") + columns.join(u", ") + QStringLiteral(") REFERENCES ")
                         + quote(c.references.last());
            if (!c.referenceColumns.isEmpty()) {
                QStringList refs;
                for (const QString &r : c.referenceColumns)
                    refs.append(quote(r));
                fk += QStringLiteral(" (") + refs.join(u", ") + u')';
            }
            parts.append(fk + c.referenceActions);
            break;
        }
        case TableConstraint::Kind::Check:
            parts.append(QStringLiteral("CHECK (") + expr(*c.check) + u')');
            break;
        }
    }
    // In schema mode the statement gets IF NOT EXISTS.
    const QString sql = QStringLiteral("CREATE %1TABLE %2%3 (%4)")
                            .arg(temp ? QStringLiteral("TEMP ") : QString(),
                                 m_options.schemaMode ? QStringLiteral("IF NOT EXISTS ") : QString(), name,
                                 parts.join(u", "));
    // finish() returns a whole new SqlText, so the column list is moved out and put back around
    // it.
    auto columns = std::move(st.sql.columns);
    st.sql = finish(sql, s.position);
    st.sql.columns = std::move(columns);
    st.sql.creates = temp ? ObjectKind::TempTable : ObjectKind::Table;
    st.sql.createdName = table;
    st.sql.createdDatabase = database;
    out.push_back(std::move(st));
}

QString Emitter::columnDefinition(const ColumnDef &c, bool rowidIdentity)
{
    // The identity becomes INTEGER PRIMARY KEY AUTOINCREMENT, replacing its type and any key or
    // collation clause.
    if (c.identity && rowidIdentity)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString &type = c.typeName;
    QStringList args = c.typeArgs;
    // VARCHAR(MAX) becomes VARCHAR; every argument is dropped, not just MAX.
    if (args.contains(u"MAX"_qs))
        args.clear();  // SQLite takes only numbers there; no length means no limit
    static const QStringList textTypes = {u"CHAR"_qs, u"VARCHAR"_qs, u"NCHAR"_qs, u"NVARCHAR"_qs,
                                          u"TEXT"_qs, u"NTEXT"_qs};
    QString definition;
    bool text = false;
    bool rowVersion = false;
    // Type names arrive upper-case; text types keep their names and gain COLLATE TSQL below.
    if (textTypes.contains(type)) {
        definition = type;
        text = true;
    } else if (type == u"SYSNAME") {
        definition = QStringLiteral("NVARCHAR");
        args = QStringList{u"128"_qs};
        text = true;
    } else if (type == u"UNIQUEIDENTIFIER") {
        definition = QStringLiteral("VARCHAR");
        args = QStringList{u"36"_qs};
        text = true;
    } else if (type == u"FLOAT" || type == u"REAL") {
        definition = QStringLiteral("REAL");
        args.clear();
    } else if (type == u"DECIMAL" || type == u"NUMERIC" || type == u"MONEY" || type == u"SMALLMONEY") {
        // REAL affinity keeps a whole DECIMAL a REAL: with NUMERIC affinity SQLite would store
        // 13.000 as the integer 13, and 13.000 / 2 would divide as integers. The name keeps its
        // T-SQL prefix so the declared type still reads as a DECIMAL.
        definition = type + QStringLiteral("_REAL");
    } else if (type == u"TIMESTAMP" || type == u"ROWVERSION") {
        // A rowversion keeps its type name and gets a random default below when none is written.
        definition = type;
        rowVersion = true;
    } else {
        definition = type;
    }
    // Arguments follow the SQLite type: DECIMAL(18,3) becomes DECIMAL_REAL(18,3), NVARCHAR(50)
    // becomes NVARCHAR(50) COLLATE TSQL.
    if (!args.isEmpty())
        definition += u'(' + args.join(u',') + u')';
    if (text)
        definition += QStringLiteral(" COLLATE TSQL");
    // Only NOT NULL is written; an explicit NULL and no word at all both give nothing.
    if (c.nullability == 1)
        definition += QStringLiteral(" NOT NULL");
    if (c.primaryKey)
        definition += QStringLiteral(" PRIMARY KEY");
    if (c.unique)
        definition += QStringLiteral(" UNIQUE");
    // The default is emitted without its own parentheses and wrapped in one pair: DEFAULT ((0))
    // becomes DEFAULT (0).
    if (c.defaultValue)
        definition += QStringLiteral(" DEFAULT (") + expr(stripParens(*c.defaultValue)) + u')';
    else if (rowVersion)
        definition += QStringLiteral(" DEFAULT (randomblob(8))");  // the server fills it
    // The referenced table is named by its last part only, as in table constraints.
    if (!c.references.isEmpty()) {
        definition += QStringLiteral(" REFERENCES ") + quote(c.references.last());
        if (!c.referenceColumns.isEmpty()) {
            QStringList refs;
            for (const QString &r : c.referenceColumns)
                refs.append(quote(r));
            definition += QStringLiteral(" (") + refs.join(u", ") + u')';
        }
        definition += c.referenceActions;
    }
    for (const ExprPtr &check : c.checks)
        definition += QStringLiteral(" CHECK (") + expr(*check) + u')';
    return definition;
}

void Emitter::createIndex(const Statement &s, std::vector<Stmt> &out)
{
    begin();
    const Name &table = s.indexTable;
    QString schema;
    QString database;
    // An index on a temporary table is placed by a temp. prefix on the index name; the table stays
    // unqualified.
    if (isTempName(table.last())) {
        schema = QStringLiteral("temp.");
    } else if (table.parts.size() >= 3 && !table.parts.front().isEmpty() && !isTempdb(table.parts.front())) {
        database = table.parts.front();
        noteDatabase(database);
        schema = quote(database) + u'.';
    }
    // The table is recorded as an object; the index name is not.
    appendUnique(m_collector.objects, table.last());
    QStringList columns;
    for (const QString &column : s.columns) {
        const QString direction = column.section(u' ', 1);
        columns.append(quote(column.section(u' ', 0, 0)) + (direction.isEmpty() ? QString() : u' ' + direction));
    }
    // SQLite has no INCLUDE: the columns join the key, which still covers the query. A
    // unique index keeps its key as declared.
    if (!s.unique) {
        // CREATE INDEX ix ON db.dbo.t (a DESC) INCLUDE (b) becomes CREATE INDEX "db"."ix" ON "t"
        // ("a" DESC, "b").
        for (const QString &column : s.includeColumns)
            columns.append(quote(column));
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2%3%4 ON %5 (%6)")
                      .arg(s.unique ? QStringLiteral("UNIQUE ") : QString(),
                           m_options.schemaMode ? QStringLiteral("IF NOT EXISTS ") : QString(), schema,
                           quote(s.object.last()), quote(table.last()), columns.join(u", "));
    // A filtered index keeps its filter as a WHERE.
    if (s.where)
        sql += QStringLiteral(" WHERE ") + expr(*s.where);
    Stmt st;
    st.sql = finish(sql, s.position);
    st.sql.creates = ObjectKind::Index;
    st.sql.createdName = s.object.last();
    st.sql.createdDatabase = database;
    out.push_back(std::move(st));
}

void Emitter::createView(const Statement &s, std::vector<Stmt> &out)
{
    begin();
    QString database;
    if (s.object.parts.size() >= 3 && !s.object.parts.front().isEmpty())
        database = s.object.parts.front();
    // The view is not recorded as an object; a named database is.
    QString sql = QStringLiteral("CREATE VIEW ") + objectName(s.object, false);
    if (!s.columns.isEmpty()) {
        QStringList columns;
        for (const QString &c : s.columns)
            columns.append(quote(c));
        sql += QStringLiteral(" (") + columns.join(u", ") + u')';
    }
    // The Derived role gives computed text columns COLLATE TSQL, so queries on the view compare
    // them ignoring case.
    sql += QStringLiteral(" AS ") + query(*s.select, Role::Derived);
    Stmt st;
    st.sql = finish(sql, s.position);
    st.sql.creates = ObjectKind::View;
    st.sql.createdName = s.object.last();
    st.sql.createdDatabase = database;
    out.push_back(std::move(st));
}

void Emitter::drop(const Statement &s, std::vector<Stmt> &out)
{
    // Each dropped name is its own step with its own begin() and finish().
    for (const Name &name : s.dropped) {
        begin();
        QString keyword;
        ObjectKind kind = s.dropKind;
        QString target;
        if (kind == ObjectKind::Index) {
            keyword = QStringLiteral("INDEX");
            // An index is dropped by the last part of its name.
            target = quote(name.last());
        } else {
            keyword = kind == ObjectKind::View ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
            target = objectName(name, false);
            // A dropped # table reports TempTable, and objectName gives it as temp."#t".
            if (kind == ObjectKind::Table && isTempName(name.last()))
                kind = ObjectKind::TempTable;
        }
        const QString sql = QStringLiteral("DROP %1 %2%3")
                                .arg(keyword, s.ifExists ? QStringLiteral("IF EXISTS ") : QString(), target);
        Stmt st;
        st.sql = finish(sql, s.position);
        st.sql.drops = kind;
        st.sql.droppedName = name.last();
        out.push_back(std::move(st));
    }
}

void Emitter::exec(const Statement &s, std::vector<Stmt> &out)
{
    begin();
    Stmt st;
    st.kind = StmtKind::Exec;
    const QStringList &parts = s.procedure.parts;
    // EXEC runs no SQL; the procedure name and, for exactly three parts, its database travel on
    // the Stmt.
    st.procName = parts.last();
    if (parts.size() == 3 && !parts.front().isEmpty()) {
        st.procDatabase = parts.front();
        noteDatabase(st.procDatabase);
    }
    st.returnVar = s.returnVariable;
    st.args = s.execArgs;
    // Argument variables and markers are recorded, in argument order, so finish() counts and
    // checks them like any others.
    for (const ExecArg &a : st.args) {
        if (a.kind == ExecArg::Kind::Variable)
            appendUnique(m_collector.variables, a.variable);
        else if (a.kind == ExecArg::Kind::Positional)
            m_collector.positionals.push_back(a.positional);
    }
    st.sql = finish(QString(), s.position);
    out.push_back(std::move(st));
}

// ---------------------------------------------------------------------------------------
// Queries

QString Emitter::query(const Select &s, Role role)
{
    // Each nested query, derived table or subquery takes one level of the depth limit.
    const DepthGuard guard(*this, s.position);
    if (s.members.empty()) {
        // Built step by step: the "?" must be met in the order they appear in the text.
        QString sql = queryCore(s, role);
        sql += orderList(s.orderBy, &s);
        // OFFSET paging takes the place of TOP's LIMIT.
        return sql + (s.offset ? paging(s) : limit(s));
    }
    // The head member goes first, then each operator and member; ORDER BY and paging of the whole
    // compound follow the last member.
    QString sql = compoundMember(s, true, role);
    for (const Select::Member &m : s.members)
        sql += u' ' + m.op + u' ' + compoundMember(*m.select, false, role);
    return sql + orderList(s.orderBy, &s) + paging(s);
}

QString Emitter::paging(const Select &s)
{
    if (!s.offset)
        return {};
    // "LIMIT offset, count" keeps the markers in the order T-SQL writes them.
    const QString offset = expr(*s.offset);
    // OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY becomes LIMIT 10, 5; without FETCH it becomes LIMIT
    // 10, -1, where SQLite's negative limit means no limit.
    return QStringLiteral(" LIMIT ") + offset + QStringLiteral(", ") + (s.fetch ? expr(*s.fetch) : QStringLiteral("-1"));
}

QString Emitter::compoundMember(const Select &s, bool head, Role role)
{
    // SQLite's LIMIT and ORDER BY belong to the whole compound; a member that has its own
    // becomes a derived table.
    const bool own = s.top || (!head && (!s.orderBy.empty() || !s.members.empty()));
    // The head's ORDER BY belongs to the compound, so only its TOP makes it a derived table; a
    // later member is wrapped for TOP, ORDER BY or members of its own.
    if (!own)
        return queryCore(s, role);
    // The head takes its core plus its TOP, since its ORDER BY stays outside; a later member takes
    // its whole query: SELECT TOP 3 a FROM t UNION ... starts SELECT * FROM (SELECT "a" FROM "t"
    // LIMIT 3) UNION ...
    QString inner = head ? queryCore(s, role) : query(s, role);
    if (head)
        inner += limit(s);
    return QStringLiteral("SELECT * FROM (") + inner + u')';
}

QString Emitter::limit(const Select &s)
{
    if (!s.top)
        return {};
    // TOP n PERCENT is taken only as a literal of 100 or more, and then emits no LIMIT at all; 50
    // PERCENT or a variable is refused.
    if (s.topPercent) {
        const Expr &n = stripParens(*s.top);
        if (n.kind == ExprKind::Number && n.text.toDouble() >= 100.0)
            return {};
        fail(QStringLiteral("TOP ... PERCENT below 100"), s.top->position);
    }
    return QStringLiteral(" LIMIT ") + expr(*s.top);
}

QString Emitter::queryCore(const Select &s, Role role)
{
    // The select list, FROM, WHERE, GROUP BY and HAVING are emitted in text order so the markers
    // keep theirs.
    QString sql = QStringLiteral("SELECT ");
    if (s.distinct)
        sql += QStringLiteral("DISTINCT ");
    QStringList items;
    for (const SelectItem &item : s.items) {
        const Expr &e = *item.expr;
        QString text = expr(e);
        // In views and derived tables a computed text item gets COLLATE TSQL before its alias:
        // UPPER(x) AS u becomes upper("x") COLLATE TSQL AS "u".
        if (role == Role::Derived && !isBareColumn(e) && isTextExpr(e))
            text = collate(text, e);
        if (!item.alias.isEmpty())
            text += QStringLiteral(" AS ") + quote(item.alias);
        items.append(text);
    }
    sql += items.join(u", ");
    if (!s.from.empty()) {
        QStringList from;
        for (const TableRefPtr &ref : s.from)
            from.append(tableRef(*ref));
        sql += QStringLiteral(" FROM ") + from.join(u", ");
    }
    if (s.where)
        sql += QStringLiteral(" WHERE ") + expr(*s.where);
    if (!s.groupBy.empty()) {
        QStringList terms;
        // Every grouping term that is not a bare column gets the collation, whatever its type; in
        // SQLite a collation acts only when text is compared.
        for (const ExprPtr &g : s.groupBy) {
            // Groups of text follow the server's collation, as its GROUP BY does.
            terms.append(isBareColumn(*g) ? expr(*g) : collate(expr(*g), *g));
        }
        sql += QStringLiteral(" GROUP BY ") + terms.join(u", ");
    }
    if (s.having)
        sql += QStringLiteral(" HAVING ") + expr(*s.having);
    return sql;
}

QString Emitter::orderList(const std::vector<OrderItem> &items, const Select *context)
{
    if (items.empty())
        return {};
    QStringList terms;
    for (const OrderItem &item : items) {
        const Expr &e = *item.expr;
        QString term;
        // A bare column is emitted as is, since its collation comes from the schema.
        if (isBareColumn(e)) {
            term = expr(e);
            // ORDER BY an alias of a computed column sorts that value: give it the collation.
            const Expr &column = stripParens(e);
            // Only a one-part name can be an alias: SELECT a + b AS s ... ORDER BY s DESC gives
            // "s" COLLATE TSQL DESC.
            if (context && column.name.parts.size() == 1) {
                for (const SelectItem &si : context->items) {
                    if (si.alias.compare(column.name.last(), Qt::CaseInsensitive) == 0
                        && !isBareColumn(*si.expr)) {
                        term += QStringLiteral(" COLLATE TSQL");
                        break;
                    }
                }
            }
        } else if (e.kind == ExprKind::Number && !e.text.contains(u'.')) {
            // Only a whole number written without parentheses is an ordinal; ORDER BY 2 sorts by
            // the second column.
            term = e.text;  // an ordinal
        } else {
            term = collate(expr(e), e);
        }
        if (!item.direction.isEmpty())
            term += u' ' + item.direction;
        terms.append(term);
    }
    return QStringLiteral(" ORDER BY ") + terms.join(u", ");
}

QString Emitter::orderBy(const std::vector<OrderItem> &items)
{
    // Sorts a list on its own: no select context, so no alias match, and the leading " ORDER BY "
    // is cut off.
    begin();
    return orderList(items, nullptr).mid(int(QStringLiteral(" ORDER BY ").size()));
}

QString Emitter::tableRef(const TableRef &ref)
{
    const DepthGuard guard(*this, ref.position);
    // The alias is built once and added to a table, derived table or function.
    const QString alias = ref.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quote(ref.alias);
    switch (ref.kind) {
    case TableRef::Kind::Table:
        // A table is recorded as an object through objectName.
        return objectName(ref.name, true) + alias;
    case TableRef::Kind::Derived:
        return u'(' + query(*ref.derived, Role::Derived) + u')' + alias;
    case TableRef::Kind::Function: {
        // A table-valued function is an eponymous virtual table of the engine.
        QStringList args;
        // The function is named by the last part of its name, quoted: f(@x) AS s becomes "f"(@x)
        // AS "s".
        for (const ExprPtr &a : ref.args)
            args.append(expr(*a));
        return quote(ref.name.last()) + u'(' + args.join(u", ") + u')' + alias;
    }
    case TableRef::Kind::Paren:
        return u'(' + tableRef(*ref.left) + u')';
    case TableRef::Kind::Join: {
        QString sql = tableRef(*ref.left) + u' ' + joinKeyword(ref.join) + u' ';
        // "A JOIN B JOIN C ON c1 ON c2" keeps its grouping in parentheses.
        sql += ref.right->kind == TableRef::Kind::Join ? u'(' + tableRef(*ref.right) + u')' : tableRef(*ref.right);
        // ON follows the right side, so in nested joins each condition follows the part it joins.
        if (ref.on)
            sql += QStringLiteral(" ON ") + expr(*ref.on);
        return sql;
    }
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Names

void Emitter::noteDatabase(const QString &database)
{
    // Databases are recorded once each, ignoring case.
    appendUnique(m_collector.databases, database);
}

QString Emitter::objectName(const Name &name, bool note)
{
    const QStringList &parts = name.parts;
    const QString &table = parts.last();
    // A name whose last part is empty, as in "db..", is refused.
    if (table.isEmpty())
        fail(QStringLiteral("a name without its last part"), name.position);
    // Four or more parts name another server and are refused.
    if (parts.size() > 3)
        fail(QStringLiteral("a linked server name"), name.position);
    // A # name or a tempdb name becomes temp."#t", recorded under its bare name.
    if (isTempName(table) || (parts.size() == 3 && isTempdb(parts.front()))) {
        if (note)
            appendUnique(m_collector.objects, table);
        return QStringLiteral("temp.") + quote(table);
    }
    if (note)
        appendUnique(m_collector.objects, table);
    // The schema part is always dropped: dbo.t becomes "t", db.dbo.t and db..t become "db"."t";
    // the database is recorded even when note is false.
    if (parts.size() == 3 && !parts.front().isEmpty()) {
        noteDatabase(parts.front());
        return quote(parts.front()) + u'.' + quote(table);
    }
    return quote(table);
}

QString Emitter::columnName(const Name &name)
{
    const QStringList &parts = name.parts;
    const qsizetype n = parts.size();
    // The last part and the table part must be non-empty; the table is part 2 of four, or the one
    // before the column otherwise, so s..c is refused and db..t.c is not.
    if (parts.last().isEmpty() || (n >= 2 && parts[n == 4 ? 2 : n - 2].isEmpty()))
        fail(QStringLiteral("a column name with an empty part"), name.position);
    switch (parts.size()) {
    case 1:
        return quote(parts[0]);
    case 2:
    case 3:  // schema.table.column: SQLite has no schema
        // schema.table.column keeps only the table: dbo.t.c becomes "t"."c".
        return quote(parts[parts.size() - 2]) + u'.' + quote(parts.last());
    default: {  // database.schema.table.column
        const QString &database = parts[0];
        const QString &table = parts[2];
        // With no database, tempdb or a # table, only table.column remains; otherwise the database
        // is recorded and kept in front.
        if (database.isEmpty() || isTempdb(database) || isTempName(table))
            return quote(table) + u'.' + quote(parts[3]);
        noteDatabase(database);
        return quote(database) + u'.' + quote(table) + u'.' + quote(parts[3]);
    }
    }
}

// ---------------------------------------------------------------------------------------
// Expressions

QString Emitter::expression(const Expr &e)
{
    // Emits one expression on its own with a fresh collector.
    begin();
    return expr(e);
}

QString Emitter::collate(const QString &text, const Expr &e)
{
    // Wraps only the kinds that bind looser than COLLATE: "a = b" becomes "(a = b) COLLATE TSQL".
    return (isPrimaryText(e) ? text : u'(' + text + u')') + QStringLiteral(" COLLATE TSQL");
}

QString Emitter::expr(const Expr &e)
{
    const DepthGuard guard(*this, e.position);
    switch (e.kind) {
    case ExprKind::Number:
        return e.text;
    case ExprKind::String:
        return quoteText(e.text);
    case ExprKind::Hex:
        // An odd number of hex digits gets a leading 0 so the blob holds whole bytes: 0xABC
        // becomes X'0ABC'.
        return QStringLiteral("X'") + (e.text.size() % 2 ? u"0"_qs : QString()) + e.text + u'\'';
    case ExprKind::Null:
        return QStringLiteral("NULL");
    case ExprKind::Variable:
        // The variable is recorded and stays in the text as @name, a named parameter in SQLite.
        appendUnique(m_collector.variables, e.text);
        return e.text;
    case ExprKind::SystemVariable:
        // Only two system variables have SQLite equivalents; any other is refused.
        if (e.text == u"@@ROWCOUNT")
            return QStringLiteral("changes()");
        if (e.text == u"@@IDENTITY")
            return QStringLiteral("last_insert_rowid()");
        fail(e.text + QStringLiteral(" is not supported"), e.position);
    case ExprKind::Positional:
        // Markers are recorded in the order they are emitted; finish() checks that this is the
        // order of their indices.
        m_collector.positionals.push_back(e.positional);
        return QStringLiteral("?");
    case ExprKind::Column:
        return columnName(e.name);
    case ExprKind::Star:
        if (e.name.isEmpty())
            return QStringLiteral("*");
        // A qualified star keeps its qualifier: t.* becomes "t".*.
        return columnName(e.name) + QStringLiteral(".*");
    case ExprKind::Paren:
        return u'(' + expr(*e.args[0]) + u')';
    case ExprKind::Negate:
        // A negated number is folded into its digits; any other negation goes through tsql_neg.
        if (isNumberLiteral(e))
            return numberText(e);
        return QStringLiteral("tsql_neg(") + expr(*e.args[0]) + u')';
    case ExprKind::BitNot:
        return QStringLiteral("(~") + expr(*e.args[0]) + u')';
    case ExprKind::Arith:
        return arithmetic(e);
    case ExprKind::Compare:
        return compare(e);
    case ExprKind::And:
    case ExprKind::Or: {
        QStringList parts;
        for (const ExprPtr &a : e.args)
            parts.append(expr(*a));
        // Operands are joined without added parentheses, so any grouping comes from Paren nodes in
        // the tree.
        return parts.join(e.kind == ExprKind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    case ExprKind::Not:
        return QStringLiteral("NOT ") + expr(*e.args[0]);
    case ExprKind::IsNull:
        return expr(*e.args[0]) + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
    case ExprKind::In:
        return in(e);
    case ExprKind::Between:
        return between(e);
    case ExprKind::Like: {
        // The engine's like() follows T-SQL's patterns and ignores case.
        QString sql = expr(*e.args[0]);
        sql += (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + expr(*e.args[1]);
        if (e.args.size() > 2)
            sql += QStringLiteral(" ESCAPE ") + expr(*e.args[2]);
        return sql;
    }
    case ExprKind::Exists:
        return QStringLiteral("EXISTS (") + query(*e.select, Role::Plain) + u')';
    case ExprKind::Case:
        return caseExpr(e);
    case ExprKind::Cast: {
        const QString value = expr(*e.args[0]);
        // CONVERT(varchar(10), d, 103) becomes tsql_convert('varchar(10)', "d", 103); CAST(x AS
        // int) passes NULL as the style.
        const QString style = e.args.size() > 1 ? expr(*e.args[1]) : QStringLiteral("NULL");
        return QStringLiteral("tsql_convert(%1, %2, %3)").arg(quoteText(e.text), value, style);
    }
    case ExprKind::Function:
        return function(e);
    case ExprKind::Subquery:
        // A subquery used as a value is emitted in the plain role.
        return u'(' + query(*e.select, Role::Plain) + u')';
    }
    // Every kind returns above; the empty string only ends the function.
    return {};
}

// A chain of the operators that have run-time functions, a + b - c * d, is one call of
// tsql_arith over its operands in order ('+-' for the first three), not the calls nested
// link by link: SQLite's parser gives up ("parser stack overflow") after a few dozen nested
// calls, well within the chains the parser takes. A call takes at most kChainOperands; a
// longer chain nests one call per that many. A single link stays its own function.
QString Emitter::arithmetic(const Expr &e)
{
    // & | ^ stay SQLite operators, each link its own parenthesised pair, with no chaining.
    if (!hasArithmeticFunction(e)) {
        const QString a = expr(*e.args[0]);
        const QString b = expr(*e.args[1]);
        switch (e.text.at(0).unicode()) {
        case u'&': return QStringLiteral("(%1 & %2)").arg(a, b);
        case u'|': return QStringLiteral("(%1 | %2)").arg(a, b);
        default: return QStringLiteral("((%1 | %2) - (%1 & %2))").arg(a, b);  // ^: SQLite has no XOR
        }
    }
    // The links from the last to the first: in a + b - c, "- c" holds "a + b".
    std::vector<const Expr *> links;
    // Walks the left spine while each link has a run-time function: in a + b - c, links is [-, +]
    // and head is a. A parenthesised part stops the walk and is one operand.
    const Expr *head = &e;
    for (; hasArithmeticFunction(*head); head = head->args[0].get())
        links.push_back(head);
    // The operands are emitted from the first to the last, so that "?" keep their order.
    QString sql = expr(*head);
    // (a + b) - c has one link, since the Paren ends the spine: tsql_sub((tsql_add("a", "b")),
    // "c").
    if (links.size() == 1)
        return QStringLiteral("%1(%2, %3)").arg(arithmeticFunction(e.text.at(0)), sql, expr(*e.args[1]));
    // Links go from first to last, each call taking up to 125 operators and 126 operands, the
    // first being the text so far: a + b - c becomes tsql_arith('+-', "a", "b", "c"), and a longer
    // chain nests the previous call as the next one's first operand.
    for (auto link = links.rbegin(); link != links.rend();) {
        QString ops;
        QString operands = sql;
        for (; link != links.rend() && ops.size() < kChainOperands - 1; ++link) {
            ops += (*link)->text.at(0);
            operands += QStringLiteral(", ") + expr(*(*link)->args[1]);
        }
        sql = QStringLiteral("tsql_arith('%1', %2)").arg(ops, operands);
    }
    return sql;
}

QString Emitter::compare(const Expr &e)
{
    const Expr &l = *e.args[0];
    const Expr &r = *e.args[1];
    // !< and !> become >= and <=, which SQLite lacks in the negated form.
    QString op = e.text;
    if (op == u"!<")
        op = QStringLiteral(">=");
    else if (op == u"!>")
        op = QStringLiteral("<=");
    const bool lNumber = isNumberLiteral(l);
    const bool rNumber = isNumberLiteral(r);
    // A number against a non-literal is cast: x = 5 becomes "x" = CAST(5 AS NUMERIC); two literals
    // stay as written.
    QString left = lNumber && !isLiteral(r) ? numericLiteral(l) : expr(l);
    const QString right = rNumber && !isLiteral(l) ? numericLiteral(r) : expr(r);
    // Columns carry COLLATE TSQL from the schema; anything else gets it here.
    if (!isBareColumn(l) && !isBareColumn(r) && !lNumber && !rNumber && !isNull(l) && !isNull(r))
        left = collate(left, l);
    // Only the left side is collated; in SQLite a COLLATE on either operand decides the
    // comparison: @a = 'x' becomes @a COLLATE TSQL = 'x'.
    return left + u' ' + op + u' ' + right;
}

QString Emitter::in(const Expr &e)
{
    const Expr &value = *e.args[0];
    const QString op = e.negated ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN ");
    if (e.select) {
        QString left = expr(value);
        const Select &q = *e.select;
        // A subquery whose first item is a bare column compares with that column's collation, so
        // the left side is then left alone, as are bare columns and literals.
        const bool otherColumn = !q.items.empty() && isBareColumn(*q.items.front().expr);
        if (!isBareColumn(value) && !otherColumn && !isLiteral(value))
            left = collate(left, value);
        return left + op + u'(' + query(q, Role::Plain) + u')';
    }
    bool anyNumber = false;
    bool anyColumn = false;
    bool anyNonLiteral = false;
    // One pass notes whether the list holds any number, any bare column, any non-literal.
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        anyNumber = anyNumber || isNumberLiteral(*e.args[i]);
        anyColumn = anyColumn || isBareColumn(*e.args[i]);
        anyNonLiteral = anyNonLiteral || !isLiteral(*e.args[i]);
    }
    if (anyNumber && !isLiteral(value)) {
        // SQLite compares "x IN (list)" with the affinity of x alone; a list of rows takes
        // the affinity of its column, so the numbers convert a text x as the server does.
        QString left = expr(value);
        // x IN (1, 'a') becomes "x" IN (VALUES (CAST(1 AS NUMERIC)), ('a')).
        QStringList rows;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            const Expr &item = *e.args[i];
            rows.append(u'(' + (isNumberLiteral(item) ? numericLiteral(item) : expr(item)) + u')');
        }
        return left + op + QStringLiteral("(VALUES ") + rows.join(u", ") + u')';
    }
    // A number tested against non-literals is cast: 5 IN (a, b) becomes CAST(5 AS NUMERIC) IN
    // ("a", "b").
    QString left = isNumberLiteral(value) && anyNonLiteral ? numericLiteral(value) : expr(value);
    // With no column, number or NULL in play the value gets the collation: @v IN ('a', 'b')
    // becomes @v COLLATE TSQL IN ('a', 'b').
    if (!isBareColumn(value) && !anyColumn && !anyNumber && !isNumberLiteral(value) && !isNull(value))
        left = collate(left, value);
    QStringList items;
    for (std::size_t i = 1; i < e.args.size(); ++i)
        items.append(expr(*e.args[i]));
    return left + op + u'(' + items.join(u", ") + u')';
}

QString Emitter::between(const Expr &e)
{
    const Expr &v = *e.args[0];
    const Expr &lo = *e.args[1];
    const Expr &hi = *e.args[2];
    const bool vNumber = isNumberLiteral(v);
    // A number value is cast when either bound is not a literal, each bound when the value is not.
    QString value = vNumber && (!isLiteral(lo) || !isLiteral(hi)) ? numericLiteral(v) : expr(v);
    const QString low = isNumberLiteral(lo) && !isLiteral(v) ? numericLiteral(lo) : expr(lo);
    const QString high = isNumberLiteral(hi) && !isLiteral(v) ? numericLiteral(hi) : expr(hi);
    const bool anyNumber = vNumber || isNumberLiteral(lo) || isNumberLiteral(hi);
    const bool anyNull = isNull(v) || isNull(lo) || isNull(hi);
    // x BETWEEN 1 AND 10 becomes "x" BETWEEN CAST(1 AS NUMERIC) AND CAST(10 AS NUMERIC); the value
    // is collated only with no bare value, no pair of bare bounds, no number and no NULL.
    if (!isBareColumn(v) && !(isBareColumn(lo) && isBareColumn(hi)) && !anyNumber && !anyNull)
        value = collate(value, v);
    return value + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + low
           + QStringLiteral(" AND ") + high;
}

QString Emitter::caseExpr(const Expr &e)
{
    QString sql = QStringLiteral("CASE");
    if (e.base) {
        // CASE x WHEN v compares x = v: the same rules as a comparison.
        bool anyNumber = false;
        // Any number among the WHEN values keeps the base free of the collation.
        for (std::size_t i = 0; i < e.args.size(); i += 2)
            anyNumber = anyNumber || isNumberLiteral(*e.args[i]);
        QString base = expr(*e.base);
        if (!isBareColumn(*e.base) && !isLiteral(*e.base) && !anyNumber)
            base = collate(base, *e.base);
        sql += u' ' + base;
        for (std::size_t i = 0; i < e.args.size(); i += 2) {
            const Expr &when = *e.args[i];
            // CASE @s WHEN 'a' THEN 1 END becomes CASE @s COLLATE TSQL WHEN 'a' THEN 1 END; base,
            // WHENs, THENs and ELSE are emitted in text order.
            const QString w = isNumberLiteral(when) && !isLiteral(*e.base) ? numericLiteral(when) : expr(when);
            sql += QStringLiteral(" WHEN ") + w + QStringLiteral(" THEN ") + expr(*e.args[i + 1]);
        }
    } else {
        // A searched CASE emits its conditions as expressions; each comparison in them adds its
        // own cast or collation.
        for (std::size_t i = 0; i < e.args.size(); i += 2) {
            sql += QStringLiteral(" WHEN ") + expr(*e.args[i]);
            sql += QStringLiteral(" THEN ") + expr(*e.args[i + 1]);
        }
    }
    if (e.elseExpr)
        sql += QStringLiteral(" ELSE ") + expr(*e.elseExpr);
    return sql + QStringLiteral(" END");
}

QString Emitter::arguments(const Expr &e)
{
    // COUNT(*) gives *, and COUNT(DISTINCT x) gives count(DISTINCT "x").
    if (e.star)
        return QStringLiteral("*");
    QStringList args;
    for (const ExprPtr &a : e.args)
        args.append(expr(*a));
    return (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + args.join(u", ");
}

QString Emitter::function(const Expr &e)
{
    // The server's own functions are never schema-qualified; dbo.X is a user function.
    if (e.name.parts.size() == 1) {
        // Only a one-part name is looked up among the server's functions: LEN(x) becomes
        // tsql_len("x").
        const QString upper = e.text.toUpper();
        const auto it = mappedFunctions().constFind(upper);
        if (it != mappedFunctions().constEnd()) {
            // '*' is taken only by COUNT and COUNT_BIG, both giving count(*).
            if (e.star && upper != u"COUNT" && upper != u"COUNT_BIG")
                fail(QStringLiteral("'*' is an argument of COUNT only"), e.position);
            return *it + u'(' + arguments(e) + u')';
        }
    }
    if (e.star)
        fail(QStringLiteral("'*' is an argument of COUNT only"), e.position);
    // Any other function is called under its quoted name text, with its arguments emitted in
    // order.
    return quote(e.text) + u'(' + arguments(e) + u')';
}

}  // namespace vemak::tsql
