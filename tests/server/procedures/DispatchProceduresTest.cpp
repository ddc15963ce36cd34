// The dispatch register's procedures on a demo folder, called through the warehouse
// connection as the dispatch screen calls them: which documents the bulk insert adds for a
// filter (dates of either form and across 1399/1400, types, numbers, final only, each
// document once), its refusals, the numbering per warehouse and year with its two messages,
// and the refusal of a typed row for a document another dispatch carries.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Expected both as the message sp_SetShomarehErsal returns for a dispatch that already has a
// number, and as the refusal from sp_Insert_aErsal.
const QString kNumbered = QStringLiteral("براي اين ارسال قبلا شماره ثبت شده است");
// Returned by sp_SetShomarehErsal for a dispatch that has no rows.
const QString kNoDocuments = QStringLiteral("اين ارسال سندي ندارد");
// Raised when a row is typed for a document that another dispatch already carries.
const QString kCarriedElsewhere = QStringLiteral("اين سند قبلا در ارسال ديگري ثبت شده است");
// Passed to sp_Insert_aErsal as the sender; each inserted row must carry it in UserID_Name.
const QString kSender = QStringLiteral("7 - آزمون");

class DispatchProcedures : public ::testing::Test {
protected:
    // Warehouse 40.101 is used only by these tests. All documents get warehouse type 1.101 and
    // IUserId 1.
    void SetUp() override
    {
        // A warehouse of the tests' own, so the demo's documents stay out of the figures.
        db->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (40.101, 41, N'آزمون')"));
        // Final documents: receipts (1) and issues (104) on both sides of 1399/1400, and
        // a temporary one and one of another warehouse that no filter may take.
        const struct {
            const char *key;
            int type;
            qint64 number;
            const char *date;
            int state;
            const char *vemak;
        } documents[] = {
            {"9901.101", 1, 100, "991220", 4, "40.101"},   {"9902.101", 1, 101, "991229", 4, "40.101"},
            {"9903.101", 104, 102, "991230", 4, "40.101"}, {"9904.101", 1, 103, "000105", 4, "40.101"},
            {"9905.101", 104, 104, "000110", 4, "40.101"}, {"9906.101", 2, 105, "000110", 4, "40.101"},
            {"9907.101", 1, 106, "000110", 1, "40.101"},   {"9908.101", 1, 107, "000110", 4, "1.101"},
        };
        // The keys and the warehouse go in as decimals, and the six-digit dates as text.
        for (const auto &d : documents)
            db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, "
                                       "IUserId) VALUES (?, ?, ?, 1.101, ?, ?, ?, 1)"),
                        {decValue(d.key), d.type, decValue(d.vemak), d.number, QString::fromLatin1(d.date), d.state});
        // Two unnumbered, empty dispatches of warehouse 40.101, both dated 000112.
        addDispatch("9901.101", "000112");
        addDispatch("9902.101", "000112");
    }

    // A null number leaves the dispatch unnumbered, which numberOf reads as 0.
    void addDispatch(const char *key, const char *date, const char *vemak = "40.101", const QVariant &number = {})
    {
        db->Execute(QStringLiteral("INSERT INTO aErsal (ErsalId, VemakId, TarafeSanadId, ShomarehErsal, ErsalDate, ErsalTime, "
                                   "UserID_Name) VALUES (?, ?, 1.101, ?, ?, '10:00', N'1 - admin')"),
                    {decValue(key), decValue(vemak), number, QString::fromLatin1(date)});
    }
    // The warehouse is fixed at 40.101. The number range is inclusive, and the default of 0 to
    // 999999999999 admits every document number used here.
    void insertRows(const char *ersal, const QString &from, const QString &to, const QString &types, qint64 first = 0,
                    qint64 last = 999999999999)
    {
        db->CallSP(QStringLiteral("sp_Insert_aErsal"),
                   {SpArg::in(decValue(ersal)), SpArg::in(decValue("40.101")), SpArg::in(from), SpArg::in(to), SpArg::in(types),
                    SpArg::in(first), SpArg::in(last), SpArg::in(kSender)});
    }
    // The output starts as "<unset>", so a call that never sets it cannot be mistaken for the
    // empty message of success.
    QString number(const char *ersal, const char *date, const char *vemak = "40.101")
    {
        QString message = QStringLiteral("<unset>");
        db->CallSP(QStringLiteral("sp_SetShomarehErsal"),
                   {SpArg::in(decValue(ersal)), SpArg::in(QString::fromLatin1(date)), SpArg::in(decValue(vemak)), SpArg::out(message)});
        return message;
    }
    QStringList carried(const char *ersal)
    {
        QStringList keys;
        // The keys are ordered so they can be compared with the sorted expected lists.
        const Recordset rs = db->Execute(QStringLiteral("SELECT SanadId FROM aRadifeErsal WHERE ErsalId = ? ORDER BY SanadId"),
                                         {decValue(ersal)});
        for (const auto &row : rs.rows().rows)
            keys << dbvalue::toText(row.first());
        return keys;
    }
    qint64 numberOf(const char *ersal)
    {
        // ISNULL returns 0 for an unnumbered dispatch.
        return db->scalar(QStringLiteral("SELECT ISNULL(ShomarehErsal, 0) FROM aErsal WHERE ErsalId = ?"), {decValue(ersal)})
            .toLongLong();
    }
    // Returns the message of a DbError, or an empty string when the call succeeds.
    static QString refusal(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> db_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    // This alias lets the tests write db-> while db_ keeps ownership of the connection.
    Connection *db = db_.get();
};

