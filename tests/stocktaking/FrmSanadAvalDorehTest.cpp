// The opening-quantity document's screen driven as a user drives it, on a copy of the demo
// folder (the administrator, program clock 2024-05-22 = 1403/03/02): a period of a warehouse
// of its own dated in 1402 with its surplus and shortage documents issued; the new-year box
// as a table, issue and delete with their questions, the temporary documents that hold the
// issue back, and the deletion window as a table.

#include "documents/DocumentScreenFixture.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/CorrectionRules.h"
#include "stocktaking/FrmRialeAvaleDoreh.h"
#include "stocktaking/FrmSanadAvalDoreh.h"
#include "session/SystemDocuments.h"
#include "stocktaking/Screens.h"
#include "support/db/SecondClerk.h"
#include "basedata/BaseDataFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "reports/valuation/Screens.h"

using namespace vemak;
using vemak::test::DocumentScreenTest;
using stocktaking::FrmSanadAvalDoreh;

namespace {

constexpr const char *kOpeningPeriod = "950.101";

// Each case pairs the box's text with the two-digit year expected from it. Four digits keep their
// last two ("1396" gives 96, "1400" gives 0), and surrounding blanks are trimmed (" 04 " gives 4).
// Texts that are empty, not digits, three digits ("996"), one digit ("9") or "1500" give no year.
TEST(OpeningNewYearBox, TwoDigitsOrFour)
{
    const struct {
        const char *text;
        std::optional<int> year;
    } cases[] = {
        {"96", 96}, {"1396", 96}, {"13", 13}, {"1400", 0}, {"00", 0}, {" 04 ", 4},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1500", std::nullopt}, {"996", std::nullopt}, {"9", std::nullopt},
    };
    for (const auto &c : cases) {
        // Labels any failure with the text being read, so one bad case among the eleven can be
        // told apart.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stocktaking::newYearOfBox(QString::fromLatin1(c.text)), c.year);
    }
    // The next year after 95 is 96, and after 99 it wraps to 0, which the box writes back with two
    // digits as "00".
    EXPECT_EQ(stocktaking::nextTwoDigitYear(95), 96);
    EXPECT_EQ(stocktaking::yearBoxText(stocktaking::nextTwoDigitYear(99)), QStringLiteral("00"));
}

// The fixture's SetUp builds one warehouse with a 1402 period. The helpers open the screen, move
// its grid to a period, and read the period back either from the screen's bound row or from the
// table. Issue and delete tests go through answerAndClick, so the queued answer meets the question
// box.
class FrmSanadAvalDorehTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the demo copy and the warehouse connection exist before
        // any statement here.
        DocumentScreenTest::SetUp();
        // Registration lets openScreen find both screens by their names.
        stocktaking::registerStocktakingScreens();
        // Message checks in each test start from an empty list.
        boxes.clear();
        // Two warehouses of the same type. The second one, 947.101, is used only for documents
        // that must not count as this period's.
        warehouse().Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES "
                                           "(946.101, 86, N'وماک اول دوره', 0.101, 1), (947.101, 87, N'وماک ديگر', 0.101, 1)"));
        // A warehouse type of its own: closing rates are the type's, over all its warehouses.
        warehouse().Execute(QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, NoeVemakCode, Dsc) VALUES (946.101, 86, N'نوع آزمون')"));
        // 1402: goods 1 in 10 out 4, goods 2 in 5, goods 3 in 2 out 2 (nothing left).
        const struct {
            const char *key;
            int type;
            const char *date, *kala;
            const char *in, *out;
        } rows[] = {
            {"950.101", 1, "020105", "1.101", "10", "0"}, {"951.101", 1, "020105", "2.101", "5", "0"},
            {"952.101", 1, "020105", "3.101", "2", "0"},  {"953.101", 104, "020601", "1.101", "0", "4"},
            {"954.101", 104, "021001", "3.101", "0", "2"},
        };
        for (const auto &r : rows) {
            // Each row becomes its own document with a single row, and both carry the same key.
            addDocument(r.key, r.type, r.date, "946.101", "946.101", 4);
            // The row key and its document key are both r.key, so later statements can reach
            // either by that one value.
            warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                               "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                                {test::key(r.key), test::key(r.key), test::key(r.kala), test::key(r.in), test::key(r.out)});
        }
        // The period under test, dated 021220 in 1402. It starts with Vaziyat4 = 5 and an empty
        // St1, which is the state the issue tests check against after a refusal or a delete.
        warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, "
                                           "Date, Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4, SarakShomareh, KasriShomareh, St1) "
                                           "VALUES (?, 'P950', N'دوره آزمون اول دوره', 946.101, 946.101, '021220', 4, 4, 4, 4, 5, "
                                           "'9999999999', '9999999999', '')"),
                            {test::key(kOpeningPeriod)});
    }

    // Opens the screen and lists the period. The date 020101 reaches back past the period's
    // 021220, and the Select click reloads the grid.
    FrmSanadAvalDoreh &open()
    {
        FrmSanadAvalDoreh &w = openScreen<FrmSanadAvalDoreh>("FrmSanadAvalDoreh");
        // The period lies before this year's first day: the user asks for it.
        w.dateControl()->setValue(QStringLiteral("020101"));
        w.CmdSelect->click();
        // Lets the queued handlers fill the grid before the caller reads or moves it.
        QApplication::processEvents();
        return w;
    }
    // Selects a period as a user does, by its row.
    static void select(FrmSanadAvalDoreh &w, const char *key)
    {
        // Walks the grid from row 1 (row 0 is the header). Each setRow moves DV_aVemakGardani's
        // current row, which the key is then compared against. When no row matches, the helper
        // records a fatal failure naming the key.
        datalib::FlexGrid *g = w.flxradifeSanad();
        for (int r = 1; r < g->Rows(); ++r) {
            g->setRow(r);
            QApplication::processEvents();
            if (dbvalue::toText((*w.DV_aVemakGardani())(QStringLiteral("VemakGardaniSN"))) == QString::fromLatin1(key))
                return;
        }
        FAIL() << "period not listed: " << key;
    }
    static QString period(FrmSanadAvalDoreh &w, const char *field)
    {
        // Reads the screen's copy of the current period, so a test can compare it with the table
        // read by stored().
        return dbvalue::toText((*w.DV_aVemakGardani())(QString::fromLatin1(field))).trimmed();
    }
    QVariant stored(const char *column)
    {
        // Reads the column straight from the table. This shows what the screen and the server
        // wrote, whatever the screen still displays.
        return scalar(QStringLiteral("SELECT %1 FROM aVemakGardani WHERE VemakGardaniSN = ?").arg(QString::fromLatin1(column)),
                      {test::key(kOpeningPeriod)});
    }
    qint64 openingDocuments()
    {
        // Counts documents of type 80 for warehouse 946.101. After an issue this is 1, and after a
        // delete or a refused issue it is 0.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80")).toLongLong();
    }
    // The opening list's goods codes and quantities, "code:quantity".
    static QStringList openingRows(FrmSanadAvalDoreh &w)
    {
        QStringList out;
        datalib::FlexGrid *g = w.DV_AvalDoreh()->FlexGrid();
        const int code = g->ColIndex(QStringLiteral("kalacode")), quantity = g->ColIndex(QStringLiteral("MeghdareVaredeh"));
        for (int r = 1; r < g->Rows(); ++r) {
            if (!g->TextMatrix(r, code).trimmed().isEmpty())
                out << g->TextMatrix(r, code).trimmed() + QLatin1Char(':') + QString::number(g->TextMatrix(r, quantity).toDouble());
        }
        return out;
    }
    void answerAndClick(QPushButton *button, os::MessageResult answer)
    {
        // The answer is queued before the click, because the question box opens inside the click's
        // handler.
        boxes.answer(answer);
        click(button);
    }
    void setPreference(const QVariant &value, bool present)
    {
        // The old row is deleted first, so at most one SanadAvalDoreh preference exists. With
        // present false none is left, and a null value inserts an empty preference.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SanadAvalDoreh'"));
        if (present)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefState) "
                                               "VALUES ('SanadAvalDoreh', ?, 1)"),
                                {value});
    }
};

