// The data view and the viewer driven as a user drives them, offscreen: buttons clicked,
// text typed into the detail controls and the grid's cells, message boxes answered; then
// the rows in the database, the grid and the messages checked. Also the grid's geometry and
// column keys the screens read, the command bar by options and rights, the viewer, and the
// "Hidden..." columns of rows whose columns no field declares.

#include "dataview/CXDataView.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridFind.h"
#include "platform/datalib/ui/ScreenDialog.h"
#include "platform/os/MessageBox.h"
#include "support/db/SecondClerk.h"
#include "support/db/TestDataFolder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::dataview;
using vemak::test::TestDataFolder;

namespace {

QVariant decimalValue(const QString &text)
{
    return dbvalue::fromDecimal(*Decimal::parse(text));
}

// Types any text, Persian letters included (QTest::keyClicks takes Latin keys only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Clicks a check box or option button on its indicator, at its leading edge (a click in the
// empty part of a wide button does nothing).
void clickButton(QAbstractButton *button)
{
    const int x = button->isRightToLeft() ? button->width() - 8 : 8;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(x, button->height() / 2));
}

// Types into the grid's current cell as a user does: the first key opens the cell's editor
// with it, the others go to the editor.
void typeInCell(FlexGrid &grid, const QString &text)
{
    grid.tableView()->setFocus();
    QTest::keyClicks(grid.tableView(), text.left(1));
    if (QWidget *editor = grid.cellEditor())
        QTest::keyClicks(editor, text.mid(1));
}

// A screen with the four boxes and the bound controls of an item form.
struct DataViewScreen {
    DataViewScreen()
    {
        window.setObjectName(QStringLiteral("frmTestItems"));
        window.setWindowTitle(QStringLiteral("كالاها"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *box : {grid, details, commands, navigator})
            layout->addWidget(box);
        txtCode = new QLineEdit(details);
        txtCode->setObjectName(QStringLiteral("txtCode"));
        cboGroup = new DataCombo(details);
        fraVaziyat = new QGroupBox(QStringLiteral("وضعيت"), details);
        auto *frameLayout = new QVBoxLayout(fraVaziyat);
        optActive = new QRadioButton(QStringLiteral("فعال"), fraVaziyat);
        optInactive = new QRadioButton(QStringLiteral("غيرفعال"), fraVaziyat);
        frameLayout->addWidget(optActive);
        frameLayout->addWidget(optInactive);
        auto *detailLayout = new QVBoxLayout(details);
        detailLayout->addWidget(txtCode);
        detailLayout->addWidget(cboGroup);
        detailLayout->addWidget(fraVaziyat);
        window.resize(700, 500);
    }
    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QToolButton *button(const char *name) const
    {
        for (QWidget *box : {commands, navigator}) {
            if (auto *b = box->findChild<QToolButton *>(QString::fromLatin1(name)))
                return b;
        }
        return nullptr;
    }
    void click(const char *name) const
    {
        QToolButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *details = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    QWidget *navigator = new QWidget(&window);
    QLineEdit *txtCode = nullptr;
    DataCombo *cboGroup = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *optActive = nullptr;
    QRadioButton *optInactive = nullptr;
};

// A screen that is a dialog: a view edited in its grid, with the dialog's own OK and Cancel.
struct DialogScreen {
    DialogScreen()
    {
        dialog.setObjectName(QStringLiteral("frmTestItemsDialog"));
        dialog.setWindowTitle(QStringLiteral("كالاها"));
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *w : {grid, commands, static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)})
            layout->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        dialog.resize(700, 400);
    }
    ScreenDialog dialog;
    QWidget *grid = new QWidget(&dialog);
    QWidget *commands = new QWidget(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("تاييد"), &dialog);
    QPushButton *cancel = new QPushButton(QStringLiteral("انصراف"), &dialog);
};

class DataViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        conn->Execute(QStringLiteral("CREATE TABLE tUiGroup (GroupSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(40) NOT NULL)"));
        conn->Execute(QStringLiteral(
            "CREATE TABLE tUiItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, ItemCode nvarchar(10) NOT NULL, "
            "GroupID decimal(18,3) NULL, Vaziyat int NULL, Qty decimal(10,2) NULL, Date1 char(6) NULL, "
            "HiddenNote nvarchar(10) NULL)"));
        conn->setCreateSetSNTrigger(true);
        conn->Execute(QStringLiteral("INSERT INTO tUiGroup VALUES (1.101, 'مواد'), (2.101, 'قطعات')"));
        conn->Execute(QStringLiteral("INSERT INTO tUiItem VALUES (1.101, 'A1', 1.101, 1, 5, '030101', NULL), "
                                     "(2.101, 'A2', 2.101, 2, 7, '030202', NULL), (3.101, 'A3', NULL, 1, 9, NULL, NULL)"));
        registerLookup(QStringLiteral("tUiItem"), QStringLiteral("GroupID"), QStringLiteral("tUiGroup"), QStringLiteral("GroupSN"));
    }
    void TearDown() override { unregisterLookup(QStringLiteral("tUiItem"), QStringLiteral("GroupID")); }

    std::unique_ptr<CXDataView> detailView(DataViewScreen &s, int options = 127)
    {
        auto dv = NewXDataView(*conn);
        dv->Init(s.grid, s.details, s.commands, s.navigator, options);
        dv->setTableName(QStringLiteral("tUiItem"));
        dv->Fields().Add(QStringLiteral("ItemCode"), s.txtCode);
        dv->Fields().Add(QStringLiteral("GroupID"), s.cboGroup);
        dv->Fields().Add(QStringLiteral("Vaziyat"), s.fraVaziyat);
        dv->Fields().Add(QStringLiteral("Qty"));
        dv->Fields().Add(QStringLiteral("Date1"), QString(), 2);
        dv->setSQLOrderBy(QStringLiteral("ItemCode"));
        return dv;
    }
    std::unique_ptr<CXDataView> gridView(DataViewScreen &s, int options = 127) { return gridView(s.grid, s.commands, options); }
    std::unique_ptr<CXDataView> gridView(QWidget *gridBox, QWidget *commandBox, int options = 127)
    {
        auto dv = NewXDataView(*conn);
        dv->Init(gridBox, nullptr, commandBox, nullptr, options);
        dv->setTableName(QStringLiteral("tUiItem"));
        dv->setEditInGrid(true);
        dv->Fields().Add(QStringLiteral("ItemSN"), QString(), 1);
        dv->Fields().Add(QStringLiteral("ItemCode"), QStringLiteral("TextBox"));
        dv->Fields().Add(QStringLiteral("GroupID"), QStringLiteral("DataCombo"));
        dv->Fields().Add(QStringLiteral("Qty"), QStringLiteral("TextBox"));
        dv->setSQLOrderBy(QStringLiteral("ItemCode"));
        return dv;
    }
    QVariant scalar(const QString &sql) { return conn->scalar(sql); }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    os::ScriptedMessageBoxes boxes;
};

