/*
 * Shows, read only, what the common database holds about this system's access model: its access
 * items, the user groups of the session's location and company, and the rights of the selected
 * group. All three views and the group-name query use the connection returned by commonConnection,
 * which throws when the session has none. The rights view is not a linked detail; the group view's
 * FillDetailsWithData signal rebinds the rights condition and refreshes the view on each filled
 * row. unloadMore nulls the three view pointers, and the signal handler checks the one it uses.
 */
#include "admin/frmProgramsAccess.h"

#include "session/Login.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::admin {

namespace {

// This program's number among the systems of the common database.

datalib::Connection &commonConnection()
{
    // An empty gCommonConnection throws a DbError; Form_Load does not catch it, so the error
    // leaves Form_Load before any view is created.
    const auto &connection = core::session().gCommonConnection;
    if (!connection)
        throw DbError(QStringLiteral("ارتباط با بانك اطلاعات مشترك برقرار نيست"));
    return *connection;
}

void addFlags(datalib::DataViewFields &f, const QList<QPair<const char *, QString>> &flags)
{
    // Each pair becomes a check-box field named by its Latin-1 column and captioned with its text,
    // in list order.
    for (const auto &[column, caption] : flags)
        f.Add(QString::fromLatin1(column), QStringLiteral("CheckBox")).setCaption(caption);
}

}  // namespace

