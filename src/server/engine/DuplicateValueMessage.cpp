#include "server/engine/DuplicateValueMessage.h"

#include "platform/base/Decimal.h"
#include "platform/sqltext/Lexer.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace vemak::server {

namespace {

using tsql::Token;
using tsql::TokenType;

bool isSymbol(const Token &t, const char *symbol)
{
    return t.type == TokenType::Symbol && t.text == QLatin1String(symbol);
}

bool isWord(const Token &t, const char *word)
{
    return t.type == TokenType::Word && t.upper == QLatin1String(word);
}

bool isName(const Token &t)
{
    return t.type == TokenType::Word || t.type == TokenType::QuotedName;
}

// The tokens of one expression, up to a comma or closing parenthesis of its own level, or a
// word in `stops` at that level; `at` moves past them.
std::vector<Token> expression(const std::vector<Token> &tokens, size_t &at, const QStringList &stops = {})
{
    std::vector<Token> out;
    int depth = 0;
    for (; at < tokens.size() && tokens[at].type != TokenType::End; ++at) {
        const Token &t = tokens[at];
        if (depth == 0 && (isSymbol(t, ",") || isSymbol(t, ")") || isSymbol(t, ";")
                           || (t.type == TokenType::Word && stops.contains(t.upper))))
            break;
        if (isSymbol(t, "("))
            ++depth;
        else if (isSymbol(t, ")"))
            --depth;
        out.push_back(t);
    }
    return out;
}

// The values bound to a statement's parameters, as a clerk would type them, by parameter
// index (from 1); empty for NULL and blobs. SQLite hands a bound value back only by moving it
// to another statement: the statement's expanded text prints a real to 15 digits, which turns
// the key 8796093022207.101 into 8796093022207.1. The refused statement is reset and its
// bindings cleared by its caller, so moving them takes nothing it still needs.
QStringList boundValues(sqlite3_stmt *stmt)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count == 0)
        return {};
    QByteArray probeSql("SELECT ?");
    for (int i = 1; i < count; ++i)
        probeSql += ",?";
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(sqlite3_db_handle(stmt), probeSql.constData(), int(probeSql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return {};
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> probe(raw, sqlite3_finalize);
    if (sqlite3_transfer_bindings(stmt, probe.get()) != SQLITE_OK || sqlite3_step(probe.get()) != SQLITE_ROW)
        return {};
    QStringList values;
    values << QString();  // parameters count from 1
    for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(probe.get(), c)) {
        case SQLITE_INTEGER:
            values << QString::number(sqlite3_column_int64(probe.get(), c));
            break;
        case SQLITE_FLOAT:
            // The shortest text that reads back as the same double: the decimals typed.
            values << QString::number(sqlite3_column_double(probe.get(), c), 'f', QLocale::FloatingPointShortest);
            break;
        case SQLITE_TEXT:
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(probe.get(), c)),
                                        sqlite3_column_bytes(probe.get(), c));
            break;
        default:
            values << QString();
        }
    }
    return values;
}

// The parameter index SQLite gives each "?" and "@name" of a statement's text, by the token's
// offset: a "?" takes the next index after the highest so far, a name its first index.
QHash<int, int> parameterIndexes(const std::vector<Token> &tokens, sqlite3_stmt *stmt)
{
    QHash<int, int> indexes;
    int highest = 0;
    for (const Token &t : tokens) {
        if (t.type == TokenType::Positional) {
            indexes.insert(t.position, ++highest);
        } else if (t.type == TokenType::Variable) {
            const int index = sqlite3_bind_parameter_index(stmt, t.text.toUtf8().constData());
            if (index > 0) {
                indexes.insert(t.position, index);
                highest = std::max(highest, index);
            }
        }
    }
    return indexes;
}

struct Parameters {
    QHash<int, int> indexes;  // by token offset
    QStringList values;       // by parameter index
};

// The value an expression stands for when it is a plain one (a text, a number, a negative
// number, a bound parameter), as a clerk would type it; empty otherwise.
QString plainValue(const std::vector<Token> &e, const Parameters &parameters)
{
    const auto number = [](const QString &text) {
        const std::optional<Decimal> d = Decimal::parse(text);
        return d ? d->normalized().toString() : text;
    };
    if (e.size() == 1 && e[0].type == TokenType::String)
        return e[0].text;
    if (e.size() == 1 && e[0].type == TokenType::Number)
        return number(e[0].text);
    if (e.size() == 2 && isSymbol(e[0], "-") && e[1].type == TokenType::Number)
        return number(QStringLiteral("-") + e[1].text);
    if (e.size() == 1 && (e[0].type == TokenType::Positional || e[0].type == TokenType::Variable))
        return parameters.values.value(parameters.indexes.value(e[0].position));
    return {};
}

