// The importance factors as a user works with them: the date box's first day of the year
// (also across 1399/1400), the goods with factors only, the date condition on the goods item
// shown (dates of both centuries compared by their real year), an empty or impossible date
// refused as every typed date is, a new factor dated on the working day, and dates typed into the factor grid
// checked before they are stored.

#include "AssignmentFixture.h"

#include "basedata/frmaKalaImportant.h"
#include "core/ui/ShamsiD.h"

#include <QCheckBox>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaKalaImportant;
using datalib::CmdAbort;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class frmaKalaImportantTest : public AssignmentScreenTest {
protected:
    frmaKalaImportant &open() { return openScreen<frmaKalaImportant>("frmaKalaImportant"); }
    dataview::CXDataView &kala() { return *static_cast<frmaKalaImportant *>(screen.get())->goods(); }
    dataview::CXDataView &factors() { return *static_cast<frmaKalaImportant *>(screen.get())->factors(); }
    void filterFrom(frmaKalaImportant &w, const QString &date)
    {
        w.TxtFdate->setDateString(date);
        QTest::mouseClick(w.CmdFilterDate, Qt::LeftButton);
        QApplication::processEvents();
    }
    QStringList shownDates()
    {
        QStringList dates;
        datalib::FlexGrid &g = *factors().FlexGrid();
        const int col = column(factors(), QStringLiteral("ZaribDate"));
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            dates << g.TextMatrix(r, col);
        dates.sort();
        return dates;
    }
};

