#include "permits/Frm_ORRequests_Tanzim.h"
#include "permits/PreparationSteps.h"
#include "permits/mdlPublic.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::permits {

using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using datalib::DataCombo;

const QString Frm_ORRequests_Tanzim::kCaption = QStringLiteral("تنظيم درخواست");
const QString Frm_ORRequests_Tanzim::kHelpTopic = QStringLiteral("Html\\Mojavez Tanzim.htm");
const QString Frm_ORRequests_Tanzim::kNoVemak = QStringLiteral("وماک انتخاب نشده است");
const QString Frm_ORRequests_Tanzim::kNoNoeVemak = QStringLiteral("نوع وماک انتخاب نشده است");
const QString Frm_ORRequests_Tanzim::kNoTarakonesh = QStringLiteral("نوع درخواست انتخاب نشده است");
const QString Frm_ORRequests_Tanzim::kNoDestination = QStringLiteral("وماک مقصد / طرف سند انتخاب نشده است. ");
const QString Frm_ORRequests_Tanzim::kNoFromDate = preparation::kNoFromDate;
const QString Frm_ORRequests_Tanzim::kErrorTitle = QStringLiteral("خطا");
const QString Frm_ORRequests_Tanzim::kNoBranchCode = QStringLiteral("شما مجاز به تنظيم در خواست نمي باشيد");
const QString Frm_ORRequests_Tanzim::kNoBranchTitle = QStringLiteral("هشدار");
const QString Frm_ORRequests_Tanzim::kNoNumber = preparation::kNoRequestNumber;
const QString Frm_ORRequests_Tanzim::kCartonTotal = QStringLiteral("سرجمع تعداد در كارتن");
const QString Frm_ORRequests_Tanzim::kNoGoods = QStringLiteral(" كالا به درستي وارد نشده است");
const QString Frm_ORRequests_Tanzim::kNoRows = QStringLiteral("اين درخواست رديف ندارد");
const QString Frm_ORRequests_Tanzim::kNoSaleRight = QStringLiteral("اجازه ثبت تراکنش را نداريد");
const QString Frm_ORRequests_Tanzim::kNoSaleRightTitle = QStringLiteral("سيستم وماک");
const QString Frm_ORRequests_Tanzim::kPriceQuestion =
    QStringLiteral("كالاي بدون قيمت در تنظيم درخواست وجود دارد.آيا درخواست براي تائيد ارسال شود؟");
const QString Frm_ORRequests_Tanzim::kVoidReasonPrompt = QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد");
const QString Frm_ORRequests_Tanzim::kNotApproved = QStringLiteral("اين درخواست هنوز تصويب نشده است");

namespace {

const QString kHeaderTable = QStringLiteral("tMojavez");
const QString kRowsTable = QStringLiteral("tMojavezHa");
const QString kOrAccess = QStringLiteral("Chk_OR");
// Critical, right-aligned, right-to-left reading.
constexpr int kCheckFlags = 1572880;
// A refusal: critical, right-aligned.
constexpr int kRefusalFlags = 524304;
// A question: Yes and No, No the default, critical, right-aligned.
constexpr int kQuestionFlags = 524564;
const QString kGoodsList = QStringLiteral("Select DISTINCT KalaSN , kalaname , ForooshCode from V_Merchandise_Filter With (Nolock)");
// The warehouse type whose requests are counted in cartons.
const Decimal kCartonType = *Decimal::parse(QStringLiteral("2.101"));
// The preparer roles in force of the user, the condition every link of the chain shares.
const QString kPreparerRoles =
    QStringLiteral("Select Distinct %1 from tDastresiDarkhast Where DarKhastKonandeh = 1 AND Disabled = 0 AND  UserId = ?");

// Today in the stored form yymmdd, by the program clock.
QString storedToday()
{
    return core::ShamsiDateOf(os::clock().now().date(), 0);
}

QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    return core::named<QLabel>(parent, name, text);
}

}  // namespace

