#include "dataview/FilterStatementScreen.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/KeyList.h"
#include "dataview/ReportFilterText.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/Startup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

FilterStatementScreen::FilterStatementScreen(const char *objectName, const QString &caption)
    : ScreenBase(objectName, caption), ReportViewerKit(this)
{
}

QGroupBox *FilterStatementScreen::makeFilters()
{
    auto *frame = core::named<QGroupBox>(this, "Frame1");
    lstVemak = core::named<KeyList>(frame, "lstVemak");
    lstVemakType = core::named<KeyList>(frame, "lstVemakType");
    lstTarakonesh1 = core::named<KeyList>(frame, "lstTarakonesh1");
    for (KeyList *list : {lstVemak, lstVemakType, lstTarakonesh1})
        list->setButtonsVisible(false);
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    return frame;
}

void FilterStatementScreen::makeRanges(QGroupBox *frame)
{
    dcmbFGKala = core::named<datalib::DataCombo>(frame, "dcmbFGKala");
    dcmbTGKala = core::named<datalib::DataCombo>(frame, "dcmbTGKala");
    dcmbFKala = core::named<datalib::DataCombo>(frame, "dcmbFKala");
    dcmbTKala = core::named<datalib::DataCombo>(frame, "dcmbTKala");
}

void FilterStatementScreen::layOutScreen(QGroupBox *frame, std::initializer_list<QWidget *> commands)
{
    lblReportVersion = core::named<QLabel>(this, "lblReportVersion", QStringLiteral("نسخه گزارش :   "));
    picGridRpt = box("picGridRpt");
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : commands)
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(lblReportVersion);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(picGridRpt, 1);
    resize(900, 650);

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

void FilterStatementScreen::Form_Load()
{
    core::installEnterMovesFocus(this);
    setTahomaFonts();
    lblReportVersion->setText(lblReportVersion->text() + reportVersionText(session::programVersion()));
    datalib::Connection &connection = session::warehouseConnection();
    openDates(txtFDate, txtTDate);
    openViewer(connection, picGridRpt, nullptr);

    m_hasWarehouse = fillUserWarehouseLists(connection, lstVemak, lstVemakType);
    if (!m_hasWarehouse) {
        os::messageBox(QString::fromUtf16(kNoWarehouse));
        cmdTaeed->setEnabled(false);
    }
    loadOwnFilters(connection);
    bindGroupAndGoodsRanges(connection, dcmbFGKala, dcmbTGKala, dcmbFKala, dcmbTKala);
    tuneFrames();
}

bool FilterStatementScreen::refuseWithoutWarehouse()
{
    if (m_hasWarehouse)
        return false;
    os::messageBox(QString::fromUtf16(kNoWarehouse));
    return true;
}

bool FilterStatementScreen::reportFailures(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const shamsi::DateError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    }
    return false;
}

void FilterStatementScreen::unloadMore()
{
    for (datalib::DataCombo *combo : {dcmbFKala, dcmbTKala})
        datalib::UnboundComponent(combo);
    closeViewer();
}

}  // namespace vemak::dataview