TEST_F(DispatchProcedures, TheBulkInsertTakesTheFinalDocumentsTheFilterNames)
{
    // Each case is one filter applied to dispatch 9901.101. In the first case, 991225 to 14000106
    // with types 1 and 104 takes 9902 (991229), 9903 (991230) and 9904 (000105). It leaves 9901
    // (991220), which is too early, and 9905 (000110), which is too late.
    const struct {
        const char *from, *to, *types;
        qint64 first, last;
        QStringList expected;
    } cases[] = {
        // Both short forms, across the change of century.
        {"991225", "14000106", " 1 , 104", 0, 999999999999, {"9902.101", "9903.101", "9904.101"}},
        {"13991225", "000106", " 1 , 104", 0, 999999999999, {"9902.101", "9903.101", "9904.101"}},
        {"991201", "000131", " 1", 0, 999999999999, {"9901.101", "9902.101", "9904.101"}},
        {"991201", "000131", " 1 , 2 , 104", 0, 999999999999,
         {"9901.101", "9902.101", "9903.101", "9904.101", "9905.101", "9906.101"}},
        // Numbers by value, both ends included.
        {"991201", "000131", " 1 , 2 , 104", 101, 104, {"9902.101", "9903.101", "9904.101", "9905.101"}},
        {"000101", "000131", " 104", 0, 999999999999, {"9905.101"}},
        {"000111", "000131", " 1 , 104", 0, 999999999999, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " [" + c.types + "] " + std::to_string(c.first));
        // The dispatch is emptied before each case, so a case sees only what its own filter adds.
        db->Execute(QStringLiteral("DELETE FROM aRadifeErsal WHERE ErsalId = 9901.101"));
        insertRows("9901.101", QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.types), c.first,
                   c.last);
        EXPECT_EQ(carried("9901.101"), c.expected);
    }
    // Each row names the sender and copies the document's warehouse type and transaction type.
    insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1"));
    // The last loop case added nothing, so this insert adds 9901, 9902 and 9904 again. It leaves
    // exactly one row for 9902.101.
    const Recordset row = db->Execute(QStringLiteral("SELECT UserID_Name, NoeVemakId, TarakoneshID FROM aRadifeErsal "
                                                     "WHERE SanadId = 9902.101"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.rows().value(0, 0).toString(), kSender);
    EXPECT_EQ(dbvalue::toText(row.rows().value(0, 1)), QStringLiteral("1.101"));
    EXPECT_EQ(row.rows().value(0, 2).toInt(), 1);
}