TEST_F(frmaKalaImportantTest, OpensOnTheFirstDayOfTheYearWithTheFirstGoodsFactors)
{
    frmaKalaImportant &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ضريب اهميت کالا براي محاسبه کارانه تدارکات "));
    EXPECT_EQ(w.TxtFdate->DateString(), QStringLiteral("030101"));
    EXPECT_EQ(kala().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aKala")));
    EXPECT_EQ(dbvalue::toText(kala().Fields()(QStringLiteral("KalaSN")).Value()), QStringLiteral("1.101"));
    EXPECT_EQ(factors().DataRows(), 2);
    EXPECT_EQ(factors().AccessRight(), 15);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmaKalaImportantTest, TheFirstDayOfTheYearIsRightAcrossThe1399And1400Change)
{
    struct Case {
        QDate today;
        const char *first;
    } cases[] = {
        {QDate(2021, 3, 20), "990101"},  // 1399/12/30
        {QDate(2021, 3, 21), "000101"},  // 1400/01/01
        {QDate(2025, 3, 20), "030101"},  // 1403/12/30
        {QDate(2025, 3, 21), "040101"},  // 1404/01/01
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        clock.set(QDateTime(c.today, QTime(9, 0)));
        EXPECT_EQ(frmaKalaImportant::firstDayOfYear(), QString::fromLatin1(c.first));
    }
}

TEST_F(frmaKalaImportantTest, TheBoxNarrowsTheGoodsToThoseWithFactors)
{
    frmaKalaImportant &w = open();
    clickOption(w.Chk_JustActiveKala);
    EXPECT_EQ(kala().DataRows(), count(QStringLiteral("SELECT COUNT(DISTINCT KalaId) FROM aKalaImportant")));
    clickOption(w.Chk_JustActiveKala);
    EXPECT_EQ(kala().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aKala")));
}

TEST_F(frmaKalaImportantTest, TheDateConditionKeepsTheGoodsItemAndComparesTheRealYear)
{
    warehouse().Execute(QStringLiteral("INSERT INTO aKalaImportant (KalaImportantsn, KalaId, Zarib, ZaribDate) VALUES (40.101, 1.101, 1, '991201')"));
    frmaKalaImportant &w = open();
    EXPECT_EQ(factors().DataRows(), 3);
    struct Case {
        const char *from;
        int rows;
    } cases[] = {{"030501", 1},   {"030101", 2},   {"000101", 2},     {"991101", 3},
                 {"991202", 2},   {"040101", 0},   {"14030501", 1},   {"13991101", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        filterFrom(w, QString::fromLatin1(c.from));
        EXPECT_EQ(factors().DataRows(), c.rows) << shownDates().join(u' ').toStdString();
        if (factors().DataRows() > 0) {
            EXPECT_EQ(dbvalue::toText(factors().Fields()(QStringLiteral("KalaId")).Value()), QStringLiteral("1.101"));
        }
    }
    // Another goods item shows its factors of every date again.
    showRow(kala(), key("60.101"));
    EXPECT_EQ(factors().DataRows(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmaKalaImportantTest, AnEmptyOrImpossibleDateIsRefused)
{
    frmaKalaImportant &w = open();
    const QString where = factors().SQLWhere();
    // A four-digit year no stored date can carry is refused as a typed date is, not taken
    // for the first or last stored day.
    for (const char *date : {"", "031340", "031231", "001230", "14041230", "13040101", "14600101"}) {
        SCOPED_TRACE(date);
        boxes.clear();
        filterFrom(w, QString::fromLatin1(date));
        EXPECT_EQ(boxes.texts(), QStringList{frmaKalaImportant::kBadDateMessage});
        EXPECT_EQ(factors().SQLWhere(), where);
        EXPECT_EQ(factors().DataRows(), 2);
    }
    // 1403 is a leap year in the calendar: its 30 Esfand is a day.
    boxes.clear();
    filterFrom(w, QStringLiteral("031230"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmaKalaImportantTest, ANewFactorTakesTheWorkingDay)
{
    open();
    press(factors(), CmdNew);
    EXPECT_EQ(dbvalue::toText(factors().Fields()(QStringLiteral("ZaribDate")).Value()), core::session().gWorkShamsiDate);
    typeCell(factors(), QStringLiteral("Zarib"), QStringLiteral("2.5"));
    press(factors(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaImportant WHERE KalaId = 1.101 AND Zarib = 2.5 AND ZaribDate = ?"),
                    {core::session().gWorkShamsiDate}),
              1);
    EXPECT_EQ(factors().DataRows(), 3);
}

// A date typed into the factor grid that is not a date is refused with the view's message and
// nothing is stored, so the date condition keeps working for everyone; an empty date is
// allowed (the column takes NULL).
TEST_F(frmaKalaImportantTest, ADateTypedIntoTheGridIsCheckedBeforeAnythingIsStored)
{
    open();
    const QString caption = factors().Fields()(QStringLiteral("ZaribDate")).Caption();
    ASSERT_FALSE(caption.isEmpty());
    const QString refused = QStringLiteral("تاريخ وارد شده در «%1» صحيح نيست").arg(caption);
    // Every stored date, in key order ("NULL" for none).
    auto dates = [this] {
        QStringList values;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT ZaribDate FROM aKalaImportant ORDER BY KalaImportantsn"));
        for (const auto &row : rs.rows().rows)
            values << (dbvalue::isNull(row.value(0)) ? QStringLiteral("NULL") : dbvalue::toText(row.value(0)));
        return values;
    };
    struct Case {
        const char *typed;
        bool newRow;         // a new factor, else the first factor of the goods item edited
        const char *stored;  // what the date column holds afterwards; nullptr: refused
    } cases[] = {
        {"1404/02/05", true, "040205"},
        {"1404/13/01", true, nullptr},
        {"abc", true, nullptr},
        {"'", true, nullptr},
        {"1304/01/01", true, nullptr},  // a year the six digits cannot carry, not 1404
        {"1404/12/30", true, nullptr},  // 1404 is no leap year
        {"", true, "NULL"},
        {"۱۴۰۳/۱۲/۳۰", false, "031230"},
        {"1404/13/01", false, nullptr},
        {"abc", false, nullptr},
        {"", false, "NULL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.newRow ? " new" : " edited"));
        const QStringList before = dates();
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM aKalaImportant"));
        boxes.clear();
        if (c.newRow) {
            press(factors(), CmdNew);
            typeCell(factors(), QStringLiteral("Zarib"), QStringLiteral("4"));
        } else {
            showRow(factors(), key("1.101"));
        }
        typeCell(factors(), QStringLiteral("ZaribDate_Text"), QString::fromUtf8(c.typed));  // the date cell the user sees
        if (c.stored) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(factors().State(), 0);
            const QString changed = c.newRow ? QStringLiteral("SELECT ZaribDate FROM aKalaImportant WHERE Zarib = 4")
                                             : QStringLiteral("SELECT ZaribDate FROM aKalaImportant WHERE KalaImportantsn = 1.101");
            const QVariant stored = scalar(changed);
            EXPECT_EQ(dbvalue::isNull(stored) ? QStringLiteral("NULL") : stored.toString(), QString::fromLatin1(c.stored));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaImportant")), rows + (c.newRow ? 1 : 0));
            warehouse().Execute(QStringLiteral("DELETE FROM aKalaImportant WHERE Zarib = 4"));
            warehouse().Execute(QStringLiteral("UPDATE aKalaImportant SET ZaribDate = '030101' WHERE KalaImportantsn = 1.101"));
            factors().Refresh(false, false);
            continue;
        }
        EXPECT_EQ(boxes.texts(), QStringList{refused});
        EXPECT_EQ(factors().State(), c.newRow ? 1 : 2);
        EXPECT_EQ(dates(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaImportant")), rows);
        // What was typed stays in the cell for the user to mend.
        datalib::FlexGrid &g = *factors().FlexGrid();
        EXPECT_EQ(g.TextMatrix(editedGridRow(factors()), column(factors(), QStringLiteral("ZaribDate_Text"))),
                  QString::fromUtf8(c.typed));
        press(factors(), CmdAbort);
    }
    // Nothing that is no date got in: the date condition still works.
    EXPECT_EQ(dates(), (QStringList{QStringLiteral("030101"), QStringLiteral("030601"), QStringLiteral("030101"),
                                    QStringLiteral("030101"), QStringLiteral("020101")}));
    boxes.clear();
    filterFrom(static_cast<frmaKalaImportant &>(*screen), QStringLiteral("030301"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(factors().DataRows(), 1);
}

TEST_F(frmaKalaImportantTest, HelpAndClosing)
{
    frmaKalaImportant &w = open();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\aKalaImportant.htm")});
    w.close();
    EXPECT_EQ(w.goods(), nullptr);
    EXPECT_EQ(w.factors(), nullptr);
}

}  // namespace
