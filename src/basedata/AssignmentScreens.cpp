/*
 * Holds shared helpers and the base screen for assigning items to a pair of warehouse and
 * warehouse type. PairAssignmentScreen builds the selector pane, a two-tab detail and list area,
 * and the bars. startView and commandClick use the view and selector that openView creates, so
 * openView must come first. On New and Edit the list combo is limited by the exclusion condition
 * for the chosen pair, after New the pair is written into the new row, and m_audit hears of each
 * command's start, each stored write and each end. callBulkProcedure runs a stored procedure and
 * logs its arguments as one line.
 */
#include "basedata/AssignmentScreens.h"

#include "basedata/VemakNoeVemakSelector.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::basedata {

const QString kChoosePairMessage = QStringLiteral("وماک و نوع وماک را مشخص نماييد");

// The same decimal literal that serves as the default of the screens' serial fields, parsed again
// on each call.
Decimal placeholderKey()
{
    return *Decimal::parse(QStringLiteral("0.101"));
}

// Each BulkArg carries the value for the call, its database type and the text written to the log.
// Decimals log through Decimal::toString, and doubles with 15 significant digits, so 0.1 logs as
// "0.1".
BulkArg decimalArg(const Decimal &value)
{
    return BulkArg{dbvalue::fromDecimal(value), DbType::Decimal, value.toString()};
}

BulkArg textArg(const QString &value)
{
    return BulkArg{value, DbType::Text, value};
}

BulkArg integerArg(qint32 value)
{
    return BulkArg{value, DbType::Int32, QString::number(value)};
}

BulkArg doubleArg(double value)
{
    return BulkArg{value, DbType::Double, QString::number(value, 'g', 15)};
}

// The log line is the procedure name followed by each argument's text, joined with kLogSeparator.
// The hourglass is scoped to the try block, so it is gone before any error box appears.
bool callBulkProcedure(dataview::CXDataView &view, const QString &procedure, const QList<BulkArg> &args)
{
    QList<datalib::SpArg> spArgs;
    QStringList values{procedure};
    for (const BulkArg &a : args) {
        spArgs << datalib::SpArg::in(a.value, a.type);
        values << a.text;
    }
    try {
        core::Hourglass hourglass;
        core::session().gConnection->CallSP(procedure, spArgs);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading);
        // The only false result: the procedure failed, and no log line was written.
        return false;
    }
    try {
        session::InsertLog(view.TableName(), Decimal(), 0, procedure, QString(), values.join(session::kLogSeparator));
    } catch (const DbError &e) {
        // The rows are stored: told so, with the line that failed after them.
        view.DataView().engine().reportAfterStore(e.message());
    }
    return true;
}

// When editing a row that already has a value, that value is ORed back in so the row keeps its own
// item in the list. For example, exclusion X and key K become "(X) OR K = ?", bound to the current
// value. New rows, and edits of an empty field, get the bare exclusion.
void setExclusionList(dataview::CXDataView &view, const QString &field, const QString &exclusion,
                      const QString &keyColumn, bool editing)
{
    datalib::DvField &f = view.Fields()(field);
    const QVariant own = f.Value();
    if (editing && !dbvalue::isNull(own))
        f.setComboWhereCondition(u'(' + exclusion + QStringLiteral(") OR ") + keyColumn + QStringLiteral(" = ?"), {own});
    else
        f.setComboWhereCondition(exclusion);
}

void exclaim(const QString &message)
{
    core::TemplateMsgBox(message, os::MbExclamation);
}

using dataview::CXDataView;
using datalib::CmdEdit;
using datalib::CmdNew;

// listField names the combo field that is limited on New and Edit, and listKey names its key
// column. m_audit is given the field names to log.
PairAssignmentScreen::PairAssignmentScreen(const char *name, const QString &title, const QString &listField,
                                           const QString &listKey, const QString &logFieldNames, const QString &helpTopic)
    : ScreenBase(name, title), m_listField(listField), m_listKey(listKey), m_audit(logFieldNames)
{
    setHelpTopic(helpTopic);

    picGrd_aVemak = core::named<QWidget>(this, "picGrd_aVemak");
    sstParent = core::named<QTabWidget>(this, "sstParent");
    // Both tab pages are children of sstParent and are added as its two tabs, details first.
    picDtl_aUserVemak = core::named<QWidget>(sstParent, "picDtl_aUserVemak");
    picGrd_aKalaVemak = core::named<QWidget>(sstParent, "picGrd_aKalaVemak");
    sstParent->addTab(picDtl_aUserVemak, QStringLiteral("مشخصات"));
    sstParent->addTab(picGrd_aKalaVemak, QStringLiteral("فهرست"));
    picCommandsPa = core::named<QWidget>(this, "picCommandsPa");
    picNavigationPa = core::named<QWidget>(this, "picNavigationPa");

    QWidget *d = picDtl_aUserVemak;
    txtKalaVemakSN = core::named<QLineEdit>(d, "txtKalaVemakSN");
    lblVemakID = core::named<QLabel>(d, "lblVemakID", QStringLiteral("وماک"));
    dcbVemakID = core::named<datalib::DataCombo>(d, "dcbVemakID");
    lblNoeVemakID = core::named<QLabel>(d, "lblNoeVemakID", QStringLiteral("نوع وماک"));
    dcbNoeVemakID = core::named<datalib::DataCombo>(d, "dcbNoeVemakID");
    m_detail = new QGridLayout(d);
    m_detail->addWidget(txtKalaVemakSN, 0, 1);
    m_detail->addWidget(lblVemakID, 1, 0);
    m_detail->addWidget(dcbVemakID, 1, 1);
    m_detail->addWidget(lblNoeVemakID, 2, 0);
    m_detail->addWidget(dcbNoeVemakID, 2, 1);
    // Row 3 takes the spare height, keeping rows 0 to 2 at the top of the panel.
    m_detail->setRowStretch(3, 1);
}

