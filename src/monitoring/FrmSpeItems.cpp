/*
 * Builds the special-items screen, a strip of filters over a grid, and runs its one report.
 * Form_Load has to run before the buttons are used: it makes the viewer and the two date controls
 * that cmdReport_Click and cmdPrint_Click read, and binds the warehouse combo to the user's
 * warehouses; unloadMore releases them again. A report checks both dates, asks sp_SpeItems for the
 * rows and keeps them in m_rows for the viewer. It then grows the window to its full height,
 * recentres it and saves the document kind chosen. resizeEvent keeps the strip at its opening
 * height and gives the grid everything below it.
 */
#include "monitoring/FrmSpeItems.h"

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "platform/reportman/ReportTypes.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace vemak::monitoring {

namespace {

using reportman::kTwipsPerPixel;
// The grid's top edge in twips, a little below the strip's kShortHeightTwips so the two never
// overlap; resizeEvent turns both into pixels.
constexpr int kGridTopTwips = 2760;

// The user's warehouses enabled for the user that have a site identifier, except the two the
// report never covers.
const QString kUserWarehouses = QStringLiteral(
    "SELECT vemaksn,Dsc From aVemak WHERE vemaksn  IN(SELECT vemakid FROM auservemak WHERE userid = ? And Enabled = 1 ) "
    "AND Identifier IS NOT NULL   AND VemakSN NOT IN (33.101,31.101)  ");

}  // namespace

