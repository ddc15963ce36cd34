// The coding data as the accounting transfer needs it, and the group-insert procedure called
// as any client calls it: every valued document row of the demo finds a debit and a credit
// code and templates of both sides with their accounts; the procedure refuses a key list it
// cannot read as a whole and writes nothing; warehouse 0 is every warehouse with a site.

#include "accounting/TransferSend.h"
#include "platform/accounting/DocImporter.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include "basedata/BaseDataFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "accounting/Screens.h"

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
    // The return from production (6) is valued for the pricing run; accounting takes no such
    // document.
    const QString valuedRows = QStringLiteral(
        "FROM aRialeSanad r INNER JOIN aRadifeSanad rs ON rs.RadifeSanadSN = r.RadifeSanadID "
        "INNER JOIN aSanad s ON s.SanadSN = rs.SanadID INNER JOIN aKala k ON k.KalaSN = rs.KalaID WHERE s.TarakoneshID <> 6 ");
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows), 0);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows +
                        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM aCodingAsnad c WHERE c.TarakoneshId = s.TarakoneshID "
                                       "AND c.VemakId = s.VemakID AND c.NoeKalaID = k.NoeKalaID AND c.BedBes = ?)"),
                        {side}),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + valuedRows +
                        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM aShablonAsnad t WHERE t.TarakoneshID = s.TarakoneshID AND t.BedBes = ?)"),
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

// A comprehensive preview of every templated type over the demo: each line's detail is made of
// codes the accounting database has (never the names the templates give the levels), no
// document lacks a code a template names, and the documents below get the codes of their own
// warehouse, counterparty and goods.
TEST_F(AccountingDataTest, ComprehensiveLinesOfTheDemoCarryTheDocumentsDetailCodes)
{
    QSet<QString> known;
    const datalib::Recordset codes = conn->Execute(QStringLiteral("SELECT ACC_DET_CODE FROM MasterData..MDAccDetails"));
    for (const auto &row : codes.rows().rows)
        known.insert(dbvalue::toText(row.at(0)));
    QMap<QString, QString> details;  // "type|number|ledger" -> detail
    int lines = 0;
    const datalib::Recordset types = conn->Execute(QStringLiteral("SELECT DISTINCT TarakoneshID FROM aShablonAsnad ORDER BY TarakoneshID"));
    for (const auto &type : types.rows().rows) {
        for (const auto &[from, to] : {std::pair{"500101", "991229"}, std::pair{"000101", "491229"}}) {
            conn->executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali"));
            QList<datalib::SpArg> args;
            for (const QVariant &v : QVariantList{QString(), QString::fromLatin1(from), QString::fromLatin1(to), dbvalue::toText(type.at(0)),
                                                  QString(), QString(), QString(), QString()})
                args << datalib::SpArg::in(v, DbType::Text);
            args << datalib::SpArg::in(QVariant(), DbType::Decimal) << datalib::SpArg::in(QString(), DbType::Text)
                 << datalib::SpArg::in(QString(), DbType::Text) << datalib::SpArg::in(QVariant(), DbType::Decimal)
                 << datalib::SpArg::in(QVariant(), DbType::Decimal);
            const ResultSet rs = conn->SPRecordset(QStringLiteral("sp_ShowMasterDataDoc"), args).rows();
            // No document of the demo lacks a detail code its templates name: its send goes through.
            const datalib::Recordset lacking = conn->Execute(QStringLiteral("SELECT Reason FROM #TmpAsnadMaliNoDetail"));
            for (const auto &row : lacking.rows().rows)
                ADD_FAILURE() << "type " << dbvalue::toText(type.at(0)).toStdString() << ": " << dbvalue::toText(row.value(0)).toStdString();
            for (int r = 0; r + 1 < rs.rowCount(); ++r) {
                const QString detail = dbvalue::toText(rs.value(r, u"تفصيلي"));
                const QString where = dbvalue::toText(type.at(0)) + u'|' + dbvalue::toText(rs.value(r, u"HiddenSanadSN")) + u'|' +
                                      dbvalue::toText(rs.value(r, u"كد معين"));
                ++lines;
                details[where] = detail;
                ASSERT_FALSE(detail.isEmpty()) << where.toStdString();
                for (const QString &code : detail.split(u'-'))
                    EXPECT_TRUE(known.contains(code)) << where.toStdString() << " " << detail.toStdString();
            }
        }
    }
    EXPECT_GT(lines, 10);
    // type|document|ledger: warehouse 1.101 is 210011 and 5.101 210015; the goods level is the
    // item's own code where it has one (6110003), else its group's; the counterparty's and the
    // consuming unit's codes come from the document's counterparty.
    const std::pair<const char *, const char *> expected[] = {
        {"1|55000.101|11051", "210011-310010"},  {"1|55000.101|21011", "520002"},
        {"1|58001.101|11051", "210015-310010"},  {"1|58001.101|21011", "520001"},
        {"1|59001.101|11051", "210011-6110003"}, {"104|7.101|11051", "210011-310010"},
        {"104|7.101|81011", "510001-310010"},    {"116|17.101|11051", "210015-310060"},
        {"116|17.101|61011", "530001-310060"},
    };
    for (const auto &[where, detail] : expected)
        EXPECT_EQ(details.value(QString::fromLatin1(where)), QString::fromLatin1(detail)) << where;
}

