/*
 * Runs the card allocation screen for one voucher's rows. The top grid lists the voucher's
 * aRadifeSanad rows. Showing a row reads its quantity, loads that item's open cards through
 * SP_GetKart and lists the cards already allocated from aKarteShenasaee1. An allocation either
 * draws across the open cards in list order inside one transaction, or draws from the card the
 * user picked. Each draw goes through aKarteShenasaee1_Insert, and afterwards both lists are read
 * again. m_rowKey, m_rowKala, IssueRowQuantity and m_openCards are set by rowShown and cleared by
 * clearCardLists, and every later step reads them; mLoading keeps row events out while the views
 * are being built or replaced.
 */
#include "receiving/frmKarteShenasaeeHavaleh.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "dataview/CReportMan.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/ReportTypes.h"
#include "receiving/PrintOutLines.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace vemak::receiving {

// Window caption, passed to ScreenBase by the constructor.
const QString frmKarteShenasaeeHavaleh::kCaption = QStringLiteral("تخصيص کارت");
// Shown by rowShown when the row's quantity is empty or zero; in that case nothing is loaded for
// the row.
const QString frmKarteShenasaeeHavaleh::kNoQuantity = QStringLiteral("مقادير مشخص نيست به فرم قبل باز گرديد");
// Shown by CmdExit_Click when the current row's MeghdareSadereh differs from the sum of the
// allocated grid; the window then stays open.
const QString frmKarteShenasaeeHavaleh::kNotAllAllocated =
    QStringLiteral("مقدار صادره برابر با مقدار كارتهاي تخصيص داده شده نيست.");
// Shown by allocateByExpiry when the typed figures plus what is already allocated exceed
// IssueRowQuantity.
const QString frmKarteShenasaeeHavaleh::kAboveIssued = QStringLiteral("شما مجاز به تخصيص کارت بيش از مقدار صادره نمي باشيد");
// %1 takes the card number and %2 the expiry as yyyy/mm/dd, both filled by expiredCardLine.
const QString frmKarteShenasaeeHavaleh::kExpiredCard = QStringLiteral("تاريخ انقضاي کارت %1 (%2) گذشته است");
// Title of every box that notice() shows.
const QString frmKarteShenasaeeHavaleh::kNotice = QStringLiteral("توجه");

namespace {

// The same key registers the screen and later finds the shared instance in
// registerCardAllocationForm, so the two must match.
const QString kAllocationScreen = QStringLiteral("frmKarteShenasaeeHavaleh");
const QString kAllocationPrintName = QStringLiteral("Rpt_KartHavaleh");
// Sent as the last SP_GetKart argument, so the earliest expiry comes first; allocateByExpiry draws
// lines in this list order.
const QString kOpenCardOrder = QStringLiteral("shExpiredate Asc,KarteShenasaeeSN1 Asc");
// Binds the row key and then the item. Only rows with MeghdareVaredeh null are listed, the same
// condition kDeleteAllocation keeps, so every listed line is one that cmdDel_Click can remove.
const QString kAllocatedCardsQuery = QStringLiteral(
    "Select * from aKarteShenasaee1 where RadifeSanadID=? And Kalaid=? And MeghdareVaredeh is null Order By KarteShenasaeeSN1");
// Passed to core::cardStoredHere with each key a draw returns.
const QString kAllocationTable = QStringLiteral("aKarteShenasaee1");
const QString kDeleteAllocation = QStringLiteral("Delete  from aKarteShenasaee1 where KarteShenasaeeSN1=? And MeghdareVaredeh is null");

// The open-card grid's columns behind the fixed one, in the procedure's result order.
enum OpenCardColumn {
    // Values are grid columns; grid column 0 is fixed, so recordset column = value - 1. For
    // example, ocRemainder 5 reads recordset column 4.
    ocMoaserDate = 1,
    ocCard = 2,
    ocReceived = 4,
    ocRemainder = 5,
    ocNumber = 9,
    ocShamsi = 10,
    ocMiladi = 11,
    ocBatch = 12,
    // The only column KeyPressEdit lets the user type into.
    ocTyped = 13,
};
// Entry c-1 titles grid column c, so the 13 entries must stay in the procedure's column order;
// shown=false hides the column.
const struct {
    const char *header;
    bool shown;
} kOpenCardHeaders[] = {
    {"تاريخ موثر", false},   {"KarteShenasaeeSN1", false}, {" KarteShenasaeeID", false},  {"مقدار وارده", true},
    {"مانده", true},          {"SanadId", false},           {"RadifeSanadID", false},      {"KalaId", false},
    {"شماره کارت", true},     {"تاريخ انقضاء", true},       {"تاريخ انقضاء ميلادي", true}, {"شماره بچ", true},
    {"تخصيص", true},
};
// Grid column c+1 holds query field c, so column 8 is the query's ninth field; allocatedQuantity
// sums this column.
constexpr int kAllocatedQuantityColumn = 8;
constexpr int kAllocatedShamsiColumn = 9;
// These five are the only columns FormatAllocatedGrid leaves visible.
const struct {
    int column;
    const char *title;
} kAllocatedTitles[] = {
    {6, "شماره کارت"}, {8, "مقدار صادره"}, {9, "تاريخ انقضاء شمسي"}, {10, "تاريخ انقضاء ميلادي"}, {11, "شماره بچ"},
};

// A stored Shamsi date yymmdd as every date box and date column shows it, yy/mm/dd (the
// years 1400-1409 keep their leading zero).
const QString kShamsiDateFormat = QStringLiteral("00/00/00");

// The titles the screen gives replace the names the grid was laid out for, and a date or a
// batch is narrower than its title: each shown column is widened to show its title whole.
void widenToTitles(datalib::FlexGrid &g)
{
    // Header size hints are in pixels while column widths are in twips, hence the kTwipsPerPixel
    // factor.
    QHeaderView *header = g.tableView()->horizontalHeader();
    // Fixed columns are skipped, and a column is only ever widened, never narrowed.
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const int title = header->sectionSizeHint(c);
        if (!g.ColHidden(c) && g.ColWidth(c) < title * reportman::kTwipsPerPixel)
            g.setColWidth(c, title * reportman::kTwipsPerPixel);
    }
}

