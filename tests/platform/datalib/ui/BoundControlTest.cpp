// Field values read and written through every kind of control: the round trip of each, the
// edits a user makes (and that setValue never reports), the editable state, the editors
// made for kind texts, frames counted in tab order, and background colours.

#include "core/ui/ShamsiD.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/FieldSpec.h"
#include "platform/datalib/ui/BoundControl.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "support/Values.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace vemak;
using namespace vemak::datalib;
using vemak::core::ShamsiD;

namespace {

// These are three combo entries keyed by exact Decimal values with empty third members. The round
// trips and the typed combo edit look keys and names up in this list.
QList<DataCombo::Entry> boundWarehouses()
{
    return {{decValue("38.101"), QStringLiteral("انبار مركزي"), {}},
            {decValue("38.102"), QStringLiteral("انبار قطعات"), {}},
            {decValue("39.101"), QStringLiteral("انبار سيمان"), {}}};
}

// The controls a field can be bound to, as a screen or the data view would make them.
enum class Control {
    LineEdit,
    DateLineEdit,    // a date field's box, driven by a DateCtrl
    PlainTextEdit,
    TextEdit,
    CheckBox,
    OptionButton,    // an option button on its own
    Frame,           // a screen's group box of three option buttons
    FrameOfKind,     // the frame made for "Frame(بلي,,خير)": the middle one hidden
    Combo,
    ShamsiDate,
    Label,
};

// A window holding one bound control, kept alive with the adapter.
struct Bench {
    QWidget window;
    QWidget *control = nullptr;
    std::unique_ptr<DateCtrl> dateCtrl;
    std::unique_ptr<BoundControl> bound;

    // Every control is a child of window. kind stays empty except for FrameOfKind, and date is set
    // only for the DateLineEdit, so create learns of a date box only through that flag.
    Bench(Control which, int optionBase)
    {
        auto *row = new QHBoxLayout(&window);
        ControlDescription kind;
        bool date = false;
        switch (which) {
        case Control::LineEdit:
            control = new QLineEdit(&window);
            break;
        case Control::DateLineEdit: {
            auto *box = new QLineEdit(&window);
            // The DateCtrl is owned by Bench, not the window, so it must be kept here for as long
            // as the box it drives.
            dateCtrl = newDateCtrl();
            dateCtrl->setTextBox(box);
            control = box;
            date = true;
            break;
        }
        case Control::PlainTextEdit:
            control = new QPlainTextEdit(&window);
            break;
        case Control::TextEdit:
            control = new QTextEdit(&window);
            break;
        case Control::CheckBox:
            control = new QCheckBox(QStringLiteral("فعال"), &window);
            break;
        case Control::OptionButton:
            control = new QRadioButton(QStringLiteral("نهايي"), &window);
            break;
        case Control::Frame: {
            auto *frame = new QGroupBox(QStringLiteral("وضعيت"), &window);
            auto *inner = new QHBoxLayout(frame);
            for (const char *caption : {"فعال", "غيرفعال موقت", "غيرفعال نهايي"})
                inner->addWidget(new QRadioButton(QString::fromUtf8(caption), frame));
            control = frame;
            break;
        }
        case Control::FrameOfKind:
            // The parsed kind is both the input to createEditorFor and what create receives, so
            // the adapter reads the frame the same way it was built.
            kind = parseControlKind(QStringLiteral("Frame(بلي,,خير)"));
            control = createEditorFor(kind, &window);
            break;
        case Control::Combo: {
            auto *combo = new DataCombo(&window);
            combo->setList(boundWarehouses());
            control = combo;
            break;
        }
        case Control::ShamsiDate:
            control = new ShamsiD(&window);
            break;
        case Control::Label:
            control = new QLabel(&window);
            break;
        }
        row->addWidget(control);
        // create returns nullptr for a widget it cannot bind, which the tests check before using
        // bound.
        bound = BoundControl::create(control, kind, optionBase, date);
    }

