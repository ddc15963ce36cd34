/*
 * Prepares distribution requests as tMojavez rows with OR_Mojavez set, with their goods rows in a
 * grid. declareHeader and declareRows define the two views. afterViewsBuilt hooks the commands:
 * before a new request is saved, headerCommand numbers it from its date and the site's branch
 * preference. The store hook then copies the chosen internal request's lines inside the same
 * store, and headerAfterCommand fetches the record again and sets the OR flag and date of a new
 * row. The goods list is rebound each time the goods cell opens, following a sale-right query on
 * the header's type and transaction.
 */
#include "permits/Frm_ORRequests_Tanzim.h"
#include "permits/PreparationSteps.h"
#include "permits/mdlPublic.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace vemak::permits {

using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using datalib::DataCombo;

const QString Frm_ORRequests_Tanzim::kCaption = QStringLiteral("تنظيم درخواست");
const QString Frm_ORRequests_Tanzim::kHelpTopic = QStringLiteral("Html\\Mojavez Tanzim.htm");
const QString Frm_ORRequests_Tanzim::kNoTarakonesh = QStringLiteral("نوع درخواست انتخاب نشده است");
const QString Frm_ORRequests_Tanzim::kNoFromDate = preparation::kNoFromDate;
const QString Frm_ORRequests_Tanzim::kNoBranchCode = QStringLiteral("شما مجاز به تنظيم در خواست نمي باشيد");
const QString Frm_ORRequests_Tanzim::kNoBranchTitle = QStringLiteral("هشدار");
const QString Frm_ORRequests_Tanzim::kNoNumber = preparation::kNoRequestNumber;
const QString Frm_ORRequests_Tanzim::kCartonTotal = QStringLiteral("سرجمع تعداد در كارتن");
const QString Frm_ORRequests_Tanzim::kNoGoods = QStringLiteral(" كالا به درستي وارد نشده است");
const QString Frm_ORRequests_Tanzim::kNoSaleRight = QStringLiteral("اجازه ثبت تراکنش را نداريد");
const QString Frm_ORRequests_Tanzim::kNoSaleRightTitle = QStringLiteral("سيستم وماک");
const QString Frm_ORRequests_Tanzim::kPriceQuestion =
    QStringLiteral("كالاي بدون قيمت در تنظيم درخواست وجود دارد.آيا درخواست براي تائيد ارسال شود؟");
const QString Frm_ORRequests_Tanzim::kVoidReasonPrompt = QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد");

namespace {

const QString kHeaderTable = QStringLiteral("tMojavez");
const QString kOrAccess = QStringLiteral("Chk_OR");
// goodsEntered appends an optional join and an ORDER BY to this text, so it must stay free of
// WHERE or ORDER clauses.
const QString kGoodsList = QStringLiteral("Select DISTINCT KalaSN , kalaname , ForooshCode from V_Merchandise_Filter With (Nolock)");
// The warehouse type whose requests are counted in cartons.
const Decimal kCartonType = *Decimal::parse(QStringLiteral("2.101"));

// Today in the stored form yymmdd, by the program clock.
QString storedToday()
{
    return core::ShamsiDateOf(os::clock().now().date(), 0);
}

}  // namespace

StageSettings Frm_ORRequests_Tanzim::requestPreparationSettings()
{
    // The kind condition keeps only tMojavez rows with OR_Mojavez set; kNoTarakonesh is handed to
    // the frame as the type-missing message.
    StageSettings s = preparationStage("Frm_ORRequests_Tanzim", kCaption, kHelpTopic,
                                       QStringLiteral(" And OR_Mojavez Is Not Null "));
    s.request = true;
    s.orBeforeBranch = true;
    s.typeMissing = kNoTarakonesh;
    return s;
}

