// The procedures' date-range condition on a stored date column: the table of ranges shared
// with the client's conditions (support/StoredDateRanges.h), run as a procedure's statements
// run (T-SQL on the caller's session), the rows each finds, the index serving each, and the
// ends as procedure arguments give them.

#include "server/procedures/ProcedureHelpers.h"
#include "support/StoredDateRanges.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

class StoredDateRange : public ::testing::Test {
protected:
    void SetUp() override { session->execute(test::storedDatesTableSql()); }

    QStringList found(const QVariant &from, const QVariant &to)
    {
        const shamsi::StoredCondition c = server::storedDateRange(QStringLiteral("d"), from, to);
        EXPECT_EQ(c.sql.count(u'?'), c.params.size());
        const BatchResult r = session->execute(
            QStringLiteral("SELECT d FROM tStoredDates WHERE ") + c.sql + QStringLiteral(" ORDER BY DateSN"), c.params);
        QStringList dates;
        for (int row = 0; row < r.resultSets.first().rowCount(); ++row)
            dates << r.resultSets.first().value(row, 0).toString();
        return dates;
    }

    test::TestDataFolder folder{test::TestDataFolder::SchemaOnly};
    std::unique_ptr<server::Session> session = folder.open();
};

TEST_F(StoredDateRange, EachRangeFindsItsStoredDatesThroughTheIndex)
{
    for (const test::StoredDateRangeCase &c : test::storedDateRangeCases()) {
        SCOPED_TRACE(c.name);
        const QString from = QString::fromLatin1(c.from);
        const QString to = QString::fromLatin1(c.to);
        EXPECT_EQ(found(from, to), test::expectedDates(c));
        const shamsi::StoredCondition condition = server::storedDateRange(QStringLiteral("d"), from, to);
        if (!condition.params.isEmpty())
            EXPECT_TRUE(test::servedByIndex(
                test::queryPlan(*session, QStringLiteral("SELECT DateSN FROM tStoredDates WHERE ") + condition.sql),
                int(condition.params.size() / 2)));
    }
}

// NULL is an open end; an argument declared as a number has lost a 14xx date's leading zero.
TEST_F(StoredDateRange, EndsAsProcedureArgumentsGiveThem)
{
    const QVariant null;
    const struct {
        const char *name;
        QVariant from;
        QVariant to;
        QStringList found;
    } cases[] = {
        {"NULL start", null, QStringLiteral("991215"), {"500101", "750615", "991201"}},
        {"NULL end", QStringLiteral("050111"), null, {"050111", "491229", "491230"}},
        {"numbers across the change", qint64(991201), qint64(50110), {"991201", "991230", "000101", "050110"}},
        {"a number of the first days of 1400", 101, qint32(101), {"000101"}},
        {"a long form as a number", qint64(13991230), qint64(14000101), {"991230", "000101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.from, c.to), c.found);
    }
    EXPECT_EQ(found(null, null).size(), test::storedDateRows().size() + 2);
}

TEST_F(StoredDateRange, AnEndThatIsNoDateIsTheCallersError)
{
    for (const QString &end : test::badRangeEnds()) {
        SCOPED_TRACE(end.toStdString());
        try {
            server::storedDateRange(QStringLiteral("d"), QStringLiteral("991201"), end);
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("«%1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.").arg(end));
        }
    }
}

// Stored dates ordered by day: the 1300s before the 1400s ascending, the reverse descending,
// rows without a date first ascending and last descending (NULL the lowest of them).
TEST_F(StoredDateRange, TheOrderOfStoredDatesIsTheOrderOfTheirDays)
{
    const auto ordered = [this](bool descending) {
        const BatchResult r = session->execute(QStringLiteral("SELECT ISNULL(d, 'NULL') FROM tStoredDates ORDER BY ") +
                                               shamsi::storedDateOrder(QStringLiteral("d"), descending) +
                                               QStringLiteral(", DateSN"));
        QStringList dates;
        for (int row = 0; row < r.resultSets.first().rowCount(); ++row)
            dates << r.resultSets.first().value(row, 0).toString();
        return dates;
    };
    const QStringList days = test::storedDateRows();
    EXPECT_EQ(ordered(false), QStringList({QStringLiteral("NULL"), QString()}) + days);
    QStringList reversed(days.rbegin(), days.rend());
    EXPECT_EQ(ordered(true), reversed + QStringList({QString(), QStringLiteral("NULL")}));
}

}  // namespace
