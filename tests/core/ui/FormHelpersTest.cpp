// The screen helpers, driven as screens use them: fonts by control kind, a screen centred
// in the main window, start-up file values, the year and month lists across 1399/1400,
// amounts, the digits-only filter and Enter moving on, typed as a user types.

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/EnterPassesOn.h"
#include "platform/os/Clock.h"
#include "support/TempDir.h"
#include "support/gui/MdiAreaHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace vemak;
using namespace vemak::core;

namespace {

// The Persian month names, letter for letter (Arabic Yeh in تير, شهريور, دي, ارديبهشت, فروردين).
const QString kMonths[12] = {
    QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"), QStringLiteral("تير"),
    QStringLiteral("مرداد"),   QStringLiteral("شهريور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
    QStringLiteral("آذر"),     QStringLiteral("دي"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند"),
};

// Every clock instant in these tests falls at 10:00 on the given Gregorian day, so only the date
// varies between cases.
QDateTime at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(10, 0));
}

// --- fonts ---------------------------------------------------------------------------

// A control of its own kind with a box inside (as the date control is).
class CompoundControl : public QWidget {
public:
    // The inner box gets 12 points of its own, so the font test can tell whether SetFormFonts
    // reached inside a control of this kind.
    explicit CompoundControl(QWidget *parent) : QWidget(parent), inner(new QLineEdit(this))
    {
        QFont f = inner->font();
        f.setPointSize(12);
        inner->setFont(f);
    }
    QLineEdit *inner;
};

// This is the family the tests expect for a Tahoma request: Tahoma if it is installed, otherwise
// Noto Sans Arabic.
QString persianFallback()
{
    return QFontDatabase::hasFamily(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma") : QStringLiteral("Noto Sans Arabic");
}

// The rows pin down uiFontFamily: "Tahoma" in any case maps to the Persian fallback, a family that
// exists passes through unchanged, and an unknown family becomes "Noto Sans Arabic" whether or not
// Tahoma is there.
TEST(FormHelpers, FontFamiliesFallBackToAPersianFont)
{
    EXPECT_EQ(uiFontFamily(QStringLiteral("Tahoma")), persianFallback());
    EXPECT_EQ(uiFontFamily(QStringLiteral("tahoma")), persianFallback());
    EXPECT_EQ(uiFontFamily(QStringLiteral("DejaVu Sans Mono")), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(uiFontFamily(QStringLiteral("No Such Font 123")), QStringLiteral("Noto Sans Arabic"));
    // The machine really renders the chosen family, and it writes Persian.
    QFont f(uiFontFamily(QStringLiteral("Tahoma")), 8);
    EXPECT_EQ(QFontInfo(f).family(), persianFallback());
    // Checks for glyphs for Keheh and Arabic Yeh, two letters that screen text written in Persian
    // uses.
    EXPECT_TRUE(QFontMetrics(f).inFontUcs4(U'ک') && QFontMetrics(f).inFontUcs4(U'ي'));
}

// One row per control: the family it must end up with, checked together with 8 points and no bold.
struct FontCase {
    const char *name;
    QWidget *control;
    QString family;
};

// Each control is added to a vertical layout inside the form, so SetFormFonts has to find them as
// children of the form it is given.
TEST(FormHelpers, SetFormFontsSetsFontsByControlKind)
{
    const QString textFont = QStringLiteral("DejaVu Sans Mono");
    const QString labelFont = QStringLiteral("DejaVu Serif");
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *option = new QRadioButton(QStringLiteral("رسيد"));
    auto *grid = new QTableWidget(3, 2);
    auto *text = new QLineEdit;
    auto *memo = new QPlainTextEdit;
    auto *combo = new QComboBox;
    auto *tabs = new QTabWidget;
    auto *page = new QWidget;
    auto *pageLabel = new QLabel(QStringLiteral("شرح"), page);
    auto *pageText = new QLineEdit(page);
    tabs->addTab(page, QStringLiteral("اصلي"));
    auto *label = new QLabel(QStringLiteral("تاريخ"));
    auto *button = new QPushButton(QStringLiteral("تاييد"));
    // The button starts at 14 point bold so that the check can see SetFormFonts replacing the size
    // and clearing bold as well as changing the family.
    QFont big = button->font();
    big.setPointSize(14);
    big.setBold(true);
    button->setFont(big);
    auto *frame = new QGroupBox(QStringLiteral("نوع"));
    auto *frameOption = new QRadioButton(QStringLiteral("حواله"), frame);
    auto *check = new QCheckBox(QStringLiteral("چاپ"));
    // The check box is given its own family and size beforehand, so keeping them is visible after
    // the call.
    QFont serif(QStringLiteral("DejaVu Serif"), 11);
    check->setFont(serif);
    auto *compound = new CompoundControl(nullptr);
    for (QWidget *w : {(QWidget *)option, (QWidget *)grid, (QWidget *)text, (QWidget *)memo, (QWidget *)combo,
                       (QWidget *)tabs, (QWidget *)label, (QWidget *)button, (QWidget *)frame, (QWidget *)check,
                       (QWidget *)compound})
        layout->addWidget(w);

    // Arguments are the main family, then the family for text boxes, then the one for labels;
    // "Tahoma" in first place is resolved through the same fallback as uiFontFamily.
    SetFormFonts(&form, QStringLiteral("Tahoma"), textFont, labelFont);

    const QString tahoma = persianFallback();
    EXPECT_EQ(form.font().family(), tahoma);
    // Text boxes and multi-line boxes take textFont and labels take labelFont, on tab pages too;
    // every other kind listed takes the resolved main family.
    const FontCase cases[] = {
        {"option button", option, tahoma},
        {"grid", grid, tahoma},
        {"text box", text, textFont},
        {"multi-line text box", memo, textFont},
        {"combo", combo, tahoma},
        {"tab control", tabs, tahoma},
        {"label on a tab page", pageLabel, labelFont},
        {"text box on a tab page", pageText, textFont},
        {"label", label, labelFont},
        {"push button", button, tahoma},
        {"frame", frame, tahoma},
        {"option button in a frame", frameOption, tahoma},
    };
    for (const FontCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->font().family(), c.family);
        // Every listed kind, whatever it had before, ends at 8 points.
        EXPECT_EQ(c.control->font().pointSize(), 8);
        EXPECT_FALSE(c.control->font().bold());
    }

    // The grid's colours: white cells, every other row RGB(230, 238, 251).
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The grid's cell colours are checked by their palette roles, Base for the cells and
    // AlternateBase for every other row.
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(230, 238, 251));
    EXPECT_TRUE(grid->alternatingRowColors());

    // Other kinds keep what they had, and so do the insides of a compound control.
    EXPECT_EQ(check->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(check->font().pointSize(), 11);
    // The inner box of the compound control keeps its 12 points and does not get the text box
    // family, so SetFormFonts does not look inside this kind of control.
    EXPECT_EQ(compound->inner->font().pointSize(), 12);
    EXPECT_NE(compound->inner->font().family(), textFont);
}

// --- placing a screen ------------------------------------------------------------------

struct CenterCase {
    // A case's name is shown through SCOPED_TRACE when it fails.
    const char *name;
    float mdiWidth;  // twips
    float mdiHeight;
    int width;  // pixels
    int height;
    QPoint expected;
};

// The expected points follow from a client area of twips / 15 pixels: 12000 × 9000 twips is 800 ×
// 600, so a 200 × 100 form goes to ((800 − 200) / 2, (600 − 100) / 2) = (300, 250). When the form
// is larger the result is negative, as in (400 − 500) / 2 = −50; 12015 twips is 801 pixels and
// gives the same 300.
const CenterCase kCenterCases[] = {
    {"smaller than the main window", 12000, 9000, 200, 100, QPoint(300, 250)},
    {"same size", 12000, 9000, 800, 600, QPoint(0, 0)},
    {"wider than the main window", 12000, 9000, 1000, 300, QPoint(-100, 150)},
    {"larger both ways", 6000, 4500, 500, 400, QPoint(-50, -50)},
    {"odd twips", 12015, 9015, 201, 101, QPoint(300, 250)},
};

// The session is reset on both sides of each test, and the registered main window is cleared
// afterwards, so gMdiWidth, gMdiHeight and gWorkYear never leak into another test.
class FormHelpersSession : public ::testing::Test {
protected:
    void SetUp() override { resetSession(); }
    void TearDown() override
    {
        resetSession();
        // The main windows in these tests live on the stack, so clearing the registration keeps a
        // later call from reaching a destroyed window.
        setMainWindow(nullptr);
    }
};

// Filling with a solid colour gives the icon a cacheKey of its own, which the tests compare to see
// that CenterForm copies the main window's icon onto the form.
QIcon mainIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::darkGreen);
    return QIcon(p);
}

