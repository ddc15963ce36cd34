// The triggers the data files keep on the documents and the arrival notices: the insert and
// update stamps, the header's fields copied on its rows, the number of a header stored
// without one. Written through sessions as every writer of the program writes: a session
// on the warehouse database, one on another database that reaches it by attach, a folder
// that was upgraded.

#include "platform/os/Clock.h"
#include "server/engine/DataFolder.h"
#include "server/engine/ServerTriggers.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "server/procedures/DocumentTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

// Runs the statement through refusalOf and returns the DbError's message, or an empty string when
// the statement ran, so a case that expects a refusal can look for part of that message.
QString trgFailure(Session &s, const QString &sql, const QVariantList &params = {})
{
    return test::refusalOf([&] { s.execute(sql, params); });
}

// Parses an ISO text that carries milliseconds; the stamp cases compare down to the millisecond,
// so the format must keep them. A text Qt cannot parse gives an invalid QDateTime.
QDateTime trgAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The bound order is key, type, warehouse, date, effective date, number, state, with NoeVemakID
// fixed at 1.101 for every header written this way. header() and the refusal cases both bind in
// this order.
const QString kInsertHeader = QStringLiteral(
    "INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Shomareh, Vaziyat) "
    "VALUES (?, ?, ?, 1.101, ?, ?, ?, ?)");

// Each test gets a fresh data folder with the demo data, a session on it that already holds the
// test's own warehouses, and a fixed program clock the test moves by hand.
class DocumentTriggers : public ::testing::Test {
protected:
    // Warehouses of the test's own, so the demo's documents take no number of theirs.
    std::unique_ptr<Session> openWithWarehouses()
    {
        // The folder is opened here while the members are still being initialised, so folder has
        // to be declared before vemak.
        auto s = folder.open();
        // Adds warehouse 40.101 with code 41 and 41.101 with code 42; the number cases build their
        // series on these two codes.
        test::addTestWarehouses(*s, 2);
        // A three-digit code (123) that cannot fit a two-digit number, and a one-digit code (7)
        // that must be zero-padded to 07.
        s->execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (30.101, 123, N'سه رقمي'); "
                                  "INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (31.101, 7, N'يك رقمي')"));
        return s;
    }

    // Members are initialised in declaration order and destroyed in reverse, so the folder
    // outlives the session that vemak opens on it.
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Session> vemak = openWithWarehouses();
    // The stamp tests expect exactly this clock's instants, so the triggers must read the time
    // through it rather than from the system.
    os::FixedClock clock{trgAt("2026-03-01T10:00:00.000")};
    os::ScopedClock useClock{clock};

    // number and effective default to an invalid QVariant, bound as NULL; a NULL number is what
    // makes the trigger give the header one. The call reorders its arguments into kInsertHeader's
    // order.
    void header(const char *key, int type, const char *warehouse, const QVariant &date, const QVariant &number = {},
                int state = 1, const QVariant &effective = {})
    {
        vemak->execute(kInsertHeader, {decValue(key), type, decValue(warehouse), date, effective, number, state});
    }
    // Gives 0 when the header is absent or has no number, because an invalid QVariant converts to
    // 0.
    qint64 numberOf(const char *key)
    {
        return test::scalarOf(*vemak, QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {decValue(key)}).toLongLong();
    }
    // Counted before and after a refused insert to show the refusal left no header behind.
    qint64 headers()
    {
        return test::scalarOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong();
    }
};

// ------------------------------------------------------------------------------ stamps

struct StampCase {
    // Substituted into the SELECT and the UPDATE, so it must be a plain table name.
    const char *table;
    // The name of the table's key column, used in the WHERE of each statement built for that
    // table.
    const char *key;
    const char *insert;  // ?1 the key; the statement writes IDate and UDate of its own
    const char *change;  // an ordinary column's update, ?1 the key
};