    // The user-edit tests need an active window so that focus and key events reach the control; a
    // false return makes them stop with ASSERT_TRUE.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // This finds the frame's radio buttons, including hidden ones. ClickThird and the colour test
    // take the third and the first by index.
    QList<QRadioButton *> buttons() const { return control->findChildren<QRadioButton *>(); }
};

// --- round trips ----------------------------------------------------------------------------

enum class In { Null, Text, Int, Decimal };

struct RoundTrip {
    const char *name;
    Control control;
    int optionBase;
    In inKind;
    const char *in;
    // A nullptr here means the value read back must be null rather than any text.
    const char *value;  // the text form of what the field gets back; nullptr: null
    const char *shown;
};

// GoogleTest prints the case by its name in failure messages instead of dumping the struct.
void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.name;
}

// This turns a case's text into the QVariant type that setValue is fed. Int goes through
// toLongLong, and Decimal goes through decValue, so "1.5" stays an exact fraction.
QVariant input(In kind, const char *text)
{
    switch (kind) {
    case In::Null:
        return {};
    case In::Text:
        return QString::fromUtf8(text);
    case In::Int:
        return qint64(QByteArray(text).toLongLong());
    case In::Decimal:
        return decValue(text);
    }
    return {};
}

class BoundControlRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// setValue must never report an edit. Feeding back what value() returned must give the same value
// again, so a row can be reloaded without change.
TEST_P(BoundControlRoundTrip, ShowsTheValueAndGivesItBack)
{
    const RoundTrip &c = GetParam();
    Bench bench(c.control, c.optionBase);
    ASSERT_NE(bench.bound, nullptr);
    QSignalSpy edited(bench.bound.get(), &BoundControl::edited);

    bench.bound->setValue(input(c.inKind, c.in));
    const QVariant value = bench.bound->value();
    if (!c.value)
        EXPECT_TRUE(dbvalue::isNull(value)) << dbvalue::toText(value).toStdString();
    else
        EXPECT_EQ(dbvalue::toText(value), QString::fromUtf8(c.value));
    EXPECT_EQ(bench.bound->text(), QString::fromUtf8(c.shown));
    EXPECT_TRUE(bench.bound->valueIsValid());
    EXPECT_EQ(edited.count(), 0);

    // What comes back shows the same again.
    bench.bound->setValue(value);
    EXPECT_EQ(dbvalue::toText(bench.bound->value()), dbvalue::toText(value));
    EXPECT_EQ(edited.count(), 0);
}

