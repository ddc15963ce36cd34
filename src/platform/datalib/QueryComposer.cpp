/*
 * Builds the T-SQL for a data view from its definition: a SELECT of the view's fields with its
 * declared joins, look-up joins, conditions, key and order, together with a lighter COUNT
 * statement, or else a wrapper around a screen's own statement. composeQuery hands the view to a
 * Composer, whose compose() works in a fixed order: look-up fields first (each recording a LEFT
 * OUTER JOIN in m_lookups under an alias from freshName), then plain fields, then the text columns
 * of dates and frames, then the key, FROM, WHERE and ORDER BY. m_sources and m_lookups are the
 * state these steps share, and plain fields and conditions may name tables that only the look-up
 * pass brings in. The helpers in the anonymous namespace scan SQL text for qualifiers, "?" markers
 * and ORDER BY items. sqlName brackets any name that cannot stand bare. ViewDefinition::AddJoin
 * and addField build the definition, and findLinkColumn picks a detail's column for a master key.
 */
#include "platform/datalib/QueryComposer.h"

#include "platform/datalib/Connection.h"
#include "platform/sqltext/Lexer.h"
#include "platform/sqltext/TopPrefix.h"

#include <QSet>

namespace vemak::datalib {

namespace {

// Words T-SQL reserves that a column could still be called; such names go in brackets.
bool isReserved(const QString &name)
{
    // Built once. Lookups lower-case the name first, so "Order", "ORDER" and "order" are all
    // reserved.
    static const QSet<QString> words = {
        u"add"_qs,      u"all"_qs,     u"and"_qs,     u"as"_qs,       u"asc"_qs,     u"between"_qs, u"by"_qs,
        u"case"_qs,     u"check"_qs,   u"column"_qs,  u"convert"_qs,  u"create"_qs,  u"current"_qs, u"default"_qs,
        u"delete"_qs,   u"desc"_qs,    u"distinct"_qs, u"drop"_qs,    u"else"_qs,    u"end"_qs,     u"exec"_qs,
        u"exists"_qs,   u"file"_qs,    u"from"_qs,    u"full"_qs,     u"group"_qs,   u"having"_qs,  u"identity"_qs,
        u"in"_qs,       u"index"_qs,   u"inner"_qs,   u"insert"_qs,   u"into"_qs,    u"is"_qs,      u"join"_qs,
        u"key"_qs,      u"left"_qs,    u"like"_qs,    u"not"_qs,      u"null"_qs,    u"of"_qs,      u"on"_qs,
        u"or"_qs,       u"order"_qs,   u"outer"_qs,   u"percent"_qs,  u"primary"_qs, u"right"_qs,   u"select"_qs,
        u"set"_qs,      u"table"_qs,   u"then"_qs,    u"to"_qs,       u"top"_qs,     u"union"_qs,   u"update"_qs,
        u"user"_qs,     u"values"_qs,  u"view"_qs,    u"when"_qs,     u"where"_qs,   u"with"_qs,
    };
    return words.contains(name.toLower());
}

// A name may stand without brackets only when it is non-empty, starts with an identifier
// character, is not reserved, and holds nothing but identifier characters. For example, "KalaCode"
// stays bare, while "Kala Code", "Order" and a name with a non-ASCII letter are bracketed by
// sqlName.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || !isIdentifierStart(name.front()) || isReserved(name))
        return false;
    for (const QChar c : name) {
        // The 0x7f test brackets non-ASCII letters even when isIdentifierChar accepts them.
        if (!isIdentifierChar(c) || c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// Calls `visit(position, length)` for every name written as "<name>." outside quotes and
// brackets, the qualifier of a column ("akala" in "akala.KalaCode").
template <class Visit>
void forEachQualifier(const QString &sql, Visit &&visit)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // A string, quoted name or bracketed name is skipped whole, so a dot inside it is never
        // taken as a qualifier.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    // Inside '...' or "...", a doubled quote is an escaped quote and does not end
                    // the span.
                    if (i + 1 < n && sql.at(i + 1) == close && close != u']') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing character, or past the end when the span never closes.
            ++i;
            continue;
        }
        // A word counts only where it starts and not right after a dot, so only the first name of
        // a chain is reported. For example, "x.y.z" visits x only.
        if (isIdentifierStart(c) && (i == 0 || (!isIdentifierChar(sql.at(i - 1)) && sql.at(i - 1) != u'.'))) {
            qsizetype end = i + 1;
            while (end < n && isIdentifierChar(sql.at(end)))
                ++end;
            // A name followed by ".." is skipped, since that form leaves out a part between the
            // names and is no column qualifier.
            if (end < n && sql.at(end) == u'.' && !(end + 1 < n && sql.at(end + 1) == u'.'))
                visit(i, end - i);
            i = end;
            continue;
        }
        ++i;
    }
}

// Distinct qualifiers in order of first use, compared with sameName (first spelling kept). "dbo"
// is dropped as a schema. referredBy treats an expression with exactly one qualifier as naming its
// look-up table.
QStringList qualifiersOf(const QString &sql)
{
    QStringList names;
    forEachQualifier(sql, [&](qsizetype at, qsizetype length) {
        const QString name = sql.mid(at, length);
        if (sameName(name, u"dbo"_qs))
            return;
        for (const QString &known : std::as_const(names)) {
            if (sameName(known, name))
                return;
        }
        names.append(name);
    });
    return names;
}

// The expression with the qualifier `from` written as `to` (a second use of a table).
QString renameQualifier(const QString &sql, const QString &from, const QString &to)
{
    // Copies the text between matches and writes `to` in place of each qualifier that sameName
    // matches to `from`. For example, ("akala.Name + akala.Code", "akala", "akala2") gives
    // "akala2.Name + akala2.Code".
    QString out;
    qsizetype last = 0;
    forEachQualifier(sql, [&](qsizetype at, qsizetype length) {
        if (!sameName(sql.mid(at, length), from))
            return;
        out += sql.mid(last, at - last) + to;
        last = at + length;
    });
    return out + sql.mid(last);
}

// The "?" markers outside quotes, brackets and comments-free T-SQL text.
int placeholderCount(const QString &sql)
{
    int count = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quote only its closing character matters. A doubled '' closes and at once
        // reopens, so for 'it''s ?' the "?" is still counted as quoted and gives 0.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            // A bracketed name runs to the next ']', so a "?" in [a?b] is not a marker.
            quote = u']';
        } else if (c == u'?') {
            ++count;
        }
    }
    return count;
}

