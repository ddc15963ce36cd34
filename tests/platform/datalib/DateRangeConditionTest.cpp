// The client's date-range condition on a stored date column: the table of ranges shared
// with the embedded server's procedures (support/StoredDateRanges.h) run as the client's
// statements on a data folder, the rows each finds, and the index serving each.

#include "platform/datalib/Connection.h"
#include "platform/datalib/DateRangeCondition.h"
#include "support/StoredDateRanges.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using vemak::test::TestDataFolder;

namespace {

class DateRangeConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->Execute(test::storedDatesTableSql());
    }

    QStringList found(const shamsi::StoredCondition &c)
    {
        datalib::Recordset rs =
            conn->Execute(QStringLiteral("SELECT d FROM tStoredDates WHERE ") + c.sql + QStringLiteral(" ORDER BY DateSN"), c.params);
        QStringList dates;
        for (; !rs.eof(); rs.moveNext())
            dates << rs.value(0).toString();
        return dates;
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<datalib::Connection> conn;
};

TEST_F(DateRangeConditionTest, EachRangeFindsItsStoredDatesThroughTheIndex)
{
    const std::unique_ptr<server::Session> session = folder.open();
    for (const test::StoredDateRangeCase &c : test::storedDateRangeCases()) {
        SCOPED_TRACE(c.name);
        const shamsi::StoredCondition condition =
            datalib::dateRangeCondition(QStringLiteral("d"), QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(condition.sql.count(u'?'), condition.params.size());
        EXPECT_EQ(found(condition), test::expectedDates(c)) << condition.sql.toStdString();
        // A range is one or two searches of the column's index, never a scan.
        if (!condition.params.isEmpty())
            EXPECT_TRUE(test::servedByIndex(
                test::queryPlan(*session, QStringLiteral("SELECT DateSN FROM tStoredDates WHERE ") + condition.sql),
                int(condition.params.size() / 2)));
    }
}

TEST_F(DateRangeConditionTest, AnEndThatIsNoDateIsRefusedWithAMessage)
{
    for (const QString &end : test::badRangeEnds()) {
        SCOPED_TRACE(end.toStdString());
        for (const auto &[from, to] : {std::pair{end, QString()}, std::pair{QStringLiteral("991201"), end}}) {
            try {
                datalib::dateRangeCondition(QStringLiteral("d"), from, to);
                ADD_FAILURE() << "accepted";
            } catch (const shamsi::DateError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("«%1» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.").arg(end));
            }
        }
    }
}

}  // namespace
