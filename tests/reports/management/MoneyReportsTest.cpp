// The money reports of the report catalogue, and the day's purchase receipts and the
// identification cards, on the catalogue fixture with a valued goods item of its own: the
// procedures as tables of cases (the year rule across 1399/1400, a range across two years,
// each optional filter, a rate at quantity 0, the user's warehouses), the detailed turnover
// against the summary, then each report from its menu item and from the report list, read
// back from PDF.

#include "CatalogueReportsFixture.h"

#include <array>

using namespace vemak;
using vemak::test::CatalogueReportsFixture;
using reportman::test::textsNamed;

namespace {

// Goods code that restricts a case's lines to the valued item, so the fixture's own goods and
// 930961 do not appear in the expected lines.
constexpr const char *kValued = "930960";    // valued receipts and issues in three warehouses
// Goods code used only by the second carriage case, to read the share of ف-9601's carriage that
// falls on receipt 9610.
constexpr const char *kCarried = "930961";   // a receipt sharing an invoice's carriage
// Same text as the first item's Dsc inserted in SetUp; the menu test joins it to "930960 - " to
// pick the item in the dialog and to build the printed header.
const QString kG = QStringLiteral("كالاي ريالي آزمون دوم");

// Goods 930960 (960.101) in the central warehouse (1.101), type 1.101: final receipts of 10
// valued 10,000 (9601, 1403/02/01) and 10 valued 12,000 (9602, 1403/02/05), a final issue of
// 5 valued 5,500 (9603, 1403/02/10), a temporary receipt of 50 valued 99,999 (9605); type
// 2.101: an unvalued final receipt of 3 (9604). Receipts of 4 valued 4,800 in the central
// office's warehouse (1.102) and of 6 valued 6,000 in the production warehouse (5.101); in
// 1399 a receipt of 4 valued 400 (9608), issued again in 1400 (9609). Goods 930961: a receipt
// of 20 valued 20,000 (9610). Invoice ف-9601 has two rows (10 x 1,000 tied to 9601, 20 x
// 1,000 tied to 9610) and a carriage of 1,000 (and other costs of 700); receipt 9602 is tied
// to ف-9602 (6 x 1,200) and ف-9603 (4 x 1,200, carriage 480). Cards of 9601: 10 with 3 drawn;
// of 9602: one of 5 withdrawn and one of 5 drawn in full; of the temporary 9605: one of 50.
class MoneyReportsTest : public CatalogueReportsFixture {
protected:
    // Builds the valued data on top of the catalogue fixture in a fixed order: goods, documents,
    // document rows with their values, then invoices, carriage, invoice-to-row links and cards.
    // Each later insert refers to keys made by an earlier one.
    void SetUp() override
    {
        // The base setup must run first, since the warehouses, types, users and notices referred
        // to below come from it.
        CatalogueReportsFixture::SetUp();
        // KalaSN keys 960.101 and 961.101 are the goods keys that every later row, invoice row and
        // card refers to.
        exec("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive) "
             "VALUES (960.101, '930960', N'كالاي ريالي آزمون دوم', 1.101, 1.101, 1.101, 1), "
             "(961.101, '930961', N'كالاي حمل آزمون', 1.101, 1.101, 1.101, 1)");
        // Only goods 960.101 is tied to warehouse 1.101 here; 961.101 has no such row.
        exec("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) VALUES (960.101, 960.101, 1.101, 1.101, 1)");
        // Arguments as the fixture takes them: document key, transaction type (1 for these
        // receipts, 104 for issues), warehouse, warehouse type, date as yymmdd, status (4 final, 1
        // for the temporary 9605) and number. "030201" prints as 1403/02/01, "991215" as
        // 1399/12/15 and "000105" as 1400/01/05.
        doc("960.101", 1, "1.101", "1.101", "030201", 4, 9601);
        doc("961.101", 1, "1.101", "1.101", "030205", 4, 9602);
        doc("962.101", 104, "1.101", "1.101", "030210", 4, 9603);
        doc("963.101", 1, "1.101", "2.101", "030206", 4, 9604);
        doc("964.101", 1, "1.101", "1.101", "030207", 1, 9605);
        doc("965.101", 1, "1.102", "1.101", "030203", 4, 9606);
        doc("966.101", 1, "5.101", "3.101", "030204", 4, 9607);
        doc("967.101", 1, "1.101", "1.101", "991215", 4, 9608);
        doc("968.101", 104, "1.101", "1.101", "000105", 4, 9609);
        doc("969.101", 1, "1.101", "1.101", "030208", 4, 9610);
        // Supplier 5.101 for receipts 9601, 9604, 9605 and 9610, matching invoice ف-9601's
        // supplier.
        exec("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN IN (960.101, 963.101, 964.101, 969.101)");
        exec("UPDATE aSanad SET TarafeSanadID = 6.101, BarnamehID = (SELECT MIN(BarnamehSN) FROM aBarnameh) WHERE SanadSN = 961.101");
        // key names both the document row and its value record; sanad is the document the row
        // belongs to.
        const struct {
            const char *key, *sanad, *kala;
            int quantity;
            int value;  // 0: unvalued
        } rows[] = {{"960.101", "960.101", "960.101", 10, 10000}, {"961.101", "961.101", "960.101", 10, 12000},
                    {"962.101", "962.101", "960.101", 5, 5500},   {"963.101", "963.101", "960.101", 3, 0},
                    {"964.101", "964.101", "960.101", 50, 99999}, {"965.101", "965.101", "960.101", 4, 4800},
                    {"966.101", "966.101", "960.101", 6, 6000},   {"967.101", "967.101", "960.101", 4, 400},
                    {"968.101", "968.101", "960.101", 4, 400},    {"969.101", "969.101", "961.101", 20, 20000}};
        // Every row is created, but only rows with a value get a value record, so 9604's 3 units
        // stay without a rial amount.
        for (const auto &r : rows) {
            row(r.key, r.sanad, r.kala, r.quantity);
            if (r.value == 0)
                continue;
            // Transaction types below 101 are receipts. A receipt's value goes into
            // GheymateVaredeh and an issue's (type 104) into GheymateSadereh, with the other
            // column left NULL.
            const bool in = scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"), {test::key(r.sanad)}).toInt() < 101;
            warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                               "GheymateSadereh) VALUES (?, ?, ?, ?, ?)"),
                                {test::key(r.key), test::key(r.sanad), test::key(r.key), in ? QVariant(r.value) : QVariant(),
                                 in ? QVariant() : QVariant(r.value)});
        }
        exec("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) VALUES "
             "(960.111, N'ف-9601', '030201', 5.101), (961.111, N'ف-9602', '030205', 6.101), (962.111, N'ف-9603', '030205', 6.101)");
        // Mablagh is Meghdar times FeeVahed, e.g. 6 × 1,200 = 7,200. The carriage report shares a
        // carriage by these amounts.
        exec("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) VALUES "
             "(960.111, 960.111, 960.101, 10, 1000, 10000), (961.111, 960.111, 961.101, 20, 1000, 20000), "
             "(962.111, 961.111, 960.101, 6, 1200, 7200), (963.111, 962.111, 960.101, 4, 1200, 4800)");
        // NoeHazineh 1 is the carriage and 2 the other costs, so ف-9601 carries 1,000 of carriage
        // beside 700 of other costs, and ف-9603 carries 480.
        exec("INSERT INTO Dededizer..tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Mablagh) VALUES "
             "(960.111, 960.111, 1, 1000), (961.111, 960.111, 2, 700), (962.111, 962.111, 1, 480)");
        // Links each invoice row to a document row. Receipt 9602 is linked twice, 6 + 4 = 10, its
        // full quantity, and so lists two invoice numbers.
        exec("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar) VALUES "
             "('9601', 960.111, 960.111, 960.101, 960.101, 10), ('9610', 961.111, 961.111, 969.101, 969.101, 20), "
             "('9602', 962.111, 962.111, 961.101, 961.101, 6), ('9602', 963.111, 963.111, 961.101, 961.101, 4)");
        // Receipt cards. 9602's card with Ebtal 1 is the withdrawn one, and 9605's card sits on
        // the temporary receipt.
        exec("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
             "MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, Ebtal) VALUES "
             "(960.101, NULL, 960.101, 960.101, 960.101, 9601, 10, NULL, '030901', '2024/11/21', 'B-960', NULL), "
             "(962.101, NULL, 961.101, 961.101, 960.101, 9602, 5, NULL, '031001', '2024/12/21', 'B-961', 1), "
             "(963.101, NULL, 961.101, 961.101, 960.101, 9603, 5, NULL, '031201', '2025/02/20', 'B-961', NULL), "
             "(965.101, NULL, 964.101, 964.101, 960.101, 9605, 50, NULL, '031201', '2025/02/20', 'B-965', NULL)");
        // Draws on issue 9603 point at their card through KarteShenasaeeID. 3 from card 9601
        // leaves 7, and 5 from card 9603 leaves 0.
        exec("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
             "MeghdareVaredeh, MeghdareSadereh) VALUES (961.101, 960.101, 962.101, 962.101, 960.101, 9601, NULL, 3), "
             "(964.101, 963.101, 962.101, 962.101, 960.101, 9603, NULL, 5)");
    }
};

