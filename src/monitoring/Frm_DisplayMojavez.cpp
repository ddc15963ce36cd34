/*
 * Builds the open-permits screen with three tabs: open licenses, open requests and requests not
 * yet transported. Each tab has a master list over a view and a goods list joined to it through
 * MojavezID and MojavezSn. The constructor lays out each tab from named container widgets plus the
 * buttons. Form_Load builds the request, license and transport views in that order, then selects
 * the request tab. It also ties tab changes to the state of the transport button. Printing from a
 * goods list prints the master's current permit. The transport button passes the ticked request
 * keys to the transport screen, and that screen's stored signal refreshes the not-transported
 * list.
 */
#include "monitoring/Frm_DisplayMojavez.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "permits/mdlPublic.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::monitoring {

const QString Frm_DisplayMojavez::kCaption = QStringLiteral("مجوزهاي باز در سيستم");
const QString Frm_DisplayMojavez::kNothingTicked =
    QStringLiteral("هيچ برنامه اي براي گزارش انتخاب نشده است براي برنامه جاري گزارش گيري انجام گردد؟");
const QString Frm_DisplayMojavez::kNothingTickedTitle = QStringLiteral("توجه");

namespace {

const QString kHandOverAccess = QStringLiteral("CmdInsTransportation");
const QString kTransportScreen = QStringLiteral("Frm_tranInfo");
const QString kTotalsScreen = QStringLiteral("Frm_OpenRequestTotal");
// The surrounding spaces let this fragment be joined directly to the other clause text in both
// setSQLWhere calls.
const QString kRequestsOnly = QStringLiteral(" Isnull(OR_Mojavez,0)=1 ");
constexpr int kRequestTab = 1;
// Every print callback receives this value as its status argument.
constexpr qint16 kApproved = 4;
// Master lists get close, refresh and print commands; goods lists get print and filter.
constexpr int kMasterOptions = datalib::OptClose | datalib::OptRefresh | datalib::OptPrint;
constexpr int kDetailOptions = datalib::OptPrint | datalib::OptFilter;

// A master list's field: expression, kind, caption (empty: the declared one), option.
struct MasterField {
    const char *expression;
    const char *kind;
    const char16_t *caption;
    int option;
};

// An empty caption keeps the caption the view declares for that field.
const MasterField kLicenseFields[] = {
    {"MojavezSN", "", u"", 1},
    {"Date", "TextBox", u"تاريخ ثبت مجوز", 2},
    {"MojavezNO", "", u"شماره مجوز", 0},
    {"TarakoneshDsc", "", u"نوع سند", 0},
    {"NoeVemakDsc", "", u"نوع وماک", 0},
    {"tVemakDesc", "", u"به وماک", 0},
    {"TarafeSanadDsc", "", u"طرف حساب", 0},
    {"Fdate", "", u"", 1},
    {"tdate", "", u"", 1},
    {"Tozih", "", u"توضيحات", 0},
};
// The first field is the tick column; CollectTickedRequests finds it by its key "Ok".
const MasterField kRequestFields[] = {
    {"{0} As Ok", "CheckBox<Disabled>", u"انتخاب جهت حمل", 0},
    {"MojavezSN", "", u"", 1},
    {"Date", "", u"", 2},
    {"MojavezNO", "", u"", 0},
    {"TarakoneshDsc", "", u"", 0},
    {"NoeVemakDsc", "", u"", 0},
    {"tVemakDesc", "", u"", 0},
    {"TarafeSanadDsc", "", u"", 0},
    {"Fdate", "", u"", 1},
    {"tdate", "", u"", 1},
    {"Tozih", "", u"", 0},
};
const MasterField kNotTransportFields[] = {
    {"MojavezSN", "", u"", 1},
    {"Date", "TextBox", u"تاريخ ثبت درخواست", 2},
    {"MojavezNO", "", u"شماره درخواست", 0},
    {"TarakoneshDsc", "", u"تراکنش", 0},
    {"NoeVemakDsc", "", u"نوع وماک", 0},
    {"tVemakDesc", "", u"به وماک", 0},
    {"TarafeSanadDsc", "", u"طرف حساب", 0},
    {"shomareh", "", u"شماره سند", 0},
    {"Fdate", "", u"", 1},
    {"tdate", "", u"", 1},
    {"Tozih", "", u"توضيحات", 0},
};
// The goods lists: the two on v_MojavezHa show the declared captions.
const MasterField kGoodsFields[] = {
    {"MojavezID", "", u"", 1},      {"kalaCode", "", u"", 0},   {"kalaName", "", u"", 0},
    {"VahedeSanjeshDsc", "", u"", 0}, {"TedadTasvib", "", u"", 0}, {"TedadSanad", "", u"", 0},
    {"MandehMojavez", "", u"", 0},
};
const MasterField kTransportGoodsFields[] = {
    {"MojavezID", "", u"", 1},
    {"kalaCode", "", u"کد کالا", 0},
    {"Kalaname", "", u"عنوان کالا", 0},
    {"VahedeSanjeshDsc", "", u"واحد سنجش", 0},
    {"TedadTasvib", "", u"تعداد تصويب", 0},
    {"TedadSanad", "", u"حواله شده", 0},
    {"MandehMojavez", "", u"مانده درخواست", 0},
};

// Fields are added in array order. Expression and kind are read as Latin-1, and the caption is set
// only when its first character is non-zero, so u"" leaves the declared caption.
template <std::size_t N>
void addFields(dataview::CXDataView &view, const MasterField (&fields)[N])
{
    for (const MasterField &f : fields) {
        datalib::DvField &field = view.Fields().Add(QString::fromLatin1(f.expression), QString::fromLatin1(f.kind), f.option);
        if (f.caption[0] != 0)
            field.setCaption(QString::fromUtf16(f.caption));
    }
}

// A tick as the grid holds it: "True", or a number other than 0.
bool readsAsTicked(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = t.toDouble(&number);
    return number && value != 0;
}

int gridColumn(const datalib::FlexGrid &grid, const QString &key)
{
    // The search starts after the fixed columns, ignores case and returns the first match, or -1
    // when the key is absent.
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        if (grid.ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QVariant warehouseKey()
{
    // The session's warehouse serial is read at each call, so a filter uses the value current when
    // it is built.
    return dbvalue::fromDecimal(core::session().gVemakSN);
}

}  // namespace

Frm_DisplayMojavez::Frm_DisplayMojavez() : ScreenBase("Frm_DisplayMojavez", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Show Open  Majavez.htm"));
    SSTab1 = core::named<QTabWidget>(this, "SSTab1");
    // Each row names, in order, the master grid, its commands, its navigation, then the goods
    // grid, its commands and its navigation. Half 0 reads indices 0 to 2 and half 1 reads indices
    // 3 to 5.
    const char *const tabs[3][6] = {
        {"PicOpenLicense", "picCM", "PicNM", "PicOpenLicenseDetails", "PicCD", "PicND"},
        {"PicM", "PicMC", "PicMN", "PicD", "PicDC", "PicDN"},
        {"PicTranM", "PicTranMC", "PicTranMN", "PicTranD", "PicTranDC", "PicTranDN"},
    };
    const QString captions[3] = {QStringLiteral("مجوز باز"), QStringLiteral("OR درخواست باز"),
                                 QStringLiteral("درخواستهاي حمل نشده")};
    for (int t = 0; t < 3; ++t) {
        auto *page = new QWidget(SSTab1);
        auto *column = new QVBoxLayout(page);
        for (int half = 0; half < 2; ++half) {
            column->addWidget(box(tabs[t][half * 3], page), 1);
            auto *bar = new QHBoxLayout;
            bar->addWidget(box(tabs[t][half * 3 + 1], page), 1);
            bar->addWidget(box(tabs[t][half * 3 + 2], page));
            column->addLayout(bar);
        }
        SSTab1->addTab(page, captions[t]);
    }
    // The checkbox is put at the top of the request page; the static_cast relies on that page's
    // layout being the QVBoxLayout made in the loop above.
    ChkOpenOrMojavez = core::named<QCheckBox>(SSTab1->widget(kRequestTab), "ChkOpenOrMojavez",
                                              QStringLiteral("نمايش تمامي درخواستهاي باز OR"));
    static_cast<QVBoxLayout *>(SSTab1->widget(kRequestTab)->layout())->insertWidget(0, ChkOpenOrMojavez);
    CmdInsTransportation = core::named<QPushButton>(this, "CmdInsTransportation", QStringLiteral("درج اطلاعات بارنامه در فرم ارتباطي"));
    // The button stays off until SSTab1_Click finds the request tab and full rights.
    CmdInsTransportation->setEnabled(false);
    CmdOpenRequestTotal = core::named<QPushButton>(this, "CmdOpenRequestTotal", QStringLiteral("گزارش سرجمع درخواستهاي باز"));
    // This hidden combo only carries the ticked key list in its "Tag" property.
    DcShomareDarkhast = new datalib::DataCombo(this);
    DcShomareDarkhast->setObjectName(QStringLiteral("DcShomareDarkhast"));
    DcShomareDarkhast->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdInsTransportation);
    buttons->addWidget(CmdOpenRequestTotal);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(980, 640);

    connect(CmdInsTransportation, &QPushButton::clicked, this, [this] { CmdInsTransportation_Click(); });
    connect(CmdOpenRequestTotal, &QPushButton::clicked, this, [this] { CmdOpenRequestTotal_Click(); });
    connect(ChkOpenOrMojavez, &QCheckBox::clicked, this, [this] { ChkOpenOrMojavez_Click(); });
}

Frm_DisplayMojavez::~Frm_DisplayMojavez()
{
    Form_Unload();
}

void Frm_DisplayMojavez::Form_Load()
{
    core::CenterForm(this);
    buildRequestViews();
    buildLicenseViews();
    buildTransportViews();
    // currentChanged is connected only after this, so choosing the tab here does not fire it.
    // SSTab1_Click is therefore called once by hand.
    SSTab1->setCurrentIndex(kRequestTab);
    setTahomaFonts();
    tuneFrames();
    SSTab1_Click();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
}

dataview::CXDataView &Frm_DisplayMojavez::newMaster(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &view)
{
    dataview::CXDataView &v = newView();
    v.Init(grid, nullptr, commands, navigation, kMasterOptions);
    v.setTableName(view);
    v.setAccessRight(session::RightView);
    // Master lists show the newest permit first.
    v.setSQLOrderBy(QStringLiteral("Date desc"));
    return v;
}

dataview::CXDataView &Frm_DisplayMojavez::newDetail(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &view,
                                                     int joinKind, const QString &masterView)
{
    dataview::CXDataView &v = newView();
    v.Init(grid, nullptr, commands, navigation, kDetailOptions);
    v.setTableName(view);
    v.setAccessRight(session::RightView);
    // The join kind passes through unchanged: 1 for the request and license goods, 3 for the
    // transport goods.
    v.AddJoin(view, joinKind, masterView, QStringLiteral("MojavezID"), QStringLiteral("MojavezSn"));
    return v;
}

void Frm_DisplayMojavez::attachDetail(dataview::CXDataView &detail, dataview::CXDataView &master,
                                      std::function<void(const QVariant &, qint16)> print)
{
    // The goods list follows the master's current row through MojavezSN and MojavezID, and it
    // prints along with its master.
    detail.setParent(&master, QStringLiteral("MojavezSN"), QStringLiteral("MojavezID"));
    detail.setPrintWithParent(true);
    dataview::CXDataView *goods = &detail;
    dataview::CXDataView *record = &master;
    // A direct connection runs the handler inside the emit, so IgnoreDefaultAction takes effect
    // before the view carries out its own print. With no master rows nothing is printed.
    connect(
        &detail, &dataview::CXDataView::CommandClick, this,
        [goods, record, print](int command, bool &) {
            if (command != datalib::CmdPrint)
                return;
            goods->IgnoreDefaultAction();
            if (record->DataRows() == 0)
                return;
            print((*record)(QStringLiteral("MojavezSN")), kApproved);
        },
        Qt::DirectConnection);
}

QWidget *Frm_DisplayMojavez::pic(const char *name) const
{
    // Searches all descendants by object name and yields null when none matches.
    return findChild<QWidget *>(QString::fromLatin1(name));
}

void Frm_DisplayMojavez::buildRequestViews()
{
    DvOpenRequest = &newMaster(pic("PicM"), pic("PicMC"), pic("PicMN"), QStringLiteral("v_Mojavez_New"));
    DvOpenRequest->setEditInGrid(true);
    addFields(*DvOpenRequest, kRequestFields);
    // Only this warehouse's requests are listed at first, the same clause applyRequestFilter
    // builds when the box is unticked, but with the terms in the other order.
    DvOpenRequest->setSQLWhere(QStringLiteral("fVemakID = ? And") + kRequestsOnly, {warehouseKey()});
    DvOpenRequest->Grid()->setEditable(2);
    DvOpenRequest->Refresh(false, false);
    DV_D = &newDetail(pic("PicD"), pic("PicDC"), pic("PicDN"), QStringLiteral("v_MojavezHa"), 1, QStringLiteral("v_Mojavez_New"));
    addFields(*DV_D, kGoodsFields);
    attachDetail(*DV_D, *DvOpenRequest, [this](const QVariant &key, qint16 state) { SetMojavezDarkhast(key, state); });
    // The master is read again once its goods list is attached.
    DvOpenRequest->Refresh(false, false);
}

void Frm_DisplayMojavez::buildLicenseViews()
{
    DvOpenLicense = &newMaster(pic("PicOpenLicense"), pic("picCM"), pic("PicNM"), QStringLiteral("Vw_OpenLicenses"));
    DvOpenLicense->setSQLWhere(QStringLiteral("fVemakID = ?"), {warehouseKey()});
    addFields(*DvOpenLicense, kLicenseFields);
    DvLicenseDetail = &newDetail(pic("PicOpenLicenseDetails"), pic("PicCD"), pic("PicND"), QStringLiteral("v_MojavezHa"), 1,
                                 QStringLiteral("Vw_OpenLicenses"));
    addFields(*DvLicenseDetail, kGoodsFields);
    // License goods print through permits::PrintMojavezNew; the other two tabs go through
    // SetMojavezDarkhast.
    attachDetail(*DvLicenseDetail, *DvOpenLicense, &permits::PrintMojavezNew);
    DvOpenLicense->Refresh(false, false);
}

void Frm_DisplayMojavez::buildTransportViews()
{
    DvNotTransport = &newMaster(pic("PicTranM"), pic("PicTranMC"), pic("PicTranMN"), QStringLiteral("Vw_NotTransport"));
    // This list has no where clause, so it is not narrowed to the session's warehouse.
    addFields(*DvNotTransport, kNotTransportFields);
    DvNotTransport->Refresh(false, false);
    DvTransportDetail = &newDetail(pic("PicTranD"), pic("PicTranDC"), pic("PicTranDN"), QStringLiteral("v_MojavezHa_Transport"), 3,
                                   QStringLiteral("Vw_NotTransport"));
    addFields(*DvTransportDetail, kTransportGoodsFields);
    attachDetail(*DvTransportDetail, *DvNotTransport, [this](const QVariant &key, qint16 state) { SetMojavezDarkhast(key, state); });
    DvNotTransport->Refresh(false, false);
}

void Frm_DisplayMojavez::applyRequestFilter()
{
    // Ticked lists open requests of every warehouse; unticked lists only the session's warehouse.
    if (ChkOpenOrMojavez->isChecked())
        DvOpenRequest->setSQLWhere(kRequestsOnly);
    else
        DvOpenRequest->setSQLWhere(kRequestsOnly + QStringLiteral(" And  fVemakID = ?"), {warehouseKey()});
}

void Frm_DisplayMojavez::ChkOpenOrMojavez_Click()
{
    // The box can be clicked before Form_Load has built the views.
    if (!DvOpenRequest)
        return;
    applyRequestFilter();
    DvOpenRequest->Refresh(false, false);
}

void Frm_DisplayMojavez::SSTab1_Click()
{
    CmdInsTransportation->setEnabled(SSTab1->currentIndex() == kRequestTab &&
                                     session::GetAccessRight(kHandOverAccess) == session::RightAll);
}

void Frm_DisplayMojavez::SetMojavezDarkhast(const QVariant &MojavezSn, qint16 Status)
{
    permits::SetMojavezDarkhast(MojavezSn, Status);
}

// Returns the keys of the ticked data rows in grid order, joined by commas: rows keyed 12 and 15
// give "12,15". If either column is missing the result is empty. If nothing is ticked, a Yes
// answer returns the current row's key when it is a data row, and No returns an empty string.
QString Frm_DisplayMojavez::CollectTickedRequests()
{
    datalib::FlexGrid &grid = *DvOpenRequest->Grid();
    const int tick = gridColumn(grid, QStringLiteral("Ok"));
    const int keyColumn = gridColumn(grid, QStringLiteral("MojavezSN"));
    if (tick < 0 || keyColumn < 0)
        return {};
    QStringList keys;
    const int first = grid.FixedRows();
    // Only rows holding data are read, counted from the first row below the fixed ones.
    const int end = first + int(DvOpenRequest->DataRows());
    for (int row = first; row < end; ++row) {
        if (readsAsTicked(grid.TextMatrix(row, tick)))
            keys << grid.TextMatrix(row, keyColumn);
    }
    if (!keys.isEmpty())
        return keys.join(u',');
    const int answer = os::systemMessageBox(kNothingTicked, os::MbYesNo | os::MbRightAlign | os::MbRtlReading, kNothingTickedTitle);
    if (answer != os::MbResultYes)
        return {};
    const int selected = grid.Row();
    return selected >= first && selected < end ? grid.TextMatrix(selected, keyColumn) : QString();
}

void Frm_DisplayMojavez::CmdInsTransportation_Click()
{
    const QString list = CollectTickedRequests();
    // The master must also have a current row with a non-null MojavezSN.
    if (list.isEmpty() || DvOpenRequest->DataRows() == 0 || dbvalue::isNull((*DvOpenRequest)(QStringLiteral("MojavezSN"))))
        return;
    // The list is stored in Tag before the screen check, so it is kept even when the transport
    // screen is not registered.
    DcShomareDarkhast->setProperty("Tag", list);
    if (!core::screenClass(kTransportScreen))
        return;
    QWidget *dialog = core::createScreen(kTransportScreen);
    dialog->setProperty("RequestKeys", list);
    // This connect is resolved by name at run time. If the screen declares no stored() signal,
    // nothing is connected and the not-transported list is not refreshed.
    connect(dialog, SIGNAL(stored()), this, SLOT(transportStored()));
    // A screen that fails to show is deleted later rather than left hidden.
    if (!shownOrTold(dialog))
        dialog->deleteLater();
}

// A DbError is shown with its own message and any other std::exception with its what() text; false
// means the window was not shown.
bool Frm_DisplayMojavez::shownOrTold(QWidget *window)
{
    try {
        core::showScreen(window);
        return true;
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, kCaption);
    } catch (const std::exception &e) {
        os::messageBox(QString::fromLocal8Bit(e.what()), os::MbCritical | os::MbRightAlign | os::MbRtlReading, kCaption);
    }
    return false;
}

void Frm_DisplayMojavez::transportStored()
{
    if (DvNotTransport)
        DvNotTransport->Refresh(false, false);
}

void Frm_DisplayMojavez::CmdOpenRequestTotal_Click()
{
    // The shared totals screen is only reported on failure, not deleted.
    shownOrTold(core::sharedScreen(kTotalsScreen));
}

}  // namespace vemak::monitoring
