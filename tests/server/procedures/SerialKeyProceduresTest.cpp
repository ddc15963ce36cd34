// The procedures' serials (SerialKeys, lastSerial) are never given twice: after the latest key
// of a site is deleted, by a statement or by the procedure itself replacing its row, the next
// call takes the serial after it. The key argument of each procedure that inserts: a
// placeholder gets a key of the connection's site or of the site it names, a key no site can
// have is refused with nothing written; and the card store's receipt row rules.

#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "server/engine/Session.h"
#include "server/procedures/DocumentTestSupport.h"
#include "server/procedures/ServerObjects.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

QString text(const Decimal &d)
{
    return d.normalized().toString();
}

class SerialKeyProcedures : public ::testing::Test {
protected:
    SerialKeyProcedures() { server::registerServerObjects(); }

    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return test::scalarOf(*vemak, sql, params); }

    // A temporary receipt of the test's warehouse 40.101, keyed through its placeholder.
    QVariant newHeader()
    {
        return scalar(QStringLiteral("DECLARE @k decimal(18,3); SET @k = 0.101; "
                                     "EXEC aSanad_Insert @SanadSN = @k OUTPUT, @TarakoneshID = 1, @VemakID = 40.101, "
                                     "@NoeVemakID = 1.101, @Date = '050922', @IUserId = 2; SELECT @k"));
    }
    // An audit line of the site 0.101, found by its object's name.
    QVariant newLogLine()
    {
        const QString object = QStringLiteral("serial %1").arg(++m_lines);
        vemak->execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, ?, '0', 1, 'Test', '', '', 0, '1', 0.101"), {object});
        return scalar(QStringLiteral("SELECT LogSN FROM aLogs WHERE TableName = ?"), {object});
    }
    // The one request link of a goods item of the demo, made anew by each call (the
    // procedure deletes the link the item had, then inserts).
    QVariant relinkedGoods()
    {
        vemak->execute(QStringLiteral("EXEC _tTKhadamatXKala_Insert 0.111, 2.111, NULL, 40.101"));
        return scalar(QStringLiteral("SELECT TKhadamatXKalaSN FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"));
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Session> vemak = [this] {
        auto s = folder.open();
        test::addTestWarehouses(*s, 1);
        return s;
    }();
    int m_lines = 0;
};

