// What the screens of every subsystem rely on from the data view, the viewer and the grid,
// one table of cases each: the grid's geometry and column keys, hidden and date columns,
// option frames and their base, the Init bits, the master link, a fresh configuration; the
// data view's own edge cases; the viewer's. Fixture tables carry the warehouse's own names
// (aVemak, aSanad, aRadifeSanad) so the naming convention of look-ups is exercised too.

#include "dataview/CXDataView.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::dataview;
using vemak::test::TestDataFolder;

namespace {

// A window holding the four boxes that Init takes (grid, details, commands, navigator), stacked in
// that order. Each test builds its own, so the tool buttons that findChildren finds under it
// belong to one view only.
struct Boxes {
    Boxes()
    {
        window.setObjectName(QStringLiteral("frmContracts"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *box : {grid, details, commands, navigator})
            layout->addWidget(box);
    }
    // The window is declared before the four boxes because their initializers take its address as
    // their parent. Qt then deletes the boxes, and anything a view puts in them, when the window
    // is destroyed.
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *details = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    QWidget *navigator = new QWidget(&window);
};

class DataViewContractsTest : public ::testing::Test {
protected:
    // Each test starts from the schema-only folder, opens a connection, swaps the schema's
    // document tables for narrower fixture tables and seeds two documents over three warehouses.
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        // Every key seeded below ends in the fraction .101, the same as this identifier.
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        // The schema's own warehouse and document tables give way to the fixture's narrower ones.
        conn->Execute(QStringLiteral("DROP TABLE aUserVemak; DROP TABLE aSanadeMali; DROP TABLE aRialeSanad; "
                                     "DROP TABLE aRadifeSanad; DROP TABLE aSanad; DROP TABLE aVemak"));
        // Three warehouses with codes 10, 20 and 30. Only the third has IsActive 0, which the
        // viewer's condition case relies on.
        conn->Execute(QStringLiteral("CREATE TABLE aVemak (VemakSN decimal(18,3) NOT NULL PRIMARY KEY, VemakCode int NULL, "
                                     "Dsc nvarchar(40) NULL, IsActive int NULL)"));
        // Date and Date2 hold six-character text such as '030105', which the grid shows as
        // 03/01/05. VemakID and EDVemakID both point into aVemak.
        conn->Execute(QStringLiteral(
            "CREATE TABLE aSanad (SanadSN decimal(18,3) NOT NULL PRIMARY KEY, Shomareh int NULL, Date char(6) NULL, "
            "Date2 char(6) NULL, VemakID decimal(18,3) NULL, EDVemakID decimal(18,3) NULL, Vaziyat int NULL, "
            "HiddenNote nvarchar(20) NULL)"));
        // The link column is spelled in lower case here on purpose. The detail view names it
        // "SanadID", so the link has to match column names without regard to case.
        conn->Execute(QStringLiteral("CREATE TABLE aRadifeSanad (RadifeSanadSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                     "sanadid decimal(18,3) NULL, Meghdar decimal(18,3) NULL)"));
        conn->setCreateSetSNTrigger(true);
        conn->Execute(QStringLiteral("INSERT INTO aVemak VALUES (1.101, 10, 'انبار مركزي', 1), (2.101, 20, 'انبار قطعات', 1), "
                                     "(3.101, 30, 'انبار بسته', 0)"));
        // Document 501 has warehouse 1.101 (code 10) and other warehouse 2.101 (code 20). Document
        // 502 swaps them, has no Date2 and leaves HiddenNote null.
        conn->Execute(QStringLiteral("INSERT INTO aSanad VALUES (1.101, 501, '030105', '030106', 1.101, 2.101, 1, 'x'), "
                                     "(2.101, 502, '030210', NULL, 2.101, 1.101, 2, NULL)"));
        // The other warehouse of a document is a warehouse: the registry says so, as the
        // documents' own schema does.
        registerLookup(QStringLiteral("aSanad"), QStringLiteral("EDVemakID"), QStringLiteral("aVemak"), QStringLiteral("VemakSN"));
        // Document 1.101 has two lines (Meghdar 3 and 4) and document 2.101 has one (Meghdar 5).
        // The master/detail test counts these.
        conn->Execute(QStringLiteral("INSERT INTO aRadifeSanad VALUES (1.101, 1.101, 3), (2.101, 1.101, 4), (3.101, 2.101, 5)"));
    }

