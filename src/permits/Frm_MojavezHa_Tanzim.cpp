/*
 * Prepares movement permits on the stage frame. The constructor adds the send, confirm, approve
 * and void buttons. After the views are built, the screen hooks the header view's commands, store
 * and combo binding, and the rows view's commands. On save, a new permit is numbered from its
 * date, and inside the same store it receives the goods of its chosen request or OR document. The
 * request, OR document, group and goods lists are rebound from the header's warehouse, type,
 * transaction and department when a combo gains focus or a command runs.
 */
#include "permits/Frm_MojavezHa_Tanzim.h"
#include "permits/Frm_ORRequests_Tanzim.h"
#include "permits/PreparationSteps.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace vemak::permits {

using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using datalib::DataCombo;

const QString Frm_MojavezHa_Tanzim::kCaption = QStringLiteral("صدور مجوز");
const QString Frm_MojavezHa_Tanzim::kPriceQuestion =
    QStringLiteral("كالاي بدون قيمت در تنظيم مجوز وجود دارد.آيا مجوز براي تائيد ارسال شود؟");
const QString Frm_MojavezHa_Tanzim::kVoidReasonPrompt = QStringLiteral("لطفاً دلايل ابطال اين مجوز را وارد نماييد");
const QString Frm_MojavezHa_Tanzim::kNoFromDate = preparation::kNoFromDate;
const QString Frm_MojavezHa_Tanzim::kNoNumber = QStringLiteral("شماره مجوز ايجاد نشد");
const QString Frm_MojavezHa_Tanzim::kNoGroup = QStringLiteral("گروه كالا انتخاب نشده است");
const QString Frm_MojavezHa_Tanzim::kCartonTotal = QStringLiteral("سرجمع تعداد در كارتن");

namespace {

// A row refused: critical, right-to-left reading.
constexpr int kPrepRowFlags = 1048592;
// The date code of a permit not yet approved: its date's digits less this.
constexpr qint64 kPrepDateOffset = 500000;
// The warehouse type whose permits are counted in cartons.
const Decimal kPrepCartonType = *Decimal::parse(QStringLiteral("2.101"));
// The text the date control shows for a date that is not one.
const QString kPrepNotADate = QStringLiteral("تاريخ وارد شده صحيح نيست");
const QString kPrepGoodsHead = QStringLiteral(
    "Select DISTINCT KalaSN , Dsc , KalaCode from aKala With (Nolock) INNER JOIN aKalaVemak WITH (NOLOCK) ON aKalaVemak.KalaID=KalaSn "
    "AND aKalaVemak.VemakID = ?");

// An absent key binds as a null parameter instead of zero.
QVariant prepBound(const std::optional<Decimal> &d)
{
    return d ? dbvalue::fromDecimal(*d) : QVariant();
}

}  // namespace

StageSettings Frm_MojavezHa_Tanzim::preparationSettings()
{
    // The shared preparation row for this screen's name, caption, help topic and OR-free
    // condition, with the department view set to TDeparteman.
    StageSettings s = preparationStage("Frm_MojavezHa_Tanzim", kCaption, QStringLiteral("Html\\Mojavez Tanzim.htm"),
                                       QStringLiteral(" And OR_Mojavez is null "));
    s.depView = QStringLiteral("TDeparteman");
    return s;
}

Frm_MojavezHa_Tanzim::Frm_MojavezHa_Tanzim() : MojavezStageScreen(preparationSettings())
{
    // The frame makes the four stage buttons; this screen keeps its own pointers to them for its
    // handlers.
    const PreparationStages stages = addPreparationStages(kPriceQuestion, kVoidReasonPrompt);
    CmdTanzim = stages.send;
    cmdTaeed = stages.confirm;
    cmdTasvib = stages.approve;
    cmdEbtal = stages.voidIt;
    // Beside the rows it counts, in the form's column, so it scrolls with the form.
    lblSarjam = addRowsLabel("lblSarjam");
    // After the frame's own filter: the request list follows the new from-date.
    connect(cmdFilter, &QPushButton::clicked, this, [this] { filterRequests(); });
    connect(dbcDarkhast, &DataCombo::GotFocus, this, [this] { dbcDarkhast_GotFocus(); });
    connect(DcbOr, &DataCombo::GotFocus, this, [this] { DcbOr_GotFocus(); });
}

