/*
 * Drives the ShamsiD date control the way a user does: ShamsiDScreen shows it in an active window
 * between a text box named "before" and a button named "after", and real key and mouse events go
 * to whatever widget holds the focus. Table-driven suites type key strings, assign DateString
 * texts, enter boxes by Tab or click, and set box texts directly for ISDataOK. Each suite then
 * reads back the three box texts, the focus and DateString. Standalone tests cover refusing a bad
 * date without a message, the Changed signal firing on leaving, Locked and Enabled, and where the
 * boxes and slashes sit for each layout direction and font size.
 */
#include "core/ui/ShamsiD.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using vemak::core::ShamsiD;

namespace {

// Markers inside a typed key string for the keys that are not characters.
constexpr char16_t kTab = u'\t';
// Keys without a character of their own are written into key strings as these code points, and
// press turns them back into key clicks; because press checks them first, none of them can be
// typed as text.
constexpr char16_t kBacktab = u'\u21E4';
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kReturn = u'\r';
constexpr char16_t kKeypadEnter = u'\u2324';
constexpr char16_t kHome = u'\u21F1';

// A screen holding the control between two other fields, shown and active, so that the
// focus moves as it does for a user.
class ShamsiDScreen {
public:
    // Right-to-left is the default direction; the layout suite builds the screen both ways to show
    // that the box order does not follow the direction.
    explicit ShamsiDScreen(Qt::LayoutDirection direction = Qt::RightToLeft)
    {
        m_window.setLayoutDirection(direction);
        auto *row = new QHBoxLayout(&m_window);
        before = new QLineEdit(&m_window);
        before->setObjectName(QStringLiteral("before"));
        date = new ShamsiD(&m_window);
        after = new QPushButton(QStringLiteral("اجرا"), &m_window);
        after->setObjectName(QStringLiteral("after"));
        after->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(before);
        row->addWidget(date);
        row->addWidget(after);
        m_window.show();
        m_window.activateWindow();
        // Tests assert on this flag before typing, because without an active window the focus and
        // key events would not land where a user's would.
        active = QTest::qWaitForWindowActive(&m_window);
    }

    QWidget *window() { return &m_window; }

    // Into the day box from the field before it, as Tab does.
    void enter()
    {
        // Focus goes to "before" first so that the Tab in press arrives at the control from
        // outside, the same as a user tabbing into the day box.
        before->setFocus(Qt::OtherFocusReason);
        press(kTab);
    }

    // Each code unit is sent as its own key press, so a marker code point in the string becomes
    // the matching special key.
    void type(QStringView keys)
    {
        for (const QChar c : keys)
            press(c.unicode());
    }

    // Each key goes to the widget that holds the focus at that moment rather than to a fixed box,
    // so the control's own moves between boxes decide where the next key lands. ASCII goes through
    // keyClick; any other character is sent as text with Key_unknown.
    static void press(char16_t key)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        if (key == kTab)
            QTest::keyClick(target, Qt::Key_Tab);
        else if (key == kBacktab)
            QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (key == kBackspace)
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (key == kReturn)
            QTest::keyClick(target, Qt::Key_Return);
        else if (key == kKeypadEnter)
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        else if (key == kHome)
            QTest::keyClick(target, Qt::Key_Home);
        else if (key < 128)
            QTest::keyClick(target, char(key));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(QChar(key)), Qt::NoModifier);
        // Pending events are flushed after every key so that focus moves queued by the control are
        // done before the next key looks up its target.
        QApplication::processEvents();
    }

    static QString focusName()
    {
        QApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }

    // The index is one of ShamsiD::DayBox, MonthBox or YearBox.
    QString boxText(int index) const { return date->box(index)->text(); }

    QLineEdit *before = nullptr;
    ShamsiD *date = nullptr;
    QPushButton *after = nullptr;
    bool active = false;

private:
    QWidget m_window;
};

// ShamsiD reports a refused or cleared date as these six blanks, not as an empty string.
const QString kSixBlanks = QStringLiteral("      ");

// --- typing -----------------------------------------------------------------------------