// Skips a table name (main.t, "Vemak".t, [t]); false when there is none.
bool skipName(const std::vector<Token> &tokens, size_t &at)
{
    if (at >= tokens.size() || !isName(tokens[at]))
        return false;
    ++at;
    while (at + 1 < tokens.size() && isSymbol(tokens[at], ".") && isName(tokens[at + 1]))
        at += 2;
    return true;
}

// The plain values a one-row INSERT ... (columns) VALUES (...) or an UPDATE ... SET gives its
// columns, by lower-case column name.
QHash<QString, QString> valuesOf(const std::vector<Token> &tokens, const Parameters &parameters)
{
    QHash<QString, QString> values;
    size_t at = 0;
    if (at < tokens.size() && (isWord(tokens[at], "INSERT") || isWord(tokens[at], "REPLACE"))) {
        while (at < tokens.size() && !isWord(tokens[at], "INTO") && tokens[at].type != TokenType::End)
            ++at;
        ++at;
        if (!skipName(tokens, at) || at >= tokens.size() || !isSymbol(tokens[at], "("))
            return {};
        QStringList columns;
        for (++at; at < tokens.size() && !isSymbol(tokens[at], ")"); ++at) {
            if (isName(tokens[at]))
                columns << tokens[at].text.toLower();
            else if (!isSymbol(tokens[at], ","))
                return {};
        }
        at += 2;  // ")" "VALUES"
        if (at >= tokens.size() || !isWord(tokens[at - 1], "VALUES") || !isSymbol(tokens[at], "("))
            return {};
        ++at;
        for (const QString &column : std::as_const(columns)) {
            const QString value = plainValue(expression(tokens, at), parameters);
            if (!value.isEmpty())
                values.insert(column, value);
            if (at < tokens.size() && isSymbol(tokens[at], ","))
                ++at;
        }
        // Several rows: the one refused is not known.
        if (at + 1 < tokens.size() && isSymbol(tokens[at], ")") && isSymbol(tokens[at + 1], ","))
            return {};
        return values;
    }
    if (at < tokens.size() && isWord(tokens[at], "UPDATE")) {
        ++at;
        if (at + 1 < tokens.size() && isWord(tokens[at], "OR"))
            at += 2;
        if (!skipName(tokens, at) || at >= tokens.size() || !isWord(tokens[at], "SET"))
            return {};
        const QStringList stops{QStringLiteral("WHERE"), QStringLiteral("FROM"), QStringLiteral("RETURNING")};
        for (++at; at + 1 < tokens.size() && isName(tokens[at]) && isSymbol(tokens[at + 1], "=");) {
            const QString column = tokens[at].text.toLower();
            at += 2;
            const QString value = plainValue(expression(tokens, at, stops), parameters);
            if (!value.isEmpty())
                values.insert(column, value);
            if (at < tokens.size() && isSymbol(tokens[at], ","))
                ++at;
            else
                break;
        }
    }
    return values;
}

// A direction control of the value could open an embedding or override that runs on into the
// message, or close the isolate the value stands in: dropped.
bool isDirectionControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A line or paragraph break (a paragraph break also ends an isolate): one visible mark, so the
// message stays one line and the value's isolate holds.
bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