// A long date "14000215" is stored short as "000215" and shown "00/02/15". A check box turns any
// non-zero value, -1 included, into 1. A frame given 0 or 4 with base 1, or a fraction, checks no
// button and reads back null. The hidden middle button of "Frame(بلي,,خير)" still takes and
// returns 2, shown with its empty caption.
INSTANTIATE_TEST_SUITE_P(
    Controls, BoundControlRoundTrip,
    ::testing::Values(
        RoundTrip{"LineEditText", Control::LineEdit, 1, In::Text, "سيمان پرتلند", "سيمان پرتلند", "سيمان پرتلند"},
        RoundTrip{"LineEditDecimal", Control::LineEdit, 1, In::Decimal, "38.101", "38.101", "38.101"},
        RoundTrip{"LineEditNull", Control::LineEdit, 1, In::Null, "", nullptr, ""},
        RoundTrip{"DateLastDayOf1399", Control::DateLineEdit, 1, In::Text, "991230", "991230", "99/12/30"},
        RoundTrip{"DateFirstDayOf1400", Control::DateLineEdit, 1, In::Text, "000101", "000101", "00/01/01"},
        RoundTrip{"DateGivenLong", Control::DateLineEdit, 1, In::Text, "14000215", "000215", "00/02/15"},
        RoundTrip{"DateNull", Control::DateLineEdit, 1, In::Null, "", nullptr, ""},
        RoundTrip{"PlainTextLines", Control::PlainTextEdit, 1, In::Text, "سطر يك\nسطر دو", "سطر يك\nسطر دو",
                  "سطر يك\nسطر دو"},
        RoundTrip{"TextEditEmptyIsNull", Control::TextEdit, 1, In::Text, "", nullptr, ""},
        RoundTrip{"CheckTicked", Control::CheckBox, 1, In::Int, "1", "1", "فعال"},
        RoundTrip{"CheckNotTicked", Control::CheckBox, 1, In::Int, "0", "0", "فعال"},
        RoundTrip{"CheckNullStaysNull", Control::CheckBox, 1, In::Null, "", nullptr, "فعال"},
        RoundTrip{"CheckAnyNonZeroTicks", Control::CheckBox, 1, In::Decimal, "-1", "1", "فعال"},
        RoundTrip{"OptionAloneChosen", Control::OptionButton, 1, In::Int, "1", "1", "نهايي"},
        RoundTrip{"OptionAloneNot", Control::OptionButton, 1, In::Int, "0", "0", "نهايي"},
        RoundTrip{"FrameBase1First", Control::Frame, 1, In::Int, "1", "1", "فعال"},
        RoundTrip{"FrameBase1Last", Control::Frame, 1, In::Decimal, "3", "3", "غيرفعال نهايي"},
        RoundTrip{"FrameBase1ZeroMatchesNone", Control::Frame, 1, In::Int, "0", nullptr, ""},
        RoundTrip{"FrameBase1PastTheEnd", Control::Frame, 1, In::Int, "4", nullptr, ""},
        RoundTrip{"FrameBase0First", Control::Frame, 0, In::Int, "0", "0", "فعال"},
        RoundTrip{"FrameBase0Last", Control::Frame, 0, In::Text, "2", "2", "غيرفعال نهايي"},
        RoundTrip{"FrameFraction", Control::Frame, 0, In::Decimal, "1.5", nullptr, ""},
        RoundTrip{"FrameNull", Control::Frame, 1, In::Null, "", nullptr, ""},
        RoundTrip{"FrameHiddenKeepsItsPosition", Control::FrameOfKind, 1, In::Int, "3", "3", "خير"},
        RoundTrip{"FrameHiddenCanBeStored", Control::FrameOfKind, 1, In::Int, "2", "2", ""},
        RoundTrip{"ComboDecimalKey", Control::Combo, 1, In::Decimal, "38.102", "38.102", "انبار قطعات"},
        RoundTrip{"ComboKeyAsText", Control::Combo, 1, In::Text, "39.101", "39.101", "انبار سيمان"},
        RoundTrip{"ComboNull", Control::Combo, 1, In::Null, "", nullptr, ""},
        RoundTrip{"ShamsiDShort", Control::ShamsiDate, 1, In::Text, "991230", "991230", "99/12/30"},
        RoundTrip{"ShamsiD1400", Control::ShamsiDate, 1, In::Text, "000101", "000101", "00/01/01"},
        RoundTrip{"ShamsiDNull", Control::ShamsiDate, 1, In::Null, "", nullptr, ""},
        RoundTrip{"LabelText", Control::Label, 1, In::Text, "توضيحات", "توضيحات", "توضيحات"}),
    [](const ::testing::TestParamInfo<RoundTrip> &info) { return std::string(info.param.name); });