// The demo's own documents go to the comprehensive system: a preview of each templated type
// of each century's dates is sent through the journal, each makes its accounting document
// and marks its documents; no warehouse or counterparty of a document lacks its detail code.
TEST_F(AccountingDataTest, TheDemosOwnComprehensiveSendsGoThrough)
{
    std::shared_ptr<datalib::Connection> masterData = datalib::NewConnection(folder.server(), QStringLiteral("MasterData"), QString(), QString());
    masterData->OpenConnection();
    int sent = 0;
    const datalib::Recordset types = conn->Execute(QStringLiteral("SELECT DISTINCT TarakoneshID FROM aShablonAsnad ORDER BY TarakoneshID"));
    for (const auto &type : types.rows().rows) {
        for (const auto &[from, to] : {std::pair{"500101", "991229"}, std::pair{"000101", "491229"}}) {
            const QString t = dbvalue::toText(type.at(0));
            SCOPED_TRACE(t.toStdString() + " " + from);
            conn->executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                              " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                              "factorsn Decimal(18,3), accountId Decimal(18,3))"));
            QString digest;
            ResultSet rows = accounting::previewLines(*conn, QStringLiteral("sp_ShowMasterDataDoc"),
                                                      {QString(), QString::fromLatin1(from), QString::fromLatin1(to), t, QString(), QString(),
                                                       QString(), QString(), QVariant(), QString(), QString(), QVariant(), QVariant()},
                                                      digest)
                                 .rows();
            if (rows.rows.size() < 2)
                continue;
            rows.rows.removeLast();
            datalib::Recordset lines(std::move(rows));
            accounting::TransferJournal journal(*conn, [&](const accounting::SendTarget &) { return masterData; });
            accimport::AccountingDocImporter importer;
            importer.AccountingConnection = masterData;
            importer.SourceConnection = conn.get();
            const accounting::TransferSendResult result =
                accounting::sendToAccounting(journal, *conn, importer, QStringLiteral("MasterData"), true, QStringLiteral("050930"),
                                             QStringLiteral("ارسال نمونه"), 12, lines, 1, QStringLiteral("TEST-PC"), {}, digest);
            QStringList reasons;
            for (const auto &row : importer.ErrorRecordset().rows().rows)
                reasons << dbvalue::toText(row.at(0));
            EXPECT_EQ(result.status, accounting::TransferSendResult::Sent) << reasons.join(u'|').toStdString();
            if (result.status == accounting::TransferSendResult::Sent)
                ++sent;
        }
    }
    EXPECT_GT(sent, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali WHERE State = 4")), sent);
    // Whatever is valued and sent next: every warehouse and counterparty of a demo document has
    // the detail code the templates name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemak v WHERE ISNULL(LTRIM(RTRIM(v.InvAccDetails)), '') = '' "
                                   "AND EXISTS (SELECT 1 FROM aSanad s WHERE s.VemakID = v.VemakSN)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad t WHERE ISNULL(LTRIM(RTRIM(t.PartyAccDetails)), '') = '' "
                                   "AND EXISTS (SELECT 1 FROM aSanad s WHERE s.TarafeSanadID = t.TarafeSanadSN)")),
              0);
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

// The accounting screens as the registry holds them.
void accountingScreens()
{
    accounting::registerAccountingScreens();
}
using AccountingScreensClosed = test::RegisteredScreenTest<accountingScreens>;

// Every accounting screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(AccountingScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace
