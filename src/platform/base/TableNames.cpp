/*
 * Maps table names to the captions a clerk sees, using one fixed table of pairs. names() builds a
 * hash with lower-cased keys from kTableNames once, on first use. clerkName strips any database
 * prefix and brackets with bareName, lowers the case and looks the name up; an unknown table gives
 * an empty text. clerkList runs clerkName over a list and keeps each caption once, in the order
 * first seen. It collects the unknown tables and ends with otherRowsName() when any were found.
 */
#include "platform/base/TableNames.h"

#include <QHash>

namespace vemak::tables {

namespace {

struct TableName {
    const char *table;  // as the schema spells it; looked up letter case free
    // The caption as a UTF-16 literal, turned into a QString by names(); several tables share one
    // caption, and clerkList shows such a caption only once.
    const char16_t *name;
};

// The menu item's caption where a menu item opens the window (letter for letter, its odd
// blanks kept), else the window's title; a report's number in the menu is left out. Tables
// a report fills for its own show are named by the report.
constexpr TableName kTableNames[] = {
    // base data
    {"aKala", u"كالا"},
    {"aKalaVemak", u"كالاهاي هر  وماک - نوع وماک"},
    {"aVemakTarakonesh", u"تراكنشهاي هر وماک - نوع وماک"},
    {"aTarafeVemak", u"طرف حساب هر وماک - نوع وماک"},
    {"aPayVemakKala", u"كالاهاي تداركاتي هر وماک"},
    {"aPeymanKar", u"بنگاه باربري"},
    {"MaliaKala", u"کد فروش / جامع مالي کالا"},
    {"aKalaAmval", u"كد اموال كالا"},
    {"aSefareshParam", u"پارامترهاي سفارش دهي"},
    {"aKalaExportMatlob", u"سطح مطلوب محصولات صادراتي"},
    {"AproductionParameter", u"پارامترسفارش دهي در توليد"},
    {"aGheymateStandard", u"فرم قيمت استاندارد"},
    {"aNoeHazine", u"انواع هزينه"},
    {"aKalaNoInpackage", u"ظرفيت هر بسته از كالا"},
    {"aKalaNoInpackageM", u"ظرفيت هر بسته از كالا"},
    {"aNoekalaRial", u"قيمتهاي نوع كالا"},
    {"aNoekalaTafkik", u"قيمتهاي نوع كالا"},
    {"aCostTypes", u"انواع مبلغ"},
    {"aCostHistory", u"انواع مبلغ"},
    {"akarmozd", u"كارمزد"},
    {"aCodingAsnad", u"کدينگ اسناد"},
    {"aShablonAsnad", u"کدينگ اسناد جامع مالي"},
    {"aNoeKalaMoin", u"کدينگ اسناد جامع مالي"},
    {"aKalaImportant", u"ضريب اهميت کالا"},
    {"aMainCompany", u"مشخصات شرکت"},
    {"aTarafesanadWarehouse", u"فرم تطابق وماک عمومي و وماک محصول"},
    {"akalaConvert", u"کانورت کالا و طرف حساب"},
    {"VemakTarabarMAP", u"کانورت کالا و طرف حساب"},
    {"xInitialize", u"تعيين اطلاعات پايه"},
    {"Setting", u"تنظيمات"},
    {"VemakSetting", u"تنظيمات"},
    // the code lists of «كدها»
    {"aVemak", u"وماک"},
    {"aNoeVemak", u"نوع وماک"},
    {"aGorooheKala", u"گروه كالا"},
    {"aNoeKala", u"نوع كالا"},
    {"aNoeMahsool", u"نوع محصول"},
    {"aVahedeSanjesh", u"واحد سنجش"},
    {"aNoeZayeat", u"نوع ضايعات"},
    {"aTarafeSanad", u"طرف حساب"},
    {"aTarafeSanad117", u"طرف حساب"},
    {"tTarafeSanadDep", u"طرف حساب"},
    {"aNoeVahed", u"نوع واحد شركت"},
    {"aMarkazeArzesh", u"مركز ارزش"},
    {"aHesab", u"حساب"},
    {"aHesabeKala", u"حساب كالا"},
    {"aTarakonesh", u"تراكنش"},
    // the documents and the work of the quantity menu
    {"aSanad", u"اسناد وماک"},
    {"aRadifeSanad", u"اسناد وماک"},
    {"aSanadRevision", u"اسناد وماک"},
    {"aRialeSanad", u"ريال اسناد"},
    {"aVPricingDoc", u"قيمت گذاري اسناد"},
    {"aSanadeMali", u"ارسال اسناد به حسابداري"},
    {"atblasnadmali", u"اسناد ارسال شده به مالي"},
    {"aErsalAsnadMali", u"اسناد ارسال شده به مالي"},
    {"aErsalAsnadMaliSanad", u"اسناد ارسال شده به مالي"},
    {"aErsalAsnadMaliRadif", u"اسناد ارسال شده به مالي"},
    {"aErsal", u"ارسال اسناد"},
    {"aRadifeErsal", u"ارسال اسناد"},
    {"aVoroodKhorooj", u"ورود و خروج"},
    {"aBarnameh", u"اطلاعيه ورود"},
    {"aRadifeBarnameh", u"اطلاعيه ورود"},
    {"aBarnamehSanadBarandaz", u"اطلاعيه ورود"},
    {"aBarnamehMojavez", u"فرم وماک  بارنامه مجوز"},
    {"aAzmayesh", u"آزمايشگاه"},
    {"aKarteShenasaee", u"کارت شناسايي"},
    {"aKarteShenasaee1", u"کارت شناسايي"},
    {"aMojavezKhorooj", u"مجوز خروج كالا"},
    {"aRadifeMojavez", u"مجوز خروج كالا"},
    {"tMojavez", u"مجوزها"},
    {"tMojavezHa", u"مجوزها"},
    {"tDarkhast", u"درخواستها"},
    {"tDarkhastHa", u"درخواستها"},
    {"tDarkhastType", u"درخواستها"},
    {"tORDoc", u"درخواست هاي پخش از توليد"},
    {"tORDocHa", u"درخواست هاي پخش از توليد"},
    {"VemakOR", u"فرم ارتباطي توليد و پخش"},
    {"VemakOR_Sent", u"فرم ارتباطي توليد و پخش"},
    {"aVemakOR", u"فرم ارتباطي توليد و پخش"},
    {"aTransportationRequest", u"درخواست انتقال کالا"},
    {"aCompany", u"درخواست انتقال کالا"},
    {"ATAllowEdit", u"محدوديت روي  وماک نوع وماک  تراکنش براي اصلاح اسناد وماک"},
    {"aTarakonesh_NeedAllowEdit", u"صدور مجوز اصلاحيه اسناد"},
    {"Tbl_Edit_OK", u"تاييد اصلاح سند"},
    {"PakhshResid", u"مغايرت حواله با رسيد شركتهاي پخش"},
    {"aBranchFirm", u"ارسال به شعب شرکتهاي پخش"},
    // stocktaking
    {"aVemakGardani", u"وماک گرداني"},
    {"aShomaresh", u"وماک گرداني"},
    // planning and the slow-moving goods
    {"aUserVemakForparameter", u"دسترسي وماک - پارامتر سفارش دهي"},
    {"aKalaRaked", u"تنظيم كالاهاي راكد"},
    {"aKalaRakedHA", u"تنظيم كالاهاي راكد"},
    {"akalaRaked_Nazariyat", u"تعيين تكليف كالاهاي راكد"},
    {"akalaRaked_Access", u"تعيين دسترسيهاي مربوط به كالاهاي راكد"},
    // the contractors
    {"aPayTarakonesh", u"انواع ورود و خروج  پيمانكاري (تراكنش)"},
    {"aPayRadifeTarakonesh", u"انواع ورود و خروج  پيمانكاري (تراكنش)"},
    {"aPaykardex", u"كاردكس پيمانكاران"},
    {"aPayRadifekardex", u"كاردكس پيمانكاران"},
    {"apayMavadMasrafi", u"كاردكس پيمانكاران"},
    {"aTblDelRadifSanadKardex", u"كاردكس پيمانكاران"},
    // the accounting system's reports
    {"Tsp_BT_Master", u"گزارشات سيستم حسابداري"},
    {"Tsp_BahaytamShodeh", u"گزارشات سيستم حسابداري"},
    {"TSP_std_kalaSakhtehShode", u"گزارشات سيستم حسابداري"},
    {"Tsp_Std_MavadMasrafi", u"گزارشات سيستم حسابداري"},
    {"Tsp_Std_RizT10", u"گزارشات سيستم حسابداري"},
    {"TSP_std_SodZian", u"گزارشات سيستم حسابداري"},
    {"Tsp_Std_GoroohMavad", u"گزارشات سيستم حسابداري"},
    {"Tsp_Std_HazinehSatr", u"گزارشات سيستم حسابداري"},
    {"Std_BackList", u"درج ريال پشت ليست براي محاسبات سود و زيان"},
    {"Std_ForooshRoozaneh", u"گزارش سود و زيان روزانه"},
    {"aAutoInvoiceFromVemak", u"مشخص نمودن وماکها براي فاكتور فروش"},
    // system management
    {"aUserVemak", u"كاربران وماک"},
    {"aAccessVemak", u"الزامات هر وماک - نوع وماک - تراكنش"},
    {"aLogs", u"گزارش كار سيستم وماک"},
    {"aMessage", u"پيامهاي وماک"},
    {"aMessageUser", u"پيامهاي وماک"},
    {"tDastresiDarkhast", u"فرم دسترسي درخواست كنندگان"},
    {"tDastresiDarkhastKala", u"فرم دسترسي درخواست كنندگان"},
    {"TDastresiDarkhastUser2", u"فرم دسترسي درخواست كنندگان"},
    {"TMojavezTarakoneshRoz", u"فرم دسترسي درخواست كنندگان"},
    {"TDeparteman", u"واحدهاي سازماني"},
    {"aReports", u"گزارش ساز"},
    {"aReportColumns", u"گزارش ساز"},
    {"aReportGroups", u"گزارش ساز"},
    {"aReportParams", u"گزارش ساز"},
    {"uAccess", u"دسترسيها و گروههاي دسترسي"},
    {"uGroupAccess", u"دسترسيها و گروههاي دسترسي"},
    {"uUserGroup", u"دسترسيها و گروههاي دسترسي"},
    {"uUserAccess", u"دسترسيها و گروههاي دسترسي"},
    {"uSystem", u"سيستمها و مكانها"},
    {"uSystemLocation", u"سيستمها و مكانها"},
    {"uConnection", u"سيستمها و مكانها"},
    {"uCompany", u"سيستمها و مكانها"},
    {"Users", u"كاربران"},
    {"SecCredential", u"كاربران"},
    // the other systems' databases
    {"tFactor", u"فاكتورهاي تداركات"},
    {"tFactorHa", u"فاكتورهاي تداركات"},
    {"tFactorHaAmaliat", u"فاكتورهاي تداركات"},
    {"tHazinehFactor", u"فاكتورهاي تداركات"},
    {"tAvarezeFactor", u"فاكتورهاي تداركات"},
    {"tSefaresh", u"سفارشهاي تداركات"},
    {"tSefareshKala", u"سفارشهاي تداركات"},
    {"tTKhadamatXKala", u"نوع درخواست خريد تداركات"},
    {"VemakAccDoc", u"اسناد جامع مالي"},
    {"VemakAccDocLine", u"اسناد جامع مالي"},
    {"pFactory", u"برنامه توليد"},
    {"pBarnamehTolidMahaneh", u"برنامه توليد"},
};

// A function-local static: the hash is built on the first call only, the language makes that
// initialization run once even when threads race, and every later call returns the same map.
const QHash<QString, QString> &names()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const TableName &t : kTableNames)
            m.insert(QString::fromLatin1(t.table).toLower(), QString::fromUtf16(t.name));
        return m;
    }();
    return map;
}