struct TypingCase {
    // The three box texts are read while the focus is still wherever the keys left it, so they
    // show any padding done on leaving a box but not on leaving the control.
    const char *name;
    const char *preset;  // DateString assigned before typing; nullptr: none
    const char16_t *keys;
    const char *day;
    const char *month;
    const char *year;
    const char *focus;  // the field that holds the focus afterwards
    const char *dateString;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShamsiDTyping : public ::testing::TestWithParam<TypingCase> {};

// For example "09111395\t": "0" and "9" fill the day and its second digit moves on to the month,
// "11" does the same into the year, the year box takes "1395" and stays put, and Tab leaves for
// "after". DateString is then year, month and day joined: "13951109".
TEST_P(ShamsiDTyping, MovesPadsAndChecksAsTheUserTypes)
{
    const TypingCase &c = GetParam();
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    // A preset fills the boxes before the focus arrives, so these cases show typing over an
    // existing date.
    if (c.preset)
        screen.date->setDateString(QString::fromUtf8(c.preset));
    screen.enter();
    // The Tab from "before" has to land in the day box; if it did not, every key after it would go
    // somewhere else.
    ASSERT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
    screen.type(QStringView(c.keys));

    EXPECT_EQ(screen.boxText(ShamsiD::DayBox).toStdString(), std::string(c.day));
    EXPECT_EQ(screen.boxText(ShamsiD::MonthBox).toStdString(), std::string(c.month));
    EXPECT_EQ(screen.boxText(ShamsiD::YearBox).toStdString(), std::string(c.year));
    EXPECT_EQ(ShamsiDScreen::focusName().toStdString(), std::string(c.focus));
    EXPECT_EQ(screen.date->DateString().toStdString(), std::string(c.dateString));
}

// Rows worth knowing: a year typed as "0" is padded to "00" and gives "000101"; a 31st outside
// months 1 to 6 sends the focus back to the day box with six blanks; a zero day blanks every box
// but leaves DateString as it was until the control is left; with the cursor at the start, a
// Backspace that erases nothing moves on, while one that does erase stays in its box.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShamsiDTyping,
    ::testing::Values(
        TypingCase{"SecondDayDigitMovesToMonth", nullptr, u"05", "05", "", "", "month", ""},
        TypingCase{"FirstDigitStays", nullptr, u"1", "1", "", "", "day", ""},
        TypingCase{"SecondMonthDigitMovesToYear", nullptr, u"0911", "09", "11", "", "year", ""},
        TypingCase{"YearBoxDoesNotMoveOn", nullptr, u"09111395", "09", "11", "1395", "year", ""},
        TypingCase{"FullYearDate", nullptr, u"09111395\t", "09", "11", "1395", "after", "13951109"},
        TypingCase{"TwoDigitYearDate", nullptr, u"091195\t", "09", "11", "95", "after", "951109"},
        TypingCase{"SingleDayPaddedWhenLeft", nullptr, u"5\t", "05", "", "", "month", ""},
        TypingCase{"EveryBoxPadded", nullptr, u"1\t2\t5\t", "01", "02", "05", "after", "050201"},
        TypingCase{"YearZeroIsFourteenHundred", nullptr, u"01010\t", "01", "01", "00", "after", "000101"},
        TypingCase{"FirstDayOf1400", nullptr, u"01011400\t", "01", "01", "1400", "after", "14000101"},
        TypingCase{"LastDayOf1399", nullptr, u"301299\t", "30", "12", "99", "after", "991230"},
        TypingCase{"DayThirtyOneOfMehrRefused", nullptr, u"31071395\t", "31", "07", "1395", "day", "      "},
        TypingCase{"DayThirtyOneOfEsfandRefused", nullptr, u"311295\t", "31", "12", "95", "day", "      "},
        TypingCase{"DayThirtyOneOfShahrivarAccepted", nullptr, u"310695\t", "31", "06", "95", "after", "950631"},
        TypingCase{"EsfandThirtyAcceptedWhateverTheYear", nullptr, u"30121396\t", "30", "12", "1396", "after",
                   "13961230"},
        TypingCase{"MonthThirteenRefused", nullptr, u"011395\t", "01", "13", "95", "day", "      "},
        TypingCase{"MissingYearRefused", nullptr, u"0101\t", "01", "01", "", "day", "      "},
        TypingCase{"ThreeDigitYearGivesSevenCharacters", nullptr, u"0911139\t", "09", "11", "139", "after",
                   "1391109"},
        TypingCase{"LettersAndSlashHaveNoEffect", nullptr, u"a/0ب5", "05", "", "", "month", ""},
        TypingCase{"PersianDigitsHaveNoEffect", nullptr, u"۱۲", "", "", "", "day", ""},
        TypingCase{"BlankMovesOnAndIsPadded", nullptr, u"5 ", "05", "", "", "month", ""},
        TypingCase{"BackspaceStaysInItsBox", nullptr, u"5\b", "", "", "", "day", ""},
        TypingCase{"BackspaceThenCorrectDigit", nullptr, u"5\b12", "12", "", "", "month", ""},
        TypingCase{"BackspaceEmptyingTheMonthStays", nullptr, u"055\b", "05", "", "", "month", ""},
        TypingCase{"BackspaceErasingNothingMovesOn", nullptr, u"5\u21F1\b", "05", "", "", "month", ""},
        TypingCase{"BackspaceKeepsTheRestOfTheDate", "13951109", u"5\b07\t\t", "07", "11", "1395", "after",
                   "13951107"},
        TypingCase{"EnterAfterOneDayDigitMovesOn", nullptr, u"5\r", "05", "", "", "month", ""},
        TypingCase{"KeypadEnterAfterOneDayDigitMovesOn", nullptr, u"5\u2324", "05", "", "", "month", ""},
        TypingCase{"EnterAfterOneMonthDigitMovesOn", nullptr, u"059\r", "05", "09", "", "year", ""},
        TypingCase{"EnterInAnEmptyBoxStays", nullptr, u"\r", "", "", "", "day", ""},
        TypingCase{"EnterInAFullBoxStays", "13951109", u"\r", "09", "11", "1395", "day", "13951109"},
        TypingCase{"EnterInTheYearBoxStays", nullptr, u"05099\r", "05", "09", "9", "year", ""},
        TypingCase{"EmptiedDayClearsTheWholeDate", "13951109", u"\b\t\t\t", "  ", "  ", "  ", "after", "      "},
        TypingCase{"ZeroDayClearsTheWholeDate", "13951109", u"0\t", "  ", "  ", "  ", "month", "13951109"},
        TypingCase{"TypingOverTheSelectedParts", "13951109", u"28011401\t", "28", "01", "1401", "after",
                   "14010128"},
        TypingCase{"LeavingBackwardsKeepsTheDate", "13951109", u"\u21E4", "09", "11", "1395", "before",
                   "13951109"}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });

// --- DateString forms -------------------------------------------------------------------

struct FormCase {
    // afterPassing is DateString after Tab has taken the focus through all three boxes; for a date
    // the check refuses it is six blanks and focus is the day box.
    const char *name;
    const char *assigned;
    const char *day;
    const char *month;
    const char *year;
    const char *afterPassing;  // DateString once the focus has passed through the control
    const char *focus;
};

void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShamsiDForms : public ::testing::TestWithParam<FormCase> {};

// Assigning must not change the text (so a stored seven-character date comes back as seven
// characters), and passing through the boxes without typing must leave it as it was.
TEST_P(ShamsiDForms, FillTheBoxesAndComeBackUnchanged)
{
    const FormCase &c = GetParam();
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    screen.date->setDateString(QString::fromUtf8(c.assigned));
    // DateString hands back exactly what was assigned, whether long, short or seven characters
    // long; only passing the focus through runs the check.
    EXPECT_EQ(screen.date->DateString().toStdString(), std::string(c.assigned));
    EXPECT_EQ(screen.boxText(ShamsiD::DayBox).toStdString(), std::string(c.day));
    EXPECT_EQ(screen.boxText(ShamsiD::MonthBox).toStdString(), std::string(c.month));
    EXPECT_EQ(screen.boxText(ShamsiD::YearBox).toStdString(), std::string(c.year));

    screen.enter();
    // From the day box, three Tabs reach the month box, the year box and then "after", unless
    // leaving is refused.
    screen.type(u"\t\t\t");
    EXPECT_EQ(screen.date->DateString().toStdString(), std::string(c.afterPassing));
    EXPECT_EQ(ShamsiDScreen::focusName().toStdString(), std::string(c.focus));
}

// "EmptyBecomesBlanks" shows that the empty string fills no box yet reads back as six blanks once
// the focus has passed; "SixBlanksStay" shows that blanks are split two per box.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShamsiDForms,
    ::testing::Values(FormCase{"Long1395", "13951109", "09", "11", "1395", "13951109", "after"},
                      FormCase{"Short1395", "951109", "09", "11", "95", "951109", "after"},
                      FormCase{"LastDayOf1399Long", "13991230", "30", "12", "1399", "13991230", "after"},
                      FormCase{"LastDayOf1399Short", "991230", "30", "12", "99", "991230", "after"},
                      FormCase{"FirstDayOf1400Long", "14000101", "01", "01", "1400", "14000101", "after"},
                      FormCase{"FirstDayOf1400Short", "000101", "01", "01", "00", "000101", "after"},
                      FormCase{"Short1405", "050922", "22", "09", "05", "050922", "after"},
                      FormCase{"SevenCharactersFromAThreeDigitYear", "1391109", "09", "11", "139", "1391109",
                               "after"},
                      FormCase{"EmptyBecomesBlanks", "", "", "", "", "      ", "after"},
                      FormCase{"SixBlanksStay", "      ", "  ", "  ", "  ", "      ", "after"},
                      FormCase{"StoredBadDateRefused", "13960731", "31", "07", "1396", "      ", "day"}),
    [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// --- selection on entering a box ----------------------------------------------------------

struct SelectionCase {
    // box takes the ShamsiD box index; selected is the text that must be selected, starting at
    // position 0, once that box has the focus.
    const char *name;
    const char *assigned;
    int box;
    const char *yearTyped;  // the year box's text replaced after the assignment; nullptr: kept
    const char *selected;
};

void PrintTo(const SelectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShamsiDSelection : public ::testing::TestWithParam<SelectionCase> {};

// The year box selects four characters after a long date and two after a short one. With "1395"
// typed over a short date it still selects two, "13", so the width comes from the form last
// assigned and not from the box's current text.
TEST_P(ShamsiDSelection, SelectsTheWidthOfTheLastGivenForm)
{
    const SelectionCase &c = GetParam();
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    screen.date->setDateString(QString::fromUtf8(c.assigned));
    // setText goes straight to the box, so this bypasses the control's own typing path and leaves
    // the remembered form as the assignment set it.
    if (c.yearTyped)
        screen.date->box(ShamsiD::YearBox)->setText(QString::fromUtf8(c.yearTyped));
    QLineEdit *box = screen.date->box(c.box);
    // TabFocusReason stands in for the way a user arrives, since the selection is checked as made
    // on that focus-in.
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectionStart(), 0);
    EXPECT_EQ(box->selectedText().toStdString(), std::string(c.selected));
}

// "FourDigitsAfterShortSelectsTwo" is the one case where the selection is shorter than the text in
// the box.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShamsiDSelection,
    ::testing::Values(SelectionCase{"DayOfLong", "13951109", ShamsiD::DayBox, nullptr, "09"},
                      SelectionCase{"MonthOfLong", "13951109", ShamsiD::MonthBox, nullptr, "11"},
                      SelectionCase{"YearOfLongSelectsFour", "13951109", ShamsiD::YearBox, nullptr, "1395"},
                      SelectionCase{"YearOfShortSelectsTwo", "951109", ShamsiD::YearBox, nullptr, "95"},
                      SelectionCase{"FourDigitsAfterShortSelectsTwo", "951109", ShamsiD::YearBox, "1395", "13"},
                      SelectionCase{"YearOf1400Long", "14000101", ShamsiD::YearBox, nullptr, "1400"}),
    [](const ::testing::TestParamInfo<SelectionCase> &info) { return std::string(info.param.name); });

