/*
 * Builds the correction-switch screen: a grid of transaction types beside an editable grid of
 * switches tied to the selected type. Form_Load creates both views and makes the transaction view
 * the switches' parent. zeroEmptySwitch runs on each command click and each validation of the
 * switches view, so an untouched check box is saved as 0. unloadMore drops both view pointers,
 * after which zeroEmptySwitch does nothing.
 */
#include "admin/Frm_ATAllowEdit.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::admin {

Frm_ATAllowEdit::Frm_ATAllowEdit()
    : session::ScreenBase("Frm_ATAllowEdit", QStringLiteral("محدوديت روي  وماک نوع وماک  تراکنش براي اصلاح اسناد وماک"))
{
    PicTarakonesh = box("PicTarakonesh");
    PicTbl = box("PicTbl");
    PicCommand = box("PicCommand");
    PicNavigate = box("PicNavigate");
    // The two grids share the width one to two, and the switches grid takes the larger part.
    auto *grids = new QHBoxLayout;
    grids->addWidget(PicTarakonesh, 1);
    grids->addWidget(PicTbl, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicCommand, 1);
    bottom->addWidget(PicNavigate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);
    resize(900, 560);
}

Frm_ATAllowEdit::~Frm_ATAllowEdit()
{
    Form_Unload();
}

void Frm_ATAllowEdit::Form_Load()
{
    dataview::CXDataView &tarakonesh = newView();
    m_tarakonesh = &tarakonesh;
    tarakonesh.Init(PicTarakonesh, nullptr, nullptr, nullptr, 127);
    tarakonesh.setTableName(QStringLiteral("aTarakonesh"));
    // Only transaction types listed in aTarakonesh_NeedAllowEdit appear, ordered by their ID.
    tarakonesh.setSQLWhere(QStringLiteral("tarakoneshid in(select tarakoneshid from aTarakonesh_NeedAllowEdit)"));
    tarakonesh.setAccessRight(8);
    tarakonesh.setSQLOrderBy(QStringLiteral("tarakoneshID"));
    tarakonesh.Fields().Add(QStringLiteral("TarakoneshID"));
    tarakonesh.Fields().Add(QStringLiteral("Dsc"));

    dataview::CXDataView &switches = newView();
    m_switches = &switches;
    switches.Init(PicTbl, nullptr, PicCommand, PicNavigate, 207);
    switches.setTableName(QStringLiteral("ATAllowEdit"));
    switches.setAccessRight(session::GetAccessRight(QStringLiteral("ATAllowEdit")));
    switches.setEditInGrid(true);
    datalib::DataViewFields &f = switches.Fields();
    f.Add(QStringLiteral("AtAllowEditSn"), QString(), core::session().gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    f.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo")).setComboWhereCondition(QStringLiteral(" Identifier Is Not Null"));
    f.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("TarakoneshID"), QString(), 1);
    f.Add(QStringLiteral("AllowEdit"), QStringLiteral("CheckBox")).setCaption(QStringLiteral("اجازه اصلاح"));
    // Making the transaction view the parent ties the switch rows to the transaction type selected
    // in the other grid.
    switches.setParent(&tarakonesh);
    // Direct connections run zeroEmptySwitch inside the emission, so the empty switch is already 0
    // when the command or the validation goes on.
    connect(&switches, &dataview::CXDataView::CommandClick, this, [this](int, bool &) { zeroEmptySwitch(); },
            Qt::DirectConnection);
    connect(&switches, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &, datalib::ErrorList &) { zeroEmptySwitch(); }, Qt::DirectConnection);

    // The transaction list is read first, then the switches' combo lists are loaded.
    tarakonesh.Refresh(false, false);
    loadLists(switches);
    core::CenterForm(this);
    tuneFrames();
    setTahomaFonts();
}

void Frm_ATAllowEdit::unloadMore()
{
    m_switches = nullptr;
    m_tarakonesh = nullptr;
}

// A check box never clicked holds no value; the switch it stands for is off.
void Frm_ATAllowEdit::zeroEmptySwitch()
{
    // After unloadMore the pointer is null, and a late signal finds nothing to change.
    if (!m_switches)
        return;
    datalib::DvField &allowEdit = m_switches->Fields()(QStringLiteral("AllowEdit"));
    const QVariant v = allowEdit.Value();
    // Both a null value and an empty text count as a box never clicked.
    if (dbvalue::isNull(v) || dbvalue::toText(v).isEmpty())
        allowEdit.setValue(qint64(0));
}

}  // namespace vemak::admin
