// The fixed-price import driven offscreen on workbooks made at test time with xlwt: the sheet
// list, a loaded sheet and its column drop-downs, the fill of #KalaFixedPrice on the warehouse
// session (all rows or none), the rows a bad code or price refuses, and the reader's errors.
// Also the reading of a code and a price cell, and the corpus texts of the screen.

#include "admin/AdminFixture.h"

#include "platform/os/FileDialog.h"
#include "reports/management/FrmGetKalaFixedPrice.h"
#include "reports/management/Screens.h"
#include "reports/management/XlsWorkbook.h"
#include "support/corpus/Corpus.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using reports::FrmGetKalaFixedPrice;

namespace {

// Sheets as python literals: a list of (name, rows), each row a list of cells (None empty).
const char *const kPricesBook = R"([
 ("Prices", [["Code ", "Name", "Price"],
             [123, "soap", 12500],
             ["00123", "soap box", "12,500"],
             [None, "no code", 999],
             ["456", "no price", None],
             [456.0, "again", 7.5]]),
 ("Other", [["A", "B"], ["x", "y"]]),
 ("BadCode", [["Code", "Price"], [11, 1], ["12-34", 2]]),
 ("BadPrice", [["Code", "Price"], [11, 1], [12, 3], [13, "abc"]]),
 ("Empty", [["Code", "Price"]]),
])";

// Writes a workbook with xlwt; empty text when it could not be made.
QString makeWorkbook(const QString &path, const char *sheets)
{
    // The sheets text is pasted in as a Python literal, so each tuple becomes a sheet in list
    // order and each non-None cell is written at its row and column. None cells are never written,
    // so the reader sees them as empty; the Prices sheet's missing code reads back as null. The
    // target path reaches the script as its first argument.
    const QString script = QStringLiteral(
                               "import sys, xlwt\n"
                               "book = xlwt.Workbook()\n"
                               "for name, rows in %1:\n"
                               "    sheet = book.add_sheet(name)\n"
                               "    for r, row in enumerate(rows):\n"
                               "        for c, cell in enumerate(row):\n"
                               "            if cell is not None:\n"
                               "                sheet.write(r, c, cell)\n"
                               "book.save(sys.argv[1])\n")
                               .arg(QString::fromUtf8(sheets));
    // Debian's own interpreter, which has the xlwt package; another one on the PATH may not.
    const QString interpreter =
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    // The python process only has to live until it finishes; the workbook it saved stays in the
    // temporary folder.
    QProcess python;
    python.start(interpreter, {QStringLiteral("-c"), script, path});
    // A run longer than thirty seconds or a nonzero exit both count as failure, and the
    // interpreter's standard error becomes the returned message.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return {};
}

// Each test opens the screen anew on the admin fixture, but all tests share the single workbook
// made for the suite. File dialogs are scripted per test, so the paths queued in one test never
// reach another.
class FixedPriceImportTest : public AdminTest {
protected:
    // One workbook for the suite: an interpreter's start is the slowest step of a test.
    static void SetUpTestSuite()
    {
        // The folder holds the workbook, and the third test's notes.xls, for the whole suite.
        books = new TempDir;
        book = books->path() + QStringLiteral("/prices.xls");
        // The error is kept rather than asserted here, so every test's SetUp stops with the
        // interpreter's own message.
        bookError = makeWorkbook(book, kPricesBook);
    }
    static void TearDownTestSuite()
    {
        delete books;
        // Reset so a later run of the suite setup does not see the deleted folder.
        books = nullptr;
    }
    void SetUp() override
    {
        // The base setup runs first; screens are registered next so that openScreen can find this
        // one by its name.
        AdminTest::SetUp();
        reports::registerManagementReportScreens();
        // An assertion in SetUp ends the test before its body, so no test runs against a workbook
        // that was not made.
        ASSERT_TRUE(bookError.isEmpty()) << bookError.toStdString();
    }
    // The fixture keeps the opened screen, and w() casts it back. w() is only valid after
    // openImport has run in the same test.
    FrmGetKalaFixedPrice &openImport() { return openScreen<FrmGetKalaFixedPrice>("FrmGetKalaFixedPrice"); }
    FrmGetKalaFixedPrice &w() { return *static_cast<FrmGetKalaFixedPrice *>(screen.get()); }