Frm_ORRequests_Tanzim::Frm_ORRequests_Tanzim() : MojavezStageScreen(requestPreparationSettings())
{
    // The state options carry the state they stand for; the reserved and void ones none.
    const std::pair<const char *, const char *> tags[] = {{"opnVaziyat0", "0"}, {"opnVaziyat1", "1"}, {"opnVaziyat2", "2"},
                                                          {"opnVaziyat3", "0"}, {"opnVaziyat4", "4"}, {"opnVaziyat5", "0"},
                                                          {"opnVaziyat6", "0"}};
    // An option not found under fraVaziat is skipped without error. opnVaziyat3, 5 and 6 carry the
    // same tag "0" as opnVaziyat0.
    for (const auto &[name, tag] : tags)
        if (QObject *option = fraVaziat->findChild<QObject *>(QString::fromLatin1(name)))
            option->setProperty("Tag", QString::fromLatin1(tag));
    // The frame creates the four stage buttons from this screen's price question and void prompt;
    // they are kept in fields so other code can reach them by name.
    const PreparationStages stages = addPreparationStages(kPriceQuestion, kVoidReasonPrompt);
    CmdTanzim = stages.send;
    cmdTaeed = stages.confirm;
    cmdTasvib = stages.approve;
    cmdEbtal = stages.voidIt;
    // Filled in rowsCommandsShown with the carton total, or emptied for other warehouse types.
    lblSarjam = addRowsLabel("lblSarjam");
    // Focus on the internal-request combo rebinds its list; leaving the receiving warehouse asks
    // the request query again and shows or hides that combo.
    connect(dbcDarkhast, &DataCombo::GotFocus, this, [this] { dbcDarkhast_GotFocus(); });
    connect(dbcTVemak, &DataCombo::LostFocus, this, [this] { dbcTVemak_LostFocus(); });
}

void Frm_ORRequests_Tanzim::Form_Load()
{
    // The flag is the rights' to give, never the user's to tick.
    Chk_OR->setEnabled(false);
    MojavezStageScreen::Form_Load();
}

void Frm_ORRequests_Tanzim::declareHeader(dataview::CXDataView &dv)
{
    core::SessionState &s = core::session();
    // The internal request, which the server declares no key for.
    datalib::registerLookup(kHeaderTable, QStringLiteral("DarkhastID"), QStringLiteral("v_Darkhast_11"), QStringLiteral("DarkhastSn"));
    listFromShownDate();
    // Each join ties a tMojavez column to a view's key (DepID, DarkhastID to DarkhastSn,
    // SefareshID to OrdocID, VemakID_Interface to VemakSN), which the arrow fields below read
    // their names through.
    dv.AddJoin(kHeaderTable, 1, QStringLiteral("V_Departeman"), QStringLiteral("DepID"), QStringLiteral("DepID"));
    dv.AddJoin(kHeaderTable, 1, QStringLiteral("v_Darkhast_11"), QStringLiteral("DarkhastID"), QStringLiteral("DarkhastSn"));
    dv.AddJoin(kHeaderTable, 1, QStringLiteral("Vw_OR"), QStringLiteral("SefareshID"), QStringLiteral("OrdocID"));
    dv.AddJoin(kHeaderTable, 1, QStringLiteral("Vw_Branch"), QStringLiteral("VemakID_Interface"), QStringLiteral("VemakSN"));

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("MojavezSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("MojavezNo"), txtDarkhastNO);
    f.Add(QStringLiteral("DepID->TDeparteman.DepName"), dbcDepID).setCaption(QStringLiteral("واحد صدور درخواست"));
    f.Add(QStringLiteral("fVemakID"), dbcFVemak);
    f.Add(QStringLiteral("NoeVemakID"), dbcNoeVemak);
    f.Add(QStringLiteral("TarakoneshID"), DbcTarakonesh);
    // Today in the stored form: the calendar's short form has eight digits from 1400 on.
    datalib::DvField &date = f.Add(QStringLiteral("Date"), txtDate, 2);
    date.setDefaultValue(storedToday());
    date.setLockInsert(true);
    date.setLockUpdate(true);
    datalib::DvField &receiving = f.Add(QStringLiteral("tVemakID"), dbcTVemak);
    // Only active warehouses with an Identifier are offered as receivers, ordered by VemakCode.
    receiving.setComboWhereCondition(QStringLiteral("Identifier Is not Null AND IsActive  = 1"));
    receiving.setComboOrderBy(QStringLiteral("VemakCode"));
    f.Add(QStringLiteral("TarafeSanadID"), dbcTarafeSanad).setComboWhereCondition(QStringLiteral("IsProjeh = 1"));
    f.Add(QStringLiteral("Fdate"), TxtFdate, 2).setCaption(QStringLiteral("از تاريخ"));
    f.Add(QStringLiteral("Tdate"), TxtTdate, 2).setCaption(QStringLiteral("تا تاريخ"));
    f.Add(QStringLiteral("VemakID_Interface -> Vw_Branch.Dsc as Branch"), Dcb_Vemak_Interface).setCaption(QStringLiteral("وماک مقصد"));
    f.Add(QStringLiteral("DarkhastID->DarkhastDsc"), dbcDarkhast).setCaption(QStringLiteral("شماره درخواست"));
    // The default gUserID makes the user who begins a request its preparer.
    datalib::DvField &preparer = f.Add(QStringLiteral("TanzimKonandehID"), dbcDarkhastKonandeh);
    preparer.setCaption(QStringLiteral("تنظيم كننده"));
    preparer.setDefaultValue(s.gUserID);
    f.Add(QStringLiteral("TaeedKonandehID"), dbcTaeedKonandeh, 1).setCaption(QStringLiteral(" تاييد كننده"));
    f.Add(QStringLiteral("TasvibKonandehID"), dbcTasvibKonandeh, 1).setCaption(QStringLiteral(" تصويب كننده"));
    f.Add(QStringLiteral("DalilEbtal"), txtDalilEbtal, 1);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("Vaziat"), fraVaziat).setOptionBase(0);
    // Disabled in Form_Load and written in headerAfterCommand for a new row, so the user never
    // sets it.
    f.Add(QStringLiteral("OR_MOjavez"), Chk_OR).setCaption(QStringLiteral("مجوز OR"));
    // The internal-request combo's list is its field's own, read again; the view binds the others.
    connect(&dv, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *c) { dataview::refreshOwnCombo(*Dv_m(), c, {"DarkhastID"}); }, Qt::DirectConnection);
}

