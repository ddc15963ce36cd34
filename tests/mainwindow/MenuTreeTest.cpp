// The menu tree on the main window: its entries in order with their names, captions,
// shortcuts and hidden items; every command item's steps, one-window operation or report
// and its usage line, chosen twice; the special commands; the menus each demo user's rights
// show; shortcuts of hidden items; items whose screen or report is missing; and the SQL the
// commands send, from the corpus, on the demo folder.

#include "dataview/CReportMan.h"
#include "mainwindow/CatalogueReports.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/MenuTreeFixture.h"
#include "mainwindow/OneWindow.h"
#include "mainwindow/frmReportSelect.h"
#include "platform/reportman/Report.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <functional>

using namespace vemak;
using namespace vemak::test;
using namespace vemak::mainwindow;

namespace {

// The codes item's caption with its mnemonic marker kept. The usage line records it exactly so,
// and the fixed texts after it are compared letter for letter in the same way.
const QString kCodesCaption = QStringLiteral("&كدها");
const QString kSefareshCaption = QStringLiteral("پارامترهاي سفارش دهي");
// The caption of the submenu that holds the two product-level items. It is the start of each
// product window's title.
const QString kMahsolCaption = QStringLiteral("پارامترهاي سفارش دهي - محصولات");
// Appended straight to the submenu caption with no separator of its own, so its surrounding spaces
// are part of the expected title. The value 1 picks this text and any other value picks the
// variable one.
const QString kFixedLevel = QStringLiteral(" ثابت ");
const QString kVariableLevel = QStringLiteral(" متغير ");
// The fixed usage-line text of the Rial receipts item, written in place of its caption.
const QString kRialReceiptsLog = QStringLiteral("رسيد ريالي");
const QString kRialIssuesLog = QStringLiteral("حواله ريالي");
const QString kHamlLog = QStringLiteral("هزينه حمل");
// The only message box text expected when a login, warehouse or location choice is refused while a
// screen is open.
const QString kCloseFormsFirst = QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد");
// The usage-line text written when the warehouse selection dialog opens.
const QString kVemakSelectCaption = QStringLiteral("انتخاب وماک");
const QString kSelectLocationCaption = QStringLiteral("انتخاب مكان وماک");

// Every item with a command but the special ones: its kind and what it opens or runs.
struct ItemCase {
    const char *name;
    const char *kind;
    const char *target;
};

// Every command item except the ten special ones. The kinds test compares this table against the
// menu table as an exact hash, so a command item missing here, or one listed here without a
// command, fails it. The command test walks the rows in this order and chooses each item twice.
const ItemCase kItems[] = {
    {"mnuCodes", "open-focus-log", "frmCodes"},
    {"mnuakala", "open-focus-log", "frmaKala"},
    {"mnuKalaVemak", "open-log", "frmaKalaVemak"},
    {"Mnu_aVemakTarakonesh", "open-focus-log", "FrmaVemakTarakonesh"},
    {"mnuTarafeVemak", "open-focus-log", "frmaTarafeVemak"},
    {"mnu_aPayVemakKala", "open-title", "Frm_aPayVemakKala"},
    {"mnuPeymankaran", "open-focus-log", "frmaPeymankar"},
    {"mnuMaliakala", "open-focus-log", "frmMaliaKala"},
    {"Mnu_aKala_Amval", "open-focus-log", "frmaKalaAmval"},
    {"mnuVemakSefaresh_Mavad", "open-title-log", "frmVemakSefaresh_WithoutVemak"},
    {"mnuVemakSefaresh_Darkhast", "open-title-log", "frmVemakSefaresh_FromTKhadamat"},
    {"mnuVemakSefaresh_MahsolI", "per value", "ShowOrderParamsProducts(1)"},
    {"mnuVemakSefaresh_MahsolII", "per value", "ShowOrderParamsProducts(0)"},
    {"Mnu_KalaExportMatlob", "open-title", "Frm_aKalaExportMatlob"},
    {"Mnu_OrderingParameter", "open", "Frm_OrderingParameters"},
    {"Mnu_RialEstandard", "open-focus-log", "Frm_GhaymatStandard"},
    {"MnuNoehazine", "open-focus-log", "Frm_aNoehazine"},
    {"Mun_aKalaNoInpackage", "open-title-log", "Frm_aKalaNoInpackage"},
    {"Mnu_NoekalaRial", "open-focus-title-log", "Frm_aNoekalaRial"},
    {"Mnu_CostType", "open-title", "Frm_aCost"},
    {"mnuKarmozd", "open-title", "Frm_akarmozd"},
    {"mnuCodingAsnad", "open-focus-log", "frmCodingAsnad"},
    {"mnuCodingAsnadMaster", "open-focus-log", "frmCodingAsnadMaster"},
    {"mnuKalaImportant", "open", "frmaKalaImportant"},
    {"mnuCompany", "open-focus-log", "Frm_Company"},
    {"mnuMojoodieAvaleDoreh", "per value", "ShowDocumentForm(80)"},
    {"Mnu_VoroodKhorooj", "open-focus-log", "Frm_aVoroodKhorooj"},
    {"mnuResid", "per value", "ShowDocumentForm(1)"},
    {"mnuHavaleh", "per value", "ShowDocumentForm(101)"},
    {"mnuCardexCtrl", "open-focus-log", "FrmAsnadManfi"},
    {"mnuBarnameh", "open-log", "frmBarnameh_New"},
    {"mnuMojavezAsVemak", "open-focus-log", "frmMojavez"},
    {"mnuMojavezKhorooj", "open-focus-log", "frmMojvzKal"},
    {"mnuEslahiehResid", "per value", "ShowDocumentForm(181)"},
    {"mnuEslahiehHavaleh", "per value", "ShowDocumentForm(81)"},
    {"mnuEslahiehSarak", "open-focus-log", "frmSarak"},
    {"mnuEslahiehKasri", "open-focus-log", "frmkasri"},
    {"mnuAzmayesh", "per value", "ShowAzmayeshOrKart(0)"},
    {"MnuMojavez_Tanzim", "open-title-log", "Frm_MojavezHa_Tanzim"},
    {"MnuMojavez_Taeeid", "open-title-log", "Frm_MojavezHa_Taeeid"},
    {"MnuMojavez_Tasvib", "open-title-log", "Frm_MojavezHa_Tasvib"},
    {"MnuOpenMojavez", "open-focus-log", "Frm_DisplayMojavez"},
    {"OR_Requests_Tanzim", "open-focus-log", "Frm_ORRequests_Tanzim"},
    {"OR_Requests_Taeed", "open-focus-log", "Frm_ORRequests_Taeed"},
    {"OR_Requests_Tasvib", "open-focus-log", "Frm_ORRequests_Tasvib"},
    {"Mnu_VEMAK_OR", "open-focus-log", "Frm_VemakOr"},
    {"Mnu_TransportationRequest", "open", "Frm_TransportationRequest"},
    {"Mnu_Accept_Edit", "open", "Frm_Accept_Edit_Sanad"},
    {"Mnu_Sanad_Edit", "open", "Frm_Sanad_Edit"},
    {"mnuKalaSearch", "open", "frmKalaSearch"},
    {"mnuRialResid", "per value", "ShowRialDocumentForm(1)"},
    {"mnuRialHavaleh", "per value", "ShowRialDocumentForm(101)"},
    {"menu_frmSetRialeAsnad", "open-focus-log", "frmSetRialeAsnad"},
    {"mnu_RialeDededizer", "open-focus-log", "frmGetRialeDededizer"},
    {"mnuGheymatGozari", "open-focus-log", "frmGheymatGozari"},
    {"mnuAsnadErsali", "open", "FrmSendAsnadMali"},
    {"Mnu_kalaRaked_Access", "open-title", "Frm_kalaRaked_Access"},
    {"Mnu_Tanzim_KalaRaked", "open-title-log", "Frm_kalaRakedTanzim"},
    {"Mnu_TaeenTaklifKalaRaked", "open-title-log", "Frm_KalaRaked_TaeenTaklifNew"},
    {"Mnu_ElamNazarKalaRaked", "open-title-log", "Frm_KalaRaked_TaeenTaklifNew_NotStarter"},
    {"Mnu_Paytarakonesh", "open-title-log", "Frm_PayTarakonesh"},
    {"Mnu_PayKardex", "open-title-log", "Frm_PayKardexNew"},
    {"MnuRptKardex", "per value", "ShowContractorKardex(0)"},
    {"MnuRptSarjamTafzli", "title-open-log", "FrmSarjamTafziliPay"},
    {"MnuRptMppay", "title-open-log", "FrmMPPay"},
    {"MnuRptKardex_Rial", "per value", "ShowContractorKardex(1)"},
    {"Mnu_KardexPaimankaranMavad", "open-focus-log", "frmKardexPaimankaranMavad"},
    {"mnuAllReports", "per value", "ShowReportList(1)"},
    {"ViewSarjam", "report", "ViewSarjam"},
    {"ViewKardexKalaNew", "report", "ViewKardexKalaNew"},
    {"ViewAllAsnad", "report", "ViewAllAsnad"},
    {"spr_ParameterSefaresh", "report", "spr_ParameterSefaresh"},
    {"MojoodiAVBSN", "report", "MojoodiAVBSN"},
    {"MoghaEnteVemaks", "report", "MoghaEnteVemaks"},
    {"ListKala", "report", "ListKala"},
    {"Mnu_SefareshParam_DarkhastKala", "open-log", "Frm_SefareshParam_DarkhastKala"},
    {"TahvilBeVemak", "report", "TahvilBeVemak"},
    {"ViewCountSanad", "report", "ViewCountSanad"},
    {"PrintAsnad", "report", "PrintAsnad"},
    {"ListKala_2", "report", "ListKala_2 with spr_ListKala_2"},
    {"mnu_rptBarnameh", "open-focus-log", "frmVBarnamehHa"},
    {"mnu_rptKalaRaked", "open-focus-log", "frmKalaRaked"},
    {"Mnu_spr_ControlAsnad_Date", "open-focus-log", "frmControlAsnad"},
    {"Mnu_spr_SarjamVemakBeVemak", "open-focus-log", "frmSarjamVemakBeVemak"},
    {"Mnu_spr_SarjamVemakBeVemakShomareh1", "open-focus-title-log", "frmSarjamVemakBeVemak_Shomareh1"},
    {"mnu_spr_VoroodKhorooj", "open-focus-log", "frmRptVoroodKhorooj"},
    {"mnu_prnAsnadErsal", "open-focus-log", "FrmRptErsalAsnad"},
    {"mnu_rpt_Kala", "report", "ListKala_Grp"},
    {"mnu_LastDocs", "open-focus-log", "Frm_wh_V_LastDocs"},
    {"frmSarjamEnte", "open-focus-log", "frmSarjamEnte1"},
    {"MnuRptDelayKalaRoz", "open-focus-log", "Frm_PDelayKalaRoz"},
    {"Mnu_SoratKholase", "open-focus-log", "Frm_SoratKholase"},
    {"Mnu_rptMoghayeratWithPaksh", "open-focus-title-log", "Frm_rptMoghayeratWithPaksh"},
    {"mnu_RepEnteghal", "open-focus-log", "Frm_RepEnteghal"},
    {"mnuRptMojavez", "open", "FrmRptMojavez"},
    {"VemakGardani", "report", "VemakGardani"},
    {"mnu_VemakGardani_Riali", "report", "VemakGardaniRiali"},
    {"mnuAllReportsRiali", "per value", "ShowReportList(2)"},
    {"ViewSarjamRiali", "report", "ViewSarjamRiali"},
    {"KardexRialiKala", "report", "KardexRialiKala"},
    {"ViewAllAsnadRiali", "report", "ViewAllAsnadRiali"},
    {"GardeshAghlam_SarJam", "report", "GardeshAghlam_SarJam"},
    {"spr_GardeshAghlam_Tafsili", "report", "spr_GardeshAghlam_Tafsili"},
    {"Spr_Sarjam_Last_Nerkh", "report", "Spr_Sarjam_Last_Nerkh"},
    {"TypeOfNerkh", "report", "TypeOfNerkh"},
    {"mnu_AmalkardRiali", "report", "spr_AmalkardRiali"},
    {"mnu_rptRialKalaRaked", "open-focus-log", "frmRialKalaRaked"},
    {"mnu_rptDarsadMasraf", "open-focus-log", "frmDarsadMasraf"},
    {"mnu_spr_KhalesMasraf", "open-focus-log", "frmKhalesMasraf"},
    {"TypeOfNerkhTafsili", "open-focus-log", "frmTypeOfNerkh"},
    {"Mnu_RptSystemHesabdary", "open-focus-log", "Frm_RptBahayTamamShodeh1"},
    {"Mnu_RptSystemHesabdary_RialBackList", "open-focus-log", "Frm_Std_BackList"},
    {"Mnu_Rpt_MoghayeratVemakMali", "open-title-log", "Frm_Rpt_MoghayeratVemakMali"},
    {"Mnu_RptDoreGharadeshMavad", "open-log", "Frm_DoreGardeshmavad"},
    {"Mnu_RptGetGheymat", "open-title-log", "frmGetGheymat"},
    {"mnu_RptSoosAndZiyan", "open-focus-log", "Frm_RptSoodAndZiyan"},
    {"Mnu_KardexPayVemakInfo", "open-title", "Frm_KardexPayVemakInfo"},
    {"mnu_getDiffDayBetweenSanadDateAndRialDate", "open-title", "Frm_getDiffDayBetweenSanadDateAndRialDate"},
    {"mnuRptRialiTafkikBaha", "open", "FrmTafkikBaha"},
    {"mnuRptRialiHazineHaml", "report", "HazineHaml"},
    {"Mnu_PriceKala_PerFormul", "open-focus-log", "Frm_Price_Kala"},
    {"ResidhaRozaneh", "report", "ResidhaRozaneh"},
    {"mnuKartShenasaee", "report", "RptKartShenasaee"},
    {"mnuLastVaziyat", "open-focus", "frmStatusLastVemak"},
    {"Mnu_Tolid_Foroosh", "open", "Frm_Tolid_Foroosh"},
    {"Mnu_OpenRequestsReport", "open", "Frm_OpenRequestsReport"},
    {"Mnu_OpenRequestTotal", "open", "Frm_OpenRequestTotal"},
    {"Mnu_OpenRequestDetailed", "open", "Frm_OpenRequestDetailed"},
    {"Mnu_SanadDarkhast_Conflicts", "open", "Frm_SanadDarkhast_Conflicts"},
    {"Mnu_ErsalBeHesabdari", "open", "frm_SanadBeMali"},
    {"Mnu_TotalReport", "open-focus-log", "frm_TotalReport"},
    {"Mnu_forooshBeShobeh", "open-focus-log", "frm_forooshBeShobeh"},
    {"mnu_ViewReportPrice", "open-focus-log", "frm_RptPricing"},
    {"mnuAG_TarifeMoshakhasate", "open-focus-log", "frmVemakGardani"},
    {"mnuAG_SabteShomareshe1", "per value", "ShowSabteShomaresh(0)"},
    {"mnuAG_SabteShomareshe2", "per value", "ShowSabteShomaresh(1)"},
    {"mnuAG_SabteShomareshe3", "per value", "ShowSabteShomaresh(2)"},
    {"mnuAG_SanadeEslahieh", "open-focus-log", "FrmSanadVemakGardani"},
    {"mnuAG_SabteMojoodieAvaleDoreh", "open-focus-log", "FrmSanadAvalDoreh"},
    {"mnuAG_SabteMojoodieAvaleDorehRiali", "open-focus-log", "FrmRialeAvaleDoreh"},
    {"mnuChangePassword", "open-focus", "frmChgPassword"},
    {"mnuAccessView", "open-log", "frmProgramsAccess"},
    {"mnuUserVemak", "open-focus-log", "frmUserVemak"},
    {"menu_spr_Logs", "open-focus-log", "Frm_DisplayLogs"},
    {"mnuLogs", "open-focus-log", "frmaLogs"},
    {"mnuAccessVemak", "open", "frmAccessVemak_New"},
    {"mnuAutoInvoiceFromVemak", "open", "FrmAutoInvoiceFromVemak"},
    {"mnuMojavez", "open-focus-log", "frmDastresiMojavez"},
    {"Mnu_aUserVemakForparameter", "open", "Frm_aUserVemakForparameter"},
    {"MnuaVemakWarehouse", "open", "FrmVemakWarehouses"},
    {"Mnu_ATAllowEdit", "open", "Frm_ATAllowEdit"},
    {"mnuSetting", "open-focus-log", "frmSetting"},
    {"mnuDBManagement", "open-focus", "frmDBManagement"},
    {"mnuAccessQvx", "open", "FrmMnuNameVerify"},
};

// The ten command items whose steps differ from their kind's pattern. Their kind is "special", and
// their own tests below check each of them.
const char *const kSpecialItems[] = {"mnuElameNiaz",      "mnuVemakSelect", "mnuSelectLocation", "mnuMojavezEslah",
                                     "mnuSanadMasraf",    "mnuLogin",       "mnuDefineUsers",    "mnuInitialize",
                                     "mnuIni",            "mnuExit"};

// Gives each MenuKind the spelling kItems uses, so the expected and actual kind hashes can be
// compared directly. Every kind without a case here, such as separators, becomes "none", but only
// entries with a command are ever mapped.
QString kindName(MenuKind kind)
{
    switch (kind) {
    case MenuKind::OpenFocusLog:
        return QStringLiteral("open-focus-log");
    case MenuKind::OpenLog:
        return QStringLiteral("open-log");
    case MenuKind::OpenTitleLog:
        return QStringLiteral("open-title-log");
    case MenuKind::OpenFocusTitleLog:
        return QStringLiteral("open-focus-title-log");
    case MenuKind::TitleOpenLog:
        return QStringLiteral("title-open-log");
    case MenuKind::OpenTitle:
        return QStringLiteral("open-title");
    case MenuKind::Open:
        return QStringLiteral("open");
    case MenuKind::OpenFocus:
        return QStringLiteral("open-focus");
    case MenuKind::Report:
        return QStringLiteral("report");
    case MenuKind::PerValue:
        return QStringLiteral("per value");
    case MenuKind::Special:
        return QStringLiteral("special");
    default:
        return QStringLiteral("none");
    }
}

// The steps of an ordinary command: title first (title-open-log), show, focus, title.
QStringList ordinarySteps(const QString &kind, const QString &screen, const QString &title)
{
    // Every ordinary command asks for the shared instance of its screen first. For example,
    // "open-focus-title-log" on Frm_aNoekalaRial gives shared, show, focus, title.
    // "title-open-log" gives shared, title, show, with no focus step.
    QStringList steps{QStringLiteral("shared:") + screen};
    // Only "title-open-log" sets the title before the window is shown.
    if (kind == QLatin1String("title-open-log"))
        steps << QStringLiteral("title:") + screen + u'=' + title;
    steps << QStringLiteral("show:") + screen;
    // The substring test covers "open-focus-log", "open-focus-title-log" and "open-focus". No
    // other kind contains "focus".
    if (kind.contains(QLatin1String("focus")))
        steps << QStringLiteral("focus:") + screen;
    // These three kinds set the title after show (and after focus when there is one). Kinds
    // without "title" in their name never add a title step here.
    if (kind == QLatin1String("open-title-log") || kind == QLatin1String("open-focus-title-log") ||
        kind == QLatin1String("open-title"))
        steps << QStringLiteral("title:") + screen + u'=' + title;
    return steps;
}

// A per-value call read from a kItems target: the operation's name and the integer it passes.
struct PerValueCall {
    QString operation;
    int value = 0;
};

// Reads targets such as "ShowDocumentForm(101)" into {"ShowDocumentForm", 101}. A target not of
// that shape gives an empty operation and 0, which the command test catches by asserting that the
// operation is non-empty.
PerValueCall parseCall(const QString &target)
{
    static const QRegularExpression call(QStringLiteral("^(Show\\w+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = call.match(target);
    return {m.captured(1), m.captured(2).toInt()};
}

// The creation steps of the one-window operations, in their order; a second choice
// only finds the window and focuses it.
QStringList perValueSteps(const PerValueCall &c, bool second, const QString &caption, const QString &parentCaption)
{
    // Each operation first looks for a loaded window of its screen class keyed by the value. On
    // the second choice the window exists, so the steps stop after find and focus. An operation
    // not named below gives an empty list.
    const QString v = QString::number(c.value);
    QStringList s;
    if (c.operation == QLatin1String("ShowDocumentForm")) {
        // Both document operations hand the same value over twice, as the transaction id and as
        // its type id, before the busy cursor goes on. The load line later shows both being read.
        s = QStringList{QStringLiteral("find:") + kDocumentScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kDocumentScreen;
        s << QStringLiteral("handOver:gTarakoneshID=") + v << QStringLiteral("handOver:gNoeTarakoneshID=") + v
          << QStringLiteral("busy:on") << QStringLiteral("create:") + kDocumentScreen
          << QStringLiteral("show:") + kDocumentScreen << QStringLiteral("busy:off");
    } else if (c.operation == QLatin1String("ShowRialDocumentForm")) {
        // The Rial document form takes the same hand-overs as the quantity one. It also sets its
        // title before show and its fonts after show.
        s = QStringList{QStringLiteral("find:") + kRialDocumentScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kRialDocumentScreen;
        s << QStringLiteral("handOver:gTarakoneshID=") + v << QStringLiteral("handOver:gNoeTarakoneshID=") + v
          << QStringLiteral("busy:on") << QStringLiteral("create:") + kRialDocumentScreen
          << QStringLiteral("title:") + kRialDocumentScreen + u'=' + (c.value == 101 ? kRialIssuesTitle : kRialReceiptsTitle)
          << QStringLiteral("show:") + kRialDocumentScreen << QStringLiteral("fonts:") + kRialDocumentScreen
          << QStringLiteral("busy:off");
    } else if (c.operation == QLatin1String("ShowReportList")) {
        s = QStringList{QStringLiteral("find:") + kReportListScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kReportListScreen;
        // The report list gets a single hand-over (the list number) and no title step.
        s << QStringLiteral("handOver:gNoeReports=") + v << QStringLiteral("busy:on")
          << QStringLiteral("create:") + kReportListScreen << QStringLiteral("show:") + kReportListScreen
          << QStringLiteral("fonts:") + kReportListScreen << QStringLiteral("busy:off");
    } else if (c.operation == QLatin1String("ShowOrderParamsProducts")) {
        s = QStringList{QStringLiteral("find:") + kOrderParamsScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kOrderParamsScreen;
        s << QStringLiteral("busy:on") << QStringLiteral("create:") + kOrderParamsScreen
          << QStringLiteral("member:") + kOrderParamsScreen + QStringLiteral(".V_SqlWhere=") + kOrderParamsSqlWhere
          << QStringLiteral("member:") + kOrderParamsScreen + QStringLiteral(".MatlobSituation=") + v
          << QStringLiteral("title:") + kOrderParamsScreen + u'=' + parentCaption +
                 (c.value == 1 ? kFixedLevel : kVariableLevel)
          << QStringLiteral("show:") + kOrderParamsScreen << QStringLiteral("busy:off");
    } else if (c.operation == QLatin1String("ShowContractorKardex")) {
        s = QStringList{QStringLiteral("find:") + kContractorKardexScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kContractorKardexScreen;
        // The contractor kardex takes its value as the aPayKardex member and is titled with the
        // item's own caption, not the parent's.
        s << QStringLiteral("busy:on") << QStringLiteral("create:") + kContractorKardexScreen
          << QStringLiteral("member:") + kContractorKardexScreen + QStringLiteral(".aPayKardex=") + v
          << QStringLiteral("title:") + kContractorKardexScreen + u'=' + caption
          << QStringLiteral("show:") + kContractorKardexScreen << QStringLiteral("busy:off");
    } else if (c.operation == QLatin1String("ShowAzmayeshOrKart")) {
        s = QStringList{QStringLiteral("find:") + kLaboratoryScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kLaboratoryScreen;
        // The laboratory and count screens hand their value over without the busy cursor steps,
        // and set fonts after show.
        s << QStringLiteral("handOver:gAzmayeshOrKart=") + v << QStringLiteral("create:") + kLaboratoryScreen
          << QStringLiteral("show:") + kLaboratoryScreen << QStringLiteral("fonts:") + kLaboratoryScreen;
    } else if (c.operation == QLatin1String("ShowSabteShomaresh")) {
        s = QStringList{QStringLiteral("find:") + kCountScreen + u'=' + v};
        if (second)
            return s << QStringLiteral("focus:") + kCountScreen;
        s << QStringLiteral("handOver:gShomareshNo=") + v << QStringLiteral("create:") + kCountScreen
          << QStringLiteral("show:") + kCountScreen << QStringLiteral("fonts:") + kCountScreen;
    }
    return s;
}

// What the new window's load read, for the operations that hand a value over.
QString loadLine(const PerValueCall &c, const QString &parentCaption)
{
    const QString v = QString::number(c.value);
    if (c.operation == QLatin1String("ShowDocumentForm"))
        return QStringLiteral("Form_Load:frmAsnad_New gTarakoneshID=%1 gNoeTarakoneshID=%1").arg(v);
    if (c.operation == QLatin1String("ShowRialDocumentForm"))
        return QStringLiteral("Form_Load:frmAsnadMali gTarakoneshID=%1 gNoeTarakoneshID=%1").arg(v);
    if (c.operation == QLatin1String("ShowOrderParamsProducts"))
        return QStringLiteral("Form_Load:frmVemakSefaresh_Mahsol V_SqlWhere=") + kOrderParamsSqlWhere +
               QStringLiteral(" MatlobSituation=") + v;
    if (c.operation == QLatin1String("ShowContractorKardex"))
        return QStringLiteral("Form_Load:FrmKardexPay aPayKardex=") + v;
    if (c.operation == QLatin1String("ShowAzmayeshOrKart"))
        return QStringLiteral("Form_Load:frmAzmayeshShenasaee gAzmayeshOrKart=") + v;
    if (c.operation == QLatin1String("ShowSabteShomaresh"))
        return QStringLiteral("Form_Load:frmShomaresh gShomareshNo=") + v;
    return {};
}

// The object column of an item's usage line. These five items write their own object, and every
// other item writes "Form".
QString logObjectOf(const QString &name)
{
    static const QHash<QString, QString> objects{
        {QStringLiteral("Mnu_VEMAK_OR"), QStringLiteral("VemakOR")},
        {QStringLiteral("Mnu_PriceKala_PerFormul"), QStringLiteral("form")},
        {QStringLiteral("OR_Requests_Tanzim"), QStringLiteral("TanzimDarkhastForm")},
        {QStringLiteral("OR_Requests_Taeed"), QStringLiteral("TaeedDarkhastForm")},
        {QStringLiteral("OR_Requests_Tasvib"), QStringLiteral("TasvibDarkhastForm")},
    };
    return objects.value(name, QStringLiteral("Form"));
}

// Builds "object|key|type|text|old|new" with key 0, type 4 and both values empty. For example,
// usageLine("Form", caption) gives "Form|0|4|" + caption + "||".
QString usageLine(const QString &object, const QString &text)
{
    return object + QStringLiteral("|0|4|") + text + QStringLiteral("||");
}

// A depth-first walk: each action's name comes before the names in its submenu. That is the order
// the tree test compares against the menu table. When actions is given, it collects the same
// actions in the same order.
QStringList menuBarNames(QMenuBar *bar, QList<QAction *> *actions = nullptr)
{
    QStringList names;
    // A std::function is needed because the lambda calls itself for each submenu.
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &list) {
        for (QAction *a : list) {
            names << session::menuItemName(a);
            if (actions)
                *actions << a;
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(bar->actions());
    return names;
}

class MenuTreeTest : public MenuTreeWindowTest {
protected:
    // Reports run against a recording report manager whose every key is defined.
    std::shared_ptr<RecordingReportManager> recordReports()
    {
        // Installs a fresh recording manager in the session, so each call is recorded in calls
        // rather than run.
        auto manager = std::make_shared<RecordingReportManager>();
        core::session().gReportMan = manager;
        // Every report definition check now passes. Report items would otherwise stay disabled,
        // and the command test asserts that each item is enabled before choosing it.
        setReportDefinitionCheck([](const QString &, const QString &) { return true; });
        // Recomputes which items are enabled now that the session has a report manager.
        // Availability computed at login does not see the manager set here.
        refreshMenuAvailability(*window);
        return manager;
    }

    // Counts loaded windows of one screen class. A count of 1 after two choices shows that the
    // second choice reused the first window.
    int windowsOf(const QString &className)
    {
        int n = 0;
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == className)
                ++n;
        return n;
    }
};

// ------------------------------------------------------------------ the tree

TEST_F(MenuTreeTest, TheTreeHasItsEntriesInOrderWithTheirNamesShortcutsAndHiddenItems)
{
    // A window built without its load, so the login has not hidden any menus yet.
    window = std::make_unique<mdiMain>();
    // Builds the tree only, with no login, so every item still shows as the table defines it.
    buildMenuTree(*window);  // as built, before the load hides the menus for the login

    QList<QAction *> actions;
    const QStringList names = menuBarNames(window->menuBar(), &actions);
    QStringList tableNames;
    for (const MenuEntry &e : menuTable())
        tableNames << e.nameText();
    EXPECT_EQ(names, tableNames);
    // 232 entries, and a set of the same size shows that no two items share a name.
    ASSERT_EQ(names.size(), 232);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 232);

    QStringList top;
    for (QAction *a : window->menuBar()->actions())
        top << session::menuItemName(a);
    EXPECT_EQ(top, (QStringList{"mnuBaseInfo", "mnuAmaliat", "mnuAmaliatMali", "mnuResidha", "mnuHavalehha",
                                "Mnu_akalaRaked", "Mnu_PayKardexMain", "mnuReport", "mnuIni", "mnuVemakGardani",
                                "mnuSystemManage", "mnuWindows", "mnuExit"}));

    // subMenus counts only menus below the bar. withoutCommand counts only plain items, neither
    // menus nor separators, that have no command.
    int subMenus = 0, separators = 0, withCommand = 0, withoutCommand = 0;
    QHash<QString, QKeySequence> shortcuts;
    QStringList hidden;
    for (QAction *a : actions) {
        const QString name = session::menuItemName(a);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(a->objectName().isEmpty());
        if (QMenu *m = a->menu()) {
            EXPECT_EQ(m->objectName(), name);
        }
        // Every action in the bar must have a table entry under its own name. The assert stops the
        // loop before e is dereferenced.
        const MenuEntry *e = menuEntry(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(a->isSeparator(), e->kind == MenuKind::Separator);
        if (!a->isSeparator()) {
            EXPECT_EQ(a->text(), e->captionText());
        }
        if (a->menu() && e->parent)
            ++subMenus;
        if (a->isSeparator())
            ++separators;
        if (e->hasCommand())
            ++withCommand;
        else if (!a->menu() && !a->isSeparator())
            ++withoutCommand;
        if (!a->shortcut().isEmpty())
            shortcuts.insert(name, a->shortcut());
        if (!a->isVisible())
            hidden << name;
        // Climbs the parent chain. An item on the bar itself has depth 1, so a limit of 4 allows
        // three levels of menus under the bar.
        int depth = 1;
        for (const MenuEntry *p = e; p->parent; p = menuEntry(QString::fromLatin1(p->parent)))
            ++depth;
        EXPECT_LE(depth, 4);
    }
    EXPECT_EQ(subMenus, 10);
    EXPECT_EQ(separators, 21);
    EXPECT_EQ(withCommand, 164);
    EXPECT_EQ(withoutCommand, 26);
    // Exactly five items carry a shortcut. The test further below checks that they do nothing
    // while hidden.
    EXPECT_EQ(shortcuts, (QHash<QString, QKeySequence>{{"mnuCodes", QKeySequence(Qt::Key_F2)},
                                                       {"mnuVemakSelect", QKeySequence(Qt::Key_F4)},
                                                       {"mnuResid", QKeySequence(Qt::Key_F6)},
                                                       {"mnuHavaleh", QKeySequence(Qt::Key_F7)},
                                                       {"mnuKalaSearch", QKeySequence(Qt::Key_F8)}}));
    // Sorted, because the walk gives menu order rather than name order.
    hidden.sort();
    EXPECT_EQ(hidden, (QStringList{"mnuAllAsnad", "mnuAmaliatSep2", "mnuAmaliatSep5", "mnuElameNiaz", "mnuHavaleh110",
                                   "mnuHavalehha", "mnuIni", "mnuReside07", "mnuResidha", "mnuRialMojoodieAvaleDoreh",
                                   "mnuSart_End"}));
    // The window list menu is the mnuWindows entry's own menu, and the window finds it by that
    // name.
    ASSERT_NE(window->windowListMenu(), nullptr);
    EXPECT_EQ(window->windowListMenu()->objectName(), QStringLiteral("mnuWindows"));
    EXPECT_EQ(window->findMenuItem(QStringLiteral("mnuWindows")), window->windowListMenu()->menuAction());
}

// How a menu asks the style to draw an item.
class MenuLook : public QMenu {
public:
    using QMenu::initStyleOption;
};

// Draws each separator as the menu would and checks that the style gets a plain separator.
TEST_F(MenuTreeTest, EverySeparatorIsDrawnAsALine)
{
    window = std::make_unique<mdiMain>();
    buildMenuTree(*window);
    QList<QAction *> actions;
    menuBarNames(window->menuBar(), &actions);
    MenuLook look;
    int separators = 0;
    for (QAction *a : actions) {
        if (!a->isSeparator())
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        ++separators;
        QStyleOptionMenuItem option;
        // Fills the option as the menu does before painting this action.
        look.initStyleOption(&option, a);
        EXPECT_EQ(option.menuItemType, QStyleOptionMenuItem::Separator);
        // A separator with a text is a heading to the style, and shows its text.
        EXPECT_TRUE(option.text.isEmpty()) << option.text.toStdString();
    }
    // The same 21 separators the tree test counts, so none was skipped by the loop above.
    EXPECT_EQ(separators, 21);
}

TEST_F(MenuTreeTest, EveryCommandHasItsKindAndTheKindsCountAsTheyShould)
{
    // The expected kind of every command item, built from the two tables above.
    QHash<QString, QString> expected;
    for (const ItemCase &c : kItems)
        expected.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.kind));
    for (const char *name : kSpecialItems)
        expected.insert(QString::fromLatin1(name), QStringLiteral("special"));

    QHash<QString, QString> actual;
    QHash<QString, int> counts;
    // Entries without a command are skipped, so separators, menus and the items that open nothing
    // do not take part.
    for (const MenuEntry &e : menuTable()) {
        if (!e.hasCommand())
            continue;
        actual.insert(e.nameText(), kindName(e.kind));
        ++counts[kindName(e.kind)];
    }
    EXPECT_EQ(actual, expected);
    // The counts add up to 164, the command count the tree test finds: 154 rows of kItems plus the
    // ten special items.
    EXPECT_EQ(counts, (QHash<QString, int>{{"open-focus-log", 58}, {"open-log", 5}, {"open-title-log", 13},
                                           {"open-focus-title-log", 3}, {"title-open-log", 2}, {"open-title", 7},
                                           {"open", 21}, {"open-focus", 3}, {"report", 25}, {"per value", 17},
                                           {"special", 10}}));
    // What each opens or runs.
    for (const ItemCase &c : kItems) {
        SCOPED_TRACE(c.name);
        const MenuEntry *e = menuEntry(QString::fromLatin1(c.name));
        ASSERT_NE(e, nullptr);
        const QString target = QString::fromLatin1(c.target);
        // A report item's key is joined with its procedure the way kItems writes it, for example
        // "ListKala_2 with spr_ListKala_2".
        if (e->kind == MenuKind::Report) {
            QString key = QString::fromLatin1(e->reportKey);
            if (e->reportProcedure)
                key += QStringLiteral(" with ") + QString::fromLatin1(e->reportProcedure);
            EXPECT_EQ(key, target);
        } else if (e->kind != MenuKind::PerValue) {
            EXPECT_EQ(QString::fromLatin1(e->screen), target);
        }
    }
}

TEST_F(MenuTreeTest, ReportSubMenuItemsKeepTheirRunningNumbers)
{
    // For one submenu, lists the leading number of each item's caption in table order. Separators
    // and per-value items are skipped.
    auto numbers = [](const char *menu) {
        QStringList found;
        // Matches a number, with an optional decimal part as in "7.1", followed by an optional
        // space and a '-' or '_'.
        static const QRegularExpression number(QStringLiteral("^(\\d+(?:\\.\\d+)?) ?[-_]"));
        for (const MenuEntry &e : menuTable()) {
            if (!e.parent || QLatin1String(e.parent) != QLatin1String(menu) || e.kind == MenuKind::Separator ||
                e.kind == MenuKind::PerValue)
                continue;
            const QRegularExpressionMatch m = number.match(e.captionText());
            // An unnumbered caption gives "?" followed by the item's name, so the failing
            // comparison shows which item it was.
            found << (m.hasMatch() ? m.captured(1) : QStringLiteral("?") + e.nameText());
        }
        return found;
    };
    QStringList quantity;
    // The quantity reports run 1 to 26 with 7.1 right after 7: 27 numbers in all.
    for (int i = 1; i <= 26; ++i) {
        quantity << QString::number(i);
        if (i == 7)
            quantity << QStringLiteral("7.1");
    }
    EXPECT_EQ(numbers("mnuGozareshha"), quantity);
    QStringList money;
    // The money reports run 1 to 24 with no 4: 23 numbers.
    for (int i = 1; i <= 24; ++i)
        if (i != 4)
            money << QString::number(i);
    EXPECT_EQ(numbers("mnuGozareshhaMali"), money);
    EXPECT_EQ(numbers("mnu_G_VemakGardani"), (QStringList{"1", "2"}));

    // The captions no description gave are ours, and only those.
    QStringList own;
    // ownCaption marks the entries whose caption the table supplies itself. Only these four have
    // it.
    for (const MenuEntry &e : menuTable())
        if (e.ownCaption)
            own << e.nameText();
    EXPECT_EQ(own, (QStringList{"mnuUserVemak", "mnuAccessVemak", "mnuDBManagement", "mnuAccessQvx"}));
    EXPECT_EQ(menuEntry(QStringLiteral("mnuCodes"))->captionText(), kCodesCaption);
}

// ------------------------------------------------------------------ every command

TEST_F(MenuTreeTest, EveryCommandItemTakesTheStepsOfItsKindAndWritesItsLineEachTimeItIsChosen)
{
    // The administrator holds a right on every item the loop chooses, so each item is visible and
    // enabled.
    loginAs("1", kAdminPassword);
    // Reports are recorded and every report key counts as defined, so report items run without a
    // real report manager.
    std::shared_ptr<RecordingReportManager> reports = recordReports();
    RecordingSteps steps;
    const core::SessionState &s = core::session();
    // Every report run starts by handing the manager the session's work year and warehouse, for
    // example "InitBaseData:" followed by the year and the warehouse's text.
    const QString baseData = QStringLiteral("InitBaseData:%1,%2").arg(s.gWorkYear).arg(s.gVemakSN.toString());

    for (const ItemCase &c : kItems) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString kind = QString::fromLatin1(c.kind);
        const QString target = QString::fromLatin1(c.target);
        QAction *action = item(c.name);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isVisible());
        ASSERT_TRUE(action->isEnabled());
        const MenuEntry &e = *menuEntry(name);
        const QString caption = action->text();
        // Only items that have a parent get a parent caption. A top-level item would have no menu
        // to read it from.
        const QString parentCaption = e.parent ? item(e.parent)->text() : QString();

        // Round 0 creates the window. Round 1 must find and reuse it, and must write a second
        // usage line just like the first.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first choice" : "second choice");
            // The trace, the recorded report calls and the message boxes are cleared, and the last
            // LogSN is noted, so each choice is judged only on what it did itself.
            screenTrace().clear();
            reports->calls.clear();
            boxes.clear();
            const double before = lastLogSN();
            action->trigger();
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'\n').toStdString();

            QString logText = caption;
            QStringList expectedReports;
            if (kind == QLatin1String("report")) {
                EXPECT_TRUE(screenTrace().isEmpty());
                // "ListKala_2 with spr_ListKala_2" gives "ShowReport:ListKala_2,spr_ListKala_2,0".
                // A plain key such as "ViewSarjam" gives "GetReport:0,ViewSarjam," with an empty
                // description.
                const QStringList parts = target.split(QStringLiteral(" with "));
                expectedReports << baseData
                                << (parts.size() == 2 ? QStringLiteral("ShowReport:%1,%2,0").arg(parts[0], parts[1])
                                                      : QStringLiteral("GetReport:0,%1,").arg(parts[0]));
                // The transport cost report logs a fixed text instead of its caption.
                if (name == QLatin1String("mnuRptRialiHazineHaml"))
                    logText = kHamlLog;
            } else if (kind == QLatin1String("per value")) {
                const PerValueCall call = parseCall(target);
                ASSERT_FALSE(call.operation.isEmpty());
                EXPECT_EQ(stepsOnly(), perValueSteps(call, round == 1, caption, parentCaption));
                const QString load = loadLine(call, parentCaption);
                // Only a first choice creates and loads the window, and operations without a load
                // line are not checked.
                if (round == 0 && !load.isEmpty()) {
                    EXPECT_TRUE(screenTrace().contains(load)) << screenTrace().join(u'\n').toStdString();
                }
                if (name == QLatin1String("mnuRialResid"))
                    logText = kRialReceiptsLog;
                else if (name == QLatin1String("mnuRialHavaleh"))
                    logText = kRialIssuesLog;
            } else {
                // mnuVemakSefaresh_Mavad is titled, and logs, with its submenu's caption rather
                // than its own.
                const QString title = name == QLatin1String("mnuVemakSefaresh_Mavad") ? parentCaption : caption;
                EXPECT_EQ(stepsOnly(), ordinarySteps(kind, target, title));
                // frmChgPassword is excluded: the session's dialog is loaded as it is made, so its
                // loads are not counted here.
                if (target != QLatin1String("frmChgPassword")) {  // the session's dialog loads as it is made
                    // The load happens on the first choice only. The second choice reuses the
                    // loaded window.
                    EXPECT_EQ(loadsOf(target), round == 0 ? 1 : 0);
                }
                EXPECT_EQ(windowsOf(target), 1);
                if (name == QLatin1String("mnuCardexCtrl"))
                    logText = StandInScreen::designTitle(target);
                else if (name == QLatin1String("mnuVemakSefaresh_Mavad"))
                    logText = parentCaption;
            }
            EXPECT_EQ(reports->calls, expectedReports);

            // Kinds ending in "-log" and reports write a line. So do per-value items, except the
            // two product levels. The kinds "open", "open-title" and "open-focus" write nothing.
            const bool logs = kind.endsWith(QLatin1String("-log")) || kind == QLatin1String("report") ||
                              (kind == QLatin1String("per value") && !name.startsWith(QLatin1String("mnuVemakSefaresh_Mahsol")));
            EXPECT_EQ(usageLinesAfter(before),
                      logs ? QStringList{usageLine(logObjectOf(name), logText)} : QStringList());
        }
        // Closes the item's windows, so the next item's first choice creates its screen again.
        closeScreens();
    }
}

TEST_F(MenuTreeTest, TheCodesItemOrF2TwiceShowsOneWindowAndLogsTheCaptionWithItsMarker)
{
    mdiMain &w = loginAs("1", kAdminPassword);
    // Two choices of the same item should give one window and two identical usage lines.
    const double before = lastLogSN();
    runMenuCommand(w, QStringLiteral("mnuCodes"));
    QWidget *first = core::findLoadedScreen(QStringLiteral("frmCodes"));
    runMenuCommand(w, QStringLiteral("mnuCodes"));
    // The second choice returns the window the first one made, not a new one.
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmCodes")), first);
    EXPECT_EQ(windowsOf(QStringLiteral("frmCodes")), 1);
    EXPECT_EQ(usageLinesAfter(before),
              (QStringList{usageLine(QStringLiteral("Form"), kCodesCaption), usageLine(QStringLiteral("Form"), kCodesCaption)}));
}

TEST_F(MenuTreeTest, TheTwoProductLevelsOpenTwoWindowsTitledByTheSubMenuAndLogNothing)
{
    mdiMain &w = loginAs("1", kAdminPassword);
    const double before = lastLogSN();
    runMenuCommand(w, QStringLiteral("mnuVemakSefaresh_MahsolI"));
    runMenuCommand(w, QStringLiteral("mnuVemakSefaresh_MahsolII"));
    // The key is the level value, 1 for fixed and 0 for variable, so the two levels are separate
    // windows.
    QWidget *fixed = core::findLoadedScreen(kOrderParamsScreen, 1);
    QWidget *variable = core::findLoadedScreen(kOrderParamsScreen, 0);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(variable, nullptr);
    EXPECT_NE(fixed, variable);
    EXPECT_EQ(fixed->windowTitle(), kMahsolCaption + kFixedLevel);
    EXPECT_EQ(variable->windowTitle(), kMahsolCaption + kVariableLevel);
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
}

TEST_F(MenuTreeTest, TheMoneyDocumentsLogTheirFixedTextsButAreTitledTheOtherWayRound)
{
    mdiMain &w = loginAs("1", kAdminPassword);
    const double before = lastLogSN();
    runMenuCommand(w, QStringLiteral("mnuRialResid"));
    runMenuCommand(w, QStringLiteral("mnuRialHavaleh"));
    // Receipts are keyed 1 and issues 101, the values the two items pass.
    ASSERT_NE(core::findLoadedScreen(kRialDocumentScreen, 1), nullptr);
    EXPECT_EQ(core::findLoadedScreen(kRialDocumentScreen, 1)->windowTitle(), kRialReceiptsTitle);
    EXPECT_EQ(core::findLoadedScreen(kRialDocumentScreen, 101)->windowTitle(), kRialIssuesTitle);
    EXPECT_EQ(usageLinesAfter(before), (QStringList{usageLine(QStringLiteral("Form"), kRialReceiptsLog),
                                                    usageLine(QStringLiteral("Form"), kRialIssuesLog)}));
}

// ------------------------------------------------------------------ the special commands

TEST_F(MenuTreeTest, TheAccountingTransferFollowsThePreferenceRow)
{
    // Each case changes the same preference row, starting from what the case before it left. The
    // order matters: 0 (the demo's value), then 1, then NULL, then no row. The last part of the
    // test relies on the row having been deleted.
    mdiMain &w = loginAs("1", kAdminPassword);
    RecordingSteps steps;
    auto db = openVemak();
    const QString caption = item("mnuSanadMasraf")->text();
    const struct {
        const char *name;
        const char *prepare;  // the statement that sets the row up
        QStringList steps;
        bool logs;
    } cases[] = {
        {"the demo's row of 0: the full screen, shown and focused", nullptr,
         {"shared:frmSanadMasraf", "show:frmSanadMasraf", "focus:frmSanadMasraf"}, false},
        {"a row of 1: the monthly screen", "UPDATE Preferences SET PrefInt1Value = 1 WHERE PreferenceKey = 'VemakDB' AND "
                                           "PrefVarCharValue = 'AsnadMasraf'",
         {"shared:frmSanadMasrafII", "show:frmSanadMasrafII", "focus:frmSanadMasrafII"}, false},
        {"a null value: the full screen", "UPDATE Preferences SET PrefInt1Value = NULL WHERE PreferenceKey = 'VemakDB' "
                                          "AND PrefVarCharValue = 'AsnadMasraf'",
         {"shared:frmSanadMasraf", "show:frmSanadMasraf", "focus:frmSanadMasraf"}, false},
        {"no row: the full screen titled with the caption, and a usage line",
         "DELETE FROM Preferences WHERE PreferenceKey = 'VemakDB' AND PrefVarCharValue = 'AsnadMasraf'",
         {"shared:frmSanadMasraf", "title:frmSanadMasraf=" + caption, "show:frmSanadMasraf"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case keeps the demo's row unchanged.
        if (c.prepare)
            db->Execute(QString::fromLatin1(c.prepare));
        screenTrace().clear();
        const double before = lastLogSN();
        runMenuCommand(w, QStringLiteral("mnuSanadMasraf"));
        EXPECT_EQ(stepsOnly(), c.steps);
        EXPECT_EQ(usageLinesAfter(before), c.logs ? QStringList{usageLine(QStringLiteral("Form"), caption)} : QStringList());
        // Closes the screen so the next case starts from no loaded window.
        closeScreens();
    }
    // With no row the screen shows itself as it loads: it is open, titled with the caption.
    runMenuCommand(w, QStringLiteral("mnuSanadMasraf"));
    QWidget *screen = core::findLoadedScreen(QStringLiteral("frmSanadMasraf"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), caption);
}

TEST_F(MenuTreeTest, InitializeWaitsForItsModalDialogAndTheCorrectionPermitsOpenOutsideTheWindow)
{
    mdiMain &w = loginAs("1", kAdminPassword);
    RecordingSteps steps;
    double before = lastLogSN();
    runMenuCommand(w, QStringLiteral("mnuInitialize"));
    EXPECT_EQ(stepsOnly(), (QStringList{"shared:frmInitialize", "modal:frmInitialize", "modal-end:frmInitialize"}));
    EXPECT_EQ(loadsOf(QStringLiteral("frmInitialize")), 1);
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());

    screenTrace().clear();
    runMenuCommand(w, QStringLiteral("mnuMojavezEslah"));
    // This is the one command that loads its screen explicitly between shared and show.
    EXPECT_EQ(stepsOnly(), (QStringList{"shared:FrmAllowEditSanad", "load:FrmAllowEditSanad", "show:FrmAllowEditSanad"}));
    QWidget *permits = core::findLoadedScreen(QStringLiteral("FrmAllowEditSanad"));
    ASSERT_NE(permits, nullptr);
    // It must be a top-level window. The loop below checks that no MDI sub-window holds it.
    EXPECT_TRUE(permits->isWindow());
    EXPECT_TRUE(permits->isVisible());
    for (QMdiSubWindow *sub : w.mdiArea()->subWindowList())
        EXPECT_NE(sub->widget(), permits);
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
}

TEST_F(MenuTreeTest, TheEmptyCommandsDoNothingEvenWithTheirRights)
{
    // The demo gives no group the programmers' "****Make ini****": the administrators get it here.
    openCommon()->Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) "
                                         "SELECT AccessSN + 10000, 1.101, AccessSN, 1, 1, 1, 1, 1 FROM uAccess "
                                         "WHERE SystemID = 1.101 AND Name = 'mnuIni'"));
    loginAs("1", kAdminPassword);
    RecordingSteps steps;
    const double before = lastLogSN();
    // None of these three records a step, shows a box or writes a line, even though each is
    // visible to the administrator.
    for (const char *name : {"mnuDefineUsers", "mnuElameNiaz", "mnuIni"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(item(name)->isVisible());
        item(name)->trigger();
    }
    EXPECT_TRUE(screenTrace().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
}

TEST_F(MenuTreeTest, LoginWarehouseAndLocationAreRefusedWhileAnotherScreenIsOpen)
{
    // Opens one screen first, so the three choices below find a screen open.
    mdiMain &w = loginAs("1", kAdminPassword);
    runMenuCommand(w, QStringLiteral("mnuCodes"));
    const double before = lastLogSN();
    // Each of the three must refuse with only the close-forms message. No dialog opens, and
    // nothing is logged.
    for (const char *name : {"mnuVemakSelect", "mnuSelectLocation", "mnuLogin"}) {
        SCOPED_TRACE(name);
        boxes.clear();
        item(name)->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{kCloseFormsFirst});
    }
    EXPECT_EQ(windowsOf(QStringLiteral("frmSelectVemak")), 0);
    EXPECT_EQ(windowsOf(QStringLiteral("frmSelectLocation")), 0);
    EXPECT_EQ(session::frmXLogin::openDialog(), nullptr);
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());

    // With every other screen closed, each opens its dialog; the two choices log.
    closeScreens();
    const struct {
        const char *item;
        const char *dialog;
        QString logText;
    } cases[] = {
        {"mnuVemakSelect", "frmSelectVemak", kVemakSelectCaption},
        {"mnuSelectLocation", "frmSelectLocation", kSelectLocationCaption},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        boxes.clear();
        // Each dialog's choice writes exactly one line, with its fixed text.
        const double start = lastLogSN();
        item(c.item)->trigger();
        QWidget *dialog = core::findLoadedScreen(QString::fromLatin1(c.dialog));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(usageLinesAfter(start), QStringList{usageLine(QStringLiteral("Form"), c.logText)});
        dialog->close();
        // Processes pending deferred deletes, so a dialog that deleted itself on close is gone
        // before the next case or the login.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double start = lastLogSN();
    item("mnuLogin")->trigger();
    ASSERT_NE(session::frmXLogin::openDialog(), nullptr);
    EXPECT_TRUE(session::frmXLogin::openDialog()->isVisible());
    // The login dialog opens without writing a usage line.
    EXPECT_TRUE(usageLinesAfter(start).isEmpty());
    // Only hidden, so the dialog stays alive for openDialog to find.
    session::frmXLogin::openDialog()->hide();
}

TEST_F(MenuTreeTest, ExitWritesTheLogoutLineAndEndsTheProgram)
{
    loginAs("1", kAdminPassword);
    const double before = lastLogSN();
    item("mnuExit")->trigger();
    // exits records the codes the program asked to end with. A single 0 means one normal end.
    EXPECT_EQ(exits.codes(), QList<int>{0});
    const QStringList lines = usageLinesAfter(before);
    ASSERT_EQ(lines.size(), 1);
    // The logout line's other columns are not compared, only its object.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("LogOut|"))) << lines.first().toStdString();
}

// ------------------------------------------------------------------ rights and shortcuts

TEST_F(MenuTreeTest, TheMenusShownAreThoseTheUsersRightsAllow)
{
    // The names of visible actions, in walk order, so a list built from the table in table order
    // can be compared with it.
    auto visible = [this] {
        QStringList names;
        QList<QAction *> actions;
        menuBarNames(window->menuBar(), &actions);
        for (QAction *a : actions)
            if (a->isVisible())
                names << session::menuItemName(a);
        return names;
    };
    // The entries isItemReachable reports for the window, in table order.
    auto reachable = [this] {
        QStringList names;
        for (const MenuEntry &e : menuTable())
            if (isItemReachable(*window, e))
                names << e.nameText();
        return names;
    };

    // The administrator holds a right on every item but the programmers' "****Make ini****":
    // the whole tree, the hidden ones too, without it.
    loginAs("1", kAdminPassword);
    // Every table name except mnuIni, in table order, which is the walk order too.
    QStringList all;
    for (const MenuEntry &e : menuTable())
        if (e.nameText() != u"mnuIni")
            all << e.nameText();
    EXPECT_EQ(visible(), all);

    // The next login starts from the four items of before a login.
    window->DisableMenus();
    EXPECT_EQ(visible(), (QStringList{"mnuKalaSearch", "mnuSystemManage", "mnuLogin", "mnuExit"}));
    EXPECT_EQ(reachable(), (QStringList{"mnuSystemManage", "mnuLogin", "mnuExit"}));

    // The clerk, logged in on the same window: exactly the items the rights cache holds a flag on.
    setLauncherWords(QStringLiteral("2"), kClerkPassword);
    QStringList words(3);
    session::ParseCommandLine(words);
    qint16 systemNo = session::kVemakSystemNo;
    qint32 number = 0;
    Decimal location;
    ASSERT_TRUE(session::UserLogin(systemNo, words[0], words[1], number, location));
    // An item the clerk holds any non-zero flag on counts as allowed.
    QStringList allowed;
    for (const MenuEntry &e : menuTable())
        if (session::GetAccessFlags(e.nameText()) != 0)
            allowed << e.nameText();
    EXPECT_EQ(visible(), allowed);
    // The clerk's day: the quantity menu's receipts, issues and gate, the corrections and the
    // codes to look at, and of the reports the document control; the opening stock, the money
    // side, the other reports and the administration are not the clerk's.
    for (const char *name : {"mnuBaseInfo", "mnuCodes", "mnuakala", "mnuAmaliat", "Mnu_VoroodKhorooj", "mnuResid",
                             "mnuHavaleh", "mnuEslahiehResid", "mnuEslahiehHavaleh", "mnuCardexCtrl", "mnuBarnameh", "mnuMojavezAsVemak", "mnuMojavezKhorooj",
                             "mnuVemakSelect", "mnuSystemManage", "mnuLogin", "mnuChangePassword", "mnuWindows", "mnuExit",
                             "mnuGozareshha", "Mnu_spr_ControlAsnad_Date"})
        EXPECT_TRUE(allowed.contains(QString::fromLatin1(name))) << name;
    for (const char *name : {"mnuAmaliatMali", "mnuReport", "mnuSanadMasraf", "mnuLogs", "mnuUserVemak",
                             "mnuSetting", "mnuMojoodieAvaleDoreh", "mnuVemakGardani", "mnuIni"})
        EXPECT_FALSE(allowed.contains(QString::fromLatin1(name))) << name;
    // Reachable are the allowed items whose menus above are allowed too: the clerk's right on
    // the status of the warehouses does not reach it, the reports menu being hidden.
    QStringList expectedReachable;
    // An item is reachable only when it and every menu on its way up to the bar are allowed. For
    // example, mnuLastVaziyat is allowed, but the reports menu above it is not.
    for (const MenuEntry &e : menuTable()) {
        bool ok = allowed.contains(e.nameText());
        for (const MenuEntry *p = e.parent ? menuEntry(QString::fromLatin1(e.parent)) : nullptr; ok && p;
             p = p->parent ? menuEntry(QString::fromLatin1(p->parent)) : nullptr)
            ok = allowed.contains(p->nameText());
        if (ok)
            expectedReachable << e.nameText();
    }
    EXPECT_EQ(reachable(), expectedReachable);
    EXPECT_TRUE(allowed.contains(QStringLiteral("mnuLastVaziyat")));
    EXPECT_FALSE(expectedReachable.contains(QStringLiteral("mnuLastVaziyat")));

    // An item the rights hide does nothing when asked for.
    RecordingSteps steps;
    const double before = lastLogSN();
    item("mnuLogs")->trigger();
    item("mnuLastVaziyat")->trigger();
    EXPECT_TRUE(screenTrace().isEmpty());
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
}

TEST_F(MenuTreeTest, AShortcutDoesNothingWhileItsItemOrAMenuAboveItIsHidden)
{
    window = std::make_unique<mdiMain>();
    window->resize(1024, 700);
    // Without launcher words the load ends with the menus of before a login.
    window->Form_Load();  // no launcher words: the menus of before a login
    window->show();
    // Shortcuts reach the menu bar only while the window is active.
    QApplication::setActiveWindow(window.get());
    RecordingSteps steps;

    // F8: the goods search is visible before a login, but its menu is not.
    ASSERT_TRUE(item("mnuKalaSearch")->isVisible());
    ASSERT_FALSE(item("mnuAmaliat")->isVisible());
    QTest::keyClick(window.get(), Qt::Key_F8);
    // Triggering directly is refused the same way as the key, while the item's menu is hidden.
    item("mnuKalaSearch")->trigger();
    // F2: the codes item itself is hidden.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_TRUE(screenTrace().isEmpty()) << screenTrace().join(u'\n').toStdString();

    // Once the menu and the item show, the same keys open the screens.
    item("mnuAmaliat")->setVisible(true);
    item("mnuBaseInfo")->setVisible(true);
    item("mnuCodes")->setVisible(true);
    QTest::keyClick(window.get(), Qt::Key_F8);
    QTest::keyClick(window.get(), Qt::Key_F2);
    // F8 then F2, each with its own kind's steps. The search is "open", so it has no focus step,
    // and the codes item is focused.
    EXPECT_EQ(stepsOnly(), (QStringList{"shared:frmKalaSearch", "show:frmKalaSearch", "shared:frmCodes", "show:frmCodes",
                                        "focus:frmCodes"}));
}

TEST_F(MenuTreeTest, AnItemWhoseScreenOrReportIsMissingStaysInTheTreeDisabled)
{
    core::clearScreenRegistry();
    registerMenuTreeScreens();
    core::registerScreen(core::ScreenClass{QStringLiteral("frmCodes"),
                                           [] { return static_cast<QWidget *>(new StandInScreen(QStringLiteral("frmCodes"))); },
                                           core::ScreenPlacement::MdiChild, {}});
    // No report manager is set up by this test before the login.
    mdiMain &w = loginAs("1", kAdminPassword);

    EXPECT_TRUE(item("mnuCodes")->isEnabled());
    EXPECT_FALSE(item("mnuakala")->isEnabled());
    EXPECT_FALSE(item("mnuResid")->isEnabled());
    EXPECT_TRUE(item("mnuAllReports")->isEnabled());      // the report list is this library's
    EXPECT_TRUE(item("mnuChangePassword")->isEnabled());  // the session's dialog
    EXPECT_TRUE(item("mnuLogin")->isEnabled());
    EXPECT_TRUE(item("mnuExit")->isEnabled());
    EXPECT_FALSE(item("mnuSanadMasraf")->isEnabled());
    // No report manager: no report item can run.
    EXPECT_FALSE(item("ViewSarjam")->isEnabled());
    EXPECT_FALSE(item("ListKala_2")->isEnabled());
    // Disabled, it keeps its place, its name and what the rights say of it.
    EXPECT_TRUE(item("mnuakala")->isVisible());
    EXPECT_EQ(item("mnuakala")->objectName(), QStringLiteral("mnuakala"));

    // Reached anyway, a command without its screen or report manager says so and logs nothing.
    const double before = lastLogSN();
    runMenuCommand(w, QStringLiteral("mnuakala"));
    runMenuCommand(w, QStringLiteral("ViewSarjam"));
    runMenuCommand(w, QStringLiteral("mnuResid"));
    // Each of the three commands shows one box. The report item's box is the second, matching the
    // order of the choices.
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[1].text, noReportManagerMessage());
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());