    void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Events queued by the click are processed before the test looks at grids, boxes or the
        // bar.
        QApplication::processEvents();
    }
    void chooseWorkbook(const QString &path)
    {
        // The queued path is what the next file dialog returns. With nothing queued, the dialog
        // counts as cancelled.
        dialogs.answer(path);
        click(w().CmdShowDialog);
    }
    // Puts the table list on a sheet, as a click on its row does, and loads it.
    void loadSheetNamed(const QString &sheet)
    {
        // The list of tables has one row per sheet; each is matched on the TABLE_NAME column by
        // its text.
        dataview::CXDataView &tables = *w().tablesView();
        datalib::FlexGrid &g = *tables.FlexGrid();
        const int col = column(tables, QStringLiteral("TABLE_NAME"));
        ASSERT_GE(col, 0);
        bool found = false;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            if (g.TextMatrix(r, col) == sheet) {
                // Grid rows include the fixed header rows, while the engine counts data rows from
                // zero. With one fixed row, the sheet in grid row 3 is data row 2. No break
                // follows, so a repeated name would settle on its last row.
                ASSERT_TRUE(tables.DataView().engine().moveTo(r - g.FixedRows()));
                found = true;
            }
        }
        ASSERT_TRUE(found) << sheet.toStdString();
        // Loading reads whichever sheet the table list's current row names.
        click(w().CVmdFetchData);
    }
    // Chooses a sheet column in a structure cell through its drop-down, as the user does.
    void mapColumn(int col, const QString &shown)
    {
        datalib::FlexGrid &g = *w().Grdstructure;
        // The first data row is the only row of the structure grid, as the third test checks.
        g.setRow(g.FixedRows());
        g.setCol(col);
        g.tableView()->setFocus();
        // F2 starts the cell's editor, which must take the focus as a combo box. Otherwise the
        // column has no drop-down and the test stops.
        QTest::keyClick(g.tableView(), Qt::Key_F2);
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr) << "no drop-down in column " << col;
        // Items are found by their shown, trimmed text, such as "Code"; the cell then stores the
        // untrimmed name "Code ".
        const int index = combo->findText(shown);
        ASSERT_GE(index, 0) << shown.toStdString();
        combo->setCurrentIndex(index);
        // Return commits the choice into the cell before events are processed.
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
    QStringList tableRows(datalib::Connection &connection)
    {
        QStringList rows;
        const datalib::Recordset rs =
            connection.Execute(QStringLiteral("SELECT KalaCode, Price FROM #KalaFixedPrice ORDER BY KalaCode, Price"));
        for (const QVector<QVariant> &row : rs.rows().rows)
            rows << dbvalue::toText(row[0]) + u'=' + (dbvalue::isNull(row[1]) ? QStringLiteral("null") : dbvalue::toText(row[1]));
        return rows;
    }
    // The fill is read on the warehouse connection, the session the screen writes its temporary
    // table to.
    QStringList fillRows() { return tableRows(warehouse()); }

    // Static members are shared by all tests of the suite; dialogs is a plain member and starts
    // empty for each test.
    static inline TempDir *books = nullptr;
    static inline QString book;
    static inline QString bookError;
    os::ScriptedFileDialogs dialogs;
};

