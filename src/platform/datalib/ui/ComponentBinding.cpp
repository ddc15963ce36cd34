/*
 * Fills a DataCombo from the rows of a statement and remembers that binding on the combo.
 * BindComponent runs the statement, maps each row's bound column to an entry's key, its list
 * column to the entry's text and an optional extra column to a further drop-down column, then
 * hands the list to the combo. The binding lives in a BindingRecord child of the combo. Binding
 * again overwrites it, UnboundComponent deletes it, and componentBinding copies it out.
 */
#include "platform/datalib/ui/ComponentBinding.h"

#include "platform/base/DbTypes.h"

#include <QRegularExpression>

namespace vemak::datalib {

namespace {

// What a bound combo remembers; it goes with the combo.
class BindingRecord : public QObject {
public:
    // The combo is the QObject parent, so Qt deletes the record together with the combo.
    BindingRecord(ComponentBindingInfo info, QObject *combo) : QObject(combo), info(std::move(info)) {}
    ComponentBindingInfo info;
};

// The first BindingRecord among the combo's children is taken as the binding; a null combo has
// none.
BindingRecord *recordOf(const DataCombo *combo)
{
    if (!combo)
        return nullptr;
    for (QObject *child : combo->children()) {
        if (auto *record = dynamic_cast<BindingRecord *>(child))
            return record;
    }
    return nullptr;
}

// A statement, or a bare table or view name ("aTarakonesh", "dbo.aVemak", "[Users]").
QString statementOf(const QString &sql)
{
    // A single token with no spaces counts as a bare name, so "dbo.aVemak" becomes "SELECT * FROM
    // dbo.aVemak", while "SELECT a FROM t" passes through unchanged.
    static const QRegularExpression bareName(QStringLiteral(R"(^[\p{L}_#@\[][\p{L}\p{N}_#@$.\[\]]*$)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = sql.trimmed();
    // A lone "select" also matches the pattern, so it is excluded and left as a statement.
    if (bareName.match(trimmed).hasMatch() && trimmed.compare(QLatin1String("select"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("SELECT * FROM ") + trimmed;
    return sql;
}

int requiredColumn(const ResultSet &rows, const QString &column)
{
    const int index = rows.columnIndex(column);
    if (index < 0)
        throw DbError(QStringLiteral("BindComponent: the list has no column \"%1\"").arg(column));
    return index;
}

}  // namespace

void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QString &boundColumn,
                   const QString &listColumn, const QString &extraColumn, int a, int b)
{
    BindComponent(connection, combo, sql, QVariantList(), boundColumn, listColumn, extraColumn, a, b);
}

void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QVariantList &params,
                   const QString &boundColumn, const QString &listColumn, const QString &extraColumn, int a, int b)
{
    Q_UNUSED(a)
    Q_UNUSED(b)
    if (!combo)
        return;
    // A failing statement throws here, before the combo or its record has changed.
    const Recordset recordset = connection.Execute(statementOf(sql), params);
    const ResultSet &rows = recordset.rows();
    QList<DataCombo::Entry> entries;
    // A statement that gives no result set at all has no columns to check.
    if (rows.columnCount() > 0) {
        // Both columns are checked before setList, so a missing one throws and the combo keeps its
        // old list.
        const int key = requiredColumn(rows, boundColumn);
        const int text = requiredColumn(rows, listColumn);
        // A missing extra column gives -1 and is simply left out of every entry.
        const int extra = extraColumn.isEmpty() ? -1 : rows.columnIndex(extraColumn);
        entries.reserve(rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r) {
            DataCombo::Entry entry;
            entry.key = rows.value(r, key);
            entry.text = dbvalue::toText(rows.value(r, text));
            if (extra >= 0)
                entry.extra.append(dbvalue::toText(rows.value(r, extra)));
            entries.append(std::move(entry));
        }
    }
    combo->setList(entries);
    ComponentBindingInfo info{sql, params, boundColumn, listColumn, extraColumn};
    if (BindingRecord *record = recordOf(combo))
        record->info = std::move(info);
    else
        new BindingRecord(std::move(info), combo);
}

void BindComponent(Connection &connection, DataCombo *combo, const QString &sql, const QString &boundColumn,
                   const QString &listColumn, int a, int b)
{
    BindComponent(connection, combo, sql, boundColumn, listColumn, QString(), a, b);
}

void UnboundComponent(DataCombo *combo)
{
    BindingRecord *record = recordOf(combo);
    if (!record)
        return;
    // Deleting the record also removes it from the combo's children, so recordOf finds nothing
    // afterwards.
    delete record;
    combo->setList({});
    combo->setBoundText({});
}

std::optional<ComponentBindingInfo> componentBinding(const DataCombo *combo)
{
    if (const BindingRecord *record = recordOf(combo))
        return record->info;
    return std::nullopt;
}

}  // namespace vemak::datalib
