// The documents' insert procedures on real data folders, called as the data view calls an
// insert procedure (parameters by column name, the key handed back through its OUTPUT
// parameter): the header insert, the header that copies the open rows of what it rests on,
// the rows of a receipt from its arrival notice; and the writes of two programs at once,
// and of one killed in the middle of a copy.

#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/Clock.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "server/procedures/DocumentTestSupport.h"

#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

// The tests run the document insert procedures through a server Session on a TestDataFolder made
// with the demo and given test warehouses. They judge the procedures by the keys handed back, the
// rows read back and the refusal text. docInsert sends a SanadCall as one batch of named
// parameters and reads the key back from the OUTPUT variable; docStore seeds headers and rows
// directly; docRows turns a document's rows into CopiedRow text for whole-list comparisons. The
// fixture holds a fixed clock for its lifetime, so stored insert times are predictable. The
// two-program tests run registered child roles as separate programs, pass them the folder path and
// counts through environment variables, and step them with lines.
const QString kDuplicateNumber = QStringLiteral("شماره سند تكراري ميباشد");

// The first value of the answer as a 64-bit integer, used for counts and single numbers alike.
qint64 docCount(Session &s, const QString &sql, const QVariantList &params = {})
{
    return test::scalarOf(s, sql, params).toLongLong();
}

// A header as an insert procedure receives it; what is not set goes as NULL.
struct SanadCall {
    // The default is the placeholder for site .101, not a stored key.
    QVariant key = decValue("0.101");
    int type = 1;
    const char *vemak = "40.101";
    QString date = QStringLiteral("050922");
    // An invalid QVariant is sent as NULL, so the number, states and references are left out
    // unless a case sets them.
    QVariant number;
    QVariant state;
    QVariant finance;
    QVariant marja;
    QVariant mojavez;
    QVariant darkhast;
    // type and vemak are plain values that cannot hold NULL, so these flags send NULL in their
    // place.
    bool withoutType = false;
    bool withoutVemak = false;
    QVariant noeVemak = decValue("1.101");
    QVariant moaserDate;
};

// Calls the procedure as the data view does and returns the key it handed back.
QVariant docInsert(Session &s, const char *procedure, const SanadCall &c)
{
    // The twelve ? placeholders are bound in the order of the list below. @k carries the given key
    // in and the procedure's key out, and the final SELECT @k makes that key the batch's last
    // result set.
    const QString sql = QStringLiteral(
        "DECLARE @k decimal(18,3); SET @k = ?; "
        "EXEC %1 @SanadSN = @k OUTPUT, @TarakoneshID = ?, @VemakID = ?, @NoeVemakID = ?, @Date = ?, @MoaserDate = ?, @Shomareh = ?, "
        "@Vaziyat = ?, @VaziyateMali = ?, @MarjaSanadID = ?, @MojavezID = ?, @DarkhastID = ?, @IUserId = 2, "
        "@IDate = '1999-01-01'; SELECT @k")
                            .arg(QString::fromLatin1(procedure));
    const BatchResult r = s.execute(sql, {c.key, c.withoutType ? QVariant() : QVariant(c.type),
                                          c.withoutVemak ? QVariant() : decValue(c.vemak), c.noeVemak, c.date, c.moaserDate,
                                          c.number, c.state,
                                          c.finance, c.marja, c.mojavez, c.darkhast});
    // Last result set, first row, first column: the value of @k after the EXEC.
    return r.resultSets.last().rows.first().first();
}

// Wraps a Decimal as a database value so it can be bound as a parameter.
QVariant decimalValueOf(const Decimal &d)
{
    return dbvalue::fromDecimal(d);
}

// A row of a document as the screens leave it: its key, goods, quantity on its document's
// side and the reference row it names, if any.
struct DocRow {
    const char *key;
    const char *kala;
    const char *quantity;
    const char *marja = nullptr;
};

// Writes a header and its rows straight into the tables, with none of the procedures' checks;
// keys, goods, quantities and references are decimals built from text.
void docStore(Session &s, const char *key, int type, const char *vemak, const char *date, int state,
              std::initializer_list<DocRow> rows, const char *noeVemak = "1.101")
{
    s.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {decValue(key), type, decValue(vemak), decValue(noeVemak), QString::fromLatin1(date), state});
    // Types below 101 put the quantity in MeghdareVaredeh and the rest in MeghdareSadereh: types 1
    // and 81 fill the first, 101 and 106 the second.
    const QString column = type < 101 ? QStringLiteral("MeghdareVaredeh") : QStringLiteral("MeghdareSadereh");
    for (const DocRow &r : rows)
        s.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, %1, MarjaRadifeSanadID) "
                                 "VALUES (?, ?, ?, ?, ?)")
                      .arg(column),
                  {decValue(r.key), decValue(key), decValue(r.kala), decValue(r.quantity),
                   r.marja ? decValue(r.marja) : QVariant()});
}

// The rows of a document: goods, in, out, requested, and the source each names.
struct CopiedRow {
    // Every field is text, with NULL as "-", so whole lists compare with the defaulted == and a
    // mismatch prints through PrintTo.
    QString kala;
    QString in;
    QString out;
    QString requested;
    QString source;
    friend bool operator==(const CopiedRow &, const CopiedRow &) = default;
};

// Lets gtest print a CopiedRow when a list comparison fails.
void PrintTo(const CopiedRow &r, std::ostream *os)
{
    *os << '{' << r.kala.toStdString() << " in " << r.in.toStdString() << " out " << r.out.toStdString() << " requested "
        << r.requested.toStdString() << " from " << r.source.toStdString() << '}';
}

// A decimal shows through Decimal::toString and any other value as its text, so rows compare
// without float noise.
QString docText(const QVariant &v)
{
    if (dbvalue::isNull(v))
        return QStringLiteral("-");
    if (const auto d = dbvalue::toDecimal(v))
        return d->toString();
    return dbvalue::toText(v);
}