Frm_ORRequests_Tanzim::Frm_ORRequests_Tanzim() : ScreenBase("Frm_ORRequests_Tanzim", kCaption)
{
    using core::named;

    sstParent = named<QTabWidget>(this, "sstParent");
    picCM = box("picCM");
    picDM = box("picDM");
    PicGM = box("PicGM");
    PicNM = box("PicNM");
    PicGD = box("PicGD");
    PicCD = box("PicCD");
    PicND = box("PicND");

    txtDarkhastNO = named<QLineEdit>(picDM, "txtDarkhastNO");
    txtDate = named<QLineEdit>(picDM, "txtDate");
    dbcDepID = named<DataCombo>(picDM, "dbcDepID");
    dbcFVemak = named<DataCombo>(picDM, "dbcFVemak");
    dbcNoeVemak = named<DataCombo>(picDM, "dbcNoeVemak");
    DbcTarakonesh = named<DataCombo>(picDM, "DbcTarakonesh");
    LblTVemak = caption(picDM, "LblTVemak", QStringLiteral("طرف - وماک"));
    dbcTVemak = named<DataCombo>(picDM, "dbcTVemak");
    lblTarafeSanad = caption(picDM, "lblTarafeSanad", QStringLiteral("طرف سند "));
    dbcTarafeSanad = named<DataCombo>(picDM, "dbcTarafeSanad");
    Lbldarkhast = caption(picDM, "Lbldarkhast", QStringLiteral("طبق درخواست"));
    dbcDarkhast = named<DataCombo>(picDM, "dbcDarkhast");
    LblOr = caption(picDM, "LblOr", QStringLiteral("طبق مجوز Or"));
    DcbOr = named<DataCombo>(picDM, "DcbOr");
    Dcb_Vemak_Interface = named<DataCombo>(picDM, "Dcb_Vemak_Interface");
    LblCustomerName = caption(picDM, "LblCustomerName", QStringLiteral("نام مشتري"));
    lblCustomerCode = caption(picDM, "lblCustomerCode", QStringLiteral("كد مشتري"));
    LblCustomerCity = caption(picDM, "LblCustomerCity", QStringLiteral("نام شهر"));
    Dbc_CustomerName = named<DataCombo>(picDM, "Dbc_CustomerName");
    Dbc_CustomerCode = named<DataCombo>(picDM, "Dbc_CustomerCode");
    Dbc_CustomerCity = named<DataCombo>(picDM, "Dbc_CustomerCity");
    lblfdate = caption(picDM, "lblfdate", QStringLiteral("از تاريخ"));
    lbltdate = caption(picDM, "lbltdate", QStringLiteral("تا تاريخ"));
    TxtFdate = named<QLineEdit>(picDM, "TxtFdate");
    TxtTdate = named<QLineEdit>(picDM, "TxtTdate");
    dbcDarkhastKonandeh = named<DataCombo>(picDM, "dbcDarkhastKonandeh");
    dbcTaeedKonandeh = named<DataCombo>(picDM, "dbcTaeedKonandeh");
    dbcTasvibKonandeh = named<DataCombo>(picDM, "dbcTasvibKonandeh");
    txtDalilEbtal = named<QLineEdit>(picDM, "txtDalilEbtal");
    txtTozih = named<QLineEdit>(picDM, "txtTozih");
    Chk_OR = named<QCheckBox>(picDM, "Chk_OR", QStringLiteral("مجوز مربوط به OR است"));
    fraVaziat = core::optionFrame(picDM, "fraVaziat", QStringLiteral("وضعيت"));
    // A state is its option's place from 0: the request being prepared (0) shows as well.
    const std::pair<const char *, const char *> states[] = {
        {"opnVaziyat0", "تنظيم"},    {"opnVaziyat1", "ارسال شده براي تاييد"}, {"opnVaziyat2", "تاييد شده"},
        {"opnVaziyat3", "رزرو3"},     {"opnVaziyat4", "تصويب شده"},          {"opnVaziyat5", "رزرو2"},
        {"opnVaziyat6", "باطل شده"}};
    const char *const tags[] = {"0", "1", "2", "0", "4", "0", "0"};
    int t = 0;
    for (const auto &[name, text] : states)
        core::addOption(fraVaziat, name, QString::fromUtf8(text))->setProperty("Tag", QString::fromLatin1(tags[t++]));

    auto *grid = new QGridLayout(picDM);
    grid->setContentsMargins(2, 2, 2, 2);
    const QList<std::pair<QLabel *, QWidget *>> pairs = {
        {caption(picDM, "Label1", QStringLiteral("شماره درخواست")), txtDarkhastNO},
        {caption(picDM, "Label5", QStringLiteral("تاريخ")), txtDate},
        {caption(picDM, "Label3", QStringLiteral("واحد صدور درخواست")), dbcDepID},
        {caption(picDM, "Label9", QStringLiteral("وماک مبدا")), dbcFVemak},
        {caption(picDM, "lblNoeVemak", QStringLiteral("نوع وماک مبدا")), dbcNoeVemak},
        {caption(picDM, "Label12", QStringLiteral("نوع درخواست")), DbcTarakonesh},
        {LblTVemak, dbcTVemak},
        {lblTarafeSanad, dbcTarafeSanad},
        {Lbldarkhast, dbcDarkhast},
        {LblOr, DcbOr},
        {caption(picDM, "Label10", QStringLiteral("وماک مقصد")), Dcb_Vemak_Interface},
        {LblCustomerName, Dbc_CustomerName},
        {lblCustomerCode, Dbc_CustomerCode},
        {LblCustomerCity, Dbc_CustomerCity},
        {lblfdate, TxtFdate},
        {lbltdate, TxtTdate},
        {caption(picDM, "Label4", QStringLiteral("تنظيم كننده")), dbcDarkhastKonandeh},
        {caption(picDM, "Label7", QStringLiteral("تائيد كننده")), dbcTaeedKonandeh},
        {caption(picDM, "Label8", QStringLiteral("تصويب كننده")), dbcTasvibKonandeh},
        {caption(picDM, "Label6", QStringLiteral("دليل  ابطال/ برگشت به مرحله تنظيم")), txtDalilEbtal},
        {caption(picDM, "Label2", QStringLiteral("توضيحات")), txtTozih},
        {nullptr, Chk_OR},
        {nullptr, fraVaziat},
    };
    int i = 0;
    for (const auto &[label, control] : pairs) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        if (label) {
            label->setBuddy(control);
            grid->addWidget(label, row, col);
        }
        grid->addWidget(control, row, col + 1);
        ++i;
    }

    CmdTanzim = named<QPushButton>(this, "CmdTanzim", QStringLiteral("ارسال براي تاييد"));
    cmdTaeed = named<QPushButton>(this, "cmdTaeed", QStringLiteral("تاييد"));
    cmdTasvib = named<QPushButton>(this, "cmdTasvib", QStringLiteral("تصويب"));
    cmdEbtal = named<QPushButton>(this, "cmdEbtal", QStringLiteral("ابطال"));
    auto *detailsPage = new QWidget;
    auto *detailsLayout = new QVBoxLayout(detailsPage);
    detailsLayout->addWidget(picCM);
    detailsLayout->addWidget(picDM, 1);
    auto *stages = new QHBoxLayout;
    for (QPushButton *b : {CmdTanzim, cmdTaeed, cmdTasvib, cmdEbtal})
        stages->addWidget(b);
    stages->addStretch(1);
    detailsLayout->addLayout(stages);

    picFilter = box("picFilter");
    lblFilter = caption(picFilter, "lblFilter", QStringLiteral("از تاريخ"));
    txtFilter = named<QLineEdit>(picFilter, "txtFilter");
    lblFilter->setBuddy(txtFilter);
    cmdFilter = named<QPushButton>(picFilter, "cmdFilter", QStringLiteral("انتخاب"));
    auto *filterLine = new QHBoxLayout(picFilter);
    filterLine->setContentsMargins(2, 2, 2, 2);
    filterLine->addWidget(lblFilter);
    filterLine->addWidget(txtFilter);
    filterLine->addWidget(cmdFilter);
    filterLine->addStretch(1);
    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(picFilter);
    listLayout->addWidget(PicGM, 1);
    sstParent->addTab(detailsPage, QStringLiteral("جزئيات درخواست "));
    sstParent->addTab(listPage, QStringLiteral("درخواست "));

    lblSarjam = caption(this, "lblSarjam", QString());
    auto *rowsBar = new QHBoxLayout;
    rowsBar->addWidget(PicCD, 1);
    rowsBar->addWidget(lblSarjam);
    rowsBar->addWidget(PicND);
    auto *headerBar = new QHBoxLayout;
    headerBar->addStretch(1);
    headerBar->addWidget(PicNM);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstParent, 3);
    layout->addLayout(headerBar);
    layout->addWidget(PicGD, 2);
    layout->addLayout(rowsBar);
    resize(1000, 720);

    setHelpTopic(kHelpTopic, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    const auto on = [this](DataCombo *combo, void (DataCombo::*signal)(), void (Frm_ORRequests_Tanzim::*handler)()) {
        connect(combo, signal, this, [this, handler] { (this->*handler)(); });
    };
    on(dbcDepID, &DataCombo::GotFocus, &Frm_ORRequests_Tanzim::dbcDepID_GotFocus);
    on(dbcFVemak, &DataCombo::GotFocus, &Frm_ORRequests_Tanzim::dbcFVemak_GotFocus);
    on(dbcNoeVemak, &DataCombo::GotFocus, &Frm_ORRequests_Tanzim::dbcNoeVemak_GotFocus);
    on(DbcTarakonesh, &DataCombo::GotFocus, &Frm_ORRequests_Tanzim::DbcTarakonesh_GotFocus);
    on(DbcTarakonesh, &DataCombo::LostFocus, &Frm_ORRequests_Tanzim::DbcTarakonesh_LostFocus);
    connect(DbcTarakonesh, &DataCombo::keyChosen, this, [this] { DbcTarakonesh_Change(); });
    on(dbcDarkhast, &DataCombo::GotFocus, &Frm_ORRequests_Tanzim::dbcDarkhast_GotFocus);
    on(dbcTVemak, &DataCombo::LostFocus, &Frm_ORRequests_Tanzim::dbcTVemak_LostFocus);
    connect(CmdTanzim, &QPushButton::clicked, this, [this] { CmdTanzim_Click(); });
    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdTasvib, &QPushButton::clicked, this, [this] { cmdTasvib_Click(); });
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
}

