/*
 * Shows the finished-goods cost results. A data view lists the computed versions from
 * Tsp_BT_Master, and Cmd_Mohasebe_Click runs the cost procedure for a year and month and then
 * moves the list onto the newest version. Each report button reads the chosen version and either
 * fills DV_Detail, formatting it by m_viewKind from costViewLayouts, or fetches m_printRows for a
 * printed report. The profile passed to the constructor switches method choice, the result area,
 * placement and per-button rights. openView must set m_viewKind before FormatResultGrid, the print
 * interception and the detail report read it.
 */
#include "platform/reportman/ReportTypes.h"
#include "reports/management/Frm_RptBahayTamamShodeh1.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/Frm_ExportToExcel.h"
#include "core/ShamsiCalendar.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/SinglePreview.h"
#include "reports/management/CostResultReports.h"
#include "mainwindow/OneWindow.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

using reportman::kTwipsPerPixel;
// Option flags for the result view; Form_Load adds OptPrint to them when it calls Init.
constexpr int kCostResultOptions = 144;
const QString kCostProcedure = QStringLiteral("dbo._Sp_BahayTamamshodeh_Report");
// Cmd_Mohasebe_Click treats the highest Id as the version the computation just made and moves the
// list onto it.
const QString kCostNewestVersion = QStringLiteral("Select Max(Id) as m from Tsp_BT_Master");
// fillWarehouseList reads the display text through the Persian alias and the key through VemakSn.
// Only warehouses that appear in the standard costs are offered.
const QString kCostWarehouses = QStringLiteral(
    "SELECT vemaksn,Dsc AS وماک From aVemak WHERE  vemaksn IN (Select * from VW_UsedVemakInTsp_Std_Baha) ");
const QString kCostCollecting = QStringLiteral("سيستم در حال جمع آوري اطلاعات ميباشد");
constexpr int kCostAskFlags = os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading;
constexpr int kCostErrorFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

// A query with one column and no rows. It empties the result view before view 1 loads and after
// any load that fails.
const QString kCostEmptyGrid = QStringLiteral("select ' ' as a where 1<>1");
const QString kCostNoFilter = QStringLiteral("امكان فيلتر براي گزارش بهاي تمام شده ميسر نميباشد");
// The result view's command number that this screen treats as its filter. After it runs the grid
// is laid out again, and for view 1 it is refused outright.
constexpr int kCostGridCommandFilter = 10;

// Grid colours as the grid takes them (0x00BBGGRR).
constexpr quint32 kCostBandYellow = 0xE4FEFD;  // #FDFEE4
constexpr quint32 kCostBandGreen = 0xF9FFF4;   // #F4FFF9
constexpr quint32 kCostBandLime = 0x00FF9B;    // #9BFF00
constexpr quint32 kCostHeaderColour = 0xBCEBD8;  // #D8EBBC, the frames' background
// The alignment every column gets when the layout does not ask for right alignment.
constexpr int kCostAlignLeftCenter = 1;

// One column's look in a result view; a column the rows lack is skipped.
struct CostColumnLook {
    const char *column;
    int width = 0;  // twips; 0 keeps the view's default
    bool noFormat = false;
    bool hidden = false;
    bool right = false;
    bool merge = false;
    quint32 band = 0;
};

// kind is matched against m_viewKind. Null captions mean costMadeCaptions supplies them.
// frozenUpTo names the column whose index becomes the frozen count. freeMerge picks free merging
// over none.
struct CostViewLayout {
    int kind;
    const char16_t *captions;
    int defaultWidth;
    const char *numberFormat;  // nullptr: none
    bool allRight;
    const char *frozenUpTo;
    bool freeMerge;
    QList<CostColumnLook> columns;
};

