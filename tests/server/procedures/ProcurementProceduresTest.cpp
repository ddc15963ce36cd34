// The procurement side's procedures on real data folders, called through the warehouse
// connection as the screens call them: the invoices of a document row as the viewer's list,
// the invoices of a period with their receipts (as the money-value screen reads them, by
// position), and the lines of the money document print-out with either flag.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

class Procurement : public ::testing::Test {
protected:
    // An invoice with one row tied to a receipt row: the link names the receipt by key when
    // `sanad` is given, else by the number the procurement side recorded.
    void invoice(const char *key, const char *number, const char *date, const char *supplier, const QVariant &order)
    {
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID, "
                                   "ShomarehDastoorPardakht) VALUES (?, ?, ?, ?, ?)"),
                    {decValue(key), QString::fromLatin1(number), QString::fromLatin1(date), decValue(supplier), order});
    }
    void invoiceRow(const char *key, const char *factor)
    {
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, Meghdar) VALUES (?, ?, 1)"),
                    {decValue(key), decValue(factor)});
    }
    void link(const char *key, const char *factorHa, const char *radif, const QVariant &sanad, const char *recorded)
    {
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, "
                                   "RadifeSanadID, Meghdar) VALUES (?, ?, ?, ?, ?, 1)"),
                    {QString::fromLatin1(recorded), decValue(key), decValue(factorHa), sanad, decValue(radif)});
    }
    QString factorSNs(const char *radif)
    {
        QString list = QStringLiteral("<unset>");
        db->CallSP(QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"), {SpArg::in(decValue(radif)), SpArg::out(list)});
        return list;
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> db_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    Connection *db = db_.get();
};

TEST_F(Procurement, TheInvoicesOfADocumentRowAreItsKeysInKeyOrder)
{
    // Keys that sort otherwise as text than as numbers: 9.111 comes before 10.111.
    invoice("10.111", "F10", "040101", "5.101", QVariant());
    invoice("9.111", "F9", "040101", "5.101", QVariant());
    invoiceRow("10.111", "10.111");
    invoiceRow("9.111", "9.111");
    invoiceRow("11.111", "10.111");
    link("900.111", "10.111", "25.101", QVariant(), "1");
    link("901.111", "9.111", "25.101", QVariant(), "1");
    // Two rows of one invoice tied to the same receipt row: the invoice once.
    link("902.111", "11.111", "25.101", QVariant(), "1");
    const struct {
        const char *radif;
        const char *expected;
    } cases[] = {
        {"9.101", "1.111,2.111"},   // the demo's row on two invoices
        {"10.101", "1.111"},        // one invoice
        {"55000.101", "3.111"},     // the second supplier's receipt
        {"11.101", ""},             // no invoice
        {"999999.101", ""},         // no such row
        {"25.101", "9.111,10.111"}, // number order, each once
    };
    for (const auto &c : cases)
        EXPECT_EQ(factorSNs(c.radif), QString::fromLatin1(c.expected)) << c.radif;
}

TEST_F(Procurement, TheInvoicesOfAPeriodByRangeSupplierAndPaymentOrder)
{
    // Dated before the demo's own invoices (the folder's year), across the 1399/1400 change.
    invoice("900.111", "F900", "991229", "5.101", QStringLiteral("8001"));
    invoice("901.111", "F901", "031201", "5.101", QStringLiteral("8001"));
    invoice("902.111", "F902", "040110", "6.101", QStringLiteral("8002"));
    invoice("903.111", "F903", "040111", "6.101", QStringLiteral("8002"));
    invoiceRow("900.111", "900.111");
    invoiceRow("901.111", "901.111");
    invoiceRow("902.111", "902.111");
    invoiceRow("903.111", "903.111");
    link("900.111", "900.111", "9.101", QVariant(), "R900");
    link("901.111", "901.111", "9.101", decValue("4.101"), "stale");
    link("902.111", "902.111", "9.101", QVariant(), "R902");
    link("903.111", "903.111", "9.101", QVariant(), "R903");
    const QString demoNumber = db->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 4.101")).toString();

    const struct {
        QVariant from, to, supplier, order;
        QStringList invoices;
    } cases[] = {
        {"991229", "040110", 0, QVariant(), {"F900", "F901", "F902"}},  // both ends included
        {"031201", "031201", 0, QVariant(), {"F901"}},                     // one day
        {"13991229", "14031201", 0, QVariant(), {"F900", "F901"}},        // the eight-digit form
        {"991229", "041229", decValue("5.101"), QVariant(), {"F900", "F901"}},
        {"991229", "041229", 0, QStringLiteral("8002"), {"F902", "F903"}},  // the payment order alone
        {"991229", "041229", decValue("6.101"), QStringLiteral("8001"), {}},  // both given, nothing matches
        {"991229", "041229", decValue("5.101"), QStringLiteral("8001"), {"F900", "F901"}},
        {"040112", "041229", 0, QVariant(), {}},
    };
    for (const auto &c : cases) {
        const Recordset rs = db->Execute(QStringLiteral("SELECT * FROM F_GetResidFactorPeriod(?, ?, ?, ?)"),
                                         {c.from, c.to, c.supplier, c.order});
        QStringList invoices;
        for (const auto &row : rs.rows().rows)
            invoices << row.value(1).toString();  // the screens read the second column by position
        EXPECT_EQ(invoices, c.invoices) << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
    }
    // The receipt number (third column): the document's own where the link names it.
    const Recordset rs =
        db->Execute(QStringLiteral("SELECT * FROM F_GetResidFactorPeriod( 031201 , 040110 , 0 ,NULL )"));
    ASSERT_EQ(rs.rows().rowCount(), 2);
    EXPECT_EQ(rs.rows().value(0, 2).toString(), demoNumber);
    EXPECT_EQ(rs.rows().value(1, 2).toString(), QStringLiteral("R902"));
    EXPECT_EQ(dbvalue::toText(rs.rows().value(1, 0)), QStringLiteral("902.111"));
}

class RialReport : public Procurement {
protected:
    void SetUp() override
    {
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                   "TarafeSanadID, DarkhastID, Vaziyat, IUserId) "
                                   "VALUES (900.101, 1, 1.101, 1.101, '040310', '040315', 5.101, 1.101, 4, 1)"));
        const struct {
            const char *key, *kala;
            int quantity;
        } rows[] = {{"900.101", "1.101", 100}, {"901.101", "2.101", 50}, {"902.101", "3.101", 0}};
        int order = 0;
        for (const auto &r : rows)
            db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, Tartib) "
                                       "VALUES (?, 900.101, ?, ?, ?)"),
                        {decValue(r.key), decValue(r.kala), r.quantity, ++order});
        const struct {
            const char *key, *radif, *kind;
            qint64 value;
        } money[] = {{"900.101", "900.101", "1.101", 4000000}, {"901.101", "900.101", "2.101", 500000},
                     {"902.101", "902.101", "1.101", 300000}};
        for (const auto &m : money)
            db->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                       "aNoehazineID) VALUES (?, 900.101, ?, ?, ?)"),
                        {decValue(m.key), decValue(m.radif), m.value, decValue(m.kind)});
    }
    ResultSet lines(int flag)
    {
        return db->SPRecordset(QStringLiteral("sp_srr"), {SpArg::in(decValue("900.101")), SpArg::in(flag)}).rows();
    }
    static QString text(const ResultSet &rs, int row, const char *column)
    {
        return dbvalue::toText(rs.value(row, QString::fromLatin1(column)));
    }
    static Decimal total(const ResultSet &rs, const char *column)
    {
        Decimal sum;
        for (int r = 0; r < rs.rowCount(); ++r)
            sum += dbvalue::toDecimal(rs.value(r, QString::fromLatin1(column))).value_or(Decimal());
        return sum;
    }
};

