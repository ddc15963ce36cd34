/*
 * Builds a report of incoming goods over a date range, filtered by four key lists, as either a
 * summary by goods type or a list of special items. Form_Load fills the lists and the goods-group
 * combo and creates the view. Cmd_Ok_Click takes a snapshot of the lists' keys into m_keyTexts and
 * then calls runReport. The view's command click also calls runReport, reusing the last snapshot.
 * runReport follows the checkbox: each branch remakes its session table, calls Sp_SoratKholase
 * with a mode value, points the view at that table and then formats the grid.
 */
#include "receiving/Frm_SoratKholase.h"

#include "core/SessionState.h"
#include "core/ui/DateRangeReport.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::receiving {

namespace {

constexpr int kSummaryViewOptions = 88;
// The mode is the last common argument of Sp_SoratKholase; each value goes with its own session
// table and grid layout.
constexpr qint16 kSummaryMode = 1;
constexpr qint16 kSpecialItemsMode = 2;
constexpr quint32 kSummaryHeaderColour = 15007485;
constexpr quint32 kSummaryTotalColour = 65535;
constexpr int kSummaryRowHeight = 300;
constexpr int kSummaryHeaderHeight = 750;
constexpr qint32 kSummaryErrorFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

// The '#' names are session tables of the connection; the view's SELECTs in the two Run methods
// name them literally, so a rename must change both places.
const QString kSummaryTable = QStringLiteral("#TSoratKholase");
const QString kSpecialItemsTable = QStringLiteral("#TSoratKholaseMavaredKhas");
const QString kSummaryColumns = QStringLiteral(
    "NoeKalaCode varchar(10), NoeKalaDsc varchar(200), aNoekalaRial_VahedeSanjeshDsc varchar(400), "
    "MeghdareVaredeh decimal(35,8), Rial decimal(35,8), RialTotal decimal(35,8), TAX decimal(35,8), "
    "KhalesDaryaft decimal(35,8)");
const QString kSpecialItemsColumns = QStringLiteral(
    "VemakName varchar(100), Tarakonesh varchar(100), Shomareh bigint, TarafeSanad varchar(200), "
    "GorooheKalaName varchar(200), KalaCode varchar(100), KalaName varchar(200), Vahed varchar(50), "
    "MeghdareVaredeh decimal(35,8)");

// The leading bar gives the hidden column 0 an empty caption, and the captions then follow the
// table's columns in order: eight here, nine for special items.
const QString kSummaryHeaders =
    QStringLiteral("|كد نوع كالا|نوع كالا|واحد سنجش|مقدار وارده|في|مبلغ كل|ماليات|خالص دريافتي");
const QString kSpecialItemsHeaders =
    QStringLiteral("|نام وماک |نوع تراكنش|شماره سند|طرف سند|گروه كالا|كد كالا|نام كالا|واحدسنجش|مقدار وارده");

// Widths are looked up by column name, so their order does not matter;
// aNoekalaRial_VahedeSanjeshDsc is not listed and keeps its default width.
const std::pair<const char *, int> kSummaryWidths[] = {
    {"NoeKalaCode", 1000}, {"NoeKalaDsc", 2300}, {"MeghdareVaredeh", 1700}, {"Rial", 1700},
    {"RialTotal", 1700},   {"TAX", 1700},        {"KhalesDaryaft", 1700},
};
const std::pair<const char *, int> kSpecialItemsWidths[] = {
    {"Shomareh", 1000}, {"VemakName", 2100}, {"Tarakonesh", 2000},      {"GorooheKalaName", 1500}, {"KalaCode", 1000},
    {"KalaName", 4000}, {"Vahed", 1100},     {"MeghdareVaredeh", 1000}, {"TarafeSanad", 3000},
};

// Drops the session table when it is there and makes it again, empty.
void remakeSessionTable(datalib::Connection &connection, const QString &table, const QString &columns)
{
    // The table is dropped first because CREATE TABLE fails on a name that already exists, so
    // every run starts from an empty table.
    connection.executeBatch(QStringLiteral("IF Object_ID('Tempdb..%1') IS NOT NULL DROP TABLE %1 "
                                           "CREATE TABLE %1 (%2)")
                                .arg(table, columns));
}

}  // namespace

