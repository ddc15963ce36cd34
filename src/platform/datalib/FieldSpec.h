#pragma once
// The data view's field texts and control-kind texts, read into structures from which the
// data view composes its query and builds its grid editors. Widget-free: nothing here knows
// a table of the schema; resolving a look-up left to the naming convention is the data view's.
//
// Field text (the first argument of Fields.Add):
//
//   field        = source { "->" step } [ alias-clause ]
//   source       = column-path                  a column of the view's table or of a join
//                | "{" sql "}"                  a computed column, T-SQL kept as written
//                | bare-sql                     any other text without "->" ("dbo.formatdate(d)"):
//                                               a computed column, no braces allowed inside
//   column-path  = name [ "." name ]            "KalaID", "aKala.VahedeSanjeshID"
//   name         = identifier | "[" text "]"    identifier: a letter, "_", "#" or "@", then
//                                               letters, digits, "_", "#", "@", "$"
//   step         = column-path                  "KalaCode" (table left to the convention) or
//                                               "Vw_Branch.Dsc" (table or view named)
//                | "{" sql "}"                  an expression over the referred row; only as
//                                               the last step
//   alias-clause = "as" alias                   "as" in any letter case, at the top level,
//                                               after a blank, "}", ")", "]" or a quote, and
//                                               before a blank, a quote or "["
//   alias        = plain-text | "[" text "]" | '"' text '"' | "'" text "'"
//                  plain-text holds none of { } ( ) [ ] ' " , ; . nor "->"
//
// "At the top level" is outside braces, parentheses and quoted texts ('..', "..", [..], a
// doubled quote standing for itself), so an "as" or "->" of the SQL is the SQL's. A name that
// AddJoin returned is written into the text by the screen before it is read
// ("kalaRaked_AccessSn->" + name + ".VahedUser as VahedUser").
//
// Leniency: blanks around "->", before and after the alias and at both ends are ignored;
// "as" may touch a closing brace ("{...}as Shomareh"); an unquoted alias may hold blanks and
// Persian letters ("سند موقت مالي") and is kept letter for letter, only trimmed.
// A look-up key (a source with steps) must be a column path.
//
// Invariants of a valid FieldSpec:
//  - kind Column: `source` holds the column, `steps` and `expression` are empty.
//  - kind Lookup: `source` holds the key column, `steps` has one entry per "->"; every step
//    but the last is a column (a key of the next look-up); `expression` is empty.
//  - kind Expression: `expression` holds the T-SQL text (braces removed, trimmed; `braced`
//    tells how it was written); `source` and `steps` are empty.
//  - `alias` is never empty. When the text gives none it is the name the data view files
//    the field under (Fields(name), the grid column key of the value):
//      column "c" -> "c"; qualified "t.c" -> "t_c" (the grid keys the screens read keep the
//      qualifier joined by "_": "aVahedeSanjesh_aKala_VahedeSanjeshID" for "aKala.VahedeSanjeshID");
//      look-up "k->..." -> the key column's name by the same rule ("VemakID->Dsc" -> "VemakID",
//      "aradifesanad.kalaid->dsc" -> "aradifesanad_kalaid");
//      computed column -> its expression text.
//  - A look-up or combo field shows its looked-up text in a second grid column keyed
//    lookupColumnKey(table) = table + "_" + alias, table being the looked-up table ("aVemak_VemakID",
//    "aKala_KalaID1" for "KalaID->{akala.KalaCode} as KalaID1"); a date or option-frame field
//    shows its text in the column textColumnKey() = alias + "_Text" ("Date_Text").
//  - An invalid result has `error` set and nothing else but `text`.
//
// Control-kind text (the second argument of Fields.Add when no control is given), letter case
// free, blanks around its words ignored:
//
//   control  = [ kind ] [ disabled ]
//   kind     = "TextBox" | "Text" | "DataCombo" | "OptionButton" | "Label"
//            | "CheckBox" [ "(" caption ")" ]
//            | "Frame" "(" caption { "," caption } ")"
//   disabled = "<Disabled>"                   with or without a blank before it
//            | blank "Disabled"               after a kind only
//
// An empty text is no kind (a plain column); "<Disabled>" alone is a plain column that cannot
// be edited. Frame captions are trimmed; an empty one keeps its position (a code with no option
// button), so option values keep counting from OptionBase over every position.
//
// Positions in error messages count UTF-16 units of the text from 0.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemak::datalib {

