// The column-caption dictionary: every declaration, in order and grouped as the data
// library reads it, made through the warehouse connection of a real data folder; and the
// screens' own captions, headings and statement texts as they stand in the sources.

#include "core/FieldCaptions.h"

#include "platform/datalib/Connection.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using vemak::core::DefineFieldCaptions;
using vemak::datalib::Connection;
using vemak::datalib::NewConnection;
using vemak::test::TestDataFolder;

// Compared as UTF-8 so that a failure prints the Persian text itself.
std::string text(const QString &s)
{
    return s.toStdString();
}

// One call of the caption callback as recorded by the fixture, kept in call order so that the
// grouping and order tests can walk it.
struct Declaration {
    // The field text exactly as passed: either "table.column" or a bare column name. byColumn
    // tells the two apart by the first dot.
    QString field;
    // May be empty. kEmptyCaptions lists every column for which that is expected.
    QString caption;
};

// One group of the dictionary: its table, whether every field names the table, its columns
// in order and the captions of the first and the last.
struct GroupCase {
    // Compared case-insensitively when checking that no table heads two groups, but written into
    // the expected field text with its exact letters.
    const char *table;
    // When false, only the group's first field carries the table prefix. When true, every field
    // does, e.g. "aNoeZayeat.NoeZayeatCode", "aNoeZayeat.Dsc".
    bool allQualified;
    // Columns separated by exactly ", ". The test splits on that two-character separator, so a
    // missing blank would merge two names into one.
    const char *columns;
    // Caption expected on the group's first declaration. An empty literal here asserts that the
    // caption is empty, as for aSanad's SanadSN.
    const char *firstCaption;
    // For a one-column group such as aKalaNoInpackage, the first and last declarations are the
    // same one, so both captions must be equal.
    const char *lastCaption;
};

