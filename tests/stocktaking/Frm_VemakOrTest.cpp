// The distribution link screen driven as a user drives it: the list of the current
// warehouse from a date, a new record chosen document first, the save checks, the commands
// by a record's state and rights, and finalising and sending a permit's records.

#include "DistributionLinkFixture.h"

#include "core/ui/ShamsiD.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/Frm_VemakOr.h"
#include "support/db/SecondClerk.h"

#include <QLineEdit>

using namespace vemak;
using namespace vemak::test;
using stocktaking::Frm_VemakOr;

namespace {

// The question the send command asks, compared whole against the box's text.
const QString kSendQuestion = QStringLiteral("آيا اطلاعات نهايي و به سيستم OR منتقل گردد ؟");

// Adds helpers that drive the grid's cells as a user does, finding each column by its field name.
class Frm_VemakOrTest : public DistributionLinkTest {
protected:
    Frm_VemakOr &openLinks() { return openScreen<Frm_VemakOr>("Frm_VemakOr"); }

    static int columnOf(dataview::CXDataView &dv, const char *field)
    {
        // Looked up on the data view's grid each time, by field name.
        return dv.FlexGrid()->ColIndex(QString::fromLatin1(field));
    }
    // Enters a look-up cell of the edited row, as a click and F2 do.
    static datalib::DataCombo *enterCombo(dataview::CXDataView &dv, const char *field)
    {
        // The grid's window is made active before the cell is entered. Events are drained
        // afterwards so the combo's list is filled before it is read. The result is null if the
        // cell's editor is not a DataCombo.
        QApplication::setActiveWindow(dv.FlexGrid()->window());
        auto *combo = qobject_cast<datalib::DataCombo *>(openEditedCell(dv, columnOf(dv, field)));
        QApplication::processEvents();
        return combo;
    }
    static QStringList entries(const datalib::DataCombo *combo)
    {
        // The texts of the combo's entries in list order; empty when the list has none.
        QStringList texts;
        for (const datalib::DataCombo::Entry &e : combo->list())
            texts << e.text;
        return texts;
    }
    void chooseInCell(dataview::CXDataView &dv, const char *field, const QString &text)
    {
        // Types the text and requires it to match an entry before committing. An ASSERT here
        // returns only from this helper, so the calling test goes on after recording the failure.
        datalib::DataCombo *combo = enterCombo(dv, field);
        ASSERT_NE(combo, nullptr) << field;
        typeInto(combo, text);
        ASSERT_TRUE(combo->MatchedWithList()) << field << " " << text.toStdString();
        dv.FlexGrid()->commitCellEdit();
    }
    void typeLinkCell(dataview::CXDataView &dv, const char *field, const QString &text)
    {
        // For plain text cells: the current text is selected first so the typed text replaces it,
        // then the edit is committed.
        auto *editor = qobject_cast<QLineEdit *>(openEditedCell(dv, columnOf(dv, field)));
        ASSERT_NE(editor, nullptr) << field;
        editor->selectAll();
        typeKeys(editor, text);
        dv.FlexGrid()->commitCellEdit();
    }
    static QStringList sorted(QStringList list)
    {
        // A sorted copy, for comparing lists whose database order is not fixed.
        list.sort();
        return list;
    }
};

TEST_F(Frm_VemakOrTest, ListsTheCurrentWarehouseFromTheFirstDayOfTheYear)
{
    addRequest("900.101", 9001);
    addRequest("901.101", 9002, "5.101");
    addVoucher("900.101", "900.101", 116001);
    // A link dated this year, carrying a voucher and a request of the current warehouse.
    addLink("900.101", "900.101", "900.101", "030201");
    addLink("901.101", "900.101", "900.101", "021215");  // last year
    addLink("902.101", "901.101", nullptr, "030201");    // another warehouse's request
    addLink("903.101", "900.101", nullptr, "991215");    // 1399
    Frm_VemakOr &w = openLinks();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("فرم ارتباطي وماک توليدي و شرکت پخش"));
    EXPECT_EQ(w.Fdate->DateString(), QStringLiteral("030101"));
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // At load only 900.101 is listed. 901.101 is from last year, 902.101 belongs to the other
    // warehouse's request, and 903.101 is from 1399.
    EXPECT_EQ(rowKeys(dv), QStringList{"900.101"});

