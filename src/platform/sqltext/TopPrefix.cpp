/*
 * Reads a row-limit prefix token by token in a fixed order: TOP, the number inside any balanced
 * parentheses, an optional PERCENT, then only semicolons before End. A syntax error is thrown as
 * soon as it is met. The number's range and the PERCENT value are checked only after the whole
 * prefix has been read.
 */
#include "platform/sqltext/TopPrefix.h"

#include "platform/sqltext/Lexer.h"

#include <limits>

namespace vemak::tsql {

namespace {

[[noreturn]] void unexpectedToken(const Token &token)
{
    throw TranslateError(QStringLiteral("unexpected %1 at %2").arg(describeToken(token)).arg(token.position),
                         token.position);
}

[[noreturn]] void notWholeNumber(int position)
{
    throw TranslateError(QStringLiteral("a row limit must be a whole number (at %1)").arg(position), position);
}

bool isWordToken(const Token &token, QStringView word)
{
    return token.type == TokenType::Word && token.upper == word;
}

bool isSymbolToken(const Token &token, QStringView symbol)
{
    return token.type == TokenType::Symbol && token.text == symbol;
}

}  // namespace

int parseTopPrefix(const QString &prefix)
{
    const std::vector<Token> tokens = tokenize(prefix, false);
    std::size_t i = 0;
    // The token list ends with End, and End is never consumed: tokens[i] stays in range.
    if (!isWordToken(tokens[i], u"TOP"))
        unexpectedToken(tokens[i]);
    const int topPosition = tokens[i++].position;

    // The number, bare or in parentheses (which may nest, and take T-SQL's unary plus).
    int opened = 0;
    // A unary + is taken only after a '(' has opened: TOP (+(20)) leaves opened at 2, but TOP +20
    // fails on the +.
    while (isSymbolToken(tokens[i], u"(") || (opened > 0 && isSymbolToken(tokens[i], u"+"))) {
        opened += tokens[i].text == u"(" ? 1 : 0;
        ++i;
    }
    const int inside = tokens[i].position;
    // With no parentheses, or at end of text, the error names the token itself; inside
    // parentheses, TOP (x) reports a row limit that is not a whole number, at x.
    const auto notANumberInside = [&](const Token &at) {
        if (opened == 0 || at.type == TokenType::End)
            unexpectedToken(at);
        notWholeNumber(inside);
    };
    if (tokens[i].type != TokenType::Number)
        notANumberInside(tokens[i]);
    const Token &number = tokens[i++];
    for (int closed = 0; closed < opened; ++closed, ++i) {
        if (!isSymbolToken(tokens[i], u")"))
            notANumberInside(tokens[i]);
    }

    const bool percent = isWordToken(tokens[i], u"PERCENT");
    if (percent)
        ++i;
    // tokens[i] is WITH here, not End, so tokens[i + 1] is in range.
    if (isWordToken(tokens[i], u"WITH") && isWordToken(tokens[i + 1], u"TIES"))
        throw TranslateError(QStringLiteral("TOP ... WITH TIES is not supported (at %1)").arg(topPosition), topPosition);
    while (isSymbolToken(tokens[i], u";"))
        ++i;
    if (tokens[i].type != TokenType::End)
        unexpectedToken(tokens[i]);

    bool ok = false;
    // Fractions and exponents such as 20.5 or 1e3 fail toLongLong and so count as not whole; 0
    // passes and is returned as 0.
    const qlonglong value = number.text.toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<int>::max())
        notWholeNumber(number.position);
    if (percent) {
        if (value != 100)
            throw TranslateError(QStringLiteral("TOP ... PERCENT below 100 is not supported (at %1)").arg(number.position),
                                 number.position);
        // 100 PERCENT sets no limit and is returned as -1, which no count can be, because negative
        // values are refused above.
        return -1;
    }
    return int(value);
}

}  // namespace vemak::tsql
