#pragma once
// The data view's engine: what a data view knows and does apart from its widgets. It holds
// the configuration a screen writes (table, fields, joins, conditions, procedures, rights),
// reads the rows through a ListModel (first page at once, the rest on demand), keeps the
// current row and the row being entered or edited, stores rows through a RowStore, and runs
// the command cycle, calling the screen back through DataViewEvents. The widget shell
// (DataView) draws the grid, the detail panel and the bars from it.
//
// The command cycle, one command at a time (a command started from inside a cycle of the
// same view is refused):
//   1. CommandClick(command, cancel): State is the state before the command. A cancel ends
//      the cycle: nothing is validated, stored or changed, and no AfterCommandClick follows.
//      IgnoreDefaultAction inside it: the engine skips its own action, yet the command
//      counts as done (AfterCommandClick follows, State unchanged).
//   2. New: a row from the default values, State 1, FillDetailsWithData(row, false).
//      Edit: the row is read again (one statement), so the edit starts from what is stored
//      now (FillDetailsWithData when it changed); a row gone is told and leaves the list, a
//      state the view's guard does not allow is refused with its message. Then State 2.
//      Abort: the edit is dropped, the stored row shown again.
//      Save: MinValue/MaxValue, the column types and GetDataValidation; any message is
//      shown and ends the cycle with the row still in editing. Then the row is stored in one
//      transaction; a refusal of the server is shown and ends the cycle the same way. An
//      edited row writes only the columns changed since Edit read it, and only over the
//      values read (RowStore): when another clerk changed one meanwhile, the message says
//      so, the row is read again and stays in editing with the user's changes dropped.
//      Delete: the question (No ends the cycle), then the store, which deletes only over the
//      values shown (else the message, and the row is read again).
//   3. After a store: AfterSPExecute(kind, command), the rows re-read with the stored row
//      current (Delete: the next row, else the previous), FillDetailsWithData.
//   4. AfterCommandClick(command). Inside AfterSPExecute, FillDetailsWithData and
//      AfterCommandClick of Save and Delete, State is the state the store acted in (1 new
//      row, 2 edit, 3 delete), so the audit writers see what happened; it is 0 afterwards.
// Navigation (First, Prev, Next, Last) raises CommandClick, FillDetailsWithData for the row
// reached and AfterCommandClick with its own number. A move of the current row by the grid
// raises FillDetailsWithData only; it is refused while a row is being entered or edited
// here or in a detail.
//
// Values: a field's Value is the edited value while a row is new or edited, else the
// current row's. Two fields over one column share it (writing one writes both). A value
// written while browsing shows on that row and is carried into an Edit of the same row
// that follows; navigation and refresh drop it. Date fields hold yymmdd, whatever form a
// screen writes or a user types; a text that is not a date is held as written (the grid
// shows it) and Save refuses it with the store's date message, whichever grid or panel it
// came from.

#include "platform/base/ResultSet.h"
#include "platform/datalib/DetailRowsHold.h"
#include "platform/datalib/FieldSpec.h"
#include "platform/datalib/ListModel.h"
#include "platform/datalib/QueryComposer.h"
#include "platform/datalib/Recordset.h"
#include "platform/datalib/RowStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vemak::datalib {

class Connection;
class LookupResolver;
class RowStore;
class DataViewEngine;
struct ComposedFilter;

// A field's popup control: the picker a field may open hands its choice back through
// GetData (the value and its text; the control may rewrite the text).
class PopupControl {
public:
    virtual ~PopupControl() = default;
    virtual void GetData(const QVariant &value, QString &text) = 0;
};

// Command numbers. 0-5, 8 and 10 are the ones screens test for; the others are ours.
enum DataViewCommand : int {
    CmdNew = 0,
    CmdEdit = 1,
    CmdDelete = 2,
    CmdRefresh = 3,
    CmdSave = 4,
    CmdAbort = 5,
    CmdFind = 6,
    CmdClose = 7,
    CmdPrint = 8,
    CmdFilter = 10,
    CmdFirst = 11,
    CmdPrev = 12,
    CmdNext = 13,
    CmdLast = 14,
};

// Init option bits: which commands the command bar offers. Save and Abort come with New or
// Edit; First, Prev, Next and Last with the navigator.
enum DataViewOption : int {
    OptNew = 1,
    OptEdit = 2,
    OptDelete = 4,
    OptPrint = 8,
    OptFilter = 16,
    OptFind = 32,
    OptRefresh = 64,
    OptClose = 128,
};

