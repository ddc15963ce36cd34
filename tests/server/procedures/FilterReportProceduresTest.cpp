// The report filter panel's procedures on a small fixture of the tests' own, dated in 1390
// and early 1403 where the demo folder has no document: final and draft receipts with and
// without an arrival notice, production issues and returns with money values in two cost
// kinds, in warehouses 1.101 (W1) and 1.102 (W2).

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vemak;
using namespace vemak::datalib;

namespace {

// Each test opens a datalib Connection, not a Session, on a fresh demo folder's server, calls the
// procedures as stored procedures and reads the result columns by their names.
class FilterReportProcedures : public ::testing::Test {
protected:
    vemak::test::TestDataFolder folder{vemak::test::TestDataFolder::WithDemo};
    // Runs after folder is constructed, since members are initialised in declaration order; the
    // user and password are empty.
    std::unique_ptr<Connection> db = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        c->OpenConnection();
        return c;
    }();

    // A gate arrival (900.101) and an arrival notice (900.101) that refers to it; receipt 901.101
    // links to the notice, so its rows carry the notice's driver, weights and state 2 in the
    // control list.
    void SetUp() override
    {
        db->Execute(QStringLiteral(
            "INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, TimeVorood, DateVorood, "
            "VaznePor, VazneKhali) VALUES (900.101, 1.101, '77', N'گيت', '08:30', '900105', 30000, 12000)"));
        db->Execute(QStringLiteral(
            "INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, NameRanandeh, BongaheBarbari, "
            "ShomarehMashin, TimeVorood, VoroodKhoroojId, ShomarehGovahinameh, Vaziyat, Tozih) VALUES (900.101, 9001, "
            "'900105', 1.101, 1.101, N'رضا', N'باربري', '12-345', '07:00', 900.101, 'G1', 2, N'بار سالم')"));
        // key, type, warehouse, type of warehouse, date, state, notice
        doc("901.101", 1, "1.101", "1.101", "900105", 4, "900.101");
        doc("902.101", 1, "1.101", "1.101", "900110", 4, nullptr);
        doc("903.101", 1, "1.101", "1.101", "900112", 2, nullptr);    // draft
        doc("904.101", 1, "1.101", "2.101", "900112", 4, nullptr);    // other type
        doc("905.101", 106, "1.101", "1.101", "900201", 4, nullptr);  // production issue
        doc("906.101", 6, "1.101", "1.101", "900215", 4, nullptr);    // return from production
        doc("907.101", 106, "1.102", "1.101", "900201", 4, nullptr);
        doc("908.101", 106, "1.101", "1.101", "900220", 2, nullptr);  // draft issue
        doc("909.101", 106, "1.101", "1.101", "030105", 4, nullptr);  // 1403
        // Goods 1.101 and 2.101 appear in the reports as codes 100001 and 100002; argument order
        // is key, document, goods, quantity in, quantity out.
        row("901.101", "901.101", "1.101", 10, 0);
        row("902.101", "901.101", "2.101", 5, 0);
        row("903.101", "902.101", "1.101", 7, 0);
        row("904.101", "903.101", "1.101", 99, 0);
        row("905.101", "904.101", "1.101", 99, 0);
        row("906.101", "905.101", "1.101", 0, 40);
        row("907.101", "905.101", "2.101", 0, 8);
        row("908.101", "906.101", "1.101", 15, 0);
        row("909.101", "907.101", "1.101", 0, 6);
        row("910.101", "908.101", "1.101", 0, 500);
        row("911.101", "909.101", "1.101", 0, 3);
        // rial takes the out value before the in value, the reverse of row(). Row 906.101, the
        // issue of 40, gets 4000 + 100 = 4100 across two money rows.
        rial("901.101", "905.101", "906.101", 4000, 0);
        rial("902.101", "905.101", "906.101", 100, 0);  // a second cost kind of the same row
        rial("903.101", "906.101", "908.101", 0, 1500);
        rial("904.101", "907.101", "909.101", 600, 0);
    }
    // MoaserDate is written equal to Date, so the reports' date kinds differ only where a test
    // writes its own header. A null notice binds NULL.
    void doc(const char *key, int type, const char *vemak, const char *noe, const char *date, int state,
             const char *notice)
    {
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                   "Vaziyat, BarnamehID, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    {decValue(key), type, decValue(vemak), decValue(noe), QString::fromLatin1(date),
                     QString::fromLatin1(date), state, notice ? decValue(notice) : QVariant()});
    }
    // A zero quantity is bound as NULL, so a row stores only the side it moves.
    void row(const char *key, const char *sanad, const char *kala, int in, int out)
    {
        db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                   "MeghdareSadereh, IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                    {decValue(key), decValue(sanad), decValue(kala), in ? QVariant(in) : QVariant(),
                     out ? QVariant(out) : QVariant()});
    }
    // Values are bound as given, so a zero stays 0 rather than NULL.
    void rial(const char *key, const char *sanad, const char *radif, int out, int in)
    {
        db->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh, "
                                   "GheymateVaredeh) VALUES (?, ?, ?, ?, ?)"),
                    {decValue(key), decValue(sanad), decValue(radif), out, in});
    }
    // Each row as its chosen columns joined by blanks, NULL "-".
    static QStringList lines(const Recordset &rs, const QStringList &columns)
    {
        // One text line per record, so a whole result compares as a single QStringList in a fixed
        // order.
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant &v = rs.rows().value(r, c);
                cells << (dbvalue::isNull(v) ? QStringLiteral("-") : dbvalue::toText(v));
            }
            out << cells.join(u' ');
        }
        return out;
    }
    // A null pointer gives a NULL text argument.
    static SpArg t(const char *text) { return SpArg::in(text ? QVariant(QString::fromUtf8(text)) : QVariant(), DbType::Text); }
    // A negative code gives a NULL double, so the cases' -1 leaves that end of the goods range
    // open.
    static SpArg g(double code) { return SpArg::in(code < 0 ? QVariant() : QVariant(code), DbType::Double); }
    // Sent as a 16-bit integer.
    static SpArg s16(int v) { return SpArg::in(QVariant(qint16(v)), DbType::Int16); }
    // A NULL of no particular type, for arguments the tests leave empty.
    static SpArg nul() { return SpArg::in(QVariant(), DbType::Null); }
};