Frm_ORRequests_Tanzim::~Frm_ORRequests_Tanzim()
{
    Form_Unload();
}

void Frm_ORRequests_Tanzim::Form_Load()
{
    core::SessionState &s = core::session();
    core::CenterForm(this);
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFilter);
    m_fromDate->setValue(core::ShamsiDateOf(os::clock().now().date().addDays(-15), 0));
    // The flag is the rights' to give, never the user's to tick.
    Chk_OR->setEnabled(false);
    BuildHeaderView();
    BuildRowsView();
    sstParent->setCurrentIndex(1);
    setTahomaFonts();
    tuneFrames();
}

void Frm_ORRequests_Tanzim::BuildHeaderView()
{
    core::SessionState &s = core::session();
    // The links the server declares no key for: the users of the three stages and the
    // internal request.
    for (const char *user : {"TanzimKonandehID", "TaeedKonandehID", "TasvibKonandehID"})
        datalib::registerLookup(kHeaderTable, QString::fromLatin1(user), QStringLiteral("Users"), QStringLiteral("UserId"));
    datalib::registerLookup(kHeaderTable, QStringLiteral("DarkhastID"), QStringLiteral("v_Darkhast_11"), QStringLiteral("DarkhastSn"));
    dataview::CXDataView &dv = newView();
    m_header = &dv;
    dv.Init(PicGM, picDM, picCM, PicNM, 207);
    dv.setTableName(kHeaderTable);
    dv.setEditInGrid(false);
    dv.setAccessRight(session::GetAccessRight(kHeaderTable));
    setListCondition();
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
    receiving.setComboWhereCondition(QStringLiteral("Identifier Is not Null AND IsActive  = 1"));
    receiving.setComboOrderBy(QStringLiteral("VemakCode"));
    f.Add(QStringLiteral("TarafeSanadID"), dbcTarafeSanad).setComboWhereCondition(QStringLiteral("IsProjeh = 1"));
    f.Add(QStringLiteral("Fdate"), TxtFdate, 2).setCaption(QStringLiteral("از تاريخ"));
    f.Add(QStringLiteral("Tdate"), TxtTdate, 2).setCaption(QStringLiteral("تا تاريخ"));
    f.Add(QStringLiteral("VemakID_Interface -> Vw_Branch.Dsc as Branch"), Dcb_Vemak_Interface).setCaption(QStringLiteral("وماک مقصد"));
    f.Add(QStringLiteral("DarkhastID->DarkhastDsc"), dbcDarkhast).setCaption(QStringLiteral("شماره درخواست"));
    datalib::DvField &preparer = f.Add(QStringLiteral("TanzimKonandehID"), dbcDarkhastKonandeh);
    preparer.setCaption(QStringLiteral("تنظيم كننده"));
    preparer.setDefaultValue(s.gUserID);
    f.Add(QStringLiteral("TaeedKonandehID"), dbcTaeedKonandeh, 1).setCaption(QStringLiteral(" تاييد كننده"));
    f.Add(QStringLiteral("TasvibKonandehID"), dbcTasvibKonandeh, 1).setCaption(QStringLiteral(" تصويب كننده"));
    f.Add(QStringLiteral("DalilEbtal"), txtDalilEbtal, 1);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("Vaziat"), fraVaziat).setOptionBase(0);
    f.Add(QStringLiteral("OR_MOjavez"), Chk_OR).setCaption(QStringLiteral("مجوز OR"));
    for (QWidget *w : std::initializer_list<QWidget *>{dbcDarkhastKonandeh, dbcTaeedKonandeh, dbcTasvibKonandeh, txtDarkhastNO})
        w->setEnabled(false);

    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool fetched) { headerShown(fetched); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { headerCommand(command, cancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { headerAfterCommand(command); },
            Qt::DirectConnection);
    // The internal-request combo's list is its field's own, read again; the view binds the others.
    connect(&dv, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *c) { dataview::refreshOwnCombo(*m_header, c, {"DarkhastID"}); }, Qt::DirectConnection);
}