    // Drops the look-up registered in SetUp so that it does not carry over into other tests.
    void TearDown() override { unregisterLookup(QStringLiteral("aSanad"), QStringLiteral("EDVemakID")); }

    // The aSanad view shared by the grid and edge-case tests. The third argument of Add is the
    // option the grid cases check: 1 hides the column, 2 shows a date as a _Text column beside its
    // hidden stored form, and 3 hides both.
    std::unique_ptr<CXDataView> sanadView(Boxes &b, int options = 127, bool editInGrid = false)
    {
        auto dv = NewXDataView(*conn);
        dv->Init(b.grid, b.details, b.commands, b.navigator, options);
        dv->setTableName(QStringLiteral("aSanad"));
        dv->Fields().Add(QStringLiteral("SanadSN"), QString(), 1);
        dv->Fields().Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox"));
        dv->Fields().Add(QStringLiteral("Date"), QString(), 2);
        dv->Fields().Add(QStringLiteral("Date2"), QString(), 3);
        dv->Fields().Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo"));
        // An arrow field reads Dsc of the registered look-up. The grid keys the hidden key as
        // EDVemak and its text as aVemak_EDVemak, and the join is aliased aVemak2 because
        // VemakID's join already took aVemak.
        dv->Fields().Add(QStringLiteral("EDVemakID->Dsc as EDVemak"), QString());
        // Values map to the listed texts from OptionBase, 1 by default, so Vaziyat 1 shows the
        // first text.
        dv->Fields().Add(QStringLiteral("Vaziyat"), QStringLiteral("Frame(موقت,نهايي)"));
        dv->Fields().Add(QStringLiteral("HiddenNote"));
        // A braced expression is computed per row and named by its alias. For document 501 it
        // gives 501 * 2 = 1002.
        dv->Fields().Add(QStringLiteral("{Shomareh * 2} as Double"));
        // Ordering by Shomareh makes document 501 the first data row, which every case's row1 text
        // assumes.
        dv->setSQLOrderBy(QStringLiteral("Shomareh"));
        dv->setEditInGrid(editInGrid);
        return dv;
    }