// Arguments: warehouse, type, from date, to date, goods from, goods to, reference document, date
// kind.
TEST_F(FilterReportProcedures, TheDocumentControlListsFinalReceiptRowsWithTheirNotice)
{
    const QStringList all = {u8("تاريخ"), u8("فرستنده"), u8("نام راننده"), u8("شماره گواهينامه"), u8("بنگاه باربري"),
                             u8("شماره ماشين"), u8("ساعت ورود"), u8("وزن ماشين پر"), u8("وزن ماشين خالي"),
                             u8("وضعيت"), u8("توضيحات اطلاعيه ورود"), u8("كد كالا"), u8("مقدار")};
    const Recordset rs = db->SPRecordset(QStringLiteral("spr_ControlAsnad_Date"),
                                         {t("1.101"), t("1.101"), t("900101"), t("901229"), g(-1), g(-1), nul(), s16(0)});
    // Dates come back formatted, 900105 as 1390/01/05. Rows without a notice show "-" in the
    // notice's columns.
    EXPECT_EQ(lines(rs, all),
              (QStringList{u8("1390/01/05 واحد توليد رضا G1 باربري 12-345 08:30 30000 12000 2 بار سالم 100001 10"),
                           u8("1390/01/05 واحد توليد رضا G1 باربري 12-345 08:30 30000 12000 2 بار سالم 100002 5"),
                           u8("1390/01/10 - - - - - - - - - - 100001 7"),
                           u8("1390/02/15 - - - - - - - - - - 100001 15")}))
        << "the return from production is a receipt too; the draft and the other type are not listed";
    // Reads the warehouse's name column, which the shared column list leaves out.
    EXPECT_EQ(rs.rows().value(0, u8("وماک")).toString(), u8("وماک مركزي كارخانه"));

    // Worked: 13900106 to 13900110 leaves out 901's rows of 900105 and keeps 902's row of 900110,
    // so both ends are inclusive and eight-digit dates are accepted.
    struct Case {
        const char *name, *from, *to;
        double fromGoods, toGoods;
        QStringList goodsRows;
    } cases[] = {
        {"goods range of one item", "900101", "901229", 100002, 100002, {"100002 5"}},
        {"to goods only", "900101", "901229", -1, 100001, {"100001 10", "100001 7", "100001 15"}},
        {"eight-digit dates", "13900106", "13900110", -1, -1, {"100001 7"}},
        {"a range before the documents", "890101", "891229", -1, -1, {}},
    };
    for (const Case &c : cases) {
        const Recordset r = db->SPRecordset(QStringLiteral("spr_ControlAsnad_Date"),
                                            {t("1.101"), t("1.101"), t(c.from), t(c.to), g(c.fromGoods), g(c.toGoods),
                                             nul(), s16(0)});
        EXPECT_EQ(lines(r, {u8("كد كالا"), u8("مقدار")}), c.goodsRows) << c.name;
    }
}

