// The transactions per warehouse screen beyond what it shares with the other assignment
// screens: the band's period of the current Shamsi year (across 1399/1400 too), the deadline
// boxes read as the number they begin with, a typed period kept when another pair is chosen,
// the type list without withdrawn types, help, closing and the clerk's view.

#include "AssignmentFixture.h"

#include "basedata/AssignmentScreens.h"
#include "basedata/FrmaVemakTarakonesh.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/DateCtrl.h"

#include <QGroupBox>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using basedata::FrmaVemakTarakonesh;
using datalib::CmdAbort;
using datalib::CmdNew;

namespace {

class FrmaVemakTarakoneshTest : public AssignmentScreenTest {
protected:
    FrmaVemakTarakonesh &open() { return openScreen<FrmaVemakTarakonesh>("FrmaVemakTarakonesh"); }
    dataview::CXDataView &dv() { return *static_cast<FrmaVemakTarakonesh *>(screen.get())->DV_aVemakTarakonesh(); }
    // Replaces a box's whole text by key events, the way a user would: focus, select all, erase
    // with Backspace, then type.
    void typeText(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        typeInto(box, text);
    }
};

TEST_F(FrmaVemakTarakoneshTest, TheBandStartsWithTheCurrentYearAndFifteenDays)
{
    const struct {
        QDate today;
        const char *from;
        const char *to;
    } cases[] = {
        {QDate(2024, 5, 22), "030101", "031229"},   // 1403/03/02, a leap year: still the 29th
        {QDate(2021, 3, 20), "990101", "991229"},   // 1399/12/30
        {QDate(2021, 3, 21), "000101", "001229"},   // 1400/01/01
        {QDate(2026, 3, 20), "040101", "041229"},   // 1404/12/29
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The clock is set before each open, and each case expects the band of the year its date
        // falls in.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        FrmaVemakTarakonesh &w = open();
        // Dates are six-digit strings. Year 1400 reads 00 and 1399 reads 99, so only the last two
        // digits of the year are kept.
        EXPECT_EQ(w.fromDate()->Value(), QString::fromLatin1(c.from));
        EXPECT_EQ(w.toDate()->Value(), QString::fromLatin1(c.to));
        // The start box shows the same date in DateCtrl's shown form.
        EXPECT_EQ(w.txtFDate->text(), datalib::DateCtrl::shownForm(QString::fromLatin1(c.from)));
        EXPECT_EQ(w.txtBeforDay->text(), QStringLiteral("15"));
        EXPECT_EQ(w.txtBeforDayMasraf->text(), QStringLiteral("15"));
        EXPECT_EQ(w.fraDays->title(), QStringLiteral("چند روز ؟"));
        // Dropping the screen lets the next case open a fresh one under its own date.
        screen.reset();
    }
}

TEST_F(FrmaVemakTarakoneshTest, ADeadlineIsTheNumberItsTextBeginsWith)
{
    // Each case gives the typed text, what leadingNumber reads, the logged argument and the stored
    // days. For example, ' 7.5' logs 7.5 but stores 7, and '3.2.1' stops at its second point,
    // giving 3.2.
    const struct {
        const char *text;
        double number;
        const char *logged;
        int stored;
    } cases[] = {
        {"15", 15, "15", 15}, {"12 روز", 12, "12", 12}, {"روز", 0, "0", 0}, {"", 0, "0", 0},
        {" 7.5", 7.5, "7.5", 7},  {"3.2.1", 3.2, "3.2", 3},
        {"۱۲", 12, "12", 12},     {"٣٠ روز", 30, "30", 30},
    };
    FrmaVemakTarakonesh &w = open();
    clickCell(*w.selector()->FLX_aVemakaNoeVemak(), 4, 1);  // the head office
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // leadingNumber is checked on its own before the same text goes through the window.
        EXPECT_EQ(datalib::leadingNumber(QString::fromUtf8(c.text)), c.number);
        typeText(w.txtBeforDay, QString::fromUtf8(c.text));
        // The second deadline is fixed at 1, so the logged call always ends with a known value.
        typeText(w.txtBeforDayMasraf, QStringLiteral("1"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QApplication::processEvents();
        // Field 5 of the last log line holds the call with its arguments joined by <~>. These are
        // the VemakID, the NoeVemakID, the band's two dates and both deadlines.
        const QList<QStringList> lines = logLines(QStringLiteral("aVemakTarakonesh"));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last()[5], QStringLiteral("sp_Update_aVemakTarakonesh<~>1.102<~>1.101<~>030101<~>031229<~>") +
                                       QString::fromLatin1(c.logged) + QStringLiteral("<~>1"));
        // No row of warehouse 1.102 may hold a deadline other than the case's stored days.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.102 AND MohlatVorood <> ?"), {c.stored}),
                  0);
    }
    // A deadline below 0 days is the server's to refuse: the window keeps its 30.
    const qint64 logged = logLines(QStringLiteral("aVemakTarakonesh")).size();
    boxes.clear();
    typeText(w.txtBeforDay, QStringLiteral("-4"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("مهلت ورود بايد عددي از 0 تا 2147483647 روز باشد")))
        << boxes.texts().join(u'|').toStdString();
    // The 30 is what the last case, '٣٠ روز', stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 1.102 AND MohlatVorood <> 30")), 0);
    EXPECT_EQ(logLines(QStringLiteral("aVemakTarakonesh")).size(), logged);
}