// What is wrong with a field or control-kind text; message names the text and the position.
struct FieldTextError {
    QString message;
    qsizetype position = -1;

    bool isSet() const { return !message.isEmpty(); }
};

struct ColumnRef {
    QString table;   // qualifier as written (a table, view or AddJoin name); empty: the view's own
    QString column;

    QString text() const { return table.isEmpty() ? column : table + u'.' + column; }
    bool isEmpty() const { return column.isEmpty(); }
    friend bool operator==(const ColumnRef &, const ColumnRef &) = default;
};

// One "->" of a look-up: what is shown of the row that the previous column refers to.
struct LookupStep {
    QString table;       // the table or view named in the step; empty: found by the naming convention
    QString column;      // the looked-up column; empty for an expression step
    QString expression;  // T-SQL between the braces, trimmed; empty for a column step

    bool isExpression() const { return !expression.isEmpty(); }
    bool namesTable() const { return !table.isEmpty(); }
    friend bool operator==(const LookupStep &, const LookupStep &) = default;
};

struct FieldSpec {
    enum class Kind { Column, Lookup, Expression };

    QString text;  // as given
    Kind kind = Kind::Column;
    ColumnRef source;
    std::vector<LookupStep> steps;
    QString expression;
    bool braced = false;
    QString alias;
    bool explicitAlias = false;
    FieldTextError error;

    bool isValid() const { return !error.isSet(); }
    // The table of the last look-up step when the text names it; empty otherwise (a plain
    // column, or a look-up whose table the naming convention finds).
    QString lookupTable() const;
    QString lookupColumnKey(const QString &table) const { return table + u'_' + alias; }
    QString textColumnKey() const { return alias + QStringLiteral("_Text"); }
};

FieldSpec parseFieldSpec(const QString &text);

// The control kinds a text can ask for. None: no editor of its own (a plain column).
enum class ControlKind { None, TextBox, DataCombo, CheckBox, OptionButton, Label, Frame };

// The value stored for a frame's first option when the screen sets no OptionBase.
inline constexpr int kDefaultOptionBase = 1;

struct ControlDescription {
    QString text;  // as given
    ControlKind kind = ControlKind::None;
    QString caption;      // CheckBox(caption): the check box's own caption
    QStringList options;  // Frame(...): the option captions in order, trimmed
    bool disabled = false;
    FieldTextError error;

    bool isValid() const { return !error.isSet(); }
    // A frame stores OptionBase plus the chosen option's position.
    int optionValue(int position, int optionBase = kDefaultOptionBase) const { return optionBase + position; }
    // The position a stored value stands for, or -1 when it names no position of this frame.
    int optionPosition(qint64 value, int optionBase = kDefaultOptionBase) const;
};

ControlDescription parseControlKind(const QString &text);

// The third argument of Fields.Add. Key columns pass gSNOption, which is 0 or 1.
enum class FieldOption { Shown = 0, Hidden = 1, Date = 2, HiddenDate = 3 };

// 0 to 3; any other number is not an option (nullopt).
std::optional<FieldOption> fieldOptionFromInt(qint64 value);
inline bool isHidden(FieldOption option) { return option == FieldOption::Hidden || option == FieldOption::HiddenDate; }
// A date column holds the six-digit Shamsi text yymmdd.
inline bool isDate(FieldOption option) { return option == FieldOption::Date || option == FieldOption::HiddenDate; }

// A column named "Hidden..." (any letter case; "HiddenSanadSN", "hiddenState") holds what a
// screen reads by name and the user never sees: such a column is hidden wherever it comes
// from (a declared field, a view's or statement's own column, a recordset's).
inline bool isHiddenName(const QString &name) { return name.startsWith(u"hidden", Qt::CaseInsensitive); }

// Names in SQL text as the server reads them: compared without case; a bare identifier
// starts with a letter, "_", "#" or "@" and goes on with those, numbers and "$".
inline bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool isIdentifierStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#' || c == u'@'; }
inline bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$'; }

}  // namespace vemak::datalib