// The Init bit that offers a command of the command bar (Save and Abort: New or Edit); 0 for
// the navigator's commands.
int optionBitOf(int command);

// A view on which no screen sets AccessRight: everything, still limited by the Init bits and
// the connection's view-only mask.
inline constexpr int kDefaultAccessRight = 15;

// A name a record image or the field collection does not know: a fault of the screen,
// reported at the event boundary like any other error of a handler.
class FieldNameError : public std::runtime_error {
public:
    explicit FieldNameError(const QString &name)
        : std::runtime_error(QString(QStringLiteral("the data view has no field ") + name).toStdString()), m_name(name) {}
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// The row handed to FillDetailsWithData (aClip) and GetDataValidation (aValues): values by
// field name, letter case free.
class FieldValues {
public:
    void set(const QString &name, const QVariant &value);
    bool contains(const QString &name) const;
    // Throws FieldNameError for a name the row does not hold.
    QVariant value(const QString &name) const;
    QVariant operator()(const QString &name) const { return value(name); }
    QStringList names() const { return m_names; }

private:
    QStringList m_names;
    QHash<QString, QVariant> m_values;  // by lower-case name
};

// aErrMsgs of GetDataValidation: a message per name (any name, letter case free; a later one
// replaces an earlier, unless added with add) and general messages.
class ErrorList {
public:
    struct Entry {
        QString name;  // empty: a general message
        QString message;
    };
    void set(const QString &name, const QString &message);
    // A further message under the name, kept beside those it already has.
    void add(const QString &name, const QString &message) { m_entries.push_back(Entry{name, message}); }
    void setGeneral(const QString &message);
    ErrorList &operator=(const QString &message)
    {
        setGeneral(message);
        return *this;
    }
    bool isEmpty() const { return m_entries.empty(); }
    const std::vector<Entry> &entries() const { return m_entries; }
    // General messages first, then by name in the order first set, one per line.
    QString text() const;
    // The first name with a message; empty when there are only general ones.
    QString firstName() const;

private:
    std::vector<Entry> m_entries;
};

// A column a filter can name: its grid key and caption, the SQL a condition compares, and
// how its values are typed and compared.
struct FilterColumn {
    enum class Kind { Text, Integer, Decimal, Date };
    QString key;
    QString caption;
    QString expression;
    Kind kind = Kind::Text;
    // A column the grid hides is not listed for a new condition, yet a filter saved when
    // the list offered it still applies.
    bool offered = true;
    // The kind was read from the values of a column no type names (texts or untyped values
    // holding figures or Shamsi dates), or the column is untyped in a list compared in SQL:
    // «شامل» and «شروع با» still compare its text.
    bool byText = false;
    // (With byText) the texts of a list composed in SQL, every one a Shamsi date written whole
    // (1405/07/01), which order as their days do: compared in SQL as such a text.
    bool writtenDates = false;
    // Texts or untyped values of a statement read whole: every condition on it is the row
    // test's, which reads each value as what it is (a figure, a date or a text) on every read;
    // its kind stays Text. Whether every value of the rows read now is of a kind (figures, or
    // dates written with slashes), and one is, asked only where an order condition's value
    // could hold for no row; false once the view is gone.
    bool byRow = false;
    std::function<bool(Kind)> valuesAllOf;
};

struct ComboEntry {
    QVariant key;
    QString text;
};

// One declared field (Fields.Add) or, for a view on a statement or recordset without
// declared fields, one result column.
class DvField {
public:
    DvField(DataViewEngine &view, int index) : m_view(view), m_index(index) {}

    int index() const { return m_index; }
    QString Name() const;
    const FieldDefinition &definition() const;
    const ControlDescription &kind() const { return m_kind; }

    QVariant Value() const;
    void setValue(const QVariant &value);
    QString Text() const;
    // The look-up text the current row holds for the field's stored key ("DepID->...DepName");
    // empty for a field without a look-up text or once the key was changed.
    QString storedLookupText() const;

