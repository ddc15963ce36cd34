// The document rows' store on the customer's SQL Server, against the real driver stack and a
// scripted TDS endpoint: what the rows' store check and store hook send inside the save's
// transaction, in order.

#include "core/SessionState.h"
#include "documents/RowStock.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "support/Values.h"
#include "support/tds/TdsEndpoint.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace vemak;
using namespace vemak::test::tds;

// The rows and the catalogue the save reads: receipt row 2.101 of temporary receipt 1.101 takes
// 5 of reference row 9.101; after the write it takes 15, and "sp_GetMeghdareMarja" answers
// what the reference row holds open then (`open`).
Answer receiptRowAnswer(const Request &q, const Decimal &open)
{
    Tokens t;
    if (q.procedure.contains(QLatin1String("sp_GetMeghdareMarja"))) {
        t.returnStatus(0);
        t.returnValue(3, QStringLiteral("@Meghdar"), {QString(), Kind::Decimal, 18, 3}, QVariant::fromValue(open));
        return t.doneProc(0, 0);
    }
    QString sql = q.procedure == QLatin1String("#10") ? q.params.value(0).value : q.sql;
    if (sql.startsWith(QLatin1String("N'")))
        sql = sql.mid(2, sql.size() - 3);
    if (sql.contains(QLatin1String("OBJECT_NAME(OBJECT_ID(")))
        return tableNameAnswer(QStringLiteral("aRadifeSanad"));
    if (sql.contains(QLatin1String("INFORMATION_SCHEMA.COLUMNS"))) {
        QList<TableColumn> columns{{QStringLiteral("RadifeSanadSN"), QStringLiteral("decimal(18,3)"), false, true}};
        for (const char *column : {"SanadID", "MarjaRadifeSanadID", "KalaID", "MeghdareVaredeh", "MeghdareSadereh"})
            columns.append({QString::fromLatin1(column), QStringLiteral("decimal(18,3)")});
        return tableColumnsAnswer(columns);
    }
    const QList<Col> decimals{{QStringLiteral("SanadID"), Kind::Decimal, 18, 3},
                              {QStringLiteral("MarjaRadifeSanadID"), Kind::Decimal, 18, 3},
                              {QStringLiteral("KalaID"), Kind::Decimal, 18, 3},
                              {QStringLiteral("MeghdareVaredeh"), Kind::Decimal, 18, 3},
                              {QStringLiteral("MeghdareSadereh"), Kind::Decimal, 18, 3},
                              {QStringLiteral("RadifeSanadSN"), Kind::Decimal, 18, 3}};
    if (sql.startsWith(QLatin1String("SELECT * FROM [aRadifeSanad]")))
        return t.columns(decimals)
            .row({decValue("1.101"), decValue("9.101"), decValue("4.101"), decValue("5"), QVariant(), decValue("2.101")})
            .done(Tokens::kCount, 1);
    if (sql.contains(QLatin1String("FROM [aSanad]")))
        return t
            .columns({{QStringLiteral("Vaziyat"), Kind::Int},
                      {QStringLiteral("TarakoneshID"), Kind::Int},
                      {QStringLiteral("VemakID"), Kind::Decimal, 18, 3},
                      {QStringLiteral("NoeVemakID"), Kind::Decimal, 18, 3},
                      {QStringLiteral("MoaserDate"), Kind::NVarChar},
                      {QStringLiteral("Date"), Kind::NVarChar},
                      {QStringLiteral("MojavezID"), Kind::Decimal, 18, 3}})
            .row({1, 1, decValue("1.101"), decValue("1.101"), QStringLiteral("040110"), QStringLiteral("040110"), QVariant()})
            .done(Tokens::kCount, 1);
    if (sql.contains(QLatin1String("SELECT RadifeSanadSN FROM [aRadifeSanad]")))
        return t.columns({decimals.last()}).row({decValue("9.101")}).done(Tokens::kCount, 1);
    if (sql.startsWith(QLatin1String("SELECT MarjaRadifeSanadID")))
        return t
            .columns({decimals[1],
                      {QStringLiteral("RadifeBarnamehID"), Kind::Decimal, 18, 3},
                      {QStringLiteral("MojavezHaID"), Kind::Decimal, 18, 3},
                      decimals[3],
                      decimals[4],
                      {QStringLiteral("DarkhastHaID"), Kind::Decimal, 18, 3},
                      decimals[2],
                      decimals[0]})
            .row({decValue("9.101"), QVariant(), QVariant(), decValue("15"), QVariant(), QVariant(), decValue("4.101"),
                  decValue("1.101")})
            .done(Tokens::kCount, 1);
    if (sql.startsWith(QLatin1String("UPDATE")))
        return t.done(Tokens::kMore | Tokens::kCount, 1).columns({{QString(), Kind::Int}}).row({1}).done(Tokens::kCount, 1);
    return defaultAnswer(q);
}

