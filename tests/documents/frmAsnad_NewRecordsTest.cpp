// What the document screen's two views read and write: the look-up values of the header (a
// value is its key, the text its description) and the rows' delete procedure, which leaves a
// final document's rows alone.

#include "DocumentScreenFixture.h"

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

// Fixture with document 101.101 holding rows 911.101 and 912.101, and document 102.101 holding row
// 921.101.
class frmAsnad_NewRecords : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // The request row must exist before 101.101 points its DarkhastID at 91.101, so the
        // Darkhast look-up can find its number and text.
        warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, DepID, FVemakID, NoeVemakID) "
                                           "VALUES (91.101, 5001, 1.101, 1.101, 1.101)"));
        // Gives permit 1.101 the counterparty that the MojavezTarafID field is expected to show as
        // 3.101.
        warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = 3.101 WHERE MojavezSN = 1.101"));
        addDocument("101.101", 104, "030215");
        warehouse().Execute(
            QStringLiteral("UPDATE aSanad SET MojavezID = 1.101, DarkhastID = 91.101 WHERE SanadSN = 101.101"));
        addDocument("102.101", 104, "030216", "1.101", "1.101", 4);
        addRow("911.101", "101.101", "1.101", "5");
        addRow("912.101", "101.101", "2.101", "7");
        addRow("921.101", "102.101", "1.101", "3");
    }
    // Counts the rows in the table itself, so the database is checked apart from what the view
    // shows.
    qint64 rowCount(const char *sanad)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {key(sanad)}).toLongLong();
    }
};

TEST_F(frmAsnad_NewRecords, ALookUpsValueIsItsKeyAndItsTextTheDescription)
{
    frmAsnad_New &w = openFamily(101);
    QVariant clipMojavez, clipDarkhast;
    // A direct connection runs the lambda inside the emission, so both clip values are set by the
    // time showRowOf returns.
    QObject::connect(w.DV_aSanad(), &dataview::CXDataView::FillDetailsWithData, &w,
                     [&](const datalib::FieldValues &aClip, bool) {
                         clipMojavez = aClip(QStringLiteral("Mojavez"));
                         clipDarkhast = aClip(QStringLiteral("Darkhast"));
                     },
                     Qt::DirectConnection);
    // Showing 102.101 first means the values checked below are filled by moving from one record to
    // another.
    showRowOf(*w.DV_aSanad(), key("102.101"));
    showRowOf(*w.DV_aSanad(), key("101.101"));
    datalib::DataViewFields &f = w.DV_aSanad()->Fields();
    const struct {
        const char *field;
        const char *value;
        const char *text;
    } cases[] = {
        {"Mojavez", "1.101", "030105001 - واحد خريد"},
        {"Darkhast", "91.101", "5001 - واحد توليد"},
        {"MojavezTarafID", "1.101", "3.101"},
    };
    // Each field is checked for its stored key and its shown text; SCOPED_TRACE names the field in
    // any failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(dbvalue::toText(f(QString::fromLatin1(c.field)).Value()), QString::fromLatin1(c.value));
        EXPECT_EQ(f(QString::fromLatin1(c.field)).Text(), QString::fromUtf8(c.text));
    }
    // The values handed to FillDetailsWithData are the keys, not the descriptions.
    EXPECT_EQ(dbvalue::toText(clipMojavez), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(clipDarkhast), QStringLiteral("91.101"));
    EXPECT_EQ(w.dcbMojavez->currentText(), QStringLiteral("030105001 - واحد خريد"));
}

TEST_F(frmAsnad_NewRecords, ChoosingAnotherPermitSavesItsKey)
{
    // The permit list offers approved permits of the document's counterparty only.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 4, TarafeSanadID = 3.101 WHERE MojavezSN = 3.101"));
    // Matching the document's counterparty to permit 3.101 makes that permit one the list offers.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 3.101 WHERE SanadSN = 101.101"));
    // The permit of a document with rows is frozen during Edit: the document's rows go first.
    warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = 101.101"));
    frmAsnad_New &w = openFamily(101);
    showRowOf(*w.DV_aSanad(), key("101.101"));
    // The window on the document's type, whose layout offers the permit.
    ASSERT_TRUE(w.setProperty("TarakoneshID", 104));
    press(*w.DV_aSanad(), datalib::CmdEdit);
    // The entry is picked by the start of its text, and the field must already hold its key 3.101
    // before the save.
    choose(w.dcbMojavez, QStringLiteral("530110001 - "));
    EXPECT_EQ(dbvalue::toText(w.DV_aSanad()->Fields()(QStringLiteral("Mojavez")).Value()), QStringLiteral("3.101"));
    press(*w.DV_aSanad(), datalib::CmdSave);
    // An empty box list means the save raised no warning or error.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MojavezID FROM aSanad WHERE SanadSN = 101.101"))),
              QStringLiteral("3.101"));
    // After the save the look-up text follows the newly stored key.
    EXPECT_EQ(w.DV_aSanad()->Fields()(QStringLiteral("Mojavez")).Text(), QStringLiteral("530110001 - واحد خريد"));
}

TEST_F(frmAsnad_NewRecords, ARowIsDeletedThroughItsProcedureExceptInAFinalDocument)
{
    // Each recorded call joins the procedure name and the row key with a bar, as checked after the
    // delete.
    ProcedureSpy spy({QStringLiteral("Sp_aRadifeSanad_Delete")});
    frmAsnad_New &w = openFamily(101);

    showRowOf(*w.DV_aSanad(), key("101.101"));
    ASSERT_EQ(rowKeys(*w.DV_aRadifeSanad()), (QStringList{"911.101", "912.101"}));
    showRowOf(*w.DV_aRadifeSanad(), key("912.101"));
    // Queues a Yes for the confirmation that Delete asks for.
    boxes.answer(os::MbResultYes);
    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
    EXPECT_EQ(spy.calls(), QStringList{"Sp_aRadifeSanad_Delete|912.101"});
    EXPECT_EQ(rowCount("101.101"), 1);
    EXPECT_EQ(rowKeys(*w.DV_aRadifeSanad()), QStringList{"911.101"});

    // A final document's rows offer no Delete; one finalised by another session while shown
    // is refused by the screen before the server is asked.
    showRowOf(*w.DV_aSanad(), key("102.101"));
    // While 102.101 is shown as loaded, its rows offer no Delete.
    EXPECT_FALSE(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdDelete));
    // This update and the fetch give the view a state in which Delete can be pressed; the next
    // update goes through another connection, so the view keeps that copy.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 102.101"));
    w.DV_aSanad()->FetchCurRecord();
    open("Vemak")->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 102.101"));
    // Earlier calls and boxes are cleared so only the second attempt is judged.
    spy.clear();
    boxes.clear();
    showRowOf(*w.DV_aRadifeSanad(), key("921.101"));
    boxes.answer(os::MbResultYes);
    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
    // No procedure call means the refusal came from the screen before the server was asked.
    EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد")))
        << boxes.texts().join(u'|').toStdString();
    // The refused row stays both in the table and in the view.
    EXPECT_EQ(rowCount("102.101"), 1);
    EXPECT_EQ(rowKeys(*w.DV_aRadifeSanad()), QStringList{"921.101"});
}

}  // namespace
