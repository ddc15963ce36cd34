// The data-bound combo driven as a user would: keys of every kind compared as the fields
// store them, choosing by key, typing with inline completion, picking with the arrow keys,
// a list replaced under a chosen key, the locked box, and the focus signals.

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"
#include "support/Values.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemak;
using vemak::datalib::DataCombo;

namespace {

QList<DataCombo::Entry> comboWarehouses()
{
    return {
        {decValue("38.101"), QStringLiteral("انبار مركزي"), {QStringLiteral("101")}},
        {decValue("38.102"), QStringLiteral("سيمان"), {QStringLiteral("102")}},
        {decValue("39.101"), QStringLiteral("سيم"), {QStringLiteral("103")}},
        {decValue("40.101"), QStringLiteral("Cement"), {QStringLiteral("104")}},
    };
}

// Types a text into the focused widget key by key, Persian letters included.
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}

// A window with a box before the combo, shown and active, so that focus moves as for a user.
class ComboScreen {
public:
    ComboScreen()
    {
        auto *row = new QHBoxLayout(&m_window);
        before = new QLineEdit(&m_window);
        combo = new DataCombo(&m_window);
        row->addWidget(before);
        row->addWidget(combo);
        combo->setList(comboWarehouses());
        m_window.show();
        m_window.activateWindow();
        active = QTest::qWaitForWindowActive(&m_window);
    }

    void focusCombo()
    {
        combo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QWidget m_window;
    QLineEdit *before = nullptr;
    DataCombo *combo = nullptr;
    bool active = false;
};

// --- keys ---------------------------------------------------------------------------------

struct KeyCase {
    const char *name;
    QVariant a;
    QVariant b;
    bool equal;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class DataComboKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DataComboKeys, ComparesNumbersAsNumbersAndTextsExactly)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(DataCombo::keysEqual(c.a, c.b), c.equal);
    EXPECT_EQ(DataCombo::keysEqual(c.b, c.a), c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataComboKeys,
    ::testing::Values(KeyCase{"DecimalScalesDiffer", decValue("38.1"), decValue("38.100"), true},
                      KeyCase{"DecimalAndDouble", decValue("38.101"), QVariant(38.101), true},
                      KeyCase{"DecimalAndInteger", decValue("5"), QVariant(qint64(5)), true},
                      KeyCase{"DecimalAndNumberText", decValue("12.101"), QVariant(QStringLiteral("12.101")), true},
                      KeyCase{"IntegerAndPaddedNumberText", QVariant(12), QVariant(QStringLiteral("012")), true},
                      KeyCase{"SiteFractionsDiffer", decValue("38.101"), decValue("38.102"), false},
                      KeyCase{"NumberAndWord", QVariant(12), QVariant(QStringLiteral("dozen")), false},
                      KeyCase{"TextsAreExact", QVariant(QStringLiteral("012")), QVariant(QStringLiteral("12")), false},
                      KeyCase{"TextsKeepLetterCase", QVariant(QStringLiteral("A1")), QVariant(QStringLiteral("a1")),
                              false},
                      KeyCase{"SameText", QVariant(QStringLiteral("K-7")), QVariant(QStringLiteral("K-7")), true},
                      KeyCase{"NullsNeverMatch", QVariant(), QVariant(), false},
                      KeyCase{"NullAndZero", QVariant(), QVariant(0), false}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// --- choosing by key --------------------------------------------------------------------------

TEST(DataCombo, ChoosesTheEntryOfAKeyGivenInAnyNumericForm)
{
    DataCombo combo;
    combo.setList(comboWarehouses());
    QSignalSpy change(&combo, &DataCombo::Change);
    QSignalSpy chosen(&combo, &DataCombo::keyChosen);

    combo.setBoundText(QVariant(38.102));
    EXPECT_EQ(combo.Text(), QStringLiteral("سيمان"));
    EXPECT_TRUE(combo.MatchedWithList());
    // The entry's own key comes back, exact.
    ASSERT_EQ(combo.BoundText().metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(combo.BoundText().value<Decimal>().toString(), QStringLiteral("38.102"));

    combo.setBoundText(QVariant(QStringLiteral("40.101")));
    EXPECT_EQ(combo.Text(), QStringLiteral("Cement"));
    EXPECT_EQ(combo.chosenIndex(), 3);

    // Code changes raise none of the user's signals.
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(chosen.count(), 0);
}

TEST(DataCombo, KeepsAKeyOutsideTheListWithoutShowingIt)
{
    DataCombo combo;
    combo.setList(comboWarehouses());
    combo.setBoundText(decValue("38.101"));

    combo.setBoundText(decValue("77.101"));
    EXPECT_TRUE(combo.Text().isEmpty());
    EXPECT_FALSE(combo.MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo.BoundText(), decValue("77.101")));

    combo.setBoundText(QVariant());
    EXPECT_TRUE(combo.Text().isEmpty());
    EXPECT_TRUE(dbvalue::isNull(combo.BoundText()));
}

TEST(DataCombo, SetTextChoosesTheEntryItEqualsOrNone)
{
    DataCombo combo;
    combo.setList(comboWarehouses());
    combo.setText(QStringLiteral("cement"));
    EXPECT_TRUE(combo.MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo.BoundText(), decValue("40.101")));

    combo.setText(QStringLiteral("سيمان سفيد"));
    EXPECT_EQ(combo.Text(), QStringLiteral("سيمان سفيد"));
    EXPECT_FALSE(combo.MatchedWithList());
    EXPECT_TRUE(dbvalue::isNull(combo.BoundText()));
}

TEST(DataCombo, ShowsTheFurtherColumnsInItsDropDown)
{
    DataCombo combo;
    combo.setList(comboWarehouses());
    ASSERT_EQ(combo.model()->columnCount(), 2);
    EXPECT_EQ(combo.model()->index(2, 0).data().toString(), QStringLiteral("سيم"));
    EXPECT_EQ(combo.model()->index(2, 1).data().toString(), QStringLiteral("103"));

    combo.setList({{QVariant(1), QStringLiteral("يك"), {}}});
    EXPECT_EQ(combo.model()->columnCount(), 1);
}

// --- typing ---------------------------------------------------------------------------------

TEST(DataCombo, TypingCompletesToAnEntryAndChoosesIt)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    DataCombo *combo = screen.combo;
    QSignalSpy change(combo, &DataCombo::Change);
    QSignalSpy chosen(combo, &DataCombo::keyChosen);
    screen.focusCombo();

    // "سيم" is an entry of its own; "سي" completes to the first entry that begins with it.
    typeText(combo, QStringLiteral("سي"));
    EXPECT_EQ(combo->Text(), QStringLiteral("سيمان"));
    EXPECT_TRUE(combo->MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("38.102")));
    EXPECT_GT(change.count(), 0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_TRUE(DataCombo::keysEqual(chosen.at(0).at(0).value<QVariant>(), decValue("38.102")));

    // Enter accepts the completion and leaves it chosen.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->Text(), QStringLiteral("سيمان"));
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("38.102")));
}

