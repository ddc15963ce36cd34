/*
 * Builds the gate register report window. The constructor creates and lays out the warehouse
 * combo, the from and to date boxes, the vehicle and driver boxes and the buttons, then frames the
 * window with cmdOK_Click as its run action. Form_Load opens the dates, binds the warehouse combo
 * to the user's enabled warehouses, opens the viewer and tunes fonts and controls. cmdOK_Click
 * checks the inputs, runs spr_VoroodKhorooj and shows its rows. Form_Unload, reached from close
 * and from destruction, undoes the tuning and closes the viewer once.
 */
#include "receiving/frmRptVoroodKhorooj.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "dataview/CXViewer.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/MessageBox.h"
#include "session/MainWindowServices.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemak::receiving {

const QString frmRptVoroodKhorooj::kCaption = QStringLiteral("گزارش ورود خروج");

namespace {

const QString kScreenName = QStringLiteral("frmRptVoroodKhorooj");
// Critical, right-aligned, read right to left.
constexpr qint32 kMissingInputFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

QLabel *caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

}  // namespace

frmRptVoroodKhorooj::frmRptVoroodKhorooj() : ReportWindow(this, kScreenName)
{
    setObjectName(kScreenName);
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);

    auto *fraInputs = core::named<QGroupBox>(this, "fraInputs");
    auto *fraDates = core::named<QGroupBox>(fraInputs, "fraDates");
    dcbVemakID = core::named<datalib::DataCombo>(fraInputs, "dcbVemakID");
    txtFDate = core::named<QLineEdit>(fraDates, "txtFDate");
    txtTDate = core::named<QLineEdit>(fraDates, "txtTDate");
    txtShomareh = core::named<QLineEdit>(fraInputs, "txtShomareh");
    txtNameRanandeh = core::named<QLineEdit>(fraInputs, "txtNameRanandeh");
    cmdOK = core::named<QPushButton>(fraInputs, "cmdOK", QStringLiteral("تاييد"));
    makeCommandRow(CommandOrder::RefreshFirst, QStringLiteral("نمايش ستونها"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));

    auto *dates = new QHBoxLayout(fraDates);
    dates->addWidget(caption(fraDates, QStringLiteral("تاريخ :")));
    dates->addWidget(caption(fraDates, QStringLiteral("از")));
    dates->addWidget(txtFDate);
    dates->addWidget(caption(fraDates, QStringLiteral("تا")));
    dates->addWidget(txtTDate);
    auto *inputs = new QGridLayout(fraInputs);
    inputs->addWidget(caption(fraInputs, QStringLiteral("انتخاب وماک ")), 0, 0);
    inputs->addWidget(dcbVemakID, 0, 1);
    inputs->addWidget(fraDates, 0, 2, 1, 2);
    inputs->addWidget(caption(fraInputs, QStringLiteral("شماره ماشين")), 1, 0);
    inputs->addWidget(txtShomareh, 1, 1);
    inputs->addWidget(caption(fraInputs, QStringLiteral("نام راننده")), 1, 2);
    inputs->addWidget(txtNameRanandeh, 1, 3);
    inputs->addWidget(cmdOK, 1, 4);
    // The input frame and a fixed window size are handed to the framing, along with the report's
    // run action.
    frameWindow(fraInputs, NavigatorPlace::BesideCommands, QSize(900, 560), [this] { cmdOK_Click(); });
}

frmRptVoroodKhorooj::~frmRptVoroodKhorooj()
{
    Form_Unload();
}

void frmRptVoroodKhorooj::Form_Load()
{
    core::CenterForm(this);
    core::installEnterMovesFocus(this);
    core::SessionState &s = core::session();
    openDates(txtFDate, txtTDate);

    // The user's code is a number of the session, never typed text.
    datalib::BindComponent(*s.gConnection, dcbVemakID,
                           QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                          "WHERE userid = %1 And Enabled = 1 )")
                               .arg(s.gUserID),
                           QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));

    openViewer(*s.gConnection, picMrpGrid, picN, dataview::setReportGridProperties, true);

    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void frmRptVoroodKhorooj::Form_Unload()
{
    // Runs once: after the flag is set, the second call (closeEvent, then the destructor) returns
    // at once. With no viewer open nothing is undone, and the flag stays unset.
    if (m_unloaded || !Viewer())
        return;
    m_unloaded = true;
    dataview::clsManiFest().RollbackTuning(this);
    closeViewer();
}

void frmRptVoroodKhorooj::cmdOK_Click()
{
    if (!Viewer())
        return;
    // All three inputs are checked before any message, so one box lists every gap. For example, an
    // empty from-date with no warehouse gives two lines joined by a newline.
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    const QString warehouse = dbvalue::toText(dcbVemakID->BoundText()).trimmed();
    QStringList missing;
    if (from.isEmpty())
        missing << QStringLiteral("از تاريخ مشخص نشده است");
    if (to.isEmpty())
        missing << QStringLiteral("تا تاريخ مشخص نشده است");
    if (warehouse.isEmpty())
        missing << QStringLiteral("وماک مشخص نشده است");
    if (!missing.isEmpty()) {
        core::TemplateMsgBox(missing.join(u'\n'), kMissingInputFlags, windowTitle());
        return;
    }
    datalib::Recordset rows;
    try {
        core::Hourglass hourglass;
        // The warehouse goes as its bound key in decimal form and the dates as trimmed text.
        // Vehicle number and driver go as typed, untrimmed, and blank boxes go as empty text.
        rows = core::session().gConnection->SPRecordset(
            QStringLiteral("spr_VoroodKhorooj"),
            {datalib::SpArg::in(dcbVemakID->BoundText(), DbType::Decimal), datalib::SpArg::in(from, DbType::Text),
             datalib::SpArg::in(to, DbType::Text), datalib::SpArg::in(txtShomareh->text(), DbType::Text),
             datalib::SpArg::in(txtNameRanandeh->text(), DbType::Text)});
    } catch (const DbError &e) {
        // A database error shows its message in the same critical box and leaves the viewer's rows
        // as they were, since showResult is skipped.
        core::TemplateMsgBox(e.message(), kMissingInputFlags, windowTitle());
        return;
    }
    showResult(std::move(rows));
}

void frmRptVoroodKhorooj::keyPressEvent(QKeyEvent *event)
{
    // F1 without Shift opens this report's help page and consumes the key; Shift+F1 and every
    // other key go on to QWidget.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Re Meghdari Vorood Exit.htm"), QString());
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmRptVoroodKhorooj::closeEvent(QCloseEvent *event)
{
    // Unloads before the base close handling; the destructor's later call then returns at once.
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::receiving