// The last two arguments: a reference document narrows the list to the documents made on it;
// kind 2 puts the range on the date a document counts from, 0 and 1 on the date it was made.
TEST_F(FilterReportProcedures, TheDocumentControlReadsItsReferenceAndDateKind)
{
    // A receipt made on 900106 that counts from 900301 and refers to 901.101; the date kinds and
    // the reference are told apart through it.
    db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                               "MarjaSanadID, IUserId) VALUES (910.101, 1, 1.101, 1.101, '900106', '900301', 4, 901.101, 1)"));
    row("912.101", "910.101", "2.101", 3, 0);
    struct Case {
        const char *name, *from, *to;
        QVariant marja;
        int kind;
        QStringList rows;
    } cases[] = {
        {"made in the month, no reference", "900101", "900131", QVariant(), 0, {"100001 10", "100002 5", "100002 3", "100001 7"}},
        {"kind 1 as 0", "900101", "900131", QVariant(), 1, {"100001 10", "100002 5", "100002 3", "100001 7"}},
        {"counting from the month", "900101", "900131", QVariant(), 2, {"100001 10", "100002 5", "100001 7"}},
        {"counting from the third month", "900301", "900331", QVariant(), 2, {"100002 3"}},
        {"made on the reference", "900101", "901229", decValue("901.101"), 0, {"100002 3"}},
        {"a reference of 0 is none", "900101", "900131", QVariant(0), 0, {"100001 10", "100002 5", "100002 3", "100001 7"}},
        {"a reference nothing was made on", "900101", "901229", decValue("902.101"), 2, {}},
    };
    // Only the reference and the date kind change between cases.
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(QStringLiteral("spr_ControlAsnad_Date"),
                                             {t("1.101"), t("1.101"), t(c.from), t(c.to), g(-1), g(-1),
                                              c.marja.isValid() ? SpArg::in(c.marja, DbType::Decimal) : nul(), s16(c.kind)});
        EXPECT_EQ(lines(rs, {u8("كد كالا"), u8("مقدار")}), c.rows) << c.name;
    }
}