datalib::Connection &allocationConnection()
{
    // Every query, procedure call and transaction on this screen uses the session's gConnection.
    return *core::session().gConnection;
}

bool emptyValue(const QVariant &v)
{
    // Whitespace-only text counts as empty too, so "  " is treated like NULL.
    return dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty();
}

// The number a text starts with (0 for none), as the grid's cells are read.
Decimal leadingNumber(const QString &text)
{
    // Compiled once. A digit must come first after the sign: "12abc" gives 12, while ".5" and
    // "abc" give 0.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    // A match that Decimal cannot parse also yields zero.
    return m.hasMatch() ? Decimal::parse(m.captured(0)).value_or(Decimal()) : Decimal();
}

QVariant keyValue(double key)
{
    // The double is written with three decimals before it becomes a Decimal, so 12.3456 binds as
    // 12.346.
    return dbvalue::fromDecimal(Decimal::parse(QString::number(key, 'f', 3)).value_or(Decimal()));
}

// What a listed card has left, as the list was read.
Decimal cardRemainderOf(const datalib::Recordset &cards, int line)
{
    // Reads the recordset rather than the grid, so text typed into the grid does not change it; an
    // unconvertible value counts as 0.
    return dbvalue::toDecimal(cards.rows().value(line, ocRemainder - 1)).value_or(Decimal());
}

// The printout's boxes, left, top, width, height in twips.
const PrintBox kWarehouseHeading[] = {
    {"Label2", nullptr, ":وماک", {10205, 142, 708, 375}},
    {"VemakDsc", "VemakDsc", nullptr, {4961, 142, 5244, 375}},
    {"Label3", nullptr, ":نوع وماک", {3969, 142, 992, 375}},
    {"NoeVemakDsc", "NoeVemakDsc", nullptr, {709, 142, 3260, 375}},
};
// Voucher group heading: number, date and the column titles that line up with kAllocationLine
// below.
const PrintBox kVoucherHeading[] = {
    {"Label1", nullptr, "حواله ", {9780, 0, 566, 425}},
    {"shomareh", "shomareh", nullptr, {7370, 0, 2410, 425}},
    {"Label8", nullptr, ":تاريخ", {3440, 0, 720, 450}},
    {"Moaserdate", "Moaserdate", nullptr, {2160, 0, 1260, 450}},
    {"Label4", nullptr, "كد كالا", {10350, 450, 1260, 400}},
    {"Label5", nullptr, "شرح كالا", {5760, 450, 4590, 400}},
    {"Label6", nullptr, "شماره كارت", {4500, 450, 1260, 400}},
    {"Label7", nullptr, "مقدار", {3420, 450, 1080, 400}},
    {"lbl_BachNo", nullptr, "شماره بچ", {2015, 450, 1400, 400}},
    {"lbl_ExpireDate", nullptr, "تاريخ انقضا", {1280, 450, 715, 400}},
    {"Label9", nullptr, "تاريخ .انقضا م", {360, 450, 900, 400}},
};
// One detail line per allocated card. Each box shares its left and width with its title in
// kVoucherHeading.
const PrintBox kAllocationLine[] = {
    {"kalacode", "kalacode", nullptr, {10350, 0, 1260, 450}}, {"kaladsc", "kaladsc", nullptr, {5760, 0, 4590, 450}},
    {"KartSh", "KartSh", nullptr, {4500, 0, 1260, 450}},      {"Meghdar", "Meghdar", nullptr, {3420, 0, 1080, 450}},
    {"Field1", "batchnum", nullptr, {2015, 0, 1400, 450}},    {"Field2", "shexpiredate", nullptr, {1280, 0, 715, 450}},
    {"Field3", "MExpireDate", nullptr, {360, 0, 900, 450}},
};

