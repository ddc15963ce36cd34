/*
 * Builds the goods sub-group picker. The constructor lays out a grid box and a search box whose
 * two buttons run or clear the view's filter. Form_Load makes the view over _V_SubGroup, uses
 * picFilter as its filter area and keeps its FlexGrid. SetData loads the picker on demand and
 * moves the grid to the field's value. m_loaded, m_dv, m_grid and aField are the state these steps
 * share; unloadLast clears the pointers, and the handlers and SelectRowByValue check them first.
 */
#include "basedata/frmPopupStorage.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::basedata {

using namespace datalib;

namespace {

// Every command but Close; laid into the grid box alone, the view offers none of them.
constexpr int kPickerOptions = OptNew | OptEdit | OptDelete | OptPrint | OptFilter | OptFind | OptRefresh;
// The assert keeps the seven flags together at 127, so a changed flag value cannot go unnoticed.
static_assert(kPickerOptions == 127);
// The sub-group's key is the grid's first data column.
constexpr int kKeyColumn = 1;

}  // namespace

frmPopupStorage::frmPopupStorage() : session::ScreenBase("frmPopupStorage", QString())
{
    Frame2 = core::named<QGroupBox>(this, "Frame2", QStringLiteral(" ليست اطلاعات بانك "));
    picGrid = box("picGrid", Frame2);
    auto *list = new QVBoxLayout(Frame2);
    list->addWidget(picGrid);
    Frame4 = core::named<QGroupBox>(this, "Frame4", QStringLiteral("جستجو"));
    picFilter = box("picFilter", Frame4);
    cmdFilter = core::named<QPushButton>(Frame4, "cmdFilter", QStringLiteral("جستجو"));
    cmdUnfilter = core::named<QPushButton>(Frame4, "cmdUnfilter", QStringLiteral("همه اطلاعات"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdFilter);
    buttons->addWidget(cmdUnfilter);
    buttons->addStretch(1);
    auto *search = new QVBoxLayout(Frame4);
    search->addWidget(picFilter);
    search->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame4);
    resize(420, 460);

    // The buttons exist before Form_Load makes the view, so each handler checks m_dv first.
    connect(cmdFilter, &QPushButton::clicked, this, [this] {
        if (m_dv)
            m_dv->FilterCtrl().DoFilter();
    });
    connect(cmdUnfilter, &QPushButton::clicked, this, [this] {
        if (m_dv)
            m_dv->FilterCtrl().UnFilter();
    });
}

frmPopupStorage::~frmPopupStorage()
{
    Form_Unload();
}

void frmPopupStorage::Form_Load()
{
    // The flag is set first, so SetData does not load the picker a second time.
    m_loaded = true;
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    // Only the grid box is passed; there are no details, command or navigation areas.
    dv.Init(picGrid, nullptr, nullptr, nullptr, kPickerOptions);
    dv.setTableName(QStringLiteral("_V_SubGroup"));
    dv.setSQLOrderBy(QStringLiteral("SubGroupName"));
    dv.setLoadPK(false);
    dv.FilterCtrl().setFilterPictureBox(picFilter);
    // The grid is kept for the row lookups in SelectRowByValue and for focus.
    m_grid = dv.FlexGrid();
    dv.Fields().Add(QStringLiteral("SubGroupSN"));
    dv.Fields().Add(QStringLiteral("SubGroupName"));
    dv.Refresh(false, false);
    setTahomaFonts();
    tuneFrames();
}

void frmPopupStorage::SetData(DvField *field)
{
    // A picker that has not been loaded yet is loaded before the field is used.
    if (!m_loaded)
        core::loadScreen(this);
    aField = field;
    SelectRowByValue(aField ? aField->Value() : QVariant(), QString());
}

void frmPopupStorage::SelectRowByValue(const QVariant &value, const QString &text)
{
    (void)text;
    if (!m_grid)
        return;
    // For example, a field holding 7 searches column 1 for "7", starting at the first data row. A
    // null or empty value selects FixedRows(), which is the first data row.
    const QString wanted = dbvalue::isNull(value) ? QString() : dbvalue::toText(value);
    const int row = wanted.isEmpty() ? m_grid->FixedRows() : m_grid->FindRow(wanted, m_grid->FixedRows(), kKeyColumn, false, true);
    // The row found is used only if it lies inside the data rows, so a value that is not found
    // leaves the current row as it was.
    if (row >= m_grid->FixedRows() && row < m_grid->Rows())
        m_grid->setRow(row);
}

void frmPopupStorage::ReturnPopupChoice(const QVariant &value, QString &text)
{
    // Nothing is handed back when there is no field, or when the field has no popup control.
    if (aField && aField->PopupCtrl())
        aField->PopupCtrl()->GetData(value, text);
}

void frmPopupStorage::changeEvent(QEvent *event)
{
    ScreenBase::changeEvent(event);
    // Each time the window becomes active, focus goes to the grid, so it can be used from the
    // keyboard at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_grid)
        m_grid->setFocus();
}

void frmPopupStorage::unloadLast()
{
    // Cleared so the checks elsewhere do not reach a view that has ended.
    m_dv = nullptr;
    m_grid = nullptr;
    aField = nullptr;
}

}  // namespace vemak::basedata