// Makes each control under its name and lays the date row and the button row one above the other
// inside picFilter; picGrid stays empty until Form_Load gives it a viewer.
FrmSpeItems::FrmSpeItems() : session::ScreenBase("FrmSpeItems", QStringLiteral("موارد خاص"))
{
    picFilter = box("picFilter");
    Frame6 = new QGroupBox(picFilter);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Label19 = core::named<QLabel>(Frame6, "Label19", QStringLiteral("اسناد"));
    optResid = core::named<QRadioButton>(Frame6, "optResid", QStringLiteral("رسيد"));
    optHavaleh = core::named<QRadioButton>(Frame6, "optHavaleh", QStringLiteral("حواله"));
    // Receipts are ticked at opening, so a first report without a choice asks for them.
    optResid->setChecked(true);
    auto *kinds = new QHBoxLayout(Frame6);
    kinds->addWidget(Label19);
    kinds->addWidget(optResid);
    kinds->addWidget(optHavaleh);

    lblFromDate = core::named<QLabel>(picFilter, "lblFromDate", QStringLiteral("ازتاريخ"));
    txtFromDate = core::named<QLineEdit>(picFilter, "txtFromDate");
    lblToDate = core::named<QLabel>(picFilter, "lblToDate", QStringLiteral("تا تاريخ"));
    txtToDate = core::named<QLineEdit>(picFilter, "txtToDate");
    lblVemakID = core::named<QLabel>(picFilter, "lblVemakID", QStringLiteral("وماک "));
    dcbVemakID = new datalib::DataCombo(picFilter);
    dcbVemakID->setObjectName(QStringLiteral("dcbVemakID"));
    cmdReport = core::named<QPushButton>(picFilter, "cmdReport", QStringLiteral("تاييد"));
    cmdPrint = core::named<QPushButton>(picFilter, "cmdPrint", QStringLiteral("چاپ"));
    cmdExit = core::named<QPushButton>(picFilter, "cmdExit", QStringLiteral("بازگشت"));
    lblRecCount = core::named<QLabel>(picFilter, "lblRecCount", QString());
    // Off the visible area and out of the tab order: Enter in a field moves to the next one.
    CmdNext = core::named<QPushButton>(this, "CmdNext", QStringLiteral("CmdNext"));
    CmdNext->setFocusPolicy(Qt::NoFocus);
    CmdNext->setGeometry(-10500 / kTwipsPerPixel, 0, 60, 24);

    auto *dates = new QHBoxLayout;
    dates->addWidget(lblFromDate);
    dates->addWidget(txtFromDate);
    dates->addWidget(lblToDate);
    dates->addWidget(txtToDate);
    dates->addWidget(lblVemakID);
    dates->addWidget(dcbVemakID, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Frame6);
    buttons->addStretch(1);
    buttons->addWidget(lblRecCount);
    buttons->addWidget(cmdReport);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);
    auto *strip = new QVBoxLayout(picFilter);
    strip->addLayout(dates);
    strip->addLayout(buttons);

    picGrid = box("picGrid");
    // Only the strip shows at first; cmdReport_Click switches to kFullHeightTwips.
    resize(kWidthTwips / kTwipsPerPixel, kShortHeightTwips / kTwipsPerPixel);

    connect(cmdReport, &QPushButton::clicked, this, [this] { cmdReport_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    // keyPressEvent clicks this hidden button for Enter and Return, so both move the focus like
    // Tab.
    connect(CmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

// Keeps the last two digits, padded with a zero, and adds month and day 01: 1402 gives "02" and
// then "020101".
QString FrmSpeItems::yearStart(int workingYear)
{
    // Two digits, as the box's value keeps the year: 1400 is 00, read back as 1400.
    return QStringLiteral("%1").arg(workingYear % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("0101");
}

// Creates the viewer inside picGrid and sets the from date to the first day of the working year
// and the to date to today. It fills the warehouse combo from kUserWarehouses with the user's id
// bound to its only parameter.
void FrmSpeItems::Form_Load()
{
    setTahomaFonts();
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(picGrid, nullptr);
    m_viewer->FlexGrid()->Font().setName(QStringLiteral("Tahoma"));
    m_viewer->FlexGrid()->Font().setSize(9);
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFromDate);
    m_fromDate->setValue(yearStart(core::GetWorkingYear()));
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtToDate);
    m_toDate->setValue(core::ShamsiDateOf(os::clock().now().date(), 0));
    datalib::BindComponent(connection, dcbVemakID, kUserWarehouses, {s.gUserID}, QStringLiteral("VemakSN"),
                           QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    CenterOnScreen();
    tuneFrames();
}

void FrmSpeItems::CenterOnScreen()
{
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect whole = display->geometry();
    frame->move((whole.width() - frame->width()) / 2, (whole.height() - frame->height()) / 2);
}

void FrmSpeItems::cmdReport_Click()
{
    QString message;
    if (m_fromDate->Value().trimmed().isEmpty())
        message += QStringLiteral("از تاريخ مشخص نشده است") + QStringLiteral("\r\n");
    if (m_toDate->Value().trimmed().isEmpty())
        message += QStringLiteral("تا تاريخ مشخص نشده است") + QStringLiteral("\r\n");
    if (!message.isEmpty()) {
        core::TemplateMsgBox(message, os::MbCritical | os::MbRightAlign);
        return;
    }
    // The kind goes to the server as a 16-bit number: 100 when optHavaleh is ticked, else 1.
    const int kind = optHavaleh->isChecked() ? 100 : 1;
    {
        // The hourglass lasts only for the query and the grid fill; the resize and recentring
        // below run with the normal cursor.
        core::Hourglass hourglass;
        // Only a text that matches an entry of the list sends that entry's bound key; anything
        // else typed, or nothing, sends a null.
        const QVariant vemak = dcbVemakID->MatchedWithList() ? QVariant(dbvalue::toText(dcbVemakID->BoundText())) : QVariant();
        datalib::Recordset rows;
        try {
            // The arguments go in this order: a fixed text, the two dates as their boxes hold
            // them, the warehouse and the kind.
            rows = session::warehouseConnection().SPRecordset(
                QStringLiteral("sp_SpeItems"),
                {datalib::SpArg::in(QStringLiteral("AsnadNotUsed"), DbType::Text),
                 datalib::SpArg::in(m_fromDate->Value(), DbType::Text), datalib::SpArg::in(m_toDate->Value(), DbType::Text),
                 datalib::SpArg::in(vemak, DbType::Text), datalib::SpArg::in(qint16(kind), DbType::Int16)});
        } catch (const DbError &e) {
            // The report stays as it was: grid, count, size and the stored kind.
            core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
            return;
        }
        // The rows live in the member because the viewer is given a pointer to them; a local
        // recordset would be gone when the block ends.
        m_rows = std::move(rows);
        m_viewer->setDataSource(&m_rows);
        // Rows() counts the heading row too, so 12 result rows give 13 - 1 = 12.
        lblRecCount->setText(QString::number(m_viewer->FlexGrid()->Rows() - 1) + QStringLiteral("  عدد"));
    }
    // Every successful report sets the full height. An MDI frame is fitted to its content before
    // recentring, so it is centred at its new size.
    resize(width(), kFullHeightTwips / kTwipsPerPixel);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->adjustSize();
    CenterOnScreen();
    // Saved under the executable's name, section Settings, key FrmSpeItems.
    os::SaveSetting(core::session().gExeName, QStringLiteral("Settings"), QStringLiteral("FrmSpeItems"), QString::number(kind));
}

// Does nothing before Form_Load has made the viewer or after unloadMore has released it.
void FrmSpeItems::cmdPrint_Click()
{
    if (m_viewer)
        m_viewer->FlexGrid()->PrintGrid(QVariant(), true);
}

// Escape closes the window and Enter or Return moves the focus through CmdNext; neither is passed
// on to the base class.
void FrmSpeItems::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdNext->click();
        return;
    }
    session::ScreenBase::keyPressEvent(event);
}

// The strip stays at its opening height whatever the window size. The grid takes the full width
// and the height below kGridTopTwips, clamped at 0 when the window is shorter than that.
void FrmSpeItems::resizeEvent(QResizeEvent *event)
{
    session::ScreenBase::resizeEvent(event);
    const int stripHeight = kShortHeightTwips / kTwipsPerPixel;
    const int gridTop = kGridTopTwips / kTwipsPerPixel;
    picFilter->setGeometry(0, 0, width(), stripHeight);
    picGrid->setGeometry(0, gridTop, width(), std::max(0, height() - gridTop));
}

// Unbinds the combo, then calls Done on each date control and on the viewer before releasing it.
// The null checks make a second call, or one before Form_Load, do nothing for them.
void FrmSpeItems::unloadMore()
{
    datalib::UnboundComponent(dcbVemakID);
    for (auto *date : {&m_fromDate, &m_toDate}) {
        if (*date) {
            (*date)->Done();
            date->reset();
        }
    }
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

}  // namespace vemak::monitoring
