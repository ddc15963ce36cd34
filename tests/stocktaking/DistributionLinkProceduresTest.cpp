// The distribution link's procedures on the demo folder: the numbers and totals of request
// lists, storing transport data for several requests in one call, and sending a permit's
// link records to the distribution company's outbox.

#include "DistributionLinkFixture.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class DistributionLinkProcedures : public DistributionLinkTest {
protected:
    void SetUp() override
    {
        DistributionLinkTest::SetUp();
        // 9001: 10 of a goods item of 1.5 kg and 4 of one without weight; 9002: 2.5 of 2 kg.
        addRequest("900.101", 9001);
        // The requests' totals: 9001 weighs 10 × 1.5 = 15 (the weightless goods adds nothing) and
        // costs 1,000,000. 9002 weighs 2.5 × 2 = 5 and costs 250,000. So both together give 20 and
        // 1,250,000.
        addRequestRow("900.101", "900.101", "2.101", "10", "1000000");
        addRequestRow("901.101", "900.101", "129.101", "4", nullptr);
        addRequest("901.101", 9002);
        addRequestRow("902.101", "901.101", "3.101", "2.5", "250000");
    }

    QString insert(const QString &list, qint16 type = 2, const QVariant &vehicle = test::key("3.101"),
                   const QString &amount = QStringLiteral("1,250,000"))
    {
        // Source 1.101, destination 2.101, weight 1250.5 and the remark are fixed. The amount
        // "1,250,000" is stored as 1250000.
        return storeTransport(list, type, vehicle, test::key("1.101"), test::key("2.101"), 1250.5, QStringLiteral("بار شكستني"),
                              amount);
    }

    // Each link record of a request: voucher, status, type, date, time, weight, price, code.
    QStringList linksOf(const char *request)
    {
        // Ordered by AO_SN. The last column is the waybill number, and NULL cells show as empty
        // text.
        return rowTexts(QStringLiteral("SELECT Sanadid, Status, RequestTypeID, RequestDate, RequestTime, Weight1, Price, linkcode, "
                                       "AO_BarnamehNO FROM VemakOR WHERE mojavezid = ? ORDER BY AO_SN"),
                        {test::key(request)});
    }
};