// The constructor only builds and lays out the widgets; filling them and creating the view wait
// for Form_Load.
Frm_SoratKholase::Frm_SoratKholase() : ScreenBase("Frm_SoratKholase", QStringLiteral("صورتخلاصه كالاي ورودي"))
{
    setHelpTopic(QStringLiteral("Html\\Re Meghdari Sooratkholase Kala Voroodi.htm"));
    auto *filters = core::named<QGroupBox>(this, "Frame1");
    const core::DateRangeBox range = core::makeDateRangeBox(filters);
    TxtFdate = range.from;
    TxtTdate = range.to;
    lstVemak = core::named<dataview::KeyList>(filters, "lstVemak");
    lstVemakType = core::named<dataview::KeyList>(filters, "lstVemakType");
    lstTarakonesh = core::named<dataview::KeyList>(filters, "lstTarakonesh");
    LstNoekala = core::named<dataview::KeyList>(filters, "LstNoekala");
    for (dataview::KeyList *list : {lstVemak, lstVemakType, lstTarakonesh, LstNoekala})
        list->setButtonsVisible(false);
    Dbc_GKala = core::named<datalib::DataCombo>(filters, "Dbc_GKala");
    Chk_Mavaredkhas = core::named<QCheckBox>(filters, "Chk_Mavaredkhas", QStringLiteral("گزارش موارد خاص"));
    Cmd_Ok = core::named<QPushButton>(filters, "Cmd_Ok", QStringLiteral("تاييد"));
    cmdExcel = core::named<QPushButton>(filters, "cmdExcel", QStringLiteral("EXCEL"));
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");

    // Captions go on row 0 and the lists on row 1, one column each; after the loop col is 4, where
    // the side column spans both rows.
    auto *grid = new QGridLayout(filters);
    const std::pair<const char *, dataview::KeyList *> lists[] = {
        {"وماک", lstVemak}, {"نوع وماک ", lstVemakType}, {"نوع تراكنش", lstTarakonesh}, {"نوع كالا", LstNoekala}};
    int col = 0;
    for (const auto &[caption, list] : lists) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), filters), 0, col);
        grid->addWidget(list, 1, col++);
    }
    auto *side = new QVBoxLayout;
    side->addWidget(range.frame);
    side->addWidget(Chk_Mavaredkhas);
    side->addWidget(new QLabel(QStringLiteral("گروه كالا"), filters));
    side->addWidget(Dbc_GKala);
    side->addWidget(Cmd_Ok);
    side->addWidget(cmdExcel);
    side->addStretch(1);
    grid->addLayout(side, 0, col, 2, 1);
    core::layOutFiltersOverGrid(this, filters, PicG, PicC, PicN);
    resize(960, 660);

    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(Chk_Mavaredkhas, &QCheckBox::toggled, this, [this] { Chk_Mavaredkhas_Click(); });
}

Frm_SoratKholase::~Frm_SoratKholase()
{
    Form_Unload();
}

void Frm_SoratKholase::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    // Starts the date range on the current month.
    core::showThisMonth(TxtFdate, TxtTdate);

    const core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // The combo is bound by GorooheKalaCode and shows Name; unloadMore unbinds it.
    datalib::BindComponent(connection, Dbc_GKala,
                           QStringLiteral("SELECT * from VW_aGorooheKala_2  order by Left(GorooheKalaCode,2)  "),
                           QStringLiteral("GorooheKalaCode"), QStringLiteral("Name"));
    const QVariant user = s.gUserID;
    // Only the warehouses linked to the signed-in user are offered.
    lstVemak->fill(connection.Execute(QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE  vemaksn IN(SELECT "
                                                     "vemakid FROM VW_VemakUser WHERE userid = ? )"),
                                      {user}),
                   QStringLiteral("VemakSn"), QStringLiteral("وماک"));
    // Warehouse types are limited to those of this user in the session's current warehouse.
    lstVemakType->fill(connection.Execute(QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT "
                                                         "NoeVemakID FROM vw_anoevemakuser  WHERE UserID = ? AND  VemakID "
                                                         "= ? ) "),
                                          {user, dbvalue::fromDecimal(s.gVemakSN)}),
                       QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    lstTarakonesh->fill(connection, QStringLiteral("select TarakoneshID, Dsc from VW_TarakoneshSn1 order by tartib"),
                        QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    LstNoekala->fill(connection, QStringLiteral("SELECT  NoeKalaSn,Dsc From dbo.V_aNoeKala"), QStringLiteral("NoeKalaSn"),
                     QStringLiteral("Dsc"));

    dataview::CXDataView &v = newView(&connection);
    // m_view stays null until this point, and Cmd_Ok_Click and cmdExcel_Click return early while
    // it is null.
    m_view = &v;
    v.setAccessRight(8);
    v.Init(PicG, nullptr, PicC, PicN, kSummaryViewOptions);
    // The view's command buttons rerun the report with the current checkbox state but with the
    // keys from the last OK click.
    connect(&v, &dataview::CXDataView::AfterCommandClick, this, [this](int) { runReport(); }, Qt::DirectConnection);

    // setChecked(false) emits no toggled signal when the box is already unchecked, so the handler
    // is called directly to set the enabled states.
    Chk_Mavaredkhas->setChecked(false);
    Chk_Mavaredkhas_Click();
    setTahomaFonts();
    tuneFrames();
}