    // Declared before conn, so the connection is destroyed before the folder it points at.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    // Collects every message box the view raises. Its texts are joined into assertion messages so
    // that a failed Refresh or Save shows why.
    os::ScriptedMessageBoxes boxes;
};

TEST_F(DataViewContractsTest, GridGeometryKeysAndHiddenColumns)
{
    Boxes b;
    auto dv = sanadView(b);
    ASSERT_TRUE(dv->Refresh()) << boxes.texts().join(u'|').toStdString();
    // Grid() returns the grid itself, so screens that go through Grid() reach the same object.
    FlexGrid &g = *dv->FlexGrid();
    EXPECT_EQ(&g.Grid(), &g);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    // Three rows: the title row plus two documents. DataRows leaves out the title row.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(dv->DataRows(), 2);
    const struct {
        const char *key;
        bool hidden;
        const char *row1;  // the shown text in the first data row
    } cases[] = {
        {"SanadSN", true, "1.101"},            // option 1
        {"Shomareh", false, "501"},
        {"Date", true, "030105"},              // a date keeps its stored form hidden...
        {"Date_Text", false, "03/01/05"},      // ...and shows yy/mm/dd beside it
        {"Date2", true, "030106"},             // option 3: both hidden
        {"Date2_Text", true, "03/01/06"},
        {"VemakID", true, "1.101"},            // a combo's key is hidden behind its text
        {"aVemak_VemakID", false, "انبار مركزي"},
        {"EDVemak", true, "2.101"},
        {"aVemak_EDVemak", false, "انبار قطعات"},  // keyed by the table, joined as aVemak2
        {"Vaziyat", true, "1"},
        {"Vaziyat_Text", false, "موقت"},       // OptionBase 1 by default
        {"HiddenNote", true, "x"},             // "Hidden..." never shown, yet read
        {"Double", false, "1002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Column 0 is the fixed column, so every data key must map to 1 or more.
        const int col = g.ColIndex(QString::fromUtf8(c.key));
        ASSERT_GE(col, 1);
        EXPECT_EQ(g.ColHidden(col), c.hidden);
        EXPECT_EQ(g.TextMatrix(1, col), QString::fromUtf8(c.row1));
    }
    // Column keys are case free, an unknown key is -1 and members given -1 do nothing.
    EXPECT_EQ(g.ColIndex(QStringLiteral("avemak_vemakid")), g.ColIndex(QStringLiteral("aVemak_VemakID")));
    EXPECT_EQ(g.ColIndex(QStringLiteral("aKala_KalaID")), -1);
    // Members handed -1, as an unknown key returns, must be harmless: none of these three may
    // throw or touch a real column.
    g.setMergeCol(-1, true);
    g.setColWidth(-1, 100);
    EXPECT_EQ(g.TextMatrix(-1, 2), QString());
    // A condition may name a look-up's alias without an AddJoin.
    dv->setSQLWhere(QStringLiteral("aVemak2.VemakCode = 10"));
    // The condition uses aVemak2, the alias of the EDVemakID join. Only document 502 has its other
    // warehouse at 1.101, whose code is 10, so one row remains and it becomes current.
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(dv->DataRows(), 1);
    EXPECT_EQ(dv->Fields()(QStringLiteral("shomareh")).Value().toLongLong(), 502);
}

TEST_F(DataViewContractsTest, TheEntryRowOfAGridEditedInPlace)
{
    // Every case edits in the grid. Mask 8 and options 200 both lack rights the others have, yet
    // the entry row must still be there.
    const struct {
        int options;
        int mask;
    } cases[] = {{127, 15}, {127, 8}, {200, 15}};  // present whatever the rights
    for (const auto &c : cases) {
        // 127 * 100 + 15 = 12715, so each case traces under its own number.
        SCOPED_TRACE(c.options * 100 + c.mask);
        Boxes b;
        auto dv = sanadView(b, c.options, true);
        dv->setAccessRight(c.mask);
        ASSERT_TRUE(dv->Refresh());
        FlexGrid &g = *dv->FlexGrid();
        // Rows 3 is the entry row, after the title and the two documents. Its cells start empty.
        EXPECT_EQ(g.Rows(), 4);  // title, two rows, the entry row: "Rows above 2" means rows
        EXPECT_EQ(dv->DataRows(), 2);
        EXPECT_EQ(g.TextMatrix(3, g.ColIndex(QStringLiteral("Shomareh"))), QString());
    }
}

TEST_F(DataViewContractsTest, OptionFramesStoreTheirBasePlusThePosition)
{
    // The stored value is the base plus the position clicked. With base 1 and the second option, 1
    // + 1 = 2.
    const struct {
        int optionBase;
        int chosen;       // position of the option chosen
        qint64 stored;    // what the column then holds
    } cases[] = {{1, 0, 1}, {1, 1, 2}, {0, 0, 0}, {0, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.optionBase * 10 + c.chosen);
        Boxes b;
        // The frame and its two radio buttons are built inside the details box before Init, as a
        // screen's own controls are.
        auto *frame = new QGroupBox(b.details);
        auto *layout = new QVBoxLayout(frame);
        QRadioButton *options[] = {new QRadioButton(QStringLiteral("موقت"), frame), new QRadioButton(QStringLiteral("نهايي"), frame)};
        for (QRadioButton *o : options)
            layout->addWidget(o);
        auto dv = NewXDataView(*conn);
        dv->Init(b.grid, b.details, b.commands, nullptr, 127);
        dv->setTableName(QStringLiteral("aSanad"));
        dv->Fields().Add(QStringLiteral("Shomareh"));
        // Binding a frame makes its radio buttons the field's options, in layout order.
        DvField &vaziyat = dv->Fields().Add(QStringLiteral("Vaziyat"), frame);
        vaziyat.setOptionBase(c.optionBase);
        ASSERT_TRUE(dv->Refresh());
        // The row queried below, 1.101, is the one this edit and save must update.
        ASSERT_TRUE(dv->Edit());
        options[c.chosen]->click();
        ASSERT_TRUE(dv->Save()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Vaziyat FROM aSanad WHERE SanadSN = 1.101")).toLongLong(), c.stored);
        EXPECT_TRUE(options[c.chosen]->isChecked());
        // After the save the field's Text is the caption of the checked radio button.
        EXPECT_EQ(vaziyat.Text(), options[c.chosen]->text());
    }
}

TEST_F(DataViewContractsTest, InitBitsOfferTheirCommandsAndBoxesTheirParts)
{
    // Read from these cases: 4 gives Delete, 8 Print, 16 Filter, 64 Refresh and 128 Close, while 1
    // and 2 together give New, Edit, Save and Abort. For example, 220 = 128 + 64 + 16 + 8 + 4. The
    // navigator always adds First, Prev, Next and Last.
    const struct {
        int options;
        bool withBoxes;
        QStringList buttons;
    } cases[] = {
        {0, true, {"First", "Prev", "Next", "Last"}},
        {24, true, {"Print", "Filter", "First", "Prev", "Next", "Last"}},
        {64, true, {"Refresh", "First", "Prev", "Next", "Last"}},
        {220, true, {"Delete", "Print", "Filter", "Refresh", "Close", "First", "Prev", "Next", "Last"}},
        {143, true, {"New", "Edit", "Delete", "Save", "Abort", "Print", "Close", "First", "Prev", "Next", "Last"}},
        {127, false, {}},  // no command box and no navigator: the grid alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        Boxes b;
        auto dv = NewXDataView(*conn);
        dv->Init(b.grid, nullptr, c.withBoxes ? b.commands : nullptr, c.withBoxes ? b.navigator : nullptr, c.options);
        dv->setTableName(QStringLiteral("aVemak"));
        dv->Fields().Add(QStringLiteral("Dsc"));
        ASSERT_TRUE(dv->Refresh());
        QStringList names;
        // Both lists are sorted so that the comparison ignores the order in which the buttons were
        // created.
        for (QToolButton *button : b.window.findChildren<QToolButton *>())
            names << button->objectName();
        QStringList expected = c.buttons;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        // Without a command bar the screen still edits through the members.
        if (!c.withBoxes) {
            ASSERT_TRUE(dv->AddNew());
            dv->Fields()(QStringLiteral("Dsc")).setValue(QStringLiteral("انبار نو"));
            EXPECT_TRUE(dv->Save()) << boxes.texts().join(u'|').toStdString();
        }
    }
}

TEST_F(DataViewContractsTest, ADetailLinksByTheMastersKeyWithIdForSn)
{
    Boxes master, detail;
    auto header = sanadView(master);
    auto rows = NewXDataView(*conn);
    rows->Init(detail.grid, nullptr, detail.commands, nullptr, 127);
    rows->setTableName(QStringLiteral("aRadifeSanad"));
    rows->setEditInGrid(true);
    // Option 1 hides the link column. It is filled from the master's SanadSN.
    rows->Fields().Add(QStringLiteral("SanadID"), QString(), 1);  // the table spells it "sanadid"
    rows->Fields().Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"));
    // Making header the parent ties this view's rows to the header's current document, so the
    // header's Refresh also refills the detail.
    rows->setParent(header.get());
    ASSERT_TRUE(header->Refresh());
    // Document 1.101 has two lines. Rows is 4 because the detail edits in its grid and so also has
    // an entry row.
    EXPECT_EQ(rows->DataRows(), 2);
    EXPECT_EQ(rows->FlexGrid()->Rows(), 4);
    ASSERT_TRUE(header->Edit());  // the master edits: the detail follows nothing until it ends
    // While the master is editing it refuses to lose focus.
    EXPECT_FALSE(header->CanLostFocus());
    // After the abort, Next makes document 2.101 current, and the detail follows to its single
    // line, Meghdar 5.
    header->DataView().engine().runCommand(CmdAbort);
    header->DataView().engine().runCommand(CmdNext, true);
    EXPECT_EQ(rows->DataRows(), 1);
    EXPECT_EQ(rows->FlexGrid()->TextMatrix(1, rows->FlexGrid()->ColIndex(QStringLiteral("Meghdar"))), QStringLiteral("5"));
}

// ---------------------------------------------------------------------------------------
// The data view's own edge cases

TEST_F(DataViewContractsTest, EdgeCasesOfTheDataView)
{
    // Each case gets a fresh window and view, already refreshed, plus a log that the loop below
    // fills from three signals.
    struct Case {
        const char *name;
        std::function<void(CXDataView &, Boxes &, QStringList &log)> run;
    };
    const Case cases[] = {
        {"a cancelled command stores nothing and raises nothing after",
         [&](CXDataView &dv, Boxes &, QStringList &log) {
             // Cancelling in CommandClick makes Edit return false before validation or storing can
             // happen.
             QObject::connect(&dv, &CXDataView::CommandClick, [](int, bool &cancel) { cancel = true; });
             ASSERT_TRUE(dv.Edit() == false);
             EXPECT_FALSE(log.contains(QStringLiteral("Validate")));
             EXPECT_FALSE(log.contains(QStringLiteral("Stored")));
         }},
        {"a message for one column keeps the row in editing",
         [&](CXDataView &dv, Boxes &, QStringList &) {
             // An error set against one column blocks the save. Its text is shown, and the row
             // stays in State 2, where Edit put it.
             QObject::connect(&dv, &CXDataView::GetDataValidation, [](const FieldValues &, ErrorList &errors) {
                 errors.set(QStringLiteral("Shomareh"), QStringLiteral("شماره سند تكراري ميباشد"));
             });
             ASSERT_TRUE(dv.Edit());
             EXPECT_FALSE(dv.Save());
             EXPECT_EQ(dv.State(), 2);
             EXPECT_EQ(boxes.texts().value(0), QStringLiteral("شماره سند تكراري ميباشد"));
         }},
        {"a value written in CommandClick of Save is stored",
         [&](CXDataView &dv, Boxes &, QStringList &) {
             // The value is written while the Save command is being raised. The query then shows
             // that it reached the stored row.
             QObject::connect(&dv, &CXDataView::CommandClick, [&dv](int command, bool &) {
                 if (command == CmdSave)
                     dv.Fields()(QStringLiteral("Shomareh")).setValue(qint64(777));
             });
             ASSERT_TRUE(dv.Edit());
             ASSERT_TRUE(dv.Save());
             EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 1.101")).toLongLong(), 777);
         }},
        {"a statement that returns no row",
         [&](CXDataView &dv, Boxes &, QStringList &log) {
             dv.setSQLOrderBy(QString());  // an order would wrap the statement, which has no Shomareh
             // The condition 1 <> 1 returns columns but no rows. The grid keeps only its title row
             // and FillDetailsWithData reports fetched as false.
             dv.setSQLSelect(QStringLiteral(" SELECT ' ' AS ' ' where 1 <> 1 "));
             log.clear();
             ASSERT_TRUE(dv.Refresh()) << boxes.texts().join(u'|').toStdString();
             EXPECT_EQ(dv.DataRows(), 0);
             EXPECT_EQ(dv.FlexGrid()->Rows(), 1);
             EXPECT_TRUE(log.contains(QStringLiteral("Fill(0)")));
         }},
        {"a recordset, then no object: the rows stay",
         [&](CXDataView &dv, Boxes &, QStringList &) {
             {
                 // The recordset lives only inside this block. It is gone before the source is
                 // cleared on the next line.
                 const Recordset rs = conn->Execute(QStringLiteral("SELECT Dsc FROM aVemak"));
                 dv.setDataSource(&rs);
             }
             dv.setDataSource(nullptr);
             // The three warehouse rows are still shown after both the recordset and the source
             // are gone.
             EXPECT_EQ(dv.DataRows(), 3);
             EXPECT_EQ(dv.FlexGrid()->TextMatrix(3, 1), QStringLiteral("انبار بسته"));
         }},
        {"Done twice",
         [&](CXDataView &dv, Boxes &, QStringList &) {
             // Calling Done a second time must be harmless. After Done, both Refresh and AddNew
             // report failure.
             dv.Done();
             dv.Done();
             EXPECT_FALSE(dv.Refresh());
             EXPECT_FALSE(dv.AddNew());
         }},
        {"a join twice: two names, a condition on one",
         [&](CXDataView &dv, Boxes &, QStringList &) {
             dv.setTableName(QStringLiteral("aSanad"));
             // AddJoin returns the alias it gave the join. Joining aVemak twice must produce two
             // aliases, so a field and a condition can name the second one.
             const QString from = dv.AddJoin(QStringLiteral("aSanad"), 1, QStringLiteral("aVemak"), QStringLiteral("VemakID"),
                                             QStringLiteral("VemakSN"));
             const QString to = dv.AddJoin(QStringLiteral("aSanad"), 1, QStringLiteral("aVemak"), QStringLiteral("EDVemakID"),
                                           QStringLiteral("VemakSN"));
             EXPECT_NE(from, to);
             dv.Fields().Add(QStringLiteral("Shomareh"));
             dv.Fields().Add(to + QStringLiteral(".Dsc as ToVemak"));
             // Code 20 is warehouse 2.101, the other warehouse of document 501 only.
             dv.setSQLWhere(to + QStringLiteral(".VemakCode = 20"));
             ASSERT_TRUE(dv.Refresh());
             EXPECT_EQ(dv.DataRows(), 1);
             EXPECT_EQ(dv.Fields()(QStringLiteral("ToVemak")).Value().toString(), QStringLiteral("انبار قطعات"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message boxes so that the "one column" case reads only its own first message.
        boxes.clear();
        Boxes b;
        auto dv = sanadView(b);
        QStringList log;
        QObject::connect(dv.get(), &CXDataView::FillDetailsWithData,
                         [&log](const FieldValues &, bool fetched) { log << QStringLiteral("Fill(%1)").arg(fetched ? 1 : 0); });
        QObject::connect(dv.get(), &CXDataView::GetDataValidation, [&log](const FieldValues &, ErrorList &) { log << QStringLiteral("Validate"); });
        QObject::connect(dv.get(), &CXDataView::AfterSPExecute, [&log](int, const StoreCommand &) { log << QStringLiteral("Stored"); });
        // Every case starts browsing the two documents, with document 501 current.
        ASSERT_TRUE(dv->Refresh());
        c.run(*dv, b, log);
    }
}

// ---------------------------------------------------------------------------------------
// The viewer

TEST_F(DataViewContractsTest, EdgeCasesOfTheViewer)
{
    // Created here, not in SetUp, because only the first viewer case reads it.
    conn->Execute(QStringLiteral("CREATE VIEW vVemakList AS SELECT VemakCode, Dsc, IsActive FROM aVemak"));
    // rows excludes the title row. firstCell is row 1, column 1 after feeding, and is empty when
    // no data row exists.
    const struct {
        const char *name;
        bool navigator;
        std::function<void(CXViewer &)> feed;
        int rows;
        const char *firstCell;
    } cases[] = {
        {"a view with a condition and order, no navigator", false,
         [](CXViewer &v) {
             v.setViewName(QStringLiteral("vVemakList"));
             // IsActive = 1 keeps codes 10 and 20. Descending order puts 20 first.
             v.setSQLWhere(QStringLiteral("IsActive = 1"));
             v.setSQLOrderBy(QStringLiteral("VemakCode desc"));
             v.setAccessRight(8);
             v.Refresh();
         },
         2, "20"},
        {"a statement", true, [](CXViewer &v) {
             // 15 is bound to the ?, leaving codes 20 and 30.
             v.setSQLSelect(QStringLiteral("select Dsc, VemakCode from aVemak where VemakCode > ?"), {15});
             v.Refresh();
         },
         2, "انبار قطعات"},
        {"a recordset released at once", true, [this](CXViewer &v) {
             // The recordset is destroyed when the lambda returns, before the checks read the
             // grid.
             const Recordset rs = conn->Execute(QStringLiteral("SELECT VemakCode FROM aVemak ORDER BY VemakCode"));
             v.setDataSource(&rs);
         },
         3, "10"},
        {"an empty recordset shows the titles only", true, [this](CXViewer &v) {
             const Recordset rs = conn->Execute(QStringLiteral("SELECT VemakCode FROM aVemak WHERE 1 = 0"));
             v.setDataSource(&rs);
         },
         0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes b;
        auto viewer = NewXViewer(*conn);
        int layouts = 0;
        // Counts GetGridProperties, which each case expects to be raised exactly once.
        QObject::connect(viewer.get(), &CXViewer::GetGridProperties, [&layouts] { ++layouts; });
        // Without a navigator box the viewer makes no tool buttons. With one it makes four.
        viewer->Init(b.grid, c.navigator ? b.navigator : nullptr);
        c.feed(*viewer);
        FlexGrid &g = *viewer->FlexGrid();
        EXPECT_EQ(g.Rows(), 1 + c.rows);
        EXPECT_EQ(g.TextMatrix(1, 1), QString::fromUtf8(c.firstCell));
        EXPECT_EQ(layouts, 1);
        EXPECT_EQ(b.window.findChildren<QToolButton *>().size(), c.navigator ? 4 : 0);
        EXPECT_EQ(viewer->State(), 0);
        // The viewer never edits.
        EXPECT_FALSE(viewer->Viewer().engine().AddNew());
        // Refresh must keep a recordset's rows, even though the recordset no longer exists.
        viewer->Refresh();  // a recordset's rows are shown again
        EXPECT_EQ(g.Rows(), 1 + c.rows);
        // Done twice, as the data view allows.
        viewer->Done();
        viewer->Done();
    }
}

}  // namespace
