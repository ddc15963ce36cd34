#include "server/engine/DuplicateValueMessage.h"

#include "platform/base/Decimal.h"
#include "platform/sqltext/Lexer.h"

#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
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

// The value an expression stands for when it is a plain one (a text, a number, a negative
// number), as a clerk would type it; empty otherwise.
QString plainValue(const std::vector<Token> &e)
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
QHash<QString, QString> valuesOf(const std::vector<Token> &tokens)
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
            const QString value = plainValue(expression(tokens, at));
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
            const QString value = plainValue(expression(tokens, at, stops));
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

// A value as the message quotes it: its first 50 characters and «…» when it is longer, cut
// only where one character ends (a surrogate pair and a letter with its marks stay whole). A
// character of many marks counts as one, but no more than 100 UTF-16 units are kept, so a
// value of a megabyte makes a message of a line, shown at once.
QString quotedValue(const QString &value)
{
    constexpr int kCharacters = 50;
    constexpr qsizetype kUnits = 2 * kCharacters;
    if (value.size() <= kCharacters)
        return value;
    // Only the head is read: where the text is cut, one character past kUnits decides.
    const qsizetype head = std::min(value.size(), kUnits + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, value.constData(), head);
    qsizetype end = 0;
    for (int n = 0; n < kCharacters; ++n) {
        const qsizetype next = characters.toNextBoundary();
        // The head's own end is no boundary unless the value ends there.
        if (next < 0 || next > kUnits || (next == head && head < value.size()))
            break;
        end = next;
    }
    return end >= value.size() ? value : value.left(end) + QStringLiteral("…");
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
    if (char *sql = sqlite3_expanded_sql(stmt)) {
        try {
            values = valuesOf(tsql::tokenize(QString::fromUtf8(sql), false));
        } catch (const tsql::TranslateError &) {
            // SQLite's own text the T-SQL tokens do not read: the fields alone.
        }
        sqlite3_free(sql);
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