void Frm_ORRequests_Tanzim::afterViewsBuilt()
{
    // Connected after the frame's handlers, so the save guards run before this screen's checks.
    connect(Dv_m(), &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { headerCommand(command, cancel); },
            Qt::DirectConnection);
    connect(Dv_m(), &dataview::CXDataView::AfterCommandClick, this, [this](int command) { headerAfterCommand(command); },
            Qt::DirectConnection);
    connect(DV_D(), &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { rowsCommand(command, cancel); },
            Qt::DirectConnection);
    // Runs inside the header's store, so the copy shares its outcome.
    Dv_m()->setStoreHook([this](const datalib::StoreHookCall &call) { copyRequestLines(call); });
}

// The open lines of a new request's internal request are part of its save: copied inside the
// header's store, so the request is stored with them or not at all.
void Frm_ORRequests_Tanzim::copyRequestLines(const datalib::StoreHookCall &call)
{
    const QVariant request = call.writtenValue(QStringLiteral("DarkhastID"));
    // Only an insert with a chosen internal request copies lines. An edit that changes DarkhastID
    // later copies nothing.
    if (call.kind != datalib::StoreKind::Insert || preparation::isBlank(request))
        return;
    // Passed in and out as the procedure asks; the value it returns is not read here.
    qint32 user = core::session().gUserID;
    // call.key is the key of the request being inserted, so the procedure receives the new
    // request, its internal request and the user.
    Dv_m()->DataView().engine().connection().CallSP(
        QStringLiteral("dbo.sp_tmojavezha_insert"),
        {datalib::SpArg::in(call.key, DbType::Decimal), datalib::SpArg::in(request, DbType::Decimal), datalib::SpArg::inOut(user)});
}

