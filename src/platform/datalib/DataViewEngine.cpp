/*
 * Presents one table, view, statement or recordset to a screen as a list of rows with a current
 * row and fields the screen reads and writes. Each read composes a query from the view's
 * definition, gives it to the list model and rebuilds the implicit fields. The engine then picks
 * the current row and re-reads the details linked to it. Field values come from the edit buffer
 * while inserting or editing, from writes made while browsing, and otherwise from the current
 * stored row. runCommand puts each command through the screen's events before the engine's own
 * action, and saves and deletes go through RowStore. After a stored write, reportError rewords
 * later failures by the m_afterStore phase.
 */
#include "platform/datalib/DataViewEngine.h"

#include "platform/base/ShamsiArithmetic.h"
#include "platform/base/StoredDateRange.h"
#include "platform/base/TableNames.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/LibraryDates.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RefusalCaptions.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/MessageBox.h"

#include <algorithm>

#include <utility>

namespace vemak::datalib {

namespace {

// The delete question is asked in deleteRow and the save question in confirmClose. The two bound
// messages get the field's caption as %1 in validate.
const QString kDeleteQuestion = QStringLiteral("آيا ركورد جاري حذف گردد؟");
const QString kSaveChangesQuestion = QStringLiteral("تغييرات ذخيره شود؟");
const QString kBelowMinimum = QStringLiteral("مقدار «%1» كمتر از حد مجاز است");
const QString kAboveMaximum = QStringLiteral("مقدار «%1» بيشتر از حد مجاز است");

using dbvalue::sameValue;

// An empty text stands for no value, as in every bound control of the screens.
QVariant normalisedInput(const QVariant &value)
{
    // Only an empty string becomes null. A string of spaces, a zero or any other type passes
    // unchanged, so callers that need trimming do it first, as storedDateForm does.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

// Both sides go through toDecimal. When either gives no value, *comparable is false and the 0
// returned means nothing, so callers must test comparable as well as the sign. Otherwise the
// result is -1, 0 or 1, as in a three-way comparison.
int compareNumbers(const QVariant &a, const QVariant &b, bool *comparable)
{
    const auto da = dbvalue::toDecimal(a);
    const auto db = dbvalue::toDecimal(b);
    *comparable = da && db;
    if (!*comparable)
        return 0;
    return *da < *db ? -1 : (*db < *da ? 1 : 0);
}

// A value against a field's bound: a date field's as days (the stored 000105 of 1400 comes
// after 991230 of 1399), any other as numbers.
int compareToBound(bool dateField, const QVariant &value, const QVariant &bound, bool *comparable)
{
    if (!dateField)
        return compareNumbers(value, bound, comparable);
    // A text that does not parse as a Shamsi date leaves the pair not comparable. validate then
    // skips the bound instead of refusing the value.
    const auto a = shamsi::parseText(dbvalue::toText(value));
    const auto b = shamsi::parseText(dbvalue::toText(bound));
    *comparable = a && b;
    if (!*comparable)
        return 0;
    const int da = shamsi::dayNumber(*a);
    const int db = shamsi::dayNumber(*b);
    return da < db ? -1 : (db < da ? 1 : 0);
}

// Every engine alive, for the ordinals of ID.
QList<const DataViewEngine *> &liveEngines()
{
    // A function-local static, so it exists before the first engine. Engines add themselves in the
    // constructor and remove themselves in the destructor, and ID walks the list to number views
    // that share a base.
    static QList<const DataViewEngine *> engines;
    return engines;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Record images and error lists

void FieldValues::set(const QString &name, const QVariant &value)
{
    // Keys are lower-cased, so names match in any letter case. m_names keeps the first spelling
    // and its position. For example, set("KalaID", 1) then set("kalaid", 2) leaves one name,
    // "KalaID", holding 2.
    const QString key = name.toLower();
    if (!m_values.contains(key))
        m_names.append(name);
    m_values.insert(key, value);
}

bool FieldValues::contains(const QString &name) const
{
    return m_values.contains(name.toLower());
}

// Unlike contains, an unknown name throws FieldNameError. Inside guarded that becomes a message
// naming the field.
QVariant FieldValues::value(const QString &name) const
{
    const auto it = m_values.constFind(name.toLower());
    if (it == m_values.cend())
        throw FieldNameError(name);
    return *it;
}

// Field entries are unique by sameName: a second message for the same field replaces the first in
// place. A call with an empty name matches nothing in the loop, so each such call appends a new
// entry, as setGeneral does.
void ErrorList::set(const QString &name, const QString &message)
{
    for (Entry &e : m_entries) {
        if (!e.name.isEmpty() && sameName(e.name, name)) {
            e.message = message;
            return;
        }
    }
    m_entries.push_back(Entry{name, message});
}

void ErrorList::setGeneral(const QString &message)
{
    m_entries.push_back(Entry{QString(), message});
}

// General messages come first, then field messages, each group in the order added. Entries [Dsc:
// "a", general: "g"] give "g\na".
QString ErrorList::text() const
{
    QStringList lines;
    for (const Entry &e : m_entries) {
        if (e.name.isEmpty())
            lines.append(e.message);
    }
    for (const Entry &e : m_entries) {
        if (!e.name.isEmpty())
            lines.append(e.message);
    }
    return lines.join(u'\n');
}

// Returns the first entry tied to a field, in the order added, or an empty text when only general
// messages exist.
QString ErrorList::firstName() const
{
    for (const Entry &e : m_entries) {
        if (!e.name.isEmpty())
            return e.name;
    }
    return {};
}

// Null gives an empty text. Otherwise the trimmed text goes through storedFormOfTypedDate, so "  "
// becomes "", which normalisedInput then turns into null.
QString storedDateForm(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return {};
    const QString text = dbvalue::toText(value).trimmed();
    // What is not a date is kept as written, so the cell shows it and the store refuses it.
    return storedFormOfTypedDate(text).value_or(text);
}

// ---------------------------------------------------------------------------------------
// Fields

QString DvField::Name() const
{
    // A field is named by the alias its definition parsed, so "KalaID as KalaID2" is named
    // KalaID2. findField also reaches such a field by its column.
    return definition().parsed.alias;
}

const FieldDefinition &DvField::definition() const
{
    // Implicit fields index m_implicitDefs, which rebuildImplicitFields refills on each read, so
    // their index is their result column. Declared fields index m_def.fields. at() throws if an
    // index has gone out of range.
    return m_implicit ? m_view.m_implicitDefs.at(size_t(m_index)) : m_view.m_def.fields.at(size_t(m_index));
}

// Goes through fieldValue, so the result is the edit buffer's or a browse write's value before the
// stored one.
QVariant DvField::Value() const
{
    return m_view.fieldValue(*this);
}

void DvField::setValue(const QVariant &value)
{
    // Passes byUser false, so valuesChanged is emitted and bound controls show the new value.
    // userEdited passes true so the control that made the edit is not echoed.
    m_view.writeFieldValue(*this, value, false);
}

QString DvField::Text() const
{
    return m_view.fieldText(*this, Value());
}

QString DvField::storedLookupText() const
{
    return m_view.storedLookupText(*this);
}

QString DvField::Caption() const
{
    // An explicit caption wins. Otherwise the header of the shown (lookup or text) column is used
    // unless that column is hidden, then the value column's header. The field's Name is the last
    // resort when it has no column.
    if (m_captionSet)
        return m_caption;
    const auto roles = m_view.rolesOf(*this);
    const int column = roles.shown >= 0 && !m_view.columnHidden(roles.shown) ? roles.shown : roles.value;
    if (column >= 0)
        return m_view.m_model->headerData(column, Qt::Horizontal).toString();
    return Name();
}

// Each setter emits the signal whose listeners redraw what the setting affects: a format change
// redraws all rows.
void DvField::setFormat(const QString &format)
{
    m_format = format;
    Q_EMIT m_view.rowsReset();
}

void DvField::setLockInsert(bool on)
{
    // The locks only matter in one state each (editableNow), so the current state is re-applied to
    // let controls re-read their enabled state.
    m_lockInsert = on;
    Q_EMIT m_view.editStateApplied(m_view.m_state);
}

void DvField::setLockUpdate(bool on)
{
    m_lockUpdate = on;
    Q_EMIT m_view.editStateApplied(m_view.m_state);
}

void DvField::setOptionBase(int base)
{
    m_optionBase = base;
    Q_EMIT m_view.valuesChanged();
}

void DvField::setComboWhereCondition(const QString &condition, const QVariantList &params)
{
    // Only recorded. The condition and its parameters take effect when loadComboList next runs,
    // through RefreshCombo or refreshCombos.
    m_comboWhere = condition;
    m_comboParams = params;
}

void DvField::RefreshCombo(int, int)
{
    m_view.loadComboList(*this);
}

bool DvField::hasComboList() const
{
    // True only for a composed source whose shown column for this field is a lookup text with a
    // lookup key, and whose control is a DataCombo by definition or by control kind.
    const auto roles = m_view.rolesOf(*this);
    if (roles.shown < 0)
        return false;
    const ComposedColumn *c = m_view.m_source == DataViewEngine::Source::Composed && roles.shown < int(m_view.m_composed.columns.size())
                                  ? &m_view.m_composed.columns[size_t(roles.shown)]
                                  : nullptr;
    return c && c->role == ComposedColumn::Role::LookupText && !c->lookupKey.isEmpty() &&
           (definition().control == ControlKind::DataCombo || m_kind.kind == ControlKind::DataCombo);
}

bool DvField::isStored() const
{
    // m_written must be set and the field must have a stored column. storedColumnOf is empty for
    // statements, recordsets, read-only queries and viewers, so fields there are never stored.
    return m_written && !m_view.storedColumnOf(*this).isEmpty();
}

bool DvField::editableNow() const
{
    // State 0 is browsing, 1 inserting (startNew) and 2 editing (the Edit command). The insert
    // lock applies only in state 1 and the update lock only in state 2, and a label is never
    // editable.
    const int state = m_view.m_state;
    if (state == 0 || m_kind.disabled || !isStored())
        return false;
    if (m_kind.kind == ControlKind::Label)
        return false;
    if (state == 1 && m_lockInsert)
        return false;
    if (state == 2 && m_lockUpdate)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// The engine

DataViewEngine::DataViewEngine(Connection &connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_model(std::make_unique<ListModel>(connection))
{
    // A function-local counter that only grows, so m_serial orders engines by creation. ID counts
    // only earlier-created engines when it numbers views with the same base.
    static quint64 serial = 0;
    m_serial = ++serial;
    liveEngines().append(this);
    // Row count decides which navigation commands are offered, so an insert from the model also
    // re-announces the commands.
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { Q_EMIT rowsInserted(first, last); Q_EMIT commandsChanged(); });
    // The model is given filterColumnsRefusal as its columns check. That text is non-empty when a
    // column the applied filter was chosen by is missing or retitled.
    m_model->setColumnsCheck([this] { return filterColumnsRefusal(); });
    // A failed read from the model is reported, and the current row is cleared to -1 before the
    // layout resets, so no stale row stays selected.
    connect(m_model.get(), &ListModel::databaseError, this, [this](const QString &message) {
        reportError(message);
        m_current = -1;
        Q_EMIT layoutReset();
    });
}

DataViewEngine::~DataViewEngine()
{
    // Done detaches master and details first. Removing the engine from liveEngines afterwards
    // stops the IDs of other views counting it; ID also skips engines already Done.
    Done();
    liveEngines().removeAll(this);
}

LookupResolver &DataViewEngine::resolver()
{
    // Created on first use from the connection, and store() builds its RowStore over this same
    // resolver, so both share one.
    if (!m_resolver)
        m_resolver = std::make_unique<LookupResolver>(m_connection);
    return *m_resolver;
}

RowStore &DataViewEngine::store()
{
    if (!m_store)
        m_store = std::make_unique<RowStore>(resolver());
    return *m_store;
}

void DataViewEngine::Done()
{
    // Can be called any number of times. It unlinks both ways: removes itself from its master's
    // details and clears each detail's master pointer, so neither side keeps a pointer to the
    // other. Clearing m_events stops further screen events, and most methods return early once
    // m_done is set.
    if (m_done)
        return;
    m_done = true;
    m_events = nullptr;
    m_state = 0;
    m_edit.clear();
    if (m_master)
        m_master->m_details.removeAll(this);
    for (const auto &d : m_details) {
        if (d)
            d->m_master = nullptr;
    }
    m_details.clear();
    m_master = nullptr;
}

void DataViewEngine::resetConfiguration()
{
    // Emitted before anything is cleared. Only the table name survives. Fields, procedures, sort,
    // filter, data source and the composed query go, and m_declaredFields becomes 0, so the next
    // read builds implicit fields.
    Q_EMIT configurationReset();
    const QString table = m_def.tableName;
    m_def = ViewDefinition();
    m_def.tableName = table;
    m_filterRowTest = {};
    m_filterApplied.clear();
    m_fields.clear();
    m_declaredFields = 0;
    m_insertSP.clear();
    m_updateSP.clear();
    m_deleteSP.clear();
    m_userSort.clear();
    m_hasDataSource = false;
    m_dataSource = ResultSet();
    m_composed = ComposedQuery();
    m_composedValid = false;
    m_source = Source::Composed;
    m_current = -1;
    m_state = 0;
    m_edit.clear();
    m_browseWrites.clear();
}

void DataViewEngine::setTableName(const QString &table)
{
    if (m_done)
        return;
    // A fresh engine only takes the name. Once a table was named or fields were declared, a new
    // table discards the whole configuration. Cached column kinds are cleared either way, since
    // they belong to the old source.
    const bool configured = !m_def.tableName.isEmpty() || !m_fields.empty();
    m_def.tableName = table;
    m_kindsRead.clear();
    if (configured)
        resetConfiguration();
    m_composedValid = false;
}

void DataViewEngine::setViewName(const QString &view)
{
    // A view of another database ("Dededizer.Dbo.vw_X", "Dededizer..vw_X") is named bare, and
    // its database goes to the connection's map of tables, as DefineDatabaseOfTables puts it:
    // the statement and the catalogue look-ups then name it with its database.
    QString name = view.trimmed();
    // Splits at the last dot: "Other..vw_X" gives the prefix "Other.." and the name "vw_X", and
    // "Other.Dbo.vw_X" gives "Other.Dbo.". A leading or trailing dot, brackets or a space leave
    // the name whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && dot + 1 < name.size() && !name.contains(u'[') && !name.contains(u' ')) {
        m_connection.DefineDatabaseOfTables(name.left(dot + 1), name.mid(dot + 1));
        name = name.mid(dot + 1);
    }
    m_def.viewName = name;
    m_kindsRead.clear();
    m_composedValid = false;
}

void DataViewEngine::setSQLWhere(const QString &condition, const QVariantList &params)
{
    m_def.sqlWhere = condition;
    m_def.sqlWhereParams = params;
}

void DataViewEngine::setSQLSelect(const QString &select, const QVariantList &params)
{
    // Column kinds are dropped only when the text changes, not when only parameters do. Setting a
    // statement also drops any recordset given by setDataSource, since compose prefers the
    // recordset.
    if (select != m_def.sqlSelect)
        m_kindsRead.clear();
    m_def.sqlSelect = select;
    m_def.sqlSelectParams = params;
    m_hasDataSource = false;
    m_composedValid = false;
}

void DataViewEngine::setFilterCondition(const QString &condition, const QVariantList &params, FilterRowTest rowTest,
                                        bool rowTestDecides)
{
    m_def.filterCondition = condition;
    m_def.filterParams = params;
    // A row test is kept only with a non-blank condition, and it decides only when one is kept.
    // Clearing m_filterApplied means a condition set here directly is never judged by
    // filterColumnsAway.
    m_filterRowTest = condition.trimmed().isEmpty() ? FilterRowTest() : std::move(rowTest);
    m_filterRowTestDecides = m_filterRowTest && rowTestDecides;
    m_filterApplied.clear();
}

void DataViewEngine::setFilter(const ComposedFilter &filter)
{
    // setFilter also records the columns the filter was chosen from and the column keys shown now.
    // filterColumnsAway compares later reads against them.
    setFilterCondition(filter.condition, filter.params, filter.rowTest, filter.rowTestDecides);
    if (filter.condition.trimmed().isEmpty())
        return;
    m_filterApplied = filter.columns;
    m_filterAppliedOver.clear();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_filterAppliedOver << m_model->columnKey(c);
}

QList<FilterColumn> DataViewEngine::filterColumnsAway(bool read) const
{
    // A filter column is away when its key is absent from the model, or its caption no longer
    // matches the one it was chosen by. With read true and the same keys as when applied, presence
    // alone is enough. Read true takes the model's header, read false the window's title
    // (shownCaption).
    QList<FilterColumn> away;
    if (m_filterApplied.isEmpty() || m_def.filterCondition.trimmed().isEmpty())
        return away;
    QStringList keys;
    for (int c = 0; c < m_model->columnCount(); ++c)
        keys << m_model->columnKey(c);
    // The grid keeps the titles the window gave the same columns; other columns are laid out
    // anew, under the captions the view gives them until the window titles them (the delay
    // report's `DelayRoz` is «اختلاف روز» in one kind, «اختلاف صدور رسيد و ثبت سيستمي» in
    // another; its `Shomareh` a document's number in one, a notice's in another).
    const bool sameColumns = keys == m_filterAppliedOver;
    for (const FilterColumn &f : m_filterApplied) {
        const int column = m_model->columnIndex(f.key);
        bool shown = column >= 0;
        if (shown && !(read && sameColumns)) {
            const QString caption = read ? m_model->headerData(column, Qt::Horizontal).toString() : shownCaption(column);
            shown = caption == f.caption;
        }
        if (!shown)
            away.append(f);
    }
    return away;
}

QString DataViewEngine::filterColumnsRefusal() const
{
    // Empty when every filter column is still shown, which lets the read go ahead.
    const QList<FilterColumn> away = filterColumnsAway(true);
    if (away.isEmpty())
        return {};
    // A column the run lacks first, by the caption the clerk chose it by; a column titled by its
    // name only (Latin) is not named.
    const auto lacking = std::find_if(away.begin(), away.end(), [this](const FilterColumn &f) { return m_model->columnIndex(f.key) < 0; });
    const QString caption = (lacking != away.end() ? *lacking : away.front()).caption.trimmed();
    // The caption is quoted only when it is non-blank and has no ASCII Latin letter. A caption
    // "KalaID" gets the general message, while a Persian caption is quoted.
    const bool named = !caption.isEmpty() && std::none_of(caption.begin(), caption.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
    return named ? QStringLiteral("ستون «%1» فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.").arg(caption)
                 : QStringLiteral("ستون يكي از شرطهاي فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.");
}

QList<FilterColumn> DataViewEngine::filterColumns() const
{
    QList<FilterColumn> columns;
    // No columns are offered after Done, before a successful compose, or for a recordset given by
    // setDataSource.
    if (m_done || !m_composedValid || m_source == Source::Rows)
        return columns;
    // One statement may return other columns from one read to the next (the kinds of a window
    // filling one session table): the kinds read are of the columns they were read from.
    QStringList keys;
    for (int c = 0; c < m_model->columnCount(); ++c)
        keys << m_model->columnKey(c);
    // A statement may return different columns between reads, so the kinds cache is reset whenever
    // the column keys differ from those it was read for.
    if (keys != m_kindsReadOf) {
        m_kindsRead.clear();
        m_kindsReadOf = keys;
    }
    // Maps the model's column type: bool and integers to Integer, decimal and double to Decimal,
    // and anything else, untyped columns included, to Text.
    auto kindOf = [this](int column) {
        switch (m_model->columnType(column)) {
        case DbType::Bool:
        case DbType::Int16:
        case DbType::Int32:
        case DbType::Int64:
            return FilterColumn::Kind::Integer;
        case DbType::Decimal:
        case DbType::Double:
            return FilterColumn::Kind::Decimal;
        default:
            return FilterColumn::Kind::Text;
        }
    };
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Hidden columns are not listed at all. A column hiddenInGrid reports is listed with
        // offered false.
        if (columnHidden(c))
            continue;
        FilterColumn f;
        f.key = m_model->columnKey(c);
        f.caption = shownCaption(c);
        f.offered = !(hiddenInGrid && hiddenInGrid(c));
        // With no composed columns, the filter refers to the result's own column names.
        if (m_source == Source::Select || m_composed.columns.empty()) {
            // A statement of the screen's own is filtered by its rows read, or, under a condition,
            // order or row limit of the screen's, as a derived table: by its column names either way.
            f.expression = bracketedName(f.key);
            f.kind = kindOf(c);
            if (f.kind == FilterColumn::Kind::Text)
                kindRead(c, f);
        } else {
            const ComposedColumn &cc = m_composed.columns[size_t(c)];
            const DvField *field = fieldOfColumn(c);
            switch (cc.role) {
            // A lookup column filters on the expression that produces its text, so the user's text
            // condition is applied to the referred table. Without one the column is skipped.
            case ComposedColumn::Role::LookupText:
                if (cc.lookupExpression.isEmpty())
                    continue;
                f.expression = cc.lookupExpression;
                f.kind = kindOf(c);
                break;
            // The shown text of a date or frame is not what is stored, so the filter runs on the
            // field's stored value column, qualified by the view's source.
            case ComposedColumn::Role::Text: {
                // A date is compared in its stored form; a frame by its stored number.
                const auto roles = field ? rolesOf(*field) : ColumnRoles();
                if (roles.value < 0 || !field)
                    continue;
                const ComposedColumn &value = m_composed.columns[size_t(roles.value)];
                f.expression = value.storedColumn.isEmpty() ? QString() : bracketedName(m_def.source()) + u'.' + bracketedName(value.storedColumn);
                if (f.expression.isEmpty())
                    continue;
                f.kind = isDate(field->definition().option) ? FilterColumn::Kind::Date : FilterColumn::Kind::Integer;
                break;
            }
            // An expression field filters on its parenthesised expression. A column field is
            // qualified by its own table or, without one, by the view's source.
            default: {
                if (!field)
                    continue;
                const FieldSpec &p = field->definition().parsed;
                if (p.kind == FieldSpec::Kind::Expression)
                    f.expression = u'(' + p.expression + u')';
                else
                    f.expression = bracketedName(p.source.table.isEmpty() ? m_def.source() : p.source.table) + u'.' +
                                   bracketedName(p.source.column);
                f.kind = isDate(field->definition().option) ? FilterColumn::Kind::Date : kindOf(c);
                if (f.kind == FilterColumn::Kind::Text)
                    kindRead(c, f);
                break;
            }
            }
        }
        columns.append(f);
    }
    return columns;
}

// Two paths. A statement read whole is judged by its rows later. A typed column keeps the kind set
// by the caller. Only untyped or text columns are judged from the values read and cached per key.
void DataViewEngine::kindRead(int column, FilterColumn &f) const
{
    // A statement read whole is filtered by the row test, which reads each value as what it is
    // on every read: its kind is not read, only asked of the rows read when a condition needs
    // it. Another list is compared in SQL, which compares texts as texts: only numbers of an
    // untyped column (the embedded server's computed columns: SQL Server's driver types them)
    // and Shamsi dates written whole, whose texts order as their days do, are read otherwise.
    if (m_source == Source::Select && m_composed.columns.empty()) {
        // The closure holds a guarded pointer and the column key, not its index, so it looks the
        // column up when it runs. It gives false once the view is gone or the column is missing.
        f.byRow = true;
        f.valuesAllOf = [view = QPointer<const DataViewEngine>(this), key = f.key](FilterColumn::Kind kind) {
            const int c = view ? view->m_model->columnIndex(key) : -1;
            return c >= 0 && filterValuesAllOf(kind, [&](int row) { return view->m_model->rawValue(row, c); },
                                               view->m_model->rowCount());
        };
        return;
    }
    const DbType type = m_model->columnType(column);
    if (type != DbType::Null && type != DbType::Text)
        return;
    auto known = m_kindsRead.constFind(f.key);
    FilterColumn::Kind kind = known != m_kindsRead.constEnd() ? *known : FilterColumn::Kind::Text;
    if (known == m_kindsRead.constEnd()) {
        // Judged by its first page: reading on would read a paged list whole.
        const PagedRows *paged = m_model->pagedRows();
        // At most one page of rows is examined. With 5000 rows and a page size of 200, only the
        // first 200 are judged.
        const int rows = std::min(m_model->rowCount(), paged ? paged->options().pageSize : PagedRows::Options().pageSize);
        const auto value = [this, column](int row) { return m_model->rawValue(row, column); };
        std::optional<FilterColumn::Kind> read = filterKindOfValues(value, rows);
        // nullopt means there was nothing to judge. Text values that are all written dates are
        // taken as Date.
        if (read == FilterColumn::Kind::Text && filterValuesWrittenDates(value, rows))
            read = FilterColumn::Kind::Date;
        kind = read.value_or(FilterColumn::Kind::Text);
        // Rows a filter kept tell nothing of those it did not, and a column with no value yet
        // tells nothing either: neither is kept.
        if (m_def.filterCondition.trimmed().isEmpty() && read)
            m_kindsRead.insert(f.key, kind);
    }
    f.kind = kind;
    // Only its texts of dates are compared as other than texts; an untyped column keeps the
    // text's operators, as a saved filter may use them, and may hold numbers where the rows
    // read showed none (FilterCondition.cpp, termSql).
    f.writtenDates = kind == FilterColumn::Kind::Date;
    // Dates and untyped columns are compared through their texts. Typed text columns keep plain
    // SQL comparison.
    f.byText = f.writtenDates || type == DbType::Null;
}

void DataViewEngine::setDataSource(const Recordset *rows)
{
    // A null recordset is ignored. The rows are taken in, and then the engine reads, raises the
    // grid properties and shows the current row, the same steps followMaster takes.
    if (m_done || !rows)
        return;
    m_dataSource = rows->rows();
    m_hasDataSource = true;
    m_composedValid = false;
    readRows({}, 0);
    raiseGridProperties();
    showRow(m_current);
}

QString DataViewEngine::ID() const
{
    // Keeps ASCII letters and digits, '_' and '.'; every other character becomes '_', so "Kala-1
    // x" gives "Kala_1_x".
    auto clean = [](const QString &text) {
        QString out;
        for (const QChar c : text)
            out += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'.' ? c : QChar(u'_');
        return out;
    };
    // A view is named by its table, else its view, else "Select" for a statement or recordset.
    QString what = !m_def.tableName.isEmpty() ? m_def.tableName
                   : !m_def.viewName.isEmpty() ? m_def.viewName
                                                : QStringLiteral("Select");
    const QString base = clean(m_screenName) + u'.' + clean(what) + u'.' + clean(m_settingId);
    // Views of one screen with the same base are told apart by their order of creation.
    int ordinal = 1;
    // Counts live, not-Done engines of the same screen and setting that were created earlier and
    // clean to the same source. Two views of one table get #1 and #2. If the first is Done, the
    // second becomes #1.
    for (const DataViewEngine *other : liveEngines()) {
        if (other == this || other->m_done || other->m_serial > m_serial || other->m_screenName != m_screenName ||
            other->m_settingId != m_settingId)
            continue;
        const QString otherWhat = !other->m_def.tableName.isEmpty() ? other->m_def.tableName
                                  : !other->m_def.viewName.isEmpty() ? other->m_def.viewName
                                                                      : QStringLiteral("Select");
        if (clean(otherWhat) == clean(what))
            ++ordinal;
    }
    return base + u'#' + QString::number(ordinal);
}

void DataViewEngine::setEditInGrid(bool on)
{
    // The setters from here to setCommandEnabled only record the setting and emit what its
    // listeners redraw. Grid editing resets the layout, and the others re-announce the commands.
    m_editInGrid = on;
    Q_EMIT layoutReset();
}

void DataViewEngine::setAccessRight(int mask)
{
    m_accessRight = mask;
    Q_EMIT commandsChanged();
}

void DataViewEngine::setOptions(int options)
{
    m_options = options;
    Q_EMIT commandsChanged();
}

void DataViewEngine::setCommandEnabled(int command, bool on)
{
    if (on)
        m_disabledCommands.remove(command);
    else
        m_disabledCommands.insert(command);
    Q_EMIT commandsChanged();
}

DvField &DataViewEngine::addField(const QString &text, const ControlDescription &kind, int option)
{
    // An option number fieldOptionFromInt rejects is taken as Shown.
    const auto parsedOption = fieldOptionFromInt(option);
    FieldDefinition &def = m_def.addField(text, parsedOption.value_or(FieldOption::Shown), kind.kind);
    (void)def;
    // Implicit fields of an earlier statement make way for the declared ones.
    m_fields.resize(size_t(m_declaredFields));
    auto field = std::make_unique<DvField>(*this, int(m_def.fields.size()) - 1);
    field->m_kind = kind;
    m_fields.push_back(std::move(field));
    m_declaredFields = int(m_fields.size());
    m_composedValid = false;
    return *m_fields.back();
}

DvField &DataViewEngine::addField(const QString &text, QObject *control, ControlKind controlKind, int option)
{
    ControlDescription kind;
    kind.kind = controlKind;
    DvField &f = addField(text, kind, option);
    f.setComponent(control);
    return f;
}

DvField *DataViewEngine::findField(const QString &name) const
{
    // Looks first by alias, in declaration order, then by the column an unqualified column field
    // stores. Expression fields and fields qualified by a table are found only by alias.
    const QString wanted = name.trimmed();
    for (const auto &f : m_fields) {
        if (sameName(f->Name(), wanted))
            return f.get();
    }
    // A field may also be found by the column it stores ("KalaID" for "KalaID as KalaID2").
    for (const auto &f : m_fields) {
        const FieldSpec &p = f->definition().parsed;
        if (p.kind != FieldSpec::Kind::Expression && p.source.table.isEmpty() && sameName(p.source.column, wanted))
            return f.get();
    }
    return nullptr;
}

DvField &DataViewEngine::field(const QString &name) const
{
    DvField *f = findField(name);
    if (!f)
        throw FieldNameError(name);
    return *f;
}

DvField *DataViewEngine::fieldAt(int number) const
{
    // Numbers are 1-based: 1 is the first field, and 0 or a number past the count gives null.
    if (number < 1 || number > int(m_fields.size()))
        return nullptr;
    return m_fields[size_t(number - 1)].get();
}

QString DataViewEngine::AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftField,
                                const QString &rightField)
{
    // Any join changes the query, so the composed one is dropped before the definition adds the
    // join.
    m_composedValid = false;
    return m_def.AddJoin(leftTable, kind, rightTable, leftField, rightField);
}

// Detaches from any previous master first. The link key is the master's composed key column, or
// failing that its table's primary key from the resolver. A lookup that throws leaves the key
// empty for findLinkColumn. m_masterColumn is cleared, so the link follows the master's current
// key.
void DataViewEngine::setParent(DataViewEngine *master)
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    if (!master)
        return;
    master->m_details.append(this);
    const QString masterKey = master->m_composedValid ? master->m_composed.keyColumn : QString();
    QString key = masterKey;
    if (key.isEmpty()) {
        try {
            key = master->resolver().primaryKey(master->m_def.tableName);
        } catch (const std::exception &) {
        }
    }
    m_def.masterLinkColumn = findLinkColumn(key, m_def);
    m_masterColumn.clear();
    m_composedValid = false;
}

void DataViewEngine::setParent(DataViewEngine *master, const QString &masterColumn, const QString &detailColumn)
{
    // A link the detail does not declare is refused before anything changes.
    const QString link = master ? findLinkColumn(detailColumn, m_def) : QString();
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    m_masterColumn = master ? masterColumn.trimmed() : QString();
    m_def.masterLinkColumn = link;
    if (master)
        master->m_details.append(this);
    m_composedValid = false;
}

// Null without a master. Without an explicit master column it is the master's current key, which
// is null for a new or absent row. Otherwise it is that column of the master's stored current row,
// null if the column is absent.
QVariant DataViewEngine::masterLinkValue() const
{
    if (!m_master)
        return {};
    if (m_masterColumn.isEmpty())
        return m_master->currentKey();
    if (!m_master->hasStoredCurrentRow())
        return {};
    const int column = m_master->m_model->columnIndex(m_masterColumn);
    return column >= 0 ? m_master->m_model->rawValue(int(m_master->m_current), column) : QVariant();
}

// ---------------------------------------------------------------------------------------
// Reading rows

void DataViewEngine::compose()
{
    // A recordset given by setDataSource wins over everything else. The model gets its rows
    // directly, no SQL runs, and nothing is stored.
    if (m_hasDataSource) {
        m_source = Source::Rows;
        m_composed = ComposedQuery();
        m_composed.readOnly = true;
        m_model->setRows(m_dataSource);
        return;
    }
    if (!m_def.sqlSelect.trimmed().isEmpty())
        m_source = Source::Select;
    else
        m_source = Source::Composed;
    // A user sort applies only to a composed source and comes before the view's own order. Sort
    // "[t].[Dsc] ASC" with order "Code" gives "[t].[Dsc] ASC, Code".
    if (m_userSort.isEmpty() || m_source != Source::Composed) {
        m_composed = composeQuery(m_def, resolver());
    } else {
        ViewDefinition sorted = m_def;
        sorted.sqlOrderBy = m_userSort + (m_def.sqlOrderBy.trimmed().isEmpty() ? QString() : u", "_qs + m_def.sqlOrderBy);
        m_composed = composeQuery(sorted, resolver());
    }
    // Rows of the screen's own statement are never stored.
    if (m_source == Source::Select)
        m_composed.readOnly = true;
    // The composer sets filterOnRows when the condition cannot go into the SQL. That needs a row
    // test, or the read stops with a configuration error naming both texts.
    if (m_composed.filterOnRows && !m_filterRowTest)
        throw ConfigurationError(QStringLiteral("SQLSelect \"%1\" is sent as it is; the condition \"%2\" cannot apply to it")
                                     .arg(m_def.sqlSelect.trimmed(), m_def.filterCondition));
    // The row test goes to the model only when the composer needs it or the caller said it
    // decides.
    if (m_source == Source::Select && m_composed.columns.empty()) {
        // A statement of the screen's own is read whole: it is small by nature, and an
        // "exec" cannot be paged.
        m_model->setQuery(m_composed.sql, m_composed.params, QString(),
                          m_composed.filterOnRows || m_filterRowTestDecides ? m_filterRowTest : FilterRowTest());
    } else {
        m_model->setQuery(m_composed, m_def.source());
        // A paged list is judged anew by the first page of each read no filter narrows, so
        // that rows stored since count.
        if (m_def.filterCondition.trimmed().isEmpty())
            m_kindsRead.clear();
    }
}

void DataViewEngine::rebuildImplicitFields()
{
    // Implicit fields exist only while no field is declared. Each result column becomes a field
    // named by its key, whose index is its column.
    m_fields.resize(size_t(m_declaredFields));
    m_implicitDefs.clear();
    if (m_declaredFields > 0)
        return;
    // A view with no declared field shows (and names) the result's columns; they are not
    // part of the configuration, so the next statement is composed as the screen set it.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        FieldDefinition def;
        def.parsed.text = m_model->columnKey(c);
        def.parsed.kind = FieldSpec::Kind::Column;
        def.parsed.source.column = m_model->columnKey(c);
        def.parsed.alias = m_model->columnKey(c);
        m_implicitDefs.push_back(def);
        auto field = std::make_unique<DvField>(*this, c);
        field->m_implicit = true;
        m_fields.push_back(std::move(field));
    }
}

// The order matters. Edits are dropped, then the engine composes, reads the first page, rebuilds
// fields and resets the layout. Only then is the current row chosen, so findKey sees the new rows.
// A compose failure leaves the model with no query, and readFirstPage still runs so a detail hold
// is forgotten.
bool DataViewEngine::readRows(const QVariant &keepKey, qint64 keepIndex)
{
    m_edit.clear();
    m_browseWrites.clear();
    m_state = 0;
    bool ok = true;
    try {
        // Without a stored master row the link is NULL, which no row equals: the detail keeps
        // its columns and shows no row.
        if (m_master)
            m_def.masterLinkValue = masterLinkValue();
        compose();
        m_composedValid = true;
    } catch (const ConfigurationError &e) {
        reportConfigurationError(e.message());
        ok = false;
    } catch (const DbError &e) {
        reportError(e.message());
        ok = false;
    }
    if (!ok) {
        m_composedValid = false;
        m_model->setNoQuery();
    }
    if (!readFirstPage(ok))
        ok = false;
    rebuildImplicitFields();
    Q_EMIT layoutReset();

    // The first row is the default, or -1 when empty. A key that is found overrides it, and a key
    // not found leaves the first row. An index alone is clamped to the last row after the exact
    // count: keepIndex 7 with 5 rows gives row 4.
    qint64 row = m_model->rowCount() > 0 ? 0 : -1;
    if (!dbvalue::isNull(keepKey)) {
        const qint64 found = findKey(keepKey, keepIndex);
        if (found >= 0)
            row = found;
    } else if (keepIndex > 0 && m_model->rowCount() > 0) {
        if (keepIndex >= m_model->rowCount())
            m_model->exactRowCount();
        row = std::min<qint64>(keepIndex, qint64(m_model->rowCount()) - 1);
    }
    m_current = row;
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT commandsChanged();
    return ok;
}

// Gives -1 without a key column. Otherwise it looks near the hint, then scans the rows counted so
// far, then takes the exact count and asks the paged source. For an unpaged list it scans again.
qint64 DataViewEngine::findKey(const QVariant &key, qint64 hint)
{
    const int keyColumn = m_model->columnIndex(m_composed.keyColumn);
    if (keyColumn < 0 || m_composed.keyColumn.isEmpty())
        return -1;
    // A re-read rarely moves a row far: its old place and the rows around it come first, so
    // keeping the current row deep in a long list costs a page, not a walk of the list.
    if (hint > 0) {
        constexpr qint64 kNear = 100;
        // When the window around the hint reaches past the rows counted, the exact count is taken
        // first so rows beyond it are searched.
        if (hint + kNear >= m_model->rowCount())
            m_model->exactRowCount();
        const qint64 rows = m_model->rowCount();
        // Alternates outward from the hint: 50, 50, 51, 49, 52, 48 and so on, up to 100 rows each
        // way, stopping at the list's ends.
        for (qint64 step = 0; step <= kNear; ++step) {
            for (const qint64 r : {hint + step, hint - step}) {
                if (r >= 0 && r < rows && sameValue(m_model->rawValue(int(r), keyColumn), key))
                    return r;
            }
        }
    }
    for (qint64 r = 0; r < m_model->rowCount(); ++r) {
        if (sameValue(m_model->rawValue(int(r), keyColumn), key))
            return r;
    }
    m_model->exactRowCount();
    if (PagedRows *paged = m_model->pagedRows()) {
        const int source = paged->columnIndex(m_composed.keyColumn);
        if (source >= 0)
            return paged->find(source, key, 0);
    }
    for (qint64 r = 0; r < m_model->rowCount(); ++r) {
        if (sameValue(m_model->rawValue(int(r), keyColumn), key))
            return r;
    }
    return -1;
}

bool DataViewEngine::hasSource() const
{
    // A view with no recordset, statement, table or view name has nothing to read. Refresh and the
    // list commands then do nothing.
    return m_hasDataSource || !m_def.sqlSelect.trimmed().isEmpty() || !m_def.source().trimmed().isEmpty();
}

// Returns true without reading when there is no source. With loadPK the current key is kept, and
// its index serves as the search hint. Otherwise the key is null and the index 0, so the first row
// becomes current.
bool DataViewEngine::Refresh(bool skipCombo, bool ignoreLoadPK)
{
    if (m_done)
        return false;
    if (!hasSource())
        return true;
    if (m_state != 0) {
        // An open edit is dropped without storing, as the command bar's Refresh is not offered then.
        m_edit.clear();
        setState(0);
    }
    if (!skipCombo)
        refreshCombos();
    const QVariant keep = m_loadPK && !ignoreLoadPK ? currentKey() : QVariant();
    const bool ok = readRows(keep, dbvalue::isNull(keep) ? 0 : m_current);
    raiseGridProperties();
    showRow(m_current);
    return ok;
}

bool DataViewEngine::sortByColumn(int column, bool descending)
{
    // Only for a composed, valid column, and only while this view and its details are idle. Each
    // sort replaces the last, so one column orders the list ahead of the view's own order.
    if (m_done || m_source != Source::Composed || m_composed.columns.empty() || column < 0 ||
        column >= int(m_composed.columns.size()) || !CanLostFocus())
        return false;
    const ComposedColumn &c = m_composed.columns[size_t(column)];
    QString item;
    switch (c.role) {
    case ComposedColumn::Role::LookupText:
        item = c.lookupExpression;
        break;
    case ComposedColumn::Role::Text: {
        // A date's text sorts by its day (the stored yymmdd, the century first, so 1399 comes
        // before 1400); a frame's by its stored number.
        const DvField *f = fieldOfColumn(column);
        const auto roles = f ? rolesOf(*f) : ColumnRoles();
        if (roles.value < 0)
            return false;
        const ComposedColumn &stored = m_composed.columns[size_t(roles.value)];
        if (isDate(f->definition().option) && !stored.storedColumn.isEmpty()) {
            m_userSort = shamsi::storedDateOrder(
                bracketedName(m_def.source()) + u'.' + bracketedName(stored.storedColumn), descending);
            Refresh(true, false);
            return true;
        }
        return sortByColumn(roles.value, descending);
    }
    default:
        item = c.storedColumn.isEmpty() ? bracketedName(c.key) : bracketedName(m_def.source()) + u'.' + bracketedName(c.storedColumn);
        break;
    }
    // Empty only for a lookup column without an expression, which cannot be sorted.
    if (item.isEmpty())
        return false;
    m_userSort = item + (descending ? u" DESC"_qs : u" ASC"_qs);
    Refresh(true, false);
    return true;
}

QString DataViewEngine::Sql() const
{
    return m_composed.sql;
}

// Asks for the exact count, which may read past the pages shown so far.
qint64 DataViewEngine::DataRows()
{
    if (m_done)
        return 0;
    return m_model->exactRowCount();
}

qint64 DataViewEngine::shownRowCount() const
{
    // A new row being inserted counts as one more, placed after the stored rows: with 10 rows,
    // inserting gives 11 shown and the new row at index 10.
    return m_model->rowCount() + (m_state == 1 ? 1 : 0);
}

qint64 DataViewEngine::newRowIndex() const
{
    return m_state == 1 ? m_model->rowCount() : -1;
}

QString DataViewEngine::storedKeyColumn() const
{
    // Empty when there is no composed key column or it is not a stored column. Insert, update,
    // delete and the read hold all need a non-empty one.
    if (const ComposedColumn *c = m_composed.column(m_composed.keyColumn); c && !c->storedColumn.isEmpty())
        return c->storedColumn;
    return {};
}

QVariant DataViewEngine::currentKey() const
{
    // Null with no current row, while inserting, or without a key column. masterLinkValue and
    // commandOffered rely on that.
    if (m_current < 0 || m_state == 1 || m_composed.keyColumn.isEmpty())
        return {};
    const int column = m_model->columnIndex(m_composed.keyColumn);
    return column >= 0 ? m_model->rawValue(int(m_current), column) : QVariant();
}

bool DataViewEngine::hasStoredCurrentRow() const
{
    return m_current >= 0 && m_current < m_model->rowCount() && m_state != 1;
}

// Recursive, so an edit open in any descendant detail keeps this view from moving or sorting.
bool DataViewEngine::detailsIdle() const
{
    for (const auto &d : m_details) {
        if (d && (d->m_state != 0 || !d->detailsIdle()))
            return false;
    }
    return true;
}

bool DataViewEngine::CanLostFocus() const
{
    return m_state == 0 && detailsIdle();
}

// Moving to the current row succeeds without reshowing it. A move is refused while anything is
// being edited or when the row is out of range.
bool DataViewEngine::moveTo(qint64 row)
{
    if (m_done || row == m_current)
        return !m_done;
    if (!CanLostFocus() || row < 0 || row >= m_model->rowCount())
        return false;
    showRow(row);
    return true;
}

// ---------------------------------------------------------------------------------------
// Values

DataViewEngine::ColumnRoles DataViewEngine::rolesOf(const DvField &field) const
{
    // For a composed source each column of the query names its field. A Value column gives the
    // stored value and a LookupText or Text column the shown text. Other sources have only a value
    // column, found by the field's name.
    ColumnRoles roles;
    if (m_source == Source::Composed && !m_composed.columns.empty()) {
        for (size_t c = 0; c < m_composed.columns.size(); ++c) {
            const ComposedColumn &col = m_composed.columns[c];
            if (col.field != field.index())
                continue;
            if (col.role == ComposedColumn::Role::Value)
                roles.value = int(c);
            else if (col.role == ComposedColumn::Role::LookupText || col.role == ComposedColumn::Role::Text)
                roles.shown = int(c);
        }
        return roles;
    }
    roles.value = m_model->columnIndex(field.Name());
    return roles;
}

QString DataViewEngine::storedColumnOf(const DvField &field) const
{
    // Empty for statements, recordsets, read-only queries and viewers, so edits there are keyed by
    // the field's name and never reach storedValues.
    if (m_source != Source::Composed || m_composed.readOnly || m_viewer)
        return {};
    const auto roles = rolesOf(field);
    if (roles.value < 0 || roles.value >= int(m_composed.columns.size()))
        return {};
    return m_composed.columns[size_t(roles.value)].storedColumn;
}

QVariant DataViewEngine::rawCell(qint64 row, int column) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->rawValue(int(row), column);
}

