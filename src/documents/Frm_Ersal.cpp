/*
 * Keeps the current warehouse's dispatch register: an upper grid of aErsal rows and, linked to it
 * as a child on ErsalId, a lower grid of the documents each dispatch carries. Form_Load sets up
 * both views first, then the date controls and the transaction list that the bulk-insert band
 * reads. When the upper view fills its details, DV_aErsal_FillDetailsWithData enables or disables
 * commands from that dispatch's number and the user's rights. A row guard and a store hook check
 * the number again at each save, so a numbered dispatch and its rows stay as they are. The
 * numbering button does nothing for a dispatch that already has a number.
 */
#include "documents/Frm_Ersal.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "documents/DispatchPrintOut.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/MissingDates.h"
#include "session/Rights.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::documents {

using namespace datalib;

namespace {

const QString kErsalCaption = QStringLiteral("ارسال اسناد");
const QString kNumberQuestion = QStringLiteral("آيا براي اين ارسال شماره ثبت گردد ؟");
const QString kTypesStatement = QStringLiteral("SELECT TarakoneshID, Dsc From aTarakonesh WHERE Disabled = 0 ORDER BY TarakoneshId ");
const QString kLastNumber = QStringLiteral("999999999999");
const QString kDispatchNumbered = QStringLiteral("براي اين ارسال شماره ثبت شده است و تغيير نمي كند");

// The dispatches: New, Edit, Delete, Print, Filter, Refresh and Close; the rows: New, Edit,
// Delete and Print.
constexpr int kDispatchOptions = OptNew | OptEdit | OptDelete | OptPrint | OptFilter | OptRefresh | OptClose;
constexpr int kRowOptions = OptNew | OptEdit | OptDelete | OptPrint;
// The masks are checked against their sums, so a change in the option bits stops the build.
static_assert(kDispatchOptions == 223 && kRowOptions == 15);

// The bulk insert's message boxes are right-aligned and read right to left.
constexpr int kMessageAlign = os::MbRightAlign | os::MbRtlReading;

// The value of a number box or field as the screen reads numbers: a text that is no number
// counts as empty, and empty as 0.
Decimal numericValue(const QVariant &value)
{
    // A value that is already a decimal is taken as it is. Otherwise its trimmed text is parsed,
    // so " 12 " gives 12, and "abc" or an empty text gives 0.
    if (const std::optional<Decimal> d = dbvalue::toDecimal(value))
        return *d;
    return Decimal::parse(dbvalue::toText(value).trimmed()).value_or(Decimal());
}

QString senderText()
{
    const core::SessionState &s = core::session();
    // The user's number, a dash and the name; for example, user 7 gives "7 - " followed by the
    // name. It is stored as the sender of dispatches and rows and is passed to the bulk insert.
    return QString::number(s.gUserID) + QStringLiteral(" - ") + s.gUserName;
}

}  // namespace