TEST_F(FixedPriceImportTest, CodeAndPriceCellsReadAsTheTableTakesThem)
{
    const struct {
        const char *what;
        QVariant cell;
        // std::nullopt means the cell is refused, while an empty QString means the row has no code
        // at all.
        std::optional<QString> code;
    } codes[] = {
        {"a whole number", QVariant(qint64(123)), QStringLiteral("123")},
        {"a whole double", QVariant(456.0), QStringLiteral("456")},
        {"leading zeros kept", QVariant(QStringLiteral(" 00123 ")), QStringLiteral("00123")},
        {"Persian digits", QVariant(QStringLiteral("۱۲۳")), QStringLiteral("123")},
        {"empty", QVariant(), QString()},
        {"blank text", QVariant(QStringLiteral("  ")), QString()},
        {"a dash", QVariant(QStringLiteral("12-34")), std::nullopt},
        {"a fraction", QVariant(12.5), std::nullopt},
        {"negative", QVariant(qint64(-5)), std::nullopt},
        {"eleven digits", QVariant(QStringLiteral("12345678901")), std::nullopt},
    };
    for (const auto &c : codes) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE adds the case label to any failure inside the loop.
        EXPECT_EQ(reports::fixedPriceCode(c.cell), c.code);
    }
    const struct {
        const char *what;
        QVariant cell;
        const char *price;  // nullptr: refused
    } prices[] = {
        {"a number", QVariant(qint64(12500)), "12500"},
        {"a fraction", QVariant(7.5), "7.5"},
        {"thousands separators", QVariant(QStringLiteral("12,500")), "12500"},
        {"Persian digits and separator", QVariant(QStringLiteral("۱۲٬۵۰۰")), "12500"},
        {"empty is zero", QVariant(), "0"},
        {"a word", QVariant(QStringLiteral("abc")), nullptr},
        {"an exponent", QVariant(QStringLiteral("1e3")), nullptr},
        {"beyond the column", QVariant(QStringLiteral("1234567890123456")), nullptr},
    };
    for (const auto &c : prices) {
        SCOPED_TRACE(c.what);
        const std::optional<Decimal> amount = reports::fixedPriceAmount(c.cell);
        // Presence is asserted before the value is dereferenced, so a refused case never reaches
        // the comparison.
        ASSERT_EQ(amount.has_value(), c.price != nullptr);
        if (c.price)
            EXPECT_EQ(*amount, dec(c.price));
    }
}

