/*
 * Lets the user choose a supply unit, an invoice kind, a counterparty and a date range, then lists
 * the matching invoices and shows a report grid. The constructor builds and lays out the widgets
 * and wires the buttons and the invoice list's focus event. Form_Load must run before any command:
 * it creates the two date controls, binds the three choice lists and creates the viewer over
 * picMrpGrid and picN, all on the warehouse connection. The invoice list is bound only when it
 * gets focus, from the five current choices. unloadMore ends the date controls and the viewer and
 * drops them.
 */
#include "valuation/frmErsalKharidBeMali.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/ClsManiFest.h"
#include "dataview/frmShowHideCols.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/MissingDates.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

const QString kFormName = QStringLiteral("frmErsalKharidBeMali");
// The query ends in AND so that a stored date range condition can be appended; its three
// placeholders take the counterparty, the kind and the unit in that order, followed by the
// condition's own parameters.
const QString kInvoices = QStringLiteral(
    " select FactorNoDate , FactorSN , FactorNO from V_tFactorNoDate WHERE TarafeSanadID = ? AND NoeFactorID = ? AND DededizerID = ? AND ");

}  // namespace

// The widgets are created by name under this window, and Frame2 holds the two date boxes with
// their labels.
frmErsalKharidBeMali::frmErsalKharidBeMali() : session::ScreenBase("frmErsalKharidBeMali", QStringLiteral("ارسال اسناد خريد به حسابداري"))
{
    dcbtDededizer = core::named<datalib::DataCombo>(this, "dcbtDededizer");
    dcbtNoeFactor = core::named<datalib::DataCombo>(this, "dcbtNoeFactor");
    dcbTarafeSanad = core::named<datalib::DataCombo>(this, "dcbTarafeSanad");
    DataCombo1 = core::named<datalib::DataCombo>(this, "DataCombo1");
    Frame2 = core::named<QGroupBox>(this, "Frame2", QString());
    txtFDate = core::named<QLineEdit>(Frame2, "txtFDate");
    txtTDate = core::named<QLineEdit>(Frame2, "txtTDate");
    auto *dates = new QHBoxLayout(Frame2);
    dates->addWidget(core::named<QLabel>(Frame2, "Label10", QStringLiteral("تاريخ :")));
    dates->addWidget(core::named<QLabel>(Frame2, "Label3", QStringLiteral("از")));
    dates->addWidget(txtFDate);
    dates->addWidget(core::named<QLabel>(Frame2, "Label4", QStringLiteral("تا")));
    dates->addWidget(txtTDate);
    picMrpGrid = box("picMrpGrid");
    picN = box("picN");
    Frame1 = core::named<QGroupBox>(this, "Frame1", QString());
    cmdOK = core::named<QPushButton>(Frame1, "cmdOK", QStringLiteral("تاييد"));
    cmdExit = core::named<QPushButton>(Frame1, "cmdExit", QStringLiteral("خروج"));
    cmdViewSanadMali = core::named<QPushButton>(Frame1, "cmdViewSanadMali", QStringLiteral("مشاهده سند مالي"));
    auto *buttons = new QHBoxLayout(Frame1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdViewSanadMali);
    buttons->addWidget(cmdExit);

    // Rows 0 to 3 each hold a label and its list, and Frame2 takes row 4 across both columns.
    auto *choices = new QGridLayout;
    const std::pair<const char *, QString> labels[] = {{"Label1", QStringLiteral("انتخاب تداركات")},
                                                       {"Label2", QStringLiteral("نوع فاكتور")},
                                                       {"Label5", QStringLiteral("طرف سند")},
                                                       {"Label6", QStringLiteral("شماره فاكتور")}};
    // The order must match labels, since the loop pairs them by index.
    datalib::DataCombo *combos[] = {dcbtDededizer, dcbtNoeFactor, dcbTarafeSanad, DataCombo1};
    for (int i = 0; i < 4; ++i) {
        choices->addWidget(core::named<QLabel>(this, labels[i].first, labels[i].second), i, 0);
        choices->addWidget(combos[i], i, 1);
    }
    choices->addWidget(Frame2, 4, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(picMrpGrid, 1);
    layout->addWidget(picN);
    layout->addWidget(Frame1);
    resize(720, 520);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(DataCombo1, &datalib::DataCombo::GotFocus, this, [this] { DataCombo1_GotFocus(); });
    // The dates and the viewer end before the frame fix is undone.
    setViewsEndFirst(true);
}

frmErsalKharidBeMali::~frmErsalKharidBeMali()
{
    Form_Unload();
}

void frmErsalKharidBeMali::Form_Load()
{
    core::CenterForm(this);
    core::SessionState &s = core::session();
    m_from = s.gTemplate->NewDateCtrl();
    m_from->setTextBox(txtFDate);
    m_to = s.gTemplate->NewDateCtrl();
    m_to->setTextBox(txtTDate);
    // The first day of today's Shamsi year and today, in the stored form the control keeps
    // (its first two characters are the year's).
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    // The year's first day is built from today's first two characters, so a today starting "03"
    // gives a start of "030101".
    m_from->setValue(today.left(2) + QStringLiteral("0101"));
    m_to->setValue(today);

    // The choice lists, the viewer and the invoice list all use this one warehouse connection.
    datalib::Connection &c = session::warehouseConnection();
    datalib::BindComponent(c, dcbtDededizer, QStringLiteral("  SELECT DededizerSN, Sharh FROM V_tDededizer "),
                           QStringLiteral("DededizerSN"), QStringLiteral("Sharh"));
    datalib::BindComponent(c, dcbtNoeFactor, QStringLiteral("  SELECT NoeFactorSN, Sharh FROM V_tNoeFactor "),
                           QStringLiteral("NoeFactorSN"), QStringLiteral("Sharh"));
    datalib::BindComponent(c, dcbTarafeSanad, QStringLiteral(" SELECT TarafeSanadSN , Dsc , TarafeSanadCode FROM aTarafeSanad "),
                           QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"), QStringLiteral("TarafeSanadCode"));

    m_viewer = dataview::NewXViewer(c);
    // A direct connection runs the handler inside the viewer's signal, so the grid's look is set
    // before the viewer goes on.
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] { Viewer_GetGridProperties(); },
            Qt::DirectConnection);
    // After every viewer command, the manifest's data view container step is run for this window.
    connect(m_viewer.get(), &dataview::CXViewer::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    m_viewer->Init(picMrpGrid, picN);

    setTahomaFonts();
    tuneFrames();
    // Enter moves on, wherever it is typed.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void frmErsalKharidBeMali::DataCombo1_GotFocus()
{
    // The text is cleared on every focus, so an invoice chosen under earlier choices is not left
    // showing.
    DataCombo1->setText(QString());
    const QVariant counterparty = dcbTarafeSanad->BoundText();
    const QVariant kind = dcbtNoeFactor->BoundText();
    const QVariant unit = dcbtDededizer->BoundText();
    const QString from = m_from ? m_from->Value() : QString();
    const QString to = m_to ? m_to->Value() : QString();
    // The list names all five values; without one of them it would list nothing sensible, so
    // it stays empty and nothing is run.
    if (dbvalue::isNull(counterparty) || dbvalue::isNull(kind) || dbvalue::isNull(unit) || from.isEmpty() || to.isEmpty()) {
        datalib::UnboundComponent(DataCombo1);
        return;
    }
    // The condition limits the Date column to the range from the first date to the second, and it
    // carries its own parameters.
    const shamsi::StoredCondition days = shamsi::storedRangeCondition(QStringLiteral("Date"), from, to);
    QVariantList params{counterparty, kind, unit};
    params << days.params;
    datalib::BindComponent(session::warehouseConnection(), DataCombo1, kInvoices + days.sql, params, QStringLiteral("FactorSN"),
                           QStringLiteral("FactorNoDate"), QStringLiteral("FactorNO"));
}

void frmErsalKharidBeMali::cmdOK_Click()
{
    // A non-empty message means a date is missing; it is shown as a critical right-to-left box and
    // nothing is loaded.
    const QString errors = session::missingDatesMessage(m_from->Value(), m_to->Value());
    if (!errors.isEmpty()) {
        core::TemplateMsgBox(errors, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
        return;
    }
    // The wait cursor covers only the loading of this form's saved column settings into the
    // viewer's grid, and it is restored right after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dataview::frmShowHideCols::LoadColsSetting(*m_viewer->FlexGrid(), kFormName);
    QApplication::restoreOverrideCursor();
}

void frmErsalKharidBeMali::cmdExit_Click()
{
    close();
}

void frmErsalKharidBeMali::Viewer_GetGridProperties()
{
    // The report grids' look: no selection, columns frozen, resized and sorted by the user,
    // whole rows, Tahoma 9, columns sized to their content.
    dataview::setReportGridProperties(*m_viewer);
}

// Return and Enter are both consumed and move focus to the next child; every other event goes to
// the base filter.
bool frmErsalKharidBeMali::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

void frmErsalKharidBeMali::unloadMore()
{
    // The null checks cover an unload before Form_Load has created these.
    if (m_from)
        m_from->Done();
    if (m_to)
        m_to->Done();
    // Each is reset only after Done, so Done always runs on a live object.
    m_from.reset();
    m_to.reset();
    if (m_viewer)
        m_viewer->Done();
    m_viewer.reset();
}

}  // namespace vemak::valuation
