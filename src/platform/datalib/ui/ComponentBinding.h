#pragma once
// The connection's binding of a data combo that is not a field of a data view: the combo
// lists the rows of a statement, each row's bound column its key and its list column its
// text, and the extra column, when the rows have it, a further column of the drop-down.
//
// - The statement runs through Connection::Execute (the embedded back end translates the
//   T-SQL), with the values bound. A bare table or view name ("aTarakonesh") lists that table's rows.
// - Columns are found regardless of letter case. A bound or list column the rows lack is a
//   DbError naming it, and the combo keeps what it had. An extra column the rows lack is
//   left out: screens pass one that their statement does not select.
// - Binding again replaces the list (and the remembered statement); the chosen key stays
//   chosen when it is still listed. A failing statement throws the server's DbError.
// - The two trailing whole numbers are accepted and have no effect.
// - UnboundComponent forgets the binding and empties the combo; on a combo that is not
//   bound (never, or no longer) it does nothing, so a combo that a data view fills keeps
//   its list.

#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QString>
#include <optional>

namespace vemak::datalib {

struct ComponentBindingInfo {
    QString sql;  // as the screen gave it
    QVariantList params;
    QString boundColumn;
    QString listColumn;
    QString extraColumn;
};

void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QString &boundColumn,
                   const QString &listColumn, const QString &extraColumn = {}, int a = 3, int b = 3);
// The same for a statement with bound values.
void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QVariantList &params,
                   const QString &boundColumn, const QString &listColumn, const QString &extraColumn = {}, int a = 3,
                   int b = 3);
// The form without an extra column that still passes the two numbers.
void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QString &boundColumn,
                   const QString &listColumn, int a, int b);

void UnboundComponent(DataCombo *combo);

// The binding a combo holds, if any.
std::optional<ComponentBindingInfo> componentBinding(const DataCombo *combo);

}  // namespace vemak::datalib
