#include "platform/datalib/ui/DataCombo.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/TextSearch.h"
#include "platform/datalib/ui/ListCombo.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWheelEvent>

namespace vemak::datalib {

namespace {

bool sameText(const QString &a, const QString &b)
{
    return sameLetters(a, b);
}

// What the inline completion compares: the entries' texts and the typed text with yeh and
// kaf in one form, so either form typed completes to an entry written in either. The box
// keeps the letters typed and shows the rest of the entry as it is written.
constexpr int kFoldedTextRole = Qt::UserRole + 1;

class FoldingCompleter final : public QCompleter {
public:
    using QCompleter::QCompleter;
    QStringList splitPath(const QString &path) const override { return {foldLetters(path)}; }
    QString pathFromIndex(const QModelIndex &index) const override { return index.data(Qt::DisplayRole).toString(); }
};

// Scopes a change the code makes, so that the box's own signals are not taken as the user's.
class Quiet {
public:
    explicit Quiet(int &depth) : m_depth(depth) { ++m_depth; }
    ~Quiet() { --m_depth; }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    int &m_depth;
};

}  // namespace

DataCombo::DataCombo(QWidget *parent) : QComboBox(parent)
{
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    setEditable(true);
    // A typed text is a search, never a new entry.
    setInsertPolicy(QComboBox::NoInsert);

    // A tree without branches shows the further columns beside the text.
    auto *tree = new QTreeView;
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    setView(tree);

    auto *completer = new FoldingCompleter(m_model, this);
    completer->setCompletionRole(kFoldedTextRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(0);
    setCompleter(completer);

    connect(lineEdit(), &QLineEdit::textChanged, this, &DataCombo::textChangedByUser);
    connect(this, &QComboBox::activated, this, &DataCombo::entryPicked);
}

DataCombo::~DataCombo() = default;

bool DataCombo::keysEqual(const QVariant &a, const QVariant &b)
{
    if (dbvalue::isNull(a) || dbvalue::isNull(b))
        return false;
    // Keys are numbers or texts: unless both are texts, they compare as numbers.
    const auto isText = [](const QVariant &v) { return v.metaType().id() == QMetaType::QString; };
    if (!isText(a) || !isText(b)) {
        const std::optional<Decimal> x = dbvalue::toDecimal(a);
        const std::optional<Decimal> y = dbvalue::toDecimal(b);
        if (x && y)
            return *x == *y;
        return !x && !y && a == b;  // neither is a number (a date of some other control)
    }
    return dbvalue::toText(a) == dbvalue::toText(b);
}

bool DataCombo::sameKey(const QVariant &a, const QVariant &b)
{
    const bool aNull = dbvalue::isNull(a);
    const bool bNull = dbvalue::isNull(b);
    if (aNull || bNull)
        return aNull == bNull;
    return keysEqual(a, b);
}

void DataCombo::setList(const QList<Entry> &entries)
{
    const QVariant key = m_key;
    const QString typed = Text();
    m_entries = entries;
    {
        const Quiet quiet(m_quiet);
        fillModel();
    }
    if (!dbvalue::isNull(key)) {
        const int index = indexOfKey(key);
        m_key = index >= 0 ? m_entries[index].key : QVariant();
        choose(index, index >= 0 ? m_entries[index].text : QString());
        return;
    }
    const int index = indexOfText(typed);
    m_key = index >= 0 ? m_entries[index].key : QVariant();
    choose(index, typed);
}

void DataCombo::fillModel()
{
    m_model->clear();
    qsizetype columns = 1;
    for (const Entry &entry : std::as_const(m_entries))
        columns = std::max(columns, 1 + entry.extra.size());
    m_model->setColumnCount(int(columns));
    for (const Entry &entry : std::as_const(m_entries)) {
        QList<QStandardItem *> row;
        row.reserve(columns);
        row.append(new QStandardItem(entry.text));
        row.back()->setData(foldLetters(entry.text), kFoldedTextRole);
        for (qsizetype c = 1; c < columns; ++c)
            row.append(new QStandardItem(entry.extra.value(c - 1)));
        for (QStandardItem *item : row)
            item->setEditable(false);
        m_model->appendRow(row);
    }
    setModelColumn(0);
}

void DataCombo::setBoundText(const QVariant &key)
{
    const int index = indexOfKey(key);
    // A key outside the list is kept, so that writing the row back does not lose it.
    m_key = index >= 0 ? m_entries[index].key : dbvalue::isNull(key) ? QVariant() : key;
    choose(index, index >= 0 ? m_entries[index].text : QString());
}

QString DataCombo::Text() const
{
    return lineEdit() ? lineEdit()->text() : currentText();
}

void DataCombo::setText(const QString &text)
{
    const int index = indexOfText(text);
    m_key = index >= 0 ? m_entries[index].key : QVariant();
    choose(index, text);
}

void DataCombo::showUnlistedText(const QString &text)
{
    if (m_chosen >= 0 || dbvalue::isNull(m_key) || indexOfKey(m_key) >= 0)
        return;
    choose(-1, text);
}

void DataCombo::choose(int index, const QString &shown)
{
    const Quiet quiet(m_quiet);
    m_chosen = index;
    setCurrentIndex(index);
    if (lineEdit()->text() != shown)
        setEditText(shown);
}

int DataCombo::indexOfKey(const QVariant &key) const
{
    if (dbvalue::isNull(key))
        return -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (keysEqual(m_entries[i].key, key))
            return int(i);
    }
    return -1;
}

int DataCombo::indexOfText(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (sameText(m_entries[i].text, text))
            return int(i);
    }
    return -1;
}