// The fifth column is the caller's source column, spliced into the text; ordering by RadifeSanadSN
// fixes the order the expected lists follow.
QList<CopiedRow> docRows(Session &s, const QVariant &sanad, const char *sourceColumn)
{
    const BatchResult r = s.execute(QStringLiteral("SELECT KalaID, MeghdareVaredeh, MeghdareSadereh, MeghdareDarkhasti, %1 "
                                                   "FROM aRadifeSanad WHERE SanadID = ? ORDER BY RadifeSanadSN")
                                        .arg(QString::fromLatin1(sourceColumn)),
                                    {sanad});
    QList<CopiedRow> rows;
    for (const auto &row : r.resultSets.last().rows)
        rows.append({docText(row[0]), docText(row[1]), docText(row[2]), docText(row[3]), docText(row[4])});
    return rows;
}

class DocumentProcedures : public ::testing::Test {
protected:
    DocumentProcedures() { server::registerServerObjects(); }

    // Warehouses of the test's own (codes 41 and up), so the demo's documents are not counted.
    std::unique_ptr<Session> openWithWarehouses()
    {
        auto s = folder.open();
        // The eight test warehouses are added to the freshly opened session before any test body
        // runs.
        test::addTestWarehouses(*s, 8);
        return s;
    }

    // These count the whole table, demo rows included, so the tests use them only as differences.
    qint64 headers() { return docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aSanad")); }
    qint64 rows() { return docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")); }

    TestDataFolder folder{TestDataFolder::WithDemo};
    // Opened during construction; folder is declared above it because members are built in
    // declaration order.
    std::unique_ptr<Session> vemak = openWithWarehouses();
    os::FixedClock clock{QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.000"), Qt::ISODateWithMs)};
    // Installs the fixed clock for the fixture's lifetime; it is declared after clock, which it
    // refers to.
    os::ScopedClock useClock{clock};
};

// ------------------------------------------------------------------ the header insert

struct HeaderCase {
    const char *name;
    SanadCall call;
    qint64 number;        // 0: refused
    const char *message;  // the refusal, whole
};

TEST_F(DocumentProcedures, TheHeaderInsertStoresATemporaryNumberedHeaderAndHandsItsKeyBack)
{
    // Each case starts from a default SanadCall and changes one field.
    SanadCall site102;
    site102.key = decValue("0.102");
    SanadCall typedKey;
    typedKey.key = decValue("8000.101");
    SanadCall typedNumber;
    typedNumber.number = 123;
    SanadCall finalGiven;
    finalGiven.state = 4;
    finalGiven.finance = 1;
    SanadCall noType;
    noType.withoutType = true;
    SanadCall noVemak;
    noVemak.withoutVemak = true;
    SanadCall duplicate;
    duplicate.number = 123;
    // What the screens refuse first, the server refuses too, writing nothing.
    SanadCall noNoeVemak;
    noNoeVemak.noeVemak = QVariant();
    SanadCall month13;
    month13.moaserDate = QStringLiteral("041301");
    SanadCall letters;
    letters.moaserDate = QStringLiteral("abc");
    SanadCall badDate;
    badDate.date = QStringLiteral("051231");  // Esfand has no 31st
    SanadCall negativeNumber;
    negativeNumber.number = -5;
    SanadCall negativeKey;
    negativeKey.key = decValue("-5");
    SanadCall effective;
    effective.moaserDate = QStringLiteral("050930");
    // The cases run in order on one folder. The placeholder cases take the series numbers
    // 2541000001 to 2541000005 in turn; the typed number 123 takes none, and no refused case uses
    // one up. duplicate is refused because typedNumber already stored 123, and the 0.102
    // placeholder draws from the same series as 0.101.
    const HeaderCase cases[] = {
        {"a new header's placeholder key", {}, 2541000001, nullptr},
        {"another site's placeholder", site102, 2541000002, nullptr},
        {"a typed key", typedKey, 2541000003, nullptr},
        {"a typed number", typedNumber, 123, nullptr},
        {"a header is born temporary, without finance", finalGiven, 2541000004, nullptr},
        {"no type", noType, 0, "نوع سند مشخص نشده است"},
        {"no warehouse", noVemak, 0, "وماک سند مشخص نشده است"},
        {"a number twice in one series", duplicate, 0, "شماره سند تكراري ميباشد"},
        {"no warehouse type", noNoeVemak, 0, "نوع وماک سند مشخص نشده است"},
        {"an effective date in month 13", month13, 0, "تاريخ سند «041301» درست نيست"},
        {"an effective date of letters", letters, 0, "تاريخ سند «abc» درست نيست"},
        {"a date of no day", badDate, 0, "تاريخ سند «051231» درست نيست"},
        {"a negative number", negativeNumber, 0, "شماره سند نادرست است: -5"},
        {"a negative key placeholder", negativeKey, 0, "كليد سند نادرست است: -5 (كليد منفي نمي شود)"},
        {"an effective date of a real day", effective, 2541000005, nullptr},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before each case, so a refusal must leave the count as it was.
        const qint64 before = headers();
        if (!c.number) {
            EXPECT_EQ(test::refusalOf([&] { docInsert(*vemak, "aSanad_Insert", c.call); }), QString::fromUtf8(c.message));
            EXPECT_EQ(headers(), before);
            continue;
        }
        // A placeholder (0.101) asks for the next serial of its site; a typed key is kept.
        const Decimal given = dbvalue::toDecimal(c.call.key).value_or(Decimal());
        const Decimal site = given - given.floor();
        Decimal expected = given;
        // Read from the same session just before the insert, so it sees the same largest key the
        // procedure does.
        if (given < Decimal(1))
            expected = dbvalue::toDecimal(test::scalarOf(*vemak, QStringLiteral("SELECT ISNULL(MAX(FLOOR(SanadSN)), 0) FROM aSanad "
                                                                           "WHERE SanadSN - FLOOR(SanadSN) = ?"),
                                                    {decimalValueOf(site)}))
                           .value_or(Decimal()) +
                       Decimal(1) + site;
        const QVariant key = docInsert(*vemak, "aSanad_Insert", c.call);
        EXPECT_EQ(dbvalue::toDecimal(key), expected);
        const BatchResult r = vemak->execute(QStringLiteral("SELECT Shomareh, Vaziyat, VaziyateMali, IUserId, "
                                                            "CONVERT(varchar(23), IDate, 121) FROM aSanad WHERE SanadSN = ?"),
                                             {key});
        ASSERT_EQ(r.resultSets.last().rows.size(), 1);
        const auto &row = r.resultSets.last().rows.first();
        // The number that was given or drawn; the state comes back 1 and finance NULL, even where
        // the call gave 4 and 1.
        EXPECT_EQ(row[0].toLongLong(), c.number);
        EXPECT_EQ(row[1].toInt(), 1);
        EXPECT_TRUE(row[2].isNull());
        // IUserId 2 as passed; IDate is the fixed clock's time, not the 1999 value in the batch.
        EXPECT_EQ(row[3].toInt(), 2);
        EXPECT_EQ(row[4].toString(), QStringLiteral("2026-03-01 10:00:00.000"));
        EXPECT_EQ(headers(), before + 1);
    }
}

// The data view's own statement meets the same refusal as the procedure: the unique index,
// in the server's words.
TEST_F(DocumentProcedures, ADuplicateNumberOfTheViewsOwnInsertIsRefusedInTheServersWords)
{
    // A plain INSERT, not the procedure, stores the first header with number 2541000007.
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, Date, Shomareh) "
                                  "VALUES (9000.101, 1, 40.101, '050101', 2541000007)"));
    const qint64 before = headers();
    EXPECT_EQ(test::refusalOf([&] {
                  vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, Date, Shomareh) "
                                                "VALUES (9001.101, 1, 40.101, '050102', 2541000007)"));
              }),
              kDuplicateNumber);
    // An insert and an update in one batch: the insert stands and only the update is refused.
    EXPECT_EQ(test::refusalOf([&] {
                  vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, Date) "
                                                "VALUES (9002.101, 1, 40.101, '050103'); "
                                                "UPDATE aSanad SET Shomareh = 2541000007 WHERE SanadSN = 9002.101"));
              }),
              kDuplicateNumber);
    EXPECT_EQ(headers(), before + 1);  // the second statement's header; its update was refused
    // Another type or warehouse is another series: the same number is no duplicate there.
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, Date, Shomareh) "
                                  "VALUES (9003.101, 101, 40.101, '050101', 2541000007), "
                                  "(9004.101, 1, 41.101, '050101', 2541000007)"));
}