// Groups in declaration order. Each group claims the next run of declarations, as many as its
// column list holds, so inserting, dropping or moving a group shifts every later group. The 77
// entries must also cover all 443 declarations with none left over.
const GroupCase kGroups[] = {
    {"xInitialize", true, "InitializeID, NameSherkat",
     "شماره مشخصه", "نام شركت"},
    {"aVemak", false, "VemakCode, Dsc, Identifier, Address, IsActive",
     "كد وماک", "فعال"},
    {"aNoeVemak", false, "NoeVemakCode, Dsc, KalaCheck",
     "كد نوع وماک", "كنترل كالا"},
    {"aNoeZayeat", true, "NoeZayeatCode, Dsc",
     "كد نوع ضايعات", "نوع ضايعات"},
    {"aMarkazeArzesh", false, "MarkazeArzeshCode, Dsc",
     "كد مركز ارزش", "مركز ارزش"},
    {"aHesab", false, "HesabCode, Dsc, MarjaHesabID",
     "كد حساب", "كد حساب مرجع"},
    {"aHesabeKala", false, "VemakID, KalaID, BedehkarHesabID, BestankarHesabID",
     "كد وماک", "كد حساب بستانكار"},
    {"aKala", false, "KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID, NoeAmaliat, Moshakhasat, ManbaeTahiyeh, IsActive, st1, st2, st3, DateEjad, Azmayesh, Vazn, hajm, lead_f, lead_d, UserID_Name, NoInpackage_Std",
     "كد كالا", "تعداد در واحد سنجش"},
    {"aGorooheKala", false, "GorooheKalaCode, Dsc, ICINO",
     "كد گروه كالا", "ICINO"},
    {"aNoeKala", false, "NoeKalaCode, Dsc",
     "كد نوع كالا", "نوع كالا"},
    {"aNoeMahsool", false, "NoeMahsoolCode, Dsc",
     "كد نوع محصول", "نوع محصول"},
    {"aVahedeSanjesh", false, "VahedeSanjeshCode, Dsc",
     "كد واحدسنجش", "واحد سنجش"},
    {"aSefareshParam", false, "KalaID, SefareshDate, SefareshOpt, MojoodiMin, MojoodiMax, Etminan, SefareshPoint, Matlob, LeadTime, Darsad_Sale, Roz_Sale, M, K, L, MinL, PFlow",
     "كد كالا", "دوره گردش كالا"},
    {"aGheymateStandard", false, "KalaID, Sal, Gheymat",
     "كد كالا", "قيمت استاندارد"},
    {"aNoeVahed", false, "NoeVahedCode, Dsc",
     "كد نوع واحدشركت", "شرح واحدشركت"},
    {"aTarafeSanad", false, "TarafeSanadCode, Dsc, IsVahedeSherkat, IsForooshandeh, IsTabadol, IsMoshtari, IsProjeh, IsForExport, NoeVahedID, IUserId, IDate, UUserId, UDate, AddressDaftar, AddressKarkhaneh, Masool, Telephone, Fax, Mobile",
     "كد طرف حساب", "همراه"},
    {"aTarakonesh", false, "TarakoneshID, Dsc, Tartib, Input, Output",
     "كد نوع سند", "صادره"},
    {"aSanad", false, "SanadSN, MarjaSanadID, MarjaNoe, Shomareh, Date, VemakID, NoeVemakID, TarakoneshID, TarafeSanadID, EDVemakID, MoaserDate, Vaziyat, VaziyateMali, Tozih, Shomareh1, Shomareh2, BarnamehID, IUserId, IDate, UUserId, UDate",
     "", "تاريخ اصلاح"},
    {"aRadifeSanad", false, "SanadCode, RadifeSanadID, MarjaSanadID, MarjaRadifeSanadID, KalaID, MeghdareDarkhasti, MeghdareVaredeh, GheymateVaredeh, MeghdareSadereh, GheymateSadereh, Tartib, EnghezaDate, MarkazeArzeshID, MarjaType, Kholoos, NoeZayeatID, Darajeh, NatijehAzmayesh, GorooheKalaID, IUserId, IDate, UUserId, UDate, ShomarehAmval",
     "كد سند", "شماره اموال"},
    {"aRialeSanad", false, "GheymateDededizer, GheymateVaredeh, GheymateSadereh, Tozih",
     "قيمت تداركات", "توضيحات"},
    {"aBarnameh", false, "Shomareh, BarnamehCode, Date, TarafeSanadID, NameRanandeh, ShomarehGovahinameh, BongaheBarbari, PeymankarID, ShomarehMashin, TimeVorood, VaznePor, VazneKhali, Tozih, Vaziyat",
     "شماره", "وضعيت"},
    {"aRadifeBarnameh", false, "BarnamehID, MeghdareVaredeh, EnghezaDate, Kholoos, Darajeh, NatijehAzmayesh, ProSerial, IUserId, IDate, UUserId, UDate",
     "كد اطلاعيه ورود", "تاريخ اصلاح"},
    {"aAzmayesh", false, "SanadID, RadifeSanadID, RadifeAzmayeshID, ErsalDate, MeghdareErsal, NatijehDate, NatijehDate_MIC, EnghezaDate, VazneTaghribi, MoshakhaseGhaleb, Darajeh, Natijeh, Natijeh_Mic, Tozih, IUserId, IDate, UUserId, UDate",
     "كد سند", "تاريخ اصلاح"},
    {"aKarteShenasaee", false, "SanadID, RadifeSanadID, ShomarehKart, Meghdar",
     "كد سند", "مقدار"},
    {"aNiaz", false, "NiazCode, VemakID, NoeVemakID, Shomareh, Date, Tozih",
     "كد نياز", "توضيحات"},
    {"aRadifeNiaz", false, "NiazCode, RadifeNiazID, KalaID, MeghdareNiaz, NiazDate, Vaziyat",
     "كد نياز", "وضعيت"},
    {"aVemakGardani", true, "VemakGardaniSN, Dsc, VemakGardaniCode, VemakID, NoeVemakID, Date, Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4",
     "", "وضعيت وماک گرداني"},
    {"aRadifeVemakGardani", false, "VemakGardaniID, RadifID, AzKalaID, TaKalaID, Sharh",
     "كد وماک گرداني", "شرح"},
    {"aShomaresh", false, "VemakGardaniID, RadifID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, Shomaresh2, Shomaresh3",
     "كد وماک گرداني", "شمارش نهايي"},
    {"tGroups", false, "GroupID, GroupName",
     "كد گروه", "نام گروه"},
    {"tUsers", false, "UserID, UserName, Password, GroupID, Disable",
     "كد كاربر", "غير فعال"},
    {"tGroupActions", false, "Id, GroupID, ActionID, SubActionID, Enabled, Value",
     "رديف", "مقدار"},
    {"tActions", false, "ActionID, ActionName",
     "كد عمليات", "نام عمليات"},
    {"tSubActions", false, "SubActionID, SubActionName",
     "كد زير عمليات", "نام زير عمليات"},
    {"aMojavezKhorooj", false, "MojavezSN, Shomareh, Karkhanehid, Date, Maghsad, NameRanandeh, ShomarehMashin, ShomarehGovahinameh, BongaheBarbari, sanadid, Timekhorooj, Tozih, Vaziyat",
     "", "وضعيت"},
    {"aRadifeMojavez", false, "RadifeMojavezSN, KalaDsc, Vahed, Meghdar",
     "", "مقدار"},
    {"pFactory", false, "FactorySN, Name",
     "", "نام كارخانه"},
    {"Users", false, "UserID, UserName",
     "", "نام كاربر"},
    {"aKalaVemak", false, "KalaVemakSN, VemakID, NoeVemakID, KalaID, Enabled",
     "", "ارسال به آزمايشگاه"},
    {"aTarafeVemak", false, "TarafeVemakSN, TarafeSanadID, Mojavez",
     "", "اجباري"},
    {"aPeymanKar", false, "PeymanKarSN, Dsc, PeymanKarCode, Addres, IsActive",
     "", "فعال بودن"},
    {"aVoroodKhorooj", false, "VoroodKhoroojId, Shomareh, NameRanandeh, Tozih, MashinId, TimeVorood, DateVorood, TimeKorooj, DateKorooj",
     "", "تاريخ خروج"},
    {"aErsal", false, "ErsalId, VemakId, ShomarehErsal, ErsalDate, ErsalTime, UserID_Name, TarafeSanadId",
     "", ""},
    {"aRadifeErsal", false, "RadifeErsalId, ErsalId, NoeVemakId, TarakoneshID, SanadId, UserID_Name",
     "", ""},
    {"aVemakTarakonesh", false, "VemakTarakoneshId, VemakId, NoeVemakId, TarakoneshID, MinDate, MaxDate, MohlatVorood, MohlatNahaee, Status",
     "", "وضعيت"},
    {"Tsp_BT_Master", true, "Sal, Mah, Version, MohasebehRial, Date",
     "سال", "تاريخ ساخت گزارش"},
    {"Std_BackList", true, "Sal, Mah, dastmozd, Sarbar",
     "سال", "سربار"},
    {"aKalaNoInpackage", false, "NoInpackage",
     "تعداد در بسته", "تعداد در بسته"},
    {"aNoekalaRial", true, "DateRial, Rial",
     "تاريخ", "في"},
    {"tMojavez", true, "MojavezSN, MojavezNO, TKhadamatID, Date, DarkhastID, DepID, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, DalilEbtal, Vaziat, MojavezType, fVemakID, tVemakID, TarafeSanadID, FactoryID",
     "شماره سيستم", ""},
    {"tMojavezHa", true, "MojavezHaSN, MojavezID, GorooheKalaID, Tedad, TedadTasvib, DarkhastHaID, Tozih, RialVahed, RialKol",
     "", "قيمت كل"},
    {"aKalaRaked", true, "Shomare, Date, Status",
     "شماره اطلاعيه", "وضعيت"},
    {"aKalaRakedHA", true, "Mojodi, DateVorood, DateMasraf, DateExp, NotIsRaked, CloseRecord",
     "موجودي وماکدار", "وضعيت رديف"},
    {"aKalaRakedStatus", false, "Status_Dsc",
     "وضعيت", "وضعيت"},
    {"akalaRaked_Nazariyat", true, "UserID, Tozih, Date, RialBahayTamamShode, RialDededizer, DateErsal, Status",
     "كاربر ثبت كننده", "وضعيت"},
    {"V_kalaRaked_Access", false, "VahedUser",
     "واحد شخص", "واحد شخص"},
    {"akalaRaked_Access", true, "DateAcitve, IsActive, Starter, Finisher, RialTamamShode, RialDededizer, Raked, Status2",
     "تاريخ تعريف", "وضعيت اطلاعيه"},
    {"v_Mojavez_New", true, "MojavezNO, TarakoneshDsc, NoeVemakDsc, tVemakDesc, TarafeSanadDsc, date, Tozih",
     "شماره مجوز", "توضيحات"},
    {"v_MojavezHa", true, "kalaCode, KalaName, VahedeSanjeshDsc, TedadTasvib, TedadSanad, MandehMojavez",
     "كد كالا", "مانده مجوز"},
    {"aPayRadifeTarakonesh", false, "TarakoneshID",
     "تراكنش", "تراكنش"},
    {"aPayTarakonesh", true, "Dsc, input, output, olaviyat",
     "نوع تراكنش پيمانكار", "الويت"},
    {"aPaykardex", true, "Sal, DateStart, With_MohasebehMazad",
     "سال", " محاسبه مازاد و صرفه جويي"},
    {"aPayRadifekardex", true, "Date, ShomarehSanad, shomarehMarja, MeghdareSadereh, MeghdareVaredeh, RialSadereh, RialVaredeh, VaznAzmayesh, vaznStd, status",
     "تاريخ ثبت", "وضعيت"},
    {"apayMavadMasrafi", true, "Meghdare, meghdareAll_m, meghdare_m, meghdare_P, Rial, RialAll_m, Rial_m, Rial_p",
     "مقدار", "ريال مازاد"},
    {"Vw_aPayRadifekardex", true, "GKalaCode, GKalaName, kalacode, kalaName, Vahed",
     "كد گروه", "واحد سنجش"},
    {"TMojavezTarakoneshRoz", true, "Fdate, Roz",
     "از تاريخ", "مدت ثبت(روز)"},
    {"V_Warehouses", false, "Whname",
     "وماک محصول", "وماک محصول"},
    {"vw_aTarafeSanad", false, "TarafesanadCode",
     "كد طرف حساب", "كد طرف حساب"},
    {"aCostHistory", false, "sal, mah, Fdate, Tdate, Cost",
     "سال", "مبلغ"},
    {"aCostTypes", false, "Dsc",
     "نوع هزينه", "نوع هزينه"},
    {"akarmozd", false, "fdate, tdate, Cost",
     "از تاريخ", "مبلغ"},
    {"aKalaExportMatlob", false, "matlob",
     "سطح مطلوب", "سطح مطلوب"},
    {"aPayVemakKala", false, "payKalaID",
     "كالا", "كالا"},
    {"aKarteShenasaee1", false, "ShomarehKart, MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum",
     "شماره کارت", "شماره بچ"},
    {"Setting", true, "SettingId, Dsc",
     "کد تنظيمات", "شرح تنظيمات"},
    {"VemakSetting", false, "VemakId",
     "وماک", "وماک"},
    {"AkalaImportant", true, "Zarib, ZaribDate",
     "ضريب", "تاريخ"},
};