void Frm_MojavezHa_Tanzim::Form_Load()
{
    // The flag box's enabled state is set from the user's right before the frame's own load runs.
    enableOrFlag();
    MojavezStageScreen::Form_Load();
}

void Frm_MojavezHa_Tanzim::enableOrFlag()
{
    // Only the full right enables the OR flag; any lesser right leaves the box disabled.
    Chk_OR->setEnabled(session::GetAccessRight(QStringLiteral("Chk_OR")) == session::RightAll);
}

void Frm_MojavezHa_Tanzim::afterViewsBuilt()
{
    // Connected after the frame's handlers, so the save guards run before this screen's checks.
    connect(Dv_m(), &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { headerCommand(command, cancel); },
            Qt::DirectConnection);
    connect(Dv_m(), &dataview::CXDataView::AfterCommandClick, this, [this](int command) { headerAfterCommand(command); },
            Qt::DirectConnection);
    connect(Dv_m(), &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *c) { dataview::refreshOwnCombo(*Dv_m(), c, {"DarkhastID"}); }, Qt::DirectConnection);
    connect(DV_D(), &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { rowsCommand(command, cancel); },
            Qt::DirectConnection);
    connect(DV_D(), &dataview::CXDataView::AfterCommandClick, this, [this](int command) { rowsAfterCommand(command); },
            Qt::DirectConnection);
    // The store hook runs inside the header's store for every written record; copySourceRows
    // decides whether anything is copied.
    Dv_m()->setStoreHook([this](const datalib::StoreHookCall &call) { copySourceRows(call); });
    // The request list starts unfiltered: every row of v_Darkhast.
    bindRequests(QString(), {});
}

// The goods of a new permit's internal request or OR document are part of its save: copied
// inside the header's store, so the permit is stored with them or not at all.
void Frm_MojavezHa_Tanzim::copySourceRows(const datalib::StoreHookCall &call)
{
    const QVariant request = call.writtenValue(QStringLiteral("DarkhastID"));
    const QVariant ordoc = call.writtenValue(QStringLiteral("SefareshID"));
    // Only an insert with a request or an OR document copies rows. An edited permit never copies
    // again, and when both are set, both procedures run.
    if (call.kind != datalib::StoreKind::Insert || (preparation::isBlank(request) && preparation::isBlank(ordoc)))
        return;
    datalib::Connection &db = Dv_m()->DataView().engine().connection();
    // The connection's identifier goes to the procedures as the site argument, and the user id is
    // passed as an in-out argument.
    const QVariant site = dbvalue::fromDecimal(db.identifier());
    qint32 user = core::session().gUserID;
    if (!preparation::isBlank(request))
        db.CallSP(QStringLiteral("dbo._sp_AddKalaFromDarkhastToMojavez"),
                  {datalib::SpArg::in(call.key, DbType::Decimal), datalib::SpArg::in(request, DbType::Decimal),
                   datalib::SpArg::in(site, DbType::Decimal), datalib::SpArg::inOut(user)});
    if (!preparation::isBlank(ordoc))
        db.CallSP(QStringLiteral("dbo._sp_AddKalaFromORToMojavez"),
                  {datalib::SpArg::in(call.key, DbType::Decimal), datalib::SpArg::in(site, DbType::Decimal),
                   datalib::SpArg::inOut(user)});
}

// ---- the record shown -----------------------------------------------------------------------

