// The permit and request records on real data folders, called through the warehouse
// connection as the stage screens call them: the guard of the stage changes, the numbers,
// the goods copied from what a record follows, the request type a permit follows, the stock
// check before approval, the sales-goods rule, the price and goods-group functions, the
// permits a document may still draw on, and the screens' SQL texts that read them.

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/FieldSpec.h"
#include "platform/os/Clock.h"
#include "DocumentTestSupport.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <thread>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Opens a connection to the folder's server on the database "Vemak" as user kuzprogrammer with an
// empty password. OpenConnection is called before returning, so every caller gets a connection
// that is already open.
std::unique_ptr<Connection> openWarehouse(const TestDataFolder &folder)
{
    auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
    c->OpenConnection();
    return c;
}

using vemak::test::refusalOf;

// Builds the decimal key "<serial>.101". For example, 101 gives 101.101 and 999 gives 999.101.
// Every record, row and grant the tests insert is keyed this way, so a serial picks out one test
// row.
QVariant permitKey(int serial)
{
    const QByteArray text = QByteArray::number(serial) + ".101";
    return decValue(text.constData());
}

// The tests' own warehouse 40.101, so the demo's documents and permits never meet theirs.
constexpr const char *kTestVemak = "40.101";

// Each test gets its own demo data folder and a connection to it. The members are initialised in
// declaration order: folder, then vemak_ opened on it, then the raw vemak pointer taken from
// vemak_. Reordering them would open a connection on a folder not yet built.
class PermitProcedures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Warehouse 40.101 (code 41, active) must exist before any record or document helper runs,
        // because each of them hard-codes FVemakID/VemakID 40.101.
        vemak->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) "
                                      "VALUES (40.101, 41, N'وماک آزمون مجوز', 0.101, 1)"));
    }

    // A record of the tests' warehouse, type 1.101 and consumption issues (104).
    void record(const QVariant &key, qint64 state, bool request, const QVariant &preparer, const QVariant &date = u8("040510"),
                const QVariant &number = QVariant())
    {
        // Every record is fixed to warehouse 40.101, type 1.101, transaction 104 and party 1.101.
        // DalilEbtal is preset to a prior reason, so a test can see whether a void or return
        // overwrites it. OR_Mojavez is 1 for a request and NULL for a permit. MojavezNo stays NULL
        // unless a number is passed.
        vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, "
                                      "TanzimKonandehID, DalilEbtal, Vaziat, OR_Mojavez, TarafeSanadID) "
                                      "VALUES (?, ?, 40.101, 1.101, 104, ?, ?, N'دليل قبلي', ?, ?, 1.101)"),
                       {key, number, date, preparer, state, request ? QVariant(1) : QVariant()});
    }

    void permitRow(const QVariant &key, const QVariant &header, const char *kala, int approved, const QVariant &closed = QVariant())
    {
        // The key and the header are separate, so several rows can hang under one record. The
        // goods group is always 1.101. Tedad and TedadTasvib both take the same approved quantity.
        // A NULL closed leaves Res1f NULL, which the tests read as an open row.
        vemak->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Res1f) "
                                      "VALUES (?, ?, 1.101, ?, ?, ?, ?)"),
                       {key, header, decValue(kala), approved, approved, closed});
    }

    // A document of the tests' warehouse as the document screen stores it, and its goods rows.
    void document(const char *key, int type, const char *date, int vaziyat)
    {
        // Shomareh comes from m_number after it is incremented, so the first document of a test is
        // numbered 1400000001 and each later one is one higher. The date is bound as text, as the
        // document screen stores it.
        vemak->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, IUserId) "
                                      "VALUES (?, ?, 40.101, 1.101, ?, ?, ?, 1)"),
                       {decValue(key), type, ++m_number, QString::fromLatin1(date), vaziyat});
    }
    void documentRow(const char *key, const char *sanad, const char *kala, const QVariant &in, const QVariant &out,
                     const QVariant &mojavezHa = QVariant())
    {
        // in and out go to MeghdareVaredeh and MeghdareSadereh; a NULL QVariant leaves that side
        // empty. mojavezHa links an issued row to the permit row it draws on, which is how the
        // open-permit views see what has been issued.
        vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                      "MojavezHaID, IUserId) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                       {decValue(key), decValue(sanad), decValue(kala), in, out, mojavezHa});
    }

    // Runs the text on the test connection and returns its single value.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return vemak->scalar(sql, params); }

    TestDataFolder folder{TestDataFolder::WithDemo};
    // Needs folder to be built already, which its position after folder guarantees.
    std::unique_ptr<Connection> vemak_ = openWarehouse(folder);
    Connection *vemak = vemak_.get();
    // The starting document number; each call to document() takes the next one.
    qint64 m_number = 1400000000;
};

// ------------------------------------------------------------------ the guard

const QString kStalePermit = u8("وضعيت اين مجوز توسط كاربر ديگري تغيير كرده است");
// These refusal texts are compared exactly, both with what refusalOf returns and with the
// connection's lastError. A change to a stored message must be made here too.
const QString kStaleRequest = u8("وضعيت اين درخواست توسط كاربر ديگري تغيير كرده است");
const QString kIllegal = u8("اين تغيير وضعيت مجاز نيست");
const QString kNoFlag = u8("شما مجاز به اين تغيير وضعيت نيستيد");
const QString kNoRowsPermit = u8("اين مجوز رديف ندارد");
const QString kNoRowsRequest = u8("اين درخواست رديف ندارد");
const QString kUnknown = u8("مجوز مورد نظر وجود ندارد");
const QString kNotApprovedPermit = u8("اين مجوز هنوز تصويب نشده است");
const QString kNotApprovedRequest = u8("اين درخواست هنوز تصويب نشده است");

// Selects which of the three procedures a case calls: the stage change, the return to preparation,
// or the closing of a row.
enum class Call { Change, Back, Close };

// Users of the grants: 11 prepares, 12 confirms, 13 approves; 14 holds every flag on a
// switched-off grant, 15 every flag for transfers (105) only.
class PermitGuard : public PermitProcedures {
protected:
    // Each grant sets one of three flags: DarkhastKonandeh (prepare), TaeedKonandeh (confirm) and
    // TasvibKonandeh (approve). Grant 93.101 holds all three flags but has Disabled = 1. Grant
    // 94.101 holds all three for transaction 105 only, so it gives nothing on the 104 records that
    // record() makes.
    void SetUp() override
    {
        PermitProcedures::SetUp();
        vemak->Execute(QStringLiteral(
            "INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, DarkhastKonandeh, "
            "TaeedKonandeh, TasvibKonandeh, Disabled, res2f) VALUES "
            "(90.101, 11, 1.101, 40.101, 1.101, 104, 1, 0, 0, 0, 0), (91.101, 12, 2.101, 40.101, 1.101, 104, 0, 1, 0, 0, 0), "
            "(92.101, 13, 3.101, 40.101, 1.101, 104, 0, 0, 1, 0, 0), (93.101, 14, 1.101, 40.101, 1.101, 104, 1, 1, 1, 1, 0), "
            "(94.101, 15, 1.101, 40.101, 1.101, 105, 1, 1, 1, 0, 0)"));
    }
};

