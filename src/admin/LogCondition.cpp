/*
 * Turns an administrator's typed log condition into SQL over aLogs in two stages. tokenize splits
 * the text into words, bracketed names, numbers, quoted texts and a few symbols, and refuses any
 * other character. Parser reads the tokens by recursive descent (or, and, not, predicate, operand)
 * and builds the SQL text, collecting text values in m_params in the order their "?" marks appear.
 * It counts nesting depth and comparisons and throws LogConditionError past the limits from
 * FilterCondition.h. rowLimitOf and refreshIntervalOf turn the other boxes' leading numbers into a
 * clamped "Top n" and a millisecond interval.
 */
#include "admin/LogCondition.h"

#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/TextSearch.h"

#include <cmath>
#include <limits>

namespace vemak::admin {

namespace {

const QString kRefused = QStringLiteral(
    "شرط وارد شده پذيرفته نيست، در «%1».\n"
    "شرط فقط مي تواند ستونهاي جدول aLogs را با عدد يا متن مقايسه كند (=، <>، <، >، LIKE، IS NULL) "
    "و آنها را با AND، OR، NOT و پرانتز تركيب كند.");
// Shown in place of a token when the text ends where more was expected, e.g. after "Status =".
const QString kEnd = QStringLiteral("پايان شرط");

// The bounds every typed condition keeps (FilterCondition.h), within what the server reads.
using datalib::kMaxConditionComparisons;
using datalib::kMaxConditionParentheses;
const QString kTooDeep = QStringLiteral("شرط وارد شده بيش از حد تو در تو است: حداكثر %1 پرانتز درون هم پذيرفته مي شود.")
                             .arg(kMaxConditionParentheses);
const QString kTooLong =
    QStringLiteral("شرط وارد شده بيش از حد طولاني است: حداكثر %1 مقايسه پذيرفته مي شود.").arg(kMaxConditionComparisons);

enum class Tok { Word, Name, Number, Text, Symbol, End };

struct Token {
    Tok kind = Tok::End;
    QString text;   // the word, name, number, text value or symbol
    QString shown;  // as typed, for the message
};

[[noreturn]] void refuse(const QString &where)
{
    throw LogConditionError(kRefused.arg(where));
}

bool isWordStart(QChar c)
{
    // Only ASCII letters and underscore start a word, so any other letter falls through to the
    // final refuse.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isWordChar(QChar c)
{
    return isWordStart(c) || (c >= u'0' && c <= u'9');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // An N before a quote only skips the N, so N'abc' and 'abc' give the same Text token.
        if ((c == u'N' || c == u'n') && i + 1 < n && text.at(i + 1) == u'\'') {
            ++i;  // N'...': the same text
        }
        if (text.at(i) == u'\'') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == u'\'') {
                    // A doubled quote inside a text is one quote in the value: 'it''s' yields
                    // it's.
                    if (i + 1 < n && text.at(i + 1) == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text.at(i++);
            }
            if (!closed)
                refuse(text.mid(start));
            tokens.append({Tok::Text, value, text.mid(start, i - start)});
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(text.at(i)))
                ++i;
            const QString word = text.mid(start, i - start);
            tokens.append({Tok::Word, word, word});
            continue;
        }
        if (c == u'[') {
            // A bracketed name runs to the first ']', so it cannot hold ']'. The brackets are
            // dropped from the token's text but kept in its shown form.
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close < 0)
                refuse(text.mid(start));
            const QString name = text.mid(i + 1, close - i - 1);
            i = close + 1;
            tokens.append({Tok::Name, name, text.mid(start, i - start)});
            continue;
        }
        if (isDigit(c)) {
            while (i < n && isDigit(text.at(i)))
                ++i;
            // A fraction needs a digit after the point: in "1.x" the number is 1 and the point
            // becomes a symbol.
            if (i + 1 < n && text.at(i) == u'.' && isDigit(text.at(i + 1))) {
                ++i;
                while (i < n && isDigit(text.at(i)))
                    ++i;
            }
            // A number running into a letter or underscore is refused with that character, e.g.
            // "12abc" is refused at "12a".
            if (i < n && isWordChar(text.at(i)))
                refuse(text.mid(start, i - start + 1));
            const QString number = text.mid(start, i - start);
            tokens.append({Tok::Number, number, number});
            continue;
        }
        static const QStringList twoChars{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                          QStringLiteral(">=")};
        const QString two = text.mid(i, 2);
        if (twoChars.contains(two)) {
            tokens.append({Tok::Symbol, two, two});
            i += 2;
            continue;
        }
        // Single symbols are limited to these. Characters such as ';', '*', ',' or '/' reach the
        // refuse below.
        if (QStringLiteral("=<>().-").contains(c)) {
            tokens.append({Tok::Symbol, QString(c), QString(c)});
            ++i;
            continue;
        }
        refuse(QString(c));
    }
    // The End token closes the list, so peek past the last real token finds it.
    tokens.append({Tok::End, QString(), kEnd});
    return tokens;
}