// "Vemak..aKala", "Vemak.dbo.aKala", "[aKala]": the table's own name.
QString bareName(const QString &table)
{
    // section(u'.', -1) keeps the text after the last dot: "Vemak..aKala" and "Vemak.dbo.aKala"
    // both give "aKala", and a name with no dot comes back whole.
    QString name = table.section(u'.', -1).trimmed();
    // Brackets come off only as a pair, so "[aKala]" gives "aKala", while a lone "[aKala" stays as
    // it is and then matches no entry.
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

QString clerkName(const QString &table)
{
    // QHash::value gives an empty QString for a missing key, and callers take that empty text to
    // mean an unknown table.
    return names().value(bareName(table).toLower());
}

QString otherRowsName()
{
    // A fixed caption; clerkList adds it once, after every known caption, to stand for all the
    // unknown tables together.
    return QStringLiteral("ساير اطلاعات سيستم");
}

QString clerkList(const QStringList &tables, QStringList *unknown)
{
    // shown holds captions in the order of their first table; others records whether any table had
    // no caption.
    QStringList shown;
    bool others = false;
    for (const QString &table : tables) {
        const QString name = clerkName(table);
        // An unknown table does not stop the loop: e.g. {"aSanad", "xyz", "aRadifeSanad"} gives
        // the caption the two known tables share, once, and then the other-rows caption.
        if (name.isEmpty()) {
            others = true;
            // The caller's list is appended to and never cleared, and a table already in it is not
            // added again; the check is exact, so "xyz" and "XYZ" are both recorded.
            if (unknown && !unknown->contains(table))
                unknown->append(table);
        } else if (!shown.contains(name)) {
            shown << name;
        }
    }
    // It goes last whatever the position of the unknown tables in the input.
    if (others)
        shown << otherRowsName();
    QStringList quoted;
    // std::as_const keeps the range-for from detaching the implicitly shared list.
    for (const QString &n : std::as_const(shown))
        quoted << u'«' + n + u'»';
    // An empty input gives an empty text, and a single caption comes back alone in «» with no
    // separator.
    return quoted.join(QStringLiteral("، "));
}

}  // namespace vemak::tables
