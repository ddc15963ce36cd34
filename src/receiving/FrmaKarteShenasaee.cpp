/*
 * Issues identification cards for the rows of one receipt document and deletes or prints them.
 * Three views are chained: the document (aSanad, the session's warehouse and card document key),
 * its rows (aRadifeSanad) and the current row's cards (aKarteShenasaee1), so each follows the one
 * above it. When a row is shown and the card view has followed it, rowShown fills the number,
 * batch and expiry boxes from the row's cards and its notice row. cmdKart_Click checks the typed
 * count and quantity per card against the row quantity and hands them to
 * "SP_Insert_KarteShenasaeeVaredeh". CmdDelete_Click removes the whole document's cards in one
 * transaction, but only if they match the snapshot noteDocumentCards took when the rows were read.
 */
#include "receiving/FrmaKarteShenasaee.h"

#include "core/CardForms.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CReportMan.h"
#include "mainwindow/OneWindow.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/MessageBox.h"
#include "receiving/PrintOutLines.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemak::receiving {

using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdSave;

const QString FrmaKarteShenasaee::kCaption = QStringLiteral("ايجاد كارت شناسايي");
const QString FrmaKarteShenasaee::kNoMoreCards = QStringLiteral("ديگر شما مجاز به صدور کارت نميباشيد");
const QString FrmaKarteShenasaee::kAskCount = QStringLiteral("تعداد کارت را وارد نماييد ");
const QString FrmaKarteShenasaee::kAskPerCard = QStringLiteral("مقدار در هر کارت را مشخص نماييد");
const QString FrmaKarteShenasaee::kOneCardForRest =
    QStringLiteral("مجوع کالاهادر کارتها با تعداد وارده درست نيست آيا مايل به ادامه کاربا يک کارت ميباشيد؟");
const QString FrmaKarteShenasaee::kOneCard = QStringLiteral("آيا مايل به ادامه کاربا يک کارت ميباشيد؟");
const QString FrmaKarteShenasaee::kDifferenceOnLast = QStringLiteral("آيا مايل مي باشيد ميزان اختلاف به کارت آخر اضافه شود؟");
// kFewerCards and kFewerCardsEnd go on either side of a card count to form one question, which
// cmdKart_Click builds when fewer cards would fit the row.
const QString FrmaKarteShenasaee::kFewerCards = QStringLiteral("تعداد کارت وارد شده صحيح نمي باشد. آيا با ");
const QString FrmaKarteShenasaee::kFewerCardsEnd = QStringLiteral(" کارت مايل به ادامه کار مي باشيد");
const QString FrmaKarteShenasaee::kAskDelete = QStringLiteral("آيا كارتها حذف گردند ؟");
const QString FrmaKarteShenasaee::kCardsDrawn = QStringLiteral("از كارتهاي اين سند در حواله استفاده شده است و حذف نمي شوند");
const QString FrmaKarteShenasaee::kBadMiladi = QStringLiteral("تاريخ ميلادي درست وارد نشده");
const QString FrmaKarteShenasaee::kBadShamsi = QStringLiteral("تاريخ شمسي درست وارد نشده");
const QString FrmaKarteShenasaee::kNotice = QStringLiteral("توجه");

