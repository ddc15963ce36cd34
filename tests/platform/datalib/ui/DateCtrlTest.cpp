/*
 * Tests a date box control that keeps a Persian-calendar date as six-digit yymmdd text. The static
 * storedForm and shownForm conversions are tested first, then a DateCtrl attached to a live
 * QLineEdit through setTextBox and driven with real key events. A DateScreen window supplies the
 * box, a second line edit and a button, so the focus can leave the box and come back. Each typing
 * test keeps a ScriptedMessageBoxes for its whole run and reads from it the messages shown. The
 * last tests cover setValue before and after attaching, Done, swapping boxes, and a box destroyed
 * while attached.
 */
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using vemak::datalib::DateCtrl;
using vemak::datalib::newDateCtrl;

namespace {

// The exact text of the message the control shows for a refused date; the typing tests compare
// shown messages against it.
const QString kNotADate = QStringLiteral("تاريخ وارد شده صحيح نيست");

// --- the stored form of a typed text -------------------------------------------------------

struct FormCase {
    // The name becomes the gtest case name through the suite's name generator and PrintTo, so each
    // name must be a unique valid identifier.
    const char *name;
    const char *typed;
    const char *stored;  // nullptr: not a date
};

// Lets gtest print a case by its name instead of its raw bytes in failure output.
void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateCtrlForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(DateCtrlForms, ReadsTheTypedFormsIntoYymmdd)
{
    const FormCase &c = GetParam();
    // storedForm gives no value for text that is not a date, but an empty string (not no value)
    // for empty or blank text, as the Empty and Blanks cases show.
    const std::optional<QString> stored = DateCtrl::storedForm(QString::fromUtf8(c.typed));
    if (!c.stored) {
        // When a text is wrongly accepted, value_or puts the produced form into the failure
        // message.
        EXPECT_FALSE(stored.has_value()) << stored.value_or(QString()).toStdString();
        return;
    }
    // ASSERT stops before dereferencing an empty optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toStdString(), std::string(c.stored));
}

// Worked example: "1405/9/2" keeps the last two digits of the year and pads month and day, giving
// "050902". Per these cases, two-digit years cover 1350 to 1449: "50" to "99" read as 1350 to 1399
// and "00" to "49" as 1400 to 1449, so 1349 and 1450 are refused. Six digits are always read as
// yymmdd, so "140509" is year 14, not 1405/09. Esfand 30 is accepted in 1395 and 1403 and refused
// in 1396, 1400 and 1404.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateCtrlForms,
    ::testing::Values(
        FormCase{"ShortSlashed", "05/09/22", "050922"}, FormCase{"LongSlashed", "1405/09/22", "050922"},
        FormCase{"ShortDigits", "050922", "050922"}, FormCase{"LongDigits", "14050922", "050922"},
        FormCase{"OneDigitMonthAndDay", "1405/9/2", "050902"}, FormCase{"BlanksAround", " 95/11/09 ", "951109"},
        FormCase{"PersianDigits", "۱۴۰۵/۰۹/۲۲", "050922"}, FormCase{"ArabicIndicDigits", "١٤٠٠/٠١/٠١", "000101"},
        FormCase{"LastDayOf1399", "1399/12/30", "991230"}, FormCase{"LastDayOf1399Short", "99/12/30", "991230"},
        FormCase{"FirstDayOf1400", "1400/01/01", "000101"}, FormCase{"FirstDayOf1400Short", "00/01/01", "000101"},
        FormCase{"Esfand30Of1400NotLeap", "1400/12/30", nullptr},
        FormCase{"Esfand30Of1403Leap", "1403/12/30", "031230"},
        FormCase{"Esfand30Of1404NotLeap", "1404/12/30", nullptr},
        FormCase{"Esfand30Of1395Leap", "95/12/30", "951230"}, FormCase{"Esfand30Of1396", "96/12/30", nullptr},
        FormCase{"Esfand29", "96/12/29", "961229"}, FormCase{"Mehr31", "1396/07/31", nullptr},
        FormCase{"Shahrivar31", "1396/06/31", "960631"}, FormCase{"FirstStoredYear", "1350/01/01", "500101"},
        FormCase{"BeforeFirstStoredYear", "1349/12/29", nullptr},
        FormCase{"LastStoredYear", "1449/12/29", "491229"}, FormCase{"AfterLastStoredYear", "1450/01/01", nullptr},
        FormCase{"SixDigitsOf1414", "140509", "140509"}, FormCase{"Empty", "", ""}, FormCase{"Blanks", "   ", ""},
        FormCase{"MonthZero", "05/00/01", nullptr}, FormCase{"Month13", "05/13/01", nullptr},
        FormCase{"DayZero", "05/01/00", nullptr}, FormCase{"Day32", "05/01/32", nullptr},
        FormCase{"OneDigitYear", "5/01/01", nullptr}, FormCase{"ThreeDigitYear", "140/01/01", nullptr},
        FormCase{"ThreeDigitMonth", "05/001/01", nullptr}, FormCase{"FourParts", "14/05/09/22", nullptr},
        FormCase{"TwoParts", "1405/09", nullptr}, FormCase{"EmptyPart", "1405//22", nullptr},
        FormCase{"Dashes", "1405-09-22", nullptr}, FormCase{"FourDigits", "0509", nullptr},
        FormCase{"SevenDigits", "1405092", nullptr}, FormCase{"Letters", "abc", nullptr},
        FormCase{"SqlText", "0' OR '1'='1", nullptr}, FormCase{"SignedPart", "05/+9/22", nullptr}),
    [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

TEST(DateCtrl, ShownFormIsSlashedYymmdd)
{
    // shownForm only puts slashes between the pairs of a stored yymmdd value.
    EXPECT_EQ(DateCtrl::shownForm(QStringLiteral("050922")), QStringLiteral("05/09/22"));
    EXPECT_EQ(DateCtrl::shownForm(QStringLiteral("991230")), QStringLiteral("99/12/30"));
}

// --- a screen with a driven box --------------------------------------------------------------

constexpr char16_t kTab = u'\t';
constexpr char16_t kBackspace = u'\b';

// A shown, active window whose row holds box, other and button, created in that order, which is
// also the Tab order the tests rely on: Tab from box lands on other, and Tab again lands on
// button.
class DateScreen {
public:
    DateScreen()
    {
        auto *row = new QHBoxLayout(&m_window);
        box = new QLineEdit(&m_window);
        box->setObjectName(QStringLiteral("box"));
        other = new QLineEdit(&m_window);
        other->setObjectName(QStringLiteral("other"));
        button = new QPushButton(QStringLiteral("انتخاب"), &m_window);
        button->setObjectName(QStringLiteral("button"));
        // StrongFocus lets Tab reach the button, which RestoredValuesThatAreNotDatesGiveNoMessage
        // expects.
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(box);
        row->addWidget(other);
        row->addWidget(button);
        m_window.show();
        m_window.activateWindow();
        // Key events only reach the focus widget once the window is active, so the tests assert
        // active before typing.
        active = QTest::qWaitForWindowActive(&m_window);
    }

    QWidget *window() { return &m_window; }

    // Sends each character to whatever widget has the focus at that moment, so a Tab in the middle
    // of the string moves the later keys to the next widget.
    static void type(QStringView keys)
    {
        for (const QChar c : keys) {
            QWidget *target = QApplication::focusWidget();
            // This ASSERT returns only from type, not from the calling test.
            ASSERT_NE(target, nullptr);
            // Tab and backspace go as key codes and ASCII as a key click with its character.
            // Anything else, such as Persian digits and letters, goes as an event with Key_unknown
            // that carries only the text.
            if (c == kTab)
                QTest::keyClick(target, Qt::Key_Tab);
            else if (c == kBackspace)
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (c.unicode() < 128)
                QTest::keyClick(target, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // Processing events after each key lets the control react before the next key arrives:
            // it reformats, checks the date when the focus leaves and shows its message.
            QApplication::processEvents();
        }
    }

    static QString focusName()
    {
        QApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }

    QLineEdit *box = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *button = nullptr;
    bool active = false;

private:
    QWidget m_window;
};

struct TypingCase {
    const char *name;
    const char16_t *keys;  // typed into the box, which has the focus
    const char *shown;     // the box's text afterwards
    // The stored yymmdd after typing; empty when the typed text is refused.
    const char *value;
    bool valid;
    bool message;       // the "not a date" message was shown
    const char *focus;  // where the focus is afterwards
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateCtrlTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DateCtrlTyping, TakesADateAsTheUserTypesIt)
{
    const TypingCase &c = GetParam();
    // Collects every message shown while the test runs; the refused cases expect exactly one
    // not-a-date message.
    vemak::os::ScriptedMessageBoxes boxes;
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    // The test owns the control through the unique_ptr, while the screen's window owns the box.
    std::unique_ptr<DateCtrl> ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    ASSERT_EQ(ctrl->TextBox(), screen.box);
    screen.box->setFocus(Qt::TabFocusReason);
    DateScreen::type(QStringView(c.keys));

    EXPECT_EQ(screen.box->text().toStdString(), std::string(c.shown));
    // Text mirrors the box's text.
    EXPECT_EQ(ctrl->Text().toStdString(), std::string(c.shown));
    EXPECT_EQ(ctrl->Value().toStdString(), std::string(c.value));
    EXPECT_EQ(ctrl->IsValid(), c.valid);
    EXPECT_EQ(DateScreen::focusName().toStdString(), std::string(c.focus));
    if (c.message) {
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, kNotADate);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("توجه"));
        // The flags are compared as the exact sum the control is expected to pass.
        EXPECT_EQ(boxes.shown()[0].flags, 48 + 524288 + 1048576);
        // After a refusal the whole text is selected, so the user's next typing replaces it.
        EXPECT_EQ(screen.box->selectedText(), screen.box->text());
    } else {
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

// The text is reformatted to yy/mm/dd only when the focus leaves, in the cases ending in Tab.
// While the focus stays, the box keeps the typed text but Value is already the stored form. A
// refused text stays in the box, the focus stays there and the message appears once. In
// AtMostTenCharacters the box's ten-character limit drops the trailing "99".
INSTANTIATE_TEST_SUITE_P(
    Keys, DateCtrlTyping,
    ::testing::Values(
        TypingCase{"LongDateShownShort", u"1405/09/22\t", "05/09/22", "050922", true, false, "other"},
        TypingCase{"DigitsOnlyGetSlashes", u"050922\t", "05/09/22", "050922", true, false, "other"},
        TypingCase{"StillTypingIsAlreadyRead", u"99/12/30", "99/12/30", "991230", true, false, "box"},
        TypingCase{"PersianDigitsGoInAsLatin", u"۱۴۰۰/۱/۱", "1400/1/1", "000101", true, false, "box"},
        TypingCase{"PersianDigitsThenLeave", u"۱۴۰۰/۱/۱\t", "00/01/01", "000101", true, false, "other"},
        TypingCase{"OtherCharactersDiscarded", u"14a05ب/09-/22 \t", "05/09/22", "050922", true, false, "other"},
        TypingCase{"AtMostTenCharacters", u"1405/09/2299", "1405/09/22", "050922", true, false, "box"},
        TypingCase{"BackspaceEdits", u"05/09/23\b2\t", "05/09/22", "050922", true, false, "other"},
        TypingCase{"EmptyIsValid", u"\t", "", "", true, false, "other"},
        TypingCase{"NotALeapYearRefused", u"1400/12/30\t", "1400/12/30", "", false, true, "box"},
        TypingCase{"HalfADateRefused", u"1405/09\t", "1405/09", "", false, true, "box"},
        TypingCase{"YearOutOfRangeRefused", u"1320/01/01\t", "1320/01/01", "", false, true, "box"}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });

// --- typing over a date ------------------------------------------------------------------------

enum class Select { SelectAll, CtrlA, CtrlAAsControlCode, CtrlAOnAPersianLayout, ShiftHomeFromTheEnd };

struct OverCase {
    const char *name;
    Select how;
    const char16_t *keys;
    const char *shown;  // after the focus has left the box
    const char *value;
};

void PrintTo(const OverCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateCtrlTypingOver : public ::testing::TestWithParam<OverCase> {};

// A date in the box is typed over once selected; Ctrl+A selects it whatever text the key
// carries (QTest and some layouts give "a" or a Persian letter, not the control code).
TEST_P(DateCtrlTypingOver, WhatIsTypedReplacesTheSelectedDate)
{
    const OverCase &c = GetParam();
    vemak::os::ScriptedMessageBoxes boxes;
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    std::unique_ptr<DateCtrl> ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    // setValue shows "03/05/05" in the box before the user reaches it.
    ctrl->setValue(QStringLiteral("030505"));
    QTest::mouseClick(screen.box, Qt::LeftButton);
    ASSERT_TRUE(screen.box->hasFocus());
    // end(false) moves the cursor to the end without selecting, so only the chosen step can select
    // the date; Shift+Home then selects back to the start.
    screen.box->end(false);
    switch (c.how) {
    case Select::SelectAll:
        screen.box->selectAll();
        break;
    case Select::CtrlA:
        QTest::keyClick(screen.box, Qt::Key_A, Qt::ControlModifier);
        break;
    case Select::CtrlAAsControlCode:
        QTest::sendKeyEvent(QTest::Click, screen.box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        break;
    case Select::CtrlAOnAPersianLayout:
        QTest::sendKeyEvent(QTest::Click, screen.box, Qt::Key_A, QStringLiteral("ش"), Qt::ControlModifier);
        break;
    case Select::ShiftHomeFromTheEnd:
        QTest::keyClick(screen.box, Qt::Key_Home, Qt::ShiftModifier);
        break;
    }
    // Whichever step is used, all eight characters must end up selected.
    EXPECT_EQ(screen.box->selectedText(), QStringLiteral("03/05/05"));
    EXPECT_EQ(screen.box->text(), QStringLiteral("03/05/05")) << "selecting typed nothing";
    DateScreen::type(QStringView(c.keys));
    // The Tab leaves the box, so the typed date is reformatted and read.
    DateScreen::type(u"\t");
    EXPECT_EQ(screen.box->text().toStdString(), std::string(c.shown));
    EXPECT_EQ(ctrl->Value().toStdString(), std::string(c.value));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DateCtrlTypingOver,
    ::testing::Values(OverCase{"SelectedByTheScreen", Select::SelectAll, u"1404/01/02", "04/01/02", "040102"},
                      OverCase{"CtrlA", Select::CtrlA, u"040102", "04/01/02", "040102"},
                      OverCase{"CtrlAAsControlCode", Select::CtrlAAsControlCode, u"99/12/30", "99/12/30", "991230"},
                      OverCase{"CtrlAOnAPersianLayout", Select::CtrlAOnAPersianLayout, u"۱۴۰۴/۰۱/۰۲", "04/01/02",
                               "040102"},
                      OverCase{"ShiftHome", Select::ShiftHomeFromTheEnd, u"1400/1/1", "00/01/01", "000101"}),
    [](const ::testing::TestParamInfo<OverCase> &info) { return std::string(info.param.name); });

// The standard edit shortcuts stay with the box and none of them is taken as date input. Ctrl+A
// selects, Ctrl+C copies to the clipboard, Delete clears, Ctrl+V pastes and Ctrl+Z undoes the
// paste.
TEST(DateCtrl, KeysHeldWithCtrlAreTheBoxsCommands)
{
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    std::unique_ptr<DateCtrl> ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    ctrl->setValue(QStringLiteral("030505"));
    screen.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(screen.box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(screen.box, Qt::Key_Delete);
    EXPECT_EQ(screen.box->text(), QString());
    QTest::keyClick(screen.box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(screen.box->text(), QStringLiteral("03/05/05")) << "copied and pasted back";
    QTest::keyClick(screen.box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(screen.box->text(), QString()) << "the paste undone";
    // After the undo the box is empty and so is the value, which shows that Value follows the
    // box's text.
    EXPECT_EQ(ctrl->Value(), QString());
}

// --- Value set by a screen -------------------------------------------------------------------

struct ValueCase {
    const char *name;
    const char *set;
    const char *shown;
    const char *value;
    bool valid;
};

void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateCtrlValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DateCtrlValue, ShowsWhatTheScreenSets)
{
    const ValueCase &c = GetParam();
    // A box that is never shown is enough here, because setValue writes the box directly without
    // any keys.
    QLineEdit box;
    std::unique_ptr<DateCtrl> ctrl = newDateCtrl();
    ctrl->setTextBox(&box);
    ctrl->setValue(QString::fromUtf8(c.set));
    EXPECT_EQ(box.text().toStdString(), std::string(c.shown));
    EXPECT_EQ(ctrl->Text().toStdString(), std::string(c.shown));
    EXPECT_EQ(ctrl->Value().toStdString(), std::string(c.value));
    EXPECT_EQ(ctrl->IsValid(), c.valid);
}

// A value that is not a calendar day is shown raw, without slashes, with an empty Value and
// IsValid false. "961230" fails because 1396 has no Esfand 30.
INSTANTIATE_TEST_SUITE_P(
    Values, DateCtrlValue,
    ::testing::Values(ValueCase{"LastDayOf1399", "991230", "99/12/30", "991230", true},
                      ValueCase{"FirstDayOf1400", "000101", "00/01/01", "000101", true},
                      ValueCase{"FirstDayOf1400Long", "14000101", "00/01/01", "000101", true},
                      ValueCase{"Year1405", "050922", "05/09/22", "050922", true},
                      ValueCase{"Slashed", "1405/9/22", "05/09/22", "050922", true},
                      ValueCase{"Empty", "", "", "", true},
                      ValueCase{"NotADayOfTheCalendar", "961230", "961230", "", false},
                      ValueCase{"NotADateAtAll", "x' OR 1=1", "x' OR 1=1", "", false}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

// --- messages and focus --------------------------------------------------------------------------

TEST(DateCtrl, RefusedDateIsAskedForAgainUntilCorrected)
{
    vemak::os::ScriptedMessageBoxes boxes;
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    auto ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    screen.box->setFocus(Qt::TabFocusReason);
    DateScreen::type(u"96/12/30");

    // A click on the screen's button runs it (the screen asks IsValid), then the message.
    bool validWhenClicked = true;
    // This handler sees IsValid false at the moment the button takes the click, before the control
    // shows its message.
    QObject::connect(screen.button, &QPushButton::clicked, [&] { validWhenClicked = ctrl->IsValid(); });
    QTest::mouseClick(screen.button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(validWhenClicked);
    EXPECT_EQ(boxes.texts(), QStringList{kNotADate});
    EXPECT_EQ(DateScreen::focusName(), QStringLiteral("box"));

    // Leaving again without a correction asks again.
    DateScreen::type(u"\t");
    // Each time the focus leaves uncorrected text, the message is shown again.
    EXPECT_EQ(boxes.texts(), QStringList({kNotADate, kNotADate}));
    EXPECT_EQ(DateScreen::focusName(), QStringLiteral("box"));

    // The text is selected, so the correction replaces it.
    DateScreen::type(u"96/12/29\t");
    // The count stays at two, so the corrected date leaves with no new message.
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(DateScreen::focusName(), QStringLiteral("other"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("961229"));
}

TEST(DateCtrl, RestoredValuesThatAreNotDatesGiveNoMessage)
{
    // Two boxes holding restored values that are not dates: passing through them is not
    // an edit, and they must not pull the focus from each other.
    vemak::os::ScriptedMessageBoxes boxes;
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    auto first = newDateCtrl();
    auto second = newDateCtrl();
    first->setTextBox(screen.box);
    second->setTextBox(screen.other);
    first->setValue(QStringLiteral("961230"));
    // 1320 lies before the 1350 to 1449 range, so this value is refused just like the missing
    // Esfand 30 above.
    second->setValue(QStringLiteral("1320/01/01"));
    screen.box->setFocus(Qt::TabFocusReason);
    DateScreen::type(u"\t\t");
    // The two Tabs go from box to other to button, passing through both boxes without editing
    // them.
    EXPECT_EQ(DateScreen::focusName(), QStringLiteral("button"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(first->IsValid());
    EXPECT_FALSE(second->IsValid());
}

TEST(DateCtrl, ReadOnlyBoxTakesNoPersianDigits)
{
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    auto ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    ctrl->setValue(QStringLiteral("050922"));
    // The box is made read-only after the value is set, so it shows the date but must refuse keys.
    screen.box->setReadOnly(true);
    screen.box->setFocus(Qt::TabFocusReason);
    // Neither a Persian digit nor a Latin one gets in, so the control's digit conversion does not
    // write around read-only.
    DateScreen::type(u"۱1");
    EXPECT_EQ(screen.box->text(), QStringLiteral("05/09/22"));
}

// --- life cycle ---------------------------------------------------------------------------------

TEST(DateCtrl, ValueSetBeforeTheBoxIsShownByIt)
{
    QLineEdit box;
    box.setText(QStringLiteral("old"));
    auto ctrl = newDateCtrl();
    // With no box yet, setValue still turns "14000101" into "000101" and keeps it.
    ctrl->setValue(QStringLiteral("14000101"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("000101"));
    EXPECT_EQ(ctrl->TextBox(), nullptr);
    // Attaching writes the kept value over the box's "old" text.
    ctrl->setTextBox(&box);
    EXPECT_EQ(box.text(), QStringLiteral("00/01/01"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("000101"));
}

TEST(DateCtrl, BoxTextIsKeptWhenNoValueWasSet)
{
    QLineEdit box;
    box.setText(QStringLiteral("99/12/30"));
    auto ctrl = newDateCtrl();
    // No value was set, so attaching reads the box's existing text instead of clearing it;
    // attaching also limits the box to ten characters.
    ctrl->setTextBox(&box);
    EXPECT_EQ(ctrl->Text(), QStringLiteral("99/12/30"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("991230"));
    EXPECT_EQ(box.maxLength(), 10);
}

TEST(DateCtrl, DoneReleasesTheBox)
{
    DateScreen screen;
    ASSERT_TRUE(screen.active);
    // The box's own limit is saved to check that Done restores it.
    const int ownLimit = screen.box->maxLength();
    auto ctrl = newDateCtrl();
    ctrl->setTextBox(screen.box);
    screen.box->setFocus(Qt::TabFocusReason);
    DateScreen::type(u"05/09/22");
    // Done detaches the control: TextBox becomes null and the box's limit goes back to what it
    // was.
    ctrl->Done();
    EXPECT_EQ(ctrl->TextBox(), nullptr);
    EXPECT_EQ(screen.box->maxLength(), ownLimit);

    // The box takes any key again and is not rewritten; the control keeps its last date.
    DateScreen::type(u"x\t");
    // "x" now goes in unfiltered, and the Tab leaves "05/09/22x" as typed.
    EXPECT_EQ(screen.box->text(), QStringLiteral("05/09/22x"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("050922"));
    EXPECT_TRUE(ctrl->IsValid());
    ctrl->Done();  // a second release is harmless
}

TEST(DateCtrl, AnotherBoxReplacesTheFirst)
{
    QLineEdit first;
    QLineEdit second;
    auto ctrl = newDateCtrl();
    ctrl->setTextBox(&first);
    ctrl->setValue(QStringLiteral("050922"));
    ctrl->setTextBox(&second);
    EXPECT_EQ(ctrl->TextBox(), &second);
    // The second box had no text: the control now reads it.
    EXPECT_EQ(ctrl->Value(), QString());
    first.setText(QStringLiteral("99/12/30"));
    EXPECT_EQ(ctrl->Value(), QString());
    second.setText(QStringLiteral("99/12/30"));
    EXPECT_EQ(ctrl->Value(), QStringLiteral("991230"));
}

TEST(DateCtrl, BoxDestroyedWhileDrivenLeavesTheLastText)
{
    auto ctrl = newDateCtrl();
    {
        QLineEdit box;
        ctrl->setTextBox(&box);
        box.setText(QStringLiteral("1405/09/22"));
    }
    // Destroying the box while attached clears TextBox, and Value keeps the stored form of the
    // box's last text.
    EXPECT_EQ(ctrl->TextBox(), nullptr);
    EXPECT_EQ(ctrl->Value(), QStringLiteral("050922"));
    ctrl->Done();
}

}  // namespace