    QString Caption() const;
    void setCaption(const QString &caption) { m_caption = caption; m_captionSet = true; }
    QVariant DefaultValue() const { return m_default; }
    void setDefaultValue(const QVariant &value) { m_default = value; }
    QVariant MinValue() const { return m_min; }
    void setMinValue(const QVariant &value) { m_min = value; }
    QVariant MaxValue() const { return m_max; }
    void setMaxValue(const QVariant &value) { m_max = value; }
    QString Format() const { return m_format; }
    void setFormat(const QString &format);
    bool LockInsert() const { return m_lockInsert; }
    void setLockInsert(bool on);
    bool LockUpdate() const { return m_lockUpdate; }
    void setLockUpdate(bool on);
    int OptionBase() const { return m_optionBase; }
    void setOptionBase(int base);
    QString ComboWhereCondition() const { return m_comboWhere; }
    // The values bound to the condition's markers.
    const QVariantList &ComboWhereParams() const { return m_comboParams; }
    void setComboWhereCondition(const QString &condition, const QVariantList &params = {});
    QString ComboOrderBy() const { return m_comboOrder; }
    void setComboOrderBy(const QString &order) { m_comboOrder = order; }
    // Re-reads the look-up list now; the two numbers are accepted and mean nothing.
    void RefreshCombo(int = 3, int = 3);
    const QList<ComboEntry> &comboList() const { return m_comboList; }
    bool hasComboList() const;

    // The control bound to the field: the screen's, or the editor the view made for the kind.
    QObject *Component() const { return m_component; }
    void setComponent(QObject *component) { m_component = component; }
    // The field's popup control, owned by whoever set it; none unless set.
    PopupControl *PopupCtrl() const { return m_popup; }
    void setPopupCtrl(PopupControl *popup) { m_popup = popup; }

    // A plain field on the key of the view's table shows whatever the key option says: the
    // screens whose key column is shown to every user.
    bool keyShown() const { return m_keyShown; }
    void setKeyShown(bool on) { m_keyShown = on; }

    // Whether the user may change the field now (editing, not a disabled kind, no lock).
    bool editableNow() const;
    // Whether the field is a stored column of the view's table that the view writes.
    bool isStored() const;
    // A column of the view's table that the view shows and reads but never writes: the
    // database or another screen owns it (a number the database gives, a state only a
    // procedure changes, a result only the laboratory enters). It is left out of every
    // insert and update, so the table's default fills a new row.
    bool Written() const { return m_written; }
    void setWritten(bool on) { m_written = on; }

private:
    friend class DataViewEngine;
    DataViewEngine &m_view;
    int m_index;
    bool m_implicit = false;  // a result column of a view with no declared field
    ControlDescription m_kind;
    QString m_caption;
    bool m_captionSet = false;
    bool m_keyShown = false;
    QVariant m_default;
    QVariant m_min;
    QVariant m_max;
    QString m_format;
    bool m_lockInsert = false;
    bool m_lockUpdate = false;
    bool m_written = true;
    int m_optionBase = kDefaultOptionBase;
    QString m_comboWhere;
    QVariantList m_comboParams;
    QString m_comboOrder;
    QList<ComboEntry> m_comboList;
    QPointer<QObject> m_component;
    PopupControl *m_popup = nullptr;
};

// What the screen handles. Every call is made at the event boundary: an exception a handler
// lets out is shown and, in CommandClick and GetDataValidation, refuses the command.
class DataViewEvents {
public:
    virtual ~DataViewEvents() = default;
    virtual void BindDBComponent(QObject *aComponent) { (void)aComponent; }
    virtual void FillDetailsWithData(const FieldValues &aClip, bool aFetched) { (void)aClip, (void)aFetched; }
    virtual void GetDataValidation(const FieldValues &aValues, ErrorList &aErrMsgs) { (void)aValues, (void)aErrMsgs; }
    virtual void CommandClick(int aCommand, bool &aCancel) { (void)aCommand, (void)aCancel; }
    virtual void AfterCommandClick(int aCommand) { (void)aCommand; }
    virtual void GetGridProperties() {}
    virtual void AfterSPExecute(int aSPKind, const StoreCommand &aCommand) { (void)aSPKind, (void)aCommand; }
};

class DataViewEngine : public QObject {
    Q_OBJECT
public:
    explicit DataViewEngine(Connection &connection, QObject *parent = nullptr);
    ~DataViewEngine() override;

    Connection &connection() const { return m_connection; }
    void setEvents(DataViewEvents *events) { m_events = events; }
    // Read-only grid (the viewer): no New, Edit or Delete whatever the mask.
    void setViewerMode(bool on) { m_viewer = on; }
    bool viewerMode() const { return m_viewer; }

