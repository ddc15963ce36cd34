#include "platform/datalib/ui/DataView.h"

#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/GridFind.h"
#include "platform/os/UserSettings.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace vemak::datalib {

namespace {

CommandPropertiesHook &commandPropertiesHook()
{
    static CommandPropertiesHook hook;
    return hook;
}

// The dynamic property by which a grid knows the view it belongs to (its print needs the
// view's table name and master).
constexpr char kOwnerViewProperty[] = "vemakOwnerDataView";

// Sent to a screen by mayCloseScreen: each view on it answers from its event filter, as it
// answers the screen's close, so the views need no list of their own.
QEvent::Type mayCloseEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool &defaultCellTextInTooltip()
{
    static bool on = false;
    return on;
}

// The default colours of the detail panel while a row is new, edited or being deleted.
constexpr quint32 kNewColour = 0x00E0FFE0;     // light green
constexpr quint32 kEditColour = 0x00C0FFFF;    // light yellow
constexpr quint32 kDeleteColour = 0x00C0C0FF;  // light red

struct CommandButton {
    int command;
    const char *name;
    const char *caption;
};

const CommandButton kBarButtons[] = {
    {CmdNew, "New", "جديد"},         {CmdEdit, "Edit", "ويرايش"},     {CmdDelete, "Delete", "حذف"},
    {CmdSave, "Save", "ذخيره"},      {CmdAbort, "Abort", "انصراف"},  {CmdRefresh, "Refresh", "بازخواني"},
    {CmdPrint, "Print", "چاپ"},      {CmdFilter, "Filter", "فيلتر"}, {CmdFind, "Find", "جستجو"},
    {CmdClose, "Close", "بستن"},
};

const CommandButton kNavigatorButtons[] = {
    {CmdFirst, "First", "اولين"},
    {CmdPrev, "Prev", "قبلي"},
    {CmdNext, "Next", "بعدي"},
    {CmdLast, "Last", "آخرين"},
};

// The kind of a control the screen binds, from its class.
ControlDescription kindOfControl(QWidget *control)
{
    ControlDescription kind;
    if (qobject_cast<DataCombo *>(control))
        kind.kind = ControlKind::DataCombo;
    else if (qobject_cast<QCheckBox *>(control))
        kind.kind = ControlKind::CheckBox;
    else if (qobject_cast<QRadioButton *>(control))
        kind.kind = ControlKind::OptionButton;
    else if (qobject_cast<QLabel *>(control))
        kind.kind = ControlKind::Label;
    else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QTextEdit *>(control) ||
             qobject_cast<QPlainTextEdit *>(control))
        kind.kind = ControlKind::TextBox;
    else if (!control->findChildren<QRadioButton *>().isEmpty()) {
        kind.kind = ControlKind::Frame;
        for (QRadioButton *b : control->findChildren<QRadioButton *>())
            kind.options.append(b->text());
    } else
        kind.kind = ControlKind::TextBox;
    return kind;
}

}  // namespace

QWidget *screenOf(QWidget *widget)
{
    // A screen loads inside its sub-window of the main window, whose window is the main
    // window's: the screen is the widget the sub-window holds.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return widget;
}

