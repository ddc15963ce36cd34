// Text semantics of the server's case-insensitive collation: comparisons fold letter case
// (Unicode simple folding; Persian has no case and is compared as is, without unifying
// Yeh or Kaf forms) and ignore trailing blanks; LIKE, CHARINDEX and REPLACE match the same
// way. Lengths and positions count characters, not UTF-8 bytes.

#include "server/engine/FunctionsSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vemak::server::fn {

namespace {

// ---- collation TSQL ------------------------------------------------------------------------

int compareTsql(void *, int leftBytes, const void *leftData, int rightBytes, const void *rightData)
{
    // SQLite hands each side over as a byte count and pointer, with no terminator, so each end is
    // formed from its count; the comparison itself is left to collation::compare, with decodeUtf8
    // as the way to read each character.
    const auto *l = static_cast<const char *>(leftData);
    const auto *r = static_cast<const char *>(rightData);
    return collation::compare(l, l + leftBytes, r, r + rightBytes, decodeUtf8);
}

// ---- LIKE ------------------------------------------------------------------------------------

// A compiled T-SQL pattern: every token but Any matches exactly one character, which is
// what lets the matcher backtrack to the last '%' only.
struct LikePattern {
    // Char holds one literal character, already case-folded. One is '_' and Any is '%'. Set is a
    // bracket class whose ranges sit in the shared ranges vector at indexes [first, last).
    struct Token {
        enum Kind : unsigned char { Char, One, Any, Set } kind = Char;
        bool negated = false;
        char32_t ch = 0;                   // Char: folded
        std::uint32_t first = 0, last = 0; // Set: ranges[first, last)
    };
    // Tokens in pattern order; compileLike merges consecutive '%' into one Any.
    std::vector<Token> tokens;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // folded bounds
    // The pattern text and escape setting it was compiled from, kept so withPattern can tell
    // whether a cached compile still fits the current arguments.
    std::string source;
    char32_t escape = 0;
    bool hasEscape = false;
    bool matchesNothing = false;  // ends in a lone escape character
    bool floating = false;        // PATINDEX: the leading '%' was taken off
};

// Every field is reset first, so the same LikePattern can be compiled again. Example: 'a%%[b-d]'
// gives Char a, one Any (the second '%' is dropped), and a Set with one range from b to d. An
// escaped character always becomes a Char, even '%', '_' or '['.
void compileLike(std::string_view pattern, bool hasEscape, char32_t escape, LikePattern &out)
{
    out.tokens.clear();
    out.ranges.clear();
    out.source.assign(pattern);
    out.hasEscape = hasEscape;
    out.escape = escape;
    out.matchesNothing = false;
    out.floating = false;
    const char *p = pattern.data();
    const char *end = p + pattern.size();
    while (p < end) {
        // decodeUtf8 moves p past the character it returns, and that is what advances the loop.
        const char32_t c = decodeUtf8(p, end);
        LikePattern::Token t;
        if (hasEscape && c == escape) {
            // An escape as the last character has nothing to escape, so the whole pattern never
            // matches. The tokens built so far are left in place, but matchLike ignores them.
            if (p == end) {
                out.matchesNothing = true;
                return;
            }
            t.ch = foldCase(decodeUtf8(p, end));
        } else if (c == '%') {
            // Two '%' in a row match nothing more than one does, so a run of them collapses into a
            // single Any.
            if (!out.tokens.empty() && out.tokens.back().kind == LikePattern::Token::Any)
                continue;
            t.kind = LikePattern::Token::Any;
        } else if (c == '_') {
            t.kind = LikePattern::Token::One;
        } else if (c == '[') {
            // A set runs to the next ']'; without one the bracket is an ordinary character.
            const char *q = p;
            // q scans ahead without moving p. An unclosed '[' can therefore fall back to a literal
            // bracket, and the characters after it are read again as ordinary pattern.
            bool closed = false;
            LikePattern::Token set;
            set.kind = LikePattern::Token::Set;
            set.first = std::uint32_t(out.ranges.size());
            // A '^' right after '[' negates the set. So '[^]' is a negated empty set, and it
            // matches any one character.
            if (q < end && *q == '^') {
                set.negated = true;
                ++q;
            }
            while (q < end) {
                char32_t lo = decodeUtf8(q, end);
                // The first ']' closes the set, because it is tested before escaping; ']' can be a
                // member only when escaped.
                if (lo == ']') {
                    closed = true;
                    break;
                }
                // Inside a set the escape makes the next character a plain member. An escape that
                // is the last byte of the text stays a member itself.
                if (hasEscape && lo == escape && q < end)
                    lo = decodeUtf8(q, end);
                char32_t hi = lo;
                // A '-' followed by anything but ']' makes a range. Example: in '[a-]' the '-'
                // sits before ']', so the set holds 'a' and '-' as two single members.
                if (q + 1 < end && *q == '-' && q[1] != ']') {
                    ++q;
                    hi = decodeUtf8(q, end);
                }
                // Both bounds are folded so that they compare with the folded value character. A
                // range whose upper bound is below its lower bound matches nothing.
                out.ranges.emplace_back(foldCase(lo), foldCase(hi));
            }
            // No closing ']': the ranges this attempt added are dropped, p stays just after '[',
            // and the bracket becomes a literal Char.
            if (!closed) {
                out.ranges.resize(set.first);
                t.ch = '[';
            } else {
                set.last = std::uint32_t(out.ranges.size());
                t = set;
                // A closed set resumes compiling after the ']' that q has already read past.
                p = q;
            }
        } else {
            t.ch = foldCase(c);
        }
        out.tokens.push_back(t);
    }
}

// `folded` must already be case-folded, to match the folded Char and range bounds. An Any token
// never gets here, because matchLike consumes it before calling.
bool tokenMatches(const LikePattern &pattern, const LikePattern::Token &t, char32_t folded)
{
    switch (t.kind) {
    case LikePattern::Token::Char: return t.ch == folded;
    case LikePattern::Token::One: return true;
    case LikePattern::Token::Set: {
        bool in = false;
        for (std::uint32_t i = t.first; i < t.last && !in; ++i)
            in = folded >= pattern.ranges[i].first && folded <= pattern.ranges[i].second;
        // For a '[^...]' set, comparing with negated flips the membership result.
        return in != t.negated;
    }
    case LikePattern::Token::Any: break;
    }
    return false;
}

// Only the ASCII space counts as a blank, so tabs or other whitespace at the end of a value must
// still be matched.
bool onlyBlanks(const char *p, const char *end)
{
    for (; p < end; ++p)
        if (*p != ' ')
            return false;
    return true;
}

// Whether the pattern matches all of `value`; blanks at the end of the value are optional,
// as the server treats them for varchar.
bool matchLike(const LikePattern &pattern, std::string_view value)
{
    if (pattern.matchesNothing)
        return false;
    const auto &tokens = pattern.tokens;
    const std::size_t n = tokens.size();
    const char *v = value.data();
    const char *end = v + value.size();
    std::size_t t = 0;
    // starToken and starValue remember the last '%' and where in the value its share ends.
    // SIZE_MAX means no '%' yet, so any mismatch fails outright.
    std::size_t starToken = SIZE_MAX;
    const char *starValue = nullptr;
    for (;;) {
        // A '%' first matches nothing. The code records it and goes on with the next token at the
        // same place.
        if (t < n && tokens[t].kind == LikePattern::Token::Any) {
            starToken = t++;
            starValue = v;
            continue;
        }
        // All tokens are used: leftover blanks are accepted. Example: 'a' matches 'a  '. Anything
        // else left over falls through to backtracking.
        if (t == n) {
            if (onlyBlanks(v, end))
                return true;
        } else if (v < end) {
            const char *next = v;
            const char32_t c = decodeUtf8(next, end);
            if (tokenMatches(pattern, tokens[t], foldCase(c))) {
                ++t;
                v = next;
                continue;
            }
        } else {
            return false;  // value used up with tokens left that each need a character
        }
        // Backtrack: the last '%' takes one more character and the tokens after it are retried.
        // Example: 'a%c' on 'abcbc' gives '%' first '', then 'b' (but 'bc' is left over), then
        // 'bc', then 'bcb', which matches. Once '%' holds the rest of the value, nothing is left
        // to try.
        if (starToken == SIZE_MAX || starValue >= end)
            return false;
        starValue = skipChars(starValue, end, 1);
        v = starValue;
        t = starToken + 1;
    }
}

// The destructor SQLite calls when it throws away the cached compiled pattern.
void likeCleanup(void *p)
{
    delete static_cast<LikePattern *>(p);
}

// Runs `use` on the compiled pattern of argument 0. The compiled form stays with the
// statement while the pattern is constant; SQLite may free it as soon as it is handed
// over, so it is handed over last.
template <typename Use>
void withPattern(sqlite3_context *context, std::string_view text, bool hasEscape, char32_t escape, bool floating,
                 Use use)
{
    // Slot 0 is the aux data for argument 0, the pattern. The cached compile is reused only when
    // its text, escape and floating mode all equal this call's, since the tokens depend on each of
    // them.
    const auto *cached = static_cast<const LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (cached && cached->source == text && cached->hasEscape == hasEscape && cached->escape == escape &&
        cached->floating == floating) {
        use(*cached);
        return;
    }
    auto *compiled = new LikePattern;
    compileLike(text, hasEscape, escape, *compiled);
    // For PATINDEX a leading '%' is removed and floating is set. A pattern without one keeps
    // floating false, and patindexFunction reads that to choose whole-text matching.
    if (floating && !compiled->tokens.empty() && compiled->tokens.front().kind == LikePattern::Token::Any) {
        compiled->tokens.erase(compiled->tokens.begin());
        compiled->floating = true;
    }
    use(*compiled);
    sqlite3_set_auxdata(context, 0, compiled, likeCleanup);
}

// like(pattern, value[, escape]): SQLite passes the pattern first.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A NULL pattern or value gives NULL, not 0.
    const TextArg pattern(argv[0]);
    const TextArg value(argv[1]);
    if (pattern.isNull() || value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const TextArg escapeArg(argv[2]);
        if (escapeArg.isNull()) {
            sqlite3_result_null(context);
            return;
        }
        const std::string_view e = escapeArg.view();
        const char *p = e.data();
        // The escape must be exactly one character. Empty text, or anything after the first
        // decoded character, is an error; '!' is accepted, '!!' is not.
        if (e.empty() || (escape = decodeUtf8(p, e.data() + e.size()), p != e.data() + e.size())) {
            resultError(context, "Invalid escape character \"" + std::string(e) + "\" was specified in a LIKE predicate.");
            return;
        }
        hasEscape = true;
    }
    withPattern(context, pattern.view(), hasEscape, escape, false, [&](const LikePattern &compiled) {
        sqlite3_result_int(context, matchLike(compiled, value.view()));
    });
}

