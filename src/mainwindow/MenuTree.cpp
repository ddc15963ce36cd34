/*
 * Builds the main window's menu bar from the static table kMenuTable and decides which items can
 * be used. The table lists each item in build order, with every parent before its children.
 * buildMenuTree makes a QMenu or QAction for each entry, keeps them by name on a MenuItems child
 * of the window, and connects each command item to runMenuCommand. Availability comes from the
 * screen registry, the report definitions and the special handlers: refreshMenuAvailability
 * enables items by isCommandAvailable and disables menus that have no item with a command. It runs
 * once after the build, and again for a menu's own items each time that menu opens. menuEntry,
 * menuItem and isItemReachable are the lookups that MenuCommands relies on.
 */
#include "mainwindow/MenuTree.h"

#include "core/ui/ScreenRegistry.h"
#include "mainwindow/CatalogueReports.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/OneWindow.h"
#include "mainwindow/frmReportSelect.h"
#include "mainwindow/mdiMain.h"
#include "session/Rights.h"
#include "session/frmChgPassword.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>

namespace vemak::mainwindow {

namespace {

// Captions come from the system's own descriptions of the items, letter for letter (their
// odd blanks and dashes are what the usage log records); the four marked ownCaption had
// none and are ours.
const MenuEntry kMenuTable[] = {
    {.name = "mnuBaseInfo", .caption = u"اطلاعات پايه", .kind = MenuKind::Menu},
    {.name = "mnuCodes", .parent = "mnuBaseInfo", .caption = u"&كدها", .kind = MenuKind::OpenFocusLog, .screen = "frmCodes", .shortcut = Qt::Key_F2},
    {.name = "mnuakala", .parent = "mnuBaseInfo", .caption = u"كالا", .kind = MenuKind::OpenFocusLog, .screen = "frmaKala"},
    {.name = "mnuKalaVemak", .parent = "mnuBaseInfo", .caption = u"كالاهاي هر  وماک - نوع وماک", .kind = MenuKind::OpenLog, .screen = "frmaKalaVemak"},
    {.name = "Mnu_aVemakTarakonesh", .parent = "mnuBaseInfo", .caption = u"تراكنشهاي هر وماک - نوع وماک", .kind = MenuKind::OpenFocusLog, .screen = "FrmaVemakTarakonesh"},
    {.name = "mnuTarafeVemak", .parent = "mnuBaseInfo", .caption = u"طرف حساب هر وماک - نوع وماک", .kind = MenuKind::OpenFocusLog, .screen = "frmaTarafeVemak"},
    {.name = "mnu_aPayVemakKala", .parent = "mnuBaseInfo", .caption = u"كالاهاي تداركاتي هر وماک", .kind = MenuKind::OpenTitle, .screen = "Frm_aPayVemakKala"},
    {.name = "mnuPeymankaran", .parent = "mnuBaseInfo", .caption = u"بنگاه باربري", .kind = MenuKind::OpenFocusLog, .screen = "frmaPeymankar"},
    {.name = "mnuMaliakala", .parent = "mnuBaseInfo", .caption = u"کد فروش / جامع مالي کالا", .kind = MenuKind::OpenFocusLog, .screen = "frmMaliaKala"},
    {.name = "Mnu_aKala_Amval", .parent = "mnuBaseInfo", .caption = u"كد اموال كالا", .kind = MenuKind::OpenFocusLog, .screen = "frmaKalaAmval"},
    {.name = "mnuVemakSefaresh", .parent = "mnuBaseInfo", .caption = u"پارامترهاي سفارش دهي", .kind = MenuKind::Menu},
    {.name = "mnuVemakSefaresh_Mavad", .parent = "mnuVemakSefaresh", .caption = u"پارامترهاي سفارش دهي -  تمام كالاها غير از محصول", .kind = MenuKind::OpenTitleLog, .screen = "frmVemakSefaresh_WithoutVemak", .logText = LogText::ParentCaption},
    {.name = "mnuVemakSefaresh_Darkhast", .parent = "mnuVemakSefaresh", .caption = u"پارامترهاي سفارش دهي - بر اساس درخواست كالا", .kind = MenuKind::OpenTitleLog, .screen = "frmVemakSefaresh_FromTKhadamat"},
    {.name = "mnuVemakSefaresh_Mahsol", .parent = "mnuVemakSefaresh", .caption = u"پارامترهاي سفارش دهي - محصولات", .kind = MenuKind::Menu},
    {.name = "mnuVemakSefaresh_MahsolI", .parent = "mnuVemakSefaresh_Mahsol", .caption = u"سطح مطلوب ثابت", .kind = MenuKind::PerValue, .logText = LogText::None, .op = OneWindowOp::OrderParamsProducts, .value = 1},
    {.name = "mnuVemakSefaresh_MahsolII", .parent = "mnuVemakSefaresh_Mahsol", .caption = u"سطح مطلوب متغير", .kind = MenuKind::PerValue, .logText = LogText::None, .op = OneWindowOp::OrderParamsProducts, .value = 0},
    {.name = "Mnu_KalaExportMatlob", .parent = "mnuVemakSefaresh", .caption = u"سطح مطلوب محصولات صادراتي", .kind = MenuKind::OpenTitle, .screen = "Frm_aKalaExportMatlob"},
    {.name = "Mnu_OrderingParameter", .parent = "mnuBaseInfo", .caption = u"پارامترسفارش دهي در توليد", .kind = MenuKind::Open, .screen = "Frm_OrderingParameters"},
    {.name = "Mnu_RialEstandard", .parent = "mnuBaseInfo", .caption = u"فرم قيمت استاندارد", .kind = MenuKind::OpenFocusLog, .screen = "Frm_GhaymatStandard"},
    {.name = "MnuNoehazine", .parent = "mnuBaseInfo", .caption = u"انواع هزينه", .kind = MenuKind::OpenFocusLog, .screen = "Frm_aNoehazine"},
    {.name = "Mun_aKalaNoInpackage", .parent = "mnuBaseInfo", .caption = u"ظرفيت هر بسته از كالا", .kind = MenuKind::OpenTitleLog, .screen = "Frm_aKalaNoInpackage"},
    {.name = "Mnu_NoekalaRial", .parent = "mnuBaseInfo", .caption = u"قيمتهاي نوع كالا", .kind = MenuKind::OpenFocusTitleLog, .screen = "Frm_aNoekalaRial"},
    {.name = "mnuSpace", .parent = "mnuBaseInfo", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_CostType", .parent = "mnuBaseInfo", .caption = u"انواع مبلغ", .kind = MenuKind::OpenTitle, .screen = "Frm_aCost"},
    {.name = "mnuKarmozd", .parent = "mnuBaseInfo", .caption = u"كارمزد", .kind = MenuKind::OpenTitle, .screen = "Frm_akarmozd"},
    {.name = "mnuCodingAsnad", .parent = "mnuBaseInfo", .caption = u"کدينگ اسناد ", .kind = MenuKind::OpenFocusLog, .screen = "frmCodingAsnad"},
    {.name = "mnuCodingAsnadMaster", .parent = "mnuBaseInfo", .caption = u"کدينگ اسناد جامع مالي", .kind = MenuKind::OpenFocusLog, .screen = "frmCodingAsnadMaster"},
    {.name = "mnuKalaImportant", .parent = "mnuBaseInfo", .caption = u"ضريب اهميت کالا", .kind = MenuKind::Open, .screen = "frmaKalaImportant"},
    {.name = "mnuCompany", .parent = "mnuBaseInfo", .caption = u"مشخصات شرکت", .kind = MenuKind::OpenFocusLog, .screen = "Frm_Company"},
    {.name = "mnuAmaliat", .caption = u"عمليات مقداري", .kind = MenuKind::Menu},
    {.name = "mnuMojoodieAvaleDoreh", .parent = "mnuAmaliat", .caption = u"موجودي اول دوره", .kind = MenuKind::PerValue, .op = OneWindowOp::DocumentForm, .value = 80},
    {.name = "mnuAmaliatSep1", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_VoroodKhorooj", .parent = "mnuAmaliat", .caption = u"ورود و خروج", .kind = MenuKind::OpenFocusLog, .screen = "Frm_aVoroodKhorooj"},
    {.name = "mnu_Sep103", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuResid", .parent = "mnuAmaliat", .caption = u"رسيد", .kind = MenuKind::PerValue, .shortcut = Qt::Key_F6, .op = OneWindowOp::DocumentForm, .value = 1},
    {.name = "mnuHavaleh", .parent = "mnuAmaliat", .caption = u"حواله", .kind = MenuKind::PerValue, .shortcut = Qt::Key_F7, .op = OneWindowOp::DocumentForm, .value = 101},
    {.name = "mnuCardexCtrl", .parent = "mnuAmaliat", .caption = u"كنترل كاردكس", .kind = MenuKind::OpenFocusLog, .screen = "FrmAsnadManfi", .logText = LogText::ScreenTitle},
    {.name = "mnuAmaliatSep4", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuBarnameh", .parent = "mnuAmaliat", .caption = u"اطلاعيه ورود", .kind = MenuKind::OpenLog, .screen = "frmBarnameh_New"},
    {.name = "mnuMojavezAsVemak", .parent = "mnuAmaliat", .caption = u"مجوز خروج كالاي وماکي", .kind = MenuKind::OpenFocusLog, .screen = "frmMojavez"},
    {.name = "mnuMojavezKhorooj", .parent = "mnuAmaliat", .caption = u"مجوز خروج كالاي غير وماکي", .kind = MenuKind::OpenFocusLog, .screen = "frmMojvzKal"},
    {.name = "mnuAmaliatSep6", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuEslahiehResid", .parent = "mnuAmaliat", .caption = u"اصلاحيه رسيد", .kind = MenuKind::PerValue, .op = OneWindowOp::DocumentForm, .value = 181},
    {.name = "mnuEslahiehHavaleh", .parent = "mnuAmaliat", .caption = u"اصلاحيه حواله", .kind = MenuKind::PerValue, .op = OneWindowOp::DocumentForm, .value = 81},
    {.name = "mnuEslahiehSarak", .parent = "mnuAmaliat", .caption = u"اصلاحيه سرك", .kind = MenuKind::OpenFocusLog, .screen = "frmSarak"},
    {.name = "mnuEslahiehKasri", .parent = "mnuAmaliat", .caption = u"اصلاحيه كسري", .kind = MenuKind::OpenFocusLog, .screen = "frmkasri"},
    {.name = "mnuAllAsnad", .parent = "mnuAmaliat", .caption = u"همه اسناد", .kind = MenuKind::NoCommand, .initiallyHidden = true},
    {.name = "mnuAmaliatSep2", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator, .initiallyHidden = true},
    {.name = "mnuElameNiaz", .parent = "mnuAmaliat", .caption = u"اعلام نياز", .kind = MenuKind::Special, .initiallyHidden = true},
    {.name = "mnuAmaliatSep3", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuAzmayesh", .parent = "mnuAmaliat", .caption = u"آزمايشگاه", .kind = MenuKind::PerValue, .op = OneWindowOp::AzmayeshOrKart, .value = 0},
    {.name = "mnuVemakSelect", .parent = "mnuAmaliat", .caption = u"انتخاب وماک", .kind = MenuKind::Special, .screen = "frmSelectVemak", .shortcut = Qt::Key_F4},
    {.name = "mnuSelectLocation", .parent = "mnuAmaliat", .caption = u"انتخاب مكان وماک", .kind = MenuKind::Special, .screen = "frmSelectLocation"},
    {.name = "mnuAmaliatSep10", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "MnuMojavezHa", .parent = "mnuAmaliat", .caption = u"مجوزها", .kind = MenuKind::Menu},
    {.name = "MnuMojavez_Tanzim", .parent = "MnuMojavezHa", .caption = u"منوي تنظيم مجوز", .kind = MenuKind::OpenTitleLog, .screen = "Frm_MojavezHa_Tanzim"},
    {.name = "MnuMojavez_Taeeid", .parent = "MnuMojavezHa", .caption = u"منوي تاييد مجوز", .kind = MenuKind::OpenTitleLog, .screen = "Frm_MojavezHa_Taeeid"},
    {.name = "MnuMojavez_Tasvib", .parent = "MnuMojavezHa", .caption = u"منوي تصويب مجوز", .kind = MenuKind::OpenTitleLog, .screen = "Frm_MojavezHa_Tasvib"},
    {.name = "MnuOpenMojavez", .parent = "mnuAmaliat", .caption = u"نمايش مجوزهاي باز", .kind = MenuKind::OpenFocusLog, .screen = "Frm_DisplayMojavez"},
    {.name = "OR_Requests", .parent = "mnuAmaliat", .caption = u"درخواست هاي پخش از توليد", .kind = MenuKind::Menu},
    {.name = "OR_Requests_Tanzim", .parent = "OR_Requests", .caption = u"تنظيم درخواست", .kind = MenuKind::OpenFocusLog, .screen = "Frm_ORRequests_Tanzim", .logObject = "TanzimDarkhastForm"},
    {.name = "OR_Requests_Taeed", .parent = "OR_Requests", .caption = u"تاييد درخواست", .kind = MenuKind::OpenFocusLog, .screen = "Frm_ORRequests_Taeed", .logObject = "TaeedDarkhastForm"},
    {.name = "OR_Requests_Tasvib", .parent = "OR_Requests", .caption = u"تصويب درخواست", .kind = MenuKind::OpenFocusLog, .screen = "Frm_ORRequests_Tasvib", .logObject = "TasvibDarkhastForm"},
    {.name = "Mnu_VEMAK_OR", .parent = "mnuAmaliat", .caption = u"فرم ارتباطي توليد و پخش", .kind = MenuKind::OpenFocusLog, .screen = "Frm_VemakOr", .logObject = "VemakOR"},
    {.name = "Mnu_TransportationRequest", .parent = "mnuAmaliat", .caption = u"درخواست انتقال کالا", .kind = MenuKind::Open, .screen = "Frm_TransportationRequest"},
    {.name = "mnuAmaliatSep11_1", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuMojavezEslah", .parent = "mnuAmaliat", .caption = u"صدور مجوز اصلاحيه اسناد", .kind = MenuKind::Special, .screen = "FrmAllowEditSanad"},
    {.name = "Mnu_Dash", .parent = "mnuAmaliat", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_Accept_Edit", .parent = "mnuAmaliat", .caption = u"تاييد اصلاح سند", .kind = MenuKind::Open, .screen = "Frm_Accept_Edit_Sanad"},
    {.name = "Mnu_Sanad_Edit", .parent = "mnuAmaliat", .caption = u"اصلاح سند", .kind = MenuKind::Open, .screen = "Frm_Sanad_Edit"},
    {.name = "mnuKalaSearch", .parent = "mnuAmaliat", .caption = u"جستجوي كالا", .kind = MenuKind::Open, .screen = "frmKalaSearch", .shortcut = Qt::Key_F8},
    {.name = "mnuAmaliatMali", .caption = u"عمليات ريالي", .kind = MenuKind::Menu},
    {.name = "mnuRialMojoodieAvaleDoreh", .parent = "mnuAmaliatMali", .caption = u"موجودي اول دوره", .kind = MenuKind::NoCommand, .initiallyHidden = true},
    {.name = "mnuAmaliatSep5", .parent = "mnuAmaliatMali", .caption = u"-", .kind = MenuKind::Separator, .initiallyHidden = true},
    {.name = "mnuRialResid", .parent = "mnuAmaliatMali", .caption = u"رسيد", .kind = MenuKind::PerValue, .logText = LogText::Fixed, .fixedLogText = u"رسيد ريالي", .op = OneWindowOp::RialDocumentForm, .value = 1},
    {.name = "mnuRialHavaleh", .parent = "mnuAmaliatMali", .caption = u"حواله", .kind = MenuKind::PerValue, .logText = LogText::Fixed, .fixedLogText = u"حواله ريالي", .op = OneWindowOp::RialDocumentForm, .value = 101},
    {.name = "menu_frmSetRialeAsnad", .parent = "mnuAmaliatMali", .caption = u"ثبت ريال كالاهاي خاص", .kind = MenuKind::OpenFocusLog, .screen = "frmSetRialeAsnad"},
    {.name = "mnuAmaliatMaliSep1", .parent = "mnuAmaliatMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnu_RialeDededizer", .parent = "mnuAmaliatMali", .caption = u"دريافت ريال از سيستم تداركات", .kind = MenuKind::OpenFocusLog, .screen = "frmGetRialeDededizer"},
    {.name = "mnu_Sep101", .parent = "mnuAmaliatMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuGheymatGozari", .parent = "mnuAmaliatMali", .caption = u"قيمت گذاري اسناد", .kind = MenuKind::OpenFocusLog, .screen = "frmGheymatGozari"},
    {.name = "mnuAmaliatMaliSep2", .parent = "mnuAmaliatMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuSanadMasraf", .parent = "mnuAmaliatMali", .caption = u"ارسال اسناد به حسابداري", .kind = MenuKind::Special, .screen = "frmSanadMasraf", .screen2 = "frmSanadMasrafII"},
    {.name = "mnuAsnadErsali", .parent = "mnuAmaliatMali", .caption = u"اسناد ارسال شده به مالي", .kind = MenuKind::Open, .screen = "FrmSendAsnadMali"},
    {.name = "mnuResidha", .caption = u"رسيد", .kind = MenuKind::Menu, .initiallyHidden = true},
    {.name = "mnuReside01", .parent = "mnuResidha", .caption = u"01-رسيد خريد داخلي", .kind = MenuKind::NoCommand},
    {.name = "mnuReside02", .parent = "mnuResidha", .caption = u"02-رسيد خريد خارجي", .kind = MenuKind::NoCommand},
    {.name = "mnuReside03", .parent = "mnuResidha", .caption = u"03-رسيد دريافت كالاي اماني ديگران نزد ما", .kind = MenuKind::NoCommand},
    {.name = "mnuReside04", .parent = "mnuResidha", .caption = u"04-رسيد برگشت كالاي اماني ما نزد ديگران", .kind = MenuKind::NoCommand},
    {.name = "mnuReside05", .parent = "mnuResidha", .caption = u"05-رسيد انتقال از وماک به وماک", .kind = MenuKind::NoCommand},
    {.name = "mnuReside06", .parent = "mnuResidha", .caption = u"06-رسيد برگشت از مصرف واحدهاي توليدي", .kind = MenuKind::NoCommand},
    {.name = "mnuReside07", .parent = "mnuResidha", .caption = u"07-رسيد برگشت نمونه خريد", .kind = MenuKind::NoCommand, .initiallyHidden = true},
    {.name = "mnuReside08", .parent = "mnuResidha", .caption = u"08-رسيد دريافت محصول نيمه ساخته از توليد", .kind = MenuKind::NoCommand},
    {.name = "mnuReside09", .parent = "mnuResidha", .caption = u"09-رسيد برگشت از مصرف واحدهاي غيرتوليدي", .kind = MenuKind::NoCommand},
    {.name = "mnuReside10", .parent = "mnuResidha", .caption = u"10-رسيد دريافت محصول از توليد", .kind = MenuKind::NoCommand},
    {.name = "mnuReside11", .parent = "mnuResidha", .caption = u"11-رسيد دريافت ضايعات", .kind = MenuKind::NoCommand},
    {.name = "mnuHavalehha", .caption = u"حواله", .kind = MenuKind::Menu, .initiallyHidden = true},
    {.name = "mnuHavaleh101", .parent = "mnuHavalehha", .caption = u"101-حواله برگشت از خريد داخلي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh102", .parent = "mnuHavalehha", .caption = u"102-حواله برگشت از خريد خارجي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh103", .parent = "mnuHavalehha", .caption = u"103-حواله عودت كالاي اماني ديگران نزد ما", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh104", .parent = "mnuHavalehha", .caption = u"104-حواله تحويل بصورت اماني", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh105", .parent = "mnuHavalehha", .caption = u"105-حواله انتقال ازوماک به وماک", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh106", .parent = "mnuHavalehha", .caption = u"106-حواله تحويل به واحدهاي توليدي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh107", .parent = "mnuHavalehha", .caption = u"107-حواله تحويل بصورت قطعي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh108", .parent = "mnuHavalehha", .caption = u"108-حواله تحويل محصول نيمه ساخته به واحدهاي توليدي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh109", .parent = "mnuHavalehha", .caption = u"109-حواله تحويل مواد به واحدهاي غيرتوليدي", .kind = MenuKind::NoCommand},
    {.name = "mnuHavaleh110", .parent = "mnuHavalehha", .caption = u"110-حواله انتقال به وماک ضايعات", .kind = MenuKind::NoCommand, .initiallyHidden = true},
    {.name = "Mnu_akalaRaked", .caption = u"كالاهاي راكد", .kind = MenuKind::Menu},
    {.name = "Mnu_kalaRaked_Access", .parent = "Mnu_akalaRaked", .caption = u"تعيين دسترسيهاي مربوط به كالاهاي راكد", .kind = MenuKind::OpenTitle, .screen = "Frm_kalaRaked_Access"},
    {.name = "Mnu_Tanzim_KalaRaked", .parent = "Mnu_akalaRaked", .caption = u"تنظيم كالاهاي راكد", .kind = MenuKind::OpenTitleLog, .screen = "Frm_kalaRakedTanzim"},
    {.name = "Mnu_TaeenTaklifKalaRaked", .parent = "Mnu_akalaRaked", .caption = u"تعيين تكليف كالاهاي راكد", .kind = MenuKind::OpenTitleLog, .screen = "Frm_KalaRaked_TaeenTaklifNew"},
    {.name = "Mnu_ElamNazarKalaRaked", .parent = "Mnu_akalaRaked", .caption = u"اعلام نظر كالاهاي راكد", .kind = MenuKind::OpenTitleLog, .screen = "Frm_KalaRaked_TaeenTaklifNew_NotStarter"},
    {.name = "Mnu_PayKardexMain", .caption = u"كاردكس پيمانكاران", .kind = MenuKind::Menu},
    {.name = "Mnu_Paytarakonesh", .parent = "Mnu_PayKardexMain", .caption = u"انواع ورود و خروج  پيمانكاري (تراكنش)", .kind = MenuKind::OpenTitleLog, .screen = "Frm_PayTarakonesh"},
    {.name = "Mnu_PayKardex", .parent = "Mnu_PayKardexMain", .caption = u"كاردكس پيمانكاران", .kind = MenuKind::OpenTitleLog, .screen = "Frm_PayKardexNew"},
    {.name = "mnuSep20", .parent = "Mnu_PayKardexMain", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_RptPay_Meghdar", .parent = "Mnu_PayKardexMain", .caption = u"گزارشات مقداري  پيمانكاران", .kind = MenuKind::Menu},
    {.name = "MnuRptKardex", .parent = "Mnu_RptPay_Meghdar", .caption = u"گزارش كاردكس پيمانكاران", .kind = MenuKind::PerValue, .op = OneWindowOp::ContractorKardex, .value = 0},
    {.name = "MnuRptSarjamTafzli", .parent = "Mnu_RptPay_Meghdar", .caption = u"گزارش سرجمع و تفصيلي پيمانكاران", .kind = MenuKind::TitleOpenLog, .screen = "FrmSarjamTafziliPay"},
    {.name = "MnuRptMppay", .parent = "Mnu_RptPay_Meghdar", .caption = u"گزارش صرفه جويي / مازاد پيمانكاران", .kind = MenuKind::TitleOpenLog, .screen = "FrmMPPay"},
    {.name = "Mnu_RptPay_Rial", .parent = "Mnu_PayKardexMain", .caption = u"گزارشات ريالي پيمانكاران", .kind = MenuKind::Menu},
    {.name = "MnuRptKardex_Rial", .parent = "Mnu_RptPay_Rial", .caption = u"گزارش كاردكس پيمانكاران - ريالي", .kind = MenuKind::PerValue, .op = OneWindowOp::ContractorKardex, .value = 1},
    {.name = "Mnu_KardexPaimankaranMavad", .parent = "Mnu_PayKardexMain", .caption = u"گزارش ميزان مصرف مواد به ازاي محصول براي پيمانکار", .kind = MenuKind::OpenFocusLog, .screen = "frmKardexPaimankaranMavad"},
    {.name = "mnuReport", .caption = u"گزارشات", .kind = MenuKind::Menu},
    {.name = "mnuGozareshha", .parent = "mnuReport", .caption = u"گزارشات مقداري", .kind = MenuKind::Menu},
    {.name = "mnuAllReports", .parent = "mnuGozareshha", .caption = u"كليه گزارشات مقداري", .kind = MenuKind::PerValue, .op = OneWindowOp::ReportList, .value = 1},
    {.name = "mnuSep", .parent = "mnuGozareshha", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "ViewSarjam", .parent = "mnuGozareshha", .caption = u"1 -سرجمع موجودي كالا", .kind = MenuKind::Report, .reportKey = "ViewSarjam"},
    {.name = "ViewKardexKalaNew", .parent = "mnuGozareshha", .caption = u"2 -گزارش كاردكس كالا", .kind = MenuKind::Report, .reportKey = "ViewKardexKalaNew"},
    {.name = "ViewAllAsnad", .parent = "mnuGozareshha", .caption = u"3 -مرور تفصيلي اسناد ", .kind = MenuKind::Report, .reportKey = "ViewAllAsnad"},
    {.name = "spr_ParameterSefaresh", .parent = "mnuGozareshha", .caption = u"4 -پارامترهاي سفارش دهي", .kind = MenuKind::Report, .reportKey = "spr_ParameterSefaresh"},
    {.name = "MojoodiAVBSN", .parent = "mnuGozareshha", .caption = u"5 -وضعيت عملكرد(ورودي-خروجي-موجودي)", .kind = MenuKind::Report, .reportKey = "MojoodiAVBSN"},
    {.name = "MoghaEnteVemaks", .parent = "mnuGozareshha", .caption = u"6 -انتقال بين وماکها", .kind = MenuKind::Report, .reportKey = "MoghaEnteVemaks"},
    {.name = "ListKala", .parent = "mnuGozareshha", .caption = u"7 -ليست كالا و پارامترهاي سفارش دهي", .kind = MenuKind::Report, .reportKey = "ListKala"},
    {.name = "Mnu_SefareshParam_DarkhastKala", .parent = "mnuGozareshha", .caption = u"7.1 _گزارش پارامترهاي سفارش دهي درخواست / كالا", .kind = MenuKind::OpenLog, .screen = "Frm_SefareshParam_DarkhastKala"},
    {.name = "TahvilBeVemak", .parent = "mnuGozareshha", .caption = u"8 -انتقال وماک به وماک", .kind = MenuKind::Report, .reportKey = "TahvilBeVemak"},
    {.name = "ViewCountSanad", .parent = "mnuGozareshha", .caption = u"9 -تعداد سند در روز", .kind = MenuKind::Report, .reportKey = "ViewCountSanad"},
    {.name = "PrintAsnad", .parent = "mnuGozareshha", .caption = u"10-چاپ اسناد", .kind = MenuKind::Report, .reportKey = "PrintAsnad"},
    {.name = "ListKala_2", .parent = "mnuGozareshha", .caption = u"11-ليست کالا به تفکيک نوع کالا", .kind = MenuKind::Report, .reportKey = "ListKala_2", .reportProcedure = "spr_ListKala_2"},
    {.name = "mnu_rptBarnameh", .parent = "mnuGozareshha", .caption = u"12-گزارش اطلاعيه ورود", .kind = MenuKind::OpenFocusLog, .screen = "frmVBarnamehHa"},
    {.name = "mnu_rptKalaRaked", .parent = "mnuGozareshha", .caption = u"13-گزارش كالاهاي راكد", .kind = MenuKind::OpenFocusLog, .screen = "frmKalaRaked"},
    {.name = "Mnu_spr_ControlAsnad_Date", .parent = "mnuGozareshha", .caption = u"14-گزارش كنترل اسناد", .kind = MenuKind::OpenFocusLog, .screen = "frmControlAsnad"},
    {.name = "Mnu_spr_SarjamVemakBeVemak", .parent = "mnuGozareshha", .caption = u"15-گزارش سرجمع انتقال بين وماکها", .kind = MenuKind::OpenFocusLog, .screen = "frmSarjamVemakBeVemak"},
    {.name = "Mnu_spr_SarjamVemakBeVemakShomareh1", .parent = "mnuGozareshha", .caption = u"16-گزارش مغايرت انتقال بين وماکها", .kind = MenuKind::OpenFocusTitleLog, .screen = "frmSarjamVemakBeVemak_Shomareh1"},
    {.name = "mnu_spr_VoroodKhorooj", .parent = "mnuGozareshha", .caption = u"17-گزارش ورود خروج", .kind = MenuKind::OpenFocusLog, .screen = "frmRptVoroodKhorooj"},
    {.name = "mnu_prnAsnadErsal", .parent = "mnuGozareshha", .caption = u"18-گزارش چاپ ارسال اسناد", .kind = MenuKind::OpenFocusLog, .screen = "FrmRptErsalAsnad"},
    {.name = "mnu_rpt_Kala", .parent = "mnuGozareshha", .caption = u"19-گزارش مشخصات كالا", .kind = MenuKind::Report, .reportKey = "ListKala_Grp"},
    {.name = "mnu_LastDocs", .parent = "mnuGozareshha", .caption = u"20-گزارش آخرين اطلاعات ارسالي", .kind = MenuKind::OpenFocusLog, .screen = "Frm_wh_V_LastDocs"},
    {.name = "frmSarjamEnte", .parent = "mnuGozareshha", .caption = u"21-گزارش سرجمع انتخابي", .kind = MenuKind::OpenFocusLog, .screen = "frmSarjamEnte1"},
    {.name = "MnuRptDelayKalaRoz", .parent = "mnuGozareshha", .caption = u"22-گزارش تاخير ثبت", .kind = MenuKind::OpenFocusLog, .screen = "Frm_PDelayKalaRoz"},
    {.name = "Mnu_SoratKholase", .parent = "mnuGozareshha", .caption = u"23-گزارش صورتخلاصه كالاي ورودي", .kind = MenuKind::OpenFocusLog, .screen = "Frm_SoratKholase"},
    {.name = "Mnu_rptMoghayeratWithPaksh", .parent = "mnuGozareshha", .caption = u"24-گزارش مغايرت حواله با رسيد شركتهاي پخش", .kind = MenuKind::OpenFocusTitleLog, .screen = "Frm_rptMoghayeratWithPaksh"},
    {.name = "mnu_RepEnteghal", .parent = "mnuGozareshha", .caption = u"25-گزارش انتقال بين وماکها  با امکان انتخاب چندين وماک", .kind = MenuKind::OpenFocusLog, .screen = "Frm_RepEnteghal"},
    {.name = "mnuRptMojavez", .parent = "mnuGozareshha", .caption = u"26-گزارش مجوزهاي تصويب شده", .kind = MenuKind::Open, .screen = "FrmRptMojavez"},
    {.name = "mnu_G_VemakGardani", .parent = "mnuReport", .caption = u"گزارشات  وماکگرداني", .kind = MenuKind::Menu},
    {.name = "VemakGardani", .parent = "mnu_G_VemakGardani", .caption = u"1 - شمارش وماک گرداني با موجودي", .kind = MenuKind::Report, .reportKey = "VemakGardani"},
    {.name = "mnu_VemakGardani_Riali", .parent = "mnu_G_VemakGardani", .caption = u"2 - شمارش ريالي وماک گرداني با موجودي", .kind = MenuKind::Report, .reportKey = "VemakGardaniRiali"},
    {.name = "mnuGozareshhaMali", .parent = "mnuReport", .caption = u"گزارشات  ريالي", .kind = MenuKind::Menu},
    {.name = "mnuAllReportsRiali", .parent = "mnuGozareshhaMali", .caption = u"كليه گزارشات ريالي", .kind = MenuKind::PerValue, .op = OneWindowOp::ReportList, .value = 2},
    {.name = "mnuSep130", .parent = "mnuGozareshhaMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "ViewSarjamRiali", .parent = "mnuGozareshhaMali", .caption = u"1 - سرجمع موجودي كالا  مقداري/ريالي", .kind = MenuKind::Report, .reportKey = "ViewSarjamRiali"},
    {.name = "KardexRialiKala", .parent = "mnuGozareshhaMali", .caption = u"2 -  كاردكس مقداري/ ريالي كالا", .kind = MenuKind::Report, .reportKey = "KardexRialiKala"},
    {.name = "ViewAllAsnadRiali", .parent = "mnuGozareshhaMali", .caption = u"3 - مرور تفصيلي اسناد   مقداري/ ريالي  ", .kind = MenuKind::Report, .reportKey = "ViewAllAsnadRiali"},
    {.name = "GardeshAghlam_SarJam", .parent = "mnuGozareshhaMali", .caption = u"5 - گردش اقلام وماکها(سرجمع)  ", .kind = MenuKind::Report, .reportKey = "GardeshAghlam_SarJam"},
    {.name = "spr_GardeshAghlam_Tafsili", .parent = "mnuGozareshhaMali", .caption = u"6 - گردش اقلام وماکها(تفصيلي)  ", .kind = MenuKind::Report, .reportKey = "spr_GardeshAghlam_Tafsili"},
    {.name = "Spr_Sarjam_Last_Nerkh", .parent = "mnuGozareshhaMali", .caption = u"7 - سرجمع آخرين مقدار و آخرين نرخ", .kind = MenuKind::Report, .reportKey = "Spr_Sarjam_Last_Nerkh"},
    {.name = "TypeOfNerkh", .parent = "mnuGozareshhaMali", .caption = u"8 - انواع نرخ", .kind = MenuKind::Report, .reportKey = "TypeOfNerkh"},
    {.name = "mnu_AmalkardRiali", .parent = "mnuGozareshhaMali", .caption = u"9 - عملكرد مقداري / ريالي", .kind = MenuKind::Report, .reportKey = "spr_AmalkardRiali"},
    {.name = "mnu_rptRialKalaRaked", .parent = "mnuGozareshhaMali", .caption = u"10-گزارش ريالي كالاهاي راكد", .kind = MenuKind::OpenFocusLog, .screen = "frmRialKalaRaked"},
    {.name = "mnu_rptDarsadMasraf", .parent = "mnuGozareshhaMali", .caption = u"11-گزارش درصد مصرف مقداري / ريالي", .kind = MenuKind::OpenFocusLog, .screen = "frmDarsadMasraf"},
    {.name = "mnu_spr_KhalesMasraf", .parent = "mnuGozareshhaMali", .caption = u"12-گزارش خالص مصرف مقداري / ريالي", .kind = MenuKind::OpenFocusLog, .screen = "frmKhalesMasraf"},
    {.name = "TypeOfNerkhTafsili", .parent = "mnuGozareshhaMali", .caption = u"13 - گزارش انواع نرخ تفصيلي", .kind = MenuKind::OpenFocusLog, .screen = "frmTypeOfNerkh"},
    {.name = "mnuSep140", .parent = "mnuGozareshhaMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_RptSystemHesabdary", .parent = "mnuGozareshhaMali", .caption = u"14 - گزارشات سيستم حسابداري", .kind = MenuKind::OpenFocusLog, .screen = "Frm_RptBahayTamamShodeh1"},
    {.name = "Mnu_RptSystemHesabdary_RialBackList", .parent = "mnuGozareshhaMali", .caption = u"15 - درج ريال پشت ليست براي محاسبات سود و زيان", .kind = MenuKind::OpenFocusLog, .screen = "Frm_Std_BackList"},
    {.name = "mnuSep150", .parent = "mnuGozareshhaMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "Mnu_Rpt_MoghayeratVemakMali", .parent = "mnuGozareshhaMali", .caption = u"16 - گزارش مغايرت ريالي اسناد مالي و وماک", .kind = MenuKind::OpenTitleLog, .screen = "Frm_Rpt_MoghayeratVemakMali"},
    {.name = "Mnu_RptDoreGharadeshMavad", .parent = "mnuGozareshhaMali", .caption = u"17 - گزارش دوره گردش مواد", .kind = MenuKind::OpenLog, .screen = "Frm_DoreGardeshmavad"},
    {.name = "Mnu_RptGetGheymat", .parent = "mnuGozareshhaMali", .caption = u"18 - گزارش محاسبه ميانگين قيمتي با در نظر گرفتن تراكنشها", .kind = MenuKind::OpenTitleLog, .screen = "frmGetGheymat"},
    {.name = "mnu_RptSoosAndZiyan", .parent = "mnuGozareshhaMali", .caption = u"19 - گزارش سود و زيان روزانه", .kind = MenuKind::OpenFocusLog, .screen = "Frm_RptSoodAndZiyan"},
    {.name = "Mnu_KardexPayVemakInfo", .parent = "mnuGozareshhaMali", .caption = u"20 - گزارش محاسبات كاردكس پيمانكاري براي وماکها", .kind = MenuKind::OpenTitle, .screen = "Frm_KardexPayVemakInfo"},
    {.name = "mnu_getDiffDayBetweenSanadDateAndRialDate", .parent = "mnuGozareshhaMali", .caption = u"21 - گزارش مقايسه تاريخ ثبت و ريالي اسناد خريد", .kind = MenuKind::OpenTitle, .screen = "Frm_getDiffDayBetweenSanadDateAndRialDate"},
    {.name = "mnuSep160", .parent = "mnuGozareshhaMali", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuRptRialiTafkikBaha", .parent = "mnuGozareshhaMali", .caption = u"22 - گزارش تفكيك بهاي تمام شده خريد", .kind = MenuKind::Open, .screen = "FrmTafkikBaha"},
    {.name = "mnuRptRialiHazineHaml", .parent = "mnuGozareshhaMali", .caption = u"23 - گزارش هزينه حمل", .kind = MenuKind::Report, .logText = LogText::Fixed, .fixedLogText = u"هزينه حمل", .reportKey = "HazineHaml"},
    {.name = "Mnu_PriceKala_PerFormul", .parent = "mnuGozareshhaMali", .caption = u"24- گزارش بهاي تمام شده كالا بر اساس فرمولاسيون", .kind = MenuKind::OpenFocusLog, .screen = "Frm_Price_Kala", .logObject = "form"},
    {.name = "mnuDededizer", .parent = "mnuReport", .caption = u"گزارشات تداركات", .kind = MenuKind::Menu},
    {.name = "ResidhaRozaneh", .parent = "mnuDededizer", .caption = u"رسيدهاي روزانه", .kind = MenuKind::Report, .reportKey = "ResidhaRozaneh"},
    {.name = "Mnu_repGenerator", .parent = "mnuReport", .caption = u"گزارش ساز", .kind = MenuKind::NoCommand},
    {.name = "mnuKartShenasaee", .parent = "mnuReport", .caption = u"گزارش کارت شناسايي", .kind = MenuKind::Report, .reportKey = "RptKartShenasaee"},
    {.name = "mnuLastVaziyat", .parent = "mnuReport", .caption = u"آخرين وضعيت وماک", .kind = MenuKind::OpenFocus, .screen = "frmStatusLastVemak"},
    {.name = "Mnu_Tolid_Foroosh", .parent = "mnuReport", .caption = u"گزارش برنامه توليد،توليد و فروش ماهيانه", .kind = MenuKind::Open, .screen = "Frm_Tolid_Foroosh"},
    {.name = "Mnu_OpenRequestsReport", .parent = "mnuReport", .caption = u"گزارش محاسبه موجودي با احتساب درخواست هاي باز", .kind = MenuKind::Open, .screen = "Frm_OpenRequestsReport"},
    {.name = "Mnu_OpenRequestTotal", .parent = "mnuReport", .caption = u"گزارش سرجمع درخواستهاي باز", .kind = MenuKind::Open, .screen = "Frm_OpenRequestTotal"},
    {.name = "Mnu_OpenRequestDetailed", .parent = "mnuReport", .caption = u"گزارش تفصيلي درخواستهاي باز", .kind = MenuKind::Open, .screen = "Frm_OpenRequestDetailed"},
    {.name = "Mnu_SanadDarkhast_Conflicts", .parent = "mnuReport", .caption = u"گزارش مغايرت درخواستهاي پخش با حواله توليدي", .kind = MenuKind::Open, .screen = "Frm_SanadDarkhast_Conflicts"},
    {.name = "Mnu_ErsalBeHesabdari", .parent = "mnuReport", .caption = u"گزارش اسناد ارسال شده به حسابداري", .kind = MenuKind::Open, .screen = "frm_SanadBeMali"},
    {.name = "Mnu_TotalReport", .parent = "mnuReport", .caption = u"گزارش موجودي، توليد و ارسال", .kind = MenuKind::OpenFocusLog, .screen = "frm_TotalReport"},
    {.name = "Mnu_forooshBeShobeh", .parent = "mnuReport", .caption = u"گزارش ارسال به شعب شرکتهاي پخش", .kind = MenuKind::OpenFocusLog, .screen = "frm_forooshBeShobeh"},
    {.name = "mnu_ViewReportPrice", .parent = "mnuReport", .caption = u"گزارش قيمت گذاري(غير قابل استناد)", .kind = MenuKind::OpenFocusLog, .screen = "frm_RptPricing"},
    {.name = "mnuIni", .caption = u"****Make ini****", .kind = MenuKind::Special, .initiallyHidden = true},
    {.name = "mnuVemakGardani", .caption = u"وماک گرداني", .kind = MenuKind::Menu},
    {.name = "mnuAG_TarifeMoshakhasate", .parent = "mnuVemakGardani", .caption = u"تعريف مشخصات وماکگرداني", .kind = MenuKind::OpenFocusLog, .screen = "frmVemakGardani"},
    {.name = "mnuSart_End", .parent = "mnuVemakGardani", .caption = u"اعلام شروع و خاتمه", .kind = MenuKind::NoCommand, .initiallyHidden = true},
    {.name = "mnuAG_SabteShomareshe1", .parent = "mnuVemakGardani", .caption = u"ثبت شمارش اول", .kind = MenuKind::PerValue, .op = OneWindowOp::SabteShomaresh, .value = 0},
    {.name = "mnuAG_SabteShomareshe2", .parent = "mnuVemakGardani", .caption = u"ثبت شمارش دوم", .kind = MenuKind::PerValue, .op = OneWindowOp::SabteShomaresh, .value = 1},
    {.name = "mnuAG_SabteShomareshe3", .parent = "mnuVemakGardani", .caption = u"ثبت شمارش نهايي", .kind = MenuKind::PerValue, .op = OneWindowOp::SabteShomaresh, .value = 2},
    {.name = "mnuAG_SanadeEslahieh", .parent = "mnuVemakGardani", .caption = u"سند اصلاحيه وماک گرداني", .kind = MenuKind::OpenFocusLog, .screen = "FrmSanadVemakGardani"},
    {.name = "mnuAG_SabteMojoodieAvaleDoreh", .parent = "mnuVemakGardani", .caption = u"ثبت موجودي مقداري اول دوره", .kind = MenuKind::OpenFocusLog, .screen = "FrmSanadAvalDoreh"},
    {.name = "mnuAG_SabteMojoodieAvaleDorehRiali", .parent = "mnuVemakGardani", .caption = u"ثبت ريال موجودي اول دوره", .kind = MenuKind::OpenFocusLog, .screen = "FrmRialeAvaleDoreh"},
    {.name = "mnuSystemManage", .caption = u"مديريت سيستم", .kind = MenuKind::Menu},
    {.name = "mnuLogin", .parent = "mnuSystemManage", .caption = u"ورود كاربر", .kind = MenuKind::Special, .screen = "frmXLogin"},
    {.name = "mnuChangePassword", .parent = "mnuSystemManage", .caption = u"تغيير رمز ورود", .kind = MenuKind::OpenFocus, .screen = "frmChgPassword"},
    {.name = "mnuAccessView", .parent = "mnuSystemManage", .caption = u"مشاهده دسترسي كاربران", .kind = MenuKind::OpenLog, .screen = "frmProgramsAccess"},
    {.name = "mnuSpe_Items", .parent = "mnuSystemManage", .caption = u"موارد خاص", .kind = MenuKind::NoCommand},
    {.name = "mnuUserVemak", .parent = "mnuSystemManage", .caption = u"كاربران وماک", .kind = MenuKind::OpenFocusLog, .screen = "frmUserVemak", .ownCaption = true},
    {.name = "menu_spr_Logs", .parent = "mnuSystemManage", .caption = u"گزارش استفاده از سيستم", .kind = MenuKind::OpenFocusLog, .screen = "Frm_DisplayLogs"},
    {.name = "mnuLogs", .parent = "mnuSystemManage", .caption = u"گزارش كار سيستم وماک", .kind = MenuKind::OpenFocusLog, .screen = "frmaLogs"},
    {.name = "mnuAccessVemak", .parent = "mnuSystemManage", .caption = u"الزامات هر وماک - نوع وماک - تراكنش", .kind = MenuKind::Open, .screen = "frmAccessVemak_New", .ownCaption = true},
    {.name = "mnuAutoInvoiceFromVemak", .parent = "mnuSystemManage", .caption = u"مشخص نمودن وماکها براي فاكتور فروش", .kind = MenuKind::Open, .screen = "FrmAutoInvoiceFromVemak"},
    {.name = "mnuMojavez", .parent = "mnuSystemManage", .caption = u"دسترسي مجوزها", .kind = MenuKind::OpenFocusLog, .screen = "frmDastresiMojavez"},
    {.name = "Mnu_aUserVemakForparameter", .parent = "mnuSystemManage", .caption = u"دسترسي وماک - پارامتر سفارش دهي", .kind = MenuKind::Open, .screen = "Frm_aUserVemakForparameter"},
    {.name = "MnuaVemakWarehouse", .parent = "mnuSystemManage", .caption = u"فرم تطابق وماک عمومي و وماک محصول", .kind = MenuKind::Open, .screen = "FrmVemakWarehouses"},
    {.name = "Mnu_ATAllowEdit", .parent = "mnuSystemManage", .caption = u"محدوديت روي  وماک نوع وماک  تراکنش براي اصلاح اسناد وماک", .kind = MenuKind::Open, .screen = "Frm_ATAllowEdit"},
    {.name = "mnuSetting", .parent = "mnuSystemManage", .caption = u"تنظيمات", .kind = MenuKind::OpenFocusLog, .screen = "frmSetting"},
    {.name = "mnuSysManSep1", .parent = "mnuSystemManage", .caption = u"-", .kind = MenuKind::Separator},
    {.name = "mnuDefineUsers", .parent = "mnuSystemManage", .caption = u"تعريف كاربران", .kind = MenuKind::Special},
    {.name = "mnuInitialize", .parent = "mnuSystemManage", .caption = u"تعريف اطلاعات پايه", .kind = MenuKind::Special, .screen = "frmInitialize"},
    {.name = "mnuDBManagement", .parent = "mnuSystemManage", .caption = u"مديريت بانك اطلاعات", .kind = MenuKind::OpenFocus, .screen = "frmDBManagement", .ownCaption = true},
    {.name = "mnuAccessQvx", .parent = "mnuSystemManage", .caption = u"ثبت منوها در فهرست دسترسيها", .kind = MenuKind::Open, .screen = "FrmMnuNameVerify", .ownCaption = true},
    {.name = "mnuWindows", .caption = u"فرم هاي باز", .kind = MenuKind::WindowList},
    {.name = "mnuExit", .caption = u"خروج", .kind = MenuKind::Special},
};

// The items of one window's tree by name, kept on the window.
class MenuItems final : public QObject {
public:
    // Because it is the window's child, the map is deleted with the window, and itemsOf finds it
    // by its fixed object name. Each QPointer reads as null once its action has been destroyed.
    explicit MenuItems(QObject *window) : QObject(window) { setObjectName(QStringLiteral("vemakMenuItems")); }
    QHash<QString, QPointer<QAction>> items;
};

// Searches the window's direct children only. Before buildMenuTree it gives nullptr; menuItem then
// falls back to the window's own lookup and refreshMenuAvailability does nothing.
MenuItems *itemsOf(mdiMain &window)
{
    return window.findChild<MenuItems *>(QStringLiteral("vemakMenuItems"), Qt::FindDirectChildrenOnly);
}

// The chooser dialogs and the login are the session's own, opened by the session's calls.
bool opensSessionDialog(const MenuEntry &entry)
{
    // isCommandAvailable calls this only for an entry that names a screen. These three classes
    // count as available even when the screen registry lacks them, because the session opens them
    // through its own calls.
    const QLatin1String screen(entry.screen);
    return screen == QLatin1String("frmSelectVemak") || screen == QLatin1String("frmSelectLocation") ||
           screen == QLatin1String("frmXLogin");
}

// A null class name counts as unregistered, so an entry without a screen is unavailable unless its
// kind is handled before this check.
bool registered(const char *className)
{
    return className && core::screenClass(QString::fromLatin1(className));
}

// Gives the class each one-window operation opens. The constants are the same ones runPerValue
// checks before its call, so the enabled state and the run agree.
QString screenOfOperation(OneWindowOp op)
{
    switch (op) {
    case OneWindowOp::DocumentForm:
        return kDocumentScreen;
    case OneWindowOp::RialDocumentForm:
        return kRialDocumentScreen;
    case OneWindowOp::ReportList:
        return kReportListScreen;
    case OneWindowOp::OrderParamsProducts:
        return kOrderParamsScreen;
    case OneWindowOp::ContractorKardex:
        return kContractorKardexScreen;
    case OneWindowOp::AzmayeshOrKart:
        return kLaboratoryScreen;
    case OneWindowOp::SabteShomaresh:
        return kCountScreen;
    case OneWindowOp::None:
        break;
    }
    // OneWindowOp::None, and any value not listed above, gives an empty class name.
    return {};
}

}  // namespace

// Tells whether the kind has anything to run at all, whether or not its screen or report exists
// yet. Report, PerValue, Special and every open kind give true. The menu pass of
// refreshMenuAvailability uses this, so a menu stays open for an item that may become available
// later.
bool MenuEntry::hasCommand() const
{
    switch (kind) {
    case MenuKind::Menu:
    case MenuKind::Separator:
    case MenuKind::WindowList:
    case MenuKind::NoCommand:
        return false;
    default:
        return true;
    }
}

// The whole table, in build order.
std::span<const MenuEntry> menuTable()
{
    return kMenuTable;
}

const MenuEntry *menuEntry(const QString &name)
{
    // The map is built from the whole table on the first call only, and a function-local static is
    // initialised once even with concurrent callers. If two entries shared a name, the later one
    // would replace the earlier.
    static const QHash<QString, const MenuEntry *> byName = [] {
        QHash<QString, const MenuEntry *> map;
        for (const MenuEntry &e : kMenuTable)
            map.insert(e.nameText(), &e);
        return map;
    }();
    // An unknown name gives nullptr.
    return byName.value(name, nullptr);
}

// A class is registered only when the registry lacks it. The call can therefore be repeated, and a
// class registered elsewhere first keeps that registration. buildMenuTree calls it before its
// availability pass, so these items find their classes.
void registerMenuTreeScreens()
{
    // The report list is an MDI child and is registered with the "NoeReports" argument;
    // mnuAllReports and mnuAllReportsRiali reach it through OneWindowOp::ReportList.
    if (!core::screenClass(kReportListScreen))
        core::registerScreen<frmReportSelect>(kReportListScreen, core::ScreenPlacement::MdiChild, "NoeReports");
    // The password dialog is the session's; the menu opens it as one shared window.
    if (!core::screenClass(QStringLiteral("frmChgPassword")))
        core::registerScreen<session::frmChgPassword>(QStringLiteral("frmChgPassword"), core::ScreenPlacement::TopLevel);
}

// Decides one item's enabled state from what exists at the moment of the call. mnuExit is special,
// has a handler and names no screen, so it is available. mnuSanadMasraf needs both of its classes.
// mnuLogin passes through opensSessionDialog. mnuDefineUsers has no handler and is unavailable.
bool isCommandAvailable(const MenuEntry &entry)
{
    switch (entry.kind) {
    case MenuKind::Menu:
    case MenuKind::Separator:
    case MenuKind::WindowList:
        // These kinds are never disabled here; the second pass of refreshMenuAvailability settles
        // menus.
        return true;
    case MenuKind::NoCommand:
        // Nothing to open: the item waits for the screen or report a later entry names.
        return false;
    // Available only when a definition exists under the report key, together with the stored
    // procedure when the entry names one. Because refreshMenuAvailability runs each time a menu
    // opens, a report defined later enables its item.
    case MenuKind::Report:
        return reportDefinitionExists(QString::fromLatin1(entry.reportKey),
                                      entry.reportProcedure ? QString::fromLatin1(entry.reportProcedure) : QString());
    case MenuKind::PerValue:
        // A per-value item needs its operation's class, not a screen of its own; mnuResid,
        // mnuHavaleh and mnuMojoodieAvaleDoreh all depend on kDocumentScreen.
        return core::screenClass(screenOfOperation(entry.op)) != nullptr;
    case MenuKind::Special:
        // The session's own dialogs are always there; an empty command opens nothing.
        if (!hasSpecialCommand(entry))
            return false;
        // A special item without a screen, such as mnuExit or mnuVemakGardani's siblings without
        // one, needs nothing registered.
        if (!entry.screen)
            return true;
        // mnuSanadMasraf is disabled when its second class is missing, whatever the state of the
        // first.
        if (entry.screen2 && !registered(entry.screen2))
            return false;
        // mnuVemakSelect, mnuSelectLocation and mnuLogin pass through the session check;
        // mnuInitialize and mnuMojavezEslah need their own classes registered.
        return opensSessionDialog(entry) || registered(entry.screen);
    default:
        // Every open kind needs its screen class. When the class is missing, the item stays
        // disabled, and a call that reaches runOrdinary anyway only shows the missing-screen
        // message.
        return registered(entry.screen);
    }
}

// After buildMenuTree, the name map answers; before it, the search is left to the window's
// findMenuItem. A destroyed action reads as nullptr through its QPointer.
QAction *menuItem(mdiMain &window, const QString &name)
{
    if (MenuItems *items = itemsOf(window))
        return items->items.value(name);
    return window.findMenuItem(name);
}

// Walks from the item up through its parent names; at each level there must be a built item whose
// own visible flag is set. mnuVemakSefaresh_MahsolI checks itself, mnuVemakSefaresh_Mahsol,
// mnuVemakSefaresh and mnuBaseInfo. A hidden mnuResidha makes all eleven of its items unreachable.
// A parent name missing from the table ends the walk with true.
bool isItemReachable(mdiMain &window, const MenuEntry &entry)
{
    for (const MenuEntry *e = &entry; e; e = e->parent ? menuEntry(QString::fromLatin1(e->parent)) : nullptr) {
        // An entry with no built item counts as unreachable, and so does everything under it.
        QAction *item = menuItem(window, QString::fromLatin1(e->name));
        if (!item || !item->isVisible())
            return false;
    }
    return true;
}

// With an empty menu name, every item is settled first and then every menu. With a name, only the
// direct children of that menu are settled, and the menu pass is skipped.
void refreshMenuAvailability(mdiMain &window, const QString &menu)
{
    MenuItems *items = itemsOf(window);
    if (!items)
        return;
    ReportDefinitionCache cache;
    for (const MenuEntry &e : kMenuTable) {
        // Only entries whose parent is exactly this menu pass. Items of deeper submenus wait for
        // their own menu to open, and top-level entries have no parent and are skipped.
        if (!menu.isEmpty() && (!e.parent || menu != QLatin1String(e.parent)))
            continue;
        QAction *item = items->items.value(e.nameText());
        // Menus, separators and the window list are not set from their own availability: menus get
        // the pass below, and the other two keep their state.
        if (!item || e.kind == MenuKind::Menu || e.kind == MenuKind::Separator || e.kind == MenuKind::WindowList)
            continue;
        // Only the enabled state is set here; visibility is left to the initiallyHidden flags and
        // whatever code shows or hides items.
        item->setEnabled(isCommandAvailable(e));
    }
    // A partial refresh leaves each menu's own state as the last full pass set it.
    if (!menu.isEmpty())
        return;
    // A menu none of whose items has a command is disabled as they are ("رسيد" and "حواله"
    // list the document types without one): opened, it offered only grey lines. An item whose
    // screen or report may still come (a report defined later) keeps its menu open. Children
    // follow their parents in the table, so walking it backwards settles each menu after its
    // items.
    QSet<QString> live;
    for (auto e = std::rbegin(kMenuTable); e != std::rend(kMenuTable); ++e) {
        // A separator neither counts as an item nor marks its menu.
        if (e->kind == MenuKind::Separator)
            continue;
        // The window list always counts. Any other non-menu entry counts when hasCommand says it
        // has something to run, except a special item without a handler. The test ignores the
        // enabled state set above, so a disabled report item still keeps its menu open.
        bool runs = e->kind == MenuKind::WindowList ||
                    (e->hasCommand() && (e->kind != MenuKind::Special || hasSpecialCommand(*e)));
        // A menu counts only if a later entry, one of its children, already marked it. Under
        // mnuVemakSefaresh_Mahsol the two PerValue items mark it, so it is enabled and in turn
        // marks mnuVemakSefaresh, which marks mnuBaseInfo. mnuResidha's children are all
        // NoCommand, so nothing marks it and it is disabled.
        if (e->kind == MenuKind::Menu) {
            runs = live.contains(e->nameText());
            if (QAction *item = items->items.value(e->nameText()))
                item->setEnabled(runs);
        }
        // Marking the parent lets one live item keep every menu above it open; a top-level entry
        // has no parent and marks nothing.
        if (runs && e->parent)
            live.insert(QString::fromLatin1(e->parent));
    }
}

// Builds in table order and then settles availability once. Each parent's QMenu is looked up by
// name among the menus built so far, so every parent must appear earlier in the table; the
// Q_ASSERT catches a misordered entry in debug builds.
void buildMenuTree(mdiMain &window)
{
    registerMenuTreeScreens();
    // The window owns the map as its child; itemsOf and menuItem find it later.
    auto *items = new MenuItems(&window);
    // Local to the build; it holds only the QMenus used for the parent lookups.
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &e : kMenuTable) {
        const QString name = e.nameText();
        QMenu *parent = e.parent ? menus.value(QString::fromLatin1(e.parent)) : nullptr;
        Q_ASSERT(!e.parent || parent);
        QAction *item = nullptr;
        switch (e.kind) {
        case MenuKind::Menu:
        case MenuKind::WindowList: {
            // A Menu or WindowList entry becomes a QMenu under its parent menu or on the menu bar.
            // Its menuAction stands for it in the item map, so hiding or disabling that action
            // hides or disables the whole submenu.
            QMenu *menu = parent ? parent->addMenu(e.captionText()) : window.menuBar()->addMenu(e.captionText());
            menu->setObjectName(name);
            menus.insert(name, menu);
            item = menu->menuAction();
            // The window-list menu goes to the main window and gets no refresh when it opens;
            // refreshMenuAvailability never changes its enabled state.
            if (e.kind == MenuKind::WindowList) {
                window.setWindowListMenu(menu);
            } else {
                // What can run may change with the connection (a report defined since):
                // the items are looked at again each time their menu opens.
                QObject::connect(menu, &QMenu::aboutToShow, &window,
                                 [&window, name] { refreshMenuAvailability(window, name); });
            }
            break;
        }
        case MenuKind::Separator:
            // A line: a separator with a text is drawn as a heading, and its "-" with it.
            item = parent->addSeparator();
            break;
        default:
            // A command kind becomes an action owned by its parent menu, or by the window for a
            // top-level command such as mnuExit, which sits directly on the menu bar.
            item = new QAction(e.captionText(), parent ? static_cast<QObject *>(parent) : &window);
            if (parent)
                parent->addAction(item);
            else
                window.menuBar()->addAction(item);
            // The lambda keeps a pointer into the static table, which lives as long as the
            // program. With the window as context, Qt drops the connection when the window is
            // destroyed.
            QObject::connect(item, &QAction::triggered, &window, [&window, entry = &e] { runMenuCommand(window, *entry); });
            break;
        }
        // Every item, including menus and separators, takes its table name as its object name.
        item->setObjectName(name);
        // A zero shortcut means none; Qt::Key_F2 opens mnuCodes, Key_F6 mnuResid. runMenuCommand
        // still checks reachability, so the key does nothing while the item or any menu above it
        // is hidden.
        if (e.shortcut)
            item->setShortcut(QKeySequence(e.shortcut));
        // Hiding a menu also makes every item under it unreachable, because isItemReachable checks
        // each level.
        if (e.initiallyHidden)
            item->setVisible(false);
        // Separators and menus are stored too, so isItemReachable and menuItem can find every
        // named entry.
        items->items.insert(name, item);
    }
    // Runs after every item exists, so the menu pass sees each submenu together with all of its
    // items.
    refreshMenuAvailability(window);
}

}  // namespace vemak::mainwindow