constexpr char16_t kLineBreakMark = u'\u00B6';  // ¶
constexpr char16_t kDottedCircle = u'\u25CC';   // the base a mark is shown on where it has none
constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// The value as it can stand in one line of the message, read only until `enough` UTF-16
// units are made: its direction controls dropped, each line break (CR LF as one) a mark, and
// the marks it opens with each on a dotted circle, as a mark alone is shown (a run of marks
// with no letter would all pile on one place). `complete` says whether the whole value was
// read.
QString shownText(const QString &value, qsizetype enough, bool *complete)
{
    QString out;
    bool leading = true;
    qsizetype i = 0;
    while (i < value.size() && out.size() < enough) {
        const char32_t c = value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(value.at(i), value.at(i + 1))
                               : char32_t(value.at(i).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (isDirectionControl(c)) {
            i += width;
            continue;
        }
        if (isLineBreak(c)) {
            out += QChar(kLineBreakMark);
            i += (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n') ? 2 : 1;
            leading = false;
            continue;
        }
        const bool mark = QChar::isMark(c);
        if (mark && leading)
            out += QChar(kDottedCircle);
        leading = leading && mark;
        out += value.mid(i, width);
        i += width;
    }
    // What is left may be controls only: the value is whole when nothing more would show.
    while (i < value.size() && isDirectionControl(value.at(i).unicode()))
        ++i;
    *complete = i >= value.size();
    return out;
}

// A value as the message quotes it: between a first-strong isolate and its closing mark, so
// neither the value's direction nor the message's is turned by the other; its first 50
// characters and «…» when it is longer, cut only where one character ends (a surrogate pair
// and a letter with its marks stay whole). A character of many marks counts as one, but no
// more than 100 UTF-16 units are kept, so a value of a megabyte makes a message of a line,
// shown at once.
QString quotedValue(const QString &value)
{
    constexpr int kCharacters = 50;
    constexpr qsizetype kUnits = 2 * kCharacters;
    // Where the text is cut, one character past kUnits decides (a dotted circle may go
    // before a mark, a surrogate pair takes two).
    bool complete = false;
    const QString text = shownText(value, kUnits + 2, &complete);
    const auto isolated = [](const QString &shown) -> QString {
        return QChar(kFirstStrongIsolate) + shown + QChar(kPopDirectionalIsolate);
    };
    if (complete && text.size() <= kCharacters)
        return isolated(text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.constData(), text.size());
    qsizetype end = 0;
    for (int n = 0; n < kCharacters; ++n) {
        const qsizetype next = characters.toNextBoundary();
        // The read text's own end is no boundary unless the value ends there.
        if (next < 0 || next > kUnits || (next == text.size() && !complete))
            break;
        end = next;
    }
    if (end >= text.size() && complete)
        return isolated(text);
    // A first character longer than the cut: its first code point shows where it was.
    if (end == 0)
        end = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return isolated(text.left(end) + QStringLiteral("…"));
}

}  // namespace

QString duplicateValueMessage(sqlite3_stmt *stmt, const QString &sqliteMessage)
{
    // "UNIQUE constraint failed: aKala.KalaCode" or "...: t.a, t.b"; an index on an
    // expression is named "index 'name'", which names no field.
    const qsizetype colon = sqliteMessage.indexOf(u':');
    QStringList fields;
    for (const QString &part : sqliteMessage.mid(colon + 1).split(u',')) {
        const QString field = part.trimmed();
        if (!field.isEmpty() && !field.startsWith(QLatin1String("index ")))
            fields << field;
    }
    if (colon < 0 || fields.isEmpty())
        return QStringLiteral("اين مقدار براي ركورد ديگري ثبت شده است و تكراري است");

    QHash<QString, QString> values;
    if (const char *sql = sqlite3_sql(stmt)) {
        try {
            const std::vector<Token> tokens = tsql::tokenize(QString::fromUtf8(sql), false);
            Parameters parameters{parameterIndexes(tokens, stmt), {}};
            if (!parameters.indexes.isEmpty())
                parameters.values = boundValues(stmt);
            values = valuesOf(tokens, parameters);
        } catch (const tsql::TranslateError &) {
            // SQLite's own text the T-SQL tokens do not read: the fields alone.
        }
    }
    QStringList named;
    bool allValues = true;
    for (const QString &field : std::as_const(fields)) {
        const QString column = field.mid(field.lastIndexOf(u'.') + 1).toLower();
        const auto value = values.constFind(column);
        allValues = allValues && value != values.constEnd();
        named << (value != values.constEnd() ? QStringLiteral("«%1» %2").arg(field, quotedValue(*value)) : QStringLiteral("«%1»").arg(field));
    }
    const QString joined = named.join(QStringLiteral(" و "));
    return allValues ? QStringLiteral("%1 براي ركورد ديگري ثبت شده است و تكراري است").arg(joined)
                     : QStringLiteral("%1 با اين مقدار براي ركورد ديگري ثبت شده است و تكراري است").arg(joined);
}

}  // namespace vemak::server
