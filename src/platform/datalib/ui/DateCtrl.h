#pragma once
// The data library's date control (the system object's NewDateCtrl): it drives a text
// box that a screen owns, so that the box takes a Shamsi date, and gives the screen the
// date as the stored six-digit form.
//
// Rules:
// - The box shows a date as yy/mm/dd; `Value` is the same date as yymmdd (the library's
//   date format 0, the form of the stored date columns).
// - Typing: digits and "/" go in. Persian (۰-۹) and Arabic-Indic (٠-٩) digits go in as
//   the Latin digits, so a user need not switch the keyboard to type a date. Any other
//   character is discarded; editing keys, Enter, Escape and Tab keep their meaning. At
//   most ten characters. What is typed over a selected text replaces it. A key held with
//   Ctrl is the box's command, never a typed character: Ctrl+A selects the whole date, and
//   copy, paste and undo work as in any box.
// - Accepted texts (storedFormOfTypedDate, which the data view's date fields share; blanks
//   around them ignored, Persian digits read as digits): yy/mm/dd
//   and yyyy/mm/dd (month and day of one or two digits), yymmdd and yyyymmdd.
//   A two-digit year is 1350-1399 for 50-99 and 1400-1449 for 00-49; a four-digit year
//   must lie in 1350-1449, the years six digits can carry. The day must exist in that
//   month (Esfand has 30 days in leap years of the 33-year rule).
// - An empty box is valid and its `Value` is empty.
// - A text that is not a date: `IsValid` is false and `Value` is empty; the typed text
//   is never handed on, since screens put `Value` into their list conditions.
// - Leaving the box with a date rewrites it as yy/mm/dd. Leaving it, after editing it,
//   with a text that is not a date shows "تاريخ وارد شده صحيح نيست" and puts the focus
//   back into the box with its text selected; a text the user did not edit (a value a
//   screen restored) gives no message.
// - `Value` may be set before a box is given: the box then shows it. A box that already
//   holds a text when it is given keeps it, unless a value was set before.
// - `Done` stops driving the box (it keeps its text and takes any key again); the control
//   still answers with the last text. A box destroyed while driven leaves the same.

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QKeyEvent;

namespace vemak::datalib {

class DateCtrl : public QObject {
    Q_OBJECT

public:
    explicit DateCtrl(QObject *parent = nullptr);
    ~DateCtrl() override;

    QLineEdit *TextBox() const { return m_box; }
    void setTextBox(QLineEdit *box);

    // The date as yymmdd; empty when the box is empty or does not hold a date.
    QString Value() const;
    // Shows the date as yy/mm/dd; an empty text empties the box; a text that is not a
    // date is shown as given, and `IsValid` says so.
    void setValue(const QString &value);

    // The text as the box shows it.
    QString Text() const { return m_text; }

    // The box holds a date or nothing.
    bool IsValid() const;

    void Done();

    // The stored form (yymmdd) of a typed text: an empty text for an empty one, nullopt
    // for a text that is not a date by the rules above.
    static std::optional<QString> storedForm(const QString &text);
    // yy/mm/dd of a stored yymmdd.
    static QString shownForm(const QString &stored);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();
    void boxLeft();
    bool keyPressed(QKeyEvent *event);

    QPointer<QLineEdit> m_box;
    QString m_text;
    bool m_valueBeforeBox = false;
    bool m_messagePending = false;
    int m_boxMaxLength = 0;  // the box's own limit, given back when it is released
};

// What the system object's NewDateCtrl gives.
std::unique_ptr<DateCtrl> newDateCtrl();

}  // namespace vemak::datalib