// Every table keeping stamps is written three times: an insert carrying stamps of its own, an
// ordinary update, and an update of the stamps themselves. After each write IDate and UDate must
// match the fixed clock.
TEST_F(DocumentTriggers, StampsComeFromTheProgramClockWhateverTheStatementWrites)
{
    // The header, row and arrival notice numbered 9900.101 are only parents that the case rows
    // refer to; each case writes its own row under 9901.101, so the two never collide.
    header("9900.101", 1, "1.101", QStringLiteral("050101"));
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                  "VALUES (9900.101, 9900.101, 1.101, 5)"));
    vemak->execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat) "
                                  "VALUES (9900.101, 1, '050101', 1.101, 4)"));
    // Every insert supplies old IDate and UDate values. The expectations show both are replaced:
    // IDate with the clock and UDate with NULL.
    const StampCase cases[] = {
        {"aSanad", "SanadSN",
         "INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, Date, IDate, UDate) "
         "VALUES (?, 1, 1.101, '050101', '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aSanad SET Tozih = N'ويرايش' WHERE SanadSN = ?"},
        {"aRadifeSanad", "RadifeSanadSN",
         "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IDate, UDate) "
         "VALUES (?, 9900.101, 1.101, 3, '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aRadifeSanad SET MeghdareVaredeh = 4 WHERE RadifeSanadSN = ?"},
        {"aRialeSanad", "RialeSanadSN",
         "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, IDate, UDate) "
         "VALUES (?, 9900.101, 9900.101, 1000, '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aRialeSanad SET GheymateVaredeh = 2000 WHERE RialeSanadSN = ?"},
        {"aSanadeMali", "SanadeMaliSN",
         "INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarakoneshID, IDate, UDate) "
         "VALUES (?, 9900.101, 1, '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aSanadeMali SET TarakoneshID = 2 WHERE SanadeMaliSN = ?"},
        {"aBarnameh", "BarnamehSN",
         "INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, IDate, UDate) "
         "VALUES (?, 2, '050101', 1.101, '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aBarnameh SET Tozih = N'ويرايش' WHERE BarnamehSN = ?"},
        {"aRadifeBarnameh", "RadifeBarnamehSN",
         "INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, IDate, UDate) "
         "VALUES (?, 9900.101, 1.101, 8, '1999-01-01 00:00:00.000', '1999-01-02 00:00:00.000')",
         "UPDATE aRadifeBarnameh SET MeghdareVaredeh = 9 WHERE RadifeBarnamehSN = ?"},
    };
    for (const StampCase &c : cases) {
        SCOPED_TRACE(c.table);
        // The same key serves every table because each table has its own key column.
        const QVariant key = decValue("9901.101");
        // CONVERT style 121 yields the 23 characters yyyy-mm-dd hh:mi:ss.mmm, so the milliseconds
        // can be compared as text.
        const QString stamps = QStringLiteral("SELECT CONVERT(varchar(23), IDate, 121), CONVERT(varchar(23), UDate, 121) FROM %1 "
                                              "WHERE %2 = ?")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.key));
        auto read = [&] {
            const BatchResult r = vemak->execute(stamps, {key});
            return r.resultSets.last().rows.first();
        };
        // The clock is reset on every pass because the previous table's updates left it later.
        clock.set(trgAt("2026-03-01T10:00:00.000"));
        vemak->execute(QString::fromLatin1(c.insert), {key});
        auto row = read();
        EXPECT_EQ(row[0].toString(), QStringLiteral("2026-03-01 10:00:00.000"));
        // An insert leaves UDate NULL even though the statement wrote one.
        EXPECT_TRUE(row[1].isNull()) << row[1].toString().toStdString();

        // An instant with 250 milliseconds checks that the stamp keeps the fraction.
        clock.set(trgAt("2026-03-02T11:30:00.250"));
        vemak->execute(QString::fromLatin1(c.change), {key});
        row = read();
        // An update never touches IDate; it keeps the insert's instant.
        EXPECT_EQ(row[0].toString(), QStringLiteral("2026-03-01 10:00:00.000"));
        EXPECT_EQ(row[1].toString(), QStringLiteral("2026-03-02 11:30:00.250"));

        // A statement that writes the stamps themselves is an update like any other.
        clock.set(trgAt("2026-03-03T09:00:00.000"));
        // Writing the stamps directly is treated like any other change: IDate comes back to the
        // insert's instant and UDate takes the current clock.
        vemak->execute(QStringLiteral("UPDATE %1 SET IDate = '2000-01-01', UDate = '2000-01-01' WHERE %2 = ?")
                           .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.key)),
                       {key});
        row = read();
        EXPECT_EQ(row[0].toString(), QStringLiteral("2026-03-01 10:00:00.000"));
        EXPECT_EQ(row[1].toString(), QStringLiteral("2026-03-03 09:00:00.000"));
    }
}