namespace {

// Form_Load reads the access right under this name into m_mayIssue. A non-zero right lets the
// clerk issue and delete cards.
const QString kCardRight = QStringLiteral("cmdAddKartShenasaee");
const QString kCardScreen = QStringLiteral("FrmaKarteShenasaee");
const QString kCardPrintName = QStringLiteral("Rpt_KartShenasaee");
// Reads the cards of one document, joined to the goods for their code and description, with both
// expiry dates formatted by dbo.FormatDate. Its placeholder takes the document key.
const QString kCardPrintQuery = QStringLiteral(
    "SELECT     aKala.KalaCode, aKala.Dsc, aKarteShenasaee1.ShomarehKart,BatchNum,dbo.FormatDate(aKarteShenasaee1.ShExpireDate) as "
    "ShExpireDate, dbo.FormatDate(aKarteShenasaee1.MExpireDate)as MExpireDate FROM         aKarteShenasaee1 INNER JOIN  aKala ON "
    "aKarteShenasaee1.KalaID = aKala.KalaSN Where SanadId=?");
// Appended to kCardPrintQuery to narrow the print to one receipt row. Its placeholder takes the
// second parameter, the row key.
const QString kCardPrintOneRow = QStringLiteral(" and  RadifeSanadID=?");
// The serial and expiry date of a notice row, which rowShown uses to fill or lock the batch and
// expiry boxes.
const QString kNoticeRowQuery =
    QStringLiteral("select proserial ,EnghezaDate  from  aRadifebarnameh   where  aRadifeBarnameh.RadifeBarnamehSN=?");
// Takes every card row of the document, including those whose quantity is null. This is why
// cardDelDocumentRows reads the rows with no quantity filter.
const QString kDeleteCards = QStringLiteral(" delete from aKarteShenasaee1 where sanadid=?");
const QString kCardDelDocumentRows = QStringLiteral("SELECT * FROM aKarteShenasaee1 WHERE SanadID = ?");
// The server turns a Gregorian date text into the Shamsi short form. ConvertMiladiExpiry stores
// the result.
const QString kMiladiToShamsi = QStringLiteral("Select dbo.Jtoday(?,'Short')");
// The count box's length before any row is shown. rowShown lowers both number boxes to kMaxNumber.
constexpr int kMaxCountAtLoad = 18;
constexpr int kMaxNumber = 9;
// Precision of the quantity per card. For example, 100 over 3 cards gives 33.333.
constexpr int kPerCardDecimals = 3;

// The session's connection, used by every query and procedure call on this screen.
datalib::Connection &cardConnection()
{
    return *core::session().gConnection;
}

// What the cards of a receipt row hold: their number and their quantities' sum.
struct RowCards {
    qint64 count = 0;
    Decimal quantity;
};

// Counts only cards that carry a quantity. ISNULL keeps the sum at zero, so a row without cards
// gives count 0 and quantity 0.
RowCards cardsOfRow(const QVariant &row)
{
    const datalib::Recordset rs = cardConnection().Execute(
        QStringLiteral("SELECT COUNT(*), ISNULL(SUM(MeghdareVaredeh), 0) FROM aKarteShenasaee1 WHERE RadifeSanadID = ? AND "
                       "MeghdareVaredeh IS NOT NULL"),
        {row});
    // Missing or unreadable values fall back to zero rather than failing.
    return {rs.rows().value(0, 0).toLongLong(), dbvalue::toDecimal(rs.rows().value(0, 1)).value_or(Decimal())};
}

// Whether an issue drew on any card of the receipt document. Read under the lock inside the
// delete's transaction: no draw comes between this answer and the delete.
bool documentCardsDrawn(const QVariant &document)
{
    // The subquery finds the document's cards that carry a quantity. Any card row whose
    // KarteShenasaeeID points at one of them means the card was drawn, and a non-empty locked
    // result answers yes.
    return !cardConnection()
                .readForUpdate(QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"),
                               QStringLiteral("KarteShenasaeeID IN (SELECT KarteShenasaeeSN1 FROM aKarteShenasaee1 "
                                              "WHERE SanadID = ? AND MeghdareVaredeh IS NOT NULL)"),
                               {document})
                .isEmpty();
}

// Every stored column of the document's rows of aKarteShenasaee1: what the delete by the
// document's key takes with it.
QList<datalib::RowValues> cardDelDocumentRows(const QVariant &document)
{
    // The snapshot that holdRows later compares against the rows the delete would take.
    return datalib::rowValuesOf(cardConnection().Execute(kCardDelDocumentRows, {document}));
}

// Used only by the print of all cards, to print nothing for a document without cards.
qint64 documentCardCount(const QVariant &document)
{
    return cardConnection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE SanadID = ? AND MeghdareVaredeh IS NOT NULL"), {document})
        .toLongLong();
}

// Empty or unparsable text reads as zero, so the "less than 1" checks in cmdKart_Click also catch
// a blank box.
Decimal typedNumber(const QLineEdit *box)
{
    return Decimal::parse(box->text().trimmed()).value_or(Decimal());
}

QString numberText(const Decimal &d)
{
    return d.normalized().toString();
}

// True for null and for text that is only blanks. Keys and values are tested this way before use.
bool blankValue(const QVariant &v)
{
    return dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty();
}

// A stored Shamsi date yymmdd as the box shows it, yy/mm/dd.
QString slashedShort(const QString &stored)
{
    // For example, "051230" becomes "05/12/30". Text of any other length comes back trimmed but
    // otherwise unchanged.
    const QString t = stored.trimmed();
    return t.size() == 6 ? t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.right(2) : t;
}

// The positions of a card print's boxes, in twips from the left of the band.
const PrintBox kCardBoxes[] = {
    {"ShomarehKart", "ShomarehKart", nullptr, {1701, 283, 5102, 426}},
    {"kalacode", "KalaCode", nullptr, {5953, 1134, 1559, 283}},
    {"Label3", nullptr, "کد کالا", {7512, 1134, 992, 283}},
    {"Dsc", "Dsc", nullptr, {3614, 1559, 4110, 439}},
    {"Label2", nullptr, "شرح کالا", {7724, 1559, 993, 284}},
    {"ShExpireDate", "ShExpireDate", nullptr, {567, 1134, 1134, 425}},
    {"Label5", nullptr, "تاريخ انقضاء شمسي", {1701, 1134, 1842, 425}},
    {"MExpireDate", "MExpireDate", nullptr, {567, 1559, 1134, 425}},
    {"Label4", nullptr, "تاريخ انقضاء ميلادي", {1701, 1559, 1842, 425}},
    {"BatchNum", "BatchNum", nullptr, {3572, 2013, 4152, 283}},
    {"Label6", nullptr, "شماره بچ", {7724, 2013, 993, 283}},
};

}  // namespace

// The document's rows of aKarteShenasaee1 as the screen last read its rows.
struct FrmaKarteShenasaee::DocumentCards {
    // The document key the snapshot was taken for. CmdDelete_Click uses the rows only when this
    // matches the current document.
    QVariant document;
    QList<datalib::RowValues> rows;
};

// Each call builds a fresh layout: a detail band with an outer and an inner rectangle and the
// boxes of kCardBoxes. The card number prints at 14 points and everything else at 9. The same
// builder is registered by name in registerCardCreationForm.
std::unique_ptr<reportman::Report> cardPrintOut()
{
    auto report = std::make_unique<reportman::Report>();
    reportman::Report &r = *report;
    r.setObjectName(kCardPrintName);
    r.setCaption(QStringLiteral("کارت شناسايي"));
    r.setRightToLeft(true);
    r.setPositionsFromRight(false);
    r.setPrintWidth(8925);
    reportman::Section &d = r.detail();
    d.setHeight(2760);
    d.addShape(QStringLiteral("Shape1"), {0, 0, 8929, 2523});
    d.addShape(QStringLiteral("Shape2"), {142, 142, 8631, 2253});
    addPrintBoxes(d, kCardBoxes, [](const PrintBox &b) { return qstrcmp(b.name, "ShomarehKart") == 0 ? 14.0 : 9.0; });
    connectReportViewer(r);
    return report;
}

