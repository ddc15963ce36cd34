// The transport requests' records on the demo folder: the companies a user may file requests
// for, the documents offered for a request and those shown by number, and what deleting a
// named document or a company does to the requests.

#include "DistributionLinkFixture.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class TransportRequestRecords : public DistributionLinkTest {
protected:
    // The department names of the companies the user is an enabled requester for.
    QStringList companiesOf(int user)
    {
        return rowTexts(QStringLiteral("SELECT d.DepName FROM aCompany c INNER JOIN V_Departeman d ON d.DepID = c.DepID "
                                       "WHERE c.DepID IN (SELECT DISTINCT DepID FROM tDastresiDarkhast WHERE DarKhastKonandeh = 1 "
                                       "AND Disabled = 0 AND UserId = ?) ORDER BY c.CompanySN"),
                        {user});
    }
};

TEST_F(TransportRequestRecords, CompaniesFollowTheEnabledRequesterRows)
{
    const struct {
        int user;
        QStringList names;
    } cases[] = {
        {2, {QStringLiteral("واحد توليد"), QStringLiteral("واحد فروش")}},
        {1, {}},
        {3, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(companiesOf(c.user), c.names);
    }
    // A disabled requester row for the repairs unit shows nothing; enabled, its company.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, "
                                       "TarakoneshID, DarkhastKonandeh, Disabled) VALUES (950.101, 2, 2.101, 1.101, 1.101, 104, 1, 1)"));
    EXPECT_FALSE(companiesOf(2).contains(QStringLiteral("واحد تعميرات")));
    warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET Disabled = 0 WHERE DastresiDarkhastSN = 950.101"));
    EXPECT_TRUE(companiesOf(2).contains(QStringLiteral("واحد تعميرات")));
}

TEST_F(TransportRequestRecords, OfferedDocumentsAreFinalIssuesNoRequestNames)
{
    const auto offered = [&](const char *sanad) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Vw_SanadTranRequest WHERE sanadsn = ?"), {test::key(sanad)});
    };
    // 52000 is named by a demo request, 52001 is free; a temporary issue is not offered.
    EXPECT_EQ(offered("52000.101"), 0);
    EXPECT_EQ(offered("52001.101"), 1);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 52001.101"));
    EXPECT_EQ(offered("52001.101"), 0);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 52001.101"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vw_SanadTranRequest v INNER JOIN aSanad s ON s.SanadSN = v.sanadsn "
                                   "INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID WHERE t.Output <> 1 OR s.Vaziyat < 4")),
              0);
    // Every document is shown by its own number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT shomareh FROM Vw_Sanad_1 WHERE SanadSN = 52000.101")),
              scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 52000.101")));
    // A request naming 52001 takes it off the offer; deleting the request offers it again.
    warehouse().Execute(QStringLiteral("INSERT INTO aTransportationRequest (CompanyID, SanadID) SELECT MIN(CompanySN), 52001.101 FROM aCompany"));
    EXPECT_EQ(offered("52001.101"), 0);
    warehouse().Execute(QStringLiteral("DELETE FROM aTransportationRequest WHERE SanadID = 52001.101"));
    EXPECT_EQ(offered("52001.101"), 1);
}

TEST_F(TransportRequestRecords, NewRequestDefaultsToDeliveryAtTwoPlacesAndFollowsItsCompany)
{
    warehouse().Execute(QStringLiteral("INSERT INTO aTransportationRequest (CompanyID, ApplicatorName) "
                                       "SELECT CompanySN, N'آزمون' FROM aCompany WHERE DepID = 2.101"));
    EXPECT_EQ(count(QStringLiteral("SELECT DeliveryInTwoPlaces FROM aTransportationRequest WHERE ApplicatorName = N'آزمون'")), 1);
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM aTransportationRequest"));
    warehouse().Execute(QStringLiteral("DELETE FROM aCompany WHERE DepID = 2.101"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTransportationRequest")), before - 1);
}

}  // namespace