QVariant DataViewEngine::storedFieldValue(const DvField &field, qint64 row) const
{
    const auto roles = rolesOf(field);
    return roles.value >= 0 ? rawCell(row, roles.value) : QVariant();
}

// In an edit the buffer wins. While inserting, a field not in the buffer is null, never the
// current row's value. While browsing, writes made on the row win. Buffers are keyed by stored
// column in lower case, so two fields that store one column share a value.
QVariant DataViewEngine::fieldValue(const DvField &field) const
{
    if (m_done)
        return {};
    const QString column = storedColumnOf(field);
    const QString key = (column.isEmpty() ? field.Name() : column).toLower();
    if (m_state != 0) {
        if (m_edit.contains(key))
            return m_edit.value(key);
        if (m_state == 1)
            return {};
    } else if (m_browseWrites.contains(key)) {
        return m_browseWrites.value(key);
    }
    return storedFieldValue(field, m_current);
}

void DataViewEngine::writeFieldValue(DvField &field, const QVariant &value, bool byUser)
{
    if (m_done)
        return;
    // Dates are put into stored form after an empty text becomes null. A date typed as spaces ends
    // up null too.
    QVariant v = normalisedInput(value);
    if (isDate(field.definition().option) && !dbvalue::isNull(v))
        v = normalisedInput(storedDateForm(v));
    const QString column = storedColumnOf(field);
    const QString key = (column.isEmpty() ? field.Name() : column).toLower();
    if (m_state != 0) {
        m_edit.insert(key, v);
    } else {
        // Browse writes belong to one row. A write on a row other than the last one written
        // discards the earlier writes.
        if (!sameValue(m_browseKey, currentKey()))
            m_browseWrites.clear();
        m_browseKey = currentKey();
        m_browseWrites.insert(key, v);
    }
    // Repaints the row that shows the value, the new row's index while inserting. Programmatic
    // writes also tell bound controls.
    if (m_current >= 0)
        Q_EMIT rowChanged(m_state == 1 ? newRowIndex() : m_current);
    if (!byUser)
        Q_EMIT valuesChanged();
}

