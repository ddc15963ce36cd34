// The column chooser as the report screens use it: the grid's columns loaded from the user's
// stored choices, the dialog opened over the screen, boxes ticked and buttons pressed with the
// mouse, the choices stored, and a freshly filled grid loaded again. Storage is the program's
// real per-user settings file, in a configuration folder of each case.

#include "dataview/frmShowHideCols.h"

#include "core/SessionState.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vemak;
using namespace vemak::datalib;
using vemak::dataview::frmShowHideCols;

namespace {

// Points the per-user settings at a folder of its own for as long as it lives.
class SettingsFolder {
public:
    // The previous value is read in the initializer. The variable is pointed at the folder only in
    // the body, by which time m_dir, declared first, already exists. Every settings call made
    // while the object lives therefore reads and writes under that folder.
    SettingsFolder() : m_saved(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); }
    // The destructor body runs before m_dir is destroyed, so the variable is put back while the
    // folder still exists.
    ~SettingsFolder() { qputenv("XDG_CONFIG_HOME", m_saved); }
    // Copies are refused, so each folder has exactly one object that restores the variable.
    SettingsFolder(const SettingsFolder &) = delete;
    SettingsFolder &operator=(const SettingsFolder &) = delete;

private:
    vemak::test::TempDir m_dir;
    QByteArray m_saved;
};

// A report screen: a window named as the screen, holding the grid.
struct ShowHideScreen {
    // The window takes the screen's name as its object name and lays out right to left. The
    // vertical layout gives the grid the whole window.
    explicit ShowHideScreen(const QString &name)
    {
        window.setObjectName(name);
        window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(600, 400);
    }
    void show()
    {
        // The window is activated and the test waits for it to be exposed, so the chooser opens
        // its dialog over a mapped parent. A failed wait ends only this function, since gtest's
        // fatal assertions return from the function they are in.
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The window is declared before grid, so it exists when the grid's initializer makes it the
    // grid's parent. The window then deletes the grid along with itself, unless a test deletes the
    // grid first and nulls the pointer.
    QWidget window;
    FlexGrid *grid = new FlexGrid(&window);
};

// Runs the screen's column-chooser button and lets `user` act on the dialog while it is
// open. Whatever the user does, the dialog is closed afterwards so a failing step never
// leaves the test waiting in the dialog.
void chooseColumns(FlexGrid &grid, const QString &screenName, QWidget *screen,
                   const std::function<void(frmShowHideCols &)> &user)
{
    // This flag is set only by the timer callback, and only when that callback finds a modal
    // frmShowHideCols. The check after the call turns a missing or non-modal dialog into a
    // failure.
    bool seen = false;
    // A zero-delay timer fires on the next turn of an event loop. When chooseColumns opens the
    // dialog modally, that turn belongs to the dialog's own loop, so the callback runs while the
    // dialog is open.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmShowHideCols *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        // The user acts only once the dialog is on screen, so mouse clicks land on laid-out
        // widgets.
        if (QTest::qWaitForWindowExposed(dialog))
            user(*dialog);
        // This closes the dialog when the user step left it open, including when a failed
        // assertion returned early from that step. The modal loop then ends and chooseColumns
        // returns.
        if (dialog->isVisible())
            dialog->reject();
    });
    frmShowHideCols::chooseColumns(grid, screenName, screen);
    EXPECT_TRUE(seen) << "the dialog was not shown modally";
}

// The dialog's rows as the user reads them: title and the state of the tick.
QStringList listedRows(frmShowHideCols &dialog)
{
    // Only rows from FixedRows on are read, so the header row is skipped. The tick comes from the
    // model's check state in ShownCol, not from its text. For example, a listed row titled xHIDDEN
    // with its box ticked reads "xHIDDEN=True".
    const FlexGrid &g = dialog.grid();
    QStringList rows;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const bool ticked = g.gridModel()->data(g.modelIndex(r, frmShowHideCols::ShownCol), Qt::CheckStateRole).toInt()
                            == Qt::Checked;
        rows << g.TextMatrix(r, frmShowHideCols::TitleCol) + (ticked ? u"=True" : u"=False");
    }
    return rows;
}