TEST_F(PermitGuard, EveryMoveOfTheWorkflowAndEveryRefusal)
{
    // A NULL value, standing for the ID columns that a case expects to stay empty.
    const QVariant none;
    const struct {
        const char *name;
        Call call;
        qint64 from;
        bool request;
        bool rows;
        int preparer;
        int user;
        // Only a void (6) adds the reason argument; see the switch below.
        int to;        // Change: the new state
        int shown;     // Change: the state the screen shows
        QVariant reason;
        QString message;  // empty: done
        // The Vaziat expected after the call. Every refused case expects the state it started in.
        qint64 after;
        // The expected TaeedKonandehID, TasvibKonandehID and DalilEbtal. The prior reason stays
        // unless a void or a return succeeds.
        QVariant confirmer, approver, dalil;
        // Whether the single row's Res1f is expected to read 1 after the call.
        bool rowClosed;
    } cases[] = {
        {"send: the preparer with the prepare flag", Call::Change, 0, false, true, 11, 11, 1, 0, none, {}, 1, none, none, u8("دليل قبلي"), false},
        {"send: a request", Call::Change, 0, true, true, 11, 11, 1, 0, none, {}, 1, none, none, u8("دليل قبلي"), false},
        {"send: not the preparer", Call::Change, 0, false, true, 15, 11, 1, 0, none, kNoFlag, 0, none, none, u8("دليل قبلي"), false},
        {"send: the preparer without the flag", Call::Change, 0, false, true, 12, 12, 1, 0, none, kNoFlag, 0, none, none, u8("دليل قبلي"), false},
        {"send: a switched-off grant", Call::Change, 0, false, true, 14, 14, 1, 0, none, kNoFlag, 0, none, none, u8("دليل قبلي"), false},
        {"send: no rows", Call::Change, 0, false, false, 11, 11, 1, 0, none, kNoRowsPermit, 0, none, none, u8("دليل قبلي"), false},
        {"send: a request without rows", Call::Change, 0, true, false, 11, 11, 1, 0, none, kNoRowsRequest, 0, none, none, u8("دليل قبلي"), false},
        {"confirm", Call::Change, 1, false, true, 11, 12, 2, 1, none, {}, 2, 12, none, u8("دليل قبلي"), false},
        {"confirm: the approver alone", Call::Change, 1, false, true, 11, 13, 2, 1, none, kNoFlag, 1, none, none, u8("دليل قبلي"), false},
        {"confirm: no rows", Call::Change, 1, false, false, 11, 12, 2, 1, none, kNoRowsPermit, 1, none, none, u8("دليل قبلي"), false},
        {"approve from sent", Call::Change, 1, false, true, 11, 13, 4, 1, none, {}, 4, none, 13, u8("دليل قبلي"), false},
        {"approve from confirmed", Call::Change, 2, false, true, 11, 13, 4, 2, none, {}, 4, none, 13, u8("دليل قبلي"), false},
        {"approve: the confirmer", Call::Change, 2, false, true, 11, 12, 4, 2, none, kNoFlag, 2, none, none, u8("دليل قبلي"), false},
        {"approve: a grant of another transaction", Call::Change, 2, false, true, 11, 15, 4, 2, none, kNoFlag, 2, none, none, u8("دليل قبلي"), false},
        {"approve: a switched-off grant", Call::Change, 1, false, true, 11, 14, 4, 1, none, kNoFlag, 1, none, none, u8("دليل قبلي"), false},
        {"approve: a request without rows", Call::Change, 2, true, false, 11, 13, 4, 2, none, kNoRowsRequest, 2, none, none, u8("دليل قبلي"), false},
        {"void from sent by the confirmer", Call::Change, 1, false, true, 11, 12, 6, 1, u8("تكراري"), {}, 6, none, none, u8("تكراري"), false},
        {"void from sent by the approver, no rows needed", Call::Change, 1, false, false, 11, 13, 6, 1, u8("لغو"), {}, 6, none, none, u8("لغو"), false},
        {"void: an empty reason stays empty", Call::Change, 1, false, true, 11, 12, 6, 1, u8(""), {}, 6, none, none, u8(""), false},
        {"void from confirmed by the approver", Call::Change, 2, false, true, 11, 13, 6, 2, u8("لغو"), {}, 6, none, none, u8("لغو"), false},
        {"void from confirmed: the confirmer", Call::Change, 2, false, true, 11, 12, 6, 2, u8("لغو"), kNoFlag, 2, none, none, u8("دليل قبلي"), false},
        {"stale: shown sent, stored confirmed", Call::Change, 2, false, true, 11, 13, 4, 1, none, kStalePermit, 2, none, none, u8("دليل قبلي"), false},
        {"stale: a request", Call::Change, 0, true, true, 11, 11, 1, 1, none, kStaleRequest, 0, none, none, u8("دليل قبلي"), false},
        {"illegal: prepared to confirmed", Call::Change, 0, false, true, 11, 12, 2, 0, none, kIllegal, 0, none, none, u8("دليل قبلي"), false},
        {"illegal: confirmed back to sent", Call::Change, 2, false, true, 11, 11, 1, 2, none, kIllegal, 2, none, none, u8("دليل قبلي"), false},
        {"illegal: approved voided", Call::Change, 4, false, true, 11, 13, 6, 4, u8("لغو"), kIllegal, 4, none, none, u8("دليل قبلي"), false},
        {"illegal: out of void", Call::Change, 6, false, true, 11, 13, 4, 6, none, kIllegal, 6, none, none, u8("دليل قبلي"), false},
        {"illegal: the reserved state 3", Call::Change, 2, false, true, 11, 13, 3, 2, none, kIllegal, 2, none, none, u8("دليل قبلي"), false},
        {"back from sent by the confirmer", Call::Back, 1, true, true, 11, 12, 0, 0, u8("ناقص"), {}, 0, none, none, u8("ناقص"), false},
        {"back from sent: the preparer", Call::Back, 1, false, true, 11, 11, 0, 0, u8("ناقص"), kNoFlag, 1, none, none, u8("دليل قبلي"), false},
        {"back from confirmed by the approver", Call::Back, 2, true, true, 11, 13, 0, 0, u8("ناقص"), {}, 0, none, none, u8("ناقص"), false},
        {"back from approved by the approver, empty reason", Call::Back, 4, false, true, 11, 13, 0, 0, u8(""), {}, 0, none, none, u8(""), false},
        {"back from approved: the confirmer", Call::Back, 4, false, true, 11, 12, 0, 0, u8(""), kNoFlag, 4, none, none, u8("دليل قبلي"), false},
        {"back from prepared", Call::Back, 0, false, true, 11, 13, 0, 0, u8(""), kIllegal, 0, none, none, u8("دليل قبلي"), false},
        {"back from void", Call::Back, 6, false, true, 11, 13, 0, 0, u8(""), kIllegal, 6, none, none, u8("دليل قبلي"), false},
        {"close a row of an approved permit", Call::Close, 4, false, true, 11, 0, 0, 0, none, {}, 4, none, none, u8("دليل قبلي"), true},
        {"close a row of a confirmed permit", Call::Close, 2, false, true, 11, 0, 0, 0, none, kNotApprovedPermit, 2, none, none, u8("دليل قبلي"), false},
        {"close a row of a request being prepared", Call::Close, 0, true, true, 11, 0, 0, 0, none, kNotApprovedRequest, 0, none, none, u8("دليل قبلي"), false},
    };
    // Each case gets a fresh record keyed from 101.101 upward, so one case's outcome never feeds
    // the next.
    int serial = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant key = permitKey(++serial);
        record(key, c.from, c.request, c.preparer);
        // With rows, the record gets one row under its own key, approved 10. Without them, the
        // no-rows refusals can be reached.
        if (c.rows)
            permitRow(key, key, "1.101", 10);
        // Copied because SpArg::inOut binds a mutable variable.
        int user = c.user;
        // A NULL reason becomes an empty QString. It is only sent to the stage change for a void,
        // and always to the return.
        QString reason = c.reason.toString();
        // refusalOf runs the call and gives back the refusal text, or an empty string when the
        // call went through. The empty string is what an empty message in a case expects.
        const QString message = refusalOf([&] {
            switch (c.call) {
            case Call::Change: {
                // The arguments are the record, the calling user (in/out), the stage date
                // "040512", the requested state and the state the screen showed. Both states are
                // bound as Int16. The stale cases differ only in that shown state from the stored
                // one.
                QList<SpArg> args{SpArg::in(key), SpArg::inOut(user), SpArg::in(u8("040512")), SpArg::in(c.to, DbType::Int16),
                                  SpArg::in(c.shown, DbType::Int16)};
                // A void is the only change that carries the reason. With an empty reason,
                // DalilEbtal is expected to become "" rather than NULL.
                if (c.to == 6)
                    args << SpArg::inOut(reason);
                vemak->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"), args);
                break;
            }
            case Call::Back:
                // The return to preparation always carries the reason, even when it is empty.
                vemak->CallSP(QStringLiteral("Sp_RetToTanzim"),
                              {SpArg::in(key), SpArg::inOut(user), SpArg::in(u8("040512")), SpArg::inOut(reason)});
                break;
            case Call::Close:
                // Closes the record's rows. Flag 1 asks for closing; AClosedRowStaysClosed shows
                // that 0 is refused.
                vemak->CallSP(QStringLiteral("_sp_Close_MojavezHa"), {SpArg::in(key), SpArg::in(1, DbType::Int16)});
                break;
            }
        });
        EXPECT_EQ(message, c.message);
        // A refusal must also be left on the caller's connection, which is where a screen reads
        // it.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(vemak->lastError(), c.message) << "the error reaches the caller's connection";
        }
        const Recordset r = vemak->Execute(QStringLiteral("SELECT Vaziat, TaeedKonandehID, TasvibKonandehID, DalilEbtal FROM tMojavez "
                                                          "WHERE MojavezSN = ?"),
                                           {key});
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.rows().value(0, 0).toLongLong(), c.after);
        // Compared as text, so a NULL column matches none and an integer user such as 12 matches
        // the stored ID's text.
        EXPECT_EQ(r.rows().value(0, 1).toString(), c.confirmer.toString());
        EXPECT_EQ(r.rows().value(0, 2).toString(), c.approver.toString());
        // Compared as QVariant rather than as text, so the "empty reason" cases tell an empty
        // string apart from NULL.
        EXPECT_EQ(r.rows().value(0, 3), c.dalil);
        if (c.rows) {
            // ISNULL maps a never-closed row (NULL) to 0, so open rows read the same however they
            // were inserted.
            EXPECT_EQ(value(QStringLiteral("SELECT ISNULL(Res1f, 0) FROM tMojavezHa WHERE MojavezHaSN = ?"), {key}).toInt(),
                      c.rowClosed ? 1 : 0);
        }
    }
}