// One column whose caption is checked letter for letter. The table and column are matched through
// key(), so their letter case does not matter.
struct ColumnCaption {
    // Table name as it appears in the dictionary, or as the table that a bare field falls under.
    const char *table;
    // Column name without the table prefix.
    const char *column;
    // Expected caption in UTF-8, compared as std::string, so leading blanks count.
    const char *caption;
};

// Captions the system's screens and reports quote for these columns, letter for letter.
const ColumnCaption kQuotedCaptions[] = {
    {"xInitialize", "InitializeID", "شماره مشخصه"},
    {"aVemak", "VemakCode", "كد وماک"},
    {"aVemak", "Dsc", "نام وماک"},
    {"aKala", "KalaCode", "كد كالا"},
    {"aKala", "Dsc", "شرح كالا"},
    {"aKala", "Moshakhasat", "نام لاتين"},
    {"aKala", "ManbaeTahiyeh", "نوع خريد"},
    {"aKala", "DateEjad", "تاريخ ايجاد"},
    {"aKala", "st1", "اموالي"},
    {"aKala", "st3", "ريالي"},
    {"aKala", "lead_f", "زمان تهيه خارجي"},
    {"aKala", "UserID_Name", "ثبت كننده"},
    {"aKala", "NoInpackage_Std", "تعداد در واحد سنجش"},
    {"aSefareshParam", "KalaID", "كد كالا"},
    {"aSefareshParam", "SefareshDate", "تاريخ"},
    {"aSefareshParam", "MojoodiMin", "حداقل موجودي"},
    {"aSefareshParam", "Etminan", "ذخيره اطمينان"},
    {"aSefareshParam", "SefareshPoint", "نقطه سفارش"},
    {"aSefareshParam", "Matlob", "سطح مطلوب"},
    {"aTarafeSanad", "Dsc", "طرف حساب"},
    {"aTarafeSanad", "IsProjeh", "فعال"},
    {"aTarakonesh", "Dsc", "نوع سند"},
    {"aSanad", "EDVemakID", "كد وماک ارسال/دريافت"},
    {"aSanad", "Shomareh1", "شماره مدرك"},
    {"aSanad", "Shomareh2", "شماره برگ درخواست"},
    {"aRadifeSanad", "Darajeh", "وزن/رول"},
    {"aAzmayesh", "Darajeh", "درجه خلوص"},
    {"aAzmayesh", "VazneTaghribi", "وزن تقريبي به گرم"},
    {"aBarnameh", "Shomareh", "شماره"},
    {"aBarnameh", "BarnamehCode", "شماره بارنامه"},
    {"aBarnameh", "ShomarehGovahinameh", "شماره بارنامه"},
    {"aMojavezKhorooj", "ShomarehGovahinameh", "شماره گواهينامه"},
    {"aVoroodKhorooj", "Shomareh", "شماره ماشين"},
    {"aVemakGardani", "Dsc", "نام دوره"},
    {"aVemakGardani", "Vaziyat1", "وضعيت شمارش اول"},
    {"aVemakGardani", "Vaziyat2", "وضعيت شمارش دوم"},
    {"aVemakGardani", "Vaziyat3", "وضعيت شمارش نهايي"},
    {"aVemakGardani", "Vaziyat4", "وضعيت وماک گرداني"},
    {"aShomaresh", "ShomarehBarg", "تگ"},
    {"Users", "UserName", "نام كاربر"},
    {"tMojavez", "TanzimKonandehID", "تنظيم كننده"},
    {"tMojavez", "TaeedKonandehID", "تائيد كننده"},
    {"tMojavez", "TasvibKonandehID", "تصويب كننده"},
    {"v_Mojavez_New", "MojavezNO", "شماره مجوز"},
    {"aKalaRakedHA", "Mojodi", "موجودي وماکدار"},
    {"aPaykardex", "With_MohasebehMazad", " محاسبه مازاد و صرفه جويي"},
    {"aPayRadifekardex", "MeghdareSadereh", "مقدار وارده"},
    {"aPayRadifekardex", "MeghdareVaredeh", "مقدار صادره"},
    {"aPayRadifekardex", "RialSadereh", "ريال وارده"},
    {"aPayRadifekardex", "RialVaredeh", "ريال صادره"},
    {"aKarteShenasaee1", "ShomarehKart", "شماره کارت"},
    {"aKarteShenasaee1", "MeghdareVaredeh", "مقداروارده"},
    {"aKarteShenasaee1", "ShExpireDate", "تاريخ شمسي"},
    {"aKarteShenasaee1", "MExpireDate", "تاريخ ميلادي"},
    {"aKarteShenasaee1", "BatchNum", "شماره بچ"},
    {"TMojavezTarakoneshRoz", "Roz", "مدت ثبت(روز)"},
    {"Setting", "SettingId", "کد تنظيمات"},
    {"Setting", "Dsc", "شرح تنظيمات"},
    {"VemakSetting", "VemakId", "وماک"},
    {"aCostTypes", "Dsc", "نوع هزينه"},
    {"aPayTarakonesh", "Dsc", "نوع تراكنش پيمانكار"},
};

