/*
 * Shows purchase invoices in six read-only viewers arranged as a chain: the invoice grid on top,
 * its duties, side costs and rows on three tabs, and, beside the rows grid, the receipts and costs
 * of the current invoice row. A request enters through ShowFactor_RadifeSanadID, which asks the
 * server for the invoice list, or through ShowFactor_FactorSNs, which binds the list as keys.
 * Either way the top grid is refilled and the row-change handlers are then run by hand. Moving the
 * current row in the top grid or the rows grid refilters the grids below it by the Hidden... key
 * read from that row. Form_Load must run before any request, since the viewers are created there,
 * and m_refilling keeps the grids' own row events quiet while a refill runs.
 */
#include "valuation/frmVFactorFormV.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::valuation {

const QString frmVFactorFormV::kCaption = QStringLiteral("نمايش فاكتور");
const QString frmVFactorFormV::kBadList = QStringLiteral("فهرست شماره هاي فاكتور درست نيست");

namespace {

// A filter no row can satisfy. It is used when there are no keys to bind, so the top grid comes
// back empty rather than unfiltered.
constexpr char kNoRows[] = "1<>1";

// Wraps a grid, and its navigation bar when one is given, in a titled group box. The grid takes
// the stretch, so the bar keeps its own height.
QGroupBox *frameOf(QWidget *parent, const char *name, const QString &title, QWidget *grid, QWidget *navigation = nullptr)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(grid, 1);
    if (navigation)
        layout->addWidget(navigation);
    return frame;
}

}  // namespace

// Builds only the widgets; the viewers are created in Form_Load. The top frame and the tabs share
// the height 2 to 3, and on the rows tab the rows grid and the per-row frames share the width 3 to
// 2.
frmVFactorFormV::frmVFactorFormV() : ScreenBase("frmVFactorFormV", kCaption)
{
    picGFactor = box("picGFactor");
    PicNFactor = box("PicNFactor");
    sstChilds = new QTabWidget(this);
    sstChilds->setObjectName(QStringLiteral("sstChilds"));

    auto *avarez = new QWidget(sstChilds);
    picGFactorAvarez = box("picGFactorAvarez", avarez);
    picNFactorAvarez = box("picNFactorAvarez", avarez);
    auto *avarezLayout = new QVBoxLayout(avarez);
    avarezLayout->addWidget(picGFactorAvarez, 1);
    avarezLayout->addWidget(picNFactorAvarez);

    auto *hazineh = new QWidget(sstChilds);
    picGFactorHazineh = box("picGFactorHazineh", hazineh);
    picNFactorHazineh = box("picNFactorHazineh", hazineh);
    auto *hazinehLayout = new QVBoxLayout(hazineh);
    hazinehLayout->addWidget(picGFactorHazineh, 1);
    hazinehLayout->addWidget(picNFactorHazineh);

    auto *rows = new QWidget(sstChilds);
    PicGFactorHa = box("PicGFactorHa", rows);
    picNFactorHa = box("picNFactorHa", rows);
    picGFactorXSanad = box("picGFactorXSanad", rows);
    picGFactorHaAmaliat = box("picGFactorHaAmaliat", rows);
    auto *rowsGrid = new QVBoxLayout;
    rowsGrid->addWidget(PicGFactorHa, 1);
    rowsGrid->addWidget(picNFactorHa);
    auto *perRow = new QVBoxLayout;
    perRow->addWidget(frameOf(rows, "fraXSanad", QStringLiteral(" رسيدهاي وماک  هر رديف فاکتور"), picGFactorXSanad), 1);
    perRow->addWidget(frameOf(rows, "fraAmaliat", QStringLiteral(" هزينه هاي هر رديف فاکتور "), picGFactorHaAmaliat), 1);
    auto *rowsLayout = new QHBoxLayout(rows);
    rowsLayout->addLayout(rowsGrid, 3);
    rowsLayout->addLayout(perRow, 2);

    sstChilds->addTab(avarez, QStringLiteral("عوارض"));
    sstChilds->addTab(hazineh, QStringLiteral("هزينه هاي جانبي"));
    sstChilds->addTab(rows, QStringLiteral("رديفهاي فاكتور"));
    // Opens on the invoice-rows tab (index 2), whose per-row grids follow the rows grid.
    sstChilds->setCurrentIndex(2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frameOf(this, "fraFactor", QString(), picGFactor, PicNFactor), 2);
    layout->addWidget(sstChilds, 3);
    resize(760, 560);
}

frmVFactorFormV::~frmVFactorFormV()
{
    Form_Unload();
}

