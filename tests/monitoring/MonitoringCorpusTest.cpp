// The approved-permits report's SQL texts as the corpus holds them, run on the demo folder with
// the values the screen puts in: its lists, the goods lists by group, the print's and the
// export's statements with every filter.

#include "platform/base/DbTypes.h"
#include "monitoring/Frm_PDelayKalaRoz.h"
#include "platform/datalib/Connection.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(MonitoringCorpus, TheApprovedPermitsReportTextsRunOnTheDemoFolder)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{gUserID}"), QStringLiteral("1")},
        {QStringLiteral("{gVemakSN}"), QStringLiteral("5.101")},
        {QStringLiteral("{group code}"), QStringLiteral("60")},
        {QStringLiteral("{warehouse keys}"), QStringLiteral("1.101 , 5.101")},
        {QStringLiteral("{warehouse type keys}"), QStringLiteral("2.101 , 3.101")},
        {QStringLiteral("{from date}"), QStringLiteral("000101")},
        {QStringLiteral("{to date}"), QStringLiteral("491229")},
        {QStringLiteral("{from group code}"), QStringLiteral("20")},
        {QStringLiteral("{to group code}"), QStringLiteral("60")},
        {QStringLiteral("{from goods code}"), QStringLiteral("200001")},
        {QStringLiteral("{to goods code}"), QStringLiteral("600099")},
        {QStringLiteral("{transaction codes}"), QStringLiteral("104 , 116")},
        {QStringLiteral("{from permit no}"), QStringLiteral("1")},
        {QStringLiteral("{to permit no}"), QStringLiteral("999999999")},
    };
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("FrmRptMojavez")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry concrete = entry;
        for (const auto &[placeholder, value] : values)
            concrete.text.replace(placeholder, value);
        ASSERT_FALSE(concrete.text.contains(u'{')) << concrete.text.toStdString();
        const datalib::Recordset rs = conn->Execute(test::concreteText(concrete));
        ++ran;
        // Every text gives rows on the demo: the lists, the goods, and the demo's approved
        // consumption and sales permits.
        EXPECT_GT(rs.recordCount(), 0);
        if (concrete.text.contains(QStringLiteral("select  * from vw_RptMojavez")) &&
            concrete.text.contains(QStringLiteral("TarakoneshID IN"))) {
            for (int r = 0; r < rs.recordCount(); ++r)
                EXPECT_TRUE(QStringList({QStringLiteral("104"), QStringLiteral("116")})
                                .contains(dbvalue::toText(rs.rows().value(r, QStringLiteral("TarakoneshID")))));
        }
    }
    EXPECT_EQ(ran, 13);
}

// The registration-delay screen's texts: its lists, and for each kind the drop-and-create of
// the session table with the kind's columns, then the select the data view and print send.
TEST(MonitoringCorpus, TheDelayReportTextsRunOnTheDemoFolder)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const auto entries = test::corpusEntriesOf({QStringLiteral("Frm_PDelayKalaRoz")});
    ASSERT_EQ(entries.size(), 6);
    for (int kind = 0; kind < 3; ++kind) {
        const QString batch = monitoring::Frm_PDelayKalaRoz::tableStatement(kind);
        const QString columns = batch.mid(batch.indexOf(u'(', batch.indexOf(QStringLiteral("Create Table"))) + 1).chopped(1);
        for (const test::CorpusEntry &entry : entries) {
            SCOPED_TRACE(test::corpusPlace(entry));
            test::CorpusEntry concrete = entry;
            concrete.text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
                .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{column definitions of the kind's layout}"), columns);
            ASSERT_FALSE(concrete.text.contains(u'{')) << concrete.text.toStdString();
            if (entry.kind == QStringLiteral("batch")) {
                EXPECT_EQ(concrete.text, batch) << "the screen sends the text as the corpus holds it";
                conn->executeBatch(test::concreteText(concrete));
                continue;
            }
            const datalib::Recordset rs = conn->Execute(test::concreteText(concrete));
            if (!concrete.text.contains(u'#')) {
                EXPECT_GT(rs.recordCount(), 0);
            }
        }
    }
}

}  // namespace

// The open-request reports' texts: their lists and the goods give rows on the demo; every
// procedure they call runs.
TEST(MonitoringCorpus, TheOpenRequestReportTextsRunOnTheDemoFolder)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{gUserID}"), QStringLiteral("1")},
        {QStringLiteral("{gVemakSN}"), QStringLiteral("5.101")},
        {QStringLiteral("{warehouse keys}"), QStringLiteral(" 1.101 , 5.101")},
        {QStringLiteral("{branch keys}"), QStringLiteral(" 1.102")},
        {QStringLiteral("{warehouse type keys}"), QStringLiteral(" 1.101 , 3.101")},
        {QStringLiteral("{from goods}"), QStringLiteral("0.000")},
        {QStringLiteral("{to goods}"), QStringLiteral("999999.999")},
        {QStringLiteral("{counterparty flag}"), QStringLiteral("1")},
        {QStringLiteral("{Fdate}"), QStringLiteral("030101")},
        {QStringLiteral("{TDate}"), QStringLiteral("491229")},
    };
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_OpenRequestDetailed"), QStringLiteral("Frm_OpenRequestTotal"),
                                QStringLiteral("Frm_OpenRequestsReport")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry concrete = entry;
        for (const auto &[placeholder, value] : values)
            concrete.text.replace(placeholder, value);
        ASSERT_FALSE(concrete.text.contains(u'{')) << concrete.text.toStdString();
        const datalib::Recordset rs = conn->Execute(test::concreteText(concrete));
        ++ran;
        if (entry.kind == QStringLiteral("select")) {
            EXPECT_GT(rs.recordCount(), 0);
        }
    }
    EXPECT_EQ(ran, 19);
}