    // Each date is typed and applied with CmdSetDate, and the list then holds the current
    // warehouse's links dated on or after it. For example, 1402/12/01 lists 901.101 (1402/12/15)
    // and 900.101 (1403/02/01). 1403/02/02 lists neither. Six- and eight-digit forms give the same
    // list.
    const struct {
        const char *typed;
        QStringList listed;
    } dates[] = {
        {"14021201", {"900.101", "901.101"}},  // eight digits, as the control may hold them
        {"021201", {"900.101", "901.101"}},
        {"13991201", {"900.101", "901.101", "903.101"}},  // across 1399/1400
        {"14030202", {}},
    };
    for (const auto &d : dates) {
        SCOPED_TRACE(d.typed);
        w.Fdate->setDateString(QString::fromLatin1(d.typed));
        QTest::mouseClick(w.CmdSetDate, Qt::LeftButton);
        EXPECT_EQ(sorted(rowKeys(dv)), d.listed);
    }

    // No date: the message, and the list as it was.
    w.Fdate->setDateString(QStringLiteral("021201"));
    QTest::mouseClick(w.CmdSetDate, Qt::LeftButton);
    boxes.clear();
    // Six spaces count as no date: one system box appears and the list is not read again.
    w.Fdate->setDateString(QStringLiteral("      "));
    QTest::mouseClick(w.CmdSetDate, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("لطفا تاريخ را صحيح وارد بفرماييد"));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
    EXPECT_TRUE(boxes.shown().first().systemBox);
    EXPECT_EQ(sorted(rowKeys(dv)), (QStringList{"900.101", "901.101"}));
}

TEST_F(Frm_VemakOrTest, TheListStartsOnTheFirstDayOfTheYearOnBothSidesOf1400)
{
    const struct {
        QDate today;
        const char *from;
    } days[] = {{QDate(2021, 3, 20), "990101"},  // 1399/12/30
                {QDate(2021, 3, 21), "000101"},  // 1400/01/01
                {QDate(2024, 5, 22), "030101"}};
    for (const auto &d : days) {
        SCOPED_TRACE(d.from);
        clock.set(QDateTime(d.today, QTime(9, 0)));
        Frm_VemakOr &w = openLinks();
        EXPECT_EQ(w.Fdate->DateString(), QString::fromLatin1(d.from));
        // Each window is closed so that the next case opens a new one under the new clock.
        w.close();
    }
}

TEST_F(Frm_VemakOrTest, ANewRecordTakesTheDocumentFirstAndThenItsPermit)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    addRequest("901.101", 9002, "5.101");
    // Neither this voucher of another warehouse nor the non-final one below is offered; only
    // 116001 is.
    addVoucher("901.101", "901.101", 116002, 4, "5.101");  // another warehouse's voucher
    addRequest("902.101", 9003);
    addVoucher("902.101", "902.101", 116003, 1);  // not final
    Frm_VemakOr &w = openLinks();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // A new record enters state 1 with its defaults: today's date in six digits, user 1 and status
    // 0.
    press(dv, datalib::CmdNew);
    ASSERT_EQ(dv.State(), 1);
    EXPECT_EQ(dv(QStringLiteral("AO_Date")).toString(), QStringLiteral("030302"));
    EXPECT_EQ(dv(QStringLiteral("UserID")).toInt(), 1);
    EXPECT_EQ(dv(QStringLiteral("Status")).toInt(), 0);

    // No document yet: no permit to choose.
    datalib::DataCombo *permits = enterCombo(dv, "mojavezid");
    ASSERT_NE(permits, nullptr);
    EXPECT_EQ(entries(permits), QStringList());
    dv.FlexGrid()->commitCellEdit();

    datalib::DataCombo *documents = enterCombo(dv, "shomarehSanad");
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(entries(documents), QStringList{"116001"});
    dv.FlexGrid()->commitCellEdit();
    // A voucher issued meanwhile is offered as soon as the box is entered again.
    addRequest("903.101", 9004);
    addVoucher("903.101", "903.101", 116004);
    documents = enterCombo(dv, "shomarehSanad");
    EXPECT_EQ(sorted(entries(documents)), (QStringList{"116001", "116004"}));
    dv.FlexGrid()->commitCellEdit();
    chooseInCell(dv, "shomarehSanad", QStringLiteral("116001"));
    permits = enterCombo(dv, "mojavezid");
    // Choosing 116001 narrows the permits to its request's number, 9001.
    EXPECT_EQ(entries(permits), QStringList{"9001"});
    dv.FlexGrid()->commitCellEdit();
    chooseInCell(dv, "mojavezid", QStringLiteral("9001"));
    typeLinkCell(dv, "AO_BarnamehNO", QStringLiteral("ب-55"));
    typeLinkCell(dv, "AO_Barnameh_Price", QStringLiteral("2500000"));
    // After saving, the state returns to 0. The stored row is found by its waybill number and
    // checked field by field: both keys are 900.101, status 0, user 1, today's date and the price.
    press(dv, datalib::CmdSave);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset saved = warehouse().Execute(
        QStringLiteral("SELECT AO_SN, Sanadid, mojavezid, Status, UserID, AO_Date, AO_Barnameh_Price FROM VemakOR WHERE "
                       "AO_BarnamehNO = ?"),
        {QStringLiteral("ب-55")});
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(saved.value(1)), QStringLiteral("900.101"));
    EXPECT_EQ(dbvalue::toText(saved.value(2)), QStringLiteral("900.101"));
    EXPECT_EQ(saved.value(3).toInt(), 0);
    EXPECT_EQ(saved.value(4).toInt(), 1);
    EXPECT_EQ(saved.value(5).toString(), QStringLiteral("030302"));
    EXPECT_EQ(dbvalue::toText(saved.value(6)), QStringLiteral("2500000"));
    // Listed in the warehouse of its permit.
    EXPECT_TRUE(rowKeys(dv).contains(dbvalue::toText(saved.value(0))));
}