    // --- configuration
    QString TableName() const { return m_def.tableName; }
    // Starts a fresh configuration: fields, joins, conditions, order and procedures go.
    void setTableName(const QString &table);
    QString ViewName() const { return m_def.viewName; }
    // A name with its database ("Dededizer.Dbo.vw_X") is kept bare, its database mapped on
    // the connection (DefineDatabaseOfTables).
    void setViewName(const QString &view);
    QString SQLWhere() const { return m_def.sqlWhere; }
    void setSQLWhere(const QString &condition, const QVariantList &params = {});
    QString SQLOrderBy() const { return m_def.sqlOrderBy; }
    // The user's sort by a grid column (a header click): put before the screen's order, which
    // SQLOrderBy still reads back unchanged, and the rows read again. False when the rows are
    // not the view's own query (a statement or a recordset: the grid sorts what it holds).
    bool sortByColumn(int column, bool descending);
    void setSQLOrderBy(const QString &order) { m_def.sqlOrderBy = order; }
    QString SQLRows() const { return m_def.sqlRows; }
    void setSQLRows(const QString &rows) { m_def.sqlRows = rows; }
    QString SQLSelect() const { return m_def.sqlSelect; }
    void setSQLSelect(const QString &select, const QVariantList &params = {});
    // A recordset's rows shown instead of any statement (copied). nullptr keeps what is shown.
    void setDataSource(const Recordset *rows);
    // The filter control's condition, kept apart from SQLWhere. Over the rows of a statement
    // of the screen's own or of a procedure, which are sent as they are, `rowTest` (the same
    // filter) keeps the rows read; so it does over a statement's rows with `rowTestDecides` (a
    // condition SQL cannot compare).
    void setFilterCondition(const QString &condition, const QVariantList &params = {}, FilterRowTest rowTest = {},
                            bool rowTestDecides = false);
    // The filter composed over the columns read now, remembering each condition's column as
    // applied: a later read of a statement (another kind of a window filling one session table)
    // that lacks one of them, or returns other columns where it shows under another caption, is
    // told in Persian by that caption and shows no row, whatever the column's kind.
    void setFilter(const ComposedFilter &filter);
    // The applied filter's columns the rows read now lack, or show under another caption than
    // the filter named them by (the grid's title as the window made it); none without a filter
    // set by setFilter.
    QList<FilterColumn> filterColumnsAway() const { return filterColumnsAway(false); }
    // The columns a filter may name (hidden ones and a recordset's columns are not; those
    // the grid hides are, not offered):
    // a stored or joined column by its qualified name, a look-up by its shown text, a date
    // by its stored yymmdd. Empty before the first Refresh. A column of a statement read whole
    // that no type names is the row test's (FilterColumn::byRow), its kind the one the values
    // of the last read show; a list's untyped column takes the kind its first page shows, kept
    // from a read without a filter, so that a filter changed over the rows another kept
    // compares as the first did.
    QList<FilterColumn> filterColumns() const;
    QString filterCondition() const { return m_def.filterCondition; }

    QString InsertSPName() const { return m_insertSP; }
    void setInsertSPName(const QString &name) { m_insertSP = name.trimmed(); }
    QString UpdateSPName() const { return m_updateSP; }
    void setUpdateSPName(const QString &name) { m_updateSP = name.trimmed(); }
    QString DeleteSPName() const { return m_deleteSP; }
    void setDeleteSPName(const QString &name) { m_deleteSP = name.trimmed(); }

    QString SettingID() const { return m_settingId; }
    void setSettingID(const QString &id) { m_settingId = id; }
    // The screen the view belongs to (its object name), for ID.
    void setScreenName(const QString &name) { m_screenName = name; }
    QString screenName() const { return m_screenName; }
    // The caption of the screen the view is on (titleProvider); empty without one.
    QString title() const;
    // The session's key option (gSNOption), asked at every layout: 0 shows the serial keys a
    // view holds (decimal keys with a site fraction: the key of its table and, in a detail,
    // the column holding its master's key),
    // anything else hides them, whether a screen adds them as plain fields (no control kind,
    // no option) or gives the view no fields at all. A field added with a control kind, an
    // option or a control of its own keeps what it asked for, as does one set keyShown.
    // Without a source the columns show as declared.
    void setKeyOptionSource(std::function<int()> source) { m_keyOption = std::move(source); }
    QString ID() const;