// What the server keeps on a row itself (its header's copies, the mark of its being corrected)
// is no update of the row; a change of the row's own value is.
TEST_F(DocumentTriggers, AHeadersChangeOrTheCorrectionMarkDoesNotStampARow)
{
    // The header is inserted with state 1, so its row starts with SanadNahaee 0 and UDate NULL.
    header("9900.101", 1, "1.101", QStringLiteral("050101"));
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                  "VALUES (9900.101, 9900.101, 1.101, 5)"));
    // Reads the row's UDate as text; it is NULL as long as nothing counts as an update of the row.
    const auto rowStamp = [this] {
        return test::scalarOf(*vemak, QStringLiteral("SELECT CONVERT(varchar(23), UDate, 121) FROM aRadifeSanad "
                                                     "WHERE RadifeSanadSN = 9900.101"));
    };
    clock.set(trgAt("2026-03-05T08:00:00.000"));
    // Making the header final (Vaziyat 4) rewrites the row's copy SanadNahaee to 1, but the row
    // keeps UDate NULL while the header's own UDate takes the clock.
    vemak->execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 9900.101"));
    EXPECT_TRUE(rowStamp().isNull());
    EXPECT_EQ(test::scalarOf(*vemak, QStringLiteral("SELECT SanadNahaee FROM aRadifeSanad WHERE RadifeSanadSN = 9900.101")).toInt(), 1);
    EXPECT_EQ(test::scalarOf(*vemak, QStringLiteral("SELECT CONVERT(varchar(23), UDate, 121) FROM aSanad WHERE SanadSN = 9900.101"))
                  .toString(),
              QStringLiteral("2026-03-05 08:00:00.000"));
    // Setting the correction mark and clearing it again must both leave the row's UDate NULL.
    for (const char *mark : {"2", "NULL"}) {
        vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = %1 WHERE RadifeSanadSN = 9900.101").arg(QLatin1String(mark)));
        EXPECT_TRUE(rowStamp().isNull()) << mark;
    }
    clock.set(trgAt("2026-03-06T08:00:00.000"));
    // Only a change of the row's own quantity stamps it, with the instant set just before.
    vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 6 WHERE RadifeSanadSN = 9900.101"));
    EXPECT_EQ(rowStamp().toString(), QStringLiteral("2026-03-06 08:00:00.000"));
}

// ------------------------------------------------------------------------ revisions