void Frm_SoratKholase::unloadMore()
{
    datalib::UnboundComponent(Dbc_GKala);
}

void Frm_SoratKholase::Chk_Mavaredkhas_Click()
{
    const bool special = Chk_Mavaredkhas->isChecked();
    // Only the special-items run passes the goods group, which is why the combo is enabled only in
    // that mode.
    Dbc_GKala->setEnabled(special);
    LstNoekala->setEnabled(!special);
}

void Frm_SoratKholase::Cmd_Ok_Click()
{
    if (!m_view)
        return;
    core::Hourglass hourglass;
    // The order is warehouse, transaction, warehouse type, goods type, which is not the on-screen
    // order; the procedure's third to sixth arguments follow this order.
    m_keyTexts = {lstVemak->joinedKeys(dataview::KeyListForm::Spaced),
                  lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced),
                  lstVemakType->joinedKeys(dataview::KeyListForm::Spaced),
                  LstNoekala->joinedKeys(dataview::KeyListForm::Spaced)};
    runReport();
}

void Frm_SoratKholase::runReport()
{
    if (Chk_Mavaredkhas->isChecked())
        RunSpecialItems();
    else
        RunIncomingSummary();
}

void Frm_SoratKholase::RunIncomingSummary()
{
    datalib::Connection &connection = session::warehouseConnection();
    try {
        remakeSessionTable(connection, kSummaryTable, kSummaryColumns);
        connection.CallSP(QStringLiteral("Sp_SoratKholase"),
                          {datalib::SpArg::in(TxtFdate->DateString()), datalib::SpArg::in(TxtTdate->DateString()),
                           datalib::SpArg::in(m_keyTexts[0]), datalib::SpArg::in(m_keyTexts[1]),
                           datalib::SpArg::in(m_keyTexts[2]), datalib::SpArg::in(m_keyTexts[3]),
                           datalib::SpArg::in(kSummaryMode, DbType::Int16)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kSummaryErrorFlags, windowTitle());
    }
    m_view->setSQLSelect(QStringLiteral("Select * from #TSoratKholase"));
    m_view->Refresh(false, false);
    FormatSummaryGrid();
    AddSummaryTotals();
}

void Frm_SoratKholase::RunSpecialItems()
{
    datalib::Connection &connection = session::warehouseConnection();
    try {
        remakeSessionTable(connection, kSpecialItemsTable, kSpecialItemsColumns);
        connection.CallSP(QStringLiteral("Sp_SoratKholase"),
                          {datalib::SpArg::in(TxtFdate->DateString()), datalib::SpArg::in(TxtTdate->DateString()),
                           datalib::SpArg::in(m_keyTexts[0]), datalib::SpArg::in(m_keyTexts[1]),
                           datalib::SpArg::in(m_keyTexts[2]), datalib::SpArg::in(m_keyTexts[3]),
                           datalib::SpArg::in(kSpecialItemsMode, DbType::Int16),
                           datalib::SpArg::in(dbvalue::toText(Dbc_GKala->BoundText()).trimmed())});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kSummaryErrorFlags, windowTitle());
    }
    m_view->setSQLSelect(QStringLiteral("Select * from #TSoratKholaseMavaredKhas"));
    m_view->Refresh(false, false);
    FormatSpecialItemsGrid();
}