void Frm_ORRequests_Tanzim::BuildRowsView()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    // The rows are typed in the grid; the holder only keeps the editors the view makes for its
    // kind fields (the goods combo among them), never shown.
    QWidget *holder = box("picDD");
    holder->hide();
    dv.Init(PicGD, holder, PicCD, PicND, 31);
    dv.setTableName(kRowsTable);
    dv.setEditInGrid(true);
    dv.AddJoin(QStringLiteral("tmojavezha"), 2, QStringLiteral("V_Merchandise_Filter"), QStringLiteral("kalaid"),
               QStringLiteral("kalasn"));
    dv.setAccessRight(session::GetAccessRight(kRowsTable));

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
    f.Add(QStringLiteral("TedadTasvib"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("{Case tMojavezHa.Res1f When 1 Then 'بسته' ELSE 'باز' End } as VaziatBaz"),
          QStringLiteral("TextBox<Disabled>"))
        .setCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"));
    // The goods' standard price for the request, hidden: what the send warning reads.
    f.Add(QStringLiteral("{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1"), QString(), 1);
    dv.setParent(m_header);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { rowsCommand(command, cancel); }, Qt::DirectConnection);
    // The goods are chosen in the grid's own editor, made anew each time the cell opens: the
    // field's combo never takes the focus, so the list follows the editor's.
    connect(&dv.DataView(), &datalib::DataView::cellEditorOpened, this,
            [this](datalib::DvField *field, QWidget *editor) { rowsCellEditorOpened(field, editor); }, Qt::DirectConnection);
    m_header->Refresh(false, false);
    // The rows follow their header's refresh, which reads no look-up list: without these a
    // row's newly chosen goods would show neither its sale code nor its name.
    code.RefreshCombo();
    name.RefreshCombo();
    m_goodsField = &code;
    dbcKalaID = qobject_cast<DataCombo *>(code.Component());
}

void Frm_ORRequests_Tanzim::rowsCellEditorOpened(datalib::DvField *field, QWidget *editor)
{
    auto *combo = qobject_cast<DataCombo *>(editor);
    if (!combo || field != m_goodsField)
        return;
    m_goodsEditor = combo;
    // A list made at an earlier focus stands until the next one.
    if (dbcKalaID && datalib::componentBinding(dbcKalaID))
        combo->setList(dbcKalaID->list());
    connect(combo, &DataCombo::GotFocus, this, [this] { dbcKalaID_GotFocus(); });
}

void Frm_ORRequests_Tanzim::dbcKalaID_GotFocus()
{
    const int state = m_rows ? m_rows->State() : 0;
    if ((state != 1 && state != 2) || !dbcKalaID)
        return;
    core::SessionState &s = core::session();
    const QString batch = preparation::saleCheckBatch(headerValue("NoeVemakID"), headerValue("TarakoneshID"));
    try {
        datalib::Recordset rs = s.gConnection->Execute(batch);
        if (rs.eof()) {
            core::TemplateMsgBox(kNoSaleRight, 16, kNoSaleRightTitle);
            return;
        }
        const QVariant first = rs.value(0);
        const bool salesOnly = !dbvalue::isNull(first) && dbvalue::toText(first).trimmed() == u"1";
        QString sql = kGoodsList;
        if (salesOnly)
            sql += QStringLiteral(" INNER JOIN VW_ProductMasterData MasterKala ON "
                                  "MasterKala.productCode=ISNULL(V_Merchandise_Filter.forooshCode,0) ");
        sql += QStringLiteral(" ORDER by ForooshCode ");
        datalib::BindComponent(*s.gConnection, dbcKalaID, sql, QStringLiteral("KalaSN"), QStringLiteral("kalaname"),
                               QStringLiteral("ForooshCode"), 3, 3);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), 0);
        try {
            datalib::BindComponent(*s.gConnection, dbcKalaID,
                                   QStringLiteral("Select DISTINCT KalaSN , kalaname , ForooshCode from V_Merchandise_Filter where 1<>1"),
                                   QStringLiteral("KalaSN"), QStringLiteral("kalaname"), QStringLiteral("ForooshCode"), 3, 3);
        } catch (const DbError &) {
            dbcKalaID->setList({});
        }
    }
    if (m_goodsEditor)
        m_goodsEditor->setList(dbcKalaID->list());
}

