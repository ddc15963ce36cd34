#include "accounting/FrmSendAsnadMali.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"

#include <QVBoxLayout>

namespace vemak::accounting {

const QString FrmSendAsnadMali::kCaption = QStringLiteral("اسناد ارسال شده به حسابداري");

FrmSendAsnadMali::FrmSendAsnadMali() : ScreenBase("FrmSendAsnadMali", kCaption)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box("Pic1"), 1);
    layout->addWidget(box("Pic3"));
    layout->addWidget(box("Pic2"));
    // No size of its own would leave the window as small as an empty grid: the list's eight
    // columns and a page of links.
    resize(900, 480);
}

FrmSendAsnadMali::~FrmSendAsnadMali()
{
    Form_Unload();
}

void FrmSendAsnadMali::Form_Load()
{
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(findChild<QWidget *>(QStringLiteral("Pic1")), nullptr, findChild<QWidget *>(QStringLiteral("Pic3")),
            findChild<QWidget *>(QStringLiteral("Pic2")), 204);
    dv.setTableName(QStringLiteral("atblasnadmali"));
    // Every stored link is listed, so each can be found and freed: a link of a whole document
    // (no row), of a receipt sent without an invoice or of a document without a counterparty
    // joins nothing on that side and shows blanks there, so every join keeps the link.
    constexpr int keepLink = 1;
    dv.AddJoin(QStringLiteral("atblasnadmali"), keepLink, QStringLiteral("asanad"), QStringLiteral("sanadid"), QStringLiteral("sanadsn"));
    dv.AddJoin(QStringLiteral("atblasnadmali"), keepLink, QStringLiteral("aradifesanad"), QStringLiteral("radifesanadid"),
               QStringLiteral("radifesanadsn"));
    dv.AddJoin(QStringLiteral("atblasnadmali"), keepLink, QStringLiteral("vw_tfactor"), QStringLiteral("factorsn"), QStringLiteral("factorsn"));
    dv.AddJoin(QStringLiteral("aradifesanad"), keepLink, QStringLiteral("akala"), QStringLiteral("kalaid"), QStringLiteral("kalasn"));
    dv.AddJoin(QStringLiteral("asanad"), keepLink, QStringLiteral("atarafesanad"), QStringLiteral("tarafesanadid"), QStringLiteral("tarafesanadsn"));
    dv.AddJoin(QStringLiteral("atblasnadmali"), 1, QStringLiteral("vw_Asnadmali"), QStringLiteral("accountid"), QStringLiteral("uniqueid"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("AsnadErsalSN"), QString(), 1);
    f.Add(QStringLiteral("accountid"), QString(), 1);
    f.Add(QStringLiteral("accountid->Acc_Doc_Temp_no as سند موقت مالي"));
    f.Add(QStringLiteral("accountid->acc_doc_no as سند مالي "));
    f.Add(QStringLiteral("sanadid->shomareh"));
    f.Add(QStringLiteral("aradifesanad.kalaid"), QString(), 1);
    f.Add(QStringLiteral("akala.kalasn"), QString(), 1);
    f.Add(QStringLiteral("akala.kalacode"));
    f.Add(QStringLiteral("akala.dsc "));
    f.Add(QStringLiteral("factorsn->factorno as شماره فاكتور "));
    f.Add(QStringLiteral("atarafesanad.tarafesanadsn"), QString(), 1);
    f.Add(QStringLiteral("atarafesanad.dsc"));
    // A document whose last link goes is no longer handed to accounting: it returns to the
    // finance state a preview takes (1), in the delete's own transaction.
    dv.setStoreHook([](const datalib::StoreHookCall &call) {
        if (call.kind != datalib::StoreKind::Delete)
            return;
        const QVariant sanad = call.beforeValue(QStringLiteral("sanadid"));
        if (dbvalue::isNull(sanad))
            return;
        session::warehouseConnection().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = ? AND VaziyateMali = 4 "
                                                              "AND NOT EXISTS (SELECT 1 FROM atblasnadmali WHERE sanadid = ?)"),
                                               {sanad, sanad});
    });
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int aCommand, bool &aCancel) { DV_CommandClick(aCommand, aCancel); },
            Qt::DirectConnection);
    dv.Refresh(false, false);
    setTahomaFonts();
    tuneFrames();
}

void FrmSendAsnadMali::DV_CommandClick(int aCommand, bool &aCancel)
{
    if (aCommand != datalib::CmdDelete)
        return;
    try {
        session::warehouseConnection().Execute(QStringLiteral("exec CheckAsnadMali ?,0"),
                                               {m_dv->Fields()(QStringLiteral("accountid")).Value()});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbRightAlign | os::MbCritical, windowTitle());
        aCancel = true;
    }
}

}  // namespace vemak::accounting
