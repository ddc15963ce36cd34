// The SQL texts of the count windows as the corpus holds them, run on the demo folder with the
// values a window of the product warehouse (5.101) puts in: the period filters of the three
// counts, the line filters of the list options and the goods filter, the order and field of
// the lines, the book-stock preference, the count sheets of the ended period 3.101, and the
// copy and zero-line statements on the running period 4.101.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vemak;

namespace {

QString countWindowText(QString text, const char *period)
{
    const std::pair<const char *, const char *> values[] = {{"{gVemakSN}", "5.101"},
                                                            {"{period key}", period},
                                                            {"{BaseFilter}", "Shomaresh1 <> Mojoodi"},
                                                            {"{n}", "2"}};
    for (const auto &[placeholder, value] : values)
        text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
    return text;
}

QString squeezedText(const QString &text)
{
    return text.simplified().remove(QRegularExpression(QStringLiteral("\\s")));
}

// The demo's nineteen lines: the product warehouse's 3.101 (1000/1000/1000/1000,
// 600/596/598/598), 4.101 (500/500/-/-, 400/395/-/-), 5.101 (500/-/-/-, 400/-/-/-) and 6.101
// issued by the demo's procedure step (each line's book stock, then its three counts: equal for
// 2.101 and 224.101, 3 above and 4 below), and the head office's running 2.101, nine lines with
// their book stock and nothing counted; the lines each filter keeps.
constexpr int kDemoLines = 19;
int linesKept(const QString &filter)
{
    static const QMap<QString, int> kept{
        {QStringLiteral("Shomaresh1<>Mojoodi"), 4},
        {QStringLiteral("Shomaresh2<>Mojoodi"), 3},
        {QStringLiteral("1=1"), kDemoLines},
        {QStringLiteral("shomaresh2isnotnull"), 6},
        {QStringLiteral("Shomaresh1<>Mojoodiandshomaresh2isnotnull"), 3},
        {QStringLiteral("shomaresh2isnull"), 13},
        {QStringLiteral("Shomaresh1<>Mojoodiandshomaresh2isnull"), 1},
    };
    return kept.value(squeezedText(filter), 0);
}

TEST(CountEntryCorpus, TheCountWindowsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const auto periodLines = [&conn] {
        QStringList out;
        const datalib::Recordset rs = conn->Execute(QStringLiteral(
            "SELECT ShomarehBarg, Shomaresh1, Shomaresh2, Shomaresh3 FROM aShomaresh WHERE VemakGardaniID = 4.101 ORDER BY "
            "ShomarehBarg"));
        for (int i = 0; i < rs.recordCount(); ++i)
            out << QStringList{dbvalue::toText(rs.rows().value(i, 0)), dbvalue::toText(rs.rows().value(i, 1)),
                               dbvalue::toText(rs.rows().value(i, 2)), dbvalue::toText(rs.rows().value(i, 3))}
                       .join(u'/');
        return out;
    };
    // The statements change the lines: they run after every read, in the corpus's order.
    std::vector<test::CorpusEntry> entries;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus")))
        if (entry.owner == u"frmShomaresh" && entry.kind != u"statement")
            entries.push_back(entry);
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus")))
        if (entry.owner == u"frmShomaresh" && entry.kind == u"statement")
            entries.push_back(entry);
    int ran = 0;
    for (const test::CorpusEntry &entry : entries) {
        SCOPED_TRACE(test::corpusPlace(entry));
        const bool statement = entry.kind == u"statement";
        const QString text = test::concreteText(
            test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, countWindowText(entry.text, statement ? "4.101" : "3.101")});
        ++ran;
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        if (entry.kind == u"select" && text.contains(QStringLiteral("Preferences"))) {
            EXPECT_EQ(conn->scalar(text).toInt(), 1);
        } else if (entry.kind == u"select") {
            const int rows = conn->Execute(text).recordCount();
            const bool uncounted = text.contains(QRegularExpression(QStringLiteral("Shomaresh[123]=0")));
            const bool narrowed = text.contains(QStringLiteral("<> aShomaresh.Mojoodi"));
            EXPECT_EQ(rows, uncounted ? 0 : narrowed ? 1 : 2);
        } else if (statement && text.contains(QStringLiteral("delete"))) {
            // A line of the running period with nothing but zeros goes; the others stay.
            conn->Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, "
                                         "Shomaresh1, Shomaresh2, Shomaresh3) VALUES (900.101, 4.101, 9, 1.101, 0, 0, 0, 0)"));
            conn->Execute(text);
            EXPECT_EQ(periodLines(), (QStringList{"1/500/500/500", "2/395/395/395"}));
        } else if (statement) {
            conn->Execute(text);
            const bool toFinal = text.contains(QStringLiteral("Shomaresh3"));
            EXPECT_EQ(periodLines(), toFinal ? (QStringList{"1/500/500/500", "2/395/395/395"})
                                             : (QStringList{"1/500/500/", "2/395/395/"}));
        } else if (entry.kind == u"where" && text.contains(QStringLiteral("aVemakGardani.VemakID"))) {
            view.setTableName(QStringLiteral("aVemakGardani"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The ended periods (3.101, and 6.101 issued through to its opening document) are
            // ready for every count; the running one for the first only.
            EXPECT_EQ(view.DataRows(), text.contains(QStringLiteral("Vaziyat1 = 4")) ? 2 : 3);
        } else {
            view.setTableName(QStringLiteral("aShomaresh"));
            if (entry.kind == u"field")
                view.addField(text);
            else if (entry.kind == u"orderby")
                view.setSQLOrderBy(text);
            else
                view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), entry.kind == u"where" ? linesKept(text) : kDemoLines);
        }
    }
    EXPECT_EQ(ran, 30);
}

}  // namespace