// Typed on a Persian keyboard (ی U+06CC, ک U+06A9), a text completes to and chooses the
// entry written with ي U+064A and ك U+0643, and the other way round; the box keeps the
// letters typed.
TEST(DataCombo, EitherFormOfYehAndKafCompletesToAndChoosesTheEntry)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    DataCombo *combo = screen.combo;
    QList<DataCombo::Entry> entries = comboWarehouses();
    entries.append({decValue("41.101"), QStringLiteral("\u06A9\u0627\u0634\u06CC"), {}});  // کاشی
    combo->setList(entries);
    screen.focusCombo();

    const QString persianSi = QStringLiteral("\u0633\u06CC");
    typeText(combo, persianSi);
    EXPECT_EQ(combo->Text(), QStringLiteral("\u0633\u06CC\u0645\u0627\u0646"));
    EXPECT_TRUE(combo->MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("38.102")));

    combo->lineEdit()->selectAll();
    const QString arabicKa = QStringLiteral("\u0643\u0627");
    typeText(combo, arabicKa);
    EXPECT_EQ(combo->Text(), QStringLiteral("\u0643\u0627\u0634\u06CC"));
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("41.101")));

    // A whole text in the other forms chooses its entry, typed or set.
    combo->setText(QStringLiteral("\u0643\u0627\u0634\u064A"));
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("41.101")));
    combo->setText(QStringLiteral("\u0633\u06CC\u0645"));
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("39.101")));
    // Other letters stay apart: gaf is not kaf.
    combo->setText(QStringLiteral("گاشي"));
    EXPECT_FALSE(combo->MatchedWithList());
}

TEST(DataCombo, ATextMatchingNoEntryLeavesTheKeyNull)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    DataCombo *combo = screen.combo;
    combo->setBoundText(decValue("38.101"));
    QSignalSpy chosen(combo, &DataCombo::keyChosen);
    screen.focusCombo();

    combo->lineEdit()->selectAll();
    typeText(combo, QStringLiteral("xyz"));
    EXPECT_EQ(combo->Text(), QStringLiteral("xyz"));
    EXPECT_FALSE(combo->MatchedWithList());
    EXPECT_TRUE(dbvalue::isNull(combo->BoundText()));
    // The key went from 38.101 to null once; further letters change nothing more.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_TRUE(dbvalue::isNull(chosen.at(0).at(0).value<QVariant>()));

    // Typing back to an entry's text, in another letter case, chooses it again.
    combo->lineEdit()->selectAll();
    typeText(combo, QStringLiteral("CEMENT"));
    EXPECT_TRUE(combo->MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("40.101")));
}