// ------------------------------------------------------------------ the data view's store

struct ViewStoreCase {
    const char *name;
    const char *procedure;  // empty: the view's own INSERT
    int type;
    bool marja;             // rests on the reference document 9050.101
    int rows;               // rows the stored header has
};

// A new header as the header view stores it: the site fraction as its key until stored, the
// full key read back; numbered whichever way the view stores it, copied rows and all inside
// the view's own transaction.
TEST_F(DocumentProcedures, TheHeaderViewStoresANewHeaderAndGetsItsFullKeyBack)
{
    // Reference 9050.101 is a final type 101 header of warehouse 40.101 with two rows, for the
    // copying case.
    docStore(*vemak, "9050.101", 101, "40.101", "050101", 4, {{"9050.101", "1.101", "4"}, {"9051.101", "2.101", "6"}});
    // A datalib connection of its own, separate from the fixture's Session, drives RowStore.
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
    conn->OpenConnection();
    conn->setIdentifier(dec("0.101"));
    conn->setCreateSetSNTrigger(true);
    datalib::LookupResolver resolver(*conn);
    datalib::RowStore store(resolver);
    // The empty procedure makes RowStore use its own INSERT; only the copying case rests on
    // 9050.101 and gets its two rows.
    const ViewStoreCase cases[] = {
        {"the view's own statement", "", 1, false, 0},
        {"the header insert procedure", "aSanad_Insert", 1, false, 0},
        {"the copying insert procedure", "x_aSanad_Insert5_New", 81, true, 2},
    };
    qint64 number = 0;
    for (const ViewStoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The site's largest whole key, read before each insert; the expected key is one past it
        // with the .101 fraction.
        const Decimal lastOfSite =
            dbvalue::toDecimal(test::scalarOf(
                                   *vemak, QStringLiteral("SELECT MAX(FLOOR(SanadSN)) FROM aSanad WHERE SanadSN - FLOOR(SanadSN) = 0.101")))
                .value_or(Decimal());
        datalib::RowValues values{{u"SanadSN"_qs, decValue("0.101")},  {u"TarakoneshID"_qs, c.type},
                                  {u"VemakID"_qs, decValue("40.101")}, {u"NoeVemakID"_qs, decValue("1.101")},
                                  {u"Date"_qs, u"050922"_qs},          {u"Vaziyat"_qs, 1},
                                  {u"IUserId"_qs, 2},                  {u"MarjaSanadID"_qs, c.marja ? decValue("9050.101") : QVariant()}};
        const QVariant key = store.insert(QStringLiteral("aSanad"), QStringLiteral("SanadSN"), values,
                                          QString::fromLatin1(c.procedure));
        EXPECT_EQ(dbvalue::toDecimal(key), lastOfSite + Decimal(1) + dec("0.101"));
        EXPECT_EQ(docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {key}), c.rows);
        // Only the two type 1 cases are checked for a number, and they take 2541000001 and
        // 2541000002 in order.
        if (c.type == 1)
            EXPECT_EQ(docCount(*vemak, QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key}),
                      2541000001 + number++);
    }
    // A number the view's own statement repeats is refused in the server's words.
    EXPECT_EQ(test::refusalOf([&] {
                  // 2541000002 is the number the procedure case just stored, so the view's own
                  // INSERT meets the duplicate refusal.
                  store.insert(QStringLiteral("aSanad"), QStringLiteral("SanadSN"),
                               {{u"SanadSN"_qs, decValue("0.101")}, {u"TarakoneshID"_qs, 1}, {u"VemakID"_qs, decValue("40.101")},
                                {u"Date"_qs, u"050923"_qs}, {u"Shomareh"_qs, 2541000002LL}});
              }),
              kDuplicateNumber);
}