std::unique_ptr<dataview::CXViewer> frmVFactorFormV::makeViewer(QWidget *grid, QWidget *navigation, const char *view)
{
    auto viewer = dataview::NewXViewer(session::warehouseConnection());
    viewer->Init(grid, navigation);
    viewer->setViewName(QString::fromLatin1(view));
    return viewer;
}

void frmVFactorFormV::Form_Load()
{
    m_vFactor = makeViewer(picGFactor, PicNFactor, "Dededizer.Dbo.vw_FactorFormV_Factor");
    m_vFactorHa = makeViewer(PicGFactorHa, picNFactorHa, "Dededizer.Dbo.vw_FactorFormV_FactorHa");
    m_vFactorHazineh = makeViewer(picGFactorHazineh, picNFactorHazineh, "Dededizer.Dbo.vw_FactorFormV_FactorHazineh");
    m_vFactorAvarez = makeViewer(picGFactorAvarez, picNFactorAvarez, "Dededizer.Dbo.vw_FactorFormV_FactorAvarez");
    // The two per-row grids get no navigation bar, so their frames hold the grid alone.
    m_vFactorHaXSanad = makeViewer(picGFactorXSanad, nullptr, "Dededizer.Dbo.vw_FactorFormV_FactorHaXSanad");
    m_vFactorHaAmaliat = makeViewer(picGFactorHaAmaliat, nullptr, "Dededizer.Dbo.vw_FactorFormV_FactorHaAmaliat");

    datalib::FlexGrid *flxFactor = m_vFactor->FlexGrid();
    datalib::FlexGrid *flxFactorHa = m_vFactorHa->FlexGrid();
    // While a grid is refilled its own row events wait: the refill runs the chain once itself.
    connect(flxFactor, &datalib::FlexGrid::RowColChange, this, [this] {
        if (!m_refilling)
            flxFactor_RowColChange();
    });
    connect(flxFactor, &datalib::FlexGrid::AfterRowColChange, this, [this](int oldRow, int oldCol, int newRow, int newCol) {
        if (!m_refilling)
            flxFactor_AfterRowColChange(oldRow, oldCol, newRow, newCol);
    });
    connect(flxFactorHa, &datalib::FlexGrid::RowColChange, this, [this] {
        if (!m_refilling)
            flxFactorHa_RowColChange();
    });
    connect(flxFactorHa, &datalib::FlexGrid::AfterRowColChange, this, [this](int oldRow, int oldCol, int newRow, int newCol) {
        if (!m_refilling)
            flxFactorHa_AfterRowColChange(oldRow, oldCol, newRow, newCol);
    });
    // Only these four viewers report their commands to the manifest; the side-cost and receipt
    // viewers are left out.
    for (dataview::CXViewer *v : {m_vFactor.get(), m_vFactorHa.get(), m_vFactorAvarez.get(), m_vFactorHaAmaliat.get()})
        connect(v, &dataview::CXViewer::AfterCommandClick, this, [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); });

    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

void frmVFactorFormV::unloadLast()
{
    // Each slot is checked before Done, so unloading a window whose Form_Load never ran does
    // nothing; reset then frees the viewer.
    for (auto *viewer : {&m_vFactor, &m_vFactorHa, &m_vFactorAvarez, &m_vFactorHazineh, &m_vFactorHaXSanad, &m_vFactorHaAmaliat}) {
        if (*viewer)
            (*viewer)->Done();
        viewer->reset();
    }
}

void frmVFactorFormV::ShowFactor_RadifeSanadID(const QVariant &vRadifeSanadID)
{
    const std::optional<Decimal> key = dbvalue::toDecimal(vRadifeSanadID);
    // A null, non-numeric, zero or negative key leaves the window as it was, and the server is not
    // called.
    if (!key || *key <= Decimal())
        return;
    QString list;
    try {
        // The procedure returns the row's comma-separated invoice keys through its out argument.
        // That text is then parsed like any list given to ShowFactor_FactorSNs.
        session::warehouseConnection().CallSP(QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"),
                                              {datalib::SpArg::in(dbvalue::fromDecimal(*key), DbType::Decimal),
                                               datalib::SpArg::out(list)});
    } catch (const DbError &e) {
        // The list stays empty: the grids show no invoice, as for a row without one.
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, kCaption);
        list.clear();
    }
    ShowFactor_FactorSNs(list);
}