// Guards the binding order: every marker must have a value. For example, "Id = ? AND Kind = ?"
// with one value throws a ConfigurationError naming both counts.
void checkPlaceholders(const QString &what, const QString &sql, const QVariantList &params)
{
    const int count = placeholderCount(sql);
    if (count != params.size())
        throw ConfigurationError(QStringLiteral("%1 \"%2\" holds %3 \"?\" but %4 values were given")
                                     .arg(what, sql)
                                     .arg(count)
                                     .arg(params.size()));
}

// The top-level items of an ORDER BY list without ASC/DESC, to see whether the key is in it.
QStringList orderColumns(const QString &orderBy)
{
    // Splits at commas only at parenthesis depth 0, so "ISNULL(a, b)" stays one item.
    QStringList items;
    int depth = 0;
    QString current;
    for (const QChar c : orderBy) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            items.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items.append(current);
    QStringList names;
    for (QString item : items) {
        item = item.trimmed();
        // Each suffix is tried once, " asc" and then " desc", and the match ignores case.
        for (const QString &word : {u" asc"_qs, u" desc"_qs}) {
            if (item.endsWith(word, Qt::CaseInsensitive))
                item.chop(word.size());
        }
        item = item.trimmed();
        // Brackets are removed but qualifiers kept. For example, "Name DESC, ISNULL(a,b),
        // akala.[Id]" gives Name, ISNULL(a,b) and akala.Id.
        item.remove(u'[');
        item.remove(u']');
        names.append(item);
    }
    return names;
}

// True only when the trimmed text opens with EXEC or EXECUTE as a whole word. For example,
// "execute p" passes on the second word, while "Execution" fails both because the next character
// continues the word.
bool isExecText(const QString &sql)
{
    const QString t = sql.trimmed();
    for (const QString &word : {u"exec"_qs, u"execute"_qs}) {
        if (t.startsWith(word, Qt::CaseInsensitive) && (t.size() == word.size() || !isIdentifierChar(t.at(word.size()))))
            return true;
    }
    return false;
}

QString joinWords(JoinKind kind)
{
    // Maps the three join kinds to their keywords. A value outside them falls through to an empty
    // string.
    switch (kind) {
    case JoinKind::LeftOuter:
        return u"LEFT OUTER JOIN"_qs;
    case JoinKind::RightOuter:
        return u"RIGHT OUTER JOIN"_qs;
    case JoinKind::Inner:
        return u"INNER JOIN"_qs;
    }
    return {};
}

// The first unused of "<table>", "<table>2", "<table>3"...
QString freshName(const QString &table, const QStringList &used)
{
    // Compares with sameName. The counting loop always ends because `used` is finite. For example,
    // table "Vw_province" with used {Vw_province, Vw_province2} gives "Vw_province3".
    auto taken = [&](const QString &name) {
        for (const QString &u : used) {
            if (sameName(u, name))
                return true;
        }
        return false;
    };
    if (!taken(table))
        return table;
    for (int n = 2;; ++n) {
        const QString name = table + QString::number(n);
        if (!taken(name))
            return name;
    }
}

// A table of the FROM clause as a screen may name it.
struct Source {
    QString name;   // the name conditions use
    QString table;  // the table or view read
};

// One LEFT OUTER JOIN made for a look-up: leftName.leftColumn = name.key, reading `table` under
// the alias `name`.
struct LookupJoin {
    QString leftName;
    QString leftColumn;
    QString table;
    QString name;
    QString key;
};

// A one-use builder. compose() fills m_main, m_sources and m_lookups as it goes, so each
// composition needs a fresh Composer.
class Composer {
public:
    Composer(const ViewDefinition &view, LookupResolver &resolver)
        : m_view(view), m_resolver(resolver), m_connection(resolver.connection())
    {
    }

    ComposedQuery compose();

private:
    ComposedQuery composeSelect();
    QString topPrefix(ComposedQuery &query) const;
    QString tableRef(const QString &table, const QString &name) const;
    const Source *findSource(const QString &name) const;
    QStringList usedNames() const;
    QString lookupJoin(const QString &leftName, const QString &leftColumn, const QString &table, const QString &key);
    // Where one look-up step lands: the alias to qualify with, the table read, and the key column
    // joined on.
    struct Referred {
        QString name;
        QString table;
        QString expressionQualifier;  // the expression's own name for the table, to rename
        QString key;                  // the referred table's column the look-up key matches
    };
    Referred referredBy(const FieldSpec &parsed, const Source &from, const QString &keyColumn, const LookupStep &step);
    void addLookupField(int index, const FieldDefinition &field, const FieldSpec *lookup, std::vector<QString> &items,
                        std::vector<std::vector<ComposedColumn>> &columns);
    [[noreturn]] void fieldError(const FieldSpec &parsed, const QString &what) const;
    // The right-hand column of the AddJoin called `name`, which is the key a declared join was
    // made on. Empty when no join has that name.
    QString joinKeyOf(const QString &name) const
    {
        for (const JoinDefinition &j : m_view.joins) {
            if (sameName(j.name, name))
                return j.rightField;
        }
        return {};
    }
    FieldSpec comboLookup(const FieldDefinition &field);
    std::optional<FieldSpec> joinedComboLookup(const FieldDefinition &field);
    QString qualifyOwnColumns(const QString &text);
    bool isComboKey(const FieldDefinition &field) const;

    const ViewDefinition &m_view;
    LookupResolver &m_resolver;
    Connection &m_connection;
    QString m_main;
    std::vector<Source> m_sources;  // the view's table, then the AddJoin names
    // In the order the joins are written after the declared joins. Each hangs on a source or on an
    // earlier look-up through leftName.
    std::vector<LookupJoin> m_lookups;
};