TEST_F(SerialKeyProcedures, TheLatestKeyDeletedIsNotGivenAgain)
{
    const struct {
        const char *name;
        std::function<QVariant()> give;
        QString erase;  // the statement that deletes the key given; empty: the next call replaces it
    } cases[] = {
        {"a document header (SerialKeys)", [this] { return newHeader(); }, QStringLiteral("DELETE FROM aSanad WHERE SanadSN = ?")},
        {"an audit line (lastSerial)", [this] { return newLogLine(); }, QStringLiteral("DELETE FROM aLogs WHERE LogSN = ?")},
        {"a goods item's link in another database, replaced by the call", [this] { return relinkedGoods(); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal first = dbvalue::toDecimal(c.give()).value_or(Decimal());
        ASSERT_GE(first, Decimal(1));
        const Decimal latest = dbvalue::toDecimal(c.give()).value_or(Decimal());
        EXPECT_EQ(text(latest), text(first + Decimal(1)));
        if (!c.erase.isEmpty())
            vemak->execute(c.erase, {dbvalue::fromDecimal(latest)});
        EXPECT_EQ(text(dbvalue::toDecimal(c.give()).value_or(Decimal())), text(latest + Decimal(1)));
    }
}

// The keys of a table, as texts.
QSet<QString> serialKeysOf(Session &s, const QString &table, const QString &key)
{
    QSet<QString> keys;
    const BatchResult r = s.execute(QStringLiteral("SELECT %1 FROM %2").arg(key, table));
    for (const auto &row : r.resultSets.last().rows)
        keys.insert(dbvalue::toText(row.value(0)));
    return keys;
}

class KeyArguments : public SerialKeyProcedures {
protected:
    void SetUp() override
    {
        // A receipt row of 100 of goods 1.101 in the test's warehouse, for the cards.
        vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) "
                                      "VALUES (70001.101, 1, 40.101, 1.101, '050922', 1)"));
        vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                      "VALUES (70001.101, 70001.101, 1.101, 100)"));
        // A kardex for its typed rows, and a count of the warehouse ended with one goods item
        // counted above its book stock, for its surplus document.
        vemak->execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart) "
                                      "VALUES (70001.101, 1.101, 1405, '050101')"));
        // A product the contractor returned on it, made of one material, for its materials.
        vemak->execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (70001.101, 2.101, N'آزمون')"));
        vemak->execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) "
                                      "VALUES (70001.101, 70001.101, 1.101, 0.5)"));
        vemak->execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, MeghdareVaredeh, Status, "
                                      "SakhtarID) VALUES (70001.101, 70001.101, 2.101, 10, 1, 70001.101)"));
        vemak->execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                      "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (70001.101, 'P7001', N'آزمون', "
                                      "40.101, 1.101, '050920', 4, 4, 4, 4, 4)"));
        vemak->execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1) "
                                      "VALUES (70001.101, 70001.101, 1, 1.101, 5, 7)"));
        // Two permit records in preparation, an internal request with two open lines and an OR
        // document with one.
        vemak->execute(QStringLiteral("INSERT INTO tORDoc (OrdocSN, OrDocCode, VemakID, TarafeSanadID) VALUES (70001.101, 'OR-7', "
                                      "40.101, 8.101)"));
        vemak->execute(QStringLiteral("INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES "
                                      "(70001.101, 70001.101, 1.101, 1.101, 5)"));
        vemak->execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, FVemakID, NoeVemakID, TarakoneshID, Date, TanzimKonandehID, "
                                      "Vaziat, TarafeSanadID, SefareshID) VALUES (70001.101, 40.101, 1.101, 104, '050920', 2, 0, 1.101, "
                                      "NULL), (70002.101, 40.101, 1.101, 104, '050920', 2, 0, 1.101, 70001.101)"));
        vemak->execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, NoeVemakID, Vaziat) "
                                      "VALUES (70001.101, 97001, '050920', 3, 40.101, 1.101, 4)"));
        vemak->execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad) VALUES "
                                      "(70001.101, 70001.101, 1.101, 1.101, 12), (70002.101, 70001.101, 1.101, 2.101, 3)"));
        // The connection works for the site 0.102; a placeholder that names none takes it.
        vemak->setSerialKeys(false, Decimal::parse(QStringLiteral("0.102")).value());
    }
};

