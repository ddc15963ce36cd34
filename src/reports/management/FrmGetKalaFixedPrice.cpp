/*
 * Loads fixed goods prices from an Excel workbook into the temp table #KalaFixedPrice on the
 * warehouse connection. Choosing a .xls file lists its sheets in the first view. Fetching loads
 * the listed sheet into the second view and m_loaded, and offers its field names in both cells of
 * the one-row structure grid. Inserting runs fillTable, which recreates the table and writes each
 * non-empty row in one transaction, then reads the table back into the third view. The steps build
 * on each other: fetching needs a chosen workbook, and inserting needs fetched rows and a mapped
 * code column.
 */
#include "reports/management/FrmGetKalaFixedPrice.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace vemak::reports {

namespace {

const QString kCodeKey = QStringLiteral("KalaCode");
const QString kPriceKey = QStringLiteral("Price");
// The first entry of each structure cell's list. Choosing it means the column is not mapped.
const QString kBlank = QStringLiteral("Blank...");
// The table is made again at every fill with the statement the cost computation expects.
const QString kMakeTable = QStringLiteral(
    "If (Select object_ID('tempdb..#KalaFixedPrice')) is not null  Drop table #KalaFixedPrice Create Table "
    "#KalaFixedPrice  (   KalaCode varchar(10),   Price decimal(18,3), )");
// Parameters are bound in order: the code text, then the price or a null when no price column is
// mapped.
const QString kInsertRow = QStringLiteral("insert into #KalaFixedPrice (KalaCode, Price) values (?, ?)");
const QString kReadTable = QStringLiteral("Select * from #KalaFixedPrice");

constexpr int kCodeDigits = 10;      // KalaCode varchar(10)
// 18 digits of precision minus 3 of scale leave 15 whole digits.
constexpr int kPriceWholeDigits = 15;  // decimal(18,3)

// A null cell and a cell whose text is only whitespace both count as empty.
bool isCellEmpty(const QVariant &cell)
{
    return dbvalue::isNull(cell) || dbvalue::toText(cell).trimmed().isEmpty();
}

// Only these three types take the numeric path in the parsers below. Every other cell type is read
// as text.
bool isNumberCell(const QVariant &cell)
{
    const int type = cell.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
}

// The sheet column a structure cell names: its stored text, none for an empty cell or Blank.
QString mappedColumn(const datalib::FlexGrid &grid, int col)
{
    // The row right after the fixed rows, which is the grid's single editable row.
    const QString name = grid.TextMatrix(grid.FixedRows(), col);
    return name.isEmpty() || name == kBlank ? QString() : name;
}

// Brackets are stripped from both names before comparing, so "[Code]" and "Code" match. Returns -1
// when no field matches.
int sheetColumn(const datalib::Recordset &sheet, const QString &name)
{
    QString wanted = name;
    wanted.remove(u'[').remove(u']');
    for (int i = 0; i < sheet.fieldCount(); ++i) {
        QString column = sheet.fieldName(i);
        if (column.remove(u'[').remove(u']') == wanted)
            return i;
    }
    return -1;
}

}  // namespace

// An empty cell gives an empty code, so the row is skipped; nullopt means the cell is refused. A
// number must be whole, non-negative and below 1e10: 1234.0 gives "1234", while 12.5 is refused.
// Text is converted to Latin digits and must then be 1 to 10 of 0–9. This keeps leading zeros in
// text cells ("00123"), but a numeric cell loses them.
std::optional<QString> fixedPriceCode(const QVariant &cell)
{
    if (isCellEmpty(cell))
        return QString();
    QString digits;
    if (isNumberCell(cell)) {
        const double value = cell.toDouble();
        if (value < 0 || value != std::floor(value) || value >= 1e10)
            return std::nullopt;
        digits = QString::number(qint64(value));
    } else {
        digits = datalib::latinDigits(dbvalue::toText(cell).trimmed());
    }
    if (digits.isEmpty() || digits.size() > kCodeDigits)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return digits;
}

