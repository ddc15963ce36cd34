// The procedures of the document header's commands on the demo folder, called with the
// arguments the screen passes: the stored state, the sending warehouse's issue number, the
// correction's reference, deleting a document, the duplicate-number count and the permit
// tests of a row.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;

namespace {

// The tests call the document header's stored procedures over a connection the fixture opens on a
// TestDataFolder made with the demo. Each one is judged by the return value, the OUTPUT argument,
// the thrown DbError message or the rows it leaves. Every test walks a table of cases under
// SCOPED_TRACE, so a failing expectation names its case, and some tests first add headers or rows
// with addHeader or plain statements. Keys go as decimals built from text by headerKey, and a null
// pointer there sends NULL. Cases within one test run in table order on the same data, so a later
// case may rest on what an earlier one wrote or deleted.
QVariant headerKey(const char *text)
{
    // Several calls pass this NULL together with DbType::Decimal, so the argument still carries a
    // type.
    return text ? dbvalue::fromDecimal(dec(text)) : QVariant();
}

class DocumentHeaderProcedures : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the connection already exists here and only needs
    // opening before the test body.
    void SetUp() override { vemak->OpenConnection(); }
    // Reads the first value of the answer as a 64-bit number; the tests take it before and after a
    // procedure call and compare the two.
    qint64 count(const QString &sql, const QVariantList &params = {}) { return vemak->scalar(sql, params).toLongLong(); }
    // Writes only these seven header columns; every other column takes the table's default, and a
    // null key argument stores NULL.
    void addHeader(const char *k, int type, const char *vemakKey, const char *noeVemak, qint64 number, const char *date,
                   int vaziyat)
    {
        vemak->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {headerKey(k), type, headerKey(vemakKey), headerKey(noeVemak), number, QString::fromLatin1(date), vaziyat});
    }

    // Members are built in declaration order, so the folder must stay above vemak, whose
    // initializer reads folder.server().
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::unique_ptr<Connection> vemak =
        NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
};

TEST_F(DocumentHeaderProcedures, TheStoredStateOfADocumentAndZeroForNone)
{
    // Two demo headers with their stored states 4 and 1, then a key with no header and the zero
    // key; both of those must answer 0 rather than fail.
    const std::pair<const char *, int> cases[] = {{"4.101", 4}, {"6.101", 1}, {"999.101", 0}, {"0.101", 0}};
    for (const auto &[k, state] : cases) {
        SCOPED_TRACE(k);
        // The return value CallSP hands back is the state itself.
        EXPECT_EQ(vemak->CallSP(QStringLiteral("sp_GetaSanadVaziyat"), {SpArg::in(headerKey(k))}), state);
    }
}