void frmVFactorFormV::ShowFactor_FactorSNs(const QString &vInFactorsSN)
{
    core::loadScreen(this);
    m_filterFactorSNs = vInFactorsSN;
    // The keys are bound one by one; a list that holds anything else shows nothing.
    static const QRegularExpression keyPattern(QStringLiteral("^[0-9]{1,15}(\\.[0-9]{1,3})?$"));
    QStringList marks;
    QVariantList keys;
    bool wellFormed = true;
    // A blank list skips the loop, so it shows no invoice and no message.
    if (!m_filterFactorSNs.trimmed().isEmpty()) {
        for (const QString &part : m_filterFactorSNs.split(u',')) {
            const QString text = part.trimmed();
            // Each part must be 1 to 15 digits with at most 3 decimals. "12, 13.5" binds 12 and
            // 13.5, while "12,,13" or "12,-3" fails on its second part and rejects the whole list.
            const std::optional<Decimal> key = keyPattern.match(text).hasMatch() ? Decimal::parse(text) : std::nullopt;
            if (!key) {
                wellFormed = false;
                break;
            }
            marks << QStringLiteral("?");
            keys << dbvalue::fromDecimal(*key);
        }
    }
    if (!wellFormed) {
        marks.clear();
        keys.clear();
        core::TemplateMsgBox(kBadList, os::MbCritical | os::MbRightAlign, kCaption);
    }
    if (marks.isEmpty())
        m_vFactor->setSQLWhere(QString::fromLatin1(kNoRows));
    else
        m_vFactor->setSQLWhere(QStringLiteral("HiddenFactorSN IN (%1)").arg(marks.join(u',')), keys);
    // The refill runs with row events held back, so the chain is run here once. The key of the new
    // current row is read, and oldRow -1 differs from newRow 0, which forces the grids below to be
    // refiltered.
    refill(*m_vFactor);
    flxFactor_RowColChange();
    flxFactor_AfterRowColChange(-1, 0, 0, 0);
}

Decimal frmVFactorFormV::keyOfCurrentRow(dataview::CXViewer &viewer, const QString &column)
{
    datalib::FlexGrid *grid = viewer.FlexGrid();
    // A grid holding only its header rows (Rows equal to FixedRows) has no data row, so the key is
    // 0. A missing column or a cell that does not parse also gives 0.
    if (!grid || grid->Rows() <= grid->FixedRows())
        return Decimal();
    const int col = grid->ColIndex(column);
    if (col < 0)
        return Decimal();
    return Decimal::parse(grid->TextMatrix(grid->Row(), col).trimmed()).value_or(Decimal());
}

void frmVFactorFormV::refill(dataview::CXViewer &viewer)
{
    // Only the outermost refill clears the flag. A refill started while another is running leaves
    // events held until the first one returns.
    const bool outer = !m_refilling;
    m_refilling = true;
    viewer.Refresh();
    if (outer)
        m_refilling = false;
}

void frmVFactorFormV::filterBy(dataview::CXViewer &viewer, const char *column, const Decimal &key)
{
    // Replaces the viewer's whole filter with one bound key; the column name is spliced in as
    // text.
    viewer.setSQLWhere(QStringLiteral("%1 = ?").arg(QString::fromLatin1(column)), {dbvalue::fromDecimal(key)});
    refill(viewer);
}

void frmVFactorFormV::flxFactor_RowColChange()
{
    m_factorKey = keyOfCurrentRow(*m_vFactor, QStringLiteral("HiddenFactorSN"));
}

void frmVFactorFormV::flxFactor_AfterRowColChange(int oldRow, int, int newRow, int)
{
    // A move within the same row, where only the column changed, leaves the grids below as they
    // are.
    if (oldRow == newRow)
        return;
    // Each grid is filtered whatever became of the one before; a failure is reported by the
    // data library for its own grid.
    filterBy(*m_vFactorHa, "HiddenFactorID", m_factorKey);
    // The rows grid was refilled with its events held, so its key and its two per-row grids are
    // updated here, before the duties and side costs are filtered.
    flxFactorHa_RowColChange();
    flxFactorHa_AfterRowColChange(-1, 0, 0, 0);
    filterBy(*m_vFactorAvarez, "HiddenFactorID", m_factorKey);
    filterBy(*m_vFactorHazineh, "HiddenFactorID", m_factorKey);
}

void frmVFactorFormV::flxFactorHa_RowColChange()
{
    m_factorHaKey = keyOfCurrentRow(*m_vFactorHa, QStringLiteral("HiddenFactorHaSN"));
}

void frmVFactorFormV::flxFactorHa_AfterRowColChange(int oldRow, int, int newRow, int)
{
    if (oldRow == newRow)
        return;
    filterBy(*m_vFactorHaAmaliat, "HiddenFactorHaID", m_factorHaKey);
    filterBy(*m_vFactorHaXSanad, "HiddenFactorHaID", m_factorHaKey);
}

}  // namespace vemak::valuation
