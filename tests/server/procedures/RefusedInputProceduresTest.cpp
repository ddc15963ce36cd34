// What the screens refuse before they call, the server refuses too: each procedure below was
// found writing (or misreporting) an argument no screen would send. Each refuses with its
// own Persian message and writes nothing.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Each case calls one procedure with an argument it must refuse, then checks that the thrown error
// carries that case's message and that a query on the procedure's target table gives the same
// result as before the call.
TEST(RefusedInputProcedures, EachRefusesWithItsMessageAndWritesNothing)
{
    // All cases share this demo folder, so a row left by one case would also show in the count of
    // a later case on the same table.
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto vemak = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
    // Opened once, before the loop's scalar and CallSP calls use it.
    vemak->OpenConnection();
    const struct {
        const char *name;
        QString procedure;
        QList<SpArg> args;
        QString message;
        // Run before and after the call, and the two results must match.
        QString written;  // a count of what the call would have written
    } cases[] = {
        {"kardex import with a site of no fraction", QStringLiteral("Sp_Pay_DarjSanadToPayradifekardex_All"),
         {SpArg::in(decValue("1")), SpArg::in(2)}, QStringLiteral("كليد رديف كاردكس نادرست است: 1 (كليد بي كد محل است)"),
         QStringLiteral("SELECT COUNT(*) FROM aPayRadifekardex")},
        {"kardex import of one kardex with a negative site", QStringLiteral("Sp_Pay_DarjSanadToPayradifekardex"),
         {SpArg::in(decValue("-0.101")), SpArg::in(decValue("1.101")), SpArg::in(QStringLiteral("030101")), SpArg::in(2)},
         QStringLiteral("كليد رديف كاردكس نادرست است: -0.101 (كليد منفي نمي شود)"), QStringLiteral("SELECT COUNT(*) FROM aPayRadifekardex")},
        {"a service link without goods", QStringLiteral("_tTKhadamatXKala_Insert"),
         {SpArg::in(decValue("0.111")), SpArg::in(decValue("1.101")), SpArg::in(decValue("1.101")), SpArg::in(QVariant(), DbType::Decimal)},
         QStringLiteral("كالا مشخص نشده است"), QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala")},
        {"a document delete without a key", QStringLiteral("sp_Delete_Sanad"), {SpArg::in(QVariant(), DbType::Decimal)},
         QStringLiteral("سند مورد نظر مشخص نشده است"), QStringLiteral("SELECT COUNT(*) FROM aSanad")},
        {"a permit state change on no day", QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
         {SpArg::in(decValue("1.101")), SpArg::in(2), SpArg::in(QStringLiteral("abc")), SpArg::in(1), SpArg::in(0),
          SpArg::in(QVariant())},
         QStringLiteral("تاريخ «abc» درست نيست"), QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE Vaziat = 1")},
    };
    for (const auto &c : cases) {
        // Any failure is labelled with the case's name.
        SCOPED_TRACE(c.name);
        // Taken before the call, so the check at the end shows whether the refused call wrote
        // anything.
        const QVariant before = vemak->scalar(c.written);
        QString message;
        // A refusal arrives as a thrown std::exception. If the call returns normally, message
        // stays empty and the check below fails, since no expected message is empty.
        try {
            vemak->CallSP(c.procedure, c.args);
        } catch (const std::exception &e) {
            message = QString::fromStdString(e.what());
        }
        // Checks containment rather than equality, so the error may carry text around the expected
        // message. The full text is printed on failure.
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        EXPECT_EQ(vemak->scalar(c.written), before);
    }
}

}  // namespace