// ------------------------------------------------------------------ copies of a reference

struct ReferenceCase {
    const char *name;
    int referenceType;
    int type;
    bool quantified;  // the copy's quantity is the open one, else 0
    bool corrected;   // the reference rows are marked as being corrected
};

TEST_F(DocumentProcedures, ACopyOfAReferenceTakesItsOpenRows)
{
    // The corrections, 81 of a 101 and 181 of a 1, mark the reference rows they copy and the
    // returns do not. Only the issue-side return of a receipt copies with quantity 0.
    const ReferenceCase cases[] = {
        {"an issue correction of an issue", 101, 81, true, true},
        {"a receipt correction of a receipt", 1, 181, true, true},
        {"a receipt-side return of an issue", 106, 6, true, false},
        {"an issue-side return of a receipt", 1, 101, false, false},
    };
    int n = 0;
    for (const ReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a warehouse of its own: one case's stock is not another's.
        const QByteArray vemakKey = test::siteKey(40 + n);
        // A header and its first row share one key value in different tables, as do the other
        // document and its first row.
        const QByteArray ref = test::siteKey(9100 + 10 * n);
        const QByteArray r1 = test::siteKey(9100 + 10 * n);
        const QByteArray r2 = test::siteKey(9101 + 10 * n);
        const QByteArray r3 = test::siteKey(9102 + 10 * n);
        const QByteArray other = test::siteKey(9105 + 10 * n);
        const QByteArray taker3 = test::siteKey(9105 + 10 * n);
        const QByteArray taker2 = test::siteKey(9106 + 10 * n);
        ++n;
        // The reference rows hold 10, 5 and 3. With 3 of the third and 1 of the second taken
        // below, the open amounts are 10, 4 and 0, so two rows are copied.
        docStore(*vemak, ref.constData(), c.referenceType, vemakKey.constData(), "050101", 4,
                 {{r1.constData(), "1.101", "10"}, {r2.constData(), "2.101", "5"}, {r3.constData(), "3.101", "3"}});
        // A temporary document of the same kind took all of the third row and 1 of the second.
        docStore(*vemak, other.constData(), c.type, vemakKey.constData(), "050102", 1,
                 {{taker3.constData(), "3.101", "3", r3.constData()}, {taker2.constData(), "2.101", "1", r2.constData()}});
        const qint64 before = rows();
        SanadCall call;
        call.type = c.type;
        call.vemak = vemakKey.constData();
        call.date = QStringLiteral("050110");
        call.marja = decValue(ref.constData());
        const QVariant key = docInsert(*vemak, "x_aSanad_Insert5_New", call);
        // The open amounts 10 and 4 when quantified, else 0 for both.
        const QString q10 = c.quantified ? QStringLiteral("10") : QStringLiteral("0");
        const QString q4 = c.quantified ? QStringLiteral("4") : QStringLiteral("0");
        // Types below 101 carry the copy in the in column and the rest in out, matching docStore's
        // rule.
        const QList<CopiedRow> expected = c.type < 101
                                              ? QList<CopiedRow>{{u"1.101"_qs, q10, u"-"_qs, u"-"_qs, QString::fromLatin1(r1)},
                                                                 {u"2.101"_qs, q4, u"-"_qs, u"-"_qs, QString::fromLatin1(r2)}}
                                              : QList<CopiedRow>{{u"1.101"_qs, u"-"_qs, q10, u"-"_qs, QString::fromLatin1(r1)},
                                                                 {u"2.101"_qs, u"-"_qs, q4, u"-"_qs, QString::fromLatin1(r2)}};
        EXPECT_EQ(docRows(*vemak, key, "MarjaRadifeSanadID"), expected);
        EXPECT_EQ(rows(), before + 2);
        // The copies carry their header's fields like every row.
        EXPECT_EQ(docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ? AND SanadVemakID = ? "
                                                  "AND SanadMoaserDate = '050110' AND SanadNahaee = 0 AND SanadVaredeh = ?"),
                           {key, decValue(vemakKey.constData()), c.type < 101 ? 1 : 0}),
                  2);
        const BatchResult marks = vemak->execute(
            QStringLiteral("SELECT ESVaziyat FROM aRadifeSanad WHERE SanadID = ? ORDER BY RadifeSanadSN"), {decValue(ref.constData())});
        const auto &m = marks.resultSets.last().rows;
        ASSERT_EQ(m.size(), 3);
        // A NULL mark reads as 0: corrections expect 2, returns expect none.
        EXPECT_EQ(m[0][0].isNull() ? 0 : m[0][0].toInt(), c.corrected ? 2 : 0);
        EXPECT_EQ(m[1][0].isNull() ? 0 : m[1][0].toInt(), c.corrected ? 2 : 0);
        EXPECT_TRUE(m[2][0].isNull());  // not copied: nothing was open on it
    }
}

struct RefusedReferenceCase {
    const char *name;
    const char *reference;
    const char *message;
};

