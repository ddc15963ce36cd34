// The SQL texts of the period screen as the corpus holds them, run on the demo folder with
// the values a window of the product warehouse puts in (its period being prepared, 5.101):
// the list filter, look-up conditions and field texts of its views, the order of the lines,
// the lines' delete statement and the count list; and the document screen's warehouse-type
// condition, which leaves out a type while a period of it runs.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

QString withValues(QString text)
{
    const std::pair<const char *, const char *> values[] = {
        {"{gVemakSN}", "5.101"}, {"{gUserID}", "1"}, {"{period key}", "5.101"}};
    for (const auto &[placeholder, value] : values)
        text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
    return text;
}

QStringList listKeys(const datalib::DvField &f)
{
    QStringList keys;
    for (const datalib::ComboEntry &e : f.comboList())
        keys << dbvalue::toText(e.key);
    return keys;
}

TEST(StocktakingCorpus, ThePeriodScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Each test builds its own demo folder, so the deletes and updates made here do not reach the
    // other tests.
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // Counts the period screen's entries that were run. Checking it against 8 at the end makes a
    // corpus that gains or loses a text of this screen fail the test, rather than pass with fewer
    // checks.
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        // Only the period screen's texts are run; every other owner's entry is skipped before it
        // is counted.
        if (entry.owner != u"frmVemakGardani")
            continue;
        // The trace carries file:line and the raw text, so any failing assertion below names the
        // corpus entry it came from.
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        // The placeholders are filled before concreteText gets the entry, which is rebuilt with
        // the same file, line, owner and kind and only the text changed.
        const QString text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind,
                                                                  withValues(entry.text)});
        ++ran;
        // A fresh view and error list for each entry, so a field, order or filter added for one
        // text never carries into the next.
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        // The select is the count list of period 5.101: exactly two rows, goods 600001 first and
        // tag 2 on the second row, which shows the rows come in tag order.
        if (entry.kind == u"select") {
            const datalib::Recordset rs = conn->Execute(text);
            ASSERT_EQ(rs.recordCount(), 2);
            EXPECT_EQ(rs.rows().value(0, QStringLiteral("KalaCode")).toString(), QStringLiteral("600001"));
            EXPECT_EQ(rs.rows().value(1, QStringLiteral("ShomarehBarg")).toInt(), 2);
        } else if (entry.kind == u"statement") {
            conn->Execute(text);
            EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 5.101")).toInt(), 0);
            EXPECT_GT(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh")).toInt(), 0);
            conn->Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi) "
                                         "VALUES (5.101, 5.101, 1, 215.101, 500), (6.101, 5.101, 2, 216.101, 400)"));
        } else if (entry.kind == u"field" || entry.kind == u"orderby") {
            // Field and order texts are tried on the whole lines table with no filter, so all 19
            // demo lines are expected.
            view.setTableName(QStringLiteral("aShomaresh"));
            if (entry.kind == u"field")
                view.addField(text);
            else
                view.setSQLOrderBy(text);
            // ASSERT stops this entry at once. The collected error messages, joined by '|', become
            // the failure text.
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The demo's lines: two each of periods 3.101 to 5.101, four of 6.101 and nine of the
            // head office's running 2.101.
            EXPECT_EQ(view.DataRows(), 19);
        } else if (text.contains(QStringLiteral("aVemakGardani.VemakID"))) {
            view.setTableName(QStringLiteral("aVemakGardani"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The product warehouse's periods 3.101 to 6.101.
            EXPECT_EQ(view.DataRows(), 4);
        } else {
            // Any other text is a look-up condition. One that mentions NoeVemakSN belongs to the
            // type combo; the rest belong to the warehouse combo.
            const bool types = text.contains(QStringLiteral("NoeVemakSN"));
            view.setTableName(QStringLiteral("aVemakGardani"));
            datalib::DvField &f = view.addField(types ? QStringLiteral("NoeVemakID") : QStringLiteral("VemakID"),
                                                datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            // Both the view's refresh and the combo's refresh report through the same list, so an
            // empty list covers the two.
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            // The administrator's warehouses; the product warehouse's one type.
            EXPECT_EQ(listKeys(f), types ? QStringList{"3.101"} : (QStringList{"1.101", "1.102", "5.101"}));
        }
    }
    // Eight entries are expected for frmVemakGardani. This count changes whenever the corpus adds
    // or drops one of its texts.
    EXPECT_EQ(ran, 8);
}

TEST(StocktakingCorpus, TheDocumentScreenLeavesOutATypeWhileItsPeriodRuns)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // Stays empty if no document-screen entry mentions aVemakGardani, and the ASSERT below then
    // stops the test. If several match, the last one read wins.
    QString condition;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner == u"frmAsnad_New" && entry.text.contains(QStringLiteral("aVemakGardani")))
            condition = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind,
                                                             withValues(entry.text)});
    }
    ASSERT_FALSE(condition.isEmpty());
    // Builds a new view on every call, so the second call reads the periods table after the
    // update. The combo is limited to user 1's enabled types of warehouse 5.101, with the corpus
    // condition added after them.
    const auto offered = [&] {
        datalib::DataViewEngine view(*conn);
        view.setTableName(QStringLiteral("aSanad"));
        datalib::DvField &f = view.addField(QStringLiteral("NoeVemakID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
        f.setComboWhereCondition(QStringLiteral("NoeVemakSN IN (SELECT NoeVemakID FROM aUserVemak WHERE UserID = 1 AND VemakID = "
                                                "5.101 AND Enabled = 1) ") + condition);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void, and this lambda returns the key list.
        EXPECT_TRUE(view.Refresh());
        f.RefreshCombo();
        return listKeys(f);
    };
    // The demo's running period of the product warehouse (4.101) holds its type out.
    EXPECT_EQ(offered(), QStringList());
    // Once period 4.101's Vaziyat4 is changed, type 3.101 is offered again. This shows the corpus
    // condition depends on that column of the running period.
    conn->Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 4 WHERE VemakGardaniSN = 4.101"));
    EXPECT_EQ(offered(), QStringList{"3.101"});
}

}  // namespace