void DataViewEngine::userEdited(DvField &field, const QVariant &value)
{
    writeFieldValue(field, value, true);
}

// The lookup text read with the current row, given only while the field's value still equals the
// stored one. After the key is edited there is no stored text, so the caller must look it up.
QString DataViewEngine::storedLookupText(const DvField &field) const
{
    const auto roles = rolesOf(field);
    if (m_current < 0 || roles.shown < 0 || m_source != Source::Composed ||
        m_composed.columns[size_t(roles.shown)].role != ComposedColumn::Role::LookupText)
        return {};
    const QVariant value = field.Value();
    if (dbvalue::isNull(value) || !sameValue(value, storedFieldValue(field, m_current)))
        return {};
    return dbvalue::toText(rawCell(m_current, roles.shown));
}

// Null shows empty. A stored date "000105" shows as "00/01/05", and a text isStoredDate rejects
// shows as it is. A frame shows the option at the number's position, or empty.
QString DataViewEngine::fieldText(const DvField &field, const QVariant &value) const
{
    if (dbvalue::isNull(value))
        return {};
    const FieldDefinition &def = field.definition();
    if (isDate(def.option)) {
        const QString s = storedDateForm(value);
        if (isStoredDate(s))
            return s.left(2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 2);
        return s;
    }
    if (def.control == ControlKind::Frame || field.m_kind.kind == ControlKind::Frame) {
        bool ok = false;
        const qint64 n = dbvalue::toText(value).toLongLong(&ok);
        const int position = ok ? field.m_kind.optionPosition(n, field.m_optionBase) : -1;
        return position >= 0 ? field.m_kind.options.value(position) : QString();
    }
    const auto roles = rolesOf(field);
    // A lookup key shows the loaded list's text first, then the stored text if the key is
    // unchanged, else nothing.
    if (roles.shown >= 0 && m_source == Source::Composed &&
        m_composed.columns[size_t(roles.shown)].role == ComposedColumn::Role::LookupText) {
        // An edited key shows the text of the list entry it names, at once.
        for (const ComboEntry &e : field.m_comboList) {
            if (sameValue(e.key, value))
                return e.text;
        }
        if (sameValue(value, storedFieldValue(field, m_current)))
            return dbvalue::toText(rawCell(m_current, roles.shown));
        return {};
    }
    if (!field.m_format.isEmpty()) {
        if (const auto d = dbvalue::toDecimal(value)) {
            // "#,###" and its kin: digits grouped by thousands, fraction kept as stored.
            if (field.m_format.contains(u',')) {
                const QString plain = d->toString();
                const bool negative = plain.startsWith(u'-');
                QString whole = negative ? plain.mid(1) : plain;
                QString fraction;
                if (const qsizetype dot = whole.indexOf(u'.'); dot >= 0) {
                    fraction = whole.mid(dot);
                    whole = whole.left(dot);
                }
                for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
                    whole.insert(i, u',');
                return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
            }
        }
    }
    return dbvalue::toText(value);
}