// A double key is matched to the list's Decimal key and given back as that exact Decimal, not as a
// double.
TEST(BoundControl, ComboGivesItsKeysExact)
{
    Bench bench(Control::Combo, 1);
    bench.bound->setValue(QVariant(38.101));
    const QVariant value = bench.bound->value();
    ASSERT_EQ(value.metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(value.value<Decimal>().toString(), QStringLiteral("38.101"));

    // A key the list leaves out is kept, so that storing the row does not lose it.
    bench.bound->setValue(decValue("55.101"));
    EXPECT_TRUE(DataCombo::keysEqual(bench.bound->value(), decValue("55.101")));
    // A kept key that is not in the list has no name to show, so text() is empty while value()
    // still holds the key.
    EXPECT_TRUE(bench.bound->text().isEmpty());

    // A new list keeps a listed key chosen.
    bench.bound->setValue(decValue("39.101"));
    // Replacing the list while a key from it is chosen leaves that key chosen and shows the new
    // list's name for it.
    bench.bound->setComboList({{decValue("39.101"), QStringLiteral("سيمان"), {}}});
    EXPECT_TRUE(DataCombo::keysEqual(bench.bound->value(), decValue("39.101")));
    EXPECT_EQ(bench.bound->text(), QStringLiteral("سيمان"));
}

// ShamsiD's own setDateString feeds the adapter directly, so the stored form is always the
// six-digit short one.
TEST(BoundControl, ShamsiDDateStringOfEitherFormIsStoredShort)
{
    Bench bench(Control::ShamsiDate, 1);
    auto *date = static_cast<ShamsiD *>(bench.control);
    // The screen's own assignment, in the long form.
    date->setDateString(QStringLiteral("13991230"));
    EXPECT_EQ(bench.bound->value(), QVariant(QStringLiteral("991230")));
    EXPECT_EQ(bench.bound->text(), QStringLiteral("99/12/30"));
    // A refused check leaves six blanks: no date, and not a valid one.
    date->setDateString(QStringLiteral("      "));
    EXPECT_TRUE(dbvalue::isNull(bench.bound->value()));
    EXPECT_TRUE(bench.bound->valueIsValid());
    // Digits that are no day of the calendar go on as they are, for the store to refuse.
    date->setDateString(QStringLiteral("991331"));
    EXPECT_EQ(bench.bound->value(), QVariant(QStringLiteral("991331")));
    EXPECT_FALSE(bench.bound->valueIsValid());
}

TEST(BoundControl, DateBoxHoldingNoDateGivesTheTypedText)
{
    Bench bench(Control::DateLineEdit, 1);
    auto *box = static_cast<QLineEdit *>(bench.control);
    // Not null: null would store over the date the row held; the text lets the store
    // refuse the save with its message.
    box->setText(QStringLiteral("1400/12/30"));  // Esfand 1400 has 29 days
    EXPECT_EQ(bench.bound->value(), QVariant(QStringLiteral("1400/12/30")));
    EXPECT_FALSE(bench.bound->valueIsValid());
    box->setText(QStringLiteral(" فردا "));
    // Stored text is trimmed of blanks, while text() shows the box exactly as typed.
    EXPECT_EQ(bench.bound->value(), QVariant(QStringLiteral("فردا")));
    EXPECT_EQ(bench.bound->text(), QStringLiteral(" فردا "));
    box->clear();
    EXPECT_TRUE(dbvalue::isNull(bench.bound->value()));
    EXPECT_TRUE(bench.bound->valueIsValid());
    // A stored text that is no date is shown as it is.
    bench.bound->setValue(QStringLiteral("001230"));
    EXPECT_EQ(box->text(), QStringLiteral("001230"));
    EXPECT_FALSE(bench.bound->valueIsValid());
    // Typed in the long form, stored short.
    box->setText(QStringLiteral("1403/12/30"));
    EXPECT_EQ(bench.bound->value(), QVariant(QStringLiteral("031230")));
    EXPECT_EQ(bench.bound->text(), QStringLiteral("03/12/30"));
}

// --- the user's edits -------------------------------------------------------------------------

enum class Act { Type, Click, ClickThird };

struct UserEdit {
    const char *name;
    Control control;
    In inKind;
    const char *in;
    Act act;
    const char *keys;   // for Type
    const char *value;  // after the edit; nullptr: null
};

void PrintTo(const UserEdit &c, std::ostream *os)
{
    *os << c.name;
}

// For Type, the control takes focus and pending events are processed so focus has settled before
// keys arrive. Each character is sent as a key click with Key_unknown and the character as its
// text, to the focus widget or else to the control, or its viewport for scroll areas. The final
// processEvents lets queued signals land before the test reads them.
void act(Bench &bench, Act what, const char *keys)
{
    switch (what) {
    case Act::Type: {
        QWidget *target = bench.control;
        if (auto *edit = qobject_cast<QAbstractScrollArea *>(target))
            target = edit->viewport();
        bench.control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (const QChar c : QString::fromUtf8(keys))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget() ? QApplication::focusWidget() : target,
                                Qt::Key_unknown, QString(c), Qt::NoModifier);
        break;
    }
    case Act::Click:
        QTest::mouseClick(bench.control, Qt::LeftButton);
        break;
    case Act::ClickThird:
        QTest::mouseClick(bench.buttons().at(2), Qt::LeftButton);
        break;
    }
    QApplication::processEvents();
}