TEST_F(FrmSanadAvalDorehTest, IssueListAndDeleteAsAUser)
{
    FrmSanadAvalDoreh &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ثبت موجودي مقداري اول دوره"));
    EXPECT_EQ(w.dateControl()->Value(), QStringLiteral("020101"));
    // Before issuing, the box shows "03", the year after the period's 1402. Issue is on and Delete
    // is off, and the opening list is empty.
    select(w, kOpeningPeriod);
    EXPECT_EQ(w.txtTDate->text(), QStringLiteral("03"));
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
    EXPECT_TRUE(w.txtTDate->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());
    EXPECT_TRUE(openingRows(w).isEmpty());

    // Answering No leaves the question as the only message and writes no document.
    answerAndClick(w.cmdTaeed, os::MbResultNo);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا سند موجودي مقداري اول دوره صادر گردد؟")});
    EXPECT_EQ(openingDocuments(), 0);

    // The year typed in four digits is read as its two.
    w.txtTDate->setText(QStringLiteral("1403"));
    boxes.clear();
    // On success the question is the only message. After it, Vaziyat4 is 6, St1 holds the new
    // document's number, and the document is dated 030101, the first day of 1403.
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
    const QString number = stored("St1").toString().trimmed();
    EXPECT_TRUE(stocktaking::correctionNumberSet(number));
    EXPECT_EQ(openingDocuments(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Date FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80")).toString(),
              QStringLiteral("030101"));
    EXPECT_EQ(period(w, "VemakGardaniSN"), QString::fromLatin1(kOpeningPeriod));
    EXPECT_EQ(period(w, "St1"), number);
    // 10 in minus 4 out leaves 6 for goods 1. Goods 3 at zero gets no row.
    EXPECT_EQ(openingRows(w), (QStringList{"100001:6", "100002:5"}));
    // Once issued, the box and the issue button lock and Delete opens. The temporary-documents
    // panel stays hidden because no temporary document held the issue back.
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.txtTDate->isEnabled());
    EXPECT_TRUE(w.CmdDelete->isEnabled());
    EXPECT_FALSE(w.picGridDi->isVisibleTo(&w));

    // Another warehouse's opening document of the same number is not this period's.
    addDocument("960.101", 80, "030101", "946.101", "947.101", 4);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = ? WHERE SanadSN = 960.101"), {number});
    addRow("960.101", "960.101", "4.101", "77");
    // Reloads and reselects. The list must still show only the period's own two rows, without the
    // 77.
    w.CmdSelect->click();
    QApplication::processEvents();
    select(w, kOpeningPeriod);
    EXPECT_EQ(openingRows(w), (QStringList{"100001:6", "100002:5"}));

    boxes.clear();
    // Delete asks once. Afterwards the period is back to 5 with St1 empty, the document is gone,
    // and issuing is possible again.
    answerAndClick(w.CmdDelete, os::MbResultYes);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا سند اول دوره حذف گردد ؟")});
    EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
    EXPECT_EQ(stored("St1").toString().trimmed(), QString());
    EXPECT_EQ(openingDocuments(), 0);
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());
    EXPECT_TRUE(openingRows(w).isEmpty());

    // F1 calls the help service with this screen's page path.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(services.calls.contains(QStringLiteral("ShowHtmlHelp:Html\\Vemakgardani Sabt Mojoodi Meghdari Aval Dore.htm")));
}