// The narrow date columns hold a whole date on one line only in a smaller type.
double allocationPoints(const PrintBox &b)
{
    // Example: the date boxes at 715 and 900 twips get 7 points, while the 1260-twip code box gets
    // 8.
    return b.twips.width() < 1000 ? 7 : 8;
}

// Sets the section height before the boxes are placed in it.
template <size_t N>
void addAllocationBoxes(reportman::Section &s, const PrintBox (&boxes)[N], int height)
{
    s.setHeight(height);
    addPrintBoxes(s, boxes, allocationPoints, false);
}

}  // namespace

// A fresh report is built on each call; the printout registered below calls this.
std::unique_ptr<reportman::Report> allocationPrintOut()
{
    auto report = std::make_unique<reportman::Report>();
    reportman::Report &r = *report;
    r.setObjectName(kAllocationPrintName);
    r.setCaption(QStringLiteral("كارتهاي حواله"));
    r.setRightToLeft(true);
    r.setPositionsFromRight(false);
    // Without side margins the 11,610-twip lines fit an A4 page.
    r.pageSettings().leftMargin = 0;
    r.pageSettings().rightMargin = 0;
    // The widest line ends at 10350 + 1260 = 11610 twips, the right edge of the item code box.
    r.setPrintWidth(11610);
    // The warehouse group holds the voucher group, and both hold the detail lines, in the order
    // they are added.
    addAllocationBoxes(r.addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("grpVemak")),
                       kWarehouseHeading, 560);
    addAllocationBoxes(r.addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("shomareh")),
                       kVoucherHeading, 880);
    addAllocationBoxes(r.detail(), kAllocationLine, 450);
    connectReportViewer(r);
    return report;
}