// Each write of a document's header, rows, money or finance part gives it one more revision,
// the same values written again too; the stamps and the columns only the server writes give
// none, and a row moved to another document gives both one.
TEST_F(DocumentTriggers, EveryWriteOfADocumentGivesItANewRevision)
{
    // 9901.101 is where the row is moved later, so both documents' revisions are followed.
    header("9900.101", 1, "1.101", QStringLiteral("050101"));
    header("9901.101", 1, "1.101", QStringLiteral("050101"));
    // Takes the highest revision recorded for the document, 0 when there is none. The revision
    // rows outlive a deleted header, so its count can still be read after the last case.
    const auto revision = [this](const char *key) {
        return test::scalarOf(*vemak, QStringLiteral("SELECT ISNULL(MAX(Revision), 0) FROM aSanadRevision WHERE SanadID = ?"), {decValue(key)})
            .toLongLong();
    };
    // The cases run in order on shared state: the row, money and finance part each exist only from
    // the case that inserts them, and later deletes rely on where the move left them.
    const struct {
        const char *name;
        const char *statement;
        int first, second;  // the revisions 9900.101 and 9901.101 gain
    } cases[] = {
        {"a row inserted", "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (9900.101, 9900.101, 1.101, 5)", 1, 0},
        {"a row's quantity", "UPDATE aRadifeSanad SET MeghdareVaredeh = 6 WHERE RadifeSanadSN = 9900.101", 1, 0},
        {"the same quantity again", "UPDATE aRadifeSanad SET MeghdareVaredeh = 6 WHERE RadifeSanadSN = 9900.101", 1, 0},
        {"money inserted", "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (9900.101, 9900.101, 9900.101, 50)", 1, 0},
        {"money changed", "UPDATE aRialeSanad SET GheymateVaredeh = 60 WHERE RialeSanadSN = 9900.101", 1, 0},
        {"the finance part", "INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarakoneshID) VALUES (9900.101, 9900.101, 1)", 1, 0},
        {"the header's state", "UPDATE aSanad SET VaziyateMali = 2 WHERE SanadSN = 9900.101", 1, 0},
        {"the header's date (its rows' copies follow)", "UPDATE aSanad SET Date = '050102' WHERE SanadSN = 9900.101", 1, 0},
        {"the correction mark", "UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = 9900.101", 0, 0},
        {"the stamps", "UPDATE aRadifeSanad SET IDate = '2026-01-01', UDate = '2026-01-01' WHERE RadifeSanadSN = 9900.101", 0, 0},
        {"a row moved", "UPDATE aRadifeSanad SET SanadID = 9901.101 WHERE RadifeSanadSN = 9900.101", 1, 1},
        {"money deleted", "DELETE FROM aRialeSanad WHERE RialeSanadSN = 9900.101", 1, 0},
        {"a row deleted", "DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 9900.101", 0, 1},
        {"a header deleted with its finance part", "DELETE FROM aSanad WHERE SanadSN = 9900.101", 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is measured as a difference from the revisions read just before it, so the
        // cases add no totals to one another.
        const qint64 first = revision("9900.101"), second = revision("9901.101");
        // The money row still names 9900.101 after its row moves, so deleting it counts for
        // 9900.101. The deleted row by then belongs to 9901.101. The header's delete counts 2, one
        // for the header and one for the finance part that goes with it.
        vemak->execute(QString::fromLatin1(c.statement));
        EXPECT_EQ(revision("9900.101") - first, c.first);
        EXPECT_EQ(revision("9901.101") - second, c.second);
    }
}

// --------------------------------------------------------------------- the rows' copies

struct CopyCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char *name;
    // Run first in each pass; the later columns are what both rows must hold afterwards.
    const char *statement;  // changes header 9900.101, its row 9900.101 or moves the row
    // Expected SanadVemakID of both rows, compared as a decimal.
    const char *vemak;
    // Expected SanadNoeVemakID; kInsertHeader fixes the header's NoeVemakID at 1.101, which the
    // early cases expect.
    const char *noeVemak;
    // Expected SanadMoaserDate: the header's effective date, or its Date when the effective date
    // is NULL or empty.
    const char *moaserDate;
    // Expected SanadVaredeh: 1 for types 1 and 81, 0 for type 101 in these cases.
    int varedeh;
    // Expected SanadNahaee: 1 only while the header's Vaziyat is 4.
    int nahaee;
};