TEST_F(FormHelpersSession, CenterFormPlacesAChildScreenInTheClientArea)
{
    QMainWindow main;
    main.setWindowIcon(mainIcon());
    setMainWindow(&main);
    for (const CenterCase &c : kCenterCases) {
        SCOPED_TRACE(c.name);
        session().gMdiWidth = c.mdiWidth;
        session().gMdiHeight = c.mdiHeight;
        // The form has a plain parent widget rather than an MDI area, so this covers a child
        // screen placed inside its parent's coordinates.
        QWidget client;
        QWidget form(&client);
        form.resize(c.width, c.height);
        CenterForm(&form);
        EXPECT_EQ(form.pos(), c.expected);
        // Comparing cacheKey checks that the form holds the same icon as the main window, not one
        // that merely looks alike.
        EXPECT_EQ(form.windowIcon().cacheKey(), main.windowIcon().cacheKey());
    }
}

// When the screen sits in a sub-window of the MDI area, the sub-window is what moves, so its
// position is checked and not the form's.
TEST_F(FormHelpersSession, CenterFormMovesTheSubWindowOfAScreenInAnMdiArea)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.setWindowIcon(mainIcon());
    setMainWindow(&main);
    auto *form = new QWidget;
    QMdiSubWindow *sub = area->addSubWindow(form);
    sub->resize(300, 200);
    // At 15 twips per pixel this is a 900 × 700 area, so the 300 × 200 sub-window goes to ((900 −
    // 300) / 2, (700 − 200) / 2) = (300, 250).
    session().gMdiWidth = 15 * 900;
    session().gMdiHeight = 15 * 700;
    CenterForm(form);
    EXPECT_EQ(sub->pos(), QPoint(300, 250));
    EXPECT_EQ(form->windowIcon().cacheKey(), main.windowIcon().cacheKey());
}

