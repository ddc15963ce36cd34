/*
 * Keeps a filter (a list of conditions joined by and/or, with parentheses) in step with an editor
 * of widget rows and applies it to a data view. setDataView and setFilterClip set `m_filter`, and
 * rebuildEditor draws one row per term. Edits in the rows flow back through syncFromEditor, which
 * rebuilds `m_filter` and records in `m_rowOfTerm` which row each term came from. DoFilter uses
 * that map to put the focus on the row at fault. The clip last applied is stored as a property on
 * the view, so any control later pointed at the view reads it back.
 */
#include "platform/datalib/ui/FilterControl.h"

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ListCombo.h"
#include "platform/os/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace vemak::datalib {

namespace {

// The clip a view has applied rides on the view itself, so that any control pointed at it
// later shows it.
constexpr char kAppliedClip[] = "vemakAppliedFilterClip";
// Each parenthesis box offers at least this many besides none; a larger stored count widens it.
constexpr int kParenthesisChoices = 3;
// Marks the column box's entry of a condition whose column the list lacks.
constexpr int kMissingColumnRole = Qt::UserRole + 1;

// One control shared by the whole program; the destructor empties the slot only when the slot
// still points at that control.
FilterControl *&programControlSlot()
{
    static FilterControl *control = nullptr;
    return control;
}

QString filterTitle()
{
    return QStringLiteral("فيلتر");
}

// Ends the modal loop of the filter form when the form is hidden or closed.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Quitting is queued, so the loop ends after the hide or close event has been handled, not
        // inside it.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

QComboBox *parenthesisCombo(QWidget *parent, QChar parenthesis, int count, const QString &name)
{
    auto *combo = new ListCombo(parent);
    combo->setObjectName(name);
    // Items hold 0..max(3, count) parentheses, and the index equals the count: for count 5 there
    // are six items, from empty to "(((((", and index 5 is selected.
    for (int n = 0; n <= std::max(kParenthesisChoices, count); ++n)
        combo->addItem(QString(n, parenthesis));
    combo->setCurrentIndex(count);
    return combo;
}

// Compares position by position only the fields the editor draws from (key, caption, kind,
// offered, byText); any other difference does not count as a change.
bool sameColumns(const QList<FilterColumn> &a, const QList<FilterColumn> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].caption != b[i].caption || a[i].kind != b[i].kind ||
            a[i].offered != b[i].offered || a[i].byText != b[i].byText)
            return false;
    }
    return true;
}

// The column a new row starts on.
QString firstOfferedKey(const QList<FilterColumn> &columns)
{
    // An empty key means no column can be offered, so the row starts with no column chosen.
    for (const FilterColumn &c : columns) {
        if (c.offered && !c.key.isEmpty())
            return c.key;
    }
    return {};
}

}  // namespace

FilterControl::FilterControl(QObject *parent) : QObject(parent) {}

FilterControl::~FilterControl()
{
    // Stops programControl handing out a control that is being destroyed.
    if (programControlSlot() == this)
        programControlSlot() = nullptr;
    // The system object may outlive the application at exit; its widgets are gone by then.
    if (m_editor && QCoreApplication::instance())
        delete m_editor.data();
}

FilterControl *FilterControl::programControl()
{
    return programControlSlot();
}

void FilterControl::setProgramControl(FilterControl *control)
{
    programControlSlot() = control;
}

QString FilterControl::appliedClip(const DataViewEngine &view)
{
    // A view configured anew has dropped its condition, and with it the clip.
    if (view.filterCondition().isEmpty())
        return {};
    // Only a view that still holds a condition still answers with a clip.
    return view.property(kAppliedClip).toString();
}

void FilterControl::setDataView(DataViewEngine *view)
{
    // Only one view's layoutReset is followed at a time.
    if (m_viewConnection)
        disconnect(m_viewConnection);
    m_view = view;
    if (view)
        m_viewConnection = connect(view, &DataViewEngine::layoutReset, this, [this] { columnsMayHaveChanged(); });
    Filter applied;
    try {
        // A view without a clip, or a null view, gives an empty Filter; a clip that fails to parse
        // leaves it empty too.
        applied = view ? Filter::parse(appliedClip(*view)) : Filter();
    } catch (const FilterError &) {
        // Only this control writes the property, always with a clip it printed.
    }
    // filterChanged fires only when the shown filter differs, but the saved name is always
    // dropped, since a view's clip has no name.
    const bool changed = !(applied == m_filter);
    m_filter = applied;
    m_savedName.clear();
    rebuildEditor();
    if (changed)
        Q_EMIT filterChanged();
}