// --- typing over a date ---------------------------------------------------------------------

enum class Enter { Click, ClickThenCtrlA, TabThenCtrlA };

// dateString is read only after the focus has moved to "after", so it includes the padding done on
// leaving.
struct OverCase {
    const char *name;
    int box;       // the box entered
    Enter how;
    const char16_t *keys;
    const char *day;
    const char *month;
    const char *year;
    const char *dateString;  // after the focus has left the control
};

void PrintTo(const OverCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShamsiDTypingOver : public ::testing::TestWithParam<OverCase> {};

// A box entered by a click (or selected with Ctrl+A) takes what is typed in place of its
// text; before, the click dropped the selection and a full box took no digit.
TEST_P(ShamsiDTypingOver, WhatIsTypedReplacesTheSelectedText)
{
    // Every case starts from "14030505", so whatever the keys replace shows up against day 05,
    // month 05 and year 1403.
    const OverCase &c = GetParam();
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    // With all three boxes full, a digit can only get in if it replaces selected text.
    screen.date->setDateString(QStringLiteral("14030505"));
    QLineEdit *box = screen.date->box(c.box);
    // The click lands in the middle of the box rather than at a particular character.
    const QPoint middle(box->width() / 2, box->height() / 2);
    switch (c.how) {
    case Enter::Click:
    case Enter::ClickThenCtrlA:
        QTest::mouseClick(box, Qt::LeftButton, {}, middle);
        break;
    case Enter::TabThenCtrlA:
        screen.enter();
        break;
    }
    if (c.how == Enter::ClickThenCtrlA || c.how == Enter::TabThenCtrlA) {
        auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        // The selection is dropped first so that a full selection afterwards can only have come
        // from Ctrl+A.
        focused->deselect();
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(focused->selectedText(), focused->text());
    }
    QApplication::processEvents();
    if (c.how == Enter::Click) {
        ASSERT_TRUE(box->hasFocus());
        // A click selects the first two characters, or four in the year box: 2 + 2 * 1 = 4 for the
        // year and 2 + 0 = 2 for the others.
        EXPECT_EQ(box->selectedText(), box->text().left(2 + 2 * (c.box == ShamsiD::YearBox)));
    }
    // In "ClickedMonth" the single "9" stays "9" in its box because the focus has not left it yet,
    // but DateString then reads "14030905", so the month is padded once the focus goes.
    screen.type(QStringView(c.keys));
    EXPECT_EQ(screen.boxText(ShamsiD::DayBox).toStdString(), std::string(c.day));
    EXPECT_EQ(screen.boxText(ShamsiD::MonthBox).toStdString(), std::string(c.month));
    EXPECT_EQ(screen.boxText(ShamsiD::YearBox).toStdString(), std::string(c.year));
    // The focus is moved by call, not by a key, so leaving the control runs the check that writes
    // DateString.
    screen.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("after"));
    EXPECT_EQ(screen.date->DateString().toStdString(), std::string(c.dateString));
}

// "CtrlAAfterTab" shows that two digits typed over a selected day fill it and move on;
// "CtrlAAfterAClick" shows that one digit stays in the day box unpadded.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShamsiDTypingOver,
    ::testing::Values(
        OverCase{"ClickedDayTakesANewDate", ShamsiD::DayBox, Enter::Click, u"02011404", "02", "01", "1404", "14040102"},
        OverCase{"ClickedMonth", ShamsiD::MonthBox, Enter::Click, u"9", "05", "9", "1403", "14030905"},
        OverCase{"ClickedYearTakesFourDigits", ShamsiD::YearBox, Enter::Click, u"1399", "05", "05", "1399", "13990505"},
        OverCase{"CtrlAAfterAClick", ShamsiD::DayBox, Enter::ClickThenCtrlA, u"7", "7", "05", "1403", "14030507"},
        OverCase{"CtrlAAfterTab", ShamsiD::DayBox, Enter::TabThenCtrlA, u"12", "12", "05", "1403", "14030512"}),
    [](const ::testing::TestParamInfo<OverCase> &info) { return std::string(info.param.name); });

