// The arrival notice screen with two clerks on one data folder: clerk A works in the screen,
// clerk B changes the same notice or sample from another session between A's Edit and A's
// Save. A never writes back what B stored.

#include "NoticeFixture.h"
#include "support/db/SecondClerk.h"

namespace vemak::test {
namespace {

using namespace datalib;
using receiving::frmBarnameh_New;

class NoticeTwoClerksTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        loginAs(1);  // every right: only the other clerk's change decides
        relaxWarehouseRules();
        // A notice complete enough to be saved.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET PeymankarID = 1.101 WHERE BarnamehSN = 902.101"));
        b = std::make_unique<SecondClerk>(folder.server());
    }
    // A notice's columns as stored: NameRanandeh|ShomarehMashin|Tozih|Vaziyat.
    QString notice(const char *noticeKey)
    {
        const Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT NameRanandeh, ShomarehMashin, Tozih, Vaziyat FROM aBarnameh WHERE BarnamehSN = ?"),
            {key(noticeKey)});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (dbvalue::isNull(rs.value(i)) ? QStringLiteral("-") : dbvalue::toText(rs.value(i)));
        return out.join(u'|');
    }
    std::unique_ptr<SecondClerk> b;
};

// B makes the notice final and names another driver while A has it in editing and types a
// driver of its own: A's save writes nothing, A is told once and sees B's notice.
TEST_F(NoticeTwoClerksTest, ANoticeMadeFinalByAnotherClerkKeepsItsStateAndValues)
{
    open();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    retype(w().txtNameRanandeh, QStringLiteral("احمد"));
    b->execute(QStringLiteral("UPDATE aBarnameh SET NameRanandeh = N'رضا', Vaziyat = 4 WHERE BarnamehSN = 902.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_EQ(notice("902.101"), QStringLiteral("رضا|12 ب 345|-|4"));
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts().front(), kStaleRowMessage);
    EXPECT_EQ(w().txtNameRanandeh->text(), QStringLiteral("رضا"));
    EXPECT_EQ(dbvalue::toText(notices().Fields()(QStringLiteral("Vaziyat")).Value()), u"4");
}

// Where B changed only what A left alone, A's save writes A's column and B's stays.
TEST_F(NoticeTwoClerksTest, ChangesToOtherColumnsOfTheNoticeAreKept)
{
    open();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    retype(w().txtShomarehMashin, QStringLiteral("99 ج 111"));
    b->execute(QStringLiteral("UPDATE aBarnameh SET Tozih = N'بار كامل' WHERE BarnamehSN = 902.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(notice("902.101"), QStringLiteral("-|99 ج 111|بار كامل|1"));
}

// The laboratory enters a sample's result while the notice clerk has the sample in editing:
// the clerk's save of the quantity sent keeps the result.
TEST_F(NoticeTwoClerksTest, ASampleSaveKeepsTheLaboratorysResult)
{
    open();
    showNoticeRow("902.101", "900.101", "900.101");
    press(samples(), CmdEdit);
    typeCell(samples(), QStringLiteral("MeghdareErsal"), QStringLiteral("2"));
    b->execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = '1', NatijehDate = '030306' WHERE AzmayeshSN = 900.101"));
    boxes.clear();
    press(samples(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("aAzmayesh"),
                    QStringLiteral("AzmayeshSN = 900.101 AND MeghdareErsal = 2 AND Natijeh = '1' AND NatijehDate = '030306'")),
              1);
}

}  // namespace
}  // namespace vemak::test
