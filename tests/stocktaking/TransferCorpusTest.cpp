// The SQL texts of the three transfer report screens as the corpus holds them, run on the
// demo folder with the administrator's values (user 1, the factory's central warehouse):
// the lists of warehouses, types, transactions and counterparties, and the goods list in
// code order.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(TransferCorpus, TheTransferReportsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const int goods = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala")).toInt();
    const int parties = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad")).toInt();
    // What each text lists, told apart by a piece of it: the first keys in order and the count.
    const struct {
        const char *piece;
        QStringList first;
        int count;
    } expected[] = {
        {"Identifier IS NOT NULL", {"1.101", "5.101", "1.102"}, 3},
        {"auservemak WHERE userid", {"1.101", "5.101", "1.102"}, 3},
        {"FROM aUserVemak", {"1.101", "2.101"}, 2},
        {"From aVemak  Order by", {"1.101", "5.101", "1.102", "81000.101", "9.101"}, 5},
        {"from vw_avemak", {"1.101", "5.101", "1.102", "9.101", "81000.101"}, 5},
        {"aNoeVemak", {"1.101", "2.101", "3.101"}, 3},
        {"aTarakonesh", {"105", "116", "117"}, 3},
        {"VW_TarafeHesab", {"1.101", "2.101"}, parties},
        {"From aKala", {"1.101", "2.101"}, goods},
    };
    const QStringList owners{QStringLiteral("frmSarjamVemakBeVemak"), QStringLiteral("frmSarjamVemakBeVemak_Shomareh1"),
                             QStringLiteral("Frm_RepEnteghal")};
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (!owners.contains(entry.owner))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = entry.text;
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1")).replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
        const QString sql = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        ASSERT_EQ(entry.kind, QStringLiteral("select"));
        const datalib::Recordset rs = conn->Execute(sql);
        ++ran;
        bool matched = false;
        for (const auto &e : expected) {
            if (!sql.contains(QString::fromLatin1(e.piece), Qt::CaseInsensitive))
                continue;
            matched = true;
            EXPECT_EQ(rs.recordCount(), e.count);
            QStringList keys;
            for (int r = 0; r < std::min<int>(rs.recordCount(), int(e.first.size())); ++r)
                keys << dbvalue::toText(rs.rows().value(r, 0));
            EXPECT_EQ(keys, e.first);
            break;
        }
        EXPECT_TRUE(matched) << "a text the test does not know";
    }
    EXPECT_EQ(ran, 15);
}

}  // namespace

namespace {

// The three report items of the menu: the administrators and the factory's clerks run them.
TEST(TransferCorpus, TheClerksAndAdministratorsRunTheThreeReports)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto common = datalib::NewConnection(folder.server(), QStringLiteral("Common"), QString(), QString());
    common->OpenConnection();
    for (const char *name : {"Mnu_spr_SarjamVemakBeVemak", "Mnu_spr_SarjamVemakBeVemakShomareh1", "mnu_RepEnteghal"}) {
        SCOPED_TRACE(name);
        const datalib::Recordset rs = common->Execute(
            QStringLiteral("SELECT g.UserGroupID FROM uGroupAccess g INNER JOIN uAccess a ON a.AccessSN = g.AccessID "
                           "WHERE a.SystemID = 1.101 AND a.Name = ? AND g.Enable = 1 ORDER BY g.UserGroupID"),
            {QString::fromLatin1(name)});
        QStringList groups;
        for (int r = 0; r < rs.recordCount(); ++r)
            groups << dbvalue::toText(rs.rows().value(r, 0));
        EXPECT_EQ(groups, (QStringList{"1.101", "2.101", "3.101"}));
    }
}

}  // namespace