// --- the rough check ----------------------------------------------------------------------

struct CheckCase {
    // The three texts are put into the boxes as they are, blanks and signs included; ok is what
    // ISDataOK must return.
    const char *name;
    const char *day;
    const char *month;
    const char *year;
    bool ok;
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShamsiDCheck : public ::testing::TestWithParam<CheckCase> {};

// No screen is needed: ISDataOK is called directly on a control that is never shown and never has
// the focus.
TEST_P(ShamsiDCheck, AcceptsRoughlyValidOrEmptyDates)
{
    const CheckCase &c = GetParam();
    // The control starts from a known stored date so that any change to DateString can only have
    // come from the check.
    ShamsiD date;
    date.setDateString(QStringLiteral("13951109"));
    date.box(ShamsiD::DayBox)->setText(QString::fromUtf8(c.day));
    date.box(ShamsiD::MonthBox)->setText(QString::fromUtf8(c.month));
    date.box(ShamsiD::YearBox)->setText(QString::fromUtf8(c.year));
    // From the rows: a year of "0" or "00" counts as 1400 and passes, while "0000" fails but
    // "0001" passes. Day 31 passes in month 6 but fails in 7 and 12; all-empty or all-blank boxes
    // pass; letters and minus signs fail.
    EXPECT_EQ(date.ISDataOK(), c.ok);
    // Only a failed check touches the stored text.
    EXPECT_EQ(date.DateString(), c.ok ? QStringLiteral("13951109") : kSixBlanks);
}

// "PartsCancellingToZero" puts "-5" into the month box with an empty year; it is refused even
// though day 05 is in range.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShamsiDCheck,
    ::testing::Values(CheckCase{"Ordinary", "09", "11", "1395", true},
                      CheckCase{"Day31Month6", "31", "06", "1395", true},
                      CheckCase{"Day31Month7", "31", "07", "1395", false},
                      CheckCase{"Day31Month12", "31", "12", "95", false},
                      CheckCase{"Day30Month12", "30", "12", "1396", true},
                      CheckCase{"Day32", "32", "01", "95", false},
                      CheckCase{"DayZero", "00", "01", "95", false},
                      CheckCase{"MonthZero", "01", "00", "95", false},
                      CheckCase{"Month13", "01", "13", "95", false},
                      CheckCase{"NoYear", "01", "01", "", false},
                      CheckCase{"YearZeroOfFourDigits", "01", "01", "0000", false},
                      CheckCase{"YearOneOfFourDigits", "01", "01", "0001", true},
                      CheckCase{"TwoDigitYear00Is1400", "01", "01", "00", true},
                      CheckCase{"OneDigitYear0Is1400", "01", "01", "0", true},
                      CheckCase{"TwoDigitYear49", "29", "12", "49", true},
                      CheckCase{"AllEmpty", "", "", "", true},
                      CheckCase{"AllBlank", "  ", "  ", "  ", true},
                      CheckCase{"BlanksAroundDigits", " 9", "11 ", " 95 ", true},
                      CheckCase{"PartsCancellingToZero", "05", "-5", "", false},
                      CheckCase{"NegativeYear", "01", "01", "-95", false},
                      CheckCase{"LettersAreNoNumber", "ab", "01", "95", false}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// --- refusal ------------------------------------------------------------------------------

TEST(ShamsiD, RefusedDateHoldsTheFocusInTheDayBoxWithoutAMessage)
{
    // While this object is alive, message boxes are recorded rather than shown, so the test can
    // prove that none was asked for.
    vemak::os::ScriptedMessageBoxes boxes;
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    screen.enter();
    screen.type(u"31071395\t");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
    EXPECT_EQ(screen.date->DateString(), kSixBlanks);
    // On failure, the recorded texts are printed joined by "|".
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // A click elsewhere does not take the focus away either; the host's button still
    // runs and reads the blanks.
    QString readByButton = QStringLiteral("<not clicked>");
    // The lambda captures by reference and reads DateString when the button's clicked signal
    // fires, which shows what a host handler would see.
    QObject::connect(screen.after, &QPushButton::clicked,
                     [&] { readByButton = screen.date->DateString(); });
    // The click must still emit clicked while the focus is sent back to the refused day box.
    QTest::mouseClick(screen.after, Qt::LeftButton);
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
    EXPECT_EQ(readByButton, kSixBlanks);

    // The day box selects its text again, so the correction replaces it.
    screen.type(u"30\t\t");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("after"));
    EXPECT_EQ(screen.date->DateString(), QStringLiteral("13950730"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Both controls hold a day 31 in month 7, which the check refuses, so whichever one the focus left
// could pull it back.
TEST(ShamsiD, TwoRefusingControlsDoNotFightOverTheFocus)
{
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    auto *second = new ShamsiD(screen.window());
    screen.window()->layout()->addWidget(second);
    second->show();
    second->setDateString(QStringLiteral("13960731"));
    screen.date->setDateString(QStringLiteral("13950731"));

    // Only the first control is entered, at its year box, before the mouse reason moves the focus
    // into the second.
    screen.date->box(ShamsiD::YearBox)->setFocus(Qt::TabFocusReason);
    second->box(ShamsiD::MonthBox)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Leaving the first control runs its check, which fails, so the focus goes back to its day box
    // and does not stay in the second control.
    EXPECT_EQ(QApplication::focusWidget(), screen.date->box(ShamsiD::DayBox));
    EXPECT_EQ(screen.date->DateString(), kSixBlanks);
    // The second control was never entered: its date is untouched.
    EXPECT_EQ(second->DateString(), QStringLiteral("13960731"));
    EXPECT_EQ(second->box(ShamsiD::DayBox)->text(), QStringLiteral("31"));
}

// "31071395" is typed over a valid date but Tab is never pressed, so the bad date is still only in
// the boxes when the window loses activation.
TEST(ShamsiD, AnotherWindowTakingTheFocusIsNotLeavingTheControl)
{
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    screen.date->setDateString(QStringLiteral("13951109"));
    screen.enter();
    screen.type(u"31071395");
    ASSERT_EQ(ShamsiDScreen::focusName(), QStringLiteral("year"));

    // A second top-level window taking activation moves the application's focus without any Tab or
    // click inside the screen.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // DateString still shows the old date: losing the window is not treated as leaving, so no
    // check runs.
    EXPECT_EQ(screen.date->DateString(), QStringLiteral("13951109"));

    screen.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.window()));
    // When the screen is active again, the focus is back in the year box and the typed year is
    // still there.
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("year"));
    EXPECT_EQ(screen.boxText(ShamsiD::YearBox), QStringLiteral("1395"));
}

// --- Changed ------------------------------------------------------------------------------

TEST(ShamsiD, ChangedIsRaisedOncePerChangeWhenTheFocusLeaves)
{
    // The counter is shared with the lambda by reference, so every assertion below reads how many
    // times Changed has fired so far.
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    int changed = 0;
    QObject::connect(screen.date, &ShamsiD::Changed, [&] { ++changed; });

    // Assigning fills the boxes, which counts as a change once the focus leaves.
    screen.date->setDateString(QStringLiteral("13951109"));
    // Assigning fills the boxes but emits nothing until the focus later leaves the control.
    EXPECT_EQ(changed, 0);
    screen.enter();
    screen.type(u"\t\t\t");
    // The first pass after the assignment counts as one change even though nothing was typed.
    EXPECT_EQ(changed, 1);

    // Passing through again without typing changes nothing.
    screen.enter();
    screen.type(u"\t\t\t");
    // A second pass with no typing adds nothing, so the control compares against the date as it
    // stood when the focus last left it.
    EXPECT_EQ(changed, 1);

    // Moving between the boxes is not leaving the control.
    screen.enter();
    screen.type(u"10");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("month"));
    // "10" fills the day box and its second digit moves the focus to the month; that move is
    // between boxes, so the count does not change.
    EXPECT_EQ(changed, 1);
    screen.type(u"\t\t");
    // The two Tabs go from month to year and then to "after", and the changed day 10 makes the
    // count 2.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(screen.date->DateString(), QStringLiteral("13951110"));