TEST_F(DocumentProcedures, AReferenceOutsideTheWarehouseOrNotFinalIsRefused)
{
    // 9200.101 is final but belongs to warehouse 41.101; 9201.101 is in the call's warehouse,
    // 40.101, but at state 1.
    docStore(*vemak, "9200.101", 101, "41.101", "050101", 4, {{"9200.101", "1.101", "4"}});
    docStore(*vemak, "9201.101", 101, "40.101", "050101", 1, {{"9201.101", "1.101", "4"}});
    const RefusedReferenceCase cases[] = {
        {"another warehouse's document", "9200.101", "سند مرجع از وماک ديگري است"},
        {"a temporary document", "9201.101", "سند مرجع نهايي نشده است"},
        {"no such document", "9299.101", "سند مرجع پيدا نشد"},
    };
    for (const RefusedReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = headers();
        SanadCall call;
        call.type = 81;
        call.marja = decValue(c.reference);
        // The call's warehouse is the default 40.101 in every case.
        EXPECT_EQ(test::refusalOf([&] { docInsert(*vemak, "x_aSanad_Insert5_New", call); }), QString::fromUtf8(c.message));
        EXPECT_EQ(headers(), before);
    }
}

struct ShortageCase {
    const char *name;
    const char *issueDate;
    int issueState;
    const char *issueNoeVemak;
    bool refused;
};

// A receipt correction takes goods out: it is refused whole when a goods item's stock
// (final receipts less every issue, final or not, of the warehouse and type in the year up
// to the correction's day, or up to a later day of the year) is short of what it would take.
TEST_F(DocumentProcedures, AReceiptCorrectionShortOfStockIsRefusedWhole)
{
    // The refusal must name goods 1.101 by its description.
    const QString goods = test::scalarOf(*vemak, QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 1.101")).toString();
    const ShortageCase cases[] = {
        {"a final issue this year", "050201", 4, "1.101", true},
        {"a temporary issue this year", "050201", 1, "1.101", true},
        {"an issue after the correction's day, which the correction would leave short", "050401", 4, "1.101", true},
        {"an issue of the year after", "060101", 4, "1.101", false},
        {"an issue of the year before", "041201", 4, "1.101", false},
        {"an issue of another warehouse type", "050201", 4, "2.101", false},
    };
    int n = 0;
    for (const ShortageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray vemakKey = test::siteKey(40 + n);
        const QByteArray receipt = test::siteKey(9300 + 10 * n);
        const QByteArray issue = test::siteKey(9305 + 10 * n);
        ++n;
        docStore(*vemak, receipt.constData(), 1, vemakKey.constData(), "050101", 4,
                 {{receipt.constData(), "1.101", "10"}, {QByteArray(receipt).replace(".101", ".102").constData(), "2.101", "5"}});
        // An issue of 8 of goods 1.101, against the receipt's 10.
        docStore(*vemak, issue.constData(), 101, vemakKey.constData(), c.issueDate, c.issueState,
                 {{issue.constData(), "1.101", "8"}}, c.issueNoeVemak);
        const qint64 headersBefore = headers();
        const qint64 rowsBefore = rows();
        SanadCall call;
        call.type = 181;
        call.vemak = vemakKey.constData();
        call.date = QStringLiteral("050301");
        call.marja = decValue(receipt.constData());
        // Correcting the whole receipt on day 050301 would take back 10 of goods 1.101. Where the
        // issue counts, stock is 10 - 8 = 2, which is short of 10, and the message gives that 2.
        const QString message = test::refusalOf([&] { docInsert(*vemak, "x_aSanad_Insert5_New", call); });
        if (c.refused) {
            EXPECT_TRUE(message.contains(goods)) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("موجودي 2"))) << message.toStdString();
            EXPECT_EQ(headers(), headersBefore);
            EXPECT_EQ(rows(), rowsBefore);
            // A refusal leaves no reference row marked either.
            EXPECT_EQ(docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ? AND ESVaziyat IS NOT NULL"),
                               {decValue(receipt.constData())}),
                      0);
        } else {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(headers(), headersBefore + 1);
            // Both receipt rows are copied when nothing counts against them.
            EXPECT_EQ(rows(), rowsBefore + 2);
        }
    }
}

// ------------------------------------------------------------------ copies of a permit or request

struct RequestedCase {
    const char *name;
    int type;
    bool permit;  // else the request
    QList<CopiedRow> expected;
};

