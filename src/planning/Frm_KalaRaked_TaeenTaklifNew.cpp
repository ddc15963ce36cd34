/*
 * Screen for settling the idle-goods notices of the session's warehouse: a notices view over
 * aKalaRaked with a child view of their goods rows, a state frame, and a box that hides final
 * notices. Dv_m points at the notices view from Form_Load until unloadMore clears it, and every
 * handler returns early while it is null. A notice saved with Status2 4 is checked twice. The Save
 * command cancels with a message, and the store hook locks the goods rows, asks
 * sp_CanChange_Status2KalaRaked again and throws to refuse the write.
 */
#include "planning/Frm_KalaRaked_TaeenTaklifNew.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::planning {

const QString Frm_KalaRaked_TaeenTaklifNew::kCannotFinalise =
    QStringLiteral("وضعيت اطلاعيه مورد نظر قابل نهايي شدن نميباشد.") + QStringLiteral("\n\n") +
    QStringLiteral("براي نهايي كردن (بستن) يك اطلاعيه ، تمامي رديفهاي كالايي آن اطلاعيه ميبايست تعيين تكليف شده باشند.");
const QString Frm_KalaRaked_TaeenTaklifNew::kCannotFinaliseTitle = QStringLiteral("امكان نهايي كردن وجود ندارد.");
const QString Frm_KalaRaked_TaeenTaklifNew::kNoStateRole = QStringLiteral("شما مجاز به تغيير وضعيت اطلاعيه نميباشيد.");

// picGM, picDM, picCM and picNM are handed in that order to the notices view's Init in Form_Load.
// The hide box starts checked, so the first load already leaves out final notices.
Frm_KalaRaked_TaeenTaklifNew::Frm_KalaRaked_TaeenTaklifNew()
    : KalaRakedDecision("Frm_KalaRaked_TaeenTaklifNew", QStringLiteral("تعيين تكليف كالاهاي راكد"))
{
    auto *top = new QWidget(this);
    picGM = box("picGM", top);
    picCM = box("picCM", top);
    picNM = box("picNM", top);
    picDM = box("picDM", top);
    fraStatus = core::optionFrame(picDM, "fraStatus", QStringLiteral("وضعيت"));
    // "موقت" keeps the first place of the state and is never offered here.
    optMovaghat = core::addOption(fraStatus, "optMovaghat", QStringLiteral("موقت"));
    optMovaghat->setVisible(false);
    optMovaghat->setEnabled(false);
    optTaeenTaklif = core::addOption(fraStatus, "optTaeenTaklif", QStringLiteral("تعيين تكليف"));
    auto *details = new QHBoxLayout(picDM);
    details->addWidget(fraStatus);
    details->addStretch(1);
    chkHideFinal = core::named<QCheckBox>(top, "chkHideFinal", QStringLiteral("عدم نمايش اطلاعيهاي نهايي شده"));
    chkHideFinal->setChecked(true);
    auto *bar = new QHBoxLayout;
    bar->addWidget(picCM, 1);
    bar->addWidget(chkHideFinal);
    bar->addWidget(picNM);
    auto *grid = new QHBoxLayout;
    grid->addWidget(picGM, 1);
    grid->addWidget(picDM);
    auto *layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addLayout(grid, 1);
    layOut(top);
    connect(chkHideFinal, &QCheckBox::clicked, this, [this] { chkHideFinal_Click(); });
}

Frm_KalaRaked_TaeenTaklifNew::~Frm_KalaRaked_TaeenTaklifNew()
{
    Form_Unload();
}