    bool EditInGrid() const { return m_editInGrid; }
    void setEditInGrid(bool on);
    bool LoadPK() const { return m_loadPK; }
    void setLoadPK(bool on) { m_loadPK = on; }
    bool PrintWithParent() const { return m_printWithParent; }
    void setPrintWithParent(bool on) { m_printWithParent = on; }

    int AccessRight() const { return m_accessRight; }
    void setAccessRight(int mask);
    int options() const { return m_options; }
    void setOptions(int options);
    bool CommandEnabled(int command) const { return !m_disabledCommands.contains(command); }
    void setCommandEnabled(int command, bool on);

    // --- fields and joins
    DvField &addField(const QString &text, const ControlDescription &kind = {}, int option = 0);
    DvField &addField(const QString &text, QObject *control, ControlKind controlKind, int option = 0);
    int fieldCount() const { return int(m_fields.size()); }
    // By name or alias (letter case free); nullptr when none.
    DvField *findField(const QString &name) const;
    // Throws FieldNameError.
    DvField &field(const QString &name) const;
    // From 1, in declaration (or result) order; nullptr outside.
    DvField *fieldAt(int number) const;
    QString AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftField,
                    const QString &rightField);

    // --- master and detail
    void setParent(DataViewEngine *master);
    // A master without a key (a view over a table): the detail's `detailColumn` equals the
    // value of the master's `masterColumn` on its current row, and a new row takes it.
    void setParent(DataViewEngine *master, const QString &masterColumn, const QString &detailColumn);
    DataViewEngine *Parent() const { return m_master; }
    // The master's key the rows were last read for (null without a master or a stored row).
    const QVariant &readForMaster() const { return m_def.masterLinkValue; }

    // --- rows
    // Whether the view has anything to read: a table, a view, a statement or a recordset. A
    // screen that gives its statement only on its show button has none before it.
    bool hasSource() const;
    // Re-reads the rows (and the combo lists unless skipCombo) and shows the kept row (or the
    // first). Returns false when the statement failed (shown to the user, grid empty). A view
    // without a source has nothing to read yet: it does nothing and says nothing.
    bool Refresh(bool skipCombo = false, bool ignoreLoadPK = false);
    ListModel &model() { return *m_model; }
    const ListModel &model() const { return *m_model; }
    const ComposedQuery &composed() const { return m_composed; }
    QString Sql() const;
    // Stored rows; counts them now when the count has not arrived.
    qint64 DataRows();
    // Rows the grid shows now: stored rows known so far, plus the row being entered.
    qint64 shownRowCount() const;
    qint64 currentRow() const { return m_current; }
    // The current row's stored columns as read: what a screen's own write of the row holds it
    // to (RowStore::remove), as the view's Delete does.
    RowValues shownRow() const { return readValues(m_current); }
    // A screen's own delete of the current row in place of the view's (a procedure of its own,
    // a step more): held as the view's Delete holds it, to the values shown and the state guard,
    // with the view's store check and hook, through `procedure`; `before` and `after` run in the
    // same transaction before and after it. No question, and nothing read again on success (the
    // screen shows what its rule says); a refusal is told once and the row read again, as after
    // the view's Delete: false then. Run from this view's command, what fails in the rest of
    // the command once the delete is stored is told as after the view's own Delete.
    bool deleteCurrentHeld(const QString &procedure, const StoreHook &before = {}, const StoreHook &after = {});
    // A step of a screen's own that failed after a write of its own was stored outside a
    // command of this view (a bulk button): told as a failure after the view's stored Save is.
    void reportAfterStore(const QString &message);
    // A detail whose master's write takes its rows with it: each read of its grid's first page
    // also takes every row of the master as they stand then (DetailRowsHold), which the
    // view's own row stores keep up to date and a page read later leaves as it is.
    void setHoldsReadRows(bool on);
    // Rows of other tables that name this detail's rows and go with them (their cascade): the
    // hold keeps them too, read with the rows, and one made since by another user than
    // `user` (the window's), or by nobody known, refuses as a changed row does.
    void holdReadRowsWith(QList<DetailRowsHold::Dependent> dependents, const QVariant &user);
    // Inside a write of its master's current row (the master's store check): the rows stored
    // for the master are exactly those the window read, none added, none gone, each with the
    // values read (RowStore::holdRows); StaleRowError otherwise. For a detail without a
    // condition of its own, set to hold its read rows (ConfigurationError otherwise).
    void holdShownRows();
    // The row index of the row being entered (State 1); -1 otherwise.
    qint64 newRowIndex() const;
    // Makes a row current (a click in the grid); false when refused (an edit is open).
    bool moveTo(qint64 row);
    // A grid column's value in a row, edits included; the shown text beside it.
    QVariant cellValue(qint64 row, int column);
    QString cellText(qint64 row, int column);
    int columnCount() const { return m_model->columnCount(); }
    QString columnKey(int column) const { return m_model->columnKey(column); }
    // Hidden by its field's option, its name, or the key option (setKeyOptionSource).
    bool columnHidden(int column) const;
    QString columnCaption(int column) const;
    // The title the user reads over the column: the grid's (shownTitle), else its caption.
    QString shownCaption(int column) const;
    // The field a grid column shows; nullptr for the added key column.
    DvField *fieldOfColumn(int column) const;
    // The current row's key; null when there is none or it is new.
    QVariant currentKey() const;
    bool hasStoredCurrentRow() const;
    // The stored column of the key; empty when rows cannot be stored.
    QString storedKeyColumn() const;