namespace {

void clearBox(QWidget *box)
{
    if (QLayout *old = box->layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
}

}  // namespace

void setCommandPropertiesHook(CommandPropertiesHook hook)
{
    commandPropertiesHook() = std::move(hook);
}

void DataView::setDefaultCellTextInTooltip(bool on)
{
    defaultCellTextInTooltip() = on;
}

// ---------------------------------------------------------------------------------------
// Fields

DvField &DataViewFields::Add(const QString &expression, const QString &kind, int option)
{
    const ControlDescription parsed = parseControlKind(kind);
    if (!parsed.isValid())
        throw ConfigurationError(QStringLiteral("field \"%1\": %2").arg(expression, parsed.error.message));
    return m_view.addField(expression, parsed, nullptr, option);
}

DvField &DataViewFields::Add(const QString &expression, QWidget *control, int option)
{
    if (!control)
        return m_view.addField(expression, ControlDescription(), nullptr, option);
    return m_view.addField(expression, kindOfControl(control), control, option);
}

DvField &DataViewFields::Item(const QString &name) const
{
    return m_view.engine().field(name);
}

DvField &DataViewFields::Item(int number) const
{
    DvField *f = m_view.engine().fieldAt(number);
    if (!f)
        throw FieldNameError(QString::number(number));
    return *f;
}

int DataViewFields::Count() const
{
    return m_view.engine().fieldCount();
}

// ---------------------------------------------------------------------------------------
// The view

DataView::DataView(Connection &connection, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<DataViewEngine>(connection, this)), m_fields(*this)
{
    m_cellTextInTooltip = defaultCellTextInTooltip();
    m_colours[1] = kNewColour;
    m_colours[2] = kEditColour;
    m_colours[3] = kDeleteColour;
    DataViewEngine *e = m_engine.get();
    // The Filter command shows the program's filter form for this view.
    e->filterHook = [](DataViewEngine &view) {
        if (FilterControl *control = FilterControl::programControl())
            control->showFilterForm(view);
    };
    e->findHook = [this](DataViewEngine &) { showFind(); };
    e->shownTitle = [this](int column) {
        if (!m_grid || m_grid->FixedRows() < 1)
            return QString();
        const int col = m_grid->ColIndex(m_engine->columnKey(column));
        return col >= 0 ? m_grid->TextMatrix(m_grid->FixedRows() - 1, col) : QString();
    };
    e->hiddenInGrid = [this](int column) {
        if (!m_grid)
            return false;
        const int col = m_grid->ColIndex(m_engine->columnKey(column));
        return col >= 0 && (m_grid->ColHidden(col) || m_grid->ColWidth(col) == 0);
    };
    connect(e, &DataViewEngine::layoutReset, this, &DataView::layoutGrid);
    // The user's own widths win over the screen's formatting of the grid.
    connect(e, &DataViewEngine::gridPropertiesSet, this, &DataView::applyStoredWidths);
    connect(e, &DataViewEngine::rowsReset, this, [this] {
        if (m_grid)
            m_grid->sourceReset();
    });
    connect(e, &DataViewEngine::rowsInserted, this, [this](qint64 first, qint64 last) {
        if (m_grid)
            m_grid->sourceRowsInserted(first, last);
    });
    connect(e, &DataViewEngine::rowChanged, this, [this](qint64 row) {
        if (m_grid)
            m_grid->sourceRowChanged(row);
    });
    connect(e, &DataViewEngine::currentRowChanged, this, &DataView::showCurrentRow);
    connect(e, &DataViewEngine::valuesChanged, this, &DataView::showValues);
    connect(e, &DataViewEngine::editStateApplied, this, &DataView::applyState);
    connect(e, &DataViewEngine::commandsChanged, this, &DataView::updateCommands);
    connect(e, &DataViewEngine::comboListChanged, this, &DataView::fillComboBinding);
    connect(e, &DataViewEngine::configurationReset, this, &DataView::unbindAll);
    e->model().setCountAfterPaint(true);
}

bool DataView::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Close || event->type() == mayCloseEventType()) && watched == m_screen &&
        !screenMayClose()) {
        event->ignore();
        return true;
    }
    // The first page is being painted: the count of the whole list may follow now, after it.
    if (event->type() == QEvent::Paint && m_countPending && m_grid && watched == m_grid->tableView()->viewport()) {
        m_countPending = false;
        m_engine->model().countSoon();
    }
    return QObject::eventFilter(watched, event);
}

void DataView::unbindAll()
{
    // The screen's controls stay as they are; the editors the view made for kind texts go.
    m_bindings.clear();
    for (const QPointer<QWidget> &editor : std::as_const(m_madeEditors)) {
        if (!editor)
            continue;
        if (m_detailLayout)
            m_detailLayout->removeRow(editor.data());
        else
            delete editor.data();
    }
    m_madeEditors.clear();
}

DataView::~DataView()
{
    // The grid may outlive the view (it belongs to the screen's box).
    if (m_grid)
        m_grid->setProperty(kOwnerViewProperty, QVariant());
    Done();
}