// Clicks the tick of the row that lists `title`.
void clickTick(frmShowHideCols &dialog, const QString &title)
{
    // FindRow looks for the exact title in TitleCol, starting at the first data row. A negative
    // row means the title is not listed; the fatal assertion then returns from clickTick only, and
    // the caller's remaining steps still run.
    FlexGrid &g = dialog.grid();
    const int row = g.FindRow(title, g.FixedRows(), frmShowHideCols::TitleCol);
    ASSERT_GE(row, 0) << title.toStdString();
    const QModelIndex index = g.modelIndex(row, frmShowHideCols::ShownCol);
    // Scrolling first keeps the cell inside the viewport, so its visual rectangle is valid and the
    // click at its centre lands on the ShownCol cell of that row.
    g.tableView()->scrollTo(index);
    QTest::mouseClick(g.tableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g.tableView()->visualRect(index).center());
}

// One letter per column of the grid, fixed ones included: v shown, h hidden.
QString visibility(const FlexGrid &grid)
{
    // For example, a fixed column followed by two shown columns and one hidden column gives
    // "vvvh".
    QString out;
    for (int c = 0; c < grid.Cols(); ++c)
        out += grid.ColHidden(c) ? u'h' : u'v';
    return out;
}

// This describes one grid column of a case: the header text, the key given to setColKey, and the
// hidden flag set before the choices are loaded.
struct Col {
    const char *title;
    const char *key;
    bool hidden;  // as the screen left it before loading the choices
};

// Lays out the grid as a report screen's fill does: titles in row 0, keys, a few rows.
void fill(FlexGrid &grid, int fixedCols, const std::vector<Col> &cols)
{
    // The column count is set before the fixed count. Row 0 holds the titles and rows 1 and 2 hold
    // the numbers r*10+c, so row 2 of column 3 reads "23".
    grid.setCols(int(cols.size()));
    grid.setFixedCols(fixedCols);
    grid.setRows(3);
    for (int c = 0; c < int(cols.size()); ++c) {
        grid.setTextMatrix(0, c, u8(cols[c].title));
        grid.setColKey(c, u8(cols[c].key));
        grid.setColHidden(c, cols[c].hidden);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, c, QString::number(r * 10 + c));
    }
}

// This is one setting in one user's section for one screen, either written before a case or
// expected after it.
struct Stored {
    int user;
    const char *screen;
    const char *key;
    const char *value;  // nullptr: nothing is stored under the key
};

QString storedValue(const Stored &s)
{
    return os::GetSetting(os::programSettingsApp(), os::viewerSettingsSection(s.user, u8(s.screen)), u8(s.key),
                          QStringLiteral("<none>"));
}

// Tick clicks the box of the row that lists title. All and None press the select-all and
// deselect-all buttons and leave title null.
struct Step {
    enum Kind { Tick, All, None } kind;
    const char *title = nullptr;
};

// This chooses how the dialog is closed: Ok presses cmdTaeed, Cancel presses cmdExit, and Escape
// sends the key to the dialog grid's table view.
enum class Answer { Ok, Cancel, Escape };

// Each case is one run of the chooser. The fields loaded, chosen and nextFill use visibility's
// letters, one per grid column, and listed uses the form produced by listedRows.
struct ChooserCase {
    const char *name;
    int user;
    const char *screen;
    int fixedCols;
    std::vector<Col> columns;
    std::vector<Stored> before;    // written by an earlier run
    const char *loaded;            // visibility after LoadColsSetting
    std::vector<const char *> listed;
    std::vector<Step> steps;
    Answer answer;
    const char *chosen;            // visibility after the dialog
    std::vector<Stored> after;     // every value of the run's own section, and others' that must stay
    const char *nextFill;          // visibility of a freshly filled grid after LoadColsSetting
};

// These are screen names; each one, together with a user id, selects a settings section through
// viewerSettingsSection.
const char kKala[] = "frmRptKala";
const char kAnbar[] = "frmRptAnbar";