TEST_F(MoneyReportsTest, TheProceduresFollowTheMoneyRules)
{
    // Null argument for each optional filter a case leaves open.
    const QVariant none;
    // Key 1.101, passed as the first argument of the kardex, document, last-rate, carriage, daily
    // and card procedures.
    const QVariant here = test::key("1.101");
    const QVariant goods = test::key("960.101");
    // User ids for the turnover procedures. The cases expect the administrator to see three
    // warehouses and the clerk one.
    const QVariant admin = 1;
    const QVariant clerk = 2;
    // Column that expectLines filters on when a case names a goods code.
    const QString code = QStringLiteral("KalaCode");
    const QString valued = QString::fromLatin1(kValued);
    // Turns a list of literals into a QStringList of column names.
    const auto cols = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    // Each expected line joins these columns with '|' in this order; a NULL cell shows as nothing
    // between two bars.
    const QStringList kardex = cols({"NoeSanad", "Shomareh", "MeghdarVaredeh", "RialVaredeh", "MeghdarSadereh", "RialSadereh",
                                     "Nerkh", "MandehMeghdar", "MandehRial", "NerkhMandeh"});
    const QStringList asnad = cols({"Sanad", "Meghdar", "Rial", "Nerkh"});
    const QStringList turnover = cols({"Vemak", "Aval", "AvalRial", "Vorodi", "VorodiRial", "Khoroji", "KhorojiRial", "Payan",
                                       "PayanRial"});
    const QStringList detail = cols({"Vemak", "NoeSanad", "TedadSanad", "MeghdarVaredeh", "RialVaredeh", "MeghdarSadereh",
                                     "RialSadereh"});
    const QStringList last = cols({"NoeVemak", "Mojoodi", "TarikhAkharinResid", "ShomarehAkharinResid", "AkharinNerkh", "Mablagh"});
    const QStringList carriage = cols({"ShomarehResid", "Meghdar", "ShomarehFactor", "MablaghKharid", "HazineHaml", "HamlVahed",
                                       "DarsadHaml"});
    const QStringList daily = cols({"Tarikh", "ShomarehResid", "Vaziyat", "Meghdar", "Factorha", "MeghdarDarFactor"});
    const QStringList cards = cols({"ShomarehKart", "ShomarehResid", "TarikhResid", "BatchNum", "ShExpireDate", "MExpireDate",
                                    "MeghdarKart", "Bardasht", "Mandeh"});
    const QString central = QStringLiteral("وماک مركزي كارخانه");
    const QString production = QStringLiteral("وماک توليد");
    const QString office = QStringLiteral("وماک دفتر مركزي");
    // Worked numbers behind the cases. The kardex adds 10 at 10,000 and 10 at 12,000 to reach 20
    // at 22,000, a rate of 1,100. The issue of 5 at 1,100 is 5,500, leaving 15 at 16,500. Central
    // turnover is 10 + 10 + 3 = 23 in for 22,000, because the unvalued 3 adds no rial and the
    // temporary 50 is not counted. Its end balance is 23 − 5 = 18.
    const struct {
        const char *name;
        const char *procedure;
        QVariantList args;
        QStringList columns;
        const char *goods;  // the lines of this goods code; none: every line
        // For carriage, ف-9601's 1,000 is shared 10,000 : 20,000, giving 333 and 667. That is
        // 33.30 and 33.35 per unit and 3.33% of 10,000. For 9602, 480 over 10 units is 48, which
        // is 4.00% of 12,000. A lone "error" line is what the cases across two years expect.
        QStringList expected;
    } cases[] = {
        {"rial kardex after its opening line", "spr_KardexRialiKala", {here, goods, test::key("1.101"), "030203", "030212"}, kardex,
         nullptr,
         {"مانده از قبل|||||||10|10000|1000.0000", "رسيد خريد داخلي|9602|10|12000|||1200.0000|20|22000|1100.0000",
          "حواله مصرف|9603|||5|5500|1100.0000|15|16500|1100.0000"}},
        {"rial kardex of every type: an unvalued row and a rate at quantity 0", "spr_KardexRialiKala",
         {here, goods, none, "030201", "030212"}, kardex, nullptr,
         {"مانده از قبل|||||||0|0|", "رسيد خريد داخلي|9601|10|10000|||1000.0000|10|10000|1000.0000",
          "رسيد خريد داخلي|9602|10|12000|||1200.0000|20|22000|1100.0000",
          "حواله مصرف|9603|||5|5500|1100.0000|15|16500|1100.0000", "مانده از قبل|||||||0|0|",
          "رسيد خريد داخلي|9604|3|||||3|0|0.0000"}},
        {"rial kardex of 1400 leaves 1399 out", "spr_KardexRialiKala", {here, goods, none, "000101", "14000110"}, kardex, nullptr,
         {"مانده از قبل|||||||0|0|", "حواله مصرف|9609|||4|400|100.0000|-4|-400|100.0000"}},
        {"rial kardex across 1399/1400", "spr_KardexRialiKala", {here, goods, none, "13991201", "000110"}, kardex, nullptr,
         {"error"}},
        {"documents with their values", "spr_ViewAllAsnadRiali", {here, "030201", "030212", none, none}, asnad, kValued,
         {"9601 - 1403/02/01|10|10000|1000.0000", "9602 - 1403/02/05|10|12000|1200.0000", "9604 - 1403/02/06|3||",
          "9603 - 1403/02/10|5|5500|1100.0000"}},
        {"documents of one warehouse type", "spr_ViewAllAsnadRiali", {here, "030201", "030212", test::key("2.101"), none}, asnad,
         kValued, {"9604 - 1403/02/06|3||"}},
        {"documents of one transaction type", "spr_ViewAllAsnadRiali", {here, "030201", "030212", none, 104}, asnad, kValued,
         {"9603 - 1403/02/10|5|5500|1100.0000"}},
        {"documents across two years", "spr_ViewAllAsnadRiali", {here, "991201", "030212", none, none}, asnad, kValued, {"error"}},
        {"turnover of the administrator's three warehouses", "spr_GardeshAghlam_SarJam", {admin, "030201", "030212", none},
         turnover, kValued,
         {central + "|0|0|23|22000|5|5500|18|16500", production + "|0|0|6|6000|0|0|6|6000", office + "|0|0|4|4800|0|0|4|4800"}},
        {"turnover with opening stock", "spr_GardeshAghlam_SarJam", {admin, "030205", "030212", none}, turnover, kValued,
         {central + "|10|10000|13|12000|5|5500|18|16500", production + "|6|6000|0|0|0|0|6|6000",
          office + "|4|4800|0|0|0|0|4|4800"}},
        {"turnover of the clerk: one warehouse, the disabled one left out", "spr_GardeshAghlam_SarJam",
         {clerk, "030201", "030212", none}, turnover, kValued, {central + "|0|0|23|22000|5|5500|18|16500"}},
        {"turnover of another goods group", "spr_GardeshAghlam_SarJam", {admin, "030201", "030212", test::key("2.101")}, turnover,
         kValued, {}},
        {"turnover of 1399", "spr_GardeshAghlam_SarJam", {admin, "991201", "991230", none}, turnover, kValued,
         {central + "|0|0|4|400|0|0|4|400"}},
        {"turnover of 1400", "spr_GardeshAghlam_SarJam", {admin, "000101", "000110", none}, turnover, kValued,
         {central + "|0|0|0|0|4|400|-4|-400"}},
        {"turnover across two years", "spr_GardeshAghlam_SarJam", {admin, "991201", "000110", none}, turnover, kValued, {"error"}},
        {"detailed turnover", "spr_GardeshAghlam_Tafsili", {admin, "030201", "030212", none, none}, detail, kValued,
         {central + "|رسيد خريد داخلي|3|23|22000|0|0", central + "|حواله مصرف|1|0|0|5|5500",
          production + "|رسيد خريد داخلي|1|6|6000|0|0", office + "|رسيد خريد داخلي|1|4|4800|0|0"}},
        {"detailed turnover of one goods item, the clerk", "spr_GardeshAghlam_Tafsili", {clerk, "030201", "030212", goods, none},
         detail, nullptr, {central + "|رسيد خريد داخلي|3|23|22000|0|0", central + "|حواله مصرف|1|0|0|5|5500"}},
        {"detailed turnover of another goods group", "spr_GardeshAghlam_Tafsili",
         {admin, "030201", "030212", none, test::key("2.101")}, detail, kValued, {}},
        {"last rates", "Spr_Sarjam_Last_Nerkh", {here, "030212", none, none}, last, kValued,
         {"مواد اوليه|15|1403/02/05|9602|1200.0000|18000", "قطعات يدكي|3||||"}},
        {"last rates before the second receipt", "Spr_Sarjam_Last_Nerkh", {here, "030204", test::key("1.101"), none}, last, kValued,
         {"مواد اوليه|10|1403/02/01|9601|1000.0000|10000"}},
        {"last rates of 1399", "Spr_Sarjam_Last_Nerkh", {here, "13991230", none, none}, last, kValued,
         {"مواد اوليه|4|1399/12/15|9608|100.0000|400"}},
        {"last rates of 1400: no receipt of the year", "Spr_Sarjam_Last_Nerkh", {here, "000110", none, none}, last, kValued,
         {"مواد اوليه|-4||||"}},
        {"last rates of another goods group", "Spr_Sarjam_Last_Nerkh", {here, "030212", none, test::key("2.101")}, last, kValued, {}},
        {"carriage of the valued goods", "spr_HazineHaml", {here, "030201", "030212", none}, carriage, kValued,
         {"9602|10|ف-9602، ف-9603|12000|480|48.0000|4.00", "9601|10|ف-9601|10000|333|33.3000|3.33"}},
        {"carriage of the other invoice row", "spr_HazineHaml", {here, "030201", "030212", none}, carriage,
         kCarried, {"9610|20|ف-9601|20000|667|33.3500|3.34"}},
        {"carriage of one supplier", "spr_HazineHaml", {here, "030201", "030212", test::key("6.101")}, carriage, kValued,
         {"9602|10|ف-9602، ف-9603|12000|480|48.0000|4.00"}},
        {"carriage outside the range", "spr_HazineHaml", {here, "030206", "030212", none}, carriage, kValued, {}},
        {"the day's purchase receipts", "spr_ResidhaRozaneh", {here, "030201", "030212", none}, daily, kValued,
         {"1403/02/01|9601|نهايي|10|ف-9601|10", "1403/02/05|9602|نهايي|10|ف-9602، ف-9603|10",
          "1403/02/06|9604|نهايي|3|بدون فاكتور|", "1403/02/07|9605|موقت|50|بدون فاكتور|"}},
        {"the day's purchase receipts of one supplier", "spr_ResidhaRozaneh", {here, "030205", "030205", test::key("6.101")},
         daily, kValued, {"1403/02/05|9602|نهايي|10|ف-9602، ف-9603|10"}},
        {"cards with something left", "spr_RptKartShenasaee", {here, goods, "1", none}, cards, nullptr,
         {"9601|9601|1403/02/01|B-960|03/09/01|2024/11/21|10|3|7"}},
        {"every card, the withdrawn one absent", "spr_RptKartShenasaee", {here, goods, "0", none}, cards, nullptr,
         {"9601|9601|1403/02/01|B-960|03/09/01|2024/11/21|10|3|7", "9603|9602|1403/02/05|B-961|03/12/01|2025/02/20|5|5|0"}},
        {"cards expiring by a day", "spr_RptKartShenasaee", {here, goods, "0", "030930"}, cards, nullptr,
         {"9601|9601|1403/02/01|B-960|03/09/01|2024/11/21|10|3|7"}},
    };
    // SCOPED_TRACE names the failing case. A case without a goods code passes empty column and
    // value, so all of that procedure's lines are compared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectLines(c.procedure, c.args, c.columns, c.goods ? code : QString(),
                    c.goods ? QString::fromLatin1(c.goods) : QString(), c.expected);
    }
    // The notice a receipt was taken from is printed with it.
    const QString notice = dbvalue::toText(scalar(QStringLiteral("SELECT b.Shomareh FROM aBarnameh b INNER JOIN aSanad s "
                                                                 "ON s.BarnamehID = b.BarnamehSN WHERE s.SanadSN = 961.101")));
    // Without a number, the comparison below could pass on an empty cell.
    ASSERT_FALSE(notice.isEmpty());
    // Only receipt 9602 falls on 1403/02/05 for the valued item, so exactly one line, holding that
    // notice number, is expected.
    EXPECT_EQ(lines("spr_ResidhaRozaneh", {here, "030205", "030205", none}, {QStringLiteral("ShomarehBarnameh")}, code, valued),
              QStringList{notice});
    // A carriage of 1,000 shared by the invoice rows' amounts sums back to 1,000.
    qint64 shared = 0;
    // Takes the two columns invoice number and carriage over all goods. section(1) is the rest of
    // the line after the first bar, which here is just the carriage share.
    for (const QString &line : lines("spr_HazineHaml", {here, "030201", "030212", none},
                                     {QStringLiteral("ShomarehFactor"), QStringLiteral("HazineHaml")}, QString(), QString()))
        if (line.section(u'|', 0, 0) == QStringLiteral("ف-9601"))
            shared += line.section(u'|', 1).toLongLong();
    // The shares 333 + 667 must add back to 1,000, so the rounding of the split may not lose or
    // add a unit.
    EXPECT_EQ(shared, 1000);
    // The kardex needs its goods item.
    try {
        lines("spr_KardexRialiKala", {here, none, none, "030201", "030212"}, kardex, QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("كالا را مشخص نماييد"));
    }
}