frmProgramsAccess::frmProgramsAccess() : session::ScreenBase("frmProgramsAccess", QStringLiteral("دسترسيها و گروههاي دسترسي"))
{
    setHelpTopic(QStringLiteral("Html\\MS Show Dastresi Karbaran.htm"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *tab0 = new QWidget;
    picGrid2 = box("picGrid2", tab0);
    picNav2 = box("picNav2", tab0);
    picGrid3 = box("picGrid3", tab0);
    picNav3 = box("picNav3", tab0);
    auto *tab0Layout = new QVBoxLayout(tab0);
    tab0Layout->addWidget(picGrid2, 1);
    tab0Layout->addWidget(picNav2);
    tab0Layout->addWidget(picGrid3, 2);
    tab0Layout->addWidget(picNav3);
    auto *tab1 = new QWidget;
    picGrid1 = box("picGrid1", tab1);
    picNav1 = box("picNav1", tab1);
    auto *tab1Layout = new QVBoxLayout(tab1);
    tab1Layout->addWidget(picGrid1, 1);
    tab1Layout->addWidget(picNav1);
    SSTab1->addTab(tab0, QStringLiteral("گرههاي دسترسي و دسترسي هر گروه"));
    SSTab1->addTab(tab1, QStringLiteral("دسترسيها"));

    Label1 = new QLabel(QStringLiteral("نام گروه دسترسي كاربر فعال در اين برنامه :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblGroup = new QLabel(this);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(lblGroup, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    resize(900, 640);
}

frmProgramsAccess::~frmProgramsAccess()
{
    Form_Unload();
}

void frmProgramsAccess::Form_Load()
{
    const core::SessionState &s = core::session();
    datalib::Connection &common = commonConnection();

    // Every view of this screen is built on the common connection.
    dataview::CXDataView &access = newView(&common);
    m_access = &access;
    access.Init(picGrid1, nullptr, nullptr, picNav1, 127);
    access.setTableName(QStringLiteral("_vw_uAccess"));
    // The system number goes into the condition as text, unlike the session values bound in the
    // group view.
    access.setSQLWhere(QStringLiteral(" SystemNo=") + QString::number(session::kVemakSystemNo));
    access.setEditInGrid(false);
    datalib::DataViewFields &af = access.Fields();
    af.Add(QStringLiteral("AccessSN"), QString(), s.gSNOption);
    af.Add(QStringLiteral("SystemID"), QString(), s.gSNOption);
    af.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox")).setCaption(QStringLiteral("شرح"));
    af.Add(QStringLiteral("AccessNO"), QStringLiteral("TextBox")).setCaption(QStringLiteral("شماره"));
    af.Add(QStringLiteral("Name"), QStringLiteral("TextBox")).setCaption(QStringLiteral("نام"));
    addFlags(af, {{"DefaultEnable", QStringLiteral("فعال پيش فرض")},
                  {"DefaultIns", QStringLiteral("ايجاد پيش فرض")},
                  {"DefaultUpd", QStringLiteral("تغيير پيش فرض")},
                  {"DefaultDel", QStringLiteral("حذف پيش فرض")},
                  {"DefaultValue", QStringLiteral("مقدار پيش فرض")}});
    // The access list is refreshed on its own; nothing links it to the other two views.
    access.Refresh(false, false);

    dataview::CXDataView &group = newView(&common);
    m_group = &group;
    group.Init(picGrid2, nullptr, nullptr, picNav2, 127);
    // In the group condition below, gCompanyID is trimmed and read as a 64-bit integer, so " 12 "
    // binds 12 and a non-numeric text binds 0.
    group.setTableName(QStringLiteral("_vw_uUserGroup"));
    // The location and company are the session's own values, bound, never pasted in.
    group.setSQLWhere(QStringLiteral(" SystemNo=") + QString::number(session::kVemakSystemNo) +
                          QStringLiteral(" And SystemLocationSN=? And CompanyNO=?"),
                      {dbvalue::fromDecimal(s.gLocationSN), s.gCompanyID.trimmed().toLongLong()});
    group.setEditInGrid(false);
    datalib::DataViewFields &gf = group.Fields();
    gf.Add(QStringLiteral("UserGroupSN"), QString(), s.gSNOption);
    gf.Add(QStringLiteral("SystemID"), QString(), s.gSNOption);
    gf.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox")).setCaption(QStringLiteral("شرح"));
    gf.Add(QStringLiteral("UserGroupNO"), QStringLiteral("TextBox")).setCaption(QStringLiteral("شماره"));

    dataview::CXDataView &groupAccess = newView(&common);
    m_groupAccess = &groupAccess;
    groupAccess.Init(picGrid3, nullptr, nullptr, picNav3, 127);
    groupAccess.setTableName(QStringLiteral("_vw_uGroupAccess"));
    groupAccess.AddJoin(QStringLiteral("_vw_uGroupAccess"), 3, QStringLiteral("_vw_uUserGroup"), QStringLiteral("UserGroupID"),
                        QStringLiteral("UserGroupSN"));
    groupAccess.setEditInGrid(false);
    datalib::DataViewFields &rf = groupAccess.Fields();
    rf.Add(QStringLiteral("GroupAccessSN"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("UserGroupID"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("AccessID"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox")).setCaption(QStringLiteral("شرح"));
    addFlags(rf, {{"Enable", QStringLiteral("فعال پيش فرض")},
                  {"Ins", QStringLiteral("ايجاد پيش فرض")},
                  {"Upd", QStringLiteral("تغيير پيش فرض")},
                  {"Del", QStringLiteral("حذف پيش فرض")},
                  {"Value", QStringLiteral("مقدار پيش فرض")}});
    // The views of the common database have no key the data view could link a detail by:
    // the rights follow the selected group through their condition, its key bound.
    groupAccess.setSQLWhere(QStringLiteral("_vw_uGroupAccess.UserGroupID = ?"), {QVariant()});
    // Until the first group row is filled, the null binding makes "UserGroupID = ?" match no rows,
    // since a comparison with NULL is never true. Connecting before group.Refresh lets the first
    // filled row reach the rights view, and DirectConnection keeps the rebind and refresh inside
    // the emission.
    connect(&group, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) {
                if (!m_groupAccess)
                    return;
                // A row that was not fetched binds null, emptying the rights grid instead of
                // keeping the previous group's rights.
                m_groupAccess->setSQLWhere(QStringLiteral("_vw_uGroupAccess.UserGroupID = ?"),
                                           {aFetched ? aClip(QStringLiteral("UserGroupSN")) : QVariant()});
                m_groupAccess->Refresh(false, false);
            },
            Qt::DirectConnection);

    group.Refresh(false, false);
    // Opens the second tab, the access list, rather than the groups tab.
    SSTab1->setCurrentIndex(1);

    // The user's own group at this location, from the location list of the common database.
    const QVariant own = common.scalar(
        QStringLiteral("SELECT UserGroupSharh FROM V_UserSystemLocation WHERE UserID = ? AND SystemLocationSN = ? AND SystemNO = ?"),
        {s.gUserID, dbvalue::fromDecimal(s.gLocationSN), session::kVemakSystemNo});
    // A missing row or a null UserGroupSharh leaves the label empty.
    lblGroup->setText(dbvalue::isNull(own) ? QString() : dbvalue::toText(own));

    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

void frmProgramsAccess::unloadMore()
{
    m_groupAccess = m_group = m_access = nullptr;
}

}  // namespace vemak::admin