class Parser {
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    LogCondition parse()
    {
        LogCondition result;
        // A leading WHERE is skipped. A text that is empty or only WHERE gives an empty condition
        // with no parameters.
        if (isWord(u"WHERE"))
            ++m_pos;
        if (peek().kind == Tok::End)
            return result;
        result.condition = orExpr();
        // Tokens left after a full condition are refused: "1=1 2" is refused at "2".
        if (peek().kind != Tok::End)
            refuse(peek().shown);
        result.params = m_params;
        return result;
    }

private:
    // Positions past the end clamp to the End token, so lookahead never leaves the list.
    const Token &peek(int ahead = 0) const { return m_tokens.at(std::min<qsizetype>(m_pos + ahead, m_tokens.size() - 1)); }
    bool isWord(QStringView word, int ahead = 0) const
    {
        const Token &t = peek(ahead);
        return t.kind == Tok::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol, int ahead = 0) const
    {
        const Token &t = peek(ahead);
        return t.kind == Tok::Symbol && t.text == symbol;
    }

    QString orExpr()
    {
        QString text = andExpr();
        while (isWord(u"OR")) {
            ++m_pos;
            // OR is read loosest and AND tighter, matching SQL, so "a=1 OR b=2 AND c=3" keeps its
            // order and the server groups it the same way.
            text += QStringLiteral(" OR ") + andExpr();
        }
        return text;
    }

    QString andExpr()
    {
        QString text = notExpr();
        while (isWord(u"AND")) {
            ++m_pos;
            text += QStringLiteral(" AND ") + notExpr();
        }
        return text;
    }

    QString notExpr()
    {
        // A run of NOTs is read by a loop and leaves at most one: a condition is true, false
        // or unknown, and NOT NOT gives each back as it was.
        bool negated = false;
        while (isWord(u"NOT")) {
            ++m_pos;
            negated = !negated;
        }
        const QString prefix = negated ? QStringLiteral("NOT ") : QString();
        if (isSymbol(u"(")) {
            // Depth rises at each '(' and falls at its ')', so only parentheses nested inside one
            // another count, not ones side by side.
            if (++m_depth > kMaxConditionParentheses)
                throw LogConditionError(kTooDeep);
            ++m_pos;
            const QString inner = orExpr();
            if (!isSymbol(u")"))
                refuse(peek().shown);
            ++m_pos;
            --m_depth;
            return prefix + u'(' + inner + u')';
        }
        return prefix + predicate();
    }

    // An operand as read: a column (its SQL), a number (its text) or a text (its value,
    // bound when the predicate is written).
    struct Operand {
        enum Kind { Column, Number, Text } kind;
        QString value;
    };

    QString sqlOf(const Operand &o)
    {
        // Columns and numbers are written as read. A text goes into m_params and is written as
        // '?', so the parameters follow the order of the sqlOf calls.
        if (o.kind != Operand::Text)
            return o.value;
        m_params.append(o.value);
        return QStringLiteral("?");
    }

