// The transfer reports' procedures on the demo folder's transfers from the head office's
// warehouse (A) to the supplier's consignment warehouse (B): 105 issues received in full, short and
// not at all, a final 181 correction of a receipt, an issue back from B, and 116 and 117
// issues with reference numbers. Tables of filters against the lines expected; transfers of
// the tests' own across 1399/1400 for the date forms.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

const QString kA = u8("وماک دفتر مركزي");
const QString kB = u8("وماک اماني تامين كننده");
const QString kP = u8("وماک توليد");

// Each test gets a data folder filled with the demo data and a connection opened on it. The
// connection's initializer calls folder.server(), so folder must stay declared before db: members
// are built in the order they are declared.
class TransferProcedures : public ::testing::Test {
protected:
    TestDataFolder folder{TestDataFolder::WithDemo};
    // The lambda is invoked at once, so the connection is already open before any test body runs,
    // and a failure to open shows up while the fixture is being constructed.
    std::unique_ptr<Connection> db = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        c->OpenConnection();
        return c;
    }();

    // Each row as its chosen columns joined by blanks, warehouses named A, B and P, NULL "-".
    static QStringList lines(const Recordset &rs, const QStringList &columns)
    {
        // Builds one line per record, in recordset order, from the named columns in the order
        // given. EXPECT_EQ on the resulting QStringList therefore checks the procedure's row order
        // as well as its values.
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant &v = rs.rows().value(r, c);
                // A NULL cell becomes "-", so "A B 100004 10 - 10" means nothing was received. Any
                // other cell goes through dbvalue::toText.
                QString t = dbvalue::isNull(v) ? QStringLiteral("-") : dbvalue::toText(v);
                // A warehouse name is shortened only when it fills the whole cell. Cells that
                // merely contain it stay as they are.
                if (t == kA)
                    t = QStringLiteral("A");
                else if (t == kB)
                    t = QStringLiteral("B");
                else if (t == kP)
                    t = QStringLiteral("P");
                cells << t;
            }
            out << cells.join(u' ');
        }
        return out;
    }
    // A null pointer gives a NULL argument and "" gives an empty string, so the tables can tell
    // the two apart. In number(), a negative n means NULL, so -1 in a table leaves that goods end
    // unbound, while 0 is passed as 0.
    static QVariant text(const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); }
    static QVariant number(qint64 n) { return n < 0 ? QVariant() : QVariant(n); }

    // A final transfer document of the tests, with one goods row.
    void document(const char *key, int type, const char *vemak, const char *edVemak, const char *date, const char *kala,
                  int quantity, const QVariant &ref = {})
    {
        // Both dates get the same short form, both warehouse types are fixed at 1.101, and ref
        // goes into Shomareh1, the field a receipt uses to name its issue. Shomareh is not set
        // here.
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, EDVemakID, EDNoeVemakID, "
                                   "Date, MoaserDate, Shomareh1, Vaziyat, IUserId) VALUES (?, ?, ?, 1.101, ?, 1.101, ?, ?, ?, 4, 1)"),
                    {decValue(key), type, decValue(vemak), decValue(edVemak), QString::fromLatin1(date),
                     QString::fromLatin1(date), ref});
        // The row reuses the document key as its own key and as its SanadID. Type 5 puts quantity
        // in MeghdareVaredeh, and any other type puts it in MeghdareSadereh, leaving the other
        // column NULL.
        db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                   "IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                    {decValue(key), decValue(key), decValue(kala), type == 5 ? QVariant(quantity) : QVariant(),
                     type == 5 ? QVariant() : QVariant(quantity)});
    }
    // Reads back Shomareh, which the insert in document() never sets, so its value comes from the
    // database side. Tests pass it as a receipt's ref to pair that receipt with its issue.
    QString numberOf(const char *key)
    {
        return dbvalue::toText(db->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {decValue(key)}));
    }
};