// Arguments: warehouse list, type list, from date, to date, goods from, goods to, two empty
// arguments, state. The lists are text with blanks and commas.
TEST_F(FilterReportProcedures, TheNetConsumptionFollowsItsFilters)
{
    const QStringList columns = {u8("كد كالا"), u8("مقدار حواله توليد"), u8("مقدار برگشت از توليد"), u8("خالص مصرف"),
                                 u8("ريال حواله توليد"), u8("ريال برگشت از توليد"), u8("خالص مصرف ريالي")};
    // state is invalid for "any state", which sends a NULL Int16.
    struct Case {
        const char *name, *vemaks, *noes, *from, *to;
        double fromGoods;
        QVariant state;
        QStringList rows;
    } cases[] = {
        {"final documents of one warehouse", " 1.101", " 1.101", "900101", "901229", -1, 4,
         {"100001 40 15 25 4100 1500 2600", "100002 8 0 8 0 0 0"}},
        {"both warehouses", " 1.101 , 1.102", " 1.101", "900101", "901229", -1, 4,
         {"100001 40 15 25 4100 1500 2600", "100002 8 0 8 0 0 0", "100001 6 0 6 600 0 600"}},
        {"any state takes the draft", " 1.101", " 1.101", "900101", "901229", -1, QVariant(),
         {"100001 540 15 525 4100 1500 2600", "100002 8 0 8 0 0 0"}},
        {"from goods", " 1.101", " 1.101", "900101", "901229", 100002, 4, {"100002 8 0 8 0 0 0"}},
        {"an empty list matches nothing", "", " 1.101", "900101", "901229", -1, 4, {}},
        {"a five-digit date of the 1400s", " 1.101", " 1.101", "30101", "30131", -1, 4, {"100001 3 0 3 0 0 0"}},
        {"an open from date", " 1.101", " 1.101", "", "901229", -1, 4,
         {"100001 40 15 25 4100 1500 2600", "100002 8 0 8 0 0 0"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_KhalesMasraf"),
            {t(c.vemaks), t(c.noes), t(c.from), t(c.to), g(c.fromGoods), g(-1), nul(), nul(),
             SpArg::in(c.state.isValid() ? QVariant(qint16(c.state.toInt())) : QVariant(), DbType::Int16)});
        EXPECT_EQ(lines(rs, columns), c.rows) << c.name;
    }
}

// Arguments: warehouse, type, from date, to date, goods from, goods to, state, transaction list.
TEST_F(FilterReportProcedures, TheSelectiveSummaryCountsPerGoodsAndTransaction)
{
    const QStringList columns = {u8("كد كالا"), u8("تراكنش"), u8("مقدار وارده"), u8("مقدار صادره"), u8("تعداد اسناد")};
    const QString receipt = u8("رسيد خريد داخلي");
    const QString issue = u8("حواله توليد");
    const QString back = u8("برگشت از توليد");
    struct Case {
        const char *name, *noe, *transactions;
        int state;
        QStringList rows;
    } cases[] = {
        {"every listed transaction", "1.101", " 1 , 6 , 106", 4,
         {"100001 " + receipt + " 17 0 2", "100001 " + back + " 15 0 1", "100001 " + issue + " 0 40 1",
          "100002 " + receipt + " 5 0 1", "100002 " + issue + " 0 8 1"}},
        {"drafts too", "1.101", "1,106", 0,
         {"100001 " + receipt + " 116 0 3", "100001 " + issue + " 0 540 2", "100002 " + receipt + " 5 0 1",
          "100002 " + issue + " 0 8 1"}},
        {"another type", "2.101", " 1", 4, {"100001 " + receipt + " 99 0 1"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(QStringLiteral("spr_SarjamEnte"),
                                             {t("1.101"), t(c.noe), t("900101"), t("901229"), g(-1), g(-1),
                                              s16(c.state), t(c.transactions)});
        EXPECT_EQ(lines(rs, columns), c.rows) << c.name;
        // When there are rows, the first column is the warehouse.
        if (rs.recordCount())
            EXPECT_EQ(rs.fieldName(0), u8("وماک")) << c.name;
    }
}

// Figures as text: whole numbers bare, others to three decimals, NULL "-".
QStringList rateLines(const Recordset &rs, const QStringList &columns)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant &v = rs.rows().value(r, c);
            if (dbvalue::isNull(v)) {
                cells << QStringLiteral("-");
                continue;
            }
            bool number = false;
            // Any cell that does not read as a number stays as its text.
            const double d = dbvalue::toText(v).toDouble(&number);
            cells << (!number || c == QStringLiteral("KalaCode") || c == u8("كد كالا") ? dbvalue::toText(v)
                      : d == std::floor(d)                                          ? QString::number(qint64(d))
                                                                                    : QString::number(d, 'f', 3));
        }
        out << cells.join(u' ');
    }
    return out;
}