// SQLRows as "TOP n " (only "Top n" is accepted); it also sets the query's row limit.
QString Composer::topPrefix(ComposedQuery &query) const
{
    // An empty SQLRows gives no prefix and leaves rowLimit as it was. A parse failure is rethrown
    // as a ConfigurationError quoting the setting.
    if (m_view.sqlRows.trimmed().isEmpty())
        return {};
    try {
        query.rowLimit = tsql::parseTopPrefix(m_view.sqlRows);
    } catch (const tsql::TranslateError &e) {
        throw ConfigurationError(QStringLiteral("SQLRows \"%1\": %2").arg(m_view.sqlRows, e.message()));
    }
    // Only a non-negative limit is written, so a negative rowLimit means no TOP.
    return query.rowLimit >= 0 ? u"TOP "_qs + QString::number(query.rowLimit) + u' ' : QString();
}

void Composer::fieldError(const FieldSpec &parsed, const QString &what) const
{
    // Always throws. The lambdas in referredBy rely on this, having nothing to return after
    // calling it.
    throw ConfigurationError(QStringLiteral("field \"%1\" of %2: %3").arg(parsed.text, m_view.source(), what));
}

// When databaseOfTable yields a prefix, or the name differs from the table, the reference gets "AS
// <name>", so the rest of the query can always qualify by the name. For example, ("aKala",
// "aKala2") gives aKala AS aKala2.
QString Composer::tableRef(const QString &table, const QString &name) const
{
    const QString prefix = m_connection.databaseOfTable(table);
    QString ref = prefix + sqlName(table);
    if (!prefix.isEmpty() || table != name)
        ref += u" AS "_qs + sqlName(name);
    return ref;
}