    int State() const { return m_reportedState >= 0 ? m_reportedState : m_state; }
    // The state the view is in (State may still report the one a store acted in).
    int editState() const { return m_state; }
    bool CanLostFocus() const;

    // --- commands
    // Runs one command through the cycle. fromBar: the command bar or navigator asked (the
    // Init bits apply); otherwise the screen called it (AddNew, Edit, Save...). True when the
    // command was carried out.
    bool runCommand(int command, bool fromBar = false);
    bool AddNew() { return runCommand(CmdNew); }
    bool Edit() { return runCommand(CmdEdit); }
    bool Save() { return runCommand(CmdSave); }
    bool Abort() { return runCommand(CmdAbort); }
    bool Delete() { return runCommand(CmdDelete); }
    void IgnoreDefaultAction() { m_ignoreDefault = true; }
    // Whether the command can run now (rights, state, rows; the Init bits when fromBar).
    // Refresh, Print, Filter and Find of a view without a source raise the screen's events
    // and do nothing of their own: there are no rows yet.
    bool commandOffered(int command, bool fromBar = true) const;
    // Re-reads the current row and shows it; a row that is gone leaves the grid. Asked inside
    // a command cycle of the view (a handler that did the command's work itself), it is done
    // when the cycle ends.
    void FetchCurRecord();
    // Asked before the view's screen closes. While a row is new or edited it asks
    // "تغييرات ذخيره شود؟": Yes stores the row through Save (its checks and the screen's
    // events included), No drops it through Abort, Cancel keeps it. True when the screen may
    // close: browsing, a row stored or dropped; false on Cancel and on a refused save.
    bool confirmClose();
    // Fills the combo lists of the fields (raising BindDBComponent for each).
    void refreshCombos();

    // Hooks the other parts of the program fill: the grid print and the filter form.
    std::function<void(DataViewEngine &)> printHook;
    std::function<void(DataViewEngine &)> filterHook;
    std::function<void(DataViewEngine &)> findHook;
    std::function<void(DataViewEngine &)> closeHook;
    // Run inside the transaction of every row this view stores (insert, update, delete), after
    // the row's statement or procedure: the stored key, the values written and the row as it
    // stood before (RowStore::setStoreHook). A DbError it raises rolls the store back; the
    // message is shown, the row stays in editing (a deleted row in place), and neither
    // AfterSPExecute nor AfterCommandClick follows. docs/dataview-storing.md, section 6.
    StoreHook storeHook;
    // Run inside the same transaction before the row's statement or procedure, with the row as
    // it will stand and as it stands now (RowStore::setStoreCheck): the place for a rule that
    // the statement itself would break with the server's own words (a unique index), so the
    // screen's message is told instead. A DbError it raises is a refusal as above.
    StoreHook storeCheck;
    // The view's states: which stored states allow an edit or a delete (RowStateGuard). Edit
    // and Delete refuse at once what the row shown does not allow; the store checks the
    // stored state again inside the write.
    void setStateGuard(RowStateGuard guard) { m_guard = std::move(guard); }
    const RowStateGuard &stateGuard() const { return m_guard; }
    // Shows the view's own errors (the system object's error box); a plain box by default.
    std::function<void(const QString &message)> errorReporter;
    // Title of the view's message boxes (the screen's caption).
    std::function<QString()> titleProvider;
    // The title the view's grid shows over a column, which a screen may have written itself
    // (its report's headings); empty: the column's caption. The filter form offers the
    // columns by it, as the user reads them.
    std::function<QString(int column)> shownTitle;
    // Whether the view's grid keeps the column out of sight (the screen hid it, or made it
    // 0 wide); the filter form offers only what the user sees.
    std::function<bool(int column)> hiddenInGrid;
    // The grid print of every view whose screen set no printHook (the library's report
    // control, installed with the program's report forms); an empty function removes it.
    static void setDefaultPrintHandler(std::function<void(DataViewEngine &)> handler);
    // Prints the grid as the Print command does (printHook, else the default handler).
    void PrintGrid();

