/*
 * Parses two kinds of text from a screen's description without throwing: a field text into a
 * FieldSpec, and a control kind text into a ControlDescription. A field text is a source (a
 * column, table.column or expression, bare or in braces), then any number of "->" look-up steps,
 * then an optional "as" alias. A first pass (scanTopLevel) checks quotes, braces and parentheses
 * and finds the top-level arrows and "as". The text is then cut at those marks, and each segment
 * is read as a name path or a braced expression. Every refusal comes back as a result whose error
 * holds a message and the position in the text where the problem is.
 */
#include "platform/datalib/FieldSpec.h"

#include <QRegularExpression>

namespace vemak::datalib {

namespace {

// Builds a message of the form 'Field text "a..b": an empty name in a column (position 2)' and
// keeps the position beside the message for the caller.
FieldTextError makeError(const QString &what, const QString &text, qsizetype position, const QString &reason)
{
    // One multi-argument arg(): a "%" in the text (a LIKE pattern) must not be read as a marker.
    return {QStringLiteral("%1 \"%2\": %3 (position %4)").arg(what, text, reason, QString::number(position)), position};
}

FieldTextError fieldError(const QString &text, qsizetype position, const QString &reason)
{
    return makeError(QStringLiteral("Field text"), text, position, reason);
}

bool isQuote(QChar c)
{
    // A "[" opens a bracketed name that closes with "]"; each of the other two quotes closes with
    // itself.
    return c == u'\'' || c == u'"' || c == u'[';
}

// From an opening quote at `open`: the index of its closing quote, a doubled closing quote
// standing for itself as in T-SQL ('it''s', [a]]b]); -1 when it never closes.
qsizetype closingQuote(const QString &s, qsizetype open)
{
    // Worked example: for 'it''s' with open 0, the quote at 3 is followed by another, so i moves
    // to 4 and the scan goes on; the quote at 6 has nothing after it, so 6 is returned.
    const QChar close = s.at(open) == u'[' ? QChar(u']') : s.at(open);
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        if (s.at(i) != close)
            continue;
        if (i + 1 < s.size() && s.at(i + 1) == close) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

QString unquote(const QString &quoted)
{
    // Takes text that starts with an opener and ends with its closer, as closingQuote finds it,
    // and halves each doubled closer: "[a]]b]" gives "a]b".
    const QChar close = quoted.front() == u'[' ? QChar(u']') : quoted.front();
    QString inner = quoted.mid(1, quoted.size() - 2);
    inner.replace(QString(2, close), QString(close));
    return inner;
}

QString quoteName(QChar open)
{
    // Shows the quote character inside the other kind of quote, so the message reads an unclosed
    // "[" or an unclosed '"'.
    return open == u'[' ? QStringLiteral("\"[\"") : open == u'"' ? QStringLiteral("'\"'") : QStringLiteral("\"'\"");
}

// "as" opening the alias: a word of its own, after a blank or the end of a brace, bracket,
// parenthesis or quote, and before a blank, a quote or the end of the text.
bool isAliasKeyword(const QString &s, qsizetype i)
{
    // Matches in any case, so "AS" counts; "class" does not match, because the "as" in it follows
    // a letter. A final "as" with nothing after it still counts, and readAlias then refuses it.
    if (i + 1 >= s.size() || s.mid(i, 2).compare(u"as", Qt::CaseInsensitive) != 0)
        return false;
    if (i > 0) {
        const QChar before = s.at(i - 1);
        if (!before.isSpace() && before != u'}' && before != u')' && before != u']' && before != u'"'
            && before != u'\'')
            return false;
    }
    return i + 2 == s.size() || s.at(i + 2).isSpace() || isQuote(s.at(i + 2));
}

struct TopLevel {
    // Index of the "-" of each arrow; aliasKeyword is the index of the "a" of "as", or -1 when
    // there is none.
    std::vector<qsizetype> arrows;  // "->" of the field, before the alias
    qsizetype aliasKeyword = -1;
    FieldTextError error;
};

// One pass over the text: quotes, braces and parentheses are skipped as wholes, so that only
// the field's own "->" and "as" are found, and every unbalanced one is reported where it is.
TopLevel scanTopLevel(const QString &text)
{
    // Braces only count their depth, and everything inside them but quotes and other braces is
    // passed over. Parentheses are kept as a stack, so an unclosed one is reported at the
    // innermost opening still open.
    TopLevel top;
    int braces = 0;
    qsizetype braceOpen = -1;
    std::vector<qsizetype> parens;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isQuote(c)) {
            const qsizetype close = closingQuote(text, i);
            if (close < 0) {
                top.error = fieldError(text, i, QStringLiteral("an unclosed %1").arg(quoteName(c)));
                return top;
            }
            i = close;
            continue;
        }
        if (c == u'{') {
            if (braces++ == 0)
                braceOpen = i;
            continue;
        }
        if (c == u'}') {
            if (braces == 0) {
                top.error = fieldError(text, i, QStringLiteral("\"}\" without \"{\""));
                return top;
            }
            --braces;
            continue;
        }
        if (braces > 0)
            continue;
        if (c == u'(') {
            parens.push_back(i);
            continue;
        }
        if (c == u')') {
            if (parens.empty()) {
                top.error = fieldError(text, i, QStringLiteral("\")\" without \"(\""));
                return top;
            }
            parens.pop_back();
            continue;
        }
        // Inside parentheses, or once "as" is found, no arrow or second "as" is recorded:
        // "f(a->b)" has no look-up, and in "x as y->z" the arrow stays in the alias text, where
        // readAlias refuses it.
        if (!parens.empty() || top.aliasKeyword >= 0)
            continue;
        // The "i" is moved one past the mark so that its second character is not read again as the
        // start of another mark.
        if (c == u'-' && i + 1 < text.size() && text.at(i + 1) == u'>') {
            top.arrows.push_back(i);
            ++i;
        } else if (isAliasKeyword(text, i)) {
            top.aliasKeyword = i;
            ++i;
        }
    }
    // An unclosed brace is reported where the outermost one opened: "{a" fails at position 0.
    if (braces > 0)
        top.error = fieldError(text, braceOpen, QStringLiteral("an unclosed \"{\""));
    else if (!parens.empty())
        top.error = fieldError(text, parens.back(), QStringLiteral("an unclosed \"(\""));
    return top;
}

// A segment of the text between two of its top-level marks, trimmed, with its place in the text.
struct Segment {
    QString text;
    qsizetype position = 0;  // of the first character that is not a blank
};

// For "  x " over 0..4 this gives text "x" at position 2; a segment of blanks only gives empty
// text.
Segment trimmedSegment(const QString &text, qsizetype begin, qsizetype end)
{
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    return {text.mid(begin, end - begin), begin};
}

struct Path {
    // EmptyName is only given when the text holds nothing but names, dots and brackets, so that a
    // real expression such as "a + b" is NotAPath and is taken as an expression.
    enum class Result { Ok, NotAPath, EmptyName };
    Result result = Result::NotAPath;
    QStringList names;
    qsizetype errorOffset = 0;
};

// name { "." name }, a name an identifier or [bracketed]. An empty name is only reported for
// a text made of names and dots alone ("aKala.", "a..b"); anything else is not a path.
Path parsePath(const QString &s)
{
    // Worked examples: "a.b" gives Ok with names a and b; "[my col].x" gives Ok with "my col" and
    // x; "a.b.c" gives Ok with three names, which callers refuse or take as an expression; "a."
    // gives EmptyName at offset 2.
    Path path;
    bool namesAndDotsOnly = true;
    for (const QChar c : s) {
        if (!isIdentifierChar(c) && c != u'.' && c != u'[' && c != u']') {
            namesAndDotsOnly = false;
            break;
        }
    }
    const auto emptyName = [&](qsizetype at) {
        path.result = namesAndDotsOnly ? Path::Result::EmptyName : Path::Result::NotAPath;
        path.errorOffset = at;
        path.names.clear();
        return path;
    };
    qsizetype i = 0;
    while (true) {
        if (i < s.size() && s.at(i) == u'[') {
            const qsizetype close = closingQuote(s, i);
            if (close < 0)
                return emptyName(i);
            const QString name = unquote(s.mid(i, close - i + 1));
            if (name.trimmed().isEmpty())
                return emptyName(i);
            path.names.append(name);
            i = close + 1;
        } else if (i < s.size() && isIdentifierStart(s.at(i))) {
            const qsizetype start = i;
            while (i < s.size() && isIdentifierChar(s.at(i)))
                ++i;
            path.names.append(s.mid(start, i - start));
        } else if (i == s.size() || s.at(i) == u'.') {
            // A dot where a name should start, a doubled dot, or text that ends right after a dot.
            return emptyName(i);
        } else {
            path.result = Path::Result::NotAPath;
            path.names.clear();
            return path;
        }
        if (i == s.size()) {
            path.result = Path::Result::Ok;
            return path;
        }
        if (s.at(i) != u'.') {
            path.result = Path::Result::NotAPath;
            path.names.clear();
            return path;
        }
        ++i;
    }
}

// The index of the brace closing the one at `open`, quotes skipped; -1 when none does.
qsizetype closingBrace(const QString &s, qsizetype open)
{
    // The "open" must index a "{". Quoted text is skipped, so a brace inside quotes does not
    // count: "{a{b}}" gives 5.
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            const qsizetype close = closingQuote(s, i);
            if (close < 0)
                return -1;
            i = close;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

qsizetype firstBraceOutsideQuotes(const QString &s)
{
    // Finds a brace that does not open the segment, as in "a + {b}", where the expression is only
    // partly in braces.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isQuote(s.at(i)))
            i = closingQuote(s, i);  // the scan already refused a quote that never closes
        else if (s.at(i) == u'{')
            return i;
    }
    return -1;
}

// A segment that opens with "{": the expression between the braces, or an error.
struct Braced {
    QString expression;
    FieldTextError error;
};

Braced readBraced(const QString &text, const Segment &segment)
{
    Braced braced;
    // The segment starts with "{". Because it is trimmed, its last character is no blank, so the
    // loop over blanks after the closing brace stops inside the text: "{a} x" is refused at the
    // "x".
    const qsizetype close = closingBrace(segment.text, 0);
    if (close < 0) {
        braced.error = fieldError(text, segment.position, QStringLiteral("an unclosed \"{\""));
        return braced;
    }
    if (close != segment.text.size() - 1) {
        qsizetype after = close + 1;
        while (segment.text.at(after).isSpace())
            ++after;
        braced.error = fieldError(text, segment.position + after, QStringLiteral("text after the closing \"}\""));
        return braced;
    }
    // The braces and the blanks just inside them are dropped, so "{ a + b }" gives "a + b".
    braced.expression = segment.text.mid(1, close - 1).trimmed();
    if (braced.expression.isEmpty())
        braced.error = fieldError(text, segment.position, QStringLiteral("nothing between the braces"));
    return braced;
}

ColumnRef columnOf(const QStringList &names)
{
    // Callers pass one or two names only; a single name leaves the table empty.
    return names.size() == 2 ? ColumnRef{names[0], names[1]} : ColumnRef{QString(), names[0]};
}

QString defaultName(const ColumnRef &column)
{
    // "aKala.code" gives "aKala_code"; a column without a table keeps its own name.
    return column.table.isEmpty() ? column.column : column.table + u'_' + column.column;
}

// The alias after "as": quoted whole, or plain text without the marks of the field syntax.
struct Alias {
    QString name;
    FieldTextError error;
};

Alias readAlias(const QString &text, qsizetype keyword)
{
    Alias alias;
    // The alias is everything after "as" to the end of the text, with its blanks trimmed.
    const Segment segment = trimmedSegment(text, keyword + 2, text.size());
    if (segment.text.isEmpty()) {
        alias.error = fieldError(text, keyword, QStringLiteral("\"as\" without an alias"));
        return alias;
    }
    if (isQuote(segment.text.front())) {
        const qsizetype close = closingQuote(segment.text, 0);
        if (close != segment.text.size() - 1) {
            alias.error = fieldError(text, segment.position + close + 1, QStringLiteral("text after the quoted alias"));
            return alias;
        }
        alias.name = unquote(segment.text);
        if (alias.name.trimmed().isEmpty())
            alias.error = fieldError(text, segment.position, QStringLiteral("an empty alias"));
        return alias;
    }
    // A plain alias may hold blanks, so "x as total sum" gives "total sum", but "x as a.b" is
    // refused at the dot.
    static const QString forbidden = QStringLiteral("{}()[]'\",;.");
    for (qsizetype i = 0; i < segment.text.size(); ++i) {
        const QChar c = segment.text.at(i);
        if (forbidden.contains(c)) {
            alias.error = fieldError(text, segment.position + i, QStringLiteral("an alias holds \"%1\"").arg(c));
            return alias;
        }
        if (c == u'-' && i + 1 < segment.text.size() && segment.text.at(i + 1) == u'>') {
            alias.error = fieldError(text, segment.position + i, QStringLiteral("an alias holds \"->\""));
            return alias;
        }
    }
    alias.name = segment.text;
    return alias;
}

// Every other member of the result is left at its default, so a failed spec has nothing usable in
// it but its text and its error.
FieldSpec failed(const QString &text, FieldTextError error)
{
    FieldSpec parsed;
    parsed.text = text;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

QString FieldSpec::lookupTable() const
{
    // Empty when there are no steps, and also when the last step is a bare column or an
    // expression.
    return steps.empty() ? QString() : steps.back().table;
}

FieldSpec parseFieldSpec(const QString &text)
{
    if (text.trimmed().isEmpty())
        return failed(text, fieldError(text, 0, QStringLiteral("an empty field text")));
    const TopLevel top = scanTopLevel(text);
    if (top.error.isSet())
        return failed(text, top.error);

    FieldSpec parsed;
    parsed.text = text;
    // The field's own part ends where "as" starts; arrows are only recorded before it, so every
    // segment lies within this part.
    const qsizetype headEnd = top.aliasKeyword >= 0 ? top.aliasKeyword : text.size();

    // The segments between the arrows: the source, then one per look-up step.
    std::vector<Segment> segments;
    // n arrows give n + 1 segments: the source, then one per look-up step.
    qsizetype begin = 0;
    for (const qsizetype arrow : top.arrows) {
        segments.push_back(trimmedSegment(text, begin, arrow));
        begin = arrow + 2;
    }
    segments.push_back(trimmedSegment(text, begin, headEnd));
    // With no arrows, a non-blank text whose head is empty must start with "as". Otherwise the
    // empty segment's place picks the message: "->b" is refused at the first arrow, and "a->->b"
    // at the second.
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i].text.isEmpty())
            continue;
        if (top.arrows.empty())
            return failed(text, fieldError(text, top.aliasKeyword, QStringLiteral("nothing before \"as\"")));
        if (i == 0)
            return failed(text, fieldError(text, top.arrows.front(), QStringLiteral("nothing before \"->\"")));
        if (i + 1 == segments.size())
            return failed(text, fieldError(text, top.arrows.back(), QStringLiteral("nothing after \"->\"")));
        return failed(text, fieldError(text, top.arrows[i], QStringLiteral("nothing between two \"->\"")));
    }

    const Segment &head = segments.front();
    const bool isLookup = segments.size() > 1;
    // A braced source is an Expression flagged as braced; a look-up needs a key column, so braces
    // here are refused when arrows follow.
    if (head.text.front() == u'{') {
        if (isLookup)
            return failed(text, fieldError(text, head.position,
                                           QStringLiteral("a look-up key must be a column, not an expression")));
        const Braced braced = readBraced(text, head);
        if (braced.error.isSet())
            return failed(text, braced.error);
        parsed.kind = FieldSpec::Kind::Expression;
        parsed.expression = braced.expression;
        parsed.braced = true;
    } else {
        const Path path = parsePath(head.text);
        if (path.result == Path::Result::EmptyName)
            return failed(text, fieldError(text, head.position + path.errorOffset, QStringLiteral("an empty name in a column")));
        // One or two names make a column; anything else is an Expression when there is no look-up:
        // "a + b" is one, and so is "d.t.c", whose three names cannot be a column.
        if (path.result == Path::Result::Ok && path.names.size() <= 2) {
            parsed.kind = isLookup ? FieldSpec::Kind::Lookup : FieldSpec::Kind::Column;
            parsed.source = columnOf(path.names);
        } else if (isLookup) {
            return failed(text, fieldError(text, head.position,
                                           QStringLiteral("a look-up key must be a column or table.column")));
        } else {
            // An unbraced expression may not hold a brace outside quotes, because braces are only
            // taken around a whole expression.
            const qsizetype brace = firstBraceOutsideQuotes(head.text);
            if (brace >= 0)
                return failed(text, fieldError(text, head.position + brace,
                                               QStringLiteral("braces must hold the whole expression")));
            parsed.kind = FieldSpec::Kind::Expression;
            parsed.expression = head.text;
        }
    }

    for (size_t i = 1; i < segments.size(); ++i) {
        const Segment &segment = segments[i];
        LookupStep step;
        // Only the last step may be a braced expression; such a step leaves its table and column
        // empty.
        if (segment.text.front() == u'{') {
            if (i + 1 != segments.size())
                return failed(text, fieldError(text, segment.position,
                                               QStringLiteral("an expression in braces must be the last look-up step")));
            const Braced braced = readBraced(text, segment);
            if (braced.error.isSet())
                return failed(text, braced.error);
            step.expression = braced.expression;
        } else {
            const Path path = parsePath(segment.text);
            if (path.result == Path::Result::EmptyName)
                return failed(text, fieldError(text, segment.position + path.errorOffset, QStringLiteral("an empty name in a column")));
            if (path.result != Path::Result::Ok || path.names.size() > 2)
                return failed(text, fieldError(text, segment.position,
                                               QStringLiteral("a look-up step must be a column, table.column or {expression}")));
            const ColumnRef column = columnOf(path.names);
            step.table = column.table;
            step.column = column.column;
        }
        parsed.steps.push_back(std::move(step));
    }

    if (top.aliasKeyword >= 0) {
        const Alias alias = readAlias(text, top.aliasKeyword);
        if (alias.error.isSet())
            return failed(text, alias.error);
        parsed.alias = alias.name;
        parsed.explicitAlias = true;
    } else {
        // Without "as", an expression is named by its own text, and a column or look-up by its
        // source: "code->aKala.name" is named "code".
        parsed.alias = parsed.kind == FieldSpec::Kind::Expression ? parsed.expression : defaultName(parsed.source);
    }
    return parsed;
}