const Source *Composer::findSource(const QString &name) const
{
    for (const Source &s : m_sources) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

// Every alias already in FROM, both declared joins and look-ups, so freshName never hands out one
// twice.
QStringList Composer::usedNames() const
{
    QStringList used;
    for (const Source &s : m_sources)
        used.append(s.name);
    for (const LookupJoin &l : m_lookups)
        used.append(l.name);
    return used;
}

// Two fields that look up the same key of the same left table into the same table and key share
// one join. Any other combination gets a new alias.
QString Composer::lookupJoin(const QString &leftName, const QString &leftColumn, const QString &table, const QString &key)
{
    for (const LookupJoin &l : m_lookups) {
        if (sameName(l.leftName, leftName) && sameName(l.leftColumn, leftColumn) && sameName(l.table, table) &&
            sameName(l.key, key))
            return l.name;
    }
    const QString name = freshName(table, usedNames());
    m_lookups.push_back(LookupJoin{leftName, leftColumn, table, name, key});
    return name;
}

// Decides which table a look-up step reads. First comes the declared join on this key; when a
// table is named, next comes a declared join of that name, and otherwise a new look-up join. With
// no table named, the resolver's target for the key is used, and when there is none a LookupError
// is thrown.
Composer::Referred Composer::referredBy(const FieldSpec &parsed, const Source &from, const QString &keyColumn,
                                        const LookupStep &step)
{
    // An AddJoin on this very key is the look-up's table.
    auto joinOnKey = [&](const QString &table) -> const JoinDefinition * {
        for (const JoinDefinition &j : m_view.joins) {
            if (sameName(j.leftTable, from.name) && sameName(j.leftField, keyColumn) &&
                (table.isEmpty() || sameName(j.rightTable, table)))
                return &j;
        }
        return nullptr;
    };
    // Turns a server error while resolving into a configuration error that names the field.
    auto resolved = [&]() -> std::optional<LookupTarget> {
        try {
            return m_resolver.tryResolve(from.table, keyColumn);
        } catch (const DbError &e) {
            fieldError(parsed, e.message());
        }
    };
    // Without a given key, the resolver's target key is used when the target is this very table;
    // otherwise keyOf is asked. An empty result is an error, since the join would have nothing to
    // match.
    auto joined = [&](const QString &table, QString key, const QString &qualifier) -> Referred {
        if (key.isEmpty()) {
            if (const auto target = resolved(); target && sameName(target->table, table))
                key = target->key;
            else
                key = m_resolver.keyOf(table, keyColumn);
        }
        if (key.isEmpty())
            fieldError(parsed, QStringLiteral("the look-up table %1 has no key to join %2.%3 on")
                                 .arg(table, from.name, keyColumn));
        return Referred{lookupJoin(from.name, keyColumn, table, key), table, qualifier, key};
    };

    QString named = step.table;
    QString qualifier;
    // An expression step with no table names its table through its only qualifier. Zero or two or
    // more qualifiers leave the table to be found from the key.
    if (named.isEmpty() && step.isExpression()) {
        const QStringList qualifiers = qualifiersOf(step.expression);
        if (qualifiers.size() == 1) {
            named = qualifiers.first();
            qualifier = named;
        }
    }
    if (!named.isEmpty()) {
        // The join on this key first: with a table joined twice ("Vw_province" for the
        // source and the destination), the name alone is the first join's.
        if (const JoinDefinition *j = joinOnKey(named))
            return Referred{j->name, j->rightTable, {}, j->rightField};
        // The view's own table is skipped here, so a look-up naming it is joined again under a
        // fresh alias (for example "<table>2") rather than reading the row itself.
        if (const Source *s = findSource(named); s && s != &m_sources.front())
            return Referred{s->name, s->table, {}, joinKeyOf(s->name)};
        const QString table = m_resolver.schemaName(named);
        if (table.isEmpty())
            fieldError(parsed, QStringLiteral("the look-up names %1, which is no table or view").arg(named));
        return joined(table, {}, qualifier);
    }
    if (const JoinDefinition *j = joinOnKey({}))
        return Referred{j->name, j->rightTable, {}, j->rightField};
    std::optional<LookupTarget> target = resolved();
    if (!target)
        throw LookupError(QStringLiteral("field \"%1\" of %2: the look-up key %3.%4 refers to no table (no registered "
                                         "look-up, no foreign key, no table named after it)")
                              .arg(parsed.text, m_view.source(), from.table, keyColumn));
    return joined(target->table, target->key, {});
}

void Composer::addLookupField(int index, const FieldDefinition &field, const FieldSpec *lookup, std::vector<QString> &items,
                              std::vector<std::vector<ComposedColumn>> &columns)
{
    const FieldSpec combo = !lookup && field.parsed.kind == FieldSpec::Kind::Column ? comboLookup(field) : FieldSpec();
    const FieldSpec &parsed = lookup ? *lookup : field.parsed.kind == FieldSpec::Kind::Column ? combo : field.parsed;
    // With no qualifier the key is a column of the view's table. A qualified key must name a
    // source or, for a combo from joinedComboLookup, a look-up alias.
    const Source *start = parsed.source.table.isEmpty() ? &m_sources.front() : findSource(parsed.source.table);
    // A combo over a key of a look-up's table starts from that look-up's join.
    std::optional<Source> lookupSource;
    if (!start && lookup) {
        for (const LookupJoin &l : m_lookups) {
            if (sameName(l.name, parsed.source.table))
                lookupSource = Source{l.name, l.table};
        }
        if (lookupSource)
            start = &*lookupSource;
    }
    if (!start)
        fieldError(parsed, QStringLiteral("the key's table %1 is neither the view's table nor a join").arg(parsed.source.table));
    Source from = *start;
    QString keyColumn = parsed.source.column;
    const bool own = start == &m_sources.front();

    // The key value is selected first, hidden. "AS" is added when its alias differs from the
    // column, or when it comes from another table whose column name could clash.
    items[index] = sqlName(from.name) + u'.' + sqlName(keyColumn);
    if (!sameName(keyColumn, parsed.alias) || !own)
        items[index] += u" AS "_qs + sqlName(parsed.alias);
    ComposedColumn value;
    value.key = parsed.alias;
    value.field = index;
    value.hidden = true;  // the grid shows the looked-up text in its place
    // Only a column of the view's own table, and never in a read-only view, is marked as storable.
    if (own && m_view.viewName.isEmpty())
        value.storedColumn = keyColumn;
    value.captionSources.append({from.table, keyColumn});
    if (!sameName(parsed.alias, keyColumn))
        value.captionSources.append({m_main, parsed.alias});

    // A chain of steps walks from table to table. Each step but the last moves `from` to the table
    // it reached and takes its column as the next key, so A->B->C joins B on A's key and C on B's
    // column. Only the last step adds a shown column.
    for (size_t k = 0; k < parsed.steps.size(); ++k) {
        const LookupStep &step = parsed.steps[k];
        const Referred referred = referredBy(parsed, from, keyColumn, step);
        if (k + 1 < parsed.steps.size()) {
            from = Source{referred.name, referred.table};
            keyColumn = step.column;
            continue;
        }
        QString text;
        // An expression keeps its own qualifier unless the join got another alias. For example,
        // "akala.Name" becomes "aKala2.Name" when the table was joined as aKala2.
        if (step.isExpression()) {
            text = referred.expressionQualifier.isEmpty() || referred.expressionQualifier == referred.name
                       ? step.expression
                       : renameQualifier(step.expression, referred.expressionQualifier, referred.name);
        } else {
            text = sqlName(referred.name) + u'.' + sqlName(step.column);
        }
        ComposedColumn shown;
        shown.key = parsed.lookupColumnKey(referred.table);
        shown.role = ComposedColumn::Role::LookupText;
        shown.field = index;
        shown.hidden = isHidden(field.option) || isHiddenName(shown.key);
        shown.lookupTable = referred.table;
        shown.lookupName = referred.name;
        // Titled as its key column in the view's table (as the caption list names it), else
        // as the column it shows in the looked-up table.
        shown.captionSources = value.captionSources;
        if (!step.isExpression())
            shown.captionSources.append({referred.table, step.column});
        // The key and expression of a look-up are recorded only for one-step look-ups, where one
        // join links the key to the shown text.
        if (parsed.steps.size() == 1) {
            shown.lookupKey = referred.key;
            shown.lookupExpression = text;
        }
        // The field's select item holds both the key and the looked-up text, and the field owns
        // exactly these two columns.
        items[index] += u", "_qs + text + u" AS "_qs + sqlName(shown.key);
        columns[index] = {value, shown};
    }
}

// The names a condition qualifies columns with ("aVemak2" of "aVemak2.IsActive = 1"), in
// lower case; an empty set when the text does not read as tokens.
static QSet<QString> qualifiersIn(const QString &text)
{
    // Lower-cased, to compare with lower-cased aliases. Text that fails to tokenize gives an empty
    // set, and then compose counts only the look-ups that may repeat rows.
    QSet<QString> names;
    if (text.trimmed().isEmpty())
        return names;
    std::vector<tsql::Token> tokens;
    try {
        tokens = tsql::tokenize(text, false);
    } catch (const tsql::TranslateError &) {
        return names;
    }
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const tsql::Token &t = tokens[i];
        if ((t.type == tsql::TokenType::Word || t.type == tsql::TokenType::QuotedName) &&
            tokens[i + 1].type == tsql::TokenType::Symbol && tokens[i + 1].text == u".")
            names.insert(t.text.toLower());
    }
    return names;
}