TEST_F(FixedPriceImportTest, TheReaderListsSheetsAndReadsOneAsATable)
{
    const reports::XlsWorkbook workbook(book);
    datalib::Recordset tables = workbook.tables();
    QStringList names;
    // Sheet names come back with a trailing "$", in the order the sheets were added.
    for (; !tables.eof(); tables.moveNext())
        names << tables.value(u"TABLE_NAME").toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Prices$"), QStringLiteral("Other$"), QStringLiteral("BadCode$"),
                                  QStringLiteral("BadPrice$"), QStringLiteral("Empty$")}));

    const datalib::Recordset sheet = workbook.select(QStringLiteral("SELECT * FROM [Prices$]"));
    // The first sheet row becomes the field names, kept untrimmed ("Code "), and the remaining
    // five rows are data.
    ASSERT_EQ(sheet.fieldCount(), 3);
    EXPECT_EQ(sheet.fieldName(0), QStringLiteral("Code "));
    ASSERT_EQ(sheet.recordCount(), 5);
    // Cells keep their written type: 123 stays a number, "00123" and "12,500" stay text, and the
    // unwritten code is null.
    EXPECT_EQ(sheet.rows().value(0, 0).toLongLong(), 123);
    EXPECT_EQ(sheet.rows().value(1, 0).toString(), QStringLiteral("00123"));
    EXPECT_TRUE(dbvalue::isNull(sheet.rows().value(2, 0)));
    EXPECT_EQ(sheet.rows().value(1, 2).toString(), QStringLiteral("12,500"));
    // The statement is matched without regard to case, and a sheet with only a header gives no
    // records.
    EXPECT_EQ(workbook.select(QStringLiteral("select * from [Empty$]")).recordCount(), 0);

    const QString notAWorkbook = books->path() + QStringLiteral("/notes.xls");
    QFile text(notAWorkbook);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A tab-separated text file given the .xls name, so only its contents can mark it as no
    // workbook.
    text.write("code\tprice\n1\t2\n");
    text.close();
    const struct {
        const char *what;
        QString path;
        // An empty statement means the case calls tables(); otherwise it calls select() with the
        // statement.
        QString statement;
        const char *message;
    } failures[] = {
        {"no workbook chosen", QString(), QStringLiteral("SELECT * FROM [Prices$]"), "ابتدا فايل اكسل را انتخاب نماييد"},
        {"a missing file", books->path() + QStringLiteral("/none.xls"), QString(), "پيدا نشد"},
        {"a text file", notAWorkbook, QString(), "فايل اكسل 97-2003 (xls) نيست"},
        {"a missing sheet", book, QStringLiteral("SELECT * FROM [Nothing$]"), "Sheet «Nothing$»"},
        {"another statement", book, QStringLiteral("DELETE FROM [Prices$]"), "فقط «SELECT * FROM [نام Sheet]»"},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.what);
        // Constructing the reader never throws in these cases; each error arrives from tables() or
        // select().
        const reports::XlsWorkbook w(c.path);
        try {
            if (c.statement.isEmpty())
                w.tables();
            else
                w.select(c.statement);
            // Reached only when the call returned without a DbError.
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            // Only a part of the message is checked, so the surrounding wording may change.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

TEST_F(FixedPriceImportTest, AWorkbookIsChosenListedAndASheetLoadedWithItsColumns)
{
    FrmGetKalaFixedPrice &f = openImport();
    EXPECT_TRUE(f.windowTitle().isEmpty());
    // Thirteen structure columns and exactly one data row, whose cells hold the mapping.
    EXPECT_EQ(f.Grdstructure->Cols(), 13);
    EXPECT_EQ(f.Grdstructure->Rows(), f.Grdstructure->FixedRows() + 1);
    EXPECT_EQ(f.Grdstructure->TextMatrix(0, 0), QStringLiteral("كد كالا"));
    EXPECT_EQ(f.Grdstructure->TextMatrix(0, 1), QStringLiteral("قيمت كالا"));
    // 890 twips, as near as whole pixels come.
    EXPECT_NEAR(f.Grdstructure->ColWidth(12), 890, 15);
    // The last column is as wide as the first.
    EXPECT_EQ(f.Grdstructure->ColWidth(12), f.Grdstructure->ColWidth(0));

    // Loading before any workbook says what to do first.
    click(f.CVmdFetchData);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("ابتدا فايل اكسل را انتخاب نماييد")});
    boxes.clear();

    chooseWorkbook(book);
    // One dialog has been asked for so far.
    ASSERT_EQ(dialogs.asked().size(), 2 - 1);
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_EQ(dialogs.asked()[0].mode, os::FileDialogRequest::Open);
    // One row for each of the five sheets.
    EXPECT_EQ(f.tablesView()->DataRows(), 5);
    loadSheetNamed(QStringLiteral("Prices$"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.sheetView()->DataRows(), 5);
    // Every structure column offers Blank and the sheet's columns, stored as named, shown trimmed.
    for (int col : {0, 1, 12})
        EXPECT_EQ(f.Grdstructure->ColComboList(col), QStringLiteral("Blank...|#Code ;Code|#Name;Name|#Price;Price")) << col;

    // A cancelled choice changes nothing, not even the grids.
    click(f.CmdShowDialog);
    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(f.workbook().path(), book);
    EXPECT_EQ(f.tablesView()->DataRows(), 5);
    EXPECT_EQ(f.sheetView()->DataRows(), 5);

    // A file that is no workbook: the reader's message, and the grids are cleared.
    const QString notAWorkbook = books->path() + QStringLiteral("/notes.xls");
    // The same name as the reader test's text file; opening it for writing replaces what that test
    // wrote.
    QFile text(notAWorkbook);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    text.close();
    chooseWorkbook(notAWorkbook);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The message shown names the chosen file.
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("notes.xls"))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(f.tablesView()->DataRows(), 0);
    EXPECT_EQ(f.sheetView()->DataRows(), 0);
}

