/*
 * Chains three views. The pairs view is read only. The goods view is filtered by the two hidden
 * keys of the pairs grid's current row. The parameters view is made a child of the goods view
 * through setParent. Grid_RowColChange compares the grid's row with m_lastRow and rebuilds the
 * goods filter and rereads the goods only when the row has changed; the parameters then follow the
 * goods. filterGoods falls back to a filter that matches nothing whenever either key is missing.
 * unloadMore clears the three pointers so that late grid signals stop at the guards.
 */
#include "planning/Frm_OrderingParameters.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "session/Rights.h"

#include <QLabel>
#include <QVBoxLayout>
#include <optional>

namespace vemak::planning {

namespace {

// Serves both as the parameters' table name and as the key for looking up its access right.
const QString kParameterAccess = QStringLiteral("AproductionParameter");

// The key a cell of the grid's current row holds; nullopt when it holds none.
std::optional<Decimal> currentKey(datalib::FlexGrid &grid, const char *column)
{
    const int col = grid.ColIndex(QString::fromLatin1(column));
    const int row = grid.Row();
    // The row check keeps fixed header rows and out-of-range rows from being read as keys. A
    // column name the grid lacks also gives nullopt.
    if (col < 0 || row < grid.FixedRows() || row >= grid.Rows())
        return std::nullopt;
    return Decimal::parse(grid.TextMatrix(row, col).trimmed());
}

}  // namespace

// The two placeholders are bound in order: warehouse first, then type. filterGoods passes them in
// the same order.
const QString Frm_OrderingParameters::kPairFilter = QStringLiteral(" aKalaVemak.VemakId = ? AND aKalaVemak.NoeVemakId = ?");
// The condition is always false, so the goods query stays valid and returns no rows.
const QString Frm_OrderingParameters::kNoRows = QStringLiteral(" 1 = 2 ");

Frm_OrderingParameters::Frm_OrderingParameters()
    : session::ScreenBase("Frm_OrderingParameters", QStringLiteral("پارامترهاي سفارش دهي جهت توليد"))
{
    Pic_Vemak = box("Pic_Vemak");
    Pic_VemakNav = box("Pic_VemakNav");
    Pic_Kala = box("Pic_Kala");
    Pic_KalaCmd = box("Pic_KalaCmd");
    Pic_KalaNav = box("Pic_KalaNav");
    Pic_Param = box("Pic_Param");
    Pic_ParamCmd = box("Pic_ParamCmd");
    Pic_ParamNav = box("Pic_ParamNav");

    // Three grids of five rows with their bars are taller than the main window's area: the
    // form scrolls.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    // Each section is a caption, then its grid with stretch 2, then a bar holding its command box
    // (stretch 1) and its navigator. The pairs section has no command box because its view is read
    // only.
    const struct {
        const char *label;
        QWidget *grid;
        QWidget *commands;
        QWidget *navigation;
    } parts[] = {{"وماک", Pic_Vemak, nullptr, Pic_VemakNav},
                 {"کالا", Pic_Kala, Pic_KalaCmd, Pic_KalaNav},
                 {"پارامترها", Pic_Param, Pic_ParamCmd, Pic_ParamNav}};
    for (const auto &part : parts) {
        layout->addWidget(new QLabel(QString::fromUtf8(part.label), this));
        layout->addWidget(part.grid, 2);
        auto *bar = new QHBoxLayout;
        if (part.commands)
            bar->addWidget(part.commands, 1);
        bar->addWidget(part.navigation);
        layout->addLayout(bar);
    }
    resize(900, 700);
}

Frm_OrderingParameters::~Frm_OrderingParameters()
{
    Form_Unload();
}

void Frm_OrderingParameters::Form_Load()
{
    const core::SessionState &s = core::session();

    dataview::CXDataView &pairs = newView();
    DV_Vemak = &pairs;
    pairs.Init(Pic_Vemak, nullptr, nullptr, Pic_VemakNav, 200);
    pairs.setViewName(QStringLiteral("Vw_ActiveInventory"));
    pairs.setAccessRight(8);
    pairs.Refresh(false, false);
    // Connected after the first read, so filling the grid does not trigger the goods to reload.
    connect(pairs.FlexGrid(), &datalib::FlexGrid::RowColChange, this, [this] { Grid_RowColChange(); });
    // Starts at 1 when the grid has a data row and at 0 otherwise. For example, with a header and
    // two rows (Rows() == 3), a click on another cell of row 1 reads nothing, while a move to row
    // 2 reloads the goods.
    m_lastRow = pairs.FlexGrid()->Rows() > 1 ? 1 : 0;

    dataview::CXDataView &goods = newView();
    DV_KalaVemak = &goods;
    goods.Init(Pic_Kala, nullptr, Pic_KalaCmd, Pic_KalaNav, 200);
    goods.setTableName(QStringLiteral("AkalaVemak"));
    goods.setAccessRight(15);
    // The goods filter is in place before the fields and before the single Refresh at the end of
    // loading.
    filterGoods();
    for (const char *hidden : {"KalaVemakSN", "VemakID", "NoevemakID"})
        goods.Fields().Add(QString::fromLatin1(hidden), QString(), 1);
    goods.Fields()
        .Add(QStringLiteral("KalaID->{akala.KalaCode + '_' + Akala.Dsc} as KalaDsc"), QStringLiteral("DataCombo Disabled"))
        .setCaption(QStringLiteral("شرح کالا"));

    dataview::CXDataView &rows = newView();
    DV_Parameter = &rows;
    rows.Init(Pic_Param, nullptr, Pic_ParamCmd, Pic_ParamNav, 207);
    rows.setTableName(kParameterAccess);
    rows.setAccessRight(session::GetAccessRight(kParameterAccess));
    rows.setEditInGrid(true);
    // The stored form of today: the six digits yymmdd the date columns hold.
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    datalib::DataViewFields &f = rows.Fields();
    // A new parameter row takes the session's identifier as the default for its key.
    f.Add(QStringLiteral("ProductionParameterSN"), QString(), 1).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("KalavemakID"), QString(), 1);
    datalib::DvField &date = f.Add(QStringLiteral("PPdate"), QStringLiteral("TextBox"), 2);
    date.setCaption(QStringLiteral("تاريخ"));
    date.setDefaultValue(today);
    const struct {
        const char *field;
        const char *caption;
    } quantities[] = {{"SaftyStock", "سطح مطلوب"},     {"SaftyRatio", "ضريب اطمينان"},   {"TransportationPart", "پارت حمل"},
                      {"MinStock", "حداقل موجودي"},     {"MaxStock", "حداکثر موجودي"},
                      {"DayForTransportation", "تعداد روز کسري برنامه حمل"}};
    for (const auto &q : quantities)
        f.Add(QString::fromLatin1(q.field), QStringLiteral("TextBox")).setCaption(QString::fromUtf8(q.caption));
    datalib::DvField &transport = f.Add(QStringLiteral("IsTransportOk"), QStringLiteral("Frame(بلي,خير)"));
    transport.setCaption(QStringLiteral("داراي زمانبندي حمل"));
    // A new row starts with the field set to 1.
    transport.setDefaultValue(1);
    // Who entered the row and when: given on New only, an Edit leaves them as stored.
    datalib::DvField &user = f.Add(QStringLiteral("Insert_userID"), QStringLiteral("TextBox<Disabled>"), 1);
    user.setDefaultValue(s.gUserID);
    user.setLockUpdate(true);
    datalib::DvField &entered = f.Add(QStringLiteral("Insert_Date"), QStringLiteral("TextBox<Disabled>"), 1);
    entered.setDefaultValue(today);
    entered.setLockUpdate(true);
    // Linked only after both views are fully defined, so each goods row the user moves to brings
    // its own parameter rows.
    rows.setParent(&goods);