// A screen writes its own table's columns bare ("Isactive<>3"); a look-up join it never
// declared may bring a column of the same name, which would make the name ambiguous. Such
// names are qualified with the view's table; every other name is left as written, and so is
// every name inside a sub-query ("NoeVemakID IN (SELECT NoeVemakID FROM aUserVemak WHERE
// VemakID = ...)"), where the server reads a bare name as a column of the sub-query's own
// tables first.
QString Composer::qualifyOwnColumns(const QString &text)
{
    // With no declared join and no look-up, no bare name can be ambiguous.
    if (text.isEmpty() || (m_view.joins.empty() && m_lookups.empty()))
        return text;
    QSet<QString> others;
    auto addColumns = [&](const QString &table) {
        for (const QString &c : m_resolver.columnsOf(table))
            others.insert(c.toLower());
    };
    for (const JoinDefinition &j : m_view.joins)
        addColumns(j.rightTable);
    for (const LookupJoin &l : m_lookups)
        addColumns(l.table);
    QSet<QString> own;
    for (const QString &c : m_resolver.columnsOf(m_main))
        own.insert(c.toLower());
    std::vector<tsql::Token> tokens;
    try {
        tokens = tsql::tokenize(text, false);
    } catch (const tsql::TranslateError &) {
        return text;  // the server will name the fault
    }
    // Which tokens lie inside a parenthesis that opens with SELECT.
    std::vector<bool> inSubquery(tokens.size(), false);
    {
        // A stack with one entry per open parenthesis, recording whether it opened a sub-query,
        // and a count of the open sub-queries. The "(" of "(SELECT" is itself marked as inside.
        std::vector<bool> open;  // per open parenthesis: whether it is a sub-query
        int subqueries = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const tsql::Token &t = tokens[i];
            if (t.type == tsql::TokenType::Symbol && t.text == u"(") {
                const bool select = i + 1 < tokens.size() && tokens[i + 1].type == tsql::TokenType::Word &&
                                    tokens[i + 1].text.compare(u"select", Qt::CaseInsensitive) == 0;
                open.push_back(select);
                subqueries += select ? 1 : 0;
            } else if (t.type == tsql::TokenType::Symbol && t.text == u")" && !open.empty()) {
                subqueries -= open.back() ? 1 : 0;
                open.pop_back();
            }
            inSubquery[i] = subqueries > 0;
        }
    }
    QString out = text;
    // Walks from the last token back, so inserting text never moves the positions of tokens still
    // to be handled.
    for (size_t i = tokens.size(); i-- > 0;) {
        const tsql::Token &t = tokens[i];
        if (t.type != tsql::TokenType::Word || inSubquery[i])
            continue;
        const QString name = t.text.toLower();
        // Only a name that is both a column of the view's table and a column of some joined table
        // is ambiguous.
        if (!own.contains(name) || !others.contains(name))
            continue;
        const bool qualified = i > 0 && tokens[i - 1].type == tsql::TokenType::Symbol && tokens[i - 1].text == u".";
        const bool qualifies = i + 1 < tokens.size() && tokens[i + 1].type == tsql::TokenType::Symbol &&
                               (tokens[i + 1].text == u"." || tokens[i + 1].text == u"(");
        // Names already qualified ("x.Name"), names that qualify ("Name.x") and function calls
        // ("Name(") are left alone.
        if (qualified || qualifies)
            continue;
        // For example, "Isactive<>3", with a look-up table that also has IsActive, becomes "<view
        // table>.Isactive<>3".
        out.insert(t.position, sqlName(m_main) + u'.');
    }
    return out;
}

bool Composer::isComboKey(const FieldDefinition &field) const
{
    // Only a DataCombo over a column of the view's own table in a writable view becomes a look-up
    // of its key.
    return field.control == ControlKind::DataCombo && field.parsed.kind == FieldSpec::Kind::Column &&
           m_view.viewName.isEmpty() &&
           (field.parsed.source.table.isEmpty() || sameName(field.parsed.source.table, m_main));
}

// A combo over a plain key column shows the referred row's description: the key becomes a
// look-up of that column, so the grid and the list show the same text.
FieldSpec Composer::comboLookup(const FieldDefinition &field)
{
    // The field's key column stays. The look-up gets one step into the resolved table, showing its
    // display column.
    FieldSpec combo = field.parsed;
    std::optional<LookupTarget> target;
    try {
        target = m_resolver.tryResolve(m_main, combo.source.column);
    } catch (const DbError &e) {
        fieldError(combo, e.message());
    }
    if (!target)
        throw LookupError(QStringLiteral("field \"%1\" of %2: the combo's key %3 refers to no table (no registered "
                                         "look-up, no foreign key, no table named after it)")
                              .arg(combo.text, m_view.source(), combo.source.column));
    const QString shown = m_resolver.displayColumnOf(target->table, target->key);
    if (shown.isEmpty())
        fieldError(combo, QStringLiteral("the combo's table %1 has no column to show").arg(target->table));
    combo.kind = FieldSpec::Kind::Lookup;
    // With the table cleared, addLookupField starts the look-up from the view's table.
    combo.source.table.clear();
    combo.steps = {LookupStep{target->table, shown, {}}};
    return combo;
}

// A combo over a key column of a joined table ("aKala.VahedeSanjeshID") shows the referred
// row's description as well, so the grid shows the unit's name, not its key; the key stays a
// hidden column under the join's name. Where the key refers to nothing the column is shown as
// it is, as before.
std::optional<FieldSpec> Composer::joinedComboLookup(const FieldDefinition &field)
{
    // Each failure returns nullopt instead of throwing, so the field is selected as a plain
    // column.
    if (field.control != ControlKind::DataCombo || field.parsed.kind != FieldSpec::Kind::Column ||
        !m_view.viewName.isEmpty() || field.parsed.source.table.isEmpty() || sameName(field.parsed.source.table, m_main))
        return std::nullopt;
    QString table;
    if (const Source *joined = findSource(field.parsed.source.table)) {
        table = joined->table;
    } else {
        // The table a look-up brought in ("aKala" of "KalaID->...").
        for (const LookupJoin &l : m_lookups) {
            if (sameName(l.name, field.parsed.source.table))
                table = l.table;
        }
    }
    if (table.isEmpty() || sameName(table, m_main))
        return std::nullopt;
    std::optional<LookupTarget> target;
    try {
        target = m_resolver.tryResolve(table, field.parsed.source.column);
    } catch (const DbError &) {
        return std::nullopt;
    }
    if (!target)
        return std::nullopt;
    const QString shown = m_resolver.displayColumnOf(target->table, target->key);
    if (shown.isEmpty())
        return std::nullopt;
    FieldSpec combo = field.parsed;
    combo.kind = FieldSpec::Kind::Lookup;
    combo.steps = {LookupStep{target->table, shown, {}}};
    return combo;
}