void Frm_SoratKholase::formatCommon()
{
    // Shared by both layouts: every row gets the row height, then row 0 is set taller and coloured
    // across all columns for the wrapped captions.
    datalib::FlexGrid &g = *m_view->FlexGrid();
    g.setWordWrap(true);
    for (int row = 0; row < g.Rows(); ++row)
        g.setRowHeight(row, kSummaryRowHeight);
    g.setRowHeight(0, kSummaryHeaderHeight);
    if (g.Cols() > 0)
        g.setCell(datalib::FlexGrid::CellBackColor, 0, 0, 0, g.Cols() - 1, kSummaryHeaderColour);
}

void Frm_SoratKholase::FormatSummaryGrid()
{
    datalib::FlexGrid &g = *m_view->FlexGrid();
    formatCommon();
    // A number format is set with column -1 and then cleared for four columns, which leaves it on
    // the total, tax and net columns.
    g.setColFormat(-1, QStringLiteral("#,#.##"));
    for (const char *key : {"NoeKalaCode", "NoeKalaDsc", "MeghdareVaredeh", "Rial"})
        g.setColFormat(g.ColIndex(QString::fromLatin1(key)), QString());
    g.setFormatString(QString(kSummaryHeaders).replace(u'|', u'\t'));
    for (const auto &[key, width] : kSummaryWidths)
        g.setColWidth(g.ColIndex(QString::fromLatin1(key)), width);
    // Column 0 is given width 0, which hides it.
    g.setColWidth(0, 0);
    for (int col = 0; col < g.Cols(); ++col)
        g.setColAlignment(col, datalib::FlexGrid::AlignRightCenter);
    g.setMergeCells(datalib::FlexGrid::MergeFree);
    // Neighbouring rows with the same goods type show its code and description once.
    for (const char *key : {"NoeKalaCode", "NoeKalaDsc"})
        g.setMergeCol(g.ColIndex(QString::fromLatin1(key)), true);
}

void Frm_SoratKholase::AddSummaryTotals()
{
    datalib::FlexGrid &g = *m_view->FlexGrid();
    // When there are no rows past the fixed ones there is nothing to total, and no total row is
    // added.
    if (g.Rows() <= g.FixedRows())
        return;
    g.setSubtotalPosition(0);
    for (const char *key : {"RialTotal", "TAX", "KhalesDaryaft"})
        g.Subtotal(datalib::FlexGrid::SubtotalSum, -1, g.ColIndex(QString::fromLatin1(key)), QStringLiteral("(#.#)"),
                   kSummaryTotalColour);
    // The last row is coloured from column 1 to the last column, which skips the hidden column 0.
    g.setCell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, 1, g.Rows() - 1, g.Cols() - 1, kSummaryTotalColour);
}

void Frm_SoratKholase::FormatSpecialItemsGrid()
{
    datalib::FlexGrid &g = *m_view->FlexGrid();
    formatCommon();
    // Only the quantity column gets the number format in this layout.
    g.setColFormat(g.ColIndex(QStringLiteral("MeghdareVaredeh")), QStringLiteral("#,#.##"));
    g.setFormatString(QString(kSpecialItemsHeaders).replace(u'|', u'\t'));
    for (const auto &[key, width] : kSpecialItemsWidths)
        g.setColWidth(g.ColIndex(QString::fromLatin1(key)), width);
    g.setColWidth(0, 0);
    for (int col = 0; col < g.Cols(); ++col)
        g.setColAlignment(col, datalib::FlexGrid::AlignRightCenter);
    // A document's warehouse, transaction, number and counterparty are drawn once over its rows.
    g.setMergeCells(datalib::FlexGrid::MergeFree);
    for (const char *key : {"VemakName", "Tarakonesh", "Shomareh", "TarafeSanad"})
        g.setMergeCol(g.ColIndex(QString::fromLatin1(key)), true);
}

void Frm_SoratKholase::cmdExcel_Click()
{
    if (!m_view)
        return;
    // Exports the whole grid as the view shows it, in whichever of the two layouts was last run.
    core::exportWholeGrid(this, *m_view->FlexGrid());
}

}  // namespace vemak::receiving