class BoundControlUserEdit : public ::testing::TestWithParam<UserEdit> {};

// A user's act must emit edited at least once and change the value. After setEditable(false)
// disables the control, the same act must neither report nor change anything, and
// setEditable(true) enables it again.
TEST_P(BoundControlUserEdit, IsReportedAndReadBack)
{
    const UserEdit &c = GetParam();
    Bench bench(c.control, 1);
    ASSERT_TRUE(bench.show());
    QSignalSpy edited(bench.bound.get(), &BoundControl::edited);
    bench.bound->setValue(input(c.inKind, c.in));
    ASSERT_EQ(edited.count(), 0);

    act(bench, c.act, c.keys);
    EXPECT_GT(edited.count(), 0);
    const QVariant value = bench.bound->value();
    if (!c.value)
        EXPECT_TRUE(dbvalue::isNull(value)) << dbvalue::toText(value).toStdString();
    else
        EXPECT_EQ(dbvalue::toText(value), QString::fromUtf8(c.value));

    // Browsing: the same act changes nothing and reports nothing.
    bench.bound->setValue(input(c.inKind, c.in));
    bench.bound->setEditable(false);
    EXPECT_FALSE(bench.control->isEnabled());
    const QString before = dbvalue::toText(bench.bound->value());
    edited.clear();
    act(bench, c.act, c.keys);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(dbvalue::toText(bench.bound->value()), before);

    bench.bound->setEditable(true);
    EXPECT_TRUE(bench.control->isEnabled());
}

// Typing "1400/01/05" into the date box stores "000105". Clicking the third frame button with base
// 1 gives 3. Typing the start of a warehouse name into the combo chooses that entry's key, 38.102.
INSTANTIATE_TEST_SUITE_P(
    Controls, BoundControlUserEdit,
    ::testing::Values(UserEdit{"LineEdit", Control::LineEdit, In::Text, "كد", Act::Type, "12", "كد12"},
                      UserEdit{"DateBox", Control::DateLineEdit, In::Null, "", Act::Type, "1400/01/05", "000105"},
                      UserEdit{"PlainText", Control::PlainTextEdit, In::Null, "", Act::Type, "شرح", "شرح"},
                      UserEdit{"CheckFromNull", Control::CheckBox, In::Null, "", Act::Click, "", "1"},
                      UserEdit{"CheckOff", Control::CheckBox, In::Int, "1", Act::Click, "", "0"},
                      UserEdit{"OptionAlone", Control::OptionButton, In::Null, "", Act::Click, "", "1"},
                      UserEdit{"FrameThirdButton", Control::Frame, In::Int, "1", Act::ClickThird, "", "3"},
                      UserEdit{"ComboTyped", Control::Combo, In::Null, "", Act::Type, "انبار ق", "38.102"}),
    [](const ::testing::TestParamInfo<UserEdit> &info) { return std::string(info.param.name); });

