#pragma once
// Text searched as its reader sees it. A standard Persian keyboard types yeh and kaf as
// ی (U+06CC) and ک (U+06A9); much stored text (older data, texts typed on an Arabic
// layout) holds ي (U+064A) and ك (U+0643). A reader sees one letter either way, so every
// search and filter on typed text takes the two forms of each for the same letter, on both
// sides: either form typed finds both stored. Stored text is never rewritten (uniqueness
// texts keep the forms apart), so the folding happens where text is compared:
//
//   - on the server, through the bound values only: a LIKE pattern in which each yeh and
//     kaf is the class of its two forms ([يی], [كک]). T-SQL's LIKE reads classes, and so does
//     the embedded server's like() (server/engine/Functions.h), so one condition with one
//     bound value serves both back ends; an equality lists the text's spellings instead,
//     so that it stays a search of the column's index;
//   - in the client, by comparing folded texts (foldLetters).
//
// A typed text stays literal where it is meant literally: its %, _, [ and the escape
// character "!" are escaped in the pattern, so "10%" finds "10%" only.
//
// A user's filter reads digits as a reader does too (TextDigits::AsRead): a Persian keyboard
// types ۰-۹, older data and a grid's copy hold 0-9 or ٠-٩, and a reader sees one digit either
// way; a text that is a figure (digits, a sign, one decimal point) is the same figure with its
// fraction's trailing zeros, as the procedures write figures into texts ("19.00" for 19).
// Leading zeros count (0123 is a code, not 123). On the server a digit of a pattern is the
// class of its three forms; an equality lists the uniform spellings (all Latin, all Persian,
// all Arabic-Indic digits) and a figure's forms with up to four fractional zeros, so that it
// stays a search of the column's index.

#include <QString>
#include <QVariantList>

namespace vemak::datalib {

// The text with each Persian yeh and kaf in its Arabic form; the same text (shared, not
// copied) when it holds neither.
QString foldLetters(const QString &text);
// Whether the text holds a yeh or a kaf of either form.
bool hasTwoFormLetters(const QString &text);
// The text without the blanks it ends with, which SQL Server's "=" leaves out.
QString withoutTrailingBlanks(const QString &text);
// Whether two texts are the same to a reader: letter case and the forms of yeh and kaf aside.
bool sameLetters(const QString &a, const QString &b);
// The text with Latin digits for Persian and Arabic-Indic ones; the same text when it has none.
QString foldDigits(const QString &text);
// A text as a filter's reader compares it for equality (TextDigits::AsRead): trailing blanks,
// letter case and the forms of yeh and kaf aside, digits in Latin, and a figure's fraction
// without its trailing zeros ("19.00" and "۱۹" read "19"; "0123" stays).
QString readTextKey(const QString &text);
// Whether the text reads as `key` (a readTextKey); a row test's, so that plain texts cost no copy.
bool readsAs(const QString &text, const QString &key);

enum class TextMatch { Equal, NotEqual, Contains, StartsWith };
// How digits are compared: as typed, or as a reader reads them (see above).
enum class TextDigits { AsTyped, AsRead };

struct TextCondition {
    QString sql;  // "?" take `params` in order
    QVariantList params;
};

// The condition that the column `expression` (the screen's own SQL, never a user's text)
// matches the typed text. Contains and StartsWith are LIKE with one bound literal pattern.
// Equal and NotEqual stay comparisons that an index on the column serves: "= ?" / "<> ?"
// when the text holds no yeh or kaf, else "IN (...)" / "NOT IN (...)" over every spelling
// of it (at most 64: six such letters); beyond that they are LIKE with one bound literal
// pattern, the typed text's trailing blanks left out as "=" leaves them out.
TextCondition textCondition(const QString &expression, TextMatch match, const QString &typed,
                            TextDigits digits = TextDigits::AsTyped);

// A LIKE pattern that a user wrote as a pattern (its %, _ and [sets] mean what they say, no
// escape character), with each yeh and kaf standing for both forms: outside a set a letter
// becomes the class of its two forms, inside one the set takes the other form too. A "["
// that no "]" closes is written "[[]", the one spelling both servers read as the bracket
// itself (the embedded server reads a lone "[" so, and the bracket that a class added after
// it would otherwise close must not).
QString foldLikePattern(const QString &pattern);

}  // namespace vemak::datalib
