// A long result read through the server gives, value for value, what reading each column
// of the same statement plainly gives: whatever the column holds (names that repeat, texts
// that all differ, more distinct texts than a column remembers, NULL beside empty text and
// numbers), and a repeated name is one shared string.

#include "server/engine/Session.h"
#include "server/engine/SqliteValue.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace rowreader {

struct ReaderCase {
    const char *name;
    const char *expression;  // SQLite expression of the row number i (1 .. kRows)
    bool shared;             // rows 1000 and 1003 hold the same text in one string
};

constexpr int kRows = 20000;

const ReaderCase kCases[] = {
    {"a few repeated names", "CASE i % 3 WHEN 0 THEN 'انبار مركزي' WHEN 1 THEN 'انبار قطعات' ELSE 'Tools' END", true},
    {"every text different", "'سند ' || i", false},
    {"different at first, then repeated", "CASE WHEN i < 2000 THEN 'd' || i ELSE 'same ' || (i % 3) END", false},
    {"more distinct texts than remembered, each twice", "'کالا ' || ((i / 2) % 6000)", false},
    {"NULL, numbers, empty and real text mixed", "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN i WHEN 2 THEN '' WHEN 3 THEN 2.5 "
                                                  "ELSE 'پيچ' END", false},
    {"a name after a long run of numbers", "CASE WHEN i < 15000 THEN i ELSE 'ديرتر' END", false},
};

class RowReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RowReaderCases, LongResultReadsAsEachValueAlone)
{
    const ReaderCase &c = GetParam();
    vemak::test::TestDataFolder folder(vemak::test::TestDataFolder::SchemaOnly);
    const std::unique_ptr<server::Session> session = folder.open();
    const QByteArray fill = QByteArray("CREATE TABLE tRows (i INTEGER PRIMARY KEY, v); "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                            QByteArray::number(kRows) + ") INSERT INTO tRows SELECT i, " + c.expression + " FROM n";
    ASSERT_EQ(sqlite3_exec(session->handle(), fill.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(session->handle());

    const BatchResult read = session->execute(QStringLiteral("SELECT i, v, v AS w FROM tRows ORDER BY i"));
    ASSERT_EQ(read.resultSets.size(), 1);
    const ResultSet &rs = read.resultSets.first();
    ASSERT_EQ(rs.rowCount(), kRows);

    sqlite3_stmt *plain = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(session->handle(), "SELECT i, v, v FROM tRows ORDER BY i", -1, &plain, nullptr), SQLITE_OK);
    int row = 0;
    int mismatches = 0;
    while (sqlite3_step(plain) == SQLITE_ROW && row < kRows) {
        for (int column = 0; column < 3; ++column) {
            const QVariant expected = server::columnFromSqlite(plain, column);
            const QVariant &got = rs.rows[row][column];
            if (got.metaType() != expected.metaType() || got.isNull() != expected.isNull() || got != expected) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "row " << row + 1 << " column " << column << ": got " << got.toString().toStdString()
                                  << " (" << got.metaType().name() << "), expected " << expected.toString().toStdString()
                                  << " (" << expected.metaType().name() << ")";
            }
        }
        ++row;
    }
    sqlite3_finalize(plain);
    EXPECT_EQ(row, kRows);
    EXPECT_EQ(mismatches, 0);

    // Rows 1000 and 1003 (i % 3 alike) of the repeated names hold one string.
    const QString first = rs.rows[999][1].toString();
    const QString later = rs.rows[1002][1].toString();
    EXPECT_EQ(first == later && first.constData() == later.constData(), c.shared);
}

INSTANTIATE_TEST_SUITE_P(Columns, RowReaderCases, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A changed copy of a shared text leaves the other rows' text as it was.
TEST(RowReader, ChangingOneRowsTextLeavesTheOthers)
{
    vemak::test::TestDataFolder folder(vemak::test::TestDataFolder::SchemaOnly);
    const std::unique_ptr<server::Session> session = folder.open();
    ASSERT_EQ(sqlite3_exec(session->handle(),
                           "CREATE TABLE tRows (i INTEGER PRIMARY KEY, v); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < 200) INSERT INTO tRows SELECT i, 'انبار' FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    BatchResult read = session->execute(QStringLiteral("SELECT v FROM tRows ORDER BY i"));
    ResultSet &rs = read.resultSets.first();
    ASSERT_EQ(rs.rowCount(), 200);
    QString changed = rs.rows[100][0].toString();
    changed.append(QStringLiteral(" 2"));
    rs.rows[100][0] = changed;
    EXPECT_EQ(rs.rows[100][0].toString(), QStringLiteral("انبار 2"));
    EXPECT_EQ(rs.rows[101][0].toString(), QStringLiteral("انبار"));
    EXPECT_EQ(rs.rows[99][0].toString(), QStringLiteral("انبار"));
}

}  // namespace rowreader
