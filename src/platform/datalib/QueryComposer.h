#pragma once
// The data view's SELECT, composed from what a screen configures: its table or view, the
// declared fields (plain, qualified, look-up and computed), the joins of AddJoin, the
// conditions, the order, the row limit, a statement of its own (SQLSelect) and the master
// link of a detail. Widget-free: the data view configures a ViewDefinition and runs what
// composeQuery returns.
//
// Invariants of a composed query:
//  - Values never enter the text: the master link value and the values the screen hands in
//    with its conditions are "?" parameters, returned in text order beside the text.
//  - Every name a screen may write in a condition, order or field names exactly one table
//    of the FROM clause: the view's table by its name, each AddJoin by the name it returned,
//    each look-up by the referred table's name on its first use in the view and
//    "<table>2", "<table>3"... after that (one counter per view, joins first, then look-ups
//    in field order). Two look-ups through the same key to the same table share one join,
//    and a look-up through a key that an AddJoin already joined reuses that join.
//  - Join kinds: 1 LEFT OUTER JOIN, 2 RIGHT OUTER JOIN, 3 INNER JOIN; look-ups are LEFT
//    OUTER joins, so a row whose key is empty or dangling is still shown.
//  - Conditions (SQLWhere, the master link, the filter control's condition) are each put in
//    parentheses and ANDed; blank ones are left out.
//  - A view on a table selects its key column (hidden when no field shows it) so rows can be
//    stored, and orders by the screen's order followed by the key, so pages never overlap.
//  - Tables declared with DefineDatabaseOfTables are read in their database under their own
//    name ("ProductPlanning..pFactory AS pFactory").
//  - SQLSelect runs as given, unless a condition, order or row limit is set: then a SELECT
//    becomes a derived table "SELECT ... FROM (<SQLSelect>) AS q ..." and an "exec" is a
//    ConfigurationError. The filter control's condition alone wraps neither: the statement
//    is sent as the screen set it (its own ORDER BY and unnamed columns, which SQL Server
//    refuses in a derived table) and the rows it returned are tested by the filter instead
//    (ComposedQuery::filterOnRows).
//
// Grid column keys: a field's value is keyed by its name (FieldSpec::alias); a look-up's
// shown text by "<referred table>_<name>" ("aKala_KalaID1"); a date or frame field's shown
// text by "<name>_Text", which the data view fills (not a result column). Hidden: options 1
// and 3, and every key whose name begins with "Hidden" (any case).

#include "platform/datalib/FieldSpec.h"
#include "platform/datalib/LookupResolver.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace vemak::datalib {

// A filter's test of one row read, asked of rows no condition can be put on (those a
// procedure returned): the row's value under a column key comes from `value`.
using FilterRowValue = std::function<QVariant(const QString &key)>;
using FilterRowTest = std::function<bool(const FilterRowValue &value)>;

enum class JoinKind { LeftOuter = 1, RightOuter = 2, Inner = 3 };

struct JoinDefinition {
    QString leftTable;  // the view's table or a name an earlier join returned
    JoinKind kind = JoinKind::LeftOuter;
    QString rightTable;
    QString name;  // what AddJoin returned
    QString leftField;
    QString rightField;
};

struct FieldDefinition {
    FieldSpec parsed;
    FieldOption option = FieldOption::Shown;
    ControlKind control = ControlKind::None;  // a frame shows its text in "<name>_Text"
};

class ViewDefinition {
public:
    QString tableName;
    QString viewName;  // shown instead of the table; read-only
    std::vector<FieldDefinition> fields;
    std::vector<JoinDefinition> joins;
    QString sqlWhere;
    QVariantList sqlWhereParams;  // values of the "?" in sqlWhere
    QString sqlOrderBy;
    QString sqlRows;  // "Top n"
    QString sqlSelect;
    QVariantList sqlSelectParams;
    QString filterCondition;  // the filter control's, kept apart from sqlWhere
    QVariantList filterParams;
    QString masterLinkColumn;  // a detail's link column; empty for a view without master
    QVariant masterLinkValue;  // the master's current key (null: no stored row, no rows)
    QString keyColumn;  // the key to select and order by; empty: the table's primary key

    // Adds a join and returns the name the right table has in the query. kind is 1, 2 or 3;
    // anything else is a ConfigurationError.
    QString AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftField,
                    const QString &rightField);
    // Adds a field from its text; a text that does not parse is a ConfigurationError.
    FieldDefinition &addField(const QString &text, FieldOption option = FieldOption::Shown,
                              ControlKind control = ControlKind::None);

    // The name the view's rows come from: the view's name when set, else the table's.
    QString source() const { return viewName.isEmpty() ? tableName : viewName; }
    bool hasMaster() const { return !masterLinkColumn.isEmpty(); }
};

struct ComposedColumn {
    enum class Role {
        Value,       // a field's value (a result column)
        LookupText,  // a look-up's shown text (a result column)
        Text,        // a date's or frame's shown text, filled by the data view
        Key,         // the key column the composer added (a result column)
    };
    QString key;  // grid column key, also the result column's name unless Role::Text
    Role role = Role::Value;
    int field = -1;  // index in ViewDefinition::fields; -1 for the added key
    bool hidden = false;
    // For values of the view's own table: the stored column; empty for what is never stored
    // (computed, qualified and looked-up columns).
    QString storedColumn;
    // For look-up texts: the referred table and its name in the query.
    QString lookupTable;
    QString lookupName;
    // For a one-step look-up: the referred table's key column and the shown value's SQL
    // (qualified by lookupName), from which a combo's list is read.
    QString lookupKey;
    QString lookupExpression;
    // Where the column's caption is declared, tried in order: (table, column) pairs of the
    // field-caption list (the view's own column first, then the looked-up or joined column
    // it shows).
    QList<QPair<QString, QString>> captionSources;
};

struct ComposedQuery {
    QString sql;
    QVariantList params;
    // The rows' count with the same parameters (no TOP: the row limit caps it apart); empty
    // for a statement of the screen's own.
    QString countSql;
    std::vector<ComposedColumn> columns;  // empty when the grid shows the result's own columns
    QString keyColumn;                    // result column of the key; empty: rows cannot be stored
    int rowLimit = -1;                    // from sqlRows; -1 none
    bool readOnly = false;                // ViewName or SQLSelect
    // The filter control's condition is not in `sql` (a statement of the screen's own, a
    // procedure's rows): its row test keeps the rows read.
    bool filterOnRows = false;

    const ComposedColumn *column(const QString &key) const;
};

// Composes the view's statement. Throws ConfigurationError (LookupError for a look-up key
// that refers to no table) naming the field or text at fault.
ComposedQuery composeQuery(const ViewDefinition &view, LookupResolver &resolver);

// The link column of a detail for a master whose key is `masterKey`: the detail's column
// named like the key with ID in place of a final SN, else one named like the key itself
// (letter case free, among the detail's declared plain columns). ConfigurationError
// otherwise.
QString findLinkColumn(const QString &masterKey, const ViewDefinition &detail);

// A name as it goes into the text: plain names as written, others in brackets.
QString sqlName(const QString &name);

}  // namespace vemak::datalib