Frm_Ersal::Frm_Ersal() : session::ScreenBase("Frm_Ersal", kErsalCaption)
{
    // F1 opens the screen's page only without Shift, Ctrl or Alt.
    setHelpTopic(QStringLiteral("Html\\Ersal Asnad.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    Label1 = core::named<QLabel>(this, "Label1", QStringLiteral("ارسال :"));
    pic_Grid1 = box("pic_Grid1");
    pic_Cmd1 = box("pic_Cmd1");
    pic_Nav1 = box("pic_Nav1");
    Label2 = core::named<QLabel>(this, "Label2", QStringLiteral("اسناد :"));
    pic_Grid2 = box("pic_Grid2");
    pic_Cmd2 = box("pic_Cmd2");
    pic_Nav2 = box("pic_Nav2");

    frmDarj = core::named<QGroupBox>(this, "frmDarj", QStringLiteral("درج اسناد"));
    auto *label8 = core::named<QLabel>(frmDarj, "Label8", QStringLiteral("درج اسناد"));
    Frame2 = core::named<QGroupBox>(frmDarj, "Frame2", QString());
    txtFDate = core::named<QLineEdit>(Frame2, "txtFDate");
    txtTDate = core::named<QLineEdit>(Frame2, "txtTDate");
    auto *dates = new QHBoxLayout(Frame2);
    dates->addWidget(new QLabel(QStringLiteral("تاريخ :"), Frame2));
    dates->addWidget(new QLabel(QStringLiteral("از"), Frame2));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا"), Frame2));
    dates->addWidget(txtTDate);
    Frame3 = core::named<QGroupBox>(frmDarj, "Frame3", QString());
    txtFShomareh = core::named<QLineEdit>(Frame3, "txtFShomareh");
    txtTShomareh = core::named<QLineEdit>(Frame3, "txtTShomareh");
    auto *numbers = new QHBoxLayout(Frame3);
    numbers->addWidget(new QLabel(QStringLiteral("شماره :"), Frame3));
    numbers->addWidget(new QLabel(QStringLiteral("از"), Frame3));
    numbers->addWidget(txtFShomareh);
    numbers->addWidget(new QLabel(QStringLiteral("تا"), Frame3));
    numbers->addWidget(txtTShomareh);
    auto *label14 = core::named<QLabel>(frmDarj, "Label14", QStringLiteral("تراكنش"));
    lstTarakonesh1 = core::named<QListWidget>(frmDarj, "lstTarakonesh1");
    // Several transaction types can be picked, and picking none means all of them (see
    // tarakoneshList).
    lstTarakonesh1->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdDarj = core::named<QPushButton>(frmDarj, "cmdDarj", QStringLiteral("درج اسناد"));
    auto *band = new QGridLayout(frmDarj);
    band->addWidget(label8, 0, 0, 1, 2);
    band->addWidget(Frame2, 1, 0);
    band->addWidget(Frame3, 2, 0);
    band->addWidget(label14, 0, 2);
    band->addWidget(lstTarakonesh1, 1, 1, 2, 2);
    band->addWidget(cmdDarj, 3, 0);
    cmdInsertShomareh = core::named<QPushButton>(this, "cmdInsertShomareh", QStringLiteral("ثبت شماره"));

    auto *bars1 = new QHBoxLayout;
    bars1->addWidget(pic_Cmd1, 1);
    bars1->addWidget(pic_Nav1);
    auto *bars2 = new QHBoxLayout;
    bars2->addWidget(pic_Cmd2, 1);
    bars2->addWidget(pic_Nav2);
    auto *right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(pic_Grid1, 2);
    right->addLayout(bars1);
    right->addWidget(Label2);
    right->addWidget(pic_Grid2, 2);
    right->addLayout(bars2);
    auto *left = new QVBoxLayout;
    left->addWidget(frmDarj);
    left->addWidget(cmdInsertShomareh);
    left->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    // The grids take three parts of the width and the insert band takes one.
    layout->addLayout(right, 3);
    layout->addLayout(left, 1);
    resize(960, 600);

    connect(cmdDarj, &QPushButton::clicked, this, [this] { cmdDarj_Click(); });
    connect(cmdInsertShomareh, &QPushButton::clicked, this, [this] { cmdInsertShomareh_Click(); });
}

Frm_Ersal::~Frm_Ersal()
{
    Form_Unload();
}

void Frm_Ersal::Form_Load()
{
    // InitDataViews runs first, so m_ersal and m_rows are set before the date controls and the
    // list are filled or any button is used.
    InitDataViews();
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();

    core::SessionState &s = core::session();
    m_from = s.gTemplate->NewDateCtrl();
    m_from->setTextBox(txtFDate);
    m_to = s.gTemplate->NewDateCtrl();
    m_to->setTextBox(txtTDate);
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    m_to->setValue(today);
    // The range runs from yesterday to today, both as Shamsi text of the local clock's date.
    m_from->setValue(core::ShamsiAddDays(today, -1));

    fillTarakoneshList();
}

void Frm_Ersal::InitDataViews()
{
    const core::SessionState &s = core::session();
    // Both keys are decimals. identifier is the default for new keys, and vemak is the default
    // warehouse and the filter of the dispatches and of the document combo.
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    const QVariant vemak = dbvalue::fromDecimal(s.gVemakSN);
    const QString sender = senderText();

    dataview::CXDataView &ersal = newView();
    m_ersal = &ersal;
    ersal.Init(pic_Grid1, nullptr, pic_Cmd1, pic_Nav1, kDispatchOptions);
    ersal.setTableName(QStringLiteral("aErsal"));
    ersal.setAccessRight(session::GetAccessRight(QStringLiteral("aErsal")));
    // Only the session warehouse's dispatches are shown.
    ersal.setSQLWhere(QStringLiteral("aErsal.VemakId = ?"), {vemak});
    // The server's date and time of one reading, the stored yymmdd and hh:mm.
    const core::ServerStamp stamp = core::GetServerStamp();
    DataViewFields &f = ersal.Fields();
    f.Add(QStringLiteral("ErsalId"), QString(), s.gSNOption).setDefaultValue(identifier);
    f.Add(QStringLiteral("VemakId"), QStringLiteral("DataCombo <Disabled>")).setDefaultValue(vemak);
    DvField &receiver = f.Add(QStringLiteral("TarafeSanadId"), QStringLiteral("DataCombo"));
    receiver.setCaption(QStringLiteral("تحويل گيرنده"));
    // The receiver combo offers only parties that have a NoeVahedID.
    receiver.setComboWhereCondition(QStringLiteral("  aTarafeSanad.NoeVahedID IS NOT NULL "));
    f.Add(QStringLiteral("ShomarehErsal"), QStringLiteral("TextBox <DISABLED>"));
    f.Add(QStringLiteral("ErsalDate"), QStringLiteral("TextBox <Disabled>"), 2).setDefaultValue(stamp.date);
    f.Add(QStringLiteral("ErsalTime"), QStringLiteral("TextBox <Disabled>")).setDefaultValue(stamp.time);
    f.Add(QStringLiteral("UserID_Name"), QStringLiteral("TextBox <Disabled>")).setDefaultValue(sender);
    ersal.setEditInGrid(true);
    // A dispatch another clerk numbered meanwhile is sent: a window that still shows it open
    // neither saves it back nor deletes it.
    datalib::RowStateGuard numbered;
    numbered.column = QStringLiteral("ShomarehErsal");
    // Edit and delete are allowed only while ShomarehErsal is null or 0, with kDispatchNumbered as
    // the refusal text.
    numbered.edit = datalib::StateSet::only({QVariant(), 0});
    numbered.remove = datalib::StateSet::only({QVariant(), 0});
    numbered.message = kDispatchNumbered;
    ersal.setStateGuard(numbered);
    // Direct connections run the handlers inside the view's own signal, so IgnoreDefaultAction and
    // the enabled states take effect before the view goes on.
    connect(&ersal, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const FieldValues &aClip, bool) { DV_aErsal_FillDetailsWithData(aClip); }, Qt::DirectConnection);
    connect(&ersal, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aErsal_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);

    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    rows.Init(pic_Grid2, nullptr, pic_Cmd2, pic_Nav2, kRowOptions);
    rows.setTableName(QStringLiteral("aRadifeErsal"));
    // Each row joins V_AsnadErsal on its SanadId against SanadSN, which is the source of the
    // document combo's text.
    rows.AddJoin(QStringLiteral("aRadifeErsal"), 1, QStringLiteral("V_AsnadErsal"), QStringLiteral("SanadId"), QStringLiteral("SanadSN"));
    rows.setAccessRight(session::GetAccessRight(QStringLiteral("aRadifeErsal")));
    DataViewFields &g = rows.Fields();
    g.Add(QStringLiteral("RadifeErsalId"), QString(), s.gSNOption).setDefaultValue(identifier);
    g.Add(QStringLiteral("ErsalId"), QString(), 1);
    DvField &sanad = g.Add(QStringLiteral("SanadId->V_AsnadErsal.Sharh AS SanadId"), QStringLiteral("DataCombo"));
    // Kept so DV_aRadifeErsal_BindDBComponent can recognise this combo.
    dbcSanad = sanad.Component();
    sanad.setCaption(QStringLiteral("شماره سند"));
    // The documents of the server's current Shamsi year. Comparing the first two characters
    // of the stored date with those of the server's date found nothing from 1400 on, when
    // the server's short date has eight digits ("14..").
    const int year = core::GetServerShamsiDate(QStringLiteral("SysYear")).toInt();
    // The range runs from the year's first day to the last day of its twelfth month, whose length
    // comes from monthLength, so a leap year's extra day is included.
    const shamsi::StoredCondition days = shamsi::storedRangeCondition(
        QStringLiteral("V_AsnadErsal.Date"), shamsi::Date{year, 1, 1}, shamsi::Date{year, 12, shamsi::monthLength(year, 12)});
    // The warehouse key goes first, then the date range's own parameters, in the order of the
    // placeholders in the condition.
    QVariantList params{vemak};
    params << days.params;
    sanad.setComboWhereCondition(QStringLiteral(" V_AsnadErsal.VemakId = ? AND ") + days.sql, params);
    g.Add(QStringLiteral("UserID_Name"), QStringLiteral("TextBox <Disabled>"), 1).setDefaultValue(sender);
    rows.setEditInGrid(true);
    connect(&rows, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *aComponent) { DV_aRadifeErsal_BindDBComponent(aComponent); }, Qt::DirectConnection);
    // A typed row copies its document's warehouse type and transaction type, as the bulk
    // insert's rows do; the document is the row's own (one dispatch per document).
    rows.setStoreHook([](const StoreHookCall &call) {
        // The rows of a numbered dispatch are what was sent.
        const QVariant dispatch = call.kind == StoreKind::Insert ? call.writtenValue(QStringLiteral("ErsalId"))
                                                                  : call.beforeValue(QStringLiteral("ErsalId"));
        // The dispatch is the written ErsalId on insert and the row's earlier ErsalId otherwise.
        // Its number is read with readForUpdate, and a missing dispatch or a null number counts as
        // open.
        const datalib::Recordset held = session::warehouseConnection().readForUpdate(
            QStringLiteral("aErsal"), QStringLiteral("ISNULL(ShomarehErsal, 0)"), QStringLiteral("ErsalId = ?"), {dispatch});
        // A non-zero number refuses the insert, update or delete of the row by throwing
        // kDispatchNumbered, even when the grid's commands are still enabled.
        if (!held.eof() && !numericValue(held.value(0)).isZero())
            throw DbError(kDispatchNumbered);
        // Deletes stop here, because only a written row has a document to copy from.
        if (call.kind != StoreKind::Insert && call.kind != StoreKind::Update)
            return;
        const QVariant document = call.writtenValue(QStringLiteral("SanadId"));
        // A row with no document has nothing to copy.
        if (dbvalue::isNull(document))
            return;
        // Every aRadifeErsal row of this document takes the document's NoeVemakID and TarakoneshID
        // from aSanad, and the same key fills all three placeholders.
        session::warehouseConnection().Execute(
            QStringLiteral("UPDATE aRadifeErsal SET NoeVemakId = (SELECT NoeVemakID FROM aSanad WHERE SanadSN = ?), "
                           "TarakoneshID = (SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?) WHERE SanadId = ?"),
            {document, document, document});
    });

    // Makes the rows a child of the dispatches, filtered by the current dispatch's ErsalId.
    rows.setParent(&ersal, QStringLiteral("ErsalId"), QStringLiteral("ErsalId"));
    ersal.Refresh(false, false);
}