    // A report manager whose catalogue defines a report enables that report's item when its
    // menu opens; the one print-out item waits for the report manager's layout of it.
    auto manager = std::make_shared<RecordingReportManager>();
    core::session().gReportMan = manager;
    auto db = openVemak();
    // ViewSarjam gets a source. ViewAllAsnad gets one too but is marked disabled in the catalogue.
    // The other two lose theirs.
    db->Execute(QStringLiteral("UPDATE aReports SET SourceText = 'SELECT 1 AS A' WHERE Name = 'ViewSarjam'"));
    db->Execute(QStringLiteral("UPDATE aReports SET SourceText = 'SELECT 1 AS A', Disabled = 1 WHERE Name = 'ViewAllAsnad'"));
    db->Execute(QStringLiteral("UPDATE aReports SET SourceText = NULL WHERE Name IN ('ViewKardexKalaNew', 'ListKala_Grp')"));
    // Opening the menu makes its items' availability be worked out again against the current
    // catalogue and report manager.
    Q_EMIT item("mnuGozareshha")->menu()->aboutToShow();
    EXPECT_TRUE(item("ViewSarjam")->isEnabled());
    EXPECT_FALSE(item("ViewKardexKalaNew")->isEnabled());  // no source to read its rows from
    EXPECT_FALSE(item("ViewAllAsnad")->isEnabled());       // disabled in the catalogue
    EXPECT_FALSE(item("ListKala_2")->isEnabled());         // no layout of the print-out
    EXPECT_FALSE(item("mnu_rpt_Kala")->isEnabled());
    // Upper case, because hasPrintOut upper-cases the name it is asked about.
    manager->printOuts << QStringLiteral("LISTKALA_2");
    Q_EMIT item("mnuGozareshha")->menu()->aboutToShow();
    EXPECT_TRUE(item("ListKala_2")->isEnabled());