// The opening document is the system's own: once a second clerk changed it in the document
// screen (a row's quantity, a row of his own, the remark) or put a card on a row it stays, with one message naming
// it, and the period stays issued. Without him it goes as before.
TEST_F(FrmSanadAvalDorehTest, AnOpeningDocumentAnotherClerkChangedStays)
{
    // Finds the opening document by its number, bound as the only parameter. Every case's change
    // and check statement appends this subquery.
    const QString sysDocOpening = QStringLiteral("(SELECT SanadSN FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80 "
                                                 "AND Shomareh = ?)");
    const struct {
        const char *name;
        QString change;  // B's statement (the document's number bound); empty: no second clerk
        QString kept;    // counts B's change once it is kept
    } cases[] = {
        {"a row's quantity",
         QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 9, UUserId = 2 WHERE KalaID = 1.101 AND SanadID = ") + sysDocOpening,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareVaredeh = 9 AND SanadID = ") + sysDocOpening},
        {"a row added",
         QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) SELECT 958.101, SanadSN, "
                        "3.101, 1, 2 FROM aSanad WHERE SanadSN = ") + sysDocOpening,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE RadifeSanadSN = 958.101 AND SanadID = ") + sysDocOpening},
        {"the remark", QStringLiteral("UPDATE aSanad SET Tozih = N'موجودي شمارش شده', UUserId = 2 WHERE SanadSN = ") + sysDocOpening,
         QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE Tozih = N'موجودي شمارش شده' AND SanadSN = ") + sysDocOpening},
        {"a card on a row",
         QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                        "MeghdareVaredeh, IUserId) SELECT 958.101, SanadID, RadifeSanadSN, KalaID, 958, 2, 2 FROM aRadifeSanad "
                        "WHERE KalaID = 2.101 AND SanadID = ") + sysDocOpening,
         QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE KarteShenasaeeSN1 = 958.101 AND SanadID = ") + sysDocOpening},
        {"no second clerk", QString(), QString()},
    };
    // A second clerk, b, on the same server as the screen, used to change the document between the
    // issue and the delete.
    test::SecondClerk b(folder.server());
    FrmSanadAvalDoreh &w = open();
    // Every case issues a fresh document, lets b run its statement with the document's number
    // bound, and answers Yes to Delete through the helper's third callback.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(w, kOpeningPeriod);
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        const QString number = stored("St1").toString().trimmed();
        ASSERT_EQ(openingDocuments(), 1);
        ASSERT_TRUE(w.CmdDelete->isEnabled());
        boxes.clear();
        test::readChangeSave(
            b, [] {},
            [&](datalib::Connection &db) {
                if (!c.change.isEmpty())
                    db.Execute(c.change, {number});
            },
            [&] { answerAndClick(w.CmdDelete, os::MbResultYes); });
        // Without a change only the question shows, the document goes, and the period returns to
        // 5.
        if (c.change.isEmpty()) {
            EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(openingDocuments(), 0);
            EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
            continue;
        }
        // With a change a second message, SystemDocumentChangedError for the number, follows the
        // question. The document keeps b's change, and the period stays 6 with its number in St1.
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown()[1].text, session::SystemDocumentChangedError(number).message());
        EXPECT_EQ(openingDocuments(), 1);
        EXPECT_EQ(scalar(c.kept, {number}).toInt(), 1);
        EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
        EXPECT_EQ(stored("St1").toString().trimmed(), number);
        // Back to a period without its opening document for the next case.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = ") + sysDocOpening, {number});
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80"));
        warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 5, St1 = '' WHERE VemakGardaniSN = ?"),
                            {test::key(kOpeningPeriod)});
        w.CmdSelect->click();
        QApplication::processEvents();
    }
}

