// The quantity reports of the report catalogue on a copy of the demo folder with a fixture
// of 1403 documents (the demo's lie in other years) for two goods items of the test: the
// procedures as tables of cases (periods, filters, the 1399/1400 change in both date forms,
// a period across two years, the transfers' pairing), then each report from its menu item as
// the administrator with its dialog answered, read back from PDF, and from the report list.

#include "CatalogueReportsFixture.h"

using namespace vemak;
using vemak::test::CatalogueReportsFixture;
using vemak::test::kGoods;
using vemak::test::kTransfer;
using reportman::test::textsNamed;

namespace {

using QuantityReportsTest = CatalogueReportsFixture;

// Each case calls one stored procedure with positional arguments and checks its rows. A case's
// expected strings hold one '|'-separated field per listed column, in the list's order, so adding
// a case means adding one table entry.
TEST_F(QuantityReportsTest, TheProceduresFollowTheSharedRules)
{
    // A null QVariant leaves that procedure parameter open, for example no type or group filter,
    // or no start date in the "from the year start" cases.
    const QVariant none;
    // Most cases pass warehouse 1.101 first. The receiving-side transfer case passes 1.102 instead
    // and sees the same documents 9401 and 9402 from the other direction.
    const QVariant here = test::key("1.101");
    // The expected numbers keep Mojoodi = VaredehNahaee − SaderehNahaee and MojoodiGhabeleBardasht
    // = Mojoodi − SaderehMovaghat, with VaredehMovaghat left out. For example, 100 − 20 = 80 and
    // 80 − 10 = 70 at 030212. At 030210 the temporary issue of 10 is not yet counted, so both
    // values are 80.
    const QStringList sarjam = {QStringLiteral("NoeVemak"), QStringLiteral("VaredehNahaee"), QStringLiteral("VaredehMovaghat"),
                                QStringLiteral("SaderehNahaee"), QStringLiteral("SaderehMovaghat"), QStringLiteral("Mojoodi"),
                                QStringLiteral("MojoodiGhabeleBardasht")};
    // Mandeh runs as a balance down the kardex rows: 100, then +30 gives 130, −20 gives 110, −10
    // gives 100. With filter "4" only the final row remains, so 100 − 20 = 80.
    const QStringList kardex = {QStringLiteral("NoeSanad"), QStringLiteral("Shomareh"), QStringLiteral("Vaziyat"),
                                QStringLiteral("Varedeh"), QStringLiteral("Sadereh"), QStringLiteral("Mandeh")};
    // These four values obey Payan = Aval + Vorodi − Khoroji. For example, 100 + 0 − 20 = 80, and
    // with no start date 0 + 100 − 20 = 80.
    const QStringList period = {QStringLiteral("Aval"), QStringLiteral("Vorodi"), QStringLiteral("Khoroji"), QStringLiteral("Payan")};
    // Most cases pass the KalaCode column and this goods code as their by/value pair. The kardex
    // and per-day cases leave both strings empty.
    const QString goods = QString::fromLatin1(kGoods);
    const QString code = QStringLiteral("KalaCode");
    // Field roles: name labels the case in failure messages. An empty expected list means no rows.
    // A single "error" entry is used by the cases whose period spans two years.
    const struct {
        const char *name;
        const char *procedure;
        // Dates are passed both as six digits ("030212", "991230", "000110") and as eight digits
        // ("14000110", "13991201"). The pair of 1400 stock cases expects the same row for "000110"
        // and "14000110".
        QVariantList args;
        QStringList columns;
        QString by, value;
        QStringList expected;
    } cases[] = {
        {"stock summary at a day", "spr_ViewSarjam", {here, "030212", none, none}, sarjam, code, goods,
         {"مواد اوليه|100|30|20|10|80|70", "قطعات يدكي|7|0|0|0|7|7"}},
        {"stock summary before the temporary issue", "spr_ViewSarjam", {here, "030210", none, none}, sarjam, code, goods,
         {"مواد اوليه|100|30|20|0|80|80", "قطعات يدكي|7|0|0|0|7|7"}},
        {"stock summary of one type", "spr_ViewSarjam", {here, "030212", test::key("2.101"), none}, sarjam, code, goods,
         {"قطعات يدكي|7|0|0|0|7|7"}},
        {"stock summary of another group", "spr_ViewSarjam", {here, "030212", none, test::key("2.101")}, sarjam, code, goods, {}},
        {"stock summary of 1399 stays in 1399", "spr_ViewSarjam", {here, "991230", none, none}, sarjam, code, goods,
         {"مواد اوليه|40|0|0|0|40|40"}},
        {"stock summary of 1400, six digits", "spr_ViewSarjam", {here, "000110", none, none}, sarjam, code, goods,
         {"مواد اوليه|0|0|5|0|-5|-5"}},
        {"stock summary of 1400, eight digits", "spr_ViewSarjam", {here, "14000110", none, none}, sarjam, code, goods,
         {"مواد اوليه|0|0|5|0|-5|-5"}},
        {"kardex, final rows", "spr_ViewKardexKalaNew", {here, test::key("930.101"), test::key("1.101"), "030205", "030212", "4"},
         kardex, QString(), QString(), {"مانده از قبل|||||100", "حواله مصرف|9303|نهايي||20|80"}},
        {"kardex, every state", "spr_ViewKardexKalaNew", {here, test::key("930.101"), test::key("1.101"), "030205", "030212", "0"},
         kardex, QString(), QString(),
         {"مانده از قبل|||||100", "رسيد خريد داخلي|9302|موقت|30||130", "حواله مصرف|9303|نهايي||20|110",
          "حواله مصرف|9304|موقت||10|100"}},
        {"kardex across 1399/1400 in both forms", "spr_ViewKardexKalaNew",
         {here, test::key("930.101"), none, "13991201", "000110", "4"}, kardex, QString(), QString(), {"error"}},
        {"kardex of 1400 read in either form", "spr_ViewKardexKalaNew",
         {here, test::key("930.101"), none, "000101", "14000110", "4"}, kardex, QString(), QString(),
         {"مانده از قبل|||||0", "حواله مصرف|9307|نهايي||5|-5"}},
        {"period movement", "spr_MojoodiAVBSN", {here, "030205", "030212", test::key("1.101"), none}, period, code, goods,
         {"100|0|20|80"}},
        {"period movement from the year start", "spr_MojoodiAVBSN", {here, none, "030212", none, none}, period, code, goods,
         {"0|100|20|80", "0|7|0|7"}},
        {"period movement across two years", "spr_MojoodiAVBSN", {here, "021201", "030212", none, none}, period, code, goods,
         {"error"}},
        {"documents in detail, final", "spr_ViewAllAsnad", {here, "030201", "030212", none, none, "4"},
         {QStringLiteral("Sanad"), QStringLiteral("Vaziyat"), QStringLiteral("Varedeh"), QStringLiteral("Sadereh")}, code, goods,
         {"9301 - 1403/02/01|نهايي|100|", "9303 - 1403/02/10|نهايي||20"}},
        {"documents in detail, temporary issues", "spr_ViewAllAsnad", {here, "030201", "030212", none, 104, "1"},
         {QStringLiteral("Sanad"), QStringLiteral("Vaziyat"), QStringLiteral("Varedeh"), QStringLiteral("Sadereh")}, code, goods,
         {"9304 - 1403/02/11|موقت||10"}},
        {"ordering levels, the warehouse's own first", "spr_ParameterSefaresh", {here, "030212", none, "0"},
         {QStringLiteral("TarikhParameter"), QStringLiteral("MojoodiMin"), QStringLiteral("SefareshPoint"), QStringLiteral("Mojoodi"),
          QStringLiteral("Vaziyat")},
         code, goods, {"1402/06/01|10|60|77|بالاي حداكثر"}},
        {"ordering levels, only those at the order point", "spr_ParameterSefaresh", {here, "030212", none, "1"},
         {QStringLiteral("KalaCode"), QStringLiteral("Mojoodi"), QStringLiteral("Vaziyat")}, code, QString::fromLatin1(kTransfer),
         {}},
        {"transfers both ways, paired", "spr_MoghaEnteVemaks", {here, "030201", "030212"},
         {QStringLiteral("VemakMoghabel"), QStringLiteral("Jahat"), QStringLiteral("ShomarehHavaleh"), QStringLiteral("ShomarehResid"),
          QStringLiteral("MeghdarErsali"), QStringLiteral("MeghdarDaryafti"), QStringLiteral("Moghayerat")},
         code, QString::fromLatin1(kTransfer),
         {"وماک دفتر مركزي|ارسالي|9401|9404|15|12|3", "وماک دفتر مركزي|ارسالي|9402||4||4"}},
        {"transfers seen from the receiving side", "spr_MoghaEnteVemaks", {test::key("1.102"), "030201", "030212"},
         {QStringLiteral("VemakMoghabel"), QStringLiteral("Jahat"), QStringLiteral("ShomarehHavaleh"), QStringLiteral("Moghayerat")},
         code, QString::fromLatin1(kTransfer), {"وماک مركزي كارخانه|دريافتي|9401|3", "وماک مركزي كارخانه|دريافتي|9402|4"}},
        {"transfers to a warehouse", "spr_TahvilBeVemak", {here, "030201", "030212", test::key("1.102")},
         {QStringLiteral("VemakGirandeh"), QStringLiteral("TedadHavaleh"), QStringLiteral("MeghdarErsali"),
          QStringLiteral("MeghdarDaryafti"), QStringLiteral("DarRah")},
         code, QString::fromLatin1(kTransfer), {"وماک دفتر مركزي|3|25|18|7"}},
        {"transfers to another warehouse", "spr_TahvilBeVemak", {here, "030201", "030212", test::key("5.101")},
         {QStringLiteral("DarRah")}, code, QString::fromLatin1(kTransfer), {}},
        {"documents per day", "spr_ViewCountSanad", {here, "030205", "030211", none},
         {QStringLiteral("Tarikh"), QStringLiteral("NoeSanad"), QStringLiteral("TedadNahaee"), QStringLiteral("TedadMovaghat"),
          QStringLiteral("TedadRadif")},
         QString(), QString(),
         {"1403/02/05|رسيد خريد داخلي|0|1|1", "1403/02/06|حواله انتقال به وماک ديگر|1|0|1",
          "1403/02/10|حواله مصرف|1|0|1", "1403/02/11|حواله مصرف|0|1|1"}},
        {"documents of a type by number", "spr_PrintAsnad", {here, 1, 9301, 9302, none, none},
         {QStringLiteral("Sanad"), QStringLiteral("Meghdar"), QStringLiteral("MeghdarDarkhasti")}, code, goods,
         {"9301 - 1403/02/01 - نهايي|100|101", "9302 - 1403/02/05 - موقت|30|31"}},
        {"documents of a type by date, the start open", "spr_PrintAsnad", {here, 1, none, none, none, "991230"},
         {QStringLiteral("Sanad")}, code, goods, {"9306 - 1399/12/15 - نهايي"}},
        {"goods list of the warehouse", "spr_ListKala", {here, none, "1"},
         {QStringLiteral("Vaziyat"), QStringLiteral("MojoodiMin"), QStringLiteral("SefareshPoint")}, code, goods, {"فعال|10|60"}},
        {"goods particulars", "spr_ListKala_Grp", {test::key("1.101"), none},
         {QStringLiteral("Vazn"), QStringLiteral("NoInPackage"), QStringLiteral("ForooshCode"), QStringLiteral("Vaziyat"),
          QStringLiteral("Azmayesh"), QStringLiteral("DateEjad")},
         code, goods, {"2.5|12|F930|فعال|ندارد|1403/01/10"}},
        {"goods by kind", "spr_ListKala_2", {}, {QStringLiteral("NoeKala"), QStringLiteral("GorooheKala")}, code, goods,
         {"مواد اوليه|مواد اوليه شيميايي"}},
    };
    // Each case is checked even after an earlier one fails, because the loop has no early exit of
    // its own.
    for (const auto &c : cases) {
        // SCOPED_TRACE lasts until the end of this loop body, so each failure message names only
        // the current case.
        SCOPED_TRACE(c.name);
        expectLines(c.procedure, c.args, c.columns, c.by, c.value, c.expected);
    }
}

// Goods 930932: final receipts of 10 valued 10,000 and 10 valued 12,000 and an issue of 5
// valued 5,500 in type 1.101, a temporary receipt valued 99,999, an unvalued final receipt
// of 3 in type 2.101, and in 1399 a receipt of 4 valued 400 issued again on 1399/12/20.
TEST_F(QuantityReportsTest, TheMoneyProceduresValueFinalRows)
{
    // The goods rows get their own new goods key, and the cases below look up code 930932. Their
    // money totals therefore come only from the rows inserted here.
    exec("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive) "
         "VALUES (950.101, '930932', N'كالاي ريالي آزمون', 1.101, 1.101, 1.101, 1)");
    // The second argument of doc is the document's TarakoneshID. Document 950.101 gets 1, which is
    // below 101, so it counts as incoming. Document 951.101 gets 104, which is not below 101, so
    // it counts as outgoing.
    doc("950.101", 1, "1.101", "1.101", "030203", 4, 9501);
    doc("951.101", 104, "1.101", "1.101", "991220", 4, 9502);
    // key, document, quantity, money row key, value (none: unvalued)
    const struct {
        const char *key, *sanad;
        int quantity;
        // A null money pointer leaves the row unvalued. The quantity 3 of row 954.101 then shows
        // as Mojoodi 3, ArzeshMojoodi 0 and BedooneRial 1.
        const char *money;
        int value;
    } rows[] = {{"950.101", "930.101", 10, "950.101", 10000}, {"951.101", "950.101", 10, "951.101", 12000},
                {"952.101", "932.101", 5, "952.101", 5500},   {"953.101", "931.101", 50, "953.101", 99999},
                {"954.101", "934.101", 3, nullptr, 0},         {"955.101", "935.101", 4, "955.101", 400},
                {"956.101", "951.101", 4, "956.101", 400}};
    // row links document row key to document sanad for goods 950.101 with the given quantity. It
    // runs before the money rows, which refer to it through RadifeSanadID.
    for (const auto &r : rows) {
        row(r.key, r.sanad, "950.101", r.quantity);
        if (!r.money)
            continue;
        // The value goes on the row's own side; half of it in a second money row shows the sum.
        const bool in = scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"), {test::key(r.sanad)}).toInt() < 101;
        // Each value is split into two rows of value/2 using integer division. 10000 becomes 5000
        // + 5000, and 5500 becomes 2750 + 2750. A report that shows 10000 has therefore summed
        // both rows. The second part's key is the money key with "1" put in front, so "950.101"
        // becomes "1950.101", which keeps the two keys distinct.
        for (int part = 0; part < 2; ++part)
            warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                               "GheymateSadereh) VALUES (?, ?, ?, ?, ?)"),
                                {test::key(QByteArray(QByteArray(part ? "1" : "") + QByteArray(r.money)).constData()), test::key(r.sanad), test::key(r.key),
                                 in ? QVariant(r.value / 2) : QVariant(), in ? QVariant() : QVariant(r.value / 2)});
    }
    const QVariant none;
    const QVariant here = test::key("1.101");
    const QString code = QStringLiteral("KalaCode");
    const QString goods = QStringLiteral("930932");
    // NerkhMiangin is ArzeshMojoodi divided by Mojoodi and is shown with four decimals. At 030212
    // this is (10000 + 12000 − 5500) / (10 + 10 − 5) = 16500 / 15 = 1100.0000. The 99,999 of the
    // temporary receipt appears in no expected value.
    const QStringList sarjam = {QStringLiteral("NoeVemak"), QStringLiteral("Mojoodi"), QStringLiteral("ArzeshMojoodi"),
                                QStringLiteral("NerkhMiangin"), QStringLiteral("BedooneRial")};
    // Each quantity column is followed by its value column. Payan = Aval + Vorodi − Khoroji holds
    // for both: 10 + 10 − 5 = 15 and 10000 + 12000 − 5500 = 16500.
    const QStringList amalkard = {QStringLiteral("Aval"),    QStringLiteral("AvalRial"),    QStringLiteral("Vorodi"),
                                  QStringLiteral("VorodiRial"), QStringLiteral("Khoroji"), QStringLiteral("KhorojiRial"),
                                  QStringLiteral("Payan"),   QStringLiteral("PayanRial")};
    // These cases carry no by/value fields because all of them check goods 930932 by KalaCode.
    const struct {
        const char *name;
        const char *procedure;
        QVariantList args;
        QStringList columns;
        QStringList expected;
    } cases[] = {
        {"rial stock at a day", "spr_ViewSarjamRiali", {here, "030212", none, none}, sarjam,
         {"مواد اوليه|15|16500|1100.0000|0", "قطعات يدكي|3|0|0.0000|1"}},
        {"rial stock before the second receipt", "spr_ViewSarjamRiali", {here, "030202", none, none}, sarjam,
         {"مواد اوليه|10|10000|1000.0000|0", "قطعات يدكي|3|0|0.0000|1"}},
        {"rial stock of one type", "spr_ViewSarjamRiali", {here, "030212", test::key("2.101"), none}, sarjam,
         {"قطعات يدكي|3|0|0.0000|1"}},
        {"rial stock of another group", "spr_ViewSarjamRiali", {here, "030212", none, test::key("2.101")}, sarjam, {}},
        {"rial stock of 1399 before the issue", "spr_ViewSarjamRiali", {here, "991215", none, none}, sarjam,
         {"مواد اوليه|4|400|100.0000|0"}},
        {"rial stock at quantity 0 has no rate", "spr_ViewSarjamRiali", {here, "13991230", none, none}, sarjam,
         {"مواد اوليه|0|0||0"}},
        {"rial stock of 1400 leaves 1399 out", "spr_ViewSarjamRiali", {here, "000110", none, none}, sarjam, {}},
        {"rial movement of a period", "spr_AmalkardRiali", {here, "030202", "030212", test::key("1.101"), none}, amalkard,
         {"10|10000|10|12000|5|5500|15|16500"}},
        {"rial movement from the year start", "spr_AmalkardRiali", {here, none, "030212", none, none}, amalkard,
         {"0|0|20|22000|5|5500|15|16500", "0|0|3|0|0|0|3|0"}},
        {"rial movement of another group", "spr_AmalkardRiali", {here, none, "030212", none, test::key("2.101")}, amalkard, {}},
        {"rial movement across two years", "spr_AmalkardRiali", {here, "991201", "030212", none, none}, amalkard, {"error"}},
    };
    // In the 1399 cases, stock at 991215 is the receipt of 4 valued 400, giving a rate of
    // 100.0000. At 13991230, after the issue on 1399/12/20, quantity and value are 0 and the rate
    // field is empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The code and goods pair is fixed for every case here, unlike the first test, where each
        // case carries its own.
        expectLines(c.procedure, c.args, c.columns, code, goods, c.expected);
    }
}