// ---------------------------------------------------------------------------------------
// The detail panel

TEST_F(DataViewTest, AUserEntersEditsAndDeletesRowsThroughTheDetailPanel)
{
    DataViewScreen s;
    auto dv = detailView(s);
    s.show();
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("A1"));
    EXPECT_EQ(s.cboGroup->Text(), QStringLiteral("مواد"));
    EXPECT_TRUE(s.optActive->isChecked());
    EXPECT_FALSE(s.txtCode->isEnabled());  // browsing

    s.click("New");
    EXPECT_EQ(dv->State(), 1);
    EXPECT_TRUE(s.txtCode->isEnabled());
    EXPECT_FALSE(s.button("Edit")->isEnabled());
    QTest::keyClicks(s.txtCode, QStringLiteral("B7"));
    s.cboGroup->setFocus();
    s.cboGroup->setFocus();
    typeText(s.cboGroup, QStringLiteral("قط"));
    QTest::keyClick(s.cboGroup, Qt::Key_Return);
    EXPECT_EQ(s.cboGroup->Text(), QStringLiteral("قطعات"));
    ASSERT_TRUE(s.optInactive->isEnabled());
    clickButton(s.optInactive);
    s.click("Save");
    EXPECT_EQ(dv->State(), 0) << boxes.texts().join(u'|').toStdString();
    const Recordset row = conn->Execute(QStringLiteral("SELECT ItemSN, GroupID, Vaziyat FROM tUiItem WHERE ItemCode = 'B7'"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(row.value(0)), QStringLiteral("4.101"));
    EXPECT_EQ(dbvalue::toText(row.value(1)), QStringLiteral("2.101"));
    EXPECT_EQ(row.value(2).toLongLong(), 2);
    // The stored row is current and shown.
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("B7"));
    EXPECT_EQ(dv->FlexGrid()->TextMatrix(dv->FlexGrid()->Row(), dv->FlexGrid()->ColIndex(QStringLiteral("ItemCode"))),
              QStringLiteral("B7"));

    s.click("Edit");
    s.txtCode->selectAll();
    QTest::keyClicks(s.txtCode, QStringLiteral("B8"));
    s.click("Abort");
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("B7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem WHERE ItemCode = 'B8'")).toLongLong(), 0);

    boxes.answer(os::MbResultNo);
    s.click("Delete");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(), 4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا ركورد جاري حذف گردد؟"));
    boxes.answer(os::MbResultYes);
    s.click("Delete");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(), 3);
    EXPECT_EQ(dv->DataRows(), 3);
}

TEST_F(DataViewTest, AValidationMessageKeepsTheTypedRowInEditing)
{
    DataViewScreen s;
    auto dv = detailView(s);
    QObject::connect(dv.get(), &CXDataView::GetDataValidation, [](const FieldValues &values, ErrorList &errors) {
        if (values(QStringLiteral("ItemCode")).toString().startsWith(u'X'))
            errors.set(QStringLiteral("ItemCode"), QStringLiteral("كد نبايد با X شروع شود"));
    });
    s.show();
    dv->Refresh();
    s.click("New");
    QTest::keyClicks(s.txtCode, QStringLiteral("X1"));
    s.click("Save");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("كد نبايد با X شروع شود")});
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("كالاها"));
    EXPECT_EQ(dv->State(), 1);
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("X1"));
    EXPECT_TRUE(s.txtCode->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(), 3);
    // Text in a number column typed in a made editor: the view's own message.
    s.txtCode->selectAll();
    QTest::keyClicks(s.txtCode, QStringLiteral("Y1"));
    dv->Fields()(QStringLiteral("Qty")).setValue(QStringLiteral("چند"));
    boxes.clear();
    s.click("Save");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("مقدار «Qty» بايد عدد باشد")});
    EXPECT_EQ(dv->State(), 1);
}