TEST_F(PermitGuard, UnknownRecordsAndRowsAreRefused)
{
    // User 13 is the approver, so the refusals come from the missing record 999.101 rather than
    // from a missing flag.
    int user = 13;
    EXPECT_EQ(refusalOf([&] {
                  vemak->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                                {SpArg::in(permitKey(999)), SpArg::inOut(user), SpArg::in(u8("040512")), SpArg::in(4, DbType::Int16),
                                 SpArg::in(2, DbType::Int16)});
              }),
              kUnknown);
    QString reason;
    EXPECT_EQ(refusalOf([&] {
                  vemak->CallSP(QStringLiteral("Sp_RetToTanzim"),
                                {SpArg::in(permitKey(999)), SpArg::inOut(user), SpArg::in(u8("040512")), SpArg::inOut(reason)});
              }),
              kUnknown);
    // Closing rows of a missing record gives a different message from kUnknown.
    EXPECT_EQ(refusalOf([&] {
                  vemak->CallSP(QStringLiteral("_sp_Close_MojavezHa"), {SpArg::in(permitKey(999)), SpArg::in(1, DbType::Int16)});
              }),
              u8("ركورد جاري توسط كاربر ديگري حذف شده است"));
}

// A closed row stays closed: closing it again changes nothing and nothing reopens it.
TEST_F(PermitGuard, AClosedRowStaysClosed)
{
    // An approved record whose only row was inserted already closed (Res1f = 1).
    record(permitKey(300), 4, false, 11);
    permitRow(permitKey(300), permitKey(300), "1.101", 5, 1);
    // Closing again runs outside refusalOf. A thrown refusal here would fail the test, which
    // proves that a repeated close is accepted.
    vemak->CallSP(QStringLiteral("_sp_Close_MojavezHa"), {SpArg::in(permitKey(300)), SpArg::in(1, DbType::Int16)});
    // Flag 0 on a closed row is refused as illegal, so no call reopens it.
    EXPECT_EQ(refusalOf([&] {
                  vemak->CallSP(QStringLiteral("_sp_Close_MojavezHa"), {SpArg::in(permitKey(300)), SpArg::in(0, DbType::Int16)});
              }),
              kIllegal);
    EXPECT_EQ(value(QStringLiteral("SELECT Res1f FROM tMojavezHa WHERE MojavezHaSN = 300.101")).toInt(), 1);
}

// The approval stage: state 4 and the final number in one transaction of the connection; a
// blank number rolls the approval back and gives nothing away.
TEST_F(PermitGuard, TheApprovalTakesItsNumberInsideItsTransaction)
{
    // Follows the screen's order inside one transaction: change to 4, ask the number, then either
    // roll back on a blank number or write it and commit. The rollback also undoes the state
    // change, because both ran in the same transaction.
    const auto approve = [this](const QVariant &key, const QString &seed) {
        vemak->BeginTrans();
        int user = 13;
        vemak->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                      {SpArg::in(key), SpArg::inOut(user), SpArg::in(u8("040512")), SpArg::in(4, DbType::Int16),
                       SpArg::in(2, DbType::Int16)});
        QString number;
        // The seed, warehouse, type and transaction are all passed as text; the number comes back
        // as an output.
        vemak->CallSP(QStringLiteral("dbo.sp_GetShomarehMojavez"),
                      {SpArg::in(seed), SpArg::in(u8(kTestVemak)), SpArg::in(u8("1.101")), SpArg::in(u8("104")), SpArg::out(number)});
        // A number that is only blanks counts as none, the same as an empty one.
        if (number.trimmed().isEmpty()) {
            vemak->RollbackTrans();
            return;
        }
        // The number is concatenated unquoted, so the column gets a numeric value. "040512001" is
        // stored as 40512001, which the check below expects.
        vemak->Execute(QStringLiteral("Update TMojavez Set MojavezNo = ") + number + QStringLiteral(" where MojavezSn = ") +
                       dbvalue::toText(key));
        vemak->CommitTrans();
    };
    // The preparation number 540512001 lies in the 540512 series, so asking with seed 40512 starts
    // a fresh series and gets 040512001.
    record(permitKey(700), 2, false, 11, u8("040512"), 540512001);
    permitRow(permitKey(700), permitKey(700), "1.101", 5);
    approve(permitKey(700), u8("40512"));
    EXPECT_EQ(value(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 700.101")).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 700.101")).toLongLong(), 40512001);
    // A seed whose numbers are used: the record stays confirmed under its preparation number.
    record(permitKey(701), 2, false, 11, u8("040512"), 888888999);
    permitRow(permitKey(701), permitKey(701), "1.101", 5);
    approve(permitKey(701), u8("888888"));
    EXPECT_EQ(value(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 701.101")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 701.101")).toLongLong(), 888888999);
    EXPECT_EQ(value(QStringLiteral("SELECT TasvibKonandehID FROM tMojavez WHERE MojavezSN = 701.101")).toString(), QString());
}