TEST_F(Frm_VemakOrTest, SaveWithTheFourFieldsEmptyTellsAllFourAndStoresNothing)
{
    Frm_VemakOr &w = openLinks();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // The count before adding, to show below that nothing was stored.
    const qint64 records = count(QStringLiteral("SELECT COUNT(*) FROM VemakOR"));
    press(dv, datalib::CmdNew);
    press(dv, datalib::CmdSave);
    // One save gives all four messages, each in its own box, in this order. The leading and
    // trailing spaces are part of each text.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral(" لطفا شماره بارنامه را وارد بفرماييد "),
                                          QStringLiteral(" لطفا مبلغ بارنامه را وارد بفرماييد "),
                                          QStringLiteral(" لطفا شماره سند را به صورت صحيح وارد بفرماييد "),
                                          QStringLiteral(" لطفا شماره مجوز را به صورت صحيح وارد بفرماييد ")}));
    for (const auto &shown : boxes.shown())
        EXPECT_EQ(shown.title, QStringLiteral("خطا"));
    // The view stays in add state so the entry can be completed.
    EXPECT_EQ(dv.State(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR")), records);

    // Only what is missing is told.
    boxes.clear();
    // With the two text fields filled, only the document and permit messages remain.
    typeLinkCell(dv, "AO_BarnamehNO", QStringLiteral("ب-1"));
    typeLinkCell(dv, "AO_Barnameh_Price", QStringLiteral("10"));
    press(dv, datalib::CmdSave);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral(" لطفا شماره سند را به صورت صحيح وارد بفرماييد "),
                                          QStringLiteral(" لطفا شماره مجوز را به صورت صحيح وارد بفرماييد ")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR")), records);
}

TEST_F(Frm_VemakOrTest, TheCommandsFollowTheRecordsStateAndTheSendRight)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    // 900.101 is temporary (status 0) and 901.101 is final (status 1).
    addLink("900.101", "900.101", "900.101", "030301", 0);
    addLink("901.101", "900.101", "900.101", "030301", 1);
    // Each mask sets the group's rights on Cmd_SendToOr. Among these masks only the all-true one
    // enables sending; insert and update without delete do not.
    const struct {
        bool ins, upd, del;
        bool send;
    } masks[] = {{true, true, true, true}, {true, true, false, false}, {false, false, false, false}};
    for (const auto &m : masks) {
        // The trace reads, for example, 110 for insert and update without delete.
        SCOPED_TRACE(int(m.ins) * 100 + int(m.upd) * 10 + int(m.del));
        setGroupRight("1.101", QStringLiteral("Cmd_SendToOr"), m.ins, m.upd, m.del);
        Frm_VemakOr &w = openLinks();
        dataview::CXDataView &dv = *w.DV_VemakOR();
        // The final record offers no new, edit or delete command and no send, whatever the rights.
        showRowOf(dv, test::key("901.101"));
        for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
            EXPECT_FALSE(offered(dv, command)) << command;
        EXPECT_FALSE(w.Cmd_SendToOr->isEnabled());
        // The temporary record offers all three commands under every mask, so these rights affect
        // only the send button here.
        showRowOf(dv, test::key("900.101"));
        for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
            EXPECT_TRUE(offered(dv, command)) << command;
        EXPECT_EQ(w.Cmd_SendToOr->isEnabled(), m.send);
        w.close();
    }
}