// A card stored on a receipt correction's row (written by SQL, as before such a card was
// refused) is no stock: the card report leaves it out as the open-card list does, and the two
// give one remainder for the goods item.
TEST_F(MoneyReportsTest, TheCardReportAndTheOpenCardListGiveOneRemainder)
{
    const QVariant none;
    const QVariant here = test::key("1.101");
    const QVariant goods = test::key("960.101");
    // Transaction type 181 is the receipt correction the comment above describes, numbered 9611.
    doc("970.101", 181, "1.101", "1.101", "030211", 4, 9611);
    // Refers the correction to receipt 9602's document.
    exec("UPDATE aSanad SET MarjaSanadID = 961.101 WHERE SanadSN = 970.101");
    row("970.101", "970.101", "960.101", 4);
    // A card of 4 on the correction's row, inserted directly by SQL.
    exec("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
         "MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, Ebtal) VALUES "
         "(970.101, NULL, 970.101, 970.101, 960.101, 9611, 4, NULL, '030801', '2024/10/22', 'B-970', NULL)");
    // Adds decimal cells; a cell that does not parse, such as an empty one, adds zero.
    const auto total = [](const QStringList &values) {
        Decimal sum;
        for (const QString &v : values)
            sum = sum + Decimal::parse(v).value_or(Decimal());
        return sum;
    };
    const QStringList mandeh{QStringLiteral("Mandeh")};
    // "1" asks the card report for cards with something left only; their Mandeh cells are summed.
    const Decimal reported = total(lines("spr_RptKartShenasaee", {here, goods, "1", none}, mandeh, QString(), QString()));
    // The open-card list for the goods item in warehouse 1.101, ordered by expiry date and then
    // card key.
    const ResultSet open = warehouse()
                               .SPRecordset(QStringLiteral("SP_GetKart"),
                                            {datalib::SpArg::in(goods), datalib::SpArg::in(test::key("1.101")),
                                             datalib::SpArg::in(here), datalib::SpArg::in(QStringLiteral("ShExpireDate ASC ,KarteShenasaeeSN1"))})
                               .rows();
    QStringList offered;
    for (int r = 0; r < open.rowCount(); ++r)
        offered << dbvalue::toText(open.value(r, QStringLiteral("Mandeh")));
    // 7 is card 9601's 10 less 3 drawn. The correction's 4, the temporary receipt's 50 and the
    // withdrawn card add nothing to this sum.
    EXPECT_EQ(total(offered).normalized().toString(), QStringLiteral("7"));
    EXPECT_EQ(reported.normalized().toString(), total(offered).normalized().toString());
    // Even with every card asked for, only 9601 and 9603 are listed, not the correction's 9611.
    EXPECT_EQ(lines("spr_RptKartShenasaee", {here, goods, "0", none}, {QStringLiteral("ShomarehKart")}, QString(), QString()),
              (QStringList{QStringLiteral("9601"), QStringLiteral("9603")}));
}

