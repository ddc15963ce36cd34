#include "stocktaking/TransferReport.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "dataview/frmShowHideCols.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "stocktaking/GoodsRange.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

namespace {

// Critical, right-aligned, read right to left.
constexpr qint32 kMissingDateFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

}  // namespace

TransferReport::TransferReport(const char *objectName, const QString &caption, const QString &columnsName,
                               const QString &help)
    : ScreenBase(objectName, caption), m_columnsName(columnsName)
{
    setHelpTopic(help);
    auto *frame = core::named<QGroupBox>(this, "fraFilters");
    fraFilters = frame;
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    cmdOK = core::named<QPushButton>(frame, "cmdOK", QStringLiteral("تاييد"));
    auto *fraExit = core::named<QGroupBox>(this, "fraExit");
    cmdRefresh = core::named<QPushButton>(fraExit, "cmdRefresh", QStringLiteral("بازخواني"));
    cmdPrint = core::named<QPushButton>(fraExit, "cmdPrint", QStringLiteral("چاپ گزارش"));
    cmdExcel = core::named<QPushButton>(fraExit, "cmdExcel", QStringLiteral("EXCEL"));
    cmdShowHideCols = core::named<QPushButton>(fraExit, "cmdShowHideCols", QStringLiteral("نمايش ستونها"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));
    picMrpGrid = box("picMrpGrid");
    picN = box("picN");

    m_filters = new QGridLayout;
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("تاريخ :"), frame));
    dates->addWidget(new QLabel(QStringLiteral("از"), frame));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا"), frame));
    dates->addWidget(txtTDate);
    dates->addStretch(1);
    auto *goods = new QHBoxLayout;
    goods->addWidget(new QLabel(QStringLiteral("از كالا"), frame));
    goods->addWidget(dbcFKala, 1);
    goods->addWidget(new QLabel(QStringLiteral("تا كالا"), frame));
    goods->addWidget(dbcTKala, 1);
    goods->addWidget(cmdOK);
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(m_filters);
    inputs->addLayout(dates);
    inputs->addLayout(goods);
    auto *buttons = new QHBoxLayout(fraExit);
    for (QPushButton *b : {cmdRefresh, cmdPrint, cmdExcel, cmdShowHideCols})
        buttons->addWidget(b);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picN, 1);
    bottom->addWidget(fraExit);
    bottom->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(picMrpGrid, 1);
    layout->addLayout(bottom);
    resize(780, 560);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdShowHideCols, &QPushButton::clicked, this, [this] { cmdShowHideCols_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

TransferReport::~TransferReport()
{
    Form_Unload();
}

void TransferReport::Form_Load()
{
    core::CenterForm(this);
    core::installEnterMovesFocus(this);
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate);
    // The stored form yymmdd: its first two characters are the year in every century.
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    m_fromDate->setValue(today.left(2) + QStringLiteral("0101"));
    m_toDate->setValue(today);
    loadFilters(connection);
    bindGoodsRange(connection, dbcFKala, dbcTKala);

    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(picMrpGrid, picN);
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] { Viewer_GetGridProperties(); },
            Qt::DirectConnection);
    connect(m_viewer.get(), &dataview::CXViewer::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    afterLoad();
    setTahomaFonts();
    tuneFrames();
}

void TransferReport::unloadMore()
{
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

void TransferReport::cmdOK_Click()
{
    if (!m_viewer)
        return;
    const QString from = m_fromDate->Value().trimmed();
    const QString to = m_toDate->Value().trimmed();
    QString message;
    if (from.isEmpty())
        message += QStringLiteral("\nاز تاريخ مشخص نشده است");
    if (to.isEmpty())
        message += QStringLiteral("\nتا تاريخ مشخص نشده است");
    const QVariant fromGoods = goodsCode(dbcFKala, QVariant());
    const QVariant toGoods = goodsCode(dbcTKala, QVariant());
    if (!message.isEmpty()) {
        core::TemplateMsgBox(message, kMissingDateFlags, windowTitle());
        return;
    }
    try {
        core::Hourglass hourglass;
        m_rows = runProcedure(session::warehouseConnection(), from, to, fromGoods, toGoods);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kMissingDateFlags, windowTitle());
        return;
    }
    core::Hourglass hourglass;
    m_viewer->setDataSource(&m_rows);
    dataview::frmShowHideCols::LoadColsSetting(*m_viewer->FlexGrid(), m_columnsName);
}

void TransferReport::Viewer_GetGridProperties()
{
    dataview::setReportGridProperties(*m_viewer);
}

void TransferReport::cmdRefresh_Click()
{
    if (!m_viewer)
        return;
    core::Hourglass hourglass;
    m_viewer->Refresh();
}

void TransferReport::cmdPrint_Click()
{
    if (m_viewer)
        dataview::printViewerRows(*m_viewer);
}

void TransferReport::cmdExcel_Click()
{
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

void TransferReport::cmdShowHideCols_Click()
{
    if (m_viewer)
        dataview::frmShowHideCols::chooseColumns(*m_viewer->FlexGrid(), m_columnsName, this);
}

}  // namespace vemak::stocktaking