    void Done();
    bool isDone() const { return m_done; }

    // For the detail panel and the grid: a field's value was changed by the user.
    void userEdited(DvField &field, const QVariant &value);

Q_SIGNALS:
    // New columns and rows: the grid lays itself out again.
    void layoutReset();
    // The screen has formatted the grid (GetGridProperties) after a layout.
    void gridPropertiesSet();
    // The rows were re-read with the same columns.
    void rowsReset();
    void rowsInserted(qint64 first, qint64 last);
    void rowChanged(qint64 row);
    void currentRowChanged(qint64 row);
    void stateChanged(int state);
    // The offered commands may have changed (state, rights, CommandEnabled, rows).
    void commandsChanged();
    // The shown values of the current row changed (bound controls show them again).
    void valuesChanged();
    void comboListChanged(vemak::datalib::DvField *field);
    // After the detail controls' state was set: screens may recolour frames now.
    void editStateApplied(int state);
    // TableName was set again: every field is gone (bound controls must let go of them).
    void configurationReset();

private:
    friend class DvField;
    struct ColumnRoles {
        int value = -1;   // the value column of the field
        int shown = -1;   // the look-up text or _Text column
    };
    enum class Source { Composed, Select, Rows };

    LookupResolver &resolver();
    // The kind of a filter column no type names, from its values (filterColumns).
    void kindRead(int column, FilterColumn &f) const;
    RowStore &store();
    void resetConfiguration();
    void rebuildImplicitFields();
    bool readRows(const QVariant &keepKey, qint64 keepIndex);
    void compose();
    QVariant rawCell(qint64 row, int column) const;
    QVariant fieldValue(const DvField &field) const;
    QVariant storedFieldValue(const DvField &field, qint64 row) const;
    void writeFieldValue(DvField &field, const QVariant &value, bool byUser);
    QString fieldText(const DvField &field, const QVariant &value) const;
    ColumnRoles rolesOf(const DvField &field) const;
    // Whether the window shows the field: a control of its own or a visible grid column.
    bool fieldShown(const DvField &field) const;
    // The words for a required column left empty: by the field's caption, or as the window's
    // fault when the clerk cannot see the field.
    QString requiredMessage(const ValueProblem &problem, const DvField *field);
    QString storedLookupText(const DvField &field) const;
    QString storedColumnOf(const DvField &field) const;
    FieldValues currentValues(bool forStore) const;
    void showRow(qint64 row, bool raiseFill = true);
    void raiseFill();
    void setState(int state);
    void raiseGridProperties();
    void startNew();
    bool saveRow(int command);
    bool deleteRow(int command);
    // The current row removed through the store as shown; DbError as the store raises it.
    void removeCurrent(const QString &procedure, const StoreHook &before, const StoreHook &after);
    bool validate(const FieldValues &values, ErrorList &errors);
    RowValues storedValues() const;
    // The stored columns of a row as read (the grid's values, no edits).
    RowValues readValues(qint64 row) const;
    // The names readValues gives, in its order.
    QStringList readColumns() const;
    DetailRowsHold::Source readHoldSource() const;
    // Reads the grid's first page (`composed`: the query stands), and with it the hold again
    // unless it follows the view's own store (or its master's); false when the page's read failed.
    bool readFirstPage(bool composed);
    // The state column's value on the current row as read; null when the view does not hold it.
    QVariant shownState() const;
    // Reads the current row again by its key; false when it is gone (the list read again
    // after the cycle, and the user told unless `told`: a refusal already said why).
    bool rereadCurrentRow(bool told = false);
    // A store's refusal: shown, and a row changed meanwhile is read again.
    void storeRefused(const DbError &error);
    void loadComboList(DvField &field);
    void followMaster();
    QVariant masterLinkValue() const;
    void refreshDetails();
    bool detailsIdle() const;
    void reportError(const QString &message) const;
    // A fault of the screen's configuration: the technical words go to the program's log, the
    // user reads in Persian that the window could not do what was asked.
    void reportConfigurationError(const QString &technical) const;
    // Runs a handler at the event boundary: false when it let an exception out (shown).
    template <class F>
    bool guarded(F &&handler);
    // read: asked of a statement's columns before its rows are kept (ListModel::setColumnsCheck),
    // whose grid the window has not titled yet: a column of the columns the filter was applied
    // over keeps its caption, another read's shows the caption the view gives it.
    QList<FilterColumn> filterColumnsAway(bool read) const;
    // The message refusing a read that lacks a filter's column; empty when none is away.
    QString filterColumnsRefusal() const;
    // The row holding the key, looked for near `hint` first; -1 when none.
    qint64 findKey(const QVariant &key, qint64 hint = -1);