frmKarteShenasaeeHavaleh::frmKarteShenasaeeHavaleh() : ScreenBase("frmKarteShenasaeeHavaleh", kCaption)
{
    const auto frame = [this](const char *name, const char *caption) {
        auto *f = new QGroupBox(QString::fromUtf8(caption), this);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    const auto button = [this](const char *name, const char *text, QWidget *parent) {
        auto *b = new QPushButton(QString::fromUtf8(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Frame1 = frame("Frame1", "رديفهاي سند");
    picRadifSanad = box("picRadifSanad", Frame1);
    (new QVBoxLayout(Frame1))->addWidget(picRadifSanad);

    Frame3 = frame("Frame3", "کارتهاي تخصيص داده نشده");
    picKarteHavaleh = box("picKarteHavaleh", Frame3);
    picNavigation = box("picNavigation", Frame3);
    optExpireDate = new QRadioButton(QStringLiteral("تاريخ انقضاء"), Frame3);
    optExpireDate->setObjectName(QStringLiteral("optExpireDate"));
    optExpireDate->setChecked(true);
    optUserSelect = new QRadioButton(QStringLiteral("انتخاب کاربر"), Frame3);
    optUserSelect->setObjectName(QStringLiteral("optUserSelect"));
    cmdKartHavaleh = button("cmdKartHavaleh", "تخصيص", Frame3);
    CmdExit = button("CmdExit", "بازگشت", Frame3);
    auto *frame3Layout = new QVBoxLayout(Frame3);
    frame3Layout->addWidget(picKarteHavaleh, 1);
    frame3Layout->addWidget(picNavigation);
    auto *choices = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{optExpireDate, optUserSelect, cmdKartHavaleh, CmdExit})
        choices->addWidget(w);
    frame3Layout->addLayout(choices);

    Frame2 = frame("Frame2", "کارتهاي تخصيص داده شده");
    VSFlexGrid1 = new datalib::FlexGrid(Frame2);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    cmdDel = button("cmdDel", "حذف رکورد", Frame2);
    auto *frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(VSFlexGrid1, 1);
    frame2Layout->addWidget(cmdDel);

    // Three grids of five rows are taller than the display: the form scrolls in the window.
    auto *main = new QVBoxLayout(core::scrolledForm(this));
    main->addWidget(Frame1, 1);
    main->addWidget(Frame3, 1);
    main->addWidget(Frame2, 1);
    resize(760, 640);

    connect(cmdKartHavaleh, &QPushButton::clicked, this, [this] { cmdKartHavaleh_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });
    connect(optExpireDate, &QRadioButton::clicked, this, [this] { optExpireDate_Click(); });
    connect(optUserSelect, &QRadioButton::clicked, this, [this] { optUserSelect_Click(); });
}

frmKarteShenasaeeHavaleh::~frmKarteShenasaeeHavaleh()
{
    Form_Unload();
}

void frmKarteShenasaeeHavaleh::ShowKarteHavaleh(double sanadId, double noeVemakId, double vemakId)
{
    // Compared before the members are overwritten; an exact double comparison decides whether the
    // rows must be reloaded.
    const bool other = sanadId != mSanadID || noeVemakId != mNoeVemakID || vemakId != mVemakID;
    mSanadID = sanadId;
    mNoeVemakID = noeVemakId;
    mVemakID = vemakId;
    // Set before the early return. If the screen is not yet loaded, mLoading stays true until
    // Form_Load clears it, so row events are ignored during the build.
    mLoading = true;
    // Only the ids are stored here; BuildAllocationViews reads mSanadID when the screen loads.
    if (!core::isScreenLoaded(this))
        return;
    // Another voucher while the window is open: its rows replace the old ones before the
    // user can pick one, and nothing of the old row stays to be allocated.
    if (other) {
        clearCardLists();
        m_rowPicked = false;
        // Same filter as BuildAllocationViews, rebound to the new voucher.
        m_rows->setSQLWhere(QStringLiteral("aRadifeSanad.SanadId = ?"), {keyValue(mSanadID)});
        m_rows->Refresh(false, false);
    }
    mLoading = false;
}

// The four texts are ignored: the call only shows the screen and brings it to the front.
void frmKarteShenasaeeHavaleh::initPrintKart(const QString &, const QString &, const QString &, const QString &)
{
    core::showScreen(this);
    raise();
    activateWindow();
}

void frmKarteShenasaeeHavaleh::Form_Load()
{
    core::CenterForm(this);
    // Must come before clearCardLists, which rebinds m_cards only once it exists.
    BuildAllocationViews();
    clearCardLists();
    // Cleared after the first refresh, so the row current at opening is not shown by
    // FillDetailsWithData; the grid Click handler covers it.
    mLoading = false;
    setTahomaFonts();
    tuneFrames();
}

void frmKarteShenasaeeHavaleh::BuildAllocationViews()
{
    // The views are created by newView; the screen keeps only pointers to them.
    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    dataview::CXDataView &cards = newView();
    m_cards = &cards;
    cards.Init(picKarteHavaleh, nullptr, nullptr, picNavigation, 127);
    FlxKartHavaleh = cards.Grid();
    // Setting key to 0 rejects the keystroke.
    connect(FlxKartHavaleh, &datalib::FlexGrid::KeyPressEdit, this, [this](int, int col, int &key) {
        // Whole quantities only, in the allocation column, no longer than the row's issue.
        if (col != ocTyped || key < u'0' || key > u'9') {
            key = 0;
            return;
        }
        if (auto *editor = qobject_cast<QLineEdit *>(FlxKartHavaleh->cellEditor()))
            editor->setMaxLength(std::max<int>(1, int(m_issuedText.size())));
    });

    rows.Init(picRadifSanad, nullptr, nullptr, nullptr, 127);
    rows.setTableName(QStringLiteral("aRadifeSanad"));
    // The row list is for viewing only; rows are not edited from here.
    rows.setAccessRight(session::RightView);
    rows.setSQLWhere(QStringLiteral("aRadifeSanad.SanadId = ?"), {keyValue(mSanadID)});
    rows.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadsn"));
    datalib::DataViewFields &f = rows.Fields();
    f.Add(QStringLiteral("SanadID"), QString(), 1);
    f.Add(QStringLiteral("RadifeSanadSn"), QString(), core::session().gSNOption);
    f.Add(QStringLiteral("MarjaRadifeSanadID"), QString(), 1);
    f.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), QStringLiteral("datacombo"));
    f.Add(QStringLiteral("KalaId"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("MeghdareSadereh"));
    f.Add(QStringLiteral("MeghdareVaredeh"));
    // With a direct connection, rowShown runs inside the view's own refresh or move, before
    // control returns to it.
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) {
                // Notifications with fetched false, and those during loading, leave the card lists
                // untouched.
                if (!mLoading && fetched)
                    rowShown([&row](const QString &field) { return QVariant(row(field)); });
            },
            Qt::DirectConnection);
    // The row current at opening was passed over by the load: a click on it shows it, as a
    // move to another row would.
    connect(rows.Grid(), &datalib::FlexGrid::Click, this, [this] {
        // m_rowPicked stays false only until the first row is shown; after that a click does
        // nothing here and row moves arrive through FillDetailsWithData.
        if (!mLoading && !m_rowPicked && m_rows->DataRows() > 0)
            rowShown([this](const QString &field) { return (*m_rows)(field); });
    });
    rows.Refresh(false, false);
}