    // A refused exit raises nothing; the corrected one raises once.
    screen.enter();
    // Day 31 in month 7 is refused at the Tab, so the focus goes back to the day and nothing
    // fires.
    screen.type(u"3107\t");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
    EXPECT_EQ(changed, 2);
    screen.type(u"30\t\t");
    // The corrected exit fires once, not once for the refusal plus once for the fix.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(screen.date->DateString(), QStringLiteral("13950730"));
}

// --- Locked and Enabled ---------------------------------------------------------------------

TEST(ShamsiD, LockedBoxesRefuseTypingAndStayPut)
{
    // Locked defaults to false on a fresh control.
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    screen.date->setDateString(QStringLiteral("13951109"));
    EXPECT_FALSE(screen.date->Locked());

    // setProperty returning true shows that "Locked" is a declared property, so it can be set by
    // name as well as through setLocked.
    ASSERT_TRUE(screen.date->setProperty("Locked", true));
    EXPECT_TRUE(screen.date->Locked());
    for (int i = ShamsiD::DayBox; i <= ShamsiD::YearBox; ++i)
        EXPECT_TRUE(screen.date->box(i)->isReadOnly()) << i;
    screen.enter();
    // The digits are typed one call at a time; "2" and "8" leave the read-only day box showing
    // "09", and the focus does not move on.
    screen.type(u"2");
    screen.type(u"8");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
    EXPECT_EQ(screen.boxText(ShamsiD::DayBox), QStringLiteral("09"));

    // Unlocking clears read-only on every box; after that, "28" fills the day and moves to the
    // month as in ordinary typing.
    screen.date->setLocked(false);
    for (int i = ShamsiD::DayBox; i <= ShamsiD::YearBox; ++i)
        EXPECT_FALSE(screen.date->box(i)->isReadOnly()) << i;
    screen.enter();
    screen.type(u"28");
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("month"));
    EXPECT_EQ(screen.boxText(ShamsiD::DayBox), QStringLiteral("28"));
}