// Built once on first use, for views 1, 2, 4 and 5. Any other kind gets only the alignment, row
// heights and header colour.
const QList<CostViewLayout> &costViewLayouts()
{
    static const QList<CostViewLayout> layouts = [] {
        QList<CostViewLayout> all;
        all.append({1,
                    u"||||كد فروش|كد وماک|كد مالي|گروه كالا|شرح كالا|تعداد در كارتن|توليد(بطري)|مواد اوليه|كارتن|بطري|درب|اتيكت|ساير هزينه ها|دستمزد|سربار|كارمزد|جمع محصول|واحد محصول|قيمت فروش|وزن محصول توليد شده",
                    1600, "#,#.##", false, "NoInPackage", false,
                    {{"Pk", 0, false, true}, {"Bt_MasterID", 0, false, true}, {"Indate", 0, false, true},
                     {"ForooshCode", 650, true}, {"MahsolCode", 900, true}, {"CostCode", 650, true},
                     {"GName", 1600, false, false, true}, {"KalaName", 2500, false, false, true}, {"NoInPackage", 600, true},
                     {"MavadAvaliyeh", 0, false, false, false, false, kCostBandYellow},
                     {"Kartoon", 0, false, false, false, false, kCostBandGreen},
                     {"Botry", 0, false, false, false, false, kCostBandYellow},
                     {"Darb", 0, false, false, false, false, kCostBandGreen},
                     {"Etiket", 0, false, false, false, false, kCostBandYellow},
                     {"Other", 0, false, false, false, false, kCostBandYellow},
                     {"Ghaymat", 0, false, false, false, false, kCostBandGreen},
                     {"GhaymatVahed", 0, false, false, false, false, kCostBandYellow},
                     {"Mprice", 0, false, false, false, false, kCostBandYellow},
                     {"VaznMahsol", 0, false, false, false, false, kCostBandLime}}});
        CostViewLayout made{2, nullptr, 1500, "#,#.##", false, "NoInPackage", false,
                            {{"ID", 0, false, true}, {"Bt_MasterID", 0, false, true}, {"Sarjam", 0, false, true},
                             {"ForooshCode", 650, true}, {"KalaCode", 900, true}, {"GName", 0, false, false, true},
                             {"KalaName", 2500, false, false, true}, {"NoInPackage", 600, true}}};
        // Six groups give twelve columns, _Nerkh and _Rial for each. Even groups are banded green
        // and odd ones yellow, so MojodiAvaldore is green and Tolid yellow.
        static const char *const groups[6] = {"MojodiAvaldore", "Tolid", "Mojodi_Ready", "Sale", "R_Sale", "FinalMojodi"};
        // Static because each look keeps only a pointer to the bytes of its QByteArray, so the
        // arrays must live as long as the layouts do.
        static QList<QByteArray> names;
        for (int g = 0; g < 6; ++g) {
            const quint32 band = g % 2 == 0 ? kCostBandGreen : kCostBandYellow;
            for (const char *measure : {"_Nerkh", "_Rial"}) {
                names.append(QByteArray(groups[g]) + measure);
                made.columns.append({names.last().constData(), 0, false, false, false, false, band});
            }
        }
        all.append(made);
        all.append({4, u"|كد مواد|شرح|واحد سنجش|مقدار مصرف|ريال كل مصرف|نرخ ميانگين", 1600, nullptr, true, "KalaName", false,
                    {{"KalaCode", 1000}, {"KalaName", 4000}, {"VahedeSanjesh", 1500}, {"NesbatMeghdar", 1800},
                     {"NesbatRial", 1800}, {"Nerkh", 1500}, {"bt_masterid", 0, false, true}}});
        all.append({5, u"||وماک|نوع وماک|شماره سند|تاريخ سند|كد كالا|نام كالا|تعداد|ريال|نرخ|نوع ثبت", 1600, nullptr, true,
                    "KalaName", true,
                    {{"Bt_MasterID", 0, false, true}, {"VemakName", 1500, false, false, false, true},
                     {"NoeVemakName", 1500, false, false, false, true}, {"Shomareh", 1600}, {"Moaserdate", 1000},
                     {"KalaCode", 1000, false, false, false, true}, {"KalaName", 3000, false, false, false, true},
                     {"Tedad", 1000}, {"Rial", 1400}, {"Nerkh", 1000}, {"NoeSabt", 1600}}});
        return all;
    }();
    return layouts;
}

// The manufactured-goods captions: the identity columns, then three per group.
QString costMadeCaptions()
{
    // Four empty captions cover column 0 and the three hidden key columns of view 2. Each group
    // that follows adds three captions: a count, a rate and an amount.
    QString text = QStringLiteral("||||كد فروش|كد وماک|گروه كالا|شرح كالا|تعداد در كارتن|");
    for (const char16_t *group : {u"موجودي اول دوره", u"توليد طي دوره", u"موجودي آماده فروش", u"فروش طي دوره", u"برگشت از فروش",
                                  u"موجودي آخر دوره"}) {
        const QString g = QString::fromUtf16(group);
        text += g + QStringLiteral(" تعداد بطري|") + g + QStringLiteral(" نرخ|") + g + QStringLiteral(" مبلغ|");
    }
    return text + QStringLiteral("قيمت تمام شده كالاي فروش رفته");
}

// The list position of the checked option, from 0 to 4, is what computationCall sends to the
// procedure as the method.
const char16_t *const kCostMethods[5] = {u"روش ميانگين", u"روش آخرين نرخ", u"روش ميانگين ماه",
                                         u"روش قيمت ثابت_آخرين فرمول", u"روش قيمت ثابت"};

QPushButton *costButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = core::named<QPushButton>(parent, name, caption);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

