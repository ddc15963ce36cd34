#pragma once
// ShamsiD: the program's own date-entry control ("Vemak.ShamsiD"). Three small boxes,
// year / month / day, always laid out with the year at the left and the day at the
// right whatever the host's layout direction, as a Persian date is written. The control
// moves the cursor on by itself, pads single digits, checks the date roughly when the
// focus leaves it and hands the host the digits as one text, `DateString`. Full calendar
// checks are the host's business.
//
// The day and month boxes hand the cursor on after the key that follows their first
// character: a digit, a blank or a control key (Enter), but not a key that empties the box.
//
// A box that is entered has its text selected (all of it, or the first two digits of a
// four-digit year after a six-digit date), also when a mouse click entered it, so what is
// typed replaces it. A letter held with Ctrl counts as its control code (Ctrl+A is 1) and
// passes to the box, whatever text the platform gives the key.
//
// Invariants:
// - `DateString` changes only when assigned, when the focus leaves the control with
//   acceptable boxes, or when a check fails (six blanks).
// - While the boxes hold an unacceptable date the focus cannot leave the control: it is
//   put back into the day box with a beep. No message box is shown.
// - `Changed` is raised once per change: when the focus leaves the control with
//   acceptable boxes and a box's text changed since the last `Changed`.
// - A one- or two-digit year is a year within the century: 50-99 are 1350-1399 and
//   00-49 are 1400-1449, so a year box of "00" is the real year 1400.

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;

namespace vemak::core {

class ShamsiDBox;

class ShamsiD : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString DateString READ DateString WRITE setDateString NOTIFY Changed USER true)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    // The boxes form one indexed group.
    enum BoxIndex : int { DayBox = 0, MonthBox = 1, YearBox = 2 };

    explicit ShamsiD(QWidget *parent = nullptr);
    ~ShamsiD() override;

    QString DateString() const { return m_dateString; }
    // Stores the text and fills the boxes from its right end: the last two characters
    // are the day, the two before them the month, the rest the year (yyyymmdd, yymmdd).
    void setDateString(const QString &strNewValue);

    bool Locked() const { return m_locked; }
    void setLocked(bool bNewValue);

    bool Enabled() const { return isEnabled(); }

    // True when the boxes hold an acceptable date or are all empty; otherwise
    // `DateString` becomes six blanks and the result is false.
    bool ISDataOK();

    QLineEdit *box(int index) const;

    // The design's size, or larger in proportion where the boxes' font needs it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ShamsiDBox;

    // Places the boxes and slashes for their fonts (fonts change after the control is made).
    void fitToFont();
    void boxFocusIn(int index, Qt::FocusReason reason);
    // The selection a box gets when it is entered.
    void selectBox(int index);
    void boxFocusOut(int index, Qt::FocusReason reason);
    void padBox(int index);
    void leaveControl(QWidget *newFocus);
    // Whether a key typed into a box moves the cursor on to the next box, unless the key
    // leaves the box empty.
    bool advancesAfter(int index, const QString &keyText) const;

    QFrame *m_picture = nullptr;
    std::array<ShamsiDBox *, 3> m_boxes{};
    std::array<QLabel *, 2> m_slashes{};
    QSize m_size;
    QString m_dateString;
    bool m_locked = false;
    bool m_changed = false;
    int m_focusBox = -1;  // the box that holds the focus, -1 when none of them does
};

}  // namespace vemak::core
