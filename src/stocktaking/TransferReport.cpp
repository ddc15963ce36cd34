/*
 * Builds the shared frame of the transfer reports and runs their common flow. The constructor lays
 * out the filter frame with the subclass's grid on top. Form_Load fills the dates, filters, goods
 * range and viewer in a fixed order, calling the subclass's hooks along the way. cmdOK_Click
 * checks both dates before running the subclass's procedure and showing its rows. unloadMore
 * releases the goods combos and the viewer.
 */
#include "stocktaking/TransferReport.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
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
    : ScreenBase(objectName, caption), ReportWindow(this, columnsName)
{
    setHelpTopic(help);
    auto *frame = core::named<QGroupBox>(this, "fraFilters");
    fraFilters = frame;
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    cmdOK = core::named<QPushButton>(frame, "cmdOK", QStringLiteral("تاييد"));
    makeCommandRow(CommandOrder::RefreshFirst, QStringLiteral("نمايش ستونها"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));

    // The grid is created here, in the base constructor, so derived constructors can already place
    // their controls in it through filters().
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
    // The frame stacks the subclass's grid first, then the dates row, then the goods row with the
    // OK button at its end.
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(m_filters);
    inputs->addLayout(dates);
    inputs->addLayout(goods);
    // cmdOK_Click is handed to frameWindow as its callback.
    frameWindow(frame, NavigatorPlace::BesideCommands, QSize(780, 560), [this] { cmdOK_Click(); });
}

TransferReport::~TransferReport()
{
    Form_Unload();
}

void TransferReport::Form_Load()
{
    core::CenterForm(this);
    core::installEnterMovesFocus(this);
    datalib::Connection &connection = session::warehouseConnection();
    // The order is the one the hooks rely on: loadFilters runs after the dates and before the
    // viewer. afterLoad runs once the viewer is open, because the mismatch report sizes picMrpGrid
    // there.
    openDates(txtFDate, txtTDate);
    loadFilters(connection);
    bindGoodsRange(connection, dbcFKala, dbcTKala);

    openViewer(connection, picMrpGrid, picN, dataview::setReportGridProperties, true);
    afterLoad();
    setTahomaFonts();
    tuneFrames();
}

void TransferReport::unloadMore()
{
    // Both goods combos are unbound before the viewer closes.
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    closeViewer();
}

void TransferReport::cmdOK_Click()
{
    // With no open viewer there is nowhere to show rows, so the click does nothing.
    if (!Viewer())
        return;
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    // Collects every missing date, each after a newline, so a single box names both when both are
    // blank.
    QString message;
    if (from.isEmpty())
        message += QStringLiteral("\nاز تاريخ مشخص نشده است");
    if (to.isEmpty())
        message += QStringLiteral("\nتا تاريخ مشخص نشده است");
    // A blank goods combo passes the unset default.
    const QVariant fromGoods = goodsCode(dbcFKala, QVariant());
    const QVariant toGoods = goodsCode(dbcTKala, QVariant());
    if (!message.isEmpty()) {
        core::TemplateMsgBox(message, kMissingDateFlags, windowTitle());
        return;
    }
    datalib::Recordset rows;
    try {
        // The hourglass is scoped inside the try, so it ends before any message box appears or the
        // result is shown.
        core::Hourglass hourglass;
        rows = runProcedure(session::warehouseConnection(), from, to, fromGoods, toGoods);
    } catch (const DbError &e) {
        // A database error from the procedure is shown in the same critical box, and showResult is
        // skipped.
        core::TemplateMsgBox(e.message(), kMissingDateFlags, windowTitle());
        return;
    }
    showResult(std::move(rows));
}

}  // namespace vemak::stocktaking