// Text that is no date, typed into a date box of the panel, reaches the store, which refuses
// the save with its message: the box once gave null, and Save stored it over the date.
TEST_F(DataViewTest, TextThatIsNoDateInThePanelsDateBoxIsRefusedAndTheDateKept)
{
    const struct {
        const char *name;
        bool screensBox;  // the screen's own box, driven by the library's date control
        QString typed;
    } cases[] = {
        {"a box the view made", false, QStringLiteral("فردا")},
        {"a box the view made, a day past the month", false, QStringLiteral("1400/12/30")},
        {"the screen's box with a date control", true, QStringLiteral("1400/12/30")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        DataViewScreen s;
        auto *txtDate = new QLineEdit(s.details);
        s.details->layout()->addWidget(txtDate);
        std::unique_ptr<DateCtrl> dateCtrl;
        auto dv = NewXDataView(*conn);
        dv->Init(s.grid, s.details, s.commands, s.navigator, 127);
        dv->setTableName(QStringLiteral("tUiItem"));
        dv->Fields().Add(QStringLiteral("ItemCode"), s.txtCode);
        DvField &date = c.screensBox ? dv->Fields().Add(QStringLiteral("Date1"), txtDate, 2)
                                     : dv->Fields().Add(QStringLiteral("Date1"), QStringLiteral("TextBox"), 2);
        date.setCaption(QStringLiteral("تاريخ"));
        dv->setSQLOrderBy(QStringLiteral("ItemCode"));
        if (c.screensBox) {
            dateCtrl = newDateCtrl();
            dateCtrl->setTextBox(txtDate);
        }
        s.show();
        ASSERT_TRUE(dv->Refresh());
        // A box for a kind text is made when the view lays out its rows.
        auto *box = qobject_cast<QLineEdit *>(date.Component());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(s.txtCode->text(), QStringLiteral("A1"));
        EXPECT_EQ(box->text(), QStringLiteral("03/01/01"));

        s.click("Edit");
        ASSERT_TRUE(box->isEnabled());
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeText(box, c.typed);
        ASSERT_EQ(box->text(), c.typed);
        s.click("Save");
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تاريخ وارد شده در «تاريخ» صحيح نيست")});
        EXPECT_EQ(dv->State(), 2) << "the row stays in editing";
        EXPECT_EQ(box->text(), c.typed) << "what was typed stays for the user to mend";
        EXPECT_EQ(scalar(QStringLiteral("SELECT Date1 FROM tUiItem WHERE ItemSN = 1.101")).toString(), QStringLiteral("030101"));

        // Mended, it saves.
        box->selectAll();
        typeText(box, QStringLiteral("1403/12/30"));
        boxes.clear();
        s.click("Save");
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dv->State(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Date1 FROM tUiItem WHERE ItemSN = 1.101")).toString(), QStringLiteral("031230"));
        conn->Execute(QStringLiteral("UPDATE tUiItem SET Date1 = '030101' WHERE ItemSN = 1.101"));
    }
}

TEST_F(DataViewTest, ThePanelTakesTheColourOfTheStateBeforeAfterCommandClick)
{
    DataViewScreen s;
    auto dv = detailView(s);
    QList<QColor> seen;
    QObject::connect(dv.get(), &CXDataView::AfterCommandClick, [&](int) {
        seen << (s.details->autoFillBackground() ? s.details->palette().color(QPalette::Window) : QColor());
    });
    dv->setDetailsNewColor(0x0000FF00);   // green (0x00BBGGRR)
    dv->setDetailsEditColor(0x0000FFFF);  // yellow
    s.show();
    dv->Refresh();
    s.click("New");
    s.click("Abort");
    s.click("Edit");
    s.click("Abort");
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], QColor(0, 255, 0));
    EXPECT_FALSE(seen[1].isValid());  // browsing: no colour of its own
    EXPECT_EQ(seen[2], QColor(255, 255, 0));
    EXPECT_FALSE(seen[3].isValid());
    // The frames of the panel carry the same colour, for the frame fix to copy.
    s.click("New");
    EXPECT_EQ(s.fraVaziyat->palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(DataViewTest, ACancelledCommandChangesNothingOnTheScreen)
{
    DataViewScreen s;
    auto dv = detailView(s);
    QList<int> after;
    QObject::connect(dv.get(), &CXDataView::CommandClick, [](int command, bool &cancel) { cancel = command == CmdEdit; });
    QObject::connect(dv.get(), &CXDataView::AfterCommandClick, [&after](int command) { after << command; });
    s.show();
    dv->Refresh();
    s.click("Edit");
    EXPECT_EQ(dv->State(), 0);
    EXPECT_FALSE(s.txtCode->isEnabled());
    EXPECT_TRUE(after.isEmpty());
    s.click("Next");
    EXPECT_EQ(after, QList<int>{CmdNext});
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("A2"));
}

// ---------------------------------------------------------------------------------------
// The grid

TEST_F(DataViewTest, GridGeometryAndColumnKeysAreThoseTheScreensRead)
{
    DataViewScreen s;
    auto dv = detailView(s);
    dv->Fields().Add(QStringLiteral("HiddenNote"), QString());  // never shown, yet read by key
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Rows(), 4);  // title row and three rows, no entry row
    const struct {
        const char *key;
        bool hidden;
        const char *row1;
    } columns[] = {
        {"ItemCode", false, "A1"},  {"GroupID", true, "1.101"}, {"tUiGroup_GroupID", false, "مواد"},
        {"Vaziyat", true, "1"},     {"Vaziyat_Text", false, "فعال"}, {"Qty", false, "5"},
        {"Date1", true, "030101"},  {"Date1_Text", false, "03/01/01"}, {"HiddenNote", true, ""},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.key);
        const int col = g.ColIndex(QString::fromLatin1(c.key).toUpper());
        ASSERT_GT(col, 0);
        EXPECT_EQ(g.ColHidden(col), c.hidden);
        EXPECT_EQ(g.TextMatrix(1, col), QString::fromUtf8(c.row1));
    }
    EXPECT_EQ(g.ColIndex(QStringLiteral("NoSuchColumn")), -1);
    EXPECT_EQ(g.TextMatrix(1, -1), QString());
    g.setColHidden(-1, true);  // does nothing

    dv->setEditInGrid(true);
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(g.Rows(), 5);  // the entry row
    EXPECT_EQ(dv->DataRows(), 3);
    QAbstractItemModelTester tester(g.gridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    dv->Refresh();
}

TEST_F(DataViewTest, AFieldWithoutAKindIsAGridColumnOnly)
{
    DataViewScreen s;
    auto dv = NewXDataView(*conn);
    dv->Init(s.grid, nullptr, s.commands, nullptr, 0xFF);
    dv->setTableName(QStringLiteral("tUiItem"));
    dv->setEditInGrid(true);
    dv->Fields().Add(QStringLiteral("ItemSN"), QString(), 1);
    dv->Fields().Add(QStringLiteral("ItemCode"), QString());
    dv->Fields().Add(QStringLiteral("Qty"), QStringLiteral("TextBox"));
    dv->setSQLOrderBy(QStringLiteral("ItemCode"));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    const struct {
        const char *column;
        bool edits;
    } cases[] = {{"ItemCode", false}, {"Qty", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        g.setRow(1);
        g.setCol(g.ColIndex(QString::fromLatin1(c.column)));
        typeInCell(g, QStringLiteral("7"));
        EXPECT_EQ(dv->State(), c.edits ? 2 : 0);
        EXPECT_EQ(g.cellEditor() != nullptr, c.edits);
        if (QWidget *editor = g.cellEditor())
            QTest::keyClick(editor, Qt::Key_Escape);
        if (dv->State() != 0)
            QTest::keyClick(g.tableView(), Qt::Key_Escape);
        EXPECT_EQ(dv->State(), 0);
    }
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT ItemCode FROM tUiItem WHERE ItemCode = 'A1'"))), QStringLiteral("A1"));
}

// A view edited in its grid still makes the editors of its kind texts, hidden, so a screen
// can keep one (the document rows' goods box) and show it; its cells still edit in the grid.
TEST_F(DataViewTest, AViewEditedInItsGridMakesItsKindEditorsHiddenForTheScreen)
{
    DataViewScreen s;
    auto dv = NewXDataView(*conn);
    dv->Init(s.grid, s.details, s.commands, s.navigator, 0xFF);
    dv->setTableName(QStringLiteral("tUiItem"));
    dv->setEditInGrid(true);
    dv->Fields().Add(QStringLiteral("ItemCode"), QString());
    DvField &group = dv->Fields().Add(QStringLiteral("GroupID"), QStringLiteral("DataCombo"));
    DvField &qty = dv->Fields().Add(QStringLiteral("Qty"), QStringLiteral("TextBox"));
    DvField &hidden = dv->Fields().Add(QStringLiteral("HiddenNote"), QStringLiteral("TextBox"), 1);
    dv->setSQLOrderBy(QStringLiteral("ItemCode"));
    s.show();
    ASSERT_TRUE(dv->Refresh());
    auto *combo = qobject_cast<DataCombo *>(group.Component());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->parentWidget(), s.details);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_NE(qobject_cast<QLineEdit *>(qty.Component()), nullptr);
    EXPECT_EQ(hidden.Component(), nullptr);
    // Shown by the screen, it follows the current row like any bound box.
    combo->show();
    EXPECT_EQ(combo->currentText(), QStringLiteral("مواد"));
    FlexGrid &g = *dv->FlexGrid();
    g.setRow(1);
    g.setCol(g.ColIndex(QStringLiteral("Qty")));
    typeInCell(g, QStringLiteral("7"));
    EXPECT_EQ(dv->State(), 2);
    ASSERT_NE(g.cellEditor(), nullptr);
    EXPECT_NE(g.cellEditor(), qty.Component());
}

