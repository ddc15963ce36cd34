/*
 * A tabbed editor of the base code tables, served by one data view that is reconfigured whenever
 * the tab shown changes. Each tab is described by a TabSpec, found through a code made from the
 * main and sub tab indexes. configure turns that spec's joins and fields into the data view's
 * columns, rights, locks and defaults. The data view's events then run the rules of each tab: the
 * uniqueness text on save, the warehouse code lock, the locks on the counterparties' finance
 * codes, and a change log built from snapshots of the tab's log fields taken before and after the
 * write. Tab clicks only take effect once Form_Load has made the data view.
 */
#include "basedata/frmCodes.h"

#include "basedata/GoodsScreens.h"
#include "basedata/NormalizeText.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "mainwindow/OneWindow.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/AuditLog.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using session::GetAccessRight;

namespace {

// How a field of a tab is declared beyond its text, kind and caption.
enum class Role {
    Plain,
    Key,         // option gSNOption, default 0.101
    Hidden,      // option 1
    Date,        // option 2
    WorkDate,    // option 2, default the working Shamsi date
    FrameBase1,  // option base 1, default 1
    FrameBase0,  // option base 0, default 0
    GoodsUser,   // shown only with all rights on "aKala_UserID_Name"
    Creator,     // shown only with all rights on "Sys_aTarafeSanad"; default the user
    Editor,      // shown only with all rights on "Sys_aTarafeSanad"
    LockedCode,  // editable in a new row only, as the screen allows it
};

// One column of a tab. The expression goes to the data view as written, including forms such as a
// column followed by -> and a joined column, or an alias after AS.
struct TabField {
    const char *expression;
    const char *kind;     // nullptr: no control kind
    const char *caption;  // set by the tab; nullptr: the caption declared on the connection
    Role role;
};

// A join of kind 1 from the tab's table.
struct TabJoin {
    // The joined table or view; leftField is the column of the tab's own table, and rightField the
    // joined column it must equal.
    const char *right;
    const char *leftField;
    const char *rightField;
};

// These columns are only shown: the goods tab's spec has no rights name and is not editable. Their
// frame kinds with base 1 store 1 for the frame's first option.
const TabField kGoodsFields[] = {
    {"KalaSN", nullptr, nullptr, Role::Key},
    {"KalaCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"VahedeSanjeshID", "DataCombo", nullptr, Role::Plain},
    {"GorooheKalaID", "DataCombo", nullptr, Role::Plain},
    {"NoeKalaID", "DataCombo", nullptr, Role::Plain},
    {"NoeMahsoolID", "DataCombo", nullptr, Role::Plain},
    {"NoeAmaliat", "Frame (عادي,براساس تاريخ مصرف)", nullptr, Role::FrameBase1},
    {"Moshakhasat", "TextBox", nullptr, Role::Plain},
    {"ManbaeTahiyeh", "Frame(داخلي,خارجي,هردو)", nullptr, Role::FrameBase1},
    {"IsActive", "Frame(فعال,غيرفعال موقت,غيرفعال نهايي)", nullptr, Role::FrameBase1},
    {"st1", "", nullptr, Role::FrameBase0},
    {"st2", "TextBox", nullptr, Role::Plain},
    {"DateEjad", "Text <Disabled>", nullptr, Role::WorkDate},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
    {"UserID_Name", nullptr, nullptr, Role::GoodsUser},
};
const TabField kGoodsGroupsFields[] = {
    {"GorooheKalaSN", nullptr, nullptr, Role::Key},
    {"GorooheKalaCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"GrpKalaAccDetails", "textbox", "تفصيلي - جامع مالي", Role::Plain},
    {"GrpKalaAccDetails->ACC_DET_DESC  AS ACC_DET_CODE2", "DataCombo<Disabled>", "شرح کد تفصيلي جامع مالي", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
    {"ICINO", "TextBox", nullptr, Role::Plain},
};
const TabField kGoodsKindsFields[] = {
    {"NoeKalaSN", nullptr, nullptr, Role::Key},
    {"NoeKalaCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"NoeKalaType->Vw_NoekalaType.Typedsc", "DataCombo", "ماهيت نوع کالا", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};
const TabField kProductKindsFields[] = {
    {"NoeMahsoolSN", nullptr, nullptr, Role::Key},
    {"NoeMahsoolCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"NoeMahsoolAccDetails", "textbox", "تفصيلي - جامع مالي", Role::Plain},
    {"NoeMahsoolAccDetails->ACC_DET_DESC  AS ACC_DET_CODE2", "DataCombo<Disabled>", "شرح کد تفصيلي جامع مالي", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};
const TabField kUnitsFields[] = {
    {"VahedeSanjeshSN", nullptr, nullptr, Role::Key},
    {"VahedeSanjeshCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};
const TabField kOrderingParametersFields[] = {
    {"SefareshParamSN", nullptr, nullptr, Role::Key},
    {"KalaID", "TextBox", nullptr, Role::Plain},
    {"KalaID as KalaID2", "DataCombo", nullptr, Role::Plain},
    {"SefareshDate", "TextBox", nullptr, Role::Date},
    {"Etminan", "TextBox", nullptr, Role::Plain},
    {"MojoodiMin", "TextBox", nullptr, Role::Plain},
    {"SefareshPoint", "TextBox", nullptr, Role::Plain},
    {"MojoodiMax", "TextBox", nullptr, Role::Plain},
    {"SefareshOpt", "TextBox", nullptr, Role::Plain},
};
// The warehouse columns other than the code carry disabled kinds and can only be read. The code is
// opened for typing in a new row only, by DataView_AfterCommandClick.
const TabField kWarehousesFields[] = {
    {"VemakSN", nullptr, nullptr, Role::Key},
    // Its kind would close the code for good; the lock closes it except in a new row.
    {"VemakCode", "TextBox", nullptr, Role::LockedCode},
    {"Dsc", "TextBox <DISABLED>", nullptr, Role::Plain},
    {"Identifier", "TextBox <DISABLED>", nullptr, Role::Hidden},
    {"Address", "TextBox <DISABLED>", nullptr, Role::Plain},
    {"TarafeSanadID", "DataCombo", nullptr, Role::Plain},
    {"InvAccDetails", "textbox", "تفصيلي - جامع مالي", Role::Plain},
    {"InvAccDetails->ACC_DET_DESC  AS ACC_DET_CODE2", "DataCombo<Disabled>", "شرح کد تفصيلي جامع مالي", Role::Plain},
    {"IsActive->VemakIsActivedsc", "DataCombo <DISABLED>", "فعال", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};
// KalaCheck is shown as a check box, but DataView_CommandClick turns it into -1 or 0 before each
// save of this tab.
const TabField kWarehouseTypesFields[] = {
    {"NoeVemakSN", nullptr, nullptr, Role::Key},
    {"NoeVemakCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"InvTypeAccDetails", "textbox", "تفصيلي - جامع مالي", Role::Plain},
    {"InvTypeAccDetails->ACC_DET_DESC  AS ACC_DET_CODE2", "DataCombo<Disabled>", "شرح کد تفصيلي جامع مالي", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
    {"KalaCheck", "CheckBox", nullptr, Role::Plain},
};
const TabField kWasteKindsFields[] = {
    {"NoeZayeatSN", nullptr, nullptr, Role::Key},
    {"NoeZayeatCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};
// IUserId and UUserId are hidden unless the user holds all rights on Sys_aTarafeSanad. IUserId
// defaults to the user, and UUserId is set on each edit.
const TabField kCounterpartiesFields[] = {
    {"TarafeSanadSN", nullptr, nullptr, Role::Key},
    {"TarafeSanadCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"IsVahedeSherkat", "CheckBox (واحد شركت)", nullptr, Role::Plain},
    {"IsForooshandeh", "CheckBox (فروشنده)", nullptr, Role::Plain},
    {"IsTabadol", "CheckBox (تبادل)", nullptr, Role::Plain},
    {"IsMoshtari", "CheckBox (مشتري)", nullptr, Role::Plain},
    {"ISForExport", "CheckBox (صادراتي)", nullptr, Role::Plain},
    {"IsProjeh", "CheckBox (فعال)", nullptr, Role::Plain},
    {"NoeVahedID", "DataCombo", nullptr, Role::Plain},
    {"AgentCode", "TextBox", "کدمعين", Role::Plain},
    {"ACC_DET_CODE", "TextBox", "کد تفصيلي", Role::Plain},
    {"ACC_DET_CODE->ACC_DET_DESC  AS ACC_DET_CODE2", "DataCombo<Disabled>", "شرح کد تفصيلي", Role::Plain},
    {"Cost_CODE->Cost_CODEDsc AS Cost_CODE", "DataCombo", "کد مرکز ارزش", Role::Plain},
    {"PartyAccDetails", "textbox", "تفصيلي - جامع مالي", Role::Plain},
    {"PartyAccDetails->ACC_DET_DESC  AS ACC_DET_CODE3", "DataCombo<Disabled>", "شرح کد تفصيلي جامع مالي", Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
    {"AddressDaftar", "TextBox", nullptr, Role::Plain},
    {"AddressKarkhaneh", "TextBox", nullptr, Role::Plain},
    {"Masool", "TextBox", nullptr, Role::Plain},
    {"Telephone", "TextBox", nullptr, Role::Plain},
    {"Fax", "TextBox", nullptr, Role::Plain},
    {"Mobile", "TextBox", nullptr, Role::Plain},
    {"NationalId", "Textbox", "شناسه ملي", Role::Plain},
    {"RegistrationNo", "Textbox", "شماره ثبت", Role::Plain},
    {"EconomicCode", "Textbox", "کد اقتصادي", Role::Plain},
    {"IUserId", nullptr, nullptr, Role::Creator},
    {"UUserId", nullptr, nullptr, Role::Editor},
};
const TabField kUnitTypesFields[] = {
    {"NoeVahedSN", nullptr, nullptr, Role::Key},
    {"NoeVahedCode", "TextBox", nullptr, Role::Plain},
    {"Dsc", "TextBox", nullptr, Role::Plain},
    {"Unqstr", nullptr, nullptr, Role::Hidden},
};

// Each join is added as kind 1 from the tab's own table. The warehouses and the counterparties add
// theirs before setting the rights mask, as their TabSpec asks.
const TabJoin kGoodsGroupsJoins[] = {{"VW_MDAccDetails", "GrpKalaAccDetails", "ACC_DET_CODE"}};
const TabJoin kGoodsKindsJoins[] = {{"Vw_NoekalaType", "NoeKalaType", "ID"}};
const TabJoin kProductKindsJoins[] = {{"VW_MDAccDetails", "NoeMahsoolAccDetails", "ACC_DET_CODE"}};
const TabJoin kWarehousesJoins[] = {{"V_aVemakIsActive", "IsActive", "VemakIsActiveId"},
                                    {"VW_MDAccDetails", "InvAccDetails", "ACC_DET_CODE"}};
const TabJoin kWarehouseTypesJoins[] = {{"VW_MDAccDetails", "InvTypeAccDetails", "ACC_DET_CODE"}};
const TabJoin kCounterpartiesJoins[] = {{"v_AccDetails", "ACC_DET_CODE", "ACC_DET_CODE"},
                                        {"v_costcenter", "Cost_CODE", "Cost_CODE"},
                                        {"VW_MDAccDetails", "PartyAccDetails", "ACC_DET_CODE"}};

// The separator both between the names of a tab's log list and between the values of the snapshots
// made from it.
const QString kSeparator = QStringLiteral("<~>");

// Any non-zero key counts as set, so a flag stored as 1 and one stored as -1 both read as ticked.
bool isSet(const QVariant &flag)
{
    return !keyNumber(flag).isZero();
}

QString latin(const char *name)
{
    return QString::fromLatin1(name);
}

// A page of a tab control with a layout for what it holds.
QWidget *addPage(QTabWidget *tabs, const QString &caption)
{
    // The page gets a vertical layout so that later code can add to it through page->layout(), as
    // the constructor and PlaceGridOverTab do.
    auto *page = new QWidget(tabs);
    new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

}  // namespace

// One tab of the screen. Its code is the main tab index times 16 plus the sub tab index. An
// editable tab gets its Unqstr written from Dsc on every save. logFieldNames is the
// separator-joined list that the change log snapshots read.
struct frmCodes::TabSpec {
    qint16 code;
    const char *table;
    const char *rightsName;  // nullptr: view only
    bool joinsFirst;         // the joins come before the rights mask
    std::span<const TabJoin> joins;
    std::span<const TabField> fields;
    const char *logFieldNames;
    bool editable;
};

namespace {

// Every name in this list ends with the separator, so the counterparties' snapshots also end with
// one after their last value.
const char kCounterpartyLog[] = "TarafeSanadSN<~>TarafeSanadCode<~>Dsc<~>IsVahedeSherkat<~>IsForooshandeh<~>IsTabadol<~>"
                                "IsMoshtari<~>IsProjeh<~>NoeVahedID<~>";

}  // namespace

// A linear search of a static table in which only the code is matched. A code without an entry
// gives nullptr, which SetupTabView treats as a tab it cannot open.
const frmCodes::TabSpec *frmCodes::tabSpec(qint16 code)
{
    static const TabSpec tabs[] = {
        {kGoods, "aKala", nullptr, false, {}, kGoodsFields, "", false},
        {kGoodsGroups, "aGorooheKala", "aGorooheKala", false, kGoodsGroupsJoins, kGoodsGroupsFields,
         "GorooheKalaSN<~>GorooheKalaCode<~>Dsc<~>ICINO<~>", true},
        {kGoodsKinds, "aNoeKala", "aNoeKala", false, kGoodsKindsJoins, kGoodsKindsFields, "NoeKalaSN<~>NoeKalaCode<~>Dsc<~>",
         true},
        {kProductKinds, "aNoeMahsool", "aNoeMahsool", false, kProductKindsJoins, kProductKindsFields,
         "NoeMahsoolSN<~>NoeMahsoolCode<~>Dsc<~>", true},
        {kUnits, "aVahedeSanjesh", "aVahedeSanjesh", false, {}, kUnitsFields, "VahedeSanjeshSN<~>VahedeSanjeshCode<~>Dsc<~>",
         true},
        {kOrderingParameters, "aSefareshParam", nullptr, false, {}, kOrderingParametersFields, "", false},
        {kWarehouses, "aVemak", "aVemak", true, kWarehousesJoins, kWarehousesFields,
         "VemakSN<~>VemakCode<~>Dsc<~>Identifier<~>Address", true},
        {kWarehouseTypes, "aNoeVemak", "aNoeVemak", false, kWarehouseTypesJoins, kWarehouseTypesFields,
         "NoeVemakSN<~>NoeVemakCode<~>Dsc<~>", true},
        {kWasteKinds, "aNoeZayeat", "aNoeZayeat", false, {}, kWasteKindsFields, "NoeZayeatSN<~>NoeZayeatCode<~>Dsc<~>", true},
        {kCounterparties, "aTarafeSanad", "aTarafeSanad", true, kCounterpartiesJoins, kCounterpartiesFields, kCounterpartyLog,
         true},
        {kUnitTypes, "aNoeVahed", "aNoeVahed", false, {}, kUnitTypesFields, "NoeVahedSN<~>NoeVahedCode<~>Dsc<~>", true},
    };
    for (const TabSpec &tab : tabs) {
        if (tab.code == code)
            return &tab;
    }
    return nullptr;
}

frmCodes::frmCodes()
{
    setObjectName(QStringLiteral("frmCodes"));
    setWindowTitle(QStringLiteral("اطلاعات پايه"));
    setLayoutDirection(Qt::RightToLeft);

    sstBase = core::named<QTabWidget>(this, "sstBase");
    QWidget *goodsPage = addPage(sstBase, QStringLiteral("كالا "));
    QWidget *warehousesPage = addPage(sstBase, QStringLiteral("وماک"));
    QWidget *counterpartiesPage = addPage(sstBase, QStringLiteral("طرف حساب"));

    sstKala = core::named<QTabWidget>(goodsPage, "sstKala");
    goodsPage->layout()->addWidget(sstKala);
    QWidget *goodsListPage = addPage(sstKala, QStringLiteral("كالا "));
    addPage(sstKala, QStringLiteral("گروه كالا "));
    addPage(sstKala, QStringLiteral("نوع كالا "));
    addPage(sstKala, QStringLiteral("نوع محصول"));
    addPage(sstKala, QStringLiteral("واحد سنجش"));
    addPage(sstKala, QStringLiteral("پارامترهاي سفارش"));

    sstVemak = core::named<QTabWidget>(warehousesPage, "sstVemak");
    warehousesPage->layout()->addWidget(sstVemak);
    addPage(sstVemak, QStringLiteral("وماک"));
    addPage(sstVemak, QStringLiteral("نوع وماک"));
    addPage(sstVemak, QStringLiteral("نوع ضايعات"));

    sstTarafeSanad = core::named<QTabWidget>(counterpartiesPage, "sstTarafeSanad");
    counterpartiesPage->layout()->addWidget(sstTarafeSanad);
    QWidget *counterpartyListPage = addPage(sstTarafeSanad, QStringLiteral("طرف حساب"));
    addPage(sstTarafeSanad, QStringLiteral("نوع واحد شركت"));
    // The contractor button sits on the counterparty list page and acts only while the
    // counterparties tab is set up; see Command1_Click.
    Command1 = core::named<QPushButton>(counterpartyListPage, "Command1", QStringLiteral("پيمانكار"));
    auto *contractorRow = new QHBoxLayout;
    contractorRow->addWidget(Command1);
    contractorRow->addStretch(1);
    static_cast<QVBoxLayout *>(counterpartyListPage->layout())->addLayout(contractorRow);

    picGrid = core::named<QWidget>(this, "picGrid");
    picGridDtl = core::named<QWidget>(goodsListPage, "picGridDtl");
    goodsListPage->layout()->addWidget(picGridDtl);
    fraVaziyat = core::optionFrame(picGridDtl, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("فعال"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("غير فعال موقت"));
    opnVaziyat3 = core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("غير فعال نهايي"));
    fraNoeAmaliat = core::optionFrame(picGridDtl, "fraNoeAmaliat", QStringLiteral("نوع عمليات"));
    opnNoeAmaliat0 = core::addOption(fraNoeAmaliat, "opnNoeAmaliat0", QStringLiteral("عادي"));
    opnNoeAmaliat1 = core::addOption(fraNoeAmaliat, "opnNoeAmaliat1", QStringLiteral("براساس تاريخ مصرف"));
    FraManbaeTahiyeh = core::optionFrame(picGridDtl, "FraManbaeTahiyeh", QStringLiteral("منبع تهيه"));
    opnManbaeTahiyeh1 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh1", QStringLiteral("داخلي"));
    opnManbaeTahiyeh2 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh2", QStringLiteral("خارجي"));
    opnManbaeTahiyeh3 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh3", QStringLiteral("هر دو"));
    frmAmval = core::optionFrame(picGridDtl, "frmAmval", QStringLiteral("اموالي"));
    OptYes = core::addOption(frmAmval, "OptYes", QStringLiteral("بله"));
    OptNo = core::addOption(frmAmval, "OptNo", QStringLiteral("خير"));
    // picGridDtl holds the four option frames side by side. They show the state of the current
    // goods row and take no input.
    auto *frames = new QHBoxLayout(picGridDtl);
    for (QGroupBox *frame : {fraVaziyat, fraNoeAmaliat, FraManbaeTahiyeh, frmAmval})
        frames->addWidget(frame);
    // The tab order each option button keeps with it, in the order the goods tab gives it.
    int tag = 0;
    // Tags 1 to 10 follow the order of this list. applyOptionTabOrder sorts the buttons by these
    // tags to chain the keyboard order.
    for (QRadioButton *option : {opnVaziyat1, opnVaziyat2, opnVaziyat3, opnNoeAmaliat0, opnNoeAmaliat1, opnManbaeTahiyeh1,
                                 opnManbaeTahiyeh2, opnManbaeTahiyeh3, OptYes, OptNo}) {
        option->setProperty("Tag", ++tag);
        option->setEnabled(false);  // the goods tab only shows rows
    }

    picCommands = core::named<QWidget>(this, "picCommands");
    picNavigation = core::named<QWidget>(this, "picNavigation");
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("اکسل"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    bottom->addWidget(cmdExcel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBase, 1);
    layout->addLayout(bottom);
    resize(900, 600);

    // The controls stand where the screen was designed: on the counterparties, with the
    // goods kinds and the warehouse types as the sub-tabs their main tabs open on.
    sstBase->setCurrentIndex(2);
    sstKala->setCurrentIndex(2);
    sstVemak->setCurrentIndex(1);
    sstTarafeSanad->setCurrentIndex(0);
    // Each tab control remembers its index before a change, so that a refused change can return to
    // it. The map is updated before HandleTabClick runs, so the currentChanged raised by the
    // return itself finds the restored index as both old and new.
    for (QTabWidget *tabs : {sstBase, sstKala, sstVemak, sstTarafeSanad}) {
        m_shownTab.insert(tabs, tabs->currentIndex());
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int) {
            const int previous = m_shownTab.value(tabs);
            m_shownTab.insert(tabs, tabs->currentIndex());
            // Before Form_Load there is no data view: a change of tab then only records the index,
            // and Form_Load sets up the tab that is shown.
            if (m_dv)
                HandleTabClick(tabs, previous);
        });
    }
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

frmCodes::~frmCodes()
{
    Form_Unload();
}

void frmCodes::Form_Load()
{
    // -1 equals no tab code, because codes are built from indexes of 0 and up. The first
    // SetupTabView therefore always configures.
    m_currentTabCode = -1;
    m_dv = dataview::NewXDataView(*core::session().gConnection);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    CXDataView &dv = *m_dv;
    dv.Init(picGrid, picGridDtl, picCommands, picNavigation, 223);
    dv.setDetailBackGround(0);
    dv.setAccessRight(session::RightView);

    // Direct connections run the handlers inside the data view's own call, so the field values
    // they set are in place before the data view continues. This matters most for the save values
    // and the locks.
    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DataView_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { DataView_AfterSPExecute(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int aCommand) { DataView_AfterCommandClick(aCommand); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) { DataView_FillDetailsWithData(aClip, aFetched); },
            Qt::DirectConnection);

    // Passing 2, the main tab the constructor opened, as the previous index means a tab that
    // cannot be set up leaves sstBase on that same page.
    HandleTabClick(sstBase, 2);
    core::CenterForm(this);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void frmCodes::Form_Unload()
{
    // Guarded on m_dv, so the destructor, which runs after closeEvent has already unloaded, does
    // nothing a second time.
    if (m_dv) {
        m_dv->Done();
        m_dv.reset();
        dataview::clsManiFest().RollbackTuning(this);
    }
}

// Any index other than 0 and 1 gives the counterparties' sub tabs.
QTabWidget *frmCodes::subTabsOf(int mainTab) const
{
    switch (mainTab) {
    case 0:
        return sstKala;
    case 1:
        return sstVemak;
    default:
        return sstTarafeSanad;
    }
}

void frmCodes::HandleTabClick(QTabWidget *control, int previousTab)
{
    // A successful setup keeps the click. Otherwise the clicked control goes back to the index it
    // had before.
    if (SetupTabView())
        return;
    // The return to the old index raises currentChanged again. m_revertingTab stops that nested
    // call from moving the control a second time.
    if (control->currentIndex() != previousTab && !m_revertingTab) {
        m_revertingTab = true;
        control->setCurrentIndex(previousTab);
        m_revertingTab = false;
    }
}

bool frmCodes::SetupTabView()
{
    const int mainTab = sstBase->currentIndex();
    QTabWidget *subTabs = subTabsOf(mainTab);
    // The code is the main tab times 16 plus the sub tab: main tab 2 with its sub tab 1 gives 33.
    // Since no main tab has 16 sub tabs, no two tabs share a code.
    const qint16 code = qint16(mainTab * 16 + subTabs->currentIndex());
    // An unchanged code reports false. HandleTabClick then moves the control back only if its
    // index differs from the one passed in.
    if (code == m_currentTabCode)
        return false;
    CXDataView &dv = *m_dv;
    // When CanLostFocus refuses, the current tab stays configured and the click is undone.
    if (!dv.CanLostFocus())
        return false;
    const TabSpec *tab = tabSpec(code);
    if (!tab)
        return false;
    // The filter goes only with a change that is made: a refused change keeps the row
    // being edited, and a filter cleared under it would read the rows again.
    if (datalib::FilterControl *filter = datalib::FilterControl::programControl())
        filter->UnFilter();

    m_currentTabCode = code;
    {
        core::Hourglass hourglass;
        configure(*tab);
        dv.setEditInGrid(true);
        // The grid is hidden when the tab's rights mask lacks the view bit.
        picGrid->setVisible(dv.AccessRight() & session::RightView);
        dv.Refresh(false, false);
    }
    // Run outside the hourglass block, after the refresh, so the grid is moved onto the page of
    // the sub tab now shown.
    PlaceGridOverTab(subTabs);
    return true;
}

// Replaces the data view's table, joins, rights and columns with those of the tab. The order of
// joins and rights follows joinsFirst, and the log list is remembered for the snapshots.
void frmCodes::configure(const TabSpec &tab)
{
    CXDataView &dv = *m_dv;
    const core::SessionState &s = core::session();
    const QString table = QString::fromLatin1(tab.table);
    dv.setTableName(table);
    auto joins = [&] {
        for (const TabJoin &join : tab.joins)
            dv.AddJoin(table, 1, latin(join.right), latin(join.leftField), latin(join.rightField));
    };
    auto rights = [&] {
        dv.setAccessRight(tab.rightsName ? GetAccessRight(latin(tab.rightsName)) : session::RightView);
    };
    if (tab.joinsFirst) {
        joins();
        rights();
    } else {
        rights();
        joins();
    }
    if (tab.code == kGoods)
        applyOptionTabOrder();

    // Option 1 is the one Hidden columns take. Without all rights on Sys_aTarafeSanad, the creator
    // and editor columns get it and stay hidden.
    const int sysColumns = GetAccessRight(QStringLiteral("Sys_aTarafeSanad")) == session::RightAll ? 0 : 1;
    datalib::DataViewFields &fields = dv.Fields();
    for (const TabField &f : tab.fields) {
        int option = 0;
        switch (f.role) {
        case Role::Key:
            option = s.gSNOption;
            break;
        case Role::Hidden:
            option = 1;
            break;
        case Role::Date:
        case Role::WorkDate:
            option = 2;
            break;
        case Role::GoodsUser:
            option = GetAccessRight(QStringLiteral("aKala_UserID_Name")) == session::RightAll ? 0 : 1;
            break;
        case Role::Creator:
        case Role::Editor:
            option = sysColumns;
            break;
        default:
            break;
        }
        // The option chosen above goes in with the column, and a null kind becomes an empty text.
        // Key, Hidden and user columns therefore get no control.
        datalib::DvField &field =
            fields.Add(QString::fromUtf8(f.expression), f.kind ? QString::fromUtf8(f.kind) : QString(), option);
        if (f.caption)
            field.setCaption(QString::fromUtf8(f.caption));
        // A column without a control kind is shown, never typed into (the screen still
        // writes it: the key's default, Unqstr, the users).
        if (!f.kind || !*f.kind) {
            field.setLockInsert(true);
            field.setLockUpdate(true);
        }
        switch (f.role) {
        case Role::Key:
            field.setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
            break;
        case Role::WorkDate:
            field.setDefaultValue(s.gWorkShamsiDate);
            break;
        case Role::FrameBase1:
            field.setOptionBase(1);
            field.setDefaultValue(1);
            break;
        case Role::FrameBase0:
            field.setOptionBase(0);
            field.setDefaultValue(0);
            break;
        case Role::Creator:
            field.setDefaultValue(s.gUserID);
            break;
        // The warehouse code starts closed to both typing paths. DataView_AfterCommandClick
        // reopens insert for a new row only.
        case Role::LockedCode:
            field.setLockInsert(true);
            field.setLockUpdate(true);
            break;
        default:
            break;
        }
    }
    // Kept for BuildTabSnapshot. The goods and the ordering parameters have an empty list, so
    // their snapshots are empty.
    m_logFieldNames = QString::fromLatin1(tab.logFieldNames);
}

void frmCodes::applyOptionTabOrder()
{
    QList<QRadioButton *> options{opnVaziyat1,       opnVaziyat2,       opnVaziyat3,       opnNoeAmaliat0, opnNoeAmaliat1,
                                  opnManbaeTahiyeh1, opnManbaeTahiyeh2, opnManbaeTahiyeh3, OptYes,         OptNo};
    // A stable sort by Tag keeps list order among equal tags. With the tags 1 to 10 set in the
    // constructor, the chain follows the list exactly.
    std::stable_sort(options.begin(), options.end(),
                     [](QRadioButton *a, QRadioButton *b) { return a->property("Tag").toInt() < b->property("Tag").toInt(); });
    // Each button is chained to the next, so Tab moves through the ten buttons in Tag order.
    for (qsizetype i = 1; i < options.size(); ++i)
        QWidget::setTabOrder(options[i - 1], options[i]);
}

void frmCodes::PlaceGridOverTab(QTabWidget *subTabs)
{
    QWidget *page = subTabs->currentWidget();
    const bool shown = !picGrid->isHidden();
    // A widget moved to another parent is hidden until shown again.
    static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, picGrid, 1);
    picGrid->setVisible(shown);
    picGrid->raise();
}

QString frmCodes::BuildTabSnapshot()
{
    // Splitting with SkipEmptyParts drops the empty piece after a trailing separator, so only real
    // names are read.
    const QStringList names = m_logFieldNames.split(kSeparator, Qt::SkipEmptyParts);
    QStringList values;
    for (const QString &name : names)
        values << dbvalue::toText(m_dv->Fields()(name).Value());
    QString image = values.join(kSeparator);
    // The list's own form: a separator after every name, or none after the last.
    if (m_logFieldNames.endsWith(kSeparator))
        image += kSeparator;
    return image;
}

void frmCodes::setFieldsLocked(std::initializer_list<const char *> names, bool locked)
{
    // Only the update lock is set, so these calls never change what a new row allows.
    for (const char *name : names)
        m_dv->Fields()(latin(name)).setLockUpdate(locked);
}

// Without update rights on ACC_DET_CODE, only the two finance codes are locked. With insert rights
// on aTarafeSanad, nothing more is locked. Otherwise the identity columns are locked, and the
// finance codes are locked unless the row is active. Without update rights on the table, the
// remaining contact and accounting columns are locked as well.
void frmCodes::applyFinanceCodeRule(bool active)
{
    const qint32 tableMask = GetAccessRight(QStringLiteral("aTarafeSanad"));
    const qint32 codesMask = GetAccessRight(QStringLiteral("ACC_DET_CODE"));
    if (!(codesMask & session::RightUpdate)) {
        setFieldsLocked({"ACC_DET_CODE", "Cost_CODE"}, true);
        return;
    }
    if (tableMask & session::RightInsert)
        return;
    setFieldsLocked({"TarafeSanadCode", "Dsc", "IsVahedeSherkat", "IsForooshandeh", "IsTabadol", "IsMoshtari", "IsProjeh",
                     "IsForExport", "NoeVahedID"},
                    true);
    setFieldsLocked({"ACC_DET_CODE", "Cost_CODE"}, !active);
    if (!(tableMask & session::RightUpdate))
        setFieldsLocked({"AgentCode", "PartyAccDetails", "AddressDaftar", "AddressKarkhaneh", "Masool", "Telephone", "Fax",
                         "Mobile", "NationalId", "RegistrationNo", "EconomicCode"},
                        true);
}

void frmCodes::DataView_CommandClick(int aCommand, bool &aCancel)
{
    (void)aCancel;
    CXDataView &dv = *m_dv;
    const TabSpec *tab = tabSpec(m_currentTabCode);
    if (aCommand == CmdSave && tab && tab->editable)
        dv.Fields()(QStringLiteral("UnqStr")).setValue(NormalizeText(dbvalue::toText(dv.Fields()(QStringLiteral("Dsc")).Value())));
    if (aCommand == CmdSave && m_currentTabCode == kWarehouseTypes) {
        // The document screens hold a type to its assigned goods only when the flag is -1,
        // while a ticked box gives 1; rows written as 1 earlier show ticked and go back as -1.
        datalib::DvField &goodsControl = dv.Fields()(QStringLiteral("KalaCheck"));
        goodsControl.setValue(qint64(isSet(goodsControl.Value()) ? -1 : 0));
    }
    // In state 0, before an edit or delete starts, the row as stored is recorded as the old image
    // of the change log.
    if (dv.State() == 0 && (aCommand == CmdEdit || aCommand == CmdDelete))
        m_logOldValues = BuildTabSnapshot();
}

void frmCodes::DataView_AfterSPExecute()
{
    // Set only after the stored procedure has run, so a command that writes nothing leaves no log
    // line.
    m_recordWritten = true;
}

void frmCodes::DataView_AfterCommandClick(int aCommand)
{
    CXDataView &dv = *m_dv;
    // On the warehouses tab, New opens the code for typing, Edit keeps it closed to updates, and
    // every other command closes it again for insert.
    if (m_currentTabCode == kWarehouses) {
        datalib::DvField &code = dv.Fields()(QStringLiteral("VemakCode"));
        if (aCommand == CmdNew)
            code.setLockInsert(false);
        else if (aCommand == CmdEdit)
            code.setLockUpdate(true);
        else
            code.setLockInsert(true);
    }
    if (aCommand == CmdEdit && m_currentTabCode == kCounterparties) {
        // Each edit of a counterparty stamps the editing user and reapplies the finance-code
        // locks, judged by that row's IsProjeh flag.
        dv.Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
        applyFinanceCodeRule(isSet(dv.Fields()(QStringLiteral("IsProjeh")).Value()));
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
    // Last, and the flag lowered first: a line the disk refuses leaves the window as the stored
    // save shows it, and is told now rather than written by the next command as no change.
    if (std::exchange(m_recordWritten, false)) {
        m_logNewValues = BuildTabSnapshot();
        // The key is passed as an empty Decimal. The row is named only by the old and new images
        // of the tab's log fields.
        session::InsertLog(dv.TableName(), Decimal(), dv.State(), m_logFieldNames, m_logOldValues, m_logNewValues);
    }
}

void frmCodes::DataView_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    (void)aFetched;
    if (m_currentTabCode != kCounterparties)
        return;
    // A user without insert rights on the table who may update the finance codes gets the data
    // view's mask set to update only, so the code fields can still be changed.
    if (!(GetAccessRight(QStringLiteral("aTarafeSanad")) & session::RightInsert) &&
        (GetAccessRight(QStringLiteral("ACC_DET_CODE")) & session::RightUpdate))
        m_dv->setAccessRight(session::RightUpdate);
    // Runs on each counterparty row that is filled in, so the locks follow the active flag of the
    // row shown.
    applyFinanceCodeRule(isSet(aClip(QStringLiteral("IsProjeh"))));
}

void frmCodes::cmdExcel_Click()
{
    // The hourglass of this screen only.
    setCursor(Qt::WaitCursor);
    datalib::FlexGrid *grid = m_dv->FlexGrid();
    // The grid's rows and columns are passed as 16-bit counts, together with the grid's table
    // view, so the export sees the rows the grid holds at that moment.
    core::ExportGridToExcel(this, grid->tableView(), qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
    unsetCursor();
}

void frmCodes::Command1_Click()
{
    if (m_currentTabCode != kCounterparties)
        return;
    core::Hourglass hourglass;
    // The contractor's key is read from the current counterparty row and passed to the contractor
    // window as a double.
    const double counterparty = keyNumber(m_dv->Fields()(QStringLiteral("TarafeSanadsn")).Value()).toDouble();
    mainwindow::ShowPeymankarDededizer(counterparty);
}

void frmCodes::keyPressEvent(QKeyEvent *event)
{
    // F1 with none of Shift, Ctrl or Alt opens this screen's help page; any other key goes to the
    // default handling.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Codes.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCodes::closeEvent(QCloseEvent *event)
{
    // Unloading here releases the data view when the window closes; the destructor then finds m_dv
    // empty.
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
