/*
 * Runs the approval stage of movement permits, and of distribution requests when the settings say
 * request. The constructor adds the stage buttons, the row-closing button and a hidden stock-check
 * frame. afterViewsBuilt then creates the stock list view and hooks the goods rows' fill event. So
 * stockFits, which fills that view, needs afterViewsBuilt to have run first; unloadLast releases
 * the view. stageShown stores the approve flag that rowShown later reads to enable row closing. An
 * approve click checks the rows, then the stock, then asks; it ends in approve (state change,
 * number and update in one transaction) or in approveRequest (one stored procedure).
 */
#include "permits/Frm_MojavezHa_Tasvib.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vemak::permits {

const QString Frm_MojavezHa_Tasvib::kStockCaption =
    QStringLiteral("ليست كالاهايي كه مقدار تصويبي آنها بيشتر از موجودي ميباشند.");
const QString Frm_MojavezHa_Tasvib::kNoNumber = QStringLiteral("شماره مجوز ايجاد نشد؛ مجوز تصويب نشد");
const QString Frm_MojavezHa_Tasvib::kPriceQuestion = QStringLiteral("كالاي بدون قيمت در مجوز وجود دارد.آيا مجوز تصويب شود؟");

namespace {

// The message code passed with each error box this file shows.
constexpr int kApprovalRefusal = 524304;

// The permit number the numbering gives, as the whole number the column keeps; none for a
// blank or anything but digits.
std::optional<qint64> approvalNumber(const QString &text)
{
    // At most 18 digits, so toLongLong cannot overflow a qint64: " 0401234 " gives 401234, while
    // "12a" or a blank gives none.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

QString approvalText(const QVariant &v)
{
    // A null gives an empty string rather than the text of a null. Trimming lets a value with
    // trailing spaces still equal "باز" in rowShown.
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v).trimmed();
}

}  // namespace

// The permit approval settings. The kind condition keeps only records whose OR_Mojavez is null, so
// OR documents are not listed here; the protected constructor lets another screen pass its own
// settings instead.
StageSettings Frm_MojavezHa_Tasvib::approvalSettings()
{
    StageSettings s;
    s.objectName = "Frm_MojavezHa_Tasvib";
    s.caption = QStringLiteral("صدور مجوز");
    s.helpTopic = QStringLiteral("Html\\Mojavez Tasvib.htm");
    s.kindCondition = QStringLiteral(" And OR_Mojavez Is Null ");
    s.supervision = 2;
    s.listedAbove = 1;
    s.checkState = 2;
    s.checkName = QStringLiteral("Chk_onlyTasvib");
    s.checkCaption = QStringLiteral("فقط مجوزهاي تصويب نشده");
    s.fromDays = 10;
    s.headerRights = 8;
    s.headerOptions = 207;
    s.rowsOptions = 127;
    s.copyCountOnSave = false;
    s.preparerDepartments = true;
    s.peopleHidden = true;
    s.approvedCountTyped = true;
    return s;
}

// The public screen is the permit one; it delegates with approvalSettings.
Frm_MojavezHa_Tasvib::Frm_MojavezHa_Tasvib() : Frm_MojavezHa_Tasvib(approvalSettings()) {}