    // A screen registered later enables its item when its menu opens.
    registerStandIns();
    Q_EMIT item("mnuBaseInfo")->menu()->aboutToShow();
    EXPECT_TRUE(item("mnuakala")->isEnabled());
}

// The items that open nothing on the demo, every screen the tree names registered and the
// program's own report manager in place: disabled, and still in their places with their
// names; the rights still decide whether they show.
TEST_F(MenuTreeTest, TheItemsThatOpenNothingAreDisabledUntilTheirScreenOrReportExists)
{
    // The login then creates the program's own report manager through this factory.
    core::setReportManagerFactory([] { return std::make_shared<dataview::CReportMan>(); });
    loginAs("1", kAdminPassword);
    ASSERT_TRUE(core::session().gReportMan);
    refreshMenuAvailability(*window);

    // The items that should end up disabled. Only these are disabled, in any order, so both lists
    // are sorted before the comparison.
    QStringList openNothing{"mnuAllAsnad", "mnuElameNiaz", "Mnu_repGenerator", "mnuSpe_Items", "mnuDefineUsers",
                            "mnuIni", "mnuRialMojoodieAvaleDoreh", "mnuSart_End"};
    // Two-digit zero-padded names, so i = 1 gives "mnuReside01" and 11 gives "mnuReside11".
    for (int i = 1; i <= 11; ++i)
        openNothing << QStringLiteral("mnuReside%1").arg(i, 2, 10, QLatin1Char('0'));
    // The ten issue items numbered 101 to 110.
    for (int i = 101; i <= 110; ++i)
        openNothing << QStringLiteral("mnuHavaleh%1").arg(i);
    // Their two menus, with nothing that runs.
    openNothing << QStringLiteral("mnuResidha") << QStringLiteral("mnuHavalehha");
    QStringList disabled;
    for (const MenuEntry &e : menuTable()) {
        QAction *a = item(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->objectName(), e.nameText());
        // The catalogue holds a definition of every report item; every other item but those
        // that open nothing runs.
        if (!a->isEnabled())
            disabled << e.nameText();
        // An item is enabled exactly when it is not among those that open nothing.
        EXPECT_EQ(a->isEnabled(), !openNothing.contains(e.nameText())) << e.name;
    }
    disabled.sort();
    openNothing.sort();
    EXPECT_EQ(disabled, openNothing);
    // The rights show the items of the administrator as before.
    EXPECT_TRUE(item("mnuDefineUsers")->isVisible());
    EXPECT_TRUE(item("mnuReside01")->isVisible());
    EXPECT_TRUE(item("mnuExit")->isEnabled());
    EXPECT_TRUE(item("mnuLogin")->isEnabled());
    // The programmers' empty item is no group's: the administrator does not see it.
    EXPECT_FALSE(item("mnuIni")->isVisible());

    // The print-out item runs while the report manager has its layout (the program's own
    // report manager registers it).
    dataview::registerPrintOut(QStringLiteral("ListKala_2"), {});
    Q_EMIT item("mnuGozareshha")->menu()->aboutToShow();
    EXPECT_FALSE(item("ListKala_2")->isEnabled());
    // A further report manager of the program's own type is made while the layout is registered.
    // After it, the same menu opening enables the item.
    dataview::CReportMan another;
    Q_EMIT item("mnuGozareshha")->menu()->aboutToShow();
    EXPECT_TRUE(item("ListKala_2")->isEnabled());
    // Clears the factory so later tests get no report manager of this kind.
    core::setReportManagerFactory({});
}