// The first setValue goes through the adapter and is silent. The later setPlainText is code
// writing straight into the widget, and it is reported once.
TEST(BoundControl, TextEditsSetByCodeAreNotReportedWhenSetThroughTheAdapter)
{
    Bench bench(Control::TextEdit, 1);
    QSignalSpy edited(bench.bound.get(), &BoundControl::edited);
    bench.bound->setValue(QStringLiteral("متن"));
    EXPECT_EQ(edited.count(), 0);
    // A text edit cannot tell the user from code; a screen writing into it edits the field.
    static_cast<QTextEdit *>(bench.control)->setPlainText(QStringLiteral("متن ديگر"));
    EXPECT_EQ(edited.count(), 1);
}

// The ShamsiD sits between two line edits, so focus can pass through its inner stops and land on
// after. With no typing, four tabs from before reach after, and moving through without typing must
// report no edit.
TEST(BoundControl, ShamsiDReportsAChangeOnlyWhenTheDateChanged)
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *date = new ShamsiD(&window);
    auto *after = new QLineEdit(&window);
    row->addWidget(before);
    row->addWidget(date);
    row->addWidget(after);
    std::unique_ptr<BoundControl> bound = BoundControl::create(date, {}, 1);
    ASSERT_NE(bound, nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy edited(bound.get(), &BoundControl::edited);

    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    bound->setValue(QStringLiteral("991230"));
    // Passing through the boxes after an assignment: the control tells of a change, the
    // date is the same.
    before->setFocus(Qt::OtherFocusReason);
    tab();
    tab();
    tab();
    tab();
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(edited.count(), 0);

    // Typing a new day and leaving.
    before->setFocus(Qt::OtherFocusReason);
    // The first stop after before is the day: typing "10" there turns 991230 into 991210, reported
    // once. Only two more tabs are needed to reach after.
    tab();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QApplication::processEvents();
    tab();
    tab();
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(bound->value(), QVariant(QStringLiteral("991210")));
}

// A kind marked <Disabled> keeps its editor off through setEditable(true). A screen's own
// setEnabled(true) holds only until the next setEditable call, which turns it off again.
TEST(BoundControl, DisabledKindStaysOffWhileEditingAndLabelIsLeftAlone)
{
    QWidget window;
    const ControlDescription kind = parseControlKind(QStringLiteral("TextBox <Disabled>"));
    QWidget *editor = createEditorFor(kind, &window);
    std::unique_ptr<BoundControl> bound = BoundControl::create(editor, kind, 1);
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(editor->isEnabled());
    bound->setEditable(true);
    EXPECT_FALSE(editor->isEnabled());
    // The screen may still switch it on until the next state change.
    editor->setEnabled(true);
    bound->setEditable(false);
    EXPECT_FALSE(editor->isEnabled());

    auto *label = new QLabel(&window);
    std::unique_ptr<BoundControl> shown = BoundControl::create(label, {}, 1);
    shown->setEditable(false);
    // A label is display only, so setEditable(false) leaves it enabled.
    EXPECT_TRUE(label->isEnabled());
}

TEST(BoundControl, NothingToBind)
{
    QWidget plain;
    // Both a null widget and a plain QWidget with no value to bind give nullptr.
    EXPECT_EQ(BoundControl::create(nullptr, {}, 1), nullptr);
    EXPECT_EQ(BoundControl::create(&plain, {}, 1), nullptr);
}

// --- frames in tab order ----------------------------------------------------------------------

