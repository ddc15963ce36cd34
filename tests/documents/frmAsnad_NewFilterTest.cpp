// The document list's from-date: the one saved per family at the load, the filter button's
// cases and the working year 1399, whose next first day (000101) sorts before it as text.

#include "DocumentScreenFixture.h"

#include "core/WorkingDate.h"

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

class frmAsnad_NewFilter : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // Working year 1403.
        addDocument("101.101", 1, "021229");
        addDocument("102.101", 1, "030101");
        addDocument("103.101", 1, "030210");
        addDocument("104.101", 1, "030511");
        addDocument("105.101", 1, "040101");
        addDocument("106.101", 1, "040102");
        addDocument("201.101", 101, "030105");
        addDocument("202.101", 101, "030601");
    }
    static QStringList sorted(QStringList keys)
    {
        keys.sort();
        return keys;
    }
    // Types into the filter box as a user does, then presses the button or Enter.
    void filterOn(frmAsnad_New &w, const QString &typed, bool withEnter = false)
    {
        retype(w.txtFilter, typed);
        if (withEnter)
            QTest::keyClick(w.txtFilter, Qt::Key_Return);
        else
            click(w.cmdFilter);
    }
};

TEST_F(frmAsnad_NewFilter, TheSavedFromDateIsUsedWhenTheDateBoxTakesIt)
{
    const struct {
        const char *saved;  // nullptr: nothing saved
        const char *from;
        QStringList listed;
    } cases[] = {
        {nullptr, "030101", {"102.101", "103.101", "104.101", "105.101"}},
        {"030210", "030210", {"103.101", "104.101", "105.101"}},
        // Not a date: the first day of the working year stands.
        {"031340", "030101", {"102.101", "103.101", "104.101", "105.101"}},
        {"abc", "030101", {"102.101", "103.101", "104.101", "105.101"}},
        // From an earlier year: used as it is.
        {"021201", "021201", {"101.101", "102.101", "103.101", "104.101", "105.101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        clearSettings();
        if (c.saved)
            saveFromDate(1, QString::fromLatin1(c.saved));
        frmAsnad_New &w = openFamily(1);
        EXPECT_EQ(w.listFromDate(), QString::fromLatin1(c.from));
        EXPECT_EQ(w.listToDate(), QStringLiteral("040101"));
        EXPECT_EQ(sorted(listed(w)), c.listed);
        // The issues window does not read the receipts' date.
        frmAsnad_New &issues = openFamily(101);
        EXPECT_EQ(issues.listFromDate(), QStringLiteral("030101"));
        screens.clear();
        // Opening saves nothing.
        EXPECT_EQ(savedFromDate(1), c.saved ? QString::fromLatin1(c.saved) : QStringLiteral("<none>"));
        EXPECT_EQ(savedFromDate(101), QStringLiteral("<none>"));
    }
}

class DocumentFilter : public OnBothDocumentScreens<frmAsnad_NewFilter> {};

INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentFilter, bothDocumentScreens(), documentScreenName);

TEST_P(DocumentFilter, TheFilterButtonAppliesADateOfTheWorkingYearAndStoresWhatWasValid)
{
    const struct {
        const char *typed;
        bool enter;
        const char *from;  // the list's from-date afterwards
        QStringList listed;
        const char *stored;  // nullptr: nothing stored
    } cases[] = {
        // Not a date: nothing at all.
        {"03/13/40", false, "030510", {"104.101", "105.101"}, nullptr},
        // Empty: the whole working year.
        {"", false, "030101", {"102.101", "103.101", "104.101", "105.101"}, ""},
        // The year's first day is in; Enter in the box does what the button does.
        {"03/01/01", true, "030101", {"102.101", "103.101", "104.101", "105.101"}, "030101"},
        {"1403/02/10", false, "030210", {"103.101", "104.101", "105.101"}, "030210"},
        {"03/12/29", false, "031229", {"105.101"}, "031229"},
        // The next year's first day and a day of the year before: the list stays, the date
        // is stored all the same.
        {"04/01/01", false, "030510", {"104.101", "105.101"}, "040101"},
        {"02/12/29", false, "030510", {"104.101", "105.101"}, "021229"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        clearSettings();
        saveFromDate(1, QStringLiteral("030510"));
        frmAsnad_New &w = openFamily(1);
        ASSERT_EQ(sorted(listed(w)), (QStringList{"104.101", "105.101"}));
        const qint64 before = statements();
        filterOn(w, QString::fromLatin1(c.typed), c.enter);
        boxes.clear();  // the date box's own word on a typed text that is no date
        EXPECT_EQ(w.listFromDate(), QString::fromLatin1(c.from));
        EXPECT_EQ(sorted(listed(w)), c.listed);
        EXPECT_EQ(savedFromDate(1), c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("030510"));
        if (!c.stored)
            EXPECT_EQ(statements(), before);
        screens.clear();
    }
}

// Each family keeps its own from-date.
TEST_F(frmAsnad_NewFilter, TwoFamiliesKeepSeparateDates)
{
    frmAsnad_New &receipts = openFamily(1);
    frmAsnad_New &issues = openFamily(101);
    filterOn(receipts, QStringLiteral("03/02/01"));
    filterOn(issues, QStringLiteral("03/05/01"));
    EXPECT_EQ(savedFromDate(1), QStringLiteral("030201"));
    EXPECT_EQ(savedFromDate(101), QStringLiteral("030501"));
    EXPECT_EQ(listed(issues), QStringList{"202.101"});
    EXPECT_EQ(sorted(listed(receipts)), (QStringList{"103.101", "104.101", "105.101"}));
    screens.clear();
    EXPECT_EQ(openFamily(101).listFromDate(), QStringLiteral("030501"));
    EXPECT_EQ(openFamily(1).listFromDate(), QStringLiteral("030201"));
}

// In the working year 1399 the list runs into 1400: its first day is listed, and a from-date
// of 1399 is taken by the button although "000101" sorts before it as text.
TEST_F(frmAsnad_NewFilter, TheWorkingYear1399ListsThroughTheFirstDayOf1400)
{
    core::SetWorkingDate(QDate(2020, 7, 1));  // 1399/04/11
    addDocument("301.101", 1, "990101");
    addDocument("302.101", 1, "991230");
    addDocument("303.101", 1, "000101");
    addDocument("304.101", 1, "000102");
    addDocument("305.101", 1, "981229");
    frmAsnad_New &w = openFamily(1);
    EXPECT_EQ(w.listFromDate(), QStringLiteral("990101"));
    EXPECT_EQ(w.listToDate(), QStringLiteral("000101"));
    EXPECT_EQ(sorted(listed(w)), (QStringList{"301.101", "302.101", "303.101"}));

    filterOn(w, QStringLiteral("99/12/01"));
    EXPECT_EQ(w.listFromDate(), QStringLiteral("991201"));
    EXPECT_EQ(sorted(listed(w)), (QStringList{"302.101", "303.101"}));
    EXPECT_EQ(savedFromDate(1), QStringLiteral("991201"));
    // 1400 is the next year: not applied.
    filterOn(w, QStringLiteral("00/01/01"));
    EXPECT_EQ(w.listFromDate(), QStringLiteral("991201"));
}

// The helpers the filter is made of, across the turn of the century.
TEST(frmAsnad_NewFilterRules, AWorkingYearRunsFromItsFirstDayUpToTheNextOnesInEveryCentury)
{
    const struct {
        const char *date;
        const char *first;
        const char *next;
        bool within;
    } cases[] = {
        {"030101", "030101", "040101", true},   {"031230", "030101", "040101", true},
        {"040101", "030101", "040101", false},  {"021229", "030101", "040101", false},
        {"990101", "990101", "000101", true},   {"991230", "990101", "000101", true},
        {"000101", "990101", "000101", false},  {"14030210", "030101", "040101", true},
        {"", "030101", "040101", false},        {"0313", "030101", "040101", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(documents::withinWorkingYear(QString::fromLatin1(c.date), QString::fromLatin1(c.first),
                                               QString::fromLatin1(c.next)),
                  c.within)
            << c.date;
}

}  // namespace
