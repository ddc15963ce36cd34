/*
 * Edits the workflow roles of each transaction type through five data views in a master-detail
 * tree. The transaction list is the root; the permit period view and the role view hang under it,
 * and the supervision-link view and the goods-scope view hang under the role view, all linked with
 * setParent in Form_Load and fed by refreshing only the root. The link view's CommandClick signal
 * calls limitSupervisedRows, which narrows the supervised-role combo to role rows sharing the
 * selected role row's warehouse, warehouse type and transaction type. unloadMore nulls every view
 * pointer, and the handler checks the two it uses.
 */
#include "admin/frmDastresiMojavez.h"

#include "admin/AccessViews.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::admin {

namespace {

// Three placeholders, bound in order to the role row's VemakID, NoeVemakID and TarakoneshID; a
// role row with warehouse 5, type 2 and transaction 7 offers only the DastresiDarkhastSn values of
// TDastresiDarkhast rows holding 5, 2 and 7.
const QString kSupervisedRows = QStringLiteral("DastresiDarkhastSn In (Select DastresiDarkhastSn from  TDastresiDarkhast Where ") +
                                QStringLiteral(" VemakID = ? and noeVemakID  = ? and TarakoneshID = ?)");

}  // namespace

frmDastresiMojavez::frmDastresiMojavez() : session::ScreenBase("frmDastresiMojavez", QStringLiteral("فرم دسترسي درخواست كنندگان"))
{
    setHelpTopic(QStringLiteral("Html\\MS Dastresi Mojavez.htm"));
    Cmd_CloseRadifeMojavez = new QPushButton(QStringLiteral("بستن مجوزهاي باز"), this);
    Cmd_CloseRadifeMojavez->setObjectName(QStringLiteral("Cmd_CloseRadifeMojavez"));
    PicTarakonesh = box("PicTarakonesh");
    PicGmojavezTarakonesh = box("PicGmojavezTarakonesh");
    PicCmojavezTarakonesh = box("PicCmojavezTarakonesh");
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    picG3 = box("picG3");
    picC3 = box("picC3");
    picG2 = box("picG2");
    picC2 = box("picC2");

    auto *left = new QVBoxLayout;
    left->addWidget(PicTarakonesh, 2);
    left->addWidget(PicGmojavezTarakonesh, 1);
    left->addWidget(PicCmojavezTarakonesh);
    left->addWidget(Cmd_CloseRadifeMojavez);
    auto *roles = new QVBoxLayout;
    roles->addWidget(PicG, 2);
    auto *roleBar = new QHBoxLayout;
    roleBar->addWidget(PicC, 1);
    roleBar->addWidget(PicN);
    roles->addLayout(roleBar);
    auto *details = new QGridLayout;
    details->addWidget(picG3, 0, 0);
    details->addWidget(picC3, 1, 0);
    details->addWidget(picG2, 0, 1);
    details->addWidget(picC2, 1, 1);
    roles->addLayout(details, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(roles, 3);
    resize(1100, 700);
    connect(Cmd_CloseRadifeMojavez, &QPushButton::clicked, this, [this] { Cmd_CloseRadifeMojavez_Click(); });
}

frmDastresiMojavez::~frmDastresiMojavez()
{
    Form_Unload();
}

void frmDastresiMojavez::Form_Load()
{
    const core::SessionState &s = core::session();
    // The session identifier, converted once, is the default key of new role, link and goods rows;
    // the period view's key gets no default.
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);

    dataview::CXDataView &tarakonesh = newView();
    m_tarakonesh = &tarakonesh;
    setUpTransactionList(tarakonesh, PicTarakonesh);

    dataview::CXDataView &period = newView();
    m_period = &period;
    // The period view has only a grid and a command box, no detail or navigation box, and its
    // rights are the fixed 15 rather than a lookup.
    period.Init(PicGmojavezTarakonesh, nullptr, PicCmojavezTarakonesh, nullptr, 127);
    period.setTableName(QStringLiteral("TMojavezTarakoneshRoz"));
    period.setEditInGrid(true);
    period.setAccessRight(15);
    period.Fields().Add(QStringLiteral("MojavezTarakoneshRozSn"), QString(), s.gSNOption);
    period.Fields().Add(QStringLiteral("TarakoneshID"), QString(), s.gSNOption);
    // Today's short form has eight digits from 1400 on; the date field stores yymmdd.
    period.Fields().Add(QStringLiteral("Fdate"), QStringLiteral("TextBox"), 2).setDefaultValue(core::TodayShamsi(QString()));
    period.Fields().Add(QStringLiteral("Roz"), QStringLiteral("TextBox"));
    // Hangs under the transaction list, beside the role view.
    period.setParent(&tarakonesh);

    dataview::CXDataView &role = newView();
    m_role = &role;
    role.Init(PicG, nullptr, PicC, PicN, 143);
    role.setTableName(QStringLiteral("tDastresiDarkhast"));
    role.setEditInGrid(true);
    // The role and goods views look their rights up by table name, while the period and link views
    // keep the fixed 15.
    role.setAccessRight(session::GetAccessRight(QStringLiteral("tDastresiDarkhast")));
    role.setSQLOrderBy(QStringLiteral("VemakID,TarakoneshID,NoeVemakID,UserID"));
    datalib::DataViewFields &rf = role.Fields();
    rf.Add(QStringLiteral("DastresiDarkhastSN"), QString(), s.gSNOption).setDefaultValue(identifier);
    // UserID appears twice: as a plain code column aliased Userid1, and as a combo whose text
    // joins the code and the name, so user 12 shows as "12 - " followed by its UserName.
    rf.Add(QStringLiteral("UserID as Userid1")).setCaption(QStringLiteral("كد كاربر"));
    rf.Add(QStringLiteral("UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID"),
           QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("كاربر"));
    rf.Add(QStringLiteral("DepID->TDeparteman.DepName"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("واحد صدور مجوز"));
    rf.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo"));
    rf.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    rf.Add(QStringLiteral("TarakoneshID"), QString(), 1);
    rf.Add(QStringLiteral("DarkhastKonandeh"), QStringLiteral("CheckBox(درخواست كننده)")).setCaption(QStringLiteral("درخواست كننده"));
    rf.Add(QStringLiteral("TaeedKonandeh"), QStringLiteral("CheckBox(تاييد كننده)")).setCaption(QStringLiteral("تاييد كننده"));
    rf.Add(QStringLiteral("TasvibKonandeh"), QStringLiteral("CheckBox(تصويب كننده)")).setCaption(QStringLiteral("تصويب كننده"));
    rf.Add(QStringLiteral("Disabled"), QStringLiteral("CheckBox(غير فعال)")).setCaption(QStringLiteral("غير فعال"));
    // The goods-group choice has option base 0 and defaults to 0, its first option.
    datalib::DvField &groups = rf.Add(QStringLiteral("res2f"), QStringLiteral("Frame(هيچ,همه)"));
    groups.setCaption(QStringLiteral("دسترسي گروه كالا"));
    groups.setOptionBase(0);
    groups.setDefaultValue(qint64(0));
    role.setParent(&tarakonesh);

    dataview::CXDataView &user = newView();
    m_user = &user;
    user.Init(picG3, nullptr, picC3, nullptr, 15);
    user.setTableName(QStringLiteral("TDastresiDarkhastUser2"));
    // Joins the link table to V_DastresiDarkhast2 through DastresiDarkhastID2 and
    // DastresiDarkhastSN, the view the supervised-role combo takes Tname from.
    user.AddJoin(QStringLiteral("TDastresiDarkhastUser2"), 1, QStringLiteral("V_DastresiDarkhast2"),
                 QStringLiteral("DastresiDarkhastID2"), QStringLiteral("DastresiDarkhastSN"));
    user.setEditInGrid(true);
    user.setAccessRight(15);
    datalib::DataViewFields &uf = user.Fields();
    uf.Add(QStringLiteral("DastresiDarkhastUserSn"), QString(), s.gSNOption).setDefaultValue(identifier);
    // The link table has no declared captions: the supervised role and the stage its user
    // performs.
    uf.Add(QStringLiteral("DastresiDarkhastID"));
    uf.Add(QStringLiteral("DastresiDarkhastID2->V_DastresiDarkhast2.Tname"), QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("نقش تحت نظر"));
    uf.Add(QStringLiteral("FlgMojavez"), QStringLiteral("Frame (هيچكدام,تنظيم,تاييد)")).setOptionBase(0);
    uf(QStringLiteral("FlgMojavez")).setCaption(QStringLiteral("مرحله"));
    // Under the role view, so the links shown are those of the selected role row.
    user.setParent(&role);
    // DirectConnection runs limitSupervisedRows before the signal's emit returns; the bool
    // argument is never set.
    connect(&user, &dataview::CXDataView::CommandClick, this, [this](int aCommand, bool &) { limitSupervisedRows(aCommand); },
            Qt::DirectConnection);

    dataview::CXDataView &goods = newView();
    m_goods = &goods;
    goods.Init(picG2, nullptr, picC2, nullptr, 143);
    goods.setTableName(QStringLiteral("tDastresiDarkhastKala"));
    goods.setEditInGrid(true);
    goods.setAccessRight(session::GetAccessRight(QStringLiteral("tDastresiDarkhastKala")));
    goods.setPrintWithParent(true);
    datalib::DataViewFields &gf = goods.Fields();
    gf.Add(QStringLiteral("DastresiDarkhastKalaSN"), QString(), s.gSNOption).setDefaultValue(identifier);
    gf.Add(QStringLiteral("DastresiDarkhastID"), QString(), 1);
    gf.Add(QStringLiteral("NoeKalaID->Dsc"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("نوع كالا"));
    gf.Add(QStringLiteral("GorooheKalaID->Dsc"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("گروه كالا"));
    // Like res2f: option base 0, default 0.
    datalib::DvField &access = gf.Add(QStringLiteral("HavetAccess"), QStringLiteral("Frame(كسر,اضافه)"));
    access.setCaption(QStringLiteral("دسترسي"));
    access.setOptionBase(0);
    access.setDefaultValue(qint64(0));
    gf.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox")).setCaption(QStringLiteral("توضيحات"));
    goods.setParent(&role);

    // Only the root is refreshed; the details are reached through their setParent links. Combo
    // lists are then loaded for the role, link and goods views, not for the period view.
    tarakonesh.Refresh(false, false);
    for (dataview::CXDataView *detail : {&role, &user, &goods})
        loadLists(*detail);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

void frmDastresiMojavez::unloadMore()
{
    m_goods = m_user = m_role = m_period = m_tarakonesh = nullptr;
}

void frmDastresiMojavez::limitSupervisedRows(int command)
{
    // Both pointers are null after unloadMore, so a late signal returns without touching the
    // views.
    if (!m_user || !m_role)
        return;
    datalib::DvField &supervised = m_user->Fields()(QStringLiteral("DastresiDarkhastID2"));
    // New and Edit narrow the combo to the current role row's three keys; every other command
    // clears the condition with an empty string, and the combo is refilled in both cases.
    if (command == datalib::CmdNew || command == datalib::CmdEdit) {
        datalib::DataViewFields &rf = m_role->Fields();
        // The keys are read when the command is given, so they are those of the role row selected
        // at that moment.
        supervised.setComboWhereCondition(kSupervisedRows, {rf(QStringLiteral("VemakID")).Value(),
                                                            rf(QStringLiteral("NoeVemakID")).Value(),
                                                            rf(QStringLiteral("TarakoneshID")).Value()});
    } else {
        supervised.setComboWhereCondition(QString());
    }
    supervised.RefreshCombo();
}

void frmDastresiMojavez::Cmd_CloseRadifeMojavez_Click()
{
    try {
        // Runs the procedure at once, without confirmation, and nothing on the screen is refreshed
        // afterwards.
        session::warehouseConnection().Execute(QStringLiteral("exec dbo.sp_CloseRadifeMojavez"));
    } catch (const DbError &e) {
        // A DbError appears as a critical, right-aligned, right-to-left message under the window's
        // caption.
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
    }
}

}  // namespace vemak::admin