TEST_F(DocumentHeaderProcedures, TheSendingIssueNumberMustBeAFinalUnreceivedTransferIssue)
{
    // Issues of the production warehouse (code 15), raw materials (code 1), to another warehouse.
    addHeader("901.101", 105, "5.101", "1.101", 900001, "030210", 4);
    // The same kind of issue, left at state 1 against 4 for the other two.
    addHeader("902.101", 105, "5.101", "1.101", 900002, "030211", 1);
    addHeader("903.101", 105, "5.101", "1.101", 900003, "030212", 4);
    // A type 5 header of warehouse 1.101; the update below points it at warehouse 5.101, type
    // 1.101 and number '900003', so issue 900003 counts as received.
    addHeader("904.101", 5, "1.101", "1.101", 0, "030213", 1);
    vemak->Execute(QStringLiteral("UPDATE aSanad SET EDVemakID = 5.101, EDNoeVemakID = 1.101, Shomareh1 = '900003' "
                                  "WHERE SanadSN = 904.101"));
    // The expected results: 0 for the final unreceived 900001, 2 for the temporary 900002, and 3
    // for 900003, which 904.101 already names. It is 0 again when 904.101 itself is the caller.
    // Another year, another warehouse code, an unknown number or a non-numeric one gives 1.
    const struct {
        const char *number;
        int year;
        int vemakCode;
        const char *self;
        int result;
    } cases[] = {
        {"900001", 3, 15, nullptr, 0},   {"900002", 3, 15, nullptr, 2}, {"900003", 3, 15, nullptr, 3},
        {"900003", 3, 15, "904.101", 0}, {"900001", 4, 15, nullptr, 1}, {"900001", 3, 11, nullptr, 1},
        {"999999", 3, 15, nullptr, 1},   {"12ab", 3, 15, nullptr, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + std::to_string(c.year) + " " + std::to_string(c.vemakCode));
        // Starts at -1, a value no case expects, so a call that leaves the OUTPUT untouched fails.
        qint32 result = -1;
        // The arguments in the procedure's order are the number as text, the year, the warehouse
        // code, then 1 and 105 as given, the OUTPUT, and last the caller's own key. That key is
        // typed as decimal, so nullptr still goes as a decimal NULL.
        vemak->CallSP(QStringLiteral("sp_CheckShomareh"),
                      {SpArg::in(QString::fromLatin1(c.number)), SpArg::in(c.year), SpArg::in(c.vemakCode), SpArg::in(1),
                       SpArg::in(105), SpArg::out(result), SpArg::in(headerKey(c.self), DbType::Decimal)});
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(DocumentHeaderProcedures, ACorrectionsReferenceIsRefusedForEachReasonInTurn)
{
    // Each reference meets the first check that refuses it, and an empty message means it passed.
    // The same reference 4.101 is refused on its own but passes when 12.101, the correction that
    // names it, is the caller.
    const struct {
        const char *reference;
        int type;
        const char *self;
        const char *message;
    } cases[] = {
        // A product receipt of the production warehouse, seen from the central one.
        {"16.101", 181, nullptr, "سند مرجع متعلق به وماک ديگري است"},
        // A consumption issue: type 104 needs an allowance the central raw materials lack.
        {"9.101", 81, nullptr, "اصلاح اين نوع سند در اين وماک مجاز نيست"},
        // A purchase receipt (allowed) that receipt correction 12.101 already names.
        {"4.101", 181, nullptr, "براي سند مورد نظر سند اصلاحيه وجود دارد"},
        {"4.101", 181, "12.101", ""},
        // A purchase receipt nobody corrected; a production issue, whose type needs no allowance.
        {"5.101", 181, nullptr, ""},
        {"8.101", 81, nullptr, ""},
        {"999.101", 81, nullptr, "سند مرجع پيدا نشد"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        // Starts as "-" so an OUTPUT the procedure never sets cannot pass for the empty answer.
        QString message = QStringLiteral("-");
        // The third argument is the same 1.101 key for every case; the last is the caller's own
        // key as a typed decimal.
        vemak->CallSP(QStringLiteral("sp_CheckForEslah_116_3"),
                      {SpArg::in(headerKey(c.reference)), SpArg::in(c.type), SpArg::in(headerKey("1.101")), SpArg::out(message),
                       SpArg::in(headerKey(c.self), DbType::Decimal)});
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    // The allowance switched on lets the consumption issue through.
    vemak->Execute(QStringLiteral("UPDATE ATAllowEdit SET AllowEdit = 1 WHERE AtAllowEditSn = 2.101"));
    QString message = QStringLiteral("-");
    // This call leaves out the last argument, the caller's own key.
    vemak->CallSP(QStringLiteral("sp_CheckForEslah_116_3"),
                  {SpArg::in(headerKey("9.101")), SpArg::in(81), SpArg::in(headerKey("1.101")), SpArg::out(message)});
    EXPECT_EQ(message, QString());
}

TEST_F(DocumentHeaderProcedures, AReferenceGivesItsEffectiveDateAndCounterpartyOrZero)
{
    // 4.101 gets an effective date and 14.101 loses its own, so the cases cover both the effective
    // date and the fallback to Date.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '030105' WHERE SanadSN = 4.101"));
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = NULL WHERE SanadSN = 14.101"));
    // Read from the table, so the expected fallback is whatever Date the demo stores for 14.101.
    const QString dateOf14 = vemak->scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = 14.101")).toString();
    // For 4.101 the answer is its effective date 030105 with counterparty 5.101; for 14.101 it is
    // its plain Date with 0, the text of a zero Decimal.
    const struct {
        const char *reference;
        QString date;
        const char *counterparty;
    } cases[] = {{"4.101", QStringLiteral("030105"), "5.101"}, {"14.101", dateOf14, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        QString date;
        // Starts at -1 so an unset OUTPUT shows as a wrong counterparty rather than a lucky zero.
        Decimal counterparty(-1);
        // The reference goes as text here, unlike the decimal keys the other procedures take.
        vemak->CallSP(QStringLiteral("sp_GetSanadInfo_new"),
                      {SpArg::in(QString::fromLatin1(c.reference)), SpArg::out(date), SpArg::out(counterparty)});
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(counterparty.toString(), QString::fromLatin1(c.counterparty));
    }
    QString date;
    Decimal counterparty;
    // An unknown reference is not answered with empty values: the call throws DbError.
    EXPECT_THROW(vemak->CallSP(QStringLiteral("sp_GetSanadInfo_new"),
                               {SpArg::in(QStringLiteral("999.101")), SpArg::out(date), SpArg::out(counterparty)}),
                 DbError);
}

TEST_F(DocumentHeaderProcedures, DeletingADocumentTakesItsRowsAndFreesTheRowsItCorrected)
{
    // 901.101 is a plain temporary header that gets two rows below; 902.101 differs only by
    // VaziyateMali = 1.
    addHeader("901.101", 104, "1.101", "1.101", 0, "030215", 1);
    addHeader("902.101", 104, "1.101", "1.101", 0, "030215", 1);
    vemak->Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 902.101"));
    // A temporary issue correction of the demo's final consumption issue 7.101.
    addHeader("903.101", 81, "1.101", "1.101", 0, "030216", 1);
    // 903.101 rests on 8.101; its single row 931.101 names the first row of 8.101, which is marked
    // ESVaziyat 2.
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 8.101 WHERE SanadSN = 903.101"));
    // The first row of 8.101 by key; this one value is marked, named by 931.101 and checked again
    // after the deletes.
    const QVariant corrected = vemak->scalar(QStringLiteral("SELECT MIN(RadifeSanadSN) FROM aRadifeSanad WHERE SanadID = 8.101"));
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = ?"), {corrected});
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, MarjaRadifeSanadID) "
                                  "VALUES (911.101, 901.101, 1.101, 5, NULL), (912.101, 901.101, 2.101, 7, NULL), "
                                  "(931.101, 903.101, 1.101, 1, ?)"),
                   {corrected});
    // The order matters: 901.101 is deleted first and asked for again last, so the last case meets
    // a header already gone. 4.101 and 902.101 are each refused with their own message.
    const struct {
        const char *document;
        const char *error;  // nullptr: deleted
    } cases[] = {
        {"901.101", nullptr},
        {"4.101", "سند نهايي شده است . نمي توان آنرا اصلاح كرد"},
        {"902.101", "سند در اختيار مالي است . نمي توان آنرا حذف كرد"},
        {"903.101", nullptr},
        {"901.101", "ركورد جاري توسط كاربر ديگري حذف شده است"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        // Counted before the call, so each case is judged against the rows it started with.
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad"));
        const qint64 ownRows = count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {headerKey(c.document)});
        if (c.error) {
            try {
                vemak->CallSP(QStringLiteral("sp_Delete_Sanad"), {SpArg::in(headerKey(c.document))});
                // Reached only when the procedure returned instead of throwing.
                ADD_FAILURE() << "no error";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            // A refusal removes no row anywhere in the table.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")), rows);
        } else {
            vemak->CallSP(QStringLiteral("sp_Delete_Sanad"), {SpArg::in(headerKey(c.document))});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN = ?"), {headerKey(c.document)}), 0);
            // A delete takes exactly the document's own rows: two for 901.101, one for 903.101,
            // and nothing else.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")), rows - ownRows);
        }
    }
    // The row the withdrawn correction named is unmarked, as it was before the correction.
    EXPECT_TRUE(dbvalue::isNull(vemak->scalar(QStringLiteral("SELECT ESVaziyat FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {corrected})));
    // The refused headers are still there after the loop.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN IN (4.101, 902.101)")), 2);
}

// A document another document names is not deleted, and the refusal names the document that
// names it (its number) and the column, not a value that "does not exist".
TEST_F(DocumentHeaderProcedures, ADeleteRefusedForADocumentThatNamesItNamesThatDocument)
{
    // Each case links a fresh pair through one column. The referring header's number is the
    // referred one's plus 1, so a message with 7701 or 7703 would name the wrong document.
    const struct {
        const char *column;
        const char *referred, *referring;
        qint64 number;
    } cases[] = {
        {"ESSanadID", "904.101", "905.101", 7702},
        {"MarjaSanadID", "906.101", "907.101", 7704},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        addHeader(c.referred, 104, "1.101", "1.101", c.number - 1, "030215", 1);
        addHeader(c.referring, 104, "1.101", "1.101", c.number, "030216", 1);
        // A column name cannot be a bound parameter, so it is spliced into the statement text.
        vemak->Execute(QStringLiteral("UPDATE aSanad SET %1 = ? WHERE SanadSN = ?").arg(QLatin1String(c.column)),
                       {headerKey(c.referred), headerKey(c.referring)});
        // Stays empty when nothing is thrown, which fails the comparison below.
        QString message;
        try {
            vemak->CallSP(QStringLiteral("sp_Delete_Sanad"), {SpArg::in(headerKey(c.referred))});
        } catch (const DbError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QStringLiteral("اين ركورد در «اسناد وماک» استفاده شده است و حذف يا تغيير آن ممكن نيست؛ "
                                          "ركورد ارجاع دهنده: «اسناد وماک» شماره %1")
                               .arg(c.number));
        // The referred header survives the refusal.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN = ?"), {headerKey(c.referred)}), 1);
    }
}

TEST_F(DocumentHeaderProcedures, TheNumberCountLeavesOutTheGivenDocument)
{
    // Three headers share one number: 901.101 is warehouse 1.101 and type 104, 902.101 is
    // warehouse 5.101, and 903.101 is type 106.
    addHeader("901.101", 104, "1.101", "1.101", 3110999001, "030215", 1);
    addHeader("902.101", 104, "5.101", "1.101", 3110999001, "030215", 1);
    addHeader("903.101", 106, "1.101", "1.101", 3110999001, "030215", 1);
    // Counted in warehouse 1.101 with key 0 left out, type 104 finds 901.101 alone, since 902.101
    // belongs to another warehouse. Leaving out 901.101 itself gives 0, and type 106 finds
    // 903.101. Another number or a non-numeric one gives 0.
    const struct {
        const char *number;
        int type;
        const char *self;
        int found;
    } cases[] = {
        {"3110999001", 104, "0", 1}, {"3110999001", 104, "901.101", 0}, {"3110999001", 106, "0", 1},
        {"3110999002", 104, "0", 0}, {"31a", 104, "0", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.self);
        EXPECT_EQ(vemak->CallSP(QStringLiteral("sp_ShomarehSanadExists_1"),
                                {SpArg::in(headerKey("1.101")), SpArg::in(QString::fromLatin1(c.number)), SpArg::in(c.type),
                                 SpArg::in(headerKey(c.self))}),
                  c.found);
    }
}

TEST_F(DocumentHeaderProcedures, APermitIsRequiredWhereTheWarehouseSaysSoAndBoundsTypeTenRows)
{
    // Warehouse 1.101 demands a permit for types 104 and 105 but not for type 1; 5.101 demands
    // none for type 10.
    const struct {
        const char *vemakKey;
        int type;
        bool required;
    } required[] = {{"1.101", 104, true}, {"1.101", 105, true}, {"1.101", 1, false}, {"5.101", 10, false}};
    for (const auto &c : required) {
        SCOPED_TRACE(c.type);
        // Starts opposite to the expected answer, so an OUTPUT left unset fails.
        bool out = !c.required;
        vemak->CallSP(QStringLiteral("_Sp_MojavezChecking"),
                      {SpArg::in(headerKey(c.vemakKey)), SpArg::in(headerKey("1.101")), SpArg::in(c.type), SpArg::out(out)});
        EXPECT_EQ(out, c.required);
    }

    // Permit 950.101 of warehouse 5.101 for type 10 holds goods 1.101, with Tedad 8 and 5
    // approved; the cases show that 5, not 8, is the bound.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, Vaziat) "
                                  "VALUES (950.101, 950001, 5.101, 1.101, 10, '030101', 4)"));
    vemak->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) VALUES "
                                  "(950.101, 950.101, 1.101, 8, 5)"));
    // A stored type 10 header on the permit already holds 3 of goods 1.101, in row 952.101.
    addHeader("951.101", 10, "5.101", "1.101", 0, "030215", 1);
    vemak->Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 950.101 WHERE SanadSN = 951.101"));
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES "
                                  "(952.101, 951.101, 1.101, 3)"));
    // A new row of 2 makes 3 + 2 = 5 and is allowed; a new row of 3 makes 6 and is refused. Saving
    // row 952.101 again replaces its stored 3 instead of adding to it, so 5 passes and 6 does not.
    // Goods off the permit and a missing permit are refused, and type 1 is not bounded.
    const struct {
        const char *name;
        int type;
        const char *row;
        const char *kala;
        const char *quantity;
        const char *permit;
        bool allowed;
    } rows[] = {
        {"new row within", 10, nullptr, "1.101", "2", "950.101", true},
        {"new row beyond", 10, nullptr, "1.101", "3", "950.101", false},
        {"the stored row counted once", 10, "952.101", "1.101", "5", "950.101", true},
        {"the stored row beyond", 10, "952.101", "1.101", "6", "950.101", false},
        {"goods not on the permit", 10, nullptr, "2.101", "1", "950.101", false},
        {"no permit", 10, nullptr, "1.101", "1", nullptr, false},
        {"another type", 1, nullptr, "2.101", "100", nullptr, true},
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        bool out = !c.allowed;
        // The row key and the permit go as typed decimals so that nullptr sends a decimal NULL;
        // the quantity is a decimal built from its text.
        vemak->CallSP(QStringLiteral("Sp_AllowSaveRadifeSanad"),
                      {SpArg::in(headerKey("5.101")), SpArg::in(headerKey("1.101")), SpArg::in(c.type),
                       SpArg::in(headerKey(c.row), DbType::Decimal), SpArg::in(headerKey(c.kala)),
                       SpArg::in(headerKey(c.quantity)), SpArg::in(headerKey(c.permit), DbType::Decimal), SpArg::out(out)});
        EXPECT_EQ(out, c.allowed);
    }
}

}  // namespace

// The rows grid shows its master-data column only when the answer's first column is the
// current transaction, as the screen's plain statement reads it.
TEST_F(DocumentHeaderProcedures, OnlySalesAndExportIssuesAnswerThatTheirGoodsNeedTheSalesMaster)
{
    // 116 and 117 answer one row each; the others, 9999 included, answer no row.
    const struct {
        int tarakonesh;
        bool answered;
    } cases[] = {{116, true}, {117, true}, {1, false}, {105, false}, {106, false}, {18, false}, {9999, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tarakonesh);
        // The number is spliced into a plain exec statement rather than bound.
        const Recordset rs = vemak->Execute(QStringLiteral("exec CheckTarakoneshMaster %1").arg(c.tarakonesh));
        if (!c.answered) {
            EXPECT_EQ(rs.recordCount(), 0);
            continue;
        }
        // ASSERT stops the case before it reads a row that is not there.
        ASSERT_EQ(rs.recordCount(), 1);
        // The first column of the only row must be the transaction that was asked for.
        EXPECT_EQ(rs.rows().value(0, 0).toInt(), c.tarakonesh);
    }
}