TEST_F(QuantityReportsTest, EachReportRunsFromItsMenuItemAndTheReportList)
{
    // The menu runs below open their reports through the report manager, whose output
    // expectMenuReports reads back.
    useReportManager();
    // chooseGoods picks the test goods in the Kala list by its shown text, code and description
    // together, so it depends on that exact display form.
    const auto chooseGoods = [](dataview::ReportParamsDialog &d) {
        d.list(QStringLiteral("Kala"))->setCurrentText(QStringLiteral("930930 - كالاي گزارش آزمون"));
    };
    // Dates are typed in a short form. For example, "03/02/05" appears in the expected header as
    // 1403/02/05.
    const auto setDate = [](dataview::ReportParamsDialog &d, const char *name, const char *text) {
        QLineEdit *box = d.dateBox(QString::fromLatin1(name));
        box->setText(QString::fromLatin1(text));
    };
    // Each MenuCase gives the report name, the menu caption, a key, the dialog answers, the
    // expected header line and the expected field=value texts. Many of the values repeat the
    // procedure cases above. The ViewSarjam 80 and 70 match the stock summary, the kardex balances
    // 100, 130, 110 and 100 match "kardex, every state", and the TahvilBeVemak values satisfy 25 −
    // 18 = 7.
    const MenuCase cases[] = {
        {"ViewSarjam", "", "1 -سرجمع موجودي كالا", "1.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("تا تاريخ : 1403/03/12"), {"txtCol8=80", "txtCol9=70"}, 0},
        {"ViewKardexKalaNew", "", "2 -گزارش كاردكس كالا", "2.101",
         [&](dataview::ReportParamsDialog &d) {
             // The lambdas capture chooseGoods and setDate by reference. This holds because both
             // helpers live in this function for as long as expectMenuReports uses the cases.
             chooseGoods(d);
             setDate(d, "FromDate", "03/02/05");
             // Picking both states adds the temporary rows, which makes the balances 130 and 100
             // and the txtCol6 = 30 receipt appear.
             d.list(QStringLiteral("Vaziyat"))->setCurrentText(QStringLiteral("موقت و نهايي"));
         },
         QStringLiteral("كالا : 930930 - كالاي گزارش آزمون   از تاريخ : 1403/02/05   تا تاريخ : 1403/03/12   وضعيت : موقت و نهايي"),
         {"txtCol8=100", "txtCol8=130", "txtCol8=110", "txtCol8=100", "txtCol6=30", "txtCol7=20"}, 0},
        {"ViewAllAsnad", "", "3 -مرور تفصيلي اسناد ", "3.101",
         [&](dataview::ReportParamsDialog &d) {
             setDate(d, "FromDate", "03/02/01");
             // With the issue type chosen, only documents 9303 and 9304 remain, with issues of 20
             // and 10.
             d.list(QStringLiteral("Tarakonesh"))->setCurrentText(QStringLiteral("حواله مصرف"));
         },
         QStringLiteral("از تاريخ : 1403/02/01   تا تاريخ : 1403/03/12   نوع سند : حواله مصرف   وضعيت : همه"), {"txtCol8=20", "txtCol8=10"}, 0},
        {"spr_ParameterSefaresh", "", "4 -پارامترهاي سفارش دهي", "4.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("تاريخ : 1403/03/12   فقط رسيده به نقطه سفارش : خير"), {"txtCol12=77", "txtCol13=بالاي حداكثر"}, 0},
        {"MojoodiAVBSN", "", "5 -وضعيت عملكرد(ورودي-خروجي-موجودي)", "5.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/05"); },
         QStringLiteral("از تاريخ : 1403/02/05   تا تاريخ : 1403/03/12"), {"txtCol4=100", "txtCol6=20", "txtCol7=80"}, 0},
        {"MoghaEnteVemaks", "", "6 -انتقال بين وماکها", "6.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("از تاريخ : 1403/01/01   تا تاريخ : 1403/03/12"), {"txtCol2=9401", "txtCol2=9402", "txtCol4=9404", "txtCol10=3", "txtCol10=4"}, 0},
        {"ListKala", "", "7 -ليست كالا و پارامترهاي سفارش دهي", "7.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("فقط كالاهاي فعال : بلي"), {"txtCol1=930930", "txtCol7=10", "txtCol8=60"}, 0},
        {"TahvilBeVemak", "", "8 -انتقال وماک به وماک", "8.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("از تاريخ : 1403/01/01   تا تاريخ : 1403/03/12"), {"txtCol3=3", "txtCol4=25", "txtCol5=18", "txtCol6=7"}, 0},
        {"ViewCountSanad", "", "9 -تعداد سند در روز", "9.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/05"); },
         QStringLiteral("از تاريخ : 1403/02/05   تا تاريخ : 1403/03/12"), {"txtGroup1=1403/02/05", "txtGroup1=1403/02/06", "txtGroup1=1403/02/10", "txtGroup1=1403/02/11", "txtCol3=1"}, 0},
        {"PrintAsnad", "", "10-چاپ اسناد", "10.101",
         [](dataview::ReportParamsDialog &d) {
             // The numbers 9303 to 9307 take in three issue documents, with quantities 20, 10 and
             // 5.
             d.list(QStringLiteral("Tarakonesh"))->setCurrentText(QStringLiteral("حواله مصرف"));
             d.numberBox(QStringLiteral("FromNo"))->setText(QStringLiteral("9303"));
             d.numberBox(QStringLiteral("ToNo"))->setText(QStringLiteral("9307"));
         },
         QStringLiteral("نوع سند : حواله مصرف   از شماره : 9303   تا شماره : 9307"), {"txtGroup1=9303 - 1403/02/10 - نهايي", "txtCol4=20", "txtCol4=10", "txtCol4=5"}, 3},
        {"ListKala_Grp", "", "19-گزارش مشخصات كالا", "11.101",
         [](dataview::ReportParamsDialog &d) { d.list(QStringLiteral("GorooheKala"))->setCurrentText(QStringLiteral("مواد اوليه شيميايي")); },
         QStringLiteral("گروه كالا : مواد اوليه شيميايي"), {"txtCol1=930930", "txtCol5=2.5", "txtCol7=F930", "txtCol10=1403/01/10"}, 0},
    };
    // The end date in every expected header is 1403/03/12 because no case changes the dialog's end
    // date.
    expectMenuReports(cases);
}

// The demo folder alone, in the year it was made: each report, its dialog left at its defaults
// (a goods item and a document type where one must be chosen), lists rows.
TEST_F(QuantityReportsTest, EveryReportShowsRowsOnTheDemo)
{
    // Each DemoCase names a report, the warehouse to run it in, and an optional dialog setup. An
    // empty setup leaves the dialog at its defaults.
    const DemoCase cases[] = {
        {"ViewSarjam", "1.101", {}},
        {"ViewKardexKalaNew", "1.101", [](dataview::ReportParamsDialog &d) { d.list(QStringLiteral("Kala"))->setCurrentIndex(1); }},
        {"ViewAllAsnad", "1.101", {}},
        {"spr_ParameterSefaresh", "1.101", {}},
        {"MojoodiAVBSN", "1.101", {}},
        {"MoghaEnteVemaks", "1.102", {}},
        {"ListKala", "1.101", {}},
        {"TahvilBeVemak", "1.102", {}},
        {"ViewCountSanad", "1.101", {}},
        {"PrintAsnad", "1.101",
         [](dataview::ReportParamsDialog &d) { d.list(QStringLiteral("Tarakonesh"))->setCurrentText(QStringLiteral("رسيد خريد داخلي")); }},
        {"ListKala_Grp", "1.101", {}},
    };
    // expectRowsOnTheDemo receives the whole array at once.
    expectRowsOnTheDemo(cases);
}

TEST_F(QuantityReportsTest, TheGoodsByKindListShowsDirectly)
{
    // RunCatalogueReport below opens its report through the report manager, so it must be in use
    // first.
    useReportManager();
    // The definition check is an EXPECT, so the run is still tried and can report its own failure
    // when the definition is absent.
    EXPECT_TRUE(mainwindow::reportDefinitionExists(QStringLiteral("ListKala_2"), QStringLiteral("spr_ListKala_2")));
    // This report opens with no dialog step, unlike the menu cases above.
    ASSERT_TRUE(mainwindow::RunCatalogueReport(QStringLiteral("ListKala_2"), QStringLiteral("spr_ListKala_2"),
                                               QStringLiteral("11-ليست کالا به تفکيک نوع کالا")));
    // Any shown message box fails the test, and its texts are printed joined by '|'.
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Exactly one open report is required, so first() below is the report just run.
    ASSERT_EQ(manager->openReports().size(), 1);
    reportman::Report &report = *manager->openReports().first();
    const QString text = pdfOf(report);
    // squeezed is applied to both the PDF text and the title, so the match is made on the same
    // form of each string.
    EXPECT_TRUE(squeezed(text).contains(squeezed(QStringLiteral("ليست کالا به تفکيک نوع کالا")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("930930")));
    // A count per kind: as many as the active goods of each kind.
    const QStringList kinds = textsNamed(report.pages(), QStringLiteral("txtGroup1"));
    const QStringList counts = textsNamed(report.pages(), QStringLiteral("txtKindCount"));
    ASSERT_EQ(kinds.size(), counts.size());
    // An empty list would let the loop check nothing, so at least one kind is required.
    ASSERT_FALSE(kinds.isEmpty());
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(counts[i].toLongLong(),
                  count(QStringLiteral("aKala k INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID"),
                        QStringLiteral("k.IsActive = 1 AND n.Dsc = ?"), {kinds[i]}))
            << kinds[i].toStdString();
    // value(0) yields an empty string when no txtUser field exists, so a missing field fails the
    // comparison instead of crashing.
    EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("txtUser")).value(0), core::session().gUserName);
}

}  // namespace