bool DataView::screenMayClose()
{
    if (m_engine->isDone() || m_engine->editState() == 0)
        return true;
    // What is typed into an open cell belongs to the row the question is about.
    if (m_grid && m_grid->cellEditor())
        m_grid->commitCellEdit();
    return m_engine->confirmClose();
}

bool DataView::mayCloseScreen(QWidget *screen)
{
    if (!screen)
        return true;
    QEvent ask(mayCloseEventType());
    ask.setAccepted(true);
    QCoreApplication::sendEvent(screen, &ask);
    return ask.isAccepted();
}

GridFind *DataView::findWindow() const
{
    return m_find;
}

void DataView::showFind()
{
    if (!m_grid)
        return;
    if (!m_find) {
        m_find = new GridFind(m_grid, m_screen ? m_screen.data() : m_grid->window());
        m_find->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        m_find->refreshColumns();
    }
    m_find->chooseColumn(m_grid->Col());
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->valueBox()->setFocus();
}

void DataView::Done()
{
    if (m_engine->isDone())
        return;
    if (m_screen)
        m_screen->removeEventFilter(this);
    if (m_find)
        m_find->close();
    m_engine->Done();
    if (m_grid)
        m_grid->setCellEditHandler(nullptr);
    if (m_grid)
        m_grid->setSource(nullptr, {}, {}, {});
    if (m_grid)
        m_grid->setProperty(kOwnerViewProperty, QVariant());
    unbindAll();
}

FilterControl &DataView::FilterCtrl()
{
    if (!m_filterCtrl) {
        m_filterCtrl = std::make_unique<FilterControl>();
        m_filterCtrl->setDataView(m_engine.get());
    }
    return *m_filterCtrl;
}

void DataView::Init(QWidget *gridBox, QWidget *detailBox, QWidget *commandBox, QWidget *navigatorBox, int options)
{
    if (m_engine->isDone() || !gridBox)
        return;
    m_engine->setOptions(options);
    QWidget *screen = screenOf(gridBox);
    if (m_screen && m_screen != screen)
        m_screen->removeEventFilter(this);
    m_screen = screen;
    screen->installEventFilter(this);
    m_engine->setScreenName(screen->objectName().isEmpty() ? QString::fromLatin1(screen->metaObject()->className())
                                                            : screen->objectName());
    m_engine->titleProvider = [screen = QPointer<QWidget>(screen)] { return screen ? screen->windowTitle() : QString(); };
    // Close closes the screen the view is on (its unload handler then calls Done), once the
    // command has ended: the close may ask to save a row, which a command under way refuses.
    m_engine->closeHook = [screen = QPointer<QWidget>(screen)](DataViewEngine &) {
        if (screen)
            QMetaObject::invokeMethod(screen, &QWidget::close, Qt::QueuedConnection);
    };

    clearBox(gridBox);
    auto *layout = new QVBoxLayout(gridBox);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new FlexGrid(gridBox);
    m_grid->setProperty(kOwnerViewProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    layout->addWidget(m_grid);
    m_grid->setCellTextInTooltip(m_cellTextInTooltip);
    m_grid->setCellEditHandler(this);
    // The user may widen a column whose texts are longer than usual; the width is kept.
    m_grid->setAllowUserResizing(1);
    connect(m_grid, &FlexGrid::AfterUserResize, this, [this](int, int col) { storeWidth(col); });
    m_grid->tableView()->viewport()->installEventFilter(this);
    connect(m_grid, &FlexGrid::rowChanged, this, [this](int, int newRow) {
        if (m_movingGrid || m_detached)
            return;
        const qint64 row = newRow - m_grid->FixedRows();
        if (row >= 0 && row < m_engine->model().rowCount())
            m_engine->moveTo(row);
    });
    connect(m_grid, &FlexGrid::BeforeSort, this, [this](int col, int &order) {
        // A list of the view's own query sorts at the server, so the rows stay the view's
        // rows (paged, current row and edits kept in step); the grid sorts the rest itself.
        const bool descending = order % 2 == 0;
        if (m_engine->sortByColumn(dataColumnOfGrid(col), descending)) {
            order = 0;
            m_grid->setSortIndicator(col, !descending);
        }
    });
    connect(m_grid, &FlexGrid::materialized, this, [this] {
        // The grid holds its own cells now (a screen's subtotal or sort of a statement's
        // rows): its rows no longer follow the view's, until the view lays it out again.
        m_detached = true;
    });

    m_detailBox = detailBox;
    if (commandBox)
        buildCommandBar(commandBox);
    if (navigatorBox)
        buildNavigator(navigatorBox);
    layoutGrid();
    updateCommands();
    applyState();
}

void DataView::InitViewer(QWidget *gridBox, QWidget *navigatorBox)
{
    m_engine->setViewerMode(true);
    Init(gridBox, nullptr, nullptr, navigatorBox, 0);
}

void DataView::addButton(QWidget *box, int command, const QString &name, const QString &caption, bool vertical)
{
    auto *button = new QToolButton(box);
    button->setObjectName(name);
    button->setProperty(kCommandClassProperty, QString::fromLatin1(kCommandButtonClass));
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    box->layout()->addWidget(button);
    m_buttons.insert(command, button);
    connect(button, &QToolButton::clicked, this, [this, command] { m_engine->runCommand(command, true); });
    if (commandPropertiesHook())
        commandPropertiesHook()(*this, button, name, vertical);
}

void DataView::buildCommandBar(QWidget *box)
{
    m_commandBox = box;
    clearBox(box);
    const bool vertical = box->height() > box->width();
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const CommandButton &b : kBarButtons) {
        if (m_engine->options() & optionBitOf(b.command))
            addButton(box, b.command, QString::fromLatin1(b.name), QString::fromUtf8(b.caption), vertical);
    }
    layout->addStretch();
}