void Frm_MojavezHa_Tanzim::rowsCommandsShown(bool fetched)
{
    // The label is cleared first, so an unfetched record or a permit of another type shows no
    // total.
    lblSarjam->clear();
    if (!fetched || !Dv_m() || !DV_D())
        return;
    openToPreparer();
    const std::optional<Decimal> type = preparation::keyOf(headerValue("NoeVemakID"));
    // Only the carton warehouse type 2.101 gets a total; any other type, or an unreadable type,
    // stops here.
    if (!type || *type != kPrepCartonType)
        return;
    // Every row of the permit once, read from the database: the rows' grid is refreshed after
    // this handling and ends with its entry line.
    Decimal total;
    try {
        datalib::Recordset rs = core::session().gConnection->Execute(
            QStringLiteral("SELECT TedadTasvib FROM tMojavezHa WHERE MojavezID = ?"), {headerValue("MojavezSN")});
        for (; !rs.eof(); rs.moveNext())
            if (const std::optional<Decimal> d = preparation::keyOf(rs.value(0)))
                total += *d;
    } catch (const DbError &) {
        // On a read error, the label stays empty.
        return;
    }
    // Rows whose count gives no value add nothing. For counts 3 and 2.5, the label shows the
    // caption, then on a new line "5.5" followed by the unit word.
    lblSarjam->setText(kCartonTotal + u'\n' + total.normalized().toString() + QStringLiteral(" عدد "));
}

// ---- the header commands --------------------------------------------------------------------

void Frm_MojavezHa_Tanzim::headerCommand(int command, bool &cancel)
{
    // Reset at every header command, so the flag is set only by a save that got through numbering.
    m_savingNew = false;
    switch (command) {
    case CmdNew:
        limitUnitsToPreparer(true);
        openHeaderChain(true);
        SetMojavezLayout(0, 0, 0, false);
        break;
    case CmdEdit:
        limitUnitsToPreparer(true);
        openHeaderChain(false);
        break;
    case CmdSave: {
        // The date window is checked first, but the flag is still cleared below even when that
        // check cancels the save.
        if (!preparation::dateWindowComplete(*Dv_m(), TxtFdate, TxtTdate))
            cancel = true;
        // An unticked box is stored as nothing: the permit lists keep only records without
        // the flag, and a 0 would hide the permit from every one of them.
        if (!Chk_OR->isChecked())
            Dv_m()->Fields()(QStringLiteral("OR_MOjavez")).setValue(QVariant());
        // Only a record in state 1 is numbered; a cancelled save or any other state keeps its
        // number untouched.
        if (cancel || Dv_m()->State() != 1)
            break;
        if (!numberNewPermit()) {
            cancel = true;
            break;
        }
        m_savingNew = true;
        break;
    }
    case CmdAbort:
        limitUnitsToPreparer(false);
        break;
    default:
        break;
    }
}

bool Frm_MojavezHa_Tanzim::numberNewPermit()
{
    // The seed comes from the date text and the date offset; an empty seed means the text gave no
    // code.
    const QString seed = Frm_ORRequests_Tanzim::numberSeed(txtDate->text(), kPrepDateOffset);
    QString dateDigits = txtDate->text();
    dateDigits.remove(u'/');
    // A date box that holds less than a whole date gives no code to number by.
    if (seed.isEmpty() || dateDigits.trimmed().size() != 6) {
        os::messageBox(kPrepNotADate, os::MbExclamation | os::MbRightAlign | os::MbRtlReading, QStringLiteral("توجه"));
        return false;
    }
    // The warehouse, type and transaction keys shown in their combos go with the seed to the
    // frame's numbering; kNoNumber is the message when no number is made.
    return numberNewRecord(seed, dbcFVemak->BoundText(), dbcNoeVemak->BoundText(), DbcTarakonesh->BoundText(), kNoNumber);
}