Frm_RptBahayTamamShodeh1::Frm_RptBahayTamamShodeh1(const CostWindowProfile &profile)
    : session::ScreenBase(profile.className, QStringLiteral("گزارش سيستم حسابداري")), m_profile(profile)
{
    if (profile.resultArea)
        setHelpTopic(QStringLiteral("Html\\Re Riali system hesabdari.htm"));

    // The top band: the versions, the computation and the report buttons, side by side.
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    auto *versions = new QGridLayout;
    versions->addWidget(PicG, 0, 0);
    versions->addWidget(PicC, 0, 1);
    versions->addWidget(PicN, 1, 0, 1, 2);

    Frm_Mohasebe = core::named<QGroupBox>(this, "Frm_Mohasebe", QStringLiteral("محاسبه بهاي تمام شده تا تاريخ خاص"));
    cmbSal = core::named<QComboBox>(Frm_Mohasebe, "cmbSal");
    cmbMah = core::named<QComboBox>(Frm_Mohasebe, "cmbMah");
    auto *computation = new QGridLayout(Frm_Mohasebe);
    computation->addWidget(core::named<QLabel>(Frm_Mohasebe, "Label1", QStringLiteral("سال ")), 0, 0);
    computation->addWidget(cmbSal, 0, 1);
    computation->addWidget(core::named<QLabel>(Frm_Mohasebe, "Label3", QStringLiteral(" ماه ")), 0, 2);
    computation->addWidget(cmbMah, 0, 3);
    // Options 0 to 2 fill rows 1 to 3 of the left pair of columns, and options 3 and 4 fill rows 1
    // and 2 of the right pair. For example, m=4 gives row 2, column 2, which leaves row 3 on the
    // right for CmdGetKalaFixedPrice.
    for (int m = 0; m < 5; ++m) {
        const QByteArray name = "OptMethod" + QByteArray::number(m);
        OptMethod[m] = core::named<QRadioButton>(Frm_Mohasebe, name.constData(), QString::fromUtf16(kCostMethods[m]));
        computation->addWidget(OptMethod[m], 1 + m % 3, m < 3 ? 0 : 2, 1, 2);
    }
    CmdGetKalaFixedPrice = costButton(Frm_Mohasebe, "CmdGetKalaFixedPrice", QStringLiteral("درج قيمت"));
    Cmd_Mohasebe = costButton(Frm_Mohasebe, "Cmd_Mohasebe", QString::fromUtf16(profile.computeCaption));
    computation->addWidget(CmdGetKalaFixedPrice, 3, 2, 1, 2);
    computation->addWidget(Cmd_Mohasebe, 4, 0, 1, 4);

    Frame2 = core::named<QGroupBox>(this, "Frame2", QStringLiteral("نمايش گزارش"));
    ChkVahedbeVahed = core::named<QCheckBox>(Frame2, "ChkVahedbeVahed", QStringLiteral("واحد به واحد"));
    Chk_Sarjam = core::named<QCheckBox>(Frame2, "Chk_Sarjam", QStringLiteral(" محاسبه سرجمع"));
    lstVemak = core::named<QListWidget>(Frame2, "lstVemak");
    lstVemak->setSelectionMode(QAbstractItemView::MultiSelection);
    CmdSelect3 = core::named<QToolButton>(Frame2, "CmdSelect3");
    CmdSelect3->setToolTip(QStringLiteral("انتخاب همه"));
    CmdSelect3->setText(QStringLiteral("+"));
    CmdSelect2 = core::named<QToolButton>(Frame2, "CmdSelect2");
    CmdSelect2->setToolTip(QStringLiteral("حذف انتخابها"));
    CmdSelect2->setText(QStringLiteral("-"));
    Cmd_BahayTamamShode = costButton(Frame2, "Cmd_BahayTamamShode", QStringLiteral("گزارش بهاي تمام شده"));
    Cmd_KalaSakhteShodeh = costButton(Frame2, "Cmd_KalaSakhteShodeh", QStringLiteral("گزارش كالاي ساخته شده"));
    Cmd_MavadAvaliyehMasrafShodeDarTolid =
        costButton(Frame2, "Cmd_MavadAvaliyehMasrafShodeDarTolid", QStringLiteral("گزارش مواد مصرف شده در توليد"));
    Cmd_RialResid = costButton(Frame2, "Cmd_RialResid", QStringLiteral("گزارش رسيدهاي ريالي شده "));
    Cmd_SodZiyan = costButton(Frame2, "Cmd_SodZiyan", QStringLiteral("گزارش سود و زيان"));
    auto *report = new QGridLayout(Frame2);
    report->addWidget(core::named<QLabel>(Frame2, "Label2", QStringLiteral("وماک")), 0, 0);
    report->addWidget(lstVemak, 1, 0, 4, 1);
    report->addWidget(CmdSelect3, 1, 1);
    report->addWidget(CmdSelect2, 2, 1);
    report->addWidget(ChkVahedbeVahed, 0, 2);
    report->addWidget(Chk_Sarjam, 0, 3);
    report->addWidget(Cmd_BahayTamamShode, 1, 2);
    report->addWidget(Cmd_KalaSakhteShodeh, 1, 3);
    report->addWidget(Cmd_MavadAvaliyehMasrafShodeDarTolid, 2, 2);
    report->addWidget(Cmd_RialResid, 2, 3);
    report->addWidget(Cmd_SodZiyan, 3, 2, 1, 2);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopBand"));
    auto *band = new QHBoxLayout(top);
    band->setContentsMargins(0, 0, 0, 0);
    band->addLayout(versions, 3);
    band->addWidget(Frm_Mohasebe, 2);
    band->addWidget(Frame2, 3);

    // The result area: its title, the result view and the bottom row.
    ResultArea = new QWidget(this);
    ResultArea->setObjectName(QStringLiteral("ResultArea"));
    LblTitle = core::named<QLabel>(ResultArea, "LblTitle");
    LblTitle->setAlignment(Qt::AlignCenter);
    PicGR = box("PicGR", ResultArea);
    PicCR = box("PicCR", ResultArea);
    PicNR = box("PicNR", ResultArea);
    Cmd_Rpt_RizResiddaryaftmahsolaztolid =
        costButton(ResultArea, "Cmd_Rpt_RizResiddaryaftmahsolaztolid", QStringLiteral("گزارش ريز بهاي تمام شده محصول"));
    Cmd_BahayeTamamShode_Nemodar =
        costButton(ResultArea, "Cmd_BahayeTamamShode_Nemodar", QStringLiteral("گزارش نموداري بهاي تمام شده محصول"));
    cmdExcel = costButton(ResultArea, "cmdExcel", QStringLiteral("EXCEL"));
    Chk_Print = core::named<QCheckBox>(ResultArea, "Chk_Print", QStringLiteral("چاپ منتخب"));
    auto *grid = new QGridLayout;
    grid->addWidget(PicGR, 0, 0);
    grid->addWidget(PicCR, 0, 1);
    grid->addWidget(PicNR, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Cmd_Rpt_RizResiddaryaftmahsolaztolid);
    buttons->addStretch();
    buttons->addWidget(Cmd_BahayeTamamShode_Nemodar);
    buttons->addStretch();
    buttons->addWidget(Chk_Print);
    buttons->addWidget(cmdExcel);
    auto *result = new QVBoxLayout(ResultArea);
    result->setContentsMargins(0, 0, 0, 0);
    result->addWidget(LblTitle);
    result->addLayout(grid, 1);
    result->addLayout(buttons);

    // The window keeps its compact height, too short for the versions' five rows and the
    // computation's choices: the form scrolls rather than squeeze them.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    // The window's height, not the controls' wishes, decides whether the result area shows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(top);
    layout->addWidget(ResultArea, 1);
    ResultArea->hide();
    Chk_Print->hide();
    // Without methods, computationCall sends only the year and the month, so the options and the
    // fixed-price button have nothing to feed.
    if (!profile.methods) {
        for (QWidget *w : std::initializer_list<QWidget *>{OptMethod[0], OptMethod[1], OptMethod[2], OptMethod[3], OptMethod[4],
                                                          CmdGetKalaFixedPrice})
            w->hide();
    }
    // Without a result area, the cost and manufactured-goods buttons print straight away, and the
    // controls that only serve the result views are hidden.
    if (!profile.resultArea) {
        for (QWidget *w : std::initializer_list<QWidget *>{ChkVahedbeVahed, lstVemak, CmdSelect3, CmdSelect2,
                                                          Cmd_MavadAvaliyehMasrafShodeDarTolid, Cmd_RialResid,
                                                          Frame2->findChild<QLabel *>(QStringLiteral("Label2"))})
            w->hide();
    }
    // The compact size is defined in twips and converted to pixels. ShowResultArea adds and
    // removes the result area's height on top of it.
    resize(kCompactWidthTwips / kTwipsPerPixel, kCompactHeightTwips / kTwipsPerPixel);

    connect(Cmd_Mohasebe, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::Cmd_Mohasebe_Click);
    connect(CmdGetKalaFixedPrice, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::CmdGetKalaFixedPrice_Click);
    // CmdSelect_Click(3) selects every warehouse, and CmdSelect_Click(2) clears the selection.
    connect(CmdSelect3, &QToolButton::clicked, this, [this] { CmdSelect_Click(3); });
    connect(CmdSelect2, &QToolButton::clicked, this, [this] { CmdSelect_Click(2); });
    connect(Cmd_BahayTamamShode, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::Cmd_BahayTamamShode_Click);
    connect(Cmd_KalaSakhteShodeh, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::Cmd_KalaSakhteShodeh_Click);
    connect(Cmd_MavadAvaliyehMasrafShodeDarTolid, &QPushButton::clicked, this,
            &Frm_RptBahayTamamShodeh1::Cmd_MavadAvaliyehMasrafShodeDarTolid_Click);
    connect(Cmd_RialResid, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::Cmd_RialResid_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::cmdExcel_Click);
    connect(Cmd_SodZiyan, &QPushButton::clicked, this, &Frm_RptBahayTamamShodeh1::Cmd_SodZiyan_Click);
    connect(Cmd_Rpt_RizResiddaryaftmahsolaztolid, &QPushButton::clicked, this,
            &Frm_RptBahayTamamShodeh1::Rpt_Setting_Std_Bahaytamamshodeh);
    // The chart carries no action.
}