TEST_F(Frm_VemakOrTest, TheDemoClerkKeepsRecordsButCannotSend)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    addLink("900.101", "900.101", "900.101", "030301", 0);
    // User 2 reads 8 as its right on Cmd_SendToOr. With that right, edit is offered while delete
    // and send are not.
    loginAs(2, QString::fromUtf8(kFactory));
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("Cmd_SendToOr")), 8);
    Frm_VemakOr &w = openLinks();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    showRowOf(dv, test::key("900.101"));
    EXPECT_TRUE(offered(dv, datalib::CmdEdit));
    EXPECT_FALSE(offered(dv, datalib::CmdDelete));
    EXPECT_FALSE(w.Cmd_SendToOr->isEnabled());
}

TEST_F(Frm_VemakOrTest, SendingAsksThenFinalisesThePermitsRecords)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    // A second voucher of the same request, so two links share the permit 900.101.
    addVoucher("901.101", "900.101", 116002);
    addLink("900.101", "900.101", "900.101", "030301");
    addLink("901.101", "900.101", "901.101", "030302");
    addRequest("901.101", 9002);
    addLink("902.101", "901.101", nullptr, "030301");  // no document: the server refuses it
    ProcedureSpy spy({QStringLiteral("SP_SendToOR")});
    Frm_VemakOr &w = openLinks();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    showRowOf(dv, test::key("901.101"));
    ASSERT_TRUE(w.Cmd_SendToOr->isEnabled());

    // Answering No shows the question, calls nothing, and leaves both records at status 0.
    boxes.answer(os::MbResultNo);
    QTest::mouseClick(w.Cmd_SendToOr, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, kSendQuestion);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("ارسال اطلاعات از وماک مركزي كارخانه"));
    EXPECT_EQ(spy.calls(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid = 900.101 AND Status = 0")), 2);

    // The outbox count before sending. One call with the permit key, not one per record, finalises
    // both records and adds two outbox rows.
    const qint64 sent = count(QStringLiteral("SELECT COUNT(*) FROM VemakOR_Sent"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.Cmd_SendToOr, Qt::LeftButton);
    EXPECT_EQ(spy.calls(), QStringList{"SP_SendToOR|900.101"});
    // After Yes only the question is shown; a successful send adds no further box.
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid = 900.101 AND Status = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR_Sent")), sent + 2);
    // The row read again: final, nothing more to do on it.
    EXPECT_EQ(dv(QStringLiteral("Status")).toInt(), 1);
    EXPECT_FALSE(w.Cmd_SendToOr->isEnabled());
    EXPECT_FALSE(offered(dv, datalib::CmdEdit));

    // A refused send is told and changes nothing.
    showRowOf(dv, test::key("902.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.Cmd_SendToOr, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("شماره سند"))) << boxes.shown().last().text.toStdString();
    // The selected Status comes back as 0: the refused record stays temporary, and send stays
    // enabled.
    EXPECT_EQ(count(QStringLiteral("SELECT Status FROM VemakOR WHERE AO_SN = 902.101")), 0);
    EXPECT_TRUE(w.Cmd_SendToOr->isEnabled());
}

// A reads a temporary record, B sends the permit's records on, A saves or deletes: the sent
// record stays as sent and goes out once.
TEST_F(Frm_VemakOrTest, ARecordSentMeanwhileIsNeitherSavedBackNorDeleted)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    // Runs once with save and once with delete. Both tables are emptied each time, so the link
    // starts temporary with no outbox row.
    for (const char *command : {"save", "delete"}) {
        SCOPED_TRACE(command);
        warehouse().Execute(QStringLiteral("DELETE FROM VemakOR_Sent"));
        warehouse().Execute(QStringLiteral("DELETE FROM VemakOR"));
        addLink("900.101", "900.101", "900.101", "030301");
        // B works on its own connection to the same server.
        SecondClerk b(folder.server());
        Frm_VemakOr &w = openLinks();
        dataview::CXDataView &dv = *w.DV_VemakOR();
        showRowOf(dv, test::key("900.101"));
        boxes.clear();
        const bool save = QByteArray(command) == "save";
        // The three steps run in order: A reads (and for save edits the description), B sends the
        // permit's records on its connection, then A saves or deletes.
        readChangeSave(
            b,
            [&] {
                if (save) {
                    press(dv, datalib::CmdEdit);
                    ASSERT_EQ(dv.State(), 2);
                    typeLinkCell(dv, "AO_Description", QStringLiteral("تغيير پس از ارسال"));
                }
            },
            [&](datalib::Connection &db) { db.Execute(QStringLiteral("EXEC SP_SendToOR 900.101")); },
            [&] {
                if (save) {
                    press(dv, datalib::CmdSave);
                } else {
                    boxes.answer(os::MbResultYes);
                    press(dv, datalib::CmdDelete);
                }
            });
        // Either way A is told the record was sent. The row stays final without A's description,
        // and the outbox holds it once.
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("ارسال شده است"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE AO_SN = 900.101 AND Status = 1 AND AO_Description IS NULL")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR_Sent WHERE AO_SN = 900.101")), 1);
        // Leaves the edit the refused save kept open before the window closes.
        if (save)
            press(dv, datalib::CmdAbort);
        w.close();
    }
    // The outbox takes a record once.
    EXPECT_THROW(warehouse().Execute(QStringLiteral("INSERT INTO VemakOR_Sent (AO_SN, SentTime) VALUES (900.101, GETDATE())")), DbError);
}

TEST_F(Frm_VemakOrTest, ARecordIsListedOnceAndOneWithoutVoucherGetsItByEditing)
{
    addRequest("900.101", 9001);
    addVoucher("900.101", "900.101", 116001);
    addVoucher("901.101", "900.101", 116002);
    // This link carries the request's second voucher, 901.101, whose number is 116002.
    addLink("900.101", "900.101", "901.101", "030301");
    // The transport dialog's record for a request of two vouchers has none.
    addRequest("901.101", 9002);
    addVoucher("902.101", "901.101", 116003);
    addVoucher("903.101", "901.101", 116004);
    // storeTransport returns an empty string when it stores. Here it creates the link record of
    // request 901.101 with no voucher.
    ASSERT_EQ(storeTransport(QStringLiteral("901.101"), 1, test::key("1.101"), test::key("1.101"), test::key("3.101"), 40,
                             QString(), QStringLiteral("500000"), QStringLiteral("030302"), QStringLiteral("09:00:00")),
              QString());
    const QVariant stored = scalar(QStringLiteral("SELECT AO_SN FROM VemakOR WHERE mojavezid = 901.101"));
    ASSERT_FALSE(dbvalue::isNull(stored));

    Frm_VemakOr &w = openLinks();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // Each link is listed once: two rows, though request 900.101 has two vouchers.
    EXPECT_EQ(sorted(rowKeys(dv)), sorted({QStringLiteral("900.101"), dbvalue::toText(stored)}));
    showRowOf(dv, test::key("900.101"));
    // The grid shows the voucher's and the permit's numbers, not their keys.
    EXPECT_EQ(dv.Fields()(QStringLiteral("shomarehSanad")).Text(), QStringLiteral("116002"));
    EXPECT_EQ(dv.Fields()(QStringLiteral("mojavezid")).Text(), QStringLiteral("9001"));

    showRowOf(dv, stored);
    // The record stored with transport data carries request type 1.
    EXPECT_EQ(dv(QStringLiteral("RequestTypeID")).toInt(), 1);
    press(dv, datalib::CmdEdit);
    ASSERT_EQ(dv.State(), 2);
    datalib::DataCombo *documents = enterCombo(dv, "shomarehSanad");
    ASSERT_NE(documents, nullptr);
    // Editing offers both vouchers of its request. Saving stores 116004's key, 903.101, while the
    // permit stays 901.101.
    EXPECT_EQ(sorted(entries(documents)), (QStringList{"116003", "116004"}));
    dv.FlexGrid()->commitCellEdit();
    chooseInCell(dv, "shomarehSanad", QStringLiteral("116004"));
    typeLinkCell(dv, "AO_BarnamehNO", QStringLiteral("ب-9"));
    typeLinkCell(dv, "AO_Barnameh_Price", QStringLiteral("700000"));
    press(dv, datalib::CmdSave);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Sanadid FROM VemakOR WHERE AO_SN = ?"), {stored})),
              QStringLiteral("903.101"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT mojavezid FROM VemakOR WHERE AO_SN = ?"), {stored})),
              QStringLiteral("901.101"));

    // Entering the permit while editing clears it: it must be chosen again.
    press(dv, datalib::CmdEdit);
    datalib::DataCombo *permits = enterCombo(dv, "mojavezid");
    ASSERT_NE(permits, nullptr);
    EXPECT_EQ(entries(permits), QStringList{"9002"});
    EXPECT_TRUE(dbvalue::isNull(dv(QStringLiteral("mojavezid"))));
    dv.FlexGrid()->commitCellEdit();
    boxes.clear();
    press(dv, datalib::CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(" لطفا شماره مجوز را به صورت صحيح وارد بفرماييد ")});
}

}  // namespace
