// The four stage buttons of the request preparation screen, clicked offscreen by the demo's
// clerk (prepares the sales unit's requests), user 3 (confirms them) and the administrator
// (approves them, and prepares the purchase unit's, a unit "MojavezKalaPrice" lists): the
// rows check, the question, the workflow procedure's arguments, the price question per row
// without a price, the void reason, a change the guard refuses, and the state shown after.

#include "RequestScreenFixture.h"
#include "support/gui/DataViewDriver.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;

namespace {

const QString kCaption = QStringLiteral("تنظيم درخواست");
const QString kPriceQuestion = QStringLiteral("كالاي بدون قيمت در تنظيم درخواست وجود دارد.آيا درخواست براي تائيد ارسال شود؟");
const QString kVoidPrompt = QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد");

enum Button { Send, Confirm, Approve, Void };

struct Box {
    const char *text;
    int flags;
    const char *title;  // nullptr: the screen's caption
};
const Box kNoRowsBox{"اين درخواست رديف ندارد", 524304, "خطا"};
const Box kSendBox{"آيا درخواست براي تاييد ارسال گردد ؟", 524564, "تاييد درخواست"};
const Box kConfirmBox{"آيا درخواست تاييد شود ؟", 524564, "تاييد درخواست"};
const Box kApproveBox{"آيا درخواست تصويب شود ؟", 524564, "تصويب درخواست"};
const Box kVoidBox{"آيا درخواست باطل شود ؟", 524564, "ابطال درخواست"};
const Box kPriceBox{nullptr, 4, nullptr};
const Box kStaleBox{"وضعيت اين درخواست توسط كاربر ديگري تغيير كرده است", 524304, "خطا"};

struct StageCase {
    const char *name;
    int user;
    const char *dep;        // the issuing unit: the sales unit, or the purchase unit the preference lists
    int state;              // as stored and shown
    const char *goods;      // the request's goods, e.g. "215,216"; empty: no rows
    Button button;
    QList<int> answers;     // the message boxes' answers in turn
    QStringList reasons;    // the input box's answers (none: cancelled)
    QList<Box> boxes;       // what is shown, in order
    const char *call;       // the procedure's key, user, date, new state and shown state; nullptr: not called
    int stateAfter;         // stored and shown after the command
    QVariant reasonAfter;   // DalilEbtal after the command
    int movedBy = -1;       // another session moves the request to this state before the click
};

class RequestStages : public RequestScreenTest {
protected:
    void SetUp() override
    {
        RequestScreenTest::SetUp();
        // 215 is priced for the requests' year; 216 and 217 have no price.
        warehouse().Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (900.101, 215.101, 1403, 125000)"));
    }
    QPushButton *button(Button b)
    {
        switch (b) {
        case Send:
            return w().CmdTanzim;
        case Confirm:
            return w().cmdTaeed;
        case Approve:
            return w().cmdTasvib;
        case Void:
            return w().cmdEbtal;
        }
        return nullptr;
    }
    QString checkedState()
    {
        for (QRadioButton *r : w().fraVaziat->findChildren<QRadioButton *>())
            if (r->isChecked())
                return r->objectName();
        return {};
    }
};

TEST_F(RequestStages, EachButtonChecksRowsAsksCallsTheWorkflowAndShowsWhatIsStored)
{
    const StageCase cases[] = {
        {"send without rows", 2, "34001.101", 0, "", Send, {}, {}, {kNoRowsBox}, nullptr, 0, QVariant()},
        {"send answered No", 2, "34001.101", 0, "215,216", Send, {7}, {}, {kSendBox}, nullptr, 0, QVariant()},
        {"send, unit not listed", 2, "34001.101", 0, "216", Send, {6}, {}, {kSendBox}, "900.101|2|030302|1|0|NULL", 1, QVariant()},
        {"send, listed unit, two rows without a price", 1, "3.101", 0, "215,216,217", Send, {6, 6, 6}, {},
         {kSendBox, kPriceBox, kPriceBox}, "900.101|1|030302|1|0|NULL", 1, QVariant()},
        {"send, listed unit, No to the second price question", 1, "3.101", 0, "216,215,217", Send, {6, 6, 7}, {},
         {kSendBox, kPriceBox, kPriceBox}, nullptr, 0, QVariant()},
        {"send, listed unit, every row priced", 1, "3.101", 0, "215", Send, {6}, {}, {kSendBox}, "900.101|1|030302|1|0|NULL", 1,
         QVariant()},
        {"confirm without rows", 3, "34001.101", 1, "", Confirm, {}, {}, {kNoRowsBox}, nullptr, 1, QVariant()},
        {"confirm answered No", 3, "34001.101", 1, "215", Confirm, {7}, {}, {kConfirmBox}, nullptr, 1, QVariant()},
        {"confirm", 3, "34001.101", 1, "215", Confirm, {6}, {}, {kConfirmBox}, "900.101|3|030302|2|1|NULL", 2, QVariant()},
        {"approve straight from sent", 1, "34001.101", 1, "215", Approve, {6}, {}, {kApproveBox}, "900.101|1|030302|4|1|NULL", 4,
         QVariant()},
        {"approve a confirmed one", 1, "34001.101", 2, "216", Approve, {6}, {}, {kApproveBox}, "900.101|1|030302|4|2|NULL", 4,
         QVariant()},
        {"approve answered No", 1, "34001.101", 2, "216", Approve, {7}, {}, {kApproveBox}, nullptr, 2, QVariant()},
        {"void without rows", 1, "34001.101", 2, "", Void, {}, {}, {kNoRowsBox}, nullptr, 2, QVariant()},
        {"void answered No", 1, "34001.101", 2, "215", Void, {7}, {}, {kVoidBox}, nullptr, 2, QVariant()},
        {"void with a reason", 1, "34001.101", 2, "215", Void, {6}, {QStringLiteral("مشتري انصراف داد")}, {kVoidBox},
         "900.101|1|030302|6|2|مشتري انصراف داد", 6, QStringLiteral("مشتري انصراف داد")},
        {"void with an empty reason", 1, "34001.101", 1, "215", Void, {6}, {QString()}, {kVoidBox}, "900.101|1|030302|6|1|", 6,
         QString()},
        {"void with the box cancelled", 1, "34001.101", 2, "215", Void, {6}, {}, {kVoidBox}, "900.101|1|030302|6|2|", 6, QString()},
        {"approve after another session voided it", 1, "34001.101", 1, "215", Approve, {6}, {}, {kApproveBox, kStaleBox},
         "900.101|1|030302|4|1|NULL", 6, QVariant(), 6},
        {"confirm after another session confirmed it", 3, "34001.101", 1, "215", Confirm, {6}, {}, {kConfirmBox, kStaleBox},
         "900.101|3|030302|2|1|NULL", 2, QVariant(), 2},
    };
    for (const StageCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", c.dep, "030301", c.state, 1, c.dep == QLatin1String("3.101") ? 1 : 2});
        int row = 0;
        for (const QString &goods : QString::fromLatin1(c.goods).split(u',', Qt::SkipEmptyParts))
            addRow(QByteArray::number(950 + row++).append(".101").constData(), "900.101", (goods + QStringLiteral(".101")).toLatin1().constData(), 10, 10);
        loginAs(c.user);
        open();
        showRowOf(header(), key("900.101"));
        ASSERT_TRUE(button(c.button)->isEnabled());
        if (c.movedBy >= 0)
            warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ? WHERE MojavezSN = 900.101"), {c.movedBy});
        RequestProcedureSpy change("_sp_Change_Vaziyat_Mojavez", 6);
        os::ScriptedInputBoxes inputs;
        for (const QString &r : c.reasons)
            inputs.answer(r);
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        QApplication::processEvents();

        ASSERT_EQ(boxes.shown().size(), c.boxes.size()) << boxes.texts().join(u'|').toStdString();
        for (int i = 0; i < c.boxes.size(); ++i) {
            const Box &b = c.boxes[i];
            EXPECT_EQ(boxes.shown()[i].text, b.text ? QString::fromUtf8(b.text) : kPriceQuestion) << i;
            EXPECT_EQ(boxes.shown()[i].flags, b.flags) << i;
            EXPECT_EQ(boxes.shown()[i].title, b.title ? QString::fromUtf8(b.title) : kCaption) << i;
        }
        if (c.call) {
            ASSERT_EQ(change.calls.size(), 1);
            EXPECT_EQ(change.calls[0].join(u'|'), QString::fromUtf8(c.call));
        } else {
            EXPECT_TRUE(change.calls.isEmpty());
        }
        EXPECT_EQ(inputs.asked().size(), c.button == Void && c.call ? 1 : 0);
        for (const os::InputRequest &r : inputs.asked()) {
            EXPECT_EQ(r.prompt, kVoidPrompt);
            EXPECT_EQ(r.title, QStringLiteral("ابطال درخواست"));
            EXPECT_TRUE(r.defaultText.isEmpty());
        }
        // What the database holds, and the screen shows it after the re-read.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 900.101")).toInt(), c.stateAfter);
        EXPECT_EQ(header()(QStringLiteral("Vaziat")).toInt(), c.stateAfter);
        EXPECT_EQ(checkedState(), QStringLiteral("opnVaziyat%1").arg(c.stateAfter));
        const QVariant reason = scalar(QStringLiteral("SELECT DalilEbtal FROM tMojavez WHERE MojavezSN = 900.101"));
        EXPECT_EQ(dbvalue::isNull(reason), dbvalue::isNull(c.reasonAfter));
        if (!dbvalue::isNull(c.reasonAfter)) {
            EXPECT_EQ(dbvalue::toText(reason), c.reasonAfter.toString());
        }
        EXPECT_EQ(w().txtDalilEbtal->text(), c.reasonAfter.toString());
        // The buttons follow the state shown: a request sent or beyond is no longer its preparer's.
        EXPECT_EQ(w().CmdTanzim->isEnabled(), c.stateAfter == 0);
        if (c.stateAfter >= 4) {
            EXPECT_FALSE(w().cmdTasvib->isEnabled());
            EXPECT_FALSE(w().cmdEbtal->isEnabled());
        }
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdNew), c.stateAfter == 0);
        EXPECT_EQ(rowKeys(rows()).size(), QString::fromLatin1(c.goods).split(u',', Qt::SkipEmptyParts).size());
    }
}

}  // namespace

