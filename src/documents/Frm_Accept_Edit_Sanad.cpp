/*
 * Records that a document, given by its typed number, is to take a new counterparty picked from a
 * bound combo, and lists the recorded approvals beneath. Form_Load builds the list view over
 * Tbl_Edit_OK and binds the counterparty combo. Cmd_Insert_Click checks the pick, calls
 * Sp_Insert_Sanad with the number, the counterparty's key and the user, then empties both entries
 * and reads the list again. The view pointer is held only from Form_Load until unloadMore, and
 * unloadLast releases the combo's binding.
 */
#include "documents/Frm_Accept_Edit_Sanad.h"

#include "documents/ServerCalls.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::documents {

const QString Frm_Accept_Edit_Sanad::kCaption = QStringLiteral("تاييد اصلاح سند");

namespace {

const QString kWrongCounterparty = QStringLiteral(" لطفا طرف سند را صحيح وارد نماييد ");

}  // namespace

Frm_Accept_Edit_Sanad::Frm_Accept_Edit_Sanad() : ScreenBase("Frm_Accept_Edit_Sanad", kCaption)
{
    using core::named;
    Label1 = named<QLabel>(this, "Label1", QStringLiteral("ورود شماره سند:"));
    Txt_shomareh = named<QLineEdit>(this, "Txt_shomareh");
    Lbl_Tarafesanad = named<QLabel>(this, "Lbl_Tarafesanad", QStringLiteral("انتخاب طرف حساب:"));
    Dc_Tarafesanad = named<datalib::DataCombo>(this, "Dc_Tarafesanad");
    Cmd_Insert = named<QPushButton>(this, "Cmd_Insert", QStringLiteral("درج سند"));
    Cmd_Exit = named<QPushButton>(this, "Cmd_Exit", QStringLiteral("خروج"));
    Label1->setBuddy(Txt_shomareh);
    Lbl_Tarafesanad->setBuddy(Dc_Tarafesanad);
    PicMaster = box("PicMaster");
    PicMC = box("PicMC");
    PicMN = box("PicMN");

    auto *entries = new QGridLayout;
    entries->addWidget(Label1, 0, 0);
    entries->addWidget(Txt_shomareh, 0, 1);
    entries->addWidget(Lbl_Tarafesanad, 1, 0);
    entries->addWidget(Dc_Tarafesanad, 1, 1);
    // The insert button spans both entry rows in the third column, and column 1 takes all spare
    // width.
    entries->addWidget(Cmd_Insert, 0, 2, 2, 1);
    entries->setColumnStretch(1, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(PicMC, 1);
    bar->addWidget(PicMN);
    bar->addWidget(Cmd_Exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entries);
    layout->addWidget(PicMaster, 1);
    layout->addLayout(bar);
    resize(620, 420);
    setViewsEndFirst(true);

    // The filter catches Enter in the number box (see eventFilter), and the box also takes only
    // digit keys.
    Txt_shomareh->installEventFilter(this);
    core::installDigitsOnlyKeys(Txt_shomareh);
    connect(Cmd_Insert, &QPushButton::clicked, this, [this] { Cmd_Insert_Click(); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_Accept_Edit_Sanad::~Frm_Accept_Edit_Sanad()
{
    // Form_Unload is called from the destructor, so the screen's unload steps also run on
    // destruction.
    Form_Unload();
}

void Frm_Accept_Edit_Sanad::Form_Load()
{
    core::SessionState &s = core::session();
    core::CenterForm(this);

    // m_view keeps the view newView returns, so Cmd_Insert_Click can read the list again after an
    // approval.
    dataview::CXDataView &dv = newView();
    m_view = &dv;
    dv.Init(PicMaster, nullptr, PicMC, PicMN, 72);
    dv.setTableName(QStringLiteral("Tbl_Edit_OK"));
    // Each approval row is joined to V_Edit on sanadsn, from which the warehouse name, the
    // document number as text and the new counterparty's name are shown.
    dv.AddJoin(QStringLiteral("Tbl_Edit_OK"), 3, QStringLiteral("V_Edit"), QStringLiteral("sanadsn"), QStringLiteral("sanadsn"));
    dv.setEditInGrid(false);
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("Tbl_Edit_OK")));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("Edit_Ok_Sn"), QString(), 1);
    f.Add(QStringLiteral("Sanadsn -> V_Edit.VemakName as VemakName"), QStringLiteral("Datacombo")).setCaption(QStringLiteral("وماک"));
    f.Add(QStringLiteral("SanadSn -> {Convert(Varchar,V_Edit.Shomareh)}as Shomareh "), QStringLiteral("DataCombo"), 0)
        .setCaption(QStringLiteral("شماره سند"));
    f.Add(QStringLiteral("sanadsn -> V_Edit.TarafesanadName as tarafesanad"), QStringLiteral("textbox"))
        .setCaption(QStringLiteral("طرف حساب جديد"));
    dv.Refresh();

    setTahomaFonts();
    tuneFrames();
    // The combo lists every counterparty of v_tarafesanad, showing Dsc and binding Tarafesanadsn,
    // the key sent to the server.
    datalib::BindComponent(*s.gConnection, Dc_Tarafesanad, QStringLiteral("select Tarafesanadsn,Dsc  from v_tarafesanad "),
                           QStringLiteral("Tarafesanadsn"), QStringLiteral("Dsc"));
}

void Frm_Accept_Edit_Sanad::Cmd_Insert_Click()
{
    core::Hourglass hourglass;
    // A text typed into the combo that matches none of its entries is refused before any call.
    if (!Dc_Tarafesanad->MatchedWithList()) {
        core::TemplateMsgBox(kWrongCounterparty, os::MbCritical);
        return;
    }
    // A refusal keeps the entries for correcting them.
    if (!callOrShowRefusal(QStringLiteral("Sp_Insert_Sanad"), {datalib::SpArg::in(Txt_shomareh->text(), DbType::Text),
                                                                datalib::SpArg::in(Dc_Tarafesanad->BoundText(), DbType::Decimal),
                                                                datalib::SpArg::in(core::session().gUserID, DbType::Int32)}))
        return;
    // Reached only after a recorded approval: both entries are emptied, the combo's bound value is
    // cleared, and the list is read again so the new approval shows.
    Txt_shomareh->clear();
    Dc_Tarafesanad->setBoundText(QVariant());
    // m_view is null once unloadMore has run, and then the list is not read again.
    if (m_view)
        m_view->Refresh();
}

bool Frm_Accept_Edit_Sanad::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Return in the number box moves focus to the next control and is consumed; every
    // other key and every other watched object goes on to ScreenBase.
    if (watched == Txt_shomareh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

void Frm_Accept_Edit_Sanad::unloadMore()
{
    // Cleared at unload so Cmd_Insert_Click no longer reads the list through this pointer.
    m_view = nullptr;
}

void Frm_Accept_Edit_Sanad::unloadLast()
{
    // Releases the binding made in Form_Load.
    datalib::UnboundComponent(Dc_Tarafesanad);
}

}  // namespace vemak::documents