// ------------------------------------------------------------------ numbers

QString askNumber(Connection &c, const QVariant &seed, const QVariant &vemak = u8("1.101"), const QVariant &noeVemak = u8("1.101"),
                  const QVariant &tarakonesh = u8("104"))
{
    // Preset so that an output the procedure never writes fails the comparison instead of passing
    // as an empty expected number.
    QString number = u8("not asked");
    c.CallSP(QStringLiteral("dbo.sp_GetShomarehMojavez"),
             {SpArg::in(seed), SpArg::in(vemak), SpArg::in(noeVemak), SpArg::in(tarakonesh), SpArg::out(number)});
    return number;
}

// A schema-only folder, so the only numbers that exist are those the tests insert or ask for.
class PermitNumbers : public ::testing::Test {
protected:
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> vemak = openWarehouse(folder);
};

// The calls run in order on one folder: each number counts what the calls before it gave.
TEST_F(PermitNumbers, SixSeedDigitsAndTheNextSerial)
{
    // Serial 998 of series 777777 is already taken, so the next number in that series is 999 and
    // the one after it is refused.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, Vaziat) VALUES (1.101, 777777998, 4)"));
    // A null QString, bound for the empty-seed and empty-warehouse cases.
    const QVariant empty = QString();
    const struct {
        const char *name;
        QVariant seed;
        // Passed as the warehouse argument; the type and transaction keep askNumber's defaults.
        QVariant key;  // the warehouse argument
        const char *number;
    } cases[] = {
        {"99/12/25 approved", u8("991225"), u8("1.101"), "991225001"},
        {"99/12/25 prepared (less 500000)", u8("491225"), u8("1.101"), "491225001"},
        {"99/12/25 a request (less 800000)", u8("191225"), u8("1.101"), "191225001"},
        {"03/01/10 approved", u8("30110"), u8("1.101"), "030110001"},
        {"03/01/10 prepared: the year less 50", u8("-469890"), u8("1.101"), "530110001"},
        {"03/01/10 a request", u8("-769890"), u8("1.101"), "230110001"},
        {"the next of a seed", u8("991225"), u8("1.101"), "991225002"},
        {"permits and requests share the series", u8("-469890"), u8("5.101"), "530110002"},
        {"after the largest number stored", u8("777777"), u8("1.101"), "777777999"},
        {"the 1000th", u8("777777"), u8("1.101"), ""},
        {"a seed that is no number", u8("99/12/25"), u8("1.101"), ""},
        {"a seed with a fraction", u8("991225.5"), u8("1.101"), ""},
        {"an empty seed", empty, u8("1.101"), ""},
        {"an empty warehouse", u8("991225"), empty, ""},
        {"blanks around the seed", u8(" 991225 "), u8("1.101"), "991225003"},
    };
    // Each expected number is the seed reduced into 0..999999, padded to six digits, plus a
    // three-digit serial. For example, -469890 gives (-469890 mod 1000000) = 530110, so the result
    // is 530110001. A bad seed or an empty argument gives "".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(askNumber(*vemak, c.seed, c.key), QString::fromLatin1(c.number));
    }
    // The approval writes the number unquoted: the leading zero goes, the digits stay.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, Vaziat) VALUES (2.101, 4)"));
    // Seed 30110 has already given 001, so this asks 030110002 and stores it unquoted as 30110002.
    vemak->Execute(QStringLiteral("Update TMojavez Set MojavezNo = ") + askNumber(*vemak, u8("30110")) +
                   QStringLiteral(" where MojavezSn = 2.101"));
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 2.101")).toLongLong(), 30110002);
    // The stored 30110002, without its leading zero, still counts as serial 002 of series 030110,
    // so the next number is 003.
    EXPECT_EQ(askNumber(*vemak, u8("30110")), u8("030110003"));
}

// Numbers asked inside a transaction are taken back by its rollback and kept by its commit. Each
// number here is asked in turn: 001 again after the rollback, 002 committed, then 003.
TEST_F(PermitNumbers, ANumberAskedInsideATransactionThatRollsBackIsGivenAgain)
{
    vemak->BeginTrans();
    EXPECT_EQ(askNumber(*vemak, u8("40510")), u8("040510001"));
    vemak->RollbackTrans();
    EXPECT_EQ(askNumber(*vemak, u8("40510")), u8("040510001"));
    vemak->BeginTrans();
    EXPECT_EQ(askNumber(*vemak, u8("40510")), u8("040510002"));
    vemak->CommitTrans();
    EXPECT_EQ(askNumber(*vemak, u8("40510")), u8("040510003"));
}

TEST_F(PermitNumbers, TwoSessionsAskingAtOnceGetTwoNumbers)
{
    // Thirty numbers in all from one seed, fifteen from each session.
    constexpr int kEach = 15;
    QStringList numbers[2];
    QString failures[2];
    std::thread sessions[2];
    for (int s = 0; s < 2; ++s) {
        // Each thread opens its own connection and writes only its own slots of numbers and
        // failures, so the threads share no written state. Both read folder by reference, which
        // outlives them because of the joins.
        sessions[s] = std::thread([&, s] {
            try {
                std::unique_ptr<Connection> c = openWarehouse(folder);
                for (int i = 0; i < kEach; ++i)
                    numbers[s] << askNumber(*c, u8("123456"));
            } catch (const DbError &e) {
                // A DbError in a session is kept as text and checked after the join, so it fails
                // the test instead of ending the thread unhandled.
                failures[s] = e.message();
            }
        });
    }
    for (std::thread &t : sessions)
        t.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    // Joining both lists into one set; any number given twice makes the set smaller than 30.
    const QSet<QString> distinct(numbers[0].begin(), numbers[0].end());
    QSet<QString> all = distinct;
    for (const QString &n : numbers[1])
        all.insert(n);
    EXPECT_EQ(all.size(), 2 * kEach);
    // The first and last serials of the series must both be present.
    EXPECT_TRUE(all.contains(u8("123456001")));
    EXPECT_TRUE(all.contains(u8("123456030")));
}

// ------------------------------------------------------------------ copied goods

