// Two clerks on the request preparation screen: the demo's clerk (A, the request's preparer)
// has a request of his being prepared on the screen and saves its header, saves a row or
// deletes it, after another session (B) sent, confirmed, approved or voided it. A's write is
// refused inside the write with one message, and what B stored (the state, the approved
// counts) stays.

#include "RequestScreenFixture.h"
#include "support/db/SecondClerk.h"
#include "support/gui/DataViewDriver.h"

using namespace vemak;
using namespace vemak::test;

namespace {

const QString kMovedOn = QStringLiteral("وضعيت اين درخواست توسط كاربر ديگري تغيير كرده است");
const QString kStaleRow =
    QStringLiteral("اين رديف پس از خواندن، توسط كاربر ديگري تغيير كرده است. اطلاعات دوباره خوانده شد؛ تغييرات خود را دوباره وارد كنيد.");
const QString kRowDeleteQuestion = QStringLiteral("آيا ركورد جاري حذف گردد؟");

enum class Write { HeaderSave, RowSave, RowDelete };

class RequestTwoClerks : public RequestScreenTest {
protected:
    int storedState() { return scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 900.101")).toInt(); }
    QString storedRow()
    {
        datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT Tedad, TedadTasvib FROM tMojavezHa WHERE MojavezID = 900.101 ORDER BY MojavezHaSN"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0)) + u'/' + dbvalue::toText(rs.value(1));
        return out.join(u',');
    }
    // A's part up to the write: the request shown, the header or the row being edited.
    void aReads(Write write)
    {
        open();
        showRowOf(header(), key("900.101"));
        boxes.clear();
        switch (write) {
        case Write::HeaderSave:
            press(header(), datalib::CmdEdit);
            ASSERT_EQ(header().State(), 2) << boxes.texts().join(u'|').toStdString();
            w().sstParent->setCurrentIndex(0);
            retype(w().txtTozih, QStringLiteral("ارسال فوري"));
            break;
        case Write::RowSave: {
            showRowOf(rows(), key("950.101"));
            datalib::FlexGrid &g = *rows().FlexGrid();
            ASSERT_TRUE(retypeGridCell(g, g.FixedRows(), QStringLiteral("Tedad"), QStringLiteral("12")));
            ASSERT_EQ(rows().State(), 2);
            break;
        }
        case Write::RowDelete:
            showRowOf(rows(), key("950.101"));
            break;
        }
    }
    void aWrites(Write write)
    {
        boxes.answer(os::MbResultYes);
        switch (write) {
        case Write::HeaderSave:
            save();
            break;
        case Write::RowSave:
            press(rows(), datalib::CmdSave);
            break;
        case Write::RowDelete:
            press(rows(), datalib::CmdDelete);
            break;
        }
    }
};

// B's change touches only the header, or (approval) the approved counts as well; A is refused
// by the state the request moved to, or, where B's approval changed the very row A holds, by
// the row's changed values. Either way one message, and nothing of A's lands.
TEST_F(RequestTwoClerks, AStaleScreenWritesNothingToARequestAnotherClerkMovedOn)
{
    const struct {
        int movedTo;
        int approvedByB;  // B's approved count of the row (10: unchanged)
        Write write;
        const QString &message;
    } cases[] = {
        {1, 10, Write::HeaderSave, kMovedOn}, {2, 10, Write::HeaderSave, kMovedOn}, {4, 4, Write::HeaderSave, kMovedOn},
        {6, 10, Write::HeaderSave, kMovedOn}, {1, 10, Write::RowSave, kMovedOn},    {2, 10, Write::RowSave, kMovedOn},
        {4, 10, Write::RowSave, kMovedOn},    {4, 4, Write::RowSave, kStaleRow},    {6, 10, Write::RowSave, kMovedOn},
        {1, 10, Write::RowDelete, kMovedOn},  {2, 10, Write::RowDelete, kMovedOn},  {4, 10, Write::RowDelete, kMovedOn},
        {4, 4, Write::RowDelete, kStaleRow},  {6, 10, Write::RowDelete, kMovedOn},
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "moved to " << c.movedTo << ", approved " << c.approvedByB << ", write "
                                        << int(c.write));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "3.101", 116});
        addRow("950.101", "900.101", "216.101", 10, 10);
        readChangeSave(
            b, [&] { aReads(c.write); },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ? WHERE MojavezSN = 900.101"), {c.movedTo});
                other.Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = ? WHERE MojavezHaSN = 950.101"),
                              {c.approvedByB});
            },
            [&] { aWrites(c.write); });
        QStringList shown = boxes.texts();
        if (c.write == Write::RowDelete) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.takeFirst(), kRowDeleteQuestion);
        }
        EXPECT_EQ(shown, QStringList{c.message});
        EXPECT_EQ(storedState(), c.movedTo);
        EXPECT_EQ(storedRow(), QStringLiteral("10/%1").arg(c.approvedByB));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = 900.101")).isNull());
        screen.reset();
    }
}

// The same writes on a request still being prepared go through: the guard holds the state
// shown, not more.
TEST_F(RequestTwoClerks, ARequestStillPreparedTakesEachWrite)
{
    const Write writes[] = {Write::HeaderSave, Write::RowSave, Write::RowDelete};
    const char *rowsAfter[] = {"10/10", "12/12", ""};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "3.101", 116});
        addRow("950.101", "900.101", "216.101", 10, 10);
        aReads(writes[i]);
        aWrites(writes[i]);
        QStringList shown = boxes.texts();
        shown.removeAll(kRowDeleteQuestion);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_EQ(storedState(), 0);
        EXPECT_EQ(storedRow(), QString::fromLatin1(rowsAfter[i]));
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = 900.101"))),
                  writes[i] == Write::HeaderSave ? QStringLiteral("ارسال فوري") : QString());
        screen.reset();
    }
}

}  // namespace