// Receipts valued on top of the fixture: W1 type 1.101 goods 1 at 1000 (10 on 1390/01/05),
// 1100 (7 on 01/10) and 100 (15 returned on 02/15); goods 2 at 200.2 and 1000 ÷ 3; type 2.101
// goods 1 at 100; a final receipt without a finance state and a draft are left out.
TEST_F(FilterReportProcedures, TheRateTypesTakeValuedFinalReceipts)
{
    // VaziyateMali 1 marks the documents sent to finance. 903.101 is a draft and the new 911.101
    // is left without the mark, so both stay out.
    db->Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN IN (901.101, 902.101, 903.101, 904.101, "
                               "906.101)"));
    // Its money row of 99999 would stand out as a rate if the unmarked document were counted.
    doc("911.101", 1, "1.101", "1.101", "900111", 4, nullptr);
    row("913.101", "902.101", "2.101", 3, 0);
    row("914.101", "911.101", "1.101", 1, 0);
    rial("910.101", "901.101", "901.101", 0, 10000);
    rial("911.101", "902.101", "903.101", 0, 7700);
    rial("912.101", "901.101", "902.101", 0, 1001);
    rial("913.101", "902.101", "913.101", 0, 1000);
    rial("914.101", "904.101", "905.101", 0, 9900);
    rial("915.101", "903.101", "904.101", 0, 1);
    rial("916.101", "911.101", "914.101", 0, 99999);
    const QStringList columns = {QStringLiteral("KalaCode"), u8("بالاترين نرخ"), u8("پايين ترين نرخ"), u8("نرخ ميانگين"),
                                 u8("انحراف - نرخ"), u8("انحراف - درصد")};
    struct Case {
        const char *name, *noes, *transactions, *from, *to;
        double fromGoods, toGoods;
        QStringList rows;
    } cases[] = {
        {"receipts and returns", " 1.101", " 1 , 6", "900101", "901229", -1, -1,
         {"100001 1100 100 600 1000 166.667", "100002 333.333 200.200 250.125 133.133 53.227"}},
        {"purchases only", " 1.101", " 1", "900101", "901229", -1, -1,
         {"100001 1100 1000 1041.176 100 9.605", "100002 333.333 200.200 250.125 133.133 53.227"}},
        {"both types", " 1.101 , 2.101", " 1", "900101", "901229", -1, -1,
         {"100001 1100 100 237.931 1000 420.290", "100002 333.333 200.200 250.125 133.133 53.227"}},
        {"an open from date", " 1.101", " 1 , 6", "", "900105", -1, -1,
         {"100001 1000 1000 1000 0 0", "100002 200.200 200.200 200.200 0 0"}},
        {"goods range", " 1.101", " 1", "900101", "901229", 100002, 100002,
         {"100002 333.333 200.200 250.125 133.133 53.227"}},
        {"no transaction listed", " 1.101", "", "900101", "901229", -1, -1, {}},
    };
    for (const Case &c : cases) {
        // Arguments: warehouse list, type list, transaction list, from date, to date, goods from,
        // goods to.
        const Recordset rs = db->SPRecordset(QStringLiteral("spr_TypeOfNerkh4"),
                                             {t(" 1.101"), t(c.noes), t(c.transactions), t(c.from), t(c.to),
                                              g(c.fromGoods), g(c.toGoods)});
        EXPECT_EQ(rateLines(rs, columns), c.rows) << c.name;
        if (rs.recordCount()) {
            // Eight columns with KalaCode first and the unit third, in the last row as well.
            ASSERT_EQ(rs.fieldCount(), 8) << c.name;
            EXPECT_EQ(rs.fieldName(0), QStringLiteral("KalaCode"));
            EXPECT_EQ(dbvalue::toText(rs.rows().value(rs.recordCount() - 1, 2)), u8("تن")) << "the unit third";
        }
    }
}