// Eight columns, so every expected summary line has eight fields: sender, transaction, receiving
// warehouse, receiver, goods, out, in, difference.
const QStringList kSummaryColumns = {u8("وماک فرستنده"), u8("تراكنش"), u8("وماک تحويل گيرنده"), u8("تحويل گيرنده"),
                                     u8("كد كالا"), u8("مقدار صادره"), u8("مقدار وارده"), u8("مغايرت")};

TEST_F(TransferProcedures, TheSummaryFollowsItsFilters)
{
    const QString issueTo = u8("حواله انتقال به وماک ديگر");
    // Builds the expected line of a warehouse-to-warehouse issue. The receiver cell is always "-".
    // The difference is out minus in, for example 30 - 25 = 5, or 10 - 0 = 10 when nothing
    // arrived.
    const auto between = [&](const char *from, const char *to, const char *goods, const char *out, const char *in,
                             const char *diff) {
        return QStringLiteral("%1 %2 %3 - %4 %5 %6 %7")
            .arg(QString::fromLatin1(from), issueTo, QString::fromLatin1(to), QString::fromLatin1(goods),
                 QString::fromLatin1(out), QString::fromLatin1(in), QString::fromLatin1(diff));
    };
    // Issues to a party rather than to a warehouse. Their receiving side, quantity received and
    // difference come back NULL.
    const QString sale = u8("A حواله فروش - پخش سراسري البرز 100001 12 - -");
    const QString export_ = u8("A حواله صادرات - شركت صادراتي خليج 100002 8 - -");
    // Lists go to the procedure as comma-separated text with a leading blank. The last case shows
    // that an empty list matches nothing rather than everything.
    const char *all = " 1.102 , 9.101";
    const char *types = " 1.101 , 2.101";
    const char *codes = " 105 , 116 , 117";
    const char *parties = " 8.101 , 10.101";
    // A -1 goods end becomes NULL through number(). The selection picks corrections: 1 gives
    // 100001's receipt as 35, while 0 and 4 give 40.
    const struct {
        const char *name;
        const char *senders, *senderTypes, *receivers, *receiverTypes, *transactions, *counterparties;
        const char *from, *to;
        qint64 fromGoods, toGoods;
        int selection;
        QStringList expected;
    } cases[] = {
        {"every list, open dates", all, types, all, types, codes, parties, "", "", -1, -1, 4,
         {between("A", "B", "100001", "40", "40", "0"), between("A", "B", "100002", "20", "20", "0"),
          between("A", "B", "100003", "30", "25", "5"), between("A", "B", "100004", "10", "0", "10"), sale, export_,
          between("B", "A", "100001", "7", "0", "7")}},
        {"code 1 takes the receipt's correction off", " 1.102", " 1.101", " 9.101", " 1.101", " 105", parties, "", "",
         -1, -1, 1,
         {between("A", "B", "100001", "40", "35", "5"), between("A", "B", "100002", "20", "20", "0"),
          between("A", "B", "100003", "30", "25", "5"), between("A", "B", "100004", "10", "0", "10")}},
        {"code 0 leaves corrections out", " 1.102", " 1.101", " 9.101", " 1.101", " 105", parties, "", "", 100001,
         100001, 0, {between("A", "B", "100001", "40", "40", "0")}},
        {"the receiving lists filter 105 only", all, types, " 5.101", types, codes, parties, "", "", -1, -1, 4,
         {sale, export_}},
        {"the counterparty list filters 116 and 117 only", " 1.102", types, all, types, codes, " 8.101", "", "", -1, -1,
         4,
         {between("A", "B", "100001", "40", "40", "0"), between("A", "B", "100002", "20", "20", "0"),
          between("A", "B", "100003", "30", "25", "5"), between("A", "B", "100004", "10", "0", "10"), sale}},
        {"goods range as numbers", all, types, all, types, codes, parties, "", "", 100002, 100003, 4,
         {between("A", "B", "100002", "20", "20", "0"), between("A", "B", "100003", "30", "25", "5"), export_}},
        {"a sending type outside", all, " 2.101", all, types, codes, parties, "", "", -1, -1, 4, {}},
        {"an empty list matches nothing", "", types, all, types, codes, parties, "", "", -1, -1, 4, {}},
        {"a range before the transfers", all, types, all, types, codes, parties, "13990101", "991229", -1, -1, 4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The eleven arguments must match the procedure's parameter order. NULL goods ends still
        // carry DbType::Int64, and the selection goes as Int16.
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_SarjamVemakBeVemak3"),
            {SpArg::in(text(c.senders)), SpArg::in(text(c.senderTypes)), SpArg::in(text(c.receivers)),
             SpArg::in(text(c.receiverTypes)), SpArg::in(text(c.transactions)), SpArg::in(text(c.counterparties)),
             SpArg::in(text(c.from)), SpArg::in(text(c.to)), SpArg::in(number(c.fromGoods), DbType::Int64),
             SpArg::in(number(c.toGoods), DbType::Int64), SpArg::in(c.selection, DbType::Int16)});
        EXPECT_EQ(lines(rs, kSummaryColumns), c.expected);
    }
}