// On the row being inserted or edited, or on the current row with browse writes, field columns
// show the buffered values. Other cells of the new row are empty, and the rest are read from the
// model.
QVariant DataViewEngine::cellValue(qint64 row, int column)
{
    if (m_done || column < 0 || column >= m_model->columnCount())
        return {};
    DvField *f = fieldOfColumn(column);
    const bool editedRow = (m_state == 1 && row == newRowIndex()) || (m_state == 2 && row == m_current) ||
                           (m_state == 0 && row == m_current && !m_browseWrites.isEmpty());
    if (editedRow && f && m_source == Source::Composed && !m_composed.columns.empty()) {
        const ComposedColumn &c = m_composed.columns[size_t(column)];
        if (c.role == ComposedColumn::Role::Value)
            return fieldValue(*f);
        if (c.role == ComposedColumn::Role::LookupText || c.role == ComposedColumn::Role::Text)
            return fieldText(*f, fieldValue(*f));
    }
    if (row == newRowIndex())
        return {};
    return rawCell(row, column);
}

// A Text column is always computed from the field's value, buffered on the edited row and stored
// elsewhere. A formatted Value column is run through fieldText.
QString DataViewEngine::cellText(qint64 row, int column)
{
    if (m_done || column < 0 || column >= m_model->columnCount())
        return {};
    DvField *f = fieldOfColumn(column);
    if (m_source == Source::Composed && !m_composed.columns.empty() && f) {
        const ComposedColumn &c = m_composed.columns[size_t(column)];
        if (c.role == ComposedColumn::Role::Text) {
            const bool editedRow = (m_state == 1 && row == newRowIndex()) || (m_state != 1 && row == m_current);
            const QVariant value = editedRow ? fieldValue(*f) : storedFieldValue(*f, row);
            return fieldText(*f, value);
        }
        if (c.role == ComposedColumn::Role::Value && !f->m_format.isEmpty())
            return fieldText(*f, cellValue(row, column));
    }
    const QVariant v = cellValue(row, column);
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v);
}

