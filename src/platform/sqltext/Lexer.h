#pragma once
// Tokens of the client's T-SQL. Comments and blanks are dropped; everything else keeps
// its offset in the input so that errors can point at it.
//
// The connection layer reads composed SQL by these tokens and the embedded server's
// translator parses them, so they live below both (Qt Core only).

#include <QString>
#include <stdexcept>
#include <vector>

namespace vemak::tsql {

// Text that cannot be read or translated: the message names what was not understood and
// where; the lexer, the TOP prefix reader and the translator throw it.
class TranslateError : public std::runtime_error {
public:
    TranslateError(const QString &message, int position)
        : std::runtime_error(message.toStdString()), m_message(message), m_position(position) {}
    const QString &message() const { return m_message; }
    int position() const { return m_position; }  // offset in the input text, -1 when unknown

private:
    QString m_message;
    int m_position;
};

enum class TokenType {
    End,
    Word,            // plain identifier or keyword: letters (any script), digits, _ # $ @
    QuotedName,      // [name] or "name": never a keyword
    String,          // 'text' or N'text'; text holds the value with '' undone
    Number,          // as written: 12, 12.101, .5, 1e3
    HexNumber,       // 0x1F (text holds the hex digits)
    Variable,        // @name (text as written, with '@')
    SystemVariable,  // @@name
    Positional,      // ?
    Symbol,          // ( ) , . ; = <> != < > <= >= !< !> + - * / % & | ^ ~ and += -= ...
    Separator,       // a line that holds only GO (schema scripts)
};

struct Token {
    TokenType type = TokenType::End;
    QString text;
    QString upper;   // Word: upper-case text, for keyword tests
    int position = 0;
    bool national = false;  // N'...'
};

// Throws TranslateError on text that cannot be a token (unterminated string or comment,
// a number glued to letters, a stray character).
std::vector<Token> tokenize(const QString &text, bool goSeparates);

// How an error message names a token: 'FROM', ';', end of text.
QString describeToken(const Token &token);

}  // namespace vemak::tsql