// PATINDEX('%x%', s): the first character position from which the pattern (without its
// leading '%') matches the rest of the text; a pattern without a leading '%' can only
// match at position 1.
void patindexFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg patternArg(argv[0]);
    const TextArg value(argv[1]);
    if (patternArg.isNull() || value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    // PATINDEX takes no escape character; passing floating asks withPattern to drop a leading '%'.
    withPattern(context, patternArg.view(), false, 0, true, [&](const LikePattern &compiled) {
        const std::string_view text = value.view();
        // Without a leading '%' the whole text must match, so the answer can only be 1 or 0.
        if (!compiled.floating) {
            sqlite3_result_int(context, matchLike(compiled, text) ? 1 : 0);
            return;
        }
        if (compiled.tokens.empty()) {
            sqlite3_result_int(context, 1);  // '%' matches from the first character on
            return;
        }
        const char *p = text.data();
        const char *end = p + text.size();
        // Each character position is tried in turn, stepping over whole UTF-8 characters so that
        // position counts characters. Example: '%c%' on 'abc' fails at 1 and 2 and returns 3. An
        // empty text gives 0.
        for (std::int64_t position = 1; p < end; ++position, p = skipChars(p, end, 1)) {
            if (matchLike(compiled, std::string_view(p, std::size_t(end - p)))) {
                sqlite3_result_int64(context, position);
                return;
            }
        }
        sqlite3_result_int(context, 0);
    });
}