TEST_F(KeyArguments, APlaceholderGetsTheNextKeyOfItsSiteAndABadKeyIsRefusedWithNothingWritten)
{
    const struct {
        const char *name;
        QString table, key, call;  // the call's first "?" is the key argument
        QString reset;             // run before each call, so that it has rows to write; may be empty
    } procedures[] = {
        {"aSanad_Insert", QStringLiteral("aSanad"), QStringLiteral("SanadSN"),
         QStringLiteral("EXEC aSanad_Insert @SanadSN = ?, @TarakoneshID = 1, @VemakID = 40.101, @NoeVemakID = 1.101, "
                        "@Date = '050922', @IUserId = 2"), {}},
        {"x_aSanad_Insert5_New", QStringLiteral("aSanad"), QStringLiteral("SanadSN"),
         QStringLiteral("EXEC x_aSanad_Insert5_New @SanadSN = ?, @TarakoneshID = 1, @VemakID = 40.101, @NoeVemakID = 1.101, "
                        "@Date = '050922', @IUserId = 2"), {}},
        {"aKarteShenasaee1_Insert", QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"),
         QStringLiteral("EXEC aKarteShenasaee1_Insert @KarteShenasaeeSN1 = ?, @SanadID = 70001.101, @RadifeSanadID = 70001.101, "
                        "@KalaID = 1.101, @ShomarehKart = 7001, @MeghdareVaredeh = 2, @IUserId = 2"), {}},
        {"SP_Insert_KarteShenasaeeVaredeh", QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"),
         QStringLiteral("EXEC SP_Insert_KarteShenasaeeVaredeh @KarteShenasaeeSN1 = ?, @SanadID = 70001.101, "
                        "@RadifeSanadID = 70001.101, @KalaID = 1.101, @MeghdareVaredeh = 2, @IUserId = 2, @Count = 1, "
                        "@Ezafeh = 0, @Ekhtelaf = 0"), {}},
        {"_aLogs_Insert", QStringLiteral("aLogs"), QStringLiteral("LogSN"),
         QStringLiteral("EXEC _aLogs_Insert ?, 1, 'keys', '0', 1, 'Test', '', '', 0, '1', 0.101"), {}},
        {"_tTKhadamatXKala_Insert", QStringLiteral("Dededizer..tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN"),
         QStringLiteral("EXEC _tTKhadamatXKala_Insert ?, 2.111, NULL, 40.101"), {}},
        {"_sp_Insert_aKalaVemak", QStringLiteral("aKalaVemak"), QStringLiteral("KalaVemakSN"),
         QStringLiteral("EXEC _sp_Insert_aKalaVemak ?, 40.101, 1.101, '100001', '100003'"),
         QStringLiteral("DELETE FROM aKalaVemak WHERE VemakID = 40.101")},
        {"_sp_Insert_aTarafeVemak", QStringLiteral("aTarafeVemak"), QStringLiteral("TarafeVemakSN"),
         QStringLiteral("EXEC _sp_Insert_aTarafeVemak ?, 40.101, 1.101, '-1', '-1'"),
         QStringLiteral("DELETE FROM aTarafeVemak WHERE VemakID = 40.101")},
        {"_sp_Insert_aTarafeVemak1", QStringLiteral("aTarafeVemak"), QStringLiteral("TarafeVemakSN"),
         QStringLiteral("EXEC _sp_Insert_aTarafeVemak1 ?, 40.101, 1.101, '-1', '-1'"),
         QStringLiteral("DELETE FROM aTarafeVemak WHERE VemakID = 40.101")},
        {"sp_Insert_aVemakTarakonesh", QStringLiteral("aVemakTarakonesh"), QStringLiteral("VemakTarakoneshId"),
         QStringLiteral("EXEC sp_Insert_aVemakTarakonesh ?, 40.101, 1.101, '050101', '051229', 10, 20"),
         QStringLiteral("DELETE FROM aVemakTarakonesh WHERE VemakID = 40.101")},
        {"aKarteShenasaee_Insert", QStringLiteral("aKarteShenasaee"), QStringLiteral("KarteShenasaeeSN"),
         QStringLiteral("EXEC aKarteShenasaee_Insert ?, 70001.101, 7001, 1, 0"), {}},
        {"_sp_AddKalaFromDarkhastToMojavez", QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"),
         QStringLiteral("EXEC _sp_AddKalaFromDarkhastToMojavez 70001.101, 70001.101, ?, 2"),
         QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 70001.101")},
        {"_sp_AddKalaFromORToMojavez", QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"),
         QStringLiteral("EXEC _sp_AddKalaFromORToMojavez 70002.101, ?, 2"),
         QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 70002.101")},
        {"_sp_InsertAsnadVemakGardani_1", QStringLiteral("aSanad"), QStringLiteral("SanadSN"),
         QStringLiteral("DECLARE @m nvarchar(400); EXEC _sp_InsertAsnadVemakGardani_1 ?, 70001.101, 2, @m OUTPUT"),
         QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (SELECT SanadSN FROM aSanad WHERE VemakID = 40.101 "
                        "AND TarakoneshID IN (14, 114)); DELETE FROM aSanad WHERE VemakID = 40.101 AND TarakoneshID IN (14, 114); "
                        "UPDATE aVemakGardani SET SarakShomareh = NULL, KasriShomareh = NULL, Vaziyat4 = 4 "
                        "WHERE VemakGardaniSN = 70001.101")},
        {"SP_DarjCodingAsnad", QStringLiteral("aCodingAsnad"), QStringLiteral("CodingSanadSN"),
         QStringLiteral("EXEC SP_DarjCodingAsnad ?, 1, 40.101, '1.101', '1234', 0"),
         QStringLiteral("DELETE FROM aCodingAsnad WHERE VemakId = 40.101")},
        {"Sp_AddPayRadifekardex", QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn"),
         QStringLiteral("DECLARE @o smallint; EXEC Sp_AddPayRadifekardex ?, 70001.101, '1.101', '1.101', 1, 100, @o OUTPUT"), {}},
        {"sp_Insert_apayMavadMasrafi", QStringLiteral("apayMavadMasrafi"), QStringLiteral("payMavadMasrafiSn"),
         QStringLiteral("EXEC sp_Insert_apayMavadMasrafi ?, 70001.101, 2"), {}},
    };
    const struct {
        const char *name;
        QVariant key;
        const char *site;  // the new keys' fraction; nullptr: refused
    } keys[] = {
        {"NULL", QVariant(), "0.102"},
        {"0", decValue("0"), "0.102"},
        {"the connection's own site", decValue("0.102"), "0.102"},
        {"another site", decValue("0.101"), "0.101"},
        {"a negative key", decValue("-0.101"), nullptr},
        {"a whole key, of no site", decValue("5"), nullptr},
        {"more digits than a site has", decValue("0.1015"), nullptr},
        {"not a number", QStringLiteral("abc"), nullptr},
    };
    // Every key each table has shown: a serial deleted since is not given again.
    QHash<QString, QSet<QString>> seenIn;
    for (const auto &p : procedures) {
        QSet<QString> &seen = seenIn[p.table];
        for (const auto &k : keys) {
            SCOPED_TRACE(std::string(p.name) + ": " + k.name);
            if (!p.reset.isEmpty())
                vemak->execute(p.reset);
            const QSet<QString> before = serialKeysOf(*vemak, p.table, p.key);
            seen.unite(before);
            const QString refusal = test::refusalOf([&] { vemak->execute(p.call, {k.key}); });
            QSet<QString> made = serialKeysOf(*vemak, p.table, p.key);
            if (!k.site) {
                EXPECT_TRUE(refusal.contains(QStringLiteral("كليد")) || refusal.contains(QStringLiteral("پارامتر")))
                    << refusal.toStdString();
                EXPECT_EQ(made, before) << "nothing written";
                continue;
            }
            ASSERT_EQ(refusal, QString());
            // The link procedure replaces the goods item's one link: only the new keys count.
            made.subtract(before);
            ASSERT_FALSE(made.isEmpty());
            Decimal last;
            for (const QString &key : std::as_const(seen)) {
                const Decimal d = Decimal::parse(key).value_or(Decimal());
                if (d >= Decimal(1) && text(d - d.floor()) == QString::fromLatin1(k.site) && d.floor() > last)
                    last = d.floor();
            }
            Decimal first;
            for (const QString &key : std::as_const(made)) {
                const Decimal d = Decimal::parse(key).value_or(Decimal());
                EXPECT_GE(d, Decimal(1)) << key.toStdString();
                EXPECT_EQ(text(d - d.floor()), QString::fromLatin1(k.site)) << key.toStdString();
                if (first.isZero() || d < first)
                    first = d;
            }
            EXPECT_EQ(text(first.floor()), text(last + Decimal(1))) << "the site's next key";
            seen.unite(made);
        }
    }
}

// A typed key or a unique value that another row holds, written by a procedure, is refused
// with the field and the value named in Persian, and nothing is written.
TEST_F(KeyArguments, ATypedKeyOrUniqueValueAnotherRowHoldsIsNamedInPersian)
{
    const QString header = QStringLiteral("EXEC aSanad_Insert @SanadSN = ?, @TarakoneshID = 1, @VemakID = 40.101, @NoeVemakID = 1.101, "
                                          "@Date = '050922', @IUserId = 2, @ESSanadID = ?");
    const QString card = QStringLiteral("EXEC aKarteShenasaee_Insert ?, 70001.101, 7001, 1, 0");
    vemak->execute(header, {decValue("0.101"), decValue("70001.101")});
    vemak->execute(card, {decValue("70005.101")});
    const struct {
        const char *name;
        QString call;
        QVariantList args;
        QString table;
        QString message;
    } cases[] = {
        {"a document's typed key", header, {decValue("70001.101"), QVariant()}, QStringLiteral("aSanad"),
         QStringLiteral("«aSanad.SanadSN» \u206870001.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a document another already follows", header, {decValue("0.101"), decValue("70001.101")}, QStringLiteral("aSanad"),
         QStringLiteral("«aSanad.ESSanadID» \u206870001.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a card's typed key", card, {decValue("70005.101")}, QStringLiteral("aKarteShenasaee"),
         QStringLiteral("«aKarteShenasaee.KarteShenasaeeSN» \u206870005.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table);
        const QVariant before = scalar(rows);
        EXPECT_EQ(test::refusalOf([&] { vemak->execute(c.call, c.args); }), c.message);
        EXPECT_EQ(scalar(rows), before);
    }
}

// A key column holds a double, which keeps a key's three decimals only below 2^43: a key at or
// above is refused in Persian with nothing written, typed to a procedure or in a plain INSERT
// through the key trigger, and no serial is given there.
TEST_F(KeyArguments, AKeyTheColumnCannotHoldExactlyIsRefused)
{
    vemak->setSerialKeys(true, dec("0.102"));
    const struct {
        const char *name;
        QString table, key, insert;  // the insert's "?" is the key
        bool keepsTypedKey;           // else a typed key only names the site of a serial
    } ways[] = {
        {"aSanad_Insert", QStringLiteral("aSanad"), QStringLiteral("SanadSN"),
         QStringLiteral("EXEC aSanad_Insert @SanadSN = ?, @TarakoneshID = 1, @VemakID = 40.101, @NoeVemakID = 1.101, "
                        "@Date = '050922', @IUserId = 2"),
         true},
        {"_aLogs_Insert", QStringLiteral("aLogs"), QStringLiteral("LogSN"),
         QStringLiteral("EXEC _aLogs_Insert ?, 1, 'keys', '0', 1, 'Test', '', '', 0, '1', 0.101"), false},
        {"a plain INSERT", QStringLiteral("aLogs"), QStringLiteral("LogSN"),
         QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (?, 'keys')"), true},
    };
    const struct {
        const char *key;
        bool stored;
    } keys[] = {
        {"8796093022207.999", true},  {"8796093022208.101", false},  {"9999999999999.101", false},
        {"99999999999999.125", false}, {"999999999999999.101", false},
    };
    for (const auto &w : ways) {
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1").arg(w.table);
        for (const auto &k : keys) {
            SCOPED_TRACE(std::string(w.name) + ": " + k.key);
            vemak->execute(QStringLiteral("DELETE FROM %1 WHERE %2 >= 8796093022207").arg(w.table, w.key));
            const QVariant before = scalar(rows);
            const QString refusal = test::refusalOf([&] { vemak->execute(w.insert, {decValue(k.key)}); });
            if (k.stored) {
                EXPECT_EQ(refusal, QString());
                if (w.keepsTypedKey)
                    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= 8796093022207").arg(w.table, w.key))),
                              QString::fromLatin1(k.key))
                        << "read back as typed";
                continue;
            }
            EXPECT_TRUE(refusal.contains(QStringLiteral("كليد از 8796093022207.999 بزرگتر نمي شود"))) << refusal.toStdString();
            EXPECT_EQ(scalar(rows), before) << "nothing written";
        }
        // The last key below the limit taken: the site has no serial left.
        SCOPED_TRACE(std::string(w.name) + ": the next serial after 8796093022207.102");
        vemak->execute(QStringLiteral("DELETE FROM %1 WHERE %2 >= 8796093022207").arg(w.table, w.key));
        vemak->execute(w.keepsTypedKey ? w.insert : ways[2].insert, {decValue("8796093022207.102")});
        const QVariant before = scalar(rows);
        const QString refusal = test::refusalOf([&] { vemak->execute(w.insert, {decValue("0.102")}); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("نمانده است: كليد از 8796093022207.999 بزرگتر نمي شود"))) << refusal.toStdString();
        EXPECT_EQ(scalar(rows), before) << "nothing written";
    }
}

// A key below zero, one that is no number or one the column cannot hold exactly is refused
// in Persian with nothing written, however it comes in: a plain INSERT on the warehouse
// session's tables, the row store, an INSERT into another database's table through the
// warehouse session, bound or typed into the statement. A key the column holds still goes
// in everywhere.
TEST_F(KeyArguments, AKeyBelowZeroNoNumberOrPastTheLimitGetsInNowhere)
{
    vemak->setSerialKeys(true, dec("0.101"));
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
    conn->OpenConnection();
    conn->setIdentifier(dec("0.101"));
    conn->setCreateSetSNTrigger(true);
    datalib::LookupResolver resolver(*conn);
    datalib::RowStore store(resolver);
    const QString logs = QStringLiteral("SELECT COUNT(*) FROM aLogs");
    const QString systems = QStringLiteral("SELECT COUNT(*) FROM Common..uSystem");
    const struct {
        const char *name;
        QString count;  // the rows of the table written
        std::function<void(const QVariant &key, const QString &literal)> insert;
        bool ownWords;  // refused by the row store's own check of the value, in its words
    } ways[] = {
        {"a plain INSERT", logs,
         [&](const QVariant &key, const QString &) { vemak->execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (?, 'keys')"), {key}); },
         false},
        {"a plain INSERT, the key typed", logs,
         [&](const QVariant &, const QString &literal) {
             vemak->execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName) VALUES (%1, 'keys')").arg(literal));
         },
         false},
        {"the row store", logs,
         [&](const QVariant &key, const QString &) {
             store.insert(QStringLiteral("aLogs"), QStringLiteral("LogSN"), {{QStringLiteral("LogSN"), key}, {QStringLiteral("TableName"), QStringLiteral("keys")}});
         },
         true},
        {"another database", systems,
         [&](const QVariant &key, const QString &) {
             vemak->execute(QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) VALUES (?, 99, N'آزمون')"), {key});
         },
         false},
        {"another database, the key typed", systems,
         [&](const QVariant &, const QString &literal) {
             vemak->execute(QStringLiteral("INSERT INTO Common.dbo.uSystem (SystemSN, SystemNO, Sharh) VALUES (%1, 99, N'آزمون')").arg(literal));
         },
         false},
    };
    const struct {
        const char *key;
        QVariant bound;
        QString literal;
        QString reason;  // empty: stored
    } keys[] = {
        {"-0.101", decValue("-0.101"), QStringLiteral("-0.101"), QStringLiteral("كليد منفي نمي شود")},
        {"-8796093022208.101", decValue("-8796093022208.101"), QStringLiteral("-8796093022208.101"), QStringLiteral("كليد منفي نمي شود")},
        {"'-1e999'", QStringLiteral("-1e999"), QStringLiteral("'-1e999'"), QStringLiteral("كليد منفي نمي شود")},
        {"-1e999", QStringLiteral("-1e999"), QStringLiteral("-1e999"), QStringLiteral("كليد منفي نمي شود")},
        {"'NaN'", QStringLiteral("NaN"), QStringLiteral("'NaN'"), QStringLiteral("كليد بايد عدد باشد")},
        {"'-inf'", QStringLiteral("-inf"), QStringLiteral("'-inf'"), QStringLiteral("كليد بايد عدد باشد")},
        {"8796093022208.101", decValue("8796093022208.101"), QStringLiteral("8796093022208.101"),
         QStringLiteral("كليد از 8796093022207.999 بزرگتر نمي شود")},
        {"9007199254740992", decValue("9007199254740992"), QStringLiteral("9007199254740992"),
         QStringLiteral("كليد از 8796093022207.999 بزرگتر نمي شود")},
        {"8796093022207.101", decValue("8796093022207.101"), QStringLiteral("8796093022207.101"), QString()},
    };
    for (const auto &w : ways) {
        for (const auto &k : keys) {
            SCOPED_TRACE(std::string(w.name) + ": " + k.key);
            vemak->execute(QStringLiteral("DELETE FROM aLogs WHERE TableName = 'keys'; DELETE FROM Common..uSystem WHERE SystemNO = 99"));
            const qint64 before = scalar(w.count).toLongLong();
            QString refusal;
            try {
                w.insert(k.bound, k.literal);
            } catch (const DbError &e) {
                refusal = e.message();
            }
            if (k.reason.isEmpty()) {
                EXPECT_EQ(refusal, QString());
                EXPECT_EQ(scalar(w.count).toLongLong(), before + 1);
                continue;
            }
            EXPECT_EQ(scalar(w.count).toLongLong(), before) << "nothing written: " << refusal.toStdString();
            const bool keyWords = refusal.contains(QStringLiteral("كليد جدول")) && refusal.contains(k.reason);
            // The row store's check refuses what no decimal(18,3) holds before the server sees it.
            EXPECT_TRUE(keyWords || (w.ownWords && refusal.contains(QStringLiteral("«LogSN»")))) << refusal.toStdString();
        }
    }
    // The key trigger of an attached database goes with it when it is detached: a temporary
    // table of the table's name takes any key.
    vemak->execute(QStringLiteral("CREATE TABLE #uSystem (SystemSN decimal(18,3))"));
    EXPECT_EQ(test::refusalOf([&] { vemak->execute(QStringLiteral("INSERT INTO #uSystem VALUES (-1)")); }), QString());
}

// A placeholder key (0, or a bare site fraction) in a plain INSERT into a table of another
// database than the session's own is refused in Persian naming the table, with nothing
// written: the session's key trigger cannot number it there, and would otherwise store the
// placeholder itself as the key. The session's own tables number it; a key a procedure takes
// through SerialKeys into another database's table is a whole serial and stored.
TEST_F(KeyArguments, APlaceholderIntoAnotherDatabaseIsRefusedAndAProceduresSerialKeyThereStored)
{
    vemak->setSerialKeys(true, dec("0.101"));
    auto common = Session::open(folder.path(), QStringLiteral("Common"));
    common->setSerialKeys(true, dec("0.101"));
    const QString logs = QStringLiteral("SELECT COUNT(*) FROM Vemak..aLogs WHERE TableName = 'keys'");
    const QString systems = QStringLiteral("SELECT COUNT(*) FROM Common..uSystem WHERE SystemNO = 99");
    const struct {
        const char *name;
        Session *session;
        QString insert;
        QString count;
        QString table;  // as the refusal names it; empty: numbered and stored
    } ways[] = {
        {"the warehouse's table through Common", common.get(),
         QStringLiteral("INSERT INTO Vemak..aLogs (LogSN, TableName) VALUES (?, 'keys')"), logs, QStringLiteral("Vemak..aLogs")},
        {"Common's table through the warehouse", vemak.get(),
         QStringLiteral("INSERT INTO Common.dbo.uSystem (SystemSN, SystemNO, Sharh) VALUES (?, 99, N'آزمون')"), systems,
         QStringLiteral("Common..uSystem")},
        {"Common's own table", common.get(), QStringLiteral("INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (?, 99, N'آزمون')"),
         systems, QString()},
    };
    for (const auto &w : ways) {
        for (const char *placeholder : {"0.101", "0", "0.2"}) {
            SCOPED_TRACE(std::string(w.name) + ": " + placeholder);
            vemak->execute(QStringLiteral("DELETE FROM aLogs WHERE TableName = 'keys'; DELETE FROM Common..uSystem WHERE SystemNO = 99"));
            const QString refusal = test::refusalOf([&] { w.session->execute(w.insert, {decValue(placeholder)}); });
            if (w.table.isEmpty()) {
                EXPECT_EQ(refusal, QString());
                EXPECT_EQ(scalar(w.count).toLongLong(), 1);
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Common..uSystem WHERE SystemNO = 99 AND SystemSN < 1")).toInt(), 0)
                    << "numbered";
                continue;
            }
            EXPECT_EQ(refusal, QStringLiteral("كليد جدول %1 نادرست است: اين جدول از پايگاه داده ديگري است و كليد تازه آن در اين اتصال "
                                              "شماره گذاري نمي شود")
                                   .arg(w.table));
            EXPECT_EQ(scalar(w.count).toLongLong(), 0) << "nothing written";
        }
    }
    // A typed key there goes through as before.
    EXPECT_EQ(test::refusalOf([&] { common->execute(ways[0].insert, {decValue("987654.101")}); }), QString());
    // A goods item's request link in the planning database, keyed by SerialKeys in the call.
    const QVariant link = relinkedGoods();
    const std::optional<Decimal> key = dbvalue::toDecimal(link);
    ASSERT_TRUE(key);
    EXPECT_GE(*key, Decimal(1));
    EXPECT_EQ(text(*key - key->floor()), QStringLiteral("0.111"));
}

// The card store keeps a card on its receipt row as the many-card store does: within the
// row's quantity less the cards it holds, of the row's goods, on a row that exists.
TEST_F(KeyArguments, TheCardStoreRefusesCardsItsReceiptRowCannotHold)
{
    const QString card = QStringLiteral(
        "EXEC aKarteShenasaee1_Insert @KarteShenasaeeSN1 = 0.101, @SanadID = 70001.101, @RadifeSanadID = ?, @KalaID = ?, "
        "@ShomarehKart = 7002, @MeghdareVaredeh = ?, @IUserId = 2");
    const QString many = QStringLiteral(
        "EXEC SP_Insert_KarteShenasaeeVaredeh @KarteShenasaeeSN1 = 0.101, @SanadID = 70001.101, @RadifeSanadID = ?, "
        "@KalaID = ?, @MeghdareVaredeh = ?, @IUserId = 2, @Count = 1, @Ezafeh = 0, @Ekhtelaf = 0");
    const struct {
        const char *name;
        QVariant row, kala;
        const char *quantity;
        QString message;  // empty: stored
    } cases[] = {
        {"a card above its receipt row", decValue("70001.101"), decValue("1.101"), "1000000",
         QStringLiteral("مجموع كارتها بيش از مقدار رديف مي شود . مقدار رديف = 100 ، در كارتهاي موجود = 0 ، كارتهاي جديد = 1000000")},
        {"a card of other goods than its row", decValue("70001.101"), decValue("2.101"), "5",
         QStringLiteral("كارت 7002 از كالاي اين رديف نيست")},
        {"a card with no row", QVariant(), decValue("1.101"), "5", QStringLiteral("رديف سند مورد نظر وجود ندارد")},
        {"a card of a row that is gone", decValue("79999.101"), decValue("1.101"), "5", QStringLiteral("رديف سند مورد نظر وجود ندارد")},
        {"the row's own goods within its quantity", decValue("70001.101"), decValue("1.101"), "60", QString()},
        {"more than the row has left after that card", decValue("70001.101"), decValue("1.101"), "41",
         QStringLiteral("مجموع كارتها بيش از مقدار رديف مي شود . مقدار رديف = 100 ، در كارتهاي موجود = 60 ، كارتهاي جديد = 41")},
    };
    for (const QString &call : {card, many}) {
        vemak->execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = 70001.101"));
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (call == card ? " (one card)" : " (many cards)"));
            const qint64 before = test::scalarOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1")).toLongLong();
            const QString message = test::refusalOf([&] { vemak->execute(call, {c.row, c.kala, decValue(c.quantity)}); });
            const qint64 after = test::scalarOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1")).toLongLong();
            if (call == many && c.message.startsWith(QStringLiteral("كارت ")))
                EXPECT_EQ(message, QStringLiteral("كالاي كارتها با كالاي رديف سند يكي نيست")) << "the many-card store numbers its cards itself";
            else
                EXPECT_EQ(message, c.message);
            EXPECT_EQ(after, before + (c.message.isEmpty() ? 1 : 0));
        }
        // What was stored is the row's own document and goods.
        EXPECT_EQ(dbvalue::toText(test::scalarOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE RadifeSanadID = "
                                                                        "70001.101 AND SanadID = 70001.101 AND KalaID = 1.101"))),
                  QStringLiteral("1"));
    }
}

// A draw from a card goes on its issue row's document and goods, whatever goods the caller
// names: the card belongs to the row's goods, and so does the draw.
TEST_F(KeyArguments, ADrawTakesItsRowsGoodsNotTheCallers)
{
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) "
                                  "VALUES (70002.101, 1, 40.101, 1.101, '050922', 4), (70003.101, 101, 40.101, 1.101, '050923', 1)"));
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
                                  "VALUES (70002.101, 70002.101, 1.101, 50, NULL), (70003.101, 70003.101, 1.101, NULL, 5)"));
    vemak->execute(QStringLiteral("EXEC SP_Insert_KarteShenasaeeVaredeh @KarteShenasaeeSN1 = 0.101, @SanadID = 70002.101, "
                                  "@RadifeSanadID = 70002.101, @KalaID = 1.101, @MeghdareVaredeh = 20, @IUserId = 2, @Count = 1, "
                                  "@Ezafeh = 0, @Ekhtelaf = 0"));
    const QVariant card =
        test::scalarOf(*vemak, QStringLiteral("SELECT KarteShenasaeeSN1 FROM aKarteShenasaee1 WHERE RadifeSanadID = 70002.101"));
    ASSERT_FALSE(dbvalue::isNull(card));
    vemak->execute(QStringLiteral("EXEC aKarteShenasaee1_Insert @KarteShenasaeeSN1 = 0.101, @KarteShenasaeeID = ?, "
                                  "@SanadID = 70001.101, @RadifeSanadID = 70003.101, @KalaID = 2.101, @MeghdareSadereh = 3, @IUserId = 2"),
                   {card});
    const BatchResult drawn = vemak->execute(
        QStringLiteral("SELECT SanadID, KalaID, MeghdareSadereh FROM aKarteShenasaee1 WHERE RadifeSanadID = 70003.101"));
    ASSERT_EQ(drawn.resultSets.last().rows.size(), 1);
    const auto &row = drawn.resultSets.last().rows.first();
    EXPECT_EQ(dbvalue::toText(row[0]), QStringLiteral("70003.101"));
    EXPECT_EQ(dbvalue::toText(row[1]), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(row[2]), QStringLiteral("3"));
}

}  // namespace
