// The requests against their vouchers on the demo folder (its requests dated the day it was
// made, read from the folder): the distribution
// requests of the product warehouse 5.101 (type 3.101) taken in full, short, not at all (with
// only a temporary voucher), and requests a test adds across the turn of 1399 to 1400.

#include "DistributionLinkFixture.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class RequestConflictsProcedure : public DistributionLinkTest {
protected:
    // Beside the demo's requests 521-524 (taken in full, in full, not at all, short): 531 of two
    // goods whose final voucher took one in full and the other short, and a temporary voucher
    // on 523, all dated as the demo's requests.
    void SetUp() override
    {
        DistributionLinkTest::SetUp();
        warehouse().Execute(QStringLiteral(
            "INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, TarafeSanadID, Date, Vaziat, OR_Mojavez) "
            "SELECT 950.101, MojavezNo + 10, 5.101, 3.101, 116, 8.101, Date, 4, 1 FROM tMojavez WHERE MojavezSN = 52000.101"));
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) VALUES "
                                           "(950.101, 950.101, 215.101, 15, 15), (951.101, 950.101, 217.101, 8, 8)"));
        warehouse().Execute(QStringLiteral(
            "INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, MojavezID, Vaziyat, IUserId) "
            "SELECT 950.101, 116, 5.101, 3.101, Date, Date, 8.101, 950.101, 4, 1 FROM tMojavez WHERE MojavezSN = 52000.101 "
            "UNION ALL SELECT 951.101, 116, 5.101, 3.101, Date, Date, 8.101, 52002.101, 1, 1 FROM tMojavez WHERE MojavezSN = 52000.101"));
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareDarkhasti, "
                                           "MeghdareSadereh, IUserId) VALUES (950.101, 950.101, 215.101, 6.101, 10, 10, 1), "
                                           "(951.101, 950.101, 217.101, 6.101, 8, 8, 1), (952.101, 951.101, 217.101, 6.101, 12, 12, 1)"));
    }
    // The result's rows, each as request number (its last three digits, the demo's serial),
    // goods, approved, issued, voucher count and whether a voucher date is given.
    QStringList conflicts(const QString &from, const QString &to, const QString &vemaks, const QString &types,
                          const QVariant &fromKala = {}, const QVariant &toKala = {})
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("EXEC SP_Sanad_Darkhast_Conflicts ?, ?, ?, ?, ?, ?"),
            {from, to, vemaks, types, fromKala, toKala});
        QStringList out;
        for (const auto &row : rs.rows().rows) {
            const auto cell = [&](const char *name) {
                const int i = rs.rows().columnIndex(QString::fromLatin1(name));
                return i < 0 ? QStringLiteral("<missing>") : dbvalue::toText(row.value(i));
            };
            out << QStringList{cell("MojavezNo").right(3), cell("KalaDsc"), cell("TotalDarkhast"), cell("Totalhavaheh"),
                               cell("Shomareh").isEmpty() ? QStringLiteral("-") : QStringLiteral("v"),
                               cell("SanadDate"), cell("Vemak").isEmpty() ? QStringLiteral("?") : QStringLiteral("w")}
                       .join(u'|');
        }
        return out;
    }
    QString kalaDsc(const char *kala)
    {
        return scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = ?"), {test::key(kala)}).toString();
    }
};