// The cases run in order on the same two rows, each starting from the state the previous case
// left.
TEST_F(DocumentTriggers, RowsCarryTheirHeadersFieldsThroughEveryChange)
{
    header("9900.101", 1, "1.101", QStringLiteral("050101"));
    // A second, final header of type 101 whose effective date differs from its Date; the last case
    // moves both rows under it.
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat) "
                                  "VALUES (9901.101, 101, 5.101, 3.101, '050301', '050305', 4)"));
    // Whatever the row's statement says about the copies, the header's fields are kept.
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, SanadVemakID, "
                                  "SanadNoeVemakID, SanadMoaserDate, SanadVaredeh, SanadNahaee) "
                                  "VALUES (9900.101, 9900.101, 1.101, 5, 9.101, 2.101, '991230', 0, 1)"));
    // A row inserted without copies; both rows are checked the same way, so a row that supplies
    // wrong copies ends like one that supplies none.
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                  "VALUES (9902.101, 9900.101, 2.101, 7)"));
    // Example: as inserted, MoaserDate is NULL, so the copy takes Date 050101; type 1 gives
    // varedeh 1 and state 1 gives nahaee 0. Emptying MoaserDate to '' falls back to Date just as
    // NULL does.
    const CopyCase cases[] = {
        {"as inserted", "SELECT 1", "1.101", "1.101", "050101", 1, 0},
        {"effective date set", "UPDATE aSanad SET MoaserDate = '050115' WHERE SanadSN = 9900.101", "1.101", "1.101", "050115",
         1, 0},
        {"effective date emptied", "UPDATE aSanad SET MoaserDate = '' WHERE SanadSN = 9900.101", "1.101", "1.101", "050101", 1,
         0},
        {"date moved", "UPDATE aSanad SET Date = '050102', MoaserDate = NULL WHERE SanadSN = 9900.101", "1.101", "1.101",
         "050102", 1, 0},
        {"made final", "UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 9900.101", "1.101", "1.101", "050102", 1, 1},
        {"issue type", "UPDATE aSanad SET TarakoneshID = 101 WHERE SanadSN = 9900.101", "1.101", "1.101", "050102", 0, 1},
        {"type 100 still brings in", "UPDATE aSanad SET TarakoneshID = 81 WHERE SanadSN = 9900.101", "1.101", "1.101",
         "050102", 1, 1},
        {"other warehouse and type", "UPDATE aSanad SET VemakID = 5.101, NoeVemakID = 2.101 WHERE SanadSN = 9900.101", "5.101",
         "2.101", "050102", 1, 1},
        {"copies written by a statement", "UPDATE aRadifeSanad SET SanadVemakID = 9.101, SanadNahaee = 0, SanadVaredeh = NULL WHERE SanadID = 9900.101",
         "5.101", "2.101", "050102", 1, 1},
        {"header's other field", "UPDATE aSanad SET Tozih = N'ويرايش', Vaziyat = 1 WHERE SanadSN = 9900.101", "5.101", "2.101",
         "050102", 1, 0},
        {"rows moved to another header", "UPDATE aRadifeSanad SET SanadID = 9901.101 WHERE SanadID = 9900.101", "5.101", "3.101", "050305", 0, 1},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Read as UTF-8 because some statements carry Persian text; the first case's SELECT 1
        // changes nothing.
        vemak->execute(QString::fromUtf8(c.statement));
        const BatchResult r = vemak->execute(QStringLiteral(
            "SELECT RadifeSanadSN, SanadVemakID, SanadNoeVemakID, SanadMoaserDate, SanadVaredeh, SanadNahaee FROM aRadifeSanad "
            "WHERE RadifeSanadSN IN (9900.101, 9902.101) ORDER BY RadifeSanadSN"));
        const ResultSet &rows = r.resultSets.last();
        // Both rows must still be there, even after they move to 9901.101.
        ASSERT_EQ(rows.rows.size(), 2);
        for (const auto &row : rows.rows) {
            // Compared as decimals so the stored number's representation does not matter.
            EXPECT_EQ(dbvalue::toDecimal(row[1]), dec(c.vemak));
            EXPECT_EQ(dbvalue::toDecimal(row[2]), dec(c.noeVemak));
            EXPECT_EQ(row[3].toString(), QString::fromLatin1(c.moaserDate));
            EXPECT_EQ(row[4].toInt(), c.varedeh);
            EXPECT_EQ(row[5].toInt(), c.nahaee);
        }
    }
}