TEST_F(DispatchProcedures, ADocumentGoesInOneDispatchAndASecondRunAddsNone)
{
    // Only 9904 qualifies: 9907 is temporary and 9908 belongs to warehouse 1.101.
    insertRows("9902.101", QStringLiteral("000101"), QStringLiteral("000131"), QStringLiteral(" 1"));
    EXPECT_EQ(carried("9902.101"), QStringList{QStringLiteral("9904.101")});
    // 9904 now sits in dispatch 9902.101, so this run takes only 9901 and 9902.
    insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1"));
    EXPECT_EQ(carried("9901.101"), (QStringList{QStringLiteral("9901.101"), QStringLiteral("9902.101")}))
        << "the document the other dispatch carries is skipped";
    // A repeated run adds no duplicates, so the two dispatches keep three rows between them.
    insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1"));
    EXPECT_EQ(carried("9901.101"), (QStringList{QStringLiteral("9901.101"), QStringLiteral("9902.101")}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeErsal WHERE ErsalId IN (9901.101, 9902.101)")).toInt(), 3);

    // A row typed for a carried document is refused with the register's words.
    const QString typed = refusal([&] {
        db->Execute(QStringLiteral("INSERT INTO aRadifeErsal (RadifeErsalId, ErsalId, SanadId) VALUES (9990.101, 9902.101, 9901.101)"));
    });
    EXPECT_EQ(typed, kCarriedElsewhere);
    // The refused insert left dispatch 9902.101's rows as they were.
    EXPECT_EQ(carried("9902.101"), QStringList{QStringLiteral("9904.101")});
}

TEST_F(DispatchProcedures, TheBulkInsertRefusesANumberedDispatchAndAMalformedTypeList)
{
    // Dispatch 9903.101 is numbered 5, which makes it refuse new rows.
    addDispatch("9903.101", "000112", "40.101", 5);
    EXPECT_EQ(refusal([&] { insertRows("9903.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1")); }),
              kNumbered);
    EXPECT_TRUE(carried("9903.101").isEmpty());
    // Only lists of the exact form " 1 , 104" are accepted: a leading blank, blank-comma-blank
    // separators, whole numbers and no trailing comma. Each form here breaks one of these.
    for (const char *list : {"", " ", "1,104", " 1 ,104", " 1 ; 104", " 1 , x", " 1) OR (1=1", " 1 , 104 ,", " 1.5"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(refusal([&] {
                      insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("000131"), QString::fromLatin1(list));
                  }),
                  QStringLiteral("فهرست تراكنشها صحيح نيست"));
    }
    // None of the refused calls added a row.
    EXPECT_TRUE(carried("9901.101").isEmpty());
    // Only the presence of a refusal is checked for a missing dispatch, not its message.
    EXPECT_FALSE(refusal([&] { insertRows("9999.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1")); })
                     .isEmpty())
        << "a dispatch that is not there";
}

TEST_F(DispatchProcedures, NumbersRunPerWarehouseAndYearAndANumberIsGivenOnce)
{
    // With no rows there is nothing to number, so the number stays 0.
    EXPECT_EQ(number("9901.101", "000112"), kNoDocuments);
    EXPECT_EQ(numberOf("9901.101"), 0);

    insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("991230"), QStringLiteral(" 1"));
    insertRows("9902.101", QStringLiteral("000101"), QStringLiteral("000131"), QStringLiteral(" 1"));
    // Earlier numbers: one of 1399 and one of another warehouse in 1400; neither counts.
    addDispatch("9903.101", "991130", "40.101", 7);
    // Dispatch 9903.101 holds number 7 in 1399, and this one holds number 9 in another warehouse.
    // So the first 1400 number for 40.101 is 1, and the next is 2.
    addDispatch("9904.101", "000102", "1.101", 9);
    EXPECT_EQ(number("9901.101", "000112"), QString());
    EXPECT_EQ(numberOf("9901.101"), 1);
    // The eight-digit form 14000112 counts in the same year as 000112.
    EXPECT_EQ(number("9902.101", "14000112"), QString()) << "the date in its eight-digit form";
    EXPECT_EQ(numberOf("9902.101"), 2);

    // Asking again returns kNumbered and keeps number 1.
    EXPECT_EQ(number("9901.101", "000112"), kNumbered);
    EXPECT_EQ(numberOf("9901.101"), 1);

    // The first dispatch of 1399 after the one numbered 7.
    addDispatch("9905.101", "991215");
    // This gives 9905.101 a row, so it can be numbered; 9906.101 is carried by no other dispatch.
    db->Execute(QStringLiteral("INSERT INTO aRadifeErsal (RadifeErsalId, ErsalId, SanadId) VALUES (9991.101, 9905.101, 9906.101)"));
    // In 1399 the highest number for warehouse 40.101 is 7, so this dispatch gets 8.
    EXPECT_EQ(number("9905.101", "991215"), QString());
    EXPECT_EQ(numberOf("9905.101"), 8);
}

TEST_F(DispatchProcedures, ADispatchGoesWithItsRows)
{
    insertRows("9901.101", QStringLiteral("991201"), QStringLiteral("000131"), QStringLiteral(" 1 , 104"));
    ASSERT_FALSE(carried("9901.101").isEmpty());
    // Deleting the dispatch must also remove its rows from aRadifeErsal.
    db->Execute(QStringLiteral("DELETE FROM aErsal WHERE ErsalId = 9901.101"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeErsal WHERE ErsalId = 9901.101")).toInt(), 0);
}

}  // namespace