// A 181 made on the opening document marks its rows as being corrected; withdrawn, it leaves
// nothing of a clerk's there, also in a folder whose rows the mark stamped before it was left
// out of the stamp: Delete removes the document and the period goes back to 5, to be issued
// anew. While the 181 stands, Delete is refused naming it and the document stays.
TEST_F(FrmSanadAvalDorehTest, AWithdrawnCorrectionLeavesTheOpeningDocumentTheSystems)
{
    FrmSanadAvalDoreh &w = open();
    // Three ways a 181 correction can be left on the document: withdrawn, withdrawn with its rows
    // already stamped, and still standing.
    for (const CorrectionLeft c : {CorrectionLeft::Withdrawn, CorrectionLeft::WithdrawnStamped, CorrectionLeft::Standing}) {
        SCOPED_TRACE(int(c));
        select(w, kOpeningPeriod);
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        ASSERT_EQ(openingDocuments(), 1);
        const QString number = stored("St1").toString().trimmed();
        const QVariant opening = scalar(QStringLiteral("SELECT SanadSN FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80"));
        // Leaves a 181 correction on the issued opening document, shaped by c. Its key and number
        // are used below.
        const LeftCorrection correction = leaveCorrection(181, opening, 2, c);
        boxes.clear();
        answerAndClick(w.CmdDelete, os::MbResultYes);
        // A standing correction adds SystemDocumentCorrectedError, naming both the document's and
        // the correction's numbers, and the document and period stay as issued. After the
        // correction is withdrawn, a second Delete meets only the question.
        if (c == CorrectionLeft::Standing) {
            ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.shown()[1].text, session::SystemDocumentCorrectedError(number, correction.number).message());
            EXPECT_EQ(openingDocuments(), 1);
            EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
            // Withdrawn now, the same Delete goes through.
            withdrawCorrection(correction.key, opening);
            boxes.clear();
            answerAndClick(w.CmdDelete, os::MbResultYes);
        }
        // Every path ends with one message, no opening document, the period at 5 and issuing
        // possible again.
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(openingDocuments(), 0);
        EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
        EXPECT_TRUE(w.cmdTaeed->isEnabled());
    }
}

