/*
 * Implements the procurement access screen of a counterparty. ShowByTarafeSanadSN opens a private
 * connection, asks a stored procedure for the contractor, then builds the grid over that
 * contractor's rows of tDededizerXPeymankar and runs the screen as a modal dialog. fail,
 * buildDataView and showModally are its steps and its early exit. Form_Unload runs from both
 * closeEvent and the destructor; it ends the view only while one exists and drops the connection.
 * A CommandClick handler rewrites the contractor column on every save, so saved rows stay tied to
 * m_peymankarID.
 */
#include "basedata/frmPeymankarDededizer.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::basedata {

using dataview::CXDataView;

namespace {

// Names the location's procurement connection for session::OpenLocationConnection.
const QString kConnectionKey = QStringLiteral("Dededizer");
// The link table is used three ways: for the lookup registration, as the view's table and as the
// key of its access right.
const QString kTable = QStringLiteral("tDededizerXPeymankar");

}  // namespace

frmPeymankarDededizer::frmPeymankarDededizer()
{
    setObjectName(QStringLiteral("frmPeymankarDededizer"));
    setWindowTitle(QStringLiteral("دسترسي طرف سند وماک به تداركات"));
    setLayoutDirection(Qt::RightToLeft);
    // Frame1 holds the grid above a bar in which the commands stretch and the navigator keeps its
    // natural width.
    Frame1 = core::named<QGroupBox>(this, "Frame1", QStringLiteral("تعلق پيمانكار به تداركات"));
    picGrid2 = core::named<QWidget>(Frame1, "picGrid2");
    picCommands2 = core::named<QWidget>(Frame1, "picCommands2");
    picNavigation2 = core::named<QWidget>(Frame1, "picNavigation2");
    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommands2, 1);
    bars->addWidget(picNavigation2);
    auto *inFrame = new QVBoxLayout(Frame1);
    inFrame->addWidget(picGrid2, 1);
    inFrame->addLayout(bars);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    resize(640, 360);
}

frmPeymankarDededizer::~frmPeymankarDededizer()
{
    // Form_Unload runs here as well as in closeEvent, so a screen destroyed without being closed
    // still ends its view and releases its connection.
    Form_Unload();
}