namespace {

// The demo's requests, on the day after its newest was made: the clerk lists the sales unit's
// requests in states 0, 1, 2, 4 and 6; the confirmed one is approved above the stock of its
// second goods; the administrator's purchase request asks about its one row without a price
// when sent.
TEST_F(RequestStages, TheDemoRequestsStandInEveryStateAndAskAboutTheirRowWithoutAPrice)
{
    const QString newest = scalar(QStringLiteral("SELECT Date FROM tMojavez WHERE MojavezSN = 35001.101")).toString();
    ASSERT_EQ(newest.size(), 6);
    setShamsiToday(newest.toLatin1().constData());
    open();
    QStringList states;
    for (const char *request : {"35001.101", "35002.101", "35003.101", "35004.101", "35005.101"}) {
        showRowOf(header(), key(request));
        states << header()(QStringLiteral("Vaziat")).toString() + u'/' + QString::number(rowKeys(rows()).size());
    }
    EXPECT_EQ(states, (QStringList{"0/2", "1/1", "2/2", "4/1", "6/1"}));
    EXPECT_FALSE(w().CmdTanzim->isEnabled());  // the void one is shown last
    const datalib::Recordset short_ =
        warehouse().SPRecordset(QStringLiteral("dbo.Sp_CheckMojoodiOK"), {datalib::SpArg::in(key("35003.101"), DbType::Decimal)});
    ASSERT_EQ(short_.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(short_.value(0)), dbvalue::toText(scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 216.101"))));

    loginAs(1);
    open();
    showRowOf(header(), key("35006.101"));
    ASSERT_TRUE(w().CmdTanzim->isEnabled());
    boxes.clear();
    boxes.answer(6);
    boxes.answer(6);
    QTest::mouseClick(w().CmdTanzim, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown().value(1).text, kPriceQuestion);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = 35006.101")).toInt(), 1);
}

}  // namespace