// ------------------------------------------------------------------------------ numbers

struct NumberCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char *name;
    // The middle of the key; the loop wraps it in 98 and 01.
    const char *key;
    // The document type; another type starts another series.
    int type;
    // The warehouse, whose code takes the number's middle digits.
    const char *warehouse;
    // The header's Date; an invalid QVariant binds NULL, the no-date case.
    QVariant date;
    QVariant typed;       // the number the statement gives, if any
    qint64 expected;      // 0: refused
    const char *message;  // part of the refusal
};

// The cases run in order, and each series continues from the numbers the earlier cases left.
TEST_F(DocumentTriggers, AHeaderWithoutANumberGetsTheNextOfItsSeries)
{
    const QString d1399 = QStringLiteral("991230"), d1400 = QStringLiteral("000101"), d1405 = QStringLiteral("050922");
    // Numbers are year code, two-digit warehouse code and a six-digit serial: 1941000001 is 19,
    // 41, 000001. The cases show year 99 giving 19, 00 giving 20 and 05 giving 25. The typed 777
    // lies outside the series, so the next header still gets 2541000002. A typed 0 counts as no
    // number and continues after 2541000050. 2542999999 ends the series of code 42, so the next
    // untyped header is refused.
    const NumberCase cases[] = {
        {"1399: year code 19, warehouse 11", "1.1", 1, "40.101", d1399, {}, 1941000001, nullptr},
        {"the same series goes on", "2.1", 1, "40.101", QStringLiteral("990105"), {}, 1941000002, nullptr},
        {"1400 begins a series of its own", "3.1", 1, "40.101", d1400, {}, 2041000001, nullptr},
        {"1405", "4.1", 1, "40.101", d1405, {}, 2541000001, nullptr},
        {"another type, another series", "5.1", 101, "40.101", d1405, {}, 2541000001, nullptr},
        {"another warehouse, its own code", "6.1", 1, "41.101", d1405, {}, 2542000001, nullptr},
        {"a one-digit code is zero-padded", "7.1", 1, "31.101", d1405, {}, 2507000001, nullptr},
        {"a typed number is kept", "8.1", 1, "40.101", d1405, 777, 777, nullptr},
        {"a number outside the series leaves it alone", "9.1", 1, "40.101", d1405, {}, 2541000002, nullptr},
        {"a typed number inside the series", "10.1", 1, "40.101", d1405, 2541000050LL, 2541000050, nullptr},
        {"the series goes on after it", "11.1", 1, "40.101", d1405, 0, 2541000051, nullptr},
        {"1389 does not fit", "12.1", 1, "40.101", QStringLiteral("891229"), {}, 0, "1389"},
        {"no date", "13.1", 1, "40.101", {}, {}, 0, "تاريخ سند خالي است"},
        {"a malformed date", "14.1", 1, "40.101", QStringLiteral("051340"), {}, 0, "051340"},
        {"a three-digit code in two digits", "15.1", 1, "30.101", d1405, {}, 0, "كد انبار 123"},
        {"the last of a series", "16.1", 1, "41.101", d1405, 2542999999LL, 2542999999, nullptr},
        {"a full series", "17.1", 1, "41.101", d1405, {}, 0, "2542999999"},
        {"a typed number of a full series is still kept", "18.1", 1, "41.101", d1405, 15, 15, nullptr},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = headers();
        // Keys above the demo folder's own documents.
        const QByteArray k = "98" + QByteArray(c.key) + "01";
        // expected 0 marks a case that must be refused.
        if (c.expected) {
            header(k.constData(), c.type, c.warehouse, c.date, c.typed);
            EXPECT_EQ(numberOf(k.constData()), c.expected);
        } else {
            // The parameters are bound in kInsertHeader's order, with a NULL effective date and
            // state 1.
            const QString message = trgFailure(*vemak, kInsertHeader,
                                               {decValue(k.constData()), c.type, decValue(c.warehouse), c.date, QVariant(),
                                                c.typed, 1});
            // The refusal need only contain the case's text, such as the year, the bad date or the
            // warehouse code.
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
            // A refused header leaves no row behind, so the count is unchanged.
            EXPECT_EQ(headers(), before);
        }
    }
}