    QString predicate()
    {
        // Each predicate counts once, whatever its form, before its operands are read.
        if (++m_comparisons > kMaxConditionComparisons)
            throw LogConditionError(kTooLong);
        const Operand left = operand();
        const Token &t = peek();
        if (t.kind == Tok::Symbol && QStringList{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                                 QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                                 QStringLiteral(">=")}
                                          .contains(t.text)) {
            const QString op = t.text == u"!=" ? QStringLiteral("<>") : t.text;
            ++m_pos;
            const Operand right = operand();
            // A column compared with a text for (in)equality takes both forms of yeh and kaf.
            if (op == u"=" || op == u"<>") {
                const bool columnFirst = left.kind == Operand::Column && right.kind == Operand::Text;
                if (columnFirst || (left.kind == Operand::Text && right.kind == Operand::Column)) {
                    const Operand &column = columnFirst ? left : right;
                    const Operand &text = columnFirst ? right : left;
                    // e.g. "UserID = 'x'" is written as the SQL textCondition returns for
                    // aLogs.UserID, and that call's parameters join m_params here, in its own
                    // order.
                    const datalib::TextCondition c = datalib::textCondition(
                        column.value, op == u"=" ? datalib::TextMatch::Equal : datalib::TextMatch::NotEqual, text.value);
                    m_params += c.params;
                    return c.sql;
                }
            }
            // The left side gets its own statement so that its parameter is appended before the
            // right side's; inside one expression the order of the two calls would not be fixed.
            const QString leftSql = sqlOf(left);
            return leftSql + u' ' + op + u' ' + sqlOf(right);
        }
        // NOT LIKE is found by looking two tokens ahead. A NOT before the left operand was already
        // read by notExpr.
        const bool notLike = isWord(u"NOT") && isWord(u"LIKE", 1);
        if (notLike || isWord(u"LIKE")) {
            m_pos += notLike ? 2 : 1;
            const QString leftSql = sqlOf(left);
            Operand pattern = operand();
            if (pattern.kind == Operand::Text)
                pattern.value = datalib::foldLikePattern(pattern.value);
            return leftSql + (notLike ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + sqlOf(pattern);
        }
        if (isWord(u"IS")) {
            ++m_pos;
            bool negated = false;
            if (isWord(u"NOT")) {
                negated = true;
                ++m_pos;
            }
            if (!isWord(u"NULL"))
                refuse(peek().shown);
            ++m_pos;
            // e.g. for "NOT Status IS NULL", notExpr supplies "NOT " and this returns
            // "aLogs.Status IS NULL".
            return sqlOf(left) + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        refuse(t.shown);
    }

    Operand operand()
    {
        const Token t = peek();
        if (t.kind == Tok::Number) {
            ++m_pos;
            return {Operand::Number, t.text};
        }
        if (t.kind == Tok::Symbol && t.text == u"-" && peek(1).kind == Tok::Number) {
            m_pos += 2;
            // After moving two places, peek(-1) is the number token, so "- 5" becomes -5.
            return {Operand::Number, u'-' + peek(-1).text};
        }
        if (t.kind == Tok::Text) {
            ++m_pos;
            return {Operand::Text, t.text};
        }
        if (t.kind == Tok::Word || t.kind == Tok::Name) {
            QString name = t.text;
            QString shown = t.shown;
            ++m_pos;
            if (isSymbol(u".")) {
                // Only the log's own table may qualify a column.
                if (name.compare(u"aLogs", Qt::CaseInsensitive) != 0)
                    refuse(shown);
                ++m_pos;
                const Token &column = peek();
                if (column.kind != Tok::Word && column.kind != Tok::Name)
                    refuse(column.shown);
                name = column.text;
                shown = column.shown;
                ++m_pos;
            }
            for (const QString &c : logColumns()) {
                // Matching ignores letter case and blanks inside brackets, and the column is
                // written in the list's spelling: "[ userid ]" gives aLogs.UserID.
                if (c.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                    return {Operand::Column, QStringLiteral("aLogs.") + c};
            }
            refuse(shown);
        }
        refuse(t.shown);
    }

    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_depth = 0;        // parentheses open around the current place
    int m_comparisons = 0;
    QVariantList m_params;
};

}  // namespace

const QStringList &logColumns()
{
    // The fixed set of aLogs columns a condition may name; operand refuses any other name.
    static const QStringList columns{
        QStringLiteral("LogSN"),          QStringLiteral("SysHostName"),    QStringLiteral("UserID"),
        QStringLiteral("TableName"),      QStringLiteral("PrimaryKey"),     QStringLiteral("Status"),
        QStringLiteral("FieldsName"),     QStringLiteral("FieldsValueOld"), QStringLiteral("FieldsValueNew"),
        QStringLiteral("SysDateTime"),    QStringLiteral("SysUser"),        QStringLiteral("SysAppName"),
        QStringLiteral("CompanyAppID"),   QStringLiteral("CompanyID"),      QStringLiteral("Identifier")};
    return columns;
}

LogCondition parseLogCondition(const QString &text)
{
    return Parser(tokenize(text)).parse();
}

double leadingNumber(const QString &text)
{
    return datalib::leadingNumber(text);
}

QString rowLimitOf(const QString &text)
{
    // The number is cut to a whole count between 0 and the largest 32-bit int: "12.9" gives "Top
    // 12" and "-3" gives "Top 0".
    const double n = std::floor(leadingNumber(text));
    const qint64 rows = n <= 0 ? 0 : n >= double(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                                                     : qint64(n);
    return QStringLiteral("Top %1").arg(rows);
}

int refreshIntervalOf(const QString &text)
{
    constexpr double kDay = 24.0 * 60 * 60 * 1000;
    // Seconds become whole milliseconds: "2.5" gives 2500. "0.0004" floors to 0 and falls back to
    // 5000, and anything over a day is cut to 86,400,000.
    const double ms = std::floor(leadingNumber(text) * 1000);
    if (ms < 1)
        return 5000;
    return int(std::min(ms, kDay));
}

}  // namespace vemak::admin
