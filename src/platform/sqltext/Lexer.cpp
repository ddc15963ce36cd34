/*
 * Splits T-SQL text into tokens in one forward pass. tokenize builds a Lexer, whose run alternates
 * skipBlanksAndComments and next until the text is used up, then appends an End token. next picks
 * the token kind from the first character and moves m_pos past the token. Each failure throws
 * TranslateError with the offset where the token or comment began. The Lexer holds only a
 * reference to the text, so it must not outlive the tokenize call.
 */
#include "platform/sqltext/Lexer.h"

namespace vemak::tsql {

namespace {

bool isIdentStart(QChar c)
{
    // '#' may start a name, so #t and ##t read as one Word; '@' is handled by next before this
    // test.
    return c.isLetter() || c == u'_' || c == u'#';
}

// '@' and '$' may continue a name, so @a@b lexes as a single Variable.
bool isIdentPart(QChar c)
{
    // Persian names carry marks and the zero-width joiners between letters.
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'#' || c == u'@' || c == u'$'
           || c == QChar(0x200C) || c == QChar(0x200D);
}

bool isAsciiDigit(QChar c)
{
    // Only ASCII 0-9, unlike QChar::isDigit, which also accepts other scripts' digits; a Persian
    // digit therefore never begins a Number.
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

[[noreturn]] void failLexing(const QString &what, int position)
{
    throw TranslateError(QStringLiteral("%1 at %2").arg(what).arg(position), position);
}

class Lexer {
public:
    Lexer(const QString &text, bool goSeparates) : m_text(text), m_goSeparates(goSeparates) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        while (true) {
            skipBlanksAndComments();
            if (m_pos >= m_text.size())
                break;
            tokens.push_back(next());
        }
        // End is appended even for empty or comment-only text, so a reader can always look at the
        // current token; its position is the text's length.
        Token end;
        end.type = TokenType::End;
        end.position = int(m_text.size());
        tokens.push_back(end);
        return tokens;
    }

private:
    // Past the end this gives a null QChar, which matches none of the characters the lookaheads
    // test, so m_pos + 1 needs no bounds check.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }

    void skipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == u'-' && at(m_pos + 1) == u'-') {
                // A line comment stops before its newline, which the loop then skips as a blank.
                while (m_pos < m_text.size() && m_text.at(m_pos) != u'\n')
                    ++m_pos;
            } else if (c == u'/' && at(m_pos + 1) == u'*') {
                // T-SQL block comments nest.
                const qsizetype start = m_pos;
                int depth = 0;
                do {
                    if (m_pos >= m_text.size())
                        failLexing(QStringLiteral("unterminated comment"), int(start));
                    if (m_text.at(m_pos) == u'/' && at(m_pos + 1) == u'*') {
                        ++depth;
                        m_pos += 2;
                    } else if (m_text.at(m_pos) == u'*' && at(m_pos + 1) == u'/') {
                        --depth;
                        m_pos += 2;
                    } else {
                        ++m_pos;
                    }
                } while (depth > 0);
            } else {
                break;
            }
        }
    }

    Token make(TokenType type, qsizetype start, QString text)
    {
        Token t;
        t.type = type;
        t.position = int(start);
        t.text = std::move(text);
        return t;
    }

    Token next()
    {
        const qsizetype start = m_pos;
        const QChar c = m_text.at(m_pos);

        // N' opens a national string: m_pos steps over the N so quoted starts on the quote, while
        // the token keeps the N's offset. An N with no quote after it reads as a Word.
        if ((c == u'N' || c == u'n') && at(m_pos + 1) == u'\'') {
            ++m_pos;
            Token t = quoted(u'\'', TokenType::String, start);
            t.national = true;
            return t;
        }
        if (c == u'\'')
            return quoted(u'\'', TokenType::String, start);
        if (c == u'[')
            return quoted(u']', TokenType::QuotedName, start);
        if (c == u'"')
            return quoted(u'"', TokenType::QuotedName, start);
        // A leading '.' starts a number only when a digit follows and no name ends before it: .5
        // is a Number, but in t.5 the '.' is a Symbol.
        if (isAsciiDigit(c) || (c == u'.' && isAsciiDigit(at(m_pos + 1)) && !followsName(start)))
            return number(start);
        if (c == u'@') {
            // @@name gives SystemVariable and @name gives Variable, with the @ signs kept in the
            // text; @ or @@ with no name character after it fails.
            const bool system = at(m_pos + 1) == u'@';
            m_pos += system ? 2 : 1;
            const qsizetype nameStart = m_pos;
            while (m_pos < m_text.size() && isIdentPart(m_text.at(m_pos)))
                ++m_pos;
            if (m_pos == nameStart)
                failLexing(QStringLiteral("a variable without a name"), int(start));
            return make(system ? TokenType::SystemVariable : TokenType::Variable, start,
                        m_text.mid(start, m_pos - start));
        }
        if (isIdentStart(c)) {
            while (m_pos < m_text.size() && isIdentPart(m_text.at(m_pos)))
                ++m_pos;
            Token t = make(TokenType::Word, start, m_text.mid(start, m_pos - start));
            t.upper = t.text.toUpper();
            // GO becomes a Separator only in GO-separated mode and only when nothing but blanks
            // shares its line, so "GO;" stays a Word.
            if (m_goSeparates && t.upper == u"GO" && aloneOnLine(start, m_pos))
                t.type = TokenType::Separator;
            return t;
        }
        if (c == u'?') {
            ++m_pos;
            return make(TokenType::Positional, start, QStringLiteral("?"));
        }
        // The two-character operators are tried before the single ones, so <= is one Symbol, not <
        // followed by =. A lone ! has no single form and fails.
        static const char16_t *const twoChar[] = {u"<>", u"!=", u"<=", u">=", u"!<", u"!>",
                                                  u"+=", u"-=", u"*=", u"/=", u"%=", u"&=",
                                                  u"|=", u"^="};
        for (const char16_t *sym : twoChar) {
            if (c == QChar(sym[0]) && at(m_pos + 1) == QChar(sym[1])) {
                m_pos += 2;
                return make(TokenType::Symbol, start, QString::fromUtf16(sym, 2));
            }
        }
        if (QStringView(u"(),.;=<>+-*/%&|^~").contains(c)) {
            ++m_pos;
            return make(TokenType::Symbol, start, QString(c));
        }
        failLexing(QStringLiteral("unexpected character '%1'").arg(c), int(start));
    }

    // A '.' right after a name, bracket or parenthesis separates parts; it does not start a number.
    bool followsName(qsizetype dot) const
    {
        if (dot == 0)
            return false;
        const QChar before = m_text.at(dot - 1);
        return isIdentPart(before) || before == u']' || before == u'"' || before == u')';
    }

    bool aloneOnLine(qsizetype from, qsizetype to) const
    {
        // Scans back to the previous newline or the start, and forward to the next newline or the
        // end; any non-blank on either side means GO shares its line.
        for (qsizetype i = from - 1; i >= 0 && m_text.at(i) != u'\n'; --i) {
            if (!m_text.at(i).isSpace())
                return false;
        }
        for (qsizetype i = to; i < m_text.size() && m_text.at(i) != u'\n'; ++i) {
            if (!m_text.at(i).isSpace())
                return false;
        }
        return true;
    }

    Token quoted(QChar close, TokenType type, qsizetype start)
    {
        ++m_pos;  // the opening quote
        QString value;
        while (true) {
            if (m_pos >= m_text.size()) {
                failLexing(type == TokenType::String ? QStringLiteral("unterminated string")
                                               : QStringLiteral("unterminated quoted name"),
                     int(start));
            }
            const QChar c = m_text.at(m_pos++);
            if (c == close) {
                if (at(m_pos) == close) {  // doubled: the character itself
                    value += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        // An empty string '' is allowed, but an empty [] or "" name is refused.
        if (type == TokenType::QuotedName && value.isEmpty())
            failLexing(QStringLiteral("an empty quoted name"), int(start));
        return make(type, start, value);
    }

    Token number(qsizetype start)
    {
        // The text keeps only the hex digits, so 0x1F gives 1F; a name character after them, as in
        // 0x1G, fails as malformed.
        if (m_text.at(m_pos) == u'0' && (at(m_pos + 1) == u'x' || at(m_pos + 1) == u'X')) {
            m_pos += 2;
            const qsizetype digits = m_pos;
            while (m_pos < m_text.size() && isHexDigit(m_text.at(m_pos)))
                ++m_pos;
            if (m_pos < m_text.size() && isIdentPart(m_text.at(m_pos)))
                failLexing(QStringLiteral("malformed number '%1'").arg(glued(start)), int(start));
            return make(TokenType::HexNumber, start, m_text.mid(digits, m_pos - digits));
        }
        while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos)))
            ++m_pos;
        if (at(m_pos) == u'.') {
            ++m_pos;
            while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos)))
                ++m_pos;
        }
        // An exponent is read only when a digit follows the e and its optional sign; in 1e the e
        // stays unread, and the check below refuses 1e.
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            qsizetype p = m_pos + 1;
            if (at(p) == u'+' || at(p) == u'-')
                ++p;
            if (isAsciiDigit(at(p))) {
                m_pos = p;
                while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos)))
                    ++m_pos;
            }
        }
        // "12.101And": the screen glued a value to the next keyword; SQLite refuses it too.
        if (m_pos < m_text.size() && isIdentPart(m_text.at(m_pos)))
            failLexing(QStringLiteral("malformed number '%1'").arg(glued(start)), int(start));
        return make(TokenType::Number, start, m_text.mid(start, m_pos - start));
    }

    // For the message, the scan runs past m_pos over name characters and dots, so 12.101And.x is
    // shown whole.
    QString glued(qsizetype start) const
    {
        qsizetype end = m_pos;
        while (end < m_text.size() && (isIdentPart(m_text.at(end)) || m_text.at(end) == u'.'))
            ++end;
        return m_text.mid(start, end - start);
    }

    const QString &m_text;
    bool m_goSeparates;
    qsizetype m_pos = 0;
};

}  // namespace

std::vector<Token> tokenize(const QString &text, bool goSeparates)
{
    return Lexer(text, goSeparates).run();
}

// Strings longer than 20 characters are cut to 20 characters plus "..."; a quoted name shows in
// brackets whichever quote it was written with.
QString describeToken(const Token &token)
{
    switch (token.type) {
    case TokenType::End:
        return QStringLiteral("end of text");
    case TokenType::String:
        return QStringLiteral("'%1'").arg(token.text.size() > 20 ? token.text.left(20) + u"..." : token.text);
    case TokenType::QuotedName:
        return QStringLiteral("'[%1]'").arg(token.text);
    case TokenType::HexNumber:
        return QStringLiteral("'0x%1'").arg(token.text);
    case TokenType::Separator:
        return QStringLiteral("'GO'");
    default:
        return QStringLiteral("'%1'").arg(token.text);
    }
}

}  // namespace vemak::tsql