void DataView::buildNavigator(QWidget *box)
{
    m_navigatorBox = box;
    clearBox(box);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const CommandButton &b : kNavigatorButtons)
        addButton(box, b.command, QString::fromLatin1(b.name), QString::fromUtf8(b.caption), false);
    layout->addStretch();
}

DataView *DataView::ofGrid(const FlexGrid *grid)
{
    return grid ? qobject_cast<DataView *>(grid->property(kOwnerViewProperty).value<QObject *>()) : nullptr;
}

QAbstractButton *DataView::commandButton(int command) const
{
    return m_buttons.value(command);
}

void DataView::updateCommands()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.value())
            it.value()->setEnabled(m_enabled && m_engine->commandOffered(it.key(), true));
    }
}

void DataView::setEnabled(bool on)
{
    m_enabled = on;
    if (m_grid)
        m_grid->setEnabled(on);
    if (m_detailBox)
        m_detailBox->setEnabled(on);
    if (m_commandBox)
        m_commandBox->setEnabled(on);
    if (m_navigatorBox)
        m_navigatorBox->setEnabled(on);
    updateCommands();
}

void DataView::setCellTextInTooltip(bool on)
{
    m_cellTextInTooltip = on;
    if (m_grid)
        m_grid->setCellTextInTooltip(on);
}

void DataView::setEditInGrid(bool on)
{
    m_engine->setEditInGrid(on);
}

void DataView::setDetailBackGround(quint32 colour)
{
    m_detailBackground = colour;
    m_colours[0] = colour;
    applyState();
}

// ---------------------------------------------------------------------------------------
// Binding

DvField &DataView::addField(const QString &expression, const ControlDescription &kind, QWidget *control, int option)
{
    DvField &field = m_engine->addField(expression, kind, option);
    if (control) {
        field.setComponent(control);
        bind(field, control, kind);
    }
    return field;
}

void DataView::bind(DvField &field, QWidget *control, const ControlDescription &kind)
{
    auto bound = BoundControl::create(control, kind, field.OptionBase(), isDate(field.definition().option));
    if (!bound)
        return;
    BoundControl *raw = bound.get();
    DvField *f = &field;
    connect(raw, &BoundControl::edited, this, [this, f, raw] {
        if (m_showing)
            return;
        m_engine->userEdited(*f, raw->value());
    });
    if (raw->kind().kind != ControlKind::Label)
        raw->setEditable(m_enabled && field.editableNow());
    m_bindings.push_back(Binding{&field, std::move(bound), false});
}

BoundControl *DataView::binding(const DvField &field) const
{
    for (const Binding &b : m_bindings) {
        if (b.field == &field)
            return b.control.get();
    }
    return nullptr;
}

