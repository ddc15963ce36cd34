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

// The surplus and shortage documents of the demo's ended product period (3.101).
void issueProductPeriod(datalib::Connection &conn)
{
    QString message;
    conn.CallSP(QStringLiteral("_sp_InsertAsnadVemakGardani_1"),
                {datalib::SpArg::in(decValue("0.101"), DbType::Decimal), datalib::SpArg::in(decValue("3.101"), DbType::Decimal),
                 datalib::SpArg::in(1, DbType::Int32), datalib::SpArg::out(message)});
    ASSERT_TRUE(message.isEmpty()) << message.toStdString();
}

TEST(CorrectionDocumentsCorpus, TheScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // The ended demo period of the product warehouse, issued, and another warehouse's
    // correction document of the same number, registered earlier.
    issueProductPeriod(*conn);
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
                                         QStringLiteral("3.101:ثبت سند سرك و كسري:2"),
                                         QStringLiteral("6.101:ثبت سند موجودي اول دوره:2")}));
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

// The opening document's screens: the period list's conditions and order on aVemakGardani,
// the opening rows' conditions on v_avaldoreh, the preference, and the money list's filter on
// V_RialeMojoodiAvalDoreh, with the demo's ended product period issued through to its opening
// document of the next year.
TEST(CorrectionDocumentsCorpus, TheOpeningScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    issueProductPeriod(*conn);
    // Nothing of the period's warehouse and type stays temporary in its year.
    conn->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE VemakID = 5.101 AND NoeVemakID = 3.101"));
    const QString year = dbvalue::toText(conn->scalar(QStringLiteral("SELECT LEFT(Date, 2) FROM aVemakGardani WHERE VemakGardaniSN = 3.101")));
    const int oldYear = year.toInt(), newYear = (oldYear + 1) % 100;
    // The year opens from one period: the year-end count's opening is taken back first.
    conn->Execute(QStringLiteral("EXEC Sp_DeleteSanadAvalDoreh ?"),
                  {conn->scalar(QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = 6.101"))});
    conn->Execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, ?, ?, 5.101, 3.101, 1, 3.101"), {oldYear, newYear});
    const QString number = dbvalue::toText(conn->scalar(QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = 3.101"))).trimmed();
    ASSERT_TRUE(stocktaking::correctionNumberSet(number)) << number.toStdString();

    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"FrmSanadAvalDoreh" && entry.owner != u"FrmRialeAvaleDoreh")
            continue;
        SCOPED_TRACE(test::corpusPlace(entry));
        ++ran;
        const QString text = test::concreteText(entry);
        if (entry.kind == u"select") {
            EXPECT_EQ(conn->scalar(text).toInt(), 101);
        } else if (entry.kind == u"orderby") {
            EXPECT_GE(conn->Execute(QStringLiteral("SELECT * FROM aVemakGardani ORDER BY") + text).recordCount(), 3);
        } else if (text.contains(QStringLiteral("V_RialeMojoodiAvalDoreh"))) {
            conn->Execute(QStringLiteral("SELECT * FROM V_RialeMojoodiAvalDoreh WHERE ") + text);
            // The screen binds the warehouse and the year's two digits as text.
            const datalib::Recordset rs = conn->Execute(
                QStringLiteral("SELECT * FROM V_RialeMojoodiAvalDoreh WHERE V_RialeMojoodiAvalDoreh.hiddenVemakSn = ? AND  Left([تاريخ],2) = ?"),
                {decValue("5.101"), QStringLiteral("%1").arg(newYear, 2, 10, QLatin1Char('0'))});
            // The opening document just issued, not yet valued: the one the demo's year-end count
            // (6.101) issued was taken back for it.
            ASSERT_EQ(rs.recordCount(), 1);
            QStringList listed;
            for (int i = 0; i < rs.recordCount(); ++i) {
                const QString shown = dbvalue::toText(rs.rows().value(i, QStringLiteral("شماره سند"))).trimmed();
                listed << shown;
                EXPECT_GT(rs.rows().value(i, QStringLiteral("تعداد رديف")).toInt(), 0);
                EXPECT_EQ(dbvalue::isNull(rs.rows().value(i, QStringLiteral("جمع ريال"))), shown == number) << shown.toStdString();
            }
            EXPECT_EQ(listed, QStringList{number});
        } else if (text.contains(QStringLiteral("shomareh="))) {
            conn->Execute(QStringLiteral("SELECT * FROM v_avaldoreh WHERE") + text);
            const datalib::Recordset rs = conn->Execute(
                QStringLiteral("SELECT * FROM v_avaldoreh WHERE shomareh=? AND VemakID=? AND NoeVemakID=?"),
                {number, decValue("5.101"), decValue("3.101")});
            EXPECT_GT(rs.recordCount(), 0);
        } else if (text.contains(QStringLiteral("1=0"))) {
            EXPECT_EQ(conn->Execute(QStringLiteral("SELECT * FROM v_avaldoreh WHERE") + text).recordCount(), 0);
        } else if (text.contains(QStringLiteral("NoeVemakSN IN"))) {
            conn->Execute(QStringLiteral("SELECT * FROM aNoeVemak WHERE") + text);
        } else if (text.contains(QStringLiteral("VemakSN IN"))) {
            conn->Execute(QStringLiteral("SELECT * FROM aVemak WHERE") + text);
        } else {
            ASSERT_TRUE(text.contains(QStringLiteral("vaziyat4>=4")));
            // The demo's ended periods are dated in the folder's year, after the placeholder's date.
            EXPECT_GE(conn->Execute(QStringLiteral("SELECT * FROM aVemakGardani WHERE") + text).recordCount(), 2);
        }
    }
    EXPECT_EQ(ran, 8);
}

namespace {

// "transaction|goods:quantity in:quantity out:money in", one text per row of the period's
// warehouse's document of that transaction and number.
QStringList documentRows(datalib::Connection &conn, int type, const QString &number)
{
    const datalib::Recordset rs = conn.Execute(
        QStringLiteral("SELECT r.KalaID, ISNULL(r.MeghdareVaredeh, 0), ISNULL(r.MeghdareSadereh, 0), m.GheymateVaredeh "
                       "FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN "
                       "LEFT OUTER JOIN aRialeSanad m ON m.RadifeSanadID = r.RadifeSanadSN "
                       "WHERE s.VemakID = 5.101 AND s.NoeVemakID = 3.101 AND s.TarakoneshID = ? AND s.Shomareh = ? "
                       "AND s.Vaziyat = 4 ORDER BY r.KalaID"),
        {type, number});
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << QStringLiteral("%1:%2:%3:%4").arg(dbvalue::toText(rs.rows().value(i, 0)), dbvalue::toText(rs.rows().value(i, 1)),
                                                 dbvalue::toText(rs.rows().value(i, 2)), dbvalue::toText(rs.rows().value(i, 3)));
    return out;
}

}  // namespace

// The demo's year-end count of the product warehouse, issued when the folder was made through
// the procedures the screens call: 3 more of goods 215 and 4 fewer of 216 as its surplus and
// shortage documents, then the opening document of the next year holding the year-end stocks
// (the year's movements and the corrections), valued at the closing rates: 215 at
// (1,200,000,000 - 1,000,000,000) / (1,000 - 800), 216 at (480,000,000 - 180,000,000) / (600 - 200),
// 224 at its one valued receipt's 630,000,000 / 600.
TEST(CorrectionDocumentsCorpus, TheDemosYearEndCountIsIssuedThroughToItsValuedOpeningDocument)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const datalib::Recordset period = conn->Execute(
        QStringLiteral("SELECT Vaziyat4, SarakShomareh, KasriShomareh, St1 FROM aVemakGardani WHERE VemakGardaniSN = 6.101"));
    ASSERT_EQ(period.recordCount(), 1);
    EXPECT_EQ(period.rows().value(0, 0).toInt(), 6);
    const QString surplus = dbvalue::toText(period.rows().value(0, 1)).trimmed();
    const QString shortage = dbvalue::toText(period.rows().value(0, 2)).trimmed();
    const QString opening = dbvalue::toText(period.rows().value(0, 3)).trimmed();
    for (const QString &number : {surplus, shortage, opening})
        ASSERT_TRUE(stocktaking::correctionNumberSet(number)) << number.toStdString();
    EXPECT_EQ(documentRows(*conn, 14, surplus), QStringList{QStringLiteral("215.101:3:0:")});
    EXPECT_EQ(documentRows(*conn, 114, shortage), QStringList{QStringLiteral("216.101:0:4:")});
    const QStringList openingRows = documentRows(*conn, 80, opening);
    ASSERT_EQ(openingRows.size(), 4) << openingRows.join(u' ').toStdString();
    EXPECT_TRUE(openingRows[0].startsWith(QStringLiteral("2.101:2:0:"))) << openingRows[0].toStdString();
    // 215: 223, the previous month's receipt of 1,200 and the 600 of two months back, at its
    // rate of 1,000,000; 224: those receipts' 600 and 600, at the first valued receipt's
    // 630,000,000 / 600 (the demo values the later receipts at the rates the earlier give).
    EXPECT_EQ(openingRows.mid(1), (QStringList{QStringLiteral("215.101:2023:0:2023000000"), QStringLiteral("216.101:260:0:195000000"),
                                               QStringLiteral("224.101:1200:0:1260000000")}));
    // Dated the first day of the year after the period's.
    const QString year = dbvalue::toText(conn->scalar(QStringLiteral("SELECT LEFT(Date, 2) FROM aVemakGardani WHERE VemakGardaniSN = 6.101")));
    EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT Date FROM aSanad WHERE TarakoneshID = 80 AND Shomareh = ? "
                                                          "AND VemakID = 5.101"),
                                           {opening})),
              QStringLiteral("%1").arg((year.toInt() + 1) % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("0101"));
    // Valuing again, as the money screen lets the user, gives the same values.
    QString message;
    conn->CallSP(QStringLiteral("sp_InserRialeAvaleDoreh1"),
                 {datalib::SpArg::in(conn->scalar(QStringLiteral("SELECT SanadSN FROM aSanad WHERE TarakoneshID = 80 AND Shomareh = ? "
                                                                  "AND VemakID = 5.101"),
                                                  {opening}),
                                     DbType::Decimal),
                  datalib::SpArg::out(message)});
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(documentRows(*conn, 80, opening), openingRows);
}