TEST_F(RequestConflictsProcedure, ComparesTheDemoRequestsWithTheirFinalVouchers)
{
    const QString day = scalar(QStringLiteral("SELECT Date FROM tMojavez WHERE MojavezSN = 950.101")).toString();
    const QString today = scalar(QStringLiteral("SELECT dbo.FDate(Date) FROM tMojavez WHERE MojavezSN = 950.101")).toString();
    const QString longDay = today.left(2) + day;
    const QString k215 = kalaDsc("215.101"), k217 = kalaDsc("217.101");
    // 521 and 522 were taken in full; 523 has only a temporary voucher; 524 took 216 short,
    // 531 took 215 short.
    const QString demoShort = QStringList{QStringLiteral("524"), kalaDsc("216.101"), QStringLiteral("10"), QStringLiteral("6"),
                                          QStringLiteral("v"), today, QStringLiteral("w")}.join(u'|');
    const QString missing = QStringList{QStringLiteral("523"), k217, QStringLiteral("12"), QStringLiteral("0"),
                                        QStringLiteral("-"), QString(), QStringLiteral("w")}.join(u'|');
    const QString shortLine = QStringList{QStringLiteral("531"), k215, QStringLiteral("15"), QStringLiteral("10"),
                                          QStringLiteral("v"), today, QStringLiteral("w")}.join(u'|');
    const struct {
        const char *name;
        QString from, to, vemaks, types;
        QVariant fromKala, toKala;
        QStringList expected;
    } cases[] = {
        {"all of today", day, longDay, QStringLiteral(" 5.101"),
         QStringLiteral(" 3.101"), {}, {}, {missing, demoShort, shortLine}},
        {"eight-digit start, six-digit end", longDay, day,
         QStringLiteral("1.101 , 5.101"), QStringLiteral("3.101"), test::key("0"), test::key("999999.999"),
         {missing, demoShort, shortLine}},
        {"one goods", day, day, QStringLiteral("5.101"), QStringLiteral("3.101"),
         test::key("215.101"), test::key("215.101"), {shortLine}},
        {"goods up to 216", day, day, QStringLiteral("5.101"),
         QStringLiteral("3.101"), {}, test::key("216.101"), {demoShort, shortLine}},
        {"a number without its leading zero", QStringLiteral("10101"), QStringLiteral("10102"), QStringLiteral("5.101"),
         QStringLiteral("3.101"), {}, {}, {}},
        {"another warehouse", day, day, QStringLiteral("1.101"),
         QStringLiteral("3.101"), {}, {}, {}},
        {"another type", day, day, QStringLiteral("5.101"),
         QStringLiteral("1.101"), {}, {}, {}},
        {"empty warehouse list", day, day, QString(), QStringLiteral("3.101"),
         {}, {}, {}},
        {"empty type list", day, day, QStringLiteral("5.101"), QString(), {},
         {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conflicts(c.from, c.to, c.vemaks, c.types, c.fromKala, c.toKala), c.expected);
    }
}

TEST_F(RequestConflictsProcedure, TemporaryVoucherCountsOnceFinalAndGoodsOnlyIssuedAreListed)
{
    // The temporary voucher of 523 made final: its request is then taken in full.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 951.101"));
    // A voucher line of goods the request 531 never named is a difference as well.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, "
                                       "MeghdareDarkhasti, MeghdareSadereh, IUserId) VALUES (960.101, 950.101, 216.101, "
                                       "6.101, 3, 3, 1)"));
    const QString day = scalar(QStringLiteral("SELECT Date FROM tMojavez WHERE MojavezSN = 950.101")).toString();
    const QStringList rows = conflicts(day, day, QStringLiteral("5.101"),
                                       QStringLiteral("3.101"));
    // Beside the demo's short request 524.
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("524|") + kalaDsc("216.101") + QStringLiteral("|10|6|v")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("531|") + kalaDsc("215.101") + QStringLiteral("|15|10|v")));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("531|") + kalaDsc("216.101") + QStringLiteral("|0|3|v")));
}

TEST_F(RequestConflictsProcedure, DatesAcrossTheTurnOfTheYearCompareByDay)
{
    // Requests dated the last day of 1399 and the first of 1400, none with a voucher.
    int serial = 0;
    for (const char *date : {"991230", "000101"}) {
        const QString key = QString::number(900 + serial) + QStringLiteral(".101");
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, "
                                           "TarafeSanadID, Date, Vaziat, OR_Mojavez) VALUES (?, ?, 5.101, 3.101, 116, 8.101, ?, 4, 1)"),
                            {test::key(key.toLatin1().constData()), 9900 + serial, QString::fromLatin1(date)});
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, TedadTasvib) VALUES (?, ?, 215.101, 5)"),
                            {test::key(key.toLatin1().constData()), test::key(key.toLatin1().constData())});
        ++serial;
    }
    // A request of the same day that is no distribution request stays out.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, "
                                       "Vaziat, OR_Mojavez) VALUES (905.101, 9905, 5.101, 3.101, 116, '991230', 4, 0)"));
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, TedadTasvib) VALUES (905.101, 905.101, 215.101, 5)"));
    const struct {
        const char *from, *to;
        QStringList numbers;
    } cases[] = {
        {"991201", "000115", {"900", "901"}},
        {"13991201", "14000115", {"900", "901"}},
        {"991230", "991230", {"900"}},
        {"14000101", "000101", {"901"}},
        {"000102", "14000201", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        QStringList numbers;
        for (const QString &row : conflicts(QString::fromLatin1(c.from), QString::fromLatin1(c.to), QStringLiteral("5.101"),
                                            QStringLiteral("3.101")))
            numbers << row.section(u'|', 0, 0);
        EXPECT_EQ(numbers, c.numbers);
    }
}

}  // namespace