TEST_F(FrmSanadAvalDorehTest, AYearWithoutStockIsToldNotPassedOverInSilence)
{
    // Sets every incoming quantity of this warehouse's rows to zero, so no goods has stock at the
    // new year.
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 0 WHERE SanadVemakID = 946.101"));
    FrmSanadAvalDoreh &w = open();
    select(w, kOpeningPeriod);
    w.txtTDate->setText(QStringLiteral("03"));
    boxes.clear();
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    // The question is followed by a message saying no opening document was issued. The period
    // still moves to 6, with '9999999999' in St1 and no document written.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("سند موجودي اول دوره صادر نشد"))) << boxes.texts().last().toStdString();
    EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
    EXPECT_EQ(stored("St1").toString().trimmed(), QStringLiteral("9999999999"));
    EXPECT_EQ(openingDocuments(), 0);
}

// The box is checked before the question, so an empty or unreadable text brings one message and no
// question. "13" passes the box, so the question comes first and the server's refusal second. The
// period stays at 5 in every case.
TEST_F(FrmSanadAvalDorehTest, TheBoxIsTestedBeforeTheQuestionAndTheServerRefusesAnotherYear)
{
    FrmSanadAvalDoreh &w = open();
    select(w, kOpeningPeriod);
    const struct {
        const char *text;
        const char *message;  // the first message's start; nullptr: the question comes first
    } cases[] = {
        {"", "سال شروع دوره جديد را مشخص نماييد"},
        {"abc", "سال شروع دوره جديد را دو رقمي"},
        {"996", "سال شروع دوره جديد را دو رقمي"},
        {"13", nullptr},
    };
    // Each case clears the messages and sets its own text, so only its own messages are counted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        w.txtTDate->setText(QString::fromUtf8(c.text));
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        ASSERT_FALSE(boxes.texts().isEmpty());
        if (c.message) {
            EXPECT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts().first().startsWith(QString::fromUtf8(c.message)));
        } else {
            // The question, then the server's refusal of a year not after the period's.
            ASSERT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("سال شروع دوره جديد بايد")));
        }
        EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
        EXPECT_EQ(openingDocuments(), 0);
    }
}

TEST_F(FrmSanadAvalDorehTest, TemporaryDocumentsOfTheOldYearHoldTheIssueBack)
{
    // An old-year document of type 1, dated 021110, whose last argument differs from the 4 used by
    // the setup's documents. It gets number 4455.
    addDocument("958.101", 1, "021110", "946.101", "946.101", 1);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = '4455', Tozih = N'رسيد موقت' WHERE SanadSN = 958.101"));
    FrmSanadAvalDoreh &w = open();
    select(w, kOpeningPeriod);
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    // The issue stops after the question with a message naming temporary documents. The panel and
    // its label show, and the grid lists the one blocking document (header plus one row) by its
    // number.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("اسناد موقت")));
    EXPECT_TRUE(w.picGridDi->isVisibleTo(&w));
    EXPECT_TRUE(w.Label1->isVisibleTo(&w));
    datalib::FlexGrid *g = w.Vi_sp_InsertAsnadAvalDoreh()->FlexGrid();
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("شماره سند"))).trimmed(), QStringLiteral("4455"));
    // Nothing was issued, so the period stays 5 and the issue button stays enabled.
    EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
    EXPECT_EQ(openingDocuments(), 0);
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
}