// A receipt row priced in several money rows (the price, the carriage, a zero row) is one rate
// of its summed value, and its quantity counts once in the average. Receipts of goods 1 in
// 1391 sent to finance: 4 valued 1,000,000 + 200,000 (rate 300,000), 10 valued 3,000,000 +
// 200,000 (320,000), 3 valued 1,000,000 + 0 (333,333.333) and 5 not valued. Average
// 5,400,000 ÷ 17 = 317,647.059; spread 33,333.333, 10.494% of it.
TEST_F(FilterReportProcedures, ARateTypeRowValuedInSeveralMoneyRowsIsOneRate)
{
    const struct {
        const char *row;
        int quantity;
        QList<int> values;
    } receipts[] = {
        {"921.101", 4, {1000000, 200000}}, {"922.101", 10, {3000000, 200000}}, {"923.101", 3, {1000000, 0}}, {"924.101", 5, {}}};
    doc("921.101", 1, "1.101", "1.101", "910301", 4, nullptr);
    db->Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 921.101"));
    // Incremented before use, so the money rows take keys 921.101, 922.101 and so on, one per
    // value. The row with no values gets no money row.
    int money = 920;
    for (const auto &r : receipts) {
        row(r.row, "921.101", "1.101", r.quantity, 0);
        for (int v : r.values)
            rial(QByteArray::number(++money).append(".101").constData(), "921.101", r.row, 0, v);
    }
    const Recordset rs = db->SPRecordset(QStringLiteral("spr_TypeOfNerkh4"),
                                         {t(" 1.101"), t(" 1.101"), t(" 1"), t("910101"), t("911229"), g(-1), g(-1)});
    EXPECT_EQ(rateLines(rs, {QStringLiteral("KalaCode"), u8("بالاترين نرخ"), u8("پايين ترين نرخ"), u8("نرخ ميانگين"),
                             u8("انحراف - نرخ"), u8("انحراف - درصد")}),
              QStringList{"100001 333333.333 300000 317647.059 33333.333 10.494"});
    // As the server types them, whichever back end: rates with 3 places, the average as an
    // average of a decimal column (6), the percentage 100 × decimal(18,3) ÷ decimal(38,6) (6),
    // worked from the average's 6 places; never the double 317647.05882352941.
    QStringList texts;
    // Columns 3 to 7 are the highest, lowest and average rates, the spread and the percentage,
    // read by position as the server wrote them, without rateLines' rounding.
    for (int column = 3; column < 8; ++column)
        texts << dbvalue::toText(rs.rows().value(0, column));
    EXPECT_EQ(texts, (QStringList{"333333.333", "300000.000", "317647.058824", "33333.333", "10.493827"}));
}