Frm_MojavezHa_Tasvib::Frm_MojavezHa_Tasvib(StageSettings settings) : MojavezStageScreen(std::move(settings))
{
    using core::named;
    cmdTasvib = addStageButton("cmdTasvib", QStringLiteral("تصويب"));
    cmdEbtal = addStageButton("cmdEbtal", QStringLiteral("ابطال"));
    // The request flag picks the captions of the return and row-closing buttons.
    const bool request = this->settings().request;
    Cmd_Ret_Tanzim = addStageButton("Cmd_Ret_Tanzim", request ? QStringLiteral("برگشت درخواست به حالت تنظيم")
                                                              : QStringLiteral("برگشت مجوز به حالت تنظيم"));
    // The row button follows the rows, not the header's stage buttons.
    cmdCloseMojavezHa = named<QPushButton>(this, "cmdCloseMojavezHa",
                                           request ? QStringLiteral("بستن رديف درخواست") : QStringLiteral("بستن رديف مجوز"));
    // Stays off until rowShown finds an open row on a permit the user may approve.
    cmdCloseMojavezHa->setEnabled(false);
    // Under the rows, in the form's column, so it scrolls with the form.
    formColumn()->addWidget(cmdCloseMojavezHa, 0, Qt::AlignLeft);

    // The stock-check frame lies over the tab control, hidden until a check fails.
    Fra_CheckMojoodiOK = named<QGroupBox>(this, "Fra_CheckMojoodiOK");
    // Drawn whole over what it covers, never through it.
    Fra_CheckMojoodiOK->setAutoFillBackground(true);
    // The grid and navigator areas of the stock list, passed to m_stock->Init in afterViewsBuilt.
    PicGMojoodi = box("PicGMojoodi", Fra_CheckMojoodiOK);
    PicNMojoodi = box("PicNMojoodi", Fra_CheckMojoodiOK);
    Cmd_Exit = named<QPushButton>(Fra_CheckMojoodiOK, "Cmd_Exit", QStringLiteral("خروج"));
    auto *frameLayout = new QVBoxLayout(Fra_CheckMojoodiOK);
    frameLayout->addWidget(PicGMojoodi, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicNMojoodi);
    bottom->addStretch(1);
    bottom->addWidget(Cmd_Exit);
    frameLayout->addLayout(bottom);
    // Shown only by stockFits, when some goods exceed stock.
    Fra_CheckMojoodiOK->hide();

    connect(cmdTasvib, &QPushButton::clicked, this, [this] { cmdTasvib_Click(); });
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
    connect(Cmd_Ret_Tanzim, &QPushButton::clicked, this, [this] { Cmd_Ret_Tanzim_Click(); });
    connect(cmdCloseMojavezHa, &QPushButton::clicked, this, [this] { cmdCloseMojavezHa_Click(); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { Cmd_Exit_Click(); });
}

void Frm_MojavezHa_Tasvib::stageShown(bool, bool, bool approve, qint64 state)
{
    // Kept for rowShown, which runs on every row filled, long after this call.
    m_mayApprove = approve;
    // Approve and void are offered only in states 1 or 2, and only to a user with the approve
    // right.
    cmdTasvib->setEnabled((state == 1 || state == 2) && approve);
    cmdEbtal->setEnabled((state == 1 || state == 2) && approve);
    // A request goes back from confirmation, a permit from approval.
    Cmd_Ret_Tanzim->setEnabled(state == (settings().request ? 2 : 4) && approve);
}

void Frm_MojavezHa_Tasvib::rowsCommandsShown(bool)
{
    // The row button waits for the rows of the permit shown.
    cmdCloseMojavezHa->setEnabled(false);
    // Rows and approved counts change only while the permit waits for approval.
    const bool waiting = shownState() == 2;
    // Either view may be absent, so each is tested before its commands are set.
    if (Dv_m()) {
        Dv_m()->setCommandEnabled(datalib::CmdEdit, waiting && session::HasAccess(QStringLiteral("tMojavez"), session::RightUpdate));
        Dv_m()->setCommandEnabled(datalib::CmdDelete, waiting && session::HasAccess(QStringLiteral("tMojavez"), session::RightDelete));
    }
    if (DV_D()) {
        const QString rows = QStringLiteral("tMojavezHa");
        DV_D()->setCommandEnabled(datalib::CmdNew, waiting && session::HasAccess(rows, session::RightInsert));
        DV_D()->setCommandEnabled(datalib::CmdEdit, waiting && session::HasAccess(rows, session::RightUpdate));
        DV_D()->setCommandEnabled(datalib::CmdDelete, waiting && session::HasAccess(rows, session::RightDelete));
    }
}

void Frm_MojavezHa_Tasvib::afterViewsBuilt()
{
    // Created only here, after the views exist; stockFits needs it and unloadLast releases it.
    m_stock = dataview::NewXDataView(*core::session().gConnection);
    m_stock->Init(PicGMojoodi, nullptr, nullptr, PicNMojoodi, 127);
    m_stock->setAccessRight(session::RightView);
    m_stock->setEditInGrid(false);
    // A direct connection updates the close button synchronously each time a goods row is filled.
    connect(DV_D(), &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool fetched) { rowShown(fetched); }, Qt::DirectConnection);
    // Covers the row already shown before the connection was made.
    rowShown(DV_D()->DataRows() > 0);
}