void DataView::fillComboBinding(DvField *field)
{
    BoundControl *b = field ? binding(*field) : nullptr;
    if (!b)
        return;
    QList<DataCombo::Entry> entries;
    for (const ComboEntry &e : field->comboList())
        entries.append(DataCombo::Entry{e.key, e.text, {}});
    m_showing = true;
    b->setComboList(entries);
    b->setValue(field->Value());
    showUnlistedName(*b, *field);
    m_showing = false;
}

void DataView::showUnlistedName(BoundControl &control, const DvField &field)
{
    // A combo's list may leave the stored key out (a narrower condition, a list not read in a
    // view that only shows): the box still names what the row holds. Not while the clerk may
    // choose in it: there the list is what may be chosen, and a key it dropped (a type under a
    // running count) shows blank, to be chosen again.
    if (m_engine->editState() != 0 && control.widget()->isEnabled())
        return;
    if (auto *combo = qobject_cast<DataCombo *>(control.widget()))
        combo->showUnlistedText(field.storedLookupText());
}

void DataView::showValues()
{
    m_showing = true;
    for (Binding &b : m_bindings) {
        if (b.control) {
            b.control->setOptionBase(b.field->OptionBase());
            b.control->setValue(b.field->Value());
            showUnlistedName(*b.control, *b.field);
        }
    }
    m_showing = false;
}

void DataView::applyState()
{
    const int state = m_engine->editState();
    for (Binding &b : m_bindings) {
        if (b.control && b.control->kind().kind != ControlKind::Label)
            b.control->setEditable(m_enabled && b.field->editableNow());
    }
    if (m_detailBox) {
        const quint32 colour = m_colours[std::clamp(state, 0, 3)];
        const QColor c = colourFromPlatform(colour);
        m_detailBox->setAutoFillBackground(c.isValid());
        QPalette p = m_detailBox->palette();
        p.setColor(QPalette::Window, c.isValid() ? c : m_detailBox->style()->standardPalette().color(QPalette::Window));
        m_detailBox->setPalette(p);
        // The frames in the panel take the panel's colour, so a screen can copy it to their
        // drawn surfaces.
        for (QGroupBox *frame : m_detailBox->findChildren<QGroupBox *>()) {
            frame->setAutoFillBackground(c.isValid());
            frame->setPalette(p);
        }
    }
    updateCommands();
}

// ---------------------------------------------------------------------------------------
// The grid