TEST_F(FrmSanadAvalDorehTest, TheDeletionWindowIsTestedBeforeAnyQuestion)
{
    // Cases pair the moment of issue with the preference's value. Limit 0 for a same-day issue is
    // deleted. Limit 101 allows a three-day-old issue and refuses a two-month-old one. A missing
    // or empty preference refuses.
    const QDateTime today = clock.now();
    const struct {
        const char *name;
        QDateTime stamp;
        QVariant limit;
        bool present;
        bool deleted;
    } cases[] = {
        {"registered today", today, 0, true, true},
        {"three days ago, inside", today.addDays(-3), 101, true, true},
        {"two months ago, outside", today.addMonths(-2), 101, true, false},
        {"no preference row", today, QVariant(), false, false},
        {"an empty preference", today, QVariant(), true, false},
    };
    FrmSanadAvalDoreh &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reselecting at the start of each case shows the state left by the previous case's delete
        // or clean-up.
        w.CmdSelect->click();
        QApplication::processEvents();
        select(w, kOpeningPeriod);
        w.txtTDate->setText(QStringLiteral("03"));
        // Registered at the case's moment.
        clock.set(c.stamp);
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        // The clock goes back to today before the delete, so each document's age is measured from
        // today.
        clock.set(today);
        ASSERT_EQ(stored("Vaziyat4").toInt(), 6);
        setPreference(c.limit, c.present);
        w.CmdSelect->click();
        QApplication::processEvents();
        select(w, kOpeningPeriod);
        ASSERT_TRUE(w.CmdDelete->isEnabled());
        boxes.clear();
        answerAndClick(w.CmdDelete, os::MbResultYes);
        // Exactly one message either way. The window is checked before the question, so a refusal
        // shows only the out-of-window text.
        ASSERT_EQ(boxes.texts().size(), 1);
        if (c.deleted) {
            EXPECT_EQ(boxes.texts().first(), QStringLiteral("آيا سند اول دوره حذف گردد ؟"));
            EXPECT_EQ(stored("Vaziyat4").toInt(), 5);
            EXPECT_EQ(openingDocuments(), 0);
        } else {
            EXPECT_EQ(boxes.texts().first(), QStringLiteral("سند اول دوره خارج از محدوده زماني فعلي مي باشد\n"));
            EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
            EXPECT_EQ(openingDocuments(), 1);
            // A refused delete leaves the document behind. The procedure removes it by its number
            // so the next case can issue again.
            warehouse().Execute(QStringLiteral("EXEC Sp_DeleteSanadAvalDoreh ?"), {stored("St1")});
        }
    }
}

TEST_F(FrmSanadAvalDorehTest, TheYearAfter99IsWrittenAs00)
{
    // No period listed at load: the box keeps the working year's next.
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 3 WHERE VemakGardaniSN <> ?"), {test::key(kOpeningPeriod)});
    const qint16 year = core::session().gWorkYear;
    // The work year is 1399 only while the screen loads and is restored right after. The box is
    // filled at load with the year after it, written "00".
    core::session().gWorkYear = 1399;
    FrmSanadAvalDoreh &w = openScreen<FrmSanadAvalDoreh>("FrmSanadAvalDoreh");
    core::session().gWorkYear = year;
    ASSERT_LT(w.flxradifeSanad()->Rows(), 2);
    EXPECT_EQ(w.txtTDate->text(), QStringLiteral("00"));
    // The period is moved into 1399 and the date reaches back to 990101, so the period is listed.
    // After selection the box still shows "00".
    warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Date = '991220' WHERE VemakGardaniSN = ?"), {test::key(kOpeningPeriod)});
    w.dateControl()->setValue(QStringLiteral("990101"));
    w.CmdSelect->click();
    QApplication::processEvents();
    select(w, kOpeningPeriod);
    EXPECT_EQ(w.txtTDate->text(), QStringLiteral("00"));
    // The server takes 99 and 00 for this period: with no stock in 1399 it writes no document,
    // and the user is told so.
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("سند موجودي اول دوره صادر نشد")));
    EXPECT_EQ(stored("Vaziyat4").toInt(), 6);
    // The period is marked issued with St1 equal to stocktaking::kNoCorrectionDocument, and no
    // document is written.
    EXPECT_EQ(stored("St1").toString().trimmed(), stocktaking::kNoCorrectionDocument);
}

// The stocktaking and valuation report screens as the registry holds them.
void stocktakingScreens()
{
    // Fills the registry that the parameterised fixture sweeps: the stocktaking screens and the
    // valuation report screens.
    stocktaking::registerStocktakingScreens();
    reports::registerValuationReportScreens();
}
using StocktakingScreensClosed = test::RegisteredScreenTest<stocktakingScreens>;

// Every stocktaking and valuation report screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(StocktakingScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    // Opens the screens in an MDI host of 1280 by 900. The returned list names each screen that
    // failed to close cleanly, and swept counts the screens closed, so a sweep that reaches none
    // also fails.
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace

// ------------------------------------------------------------------ the money values