void Frm_MojavezHa_Tasvib::unloadLast()
{
    if (m_stock) {
        m_stock->Done();
        m_stock.reset();
    }
}

void Frm_MojavezHa_Tasvib::rowShown(bool fetched)
{
    // Open only when a row was fetched and its trimmed VaziatBaz equals "باز".
    const bool open = fetched && DV_D() && approvalText((*DV_D())(QStringLiteral("VaziatBaz"))) == QStringLiteral("باز");
    cmdCloseMojavezHa->setEnabled(open && session::HasAccess(QStringLiteral("tMojavezHa"), session::RightUpdate) && m_mayApprove);
}

// ---- approve --------------------------------------------------------------------------------

bool Frm_MojavezHa_Tasvib::stockFits()
{
    // The procedure returns the goods whose approved count exceeds stock. An error is shown and
    // counts as a failed check, so approval stops.
    try {
        m_stockRows = core::session().gConnection->SPRecordset(
            QStringLiteral("dbo.Sp_CheckMojoodiOK"), {datalib::SpArg::in(headerValue("MojavezSN"), DbType::Decimal)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kApprovalRefusal, kErrorTitle);
        return false;
    }
    // Set even when empty, so the list never keeps the rows of an earlier check.
    m_stock->setDataSource(&m_stockRows);
    if (m_stockRows.isEmpty())
        return true;
    Fra_CheckMojoodiOK->setTitle(kStockCaption);
    placeStockFrame();
    Fra_CheckMojoodiOK->show();
    Fra_CheckMojoodiOK->raise();
    return false;
}

void Frm_MojavezHa_Tasvib::placeStockFrame()
{
    // Over the header's panel only: the tab headers stay within reach to go back to the list,
    // and the stage buttons under the panel stay clear to press once the counts are mended.
    // A child of the buttons' page, so that it scrolls with the form on a small display; that
    // page is brought forward, as the list the frame gives is about the record shown there.
    QWidget *page = cmdTasvib->parentWidget();
    // The frame is moved to the page only once; later calls just resize it.
    if (Fra_CheckMojoodiOK->parentWidget() != page)
        Fra_CheckMojoodiOK->setParent(page);
    // Walks up from the buttons' page until it meets a page of sstParent, then brings that page
    // forward.
    for (QWidget *tab = page; tab; tab = tab->parentWidget())
        if (const int index = sstParent->indexOf(tab); index >= 0) {
            sstParent->setCurrentIndex(index);
            break;
        }
    // The frame ends 2 pixels above the approve button: a button at y 300 gives a height of 298,
    // and a negative result becomes 0.
    const int bottom = cmdTasvib->geometry().top() - 2;
    Fra_CheckMojoodiOK->setGeometry(QRect(0, 0, page->width(), std::max(bottom, 0)));
}

void Frm_MojavezHa_Tasvib::resizeEvent(QResizeEvent *event)
{
    MojavezStageScreen::resizeEvent(event);
    // Keeps the frame aligned with the buttons only while it is shown.
    if (Fra_CheckMojoodiOK && Fra_CheckMojoodiOK->isVisible())
        placeStockFrame();
}

void Frm_MojavezHa_Tasvib::cmdTasvib_Click()
{
    // Rows are checked first, so the stock procedure never runs for an empty permit.
    if (!permitHasRows() || !stockFits())
        return;
    // A request is never asked the price question and gets no number here.
    if (settings().request) {
        if (askStage(QStringLiteral("آيا درخواست تصويب شود ؟"), QStringLiteral("تصويب درخواست")))
            approveRequest();
        return;
    }
    // The price question comes only after the user confirms, through short-circuit evaluation.
    if (!askStage(QStringLiteral("آيا مجوز تصويب شود ؟"), QStringLiteral("تصويب مجوز")) || !rowsWithoutPriceAllowed(kPriceQuestion))
        return;
    approve();
}

void Frm_MojavezHa_Tasvib::approve()
{
    // The state change, the numbering and the update share one transaction guard. It is committed
    // only when a valid number comes back; otherwise failure holds the text to show.
    datalib::Connection &db = *core::session().gConnection;
    const QVariant key = headerValue("MojavezSN");
    QString failure;
    try {
        datalib::TransactionGuard transaction(db);
        // The state moves to 4 before the number is asked for, inside the same transaction.
        callStateChange(4, nullptr);
        // The permit's own date digits: the provisional number's shift belongs to preparation.
        QString number;
        // The date's slashes are removed, so "yyyy/mm/dd" is passed as "yyyymmdd"; the number
        // comes back through the in-out argument.
        db.CallSP(QStringLiteral("dbo.sp_GetShomarehMojavez"),
                  {datalib::SpArg::in(approvalText(headerValue("Date")).remove(u'/'), DbType::Text),
                   datalib::SpArg::in(approvalText(headerValue("FVemakID")), DbType::Text),
                   datalib::SpArg::in(approvalText(headerValue("NoeVemakID")), DbType::Text),
                   datalib::SpArg::in(approvalText(headerValue("TarakoneshID")), DbType::Text), datalib::SpArg::inOut(number)});
        if (const std::optional<qint64> n = approvalNumber(number)) {
            db.Execute(QStringLiteral("Update TMojavez Set MojavezNo = ? where MojavezSn = ?"), {*n, key});
            transaction.commit();
        } else {
            failure = kNoNumber;
        }
    } catch (const DbError &e) {
        failure = e.message();
    }
    // The message is shown only after the guard's scope has ended.
    if (!failure.isEmpty())
        core::TemplateMsgBox(failure, kApprovalRefusal, kErrorTitle);
    // Runs whether the approval succeeded or not, so the screen shows the record's current state.
    afterChange();
}

void Frm_MojavezHa_Tasvib::approveRequest()
{
    core::SessionState &s = core::session();
    // A local copy, so the in-out argument cannot change the session's user id.
    qint32 user = s.gUserID;
    try {
        s.gConnection->CallSP(QStringLiteral("SP_Insert_OR"),
                              {datalib::SpArg::in(headerValue("MojavezSN"), DbType::Decimal), datalib::SpArg::inOut(user),
                               datalib::SpArg::in(core::ShamsiDateOf(os::clock().now().date(), 0), DbType::Text),
                               datalib::SpArg::in(qint16(4), DbType::Int16), datalib::SpArg::in(qint16(shownState()), DbType::Int16)});
    } catch (const DbError &e) {
        // Stock taken or the request moved since the check: the server says which.
        core::TemplateMsgBox(e.message(), kApprovalRefusal, kErrorTitle);
    }
    // Refreshes after success and after a refused call alike.
    afterChange();
}

// ---- void, return, close a row --------------------------------------------------------------

void Frm_MojavezHa_Tasvib::cmdEbtal_Click()
{
    // recordWord fits the question, title and reason prompt to a permit or a request.
    voidStage(QStringLiteral("آيا %1 باطل شود ؟").arg(recordWord()), QStringLiteral("ابطال %1").arg(recordWord()),
              QStringLiteral("لطفاً دلايل ابطال اين %1 را وارد نماييد").arg(recordWord()));
}

void Frm_MojavezHa_Tasvib::Cmd_Ret_Tanzim_Click()
{
    const QString word = recordWord();
    if (!permitHasRows() ||
        !askStage(QStringLiteral("آيا %1 به مرحله تنظيم برگردد ؟").arg(word), QStringLiteral("بازگشت %1 به مرحله تنظيم").arg(word)))
        return;
    // A request's return carries a reason; an empty or cancelled box gives an empty one.
    returnToPreparation(settings().request
                            ? core::TemplateInputBox(QStringLiteral("لطفاً دلايل برگشت درخواست به مرحله تنظيم  را وارد نماييد"),
                                                     QStringLiteral("برگشت درخواست به مرحله تنظيم"), QString())
                            : QString());
}

void Frm_MojavezHa_Tasvib::cmdCloseMojavezHa_Click()
{
    // The button is re-evaluated only when a row was actually closed.
    if (closeCurrentRow())
        rowShown(DV_D()->DataRows() > 0);
}

void Frm_MojavezHa_Tasvib::Cmd_Exit_Click()
{
    // Only hides the frame; its list stays until the next check replaces it.
    Fra_CheckMojoodiOK->hide();
}

}  // namespace vemak::permits