// An empty cell prices at 0. A numeric cell must be finite with a magnitude below 1e15; a double
// goes through fromDouble and an integer is taken exactly. Text is cleaned and parsed. Either way
// the value is rescaled to three places, and then its whole part must fit in 15 digits. For
// example, "1,234.5" becomes 1234.5, then 1234.500, whose whole part "1234" has 4 digits.
std::optional<Decimal> fixedPriceAmount(const QVariant &cell)
{
    if (isCellEmpty(cell))
        return Decimal(0);
    std::optional<Decimal> value;
    if (isNumberCell(cell)) {
        if (!std::isfinite(cell.toDouble()) || std::fabs(cell.toDouble()) >= 1e15)
            return std::nullopt;
        value = cell.typeId() == QMetaType::Double ? Decimal::fromDouble(cell.toDouble()) : Decimal(cell.toLongLong());
    } else {
        QString text = datalib::latinDigits(dbvalue::toText(cell).trimmed());
        // Thousands separators as a sheet shows them: the Latin comma and the Arabic one.
        text.remove(u',').remove(QChar(0x066C));
        // Only plain decimal notation: Decimal::parse would also take an exponent.
        for (const QChar c : text) {
            if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+')
                return std::nullopt;
        }
        value = Decimal::parse(text);
    }
    if (!value)
        return std::nullopt;
    const Decimal rounded = value->rescaled(3);
    // Taking abs before truncating keeps a minus sign out of the digit count.
    QString whole = rounded.abs().truncatedTo(0).toString();
    if (whole.size() > kPriceWholeDigits)
        return std::nullopt;
    return rounded;
}

// Keys are compared case-insensitively on the last fixed row. With no fixed rows, no captions are
// written, but every column still gets the fixed width.
void labelFixedPriceColumns(datalib::FlexGrid &grid)
{
    const int header = grid.FixedRows() - 1;
    for (int col = 0; col < grid.Cols(); ++col) {
        if (header >= 0 && grid.ColKey(col).compare(kCodeKey, Qt::CaseInsensitive) == 0)
            grid.setTextMatrix(header, col, QStringLiteral("كد كالا"));
        else if (header >= 0 && grid.ColKey(col).compare(kPriceKey, Qt::CaseInsensitive) == 0)
            grid.setTextMatrix(header, col, QStringLiteral("قيمت كالا"));
        grid.setColWidth(col, FrmGetKalaFixedPrice::kColumnTwips);
    }
}

// The layout is built top to bottom in the order the user works through it. Each button gets its
// own row followed by a stretch.
FrmGetKalaFixedPrice::FrmGetKalaFixedPrice() : session::ScreenBase("FrmGetKalaFixedPrice", QString())
{
    // Opened over the cost window, which waits for it to close.
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        auto *row = new QHBoxLayout;
        row->addWidget(b);
        row->addStretch(1);
        layout->addLayout(row);
        return b;
    };
    // Adds a grid host that takes the spare height and its navigator below it. Form_Load hands
    // each pair to a view.
    auto gridWithNavigator = [&](QWidget *&grid, QWidget *&navigator, const char *gridName, const char *navName) {
        grid = box(gridName);
        navigator = box(navName);
        layout->addWidget(grid, 1);
        layout->addWidget(navigator);
    };
    CmdShowDialog = button("CmdShowDialog", QStringLiteral("انتخاب فايل اكسل ..."));
    gridWithNavigator(Pic_TableName, PicN_TableName, "Pic_TableName", "PicN_TableName");
    CVmdFetchData = button("CVmdFetchData", QStringLiteral("فراخواني اطلاعات مربوطه از Sheet منتخب"));
    gridWithNavigator(PicG, PicN, "PicG", "PicN");
    Label1 = new QLabel(QStringLiteral("تعريف ساختار"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Grdstructure = new datalib::FlexGrid(this);
    Grdstructure->setObjectName(QStringLiteral("Grdstructure"));
    // Kept short because the grid only holds its fixed row and one editable row.
    Grdstructure->setMaximumHeight(70);
    layout->addWidget(Grdstructure);
    CmdInsertData = button("CmdInsertData", QStringLiteral("درج اطلاعات در ساختار موقت"));
    Pbar = new QProgressBar(this);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    // Hidden until fillTable shows it, and hidden again after the insert.
    Pbar->setVisible(false);
    layout->addWidget(Pbar);
    gridWithNavigator(PicGTemp, PicNTemp, "PicGTemp", "PicNTemp");
    CmdInsertDataBase = button("CmdInsertDataBase", QStringLiteral("ادامه روند چرخه كاري"));
    connect(CmdShowDialog, &QPushButton::clicked, this, [this] { CmdShowDialog_Click(); });
    connect(CVmdFetchData, &QPushButton::clicked, this, [this] { CVmdFetchData_Click(); });
    connect(CmdInsertData, &QPushButton::clicked, this, [this] { CmdInsertData_Click(); });
    connect(CmdInsertDataBase, &QPushButton::clicked, this, [this] { CmdInsertDataBase_Click(); });
    resize(760, 720);
}

FrmGetKalaFixedPrice::~FrmGetKalaFixedPrice()
{
    Form_Unload();
}

void FrmGetKalaFixedPrice::Form_Load()
{
    auto makeView = [this](QWidget *grid, QWidget *navigator) {
        dataview::CXDataView &view = newView();
        view.Init(grid, nullptr, nullptr, navigator, 143);
        view.setEditInGrid(false);
        view.setAccessRight(15);
        return &view;
    };
    // Three read-only views: the workbook's sheet list, the fetched sheet and the filled temp
    // table.
    m_tables = makeView(Pic_TableName, PicN_TableName);
    m_sheet = makeView(PicG, PicN);
    m_fixedPrices = makeView(PicGTemp, PicNTemp);

    datalib::FlexGrid &g = *Grdstructure;
    g.setFixedCols(0);
    g.setEditable(2);
    g.setCols(kStructureCols);
    // A single editable row after the fixed rows. Its column 0 maps the code and column 1 the
    // price, which is how fillTable reads them.
    g.setRows(g.FixedRows() + 1);
    // These keys are what labelFixedPriceColumns matches to write the captions.
    g.setColKey(0, kCodeKey);
    g.setColKey(1, kPriceKey);
    labelFixedPriceColumns(g);
    tuneFrames();
}

void FrmGetKalaFixedPrice::unloadMore()
{
    // Nulled so clearGrids skips views that no longer exist.
    m_tables = nullptr;
    m_sheet = nullptr;
    m_fixedPrices = nullptr;
}

void FrmGetKalaFixedPrice::showMessage(const QString &text)
{
    core::TemplateMsgBox(text);
}

void FrmGetKalaFixedPrice::clearGrids()
{
    // Each live view gets an empty recordset. m_loaded is also reset, so an insert before a new
    // fetch sees zero rows.
    const datalib::Recordset none;
    for (dataview::CXDataView *view : {m_tables, m_sheet, m_fixedPrices}) {
        if (view)
            view->setDataSource(&none);
    }
    m_loaded = datalib::Recordset();
}

void FrmGetKalaFixedPrice::CmdShowDialog_Click()
{
    const QString file = dataview::AskFileName(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), true);
    if (file.isEmpty())
        return;
    // Held in an optional so it can be dropped before the message box appears.
    std::optional<core::Hourglass> hourglass(std::in_place);
    // The old workbook and grids are cleared before opening the new file. m_book is set only after
    // the sheet list was read, so a failed open leaves no workbook chosen.
    m_book = XlsWorkbook();
    clearGrids();
    try {
        const XlsWorkbook chosen(file);
        const datalib::Recordset tables = chosen.tables();
        m_book = chosen;
        m_tables->setDataSource(&tables);
        m_tables->Refresh(false, false);
    } catch (const DbError &e) {
        hourglass.reset();
        showMessage(e.message());
    }
}

void FrmGetKalaFixedPrice::CVmdFetchData_Click()
{
    std::optional<core::Hourglass> hourglass(std::in_place);
    try {
        // Before a workbook was chosen the reader says so; with one chosen, the sheet the
        // table list stands on, as the list names it.
        const QString sheet =
            m_book.isChosen() && m_tables->DataRows() > 0 ? dbvalue::toText(m_tables->Fields()(QStringLiteral("Table_Name")).Value())
                                                          : QString();
        // With an empty sheet name, the statement names no sheet and the reader reports the error
        // shown below.
        const datalib::Recordset loaded = m_book.select(QStringLiteral("SELECT * FROM [") + sheet + u']');
        m_loaded = loaded;
        m_sheet->setDataSource(&loaded);
        m_sheet->Refresh(false, false);
        // Blank comes first, then one entry per sheet field pairing its name with its trimmed
        // form. Both structure cells get the same list, and cells already filled keep their text.
        QString list = kBlank;
        for (int i = 0; i < loaded.fieldCount(); ++i)
            list += QStringLiteral("|#") + loaded.fieldName(i) + u';' + loaded.fieldName(i).trimmed();
        for (int col = 0; col < kStructureCols; ++col)
            Grdstructure->setColComboList(col, list);
    } catch (const DbError &e) {
        hourglass.reset();
        showMessage(e.message());
    }
}

void FrmGetKalaFixedPrice::fillTable()
{
    datalib::Connection &connection = session::warehouseConnection();
    const QString codeColumn = mappedColumn(*Grdstructure, 0);
    const QString priceColumn = mappedColumn(*Grdstructure, 1);
    const int rows = m_loaded.recordCount();
    Pbar->setMinimum(0);
    // The maximum is kept at least 1: with zero rows, a 0-to-0 range would turn the bar into a
    // busy indicator.
    Pbar->setMaximum(rows <= 1 ? 1 : rows);
    Pbar->setValue(0);
    Pbar->setVisible(true);
    Pbar->repaint();
    // The table is recreated before any check. A refused or empty fill therefore leaves an empty
    // table, never the rows of an earlier fill.
    connection.Execute(kMakeTable);
    // An unmapped code column is only refused when there are rows to insert. With no rows the
    // table is just left empty.
    if (codeColumn.isEmpty()) {
        if (rows > 0)
            throw DbError(QStringLiteral("ستون كد كالا در تعريف ساختار مشخص نشده است"));
        return;
    }
    const int code = sheetColumn(m_loaded, codeColumn);
    // With no price mapped, price stays -1 and every row is inserted with a null price.
    const int price = priceColumn.isEmpty() ? -1 : sheetColumn(m_loaded, priceColumn);
    // The code column is checked first, so when both are missing only the code column is reported.
    for (const QString &missing : {code < 0 ? codeColumn : QString(), !priceColumn.isEmpty() && price < 0 ? priceColumn : QString()}) {
        if (!missing.isEmpty())
            throw DbError(QStringLiteral("ستون «%1» در Sheet فراخواني شده نيست").arg(missing.trimmed()));
    }
    const ResultSet &cells = m_loaded.rows();
    // Rows are committed only when commit() is reached. Every refusal below throws before that
    // point.
    datalib::TransactionGuard transaction(connection);
    for (int r = 0; r < rows; ++r) {
        Pbar->setValue(Pbar->value() + 1);
        // Row numbers in the messages count from 1, the first data row of the sheet.
        const std::optional<QString> kalaCode = fixedPriceCode(cells.value(r, code));
        if (!kalaCode)
            throw DbError(QStringLiteral("كد كالا در رديف %1 صحيح نيست").arg(r + 1));
        // Rows with an empty code are skipped, even when they carry a price.
        if (kalaCode->isEmpty())
            continue;
        QVariant amount;
        if (price >= 0) {
            const std::optional<Decimal> value = fixedPriceAmount(cells.value(r, price));
            if (!value)
                throw DbError(QStringLiteral("قيمت در رديف %1 صحيح نيست").arg(r + 1));
            amount = dbvalue::fromDecimal(*value);
        }
        connection.Execute(kInsertRow, {*kalaCode, amount});
    }
    transaction.commit();
}

void FrmGetKalaFixedPrice::CmdInsertData_Click()
{
    // A refusal from the fill is kept. The table is still read back, so the view always shows what
    // the table holds afterwards.
    std::optional<core::Hourglass> hourglass(std::in_place);
    QString refusal;
    try {
        fillTable();
    } catch (const DbError &e) {
        refusal = e.message();
    }
    Pbar->setVisible(false);
    try {
        const datalib::Recordset filled = session::warehouseConnection().Execute(kReadTable);
        m_fixedPrices->setDataSource(&filled);
        m_fixedPrices->Refresh(false, false);
        // The captions are written again on the view's grid after each refresh.
        labelFixedPriceColumns(*m_fixedPrices->FlexGrid());
    } catch (const DbError &e) {
        // When both steps fail, the fill's message wins.
        if (refusal.isEmpty())
            refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        hourglass.reset();
        showMessage(refusal);
    }
}

// Only closes the window. The filled temp table stays on the warehouse connection.
void FrmGetKalaFixedPrice::CmdInsertDataBase_Click()
{
    close();
}

}  // namespace vemak::reports