TEST(BoundControl, FrameCountsItsButtonsInTabOrderHiddenOnesIncluded)
{
    QWidget window;
    new QLineEdit(&window);  // a field before the frame, so the order is not merely circular
    auto *frame = new QFrame(&window);
    auto *layout = new QHBoxLayout(frame);
    QRadioButton *a = new QRadioButton(QStringLiteral("الف"), frame);
    QRadioButton *b = new QRadioButton(QStringLiteral("ب"), frame);
    QRadioButton *c = new QRadioButton(QStringLiteral("ج"), frame);
    for (QRadioButton *button : {a, b, c})
        layout->addWidget(button);
    b->setHidden(true);
    // The screen's tab order puts "الف" last: the order is ب, ج, الف.
    QWidget::setTabOrder(c, a);
    // With base 0 and tab order b, c, a, the checked button's position in that order is its value.
    // The hidden b still counts as position 0.
    std::unique_ptr<BoundControl> bound = BoundControl::create(frame, {}, 0);
    ASSERT_NE(bound, nullptr);

    a->setChecked(true);
    // a comes last in tab order, so it reads 0 + 2 = 2.
    EXPECT_EQ(bound->value(), QVariant(qint64(2)));
    bound->setValue(qint64(0));
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(bound->text(), QStringLiteral("ب"));
    // Changing the base re-reads the same checked button b: position 0 + 1 = 1.
    bound->setOptionBase(1);
    EXPECT_EQ(bound->value(), QVariant(qint64(1)));
    bound->setValue(qint64(2));
    EXPECT_TRUE(c->isChecked());
    // A value matching no position leaves every button unchecked.
    bound->setValue(qint64(9));
    EXPECT_FALSE(a->isChecked() || b->isChecked() || c->isChecked());
}

// --- editors for kind texts --------------------------------------------------------------------

struct EditorCase {
    const char *kind;
    const char *className;  // nullptr: no editor
    bool disabled;
    const char *captions;   // "|"-joined: the check box's caption, or the frame's buttons
    const char *hidden;     // "|"-joined flags of the frame's buttons ("0|1")
};

void PrintTo(const EditorCase &c, std::ostream *os)
{
    *os << c.kind;
}

class BoundControlEditor : public ::testing::TestWithParam<EditorCase> {};

// Each kind text must parse as valid. An empty or bare "<Disabled>" text gives no editor.
// Otherwise the editor is parented to window, has the expected class name, and starts enabled
// unless the kind says Disabled. For a frame, each button's caption, hidden flag and stored value
// kDefaultOptionBase + i are checked in order.
TEST_P(BoundControlEditor, IsMadeForTheKindText)
{
    const EditorCase &c = GetParam();
    QWidget window;
    const ControlDescription kind = parseControlKind(QString::fromUtf8(c.kind));
    ASSERT_TRUE(kind.isValid()) << kind.error.message.toStdString();
    QWidget *editor = createEditorFor(kind, &window);
    if (!c.className) {
        EXPECT_EQ(editor, nullptr);
        return;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &window);
    EXPECT_STREQ(editor->metaObject()->className(), c.className);
    EXPECT_EQ(editor->isEnabled(), !c.disabled);

    std::unique_ptr<BoundControl> bound = BoundControl::create(editor, kind, kDefaultOptionBase);
    ASSERT_NE(bound, nullptr);
    const QString captions = QString::fromUtf8(c.captions);
    if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        EXPECT_EQ(check->text(), captions);
    } else if (qobject_cast<QGroupBox *>(editor)) {
        const QList<QRadioButton *> buttons = editor->findChildren<QRadioButton *>();
        const QStringList expected = captions.split(u'|');
        const QStringList hidden = QString::fromUtf8(c.hidden).split(u'|');
        ASSERT_EQ(buttons.size(), expected.size());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), expected[i]);
            // A "1" flag in the hidden list means the button for an empty caption must be hidden,
            // as with the leading empty entry of "Frame(,بلي,خير)".
            EXPECT_EQ(buttons[i]->isHidden(), hidden[i] == u'1') << i;
            // Each caption's position is its stored value from OptionBase on.
            bound->setValue(qint64(kDefaultOptionBase + i));
            EXPECT_TRUE(buttons[i]->isChecked()) << i;
            EXPECT_EQ(bound->value(), QVariant(qint64(kDefaultOptionBase + i)));
        }
    }
}