TEST_F(PermitProcedures, TheGoodsOfTheRequestOrTheORDocumentBecomeRowsOnce)
{
    // Request 200 (type 3, approved) has three rows. Row 201 has no goods group, and row 202 is
    // closed (Res1f 1). OR document 200 has two rows, one of them without a group.
    vemak->Execute(QStringLiteral(
        "INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, NoeVemakID, Vaziat) "
        "VALUES (200.101, 9200, '040501', 3, 40.101, 1.101, 4); "
        "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, Res1f) VALUES "
        "(200.101, 200.101, 1.101, 1.101, 12, NULL), (201.101, 200.101, NULL, 4.101, 7.5, 0), (202.101, 200.101, 1.101, 2.101, 3, 1); "
        "INSERT INTO tORDoc (OrdocSN, OrDocCode, VemakID, TarafeSanadID) VALUES (200.101, 'OR-9', 40.101, 8.101); "
        "INSERT INTO tORDocHa (OrdocHaSN, OrdocID, GorooheKalaID, KalaID, Tedad) VALUES "
        "(210.101, 200.101, 6.101, 215.101, 30), (211.101, 200.101, NULL, 216.101, 8)"));
    // Gives goods 4.101 group 2.101. The copied row of the group-less request row is then expected
    // under 2.101.
    vemak->Execute(QStringLiteral("UPDATE aKala SET GorooheKalaID = 2.101 WHERE KalaSN = 4.101"));
    // Permit 200 follows request 200 through DarkhastID; request 201 follows OR document 200
    // through SefareshID.
    record(permitKey(200), 0, false, 11);
    vemak->Execute(QStringLiteral("UPDATE tMojavez SET DarkhastID = 200.101 WHERE MojavezSN = 200.101"));
    record(permitKey(201), 0, true, 11);
    vemak->Execute(QStringLiteral("UPDATE tMojavez SET SefareshID = 200.101 WHERE MojavezSN = 201.101"));
    // Taken before any copy. The copied rows are expected to take the next integer keys after the
    // current largest one, with the site's fraction: floor(max) + 1 and + 2, each with .101.
    const QVariant lastKey = value(QStringLiteral("SELECT MAX(MojavezHaSN) FROM tMojavezHa"));
    const Decimal next = dbvalue::toDecimal(lastKey)->floor() + Decimal(1);
    // Each row as one space-joined text: key, group, goods, quantity, approved quantity and the
    // source row's ID.
    const auto rowsOf = [this](int record) {
        QStringList rows;
        const Recordset rs = vemak->Execute(QStringLiteral("SELECT MojavezHaSN, GorooheKalaID, KalaID, Tedad, TedadTasvib, DarkhastHaID "
                                                           "FROM tMojavezHa WHERE MojavezID = ? ORDER BY MojavezHaSN"),
                                            {permitKey(record)});
        for (const auto &r : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << dbvalue::toText(v);
            rows << cells.join(u' ');
        }
        return rows;
    };
    int user = 11;
    // The second pass must find the same rows, so a copy already made is never copied again.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "the first call" : "the second call adds nothing");
        // The arguments are the record, the request it follows, site 0.101 and the user (in/out).
        vemak->CallSP(QStringLiteral("dbo._sp_AddKalaFromDarkhastToMojavez"),
                      {SpArg::in(permitKey(200)), SpArg::in(permitKey(200)), SpArg::in(decValue("0.101")), SpArg::inOut(user)});
        // Closed request row 202.101 is not copied. Each copied row has its approved quantity
        // equal to the request's quantity and points back through DarkhastHaID.
        EXPECT_EQ(rowsOf(200), (QStringList{QStringLiteral("%1.101 1.101 1.101 12 12 200.101").arg(next.toString()),
                                            QStringLiteral("%1.101 2.101 4.101 7.5 7.5 201.101").arg((next + Decimal(1)).toString())}));
        // Copied with site 0.102, so the new row keys are expected to end in .102.
        vemak->CallSP(QStringLiteral("dbo._sp_AddKalaFromORToMojavez"),
                      {SpArg::in(permitKey(201)), SpArg::in(decValue("0.102")), SpArg::inOut(user)});
        EXPECT_EQ(rowsOf(201).size(), 2);
        // Both rows are expected under group 6.101, including OR row 211.101, whose own group is
        // NULL.
        EXPECT_TRUE(rowsOf(201).value(0).endsWith(u8(" 6.101 215.101 30 30 210.101"))) << rowsOf(201).value(0).toStdString();
        EXPECT_TRUE(rowsOf(201).value(1).endsWith(u8(" 6.101 216.101 8 8 211.101"))) << rowsOf(201).value(1).toStdString();
        EXPECT_TRUE(rowsOf(201).value(0).section(u' ', 0, 0).endsWith(u8(".102"))) << "keys of the site given";
    }
    // Only a record in preparation takes goods.
    vemak->Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 1 WHERE MojavezSN = 201.101"));
    EXPECT_EQ(refusalOf([&] {
                  vemak->CallSP(QStringLiteral("dbo._sp_AddKalaFromORToMojavez"),
                                {SpArg::in(permitKey(201)), SpArg::in(decValue("0.101")), SpArg::inOut(user)});
              }),
              u8("اين درخواست در مرحله تنظيم نيست"));
}

// ------------------------------------------------------------------ request type, stock, sales rule

TEST_F(PermitProcedures, TheRequestTypeOfAPermitIsTheRequirementRowsOwn)
{
    const struct {
        const char *name;
        const char *vemak;
        const char *noeVemak;
        int tarakonesh;
        int type;
    } cases[] = {
        {"consumption issues follow consumption requests", "1.101", "1.101", 104, 3},
        {"transfers follow transfer requests", "1.101", "1.101", 105, 1},
        {"a rule without a request type", "1.101", "1.101", 1, 0},
        {"the production warehouse", "5.101", "1.101", 104, 4},
        {"no rule row", "1.102", "1.101", 104, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariant vemakId = decValue(c.vemak), noeVemakId = decValue(c.noeVemak);
        int tarakonesh = c.tarakonesh;
        // Preset to -1, so an output left unwritten fails the comparison.
        qint16 type = -1;
        // All the inputs are bound in/out, as the screen binds them. Only the request type is read
        // back.
        vemak->CallSP(QStringLiteral("dbo._sp_HaveDarkhast"),
                      {SpArg::inOut(vemakId), SpArg::inOut(noeVemakId), SpArg::inOut(tarakonesh), SpArg::out(type)});
        EXPECT_EQ(type, c.type);
        qint16 flags[6] = {-1, -1, -1, -1, -1, -1};
        // The fourth argument is NULL. Of the six flag outputs, the fifth must be the same request
        // type that _sp_HaveDarkhast gave.
        vemak->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                      {SpArg::in(decValue(c.vemak)), SpArg::in(u8(c.noeVemak)), SpArg::in(QString::number(c.tarakonesh)),
                       SpArg::in(QVariant()), SpArg::out(flags[0]), SpArg::out(flags[1]), SpArg::out(flags[2]), SpArg::out(flags[3]),
                       SpArg::out(flags[4]), SpArg::out(flags[5])});
        EXPECT_EQ(flags[4], type) << "the requirement flags' request type";
    }
}

TEST_F(PermitProcedures, TheGoodsApprovedAboveTheirStockAreListed)
{
    // Stock of the tests' warehouse on 1404/05/10: 100 of goods 1.101, 60 of goods 2.101
    // (80 received, 20 issued), none of goods 3.101 and 4.101.
    document("300.101", 1, "040501", 4);
    // Receipt 300 (type 1, state 4) brings in 100 of 1.101 and 80 of 2.101.
    documentRow("300.101", "300.101", "1.101", 100, QVariant());
    documentRow("301.101", "300.101", "2.101", 80, QVariant());
    // Issue 301 is only in state 1, yet its 20 of 2.101 is counted: the stock of 2.101 is taken as
    // 60.
    document("301.101", 104, "040502", 1);
    documentRow("302.101", "301.101", "2.101", QVariant(), 20);
    // The clock is fixed at 10:00 on 1404/05/10 for the rest of the test, so the documents dated
    // 05/01 and 05/02 lie before it.
    const os::FixedClock at(QDateTime(shamsi::toGregorian(shamsi::Date{1404, 5, 10}), QTime(10, 0)));
    const os::ScopedClock scoped(at);
    record(permitKey(300), 2, false, 11);
    permitRow(permitKey(300), permitKey(300), "1.101", 100);       // equal to the stock
    permitRow(permitKey(301), permitKey(300), "2.101", 30);        // one goods on two rows:
    permitRow(permitKey(302), permitKey(300), "2.101", 40);        // 70 over 60
    permitRow(permitKey(303), permitKey(300), "3.101", 10);        // none in stock
    permitRow(permitKey(304), permitKey(300), "4.101", 500, 1);    // a closed row
    // The approved quantities are summed per goods and compared with stock. 1.101 (100 against
    // 100) is not listed, 2.101 (30 + 40 = 70 against 60) is listed, 3.101 (10 against 0) is
    // listed, and the closed row of 4.101 is not.
    const Recordset over = vemak->SPRecordset(QStringLiteral("dbo.Sp_CheckMojoodiOK"), {SpArg::in(permitKey(300))});
    ASSERT_EQ(over.fieldCount(), 4);
    EXPECT_EQ(over.fieldName(0), u8("كد كالا"));
    EXPECT_EQ(over.fieldName(2), u8("مقدار تصويبي"));
    EXPECT_EQ(over.fieldName(3), u8("موجودي"));
    QStringList rows;
    for (const auto &r : over.rows().rows)
        rows << QStringLiteral("%1 %2 %3 %4").arg(dbvalue::toText(r[0]), dbvalue::toText(r[1]), dbvalue::toText(r[2]), dbvalue::toText(r[3]));
    EXPECT_EQ(rows, (QStringList{u8("100002 اسيد سيتريك درجه دو 70 60"), u8("100003 اسيد سيتريك وارداتي 10 0")}));
    // Once the rows fit, nothing is listed.
    vemak->Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = 20 WHERE MojavezHaSN IN (301.101, 302.101); "
                                  "UPDATE tMojavezHa SET Res1f = 1 WHERE MojavezHaSN = 303.101"));
    EXPECT_EQ(vemak->SPRecordset(QStringLiteral("dbo.Sp_CheckMojoodiOK"), {SpArg::in(permitKey(300))}).recordCount(), 0);
}

TEST_F(PermitProcedures, TheSalesRuleThroughTheScreensBatch)
{
    const auto batch = [this](const char *noeVemak, int tarakonesh) {
        // The screen's own batch, with the type and transaction concatenated unquoted. A result
        // appears only when the procedure leaves a row to select.
        return vemak->Execute(QStringLiteral("DECLARE @RESULT1 Int EXEC SP_CheckPermitSaleISS %1,%2, @RESULT1  output SELECT @RESULT1")
                                  .arg(QString::fromLatin1(noeVemak))
                                  .arg(tarakonesh));
    };
    const struct {
        const char *name;
        const char *noeVemak;
        int tarakonesh;
        QVariant result;  // invalid: no row
    } cases[] = {
        {"sales of products", "3.101", 116, 1},
        {"exports of products", "3.101", 117, 1},
        {"consumption of raw materials", "1.101", 104, 0},
        {"no warehouse of the type opens sales", "1.101", 116, QVariant()},
        {"an unknown type", "99.101", 104, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Recordset rs = batch(c.noeVemak, c.tarakonesh);
        if (!c.result.isValid()) {
            EXPECT_EQ(rs.recordCount(), 0);
        } else {
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.rows().value(0, 0).toInt(), c.result.toInt());
        }
    }
    // Switching the sales row off must give the same "no row" result as a type that has no such
    // row.
    vemak->Execute(QStringLiteral("UPDATE aVemakTarakonesh SET Status = 0 WHERE NoeVemakID = 3.101 AND TarakoneshId = 116"));
    EXPECT_EQ(batch("3.101", 116).recordCount(), 0) << "a switched-off row opens nothing";
}

// ------------------------------------------------------------------ functions

