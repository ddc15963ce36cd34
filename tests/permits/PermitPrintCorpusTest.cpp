// The print statements of the corpus: each translates and runs on the demo folder's schema for
// a demo permit and request, giving one row per goods row of the record, and the prints send
// the same text with the key bound rather than written into it.

#include "PermitPrintFixture.h"

#include "support/corpus/Corpus.h"

using namespace vemak;
using namespace vemak::test;

namespace {

std::vector<CorpusEntry> printEntries()
{
    return corpusEntriesOf({QStringLiteral("PrintMojavez"), QStringLiteral("SetMojavezDarkhast")});
}

// The text with its one placeholder replaced.
QString withKey(const CorpusEntry &e, const QString &value)
{
    return QString(e.text).replace(QRegularExpression(QStringLiteral("\\{MojavezS[Nn]\\}")), value);
}

class PermitPrintCorpus : public PermitPrintTest {};

TEST_F(PermitPrintCorpus, EachTextRunsForADemoRecord)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = printEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        EXPECT_NO_THROW(translateEntry(e));
        // The demo's consumption permit and its first request to the branch, two rows each.
        const char *record = e.owner == u"PrintMojavez" ? "1.101" : "9.101";
        const datalib::Recordset rs = warehouse().Execute(withKey(e, QString::fromLatin1(record)));
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.recordCount(), count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = ?"), {key(record)}));
        for (int i = 0; i < rs.recordCount(); ++i)
            EXPECT_EQ(dbvalue::toText(rs.rows().value(i, rs.rows().columnIndex(QStringLiteral("MojavezNo")))),
                      scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = ?"), {key(record)}).toString());
        if (e.owner == u"SetMojavezDarkhast") {
            const int code = rs.rows().columnIndex(QStringLiteral("KalaCode"));
            EXPECT_LT(dbvalue::toText(rs.rows().value(0, code)), dbvalue::toText(rs.rows().value(1, code)));
        }
    }
}

TEST_F(PermitPrintCorpus, ThePrintsSendTheirTextWithTheKeyBound)
{
    for (const CorpusEntry &e : printEntries()) {
        SCOPED_TRACE(corpusPlace(e));
        const bool permit = e.owner == u"PrintMojavez";
        const QVariant record = key(permit ? "1.101" : "9.101");
        reportman::Report *r = nullptr;
        if (permit) {
            permits::PrintMojavez(record, 4);
            r = permits::openPermitPrint();
        } else {
            permits::SetMojavezDarkhast(record, 1);
            r = permits::openRequestPrint();
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->dataControl().source().compare(withKey(e, QStringLiteral("?")).trimmed(), Qt::CaseInsensitive), 0)
            << r->dataControl().source().toStdString();
        ASSERT_EQ(r->dataControl().sourceParams().size(), 1);
        EXPECT_EQ(dbvalue::toDecimal(r->dataControl().sourceParams()[0]), dbvalue::toDecimal(record));
        EXPECT_EQ(r->dataControl().connection(), core::session().gConnection.get());
        EXPECT_EQ(r->groupHeader(0).groupBy(), QStringLiteral("MojavezNo"));
        EXPECT_EQ(r->rows().rowCount(), 2);
    }
}

}  // namespace