// Warehouse 1.101 type 1.101, final documents: goods 1 received 10 on 1390/01/05 and 7 on
// 01/10, issued 40 on 02/01 (4100 rials), returned 15 on 02/15 (1500 rials); goods 2 received
// 5 on 01/05 and issued 8 on 02/01. Warehouse 1.102 issued 6 of goods 1 (600 rials) with no
// stock.
TEST_F(FilterReportProcedures, TheConsumptionPercentageLeavesOutItsDayWindows)
{
    // Arguments are read by position: warehouse list, type list, from date, to date, the goods
    // range, state 4, issue days window, receipt days window, receipt transactions and issue
    // transactions (" 106"). The other positions get NULL or an empty text.
    const QStringList columns = {u8("كد كالا"), u8("موجودي اول دوره"), u8("مقدار رسيد"), u8("مقدار مصرف"),
                                 u8("درصد مصرف مقداري"), u8("ريال اول دوره"), u8("ريال رسيد"), u8("ريال مصرف"),
                                 u8("درصد مصرف ريالي")};
    // A window of 0 is sent as NULL.
    const auto days = [](double d) { return SpArg::in(d == 0 ? QVariant() : QVariant(d), DbType::Double); };
    struct Case {
        const char *name, *vemaks, *from, *to, *receipts;
        double issueDays, receiptDays;
        QStringList rows;
    } cases[] = {
        {"no windows", " 1.101", "900110", "900215", " 1 , 6", 0, 0,
         {"100001 10 22 40 125 0 1500 4100 273.333", "100002 5 0 8 160 0 0 0 -"}},
        {"receipts of the last 5 days left out", " 1.101", "900110", "900215", " 1 , 6", 0, 5,
         {"100001 10 7 40 235.294 0 0 4100 -", "100002 5 0 8 160 0 0 0 -"}},
        {"a 2.5-day window is 2 days", " 1.101", "900110", "900215", " 1 , 6", 0, 2.5,
         {"100001 10 7 40 235.294 0 0 4100 -", "100002 5 0 8 160 0 0 0 -"}},
        {"issues of the last 15 days left out", " 1.101", "900110", "900215", " 1 , 6", 15, 0,
         {"100001 10 22 0 0 0 1500 0 0", "100002 5 0 0 0 0 0 0 -"}},
        {"a negative window leaves nothing out", " 1.101", "900110", "900215", " 1 , 6", -3, -3,
         {"100001 10 22 40 125 0 1500 4100 273.333", "100002 5 0 8 160 0 0 0 -"}},
        {"the receipt list narrows", " 1.101", "900110", "900215", " 6", 0, 0,
         {"100001 10 15 40 160 0 1500 4100 273.333", "100002 5 0 8 160 0 0 0 -"}},
        {"zero base", " 1.102", "900101", "901229", " 1 , 6", 0, 0, {"100001 0 0 6 - 0 0 600 -"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_DarsadMasraf_2"),
            {t(c.vemaks), t(" 1.101"), t(c.from), t(c.to), g(-1), g(-1), nul(), nul(), s16(4), t(""), nul(), nul(),
             days(c.issueDays), days(c.receiptDays), nul(), t(c.receipts), t(" 106")});
        EXPECT_EQ(rateLines(rs, columns), c.rows) << c.name;
    }
    // The percentages as the server types them: 100.0 × decimal(38,3) ÷ decimal(38,3) has 6
    // places, 100.0 × money ÷ money 15, exact to the last (no double carries 15 places here).
    const Recordset rs = db->SPRecordset(
        QStringLiteral("spr_DarsadMasraf_2"),
        {t(" 1.101"), t(" 1.101"), t("900110"), t("900215"), g(-1), g(-1), nul(), nul(), s16(4), t(""), nul(), nul(),
         nul(), days(5), nul(), t(" 1 , 6"), t(" 106")});
    // The quantity percentage with the 5-day receipt window, checked unrounded at six places.
    ASSERT_GE(rs.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, u8("درصد مصرف مقداري"))), QStringLiteral("235.294118"));
    const Recordset whole = db->SPRecordset(
        QStringLiteral("spr_DarsadMasraf_2"),
        {t(" 1.101"), t(" 1.101"), t("900110"), t("900215"), g(-1), g(-1), nul(), nul(), s16(4), t(""), nul(), nul(),
         nul(), nul(), nul(), t(" 1 , 6"), t(" 106")});
    ASSERT_GE(whole.recordCount(), 2);
    EXPECT_EQ(dbvalue::toText(whole.rows().value(0, u8("درصد مصرف مقداري"))), QStringLiteral("125.000000"));
    // The rial percentage carries fifteen places.
    EXPECT_EQ(dbvalue::toText(whole.rows().value(0, u8("درصد مصرف ريالي"))), QStringLiteral("273.333333333333333"));
    // Goods 2 has no rial base, so its percentage is NULL.
    EXPECT_TRUE(dbvalue::isNull(whole.rows().value(1, u8("درصد مصرف ريالي")))) << "no base, no percentage";
}