TEST(DataCombo, ArrowKeysPickEntriesEvenOfTheSameText)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    DataCombo *combo = screen.combo;
    combo->setList({{QVariant(qint64(1)), QStringLiteral("انبار"), {}},
                    {QVariant(qint64(2)), QStringLiteral("انبار"), {}},
                    {QVariant(qint64(3)), QStringLiteral("كارخانه"), {}}});
    combo->setBoundText(QVariant(qint64(1)));
    QSignalSpy click(combo, &DataCombo::Click);
    QSignalSpy chosen(combo, &DataCombo::keyChosen);
    screen.focusCombo();

    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->BoundText(), QVariant(qint64(2)));
    EXPECT_EQ(combo->chosenIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->BoundText(), QVariant(qint64(3)));
    EXPECT_EQ(combo->Text(), QStringLiteral("كارخانه"));
    EXPECT_EQ(click.count(), 2);
    EXPECT_EQ(chosen.count(), 2);
}

// --- a new list -----------------------------------------------------------------------------

TEST(DataCombo, ANewListKeepsTheChosenKeyWhileItIsListed)
{
    DataCombo combo;
    combo.setList(comboWarehouses());
    combo.setBoundText(decValue("39.101"));
    QSignalSpy chosen(&combo, &DataCombo::keyChosen);

    // Same key, another place and text: still chosen, showing the new text.
    combo.setList({{decValue("40.101"), QStringLiteral("Cement"), {}}, {decValue("39.101"), QStringLiteral("سيم مسي"), {}}});
    EXPECT_TRUE(DataCombo::keysEqual(combo.BoundText(), decValue("39.101")));
    EXPECT_EQ(combo.Text(), QStringLiteral("سيم مسي"));
    EXPECT_EQ(combo.chosenIndex(), 1);

    // Gone from the list: nothing chosen.
    combo.setList({{decValue("40.101"), QStringLiteral("Cement"), {}}});
    EXPECT_TRUE(dbvalue::isNull(combo.BoundText()));
    EXPECT_TRUE(combo.Text().isEmpty());
    EXPECT_FALSE(combo.MatchedWithList());
    EXPECT_EQ(chosen.count(), 0);

    // A typed text that matched nothing may match the new list.
    combo.setText(QStringLiteral("گچ"));
    combo.setList({{decValue("41.101"), QStringLiteral("گچ"), {}}});
    EXPECT_TRUE(combo.MatchedWithList());
    EXPECT_TRUE(DataCombo::keysEqual(combo.BoundText(), decValue("41.101")));
}

// --- locked, enabled, visible, focus -------------------------------------------------------------

TEST(DataCombo, LockedShowsButRefusesEveryChange)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    DataCombo *combo = screen.combo;
    combo->setBoundText(decValue("38.102"));
    combo->setLocked(true);
    ASSERT_TRUE(combo->Locked());
    QSignalSpy change(combo, &DataCombo::Change);
    screen.focusCombo();

    typeText(combo, QStringLiteral("xy"));
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);
    combo->showPopup();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->Text(), QStringLiteral("سيمان"));
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("38.102")));
    EXPECT_EQ(change.count(), 0);

    combo->setLocked(false);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(DataCombo::keysEqual(combo->BoundText(), decValue("39.101")));
}

TEST(DataCombo, EnabledAndVisibleAreTheWidgetsOwn)
{
    ComboScreen screen;
    DataCombo *combo = screen.combo;
    EXPECT_TRUE(combo->Enabled());
    EXPECT_TRUE(combo->Visible());
    combo->setEnabled(false);
    combo->setVisible(false);
    EXPECT_FALSE(combo->Enabled());
    EXPECT_FALSE(combo->Visible());

    // A combo on a window not shown yet is still visible as far as its own flag goes.
    QWidget hidden;
    auto *inner = new DataCombo(&hidden);
    EXPECT_TRUE(inner->Visible());
}

TEST(DataCombo, RaisesGotAndLostFocusAsTheFocusMoves)
{
    ComboScreen screen;
    ASSERT_TRUE(screen.active);
    QSignalSpy got(screen.combo, &DataCombo::GotFocus);
    QSignalSpy lost(screen.combo, &DataCombo::LostFocus);
    screen.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(screen.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.combo);
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 0);
    screen.before->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lost.count(), 1);
}

}  // namespace