void Frm_Ersal::fillTarakoneshList()
{
    const Recordset types = session::warehouseConnection().Execute(kTypesStatement);
    // m_codes[i] holds the TarakoneshID of list item i, the pairing that tarakoneshList relies on.
    // Types come in TarakoneshId order, and disabled ones are left out.
    m_codes.clear();
    m_codes.reserve(std::size_t(types.recordCount()));
    for (const auto &row : types.rows().rows) {
        lstTarakonesh1->addItem(dbvalue::toText(row.value(1)));
        m_codes.push_back(qint32(row.value(0).toInt()));
    }
}

void Frm_Ersal::DV_aErsal_FillDetailsWithData(const FieldValues &aClip)
{
    dataview::CXDataView &ersal = *m_ersal;
    // With no data row under the fixed rows, nothing changes and the commands keep their last
    // states.
    if (ersal.FlexGrid()->Rows() <= ersal.FlexGrid()->FixedRows())
        return;
    // A row without a key (zero, or not a number) only disables the numbering button.
    if (numericValue(aClip.value(QStringLiteral("ErsalId"))).isZero()) {
        cmdInsertShomareh->setEnabled(false);
        return;
    }
    // A dispatch is open while its number is zero or empty. For example, ShomarehErsal 0 leaves
    // edit and delete to the users with those rights, and 15 turns them off.
    const bool open = numericValue(aClip.value(QStringLiteral("ShomarehErsal"))).isZero();
    const qint32 r = ersal.AccessRight();
    const qint32 r2 = m_rows->AccessRight();
    ersal.setCommandEnabled(CmdEdit, open && (r & session::RightUpdate));
    ersal.setCommandEnabled(CmdDelete, open && (r & session::RightDelete));
    // Kept as the register has always worked: an open dispatch prints only for a user
    // without the delete right, a numbered one for everybody.
    ersal.setCommandEnabled(CmdPrint, !(open && (r & session::RightDelete)));
    // The bulk band and the numbering button need the dispatch update right and an open dispatch.
    const bool bulk = (r & session::RightUpdate) && open;
    cmdInsertShomareh->setEnabled(bulk);
    frmDarj->setEnabled(bulk);
    cmdDarj->setEnabled(bulk);
    // Row commands use the rows' own rights (r2), and all of them are off once the dispatch is
    // numbered.
    m_rows->setCommandEnabled(CmdNew, open && (r2 & session::RightUpdate));
    m_rows->setCommandEnabled(CmdEdit, open && (r2 & session::RightUpdate));
    m_rows->setCommandEnabled(CmdDelete, open && (r2 & session::RightDelete));
}