void Frm_KalaRaked_TaeenTaklifNew::Form_Load()
{
    const core::SessionState &s = core::session();
    m_vemak = s.gVemakSN;
    core::CenterForm(this);
    readRoles();

    dataview::CXDataView &notices = newView();
    // Dv_m must be set before setNoticeFilter, which writes the filter through it.
    Dv_m = &notices;
    notices.Init(picGM, picDM, picCM, picNM, 138);
    notices.setTableName(QStringLiteral("aKalaRaked"));
    notices.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaRaked")));
    notices.setEditInGrid(true);
    setNoticeFilter();
    // Joins aKalaRakedStatus under the alias Status2 on StatusCode; the description field added
    // below reads through that alias.
    notices.AddJoin(QStringLiteral("aKalaRaked"), 1, QStringLiteral("aKalaRakedStatus"), QStringLiteral("Status2"), QStringLiteral("StatusCode"));
    datalib::DataViewFields &nf = notices.Fields();
    nf.Add(QStringLiteral("akalaRakedSn"), QString(), s.gSNOption);
    nf.Add(QStringLiteral("Shomare"), QStringLiteral("TextBox"));
    nf.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo"));
    nf.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    nf.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    datalib::DvField &status = nf.Add(QStringLiteral("Status"), fraStatus, 1);
    // Option values count from 0 in the order the options were added, so the hidden optMovaghat
    // stands for 0 and optTaeenTaklif for 1.
    status.setOptionBase(0);
    nf.Add(QStringLiteral("Status2->Status_Dsc"), QStringLiteral("DataCombo")).setComboOrderBy(QStringLiteral("StatusCode"));
    // The notice's number, warehouse, type and date are never written back from the grid.
    for (const char *fixed : {"Shomare", "VemakID", "NoeVemakID", "Date"})
        nf(QString::fromLatin1(fixed)).setLockUpdate(true);
    connect(&notices, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool fetched) {
                if (Dv_m)
                    Dv_m->setCommandEnabled(datalib::CmdEdit, fetched && Status2);
            },
            Qt::DirectConnection);
    connect(&notices, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { noticeCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&notices, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    notices.setStoreCheck([this](const datalib::StoreHookCall &call) { noticeStored(call); });

    dataview::CXDataView &rows = makeRowView();
    datalib::DataViewFields &rf = rows.Fields();
    addRowFields(rf, true);
    rows.setParent(&notices);

    buildOpinions();
    notices.Refresh(false, false);

    SSTab1->setCurrentIndex(1);
    setTahomaFonts();
    tuneFrames();
}

void Frm_KalaRaked_TaeenTaklifNew::setNoticeFilter()
{
    // Keeps this warehouse's notices with Status 1. With the box checked, Status2 4 is left out;
    // with it cleared, -1 is compared instead, so final notices show too. A null Status2 fails the
    // <> test in SQL either way.
    Dv_m->setSQLWhere(QStringLiteral(" VemakID = ?  AND Status = 1 And Status2  <> ?"),
                      {dbvalue::fromDecimal(m_vemak), chkHideFinal->isChecked() ? 4 : -1});
}

void Frm_KalaRaked_TaeenTaklifNew::chkHideFinal_Click()
{
    if (!Dv_m)
        return;
    core::Hourglass wait;
    setNoticeFilter();
    Dv_m->Refresh(false, false);
}

bool Frm_KalaRaked_TaeenTaklifNew::rowEditable(const datalib::FieldValues &row)
{
    // Example: CloseRecord 4 on the row, or Status2 4 on the notice, makes the row read-only; a
    // missing or null value counts as open.
    const QVariant closed = row.contains(QStringLiteral("CloseRecord")) ? row.value(QStringLiteral("CloseRecord")) : QVariant();
    const bool isClosed = !dbvalue::isNull(closed) && closed.toInt() == 4;
    const QVariant state = Dv_m ? Dv_m->Fields()(QStringLiteral("Status2")).Value() : QVariant();
    return !isClosed && !(!dbvalue::isNull(state) && state.toInt() == 4);
}

bool Frm_KalaRaked_TaeenTaklifNew::noticeMayBeFinal(const QVariant &notice) const
{
    QVariant may;
    // Nothing is caught here, so a DbError reaches noticeCommand or noticeStored. A null output
    // reads as false, so the notice is refused.
    core::session().gConnection->CallSP(QStringLiteral("dbo.sp_CanChange_Status2KalaRaked"),
                                        {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::out(may)});
    return may.toBool();
}

void Frm_KalaRaked_TaeenTaklifNew::noticeCommand(int command, bool &cancel)
{
    if (command != datalib::CmdSave || !Dv_m)
        return;
    datalib::DataViewFields &f = Dv_m->Fields();
    const QVariant state = f(QStringLiteral("Status2")).Value();
    // Only a save that sets the state to 4 is checked; other states and other commands pass
    // through.
    if (dbvalue::isNull(state) || state.toInt() != 4)
        return;
    if (!noticeMayBeFinal(f(QStringLiteral("akalaRakedSn")).Value())) {
        os::messageBox(kCannotFinalise, os::MbInformation | os::MbRightAlign | os::MbRtlReading, kCannotFinaliseTitle);
        cancel = true;
    }
}

void Frm_KalaRaked_TaeenTaklifNew::noticeStored(const datalib::StoreHookCall &call)
{
    // Checked before the state, so without the role every store of a notice fails, whatever it
    // writes.
    if (!Status2)
        throw DbError(kNoStateRole);
    const QVariant state = call.writtenValue(QStringLiteral("Status2"));
    if (dbvalue::isNull(state) || state.toInt() != 4)
        return;
    // The goods rows the server's answer counts, and the range a new one would take, are held
    // to the commit: a row reopened meanwhile waits instead of landing under a final notice.
    core::session().gConnection->readForUpdate(QStringLiteral("aKalaRakedHA"), QStringLiteral("COUNT(*)"),
                                               QStringLiteral("KalaRakedID = ?"), {call.key});
    // Throwing refuses the write, since the rows may have changed after the Save-time check
    // passed.
    if (!noticeMayBeFinal(call.key))
        throw DbError(kCannotFinalise);
}

void Frm_KalaRaked_TaeenTaklifNew::unloadMore()
{
    // The base unload runs first; Dv_m is cleared afterwards, so handlers that fire later return
    // early.
    KalaRakedDecision::unloadMore();
    Dv_m = nullptr;
}

}  // namespace vemak::planning