// A table and column pair without a caption, used for the expected set of empty captions.
struct Column {
    const char *table;
    const char *column;
};

// The complete list of columns whose caption must be empty. The test checks both directions, so a
// column gaining a caption or another losing one each fails. Its 38 entries must stay distinct,
// because the set built from them is asserted to hold 38 keys.
const Column kEmptyCaptions[] = {
    {"aSanad", "SanadSN"},
    {"aRadifeBarnameh", "EnghezaDate"}, {"aRadifeBarnameh", "Kholoos"}, {"aRadifeBarnameh", "Darajeh"},
    {"aRadifeBarnameh", "NatijehAzmayesh"},
    {"aVemakGardani", "VemakGardaniSN"}, {"aVemakGardani", "VemakID"}, {"aVemakGardani", "NoeVemakID"},
    {"aMojavezKhorooj", "MojavezSN"},
    {"aRadifeMojavez", "RadifeMojavezSN"},
    {"pFactory", "FactorySN"},
    {"Users", "UserID"},
    {"aKalaVemak", "KalaVemakSN"},
    {"aTarafeVemak", "TarafeVemakSN"},
    {"aPeymanKar", "PeymanKarSN"},
    {"aVoroodKhorooj", "VoroodKhoroojId"}, {"aVoroodKhorooj", "MashinId"},
    {"aErsal", "ErsalId"}, {"aErsal", "VemakId"}, {"aErsal", "TarafeSanadId"},
    {"aRadifeErsal", "RadifeErsalId"}, {"aRadifeErsal", "ErsalId"}, {"aRadifeErsal", "NoeVemakId"},
    {"aRadifeErsal", "TarakoneshID"}, {"aRadifeErsal", "SanadId"}, {"aRadifeErsal", "UserID_Name"},
    {"aVemakTarakonesh", "VemakTarakoneshId"}, {"aVemakTarakonesh", "VemakId"}, {"aVemakTarakonesh", "NoeVemakId"},
    {"aVemakTarakonesh", "TarakoneshID"},
    {"tMojavez", "DarkhastID"}, {"tMojavez", "DepID"}, {"tMojavez", "TarafeSanadID"}, {"tMojavez", "FactoryID"},
    {"tMojavezHa", "MojavezHaSN"}, {"tMojavezHa", "MojavezID"}, {"tMojavezHa", "GorooheKalaID"},
    {"tMojavezHa", "DarkhastHaID"},
};

