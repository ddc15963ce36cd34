// The filter form with its saved filters, offscreen on a real data folder, driven through a
// view's Filter command: a filter built in the editor, applied, saved under a name, removed;
// the program restarted on the same folder and the filter loaded back by a double click;
// saved filters kept per user and per view; values that look like SQL filtering literally;
// a stored filter that cannot be read; the storing rules as one table of cases; and Escape
// with a saved filter in editing.

#include "core/FieldCaptions.h"
#include "dataview/frmFilter.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/DataViewDriver.h"
#include "support/gui/FilterEditorDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::dataview;
using vemak::datalib::FilterControl;
using vemak::test::fillFilterRow;
using vemak::test::filterEditorRows;
using vemak::test::rowPart;
using vemak::test::TestDataFolder;
using vemak::test::typeReplacing;

namespace {

// A screen with one item view offering Filter and Refresh.
struct ItemScreen {
    explicit ItemScreen(const QString &name, const QString &where = {})
    {
        window.setObjectName(name);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(commands);
        dv = NewXDataView(*core::session().gConnection);
        dv->Init(grid, nullptr, commands, nullptr, datalib::OptFilter | datalib::OptRefresh);
        dv->setTableName(QStringLiteral("tFfItem"));
        dv->Fields().Add(QStringLiteral("ItemSN"), QString(), 1);
        dv->Fields().Add(QStringLiteral("Code"));
        dv->Fields().Add(QStringLiteral("Qty"));
        if (!where.isEmpty())
            dv->setSQLWhere(where);
        dv->setSQLOrderBy(QStringLiteral("Code"));
        dv->Refresh();
        window.show();
    }
    QStringList codes()
    {
        QStringList out;
        auto &e = dv->DataView().engine();
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            e.moveTo(r);
            out << e.field(QStringLiteral("Code")).Value().toString();
        }
        return out;
    }
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    std::unique_ptr<CXDataView> dv;
};

class FrmFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram(7);
        conn().Execute(QStringLiteral("CREATE TABLE tFfItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                      "Code nvarchar(30) NOT NULL, Qty decimal(10,2) NULL)"));
        conn().Execute(QStringLiteral("INSERT INTO tFfItem VALUES (1.101, 'A1', 5), (2.101, 'A2', 12), (3.101, 'B3', 20), "
                                      "(4.101, ?, 1)"),
                       {QStringLiteral("x' OR 1=1 --")});
    }
    void TearDown() override { stopProgram(); }

    // What the main window does at start-up, for a user who logged in.
    void startProgram(qint32 user)
    {
        core::resetSession();
        core::CreateTemplate();
        auto c = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        c->OpenConnection();
        const Decimal site = *Decimal::parse(QStringLiteral("0.101"));
        c->setIdentifier(site);
        c->setCreateSetSNTrigger(true);
        core::session().gConnection = std::move(c);
        core::session().gIdentifier = site;
        core::session().gUserID = user;
        core::session().gTemplate->setUserID(user);
        form = registerFilterForm();
    }
    void stopProgram()
    {
        form.reset();
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
    }
    datalib::Connection &conn() { return *core::session().gConnection; }
    FilterControl &ctl() { return core::session().gTemplate->FilterCtrl(); }

    // Clicks the view's Filter button; `script` runs while the form is shown, which is then
    // closed with "لغو" unless the script closed it.
    void filterThrough(ItemScreen &screen, const std::function<void()> &script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            EXPECT_TRUE(form->isVisible());
            script();
            if (form->isVisible())
                QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        });
        QToolButton *button = screen.commands->findChild<QToolButton *>(QStringLiteral("Filter"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(ran);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->savedFilterView(), nullptr);  // released when the form closed
    }
    QStringList listed()
    {
        QStringList names;
        CXDataView *dv = form->savedFilterView();
        if (!dv)
            return names;
        auto &e = dv->DataView().engine();
        for (qint64 r = 0; r < e.DataRows(); ++r)
            names << e.cellText(r, e.columnCount() > 0 ? columnOf(e, QStringLiteral("Name")) : 0);
        return names;
    }
    static int columnOf(datalib::DataViewEngine &e, const QString &key)
    {
        for (int c = 0; c < e.columnCount(); ++c) {
            if (e.columnKey(c).compare(key, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // A double click on a row of the saved-filter grid (grid row 1 is the first data row).
    void doubleClickSaved(int gridRow) { test::doubleClickGridRow(*form->savedFilterView()->Grid(), gridRow); }
    void typeFilterName(const QString &name) { typeReplacing(form->txtFilterName, name); }
    QList<QStringList> storedRows()
    {
        QList<QStringList> rows;
        datalib::Recordset rs =
            conn().Execute(QStringLiteral("SELECT Name, UserID, DataViewID, FilterClip FROM tFilterName ORDER BY FilterNameSN"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < 4; ++i)
                row << dbvalue::toText(rs.value(i));
            rows << row;
        }
        return rows;
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    os::ScriptedMessageBoxes boxes;
    std::unique_ptr<frmFilter> form;
};

TEST_F(FrmFilterTest, ASavedFilterComesBackAfterARestartForItsOwnViewAndUserOnly)
{
    QString viewId;
    {
        ItemScreen items(QStringLiteral("frmItems"));
        viewId = items.dv->ID();
        filterThrough(items, [&] {
            EXPECT_EQ(ctl().DataView(), &items.dv->DataView().engine());
            EXPECT_TRUE(listed().isEmpty());  // nothing saved yet
            ASSERT_EQ(filterEditorRows(form->picFilter).size(), 1);
            fillFilterRow(filterEditorRows(form->picFilter)[0], QStringLiteral("Code"), QStringLiteral("شروع با"),
                          QStringLiteral("A"));
            typeFilterName(QStringLiteral("  كدهاي A  "));
            QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);
            EXPECT_EQ(listed(), QStringList{QStringLiteral("كدهاي A")});
            QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
        });
        EXPECT_EQ(items.codes(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        filterThrough(items, [&] {
            EXPECT_EQ(listed(), QStringList{QStringLiteral("كدهاي A")});
            QTest::mouseClick(form->cmdUnfilter, Qt::LeftButton);
        });
        EXPECT_EQ(items.codes().size(), 4);
    }
    EXPECT_EQ(storedRows(), (QList<QStringList>{{QStringLiteral("كدهاي A"), QStringLiteral("7"), viewId,
                                                 QStringLiteral("vf1 [Code] starts \"A\"")}}));

    // The program again, on the same data folder.
    stopProgram();
    startProgram(7);
    ItemScreen items(QStringLiteral("frmItems"));
    ASSERT_EQ(items.dv->ID(), viewId);
    filterThrough(items, [&] {
        EXPECT_TRUE(ctl().FilterClip().isEmpty());
        ASSERT_EQ(listed(), QStringList{QStringLiteral("كدهاي A")});
        doubleClickSaved(1);
        EXPECT_EQ(form->txtFilterName->text(), QStringLiteral("كدهاي A"));
        EXPECT_EQ(ctl().FilterClip(), QStringLiteral("vf1 [Code] starts \"A\""));
        EXPECT_EQ(rowPart<QLineEdit>(filterEditorRows(form->picFilter)[0], "txtValue")->text(), QStringLiteral("A"));
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    EXPECT_EQ(items.codes(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    // Another screen's view, and the same view for another user, list nothing.
    ItemScreen other(QStringLiteral("frmOtherItems"));
    filterThrough(other, [&] { EXPECT_TRUE(listed().isEmpty()); });
    core::session().gUserID = 8;
    filterThrough(items, [&] {
        EXPECT_TRUE(listed().isEmpty());
        typeFilterName(QStringLiteral("mine"));
        QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);  // the applied filter, shown again
        EXPECT_EQ(listed(), QStringList{QStringLiteral("mine")});
    });
    core::session().gUserID = 7;
    filterThrough(items, [&] { EXPECT_EQ(listed(), QStringList{QStringLiteral("كدهاي A")}); });
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrmFilterTest, TheSavedFilterListIsTitledByItsOwnColumn)
{
    // With the warehouse connection's caption list declared, as at login: the list's one
    // column is the filter's name, not the factory name another table declares for "Name".
    core::DefineFieldCaptions(conn());
    ItemScreen items(QStringLiteral("frmItems"));
    filterThrough(items, [&] {
        datalib::FlexGrid *grid = form->savedFilterView()->Grid();
        QStringList titles;
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
            if (!grid->ColHidden(col))
                titles << grid->TextMatrix(0, col);
        }
        EXPECT_EQ(titles, QStringList{QStringLiteral("نام فيلتر")});
    });
}

TEST_F(FrmFilterTest, QuotesAndSqlTextInValuesAndNamesAreKeptLiterally)
{
    ItemScreen items(QStringLiteral("frmItems"), QStringLiteral("tFfItem.Qty < 15"));
    const QString hostile = QStringLiteral("x' OR 1=1 --");
    filterThrough(items, [&] {
        fillFilterRow(filterEditorRows(form->picFilter)[0], QStringLiteral("Code"), QStringLiteral("برابر"), hostile);
        typeFilterName(QStringLiteral("it's'; DELETE FROM tFfItem --"));
        QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    EXPECT_EQ(items.codes(), QStringList{hostile});
    EXPECT_EQ(items.dv->SQLWhere(), QStringLiteral("tFfItem.Qty < 15"));
    filterThrough(items, [&] { QTest::mouseClick(form->cmdUnfilter, Qt::LeftButton); });
    EXPECT_EQ(items.codes().size(), 3);
    filterThrough(items, [&] {
        ASSERT_EQ(listed(), QStringList{QStringLiteral("it's'; DELETE FROM tFfItem --")});
        doubleClickSaved(1);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    EXPECT_EQ(items.codes(), QStringList{hostile});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tFfItem")).toInt(), 4);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Through the view's Filter command: a value typed on a Persian keyboard (ی U+06CC, ک U+06A9)
// finds the codes written with ي U+064A and ك U+0643 and with the Persian forms alike, and
// the saved filter keeps the value as typed and finds them again.
TEST_F(FrmFilterTest, AValueTypedWithEitherFormOfYehAndKafFindsBothThroughTheForm)
{
    conn().Execute(QStringLiteral("INSERT INTO tFfItem VALUES (5.101, ?, 1), (6.101, ?, 1), (7.101, ?, 1)"),
                   {QStringLiteral("\u0643\u064A\u0633\u0647"), QStringLiteral("\u06A9\u06CC\u0633\u0647"),
                    QStringLiteral("\u0643\u0627\u0633\u0647")});
    ItemScreen items(QStringLiteral("frmItems"));
    const QString typed = QStringLiteral("\u06A9\u06CC\u0633");
    filterThrough(items, [&] {
        fillFilterRow(filterEditorRows(form->picFilter)[0], QStringLiteral("Code"), QStringLiteral("شروع با"), typed);
        typeFilterName(QStringLiteral("\u06A9\u06CC\u0633\u0647 \u0647\u0627"));
        QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    const QStringList bags{QStringLiteral("\u0643\u064A\u0633\u0647"), QStringLiteral("\u06A9\u06CC\u0633\u0647")};
    QStringList found = items.codes();
    found.sort();
    EXPECT_EQ(found, bags);
    filterThrough(items, [&] { QTest::mouseClick(form->cmdUnfilter, Qt::LeftButton); });
    EXPECT_EQ(items.codes().size(), 7);
    filterThrough(items, [&] {
        doubleClickSaved(1);
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    });
    EXPECT_EQ(items.codes().size(), 2);
    ASSERT_EQ(storedRows().size(), 1);
    EXPECT_TRUE(storedRows()[0][3].contains(typed)) << "the clip keeps the value as typed";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A condition on a column the view does not have (a filter of an older layout, or of
// another kind of the window) is told by its place and, for a saved filter, the filter's
// name: never by the column's key, which the clerk never saw.
TEST_F(FrmFilterTest, AStoredFilterThatCannotBeReadOrNoLongerFitsGivesAMessage)
{
    ItemScreen items(QStringLiteral("frmItems"));
    const QString id = items.dv->ID();
    const char *const saved[][2] = {{"خوانا نيست", "garbage'; DROP TABLE tFfItem --"},
                                    {"گرانها", "vf1 [Price] > \"3\""},
                                    {"A1 يا گرانها", "vf1 [Code] = \"A1\" or [Price] > \"3\""}};
    for (const auto &[name, clip] : saved) {
        conn().Execute(QStringLiteral("INSERT INTO tFilterName VALUES (0.101, ?, 7, ?, ?)"),
                       {QString::fromUtf8(name), id, QString::fromUtf8(clip)});
    }
    filterThrough(items, [&] {
        ASSERT_EQ(listed().size(), 3);
        fillFilterRow(filterEditorRows(form->picFilter)[0], QStringLiteral("Code"), QStringLiteral("برابر"),
                      QStringLiteral("B3"));
        // The title row is no saved filter.
        doubleClickSaved(0);
        EXPECT_EQ(ctl().FilterClip(), QStringLiteral("vf1 [Code] = \"B3\""));
        doubleClickSaved(1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("متن فيلتر خوانا نيست.")});
        EXPECT_EQ(ctl().FilterClip(), QStringLiteral("vf1 [Code] = \"B3\""));
        const struct {
            int savedRow;      // the saved filter double-clicked; 0: `clip` put in by the program
            const char *clip;  // the clip in the editor then
            const char *message;
        } misfits[] = {
            {2, "vf1 [Price] > \"3\"", "ستون شرط 1 فيلتر «گرانها» در اين فهرست نيست."},
            {3, "vf1 [Code] = \"A1\" or [Price] > \"3\"", "ستون شرط 2 فيلتر «A1 يا گرانها» در اين فهرست نيست."},
            {0, "vf1 [Code] = \"A1\" or [Price] > \"3\"", "ستون شرط 2 فيلتر در اين فهرست نيست."},
        };
        for (const auto &m : misfits) {
            SCOPED_TRACE(m.message);
            boxes.clear();
            if (m.savedRow > 0)
                doubleClickSaved(m.savedRow);
            else
                ASSERT_TRUE(ctl().setFilterClip(QString::fromUtf8(m.clip)));
            EXPECT_EQ(ctl().FilterClip(), QString::fromUtf8(m.clip));
            const QList<QWidget *> rows = filterEditorRows(form->picFilter);
            EXPECT_EQ(rowPart<QComboBox>(rows.last(), "cboColumn")->currentText(), QStringLiteral("ستون ناموجود"));
            QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(m.message)});
            EXPECT_TRUE(form->isVisible());  // nothing applied: the form stays for a correction
        }
    });
    EXPECT_EQ(items.codes().size(), 4);
}

TEST_F(FrmFilterTest, StoringFollowsTheRulesOfTheForm)
{
    enum Button { Add, Update };
    const struct {
        const char *what;
        const char *preset;  // a saved filter there before ("" none)
        const char *name;
        const char *value;   // typed into the editor's one row ("" leaves it unfilled)
        Button button;
        QList<QStringList> rows;  // Name, FilterClip of every stored row afterwards
    } cases[] = {
        {"empty name", "", "", "A1", Add, {}},
        {"blanks only", "", "   ", "A1", Add, {}},
        {"no filter", "", "name", "", Add, {}},
        {"the first one", "", " first ", "A1", Add, {{"first", "vf1 [Code] = \"A1\""}}},
        {"a second name for the same filter", "old", "new", "A1", Add,
         {{"old", "vf1 [Code] = \"A1\""}, {"new", "vf1 [Code] = \"A1\""}}},
        {"the same name again", "old", "old", "B3", Add, {{"old", "vf1 [Code] = \"A1\""}, {"old", "vf1 [Code] = \"B3\""}}},
        {"change the shown one", "old", "renamed", "B3", Update, {{"renamed", "vf1 [Code] = \"B3\""}}},
        {"change with an empty name", "old", " ", "B3", Update, {{"old", "vf1 [Code] = \"A1\""}}},
        {"change with no filter", "old", "renamed", "", Update, {{"old", "vf1 [Code] = \"A1\""}}},
        {"change with none saved", "", "renamed", "B3", Update, {}},
    };
    ItemScreen items(QStringLiteral("frmItems"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn().Execute(QStringLiteral("DELETE FROM tFilterName"));
        if (*c.preset)
            conn().Execute(QStringLiteral("INSERT INTO tFilterName VALUES (0.101, ?, 7, ?, ?)"),
                           {QString::fromUtf8(c.preset), items.dv->ID(), QStringLiteral("vf1 [Code] = \"A1\"")});
        filterThrough(items, [&] {
            // The form opens with the filter the view carries: none.
            EXPECT_TRUE(ctl().FilterClip().isEmpty());
            if (*c.value)
                fillFilterRow(filterEditorRows(form->picFilter)[0], QStringLiteral("Code"), QStringLiteral("برابر"),
                              QString::fromUtf8(c.value));
            typeFilterName(QString::fromUtf8(c.name));
            QTest::mouseClick(c.button == Add ? form->cmdAddFilter : form->cmdUpdateFilter, Qt::LeftButton);
            QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        });
        QList<QStringList> rows;
        for (const QStringList &r : storedRows()) {
            EXPECT_EQ(r[1], QStringLiteral("7"));
            EXPECT_EQ(r[2], items.dv->ID());
            rows << QStringList{r[0], r[3]};
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(items.codes().size(), 4);  // "لغو" applies nothing
    }
}

// The form's own buttons leave no saved filter in editing, yet one its view holds in editing
// (as between the Edit and the Save of "تصحيح فيلتر") is not dropped by the dialog's Escape:
// the question of every screen, and each answer.
TEST_F(FrmFilterTest, EscapeWithASavedFilterInEditingAsksWhetherToSaveIt)
{
    const struct {
        int answer;
        const char *stored;  // the saved filter's name afterwards
    } cases[] = {{os::MbResultYes, "renamed"}, {os::MbResultNo, "old"}, {os::MbResultCancel, "old"}};
    ItemScreen items(QStringLiteral("frmItems"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        conn().Execute(QStringLiteral("DELETE FROM tFilterName"));
        conn().Execute(QStringLiteral("INSERT INTO tFilterName VALUES (0.101, 'old', 7, ?, ?)"),
                       {items.dv->ID(), QStringLiteral("vf1 [Code] = \"A1\"")});
        boxes.clear();
        filterThrough(items, [&] {
            CXDataView *saved = form->savedFilterView();
            ASSERT_NE(saved, nullptr);
            ASSERT_TRUE(saved->Edit());
            saved->Fields()(QStringLiteral("Name")).setValue(QStringLiteral("renamed"));
            boxes.answer(c.answer);
            QTest::keyClick(form.get(), Qt::Key_Escape);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تغييرات ذخيره شود؟")});
            EXPECT_EQ(form->isVisible(), c.answer == os::MbResultCancel);
            if (!form->isVisible())
                return;
            EXPECT_EQ(saved->State(), 2);
            EXPECT_EQ(saved->Fields()(QStringLiteral("Name")).Value().toString(), QStringLiteral("renamed"));
            // "لغو" asks again; No drops the change and the form closes.
            boxes.clear();
            boxes.answer(os::MbResultNo);
            QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تغييرات ذخيره شود؟")});
        });
        ASSERT_EQ(storedRows().size(), 1);
        EXPECT_EQ(storedRows().first().first(), QString::fromUtf8(c.stored));
        EXPECT_EQ(items.codes().size(), 4);  // leaving applies nothing
    }
}

TEST_F(FrmFilterTest, TheFormMadeAtStartUpHoldsNoViewAndStoresNothing)
{
    EXPECT_EQ(ctl().FilterForm(), form.get());
    EXPECT_EQ(ctl().FilterPictureBox(), form->picFilter);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->savedFilterView(), nullptr);
    ASSERT_TRUE(ctl().setFilterClip(QStringLiteral("vf1 [Code] = \"A1\"")));
    form->show();
    EXPECT_EQ(form->savedFilterView(), nullptr);
    typeFilterName(QStringLiteral("name"));
    QTest::mouseClick(form->cmdAddFilter, Qt::LeftButton);
    QTest::mouseClick(form->cmdUpdateFilter, Qt::LeftButton);
    QTest::mouseClick(form->cmdFilter, Qt::LeftButton);  // no view to filter
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    core::TemplateDone();
    EXPECT_THROW(registerFilterForm(), datalib::LibraryError);
}

}  // namespace
