// The procedures' serials (SerialKeys, lastSerial) are never given twice: after the latest key
// of a site is deleted, by a statement or by the procedure itself replacing its row, the next
// call takes the serial after it.

#include "server/engine/Session.h"
#include "server/procedures/DocumentTestSupport.h"
#include "server/procedures/ServerObjects.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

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

}  // namespace