bool FilterControl::setFilterClip(const QString &clip, const QString &name)
{
    Filter filter;
    try {
        // On a parse error the filter, name and editor stay as they were, and the message is
        // shown.
        filter = Filter::parse(clip);
    } catch (const FilterError &e) {
        showMessage(e.message());
        return false;
    }
    m_filter = filter;
    m_savedName = name;
    rebuildEditor();
    Q_EMIT filterChanged();
    return true;
}

bool FilterControl::DoFilter()
{
    // A view that is done is left alone, and the call fails.
    if (!m_view || m_view->isDone())
        return false;
    // A condition left on a column the list lacks, or one the view told was away, is told by its
    // place (its key may well be among the columns: the delay report's kinds share `DelayRoz`
    // under two captions), and the clerk chooses its column again.
    QList<FilterColumn> columns = m_view->filterColumns();
    // Unnamed columns cannot be named by a clip, so they take no part in composing.
    columns.removeIf([](const FilterColumn &c) { return c.key.isEmpty(); });
    // Maps a term index through `m_rowOfTerm` to its row; an index out of range on either side,
    // such as a term the error could not place, gives null.
    const auto rowOf = [this](int term) -> Row * {
        if (term < 0 || size_t(term) >= m_rowOfTerm.size() || size_t(m_rowOfTerm[size_t(term)]) >= m_rows.size())
            return nullptr;
        return &m_rows[size_t(m_rowOfTerm[size_t(term)])];
    };
    // Checked before composing, so a missing column is reported by its place rather than by a key
    // the user never saw.
    for (int t = 0; t < m_filter.terms.size(); ++t) {
        const Row *row = rowOf(t);
        if (row && row->column->currentData(kMissingColumnRole).toBool()) {
            showMessage(filterColumnMissing(t, m_savedName));
            row->column->setFocus();
            return false;
        }
    }
    ComposedFilter composed;
    try {
        composed = m_filter.compose(columns, m_savedName);
    } catch (const FilterError &e) {
        showMessage(e.message());
        if (const Row *row = rowOf(e.term())) {
            // When the column is listed and has an expression, the value is what failed, so the
            // focus goes to the value; otherwise to the column box.
            const QString key = m_filter.terms[e.term()].column;
            const bool listed = std::any_of(columns.begin(), columns.end(), [&key](const FilterColumn &c) {
                return c.key.compare(key, Qt::CaseInsensitive) == 0 && !c.expression.isEmpty();
            });
            if (listed)
                row->value->setFocus();
            else
                row->column->setFocus();
        }
        return false;
    }
    DataViewEngine &view = *m_view;
    view.setFilter(composed);
    // The clip is put on the view before refreshing, and it is taken off again if the refresh
    // fails.
    view.setProperty(kAppliedClip, m_filter.print());
    if (!view.Refresh(true)) {
        // The engine has shown why; the view goes back to its unfiltered rows.
        view.setFilterCondition(QString());
        view.setProperty(kAppliedClip, QVariant());
        view.Refresh(true);
        return false;
    }
    // The form closes only after a successful refresh; every failure leaves it open for
    // correction.
    closeForm();
    return true;
}

void FilterControl::UnFilter()
{
    // filterChanged fires only when there was something to clear in the editor.
    const bool changed = !m_filter.isEmpty();
    m_filter = Filter();
    m_savedName.clear();
    rebuildEditor();
    if (changed)
        Q_EMIT filterChanged();
    if (m_view && !m_view->isDone()) {
        // The view is refreshed only when it actually had a condition, which avoids a needless
        // reload.
        const bool applied = !m_view->filterCondition().isEmpty();
        m_view->setFilterCondition(QString());
        m_view->setProperty(kAppliedClip, QVariant());
        if (applied)
            m_view->Refresh(true);
    }
    closeForm();
}