TEST_F(DocumentProcedures, ACopyOfAPermitOrRequestTakesItsOpenRowsThatAreNotClosed)
{
    // Permit 9400.101 has goods 1.101 with 8 of 10 approved, 2.101 closed by Res1f 1, and 3.101
    // and 4.101 with nothing approved. Request 9400.101 has 1.101 at 7, 2.101 closed, and 3.101 at
    // 3.
    vemak->execute(QStringLiteral(
        "INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, Vaziat) "
        "VALUES (9400.101, 94001, 40.101, 1.101, 104, '050101', 4); "
        "INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib, Res1f) VALUES "
        "(9400.101, 9400.101, 1.101, 10, 8, 0), (9401.101, 9400.101, 2.101, 5, NULL, 1), "
        "(9402.101, 9400.101, 3.101, 4, NULL, NULL), (9403.101, 9400.101, 4.101, 6, NULL, NULL); "
        "INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, FVemakID, NoeVemakID, Date, Vaziat) "
        "VALUES (9400.101, 94002, 40.101, 1.101, '050101', 4); "
        "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad, Res1f) VALUES "
        "(9400.101, 9400.101, 1.101, 7, 0), (9401.101, 9400.101, 2.101, 2, 1), (9402.101, 9400.101, 3.101, 3, NULL)"));
    // Issued already: all of the permit's third row, 2 of its fourth, 1 of the request's third.
    docStore(*vemak, "9400.101", 104, "40.101", "050102", 4, {{"9400.101", "3.101", "4"}, {"9401.101", "4.101", "2"}});
    vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET MojavezHaID = 9402.101 WHERE RadifeSanadSN = 9400.101; "
                                  "UPDATE aRadifeSanad SET MojavezHaID = 9403.101 WHERE RadifeSanadSN = 9401.101"));
    // A temporary type 106 header takes 1 of the request's third row, which shows that temporary
    // takings count as well.
    docStore(*vemak, "9401.101", 106, "40.101", "050102", 1, {{"9402.101", "3.101", "1"}});
    vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET DarkhastHaID = 9402.101 WHERE RadifeSanadSN = 9402.101"));
    // The permit gives its approved 8 for goods 1.101 and 6 - 2 = 4 for 4.101; 3.101 has nothing
    // left and 2.101 is closed. The request gives 7 for 1.101 and 3 - 1 = 2 for 3.101. Issues show
    // 0 out with the amount as requested, while the type 10 receipt also shows it in.
    const RequestedCase cases[] = {
        {"an issue on a permit", 104, true,
         {{u"1.101"_qs, u"-"_qs, u"0"_qs, u"8"_qs, u"9400.101"_qs}, {u"4.101"_qs, u"-"_qs, u"0"_qs, u"4"_qs, u"9403.101"_qs}}},
        {"a receipt on a permit", 10, true,
         {{u"1.101"_qs, u"8"_qs, u"-"_qs, u"8"_qs, u"9400.101"_qs}, {u"4.101"_qs, u"4"_qs, u"-"_qs, u"4"_qs, u"9403.101"_qs}}},
        {"an issue on a request", 106, false,
         {{u"1.101"_qs, u"-"_qs, u"0"_qs, u"7"_qs, u"9400.101"_qs}, {u"3.101"_qs, u"-"_qs, u"0"_qs, u"2"_qs, u"9402.101"_qs}}},
    };
    for (const RequestedCase &c : cases) {
        SCOPED_TRACE(c.name);
        SanadCall call;
        call.type = c.type;
        (c.permit ? call.mojavez : call.darkhast) = decValue("9400.101");
        // Each case sets only one of mojavez and darkhast, both with key 9400.101.
        const QVariant key = docInsert(*vemak, "x_aSanad_Insert5_New", call);
        EXPECT_EQ(docRows(*vemak, key, c.permit ? "MojavezHaID" : "DarkhastHaID"), c.expected);
        // The copies take nothing from one another: each document asks anew.
        vemak->execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = ?"), {key});
    }
    // A reference comes first: a document resting on a reference and a permit copies the
    // reference's rows.
    docStore(*vemak, "9410.101", 1, "40.101", "050101", 4, {{"9410.101", "5.101", "3"}});
    // 9410.101 is a final receipt of 3 of goods 5.101. The issue resting on it and on the permit
    // gets only that row, with 0 out and no requested amount.
    SanadCall both;
    both.type = 101;
    both.marja = decValue("9410.101");
    both.mojavez = decValue("9400.101");
    const QVariant key = docInsert(*vemak, "x_aSanad_Insert5_New", both);
    EXPECT_EQ(docRows(*vemak, key, "MarjaRadifeSanadID"),
              (QList<CopiedRow>{{u"5.101"_qs, u"-"_qs, u"0"_qs, u"-"_qs, u"9410.101"_qs}}));
}

// ------------------------------------------------------------------ rows of a notice

struct NoticeCase {
    const char *name;
    const char *sanad;
    const char *notice;
    const char *message;  // nullptr: stored
    QList<CopiedRow> expected;
};

TEST_F(DocumentProcedures, AReceiptTakesTheOpenRowsOfAFinalNoticeOnce)
{
    // Among the notices, 9500.101 is final in 40.101 with 10, 4 and 6 of three goods, 9501.101 is
    // temporary, and 9502.101 belongs to 41.101.
    vemak->execute(QStringLiteral(
        "INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat) VALUES "
        "(9500.101, 1, '050101', 40.101, 4), (9501.101, 2, '050101', 40.101, 1), (9502.101, 3, '050101', 41.101, 4); "
        "INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) VALUES "
        "(9500.101, 9500.101, 1.101, 10), (9501.101, 9500.101, 2.101, 4), (9502.101, 9500.101, 3.101, 6), "
        "(9503.101, 9501.101, 1.101, 1), (9504.101, 9502.101, 1.101, 1)"));
    // Received already: 3 of the first row, all of the third; a corrected receipt's 4 of the
    // second no longer count.
    docStore(*vemak, "9500.101", 1, "40.101", "050102", 4, {{"9500.101", "1.101", "3"}, {"9501.101", "3.101", "6"}});
    docStore(*vemak, "9501.101", 1, "40.101", "050102", 4, {{"9502.101", "2.101", "4"}});
    vemak->execute(QStringLiteral("UPDATE aRadifeSanad SET RadifeBarnamehID = 9500.101 WHERE RadifeSanadSN = 9500.101; "
                                  "UPDATE aRadifeSanad SET RadifeBarnamehID = 9502.101 WHERE RadifeSanadSN = 9501.101; "
                                  "UPDATE aRadifeSanad SET RadifeBarnamehID = 9501.101, ESVaziyat = 2 WHERE RadifeSanadSN = 9502.101"));
    // The empty temporary receipt that takes the notice's rows.
    docStore(*vemak, "9510.101", 1, "40.101", "050103", 1, {});
    // The open amounts are 10 - 3 = 7 and 4, and the third row is fully received. The same two
    // rows are expected after every case on 9510.101, so a second call adds nothing and the
    // refusals leave them as they are.
    const QList<CopiedRow> rowsOfNotice{{u"1.101"_qs, u"7"_qs, u"-"_qs, u"-"_qs, u"9500.101"_qs},
                                        {u"2.101"_qs, u"4"_qs, u"-"_qs, u"-"_qs, u"9501.101"_qs}};
    const NoticeCase cases[] = {
        {"a final notice of the warehouse", "9510.101", "9500.101", nullptr, rowsOfNotice},
        {"asked again: nothing more", "9510.101", "9500.101", nullptr, rowsOfNotice},
        {"a temporary notice", "9510.101", "9501.101", "اطلاعيه ورود نهايي نشده است", rowsOfNotice},
        {"another warehouse's notice", "9510.101", "9502.101", "اطلاعيه ورود از وماک ديگري است", rowsOfNotice},
        {"no such notice", "9510.101", "9599.101", "اطلاعيه ورود پيدا نشد", rowsOfNotice},
        {"no such document", "9599.101", "9500.101", "سند پيدا نشد؛ رديفهاي اطلاعيه ورود ثبت نشد", {}},
    };
    for (const NoticeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The sanad and notice keys go as text; the notice and the third argument, 2, are InOut,
        // and the copied rows must carry IUserId 2 as checked after the loop.
        QList<ProcArg> args{{DbType::Text, ParamDirection::In, QString::fromLatin1(c.sanad)},
                            {DbType::Text, ParamDirection::InOut, QString::fromLatin1(c.notice)},
                            {DbType::Int32, ParamDirection::InOut, 2}};
        // A call that succeeds must give an empty refusal text, which is what the cases with no
        // message expect.
        const QString message = test::refusalOf([&] { vemak->call(QStringLiteral("sp_InsertRadifeSanadForBarnemeh_1"), args); });
        EXPECT_EQ(message, c.message ? QString::fromUtf8(c.message) : QString());
        EXPECT_EQ(docRows(*vemak, decValue(c.sanad), "RadifeBarnamehID"), c.expected);
    }
    // The two copied rows carry the user and the receipt's header fields.
    EXPECT_EQ(docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 9510.101 AND IUserId = 2 "
                                              "AND SanadVaredeh = 1 AND SanadVemakID = 40.101")),
              2);
}