// Three sections of two users and two screens, each with its own choices.
const std::vector<Stored> kTwoUsers = {
    {12, kKala, "Qty", "False"}, {12, kKala, "Price", "True"},   //
    {13, kKala, "Qty", "False"}, {13, kKala, "Price", "False"},  //
    {12, kAnbar, "Qty", "True"}, {12, kAnbar, "Price", "True"},
};
// With one fixed column, the untitled first column is the fixed one, so only the two titled
// columns are listed.
const std::vector<Col> kQtyPrice = {{"", "", false}, {"مقدار", "Qty", false}, {"قيمت", "Price", false}};

// The first argument is taken by value, so the shared list it comes from is left as it is; b's
// entries are appended after a's.
std::vector<Stored> joined(std::vector<Stored> a, const std::vector<Stored> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FrmShowHideColsTest : public ::testing::Test {
protected:
    // The session is reset so that the user id and executable name one test sets do not carry into
    // the next.
    void TearDown() override { core::resetSession(); }
};

TEST_F(FrmShowHideColsTest, ColumnChooserRules)
{
    // Trace of the first case, with one fixed column and nothing stored. The fixed column and the
    // two titled columns are shown. The columns titled empty or blank are hidden. The titled Qty
    // column, hidden by the fill, is shown, which gives "vvvhhv". Unticking KalaName's title hides
    // that column, giving "vvhhhv". Every non-fixed column with a key is then stored, with the
    // untitled ones stored as False.
    const ChooserCase cases[] = {
        {"nothing stored: titled columns shown, untitled hidden; an unticked column is hidden and stored",
         12, kKala, 1,
         {{"", "", false}, {"كد كالا", "KalaCode", false}, {"نام كالا", "KalaName", false}, {"", "Untitled", false},
          {"  ", "Blank", false}, {"مقدار", "Qty", true}},
         {},
         "vvvhhv",
         {"كد كالا=True", "نام كالا=True", "مقدار=True"},
         {{Step::Tick, "نام كالا"}},
         Answer::Ok,
         "vvhhhv",
         {{12, kKala, "KalaCode", "True"}, {12, kKala, "KalaName", "False"}, {12, kKala, "Untitled", "False"},
          {12, kKala, "Blank", "False"}, {12, kKala, "Qty", "True"}},
         "vvhhhv"},

        {"titles beginning with HIDDEN in any case are neither listed nor stored, and stay hidden",
         12, kKala, 1,
         {{"", "", false}, {"HiddenSanadSN", "HiddenSanadSN", false}, {"hIdDeN", "Flag", false},
          {" HIDDEN_x ", "X", false}, {"  Hidde ", "Hidde", false}, {"xHIDDEN", "xHidden", true},
          {"شرح", "Sharh", false}},
         {{12, kKala, "HiddenSanadSN", "True"}, {12, kKala, "Flag", "True"}},
         "vhhhvvv",
         {"  Hidde =True", "xHIDDEN=True", "شرح=True"},
         {{Step::None}, {Step::All}},
         Answer::Ok,
         "vhhhvvv",
         {{12, kKala, "HiddenSanadSN", "True"}, {12, kKala, "Flag", "True"}, {12, kKala, "X", nullptr},
          {12, kKala, "Hidde", "True"}, {12, kKala, "xHidden", "True"}, {12, kKala, "Sharh", "True"}},
         "vhhhvvv"},

        {"fixed columns are never listed, stored or changed; none ticked leaves no column shown",
         12, kKala, 2,
         {{"", "", true}, {"رديف", "Radif", false}, {"كد", "Code", false}, {"نام", "Name", false}},
         {{12, kKala, "Radif", "False"}, {12, kKala, "Code", "False"}},
         "hvhv",
         {"كد=False", "نام=True"},
         {{Step::None}},
         Answer::Ok,
         "hvhh",
         {{12, kKala, "Radif", "False"}, {12, kKala, "Code", "False"}, {12, kKala, "Name", "False"}},
         "hvhh"},

        {"all ticked shows every listed column; a stored True shows an untitled one",
         12, kKala, 1,
         {{"", "", false}, {"الف", "A", false}, {"ب", "B", false}, {"", "U", false}, {"", "W", false}},
         {{12, kKala, "B", "False"}, {12, kKala, "U", "True"}},
         "vvhvh",
         {"الف=True", "ب=False"},
         {{Step::All}},
         Answer::Ok,
         "vvvvh",
         {{12, kKala, "A", "True"}, {12, kKala, "B", "True"}, {12, kKala, "U", "True"}, {12, kKala, "W", "False"}},
         "vvvvh"},

        {"cancel leaves the grid as it was and stores it unchanged",
         12, kKala, 1,
         {{"", "", false}, {"الف", "A", false}, {"ب", "B", false}, {"ج", "C", false}},
         {{12, kKala, "B", "False"}},
         "vvhv",
         {"الف=True", "ب=False", "ج=True"},
         {{Step::Tick, "الف"}, {Step::Tick, "ب"}, {Step::None}},
         Answer::Cancel,
         "vvhv",
         {{12, kKala, "A", "True"}, {12, kKala, "B", "False"}, {12, kKala, "C", "True"}},
         "vvhv"},

        {"Escape closes like cancel",
         12, kKala, 1,
         {{"", "", false}, {"الف", "A", false}, {"ب", "B", false}},
         {},
         "vvv",
         {"الف=True", "ب=True"},
         {{Step::Tick, "ب"}},
         Answer::Escape,
         "vvv",
         {{12, kKala, "A", "True"}, {12, kKala, "B", "True"}},
         "vvv"},

        {"keys with backslash, slash, blanks, percent, separators and Persian letters read back as written",
         12, kKala, 1,
         {{"", "", false}, {"مسير", "Kala\\Code", false}, {"نسبت", "a/b", false}, {"با فاصله", " Col Name ", false},
          {"فارسي", "كد انبار", false}, {"درصد", "100%2F", false}, {"مساوي", "k=v;x,y", false}},
         {{12, kKala, "كد انبار", "False"}},
         "vvvvhvv",
         {"مسير=True", "نسبت=True", "با فاصله=True", "فارسي=False", "درصد=True", "مساوي=True"},
         {{Step::Tick, "مسير"}, {Step::Tick, "با فاصله"}, {Step::Tick, "فارسي"}},
         Answer::Ok,
         "vhvhvvv",
         {{12, kKala, "Kala\\Code", "False"}, {12, kKala, "a/b", "True"}, {12, kKala, " Col Name ", "False"},
          {12, kKala, "Col Name", nullptr}, {12, kKala, "كد انبار", "True"}, {12, kKala, "100%2F", "True"},
          {12, kKala, "k=v;x,y", "True"}},
         "vhvhvvv"},

        {"a stored value that is neither true, false nor a number counts as unset",
         12, kKala, 1,
         {{"", "", false}, {"الف", "A", false}, {"ب", "B", false}, {"ج", "C", false}, {"د", "D", false},
          {"ه", "E", false}, {"و", "F", false}, {"", "G", false}, {"", "H", false}, {"ز", "N", true}},
         {{12, kKala, "A", "yes"}, {12, kKala, "B", "2"}, {12, kKala, "C", "0"}, {12, kKala, "D", " false "},
          {12, kKala, "E", ""}, {12, kKala, "F", "nan"}, {12, kKala, "G", "garbage"}, {12, kKala, "H", "-1"},
          {12, kKala, "N", "TRUE "}},
         "vvvhhvvhvv",
         {"الف=True", "ب=True", "ج=False", "د=False", "ه=True", "و=True", "ز=True"},
         {},
         Answer::Ok,
         "vvvhhvvhvv",
         {{12, kKala, "A", "True"}, {12, kKala, "B", "True"}, {12, kKala, "C", "False"}, {12, kKala, "D", "False"},
          {12, kKala, "E", "True"}, {12, kKala, "F", "True"}, {12, kKala, "G", "False"}, {12, kKala, "H", "True"},
          {12, kKala, "N", "True"}},
         "vvvhhvvhvv"},

        {"columns without a key are listed and changed one by one, and not remembered",
         12, kKala, 1,
         {{"", "", false}, {"الف", "", false}, {"ب", "", false}, {"ج", "  ", false}, {"د", "D", false}},
         {},
         "vvvvv",
         {"الف=True", "ب=True", "ج=True", "د=True"},
         {{Step::Tick, "ب"}},
         Answer::Ok,
         "vvhvv",
         {{12, kKala, "D", "True"}},
         "vvvvv"},

        {"a user's choices for a screen leave the other user's and the other screen's alone",
         12, kKala, 1, kQtyPrice, kTwoUsers,
         "vhv",
         {"مقدار=False", "قيمت=True"},
         {{Step::Tick, "مقدار"}, {Step::Tick, "قيمت"}},
         Answer::Ok,
         "vvh",
         {{12, kKala, "Qty", "True"}, {12, kKala, "Price", "False"}, {13, kKala, "Qty", "False"},
          {13, kKala, "Price", "False"}, {12, kAnbar, "Qty", "True"}, {12, kAnbar, "Price", "True"}},
         "vvh"},

        {"another user of the same screen loads and stores their own choices",
         13, kKala, 1, kQtyPrice, kTwoUsers,
         "vhh",
         {"مقدار=False", "قيمت=False"},
         {{Step::Tick, "مقدار"}},
         Answer::Ok,
         "vvh",
         {{13, kKala, "Qty", "True"}, {13, kKala, "Price", "False"}, {12, kKala, "Qty", "False"},
          {12, kKala, "Price", "True"}, {12, kAnbar, "Qty", "True"}},
         "vvh"},

        {"the same user on another screen loads and stores that screen's choices",
         12, kAnbar, 1, kQtyPrice, joined(kTwoUsers, {{12, kAnbar, "Extra", "False"}}),
         "vvv",
         {"مقدار=True", "قيمت=True"},
         {{Step::Tick, "قيمت"}},
         Answer::Ok,
         "vvh",
         {{12, kAnbar, "Qty", "True"}, {12, kAnbar, "Price", "False"}, {12, kAnbar, "Extra", "False"},
          {12, kKala, "Qty", "False"}, {12, kKala, "Price", "True"}, {13, kKala, "Price", "False"}},
         "vvh"},
    };

    // Trace of the stored-values case. The values "0" and " false " hide C and D, while "2" and
    // "TRUE " show B and N. The values "yes", "" and "nan" count as unset, so the titled A, E and
    // F are shown. For the untitled columns, "garbage" leaves G hidden and "-1" shows H. The grid
    // reads "vvvhhvvhvv", and OK stores each column as True or False.
    for (const ChooserCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new settings folder, so every case starts from an empty settings file
        // and the environment is restored when the iteration ends.
        SettingsFolder settings;
        // No value in a case's before list is null, so each is written as given; a failed write
        // stops the test.
        for (const Stored &s : c.before)
            ASSERT_TRUE(os::SaveSetting(os::programSettingsApp(), os::viewerSettingsSection(s.user, u8(s.screen)),
                                        u8(s.key), u8(s.value)));
        // The user id picks the settings section that loading and saving use.
        core::session().gUserID = c.user;
        const QString screenName = u8(c.screen);

        ShowHideScreen screen(screenName);
        fill(*screen.grid, c.fixedCols, c.columns);
        // The screen is shown before the choices are loaded and the chooser opens, so the dialog
        // has an exposed window to open over.
        screen.show();
        frmShowHideCols::LoadColsSetting(*screen.grid, screenName);
        EXPECT_EQ(visibility(*screen.grid), u8(c.loaded));

        QStringList listed;
        chooseColumns(*screen.grid, screenName, &screen.window, [&](frmShowHideCols &dialog) {
            // The model tester watches the dialog grid's model for the whole user step, clicks
            // included, and fails fatally on any inconsistency.
            QAbstractItemModelTester tester(dialog.grid().gridModel(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
            // The list is read before any step, so it records the rows as the dialog first shows
            // them.
            listed = listedRows(dialog);
            for (const Step &step : c.steps) {
                if (step.kind == Step::Tick)
                    clickTick(dialog, u8(step.title));
                else
                    QTest::mouseClick(step.kind == Step::All ? dialog.cmdSelectAll() : dialog.cmdDeselectAll(),
                                      Qt::LeftButton);
            }
            if (c.answer == Answer::Ok)
                QTest::mouseClick(dialog.cmdTaeed(), Qt::LeftButton);
            else if (c.answer == Answer::Cancel)
                QTest::mouseClick(dialog.cmdExit(), Qt::LeftButton);
            else
                QTest::keyClick(dialog.grid().tableView(), Qt::Key_Escape);
            // Each answer must close the dialog by itself; the reject in chooseColumns is only a
            // fallback for when it does not.
            EXPECT_FALSE(dialog.isVisible()) << "the button closes the dialog";
        });
        QStringList expectedListed;
        for (const char *row : c.listed)
            expectedListed << u8(row);
        EXPECT_EQ(listed, expectedListed);
        EXPECT_EQ(visibility(*screen.grid), u8(c.chosen));

        // ownKeys gathers every key expected to have a value in this case's own section. Comparing
        // those keys, sorted, with the section's actual keys makes any extra key the chooser wrote
        // fail the test.
        QStringList ownKeys;
        for (const Stored &s : c.after) {
            EXPECT_EQ(storedValue(s), s.value ? u8(s.value) : QStringLiteral("<none>"))
                << s.user << " " << s.screen << " [" << s.key << "]";
            if (s.value && s.user == c.user && qstrcmp(s.screen, c.screen) == 0)
                ownKeys << u8(s.key);
        }
        QStringList keys = os::settingKeys(os::programSettingsApp(), os::viewerSettingsSection(c.user, screenName));
        keys.sort();
        ownKeys.sort();
        EXPECT_EQ(keys, ownKeys) << "exactly these values are stored for the user and screen";

        // The next fill of the grid (this run or the next) gets the stored choices back.
        ShowHideScreen next(screenName);
        fill(*next.grid, c.fixedCols, c.columns);
        frmShowHideCols::LoadColsSetting(*next.grid, screenName);
        EXPECT_EQ(visibility(*next.grid), u8(c.nextFill));
    }
}

// The choices are kept under the running executable's base name (as the start-up sets it), so
// two programs of the suite keep their own; before the name is known, under the program's own.
TEST_F(FrmShowHideColsTest, TheChoicesLiveUnderTheExecutablesBaseName)
{
    SettingsFolder settings;
    // The variable is read after SettingsFolder has set it, so it names the temporary folder the
    // expected file path is built from.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const QString screenName = QStringLiteral("frmRptKala");
    core::session().gUserID = 12;
    // The executable name picks the settings app. The Tadarokat value saved below for the same
    // section must not affect the first load, so both titled columns stay shown.
    core::session().gExeName = QStringLiteral("Anbar");  // Anbar.exe or AnbarExe.exe
    const QString section = os::viewerSettingsSection(12, screenName);
    // Another program's choice for the same user and screen must not leak in.
    ASSERT_TRUE(os::SaveSetting(QStringLiteral("Tadarokat"), section, QStringLiteral("Qty"), QStringLiteral("False")));

    ShowHideScreen screen(screenName);
    fill(*screen.grid, 1, kQtyPrice);
    screen.show();
    frmShowHideCols::LoadColsSetting(*screen.grid, screenName);
    EXPECT_EQ(visibility(*screen.grid), QStringLiteral("vvv"));
    // Unticking Price and pressing OK hides the last column, giving "vvh".
    chooseColumns(*screen.grid, screenName, &screen.window, [&](frmShowHideCols &dialog) {
        clickTick(dialog, u8("قيمت"));
        QTest::mouseClick(dialog.cmdTaeed(), Qt::LeftButton);
    });
    EXPECT_EQ(visibility(*screen.grid), QStringLiteral("vvh"));

    // The file lives in the config folder's Vemak folder and is named after the app. The checks
    // that follow confirm that nothing was written under the other program or to the program's own
    // file.
    const QString file = os::userSettingsFile(QStringLiteral("Anbar"));
    EXPECT_EQ(file, config + QStringLiteral("/Vemak/Anbar.ini"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(os::GetSetting(QStringLiteral("Anbar"), section, QStringLiteral("Price")), QStringLiteral("False"));
    EXPECT_EQ(os::GetSetting(QStringLiteral("Anbar"), section, QStringLiteral("Qty")), QStringLiteral("True"));
    EXPECT_EQ(os::GetSetting(QStringLiteral("Tadarokat"), section, QStringLiteral("Price"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(os::userSettingsFile(os::programSettingsApp())));

    // Read back under the same name; the other program's choice still stays out.
    ASSERT_TRUE(os::SaveSetting(QStringLiteral("Anbar"), section, QStringLiteral("Qty"), QStringLiteral("False")));
    // The Anbar section now holds Qty False and Price False, which gives "vhh". After the name
    // switches to Tadarokat, Qty loads as False and Price is unset, so the titled Price column is
    // shown again, giving "vhv". Loading therefore sets each listed column both ways rather than
    // only hiding columns.
    ShowHideScreen next(screenName);
    fill(*next.grid, 1, kQtyPrice);
    frmShowHideCols::LoadColsSetting(*next.grid, screenName);
    EXPECT_EQ(visibility(*next.grid), QStringLiteral("vhh"));
    core::session().gExeName = QStringLiteral("Tadarokat");
    frmShowHideCols::LoadColsSetting(*next.grid, screenName);
    EXPECT_EQ(visibility(*next.grid), QStringLiteral("vhv"));

    // Before the start-up knows the name, the program's own.
    core::session().gExeName.clear();
    // With the name cleared, saving writes to the program's own app. The grid still reads "vhv"
    // from the last load, so Qty is stored as False.
    EXPECT_TRUE(frmShowHideCols::SaveColsSetting(*next.grid, screenName));
    EXPECT_EQ(os::GetSetting(os::programSettingsApp(), section, QStringLiteral("Qty")), QStringLiteral("False"));
}

TEST_F(FrmShowHideColsTest, TheDialogListsTheGridAsDescribed)
{
    SettingsFolder settings;
    ShowHideScreen screen(QStringLiteral("frmRptKala"));
    fill(*screen.grid, 1, {{"", "", false}, {"كد كالا", "KalaCode", false}, {"نام كالا", "KalaName", true}});

    // The dialog is built directly and never shown, so ShowCols and the buttons are checked
    // without the chooser's modal run.
    frmShowHideCols dialog(&screen.window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("نمايش ستونها"));
    const std::pair<QPushButton *, const char *> buttons[] = {
        {dialog.cmdTaeed(), "تاييد"},
        {dialog.cmdExit(), "انصراف"},
        {dialog.cmdSelectAll(), "همه"},
        {dialog.cmdDeselectAll(), "هيچ كدام"},
    };
    for (const auto &[button, caption] : buttons)
        EXPECT_EQ(button->text(), u8(caption)) << button->objectName().toStdString();

    // Filled twice (the screen may open the chooser again): the second list replaces the first.
    dialog.ShowCols(*screen.grid);
    // Hiding column 1 between the two fills makes the second list differ from the first, so
    // KalaCode's False below shows that the second fill's rows replaced the first's.
    screen.grid->setColHidden(1, true);
    dialog.ShowCols(*screen.grid);
    QAbstractItemModelTester tester(dialog.grid().gridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const FlexGrid &g = dialog.grid();
    // The list has a key, a title and a shown column, no fixed columns, and one header row. It
    // then has one row per non-fixed grid column, which here makes 3 rows.
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Rows(), 3);
    // The shown column holds each grid column's visibility as the text True or False. Both columns
    // are hidden here: KalaCode by the step before the second fill, and KalaName by the fill.
    const QString expected[3][3] = {
        {QStringLiteral("كد ستون"), QStringLiteral("عنوان ستون"), QStringLiteral("نمايش")},
        {QStringLiteral("KalaCode"), QStringLiteral("كد كالا"), QStringLiteral("False")},
        {QStringLiteral("KalaName"), QStringLiteral("نام كالا"), QStringLiteral("False")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.TextMatrix(r, c), expected[r][c]) << r << "," << c;
    // Keys are kept in the list but not displayed. Titles are right-aligned, and the shown column
    // is boolean, so its cells carry the tick the user clicks.
    EXPECT_TRUE(g.ColHidden(frmShowHideCols::KeyCol));
    EXPECT_FALSE(g.ColHidden(frmShowHideCols::TitleCol));
    EXPECT_EQ(g.ColAlignment(frmShowHideCols::TitleCol), FlexGrid::AlignRightCenter);
    EXPECT_EQ(g.ColDataType(frmShowHideCols::ShownCol), FlexGrid::DataTypeBoolean);
    EXPECT_GT(g.Editable(), 0);

    // The dialog does not keep a grid that went away: OK then changes nothing and does not fail.
    screen.grid->setColHidden(2, false);
    // The grid is deleted after the list was filled from it, and the member pointer is nulled so
    // nothing reaches the deleted grid through screen.grid. Pressing OK must still accept the
    // dialog.
    delete screen.grid;
    screen.grid = nullptr;
    QTest::mouseClick(dialog.cmdTaeed(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A viewer's grid is laid out afresh by every refill, so the screen loads the choices after
// each one and the hidden column stays hidden.
TEST_F(FrmShowHideColsTest, AViewersGridKeepsTheChoiceAcrossRefills)
{
    SettingsFolder settings;
    // The test creates its own table and view on this folder's server, then opens the connection
    // the viewer reads from.
    vemak::test::TestDataFolder folder{vemak::test::TestDataFolder::SchemaOnly};
    auto conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // The view renames three columns to titles and keeps HiddenSN, whose name begins with Hidden.
    // The chooser is therefore expected to hide that column and leave it out of the list.
    conn->Execute(QStringLiteral("CREATE TABLE tRptItem (ItemCode nvarchar(10) NOT NULL, ItemName nvarchar(40) NULL, "
                                 "Qty decimal(10,2) NULL, HiddenSN int NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tRptItem VALUES ('A1', 'پيچ', 5, 1), ('A2', 'مهره', 7, 2)"));
    conn->Execute(QStringLiteral("CREATE VIEW vRptItem AS SELECT ItemCode AS [كد], ItemName AS [نام], Qty AS [مقدار], "
                                 "HiddenSN FROM tRptItem"));
    // User 7 together with screenName selects the section this test stores to.
    core::session().gUserID = 7;
    const QString screenName = QStringLiteral("frmRptItems");

    QWidget window;
    window.setObjectName(screenName);
    auto *layout = new QVBoxLayout(&window);
    auto *gridBox = new QWidget(&window);
    auto *navigator = new QWidget(&window);
    layout->addWidget(gridBox);
    layout->addWidget(navigator);
    // The viewer is given gridBox for its grid and navigator for its navigator. Refresh fills the
    // grid from the view before the choices are loaded.
    auto viewer = dataview::NewXViewer(*conn);
    viewer->Init(gridBox, navigator);
    viewer->setViewName(QStringLiteral("vRptItem"));
    window.show();
    ASSERT_TRUE(viewer->Refresh());
    FlexGrid &grid = *viewer->FlexGrid();
    frmShowHideCols::LoadColsSetting(grid, screenName);
    // Both columns are found with ColIndex, and the assertions require each to lie past the fixed
    // columns.
    const int name = grid.ColIndex(u8("نام"));
    const int hiddenSN = grid.ColIndex(QStringLiteral("HiddenSN"));
    ASSERT_GE(name, grid.FixedCols());
    ASSERT_GE(hiddenSN, grid.FixedCols());
    EXPECT_FALSE(grid.ColHidden(name));
    EXPECT_TRUE(grid.ColHidden(hiddenSN));

    chooseColumns(grid, screenName, &window, [&](frmShowHideCols &dialog) {
        // Only the three renamed columns are listed; HiddenSN is left out.
        EXPECT_EQ(listedRows(dialog), (QStringList{u8("كد=True"), u8("نام=True"), u8("مقدار=True")}));
        clickTick(dialog, u8("نام"));
        QTest::mouseClick(dialog.cmdTaeed(), Qt::LeftButton);
    });
    EXPECT_TRUE(grid.ColHidden(name));

    // Refresh lays the grid out again, so the choices are loaded again and the column indexes are
    // looked up again before checking.
    ASSERT_TRUE(viewer->Refresh());
    frmShowHideCols::LoadColsSetting(grid, screenName);
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(u8("نام"))));
    EXPECT_FALSE(grid.ColHidden(grid.ColIndex(u8("مقدار"))));
    // This checks that the refilled grid still shows the view's data in the name column.
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(u8("نام"))), u8("پيچ"));
    // Done is called while the window, connection and data folder still exist.
    viewer->Done();
}

}  // namespace