void frmKarteShenasaeeHavaleh::clearCardLists()
{
    // An empty recordset is bound again so that the open-card grid empties as well.
    m_openCards = datalib::Recordset();
    if (m_cards)
        m_cards->setDataSource(&m_openCards);
    m_rowKey = m_rowKala = QVariant();
    m_issuedText.clear();
    IssueRowQuantity = Decimal();
    // Leaves only the header row in the allocated grid.
    VSFlexGrid1->setFixedRows(1);
    VSFlexGrid1->setRows(1);
    // Stays disabled until LoadOpenCards finds at least one card.
    cmdKartHavaleh->setEnabled(false);
}

void frmKarteShenasaeeHavaleh::rowShown(const std::function<QVariant(const QString &)> &row)
{
    m_rowPicked = true;
    // A row with neither quantity counts 0 and shows no cards: the previous row's quantity
    // and cards must not be allocated to it.
    clearCardLists();
    const QVariant issued = row(QStringLiteral("MeghdareSadereh"));
    const QVariant received = row(QStringLiteral("MeghdareVaredeh"));
    // MeghdareSadereh wins when present. With it empty and MeghdareVaredeh 5, the quantity is 5.
    const QVariant quantity = !emptyValue(issued) ? issued : received;
    IssueRowQuantity = emptyValue(quantity) ? Decimal() : dbvalue::toDecimal(quantity).value_or(Decimal());
    m_issuedText = IssueRowQuantity.normalized().toString();
    // On zero, m_rowKey stays empty, so cmdKartHavaleh_Click does nothing for this row.
    if (IssueRowQuantity.isZero()) {
        os::messageBox(kNoQuantity);
        return;
    }
    if (emptyValue(row(QStringLiteral("KalaId"))))
        return;
    // The row's RadifeSanadSn is bound as RadifeSanadID by the allocated query and by drawFrom.
    m_rowKey = row(QStringLiteral("RadifeSanadSn"));
    m_rowKala = row(QStringLiteral("KalaId"));
    LoadOpenCards();
    ReadAllocatedCards();
}

void frmKarteShenasaeeHavaleh::LoadOpenCards()
{
    if (emptyValue(m_rowKala))
        return;
    using datalib::SpArg;
    // The order goes as a bound value the procedure recognises; no statement text is built.
    m_openCards = allocationConnection().SPRecordset(
        QStringLiteral("SP_GetKart"), {SpArg::in(m_rowKala, DbType::Decimal), SpArg::in(keyValue(mNoeVemakID), DbType::Decimal),
                                       SpArg::in(keyValue(mVemakID), DbType::Decimal), SpArg::in(kOpenCardOrder)});
    m_cards->setDataSource(&m_openCards);
    datalib::FlexGrid &g = *FlxKartHavaleh;
    // Makes sure grid columns 0 to 13 exist before they are titled.
    if (g.Cols() < ocTyped + 1)
        g.setCols(ocTyped + 1);
    for (int c = 1; c <= ocTyped; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(kOpenCardHeaders[c - 1].header));
        g.setColHidden(c, !kOpenCardHeaders[c - 1].shown);
    }
    g.setColFormat(ocMoaserDate, QStringLiteral("####/##/##"));
    g.setColFormat(ocShamsi, kShamsiDateFormat);
    widenToTitles(g);
    g.setEditable(2);
    // The allocate button is enabled only while the item has open cards.
    cmdKartHavaleh->setEnabled(m_openCards.recordCount() > 0);
}

