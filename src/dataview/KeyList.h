#pragma once
// The report filters' multi-selection list: the items of a query with a key each, two
// buttons that select every item or none, and the text of the chosen keys that a report
// procedure takes (JoinSelectedKeys).
//
// The choice rule: the selected items in list order; with none selected, every item, since
// an untouched list stands for all of it. The keys are held beside the items in a vector of
// the size read, so a list has no fixed capacity.

#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace vemak::datalib {
class Connection;
class Recordset;
}  // namespace vemak::datalib

namespace vemak::dataview {

enum class KeyListForm {
    // " , " between the keys and one blank before the first (" 1.101 , 5.101").
    Spaced,
    // "," between the keys, no blanks ("1.101,5.101").
    Compact,
};

// The keys chosen by the choice rule, each in its shortest decimal form (12.101, 105, 2.1), in `form`. A list
// without items gives the empty text. `selected` is read beside `keys`; a missing entry
// counts as not selected.
QString JoinSelectedKeys(const QVector<Decimal> &keys, const QVector<bool> &selected, KeyListForm form);

class KeyList : public QWidget {
    Q_OBJECT
public:
    explicit KeyList(QWidget *parent = nullptr);

    // Replaces the items with the rows of `rows`: the text of `textColumn`, the key of
    // `keyColumn` (a row whose key is not a number is left out).
    void fill(const datalib::Recordset &rows, const QString &keyColumn, const QString &textColumn);
    // The same from a SELECT run on the connection.
    void fill(datalib::Connection &connection, const QString &select, const QString &keyColumn,
              const QString &textColumn);
    void addItem(const QString &text, const Decimal &key);
    void clear();

    int count() const;
    QString itemText(int index) const;
    Decimal key(int index) const { return m_keys.value(index); }
    const QVector<Decimal> &keys() const { return m_keys; }
    QVector<bool> selection() const;
    void setSelected(int index, bool on);

    // The buttons' work: every item selected, or none; then the first item is the current one.
    void selectAll();
    void clearSelection();
    // The buttons are shown only where a screen offers them.
    void setButtonsVisible(bool on);

    QString joinedKeys(KeyListForm form) const { return JoinSelectedKeys(m_keys, selection(), form); }

    QListWidget *list() const { return m_list; }
    QPushButton *cmdSelectAll() const { return m_selectAll; }
    QPushButton *cmdClear() const { return m_clear; }

private:
    QListWidget *m_list = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_clear = nullptr;
    QVector<Decimal> m_keys;
};

}  // namespace vemak::dataview
