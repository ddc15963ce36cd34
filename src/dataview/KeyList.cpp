/*
 * A multi-selection list widget whose items each carry a decimal key, plus the free function that
 * turns a selection into the key text a report procedure takes. fill and addItem append an item
 * and its key in step, and clear empties both, so m_keys[i] belongs to list row i; selection reads
 * the list's flags, and joinedKeys hands both vectors to JoinSelectedKeys. The two buttons only
 * call selectAll and clearSelection.
 */
#include "dataview/KeyList.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/Recordset.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

// Example: keys 1.101, 5.101, 7 with selection true, false, true give " 1.101 , 7" when Spaced and
// "1.101,7" when Compact; with nothing selected all three keys are taken; with no keys the result
// is the empty text.
QString JoinSelectedKeys(const QVector<Decimal> &keys, const QVector<bool> &selected, KeyListForm form)
{
    QStringList chosen;
    for (int i = 0; i < keys.size(); ++i) {
        // value(i, false) makes a selection vector shorter than keys count its missing entries as
        // unselected instead of reading past its end.
        if (selected.value(i, false))
            chosen << keys[i].normalized().toString();
    }
    if (chosen.isEmpty()) {
        for (const Decimal &k : keys)
            chosen << k.normalized().toString();
    }
    if (chosen.isEmpty())
        return {};
    return form == KeyListForm::Spaced ? QStringLiteral(" ") + chosen.join(QStringLiteral(" , "))
                                       : chosen.join(u',');
}

KeyList::KeyList(QWidget *parent) : QWidget(parent)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_selectAll = new QPushButton(QStringLiteral("انتخاب همه"), this);
    m_selectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    m_clear = new QPushButton(QStringLiteral("حذف انتخاب"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { clearSelection(); });
}

void KeyList::fill(const datalib::Recordset &rows, const QString &keyColumn, const QString &textColumn)
{
    // Clearing first keeps the key vector aligned with the rows; a row with a non-numeric key is
    // skipped in both, not added with a placeholder key.
    clear();
    const ResultSet &r = rows.rows();
    for (int i = 0; i < r.rowCount(); ++i) {
        const std::optional<Decimal> k = dbvalue::toDecimal(r.value(i, keyColumn));
        if (k)
            addItem(dbvalue::toText(r.value(i, textColumn)), *k);
    }
}

void KeyList::fill(datalib::Connection &connection, const QString &select, const QString &keyColumn,
                   const QString &textColumn)
{
    fill(connection.Execute(select), keyColumn, textColumn);
}

void KeyList::addItem(const QString &text, const Decimal &key)
{
    m_list->addItem(text);
    m_keys.append(key);
}

void KeyList::clear()
{
    m_list->clear();
    m_keys.clear();
}

int KeyList::count() const
{
    return m_list->count();
}

QString KeyList::itemText(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

QVector<bool> KeyList::selection() const
{
    QVector<bool> on(m_list->count(), false);
    for (int i = 0; i < m_list->count(); ++i)
        on[i] = m_list->item(i)->isSelected();
    return on;
}

void KeyList::setSelected(int index, bool on)
{
    if (QListWidgetItem *item = m_list->item(index))
        item->setSelected(on);
}

void KeyList::selectAll()
{
    m_list->selectAll();
    // NoUpdate moves the current row to the first item without touching the selection just made;
    // an empty list is skipped because it has no row 0.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void KeyList::clearSelection()
{
    m_list->clearSelection();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void KeyList::setButtonsVisible(bool on)
{
    m_selectAll->setVisible(on);
    m_clear->setVisible(on);
}

}  // namespace vemak::dataview