// The screen's event runs under guarded, so a handler that throws is reported and
// gridPropertiesSet is still emitted.
void DataViewEngine::raiseGridProperties()
{
    guarded([&] { if (m_events) m_events->GetGridProperties(); });
    Q_EMIT gridPropertiesSet();
}

// Besides columns the model hides, only decimal key columns of a composed source may be hidden. A
// field with a control, a component, a non-Shown option or keyShown stays visible. The key option
// callback is asked last.
bool DataViewEngine::columnHidden(int column) const
{
    if (m_model->isColumnHidden(column))
        return true;
    if (!m_keyOption || m_source != Source::Composed)
        return false;
    const auto same = [](const QString &a, const QString &b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // Serial keys (decimals with a site fraction): the table's own key, and in a detail the
    // column that holds its master's. A key that is a code (a transaction type's number)
    // is read by users and stays.
    if (m_model->columnType(column) != DbType::Decimal)
        return false;
    bool serial = false;
    if (const DvField *f = fieldOfColumn(column)) {
        if (f->kind().kind != ControlKind::None || f->definition().option != FieldOption::Shown || f->Component() ||
            f->keyShown())
            return false;
        const QString stored = storedColumnOf(*f);
        // Serial columns are the view's key column and, in a detail, the column that stores the
        // master link.
        serial = same(m_model->columnKey(column), m_composed.keyColumn) || same(stored, m_def.masterLinkColumn);
    } else {
        serial = same(m_model->columnKey(column), m_composed.keyColumn);
    }
    return serial && m_keyOption() != 0;
}

QString DataViewEngine::columnCaption(int column) const
{
    // A field's own caption titles its shown column. It titles its value column only when there is
    // no shown column or that column is hidden.
    if (DvField *f = fieldOfColumn(column); f && f->m_captionSet) {
        const auto roles = rolesOf(*f);
        const bool shownColumn = roles.shown == column || (roles.shown < 0 || columnHidden(roles.shown));
        if (shownColumn)
            return f->m_caption;
    }
    return m_model->headerData(column, Qt::Horizontal).toString();
}

QString DataViewEngine::shownCaption(int column) const
{
    // The window's title for the column wins when it is not blank; otherwise the engine's caption.
    const QString shown = shownTitle ? shownTitle(column) : QString();
    return shown.trimmed().isEmpty() ? columnCaption(column) : shown;
}

// A composed column names its field by index. Other sources match the column's key through
// findField, aliases first.
DvField *DataViewEngine::fieldOfColumn(int column) const
{
    if (column < 0 || column >= m_model->columnCount())
        return nullptr;
    if (m_source == Source::Composed && !m_composed.columns.empty()) {
        const int f = m_composed.columns[size_t(column)].field;
        return f >= 0 && f < int(m_fields.size()) ? m_fields[size_t(f)].get() : nullptr;
    }
    return findField(m_model->columnKey(column));
}

// Every field is listed by name, then each stored column not already a name. For "KalaID as
// KalaID2" both KalaID2 and KalaID are present with one value.
FieldValues DataViewEngine::currentValues(bool) const
{
    FieldValues values;
    for (const auto &f : m_fields)
        values.set(f->Name(), fieldValue(*f));
    // Stored columns are also found by their own name (a field "KalaID as KalaID2").
    for (const auto &f : m_fields) {
        const QString column = storedColumnOf(*f);
        if (!column.isEmpty() && !values.contains(column))
            values.set(column, fieldValue(*f));
    }
    return values;
}

// Each stored column appears once, from the first field storing it, and only if that field is
// written. The composer's key column is added last: from the edit buffer for a new row (startNew
// may have set the site identifier), else the current key.
RowValues DataViewEngine::storedValues() const
{
    RowValues values;
    QSet<QString> seen;
    for (const auto &f : m_fields) {
        const QString column = storedColumnOf(*f);
        if (column.isEmpty() || seen.contains(column.toLower()))
            continue;
        seen.insert(column.toLower());
        if (f->Written())
            values.append({column, fieldValue(*f), isDate(f->definition().option)});
    }
    // The key column the composer added (no field shows it).
    for (const ComposedColumn &c : m_composed.columns) {
        if (c.role == ComposedColumn::Role::Key && !c.storedColumn.isEmpty() && !seen.contains(c.storedColumn.toLower())) {
            const QString key = c.storedColumn.toLower();
            values.append({c.storedColumn, m_state == 1 ? m_edit.value(key) : currentKey()});
            seen.insert(key);
        }
    }
    return values;
}

// ---------------------------------------------------------------------------------------
// Combo lists

void DataViewEngine::refreshCombos()
{
    // Composes first if needed. A failure here returns quietly, as readRows reports it. For each
    // combo field the screen's BindDBComponent may set m_ignoreDefault to load the list itself, so
    // the flag is reset before and after each field.
    if (m_done)
        return;
    if (!m_composedValid) {
        try {
            compose();
            m_composedValid = true;
            rebuildImplicitFields();
        } catch (const ConfigurationError &) {
            return;  // reading the rows reports it
        } catch (const DbError &) {
            return;
        }
    }
    for (const auto &f : m_fields) {
        if (!f->hasComboList())
            continue;
        m_ignoreDefault = false;
        QObject *component = f->Component();
        guarded([&] { if (m_events) m_events->BindDBComponent(component); });
        const bool skip = m_ignoreDefault;
        m_ignoreDefault = false;
        if (!skip)
            loadComboList(*f);
    }
}

void DataViewEngine::loadComboList(DvField &field)
{
    if (m_done)
        return;
    // Only a configuration error from composing is reported here, and then no list is loaded.
    if (!m_composedValid) {
        try {
            compose();
            m_composedValid = true;
        } catch (const ConfigurationError &e) {
            reportConfigurationError(e.message());
            return;
        }
    }
    if (!field.hasComboList())
        return;
    const auto roles = rolesOf(field);
    const ComposedColumn &c = m_composed.columns[size_t(roles.shown)];
    // The list reads the referred table under the alias the view's query gives it, so a
    // ComboWhereCondition written with that alias ("aVemak2.IsActive = 1") holds here too.
    QString sql = QStringLiteral("SELECT ") + bracketedName(c.lookupName) + u'.' + bracketedName(c.lookupKey) +
                  QStringLiteral(" AS [key], ") + c.lookupExpression + QStringLiteral(" AS [text] FROM ") +
                  m_connection.databaseOfTable(c.lookupTable) + bracketedName(c.lookupTable) + QStringLiteral(" AS ") +
                  bracketedName(c.lookupName);
    // The where condition is wrapped in parentheses. The order clause is appended as written.
    if (!field.m_comboWhere.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + field.m_comboWhere + u')';
    if (!field.m_comboOrder.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + field.m_comboOrder;
    QList<ComboEntry> list;
    try {
        // Column 0 is the key and column 1 the text. A failed read is reported, and the field
        // keeps its previous list.
        const Recordset rows = m_connection.Execute(sql, field.m_comboParams);
        const ResultSet &rs = rows.rows();
        for (int r = 0; r < rs.rowCount(); ++r)
            list.append(ComboEntry{rs.rows[r].value(0), dbvalue::toText(rs.rows[r].value(1))});
    } catch (const DbError &e) {
        reportError(e.message());
        return;
    }
    field.m_comboList = list;
    Q_EMIT comboListChanged(&field);
}

// ---------------------------------------------------------------------------------------
// Showing rows and state

void DataViewEngine::setState(int state)
{
    // Listeners are told of the state, then of the edit state for controls, then of the commands,
    // in that order.
    m_state = state;
    Q_EMIT stateChanged(state);
    Q_EMIT editStateApplied(state);
    Q_EMIT commandsChanged();
}

// fetched is false while inserting or with no row, so the screen knows whether the values come
// from a stored row.
void DataViewEngine::raiseFill()
{
    const FieldValues clip = currentValues(false);
    const bool fetched = hasStoredCurrentRow();
    guarded([&] { if (m_events) m_events->FillDetailsWithData(clip, fetched); });
}

// An out-of-range row becomes -1. Browse writes are dropped when the key differs from the one they
// were made on. currentRowChanged fires only on a real move. Details always re-read for the row
// now current.
void DataViewEngine::showRow(qint64 row, bool raise)
{
    if (m_done)
        return;
    const qint64 before = m_current;
    m_current = row >= 0 && row < m_model->rowCount() ? row : -1;
    if (!sameValue(m_browseKey, currentKey()))
        m_browseWrites.clear();
    if (before != m_current)
        Q_EMIT currentRowChanged(m_current);
    Q_EMIT valuesChanged();
    Q_EMIT commandsChanged();
    if (raise)
        raiseFill();
    refreshDetails();
}

// While this view is in its after-store phase, each detail's errors are phrased as "stored but not
// re-read". Restore puts back the detail's own phase on leaving, even on an exception, since
// std::exchange runs as the guard is built.
void DataViewEngine::refreshDetails()
{
    for (const auto &d : m_details) {
        if (!d || d->m_done)
            continue;
        // Read again after this view's stored write: the detail's refusal is not the write's.
        struct Restore {
            QPointer<DataViewEngine> view;
            AfterStore was;
            ~Restore()
            {
                if (view)
                    view->m_afterStore = was;
            }
        } restore{d, std::exchange(d->m_afterStore, m_afterStore == AfterStore::None ? d->m_afterStore : AfterStore::Rows)};
        d->followMaster();
    }
}

// Re-reads with no row to keep, so the detail shows its first row for the new master row.
void DataViewEngine::followMaster()
{
    readRows({}, 0);
    raiseGridProperties();
    showRow(m_current);
}

// The buffer starts from the defaults of stored fields. When two fields store one column, the
// first non-null default wins. The master link is written afterwards, so it overrides any default.
void DataViewEngine::startNew()
{
    m_edit.clear();
    for (const auto &f : m_fields) {
        const QString column = storedColumnOf(*f);
        if (column.isEmpty())
            continue;
        QVariant v = normalisedInput(f->m_default);
        if (isDate(f->definition().option) && !dbvalue::isNull(v))
            v = normalisedInput(storedDateForm(v));
        const QString key = column.toLower();
        if (!m_edit.contains(key) || dbvalue::isNull(m_edit.value(key)))
            m_edit.insert(key, v);
    }
    if (m_master && !m_def.masterLinkColumn.isEmpty())
        m_edit.insert(m_def.masterLinkColumn.toLower(), masterLinkValue());
    // A key without a default starts as the connection's site identifier, so the key
    // trigger gives it the next serial of the site.
    if (!storedKeyColumn().isEmpty() && m_connection.createSetSNTrigger()) {
        const QString key = storedKeyColumn().toLower();
        if (dbvalue::isNull(m_edit.value(key)))
            m_edit.insert(key, dbvalue::fromDecimal(m_connection.identifier()));
    }
    // The new row appears after the stored rows and becomes current, while m_current keeps the row
    // shown before for Abort.
    setState(1);
    Q_EMIT rowsInserted(newRowIndex(), newRowIndex());
    Q_EMIT currentRowChanged(newRowIndex());
    Q_EMIT valuesChanged();
    // A new master row has no key yet: its details show no row until it is stored.
    refreshDetails();
}

// ---------------------------------------------------------------------------------------
// Commands

template <class F>
bool DataViewEngine::guarded(F &&handler)
{
    // Turns the engine's exceptions into reported messages and gives false. Specific types are
    // caught before std::exception, and anything not derived from std::exception passes through.
    try {
        handler();
        return true;
    } catch (const FieldNameError &e) {
        reportError(QStringLiteral("فيلد «%1» در اين فرم تعريف نشده است").arg(e.name()));
    } catch (const DbError &e) {
        reportError(e.message());
    } catch (const ConfigurationError &e) {
        reportConfigurationError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    return false;
}

namespace {

// A failure of a command's later part once its write was stored: said first that the write
// stands, then what did not follow, with the cause alone (refusalCause).
QString failedAfterStore(bool rows, const QString &message)
{
    // The cause is made to end with a period. rows true says the data was not re-read and asks for
    // Refresh; otherwise it says the screen's next step was not done.
    QString cause = refusalCause(message).trimmed();
    if (!cause.endsWith(u'.'))
        cause += u'.';
    const QString stored = QStringLiteral("اين تغيير ذخيره شد؛ آن را دوباره وارد نكنيد. ");
    if (rows)
        return stored + QStringLiteral("اما اطلاعات پس از آن دوباره خوانده نشد: %1 "
                                       "براي ديدن آنچه ذخيره شده است «بازخواني» را بزنيد.")
                            .arg(cause);
    return stored + QStringLiteral("اما كار بعدي اين صفحه پس از ذخيره انجام نشد: %1").arg(cause);
}

}  // namespace

// The technical text is logged under this view's ID before the user's message is made from it.
void DataViewEngine::reportConfigurationError(const QString &technical) const
{
    reportError(loggedConfigurationError(technical, ID()));
}

void DataViewEngine::reportError(const QString &message) const
{
    // The phrase depends on m_afterStore: None reports the message as is, Rows and ScreenSteps
    // report it as a failure after a stored write. An errorReporter callback takes it when set;
    // otherwise a right-aligned box shows it.
    const QString told = m_afterStore == AfterStore::None ? message : failedAfterStore(m_afterStore == AfterStore::Rows, message);
    if (errorReporter)
        errorReporter(told);
    // A change stored with a later step failed is no refusal: the warning's icon, not the stop's.
    else
        os::messageBox(told, (m_afterStore == AfterStore::None ? os::MbCritical : os::MbExclamation) | os::MbRightAlign | os::MbRtlReading,
                       title());
}

namespace {
// One handler for the whole process; a view's own printHook is used in its place.
std::function<void(DataViewEngine &)> &defaultPrintHandler()
{
    static std::function<void(DataViewEngine &)> handler;
    return handler;
}
}  // namespace

void DataViewEngine::setDefaultPrintHandler(std::function<void(DataViewEngine &)> handler)
{
    defaultPrintHandler() = std::move(handler);
}

void DataViewEngine::PrintGrid()
{
    if (printHook)
        printHook(*this);
    else if (defaultPrintHandler())
        defaultPrintHandler()(*this);
}

QString DataViewEngine::title() const
{
    return titleProvider ? titleProvider() : QString();
}

// Save and Abort are allowed when either New or Edit is. Navigation and unknown commands need no
// option bit.
int optionBitOf(int command)
{
    switch (command) {
    case CmdNew:
        return OptNew;
    case CmdEdit:
        return OptEdit;
    case CmdDelete:
        return OptDelete;
    case CmdSave:
    case CmdAbort:
        return OptNew | OptEdit;
    case CmdRefresh:
        return OptRefresh;
    case CmdPrint:
        return OptPrint;
    case CmdFilter:
        return OptFilter;
    case CmdFind:
        return OptFind;
    case CmdClose:
        return OptClose;
    default:
        return 0;
    }
}

// Writing needs a composed, writable table source, with no viewer, view name, statement or
// recordset, on a connection that is not view-only. Access bits 1, 2 and 4 allow New, Edit and
// Delete. The bar also obeys m_options, and CommandEnabled has the last word.
bool DataViewEngine::commandOffered(int command, bool fromBar) const
{
    if (m_done)
        return false;
    const bool browsing = m_state == 0;
    const bool writable = !m_viewer && m_source == Source::Composed && !m_composed.readOnly &&
                          m_def.viewName.isEmpty() && m_def.sqlSelect.trimmed().isEmpty() && !m_hasDataSource &&
                          !m_connection.isViewOnly();
    auto bit = [&](int b) { return !fromBar || (m_options & b) != 0; };
    bool offered = false;
    switch (command) {
    case CmdNew:
        // A new detail row needs a stored master row to link to.
        offered = browsing && writable && bit(OptNew) && (m_accessRight & 1) &&
                  (!m_master || m_master->hasStoredCurrentRow());
        break;
    case CmdEdit:
        offered = browsing && writable && bit(OptEdit) && (m_accessRight & 2) && hasStoredCurrentRow();
        break;
    case CmdDelete:
        offered = browsing && writable && bit(OptDelete) && (m_accessRight & 4) && hasStoredCurrentRow();
        break;
    case CmdSave:
    case CmdAbort:
        offered = !browsing && (!fromBar || (m_options & (OptNew | OptEdit)));
        break;
    case CmdRefresh:
    case CmdPrint:
    case CmdFilter:
    case CmdFind:
        offered = browsing && bit(optionBitOf(command));
        break;
    case CmdClose:
        offered = bit(OptClose);
        break;
    case CmdFirst:
    case CmdPrev:
        // The navigation commands need browsing and idle details. Next and Last are judged against
        // the rows counted so far.
        offered = browsing && CanLostFocus() && m_current > 0;
        break;
    case CmdNext:
    case CmdLast:
        offered = browsing && CanLostFocus() && m_current >= 0 && m_current + 1 < m_model->rowCount();
        break;
    default:
        return false;
    }
    return offered && CommandEnabled(command);
}

// One command at a time: a command arriving while another runs is refused. CycleEnd runs on every
// exit. It clears the cycle, then runs a FetchCurRecord asked for during it, phrased as
// after-store if a write was stored, and finally clears the phase.
bool DataViewEngine::runCommand(int command, bool fromBar)
{
    if (m_done || m_inCycle)
        return false;
    if (!commandOffered(command, fromBar))
        return false;
    m_inCycle = true;
    struct CycleEnd {
        DataViewEngine *view;
        ~CycleEnd()
        {
            view->m_inCycle = false;
            view->m_reportedState = -1;
            if (view->m_afterStore != AfterStore::None)
                view->m_afterStore = AfterStore::Rows;
            if (std::exchange(view->m_fetchAfterCycle, false)) {
                try {
                    view->FetchCurRecord();
                } catch (const std::exception &e) {
                    view->reportError(QString::fromStdString(e.what()));
                }
            }
            view->m_afterStore = AfterStore::None;
        }
    } cycleEnd{this};

    // CommandClick may cancel, or set m_ignoreDefault to take the command over so that only
    // AfterCommandClick follows. A handler that throws counts as a cancel. A handler that closes
    // the view stops the command.
    bool cancel = false;
    m_ignoreDefault = false;
    if (!guarded([&] { if (m_events) m_events->CommandClick(command, cancel); }) || cancel)
        return false;
    const bool takenOver = m_ignoreDefault;
    m_ignoreDefault = false;
    if (m_done)
        return false;

    auto after = [&] {
        guarded([&] { if (m_events) m_events->AfterCommandClick(command); });
        return true;
    };
    if (takenOver)
        return after();

    switch (command) {
    case CmdNew:
        startNew();
        raiseFill();
        return after();
    // Browse writes made on this row are kept, the row is read again, and the state guard is
    // asked. Writes the screen made while the re-read showed the row are added over the kept ones.
    // The values read become the edit base for the update.
    case CmdEdit: {
        // Values written while browsing this row go into the edit.
        QHash<QString, QVariant> carried;
        if (sameValue(m_browseKey, currentKey()))
            carried = m_browseWrites;
        m_browseWrites.clear();
        if (!rereadCurrentRow())
            return false;
        if (m_guard.active() && !m_guard.allowsEdit(shownState())) {
            reportError(m_guard.refusal());
            return false;
        }
        carried.insert(m_browseWrites);  // what the screen wrote on showing the row again
        m_browseWrites.clear();
        m_edit = carried;
        m_editBase = readValues(m_current);
        setState(2);
        return after();
    }
    case CmdSave:
        if (!saveRow(command))
            return false;
        return after();
    case CmdDelete:
        if (!deleteRow(command))
            return false;
        return after();
    // Dropping a new row removes the extra row from the layout. The current row is clamped into
    // the stored rows: with 3 rows, -1 becomes 0.
    case CmdAbort: {
        const bool wasNew = m_state == 1;
        m_edit.clear();
        setState(0);
        if (wasNew) {
            Q_EMIT layoutReset();
            m_current = m_model->rowCount() > 0 ? std::min<qint64>(std::max<qint64>(m_current, 0), m_model->rowCount() - 1) : -1;
        }
        showRow(m_current);
        return after();
    }
    case CmdRefresh:
        Refresh(false, false);
        return after();
    case CmdPrint:
    case CmdFilter:
    case CmdFind:
    // Print, Filter and Find with no source run only the screen's events. Close always reaches its
    // hook.
    case CmdClose: {
        // Without a source there are no rows to print, filter or search: the screen's events
        // run (a window may run its report on any command of its view), the view does nothing.
        if (command != CmdClose && !hasSource())
            return after();
        // The other parts of the program do these: the grid print, the filter form, the form.
        if (command == CmdPrint) {
            PrintGrid();
            return after();
        }
        const auto &hook = command == CmdFilter ? filterHook : command == CmdFind ? findHook : closeHook;
        if (hook)
            hook(*this);
        return after();
    }
    case CmdFirst:
        showRow(0);
        return after();
    case CmdPrev:
        showRow(m_current - 1);
        return after();
    case CmdNext:
        showRow(m_current + 1);
        return after();
    case CmdLast:
        // Takes the exact count, so Last reaches the true last row and not the last one counted.
        showRow(m_model->exactRowCount() - 1);
        return after();
    default:
        return false;
    }
}

// Null values are skipped, as are null or empty bounds and values that cannot be compared.
// Above-maximum replaces below-minimum for the same field, since set replaces. A screen check that
// throws stops validation with false. A procedure for the insert or update is passed as
// byProcedure.
bool DataViewEngine::validate(const FieldValues &values, ErrorList &errors)
{
    // The view's own bounds, then the screen's checks, then the column types for every
    // field the screen left without a message (its own words for a missing code win).
    for (const auto &f : m_fields) {
        const QVariant v = fieldValue(*f);
        if (dbvalue::isNull(v))
            continue;
        bool comparable = false;
        const bool dateField = isDate(f->definition().option);
        if (!dbvalue::isNull(normalisedInput(f->m_min)) && compareToBound(dateField, v, f->m_min, &comparable) < 0 && comparable)
            errors.set(f->Name(), kBelowMinimum.arg(f->Caption()));
        if (!dbvalue::isNull(normalisedInput(f->m_max)) && compareToBound(dateField, v, f->m_max, &comparable) > 0 && comparable)
            errors.set(f->Name(), kAboveMaximum.arg(f->Caption()));
    }
    if (!guarded([&] { if (m_events) m_events->GetDataValidation(values, errors); }))
        return false;
    auto hasMessage = [&errors](const QString &name) {
        for (const auto &e : errors.entries()) {
            if (sameName(e.name, name))
                return true;
        }
        return false;
    };
    const bool byProcedure = !(m_state == 1 ? m_insertSP : m_updateSP).isEmpty();
    const CheckedRow checked = store().check(m_def.tableName, storedKeyColumn(), storedValues(), m_state == 1, byProcedure);
    for (const ValueProblem &p : checked.problems) {
        const DvField *f = findField(p.column);
        const QString name = f ? f->Name() : p.column;
        // A problem is skipped when the screen already gave a message under the field's name or
        // its column.
        if (hasMessage(name) || (f && hasMessage(p.column)))
            continue;
        errors.set(name, p.kind == ValueProblem::Kind::Required ? requiredMessage(p, f) : valueProblemMessage(p, f ? f->Caption() : p.column));
    }
    // True only when no entry at all was recorded, general messages included.
    return errors.isEmpty();
}

namespace {

// True when any character is in the Arabic script, which covers Persian captions.
bool persianText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

}  // namespace

// A field with a control or component is shown. Any other field is shown only through a visible
// shown or value column.
bool DataViewEngine::fieldShown(const DvField &f) const
{
    if (f.kind().kind != ControlKind::None || f.Component())
        return true;
    const ColumnRoles roles = rolesOf(f);
    return (roles.shown >= 0 && !columnHidden(roles.shown)) || (roles.value >= 0 && !columnHidden(roles.value));
}

// A caption in Persian script names the field. Otherwise the referred list's name is used if the
// column resolves to a table. Failing both, the message names the window by its ID.
QString DataViewEngine::requiredMessage(const ValueProblem &problem, const DvField *f)
{
    // A field the clerk sees is named as the window names it; one whose heading is only the
    // column's own name, by the list it chooses from.
    if (f && fieldShown(*f)) {
        const QString caption = f->Caption().trimmed();
        if (persianText(caption))
            return valueProblemMessage(problem, caption);
        if (const auto target = resolver().tryResolve(m_def.tableName, problem.column)) {
            const QString list = tables::clerkName(target->table);
            if (!list.isEmpty())
                return valueProblemMessage(problem, list);
        }
    }
    return windowLeftEmptyMessage(ID(), m_def.tableName, problem.column);
}

// Validation errors appear in one box. A refusal from a throwing screen check was reported by
// guarded and leaves the list empty.
bool DataViewEngine::saveRow(int command)
{
    ErrorList errors;
    const FieldValues values = currentValues(true);
    if (!validate(values, errors)) {
        if (!errors.isEmpty()) {
            os::messageBox(errors.text(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, title());
        }
        return false;
    }
    const int acted = m_state;
    QVariant storedKey;
    StoreCommand done;
    // The row as this store leaves it, read in its transaction: the window's own change.
    DetailRowsHold::Stored heldRow;
    try {
        RowStore &rs = store();
        // With a read hold, the store hook also reads the stored row back inside the store's
        // transaction into heldRow, after the screen's own hook.
        if (m_readHold) {
            rs.setStoreHook([this, &heldRow](const StoreHookCall &call) {
                if (storeHook)
                    storeHook(call);
                heldRow = m_readHold->readBack(m_connection, readHoldSource(), call.key);
            });
        } else {
            rs.setStoreHook(storeHook);
        }
        rs.setStoreCheck(storeCheck);
        const auto row = storedValues();
        if (acted == 1) {
            storedKey = rs.insert(m_def.tableName, storedKeyColumn(), row, m_insertSP);
        } else {
            storedKey = currentKey();
            rs.setStateGuard(m_guard);
            // The update gets the edit base read when the edit began and the state guard. The base
            // holds the values the edit started from.
            rs.update(m_def.tableName, storedKeyColumn(), storedKey, row, m_editBase, m_updateSP);
            // The key itself may have been edited.
            for (const ColumnValue &c : row) {
                // An edited key replaces the old one, so the re-read finds the row under its new
                // key.
                if (sameName(c.column, storedKeyColumn()) && !dbvalue::isNull(c.value))
                    storedKey = c.value;
            }
        }
        done = rs.lastCommand();
        // The plain screen hook is restored after the store and also when the store fails, so the
        // read-back hook never outlives this save.
        rs.setStoreHook(storeHook);
    } catch (const DbError &e) {
        store().setStoreHook(storeHook);
        storeRefused(e);
        return false;
    }
    // The hold is updated with the row as stored, and m_keepReadHold keeps the next read from
    // taking the hold again. Details keep theirs too.
    if (m_readHold) {
        m_readHold->stored(readHoldSource(), storedKey, heldRow);
        m_keepReadHold = true;
    }
    // The master's own save is no change of its details' rows: the rows their windows read
    // stand for the row they read them for.
    for (const QPointer<DataViewEngine> &d : std::as_const(m_details)) {
        if (d)
            d->m_keepReadHold = true;
    }
    // The state is browsing before AfterSPExecute, so the screen sees the store done. Its failures
    // read as "next step not done", the re-read's as "not re-read". The phase is left at
    // ScreenSteps for the rest of the cycle; CycleEnd clears it.
    m_reportedState = acted;
    m_edit.clear();
    m_editBase.clear();
    m_state = 0;
    m_afterStore = AfterStore::ScreenSteps;
    guarded([&] { if (m_events) m_events->AfterSPExecute(int(done.kind), done); });
    m_afterStore = AfterStore::Rows;
    readRows(storedKey, m_current);
    Q_EMIT stateChanged(0);
    Q_EMIT editStateApplied(0);
    showRow(m_current);
    m_afterStore = AfterStore::ScreenSteps;
    (void)command;
    return true;
}

// The guard is asked before the question, and the question defaults to No.
bool DataViewEngine::deleteRow(int command)
{
    // A state that forbids the delete is told before the question.
    if (m_guard.active() && !m_guard.allowsDelete(shownState())) {
        reportError(m_guard.refusal());
        return false;
    }
    const int answer = os::messageBox(kDeleteQuestion,
                                      os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRightAlign |
                                          os::MbRtlReading,
                                      title());
    if (answer != os::MbResultYes)
        return false;
    const qint64 index = m_current;
    const QVariant key = currentKey();
    StoreCommand done;
    try {
        removeCurrent(m_deleteSP, {}, {});
        done = store().lastCommand();
    } catch (const DbError &e) {
        storeRefused(e);
        return false;
    }
    if (m_readHold) {
        m_readHold->removed(readHoldSource(), key);
        m_keepReadHold = true;
    }
    m_reportedState = 3;
    m_afterStore = AfterStore::ScreenSteps;
    guarded([&] { if (m_events) m_events->AfterSPExecute(int(done.kind), done); });
    // The next row takes the deleted one's place; the last row gives way to the previous.
    m_afterStore = AfterStore::Rows;
    // Keeping the index makes the next row current. Deleting the last of 5 rows (index 4) leaves 4
    // rows and row 3.
    readRows({}, index);
    showRow(m_current);
    m_afterStore = AfterStore::ScreenSteps;
    (void)command;
    return true;
}

// The caller's before-step runs after the screen's check, and its after-step after the screen's
// hook. The values read with the current row go to remove as the row being deleted.
void DataViewEngine::removeCurrent(const QString &procedure, const StoreHook &before, const StoreHook &after)
{
    RowStore &rs = store();
    StoreHook check = storeCheck;
    StoreHook hook = storeHook;
    if (before)
        check = [this, &before](const StoreHookCall &call) {
            if (storeCheck)
                storeCheck(call);
            before(call);
        };
    if (after)
        hook = [this, &after](const StoreHookCall &call) {
            if (storeHook)
                storeHook(call);
            after(call);
        };
    rs.setStoreHook(std::move(hook));
    rs.setStoreCheck(std::move(check));
    rs.setStateGuard(m_guard);
    rs.remove(m_def.tableName, storedKeyColumn(), currentKey(), readValues(m_current), procedure);
}

// For screen code outside the Delete command. It returns false with no stored row and does not
// re-read the list. Hooks go back to the screen's own whatever the outcome. Inside a command
// cycle, later failures read as after-store.
bool DataViewEngine::deleteCurrentHeld(const QString &procedure, const StoreHook &before, const StoreHook &after)
{
    if (m_done || !hasStoredCurrentRow())
        return false;
    const QVariant key = currentKey();
    bool stored = true;
    try {
        removeCurrent(procedure, before, after);
        if (m_readHold)
            m_readHold->removed(readHoldSource(), key);
    } catch (const DbError &e) {
        storeRefused(e);
        stored = false;
    }
    // The steps were the caller's: none outlives this delete.
    store().setStoreHook(storeHook);
    store().setStoreCheck(storeCheck);
    if (stored && m_inCycle)
        m_afterStore = AfterStore::ScreenSteps;
    return stored;
}

// Phrases one message as a failure after a stored write, then restores the phase the view was in.
void DataViewEngine::reportAfterStore(const QString &message)
{
    const AfterStore was = std::exchange(m_afterStore, AfterStore::ScreenSteps);
    reportError(message);
    m_afterStore = was;
}

// Turning it off discards the hold. Turning it on creates one only if none exists, so rows already
// held stay.
void DataViewEngine::setHoldsReadRows(bool on)
{
    if (!on)
        m_readHold.reset();
    else if (!m_readHold)
        m_readHold = std::make_unique<DetailRowsHold>();
}

// Does nothing for a view that is not a linked detail. A detail without a hold throws. Otherwise
// the held rows are checked against the store for the current master link.
void DataViewEngine::holdShownRows()
{
    if (!m_master || m_def.masterLinkColumn.isEmpty())
        return;
    if (!m_readHold)
        throw ConfigurationError(QStringLiteral("the view of %1 keeps no rows it read").arg(m_def.tableName));
    m_readHold->check(store(), readHoldSource(), masterLinkValue());
}

void DataViewEngine::holdReadRowsWith(QList<DetailRowsHold::Dependent> dependents, const QVariant &user)
{
    m_holdDependents = std::move(dependents);
    m_holdUser = user;
}

// The key column is added first when the read columns lack it, compared case-insensitively.
DetailRowsHold::Source DataViewEngine::readHoldSource() const
{
    DetailRowsHold::Source source{m_def.tableName, storedKeyColumn(), m_def.masterLinkColumn, readColumns(),
                                  m_holdDependents, m_holdUser};
    if (!source.columns.contains(source.keyColumn, Qt::CaseInsensitive))
        source.columns.prepend(source.keyColumn);
    return source;
}

// m_keepReadHold lasts for one read only. A hold is taken only for a composed detail with a link
// and a stored key. After the view's own store, a hold for the same link is kept and only the rows
// are read.
bool DataViewEngine::readFirstPage(bool composed)
{
    const bool keep = std::exchange(m_keepReadHold, false);
    const QVariant link = m_def.masterLinkValue;
    const bool holds = m_readHold && composed && m_master && !m_def.masterLinkColumn.isEmpty() &&
                       !storedKeyColumn().isEmpty();
    // After the view's own store the hold stands as that store left it.
    if (!holds || (keep && m_readHold->isOf(link))) {
        m_model->refresh();
        const bool read = m_model->lastError().isEmpty();
        // The hold is forgotten when it is not needed here or the rows failed to read, so it never
        // stands for rows not shown.
        if (m_readHold && (!holds || !read))
            m_readHold->forget();
        return read;
    }
    // The hold is taken in one step with the first page. Without it, a later delete that needs it
    // refuses.
    try {
        m_readHold->takeWithFirstPage(m_connection, readHoldSource(), link, *m_model,
                                      [this](qint64 row) { return readValues(row); });
    } catch (const DbError &e) {
        // Shown without a hold: the delete that would need one refuses and reads them again.
        reportError(e.message());
        m_model->refresh();
    }
    return m_model->lastError().isEmpty();
}

// With nothing being edited, closing goes ahead.
bool DataViewEngine::confirmClose()
{
    if (m_done || m_state == 0)
        return true;
    const int answer = os::messageBox(kSaveChangesQuestion,
                                      os::MbYesNoCancel | os::MbQuestion | os::MbRightAlign | os::MbRtlReading, title());
    switch (answer) {
    case os::MbResultYes:
        // A save its checks or the server refuse has said why and keeps the row in editing.
        return runCommand(CmdSave) || m_state == 0;
    case os::MbResultNo:
        // Dropped as Abort drops it, so the screen's own Abort handling runs too; the view
        // goes with its screen even when the screen keeps the edit.
        runCommand(CmdAbort);
        return true;
    default:
        return false;
    }
}

namespace {

// The composed columns a row's stored values are read from, each stored column once.
template <class Visit>
void forEachReadColumn(const ComposedQuery &composed, Visit &&visit)
{
    // Visits each stored column once, at its first index, passing over lookup and text columns and
    // columns that store nothing.
    QSet<QString> seen;
    for (size_t i = 0; i < composed.columns.size(); ++i) {
        const ComposedColumn &c = composed.columns[i];
        if (c.storedColumn.isEmpty() || c.role == ComposedColumn::Role::LookupText || c.role == ComposedColumn::Role::Text ||
            seen.contains(c.storedColumn.toLower()))
            continue;
        seen.insert(c.storedColumn.toLower());
        visit(c.storedColumn, int(i));
    }
}

}  // namespace

// The current stored values by column, in query order: the edit base for updates and the row given
// to a delete.
RowValues DataViewEngine::readValues(qint64 row) const
{
    RowValues values;
    forEachReadColumn(m_composed, [&](const QString &column, int at) { values.append({column, rawCell(row, at)}); });
    return values;
}

QStringList DataViewEngine::readColumns() const
{
    QStringList columns;
    forEachReadColumn(m_composed, [&](const QString &column, int) { columns.append(column); });
    return columns;
}

// The guard column's value in the current row, read from stored columns only; null when the guard
// column is not among them.
QVariant DataViewEngine::shownState() const
{
    for (size_t i = 0; i < m_composed.columns.size(); ++i) {
        const ComposedColumn &c = m_composed.columns[i];
        if (c.role != ComposedColumn::Role::LookupText && c.role != ComposedColumn::Role::Text &&
            sameName(c.storedColumn, m_guard.column))
            return rawCell(m_current, int(i));
    }
    return {};
}

// No current row is nothing to re-read. A row that is gone is reported, unless already told, as
// changed away when it still exists and as missing otherwise. The list then re-reads (deferred
// inside a command), and false stops the command.
bool DataViewEngine::rereadCurrentRow(bool told)
{
    if (m_current < 0)
        return true;
    ListModel::RowReread reread = ListModel::RowReread::Unchanged;
    try {
        reread = m_model->rereadRow(int(m_current));
        if (reread == ListModel::RowReread::Gone) {
            // Deleted, or changed so that it left this list (another clerk finished it).
            if (!told)
                reportError(store().rowExists(m_def.tableName, storedKeyColumn(), currentKey()) ? kStaleRowMessage
                                                                                                 : RowMissingError().message());
            FetchCurRecord();
            return false;
        }
    } catch (const DbError &e) {
        reportError(e.message());
        return false;
    } catch (const ConfigurationError &e) {
        reportConfigurationError(e.message());
        return false;
    }
    // Only a changed row is repainted and sent to the screen's fill event.
    if (reread == ListModel::RowReread::Changed) {
        Q_EMIT rowChanged(m_current);
        Q_EMIT valuesChanged();
        raiseFill();
    }
    return true;
}

// Columns the server names are titled by the field's own caption first. Failing that, the
// connection's declared caption from the last field storing that column; no such field gives an
// empty text.
void DataViewEngine::storeRefused(const DbError &error)
{
    // A field the server names by its table and column is told by the window's caption.
    reportError(refusalWithCaptions(error.message(), m_def.tableName, ID(), [this](const QString &column) {
        QString declared;
        for (const auto &f : m_fields) {
            if (storedColumnOf(*f).compare(column, Qt::CaseInsensitive) != 0)
                continue;
            if (f->m_captionSet)
                return f->m_caption;
            declared = m_connection.fieldCaption(m_def.tableName, column);
        }
        return declared;
    }));
    // A row another clerk changed, or moved into a state that refuses the change, is read
    // again, so the user sees what stands now; one that left the list with it is not
    // reported a second time.
    if (!dynamic_cast<const StaleRowError *>(&error) && !dynamic_cast<const StateRefusedError *>(&error))
        return;
    // A refused edit restarts from what is stored now, discarding the user's changes. If the row
    // is gone, the edit base is cleared too.
    if (m_state == 2) {
        // The edit starts again from what is stored now: the user's changes were made
        // against values that no longer stand.
        m_edit.clear();
        if (!rereadCurrentRow(true)) {
            m_editBase.clear();
            return;
        }
        m_editBase = readValues(m_current);
        Q_EMIT valuesChanged();
    } else if (rereadCurrentRow(true)) {
        // A delete refused over its details' rows (RowStore::holdRows) shows them as they stand.
        refreshDetails();
    }
}

// Asked for during a command, it only sets the deferred flag, and CycleEnd runs it. The row is
// looked for by key at its old place first.
void DataViewEngine::FetchCurRecord()
{
    if (m_inCycle)
        m_fetchAfterCycle = true;
    if (m_done || m_inCycle)
        return;
    const QVariant key = currentKey();
    const qint64 index = m_current;
    readRows(key, index);  // the row is looked for at its place first
    // When the key is no longer found, the row at the old index takes its place, clamped: index 7
    // with 7 rows left gives row 6.
    if (!dbvalue::isNull(key) && !sameValue(currentKey(), key)) {
        // The row is gone: the next row stands in its place (else the previous).
        m_current = m_model->rowCount() > 0 ? std::min<qint64>(index, m_model->rowCount() - 1) : -1;
    }
    showRow(m_current);
}

}  // namespace vemak::datalib