void DataView::layoutGrid()
{
    // Editors for kind texts go into the detail panel when the view edits there. A view that
    // edits in its grid makes them too, hidden and outside the panel's layout: its cells edit
    // in the grid, and a screen may still keep one and show it where it wants (the goods box
    // of the document rows).
    if (m_detailBox) {
        const bool inGrid = m_engine->EditInGrid();
        for (int i = 1; i <= m_engine->fieldCount(); ++i) {
            DvField *f = m_engine->fieldAt(i);
            if (!f || f->Component() || f->kind().kind == ControlKind::None || isHidden(f->definition().option))
                continue;
            if (inGrid) {
                QWidget *editor = createEditorFor(f->kind(), m_detailBox);
                if (!editor)
                    continue;
                editor->setObjectName(f->Name());
                editor->hide();
                m_madeEditors.append(editor);
                f->setComponent(editor);
                bind(*f, editor, f->kind());
                m_bindings.back().made = true;
                // Its list may have been read before the editor was made.
                fillComboBinding(f);
                continue;
            }
            if (!m_detailLayout) {
                if (!m_detailBox->layout())
                    m_detailLayout = new QFormLayout(m_detailBox);
                else
                    m_detailLayout = qobject_cast<QFormLayout *>(m_detailBox->layout());
            }
            QWidget *editor = createEditorFor(f->kind(), m_detailBox);
            if (!editor)
                continue;
            editor->setObjectName(f->Name());
            if (m_detailLayout)
                m_detailLayout->addRow(f->Caption(), editor);
            m_madeEditors.append(editor);
            f->setComponent(editor);
            bind(*f, editor, f->kind());
            m_bindings.back().made = true;
            fillComboBinding(f);
        }
    }
    if (!m_grid)
        return;
    QStringList keys, captions;
    QList<bool> hidden;
    for (int c = 0; c < m_engine->columnCount(); ++c) {
        keys.append(m_engine->columnKey(c));
        captions.append(m_engine->columnCaption(c));
        hidden.append(m_engine->columnHidden(c));
    }
    QStringList previousKeys;
    for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c)
        previousKeys.append(m_grid->ColKey(c));
    m_laidOutWidths.clear();
    // The same columns read again for the same master (a save, a refresh): the rows keep their
    // places on the screen. The rows of another master open at their first row.
    const QVariant master = m_engine->readForMaster();
    const bool sameRows = previousKeys == keys && dbvalue::sameValue(master, m_laidOutMaster);
    m_laidOutMaster = master;
    const int top = sameRows ? m_grid->scrolledTop() : -1;
    // A save, a refresh or a filter lays the same rows out again: what the screen made of the
    // grid since the last layout stays (a document type that hides four columns, a report's
    // titles, formats, widths and totals), for a screen makes it only when its master is
    // fetched or once after its own show. Another master's rows take the engine's.
    const FlexGrid::ScreenMade made = sameRows ? m_grid->screenMade() : FlexGrid::ScreenMade();
    if (previousKeys == keys) {
        for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c)
            m_laidOutWidths.insert(m_grid->ColKey(c), m_grid->ColWidth(c));
    }
    m_movingGrid = true;
    m_detached = false;
    m_countPending = true;
    m_grid->setEntryRow(m_engine->EditInGrid());
    m_grid->setSource(this, keys, captions, hidden);
    // A check-box field shows a tick, on for any stored value but 0.
    for (int c = 0; c < m_engine->columnCount(); ++c) {
        const DvField *f = m_engine->fieldOfColumn(c);
        if (f && f->kind().kind == ControlKind::CheckBox && m_engine->columnKey(c).compare(f->Name(), Qt::CaseInsensitive) == 0)
            m_grid->setColDataType(c + m_grid->FixedCols(), FlexGrid::DataTypeBoolean);
    }
    m_grid->markLaidOut();
    m_grid->restoreScreenMade(made, FlexGrid::MadePart::Shape);
    m_grid->fitColumnWidths(kWidthSampleRows);
    for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c) {
        const int kept = m_laidOutWidths.value(m_grid->ColKey(c), -1);
        if (kept > m_grid->ColWidth(c))
            m_grid->setColWidth(c, kept);
    }
    m_grid->markLaidOutWidths();
    // The totals are made again from the rows read now.
    m_grid->restoreScreenMade(made, FlexGrid::MadePart::Totals);
    m_movingGrid = false;
    showCurrentRow(m_engine->currentRow());
    if (top > 0) {
        m_grid->keepTopRow(top);
        // The kept place may leave the current row out of view (a row saved that sorts
        // elsewhere, a list scrolled past it): the current row is shown, except to a reader
        // whose place a timer's re-read keeps.
        if (!m_keepingPlace && m_grid->Row() >= m_grid->FixedRows())
            m_grid->showRowOnScreen(m_grid->Row());
    }
    applyState();
    // An open find lists the columns the grid shows now.
    if (m_find)
        m_find->refreshColumns();
}

