/*
 * Builds the users-per-warehouse window: a tab widget and, on the bottom row, the shared command
 * bar and the cmdNomber button. The tab widget's first page holds the detail form for one
 * aUserVemak row, and its second page stacks the aVemak grid over the users grid. Form_Load
 * creates the aVemak view first and attaches the aUserVemak view as its detail, so the selected
 * warehouse drives the user rows. The standalone dcbUsers combo is bound by hand to the security
 * database's user list, and it is unbound again in unloadMore before the view pointers are
 * dropped.
 */
#include "admin/frmUserVemak.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::admin {

namespace {

// Each user appears as the id in four characters, an underscore and the name. CONVERT to char(4)
// pads shorter ids with trailing blanks, so id 7 reads "7   _" followed by the name.
const QString kUserList = QStringLiteral("SELECT UserID,CONVERT(char(4),UserID) + '_' +  UserName   as User_ID_Name   ") +
                          QStringLiteral(" FROM torvelosecurity..Users");

// Creates a combo that is named but not yet filled. Its list comes later, either from the data
// view field it is handed to or from BindComponent.
datalib::DataCombo *dataCombo(QWidget *parent, const char *name)
{
    auto *combo = new datalib::DataCombo(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

}  // namespace

frmUserVemak::frmUserVemak() : session::ScreenBase("frmUserVemak", QStringLiteral("كاربران وماک"))
{
    setHelpTopic(QStringLiteral("Html\\MS Karbaran Vemak.htm"));
    cmdNomber = new QPushButton(QStringLiteral("UserID"), this);
    cmdNomber->setObjectName(QStringLiteral("cmdNomber"));
    sstParent = new QTabWidget(this);
    sstParent->setObjectName(QStringLiteral("sstParent"));

    // The tab pages are made without a parent; addTab hands them to sstParent.
    auto *tab0 = new QWidget;
    picDtl_aUserVemak = box("picDtl_aUserVemak", tab0);
    txtUserVemakSN = new QLineEdit(picDtl_aUserVemak);
    txtUserVemakSN->setObjectName(QStringLiteral("txtUserVemakSN"));
    dcbVemakID = dataCombo(picDtl_aUserVemak, "dcbVemakID");
    dcbNoeVemakID = dataCombo(picDtl_aUserVemak, "dcbNoeVemakID");
    dcbUsers = dataCombo(picDtl_aUserVemak, "dcbUsers");
    lblErrMsg = new QLabel(picDtl_aUserVemak);
    lblErrMsg->setObjectName(QStringLiteral("lblErrMsg"));
    auto *form = new QFormLayout(picDtl_aUserVemak);
    form->addRow(QStringLiteral("كد"), txtUserVemakSN);
    form->addRow(QStringLiteral("وماک"), dcbVemakID);
    form->addRow(QStringLiteral("نوع وماک"), dcbNoeVemakID);
    form->addRow(QStringLiteral("كاربر"), dcbUsers);
    form->addRow(lblErrMsg);
    auto *tab0Layout = new QVBoxLayout(tab0);
    tab0Layout->addWidget(picDtl_aUserVemak);
    // The stretch keeps the detail form at the top of its tab instead of spreading its rows over
    // the page.
    tab0Layout->addStretch();

    auto *tab1 = new QWidget;
    picGrd_aVemak = box("picGrd_aVemak", tab1);
    picNavigationPar = box("picNavigationPar", tab1);
    picGrd_aUserVemak = box("picGrd_aUserVemak", tab1);
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->addWidget(picGrd_aVemak, 2);
    tab1Layout->addWidget(picNavigationPar);
    tab1Layout->addWidget(picGrd_aUserVemak, 3);
    sstParent->addTab(tab0, QStringLiteral("مشاهده مجوز خاص"));
    sstParent->addTab(tab1, QStringLiteral("مشاهده كليه مجوزها"));

    picCommandsPa = box("picCommandsPa");
    picNavigationPa = box("picNavigationPa");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommandsPa, 1);
    bottom->addWidget(picNavigationPa);
    bottom->addWidget(cmdNomber);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstParent, 1);
    layout->addLayout(bottom);
    resize(900, 620);
    connect(cmdNomber, &QPushButton::clicked, this, [this] { cmdNomber_Click(); });
}

frmUserVemak::~frmUserVemak()
{
    Form_Unload();
}