Frm_RptBahayTamamShodeh1::~Frm_RptBahayTamamShodeh1()
{
    Form_Unload();
}

void Frm_RptBahayTamamShodeh1::Form_Load()
{
    // This path builds no DV_Detail, fills no warehouse list and checks no method option, so it
    // serves only screens that print rather than show results.
    if (!m_profile.atTop) {
        core::CenterForm(this);
        buildVersionsView();
        applyRights();
        core::FillYearCombo(cmbSal);
        core::FillMonthCombo(cmbMah, QString(), 1);
        setTahomaFonts();
        tuneFrames();
        return;
    }
    // Centred on the main window's client area, at its top.
    QWidget *frame = this;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame = sub;
    // Centres the window horizontally on the main window's client width, which is held in twips,
    // and places it at the top. Inside an MDI area the subwindow is moved rather than the form.
    frame->move(qRound((core::session().gMdiWidth / kTwipsPerPixel - frame->frameGeometry().width()) / 2.0), 0);

    buildVersionsView();
    DV_Detail = &newView();
    DV_Detail->Init(PicGR, nullptr, PicCR, PicNR, kCostResultOptions | datalib::OptPrint);
    // A direct connection makes the slot run during the emit, so a cancel it sets reaches the view
    // before the command goes ahead.
    connect(DV_Detail, &dataview::CXDataView::CommandClick, this, &Frm_RptBahayTamamShodeh1::DV_Detail_CommandClick,
            Qt::DirectConnection);
    connect(
        DV_Detail, &dataview::CXDataView::AfterCommandClick, this,
        [this](int command) {
            if (command == kCostGridCommandFilter)
                FormatResultGrid();
        },
        Qt::DirectConnection);
    applyRights();
    core::FillYearCombo(cmbSal);
    core::FillMonthCombo(cmbMah, QString(), 1);
    OptMethod[0]->setChecked(true);
    Chk_Sarjam->setChecked(true);
    fillWarehouseList();
    setTahomaFonts();
    tuneFrames();
}

void Frm_RptBahayTamamShodeh1::buildVersionsView()
{
    // Mended: the library's own delete would leave a version's results behind, so only the
    // holders of the full right delete, and always through the procedure; the older list,
    // whose options carry no Delete, offers it to them too.
    const bool deletes = session::GetAccessRight(QStringLiteral("Delete_BahayTamamshodeh_Danger")) == session::RightAll;
    dataview::CXDataView &view = newView();
    m_versions = &view;
    view.Init(PicG, nullptr, PicC, PicN, m_profile.versionsOptions | (deletes ? datalib::OptDelete : 0));
    view.setTableName(QStringLiteral("Tsp_BT_Master"));
    view.setSQLOrderBy(QString::fromLatin1(m_profile.versionsOrder));
    // With version details, only versions flagged for display are listed, and the amount, date and
    // method fields are added.
    if (m_profile.versionDetails)
        view.setSQLWhere(QStringLiteral("FlgDisplay = 1"));
    view.setEditInGrid(false);
    if (deletes) {
        view.setAccessRight(session::RightView | session::RightDelete);
        view.setDeleteSPName(QStringLiteral("Delete_BahayTamamshodeh_Danger"));
    } else {
        view.setAccessRight(session::RightView);
    }
    datalib::DataViewFields &f = view.Fields();
    f.Add(QStringLiteral("ID"), QString(), 1);
    f.Add(QStringLiteral("Sal"));
    f.Add(QStringLiteral("Mah"));
    f.Add(QStringLiteral("Version"));
    if (m_profile.versionDetails) {
        f.Add(QStringLiteral("MohasebehRial"));
        f.Add(QStringLiteral("Date"), QString(), 2);
        f.Add(QStringLiteral("Method"));
    }
    view.Refresh(false, false);
}