// Enabled reads true on a fresh control and can be set by name as a property, like Locked.
TEST(ShamsiD, DisabledControlIsPassedOver)
{
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    EXPECT_TRUE(screen.date->Enabled());
    // Disabling the control disables each of its three boxes, which drops them from the Tab chain.
    ASSERT_TRUE(screen.date->setProperty("Enabled", false));
    EXPECT_FALSE(screen.date->Enabled());
    for (int i = ShamsiD::DayBox; i <= ShamsiD::YearBox; ++i)
        EXPECT_FALSE(screen.date->box(i)->isEnabled()) << i;
    // The Tab from "before" skips the disabled boxes and lands on the button.
    screen.enter();
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("after"));

    screen.date->setEnabled(true);
    EXPECT_TRUE(screen.date->Enabled());
    screen.enter();
    EXPECT_EQ(ShamsiDScreen::focusName(), QStringLiteral("day"));
}

// --- layout -----------------------------------------------------------------------------------

struct PlaceCase {
    // geometry is the box's rectangle mapped into the control's own coordinates.
    int box;
    QRect geometry;  // inside the control, in pixels (twips / 15)
};

// Each layout test runs once for each of the two layout directions.
class ShamsiDLayout : public ::testing::TestWithParam<Qt::LayoutDirection> {};

// A font as small as the design's Tahoma 8, for which the design's places hold.
void giveDesignFont(ShamsiD *date)
{
    // The font is set on the control itself, not the window, and the pending events are processed
    // so that the control has laid itself out again before the test measures it.
    QFont small = date->font();
    small.setPixelSize(6);
    date->setFont(small);
    QApplication::processEvents();
}

// For example, the year box spans x 2 to 26 and the first slash starts at 27; the month spans 35
// to 50 with the second slash at 50; the day starts at 57. The screen positions in both directions
// show year, month and day from left to right.
TEST_P(ShamsiDLayout, YearLeftDayRightInEitherDirection)
{
    ShamsiDScreen screen(GetParam());
    ASSERT_TRUE(screen.active);
    ShamsiD *date = screen.date;
    giveDesignFont(date);
    EXPECT_EQ(date->layoutDirection(), GetParam());
    // At the design font the control is 80 by 23 pixels whatever the layout direction.
    EXPECT_EQ(date->size(), QSize(80, 23));

    // Positions are mapped with mapTo, which stays left-based under right-to-left layout, so the
    // same table holds for both directions.
    static const PlaceCase places[] = {
        {ShamsiD::YearBox, QRect(2, 2, 25, 17)},
        {ShamsiD::MonthBox, QRect(35, 2, 16, 17)},
        {ShamsiD::DayBox, QRect(57, 2, 17, 17)},
    };
    for (const PlaceCase &p : places) {
        QLineEdit *box = date->box(p.box);
        EXPECT_EQ(QRect(box->mapTo(date, QPoint(0, 0)), box->size()), p.geometry) << p.box;
    }
    // Compares global x positions so that the check holds on screen as well as inside the control.
    const auto left = [&](int index) { return date->box(index)->mapToGlobal(QPoint(0, 0)).x(); };
    EXPECT_LT(left(ShamsiD::YearBox), left(ShamsiD::MonthBox));
    EXPECT_LT(left(ShamsiD::MonthBox), left(ShamsiD::DayBox));

    // Two slashes stand between the boxes.
    const QList<QLabel *> slashes = date->findChildren<QLabel *>();
    // The QLabel children are exactly the two slashes; an extra label in the control would break
    // this count.
    ASSERT_EQ(slashes.size(), 2);
    QList<int> slashLefts;
    for (QLabel *slash : slashes) {
        EXPECT_EQ(slash->text(), QStringLiteral("/"));
        slashLefts << slash->mapTo(date, QPoint(0, 0)).x();
    }
    std::sort(slashLefts.begin(), slashLefts.end());
    // The slashes are sorted by x because findChildren does not promise any order.
    EXPECT_EQ(slashLefts, QList<int>({27, 50}));

    EXPECT_EQ(date->box(ShamsiD::YearBox)->maxLength(), 4);
    EXPECT_EQ(date->box(ShamsiD::MonthBox)->maxLength(), 2);
    EXPECT_EQ(date->box(ShamsiD::DayBox)->maxLength(), 2);

    // The frame follows the control's size; the boxes keep their places.
    date->resize(120, 30);
    QWidget *picture = date->box(ShamsiD::DayBox)->parentWidget();
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 120, 30));
    EXPECT_EQ(date->box(ShamsiD::DayBox)->mapTo(date, QPoint(0, 0)), QPoint(57, 2));
}