// ------------------------------------------------------------------ the SQL sent

TEST_F(MenuTreeTest, TheCorpusEntriesOfTheCommandsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    loginAs("1", kAdminPassword);
    QSet<QString> seen;
    // Of the whole corpus, only the entries of these two owners are checked.
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != QLatin1String("mnuSanadMasraf") && entry.owner != QLatin1String("ShowOrderParamsProducts"))
            continue;
        SCOPED_TRACE(entry.text.toStdString());
        seen.insert(entry.owner);
        // Every entry of the two owners must translate without throwing, whatever its owner.
        EXPECT_NO_THROW(translateEntry(entry));
        if (entry.owner == QLatin1String("mnuSanadMasraf")) {
            // The text the command sends, and what it reads on the demo.
            const datalib::Recordset rows = core::session().gConnection->Execute(concreteText(entry));
            // On the demo folder the command's query finds one preference row, and its value is 0.
            // That is the value the accounting transfer test treats as the full screen.
            ASSERT_EQ(rows.recordCount(), 1);
            EXPECT_EQ(rows.value(u"PrefInt1Value").toInt(), 0);
        } else {
            // The filter the product windows get, letter for letter; it runs in those windows'
            // own list, over the planning subsystem's view.
            EXPECT_EQ(concreteText(entry), kOrderParamsSqlWhere);
        }
    }
    // Both owners must appear in the corpus. A corpus missing either one would otherwise pass with
    // nothing checked.
    EXPECT_EQ(seen, (QSet<QString>{"mnuSanadMasraf", "ShowOrderParamsProducts"}));
}

}  // namespace