// Over every goods item and warehouse of the user, the detailed turnover's in and out add up
// to the summary's, for the administrator and the clerk.
TEST_F(MoneyReportsTest, TheDetailedTurnoverSumsToTheSummary)
{
    // The detailed report's in and out columns, in the same order as the summary's Vorodi,
    // VorodiRial, Khoroji and KhorojiRial below.
    const QStringList moves = {QStringLiteral("MeghdarVaredeh"), QStringLiteral("RialVaredeh"), QStringLiteral("MeghdarSadereh"),
                               QStringLiteral("RialSadereh")};
    for (const int user : {1, 2}) {
        SCOPED_TRACE(user);
        const QVariant none;
        // Sums per warehouse|goods code, adding up the detailed report's lines for every document
        // type of that pair.
        QHash<QString, std::array<double, 4>> detailed;
        for (const QString &line : lines("spr_GardeshAghlam_Tafsili", {user, "030101", "030212", none, none},
                                         QStringList{QStringLiteral("Vemak"), QStringLiteral("KalaCode")} + moves, QString(),
                                         QString())) {
            const QStringList cells = line.split(u'|');
            // A key seen for the first time gets a value-initialised array, so its sums start at
            // zero.
            std::array<double, 4> &sum = detailed[cells[0] + u'|' + cells[1]];
            for (int i = 0; i < 4; ++i)
                sum[i] += cells[2 + i].toDouble();
        }
        const QStringList summary = lines("spr_GardeshAghlam_SarJam", {user, "030101", "030212", none},
                                          {QStringLiteral("Vemak"), QStringLiteral("KalaCode"), QStringLiteral("Vorodi"),
                                           QStringLiteral("VorodiRial"), QStringLiteral("Khoroji"), QStringLiteral("KhorojiRial")},
                                          QString(), QString());
        // Without summary lines the checks below would pass vacuously.
        ASSERT_FALSE(summary.isEmpty());
        int matched = 0;
        for (const QString &line : summary) {
            const QStringList cells = line.split(u'|');
            // A summary pair with no detailed lines is compared against zeros, so it must show no
            // movement.
            const std::array<double, 4> sum = detailed.value(cells[0] + u'|' + cells[1], {0, 0, 0, 0});
            for (int i = 0; i < 4; ++i)
                EXPECT_DOUBLE_EQ(sum[i], cells[2 + i].toDouble()) << line.toStdString();
            // Equality with detailed.size() afterwards means each detailed pair also appears in
            // the summary.
            matched += detailed.contains(cells[0] + u'|' + cells[1]) ? 1 : 0;
        }
        EXPECT_EQ(matched, detailed.size());
        // Only the user's enabled warehouses.
        QSet<QString> warehouses;
        for (const QString &line : summary)
            warehouses.insert(line.section(u'|', 0, 0));
        // Descriptions of the warehouses enabled for this user in aUserVemak.
        const ResultSet mine = warehouse()
                                   .Execute(QStringLiteral("SELECT DISTINCT v.Dsc FROM aVemak v INNER JOIN aUserVemak u "
                                                           "ON u.VemakID = v.VemakSN WHERE u.UserID = ? AND u.Enabled = 1"),
                                            {user})
                                   .rows();
        QSet<QString> enabled;
        for (int r = 0; r < mine.rowCount(); ++r)
            enabled.insert(dbvalue::toText(mine.value(r, 0)));
        // QSet::contains with a set checks that the summary's warehouses are a subset of the
        // enabled ones.
        EXPECT_TRUE(enabled.contains(warehouses)) << QStringList(warehouses.begin(), warehouses.end()).join(u',').toStdString();
        // The administrator's three warehouses against the clerk's one.
        EXPECT_EQ(warehouses.size(), user == 1 ? 3 : 1);
    }
}