// The goods are chosen by their sale code in the grid's own editor, made anew each time the
// cell opens: the field's combo never takes the focus, so the list follows the editor's.
void Frm_ORRequests_Tanzim::declareRows(dataview::CXDataView &dv)
{
    core::SessionState &s = core::session();
    // Joins tmojavezha.kalaid to V_Merchandise_Filter.kalasn, so both goods columns below read
    // their text from the same KalaID.
    dv.AddJoin(QStringLiteral("tmojavezha"), 2, QStringLiteral("V_Merchandise_Filter"), QStringLiteral("kalaid"),
               QStringLiteral("kalasn"));

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("MojavezHaSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("MojavezID"), QString(), s.gSNOption);
    datalib::DvField &code =
        f.Add(QStringLiteral("KalaID -> V_Merchandise_Filter.ForooshCode as forooshcode"), QStringLiteral("Datacombo"));
    code.setCaption(QStringLiteral("کد کالا"));
    datalib::DvField &name =
        f.Add(QStringLiteral("KalaID -> V_Merchandise_Filter.KalaName as kalaname"), QStringLiteral("Datacombo<Disabled>"));
    name.setCaption(QStringLiteral("کالا"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    // Read-only here; rowsCommand copies Tedad into it on each save.
    f.Add(QStringLiteral("TedadTasvib"), QStringLiteral("TextBox <Disabled>"));
    // Shows 'بسته' when Res1f is 1 and 'باز' for any other value, NULL included.
    f.Add(QStringLiteral("{Case tMojavezHa.Res1f When 1 Then 'بسته' ELSE 'باز' End } as VaziatBaz"),
          QStringLiteral("TextBox<Disabled>"))
        .setCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"));
    // The goods' standard price for the request, hidden: what the send warning reads.
    f.Add(QStringLiteral("{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1"), QString(), 1);
    setGoodsColumns(&code, nullptr);
}

void Frm_ORRequests_Tanzim::loadViewLists()
{
    // The rows follow their header's refresh, which reads no look-up list: without these a
    // row's newly chosen goods would show neither its sale code nor its name.
    for (const char *column : {"forooshcode", "kalaname"})
        DV_D()->Fields()(QString::fromLatin1(column)).RefreshCombo();
}

bool Frm_ORRequests_Tanzim::goodsEntered()
{
    // Rebinds only while a row is being added (1) or edited (2) and the goods combo exists;
    // otherwise the cell opens with its current list.
    const int state = DV_D() ? DV_D()->State() : 0;
    if ((state != 1 && state != 2) || !dbcKalaID)
        return true;
    core::SessionState &s = core::session();
    // The batch is built from the header's warehouse type and transaction; its first column
    // decides whether the list is limited.
    const QString batch = preparation::saleCheckBatch(headerValue("NoeVemakID"), headerValue("TarakoneshID"));
    try {
        datalib::Recordset rs = s.gConnection->Execute(batch);
        // No row means no sale right: the message is shown and true returned before showGoodsList,
        // so the list stays as it was.
        if (rs.eof()) {
            core::TemplateMsgBox(kNoSaleRight, 16, kNoSaleRightTitle);
            return true;
        }
        const QVariant first = rs.value(0);
        // True only for a non-null value whose trimmed text is "1"; " 1 " counts, while "0", "2"
        // or NULL do not.
        const bool salesOnly = !dbvalue::isNull(first) && dbvalue::toText(first).trimmed() == u"1";
        QString sql = kGoodsList;
        // Keeps only goods whose ForooshCode matches a product master code; a NULL code is
        // compared as 0.
        if (salesOnly)
            sql += QStringLiteral(" INNER JOIN VW_ProductMasterData MasterKala ON "
                                  "MasterKala.productCode=ISNULL(V_Merchandise_Filter.forooshCode,0) ");
        sql += QStringLiteral(" ORDER by ForooshCode ");
        datalib::BindComponent(*s.gConnection, dbcKalaID, sql, QStringLiteral("KalaSN"), QStringLiteral("kalaname"),
                               QStringLiteral("ForooshCode"), 3, 3);
    } catch (const DbError &e) {
        // On error the list is bound to a query that returns no rows, so a previous list never
        // remains; if that fails too, the list is emptied directly.
        core::TemplateMsgBox(e.message(), 0);
        try {
            datalib::BindComponent(*s.gConnection, dbcKalaID,
                                   QStringLiteral("Select DISTINCT KalaSN , kalaname , ForooshCode from V_Merchandise_Filter where 1<>1"),
                                   QStringLiteral("KalaSN"), QStringLiteral("kalaname"), QStringLiteral("ForooshCode"), 3, 3);
        } catch (const DbError &) {
            dbcKalaID->setList({});
        }
    }
    // Reached after a successful bind or after either fallback.
    showGoodsList();
    // Always true, so the cell opens in every case.
    return true;
}

void Frm_ORRequests_Tanzim::CloseRequestRow()
{
    closeCurrentRow();
}

void Frm_ORRequests_Tanzim::SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    permits::SetMojavezDarkhast(MojavezSN, Vaziat);
}

// The frame prints the request whole, not the grid.
void Frm_ORRequests_Tanzim::rowsCommand(int command, bool &cancel)
{
    // Only a save is checked; every other rows command passes untouched.
    if (command != CmdSave)
        return;
    // The approved count starts as the requested one; approval may lower it later.
    DV_D()->Fields()(QStringLiteral("TedadTasvib")).setValue((*DV_D())(QStringLiteral("Tedad")));
    // A row whose sale code text is empty has no goods chosen and cannot be saved.
    if (dbvalue::toText((*DV_D())(QStringLiteral("forooshcode"))).isEmpty()) {
        core::TemplateMsgBox(kNoGoods, 1048592, kErrorTitle);
        cancel = true;
    }
}

void Frm_ORRequests_Tanzim::setRequestComboCondition()
{
    // Internal requests dated from the from-date on that no permit or request names yet.
    shamsi::StoredCondition dates;
    try {
        // The range runs from the from-date with no end. An unreadable date falls back to "1=1"
        // with no parameters, which leaves the dates open.
        dates = datalib::dateRangeCondition(QStringLiteral("v_Darkhast_11.Date"), FromDateCtrl()->Value(), QString());
    } catch (const shamsi::DateError &) {
        dates = shamsi::StoredCondition{QStringLiteral("1=1"), {}};
    }
    // isnull(DarkhastID,-1) keeps NULL DarkhastIDs out of the NOT IN list; a single NULL there
    // would make NOT IN match no internal request.
    Dv_m()->Fields()(QStringLiteral("DarkhastID"))
        .setComboWhereCondition(QStringLiteral("(") + dates.sql +
                                    QStringLiteral(") AND DarkhastSn Not In(Select isnull(DarkhastID,-1) from tMojavez)"),
                                dates.params);
}

void Frm_ORRequests_Tanzim::cmdFilter_Click()
{
    // Without the header view or its from-date control there is nothing to filter.
    if (!Dv_m() || !FromDateCtrl())
        return;
    listFromShownDate();
    setRequestComboCondition();
    // The condition is set before the refreshes, so both the list and the combo read the new
    // from-date.
    Dv_m()->Refresh(false, false);
    Dv_m()->Fields()(QStringLiteral("DarkhastID")).RefreshCombo();
}

// ---- the record shown -----------------------------------------------------------------------

void Frm_ORRequests_Tanzim::rowsCommandsShown(bool fetched)
{
    // When no record was fetched, the buttons and the label stay as they were.
    if (!fetched)
        return;
    openToPreparer();
    const std::optional<Decimal> type = preparation::keyOf(headerValue("NoeVemakID"));
    // Only the carton warehouse type shows the total: approved counts 10 and 5 show 15 under
    // kCartonTotal.
    if (type && *type == kCartonType)
        lblSarjam->setText(kCartonTotal + u'\n' + SumApprovedCount().toString() + QStringLiteral(" عدد "));
    else
        lblSarjam->setText(QString());
}

void Frm_ORRequests_Tanzim::SetMojavezLayout(const QVariant &tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                             bool keepCounterparties)
{
    // A shown request without a transaction leaves the controls as they are.
    if (keepCounterparties && preparation::isBlank(tarakonesh))
        return;
    const qint32 code = preparation::codeOf(tarakonesh);
    // The transaction code serves both as the layout's transaction and as the request query's.
    ShowTransactionControls(code, vemak, noeVemak, code, keepCounterparties);
}

Decimal Frm_ORRequests_Tanzim::SumApprovedCount() const
{
    // A request not yet stored sums to zero, without a query.
    const QVariant key = headerValue("MojavezSN");
    if (preparation::isBlank(key))
        return Decimal();
    const QVariant total = core::session().gConnection->scalar(
        QStringLiteral("SELECT SUM(TedadTasvib) FROM tMojavezHa WHERE MojavezID = ?"), {key});
    // Falls back to zero when the scalar gives no decimal.
    return dbvalue::toDecimal(total).value_or(Decimal());
}

// ---- the look-up chain ----------------------------------------------------------------------

void Frm_ORRequests_Tanzim::dbcDarkhast_GotFocus()
{
    // An empty list is bound first, so an earlier list never stays when the conditions below fail.
    bindList(dbcDarkhast, QStringLiteral("Select DarkhastSn,DarKhastDsc from v_Darkhast  Where 1<>1"), {},
             QStringLiteral("DarkhastSn"), QStringLiteral("DarKhastDsc"));
    const qint32 tarakonesh = preparation::codeOf(headerValue("TarakoneshID"));
    // Without a counterparty there is nothing to offer (the statement would end in "res1f= ").
    const std::optional<Decimal> counterparty = preparation::keyOf(dbcTarafeSanad->BoundText());
    // All three choices must be made, the transaction must be neither 116 nor 117, and the
    // counterparty must be numeric; only then are internal requests listed whose res1f equals the
    // counterparty.
    if (!preparation::isBlank(DbcTarakonesh->BoundText()) && !preparation::isBlank(dbcFVemak->BoundText()) && !preparation::isBlank(dbcDepID->BoundText()) &&
        tarakonesh != 116 && tarakonesh != 117 && counterparty)
        bindList(dbcDarkhast, QStringLiteral("Select DarkhastSn,DarKhastDsc from v_Darkhast_11 where res1f= ?"),
                 {dbvalue::fromDecimal(*counterparty)}, QStringLiteral("DarkhastSn"), QStringLiteral("DarKhastDsc"));
}

void Frm_ORRequests_Tanzim::dbcTVemak_LostFocus()
{
    const std::optional<Decimal> receiving = preparation::keyOf(dbcTVemak->BoundText());
    const std::optional<Decimal> type = preparation::keyOf(dbcNoeVemak->BoundText());
    const qint32 tarakonesh = preparation::codeOf(DbcTarakonesh->BoundText());
    // With any of the three missing, the combo keeps its current visibility.
    if (!receiving || !type || tarakonesh == 0)
        return;
    askRequestQuery(receiving, type, tarakonesh);
    showRequestCombo();
}

void Frm_ORRequests_Tanzim::askRequestQuery(const std::optional<Decimal> &vemak, const std::optional<Decimal> &noeVemak,
                                            qint32 tarakonesh)
{
    // Starts from the last answer, so a failed call leaves HaveDarkhast unchanged.
    qint32 answer = HaveDarkhast;
    try {
        core::session().gConnection->CallSP(QStringLiteral("dbo._sp_HaveDarkhast_1"),
                                            {datalib::SpArg::in(dbvalue::fromDecimal(*vemak), DbType::Decimal),
                                             datalib::SpArg::in(dbvalue::fromDecimal(*noeVemak), DbType::Decimal),
                                             datalib::SpArg::in(tarakonesh, DbType::Int32), datalib::SpArg::out(answer)});
        HaveDarkhast = answer;
    } catch (const DbError &) {
        // The last answer stands.
    }
}

void Frm_ORRequests_Tanzim::showRequestCombo()
{
    // Any non-zero answer shows both the combo and its label; zero hides both.
    dbcDarkhast->setVisible(HaveDarkhast != 0);
    Lbldarkhast->setVisible(HaveDarkhast != 0);
}

void Frm_ORRequests_Tanzim::ShowTransactionControls(qint32 tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                                   qint32 tarakoneshForQuery, bool keepCondition)
{
    // A request's sale shows no OR document.
    showTransactionControls(tarakonesh, false);
    const std::optional<Decimal> vemakKey = preparation::keyOf(vemak);
    const std::optional<Decimal> typeKey = preparation::keyOf(noeVemak);
    const int state = Dv_m() ? Dv_m()->State() : 0;
    // The counterparty condition changes only while adding or editing a visible counterparty and
    // when the caller does not keep it.
    if (!keepCondition && !dbcTarafeSanad->isHidden() && (state == 1 || state == 2)) {
        datalib::DvField &counterparty = Dv_m()->Fields()(QStringLiteral("TarafeSanadID"));
        if (tarakonesh == 117) {
            // Export project counterparties allowed in the request's warehouse and type.
            counterparty.setComboWhereCondition(
                QStringLiteral("TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1 And IsForExport = 1) "
                               "And TarafesanadSn In (Select TarafesanadID from aTarafeVemak Where VemakID = ? And NoeVemakID = ? ) "),
                {vemakKey ? dbvalue::fromDecimal(*vemakKey) : QVariant(), typeKey ? dbvalue::fromDecimal(*typeKey) : QVariant()});
        } else {
            // Counterparties of the issuing units where the user prepares requests.
            counterparty.setComboWhereCondition(
                QStringLiteral(" TarafesanadSn in(Select TarafesanadSn from V_Tarafesanad_OR   where  DepID in ( SELECT DepID From "
                               "tDastresiDarkhast Where UserID = ? AND DarkhastKonandeh = 1 AND Disabled = 0 )) "),
                {core::session().gUserID});
        }
        // Read again so the list follows the new condition at once.
        counterparty.RefreshCombo();
    }
    if (vemakKey && typeKey) {
        askRequestQuery(vemakKey, typeKey, tarakoneshForQuery);
        showRequestCombo();
    } else {
        // No warehouse to ask about: the request combo follows the last answer.
        showRequestCombo();
    }
    // Only repaints these controls.
    for (QWidget *w : std::initializer_list<QWidget *>{LblTVemak, lblTarafeSanad, Lbldarkhast, lblfdate, lbltdate, TxtFdate, TxtTdate})
        w->update();
}

void Frm_ORRequests_Tanzim::BindFromVemakCombo(bool flag)
{
    // With flag false, the combo's list is left as it is.
    if (!flag)
        return;
    bindList(dbcFVemak,
             QStringLiteral("Select VemakSn,Dsc from Vw_aVemakOR  Where VemakSn in ( Select Distinct VemakID from tDastresiDarkhast "
                            "Where UserId = ?)"),
             {core::session().gUserID}, QStringLiteral("VemakSn"), QStringLiteral("Dsc"));
}

// ---- the header commands --------------------------------------------------------------------

void Frm_ORRequests_Tanzim::headerCommand(int command, bool &cancel)
{
    // Cleared on every command, so headerAfterCommand sees true only after a new request's save
    // passed numbering.
    m_savingNew = false;
    switch (command) {
    case CmdNew:
        // New and Edit limit the units to the preparer's; Abort lifts the limit.
        limitUnitsToPreparer(true);
        openHeaderChain(true);
        // A new request starts with no transaction and no warehouse, so the request combo follows
        // the last answer.
        ShowTransactionControls(0, QVariant(), QVariant(), 0, false);
        break;
    case CmdEdit:
        limitUnitsToPreparer(true);
        openHeaderChain(false);
        break;
    case CmdSave:
        // After the frame's save guards, which may have cancelled: their messages and this
        // one are all shown.
        if (!preparation::dateWindowComplete(*Dv_m(), TxtFdate, TxtTdate))
            cancel = true;
        if (cancel)
            return;
        // State 1 is a new record: only it is numbered, and a failed numbering cancels the save.
        if (Dv_m()->State() == 1) {
            if (!numberNewRequest()) {
                cancel = true;
                return;
            }
            // Set only once numbering has passed and the save was not cancelled.
            m_savingNew = true;
        }
        break;
    case CmdAbort:
        // Lifts the preparer limit set on New or Edit.
        limitUnitsToPreparer(false);
        break;
    default:
        break;
    }
}

std::optional<qint64> Frm_ORRequests_Tanzim::branchOffset(const QString &branchCode)
{
    // Codes are matched as exact text, and several share an offset: "0.151" and "0.644" both give
    // 700000.
    static const std::pair<const char *, qint64> offsets[] = {
        {"0.807", 800000}, {"0.151", 700000}, {"0.644", 700000}, {"0.905", 600000}, {"0.154", 600000},
        {"0.111", 500000}, {"0.221", 400000}, {"0.152", 300000}, {"0.153", 200000},
    };
    for (const auto &[code, offset] : offsets)
        if (branchCode == QLatin1String(code))
            return offset;
    return std::nullopt;
}

QString Frm_ORRequests_Tanzim::numberSeed(const QString &dateBoxText, qint64 offset)
{
    // Slashes are removed before trimming. "1403/05/12" becomes 14030512, and with offset 800000
    // the seed is "13230512"; text with a letter or more than eight digits gives an empty seed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    QString t = dateBoxText;
    t.remove(u'/');
    t = t.trimmed();
    if (!digits.match(t).hasMatch())
        return {};
    return QString::number(t.toLongLong() - offset);
}

bool Frm_ORRequests_Tanzim::numberNewRequest()
{
    core::SessionState &s = core::session();
    // Cleared first, so a missing preference leaves it empty, which branchOffset rejects.
    RequestBranchCode.clear();
    const datalib::Recordset rs = s.gConnection->Execute(
        QStringLiteral("select PrefvarcharValue from PReferences WHERE PReferenceKey = 'CreateRequestNO'  AND PrefInt1Value=1 AND "
                       "PrefState=1 "));
    // Only the first row's value is used, and a NULL value counts as none.
    if (!rs.eof() && !dbvalue::isNull(rs.value(0)))
        RequestBranchCode = dbvalue::toText(rs.value(0));
    const std::optional<qint64> offset = branchOffset(RequestBranchCode);
    // A site without a listed branch code prepares no request: a request without a number
    // could never be told apart.
    if (!offset) {
        os::systemMessageBox(kNoBranchCode, os::MbCritical, kNoBranchTitle);
        return false;
    }
    const QString seed = numberSeed(txtDate->text(), *offset);
    // The seed may be empty; numberNewRecord receives kNoNumber along with the header's warehouse,
    // type and transaction.
    return numberNewRecord(seed, headerValue("FVemakID"), headerValue("NoeVemakID"), headerValue("TarakoneshID"), kNoNumber);
}

void Frm_ORRequests_Tanzim::headerAfterCommand(int command)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read, then reset, so a later command cannot reuse it.
    const bool savedNew = command == CmdSave && m_savingNew;
    m_savingNew = false;
    // A new request's lines were copied inside its store (copyRequestLines): read them.
    if (savedNew && !preparation::isBlank(headerValue("DarkhastID"))) {
        // The filters are emptied before the fetch, so the stored values show in unfiltered lists.
        ClearHeaderComboFilters();
        Dv_m()->FetchCurRecord();
        // The rows are refreshed because the store hook has just inserted them.
        DV_D()->Refresh(true, false);
    } else if (command == CmdSave || command == CmdAbort) {
        ClearHeaderComboFilters();
        Dv_m()->FetchCurRecord();
    } else {
        // Other commands only repaint the three chain combos.
        for (QWidget *w : std::initializer_list<QWidget *>{dbcFVemak, DbcTarakonesh, dbcNoeVemak})
            w->update();
    }
    // The view sets its controls' state as it enters the command; the chain's combos follow
    // the command after that.
    if (command == CmdNew || command == CmdEdit)
        openHeaderChain(command == CmdNew);
    // The OR flag of a new request: 1 exactly when the user holds every right on "Chk_OR".
    // Written while the new row is being entered, so it is stored with it.
    if (command == CmdNew) {
        Dv_m()->Fields()(QStringLiteral("OR_MOjavez")).setValue(session::GetAccessRight(kOrAccess) == 15 ? 1 : 0);
        // Today as the request is begun, not as the window was opened.
        Dv_m()->Fields()(QStringLiteral("Date")).setValue(storedToday());
    }
    QApplication::restoreOverrideCursor();
    // Runs after the cursor is restored, on every command.
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void Frm_ORRequests_Tanzim::ClearHeaderComboFilters()
{
    // All four conditions are emptied before any list is read again.
    const char *const fields[] = {"FVemakID", "NoeVemakID", "TarafeSanadID", "TarakoneshID"};
    for (const char *name : fields)
        Dv_m()->Fields()(QString::fromLatin1(name)).setComboWhereCondition(QString());
    for (const char *name : fields)
        Dv_m()->Fields()(QString::fromLatin1(name)).RefreshCombo(3, 3);
}

}  // namespace vemak::permits