// Lower-casing makes "aErsal.VemakId" and "aersal.vemakid" the same key. byColumn's duplicate
// check therefore also reports two declarations that differ only in letter case.
QString key(const QString &table, const QString &column)
{
    // For example, ("Setting", "Dsc") becomes "setting.dsc".
    return (table + u'.' + column).toLower();
}

// "table.column" (lower case) -> caption, a bare field taken as a column of the table that
// the last qualified field named.
QHash<QString, QString> byColumn(const QList<Declaration> &declarations)
{
    // Keyed by key(). The value is the caption of the last declaration with that key, because
    // insert overwrites.
    QHash<QString, QString> captions;
    // Carries the table of the most recent qualified field across later bare fields. Before any
    // qualified field it is empty, so a leading bare field would get a key such as ".dsc".
    QString table;
    // Must walk the declarations in call order: a bare field belongs to whichever qualified field
    // came before it.
    for (const Declaration &d : declarations) {
        // Only the first dot splits table from column. Everything after it is the column.
        const qsizetype dot = d.field.indexOf(u'.');
        // A qualified field switches the current table for itself and every bare field after it.
        if (dot >= 0)
            table = d.field.left(dot);
        // For example, "aVemak.VemakCode" gives column "VemakCode" and sets the table to aVemak. A
        // following "Dsc" then maps to "avemak.dsc".
        const QString column = dot >= 0 ? d.field.mid(dot + 1) : d.field;
        // Reports a repeated key but keeps going. Because of the insert below, the later caption
        // then wins in the returned map.
        EXPECT_FALSE(captions.contains(key(table, column))) << "declared twice: " << d.field.toStdString();
        captions.insert(key(table, column), d.caption);
    }
    // Holds one entry per distinct key. If the duplicate check above fails, the map has fewer
    // entries than there were declarations.
    return captions;
}

// Gives each test a fresh data folder and an open connection. The declaration order of the members
// matters: folder is built before the connection that uses its server, and destroyed after it.
class FieldCaptionsTest : public ::testing::Test {
protected:
    // Runs before every TEST_F. Each test therefore declares into a connection that has seen no
    // captions yet.
    void SetUp() override
    {
        // Connects to the folder's server with database name "Vemak" and two empty strings for the
        // remaining arguments.
        connection = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        // Opened before any DefineField call. The declaring tests rely on an open connection to
        // accept the captions.
        connection->OpenConnection();
    }

    // Every declaration, counted on its way to the connection.
    QList<Declaration> declareThroughConnection()
    {
        // Filled in exactly the order DefineFieldCaptions invokes the callback. The group test
        // depends on that order.
        QList<Declaration> seen;
        // The callable overload, wrapped so each declaration is both recorded and sent to the real
        // connection. A failure in DefineField therefore shows up in every test that uses this
        // helper.
        DefineFieldCaptions([&](const QString &field, const QString &caption) {
            // Recorded before forwarding, so a declaration the connection then rejects is still in
            // the list.
            seen.append({field, caption});
            // Passes the field text unchanged, qualified or bare, so the connection sees the same
            // sequence that the tests check.
            connection->DefineField(field, caption);
        });
        // Returned only if every DefineField call completed without throwing.
        return seen;
    }

    // Built with the SchemaOnly option. The tests only declare captions and read them back.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    // Owned by the fixture and released when each test ends, before folder.
    std::unique_ptr<Connection> connection;
};

// Walks the recorded declarations group by group, checking each field's text, letter case and
// prefix, plus the first and last caption of each group.
TEST_F(FieldCaptionsTest, DeclaresEveryGroupInOrderWithItsTableNamedAsTheDataLibraryReadsIt)
{
    // Every declaration passes through the fixture's connection, so this also checks that the
    // connection accepts all of them.
    const QList<Declaration> seen = declareThroughConnection();
    // The total fixes how many declarations the 77 groups must use up. Adding a column to the
    // dictionary requires updating this count and the matching group.
    ASSERT_EQ(seen.size(), 443);
    // Catches a group added to or dropped from kGroups without the counts being updated.
    ASSERT_EQ(std::size(kGroups), 77u);

    // Cursor into seen: the index of the current group's first declaration.
    qsizetype at = 0;
    // Lower-case table names already seen, so two groups for one table fail even if spelled with
    // different case.
    QSet<QString> tables;
    for (const GroupCase &g : kGroups) {
        // Labels every failure in this iteration with the group's table.
        SCOPED_TRACE(g.table);
        const QString table = QString::fromLatin1(g.table);
        EXPECT_FALSE(tables.contains(table.toLower())) << "a table in two groups";
        tables.insert(table.toLower());
        // For example, "KalaID, Sal, Gheymat" becomes three columns for aGheymateStandard.
        const QStringList columns = QString::fromLatin1(g.columns).split(QStringLiteral(", "));
        // Stops the test before indexing past the end if the groups claim more declarations than
        // were recorded.
        ASSERT_LE(at + columns.size(), seen.size());

        for (qsizetype i = 0; i < columns.size(); ++i) {
            // Letter case is part of the field text (`Addres`, `DateAcitve`, `sanadid`).
            const bool qualified = i == 0 || g.allQualified;
            // For aVemak, i == 0 expects "aVemak.VemakCode" and i == 1 expects plain "Dsc". For an
            // allQualified group every index expects the prefix.
            EXPECT_EQ(text(seen[at + i].field), text(qualified ? table + u'.' + columns[i] : columns[i]));
        }
        // Compares std::string content. An empty expected literal therefore requires an empty
        // caption.
        EXPECT_EQ(text(seen[at].caption), g.firstCaption);
        // The last declaration of the group sits at at + columns.size() - 1, e.g. index at + 2 for
        // a three-column group.
        EXPECT_EQ(text(seen[at + columns.size() - 1].caption), g.lastCaption);
        // Moves the cursor to the next group's first declaration.
        at += columns.size();
    }
    // Confirms the groups use up the whole sequence, with no declarations left after the last
    // group.
    EXPECT_EQ(at, seen.size());
}