TEST_F(MoneyReportsTest, EachReportRunsFromItsMenuItemAndTheReportList)
{
    // The menu cases below run their reports through the report manager.
    useReportManager();
    // Selects the item by its list text, code then description.
    const auto chooseGoods = [](dataview::ReportParamsDialog &d) {
        d.list(QStringLiteral("Kala"))->setCurrentText(QStringLiteral("930960 - ") + kG);
    };
    // Dates are typed as yy/mm/dd; "03/02/03" is printed in the header as 1403/02/03.
    const auto setDate = [](dataview::ReportParamsDialog &d, const char *name, const char *text) {
        d.dateBox(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    };
    // Each case gives the report name, its menu text and key, the dialog changes, the printed
    // header line and the texts expected on the PDF pages as textbox=value. Amounts print with
    // thousands separators, e.g. 16,500 for the 15 units left at 1,100.
    const MenuCase cases[] = {
        {"ViewSarjamRiali", "", "1 - سرجمع موجودي كالا  مقداري/ريالي", "15.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("تا تاريخ : 1403/03/12"),
         {"txtGroup1=مواد اوليه", "txtCol1=930960", "txtCol4=15", "txtCol5=16,500", "txtCol6=1,100", "txtGroup1=قطعات يدكي",
          "txtCol1=930960", "txtCol4=3", "txtCol7=1"}},
        {"ViewSarjamRiali", "", "1 - سرجمع موجودي كالا  مقداري/ريالي", "15.101",
         [&](dataview::ReportParamsDialog &d) { d.list(QStringLiteral("NoeVemak"))->setCurrentText(QStringLiteral("قطعات يدكي")); },
         QStringLiteral("تا تاريخ : 1403/03/12   نوع وماک : قطعات يدكي"), {"txtCol1=930930", "txtCol7=1", "txtCol1=930960", "txtCol4=3", "txtCol7=1"}},
        {"KardexRialiKala", "", "2 -  كاردكس مقداري/ ريالي كالا", "16.101",
         [&](dataview::ReportParamsDialog &d) {
             chooseGoods(d);
             setDate(d, "FromDate", "03/02/03");
         },
         QStringLiteral("كالا : 930960 - ") + kG + QStringLiteral("   از تاريخ : 1403/02/03   تا تاريخ : 1403/03/12"),
         {"txtCol3=مانده از قبل", "txtCol10=10", "txtCol11=10,000", "txtCol12=1,000", "txtCol10=20", "txtCol11=22,000",
          "txtCol12=1,100", "txtCol10=15", "txtCol11=16,500", "txtCol12=1,100", "txtCol3=مانده از قبل", "txtCol10=3"}},
        {"ViewAllAsnadRiali", "", "3 - مرور تفصيلي اسناد   مقداري/ ريالي  ", "17.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/01"); },
         QStringLiteral("از تاريخ : 1403/02/01   تا تاريخ : 1403/03/12"),
         {"txtCol3=930960", "txtCol7=10,000", "txtCol8=1,000", "txtCol7=12,000", "txtCol8=1,200"}},
        {"GardeshAghlam_SarJam", "", "5 - گردش اقلام وماکها(سرجمع)  ", "18.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/05"); },
         QStringLiteral("از تاريخ : 1403/02/05   تا تاريخ : 1403/03/12"),
         {"txtCol1=930960", "txtCol5=10,000", "txtCol7=12,000", "txtCol9=5,500", "txtCol11=16,500"}},
        {"spr_GardeshAghlam_Tafsili", "", "6 - گردش اقلام وماکها(تفصيلي)  ", "19.101",
         [&](dataview::ReportParamsDialog &d) {
             setDate(d, "FromDate", "03/02/01");
             chooseGoods(d);
         },
         QStringLiteral("از تاريخ : 1403/02/01   تا تاريخ : 1403/03/12   كالا : 930960 - ") + kG,
         {"txtCol1=رسيد خريد داخلي", "txtCol2=3", "txtCol4=22,000", "txtCol6=5,500"}},
        {"Spr_Sarjam_Last_Nerkh", "", "7 - سرجمع آخرين مقدار و آخرين نرخ", "20.101", [](dataview::ReportParamsDialog &) {},
         QStringLiteral("تا تاريخ : 1403/03/12"),
         {"txtCol1=930960", "txtCol4=15", "txtCol5=1403/02/05", "txtCol6=9602", "txtCol7=1,200", "txtCol8=18,000"}},
        {"spr_AmalkardRiali", "", "9 - عملكرد مقداري / ريالي", "22.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/05"); },
         QStringLiteral("از تاريخ : 1403/02/05   تا تاريخ : 1403/03/12"),
         {"txtCol1=930960", "txtCol5=10,000", "txtCol7=12,000", "txtCol9=5,500", "txtCol11=16,500"}},
        {"HazineHaml", "", "23 - گزارش هزينه حمل", "23.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/01"); },
         QStringLiteral("از تاريخ : 1403/02/01   تا تاريخ : 1403/03/12"),
         {"txtCol1=9602", "txtCol6=ف-9602، ف-9603", "txtCol8=480", "txtCol1=9601", "txtCol7=10,000", "txtCol8=333",
          "txtCol1=9610", "txtCol8=667"},
         0, "هزينه حمل"},
        {"ResidhaRozaneh", "", "رسيدهاي روزانه", "14.101",
         [&](dataview::ReportParamsDialog &d) { setDate(d, "FromDate", "03/02/01"); },
         QStringLiteral("از تاريخ : 1403/02/01   تا تاريخ : 1403/03/12"),
         {"txtCol1=9601", "txtCol8=ف-9601", "txtCol1=9602", "txtCol8=ف-9602، ف-9603", "txtCol1=9604", "txtCol8=بدون فاكتور"}},
        {"RptKartShenasaee", "", "گزارش کارت شناسايي", "13.101", chooseGoods,
         QStringLiteral("كالا : 930960 - ") + kG + QStringLiteral("   فقط كارتهاي داراي مانده : بلي"),
         {"txtCol1=9601", "txtCol7=10", "txtCol8=3", "txtCol9=7"}},
    };
    // Runs each case from its menu item and from the report list, then reads the PDF back.
    expectMenuReports(cases);
    // The withdrawn card is not printed.
    dataview::setReportParamsHook([](dataview::ReportParamsDialog &d) {
        d.list(QStringLiteral("FaghatMandeh"))->setCurrentText(QStringLiteral("خير"));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    // Opens the card report by key 13.101 through the report manager directly.
    manager->GetReport(QStringLiteral("13.101"), QStringLiteral("RptKartShenasaee"), QString());
    ASSERT_FALSE(manager->openReports().isEmpty());
    // Card numbers printed in the txtCol1 boxes of the report just opened.
    const QStringList printed = textsNamed(manager->openReports().last()->pages(), QStringLiteral("txtCol1"));
    // Card 9603, which has nothing left, is printed only because every card was asked for.
    EXPECT_TRUE(printed.contains(QStringLiteral("9603")));
    EXPECT_FALSE(printed.contains(QStringLiteral("9602")));
}

// Groups 28 and 45 of the report list: every report a menu item names has an enabled
// definition with a source, so none of them answers "not defined".
TEST_F(MoneyReportsTest, TheReportListsDefineEveryMenuReport)
{
    // Group numbers go to _sp_Reports as Int16.
    for (const qint16 group : {qint16(28), qint16(45)}) {
        SCOPED_TRACE(group);
        const ResultSet rows =
            warehouse().SPRecordset(QStringLiteral("_sp_Reports"), {datalib::SpArg::in(group, DbType::Int16)}).rows();
        // An empty group would let the loop pass without checking anything.
        ASSERT_GT(rows.rowCount(), 0);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString name = dbvalue::toText(rows.value(r, u"Name"));
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(rows.value(r, u"Disabled").toInt(), 0);
            // Exactly one definition of that name, with a source that is not blank once NULL is
            // read as empty and spaces are trimmed.
            EXPECT_EQ(count(QStringLiteral("aReports"), QStringLiteral("Name = ? AND LTRIM(RTRIM(ISNULL(SourceText, ''))) <> ''"),
                            {name}),
                      1);
            // The definition also needs at least one column row.
            EXPECT_GT(count(QStringLiteral("aReportColumns c INNER JOIN aReports r ON r.ReportSN = c.ReportID"),
                            QStringLiteral("r.Name = ?"), {name}),
                      0);
        }
    }
}