void Frm_Ersal::DV_aErsal_CommandClick(int aCommand, bool &aCancel)
{
    (void)aCancel;
    // Only Print is taken over; every other command keeps the view's default action.
    if (aCommand != CmdPrint)
        return;
    // The view's own print is skipped, and the dispatch print-out is shown for the current ErsalId
    // instead. With no report manager, nothing is shown.
    m_ersal->IgnoreDefaultAction();
    session::InitReportBaseData();
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(kDispatchPrintOut, QString(), {m_ersal->Fields()(QStringLiteral("ErsalId")).Value()});
}

void Frm_Ersal::DV_aRadifeErsal_BindDBComponent(QObject *aComponent)
{
    // Only the document combo is handled; any other component, or null, keeps the default binding.
    if (!aComponent || aComponent != dbcSanad)
        return;
    m_rows->Fields()(QStringLiteral("SanadId")).RefreshCombo(3, 3);
    // The combo was refreshed from its field just above, so the view's own binding is skipped.
    m_rows->IgnoreDefaultAction();
}

QString Frm_Ersal::tarakoneshList() const
{
    // With nothing selected, every type is sent.
    const bool none = lstTarakonesh1->selectedItems().isEmpty();
    QString text;
    // The loop stops at the shorter of the list and m_codes, so an item without a code is never
    // read.
    for (int i = 0; i < lstTarakonesh1->count() && i < int(m_codes.size()); ++i) {
        if (none || lstTarakonesh1->item(i)->isSelected())
            text += QStringLiteral(" , ") + QString::number(m_codes[std::size_t(i)]);
    }
    // Each code is prefixed by " , ", and dropping the first two characters leaves a leading
    // space: codes 1 and 3 give " 1 , 3", and no codes give an empty text.
    return text.mid(2);
}