ComposedQuery Composer::compose()
{
    // A screen's own statement takes over completely: joins, fields and key are not used for it.
    if (!m_view.sqlSelect.trimmed().isEmpty())
        return composeSelect();
    m_main = m_view.source().trimmed();
    if (m_main.isEmpty())
        throw ConfigurationError(u"a data view without a table, view or statement"_qs);
    // The view's table must be first in m_sources: findSource and addLookupField compare against
    // front() to tell own columns from joined ones.
    m_sources.push_back(Source{m_main, m_main});
    for (const JoinDefinition &j : m_view.joins)
        m_sources.push_back(Source{j.name, j.rightTable});

    ComposedQuery query;
    // A view named by viewName is read-only, and none of its columns gets a storedColumn.
    query.readOnly = !m_view.viewName.isEmpty();
    const size_t fieldCount = m_view.fields.size();
    std::vector<QString> items(fieldCount);
    std::vector<std::vector<ComposedColumn>> columns(fieldCount);

    // Look-ups first: they name the tables that qualified fields and conditions reach.
    std::vector<bool> lookedUp(fieldCount, false);
    // Parse errors are reported here, before anything is joined.
    for (size_t i = 0; i < fieldCount; ++i) {
        const FieldDefinition &field = m_view.fields[i];
        if (!field.parsed.isValid())
            throw ConfigurationError(QStringLiteral("field \"%1\": %2").arg(field.parsed.text, field.parsed.error.message));
        if (field.parsed.kind == FieldSpec::Kind::Lookup || isComboKey(field)) {
            addLookupField(int(i), field, nullptr, items, columns);
            lookedUp[i] = true;
        } else if (const std::optional<FieldSpec> joined = joinedComboLookup(field)) {
            addLookupField(int(i), field, &*joined, items, columns);
            lookedUp[i] = true;
        }
    }
    for (size_t i = 0; i < fieldCount; ++i) {
        const FieldDefinition &field = m_view.fields[i];
        const FieldSpec &parsed = field.parsed;
        if (lookedUp[i])
            continue;
        ComposedColumn value;
        value.key = parsed.alias;
        value.field = int(i);
        if (parsed.kind == FieldSpec::Kind::Expression) {
            items[i] = parsed.expression + u" AS "_qs + sqlName(parsed.alias);
        } else {
            QString name = m_main;
            QString table = m_main;
            const bool own = parsed.source.table.isEmpty() || sameName(parsed.source.table, m_main);
            if (!own) {
                if (const Source *s = findSource(parsed.source.table)) {
                    name = s->name;
                    table = s->table;
                } else {
                    name.clear();
                    // When several look-ups share the alias, the last one wins. No match is an
                    // error, since the qualifier names nothing in FROM.
                    for (const LookupJoin &l : m_lookups) {
                        if (sameName(l.name, parsed.source.table)) {
                            name = l.name;
                            table = l.table;
                        }
                    }
                    if (name.isEmpty())
                        fieldError(parsed, QStringLiteral("%1 is not the view's table, a join or the table of one of "
                                                        "its look-ups")
                                             .arg(parsed.source.table));
                }
            }
            items[i] = sqlName(name) + u'.' + sqlName(parsed.source.column);
            // An alias is written when it differs from the column, or when the column comes from
            // another table.
            if (!own || parsed.source.column != parsed.alias)
                items[i] += u" AS "_qs + sqlName(parsed.alias);
            if (own && m_view.viewName.isEmpty())
                value.storedColumn = parsed.source.column;
            value.captionSources.append({table, parsed.source.column});
        }
        // The view's table under the alias is added as a caption source whenever the alias differs
        // from the first source's column.
        if (value.captionSources.isEmpty() || !sameName(parsed.alias, value.captionSources.front().second))
            value.captionSources.append({m_main, parsed.alias});
        value.hidden = isHidden(field.option) || isHiddenName(parsed.alias);
        columns[i].push_back(value);
    }
    // Dates and frames show their text beside the value; the value column itself is hidden.
    for (size_t i = 0; i < fieldCount; ++i) {
        const FieldDefinition &field = m_view.fields[i];
        // Dates and frames get a second, text column. The value column of that field is hidden.
        if (!isDate(field.option) && field.control != ControlKind::Frame)
            continue;
        ComposedColumn text;
        text.key = field.parsed.textColumnKey();
        text.role = ComposedColumn::Role::Text;
        text.field = int(i);
        text.hidden = isHidden(field.option) || isHiddenName(text.key);
        text.captionSources = columns[i].front().captionSources;
        columns[i].front().hidden = true;
        columns[i].push_back(text);
    }

    // The key, selected so the row can be stored and ordered on.
    QString key = m_view.keyColumn.trimmed();
    // A key set on the view wins. Otherwise only a table, not a view, asks the server for its
    // primary key, and a failure there is a configuration error.
    if (key.isEmpty() && m_view.viewName.isEmpty()) {
        try {
            key = m_resolver.primaryKey(m_main);
        } catch (const DbError &e) {
            throw ConfigurationError(QStringLiteral("the key of %1: %2").arg(m_main, e.message()));
        }
    }
    QStringList select;
    for (size_t i = 0; i < fieldCount; ++i) {
        select.append(items[i]);
        for (const ComposedColumn &c : columns[i])
            query.columns.push_back(c);
    }
    if (!key.isEmpty()) {
        // When a stored field already selects the key, its alias serves as the key column and
        // nothing more is selected.
        for (const ComposedColumn &c : query.columns) {
            if (c.role == ComposedColumn::Role::Value && sameName(c.storedColumn, key)) {
                query.keyColumn = c.key;
                break;
            }
        }
        // Otherwise the key is added as a hidden column. With no fields at all, the "<table>.*"
        // below already holds it.
        if (query.keyColumn.isEmpty() && fieldCount > 0) {
            select.append(sqlName(m_main) + u'.' + sqlName(key));
            ComposedColumn k;
            k.key = key;
            k.role = ComposedColumn::Role::Key;
            k.hidden = true;
            k.storedColumn = m_view.viewName.isEmpty() ? key : QString();
            k.captionSources.append({m_main, key});
            query.columns.push_back(k);
        }
        if (query.keyColumn.isEmpty())
            query.keyColumn = key;
    }
    // A view with no fields selects every column of its table.
    if (select.isEmpty())
        select.append(sqlName(m_main) + u".*"_qs);

    const QString top = topPrefix(query);
    QString from = u" FROM "_qs + tableRef(m_main, m_main);
    // Declared joins go first and in their order, since look-up joins may hang on them.
    for (const JoinDefinition &j : m_view.joins) {
        from += u' ' + joinWords(j.kind) + u' ' + tableRef(j.rightTable, j.name) + u" ON "_qs + sqlName(j.leftTable) +
                u'.' + sqlName(j.leftField) + u" = "_qs + sqlName(j.name) + u'.' + sqlName(j.rightField);
    }
    // The count reads only the look-ups a condition names (and those they hang on) or that
    // could repeat a row (not joined on their table's primary key): the others add one row
    // or none to each row, so they cannot change the count.
    const QSet<QString> named = qualifiersIn(m_view.sqlWhere + u' ' + m_view.filterCondition);
    std::vector<bool> counted(m_lookups.size(), false);
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        const LookupJoin &l = m_lookups[i];
        bool unique = false;
        try {
            unique = sameName(m_resolver.primaryKey(l.table), l.key);
        } catch (const DbError &) {
        }
        // A look-up that no condition names and that joins on its table's primary key adds at most
        // one row to each row, so the count skips it. When primaryKey fails, the look-up is
        // counted.
        if (!named.contains(l.name.toLower()) && unique)
            continue;
        // This look-up and every look-up it hangs on.
        for (QString name = l.name;;) {
            size_t k = 0;
            while (k < m_lookups.size() && !sameName(m_lookups[k].name, name))
                ++k;
            if (k == m_lookups.size() || counted[k])
                break;
            counted[k] = true;
            name = m_lookups[k].leftName;
        }
    }
    // The count keeps every declared join, since those can repeat or drop rows.
    QString countFrom = from;
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        const LookupJoin &l = m_lookups[i];
        const QString join = u" LEFT OUTER JOIN "_qs + tableRef(l.table, l.name) + u" ON "_qs + sqlName(l.leftName) +
                             u'.' + sqlName(l.leftColumn) + u" = "_qs + sqlName(l.name) + u'.' + sqlName(l.key);
        from += join;
        if (counted[i])
            countFrom += join;
    }

    // Parameters are appended in the order their conditions appear in the text: SQLWhere's, then
    // the master value, then the filter's. The "?" markers bind by position.
    QStringList conditions;
    if (!m_view.sqlWhere.trimmed().isEmpty()) {
        checkPlaceholders(u"SQLWhere"_qs, m_view.sqlWhere, m_view.sqlWhereParams);
        conditions.append(u'(' + qualifyOwnColumns(m_view.sqlWhere.trimmed()) + u')');
        query.params += m_view.sqlWhereParams;
    }
    if (m_view.hasMaster()) {
        conditions.append(u'(' + sqlName(m_main) + u'.' + sqlName(m_view.masterLinkColumn.trimmed()) + u" = ?)"_qs);
        query.params.append(m_view.masterLinkValue);
    }
    if (!m_view.filterCondition.trimmed().isEmpty()) {
        checkPlaceholders(u"the filter"_qs, m_view.filterCondition, m_view.filterParams);
        conditions.append(u'(' + qualifyOwnColumns(m_view.filterCondition.trimmed()) + u')');
        query.params += m_view.filterParams;
    }
    if (!conditions.isEmpty()) {
        // The query and the count get the same WHERE, and so share query.params.
        from += u" WHERE "_qs + conditions.join(u" AND "_qs);
        countFrom += u" WHERE "_qs + conditions.join(u" AND "_qs);
    }
    QString sql = u"SELECT "_qs + top + select.join(u", "_qs) + from;
    query.countSql = u"SELECT COUNT(*)"_qs + countFrom;

    // The key is appended unless the order already names it, bare or qualified by the view's
    // table, so every row has one place. For example, "Name" becomes "Name, <table>.<key>".
    QString order = qualifyOwnColumns(m_view.sqlOrderBy.trimmed());
    if (!key.isEmpty()) {
        bool hasKey = false;
        if (!order.isEmpty()) {
            for (const QString &item : orderColumns(order)) {
                if (sameName(item, key) || sameName(item, m_main + u'.' + key))
                    hasKey = true;
            }
        }
        if (!hasKey)
            order += (order.isEmpty() ? QString() : u", "_qs) + sqlName(m_main) + u'.' + sqlName(key);
    }
    if (!order.isEmpty())
        sql += u" ORDER BY "_qs + order;
    query.sql = sql;
    return query;
}