// Whatever the font, each box shows its whole number: a year of four digits is never cut to
// "405", a box too narrow for its digits is widened and the boxes after it move on, and the
// control grows with them.
TEST(ShamsiD, EachBoxShowsItsWholeNumberInTheFontItIsGiven)
{
    // "14050101" puts a four-digit year in the box that has to show all of it at every size.
    ShamsiDScreen screen;
    ASSERT_TRUE(screen.active);
    ShamsiD *date = screen.date;
    date->setDateString(QStringLiteral("14050101"));
    // Pixel sizes from 7 to 18 set on the window reach the control's boxes.
    for (const int pixels : {7, 11, 13, 18}) {
        SCOPED_TRACE(pixels);
        QFont font = screen.window()->font();
        font.setPixelSize(pixels);
        screen.window()->setFont(font);
        QApplication::processEvents();
        EXPECT_EQ(date->box(ShamsiD::YearBox)->text(), QStringLiteral("1405"));
        int rightOfLast = 0;
        for (const int index : {ShamsiD::YearBox, ShamsiD::MonthBox, ShamsiD::DayBox}) {
            SCOPED_TRACE(index);
            QLineEdit *box = date->box(index);
            // Where the cursor stands before the first digit and after the last: inside the box
            // unless the box scrolled its text to fit.
            const auto cursorAt = [box](int position) {
                // Moving the cursor makes the box scroll its text if needed, so a cursor outside 0
                // to the box width means part of the number is hidden.
                box->setCursorPosition(position);
                return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            };
            EXPECT_GE(cursorAt(0), 0) << "the start of the number is cut";
            EXPECT_LT(cursorAt(int(box->text().size())), box->width()) << "the end of the number is cut";
            const QRect place(box->mapTo(date, QPoint(0, 0)), box->size());
            // rightOfLast carries the previous box's right edge, so the boxes must go left to
            // right in year, month, day order without overlapping.
            EXPECT_GT(place.left(), rightOfLast) << "boxes overlap";
            rightOfLast = place.right();
        }
        // The control has to end after the day box's right edge; otherwise the day box would be
        // clipped.
        EXPECT_GT(date->width(), rightOfLast) << "the control cuts its day box";
        EXPECT_GE(date->box(ShamsiD::YearBox)->width(), 25);
    }
}

// A taller and wider font than the design's (the machine without Tahoma) scales every place
// alike: each box holds its digits in full height, the order stays year, month, day from the
// left, and the control asks its host for the room; the design's font brings the design back.
TEST_P(ShamsiDLayout, ATallerFontGrowsTheBoxesToHoldTheirDigits)
{
    // The design size is taken at pixel size 6, then the font is set to 20 pixels to see how the
    // control grows.
    ShamsiDScreen screen(GetParam());
    ASSERT_TRUE(screen.active);
    ShamsiD *date = screen.date;
    giveDesignFont(date);
    const QSize design = date->size();
    QFont large = date->font();
    large.setPixelSize(20);
    date->setFont(large);
    QApplication::processEvents();

    // The widths are measured as zeros set in the large font: four for the year box and two for
    // each of the others.
    const QFontMetrics fm(large);
    const struct {
        int box;
        const char *digits;
    } boxes[] = {{ShamsiD::YearBox, "0000"}, {ShamsiD::MonthBox, "00"}, {ShamsiD::DayBox, "00"}};
    for (const auto &b : boxes) {
        QLineEdit *box = date->box(b.box);
        EXPECT_GE(box->height(), fm.height()) << b.box;
        // Each box has to be at least as wide as its digits in the large font and lie fully inside
        // the control.
        EXPECT_GE(box->width(), fm.horizontalAdvance(QLatin1String(b.digits))) << b.box;
        EXPECT_TRUE(date->rect().contains(QRect(box->mapTo(date, QPoint(0, 0)), box->size()))) << b.box;
    }
    for (QLabel *slash : date->findChildren<QLabel *>())
        EXPECT_GE(slash->height(), fm.height());
    const auto left = [&](int index) { return date->box(index)->mapTo(date, QPoint(0, 0)).x(); };
    EXPECT_LT(left(ShamsiD::YearBox), left(ShamsiD::MonthBox));
    EXPECT_LT(left(ShamsiD::MonthBox), left(ShamsiD::DayBox));
    // The size hint grows with the font, and the control takes exactly that size, so the host's
    // layout receives the request.
    EXPECT_GT(date->sizeHint().height(), design.height());
    EXPECT_EQ(date->size(), date->sizeHint());

    // Going back to the design font has to give back 80 by 23 and the day box's design rectangle
    // exactly.
    giveDesignFont(date);
    EXPECT_EQ(date->size(), design);
    EXPECT_EQ(date->box(ShamsiD::DayBox)->geometry(), QRect(57, 2, 17, 17));
}

// The suffixes give the instantiated tests readable names in place of numbers.
INSTANTIATE_TEST_SUITE_P(Directions, ShamsiDLayout, ::testing::Values(Qt::RightToLeft, Qt::LeftToRight),
                         [](const ::testing::TestParamInfo<Qt::LayoutDirection> &info) {
                             return std::string(info.param == Qt::RightToLeft ? "RightToLeft" : "LeftToRight");
                         });

}  // namespace