TEST_F(PermitProcedures, TheStandardPriceOfTheRecordsYear)
{
    // Demo prices: goods 2.101 has Sal 3 (1403) and the folder's own year, goods 3.101 Sal
    // 1403 and the folder's own year, the others none.
    record(permitKey(400), 0, false, 11, u8("991225"));
    record(permitKey(401), 0, false, 11, u8("030105"));
    record(permitKey(402), 0, false, 11, u8("14030220"));
    const struct {
        const char *name;
        QVariant record;
        const char *kala;
        QVariant price;
    } cases[] = {
        {"a two-digit Sal", permitKey(401), "2.101", 400000},
        {"a four-digit Sal", permitKey(401), "3.101", 350000},
        {"a record in the calendar's long form", permitKey(402), "2.101", 400000},
        {"no price in the record's year", permitKey(400), "2.101", QVariant()},
        {"goods without a price", permitKey(401), "1.101", QVariant()},
        {"an unknown record", permitKey(999), "2.101", QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // f_priceKala takes the record and the goods. An unknown record or a year with no price
        // gives NULL.
        const QVariant price = value(QStringLiteral("SELECT dbo.f_priceKala(?, ?)"), {c.record, decValue(c.kala)});
        if (c.price.isValid()) {
            EXPECT_EQ(dbvalue::toDecimal(price), Decimal(c.price.toLongLong()));
        } else {
            EXPECT_TRUE(dbvalue::isNull(price)) << dbvalue::toText(price).toStdString();
        }
    }
    // The price entered last wins; the screen's column shows it, an empty cell where none.
    vemak->Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (90.101, 2.101, 1403, 420000)"));
    // Both rows hang under record 401. Row 402.101 holds goods 1.101, which has no price.
    permitRow(permitKey(401), permitKey(401), "2.101", 1);
    permitRow(permitKey(402), permitKey(401), "1.101", 1);
    DataViewEngine view(*vemak);
    QStringList errors;
    view.errorReporter = [&errors](const QString &message) { errors << message; };
    view.setTableName(QStringLiteral("tMojavezHa"));
    view.addField(QStringLiteral("MojavezHaSN"));
    // The field is written in braces, as the screen writes it, and aliased price1. The cells are
    // read at column 1 because MojavezHaSN is column 0.
    view.addField(QStringLiteral("{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1"));
    view.setSQLWhere(QStringLiteral("tMojavezHa.MojavezID = 401.101"));
    ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
    ASSERT_EQ(view.DataRows(), 2);
    EXPECT_EQ(dbvalue::toDecimal(view.cellValue(0, 1)), Decimal(420000));
    EXPECT_TRUE(dbvalue::isNull(view.cellValue(1, 1)));
}

// The screens' text, with the values the preparation screen concatenates.
QString accessSelect(const char *vemak, const char *noeVemak, int tarakonesh, int user)
{
    // The placeholders are replaced with raw, unquoted values, exactly as the preparation screen
    // concatenates them.
    QString text = u8("Select GorooheKalaSN , Dsc , GorooheKalaCode from aGorooheKala INNER JOIN  dbo.fnct_Darkhast_Access_GoroohekalaID "
                      "({FVemakID},{NoeVemakID},{TarakoneshID},{user code})  FNAccess  ON aGorooheKala.GorooheKalaSN = "
                      "FNAccess.GorooheKalaID  ORDER by GorooheKalaCode ");
    return text.replace(u8("{FVemakID}"), QString::fromLatin1(vemak))
        .replace(u8("{NoeVemakID}"), QString::fromLatin1(noeVemak))
        .replace(u8("{TarakoneshID}"), QString::number(tarakonesh))
        .replace(u8("{user code}"), QString::number(user));
}

TEST_F(PermitProcedures, TheGoodsGroupsOfTheUsersGrants)
{
    // Groups 90 to 93 of the tests; kind 90.101 holds goods of groups 90 and 91.
    vemak->Execute(QStringLiteral(
        "INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (90.101, '990', N'گروه آزمون 90'), "
        "(91.101, '991', N'گروه آزمون 91'), (92.101, '992', N'گروه آزمون 92'), (93.101, '993', N'گروه آزمون 93'); "
        "INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES (90.101, 90, N'نوع آزمون'); "
        "INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID) VALUES "
        "(900.101, '990001', N'كالاي آزمون يك', 1.101, 90.101, 90.101), (901.101, '990002', N'كالاي آزمون دو', 1.101, 90.101, 91.101), "
        "(902.101, '990003', N'كالاي آزمون سه', 1.101, 1.101, 92.101)"));
    // Counted after the four test groups are inserted. The "all" cases expect every group in the
    // folder, demo groups included.
    const int all = value(QStringLiteral("SELECT COUNT(*) FROM aGorooheKala")).toInt();
    const struct {
        const char *name;
        int user;
        int res2f;
        bool disabled;
        QList<std::tuple<const char *, const char *, int>> rows;  // kind, group, HavetAccess
        QStringList expected;  // "all" for every group, "all-" + groups taken away
    } cases[] = {
        {"all", 21, 1, false, {}, {u8("all")}},
        {"all less a group", 22, 1, false, {{nullptr, "92.101", 0}}, {u8("all-"), u8("92.101")}},
        {"all less a kind's groups", 23, 1, false, {{"90.101", nullptr, 0}}, {u8("all-"), u8("90.101"), u8("91.101")}},
        {"none", 24, 0, false, {}, {}},
        {"none and a group", 25, 0, false, {{nullptr, "93.101", 1}}, {u8("93.101")}},
        {"none and a kind's groups", 26, 0, false, {{"90.101", nullptr, 1}}, {u8("90.101"), u8("91.101")}},
        {"a kind's groups less one of them", 27, 0, false, {{"90.101", nullptr, 1}, {nullptr, "91.101", 0}}, {u8("90.101")}},
        {"a group given back within a kind taken away", 28, 1, false, {{"90.101", nullptr, 0}, {"90.101", "90.101", 1}},
         {u8("all-"), u8("91.101")}},
        {"adding and taking away one group: taken away", 29, 0, false, {{nullptr, "93.101", 1}, {nullptr, "93.101", 0}}, {}},
        {"a switched-off grant gives nothing", 30, 1, true, {{nullptr, "93.101", 1}}, {}},
    };
    // Grant and goods-grant keys start at 501.101. Each case also has its own user, so one case's
    // grant never shows in another's result.
    int grant = 500, goodsRow = 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // res2f 1 starts the grant from every group and 0 from none. The rows below then add
        // groups (HavetAccess 1) or take them away (0).
        vemak->Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, VemakID, NoeVemakID, TarakoneshID, "
                                      "DarkhastKonandeh, Disabled, res2f) VALUES (?, ?, 40.101, 1.101, 104, 1, ?, ?)"),
                       {permitKey(++grant), c.user, c.disabled ? 1 : 0, c.res2f});
        // A kind row stands for the groups of that kind's goods. Kind 90.101 has goods only in
        // groups 90 and 91, so group 92 is never touched through it. A null kind or group binds as
        // NULL.
        for (const auto &[kind, group, access] : c.rows)
            vemak->Execute(QStringLiteral("INSERT INTO tDastresiDarkhastKala (DastresiDarkhastKalaSN, DastresiDarkhastID, NoeKalaID, "
                                          "GorooheKalaID, HavetAccess) VALUES (?, ?, ?, ?, ?)"),
                           {permitKey(++goodsRow), permitKey(grant), kind ? decValue(kind) : QVariant(),
                            group ? decValue(group) : QVariant(), access});
        const Recordset rs = vemak->Execute(accessSelect(kTestVemak, "1.101", 104, c.user));
        ASSERT_EQ(rs.fieldCount(), 3);
        QStringList groups;
        for (const auto &r : rs.rows().rows)
            groups << dbvalue::toText(r[0]);
        // "all" compares only the count. "all-" compares the count less the groups taken away and
        // checks that each of them is missing. Any other case compares the exact list in code
        // order.
        if (c.expected.value(0) == u"all") {
            EXPECT_EQ(groups.size(), all);
        } else if (c.expected.value(0) == u"all-") {
            EXPECT_EQ(groups.size(), all - (c.expected.size() - 1));
            for (const QString &taken : c.expected.mid(1))
                EXPECT_FALSE(groups.contains(taken)) << taken.toStdString();
        } else {
            EXPECT_EQ(groups, c.expected);
        }
        // Another warehouse, type or transaction, or another user: nothing.
        EXPECT_EQ(vemak->Execute(accessSelect("1.101", "1.101", 104, c.user)).recordCount(), 0);
        EXPECT_EQ(vemak->Execute(accessSelect(kTestVemak, "1.101", 105, c.user)).recordCount(), 0);
    }
    // User 99 holds no grant at all.
    EXPECT_EQ(vemak->Execute(accessSelect(kTestVemak, "1.101", 104, 99)).recordCount(), 0);
}

// ------------------------------------------------------------------ the permits a document may draw on