TEST_F(FixedPriceImportTest, TheFillStoresTheMappedRowsOnTheSessionOnly)
{
    FrmGetKalaFixedPrice &f = openImport();
    chooseWorkbook(book);
    loadSheetNamed(QStringLiteral("Prices$"));
    mapColumn(0, QStringLiteral("Code"));
    mapColumn(1, QStringLiteral("Price"));
    mapColumn(2, QStringLiteral("Name"));  // a spare column is no target
    // The cell stores the sheet's column name with its trailing space, as the drop-down list holds
    // it.
    EXPECT_EQ(f.Grdstructure->TextMatrix(1, 0), QStringLiteral("Code "));

    // Traced from Prices: 123/12500 gives "123=12500" and "00123"/"12,500" gives "00123=12500".
    // The row with no code is skipped, and "456" with no price gives "456=0". A second 456 row
    // gives "456=7.5", so a repeated code is stored twice.
    const QStringList expected{QStringLiteral("00123=12500"), QStringLiteral("123=12500"), QStringLiteral("456=0"),
                               QStringLiteral("456=7.5")};
    // Two fills in a row end with the same four rows, so a fill replaces the table instead of
    // adding to it.
    for (int fill = 1; fill <= 2; ++fill) {
        SCOPED_TRACE(fill);
        click(f.CmdInsertData);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(fillRows(), expected) << fillRows().join(u' ').toStdString();
        // The maximum is five sheet rows, counting the skipped one, although only four rows are
        // stored.
        EXPECT_EQ(f.Pbar->maximum(), 5);
        EXPECT_EQ(f.Pbar->value(), 5);
        EXPECT_FALSE(f.Pbar->isVisible());
        EXPECT_EQ(f.fixedPriceView()->DataRows(), 4);
    }
    datalib::FlexGrid &g = *f.fixedPriceView()->FlexGrid();
    // The captions sit in the last fixed row of the view's grid.
    const int header = g.FixedRows() - 1;
    EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("KalaCode"))), QStringLiteral("كد كالا"));
    EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("Price"))), QStringLiteral("قيمت كالا"));

    // Another session does not see the table; closing the window leaves it on this one.
    std::shared_ptr<datalib::Connection> other = open("Vemak");
    // A second session cannot see the #-prefixed temporary table, so the select on it throws.
    EXPECT_THROW(other->Execute(QStringLiteral("SELECT * FROM #KalaFixedPrice")), DbError);
    // The window closes, yet the filled rows stay readable on the warehouse session.
    click(f.CmdInsertDataBase);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(fillRows(), expected);
}

TEST_F(FixedPriceImportTest, AFixedPriceComputationInTheSameSessionReadsTheImportedPrices)
{
    // A product of 2 × the goods coded 123 on its latest structure, produced in 1398/05.
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID) VALUES "
                                       "(900.101, '123', N'ماده 123', 1.101, 1.101), (901.101, '9901', N'محصول 9901', 1.101, 6.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID) VALUES (900.111, 901.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) "
                                       "VALUES (900.111, 900.111, 900.101, 2)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat) "
                                       "VALUES (900.101, 10, 5.101, 3.101, '980510', '980510', 4)"));
    // Ten units of the product come in on a voucher dated 980510, in the year and month the
    // procedure is run for.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                       "VALUES (900.101, 900.101, 901.101, 10)"));
    const auto material = [&] {
        // Each call runs the procedure and reads MavadAvaliyeh plus Other for the product from the
        // newest master row.
        warehouse().Execute(QStringLiteral("exec dbo._Sp_BahayTamamshodeh_Report ?, ?, ?, ?"), {QStringLiteral("98"), QStringLiteral("5"), 1, 3});
        return scalar(QStringLiteral("SELECT MavadAvaliyeh + Other FROM Tsp_BahaytamShodeh WHERE MahsolID = 901.101 AND Bt_MasterID = "
                                     "(SELECT MAX(ID) FROM Tsp_BT_Master)"))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(material(), 0) << "nothing imported yet";
    FrmGetKalaFixedPrice &f = openImport();
    chooseWorkbook(book);
    loadSheetNamed(QStringLiteral("Prices$"));
    mapColumn(0, QStringLiteral("Code"));
    mapColumn(1, QStringLiteral("Price"));
    click(f.CmdInsertData);
    click(f.CmdInsertDataBase);
    // 10 units × 2 of material × 12500, the imported price of code 123, gives 250000.
    EXPECT_DOUBLE_EQ(material(), 10 * 2 * 12500.0);
}