void FilterControl::setFilterPictureBox(QWidget *box)
{
    // The old editor, its rows and the rows layout it owned go together; rebuildEditor then
    // creates a fresh editor inside the new box.
    if (m_editor)
        delete m_editor.data();
    m_rows.clear();
    // `m_rowsLayout` belongs to the old editor and is gone with it.
    m_rowsLayout = nullptr;
    m_box = box;
    rebuildEditor();
}

void FilterControl::showFilterForm(DataViewEngine &view)
{
    setDataView(&view);
    // With no form, the call only points the control at the view.
    if (!m_form)
        return;
    // The form may be destroyed while the nested loop runs; the guard keeps the later calls from
    // touching it.
    QPointer<QWidget> form = m_form;
    if (form->isVisible()) {
        form->raise();
        return;
    }
    // The loop below makes this call return only when the form is hidden, closed or destroyed. A
    // form that is already open is only raised, so no second loop is started.
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form->installEventFilter(&watcher);
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    // A form that did not become visible would never send a Hide, so the loop would never end.
    if (form->isVisible())
        loop.exec();
    if (form)
        form->removeEventFilter(&watcher);
}

void FilterControl::closeForm()
{
    if (m_form && m_form->isVisible())
        m_form->close();
}

void FilterControl::showMessage(const QString &message) const
{
    os::messageBox(message, os::MbExclamation | os::MbRightAlign | os::MbRtlReading, filterTitle());
}

// ---------------------------------------------------------------------------------------
// The editor

void FilterControl::columnsMayHaveChanged()
{
    if (!m_view || !m_editor)
        return;
    // When the columns are the same, the rows keep everything the user left in them, including
    // rows not yet filled in, which `m_filter` does not hold.
    if (!sameColumns(m_columns, m_view->filterColumns()))
        rebuildEditor();
}