    // The goods of the first pair, and their parameters with them.
    goods.Refresh(false, false);
}

void Frm_OrderingParameters::filterGoods()
{
    if (!DV_Vemak || !DV_KalaVemak)
        return;
    datalib::FlexGrid &grid = *DV_Vemak->FlexGrid();
    // When the grid has only its header row, no key is read. For example, an empty view gives
    // Rows() == 1, both keys become nullopt, and the goods get " 1 = 2 ".
    const std::optional<Decimal> vemak = grid.Rows() > 1 ? currentKey(grid, "HiddenVemakSn") : std::nullopt;
    const std::optional<Decimal> type = grid.Rows() > 1 ? currentKey(grid, "HiddenNoeVemakSN") : std::nullopt;
    // Both keys are required; a pair with only one of them readable shows no goods.
    if (vemak && type)
        DV_KalaVemak->setSQLWhere(kPairFilter, {dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*type)});
    else
        DV_KalaVemak->setSQLWhere(kNoRows);
}

void Frm_OrderingParameters::Grid_RowColChange()
{
    if (!DV_Vemak || !DV_KalaVemak)
        return;
    datalib::FlexGrid &grid = *DV_Vemak->FlexGrid();
    // With fewer than two rows there is no data row to follow.
    if (grid.Rows() < 2 || grid.Row() == m_lastRow)
        return;
    // The hourglass lasts until the function returns, which covers the goods reload.
    core::Hourglass hourglass;
    // Recorded before the reload, so a repeat signal for the same row returns early.
    m_lastRow = grid.Row();
    filterGoods();
    DV_KalaVemak->Refresh(false, false);
}

void Frm_OrderingParameters::unloadMore()
{
    // After unloading, the guards in filterGoods and Grid_RowColChange make any late grid signal
    // do nothing.
    DV_Vemak = DV_KalaVemak = DV_Parameter = nullptr;
}

}  // namespace vemak::planning