// ---- character functions ----------------------------------------------------------------

void resultText(sqlite3_context *context, const char *begin, const char *end)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the range may point into an argument or a
    // local buffer.
    sqlite3_result_text(context, begin, int(end - begin), SQLITE_TRANSIENT);
}

void lenFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    if (s.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    // Trailing blanks do not count, and the count is in characters: 'ab  ' and 'ab' both give 2.
    sqlite3_result_int64(context, countChars(trimTrailingBlanks(s.view())));
}

// LEFT and RIGHT: the first or last n characters.
void sideFunction(sqlite3_context *context, sqlite3_value **argv, bool left)
{
    const TextArg s(argv[0]);
    std::int64_t n = 0;
    // NULL is checked before parsing, so a NULL count gives NULL rather than a conversion failure.
    if (s.isNull() || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (!integerArgument(context, argv[1], n))
        return;
    if (n < 0) {
        resultError(context, left ? "Invalid length parameter passed to the left function."
                                  : "Invalid length parameter passed to the right function.");
        return;
    }
    const char *begin = s.view().data();
    const char *end = begin + s.view().size();
    // LEFT keeps the first n characters. RIGHT skips the character count minus n, never fewer than
    // zero, so an n beyond the length keeps the whole text. Example: RIGHT('abcde', 2) skips 3
    // characters and gives 'de'.
    if (left)
        resultText(context, begin, skipChars(begin, end, n));
    else
        resultText(context, skipChars(begin, end, std::max<std::int64_t>(0, countChars(s.view()) - n)), end);
}

void leftFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sideFunction(context, argv, true);
}

void rightFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sideFunction(context, argv, false);
}

void substringFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    std::int64_t start = 0;
    std::int64_t length = 0;
    if (s.isNull() || sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (!integerArgument(context, argv[1], start) || !integerArgument(context, argv[2], length))
        return;
    if (length < 0) {
        resultError(context, "Invalid length parameter passed to the substring function.");
        return;
    }
    // Characters start .. start+length-1 that lie within the text; a start before 1 eats
    // into the length, as on the server.
    const std::int64_t stop = start > INT64_MAX - length ? INT64_MAX : start + length;  // exclusive
    // Example: SUBSTRING('abcde', -1, 4) has stop 3 and first 1, so it returns the 2 characters
    // 'ab'. For a huge length, stop is held at INT64_MAX instead of overflowing.
    const std::int64_t first = std::max<std::int64_t>(start, 1);
    const char *begin = s.view().data();
    const char *end = begin + s.view().size();
    // When the range ends at or before character 1, the result is empty text, not an error.
    if (stop <= first) {
        resultText(context, begin, begin);
        return;
    }
    const char *from = skipChars(begin, end, first - 1);
    resultText(context, from, skipChars(from, end, stop - first));
}

// Where `needle` matches at `p`, case folded; the end of the match or nullptr.
const char *matchAt(const char *p, const char *end, std::string_view needle)
{
    // Both texts are walked together. The matched stretch of the haystack may span a different
    // number of bytes than the needle, which is why the end pointer is returned.
    const char *n = needle.data();
    const char *nEnd = n + needle.size();
    while (n < nEnd) {
        if (p >= end)
            return nullptr;
        const auto a = static_cast<unsigned char>(*p);
        const auto b = static_cast<unsigned char>(*n);
        // This test is true only when both bytes are ASCII. Mixed pairs are decoded in full, since
        // folding can still make them equal.
        if ((a | b) < 0x80) {
            if (foldAscii(a) != foldAscii(b))
                return nullptr;
            ++p;
            ++n;
            continue;
        }
        if (foldCase(decodeUtf8(p, end)) != foldCase(decodeUtf8(n, nEnd)))
            return nullptr;
    }
    return p;
}

void charindexFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const TextArg needle(argv[0]);
    const TextArg haystack(argv[1]);
    if (needle.isNull() || haystack.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    std::int64_t start = 1;
    if (argc > 2) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        if (!integerArgument(context, argv[2], start))
            return;
    }
    // An empty needle gives 0.
    if (needle.view().empty()) {
        sqlite3_result_int(context, 0);
        return;
    }
    const char *begin = haystack.view().data();
    const char *end = begin + haystack.view().size();
    // A start below 1 searches from the first character. The position stays absolute when the
    // search starts later. Example: CHARINDEX('b', 'abab', 3) starts at position 3 and returns 4.
    std::int64_t position = std::max<std::int64_t>(start, 1);
    for (const char *p = skipChars(begin, end, position - 1); p < end; p = skipChars(p, end, 1), ++position) {
        if (matchAt(p, end, needle.view())) {
            sqlite3_result_int64(context, position);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

void replaceFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    const TextArg from(argv[1]);
    const TextArg to(argv[2]);
    if (s.isNull() || from.isNull() || to.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    const char *begin = s.view().data();
    const char *end = begin + s.view().size();
    // An empty search text returns the input unchanged.
    if (from.view().empty()) {
        resultText(context, begin, end);
        return;
    }
    std::string out;
    out.reserve(s.view().size());
    const char *p = begin;
    while (p < end) {
        // Matches are case-folded, taken left to right, and never overlap. The scan resumes after
        // the matched text, and the replacement is never searched. Example: REPLACE('aaa', 'aa',
        // 'b') gives 'ba'.
        if (const char *matchEnd = matchAt(p, end, from.view())) {
            out.append(to.view());
            p = matchEnd;
        } else {
            const char *next = skipChars(p, end, 1);
            out.append(p, next);
            p = next;
        }
    }
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// REPLICATE and SPACE give varchar, which the server cuts at 8000 characters.
constexpr std::int64_t kVarcharLimit = 8000;

void replicateFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    std::int64_t n = 0;
    if (s.isNull() || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (!integerArgument(context, argv[1], n))
        return;
    // A negative count gives NULL, not an error as in LEFT.
    if (n < 0) {
        sqlite3_result_null(context);
        return;
    }
    const std::int64_t chars = countChars(s.view());
    std::string out;
    // An empty text gives an empty result whatever n is. Skipping it also avoids dividing by zero.
    if (chars > 0) {
        // Only enough copies to pass the limit are built. Example: a 3-character text with n =
        // 1000000 builds min(n, 8000/3 + 1) = 2667 copies, which is 8001 characters, then cut to
        // 8000.
        const std::int64_t copies = std::min(n, kVarcharLimit / chars + 1);
        out.reserve(std::size_t(copies) * s.view().size());
        for (std::int64_t i = 0; i < copies; ++i)
            out.append(s.view());
    }
    const char *end = skipChars(out.data(), out.data() + out.size(), kVarcharLimit);
    sqlite3_result_text(context, out.data(), int(end - out.data()), SQLITE_TRANSIENT);
}

void spaceFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    std::int64_t n = 0;
    if (!integerArgument(context, argv[0], n))
        return;
    if (n < 0) {
        sqlite3_result_null(context);
        return;
    }
    // A count above the limit is cut to 8000 spaces.
    const std::string out(std::size_t(std::min(n, kVarcharLimit)), ' ');
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void ltrimFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    if (s.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view v = s.view();
    // Only the ASCII space is removed, not tabs or line breaks.
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    resultText(context, v.data(), v.data() + v.size());
}

void rtrimFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const TextArg s(argv[0]);
    if (s.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view v = trimTrailingBlanks(s.view());
    resultText(context, v.data(), v.data() + v.size());
}

// STR(x[, length[, decimals]]): right-aligned in `length` characters, rounded to
// `decimals`; fewer decimals when they do not fit, asterisks when the integer part does not.
void strFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // Defaults when arguments are left out: length 10, no decimals.
    std::int64_t length = 10;
    std::int64_t decimals = 0;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    if ((argc > 1 && !integerArgument(context, argv[1], length)) ||
        (argc > 2 && !integerArgument(context, argv[2], decimals)))
        return;
    // A length outside 1..8000 or negative decimals gives NULL. Decimals above 16 are lowered to
    // 16.
    if (length <= 0 || length > 8000 || decimals < 0) {
        sqlite3_result_null(context);
        return;
    }
    decimals = std::min<std::int64_t>(decimals, 16);

    Number x;
    const int type = sqlite3_value_type(argv[0]);
    // Numbers are used as they come; text must parse as a float or the call errors.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        x = numberOf(argv[0]);
    } else {
        const TextArg text(argv[0]);
        const auto d = parseTsqlFloat(text.view());
        if (!d) {
            resultError(context, "Error converting data type varchar to float.");
            return;
        }
        x = numberFromDouble(*d);
    }
    std::string digits;
    // Tries the requested decimals, then one fewer each round, until the text fits length.
    // Example: STR(123.456, 6, 2) gives '123.46', and STR(123.456, 5, 2) falls back to '123.5'. If
    // even no decimals does not fit, as in STR(12345, 3), the result is '***'.
    for (std::int64_t places = decimals; places >= 0; --places) {
        if (x.kind == Number::Float) {
            // 400 bytes hold any finite double with up to 16 decimals: at most 309 integer digits,
            // sign, point and terminator.
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.*f", int(places), x.f);
            digits = buf;
        } else {
            const Decimal d = x.toDecimal();
            i128 m = d.mantissa();
            const int scale = d.scale();
            // The mantissa is rescaled to exactly `places` digits. More places multiply by a power
            // of ten; fewer divide and round half away from zero. Example: 123.45 (mantissa 12345,
            // scale 2) at 1 place gives unit 10, q 1234, r 5, and 5*2 >= 10 makes it 1235, that is
            // 123.5.
            if (places >= scale) {
                m *= pow10i(int(places) - scale);
            } else {
                const i128 unit = pow10i(scale - int(places));
                i128 q = m / unit;
                const i128 r = m % unit;
                if ((r < 0 ? -r : r) * 2 >= unit)
                    q += m < 0 ? -1 : 1;
                m = q;
            }
            digits = formatScaled(m, int(places));
        }
        if (std::int64_t(digits.size()) <= length)
            break;
        if (places == 0)
            digits.assign(std::size_t(length), '*');
    }
    // The result is right-aligned in length characters: STR(1.5, 6, 1) gives '   1.5'.
    const std::string out = std::string(std::size_t(length) - digits.size(), ' ') + digits;
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// ISNUMERIC: whether the text converts to some numeric type. The server is lenient: a
// currency sign, thousands separators and an exponent are accepted, and so are a lone
// sign, point or currency sign.
bool looksNumeric(std::string_view s)
{
    s = trimBlanks(s);
    if (s.empty())
        return false;
    std::size_t i = 0;
    auto skip = [&](std::string_view chars) {
        if (i < s.size() && chars.find(s[i]) != std::string_view::npos) {
            ++i;
            return true;
        }
        return false;
    };
    // A currency sign and a sign may come in either order, at most one of each, so '$-5' and '-$5'
    // both pass. Spaces may follow them.
    if (skip("$"))
        skip("+-");
    else if (skip("+-"))
        skip("$");
    while (i < s.size() && s[i] == ' ')
        ++i;
    int digits = 0;
    bool point = false;
    // A comma counts only after a digit and before the point, and its spacing is not checked. So
    // '1,,2' passes and ',1' does not.
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == ',' && !point && digits > 0)
            continue;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // An exponent ('e' or 'd', any case) needs a digit before it and at least one digit after its
    // optional sign. So '1e5' and '1d-2' pass, while '1e' and 'e5' fail.
    if (i < s.size() && digits > 0 && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        skip("+-");
        int exponentDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == s.size();
}

void isnumericFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL gives 0. Any INTEGER or FLOAT gives 1 without looking at the value. Every other type is
    // read as text.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_int(context, 0); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(context, 1); return;
    default: {
        const TextArg s(argv[0]);
        sqlite3_result_int(context, looksNumeric(s.view()) ? 1 : 0);
    }
    }
}

}  // namespace