// Kind texts contain spaces, brackets and Persian letters that GoogleTest test names cannot hold,
// so cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BoundControlEditor,
    ::testing::Values(EditorCase{"TextBox", "QLineEdit", false, "", ""}, EditorCase{"text", "QLineEdit", false, "", ""},
                      EditorCase{"Textbox <Disabled>", "QLineEdit", true, "", ""},
                      EditorCase{"DataCombo", "vemak::datalib::DataCombo", false, "", ""},
                      EditorCase{"DataCombo <DISABLED>", "vemak::datalib::DataCombo", true, "", ""},
                      EditorCase{"DataCombo Disabled", "vemak::datalib::DataCombo", true, "", ""},
                      EditorCase{"CheckBox", "QCheckBox", false, "", ""},
                      EditorCase{"CheckBox(درخواست كننده)", "QCheckBox", false, "درخواست كننده", ""},
                      EditorCase{"CheckBox (فعال)", "QCheckBox", false, "فعال", ""},
                      EditorCase{"CheckBox Disabled", "QCheckBox", true, "", ""},
                      EditorCase{"OptionButton", "QRadioButton", false, "", ""},
                      EditorCase{"Label", "QLabel", false, "", ""},
                      EditorCase{"Frame(موقت,نهايي)", "QGroupBox", false, "موقت|نهايي", "0|0"},
                      EditorCase{"Frame (عادي,براساس تاريخ مصرف)", "QGroupBox", false, "عادي|براساس تاريخ مصرف", "0|0"},
                      EditorCase{"Frame(فعال,غيرفعال موقت,غيرفعال نهايي)<Disabled>", "QGroupBox", true,
                                 "فعال|غيرفعال موقت|غيرفعال نهايي", "0|0|0"},
                      EditorCase{"Frame(,بلي,خير)", "QGroupBox", false, "|بلي|خير", "1|0|0"},
                      EditorCase{"<Disabled>", nullptr, false, "", ""}, EditorCase{"", nullptr, false, "", ""}),
    [](const ::testing::TestParamInfo<EditorCase> &info) { return "Case" + std::to_string(info.index); });

// --- colours ----------------------------------------------------------------------------------

TEST(BoundControl, PlatformColours)
{
    // Zero gives no colour at all. Otherwise the low byte is red and the high byte blue: 0xFBEEE6
    // gives red 0xE6 = 230, green 0xEE = 238, blue 0xFB = 251. The two values with the top bit set
    // come from the application palette's Button and Base roles.
    EXPECT_FALSE(colourFromPlatform(0).isValid());
    EXPECT_EQ(colourFromPlatform(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colourFromPlatform(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colourFromPlatform(0xFBEEE6), QColor(230, 238, 251));
    EXPECT_EQ(colourFromPlatform(0x8000000F), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colourFromPlatform(0x80000005), QApplication::palette().color(QPalette::Base));
}

TEST(BoundControl, BackgroundColourAndBackToNoneOfItsOwn)
{
    Bench box(Control::LineEdit, 1);
    // The Base colour is captured before any change, so setBackground(0) can be checked to restore
    // the control's own colour.
    const QColor plain = box.control->palette().color(QPalette::Base);
    // Blue and green at full with red at zero read as red 255, green 255, blue 0.
    box.bound->setBackground(0x00FFFF);  // yellow
    EXPECT_EQ(box.control->palette().color(QPalette::Base), QColor(255, 255, 0));
    box.bound->setBackground(0xC0C0C0);
    EXPECT_EQ(box.control->palette().color(QPalette::Base), QColor(192, 192, 192));
    box.bound->setBackground(0);
    EXPECT_EQ(box.control->palette().color(QPalette::Base), plain);

    // A frame is coloured through its Window role and needs autoFillBackground to paint it.
    // 0xFF8080 gives red 0x80, green 0x80, blue 0xFF.
    Bench frame(Control::Frame, 1);
    frame.bound->setBackground(0xFF8080);
    EXPECT_TRUE(frame.control->autoFillBackground());
    EXPECT_EQ(frame.control->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    // Its buttons take the frame's colour.
    EXPECT_EQ(frame.buttons().at(0)->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    // Going back to no colour of its own also turns autoFillBackground off.
    frame.bound->setBackground(0);
    EXPECT_FALSE(frame.control->autoFillBackground());
}

}  // namespace
