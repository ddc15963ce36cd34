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

enum class TextMatch { Equal, NotEqual, Contains, StartsWith };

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
TextCondition textCondition(const QString &expression, TextMatch match, const QString &typed);

// A LIKE pattern that a user wrote as a pattern (its %, _ and [sets] mean what they say, no
// escape character), with each yeh and kaf standing for both forms: outside a set a letter
// becomes the class of its two forms, inside one the set takes the other form too. A "["
// that no "]" closes is written "[[]", the one spelling both servers read as the bracket
// itself (the embedded server reads a lone "[" so, and the bracket that a class added after
// it would otherwise close must not).
QString foldLikePattern(const QString &pattern);

}  // namespace vemak::datalib