// Compares the set of empty-caption keys from the dictionary against kEmptyCaptions in both
// directions.
TEST_F(FieldCaptionsTest, ExactlyTheKeyAndLinkColumnsTheScreensDoNotTitleHaveAnEmptyCaption)
{
    // byColumn also flags any key declared twice here.
    const QHash<QString, QString> captions = byColumn(declareThroughConnection());
    QSet<QString> expected;
    for (const Column &c : kEmptyCaptions)
        expected.insert(key(QString::fromLatin1(c.table), QString::fromLatin1(c.column)));
    // Fails if kEmptyCaptions repeats a pair, since the set would then hold fewer than 38 keys.
    ASSERT_EQ(expected.size(), 38);

    // Lower-case keys of every column whose recorded caption is empty.
    QSet<QString> empty;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        // An empty caption, not a missing one. Blank-only captions are not counted here.
        if (it.value().isEmpty())
            empty.insert(it.key());
    }
    // Every listed column must really be empty.
    for (const QString &k : expected)
        EXPECT_TRUE(empty.contains(k)) << "not empty: " << k.toStdString();
    // Every empty column must be listed, so a caption dropped elsewhere is caught too.
    for (const QString &k : empty)
        EXPECT_TRUE(expected.contains(k)) << "empty by mistake: " << k.toStdString();
}