void Frm_ORRequests_Tanzim::CloseRequestRow()
{
    if (m_rows->DataRows() == 0) {
        core::TemplateMsgBox(kNoRows, kRefusalFlags, kErrorTitle);
        return;
    }
    const QVariant state = headerValue("Vaziat");
    if (preparation::isBlank(state) || preparation::codeOf(state) != 4) {
        core::TemplateMsgBox(kNotApproved, kRefusalFlags, kErrorTitle);
        return;
    }
    if (core::TemplateMsgBox(QStringLiteral("آيا اين رديف درخواست بسته شود ؟"), kQuestionFlags, QStringLiteral("بستن درخواست")) !=
        os::MbResultYes)
        return;
    try {
        core::session().gConnection->CallSP(QStringLiteral("_sp_Close_MojavezHa"),
                                            {datalib::SpArg::in((*m_rows)(QStringLiteral("MojavezHaSN")), DbType::Decimal),
                                             datalib::SpArg::in(1, DbType::Int16)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kRefusalFlags, kErrorTitle);
    }
    m_rows->FetchCurRecord();
}

// ---- the stage buttons ----------------------------------------------------------------------

bool Frm_ORRequests_Tanzim::requestHasRows()
{
    if (m_rows && m_rows->DataRows() > 0)
        return true;
    core::TemplateMsgBox(kNoRows, kRefusalFlags, kErrorTitle);
    return false;
}

bool Frm_ORRequests_Tanzim::askStage(const QString &question, const QString &title)
{
    return core::TemplateMsgBox(question, kQuestionFlags, title) == os::MbResultYes;
}

bool Frm_ORRequests_Tanzim::rowsWithoutPriceAllowed()
{
    core::SessionState &s = core::session();
    const datalib::Recordset rs =
        s.gConnection->Execute(QStringLiteral("select PrefVarCharValue from Preferences where PreferenceKey='MojavezKalaPrice'"));
    if (rs.eof())
        return true;
    // The unit as the header shows it: its name, not its key.
    const QString unit = m_header->Fields()(QStringLiteral("DepID")).Text();
    // The unit's text inside the listed units, letter case exact; the data rows only, never
    // the grid's row for entering a new one.
    if (!dbvalue::toText(rs.value(0)).contains(unit, Qt::CaseSensitive))
        return true;
    const datalib::FlexGrid *grid = m_rows->FlexGrid();
    const int priceColumn = grid->ColIndex(QStringLiteral("price1"));
    const qint64 dataRows = m_rows->DataRows();
    for (qint64 r = 0; r < dataRows; ++r) {
        if (priceColumn >= 0 && !grid->TextMatrix(grid->FixedRows() + int(r), priceColumn).isEmpty())
            continue;
        if (core::TemplateMsgBox(kPriceQuestion, os::MbYesNo, windowTitle()) == os::MbResultNo)
            return false;
    }
    return true;
}

void Frm_ORRequests_Tanzim::changeState(qint16 newState, const QString *reason)
{
    core::SessionState &s = core::session();
    qint32 user = s.gUserID;
    QString reasonText = reason ? *reason : QString();
    const QVariant current = headerValue("Vaziat");
    QList<datalib::SpArg> args{datalib::SpArg::in(headerValue("MojavezSN"), DbType::Decimal), datalib::SpArg::inOut(user),
                               datalib::SpArg::in(storedToday(), DbType::Text), datalib::SpArg::in(newState, DbType::Int16),
                               datalib::SpArg::in(preparation::isBlank(current) ? QVariant() : QVariant(preparation::codeOf(current)), DbType::Int16)};
    if (reason)
        args << datalib::SpArg::inOut(reasonText);
    try {
        s.gConnection->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"), args);
    } catch (const DbError &e) {
        // Another session may have moved the request first: say so, then show what is stored.
        core::TemplateMsgBox(e.message(), kRefusalFlags, kErrorTitle);
    }
    reread();
}

void Frm_ORRequests_Tanzim::reread()
{
    m_header->FetchCurRecord();
    m_rows->Refresh(false, false);
}

void Frm_ORRequests_Tanzim::CmdTanzim_Click()
{
    if (!requestHasRows() || !askStage(QStringLiteral("آيا درخواست براي تاييد ارسال گردد ؟"), QStringLiteral("تاييد درخواست")))
        return;
    if (!rowsWithoutPriceAllowed())
        return;
    changeState(1, nullptr);
}

void Frm_ORRequests_Tanzim::cmdTaeed_Click()
{
    if (!requestHasRows() || !askStage(QStringLiteral("آيا درخواست تاييد شود ؟"), QStringLiteral("تاييد درخواست")))
        return;
    changeState(2, nullptr);
}

void Frm_ORRequests_Tanzim::cmdTasvib_Click()
{
    // No stock check and no final number here: the approval screen's own command does both.
    if (!requestHasRows() || !askStage(QStringLiteral("آيا درخواست تصويب شود ؟"), QStringLiteral("تصويب درخواست")))
        return;
    changeState(4, nullptr);
}

void Frm_ORRequests_Tanzim::cmdEbtal_Click()
{
    if (!requestHasRows() || !askStage(QStringLiteral("آيا درخواست باطل شود ؟"), QStringLiteral("ابطال درخواست")))
        return;
    // A cancelled box gives an empty reason, and the void still goes on.
    const QString reason = core::TemplateInputBox(kVoidReasonPrompt, QStringLiteral("ابطال درخواست"));
    changeState(6, &reason);
}

void Frm_ORRequests_Tanzim::SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    permits::SetMojavezDarkhast(MojavezSN, Vaziat);
}

void Frm_ORRequests_Tanzim::rowsCommand(int command, bool &cancel)
{
    switch (command) {
    case CmdSave: {
        // The approved count starts as the requested one; approval may lower it later.
        m_rows->Fields()(QStringLiteral("TedadTasvib")).setValue((*m_rows)(QStringLiteral("Tedad")));
        if (dbvalue::toText((*m_rows)(QStringLiteral("forooshcode"))).isEmpty()) {
            core::TemplateMsgBox(kNoGoods, 1048592, kErrorTitle);
            cancel = true;
        }
        break;
    }
    case datalib::CmdPrint: {
        // The request is printed whole, not the grid.
        m_rows->IgnoreDefaultAction();
        const QVariant state = headerValue("Vaziat");
        SetMojavezDarkhast(headerValue("MojavezSN"), qint16(preparation::isBlank(state) ? 0 : preparation::codeOf(state)));
        break;
    }
    default:
        break;
    }
}

void Frm_ORRequests_Tanzim::setListCondition()
{
    // Requests of the user's issuing units (any role row of the user), dated from the
    // from-date to today. Today is compared as a day, not as the calendar's eight-digit
    // text, which would let every later six-digit date in.
    QString from = m_fromDate ? m_fromDate->Value() : QString();
    shamsi::StoredCondition dates;
    try {
        dates = datalib::dateRangeCondition(QStringLiteral("tMojavez.Date"), from, storedToday());
    } catch (const shamsi::DateError &) {
        dates = datalib::dateRangeCondition(QStringLiteral("tMojavez.Date"), QString(), storedToday());
    }
    QVariantList params = dates.params;
    params << core::session().gUserID;
    m_header->setSQLWhere(QStringLiteral(" 1=1  AND (") + dates.sql +
                              QStringLiteral(") AND tmojavez.DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = ?)"
                                             " And OR_Mojavez Is Not Null "),
                          params);
}

void Frm_ORRequests_Tanzim::setRequestComboCondition()
{
    // Internal requests dated from the from-date on that no permit or request names yet.
    shamsi::StoredCondition dates;
    try {
        dates = datalib::dateRangeCondition(QStringLiteral("v_Darkhast_11.Date"), m_fromDate->Value(), QString());
    } catch (const shamsi::DateError &) {
        dates = shamsi::StoredCondition{QStringLiteral("1=1"), {}};
    }
    m_header->Fields()(QStringLiteral("DarkhastID"))
        .setComboWhereCondition(QStringLiteral("(") + dates.sql +
                                    QStringLiteral(") AND DarkhastSn Not In(Select isnull(DarkhastID,-1) from tMojavez)"),
                                dates.params);
}

void Frm_ORRequests_Tanzim::cmdFilter_Click()
{
    if (!m_header || !m_fromDate)
        return;
    setListCondition();
    setRequestComboCondition();
    m_header->Refresh(false, false);
    m_header->Fields()(QStringLiteral("DarkhastID")).RefreshCombo();
}

QVariant Frm_ORRequests_Tanzim::headerValue(const char *field) const
{
    return m_header ? (*m_header)(QString::fromLatin1(field)) : QVariant();
}