// The distribution link's and the transport dialog's texts, run on the demo folder in the
// product warehouse (5.101), whose distribution requests and vouchers the demo holds: the
// view's look-up fields and filters with the screen's joins, the document and permit lists,
// and the dialog's vehicle and city lists.
TEST(StocktakingCorpus, TheDistributionLinkTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // {Fdate} is given with its quotes so it enters the SQL as a string literal. The permit and
    // document keys are the ones the select checks below expect back.
    const std::pair<const char *, const char *> values[] = {{"{gVemakSN}", "5.101"},
                                                           {"{Fdate}", "'000101'"},
                                                           {"{permit key}", "52000.101"},
                                                           {"{document key}", "52001.101"}};
    int ran = 0;
    // Only the distribution link's and the transport dialog's entries are read; 11 are expected in
    // all.
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("Frm_VemakOr"), QStringLiteral("Frm_tranInfo")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString raw = entry.text;
        for (const auto &[placeholder, value] : values)
            raw.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        const QString text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, raw});
        ++ran;
        // Select texts are checked by their first column alone. The vehicle-group and city lists
        // are only counted, the document list must give five keys in order, the permit text gives
        // the permit key, and any other select must give only the document key.
        if (entry.kind == u"select") {
            const datalib::Recordset rs = conn->Execute(text);
            QStringList keys;
            for (int i = 0; i < rs.recordCount(); ++i)
                keys << dbvalue::toText(rs.rows().value(i, 0));
            if (text.contains(QStringLiteral("Vw_VehicleGroup")))
                EXPECT_EQ(keys.size(), 6);
            else if (text.contains(QStringLiteral("Vw_city")))
                EXPECT_EQ(keys.size(), 36);
            // 53000: the short request's voucher; 81000 on: the open-request reports' issues.
            else if (text.contains(QStringLiteral("Vw_SanadOR")))
                EXPECT_EQ(keys, (QStringList{"52000.101", "52001.101", "53000.101", "81000.101", "81001.101"}));
            else if (text.contains(QStringLiteral("where mojavezid=")))
                EXPECT_EQ(keys, QStringList{"52000.101"});
            else
                EXPECT_EQ(keys, QStringList{"52001.101"});
            // The select is done, so the view set-up below is skipped for it.
            continue;
        }
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        // Field and filter texts run on VemakOR with the screen's joins. The city view is joined
        // twice, once on the source city and once on the destination city.
        view.setTableName(QStringLiteral("VemakOR"));
        view.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("Vw_sanad_Havaleh"), QStringLiteral("Sanadid"),
                     QStringLiteral("sanadsn"));
        view.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("tMojavez"), QStringLiteral("mojavezid"),
                     QStringLiteral("MojavezSN"));
        view.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("Vw_VehicleGroup"), QStringLiteral("VehicleGroupID"),
                     QStringLiteral("VehicleGroupSN"));
        view.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("vw_city"), QStringLiteral("SourceCityID"), QStringLiteral("CitySN"));
        view.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("vw_city"), QStringLiteral("DestinationCityID"),
                     QStringLiteral("CitySN"));
        view.addField(QStringLiteral("AO_SN"));
        if (entry.kind == u"field") {
            datalib::DvField &f = view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // Both rows must come back, and the first row's text must not be empty, so the look-up
            // has to resolve through the joins.
            EXPECT_EQ(view.DataRows(), 2);
            ASSERT_TRUE(view.moveTo(0));
            EXPECT_FALSE(f.Text().isEmpty()) << f.Name().toStdString();
        } else {
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), 2);
        }
    }
    EXPECT_EQ(ran, 11);
}
