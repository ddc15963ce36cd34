#pragma once
// The data library's data-bound combo: an editable list of entries, each a key (what a
// field or a screen stores) and a text (what the user sees), with further columns that the
// drop-down shows beside the text.
//
// Rules:
// - The chosen key (`BoundText`) is the key of the entry whose text the box shows. Two text
//   keys compare exactly; any other pair compares as numbers (Decimal keys such as 38.101,
//   integers, doubles, and a number text against them).
// - `setBoundText` with a key of the list chooses that entry and shows its text. A key that
//   is not in the list is still kept as the chosen key (a row may refer to an entry that the
//   list's condition leaves out, and writing it back must not lose it); nothing is shown and
//   `MatchedWithList` is false. A null key empties the box.
// - Typing auto-completes inline to the first entry that begins with the typed text (letter
//   case and the forms of yeh and kaf ignored, TextSearch.h). A text equal to an entry's
//   text (the same ignored) chooses that entry; any other text leaves `BoundText` null and
//   `MatchedWithList` false. Entries sharing a text are told apart when picked from the
//   list; typing chooses the first.
// - A new list (`setList`) keeps the chosen key chosen when it is still in the list, showing
//   its entry's text there; otherwise the key becomes null and the box empty. A box holding
//   a typed text that matched nothing keeps the text and may now match.
// - `Locked`: the box shows its entry but refuses typing, the drop-down, the arrow keys and
//   the wheel. `Enabled` and `Visible` are the widget's own.
// - The drop-down opens as placeComboPopup (ListCombo.h) places it: as wide as the box or its
//   columns, towards the left in a right-to-left box.
// - Signals follow the user only; nothing set by code raises them: `Change` when the shown
//   text changes, `Click` when an entry is picked from the list (mouse or arrow keys),
//   `keyChosen` when the chosen key changes, `GotFocus`/`LostFocus` when the focus enters or
//   leaves the box (the drop-down opening is not leaving it).

#include <QComboBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;

namespace vemak::datalib {

class DataCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant BoundText READ BoundText WRITE setBoundText USER true)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    struct Entry {
        QVariant key;
        QString text;
        QStringList extra;  // further columns shown in the drop-down after the text
    };

    explicit DataCombo(QWidget *parent = nullptr);
    ~DataCombo() override;

    void setList(const QList<Entry> &entries);
    const QList<Entry> &list() const { return m_entries; }

    QVariant BoundText() const { return m_key; }
    void setBoundText(const QVariant &key);

    QString Text() const;
    // Shows the text and chooses the entry it equals, as typing it would (without signals).
    void setText(const QString &text);
    // Shows a text for a chosen key the list leaves out (its stored name), keeping the key;
    // nothing changes when the key is in the list or null.
    void showUnlistedText(const QString &text);

    bool MatchedWithList() const { return m_chosen >= 0; }
    // The position in the list of the chosen entry, -1 when none is.
    int chosenIndex() const { return m_chosen; }

    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    bool Enabled() const { return isEnabled(); }
    // Whether the box shows when its window does (its own flag, not its window's).
    bool Visible() const;

    void showPopup() override;

    // Keys equal as this combo compares them (see the rules above); a null never equals.
    static bool keysEqual(const QVariant &a, const QVariant &b);
    // The same, but two nulls are the same key: whether a key changed.
    static bool sameKey(const QVariant &a, const QVariant &b);

Q_SIGNALS:
    void Change();
    void Click();
    void keyChosen(const QVariant &key);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void textChangedByUser(const QString &text);
    void entryPicked(int index);
    // Chooses an entry (or none) and shows `shown`, raising nothing.
    void choose(int index, const QString &shown);
    int indexOfKey(const QVariant &key) const;
    int indexOfText(const QString &text) const;
    void fillModel();

    QStandardItemModel *m_model = nullptr;
    QList<Entry> m_entries;
    QVariant m_key;
    int m_chosen = -1;
    bool m_locked = false;
    int m_quiet = 0;  // > 0 while the code itself changes the box: no user signals
    int m_keyDepth = 0;
    bool m_textPending = false;
};

}  // namespace vemak::datalib