void registerTextFunctions(sqlite3 *db)
{
    // Registered with no user data, which compareTsql ignores, and no destructor.
    checkRegistered(db, sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, compareTsql, nullptr),
                    "collation TSQL");
    // Registering 'like' with 2 and 3 arguments overrides SQLite's built-in one, so the LIKE
    // operator, with or without ESCAPE, uses the case-folding matcher here.
    createFunction(db, "like", 2, kPureFlags, likeFunction);
    createFunction(db, "like", 3, kPureFlags, likeFunction);
    createFunction(db, "tsql_patindex", 2, kPureFlags, patindexFunction);
    createFunction(db, "tsql_len", 1, kPureFlags, lenFunction);
    createFunction(db, "tsql_left", 2, kPureFlags, leftFunction);
    createFunction(db, "tsql_right", 2, kPureFlags, rightFunction);
    createFunction(db, "tsql_substring", 3, kPureFlags, substringFunction);
    createFunction(db, "tsql_charindex", 2, kPureFlags, charindexFunction);
    createFunction(db, "tsql_charindex", 3, kPureFlags, charindexFunction);
    createFunction(db, "tsql_replace", 3, kPureFlags, replaceFunction);
    createFunction(db, "tsql_replicate", 2, kPureFlags, replicateFunction);
    createFunction(db, "tsql_space", 1, kPureFlags, spaceFunction);
    createFunction(db, "tsql_ltrim", 1, kPureFlags, ltrimFunction);
    createFunction(db, "tsql_rtrim", 1, kPureFlags, rtrimFunction);
    // STR is registered for 1, 2 and 3 arguments; strFunction supplies defaults for the missing
    // ones.
    createFunction(db, "tsql_str", 1, kPureFlags, strFunction);
    createFunction(db, "tsql_str", 2, kPureFlags, strFunction);
    createFunction(db, "tsql_str", 3, kPureFlags, strFunction);
    createFunction(db, "tsql_isnumeric", 1, kPureFlags, isnumericFunction);
}

}  // namespace vemak::server::fn