void Frm_RptBahayTamamShodeh1::applyRights()
{
    const auto holds = [](const char *name) { return session::GetAccessRight(QString::fromLatin1(name)) != 0; };
    // The computation frame is enabled only for holders of its right. It is disabled, not hidden.
    Frm_Mohasebe->setEnabled(holds("Frm_Mohasebe"));
    if (!m_profile.buttonRights)
        return;
    // Excel, the raw materials view and the receipts view all follow the cost report's right. The
    // detail report stays disabled until FormatResultGrid enables it for view 1.
    const bool cost = holds("Cmd_BahayTamamShode");
    for (QPushButton *b : {Cmd_BahayTamamShode, cmdExcel, Cmd_MavadAvaliyehMasrafShodeDarTolid, Cmd_RialResid})
        b->setEnabled(cost);
    Cmd_Rpt_RizResiddaryaftmahsolaztolid->setEnabled(false);
    Cmd_KalaSakhteShodeh->setEnabled(holds("Cmd_KalaSakhteShodeh"));
    Cmd_SodZiyan->setEnabled(holds("Cmd_SodZiyan"));
}

void Frm_RptBahayTamamShodeh1::fillWarehouseList()
{
    const datalib::Recordset rows = session::warehouseConnection().Execute(kCostWarehouses);
    for (int r = 0; r < rows.recordCount(); ++r) {
        lstVemak->addItem(dbvalue::toText(rows.rows().value(r, QStringLiteral("وماک"))));
        // Keys are appended in the same order as the list items, so item i maps to key i. A key
        // that does not read as a number becomes an empty Decimal.
        m_warehouseKeys.append(dbvalue::toDecimal(rows.rows().value(r, QStringLiteral("VemakSn"))).value_or(Decimal()));
    }
}

int Frm_RptBahayTamamShodeh1::chosenMethod() const
{
    // The first checked option wins. With none checked, the average method, 0, is used.
    for (int m = 0; m < 5; ++m)
        if (OptMethod[m]->isChecked())
            return m;
    return 0;
}

dataview::ReportCall Frm_RptBahayTamamShodeh1::computationCall() const
{
    // The year's last two digits: 1395 is '95', 1403 '03' (read back as 1403 by the server).
    const QString year = cmbSal->currentText().trimmed().mid(2, 2);
    // The month number comes from FillMonthCombo when it is called with no combo and the chosen
    // text.
    const qint16 month = core::FillMonthCombo(nullptr, cmbMah->currentText(), 0);
    dataview::ReportCall call(kCostProcedure);
    if (!m_profile.methods) {
        // Both bare, as the older window wrote them; the year keeps its two digits (03 for
        // 1403), which the procedure reads by the program's century rule.
        call << dataview::ReportArg::text(year, false) << dataview::ReportArg::int16(month);
        return call;
    }
    // The full form sends the year and the month as text, the user's id as a decimal and the
    // method as a small integer.
    call << dataview::ReportArg::text(year) << dataview::ReportArg::text(QString::number(month))
         << dataview::ReportArg::decimal(Decimal(std::int64_t(core::session().gUserID)))
         << dataview::ReportArg::int16(qint16(chosenMethod()));
    return call;
}

// The statement as text. With methods it is written as "exec proc a , b,c,d", using each
// argument's literal.
QString Frm_RptBahayTamamShodeh1::computationText() const
{
    const dataview::ReportCall call = computationCall();
    if (!m_profile.methods)
        return call.literal(QStringLiteral(" , "));
    const QList<dataview::ReportArg> &a = call.arguments();
    return QStringLiteral("exec %1 %2 , %3,%4,%5")
        .arg(call.procedure(), a[0].literal(), a[1].literal(), a[2].literal(), a[3].literal());
}

void Frm_RptBahayTamamShodeh1::setTitle(const QString &text)
{
    LblTitle->setText(text);
    // Repainted at once so the title shows before a blocking query starts.
    LblTitle->repaint();
}

void Frm_RptBahayTamamShodeh1::Cmd_Mohasebe_Click()
{
    if (os::systemMessageBox(QStringLiteral("آيا براي عمل محاسبه مطمئن هستيد ؟"), kCostAskFlags, QStringLiteral("توجه"))
        != os::MbResultYes)
        return;
    QString failure;
    {
        // The busy cursor and the "collecting" title last only for this block, so the error box
        // after it appears with the normal cursor.
        core::Hourglass hourglass;
        setTitle(kCostCollecting);
        try {
            computationCall().execute(session::warehouseConnection());
            const datalib::Recordset newest = session::warehouseConnection().Execute(kCostNewestVersion);
            m_versions->Refresh(false, false);
            // The list is refreshed first so that the new version's row exists when moveToVersion
            // searches for it.
            moveToVersion(newest.rows().value(0, 0));
        } catch (const DbError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            // Errors other than database errors are also caught and shown, so the title is always
            // cleared.
            failure = QString::fromLocal8Bit(e.what());
        }
        setTitle(QString());
    }
    if (!failure.isEmpty())
        os::systemMessageBox(failure, kCostErrorFlags, QStringLiteral("هشدار"));
}

