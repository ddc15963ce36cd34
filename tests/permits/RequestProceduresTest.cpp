// The server's side of the request preparation on the demo folder: the request query under the
// request screens' name, the copy of an internal request's lines into a request, and the two
// views the screen reads (counterparties per issuing unit, internal requests offered).

#include "RequestScreenFixture.h"

using namespace vemak;
using namespace vemak::test;
using datalib::SpArg;

namespace {

// Helpers that call the server's procedures on the fixture's warehouse and read back a request's
// rows, so each test can set up data with addRequest and then check what the procedures wrote.
class RequestProcedures : public RequestScreenTest {
protected:
    qint16 haveDarkhast(const char *procedure, const QVariant &vemak, const QVariant &noeVemak, int tarakonesh)
    {
        // The output starts at -1, so a procedure that never sets it reads back as -1 and differs
        // from every expected type (0, 3 and 4).
        qint16 type = -1;
        warehouse().CallSP(QString::fromLatin1(procedure),
                           {SpArg::in(vemak, DbType::Decimal), SpArg::in(noeVemak, DbType::Decimal), SpArg::in(tarakonesh, DbType::Int32),
                            SpArg::out(type)});
        return type;
    }
    // The user 2 goes in as an in/out argument; whatever the procedure writes back into it is
    // ignored.
    void copy(const char *request, const QVariant &internalRequest)
    {
        qint32 user = 2;
        warehouse().CallSP(QStringLiteral("dbo.sp_tmojavezha_insert"),
                           {SpArg::in(key(request), DbType::Decimal), SpArg::in(internalRequest, DbType::Decimal), SpArg::inOut(user)});
    }
    // Rows are ordered by DarkhastHaID so that two reads of the same request compare equal. Each
    // row becomes "MojavezHaSN/KalaID/Tedad/TedadTasvib/DarkhastHaID", so tests check the tail
    // with endsWith and the row key with section 0.
    QStringList lines(const char *request)
    {
        datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT MojavezHaSN, KalaID, Tedad, TedadTasvib, DarkhastHaID FROM tMojavezHa WHERE MojavezID = ? "
                           "ORDER BY DarkhastHaID"),
            {key(request)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // Five cells, matching the five columns of the SELECT above.
            for (int c = 0; c < 5; ++c)
                cells << dbvalue::toText(rs.value(c));
            out << cells.join(u'/');
        }
        return out;
    }
};

TEST_F(RequestProcedures, TheRequestQueryUnderItsSecondNameGivesTheRequirementRowsRequestType)
{
    struct Case {
        const char *name;
        QVariant vemak, noeVemak;
        int tarakonesh;
        qint16 type;
    } cases[] = {
        {"consumption issues of the production warehouse", key("5.101"), key("1.101"), 104, 4},
        {"consumption issues of the central warehouse", key("1.101"), key("1.101"), 104, 3},
        {"sales of the product warehouse: no rule row", key("5.101"), key("3.101"), 116, 0},
        {"a rule without a request type", key("1.101"), key("1.101"), 1, 0},
        {"no warehouse", QVariant(), key("3.101"), 109, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The "no warehouse" case passes a null QVariant as the warehouse and still expects type
        // 0, not an error.
        EXPECT_EQ(haveDarkhast("dbo._sp_HaveDarkhast_1", c.vemak, c.noeVemak, c.tarakonesh), c.type);
    }
}

TEST_F(RequestProcedures, AnInternalRequestsOpenLinesBecomeRowsOfTheRequestOnce)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "1.101", 104});
    // This extra line of 34001.101 (goods 216.101, Res1f 1) is the closed line: the copy must
    // leave it out, so only two of the internal request's lines come across.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad, Res1f) "
                                       "VALUES (900.101, 34001.101, 216.101, 5, 1)"));
    copy("900.101", key("34001.101"));
    const QStringList first = lines("900.101");
    ASSERT_EQ(first.size(), 2) << first.join(u'|').toStdString() << " (the closed line stays out)";
    // Lines come in DarkhastHaID order, so 34001.101 is before 34002.101. Tedad and TedadTasvib
    // are equal on each copied line (240/240 and 60/60).
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("/1.101/240/240/34001.101")));
    EXPECT_TRUE(first[1].endsWith(QStringLiteral("/4.101/60/60/34002.101")));
    for (const QString &line : first)
        EXPECT_TRUE(line.section(u'/', 0, 0).endsWith(QStringLiteral(".101"))) << "keys of the request's site";
    // Copying the same internal request a second time must leave the rows exactly as they were,
    // with no duplicates.
    copy("900.101", key("34001.101"));
    EXPECT_EQ(lines("900.101"), first);
}

TEST_F(RequestProcedures, RowsAreKeyedInTheRequestsSite)
{
    addRequest({"900.102", "34001.101", "030301", 0, 1, 2, "1.101", 104});
    // The request here is 900.102, so the new row keys must end in .102. The internal request's
    // keys end in .101.
    copy("900.102", key("34001.101"));
    const QStringList copied = lines("900.102");
    ASSERT_EQ(copied.size(), 2);
    for (const QString &line : copied)
        EXPECT_TRUE(line.section(u'/', 0, 0).endsWith(QStringLiteral(".102"))) << line.toStdString();
}