void Frm_MojavezHa_Tanzim::headerAfterCommand(int command)
{
    // The wait cursor covers the combo resets and rebinding, and is restored before the containers
    // are laid out again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only a save that went through gets here, its copied rows stored with it (copySourceRows).
    m_savingNew = false;
    if (command == CmdSave || command == CmdAbort) {
        // After a save or abort, the header combos lose the conditions set while editing, and the
        // request list is unfiltered again.
        ResetHeaderCombos();
        afterChange();
    }
    // The view sets its controls as it enters a command; the chain and the flag follow it.
    if (command == CmdNew || command == CmdEdit)
        openHeaderChain(command == CmdNew);
    enableOrFlag();
    QApplication::restoreOverrideCursor();
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void Frm_MojavezHa_Tanzim::ResetHeaderCombos()
{
    // The conditions of all five combos are cleared before any of them is refreshed.
    const char *const fields[] = {"FVemakID", "NoeVemakID", "TarafeSanadID", "TarakoneshID", "SefareshID"};
    for (const char *name : fields)
        Dv_m()->Fields()(QString::fromLatin1(name)).setComboWhereCondition(QString());
    for (const char *name : fields)
        Dv_m()->Fields()(QString::fromLatin1(name)).RefreshCombo(3, 3);
    bindRequests(QString(), {});
}

// ---- the request and OR document lists ------------------------------------------------------

void Frm_MojavezHa_Tanzim::bindRequests(const QString &where, const QVariantList &params)
{
    try {
        datalib::BindComponent(*core::session().gConnection, dbcDarkhast,
                               QStringLiteral("Select DarkhastSn,DarKhastDsc from v_Darkhast ") + where, params,
                               QStringLiteral("DarkhastSn"), QStringLiteral("DarKhastDsc"), QString(), 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void Frm_MojavezHa_Tanzim::dbcDarkhast_GotFocus()
{
    // The list is emptied first, so whenever a check below fails the request combo offers nothing.
    bindRequests(QStringLiteral(" Where 1<>1"), {});
    const std::optional<Decimal> from = preparation::keyOf(headerValue("FVemakID"));
    const std::optional<Decimal> to = preparation::keyOf(headerValue("TVemakID"));
    const std::optional<Decimal> dep = preparation::keyOf(headerValue("DepID"));
    // The transaction, source warehouse and department must all be chosen, and the source key
    // readable; otherwise the shown request is cleared as well.
    if (preparation::isBlank(DbcTarakonesh->BoundText()) || preparation::isBlank(dbcFVemak->BoundText()) || preparation::isBlank(dbcDepID->BoundText()) || !from) {
        clearRequest();
        return;
    }
    const qint32 tarakonesh = preparation::codeOf(headerValue("TarakoneshID"));
    // Transactions 5 and 105 also need a readable destination warehouse. Requests already on a
    // permit from the source to the destination are excluded. For 105 with source A and
    // destination B, the listed requests must run from B to A.
    if ((tarakonesh == 5 || tarakonesh == 105) && to) {
        shamsi::StoredCondition dates{QStringLiteral("1=1"), {}};
        try {
            // A from-date that the date code refuses leaves the condition 1=1, so no date limit
            // applies.
            dates = datalib::dateRangeCondition(QStringLiteral("v_darkhast.Date"), FromDateCtrl()->Value(), QString());
        } catch (const shamsi::DateError &) {
        }
        // A transfer request runs the other way of its issue.
        const bool reversed = tarakonesh == 105;
        QVariantList params = dates.params;
        params << dbvalue::fromDecimal(*from) << dbvalue::fromDecimal(*to) << HaveDarkhast
               << dbvalue::fromDecimal(reversed ? *to : *from) << dbvalue::fromDecimal(reversed ? *from : *to);
        bindRequests(QStringLiteral(" Where (") + dates.sql +
                         QStringLiteral(") And DarkhastSn Not In (Select DarkhastID From TMojavez Where DarkhastID Is not Null AND FvemakID = ? "
                                        "AND TVemakID = ? )  And DarkhastType = ? AND FVemakID = ? AND TVemakID = ?"),
                     params);
    } else if (tarakonesh == 1 && dep) {
        // Transaction 1 lists the department's requests of this type that no permit, in any
        // warehouse, already uses.
        bindRequests(QStringLiteral(" Where DarkhastSn Not In (Select DarkhastID From TMojavez Where DarkhastID Is not Null) AND  "
                                    "DarkhastType = ? AND DepID = ?"),
                     {HaveDarkhast, dbvalue::fromDecimal(*dep)});
    }
    // Any other transaction keeps the empty list. After every rebinding the shown request is
    // cleared, so focusing the combo drops an earlier choice.
    clearRequest();
}

void Frm_MojavezHa_Tanzim::clearRequest()
{
    dbcDarkhast->setBoundText(QVariant());
    // The header field is written only when the view is not in state 0.
    if (Dv_m()->State() != 0)
        Dv_m()->Fields()(QStringLiteral("DarkhastID")).setValue(QVariant());
}

void Frm_MojavezHa_Tanzim::filterRequests()
{
    // A missing view, or a missing or invalid from-date, leaves the request combo as it was.
    if (!Dv_m() || !FromDateCtrl() || !FromDateCtrl()->IsValid())
        return;
    shamsi::StoredCondition dates;
    try {
        dates = datalib::dateRangeCondition(QStringLiteral("v_darkhast.Date"), FromDateCtrl()->Value(), QString());
    } catch (const shamsi::DateError &) {
        return;
    }
    datalib::DvField &request = Dv_m()->Fields()(QStringLiteral("DarkhastID"));
    // Requests already on any permit are excluded; isnull(...,-1) keeps a permit without a request
    // from putting a null into NOT IN, which would match no request at all.
    request.setComboWhereCondition(
        QStringLiteral("(") + dates.sql + QStringLiteral(") AND DarkhastSn Not In(Select isnull(DarkhastID,-1) from tMojavez)"),
        dates.params);
    // The header view is refreshed before the request combo is rebuilt with its new condition.
    Dv_m()->Refresh(false, false);
    request.RefreshCombo();
}

void Frm_MojavezHa_Tanzim::DcbOr_GotFocus()
{
    datalib::DvField &order = Dv_m()->Fields()(QStringLiteral("SefareshID"));
    const std::optional<Decimal> counterparty = preparation::keyOf(dbcTarafeSanad->BoundText());
    const std::optional<Decimal> vemak = preparation::keyOf(dbcFVemak->BoundText());
    // Both the counterparty and the source warehouse must be chosen; otherwise the condition 1<>1
    // empties the OR document list.
    if (counterparty && vemak)
        order.setComboWhereCondition(QStringLiteral("Vw_OR.VemakSn = ? And  Vw_OR.TarafesanadID = ? AND OrdocID Not In(Select "
                                                    "isnull(SefareshID,-1) from tMojavez)"),
                                     {dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*counterparty)});
    else
        order.setComboWhereCondition(QStringLiteral("1<>1"));
    order.RefreshCombo();
}

// ---- the rows -------------------------------------------------------------------------------

void Frm_MojavezHa_Tanzim::rowsCommand(int command, bool &cancel)
{
    switch (command) {
    case CmdNew:
    case CmdEdit: {
        // On a new or edited row, the group list is bound to the groups the access function allows
        // for the warehouse, type, transaction and user. Keys that are absent pass as nulls
        // through prepBound.
        const std::optional<Decimal> vemak = preparation::keyOf(headerValue("FVemakID"));
        const std::optional<Decimal> type = preparation::keyOf(headerValue("NoeVemakID"));
        try {
            datalib::BindComponent(*core::session().gConnection, dbcGKalaID,
                                   QStringLiteral("Select GorooheKalaSN , Dsc , GorooheKalaCode from aGorooheKala INNER JOIN "
                                                  " dbo.fnct_Darkhast_Access_GoroohekalaID (?,?,?,?)  FNAccess  ON "
                                                  "aGorooheKala.GorooheKalaSN = FNAccess.GorooheKalaID  ORDER by GorooheKalaCode "),
                                   {prepBound(vemak), prepBound(type), preparation::codeOf(headerValue("TarakoneshID")), core::session().gUserID},
                                   QStringLiteral("GorooheKalaSN"), QStringLiteral("Dsc"), QStringLiteral("GorooheKalaCode"), 3, 3);
        } catch (const DbError &e) {
            showFailure(e.message());
        }
        break;
    }
    case CmdSave:
        // A row without a group is refused with a message. The approved count below is still
        // copied, even when the save is cancelled.
        if (preparation::isBlank((*DV_D())(QStringLiteral("GorooheKalaID")))) {
            core::TemplateMsgBox(kNoGroup, kPrepRowFlags, kErrorTitle);
            cancel = true;
        }
        // The approved count starts as the requested one.
        DV_D()->Fields()(QStringLiteral("TedadTasvib")).setValue((*DV_D())(QStringLiteral("Tedad")));
        break;
    default:
        break;
    }
}

void Frm_MojavezHa_Tanzim::rowsAfterCommand(int command)
{
    // After a row save or abort, the goods list goes back to every active good, dropping the group
    // limit set by goodsEntered.
    if (command != CmdSave && command != CmdAbort)
        return;
    try {
        datalib::BindComponent(*core::session().gConnection, dbcKalaID,
                               QStringLiteral("Select KalaSN , Dsc , KalaCode from aKala With(Nolock)  Where ISActive = 1 "),
                               QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"), 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

bool Frm_MojavezHa_Tanzim::goodsEntered()
{
    const int state = DV_D() ? DV_D()->State() : 0;
    // This acts only while the rows view is in state 1 or 2 and the goods combo exists; otherwise
    // it returns true and changes nothing.
    if ((state != 1 && state != 2) || !dbcKalaID)
        return true;
    core::SessionState &s = core::session();
    // The group as chosen, when the group list holds it; else none.
    std::optional<Decimal> group = preparation::keyOf((*DV_D())(QStringLiteral("GorooheKalaID")));
    // A group missing from the bound group list is dropped. When the group combo is not bound, the
    // group stays as chosen.
    if (group && dbcGKalaID && datalib::componentBinding(dbcGKalaID)) {
        bool listed = false;
        for (const DataCombo::Entry &e : dbcGKalaID->list())
            listed = listed || DataCombo::keysEqual(e.key, dbvalue::fromDecimal(*group));
        if (!listed)
            group.reset();
    }
    // The chosen good is cleared because the list is rebuilt for the group.
    DV_D()->Fields()(QStringLiteral("KalaID")).setValue(QVariant());
    const std::optional<Decimal> vemak = preparation::keyOf(headerValue("FVemakID"));
    const QString batch = preparation::saleCheckBatch(headerValue("NoeVemakID"), headerValue("TarakoneshID"));
    // A missing warehouse or group binds 0 instead of null.
    const QVariantList params{vemak ? dbvalue::fromDecimal(*vemak) : QVariant(0),
                              group ? dbvalue::fromDecimal(*group) : QVariant(0)};
    try {
        datalib::Recordset rs = s.gConnection->Execute(batch);
        // When the check batch returns no row, a message is shown and the goods list keeps its
        // earlier entries.
        if (rs.eof()) {
            core::TemplateMsgBox(QStringLiteral("اجازه ثبت تراکنش را نداريد"), 16, QStringLiteral("سيستم وماک"));
            return true;
        }
        // Only a first value of exactly "1", after trimming, limits the goods to those whose
        // forooshCode matches a product in VW_ProductMasterData.
        const bool salesOnly = !dbvalue::isNull(rs.value(0)) && dbvalue::toText(rs.value(0)).trimmed() == u"1";
        const QString join = salesOnly ? QStringLiteral(" INNER JOIN VW_ProductMasterData MasterKala ON "
                                                        "MasterKala.productCode=ISNULL(akala.forooshCode,0) ")
                                       : QString();
        datalib::BindComponent(*s.gConnection, dbcKalaID,
                               kPrepGoodsHead + join + QStringLiteral(" Where ISActive = 1 AND akala.GorooheKalaID = ? ORDER by KalaCode "),
                               params, QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"), 3, 3);
    } catch (const DbError &e) {
        // On a database error, the message is shown and the goods list is bound to a query that
        // returns no rows.
        core::TemplateMsgBox(e.message(), 0);
        try {
            datalib::BindComponent(*s.gConnection, dbcKalaID, QStringLiteral("Select DISTINCT KalaSN , Dsc , KalaCode from akala where 1<>1"),
                                   QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"), 3, 3);
        } catch (const DbError &) {
        }
    }
    showGoodsList();
    // Every path returns true.
    return true;
}

}  // namespace vemak::permits