// ------------------------------------------------------------------ two programs at once

const char *const kDocFolderVariable = "VEMAK_DOCUMENT_FOLDER";
const char *const kDocCountVariable = "VEMAK_DOCUMENT_COUNT";
const char kHeaderWriterRole[] = "document-header-writer";
const char kCopyWriterRole[] = "document-copy-writer";
const char kReadThenWriteRole[] = "document-read-then-write";

// Prints the reason to stderr and gives the role's exit code, 1.
int docChildFailed(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
}

std::unique_ptr<Session> docChildSession()
{
    // Each child is a program of its own, so it registers the server objects itself.
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kDocFolderVariable), QStringLiteral("Vemak"));
    // Waits up to 30000 ms for the other writer's lock instead of failing at once on a busy
    // database.
    s->setBusyTimeout(30000);
    return s;
}

// Headers without a number, one call each, once the test says "go".
int headerWriterRole()
{
    auto s = docChildSession();
    const int calls = qEnvironmentVariableIntValue(kDocCountVariable);
    test::tellParent("ready");
    // Nothing is written before the parent sends go, so both children are open and waiting before
    // either one writes.
    if (test::readParentLine() != "go")
        return docChildFailed("expected go");
    for (int i = 0; i < calls; ++i)
        docInsert(*s, "aSanad_Insert", SanadCall{});
    test::tellParent("done");
    return 0;
}
const test::ChildRoleRegistration kHeaderWriter(kHeaderWriterRole, headerWriterRole);

TEST_F(DocumentProcedures, TwoProgramsInsertingHeadersAtOnceGetDistinctNumbers)
{
    constexpr int kEach = 150;
    // The headers of 40.101 before the children run.
    const qint64 before = docCount(*vemak, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 40.101"));
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kDocFolderVariable), folder.path());
    env.insert(QString::fromLatin1(kDocCountVariable), QString::number(kEach));
    test::LineChild first(QString::fromLatin1(kHeaderWriterRole), env);
    test::LineChild second(QString::fromLatin1(kHeaderWriterRole), env);
    // An empty answer means the child never reached ready, and its output is shown.
    ASSERT_FALSE(first.waitFor(QStringLiteral("ready")).isEmpty()) << first.output();
    ASSERT_FALSE(second.waitFor(QStringLiteral("ready")).isEmpty()) << second.output();
    first.send(QStringLiteral("go"));
    second.send(QStringLiteral("go"));
    EXPECT_TRUE(first.finish()) << first.output();
    EXPECT_TRUE(second.finish()) << second.output();
    const BatchResult r = vemak->execute(QStringLiteral("SELECT Shomareh FROM aSanad WHERE VemakID = 40.101"));
    QSet<qint64> numbers;
    for (const auto &row : r.resultSets.last().rows)
        numbers.insert(row[0].toLongLong());
    EXPECT_EQ(r.resultSets.last().rows.size(), before + 2 * kEach);
    EXPECT_EQ(numbers.size(), before + 2 * kEach);
    // The series starts at 2541000001, as the header test shows. So 300 distinct numbers that
    // include 2541000300 and not 2541000301 must be exactly 2541000001 to 2541000300, with no
    // number twice and none skipped.
    EXPECT_TRUE(numbers.contains(2541000000 + 2 * kEach));
    EXPECT_FALSE(numbers.contains(2541000000 + 2 * kEach + 1));
}

// Reads the series' last number in a transaction of its own, then writes a header in it:
// the transaction's start waits for the test's writer, so what it reads is the writer's
// commit, and its number follows.
int readThenWriteRole()
{
    auto s = docChildSession();
    test::tellParent("ready");
    if (test::readParentLine() != "go")
        return docChildFailed("expected go");
    // The read, the insert and the read-back are one transaction, so the insert's number follows
    // the number read.
    s->begin();
    const qint64 read = docCount(*s, QStringLiteral("SELECT ISNULL(MAX(Shomareh), 0) FROM aSanad WHERE VemakID = 40.101"));
    const QVariant key = docInsert(*s, "aSanad_Insert", SanadCall{});
    const qint64 written = docCount(*s, QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key});
    s->commit();
    // Reports both numbers on one line for the parent to compare.
    test::tellParent("read " + std::to_string(read) + " wrote " + std::to_string(written));
    return 0;
}
const test::ChildRoleRegistration kReadThenWrite(kReadThenWriteRole, readThenWriteRole);