class FrmRialeAvaleDorehTest : public FrmSanadAvalDorehTest {
protected:
    void SetUp() override
    {
        // Adds money to the 1402 incoming rows and issues the opening document directly through
        // the procedure. Rates traced: goods 1 is 1000 / 10 = 100 and goods 2 is 1251 / 5 = 250.2.
        FrmSanadAvalDorehTest::SetUp();
        // Goods 1: in 10 for 1,000, its issue not valued (rate 100); goods 2: in 5 for 1,251 (250.2).
        addMoney("950.101", "950.101", 1000, 0);
        addMoney("951.101", "951.101", 1251, 0);
        warehouse().Execute(QStringLiteral("EXEC _sp_InsertAsnadAvalDoreh_1 0.101, 2, 3, 946.101, 946.101, 1, ?"), {test::key(kOpeningPeriod)});
        // The issued document's key, used by values() and the test queries.
        m_sanad = scalar(QStringLiteral("SELECT SanadSN FROM aSanad WHERE VemakID = 946.101 AND TarakoneshID = 80"));
        core::SessionState &s = core::session();
        // The session's warehouse and work year are saved and the warehouse is set to 946.101.
        // TearDown restores both, since openRials also changes the year.
        m_vemak = s.gVemakSN;
        m_year = s.gWorkYear;
        s.gVemakSN = *Decimal::parse(QStringLiteral("946.101"));
    }
    void TearDown() override
    {
        core::session().gVemakSN = m_vemak;
        core::session().gWorkYear = m_year;
        FrmSanadAvalDorehTest::TearDown();
    }
    void addMoney(const char *key, const char *row, int in, int out)
    {
        // The money row reuses one key as its own key, its document and its row. That matches the
        // setup's documents, whose row keys equal their document keys.
        warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(row), test::key(row), in, out});
    }
    // The opening document's money values by goods code, "code:value".
    QStringList values()
    {
        const datalib::Recordset r = warehouse().Execute(
            QStringLiteral("SELECT k.KalaCode, m.GheymateVaredeh FROM aRialeSanad m JOIN aRadifeSanad r ON r.RadifeSanadSN = m.RadifeSanadID "
                           "JOIN aKala k ON k.KalaSN = r.KalaID WHERE m.SanadID = ? ORDER BY k.KalaCode"),
            {m_sanad});
        QStringList out;
        for (int i = 0; i < r.rows().rowCount(); ++i)
            out << dbvalue::toText(r.rows().value(i, 0)) + QLatin1Char(':') + QString::number(r.rows().value(i, 1).toDouble());
        return out;
    }
    static QStringList listed(stocktaking::FrmRialeAvaleDoreh &w)
    {
        QStringList out;
        // The dates of the listed opening documents, one per grid row after the header.
        datalib::FlexGrid *g = w.Vi_Asnad_80()->FlexGrid();
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, g->ColIndex(QStringLiteral("تاريخ"))).trimmed();
        return out;
    }
    stocktaking::FrmRialeAvaleDoreh &openRials(qint16 workYear)
    {
        // The work year is set before the screen opens, because the list is read at load.
        core::session().gWorkYear = workYear;
        return openScreen<stocktaking::FrmRialeAvaleDoreh>("FrmRialeAvaleDoreh");
    }

    QVariant m_sanad;
    Decimal m_vemak;
    qint16 m_year = 0;
};

TEST_F(FrmRialeAvaleDorehTest, TheListIsTheWarehouseAndTheWorkingYear)
{
    // An opening document of 1400 and one of another warehouse dated 1403.
    addDocument("961.101", 80, "000101", "946.101", "946.101", 4);
    addDocument("962.101", 80, "030101", "946.101", "947.101", 4);
    const struct {
        qint16 year;
        QStringList dates;
    } cases[] = {{1403, {"030101"}}, {1400, {"000101"}}, {1395, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        stocktaking::FrmRialeAvaleDoreh &w = openRials(c.year);
        EXPECT_EQ(listed(w), c.dates);
        boxes.clear();
        // With an empty list the issue button shows no message.
        if (c.dates.isEmpty()) {
            w.cmdTaeed->click();
            EXPECT_TRUE(boxes.texts().isEmpty());
        }
        w.close();
    }
}

TEST_F(FrmRialeAvaleDorehTest, ComingBackToTheWindowKeepsTheChosenRow)
{
    addDocument("963.101", 80, "030101", "946.101", "946.101", 4);
    stocktaking::FrmRialeAvaleDoreh &w = openRials(1403);
    ASSERT_EQ(listed(w).size(), 2);
    datalib::FlexGrid *g = w.Vi_Asnad_80()->FlexGrid();
    // Moves to the second row, then sends a window activation. The chosen row must survive
    // whatever the activation reloads.
    g->setRow(2);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(FrmRialeAvaleDorehTest, ValuingAsAUser)
{
    stocktaking::FrmRialeAvaleDoreh &w = openRials(1403);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ثبت ريال موجودي اول دوره"));
    ASSERT_EQ(listed(w), QStringList{"030101"});
    const QString number = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {m_sanad}).toString().trimmed();

    // Answering No leaves only the question, which names the document's number and the warehouse
    // type's description, with the exact flags shown. No money is written.
    answerAndClick(w.cmdTaeed, os::MbResultNo);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("براي سند") + number + QStringLiteral(" در وماک اول دوره  در نوع وماک ") +
                                              scalar(QStringLiteral("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = 946.101")).toString() +
                                              QStringLiteral("\r\rآيا ريال سند موجودي اول دوره مورد نظر ثبت گردد ؟ "));
    EXPECT_EQ(boxes.shown().first().flags, 1573156);
    EXPECT_TRUE(values().isEmpty());

    // Twice: the same values, each row quantity x closing rate in whole rials (6 x 100, 5 x 250.2).
    for (int run = 0; run < 2; ++run) {
        boxes.clear();
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("عمليات تمام شد"));
        EXPECT_EQ(values(), (QStringList{"100001:600", "100002:1251"}));
    }
    // Not refreshed after a run; Refresh shows the valued total.
    datalib::FlexGrid *g = w.Vi_Asnad_80()->FlexGrid();
    const int total = g->ColIndex(QStringLiteral("جمع ريال"));
    ASSERT_GE(total, 0);
    EXPECT_EQ(g->TextMatrix(1, total).trimmed(), QString());
    click(w.CmdRefresh);
    EXPECT_EQ(g->TextMatrix(1, total).remove(',').toDouble(), 1851);

    // A goods item without a rate: the message names it and nothing changes.
    warehouse().Execute(QStringLiteral("DELETE FROM aRialeSanad WHERE RialeSanadSN = 951.101"));
    boxes.clear();
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("ريالي ثبت نشد"))) << boxes.texts().last().toStdString();
    EXPECT_EQ(values(), (QStringList{"100001:600", "100002:1251"}));

    // Handed to accounting: refused.
    addMoney("951.101", "951.101", 500, 0);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = ?"), {m_sanad});
    boxes.clear();
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("حسابداري")));
    EXPECT_EQ(values(), (QStringList{"100001:600", "100002:1251"}));
}

TEST_F(FrmRialeAvaleDorehTest, TheValuedCountReportTakesTheClosingRateOfThePeriodsDate)
{
    // Goods 1: book 6 counted 5 (rate 100); goods 2: book 5 counted 5 (250.2); goods 3 has no rate.
    warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, "
                                       "Shomaresh3) VALUES (950.101, 950.101, 1, 1.101, 6, 7, 5), (951.101, 950.101, 2, 2.101, 5, 5, NULL), "
                                       "(952.101, 950.101, 3, 3.101, 0, 1, NULL)"));
    const datalib::Recordset rs = warehouse().Execute(QStringLiteral("EXEC spr_VemakGardaniShomareshRiali 1402, 946.101"));
    QStringList rows;
    for (int i = 0; i < rs.rows().rowCount(); ++i) {
        QStringList cells;
        // Each row becomes its cells joined by spaces, in a fixed column order.
        for (const char *column : {"ShomarehBarg", "Mojoodi", "Shomaresh", "Nerkh", "RialeMojoodi", "RialeShomaresh", "EkhtelafRiali"}) {
            const QVariant v = rs.rows().value(i, QString::fromLatin1(column));
            // Nulls print as "-". Goods 3 has no rate, so its rate and every money column come
            // back null.
            cells << (dbvalue::isNull(v) ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        rows << cells.join(u' ');
    }
    // Traced for goods 1: 6 x 100 = 600 on the books, 5 x 100 = 500 counted, a difference of -100.
    // Goods 2: 5 x 250.2 = 1251 on both sides, a difference of 0.
    EXPECT_EQ(rows, (QStringList{"1 6 5 100 600 500 -100", "2 5 5 250.2 1251 1251 0", "3 0 1 - - - -"}));
    // The report for 1403 returns no rows for this warehouse.
    EXPECT_EQ(warehouse().Execute(QStringLiteral("EXEC spr_VemakGardaniShomareshRiali 1403, 946.101")).rows().rowCount(), 0);
    // The VemakGardaniRiali report's source is this same procedure.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SourceText FROM aReports WHERE Name = 'VemakGardaniRiali'")).toString(),
              QStringLiteral("spr_VemakGardaniShomareshRiali"));
}