void Frm_Ersal::cmdDarj_Click()
{
    // All inputs are read before the date check. A missing or bad date shows its message, and
    // nothing is sent.
    const QString errors = session::missingDatesMessage(m_from->Value(), m_to->Value());
    const QString types = tarakoneshList();
    const Decimal first = numericValue(txtFShomareh->text());
    Decimal last = numericValue(txtTShomareh->text());
    // An empty or zero upper number becomes twelve nines, so only the lower number bounds the
    // range; for example, 100 and an empty box send 100 to 999999999999.
    if (last.isZero())
        last = *Decimal::parse(kLastNumber);
    if (!errors.isEmpty()) {
        core::TemplateMsgBox(errors, os::MbCritical | kMessageAlign, windowTitle());
        return;
    }
    const core::SessionState &s = core::session();
    // The wait cursor is restored on both the refusal path and the success path. A refusal returns
    // without reading the rows again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Sends the current dispatch's key, the warehouse, the trimmed dates, the type list and
        // the number range.
        session::warehouseConnection().CallSP(
            QStringLiteral("sp_Insert_aErsal"),
            {SpArg::in(m_ersal->Fields()(QStringLiteral("ErsalId")).Value()), SpArg::in(dbvalue::fromDecimal(s.gVemakSN), DbType::Decimal),
             SpArg::in(m_from->Value().trimmed()), SpArg::in(m_to->Value().trimmed()), SpArg::in(types),
             SpArg::in(dbvalue::fromDecimal(first), DbType::Decimal), SpArg::in(dbvalue::fromDecimal(last), DbType::Decimal),
             SpArg::in(senderText())});
    } catch (const DbError &e) {
        // The register never read the call's result; a refusal is shown all the same.
        QApplication::restoreOverrideCursor();
        core::TemplateMsgBox(e.message(), os::MbCritical | kMessageAlign, windowTitle());
        return;
    }
    // Only the lower grid is read again, so the new rows show under the current dispatch.
    m_rows->Refresh(false, false);
    QApplication::restoreOverrideCursor();
}

