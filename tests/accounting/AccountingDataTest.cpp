// The coding data as the accounting transfer needs it, and the group-insert procedure called
// as any client calls it: every valued document row of the demo finds a debit and a credit
// code and templates of both sides with their accounts; the procedure refuses a key list it
// cannot read as a whole and writes nothing; warehouse 0 is every warehouse with a site.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::test;

namespace {

class AccountingDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params).toInt(); }
    // The procedure as the coding screen calls it.
    void darj(int tarakonesh, const QString &vemak, const QString &kinds, const QString &code, int side)
    {
        Decimal identifier = dec("0.101");
        QString list = kinds;
        conn->CallSP(QStringLiteral("SP_DarjCodingAsnad"),
                     {datalib::SpArg::inOut(identifier), datalib::SpArg::in(QString::number(tarakonesh)),
                      datalib::SpArg::in(dbvalue::fromDecimal(dec(vemak.toLatin1().constData()))), datalib::SpArg::inOut(list),
                      datalib::SpArg::in(code), datalib::SpArg::in(side)});
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::shared_ptr<datalib::Connection> conn;
};

TEST_F(AccountingDataTest, EveryValuedDocumentRowOfTheDemoCanBeSent)
{
    const QString valuedRows = QStringLiteral(
        "FROM aRialeSanad r INNER JOIN aRadifeSanad rs ON rs.RadifeSanadSN = r.RadifeSanadID "
        "INNER JOIN aSanad s ON s.SanadSN = rs.SanadID INNER JOIN aKala k ON k.KalaSN = rs.KalaID ");
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows), 0);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows +
                        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM aCodingAsnad c WHERE c.TarakoneshId = s.TarakoneshID "
                                       "AND c.VemakId = s.VemakID AND c.NoeKalaID = k.NoeKalaID AND c.BedBes = ?)"),
                        {side}),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows +
                        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM aShablonAsnad t WHERE t.TarakoneshID = s.TarakoneshID AND t.BedBes = ?)"),
                        {side}),
                  0);
    }
    // Every kind of every own warehouse, for every transaction type of the demo's documents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad rs INNER JOIN aSanad s ON s.SanadSN = rs.SanadID "
                                   "INNER JOIN aKala k ON k.KalaSN = rs.KalaID WHERE NOT EXISTS (SELECT 1 FROM aCodingAsnad c "
                                   "WHERE c.TarakoneshId = s.TarakoneshID AND c.VemakId = s.VemakID AND c.NoeKalaID = k.NoeKalaID)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aShablonAsnad t WHERE NOT EXISTS (SELECT 1 FROM VW_AgentsMaster a WHERE a.Moin = t.Moin)")),
              0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aShablonAsnad WHERE NeedNoeKala = 1 AND ShablonSN IN (SELECT shablonID FROM aNoeKalaMoin)")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aShablonAsnad WHERE NeedNoeKala = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aShablonAsnad WHERE NeedNoeKala IS NULL")), 1);
}

TEST_F(AccountingDataTest, AKeyListThatIsNotAllKeysWritesNothing)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aCodingAsnad"));
    for (const char *list : {" 1.101 , x", " 1.101 ,", "", " 1.101 ; 2.101", " 1.101 , 2.101 OR 1=1"}) {
        SCOPED_TRACE(list);
        EXPECT_THROW(darj(3, QStringLiteral("1.101"), QString::fromLatin1(list), QStringLiteral("55"), 0), DbError);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCodingAsnad")), before);
    }
    // Keys that read but name no goods kind: the kinds before them are not kept either.
    EXPECT_THROW(darj(3, QStringLiteral("1.101"), QStringLiteral(" 1.101 , 999.101"), QStringLiteral("55"), 0), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCodingAsnad")), before);
    EXPECT_THROW(darj(7777, QStringLiteral("1.101"), QStringLiteral(" 1.101"), QStringLiteral("55"), 0), DbError) << "no such transaction";
    EXPECT_THROW(darj(3, QStringLiteral("1.101"), QStringLiteral(" 1.101"), QStringLiteral("  "), 0), DbError) << "no code";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCodingAsnad")), before);
}

TEST_F(AccountingDataTest, WarehouseZeroIsEveryWarehouseWithASite)
{
    conn->Execute(QStringLiteral("UPDATE aVemak SET IsActive = 0 WHERE VemakSN = 1.102"));
    darj(3, QStringLiteral("0"), QStringLiteral(" 1.101 , 2.101"), QStringLiteral("88"), 1);
    const datalib::Recordset rs = conn->Execute(
        QStringLiteral("SELECT VemakId, NoeKalaID FROM aCodingAsnad WHERE TarakoneshId = 3 AND CodMoein = '88' AND BedBes = 1 ORDER BY VemakId, NoeKalaID"));
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r)
        rows << dbvalue::toText(rs.rows().value(r, 0)) + u'/' + dbvalue::toText(rs.rows().value(r, 1));
    EXPECT_EQ(rows, (QStringList{u"1.101/1.101"_qs, u"1.101/2.101"_qs, u"5.101/1.101"_qs, u"5.101/2.101"_qs}))
        << "active and with a site only: not the closed office, not the consigned warehouse";
}

}  // namespace