// Shown by SCOPED_TRACE when a case fails.
struct LengthCase {
    const char *name;
    // Run before the header; the cases edit the same preference row in turn, so the third deletes
    // it and the fourth inserts it again.
    const char *preference;  // the statement that sets LenVemakCode
    // The number expected for warehouse 40.101 (code 41) on 050922.
    qint64 expected;         // 0: refused
};

// The warehouse code's width in the number comes from the LenVemakCode preference. Width 3 gives
// 25|041|000001 = 25041000001; a NULL value or no row gives the default width of two.
TEST_F(DocumentTriggers, TheWarehouseCodeTakesTheLengthOfThePreference)
{
    // A width of 1 cannot hold code 41, and width 0 holds no code at all; both are refused.
    const LengthCase cases[] = {
        {"three digits", "UPDATE Preferences SET PrefInt1Value = 3 WHERE PreferenceKey = 'LenVemakCode'", 25041000001},
        {"no value: two", "UPDATE Preferences SET PrefInt1Value = NULL WHERE PreferenceKey = 'LenVemakCode'", 2541000001},
        {"no row: two", "DELETE FROM Preferences WHERE PreferenceKey = 'LenVemakCode'", 2541000001},
        {"one digit is too short for 41",
         "INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('LenVemakCode', 1)", 0},
        {"none at all", "UPDATE Preferences SET PrefInt1Value = 0 WHERE PreferenceKey = 'LenVemakCode'", 0},
    };
    // Numbers each case's key, 9901.101, 9902.101 and so on, so no two cases share a key.
    int n = 0;
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        vemak->execute(QString::fromLatin1(c.preference));
        // Clearing the warehouse's headers starts each case's series again at 000001, which the
        // expected numbers and the zero count on refusal both rely on.
        vemak->execute(QStringLiteral("DELETE FROM aSanad WHERE VemakID = 40.101"));
        const QByteArray key = QByteArray::number(9900 + ++n) + ".101";
        if (c.expected) {
            header(key.constData(), 1, "40.101", QStringLiteral("050922"));
            EXPECT_EQ(numberOf(key.constData()), c.expected);
        } else {
            const QString message = trgFailure(*vemak, kInsertHeader,
                                               {decValue(key.constData()), 1, decValue("40.101"), QStringLiteral("050922"),
                                                QVariant(), QVariant(), 1});
            // The refusal names warehouse code 41.
            EXPECT_TRUE(message.contains(QStringLiteral("كد انبار 41"))) << message.toStdString();
            // No header of the warehouse is left after the refusal.
            EXPECT_EQ(test::scalarOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 40.101")).toInt(), 0);
        }
    }
}

// ---------------------------------------------------------------- every writer, every folder