TEST_F(DataViewTest, TypingInTheGridStartsEditOrNewAndLeavingTheRowSaves)
{
    DataViewScreen s;
    auto dv = gridView(s);
    QStringList events;
    QObject::connect(dv.get(), &CXDataView::CommandClick, [&](int command, bool &) { events << QStringLiteral("C%1").arg(command); });
    QObject::connect(dv.get(), &CXDataView::AfterCommandClick, [&](int command) { events << QStringLiteral("A%1").arg(command); });
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    QTableView *table = g.tableView();
    const int qtyCol = g.ColIndex(QStringLiteral("Qty"));
    // Edit the quantity of row 1 in place.
    g.setRow(1);
    g.setCol(qtyCol);
    typeInCell(g, QStringLiteral("33"));
    EXPECT_EQ(dv->State(), 2);
    g.commitCellEdit();
    QTest::keyClick(table, Qt::Key_Down);  // leaving the row saves it
    EXPECT_EQ(dv->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Qty FROM tUiItem WHERE ItemCode = 'A1'"))), QStringLiteral("33"));
    EXPECT_TRUE(events.contains(QStringLiteral("A1")) && events.contains(QStringLiteral("A4")));

    // Escape aborts an edit started by typing.
    g.setRow(2);
    g.setCol(qtyCol);
    table->setFocus();
    QTest::keyClicks(table, QStringLiteral("9"));
    EXPECT_EQ(dv->State(), 2);
    ASSERT_NE(g.cellEditor(), nullptr);
    QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    if (dv->State() != 0)
        QTest::keyClick(table, Qt::Key_Escape);  // the first Escape closes the editor
    EXPECT_EQ(dv->State(), 0);
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Qty FROM tUiItem WHERE ItemCode = 'A2'"))), QStringLiteral("7"));
    EXPECT_EQ(g.TextMatrix(2, qtyCol), QStringLiteral("7"));

    // Typing in the entry row starts New; a refused save keeps the row and the cell.
    QObject::connect(dv.get(), &CXDataView::GetDataValidation, [](const FieldValues &values, ErrorList &errors) {
        if (values(QStringLiteral("ItemCode")).isNull())
            errors.set(QStringLiteral("ItemCode"), QStringLiteral("كد را وارد كنيد"));
    });
    const int entry = g.Rows() - 1;
    g.setRow(entry);
    g.setCol(qtyCol);
    table->setFocus();
    QTest::keyClicks(table, QStringLiteral("4"));
    EXPECT_EQ(dv->State(), 1);
    EXPECT_EQ(g.Rows(), 6);  // the new row takes the entry row's place and a new entry row follows
    g.commitCellEdit();
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("كد را وارد كنيد"));
    EXPECT_EQ(dv->State(), 1);
    EXPECT_EQ(g.Row(), entry);
    const int codeCol = g.ColIndex(QStringLiteral("ItemCode"));
    g.setCol(codeCol);
    typeInCell(g, QStringLiteral("Z9"));
    g.commitCellEdit();
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(dv->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Qty FROM tUiItem WHERE ItemCode = 'Z9'"))), QStringLiteral("4"));
    EXPECT_EQ(dv->DataRows(), 4);
}

TEST_F(DataViewTest, AListOpensWithOneStatementAndWholeGridMembersSeeEveryRow)
{
    conn->BeginTrans();
    for (int i = 4; i <= 450; ++i)  // three pages of 200
        conn->Execute(QStringLiteral("INSERT INTO tUiItem (ItemSN, ItemCode, GroupID, Qty) VALUES (?, ?, 1.101, ?)"),
                      {decimalValue(QStringLiteral("%1.101").arg(i)), QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')), i});
    conn->CommitTrans();
    DataViewScreen s;
    auto dv = NewXDataView(*conn);
    dv->Init(s.grid, nullptr, s.commands, s.navigator, 127);
    dv->setTableName(QStringLiteral("tUiItem"));
    dv->Fields().Add(QStringLiteral("ItemCode"));
    dv->Fields().Add(QStringLiteral("GroupID->Dsc"));
    dv->Fields().Add(QStringLiteral("Qty"));
    dv->setSQLOrderBy(QStringLiteral("ItemCode"));
    s.show();
    ASSERT_TRUE(dv->Refresh());  // the first also reads the columns of the view's tables, once
    const qint64 before = conn->statementCount();
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(conn->statementCount() - before, 1);  // the first page; no count, no per-row look-up
    FlexGrid &g = *dv->FlexGrid();
    EXPECT_EQ(g.knownRows(), 201);
    // A screen walking the grid asks Rows first: the rows are counted then, and read as needed.
    EXPECT_EQ(g.Rows(), 451);
    EXPECT_EQ(conn->statementCount() - before, 2);
    const int code = g.ColIndex(QStringLiteral("ItemCode"));
    EXPECT_EQ(g.TextMatrix(450, code), QStringLiteral("C0450"));
    EXPECT_EQ(g.FindRow(QStringLiteral("C0200"), 1, code), 200);
    EXPECT_DOUBLE_EQ(g.Aggregate(2, 1, g.ColIndex(QStringLiteral("Qty")), g.Rows() - 1, g.ColIndex(QStringLiteral("Qty"))),
                     5 + 7 + 9 + (4 + 450) * 447 / 2.0);
    EXPECT_EQ(dv->DataRows(), 450);

    // A row deep in the list stays current across Refresh at the cost of a few statements,
    // not a walk of the list.
    g.setRow(401);
    EXPECT_EQ(dv->Fields()(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("C0401"));
    const qint64 beforeKept = conn->statementCount();
    ASSERT_TRUE(dv->Refresh());
    EXPECT_LE(conn->statementCount() - beforeKept, 4);  // first page, count, the row's page
    EXPECT_EQ(g.Row(), 401);
    EXPECT_EQ(dv->Fields()(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("C0401"));
}

// A window's grouped totals (each group's in one colour with a caption, the grand total in
// another with its own caption and a bold font, written after the totals) over the bar's
// «بازخواني», after another clerk's save dropped a group or added one: each total row keeps the
// look and caption of its level, and each figure is the sum of its rows.
TEST_F(DataViewTest, ARefreshAfterAnotherClerksSaveChangedTheGroupsKeepsEachTotalRowsLookByItsLevel)
{
    constexpr FlexGrid::OleColor kGroupColour = 0x00E4FEFD;
    constexpr FlexGrid::OleColor kGrandColour = 0x0000FFFF;
    const QString kCaption = QStringLiteral("جمع كل ");
    const QString kGroupCaption = QStringLiteral("جمع گروه");
    const struct {
        const char *what;
        const char *change;
    } cases[] = {
        {"a group gone", "UPDATE tUiItem SET GroupID = 1.101 WHERE ItemSN = 2.101"},
        {"a group added", "INSERT INTO tUiGroup VALUES (3.101, 'ابزار'); "
                          "INSERT INTO tUiItem (ItemSN, ItemCode, GroupID, Vaziyat, Qty) VALUES (4.101, 'A4', 3.101, 1, 4)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DataViewScreen s;
        auto dv = NewXDataView(*conn);
        dv->Init(s.grid, nullptr, s.commands, nullptr, 64);
        dv->setTableName(QStringLiteral("tUiItem"));
        dv->Fields().Add(QStringLiteral("GroupID->Dsc"));  // a total groups on the columns up to its own
        dv->Fields().Add(QStringLiteral("ItemCode"));
        dv->Fields().Add(QStringLiteral("Qty"));
        dv->setSQLOrderBy(QStringLiteral("GroupID, ItemCode"));
        s.show();
        ASSERT_TRUE(dv->Refresh());
        FlexGrid &g = *dv->FlexGrid();
        const int code = g.ColIndex(QStringLiteral("ItemCode"));
        const int group = g.ColIndex(QStringLiteral("tUiGroup_GroupID"));
        const int qty = g.ColIndex(QStringLiteral("Qty"));
        // The window's layout after its read.
        g.Subtotal(FlexGrid::SubtotalSum, group, qty, QString(), kGroupColour);
        g.Subtotal(FlexGrid::SubtotalSum, -1, qty, QString(), kGrandColour);
        for (int r = g.FixedRows(); r < g.Rows() - 1; ++r)
            if (g.IsSubtotal(r))
                g.setTextMatrix(r, code, kGroupCaption);
        g.setTextMatrix(g.Rows() - 1, code, kCaption);
        g.setCell(FlexGrid::CellFontBold, g.Rows() - 1, g.FixedCols(), g.Rows() - 1, g.Cols() - 1, true);

        test::SecondClerk other(folder.server(), QStringLiteral("Vemak"), QString());
        other.connection().executeBatch(QString::fromUtf8(c.change));
        QAbstractButton *refresh = dv->DataView().commandButton(CmdRefresh);
        ASSERT_NE(refresh, nullptr);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QApplication::processEvents();

        // Sum, caption, colour and boldness of each total row, the groups' in their order, then
        // the grand total's.
        const auto line = [](const QString &sum, const QString &caption, FlexGrid::OleColor colour, bool bold) {
            return QStringLiteral("%1|%2|%3|%4").arg(sum, caption).arg(colour, 0, 16).arg(bold ? "bold" : "plain");
        };
        QStringList expected;
        for (const QString &sum : other.rows(QStringLiteral("SELECT SUM(Qty) FROM tUiItem GROUP BY GroupID ORDER BY GroupID")))
            expected << line(Decimal::parse(sum)->normalized().toString(), kGroupCaption, kGroupColour, false);
        const QString whole = other.rows(QStringLiteral("SELECT SUM(Qty) FROM tUiItem")).value(0);
        expected << line(Decimal::parse(whole)->normalized().toString(), kCaption, kGrandColour, true);
        QStringList shown;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            if (g.IsSubtotal(r))
                shown << line(g.TextMatrix(r, qty), g.TextMatrix(r, code),
                              g.Cell(FlexGrid::CellBackColor, r, qty).toUInt(), g.Cell(FlexGrid::CellFontBold, r, code).toBool());
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(g.keptTotals(), 2);
    }
}

TEST_F(DataViewTest, AHeaderClickSortsTheViewsRowsAtTheServer)
{
    DataViewScreen s;
    auto dv = detailView(s);
    s.show();
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    g.setExplorerBar(5);
    const int qty = g.ColIndex(QStringLiteral("Qty"));
    const int group = g.ColIndex(QStringLiteral("tUiGroup_GroupID"));
    QHeaderView *header = g.tableView()->horizontalHeader();
    auto clickHeader = [&](int col) {
        const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    };
    clickHeader(qty);  // ascending
    clickHeader(qty);  // descending
    EXPECT_EQ(g.TextMatrix(1, qty), QStringLiteral("9"));
    EXPECT_EQ(g.TextMatrix(3, qty), QStringLiteral("5"));
    EXPECT_EQ(dv->SQLOrderBy(), QStringLiteral("ItemCode"));  // the screen's order reads back as set
    EXPECT_TRUE(dv->Sql().contains(QStringLiteral("DESC")));
    // The rows are still the view's: a click on a row makes it current, with its values.
    g.setRow(2);
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("A2"));
    // A look-up column sorts by its text.
    clickHeader(group);
    EXPECT_EQ(g.TextMatrix(1, group), QString());  // A3 has no group
    EXPECT_EQ(g.TextMatrix(2, group), QStringLiteral("قطعات"));
    EXPECT_EQ(g.TextMatrix(3, group), QStringLiteral("مواد"));
}

TEST_F(DataViewTest, PrintGridPassesItsFlagToThePrint)
{
    DataViewScreen s;
    auto dv = detailView(s);
    ASSERT_TRUE(dv->Refresh());
    QList<bool> withParent;
    dv->DataView().engine().printHook = [&withParent](DataViewEngine &view) { withParent << view.PrintWithParent(); };
    dv->PrintGrid(true);
    dv->PrintGrid(false);
    dv->setPrintWithParent(true);
    dv->PrintGrid(false);  // the view's own setting still holds
    EXPECT_EQ(withParent, (QList<bool>{true, false, true}));
    EXPECT_TRUE(dv->PrintWithParent());
}

TEST_F(DataViewTest, TheCommandBarFollowsOptionsRightsAndState)
{
    const struct {
        int options;
        int mask;
        QStringList present;
        QStringList enabled;
    } cases[] = {
        {127, 15, {"New", "Edit", "Delete", "Save", "Abort", "Refresh", "Print", "Filter", "Find"},
         {"New", "Edit", "Delete", "Refresh", "Print", "Filter", "Find"}},
        {127, 8, {"New", "Edit", "Delete", "Save", "Abort"}, {"Refresh", "Print", "Filter", "Find"}},
        {200, 15, {"Print", "Refresh", "Close"}, {"Print", "Refresh", "Close"}},
        {138, 15, {"Edit", "Save", "Abort", "Print", "Close"}, {"Edit", "Print", "Close"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        DataViewScreen s;
        auto dv = detailView(s, c.options);
        dv->setAccessRight(c.mask);
        dv->Refresh();
        for (const QString &name : c.present)
            EXPECT_NE(s.button(name.toLatin1().constData()), nullptr) << name.toStdString();
        for (const char *name : {"New", "Edit", "Delete", "Refresh", "Print", "Filter", "Find", "Close"}) {
            QToolButton *b = s.button(name);
            const bool expected = c.enabled.contains(QString::fromLatin1(name));
            EXPECT_EQ(b && b->isEnabled(), expected) << name;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Closing the screen, the Find command

const QString kSaveChanges = QStringLiteral("تغييرات ذخيره شود؟");

TEST_F(DataViewTest, ClosingTheScreenWithARowNewOrEditedAsksWhetherToSaveIt)
{
    const struct {
        const char *command;  // nullptr: browsing
        int answer;
        bool stays;
        bool stored;  // the typed code is in the table afterwards
    } cases[] = {
        {nullptr, 0, false, false},
        {"New", os::MbResultYes, false, true},
        {"New", os::MbResultNo, false, false},
        {"New", os::MbResultCancel, true, false},
        {"Edit", os::MbResultYes, false, true},
        {"Edit", os::MbResultNo, false, false},
        {"Edit", os::MbResultCancel, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command ? c.command : "browsing") + " " + std::to_string(c.answer));
        conn->Execute(QStringLiteral("UPDATE tUiItem SET ItemCode = 'A1' WHERE ItemSN = 1.101"));
        conn->Execute(QStringLiteral("DELETE FROM tUiItem WHERE ItemCode = 'B9'"));
        boxes.clear();
        DataViewScreen s;
        auto dv = detailView(s);
        s.show();
        ASSERT_TRUE(dv->Refresh());
        if (c.command) {
            s.click(c.command);
            s.txtCode->selectAll();
            QTest::keyClicks(s.txtCode, QStringLiteral("B9"));
            boxes.answer(c.answer);
        }
        const int state = dv->State();

        EXPECT_EQ(s.window.close(), !c.stays);
        EXPECT_EQ(s.window.isVisible(), c.stays);
        if (!c.command) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown().first().text, kSaveChanges);
        EXPECT_EQ(boxes.shown().first().flags & 0xF, os::MbYesNoCancel);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("كالاها"));
        const qint64 b9 = scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem WHERE ItemCode = 'B9'")).toLongLong();
        EXPECT_EQ(b9, c.stored ? 1 : 0);
        if (c.stays) {
            // Nothing stored, nothing dropped: the row is still being entered or edited.
            EXPECT_EQ(dv->State(), state);
            EXPECT_EQ(s.txtCode->text(), QStringLiteral("B9"));
            EXPECT_TRUE(s.txtCode->isEnabled());
        } else {
            EXPECT_EQ(dv->State(), 0);
        }
        // An edit dropped leaves the stored row as it was.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(),
                  QString::fromLatin1(c.command) == u"New" && c.stored ? 4 : 3);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem WHERE ItemCode = 'A1'")).toLongLong(),
                  QString::fromLatin1(c.command) == u"Edit" && c.stored ? 0 : 1);
    }
}

TEST_F(DataViewTest, ASaveRefusedOnClosingKeepsTheScreenOpenWithTheRowInEditing)
{
    DataViewScreen s;
    auto dv = detailView(s);
    s.show();
    ASSERT_TRUE(dv->Refresh());
    s.click("New");
    QTest::keyClicks(s.txtCode, QStringLiteral("B9"));
    dv->Fields()(QStringLiteral("Qty")).setValue(QStringLiteral("چند"));
    boxes.answer(os::MbResultYes);
    EXPECT_FALSE(s.window.close());
    EXPECT_TRUE(s.window.isVisible());
    EXPECT_EQ(boxes.texts(), (QStringList{kSaveChanges, QStringLiteral("مقدار «Qty» بايد عدد باشد")}));
    EXPECT_EQ(dv->State(), 1);
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("B9"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(), 3);

    // The user gives up on the row: No drops it and the screen closes.
    boxes.clear();
    boxes.answer(os::MbResultNo);
    EXPECT_TRUE(s.window.close());
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tUiItem")).toLongLong(), 3);
}

// A screen that is a dialog ends by its OK, its Cancel or Escape, not by its window's close:
// the same question is asked, a kept row keeps the dialog waiting, and the dialog's result
// is the way the user left it.
TEST_F(DataViewTest, ADialogsOkCancelAndEscapeAskWhetherToSaveTheRowAsACloseDoes)
{
    enum Way { Ok, Cancel, Escape };
    const struct {
        Way way;
        int answer;  // 0: the row is not edited
        bool keeps;
        bool stored;
    } cases[] = {
        {Ok, 0, false, false},
        {Ok, os::MbResultYes, false, true},          {Ok, os::MbResultNo, false, false},
        {Ok, os::MbResultCancel, true, false},       {Cancel, os::MbResultYes, false, true},
        {Cancel, os::MbResultNo, false, false},      {Cancel, os::MbResultCancel, true, false},
        {Escape, os::MbResultYes, false, true},      {Escape, os::MbResultNo, false, false},
        {Escape, os::MbResultCancel, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.way) + " " + std::to_string(c.answer));
        conn->Execute(QStringLiteral("UPDATE tUiItem SET Qty = 5 WHERE ItemCode = 'A1'"));
        boxes.clear();
        DialogScreen s;
        auto dv = gridView(s.grid, s.commands);
        ASSERT_TRUE(dv->Refresh());
        FlexGrid &g = *dv->FlexGrid();
        bool ran = false;
        QTimer::singleShot(0, &s.dialog, [&] {
            ran = true;
            if (c.answer) {
                g.setRow(1);
                g.setCol(g.ColIndex(QStringLiteral("Qty")));
                typeInCell(g, QStringLiteral("44"));  // left open in its cell
                ASSERT_EQ(dv->State(), 2);
                boxes.answer(c.answer);
            }
            auto leave = [&] {
                if (c.way == Ok)
                    QTest::mouseClick(s.ok, Qt::LeftButton);
                else if (c.way == Cancel)
                    QTest::mouseClick(s.cancel, Qt::LeftButton);
                else
                    QTest::keyClick(&s.dialog, Qt::Key_Escape);
            };
            leave();
            EXPECT_EQ(s.dialog.isVisible(), c.keeps);
            if (!c.answer) {
                EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
                return;
            }
            ASSERT_EQ(boxes.texts(), QStringList{kSaveChanges});
            EXPECT_EQ(boxes.shown().first().flags & 0xF, os::MbYesNoCancel);
            EXPECT_EQ(boxes.shown().first().title, QStringLiteral("كالاها"));
            if (!c.keeps)
                return;
            // Kept: the row is still being edited with what was typed, and the dialog waits on.
            EXPECT_EQ(dv->State(), 2);
            EXPECT_EQ(g.TextMatrix(1, g.ColIndex(QStringLiteral("Qty"))), QStringLiteral("44"));
            // The user gives up on the row and leaves the same way.
            boxes.clear();
            boxes.answer(os::MbResultNo);
            leave();
            EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
            EXPECT_FALSE(s.dialog.isVisible());
        });
        const int result = s.dialog.exec();
        ASSERT_TRUE(ran);
        EXPECT_EQ(result, c.way == Ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dv->State(), 0);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Qty FROM tUiItem WHERE ItemCode = 'A1'"))),
                  c.stored ? QStringLiteral("44") : QStringLiteral("5"));
    }
}

// The screen of a view in an MDI area is the widget its sub-window frames, not the area's
// window: Close closes that screen alone, after the question, and the question carries its title.
TEST_F(DataViewTest, CloseClosesTheScreenInItsSubWindowAndAsksWithItsTitle)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("سيستم وماک"));
    auto *area = new QMdiArea(&host);
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(area);
    host.resize(900, 700);
    DataViewScreen s;
    area->addSubWindow(&s.window);
    auto dv = gridView(s, 255);
    host.show();
    s.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    g.setRow(1);
    g.setCol(g.ColIndex(QStringLiteral("Qty")));
    typeInCell(g, QStringLiteral("44"));
    ASSERT_EQ(dv->State(), 2);

    // Cancel: everything stays, the typed value in its cell.
    boxes.answer(os::MbResultCancel);
    s.click("Close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty(); }));
    ASSERT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("كالاها"));
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(s.window.isVisible());
    EXPECT_EQ(dv->State(), 2);
    EXPECT_EQ(g.TextMatrix(1, g.ColIndex(QStringLiteral("Qty"))), QStringLiteral("44"));

    // Yes: the value typed into the open cell is stored, the screen closes, the host stays.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    s.click("Close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.window.isVisible(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Qty FROM tUiItem WHERE ItemCode = 'A1'"))), QStringLiteral("44"));
    area->removeSubWindow(&s.window);
}

TEST_F(DataViewTest, TheFindCommandFindsTheNextRowHoldingAValueAndSaysWhenNoneDoes)
{
    DataViewScreen s;
    auto dv = detailView(s);
    s.show();
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    ASSERT_EQ(dv->DataView().findWindow(), nullptr);
    s.click("Find");
    GridFind *find = dv->DataView().findWindow();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    EXPECT_EQ(find->windowTitle(), QStringLiteral("جستجو"));
    // The shown columns by their captions, hidden ones left out.
    QStringList columns;
    for (int i = 0; i < find->columnList()->count(); ++i)
        columns << find->columnList()->itemText(i);
    EXPECT_EQ(columns.size(), 5) << columns.join(u'|').toStdString();
    for (const char *key : {"ItemCode", "tUiGroup_GroupID", "Vaziyat_Text", "Qty", "Date1_Text"}) {
        const int index = find->columnList()->findData(g.ColIndex(QString::fromLatin1(key)));
        ASSERT_GE(index, 0) << key;
        EXPECT_EQ(find->columnList()->itemText(index), g.TextMatrix(0, g.ColIndex(QString::fromLatin1(key)))) << key;
    }
    for (const char *hidden : {"GroupID", "Vaziyat", "Date1"})
        EXPECT_EQ(find->columnList()->findData(g.ColIndex(QString::fromLatin1(hidden))), -1) << hidden;

    auto chooseColumn = [&](const char *key) {
        const int index = find->columnList()->findData(g.ColIndex(QString::fromLatin1(key)));
        ASSERT_GE(index, 0) << key;
        find->columnList()->setCurrentIndex(index);
    };
    auto search = [&](const QString &value) {
        find->valueBox()->selectAll();
        typeText(find->valueBox(), value);
        QTest::mouseClick(find->nextButton(), Qt::LeftButton);
    };
    const struct {
        const char *column;
        const char *value;
        const char *found;  // the code shown afterwards
        bool wrapped;       // the window says the search went on from the first row
    } steps[] = {
        {"ItemCode", "a", "A2", false},             // from the row after the current one, letter case free
        {"ItemCode", "a", "A3", false},             // asked again: the next
        {"ItemCode", "a", "A1", true},              // past the last: from the first
        {"tUiGroup_GroupID", "قطع", "A2", false},  // a look-up by its shown text
        {"ItemCode", "3", "A3", false},             // anywhere in the cell
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.column) + " " + step.value);
        chooseColumn(step.column);
        search(QString::fromUtf8(step.value));
        EXPECT_EQ(s.txtCode->text(), QString::fromLatin1(step.found));
        EXPECT_EQ(g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("ItemCode"))), QString::fromLatin1(step.found));
        EXPECT_EQ(g.Col(), g.ColIndex(QString::fromLatin1(step.column)));
        EXPECT_EQ(find->statusLabel()->text(),
                  step.wrapped ? QStringLiteral("به انتهاي فهرست رسيد؛ جستجو از ابتداي فهرست ادامه يافت") : QString());
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Nothing holds it: said in the find's words, the row stays.
    chooseColumn("ItemCode");
    search(QStringLiteral("Z9"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("«Z9» در ستون «%1» يافت نشد")
                                              .arg(g.TextMatrix(0, g.ColIndex(QStringLiteral("ItemCode")))));
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("A3"));
    EXPECT_TRUE(find->statusLabel()->text().isEmpty());

    // While a row is being edited the current row cannot move: the search does nothing.
    boxes.clear();
    s.click("Edit");
    search(QStringLiteral("A1"));
    EXPECT_EQ(dv->State(), 2);
    EXPECT_EQ(s.txtCode->text(), QStringLiteral("A3"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    s.click("Abort");

    // The rows read again while it is open: it keeps its columns and the one chosen.
    chooseColumn("Qty");
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(find->columnList()->count(), 5);
    EXPECT_EQ(find->chosenColumn(), g.ColIndex(QStringLiteral("Qty")));

    // Find again brings the same window forward; the view's end closes it.
    s.click("Find");
    EXPECT_EQ(dv->DataView().findWindow(), find);
    QPointer<GridFind> watch(find);
    dv->Done();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// ---------------------------------------------------------------------------------------
// The viewer

// A view, statement or recordset whose columns no field declares: a column named "Hidden..."
// in any letter case is not shown, whether a data view or a viewer shows it, yet the screen
// reads it by name; every other column is shown.
TEST_F(DataViewTest, HiddenColumnsOfUndeclaredRowsAreNeverShown)
{
    const struct {
        const char *name;
        bool hidden;
    } columns[] = {
        {"HiddenSanadSN", true}, {"hiddenState", true}, {"HIDDEN_X", true}, {"Hidden", true},
        {"hIdDeNKey", true},     {"NotHidden", false},  {"Hidde", false},   {"Hide_SN", false},
        {"ItemCode", false},     {"عنوان كالا", false},
    };
    QStringList items;
    for (const auto &c : columns)
        items << QStringLiteral("'%1' AS [%2]").arg(QString::fromUtf8(c.name).toLower(), QString::fromUtf8(c.name));
    const QString select = QStringLiteral("SELECT ") + items.join(u", ") + QStringLiteral(" FROM tUiItem WHERE ItemSN = 1.101");
    conn->Execute(QStringLiteral("CREATE VIEW vUiHidden AS ") + select);

    enum class Source { ViewName, SQLSelect, DataSource };
    for (bool viewer : {false, true}) {
        for (Source source : {Source::ViewName, Source::SQLSelect, Source::DataSource}) {
            SCOPED_TRACE(std::string(viewer ? "viewer" : "data view") + " over " +
                         (source == Source::ViewName ? "ViewName" : source == Source::SQLSelect ? "SQLSelect" : "DataSource"));
            DataViewScreen s;
            std::unique_ptr<CXDataView> dv;
            std::unique_ptr<CXViewer> vw;
            const Recordset rows = conn->Execute(select);
            if (viewer) {
                vw = NewXViewer(*conn);
                vw->Init(s.grid, s.navigator);
                if (source == Source::ViewName)
                    vw->setViewName(QStringLiteral("vUiHidden"));
                else if (source == Source::SQLSelect)
                    vw->setSQLSelect(select);
            } else {
                dv = NewXDataView(*conn);
                dv->Init(s.grid, nullptr, s.commands, s.navigator, 127);
                if (source == Source::ViewName)
                    dv->setViewName(QStringLiteral("vUiHidden"));
                else if (source == Source::SQLSelect)
                    dv->setSQLSelect(select);
            }
            s.show();
            if (source == Source::DataSource) {
                if (viewer)
                    vw->setDataSource(&rows);
                else
                    dv->setDataSource(&rows);
            } else {
                ASSERT_TRUE(viewer ? vw->Refresh() : dv->Refresh(false, false));
            }
            FlexGrid &g = viewer ? *vw->FlexGrid() : *dv->FlexGrid();
            ASSERT_EQ(g.Rows(), 2);
            for (const auto &c : columns) {
                SCOPED_TRACE(c.name);
                const int col = g.ColIndex(QString::fromUtf8(c.name));
                ASSERT_GE(col, g.FixedCols());
                EXPECT_EQ(g.ColHidden(col), c.hidden);
                EXPECT_EQ(g.tableView()->isColumnHidden(col), c.hidden);
                EXPECT_EQ(g.TextMatrix(1, col), QString::fromUtf8(c.name).toLower());
            }
        }
    }
}

TEST_F(DataViewTest, TheViewerShowsAViewOrARecordsetAndRaisesItsEvents)
{
    DataViewScreen s;
    auto viewer = NewXViewer(*conn);
    QStringList events;
    QObject::connect(viewer.get(), &CXViewer::GetGridProperties, [&] { events << QStringLiteral("Grid"); });
    QObject::connect(viewer.get(), &CXViewer::AfterCommandClick, [&](int c) { events << QStringLiteral("A%1").arg(c); });
    viewer->Init(s.grid, s.navigator);
    conn->Execute(QStringLiteral("CREATE VIEW vUiItem AS SELECT ItemCode, Qty FROM tUiItem"));
    viewer->setViewName(QStringLiteral("vUiItem"));
    viewer->setSQLWhere(QStringLiteral("Qty > 5"));
    viewer->setSQLOrderBy(QStringLiteral("Qty desc"));
    viewer->setAccessRight(8);
    s.show();
    ASSERT_TRUE(viewer->Refresh());
    FlexGrid &g = *viewer->FlexGrid();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, g.ColIndex(QStringLiteral("ItemCode"))), QStringLiteral("A3"));
    EXPECT_EQ(events, QStringList{QStringLiteral("Grid")});
    s.click("Next");
    EXPECT_EQ(events.last(), QStringLiteral("A13"));
    EXPECT_EQ(g.Row(), 2);

    {
        const Recordset rows = conn->Execute(QStringLiteral("SELECT ItemCode AS [عنوان كالا], Qty FROM tUiItem"));
        viewer->setDataSource(&rows);
    }
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("عنوان كالا"));
    EXPECT_EQ(g.ColIndex(QStringLiteral("عنوان كالا")), 1);
    EXPECT_EQ(events.last(), QStringLiteral("Grid"));
    viewer->Done();
    viewer->Done();
}

}  // namespace
