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
    // The demo folder is a fresh copy for this test; the connection opens its Vemak database with
    // an empty user name and password, and every corpus text below runs on it.
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // Each pair replaces one placeholder of the corpus texts with the literal the test feeds in:
    // key lists joined by " , ", six-digit dates from 000101 to 491229, and permit numbers from 1
    // to 999999999. The transaction codes 104 and 116 are the ones the row check further down
    // accepts.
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
    // Counts the texts that reached the server. The total must be 13, so a corpus entry added to
    // or dropped from FrmRptMojavez fails the test even when every text runs.
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("FrmRptMojavez")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        // Works on a copy, so the entry returned by the corpus keeps its placeholders and only the
        // copy gets the values.
        test::CorpusEntry concrete = entry;
        for (const auto &[placeholder, value] : values)
            concrete.text.replace(placeholder, value);
        // A brace left over means a placeholder the table does not cover. The ASSERT stops the
        // test before that text reaches the server, and the message prints the text. A literal
        // brace inside the SQL would trip it too.
        ASSERT_FALSE(concrete.text.contains(u'{')) << concrete.text.toStdString();
        const datalib::Recordset rs = conn->Execute(test::concreteText(concrete));
        ++ran;
        // Every text gives rows on the demo: the lists, the goods, and the demo's approved
        // consumption and sales permits.
        EXPECT_GT(rs.recordCount(), 0);
        // Only the vw_RptMojavez select that carries a TarakoneshID IN filter is checked row by
        // row. Each of its rows must have transaction 104 or 116, the codes put in for
        // {transaction codes}. The match is on exact text, including the two spaces after
        // "select".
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
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const auto entries = test::corpusEntriesOf({QStringLiteral("Frm_PDelayKalaRoz")});
    // Exactly six texts are expected for the screen; the ASSERT stops the test before any kind is
    // run if the corpus holds another count.
    ASSERT_EQ(entries.size(), 6);
    // Kinds 0 to 2 each get their own table statement, and all six entries run once for each kind.
    for (int kind = 0; kind < 3; ++kind) {
        const QString batch = monitoring::Frm_PDelayKalaRoz::tableStatement(kind);
        // The kind's column list is the text after the first "(" that follows "Create Table",
        // minus the batch's last character. A batch ending "Create Table T (A int, B int)" gives
        // "A int, B int". This relies on the batch ending with the table's closing parenthesis.
        const QString columns = batch.mid(batch.indexOf(u'(', batch.indexOf(QStringLiteral("Create Table"))) + 1).chopped(1);
        for (const test::CorpusEntry &entry : entries) {
            SCOPED_TRACE(test::corpusPlace(entry));
            test::CorpusEntry concrete = entry;
            concrete.text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
                .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{column definitions of the kind's layout}"), columns);
            ASSERT_FALSE(concrete.text.contains(u'{')) << concrete.text.toStdString();
            // The batch entry, once its columns are filled in, must equal the screen's own
            // statement character for character. It then runs as a batch, and continue skips the
            // row-count check, which does not apply to a drop-and-create.
            if (entry.kind == QStringLiteral("batch")) {
                EXPECT_EQ(concrete.text, batch) << "the screen sends the text as the corpus holds it";
                conn->executeBatch(test::concreteText(concrete));
                continue;
            }
            const datalib::Recordset rs = conn->Execute(test::concreteText(concrete));
            // Texts that name a "#" table are run but their row count is not checked; every other
            // text must give at least one row.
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
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // Unlike the permit report's values, the key lists here start with a space, and the
    // warehouse-type list is 1.101 and 3.101.
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{gUserID}"), QStringLiteral("1")},
        {QStringLiteral("{gVemakSN}"), QStringLiteral("5.101")},
        {QStringLiteral("{warehouse keys}"), QStringLiteral(" 1.101 , 5.101")},
        {QStringLiteral("{branch keys}"), QStringLiteral(" 1.102 , 81000.101")},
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
        EXPECT_GT(rs.recordCount(), 0);
    }
    // 19 texts across the three open-request screens; a change in how many the corpus holds for
    // them fails the count.
    EXPECT_EQ(ran, 19);

    // The demo's requests to a branch of each firm: a row partly issued, a closed one, one
    // issued in full; the firm's procedures take off only their branches' requests.
    const auto cell = [](const datalib::Recordset &rs, int r, const char *column) {
        return dbvalue::toText(rs.rows().value(r, rs.rows().columnIndex(QString::fromLatin1(column))));
    };
    // The same kind of literals the placeholders take, but with one warehouse type, 3.101, passed
    // straight to SP_OpenRequest_All.
    const datalib::Recordset all = conn->Execute(
        QStringLiteral(" exec SP_OpenRequest_All ' 5.101',' 1.102 , 81000.101',' 3.101',0.000,999999.999,030101,491229"));
    QStringList demoRows;
    // Keeps only rows whose Htozih starts with the given prefix, and writes each as
    // branch|goods|open quantity. QString::number on the double turns "70.000" into "70", matching
    // the expected texts.
    for (int r = 0; r < all.recordCount(); ++r)
        if (cell(all, r, "Htozih").startsWith(QStringLiteral("ارسال به")))
            demoRows << cell(all, r, "Branch") + u'|' + cell(all, r, "KalaDsc") + u'|'
                            + QString::number(cell(all, r, "OpenRequest").toDouble());
    // Both lists are sorted, so the order the procedure returns its rows in does not matter.
    demoRows.sort();
    const QString office = QStringLiteral("وماک دفتر مركزي");
    const QString tirvan = QStringLiteral("شعبه تيروان");
    // The goods names are read from aKala, so the expected lines follow whatever the demo folder
    // calls goods 215.101 and 216.101.
    const QString product1 = conn->Execute(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 215.101")).rows().value(0, 0).toString();
    const QString product2 = conn->Execute(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 216.101")).rows().value(0, 0).toString();
    QStringList expected{office + u'|' + product1 + u"|70", office + u'|' + product2 + u"|0", tirvan + u'|' + product1 + u"|40",
                         tirvan + u'|' + product2 + u"|0"};
    expected.sort();
    EXPECT_EQ(demoRows, expected);
    // Runs the named procedure for date 491229, warehouse 5.101, type 3.101 and the single good
    // 215.101. It returns mojoodi minus mojoodiDarkhastbaz, and -1.0 unless exactly one row comes
    // back, so a missing or repeated row cannot pass for a real difference.
    const auto takenOff = [&](const char *procedure) {
        const datalib::Recordset rs = conn->Execute(
            QStringLiteral(" exec %1 491229, ' 5.101',' 3.101',215.101,215.101").arg(QLatin1String(procedure)));
        return rs.recordCount() == 1 ? cell(rs, 0, "mojoodi").toDouble() - cell(rs, 0, "mojoodiDarkhastbaz").toDouble() : -1.0;
    };
    // The Tirvan procedure takes off 40, the Tirvan branch's open quantity for 215.101. The Sembor
    // one takes off more than 70. The plain procedure takes off Sembor's amount plus 40, and the
    // combined one takes off the same as the plain one.
    EXPECT_EQ(takenOff("SP_Mojoodi_With_DarkhastBaz2_TirVan"), 40);
    EXPECT_GT(takenOff("SP_Mojoodi_With_DarkhastBaz2_Sembor"), 70);
    EXPECT_EQ(takenOff("SP_Mojoodi_With_DarkhastBaz2"), takenOff("SP_Mojoodi_With_DarkhastBaz2_Sembor") + 40);
    EXPECT_EQ(takenOff("SP_Mojoodi_With_DarkhastBaz2_Sembor_Tirvan"), takenOff("SP_Mojoodi_With_DarkhastBaz2"));
}