// A form with no parent is a top-level window, so the centred point is given in screen coordinates
// over the main window's central widget.
TEST_F(FormHelpersSession, CenterFormPlacesAWindowOverTheMainWindowsClientArea)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    main.setGeometry(100, 80, 800, 600);
    setMainWindow(&main);
    session().gMdiWidth = 12000;
    session().gMdiHeight = 9000;
    QWidget form;
    form.resize(200, 100);
    CenterForm(&form);
    // The same (300, 250) offset as in the child case, mapped through the central widget to screen
    // coordinates.
    EXPECT_EQ(form.pos(), main.centralWidget()->mapToGlobal(QPoint(300, 250)));
    // With the main window at (100, 80), the mapped point cannot equal the bare offset, so this
    // check shows the mapping really happened.
    EXPECT_NE(form.pos(), QPoint(300, 250));
}

// The dialog's size comes only from its layout, so CenterForm is called before show, and what is
// checked is where the dialog ends up once it is shown.
TEST_F(FormHelpersSession, ADialogSizedByItsContentsIsCentredOnTheMainWindowWhenItShows)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    // Away from the middle of the screen, where Qt itself would put the dialog.
    main.setGeometry(20, 30, 520, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    setMainWindow(&main);
    // gMdiWidth and gMdiHeight are set from the shown central widget at 15 twips per pixel, so the
    // centre used matches the real client area.
    session().gMdiWidth = float(main.centralWidget()->width()) * 15;
    session().gMdiHeight = float(main.centralWidget()->height()) * 15;

    QDialog dialog(&main);
    auto *layout = new QVBoxLayout(&dialog);
    auto *contents = new QWidget(&dialog);
    contents->setMinimumSize(300, 180);
    layout->addWidget(contents);
    CenterForm(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A difference of up to 2 pixels each way is allowed, since halving odd sizes and window
    // frames can move the centre by a pixel or two.
    const QPoint middle = dialog.geometry().center();
    const QPoint client = main.centralWidget()->mapToGlobal(main.centralWidget()->rect().center());
    EXPECT_LE(std::abs(middle.x() - client.x()), 2) << middle.x() << " " << client.x();
    EXPECT_LE(std::abs(middle.y() - client.y()), 2) << middle.y() << " " << client.y();
}

// No setMainWindow call here: mainWindow() falls back to the application's QMainWindow, and
// CenterForm uses it both for the icon and for the sizes.
TEST_F(FormHelpersSession, WithoutARegisteredMainWindowTheApplicationsMainWindowServes)
{
    QMainWindow main;
    main.setWindowIcon(mainIcon());
    EXPECT_EQ(mainWindow(), &main);
    QWidget client;
    QWidget form(&client);
    form.resize(100, 100);
    session().gMdiWidth = 3000;
    session().gMdiHeight = 3000;
    CenterForm(&form);
    // 3000 twips at 15 per pixel is 200 pixels, so a 100-pixel form goes to (200 − 100) / 2 = 50
    // each way.
    EXPECT_EQ(form.pos(), QPoint(50, 50));
    EXPECT_EQ(form.windowIcon().cacheKey(), main.windowIcon().cacheKey());
}

// The cursor is put at 2 first, so a full selection afterwards can only come from SelectAllText.
TEST(FormHelpers, SelectAllTextSelectsTheWholeText)
{
    for (const QString &text : {QStringLiteral("انبار مركزي"), QStringLiteral("38.101"), QString()}) {
        QLineEdit box(text);
        box.setCursorPosition(2);
        SelectAllText(&box);
        EXPECT_EQ(box.selectedText(), text);
        // An empty box has nothing to select, so selectionStart reads −1 there rather than 0.
        EXPECT_EQ(box.selectionStart(), text.isEmpty() ? -1 : 0);
    }
}

// --- start-up files --------------------------------------------------------------------

struct IniCase {
    const char *name;
    QString section;
    QString key;
    QString defaultValue;
    QString expected;
};

// The file has CRLF line ends, blanks around '=', quoted values, a value with an unmatched quote,
// a 5000-character value and the same key in two sections.
TEST(FormHelpers, ReadIniStringReadsAsTheProfileCallDoes)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("StartInfo.dbi"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The blank line before "[Other]" ends the first section, and ServerIP appears again under
        // it with another value.
        f.write("[Vemak]\r\nServerIP = 10.1.1.5 \r\nServerPassword=\r\nQuoted=\"  spaced  \"\r\nSingle='1A2B'\r\n"
                "Half=\"abc\r\nLong=" +
                QByteArray(5000, 'x') + "\r\n\r\n[Other]\r\nServerIP=192.168.0.9\r\n");
    }
    const QString dflt = QStringLiteral("dflt");
    // Section and key names are matched without regard to case. Trailing blanks are removed from a
    // value and from the default. A matching pair of single or double quotes is removed with the
    // inner blanks kept. A long value is cut to 4094 characters, and a present but empty key gives
    // an empty string rather than the default.
    const IniCase cases[] = {
        {"as written", QStringLiteral("Vemak"), QStringLiteral("ServerIP"), dflt, QStringLiteral("10.1.1.5")},
        {"names in other case", QStringLiteral("VEMAK"), QStringLiteral("serverip"), dflt, QStringLiteral("10.1.1.5")},
        {"present but empty", QStringLiteral("Vemak"), QStringLiteral("ServerPassword"), dflt, QString()},
        {"missing key", QStringLiteral("Vemak"), QStringLiteral("Missing"), dflt, dflt},
        {"default loses trailing blanks", QStringLiteral("Vemak"), QStringLiteral("Missing"), QStringLiteral(" d f  "), QStringLiteral(" d f")},
        {"missing section", QStringLiteral("VemakExe"), QStringLiteral("ServerIP"), dflt, dflt},
        {"double quotes removed, inner blanks kept", QStringLiteral("Vemak"), QStringLiteral("Quoted"), dflt, QStringLiteral("  spaced  ")},
        {"single quotes removed", QStringLiteral("Vemak"), QStringLiteral("Single"), dflt, QStringLiteral("1A2B")},
        {"an unmatched quote stays", QStringLiteral("Vemak"), QStringLiteral("Half"), dflt, QStringLiteral("\"abc")},
        {"long value cut to the buffer", QStringLiteral("Vemak"), QStringLiteral("Long"), dflt, QString(4094, u'x')},
        {"same key in another section", QStringLiteral("Other"), QStringLiteral("ServerIP"), dflt, QStringLiteral("192.168.0.9")},
        {"empty default", QStringLiteral("Other"), QStringLiteral("ServerPassword"), QString(), QString()},
    };
    for (const IniCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadIniString(path, c.section, c.key, c.defaultValue), c.expected);
    }
    // A file that does not exist gives the default, the same as a missing section.
    EXPECT_EQ(ReadIniString(dir.file(QStringLiteral("none.dbi")), QStringLiteral("Vemak"), QStringLiteral("ServerIP"), dflt), dflt);
}

