// The SQL texts of the surplus and shortage documents' screen as the corpus holds them, run on
// the demo folder: the period list (the screen sends it letter for letter), the deletion
// window's preference, and the registration-date query in its mended form (the period's
// warehouse, type and transactions 14 and 114, numbers bound, earliest stamp first).

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "server/engine/Session.h"
#include "stocktaking/CorrectionData.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(CorrectionDocumentsCorpus, TheScreensTextsRunOnTheDemoFolder)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // The ended demo period of the product warehouse, issued, and another warehouse's
    // correction document of the same number, registered earlier.
    QString message;
    conn->CallSP(QStringLiteral("_sp_InsertAsnadVemakGardani_1"),
                 {datalib::SpArg::in(decValue("0.101"), DbType::Decimal), datalib::SpArg::in(decValue("3.101"), DbType::Decimal),
                  datalib::SpArg::in(1, DbType::Int32), datalib::SpArg::out(message)});
    ASSERT_TRUE(message.isEmpty()) << message.toStdString();
    const datalib::Recordset period = conn->Execute(QStringLiteral("SELECT SarakShomareh, KasriShomareh FROM aVemakGardani "
                                                                   "WHERE VemakGardaniSN = 3.101"));
    const QString surplus = dbvalue::toText(period.rows().value(0, 0));
    const QString shortage = dbvalue::toText(period.rows().value(0, 1));
    ASSERT_TRUE(stocktaking::correctionNumberSet(shortage));
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                                 "VALUES (9490.101, 114, 1.101, 1.101, ?, '030101', 4)"),
                  {shortage});
    conn->Execute(QStringLiteral("UPDATE aSanad SET IDate = '2020-01-01' WHERE SanadSN = 9490.101"));

    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"FrmSanadVemakGardani")
            continue;
        SCOPED_TRACE(test::corpusPlace(entry));
        ++ran;
        const QString text = test::concreteText(entry);
        if (text.contains(QStringLiteral("HiddenVemakGardaniSN"))) {
            EXPECT_EQ(text, stocktaking::correctionPeriodsSql());
            const datalib::Recordset rs = conn->Execute(stocktaking::correctionPeriodsSql());
            QStringList rows;
            for (int i = 0; i < rs.recordCount(); ++i)
                rows << dbvalue::toText(rs.rows().value(i, QStringLiteral("HiddenVemakGardaniSN"))) + u':' +
                            dbvalue::toText(rs.rows().value(i, QStringLiteral("وضعيت وماک گرداني"))) + u':' +
                            QString::number(dbvalue::toText(rs.rows().value(i, QStringLiteral("تاريخ شروع"))).count(u'/'));
            EXPECT_EQ(rows, (QStringList{QStringLiteral("1.101:ثبت سند موجودي اول دوره:2"),
                                         QStringLiteral("3.101:ثبت سند سرك و كسري:2")}));
        } else if (text.contains(QStringLiteral("PrefInt1Value"))) {
            EXPECT_EQ(text, stocktaking::sarakKasriPreferenceSql());
            EXPECT_EQ(conn->scalar(text).toInt(), 101);
        } else {
            // The text as it was sent read every warehouse's documents of these numbers; the
            // mended query reads the period's own only, the earliest first.
            ASSERT_TRUE(text.contains(QStringLiteral("select idate from asanad where shomareh=")));
            const datalib::Recordset mended =
                conn->Execute(stocktaking::registrationDateSql(),
                              stocktaking::registrationDateParams(dec("3.101"), surplus, shortage));
            EXPECT_EQ(mended.recordCount(), stocktaking::correctionNumberSet(surplus) ? 2 : 1);
            const datalib::Recordset any = conn->Execute(
                QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE Shomareh = ?"), {shortage});
            // Other documents of that number (other warehouses and transactions) are left out.
            EXPECT_GT(any.rows().value(0, 0).toInt(), mended.recordCount());
            for (int i = 0; i < mended.recordCount(); ++i)
                EXPECT_FALSE(dbvalue::toText(mended.rows().value(i, 0)).startsWith(QStringLiteral("2020")));
        }
    }
    EXPECT_EQ(ran, 4);
}

}  // namespace