// The year after the fixture, warehouse 1.101 type 1.101: the opening document of 1391 (type 80,
// 1391/01/01) brings goods 1 500 at 5,000,000 rials and goods 2 50 without money; goods 1 is
// received 100 on 02/10 (1,100,000) and issued to production 150 on 03/05 (1,600,000) and 60
// on 04/01 (no money). The movements of 1390 (goods 1 -8, goods 2 -3 in all) are the previous
// year's and count nowhere: the opening document carries them.
// From the year's first day: opening 500, received 100, issued 210: 100 x 210 / 600 = 35%;
// rials 100 x 1,600,000 / 6,100,000 = 26.230%. From 03/01 the receipt of 02/10 is opening
// stock too: 600, 0, 210, the same percentages.
TEST_F(FilterReportProcedures, TheConsumptionPercentageOpensWithTheYearsOpeningStock)
{
    // Type 80 is the opening document of 1391; the documents after it are a receipt and two
    // production issues.
    doc("921.101", 80, "1.101", "1.101", "910101", 4, nullptr);
    doc("922.101", 1, "1.101", "1.101", "910210", 4, nullptr);
    doc("923.101", 106, "1.101", "1.101", "910305", 4, nullptr);
    doc("924.101", 106, "1.101", "1.101", "910401", 4, nullptr);
    row("921.101", "921.101", "1.101", 500, 0);
    row("922.101", "921.101", "2.101", 50, 0);
    row("923.101", "922.101", "1.101", 100, 0);
    row("924.101", "923.101", "1.101", 0, 150);
    row("925.101", "924.101", "1.101", 0, 60);
    // The opening's money goes on goods 1's row only, so goods 2 opens with 50 and no rials.
    rial("921.101", "921.101", "921.101", 0, 5000000);
    rial("922.101", "922.101", "923.101", 0, 1100000);
    rial("923.101", "923.101", "924.101", 1600000, 0);

    const QStringList columns = {u8("كد كالا"), u8("موجودي اول دوره"), u8("مقدار رسيد"), u8("مقدار مصرف"),
                                 u8("درصد مصرف مقداري"), u8("ريال اول دوره"), u8("ريال رسيد"), u8("ريال مصرف"),
                                 u8("درصد مصرف ريالي")};
    struct Case {
        const char *name, *from, *to, *receipts;
        QStringList rows;
    } cases[] = {
        {"from the year's first day", "910101", "911229", " 1 , 6",
         {"100001 500 100 210 35 5000000 1100000 1600000 26.230", "100002 50 0 0 0 0 0 0 -"}},
        {"the year's rows before the from date join the opening", "910301", "911229", " 1 , 6",
         {"100001 600 0 210 35 6100000 0 1600000 26.230", "100002 50 0 0 0 0 0 0 -"}},
        {"an opening document is never received", "910101", "911229", " 1 , 6 , 80",
         {"100001 500 100 210 35 5000000 1100000 1600000 26.230", "100002 50 0 0 0 0 0 0 -"}},
        {"a period of the earlier year knows nothing of the later", "900301", "901229", " 1 , 6",
         {"100001 -8 0 0 0 -2600 0 0 0", "100002 -3 0 0 0 0 0 0 -"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_DarsadMasraf_2"),
            {t(" 1.101"), t(" 1.101"), t(c.from), t(c.to), g(-1), g(-1), nul(), nul(), s16(4), t(""), nul(), nul(),
             nul(), nul(), nul(), t(c.receipts), t(" 106")});
        EXPECT_EQ(rateLines(rs, columns), c.rows) << c.name;
    }
}

}  // namespace
