#include "session/frmUserSystemLocation.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/security/SecurityAgent.h"
#include "session/Login.h"
#include "session/Startup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::session {

using core::session;

namespace {

// The grid's look: whole rows selected (1), columns frozen and resized by the user (1),
// no editing and no focus rectangle (0).
constexpr int kSelectionByRow = 1;
constexpr int kUserColumns = 1;
constexpr int kRowTwips = 360;

datalib::FlexGrid::OleColor rgb(int red, int green, int blue)
{
    return datalib::FlexGrid::OleColor(red | (green << 8) | (blue << 16));
}

}  // namespace

frmUserSystemLocation::frmUserSystemLocation(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserSystemLocation"));
    setWindowTitle(QStringLiteral("وماکهاي در دسترس"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(640, 300);

    m_picGrid = new QWidget(this);
    m_picGrid->setObjectName(QStringLiteral("picGrid"));
    m_cmdSelect = new QPushButton(QStringLiteral("انتخاب"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    m_cmdExit = new QPushButton(QStringLiteral("بازگشت"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    m_cmdSelect->setAutoDefault(false);
    m_cmdExit->setAutoDefault(false);

    auto *buttons = new QHBoxLayout();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(m_cmdExit);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picGrid, 1);
    layout->addLayout(buttons);

    connect(m_cmdSelect, &QPushButton::clicked, this, &frmUserSystemLocation::cmdSelect_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmUserSystemLocation::cmdExit_Click);
}

frmUserSystemLocation::~frmUserSystemLocation()
{
    Unload();
}

int frmUserSystemLocation::exec()
{
    if (!m_loaded)
        Load();
    return QDialog::exec();
}

void frmUserSystemLocation::setVisible(bool visible)
{
    if (visible && !m_loaded)
        Load();
    QDialog::setVisible(visible);
}

void frmUserSystemLocation::Load()
{
    m_loaded = true;
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
    m_viewer = dataview::NewXViewer(*session().gCommonConnection);
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, &frmUserSystemLocation::layoutGrid);
    m_viewer->Init(m_picGrid, nullptr);
    m_viewer->setSQLSelect(QStringLiteral("Select * from V_UserSystemLocation"));

    // The user code is typed: it reaches the condition only as a bound number, and a
    // code that is none lists nothing.
    const std::optional<qint32> user = security::SecurityAgent::userIdOf(m_userID);
    QString condition = QStringLiteral("UserId = ? AND SystemNO = ") + QString::number(kVemakSystemNo);
    QVariantList params{user ? QVariant(*user) : QVariant()};
    if (session().gCompanyNo != 0) {
        condition += QStringLiteral(" AND CompanyNo = ?");
        params << session().gCompanyNo;
    }
    m_viewer->setSQLWhere(condition, params);
    m_viewer->setSQLOrderBy(QStringLiteral("SystemLocationSN "));
    m_viewer->Refresh();
    m_manifest.ChangeCtlContainer(this, true);
}

void frmUserSystemLocation::Unload()
{
    if (!m_viewer)
        return;
    m_manifest.RollbackTuning(this);
    m_viewer->Done();
    m_viewer.reset();
}

void frmUserSystemLocation::layoutGrid()
{
    datalib::FlexGrid *grid = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (!grid)
        return;
    QString format = QStringLiteral("| كد محل تماس | سيستم محل تماس| گروه كاربري| شركت| Identifier| ServerIP ") +
                     QStringLiteral("| سرور | كد كاربر | شماره شركت | شماره سيستم ");
    format.replace(u'|', u'\t');
    grid->setFormatString(format);
    grid->setFontSize(9);
    grid->setFontBold(false);
    grid->setBackColor(rgb(150, 250, 250));
    for (int row = 0; row < grid->Rows(); ++row)
        grid->setRowHeight(row, kRowTwips);
    grid->setSelectionMode(kSelectionByRow);
    grid->setAllowUserFreezing(kUserColumns);
    grid->setAllowUserResizing(kUserColumns);
    grid->setEditable(0);
    grid->setFocusRect(0);
    for (const char *hidden : {"SystemLocationSN", "Identifier", "ServerIP", "ServerName", "UserID", "CompanyNO",
                               "SystemNO", "SystemLocationNo"}) {
        const int col = grid->ColIndex(QString::fromLatin1(hidden));
        if (col >= 0)
            grid->setColHidden(col, true);
    }
    for (const char *shown : {"Sharh", "UserGroupSharh", "CompanySharh"}) {
        const int col = grid->ColIndex(QString::fromLatin1(shown));
        if (col >= 0)
            grid->setColHidden(col, false);
    }
    grid->AutoSize(0, grid->Cols() - 1);
}

void frmUserSystemLocation::cmdSelect_Click()
{
    datalib::FlexGrid *grid = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (grid && grid->Rows() > grid->FixedRows()) {
        const int row = std::max(grid->Row(), grid->FixedRows());
        const QString key = grid->TextMatrix(row, grid->ColIndex(QStringLiteral("SystemLocationSN")));
        session().gLocationSN = Decimal::parse(key).value_or(Decimal());
        session().gLocationName = grid->TextMatrix(row, grid->ColIndex(QStringLiteral("Sharh")));
    }
    accept();
}

void frmUserSystemLocation::cmdExit_Click()
{
    m_exitRequested = true;
    reject();
    exitProgram(ExitNormal);
}

}  // namespace vemak::session