void frmKarteShenasaeeHavaleh::ReadAllocatedCards()
{
    const datalib::Recordset rs = allocationConnection().Execute(kAllocatedCardsQuery, {m_rowKey, m_rowKala});
    const ResultSet &r = rs.rows();
    datalib::FlexGrid &g = *VSFlexGrid1;
    g.setFixedRows(1);
    g.setRows(1);
    // One extra column for the fixed column 0; query field c lands in grid column c+1.
    g.setCols(r.columnCount() + 1);
    QVector<QVector<QVariant>> values;
    for (int i = 0; i < r.rowCount(); ++i) {
        QVector<QVariant> line;
        for (int c = 0; c < r.columnCount(); ++c)
            line << (dbvalue::isNull(r.value(i, c)) ? QString() : dbvalue::toText(r.value(i, c)));
        values << line;
    }
    g.LoadArray(values);
    // The result's field names title every column first; FormatAllocatedGrid then retitles the
    // five it shows.
    for (int c = 0; c < r.columnCount(); ++c)
        g.setTextMatrix(0, c + 1, r.columns.value(c).name);
    FormatAllocatedGrid();
}

void frmKarteShenasaeeHavaleh::FormatAllocatedGrid()
{
    datalib::FlexGrid &g = *VSFlexGrid1;
    // Hides every column, including the fixed one, before revealing the listed ones.
    for (int c = 0; c < g.Cols(); ++c)
        g.setColHidden(c, true);
    for (const auto &t : kAllocatedTitles) {
        g.setColHidden(t.column, false);
        g.setTextMatrix(0, t.column, QString::fromUtf8(t.title));
    }
    g.setColFormat(kAllocatedShamsiColumn, kShamsiDateFormat);
    widenToTitles(g);
}

Decimal frmKarteShenasaeeHavaleh::allocatedQuantity() const
{
    Decimal sum;
    // Only data rows are counted; a blank or non-numeric cell adds 0.
    for (int r = VSFlexGrid1->FixedRows(); r < VSFlexGrid1->Rows(); ++r)
        sum += leadingNumber(VSFlexGrid1->TextMatrix(r, kAllocatedQuantityColumn));
    return sum;
}

int frmKarteShenasaeeHavaleh::notice(const QString &text)
{
    return os::messageBox(text, os::MbInformation | os::MbRightAlign, kNotice);
}

// ---- allocating ------------------------------------------------------------------------------

void frmKarteShenasaeeHavaleh::cmdKartHavaleh_Click()
{
    // Does nothing until rowShown has taken a row with a quantity and an item.
    if (emptyValue(m_rowKey))
        return;
    // Taken from the allocated grid before anything is reloaded.
    const Decimal allocated = allocatedQuantity();
    if (optExpireDate->isChecked())
        allocateByExpiry(allocated);
    else
        allocateFromChosenCard(allocated);
}

void frmKarteShenasaeeHavaleh::allocateByExpiry(const Decimal &allocated)
{
    // Reloads first, so the remainders the draws use are current.
    LoadOpenCards();
    datalib::FlexGrid &g = *FlxKartHavaleh;
    Decimal typed;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        typed += leadingNumber(g.TextMatrix(r, ocTyped));
    // Example: issue 10, allocated 6, typed 5 gives 11 > 10, which is refused before anything is
    // drawn.
    if (typed + allocated > IssueRowQuantity) {
        notice(kAboveIssued);
        return;
    }
    const Decimal needed = IssueRowQuantity - allocated;
    // The run's draws stand or fall together: another user's draw in between refuses one,
    // and then none of them stays.
    try {
        datalib::TransactionGuard run(allocationConnection());
        Decimal drawn;
        QStringList expired;
        QVariantList made;
        const int lines = m_openCards.recordCount();
        // Draws greedily in expiry order until needed is reached. Example: needed 7 with
        // remainders 3, 5, 4 draws 3 and then 4, and the third card is not reached.
        for (int line = 0; line < lines && drawn < needed; ++line) {
            const Decimal remainder = cardRemainderOf(m_openCards, line);
            const Decimal gives = drawn + remainder <= needed ? remainder : needed - drawn;
            drawn += gives;
            // Cards with no remainder are passed over without a draw.
            if (gives > Decimal()) {
                made << drawFrom(line, gives, m_openCards.rows().value(line, ocBatch - 1));
                if (const QString e = expiredCardLine(line); !e.isEmpty())
                    expired << e;
            }
        }
        // Keys are recorded and expiry notices shown only after the commit; an exception before it
        // reaches the catch, and neither happens.
        run.commit();
        for (const QVariant &key : std::as_const(made))
            core::cardStoredHere(kAllocationTable, key);
        if (!expired.isEmpty())
            notice(expired.join(u'\n'));
    } catch (const std::exception &e) {
        notice(QString::fromStdString(e.what()));
    }
    // Both lists are read again whether or not the run succeeded.
    ReadAllocatedCards();
    LoadOpenCards();
}

