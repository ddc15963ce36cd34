// The SQL texts of the transport request screen and of the requests-against-vouchers report
// as the corpus holds them, run on the demo folder with the clerk's values (user 2, the
// factory's central warehouse 1.101, where he holds two types): the lists read, the company
// filter, the look-ups each field names, and the report's call.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(TransportCorpus, BothScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const int activeGoods = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE IsActive = 1")).toInt();
    // What each read text lists, told apart by a piece of it: its count.
    const struct {
        const char *piece;
        int count;
    } expected[] = {
        {"Vw_SanadTranRequest",
         conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad s INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                                     "WHERE t.Output = 1 AND s.Vaziyat >= 4 AND s.SanadSN <> 52000.101"))
             .toInt()},
        {"Vw_sender", 2},
        {"Vw_Reciever", 2},
        {"Akala", activeGoods},
        {"Vw_aVemak", 1},
        {"aNoeVemak", 2},
    };
    static const QRegularExpression lookUp(QStringLiteral("^\\s*(\\w+)\\s*->\\s*(\\w+)\\.(\\w+)"));
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_TransportationRequest"), QStringLiteral("Frm_SanadDarkhast_Conflicts")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString text = entry.text;
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("2")).replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
        const test::CorpusEntry concrete{entry.file, entry.line, entry.owner, entry.kind, text};
        EXPECT_NO_THROW(test::translateEntry(concrete));
        const QString sql = test::concreteText(concrete);
        ++ran;
        if (entry.kind == u"field") {
            // The stored column and the look-up's shown column both exist.
            const QRegularExpressionMatch m = lookUp.match(sql);
            ASSERT_TRUE(m.hasMatch());
            const QString table = m.captured(1).compare(u"DepID", Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("aCompany")
                                      : QStringLiteral("aTransportationRequest");
            EXPECT_NO_THROW(conn->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(m.captured(1), table)));
            EXPECT_GT(conn->scalar(QStringLiteral("SELECT COUNT(%1) FROM %2").arg(m.captured(3), m.captured(2))).toInt(), 0);
        } else if (entry.kind == u"where") {
            // The clerk's companies: production and sales, not transport (his row there is off)
            // nor repairs (he has none there).
            EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aCompany WHERE ") + sql).toInt(), 2);
        } else if (entry.kind == u"exec") {
            EXPECT_NO_THROW(conn->Execute(sql));
        } else {
            ASSERT_EQ(entry.kind, QStringLiteral("select"));
            const datalib::Recordset rs = conn->Execute(sql);
            bool matched = false;
            for (const auto &e : expected) {
                if (!sql.contains(QString::fromLatin1(e.piece), Qt::CaseInsensitive))
                    continue;
                matched = true;
                EXPECT_EQ(rs.recordCount(), e.count);
                break;
            }
            EXPECT_TRUE(matched) << "a text the test does not know";
        }
    }
    EXPECT_EQ(ran, 19);
}

}  // namespace