// A screen statement always yields a read-only query.
ComposedQuery Composer::composeSelect()
{
    ComposedQuery query;
    query.readOnly = true;
    const QString statement = m_view.sqlSelect.trimmed();
    checkPlaceholders(u"SQLSelect"_qs, statement, m_view.sqlSelectParams);
    const bool filtered = !m_view.filterCondition.trimmed().isEmpty();
    // Wrapping is needed only for SQLWhere, SQLOrderBy, SQLRows or a master link.
    const bool wraps = !m_view.sqlWhere.trimmed().isEmpty() || !m_view.sqlOrderBy.trimmed().isEmpty() ||
                       !m_view.sqlRows.trimmed().isEmpty() || m_view.hasMaster();
    // The user's filter alone leaves the statement as the screen set it: a procedure's rows
    // cannot be the rows of a query, and SQL Server refuses a SELECT ending in its own ORDER
    // BY, or holding a column without a name, as a derived table. It is a test of the rows
    // read instead: such a statement is read whole anyway.
    if (!wraps) {
        query.sql = m_view.sqlSelect;
        query.params = m_view.sqlSelectParams;
        query.filterOnRows = filtered;
        return query;
    }
    // A procedure call cannot become a derived table, so a condition, order or limit on it is
    // refused.
    if (isExecText(statement))
        throw ConfigurationError(
            QStringLiteral("SQLSelect \"%1\" runs a procedure; a condition, order or row limit cannot apply to it")
                .arg(statement));
    QString sql = u"SELECT "_qs;
    sql += topPrefix(query);
    // The statement becomes the derived table q. Its markers come first in the text, so its
    // parameters are bound first.
    sql += u"* FROM ("_qs + statement + u") AS q"_qs;
    query.params = m_view.sqlSelectParams;
    QStringList conditions;
    if (!m_view.sqlWhere.trimmed().isEmpty()) {
        checkPlaceholders(u"SQLWhere"_qs, m_view.sqlWhere, m_view.sqlWhereParams);
        // Conditions here are not qualified: they read the columns of q.
        conditions.append(u'(' + m_view.sqlWhere.trimmed() + u')');
        query.params += m_view.sqlWhereParams;
    }
    if (m_view.hasMaster()) {
        // The master link column is qualified with q, the derived table's alias.
        conditions.append(u"(q."_qs + sqlName(m_view.masterLinkColumn.trimmed()) + u" = ?)"_qs);
        query.params.append(m_view.masterLinkValue);
    }
    if (!m_view.filterCondition.trimmed().isEmpty()) {
        checkPlaceholders(u"the filter"_qs, m_view.filterCondition, m_view.filterParams);
        conditions.append(u'(' + m_view.filterCondition.trimmed() + u')');
        query.params += m_view.filterParams;
    }
    if (!conditions.isEmpty())
        sql += u" WHERE "_qs + conditions.join(u" AND "_qs);
    if (!m_view.sqlOrderBy.trimmed().isEmpty())
        sql += u" ORDER BY "_qs + m_view.sqlOrderBy.trimmed();
    query.sql = sql;
    return query;
}

}  // namespace