PairAssignmentScreen::~PairAssignmentScreen() = default;

// The selector grid and the assignment column share the width two to three. The assignment column
// stacks the tabs, the bars and the caller's band, and the window takes the caller's width at a
// height of 560.
void PairAssignmentScreen::placeBand(QLayout *band, int width)
{
    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommandsPa, 1);
    bars->addWidget(picNavigationPa);
    auto *assignments = new QVBoxLayout;
    assignments->addWidget(sstParent, 1);
    assignments->addLayout(bars);
    assignments->addLayout(band);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picGrd_aVemak, 2);
    layout->addLayout(assignments, 3);
    resize(width, 560);
}

CXDataView &PairAssignmentScreen::openView(const QString &table, const QString &selectorView)
{
    // The selector is given the two condition pieces that name this table's columns. SetUp returns
    // the filter the view starts with.
    m_selector = std::make_unique<VemakNoeVemakSelector>(u' ' + table + QStringLiteral(".VemakId = "),
                                                         QStringLiteral(" AND ") + table + QStringLiteral(".NoeVemakId =  "));
    const QString filter = m_selector->SetUp(picGrd_aVemak, selectorView);

    CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(picGrd_aKalaVemak, picDtl_aUserVemak, picCommandsPa, picNavigationPa, 95);
    dv.setTableName(table);
    // Rights come from the table name rather than from a menu item.
    dv.setAccessRight(session::GetAccessRight(dv.TableName()));
    dv.setEditInGrid(true);
    dv.setSQLWhere(filter);
    return dv;
}

void PairAssignmentScreen::startView()
{
    CXDataView &dv = *m_dv;
    // All three connections are direct, so the handlers run inside the view's command and can set
    // aCancel or field values before the view continues.
    connect(&dv, &CXDataView::CommandClick, this, [this](int aCommand, bool &aCancel) { commandClick(aCommand, aCancel); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_audit.noteWrite(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int aCommand) { afterCommandClick(aCommand); },
            Qt::DirectConnection);
    // The selector learns of the view only after the connections are made. The first refresh then
    // loads the rows for its filter.
    m_selector->setAssignmentView(&dv);
    dv.Refresh(false, false);
}

// The selector takes its place beside the assignments through the window's layout.
void PairAssignmentScreen::finishLoad()
{
    core::CenterForm(this);
    sstParent->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDtl_aUserVemak);
    core::ArrangeFormRightToLeft(picGrd_aKalaVemak);
    setTahomaFonts();
    tuneFrames();
}

void PairAssignmentScreen::unloadMore()
{
    // Done is called once and the selector is destroyed, so a second unload finds it null and does
    // nothing.
    if (m_selector) {
        m_selector->Done();
        m_selector.reset();
    }
}

void PairAssignmentScreen::unloadLast()
{
    m_dv = nullptr;
}

void PairAssignmentScreen::commandClick(int aCommand, bool &aCancel)
{
    CXDataView &dv = *m_dv;
    // New without a chosen pair is cancelled before any combo work and never reaches the audit.
    if (aCommand == CmdNew && !m_selector->hasPair()) {
        aCancel = true;
        exclaim(kChoosePairMessage);
        return;
    }
    datalib::DvField &list = dv.Fields()(m_listField);
    // Every other case, including Edit without a pair, clears the list's condition so the combo
    // offers all items.
    if ((aCommand == CmdNew || aCommand == CmdEdit) && m_selector->hasPair())
        setExclusionList(dv, m_listField, exclusion(*m_selector->currentVemak(), *m_selector->currentNoeVemak()), m_listKey,
                         aCommand == CmdEdit);
    else
        list.setComboWhereCondition(QString());
    // The combo is refreshed after every command, whichever condition was set.
    list.RefreshCombo(3, 3);
    m_audit.commandStarting(dv, aCommand);
}

void PairAssignmentScreen::afterCommandClick(int aCommand)
{
    CXDataView &dv = *m_dv;
    // This runs after the view has made the new row, so the pair lands in it before the subclass's
    // afterCommand runs.
    if (aCommand == CmdNew && m_selector->hasPair()) {
        dv.Fields()(QStringLiteral("VemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentVemak()));
        dv.Fields()(QStringLiteral("NoeVemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentNoeVemak()));
    }
    afterCommand(aCommand);
    // Last: a line the disk refuses leaves the window as the stored save shows it.
    m_audit.commandEnded(dv);
}

}  // namespace vemak::basedata