// Checks the captions that screens and reports quote. It also checks a relation between two tables
// whose captions must agree.
TEST_F(FieldCaptionsTest, ColumnsTitledAsTheScreensAndReportsQuoteThem)
{
    // Keys come from byColumn, so a bare column is checked under the table of the qualified field
    // before it.
    const QHash<QString, QString> captions = byColumn(declareThroughConnection());
    // Each case needs its key declared and its caption equal letter for letter.
    for (const ColumnCaption &c : kQuotedCaptions) {
        const QString k = key(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        SCOPED_TRACE(k.toStdString());
        // Stops at the first quoted column that the dictionary does not declare, rather than
        // comparing against an empty value.
        ASSERT_TRUE(captions.contains(k));
        // Includes leading blanks, as in aPaykardex's With_MohasebehMazad caption.
        EXPECT_EQ(text(captions.value(k)), c.caption);
    }
    // The kardex rows speak from the contractor's side: what the warehouse issued is incoming.
    EXPECT_EQ(text(captions.value(key(QStringLiteral("aPayRadifekardex"), QStringLiteral("MeghdareSadereh")))),
              text(captions.value(key(QStringLiteral("aRadifeSanad"), QStringLiteral("MeghdareVaredeh")))));
}

// Checks that the same column name Dsc gets a non-empty caption in each of these 18 tables, and
// that no two tables share that caption.
TEST_F(FieldCaptionsTest, OneColumnNameCarriesEachTablesOwnCaption)
{
    const QHash<QString, QString> captions = byColumn(declareThroughConnection());
    // Mixes tables that declare Dsc bare with tables that qualify every field. The check therefore
    // covers both ways byColumn assigns a table.
    const char *tablesWithDsc[] = {"aVemak", "aNoeVemak", "aNoeZayeat", "aMarkazeArzesh", "aHesab", "aKala",
                                   "aGorooheKala", "aNoeKala", "aNoeMahsool", "aVahedeSanjesh", "aNoeVahed",
                                   "aTarafeSanad", "aTarakonesh", "aVemakGardani", "aPeymanKar", "aPayTarakonesh",
                                   "aCostTypes", "Setting"};
    // Caption to the table that first used it, so a clash names both tables.
    QHash<QString, QString> tableOfCaption;
    for (const char *table : tablesWithDsc) {
        // QHash::value returns an empty QString when the key is missing. A table without a Dsc
        // declaration therefore fails the non-empty check below.
        const QString caption = captions.value(key(QString::fromLatin1(table), QStringLiteral("Dsc")));
        EXPECT_FALSE(caption.isEmpty()) << table;
        // A second table with the same Dsc caption fails here, printing both table names and the
        // shared text.
        EXPECT_FALSE(tableOfCaption.contains(caption))
            << table << " and " << tableOfCaption.value(caption).toStdString() << " share " << caption.toStdString();
        tableOfCaption.insert(caption, QString::fromLatin1(table));
    }
}

// Uses the Connection overload of DefineFieldCaptions and reads captions back through the
// connection itself. It checks that the declaration sequence reaches a per-table lookup, not only
// the callback.
TEST_F(FieldCaptionsTest, TheWarehouseConnectionTitlesItsColumnsFromTheDictionary)
{
    // Declares into the fixture's already-open connection, without the recording callback.
    DefineFieldCaptions(*connection);
    // Covers three cases: qualified columns shared by several tables, one bare column per group
    // across tables, and bare columns unique to one table.
    const ColumnCaption cases[] = {
        {"aKala", "KalaCode", "كد كالا"},
        {"Setting", "Dsc", "شرح تنظيمات"},
        {"VemakSetting", "VemakId", "وماک"},
        // one column name, a caption per table that names it on every field
        {"aNoeZayeat", "Dsc", "نوع ضايعات"},
        {"aVemakGardani", "Dsc", "نام دوره"},
        {"aPayTarakonesh", "Dsc", "نوع تراكنش پيمانكار"},
        {"aCostTypes", "Dsc", "نوع هزينه"},
        {"Tsp_BT_Master", "Date", "تاريخ ساخت گزارش"},
        {"aKalaRaked", "Date", "تاريخ ثبت"},
        {"akalaRaked_Nazariyat", "Date", "تاريخ ثبت نظريه"},
        {"aVemakGardani", "VemakGardaniSN", ""},
        // one column name declared bare in several groups: each table keeps its own
        {"aVemak", "Dsc", "نام وماک"},
        {"aKala", "Dsc", "شرح كالا"},
        // bare columns that only one table declares
        {"aKala", "Moshakhasat", "نام لاتين"},
        {"aKala", "ManbaeTahiyeh", "نوع خريد"},
        {"aKala", "DateEjad", "تاريخ ايجاد"},
        {"aKala", "NoInpackage_Std", "تعداد در واحد سنجش"},
    };
    // Each case is read by table and column separately, not by the lower-case key used elsewhere
    // in this file.
    for (const ColumnCaption &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // An empty expected caption, as for aVemakGardani's VemakGardaniSN, requires the
        // connection to return an empty caption, not a different one.
        EXPECT_EQ(text(connection->fieldCaption(QString::fromLatin1(c.table), QString::fromLatin1(c.column))), c.caption);
    }
}

// Uses a throwing callback instead of a connection. It shows that an exception from any
// declaration leaves DefineFieldCaptions and that no further declarations follow.
TEST_F(FieldCaptionsTest, AnErrorOfTheConnectionStopsTheSequenceAndReachesTheCaller)
{
    // Counts calls up to and including the one that throws.
    int calls = 0;
    // The 100th declaration throws. That call is well inside the 443 declarations, so later calls
    // would be visible in the count.
    EXPECT_THROW(DefineFieldCaptions([&](const QString &, const QString &) {
                     if (++calls == 100)
                         throw std::runtime_error("connection lost");
                 }),
                 std::runtime_error);
    // Exactly 100 means the sequence stopped at the failing call and made no calls after it.
    EXPECT_EQ(calls, 100);
}

// The captions, headings and statement texts of the screens stand in their sources letter for
// letter as the system writes them (Arabic Yeh and Kaf, Persian Kaf where it is written,
// blanks and all). A text is looked for in the one file that shows or sends it; a text kept
// in pieces (a heading joined at run time, a statement with its values bound) is listed piece
// by piece. The rows not yet checked belong to screens still being finished elsewhere: switch
// each on once its screen has landed.
TEST(ScreenTexts, EachTextAsTheSystemWritesItStandsInTheSourceThatShowsIt)
{
    // Each row is a text, the file that must contain it, and whether to check it now. Unchecked
    // rows are skipped without reading their file.
    const struct {
        const char *text;  // UTF-8
        const char *file;  // from the top of the tree
        bool checked;
    } texts[] = {
        {"نتيجه آزمايشگاه", "src/basedata/frmaKala.cpp", true},
        {"کد تفصيلي/مرکز ارزش نوع هزينه", "src/basedata/frmMaliaKala.cpp", true},
        {"سطح تفصيلي 1", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"سطح تفصيلي 2", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"سطح تفصيلي 3", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"سطح تفصيلي 4", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"سطح تفصيلي 5", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"سطح تفصيلي 6", "src/accounting/frmCodingAsnadMaster.cpp", true},
        {"شماره سند / مرجع", "src/contractors/KardexReports.cpp", true},
        {"|كد كالا |شرح كالا|واحد سنجش|بالاترين نرخ | پايين ترين نرخ |نرخ ميانگين |انحراف - نرخ |انحراف - درصد|", "src/reports/valuation/frmTypeOfNerkh.cpp", true},
        {"||||كد فروش|كد وماک|كد مالي|گروه كالا|شرح كالا|تعداد در كارتن|توليد(بطري)|مواد اوليه|كارتن|بطري|درب|اتيكت|ساير هزينه ها|دستمزد|سربار|كارمزد|جمع محصول|واحد محصول|قيمت فروش|وزن محصول توليد شده", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"||||كد فروش|كد وماک|گروه كالا|شرح كالا|تعداد در كارتن|", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"موجودي اول دوره", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"توليد طي دوره", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"موجودي آماده فروش", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"فروش طي دوره", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"برگشت از فروش", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"موجودي آخر دوره", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {" تعداد بطري|", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {" نرخ|", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {" مبلغ|", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"قيمت تمام شده كالاي فروش رفته", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"|كد مواد|شرح|واحد سنجش|مقدار مصرف|ريال كل مصرف|نرخ ميانگين", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {"||وماک|نوع وماک|شماره سند|تاريخ سند|كد كالا|نام كالا|تعداد|ريال|نرخ|نوع ثبت", "src/reports/management/Frm_RptBahayTamamShodeh1.cpp", true},
        {" |كد كالا|كد فروش | نام كالا |مبلغ فروش|مبلغ مرجوعي| هزينه تبليغات | ريال كل مواد|ريال مواد اوليه|ريال رنگ و اسانس|ريال كارتن|ريال بطري|ريال درب|ريال اتيكت|دستمزد ثابت|دستمزد متغير | سربار ثابت | سربار متغير|هزينه هاي اداري ثابت|هزينه توزيع و فروش |هزينه مالي|مغايرت فرمول و ساخت|هزينه هاي فروش متغير|كارمزد|سود", "src/reports/management/Frm_RptSoodAndZiyan.cpp", true},
        {"||كد كالا|شرح كالا|تاريخ شروع موجودي|موجودي اول دوره|ميانگين موجودي|موجودي آخر دوه|مصرف تورلو|مصرف پيمانكاران|سرجمع مصرف|آخرين قيمت|دوره گردش مواد|ريال * موجودي آخر دوره", "src/reports/management/Frm_DoreGardeshmavad.cpp", true},
        {"SELECT DemandEdit.tableid as  Hiddentableid,   aVemak.Dsc AS [ نام وماک ], DemandEdit.StoreDocNo AS [شماره سند], atarakonesh.dsc as [نوع تراكنش], ", "src/documents/CorrectionPermits.cpp", true},
        {" left(DemandEdit.StoreDocDate,2)+'/' + substring(DemandEdit.StoreDocDate,3,2)+'/' + substring(DemandEdit.StoreDocDate,5,2)  AS [تاريخ سند], ", "src/documents/CorrectionPermits.cpp", true},
        {" left(DemandEdit.EditDemandDate,2)+'/' + substring(DemandEdit.EditDemandDate,3,2)+'/' + substring(DemandEdit.EditDemandDate,5,2) AS [تاريخ درخواست]   ", "src/documents/CorrectionPermits.cpp", true},
        {" , DemandEdit.DemandUserid AS [درخواست كننده], ", "src/documents/CorrectionPermits.cpp", true},
        {" left(DemandEdit.EditDate,2)+'/' + substring(DemandEdit.EditDate,3,2)+'/' + substring(DemandEdit.EditDate,5,2) AS [تاريخ اصلاح]   ", "src/documents/CorrectionPermits.cpp", true},
        {" , DemandEdit.EditUserid AS [اصلاح كننده], ", "src/documents/CorrectionPermits.cpp", true},
        {" DemandEdit.StoreDoc2 AS [سند اصلاحيه], DemandEdit.StoreDoc3 AS [سند جايگزين] ", "src/documents/CorrectionPermits.cpp", true},
        {" FROM   ", "src/documents/CorrectionPermits.cpp", true},
        {"AutomaticDemandsEdits DemandEdit INNER JOIN  aVemak ON DemandEdit.Storeid = aVemak.VemakCode", "src/documents/CorrectionPermits.cpp", true},
        {" inner join asanad on  demandedit.StoreDocNo=asanad.shomareh ", "src/documents/CorrectionPermits.cpp", true},
        {" inner join atarakonesh on asanad.tarakoneshid=atarakonesh.tarakoneshid  ", "src/documents/CorrectionPermits.cpp", true},
        {"تغيير مرحله از ارسال سند سيستم وماک", "src/accounting/frmShowKhazaneh.cpp", true},
        {"شماره سندمرجع", "src/documents/OlderPanel.cpp", true},
        {" select  * from vw_RptMojavez ", "src/monitoring/FrmRptMojavez.cpp", true},
        {" select distinct  ", "src/monitoring/FrmRptMojavez.cpp", true},
        {"vemakname [نام وماک], noevemak  [نوع وماک] , tarafehesab [طرف حساب], tarakonesh [نوع مجوز],date [تاريخ مجوز],mojavezno [شماره مجوز],username [تنظيم كننده],    ", "src/monitoring/FrmRptMojavez.cpp", true},
        {" taeed_user [تائيد كننده] ,tasvib_user [تصويب كننده],kalacode [كد كالا], kalaname [نام كالا],tedadtasvib [تعداد مجوز], m_masrafi [تعداد مصرفي]", "src/monitoring/FrmRptMojavez.cpp", true},
        {" from vw_RptMojavez ", "src/monitoring/FrmRptMojavez.cpp", true},
    };
    // Each source file's text, read once and reused by every row naming that file.
    // Frm_RptBahayTamamShodeh1.cpp, for example, appears in many rows but is read once.
    QHash<QString, QString> sources;
    // Counts checked rows so that a table with every row switched off cannot pass.
    int checked = 0;
    // Rows are checked independently: a missing text fails only its own row.
    for (const auto &t : texts) {
        if (!t.checked)
            continue;
        // Counted before the file is opened, so a row whose file is missing still counts as
        // checked.
        ++checked;
        const QString file = QString::fromLatin1(t.file);
        // Names the file and the text in each failure message.
        SCOPED_TRACE(std::string(t.file) + ": \"" + t.text + "\"");
        // Reads the file only the first time a checked row names it.
        if (!sources.contains(file)) {
            // Paths are joined to the test support's source directory with a forward slash.
            QFile f(vemak::test::sourceDir() + u'/' + file);
            // A missing or unreadable file ends the whole test, not just this row.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no such file";
            // Decoded as UTF-8 so that the Persian texts compare as the same characters.
            sources.insert(file, QString::fromUtf8(f.readAll()));
        }
        // A plain, case-sensitive substring search. Blanks, letter forms and separators must match
        // exactly, but the text may appear anywhere in the file.
        EXPECT_TRUE(sources.value(file).contains(QString::fromUtf8(t.text)));
    }
    // Ensures at least one row was actually looked for in its source.
    EXPECT_GT(checked, 0);
}

}  // namespace