// --- year and month lists --------------------------------------------------------------

struct YearCase {
    const char *name;
    QDateTime now;
    qint16 workYear;
    QString shown;
    QString last;
};

// The cases show the list runs from 1350 to the larger of the working year plus one and the
// clock's Shamsi year, and shows the clock's year. For example, the clock in 1399 with working
// year 1399 gives 1350 to 1400, 51 items, with 1399 selected.
TEST_F(FormHelpersSession, FillYearComboReachesTheYearsUsersWorkIn)
{
    const YearCase cases[] = {
        {"last day of 1399", at(2021, 3, 20), 1405, QStringLiteral("1399"), QStringLiteral("1406")},
        {"first day of 1400", at(2021, 3, 21), 1405, QStringLiteral("1400"), QStringLiteral("1406")},
        {"in 1405", at(2026, 12, 13), 1405, QStringLiteral("1405"), QStringLiteral("1406")},
        {"working in 1399", at(2020, 10, 1), 1399, QStringLiteral("1399"), QStringLiteral("1400")},
        {"clock past the working year", at(2026, 12, 13), 1399, QStringLiteral("1405"), QStringLiteral("1405")},
    };
    for (const YearCase &c : cases) {
        for (const bool editable : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (editable ? " (editable)" : ""));
            // The fixed clock is in force while the ScopedClock lives, so FillYearCombo reads the
            // case's date as today.
            os::FixedClock clock(c.now);
            os::ScopedClock scoped(clock);
            session().gWorkYear = c.workYear;
            QComboBox combo;
            combo.setEditable(editable);
            FillYearCombo(&combo);
            ASSERT_GT(combo.count(), 0);
            EXPECT_EQ(combo.itemText(0), QStringLiteral("1350"));
            EXPECT_EQ(combo.itemText(combo.count() - 1), c.last);
            // The count equals last − 1350 + 1 only if the list has no gaps, and the loop below
            // checks each step is exactly one.
            EXPECT_EQ(combo.count(), c.last.toInt() - 1350 + 1);
            for (int i = 1; i < combo.count(); ++i)
                ASSERT_EQ(combo.itemText(i).toInt(), combo.itemText(i - 1).toInt() + 1);
            EXPECT_EQ(combo.currentText(), c.shown);
            EXPECT_EQ(combo.itemText(combo.currentIndex()), c.shown);
        }
    }
}

struct MonthCase {
    const char *name;
    QDateTime now;
    bool withCombo;
    QString monthName;
    qint16 select;
    qint16 expected;
    int currentIndex;  // with a combo
};

