// The library's filter control on a real data view, offscreen: the editor driven with the
// keyboard and mouse, the filter applied and removed, its faults shown and nothing applied,
// clips put in and read back, a view's own control, and the system object's control behind
// every view's Filter command with the program's filter form shown modally.

#include "platform/datalib/ui/FilterControl.h"

#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "server/engine/Procedures.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/FilterEditorDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;
using vemak::test::chooseEntry;
using vemak::test::filterEditorRows;
using vemak::test::fillFilterRow;
using vemak::test::rowPart;

namespace {

// A window named "frmFilterItems" that stacks three empty child widgets, used as the data view's
// grid host, its command bar host and the filter editor host; it stays hidden until show is
// called.
struct FilterScreen {
    FilterScreen()
    {
        window.setObjectName(QStringLiteral("frmFilterItems"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *box : {grid, commands, filterBox})
            layout->addWidget(box);
        window.resize(700, 500);
    }
    void show()
    {
        window.show();
        // This ASSERT only leaves show; the caller goes on even if the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    QWidget *filterBox = new QWidget(&window);
};

class FilterControlTest : public ::testing::Test {
protected:
    // Each test gets a fresh connection and a four-row tFlItem. Row C4 has a null Qty and a null
    // Date1, and the "empty" operator and the null comparisons depend on it. Date1 holds
    // six-character yymmdd text.
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->Execute(QStringLiteral("CREATE TABLE tFlItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                     "Code nvarchar(30) NULL, Qty decimal(10,2) NULL, Date1 char(6) NULL)"));
        conn->Execute(QStringLiteral("INSERT INTO tFlItem VALUES (1.101, 'A1', 5, '991229'), (2.101, 'A2', 12.5, '000101'), "
                                     "(3.101, 'B3', 20, '000210'), (4.101, 'C4', NULL, NULL)"));
    }

    // Builds a filterable, refreshable view of tFlItem on the screen's widgets. Ordering by Code
    // makes codes() list the rows in a fixed order: A1, A2, B3, C4 when unfiltered.
    std::unique_ptr<DataView> itemView(FilterScreen &s, int options = OptFilter | OptRefresh)
    {
        auto view = NewDataView(*conn);
        view->Init(s.grid, nullptr, s.commands, nullptr, options);
        view->engine().setTableName(QStringLiteral("tFlItem"));
        view->Fields().Add(QStringLiteral("ItemSN"), QString(), 1);
        view->Fields().Add(QStringLiteral("Code"));
        view->Fields().Add(QStringLiteral("Qty"));
        view->Fields().Add(QStringLiteral("Date1"), QString(), 2);
        view->engine().setSQLOrderBy(QStringLiteral("Code"));
        EXPECT_TRUE(view->engine().Refresh());
        return view;
    }
    // Walks every row by moving the view's current row, so the current row is left on the last
    // one.
    QStringList codes(DataView &view)
    {
        QStringList out;
        for (qint64 r = 0; r < view.engine().DataRows(); ++r) {
            view.engine().moveTo(r);
            out << view.engine().field(QStringLiteral("Code")).Value().toString();
        }
        return out;
    }

    // folder is declared before conn, so it is built first and outlives the connection at
    // teardown.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    // Collects the messages shown during each test; most tests expect none.
    os::ScriptedMessageBoxes boxes;
};

TEST_F(FilterControlTest, AUserBuildsAFilterInTheEditorAppliesItAndRemovesIt)
{
    FilterScreen s;
    auto view = itemView(s);
    FilterControl &ctl = view->FilterCtrl();
    ctl.setFilterPictureBox(s.filterBox);
    s.show();
    EXPECT_EQ(ctl.DataView(), &view->engine());
    ASSERT_EQ(filterEditorRows(s.filterBox).size(), 1);
    EXPECT_TRUE(ctl.FilterClip().isEmpty());  // an untouched row is no condition
    EXPECT_TRUE(s.filterBox->findChild<QWidget *>(QStringLiteral("FilterEditor"))->isRightToLeft());

    QWidget *first = filterEditorRows(s.filterBox)[0];
    EXPECT_TRUE(rowPart<QComboBox>(first, "cboJoin")->isHidden());
    fillFilterRow(first, QStringLiteral("Code"), QStringLiteral("شروع با"), QStringLiteral("A"));
    // One filled row gives a clip made of the leading tag, the bracketed column, the operator word
    // and the quoted value.
    EXPECT_EQ(ctl.FilterClip(), QStringLiteral("vf1 [Code] starts \"A\""));

    QTest::mouseClick(s.filterBox->findChild<QToolButton *>(QStringLiteral("cmdAddCondition")), Qt::LeftButton);
    ASSERT_EQ(filterEditorRows(s.filterBox).size(), 2);
    QWidget *second = filterEditorRows(s.filterBox)[1];
    EXPECT_FALSE(rowPart<QComboBox>(second, "cboJoin")->isHidden());
    chooseEntry(rowPart<QComboBox>(second, "cboJoin"), QStringLiteral("يا"));
    fillFilterRow(second, QStringLiteral("Date1"), QStringLiteral("بيشتر يا برابر"), QStringLiteral("1400/02/01"));
    chooseEntry(rowPart<QComboBox>(first, "cboOpen"), QStringLiteral("("));
    chooseEntry(rowPart<QComboBox>(second, "cboClose"), QStringLiteral(")"));
    // The date row's value box hints at its form, "yy/mm/dd".
    EXPECT_EQ(rowPart<QLineEdit>(second, "txtValue")->placeholderText(), QStringLiteral("yy/mm/dd"));
    // Text-only operators are not offered for a date.
    EXPECT_LT(rowPart<QComboBox>(second, "cboOperator")->findText(QStringLiteral("شامل")), 0);
    // The date condition names the column [Date1_Text] and carries the typed text, not the stored
    // form. The parentheses chosen on the two rows wrap both conditions.
    EXPECT_EQ(ctl.FilterClip(), QStringLiteral("vf1 ([Code] starts \"A\" or [Date1_Text] >= \"1400/02/01\")"));

    // Worked example: A1 and A2 start with "A", and B3's Date1 "000210" is 1400/02/10, on or after
    // 1400/02/01. C4 has no date and no "A", so three rows remain.
    ASSERT_TRUE(ctl.DoFilter());
    EXPECT_EQ(codes(*view), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B3")}));
    EXPECT_EQ(FilterControl::appliedClip(view->engine()), ctl.FilterClip());
    // The engine holds the filter apart from SQLWhere, which stays empty.
    EXPECT_TRUE(view->engine().SQLWhere().isEmpty());

    // "empty" takes no value; the row's value is set aside.
    chooseEntry(rowPart<QComboBox>(second, "cboOperator"), QStringLiteral("خالي"));
    EXPECT_FALSE(rowPart<QLineEdit>(second, "txtValue")->isEnabled());
    ASSERT_TRUE(ctl.DoFilter());
    // The rows now are A1 and A2 by their code, and C4 because its Date1 is null.
    EXPECT_EQ(codes(*view), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("C4")}));

    // Removing a row takes its condition away; the first row loses its join.
    QTest::mouseClick(rowPart<QToolButton>(first, "cmdRemoveCondition"), Qt::LeftButton);
    ASSERT_EQ(filterEditorRows(s.filterBox).size(), 1);
    EXPECT_TRUE(rowPart<QComboBox>(filterEditorRows(s.filterBox)[0], "cboJoin")->isHidden());
    EXPECT_EQ(ctl.FilterClip(), QStringLiteral("vf1 [Date1_Text] empty)"));

    // UnFilter shows all four rows again, clears the clip and leaves the editor with one blank
    // row.
    ctl.UnFilter();
    EXPECT_EQ(view->engine().DataRows(), 4);
    EXPECT_TRUE(ctl.FilterClip().isEmpty());
    EXPECT_TRUE(FilterControl::appliedClip(view->engine()).isEmpty());
    ASSERT_EQ(filterEditorRows(s.filterBox).size(), 1);
    EXPECT_TRUE(rowPart<QLineEdit>(filterEditorRows(s.filterBox)[0], "txtValue")->text().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Typed on a Persian keyboard, the value finds the codes written with the Arabic yeh and
// kaf, and typed with those it finds the Persian ones.
TEST_F(FilterControlTest, AValueTypedWithEitherFormOfYehAndKafFindsBoth)
{
    // The first code uses the Arabic kaf and yeh, the second the Persian forms, and the third the
    // Arabic kaf followed by alef.
    conn->Execute(QStringLiteral("INSERT INTO tFlItem (ItemSN, Code) VALUES (5.101, ?), (6.101, ?), (7.101, ?)"),
                  {QStringLiteral("K-\u0643\u064A"), QStringLiteral("K-\u06A9\u06CC"), QStringLiteral("K-\u0643\u0627")});
    FilterScreen s;
    auto view = itemView(s);
    FilterControl &ctl = view->FilterCtrl();
    ctl.setFilterPictureBox(s.filterBox);
    s.show();
    QWidget *row = filterEditorRows(s.filterBox)[0];
    const struct {
        const char *op;
        QString typed;
        int rows;
    } cases[] = {
        {"شامل", QStringLiteral("\u06A9\u06CC"), 2},
        {"شامل", QStringLiteral("\u0643\u064A"), 2},
        {"برابر", QStringLiteral("K-\u06A9\u06CC"), 2},
        {"شروع با", QStringLiteral("K-\u06A9"), 3},
        {"مخالف", QStringLiteral("K-\u0643\u06CC"), 5},
    };
    // The same row is refilled for each case, and each DoFilter replaces the previous filter,
    // since the counts are absolute. Worked example: "starts" with K- and the Persian kaf matches
    // all three new codes. "Not equal" to one mixed spelling drops the two yeh/kaf variants,
    // leaving 7 − 2 = 5 rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.typed.toStdString());
        fillFilterRow(row, QStringLiteral("Code"), QString::fromUtf8(c.op), c.typed);
        ASSERT_TRUE(ctl.DoFilter());
        EXPECT_EQ(view->engine().DataRows(), c.rows) << codes(*view).join(u' ').toStdString();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FilterControlTest, AFilterThatDoesNotFitIsShownAndNothingIsApplied)
{
    FilterScreen s;
    auto view = itemView(s);
    FilterControl &ctl = view->FilterCtrl();
    ctl.setFilterPictureBox(s.filterBox);
    s.show();
    // A working filter is applied first, so each failing case can show that the applied filter and
    // the rows are left untouched.
    ASSERT_TRUE(ctl.setFilterClip(QStringLiteral("vf1 [Code] = \"A1\"")));
    ASSERT_TRUE(ctl.DoFilter());
    const QString applied = ctl.FilterClip();

    // The focus goes where the condition is mended: the column box of one whose column the
    // list lacks, the value box of the others.
    const struct {
        const char *clip;
        const char *message;
        int row;
        const char *focus;
    } cases[] = {
        {"vf1 [Qty] > \"دوازده\"", "«دوازده» براي «Qty» عدد نيست.", 0, "txtValue"},
        {"vf1 [Gone] = \"1\"", "ستون شرط 1 فيلتر در اين فهرست نيست.", 0, "cboColumn"},
        {"vf1 [Code] = \"A2\" or [Gone] = \"1\"", "ستون شرط 2 فيلتر در اين فهرست نيست.", 1, "cboColumn"},
        {"vf1 ([Code] = \"A2\"", "پرانتزهاي باز و بسته فيلتر با هم جور نيستند.", 0, "txtValue"},
        {"vf1 [Date1_Text] < \"1400/13/01\"", "«1400/13/01» براي «Date1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.", 0,
         "txtValue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        // The messages are cleared for each case, so exactly one message is checked each time.
        boxes.clear();
        // These clips parse, so setFilterClip accepts them; their faults only come out in
        // DoFilter.
        ASSERT_TRUE(ctl.setFilterClip(QString::fromUtf8(c.clip)));
        // The editor shows what the clip holds, an unknown column too (by no key).
        EXPECT_EQ(ctl.FilterClip(), QString::fromUtf8(c.clip));
        for (QWidget *row : filterEditorRows(s.filterBox))
            EXPECT_FALSE(rowPart<QComboBox>(row, "cboColumn")->currentText().contains(QStringLiteral("Gone")));
        EXPECT_FALSE(ctl.DoFilter());
        ASSERT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        const QList<QWidget *> rows = filterEditorRows(s.filterBox);
        ASSERT_GT(rows.size(), c.row);
        // The focus lands on the named part of the given row, ready for the correction.
        EXPECT_EQ(QApplication::focusWidget(), rows[c.row]->findChild<QWidget *>(QString::fromLatin1(c.focus)));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("فيلتر"));
        EXPECT_EQ(codes(*view), QStringList{QStringLiteral("A1")});
        EXPECT_EQ(FilterControl::appliedClip(view->engine()), applied);
    }

    // A text that is no clip: a message, and the editor keeps the filter it had.
    boxes.clear();
    ASSERT_TRUE(ctl.setFilterClip(applied));
    // Text that is not in clip form is refused by setFilterClip, and the editor keeps its rows, as
    // the value box still reading A1 shows.
    EXPECT_FALSE(ctl.setFilterClip(QStringLiteral("[Code] = 'A1' OR 1=1")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("متن فيلتر خوانا نيست.")});
    EXPECT_EQ(ctl.FilterClip(), applied);
    EXPECT_EQ(rowPart<QLineEdit>(filterEditorRows(s.filterBox)[0], "txtValue")->text(), QStringLiteral("A1"));
}

// SQL Server returns a statement's expression without an alias (a sum) with no name: a clip
// has no key to name it by, so the editor offers no such column, and a clip naming none is
// told as naming a column the list lacks, never applied to one of those columns.
TEST_F(FilterControlTest, AColumnWithoutANameIsNotOffered)
{
    // Registers a read-only procedure that returns one named text column and two unnamed integer
    // columns over two rows.
    server::registerProcedure({QStringLiteral("spFlNameless"), QStringLiteral("Vemak"), {},
                               [](server::ProcContext &c) {
                                   ResultSet rows;
                                   rows.columns = {{QStringLiteral("Code"), DbType::Text, {}},
                                                   {QString(), DbType::Int32, {}},
                                                   {QString(), DbType::Int32, {}}};
                                   rows.rows = {{QStringLiteral("A1"), 5, 1}, {QStringLiteral("A2"), 12, 30}};
                                   c.addResult(rows);
                                   return 0;
                               },
                               server::ProcAccess::ReadsOnly});
    FilterScreen s;
    auto view = NewDataView(*conn);
    view->Init(s.grid, nullptr, s.commands, nullptr, OptFilter | OptRefresh);
    view->engine().setSQLSelect(QStringLiteral("exec spFlNameless"));
    ASSERT_TRUE(view->engine().Refresh());
    ASSERT_EQ(view->engine().columnCount(), 3);
    // An unnamed column has an empty key.
    ASSERT_TRUE(view->engine().columnKey(1).isEmpty());
    FilterControl &ctl = view->FilterCtrl();
    ctl.setFilterPictureBox(s.filterBox);
    s.show();
    ASSERT_EQ(filterEditorRows(s.filterBox).size(), 1);
    QComboBox *column = rowPart<QComboBox>(filterEditorRows(s.filterBox)[0], "cboColumn");
    ASSERT_EQ(column->count(), 1);
    EXPECT_EQ(column->itemData(0).toString(), QStringLiteral("Code"));

    // An empty bracketed name still parses, but DoFilter refuses it as a missing column, applies
    // nothing and leaves both rows.
    ASSERT_TRUE(ctl.setFilterClip(QStringLiteral("vf1 [] > \"10\"")));
    EXPECT_FALSE(ctl.DoFilter());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ستون شرط 1 فيلتر در اين فهرست نيست.")});
    EXPECT_TRUE(FilterControl::appliedClip(view->engine()).isEmpty());
    EXPECT_EQ(view->engine().DataRows(), 2);
}

TEST_F(FilterControlTest, UnFilterWorksWithoutAFilterAViewOrAnEditor)
{
    // A control built on its own has no view and no editor.
    FilterControl lone;
    lone.UnFilter();
    EXPECT_FALSE(lone.DoFilter());  // no view to filter
    // A clip can still be set and read back without an editor or a view.
    EXPECT_TRUE(lone.setFilterClip(QStringLiteral("vf1 [Code] = \"x\"")));
    EXPECT_EQ(lone.FilterClip(), QStringLiteral("vf1 [Code] = \"x\""));
    lone.UnFilter();
    EXPECT_TRUE(lone.FilterClip().isEmpty());

    FilterScreen s;
    auto view = itemView(s);
    FilterControl &ctl = view->FilterCtrl();  // no picture box: no editor
    ctl.UnFilter();
    EXPECT_EQ(view->engine().DataRows(), 4);
    ASSERT_TRUE(ctl.setFilterClip(QStringLiteral("vf1 [Qty] >= \"12.5\"")));
    ASSERT_TRUE(ctl.DoFilter());
    // Qty >= 12.5 keeps A2 (12.5) and B3 (20); C4's null Qty does not pass.
    EXPECT_EQ(codes(*view), (QStringList{QStringLiteral("A2"), QStringLiteral("B3")}));
    ctl.UnFilter();
    EXPECT_EQ(view->engine().DataRows(), 4);
    // A control whose view is gone filters nothing and fails in nothing.
    lone.setDataView(&view->engine());
    // Destroying the view clears the control's view; later calls do nothing and show nothing.
    view.reset();
    EXPECT_EQ(lone.DataView(), nullptr);
    lone.UnFilter();
    EXPECT_FALSE(lone.DoFilter());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FilterControlTest, TheFilterCommandShowsTheProgramsFormForTheViewAndEndsWhenItCloses)
{
    // While the system object lives, its control is registered as programControl, the control
    // behind every view's Filter command.
    SystemObject system;
    FilterControl &ctl = system.FilterCtrl();
    EXPECT_EQ(FilterControl::programControl(), &ctl);
    QWidget form;
    form.setObjectName(QStringLiteral("frmProgramFilter"));
    QWidget *picFilter = new QWidget(&form);
    ctl.setFilterPictureBox(picFilter);
    // The Filter command shows this form modally; it holds the editor host.
    ctl.setFilterForm(&form);

    FilterScreen s1, s2;
    auto view1 = itemView(s1);
    auto view2 = itemView(s2);
    s1.show();
    QStringList events;
    // Logs the view's layoutReset as "rows", to check that it comes after the filter is applied.
    QObject::connect(&view1->engine(), &DataViewEngine::layoutReset, [&] { events << QStringLiteral("rows"); });
    struct Events : DataViewEvents {
        QStringList &log;
        explicit Events(QStringList &l) : log(l) {}
        // Logs the command number that AfterCommandClick receives.
        void AfterCommandClick(int command) override { log << QStringLiteral("after %1").arg(command); }
    } after(events);
    view1->engine().setEvents(&after);

    // The first command: the form opens for view 1, the user filters and the form closes.
    bool ran = false;
    // The click blocks while the modal form runs, so the check is queued on a zero timer and runs
    // inside the form's loop. ASSERTs in the lambda only leave the lambda, and ran shows whether
    // it ran at all.
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModal());
        EXPECT_EQ(ctl.DataView(), &view1->engine());
        ASSERT_EQ(filterEditorRows(picFilter).size(), 1);
        fillFilterRow(filterEditorRows(picFilter)[0], QStringLiteral("Qty"), QStringLiteral("كمتر از"), QStringLiteral("15"));
        events << QStringLiteral("filter");
        // Applying from the form closes it. Qty < 15 keeps A1 (5) and A2 (12.5).
        ASSERT_TRUE(ctl.DoFilter());
        EXPECT_FALSE(form.isVisible());
    });
    QToolButton *filterButton = s1.commands->findChild<QToolButton *>(QStringLiteral("Filter"));
    ASSERT_NE(filterButton, nullptr);
    QTest::mouseClick(filterButton, Qt::LeftButton);
    ASSERT_TRUE(ran);
    events << QStringLiteral("after click");
    // The required order is: filter applied, rows reset, the view's after-command event, then the
    // click returns.
    EXPECT_EQ(events, (QStringList{QStringLiteral("filter"), QStringLiteral("rows"), QStringLiteral("after 10"),
                            QStringLiteral("after click")}));
    EXPECT_EQ(codes(*view1), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    // Another view: the form shows its (empty) filter; closing it changes nothing.
    ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_EQ(ctl.DataView(), &view2->engine());
        EXPECT_TRUE(ctl.FilterClip().isEmpty());
        form.close();
    });
    // runCommand runs the same command without a click; the form is now bound to view 2, whose
    // filter is empty.
    view2->engine().runCommand(CmdFilter, true);
    ASSERT_TRUE(ran);
    EXPECT_EQ(view2->engine().DataRows(), 4);
    // View 1 keeps its filter, so each view carries its own.
    EXPECT_EQ(codes(*view1), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    // Back on view 1 the editor shows the filter it carries; removing it closes the form.
    ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        // Reopened on view 1, the editor is loaded from the filter view 1 carries.
        EXPECT_EQ(ctl.FilterClip(), QStringLiteral("vf1 [Qty] < \"15\""));
        ASSERT_EQ(filterEditorRows(picFilter).size(), 1);
        EXPECT_EQ(rowPart<QLineEdit>(filterEditorRows(picFilter)[0], "txtValue")->text(), QStringLiteral("15"));
        // UnFilter run inside the form both clears view 1's filter and closes the form.
        ctl.UnFilter();
    });
    QTest::mouseClick(filterButton, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(view1->engine().DataRows(), 4);

    // Without a registered form the command shows nothing and still completes.
    ctl.setFilterForm(nullptr);
    // With no form, the command still binds the control to the view and returns true.
    EXPECT_TRUE(view1->engine().runCommand(CmdFilter, true));
    EXPECT_EQ(ctl.DataView(), &view1->engine());
    // Done removes the program control; after that the command still completes and shows nothing.
    system.Done();
    EXPECT_EQ(FilterControl::programControl(), nullptr);
    EXPECT_TRUE(view1->engine().runCommand(CmdFilter, true));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