// A receipt row that takes more of its reference row: the store check reads the reference row
// under the update lock inside the save's transaction before the row's own statement, so a
// second clerk's row on it waits for this save and then counts it; the store hook then asks
// what is open, and a reference row taken beyond its quantity rolls the save back.
TEST(DocumentRowsWire, TheRowsStoreHoldsItsReferenceRowBeforeItWrites)
{
    std::atomic<qint64> openMantissa{0};
    Endpoint endpoint([&openMantissa](const Request &q) {
        return receiptRowAnswer(q, Decimal::fromParts(openMantissa.load(), 3));
    });
    std::shared_ptr<datalib::Connection> connection = datalib::NewConnection(
        endpoint.address(), QStringLiteral("Vemak"), QStringLiteral("vemak"), QStringLiteral("pw"));
    connection->OpenConnection();
    const std::shared_ptr<datalib::Connection> was = std::exchange(core::session().gConnection, connection);
    datalib::LookupResolver resolver(*connection);
    datalib::RowStore store(resolver);
    store.setStoreCheck(documents::holdRowSourcesAtStore);
    store.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRowAtStore(call, QStringLiteral("final")); });
    const QString header = QStringLiteral("SELECT Vaziyat, TarakoneshID, VemakID, NoeVemakID, MoaserDate, Date, MojavezID FROM [aSanad] "
                                          "WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE SanadSN = @P1");
    const QString source = QStringLiteral("SELECT RadifeSanadSN FROM [aRadifeSanad] WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE RadifeSanadSN = @P1");
    const QStringList save{
        QStringLiteral("begin"),
        QStringLiteral("SELECT * FROM [aRadifeSanad] WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE [RadifeSanadSN] = @P1"),
        source,
        header,
        QStringLiteral("UPDATE [aRadifeSanad] SET [MeghdareVaredeh] = @P1 WHERE [RadifeSanadSN] = @P2 AND [MeghdareVaredeh] = @P3;\n"
                       "SELECT @@ROWCOUNT"),
        header,
        QStringLiteral("SELECT MarjaRadifeSanadID, RadifeBarnamehID, MojavezHaID, MeghdareVaredeh, MeghdareSadereh, DarkhastHaID, KalaID, "
                       "SanadID FROM aRadifeSanad WHERE RadifeSanadSN = @P1"),
        QStringLiteral("[sp_GetMeghdareMarja] 9.101 N'IN' NULL"),
    };
    const struct {
        const char *name;
        qint64 open;      // thousandths
        QString refusal;  // empty: stored
    } cases[] = {
        {"the reference row holds it", 2000, QString()},
        {"the reference row is taken beyond its quantity", -3000, QStringLiteral("مقدار وارده نادرست است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openMantissa = c.open;
        endpoint.clear();
        QString refusal;
        try {
            store.update(QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), decValue("2.101"),
                         {{QStringLiteral("MeghdareVaredeh"), decValue("15")}}, {{QStringLiteral("MeghdareVaredeh"), decValue("5")}});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(sessionLog(endpoint.requests()), save + QStringList{c.refusal.isEmpty() ? QStringLiteral("commit")
                                                                                           : QStringLiteral("rollback")})
            << dump(endpoint.requests()).toStdString();
        // The lock is on the reference row the row names.
        for (const Request &q : endpoint.requests())
            if (q.params.value(0).value.contains(source))
                EXPECT_EQ(q.params.value(2).value, QStringLiteral("9.101"));
    }
    core::session().gConnection = was;
}

}  // namespace