// With no combo, the return value is the month number of an exactly matching name and 0 otherwise.
// A name with Persian Yeh, blanks around it, or anything blank does not match. With a combo, the
// old items are replaced by the twelve names; a select of 1 or −1 selects today's Shamsi month and
// 0 leaves nothing selected.
TEST(FormHelpers, FillMonthComboNamesNumbersAndSelectsTodaysMonth)
{
    const QDateTime any = at(2021, 6, 1);
    const MonthCase cases[] = {
        {"dey without a combo", any, false, QStringLiteral("دي"), 0, 10, 0},
        {"Persian yeh is another name", any, false, QStringLiteral("دی"), 0, 0, 0},
        {"first month", any, false, QStringLiteral("فروردين"), 0, 1, 0},
        {"last month", any, false, QStringLiteral("اسفند"), 0, 12, 0},
        {"blanks around a name", any, false, QStringLiteral(" مهر "), 0, 0, 0},
        {"not a month", any, false, QStringLiteral("ماه"), 0, 0, 0},
        {"empty name without a combo", any, false, QString(), 0, 0, 0},
        {"blank name without a combo", any, false, QStringLiteral("   "), 0, 0, 0},
        {"last day of 1399 selects esfand", at(2021, 3, 20), true, QString(), 1, 0, 11},
        {"first day of 1400 selects farvardin", at(2021, 3, 21), true, QString(), 1, 0, 0},
        {"dey 1399", at(2020, 12, 21), true, QString(), 1, 0, 9},
        {"dey 1400", at(2021, 12, 22), true, QString(), 1, 0, 9},
        {"azar 1405", at(2026, 12, 13), true, QString(), -1, 0, 8},
        {"no selection asked", at(2021, 3, 21), true, QString(), 0, 0, -1},
        {"combo and a name", at(2021, 3, 21), true, QStringLiteral("بهمن"), 1, 11, 0},
    };
    for (const MonthCase &c : cases) {
        SCOPED_TRACE(c.name);
        os::FixedClock clock(c.now);
        os::ScopedClock scoped(clock);
        QComboBox combo;
        // This stale item must be gone afterwards when a combo is passed, and still be there alone
        // when none is.
        combo.addItem(QStringLiteral("old entry"));
        // "combo and a name" returns 11 for بهمن while also filling the combo, so the name lookup
        // works whether or not a combo is given.
        EXPECT_EQ(FillMonthCombo(c.withCombo ? &combo : nullptr, c.monthName, c.select), c.expected);
        if (c.withCombo) {
            ASSERT_EQ(combo.count(), 12);
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(combo.itemText(i), kMonths[i]);
            EXPECT_EQ(combo.currentIndex(), c.currentIndex);
        } else {
            // Passing nullptr leaves this combo untouched: it still has only the old entry.
            EXPECT_EQ(combo.count(), 1);
        }
    }
}

// Month numbers outside 1 to 12, including 0, negatives and the largest qint16, give an empty
// string rather than a name.
TEST(FormHelpers, ShamsiMonthNameGivesTheTwelveNames)
{
    for (qint16 m = 1; m <= 12; ++m)
        EXPECT_EQ(ShamsiMonthName(m), kMonths[m - 1]) << m;
    for (const qint16 m : {qint16(0), qint16(13), qint16(-1), qint16(32767)})
        EXPECT_EQ(ShamsiMonthName(m), QString()) << m;
}

// --- amounts ---------------------------------------------------------------------------

struct AmountCase {
    const char *name;
    QVariant value;
    QString expected;
};