void DataCombo::textChangedByUser(const QString &text)
{
    if (m_quiet)
        return;
    // Inside a key press the text may pass through a half-typed state before the inline
    // completion fills it in; the key press judges the text once it is over.
    if (m_keyDepth > 0) {
        m_textPending = true;
        return;
    }
    // An entry picked from the list is already current when its text arrives; prefer it
    // over an earlier entry of the same text.
    const int current = currentIndex();
    int index = -1;
    if (current >= 0 && current < m_entries.size() && !text.isEmpty() && sameText(m_entries[current].text, text))
        index = current;
    else
        index = indexOfText(text);
    const QVariant before = m_key;
    m_chosen = index;
    m_key = index >= 0 ? m_entries[index].key : QVariant();
    Q_EMIT Change();
    if (!sameKey(before, m_key))
        Q_EMIT keyChosen(m_key);
}

void DataCombo::entryPicked(int index)
{
    if (m_quiet || index < 0 || index >= m_entries.size())
        return;
    const QVariant before = m_key;
    m_chosen = index;
    m_key = m_entries[index].key;
    if (!sameKey(before, m_key))
        Q_EMIT keyChosen(m_key);
    Q_EMIT Click();
}

void DataCombo::setLocked(bool locked)
{
    m_locked = locked;
    lineEdit()->setReadOnly(locked);
}

bool DataCombo::Visible() const
{
    QWidget *parent = parentWidget();
    return parent ? isVisibleTo(parent) : isVisible();
}

void DataCombo::showPopup()
{
    if (m_locked)
        return;
    QComboBox::showPopup();
    placeComboPopup(this);
}

void DataCombo::keyPressEvent(QKeyEvent *event)
{
    if (m_locked) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;  // the read-only box refuses the rest
        }
    }
    ++m_keyDepth;
    QComboBox::keyPressEvent(event);
    --m_keyDepth;
    if (m_keyDepth == 0 && m_textPending) {
        m_textPending = false;
        textChangedByUser(Text());
    }
}

void DataCombo::wheelEvent(QWheelEvent *event)
{
    if (m_locked) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

void DataCombo::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT GotFocus();
}

void DataCombo::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT LostFocus();
}

}  // namespace vemak::datalib