void frmUserVemak::Form_Load()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &vemak = newView();
    m_vemak = &vemak;
    // The warehouse list gets a navigation pane but no detail or command pane, so it is browsed
    // here but not edited.
    vemak.Init(picGrd_aVemak, nullptr, nullptr, picNavigationPar, 127);
    vemak.setTableName(QStringLiteral("aVemak"));
    vemak.setAccessRight(8);
    // Only warehouses with an Identifier are listed, which matches the condition on the settings
    // screen's warehouse combo.
    vemak.setSQLWhere(QStringLiteral("aVemak.identifier is not null"));
    vemak.setSQLOrderBy(QStringLiteral("aVemak.VemakCode"));
    for (const char *column : {"VemakSN", "Dsc", "VemakCode", "Identifier", "Address"})
        vemak.Fields().Add(QString::fromLatin1(column));

    dataview::CXDataView &users = newView();
    m_users = &users;
    // The users view owns the detail panel and both bottom bars, so the buttons there act on
    // aUserVemak rows.
    users.Init(picGrd_aUserVemak, picDtl_aUserVemak, picCommandsPa, picNavigationPa, 95);
    users.setTableName(QStringLiteral("aUserVemak"));
    users.setAccessRight(session::GetAccessRight(QStringLiteral("mnuUserVemak")));
    users.setEditInGrid(true);
    users.setSQLOrderBy(QStringLiteral("aUserVemak.UserID"));
    datalib::DataViewFields &f = users.Fields();
    // s.gSNOption is passed through as the serial field's third argument. New rows default to the
    // same decimal that the other serial fields use.
    f.Add(QStringLiteral("UserVemakSN"), txtUserVemakSN, s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    // The table has no declared captions: the user as the detail panel labels it, the flags
    // as the rights screen titles its rights.
    f.Add(QStringLiteral("UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID"),
          QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("كاربر"));
    // Both id fields are bound to the detail panel's combos rather than given a grid control type.
    // Only VemakID gets a third argument, 1.
    f.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID);
    // The four flag columns follow in this order, each shown as a check box under its caption.
    const struct {
        const char *flag;
        const char *caption;
    } flags[] = {{"Enabled", "فعال"}, {"Ins", "ايجاد"}, {"Upd", "تغيير"}, {"Del", "حذف"}};
    for (const auto &flag : flags)
        f.Add(QString::fromLatin1(flag.flag), QStringLiteral("CheckBox")).setCaption(QString::fromUtf8(flag.caption));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox")).setCaption(QStringLiteral("توضيحات"));
    // The manifest is handed the screen after every users-view command. The direct connection runs
    // it synchronously, before control returns to the view.
    connect(&users, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);

    // The users view is attached before the warehouse refresh, so the first warehouse's users load
    // along with it; loadLists runs only once both views exist.
    users.setParent(&vemak);
    vemak.Refresh(false, false);
    loadLists(users);

    core::CenterForm(this);
    // The window opens on the second tab, with both grids, instead of on the detail form.
    sstParent->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDtl_aUserVemak);
    core::ArrangeFormRightToLeft(picGrd_aUserVemak);
    setTahomaFonts();
    // dcbUsers is filled straight from the warehouse connection, outside any data view. It is
    // keyed by UserID and shows User_ID_Name from kUserList.
    datalib::BindComponent(session::warehouseConnection(), dcbUsers, kUserList, QStringLiteral("UserID"),
                           QStringLiteral("User_ID_Name"));
    tuneFrames();
}

void frmUserVemak::unloadMore()
{
    // Unbound here because it was bound by hand in Form_Load rather than through a view field.
    datalib::UnboundComponent(dcbUsers);
    m_users = nullptr;
    m_vemak = nullptr;
}

void frmUserVemak::cmdNomber_Click()
{
    // Does nothing before Form_Load or after unload.
    if (!m_users)
        return;
    datalib::FlexGrid &g = *m_users->FlexGrid();
    // The data rows only: the entry row of the grid is no user.
    const int rows = int(m_users->DataRows());
    if (rows == 0)
        return;
    // Column 1 is set once, and each setRow moves the current row down. With one fixed row and 3
    // data rows, the loop visits rows 1, 2 and 3 and stops on 3.
    g.setCol(1);
    for (int r = g.FixedRows(); r < g.FixedRows() + rows; ++r)
        g.setRow(r);
}

}  // namespace vemak::admin