void Frm_Ersal::cmdInsertShomareh_Click()
{
    // Does nothing without a dispatch key, or once the dispatch has a number.
    const QVariant key = m_ersal->Fields()(QStringLiteral("ErsalId")).Value();
    if (numericValue(key).isZero() || !numericValue(m_ersal->Fields()(QStringLiteral("ShomarehErsal")).Value()).isZero())
        return;
    const core::SessionState &s = core::session();
    // No is the default button, so Enter alone does not number the dispatch.
    if (core::TemplateMsgBox(kNumberQuestion, os::MbYesNo | os::MbDefaultButton2 | os::MbQuestion | os::MbRtlReading,
                             QString(kErsalCaption + QStringLiteral(" ") + s.gVemakName)) != os::MbResultYes)
        return;
    QString message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The dispatch date and the warehouse go with the key, and the server's message comes back
        // in the output parameter.
        session::warehouseConnection().CallSP(
            QStringLiteral("sp_SetShomarehErsal"),
            {SpArg::in(key), SpArg::in(m_ersal->Fields()(QStringLiteral("ErsalDate")).Value()),
             SpArg::in(dbvalue::fromDecimal(s.gVemakSN), DbType::Decimal), SpArg::out(message)});
    } catch (const DbError &e) {
        // A refusal lands in the same message, so both are shown the same way.
        message = e.message();
    }
    QApplication::restoreOverrideCursor();
    // Nothing is shown when the message is empty.
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbRightAlign);
    // The current dispatch is read again whether or not the call succeeded, so a new number shows.
    m_ersal->FetchCurRecord();
}

void Frm_Ersal::unloadLast()
{
    // The view and combo pointers are cleared at unload.
    m_ersal = nullptr;
    m_rows = nullptr;
    dbcSanad = nullptr;
}

}  // namespace vemak::documents
