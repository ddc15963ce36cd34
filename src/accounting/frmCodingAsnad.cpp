/*
 * Maintains the aCodingAsnad rows, which tie a document kind, a warehouse and a goods kind to a
 * code and a side. Form_Load binds the two combos, fills the goods-kind list and builds three
 * views: active warehouses, the goods kinds of the picked warehouse, and the coding rows of the
 * picked warehouse and kind. Moving through the warehouse grid refilters the kinds view, and
 * moving through the kinds grid refilters the coding view. New coding rows take the picked pair as
 * defaults. The group panel registers several kinds at once through SP_DarjCodingAsnad and then
 * shows the rows of those kinds.
 */
#include "accounting/frmCodingAsnad.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::accounting {

using datalib::CmdNew;

const QString frmCodingAsnad::kNoTransaction = QStringLiteral("نوع سند مشخص نشده است");
const QString frmCodingAsnad::kNoCode = QStringLiteral("کد معين را وارد نماييد");
const QString frmCodingAsnad::kNoGoodsKind = QStringLiteral("نوع کالا را مشخص نماييد");

namespace {

// These clauses are never true, so the coding and kinds views open with no rows until a selection
// sets a real filter.
const QString kCodingNoRows = QStringLiteral(" 1 = 2 ");
const QString kKindsNoRows = QStringLiteral(" 1=2");
const QString kKindList = QStringLiteral("SELECT  NoeKalaSn,NoeKalaCode,Dsc From aNoeKala Order by NoeKalaCode");
const QString kTransactionList = QStringLiteral("SELECT TarakoneshID,Dsc From aTarakonesh ORDER BY Tartib");
// The column order vemaksn, Dsc, VemakCode matches the key, display and extra columns bound to
// dcbVemak in Form_Load.
const QString kWarehouseList = QStringLiteral("SELECT vemaksn,Dsc,VemakCode From Avemak where isactive = 1");

// The key in a data cell of a grid: nullopt when the grid has no data row, or the cell is
// blank or holds no key.
std::optional<Decimal> gridKey(const datalib::FlexGrid *grid, int row, int col)
{
    // Rows below FixedRows are headers. A grid whose row count equals its fixed rows, such as 1
    // and 1, has no data, and a current row still inside the header gives no key.
    if (!grid || grid->Rows() <= grid->FixedRows() || row < grid->FixedRows())
        return std::nullopt;
    const QString text = grid->TextMatrix(row, col).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return Decimal::parse(text);
}

// Only row 1, column 1 is tested, so a grid whose first data cell there is blank also counts as
// empty.
bool gridEmpty(const datalib::FlexGrid *grid)
{
    return !gridKey(grid, 1, 1);
}

}  // namespace

// Widgets are found or made by name through core::named. The tab holds the warehouse grid, the
// kinds grid and the group panel at equal stretch, with the coding grid and its command and
// navigation bars below.
frmCodingAsnad::frmCodingAsnad() : session::ScreenBase("frmCodingAsnad", QStringLiteral("کدينگ اسناد "))
{
    setHelpTopic(QStringLiteral("Html\\Coding Asnad.htm"));
    SSTabCoding = core::named<QTabWidget>(this, "SSTabCoding");
    auto *tab = new QWidget;
    PicVemak = box("PicVemak", tab);
    picVemakNoeKala = box("picVemakNoeKala", tab);

    auto *panel = core::named<QWidget>(tab, "picGroupInsert");
    dcbTarakoneshId = core::named<datalib::DataCombo>(panel, "dcbTarakoneshId");
    dcbVemak = core::named<datalib::DataCombo>(panel, "dcbVemak");
    lstNoeKala = core::named<QListWidget>(panel, "lstNoeKala");
    // Multi-selection lets one click of the group button register several goods kinds.
    lstNoeKala->setSelectionMode(QAbstractItemView::MultiSelection);
    CmdSelect0 = core::named<QPushButton>(panel, "CmdSelect0", QStringLiteral("انتخاب همه"));
    CmdSelect1 = core::named<QPushButton>(panel, "CmdSelect1", QStringLiteral("حذف انتخاب"));
    txtCodMoein = core::named<QLineEdit>(panel, "txtCodMoein");
    // The code is at most seven characters, and the key filter accepts digits only.
    txtCodMoein->setMaxLength(7);
    core::installDigitsOnlyKeys(txtCodMoein);
    optBedBes0 = core::named<QRadioButton>(panel, "optBedBes0", QStringLiteral("بدهکار"));
    optBedBes1 = core::named<QRadioButton>(panel, "optBedBes1", QStringLiteral("بستانکار"));
    cmdAddCodingAsnad = core::named<QPushButton>(panel, "cmdAddCodingAsnad", QStringLiteral("ثبت گروهي"));

    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("نوع سند:"), panel), 0, 0);
    grid->addWidget(dcbTarakoneshId, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("وماک :"), panel), 1, 0);
    grid->addWidget(dcbVemak, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("نوع كالا :"), panel), 2, 0);
    grid->addWidget(lstNoeKala, 2, 1, 1, 2);
    grid->addWidget(CmdSelect0, 3, 1);
    grid->addWidget(CmdSelect1, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("کد معين"), panel), 4, 0);
    grid->addWidget(txtCodMoein, 4, 1, 1, 2);
    grid->addWidget(optBedBes0, 5, 1);
    grid->addWidget(optBedBes1, 5, 2);
    grid->addWidget(cmdAddCodingAsnad, 6, 1, 1, 2);

    auto *tabLayout = new QHBoxLayout(tab);
    tabLayout->addWidget(PicVemak, 2);
    tabLayout->addWidget(picVemakNoeKala, 2);
    tabLayout->addWidget(panel, 2);
    SSTabCoding->addTab(tab, QStringLiteral("کدينگ اسناد"));

    picCodingAsnad = box("picCodingAsnad");
    picCommand = box("picCommand");
    picNavigation = box("picNavigation");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommand, 1);
    bottom->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTabCoding, 2);
    layout->addWidget(picCodingAsnad, 3);
    layout->addLayout(bottom);
    resize(900, 640);

    connect(cmdAddCodingAsnad, &QPushButton::clicked, this, [this] { cmdAddCodingAsnad_Click(); });
    connect(CmdSelect0, &QPushButton::clicked, this, [this] { CmdSelect_Click(0); });
    connect(CmdSelect1, &QPushButton::clicked, this, [this] { CmdSelect_Click(1); });
}