TEST_F(DocumentTriggers, ASessionOfAnotherDatabaseWritesThroughTheSameTriggers)
{
    // A session on the Common database that reaches the warehouse tables through the Vemak..
    // prefix.
    auto common = folder.open(QStringLiteral("Common"));
    // Warehouse 40.101 has no header yet, so this one gets the first number of its series. The
    // IDate the statement writes is replaced by the clock.
    common->execute(QStringLiteral("INSERT INTO Vemak..aSanad (SanadSN, TarakoneshID, VemakID, Date, IDate) "
                                   "VALUES (9950.101, 101, 40.101, '050922', '1999-01-01')"));
    // A type 101 header, so its row's SanadVaredeh copy is 0.
    common->execute(QStringLiteral("INSERT INTO Vemak..aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) "
                                   "VALUES (9950.101, 9950.101, 1.101, 2)"));
    // Read back through the warehouse session to show the other database's writes went through the
    // same triggers.
    const BatchResult r = vemak->execute(QStringLiteral(
        "SELECT s.Shomareh, CONVERT(varchar(23), s.IDate, 121), r.SanadVemakID, r.SanadVaredeh, r.SanadMoaserDate "
        "FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN WHERE s.SanadSN = 9950.101"));
    ASSERT_EQ(r.resultSets.last().rows.size(), 1);
    const auto &row = r.resultSets.last().rows.first();
    EXPECT_EQ(row[0].toLongLong(), 2541000001);
    EXPECT_EQ(row[1].toString(), QStringLiteral("2026-03-01 10:00:00.000"));
    EXPECT_EQ(dbvalue::toDecimal(row[2]), dec("40.101"));
    EXPECT_EQ(row[3].toInt(), 0);
    // The header's MoaserDate is NULL, so the row's copy takes its Date.
    EXPECT_EQ(row[4].toString(), QStringLiteral("050922"));
}

// A folder whose triggers are gone or older is upgraded when a session opens it, and gets
// them back with its data.
TEST_F(DocumentTriggers, AnUpgradedFolderGetsTheTriggersAgain)
{
    // Written before the triggers are damaged, so it takes 2541000001 and the header written after
    // reopening must continue at 002.
    header("9900.101", 1, "40.101", QStringLiteral("050101"));
    // The session is closed first, so the file is opened directly only while no session holds it.
    vemak.reset();
    {
        sqlite3 *db = nullptr;
        // Opens the existing file read-write without creating it, so a missing file fails the
        // assertion.
        ASSERT_EQ(sqlite3_open_v2(server::databaseFile(folder.path(), QStringLiteral("Vemak")).toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // An older folder's row trigger stamped the correction mark too.
        const char *sql = "DROP TRIGGER \"_vemak_ins_aSanad\"; DROP TRIGGER \"_vemak_copy_aSanad\"; "
                          "DROP TRIGGER \"_vemak_upd_aRadifeSanad\"; CREATE TRIGGER \"_vemak_upd_aRadifeSanad\" AFTER UPDATE OF "
                          "ESVaziyat ON aRadifeSanad BEGIN UPDATE aRadifeSanad SET UDate = '2000-01-01' WHERE rowid = NEW.rowid; END; "
                          "UPDATE _vemak_meta SET value = 'older' WHERE key = 'schema_hash'";
        // sqlite3_exec runs the statements in order and stops at the first that fails.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(db);
    }
    // Opening a session again is what upgrades the folder.
    vemak = folder.open();
    header("9901.101", 1, "40.101", QStringLiteral("050102"));
    // The number trigger is back and continues the series after 9900.101.
    EXPECT_EQ(numberOf("9901.101"), 2541000002);
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                  "VALUES (9900.101, 9900.101, 1.101, 5)"));
    // The copy trigger is back: making the header final sets the row's SanadNahaee.
    vemak->execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 9900.101"));
    EXPECT_EQ(test::scalarOf(*vemak, QStringLiteral("SELECT SanadNahaee FROM aRadifeSanad WHERE RadifeSanadSN = 9900.101")).toInt(), 1);
    // The row update trigger that came back does not stamp the correction mark, so UDate stays
    // NULL where the dropped one would have written a value.
    vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = 9900.101"));
    EXPECT_TRUE(test::scalarOf(*vemak, QStringLiteral("SELECT UDate FROM aRadifeSanad WHERE RadifeSanadSN = 9900.101")).isNull());
}

}  // namespace