TEST_F(TransferProcedures, TheSummaryReadsBothDateFormsAcross1400)
{
    // A 1399 issue of 9 is never received. The 1400 issue of 6 is received in full by 902.101,
    // whose ref is read through numberOf, so 901.101 must be inserted first.
    document("900.101", 105, "1.102", "9.101", "991225", "1.101", 9);
    document("901.101", 105, "1.102", "9.101", "000110", "2.101", 6);
    document("902.101", 5, "9.101", "1.102", "000112", "2.101", 6, numberOf("901.101"));
    const QString issueTo = u8("حواله انتقال به وماک ديگر");
    // The first line is 9 out, 0 in, difference 9. The second is 6 out, 6 in, difference 0.
    const QString first = QStringLiteral("A %1 B - 100001 9 0 9").arg(issueTo);
    const QString second = QStringLiteral("A %1 B - 100002 6 6 0").arg(issueTo);
    const struct {
        const char *from, *to;
        QStringList expected;
    } cases[] = {
        {"991201", "000131", {first, second}},
        {"13991201", "14000131", {first, second}},
        {"991201", "991230", {first}},
        {"14000101", "000131", {second}},
        {"000101", "", {}},  // an open end: the demo's transfers of this year come too, checked below
    };
    // The short form 991201 and the long form 13991201 of the same day must select the same lines,
    // and so must mixed pairs such as 14000101 with 000131.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + '-' + c.to);
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_SarjamVemakBeVemak3"),
            {SpArg::in(text(" 1.102")), SpArg::in(text(" 1.101")), SpArg::in(text(" 9.101")), SpArg::in(text(" 1.101")),
             SpArg::in(text(" 105")), SpArg::in(text(" 8.101")), SpArg::in(text(c.from)), SpArg::in(text(c.to)),
             SpArg::in(QVariant(), DbType::Int64), SpArg::in(QVariant(), DbType::Int64), SpArg::in(4, DbType::Int16)});
        const QStringList got = lines(rs, kSummaryColumns);
        // With an open upper end the demo's transfers of 1400 come in as well, so this case checks
        // only the count and that the 1399 line is missing.
        if (QString::fromLatin1(c.to).isEmpty()) {
            EXPECT_EQ(got.size(), 4) << "the year's four goods, 100002 summed with the test's";
            EXPECT_FALSE(got.contains(first)) << "1399 is before the range";
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The mismatches and the multi-warehouse report over the same transfers of 1399 and 1400:
// the issue of 1399 was never received, the one of 1400 in full.
TEST_F(TransferProcedures, TheOtherTwoReadBothDateFormsAcross1400)
{
    // The same three documents as the summary test, read through the mismatch procedure and the
    // multi-warehouse procedure.
    document("900.101", 105, "1.102", "9.101", "991225", "1.101", 9);
    document("901.101", 105, "1.102", "9.101", "000110", "2.101", 6);
    document("902.101", 5, "9.101", "1.102", "000112", "2.101", 6, numberOf("901.101"));
    const struct {
        const char *from, *to;
        QStringList mismatches;
        QStringList summary;
    } cases[] = {
        {"991201", "000131", {"A B 100001 9 - 9"}, {"A B 100001 0 9 9", "A B 100002 6 6 0"}},
        {"13991201", "14000131", {"A B 100001 9 - 9"}, {"A B 100001 0 9 9", "A B 100002 6 6 0"}},
        {"000101", "14000131", {}, {"A B 100002 6 6 0"}},
        {"13991201", "991230", {"A B 100001 9 - 9"}, {"A B 100001 0 9 9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + '-' + c.to);
        // The receiving warehouse and its type come first, then the sending warehouse and its
        // type. The final 0 is the permit flag. Only the unreceived 1399 issue is a mismatch; the
        // 1400 issue received in full never appears.
        const Recordset mismatches = db->SPRecordset(
            QStringLiteral("spr_VemakBeVemakOnShomareh1"),
            {SpArg::in(decValue("9.101")), SpArg::in(decValue("1.101")), SpArg::in(decValue("1.102")),
             SpArg::in(decValue("1.101")), SpArg::in(text(c.from)), SpArg::in(text(c.to)), SpArg::in(QVariant(), DbType::Int64),
             SpArg::in(QVariant(), DbType::Int64), SpArg::in(4, DbType::Int16), SpArg::in(0, DbType::Int16)});
        EXPECT_EQ(lines(mismatches, {u8("وماک فرستنده"), u8("وماک گيرنده"), u8("كد كالا"), u8("مقدار صادره"),
                                     u8("مقدار وارده"), u8("مغايرت")}),
                  c.mismatches);
        // Dates come first, and 0 goods ends leave the range open. Then come sender, receiver,
        // types, selection 4 and kind 1 (the summary).
        const Recordset summary = db->SPRecordset(
            QStringLiteral("sp_EnteghalVemak"),
            {SpArg::in(text(c.from)), SpArg::in(text(c.to)), SpArg::in(0, DbType::Int64), SpArg::in(0, DbType::Int64),
             SpArg::in(text("1.102")), SpArg::in(text("9.101")), SpArg::in(text("1.101")), SpArg::in(4, DbType::Int16),
             SpArg::in(1, DbType::Int16)});
        // "resid" comes before "havaleh", so "A B 100001 0 9 9" reads as received 0, issued 9,
        // difference 9.
        EXPECT_EQ(lines(summary, {QStringLiteral("vemakdsc"), QStringLiteral("EDVemakDsc"), QStringLiteral("KalaCode"),
                                  QStringLiteral("resid"), QStringLiteral("havaleh"), QStringLiteral("moghayerat")}),
                  c.summary);
    }
}

// Pairs each issue with the receipts that name its number. Lines received in full are left out,
// which is why the 40/40 and 20/20 goods are missing under selection 4.
TEST_F(TransferProcedures, MismatchesPairIssuesWithReceiptsByNumber)
{
    const QStringList columns = {u8("وماک فرستنده"), u8("وماک گيرنده"), u8("كد كالا"), u8("مقدار صادره"),
                                 u8("مقدار وارده"), u8("مغايرت")};
    const struct {
        const char *name;
        const char *toVemak, *toNoe, *vemak, *noe;
        const char *from, *to;
        qint64 fromGoods, toGoods;
        int selection, permit;
        QStringList expected;
    } cases[] = {
        {"A to B", "9.101", "1.101", "1.102", "1.101", "", "", -1, -1, 4, 0,
         {"A B 100003 30 25 5", "A B 100004 10 - 10"}},
        {"A to B with corrections", "9.101", "1.101", "1.102", "1.101", "", "", -1, -1, 1, 0,
         {"A B 100001 40 35 5", "A B 100003 30 25 5", "A B 100004 10 - 10"}},
        {"tied to a permit", "9.101", "1.101", "1.102", "1.101", "", "", -1, -1, 4, 1, {"A B 100003 30 25 5"}},
        {"B to A", "1.102", "1.101", "9.101", "1.101", "", "", -1, -1, 4, 0, {"B A 100001 7 - 7"}},
        {"everything unset", nullptr, nullptr, nullptr, nullptr, "", "", -1, -1, 4, 0,
         {"A B 100003 30 25 5", "A B 100004 10 - 10", "B A 100001 7 - 7"}},
        {"goods range", "9.101", "1.101", "1.102", "1.101", "", "", 100004, 100004, 4, 0, {"A B 100004 10 - 10"}},
        {"other type", "9.101", "2.101", "1.102", "1.101", "", "", -1, -1, 4, 0, {}},
        {"a range before the transfers", "9.101", "1.101", "1.102", "1.101", "991201", "13991229", -1, -1, 4, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null key is still sent as a typed Decimal NULL. With all four keys NULL, both
        // directions A to B and B to A come back.
        const auto key = [](const char *k) { return k ? SpArg::in(decValue(k)) : SpArg::in(QVariant(), DbType::Decimal); };
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_VemakBeVemakOnShomareh1"),
            {key(c.toVemak), key(c.toNoe), key(c.vemak), key(c.noe), SpArg::in(text(c.from)), SpArg::in(text(c.to)),
             SpArg::in(number(c.fromGoods), DbType::Int64), SpArg::in(number(c.toGoods), DbType::Int64),
             SpArg::in(c.selection, DbType::Int16), SpArg::in(c.permit, DbType::Int16)});
        EXPECT_EQ(lines(rs, columns), c.expected);
    }
}

// A receipt that names no issue of its pair is a mismatch too, with its issue side empty.
TEST_F(TransferProcedures, AReceiptWithoutItsIssueIsAMismatch)
{
    // The receipt names 777777, which matches no issue number. It falls between 000101 and 000131,
    // so it is listed with no issued quantity and a difference of 0 - 4 = -4.
    document("910.101", 5, "9.101", "1.102", "000110", "3.101", 4, QStringLiteral("777777"));
    const Recordset rs = db->SPRecordset(
        QStringLiteral("spr_VemakBeVemakOnShomareh1"),
        {SpArg::in(decValue("9.101")), SpArg::in(decValue("1.101")), SpArg::in(decValue("1.102")), SpArg::in(decValue("1.101")),
         SpArg::in(QStringLiteral("000101")), SpArg::in(QStringLiteral("000131")), SpArg::in(QVariant(), DbType::Int64),
         SpArg::in(QVariant(), DbType::Int64), SpArg::in(4, DbType::Int16), SpArg::in(0, DbType::Int16)});
    EXPECT_EQ(lines(rs, {u8("وماک فرستنده"), u8("وماک گيرنده"), u8("شماره حواله"), u8("كد كالا"), u8("مقدار صادره"),
                         u8("مقدار وارده"), u8("مغايرت")}),
              QStringList{QStringLiteral("A B 777777 100003 - 4 -4")});
}

// Kind 1 returns sums with a difference column, and kind 2 returns one line per transfer with the
// raw incoming and outgoing quantities.
TEST_F(TransferProcedures, TheMultiWarehouseReportSumsAndDetails)
{
    const QStringList summary = {QStringLiteral("vemakdsc"), QStringLiteral("EDVemakDsc"), QStringLiteral("KalaCode"),
                                 QStringLiteral("resid"), QStringLiteral("havaleh"), QStringLiteral("moghayerat")};
    const QStringList detail = {QStringLiteral("vemakdsc"), QStringLiteral("EDVemakDsc"), QStringLiteral("KalaCode"),
                                QStringLiteral("MeghdareVaredeh"), QStringLiteral("Meghdaresadereh")};
    // This procedure takes lists without the leading blank used by the summary procedure's lists.
    const char *all = "1.101,1.102,5.101,9.101";
    const struct {
        const char *name;
        qint64 fromGoods, toGoods;
        const char *senders, *receivers, *types;
        int selection, kind;
        QStringList expected;
    } cases[] = {
        {"summary without corrections", 0, 0, all, all, "1.101,2.101,3.101", 4, 1,
         {"A B 100001 40 40 0", "A B 100002 20 20 0", "A B 100003 25 30 5", "A B 100004 0 10 10", "B A 100001 0 7 7"}},
        {"summary with corrections", 0, 0, "1.102", all, "1.101", 1, 1,
         {"A B 100001 35 40 5", "A B 100002 20 20 0", "A B 100003 25 30 5", "A B 100004 0 10 10"}},
        {"detail", 0, 0, all, all, "1.101", 0, 2,
         {"A B 100001 40 40", "A B 100002 20 20", "A B 100003 25 30", "A B 100004 - 10", "B A 100001 - 7"}},
        {"one sending warehouse", 0, 0, "9.101", all, "1.101", 4, 1, {"B A 100001 0 7 7"}},
        {"one receiving warehouse", 0, 0, all, "1.102", "1.101", 4, 1, {"B A 100001 0 7 7"}},
        {"goods from 100003, the upper end open", 100003, 0, all, all, "1.101", 4, 1,
         {"A B 100003 25 30 5", "A B 100004 0 10 10"}},
        {"a type with no transfers", 0, 0, all, all, "2.101", 4, 1, {}},
        {"an empty list", 0, 0, all, "", "1.101", 4, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Recordset rs = db->SPRecordset(
            QStringLiteral("sp_EnteghalVemak"),
            {SpArg::in(QString()), SpArg::in(QString()), SpArg::in(c.fromGoods, DbType::Int64),
             SpArg::in(c.toGoods, DbType::Int64), SpArg::in(text(c.senders)), SpArg::in(text(c.receivers)),
             SpArg::in(text(c.types)), SpArg::in(c.selection, DbType::Int16), SpArg::in(c.kind, DbType::Int16)});
        // The columns read depend on the case's kind, so a detail case is never checked against
        // summary columns.
        EXPECT_EQ(lines(rs, c.kind == 1 ? summary : detail), c.expected);
    }
    // The detail names both documents: the issue's number and date, its receipt's.
    const Recordset rs = db->SPRecordset(
        QStringLiteral("sp_EnteghalVemak"),
        {SpArg::in(QString()), SpArg::in(QString()), SpArg::in(100003, DbType::Int64), SpArg::in(100003, DbType::Int64),
         SpArg::in(text("1.102")), SpArg::in(text("9.101")), SpArg::in(text("1.101")), SpArg::in(0, DbType::Int16),
         SpArg::in(2, DbType::Int16)});
    // ASSERT rather than EXPECT, because the checks below read row 0 and would read from an empty
    // set.
    ASSERT_EQ(rs.recordCount(), 1);
    // The issue and its receipt are the demo's documents 51003.101 and 51004.101. Their numbers
    // are read back, not written into the test.
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, QStringLiteral("shomareh"))), numberOf("51003.101"));
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, QStringLiteral("shomareh2"))), numberOf("51004.101"));
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, QStringLiteral("dsc"))), u8("مواد اوليه"));
    // Only the receipt's date format is checked: it must contain a '/'.
    EXPECT_TRUE(dbvalue::toText(rs.rows().value(0, QStringLiteral("MoaserDate2"))).contains(u'/'));
}

// Kind 3 must raise a DbError with the procedure's Persian message. FAIL is reached only if the
// call returns normally.
TEST_F(TransferProcedures, AnUnknownKindIsRefused)
{
    try {
        db->SPRecordset(QStringLiteral("sp_EnteghalVemak"),
                        {SpArg::in(QString()), SpArg::in(QString()), SpArg::in(0, DbType::Int64), SpArg::in(0, DbType::Int64),
                         SpArg::in(QStringLiteral("1.101")), SpArg::in(QStringLiteral("1.102")),
                         SpArg::in(QStringLiteral("1.101")), SpArg::in(4, DbType::Int16), SpArg::in(3, DbType::Int16)});
        FAIL() << "kind 3 ran";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u8("نوع گزارش انتقال بين وماکها 1 يا 2 است"));
    }
}

}  // namespace