TEST_F(RialReport, OneLinePerRowOrPerMoneyRowWithTheSameTotals)
{
    const ResultSet byRow = lines(0);
    const ResultSet byKind = lines(1);
    ASSERT_EQ(byRow.columnCount(), 17);
    const QString header[] = {"tarakonesh_name", "vemak_name", "noevemak_name", "shomareh", "tarafesanad_name",
                              "darkhastno", "moaserdate"};
    for (const QString &column : header)
        EXPECT_GE(byRow.columnIndex(column), 0) << column.toStdString();

    const struct {
        const char *kala, *in, *value, *rate, *kind;
    } expectedByRow[] = {
        {"100001", "100", "4500000", "45000", ""},  // two money rows summed
        {"100002", "50", "", "", ""},               // no money
        {"100003", "0", "300000", "", ""},          // no rate on a zero quantity
    };
    const struct {
        const char *kala, *in, *value, *rate, *kind;
    } expectedByKind[] = {
        {"100001", "100", "4000000", "40000", "خريد"},
        {"100001", "", "500000", "5000", "حمل و عوارض"},  // the row's quantity once, on its first line
        {"100002", "50", "", "", ""},
        {"100003", "0", "300000", "", "خريد"},
    };
    const QString kalaCode = db->scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 1.101")).toString();
    ASSERT_EQ(kalaCode, QStringLiteral("100001"));  // the demo's codes the table names
    auto check = [](const ResultSet &rs, const auto &expected) {
        ASSERT_EQ(rs.rowCount(), int(std::size(expected)));
        for (int r = 0; r < rs.rowCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(text(rs, r, "kalacode"), QString::fromLatin1(expected[r].kala));
            EXPECT_EQ(text(rs, r, "meghdarevaredeh"), QString::fromLatin1(expected[r].in));
            EXPECT_EQ(text(rs, r, "gheymatevaredeh"), QString::fromLatin1(expected[r].value));
            EXPECT_EQ(text(rs, r, "Nerkh_varedeh"), QString::fromLatin1(expected[r].rate));
            EXPECT_EQ(text(rs, r, "noehazine_name"), QString::fromUtf8(expected[r].kind));
            EXPECT_EQ(text(rs, r, "gheymatesadereh"), QString());
        }
    };
    check(byRow, expectedByRow);
    check(byKind, expectedByKind);
    for (const char *column : {"meghdarevaredeh", "meghdaresadereh", "gheymatevaredeh", "gheymatesadereh"})
        EXPECT_EQ(total(byRow, column), total(byKind, column)) << column;
    EXPECT_EQ(total(byKind, "meghdarevaredeh"), Decimal(150));
    EXPECT_EQ(total(byKind, "gheymatevaredeh"), Decimal(4800000));

    // The header of every line: the document's, its request's number, the effective date.
    const QString request = db->scalar(QStringLiteral("SELECT DarkhastNo FROM tDarkhast WHERE DarkhastSN = 1.101")).toString();
    for (int r = 0; r < byKind.rowCount(); ++r) {
        EXPECT_EQ(text(byKind, r, "moaserdate"), QStringLiteral("04/03/15"));
        EXPECT_EQ(text(byKind, r, "darkhastno"), request);
        EXPECT_EQ(text(byKind, r, "tarafesanad_name"), QStringLiteral("شركت پارس شيمي"));
        EXPECT_EQ(text(byKind, r, "shomareh"),
                  db->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 900.101")).toString());
    }
}

TEST_F(RialReport, ADocumentThatIsNotThereGivesNoLine)
{
    const ResultSet rs = db->SPRecordset(QStringLiteral("sp_srr"), {SpArg::in(decValue("999999.101")), SpArg::in(0)}).rows();
    EXPECT_EQ(rs.columnCount(), 17);
    EXPECT_EQ(rs.rowCount(), 0);
}

}  // namespace