TEST_F(DistributionLinkProcedures, NumbersAndTotalsOfAList)
{
    const struct {
        const char *list;
        const char *numbers;
        double weight;
        double price;
        const char *refusal;  // part of the message, or nullptr
    } cases[] = {
        {"", "", 0, 0, nullptr},
        {"900.101", "9001", 15, 1000000, nullptr},
        {"901.101,900.101", "9002، 9001", 20, 1250000, nullptr},
        {" 900.101 , 901.101 ", "9001، 9002", 20, 1250000, nullptr},
        {"900.101,900.101", "9001", 15, 1000000, nullptr},
        {"900.101;901.101", nullptr, 0, 0, "فهرست درخواستها معتبر نيست"},
        {"900.101,,901.101", nullptr, 0, 0, "فهرست درخواستها معتبر نيست"},
        {"900.101,1 OR 1=1", nullptr, 0, 0, "فهرست درخواستها معتبر نيست"},
        {"1e3", nullptr, 0, 0, "فهرست درخواستها معتبر نيست"},
        {"99999.101", nullptr, 0, 0, "99999.101"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = QString::fromUtf8(c.list);
        // Out values start at sentinels, so a procedure that never sets them fails the comparison.
        QString numbers = QStringLiteral("<unset>");
        double weight = -1, price = -1;
        const QString e1 = run(QStringLiteral("sp_DarkhastNO_MultiNo"),
                               {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::out(numbers)});
        const QString e2 = run(QStringLiteral("SP_Weight_Total_Sanad_Multi"),
                               {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::out(weight)});
        const QString e3 = run(QStringLiteral("SP_Price_Total_Sanad_Multi"),
                               {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::out(price)});
        if (c.refusal) {
            // All three procedures must refuse the same list.
            for (const QString &e : {e1, e2, e3})
                EXPECT_TRUE(e.contains(QString::fromUtf8(c.refusal))) << e.toStdString();
            continue;
        }
        EXPECT_EQ(e1 + e2 + e3, QString());
        EXPECT_EQ(numbers, QString::fromUtf8(c.numbers));
        EXPECT_DOUBLE_EQ(weight, c.weight);
        EXPECT_DOUBLE_EQ(price, c.price);
    }
}

TEST_F(DistributionLinkProcedures, StoresOneCallsDataForEveryRequestWithOneLinkCode)
{
    addVoucher("900.101", "900.101", 116001);           // exactly one voucher
    addVoucher("901.101", "901.101", 116002);           // two vouchers: none is chosen
    addVoucher("902.101", "901.101", 116003);
    addRequest("902.101", 9003);                        // a temporary record already
    addLink("900.101", "902.101", nullptr, "030301");
    // One call gives every record it stores the code max + 1; the next call takes max + 2.
    const qint64 before = count(QStringLiteral("SELECT MAX(linkcode) FROM VemakOR"));

    ASSERT_EQ(insert(QStringLiteral("900.101,901.101,902.101")), QString());
    const QString code = QString::number(before + 1);
    // 900.101's single voucher is stored. 901.101 has two vouchers, so its record gets none.
    // 902.101's existing temporary record is updated in place and keeps its waybill. The
    // eight-digit date is stored without its first two digits.
    EXPECT_EQ(linksOf("900.101"), QStringList{"900.101|0|2|030302|10:30:00|1250.5|1250000|" + code + "|"});
    EXPECT_EQ(linksOf("901.101"), QStringList{"|0|2|030302|10:30:00|1250.5|1250000|" + code + "|"});
    EXPECT_EQ(linksOf("902.101"), QStringList{"|0|2|030302|10:30:00|1250.5|1250000|" + code + "|ب-100"});
    const datalib::Recordset added = warehouse().Execute(
        QStringLiteral("SELECT AO_Date, UserID, Description1, VehicleGroupID, SourceCityID, DestinationCityID FROM VemakOR "
                       "WHERE mojavezid = 900.101"));
    EXPECT_EQ(added.value(0).toString(), QStringLiteral("030302"));
    EXPECT_EQ(added.value(1).toInt(), 1);
    EXPECT_EQ(added.value(2).toString(), QStringLiteral("بار شكستني"));
    EXPECT_EQ(dbvalue::toText(added.value(3)), QStringLiteral("3.101"));

    // Stored again: the same records, a new code, no new record.
    ASSERT_EQ(insert(QStringLiteral("900.101"), 3), QString());
    EXPECT_EQ(linksOf("900.101"),
              QStringList{"900.101|0|3|030302|10:30:00|1250.5|1250000|" + QString::number(before + 2) + "|"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid IN (900.101, 901.101, 902.101)")), 3);
}

TEST_F(DistributionLinkProcedures, RefusalsStoreNothing)
{
    addRequest("903.101", 9004);
    addLink("903.101", "903.101", nullptr, "030301", 1);  // sent already
    const qint64 records = count(QStringLiteral("SELECT COUNT(*) FROM VemakOR"));
    const struct {
        const char *list;
        qint16 type;
        const char *vehicle;
        const char *amount;
        const char *refusal;
    } cases[] = {
        {"900.101,903.101", 1, "3.101", "100", "9004"},
        {"900.101", 0, "3.101", "100", "نوع درخواست معتبر نيست"},
        {"900.101", 4, "3.101", "100", "نوع درخواست معتبر نيست"},
        {"900.101", 1, "99.101", "100", "نوع کاميون بدرستي انتخاب نشده است"},
        {"900.101", 1, nullptr, "100", "نوع کاميون بدرستي انتخاب نشده است"},
        {"900.101", 1, "3.101", "12a", "مبلغ درخواست معتبر نيست"},
        {"900.101 901.101", 1, "3.101", "100", "فهرست درخواستها معتبر نيست"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.refusal);
        const QString e = insert(QString::fromUtf8(c.list), c.type, c.vehicle ? test::key(c.vehicle) : QVariant(),
                                 QString::fromUtf8(c.amount));
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.refusal))) << e.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR")), records);
    }
    // An empty list stores nothing and is no error.
    EXPECT_EQ(insert(QString()), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR")), records);
}

TEST_F(DistributionLinkProcedures, SendingFinalisesThePermitsTemporaryRecordsAndCopiesThem)
{
    addVoucher("900.101", "900.101", 116001);
    addLink("900.101", "900.101", "900.101", "030301");
    addLink("901.101", "900.101", "900.101", "030302");
    // Permit 900.101 holds two complete temporary records and one already sent. 901.101's records
    // each lack a waybill number or amount, and 902.101's lacks a document: each is refused with
    // the same message. 903.101 has nothing temporary and 999.101 does not exist.
    addLink("902.101", "900.101", "900.101", "030201", 1);
    addLink("903.101", "901.101", "900.101", "030301", 0, nullptr);        // no waybill number
    addLink("904.101", "901.101", "900.101", "030301", 0, "ب-7", nullptr);  // no waybill amount
    addRequest("902.101", 9003);
    addLink("905.101", "902.101", nullptr, "030301");                       // no document
    addRequest("903.101", 9004);
    addLink("906.101", "903.101", "900.101", "030301", 1);                  // nothing temporary
    const qint64 sent = count(QStringLiteral("SELECT COUNT(*) FROM VemakOR_Sent"));
    const auto send = [this](const char *permit) {
        return run(QStringLiteral("SP_SendToOR"), {datalib::SpArg::in(test::key(permit), DbType::Decimal)});
    };
    const struct {
        const char *permit;
        const char *refusal;
    } refused[] = {
        {"901.101", "شماره بارنامه، مبلغ بارنامه و شماره سند"},
        {"902.101", "شماره بارنامه، مبلغ بارنامه و شماره سند"},
        {"903.101", "موقتي"},
        {"999.101", "موقتي"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.permit);
        EXPECT_TRUE(send(c.permit).contains(QString::fromUtf8(c.refusal)));
    }
    // Both refusals leave their three temporary records as they were and copy nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid IN (901.101, 902.101) AND Status = 0")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR_Sent")), sent);

    ASSERT_EQ(send("900.101"), QString());
    // All three of 900.101's records are now sent. Only the two that were temporary are copied,
    // which is why the copy count below is 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid = 900.101 AND Status = 1")), 3);
    const datalib::Recordset copies = warehouse().Execute(
        QStringLiteral("SELECT AO_SN, AO_BarnamehNO, SentTime FROM VemakOR_Sent WHERE mojavezid = 900.101 ORDER BY AO_SN"));
    ASSERT_EQ(copies.recordCount(), 2);
    EXPECT_EQ(dbvalue::toText(copies.rows().value(0, 0)), QStringLiteral("900.101"));
    EXPECT_EQ(dbvalue::toText(copies.rows().value(1, 0)), QStringLiteral("901.101"));
    // The copies' SentTime falls on the fixture's day.
    EXPECT_TRUE(copies.rows().value(0, 2).toString().startsWith(QStringLiteral("2024-05-22")))
        << copies.rows().value(0, 2).toString().toStdString();
    // Nothing is temporary any more.
    EXPECT_TRUE(send("900.101").contains(QStringLiteral("موقتي")));
}

TEST_F(DistributionLinkProcedures, ARecordOutlivesItsVoucherButNotItsRequest)
{
    addVoucher("900.101", "900.101", 116001);
    addLink("900.101", "900.101", "900.101", "030301");
    // Deleting the voucher keeps the link record but empties its voucher cell. Deleting the
    // request and its rows removes the record.
    warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 900.101"));
    EXPECT_EQ(linksOf("900.101"), QStringList{"|0|||||||ب-100"});
    warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
    warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE AO_SN = 900.101")), 0);
}

}  // namespace