TEST_F(FixedPriceImportTest, ABadRowStopsTheFillAndLeavesNoRows)
{
    FrmGetKalaFixedPrice &f = openImport();
    chooseWorkbook(book);
    const struct {
        const char *sheet;
        const char *message;
    } cases[] = {
        {"BadCode$", "كد كالا در رديف 2 صحيح نيست"},
        {"BadPrice$", "قيمت در رديف 3 صحيح نيست"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        // Rows of an earlier good fill go too: the table holds the last fill only.
        loadSheetNamed(QStringLiteral("Prices$"));
        mapColumn(0, QStringLiteral("Code"));
        mapColumn(1, QStringLiteral("Price"));
        click(f.CmdInsertData);
        // A good fill first, so the refused fill that follows is seen to remove rows already
        // stored.
        ASSERT_EQ(fillRows().size(), 4);

        loadSheetNamed(QString::fromLatin1(c.sheet));
        mapColumn(0, QStringLiteral("Code"));
        mapColumn(1, QStringLiteral("Price"));
        click(f.CmdInsertData);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        boxes.clear();
        // The table, the view and the bar all end empty or hidden after the single message.
        EXPECT_TRUE(fillRows().isEmpty()) << fillRows().join(u' ').toStdString();
        EXPECT_EQ(f.fixedPriceView()->DataRows(), 0);
        EXPECT_FALSE(f.Pbar->isVisible());
    }

    // A sheet without data rows makes an empty table; the bar's maximum is 1 and stays at 0.
    loadSheetNamed(QStringLiteral("Empty$"));
    // The fill of a header-only sheet shows no message.
    click(f.CmdInsertData);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(fillRows().isEmpty());
    EXPECT_EQ(f.Pbar->maximum(), 1);
    EXPECT_EQ(f.Pbar->value(), 0);
}

TEST_F(FixedPriceImportTest, TheScreensTextsRunOnTheEmbeddedSchema)
{
    // The test is skipped when no corpus is present.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const reports::XlsWorkbook workbook(book);
    int ran = 0;
    // Entries of both screens are run in turn, and each failure is traced to its place in the
    // corpus.
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("FrmGetKalaFixedPrice"), QStringLiteral("Frm_Std_BackList")})) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        // Placeholders are filled with the Prices sheet and a row of code 123 with price 12500.
        text.replace(QStringLiteral("{sheet name}"), QStringLiteral("Prices$"))
            .replace(QStringLiteral("{column list}"), QStringLiteral("KalaCode,Price"))
            .replace(QStringLiteral("{value list}"), QStringLiteral(" 123, 12500"));
        ++ran;
        if (text.startsWith(QStringLiteral("SELECT * FROM ["))) {
            EXPECT_EQ(workbook.select(text).recordCount(), 5);
        } else if (entry.kind == u"orderby") {
            // An order-by text is appended to a fixed query on Std_BackList.
            const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT Sal, Mah FROM Std_BackList ORDER BY ") + text);
            ASSERT_GT(rs.recordCount(), 12);
            // Year × 100 + month must not rise from the first row to the second, so the order is
            // newest first; Sal 98 and Mah 5 give 9805.
            EXPECT_GE(rs.rows().value(0, 0).toInt() * 100 + rs.rows().value(0, 1).toInt(),
                      rs.rows().value(1, 0).toInt() * 100 + rs.rows().value(1, 1).toInt());
        } else if (entry.kind == u"select") {
            EXPECT_EQ(warehouse().Execute(text).recordCount(), 1);
        } else {
            // Any other entry runs as a statement; the final check shows one of them stores the
            // 123/12500 row on this session.
            warehouse().Execute(text);
        }
    }
    // Exactly five corpus texts ran.
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(fillRows(), QStringList{QStringLiteral("123=12500")});
}

}  // namespace