FrmaKarteShenasaee::FrmaKarteShenasaee() : ScreenBase("FrmaKarteShenasaee", QStringLiteral("کارت شناسايي"))
{
    // Line edits and buttons get object names so they can be found by name.
    const auto line = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto *fraSanadID = new QGroupBox(QStringLiteral("شماره سند"), this);
    fraSanadID->setObjectName(QStringLiteral("fraSanadID"));
    picGrid = box("picGrid", fraSanadID);
    (new QVBoxLayout(fraSanadID))->addWidget(picGrid);
    auto *fraRadifeSanad = new QGroupBox(QStringLiteral("رديف سند"), this);
    fraRadifeSanad->setObjectName(QStringLiteral("fraRadifeSanad"));
    picGrid1 = box("picGrid1", fraRadifeSanad);
    (new QVBoxLayout(fraRadifeSanad))->addWidget(picGrid1);

    txtNumKart = line("txtNumKart");
    txtNumInKart = line("txtNumInKart");
    txtBatch = line("txtBatch");
    txtShExpireDate = line("txtShExpireDate");
    txtMExpireDate = line("txtMExpireDate");
    txtMExpireDate->setMaxLength(10);
    cmdKart = button("cmdKart", QStringLiteral("درج کارتها"));
    cmdKart->setToolTip(QStringLiteral("براي اضافه کردن کارت شناسائي  از اين کليد استفاده نماييد"));
    CmdDelete = button("CmdDelete", QStringLiteral("حذف کارتها"));
    CmdExit = button("CmdExit", QStringLiteral("بازگشت"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optAll = new QRadioButton(QStringLiteral("همه کارتها"), Frame1);
    optAll->setObjectName(QStringLiteral("optAll"));
    optOne = new QRadioButton(QStringLiteral("کارت يک رديف سند"), Frame1);
    optOne->setObjectName(QStringLiteral("optOne"));
    // Printing defaults to the current row's cards.
    optOne->setChecked(true);
    cmdPrint = button("cmdPrint", QStringLiteral("چاپ"));
    // Reparented so the print button sits in Frame1 with the two choices it reads.
    cmdPrint->setParent(Frame1);
    auto *printLine = new QHBoxLayout(Frame1);
    printLine->addWidget(optAll);
    printLine->addWidget(optOne);
    printLine->addWidget(cmdPrint);

    auto *inputs = new QGridLayout;
    // Each caption goes in row 0 above its box in row 1, one column per pair.
    const std::pair<const char *, QLineEdit *> labelled[] = {
        {"تعداد كارت", txtNumKart},           {"تعداد  در هر کارت ", txtNumInKart}, {"شماره سري ساخت", txtBatch},
        {"ت.انقضا ش.", txtShExpireDate}, {"ت. انقضا م.", txtMExpireDate},
    };
    int column = 0;
    for (const auto &[caption, box] : labelled) {
        inputs->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, column);
        inputs->addWidget(box, 1, column++);
    }
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdKart, CmdDelete, CmdExit, Frame1})
        buttons->addWidget(w);

    picGrid2 = box("picGrid2");
    picNavigation2 = box("picNavigation2");
    auto *top = new QHBoxLayout;
    top->addWidget(fraSanadID, 1);
    top->addWidget(fraRadifeSanad, 2);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(picNavigation2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(inputs);
    layout->addLayout(buttons);
    layout->addWidget(picGrid2, 1);
    layout->addLayout(bar);
    resize(900, 600);

    // The count box accepts digits only. The four boxes pass through eventFilter for key
    // filtering, focus selection and the conversions on leaving.
    core::installDigitsOnlyKeys(txtNumKart);
    for (QLineEdit *box : {txtNumKart, txtNumInKart, txtShExpireDate, txtMExpireDate})
        box->installEventFilter(this);
    // Inserts the slashes of a yyyy/mm/dd date as the clerk types. For example, "20251" becomes
    // "2025/1" and "2025/12" becomes "2025/12/". It is skipped after a Backspace, so erasing a
    // slash does not put it back. The card field is kept in step.
    connect(txtMExpireDate, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (BackspacePressed)
            return;
        QString t = text;
        if (t.size() == 5)
            t = t.left(4) + u'/' + t.mid(4);
        if (t.size() == 7)
            t += u'/';
        if (t != text) {
            txtMExpireDate->setText(t);
            txtMExpireDate->setCursorPosition(int(t.size()));
            if (m_cards)
                m_cards->Fields()(QStringLiteral("MExpireDate")).setValue(t);
        }
    });
    connect(cmdKart, &QPushButton::clicked, this, [this] { cmdKart_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

FrmaKarteShenasaee::~FrmaKarteShenasaee()
{
    Form_Unload();
}

void FrmaKarteShenasaee::Form_Load()
{
    // Read before BuildCardViews, whose first Refresh can already show a row and enable the issue
    // and delete buttons by this right.
    m_mayIssue = session::GetAccessRight(kCardRight) != 0;
    BuildCardViews();
    // Runs after the views are built, so it resets the count box's length and empties and enables
    // both number boxes over what the first row's display set.
    InitCardInputs();
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    core::installEnterMovesFocus(this);
}

void FrmaKarteShenasaee::InitCardInputs()
{
    setWindowTitle(kCaption);
    txtNumKart->setMaxLength(kMaxCountAtLoad);
    txtMExpireDate->setLayoutDirection(Qt::LeftToRight);
    setNumberBoxes(true, true);
}

void FrmaKarteShenasaee::BuildCardViews()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &document = newView();
    m_document = &document;
    document.Init(picGrid, nullptr, nullptr, nullptr, 127);
    document.setTableName(QStringLiteral("aSanad"));
    document.setAccessRight(session::RightView);
    // The document comes from the session key set by whoever opened the screen, and only within
    // the current warehouse. The document and rows views are read-only.
    document.setSQLWhere(QStringLiteral("aSanad.VemakID = ? AND aSanad.SanadSN = ?"),
                         {dbvalue::fromDecimal(s.gVemakSN), dbvalue::fromDecimal(s.gCardSanadSN)});
    document.Fields().Add(QStringLiteral("SanadSN"), QString(), s.gSNOption);
    document.Fields().Add(QStringLiteral("Shomareh"));
    document.Fields().Add(QStringLiteral("TarakoneshID"), QStringLiteral("datacombo"));
    document.Fields().Add(QStringLiteral("Date"), QString(), 2);
    document.Fields().Add(QStringLiteral("MoaserDate"), QString(), 2);

    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    rows.Init(picGrid1, nullptr, nullptr, nullptr, 127);
    rows.setTableName(QStringLiteral("aRadifeSanad"));
    rows.setAccessRight(session::RightView);
    rows.setSQLWhere(QStringLiteral("aRadifeSanad.SanadId = ?"), {dbvalue::fromDecimal(s.gCardSanadSN)});
    rows.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadSN"));
    datalib::DataViewFields &rf = rows.Fields();
    rf.Add(QStringLiteral("SanadID"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("RadifeSanadSN"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("MarjaRadifeSanadID"), QString(), 1);
    rf.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), QStringLiteral("datacombo"));
    rf.Add(QStringLiteral("KalaId"), QStringLiteral("DataCombo"));
    rf.Add(QStringLiteral("aKala.VahedeSanjeshID"), QStringLiteral("DataCombo"));
    rf.Add(QStringLiteral("MeghdareVaredeh"));
    rf.Add(QStringLiteral("MeghdareSadereh"));
    rf.Add(QStringLiteral("RadifeBarnamehID"), QString(), 1);
    rf.Add(QStringLiteral("DarkhastHaID"), QString(), 1);
    rf.Add(QStringLiteral("MojavezHaID"), QString(), 1);

    dataview::CXDataView &cards = newView();
    // Unlike the other two views, the card view has no access right set here, so its editing runs
    // through the commands that cardCommand and cardAfterCommand follow.
    m_cards = &cards;
    // No command bar: a card's batch and expiry come from its notice row or its creation, and
    // what a clerk may do to cards goes through the screen's own buttons and their right.
    cards.Init(picGrid2, nullptr, nullptr, picNavigation2, 206);
    cards.setTableName(QStringLiteral("aKarteShenasaee1"));
    cards.setSQLOrderBy(QStringLiteral("aKarteShenasaee1.ShomarehKart"));
    datalib::DataViewFields &cf = cards.Fields();
    cf.Add(QStringLiteral("KarteShenasaeeSN1"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    cf.Add(QStringLiteral("KarteShenasaeeID"), QString(), 1);
    cf.Add(QStringLiteral("SanadID"), QString(), 1);
    cf.Add(QStringLiteral("RadifeSanadID"), QString(), s.gSNOption);
    cf.Add(QStringLiteral("KalaId"), QString(), 1);
    cf.Add(QStringLiteral("ShomarehKart"));
    cf.Add(QStringLiteral("MeghdareVaredeh"));
    cf.Add(QStringLiteral("BatchNum"), txtBatch);
    cf.Add(QStringLiteral("ShExpireDate"), txtShExpireDate, 2);
    cf.Add(QStringLiteral("MExpireDate"), txtMExpireDate);
    datalib::DvField &creator = cf.Add(QStringLiteral("IUserId"), QString(), s.gSNOption);
    // A new card records the current user as its creator.
    creator.setDefaultValue(s.gUserID);
    creator.setCaption(QStringLiteral("ايجادکننده"));
    cf.Add(stampField(QStringLiteral("aKarteShenasaee1"), "IDate", "IDate_2"), QString(), s.gSNOption)
        .setCaption(QStringLiteral("تاريخ ثبت"));
    cf.Add(QStringLiteral("IDate"), QString(), 1).setDefaultValue(QVariant());
    cf.Add(QStringLiteral("UUserId"), QString(), s.gSNOption).setCaption(QStringLiteral("اصلاح کننده"));
    cf.Add(stampField(QStringLiteral("aKarteShenasaee1"), "UDate", "UDate_2"), QString(), s.gSNOption)
        .setCaption(QStringLiteral("تاريخ اصلاح"));
    cf.Add(QStringLiteral("UDate"), QString(), 1).setDefaultValue(QVariant());

    // The document drives the rows and the rows drive the cards, so moving in one grid re-reads
    // the grids below it.
    rows.setParent(&document);
    cards.setParent(&rows);
    // The row's display reads what its cards hold once the card view has followed the row,
    // so the batch and expiry boxes it fills are not overwritten by the card view's display.
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) {
                // The row's values are copied because they are used later, when the card view has
                // followed. A display without fetched data drops any pending row.
                m_pendingRow = fetched ? std::make_unique<datalib::FieldValues>(row) : nullptr;
            },
            Qt::DirectConnection);
    connect(&cards, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) {
                if (!m_pendingRow)
                    return;
                // Moving the row out means rowShown runs once for each row display, even if the
                // card view fills again.
                const std::unique_ptr<datalib::FieldValues> row = std::move(m_pendingRow);
                rowShown(*row);
            },
            Qt::DirectConnection);
    connect(&cards, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { cardCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&cards, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { cardAfterCommand(command); },
            Qt::DirectConnection);
    // The document's Refresh cascades to the rows and cards. The snapshot is taken only after
    // that.
    document.Refresh(false, false);
    noteDocumentCards();
}

// Used after issuing cards and after a refused delete. It re-reads the grids and takes a new
// snapshot, so the next delete compares against what is now shown.
void FrmaKarteShenasaee::readRowsAgain()
{
    m_cards->Refresh(false, false);
    m_rows->Refresh(false, false);
    noteDocumentCards();
}

void FrmaKarteShenasaee::noteDocumentCards()
{
    // Taken when the rows are read, not as the clerk moves from row to row: a card changed on
    // another row meanwhile is one the clerk has not been shown.
    const QVariant document = (*m_document)(QStringLiteral("SanadSN"));
    // A blank document key gives an empty snapshot.
    m_documentCards = std::make_unique<DocumentCards>(
        DocumentCards{document, blankValue(document) ? QList<datalib::RowValues>() : cardDelDocumentRows(document)});
}

void FrmaKarteShenasaee::rowShown(const datalib::FieldValues &row)
{
    const QVariant issued = row(QStringLiteral("MeghdareSadereh"));
    // The issued quantity wins when present, otherwise the received one. For example, issued null
    // and received 100 gives RowQuantity 100.
    RowQuantity = dbvalue::toDecimal(blankValue(issued) ? row(QStringLiteral("MeghdareVaredeh")) : issued).value_or(Decimal());
    txtNumKart->setMaxLength(kMaxNumber);
    txtNumInKart->setMaxLength(kMaxNumber);
    const QVariant noticeRow = row(QStringLiteral("RadifeBarnamehID"));
    const QVariant rowKey = row(QStringLiteral("RadifeSanadSN"));
    // A row with no notice row or no key returns here, leaving the buttons and boxes as they were.
    if (blankValue(noticeRow) || blankValue(rowKey))
        return;
    const RowCards made = cardsOfRow(rowKey);
    if (made.count > 0) {
        const Decimal received = dbvalue::toDecimal(row(QStringLiteral("MeghdareVaredeh"))).value_or(Decimal());
        txtNumKart->setText(QString::number(made.count));
        // The shown quantity per card uses the received quantity, not RowQuantity. For example,
        // 100 received on 3 cards shows 33.333.
        txtNumInKart->setText(numberText(Decimal::divide(received, Decimal(made.count), kPerCardDecimals)));
        // A row that already has cards takes no more until they are deleted, and deleting follows
        // the issue right.
        for (QWidget *w : std::initializer_list<QWidget *>{cmdKart, txtNumKart, txtNumInKart})
            w->setEnabled(false);
        CmdDelete->setEnabled(mayIssue());
    } else {
        // A row without cards starts from empty, enabled number boxes, and only issuing is
        // offered.
        setNumberBoxes(true, true);
        cmdKart->setEnabled(mayIssue());
        CmdDelete->setEnabled(false);
    }
    const datalib::Recordset notice = cardConnection().Execute(kNoticeRowQuery, {noticeRow});
    // Without a matching notice row, the batch and expiry boxes keep their current state.
    if (notice.eof())
        return;
    const QString serial = dbvalue::toText(notice.rows().value(0, 0)).trimmed();
    // A notice row without a serial leaves the batch to the clerk: once the row has cards, the
    // box shows the batch stored on the card in hand (the one typed for «درج کارتها»).
    if (!serial.isEmpty() || made.count == 0) {
        m_cards->Fields()(QStringLiteral("BatchNum")).setValue(serial.isEmpty() ? QVariant() : QVariant(serial));
        txtBatch->setText(serial);
    }
    // A serial from the notice row fixes the batch, and the box is locked.
    txtBatch->setEnabled(serial.isEmpty());
    const QString expiry = dbvalue::toText(notice.rows().value(0, 1)).trimmed();
    // An expiry from the notice row locks both date boxes.
    txtShExpireDate->setEnabled(expiry.isEmpty());
    txtMExpireDate->setEnabled(expiry.isEmpty());
    if (!expiry.isEmpty()) {
        m_cards->Fields()(QStringLiteral("ShExpireDate")).setValue(expiry);
        txtShExpireDate->setText(slashedShort(expiry));
        // Clearing the last converted text makes ConvertShamsiExpiry run even when the box already
        // held this date, so the Gregorian box is filled.
        LastShExpireDate.clear();
        ConvertShamsiExpiry();
    }
}

void FrmaKarteShenasaee::setNumberBoxes(bool enabled, bool empty)
{
    for (QLineEdit *box : {txtNumKart, txtNumInKart}) {
        box->setEnabled(enabled);
        // Also lifts any read-only state, so the boxes can always be typed in after this call.
        box->setReadOnly(false);
        if (empty)
            box->clear();
    }
}

int FrmaKarteShenasaee::notice(const QString &text, int buttons)
{
    // Shows the information icon, right-aligned, under the title kNotice. It returns the button
    // pressed, which the yes/no questions compare with MbResultYes.
    return os::systemMessageBox(text, buttons | os::MbInformation | os::MbRightAlign, kNotice);
}

// ---- the card view's commands ----------------------------------------------------------------

void FrmaKarteShenasaee::cardCommand(int command, bool &)
{
    // While one card is edited, no new cards can be issued from the number boxes.
    if (command == CmdEdit) {
        for (QWidget *w : std::initializer_list<QWidget *>{txtNumKart, txtNumInKart, cmdKart})
            w->setEnabled(false);
    }
}

void FrmaKarteShenasaee::cardAfterCommand(int command)
{
    // After Edit, the number boxes are emptied and the modifier is set to the current user before
    // the change is saved.
    if (command == CmdEdit) {
        txtNumKart->clear();
        txtNumInKart->clear();
        m_cards->Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
    } else if (command == datalib::CmdDelete) {
        setNumberBoxes(true, true);
    } else if (command == CmdSave || command == CmdAbort) {
        // After Save or Abort, issuing is offered again by the right. Save also re-reads the cards
        // so the grid shows the stored row.
        cmdKart->setEnabled(mayIssue());
        if (command == CmdSave)
            m_cards->Refresh(false, false);
        setNumberBoxes(true, true);
    }
}

// ---- the number boxes ------------------------------------------------------------------------

bool FrmaKarteShenasaee::eventFilter(QObject *watched, QEvent *event)
{
    // The quantity per card is a suggestion: what the clerk types on entering replaces it. The
    // selection waits for the click that brought the focus, which would otherwise drop it.
    if (watched == txtNumInKart && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtNumInKart, [box = txtNumInKart] { core::SelectAllText(box); });
    // Returning true swallows the key. Each other event goes on to the base class's filter.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint();
        if (watched == txtNumInKart && typed) {
            const QChar c = text.at(0);
            const QString held = txtNumInKart->text().trimmed();
            // A point is refused in an empty box or when one is already there. For example, "2.5"
            // can be typed but "2.5." cannot.
            if (c == u'.')
                return held.isEmpty() || held.contains(u'.');
            return !(c >= u'0' && c <= u'9');
        }
        if (watched == txtMExpireDate) {
            // Recorded for every key, so the textEdited handler knows whether the last change was
            // an erase.
            BackspacePressed = key->key() == Qt::Key_Backspace;
            if (typed) {
                const ushort code = text.at(0).unicode();
                // Printable characters outside codes 48 to 59 are refused. This includes '/' (47),
                // because the slashes come from the textEdited handler.
                return code < 48 || code > 59;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the count box suggests a quantity per card, and leaving a date box converts it
        // into the other calendar.
        if (watched == txtNumKart)
            SuggestPerCard();
        else if (watched == txtShExpireDate)
            ConvertShamsiExpiry();
        else if (watched == txtMExpireDate)
            ConvertMiladiExpiry();
    }
    return ScreenBase::eventFilter(watched, event);
}

void FrmaKarteShenasaee::SuggestPerCard()
{
    const Decimal count = typedNumber(txtNumKart);
    // A suggestion is made only while the row has no cards and the count is above zero and not
    // above RowQuantity. For example, RowQuantity 10 and count 4 give 2.5, while count 12 gives
    // nothing.
    if (m_cards->DataRows() > 0 || !(count > Decimal()) || count > RowQuantity)
        return;
    txtNumInKart->setText(numberText(Decimal::divide(RowQuantity, count, kPerCardDecimals)));
}

// ---- expiry dates ----------------------------------------------------------------------------

void FrmaKarteShenasaee::ConvertShamsiExpiry()
{
    const QString text = txtShExpireDate->text();
    // Text already converted, or just written there by ConvertMiladiExpiry, is not converted
    // again.
    if (text == LastShExpireDate)
        return;
    try {
        // Takes the digits from the yy/mm/dd positions. For example, "05/12/30" becomes "051230".
        const QString date = text.mid(0, 2) + text.mid(3, 2) + text.mid(6, 2);
        if (!text.trimmed().isEmpty() && core::CheckShamsiDate(QStringLiteral("13") + text)) {
            const QString miladi = core::ShamsiToMiladi(date, QStringLiteral("long"));
            // ShamsiToMiladi's long form is eight digits, which are cut into yyyy/mm/dd for the
            // box and the card field.
            const QString slashed = miladi.left(4) + u'/' + miladi.mid(4, 2) + u'/' + miladi.right(2);
            m_cards->Fields()(QStringLiteral("ShExpireDate")).setValue(date);
            m_cards->Fields()(QStringLiteral("MExpireDate")).setValue(slashed);
            txtMExpireDate->setText(slashed);
            // Noting the Gregorian text keeps the Gregorian box's own focus-out from converting it
            // back.
            LastMExpireDate = slashed;
        }
    } catch (const std::exception &) {
        notice(kBadShamsi);
    }
    // Recorded even after a failure or an empty box, so the same text is neither converted nor
    // reported again.
    LastShExpireDate = text;
}

void FrmaKarteShenasaee::ConvertMiladiExpiry()
{
    const QString text = txtMExpireDate->text();
    if (text == LastMExpireDate || text.trimmed().isEmpty())
        return;
    // Recorded before the conversion, so a text that fails is reported only once.
    LastMExpireDate = text;
    try {
        if (!core::CheckMiladiDate(text))
            return;
        const QString shamsi = dbvalue::toText(cardConnection().scalar(kMiladiToShamsi, {text})).trimmed();
        m_cards->Fields()(QStringLiteral("MExpireDate")).setValue(text);
        m_cards->Fields()(QStringLiteral("ShExpireDate")).setValue(core::ShamsiStoredDate(shamsi));
        txtShExpireDate->setText(slashedShort(core::ShamsiStoredDate(shamsi)));
        // Noting the Shamsi text keeps the Shamsi box's focus-out from converting it back.
        LastShExpireDate = txtShExpireDate->text();
    } catch (const std::exception &) {
        notice(kBadMiladi);
    }
}

// ---- card issuing ----------------------------------------------------------------------------

void FrmaKarteShenasaee::cmdKart_Click()
{
    const core::SessionState &s = core::session();
    const QVariant row = (*m_rows)(QStringLiteral("RadifeSanadSN"));
    // Issuing needs the right and a current row.
    if (!mayIssue() || blankValue(row))
        return;
    // 1.
    const Decimal onCards = cardsOfRow(row).quantity;
    // Refused only when the cards already sum to exactly the row quantity.
    if (onCards == RowQuantity) {
        notice(kNoMoreCards);
        return;
    }
    // 2.
    const QString miladi = dbvalue::toText((*m_cards)(QStringLiteral("MExpireDate"))).trimmed();
    const QString shamsi = dbvalue::toText((*m_cards)(QStringLiteral("ShExpireDate"))).trimmed();
    // The dates come from the card fields, not the boxes. A date that fails its check ends the
    // command without issuing anything.
    if (!miladi.isEmpty() && !core::CheckMiladiDate(miladi))
        return;
    if (!shamsi.isEmpty() && !core::CheckShamsiDate(QStringLiteral("13") + slashedShort(shamsi)))
        return;
    // 3., 4.
    if (typedNumber(txtNumKart) < Decimal(1)) {
        notice(kAskCount);
        txtNumKart->setFocus();
        return;
    }
    if (typedNumber(txtNumInKart) < Decimal(1)) {
        notice(kAskPerCard);
        txtNumInKart->setFocus();
        return;
    }
    const int yesNo = os::MbYesNo;
    // 5.
    if (typedNumber(txtNumInKart) > RowQuantity) {
        if (notice(kOneCardForRest, yesNo) != os::MbResultYes)
            return;
        txtNumKart->setText(QStringLiteral("1"));
        txtNumInKart->setText(numberText(RowQuantity - onCards));
    }
    // 6.
    if (typedNumber(txtNumInKart) == RowQuantity && typedNumber(txtNumInKart) > Decimal(1)) {
        if (notice(kOneCard, yesNo) != os::MbResultYes)
            return;
        txtNumKart->setText(QStringLiteral("1"));
    }
    // 7.
    Decimal excess;
    Decimal onLast;
    const Decimal perCard = typedNumber(txtNumInKart);
    // Compares what the cards would hold, plus the cards already made, with the row quantity.
    const Decimal total = typedNumber(txtNumKart) * perCard + onCards;
    if (total < RowQuantity) {
        // Under the row with several cards, the difference can go on the last card. For example,
        // row 100 with 3 cards of 30 gives onLast 10.
        if (typedNumber(txtNumKart) > Decimal(1) && notice(kDifferenceOnLast, yesNo) == os::MbResultYes)
            onLast = RowQuantity - onCards - typedNumber(txtNumKart) * perCard;
    } else if (total > RowQuantity) {
        const qint64 count = typedNumber(txtNumKart).floor().toString().toLongLong();
        Decimal running = onCards;
        bool asked = false;
        // Finds the first card that would pass the row quantity, and asks only at that first
        // crossing. For example, row 100 with 4 cards of 30 gives running totals 30, 60, 90 and
        // 120, so it offers 3 cards.
        for (qint64 i = 1; i <= count; ++i) {
            running += perCard;
            if (asked || !(running > RowQuantity) || typedNumber(txtNumKart) < Decimal(i))
                continue;
            asked = true;
            if (i == 1) {
                // No card can carry a difference: one card takes what is left of the row.
                if (notice(kOneCardForRest, yesNo) != os::MbResultYes)
                    return;
                txtNumKart->setText(QStringLiteral("1"));
                txtNumInKart->setText(numberText(RowQuantity - onCards));
                break;
            }
            if (notice(kFewerCards + QString::number(i - 1) + kFewerCardsEnd, yesNo) != os::MbResultYes)
                return;
            txtNumKart->setText(QString::number(i - 1));
        }
        // excess is what the cards make minus what the row still lacks, and stays zero when the
        // two match.
        const Decimal made = typedNumber(txtNumKart) * typedNumber(txtNumInKart);
        if (made - RowQuantity < RowQuantity && made != RowQuantity - onCards)
            excess = made - (RowQuantity - onCards);
    }
    // 8.
    const auto orNone = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // Both go in and out. What the procedure returns in them is not read afterwards.
    QVariant excessOut = dbvalue::fromDecimal(excess);
    QVariant lastOut = dbvalue::fromDecimal(onLast);
    using datalib::SpArg;
    try {
        // Empty date texts go as null. Count and quantity per card go both as text and as numbers,
        // with excess and onLast, to the procedure.
        cardConnection().CallSP(
            QStringLiteral("SP_Insert_KarteShenasaeeVaredeh"),
            {SpArg::in(dbvalue::fromDecimal(s.gIdentifier), DbType::Decimal), SpArg::in(QVariant()),
             SpArg::in((*m_document)(QStringLiteral("SanadSN")), DbType::Decimal), SpArg::in(row, DbType::Decimal),
             SpArg::in((*m_rows)(QStringLiteral("KalaId")), DbType::Decimal), SpArg::in(QVariant()),
             SpArg::in(txtNumInKart->text().trimmed()), SpArg::in(QVariant()), SpArg::in(orNone(shamsi)), SpArg::in(orNone(miladi)),
             SpArg::in((*m_cards)(QStringLiteral("BatchNum"))), SpArg::in(s.gUserID), SpArg::in(QVariant()), SpArg::in(QVariant()),
             SpArg::in(QVariant()), SpArg::in(dbvalue::fromDecimal(typedNumber(txtNumKart)), DbType::Decimal),
             SpArg::in(dbvalue::fromDecimal(typedNumber(txtNumInKart)), DbType::Decimal), SpArg::inOut(excessOut),
             SpArg::inOut(lastOut)});
    } catch (const std::exception &e) {
        // On failure, the message is shown and nothing is re-read.
        notice(QString::fromStdString(e.what()));
        return;
    }
    // 9.
    readRowsAgain();
}

// ---- deleting and printing -------------------------------------------------------------------

void FrmaKarteShenasaee::CmdDelete_Click()
{
    if (!mayIssue())
        return;
    const QVariant document = (*m_document)(QStringLiteral("SanadSN"));
    if (blankValue(document))
        return;
    // The default button is No.
    if (core::TemplateMsgBox(kAskDelete, os::MbYesNo | os::MbDefaultButton2 | os::MbQuestion | os::MbRtlReading, windowTitle()) !=
        os::MbResultYes)
        return;
    enum class Outcome { Deleted, Drawn, Changed };
    Outcome outcome = Outcome::Deleted;
    QString refusal;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on every exit from the try, including a throw.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        datalib::Connection &db = cardConnection();
        datalib::TransactionGuard transaction(db);
        // Drawn cards end the transaction without a commit, so nothing is deleted.
        if (documentCardsDrawn(document)) {
            outcome = Outcome::Drawn;
        } else {
            // The delete goes by the document's key: every row it takes must be one the
            // screen read, as it read it, none added since.
            const QList<datalib::RowValues> read =
                m_documentCards && m_documentCards->document == document ? m_documentCards->rows : QList<datalib::RowValues>();
            datalib::LookupResolver resolver(db);
            // Throws StaleRowError when the document's rows differ from the snapshot, so the
            // delete never takes a card the clerk has not seen.
            datalib::RowStore(resolver).holdRows(QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"),
                                                 QStringLiteral("SanadID"), document, read);
            // The delete and its checks commit together.
            db.Execute(kDeleteCards, {document});
            transaction.commit();
        }
    } catch (const datalib::StaleRowError &e) {
        outcome = Outcome::Changed;
        refusal = e.message();
    } catch (const std::exception &e) {
        core::TemplateMsgBox(QString::fromStdString(e.what()), os::MbCritical | os::MbRtlReading, windowTitle());
        return;
    }
    if (outcome == Outcome::Drawn) {
        core::TemplateMsgBox(kCardsDrawn, os::MbExclamation | os::MbRtlReading, windowTitle());
        return;
    }
    if (outcome == Outcome::Changed) {
        core::TemplateMsgBox(refusal, os::MbExclamation | os::MbRtlReading, windowTitle());
        // A changed set of cards is shown with its message and read again.
        readRowsAgain();
        return;
    }
    m_cards->Refresh(false, false);
    // After a delete, the boxes are opened again so the document's rows can take new cards.
    for (QWidget *w : std::initializer_list<QWidget *>{txtNumKart, txtNumInKart, txtBatch, txtShExpireDate, txtMExpireDate})
        w->setEnabled(true);
    cmdKart->setEnabled(mayIssue());
    m_rows->Refresh(false, false);
    noteDocumentCards();
}

void FrmaKarteShenasaee::cmdPrint_Click()
{
    const QVariant document = (*m_document)(QStringLiteral("SanadSN"));
    if (blankValue(document))
        return;
    const bool oneRow = optOne->isChecked();
    QVariantList params{document};
    QString sql = kCardPrintQuery;
    if (oneRow) {
        // The current row's cards; without any, nothing prints.
        if (m_cards->DataRows() <= 0)
            return;
        sql += kCardPrintOneRow;
        params << (*m_rows)(QStringLiteral("RadifeSanadSN"));
    } else if (documentCardCount(document) == 0) {
        return;
    }
    // Kept as a member so the report lives past this call while it is shown.
    m_lastPrint = cardPrintOut();
    m_lastPrint->dataControl().setConnection(&cardConnection());
    m_lastPrint->dataControl().setSource(sql, params);
    try {
        m_lastPrint->Show(true);
    } catch (const std::exception &e) {
        core::TemplateMsgBox(QString::fromStdString(e.what()), os::MbCritical | os::MbRtlReading, windowTitle());
    }
}

void FrmaKarteShenasaee::unloadMore()
{
    // The views are owned elsewhere. Only the pointers and the pending row are dropped here.
    m_pendingRow.reset();
    m_cards = nullptr;
    m_rows = nullptr;
    m_document = nullptr;
    core::SessionState &s = core::session();
    // The session's card keys are emptied, so the next opening has to be given its document again.
    s.gCardSanadSN = Decimal();
    s.gCardRadifeSanadSN = Decimal();
}

// ---- registration ----------------------------------------------------------------------------

void registerCardCreationForm()
{
    // Registers the screen, its card print by name, and the creation hook that other screens call
    // through core::cardForms.
    core::registerScreen<FrmaKarteShenasaee>(kCardScreen, core::ScreenPlacement::TopLevel);
    dataview::registerPrintOut(kCardPrintName, [] { return cardPrintOut(); });
    core::CardForms forms = core::cardForms();
    forms.creation = [](QWidget *parent) {
        // The caller's hourglass is put aside while the screen waits for the user.
        QList<Qt::CursorShape> hourglasses;
        // Each override cursor is popped, and its shape prepended, so putting them back in list
        // order rebuilds the same stack.
        while (const QCursor *cursor = QApplication::overrideCursor()) {
            hourglasses.prepend(cursor->shape());
            QApplication::restoreOverrideCursor();
        }
        std::unique_ptr<QWidget> w(core::createScreen(kCardScreen));
        // The unique_ptr owns the screen, so closing must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // With a parent, the screen becomes a separate window owned by that parent.
        if (parent)
            w->setParent(parent, Qt::Window);
        // Returns when the modal screen is done, then destroys the screen before the caller's
        // cursors come back.
        mainwindow::screenSteps().showModal(w.get());
        w.reset();
        for (const Qt::CursorShape shape : hourglasses)
            QApplication::setOverrideCursor(QCursor(shape));
    };
    core::registerCardForms(forms);
}

}  // namespace vemak::receiving