void DataView::applyStoredWidths()
{
    if (!m_grid || !m_columnPlace)
        return;
    const ColumnSettingsPlace place = m_columnPlace();
    if (place.app.isEmpty() || place.section.isEmpty())
        return;
    // Most views were never resized: one look at the section's names, and nothing more.
    const QStringList stored = os::settingKeys(place.app, place.section);
    if (stored.isEmpty())
        return;
    for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c) {
        const QString key = m_grid->ColKey(c);
        if (key.isEmpty() || !stored.contains(key, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int twips = os::GetSetting(place.app, place.section, key).toInt(&ok);
        if (ok && twips > 0)
            m_grid->setColWidth(c, twips);
    }
}

void DataView::storeWidth(int col)
{
    if (!m_grid || !m_columnPlace || col < m_grid->FixedCols() || col >= m_grid->Cols())
        return;
    const ColumnSettingsPlace place = m_columnPlace();
    const QString key = m_grid->ColKey(col);
    if (place.app.isEmpty() || place.section.isEmpty() || key.isEmpty())
        return;
    // A width that cannot be written is only not remembered: the grid keeps it for now.
    os::SaveSetting(place.app, place.section, key, QString::number(m_grid->ColWidth(col)));
}

bool DataView::refreshInPlace(bool skipCombo, bool ignoreLoadPK)
{
    if (!m_grid || m_detached)
        return m_engine->Refresh(skipCombo, ignoreLoadPK);
    const int top = m_grid->scrolledTop();
    const QVariant topKey = keyOfRow(top);
    m_keepingPlace = true;
    const auto done = qScopeGuard([this] { m_keepingPlace = false; });
    const bool ok = m_engine->Refresh(skipCombo, ignoreLoadPK);
    if (!m_grid)
        return ok;
    // A reader at the top of the list reads the rows that come in there. Further down, the
    // rows put in above push the reader's rows down and the rows gone above pull them up: the
    // row at the top is found again; a row gone meanwhile leaves the place.
    const qint64 found = top == 0 || dbvalue::isNull(topKey) ? -1 : rowOfKey(topKey, top);
    m_grid->keepTopRow(found >= 0 ? int(found) : top);
    return ok;
}

QVariant DataView::keyOfRow(qint64 row) const
{
    const ListModel &model = m_engine->model();
    const int column = model.columnIndex(m_engine->composed().keyColumn);
    if (column < 0 || m_engine->composed().keyColumn.isEmpty() || row < 0 || row >= model.rowCount())
        return {};
    return model.rawValue(int(row), column);
}

qint64 DataView::rowOfKey(const QVariant &key, qint64 near) const
{
    // Only the rows read so far: a timer's re-read reads no further pages to find a place.
    const qint64 rows = m_engine->model().rowCount();
    for (qint64 step = 0; near - step >= 0 || near + step < rows; ++step) {
        for (const qint64 r : {near - step, near + step}) {
            if (r >= 0 && r < rows && dbvalue::sameValue(keyOfRow(r), key))
                return r;
        }
    }
    return -1;
}

void DataView::showCurrentRow(qint64 row)
{
    if (!m_grid || m_detached)
        return;
    const qint64 shown = m_engine->editState() == 1 ? m_engine->newRowIndex() : row;
    if (shown < 0)
        return;
    m_movingGrid = true;
    m_grid->setRow(int(shown) + m_grid->FixedRows());
    m_movingGrid = false;
}

int DataView::dataColumnOfGrid(int col) const
{
    return m_grid ? col - m_grid->FixedCols() : -1;
}

qint64 DataView::sourceRowCount()
{
    return m_engine->isDone() ? 0 : m_engine->shownRowCount();
}

qint64 DataView::sourceExactRowCount()
{
    if (m_engine->isDone())
        return 0;
    m_engine->DataRows();
    return m_engine->shownRowCount();
}

QVariant DataView::sourceValue(qint64 row, int column)
{
    return m_engine->cellValue(row, column);
}

QString DataView::sourceText(qint64 row, int column)
{
    return m_engine->cellText(row, column);
}

bool DataView::cellEditable(int row, int col)
{
    if (!m_engine->EditInGrid() || !m_enabled || m_engine->isDone())
        return false;
    DvField *f = m_engine->fieldOfColumn(dataColumnOfGrid(col));
    // A field without a kind is a grid column only: shown, never typed into.
    if (!f || !f->isStored() || f->kind().disabled || f->kind().kind == ControlKind::Label ||
        f->kind().kind == ControlKind::None)
        return false;
    const qint64 dataRow = row - m_grid->FixedRows();
    const int state = m_engine->editState();
    if (state == 1)
        return dataRow == m_engine->newRowIndex() && !f->LockInsert();
    if (state == 2)
        return dataRow == m_engine->currentRow() && !f->LockUpdate();
    if (dataRow == m_engine->model().rowCount())
        return m_engine->commandOffered(CmdNew, true) && !f->LockInsert();
    return dataRow >= 0 && dataRow < m_engine->model().rowCount() && (m_engine->options() & OptEdit) &&
           (m_engine->AccessRight() & 2) && m_engine->CommandEnabled(CmdEdit) && !f->LockUpdate() &&
           !m_engine->connection().isViewOnly();
}

bool DataView::opensOnTab(int row)
{
    // Only within the row being entered or edited: moving over a browsed grid starts nothing.
    const int state = m_engine->editState();
    if (state == 0)
        return false;
    const qint64 edited = state == 1 ? m_engine->newRowIndex() : m_engine->currentRow();
    return row - m_grid->FixedRows() == edited;
}

bool DataView::beginCellEdit(int row, int col)
{
    if (!cellEditable(row, col))
        return false;
    if (m_engine->editState() != 0)
        return true;
    const qint64 dataRow = row - m_grid->FixedRows();
    if (dataRow == m_engine->model().rowCount())
        return m_engine->runCommand(CmdNew, true);
    if (dataRow != m_engine->currentRow() && !m_engine->moveTo(dataRow))
        return false;
    return m_engine->runCommand(CmdEdit, true);
}

QWidget *DataView::createCellEditor(QWidget *parent, int, int col)
{
    DvField *f = m_engine->fieldOfColumn(dataColumnOfGrid(col));
    if (!f)
        return nullptr;
    if (f->kind().kind == ControlKind::DataCombo || f->hasComboList()) {
        auto *combo = new DataCombo(parent);
        QList<DataCombo::Entry> entries;
        for (const ComboEntry &e : f->comboList())
            entries.append(DataCombo::Entry{e.key, e.text, {}});
        combo->setList(entries);
        Q_EMIT cellEditorOpened(f, combo);
        return combo;
    }
    if (f->kind().kind == ControlKind::CheckBox)
        return new QCheckBox(parent);
    return nullptr;
}

void DataView::setCellEditorData(QWidget *editor, int, int col)
{
    DvField *f = m_engine->fieldOfColumn(dataColumnOfGrid(col));
    if (!f || !editor)
        return;
    const QVariant v = f->Value();
    if (auto *combo = qobject_cast<DataCombo *>(editor))
        combo->setBoundText(v);
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        check->setChecked(!dbvalue::isNull(v) && dbvalue::toText(v) != u"0");
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(isDate(f->definition().option) ? f->Text() : dbvalue::toText(v));
}

bool DataView::commitCellEditor(QWidget *editor, int, int col)
{
    DvField *f = m_engine->fieldOfColumn(dataColumnOfGrid(col));
    if (!f || !editor || m_engine->editState() == 0)
        return true;
    QVariant v;
    if (auto *combo = qobject_cast<DataCombo *>(editor))
        v = combo->BoundText();
    else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        // A tick left as it was keeps the stored value (-1 and 1 both read as on).
        const QVariant old = f->Value();
        if (check->isChecked() == (!dbvalue::isNull(old) && dbvalue::toText(old) != u"0"))
            return true;
        v = qint64(check->isChecked() ? 1 : 0);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor))
        v = line->text();
    m_engine->userEdited(*f, v);
    return true;
}

bool DataView::rowLeaving(int oldRow, int newRow)
{
    (void)newRow;
    const qint64 dataRow = oldRow - (m_grid ? m_grid->FixedRows() : 1);
    const int state = m_engine->editState();
    if (state == 0)
        return m_engine->CanLostFocus();
    const qint64 edited = state == 1 ? m_engine->newRowIndex() : m_engine->currentRow();
    if (dataRow != edited)
        return false;
    return m_engine->runCommand(CmdSave, true) || m_engine->editState() == 0;
}

void DataView::escapePressed(int)
{
    if (m_engine->editState() != 0)
        m_engine->runCommand(CmdAbort, true);
}

// Escape in a cell takes back what was typed in that cell only: the row's other cells, typed
// before, stay in its edit, and the next Escape gives up the row.
void DataView::cellEditCancelled(int) {}

bool DataView::enterPastLastColumn(int)
{
    if (m_engine->editState() == 0)
        return true;
    return m_engine->runCommand(CmdSave, true);
}

std::unique_ptr<DataView> NewDataView(Connection &connection)
{
    return std::make_unique<DataView>(connection);
}

}  // namespace vemak::datalib