TEST_F(DocumentProcedures, ASecondWriterWaitsAndReadsTheFirstsCommit)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kDocFolderVariable), folder.path());
    test::LineChild child(QString::fromLatin1(kReadThenWriteRole), env);
    ASSERT_FALSE(child.waitFor(QStringLiteral("ready")).isEmpty()) << child.output();
    vemak->begin();
    // The 40.101 series is still empty at this point.
    const qint64 read = docCount(*vemak, QStringLiteral("SELECT ISNULL(MAX(Shomareh), 0) FROM aSanad WHERE VemakID = 40.101"));
    EXPECT_EQ(read, 0);
    child.send(QStringLiteral("go"));
    // Inside the parent's open transaction, this insert draws 2541000001 and holds the write lock
    // until the commit.
    docInsert(*vemak, "aSanad_Insert", SanadCall{});
    // The child's transaction cannot begin while this one holds the write lock.
    EXPECT_TRUE(child.waitFor(QStringLiteral("read"), 300).isEmpty());
    vemak->commit();
    // The child sees the committed 2541000001 and draws the next number.
    EXPECT_EQ(child.waitFor(QStringLiteral("read")), QStringLiteral("read 2541000001 wrote 2541000002"));
    EXPECT_TRUE(child.finish()) << child.output();
}

// ------------------------------------------------------------------ killed in the middle

constexpr int kReferenceRows = 3000;
const char *const kDocKillAtVariable = "VEMAK_DOCUMENT_KILL_AT";

// Copies the big reference into an issue correction. With a row count given, it tells the
// test when that many rows are in and waits there, inside the copy's transaction, for the
// kill.
int copyWriterRole()
{
    auto s = docChildSession();
    // An unset variable reads as 0, so no hook is installed and the copy runs to the end.
    const int stopAt = qEnvironmentVariableIntValue(kDocKillAtVariable);
    // Lives on this function's stack for the whole copy, so the pointer the hook receives stays
    // valid.
    struct Counter {
        int rows = 0;
        int stopAt = 0;
    } counter{0, stopAt};
    if (stopAt > 0)
        sqlite3_update_hook(
            s->handle(),
            [](void *p, int op, const char *, const char *table, sqlite3_int64) {
                auto *c = static_cast<Counter *>(p);
                // Counts only inserts into aRadifeSanad on this connection, so the header's own
                // insert is not counted.
                if (op == SQLITE_INSERT && qstrcmp(table, "aRadifeSanad") == 0 && ++c->rows == c->stopAt) {
                    test::tellParent("copying");
                    test::readParentLine();  // never answered: the test kills this program here
                }
            },
            &counter);
    SanadCall call;
    call.type = 81;
    call.date = QStringLiteral("050201");
    call.marja = decValue("9600.101");
    docInsert(*s, "x_aSanad_Insert5_New", call);
    test::tellParent("stored");
    return 0;
}
const test::ChildRoleRegistration kCopyWriter(kCopyWriterRole, copyWriterRole);

TEST_F(DocumentProcedures, ACopyKilledHalfwayLeavesNothingAndOneLetFinishLeavesItWhole)
{
    // Reference 9600.101 is a final type 101 header of 40.101.
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) "
                                  "VALUES (9600.101, 101, 40.101, 1.101, '050101', 4)"));
    sqlite3 *db = vemak->handle();
    // One statement straight on the sqlite handle writes the 3000 rows. Row i gets key (100000 +
    // i).101, goods (i % 5 + 1).101 and quantity i % 7 + 1, so i = 1 gives key 100001.101, goods
    // 2.101 and quantity 2.
    ASSERT_EQ(sqlite3_exec(db,
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) "
                                          "SELECT CAST((100000 + i) || '.101' AS REAL), 9600.101, CAST((i % 5 + 1) || '.101' AS REAL), i % 7 + 1 "
                                          "FROM n")
                               .arg(kReferenceRows)
                               .toUtf8()
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closes the fixture's session, so each check below opens its own.
    vemak.reset();
    // Checks that the file passes integrity_check and that the correction headers, their rows and
    // the marked reference rows come to the given counts.
    const auto check = [&](qint64 headersOf81, qint64 rowsOf81) {
        auto s = folder.open();
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(s->handle(), "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "ok");
        sqlite3_finalize(stmt);
        EXPECT_EQ(docCount(*s, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = 81 AND VemakID = 40.101")),
                  headersOf81);
        EXPECT_EQ(docCount(*s, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r JOIN aSanad h ON h.SanadSN = r.SanadID "
                                              "WHERE h.TarakoneshID = 81 AND h.VemakID = 40.101")),
                  rowsOf81);
        EXPECT_EQ(docCount(*s, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 9600.101 AND ESVaziyat = 2")),
                  rowsOf81);
    };
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kDocFolderVariable), folder.path());
    {
        QProcessEnvironment killed = env;
        // The child stops after 1500 of the 3000 copied rows, inside the copy's transaction.
        killed.insert(QString::fromLatin1(kDocKillAtVariable), QString::number(kReferenceRows / 2));
        test::LineChild child(QString::fromLatin1(kCopyWriterRole), killed);
        ASSERT_FALSE(child.waitFor(QStringLiteral("copying"), 60000).isEmpty()) << child.output();
    }  // the child is killed (SIGKILL) as it goes
    // Nothing of the killed copy remains: no header, no row and no mark.
    check(0, 0);
    test::LineChild child(QString::fromLatin1(kCopyWriterRole), env);
    ASSERT_FALSE(child.waitFor(QStringLiteral("stored"), 60000).isEmpty()) << child.output();
    EXPECT_TRUE(child.finish()) << child.output();
    // The copy left to finish stores one header and all 3000 rows, and marks all 3000 reference
    // rows.
    check(1, kReferenceRows);
}

}  // namespace