TEST_F(FrmaVemakTarakoneshTest, ATypedPeriodStaysForTheNextPair)
{
    FrmaVemakTarakonesh &w = open();
    // Dates are typed as yy/mm/dd before any pair is chosen.
    typeText(w.txtFDate, QStringLiteral("04/02/01"));
    typeText(w.txtTDate, QStringLiteral("04/11/30"));
    typeText(w.txtBeforDay, QStringLiteral("9"));
    datalib::FlexGrid &grid = *w.selector()->FLX_aVemakaNoeVemak();
    // Choosing a pair must not put the typed period back to the year's band.
    clickCell(grid, 3, 1);  // the product warehouse
    EXPECT_EQ(w.fromDate()->Value(), QStringLiteral("040201"));
    EXPECT_EQ(w.toDate()->Value(), QStringLiteral("041130"));
    // The spy records only this procedure, with its arguments joined by '|': pair 5.101 and 3.101,
    // the typed dates, the typed 9, and the untouched second deadline's 15.
    ProcedureSpy spy({QStringLiteral("sp_Update_aVemakTarakonesh")});
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("sp_Update_aVemakTarakonesh|5.101|3.101|040201|041130|9|15")});
    // The number of rows that start on 040201 anywhere equals this pair's row count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE MinDate = '040201'")),
              count(QStringLiteral("SELECT COUNT(*) FROM aVemakTarakonesh WHERE VemakID = 5.101 AND NoeVemakID = 3.101")));
    // The rows show the new period after the call.
    EXPECT_EQ(dv().DataRows(), 10);
    EXPECT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("MinDate")).Value()), QStringLiteral("040201"));
    EXPECT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("MohlatVorood")).Value()), QStringLiteral("9"));
}

TEST_F(FrmaVemakTarakoneshTest, TheTypeListOffersNoWithdrawnTypeAndTheRowsGoByTartib)
{
    // Withdraws type 116 before the screen opens, so the type list is built without it.
    warehouse().Execute(QStringLiteral("UPDATE aTarakonesh SET Disabled = 1 WHERE TarakoneshID = 116"));
    open();
    clickCell(*static_cast<FrmaVemakTarakonesh *>(screen.get())->selector()->FLX_aVemakaNoeVemak(), 4, 1);
    press(dv(), CmdNew);
    // Reads the keys the type look-up offers while a new row is in entry, then abandons that row
    // with CmdAbort so nothing is saved.
    const QStringList offered = offeredKeys(dv(), QStringLiteral("TarakoneshId"));
    for (const char *never : {"12", "116", "9001", "9002", "1", "80"})
        EXPECT_FALSE(offered.contains(QString::fromLatin1(never))) << never;
    // The offered list holds 117, so the absences above are not just an empty list.
    EXPECT_TRUE(offered.contains(QStringLiteral("117")));
    press(dv(), CmdAbort);
    // The code column is carried hidden.
    EXPECT_TRUE(dv().FlexGrid()->ColHidden(column(dv(), QStringLiteral("TarakoneshId1"))));
}

TEST_F(FrmaVemakTarakoneshTest, HelpClosingAndTheClerk)
{
    FrmaVemakTarakonesh &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("تراكنشهاي هر وماک - نوع وماک"));
    EXPECT_EQ(w.selector()->viewer()->ViewName(), QStringLiteral("V_aVemakaNoeVemak_Tran"));
    // The pair's keys are read from the grid, never shown.
    datalib::FlexGrid &pairs = *w.selector()->FLX_aVemakaNoeVemak();
    for (const char *hidden : {"HiddenVemakSN", "HiddenNoeVemakSN"})
        EXPECT_TRUE(pairs.ColHidden(pairs.ColIndex(QString::fromLatin1(hidden)))) << hidden;
    EXPECT_FALSE(shownColumns(pairs).isEmpty());
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Taraconesh of Vemak Noe Vemak.htm")});
    w.close();
    EXPECT_EQ(w.DV_aVemakTarakonesh(), nullptr);
    EXPECT_EQ(w.fromDate(), nullptr);
    // The screen is dropped before logging in again, so the clerk's login opens a fresh one.
    screen.reset();

    loginAs(2, QString::fromUtf8(kFactory));
    FrmaVemakTarakonesh &clerk = open();
    // Under login 2 the rows open with access right 8. The new command is withheld and both
    // buttons are disabled.
    EXPECT_EQ(dv().AccessRight(), 8);
    EXPECT_FALSE(offered(dv(), CmdNew));
    EXPECT_FALSE(clerk.cmdDarjKalaHa_frmaKalaVemak->isEnabled());
    EXPECT_FALSE(clerk.Command1->isEnabled());
}

}  // namespace