void frmPeymankarDededizer::Form_Load()
{
    core::CenterForm(this);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void frmPeymankarDededizer::Form_Unload()
{
    // Tuning is rolled back even when no view was built, which is the case after fail has closed
    // the screen.
    dataview::clsManiFest().RollbackTuning(this);
    if (m_dv) {
        // Done runs before the view is destroyed, and the connection is released only after the
        // view that uses it is gone.
        m_dv->Done();
        m_dv.reset();
    }
    m_connection.reset();
}

void frmPeymankarDededizer::ShowByTarafeSanadSN(double aTarafeSanadSN)
{
    // Any connection from an earlier opening is dropped before a new one is asked for.
    m_connection.reset();
    bool made = false;
    // A false result and a null connection both count as failure; the made flag is not read.
    if (!session::OpenLocationConnection(m_connection, kConnectionKey, made) || !m_connection) {
        fail(QStringLiteral("خطادر برقراري اتصال با تداركات"));
        return;
    }
    // These two calls need the connection that was just opened, so they come after the failure
    // check.
    session::ApplySessionSite(*m_connection);
    m_connection->setCreateSetSNTrigger(true);

    Decimal contractor;
    bool found = false;
    try {
        // The double key goes in as a Decimal, and the contractor comes back through the output
        // argument.
        m_connection->CallSP(QStringLiteral("_sp_GetPeymankareTarafeSanad"),
                             {datalib::SpArg::in(dbvalue::fromDecimal(Decimal::fromDouble(aTarafeSanadSN)), DbType::Decimal),
                              datalib::SpArg::out(contractor)});
        // Only a contractor greater than zero counts as found, so a zero or negative output is
        // treated like no contractor.
        found = contractor > Decimal();
    } catch (const DbError &) {
        found = false;  // the connection has shown the server's words
    }
    // On failure the message is shown, the connection is dropped and the screen is closed before
    // buildDataView or exec can run.
    if (!found) {
        fail(QStringLiteral("خطادر پيدا كردن پيمانكار اين طرف سند"));
        return;
    }
    // This contractor is then used three times: in the view's filter, as the default of new rows
    // and in the save handler.
    m_peymankarID = contractor;
    // The view has to exist before the modal loop starts; showModally returns only when the screen
    // closes.
    buildDataView();
    showModally();
}

void frmPeymankarDededizer::fail(const QString &message)
{
    // The message box is modal, so the user reads it before the screen closes.
    os::systemMessageBox(message, os::MbOkOnly);
    m_connection.reset();
    close();
}

void frmPeymankarDededizer::buildDataView()
{
    const core::SessionState &s = core::session();
    // The units' list of the link comes from the procurement database's own table of them.
    datalib::registerLookup(kTable, QStringLiteral("DededizerID"), QStringLiteral("tDededizer"), QStringLiteral("DededizerSN"));
    m_dv = dataview::NewXDataView(*m_connection);
    CXDataView &dv = *m_dv;
    // No details pane is passed, so rows are edited only in the grid.
    dv.Init(picGrid2, nullptr, picCommands2, picNavigation2, 79);
    dv.setTableName(kTable);
    dv.setEditInGrid(true);
    // The contractor key is the procurement database's own number, written as its exact text.
    dv.setSQLWhere(QStringLiteral(" PeymankarID = ") + m_peymankarID.toString());
    dv.setAccessRight(session::GetAccessRight(kTable));
    datalib::DataViewFields &fields = dv.Fields();
    // The row key uses the session's SN option.
    datalib::DvField &rowKey = fields.Add(QStringLiteral("DededizerXPeymankarSN"), QString(), s.gSNOption);
    rowKey.setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    datalib::DvField &contractor = fields.Add(QStringLiteral("PeymankarID"), QString(), 1);
    // New rows start out holding this opening's contractor.
    contractor.setDefaultValue(dbvalue::fromDecimal(m_peymankarID));
    // The key and the contractor are shown (or hidden), never typed into.
    for (datalib::DvField *field : {&rowKey, &contractor}) {
        field->setLockInsert(true);
        field->setLockUpdate(true);
    }
    fields.Add(QStringLiteral("DededizerID"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("تداركات"));
    // Res2f appears as a frame of two options numbered from 1 by setOptionBase, and new rows
    // default to 1.
    datalib::DvField &status = fields.Add(QStringLiteral("Res2f"), QStringLiteral("Frame(فعال , غير فعال)"));
    status.setCaption(QStringLiteral("وضعيت"));
    status.setDefaultValue(1);
    status.setOptionBase(1);
    fields.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox")).setCaption(QStringLiteral("توضيحات"));
    // The direct connection runs the handler inside the emit, while the save is still pending;
    // aCancel is left as it was.
    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &) {
                if (aCommand == datalib::CmdSave)
                    m_dv->Fields()(QStringLiteral("PeymankarID")).setValue(dbvalue::fromDecimal(m_peymankarID));
            },
            Qt::DirectConnection);
    // Loads the contractor's rows into the grid.
    dv.Refresh(false, false);
}

void frmPeymankarDededizer::showModally()
{
    // The caller's hourglass is put aside while the screen waits for the user, and put back
    // as it was when the screen closes.
    QList<Qt::CursorShape> hourglasses;
    // Pops every override cursor and prepends each shape, so the list ends bottom first. For
    // example, a stack of Arrow with Wait on top gives Wait first, then [Arrow, Wait].
    while (const QCursor *cursor = QApplication::overrideCursor()) {
        hourglasses.prepend(cursor->shape());
        QApplication::restoreOverrideCursor();
    }
    // exec blocks until the dialog closes.
    exec();
    // Pushing the shapes back in list order rebuilds the same stack, with the last one on top
    // again.
    for (const Qt::CursorShape shape : hourglasses)
        QApplication::setOverrideCursor(QCursor(shape));
}

void frmPeymankarDededizer::closeEvent(QCloseEvent *event)
{
    // Unloading before the base handler runs frees the view and the connection as soon as the
    // screen closes, not only at destruction.
    Form_Unload();
    datalib::ScreenDialog::closeEvent(event);
}

}  // namespace vemak::basedata