void frmKarteShenasaeeHavaleh::allocateFromChosenCard(const Decimal &allocated)
{
    datalib::FlexGrid &g = *FlxKartHavaleh;
    const int row = g.Row();
    // Grid row to recordset line: the header row, or a row past the list, draws nothing.
    const int line = row - g.FixedRows();
    if (line < 0 || line >= m_openCards.recordCount())
        return;
    const Decimal remainder = cardRemainderOf(m_openCards, line);
    const Decimal needed = IssueRowQuantity - allocated;
    // The smaller of what the card holds and what the row still needs. Example: remainder 4 and
    // need 7 draw 4.
    const Decimal draw = remainder < needed ? remainder : needed;
    // Nothing left to allocate, or an empty card: no draw.
    if (draw <= Decimal())
        return;
    // A typed figure only gates the draw: the row turns white, or red with no draw when it exceeds
    // the card's remainder. The amount drawn is still draw.
    const QString typed = g.TextMatrix(row, ocTyped).trimmed();
    if (!typed.isEmpty()) {
        LastLineColor = kWhite;
        g.setCell(datalib::FlexGrid::CellBackColor, row, 1, row, g.Cols() - 1, kWhite);
        if (remainder < leadingNumber(typed)) {
            LastLineColor = kRed;
            g.setCell(datalib::FlexGrid::CellBackColor, row, 1, row, g.Cols() - 1, kRed);
            return;
        }
    }
    try {
        // A single draw, made without a transaction.
        core::cardStoredHere(kAllocationTable, drawFrom(line, draw, m_openCards.rows().value(line, ocBatch - 1)));
        if (const QString e = expiredCardLine(line); !e.isEmpty())
            notice(e);
    } catch (const std::exception &e) {
        notice(QString::fromStdString(e.what()));
    }
    ReadAllocatedCards();
    LoadOpenCards();
}

QVariant frmKarteShenasaeeHavaleh::drawFrom(int line, const Decimal &amount, const QVariant &batch)
{
    const ResultSet &cards = m_openCards.rows();
    const core::SessionState &s = core::session();
    // The site's fraction: the server completes the key.
    QVariant key = dbvalue::fromDecimal(s.gIdentifier - s.gIdentifier.floor());
    // Blank date and batch texts go as NULL. A Gregorian date that starts with no non-zero number,
    // such as "" or "0", also goes as NULL.
    const QString miladi = dbvalue::toText(cards.value(line, ocMiladi - 1)).trimmed();
    const QString shamsi = dbvalue::toText(cards.value(line, ocShamsi - 1)).trimmed();
    const QString batchText = dbvalue::toText(batch).trimmed();
    using datalib::SpArg;
    QList<SpArg> args{SpArg::inOut(key),
                      SpArg::in(cards.value(line, ocCard - 1), DbType::Decimal),
                      SpArg::in(keyValue(mSanadID), DbType::Decimal),
                      SpArg::in(m_rowKey, DbType::Decimal),
                      SpArg::in(m_rowKala, DbType::Decimal),
                      SpArg::in(cards.value(line, ocNumber - 1)),
                      SpArg::in(QVariant()),
                      SpArg::in(dbvalue::fromDecimal(amount), DbType::Decimal),
                      SpArg::in(shamsi.isEmpty() ? QVariant() : QVariant(shamsi)),
                      SpArg::in(leadingNumber(miladi).isZero() ? QVariant() : QVariant(miladi)),
                      SpArg::in(batchText.isEmpty() ? QVariant() : QVariant(batchText))};
    // The draw names no maker (IUserId stays empty, as the allocation rules write it): the
    // procedure gives its key back in the key argument.
    for (int i = 0; i < 8; ++i)
        args << SpArg::in(QVariant());
    // The key returned is the in-out value as the call leaves it.
    allocationConnection().CallSP(QStringLiteral("aKarteShenasaee1_Insert"), args);
    return key;
}