TEST_F(PermitProcedures, TheOpenApprovedRecordsADocumentMayDrawOn)
{
    const struct {
        const char *name;
        int state;
        int approved;
        QVariant closed;
        int issued;
        bool listed;
    } cases[] = {
        {"approved, part issued", 4, 10, QVariant(), 4, true},
        {"approved, nothing issued", 4, 10, 0, 0, true},
        {"approved, issued in full", 4, 10, QVariant(), 10, false},
        {"approved, the row closed", 4, 10, 1, 0, false},
        {"confirmed", 2, 10, QVariant(), 0, false},
        {"sent for confirmation", 1, 10, QVariant(), 0, false},
        {"in preparation", 0, 10, QVariant(), 0, false},
        {"void", 6, 10, QVariant(), 0, false},
    };
    // One issue document (state 4) carries every issued row below.
    document("600.101", 104, "040505", 4);
    int serial = 600;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant key = permitKey(++serial);
        // Each record gets its own number, 40505000 + serial; for example, 601 gives 40505601.
        record(key, c.state, false, 11, u8("040505"), 40505000 + serial);
        permitRow(key, key, "1.101", c.approved, c.closed);
        // The issued quantity is drawn on the permit row through MojavezHaID, in a document row
        // keyed like the permit (for example "601.101").
        if (c.issued > 0)
            documentRow(QByteArray::number(serial).append(".101").constData(), "600.101", "1.101", QVariant(), c.issued, key);
        // v_Mojavez_New is expected to list only approved records with an open row that still has
        // something left to issue.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM v_Mojavez_New WHERE MojavezSn = ?"), {key}).toInt(), c.listed ? 1 : 0);
        // v_MojavezAll must list each record whatever its state.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM v_MojavezAll WHERE MojavezSN = ?"), {key}).toInt(), 1);
    }
    // A 1403 number keeps its nine digits in the description the document screen copies.
    const Recordset rs = vemak->Execute(QStringLiteral("SELECT MojavezDsc, MojavezNO, TarakoneshDsc, NoeVemakDsc, TarafeSanadDsc, Date "
                                                       "FROM v_Mojavez_New WHERE MojavezSn = 1.101"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.rows().value(0, 0).toString().left(12), u8("030105001 - "));
    EXPECT_EQ(rs.rows().value(0, 1).toLongLong(), 30105001);
    EXPECT_EQ(rs.rows().value(0, 2).toString(), u8("حواله مصرف"));
    EXPECT_EQ(rs.rows().value(0, 3).toString(), u8("مواد اوليه"));
    EXPECT_EQ(rs.rows().value(0, 5).toString(), u8("030105"));
}

// ------------------------------------------------------------------ the demo and the screens' texts

TEST_F(PermitProcedures, TheDemoHasRecordsInEveryStateNumberedByTheRule)
{
    const Recordset rs = vemak->Execute(QStringLiteral("SELECT MojavezSN, MojavezNo, Date, Vaziat, OR_Mojavez FROM tMojavez ORDER BY MojavezSN"));
    QSet<QString> states;
    for (const auto &r : rs.rows().rows) {
        SCOPED_TRACE(dbvalue::toText(r[0]).toStdString());
        const qint64 state = r[3].toLongLong();
        const bool request = !dbvalue::isNull(r[4]);
        // The inverse of the numbering rule: requests are offset by 800000, prepared permits by
        // 500000 and approved ones by 0. The date text parsed as an integer drops its leading
        // zero; for example, 030110 prepared gives 30110 - 500000, reduced to 530110.
        const qint64 offset = request ? 800000 : state == 4 ? 0 : 500000;
        // Adding 1000000 before the second modulo keeps a negative difference inside 0..999999.
        const qint64 seed = ((r[2].toString().toLongLong() - offset) % 1000000 + 1000000) % 1000000;
        // The last three digits are the serial, so dividing by 1000 leaves the seed.
        EXPECT_EQ(r[1].toLongLong() / 1000, seed) << r[1].toLongLong();
        states.insert(QStringLiteral("%1%2").arg(request ? u8("R") : u8("P")).arg(state));
    }
    // R4: the approved distribution requests the distribution link's vouchers are drawn on; the
    // preparation screen's requests stand in every state.
    EXPECT_EQ(states, (QSet<QString>{u8("P0"), u8("P1"), u8("P2"), u8("P4"), u8("P6"), u8("R0"), u8("R1"), u8("R2"), u8("R4"), u8("R6")}));
    EXPECT_EQ(value(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 3.101")).toLongLong(), 530110001);
    EXPECT_EQ(value(QStringLiteral("SELECT DalilEbtal FROM tMojavez WHERE Vaziat = 6 AND OR_Mojavez IS NULL")).toString(), u8("از وماک توليد تامين شد"));
    // The confirmed permit holds a goods approved above its stock.
    EXPECT_GT(vemak->SPRecordset(QStringLiteral("dbo.Sp_CheckMojoodiOK"), {SpArg::in(permitKey(7))}).recordCount(), 0);
    // One OR document taken, one still offered.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Vw_OR WHERE OrdocID NOT IN (SELECT ISNULL(SefareshID, -1) FROM tMojavez)")).toInt(), 1);
}

// The texts of the stage screens that read these views and functions run on the schema.
TEST_F(PermitProcedures, TheScreensTextsRunOnTheSchema)
{
    // The test is skipped when the shared SQL corpus is not present.
    VEMAK_SKIP_WITHOUT_CORPUS();
    static const QStringList names = {u8("v_Mojavez_New"), u8("V_TDeparteman"), u8("V_Departeman"), u8("Vw_Branch"),
                                      u8("Vw_aVemakOR"),   u8("V_Merchandise_Filter"), u8("Vw_OR"), u8("v_Darkhast"),
                                      u8("f_priceKala"),   u8("fnct_Darkhast_Access"), u8("SP_CheckPermitSaleISS")};
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        bool ours = false;
        for (const QString &n : names)
            ours = ours || entry.text.contains(QRegularExpression(QStringLiteral("\\b%1").arg(n) + (n.startsWith(u"fnct") ? u8("") : u8("\\b")),
                                                                  QRegularExpression::CaseInsensitiveOption));
        // The document screen's conditions on the open permits are that screen's to run.
        if (!ours || (entry.kind == u"where" && !entry.text.contains(u8("Vw_OR"))))
            continue;
        const QString text = test::concreteText(entry);
        SCOPED_TRACE(QStringLiteral("%1:%2 %3").arg(entry.file).arg(entry.line).arg(text).toStdString());
        // Select and batch texts run as they are; any error from them fails the test.
        if (entry.kind == u"select" || entry.kind == u"batch") {
            EXPECT_NO_THROW(vemak->Execute(text));
            ++ran;
            continue;
        }
        ASSERT_TRUE(entry.kind == u"field" || entry.kind == u"where") << entry.kind.toStdString();
        // The text before the first '-', lowercased, chooses the table for a field. Conditions run
        // on Vw_OR, mojavezid... on aSanad, and kalaid or the price function on tMojavezHa.
        // Everything else runs on tMojavez.
        const QString key = text.section(u'-', 0, 0).trimmed().toLower();
        QString table = u8("tMojavez");
        if (entry.kind == u"where")
            table = u8("Vw_OR");
        else if (key.startsWith(u"mojavezid"))
            table = u8("aSanad");
        else if (key == u"kalaid" || text.contains(u8("f_priceKala")))
            table = u8("tMojavezHa");
        DataViewEngine view(*vemak);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(table);
        // The request screens join the branches on the destination, as the look-up names them.
        if (text.contains(u8("Vw_Branch")))
            view.AddJoin(table, 1, u8("Vw_Branch"), u8("VemakID_Interface"), u8("VemakSN"));
        if (entry.kind == u"where")
            view.setSQLWhere(text);
        else
            view.addField(text, datalib::parseControlKind(u8("DataCombo")));
        EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        if (entry.kind == u"field") {
            // A field must return at least one row on the demo, not merely run.
            EXPECT_GT(view.DataRows(), 0);
        }
        ++ran;
    }
    // The exact count of texts that ran. Adding or removing a matching corpus text changes it and
    // fails the test.
    EXPECT_EQ(ran, 42);
}

}  // namespace