void Frm_ORRequests_Tanzim::showFailure(const QString &message)
{
    os::messageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

// ---- the record shown -----------------------------------------------------------------------

void Frm_ORRequests_Tanzim::headerShown(bool fetched)
{
    // A new request not yet saved has no stage to pass: the buttons of the request shown
    // before it would act on that one.
    for (QPushButton *b : {CmdTanzim, cmdTaeed, cmdTasvib, cmdEbtal})
        b->setEnabled(false);
    if (!fetched)
        return;
    core::SessionState &s = core::session();
    const QVariant stateValue = headerValue("Vaziat");
    const qint64 state = preparation::isBlank(stateValue) ? 0 : preparation::codeOf(stateValue);
    const QVariant preparerValue = headerValue("TanzimKonandehID");
    const bool preparer = !preparation::isBlank(preparerValue) && preparation::codeOf(preparerValue) == s.gUserID;
    const QVariant vemak = headerValue("FVemakID");
    if (!preparation::isBlank(vemak)) {
        bool prepare = false, confirm = false, approve = false, fourth = false;
        try {
            qint32 user = s.gUserID;
            s.gConnection->CallSP(QStringLiteral("_sp_GetDastresiDarkhast2"),
                                  {datalib::SpArg::inOut(user), datalib::SpArg::in(vemak, DbType::Decimal),
                                   datalib::SpArg::in(headerValue("NoeVemakID"), DbType::Decimal),
                                   datalib::SpArg::in(headerValue("TarakoneshID"), DbType::Int32), datalib::SpArg::out(prepare),
                                   datalib::SpArg::out(confirm), datalib::SpArg::out(approve), datalib::SpArg::out(fourth)});
        } catch (const DbError &) {
            // The flags stay false: nothing beyond what the roles allow is offered.
        }
        CmdTanzim->setEnabled(preparer && state < 1 && prepare);
        cmdTaeed->setEnabled(state == 1 && confirm);
        cmdTasvib->setEnabled((state == 1 || state == 2) && approve);
        cmdEbtal->setEnabled((state == 1 || state == 2) && approve);
    } else {
        // Without a source warehouse there are no roles to send by.
        CmdTanzim->setEnabled(false);
    }
    const bool open = state < 1 && preparer;
    m_header->setCommandEnabled(CmdEdit, open && session::HasAccess(kHeaderTable, session::RightUpdate));
    m_header->setCommandEnabled(CmdDelete, open && session::HasAccess(kHeaderTable, session::RightDelete));
    m_rows->setCommandEnabled(CmdNew, open && session::HasAccess(kRowsTable, session::RightInsert));
    m_rows->setCommandEnabled(CmdEdit, open && session::HasAccess(kRowsTable, session::RightUpdate));
    m_rows->setCommandEnabled(CmdDelete, open && session::HasAccess(kRowsTable, session::RightDelete));
    const QVariant tarakonesh = headerValue("TarakoneshID");
    if (!preparation::isBlank(tarakonesh))
        ShowTransactionControls(preparation::codeOf(tarakonesh), vemak, headerValue("NoeVemakID"), preparation::codeOf(tarakonesh), true);
    const std::optional<Decimal> type = preparation::keyOf(headerValue("NoeVemakID"));
    if (type && *type == kCartonType)
        lblSarjam->setText(kCartonTotal + u'\n' + SumApprovedCount().toString() + QStringLiteral(" عدد "));
    else
        lblSarjam->setText(QString());
}

Decimal Frm_ORRequests_Tanzim::SumApprovedCount() const
{
    const QVariant key = headerValue("MojavezSN");
    if (preparation::isBlank(key))
        return Decimal();
    const QVariant total = core::session().gConnection->scalar(
        QStringLiteral("SELECT SUM(TedadTasvib) FROM tMojavezHa WHERE MojavezID = ?"), {key});
    return dbvalue::toDecimal(total).value_or(Decimal());
}

// ---- the look-up chain ----------------------------------------------------------------------

void Frm_ORRequests_Tanzim::clearLink(DataCombo *combo, const char *field)
{
    if (combo)
        combo->setBoundText(QVariant());
    if (field && m_header && m_header->State() != 0)
        m_header->Fields()(QString::fromLatin1(field)).setValue(QVariant());
}

void Frm_ORRequests_Tanzim::bindList(DataCombo *combo, const QString &sql, const QVariantList &params, const QString &bound,
                                     const QString &list)
{
    try {
        datalib::BindComponent(*core::session().gConnection, combo, sql, params, bound, list, QString(), 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void Frm_ORRequests_Tanzim::dbcDepID_GotFocus()
{
    clearLink(dbcFVemak, "FVemakID");
    clearLink(dbcDarkhast, nullptr);
}

void Frm_ORRequests_Tanzim::dbcFVemak_GotFocus()
{
    clearLink(DbcTarakonesh, "TarakoneshID");
    clearLink(dbcNoeVemak, "NoeVemakID");
    clearLink(dbcDarkhast, "DarkhastID");
    const std::optional<Decimal> dep = preparation::keyOf(dbcDepID->BoundText());
    if (dep)
        bindList(dbcFVemak,
                 QStringLiteral("Select VemakSn,Dsc from Vw_aVemakOR  Where VemakSn in (") + kPreparerRoles.arg(QStringLiteral("VemakID")) +
                     QStringLiteral(" AND DepID = ?)"),
                 {core::session().gUserID, dbvalue::fromDecimal(*dep)}, QStringLiteral("VemakSn"), QStringLiteral("Dsc"));
    else
        bindList(dbcFVemak, QStringLiteral("Select VemakSn,Dsc from Vw_aVemakOR Where 1<>1"), {}, QStringLiteral("VemakSn"),
                 QStringLiteral("Dsc"));
    clearLink(dbcFVemak, "FVemakID");
}

void Frm_ORRequests_Tanzim::dbcNoeVemak_GotFocus()
{
    clearLink(DbcTarakonesh, "TarakoneshID");
    const std::optional<Decimal> vemak = preparation::keyOf(dbcFVemak->BoundText());
    const std::optional<Decimal> dep = preparation::keyOf(dbcDepID->BoundText());
    if (vemak && dep && dbcFVemak->MatchedWithList())
        bindList(dbcNoeVemak,
                 QStringLiteral("Select * from aNoevemak where NoevemakSn in (") + kPreparerRoles.arg(QStringLiteral("NoeVemakID")) +
                     QStringLiteral(" And VemakID = ? AND DepID = ? ) Order by NoevemakSn "),
                 {core::session().gUserID, dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*dep)},
                 QStringLiteral("NoeVemakSn"), QStringLiteral("Dsc"));
    else
        bindList(dbcNoeVemak, QStringLiteral("Select * from aNoevemak where  1<>1"), {}, QStringLiteral("NoeVemakSn"),
                 QStringLiteral("Dsc"));
    clearLink(dbcNoeVemak, "NoeVemakID");
}

void Frm_ORRequests_Tanzim::DbcTarakonesh_GotFocus()
{
    clearLink(dbcTarafeSanad, "TarafeSanadID");
    clearLink(dbcTVemak, "TvemakID");
    clearLink(dbcDarkhast, "DarkhastID");
    clearLink(Dbc_CustomerCode, nullptr);
    const std::optional<Decimal> vemak = preparation::keyOf(dbcFVemak->BoundText());
    const std::optional<Decimal> type = preparation::keyOf(dbcNoeVemak->BoundText());
    const std::optional<Decimal> dep = preparation::keyOf(dbcDepID->BoundText());
    if (vemak && type && dep)
        bindList(DbcTarakonesh,
                 QStringLiteral("Select TarakoneshID,Dsc from atarakonesh  Where TarakoneshID in ( ") +
                     kPreparerRoles.arg(QStringLiteral("TarakoneshID")) +
                     QStringLiteral(" And VemakID = ? And NoeVemakId = ? AND DepID = ? )"),
                 {core::session().gUserID, dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*type), dbvalue::fromDecimal(*dep)},
                 QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    else
        bindList(DbcTarakonesh, QStringLiteral("Select TarakoneshID,Dsc from atarakonesh Where 1<>1"), {},
                 QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    clearLink(DbcTarakonesh, "TarakoneshID");
}

void Frm_ORRequests_Tanzim::DbcTarakonesh_Change()
{
    const qint32 tarakonesh = preparation::codeOf(DbcTarakonesh->BoundText());
    if (tarakonesh == 0)
        return;
    ShowTransactionControls(tarakonesh, dbcFVemak->BoundText(), dbcNoeVemak->BoundText(), tarakonesh, false);
}

void Frm_ORRequests_Tanzim::DbcTarakonesh_LostFocus()
{
    if (preparation::isBlank(DbcTarakonesh->BoundText()))
        return;
    const qint32 tarakonesh = preparation::codeOf(headerValue("TarakoneshID"));
    ShowTransactionControls(tarakonesh, headerValue("FVemakID"), headerValue("NoeVemakID"), tarakonesh, false);
}

void Frm_ORRequests_Tanzim::dbcDarkhast_GotFocus()
{
    bindList(dbcDarkhast, QStringLiteral("Select DarkhastSn,DarKhastDsc from v_Darkhast  Where 1<>1"), {},
             QStringLiteral("DarkhastSn"), QStringLiteral("DarKhastDsc"));
    const qint32 tarakonesh = preparation::codeOf(headerValue("TarakoneshID"));
    // Without a counterparty there is nothing to offer (the statement would end in "res1f= ").
    const std::optional<Decimal> counterparty = preparation::keyOf(dbcTarafeSanad->BoundText());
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
    if (!receiving || !type || tarakonesh == 0)
        return;
    askRequestQuery(receiving, type, tarakonesh);
    showRequestCombo();
}

void Frm_ORRequests_Tanzim::askRequestQuery(const std::optional<Decimal> &vemak, const std::optional<Decimal> &noeVemak,
                                            qint32 tarakonesh)
{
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
    dbcDarkhast->setVisible(HaveDarkhast != 0);
    Lbldarkhast->setVisible(HaveDarkhast != 0);
}

void Frm_ORRequests_Tanzim::ShowTransactionControls(qint32 tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                                   qint32 tarakoneshForQuery, bool keepCondition)
{
    QList<QWidget *> shown;
    switch (tarakonesh) {
    case 1:
    case 3:
    case 5:
    case 10:
        shown = {TxtFdate, TxtTdate, lblfdate, lbltdate, dbcTarafeSanad, lblTarafeSanad};
        break;
    case 105:
        shown = {dbcTVemak, LblTVemak};
        break;
    case 117:
        shown = {Dbc_CustomerCity, Dbc_CustomerCode, Dbc_CustomerName, LblCustomerName, lblCustomerCode, LblCustomerCity,
                 dbcTarafeSanad, lblTarafeSanad};
        break;
    default:
        shown = {dbcTarafeSanad, lblTarafeSanad};
        break;
    }
    // Each control is set once: hiding one the focus is entering would send the focus on.
    for (QWidget *w : std::initializer_list<QWidget *>{dbcTVemak, dbcTarafeSanad, DcbOr, LblTVemak, lblTarafeSanad,
                                                       Dbc_CustomerCity, Dbc_CustomerCode, Dbc_CustomerName, LblCustomerName,
                                                       lblCustomerCode, LblCustomerCity, LblOr, lblfdate, lbltdate, TxtFdate,
                                                       TxtTdate})
        w->setVisible(shown.contains(w));
    const std::optional<Decimal> vemakKey = preparation::keyOf(vemak);
    const std::optional<Decimal> typeKey = preparation::keyOf(noeVemak);
    const int state = m_header ? m_header->State() : 0;
    if (!keepCondition && !dbcTarafeSanad->isHidden() && (state == 1 || state == 2)) {
        datalib::DvField &counterparty = m_header->Fields()(QStringLiteral("TarafeSanadID"));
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
        counterparty.RefreshCombo();
    }
    if (vemakKey && typeKey) {
        askRequestQuery(vemakKey, typeKey, tarakoneshForQuery);
        showRequestCombo();
    } else {
        // No warehouse to ask about: the request combo follows the last answer.
        showRequestCombo();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{LblTVemak, lblTarafeSanad, Lbldarkhast, lblfdate, lbltdate, TxtFdate, TxtTdate})
        w->update();
}

void Frm_ORRequests_Tanzim::BindFromVemakCombo(bool flag)
{
    if (!flag)
        return;
    bindList(dbcFVemak,
             QStringLiteral("Select VemakSn,Dsc from Vw_aVemakOR  Where VemakSn in ( Select Distinct VemakID from tDastresiDarkhast "
                            "Where UserId = ?)"),
             {core::session().gUserID}, QStringLiteral("VemakSn"), QStringLiteral("Dsc"));
}

// ---- the header commands --------------------------------------------------------------------

void Frm_ORRequests_Tanzim::setIssuingUnitCondition(bool preparerRolesOnly)
{
    preparation::limitUnitsToPreparerRoles(m_header->Fields()(QStringLiteral("DepID")), preparerRolesOnly);
}

void Frm_ORRequests_Tanzim::enableChainCombos(bool on)
{
    preparation::openHeaderChain({dbcFVemak, dbcTVemak, DbcTarakonesh, dbcNoeVemak, dbcDepID, dbcDarkhast}, on);
}

void Frm_ORRequests_Tanzim::headerCommand(int command, bool &cancel)
{
    m_savingNew = false;
    switch (command) {
    case CmdNew:
        setIssuingUnitCondition(true);
        enableChainCombos(true);
        ShowTransactionControls(0, QVariant(), QVariant(), 0, false);
        break;
    case CmdEdit:
        setIssuingUnitCondition(true);
        enableChainCombos(false);
        break;
    case CmdSave:
        if (!saveChecks()) {
            cancel = true;
            return;
        }
        if (m_header->State() == 1) {
            if (!numberNewRequest()) {
                cancel = true;
                return;
            }
            m_savingNew = true;
        }
        break;
    case CmdAbort:
        setIssuingUnitCondition(false);
        break;
    default:
        break;
    }
}

bool Frm_ORRequests_Tanzim::saveChecks()
{
    bool ok = true;
    if (preparation::isBlank(headerValue("FVemakID"))) {
        core::TemplateMsgBox(kNoVemak, kCheckFlags, kErrorTitle);
        ok = false;
    }
    if (preparation::isBlank(headerValue("NoeVemakID"))) {
        core::TemplateMsgBox(kNoNoeVemak, kCheckFlags, kErrorTitle);
        ok = false;
    }
    if (preparation::isBlank(headerValue("TarakoneshID"))) {
        core::TemplateMsgBox(kNoTarakonesh, kCheckFlags, kErrorTitle);
        ok = false;
    }
    if (preparation::isBlank(dbcTarafeSanad->BoundText()) && preparation::isBlank(dbcTVemak->BoundText())) {
        core::TemplateMsgBox(kNoDestination, 0);
        ok = false;
    }
    if (!preparation::dateWindowComplete(*m_header, TxtFdate, TxtTdate))
        ok = false;
    return ok;
}

std::optional<qint64> Frm_ORRequests_Tanzim::branchOffset(const QString &branchCode)
{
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
    RequestBranchCode.clear();
    const datalib::Recordset rs = s.gConnection->Execute(
        QStringLiteral("select PrefvarcharValue from PReferences WHERE PReferenceKey = 'CreateRequestNO'  AND PrefInt1Value=1 AND "
                       "PrefState=1 "));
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
    QString number;
    try {
        number = preparation::nextNumber(seed, headerValue("FVemakID"), headerValue("NoeVemakID"), headerValue("TarakoneshID"));
    } catch (const DbError &e) {
        showFailure(e.message());
        return false;
    }
    if (number.isEmpty()) {
        core::TemplateMsgBox(kNoNumber, kCheckFlags, kErrorTitle);
        return false;
    }
    m_header->Fields()(QStringLiteral("MojavezNo")).setValue(number);
    txtDarkhastNO->setText(number);
    setIssuingUnitCondition(false);
    m_header->Fields()(QStringLiteral("Vaziat")).setValue(0);
    return true;
}

void Frm_ORRequests_Tanzim::headerAfterCommand(int command)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool savedNew = command == CmdSave && m_savingNew;
    m_savingNew = false;
    if (savedNew && !preparation::isBlank(headerValue("DarkhastID"))) {
        try {
            qint32 user = core::session().gUserID;
            core::session().gConnection->CallSP(QStringLiteral("dbo.sp_tmojavezha_insert"),
                                                {datalib::SpArg::in(headerValue("MojavezSn"), DbType::Decimal),
                                                 datalib::SpArg::in(headerValue("DarkhastID"), DbType::Decimal),
                                                 datalib::SpArg::inOut(user)});
        } catch (const DbError &e) {
            QApplication::restoreOverrideCursor();
            showFailure(e.message());
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ClearHeaderComboFilters();
        m_header->FetchCurRecord();
        m_rows->Refresh(true, false);
    } else if (command == CmdSave || command == CmdAbort) {
        ClearHeaderComboFilters();
        m_header->FetchCurRecord();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{dbcFVemak, DbcTarakonesh, dbcNoeVemak})
            w->update();
    }
    // The view sets its controls' state as it enters the command; the chain's combos follow
    // the command after that.
    if (command == CmdNew || command == CmdEdit)
        enableChainCombos(command == CmdNew);
    // The OR flag of a new request: 1 exactly when the user holds every right on "Chk_OR".
    // Written while the new row is being entered, so it is stored with it.
    if (command == CmdNew) {
        m_header->Fields()(QStringLiteral("OR_MOjavez")).setValue(session::GetAccessRight(kOrAccess) == 15 ? 1 : 0);
        // Today as the request is begun, not as the window was opened.
        m_header->Fields()(QStringLiteral("Date")).setValue(storedToday());
    }
    QApplication::restoreOverrideCursor();
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void Frm_ORRequests_Tanzim::ClearHeaderComboFilters()
{
    const char *const fields[] = {"FVemakID", "NoeVemakID", "TarafeSanadID", "TarakoneshID"};
    for (const char *name : fields)
        m_header->Fields()(QString::fromLatin1(name)).setComboWhereCondition(QString());
    for (const char *name : fields)
        m_header->Fields()(QString::fromLatin1(name)).RefreshCombo(3, 3);
}

void Frm_ORRequests_Tanzim::unloadMore()
{
    if (m_fromDate)
        m_fromDate->Done();
    m_rows = nullptr;
    m_header = nullptr;
}

}  // namespace vemak::permits