namespace {

FieldTextError controlError(const QString &text, qsizetype position, const QString &reason)
{
    return makeError(QStringLiteral("Control kind"), text, position, reason);
}

struct KindName {
    const char16_t *name;
    ControlKind kind;
};

// Names are matched without regard to case, and "text" is a second spelling of TextBox.
constexpr KindName kKindNames[] = {
    {u"textbox", ControlKind::TextBox},     {u"text", ControlKind::TextBox},
    {u"datacombo", ControlKind::DataCombo}, {u"checkbox", ControlKind::CheckBox},
    {u"optionbutton", ControlKind::OptionButton}, {u"label", ControlKind::Label},
    {u"frame", ControlKind::Frame},
};

}  // namespace

int ControlDescription::optionPosition(qint64 value, int optionBase) const
{
    // Worked example: with base 1 and three options, values 1 and 3 give 0 and 2, while 0 and 4
    // give -1.
    const qint64 position = value - optionBase;
    return position >= 0 && position < options.size() ? int(position) : -1;
}

ControlDescription parseControlKind(const QString &text)
{
    ControlDescription parsed;
    parsed.text = text;
    const auto failedControl = [&](qsizetype position, const QString &reason) {
        ControlDescription bad;
        bad.text = text;
        bad.error = controlError(text, position, reason);
        return bad;
    };

    qsizetype end = text.size();
    // The mark is a trailing "<disabled>" (blanks allowed) or the word "disabled" after a blank;
    // group 2 is only set for the plain word. "CheckBox(Paid) Disabled" is disabled, and the kind
    // text ends before the blank.
    static const QRegularExpression disabledMark(QStringLiteral("(?:\\s*(<\\s*disabled\\s*>)|\\s+(disabled))\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch mark = disabledMark.match(text);
    bool plainWordMark = false;
    if (mark.hasMatch()) {
        parsed.disabled = true;
        plainWordMark = mark.capturedStart(2) >= 0;
        end = mark.capturedStart(0);
    }
    const Segment body = trimmedSegment(text, 0, end);
    // A text that is blank, or only "<disabled>", returns with no error and the kind left at its
    // default; a plain " disabled" with nothing before it is refused.
    if (body.text.isEmpty()) {
        if (plainWordMark)
            return failedControl(mark.capturedStart(2), QStringLiteral("\"Disabled\" without a kind"));
        return parsed;
    }

    qsizetype nameEnd = 0;
    // The kind name is the run of leading ASCII letters, so "CheckBox(x)" gives "CheckBox".
    while (nameEnd < body.text.size() && body.text.at(nameEnd).isLetter() && body.text.at(nameEnd).unicode() < 128)
        ++nameEnd;
    const QString name = body.text.left(nameEnd);
    bool known = false;
    for (const KindName &k : kKindNames) {
        if (name.compare(QString::fromUtf16(k.name), Qt::CaseInsensitive) == 0) {
            parsed.kind = k.kind;
            known = true;
            break;
        }
    }
    if (!known) {
        // The message shows the whole first word up to a blank or "(": "Combo2 (x)" reports
        // "Combo2".
        qsizetype wordEnd = nameEnd;
        while (wordEnd < body.text.size() && !body.text.at(wordEnd).isSpace() && body.text.at(wordEnd) != u'(')
            ++wordEnd;
        return failedControl(body.position, QStringLiteral("an unknown control kind \"%1\"").arg(body.text.left(wordEnd)));
    }

    qsizetype i = nameEnd;
    while (i < body.text.size() && body.text.at(i).isSpace())
        ++i;
    if (i == body.text.size()) {
        if (parsed.kind == ControlKind::Frame)
            return failedControl(body.position + nameEnd, QStringLiteral("a frame needs its option captions in parentheses"));
        return parsed;
    }
    if (body.text.at(i) != u'(')
        return failedControl(body.position + i, QStringLiteral("text after the control kind"));
    // Only a CheckBox, for its caption, and a Frame, for its option captions, take parentheses.
    if (parsed.kind != ControlKind::CheckBox && parsed.kind != ControlKind::Frame)
        return failedControl(body.position + i, QStringLiteral("\"%1\" takes no parentheses").arg(name));
    // The first ")" closes the list, so a caption cannot hold one; anything after it is refused.
    const qsizetype close = body.text.indexOf(u')', i + 1);
    if (close < 0)
        return failedControl(body.position + i, QStringLiteral("an unclosed \"(\""));
    if (close != body.text.size() - 1)
        return failedControl(body.position + close + 1, QStringLiteral("text after \")\""));
    const QString inner = body.text.mid(i + 1, close - i - 1);
    if (parsed.kind == ControlKind::CheckBox) {
        parsed.caption = inner.trimmed();
        return parsed;
    }
    // Empty captions are kept as empty options so that later options keep their positions:
    // "Frame(a,,c)" gives a, "" and c. Only a list where every caption is blank, such as "Frame( ,
    // )", is refused.
    const QStringList captions = inner.split(u',');
    bool anyCaption = false;
    for (const QString &caption : captions) {
        parsed.options.append(caption.trimmed());
        anyCaption = anyCaption || !parsed.options.back().isEmpty();
    }
    if (!anyCaption)
        return failedControl(body.position + i, QStringLiteral("a frame without option captions"));
    return parsed;
}

std::optional<FieldOption> fieldOptionFromInt(qint64 value)
{
    // Values from 0 to 3 are cast to FieldOption; any other value gives no option.
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<FieldOption>(value);
}

}  // namespace vemak::datalib