TEST_F(RequestProcedures, NothingIsCopiedWithoutAnInternalRequestOrIntoARequestNoLongerInPreparation)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "1.101", 104});
    // 901.101 differs from 900.101 only in its state (1 instead of 0). That difference is what
    // makes the copy into it refused.
    addRequest({"901.101", "34001.101", "030301", 1, 1, 2, "1.101", 104});
    copy("900.101", QVariant());
    EXPECT_TRUE(lines("900.101").isEmpty());
    // Only DbError is caught. If no error is thrown, ADD_FAILURE records it, and any other
    // exception type escapes and fails the test.
    try {
        copy("901.101", key("34001.101"));
        ADD_FAILURE() << "a sent request took rows";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("اين درخواست در مرحله تنظيم نيست"));
    }
    EXPECT_TRUE(lines("901.101").isEmpty());
}

TEST_F(RequestProcedures, TheViewsListTheUnitsCounterpartiesAndTheApprovedInternalRequests)
{
    // The values are sorted, so the comparisons below do not depend on the order the view returns.
    const auto column = [this](const QString &sql) {
        datalib::Recordset rs = warehouse().Execute(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0));
        out.sort();
        return out;
    };
    EXPECT_EQ(column(QStringLiteral("SELECT TarafesanadSn FROM V_Tarafesanad_OR WHERE DepID = 34001.101")),
              (QStringList{QStringLiteral("12.101"), QStringLiteral("8.101"), QStringLiteral("9.101")}));
    EXPECT_TRUE(column(QStringLiteral("SELECT DarkhastSn FROM v_Darkhast_11")).contains(QStringLiteral("34001.101")));
    const datalib::Recordset offered =
        warehouse().Execute(QStringLiteral("SELECT DarKhastDsc, Date, res1f FROM v_Darkhast_11 WHERE DarkhastSn = 34001.101"));
    ASSERT_FALSE(offered.eof());
    // Column 2 is res1f, and the approved internal request shows the counterparty 12.101. Its date
    // is six characters of text, in the same form as "030301".
    EXPECT_EQ(dbvalue::toText(offered.value(2)), QStringLiteral("12.101"));
    EXPECT_EQ(dbvalue::toText(offered.value(1)).size(), 6);
    // An internal request not yet approved is not offered.
    warehouse().Execute(QStringLiteral("UPDATE tDarkhast SET Vaziat = 1 WHERE DarkhastSN = 34001.101"));
    EXPECT_FALSE(column(QStringLiteral("SELECT DarkhastSn FROM v_Darkhast_11")).contains(QStringLiteral("34001.101")));
}

// The request approval: the guard's refusals, the stock checked again, nothing changed on a
// refusal; an approval records the approver.
TEST_F(RequestProcedures, InsertORApprovesARequestWithinStockUnderTheGuard)
{
    // The shortage refusal names the goods by its description read from aKala, so the expected
    // text matches the procedure's message exactly.
    const QString shortText = QStringLiteral("مقدار تصويبي كالاي %1 بيشتر از موجودي است؛ درخواست تصويب نشد")
                                  .arg(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 215.101")).toString());
    // state is the request's stored Vaziat, to is the state asked for, shown is the state the
    // screen last displayed, and approved is the TedadTasvib written on the single row.
    struct Case {
        const char *name;
        int state;
        QVariant orFlag;
        int user, to, shown;
        double approved;
        QString refusal;  // empty: approved
    } cases[] = {
        {"confirmed", 2, 1, 1, 4, 2, 0, {}},
        {"sent", 1, 1, 1, 4, 1, 0, {}},
        {"a permit", 2, QVariant(), 1, 4, 2, 0, QStringLiteral("اين مجوز درخواست توزيع نيست")},
        {"a stale screen", 2, 1, 1, 4, 1, 0, QStringLiteral("وضعيت اين درخواست توسط كاربر ديگري تغيير كرده است")},
        {"not an approval", 2, 1, 1, 6, 2, 0, QStringLiteral("اين تغيير وضعيت مجاز نيست")},
        {"approved already", 4, 1, 1, 4, 4, 0, QStringLiteral("اين تغيير وضعيت مجاز نيست")},
        {"no approve flag", 2, 1, 2, 4, 2, 0, QStringLiteral("شما مجاز به اين تغيير وضعيت نيستيد")},
        {"short of stock", 2, 1, 1, 4, 2, 1e9, shortText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows are deleted before their request so that each case starts from a fresh 900.101.
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", "34001.101", "030301", c.state, c.orFlag, 2});
        addRow("950.101", "900.101", "215.101", 10, 0);
        // The 1e9 case sets an approved quantity larger than any stock, so the procedure's stock
        // check refuses it.
        warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = ? WHERE MojavezHaSN = 950.101"), {c.approved});
        // user is a local copy because it is passed in/out.
        qint32 user = c.user;
        QString refusal;
        try {
            warehouse().CallSP(QStringLiteral("SP_Insert_OR"),
                               {SpArg::in(key("900.101"), DbType::Decimal), SpArg::inOut(user), SpArg::in(QStringLiteral("030302"), DbType::Text),
                                SpArg::in(qint16(c.to), DbType::Int16), SpArg::in(qint16(c.shown), DbType::Int16)});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        const bool approved = c.refusal.isEmpty();
        // Only the cases with user 1 and target 4 and no refusal expect Vaziat 4 with approver 1.
        // Every other case must leave no such row.
        EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezSN = 900.101 AND Vaziat = 4 AND TasvibKonandehID = 1")),
                  approved ? 1 : 0);
        if (!approved) {
            // On a refusal the request keeps its starting state and still has no approver, so a
            // refused call changes nothing.
            EXPECT_EQ(count(QStringLiteral("tMojavez"), QStringLiteral("MojavezSN = 900.101 AND Vaziat = ? AND TasvibKonandehID IS NULL"),
                            {c.state}),
                      1);
        }
    }
}

}  // namespace