frmCodingAsnad::~frmCodingAsnad()
{
    Form_Unload();
}

void frmCodingAsnad::Form_Load()
{
    core::SessionState &s = core::session();
    datalib::Connection &conn = session::warehouseConnection();
    core::CenterForm(this);
    datalib::BindComponent(conn, dcbTarakoneshId, kTransactionList, QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    datalib::BindComponent(conn, dcbVemak, kWarehouseList, QStringLiteral("vemaksn"), QStringLiteral("Dsc"),
                           QStringLiteral("VemakCode"));
    // The flag lets unloadLast unbind the combos only when they were actually bound.
    m_combosBound = true;
    // The list is filled before the views, and its keys are what the group button sends.
    fillNoeKalaList();

    dataview::CXDataView &vemak = newView();
    m_vemak = &vemak;
    vemak.Init(PicVemak, nullptr, nullptr, nullptr, 127);
    vemak.setTableName(QStringLiteral("aVemak"));
    // Only active warehouses that have an Identifier are listed.
    vemak.setSQLWhere(QStringLiteral("aVemak.IsActive = 1 AND aVemak.Identifier IS NOT NULL"));
    vemak.Fields().Add(QStringLiteral("VemakSN"), QString(), s.gSNOption);
    vemak.Fields().Add(QStringLiteral("Dsc"), QString(), 0);
    connect(&vemak, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);

    dataview::CXDataView &kinds = newView();
    m_noeKala = &kinds;
    kinds.Init(picVemakNoeKala, nullptr, nullptr, nullptr, 127);
    kinds.setViewName(QStringLiteral("V_VemakNoeKala"));
    // The kinds view starts with no rows, and Flx_Vemak_RowColChange later sets its filter to the
    // picked warehouse.
    kinds.setSQLWhere(kKindsNoRows);

    dataview::CXDataView &coding = newView();
    m_coding = &coding;
    coding.Init(picCodingAsnad, nullptr, picCommand, picNavigation, 223);
    coding.setTableName(QStringLiteral("aCodingAsnad"));
    coding.setSQLWhere(kCodingNoRows);
    coding.setSQLOrderBy(QStringLiteral("TarakoneshId,NoeKalaID,VemakId"));
    coding.setEditInGrid(true);
    datalib::DataViewFields &f = coding.Fields();
    f.Add(QStringLiteral("CodingSanadSN"), QString(), 1).setCaption(QString());
    // New coding rows take the session's identifier as their CodingSanadSN.
    f(QStringLiteral("CodingSanadSN")).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("TarakoneshId->dsc"), QStringLiteral("DataCombo ")).setCaption(QStringLiteral("نوع سند"));
    // The kind and warehouse columns are disabled in the grid, so a new row gets them only from
    // the defaults that codingCommand sets.
    f.Add(QStringLiteral("NoeKalaID->dsc"), QStringLiteral("DataCombo <Disabled>")).setCaption(QStringLiteral("نوع کالا"));
    f.Add(QStringLiteral("VemakId->dsc"), QStringLiteral("DataCombo <Disabled>")).setCaption(QStringLiteral("وماک"));
    f.Add(QStringLiteral("CodMoein"), QStringLiteral("TextBox")).setCaption(QStringLiteral("کد معين"));
    datalib::DvField &side = f.Add(QStringLiteral("BedBes"), QStringLiteral("Frame(بستانکار,بدهکار)"));
    side.setOptionBase(0);
    // With option base 0, the default 0 picks the first option listed in the frame.
    side.setDefaultValue(0);
    side.setCaption(QStringLiteral("ماهيت حساب"));
    // A direct connection runs codingCommand inside the emit, before the view goes on with the
    // command.
    connect(&coding, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { codingCommand(command, cancel); }, Qt::DirectConnection);

    // The goods kinds follow the warehouse picked above through the selection rules below:
    // the view lists every column of V_VemakNoeKala, none of which the library could take
    // for a link to the warehouse's key.
    vemak.Refresh(false, false);
    coding.Refresh(false, false);
    connect(vemak.FlexGrid(), &datalib::FlexGrid::RowColChange, this, [this] { Flx_Vemak_RowColChange(); });
    connect(kinds.FlexGrid(), &datalib::FlexGrid::RowColChange, this, [this] { FLX_VemakNoeKala_RowColChange(); });
    // One manual call runs the chain for the current warehouse row, replacing the empty starting
    // filters of the kinds and coding views.
    Flx_Vemak_RowColChange();

    tuneFrames();
    setTahomaFonts();
    core::installEnterMovesFocus(this);
}