// The demo folder alone, in the year it was made: each report, its dialog left at its defaults
// (a goods item where one must be chosen, a range from the year's start for the day's
// receipts), lists rows for the administrator.
using MoneyReportsOnTheDemo = CatalogueReportsFixture;

TEST_F(MoneyReportsOnTheDemo, EveryReportShowsRowsForTheAdministrator)
{
    // Keeps the first two characters of the default from-date, its two-digit year, and sets the
    // rest to /01/01, so the range starts at the year's start.
    const auto yearStart = [](dataview::ReportParamsDialog &d) {
        d.dateBox(QStringLiteral("FromDate"))->setText(d.dateBox(QStringLiteral("FromDate"))->text().left(2) + QStringLiteral("/01/01"));
    };
    // Each case gives a report name and key 1.101; an empty dialog step leaves the dialog at its
    // defaults.
    const DemoCase cases[] = {
        {"ViewSarjamRiali", "1.101", {}},
        {"KardexRialiKala", "1.101", [](dataview::ReportParamsDialog &d) { d.list(QStringLiteral("Kala"))->setCurrentIndex(1); }},
        {"ViewAllAsnadRiali", "1.101", {}},
        {"GardeshAghlam_SarJam", "1.101", {}},
        {"spr_GardeshAghlam_Tafsili", "1.101", {}},
        {"Spr_Sarjam_Last_Nerkh", "1.101", {}},
        {"spr_AmalkardRiali", "1.101", {}},
        {"HazineHaml", "1.101", {}},
        {"ResidhaRozaneh", "1.101", yearStart},
        {"RptKartShenasaee", "1.101", {}},
    };
    // Each report must list at least one row for the administrator on the demo data.
    expectRowsOnTheDemo(cases);
}

}  // namespace