// Compares as text, so the Id from the max query and the list's ID cell match even if their types
// differ. If no row matches, the current row is left alone.
void Frm_RptBahayTamamShodeh1::moveToVersion(const QVariant &id)
{
    datalib::DataViewEngine &e = m_versions->DataView().engine();
    for (int c = 0; c < e.columnCount(); ++c) {
        if (e.columnKey(c).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
            continue;
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            if (dbvalue::toText(e.cellValue(r, c)) == dbvalue::toText(id)) {
                e.moveTo(r);
                return;
            }
        }
    }
}

void Frm_RptBahayTamamShodeh1::CmdGetKalaFixedPrice_Click()
{
    mainwindow::ScreenSteps &steps = mainwindow::screenSteps();
    // Opens the fixed-price import modally, created by its class name.
    steps.showModal(steps.createScreen(QStringLiteral("FrmGetKalaFixedPrice")));
}

void Frm_RptBahayTamamShodeh1::CmdSelect_Click(int index)
{
    for (int i = 0; i < lstVemak->count(); ++i)
        lstVemak->item(i)->setSelected(index == 3);
    if (lstVemak->count() > 0)
        lstVemak->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// The window's height shows whether the area is open. For example, with an area of 300 pixels, a
// 250 pixel window grows to 550 on opening and shrinks back to 250 on closing. A repeated call in
// either direction changes nothing.
void Frm_RptBahayTamamShodeh1::ShowResultArea(bool open)
{
    const int area = kResultAreaTwips / kTwipsPerPixel;
    if (open && height() < area) {
        ResultArea->show();
        Chk_Print->show();
        resize(width(), height() + area);
    } else if (!open && height() > area) {
        ResultArea->hide();
        Chk_Print->hide();
        resize(width(), height() - area);
    }
}

QVariant Frm_RptBahayTamamShodeh1::chosenVersion() const
{
    // A null result means there is no version to report on, and every report button then does
    // nothing.
    if (!m_versions || m_versions->DataRows() == 0)
        return {};
    return (*m_versions)(QStringLiteral("ID"));
}

QString Frm_RptBahayTamamShodeh1::SummaryRowsCondition() const
{
    // Cumulative rows, Sarjam 1, when the checkbox is ticked; otherwise the period's own rows. The
    // ? is bound to the version Id.
    return Chk_Sarjam->isChecked() ? QStringLiteral(" where Bt_MasterID = ? and  Sarjam = 1 ")
                                   : QStringLiteral(" where Bt_MasterID = ? and  Sarjam = 0 ");
}

QString Frm_RptBahayTamamShodeh1::warehouseKeyList() const
{
    bool any = false;
    // With nothing selected every warehouse counts, so the list is never empty while keys exist.
    for (int i = 0; i < lstVemak->count(); ++i)
        any = any || lstVemak->item(i)->isSelected();
    QString text;
    for (int i = 0; i < lstVemak->count() && i < m_warehouseKeys.size(); ++i)
        if (!any || lstVemak->item(i)->isSelected())
            text += QStringLiteral(" , ") + m_warehouseKeys.at(i).toString();
    // Drops the leading " ,". For example, keys 3 and 7 give " , 3 , 7", which becomes " 3 , 7".
    return text.mid(2);
}

bool Frm_RptBahayTamamShodeh1::showRows(const QString &sql, const QVariantList &params, bool handOver)
{
    try {
        // For statements that execute procedures, the rows are fetched here and m_detailRows
        // becomes the view's source. Otherwise the view runs the select itself.
        if (handOver) {
            m_detailRows = session::warehouseConnection().Execute(sql, params);
            DV_Detail->setDataSource(&m_detailRows);
        } else {
            DV_Detail->setSQLSelect(sql, params);
            DV_Detail->Refresh(false, false);
        }
        return true;
    } catch (const DbError &e) {
        // After a failure the view is emptied, so no rows from an earlier report stay under the
        // new title.
        DV_Detail->setSQLSelect(kCostEmptyGrid);
        DV_Detail->Refresh(false, false);
        os::systemMessageBox(e.message(), kCostErrorFlags, QStringLiteral("هشدار"));
        return false;
    }
}

void Frm_RptBahayTamamShodeh1::openView(int kind, QPushButton *button, const QString &sql, const QVariantList &params,
                                        bool handOver, bool collecting)
{
    core::Hourglass hourglass;
    if (collecting)
        setTitle(kCostCollecting);
    // Set before the load and the layout, because FormatResultGrid and the print and filter
    // handlers pick their behaviour by it.
    m_viewKind = kind;
    if (kind == 1) {
        // View 1 is emptied before its rows are handed over, so the view does not keep the
        // previous report's columns.
        DV_Detail->setSQLSelect(kCostEmptyGrid);
        DV_Detail->Refresh(false, false);
    }
    showRows(sql, params, handOver);
    ShowResultArea(true);
    FormatResultGrid();
    // The button's caption replaces "collecting" as the view's title.
    setTitle(button->text());
}

void Frm_RptBahayTamamShodeh1::Cmd_BahayTamamShode_Click()
{
    const QVariant id = chosenVersion();
    // Without a result area the report goes straight to print. The second argument of the view's
    // procedure is 1 for unit-by-unit.
    if (!id.isNull() && !m_profile.resultArea) {
        if (printRows(QStringLiteral("Select * from Tsp_BahaytamShodeh where Bt_MasterID = ? order by ForooshCode"), {id}))
            PrintCostReport();
    } else if (!id.isNull())
        openView(1, Cmd_BahayTamamShode, QStringLiteral("Exec Sp_Get_Tsp_BahaytamShodeh ?,?"),
                 {id, ChkVahedbeVahed->isChecked() ? 1 : 0}, true, false);
}

void Frm_RptBahayTamamShodeh1::Cmd_KalaSakhteShodeh_Click()
{
    const QVariant id = chosenVersion();
    if (!id.isNull() && !m_profile.resultArea) {
        // The print and the view read the same table with the same cumulative condition; only the
        // view's query adds "top 100 percent".
        if (printRows(QStringLiteral("Select * from TSP_std_kalaSakhtehShode ") + SummaryRowsCondition() + QStringLiteral(" order by ForooshCode"),
                      {id}))
            PrintManufacturedGoodsReport();
    } else if (!id.isNull())
        openView(2, Cmd_KalaSakhteShodeh,
                 QStringLiteral("Select top 100 percent * from TSP_std_kalaSakhtehShode ") + SummaryRowsCondition()
                     + QStringLiteral(" order by ForooshCode"),
                 {id}, false, false);
}

void Frm_RptBahayTamamShodeh1::Cmd_MavadAvaliyehMasrafShodeDarTolid_Click()
{
    const QVariant id = chosenVersion();
    if (!id.isNull())
        openView(4, Cmd_MavadAvaliyehMasrafShodeDarTolid, QStringLiteral("Exec dbo.Sp_MavadAvaliyehMasrafShodeDarTolid  ?,?"),
                 {id, warehouseKeyList()}, true, true);
}

void Frm_RptBahayTamamShodeh1::Cmd_RialResid_Click()
{
    const QVariant id = chosenVersion();
    if (!id.isNull())
        openView(5, Cmd_RialResid, QStringLiteral("Select * from V_Std_RialResid where  Bt_MasterID = ?"), {id}, false, true);
}

void Frm_RptBahayTamamShodeh1::cmdExcel_Click()
{
    core::Hourglass hourglass;
    datalib::FlexGrid *grid = DV_Detail->FlexGrid();
    dataview::ExportGridToExcel(this, grid, qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
}

void Frm_RptBahayTamamShodeh1::FormatResultGrid()
{
    datalib::FlexGrid &g = *DV_Detail->FlexGrid();
    const CostViewLayout *layout = nullptr;
    // Finds the layout for the current view kind; kinds that have no layout leave it null.
    for (const CostViewLayout &l : costViewLayouts())
        if (l.kind == m_viewKind)
            layout = &l;
    // One height for every row (-1), not a mark per row: the receipts view holds a year's rows.
    g.setRowHeight(-1, 485);
    // Row 0 holds the captions and is taller so wrapped captions fit.
    g.setRowHeight(0, 750);
    g.setWordWrap(true);
    for (int c = 0; c < g.Cols(); ++c)
        g.setColAlignment(c, layout && layout->allRight ? datalib::FlexGrid::AlignRightCenter : kCostAlignLeftCenter);
    if (layout) {
        const QString captions = layout->captions ? QString::fromUtf16(layout->captions) : costMadeCaptions();
        g.setFormatString(QString(captions).replace(u'|', u'\t'));
        // Column 0 is skipped here and narrowed to 100 below. Every other column starts at the
        // layout's width and format before the per-column looks override them.
        for (int c = 1; c < g.Cols(); ++c) {
            g.setColWidth(c, layout->defaultWidth);
            g.setColFormat(c, layout->numberFormat ? QString::fromLatin1(layout->numberFormat) : QString());
        }
        if (g.Cols() > 0)
            g.setColWidth(0, 100);
        for (const CostColumnLook &look : layout->columns) {
            const int c = g.ColIndex(QString::fromLatin1(look.column));
            if (c < 0)
                continue;
            g.setColHidden(c, look.hidden);
            if (look.width)
                g.setColWidth(c, look.width);
            if (look.noFormat)
                g.setColFormat(c, QString());
            if (look.right)
                g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
            g.setMergeCol(c, look.merge);
            if (look.band && g.Rows() > 0)
                g.setCell(datalib::FlexGrid::CellBackColor, 0, c, g.Rows() - 1, c, look.band);
        }
        // The index of frozenUpTo becomes the frozen count, so the columns before it stay fixed.
        // For view 4, KalaName at column 2 freezes columns 0 and 1.
        g.setFrozenCols(std::max(0, g.ColIndex(QString::fromLatin1(layout->frozenUpTo))));
        g.setMergeCells(layout->freeMerge ? datalib::FlexGrid::MergeFree : datalib::FlexGrid::MergeNever);
    }
    // Painted after the bands so the caption row keeps the header colour in every column.
    if (g.Rows() > 0 && g.Cols() > 0)
        g.setCell(datalib::FlexGrid::CellBackColor, 0, 0, 0, g.Cols() - 1, kCostHeaderColour);
    g.Refresh();
    // The product detail report is available only while view 1 is shown and the user holds the
    // cost report right.
    Cmd_Rpt_RizResiddaryaftmahsolaztolid->setEnabled(m_viewKind == 1
                                                     && session::GetAccessRight(QStringLiteral("Cmd_BahayTamamShode")) != 0);
}

void Frm_RptBahayTamamShodeh1::DV_Detail_CommandClick(int command, bool &cancel)
{
    // Views 4 and 5 have no layout of their own: their grid prints as with "چاپ منتخب".
    if (command == datalib::CmdPrint && !Chk_Print->isChecked() && (m_viewKind == 1 || m_viewKind == 2)) {
        cancel = true;
        const QVariant id = chosenVersion();
        if (id.isNull())
            return;
        core::Hourglass hourglass;
        if (m_viewKind == 2) {
            if (fetchPrintRows(QStringLiteral("Select * from TSP_std_kalaSakhtehShode ") + SummaryRowsCondition()
                                   + QStringLiteral(" order by ForooshCode"),
                               {id}))
                PrintManufacturedGoodsReport();
        } else if (fetchPrintRows(QStringLiteral("Exec Sp_Get_Tsp_BahaytamShodeh ?"), {id})) {
            PrintCostReport();
        }
        return;
    }
    // Filtering view 1 is refused with a message, and the command is cancelled.
    if (command == kCostGridCommandFilter && m_viewKind == 1) {
        core::TemplateMsgBox(kCostNoFilter, os::MbExclamation | os::MbRightAlign | os::MbRtlReading, windowTitle());
        cancel = true;
    }
}

bool Frm_RptBahayTamamShodeh1::printRows(const QString &sql, const QVariantList &params)
{
    core::Hourglass hourglass;
    // Adds the busy cursor to fetchPrintRows for callers that do not hold one already.
    return fetchPrintRows(sql, params);
}

bool Frm_RptBahayTamamShodeh1::fetchPrintRows(const QString &sql, const QVariantList &params)
{
    try {
        m_printRows = session::warehouseConnection().Execute(sql, params);
        return true;
    } catch (const DbError &e) {
        // Emptied on failure, so no report can run on rows from an earlier fetch.
        m_printRows = datalib::Recordset();
        os::systemMessageBox(e.message(), kCostErrorFlags, QStringLiteral("هشدار"));
        return false;
    }
}

void Frm_RptBahayTamamShodeh1::showCostPrint(std::unique_ptr<reportman::Report> report, const QString &tail)
{
    // A report with no rows is never opened; a message is shown instead.
    if (m_printRows.recordCount() == 0) {
        os::systemMessageBox(QStringLiteral("هيچ گزارشي برنامه نمايش وجود ندارد"),
                             os::MbInformation | os::MbRightAlign | os::MbRtlReading, QStringLiteral("توجه"));
        return;
    }
    report->dataControl().setRecordset(m_printRows);
    // The date label is built from the Sal and Mah of the list's current version, plus any note in
    // tail.
    const int month = dbvalue::toText((*m_versions)(QStringLiteral("Mah"))).toInt();
    report->label(QStringLiteral("lblReportDate"))
        ->setCaption(costPeriodTitle(month, dbvalue::toText((*m_versions)(QStringLiteral("Sal"))), tail));
    report->setMaximized(true);
    // The new report takes the place of the one held in m_report.
    reportman::showInPlaceOf(m_report, std::move(report));
}

reportman::Report *Frm_RptBahayTamamShodeh1::shownReport() const
{
    return m_report.data();
}

void Frm_RptBahayTamamShodeh1::PrintCostReport()
{
    showCostPrint(makeRpt_BahayTamamShodeh(), QString());
}

void Frm_RptBahayTamamShodeh1::PrintManufacturedGoodsReport()
{
    // With cumulativeNote, the date label gets a "from the start of the year" note when the
    // cumulative checkbox is ticked.
    if (!m_profile.cumulativeNote)
        showCostPrint(makeRpt_kalaSakhtehShodeh(), QString());
    else
        showCostPrint(makeRpt_kalaSakhtehShodeh(),
                      QStringLiteral("  ") + (Chk_Sarjam->isChecked() ? QStringLiteral("  سرجمع از اول سال ") : QString()));
}

void Frm_RptBahayTamamShodeh1::PrintProfitAndLossReport()
{
    if (!m_profile.cumulativeNote)
        showCostPrint(makeRpt_SodZiyan(), QString());
    else
        showCostPrint(makeRpt_SodZiyan(),
                      QStringLiteral("  ") + (Chk_Sarjam->isChecked() ? QStringLiteral(" سرجمع از اول سال ") : QString()));
}

void Frm_RptBahayTamamShodeh1::Cmd_SodZiyan_Click()
{
    const QVariant id = chosenVersion();
    if (id.isNull())
        return;
    // The profit-and-loss report only prints, so an open result area is closed first.
    if (m_profile.resultArea)
        ShowResultArea(false);
    if (printRows(QStringLiteral("Select * from TSP_std_SodZian ") + SummaryRowsCondition(), {id}))
        PrintProfitAndLossReport();
}

void Frm_RptBahayTamamShodeh1::Rpt_Setting_Std_Bahaytamamshodeh()
{
    const QVariant id = chosenVersion();
    // Needs view 1 with rows, since the product code and name come from DV_Detail's current row.
    if (id.isNull() || m_viewKind != 1 || DV_Detail->DataRows() == 0)
        return;
    const QString product = dbvalue::toText((*DV_Detail)(QStringLiteral("MahsolCode")));
    const QString name = dbvalue::toText((*DV_Detail)(QStringLiteral("KalaName")));
    // Returns without a message when the fetch succeeds but yields no rows; fetchPrintRows shows
    // an error only on failure.
    if (!fetchPrintRows(QStringLiteral("exec Std_Bahaytamamshodeh_RizT10 ?, ?"), {id, product}) || m_printRows.recordCount() == 0)
        return;
    std::unique_ptr<reportman::Report> report = makeRpt_RizResiddaryaftmahsolaztolid();
    report->dataControl().setRecordset(m_printRows);
    report->label(QStringLiteral("lblMahsolName"))->setCaption(name);
    reportman::showInPlaceOf(m_report, std::move(report));
}

void Frm_RptBahayTamamShodeh1::unloadMore()
{
    if (reportman::Report *open = m_report.data()) {
        // The pointer is cleared before Close, so the screen no longer points at the report while
        // it closes. deleteLater defers its deletion to the event loop.
        m_report.clear();
        open->Close();
        open->deleteLater();
    }
    // Both views are released by the base class. Nulling the pointers keeps this screen from
    // reaching them afterwards.
    m_versions = nullptr;
    DV_Detail = nullptr;
}

}  // namespace vemak::reports