void FilterControl::rebuildEditor()
{
    // Every term gets a row, in order, so term t is row t until the next sync.
    m_rowOfTerm.clear();
    for (int t = 0; t < m_filter.terms.size(); ++t)
        m_rowOfTerm.push_back(t);
    if (!m_box)
        return;
    // `m_building` keeps the signals fired while widgets are filled from reaching syncFromEditor
    // and rewriting `m_filter` halfway.
    m_building = true;
    if (!m_editor) {
        m_editor = new QWidget(m_box);
        m_editor->setObjectName(QStringLiteral("FilterEditor"));
        m_editor->setLayoutDirection(Qt::RightToLeft);
        auto *outer = new QVBoxLayout(m_editor);
        outer->setContentsMargins(2, 2, 2, 2);
        m_rowsLayout = new QVBoxLayout;
        m_rowsLayout->setSpacing(2);
        outer->addLayout(m_rowsLayout);
        auto *add = new QToolButton(m_editor);
        add->setObjectName(QStringLiteral("cmdAddCondition"));
        add->setText(QStringLiteral("شرط جديد"));
        add->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(add, &QToolButton::clicked, this, [this] {
            FilterTerm blank;
            blank.join = FilterJoin::And;
            blank.column = firstOfferedKey(m_columns);
            addRow(blank);
            m_rows.back().column->setFocus();
        });
        auto *bar = new QHBoxLayout;
        bar->addWidget(add);
        bar->addStretch();
        outer->addLayout(bar);
        outer->addStretch();
        // A box without a layout gets a zero-margin one, so the editor fills it.
        if (!m_box->layout()) {
            auto *boxLayout = new QVBoxLayout(m_box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
        }
        m_box->layout()->addWidget(m_editor);
        m_editor->show();
    }
    clearRows();
    m_columns = m_view ? m_view->filterColumns() : QList<FilterColumn>();
    m_away.clear();
    // Columns the view reported as away are marked only while the shown filter is the applied one;
    // a different filter names its columns as they stand.
    if (m_view && !m_filter.isEmpty()) {
        Filter applied;
        try {
            applied = Filter::parse(appliedClip(*m_view));
        } catch (const FilterError &) {
        }
        if (applied == m_filter) {
            for (const FilterColumn &c : m_view->filterColumnsAway())
                m_away << c.key;
        }
    }
    for (const FilterTerm &term : m_filter.terms)
        addRow(term);
    // The editor always shows at least one row; a blank one starts on the first offered column.
    if (m_rows.empty()) {
        FilterTerm blank;
        blank.column = firstOfferedKey(m_columns);
        addRow(blank);
    }
    m_building = false;
}

void FilterControl::clearRows()
{
    for (Row &row : m_rows) {
        // Not deleted at once: the call may come from a signal of a control of the row.
        row.widget->hide();
        // Taking the widget off its parent removes it from the layout at once, before the deferred
        // delete runs.
        row.widget->setParent(nullptr);
        row.widget->deleteLater();
    }
    m_rows.clear();
}

void FilterControl::addRow(const FilterTerm &term)
{
    // The flag is restored, not cleared, so a row added during rebuildEditor leaves that build
    // still marked.
    const bool wasBuilding = m_building;
    m_building = true;
    Row row;
    row.widget = new QWidget(m_editor);
    row.widget->setObjectName(QStringLiteral("FilterRow"));
    auto *layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    row.join = new ListCombo(row.widget);
    row.join->setObjectName(QStringLiteral("cboJoin"));
    row.join->addItems({QStringLiteral("و"), QStringLiteral("يا")});
    row.join->setCurrentIndex(term.join == FilterJoin::Or ? 1 : 0);
    // The first row's join is hidden, and syncFromEditor sets the first term's join to And
    // whatever the box holds.
    row.join->setVisible(!m_rows.empty());
    row.open = parenthesisCombo(row.widget, u'(', term.open, QStringLiteral("cboOpen"));
    row.column = new ListCombo(row.widget);
    row.column->setObjectName(QStringLiteral("cboColumn"));
    int current = -1;
    // An away column matches no entry, so the term falls through to the missing-column entry
    // below.
    const bool away = m_away.contains(term.column, Qt::CaseInsensitive);
    for (const FilterColumn &c : m_columns) {
        const bool named = !away && c.key.compare(term.column, Qt::CaseInsensitive) == 0;
        // A column SQL Server returns without a name (a statement's sum) has no key a clip
        // could name: a condition on it would be no condition, every row kept unsaid.
        if ((!c.offered && !named) || c.key.isEmpty())
            continue;
        row.column->addItem(c.caption.isEmpty() ? c.key : c.caption, c.key);
        if (named)
            current = row.column->count() - 1;
    }
    if (current < 0 && !term.column.isEmpty()) {
        // A column the view does not have (a stored filter of an older layout or of another
        // kind of the window, or an applied one the next run lacks): kept, so that the clip
        // reads back as it was, and shown by no key, which the user never saw; DoFilter tells
        // the condition's place.
        row.column->addItem(QStringLiteral("ستون ناموجود"), term.column);
        current = row.column->count() - 1;
        row.column->setItemData(current, true, kMissingColumnRole);
    }
    row.column->setCurrentIndex(current);
    row.op = new ListCombo(row.widget);
    row.op->setObjectName(QStringLiteral("cboOperator"));
    row.value = new QLineEdit(row.widget);
    row.value->setObjectName(QStringLiteral("txtValue"));
    row.value->setText(term.value);
    row.close = parenthesisCombo(row.widget, u')', term.close, QStringLiteral("cboClose"));
    row.remove = new QToolButton(row.widget);
    row.remove->setObjectName(QStringLiteral("cmdRemoveCondition"));
    row.remove->setText(QStringLiteral("حذف"));

    layout->addWidget(row.join);
    layout->addWidget(row.open);
    layout->addWidget(row.column, 2);
    layout->addWidget(row.op, 1);
    layout->addWidget(row.value, 2);
    layout->addWidget(row.close);
    layout->addWidget(row.remove);
    m_rowsLayout->addWidget(row.widget);
    m_rows.push_back(row);
    // Operators are filled once the row is in `m_rows`, using the copy kept there.
    fillOperators(m_rows.back(), term.op);

    QWidget *w = row.widget;
    auto sync = [this] { syncFromEditor(); };
    // The row is found again by its widget, because `m_rows` is a vector whose entries move when
    // rows are added or erased. The current operator is kept when the new column still offers it.
    connect(row.column, &QComboBox::currentIndexChanged, this, [this, w] {
        for (Row &r : m_rows) {
            if (r.widget == w)
                fillOperators(r, FilterOperator(r.op->currentData().toInt()));
        }
        syncFromEditor();
    });
    for (QComboBox *combo : {row.join, row.open, row.op, row.close})
        connect(combo, &QComboBox::currentIndexChanged, this, sync);
    connect(row.value, &QLineEdit::textChanged, this, sync);
    connect(row.remove, &QToolButton::clicked, this, [this, w] { removeRow(w); });
    row.widget->show();
    m_building = wasBuilding;
}

void FilterControl::fillOperators(Row &row, FilterOperator wanted)
{
    const QString key = row.column->currentData().toString();
    FilterColumn::Kind kind = FilterColumn::Kind::Text;
    bool byText = false;
    // The loop does not stop at the first match, so the last column with the key decides; an
    // unknown key falls back to text.
    for (const FilterColumn &c : m_columns) {
        if (c.key == key) {
            kind = c.kind;
            byText = c.byText;
        }
    }
    QList<FilterOperator> ops = filterOperatorsFor(kind, byText);
    // A stored operator the column does not offer is kept only on the first fill, so that DoFilter
    // can report it; a later column change drops it.
    if (!ops.contains(wanted) && !key.isEmpty() && row.op->count() == 0)
        ops.append(wanted);  // as a stored filter has it; DoFilter names the fault
    const bool wasBuilding = m_building;
    m_building = true;
    row.op->clear();
    for (const FilterOperator op : ops)
        row.op->addItem(filterOperatorCaption(op), int(op));
    // A wanted operator missing from the list has index -1, so the first operator is chosen.
    row.op->setCurrentIndex(std::max<int>(0, int(ops.indexOf(wanted))));
    m_building = wasBuilding;
    const bool takesValue = filterOperatorTakesValue(FilterOperator(row.op->currentData().toInt()));
    row.value->setEnabled(takesValue);
    row.value->setPlaceholderText(kind == FilterColumn::Kind::Date ? QStringLiteral("yy/mm/dd") : QString());
}

void FilterControl::removeRow(QWidget *rowWidget)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.widget == rowWidget; });
    if (it == m_rows.end())
        return;
    // The last row's column, operator and join are kept; emptying its value and parentheses makes
    // syncFromEditor skip it as unfilled.
    if (m_rows.size() == 1) {
        // The last row is emptied, not removed: the editor always offers one.
        m_building = true;
        it->open->setCurrentIndex(0);
        it->close->setCurrentIndex(0);
        it->value->clear();
        m_building = false;
        syncFromEditor();
        return;
    }
    rowWidget->hide();
    rowWidget->setParent(nullptr);
    rowWidget->deleteLater();
    m_rows.erase(it);
    // The new first row hides its join, as addRow does for the first row.
    m_rows.front().join->setVisible(false);
    syncFromEditor();
}