QString frmKarteShenasaeeHavaleh::expiredCardLine(int line) const
{
    const ResultSet &cards = m_openCards.rows();
    const std::optional<shamsi::Date> expiry = shamsi::parseText(dbvalue::toText(cards.value(line, ocShamsi - 1)));
    const std::optional<shamsi::Date> today = shamsi::parseText(core::TodayShamsi(QStringLiteral("LONG")));
    // A card is reported only when both dates parse and its expiry day comes before today's; a
    // card that expires today is not reported.
    if (!expiry || !today || shamsi::dayNumber(*expiry) >= shamsi::dayNumber(*today))
        return {};
    return kExpiredCard.arg(dbvalue::toText(cards.value(line, ocNumber - 1)).trimmed(),
                            QString::asprintf("%04d/%02d/%02d", expiry->year, expiry->month, expiry->day));
}

// ---- removing, options, return ---------------------------------------------------------------

void frmKarteShenasaeeHavaleh::cmdDel_Click()
{
    datalib::FlexGrid &g = *VSFlexGrid1;
    // Only the header row means nothing to delete.
    if (g.Rows() < 2)
        return;
    // With the header selected, the first data row is taken.
    const int row = g.Row() >= g.FixedRows() ? g.Row() : g.FixedRows();
    // The first query field, in grid column 1, is bound as KarteShenasaeeSN1; a non-numeric cell
    // deletes nothing.
    const std::optional<Decimal> key = Decimal::parse(g.TextMatrix(row, 1).trimmed());
    if (!key)
        return;
    try {
        allocationConnection().Execute(kDeleteAllocation, {dbvalue::fromDecimal(*key)});
    } catch (const std::exception &e) {
        notice(QString::fromStdString(e.what()));
    }
    // Both lists are reloaded and the allocate button is re-enabled after every delete attempt.
    LoadOpenCards();
    ReadAllocatedCards();
    cmdKartHavaleh->setEnabled(true);
}

void frmKarteShenasaeeHavaleh::optExpireDate_Click()
{
    // Expiry mode disables the open-card view and turns off cell editing.
    m_cards->setEnabled(false);
    FlxKartHavaleh->setEditable(0);
}

void frmKarteShenasaeeHavaleh::optUserSelect_Click()
{
    // Re-enables the view; cell editing is not switched back on here.
    m_cards->setEnabled(true);
}

void frmKarteShenasaeeHavaleh::CmdExit_Click()
{
    // Only the current row is held to its issue; other rows may stay partly carded.
    const QVariant issued = m_rows ? (*m_rows)(QStringLiteral("MeghdareSadereh")) : QVariant();
    // Example: issued 10 and allocated 8 keeps the window open. An empty MeghdareSadereh closes it
    // without checking.
    if (!emptyValue(issued) && allocatedQuantity() != dbvalue::toDecimal(issued).value_or(Decimal())) {
        notice(kNotAllAllocated);
        return;
    }
    close();
}

void frmKarteShenasaeeHavaleh::AddRowToKartLists()
{
    core::SessionState &s = core::session();
    // Comma-joined append: an empty list gets "5", then "5,7".
    const auto append = [](QString &list, const QVariant &value) {
        if (!list.isEmpty())
            list += u',';
        list += dbvalue::toText(value);
    };
    append(s.gPrintKartKalaIDs, m_rowKala);
    append(s.gPrintKartRadifIDs, m_rowKey);
}

void frmKarteShenasaeeHavaleh::RemoveRowFromKartList()
{
    QString &list = core::session().gPrintKartRadifIDs;
    const QString key = dbvalue::toText(m_rowKey);
    // The key followed by a comma is removed first, then any bare occurrence such as the list's
    // last entry.
    list.replace(key + u',', QString(), Qt::CaseInsensitive);
    list.replace(key, QString(), Qt::CaseInsensitive);
}

// ---- registration ----------------------------------------------------------------------------

void registerCardAllocationForm()
{
    core::registerScreen<frmKarteShenasaeeHavaleh>(kAllocationScreen, core::ScreenPlacement::TopLevel);
    dataview::registerPrintOut(kAllocationPrintName, [] { return allocationPrintOut(); });
    core::CardForms forms = core::cardForms();
    // Looks up the shared instance by kAllocationScreen; dynamic_cast yields null if the object
    // found is not this screen.
    forms.allocation = []() -> core::KarteHavalehForm * {
        return dynamic_cast<frmKarteShenasaeeHavaleh *>(core::sharedScreen(kAllocationScreen));
    };
    core::registerCardForms(forms);
}

}  // namespace vemak::receiving