// A plain name goes out as written. Any other name is bracketed with ']' doubled: "Order" gives
// [Order] and "a]b" gives [a]]b].
QString sqlName(const QString &name)
{
    if (isPlainName(name))
        return name;
    QString inner = name;
    inner.replace(u']', u"]]"_qs);
    return u'[' + inner + u']';
}

QString ViewDefinition::AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftField,
                                const QString &rightField)
{
    // The kind must be 1, 2 or 3, and it is cast to JoinKind as given.
    if (kind < 1 || kind > 3)
        throw ConfigurationError(QStringLiteral("AddJoin of %1: join kind %2 is not 1, 2 or 3").arg(rightTable).arg(kind));
    // The join's name is fresh against the view's table and earlier joins. Joining "Vw_province"
    // twice returns "Vw_province" and then "Vw_province2", and fields and conditions must use the
    // returned name.
    QStringList used{source()};
    for (const JoinDefinition &j : joins)
        used.append(j.name);
    JoinDefinition join{leftTable.trimmed(), JoinKind(kind), rightTable.trimmed(), {}, leftField.trimmed(),
                        rightField.trimmed()};
    join.name = freshName(join.rightTable, used);
    joins.push_back(join);
    return join.name;
}

FieldDefinition &ViewDefinition::addField(const QString &text, FieldOption option, ControlKind control)
{
    FieldDefinition field{parseFieldSpec(text), option, control};
    // A field that does not parse is refused at once, before it is stored.
    if (!field.parsed.isValid())
        throw ConfigurationError(field.parsed.error.message);
    fields.push_back(std::move(field));
    return fields.back();
}

const ComposedColumn *ComposedQuery::column(const QString &key) const
{
    // The first column whose key matches by sameName. Null when none does.
    for (const ComposedColumn &c : columns) {
        if (sameName(c.key, key))
            return &c;
    }
    return nullptr;
}

ComposedQuery composeQuery(const ViewDefinition &view, LookupResolver &resolver)
{
    // A new Composer per call, because it collects sources and look-ups while composing.
    return Composer(view, resolver).compose();
}

QString findLinkColumn(const QString &masterKey, const ViewDefinition &detail)
{
    // Candidates, in order: the key with "Sn" replaced by "ID", the key itself, and for a key
    // starting with "a" the same without that letter. For example, "akalaRakedSn" gives
    // akalaRakedID, akalaRakedSn and kalaRakedID.
    const QString key = masterKey.trimmed();
    QStringList candidates;
    if (key.endsWith(u"sn"_qs, Qt::CaseInsensitive))
        candidates.append(key.left(key.size() - 2) + u"ID"_qs);
    candidates.append(key);
    // A detail may name its master without the table's leading "a" (aKalaRakedHA.KalaRakedID
    // for aKalaRaked.akalaRakedSn).
    if (key.size() > 3 && key.startsWith(u'a', Qt::CaseInsensitive) && key.endsWith(u"sn"_qs, Qt::CaseInsensitive))
        candidates.append(key.mid(1, key.size() - 3) + u"ID"_qs);
    for (const QString &candidate : candidates) {
        for (const FieldDefinition &f : detail.fields) {
            const FieldSpec &s = f.parsed;
            // Only fields that are columns of the detail's own table can link it. Expressions and
            // joined columns are skipped.
            if (s.kind == FieldSpec::Kind::Expression || !(s.source.table.isEmpty() || sameName(s.source.table, detail.source())))
                continue;
            if (sameName(s.source.column, candidate))
                return s.source.column;
        }
    }
    // No candidate among the detail's fields is a configuration error, naming every candidate
    // tried.
    throw ConfigurationError(QStringLiteral("the detail %1 declares no link column for the master key %2 (%3)")
                                 .arg(detail.source(), key, candidates.join(u" or "_qs)));
}

}  // namespace vemak::datalib
