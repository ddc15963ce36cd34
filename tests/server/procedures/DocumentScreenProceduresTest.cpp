// The document screen's own procedures on the demo folder, called as the screen calls them:
// the rows view's delete and the permit look-up by number.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;

namespace {

// Turns decimal text such as "912.101" into the database's decimal value, which is the form the
// delete procedures below take their key in.
QVariant docKey(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

// Each test gets its own demo data folder and connection, and SetUp adds the same documents, rows
// and money value before every test.
class DocumentScreenProcedures : public ::testing::Test {
protected:
    void SetUp() override
    {
        vemak->OpenConnection();
        // Document 901.101 has Vaziyat 1 and 902.101 has Vaziyat 4; the delete test expects the
        // procedure to refuse rows of the second one, so this value decides which rows can go.
        vemak->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                      "(901.101, 104, 1.101, 1.101, '030215', 1), (902.101, 104, 1.101, 1.101, '030216', 4)"));
        // Rows 911.101 and 912.101 belong to document 901.101, and 921.101 belongs to 902.101.
        vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) VALUES "
                                      "(911.101, 901.101, 1.101, 5), (912.101, 901.101, 2.101, 7), (921.101, 902.101, 1.101, 3)"));
        // This money value hangs on row 912.101; the delete test checks that it disappears
        // together with that row.
        vemak->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh) VALUES "
                                      "(931.101, 901.101, 912.101, 1500)"));
    }
    qint64 count(const QString &sql) { return vemak->scalar(sql).toLongLong(); }

    // The folder is declared before the connection so it is constructed first, because the
    // connection's initializer reads folder.server().
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::unique_ptr<Connection> vemak =
        NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
};

TEST_F(DocumentScreenProcedures, ARowOfATemporaryDocumentGoesWithItsMoneyValuesAFinalOnesStays)
{
    // Cases run in order against shared data: the second 912.101 case comes after the first one
    // deleted it, so it expects the same message as the never-inserted 99.101.
    const struct {
        const char *row;
        const char *error;  // nullptr: deleted
    } cases[] = {
        {"912.101", nullptr},
        {"921.101", "سند نهايي شده است . نمي توان آنرا اصلاح كرد"},
        {"912.101", "ركورد جاري توسط كاربر ديگري حذف شده است"},
        {"99.101", "ركورد جاري توسط كاربر ديگري حذف شده است"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The row count is taken again on each pass, so every case checks only its own effect.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad"));
        if (c.error) {
            try {
                vemak->CallSP(QStringLiteral("Sp_aRadifeSanad_Delete"), {SpArg::in(docKey(c.row))});
                ADD_FAILURE() << "no error";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            // A refused delete must leave the row count unchanged.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")), before);
        } else {
            EXPECT_EQ(vemak->CallSP(QStringLiteral("Sp_aRadifeSanad_Delete"), {SpArg::in(docKey(c.row))}), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")), before - 1);
        }
    }
    // After the loop, the money value of 912.101 is gone and document 901.101 keeps only row
    // 911.101.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RialeSanadSN = 931.101")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 901.101")), 1);
}

// A reference row stays marked as being corrected while any correction's row names it: a
// return naming it does not hold the mark, the first of two corrections withdrawn leaves it,
// "sp_ChangeESVaziyat2" does not move it meanwhile, and the last one withdrawn unmarks it,
// by either delete procedure.
TEST_F(DocumentScreenProcedures, AReferenceRowStaysMarkedWhileACorrectionNamesItAndOnlyThen)
{
    // Documents 903.101 and 904.101 share TarakoneshID 81 and 905.101 has 4; the three rows
    // inserted next all name 921.101 as their reference.
    vemak->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                  "(903.101, 81, 1.101, 1.101, '030217', 1), (904.101, 81, 1.101, 1.101, '030217', 1), "
                                  "(905.101, 4, 1.101, 1.101, '030217', 1)"));
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MarjaRadifeSanadID) "
                                  "VALUES (941.101, 903.101, 1.101, 1, 921.101), (942.101, 904.101, 1.101, 1, 921.101), "
                                  "(943.101, 905.101, 1.101, 1, 921.101)"));
    // The mark is set directly, so the test can watch which deletes keep it and which clear it.
    vemak->Execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = 921.101"));
    const auto mark = [this] {
        // The value is read as text: "2" while marked, and an empty QString once unmarked.
        return dbvalue::toText(vemak->scalar(QStringLiteral("SELECT ESVaziyat FROM aRadifeSanad WHERE RadifeSanadSN = 921.101")));
    };
    const auto restore = [this](const char *row) {
        // This procedure gets the row number as Latin-1 text, not as the decimal key.
        vemak->CallSP(QStringLiteral("sp_ChangeESVaziyat2"), {SpArg::in(QString::fromLatin1(row)), SpArg::in(2), SpArg::in(1)});
    };
    vemak->CallSP(QStringLiteral("Sp_aRadifeSanad_Delete"), {SpArg::in(docKey("943.101"))});
    EXPECT_EQ(mark(), QStringLiteral("2")) << "a return's row is no correction";
    // This delete procedure takes the row key as a string, while Sp_aRadifeSanad_Delete takes a
    // decimal.
    vemak->CallSP(QStringLiteral("aRadifeSanad_Delete"), {SpArg::in(QStringLiteral("941.101"))});
    restore("921.101");
    EXPECT_EQ(mark(), QStringLiteral("2")) << "the other correction still names it";
    // Deleting the whole document 904.101 removes row 942.101, which is the last correction row
    // naming 921.101.
    vemak->CallSP(QStringLiteral("sp_Delete_Sanad"), {SpArg::in(docKey("904.101"))});
    EXPECT_EQ(mark(), QString());
    restore("921.101");
    EXPECT_EQ(mark(), QString());
}

TEST_F(DocumentScreenProcedures, APermitNumberIsAnsweredWithItsNumberStateWarehouseAndCounterparty)
{
    // Permit 1.101 gets a counterparty, so the first answer ends with a name, while the second
    // ends empty after its label.
    vemak->Execute(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = 3.101 WHERE MojavezSN = 1.101"));
    const struct {
        const char *typed;
        const char *answer;  // what comes back over the number
        const char *error;
    } cases[] = {
        {"30105001", "شماره مجوز: 30105001 - وضعيت: 4 - وماک: وماک مركزي كارخانه - طرف حساب: واحد خريد", nullptr},
        {" 530110001 ", "شماره مجوز: 530110001 - وضعيت: 1 - وماک: وماک مركزي كارخانه - طرف حساب: ", nullptr},
        {"777", nullptr, "مجوزي با شماره «777» يافت نشد"},
        {"12ab", nullptr, "شماره مجوز بايد عدد باشد"},
        {"1' OR '1'='1", nullptr, "شماره مجوز بايد عدد باشد"},
        {"", nullptr, "شماره مجوز بايد عدد باشد"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // info is passed in-out: the typed number goes in and the answer comes back in the same
        // string.
        QString info = QString::fromUtf8(c.typed);
        try {
            // Surrounding spaces are accepted; empty, mixed or quoted text gets the same
            // must-be-a-number error.
            EXPECT_EQ(vemak->CallSP(QStringLiteral("dbo.Sp_MojavezInfo"), {SpArg::inOut(info)}), 0);
            ASSERT_NE(c.answer, nullptr);
            EXPECT_EQ(info, QString::fromUtf8(c.answer));
        } catch (const DbError &e) {
            // If a case that expects an answer throws, the failure shows the database message.
            ASSERT_NE(c.error, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
    }
}

}  // namespace