    Connection &m_connection;
    std::unique_ptr<LookupResolver> m_resolver;
    std::unique_ptr<RowStore> m_store;
    std::unique_ptr<ListModel> m_model;
    DataViewEvents *m_events = nullptr;
    ViewDefinition m_def;
    FilterRowTest m_filterRowTest;
    bool m_filterRowTestDecides = false;
    QList<FilterColumn> m_filterApplied;  // each condition's column as applied (setFilter)
    QStringList m_filterAppliedOver;      // the columns of the read it was applied over
    mutable QHash<QString, FilterColumn::Kind> m_kindsRead;  // figures or dates by column key, of the statement's reads
    mutable QStringList m_kindsReadOf;                        // the columns they were read among
    ComposedQuery m_composed;
    Source m_source = Source::Composed;
    bool m_composedValid = false;
    ResultSet m_dataSource;
    bool m_hasDataSource = false;
    std::vector<std::unique_ptr<DvField>> m_fields;
    std::vector<FieldDefinition> m_implicitDefs;  // of the implicit fields
    int m_declaredFields = 0;  // the rest are implicit (result columns)

    QString m_userSort;  // ORDER BY item of the user's sort; empty: none
    QString m_insertSP, m_updateSP, m_deleteSP;
    QString m_settingId;
    QString m_screenName;
    std::function<int()> m_keyOption;
    bool m_editInGrid = false;
    bool m_loadPK = true;
    bool m_printWithParent = false;
    bool m_viewer = false;
    int m_accessRight = kDefaultAccessRight;
    int m_options = 0;
    QSet<int> m_disabledCommands;

    DataViewEngine *m_master = nullptr;
    QString m_masterColumn;  // the master's column of an explicit link; empty: its key
    QList<QPointer<DataViewEngine>> m_details;
    std::unique_ptr<DetailRowsHold> m_readHold;  // null: the view keeps none
    bool m_keepReadHold = false;                // the next read follows its own or its master's store
    QList<DetailRowsHold::Dependent> m_holdDependents;  // what names the held rows
    QVariant m_holdUser;                                 // whose dependents made since refuse nothing

    qint64 m_current = -1;
    int m_state = 0;
    int m_reportedState = -1;
    QHash<QString, QVariant> m_edit;         // by lower-case stored column (or field name)
    RowValues m_editBase;                    // the edited row's stored columns as Edit read them
    RowStateGuard m_guard;
    QHash<QString, QVariant> m_browseWrites; // values written while browsing the current row
    QVariant m_browseKey;                    // the row they were written on
    bool m_inCycle = false;
    bool m_fetchAfterCycle = false;
    // The part of a command that runs after its write was stored: the screen's own steps
    // after the write, the rows read again. What fails there is told as failing after the
    // stored write (reportError), never as its refusal: the clerk would type it again.
    enum class AfterStore { None, ScreenSteps, Rows };
    AfterStore m_afterStore = AfterStore::None;
    bool m_ignoreDefault = false;
    bool m_done = false;
    quint64 m_serial = 0;
};

// Puts a Shamsi date a screen wrote or a user typed (the forms of storedFormOfTypedDate, as
// text or a number) into the stored six-digit form; a text that is not a date comes back as
// written, without surrounding blanks.
QString storedDateForm(const QVariant &value);

}  // namespace vemak::datalib