// Every handler tests these pointers, so a grid signal that arrives after unloading does nothing.
void frmCodingAsnad::unloadLast()
{
    if (m_combosBound) {
        datalib::UnboundComponent(dcbTarakoneshId);
        datalib::UnboundComponent(dcbVemak);
        m_combosBound = false;
    }
    m_coding = nullptr;
    m_noeKala = nullptr;
    m_vemak = nullptr;
}

// m_noeKalaKeys runs parallel to the list rows. A row without a key is left out of both, so list
// item i always has key i.
void frmCodingAsnad::fillNoeKalaList()
{
    lstNoeKala->clear();
    m_noeKalaKeys.clear();
    const datalib::Recordset rs = session::warehouseConnection().Execute(kKindList);
    for (const auto &row : rs.rows().rows) {
        const std::optional<Decimal> key = dbvalue::toDecimal(row.at(0));
        if (!key)
            continue;
        m_noeKalaKeys.append(*key);
        // Each item shows the kind's code and description as "code - dsc".
        lstNoeKala->addItem(dbvalue::toText(row.at(1)) + QStringLiteral(" - ") + dbvalue::toText(row.at(2)));
    }
}

std::optional<Decimal> frmCodingAsnad::currentVemak() const
{
    if (!m_vemak)
        return std::nullopt;
    const datalib::FlexGrid *g = m_vemak->FlexGrid();
    // The warehouse key is read from column 1 of the grid's current row.
    return gridKey(g, g->Row(), 1);
}

std::optional<Decimal> frmCodingAsnad::currentNoeKala() const
{
    if (!m_noeKala)
        return std::nullopt;
    const datalib::FlexGrid *g = m_noeKala->FlexGrid();
    // The goods-kind key is read from column 2 of the kinds grid's current row.
    return gridKey(g, g->Row(), 2);
}

void frmCodingAsnad::Flx_Vemak_RowColChange()
{
    if (!m_noeKala || gridEmpty(m_vemak->FlexGrid()))
        return;
    const std::optional<Decimal> vemak = currentVemak();
    if (!vemak)
        return;
    // The filter is parameterised with the warehouse key. After the refresh, the coding view is
    // refiltered for the kind now current.
    m_noeKala->setSQLWhere(QStringLiteral(" HiddenVemakSN=?"), {dbvalue::fromDecimal(*vemak)});
    m_noeKala->Refresh(false, false);
    FLX_VemakNoeKala_RowColChange();
}

void frmCodingAsnad::FLX_VemakNoeKala_RowColChange()
{
    if (!m_coding || gridEmpty(m_noeKala->FlexGrid()))
        return;
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> kind = currentNoeKala();
    // The coding rows are filtered by both keys, so nothing changes until both are known.
    if (!vemak || !kind)
        return;
    core::Hourglass hourglass;
    m_coding->setSQLWhere(QStringLiteral(" VemakId = ? AND NoeKalaID =  ?"), {dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*kind)});
    m_coding->Refresh(false, false);
}