void FilterControl::syncFromEditor()
{
    if (m_building)
        return;
    Filter filter;
    m_rowOfTerm.clear();
    // Unfilled rows are skipped, so terms and rows may differ. With row 0 blank and row 1 filled,
    // term 0 maps to row 1.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        FilterTerm term;
        term.join = row.join->currentIndex() == 1 ? FilterJoin::Or : FilterJoin::And;
        term.open = row.open->currentIndex();
        term.close = row.close->currentIndex();
        term.column = row.column->currentData().toString();
        term.op = FilterOperator(row.op->currentData().toInt());
        const bool takesValue = filterOperatorTakesValue(term.op);
        row.value->setEnabled(takesValue);
        term.value = takesValue ? row.value->text() : QString();
        // A row the user has not filled in yet.
        if (term.column.isEmpty() || (takesValue && term.value.isEmpty() && term.open == 0 && term.close == 0))
            continue;
        if (filter.terms.isEmpty())
            term.join = FilterJoin::And;
        filter.terms.append(term);
        m_rowOfTerm.push_back(int(r));
    }
    // A filter emptied in the editor and built again is no saved filter.
    if (filter.isEmpty())
        m_savedName.clear();
    // Only a real change replaces `m_filter` and emits filterChanged.
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
}

}  // namespace vemak::datalib