// Amounts are rounded to a whole number, half away from zero, and grouped by commas in threes. For
// example, 1234567.5 gives 1,234,568 and −1234.5 gives −1,235. A negative that rounds to zero
// prints "0" with no sign.
TEST(FormHelpers, FormatAmountGroupsWholeNumbers)
{
    // Decimal::parse result is dereferenced directly, so each text given here has to parse.
    const auto dec = [](const char *t) { return QVariant::fromValue(*Decimal::parse(std::string_view(t))); };
    // Every numeric variant type is covered here: int, double, qint64, quint64 beyond the signed
    // range, float, Decimal values, and text with blanks around a number.
    const AmountCase cases[] = {
        {"zero", 0, "0"},
        {"decimal zero", dec("0.000"), "0"},
        {"below a thousand", 999, "999"},
        {"a thousand", 1000, "1,000"},
        {"rounded down", 1234567.4, "1,234,567"},
        {"half rounds away from zero", 1234567.5, "1,234,568"},
        {"negative", -1234.5, "-1,235"},
        {"rounds to zero", 0.4, "0"},
        {"negative rounds to zero", -0.4, "0"},
        {"half rounds up to one", 0.5, "1"},
        {"key with site fraction", dec("38.101"), "38"},
        {"exact decimal half", dec("2.500"), "3"},
        {"large decimal", dec("123456789012345678.4"), "123,456,789,012,345,678"},
        {"64-bit integer", qint64(123456789012), "123,456,789,012"},
        {"unsigned beyond 63 bits", QVariant::fromValue(std::numeric_limits<quint64>::max()), "18,446,744,073,709,551,615"},
        {"double beyond 64 bits", 1e20, "100,000,000,000,000,000,000"},
        {"numeric text", QStringLiteral(" 1234.6 "), "1,235"},
        {"float", QVariant::fromValue(2500.25f), "2,500"},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatAmount(c.value), c.expected);
    }
    // The typed overloads agree with the variant.
    EXPECT_EQ(FormatAmount(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(FormatAmount(qint16(-32768)), QStringLiteral("-32,768"));
    EXPECT_EQ(FormatAmount(std::numeric_limits<quint64>::max()), QStringLiteral("18,446,744,073,709,551,615"));
    EXPECT_EQ(FormatAmount(1234567.4), QStringLiteral("1,234,567"));
    EXPECT_EQ(FormatAmount(*Decimal::parse(std::string_view("-1000000"))), QStringLiteral("-1,000,000"));

    // Text that is not a number, text that already has a comma, a null variant and a bool are all
    // rejected with std::invalid_argument, as are NaN and infinity below.
    for (const QVariant &bad : {QVariant(QStringLiteral("abc")), QVariant(), QVariant(true), QVariant(QStringLiteral("1,234"))})
        EXPECT_THROW(FormatAmount(bad), std::invalid_argument) << bad.toString().toStdString();
    EXPECT_THROW(FormatAmount(std::nan("")), std::invalid_argument);
    EXPECT_THROW(FormatAmount(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

// --- keys ------------------------------------------------------------------------------

TEST(FormHelpers, DigitsOnlyKeyPassesDigitsAndBackspace)
{
    // DigitsOnlyKey returns the key code unchanged for 48 to 57 (the ASCII digits) and 8
    // (Backspace), and returns 0 for any other code, including the Persian digits 1776 and 1785
    // and negatives.
    const struct {
        qint16 key;
        qint16 expected;
    } cases[] = {
        {48, 48}, {49, 49}, {53, 53}, {57, 57}, {8, 8},                // digits and backspace
        {45, 0},  {46, 0},  {47, 0},  {58, 0},  {65, 0},  {97, 0},    // - . / : A a
        {13, 0},  {32, 0},  {9, 0},   {27, 0},  {0, 0},   {7, 0},     // Enter, blank, Tab, Escape
        {1776, 0}, {1785, 0}, {-48, 0},                               // Persian digits, nonsense
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigitsOnlyKey(c.key), c.expected) << c.key;
}

// A shown, active window so keys and focus behave as for a user.
class Screen {
public:
    // The layout is made first and widgets added later, so the window is shown before any control
    // exists; add shows each one itself.
    Screen()
    {
        layout = new QVBoxLayout(&window);
        window.show();
        window.activateWindow();
    }
    // Names each widget so that focusName can report it, and returns it with its own type so
    // callers keep the typed pointer.
    template <class W>
    W *add(const char *name, W *w)
    {
        w->setObjectName(QString::fromUtf8(name));
        layout->addWidget(w);
        w->show();
        return w;
    }
    bool activate() { return QTest::qWaitForWindowActive(&window); }
    // Pending events are processed first so that a focus change queued by a key has happened
    // before the name is read.
    static QString focusName()
    {
        QApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }
    // ASCII goes through keyClick, which maps a char to its key. Other characters are sent as text
    // with Key_unknown, as a keyboard layout would deliver them.
    static void type(QWidget *target, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(target, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    QWidget window;
    QVBoxLayout *layout;
};

// Trace: "12a-3.4" leaves "1234"; the Persian digits and letter add nothing; in " /5" only the 5
// gets in, giving "12345". Backspace takes it back to "1234", and Home then "9" gives "91234".
TEST(FormHelpers, DigitsOnlyBoxesTakeOnlyDigits)
{
    Screen s;
    auto *amount = s.add("amount", new QLineEdit);
    auto *plain = s.add("plain", new QLineEdit);
    installDigitsOnlyKeys(amount);
    // A second install on the same box must not change what the box accepts or refuses.
    installDigitsOnlyKeys(amount);  // a second call changes nothing
    ASSERT_TRUE(s.activate());
    amount->setFocus();

    const struct {
        const char *name;
        QString typed;
        QString expected;
    } typing[] = {
        {"digits and others", QStringLiteral("12a-3.4"), QStringLiteral("1234")},
        {"Persian digits and letters", QStringLiteral("۱۲ب"), QStringLiteral("1234")},
        {"blank and slash", QStringLiteral(" /5"), QStringLiteral("12345")},
    };
    // The typing is cumulative: each row's expected text includes what earlier rows left in the
    // box.
    for (const auto &c : typing) {
        SCOPED_TRACE(c.name);
        Screen::type(amount, c.typed);
        EXPECT_EQ(amount->text(), c.expected);
    }
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), QStringLiteral("1234"));
    // Keys that move the cursor still work.
    QTest::keyClick(amount, Qt::Key_Home);
    Screen::type(amount, QStringLiteral("9"));
    EXPECT_EQ(amount->text(), QStringLiteral("91234"));
    // Pasting would bring in what typing cannot.
    QApplication::clipboard()->setText(QStringLiteral("7x"));
    // The clipboard holds "7x", so a paste into the filtered box would add a digit and a letter
    // together; the text must stay as it was.
    QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("91234"));
    // As X11 sends it: the control character SYN as its text.
    QTest::sendKeyEvent(QTest::Click, amount, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("91234"));
    QTest::sendKeyEvent(QTest::Click, plain, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    // The same SYN key event that the filtered box ignored pastes "7x" into the plain box, so the
    // refusal comes from the filter, not from how the event was built.
    EXPECT_EQ(plain->text(), QStringLiteral("7x"));  // the same keys do paste into a plain box
    // Shortcuts carrying their letter as text still reach the box: Ctrl+A selects all and
    // Ctrl+C copies, and the letter is not typed.
    QTest::sendKeyEvent(QTest::Click, amount, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
    EXPECT_EQ(amount->selectedText(), QStringLiteral("91234"));
    QTest::sendKeyEvent(QTest::Click, amount, Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("91234"));
    // Ctrl+C with the letter as its text copies the selection but types nothing into the box.
    EXPECT_EQ(amount->text(), QStringLiteral("91234"));
    plain->clear();

    // A box without the filter takes everything.
    plain->setFocus();
    Screen::type(plain, QStringLiteral("1a-"));
    EXPECT_EQ(plain->text(), QStringLiteral("1a-"));
}

// Enter and keypad Enter move the focus on as Tab does from text boxes, the digits-only box and
// the combo. A button keeps its Enter, a multi-line box takes it as a new line, and Shift+Enter
// moves nothing.
TEST(FormHelpers, EnterMovesToTheNextField)
{
    Screen s;
    auto *first = s.add("first", new QLineEdit);
    auto *digits = s.add("digits", new QLineEdit);
    auto *combo = s.add("combo", new QComboBox);
    combo->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
    auto *button = s.add("button", new QPushButton(QStringLiteral("تاييد")));
    // By default a button does not take the focus from Tab, so StrongFocus is needed for the Enter
    // walk to stop on it.
    button->setFocusPolicy(Qt::StrongFocus);
    auto *memo = s.add("memo", new QPlainTextEdit);
    auto *last = s.add("last", new QLineEdit);
    installDigitsOnlyKeys(digits);
    // Installed once on the window, after every field but the one added later, which still moves
    // on at the end of the test.
    installEnterMovesFocus(&s.window);
    ASSERT_TRUE(s.activate());

    first->setFocus();
    ASSERT_EQ(Screen::focusName(), QStringLiteral("first"));
    Screen::type(first, QStringLiteral("ab"));

    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *focus;
    } steps[] = {
        {"Enter leaves a text box", Qt::Key_Return, Qt::NoModifier, "digits"},
        {"keypad Enter leaves a digits-only box", Qt::Key_Enter, Qt::KeypadModifier, "combo"},
        {"Enter leaves a combo", Qt::Key_Return, Qt::NoModifier, "button"},
        {"a button keeps its Enter", Qt::Key_Return, Qt::NoModifier, "button"},
    };
    // Each key goes to the widget that has the focus now, so the steps follow one another from
    // "first" down to "button".
    for (const auto &st : steps) {
        SCOPED_TRACE(st.name);
        QTest::keyClick(QApplication::focusWidget(), st.key, st.modifiers);
        EXPECT_EQ(Screen::focusName(), QString::fromUtf8(st.focus));
    }
    // Moving on with Enter leaves the text that was typed in "first" as it was.
    EXPECT_EQ(first->text(), QStringLiteral("ab"));

    // Multi-line text takes Enter as a new line.
    memo->setFocus();
    Screen::type(memo, QStringLiteral("a"));
    // The focus stays in the memo, whose text gains a line break after "a".
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(Screen::focusName(), QStringLiteral("memo"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\n"));

    // Shift+Enter is not Enter.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Screen::focusName(), QStringLiteral("first"));

    // A field added after the set-up moves on too.
    auto *added = new QLineEdit;
    added->setObjectName(QStringLiteral("added"));
    s.layout->insertWidget(s.layout->indexOf(last), added);
    added->show();
    // The tab order sets "last" after the new field, so the Enter on it has a known next field.
    QWidget::setTabOrder(added, last);
    added->setFocus();
    QTest::keyClick(added, Qt::Key_Return);
    EXPECT_EQ(Screen::focusName(), QStringLiteral("last"));
}

// A screen whose Enter passes on: the field's own Enter runs (returnPressed), then the focus
// moves on from where that left it; one that swallows it runs the move only. A field whose
// Enter moves the focus itself has the Tab go on from there.
TEST(FormHelpers, EnterThatPassesOnReachesTheFieldAndThenMovesOn)
{
    // Runs the same screen with each installer. With passing on, the field's returnPressed fires
    // and the focus then moves on from wherever that handler left it. With swallowing, the handler
    // never runs and the move starts from the field itself.
    for (const bool passes : {false, true}) {
        SCOPED_TRACE(passes ? "passes on" : "swallowed");
        Screen s;
        auto *first = s.add("first", new QLineEdit);
        auto *second = s.add("second", new QLineEdit);
        auto *third = s.add("third", new QLineEdit);
        auto *fourth = s.add("fourth", new QLineEdit);
        // Only one of the two installers is used on each pass of the loop.
        passes ? installEnterPassesOnAndMovesFocus(&s.window) : installEnterMovesFocus(&s.window);
        ASSERT_TRUE(s.activate());
        int firstEnters = 0;
        // Counts the Enters that reach the first field; it must stay 0 when the key is swallowed.
        QObject::connect(first, &QLineEdit::returnPressed, [&firstEnters] { ++firstEnters; });
        // The second field's handler sends the focus to the third itself, so passing on moves on
        // from the third to the fourth, while swallowing moves from the second to the third.
        QObject::connect(second, &QLineEdit::returnPressed, [third] { third->setFocus(); });

        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(Screen::focusName(), QStringLiteral("second"));
        EXPECT_EQ(firstEnters, passes ? 1 : 0);
        QTest::keyClick(second, Qt::Key_Return);
        EXPECT_EQ(Screen::focusName(), passes ? QStringLiteral("fourth") : QStringLiteral("third"));
        (void)fourth;
    }
}

// --- grid export -----------------------------------------------------------------------

TEST(FormHelpers, ExportGridToExcelHandsTheSixValuesToTheDialog)
{
    // ExportGridToExcel hands its arguments unchanged to the function registered with
    // setGridExportDialog as one GridExportRequest. The rows and columns given are used as passed,
    // 7 against a 5-row grid, not read from the grid.
    QWidget form;
    QTableWidget grid(5, 3, &form);
    QList<GridExportRequest> requests;
    // The lambda appends each request to a list on the stack, so the dialog is cleared with an
    // empty function before that list goes.
    setGridExportDialog([&requests](const GridExportRequest &r) { requests << r; });
    ExportGridToExcel(&form, &grid, qint16(grid.rowCount()), qint16(grid.columnCount()), 1, QString());
    ExportGridToExcel(&form, &grid, 7, 2, 3, QStringLiteral("گزارش"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].form, &form);
    EXPECT_EQ(requests[0].grid, &grid);
    EXPECT_EQ(requests[0].rows, 5);
    EXPECT_EQ(requests[0].cols, 3);
    EXPECT_EQ(requests[0].style, 1);
    EXPECT_EQ(requests[0].sheetName, QString());
    EXPECT_EQ(requests[1].rows, 7);
    EXPECT_EQ(requests[1].cols, 2);
    EXPECT_EQ(requests[1].style, 3);
    EXPECT_EQ(requests[1].sheetName, QStringLiteral("گزارش"));

    // Without a dialog nothing is shown and nothing fails.
    setGridExportDialog({});
    EXPECT_NO_THROW(ExportGridToExcel(&form, &grid, 5, 3, 1, QString()));
    EXPECT_EQ(requests.size(), 2);
}

}  // namespace

// --- a form shorter than its window ----------------------------------------------------------

namespace {

// A form of a text box over a grid and a button, laid out on the screen itself or on a
// scrolled form, in a window shorter than the form needs.
struct ShortWindowCase {
    // scrolled chooses between laying the controls straight on the window and laying them on the
    // widget returned by scrolledForm.
    bool scrolled;
    QStringList squeezed;  // the controls the check names
};

// vemak::test::squeezedControls gives one line per control that is shorter than it needs, and the
// second blank-separated word of each line is its name. Laid straight on a 60-pixel window, the
// box, the grid's view and the button are all listed; on the scrolled form none are, and a
// vertical scroll bar appears.
TEST(ScrolledForm, FieldsKeepTheirHeightInAShortWindowAndTheCheckNamesThoseThatDoNot)
{
    const ShortWindowCase cases[] = {
        {false, {QStringLiteral("txtName"), QStringLiteral("vemak::datalib::FlexGridView"), QStringLiteral("cmdGo")}},
        {true, {}},
    };
    for (const ShortWindowCase &c : cases) {
        SCOPED_TRACE(c.scrolled);
        QWidget screen;
        screen.setObjectName(QStringLiteral("screen"));
        auto *name = new QLineEdit;
        name->setObjectName(QStringLiteral("txtName"));
        auto *grid = new vemak::datalib::FlexGrid;
        grid->setRows(20);
        auto *go = new QPushButton(QStringLiteral("اجرا"));
        go->setObjectName(QStringLiteral("cmdGo"));
        // Kept off the window on purpose, at its full size: not squeezed.
        auto *aside = new QPushButton(QStringLiteral("cmdNext"), &screen);
        aside->setGeometry(-1000, -1000, 80, 30);
        // The column goes either on the widget returned by scrolledForm or on the screen itself,
        // so the same three controls are laid out both ways.
        auto *column = new QVBoxLayout(c.scrolled ? vemak::core::scrolledForm(&screen) : &screen);
        column->addWidget(name);
        column->addWidget(grid, 1);
        column->addWidget(go);
        // A child window does not hold its own minimum size: this window is made to behave alike.
        screen.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        screen.resize(300, 60);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        // The resize is repeated once the window has been exposed, so the shown window has the
        // short height when the check runs.
        screen.resize(300, 60);
        QApplication::processEvents();

        QStringList named;
        // The section after the first blank is taken from each line, so the list holds only names,
        // in the order the check gives them.
        for (const QString &line : vemak::test::squeezedControls(screen))
            named << line.section(u' ', 1, 1);
        EXPECT_EQ(named, c.squeezed);
        if (c.scrolled) {
            // On the scrolled form, the text box keeps at least one line of text height and the
            // grid keeps its minimum size hint, however short the window is.
            EXPECT_GE(name->height(), name->fontMetrics().height());
            EXPECT_GE(grid->height(), grid->minimumSizeHint().height());
            auto *scroll = screen.findChild<QScrollArea *>(QStringLiteral("scrolledForm"));
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        }
    }
}

}  // namespace