// Only a new row takes the warehouse and goods kind picked above; an edited row keeps its
// own, whatever pair is picked when it is edited or saved.
void frmCodingAsnad::codingCommand(int command, bool &cancel)
{
    (void)cancel;
    // Only the new-row command is handled, and cancel is never set.
    if (command != CmdNew || !m_coding)
        return;
    const std::optional<Decimal> vemak = currentVemak();
    // When the kinds grid is empty, no kind default is given even if a row pointer remains.
    const std::optional<Decimal> kind = gridEmpty(m_noeKala->FlexGrid()) ? std::nullopt : currentNoeKala();
    // An empty QVariant clears any default left over from an earlier new row.
    m_coding->Fields()(QStringLiteral("VemakId")).setDefaultValue(vemak ? dbvalue::fromDecimal(*vemak) : QVariant());
    m_coding->Fields()(QStringLiteral("NoeKalaID")).setDefaultValue(kind ? dbvalue::fromDecimal(*kind) : QVariant());
}

// Index 0 selects every kind, and any other index clears the selection. The current row is then
// moved to the first item without changing the selection.
void frmCodingAsnad::CmdSelect_Click(int index)
{
    if (index == 0)
        lstNoeKala->selectAll();
    else
        lstNoeKala->clearSelection();
    if (lstNoeKala->count() > 0)
        lstNoeKala->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmCodingAsnad::cmdAddCodingAsnad_Click()
{
    if (!m_coding)
        return;
    // The kind of document must match an entry of its list. Free text typed into the combo is
    // refused here.
    if (!dcbTarakoneshId->MatchedWithList()) {
        os::messageBox(kNoTransaction, 112, QStringLiteral("خطا"));
        dcbTarakoneshId->setFocus();
        return;
    }
    if (txtCodMoein->text().trimmed().isEmpty()) {
        os::messageBox(kNoCode, 112, QStringLiteral("خطا"));
        txtCodMoein->setFocus();
        return;
    }
    // No kind selected: every kind, selected on the screen too.
    if (lstNoeKala->selectedItems().isEmpty())
        lstNoeKala->selectAll();
    QString list;
    QVariantList keys;
    QStringList marks;
    // The loop is bounded by both the list and the key array, so an item without a key is never
    // read past.
    for (int i = 0; i < lstNoeKala->count() && i < m_noeKalaKeys.size(); ++i) {
        if (!lstNoeKala->item(i)->isSelected())
            continue;
        list += QStringLiteral(" , ") + m_noeKalaKeys.at(i).toString();
        keys << dbvalue::fromDecimal(m_noeKalaKeys.at(i));
        marks << QStringLiteral("?");
    }
    // The list is built as " , k1 , k2", and dropping the first two characters leaves " k1 , k2".
    // For keys 5 and 9, " , 5 , 9" becomes " 5 , 9".
    list = list.mid(2);
    // After selectAll, the list can still come out empty only when the list itself has no items.
    if (list.trimmed().isEmpty()) {
        os::messageBox(kNoGoodsKind, os::MbInformation | os::MbRightAlign, QStringLiteral("توجه"));
        lstNoeKala->setFocus();
        return;
    }

    const bool vemakChosen = dcbVemak->MatchedWithList();
    // When no warehouse matches, a default Decimal is passed in its place and the later filter
    // leaves the warehouse out.
    const std::optional<Decimal> vemak = vemakChosen ? dbvalue::toDecimal(dcbVemak->BoundText()) : std::nullopt;
    // Local copies are passed because inOut arguments may be written back by the procedure.
    Decimal identifier = core::session().gIdentifier;
    QString listArg = list;
    try {
        core::Hourglass hourglass;
        session::warehouseConnection().CallSP(
            QStringLiteral("SP_DarjCodingAsnad"),
            {datalib::SpArg::inOut(identifier), datalib::SpArg::in(dbvalue::toText(dcbTarakoneshId->BoundText())),
             datalib::SpArg::in(dbvalue::fromDecimal(vemak.value_or(Decimal()))), datalib::SpArg::inOut(listArg),
             datalib::SpArg::in(txtCodMoein->text()), datalib::SpArg::in(optBedBes0->isChecked() ? 1 : 0)});
    } catch (const DbError &e) {
        // Nothing was written; the grid below still shows what the table holds.
        os::messageBox(e.message(), os::MbCritical, QStringLiteral("خطا"));
    }

    // One placeholder stands for each selected kind, so two kinds give " NoekalaID IN( ? , ? )",
    // with the warehouse key appended when one was chosen. The refresh runs even after a failed
    // call.
    QString where = QStringLiteral(" NoekalaID IN( ") + marks.join(QStringLiteral(" , ")) + u')';
    if (vemak) {
        where += QStringLiteral(" And VemakId=?");
        keys << dbvalue::fromDecimal(*vemak);
    }
    m_coding->setSQLWhere(where, keys);
    m_coding->Refresh(false, false);
}

}  // namespace vemak::accounting
